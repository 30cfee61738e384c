// Tab through every page of the page table and through a few scenes with a drawer, sheet or
// dialog open, in the real window on the demo fixtures at the reference size: the keyboard
// focus goes top to bottom and left to right by rows (the top bar, then the side menu, then
// the page as one block), lands only on controls the user can see (with the focus mark
// showing, or the control's own), never leaves the window, drawer or dialog it started in
// (but for the window's round, which ends in an open drawer after the window's last stop),
// and comes back round to where it started. A page's drawer takes the focus when it opens and
// gives it back when it closes. The shell's own stops (the logo, the notices bell, the side
// menu, the login's password eye) act on their keys, and Esc still closes.

#include "apoio_telas.h"
#include "app/uplanoinicio.h"
#include "modo_demo_teste.h"
#include "products/uacoesficha.h"
#include "products/ufichaproduto.h"
#include "products/ufotoprod.h"
#include "products/upaginaprodutos.h"
#include "sales/ucadernetacobranca.h"
#include "sales/ucadernetapessoa.h"
#include "sales/ucadernetapg.h"
#include "sales/ucadernetavenda.h"
#include "sales/ucaixapg.h"
#include "sales/uclientespg.h"
#include "sales/ufuncionariospg.h"
#include "sales/ulinhacli.h"
#include "sales/uvendaspg.h"
#include "shell/uavisos.h"
#include "shell/ulogincad.h"
#include "shell/upaginas.h"
#include "shell/uprincipal.h"
#include "shell/usidebar.h"
#include "widgets/ubarrajanela.h"
#include "widgets/udialogo.h"
#include "widgets/uinterruptor.h"
#include "widgets/umarcafoco.h"
#include "widgets/upainellateral.h"
#include "widgets/usecoesconfig.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace teste_ordemtab {

using namespace ov;

// Scenes that leave a drawer, a sheet, a dialog or a docked panel (the sale's on Vendas) open.
constexpr std::string_view kCenas[] = {
    "--demo-cli-linha",      "--demo-func-novo",     "--demo-cad-venda",
    "--demo-dialogo-campos", "--demo-ficha",         "--demo-etiq",
    "--demo-contas-nova",    "--demo-notas-lateral", "--demo-vendas",
};

using TAlvo = teste::TAlvoTela;

std::vector<TAlvo> Alvos() {
    std::vector<TAlvo> alvos = teste::AlvosDasPaginas();
    for (const TChaveDemo& c : ChavesDemo())
        for (std::string_view cena : kCenas)
            if (c.Nome == cena) alvos.push_back({std::string(c.Nome), -1, c});
    return alvos;
}

const std::vector<TAlvo>& TodosAlvos() {
    static const std::vector<TAlvo> alvos = Alvos();
    return alvos;
}

// What of the control shows in its window: its rectangle clipped by every container.
QRect PartVisivel(const QWidget* w) {
    const QWidget* janela = w->window();
    QRect visivel(w->mapTo(janela, QPoint(0, 0)), w->size());
    for (const QWidget* p = w->parentWidget(); p && p != janela; p = p->parentWidget())
        visivel &= QRect(p->mapTo(janela, QPoint(0, 0)), p->size());
    return visivel;
}

std::string Nome(const QWidget* w) {
    QString texto = QString::fromLatin1(w->metaObject()->className());
    if (!w->objectName().isEmpty()) texto += QStringLiteral(" ") + w->objectName();
    if (const auto* painel = qobject_cast<const TPainel*>(w);
        painel && !painel->Legenda().isEmpty())
        texto += QStringLiteral(" \"") + painel->Legenda() + QStringLiteral("\"");
    if (!w->toolTip().isEmpty()) texto += QStringLiteral(" (") + w->toolTip() + QStringLiteral(")");
    const QPoint p = w->mapTo(w->window(), QPoint(0, 0));
    texto +=
        QStringLiteral(" at %1,%2 %3x%4").arg(p.x()).arg(p.y()).arg(w->width()).arg(w->height());
    return texto.toStdString();
}

