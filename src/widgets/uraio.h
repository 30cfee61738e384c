#pragma once

// Rounded corners of controls and windows.
//
// A control keeps its corner radius in a small child object named "ovRaio" (TRaioSuave). The
// kit's controls paint their own fill as a rounded shape (PintarFundoArredondado) and leave
// the corners unpainted, so the parent's background shows there. Top-level windows and
// pop-ups are cut to the same shape with a window mask built from the corner coverage rows.

#include <QColor>
#include <QObject>
#include <QPainterPath>
#include <QRectF>
#include <QRegion>

#include <cstdint>
#include <vector>

class QPainter;
class QWidget;

namespace ov {

// The rounding of one control or window, owned by it and found by the name "ovRaio".
class TRaioSuave : public QObject {
    Q_OBJECT
public:
    explicit TRaioSuave(QObject* dono);

    int Raio = 0;         // corner radius of the control's own fill
    bool SoTopo = false;  // only the two top corners are rounded
    QColor Fundo;         // colour painted in the corners; clNone lets the parent show
    int RaioJanela = 0;   // radius of the window mask, kept to cut the window again on resize

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
};

// The control's TRaioSuave; created when criar is set, else nullptr when it has none.
TRaioSuave* ObterRaioSuave(QWidget* controle, bool criar);

// Radius of the control's corners (0 when it has none) and whether only the top ones round.
int ObterRaio(const QWidget* controle);
bool ObterRaioTopo(const QWidget* controle);

// Gives the control rounded corners of that radius and repaints it.
void AplicarRaio(QWidget* controle, int raio);
// The same on the two top corners only; the bottom corners stay square.
void AplicarRaioTopo(QWidget* controle, int raio);
// Keeps the radius in a panel's Tag (1..99 means a radius) and applies it.
void DefinirRaio(QWidget* controle, int raio);
// The colour the corners show instead of the parent's background; clNone goes back to the
// parent's background.
void DefinirFundoSuave(QWidget* controle, const QColor& cor);
QColor ObterFundoSuave(const QWidget* controle);

// Cuts a top-level window or pop-up to rounded corners of radius raio (1..64, and 4 * raio
// at most its width and height; otherwise nothing happens). The cut follows later resizes.
void ArredondarJanela(QWidget* janela, int raio);

// The radius a control of that size is painted with: at most half its width and height and
// at most 64; 0 (square corners) when raio < 1 or the control is under 4 pixels either way.
int LimitarRaioCanto(int raio, int largura, int altura);

// Coverage of the top-left corner by the disc of radius raio centred at (raio, raio): raio x
// raio cells, row-major, each 0..64 (of 8 x 8 sample points inside the disc). Built once per
// radius and kept; empty for a radius outside 1..64.
const std::vector<std::uint8_t>& ObterMascaraCanto(int raio);

// For each row of the corner mask, how many leading cells have no coverage at all: the
// pixels a window region leaves out at that row, at each side.
std::vector<int> ContarCelulasFora(int raio);

// The region of a window largura x altura with corners cut by ContarCelulasFora(raio); an
// empty region when the window is not to be cut (see ArredondarJanela).
QRegion MontarRegiaoJanela(int largura, int altura, int raio);

// The outline of a rounded fill of the rectangle, with only the top corners round when
// soTopo is set.
QPainterPath CaminhoArredondado(const QRectF& r, qreal raio, bool soTopo);

// The fill every rounded control paints first: the whole client area in cor, with the
// corners of its radius (LimitarRaioCanto of ObterRaio) left to the parent, or painted in
// its DefinirFundoSuave colour. An invalid cor paints nothing but those corners.
void PintarFundoArredondado(QPainter& p, const QWidget& controle, const QColor& cor);

}  // namespace ov
