#include "food/ucomplementos.h"

#include "widgets/udesenho.h"

namespace ov {

TPainelComplementos::TPainelComplementos(QWidget* pai) : TPainel(pai) {
    DefinirCor(CorRGB(0xF4F8FB));
    DefinirLegenda(QStringLiteral("Complementos"));
    setFont(FonteKit(16, 2));
    DefinirCorFonte(QColor(51, 51, 51));
    hide();
}

void TPainelComplementos::Fechar() {
    if (isHidden()) return;
    hide();
    if (AoFechar) AoFechar();
}

}  // namespace ov