class TJanelaTab : public teste::TTesteModoDemo {
protected:
    void SetUp() override {
        TTesteModoDemo::SetUp();
        teste::GarantirAplicacao();
        teste::RegistrarSecoesDoPrograma();
        LigarMarcaFoco();
    }
    void TearDown() override {
        for (const QPointer<TFormDialogo>& d : FDialogos)
            delete d.data();
        FDialogos.clear();
        Janela.reset();
        DesligarMarcaFoco();
        LimparSecoesConfig();
        TTesteModoDemo::TearDown();
    }

    void CriarJanela() {
        const QRect tela(0, 0, 1366, 768);
        Janela = teste::CriarJanelaDeTeste(
            tela, [this](TFormDialogo* d) { Dialogo(d); }, Gavetas);
        TFormPrincipal& j = *Janela;
        j.show();
        j.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&j));
        j.AoEntrar();
        if (j.TimerMinuto()) j.TimerMinuto()->stop();
        j.setMinimumSize(0, 0);
        j.resize(1366, 768);
        Assentar();
    }

    void Dialogo(TFormDialogo* d) {
        FDialogos.emplace_back(d);
        d->show();
    }

    static void Assentar() {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }

    // Tabs from the first control of escopo (a window, drawer or dialog) round to it again;
    // Caminho gets the controls on the way, the first one first.
    void Percorrer(QWidget* escopo, const std::string& onde) {
        SCOPED_TRACE(onde);
        Caminho.clear();
        EntrouNaGaveta = nullptr;
        if (escopo->isWindow() && !escopo->isActiveWindow()) {
            escopo->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(escopo));
        }
        // A hidden child is no stop: from it Tab goes to the first control in reading order.
        QWidget* primeiro = nullptr;
        {
            QWidget ancora(escopo);
            ancora.hide();
            primeiro = ProximoNaLeitura(&ancora, true);
        }
        if (!primeiro) return;  // nothing to walk
        primeiro->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), primeiro) << Nome(primeiro);
        Caminho.push_back(primeiro);
        QWidget* anterior = primeiro;
        std::vector<std::string> caminho{Nome(primeiro)};
        constexpr int kLimite = 250;
        for (int passo = 0; passo < kLimite; ++passo) {
            // A text box of several lines keeps Tab as a character: the user leaves it with
            // the pointer, and the walk goes on from it as Tab from a field would.
            const bool guardaTab = (qobject_cast<QPlainTextEdit*>(anterior) &&
                                    !static_cast<QPlainTextEdit*>(anterior)->tabChangesFocus()) ||
                                   (qobject_cast<QTextEdit*>(anterior) &&
                                    !static_cast<QTextEdit*>(anterior)->tabChangesFocus());
            if (guardaTab) {
                if (QWidget* p = ProximoNaLeitura(anterior, true)) p->setFocus(Qt::TabFocusReason);
            } else {
                QTest::keyClick(anterior, Qt::Key_Tab);
            }
            Assentar();
            QWidget* foco = QApplication::focusWidget();
            ASSERT_NE(foco, nullptr) << "the focus went nowhere after " << Nome(anterior);
            if (foco == primeiro) return;
            caminho.push_back(Nome(foco));
            Caminho.push_back(foco);
            ASSERT_NE(foco, anterior) << "Tab does not leave " << Nome(anterior);
            ASSERT_TRUE(escopo->isAncestorOf(foco)) << "the focus left " << onde << " for "
                                                    << Nome(foco) << " after " << Nome(anterior);
            // A walk of the window goes into an open drawer only after the window's last stop,
            // and the drawer keeps the focus from there (each drawer has its own round).
            if (escopo->isWindow())
                for (QWidget* p = foco->parentWidget(); p && p != escopo; p = p->parentWidget())
                    if (auto* gaveta = qobject_cast<TPainelLateral*>(p)) {
                        EXPECT_TRUE(gaveta->EstaAberto() && !CobertoPorGaveta(gaveta))
                            << Nome(foco);
                        EXPECT_EQ(ProximoNaLeitura(anterior, true), foco);
                        EntrouNaGaveta = gaveta;
                        return;
                    }
            EXPECT_TRUE(foco->isVisible() && !PartVisivel(foco).isEmpty())
                << "the focus landed on a control nobody sees: " << Nome(foco);
            EXPECT_FALSE(CobertoPorGaveta(foco))
                << "the focus landed on a control a drawer covers: " << Nome(foco);
            EXPECT_TRUE(ControleComMarcaFoco() == foco || foco->property("ovFocoProprio").toBool())
                << "no focus mark on " << Nome(foco);
            // Reading order: never to a control wholly above, never left along a row (the two
            // share at least half the smaller height). A control taller than a line (a list)
            // stands in the rows by its top line.
            auto linha = [escopo](const QWidget* w) {
                return QRect(w->mapTo(escopo, QPoint(0, 0)),
                             QSize(w->width(), std::min(w->height(), 44)));
            };
            // A card read as one block (the settings cards, which flow in columns) is read
            // through before the next; the step into the next card is read as a step from card
            // to card: that card may start above where the last one ended.
            const auto cartao = [escopo](const QWidget* w) -> const QWidget* {
                for (const QWidget* p = w->parentWidget(); p && p != escopo; p = p->parentWidget())
                    if (EBlocoDeLeitura(p)) return p;
                return nullptr;
            };
            const QWidget* cartaoA = cartao(anterior);
            const QWidget* cartaoB = cartao(foco);
            const bool outroCartao = cartaoA && cartaoB && cartaoA != cartaoB;
            const QRect a = linha(outroCartao ? cartaoA : anterior);
            const QRect b = linha(outroCartao ? cartaoB : foco);
            const int comum = std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top()) + 1;
            const bool mesmaLinha = comum * 2 >= std::min(a.height(), b.height());
            // A page's panel docked like a drawer (the sale panel of Vendas) is a column read
            // after the rest of the window: the step into it goes back up to its top.
            const auto acoplado = [escopo](const QWidget* w) -> const QWidget* {
                for (const QWidget* p = w->parentWidget(); p && p != escopo; p = p->parentWidget())
                    if (MinimaPaginaDeclarada(p) > 0) return p;
                return nullptr;
            };
            const bool entrou = acoplado(foco) && acoplado(foco) != acoplado(anterior);
            EXPECT_FALSE(!entrou && (b.bottom() < a.top() || (mesmaLinha && b.x() < a.x())))
                << "Tab went back from " << Nome(anterior) << " to " << Nome(foco);
            anterior = foco;
        }
        std::string texto;
        for (const std::string& c : caminho)
            texto += "\n  " + c;
        FAIL() << "Tab did not come back round in " << kLimite << " steps:" << texto;
    }

    std::unique_ptr<TFormPrincipal> Janela;
    std::vector<std::vector<TPainelLateral*>> Gavetas;
    std::vector<QWidget*> Caminho;
    TPainelLateral* EntrouNaGaveta = nullptr;  // the open drawer a window's round ended in

