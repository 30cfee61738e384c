// The product page's list and search: count line, paging by scrolling, rows, the barcode
// shortcut, opening a row and the approval filter, over a scripted search.

#include "ambiente.h"
#include "core/ulojaexemplo.h"
#include "core/uprod.h"
#include "core/utexto.h"
#include "modo_demo_teste.h"
#include "products/ubuscaprodutos.h"
#include "products/uedicaolista.h"
#include "products/ufichaproduto.h"
#include "products/ulayoutprodutos.h"
#include "products/upaginaprodutos.h"
#include "widgets/uavisotela.h"
#include "widgets/ucontroles.h"
#include "widgets/udesenho.h"
#include "widgets/ulistamod.h"
#include "widgets/upainellateral.h"
#include "widgets/upaleta.h"

#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

// Everything of this file lives in its own namespace, so that files compiled together
// never see each other's helpers.
namespace teste_ubuscaprodutos {

using namespace ov;

// The page, remembering every product loaded into its form.
class TPaginaRegistrada : public TPaginaProdutos {
public:
    using TPaginaProdutos::TPaginaProdutos;
    std::vector<std::string> Abertos;
    int Vencimentos = 0, SemNcm = 0, Etiquetas = 0;
    void AtualizarBotaoVencimento() override { ++Vencimentos; }
    void AtualizarBotaoSemNcm() override { ++SemNcm; }
    void AtualizarContagemEtiquetas() override { ++Etiquetas; }
    void AbrirFichaProduto(const TProd& produto, bool nova) override {
        Abertos.push_back(produto.id);
        TPaginaProdutos::AbrirFichaProduto(produto, nova);
    }
};

TProd Produto(int i) {
    TProd p;
    p.id = "id-" + std::to_string(i);
    p.codigo = std::to_string(1000 + i);
    p.nome = "Produto " + std::to_string(i);
    p.preco = 10;
    p.estoque = 50;
    return p;
}

class BuscaProdutos : public ov::teste::TTesteComAplicacao {
protected:
    void SetUp() override {
        TTesteComAplicacao::SetUp();
        FiltroAguardandoAprovacao = false;
        FJanela = std::make_unique<QWidget>();
        FJanela->resize(1200, 700);
        FPagina = new TPaginaRegistrada(FJanela.get());
        FPagina->setGeometry(210, 56, 990, 592);
        FPagina->Perguntar = [this](const QString&, const QString&, const QString&,
                                    const QString&) {
            ++FPerguntas;
            return FDescartar;
        };
        // Pages of 50 from the scripted catalogue; the filter keeps those awaiting approval.
        FPagina->Busca().Buscar = [this](const std::string& texto, int inicio, TProds& lista,
                                         bool& temMais, std::string& erro) {
            FChamadas.push_back({texto, inicio});
            lista.clear();
            temMais = false;
            erro = FErro;
            if (FFalhar) return false;
            std::vector<const TProd*> achados;
            for (const TProd& p : FCatalogo)
                if (!FiltroAguardandoAprovacao || p.aguardando_aprovacao) achados.push_back(&p);
            for (int i = inicio; i < static_cast<int>(achados.size()) && i < inicio + 50; ++i)
                lista.push_back(*achados[static_cast<size_t>(i)]);
            temMais = static_cast<int>(achados.size()) > inicio + 50;
            return true;
        };
        FPagina->Busca().ContarAguardando = [this] {
            int n = 0;
            for (const TProd& p : FCatalogo)
                n += p.aguardando_aprovacao ? 1 : 0;
            return n;
        };
        FJanela->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(FJanela.get()));
        FPagina->show();
        FPagina->ArrumarPaginaProdutos();
    }
    void TearDown() override {
        FJanela.reset();
        FiltroAguardandoAprovacao = false;
        TTesteComAplicacao::TearDown();
    }

    void Catalogo(int n) {
        FCatalogo.clear();
        for (int i = 0; i < n; ++i)
            FCatalogo.push_back(Produto(i));
    }
    QString Contagem() const { return FPagina->RotuloContagem->text(); }
    TListView* Lista() const { return FPagina->ListaProdutos; }
    // Rows and ResultadosBusca hold the same products in the same order.
    void ConferirLinhas() const {
        ASSERT_EQ(Lista()->Items.Count(),
                  static_cast<int>(FPagina->Busca().ResultadosBusca.size()));
        for (int i = 0; i < Lista()->Items.Count(); ++i)
            EXPECT_EQ(Lista()->Items[i]->Caption,
                      QString::fromStdString(
                          FPagina->Busca().ResultadosBusca[static_cast<size_t>(i)].codigo))
                << i;
    }

