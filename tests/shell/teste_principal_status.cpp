// The main window's timers, status indicators and optional menu entries, driven tick by tick
// with the window's clock, against the backend stand-in.

#include "analytics/uconsolidado.h"
#include "analytics/usondalojas.h"
#include "backend_teste.h"
#include "core/uajustesdemo.h"
#include "core/uapi.h"
#include "core/uarquivos.h"
#include "core/uclientes.h"
#include "core/ufila.h"
#include "core/ulojaexemplo.h"
#include "core/uprod.h"
#include "food/uifood.h"
#include "food/uifoodpg.h"
#include "food/ureservas.h"
#include "food/usondasfood.h"
#include "fiscal/unotaspg.h"
#include "products/ubuscaprodutos.h"
#include "products/upaginaprodutos.h"
#include "sales/ufuncionarios.h"
#include "sales/uvendaspg.h"
#include "shell/uavisos.h"
#include "shell/ucargascadastros.h"
#include "shell/uinicio.h"
#include "shell/umenuopcional.h"
#include "shell/upopatualiza.h"
#include "shell/uprincipal.h"
#include "shell/usidebar.h"
#include "widgets/uavisotela.h"
#include "widgets/ucontroles.h"
#include "widgets/uesperarede.h"
#include "widgets/upainel.h"
#include "widgets/upainellateral.h"

#include <QGuiApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace teste_principal_status {

using namespace ov;
using namespace std::chrono_literals;

constexpr const char* kRespostaUmaLoja =
    R"({"ok":true,"lojas":[{"empresaId":"emp-1","nome":"Centro","ehPropria":true}]})";

class PrincipalStatus : public ov::teste::TTesteBackend {
protected:
    void SetUp() override {
        TTesteBackend::SetUp();
        ov::teste::GarantirAplicacao();
        DefinirPapelUsuario("dono");
        DefinirEmpresaNome("Mercado Bom Preço");
        DefinirEmpresaId("emp-1");
        LimparEstadoIfood();
        // The polls the program registers at start-up.
        RegistrarSondaLojas();
        RegistrarSondasFood();
        AlterarAjustesDemo([](TAjustesDemo& a) { a.Fila.reset(); });
        // The queue's texts must not carry what an earlier test's pass left.
        EsquecerErroEnvioFila();
    }
    void TearDown() override {
        Janela.reset();
        AguardarEnvioFila();
        EsquecerErroEnvioFila();
        RegistrarAposEnvio("produtos", {});
        RegistrarAoRecusarCriacao("produtos", {});
        AlterarAjustesDemo([](TAjustesDemo& a) { a.Fila.reset(); });
        LimparEstadoIfood();
        DefinirPapelUsuario("");
        DefinirEmpresaNome("");
        TTesteBackend::TearDown();
    }

    // The probes' answers of a one-shop company with tables and a Food store it may edit, not
    // authorised on iFood, connected on 99Food.
    void ResponderSondasUmaLoja() {
        Site->Responder("POST", "/api/pdv/consolidado", 200, kRespostaUmaLoja);
        Site->Responder("POST", "/api/pdv/ifood", 200,
                        R"({"ok":true,"conectado":false,"podeEditar":true,"conectado99":true,)"
                        R"("autorizado":false})");
        Api->Responder("GET", "/rest/v1/empresa_salao_config?select=qtd_mesas&empresa_id=eq.emp-1",
                       200, R"([{"qtd_mesas":8}])");
    }

    // The window on a 1366 x 768 screen (or the one given), shown, with its timers stopped (the
    // test ticks them) and every outside effect written down.
    TFormPrincipal& Criar(const QRect& tela = QRect(0, 0, 1366, 768)) {
        Janela =
            std::make_unique<TFormPrincipal>(TFabricaPaginas{}, tela, tela.adjusted(0, 0, 0, -40));
        TFormPrincipal& j = *Janela;
        // The notices' second tick too: on a slow machine it would fetch the notices inside a
        // probe's wait and add a request the test does not count on.
        for (QTimer* t : {j.TimerStatus(), j.TimerOcioso(), j.TimerMenuOpcional(),
                          j.PainelAvisos()->TimerAvisos})
            t->stop();
        j.Relogio = [this] { return Agora; };
        j.JanelaAtiva = [this] { return Ativa; };
        j.AplicacaoAtiva = [this] { return Ativa; };
        j.EstadoAtualizacao = [this] { return Estado; };
        j.VersaoBaixada = [this] { return Versao; };
        j.PedidoReiniciar = [this] {
            const bool pedido = Pedido;
            Pedido = false;
            return pedido;
        };
        j.AplicarAtualizacao = [this] {
            ++Aplicacoes;
            return AplicacaoDaCerto;
        };
        j.ReiniciarPrograma = [this] { ++Reinicios; };
        j.Terminar = [this] { ++Terminos; };
        j.Avisar = [this](const QString& titulo, const QString& mensagem) {
            Avisos.push_back(titulo + "|" + mensagem);
        };
        j.IniciarServicos = [this] { ++Servicos; };
        j.AoEnviarFila = [this] { ++Envios; };
        j.PaginaProdutos()->Perguntar = [](const QString&, const QString&, const QString&,
                                           const QString&) { return true; };
        j.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&j));
        j.RegistrarAtividade();
        return j;
    }

    bool Oculto(int posicao) const { return Janela->Menu()->EstaOculto(posicao); }
    std::string ArquivoMenu(const std::string& empresa = "emp-1") const {
        return LerArquivoTexto(PastaDados() + "menu-" + empresa + ".ini");
    }
    static void Enfileirar(const std::string& id, const std::string& metodo = "PATCH") {
        std::string erro;
        ASSERT_TRUE(EnfileirarAlteracao("produtos", id, metodo, R"("nome":"X")", &erro)) << erro;
    }

    std::unique_ptr<TFormPrincipal> Janela;
    std::uint64_t Agora = 1000;
    bool Ativa = true;
    int Estado = 0;
    std::string Versao;
    bool Pedido = false;
    bool AplicacaoDaCerto = true;
    int Aplicacoes = 0, Reinicios = 0, Terminos = 0, Servicos = 0, Envios = 0;
    std::vector<QString> Avisos;
};

// ---- texts --------------------------------------------------------------------------------------

