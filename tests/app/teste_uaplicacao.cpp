#include "app/uaplicacao.h"

#include "ambiente.h"
#include "app/uplanoinicio.h"
#include "core/uaparelho.h"
#include "core/uapi.h"
#include "core/uatualiza.h"
#include "core/uavisossite.h"
#include "core/ucomandos.h"
#include "core/uconfig.h"
#include "core/udatahora.h"
#include "core/ufila.h"
#include "core/uinicializacao.h"
#include "core/usessaolocal.h"
#include "products/upaginaprodutos.h"
#include "servidor_simulado.h"
#include "shell/ulogincad.h"
#include "shell/upaginas.h"
#include "shell/upopatualiza.h"
#include "shell/uprincipal.h"
#include "widgets/ubarrajanela.h"
#include "widgets/ucalendario.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

// Everything of this file lives in its own namespace, so that files compiled together
// never see each other's helpers.
namespace teste_uaplicacao {

using namespace ov;

using Aplicacao = ov::teste::TTesteComAplicacao;

TEST_F(Aplicacao, SignInAndSignOutMoveBetweenTheWindowsReusingTheMainWindow) {
    TAplicacao aplicacao;
    ASSERT_NE(aplicacao.JanelaLogin, nullptr);
    EXPECT_EQ(aplicacao.JanelaPrincipal, nullptr);
    aplicacao.JanelaLogin->show();

    // A sign-in fires the window's event, which opens the main window.
    aplicacao.JanelaLogin->OnEntrou(aplicacao.JanelaLogin);
    TFormPrincipal* principal = aplicacao.JanelaPrincipal;
    ASSERT_NE(principal, nullptr);
    EXPECT_TRUE(principal->isVisible());
    EXPECT_FALSE(aplicacao.JanelaLogin->isVisible());

    // "Sair": tokens gone, back to the sign-in window, the main window kept.
    DefinirTokenAcesso("acesso");
    DefinirTokenRenovacao("renovacao");
    principal->AoSair(principal);
    EXPECT_EQ(LerSessao().TokenAcesso, "");
    EXPECT_EQ(LerSessao().TokenRenovacao, "");
    EXPECT_FALSE(principal->isVisible());
    EXPECT_TRUE(aplicacao.JanelaLogin->isVisible());

    aplicacao.AbrirPrincipal();
    EXPECT_EQ(aplicacao.JanelaPrincipal, principal);
    EXPECT_TRUE(principal->isVisible());
    EXPECT_FALSE(aplicacao.JanelaLogin->isVisible());

    aplicacao.TrazerParaFrente();
    EXPECT_TRUE(principal->isVisible());
}

TEST_F(Aplicacao, SignOutKeepsTheOfflineSignInButStopsTheResume) {
    TAplicacao aplicacao;
    DefinirEmpresaId("emp-1");
    DefinirTokenRenovacao("renovacao");
    SalvarSessaoLocal("Dono@Loja.com", "segredo");
    bool lembrar = false;
    ASSERT_TRUE(LerSessaoLocal(lembrar));
    EXPECT_TRUE(lembrar);

    aplicacao.AbrirPrincipal();
    aplicacao.Sair();
    EXPECT_FALSE(LerSessaoLocal(lembrar));  // no refresh token left to resume with
    EXPECT_FALSE(lembrar);
    std::string mensagem;
    EXPECT_TRUE(VerificarLoginLocal("dono@loja.com", "segredo", mensagem)) << mensagem;
}

TEST_F(Aplicacao, TheCalendarAndTheSeasonalPicturesFollowTheServerClock) {
    {
        TAplicacao aplicacao;
        // The server is ten days ahead of this computer.
        DiferencaRelogioServidor = 10.0;
        EXPECT_DOUBLE_EQ(HojeCalendario(), ObterHojeServidor());
        EXPECT_EQ(ObterHojeRelogio(), ParaQDate(ObterHojeServidor()));
        EXPECT_NE(ObterHojeRelogio(), QDate::currentDate());
    }
    // Without the application the computer's date again.
    EXPECT_EQ(ObterHojeRelogio(), QDate::currentDate());
    DiferencaRelogioServidor = 0.0;
}

TEST_F(Aplicacao, DemoSwitchesOpenTheirScenesInTheOrderGiven) {
    DefinirModoDemo(true);
    {
        TAplicacao aplicacao;
        // "--demo" and "--demo-atualiza" show the product page, not an empty window.
        aplicacao.AbrirDemonstracao(*ProcurarChaveDemo("--demo"));
        TFormPrincipal* principal = aplicacao.JanelaPrincipal;
        ASSERT_NE(principal, nullptr);
        EXPECT_EQ(principal->PaginaAtual(), pgProdutos);
        EXPECT_TRUE(principal->PaginaProdutos()->isVisible());
        aplicacao.AbrirDemonstracao(*ProcurarChaveDemo("--demo-atualiza"));
        EXPECT_EQ(principal->PaginaAtual(), pgProdutos);
        EXPECT_TRUE(principal->PopAtualiza()->isVisible());
        principal->PopAtualiza()->Esconder();
        // Two switches in order: the second scene is the one left on screen.
        aplicacao.AbrirDemonstracao(*ProcurarChaveDemo("--demo-clientes"));
        EXPECT_EQ(principal->PaginaAtual(), pgClientes);
        aplicacao.AbrirDemonstracao(*ProcurarChaveDemo("--demo-caixa"));
        EXPECT_EQ(principal->PaginaAtual(), pgCaixa);
        EXPECT_EQ(aplicacao.JanelaPrincipal, principal);
        // "--demo-lista": the empty form first, the list under its combo.
        aplicacao.AbrirDemonstracao(*ProcurarChaveDemo("--demo-lista"));
        EXPECT_EQ(principal->PaginaAtual(), pgProdutos);
        EXPECT_TRUE(principal->PaginaProdutos()->FolhaAberta(fpFicha));
    }
    DefinirModoDemo(false);
}

TEST_F(Aplicacao, ARemoteRestartRequestRestartsTheProgramOutsideDemoMode) {
    ov::teste::TServidorSimulado api;
    ::setenv("ORVALIS_API_URL", api.Endereco().c_str(), 1);
    RecarregarConfiguracao();
    api.Responder("GET", "/rest/v1/suporte_comandos", 200,
                  R"([{"id":"c1","tipo":"reiniciar_app"}])");
    api.Responder("PATCH", "/rest/v1/suporte_comandos", 204, "");
    DefinirEmpresaId("emp-1");
    DefinirTokenAcesso("tk");

    int reinicios = 0;
    {
        TAplicacao aplicacao;
        aplicacao.Reiniciar = [&] { ++reinicios; };
        aplicacao.AbrirPrincipal();
        // The poller answers the command; the 2-second check takes the request.
        EXPECT_TRUE(QTest::qWaitFor([&] { return reinicios > 0; }, 20000));
        EXPECT_EQ(api.ContarRequisicoes("PATCH", "/rest/v1/suporte_comandos"), 1u);
        // The device report went out too, once a company was signed in.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return api.ContarRequisicoes("POST", "/rest/v1/suporte_diagnostico") > 0; },
            20000));
    }
    EncerrarConfComandos();
    EncerrarFioAparelho();
    EncerrarConferidor();
    ::unsetenv("ORVALIS_API_URL");
    RecarregarConfiguracao();
}

