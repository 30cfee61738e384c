#pragma once

// What the credit book's page and its drawer views share: the typed-date reader of the date
// filter, the panel's icon button, the money-field key filter, the keyboard focus of the views
// over the purchases, and the texts of amounts, days and open balances.

#include "core/ucaderneta.h"
#include "core/udatahora.h"
#include "widgets/ucontroles.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <string>

class QLineEdit;
class QWidget;

namespace ov {

// A typed date of the credit book's date filter: only the digits count; six digits are
// ddmmyy (year 20yy), eight are ddmmyyyy; the day must exist. False for anything else.
bool LerDataDigitada(const QString& texto, double& data);

// A hover button with a line icon before its caption (24-unit path, the kit's syntax).
class TBotaoIcone : public TBotaoHover {
    Q_OBJECT
public:
    explicit TBotaoIcone(QWidget* pai = nullptr);
    std::string Caminho;

protected:
    void paintEvent(QPaintEvent* evento) override;
};

// The panel's action button: 132x40, blue, white bold 14 px caption, pill corners.
TBotaoIcone* CriarBotaoIcone(QWidget* pai, const QString& legenda,
                             std::function<void(TPainel*)> aoClicar, const std::string& caminho);

// The keyboard focus of a view the page shows over the person's purchases (the sale, the
// payments, the charge, the settlement and entry dialog): opened from a control it covers (a
// purchase's row, one of the purchases' buttons), the view takes the focus, and its closing
// gives it back to that control. Left alone, Qt would pass the focus of what the page hides
// under the view along its own chain, as if by Tab, and on closing to the page's search behind
// the drawer.
class TFocoDaVista {
public:
    // Before the view shows: a focus on a control of the view's parent outside the view (what it
    // is about to cover) is let go and kept for the closing. True when so: the view then gives
    // the focus to its own first control.
    bool Tomar(QWidget* vista);
    // Before the view hides: whether the focus is in it (it is let go then, not passed along
    // Qt's chain to the page).
    static bool Soltar(QWidget* vista);
    // After the view hid: with the focus it had (Soltar), back to what opened it, where that
    // still shows. What opened it is forgotten either way.
    void Devolver(bool comFoco);
    // For a view code opened (a demo scene): what its closing gives the focus to.
    void DefinirAbridor(QWidget* controle) { FAbridor = controle; }
    void Esquecer() { FAbridor = nullptr; }

private:
    QPointer<QWidget> FAbridor;
};

namespace caderneta {

// A balance counts as open above this many reais.
constexpr double kAberto = 0.004;

// "R$ 1.234,50".
QString ReaisCaderneta(double v);
// "dd/mm/yyyy".
QString DiaCaderneta(TDateTime d);
// Whole days from the day of d to the server's today.
int DiasDesde(TDateTime d);
// How long ago, in days: "hoje", "há 1 dia", "há 5 dias".
QString TextoHaDias(int dias);
bool EmAberto(const TCompra& c);
// The money fields take digits, the two separators, Backspace and the clipboard keys; any
// other key that would type something is dropped. Keys that type nothing (arrows, Tab) pass.
void FiltrarTeclasValor(QLineEdit* campo);

}  // namespace caderneta

}  // namespace ov