    std::unique_ptr<QWidget> FJanela;
    TPaginaRegistrada* FPagina = nullptr;
    TProds FCatalogo;
    bool FFalhar = false;
    std::string FErro;
    std::vector<std::pair<std::string, int>> FChamadas;
    bool FDescartar = false;
    int FPerguntas = 0;
};

TEST_F(BuscaProdutos, CountLineAndPagingByScrolling) {
    Catalogo(0);
    FPagina->AtualizarListaProdutos(false);
    EXPECT_EQ(Contagem(), QStringLiteral("Nenhum produto encontrado"));

    Catalogo(120);
    FPagina->CampoBusca()->setText(QStringLiteral(" prod "));
    FPagina->Busca().TimerBusca->stop();
    FPagina->AtualizarListaProdutos(false);
    ASSERT_EQ(FChamadas.back(), (std::pair<std::string, int>{" prod ", 0}));  // untrimmed
    EXPECT_EQ(Contagem(), QStringLiteral("50 produtos (tem mais)"));
    EXPECT_EQ(FPagina->Busca().OffsetBusca, 50);
    EXPECT_TRUE(FPagina->Busca().BuscaTemMais);
    ConferirLinhas();

    // Scrolling ends an in-place edit of the list.
    FPagina->EdicaoLista().EditorLista->parentWidget()->show();
    FPagina->EdicaoLista().EditorLista->show();
    Lista()->DefinirRolagem(60);
    EXPECT_FALSE(FPagina->EdicaoLista().EditorLista->isVisibleTo(Lista()));

    // One pixel short of 12 rows from the end: nothing more; at 12 rows the next page comes.
    const int chamadas = static_cast<int>(FChamadas.size());
    Lista()->DefinirRolagem(Lista()->RolagemMaxima() - 12 * 60 - 1);
    EXPECT_EQ(static_cast<int>(FChamadas.size()), chamadas);
    Lista()->DefinirRolagem(Lista()->RolagemMaxima() - 12 * 60);
    EXPECT_EQ(FChamadas.back(), (std::pair<std::string, int>{" prod ", 50}));
    EXPECT_EQ(Contagem(), QStringLiteral("100 produtos (tem mais)"));
    ConferirLinhas();
    Lista()->DefinirRolagem(Lista()->RolagemMaxima());
    EXPECT_EQ(Contagem(), QStringLiteral("120 produto(s)"));
    EXPECT_EQ(FPagina->Busca().OffsetBusca, 120);
    EXPECT_FALSE(FPagina->Busca().BuscaTemMais);
    ConferirLinhas();
    // Nothing more to fetch.
    const int depois = static_cast<int>(FChamadas.size());
    Lista()->DefinirRolagem(0);
    Lista()->DefinirRolagem(Lista()->RolagemMaxima());
    EXPECT_EQ(static_cast<int>(FChamadas.size()), depois);

    // A failed search keeps rows and offset and says so where it can be seen: the pill while
    // the form is closed, the strip while it is open.
    FFalhar = true;
    FErro = "sem conexão";
    FPagina->AtualizarListaProdutos(false);
    EXPECT_EQ(Lista()->Items.Count(), 120);
    EXPECT_EQ(FPagina->Busca().OffsetBusca, 120);
    ConferirLinhas();
    EXPECT_EQ(FPagina->Aviso()->Texto(), QStringLiteral("Não consegui buscar: sem conexão"));
    EXPECT_TRUE(FPagina->Aviso()->Erro());
    EXPECT_TRUE(FPagina->Aviso()->isVisible());
    // Opening the form leaves the pill of the list alone.
    FPagina->NovoProduto();
    EXPECT_TRUE(FPagina->Aviso()->isVisible());
    FPagina->AtualizarListaProdutos(true);
    EXPECT_EQ(FPagina->Busca().OffsetBusca, 120);
    EXPECT_TRUE(FPagina->Ficha().FaixaAviso->isVisible());
    EXPECT_EQ(FPagina->Ficha().TextoFaixaAviso->text(),
              QStringLiteral("Não consegui buscar: sem conexão"));

    // An answer from an older list shows its rows without an error.
    FFalhar = false;
    FPagina->MostrarAviso(QString(), false);
    FPagina->AtualizarListaProdutos(false);
    EXPECT_EQ(Lista()->Items.Count(), 50);
    EXPECT_TRUE(FPagina->Ficha().FaixaAviso->isHidden());
}

