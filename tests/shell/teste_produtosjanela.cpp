// The product page inside the real main window: keys, sheets and the window's redraw lock.

#include "shell/uprincipal.h"

#include "ambiente.h"
#include "core/uapi.h"
#include "food/uifoodpg.h"
#include "food/utabelafood.h"
#include "products/uestoquepainel.h"
#include "products/upaginaprodutos.h"
#include "widgets/ucontroles.h"
#include "widgets/ulistamod.h"
#include "widgets/upainellateral.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

// Everything of this file lives in its own namespace, so that files compiled together
// never see each other's helpers.
namespace teste_produtosjanela {

using namespace ov;

// The product page, counting its paints.
class TProdutosContados : public TPaginaProdutos {
public:
    using TPaginaProdutos::TPaginaProdutos;
    int Pinturas = 0;

protected:
    void paintEvent(QPaintEvent* evento) override {
        ++Pinturas;
        TPaginaProdutos::paintEvent(evento);
    }
};

class ProdutosNaJanela : public ov::teste::TTesteComAplicacao {
protected:
    void SetUp() override {
        TTesteComAplicacao::SetUp();
        DefinirModoDemo(false);
        DefinirPapelUsuario("dono");
        auto fabrica = [this](int indice, QWidget* pai, const TServicosPagina&) -> TPagina* {
            if (indice != pgProdutos) return nullptr;
            FProdutos = new TProdutosContados(pai);
            return FProdutos;
        };
        FJanela = std::make_unique<TFormPrincipal>(fabrica, QRect(0, 0, 1366, 768),
                                                   QRect(0, 0, 1366, 728));
        FJanela->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(FJanela.get()));
        FJanela->MostrarPagina(pgProdutos);
        ASSERT_TRUE(FProdutos->isVisible());
        Descarregar();
    }
    void TearDown() override {
        FJanela.reset();
        DefinirModoDemo(false);
        DefinirPapelUsuario("");
        TTesteComAplicacao::TearDown();
    }

