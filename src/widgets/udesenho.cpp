/*
 * Implements the kit's drawing helpers: colour and text conversions, fonts from three assignable
 * faces, clipping, one-line and wrapped text, and rounded boxes. The text painters read the
 * painter's current font and pen, so UsarFonte or setFont comes first. The text painters save the
 * painter, intersect its clip with their rectangle and restore it. The rounded box also saves and
 * restores, so its antialiasing and pen stay local. All rectangles follow the GDI form of
 * TRetangulo.
 */
#include "widgets/udesenho.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace ov {

// Empty until assigned; Face turns an empty name into kFontePadrao.
QString FonteTexto;
QString FonteDestaque;
QString FonteAlternativa;

// Example: f = 0.5 and c = 100 give 177.5, which nearbyint rounds to 178; an f outside 0..1 can
// leave the range (f = 2, c = 0 gives -255), hence the clamp.
QColor ClarearCor(const QColor& cor, double f) {
    const auto canal = [f](int c) {
        const double v = std::nearbyint(255.0 - f * (255.0 - c));
        return static_cast<int>(std::clamp(v, 0.0, 255.0));
    };
    return QColor(canal(cor.red()), canal(cor.green()), canal(cor.blue()));
}

QString ParaQString(std::string_view texto) {
    return QString::fromUtf8(texto.data(), static_cast<qsizetype>(texto.size()));
}

std::string ParaUtf8(const QString& texto) {
    const QByteArray b = texto.toUtf8();
    return std::string(b.constData(), static_cast<std::size_t>(b.size()));
}

// Half the pen goes in on each side: r (0, 0, 10, 10) with pen 2 gives QRectF(1, 1, 8, 8); a
// rectangle narrower than the pen gets size 0, not a negative one.
QRectF RetanguloGdi(const TRetangulo& r, qreal larguraCaneta) {
    const qreal m = larguraCaneta > 0 ? larguraCaneta / 2 : 0;
    return QRectF(r.Esquerda + m, r.Topo + m, std::max<qreal>(0, r.Largura() - 2 * m),
                  std::max<qreal>(0, r.Altura() - 2 * m));
}

namespace {

QString Face(const QString& nome) {
    return nome.isEmpty() ? QString::fromLatin1(kFontePadrao) : nome;
}

}  // namespace

// Kind 1 is bold only when both faces resolve to the same name, so an emphasis without a face of
// its own still stands out; a pixel height below 1 becomes 1.
QFont FonteKit(int pixels, int tipo) {
    QFont f;
    bool negrito = false;
    switch (tipo) {
        case 1:
            f.setFamily(Face(FonteDestaque));
            negrito = Face(FonteDestaque) == Face(FonteTexto);
            break;
        case 2:
            f.setFamily(Face(FonteTexto));
            negrito = true;
            break;
        case 3:
            f.setFamily(Face(FonteAlternativa));
            break;
        default:
            f.setFamily(Face(FonteTexto));
            break;
    }
    f.setPixelSize(std::max(1, pixels));
    f.setBold(negrito);
    f.setItalic(false);
    f.setUnderline(false);
    return f;
}

void UsarFonte(QPainter& p, int tamanho, int tipo, const QColor& cor) {
    p.setFont(FonteKit(tamanho, tipo));
    p.setPen(cor);
    p.setBrush(Qt::NoBrush);
}

int LarguraTexto(QPainter& p, const QString& texto) {
    return QFontMetrics(p.font(), p.device()).horizontalAdvance(texto);
}

int AlturaTexto(QPainter& p, const QString& texto) {
    // One line of the font, whatever the characters (the designs measure "Ag").
    Q_UNUSED(texto);
    return QFontMetrics(p.font(), p.device()).height();
}

