/*
 * Draws and drives the kit's check box. A left-button press and release inside it, or a bare
 * Space, both go through Click, which toggles the state, takes the focus when it can and calls
 * AoClicar. Each paint fills the whole control with the parent's background before drawing the box
 * and the caption. The focus ring's area follows the caption's drawn width and is worked out again
 * whenever the caption, the size or the font changes. Hover and focus changes only repaint,
 * because the unticked box's border colour depends on them.
 */
#include "widgets/umarcar.h"

#include "widgets/udesenho.h"
#include "widgets/umarcafoco.h"
#include "widgets/upainel.h"
#include "widgets/upaleta.h"

#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRect>

#include <algorithm>

namespace ov {

// A kit panel's own fill wins only while that colour is valid; any other parent, or a panel with
// no colour set, gives the colour of its palette's background role.
QColor CorFundoDoPai(const QWidget& controle, const QColor& semPai) {
    const QWidget* pai = controle.parentWidget();
    if (!pai) return semPai;
    if (const auto* painel = qobject_cast<const TPainel*>(pai)) {
        if (painel->Cor().isValid()) return painel->Cor().toRgb();
    }
    return pai->palette().color(pai->backgroundRole()).toRgb();
}

namespace {}  // namespace

TCheckBox::TCheckBox(QWidget* pai) : QWidget(pai) {
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    // With the opaque attribute Qt does not clear the control before painting, so paintEvent must
    // cover every pixel, which its first fillRect does.
    setAttribute(Qt::WA_OpaquePaintEvent, true);
    setFont(FonteKit(13));
    resize(200, 28);
}

void TCheckBox::SetChecked(bool valor) {
    if (valor == FChecked) return;
    FChecked = valor;
    update();
}

void TCheckBox::SetCaption(const QString& texto) {
    FCaption = texto;
    MarcarAreaFoco();
    update();
}

void TCheckBox::MarcarAreaFoco() {
    // The box's border turns blue with the focus only while it is not ticked, so the keyboard's
    // ring marks it too, round the box and the caption as drawn (not the room left after it).
    // The caption starts 10 px right of the box; 4 px after it keep the ring off its last letter.
    const int texto =
        FCaption.isEmpty() ? 0 : 10 + QFontMetrics(font()).horizontalAdvance(FCaption) + 4;
    // For a caption 60 px wide, texto is 10 + 60 + 4 = 74 and the ring covers min(width, 96) px;
    // an empty caption gives 22, the box alone.
    DefinirAreaMarcaFoco(this, QRect(0, 0, std::min(width(), 22 + texto), height()));
}

void TCheckBox::Click() {
    FChecked = !FChecked;
    update();
    // The focus is taken only when the control can take it, is enabled and does not have it yet; a
    // Space press always arrives with the focus already here, so only a mouse click moves it.
    if (focusPolicy() != Qt::NoFocus && isEnabled() && !hasFocus()) setFocus(Qt::MouseFocusReason);
    if (AoClicar) AoClicar(this);
}

void TCheckBox::mousePressEvent(QMouseEvent* evento) {
    if (evento->button() == Qt::LeftButton) FPressionado = true;
    QWidget::mousePressEvent(evento);
}

void TCheckBox::mouseReleaseEvent(QMouseEvent* evento) {
    // A click needs both the press and the release on the left button, with the release inside the
    // control, so dragging out before letting go cancels it.
    const bool clicou = FPressionado && evento->button() == Qt::LeftButton &&
                        rect().contains(evento->position().toPoint());
    if (evento->button() == Qt::LeftButton) FPressionado = false;
    QWidget::mouseReleaseEvent(evento);
    if (clicou) Click();
}

void TCheckBox::keyPressEvent(QKeyEvent* evento) {
    // Only a bare Space toggles; Space with any modifier, and every other key, goes to QWidget.
    if (evento->key() == Qt::Key_Space && evento->modifiers() == Qt::NoModifier) {
        evento->accept();
        Click();
        return;
    }
    QWidget::keyPressEvent(evento);
}

void TCheckBox::enterEvent(QEnterEvent* evento) {
    FSobMouse = true;
    update();
    QWidget::enterEvent(evento);
}

void TCheckBox::leaveEvent(QEvent* evento) {
    FSobMouse = false;
    update();
    QWidget::leaveEvent(evento);
}

void TCheckBox::resizeEvent(QResizeEvent* evento) {
    MarcarAreaFoco();
    QWidget::resizeEvent(evento);
}

void TCheckBox::changeEvent(QEvent* evento) {
    if (evento->type() == QEvent::FontChange) MarcarAreaFoco();
    QWidget::changeEvent(evento);
}

void TCheckBox::focusInEvent(QFocusEvent* evento) {
    update();
    QWidget::focusInEvent(evento);
}

void TCheckBox::focusOutEvent(QFocusEvent* evento) {
    update();
    QWidget::focusOutEvent(evento);
}

void TCheckBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QColor fundo = CorFundoDoPai(*this, palette().color(QPalette::Window));
    p.fillRect(rect(), fundo);

    // The box is 22 x 22 at the left, centred vertically; its outline is 2 pixels wide and
    // runs along the box's edge.
    const int topo = (height() - 22) / 2;
    p.save();
    // With height 28 the box's top is at (28 − 22) / 2 = 3.
    p.setRenderHint(QPainter::Antialiasing, true);
    p.translate(0, topo);
    QColor borda;
    QColor miolo;
    if (FChecked) {
        borda = CorRGB(paleta::Azul);
        miolo = CorRGB(paleta::Azul);
    } else {
        // An unticked box turns its border blue while the pointer is over it or it has the focus;
        // a ticked one is solid blue either way.
        borda = (FSobMouse || hasFocus()) ? CorRGB(paleta::Azul) : QColor(184, 204, 216);
        miolo = Qt::white;
    }
    p.setPen(QPen(borda, 2));
    p.setBrush(miolo);
    // The 2 px pen is centred on the 20 × 20 path from 1 to 21, so the stroke reaches from 0 to 22
    // and fills the 22 px box exactly.
    p.drawRoundedRect(QRectF(1, 1, 20, 20), 3.5, 3.5);
    if (FChecked) {
        QPen visto(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        p.setPen(visto);
        p.setBrush(Qt::NoBrush);
        QPainterPath caminho;
        caminho.moveTo(23 / 4.0, 45 / 4.0);
        caminho.lineTo(38 / 4.0, 59 / 4.0);
        caminho.lineTo(65 / 4.0, 29 / 4.0);
        p.drawPath(caminho);
    }
    p.restore();

    p.setFont(font());
    p.setPen(QColor(34, 34, 34));
    // The caption starts at x 32, the 22 px box plus the 10 px gap that MarcarAreaFoco counts in
    // the ring's width.
    EscreverTextoAlinhado(p, TRetangulo{32, 0, width(), height()}, FCaption, TAlinhamento::Esquerda,
                          true);
}

}  // namespace ov