    // Lets every pending paint happen.
    static void Descarregar() {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    // A key to the control that has the focus, as typing does.
    void Tecla(Qt::Key tecla, Qt::KeyboardModifiers mod = Qt::NoModifier) {
        QWidget* alvo = QApplication::focusWidget();
        if (!alvo || alvo->window() != FJanela.get()) alvo = FJanela.get();
        QTest::keyClick(alvo, tecla, mod);
    }

    std::unique_ptr<TFormPrincipal> FJanela;
    TProdutosContados* FProdutos = nullptr;
};

TEST_F(ProdutosNaJanela, CtrlNOpensTheFormAndTheListNarrows) {
    const int largura = FProdutos->ListaProdutos->width();
    EXPECT_EQ(largura, FProdutos->width() - 64);
    Tecla(Qt::Key_N, Qt::ControlModifier);
    ASSERT_TRUE(FProdutos->GavetaFicha->isVisible());
    EXPECT_EQ(FProdutos->GavetaFicha->Titulo->text(), QStringLiteral("Novo produto"));
    EXPECT_EQ(FProdutos->GavetaFicha->geometry(),
              QRect(FJanela->width() - 440, 0, 440, FJanela->height()));
    EXPECT_EQ(FProdutos->ListaProdutos->width(), largura - 440);
    EXPECT_TRUE(FProdutos->BotaoSalvar->isVisible());
    EXPECT_EQ(FJanela->TravasDesenho(), 0);

    // Esc closes the form again and the list takes its width back.
    Tecla(Qt::Key_Escape);
    EXPECT_FALSE(FProdutos->GavetaFicha->isVisible());
    EXPECT_EQ(FProdutos->ListaProdutos->width(), largura);
}

// A sheet opening or closing re-lays the page out under the window's redraw lock: nothing of
// the page is painted half laid out, and the release paints it at once (Qt may split that one
// repaint into more than one paint event).
TEST_F(ProdutosNaJanela, OpeningASheetPaintsThePageOnlyWhenTheLockIsReleased) {
    int travas = 0;
    int pinturasSobTrava = 0;
    int pinturasNaLiberacao = 0;
    FProdutos->TravarDesenho = [&] {
        if (travas++ == 0) FProdutos->Pinturas = 0;
        FJanela->TravarDesenho();
    };
    FProdutos->LiberarDesenho = [&] {
        if (--travas == 0) pinturasSobTrava += FProdutos->Pinturas;
        const int antes = FProdutos->Pinturas;
        FJanela->LiberarDesenho();
        if (travas == 0) pinturasNaLiberacao += FProdutos->Pinturas - antes;
    };
    for (bool abrir : {true, false}) {
        pinturasSobTrava = pinturasNaLiberacao = 0;
        QTest::mouseClick(FProdutos->BotaoEstoque, Qt::LeftButton);
        EXPECT_EQ(FProdutos->FolhaAberta(fpEstoque), abrir);
        EXPECT_EQ(travas, 0);
        EXPECT_EQ(FJanela->TravasDesenho(), 0);
        EXPECT_EQ(pinturasSobTrava, 0) << abrir;
        EXPECT_GE(pinturasNaLiberacao, 1) << abrir;
        Descarregar();
    }
}

TEST_F(ProdutosNaJanela, ResizingTheWindowLaysThePageOutAgain) {
    FJanela->resize(1100, 700);
    EXPECT_EQ(FProdutos->ListaProdutos->width(), FProdutos->width() - 64);
    // It ends on its last whole row within the room under the search.
    const int sala = FProdutos->height() - 156;
    EXPECT_EQ(FProdutos->ListaProdutos->height(), 50 + (sala - 50) / 60 * 60);
    EXPECT_EQ(FProdutos->BotaoMostrarMais->x(), FProdutos->width() - 206);
}

// The price table opens over the Food page too: while it is open the Food page keeps room for
// it, and it follows the Food page's platform.
TEST_F(ProdutosNaJanela, PriceTableOverTheFoodPage) {
    FJanela->MostrarPagina(pgIfood);
    TPagina* food = FJanela->PaginaProtocolo(pgIfood);
    ASSERT_TRUE(food->isVisible());
    FProdutos->AlternarTabelaFood();
    ASSERT_TRUE(FProdutos->FolhaAberta(fpTabelaFood));
    EXPECT_TRUE(FProdutos->Gaveta(fpTabelaFood)->isVisible());
    // It opened in the Food page's platform (iFood).
    EXPECT_EQ(FProdutos->TabelaFood()->Plataforma(), 1);
    EXPECT_EQ(food->MargemDireita(), kMargemTabelaFood);
    EXPECT_EQ(FJanela->TravasDesenho(), 0);
    // The Food page's platform buttons switch the open table (1 iFood, 2 99Food).
    auto* ifood = dynamic_cast<TPaginaIfood*>(food);
    ASSERT_NE(ifood, nullptr);
    ifood->EscolherPlataforma(1);
    EXPECT_EQ(FProdutos->TabelaFood()->Plataforma(), 2);
    ifood->EscolherPlataforma(0);
    EXPECT_EQ(FProdutos->TabelaFood()->Plataforma(), 1);
    FProdutos->AlternarTabelaFood();
    EXPECT_FALSE(FProdutos->FolhaAberta(fpTabelaFood));
    EXPECT_EQ(food->MargemDireita(), 0);
}

// The window previews every key and closes the top sheet on Esc; in a price row of the price
// table, Esc leaves the row editor first and the sheet stays open.
TEST_F(ProdutosNaJanela, EscInAPriceRowLeavesTheRowBeforeTheSheet) {
    DefinirModoDemo(true);  // the table's sample list, without a request
    FProdutos->AlternarTabelaFood();
    ASSERT_TRUE(FProdutos->FolhaAberta(fpTabelaFood));
    TPainelTabelaFood* tabela = FProdutos->TabelaFood();
    ASSERT_FALSE(tabela->Visiveis.empty());
    FJanela->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(FJanela.get()));
    QTest::mouseClick(tabela->Lista, Qt::LeftButton, {}, tabela->Lista->RetanguloLapis(0).center());
    ASSERT_EQ(tabela->LinhaEditada, 0);
    ASSERT_EQ(QApplication::focusWidget(), tabela->EditorIfood);
    const TProdFood& linha = tabela->Produtos[static_cast<size_t>(tabela->Visiveis[0])];
    const double fixo = linha.fixoIfood;
    QTest::keyClicks(tabela->EditorIfood, QStringLiteral("9,99"));

    Tecla(Qt::Key_Escape);
    EXPECT_EQ(tabela->LinhaEditada, -1);
    EXPECT_TRUE(tabela->EditorIfood->parentWidget()->isHidden());
    EXPECT_TRUE(FProdutos->FolhaAberta(fpTabelaFood));
    EXPECT_DOUBLE_EQ(linha.fixoIfood, fixo);  // nothing saved

    // With no row open, Esc closes the sheet.
    Tecla(Qt::Key_Escape);
    EXPECT_FALSE(FProdutos->FolhaAberta(fpTabelaFood));
}

}  // namespace teste_produtosjanela
