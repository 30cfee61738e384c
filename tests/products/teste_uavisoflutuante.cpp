// The product page's two notices: the form's strip and the floating pill.

#include "ambiente.h"
#include "core/uajustesdemo.h"
#include "products/uavisoflutuante.h"
#include "products/ufichaproduto.h"
#include "products/upaginaprodutos.h"
#include "widgets/udesenho.h"
#include "widgets/upainel.h"
#include "widgets/upainellateral.h"
#include "widgets/uraio.h"

#include <QFontMetrics>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

// Everything of this file lives in its own namespace, so that files compiled together
// never see each other's helpers.
namespace teste_uavisoflutuante {

using namespace ov;

class AvisosProdutos : public ov::teste::TTesteComAplicacao {
protected:
    void SetUp() override {
        TTesteComAplicacao::SetUp();
        AlterarAjustesDemo([](TAjustesDemo& a) { a.Aviso.reset(); });
        FJanela = std::make_unique<QWidget>();
        FJanela->resize(1200, 700);
        FPagina = new TPaginaProdutos(FJanela.get());
        FPagina->setGeometry(210, 56, 990, 592);
        FJanela->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(FJanela.get()));
        FPagina->show();
        FPagina->ArrumarPaginaProdutos();
    }
    void TearDown() override {
        FJanela.reset();
        AlterarAjustesDemo([](TAjustesDemo& a) { a.Aviso.reset(); });
        TTesteComAplicacao::TearDown();
    }

    static QColor Pixel(QWidget* w, int x, int y) { return w->grab().toImage().pixelColor(x, y); }

    std::unique_ptr<QWidget> FJanela;
    TPaginaProdutos* FPagina = nullptr;
};

TEST_F(AvisosProdutos, StripTimesSuccessKeepsErrorsAndHidesOnBlank) {
    FPagina->NovoProduto();
    ASSERT_TRUE(FPagina->GavetaFicha->EstaAberto());
    const int alturaSem = FPagina->Ficha().BarraInferior->height();

    FPagina->MostrarAviso(QStringLiteral("Salvo: \"Arroz\""), false);
    ASSERT_TRUE(FPagina->Ficha().FaixaAviso->isVisible());
    EXPECT_FALSE(FPagina->Aviso()->isVisible());
    EXPECT_EQ(FPagina->Ficha().TextoFaixaAviso->text(), QStringLiteral("Salvo: \"Arroz\""));
    EXPECT_EQ(FPagina->Ficha().BarraInferior->height(), alturaSem + 56);
    // Placed where the layout puts it, with its parts.
    const int largura = FPagina->GavetaFicha->Corpo->width() - 48;
    EXPECT_EQ(FPagina->Ficha().FaixaAviso->geometry(), QRect(24, 10, largura, 48));
    EXPECT_EQ(FPagina->Ficha().FundoFaixaAviso->geometry(), QRect(1, 1, largura - 2, 46));
    EXPECT_EQ(FPagina->Ficha().IconeFaixaAviso->geometry(), QRect(14, 12, 22, 22));
    EXPECT_EQ(FPagina->Ficha().TextoFaixaAviso->geometry(), QRect(46, 0, largura - 62, 46));
    EXPECT_TRUE(FPagina->Ficha().TimerAviso->isActive());
    EXPECT_EQ(FPagina->Ficha().TimerAviso->interval(), 7000);
    EXPECT_EQ(ObterRaio(FPagina->Ficha().FaixaAviso), 12);
    EXPECT_EQ(ObterRaio(FPagina->Ficha().FundoFaixaAviso), 11);
    EXPECT_EQ(ObterRaio(FPagina->Ficha().IconeFaixaAviso), 11);
    // Interior pixels of the success look: pale blue edge, green disc, white panel.
    EXPECT_EQ(Pixel(FPagina->Ficha().FaixaAviso, 0, 24), QColor(217, 230, 242));
    EXPECT_EQ(Pixel(FPagina->Ficha().FaixaAviso, 1 + 14 + 4, 1 + 12 + 11), QColor(34, 160, 85));
    EXPECT_EQ(Pixel(FPagina->Ficha().FaixaAviso, largura - 20, 6), QColor(Qt::white));
    // The timer hides it.
    FPagina->Ficha().AoTimerAviso();
    EXPECT_TRUE(FPagina->Ficha().FaixaAviso->isHidden());
    EXPECT_EQ(FPagina->Ficha().BarraInferior->height(), alturaSem);

    // An error stays; a new notice replaces it and restarts the time.
    FPagina->MostrarAviso(QStringLiteral("Não consegui salvar"), true);
    EXPECT_TRUE(FPagina->Ficha().FaixaAviso->isVisible());
    EXPECT_FALSE(FPagina->Ficha().TimerAviso->isActive());
    EXPECT_EQ(Pixel(FPagina->Ficha().FaixaAviso, 0, 24), QColor(245, 201, 201));
    EXPECT_EQ(Pixel(FPagina->Ficha().FaixaAviso, 1 + 14 + 4, 1 + 12 + 11), QColor(231, 0, 11));
    EXPECT_EQ(FPagina->Ficha().TextoFaixaAviso->palette().color(QPalette::WindowText),
              QColor(138, 28, 28));
    FPagina->MostrarAviso(QStringLiteral("Salvo"), false);
    EXPECT_TRUE(FPagina->Ficha().TimerAviso->isActive());
    EXPECT_EQ(FPagina->Ficha().TextoFaixaAviso->palette().color(QPalette::WindowText),
              QColor(51, 51, 51));
    // Blank hides at once.
    FPagina->MostrarAviso(QStringLiteral("   "), false);
    EXPECT_TRUE(FPagina->Ficha().FaixaAviso->isHidden());
    EXPECT_FALSE(FPagina->Ficha().TimerAviso->isActive());
    EXPECT_EQ(FPagina->Ficha().TextoFaixaAviso->text(), QString());
}

