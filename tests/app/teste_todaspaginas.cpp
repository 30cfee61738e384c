// Every page of the page table and every demo scene, in the real window on the demo fixtures,
// at the three window sizes the program is used at, with the page's drawer closed and open:
// the layout check finds no overlapping controls, no control past its parent and no text
// outside its box. On the smallest window each scene's scroll boxes are also scrolled by the
// wheel and by their bars, and the window must show what a fresh paint of it shows. One case
// per page row or scene; a failure names the page or scene, the size, the drawer's state and
// the controls.

#include "analytics/usondalojas.h"
#include "apoio_telas.h"
#include "app/uplanoinicio.h"
#include "core/uapi.h"
#include "food/uifood.h"
#include "food/usondasfood.h"
#include "modo_demo_teste.h"
#include "pintura_rolagem.h"
#include "products/upaginaprodutos.h"
#include "shell/uavisos.h"
#include "shell/upaginas.h"
#include "shell/upopatualiza.h"
#include "shell/uprincipal.h"
#include "shell/usidebar.h"
#include "widgets/uconferelayout.h"
#include "widgets/ucontroles.h"
#include "widgets/udialogo.h"
#include "widgets/ulistamod.h"
#include "widgets/upainellateral.h"

#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace teste_todaspaginas {

using namespace ov;

struct TTamanho {
    int Largura;
    int Altura;
};
constexpr TTamanho kTamanhos[] = {{1024, 600}, {1366, 768}, {1920, 1080}};

using TAlvo = teste::TAlvoTela;

std::vector<TAlvo> Alvos() {
    std::vector<TAlvo> alvos = teste::AlvosDasPaginas();
    for (const TChaveDemo& c : ChavesDemo()) {
        // It only changes how the window starts, not what it shows.
        if (c.Nome == "--demo-subir") continue;
        alvos.push_back({std::string(c.Nome), -1, c});
    }
    return alvos;
}

class EveryPageAtEverySize : public teste::TTesteModoDemo,
                             public ::testing::WithParamInterface<size_t> {
protected:
    void SetUp() override {
        TTesteModoDemo::SetUp();
        teste::GarantirAplicacao();
        // The status polls the program registers at start-up (the reservations' one shows
        // its menu entry in demo mode).
        RegistrarSondaLojas();
        RegistrarSondasFood();
        // And the sections of the settings page.
        teste::RegistrarSecoesDoPrograma();
    }
    void TearDown() override {
        for (const QPointer<TFormDialogo>& d : FDialogos)
            delete d.data();
        FDialogos.clear();
        Janela.reset();
        LimparSecoesConfig();
        TTesteModoDemo::TearDown();
    }

    void CriarJanela(const TTamanho& t) {
        for (const QPointer<TFormDialogo>& d : FDialogos)
            delete d.data();
        FDialogos.clear();
        Janela.reset();
        const QRect tela(0, 0, t.Largura, t.Altura);
        Janela = teste::CriarJanelaDeTeste(
            tela, [this](TFormDialogo* d) { Dialogo(d); }, Gavetas);
        TFormPrincipal& j = *Janela;
        j.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&j));
        j.AoEntrar();
        if (j.TimerMinuto()) j.TimerMinuto()->stop();
        Redimensionar(t);
    }

    void Dialogo(TFormDialogo* d) {
        FDialogos.emplace_back(d);
        d->show();
    }

    void Redimensionar(const TTamanho& t) {
        Janela->setMinimumSize(0, 0);
        Janela->resize(t.Largura, t.Altura);
        Assentar();
        ASSERT_EQ(Janela->size(), QSize(t.Largura, t.Altura));
    }

    // Lets posted events (layouts, deferred placements) run; the demo fixtures answer at once.
    static void Assentar() {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }

    void Conferir(const std::string& alvo, const TTamanho& t, bool gavetaAberta,
                  const QString& gaveta = {}) {
        const std::string chave = alvo + "|" + std::to_string(t.Largura) + "x" +
                                  std::to_string(t.Altura) + "|" +
                                  (gavetaAberta ? "aberta" : "fechada");
        QStringList defeitos = ConferirLayoutTextos(Janela.get());
        for (const QPointer<TFormDialogo>& d : FDialogos)
            if (d && d->isVisible()) defeitos << ConferirLayoutTextos(d.data());
        if (defeitos.isEmpty()) return;
        const std::string texto = chave +
                                  (gaveta.isEmpty() ? "" : " (" + gaveta.toStdString() + ")") +
                                  ":\n  " + defeitos.join(QStringLiteral("\n  ")).toStdString();
        ADD_FAILURE() << texto;
    }

    void ConferirRolagem(const std::string& alvo) {
        // The update pop-up's countdown bar moves with the clock: the window's picture and the
        // fresh paint it is compared with, taken a moment apart on a busy machine, would differ
        // by that moment. Its clock stands still while the scrolls are compared.
        if (TPopAtualiza* pop = Janela->PopAtualiza(); pop && pop->isVisible()) {
            const std::int64_t agora = pop->Agora();
            pop->Agora = [agora] { return agora; };
            pop->repaint();
        }
        QStringList defeitos = teste::ConferirPinturaAoRolar(Janela.get());
        for (const QPointer<TFormDialogo>& d : FDialogos)
            if (d && d->isVisible()) defeitos << teste::ConferirPinturaAoRolar(d.data());
        if (!defeitos.isEmpty())
            ADD_FAILURE() << alvo << " scrolled:\n  "
                          << defeitos.join(QStringLiteral("\n  ")).toStdString();
    }

    std::unique_ptr<TFormPrincipal> Janela;
    std::vector<std::vector<TPainelLateral*>> Gavetas;