TEST_F(BuscaProdutos, ApprovalFilterCountsAndToggles) {
    Catalogo(10);
    for (int i : {2, 5, 7})
        FCatalogo[static_cast<size_t>(i)].aguardando_aprovacao = true;
    FPagina->AtualizarListaProdutos(false);
    EXPECT_EQ(Contagem(), QStringLiteral("10 produto(s)"));
    EXPECT_TRUE(FPagina->Busca().BotaoPraAprovar->isVisible());
    EXPECT_EQ(FPagina->Busca().BotaoPraAprovar->Legenda(), QStringLiteral("Pra aprovar: 3"));
    // The visible button narrows the search field.
    EXPECT_LT(FPagina->CampoBusca()->parentWidget()->width(), 870);

    FPagina->CampoBusca()->setText(QStringLiteral("abc"));
    QTest::mouseClick(FPagina->Busca().BotaoPraAprovar, Qt::LeftButton);
    EXPECT_TRUE(FiltroAguardandoAprovacao);
    EXPECT_EQ(FPagina->CampoBusca()->text(), QString());
    EXPECT_FALSE(FPagina->Busca().TimerBusca->isActive());
    EXPECT_EQ(FChamadas.back(), (std::pair<std::string, int>{"", 0}));
    EXPECT_EQ(Contagem(), QStringLiteral("3 produto(s) pra aprovar"));
    EXPECT_EQ(FPagina->Busca().BotaoPraAprovar->Legenda(), QStringLiteral("Mostrar todos"));
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(Lista()->Items[i]->Selo == QStringLiteral("aprovar"));

    // Leaving the filter only once nothing awaits approval.
    FPagina->SairDoFiltroAprovacao();
    EXPECT_TRUE(FiltroAguardandoAprovacao);
    for (TProd& p : FCatalogo)
        p.aguardando_aprovacao = false;
    FPagina->SairDoFiltroAprovacao();
    EXPECT_FALSE(FiltroAguardandoAprovacao);
    EXPECT_EQ(Contagem(), QStringLiteral("10 produto(s)"));
    EXPECT_TRUE(FPagina->Busca().BotaoPraAprovar->isHidden());
    EXPECT_EQ(FPagina->CampoBusca()->parentWidget()->width(), 870);

    // With an open form whose changes the user keeps, the filter stays as it is.
    FCatalogo[0].aguardando_aprovacao = true;
    FPagina->NovoProduto();
    FPagina->FichaAlterada = true;
    FPagina->Busca().AlternarFiltroAprovacao();
    EXPECT_EQ(FPerguntas, 1);
    EXPECT_FALSE(FiltroAguardandoAprovacao);
    EXPECT_TRUE(FPagina->GavetaFicha->EstaAberto());
    FDescartar = true;
    FPagina->Busca().AlternarFiltroAprovacao();
    EXPECT_TRUE(FiltroAguardandoAprovacao);
    EXPECT_FALSE(FPagina->GavetaFicha->EstaAberto());
    EXPECT_EQ(Contagem(), QStringLiteral("1 produto(s) pra aprovar"));

    // An import's end clears the search and the filter.
    FPagina->CampoBusca()->setText(QStringLiteral("x"));
    FPagina->Busca().AoTerminarImportacao();
    EXPECT_FALSE(FiltroAguardandoAprovacao);
    EXPECT_EQ(FPagina->CampoBusca()->text(), QString());
    EXPECT_FALSE(FPagina->Busca().TimerBusca->isActive());
    EXPECT_EQ(Contagem(), QStringLiteral("10 produto(s)"));
    EXPECT_EQ(FPagina->Etiquetas, 1);

    // Every search refreshes the expiry button through its hook; an NCM completion reloads
    // from the start and refreshes the "Sem NCM" button.
    const int vencimentos = FPagina->Vencimentos;
    FPagina->CampoBusca()->setText(QStringLiteral("y"));
    FPagina->Busca().TimerBusca->stop();
    FPagina->AoCompletarNcm();
    EXPECT_EQ(FChamadas.back(), (std::pair<std::string, int>{"y", 0}));
    EXPECT_EQ(FPagina->Vencimentos, vencimentos + 1);
    EXPECT_EQ(FPagina->SemNcm, 1);
}