private:
    std::vector<QPointer<TFormDialogo>> FDialogos;

public:
    const std::vector<QPointer<TFormDialogo>>& Dialogos() const { return FDialogos; }
};

class TabInReadingOrder : public TJanelaTab, public ::testing::WithParamInterface<size_t> {};

// Where a control stands in the last walk; the walk's length when it was not reached.
size_t PosicaoNoCaminho(const std::vector<QWidget*>& caminho, const QWidget* w) {
    return static_cast<size_t>(std::find(caminho.begin(), caminho.end(), w) - caminho.begin());
}

TEST_P(TabInReadingOrder, RoundThePageAndEachOpenDrawer) {
    const TAlvo& alvo = TodosAlvos()[GetParam()];
    CriarJanela();
    if (alvo.Pagina >= 0) {
        Janela->MostrarPagina(alvo.Pagina);
        ASSERT_TRUE(teste::EsperarCargasDaPagina(*Janela, alvo.Pagina));
        Assentar();
        // The window's round: the top bar, the side menu, then every stop of the page.
        Percorrer(Janela.get(), alvo.Nome);
        if (HasFatalFailure()) return;
        const size_t menu = PosicaoNoCaminho(Caminho, Janela->Menu());
        if (Janela->Menu()->isVisible()) {
            ASSERT_LT(menu, Caminho.size()) << "Tab never reached the side menu";
            for (size_t i = 0; i < Caminho.size(); ++i) {
                if (Janela->Pagina(alvo.Pagina)->isAncestorOf(Caminho[i])) {
                    EXPECT_GT(i, menu) << Nome(Caminho[i]) << " comes before the side menu";
                } else if (Janela->Topo()->isAncestorOf(Caminho[i])) {
                    EXPECT_LT(i, menu) << Nome(Caminho[i]) << " comes after the side menu";
                }
            }
        }
        // Each drawer, opened from the window's first stop: it takes the focus (the window's
        // round would not reach it before its last stop), and gives it back when it closes.
        for (TPainelLateral* g : Gavetas[static_cast<size_t>(alvo.Pagina)]) {
            const QString titulo = g->Titulo ? g->Titulo->text() : QString();
            QWidget* abridor = Janela->Logo();
            abridor->setFocus(Qt::TabFocusReason);
            g->Abrir(titulo.isEmpty() ? QString::fromStdString(alvo.Nome) : titulo);
            Assentar();
            EXPECT_TRUE(g->isAncestorOf(QApplication::focusWidget()))
                << "the drawer " << titulo.toStdString() << " opened without the focus";
            Percorrer(g, alvo.Nome + " / " + titulo.toStdString());
            g->PodeFechar = nullptr;
            g->Fechar();
            Assentar();
            EXPECT_EQ(QApplication::focusWidget(), abridor)
                << "the drawer " << titulo.toStdString() << " did not give the focus back";
        }
        return;
    }
    if (alvo.Chave.Cena >= 0) Janela->ExecutarDemonstracao(alvo.Chave.Cena);
    Assentar();
    bool algum = false;
    for (const QPointer<TFormDialogo>& d : Dialogos()) {
        if (!d || !d->isVisible()) continue;
        algum = true;
        Percorrer(d.data(), alvo.Nome + " / " + d->windowTitle().toStdString());
    }
    for (const auto& lista : Gavetas)
        for (TPainelLateral* g : lista)
            if (g->EstaAberto() && g->isVisible()) {
                algum = true;
                Percorrer(g, alvo.Nome + " / " +
                                 (g->Titulo ? g->Titulo->text() : QString()).toStdString());
            }
    // A sheet that is part of its page (the product form) goes with the page.
    if (!algum)
        for (int i = 0; i < kQtdPaginas; ++i)
            if (QWidget* p = Janela->Pagina(i); p && p->isVisible()) {
                Percorrer(Janela.get(), alvo.Nome);
                break;
            }
}