TEST(TextosStatus, QueueButtonPillAndUpdateButton) {
    struct TCaso {
        int n;
        bool semInternet;
        const char* fila;
    };
    const TCaso casos[] = {
        {1, false, "1 alteração NÃO chegou nos caixas  ·  clique para enviar"},
        {1, true, "1 alteração NÃO chegou nos caixas  ·  computador sem internet"},
        {3, false, "3 alterações NÃO chegaram nos caixas  ·  clique para enviar"},
        {12, true, "12 alterações NÃO chegaram nos caixas  ·  computador sem internet"},
    };
    for (const TCaso& c : casos)
        EXPECT_EQ(TextoAvisoFila(c.n, c.semInternet), QString::fromUtf8(c.fila)) << c.n;

    EXPECT_EQ(TextoAvisoRede(0, true, "x"),
              QString::fromUtf8("Sem internet  ·  trabalhando neste computador"));
    EXPECT_EQ(TextoAvisoRede(2, true, "x"),
              QString::fromUtf8("Sem internet  ·  2 alteração(ões) esperando para ir ao servidor"));
    EXPECT_EQ(TextoAvisoRede(2, false, ""),
              QString::fromUtf8("2 alteração(ões) para subir ao servidor  ·  clique para enviar "
                                "agora"));
    EXPECT_EQ(TextoAvisoRede(1, false, "sem conexão com o servidor"),
              QString::fromUtf8("1 alteração(ões) para subir ao servidor  ·  última tentativa: "
                                "sem conexão com o servidor"));
    EXPECT_EQ(TextoBotaoAtualizar("0.1.120"),
              QString::fromUtf8("Versão 0.1.120 pronta  ·  Atualizar agora"));
    // Only an id that is a plain name part makes a file name.
    EXPECT_EQ(CaminhoMenuOpcional(""), "");
    EXPECT_EQ(CaminhoMenuOpcional("../x"), "");
    EXPECT_EQ(CaminhoMenuOpcional("a/b"), "");
}

// ---- the queue notice and the network pill
// -------------------------------------------------------