TEST_F(BuscaProdutos, RowsShowPricesStockCatalogueAndApproval) {
    struct TCaso {
        double Preco, Original, Estoque;
        int Catalogo;
        const char* Unidade;
        bool Aprovar;
        const char* TextoPreco;
        const char* Riscado;
        const char* TextoEstoque;
        QColor Cor;  // invalid: the row's own colour
        const char* Subtitulo;
        const char* TextoCatalogo;
    };
    const QColor vermelho(220, 38, 38), ambar(217, 119, 6);
    const TCaso casos[] = {
        {9.9, 12.9, 5.5, 1, "un", false, "R$ 9,90", "12,90", "5,5", QColor(), "Código 1000  ·  UN",
         ""},
        {9.9, 0, 0, 0, "kg", false, "R$ 9,90", "", "0", vermelho, "Código 1001  ·  KG", ""},
        {9.9, 5, 5, -1, "kg", true, "R$ 9,90", "", "5", ambar, "Código 1002  ·  KG", "KG"},
        {9.9, -1, -2, -1, "  ", false, "R$ 9,90", "", "-2", vermelho, "Código 1003", ""},
        {1234.5, 1234.5, 9000, 1, "UN", false, "R$ 1.234,50", "", "9000", QColor(),
         "Código 1004  ·  UN", ""},
        {0.5, 0.75, 0.125, 1, "UN", false, "R$ 0,50", "0,75", "0,125", ambar, "Código 1005  ·  UN",
         ""},
    };
    FCatalogo.clear();
    for (const TCaso& c : casos) {
        TProd p = Produto(static_cast<int>(FCatalogo.size()));
        p.preco = c.Preco;
        p.preco_original = c.Original;
        p.estoque = c.Estoque;
        p.visivel_catalogo = c.Catalogo;
        p.unidade_comercial = c.Unidade;
        p.aguardando_aprovacao = c.Aprovar;
        FCatalogo.push_back(p);
    }
    FPagina->AtualizarListaProdutos(false);
    ASSERT_EQ(Lista()->Items.Count(), static_cast<int>(std::size(casos)));
    for (int i = 0; i < Lista()->Items.Count(); ++i) {
        const TCaso& c = casos[i];
        TListItem* item = Lista()->Items[i];
        EXPECT_EQ(item->SubItems[0], QStringLiteral("Produto ") + QString::number(i)) << i;
        EXPECT_EQ(item->SubItems[3], QString::fromUtf8(c.TextoPreco)) << i;
        EXPECT_EQ(item->ValorAntigo, QString::fromUtf8(c.Riscado)) << i;
        EXPECT_EQ(item->SubItems[2], QString::fromUtf8(c.TextoEstoque)) << i;
        if (c.Cor.isValid()) {
            EXPECT_EQ(item->ColunaCor, 3) << i;
            EXPECT_EQ(item->CorTexto, c.Cor) << i;
        } else {
            EXPECT_EQ(item->ColunaCor, -1) << i;
        }
        EXPECT_EQ(item->Subtitulo, QString::fromUtf8(c.Subtitulo)) << i;
        EXPECT_EQ(item->EstadoCatalogo, c.Catalogo) << i;
        EXPECT_EQ(Lista()->TipoDaCelula(i, 2),
                  c.Catalogo < 0 ? (*c.TextoCatalogo ? tcTexto : tcNada) : tcCatalogo)
            << i;
        if (c.Catalogo < 0) {
            EXPECT_EQ(item->SubItems[1], QString::fromUtf8(c.TextoCatalogo)) << i;
        }
        EXPECT_EQ(item->Selo, c.Aprovar ? QStringLiteral("aprovar") : QString()) << i;
        EXPECT_EQ(Lista()->TipoDaCelula(i, 1), tcTitulo) << i;
        EXPECT_EQ(Lista()->TipoDaCelula(i, 3), tcLink) << i;
        EXPECT_EQ(Lista()->TipoDaCelula(i, 4), tcLink) << i;
        EXPECT_EQ(Lista()->TipoDaCelula(i, 5), tcAcao) << i;
    }
    // The price cell of the first row paints the struck-out former price left of the price.
    const QImage imagem = Lista()->grab().toImage();
    int x0 = 0, w = 0;
    Lista()->PosicaoColuna(4, x0, w);
    const int topo = Lista()->AlturaCabecalho;
    int escuros = 0;
    for (int x = x0; x < x0 + w / 3; ++x)
        for (int y = topo + 20; y < topo + 40; ++y)
            if (qGray(imagem.pixel(x, y)) < 200) ++escuros;
    EXPECT_GT(escuros, 10);
}

