#include "products/ubuscaprodutos.h"
#include "products/uedicaolista.h"
#include "products/ufichaproduto.h"
#include "products/upaginaprodutos.h"

#include "ambiente.h"
#include "backend_teste.h"
#include "core/uajustesdemo.h"
#include "core/uarquivos.h"
#include "core/uprod.h"
#include "food/ucomplementos.h"
#include "food/utabelafood.h"
#include "products/uavisoflutuante.h"
#include "products/ucategorias.h"
#include "products/ucontrolesficha.h"
#include "products/uestoquepainel.h"
#include "products/uetiquetapainel.h"
#include "products/ufotoprod.h"
#include "widgets/uavisotela.h"
#include "widgets/ucabecalhopg.h"
#include "widgets/ucombo.h"
#include "widgets/uconferelayout.h"
#include "widgets/ucontroles.h"
#include "widgets/ufolhalateral.h"
#include "widgets/uinterruptor.h"
#include "widgets/ulistamod.h"
#include "widgets/umarcar.h"
#include "widgets/upainellateral.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

// Everything of this file lives in its own namespace, so that files compiled together
// never see each other's helpers.
namespace teste_upaginaprodutos {

using namespace ov;

// The page inside a stand-in window, with the unsaved-changes question answered by the test.
class PaginaProdutos : public ov::teste::TTesteComAplicacao {
protected:
    void SetUp() override {
        TTesteComAplicacao::SetUp();
        FJanela = std::make_unique<QWidget>();
        FJanela->resize(1200, 700);
        FPagina = new TPaginaProdutos(FJanela.get());
        FPagina->setGeometry(210, 56, 990, 592);
        FPagina->Perguntar = [this](const QString& titulo, const QString& mensagem,
                                    const QString& ok, const QString& cancelar) {
            FPerguntas.push_back({titulo, mensagem, ok, cancelar});
            return FDescartar;
        };
    }
    void TearDown() override {
        FJanela.reset();
        TTesteComAplicacao::TearDown();
    }

    std::unique_ptr<QWidget> FJanela;
    TPaginaProdutos* FPagina = nullptr;
    bool FDescartar = false;
    std::vector<std::vector<QString>> FPerguntas;
};

TEST_F(PaginaProdutos, SheetsAreDrawersOverTheWindowInTheirOrder) {
    EXPECT_EQ(FPagina->Titulo(), QStringLiteral("Produtos"));
    ASSERT_NE(FPagina->CampoBusca(), nullptr);
    const char* const titulos[kQtdFolhasProduto] = {
        "Produto",
        "Imprimir etiquetas",
        "Estoque",
        "Importar produtos",
        "Entrada de nota (XML)",
        "Vencimentos",
        "Vovoru Ridi (iFood / 99food)",
        "Categorias",
        "Sem NCM",
    };
    for (int i = 0; i < kQtdFolhasProduto; ++i) {
        TPainelLateral* g = FPagina->Gaveta(i);
        ASSERT_NE(g, nullptr) << i;
        EXPECT_EQ(g->parentWidget(), FJanela.get()) << i;
        EXPECT_EQ(g->Titulo->text(), QString::fromUtf8(titulos[i])) << i;
        EXPECT_FALSE(FPagina->FolhaAberta(i)) << i;
        EXPECT_FALSE(FPagina->FecharFolha(i)) << i;  // not open
    }
    for (int fora : {-1, kQtdFolhasProduto}) {
        EXPECT_FALSE(FPagina->FolhaAberta(fora));
        EXPECT_FALSE(FPagina->FecharFolha(fora));
    }
    FPagina->Gaveta(fpEstoque)->Abrir(QStringLiteral("Estoque"));
    EXPECT_TRUE(FPagina->FolhaAberta(fpEstoque));
    EXPECT_TRUE(FPagina->FecharFolha(fpEstoque));
    EXPECT_FALSE(FPagina->FolhaAberta(fpEstoque));
    // A replaced access is the one the page uses.
    bool fechou = false;
    FPagina->Folha(fpNcm).EstaAberto = [] { return true; };
    FPagina->Folha(fpNcm).Fechar = [&fechou] { return fechou = true; };
    EXPECT_TRUE(FPagina->FolhaAberta(fpNcm));
    EXPECT_TRUE(FPagina->FecharFolha(fpNcm));
    EXPECT_TRUE(fechou);
}

TEST_F(PaginaProdutos, UnsavedChangesAreAskedAboutOnce) {
    EXPECT_TRUE(FPagina->ConfirmarDescartarAlteracoes());  // clean form: no question
    EXPECT_TRUE(FPerguntas.empty());

    FPagina->FichaAlterada = true;
    EXPECT_FALSE(FPagina->ConfirmarDescartarAlteracoes());
    ASSERT_EQ(FPerguntas.size(), 1u);
    EXPECT_EQ(FPerguntas[0], (std::vector<QString>{
                                 QStringLiteral("Alterações não salvas"),
                                 QStringLiteral("Você alterou este produto e não salvou. "
                                                "Descartar as alterações?"),
                                 QStringLiteral("Descartar"),
                                 QStringLiteral("Continuar editando"),
                             }));
    EXPECT_TRUE(FPagina->FichaAlterada);
    FDescartar = true;
    EXPECT_TRUE(FPagina->ConfirmarDescartarAlteracoes());
    EXPECT_FALSE(FPagina->FichaAlterada);
    EXPECT_TRUE(FPagina->ConfirmarDescartarAlteracoes());
    EXPECT_EQ(FPerguntas.size(), 2u);
}

TEST_F(PaginaProdutos, NewProductAndClosingTheForm) {
    FPagina->Gaveta(fpEtiquetas)->Abrir(QStringLiteral("Etiquetas"));
    FPagina->Gaveta(fpFicha)->Abrir(QStringLiteral("Editar produto"));
    FPagina->FichaAlterada = true;
    // Refused: nothing changes.
    FPagina->NovoProduto();
    EXPECT_TRUE(FPagina->FolhaAberta(fpEtiquetas));
    EXPECT_EQ(FPagina->Gaveta(fpFicha)->Titulo->text(), QStringLiteral("Editar produto"));
    // Closing the form drawer asks too, and a refusal keeps it open.
    FPagina->Gaveta(fpFicha)->Fechar();
    EXPECT_TRUE(FPagina->FolhaAberta(fpFicha));
    EXPECT_EQ(FPerguntas.size(), 2u);
    // Discarded: the other sheets close and an empty form opens.
    FDescartar = true;
    FPagina->NovoProduto();
    EXPECT_FALSE(FPagina->FolhaAberta(fpEtiquetas));
    EXPECT_TRUE(FPagina->FolhaAberta(fpFicha));
    EXPECT_EQ(FPagina->Gaveta(fpFicha)->Titulo->text(), QStringLiteral("Novo produto"));
    EXPECT_FALSE(FPagina->FichaAlterada);
}

// The drawers live on the window and may outlive the page: closing them afterwards calls
// nothing of the page.
TEST_F(PaginaProdutos, DrawersOutliveThePage) {
    TPainelLateral* ficha = FPagina->Gaveta(fpFicha);
    TPainelLateral* estoque = FPagina->Gaveta(fpEstoque);
    FPagina->NovoProduto();
    // Beside the form (the toggles would close it): both drawers outlive the page.
    estoque->Abrir(QStringLiteral("Estoque"));
    FPagina->FichaAlterada = true;
    FPagina->Ficha().PainelLinhaProd->show();
    TPainelLinhaProd* linha = FPagina->Ficha().PainelLinhaProd;
    delete FPagina;
    FPagina = nullptr;
    EXPECT_TRUE(ficha->Fechar());
    EXPECT_FALSE(ficha->EstaAberto());
    EXPECT_TRUE(estoque->Fechar());
    linha->Fechar();
    EXPECT_TRUE(FPerguntas.empty());
}

// With the form drawer closed the page's notice goes to the floating pill, centred 76 px
// above the page's bottom.
TEST_F(PaginaProdutos, NoticeWithTheFormClosedFloatsAtTheBottomCentre) {
    FPagina->MostrarAviso(QStringLiteral("Produto salvo."), false);
    TAvisoTela* aviso = FPagina->Aviso();
    EXPECT_EQ(aviso->Texto(), QStringLiteral("Produto salvo."));
    EXPECT_FALSE(aviso->Erro());
    EXPECT_TRUE(FPagina->Ficha().FaixaAviso->isHidden());
    const int largura = std::min(aviso->LarguraIdeal(), 990 - 96);
    EXPECT_EQ(aviso->geometry(), QRect((990 - largura) / 2, 592 - 48 - 76, largura, 48));
    FPagina->MostrarAviso(QString(), false);
    EXPECT_EQ(aviso->Texto(), QString());
    EXPECT_TRUE(aviso->isHidden());
}

// ---- construction and layout, with the window on screen ---------------------------------------

class PaginaProdutosNaTela : public PaginaProdutos {
protected:
    void SetUp() override {
        PaginaProdutos::SetUp();
        FPagina->TravarDesenho = [this] { ++FTravas; };
        FPagina->LiberarDesenho = [this] { ++FLiberacoes; };
        FJanela->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(FJanela.get()));
        FPagina->show();
        FPagina->ArrumarPaginaProdutos();
    }