TEST_F(PrincipalStatus, QueueButtonWaitsAMinuteThenTellsWhatDidNotReachTheRegisters) {
    TFormPrincipal& j = Criar();
    for (const char* id : {"p1", "p2", "p3"})
        Enfileirar(id);
    TBotaoHover* botao = j.BotaoFila();

    j.AoTimerStatus();
    EXPECT_EQ(j.FilaParadaDesde(), 1000u);
    EXPECT_TRUE(botao->isHidden());
    // The pill tells at once, and a click sends.
    ASSERT_FALSE(j.AvisoRede()->isHidden());
    EXPECT_EQ(j.AvisoRede()->Modo(), 1);
    EXPECT_EQ(j.AvisoRede()->Texto(),
              QString::fromUtf8("3 alteração(ões) para subir ao servidor  ·  clique para enviar "
                                "agora"));
    QTest::mouseClick(j.AvisoRede(), Qt::LeftButton, {}, QPoint(20, 14));
    EXPECT_EQ(Envios, 1);

    Agora = 1000 + 59000;
    j.AoTimerStatus();
    EXPECT_TRUE(botao->isHidden());

    Agora = 1000 + 60001;
    j.AoTimerStatus();
    ASSERT_FALSE(botao->isHidden());
    EXPECT_EQ(botao->Legenda(),
              QString::fromUtf8("3 alterações NÃO chegaram nos caixas  ·  clique para enviar"));
    EXPECT_GE(botao->width(), 300);
    EXPECT_EQ(botao->x(), (j.Topo()->width() - botao->width()) / 2);
    EXPECT_TRUE(j.BotaoAtualizar()->isHidden());
    QTest::mouseClick(botao, Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_EQ(Envios, 2);

    // Offline: the offline suffix; the pill only tells (a click does nothing).
    SemConexao = true;
    j.AoTimerStatus();
    EXPECT_EQ(
        botao->Legenda(),
        QString::fromUtf8("3 alterações NÃO chegaram nos caixas  ·  computador sem internet"));
    EXPECT_EQ(j.AvisoRede()->Modo(), 0);
    EXPECT_EQ(j.AvisoRede()->Texto(),
              QString::fromUtf8("Sem internet  ·  3 alteração(ões) esperando para ir ao servidor"));
    QTest::mouseClick(j.AvisoRede(), Qt::LeftButton, {}, QPoint(20, 14));
    EXPECT_EQ(Envios, 2);

    // An empty queue: offline the pill says so, online it hides; the button hides either way.
    for (const char* id : {"p1", "p2", "p3"})
        ASSERT_TRUE(RemoverDaFila("produtos", id));
    j.AoTimerStatus();
    EXPECT_TRUE(botao->isHidden());
    EXPECT_EQ(j.FilaParadaDesde(), 0u);
    EXPECT_EQ(j.AvisoRede()->Texto(),
              QString::fromUtf8("Sem internet  ·  trabalhando neste computador"));
    // The pill's box is what it draws; an open drawer over the footer stops it short (its
    // text shortened), and it is whole again once the drawer closes.
    EXPECT_EQ(j.AvisoRede()->width(), j.AvisoRede()->LarguraIdeal());
    const QSize tamanho = j.size();
    j.setMinimumSize(0, 0);
    j.resize(800, 600);
    j.PainelAvisos()->Abrir();
    const int borda = j.PainelAvisos()->Gaveta->geometry().left();
    EXPECT_LE(j.AvisoRede()->mapTo(&j, QPoint(j.AvisoRede()->width(), 0)).x(), borda);
    EXPECT_LT(j.AvisoRede()->width(), j.AvisoRede()->LarguraIdeal());
    j.PainelAvisos()->Fechar();
    EXPECT_EQ(j.AvisoRede()->width(), j.AvisoRede()->LarguraIdeal());
    j.resize(tamanho);
    SemConexao = false;
    j.AoTimerStatus();
    EXPECT_TRUE(j.AvisoRede()->isHidden());
}

TEST_F(PrincipalStatus, QueueButtonSingularAndTheDemoVariable) {
    TFormPrincipal& j = Criar();
    j.AtualizarAvisoFila(1, false);
    Agora += 60001;
    j.AtualizarAvisoFila(1, false);
    EXPECT_EQ(j.BotaoFila()->Legenda(),
              QString::fromUtf8("1 alteração NÃO chegou nos caixas  ·  clique para enviar"));

    AlterarAjustesDemo([&](TAjustesDemo& a) { a.Fila = "2"; });
    Agora = 5;
    j.AtualizarAvisoFila(0, false);
    EXPECT_EQ(j.FilaParadaDesde(), 1u);
    ASSERT_FALSE(j.BotaoFila()->isHidden());
    EXPECT_EQ(
        j.BotaoFila()->Legenda(),
        QString::fromUtf8("2 alterações NÃO chegaram nos caixas  ·  computador sem internet"));
    AlterarAjustesDemo(
        [&](TAjustesDemo& a) { a.Fila = "muitas"; });  // not a number: 0, nothing to tell
    j.AtualizarAvisoFila(5, false);
    EXPECT_TRUE(j.BotaoFila()->isHidden());
}

TEST_F(PrincipalStatus, RefusedProductCreationsLeaveTheLocalListAndTheMessagesAreShown) {
    // The products' hooks, as the program registers them at start.
    RegistrarAposEnvioProdutos();
    ASSERT_TRUE(GravarArquivoAtomico(PastaDados() + "produtos-emp-1.json",
                                     R"([{"id":"n1","nome":"Novo"},{"id":"a","nome":"Arroz"}])"));
    ASSERT_TRUE(CarregarProdutosLocal());
    TFormPrincipal& j = Criar();
    Api->Responder("POST", "/rest/v1/produtos", 400, R"({"message":"codigo invalido"})");
    Enfileirar("n1", "POST");
    IniciarEnvioFila();
    AguardarEnvioFila();

    j.AoTimerStatus();
    TProds lista;
    ASSERT_TRUE(ListarProdutos(lista));
    ASSERT_EQ(lista.size(), 1u);
    EXPECT_EQ(lista[0].id, "a");
    ASSERT_EQ(Avisos.size(), 1u);
    EXPECT_TRUE(Avisos[0].startsWith(QStringLiteral("Atenção|")));
    EXPECT_TRUE(Avisos[0].endsWith(QStringLiteral("Confira o cadastro e salve de novo.")));
    // Taken: the next tick shows nothing again.
    j.AoTimerStatus();
    EXPECT_EQ(Avisos.size(), 1u);
}

// ---- update and restart -------------------------------------------------------------------------

TEST_F(PrincipalStatus, AnUpdateIsAnnouncedOnceThenInstalledOnlyAtAQuietMoment) {
    TFormPrincipal& j = Criar();
    j.MostrarPagina(pgProdutos);
    j.PaginaProdutos()->FichaAlterada = true;  // the user types in the product form
    Estado = 2;
    Versao = "0.1.120";

    j.AoTimerStatus();
    EXPECT_TRUE(j.PopAtualiza()->isVisible());
    EXPECT_EQ(j.PopAtualiza()->Versao(), QStringLiteral("0.1.120"));
    EXPECT_EQ(j.VersaoAvisada(), QStringLiteral("0.1.120"));
    EXPECT_TRUE(j.BotaoAtualizar()->isHidden());

    j.PopAtualiza()->Esconder();
    j.AoTimerStatus();
    EXPECT_FALSE(j.PopAtualiza()->isVisible());  // once per version
    ASSERT_FALSE(j.BotaoAtualizar()->isHidden());
    EXPECT_EQ(j.BotaoAtualizar()->Legenda(),
              QString::fromUtf8("Versão 0.1.120 pronta  ·  Atualizar agora"));

    // Ten idle minutes with unsaved changes, or on the settings page: not now.
    Agora += 600001;
    j.AoTimerStatus();
    j.PaginaProdutos()->FichaAlterada = false;
    j.MostrarPagina(pgConfigurar);
    j.AoTimerStatus();
    EXPECT_EQ(Aplicacoes, 0);
    // A clean product page, but the window is not the active one: not now.
    j.MostrarPagina(pgProdutos);
    Ativa = false;
    j.AoTimerStatus();
    EXPECT_EQ(Aplicacoes, 0);
    // Only after ten minutes without input.
    Ativa = true;
    j.RegistrarAtividade();
    Agora += 600000;
    j.AoTimerStatus();
    EXPECT_EQ(Aplicacoes, 0);
    Agora += 1;
    j.AoTimerStatus();
    EXPECT_EQ(Aplicacoes, 1);
    EXPECT_EQ(Terminos, 1);
    EXPECT_EQ(Reinicios, 0);

    // A swap that fails starts the running program again.
    AplicacaoDaCerto = false;
    j.AoTimerStatus();
    EXPECT_EQ(Aplicacoes, 2);
    EXPECT_EQ(Reinicios, 1);
}

TEST_F(PrincipalStatus, ARemoteRestartWaitsForACleanFormAndAQuietMinute) {
    TFormPrincipal& j = Criar();
    j.MostrarPagina(pgProdutos);
    j.PaginaProdutos()->NovoProduto();  // the form drawer is open
    j.PaginaProdutos()->FichaAlterada = true;
    Pedido = true;
    j.AoTimerStatus();
    EXPECT_TRUE(j.ReiniciarPendente());
    Agora += 60001;
    j.AoTimerStatus();
    EXPECT_EQ(Reinicios, 0);
    j.PaginaProdutos()->FichaAlterada = false;  // saved
    j.RegistrarAtividade();
    Agora += 60000;
    j.AoTimerStatus();
    EXPECT_EQ(Reinicios, 0);
    Agora += 1;
    j.AoTimerStatus();
    EXPECT_EQ(Reinicios, 1);
    EXPECT_FALSE(j.ReiniciarPendente());
    EXPECT_EQ(Aplicacoes, 0);  // nothing downloaded: a plain restart
}

TEST_F(PrincipalStatus, UpdateButtonFailureKeepsTheEditedFormAndDemoModeNeverUpdates) {
    TFormPrincipal& j = Criar();
    j.MostrarPagina(pgProdutos);
    j.PaginaProdutos()->FichaAlterada = true;
    AplicacaoDaCerto = false;
    j.AoClicarAtualizar();
    EXPECT_EQ(Aplicacoes, 1);
    EXPECT_EQ(Terminos, 0);
    ASSERT_EQ(Avisos.size(), 1u);
    EXPECT_EQ(Avisos[0], QString::fromUtf8("Atualização|Não consegui trocar o programa agora. "
                                           "Feche e abra o Orvalis, ou instale o instalador "
                                           "novo."));
    EXPECT_TRUE(j.PaginaProdutos()->FichaAlterada);

    AplicacaoDaCerto = true;
    j.AoClicarAtualizar();
    EXPECT_EQ(Terminos, 1);

    DefinirModoDemo(true);
    Estado = 2;
    Versao = "0.1.120";
    j.AoClicarAtualizar();
    EXPECT_EQ(Aplicacoes, 2);
    EXPECT_EQ(j.PaginaProdutos()->Aviso()->Texto(),
              QString::fromUtf8("No modo de exemplo o Orvalis não se atualiza."));
    j.MostrarPagina(pgInicio);
    Agora += 600001;
    Pedido = true;
    j.AoTimerStatus();
    EXPECT_EQ(Aplicacoes, 2);
    EXPECT_EQ(Reinicios, 0);
    EXPECT_TRUE(j.PopAtualiza()->isHidden());
}

// ---- idle return --------------------------------------------------------------------------------

TEST_F(PrincipalStatus, TenIdleMinutesLeadBackToTheStartPageFromSomePagesOnly) {
    TFormPrincipal& j = Criar();
    struct TCaso {
        int pagina;
        bool volta;
    };
    const TCaso casos[] = {{pgVendas, true},      {pgConsolidado, true}, {pgRadar, true},
                           {pgEstat, true},       {pgCurvaAbc, true},    {pgProdutos, true},
                           {pgConfigurar, false}, {pgClientes, false},   {pgCaixa, false},
                           {pgIfood, false}};
    for (const TCaso& c : casos) {
        j.MostrarPagina(c.pagina);
        j.RegistrarAtividade();
        Agora += 600000;
        j.AoTimerOcioso();
        EXPECT_EQ(j.PaginaAtual(), c.pagina) << c.pagina;  // not yet
        Agora += 1;
        j.AoTimerOcioso();
        EXPECT_EQ(j.PaginaAtual(), c.volta ? pgInicio : c.pagina) << c.pagina;
    }
    // A product page with its form open or changed keeps the user there; so does an inactive
    // window, or demo mode.
    j.MostrarPagina(pgProdutos);
    j.PaginaProdutos()->NovoProduto();
    Agora += 600001;
    j.AoTimerOcioso();
    EXPECT_EQ(j.PaginaAtual(), pgProdutos);
    j.PaginaProdutos()->FecharFolha(fpFicha);
    Ativa = false;
    j.AoTimerOcioso();
    EXPECT_EQ(j.PaginaAtual(), pgProdutos);
    Ativa = true;
    j.DefinirEscolhas({pgProdutos, true, false, false});  // as the demo enters
    j.AoTimerOcioso();
    EXPECT_EQ(j.PaginaAtual(), pgProdutos);
    j.DefinirEscolhas({});
    j.AoTimerOcioso();
    EXPECT_EQ(j.PaginaAtual(), pgInicio);
}

// ---- sign-in ------------------------------------------------------------------------------------

TEST_F(PrincipalStatus, EnteringGreetsTheShopAndShowsTheStartPage) {
    TFormPrincipal& j = Criar();
    j.PaginaProdutos()->FichaAlterada = true;
    j.AoEntrar();
    EXPECT_EQ(Servicos, 1);
    EXPECT_EQ(j.PaginaAtual(), pgInicio);
    EXPECT_EQ(j.Saudacao()->text(), QString::fromUtf8("·   Mercado Bom Preço"));
    const QLabel* marca = j.ImagemNome()->isHidden() ? j.RotuloNome() : j.ImagemNome();
    EXPECT_GT(j.Saudacao()->x(), marca->x());
    EXPECT_FALSE(j.PaginaProdutos()->FichaAlterada);
    ASSERT_NE(j.TimerMinuto(), nullptr);
    EXPECT_EQ(j.TimerMinuto()->interval(), 60000);
    QTimer* minuto = j.TimerMinuto();
    j.AoEntrar();
    EXPECT_EQ(j.TimerMinuto(), minuto);  // created once
    j.TimerMinuto()->stop();

    // Activating the program runs the minute's work at once (here: the probes' next try).
    ModoSemInternet = false;
    SemConexao = false;
    const int antes = j.TentativasSonda("reservas");
    emit qApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_EQ(j.TentativasSonda("reservas"), antes + 1);
    emit qApp->applicationStateChanged(Qt::ApplicationInactive);
    EXPECT_EQ(j.TentativasSonda("reservas"), antes + 1);

    // Entered as the demo enters, the product page shows (the switch's scene follows) and no
    // service starts.
    DefinirModoDemo(true);
    j.DefinirEscolhas({pgProdutos, true, false, false});
    const int servicos = Servicos;
    j.AoEntrar();
    EXPECT_EQ(j.PaginaAtual(), pgProdutos);
    EXPECT_TRUE(j.PaginaProdutos()->isVisible());
    EXPECT_EQ(Servicos, servicos);
}

// Coming back to the window (Alt+Tab, a window manager focusing it) runs the minute's work, and
// with it the sales' quiet reload: a note open in its drawer over the sales stays open, as the
// sale drawer does; on the bare list the reload still happens.
TEST_F(PrincipalStatus, ComingBackToTheWindowLeavesTheOpenNoteDrawerOpen) {
    Api->Responder("GET", "/rest/v1/pedidos", 200,
                   R"([{"id":"v1","total":10,"status":"concluido","canal":"",)"
                   R"("criado_em":"2025-03-10T15:30:00Z","forma_pagamento":"Pix"}])");
    Site->Responder("POST", "/api/pdv/nota", 200,
                    R"({"ok":true,"notas":[{"id":"n1","numero":"7","status":"autorizada",)"
                    R"("modelo":55,"criado_em":"2025-03-10T13:05:00Z","total":10}]})");
    TFormPrincipal& j = Criar();
    j.AoEntrar();
    j.TimerMinuto()->stop();
    j.MostrarPagina(pgVendas);
    auto* vendas = dynamic_cast<TPaginaVendas*>(j.PaginaProtocolo(pgVendas));
    ASSERT_NE(vendas, nullptr);
    ASSERT_TRUE(vendas->isVisible());
    vendas->MostrarCenaDemo(183);
    ASSERT_FALSE(vendas->Notas->isHidden());
    ASSERT_TRUE(vendas->Notas->GavetaNota && vendas->Notas->GavetaNota->EstaAberto());

    const auto vendasLidas = [this] { return Api->ContarRequisicoes("GET", "/rest/v1/pedidos"); };
    const size_t pedidos = vendasLidas();
    ASSERT_GT(pedidos, 0u);
    emit qApp->applicationStateChanged(Qt::ApplicationInactive);
    emit qApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_TRUE(vendas->Notas->GavetaNota->EstaAberto());
    EXPECT_FALSE(vendas->Notas->isHidden());
    EXPECT_EQ(vendasLidas(), pedidos);

    // The notes closed, the list is what shows: the same activation reloads it.
    vendas->Notas->Voltar();
    emit qApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_GT(vendasLidas(), pedidos);
}

// A close of the window held while the entry's first request waits: nothing of the entry starts
// in the background (services, the stores' loads) before the close went through; when it did,
// nothing starts at all, and when the window refused it (unsaved changes kept), the entry goes on.
TEST_F(PrincipalStatus, AnEntryStartsNothingNewWhileACloseIsHeld) {
    struct TCaso {
        const char* Nome;
        bool Recusa;  // the user keeps the form's changes
    };
    for (const TCaso caso : {TCaso{"closed", false}, TCaso{"refused", true}}) {
        SCOPED_TRACE(caso.Nome);
        Janela.reset();
        Servicos = 0;
        Api->EsquecerRequisicoes();
        LigarEsperaRede();
        // Silent for five seconds, then the stand-in gives up by itself.
        Api->Responder("GET", "/rest/v1/empresas", ov::teste::Resposta(200, "[]", 5000ms));
        TFormPrincipal& j = Criar();
        j.PaginaProdutos()->FichaAlterada = caso.Recusa;
        j.PaginaProdutos()->Perguntar = [&caso](const QString&, const QString&, const QString&,
                                                const QString&) { return !caso.Recusa; };
        QTimer::singleShot(0, &j, [&] {
            ASSERT_TRUE(QTest::qWaitFor([&] { return Api->ContarRequisicoes() > 0; }, 5000));
            j.close();
        });
        j.AoEntrar();
        EXPECT_EQ(Servicos, 0);
        EXPECT_FALSE(j.Cargas()->EmAndamento());
        // The held close, then what the entry left for after it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !FechamentoRetido(); }, 5000));
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        EXPECT_EQ(j.isVisible(), caso.Recusa);
        EXPECT_EQ(Servicos, caso.Recusa ? 1 : 0);
        EXPECT_EQ(j.Cargas()->EmAndamento() || Api->ContarRequisicoes() > 1, caso.Recusa);
        ASSERT_TRUE(QTest::qWaitFor([&j] { return !j.Cargas()->EmAndamento(); }, 20000));
        DesligarEsperaRede();
    }
}

// The rest of the entry can run while another request of the window waits (it is left for
// after a close held during the entry's first request, and a poll's request may wait by then):
// nothing of it is lost to that wait. The form's categories and the product list are asked for
// once the wait ended, and the product page shows no failure.
TEST_F(PrincipalStatus, TheEntrysRestRunInsideAnotherWaitRunsOnceItEnded) {
    CadastroProdutos().Limpar();
    LigarEsperaRede();
    Api->Responder("GET", "/rest/v1/lenta", ov::teste::Resposta(200, "[]", 300ms));
    Api->Responder("GET", "/rest/v1/produtos", 200,
                   R"([{"id":"p1","codigo":"789","nome":"Arroz"}])");
    Api->Responder("GET", "/rest/v1/categorias", 200, R"([{"id":"c1","nome":"Mercearia"}])");
    TFormPrincipal& j = Criar();
    bool entrou = false;
    QTimer::singleShot(0, &j, [&] {
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return Api->ContarRequisicoes("GET", "/rest/v1/lenta") > 0; }, 5000));
        j.AoEntrar();
        entrou = true;
    });
    EXPECT_TRUE(ChamarApi("GET", "/rest/v1/lenta").Respondeu);
    ASSERT_TRUE(entrou);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return j.PaginaProdutos()->Busca().ResultadosBusca.size() == 1; }, 5000));
    EXPECT_GT(Api->ContarRequisicoes("GET", "/rest/v1/categorias"), 0u);
    EXPECT_FALSE(j.PaginaProdutos()->Aviso()->Erro())
        << j.PaginaProdutos()->Aviso()->Texto().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&j] { return !j.Cargas()->EmAndamento(); }, 20000));
    DesligarEsperaRede();
    CadastroProdutos().Limpar();
}

