#pragma once

// Line icons drawn from SVG path strings in a 24 x 24 unit box (the point (12, 12) is the
// icon's centre), stroked with round caps and joins, never filled. The parser is our own and
// reads the subset of the path syntax the icons use: M L H V C S A Z in both cases; other
// commands (Q, T, ...) are skipped. Numbers always use a dot, whatever the locale.

#include <QColor>
#include <QPoint>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class QPainter;

namespace ov {

// Tenths of a pixel per icon unit. The default is a 22-pixel icon; DesenharIconeSvg sets it
// for one drawing and puts the previous value back afterwards.
inline constexpr double kEscalaIconePadrao = 220.0 / 24.0;
extern double EscalaIcone;

// One stroked polyline in tenths of a pixel. A lone point comes as a two-point line one
// tenth long (a dot).
using TTraco = std::vector<QPoint>;

// A point of the icon, for an icon centred at the pixel (cx, cy), in tenths of a pixel:
// (cx * 10 + round((x - 12) * escala), cy * 10 + round((y - 12) * escala)), halves to even.
QPoint PontoIcone(double x, double y, int cx, int cy, double escala = EscalaIcone);

// The polylines a path string strokes around the pixel (cx, cy) at the given scale. Cubic
// curves become 16 steps; arcs n = max(4, ceil(angle / 7.5 degrees)) segments.
std::vector<TTraco> TracarCaminhoSvg(std::string_view caminho, int cx, int cy,
                                     double escala = EscalaIcone);

// Strokes the path with the painter's current pen at the current EscalaIcone. The painter
// must map tenths of a pixel to its pixels (scale 0.1), as DesenharIconeSvg sets it up.
void DesenharCaminhoSvg(QPainter& p, int cx, int cy, std::string_view caminho);

// Draws the icon centred at the pixel (x, y), tamanho x tamanho pixels: the square is filled
// with fundo (the colour behind the icon; clNone leaves it as it is) and the path is stroked
// in caneta, espessura icon units wide (2 units on a 20-pixel icon is about 1.7 pixels).
// Nothing is drawn when tamanho < 4. An icon on an opaque square, drawn on a screen's or an
// image's painter moved by whole pixels, is stroked once into an image per path, size,
// width, colours and device pixel ratio, which later drawings copy: the same pixels as
// stroking it again (DesenharIconeSvgDireto). Any other drawing strokes it in place.
void DesenharIconeSvg(QPainter& p, int x, int y, double espessura, const QColor& fundo,
                      const QColor& caneta, std::string_view caminho, int tamanho);
// The same icon always stroked in place, the drawing the kept images are made of.
void DesenharIconeSvgDireto(QPainter& p, int x, int y, double espessura, const QColor& fundo,
                            const QColor& caneta, std::string_view caminho, int tamanho);
// How many icon images this thread keeps (for tests).
std::size_t QtdIconesGuardados();

// Path strings of shapes, to compose icons from pieces: a circle of two half arcs, an
// ellipse, and a rounded rectangle drawn clockwise.
std::string MontarCirculoSvg(double cx, double cy, double r);
std::string MontarElipseSvg(double cx, double cy, double rx, double ry);
std::string MontarRetanguloSvg(double x, double y, double w, double h, double r);

// A number as the builders write it: shortest general decimal text with a dot (4.2, -2, 12).
std::string NumeroCaminho(double valor);

}  // namespace ov