INSTANTIATE_TEST_SUITE_P(Telas, TabInReadingOrder, ::testing::Range<size_t>(0, TodosAlvos().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             return teste::NomeDoCasoTela(TodosAlvos()[info.param].Nome);
                         });

class ParadasDoShell : public TJanelaTab {
protected:
    static void Tecla(QWidget* w, Qt::Key tecla) {
        QTest::keyClick(w, tecla);
        Assentar();
    }
};

// From the window's first stop: the logo, the bell before the window's buttons, the side menu
// after the top bar; each with the ring, and each acting on its keys as on a click.
TEST_F(ParadasDoShell, LogoBellAndSideMenuInReadingOrderActOnTheirKeys) {
    CriarJanela();
    TFormPrincipal& j = *Janela;
    j.MostrarPagina(pgCaderneta);
    Assentar();
    QWidget* logo = j.Logo();
    QWidget* sino = j.PainelAvisos()->Sino;
    TBarraLateral* menu = j.Menu();
    Percorrer(&j, "janela");
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_FALSE(Caminho.empty());
    EXPECT_EQ(Caminho.front(), logo);
    const size_t noSino = PosicaoNoCaminho(Caminho, sino);
    const size_t noMenu = PosicaoNoCaminho(Caminho, menu);
    ASSERT_LT(noSino, Caminho.size());
    ASSERT_LT(noMenu, Caminho.size());
    EXPECT_LT(noSino, noMenu);
    for (int b : {TBarraJanela::tbMinimizar, TBarraJanela::tbMaximizar, TBarraJanela::tbFechar}) {
        QWidget* botao = j.BarraJanela()->Botao(b);
        if (botao && botao->isVisible()) {
            EXPECT_LT(noSino, PosicaoNoCaminho(Caminho, botao)) << Nome(botao);
        }
    }

    // The side menu moves like a list: focused, it marks the current entry; Down marks the
    // next entry shown, with the ring round it; Enter chooses it.
    menu->setFocus(Qt::TabFocusReason);
    Assentar();
    ASSERT_EQ(menu->MarcaTeclado(), menu->Selecionado());
    const auto anelDe = [menu](int entrada) {
        const QRect r = menu->Layout().Retangulos[static_cast<size_t>(entrada)].ParaQRect();
        return QRect(menu->mapTo(menu->window(), r.topLeft()), r.size()).adjusted(-2, -2, 2, 2);
    };
    EXPECT_EQ(RetanguloMarcaFoco(), anelDe(menu->Selecionado()));
    Tecla(menu, Qt::Key_Down);
    const int marcada = menu->MarcaTeclado();
    ASSERT_GE(marcada, 0);
    EXPECT_NE(marcada, menu->Selecionado());
    EXPECT_EQ(ControleComMarcaFoco(), menu);
    EXPECT_EQ(RetanguloMarcaFoco(), anelDe(marcada));
    Tecla(menu, Qt::Key_Return);
    EXPECT_EQ(menu->Selecionado(), marcada);
    EXPECT_NE(j.PaginaAtual(), pgCaderneta);
    // End marks the footer; Space collapses the menu and Space again expands it.
    menu->setFocus(Qt::TabFocusReason);
    Tecla(menu, Qt::Key_End);
    EXPECT_EQ(menu->MarcaTeclado(), TBarraLateral::kMarcaRodape);
    const bool recolhido = menu->Recolhido();
    Tecla(menu, Qt::Key_Space);
    EXPECT_NE(menu->Recolhido(), recolhido);
    Tecla(menu, Qt::Key_Space);
    EXPECT_EQ(menu->Recolhido(), recolhido);

    // The bell: Space opens the notices, which take the focus; Esc closes them and gives the
    // focus back to the bell.
    sino->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(ControleComMarcaFoco(), sino);
    Tecla(sino, Qt::Key_Space);
    ASSERT_TRUE(j.PainelAvisos()->EstaAberto());
    QWidget* noAviso = QApplication::focusWidget();
    ASSERT_TRUE(noAviso && j.PainelAvisos()->Gaveta->isAncestorOf(noAviso));
    Tecla(noAviso, Qt::Key_Escape);
    EXPECT_FALSE(j.PainelAvisos()->EstaAberto());
    EXPECT_EQ(QApplication::focusWidget(), sino);

    // The logo: Enter goes to the start page.
    logo->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(ControleComMarcaFoco(), logo);
    Tecla(logo, Qt::Key_Return);
    EXPECT_EQ(j.PaginaAtual(), pgInicio);

    // Esc still closes a page's open drawer while the focus is on a shell stop.
    for (int pagina = 0; pagina < kQtdPaginas; ++pagina) {
        if (Gavetas[static_cast<size_t>(pagina)].empty()) continue;
        j.MostrarPagina(pagina);
        Assentar();
        if (j.PaginaAtual() != pagina) continue;
        TPainelLateral* gaveta = Gavetas[static_cast<size_t>(pagina)].front();
        gaveta->Abrir(QStringLiteral("Gaveta"));
        Assentar();
        ASSERT_TRUE(gaveta->EstaAberto());
        // The window's round leaves out what the drawer covers: the window's buttons under it
        // are no stop while it is open (Space there would have quit unseen).
        Percorrer(&j, "janela com gaveta");
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_FALSE(Caminho.empty());
        for (int b : {TBarraJanela::tbMinimizar, TBarraJanela::tbMaximizar, TBarraJanela::tbFechar})
            if (QWidget* botao = j.BarraJanela()->Botao(b)) {
                EXPECT_EQ(PosicaoNoCaminho(Caminho, botao), Caminho.size()) << Nome(botao);
            }
        menu->setFocus(Qt::TabFocusReason);
        Tecla(menu, Qt::Key_Escape);
        EXPECT_FALSE(gaveta->EstaAberto()) << "Esc left the drawer of page " << pagina << " open";
        break;
    }
}

