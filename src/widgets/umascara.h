#pragma once

// Brazilian input formats applied while the user types in an edit box: CPF/CNPJ, phone, CEP,
// date and money (digits entering from the right as cents). The text formatters themselves
// live in core/utexto so that data code shares them.

#include <QLineEdit>
#include <QObject>
#include <QPointer>

#include <functional>

namespace ov {

enum TTipoMascara : int {
    tmCpfCnpj = 0,
    tmTelefone = 1,
    tmCep = 2,
    tmData = 3,  // dd/mm/aaaa; also every value not listed here
    tmMoeda = 4,
};

// The formatted text of a mask kind for whatever the edit holds: only its digits count.
QString FormatarMascara(int tipo, const QString& texto);

// A mask bound to an edit for as long as its owner lives. Every change of the edit's text,
// typed or set by code, is reformatted at once, with the caret put at the end. AoMudar is
// called after each change the user makes, never for text set by code.
class TMascarador : public QObject {
    Q_OBJECT
public:
    TMascarador(QObject* dono, int tipo, QLineEdit* edit);

    QLineEdit* Edit() const { return FEdit; }
    int Tipo() const { return FTipo; }

    std::function<void(QLineEdit*)> AoMudar;

private:
    void Reformatar();
    void AoMudarTexto();
    void AoEditarTexto();

    QPointer<QLineEdit> FEdit;
    int FTipo;
    bool FFormatando = false;
};

}  // namespace ov