// Signing in starts the loads of the three stores the pages search on workers; each is
// installed as it ends, and a page's first search then finds its store in memory.
TEST_F(PrincipalStatus, SigningInLoadsTheStoresSoThatThePagesFirstSearchesFindThem) {
    CadastroProdutos().Limpar();
    CadastroClientes().Limpar();
    CadastroFuncionarios().Limpar();
    Api->Responder("GET", "/rest/v1/produtos", 200,
                   R"([{"id":"p1","codigo":"789","nome":"Arroz"}])");
    Api->Responder("GET", "/rest/v1/clientes", 200, R"([{"id":"c1","nome":"Ana"}])");
    Api->Responder("GET", "/rest/v1/vendedores", 200, R"([{"id":"f1","nome":"Rui"}])");
    // The pages of full loads asked of a table (other requests of the same table aside).
    const auto cargas = [this](const std::string& tabela) {
        size_t n = 0;
        for (const auto& r : Api->Requisicoes())
            if (r.CaminhoSemConsulta() == "/rest/v1/" + tabela &&
                r.Caminho.find("&limit=1000&offset=") != std::string::npos)
                ++n;
        return n;
    };
    TFormPrincipal& j = Criar();
    j.AoEntrar();
    // The sign-in's own product list waited for the product load rather than loading again.
    EXPECT_EQ(cargas("produtos"), 1u);
    ASSERT_TRUE(QTest::qWaitFor([&j] { return !j.Cargas()->EmAndamento(); }, 20000));
    EXPECT_EQ(cargas("clientes"), 1u);
    EXPECT_EQ(cargas("vendedores"), 1u);

    Api->EsquecerRequisicoes();
    bool mais = false;
    std::string erro;
    TProds produtos;
    ASSERT_TRUE(BuscarProdutos("", 0, produtos, mais, erro)) << erro;
    ASSERT_EQ(produtos.size(), 1u);
    EXPECT_EQ(produtos[0].id, "p1");
    TClis clientes;
    ASSERT_TRUE(BuscarClientes("", 0, clientes, mais, erro)) << erro;
    ASSERT_EQ(clientes.size(), 1u);
    EXPECT_EQ(clientes[0].id, "c1");
    TFuncs funcionarios;
    ASSERT_TRUE(BuscarFuncionarios("", 0, funcionarios, mais, erro)) << erro;
    ASSERT_EQ(funcionarios.size(), 1u);
    EXPECT_EQ(funcionarios[0].id, "f1");
    EXPECT_EQ(Api->ContarRequisicoes(), 0u);

    // Another company signing in drops nothing it needs and loads its own stores.
    DefinirEmpresaId("emp-2");
    j.AoEntrar();
    ASSERT_TRUE(QTest::qWaitFor([&j] { return !j.Cargas()->EmAndamento(); }, 20000));
    EXPECT_EQ(cargas("clientes"), 1u);
    for (const auto& r : Api->Requisicoes()) {
        if (r.CaminhoSemConsulta() != "/rest/v1/empresas") {
            EXPECT_EQ(r.Caminho.find("emp-1"), std::string::npos) << r.Caminho;
        }
    }
    EXPECT_TRUE(CadastroClientes().NaMemoria());

    // The stores are left empty for the tests that follow.
    CadastroProdutos().Limpar();
    CadastroClientes().Limpar();
    CadastroFuncionarios().Limpar();
}

