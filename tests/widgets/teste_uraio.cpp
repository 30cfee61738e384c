/*
 * Tests the rounded-corner helpers: the corner coverage table kept for each radius, the per-row
 * count of cells cut from a window region, the clamping of a radius to a control's size, and the
 * region built as a window mask. A green parent panel with a blue child is then painted to check
 * that a child given a radius shows the parent's colour, or a stored background, in its corners.
 * Further tests cover caption centring, popup masks that follow resizes, and click delivery.
 */
#include "widgets/uraio.h"

#include "ambiente.h"
#include "widgets/udesenho.h"
#include "widgets/upainel.h"

#include <QImage>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// Everything of this file lives in its own namespace, so that files compiled together
// never see each other's helpers.
namespace teste_uraio {

using namespace ov;

TEST(MascaraCanto, CoverageValues) {
    EXPECT_EQ(ObterMascaraCanto(1), (std::vector<std::uint8_t>{52}));
    EXPECT_EQ(ObterMascaraCanto(2), (std::vector<std::uint8_t>{21, 59, 59, 64}));
    EXPECT_EQ(ObterMascaraCanto(4), (std::vector<std::uint8_t>{0, 10, 45, 62,   //
                                                               10, 61, 64, 64,  //
                                                               45, 64, 64, 64,  //
                                                               62, 64, 64, 64}));
    EXPECT_TRUE(ObterMascaraCanto(0).empty());
    EXPECT_TRUE(ObterMascaraCanto(65).empty());
    // The same table is handed out again, and every table is symmetric about its diagonal
    // and never loses coverage toward the inside.
    EXPECT_EQ(&ObterMascaraCanto(4), &ObterMascaraCanto(4));
    // For each radius from 1 to 64 the table holds r*r cells and its innermost cell is 64. It
    // mirrors across the diagonal and never decreases along a row. Radius 65 returned an empty
    // table above, so 64 is the largest radius with a table.
    for (int r = 1; r <= 64; ++r) {
        const auto& m = ObterMascaraCanto(r);
        ASSERT_EQ(m.size(), static_cast<std::size_t>(r * r));
        if (r > 1) {
            EXPECT_EQ(m[static_cast<std::size_t>(r * r - 1)], 64) << r;
        }
        for (int i = 0; i < r; ++i) {
            for (int j = 0; j < r; ++j) {
                const auto c = m[static_cast<std::size_t>(i * r + j)];
                ASSERT_EQ(c, m[static_cast<std::size_t>(j * r + i)]) << r;
                if (j + 1 < r) {
                    ASSERT_LE(c, m[static_cast<std::size_t>(i * r + j + 1)]) << r;
                }
            }
        }
    }
}

TEST(MascaraCanto, WindowRegionRows) {
    // There is one count per row from the edge inward. For radius 10 the first row loses 5 cells
    // and rows 5 to 9 lose none.
    EXPECT_EQ(ContarCelulasFora(10), (std::vector<int>{5, 4, 2, 2, 1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(ContarCelulasFora(16),
              (std::vector<int>{10, 8, 6, 5, 4, 3, 2, 2, 1, 1, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(ContarCelulasFora(1), (std::vector<int>{0}));
    EXPECT_TRUE(ContarCelulasFora(80).empty());
}

// Per these cases, a radius is capped at half the shorter side using integer division (19 in 30x30
// gives 15, 64 in 200x129 gives 64). A 3-pixel side gives 0. A zero or negative radius gives 0,
// and anything above 64 is capped at 64.
TEST(LimitarRaioCanto, SizeRules) {
    struct Caso {
        int Raio, L, A, Esperado;
    } casos[] = {
        {19, 30, 30, 15},  {5, 100, 3, 0},     {5, 3, 100, 0},     {80, 300, 300, 64},
        {10, 100, 40, 10}, {30, 100, 40, 20},  {0, 100, 100, 0},   {-3, 100, 100, 0},
        {1, 4, 4, 1},      {64, 200, 129, 64}, {65, 200, 200, 64},
    };
    for (const auto& c : casos)
        EXPECT_EQ(LimitarRaioCanto(c.Raio, c.L, c.A), c.Esperado)
            << c.Raio << " " << c.L << "x" << c.A;
}

TEST(MontarRegiaoJanela, CutsTheFourCorners) {
    const QRegion r = MontarRegiaoJanela(100, 80, 10);
    ASSERT_FALSE(r.isEmpty());
    struct Caso {
        int X, Y;
        bool Dentro;
    } casos[] = {
        {0, 0, false},  {4, 0, false},  {5, 0, true},    {94, 0, true},  {95, 0, false},
        {99, 0, false}, {0, 79, false}, {4, 79, false},  {5, 79, true},  {95, 79, false},
        {3, 1, false},  {4, 1, true},   {0, 4, false},   {1, 4, true},   {0, 5, true},
        {99, 5, true},  {50, 40, true}, {99, 75, false}, {98, 75, true}, {100, 40, false},
    };
    // The cases follow ContarCelulasFora(10) on every corner. Row 0 cuts x 0..4 and 95..99, row 1
    // cuts up to x 3, and row 4 cuts only x 0. Bottom rows mirror this, so y 75 (4 rows from the
    // bottom) cuts only x 99.
    for (const auto& c : casos)
        EXPECT_EQ(r.contains(QPoint(c.X, c.Y)), c.Dentro) << c.X << "," << c.Y;

    // An empty region means no mask. It results from a radius of 80 or 0, or from a side under 40
    // with radius 10.
    EXPECT_TRUE(MontarRegiaoJanela(300, 300, 80).isEmpty());
    EXPECT_TRUE(MontarRegiaoJanela(300, 300, 0).isEmpty());
    EXPECT_TRUE(MontarRegiaoJanela(39, 100, 10).isEmpty());
    EXPECT_TRUE(MontarRegiaoJanela(100, 39, 10).isEmpty());
    EXPECT_FALSE(MontarRegiaoJanela(40, 40, 10).isEmpty());
}

// The child sits at (20,20) with size 100x40, so its corner pixels in parent coordinates are
// (20,20), (119,20), (20,59) and (119,59).
class Cantos : public ov::teste::TTesteComAplicacao {
protected:
    void SetUp() override {
        TTesteComAplicacao::SetUp();
        FPai = std::make_unique<TPainel>();
        FPai->resize(200, 100);
        FPai->DefinirCor(kVerde);
        FFilho = new TPainel(FPai.get());
        FFilho->setGeometry(20, 20, 100, 40);
        FFilho->DefinirCor(kAzul);
    }
    void TearDown() override {
        // Destroying the parent also destroys the child it owns, so FFilho is not freed
        // separately.
        FPai.reset();
        TTesteComAplicacao::TearDown();
    }
    // grab renders the parent together with its child, so the pixels are in parent coordinates.
    QImage Foto() { return FPai->grab().toImage(); }

    const QColor kVerde = CorRGB(0x1A9C56);
    const QColor kAzul = CorRGB(0x2E9CDB);
    std::unique_ptr<TPainel> FPai;
    TPainel* FFilho = nullptr;
};

TEST_F(Cantos, ControlLeavesItsCornersToTheParent) {
    EXPECT_EQ(Foto().pixelColor(20, 20), kAzul);  // square until it gets a radius
    DefinirRaio(FFilho, 12);
    // The radius set by DefinirRaio is readable both from the panel's Tag and through ObterRaio.
    EXPECT_EQ(FFilho->Tag, 12);
    EXPECT_EQ(ObterRaio(FFilho), 12);
    QImage img = Foto();
    for (auto [x, y] : {std::pair{20, 20}, {119, 20}, {20, 59}, {119, 59}})
        EXPECT_EQ(img.pixelColor(x, y), kVerde) << x << "," << y;
    for (auto [x, y] : {std::pair{70, 20}, {70, 59}, {20, 40}, {119, 40}, {70, 40}, {24, 24}})
        EXPECT_EQ(img.pixelColor(x, y), kAzul) << x << "," << y;

    // A new parent colour shows in the corners at the next paint.
    FPai->DefinirCor(CorRGB(0xFFB900));
    EXPECT_EQ(Foto().pixelColor(20, 20), CorRGB(0xFFB900));

    // Applying again only changes the radius.
    AplicarRaio(FFilho, 4);
    // Reapplying reuses the single TRaioSuave child instead of adding a second one.
    EXPECT_EQ(FFilho->findChildren<TRaioSuave*>().size(), 1);
    EXPECT_EQ(ObterRaio(FFilho), 4);
}

TEST_F(Cantos, TopOnlyAndStoredBackground) {
    AplicarRaioTopo(FFilho, 12);
    EXPECT_TRUE(ObterRaioTopo(FFilho));
    QImage img = Foto();
    EXPECT_EQ(img.pixelColor(20, 20), kVerde);
    EXPECT_EQ(img.pixelColor(119, 20), kVerde);
    EXPECT_EQ(img.pixelColor(20, 59), kAzul);
    EXPECT_EQ(img.pixelColor(119, 59), kAzul);

    DefinirFundoSuave(FFilho, CorRGB(0x000000));  // black is a colour like any other
    EXPECT_EQ(ObterFundoSuave(FFilho), QColor(0, 0, 0));
    EXPECT_EQ(Foto().pixelColor(20, 20), QColor(0, 0, 0));
    FPai->DefinirCor(CorRGB(0xFFB900));
    EXPECT_EQ(Foto().pixelColor(20, 20), QColor(0, 0, 0));

    // Once clNone is given as the stored background, the corners again take the parent's current
    // colour.
    DefinirFundoSuave(FFilho, clNone);
    EXPECT_EQ(Foto().pixelColor(20, 20), CorRGB(0xFFB900));
}

TEST_F(Cantos, TinyControlStaysSquare) {
    // A 3-pixel height clamps any radius to 0, so all four corners stay blue.
    FFilho->setGeometry(20, 20, 100, 3);
    AplicarRaio(FFilho, 10);
    QImage img = Foto();
    EXPECT_EQ(img.pixelColor(20, 20), kAzul);
    EXPECT_EQ(img.pixelColor(119, 22), kAzul);
}

TEST_F(Cantos, CaptionIsCentred) {
    FFilho->DefinirLegenda("Salvar");
    FFilho->DefinirCorFonte(Qt::white);
    FFilho->setFont(FonteKit(16, 2));
    QImage img = Foto();
    // xmin starts past the right edge so that the first light pixel replaces it. The child's
    // centre column is 20 + 100/2 = 70.
    int brancos = 0, xmin = 200, xmax = 0;
    for (int y = 20; y < 60; ++y) {
        for (int x = 20; x < 120; ++x) {
            if (img.pixelColor(x, y).lightness() > 200) {
                ++brancos;
                xmin = std::min(xmin, x);
                xmax = std::max(xmax, x);
            }
        }
    }
    EXPECT_GT(brancos, 20);
    EXPECT_NEAR((xmin + xmax) / 2.0, 70, 3);
}

TEST_F(Cantos, PopupMaskFollowsItsSize) {
    QWidget popup(nullptr, Qt::Popup);
    popup.resize(200, 120);
    ArredondarJanela(&popup, 12);
    popup.show();  // a hidden window gets its resize events only when shown
    // The mask always equals MontarRegiaoJanela for the window's current size and the radius it
    // was given.
    EXPECT_EQ(popup.mask(), MontarRegiaoJanela(200, 120, 12));

    popup.resize(300, 150);
    EXPECT_EQ(popup.mask(), MontarRegiaoJanela(300, 150, 12));
    EXPECT_FALSE(popup.mask().contains(QPoint(299, 149)));

    popup.resize(40, 40);  // too small for corners of 12: shown whole
    EXPECT_TRUE(popup.mask().isEmpty());

    ArredondarJanela(&popup, 12);  // nothing happens, and nothing is chained twice
    EXPECT_EQ(popup.findChildren<TRaioSuave*>().size(), 1);

    // A radius of 80 yields an empty region, so no mask is set and no TRaioSuave is attached.
    QWidget janela;
    janela.resize(300, 300);
    ArredondarJanela(&janela, 80);
    EXPECT_TRUE(janela.mask().isEmpty());
    EXPECT_TRUE(janela.findChildren<TRaioSuave*>().isEmpty());
}

TEST_F(Cantos, ClickEvent) {
    int cliques = 0;
    FFilho->AoClicar = [&](TPainel* p) {
        EXPECT_EQ(p, FFilho);
        ++cliques;
    };
    FPai->show();
    // The click point is in the child's own coordinates, well inside its area.
    QTest::mouseClick(FFilho, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(cliques, 1);
}

}  // namespace teste_uraio
