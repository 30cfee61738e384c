#include "widgets/ucombo.h"

#include "ambiente.h"
#include "widgets/ulistamod.h"
#include "widgets/upainel.h"

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>

// Everything of this file lives in its own namespace, so that files compiled together
// never see each other's helpers.
namespace teste_ucombo {

using namespace ov;

class Combo : public ov::teste::TTesteComAplicacao {
protected:
    void SetUp() override {
        TTesteComAplicacao::SetUp();
        FJanela = std::make_unique<TPainel>();
        FJanela->DefinirCor(Qt::white);
        FJanela->setGeometry(100, 100, 400, 300);
        FCombo = new TComboModerno(FJanela.get());
        FCombo->setGeometry(20, 20, 240, 36);
        FCombo->AoMudar = [this](TComboModerno*) { ++FMudancas; };
        FJanela->show();
    }
    void TearDown() override {
        FJanela.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TTesteComAplicacao::TearDown();
    }
    void Encher(int n) {
        QStringList textos;
        for (int i = 0; i < n; ++i)
            textos << QStringLiteral("Opção %1").arg(i);
        FCombo->Items.Assign(textos);
    }
    void ClicarNaCaixa() { QTest::mouseClick(FCombo, Qt::LeftButton, {}, QPoint(100, 18)); }