    // The texts of the labels of a container, in creation order.
    static QStringList Rotulos(QWidget* pai) {
        QStringList textos;
        for (QLabel* r : pai->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
            textos << r->text();
        return textos;
    }

    int FTravas = 0;
    int FLiberacoes = 0;
};

TEST_F(PaginaProdutosNaTela, HeaderAndListAsBuilt) {
    EXPECT_EQ(FPagina->RotuloTitulo->text(), QStringLiteral("Produtos"));
    EXPECT_EQ(FPagina->RotuloTitulo->font().pixelSize(), 26);
    EXPECT_TRUE(FPagina->RotuloTitulo->font().bold());
    EXPECT_EQ(FPagina->BotaoNovoProduto->toolTip(), QStringLiteral("Novo produto"));
    TListView* lista = FPagina->ListaProdutos;
    ASSERT_EQ(lista->Columns.Count(), 6);
    const char* const titulos[] = {"Código", "Produto", "Catálogo", "Estoque", "Preço", ""};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(lista->Columns[i]->Caption, QString::fromUtf8(titulos[i]));
    EXPECT_EQ(lista->AlturaCabecalho, 50);
    EXPECT_EQ(lista->AlturaLinha, 60);
    EXPECT_EQ(lista->ColunaAcao, 5);
    EXPECT_EQ(lista->ColunaLink, 4);
    EXPECT_EQ(lista->ColunaLink2, 3);
    EXPECT_TRUE(FPagina->EdicaoLista().EditorLista->isHidden());
    EXPECT_TRUE(FPagina->BotaoMostrarMais->isHidden());
    EXPECT_TRUE(FPagina->Busca().BotaoPraAprovar->isHidden());
    EXPECT_TRUE(FPagina->BotaoTabelaFood->isHidden());
    EXPECT_EQ(FPagina->IconeEtiquetas->size(), QSize(60, 60));

    // Laid out for the page's 990 x 592.
    // It ends on its last whole row: 50 of header and six rows of 60 in the 436 px below
    // the search.
    EXPECT_EQ(lista->geometry(), QRect(32, 132, 926, 50 + 6 * 60));
    EXPECT_EQ(lista->Columns[0]->Width(), 0);
    EXPECT_EQ(lista->Columns[1]->Width(), 426);
    EXPECT_EQ(FPagina->IconeEtiquetas->pos(), QPoint(909, 8));
    EXPECT_EQ(FPagina->BotaoEstoque->geometry(), QRect(773, 18, 124, 40));
    EXPECT_EQ(FPagina->CampoBusca()->parentWidget()->geometry(), QRect(32, 76, 870, 38));
    EXPECT_EQ(FPagina->BotaoMostrarMais->geometry(), QRect(784, 516, 174, 34));
    // 990 is above the compact limit: the three left buttons show their captions.
    EXPECT_FALSE(FPagina->BotaoImportar->Compacto());
    EXPECT_TRUE(FPagina->BotaoCategorias->isVisible());
    EXPECT_EQ(FPagina->BotaoCategorias->width(), 140);

    // An in-place edit survives a re-layout of the same size and ends when the list resizes.
    FPagina->EdicaoLista().EditorLista->parentWidget()->show();
    FPagina->EdicaoLista().EditorLista->show();
    FPagina->ReorganizarPaginaProdutos();
    EXPECT_TRUE(FPagina->EdicaoLista().EditorLista->isVisibleTo(lista));

    // A narrower window makes them compact; the expiry button shows once it has a count.
    FPagina->resize(900, 592);
    FPagina->BotaoVencimento->DefinirLegenda(QStringLiteral("Vencendo 3"));
    FPagina->BotaoVencimento->Tag = 1;
    FPagina->ReorganizarPaginaProdutos();
    EXPECT_TRUE(FPagina->BotaoImportar->Compacto());
    EXPECT_EQ(FPagina->BotaoImportar->width(), 44);
    EXPECT_FALSE(FPagina->BotaoImportar->toolTip().isEmpty());
    // Compact, they draw only their icon: the layout check reads no caption of theirs.
    for (const QString& defeito : ConferirLayoutTextos(FPagina))
        EXPECT_FALSE(defeito.contains(QLatin1String("TBotaoEstoque"))) << defeito.toStdString();
    EXPECT_TRUE(FPagina->BotaoVencimento->isVisible());
    EXPECT_EQ(FPagina->BotaoVencimento->width(), FPagina->BotaoVencimento->LarguraIdeal(0));
    EXPECT_EQ(lista->width(), 836);
    EXPECT_FALSE(FPagina->EdicaoLista().EditorLista->isVisibleTo(lista));
    EXPECT_EQ(FPagina->EdicaoLista().LinhaEditada(), -1);
    EXPECT_EQ(FTravas, FLiberacoes);
}

// The count shares the header row with the buttons: where they reach it (a narrow page, beside
// the form drawer at 1024 px) it hides instead of running under them, and gives way before any
// button leaves for the "Mais" menu.
TEST_F(PaginaProdutosNaTela, TheCountHidesWhereTheHeaderButtonsReachIt) {
    FPagina->RotuloContagem->setText(QStringLiteral("12 produto(s)"));
    struct TCaso {
        int Largura;
        bool Visivel;
    };
    const TCaso casos[] = {{990, true}, {700, true}, {600, false}, {374, false}, {990, true}};
    for (const TCaso& c : casos) {
        FPagina->resize(c.Largura, 592);
        FPagina->ReorganizarPaginaProdutos();
        EXPECT_EQ(!FPagina->RotuloContagem->isHidden(), c.Visivel) << c.Largura;
        if (c.Visivel) {
            EXPECT_TRUE(FPagina->Titulos->AcoesNoMais().empty()) << c.Largura;
            EXPECT_LT(FPagina->RotuloContagem->x() +
                          QFontMetrics(FPagina->RotuloContagem->font())
                              .horizontalAdvance(FPagina->RotuloContagem->text()),
                      FPagina->Titulos->InicioAcoes())
                << c.Largura;
        }
    }
}

// The header's buttons, left to right: full down to 981 px, icon-only below; then past the
// count's room; then the first ones leave for the "Mais" menu in their order (Categorias,
// Nota (XML), Importar, the counters, Estoque). At every width each one stands whole in the
// row, apart from the others and right of the title, or is in the menu.
TEST_F(PaginaProdutosNaTela, HeaderButtonsGiveWayAndNoneIsLost) {
    for (TBotaoEstoque* b : {FPagina->BotaoVencimento, FPagina->BotaoSemNcm})
        b->Tag = 1;
    FPagina->BotaoVencimento->DefinirLegenda(QStringLiteral("Vencendo 3"));
    FPagina->BotaoSemNcm->DefinirLegenda(QStringLiteral("Sem NCM 12"));
    const std::vector<QWidget*> ordem = {FPagina->BotaoCategorias, FPagina->BotaoNotaXml,
                                         FPagina->BotaoImportar,   FPagina->BotaoSemNcm,
                                         FPagina->BotaoVencimento, FPagina->BotaoEstoque};
    const int fimTitulo = 32 + QFontMetrics(FPagina->RotuloTitulo->font())
                                   .horizontalAdvance(FPagina->RotuloTitulo->text());
    size_t antes = 0;
    bool compactoAntes = false;
    for (int largura = 1400; largura >= 320; largura -= 20) {
        FPagina->resize(largura, 592);
        FPagina->ReorganizarPaginaProdutos();
        const std::vector<QWidget*>& menu = FPagina->Titulos->AcoesNoMais();
        // The menu holds the first ones, more of them the narrower the page.
        ASSERT_LE(menu.size(), ordem.size()) << largura;
        EXPECT_TRUE(std::equal(menu.begin(), menu.end(), ordem.begin())) << largura;
        EXPECT_GE(menu.size(), antes) << largura;
        antes = menu.size();
        // Icon-only once, never full again while narrowing.
        const bool compacto = FPagina->BotaoImportar->Compacto() || !menu.empty();
        EXPECT_TRUE(compacto || !compactoAntes) << largura;
        compactoAntes = compacto;
        std::vector<QRect> lugares{FPagina->IconeEtiquetas->geometry()};
        if (!menu.empty()) lugares.push_back(FPagina->Titulos->BotaoMais()->geometry());
        for (QWidget* b : ordem) {
            if (std::find(menu.begin(), menu.end(), b) != menu.end()) {
                EXPECT_TRUE(b->isHidden()) << largura;
                continue;
            }
            EXPECT_TRUE(b->isVisible()) << largura;
            lugares.push_back(b->geometry());
        }
        for (size_t i = 0; i < lugares.size(); ++i) {
            EXPECT_GT(lugares[i].x(), fimTitulo) << largura;
            // The row ends 11 px past the page's margin, which narrows under 500 px.
            const int margem =
                largura < kLarguraMinimaPaginaProdutos ? kMargemPaginaEstreita : kMargemPagina;
            EXPECT_LE(lugares[i].right() + 1, largura - margem + 11) << largura;
            for (size_t j = 0; j < i; ++j)
                EXPECT_FALSE(lugares[i].intersects(lugares[j])) << largura << " " << i << " " << j;
        }
        if (largura == 1400) {
            EXPECT_FALSE(compacto);
        }
    }
    EXPECT_EQ(antes, ordem.size());  // at 320 only the label icon and "Mais" stand
}

// At a 1024-px window (the page beside the side menu), with both counters showing and with
// each of its sheets open in turn: every header action is on screen or in the "Mais" menu,
// the layout check finds none out of reach, and a menu entry does what its button does.
TEST_F(PaginaProdutosNaTela, AtATenTwentyFourWindowEveryHeaderActionIsReachable) {
    FJanela->resize(1024, 600);
    FPagina->setGeometry(210, 56, 814, 544);
    for (TBotaoEstoque* b : {FPagina->BotaoVencimento, FPagina->BotaoSemNcm})
        b->Tag = 1;
    FPagina->BotaoVencimento->DefinirLegenda(QStringLiteral("Vencendo 3"));
    FPagina->BotaoSemNcm->DefinirLegenda(QStringLiteral("Sem NCM 12"));
    auto semAcaoPerdida = [this](const char* estado) {
        for (const QString& d : ConferirLayoutTextos(FJanela.get()))
            EXPECT_FALSE(d.contains(QLatin1String("header action out of reach")))
                << estado << ": " << d.toStdString();
        const std::vector<QWidget*>& menu = FPagina->Titulos->AcoesNoMais();
        for (TBotaoEstoque* b :
             {FPagina->BotaoCategorias, FPagina->BotaoNotaXml, FPagina->BotaoImportar,
              FPagina->BotaoSemNcm, FPagina->BotaoVencimento, FPagina->BotaoEstoque})
            EXPECT_TRUE(b->isVisible() || std::find(menu.begin(), menu.end(), b) != menu.end())
                << estado << ": " << b->Legenda().toStdString();
    };
    FPagina->ReorganizarPaginaProdutos();
    semAcaoPerdida("no sheet");
    ASSERT_FALSE(FPagina->Titulos->AcoesNoMais().empty());
    EXPECT_EQ(FPagina->Titulos->AcoesNoMais().front(), FPagina->BotaoCategorias);
    TPaginaProdutos* pagina = FPagina;
    const std::function<void()> alternancias[] = {
        [pagina] { pagina->AlternarPainelEstoque(); },
        [pagina] { pagina->AlternarPainelEtiquetas(); },
        [pagina] { pagina->AlternarPainelImportar(); },
        [pagina] { pagina->AlternarPainelCategorias(); },
    };
    for (const std::function<void()>& alternar : alternancias) {
        alternar();
        ASSERT_GT(FPagina->LarguraFolhasAbertas(), 0);
        semAcaoPerdida("a sheet open");
        alternar();
    }
    EXPECT_EQ(FPagina->LarguraFolhasAbertas(), 0);
    // "Categorias" from the menu opens the categories drawer, as its button does.
    FPagina->Titulos->AbrirMenuMais();
    QMenu* menu = FPagina->Titulos->MenuMais();
    ASSERT_NE(menu, nullptr);
    ASSERT_FALSE(menu->actions().isEmpty());
    EXPECT_EQ(menu->actions().front()->text(), QStringLiteral("Categorias"));
    menu->actions().front()->trigger();
    EXPECT_TRUE(FPagina->FolhaAberta(fpCategorias));
    menu->close();
    FPagina->FecharFolha(fpCategorias);
}

TEST_F(PaginaProdutosNaTela, EstoqueButtonSizes) {
    TBotaoEstoque* b = FPagina->BotaoEstoque;
    EXPECT_EQ(b->Legenda(), QStringLiteral("Estoque"));
    const int ideal = b->LarguraIdeal(0);
    EXPECT_GT(ideal, 72);
    EXPECT_EQ(b->LarguraIdeal(ideal + 50), ideal + 50);
    b->DefinirLegenda(QStringLiteral("Estoque e mais texto"));
    EXPECT_GT(b->LarguraIdeal(0), ideal);
    // Compact: the caption becomes the tool tip; the same value twice changes nothing.
    b->DefinirCompacto(true);
    EXPECT_EQ(b->toolTip(), b->Legenda());
    b->setToolTip(QStringLiteral("x"));
    b->DefinirCompacto(true);
    EXPECT_EQ(b->toolTip(), QStringLiteral("x"));
    b->DefinirCompacto(false);
    EXPECT_TRUE(b->toolTip().isEmpty());
}

TEST_F(PaginaProdutosNaTela, FormHoldsEveryField) {
    QWidget* c = FPagina->Ficha().ConteudoFicha;
    EXPECT_EQ(Rotulos(c), (QStringList{
                              QStringLiteral("Código (código de barras)"),
                              QStringLiteral("Nome do produto"),
                              QStringLiteral("Categoria"),
                              QStringLiteral("Estoque"),
                              QStringLiteral("Unidade"),
                              QString(),  // the stock help, set by the form
                              QStringLiteral("NCM"),
                              QStringLiteral("Validade (dd/mm/aaaa)"),
                              QStringLiteral("Vender no catálogo de quanto em quanto (produto "
                                             "de peso)"),
                              QStringLiteral("Cópias da etiqueta"),
                              QStringLiteral("Dias de validade (balança)"),
                              QStringLiteral("Clique na impressora ao lado do Salvar: salva o "
                                             "produto e manda a etiqueta para a fila de "
                                             "impressão."),
                          }));
    EXPECT_EQ(Rotulos(FPagina->Ficha().CaixaPreco).mid(0, 3),
              (QStringList{QStringLiteral("Custo (R$)"), QStringLiteral("Margem (%)"),
                           QStringLiteral("Preço normal")}));
    struct TCampo {
        QLineEdit* Campo;
        QRect Anel;  // the frame, in its parent
        bool Numerico;
    };
    const TCampo campos[] = {
        {FPagina->Ficha().CampoCodigo, {24, 36, 322, 38}, false},
        {FPagina->Ficha().CampoNome, {24, 102, 392, 38}, false},
        {FPagina->Ficha().CampoCusto, {12, 28, 112, 38}, true},
        {FPagina->Ficha().CampoMargem, {140, 28, 112, 38}, true},
        {FPagina->Ficha().CampoPreco, {268, 28, 112, 38}, true},
        {FPagina->Ficha().CampoPromocional, {268, 102, 112, 38}, true},
        {FPagina->Ficha().CampoEstoque, {24, 422, 188, 38}, true},
        {FPagina->Ficha().CampoNcm, {24, 522, 188, 38}, false},
        {FPagina->Ficha().CampoValidade, {228, 522, 188, 38}, false},
        {FPagina->Ficha().CampoCopias, {24, 786, 100, 38}, true},
        {FPagina->Ficha().CampoDiasValidade, {228, 786, 100, 38}, true},
    };
    for (const TCampo& f : campos) {
        EXPECT_EQ(f.Campo->parentWidget()->geometry(), f.Anel) << f.Anel.x() << "," << f.Anel.y();
        EXPECT_EQ(bool(f.Campo->alignment() & Qt::AlignRight), f.Numerico) << f.Anel.y();
    }
    EXPECT_EQ(FPagina->Ficha().CampoValidade->maxLength(), 10);
    EXPECT_EQ(FPagina->Ficha().CampoCopias->text(), QStringLiteral("1"));
    EXPECT_EQ(FPagina->Ficha().CampoCopias->maxLength(), 2);
    EXPECT_EQ(FPagina->Ficha().CampoDiasValidade->maxLength(), 3);
    EXPECT_EQ(FPagina->Ficha().CaixaPreco->geometry(), QRect(24, 220, 392, 162));
    EXPECT_EQ(FPagina->Ficha().CaixaPreco->Cor(), QColor(221, 243, 228));
    EXPECT_EQ(FPagina->Ficha().FotoProduto->geometry(), QRect(358, 28, 58, 58));
    EXPECT_EQ(FPagina->Ficha().ComboUnidade->Items.Count(), 10);
    EXPECT_EQ(FPagina->Ficha().ComboPasso->ObterTexto(), QStringLiteral("500 g (padrão)"));
    EXPECT_FALSE(FPagina->Ficha().ComboPasso->isEnabled());
    EXPECT_EQ(FPagina->Ficha().MarcaPeso->Caption(), QStringLiteral("Vendido por peso (balança)"));
    EXPECT_EQ(FPagina->Ficha().MarcaBalanca->geometry(), QRect(24, 602, 226, 24));
    EXPECT_EQ(FPagina->Ficha().MarcaPrecoNoCaixa->geometry(), QRect(24, 632, 392, 24));
    EXPECT_EQ(FPagina->Ficha().ChaveCatalogo->TextoTitulo(), QStringLiteral("No catálogo"));
    EXPECT_FALSE(FPagina->Ficha().ChaveCatalogo->Habilitado());
    EXPECT_EQ(FPagina->BotaoSalvar->Legenda(), QStringLiteral("Salvar (Ctrl+S)"));
    for (QWidget* oculto : std::initializer_list<QWidget*>{
             FPagina->Ficha().BotaoAprovar, FPagina->Ficha().BotaoLixeira,
             FPagina->Ficha().BotaoExcluir, FPagina->Ficha().BotaoFiscal,
             FPagina->Ficha().BotaoComplementos, FPagina->Ficha().BotaoLinhaDoTempo,
             FPagina->Ficha().BotaoNovaCategoria, FPagina->Ficha().FaixaAviso,
             FPagina->Ficha().PainelLinhaProd, FPagina->Ficha().PainelFiscalProd,
             FPagina->Ficha().PainelComplementos})
        EXPECT_TRUE(oculto->isHidden());
}

// Opening the form narrows the list by the drawer; the form scrolls with its own bar.
// Beside the form in a 1366 x 768 window the names of the sample shop are not shortened while
// other columns have room to spare: the pill leaves, the stock and the price stay.
TEST_F(PaginaProdutosNaTela, BesideTheFormTheNamesAreNotShortened) {
    FJanela->resize(1366, 768);
    FPagina->setGeometry(210, 56, 1156, 660);
    TListView* lista = FPagina->ListaProdutos;
    const char* const nomes[] = {"Arroz Agulhinha Tipo 1 5kg", "Café Torrado e Moído 500g",
                                 "Macarrão Espaguete 500g"};
    for (const char* nome : nomes) {
        TListItem* item = lista->Items.Add();
        item->Caption = QStringLiteral("7896006711117");
        item->Subtitulo = QStringLiteral("Código 7896006711117  ·  UN");
        item->EstadoCatalogo = 1;
        item->SubItems << QString::fromUtf8(nome) << QString() << QStringLiteral("48")
                       << QStringLiteral("R$ 7,49") << QString();
        item->ValorAntigo = QStringLiteral("9,49");
    }
    FPagina->NovoProduto();
    ASSERT_TRUE(FPagina->GavetaFicha->isVisible());
    ASSERT_EQ(lista->width(), 1156 - 440 - 64);
    EXPECT_EQ(lista->Columns[2]->Width(), 0);
    for (int c : {1, 3, 4, 5})
        EXPECT_GT(lista->Columns[c]->Width(), 0) << c;
    for (int linha = 0; linha < lista->Items.Count(); ++linha)
        for (int c = 1; c <= 4; ++c)
            EXPECT_FALSE(lista->TextoCortado(linha, c)) << nomes[linha] << " coluna " << c;
}

TEST_F(PaginaProdutosNaTela, FormDrawerAndItsOwnScrollBar) {
    FPagina->NovoProduto();
    ASSERT_TRUE(FPagina->GavetaFicha->isVisible());
    EXPECT_EQ(FPagina->ListaProdutos->width(), 990 - 440 - 64);
    // The catalogue pill and the stock have left (the name would go under 260 for them); the
    // price stays at its narrow list's minimum and the rest fits the list.
    EXPECT_EQ(FPagina->ListaProdutos->Columns[1]->Width(), 310);
    EXPECT_EQ(FPagina->ListaProdutos->Columns[2]->Width(), 0);
    EXPECT_EQ(FPagina->ListaProdutos->Columns[3]->Width(), 0);
    EXPECT_EQ(FPagina->ListaProdutos->Columns[4]->Width(), 132);
    int soma = 0;
    for (int c = 0; c < FPagina->ListaProdutos->Columns.Count(); ++c)
        soma += FPagina->ListaProdutos->Columns[c]->Width();
    EXPECT_LE(soma, FPagina->ListaProdutos->width());
    // The drawer's body is 700 - 56 high: bar 72, viewport 572, content 854 (a new product
    // shows no sale step: the label rows close up under the catalogue switch).
    EXPECT_EQ(FPagina->GavetaFicha->Corpo->size(), QSize(440, 644));
    EXPECT_EQ(FPagina->Ficha().BarraInferior->geometry(), QRect(0, 572, 440, 72));
    EXPECT_EQ(FPagina->RolagemFicha->geometry(), QRect(0, 0, 440, 572));
    EXPECT_EQ(FPagina->Ficha().ConteudoFicha->size(), QSize(440, 854));
    EXPECT_EQ(FPagina->Ficha().RotuloCopias->y(), 696);
    EXPECT_EQ(FPagina->Ficha().CampoCopias->parentWidget()->y(), 716);
    // No photo beside the code of a product never saved: the field takes the row.
    EXPECT_TRUE(FPagina->Ficha().FotoProduto->isHidden());
    EXPECT_EQ(FPagina->Ficha().CampoCodigo->parentWidget()->geometry(), QRect(24, 36, 392, 38));
    EXPECT_EQ(FPagina->BotaoSalvar->geometry(), QRect(24, 16, 344, 40));
    EXPECT_EQ(FPagina->Ficha().BotaoEtiqueta->geometry(), QRect(376, 16, 40, 40));
    TBarraRolagem* barra = FPagina->Ficha().BarraFicha;
    ASSERT_TRUE(barra->isVisible());
    EXPECT_EQ(barra->geometry(), QRect(428, 0, 12, 572));
    QScrollBar* rolagem = FPagina->RolagemFicha->verticalScrollBar();
    EXPECT_EQ(rolagem->maximum(), 854 - 572);
    EXPECT_EQ(rolagem->value(), 0);

    // Thumb 572 x 564 / 854 = 377 high at 4: a click below it pages down (to the end).
    QTest::mouseClick(barra, Qt::LeftButton, {}, QPoint(6, 500));
    EXPECT_EQ(rolagem->value(), 282);
    QTest::mouseClick(barra, Qt::LeftButton, {}, QPoint(6, 20));
    EXPECT_EQ(rolagem->value(), 0);
    // The wheel scrolls the form although the scroll box shows no bar of its own.
    {
        const QPoint centro = FPagina->RolagemFicha->viewport()->rect().center();
        QWheelEvent roda(centro, FPagina->RolagemFicha->viewport()->mapToGlobal(centro), QPoint(),
                         QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(FPagina->RolagemFicha->viewport(), &roda);
        EXPECT_GT(rolagem->value(), 0);
        rolagem->setValue(0);
    }
    // Dragging the thumb to the bottom shows the last buttons.
    FPagina->Ficha().BotaoLinhaDoTempo->show();
    FPagina->ReorganizarPaginaProdutos();
    EXPECT_EQ(FPagina->Ficha().BotaoLinhaDoTempo->geometry(), QRect(24, 766, 150, 36));
    QTest::mousePress(barra, Qt::LeftButton, {}, QPoint(6, 100));
    EXPECT_TRUE(barra->Arrastando());
    QTest::mouseMove(barra, QPoint(6, 560));
    QTest::mouseRelease(barra, Qt::LeftButton, {}, QPoint(6, 560));
    EXPECT_FALSE(barra->Arrastando());
    EXPECT_EQ(rolagem->value(), 854 - 572);
    const QPoint topo =
        FPagina->Ficha().BotaoLinhaDoTempo->mapTo(FPagina->RolagemFicha, QPoint(0, 0));
    EXPECT_GE(topo.y(), 0);
    EXPECT_LE(topo.y() + 36, 572);

    // The trash, when the product may go, takes room from "Salvar".
    FPagina->Ficha().BotaoExcluir->Tag = 1;
    FPagina->ReorganizarPaginaProdutos();
    EXPECT_TRUE(FPagina->Ficha().BotaoLixeira->isVisible());
    EXPECT_EQ(FPagina->BotaoSalvar->width(), 296);
    EXPECT_EQ(FPagina->Ficha().BotaoLixeira->geometry(), QRect(376, 16, 40, 40));
    EXPECT_TRUE(FPagina->Ficha().BotaoExcluir->isHidden());

    // With the notice strip showing the bar is 128 high and the viewport 56 lower.
    FPagina->Ficha().FaixaAviso->show();
    FPagina->ReorganizarPaginaProdutos();
    EXPECT_EQ(FPagina->Ficha().BarraInferior->geometry(), QRect(0, 516, 440, 128));
    EXPECT_EQ(FPagina->RolagemFicha->height(), 516);
    EXPECT_EQ(FPagina->Ficha().FaixaAviso->geometry(), QRect(24, 10, 392, 48));
    EXPECT_EQ(FPagina->BotaoSalvar->y(), 72);
    EXPECT_EQ(rolagem->maximum(), 854 - 516);
    // A refused save that explains itself at length: the strip grows to its lines, the text
    // stays inside it and the buttons stay below it, all inside the drawer.
    for (const QString& texto :
         {QStringLiteral("Não consegui salvar: o servidor recusou o produto porque o código de "
                         "barras já está em outro produto desta loja, confira e tente de novo."),
          QStringLiteral("Salvo.")}) {
        FPagina->MostrarAviso(texto, true);
        const QLabel* rotulo = FPagina->Ficha().TextoFaixaAviso;
        const bool cabe = rotulo->wordWrap()
                              ? rotulo->heightForWidth(rotulo->width()) <= rotulo->height()
                              : rotulo->fontMetrics().horizontalAdvance(texto) <= rotulo->width();
        EXPECT_TRUE(cabe) << texto.size();
        EXPECT_LE(rotulo->geometry().bottom(), FPagina->Ficha().FaixaAviso->height())
            << texto.size();
        EXPECT_LE(FPagina->Ficha().FaixaAviso->geometry().bottom(), FPagina->BotaoSalvar->y() - 8);
        EXPECT_LE(FPagina->Ficha().BarraInferior->geometry().bottom() + 1, 644);
        EXPECT_EQ(FPagina->RolagemFicha->height(), FPagina->Ficha().BarraInferior->y());
    }
    EXPECT_EQ(FPagina->Ficha().FaixaAviso->geometry(), QRect(24, 10, 392, 48));
    EXPECT_EQ(FPagina->BotaoSalvar->y(), 72);
    FPagina->Ficha().FaixaAviso->hide();
    FPagina->ReorganizarPaginaProdutos();
    EXPECT_EQ(FPagina->RolagemFicha->height(), 572);

    // A sub-panel covers the body and hides the bottom bar.
    FPagina->Ficha().PainelFiscalProd->show();
    FPagina->ReorganizarPaginaProdutos();
    EXPECT_EQ(FPagina->Ficha().PainelFiscalProd->geometry(), QRect(0, 0, 440, 644));
    EXPECT_TRUE(FPagina->Ficha().BarraInferior->isHidden());
    FPagina->Ficha().PainelFiscalProd->Fechar();
    EXPECT_TRUE(FPagina->Ficha().BarraInferior->isVisible());

    // A tall window fits the form: no own bar.
    FJanela->resize(1200, 1200);
    FPagina->ReorganizarPaginaProdutos();
    EXPECT_EQ(FPagina->GavetaFicha->height(), 1200);
    EXPECT_TRUE(FPagina->Ficha().BarraFicha->isHidden());
    EXPECT_EQ(FTravas, FLiberacoes);
}

// Header toggles open and close their sheet; the page narrows by the widest open sheet and
// every re-layout from a sheet takes the redraw lock.
TEST_F(PaginaProdutosNaTela, TogglesAndSheetWidths) {
    const int largura = FPagina->ListaProdutos->width();
    FTravas = FLiberacoes = 0;
    QTest::mouseClick(FPagina->BotaoEstoque, Qt::LeftButton);
    ASSERT_TRUE(FPagina->FolhaAberta(fpEstoque));
    EXPECT_EQ(FPagina->FolhaLateral(fpEstoque)->Largura(), 520);
    EXPECT_EQ(FPagina->Gaveta(fpEstoque)->geometry(), QRect(1200 - 520, 0, 520, 700));
    EXPECT_EQ(FPagina->LarguraFolhasAbertas(), 520);
    // The page left beside it is under 500 px: its margins narrow from 32 to 20.
    EXPECT_EQ(FPagina->ListaProdutos->width(), largura - 520 + 24);
    EXPECT_GT(FTravas, 0);
    EXPECT_EQ(FTravas, FLiberacoes);

    // One drawer at a time: the labels replace the stock sheet.
    FPagina->AlternarPainelEtiquetas();
    EXPECT_TRUE(FPagina->FolhaAberta(fpEtiquetas));
    EXPECT_FALSE(FPagina->FolhaAberta(fpEstoque));
    EXPECT_EQ(FPagina->LarguraFolhasAbertas(), 440);
    EXPECT_EQ(FPagina->ListaProdutos->width(), largura - 440);
    FPagina->AlternarPainelEtiquetas();
    EXPECT_EQ(FPagina->ListaProdutos->width(), largura);

    // Each header button toggles its own sheet.
    struct TCaso {
        TPainel* Botao;
        int Folha;
    };
    const TCaso casos[] = {
        {FPagina->IconeEtiquetas, fpEtiquetas},
        {FPagina->BotaoImportar, fpImportar},
        {FPagina->BotaoNotaXml, fpEntrada},
        {FPagina->BotaoCategorias, fpCategorias},
    };
    for (const TCaso& c : casos) {
        QTest::mouseClick(c.Botao, Qt::LeftButton);
        EXPECT_TRUE(FPagina->FolhaAberta(c.Folha)) << c.Folha;
        QTest::mouseClick(c.Botao, Qt::LeftButton);
        EXPECT_FALSE(FPagina->FolhaAberta(c.Folha)) << c.Folha;
    }
    // The price table keeps the Food page's platform while open.
    FPagina->AlternarTabelaFood();
    ASSERT_TRUE(FPagina->FolhaAberta(fpTabelaFood));
    FPagina->AoMudarPlataformaFood(2);
    EXPECT_EQ(FPagina->TabelaFood()->Plataforma(), 2);
    FPagina->AlternarTabelaFood();
    FPagina->AoMudarPlataformaFood(1);
    EXPECT_EQ(FPagina->TabelaFood()->Plataforma(), 2);
    EXPECT_EQ(FTravas, FLiberacoes);
}

// The page over the backend stand-in with a local product list: the toggles' one-drawer rule,
// the header counters and the sheets' callbacks into the page.
class PaginaProdutosCabecalho : public ov::teste::TTesteBackend {
protected:
    void SetUp() override {
        TTesteBackend::SetUp();
        ov::teste::GarantirAplicacao();
        ov::teste::EntrarSessaoTeste({.Renovacao = std::nullopt, .Papel = "dono"});
        DefinirModoDemo(false);
        CadastroProdutos().Limpar();
        FJanela = std::make_unique<QWidget>();
        FJanela->resize(1200, 700);
        FPagina = new TPaginaProdutos(FJanela.get());
        FPagina->setGeometry(210, 56, 990, 592);
        FPagina->Perguntar = [this](const QString& titulo, const QString&, const QString&,
                                    const QString&) {
            FPerguntas.push_back(titulo);
            return FDescartar;
        };
        FPagina->Ficha().LerCategorias = [this](TCats& lista, std::string&) {
            lista = FCategorias;
            return true;
        };
        FPagina->Busca().Buscar = [](const std::string&, int, TProds& lista, bool& temMais,
                                     std::string&) {
            lista.clear();
            temMais = false;
            return true;
        };
        FPagina->Busca().ContarAguardando = [] { return 0; };
        FJanela->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(FJanela.get()));
        FPagina->show();
    }
    void TearDown() override {
        FJanela.reset();
        CadastroProdutos().Limpar();
        AlterarAjustesDemo([](TAjustesDemo& a) { a.Ncm.reset(); });
        AlterarAjustesDemo([](TAjustesDemo& a) { a.Aviso.reset(); });
        TTesteBackend::TearDown();
    }
    // The local list: one product per (validade, ncm).
    void Lista(const std::vector<std::pair<std::string, std::string>>& produtos) {
        std::string json = "[";
        int n = 0;
        for (const auto& [validade, ncm] : produtos) {
            if (n) json += ",";
            ++n;
            json += R"({"id":"p)" + std::to_string(n) + R"(","codigo":"10)" + std::to_string(n) +
                    R"(","nome":"Produto )" + std::to_string(n) +
                    R"(","preco":5,"unidade_comercial":"UN","validade":")" + validade +
                    R"(","ncm":")" + ncm + R"("})";
        }
        json += "]";
        ASSERT_TRUE(GravarArquivoAtomico(PastaDados() + "produtos-emp-1.json", json));
        CadastroProdutos().Limpar();
        ASSERT_TRUE(CarregarProdutosLocal());
    }
    static std::string Dia(int dias) {
        return QDate::currentDate()
            .addDays(dias)
            .toString(QStringLiteral("yyyy-MM-dd"))
            .toStdString();
    }
    std::vector<int> Abertas() {
        std::vector<int> abertas;
        for (int i = 0; i < kQtdFolhasProduto; ++i)
            if (FPagina->FolhaAberta(i)) abertas.push_back(i);
        return abertas;
    }

    std::unique_ptr<QWidget> FJanela;
    TPaginaProdutos* FPagina = nullptr;
    std::vector<QString> FPerguntas;
    bool FDescartar = false;
    TCats FCategorias{{"c1", "Bebidas"}, {"c2", "Doces"}};
};