TEST_F(BuscaProdutos, BarcodeShortcut) {
    struct TCaso {
        const char* Texto;
        bool PeloEnter;
        bool Novo;
    };
    const TCaso casos[] = {
        {"7891234567895", false, true},
        {"78912345678951", false, true},
        {" 7891234567895 ", false, true},
        {"12345678", false, false},
        {"12345678", true, true},
        {"123456789012", false, false},
        {"1234567", true, false},
        {"123456789012345", true, false},
        {"789123456789a", false, false},
        {"789123456789a", true, false},
        {"", true, false},
    };
    Catalogo(0);
    for (const TCaso& c : casos) {
        if (FPagina->GavetaFicha->EstaAberto()) FPagina->GavetaFicha->Fechar();
        FPagina->Ficha().CampoCodigo->clear();
        FPagina->CampoBusca()->setFocus();
        FPagina->CampoBusca()->setText(QString::fromUtf8(c.Texto));
        if (c.PeloEnter) {
            QTest::keyClick(FPagina->CampoBusca(), Qt::Key_Return);
            EXPECT_FALSE(FPagina->Busca().TimerBusca->isActive()) << c.Texto;
        } else {
            ASSERT_TRUE(FPagina->Busca().TimerBusca->isActive() || !*c.Texto) << c.Texto;
            EXPECT_EQ(FPagina->Busca().TimerBusca->interval(), 350);
            FPagina->Busca().AoTimerBusca();
        }
        EXPECT_EQ(FPagina->GavetaFicha->EstaAberto(), c.Novo) << c.Texto;
        EXPECT_EQ(FPagina->Ficha().CampoCodigo->text(),
                  c.Novo ? QString::fromUtf8(c.Texto).trimmed() : QString())
            << c.Texto;
    }
    // With a row found nothing starts.
    FPagina->GavetaFicha->Fechar();
    Catalogo(1);
    FPagina->CampoBusca()->setText(QStringLiteral("7891234567895"));
    FPagina->Busca().AoTimerBusca();
    EXPECT_FALSE(FPagina->GavetaFicha->EstaAberto());
    EXPECT_FALSE(FPagina->Busca().NovoPeloCodigoBuscado(false));

    // "Continuar editando": the form being edited keeps its code.
    Catalogo(0);
    FPagina->NovoProduto();
    FPagina->Ficha().CampoCodigo->setText(QStringLiteral("ABC"));
    FPagina->FichaAlterada = true;
    FPagina->CampoBusca()->setText(QStringLiteral("7891234567895"));
    FPagina->Busca().AoTimerBusca();
    EXPECT_EQ(FPerguntas, 1);
    EXPECT_EQ(FPagina->Ficha().CampoCodigo->text(), QStringLiteral("ABC"));
    EXPECT_TRUE(FPagina->FichaAlterada);
}

TEST_F(BuscaProdutos, SelectingRowsOpensTheirProducts) {
    Catalogo(3);
    FPagina->AtualizarListaProdutos(false);
    // Filling the list opens nothing; Enter in the search selects row 0 and opens it.
    EXPECT_TRUE(FPagina->Abertos.empty());
    FPagina->CampoBusca()->setFocus();
    QTest::keyClick(FPagina->CampoBusca(), Qt::Key_Return);
    EXPECT_EQ(Lista()->ItemIndex(), 0);
    EXPECT_EQ(FPagina->Abertos, (std::vector<std::string>{"id-0"}));
    EXPECT_EQ(FPagina->Ficha().ProdutoFicha.id, "id-0");
    EXPECT_FALSE(FPagina->Ficha().FichaNova);

    // The product already in the form is not loaded again.
    Lista()->SetItemIndex(-1);
    Lista()->SetItemIndex(0);
    EXPECT_EQ(FPagina->Abertos.size(), 1u);

    // Another row with unsaved changes asks once; kept changes stop it.
    FPagina->FichaAlterada = true;
    Lista()->SetItemIndex(1);
    EXPECT_EQ(FPerguntas, 1);
    EXPECT_EQ(FPagina->Abertos.size(), 1u);
    FDescartar = true;
    Lista()->SetItemIndex(-1);
    Lista()->SetItemIndex(2);
    EXPECT_EQ(FPerguntas, 2);
    EXPECT_EQ(FPagina->Abertos.back(), "id-2");

    // Down moves into the list without changing a selection.
    FPagina->CampoBusca()->setFocus();
    QTest::keyClick(FPagina->CampoBusca(), Qt::Key_Down);
    EXPECT_EQ(Lista()->ItemIndex(), 2);

    // The pencil: nothing outside the rows or while the form drawer is open.
    const size_t antes = FPagina->Abertos.size();
    FPagina->Busca().AoSelecionarProduto(7);
    FPagina->Busca().AoSelecionarProduto(-1);
    EXPECT_EQ(FPagina->Abertos.size(), antes);
    FPagina->NovoProduto();
    FPagina->Busca().AoSelecionarProduto(1);
    EXPECT_EQ(FPagina->Abertos.size(), antes);
    FPagina->GavetaFicha->Fechar();
    FPagina->Busca().AoSelecionarProduto(1);
    EXPECT_EQ(Lista()->ItemIndex(), 1);
    EXPECT_EQ(FPagina->Abertos.back(), "id-1");
}

