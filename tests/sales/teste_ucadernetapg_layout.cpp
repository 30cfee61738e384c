// The credit-book page's drawer at the window sizes the program is used at: the person view and
// every view opened over the panel's body (sale, payments, charge with its Pix, settlement,
// person picker) lay out without two controls overlapping, without a control past its parent
// and without a cut text, on the demo's samples.
#include "modo_demo_teste.h"
#include "sales/ucadernetacobranca.h"
#include "sales/ucadernetaescolha.h"
#include "sales/ucadernetalancamento.h"
#include "sales/ucadernetapessoa.h"
#include "sales/ucadernetapg.h"
#include "sales/ucadernetavenda.h"
#include "widgets/ucabecalhopg.h"
#include "widgets/uconferelayout.h"
#include "widgets/ucontroles.h"
#include "widgets/ulistamod.h"
#include "widgets/upainel.h"
#include "widgets/upainellateral.h"

#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace teste_ucadernetapg_layout {

using namespace ov;
using namespace ov::teste;

struct TTamanho {
    int Largura;
    int Altura;
};

// The window sizes of the layout rule.
const TTamanho kTamanhos[] = {{1024, 600}, {1366, 768}, {1920, 1080}};

struct TVista {
    const char* Nome;
    std::function<void(TPaginaCaderneta&)> Abrir;
    // The view that must show (the person view when null).
    std::function<QWidget*(TPaginaCaderneta&)> Vista;
};

class LayoutCaderneta : public TTesteModoDemo {
protected:
    void SetUp() override {
        TTesteModoDemo::SetUp();
        GarantirAplicacao();
    }
    void TearDown() override {
        Pagina.reset();
        TTesteModoDemo::TearDown();
    }
    std::unique_ptr<TPaginaCaderneta> Pagina;
};

TEST_F(LayoutCaderneta, EveryDrawerViewIsCleanAtEverySize) {
    const TVista vistas[] = {
        {"pessoa", [](TPaginaCaderneta& p) { p.DemoPasso(1); },
         [](TPaginaCaderneta& p) -> QWidget* { return p.VistaPessoa; }},
        {"venda", [](TPaginaCaderneta& p) { p.DemoPasso(2); },
         [](TPaginaCaderneta& p) -> QWidget* { return p.VistaVenda; }},
        {"pagamentos", [](TPaginaCaderneta& p) { p.DemoPasso(3); },
         [](TPaginaCaderneta& p) -> QWidget* { return p.Cobranca->PainelPagamentos; }},
        {"pix", [](TPaginaCaderneta& p) { p.DemoPasso(4); },
         [](TPaginaCaderneta& p) -> QWidget* { return p.Cobranca->PainelCobranca; }},
        {"baixa",
         [](TPaginaCaderneta& p) {
             p.DemoPasso(0);
             p.AbrirLancamento(1);
         },
         [](TPaginaCaderneta& p) -> QWidget* { return p.Lancamento; }},
        {"escolha", [](TPaginaCaderneta& p) { p.AbrirEscolhaPessoa(); },
         [](TPaginaCaderneta& p) -> QWidget* { return p.Escolha; }},
    };
    for (const TTamanho& t : kTamanhos)
        for (const TVista& v : vistas) {
            const std::string caso = std::string(v.Nome) + " " + std::to_string(t.Largura) + "x" +
                                     std::to_string(t.Altura);
            Pagina = std::make_unique<TPaginaCaderneta>();
            Pagina->resize(t.Largura, t.Altura);
            Pagina->show();
            Pagina->Ativar();
            v.Abrir(*Pagina);
            ASSERT_TRUE(Pagina->Painel->EstaAberto()) << caso;
            // Every view has the drawer's one width, on a wide window too: its edge never
            // moves as the user goes from one view to another.
            EXPECT_EQ(Pagina->Painel->width(), 460) << caso;
            QWidget* vista = v.Vista(*Pagina);
            EXPECT_TRUE(vista->isVisible()) << caso;
            // Only the views that cover the body hide the person view; the dialog leaves the
            // person's card in sight.
            const bool cobreTudo = vista != Pagina->VistaPessoa && vista != Pagina->Lancamento;
            EXPECT_EQ(Pagina->VistaPessoa->isVisible(), !cobreTudo) << caso;
            if (vista == Pagina->Lancamento) {
                EXPECT_TRUE(Pagina->VistaPessoa->CartaoPessoa->isVisible()) << caso;
                EXPECT_FALSE(Pagina->VistaPessoa->SecaoCompras->isVisible()) << caso;
            }
            const QStringList defeitos = ConferirLayoutTextos(Pagina.get());
            EXPECT_TRUE(defeitos.isEmpty())
                << caso << ":\n  " << defeitos.join(QStringLiteral("\n  ")).toStdString();
        }
}

TEST_F(LayoutCaderneta, ClosingAViewShowsThePersonAgain) {
    Pagina = std::make_unique<TPaginaCaderneta>();
    Pagina->resize(1024, 600);
    Pagina->show();
    Pagina->Ativar();
    Pagina->DemoPasso(2);
    EXPECT_FALSE(Pagina->VistaPessoa->isVisible());
    Pagina->FecharVenda();
    EXPECT_TRUE(Pagina->VistaPessoa->isVisible());
    EXPECT_TRUE(Pagina->VistaPessoa->ListaCompras->isVisible());

    Pagina->AbrirLancamento(2);
    EXPECT_FALSE(Pagina->VistaPessoa->ListaCompras->isVisible());
    EXPECT_TRUE(Pagina->VistaPessoa->CartaoPessoa->isVisible());
    Pagina->Lancamento->Fechar();
    EXPECT_TRUE(Pagina->VistaPessoa->ListaCompras->isVisible());

    Pagina->Cobranca->AbrirPagamentos();
    EXPECT_FALSE(Pagina->VistaPessoa->isVisible());
    Pagina->Cobranca->FecharPagamentos();
    EXPECT_TRUE(Pagina->VistaPessoa->isVisible());
}