// A toggle or the new-product command as a call on the page.
std::function<void(TPaginaProdutos&)> Chamar(void (TPaginaProdutos::*metodo)()) {
    return [metodo](TPaginaProdutos& pagina) { (pagina.*metodo)(); };
}

TEST_F(PaginaProdutosCabecalho, TogglesKeepOneDrawerOpen) {
    using TAlternar = std::function<void(TPaginaProdutos&)>;
    struct TCaso {
        const char* Nome;
        std::vector<TAlternar> Antes;
        bool FormularioAlterado;
        bool Descartar;
        TAlternar Clique;
        std::vector<int> Abertas;
        size_t Perguntas;
    };
    const std::vector<TCaso> casos = {
        {"its own sheet closes",
         {Chamar(&TPaginaProdutos::AlternarPainelEstoque)},
         false,
         false,
         Chamar(&TPaginaProdutos::AlternarPainelEstoque),
         {},
         0},
        {"another sheet replaces it",
         {Chamar(&TPaginaProdutos::AlternarPainelEstoque)},
         false,
         false,
         Chamar(&TPaginaProdutos::AlternarPainelImportar),
         {fpImportar},
         0},
        {"labels replace the expiry sheet",
         {Chamar(&TPaginaProdutos::AlternarPainelVencimento)},
         false,
         false,
         Chamar(&TPaginaProdutos::AlternarPainelEtiquetas),
         {fpEtiquetas},
         0},
        {"Sem NCM leaves the categories open",
         {Chamar(&TPaginaProdutos::AlternarPainelCategorias)},
         false,
         false,
         Chamar(&TPaginaProdutos::AlternarPainelNcm),
         {fpCategorias, fpNcm},
         0},
        {"then another closes both",
         {Chamar(&TPaginaProdutos::AlternarPainelCategorias),
          Chamar(&TPaginaProdutos::AlternarPainelNcm)},
         false,
         false,
         Chamar(&TPaginaProdutos::AlternarPainelEntrada),
         {fpEntrada},
         0},
        {"categories close Sem NCM",
         {Chamar(&TPaginaProdutos::AlternarPainelNcm)},
         false,
         false,
         Chamar(&TPaginaProdutos::AlternarPainelCategorias),
         {fpCategorias},
         0},
        {"a clean form closes without asking",
         {Chamar(&TPaginaProdutos::NovoProduto)},
         false,
         false,
         Chamar(&TPaginaProdutos::AlternarPainelEstoque),
         {fpEstoque},
         0},
        {"unsaved changes kept: nothing opens",
         {Chamar(&TPaginaProdutos::NovoProduto)},
         true,
         false,
         Chamar(&TPaginaProdutos::AlternarPainelEstoque),
         {fpFicha},
         1},
        {"unsaved changes discarded",
         {Chamar(&TPaginaProdutos::NovoProduto)},
         true,
         true,
         Chamar(&TPaginaProdutos::AlternarPainelCategorias),
         {fpCategorias},
         1},
    };
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.Nome);
        for (int i = 0; i < kQtdFolhasProduto; ++i)
            if (FPagina->FolhaAberta(i)) FPagina->Gaveta(i)->hide();
        FPagina->FichaAlterada = false;
        FPerguntas.clear();
        for (const TAlternar& antes : c.Antes)
            antes(*FPagina);
        FPagina->FichaAlterada = c.FormularioAlterado;
        FDescartar = c.Descartar;
        c.Clique(*FPagina);
        EXPECT_EQ(Abertas(), c.Abertas);
        EXPECT_EQ(FPerguntas.size(), c.Perguntas);
    }
    // The categories drawer holds the editor over its whole body.
    ASSERT_TRUE(FPagina->FolhaAberta(fpCategorias));
    EXPECT_TRUE(FPagina->PainelCategorias->isVisible());
    EXPECT_EQ(FPagina->PainelCategorias->geometry(), FPagina->Gaveta(fpCategorias)->Corpo->rect());
    FPagina->PainelCategorias->Voltar();
    EXPECT_FALSE(FPagina->FolhaAberta(fpCategorias));
    // "Nova categoria" in the form opens the same drawer.
    FPagina->NovoProduto();
    QTest::mouseClick(FPagina->Ficha().BotaoNovaCategoria, Qt::LeftButton);
    EXPECT_EQ(Abertas(), std::vector<int>{fpCategorias});
}

