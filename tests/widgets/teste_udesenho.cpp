/*
 * Checks the drawing helpers of widgets/udesenho.h by painting onto small white images and reading
 * pixels back. It covers colour building and lightening, rectangle conversion and pen insets,
 * rounded rectangles, font selection, aligned, shortened and wrapped text, and UTF-8 conversion.
 * NovaImagem and Pixel give every pixel test an exact background to compare against. Tests that
 * need fonts run under the Desenho fixture, which derives from TTesteComAplicacao. Drawing must
 * reach the image before pixels are read, so the rounded-rectangle tests close their painter in an
 * inner block and the paragraph test ends it first.
 */
#include "widgets/udesenho.h"

#include "ambiente.h"

#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>

// Everything of this file lives in its own namespace, so that files compiled together
// never see each other's helpers.
namespace teste_udesenho {

using namespace ov;

// Format_ARGB32 keeps colours exact, so a pixel compares equal to the colour that filled it. White
// is the default because the "untouched" checks compare against Qt::white.
QImage NovaImagem(int w, int h, const QColor& cor = Qt::white) {
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(cor);
    return img;
}

QColor Pixel(const QImage& img, int x, int y) {
    return img.pixelColor(x, y);
}

// Fixture for the font and text tests; everything it provides comes from TTesteComAplicacao.
class Desenho : public ov::teste::TTesteComAplicacao {};

// 0x2E9CDB splits byte by byte into 0x2E = 46, 0x9C = 156 and 0xDB = 219. clNone is an invalid
// colour, which the drawing calls below take as "no border".
TEST(CorRGB, SplitsChannels) {
    const QColor c = CorRGB(0x2E9CDB);
    EXPECT_EQ(c.red(), 46);
    EXPECT_EQ(c.green(), 156);
    EXPECT_EQ(c.blue(), 219);
    EXPECT_FALSE(clNone.isValid());
}

// The expected channels fit 255 - F * (255 - c), rounded to the nearest integer with ties to even.
// For example, red 46 at F 0.16 gives 255 - 33.44 = 221.56, so 222. F 1.0 keeps the colour and F
// 0.0 gives white.
TEST(ClarearCor, MovesTowardWhite) {
    struct Caso {
        unsigned Cor;
        double F;
        int R, G, B;
    } casos[] = {
        {0x000000, 0.45, 140, 140, 140},  // 255 - 0.45 * 255 = 140.25
        {0x2E9CDB, 1.0, 46, 156, 219},
        {0x2E9CDB, 0.0, 255, 255, 255},
        {0x2E9CDB, 0.16, 222, 239, 249},
        {0x000002, 0.5, 128, 128, 128},  // 127.5 and 128.5 both go to the even 128
    };
    for (const auto& c : casos) {
        const QColor r = ClarearCor(CorRGB(c.Cor), c.F);
        EXPECT_EQ(r.red(), c.R) << std::hex << c.Cor << " " << c.F;
        EXPECT_EQ(r.green(), c.G) << std::hex << c.Cor << " " << c.F;
        EXPECT_EQ(r.blue(), c.B) << std::hex << c.Cor << " " << c.F;
    }
}

// TRetangulo holds left, top, right and bottom, and its width and height are right minus left and
// bottom minus top. RetanguloGdi insets by half the pen width on each side: pen 2 gives 11, 21,
// 98, 38 and pen 1 gives 10.5, 20.5, 99, 39. This keeps a centred stroke inside the rectangle.
TEST(RetanguloGdi, FillAndPenInside) {
    const TRetangulo r{10, 20, 110, 60};
    EXPECT_EQ(r.Largura(), 100);
    EXPECT_EQ(r.Altura(), 40);
    EXPECT_EQ(r.ParaQRect(), QRect(10, 20, 100, 40));
    EXPECT_EQ(TRetangulo::DeQRect(QRect(10, 20, 100, 40)), r);
    EXPECT_EQ(RetanguloGdi(r), QRectF(10, 20, 100, 40));
    EXPECT_EQ(RetanguloGdi(r, 2), QRectF(11, 21, 98, 38));
    EXPECT_EQ(RetanguloGdi(r, 1), QRectF(10.5, 20.5, 99, 39));
}

// For the rectangle 0..100 by 0..40, the painted area reaches x 100 and y 40 inclusive. A 2-pixel
// border therefore covers rows 0, 1, 39 and 40 and columns 0, 1, 99 and 100, and the fill runs
// from 2 to 98.
TEST(DesenharRetanguloArredondado, BorderInsideTakesRightAndBottomLines) {
    QImage img = NovaImagem(120, 60);
    const QColor fill = CorRGB(0x2E9CDB), borda = CorRGB(0xE7000B);
    {
        // The painter lives only in this block, so its drawing is finished on img before any pixel
        // is read.
        QPainter p(&img);
        DesenharRetanguloArredondado(p, {0, 0, 100, 40}, 8, fill, borda, 2);
    }
    EXPECT_EQ(Pixel(img, 50, 20), fill);
    for (auto [x, y] :
         {std::pair{50, 0}, {50, 1}, {50, 39}, {50, 40}, {0, 20}, {1, 20}, {99, 20}, {100, 20}})
        EXPECT_EQ(Pixel(img, x, y), borda) << x << "," << y;
    EXPECT_EQ(Pixel(img, 50, 2), fill);
    EXPECT_EQ(Pixel(img, 98, 20), fill);
    EXPECT_EQ(Pixel(img, 50, 41), QColor(Qt::white));
    EXPECT_EQ(Pixel(img, 101, 20), QColor(Qt::white));
    EXPECT_EQ(Pixel(img, 0, 0), QColor(Qt::white));  // outside the corner of radius 8
    EXPECT_EQ(Pixel(img, 100, 40), QColor(Qt::white));
}

// Radius 0 with clNone gives square corners filled up to the inclusive right and bottom edges. All
// four corner pixels hold the fill, and only column 101 and row 41 stay white.
TEST(DesenharRetanguloArredondado, WithoutBorderFillsTheWholeArea) {
    QImage img = NovaImagem(120, 60);
    const QColor fill = CorRGB(0x1F86C6);
    {
        QPainter p(&img);
        DesenharRetanguloArredondado(p, {0, 0, 100, 40}, 0, fill, clNone, 1);
    }
    for (auto [x, y] : {std::pair{0, 0}, {100, 40}, {100, 0}, {0, 40}, {50, 20}})
        EXPECT_EQ(Pixel(img, x, y), fill) << x << "," << y;
    EXPECT_EQ(Pixel(img, 101, 20), QColor(Qt::white));
    EXPECT_EQ(Pixel(img, 50, 41), QColor(Qt::white));
}

// Kinds 1 and 2 come out bold, and kinds 0, 3 and 7 do not. Each call must also set the pen colour
// and clear the brush; the brush is set to red before every call to prove it is cleared. The
// family check depends on Liberation Sans being installed where the test runs.
TEST_F(Desenho, UsarFonteByKind) {
    QImage img = NovaImagem(10, 10);
    QPainter p(&img);
    struct Caso {
        int Tipo;
        bool Negrito;
    } casos[] = {{0, false}, {1, true}, {2, true}, {3, false}, {7, false}};
    for (const auto& c : casos) {
        p.setBrush(Qt::red);
        UsarFonte(p, 16, c.Tipo, CorRGB(0x333333));
        EXPECT_EQ(p.font().pixelSize(), 16) << c.Tipo;
        EXPECT_EQ(p.font().bold(), c.Negrito) << c.Tipo;
        EXPECT_EQ(p.pen().color(), CorRGB(0x333333));
        EXPECT_EQ(p.brush().style(), Qt::NoBrush);
        EXPECT_EQ(QFontInfo(p.font()).family(), QString("Liberation Sans"));
    }
}

TEST_F(Desenho, EscreverTextoAlinhadoStaysInsideAndAligns) {
    const TRetangulo r{20, 10, 120, 40};
    // Counts pixels darker than lightness 160 in columns x0 to x1 - 1 of every row, which is how
    // the test tells where ink landed.
    const auto escuros = [](const QImage& img, int x0, int x1) {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = x0; x < x1; ++x)
                n += img.pixelColor(x, y).lightness() < 160;
        return n;
    };
    const auto desenhar = [&](const QString& texto, TAlinhamento a, bool reticencias) {
        QImage img = NovaImagem(200, 60);
        QPainter p(&img);
        UsarFonte(p, 16, 0, Qt::black);
        EscreverTextoAlinhado(p, r, texto, a, reticencias);
        return img;
    };