// Typing into the real page in demo mode: the search runs on the page's own timer against
// the real product data and fills the rows from the sample shop; nothing leaves the program.
class BuscaProdutosDemo : public ov::teste::TTesteModoDemo {
protected:
    void SetUp() override {
        TTesteModoDemo::SetUp();
        ReiniciarLojaExemplo();
        ov::teste::GarantirAplicacao();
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
        TTesteModoDemo::TearDown();
    }
    std::unique_ptr<QWidget> FJanela;
    TPaginaProdutos* FPagina = nullptr;
};

TEST_F(BuscaProdutosDemo, TypingFiltersTheSampleCatalogueOnTheTimer) {
    auto disparar = [&] {
        // Let the timer fire at once.
        FPagina->Busca().TimerBusca->setInterval(0);
        FPagina->Busca().TimerBusca->start();
        QCoreApplication::processEvents();
        EXPECT_FALSE(FPagina->Busca().TimerBusca->isActive());
    };
    QTest::keyClicks(FPagina->CampoBusca(), QStringLiteral("arroz"));
    ASSERT_TRUE(FPagina->Busca().TimerBusca->isActive());
    EXPECT_EQ(FPagina->Busca().TimerBusca->interval(), 350);
    EXPECT_EQ(FPagina->ListaProdutos->Items.Count(), 0);
    disparar();
    // Only what the typed text matches.
    ASSERT_EQ(FPagina->ListaProdutos->Items.Count(), 1);
    EXPECT_EQ(FPagina->Busca().ResultadosBusca.at(0).nome, "Arroz Agulhinha Tipo 1 5kg");
    EXPECT_EQ(FPagina->RotuloContagem->text(), QStringLiteral("1 produto(s)"));

    // Every word must match, in any order, accents ignored.
    FPagina->CampoBusca()->setText(QStringLiteral("po achocolatado"));
    disparar();
    ASSERT_EQ(FPagina->Busca().ResultadosBusca.size(), 1u);
    EXPECT_EQ(FPagina->Busca().ResultadosBusca[0].nome, "Achocolatado em Pó 400g");

    // Cleared: the whole catalogue, with its promotions, empty stock and hidden products.
    FPagina->CampoBusca()->clear();
    disparar();
    const TProds catalogo = CopiaLojaExemplo().produtos;
    ASSERT_EQ(FPagina->ListaProdutos->Items.Count(), static_cast<int>(catalogo.size()));
    ASSERT_EQ(FPagina->Busca().ResultadosBusca.size(), catalogo.size());
    EXPECT_EQ(FPagina->RotuloContagem->text(),
              QString::number(catalogo.size()) + QStringLiteral(" produto(s)"));
    int promocoesAmostra = 0, semEstoqueAmostra = 0, ocultosAmostra = 0, aguardandoAmostra = 0;
    for (const TProd& p : catalogo) {
        promocoesAmostra += p.preco_original > 0 ? 1 : 0;
        semEstoqueAmostra += p.estoque <= 0 ? 1 : 0;
        ocultosAmostra += p.visivel_catalogo == 0 ? 1 : 0;
        aguardandoAmostra += p.aguardando_aprovacao ? 1 : 0;
    }
    int promocoes = 0, vermelhos = 0, foraDoCatalogo = 0;
    for (int i = 0; i < FPagina->ListaProdutos->Items.Count(); ++i) {
        TListItem* item = FPagina->ListaProdutos->Items[i];
        promocoes += item->ValorAntigo.isEmpty() ? 0 : 1;
        vermelhos += item->CorTexto == QColor(220, 38, 38) ? 1 : 0;
        foraDoCatalogo += item->EstadoCatalogo == 0 ? 1 : 0;
    }
    EXPECT_EQ(promocoes, promocoesAmostra);
    EXPECT_EQ(vermelhos, semEstoqueAmostra);  // out of stock and below zero
    EXPECT_EQ(foraDoCatalogo, ocultosAmostra);
    EXPECT_GT(promocoes * vermelhos * foraDoCatalogo, 0);
    // The product awaiting approval shows the button.
    EXPECT_TRUE(FPagina->Busca().BotaoPraAprovar->isVisible());
    EXPECT_EQ(FPagina->Busca().BotaoPraAprovar->Legenda(),
              QStringLiteral("Pra aprovar: ") + QString::number(aguardandoAmostra));
}

