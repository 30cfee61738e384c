#pragma once

// The plain panel every kit control and page section is built on: a rectangle of one colour
// with an optional centred caption. It paints its fill with the rounded corners of its radius
// (uraio) and leaves the corners to its parent. Controls derived from it call
// TPainel::paintEvent first and draw their own content over it.

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>

class QKeyEvent;

namespace ov {

// Space, or Enter, pressed alone (not held down): the keys that act as a click on a kit control
// that has the keyboard focus.
bool TeclaDeClique(const QKeyEvent* tecla);

class TPainel : public QWidget {
    Q_OBJECT
public:
    explicit TPainel(QWidget* pai = nullptr);

    // A free integer for the page; 1..99 is the panel's corner radius (see DefinirRaio).
    int Tag = 0;

    // Fill colour; clNone paints no fill (the parent shows through).
    const QColor& Cor() const { return FCor; }
    void DefinirCor(const QColor& cor);

    // Caption drawn centred in the panel's font (QWidget::font) and CorFonte.
    const QString& Legenda() const { return FLegenda; }
    void DefinirLegenda(const QString& legenda);
    const QColor& CorFonte() const { return FCorFonte; }
    void DefinirCorFonte(const QColor& cor);

    // Called after a click (press and release of the left button inside the panel). A panel
    // that has one is a control: Tab stops at it (widgets/umarcafoco.h) and, while it has the
    // keyboard focus, Space or Enter acts as the click.
    std::function<void(TPainel*)> AoClicar;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;

    // The ordinary panel paint: rounded fill, then the caption centred.
    void PintarPainel(QPainter& p);

private:
    QColor FCor;
    QString FLegenda;
    QColor FCorFonte{Qt::black};
    bool FPressionado = false;
};

}  // namespace ov
