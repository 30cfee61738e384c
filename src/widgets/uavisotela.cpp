/*
 * Shows a one-line notice and hides it on a timer. Mostrar stores the text and kind, shows and
 * raises the strip, then arms a single-shot timer whose timeout hides it. paintEvent draws the
 * rounded box, the coloured disc with its mark and the elided text from that stored state. Every
 * Mostrar stops the timer first, so a new notice cancels the previous one's pending hide.
 */
#include "widgets/uavisotela.h"

#include "widgets/udesenho.h"
#include "widgets/upaleta.h"

#include <QPainter>
#include <QPainterPath>
#include <QTimer>

#include <algorithm>

namespace ov {

namespace uavisotela {
const QColor kVerde = CorRGB(0x16A34A);
const QColor kVermelho = CorRGB(paleta::VermelhoForte);
}  // namespace uavisotela

TAvisoTela::TAvisoTela(QWidget* pai) : QWidget(pai) {
    // A translucent background lets whatever is beneath show through at the corners outside the
    // rounded box.
    setAttribute(Qt::WA_TranslucentBackground, true);
    FTimer = new QTimer(this);
    FTimer->setSingleShot(true);
    connect(FTimer, &QTimer::timeout, this, [this] { hide(); });
    hide();
}

void TAvisoTela::Mostrar(const QString& texto, bool erro) {
    // Stopping first keeps an error shown after a success (deadline 0) from being hidden by the
    // success's timer still running.
    FTimer->stop();
    FTexto = texto;
    FErro = erro;
    if (texto.isEmpty()) {
        hide();
        return;
    }
    show();
    raise();
    update();
    // A deadline of 0 or less leaves the timer stopped, so the notice stays until the next
    // Mostrar.
    if (const int prazo = erro ? PrazoErro : PrazoSucesso; prazo > 0) FTimer->start(prazo);
}

void TAvisoTela::Mostrar(const QString& texto, bool erro, int prazoMs) {
    Mostrar(texto, erro);
    // Restarting here replaces the kind's deadline armed by the first overload; with prazoMs <= 0
    // that deadline stands.
    if (!texto.isEmpty() && prazoMs > 0) FTimer->start(prazoMs);
}

int TAvisoTela::Prazo() const {
    // This is the full interval, not the time left; once the single-shot timer has fired it reads
    // 0.
    return FTimer->isActive() ? FTimer->interval() : 0;
}

int TAvisoTela::LarguraIdeal() const {
    QFontMetrics medidas(FonteKit(14, 1));
    // The text runs from x 46 to 12 pixels short of the right edge (58 in all), so +68 leaves 10
    // pixels spare: a 300-pixel text gives 368, a 100-pixel one the 320 floor.
    return std::max(320, medidas.horizontalAdvance(FTexto) + 68);
}

void TAvisoTela::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    // The half-pixel inset puts the 1-pixel border on whole device pixels instead of smearing it
    // across two.
    const QRectF caixa = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QColor cor = FErro ? uavisotela::kVermelho : uavisotela::kVerde;
    p.setPen(QPen(ClarearCor(cor, 0.6), 1));
    p.setBrush(Qt::white);
    // The radius is capped at half the height, so a low strip becomes a pill; at the usual
    // 48-pixel height the cap of 12 applies.
    const qreal raio = std::min<qreal>(12, height() / 2.0);
    p.drawRoundedRect(caixa, raio, raio);
    // The icon: a 22 x 22 disc with a check or an exclamation mark.
    const QRectF disco(14, (height() - 22) / 2.0, 22, 22);
    p.setPen(Qt::NoPen);
    p.setBrush(cor);
    p.drawEllipse(disco);
    p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (FErro) {
        // The stroke runs from 5 to 13 pixels down the 22-pixel disc, with the dot at 17.
        p.drawLine(QPointF(disco.center().x(), disco.top() + 5),
                   QPointF(disco.center().x(), disco.top() + 13));
        p.drawPoint(QPointF(disco.center().x(), disco.top() + 17));
    } else {
        QPainterPath marca;
        marca.moveTo(disco.left() + 6, disco.top() + 11.5);
        marca.lineTo(disco.left() + 9.5, disco.top() + 15);
        marca.lineTo(disco.left() + 16, disco.top() + 7.5);
        p.setBrush(Qt::NoBrush);
        p.drawPath(marca);
    }
    UsarFonte(p, 14, 1, CorRGB(0x1F2937));
    const QRect areaTexto(46, 0, width() - 58, height());
    // Eliding to the area's width ends an over-long notice in an ellipsis instead of letting it
    // run past the rounded edge.
    p.drawText(areaTexto, Qt::AlignVCenter | Qt::AlignLeft,
               p.fontMetrics().elidedText(FTexto, Qt::ElideRight, areaTexto.width()));
}

}  // namespace ov
