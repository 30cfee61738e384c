/*
 * Implements the switch: pointer and keyboard input both end in Click, which first reports the
 * click through AoClicar and then, only when enabled, flips FLigado, repaints and calls
 * AoMudarChave. A pointer click needs a left press on the control and a left release inside it,
 * linked by FPressionado. Painting fills the whole control with the parent's background, then
 * draws the title and the optional second line, then the switch in the rectangle RetanguloChave
 * gives. Text placement and switch placement both follow FChaveAEsquerda.
 */
#include "widgets/uinterruptor.h"

#include "widgets/udesenho.h"
#include "widgets/umarcafoco.h"
#include "widgets/umarcar.h"
#include "widgets/upainel.h"
#include "widgets/upaleta.h"
#include "widgets/upintores.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace ov {

TInterruptor::TInterruptor(QWidget* pai) : QWidget(pai) {
    // paintEvent fills the whole rectangle first, so Qt need not clear the background before each
    // paint.
    setAttribute(Qt::WA_OpaquePaintEvent, true);
    setCursor(Qt::PointingHandCursor);
    // Keeps the current width and sets the 36-pixel height the vertical centring in paintEvent and
    // RetanguloChave is worked out from.
    resize(width(), 36);
    DeclararParadaTab(this);
}

void TInterruptor::DefinirLigado(bool valor) {
    if (valor == FLigado) return;
    FLigado = valor;
    update();
}

void TInterruptor::DefinirHabilitado(bool valor) {
    if (valor == FHabilitado) return;
    FHabilitado = valor;
    if (FHabilitado)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
    update();
}

void TInterruptor::DefinirTitulo(const QString& texto) {
    FTitulo = texto;
    update();
}

void TInterruptor::DefinirDica(const QString& texto) {
    FDica = texto;
    update();
}

void TInterruptor::DefinirChaveAEsquerda(bool valor) {
    if (valor == FChaveAEsquerda) return;
    FChaveAEsquerda = valor;
    update();
}

void TInterruptor::Click() {
    if (AoClicar) AoClicar(this);
    if (!FHabilitado) return;
    FLigado = !FLigado;
    update();
    // Runs after update(), so Ligado already holds the new value when the handler reads it.
    if (AoMudarChave) AoMudarChave(this);
}

void TInterruptor::mousePressEvent(QMouseEvent* evento) {
    if (evento->button() == Qt::LeftButton) FPressionado = true;
    QWidget::mousePressEvent(evento);
}

void TInterruptor::mouseReleaseEvent(QMouseEvent* evento) {
    // A release counts only when the left press began on this control and the release lands inside
    // it, so dragging off before releasing cancels the click.
    const bool clicou = FPressionado && evento->button() == Qt::LeftButton &&
                        rect().contains(evento->position().toPoint());
    // Cleared on every left release, clicked or not, so a later release without a new press never
    // counts.
    if (evento->button() == Qt::LeftButton) FPressionado = false;
    QWidget::mouseReleaseEvent(evento);
    if (clicou) Click();
}

void TInterruptor::keyPressEvent(QKeyEvent* evento) {
    // Enter stays the page's or dialog's, as on a check box.
    if (evento->key() != Qt::Key_Space || !TeclaDeClique(evento)) {
        QWidget::keyPressEvent(evento);
        return;
    }
    evento->accept();
    Click();
}

void TInterruptor::enterEvent(QEnterEvent* evento) {
    FRealce = true;
    update();
    QWidget::enterEvent(evento);
}

void TInterruptor::leaveEvent(QEvent* evento) {
    FRealce = false;
    update();
    QWidget::leaveEvent(evento);
}

QRect TInterruptor::RetanguloChave() const {
    // At the right the switch ends at the right edge: a 200-pixel-wide control puts it at x = 164.
    const int x = FChaveAEsquerda ? 0 : width() - 36;
    // Centred vertically: on the default height of 36 the top is (36 - 20) / 2 = 8.
    return QRect(x, (height() - 20) / 2, 36, 20);
}

void TInterruptor::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), CorFundoDoPai(*this, Qt::white));

    // Title (and the second line under it).
    UsarFonte(p, 15, 2, FHabilitado ? QColor(Qt::black) : CorRGB(paleta::TextoInativo));
    // With a second line the title starts at y = 1 and the second line at y + 20 = 21.
    const int y = FDica.isEmpty() ? (height() - AlturaTexto(p)) / 2 : 1;
    // 46 is the 36-pixel switch plus a 10-pixel gap.
    const int x = FChaveAEsquerda ? 46 : 0;
    // The width is clamped at zero for a control narrower than the indent.
    p.drawText(QRect(x, y, std::max(0, width() - x), AlturaTexto(p)),
               Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, FTitulo);
    if (!FDica.isEmpty()) {
        UsarFonte(p, 12, 0, QColor(119, 119, 119));
        p.drawText(QRect(0, y + 20, width(), AlturaTexto(p)),
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, FDica);
    }

    const QRect chave = RetanguloChave();
    DesenharChaveLigaDesliga(p, chave.x(), chave.y(), FLigado, FRealce, FHabilitado,
                             CorFundoDoPai(*this, Qt::white));
}

}  // namespace ov