    std::unique_ptr<TPainel> FJanela;
    TComboModerno* FCombo = nullptr;
    int FMudancas = 0;
};

TEST(GeometriaListaCombo, HeightsAndSide) {
    const QRect tela(0, 0, 1920, 1080);
    struct Caso {
        int Quantidade;
        QPoint Canto;
        int Linhas, AlturaLista;
        QRect Janela;
        bool Acima;
    } casos[] = {
        {12, {100, 100}, 8, 272, {100, 140, 240, 292}, false},
        {3, {100, 100}, 3, 102, {100, 140, 240, 122}, false},
        {8, {100, 100}, 8, 272, {100, 140, 240, 292}, false},
        {1, {0, 0}, 1, 34, {0, 40, 240, 54}, false},
        // Near the bottom of the screen the list opens above the box.
        {12, {100, 1000}, 8, 272, {100, 1000 - 292 - 4, 240, 292}, true},
        {3, {100, 900}, 3, 102, {100, 940, 240, 122}, false},  // 940 + 122 = 1062 fits
        {3, {100, 930}, 3, 102, {100, 930 - 126, 240, 122}, true},
    };
    for (const auto& c : casos) {
        const auto g = CalcularGeometriaListaCombo(c.Quantidade, c.Canto, 240, 36, tela);
        EXPECT_EQ(g.Linhas, c.Linhas) << c.Quantidade << " " << c.Canto.y();
        EXPECT_EQ(g.AlturaLista, c.AlturaLista) << c.Quantidade;
        EXPECT_EQ(g.Janela, c.Janela) << c.Quantidade << " " << c.Canto.y();
        EXPECT_EQ(g.Acima, c.Acima) << c.Quantidade << " " << c.Canto.y();
    }
}

// Entries wider than the box widen the list, never past the work area, which the list then
// keeps inside by moving left.
TEST(GeometriaListaCombo, WidthOfTheEntries) {
    const QRect tela(0, 0, 1024, 600);
    struct Caso {
        int LarguraTextos;
        QPoint Canto;
        int X, Largura;
    } casos[] = {
        {0, {100, 100}, 100, 240},   {200, {100, 100}, 100, 240}, {400, {100, 100}, 100, 400},
        {400, {800, 100}, 624, 400}, {2000, {100, 100}, 0, 1024},
    };
    for (const auto& c : casos) {
        const auto g = CalcularGeometriaListaCombo(3, c.Canto, 240, 36, tela, c.LarguraTextos);
        EXPECT_EQ(g.Janela.x(), c.X) << c.LarguraTextos << " " << c.Canto.x();
        EXPECT_EQ(g.Janela.width(), c.Largura) << c.LarguraTextos << " " << c.Canto.x();
    }
}

TEST_F(Combo, TheListIsAsWideAsItsLongestEntry) {
    const QString longo = QStringLiteral("200014 · Hortícolas, frutas e ovos — alíquota zero");
    FCombo->Items.Assign({QStringLiteral("Curto"), longo});
    ClicarNaCaixa();
    ASSERT_TRUE(FCombo->ListaAberta());
    EXPECT_GT(FCombo->Popup()->width(), 240);
    EXPECT_TRUE(FCombo->Lista()->CelulasCortadas().empty());
    EXPECT_EQ(FCombo->Lista()->Items[1]->Caption, longo);
    FCombo->FecharLista();
}

TEST_F(Combo, IndexFromCodeIsClampedAndSilent) {
    Encher(5);
    struct Caso {
        int Pedido, Indice;
    } casos[] = {{2, 2}, {99, 4}, {5, 4}, {-5, -1}, {-1, -1}, {0, 0}};
    for (const auto& c : casos) {
        FCombo->DefinirIndice(c.Pedido);
        EXPECT_EQ(FCombo->ItemIndex(), c.Indice) << c.Pedido;
    }
    FCombo->DefinirIndice(3);
    EXPECT_EQ(FCombo->ObterTexto(), QStringLiteral("Opção 3"));
    FCombo->Items.Delete(4);
    EXPECT_EQ(FCombo->ItemIndex(), 3);
    FCombo->Items.Delete(3);  // the chosen entry went: the last one is chosen
    EXPECT_EQ(FCombo->ItemIndex(), 2);
    FCombo->Items.Clear();
    EXPECT_EQ(FCombo->ItemIndex(), -1);
    EXPECT_EQ(FCombo->ObterTexto(), QString());
    EXPECT_EQ(FMudancas, 0);
}

TEST_F(Combo, OpensWithAtMostEightRows) {
    ClicarNaCaixa();
    EXPECT_FALSE(FCombo->ListaAberta());  // no entries: nothing opens

    Encher(12);
    FCombo->DefinirIndice(10);
    ClicarNaCaixa();
    ASSERT_TRUE(FCombo->ListaAberta());
    QWidget* popup = FCombo->Popup();
    EXPECT_TRUE(popup->isWindow());
    EXPECT_TRUE(popup->windowFlags() & Qt::Popup);
    EXPECT_EQ(popup->size(), QSize(240, 292));
    EXPECT_EQ(popup->pos(), FCombo->mapToGlobal(QPoint(0, 40)));
    TListView* lista = FCombo->Lista();
    ASSERT_NE(lista, nullptr);
    EXPECT_EQ(lista->size(), QSize(226, 278));
    EXPECT_EQ(lista->Items.Count(), 12);
    EXPECT_EQ(lista->AlturaCabecalho, 0);
    EXPECT_EQ(lista->AlturaLinha, 34);
    EXPECT_EQ(lista->ItemIndex(), 10);
    EXPECT_GT(lista->Rolagem(), 0);  // the chosen entry is scrolled into view
    EXPECT_EQ(lista->Items[11]->Caption, QStringLiteral("Opção 11"));

    FCombo->FecharLista();
    Encher(3);
    ClicarNaCaixa();
    ASSERT_TRUE(FCombo->ListaAberta());
    EXPECT_EQ(FCombo->Popup()->height(), 122);
    FCombo->FecharLista();
    EXPECT_FALSE(FCombo->ListaAberta());
}

TEST_F(Combo, ChoosingARow) {
    Encher(5);
    FCombo->DefinirIndice(1);
    ClicarNaCaixa();
    TListView* lista = FCombo->Lista();
    ASSERT_NE(lista, nullptr);
    const TRetangulo r = lista->CalcularRetanguloCelula(3, 0);
    QTest::mouseClick(lista, Qt::LeftButton, {}, r.ParaQRect().center());
    EXPECT_FALSE(FCombo->ListaAberta());
    EXPECT_EQ(FCombo->ItemIndex(), 3);
    EXPECT_EQ(FMudancas, 1);

    // The entry already chosen closes the list without an event.
    ClicarNaCaixa();
    lista = FCombo->Lista();
    ASSERT_NE(lista, nullptr);
    QTest::mouseClick(lista, Qt::LeftButton, {},
                      lista->CalcularRetanguloCelula(3, 0).ParaQRect().center());
    EXPECT_FALSE(FCombo->ListaAberta());
    EXPECT_EQ(FMudancas, 1);
}

TEST_F(Combo, KeysInThePopup) {
    Encher(5);
    FCombo->DefinirIndice(0);
    ClicarNaCaixa();
    ASSERT_TRUE(FCombo->ListaAberta());
    QTest::keyClick(FCombo->Lista(), Qt::Key_Down);
    QTest::keyClick(FCombo->Lista(), Qt::Key_Escape);
    EXPECT_FALSE(FCombo->ListaAberta());
    EXPECT_EQ(FCombo->ItemIndex(), 0);
    EXPECT_EQ(FMudancas, 0);

    ClicarNaCaixa();
    QTest::keyClick(FCombo->Lista(), Qt::Key_Down);
    QTest::keyClick(FCombo->Lista(), Qt::Key_Down);
    QTest::keyClick(FCombo->Lista(), Qt::Key_Return);
    EXPECT_FALSE(FCombo->ListaAberta());
    EXPECT_EQ(FCombo->ItemIndex(), 2);
    EXPECT_EQ(FMudancas, 1);
}

TEST_F(Combo, ClickOnTheBoxWhileOpenOnlyCloses) {
    Encher(4);
    ClicarNaCaixa();
    ASSERT_TRUE(FCombo->ListaAberta());
    // Through the window system, as a real click: with the pop-up open the press goes to
    // the pop-up, which closes; the box must not open it again.
    QWindow* janela = FJanela->windowHandle();
    ASSERT_NE(janela, nullptr);
    QTest::mouseClick(janela, Qt::LeftButton, {}, QPoint(120, 38));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(FCombo->ListaAberta());
    // The next click opens it again.
    QTest::mouseClick(janela, Qt::LeftButton, {}, QPoint(120, 38));
    EXPECT_TRUE(FCombo->ListaAberta());
    // A click elsewhere closes it too.
    QTest::mouseClick(janela, Qt::LeftButton, {}, QPoint(350, 250));
    EXPECT_FALSE(FCombo->ListaAberta());
    EXPECT_EQ(FMudancas, 0);
}

TEST_F(Combo, PressHandedOnAfterClosingIsIgnored) {
    // Some platforms give the press that closed a pop-up to the widget under the pointer as
    // well; the box must not reopen its list with it.
    Encher(4);
    ClicarNaCaixa();
    QWidget* popup = FCombo->Popup();
    ASSERT_NE(popup, nullptr);
    const QPoint naCaixa(100, 18);
    const QPointF global = FCombo->mapToGlobal(QPointF(naCaixa));
    QMouseEvent aperto(QEvent::MouseButtonPress, popup->mapFromGlobal(global), global,
                       Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    aperto.setTimestamp(777);
    QApplication::sendEvent(popup, &aperto);
    EXPECT_FALSE(FCombo->ListaAberta());
    QMouseEvent repetido(QEvent::MouseButtonPress, QPointF(naCaixa), global, Qt::LeftButton,
                         Qt::LeftButton, Qt::NoModifier);
    repetido.setTimestamp(777);
    QApplication::sendEvent(FCombo, &repetido);
    QTest::mouseRelease(FCombo, Qt::LeftButton, {}, naCaixa);
    EXPECT_FALSE(FCombo->ListaAberta());
    // The next click is a new one and opens the list.
    ClicarNaCaixa();
    EXPECT_TRUE(FCombo->ListaAberta());
}

TEST_F(Combo, BoxColours) {
    Encher(2);
    FCombo->DefinirIndice(0);
    const auto corCentro = [this] {
        // Inside the pill, left of the text.
        return FCombo->grab().toImage().pixelColor(6, 18).rgb() & 0xFFFFFF;
    };
    EXPECT_EQ(corCentro(), 0xE6F1FAu);  // white on white is drawn pale blue
    FJanela->DefinirCor(CorRGB(0xF3F6F9));
    EXPECT_EQ(corCentro(), 0xFFFFFFu);
    // The corner outside the pill shows the page.
    EXPECT_EQ(FCombo->grab().toImage().pixelColor(0, 0).rgb() & 0xFFFFFF, 0xF3F6F9u);
    ClicarNaCaixa();
    EXPECT_EQ(corCentro(), 0xEEF4F9u);  // open
    FCombo->FecharLista();
    FCombo->DefinirCorFundo(CorRGB(0xFFF0F0));
    QEvent saiu(QEvent::Leave);
    QApplication::sendEvent(FCombo, &saiu);
    EXPECT_EQ(corCentro(), 0xFFF0F0u);
}

// A long item is shortened before the arrow instead of running into it.
TEST_F(Combo, LongTextStopsShortOfTheArrow) {
    FCombo->Items.Assign({QStringLiteral("Curto"),
                          QStringLiteral("0 - Nacional, exceto as indicadas nos códigos 3, 4, 5 "
                                         "e 8")});
    // Dark pixels (text) in the strip just left of the arrow, and at the text's start.
    const auto escuro = [this](int de, int ate) {
        const QImage imagem = FCombo->grab().toImage();
        for (int x = de; x < ate; ++x)
            for (int y = 4; y < FCombo->height() - 4; ++y)
                if (qGray(imagem.pixel(x, y)) < 128) return true;
        return false;
    };
    const int w = FCombo->width();
    for (int indice : {0, 1}) {
        FCombo->DefinirIndice(indice);
        EXPECT_TRUE(escuro(12, 20)) << indice;
        EXPECT_FALSE(escuro(w - 31, w - 27)) << indice;
    }
}

}  // namespace teste_ucombo
