#pragma once

// The kit's check box: a rounded, anti-aliased box with a caption at its right, toggled by a
// click or the space bar. It paints its surroundings in its parent's colour so that it sits on
// any panel.

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>

namespace ov {

// The colour a control that shows its parent's background paints around its shapes: the
// fill of a kit panel, otherwise the parent's window colour; semPai when there is no parent.
QColor CorFundoDoPai(const QWidget& controle, const QColor& semPai);

class TCheckBox : public QWidget {
    Q_OBJECT
public:
    explicit TCheckBox(QWidget* pai = nullptr);

    bool Checked() const { return FChecked; }
    // Stores a changed value and repaints; fires nothing.
    void SetChecked(bool valor);

    const QString& Caption() const { return FCaption; }
    void SetCaption(const QString& texto);

    // The pointer is over the control.
    bool SobMouse() const { return FSobMouse; }

    // The ordinary click: a click of the left button or the space bar, after the box has
    // toggled (the handler sees the new state).
    std::function<void(TCheckBox*)> AoClicar;

    // What a click does: toggles, repaints, takes the focus and reports the click.
    void Click();

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void enterEvent(QEnterEvent* evento) override;
    void leaveEvent(QEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void changeEvent(QEvent* evento) override;
    void focusInEvent(QFocusEvent* evento) override;
    void focusOutEvent(QFocusEvent* evento) override;

private:
    // Where the keyboard's focus ring goes: the box and its caption.
    void MarcarAreaFoco();
    bool FChecked = false;
    bool FSobMouse = false;
    QString FCaption;
    bool FPressionado = false;
};

}  // namespace ov