// Where the keyboard starts on a page that opens: on the side menu's entry, as when the page is
// chosen there by the keyboard, so that the first Tab enters the page at its first stop in
// reading order, whether the focus was nowhere, on a field of the page left, or the window was
// activated after the switch (Qt then gives the focus back to where it was left, or else to the
// first focusable control in creation order).
TEST_F(ParadasDoShell, TheFirstTabOnAPageThatOpensGoesToItsFirstStop) {
    CriarJanela();
    TFormPrincipal& j = *Janela;
    QWidget outra;
    outra.resize(200, 100);
    for (const int pagina : {pgConfigurar, pgRadar, pgOrcamentos, pgReservas, pgCaixa}) {
        for (const int antes : {0, 1, 2}) {
            SCOPED_TRACE(std::to_string(pagina) + " after state " + std::to_string(antes));
            j.MostrarPagina(pgClientes);
            Assentar();
            QLineEdit* busca = nullptr;
            for (QLineEdit* e : j.Pagina(pgClientes)->findChildren<QLineEdit*>())
                if (e->isVisible()) busca = e;
            ASSERT_NE(busca, nullptr);
            if (antes == 0) {
                if (QWidget* f = QApplication::focusWidget()) f->clearFocus();
            } else {
                busca->setFocus(Qt::MouseFocusReason);
            }
            // The window activated after the switch.
            if (antes == 2) {
                outra.show();
                outra.activateWindow();
                ASSERT_TRUE(QTest::qWaitForWindowActive(&outra));
            }
            j.MostrarPagina(pagina);
            Assentar();
            if (antes == 2) {
                outra.hide();
                j.activateWindow();
                ASSERT_TRUE(QTest::qWaitForWindowActive(&j));
                Assentar();
            }
            ASSERT_EQ(QApplication::focusWidget(), j.Menu());
            QTest::keyClick(j.Menu(), Qt::Key_Tab);
            Assentar();
            QWidget* foco = QApplication::focusWidget();
            ASSERT_NE(foco, nullptr);
            EXPECT_TRUE(j.Pagina(pagina)->isAncestorOf(foco)) << Nome(foco);
            EXPECT_EQ(foco, ProximoNaLeitura(j.Menu(), true)) << Nome(foco);
        }
    }
}

