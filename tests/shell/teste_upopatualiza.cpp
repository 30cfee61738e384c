#include "shell/upopatualiza.h"

#include "ambiente.h"
#include "apoio_shell.h"

#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

// Everything of this file lives in its own namespace, so that files compiled together
// never see each other's helpers.
namespace teste_upopatualiza {

using namespace ov;
using ov::teste::MoverMouse;

TEST(ContagemPop, SecondsRoundUp) {
    struct Caso {
        std::int64_t Restante;
        int Segundos;
    } const casos[] = {{30000, 30}, {29001, 30}, {29000, 29}, {1001, 2},
                       {1000, 1},   {1, 1},      {0, 0},      {-250, 0}};
    for (const Caso& c : casos)
        EXPECT_EQ(SegundosRestantes(c.Restante), c.Segundos) << c.Restante;
    EXPECT_EQ(TextoContagem(29001), QStringLiteral("Fecha sozinho em 30 s"));
    EXPECT_EQ(TextoContagem(29000), QStringLiteral("Fecha sozinho em 29 s"));
    EXPECT_DOUBLE_EQ(FracaoRestante(30000), 1.0);
    EXPECT_DOUBLE_EQ(FracaoRestante(45000), 1.0);
    EXPECT_DOUBLE_EQ(FracaoRestante(15000), 0.5);
    EXPECT_DOUBLE_EQ(FracaoRestante(-1), 0.0);
}

TEST(ContagemPop, ZonesAndHoverColour) {
    struct Caso {
        QPoint Ponto;
        int Zona;
    } const casos[] = {{{152, 232}, 1}, {{371, 275}, 1}, {{372, 250}, 0},
                       {{260, 276}, 0}, {{460, 22}, 2},  {{497, 59}, 2},
                       {{498, 40}, 0},  {{-1, -1}, 0},   {{10, 10}, 0}};
    for (const Caso& c : casos)
        EXPECT_EQ(ZonaPopAtualiza(c.Ponto, kBotaoAtualizarPop, kBotaoFecharPop), c.Zona)
            << c.Ponto.x() << "," << c.Ponto.y();
    // Before the first paint the buttons have no area.
    EXPECT_EQ(ZonaPopAtualiza({200, 250}, TRetangulo{}, TRetangulo{}), 0);
    EXPECT_EQ(upopatualiza::EscurecerCor(CorRGB(0x00BC7D)), QColor(0, 159, 106));
    EXPECT_EQ(upopatualiza::EscurecerCor(CorRGB(0xE6F1FA)), QColor(195, 204, 212));
}

class TPopContado : public TPopAtualiza {
public:
    using TPopAtualiza::TPopAtualiza;
    int Pinturas = 0;

protected:
    void paintEvent(QPaintEvent* e) override {
        ++Pinturas;
        TPopAtualiza::paintEvent(e);
    }
};

class Pop : public ov::teste::TTesteComAplicacao {
protected:
    void SetUp() override {
        TTesteComAplicacao::SetUp();
        FJanela = std::make_unique<QWidget>();
        FJanela->resize(1000, 700);
        FPop = new TPopContado(FJanela.get());
        FPop->Agora = [this] { return FAgora; };
        FJanela->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(FJanela.get()));
    }
    void TearDown() override {
        FJanela.reset();
        TTesteComAplicacao::TearDown();
    }
    // Shown and painted once, so the buttons have their rectangles.
    void Mostrar(const QString& versao = QStringLiteral("0.1.45")) {
        FPop->Mostrar(versao);
        QTRY_VERIFY(FPop->Pinturas > 0);
    }
    QImage Foto() { return FPop->grab().toImage(); }

    std::int64_t FAgora = 5'000'000;
    std::unique_ptr<QWidget> FJanela;
    TPopContado* FPop = nullptr;
};