TEST_F(AvisosProdutos, PillWidthsPlacesAndTimes) {
    TAvisoFlutuante* pilula = FPagina->AvisoFlutuante();
    FPagina->MostrarAvisoFlutuante(QStringLiteral("Ok"), false);
    ASSERT_TRUE(pilula->isVisible());
    EXPECT_EQ(pilula->geometry(), QRect((990 - 320) / 2, 592 - 48 - 76, 320, 48));
    EXPECT_EQ(pilula->Timer()->interval(), 7000);
    EXPECT_TRUE(pilula->Timer()->isActive());
    // Interior pixels of the success look.
    EXPECT_EQ(Pixel(pilula, 300, 24), QColor(238, 244, 250));
    EXPECT_EQ(Pixel(pilula, 18, 19), QColor(34, 160, 85));

    // Errors go away on the timer too; the error look.
    FPagina->MostrarAvisoFlutuante(QStringLiteral("Não consegui mudar o estoque"), true);
    EXPECT_TRUE(pilula->Timer()->isActive());
    EXPECT_EQ(Pixel(pilula, pilula->width() - 20, 24), QColor(253, 236, 236));
    EXPECT_EQ(Pixel(pilula, 18, 19), QColor(231, 0, 11));

    // On a 400-wide page a long text takes 304.
    const QString longo(80, QLatin1Char('x'));
    FPagina->resize(400, 592);
    FPagina->MostrarAvisoFlutuante(longo, false);
    EXPECT_EQ(pilula->geometry(), QRect(48, 592 - 124, 304, 48));
    // Under 200 wide the pill is not placed.
    FPagina->resize(199, 592);
    FPagina->MostrarAvisoFlutuante(QStringLiteral("Ok"), false);
    EXPECT_EQ(pilula->geometry(), QRect(48, 592 - 124, 304, 48));

    // OV_DEMO_AVISO keeps it a minute.
    AlterarAjustesDemo([&](TAjustesDemo& a) { a.Aviso = "1"; });
    FPagina->MostrarAvisoFlutuante(QStringLiteral("Ok"), true);
    EXPECT_EQ(pilula->Timer()->interval(), 60000);
    AlterarAjustesDemo([&](TAjustesDemo& a) { a.Aviso = ""; });
    FPagina->MostrarAvisoFlutuante(QStringLiteral("Ok"), true);
    EXPECT_EQ(pilula->Timer()->interval(), 7000);

    // Blank hides it.
    FPagina->MostrarAvisoFlutuante(QStringLiteral(" "), false);
    EXPECT_TRUE(pilula->isHidden());
    EXPECT_FALSE(pilula->Timer()->isActive());
}

// A notice of the list while a sheet is open (the catalogue switch beside the form) keeps to
// the part of the page the sheet leaves, wrapping a long text, and goes back to the middle of
// the page when the sheet closes.
TEST_F(AvisosProdutos, PillKeepsClearOfAnOpenSheet) {
    TAvisoFlutuante* pilula = FPagina->AvisoFlutuante();
    FPagina->NovoProduto();
    ASSERT_TRUE(FPagina->GavetaFicha->EstaAberto());
    const int livre = FPagina->ListaProdutos->width() + 64;
    ASSERT_LT(livre, 990);
    const QString texto = QStringLiteral(
        "Não mudou o catálogo: sem internet. Tente de novo quando a conexão voltar.");
    FPagina->MostrarAvisoFlutuante(texto, true);
    ASSERT_TRUE(pilula->isVisible());
    EXPECT_EQ(pilula->width(), livre - 96);
    EXPECT_EQ(pilula->x(), 48);
    EXPECT_GT(pilula->height(), kAlturaAvisoTela);
    EXPECT_EQ(pilula->geometry().bottom() + 1, 592 - 76);
    // Every line of the wrapped text inside the pill, beside the disc.
    const QFontMetrics medidas(FonteKit(14, 1));
    EXPECT_LE(medidas.boundingRect(QRect(0, 0, pilula->width() - 58, 1000), Qt::TextWordWrap, texto)
                  .height(),
              pilula->height());

    FPagina->FecharFolha(fpFicha);
    ASSERT_FALSE(FPagina->GavetaFicha->EstaAberto());
    FPagina->ArrumarPaginaProdutos();
    EXPECT_EQ(pilula->height(), kAlturaAvisoTela);
    EXPECT_EQ(pilula->geometry(),
              QRect((990 - pilula->width()) / 2, 592 - 48 - 76, pilula->width(), 48));
}

}  // namespace teste_uavisoflutuante