    // Every pixel outside r must stay white, so a text wider than the rectangle is clipped to it.
    const QImage longo =
        desenhar("Um texto bem mais largo que o retângulo", TAlinhamento::Esquerda, true);
    for (int y = 0; y < longo.height(); ++y) {
        for (int x = 0; x < longo.width(); ++x) {
            if (!r.ParaQRect().contains(x, y)) {
                ASSERT_EQ(longo.pixelColor(x, y), QColor(Qt::white)) << x << "," << y;
            }
        }
    }
    EXPECT_GT(escuros(longo, 20, 120), 0);
    // Without the ellipsis the same text is only cut at the edge.
    EXPECT_NE(longo,
              desenhar("Um texto bem mais largo que o retângulo", TAlinhamento::Esquerda, false));

    // The bands are the left end 20..50, the right end 90..120 and the middle 55..85 around r's
    // centre at 70. A short word must put ink only in the band that matches its alignment.
    const QImage esquerda = desenhar("Ok", TAlinhamento::Esquerda, false);
    const QImage direita = desenhar("Ok", TAlinhamento::Direita, false);
    const QImage centro = desenhar("Ok", TAlinhamento::Centro, false);
    EXPECT_GT(escuros(esquerda, 20, 50), 0);
    EXPECT_EQ(escuros(esquerda, 90, 120), 0);
    EXPECT_GT(escuros(direita, 90, 120), 0);
    EXPECT_EQ(escuros(direita, 20, 50), 0);
    EXPECT_GT(escuros(centro, 55, 85), 0);
    EXPECT_EQ(escuros(centro, 20, 50) + escuros(centro, 90, 120), 0);
}