// Each scene that opens a drawer by itself: the drawer has the focus once the scene is shown in
// the active window (the page that opened with it had left the focus on the side menu); a view
// the scene opened over the drawer's form gives the focus, on its way back ("Voltar", clicked),
// to the control that would have opened it; and the drawer's closing (Esc, or a click on its ×)
// gives the focus to the list whose row it shows (or the "+" of a new record's form), the ring
// round it after Esc.
struct TCenaComGaveta {
    std::string_view Nome;
    int Pagina;
    bool PeloX;  // closed by its × rather than by Esc
    // The drawer, its list, and for a view over it, its way back and what that goes back to.
    std::function<QWidget*(QWidget*)> Gaveta, Lista, Voltar, AbridorDaVista;
};

template <typename P>
std::function<QWidget*(QWidget*)> De(QWidget* (*f)(P*)) {
    return [f](QWidget* pagina) { return f(dynamic_cast<P*>(pagina)); };
}

const std::vector<TCenaComGaveta>& CenasComGaveta() {
    using V = TPaginaVendas;
    using X = TPaginaCaixa;
    using C = TPaginaCadastro;
    using L = TPaginaClientes;
    using F = TPaginaFuncionarios;
    using K = TPaginaCaderneta;
    const auto vendas = De<V>([](V* p) -> QWidget* { return p->Painel.data(); });
    const auto caixa = De<X>([](X* p) -> QWidget* { return p->Gaveta.data(); });
    const auto cadastro = De<C>([](C* p) -> QWidget* { return p->Painel; });
    const auto caderneta = De<K>([](K* p) -> QWidget* { return p->Painel; });
    const auto listaCadastro = De<C>([](C* p) -> QWidget* { return p->Lista; });
    const auto devedores = De<K>([](K* p) -> QWidget* { return p->ListaDevedores; });
    const auto voltarLinha = De<C>([](C* p) -> QWidget* { return p->PainelLinha->BotaoVoltar(); });
    static const std::vector<TCenaComGaveta> cenas = {
        {"--demo-vendas", pgVendas, false, vendas,
         De<V>([](V* p) -> QWidget* { return p->Lista; })},
        {"--demo-caixa", pgCaixa, true, caixa, De<X>([](X* p) -> QWidget* { return p->Lista; })},
        {"--demo-clientes", pgClientes, true, cadastro, listaCadastro},
        {"--demo-cli-linha", pgClientes, false, cadastro, listaCadastro, voltarLinha,
         De<L>([](L* p) -> QWidget* { return p->BotaoLinhaTempo; })},
        {"--demo-func", pgFuncionarios, false, cadastro, listaCadastro},
        {"--demo-func-linha", pgFuncionarios, true, cadastro, listaCadastro, voltarLinha,
         De<F>([](F* p) -> QWidget* { return p->BotaoCarteira; })},
        {"--demo-func-novo", pgFuncionarios, false, cadastro,
         De<C>([](C* p) -> QWidget* { return p->BotaoNovo; })},
        {"--demo-cad", pgCaderneta, false, caderneta, devedores},
        {"--demo-cad-pessoa", pgCaderneta, true, caderneta, devedores},
        {"--demo-cad-quitados", pgCaderneta, false, caderneta, devedores},
        {"--demo-cad-venda", pgCaderneta, false, caderneta, devedores,
         De<K>([](K* p) -> QWidget* { return p->VistaVenda->BotaoVoltarVenda; }),
         De<K>([](K* p) -> QWidget* { return p->VistaPessoa->ListaCompras; })},
        {"--demo-cad-pag", pgCaderneta, false, caderneta, devedores,
         De<K>([](K* p) -> QWidget* { return p->Cobranca->BotaoVoltarPagamentos; }),
         De<K>([](K* p) -> QWidget* { return p->VistaPessoa->BotaoPagamentos; })},
        {"--demo-cad-pix", pgCaderneta, true, caderneta, devedores,
         De<K>([](K* p) -> QWidget* { return p->Cobranca->BotaoVoltarCobranca; }),
         De<K>([](K* p) -> QWidget* { return p->VistaPessoa->BotaoPix; })},
    };
    return cenas;
}

