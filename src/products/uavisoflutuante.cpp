/*
 * Draws and sizes the product page's floating notice and sets how long it stays. The constructor
 * and MostrarPilula both give success and error the same time. MostrarPilula reads the demo
 * setting again on each show, so a change to it counts from the next notice. AlturaPara decides
 * from the text's width whether the pill keeps its base height or grows to wrap. paintEvent
 * follows that height: a taller widget draws wrapped text, and the base height draws one elided
 * line.
 */
#include "products/uavisoflutuante.h"

#include "core/uajustesdemo.h"
#include "widgets/udesenho.h"
#include "widgets/upaleta.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cstdlib>

namespace ov {

TAvisoFlutuante::TAvisoFlutuante(QWidget* pai) : TAvisoTela(pai) {
    PrazoSucesso = kPrazoAvisoFlutuante;
    PrazoErro = kPrazoAvisoFlutuante;
}

int TAvisoFlutuante::PrazoAtual() {
    const std::optional<std::string>& demo = AjustesDemo().Aviso;
    // An unset demo value and an empty one both give the ordinary time.
    return demo && !demo->empty() ? kPrazoAvisoFlutuanteDemo : kPrazoAvisoFlutuante;
}

void TAvisoFlutuante::MostrarPilula(const QString& texto, bool erro) {
    PrazoSucesso = PrazoErro = PrazoAtual();
    // Text made only of whitespace reaches Mostrar as an empty string. Any other text is passed as
    // given, untrimmed.
    Mostrar(texto.trimmed().isEmpty() ? QString() : texto, erro);
}

namespace uavisoflutuante {

constexpr int kLinhasMaximas = 3;

// The room of the text beside the disc.
QRect AreaTexto(int largura, int altura) {
    // The text starts 46 px in, past the disc that spans 14 to 36. It leaves 12 px on the right
    // (46 + 12 = 58), so a width of 58 or less gives an empty or negative area.
    return {46, 0, largura - 58, altura};
}

}  // namespace uavisoflutuante

int TAvisoFlutuante::AlturaPara(int largura) const {
    const QFontMetrics medidas(FonteKit(14, 1));
    const int area = uavisoflutuante::AreaTexto(largura, kAlturaAvisoTela).width();
    // A non-positive area, or text that fits on one line, keeps the base height without measuring
    // the wrap.
    if (area <= 0 || medidas.horizontalAdvance(Texto()) <= area) return kAlturaAvisoTela;
    const QRect ocupado =
        medidas.boundingRect(QRect(0, 0, area, 100000), Qt::TextWordWrap, Texto());
    // Lines are the wrapped height divided by the line spacing, clamped to 1..3. For example,
    // spacing 17 and a wrapped height of 51 give three lines, so the base height plus 34.
    const int linhas = std::clamp(ocupado.height() / std::max(1, medidas.lineSpacing()), 1,
                                  uavisoflutuante::kLinhasMaximas);
    return kAlturaAvisoTela + (linhas - 1) * medidas.lineSpacing();
}

void TAvisoFlutuante::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    const bool erro = Erro();
    // The pill with its white edge; the corners stay the page's.
    const QColor fundo = erro ? QColor(253, 236, 236) : QColor(238, 244, 250);
    p.setPen(QPen(Qt::white, 1));
    p.setBrush(fundo);
    // The radius is 12 unless the pill is under 24 px tall; then it is half the height and the
    // ends become full semicircles.
    const qreal raio = std::min<qreal>(12, height() / 2.0);
    // The half-pixel inset keeps the 1 px edge inside the widget's bounds.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), raio, raio);
    // The icon: a 22 x 22 disc at (14, 13) with a tick or "!", in the middle of a taller pill.
    const QRectF disco(14, (height() - 22) / 2, 22, 22);
    p.setPen(Qt::NoPen);
    p.setBrush(erro ? CorRGB(paleta::Vermelho) : QColor(34, 160, 85));
    p.drawEllipse(disco);
    p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    if (erro) {
        p.drawLine(QPointF(disco.center().x(), disco.top() + 5),
                   QPointF(disco.center().x(), disco.top() + 13));
        p.drawPoint(QPointF(disco.center().x(), disco.top() + 17));
    } else {
        QPainterPath marca;
        marca.moveTo(disco.left() + 6, disco.top() + 11.5);
        marca.lineTo(disco.left() + 9.5, disco.top() + 15);
        marca.lineTo(disco.left() + 16, disco.top() + 7.5);
        p.drawPath(marca);
    }
    UsarFonte(p, 14, 1, erro ? QColor(138, 28, 28) : CorRGB(paleta::Texto));
    const QRect areaTexto = uavisoflutuante::AreaTexto(width(), height());
    // Only a height above the base means AlturaPara allowed wrapping. In that case the text wraps
    // in place; otherwise it is elided to one line.
    if (height() > kAlturaAvisoTela) {
        p.setClipRect(rect());
        p.drawText(areaTexto, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap, Texto());
        return;
    }
    p.drawText(areaTexto, Qt::AlignVCenter | Qt::AlignLeft,
               p.fontMetrics().elidedText(Texto(), Qt::ElideRight, areaTexto.width()));
}

}  // namespace ov