TEST_F(PaginaProdutosCabecalho, ThePriceTableOpensInTheFoodPagesPlatform) {
    FPagina->AlternarTabelaFood();
    EXPECT_EQ(FPagina->TabelaFood()->Plataforma(), 0);  // no window services: both platforms
    FPagina->AlternarTabelaFood();
    int preparos = 0;
    FPagina->PrepararTabelaFood = [&] {
        ++preparos;
        return 2;
    };
    FPagina->AlternarPainelEstoque();
    FPagina->AlternarTabelaFood();
    EXPECT_EQ(preparos, 1);
    EXPECT_EQ(FPagina->TabelaFood()->Plataforma(), 2);
    EXPECT_EQ(Abertas(), std::vector<int>{fpTabelaFood});
    FPagina->AlternarTabelaFood();  // closing asks nothing
    EXPECT_EQ(preparos, 1);
}

TEST_F(PaginaProdutosCabecalho, ABusyImportRefusesAndWhatClosedStaysClosed) {
    FPagina->AlternarPainelEtiquetas();
    ASSERT_TRUE(FPagina->FolhaAberta(fpEtiquetas));
    bool importando = true;
    int recusas = 0;
    FPagina->Folha(fpImportar).EstaAberto = [&] { return importando; };
    FPagina->Folha(fpImportar).Fechar = [&] {
        ++recusas;
        return false;
    };
    FPagina->AlternarPainelEstoque();
    EXPECT_EQ(recusas, 1);
    EXPECT_FALSE(FPagina->FolhaAberta(fpEtiquetas));
    EXPECT_FALSE(FPagina->FolhaAberta(fpEstoque));
    importando = false;
    FPagina->AlternarPainelEstoque();
    EXPECT_TRUE(FPagina->FolhaAberta(fpEstoque));
}

