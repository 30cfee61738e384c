#pragma once

// The application's own modal dialog, used instead of the platform's message boxes for every
// confirmation and every small input: a borderless window with rounded corners, a blue title
// strip with a round "×" button, an optional message, any number of labelled fields (plain or
// masked with "*"), and a cancel and an OK button. Enter walks the fields and confirms on the
// last one; Esc cancels.

#include "widgets/ucontroles.h"
#include "widgets/upainel.h"

#include <QDialog>
#include <QString>

#include <vector>

class QLabel;
class QLineEdit;

namespace ov {

class TFormDialogo : public QDialog {
    Q_OBJECT
public:
    // Field i exists for each label; it starts with valores[i] and is masked with senhas[i]
    // when those lists reach that far. An empty message shows no message; the message has
    // room for three lines, and a longer one grows the dialog (as far as the screen allows).
    TFormDialogo(const QString& titulo, const std::vector<bool>& senhas,
                 const std::vector<QString>& valores, const std::vector<QString>& rotulos,
                 const QString& legendaCancelar, const QString& legendaOk, const QString& mensagem);
    // One plain field labelled with texto holding valorInicial, or (without a field) a
    // message texto.
    static TFormDialogo* CriarSimples(const QString& titulo, bool umCampo,
                                      const QString& legendaCancelar, const QString& legendaOk,
                                      const QString& valorInicial, const QString& texto);

    TPainel* PainelExterno = nullptr;
    TPainel* PainelInterno = nullptr;
    TPainel* Faixa = nullptr;  // the blue title strip
    QLabel* Titulo = nullptr;
    TBotaoHover* BotaoFechar = nullptr;
    QLabel* Mensagem = nullptr;  // nullptr without a message
    std::vector<QLabel*> Rotulos;
    std::vector<QLineEdit*> Campos;
    TBotaoHover* BotaoCancelar = nullptr;
    TBotaoHover* BotaoOk = nullptr;

    // Esc cancels; Enter moves to the next field or, on the last field, without fields or on
    // a button, confirms. True when the key was used.
    bool AoTecla(int tecla);

protected:
    void showEvent(QShowEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    bool focusNextPrevChild(bool adiante) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void Posicionar();
};

// The first field of the dialog, or nullptr.
QLineEdit* PrimeiroCampo(const TFormDialogo* dialogo);

// A yes/no question; true when the user chose OK.
bool Confirmar(const QString& titulo, const QString& mensagem, const QString& legendaOk,
               const QString& legendaCancelar);
// One text, starting with texto; on OK texto gets the field, otherwise it is unchanged.
bool PedirTexto(const QString& titulo, const QString& rotulo, QString& texto);
// One password, starting empty; on OK texto gets it.
bool PedirSenha(const QString& titulo, const QString& rotulo, const QString& legendaOk,
                QString& texto);
// One field per label, each starting with its value and masked by its flag; on OK every value
// that has a field gets it; on cancel the values are unchanged.
bool PedirCampos(const QString& titulo, const QString& legendaOk,
                 const std::vector<QString>& rotulos, std::vector<QString>& valores,
                 const std::vector<bool>& senhas = {});

}  // namespace ov