// ---- the minute's work and the probes ----------------------------------------------------------

TEST_F(PrincipalStatus, TheMinuteProbesTheConnectionThenSendsAndProbesTheMenu) {
    TFormPrincipal& j = Criar();
    Site->Responder("POST", "/api/pdv/consolidado", 200, kRespostaUmaLoja);
    Site->Responder("POST", "/api/pdv/ifood", 200, R"({"ok":true,"conectado":false})");
    Api->Responder("GET", "/rest/v1/empresa_salao_config", 200, R"([{"qtd_mesas":0}])");
    Api->Responder("GET", "/rest/v1/empresas", 200, R"([{"id":"emp-1"}])");
    SemConexao = true;

    j.AoTimerMinuto();
    // The probe GET went out and its answer cleared the flag; the rest waits for the next
    // minute's run only when the window is not active.
    const auto pedidos = Api->Requisicoes();
    ASSERT_GE(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].Metodo, "GET");
    EXPECT_EQ(pedidos[0].Caminho, "/rest/v1/empresas?select=id&id=eq.emp-1");
    EXPECT_FALSE(SemConexao);
    EXPECT_EQ(Envios, 0);  // the queue sender runs directly, not through the click hook
    EXPECT_EQ(j.TentativasSonda("lojas"), 1);
    EXPECT_EQ(j.TentativasSonda("reservas"), 1);
    EXPECT_EQ(j.TentativasSonda("food"), 1);
    EXPECT_FALSE(Oculto(11));
    EXPECT_TRUE(Oculto(12));
    EXPECT_TRUE(Oculto(13));
    EXPECT_TRUE(Oculto(14));

    // Inactive: only the connection work.
    Ativa = false;
    Site->EsquecerRequisicoes();
    j.AoTimerMinuto();
    EXPECT_EQ(Site->ContarRequisicoes(), 0u);
}