TEST_F(PaginaProdutosCabecalho, ExpiryAndNcmCounters) {
    struct TCaso {
        std::vector<std::pair<std::string, std::string>> Produtos;
        bool Visivel;
        QString Legenda;
    };
    const std::string ok = "22030000";
    const std::vector<TCaso> casos = {
        {{{Dia(0), ok}, {Dia(3), ok}, {Dia(7), ok}, {Dia(-1), ok}, {Dia(-30), ok}, {Dia(8), ok}},
         true,
         QStringLiteral("Vencendo 3")},
        {{{Dia(-1), ok}, {Dia(-2), ok}, {Dia(30), ok}, {"", ok}},
         true,
         QStringLiteral("Vencidos 2")},
        {{{Dia(30), ok}, {"", ok}}, false, QString()},
    };
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.Legenda.toStdString());
        Lista(c.Produtos);
        FPagina->AtualizarBotaoVencimento();
        EXPECT_EQ(FPagina->BotaoVencimento->Tag, c.Visivel ? 1 : 0);
        EXPECT_EQ(FPagina->BotaoVencimento->isVisible(), c.Visivel);
        if (c.Visivel) {
            EXPECT_EQ(FPagina->BotaoVencimento->Legenda(), c.Legenda);
        }
    }
    // "Sem NCM": the products whose NCM is not valid.
    Lista({{"", "123"}, {"", ""}, {"", ok}});
    FPagina->AtualizarBotaoSemNcm();
    EXPECT_EQ(FPagina->BotaoSemNcm->Tag, 1);
    EXPECT_EQ(FPagina->BotaoSemNcm->Legenda(), QStringLiteral("Sem NCM 2"));
    EXPECT_TRUE(FPagina->BotaoSemNcm->isVisible());
    Lista({{"", ok}});
    FPagina->AtualizarBotaoSemNcm();
    EXPECT_EQ(FPagina->BotaoSemNcm->Tag, 0);
    EXPECT_FALSE(FPagina->BotaoSemNcm->isVisible());
    // Demo: OV_DEMO_NCM sets the number (a text that is no number leaves it) and
    // OV_DEMO_AVISO shows as a pill.
    DefinirModoDemo(true);
    AlterarAjustesDemo([&](TAjustesDemo& a) { a.Ncm = "12"; });
    AlterarAjustesDemo([&](TAjustesDemo& a) { a.Aviso = "Tudo certo por aqui."; });
    FPagina->AtualizarBotaoSemNcm();
    EXPECT_EQ(FPagina->BotaoSemNcm->Legenda(), QStringLiteral("Sem NCM 12"));
    EXPECT_EQ(FPagina->AvisoFlutuante()->Texto(), QStringLiteral("Tudo certo por aqui."));
    AlterarAjustesDemo([&](TAjustesDemo& a) { a.Ncm = "muitos"; });
    TProds semNcm;
    const int n = ListarProdutosSemNcm(semNcm);
    FPagina->AtualizarBotaoSemNcm();
    EXPECT_EQ(FPagina->BotaoSemNcm->Tag, n >= 1 ? 1 : 0);
    DefinirModoDemo(false);
}