// The first entry waits on a server that never ends its answers: a close of the main window
// meanwhile cuts the request off, the rest of the entry sends nothing more, and the window
// closes once the entry returned.
TEST_F(Aplicacao, ClosingTheMainWindowDuringItsFirstEntryEndsItAndCloses) {
    ov::teste::TServidorSimulado api;
    ::setenv("ORVALIS_API_URL", api.Endereco().c_str(), 1);
    RecarregarConfiguracao();
    api.ResponderPadrao(ov::teste::Gotejando(std::chrono::milliseconds(100)));
    DefinirEmpresaId("emp-1");
    DefinirTokenAcesso("tk");
    {
        TAplicacao aplicacao;
        aplicacao.JanelaLogin->show();
        const std::string kEmpresas = "/rest/v1/empresas";
        bool fechou = false;
        QTimer vigia;
        vigia.setInterval(5);
        QObject::connect(&vigia, &QTimer::timeout, [&] {
            TFormPrincipal* principal = aplicacao.JanelaPrincipal;
            if (fechou || !principal || !principal->isVisible() ||
                api.ContarRequisicoes("GET", kEmpresas) == 0)
                return;
            fechou = true;
            principal->close();
        });
        vigia.start();
        aplicacao.AbrirPrincipal();
        vigia.stop();
        EXPECT_TRUE(fechou);
        QPointer<TFormPrincipal> principal = aplicacao.JanelaPrincipal;
        ASSERT_TRUE(principal);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !principal->isVisible(); }, 5000));
        // The price option's read went out once: the close cut it off, not a time-out.
        EXPECT_EQ(api.ContarRequisicoes("GET", kEmpresas), 1u);
    }
    EncerrarConfComandos();
    EncerrarFioAparelho();
    EncerrarConferidor();
    ::unsetenv("ORVALIS_API_URL");
    RecarregarConfiguracao();
}

