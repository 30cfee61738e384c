#include "widgets/upainel.h"

#include "widgets/udesenho.h"
#include "widgets/uraio.h"

#include <QKeyEvent>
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

bool TeclaDeClique(const QKeyEvent* tecla) {
    if (tecla->isAutoRepeat() || (tecla->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    return tecla->key() == Qt::Key_Space || tecla->key() == Qt::Key_Return ||
           tecla->key() == Qt::Key_Enter;
}

void TPainel::keyPressEvent(QKeyEvent* evento) {
    // Other keys, these on a panel that is no control, and keys a child let through (Enter in
    // a field on a clickable card) go on to the parent: the page's or dialog's Enter and Esc.
    if (!AoClicar || !hasFocus() || !isEnabled() || !TeclaDeClique(evento)) {
        QWidget::keyPressEvent(evento);
        return;
    }
    evento->accept();
    AoClicar(this);  // may delete the panel: nothing after it
}

}  // namespace ov
