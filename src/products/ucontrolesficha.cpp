#include "products/ucontrolesficha.h"

#include "widgets/ucontroles.h"
#include "widgets/udesenho.h"
#include "widgets/uiconesvg.h"
#include "widgets/uraio.h"

#include <QPainter>

namespace ov {

TFotoProd::TFotoProd(QWidget* pai) : TPainel(pai) {
    resize(58, 58);
    DefinirCor(Qt::white);
    setCursor(Qt::PointingHandCursor);
    DefinirRaio(this, 12);
}

void TFotoProd::paintEvent(QPaintEvent*) {
    QPainter p(this);
    PintarFundoArredondado(p, *this, Cor());
    DesenharIconeSvg(p, width() / 2, height() / 2, 2.0, clNone, CorRGB(0x9CA3AF), icones::Imagem,
                     26);
}

TPainelSobreFicha::TPainelSobreFicha(QWidget* pai, const QString& titulo) : TPainel(pai) {
    DefinirCor(CorRGB(0xF4F8FB));
    DefinirLegenda(titulo);
    setFont(FonteKit(16, 2));
    DefinirCorFonte(QColor(51, 51, 51));
    hide();
}

void TPainelSobreFicha::Fechar() {
    if (isHidden()) return;
    hide();
    if (AoFechar) AoFechar();
}

TPainelLinhaProd::TPainelLinhaProd(QWidget* pai)
    : TPainelSobreFicha(pai, QStringLiteral("Linha do tempo")) {}

TPainelFiscalProd::TPainelFiscalProd(QWidget* pai)
    : TPainelSobreFicha(pai, QStringLiteral("Fiscal")) {}

}  // namespace ov