TEST_F(Aplicacao, ItsShutdownStopsEveryServiceInOrderAndCanRunTwice) {
    ov::teste::TServidorSimulado api;
    ::setenv("ORVALIS_API_URL", api.Endereco().c_str(), 1);
    RecarregarConfiguracao();
    api.Responder("GET", "/rest/v1/suporte_comandos", 200, "[]");
    api.Responder("POST", "/rest/v1/suporte_diagnostico", 201, "");
    // The queue's change waits for an answer that would come only much later.
    ov::teste::TRespostaSimulada lenta;
    lenta.Status = 204;
    lenta.Atraso = std::chrono::minutes(2);
    api.Responder("PATCH", "/rest/v1/produtos", lenta);
    DefinirEmpresaId("emp-1");
    DefinirTokenAcesso("tk");
    {
        TAplicacao aplicacao;
        aplicacao.AbrirPrincipal();
        ASSERT_TRUE(EnfileirarAlteracao("produtos", "p1", "PATCH", "\"x\":1"));
        IniciarEnvioFila();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return api.ContarRequisicoes("PATCH", "/rest/v1/produtos") == 1; }, 20000));
        EXPECT_TRUE(FilaEnviando());

        aplicacao.PararServicos();
        // The sender's request was cut off and the sender joined; the change waits for the
        // next run.
        EXPECT_FALSE(FilaEnviando());
        EXPECT_EQ(ContarItensFila(), 1);
        EXPECT_EQ(ContarAvisosEmAndamento(), 0u);
        // No request leaves any more.
        const TRespostaHttp cortada = ChamarApi("GET", "/rest/v1/suporte_comandos");
        EXPECT_FALSE(cortada.Respondeu);
        EXPECT_EQ(cortada.Erro, "EAborted: Requisição cancelada: o programa está fechando.");
        aplicacao.PararServicos();  // again: nothing left to do
    }
    // The next application object of this process lets requests run again.
    {
        TAplicacao outra;
        const TRespostaHttp r = ChamarApi("GET", "/rest/v1/suporte_comandos");
        EXPECT_TRUE(r.Respondeu) << r.Erro;
    }
    ::unsetenv("ORVALIS_API_URL");
    RecarregarConfiguracao();
}

// A start whose single-instance guard cannot be set up (the instance name in the run-time
// folder is a file of something else) stops with 1, after telling the user why; the file is
// left alone.
TEST_F(Aplicacao, AStartWhoseGuardCannotBeSetUpStopsWithOneAndSaysWhy) {
    const ov::teste::TPastaTemporaria execucao;
    const std::string nome =
        execucao.Caminho() + "/OrvalisEscritorioUnicaInstancia-" + std::to_string(::getuid());
    { std::ofstream(nome) << "outro programa"; }
    const char* antes = std::getenv("XDG_RUNTIME_DIR");
    const std::string antigo = antes ? antes : "";
    ::setenv("XDG_RUNTIME_DIR", execucao.Caminho().c_str(), 1);
    int saida = -1;
    std::vector<std::string> avisos;
    const bool segue =
        PassarGuardaInstancia(saida, [&](const std::string& erro) { avisos.push_back(erro); });
    if (antes)
        ::setenv("XDG_RUNTIME_DIR", antigo.c_str(), 1);
    else
        ::unsetenv("XDG_RUNTIME_DIR");
    EXPECT_FALSE(segue);
    EXPECT_EQ(saida, 1);
    ASSERT_EQ(avisos.size(), 1u);
    EXPECT_FALSE(avisos[0].empty());
    std::ifstream arquivo(nome);
    std::string conteudo;
    std::getline(arquivo, conteudo);
    EXPECT_EQ(conteudo, "outro programa");
}

}  // namespace teste_uaplicacao