TEST_F(Pop, HiddenUntilShownThenCentred) {
    EXPECT_FALSE(FPop->isVisible());
    EXPECT_EQ(FPop->size(), QSize(524, 324));
    EXPECT_EQ(FPop->Prazo(), 0);
    EXPECT_EQ(FPop->ZonaEm({200, 250}), 0);  // never painted yet
    Mostrar();
    EXPECT_TRUE(FPop->isVisible());
    EXPECT_EQ(FPop->pos(), QPoint(238, 188));
    EXPECT_EQ(FPop->Versao(), QStringLiteral("0.1.45"));
    EXPECT_EQ(FPop->Prazo(), FAgora + 30000);

    // A window narrower than the card leaves it sticking out on both sides.
    FJanela->resize(400, 300);
    FPop->Centralizar();
    EXPECT_EQ(FPop->pos(), QPoint(-62, -12));
}

TEST_F(Pop, CountdownAndBar) {
    Mostrar();
    EXPECT_EQ(FPop->TextoContagemAtual(), QStringLiteral("Fecha sozinho em 30 s"));
    QImage img = Foto();
    EXPECT_EQ(img.pixelColor(480, 303), CorRGB(0x00BC7D));  // full bar
    EXPECT_EQ(img.pixelColor(40, 303), CorRGB(0x00BC7D));

    FAgora += 999;  // 29 001 ms left
    EXPECT_EQ(FPop->TextoContagemAtual(), QStringLiteral("Fecha sozinho em 30 s"));
    FAgora += 1;  // 29 000 ms left
    EXPECT_EQ(FPop->TextoContagemAtual(), QStringLiteral("Fecha sozinho em 29 s"));

    FAgora += 14000;  // half the time left: half the bar
    img = Foto();
    EXPECT_EQ(img.pixelColor(480, 303), CorRGB(0xCCE3F3));
    EXPECT_EQ(img.pixelColor(300, 303), CorRGB(0xCCE3F3));
    EXPECT_EQ(img.pixelColor(200, 303), CorRGB(0x00BC7D));

    // Showing again restarts the 30 seconds with the new version.
    FPop->Mostrar(QStringLiteral("0.1.46"));
    EXPECT_EQ(FPop->Versao(), QStringLiteral("0.1.46"));
    EXPECT_EQ(FPop->TextoContagemAtual(), QStringLiteral("Fecha sozinho em 30 s"));
}

TEST_F(Pop, HidesItselfOnTime) {
    Mostrar();
    QTimer* relogio = FPop->findChild<QTimer*>();
    ASSERT_TRUE(relogio);
    // Connected after the card's own handler: each count is a tick the card has handled.
    QSignalSpy ticks(relogio, &QTimer::timeout);
    FAgora += 29999;
    ASSERT_TRUE(QTest::qWaitFor([&ticks] { return ticks.count() >= 2; }, 10000));
    EXPECT_TRUE(FPop->isVisible());
    FAgora += 1;
    QTRY_VERIFY_WITH_TIMEOUT(!FPop->isVisible(), 10000);  // generous for a loaded machine
    EXPECT_EQ(FPop->Prazo(), 0);
    EXPECT_FALSE(FPop->findChild<QTimer*>()->isActive());
}

