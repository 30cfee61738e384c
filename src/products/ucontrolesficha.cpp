#include "products/ucontrolesficha.h"

#include "widgets/ucontroles.h"
#include "widgets/udesenho.h"
#include "widgets/uiconesvg.h"
#include "widgets/uraio.h"

#include <QPainter>

namespace ov {

TIconeEtiquetas::TIconeEtiquetas(QWidget* pai) : TPainel(pai) {
    resize(60, 60);
    setCursor(Qt::PointingHandCursor);
    setToolTip(QStringLiteral("Etiquetas"));
}

void TIconeEtiquetas::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    PintarFundoArredondado(p, *this, Cor());
    DesenharIconeSvg(p, width() / 2, height() / 2, 2.0, clNone, CorRGB(0x2E9CDB), icones::Etiqueta,
                     30);
}

TBotaoImpressora::TBotaoImpressora(QWidget* pai) : TPainel(pai) {
    resize(40, 40);
    DefinirCor(CorRGB(0xE6F1FA));
    setCursor(Qt::PointingHandCursor);
    DefinirRaio(this, 20);
}

void TBotaoImpressora::paintEvent(QPaintEvent*) {
    QPainter p(this);
    PintarFundoArredondado(p, *this, Lixeira ? CorRGB(0xFFE2E2) : Cor());
    DesenharIconeSvg(p, width() / 2, height() / 2, 2.0, clNone,
                     Lixeira ? CorRGB(0xE7000B) : CorRGB(0x2E9CDB),
                     Lixeira ? icones::Lixeira : icones::Impressora, 20);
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