// Pixels of a colour in a rectangle of a widget's picture.
int ContarCor(const QImage& imagem, const QRect& area, const QColor& cor) {
    int n = 0;
    for (int y = std::max(0, area.top()); y <= std::min(imagem.height() - 1, area.bottom()); ++y)
        for (int x = std::max(0, area.left()); x <= std::min(imagem.width() - 1, area.right()); ++x)
            n += imagem.pixelColor(x, y) == cor ? 1 : 0;
    return n;
}

// A 1024x600 window: the sample's product awaiting approval keeps its green mark beside its
// name, and the form scenes show the product open highlighted in the list, scrolled to whole
// rows, and the promotion in the form.
TEST_F(BuscaProdutosDemo, AtTenTwentyFourTheMarksTheOpenRowAndThePromotionShow) {
    FJanela->resize(1024, 600);
    FPagina->setGeometry(210, 56, 1024 - 210, 492);
    FPagina->AtualizarListaProdutos(false);
    TListView* lista = FPagina->ListaProdutos;
    int cafe = -1;
    for (int i = 0; i < lista->Items.Count(); ++i)
        if (!lista->Items[i]->Selo.isEmpty()) cafe = i;
    ASSERT_GE(cafe, 0);
    ASSERT_LE(lista->TopoLinha(cafe + 1), lista->AlturaVisivel());
    const TRetangulo nome = lista->CalcularRetanguloCelula(cafe, 1);
    const QImage imagem = lista->grab().toImage();
    EXPECT_GT(ContarCor(imagem, nome.ParaQRect(), QColor(22, 163, 74)), 20)
        << "the approval mark after the name";
    EXPECT_FALSE(lista->TextoCortado(cafe, 1));

    // The window folds its menu beside the drawer.
    FPagina->setGeometry(78, 56, 1024 - 78, 492);
    for (const int cena : {117, 119, 102}) {
        FPagina->MostrarCenaDemo(cena);
        ASSERT_TRUE(FPagina->FolhaAberta(fpFicha)) << cena;
        const int linha = cena == 102 ? 2 : 4;
        EXPECT_EQ(lista->ItemIndex(), linha) << cena;
        EXPECT_EQ(FPagina->Ficha().ProdutoFicha.id,
                  FPagina->Busca().ResultadosBusca[static_cast<size_t>(linha)].id);
        // Whole rows: the first one in view starts under the header.
        EXPECT_EQ(lista->Rolagem() % lista->AlturaLinha, 0) << cena;
        const TRetangulo r = lista->CalcularRetanguloCelula(linha, 1);
        EXPECT_GE(r.Topo, lista->AlturaCabecalho) << cena;
        EXPECT_LE(r.Baixo, lista->height()) << cena;
        // The row open in the form is painted selected.
        const QImage tela = lista->grab().toImage();
        EXPECT_EQ(tela.pixelColor(12, (r.Topo + r.Baixo) / 2), CorRGB(paleta::AzulSelecao)) << cena;
        FPagina->FecharFolha(fpFicha);
    }
    // The promotion scene opens a product on sale: the normal price and the promotional one.
    FPagina->MostrarCenaDemo(117);
    const TProd& aberto = FPagina->Ficha().ProdutoFicha;
    ASSERT_GT(aberto.preco_original, aberto.preco);
    EXPECT_EQ(FPagina->Ficha().CampoPreco->text(),
              ParaQString(FormatarMoeda(aberto.preco_original)));
    EXPECT_EQ(FPagina->Ficha().CampoPromocional->text(), ParaQString(FormatarMoeda(aberto.preco)));
}

