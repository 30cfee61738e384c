#pragma once

// The dashed zone the user clicks to choose a file (product-file import, goods entry from a
// supplier's note), and the pure geometry of its dashed outline.

#include "widgets/upainel.h"

#include <QLineF>
#include <QPointF>
#include <QString>

#include <vector>

namespace ov {

// One outline point, in control pixels.
struct TPto {
    double X = 0;
    double Y = 0;
};

// The zone's outline for a w x h control: the four edges 1.5 px inside, joined by arcs of
// radius 16 (13 points each); a straight piece adds round(length) + 1 points, at least two.
std::vector<TPto> ContornoZonaArquivo(int w, int h);
// The dashes of that outline: 8 px drawn, 6 px left out, walking the point pairs; each drawn
// pair is one segment between the points rounded to whole pixels.
std::vector<QLineF> TracosZonaArquivo(int w, int h);

class TZonaArquivo : public TPainel {
    Q_OBJECT
public:
    // 408 x 150, the two default texts, hand cursor, opaque.
    explicit TZonaArquivo(QWidget* pai = nullptr);

    bool Sobre = false;
    QString Titulo;     // bold first line
    QString Subtitulo;  // grey second line

protected:
    void paintEvent(QPaintEvent* evento) override;
    void enterEvent(QEnterEvent* evento) override;
    void leaveEvent(QEvent* evento) override;
};

}  // namespace ov