private:
    std::vector<QPointer<TFormDialogo>> FDialogos;
};

const std::vector<TAlvo>& TodosAlvos() {
    static const std::vector<TAlvo> alvos = Alvos();
    return alvos;
}

TEST_P(EveryPageAtEverySize, CleanLayoutWithTheDrawerClosedAndOpen) {
    const TAlvo& alvo = TodosAlvos()[GetParam()];
    if (alvo.Pagina >= 0) {
        // One window, resized as the user would; the page's drawers open one at a time.
        CriarJanela(kTamanhos[1]);
        for (const TTamanho& t : kTamanhos) {
            Redimensionar(t);
            Janela->MostrarPagina(alvo.Pagina);
            ASSERT_TRUE(teste::EsperarCargasDaPagina(*Janela, alvo.Pagina)) << t.Largura;
            Assentar();
            Conferir(alvo.Nome, t, false);
            for (TPainelLateral* g : Gavetas[static_cast<size_t>(alvo.Pagina)]) {
                const QString titulo = g->Titulo && !g->Titulo->text().isEmpty()
                                           ? g->Titulo->text()
                                           : QString::fromStdString(alvo.Nome);
                g->Abrir(titulo);
                Assentar();
                Conferir(alvo.Nome, t, true, titulo);
                g->PodeFechar = nullptr;
                g->Fechar();
                Assentar();
            }
            // The window's notices drawer opens over any page; the start page stands for all.
            if (alvo.Pagina == pgInicio && Janela->PainelAvisos()) {
                Janela->PainelAvisos()->Abrir();
                Assentar();
                Conferir(alvo.Nome, t, true, QStringLiteral("Avisos"));
                Janela->PainelAvisos()->Fechar();
                Assentar();
            }
        }
        return;
    }
    // A scene starts in a window of its own size, as the program starts with the switch.
    for (const TTamanho& t : kTamanhos) {
        CriarJanela(t);
        if (alvo.Chave.ListaCategorias)
            Janela->DemoAbrirListaCategorias();
        else if (alvo.Chave.Cena >= 0)
            Janela->ExecutarDemonstracao(alvo.Chave.Cena);
        // Without a connection the status tick shows the offline notice in the footer.
        SemConexao = alvo.Chave.SemConexao;
        if (alvo.Chave.SemConexao) Janela->AoTimerStatus();
        Assentar();
        bool aberta = false;
        for (const auto& lista : Gavetas)
            for (TPainelLateral* g : lista)
                aberta = aberta || g->EstaAberto();
        if (alvo.Chave.SemConexao) {
            EXPECT_TRUE(Janela->AvisoRede()->isVisibleTo(Janela.get()));
        }
        Conferir(alvo.Nome, t, aberta);
        // Where scrolling is most needed, it must leave nothing stale on the screen.
        if (t.Largura == kTamanhos[0].Largura) ConferirRolagem(alvo.Nome);
        SemConexao = false;
    }
}

// On a 1024-px window the product form's drawer folds the side menu, and the page keeps beside
// it its whole search field and the names of the sample's products whole, with their price.
class ProdutosAoLadoDaFicha : public EveryPageAtEverySize {};

TEST_F(ProdutosAoLadoDaFicha, TheSearchAndTheNamesStayWholeOnASmallWindow) {
    CriarJanela({1024, 600});
    Janela->MostrarPagina(pgProdutos);
    ASSERT_TRUE(teste::EsperarCargasDaPagina(*Janela, pgProdutos));
    Assentar();
    TPaginaProdutos& pagina = *Janela->PaginaProdutos();
    TCustomListView& lista = *pagina.ListaProdutos;
    ASSERT_GE(lista.Items.Count(), 5);
    pagina.NovoProduto();
    Assentar();
    ASSERT_TRUE(pagina.GavetaFicha->EstaAberto());
    EXPECT_EQ(Janela->Menu()->width(), kLarguraMenuRecolhido);
    const int borda = pagina.GavetaFicha->geometry().left();

    QLineEdit* busca = pagina.CampoBusca();
    EXPECT_EQ(DicaMostrada(busca), QStringLiteral("Buscar por nome ou código"));
    const QWidget* anel = busca->parentWidget();
    EXPECT_LE(anel->mapTo(Janela.get(), QPoint(anel->width(), 0)).x(), borda);
    EXPECT_LE(lista.mapTo(Janela.get(), QPoint(lista.width(), 0)).x(), borda);

    for (const QPoint& celula : lista.CelulasCortadas())
        EXPECT_NE(celula.x(), 1) << lista.TextoCelula(celula.y(), 1).toStdString();
    EXPECT_GT(lista.Columns[4]->Width(), 0);  // the price
    EXPECT_GT(lista.Columns[5]->Width(), 0);  // the pencil
    EXPECT_TRUE(ConferirLayoutTextos(Janela.get()).isEmpty())
        << ConferirLayoutTextos(Janela.get()).join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Telas, EveryPageAtEverySize,
                         ::testing::Range<size_t>(0, TodosAlvos().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             return teste::NomeDoCasoTela(TodosAlvos()[info.param].Nome);
                         });

}  // namespace teste_todaspaginas