TEST_F(PrincipalStatus, EachProbeSendsItsRequestAndTheFileRemembersTheAnswer) {
    TFormPrincipal& j = Criar();
    ResponderSondasUmaLoja();
    EXPECT_TRUE(Oculto(11) && Oculto(12) && Oculto(13) && Oculto(14));

    j.AoTimerMenuOpcional();
    const auto site = Site->Requisicoes();
    ASSERT_EQ(site.size(), 2u) << [&] {
        std::string c;
        for (const auto& r : site) c += r.Caminho + " " + r.Corpo + "\n";
        return c;
    }();
    EXPECT_EQ(site[0].Caminho, "/api/pdv/consolidado");
    EXPECT_EQ(site[0].Corpo, R"({"acao":"resumo","caixas":false})");
    EXPECT_EQ(site[1].Caminho, "/api/pdv/ifood");
    EXPECT_EQ(site[1].Corpo, R"({"acao":"resumo"})");
    ASSERT_EQ(Api->ContarRequisicoes("GET", "/rest/v1/empresa_salao_config"), 1u);

    // One shop: the radar yes, the consolidated view no; tables: reservations; may edit: Food.
    EXPECT_FALSE(Oculto(11));
    EXPECT_TRUE(Oculto(12));
    EXPECT_FALSE(Oculto(13));
    EXPECT_FALSE(Oculto(14));
    const std::string arquivo = ArquivoMenu();
    for (const char* linha : {"v2_11=1", "v2_12=0", "v2_13=1", "v2_14=1"})
        EXPECT_NE(arquivo.find(linha), std::string::npos) << linha << "\n" << arquivo;
    EXPECT_FALSE(IfoodConectado);
    EXPECT_TRUE(IfoodConectado99);
    EXPECT_TRUE(IfoodPodeEditar);
    EXPECT_EQ(IfoodAutorizado, 0);

    // Done for good: the minute's run asks nothing more.
    Site->EsquecerRequisicoes();
    Api->EsquecerRequisicoes();
    j.Sondar("lojas");
    j.Sondar("reservas");
    j.Sondar("food");
    EXPECT_EQ(Site->ContarRequisicoes() + Api->ContarRequisicoes(), 0u);

    // A new window of the same company starts from what was remembered.
    Janela.reset();
    TFormPrincipal& outra = Criar();
    (void)outra;
    EXPECT_FALSE(Oculto(11));
    EXPECT_TRUE(Oculto(12));
    EXPECT_FALSE(Oculto(13));
    EXPECT_FALSE(Oculto(14));
}

// After a sign-in whose optional entries this computer does not remember, the start page holds
// its tiles until the probes' round, so that an entry found then does not move them; a company
// whose entries are remembered shows them at once.
TEST_F(PrincipalStatus, TheStartPageWaitsForTheProbesOnlyWhenTheMenuIsNotRemembered) {
    TFormPrincipal& j = Criar();
    ResponderSondasUmaLoja();
    j.AoEntrar();
    ASSERT_EQ(j.PaginaAtual(), pgInicio);
    EXPECT_TRUE(j.PaginaInicio()->AguardandoMenu());
    j.AoTimerMenuOpcional();
    EXPECT_FALSE(j.PaginaInicio()->AguardandoMenu());

    Janela.reset();
    TFormPrincipal& outra = Criar();
    outra.AoEntrar();
    EXPECT_FALSE(outra.PaginaInicio()->AguardandoMenu());
}

// What the side menu shows: each entry laid out in view, with its place.
std::vector<std::pair<int, QRect>> EntradasDoMenu(TBarraLateral& menu) {
    menu.grab();  // a paint lays the menu out as it shows
    std::vector<std::pair<int, QRect>> entradas;
    for (int i = 0; i < static_cast<int>(menu.Itens().size()); ++i)
        if (!menu.EstaOculto(i) && EntradaEmVista(menu.Layout(), i))
            entradas.emplace_back(i, menu.Layout().Retangulos[static_cast<size_t>(i)].ParaQRect());
    return entradas;
}

