/*
 * Tests TFolha, a scrolled sheet whose subclass draws its content in DesenharConteudo, through the
 * spy subclass TFolhaEspia. It also tests the number formatters and canvas helpers used for sheet
 * content. A layout runs a measuring pass, with the global MedindoFolha set and a 4-row device,
 * then a painting pass into a kept image. Targets come from the painting pass, and scrolling, the
 * scrollbar thumb, the wheel, clicks and the cursor all work on that layout. Tall content is
 * painted in slices. With DefinirPintarSoVisivel on, only the rows in view are painted, and a
 * screen image passes from a hidden sheet to the next one shown. MedindoFolha is shared global
 * state, so both fixtures clear it in TearDown.
 */
#include "widgets/ufolha.h"

#include "ambiente.h"
#include "widgets/udesenho.h"

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// Everything of this file lives in its own namespace, so that files compiled together
// never see each other's helpers.
namespace teste_ufolha {

using namespace ov;

// ---------------------------------------------------------------------------------------------
// The sheet

// A sheet that records how it is asked to paint and which targets it is told about.
class TFolhaEspia : public TFolha {
public:
    // One entry per DesenharConteudo call: whether it was the measuring pass, the width given, and
    // the height of the device painted on. The device height tells the measuring device apart from
    // the content image.
    struct TPasso {
        bool Medindo;
        int Largura;
        int AlturaDispositivo;
    };
    std::vector<TPasso> Passos;
    // The content height reported to the sheet. Against the fixture's 200-row client, 1000 gives a
    // scroll range of 0 to 800.
    int Altura = 1000;
    // Targets registered on every call; the sheet keeps only those added outside the measuring
    // pass.
    std::vector<TAlvo> AlvosAPor;
    std::vector<int> Clicados;
    int MudancasRolagem = 0;
    bool FalharAoMedir = false;
    bool FalharAoPintar = false;
    // Optional content painter, called with the canvas and the laid-out width.
    std::function<void(QPainter&, int)> Pintor;