// A reversed pair gives an empty rectangle, which hides everything; intersecting with an existing
// clip means nested calls only narrow it.
void RecortarRetangulo(QPainter& p, int esquerda, int topo, int direita, int baixo) {
    const QRect r(esquerda, topo, std::max(0, direita - esquerda), std::max(0, baixo - topo));
    p.setClipRect(r, p.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
}

void TirarRecorte(QPainter& p) {
    p.setClipping(false);
}

namespace {

int FlagHorizontal(TAlinhamento a) {
    switch (a) {
        case TAlinhamento::Direita:
            return Qt::AlignRight;
        case TAlinhamento::Centro:
            return Qt::AlignHCenter;
        default:
            return Qt::AlignLeft;
    }
}

}  // namespace

// Example: Qt returns "Ltda  …" (size 7); fim starts at 6, steps back over the blanks at 5 and 4,
// stops at "a", giving "Ltda…". A text Qt left whole, or a result without a final "…", comes back
// as Qt gave it.
QString TextoEncurtado(const QFontMetrics& fm, const QString& texto, int largura) {
    QString visivel = fm.elidedText(texto, Qt::ElideRight, std::max(0, largura));
    const QChar reticencias(0x2026);
    if (visivel == texto || !visivel.endsWith(reticencias)) return visivel;
    qsizetype fim = visivel.size() - 1;
    while (fim > 0 && visivel.at(fim - 1).isSpace())
        --fim;
    // Only blanks before the "…": nothing of the text is left to show.
    if (fim == 0) return QString(reticencias);
    return visivel.left(fim) + reticencias;
}

void EscreverTextoAlinhado(QPainter& p, const TRetangulo& r, const QString& texto,
                           TAlinhamento alinhamento, bool reticencias) {
    // The brush is cleared before the size check, so it changes even when nothing is drawn; save
    // and restore undo the clip below.
    p.setBrush(Qt::NoBrush);
    if (r.Largura() <= 0 || r.Altura() <= 0) return;
    const QRect area = r.ParaQRect();
    QString visivel = texto;
    if (reticencias)
        visivel = TextoEncurtado(QFontMetrics(p.font(), p.device()), texto, area.width());
    p.save();
    RecortarRetangulo(p, r.Esquerda, r.Topo, r.Direita, r.Baixo);
    p.drawText(area, FlagHorizontal(alinhamento) | Qt::AlignVCenter | Qt::TextSingleLine, visivel);
    p.restore();
}

// r stays null until the first hyphen with a letter or digit on both sides, then takes the text
// before it and copies the rest; with no such hyphen the text returns as it came. "a - b" and an
// end hyphen stay as they are.
QString JuntarHifens(const QString& texto) {
    constexpr QChar kJuntor(0x200D);
    const auto palavra = [](QChar c) { return c.isLetterOrNumber(); };
    QString r;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        if (texto[i] == QLatin1Char('-') && i > 0 && i + 1 < texto.size() &&
            palavra(texto[i - 1]) && palavra(texto[i + 1])) {
            if (r.isNull()) r = texto.left(i);
            r += texto[i];
            r += kJuntor;
        } else if (!r.isNull()) {
            r += texto[i];
        }
    }
    return r.isNull() ? texto : r;
}

void EscreverParagrafo(QPainter& p, const TRetangulo& r, const QString& texto,
                       TAlinhamento alinhamento) {
    p.setBrush(Qt::NoBrush);
    if (r.Largura() <= 0 || r.Altura() <= 0) return;
    p.save();
    RecortarRetangulo(p, r.Esquerda, r.Topo, r.Direita, r.Baixo);
    p.drawText(r.ParaQRect(), FlagHorizontal(alinhamento) | Qt::AlignTop | Qt::TextWordWrap,
               JuntarHifens(texto));
    p.restore();
}

void DesenharRetanguloArredondado(QPainter& p, const TRetangulo& r, int raio,
                                  const QColor& preenchimento, const QColor& borda,
                                  int larguraCaneta) {
    // The shape takes the right and bottom lines of r as well.
    const TRetangulo fora{r.Esquerda, r.Topo, r.Direita + 1, r.Baixo + 1};
    // A pen narrower than one pixel still draws one pixel.
    const bool comBorda = borda.isValid();
    const qreal caneta = comBorda ? std::max(1, larguraCaneta) : 0;
    const QRectF geo = RetanguloGdi(fora, caneta);
    // The geometry is inset by half the pen, so the radius is too: r (0, 0, 99, 39), raio 8, pen 2
    // gives geo (1, 1, 98, 38) and radius 7; at 0 or less a plain rectangle is drawn.
    const qreal raioGeo = std::max<qreal>(0, raio - caneta / 2);

    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    if (comBorda) {
        QPen pen(borda, caneta);
        pen.setJoinStyle(Qt::MiterJoin);
        p.setPen(pen);
    } else {
        p.setPen(Qt::NoPen);
    }
    p.setBrush(preenchimento.isValid() ? QBrush(preenchimento) : QBrush(Qt::NoBrush));
    if (raioGeo > 0)
        p.drawRoundedRect(geo, raioGeo, raioGeo);
    else
        p.drawRect(geo);
    p.restore();
}

}  // namespace ov