// The side menu the window first paints is the one it keeps: its optional entries are decided
// before the first frame (in the demo by its polls, which send nothing; after a sign-in as this
// computer remembers them), and the round of polls a moment later moves no entry ("Configurar"
// under four late entries opened the radar to a quick click). An answer that differs from a
// remembered entry is remembered, and shows from the next sign-in on.
TEST_F(PrincipalStatus, NoSideMenuEntryMovesOnceTheWindowShows) {
    struct TCaso {
        const char* Nome;
        bool Demo;
        const char* Lembrado;  // the company's menu file before the sign-in
    };
    const TCaso casos[] = {
        {"demo", true, ""},
        // The shop changed since: one shop now (no consolidated view), tables, Food to set up.
        {"remembered", false, "[menu]\nv2_11=1\nv2_12=1\nv2_13=0\nv2_14=0\n"},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.Nome);
        Janela.reset();
        DefinirModoDemo(caso.Demo);
        ReiniciarLojaExemplo();
        SemConexao = false;
        ModoSemInternet = false;
        if (!caso.Demo) {
            ASSERT_TRUE(GravarArquivoAtomico(PastaDados() + "menu-emp-1.ini", caso.Lembrado));
            ResponderSondasUmaLoja();
        }
        // A screen where the whole menu shows: every entry's place can be seen.
        TFormPrincipal& j = Criar(QRect(0, 0, 1920, 1200));
        j.DefinirEscolhas({pgProdutos, caso.Demo, false, false});
        j.AoEntrar();
        QCoreApplication::processEvents();
        ASSERT_TRUE(j.Menu()->isVisible());
        const auto primeiro = EntradasDoMenu(*j.Menu());
        const QImage imagem = j.Menu()->grab().toImage();

        // The round of polls, then the minute's.
        j.AoTimerMenuOpcional();
        j.AoTimerMinuto();
        QCoreApplication::processEvents();
        EXPECT_EQ(EntradasDoMenu(*j.Menu()), primeiro);
        EXPECT_FALSE(j.Menu()->PrecisaRolar());  // every entry is in view
        EXPECT_TRUE(j.Menu()->grab().toImage() == imagem);
        if (caso.Demo) {
            // The sample shop has all four (notes, three branches, tables, delivery sales).
            for (int posicao : {11, 12, 13, 14})
                EXPECT_FALSE(Oculto(posicao)) << posicao;
            DefinirModoDemo(false);
            continue;
        }
        EXPECT_EQ(Site->ContarRequisicoes("POST", "/api/pdv/consolidado"), 1u);
        const std::string arquivo = ArquivoMenu();
        for (const char* linha : {"v2_11=1", "v2_12=0", "v2_13=1", "v2_14=1"})
            EXPECT_NE(arquivo.find(linha), std::string::npos) << linha << "\n" << arquivo;
        // The next sign-in shows what the polls found.
        j.AoEntrar();
        EXPECT_FALSE(Oculto(11));
        EXPECT_TRUE(Oculto(12));
        EXPECT_FALSE(Oculto(13));
        EXPECT_FALSE(Oculto(14));
    }
}

TEST_F(PrincipalStatus, FourFailedAttemptsAndNoneWhileOffline) {
    TFormPrincipal& j = Criar();
    Site->Responder("POST", "/api/pdv/ifood", ov::teste::SemResposta());
    Site->Responder("POST", "/api/pdv/consolidado", 200, R"({"ok":false,"erro":"sem acesso"})");
    Api->Responder("GET", "/rest/v1/empresa_salao_config", 500, R"({"message":"x"})");

    // Offline: no attempt and none counted.
    ModoSemInternet = true;
    j.AoTimerMenuOpcional();
    EXPECT_EQ(
        j.TentativasSonda("lojas") + j.TentativasSonda("reservas") + j.TentativasSonda("food"), 0);
    EXPECT_EQ(Site->ContarRequisicoes() + Api->ContarRequisicoes(), 0u);
    ModoSemInternet = false;

    for (int i = 0; i < 6; ++i) {
        j.Sondar("lojas");
        j.Sondar("reservas");
        j.Sondar("food");
        SemConexao = false;  // a dropped answer marks the connection lost
    }
    EXPECT_EQ(j.TentativasSonda("lojas"), kTentativasSonda);
    EXPECT_EQ(j.TentativasSonda("reservas"), kTentativasSonda);
    EXPECT_EQ(j.TentativasSonda("food"), kTentativasSonda);
    EXPECT_EQ(Site->ContarRequisicoes("POST", "/api/pdv/consolidado"), 4u);
    EXPECT_EQ(Site->ContarRequisicoes("POST", "/api/pdv/ifood"), 4u);
    EXPECT_EQ(Api->ContarRequisicoes("GET", "/rest/v1/empresa_salao_config"), 4u);
    EXPECT_TRUE(Oculto(11) && Oculto(12) && Oculto(13) && Oculto(14));
    EXPECT_EQ(ArquivoMenu(), "");
    EXPECT_EQ(IfoodAutorizado, -1);  // untouched by a failed call
}

TEST_F(PrincipalStatus, DemoModeTouchesNoFileAndShowsWhatTheSampleShopHas) {
    ASSERT_TRUE(GravarArquivoAtomico(PastaDados() + "menu-emp-1.ini", "[menu]\nv2_11=0\n"));
    DefinirModoDemo(true);
    ReiniciarLojaExemplo();
    SemConexao = false;
    TFormPrincipal& j = Criar();
    EXPECT_TRUE(Oculto(11));  // the file is not read
    j.AoTimerMenuOpcional();
    j.AoTimerMinuto();
    // Every poll answers once from the sample: notes from suppliers, three branches, tables
    // and sales through the delivery platforms.
    for (const char* sonda : {"lojas", "food", "reservas"})
        EXPECT_EQ(j.TentativasSonda(sonda), 1) << sonda;
    for (int posicao : {11, 12, 13, 14})
        EXPECT_FALSE(Oculto(posicao)) << posicao;
    EXPECT_EQ(ArquivoMenu(), "[menu]\nv2_11=0\n");
    EXPECT_EQ(Site->ContarRequisicoes() + Api->ContarRequisicoes(), 0u);

    // Even with the connection marked lost and a company, the minute sends nothing.
    SemConexao = true;
    ModoSemInternet = false;
    j.AoTimerMinuto();
    j.AoTimerStatus();
    EXPECT_EQ(Site->ContarRequisicoes() + Api->ContarRequisicoes(), 0u);
}

