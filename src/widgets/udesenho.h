#pragma once

// Drawing, colour and font helpers of the widget kit. Every hand-drawn control and page uses
// them, so that colours, text placement and rounded boxes look the same everywhere.
//
// Conventions of the kit:
// - Shapes are drawn directly with QPainter and anti-aliasing; their colours, sizes and
//   positions are the ones the screens are designed with.
// - Rectangles of the designs are GDI-style: right and bottom are exclusive and a pen is drawn
//   inside the rectangle. TRetangulo holds such a rectangle and RetanguloGdi turns it into the
//   geometry QPainter needs, so coordinates are copied unchanged.
// - Font sizes are pixel heights (QFont::setPixelSize) in Liberation Sans.
// - Colours are written CorRGB(0xRRGGBB); clNone (an invalid QColor) means "no colour".

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QRect>
#include <QRectF>
#include <QString>

#include <string>
#include <string_view>

class QPainter;

namespace ov {

// The colour of a web-style RRGGBB number.
inline QColor CorRGB(unsigned rrggbb) {
    return QColor((rrggbb >> 16) & 0xFF, (rrggbb >> 8) & 0xFF, rrggbb & 0xFF);
}

// "No colour" wherever a colour argument is optional.
inline const QColor clNone{};

// The colour moved toward white: each channel c becomes round(255 - f * (255 - c)), halves to
// even; f = 1 keeps the colour, f = 0 gives white.
QColor ClarearCor(const QColor& cor, double f);

// UTF-8 text of the data code to Qt text and back; the one place where the two meet.
QString ParaQString(std::string_view texto);
std::string ParaUtf8(const QString& texto);

// A rectangle as the designs give it: Direita and Baixo are exclusive, so Largura is
// Direita - Esquerda.
struct TRetangulo {
    int Esquerda = 0;
    int Topo = 0;
    int Direita = 0;
    int Baixo = 0;

    int Largura() const { return Direita - Esquerda; }
    int Altura() const { return Baixo - Topo; }
    // The same pixels as a QRect (whose right() and bottom() are inclusive).
    QRect ParaQRect() const { return QRect(Esquerda, Topo, Largura(), Altura()); }
    static TRetangulo DeQRect(const QRect& r) {
        return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    }
    bool operator==(const TRetangulo&) const = default;
};

// The geometry to hand QPainter so that a shape covers exactly the pixels of the GDI-style
// rectangle r: the rectangle itself for a fill without pen; for a pen of width larguraCaneta
// drawn inside the rectangle, the line through the middle of that pen (inset by half its
// width on every side).
QRectF RetanguloGdi(const TRetangulo& r, qreal larguraCaneta = 0);

// Face names of the kit; empty means the kit's face, Liberation Sans.
extern QString FonteTexto;        // main face: forms, labels, edits, canvas texts
extern QString FonteDestaque;     // UsarFonte kind 1
extern QString FonteAlternativa;  // UsarFonte kind 3
inline constexpr const char* kFontePadrao = "Liberation Sans";

// The font of a kind at a pixel height: kind 1 (emphasis face, bold while it is the main
// face) and 2 are bold, 0, 3 and every other value regular; kind 3 uses FonteAlternativa.
QFont FonteKit(int pixels, int tipo = 0);

// Sets the painter's font to FonteKit(tamanho, tipo) and its pen to the colour; the brush
// becomes clear so that text and later shapes draw transparently.
void UsarFonte(QPainter& p, int tamanho, int tipo, const QColor& cor);

// Width and height of a text in the painter's font (height: one line, as "Ag" measures).
int LarguraTexto(QPainter& p, const QString& texto);
int AlturaTexto(QPainter& p, const QString& texto = QStringLiteral("Ag"));

// Clipping: intersects the painter's clip with the rectangle; TirarRecorte removes it.
void RecortarRetangulo(QPainter& p, int esquerda, int topo, int direita, int baixo);
void TirarRecorte(QPainter& p);

enum class TAlinhamento { Esquerda = 0, Direita = 1, Centro = 2 };

// texto shortened to largura with an end "…", Qt's way, but with no blank left before the
// "…" ("Ltda  …" reads as a gap, not a cut): the blanks go and the "…" follows the last word.
QString TextoEncurtado(const QFontMetrics& fm, const QString& texto, int largura);

// One line of text in the rectangle: horizontal alignment as given, vertically centred,
// clipped to the rectangle, ending in "…" when reticencias is set and it does not fit.
void EscreverTextoAlinhado(QPainter& p, const TRetangulo& r, const QString& texto,
                           TAlinhamento alinhamento, bool reticencias);

// The text with each hyphen inside a word ("NF-e", "NFC-e", "e-mail") held to the letter after
// it, so that a wrapped text never breaks the word at its hyphen: a zero-width joiner, after
// which no line breaks, which Liberation Sans carries and which draws nothing and takes no width
// (a non-breaking hyphen would fall back to another font, or to a box where there is none).
// Every wrapped text of the kit goes through it.
QString JuntarHifens(const QString& texto);

// Text from the top of the rectangle, wrapped at word boundaries (JuntarHifens), clipped, no
// ellipsis.
void EscreverParagrafo(QPainter& p, const TRetangulo& r, const QString& texto,
                       TAlinhamento alinhamento);

// A filled rounded rectangle with corners of the given radius. The rectangle's right and
// bottom lines are part of the shape (it covers r.Esquerda..r.Direita inclusive, as the
// screens were designed). With borda = clNone only the fill is drawn; otherwise a border of
// larguraCaneta pixels in borda is drawn inside that area.
void DesenharRetanguloArredondado(QPainter& p, const TRetangulo& r, int raio,
                                  const QColor& preenchimento, const QColor& borda,
                                  int larguraCaneta);

}  // namespace ov