    using TFolha::MontarLayout;

protected:
    // The call is recorded before anything can throw, so a failing pass still shows up in Passos.
    void DesenharConteudo(QPainter& canvas, int largura, int& altura) override {
        Passos.push_back({MedindoFolha, largura, canvas.device()->height()});
        if (MedindoFolha && FalharAoMedir) throw std::runtime_error("medida");
        if (!MedindoFolha && FalharAoPintar) throw std::runtime_error("pintura");
        for (const auto& a : AlvosAPor)
            AdicionarAlvo(a.R, a.Id);
        if (Pintor) Pintor(canvas, largura);
        // altura is an out parameter through which the content height reaches the sheet.
        altura = Altura;
    }
    void AoClicarAlvo(int id) override { Clicados.push_back(id); }
    void AoMudarRolagem() override { ++MudancasRolagem; }
};

class Folha : public ov::teste::TTesteComAplicacao {
protected:
    // A shown 300 by 200 sheet; the scroll and thumb numbers below are derived from this size.
    void SetUp() override {
        TTesteComAplicacao::SetUp();
        FFolha = std::make_unique<TFolhaEspia>();
        FFolha->resize(300, 200);
        FFolha->show();
    }
    void TearDown() override {
        // The sheet is destroyed first and MedindoFolha cleared afterwards, so a test that leaves
        // the global set cannot leak it into the next test.
        FFolha.reset();
        MedindoFolha = false;
        TTesteComAplicacao::TearDown();
    }
    // Paints the sheet once, as the screen would.
    QImage Pintar() { return FFolha->grab().toImage(); }
    // Sends one wheel event at (100, 100) with the given vertical angle delta; 120 is one notch.
    void Roda(int delta) {
        const QPointF pt(100, 100);
        QWheelEvent e(pt, FFolha->mapToGlobal(pt), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(FFolha.get(), &e);
    }
    // Press and release can be at different points, which lets a test release over a different
    // target than the one pressed.
    void Clicar(QPoint aperto, QPoint soltura) {
        QTest::mousePress(FFolha.get(), Qt::LeftButton, {}, aperto);
        QTest::mouseRelease(FFolha.get(), Qt::LeftButton, {}, soltura);
    }
    std::unique_ptr<TFolhaEspia> FFolha;
};

// The first paint runs a measuring pass at width 300 on a 4-row device, then a painting pass into
// a 1000-row image, and reports one scroll change.
TEST_F(Folha, MeasuresThenPaintsAndKeepsTargetsOfThePaintingPass) {
    FFolha->AlvosAPor = {{{10, 10, 100, 40}, 1}, {{10, 50, 100, 80}, 2}};
    EXPECT_TRUE(FFolha->LayoutPendente());
    Pintar();
    ASSERT_EQ(FFolha->Passos.size(), 2u);
    EXPECT_TRUE(FFolha->Passos[0].Medindo);
    EXPECT_EQ(FFolha->Passos[0].Largura, 300);
    EXPECT_EQ(FFolha->Passos[0].AlturaDispositivo, 4);
    EXPECT_FALSE(FFolha->Passos[1].Medindo);
    EXPECT_EQ(FFolha->Passos[1].Largura, 300);
    EXPECT_EQ(FFolha->Passos[1].AlturaDispositivo, 1000);
    EXPECT_FALSE(MedindoFolha);
    EXPECT_EQ(FFolha->QtdAlvos(), 2);
    EXPECT_EQ(FFolha->AlturaConteudo(), 1000);
    EXPECT_EQ(FFolha->LarguraMontada(), 300);
    EXPECT_FALSE(FFolha->LayoutPendente());
    EXPECT_EQ(FFolha->MudancasRolagem, 1);

    // Nothing is painted again until the data or the width changes.
    Pintar();
    EXPECT_EQ(FFolha->Passos.size(), 2u);
    // Changing only the height neither measures nor paints the content again. RefazerLayout does
    // both, adding two more passes.
    FFolha->resize(300, 150);
    Pintar();
    EXPECT_EQ(FFolha->Passos.size(), 2u);
    FFolha->RefazerLayout();
    Pintar();
    EXPECT_EQ(FFolha->Passos.size(), 4u);
    EXPECT_EQ(FFolha->QtdAlvos(), 2);
    FFolha->resize(30, 150);  // below 50 the content is laid out at 50
    Pintar();
    ASSERT_EQ(FFolha->Passos.size(), 6u);
    EXPECT_EQ(FFolha->Passos[5].Largura, 50);

    // A measuring pass alone changes nothing else.
    FFolha->Altura = 777;
    // MedirAltura runs only a measuring pass and returns its height, leaving AlturaConteudo at the
    // laid-out 1000.
    EXPECT_EQ(FFolha->MedirAltura(), 777);
    EXPECT_EQ(FFolha->AlturaConteudo(), 1000);
    EXPECT_FALSE(MedindoFolha);
}

// All 100 targets from the painting pass are kept in order, and one added while MedindoFolha is
// set is dropped.
TEST_F(Folha, TargetsGrowGeometrically) {
    for (int i = 0; i < 100; ++i)
        FFolha->AlvosAPor.push_back({{0, i * 10, 100, i * 10 + 10}, i});
    Pintar();
    EXPECT_EQ(FFolha->QtdAlvos(), 100);
    EXPECT_EQ(FFolha->Alvo(99).Id, 99);
    MedindoFolha = true;
    FFolha->AdicionarAlvo({0, 0, 1, 1}, 500);
    MedindoFolha = false;
    EXPECT_EQ(FFolha->QtdAlvos(), 100);
}

// Both MedirAltura and MontarLayout let the painter's exception through, yet reset MedindoFolha to
// false on the way out.
TEST_F(Folha, MeasuringFlagIsRestoredWhenThePainterFails) {
    FFolha->FalharAoMedir = true;
    EXPECT_THROW(FFolha->MedirAltura(), std::runtime_error);
    EXPECT_FALSE(MedindoFolha);
    EXPECT_THROW(FFolha->MontarLayout(), std::runtime_error);
    EXPECT_FALSE(MedindoFolha);
    {
        // A page measuring part of its content keeps its own setting.
        TMedicaoFolha medindo;
        EXPECT_THROW(FFolha->MedirAltura(), std::runtime_error);
        EXPECT_TRUE(MedindoFolha);
    }
    EXPECT_FALSE(MedindoFolha);

    // Painting shows the background and tries again next time.
    FFolha->FalharAoMedir = false;
    FFolha->FalharAoPintar = true;
    // A failed painting pass leaves the background colour on screen and keeps the layout pending,
    // so the next paint tries again and succeeds.
    const QImage foto = Pintar();
    EXPECT_EQ(foto.pixelColor(10, 10), CorRGB(0xDCEAF6));
    EXPECT_TRUE(FFolha->LayoutPendente());
    FFolha->FalharAoPintar = false;
    Pintar();
    EXPECT_FALSE(FFolha->LayoutPendente());
}

// The thumb is 6 wide, from x 291 to 297, and moves in a track from y 4 to 196. Its length is (200
// - 8) * 200 / 1000 = 38 in integers, and its top is 4 + (192 - 38) * scroll / 800. Scroll 800
// therefore gives 158 and scroll 400 gives 81.
TEST_F(Folha, ThumbGeometry) {
    TRetangulo r;
    EXPECT_FALSE(FFolha->RetanguloBarra(r));  // nothing laid out yet
    Pintar();
    ASSERT_TRUE(FFolha->RetanguloBarra(r));
    // Thumb length (200 - 8) * 200 / 1000 = 38, from y = 4 at the top.
    EXPECT_EQ(r, (TRetangulo{291, 4, 297, 42}));
    FFolha->DefinirRolagem(800);
    ASSERT_TRUE(FFolha->RetanguloBarra(r));
    EXPECT_EQ(r, (TRetangulo{291, 158, 297, 196}));
    FFolha->DefinirRolagem(400);
    ASSERT_TRUE(FFolha->RetanguloBarra(r));
    EXPECT_EQ(r.Topo, 81);

    // Never shorter than 36.
    FFolha->Altura = 100000;
    // With a 40-row client and 100000 rows of content, the computed length truncates to 0, so the
    // minimum of 36 applies.
    FFolha->resize(300, 40);
    FFolha->RefazerLayout();
    Pintar();
    ASSERT_TRUE(FFolha->RetanguloBarra(r));
    EXPECT_EQ(r.Altura(), 36);

    // Content shorter than the client: no thumb and no scrolling.
    FFolha->Altura = 150;
    FFolha->resize(300, 200);
    FFolha->RefazerLayout();
    const QImage foto = Pintar();
    EXPECT_FALSE(FFolha->RetanguloBarra(r));
    // With 150 rows in a 200-row client there is nothing to scroll, and the rows below the content
    // show the background colour.
    EXPECT_EQ(FFolha->Rolagem(), 0);
    EXPECT_EQ(foto.pixelColor(150, 190), CorRGB(0xDCEAF6));
}

TEST_F(Folha, ThumbIsPaintedOverTheContent) {
    FFolha->Pintor = [](QPainter& p, int largura) { p.fillRect(0, 0, largura, 1000, Qt::white); };
    const QImage foto = Pintar();
    EXPECT_EQ(foto.pixelColor(294, 20), CorRGB(0x7CC3E9));
    EXPECT_EQ(foto.pixelColor(294, 100), QColor(Qt::white));
    EXPECT_EQ(foto.pixelColor(288, 20), QColor(Qt::white));
}

// A scroll asked for while a layout is pending is stored, then clamped once the layout knows the
// height: 5000 becomes 1000 - 200 = 800 and -30 becomes 0. ConverterParaTela subtracts the scroll,
// so content row 900 is screen row 100.
TEST_F(Folha, ScrollAskedBeforeTheLayoutIsAppliedAfterIt) {
    FFolha->RefazerLayout();
    FFolha->DefinirRolagem(5000);
    EXPECT_EQ(FFolha->Rolagem(), 0);
    Pintar();
    EXPECT_EQ(FFolha->Rolagem(), 800);
    EXPECT_EQ(FFolha->ConverterParaTela(900), 100);

    FFolha->RefazerLayout();
    FFolha->DefinirRolagem(-30);
    Pintar();
    EXPECT_EQ(FFolha->Rolagem(), 0);
}

// A taller client only reclamps the scroll, from 800 to 1000 - 500 = 500, without another pass. A
// new width marks the layout pending.
TEST_F(Folha, HeightChangeReclampsWidthChangeLaysOut) {
    Pintar();
    FFolha->DefinirRolagem(800);
    const auto passos = FFolha->Passos.size();
    FFolha->resize(300, 500);
    EXPECT_EQ(FFolha->Rolagem(), 500);
    EXPECT_FALSE(FFolha->LayoutPendente());
    EXPECT_EQ(FFolha->Passos.size(), passos);
    FFolha->resize(320, 500);
    EXPECT_TRUE(FFolha->LayoutPendente());
}

// Deltas add up, and each full 120 scrolls 120 rows, upward for positive deltas. One 60 does
// nothing and reports no change; a second 60 completes a notch, taking 500 to 380. A delta in the
// opposite direction drops any leftover part, so -60 then 120 moves exactly one notch, 380 to 260.
// -1200 stops at the maximum of 800.
TEST_F(Folha, WheelScrollsByWholeNotches) {
    Pintar();
    FFolha->DefinirRolagem(500);
    const int mudancas = FFolha->MudancasRolagem;
    Roda(60);
    EXPECT_EQ(FFolha->Rolagem(), 500);
    EXPECT_EQ(FFolha->MudancasRolagem, mudancas);
    Roda(60);  // two halves make a notch
    EXPECT_EQ(FFolha->Rolagem(), 380);
    Roda(240);
    EXPECT_EQ(FFolha->Rolagem(), 140);
    Roda(-240);
    EXPECT_EQ(FFolha->Rolagem(), 380);
    Roda(-60);
    Roda(120);  // a turn back forgets the half notch
    EXPECT_EQ(FFolha->Rolagem(), 260);
    Roda(-360);
    EXPECT_EQ(FFolha->Rolagem(), 620);
    Roda(-1200);
    EXPECT_EQ(FFolha->Rolagem(), 800);
}

// A click reports the target under the release, but only when the press also hit a target. Where
// targets overlap, the one recorded later wins.
TEST_F(Folha, TargetsPressAndRelease) {
    FFolha->AlvosAPor = {{{10, 10, 110, 60}, 1},
                         {{60, 30, 160, 90}, 2},  // overlaps 1, recorded later
                         {{10, 300, 110, 340}, 3},
                         {{250, 10, 300, 60}, 4}};  // reaches under the scrollbar
    Pintar();
    struct Caso {
        QPoint Aperto, Soltura;
        std::vector<int> Esperado;
    } casos[] = {
        {{20, 20}, {20, 20}, {1}},
        {{70, 40}, {70, 40}, {2}},  // the overlap reports the later target
        {{100, 59}, {100, 59}, {2}},
        {{109, 20}, {109, 20}, {1}},  // right edge is exclusive: 110 is outside
        {{110, 20}, {110, 20}, {}},
        {{20, 20}, {150, 80}, {2}},  // the target under the release
        {{20, 20}, {200, 150}, {}},  // released outside every target
        {{200, 150}, {20, 20}, {}},  // pressed outside every target
        {{260, 20}, {260, 20}, {4}},
        {{292, 100}, {292, 100}, {}},  // in the scrollbar zone
    };
    for (const auto& c : casos) {
        // The scroll is reset before each case so that screen points equal content points.
        FFolha->Clicados.clear();
        FFolha->DefinirRolagem(0);
        Clicar(c.Aperto, c.Soltura);
        EXPECT_EQ(FFolha->Clicados, c.Esperado) << c.Aperto.x() << "," << c.Aperto.y() << " -> "
                                                << c.Soltura.x() << "," << c.Soltura.y();
    }
    // Other buttons report nothing.
    FFolha->Clicados.clear();
    FFolha->DefinirRolagem(0);
    QTest::mouseClick(FFolha.get(), Qt::RightButton, {}, QPoint(20, 20));
    EXPECT_TRUE(FFolha->Clicados.empty());

    // Targets are in content coordinates.
    FFolha->DefinirRolagem(280);
    // At scroll 280, screen y 30 is content row 310, inside target 3 (300 to 340). Screen y 19 is
    // row 299, just above it, and AlvoEm gives -1 for no target.
    EXPECT_EQ(FFolha->AlvoEm(20, 30), 3);
    EXPECT_EQ(FFolha->AlvoEm(20, 19), -1);
    Clicar({20, 30}, {20, 30});
    EXPECT_EQ(FFolha->Clicados, (std::vector<int>{3}));

    // The hand shows over a target.
    QTest::mouseMove(FFolha.get(), QPoint(20, 30));
    EXPECT_EQ(FFolha->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseMove(FFolha.get(), QPoint(200, 150));
    EXPECT_EQ(FFolha->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(Folha, ScrollbarPagesAndDrags) {
    Pintar();
    // Thumb at 4..42: below it pages down, above it pages up.
    QTest::mouseClick(FFolha.get(), Qt::LeftButton, {}, QPoint(294, 150));
    EXPECT_EQ(FFolha->Rolagem(), 200);
    QTest::mouseClick(FFolha.get(), Qt::LeftButton, {}, QPoint(294, 10));
    EXPECT_EQ(FFolha->Rolagem(), 0);

    // Dragging: track = 200 - 38 - 8 = 154 pixels for 800 of content.
    QTest::mousePress(FFolha.get(), Qt::LeftButton, {}, QPoint(294, 42));  // bottom end
    EXPECT_TRUE(FFolha->ArrastandoBarra());
    QTest::mouseMove(FFolha.get(), QPoint(294, 52));
    // A 10-row drag moves 10 * 800 / 154 = 51 rows of content. Dragging far below clamps at 800,
    // and once the button is released, moving the mouse scrolls nothing.
    EXPECT_EQ(FFolha->Rolagem(), 10 * 800 / 154);
    QTest::mouseMove(FFolha.get(), QPoint(294, 400));
    EXPECT_EQ(FFolha->Rolagem(), 800);
    QTest::mouseRelease(FFolha.get(), Qt::LeftButton, {}, QPoint(294, 400));
    EXPECT_FALSE(FFolha->ArrastandoBarra());
    QTest::mouseMove(FFolha.get(), QPoint(294, 10));
    EXPECT_EQ(FFolha->Rolagem(), 800);

    // A client too short for a track: dragging does nothing.
    FFolha->resize(300, 40);
    FFolha->DefinirRolagem(0);
    TRetangulo r;
    ASSERT_TRUE(FFolha->RetanguloBarra(r));
    QTest::mousePress(FFolha.get(), Qt::LeftButton, {}, QPoint(294, r.Topo + 1));
    EXPECT_TRUE(FFolha->ArrastandoBarra());
    QTest::mouseMove(FFolha.get(), QPoint(294, 30));
    EXPECT_EQ(FFolha->Rolagem(), 0);
    QTest::mouseRelease(FFolha.get(), Qt::LeftButton, {}, QPoint(294, 30));
}

// The content is 200000 rows by 400 columns. Because the image is limited to kPixelsMaximosImagem
// pixels, the sheet paints a slice that covers the view and moves it as the view scrolls.
TEST_F(Folha, TallContentIsPaintedInSlices) {
    // Bands of 1000 rows alternating two colours, and a target in every band.
    FFolha->resize(400, 300);
    FFolha->Altura = 200000;
    for (int i = 0; i < 200; ++i)
        FFolha->AlvosAPor.push_back({{0, i * 1000, 50, i * 1000 + 20}, i});
    // The painter fills only the bands that meet the clip, relying on the clip being given in
    // content rows.
    FFolha->Pintor = [](QPainter& p, int largura) {
        const QRect visivel = p.clipBoundingRect().toAlignedRect();
        for (int i = 0; i < 200; ++i) {
            const QRect banda(0, i * 1000, largura, 1000);
            if (banda.intersects(visivel))
                p.fillRect(banda, i % 2 ? QColor(Qt::red) : QColor(Qt::green));
        }
    };
    QImage foto = Pintar();
    EXPECT_LT(static_cast<std::int64_t>(FFolha->AlturaImagem()) * 400,
              TFolha::kPixelsMaximosImagem);
    EXPECT_EQ(FFolha->TopoImagem(), 0);
    EXPECT_EQ(foto.pixelColor(100, 100), QColor(Qt::green));
    EXPECT_EQ(FFolha->QtdAlvos(), 200);

    FFolha->DefinirRolagem(150500);  // band 150
    foto = Pintar();
    EXPECT_EQ(foto.pixelColor(100, 100), QColor(Qt::green));
    EXPECT_EQ(foto.pixelColor(100, 299), QColor(Qt::green));
    // The slice must hold the whole view, rows 150500 to 150800.
    EXPECT_LE(FFolha->TopoImagem(), 150500);
    EXPECT_GE(FFolha->TopoImagem() + FFolha->AlturaImagem(), 150800);
    EXPECT_EQ(FFolha->QtdAlvos(), 200);  // the targets of the whole content
    FFolha->DefinirRolagem(151800);      // band 151, through the wheel's road
    foto = Pintar();
    EXPECT_EQ(foto.pixelColor(100, 100), QColor(Qt::red));
    // 199990 is clamped to 200000 - 300 = 199700, so the last screen row, 299, is content row
    // 199999 in band 199.
    FFolha->DefinirRolagem(199990);
    foto = Pintar();
    EXPECT_EQ(FFolha->Rolagem(), 199700);
    EXPECT_EQ(foto.pixelColor(100, 299), QColor(Qt::red));  // band 199
    // At scroll 150990, screen row 15 is content row 151005, inside target 151 (151000 to 151020).
    // Row 35 is 151025, just past it.
    FFolha->DefinirRolagem(150990);
    EXPECT_EQ(FFolha->AlvoEm(10, 15), 151);
    EXPECT_EQ(FFolha->AlvoEm(10, 35), -1);

    // A window taller than the slice still sees all of its rows.
    FFolha->resize(400, 22000);
    // Screen rows 100, 600 and 21999 are content rows 100600, 101100 and 122499, which fall in
    // bands 100, 101 and 122.
    FFolha->DefinirRolagem(100500);
    foto = Pintar();
    EXPECT_GE(FFolha->AlturaImagem(), 22000);
    EXPECT_EQ(foto.pixelColor(100, 100), QColor(Qt::green));    // band 100
    EXPECT_EQ(foto.pixelColor(100, 600), QColor(Qt::red));      // band 101
    EXPECT_EQ(foto.pixelColor(100, 21999), QColor(Qt::green));  // band 122
}

// Shapes, anti-aliased edges and texts down a 3000-row content, the same for every sheet.
void PintarConteudoVariado(QPainter& p, int largura) {
    for (int i = 0; i < 60; ++i) {
        const int y = i * 50;
        DesenharCaixaArredondada(p, {8 + i % 7, y + 4, largura - 8, y + 46}, 12,
                                 QColor::fromHsv(i * 6 % 360, 120, 240), CorRGB(0xEAF4FB),
                                 i % 3 ? QColor(40, 40, 90) : clNone, 1);
        p.save();
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(QPen(QColor(200, 30, 30), 1.5));
        p.drawEllipse(QRectF(largura - 60 + 0.5, y + 10.25, 30, 27));
        p.restore();
        UsarFonte(p, 13 + i % 5, i % 3, QColor(20, 20, 20));
        EscreverTextoEsquerda(p, 24, y + 14, QStringLiteral("Linha %1 · R$ 1.234,56").arg(i));
    }
}

// With only the rows in view painted, the image is as tall as the 300-row client instead of 3000.
// Every screen must still match, pixel for pixel, a sheet that paints the whole content.
TEST_F(Folha, OnlyTheRowsInViewArePaintedAndTheScreenLooksTheSame) {
    TFolhaEspia inteira;  // the whole content in one image
    for (TFolhaEspia* f : {FFolha.get(), &inteira}) {
        f->resize(400, 300);
        f->Altura = 3000;
        f->Pintor = PintarConteudoVariado;
    }
    FFolha->DefinirPintarSoVisivel(true);
    inteira.show();
    const QImage primeira = Pintar();
    EXPECT_EQ(FFolha->AlturaImagem(), 300);  // the screen, not the 3000 rows
    EXPECT_EQ(inteira.grab().toImage(), primeira);
    EXPECT_EQ(inteira.AlturaImagem(), 3000);

    // Scrolled by the wheel, the bar and from code: every screen is the whole image's.
    const int pinturas = FFolha->QtdPinturasImagem();
    // The scroll values include the limit 2700, 0, and neighbouring values such as 120 and 121.
    for (int y : {120, 121, 777, 1500, 2699, 2700, 0, 2013}) {
        FFolha->DefinirRolagem(y);
        inteira.DefinirRolagem(y);
        EXPECT_EQ(Pintar(), inteira.grab().toImage()) << y;
        // The kept image must cover the view: its top at or above the scroll and its bottom at or
        // below scroll + 300.
        EXPECT_LE(FFolha->TopoImagem(), FFolha->Rolagem()) << y;
        EXPECT_GE(FFolha->TopoImagem() + FFolha->AlturaImagem(), FFolha->Rolagem() + 300) << y;
    }
    EXPECT_GT(FFolha->QtdPinturasImagem(), pinturas);
    Roda(-120);
    inteira.DefinirRolagem(FFolha->Rolagem());
    EXPECT_EQ(Pintar(), inteira.grab().toImage());

    // A paint with nothing changed shows the kept image; a taller window paints what it adds.
    const int antes = FFolha->QtdPinturasImagem();
    Pintar();
    // With nothing changed, the paint reuses the kept image and the paint count stays the same.
    EXPECT_EQ(FFolha->QtdPinturasImagem(), antes);
    FFolha->resize(400, 500);
    inteira.resize(400, 500);
    inteira.DefinirRolagem(FFolha->Rolagem());
    EXPECT_EQ(Pintar(), inteira.grab().toImage());
    EXPECT_GE(FFolha->AlturaImagem(), 500);
    // A 500-row window gets an image of at least 500 rows and at most 1000.
    EXPECT_LE(FFolha->AlturaImagem(), 1000);

    // Content shorter than the window is one image of the window's height.
    FFolha->Altura = 200;
    FFolha->RefazerLayout();
    Pintar();
    EXPECT_EQ(FFolha->TopoImagem(), 0);
    EXPECT_EQ(FFolha->AlturaImagem(), 500);
}

// Sheets that keep only the rows in view hand a screen image on: a hidden sheet's goes to the
// next one shown, which paints the same screen as with a new image; the hidden one paints
// again when it shows. A sheet on screen keeps its image.
TEST_F(Folha, AHiddenSheetsScreenImageServesTheNextSheetShown) {
    // The two sheets share a parent so that hiding one and showing the other swaps them in the
    // same place. conferencia paints the whole content and serves as the reference.
    QWidget pai;
    pai.resize(400, 300);
    TFolhaEspia a, b, conferencia;  // conferencia: the whole content in one image
    a.setParent(&pai);
    b.setParent(&pai);
    for (TFolhaEspia* f : {&a, &b, &conferencia}) {
        f->resize(400, 300);
        f->Altura = 3000;
        f->Pintor = PintarConteudoVariado;
    }
    a.DefinirPintarSoVisivel(true);
    b.DefinirPintarSoVisivel(true);
    b.hide();
    pai.show();
    conferencia.show();
    // a is scrolled to 500 and its screen is saved to compare against after it comes back.
    a.DefinirRolagem(500);
    const QImage telaA = a.grab().toImage();
    conferencia.DefinirRolagem(500);
    EXPECT_EQ(telaA, conferencia.grab().toImage());
    const int pinturasA = a.QtdPinturasImagem();

    a.hide();
    b.show();
    conferencia.DefinirRolagem(0);
    EXPECT_EQ(b.grab().toImage(), conferencia.grab().toImage());
    EXPECT_EQ(b.AlturaImagem(), 300);
    // Showing b took a's image, so a is left with an empty one.
    EXPECT_EQ(a.AlturaImagem(), 0);  // given to b

    b.hide();
    a.show();
    EXPECT_EQ(a.grab().toImage(), telaA);
    // When a shows again it must paint anew, yet it keeps its scroll of 500 and its screen matches
    // the saved one.
    EXPECT_GT(a.QtdPinturasImagem(), pinturasA);
    EXPECT_EQ(a.Rolagem(), 500);

    // Both on screen: each keeps its own.
    b.show();
    (void)a.grab();
    (void)b.grab();
    EXPECT_EQ(a.AlturaImagem(), 300);
    EXPECT_EQ(b.AlturaImagem(), 300);
    // With both shown, neither gives its image away, so grabbing b again paints nothing new.
    const int pinturasB = b.QtdPinturasImagem();
    (void)a.grab();
    (void)b.grab();
    EXPECT_EQ(b.QtdPinturasImagem(), pinturasB);
}

// ---------------------------------------------------------------------------------------------
// Number texts

TEST(NumerosFolha, ThousandsPoints) {
    // A point goes every three digits from the right, and a leading minus does not count as a
    // digit. Empty or sign-only input comes back unchanged.
    const std::pair<const char*, const char*> casos[] = {
        {"1234567", "1.234.567"},
        {"-1234", "-1.234"},
        {"123", "123"},
        {"1000", "1.000"},
        {"-100", "-100"},
        {"", ""},
        {"-", "-"},
        {"999999", "999.999"},
    };
    for (const auto& [entrada, esperado] : casos)
        EXPECT_EQ(InserirPontosMilhar(entrada), esperado) << entrada;
    EXPECT_EQ(FormatarInteiro(0), "0");
    EXPECT_EQ(FormatarInteiro(-1234567), "-1.234.567");
    // The smallest int64 has no positive counterpart in the type, and all 19 of its digits must
    // still come out.
    EXPECT_EQ(FormatarInteiro(std::numeric_limits<std::int64_t>::min()),
              "-9.223.372.036.854.775.808");
}

// Values round to Casas decimals with ties to even: 0.125 gives 0,12, 0.375 gives 0,38, 2.5 gives
// 2 and 3.5 gives 4. Trailing zeros drop, a comma separates the decimals, and a negative that
// rounds to zero shows no minus.
TEST(NumerosFolha, Decimals) {
    struct Caso {
        double Valor;
        int Casas;
        const char* Esperado;
    } casos[] = {
        {1234.5, 2, "1.234,5"},
        {3.0, 2, "3"},
        {2.50, 2, "2,5"},
        {0.05, 2, "0,05"},
        {-3, 0, "-3"},
        {-0.004, 2, "0"},
        {0.125, 2, "0,12"},
        {0.375, 2, "0,38"},
        {2.5, 0, "2"},
        {3.5, 0, "4"},
        {1234567.891, 3, "1.234.567,891"},
        {-1234.5, 1, "-1.234,5"},
        {0, 3, "0"},
        {1e20, 0, "100.000.000.000.000.000.000"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(FormatarDecimal(c.Valor, c.Casas), c.Esperado) << c.Valor << " " << c.Casas;
}

// Money always shows two decimals after "R$ " and puts the minus after the symbol, dropping it
// when the amount rounds to zero. 999.999 carries into the thousands as 1.000,00, and NaN or
// either infinity gives "R$ --".
TEST(NumerosFolha, MoneyWithTheMinusAfterTheSymbol) {
    const std::pair<double, const char*> casos[] = {
        {-1234.5, "R$ -1.234,50"},
        {-0.004, "R$ 0,00"},
        {-0.001, "R$ 0,00"},
        {1000000, "R$ 1.000.000,00"},
        {0, "R$ 0,00"},
        {0.005, "R$ 0,00"},
        {0.015, "R$ 0,02"},
        {-0.05, "R$ -0,05"},
        {999.999, "R$ 1.000,00"},
        {1e15, "R$ 1.000.000.000.000.000,00"},
        // Like FormatarReais: exact digits of huge amounts, a neutral text for no number.
        {18446744073709551616.0, "R$ 18.446.744.073.709.551.616,00"},
        {-1e20, "R$ -100.000.000.000.000.000.000,00"},
        {std::nan(""), "R$ --"},
        {HUGE_VAL, "R$ --"},
        {-HUGE_VAL, "R$ --"},
    };
    for (const auto& [valor, esperado] : casos)
        EXPECT_EQ(FormatarReaisFolha(valor), esperado) << valor;
    // The largest double has 309 integer digits, which take 102 points, so with "R$ " and ",00"
    // the text is 3 + 309 + 102 + 3 characters long.
    const std::string maior = FormatarReaisFolha(std::numeric_limits<double>::max());
    EXPECT_EQ(maior.substr(0, 12), "R$ 179.769.3");
    EXPECT_EQ(maior.size(), 3 + 309 + 102 + 3u);
}

// ---------------------------------------------------------------------------------------------
// Text and shapes on a canvas

class Tela : public ov::teste::TTesteComAplicacao {
protected:
    // Each test paints on a white 200 by 100 image with FonteKit(13) set. Foto ends the painter,
    // so it is called once, after all drawing.
    void SetUp() override {
        TTesteComAplicacao::SetUp();
        FImagem = QImage(200, 100, QImage::Format_RGB32);
        FImagem.fill(Qt::white);
        FPintor = std::make_unique<QPainter>(&FImagem);
        FPintor->setFont(FonteKit(13));
    }
    void TearDown() override {
        // The painter is released before the image it paints on, and MedindoFolha is cleared in
        // case a test left it set.
        FPintor.reset();
        MedindoFolha = false;
        TTesteComAplicacao::TearDown();
    }
    QImage Foto() {
        FPintor->end();
        return FImagem;
    }
    QImage FImagem;
    std::unique_ptr<QPainter> FPintor;
};

// Width 0 returns the text uncut, and width 1 leaves only the ellipsis. Every width in between
// must give a beginning of the text plus "…", never splitting a surrogate pair or separating a
// letter from its combining accent.
TEST_F(Tela, CutTextKeepsWholeCharacters) {
    QPainter& p = *FPintor;
    const QString texto = QStringLiteral("Caf\u00e9 a\u0301 \U0001F600\U0001F600 fim");
    EXPECT_EQ(CortarTexto(p, texto, 0), texto);
    EXPECT_EQ(CortarTexto(p, texto, LarguraTexto(p, texto)), texto);
    EXPECT_EQ(CortarTexto(p, texto, 1), QStringLiteral("…"));
    for (int largura = 1; largura < LarguraTexto(p, texto); ++largura) {
        const QString r = CortarTexto(p, texto, largura);
        ASSERT_TRUE(r.endsWith(QStringLiteral("…"))) << largura;
        const QString resto = r.chopped(1);
        EXPECT_TRUE(texto.startsWith(resto)) << largura;
        // Never half of a pair, never a letter without its accent.
        EXPECT_FALSE(!resto.isEmpty() && resto.back().isHighSurrogate()) << largura;
        EXPECT_FALSE(resto.endsWith(QLatin1Char('a')) &&
                     texto.mid(resto.size(), 1) == QStringLiteral("\u0301"))
            << largura;
        if (!resto.isEmpty()) {
            // Only a result that keeps some text must fit; a bare ellipsis may be wider than the
            // width asked for.
            EXPECT_LE(LarguraTexto(p, r), largura) << largura;
        }
    }
    // The longest beginning that fits is kept.
    const QString curto = QStringLiteral("abcdefgh");
    // Exactly the width of "abcd…" must keep "abcd", not one character less.
    const int w = LarguraTexto(p, QStringLiteral("abcd…"));
    EXPECT_EQ(CortarTexto(p, curto, w), QStringLiteral("abcd…"));
}

// A wrapped height is a whole number of AlturaTexto lines: empty text takes 0 rows, and four words
// at width 40 take four lines.
TEST_F(Tela, WrappedTextHeight) {
    QPainter& p = *FPintor;
    const int linha = AlturaTexto(p);
    EXPECT_EQ(MedirAlturaTextoQuebrado(p, QString(), 100), 0);
    EXPECT_EQ(MedirAlturaTextoQuebrado(p, QStringLiteral("um"), 100), linha);
    EXPECT_EQ(MedirAlturaTextoQuebrado(p, QStringLiteral("um dois tres quatro"), 40), 4 * linha);
    // A word longer than the width is not broken.
    EXPECT_EQ(MedirAlturaTextoQuebrado(p, QStringLiteral("paralelepipedo"), 10), linha);
}

// The right-anchored text is written near the top and the centred one at y 50; the loop splits the
// image at row 40 to tell them apart.
TEST_F(Tela, TextAnchors) {
    QPainter& p = *FPintor;
    p.setPen(Qt::black);
    const QString t = QStringLiteral("MMM");
    const int w = LarguraTexto(p, t);
    EscreverTextoDireita(p, 100, 10, t);
    EscreverTextoCentro(p, 100, 50, std::string_view("MMM"));
    const QImage f = Foto();
    // Right-anchored text ends at x = 100; the centred one straddles it.
    bool tintaDireita = false, tintaAlem = false, esquerdaCentro = false, direitaCentro = false;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 200; ++x) {
            if (f.pixelColor(x, y) == QColor(Qt::white)) continue;
            if (y < 40) {
                if (x >= 100 - w && x < 100) tintaDireita = true;
                if (x > 100) tintaAlem = true;
            } else {
                if (x < 100) esquerdaCentro = true;
                if (x > 100) direitaCentro = true;
            }
        }
    }
    EXPECT_TRUE(tintaDireita);
    EXPECT_FALSE(tintaAlem);
    EXPECT_TRUE(esquerdaCentro);
    EXPECT_TRUE(direitaCentro);
}

// The radius is capped at half the shorter side using integer division. Sides 100 and 10 give 5,
// sides 7 and 9 give 7 / 2 = 3, and a radius that fits is kept.
TEST(CaixaFolha, RadiusRules) {
    EXPECT_EQ(RaioCaixa(12, 100, 10), 5);
    EXPECT_EQ(RaioCaixa(12, 10, 100), 5);
    EXPECT_EQ(RaioCaixa(12, 100, 100), 12);
    EXPECT_EQ(RaioCaixa(12, 7, 9), 3);
    EXPECT_EQ(RaioCaixa(0, 100, 100), 0);
}

// atras is the colour behind the box, painted into the corners outside the rounding. fundo fills
// the box and borda draws a 2-pixel border inside it.
TEST_F(Tela, RoundedBoxPixels) {
    QPainter& p = *FPintor;
    const QColor fundo = CorRGB(0xDCEAF6), borda = CorRGB(0x2E9CDB), atras = CorRGB(0x123456);
    // While measuring nothing is drawn.
    MedindoFolha = true;
    DesenharCaixaArredondada(p, {0, 0, 100, 50}, 10, fundo, atras, borda, 2);
    MedindoFolha = false;
    // Radius 0: a plain fill, no border even with a border colour.
    DesenharCaixaArredondada(p, {110, 0, 150, 30}, 0, fundo, atras, borda, 2);
    // A bordered box.
    DesenharCaixaArredondada(p, {0, 50, 100, 100}, 10, fundo, atras, borda, 2);
    const QImage f = Foto();
    // The box drawn while measuring left its area white.
    EXPECT_EQ(f.pixelColor(50, 25), QColor(Qt::white));
    EXPECT_EQ(f.pixelColor(110, 15), fundo);
    EXPECT_EQ(f.pixelColor(149, 29), fundo);
    // Unlike DesenharRetanguloArredondado, these boxes stop before their right edge, so columns
    // 150 and 100 stay white.
    EXPECT_EQ(f.pixelColor(150, 29), QColor(Qt::white));
    EXPECT_EQ(f.pixelColor(0, 75), borda);
    EXPECT_EQ(f.pixelColor(1, 75), borda);
    EXPECT_EQ(f.pixelColor(99, 75), borda);
    EXPECT_EQ(f.pixelColor(50, 99), borda);
    EXPECT_EQ(f.pixelColor(50, 75), fundo);
    EXPECT_EQ(f.pixelColor(0, 50), atras);  // the corner shows what is behind
    EXPECT_EQ(f.pixelColor(99, 99), atras);
    EXPECT_EQ(f.pixelColor(100, 75), QColor(Qt::white));
}

// While measuring, the pill still draws its text but not its background. At least 20 dark pixels
// land inside it, while (60, 12) stays white.
TEST_F(Tela, PillTextIsDrawnAlsoWhileMeasuring) {
    QPainter& p = *FPintor;
    MedindoFolha = true;
    DesenharPilulaComBorda(p, {10, 10, 110, 40}, QStringLiteral("ATIVO"), CorRGB(0xE6F1FA),
                           Qt::black, Qt::white, 14, clNone);
    MedindoFolha = false;
    const QImage f = Foto();
    int tinta = 0;
    for (int y = 10; y < 40; ++y)
        for (int x = 10; x < 110; ++x)
            if (f.pixelColor(x, y).lightness() < 100) ++tinta;
    EXPECT_GT(tinta, 20);
    EXPECT_EQ(f.pixelColor(60, 12), QColor(Qt::white));  // no box while measuring
}

// The surface covers r at four times the resolution but is drawn on in target units. Filling 20 to
// 40 must map back exactly onto columns 20 to 39, leaving column 40 white.
TEST_F(Tela, FourTimesSurface) {
    const TRetangulo r{20, 20, 60, 40};
    auto s = CriarSuperficie4x(r, Qt::white);
    s->Canvas().fillRect(QRectF(20, 20, 20, 20), Qt::black);  // the left half, in target units
    AplicarSuperficie4x(std::move(s), *FPintor, r);
    const QImage f = Foto();
    EXPECT_EQ(f.pixelColor(25, 30), QColor(Qt::black));
    EXPECT_EQ(f.pixelColor(45, 30), QColor(Qt::white));
    EXPECT_EQ(f.pixelColor(39, 30), QColor(Qt::black));
    EXPECT_EQ(f.pixelColor(40, 30), QColor(Qt::white));
}

}  // namespace teste_ufolha