TEST_F(PrincipalStatus, AnotherCompanyProbesAgainWithItsOwnFile) {
    ASSERT_TRUE(GravarArquivoAtomico(PastaDados() + "menu-emp-2.ini", "[menu]\nv2_14=1\n"));
    TFormPrincipal& j = Criar();
    Site->Responder("POST", "/api/pdv/consolidado", 200, kRespostaUmaLoja);
    j.Sondar("lojas");
    EXPECT_FALSE(Oculto(11));
    IfoodConectado = true;

    j.AoEntrar();  // same company: nothing forgotten
    EXPECT_FALSE(Oculto(11));
    EXPECT_EQ(j.TentativasSonda("lojas"), 1);

    DefinirEmpresaId("emp-2");
    DefinirPapelUsuario("vendedor");
    j.AoEntrar();
    EXPECT_TRUE(Oculto(11));
    EXPECT_FALSE(Oculto(14));  // emp-2's file
    EXPECT_EQ(j.TentativasSonda("lojas"), 0);
    EXPECT_FALSE(IfoodConectado);
    // The role rules at once.
    for (int posicao : {1, 9, 10})
        EXPECT_TRUE(Oculto(posicao)) << posicao;
    Site->EsquecerRequisicoes();
    j.Sondar("lojas");
    EXPECT_EQ(Site->ContarRequisicoes("POST", "/api/pdv/consolidado"), 1u);
    EXPECT_FALSE(Oculto(11));
    EXPECT_NE(ArquivoMenu("emp-2").find("v2_11=1"), std::string::npos);

    DefinirPapelUsuario("dono");
    j.AplicarPapelNoMenu();
    for (int posicao : {1, 9, 10})
        EXPECT_FALSE(Oculto(posicao)) << posicao;
}

TEST_F(PrincipalStatus, TheRowsHookUpWhatTheirPagesOfferAndNothingElse) {
    TFormPrincipal& j = Criar();
    for (int p = 0; p < kQtdPaginas; ++p) {
        const TGanchosPagina& g = j.Ganchos(p);
        EXPECT_EQ(static_cast<bool>(g.AbrirPessoa), p == pgCaderneta) << p;
        EXPECT_EQ(static_cast<bool>(g.AbrirDestino), p == pgListaCompra) << p;
        EXPECT_EQ(static_cast<bool>(g.Plataforma), p == pgIfood) << p;
        EXPECT_EQ(static_cast<bool>(g.DefinirEstadoFood), p == pgIfood) << p;
    }
    EXPECT_FALSE(j.Ganchos(-1).AbrirPessoa);
    EXPECT_FALSE(j.Ganchos(kQtdPaginas).Plataforma);
    // The Food hooks reach the real page.
    auto* food = dynamic_cast<TPaginaIfood*>(j.PaginaProtocolo(pgIfood));
    ASSERT_NE(food, nullptr);
    j.Ganchos(pgIfood).DefinirEstadoFood(false, true, true, -1);
    food->Ativar();
    EXPECT_EQ(food->Plataforma(), 2);
    EXPECT_EQ(j.Ganchos(pgIfood).Plataforma(), 2);
}

// ---- the clients on their own
// --------------------------------------------------------------------

TEST_F(PrincipalStatus, ProbeClientsReadTheirRepliesLeniently) {
    Site->Responder("POST", "/api/pdv/consolidado", 200,
                    R"({"ok":true,"lojas":[{"empresaId":"a","vendas30":10,"variacaoPct":5.5},)"
                    R"({"empresaId":"b","nome":"Bairro","variacaoPct":null}]})");
    TLojasComp lojas;
    std::string erro;
    ASSERT_TRUE(CarregarResumoLojas(lojas, erro)) << erro;
    ASSERT_EQ(lojas.size(), 2u);
    EXPECT_EQ(lojas[0].nome, "Loja");
    EXPECT_TRUE(lojas[0].temVariacao);
    EXPECT_DOUBLE_EQ(lojas[0].variacaoPct, 5.5);
    EXPECT_EQ(lojas[1].nome, "Bairro");
    EXPECT_FALSE(lojas[1].temVariacao);

    Site->Responder("POST", "/api/pdv/consolidado", ov::teste::SemResposta());
    EXPECT_FALSE(CarregarResumoLojas(lojas, erro));
    EXPECT_EQ(erro, "Sem internet. O consolidado só funciona com internet.");
    SemConexao = false;

    // tabelaFood follows conectado when missing; autorizado not a boolean: unknown.
    Site->Responder("POST", "/api/pdv/ifood", 200,
                    R"({"ok":true,"conectado":true,"autorizado":"sim"})");
    bool conectado = false, podeEditar = true, tabela = false;
    ASSERT_TRUE(LerResumoIfood(conectado, podeEditar, tabela));
    EXPECT_TRUE(conectado);
    EXPECT_FALSE(podeEditar);
    EXPECT_TRUE(tabela);
    EXPECT_EQ(IfoodAutorizado, -1);
    EXPECT_TRUE(IfoodConectado);
    // The action's reply is the whole text; a refusal gives its message, no answer the
    // iFood text, and the globals stay as they were.
    std::string resposta;
    ASSERT_TRUE(ChamarAcaoIfood(R"({"acao":"resumo"})", resposta, erro));
    EXPECT_EQ(resposta, R"({"ok":true,"conectado":true,"autorizado":"sim"})");
    Site->Responder("POST", "/api/pdv/ifood", 200, R"({"ok":false,"erro":"loja sem acesso"})");
    EXPECT_FALSE(LerResumoIfood(conectado, podeEditar, tabela));
    EXPECT_FALSE(ChamarAcaoIfood("{}", resposta, erro));
    EXPECT_EQ(erro, "loja sem acesso");
    Site->Responder("POST", "/api/pdv/ifood", ov::teste::SemResposta());
    EXPECT_FALSE(ChamarAcaoIfood("{}", resposta, erro));
    EXPECT_EQ(erro, kSemInternetIfood);
    EXPECT_TRUE(IfoodConectado);
    SemConexao = false;

    struct TCaso {
        int status;
        const char* corpo;
        bool ok;
        int qtd;
    };
    const TCaso casos[] = {{200, R"([{"qtd_mesas":6}])", true, 6},
                           {200, "[]", true, 0},
                           {200, R"({"qtd_mesas":6})", true, 0},
                           {200, "não é json", false, 0},
                           {404, "[]", false, 0}};
    for (const TCaso& c : casos) {
        Api->Responder("GET", "/rest/v1/empresa_salao_config", c.status, c.corpo);
        int qtd = -1;
        EXPECT_EQ(CarregarQtdMesas(qtd), c.ok) << c.corpo;
        EXPECT_EQ(qtd, c.qtd) << c.corpo;
    }
    DefinirEmpresaId("");
    int qtd = -1;
    EXPECT_FALSE(CarregarQtdMesas(qtd));
}

}  // namespace teste_principal_status