// Beside the stock sheet of a 1024-pixel window the approval pill takes its short caption, which
// keeps its word (a count alone says nothing), with the whole caption as its tool tip; the
// search field keeps its placeholder whole and the list the products' names whole.
TEST_F(BuscaProdutosDemo, BesideASheetThePillShortensForTheSearch) {
    FJanela->resize(1024, 600);
    FPagina->setGeometry(78, 56, 1024 - 78, 492);
    FPagina->AtualizarListaProdutos(false);
    TBotaoHover* pilula = FPagina->Busca().BotaoPraAprovar;
    ASSERT_TRUE(pilula->isVisible());
    EXPECT_EQ(pilula->Legenda(), QStringLiteral("Pra aprovar: 1"));
    EXPECT_TRUE(pilula->toolTip().isEmpty());
    FPagina->AlternarPainelEstoque();
    ASSERT_TRUE(FPagina->FolhaAberta(fpEstoque));
    EXPECT_EQ(pilula->Legenda(), QStringLiteral("Aprovar: 1"));
    EXPECT_EQ(pilula->toolTip(), QStringLiteral("Pra aprovar: 1"));
    QWidget* anel = FPagina->CampoBusca()->parentWidget();
    EXPECT_EQ(DicaMostrada(FPagina->CampoBusca()), QStringLiteral("Buscar por nome ou código"));
    TListView* lista = FPagina->ListaProdutos;
    ASSERT_GT(lista->Items.Count(), 0);
    EXPECT_EQ(lista->Items[0]->SubItems.value(0), QStringLiteral("Arroz Agulhinha Tipo 1 5kg"));
    EXPECT_FALSE(lista->TextoCortado(0, 1));
    EXPECT_LE(anel->geometry().right() + 12, pilula->x());
    EXPECT_LT(pilula->geometry().right(), FPagina->BotaoNovoProduto->x());
    FPagina->AlternarPainelEstoque();
    EXPECT_EQ(pilula->Legenda(), QStringLiteral("Pra aprovar: 1"));
    EXPECT_TRUE(pilula->toolTip().isEmpty());
}

TEST_F(BuscaProdutosDemo, SavingAProductShowsTheNewValuesInTheList) {
    auto buscar = [&](const QString& texto) {
        FPagina->CampoBusca()->setText(texto);
        FPagina->Busca().TimerBusca->setInterval(0);
        FPagina->Busca().TimerBusca->start();
        QCoreApplication::processEvents();
    };
    buscar(QStringLiteral("arroz"));
    ASSERT_EQ(FPagina->Busca().ResultadosBusca.size(), 1u);
    const TProd arroz = FPagina->Busca().ResultadosBusca[0];
    FPagina->AbrirFichaProduto(arroz, false);
    FPagina->Ficha().CampoNome->setText(QStringLiteral("Arroz Parboilizado 5kg"));
    FPagina->Ficha().CampoPreco->setText(QStringLiteral("29,90"));
    FPagina->SalvarFichaProduto();
    // The saved product, as the list shows it from now on.
    buscar(QStringLiteral("parboilizado"));
    ASSERT_EQ(FPagina->Busca().ResultadosBusca.size(), 1u);
    EXPECT_EQ(FPagina->Busca().ResultadosBusca[0].id, arroz.id);
    EXPECT_EQ(FPagina->Busca().ResultadosBusca[0].preco, 29.9);
    EXPECT_EQ(FPagina->Busca().ResultadosBusca[0].nome, "Arroz Parboilizado 5kg");
    EXPECT_EQ(FPagina->ListaProdutos->Items.Count(), 1);
    ASSERT_NE(CopiaLojaExemplo().Produto(arroz.id), nullptr);
    EXPECT_EQ(CopiaLojaExemplo().Produto(arroz.id)->nome, "Arroz Parboilizado 5kg");

    // A new product joins the list.
    FPagina->NovoProduto();
    FPagina->Ficha().CampoNome->setText(QStringLiteral("Pão de Queijo Congelado 1kg"));
    FPagina->Ficha().CampoPreco->setText(QStringLiteral("24,90"));
    FPagina->SalvarFichaProduto();
    buscar(QStringLiteral("pao de queijo"));
    ASSERT_EQ(FPagina->Busca().ResultadosBusca.size(), 1u);
    EXPECT_EQ(FPagina->Busca().ResultadosBusca[0].preco, 24.9);
}

}  // namespace teste_ubuscaprodutos