TEST_F(Pop, RepaintsOnlyWhenTheZoneChanges) {
    Mostrar();
    FPop->findChild<QTimer*>()->stop();  // no countdown repaints in between
    MoverMouse(FPop, QPoint(60, 150));
    const int inicio = FPop->Pinturas;
    MoverMouse(FPop, QPoint(80, 160));
    EXPECT_EQ(FPop->Pinturas, inicio);
    MoverMouse(FPop, QPoint(160, 240));  // into the update button
    EXPECT_EQ(FPop->Pinturas, inicio + 1);
    EXPECT_EQ(FPop->cursor().shape(), Qt::PointingHandCursor);
    MoverMouse(FPop, QPoint(250, 255));
    MoverMouse(FPop, QPoint(360, 270));
    EXPECT_EQ(FPop->Pinturas, inicio + 1);
    MoverMouse(FPop, QPoint(470, 40));  // straight into the close button
    EXPECT_EQ(FPop->Pinturas, inicio + 2);
    MoverMouse(FPop, QPoint(400, 120));
    EXPECT_EQ(FPop->Pinturas, inicio + 3);
    EXPECT_EQ(FPop->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(Pop, HoverDarkensTheButtons) {
    Mostrar();
    QImage img = Foto();
    EXPECT_EQ(img.pixelColor(165, 254), CorRGB(0x00BC7D));
    EXPECT_EQ(img.pixelColor(466, 41), CorRGB(0xE6F1FA));
    EXPECT_EQ(img.pixelColor(262, 45), CorRGB(0x00BC7D));  // the round icon
    EXPECT_EQ(img.pixelColor(100, 60), CorRGB(0xFFFFFF));  // the card
    MoverMouse(FPop, QPoint(200, 240));
    img = Foto();
    EXPECT_EQ(img.pixelColor(165, 254), QColor(0, 159, 106));
    EXPECT_EQ(img.pixelColor(466, 41), CorRGB(0xE6F1FA));
    MoverMouse(FPop, QPoint(479, 26));
    img = Foto();
    EXPECT_EQ(img.pixelColor(165, 254), CorRGB(0x00BC7D));
    EXPECT_EQ(img.pixelColor(466, 41), QColor(195, 204, 212));
    // Leaving the card puts both back.
    MoverMouse(FJanela.get(), QPoint(5, 5));
    EXPECT_EQ(Foto().pixelColor(466, 41), CorRGB(0xE6F1FA));
}

TEST_F(Pop, Clicks) {
    int atualizacoes = 0;
    FPop->AoAtualizar = [&](TPopAtualiza* p) {
        EXPECT_EQ(p, FPop);
        EXPECT_FALSE(p->isVisible());  // hidden before the update starts
        ++atualizacoes;
    };
    Mostrar();
    QTest::mouseClick(FPop, Qt::LeftButton, {}, QPoint(60, 150));  // the card: nothing
    EXPECT_TRUE(FPop->isVisible());
    QTest::mouseClick(FPop, Qt::LeftButton, {}, QPoint(262, 254));
    EXPECT_FALSE(FPop->isVisible());
    EXPECT_EQ(FPop->Prazo(), 0);
    EXPECT_EQ(atualizacoes, 1);

    Mostrar();
    QTest::mouseClick(FPop, Qt::RightButton, {}, QPoint(479, 41));  // any button closes
    EXPECT_FALSE(FPop->isVisible());
    EXPECT_EQ(atualizacoes, 1);

    // Without a handler the update button only hides the card.
    FPop->AoAtualizar = nullptr;
    Mostrar();
    QTest::mouseClick(FPop, Qt::LeftButton, {}, QPoint(262, 254));
    EXPECT_FALSE(FPop->isVisible());
}

TEST_F(Pop, OverAPageItsCornersShowWhatLiesBeneath) {
    // Striped rows under the card, as a list of the page below it.
    auto* linhas = new QWidget(FJanela.get());
    linhas->setGeometry(FJanela->rect());
    linhas->setAutoFillBackground(true);
    QPalette paleta = linhas->palette();
    paleta.setColor(QPalette::Window, QColor(200, 40, 40));
    linhas->setPalette(paleta);
    linhas->show();
    Mostrar();
    FPop->raise();
    const QImage img = FJanela->grab().toImage();
    const QPoint o = FPop->pos();
    // The corners outside the rounded card and its shadow, on each side.
    for (const QPoint canto : {QPoint(1, 1), QPoint(522, 1), QPoint(1, 322), QPoint(522, 322)})
        EXPECT_EQ(img.pixelColor(o + canto), QColor(200, 40, 40)) << canto.x() << "," << canto.y();
    EXPECT_EQ(img.pixelColor(o + QPoint(262, 200)), CorRGB(0xFFFFFF));  // the card itself
    // The shadow below the card darkens the rows a little; it lays no light band over them.
    const QColor sombra = img.pixelColor(o + QPoint(262, 317));
    EXPECT_LT(sombra.red(), 200);
    EXPECT_LT(sombra.green(), 60);
}

TEST_F(Pop, WithoutParentTheBackgroundIsWhite) {
    TPopAtualiza solto;
    solto.Mostrar(QStringLiteral("1.0"));
    EXPECT_EQ(solto.pos(), QPoint(0, 0));
    const QImage img = solto.grab().toImage();
    EXPECT_EQ(img.pixelColor(1, 1), CorRGB(0xFFFFFF));
    EXPECT_NE(img.pixelColor(100, 318), CorRGB(0xFFFFFF));  // the shadow below the card
}

}  // namespace teste_upopatualiza