TEST_F(PaginaProdutosCabecalho, SheetsOpenProductsAndTheCategoriesComboFollows) {
    Lista({{Dia(2), "22030000"}, {Dia(-3), ""}});
    FPagina->AlternarPainelVencimento();
    ASSERT_TRUE(FPagina->FolhaAberta(fpVencimento));
    FPagina->FichaAlterada = true;  // no question here
    FPagina->AbrirProdutoDoVencimento("p2");
    EXPECT_FALSE(FPagina->FolhaAberta(fpVencimento));
    EXPECT_TRUE(FPagina->GavetaFicha->EstaAberto());
    EXPECT_EQ(FPagina->Ficha().ProdutoFicha.id, "p2");
    EXPECT_EQ(FPagina->Ficha().CampoNome->text(), QStringLiteral("Produto 2"));
    EXPECT_FALSE(FPagina->FichaAlterada);
    EXPECT_TRUE(FPerguntas.empty());
    FPagina->AbrirProdutoDoNcm("p404");  // not in the list: nothing
    EXPECT_EQ(FPagina->Ficha().ProdutoFicha.id, "p2");

    // A category renamed or deleted reloads the combo and keeps the choice; a new one is
    // chosen in the open form and marks it changed.
    FPagina->ComboCategoria->DefinirIndice(2);
    FCategorias = {{"c1", "Bebidas"}, {"c2", "Doces finos"}, {"c9", "Padaria"}};
    FPagina->AoMudarCategorias("");
    EXPECT_EQ(FPagina->ComboCategoria->ObterTexto(), QStringLiteral("Doces finos"));
    EXPECT_FALSE(FPagina->FichaAlterada);
    FPagina->AoMudarCategorias("c9");
    EXPECT_EQ(FPagina->ComboCategoria->ObterTexto(), QStringLiteral("Padaria"));
    EXPECT_TRUE(FPagina->FichaAlterada);
    // With the form closed the combo follows but nothing is marked.
    FPagina->FichaAlterada = false;
    FPagina->GavetaFicha->Fechar();
    FCategorias.push_back({"c10", "Frios"});
    FPagina->AoMudarCategorias("c10");
    EXPECT_EQ(FPagina->ComboCategoria->ObterTexto(), QStringLiteral("Frios"));
    EXPECT_FALSE(FPagina->FichaAlterada);
}

TEST_F(PaginaProdutosCabecalho, TheBadgeFollowsTheLabelSheetAndTheEditorsCopiesReachIt) {
    Api->Responder("GET", "/rest/v1/produtos", 200,
                   R"([{"id":"a","codigo":"1","nome":"A"},{"id":"b","codigo":"2","nome":"B"}])");
    FPagina->AtualizarContagemEtiquetas();
    EXPECT_EQ(FPagina->IconeEtiquetas->Contagem(), 2);
    FPagina->PainelEtiquetas()->DefinirContagem(120);
    EXPECT_EQ(FPagina->IconeEtiquetas->Contagem(), 120);
    // A failed load leaves the badge.
    Api->Responder("GET", "/rest/v1/produtos", 500, "{}");
    FPagina->AtualizarContagemEtiquetas();
    EXPECT_EQ(FPagina->IconeEtiquetas->Contagem(), 120);
    FPagina->DefinirCopiasPendente("a", 5);
    EXPECT_EQ(FPagina->PainelEtiquetas()->CopiasPendente("a"), 5);
}

}  // namespace teste_upaginaprodutos