// A shortened text ends in "…" right after its last visible word, never after a gap; a text
// that fits stays as it is.
TEST_F(Desenho, TextoEncurtadoLeavesNoBlankBeforeTheEllipsis) {
    // Tries every width from 10 up to 10 pixels past the full text, so each cut point is reached,
    // including those just after the double space in the name.
    QFont f = QFont(QStringLiteral("Liberation Sans"));
    f.setPixelSize(16);
    const QFontMetrics fm(f);
    const QString nome = QStringLiteral("Mercearia Boa Vista Ltda  (Mercadinho Boa Vista)");
    const QString reticencias(QChar(0x2026));
    for (int largura = 10; largura <= fm.horizontalAdvance(nome) + 10; ++largura) {
        const QString t = TextoEncurtado(fm, nome, largura);
        // Narrower than the "…" itself nothing shows.
        if (t == nome || t.isEmpty()) continue;
        ASSERT_TRUE(t.endsWith(reticencias)) << largura;
        if (t.size() > 1) {
            EXPECT_FALSE(t.at(t.size() - 2).isSpace()) << t.toStdString();
        }
        // The result may be wider than largura only when the ellipsis alone is wider, hence the
        // max.
        EXPECT_LE(fm.horizontalAdvance(t), std::max(largura, fm.horizontalAdvance(reticencias)))
            << t.toStdString();
    }
    EXPECT_EQ(TextoEncurtado(fm, nome, 10000), nome);
    // A text that fits comes back as it is, trailing spaces included.
    EXPECT_EQ(TextoEncurtado(fm, QStringLiteral("Ltda  "), 10000), QStringLiteral("Ltda  "));
}

TEST_F(Desenho, EscreverParagrafoWrapsFromTheTop) {
    QImage img = NovaImagem(200, 120);
    QPainter p(&img);
    UsarFonte(p, 14, 0, Qt::black);
    // AlturaTexto gives one line's height. The checks below use it to look for ink in the first
    // line's band at y 10 and in the band just under it.
    const int linha = AlturaTexto(p);
    EscreverParagrafo(p, {10, 10, 110, 110}, "palavras curtas que precisam de mais de uma linha",
                      TAlinhamento::Esquerda);
    // The painter is ended here so that the pixels read below include all of the drawing.
    p.end();
    const auto linhaTemTinta = [&](int y0) {
        for (int y = y0; y < y0 + linha; ++y)
            for (int x = 10; x < 110; ++x)
                if (img.pixelColor(x, y).lightness() < 160) return true;
        return false;
    };
    EXPECT_TRUE(linhaTemTinta(10));
    EXPECT_TRUE(linhaTemTinta(10 + linha));
    // Nothing may spill right of the rectangle's edge at 110, which shows the words wrapped
    // instead of running on.
    for (int y = 0; y < img.height(); ++y)
        for (int x = 110; x < img.width(); ++x)
            ASSERT_EQ(img.pixelColor(x, y), QColor(Qt::white));
}

// ParaQString decodes UTF-8 and ParaUtf8 encodes it back, so the round trip must give the same
// bytes, multi-byte characters included.
TEST(ParaQString, RoundTripsUtf8) {
    const std::string texto = "Jos\xC3\xA9 \xE2\x80\xA6";
    EXPECT_EQ(ParaQString(texto), QString::fromUtf8("José …"));
    EXPECT_EQ(ParaUtf8(ParaQString(texto)), texto);
}

}  // namespace teste_udesenho