TEST_F(ParadasDoShell, AScenesDrawerTakesTheFocusAndGivesItBackToWhatItBelongsTo) {
    // The program runs a scene as its window shows, before the window is active: each scene runs
    // so, and again in the active window.
    QWidget outra;
    outra.resize(200, 100);
    std::vector<std::pair<const TCenaComGaveta*, bool>> casos;
    for (const bool ativa : {false, true})
        for (const TCenaComGaveta& cena : CenasComGaveta())
            casos.emplace_back(&cena, ativa);
    for (const auto& [pcena, ativa] : casos) {
        const TCenaComGaveta& cena = *pcena;
        SCOPED_TRACE(std::string(cena.Nome) + (ativa ? " (active)" : " (activated after)"));
        const auto chave =
            std::find_if(ChavesDemo().begin(), ChavesDemo().end(),
                         [&cena](const TChaveDemo& c) { return c.Nome == cena.Nome; });
        ASSERT_NE(chave, ChavesDemo().end());
        CriarJanela();
        TFormPrincipal& j = *Janela;
        if (!ativa) {
            outra.show();
            outra.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&outra));
        }
        j.ExecutarDemonstracao(chave->Cena);
        Assentar();
        if (!ativa) {
            outra.hide();
            j.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&j));
            Assentar();
        }
        QWidget* pagina = j.Pagina(cena.Pagina);
        QWidget* gaveta = cena.Gaveta(pagina);
        ASSERT_TRUE(gaveta && gaveta->isVisible());
        QWidget* foco = QApplication::focusWidget();
        ASSERT_NE(foco, nullptr);
        EXPECT_TRUE(gaveta->isAncestorOf(foco)) << "the focus is on " << Nome(foco);
        if (cena.Voltar) {
            QWidget* voltar = cena.Voltar(pagina);
            ASSERT_TRUE(voltar && voltar->isVisible());
            QTest::mouseClick(voltar, Qt::LeftButton, {}, voltar->rect().center());
            Assentar();
            EXPECT_FALSE(voltar->isVisible());
            foco = QApplication::focusWidget();
            EXPECT_EQ(foco, cena.AbridorDaVista(pagina)) << (foco ? Nome(foco) : "nothing");
            ASSERT_TRUE(foco && gaveta->isAncestorOf(foco));
        }
        if (cena.PeloX) {
            QWidget* x =
                cena.Pagina == pgVendas
                    ? static_cast<QWidget*>(dynamic_cast<TPaginaVendas*>(pagina)->BtnFechar)
                    : static_cast<TPainelLateral*>(gaveta)->BotaoFechar;
            QTest::mouseClick(x, Qt::LeftButton, {}, x->rect().center());
        } else {
            QTest::keyClick(foco, Qt::Key_Escape);
        }
        Assentar();
        EXPECT_FALSE(gaveta->isVisible());
        foco = QApplication::focusWidget();
        EXPECT_EQ(foco, cena.Lista(pagina)) << (foco ? Nome(foco) : "nothing");
        // Closed by a key, the ring shows where the focus went; by a click, none.
        EXPECT_EQ(ControleComMarcaFoco(), cena.PeloX ? nullptr : cena.Lista(pagina));
        Janela.reset();
    }
}

