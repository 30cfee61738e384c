/*
 * Tests a title bar that puts minimise, maximise/restore and close buttons on a panel of a
 * frameless form, with a date check for the Christmas season and the loading of pictures from
 * resources. The Barra fixture builds a 500x400 form with a 40-px panel across its top, and each
 * test lays one or more TBarraJanela objects over it. Most tests replace ObterAreaTrabalho with a
 * fixed rectangle, so that maximising and keeping the window on screen give the same figures on
 * any screen. Mouse events go straight to a widget through Enviar or QTest, and the last test
 * deletes the bar object and its panel in both orders.
 */
#include "widgets/ubarrajanela.h"

#include "ambiente.h"
#include "widgets/udesenho.h"
#include "widgets/upainel.h"

#include <QApplication>
#include <QEnterEvent>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

// Everything of this file lives in its own namespace, so that files compiled together
// never see each other's helpers.
namespace teste_ubarrajanela {

using namespace ov;

// The season runs from 16 November to 6 January inclusive, across the turn of the year: 15
// November and 7 January fall outside it, and an invalid QDate is never in season.
TEST(EpocaDeNatal, SeasonLimits) {
    struct Caso {
        int Ano, Mes, Dia;
        bool Natal;
    } casos[] = {
        {2026, 11, 15, false}, {2026, 11, 16, true}, {2026, 12, 1, true},
        {2026, 12, 31, true},  {2027, 1, 1, true},   {2027, 1, 6, true},
        {2027, 1, 7, false},   {2026, 7, 10, false}, {2028, 2, 29, false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(EpocaDeNatal(QDate(c.Ano, c.Mes, c.Dia)), c.Natal)
            << c.Ano << "-" << c.Mes << "-" << c.Dia;
    EXPECT_FALSE(EpocaDeNatal(QDate()));
}

// The lambda holds the local hoje by reference, so each later assignment changes what EpocaDeNatal
// reads without registering the clock again; the nullptr call must run before hoje goes out of
// scope.
TEST(EpocaDeNatal, FollowsTheInjectedClock) {
    QDate hoje(2026, 11, 16);
    DefinirRelogioHoje([&] { return hoje; });
    EXPECT_TRUE(EpocaDeNatal());
    hoje = QDate(2026, 11, 15);
    EXPECT_FALSE(EpocaDeNatal());
    hoje = QDate(2027, 1, 6);
    EXPECT_TRUE(EpocaDeNatal());
    EXPECT_EQ(ObterHojeRelogio(), hoje);
    DefinirRelogioHoje(nullptr);
    EXPECT_EQ(ObterHojeRelogio(), QDate::currentDate());
}

class Barra : public ov::teste::TTesteComAplicacao {
protected:
    void SetUp() override {
        TTesteComAplicacao::SetUp();
        // The form has no parent and FForm owns it, so destroying the form takes every panel and
        // button built on it along.
        FForm = std::make_unique<QWidget>(nullptr, Qt::FramelessWindowHint);
        FForm->setGeometry(100, 80, 500, 400);
        // The form owns this panel; FBarra only observes it.
        FBarra = new TPainel(FForm.get());
        FBarra->DefinirCor(CorRGB(0x2E9CDB));
        FBarra->setGeometry(0, 0, 500, 40);
    }
    void TearDown() override {
        // The form must go before the base TearDown runs, while its widgets can still be
        // destroyed.
        FForm.reset();
        TTesteComAplicacao::TearDown();
    }
    void Mostrar() {
        FForm->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(FForm.get()));
    }
    // A work area smaller than the screen, as with a task bar at the bottom.
    static void UsarArea(TBarraJanela& b, QRect area) {
        // The area is copied into the lambda and the widget argument is ignored, so every query
        // returns the same rectangle.
        b.ObterAreaTrabalho = [area](QWidget*) { return area; };
    }
    static void Enviar(QWidget* w, QEvent::Type tipo, QPoint local, Qt::MouseButton botao,
                       Qt::MouseButtons botoes) {
        // The global position is mapped from the local one, so that handlers reading either
        // position see the same point; sendEvent delivers to w alone, synchronously.
        QMouseEvent e(tipo, QPointF(local), QPointF(w->mapToGlobal(local)), botao, botoes,
                      Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }

    std::unique_ptr<QWidget> FForm;
    TPainel* FBarra = nullptr;
};

TEST_F(Barra, ButtonPositions) {
    TBarraJanela tres(FForm.get(), true, FBarra);
    EXPECT_EQ(tres.Contagem(), 3);
    // The three 44-px buttons stand 46 px apart, and the last one ends 6 px short of the right
    // edge: at width 500 they sit at x 358, 404 and 450.
    EXPECT_EQ(tres.LarguraBotoes(), 144);
    const int xs[] = {500 - 142, 500 - 96, 500 - 50};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(tres.Botao(i)->geometry(), QRect(xs[i], 4, 44, 30)) << i;
        EXPECT_EQ(tres.Botao(i)->Tag, i);
        EXPECT_EQ(tres.Botao(i)->Cor(), CorRGB(0x2E9CDB));
    }
    // An index past the last button gives null rather than failing.
    EXPECT_EQ(tres.Botao(3), nullptr);

    Mostrar();
    FBarra->resize(800, 40);  // the bar's resizes place the buttons again
    // At width 800 the close button moves to 800 - 50 = 750.
    EXPECT_EQ(tres.Botao(2)->geometry(), QRect(750, 4, 44, 30));
    tres.DefinirTopoBotoes(10);
    // Only the top changes: the first button's x stays at 800 - 142 = 658.
    EXPECT_EQ(tres.Botao(0)->geometry(), QRect(658, 10, 44, 30));

    TPainel outra(FForm.get());
    outra.setGeometry(0, 100, 500, 40);
    // With no maximise button, Tag holds each button's role rather than its index, so the close
    // button carries tbFechar at index 1.
    TBarraJanela duas(FForm.get(), false, &outra);
    EXPECT_EQ(duas.Contagem(), 2);
    EXPECT_EQ(duas.LarguraBotoes(), 98);
    EXPECT_EQ(duas.Botao(0)->geometry(), QRect(500 - 96, 4, 44, 30));
    EXPECT_EQ(duas.Botao(1)->geometry(), QRect(500 - 50, 4, 44, 30));
    EXPECT_EQ(duas.Botao(0)->Tag, TBarraJanela::tbMinimizar);
    EXPECT_EQ(duas.Botao(1)->Tag, TBarraJanela::tbFechar);
}

TEST_F(Barra, MaximiseIntoTheWorkAreaAndRestore) {
    Mostrar();
    TBarraJanela barra(FForm.get(), true, FBarra);
    const QRect area(0, 0, 800, 560);
    UsarArea(barra, area);
    const QRect antes = FForm->geometry();
    QTest::mouseClick(barra.Botao(1), Qt::LeftButton);
    EXPECT_TRUE(barra.Maximizado);
    EXPECT_EQ(FForm->geometry(), area);
    // LimitesSalvos keeps the geometry from before maximising, and restoring puts it back.
    EXPECT_EQ(barra.LimitesSalvos, TRetangulo::DeQRect(antes));
    barra.AlternarMaximizar();
    EXPECT_FALSE(barra.Maximizado);
    EXPECT_EQ(FForm->geometry(), antes);

    // The default work area is the screen's available area.
    TBarraJanela padrao(FForm.get(), true, FBarra);
    // This second object is not maximised yet, so its first toggle maximises the form into the
    // screen's available area.
    padrao.AlternarMaximizar();
    EXPECT_EQ(FForm->geometry(), FForm->screen()->availableGeometry());
    padrao.AlternarMaximizar();
    EXPECT_EQ(FForm->geometry(), antes);
}

TEST_F(Barra, DoubleClickOnASurfaceToggles) {
    Mostrar();
    TBarraJanela barra(FForm.get(), true, FBarra);
    UsarArea(barra, QRect(0, 0, 800, 560));
    QLabel titulo(FBarra);
    titulo.setGeometry(10, 5, 100, 30);
    QWidget outro(FBarra);  // not a surface kind: left alone
    outro.setGeometry(150, 5, 50, 30);
    titulo.show();
    outro.show();
    barra.RegistrarArrasto(FBarra);
    barra.RegistrarArrasto(&titulo);
    barra.RegistrarArrasto(&outro);
    const QRect antes = FForm->geometry();
    QTest::mouseDClick(&titulo, Qt::LeftButton);
    // The label and the panel under it are both registered, yet the form toggles only once.
    EXPECT_TRUE(barra.Maximizado);  // once: the bar below did not toggle it back
    // The point (300, 20) lies clear of the label (x 10..110), of the plain widget (150..200) and
    // of the buttons (from 358).
    QTest::mouseDClick(FBarra, Qt::LeftButton, {}, QPoint(300, 20));
    EXPECT_FALSE(barra.Maximizado);
    EXPECT_EQ(FForm->geometry(), antes);
    // A plain QWidget is not a kind of surface the bar handles, so registering it has no effect.
    QTest::mouseDClick(&outro, Qt::LeftButton);
    EXPECT_FALSE(barra.Maximizado);

    // Without the maximise button a double click does nothing.
    TPainel outra(FForm.get());
    outra.setGeometry(0, 100, 500, 40);
    TBarraJanela duas(FForm.get(), false, &outra);
    duas.RegistrarArrasto(&outra);
    QTest::mouseDClick(&outra, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_FALSE(duas.Maximizado);
}

TEST_F(Barra, DraggingMovesTheWindowUnlessMaximised) {
    Mostrar();
    TBarraJanela barra(FForm.get(), true, FBarra);
    UsarArea(barra, QRect(0, 0, 800, 560));
    barra.RegistrarArrasto(FBarra);
    const QPoint antes = FForm->pos();
    // The offscreen platform cannot move windows itself: the manual fallback follows the
    // pointer from press to release.
    Enviar(FBarra, QEvent::MouseButtonPress, QPoint(20, 20), Qt::LeftButton, Qt::LeftButton);
    Enviar(FBarra, QEvent::MouseMove, QPoint(70, 50), Qt::NoButton, Qt::LeftButton);
    // The form follows the pointer: (70,50) - (20,20) moves it by (50,30).
    EXPECT_EQ(FForm->pos(), antes + QPoint(50, 30));
    Enviar(FBarra, QEvent::MouseButtonRelease, QPoint(20, 20), Qt::LeftButton, Qt::NoButton);
    // After the release, further moves no longer drag the form.
    Enviar(FBarra, QEvent::MouseMove, QPoint(90, 90), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(FForm->pos(), antes + QPoint(50, 30));

    // The right button, a window button and a maximised window never drag.
    const QPoint agora = FForm->pos();
    Enviar(FBarra, QEvent::MouseButtonPress, QPoint(20, 20), Qt::RightButton, Qt::RightButton);
    Enviar(FBarra, QEvent::MouseMove, QPoint(60, 60), Qt::NoButton, Qt::RightButton);
    EXPECT_EQ(FForm->pos(), agora);
    Enviar(FBarra, QEvent::MouseButtonRelease, QPoint(60, 60), Qt::RightButton, Qt::NoButton);
    // A press on a window button starts no drag, even though the next move reaches the panel with
    // the left button down.
    QTest::mousePress(barra.Botao(0), Qt::LeftButton);
    Enviar(FBarra, QEvent::MouseMove, QPoint(60, 60), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(FForm->pos(), agora);
    QTest::mouseRelease(barra.Botao(0), Qt::LeftButton);

    // A maximised form stays in place whatever the drag.
    barra.AlternarMaximizar();
    const QPoint maximo = FForm->pos();
    Enviar(FBarra, QEvent::MouseButtonPress, QPoint(20, 20), Qt::LeftButton, Qt::LeftButton);
    Enviar(FBarra, QEvent::MouseMove, QPoint(70, 50), Qt::NoButton, Qt::LeftButton);
    Enviar(FBarra, QEvent::MouseButtonRelease, QPoint(70, 50), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(FForm->pos(), maximo);
}

TEST_F(Barra, KeepOnScreen) {
    Mostrar();
    TBarraJanela barra(FForm.get(), true, FBarra);
    UsarArea(barra, QRect(0, 0, 800, 560));

    FForm->setGeometry(100, 400, 500, 300);  // bottom 700 below 560
    barra.ManterNaTela();
    // The form's bottom edge at 700 passes the area's 560, so the form moves up by 140, to y 260,
    // and keeps its size.
    EXPECT_EQ(FForm->geometry(), QRect(100, 260, 500, 300));
    barra.ManterNaTela();  // already inside: unchanged
    EXPECT_EQ(FForm->geometry(), QRect(100, 260, 500, 300));

    FForm->setGeometry(30, 50, 500, 700);  // taller than the work area
    barra.ManterNaTela();
    // A form taller than the area is cut to the area's height, at y 0, and keeps its x.
    EXPECT_EQ(FForm->geometry(), QRect(30, 0, 500, 560));

    barra.AlternarMaximizar();
    FForm->setGeometry(10, 10, 300, 300);
    barra.ManterNaTela();
    // While maximised, any geometry is put back to the whole work area.
    EXPECT_EQ(FForm->geometry(), QRect(0, 0, 800, 560));

    // An empty work area turns ManterNaTela into a no-op.
    UsarArea(barra, QRect());  // no work area: nothing happens
    FForm->setGeometry(10, 500, 300, 300);
    barra.ManterNaTela();
    EXPECT_EQ(FForm->geometry(), QRect(10, 500, 300, 300));
}

TEST_F(Barra, HoverColoursAndGlyphs) {
    Mostrar();
    TBarraJanela barra(FForm.get(), true, FBarra);
    UsarArea(barra, QRect(0, 0, 800, 560));
    QEnterEvent entrar(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QEvent sair(QEvent::Leave);
    QApplication::sendEvent(barra.Botao(2), &entrar);
    // The close button has a hover colour of its own, and the other buttons share a lighter one;
    // leaving the button restores the panel's colour.
    EXPECT_EQ(barra.Botao(2)->Cor(), CorRGB(0xE7000B));
    QApplication::sendEvent(barra.Botao(2), &sair);
    EXPECT_EQ(barra.Botao(2)->Cor(), CorRGB(0x2E9CDB));
    QApplication::sendEvent(barra.Botao(0), &entrar);
    EXPECT_EQ(barra.Botao(0)->Cor(), CorRGB(0x6DBAE6));
    QApplication::sendEvent(barra.Botao(0), &sair);

    // grab paints the 44x30 button into an image, whose centre is near (22,15).
    auto foto = [&](int i) { return barra.Botao(i)->grab().toImage(); };
    const QColor azul = CorRGB(0x2E9CDB), branco(Qt::white);
    // Minimise: a horizontal line through the middle.
    QImage img = foto(0);
    EXPECT_EQ(img.pixelColor(22, 14), branco);
    EXPECT_EQ(img.pixelColor(22, 10), azul);
    // Maximise: a square outline; restore: two overlapping ones.
    img = foto(1);
    EXPECT_EQ(img.pixelColor(22, 10), branco);  // top edge
    EXPECT_EQ(img.pixelColor(22, 15), azul);    // inside
    // After the toggle the same button draws the restore glyph.
    barra.AlternarMaximizar();
    img = foto(1);
    EXPECT_EQ(img.pixelColor(22, 10), branco);  // the back square's top edge at cy - 5
    EXPECT_EQ(img.pixelColor(20, 17), azul);    // inside the front square
    EXPECT_EQ(img.pixelColor(17, 17), branco);  // the front square's left edge at cx - 5
    // Close: a cross.
    img = foto(2);
    EXPECT_EQ(img.pixelColor(22, 15), branco);
    EXPECT_EQ(img.pixelColor(22, 8), azul);
}

TEST_F(Barra, MinimiseAndCloseButtons) {
    Mostrar();
    TBarraJanela barra(FForm.get(), true, FBarra);
    QTest::mouseClick(barra.Botao(0), Qt::LeftButton);
    EXPECT_TRUE(FForm->isMinimized());
    FForm->showNormal();
    QTest::mouseClick(barra.Botao(2), Qt::LeftButton);
    // Closing hides the form without deleting it, so FForm stays valid for TearDown.
    EXPECT_FALSE(FForm->isVisible());
}

TEST_F(Barra, MissingResourceKeepsThePicture) {
    QLabel imagem;
    QPixmap logo(10, 10);
    logo.fill(Qt::red);
    imagem.setPixmap(logo);
    // A resource that fails to load returns false and leaves the label's current picture in place.
    EXPECT_FALSE(CarregarImagemRecurso(&imagem, QStringLiteral("NAO_EXISTE")));
    EXPECT_EQ(imagem.pixmap().toImage().pixelColor(5, 5), QColor(Qt::red));
    // A null label gives false even for a name that exists.
    EXPECT_FALSE(CarregarImagemRecurso(nullptr, QStringLiteral("NATAL_BARRA")));
}

TEST_F(Barra, SeasonalPicturesAreResources) {
    struct Caso {
        const char* Nome;
        QSize Tamanho;
    } casos[] = {{"NATAL_LOGIN", QSize(85, 99)}, {"NATAL_BARRA", QSize(42, 49)}};
    for (const auto& c : casos) {
        QLabel imagem;
        EXPECT_TRUE(CarregarImagemRecurso(&imagem, QString::fromLatin1(c.Nome))) << c.Nome;
        // Each picture loads at its own size.
        EXPECT_EQ(imagem.pixmap().size(), c.Tamanho) << c.Nome;
    }
}

TEST_F(Barra, ButtonsGoWithTheBarObjectInEitherOrder) {
    auto* barra = new TBarraJanela(FForm.get(), true, FBarra);
    // QPointer turns null when the button is destroyed, which shows the bar object deletes its
    // buttons.
    QPointer<TPainel> botao = barra->Botao(0);
    delete barra;
    EXPECT_TRUE(botao.isNull());

    barra = new TBarraJanela(FForm.get(), true, FBarra);
    // The buttons are children of the panel, so they go with it; afterwards Botao gives null, and
    // both DefinirTopoBotoes and the destructor run without touching the buttons.
    delete FBarra;  // the bar goes first: the object stays usable
    // Cleared so that nothing later uses the freed panel.
    FBarra = nullptr;
    EXPECT_EQ(barra->Botao(0), nullptr);
    barra->DefinirTopoBotoes(8);
    delete barra;
}

}  // namespace teste_ubarrajanela
