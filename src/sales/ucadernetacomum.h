#pragma once

// What the credit book's page and its drawer views share: the typed-date reader of the date
// filter, the panel's icon button, the money-field key filter, and the texts of amounts, days
// and open balances.

#include "core/ucaderneta.h"
#include "core/udatahora.h"
#include "widgets/ucontroles.h"

#include <QString>

#include <functional>
#include <string>

class QLineEdit;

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
