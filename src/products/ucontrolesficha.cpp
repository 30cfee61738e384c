/*
 * Gives the panels laid over the product form a common look: they start hidden, and Fechar hides a
 * panel and then reports it.
 */
#include "products/ucontrolesficha.h"

#include "widgets/ucontroles.h"
#include "widgets/udesenho.h"
#include "widgets/uiconesvg.h"
#include "widgets/uraio.h"

#include <QPainter>

namespace ov {

TPainelSobreFicha::TPainelSobreFicha(QWidget* pai, const QString& titulo) : TPainel(pai) {
    DefinirCor(CorRGB(0xF4F8FB));
    DefinirLegenda(titulo);
    setFont(FonteKit(16, 2));
    DefinirCorFonte(QColor(51, 51, 51));
    hide();
}

void TPainelSobreFicha::Fechar() {
    // A panel that is already hidden returns here, so AoFechar fires once per real close.
    if (isHidden()) return;
    hide();
    if (AoFechar) AoFechar();
}

TPainelLinhaProd::TPainelLinhaProd(QWidget* pai)
    : TPainelSobreFicha(pai, QStringLiteral("Linha do tempo")) {}

TPainelFiscalProd::TPainelFiscalProd(QWidget* pai)
    : TPainelSobreFicha(pai, QStringLiteral("Fiscal")) {}

}  // namespace ov
