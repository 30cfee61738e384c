#include "widgets/upainel.h"

#include "widgets/udesenho.h"
#include "widgets/uraio.h"

#include <QMouseEvent>
#include <QPainter>

namespace ov {

TPainel::TPainel(QWidget* pai) : QWidget(pai) {
    // The corners outside the rounded fill must show what the parent painted there.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setAutoFillBackground(false);
    setFont(FonteKit(13));
}

void TPainel::DefinirCor(const QColor& cor) {
    if (cor == FCor) return;
    FCor = cor;
    update();
}

void TPainel::DefinirLegenda(const QString& legenda) {
    if (legenda == FLegenda) return;
    FLegenda = legenda;
    update();
}

void TPainel::DefinirCorFonte(const QColor& cor) {
    if (cor == FCorFonte) return;
    FCorFonte = cor;
    update();
}

void TPainel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    PintarPainel(p);
}

void TPainel::PintarPainel(QPainter& p) {
    PintarFundoArredondado(p, *this, FCor);
    if (FLegenda.isEmpty()) return;
    p.save();
    p.setFont(font());
    p.setPen(FCorFonte);
    p.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, FLegenda);
    p.restore();
}

void TPainel::mousePressEvent(QMouseEvent* evento) {
    if (evento->button() == Qt::LeftButton) FPressionado = true;
    QWidget::mousePressEvent(evento);
}

void TPainel::mouseReleaseEvent(QMouseEvent* evento) {
    const bool clicou = FPressionado && evento->button() == Qt::LeftButton &&
                        rect().contains(evento->position().toPoint());
    FPressionado = false;
    QWidget::mouseReleaseEvent(evento);
    if (clicou && AoClicar) AoClicar(this);
}

}  // namespace ov
