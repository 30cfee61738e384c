#include "widgets/upintores.h"

#include "ambiente.h"

#include <QImage>
#include <QLineEdit>
#include <QPainter>

#include <cstdlib>

#include <gtest/gtest.h>

// Everything of this file lives in its own namespace, so that files compiled together
// never see each other's helpers.
namespace teste_upintores {

using namespace ov;

class Pintores : public ov::teste::TTesteComAplicacao {};

QImage Imagem(int w, int h, unsigned cor) {
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(CorRGB(cor));
    return img;
}

unsigned Cor(const QImage& img, int x, int y) {
    return img.pixelColor(x, y).rgb() & 0xFFFFFF;
}

// The pixel is nearer to colour a than to colour b (the thin cuts are only partly covered).
bool MaisPerto(const QImage& img, int x, int y, unsigned a, unsigned b) {
    const QColor c = img.pixelColor(x, y);
    const auto dist = [&c](unsigned cor) {
        const QColor o = CorRGB(cor);
        return std::abs(c.red() - o.red()) + std::abs(c.green() - o.green()) +
               std::abs(c.blue() - o.blue());
    };
    return dist(a) < dist(b);
}

TEST(MontarChaveBusca, FoldsAccentsAndCase) {
    struct Caso {
        const char* Texto;
        const char* Chave;
    } casos[] = {
        {"Ação Pão", "acao pao"},
        {"ÇÉU", "ceu"},
        {"Pão de Açúcar Über ÃÕÊ", "pao de acucar uber aoe"},
        {"MAÇÃ 500g R$ 9,90", "maca 500g r$ 9,90"},
        {"ñ Ø ß", "ñ Ø ß"},  // not in the table: kept as they are
        {"", ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(MontarChaveBusca(c.Texto), c.Chave) << c.Texto;
}

TEST(FormatarDiaMesHora, IsoTextsOnly) {
    struct Caso {
        const char* Texto;
        const char* Resultado;
    } casos[] = {
        {"2025-03-07T14:05:00Z", "07/03 14:05"},
        {"2025-12-31 23:59:59", "31/12 23:59"},
        {"2025-03-07T14:05", "07/03 14:05"},             // 16 characters
        {"2025-03-07T14:0", "2025-03-07T14:0"},          // 15: unchanged
        {"07/03/2025 14:05:00", "07/03/2025 14:05:00"},  // no "-" at the fifth place
        {"", ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(FormatarDiaMesHora(c.Texto), c.Resultado) << c.Texto;
}

TEST(ObterIdCategoriaIf, IndexInsideTheArray) {
    TCategoriasIf cats(2);
    cats[0].Id = "cat-a";
    cats[1].Id = "cat-b";
    EXPECT_EQ(ObterIdCategoriaIf(cats, 0), "cat-a");
    EXPECT_EQ(ObterIdCategoriaIf(cats, 1), "cat-b");
    EXPECT_EQ(ObterIdCategoriaIf(cats, 2), "");
    EXPECT_EQ(ObterIdCategoriaIf(cats, -1), "");
    EXPECT_EQ(ObterIdCategoriaIf({}, 0), "");
}

TEST_F(Pintores, LerTextoCampoTrims) {
    QLineEdit campo;
    campo.setText(QStringLiteral("  \tCafé moído \n "));
    EXPECT_EQ(LerTextoCampo(&campo), "Café moído");
    campo.setText(QStringLiteral("   "));
    EXPECT_EQ(LerTextoCampo(&campo), "");
    EXPECT_EQ(LerTextoCampo(nullptr), "");
}

TEST_F(Pintores, SoftBoxAndPill) {
    // Nothing at all for a rectangle 0 pixels wide, not even the background.
    QImage img = Imagem(60, 30, 0xFF0000);
    {
        QPainter p(&img);
        DesenharCaixaSuave(p, {10, 5, 10, 25}, Qt::white, CorRGB(0x00FF00), CorRGB(0x0000FF));
    }
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 60; ++x)
            ASSERT_EQ(Cor(img, x, y), 0xFF0000u) << x << "," << y;

    // A pill 40 x 20 on a grey background with a blue border.
    img = Imagem(60, 30, 0xFF0000);
    {
        QPainter p(&img);
        DesenharCaixaSuave(p, {10, 5, 50, 25}, Qt::white, CorRGB(0x808080), CorRGB(0x0000FF));
    }
    EXPECT_EQ(Cor(img, 10, 5), 0x808080u);   // corner: the background given
    EXPECT_EQ(Cor(img, 30, 15), 0xFFFFFFu);  // inside
    EXPECT_EQ(Cor(img, 30, 5), 0x0000FFu);   // the border at the top
    EXPECT_EQ(Cor(img, 30, 24), 0x0000FFu);  // and the bottom
    EXPECT_EQ(Cor(img, 30, 25), 0xFF0000u);  // nothing outside the rectangle
    EXPECT_EQ(Cor(img, 9, 15), 0xFF0000u);

    // Narrower than high: an ellipse filling the rectangle.
    img = Imagem(40, 40, 0xFF0000);
    {
        QPainter p(&img);
        DesenharCaixaSuave(p, {10, 0, 20, 40}, CorRGB(0x00FF00), clNone, clNone);
    }
    EXPECT_EQ(Cor(img, 15, 20), 0x00FF00u);
    EXPECT_EQ(Cor(img, 10, 2), 0xFF0000u);  // the corners stay as they were
    EXPECT_EQ(Cor(img, 19, 37), 0xFF0000u);

    // The pill's caption: bold text centred, in the text colour.
    img = Imagem(120, 30, 0xFFFFFF);
    {
        QPainter p(&img);
        DesenharPilula(p, {0, 0, 120, 30}, QStringLiteral("ATIVO"), CorRGB(0xDCFCE7),
                       CorRGB(0x166534), Qt::white, 13);
    }
    int escuros = 0, xMin = 120, xMax = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 120; ++x)
            if (img.pixelColor(x, y).green() < 140) {
                ++escuros;
                xMin = std::min(xMin, x);
                xMax = std::max(xMax, x);
            }
    EXPECT_GT(escuros, 20);
    EXPECT_NEAR((xMin + xMax) / 2.0, 60, 3);
}

TEST_F(Pintores, OnOffKeyColoursAndKnob) {
    struct Caso {
        bool Ligado, Realce, Habilitado;
        unsigned Trilho;
    } casos[] = {
        {true, false, true, 0x00BC7D},  {true, true, true, 0x00A36C},
        {false, false, true, 0xB8C2CC}, {false, true, true, 0xA5B0BB},
        {true, false, false, 0xDDE3E8}, {false, true, false, 0xDDE3E8},
    };
    for (const auto& c : casos) {
        QImage img = Imagem(50, 30, 0xFF0000);
        {
            QPainter p(&img);
            DesenharChaveLigaDesliga(p, 5, 5, c.Ligado, c.Realce, c.Habilitado, Qt::white);
        }
        // The knob centre is white, the track's other end shows the track colour, and the
        // square's corners are not painted.
        const int knob = c.Ligado ? 5 + 26 : 5 + 10;
        const int trilho = c.Ligado ? 5 + 6 : 5 + 30;
        EXPECT_EQ(Cor(img, knob, 15), 0xFFFFFFu) << c.Ligado << c.Realce << c.Habilitado;
        EXPECT_EQ(Cor(img, trilho, 15), c.Trilho) << c.Ligado << c.Realce << c.Habilitado;
        EXPECT_EQ(Cor(img, 5, 5), 0xFF0000u);
        EXPECT_EQ(Cor(img, 40, 24), 0xFF0000u);
    }
}

TEST_F(Pintores, PencilIsTransparent) {
    QImage img = Imagem(30, 30, 0xFF0000);
    {
        QPainter p(&img);
        DesenharIconeLapis(p, 3, 3, false, Qt::white);
    }
    // Body centre (123, 121) on the 240 grid: about (12, 12) of the icon.
    EXPECT_EQ(Cor(img, 3 + 12, 3 + 12), 0x1A1A1Au);
    // Corners of the square and the cut between tip and body show what was under it.
    EXPECT_EQ(Cor(img, 3, 3), 0xFF0000u);
    EXPECT_EQ(Cor(img, 3 + 23, 3 + 23), 0xFF0000u);
    EXPECT_TRUE(MaisPerto(img, 3 + 8, 3 + 16, 0xFF0000, 0x1A1A1A));

    img = Imagem(30, 30, 0xFF0000);
    {
        QPainter p(&img);
        DesenharIconeLapisCor(p, 3, 3, true, Qt::white, QColor(22, 163, 74), QColor(220, 252, 231));
    }
    EXPECT_EQ(Cor(img, 3 + 12, 3 + 12), 0x16A34Au);
    EXPECT_EQ(Cor(img, 3 + 5, 3 + 5), 0xDCFCE7u);                    // the hover circle
    EXPECT_TRUE(MaisPerto(img, 3 + 8, 3 + 16, 0xDCFCE7, 0x16A34A));  // the cut: the circle
    EXPECT_EQ(Cor(img, 3, 3), 0xFF0000u);                            // outside the circle
}

}  // namespace teste_upintores
