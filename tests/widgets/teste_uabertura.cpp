// The opening window: its timing functions, its frames and its life on the timer.
#include "widgets/uabertura.h"

#include "ambiente.h"
#include "widgets/udesenho.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

// Everything of this file lives in its own namespace, so that files compiled together
// never see each other's helpers.
namespace teste_uabertura {

using namespace ov;

double Comprimento(const std::vector<QPointF>& pontos) {
    double total = 0;
    for (size_t i = 1; i < pontos.size(); ++i)
        total += std::hypot(pontos[i].x() - pontos[i - 1].x(), pontos[i].y() - pontos[i - 1].y());
    return total;
}

TEST(AberturaTempo, BezierEndsAndOvershoot) {
    EXPECT_EQ(CurvaBezier(0.2, 0.9, 0.3, 1.2, -0.5), 0);
    EXPECT_EQ(CurvaBezier(0.2, 0.9, 0.3, 1.2, 0), 0);
    EXPECT_EQ(CurvaBezier(0.2, 0.9, 0.3, 1.2, 1), 1);
    EXPECT_EQ(CurvaBezier(0.2, 0.9, 0.3, 1.2, 7), 1);
    // The linear curve gives t back.
    for (double t : {0.1, 0.37, 0.5, 0.93})
        EXPECT_NEAR(CurvaBezier(0, 0, 1, 1, t), t, 1e-6);
    // CSS "ease" at its midpoint.
    EXPECT_NEAR(CurvaBezier(0.25, 0.1, 0.25, 1, 0.5), 0.8024, 1e-3);
    // The logo's curve passes 1 before t = 1, so its scale overshoots and comes back.
    double maior = 0;
    for (int i = 1; i < 100; ++i)
        maior = std::max(maior, CurvaBezier(0.2, 0.9, 0.3, 1.2, i / 100.0));
    EXPECT_GT(maior, 1.0);
    double escalaMaior = 0;
    for (int t = 0; t <= 3000; t += 5)
        escalaMaior = std::max(escalaMaior, CalcularQuadroAbertura(t).Escala);
    EXPECT_GT(escalaMaior, 1.0);
    EXPECT_DOUBLE_EQ(CalcularQuadroAbertura(850).Escala, 1.0);
    EXPECT_DOUBLE_EQ(CalcularQuadroAbertura(0).Escala, 0.55);
    EXPECT_EQ(CalcularQuadroAbertura(100).Opacidade, 0);
    EXPECT_LE(CalcularQuadroAbertura(600).Opacidade, 1.0);
}

TEST(AberturaTempo, PhaseAndColourMix) {
    EXPECT_EQ(ProgressoFase(100, 150, 700), 0);
    EXPECT_DOUBLE_EQ(ProgressoFase(500, 150, 700), 0.5);
    EXPECT_EQ(ProgressoFase(2000, 150, 700), 1);
    EXPECT_EQ(MisturarCor(CorRGB(0x000000), CorRGB(0xFFFFFF), 0.5), QColor(128, 128, 128));
    EXPECT_EQ(MisturarCor(CorRGB(0x3BAAE8), CorRGB(0x2E9CDB), 0), CorRGB(0x3BAAE8));
    EXPECT_EQ(MisturarCor(CorRGB(0x3BAAE8), CorRGB(0x2E9CDB), 1), CorRGB(0x2E9CDB));
    // Gradient: the bright centre, the edge colour far out.
    EXPECT_EQ(CorFundoAbertura(100, 38, 1600, 800), CorRGB(0x3BAAE8));
    EXPECT_EQ(CorFundoAbertura(0, 0, 1600, 800),
              MisturarCor(CorRGB(0x2E9CDB), CorRGB(0x2489C5),
                          std::min((std::hypot(0.5 / 1.2, 0.38 / 0.9) - 0.55) / 0.45, 1.0)));
}

TEST(AberturaTempo, CheckMarkLength) {
    struct Caso {
        double Tempo, Esperado, Tolerancia;
        size_t Pontos;  // 2: still on the first leg; 3: on the second
    } casos[] = {
        {900, 5.9, 0.15, 2},
        {1000, 14.2, 0.15, 3},
        {1300, 18.08, 1e-9, 3},
        {2500, 18.08, 1e-9, 3},
    };
    for (const Caso& c : casos) {
        const double l = CalcularQuadroAbertura(c.Tempo).Visto;
        EXPECT_NEAR(l, c.Esperado, c.Tolerancia) << c.Tempo;
        const auto pontos = TracarVisto(l);
        EXPECT_EQ(pontos.size(), c.Pontos) << c.Tempo;
        // 18.08 is a hair longer than the path (18.0793): the whole path is drawn then.
        EXPECT_NEAR(Comprimento(pontos), std::min(l, 18.0793), 1e-4) << c.Tempo;
    }
    EXPECT_TRUE(TracarVisto(CalcularQuadroAbertura(750).Visto).empty());
    EXPECT_TRUE(TracarVisto(0.05).empty());
    // The whole path ends at (23, 12.5) even when asked for more.
    const auto todo = TracarVisto(40);
    ASSERT_EQ(todo.size(), 3u);
    EXPECT_EQ(todo.back(), QPointF(23, 12.5));
}

TEST(AberturaTempo, PulseRingWindow) {
    EXPECT_FALSE(CalcularQuadroAbertura(1249).Anel);
    EXPECT_TRUE(CalcularQuadroAbertura(1250).Anel);
    EXPECT_TRUE(CalcularQuadroAbertura(2349).Anel);
    EXPECT_FALSE(CalcularQuadroAbertura(2350).Anel);
    const TQuadroAbertura q = CalcularQuadroAbertura(1250);
    EXPECT_DOUBLE_EQ(q.EscalaAnel, q.Escala);
    EXPECT_NEAR(q.OpacidadeAnel, 0.9 * q.Opacidade, 1e-12);
    EXPECT_GT(CalcularQuadroAbertura(1800).EscalaAnel, q.EscalaAnel);
}

TEST(AberturaTempo, TimerSteps) {
    struct Caso {
        qint64 Tempo;
        int Congelar;
        TAcaoAbertura Acao;
        int Alfa;
    } casos[] = {
        {0, -1, TAcaoAbertura::Desenhar, 255},    {2999, -1, TAcaoAbertura::Desenhar, 255},
        {3000, -1, TAcaoAbertura::Esmaecer, 255}, {3225, -1, TAcaoAbertura::Esmaecer, 128},
        {3449, -1, TAcaoAbertura::Esmaecer, 1},   {3450, -1, TAcaoAbertura::Fechar, 0},
        {50, 1800, TAcaoAbertura::Parar, 255},    {9000, 0, TAcaoAbertura::Parar, 255},
    };
    for (const Caso& c : casos) {
        const TPassoAbertura p = CalcularPassoAbertura(c.Tempo, c.Congelar);
        EXPECT_EQ(p.Acao, c.Acao) << c.Tempo;
        EXPECT_EQ(p.Alfa, c.Alfa) << c.Tempo;
    }
}

TEST(AberturaTempo, LayoutAndLetterSpacing) {
    const TLayoutAbertura l = CalcularLayoutAbertura(1366, 728, 40, 17);
    EXPECT_EQ(l.Cx, 683);
    EXPECT_EQ(l.Topo, (728 - (40 + 17 + 168)) / 2 - 29);
    EXPECT_EQ(l.CentroLogoY, l.Topo + 64);
    EXPECT_DOUBLE_EQ(CalcularEspacoLetras(100, 83, 18), 1.0);
    EXPECT_EQ(CalcularEspacoLetras(80, 100, 18), 0);
    EXPECT_EQ(CalcularEspacoLetras(100, 10, 1), 0);
}

class JanelaAbertura : public ov::teste::TTesteComAplicacao {};

TEST_F(JanelaAbertura, FrozenFrameCoversTheWorkAreaAndStays) {
    QPointer<TFormAbertura> janela = MostrarAbertura(1800);
    ASSERT_TRUE(janela);
    std::unique_ptr<TFormAbertura> dono(janela.data());
    EXPECT_TRUE(janela->isVisible());
    EXPECT_EQ(janela->windowTitle(), "orvalis");
    EXPECT_TRUE(janela->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(janela->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(janela->geometry(), QGuiApplication::primaryScreen()->availableGeometry());
    EXPECT_EQ(janela->Quadro().size(), janela->size());
    EXPECT_GE(janela->EspacoLetras(), 0.0);

    // The first tick stops a frozen window; the frame stays and the window too.
    const QImage antes = janela->Quadro();
    janela->Avancar(15);
    EXPECT_FALSE(janela->Animando());
    EXPECT_TRUE(janela->isVisible());
    EXPECT_EQ(janela->Quadro(), antes);
    janela->Avancar(5000);
    EXPECT_TRUE(janela->isVisible());

    // At 1800 ms the logo is whole: a white square with the blue check mark, on the gradient.
    const TLayoutAbertura l = janela->Layout();
    const QImage& q = janela->Quadro();
    const double u = 64.0 / 17;  // scale 1
    // (8, 8) units: inside the white square, away from the check mark.
    const int bx = static_cast<int>(std::lround(l.Cx - 9 * u));
    const int by = static_cast<int>(std::lround(l.CentroLogoY - 9 * u));
    EXPECT_EQ(q.pixelColor(bx, by), QColor(Qt::white));
    const int vx = static_cast<int>(std::lround(l.Cx + (15.5 - 17) * u));
    const int vy = static_cast<int>(std::lround(l.CentroLogoY + (21.5 - 17) * u));
    EXPECT_EQ(q.pixelColor(vx, vy), CorRGB(0x2E9CDB));
    EXPECT_EQ(q.pixelColor(2, 2), janela->Fundo().pixelColor(2, 2));
    // The title is there: some pixels of its line are white.
    const int linhaTitulo = l.Topo + 164 + 12;
    bool branco = false;
    for (int x = l.Cx - janela->LarguraTitulo() / 2; x < l.Cx + janela->LarguraTitulo() / 2; ++x)
        branco = branco || q.pixelColor(x, linhaTitulo) == QColor(Qt::white);
    EXPECT_TRUE(branco);

    // What is on screen is that frame.
    const QImage tela = janela->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(tela.pixelColor(bx, by), QColor(Qt::white));
    EXPECT_EQ(tela.pixelColor(vx, vy), CorRGB(0x2E9CDB));
}

TEST_F(JanelaAbertura, FramesFollowTheAnimation) {
    std::unique_ptr<TFormAbertura> janela(new TFormAbertura(0));
    // At 0 ms nothing is drawn over the background yet.
    janela->DesenharQuadro(0);
    EXPECT_EQ(janela->Quadro(), janela->Fundo().convertToFormat(janela->Quadro().format()));
    // At 900 ms the check mark has not reached its second leg: its far end is still white.
    const TLayoutAbertura l = janela->Layout();
    janela->DesenharQuadro(900);
    const double k = CalcularQuadroAbertura(900).Escala;
    const double u = k * 64 / 17;
    const int fimX = static_cast<int>(std::lround(l.Cx + (22 - 17) * u));
    const int fimY = static_cast<int>(std::lround(l.CentroLogoY + (13.7 - 17) * u));
    EXPECT_EQ(janela->Quadro().pixelColor(fimX, fimY), QColor(Qt::white));
    janela->DesenharQuadro(1300);
    const double u2 = CalcularQuadroAbertura(1300).Escala * 64 / 17;
    const int fimX2 = static_cast<int>(std::lround(l.Cx + (22 - 17) * u2));
    const int fimY2 = static_cast<int>(std::lround(l.CentroLogoY + (13.7 - 17) * u2));
    EXPECT_EQ(janela->Quadro().pixelColor(fimX2, fimY2), CorRGB(0x2E9CDB));
}

TEST_F(JanelaAbertura, FadesAndReleasesItself) {
    QPointer<TFormAbertura> janela = MostrarAbertura(-1);
    ASSERT_TRUE(janela);
    EXPECT_TRUE(janela->Animando());
    janela->Avancar(1000);
    EXPECT_TRUE(janela->isVisible());
    janela->Avancar(3225);
    EXPECT_NEAR(janela->windowOpacity(), 128 / 255.0, 0.01);
    janela->Avancar(3450);
    ASSERT_TRUE(janela);
    EXPECT_FALSE(janela->isVisible());
    EXPECT_FALSE(janela->Animando());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(janela);
}

TEST_F(JanelaAbertura, RunsOnItsOwnTimerAndGoesAway) {
    QPointer<TFormAbertura> janela = MostrarAbertura(-1);
    ASSERT_TRUE(janela);
    // The start-up does not wait for it; the test does, generously.
    EXPECT_TRUE(QTest::qWaitFor([&] { return janela.isNull(); }, 15000));
}

}  // namespace teste_uabertura