// The header: the search and "+" stand on the title's row while they fit beside the title and
// the count; narrower (the page beside the open drawer at its least), they take a row of their
// own under the title and the tabs, cards and list move down by it.
TEST_F(LayoutCaderneta, HeaderGivesWayBesideTheDrawer) {
    struct TCaso {
        int largura;
        bool gaveta;
        TFormaCabecalho forma;
    };
    for (const TCaso& c :
         {TCaso{1366, false, TFormaCabecalho::Inteira}, TCaso{1366, true, TFormaCabecalho::Inteira},
          // Beside the drawer the search narrows (its compact form) and stays on the title's row.
          TCaso{1105, true, TFormaCabecalho::Compacta},
          TCaso{1000, true, TFormaCabecalho::SegundaLinha}}) {
        const std::string caso = std::to_string(c.largura) + (c.gaveta ? " aberta" : " fechada");
        Pagina = std::make_unique<TPaginaCaderneta>();
        Pagina->resize(c.largura, 768);
        Pagina->show();
        Pagina->Ativar();
        if (c.gaveta) Pagina->DemoPasso(0);
        ASSERT_EQ(Pagina->Painel->EstaAberto(), c.gaveta) << caso;
        EXPECT_EQ(Pagina->Titulos->Forma(), c.forma) << caso;
        EXPECT_FALSE(Pagina->Titulos->TituloCoberto()) << caso;
        const int linha = c.forma == TFormaCabecalho::SegundaLinha ? 46 : 0;
        EXPECT_EQ(Pagina->Abas[0]->y(), 72 + linha) << caso;
        EXPECT_EQ(Pagina->Cartoes[0]->y(), 118 + linha) << caso;
        // Where a card's caption no longer fits, the cards leave and the list takes their band,
        // and the empty message line's.
        const int cartoes = Pagina->Cartoes[0]->isVisible() ? 0 : 86 + 24;
        EXPECT_EQ(Pagina->ListaDevedores->y(), 230 + linha - cartoes) << caso;
        if (linha > 0) {
            EXPECT_EQ(Pagina->BotaoNovo->y(), 72) << caso;
        }
        const QStringList defeitos = ConferirLayoutTextos(Pagina.get());
        EXPECT_TRUE(defeitos.isEmpty())
            << caso << ":\n  " << defeitos.join(QStringLiteral("\n  ")).toStdString();
    }
}

// A 1024-px window gives the page 946 px beside the folded side menu, and the open drawer
// leaves it 486 of them: the search and "+", the tabs (at their captions' widths) and the list
// with the name, the count and the balance stand there whole, on both lists; the cards, whose
// captions no longer fit, leave, and nothing lies half under the drawer. (The page stands for
// the window here: the drawer takes its height, as it takes the window's.)
TEST_F(LayoutCaderneta, SearchListAndMainColumnsBesideTheDrawerOnASmallWindow) {
    Pagina = std::make_unique<TPaginaCaderneta>();
    Pagina->resize(946, 600);
    Pagina->show();
    Pagina->Ativar();
    for (const int aba : {0, 3}) {
        const std::string caso = "aba " + std::to_string(aba);
        Pagina->AoClicarAba(aba);
        Pagina->DemoPasso(0);
        ASSERT_TRUE(Pagina->Painel->EstaAberto()) << caso;
        const int borda = Pagina->Painel->geometry().left();
        EXPECT_EQ(borda, 946 - 460) << caso;
        auto direita = [this](const QWidget* w) {
            return w->mapTo(Pagina.get(), QPoint(w->width(), 0)).x();
        };
        const QWidget* anel = Pagina->CampoBusca->parentWidget();
        EXPECT_TRUE(anel->isVisible()) << caso;
        // On its row under the title the search starts where the title does and takes the row
        // up to "+".
        EXPECT_EQ(anel->x(), 32) << caso;
        EXPECT_EQ(direita(anel) + 14, Pagina->BotaoNovo->x()) << caso;
        EXPECT_LE(direita(anel), borda) << caso;
        EXPECT_LE(direita(Pagina->BotaoNovo), borda) << caso;
        // The tabs keep to one row, their margins narrower.
        for (const TBotaoHover* a : Pagina->Abas) {
            EXPECT_TRUE(a->isVisible()) << caso;
            EXPECT_LE(direita(a), borda) << caso;
            EXPECT_EQ(a->y(), Pagina->Abas[0]->y()) << caso;
        }
        EXPECT_FALSE(Pagina->Cartoes[0]->isVisible()) << caso;
        TListView& lista = *Pagina->ListaDevedores;
        EXPECT_TRUE(lista.isVisible()) << caso;
        EXPECT_GT(lista.Items.Count(), 0) << caso;
        EXPECT_LE(direita(&lista), borda) << caso;
        EXPECT_GE(lista.height(), lista.AlturaCabecalho + 3 * lista.AlturaLinha) << caso;
        for (const int coluna : {0, 2, 5})
            EXPECT_GT(lista.Columns[coluna]->Width(), 0) << caso << " coluna " << coluna;
        const QStringList defeitos = ConferirLayoutTextos(Pagina.get());
        EXPECT_TRUE(defeitos.isEmpty())
            << caso << ":\n  " << defeitos.join(QStringLiteral("\n  ")).toStdString();
        Pagina->FecharPainel();
    }
    // With the drawer closed the page has its whole width again: the cards are back.
    EXPECT_TRUE(Pagina->Cartoes[0]->isVisible());
}

}  // namespace teste_ucadernetapg_layout
