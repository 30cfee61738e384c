#include "products/uestoquepainel.h"

#include "widgets/udesenho.h"
#include "widgets/uraio.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace ov {

TBotaoEstoque::TBotaoEstoque(QWidget* pai) : TPainel(pai) {
    resize(124, 40);
    DefinirLegenda(QStringLiteral("Estoque"));
    DefinirCor(CorRGB(0x2E9CDB));
    DefinirCorFonte(Qt::white);
    setFont(FonteKit(13, 2));
    setCursor(Qt::PointingHandCursor);
    DefinirRaio(this, 20);
}

void TBotaoEstoque::DefinirCompacto(bool compacto) {
    if (compacto == FCompacto) return;
    FCompacto = compacto;
    setToolTip(compacto ? Legenda() : QString());
    update();
}

int TBotaoEstoque::LarguraIdeal(int minimo) const {
    const QFontMetrics fm(FonteKit(13, 2));
    return std::max(minimo, fm.horizontalAdvance(Legenda()) + 72);
}

void TBotaoEstoque::paintEvent(QPaintEvent* evento) {
    if (!FCompacto) {
        TPainel::paintEvent(evento);
        return;
    }
    // Compact: the fill alone, the caption lives in the tool tip.
    QPainter p(this);
    PintarFundoArredondado(p, *this, Cor());
}

}  // namespace ov