// The product form of a stored product in a small window: the stock it only shows is no stop
// (Tab would select its text as if to be typed over), the photo is one, and every stop on the
// way shows the ring where the user can see it.
TEST_F(ParadasDoShell, TheProductFormStopsWhereTheUserActsAndMarksEachStop) {
    CriarJanela();
    TFormPrincipal& j = *Janela;
    j.resize(1024, 600);
    Assentar();
    j.ExecutarDemonstracao(102);  // the form of a stored product
    Assentar();
    TPaginaProdutos& produtos = *j.PaginaProdutos();
    TPainelLateral* gaveta = produtos.GavetaFicha;
    ASSERT_TRUE(gaveta->EstaAberto());
    const TFichaProduto& ficha = produtos.Ficha();
    ASSERT_FALSE(ficha.FichaNova);
    ASSERT_TRUE(ficha.CampoEstoque->isReadOnly());
    // The photo shows for a product in the online catalogue.
    if (!ficha.ChaveCatalogo->Ligado()) {
        ficha.ChaveCatalogo->DefinirLigado(true);
        produtos.Acoes().AtualizarFotoFicha();
        Assentar();
    }
    ASSERT_TRUE(ficha.FotoProduto->isVisibleTo(gaveta));
    ASSERT_TRUE(EParadaTab(ficha.FotoProduto));
    Percorrer(gaveta, "product form");
    if (HasFatalFailure()) return;
    std::string caminho;
    for (const QWidget* w : Caminho)
        caminho += "\n  " + Nome(w);
    EXPECT_EQ(PosicaoNoCaminho(Caminho, ficha.CampoEstoque), Caminho.size())
        << "the shown-only stock is a Tab stop:" << caminho;
    EXPECT_LT(PosicaoNoCaminho(Caminho, ficha.FotoProduto), Caminho.size())
        << "Tab never reaches the photo:" << caminho;
    // A scroll area is read as a block: its controls are the stops, not the area, round which
    // the ring would stand outside the drawer's body where nobody sees it.
    EXPECT_EQ(PosicaoNoCaminho(Caminho, ficha.RolagemFicha), Caminho.size())
        << "the form's scroll area is a Tab stop:" << caminho;
    // Space on the photo chooses one, as its click does.
    int escolhas = 0;
    ficha.FotoProduto->AoEscolher = [&](TFotoProd*) { ++escolhas; };
    ficha.FotoProduto->setFocus(Qt::TabFocusReason);
    Tecla(ficha.FotoProduto, Qt::Key_Space);
    EXPECT_EQ(escolhas, 1);
}

// The login window: after the password, Tab reaches the eye, whose Space and Enter show and
// hide the password as its click does (the focus then goes back to the password).
TEST_F(ParadasDoShell, TheLoginEyeIsAStopAfterThePassword) {
    TFormLoginCad login;
    login.show();
    login.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&login));
    login.CampoSenha()->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(login.CampoSenha(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), login.OlhoSenha());
    EXPECT_EQ(ControleComMarcaFoco(), login.OlhoSenha());
    EXPECT_FALSE(login.SenhaVisivel());
    Tecla(login.OlhoSenha(), Qt::Key_Space);
    EXPECT_TRUE(login.SenhaVisivel());
    EXPECT_EQ(QApplication::focusWidget(), login.CampoSenha());
    QTest::keyClick(login.CampoSenha(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), login.OlhoSenha());
    Tecla(login.OlhoSenha(), Qt::Key_Return);
    EXPECT_FALSE(login.SenhaVisivel());
}

}  // namespace teste_ordemtab
