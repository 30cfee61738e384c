#include "app/uaplicacao.h"

#include "ambiente.h"
#include "app/uplanoinicio.h"
#include "caso_filho.h"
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
#include "widgets/uabertura.h"
#include "widgets/ubarrajanela.h"
#include "widgets/ucalendario.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

// Everything of this file lives in its own namespace, so that files compiled together
// never see each other's helpers.
namespace teste_uaplicacao {

// From a close to the program's end: well under a second (0.1-0.3 s). A sanitizer build on two
// busy cores runs the same shutdown several times slower; the fault this guards against kept
// the program 30 s, so a wider limit there still catches it.
#if defined(__SANITIZE_ADDRESS__)
constexpr std::chrono::milliseconds kFimAposFechamento{5000};
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr std::chrono::milliseconds kFimAposFechamento{5000};
#else
constexpr std::chrono::milliseconds kFimAposFechamento{1000};
#endif
#else
constexpr std::chrono::milliseconds kFimAposFechamento{1000};
#endif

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

// ----- The program's start, in a process of its own ------------------------------------------
//
// The program's windows (ExecutarJanelas, what main runs after its guards) start in a child
// process - this test program started again (fork + exec), running the disabled case below -
// with a saved session to resume and a change waiting in the offline queue, against a
// stand-in of its own that answers the token's renewal and then nothing more. At one moment
// of the start the child closes a window of the program and tells the parent ('F'); it tells
// it again once the program has ended ('T'). The program must end within a second of that
// close: otherwise the parent kills the child and fails, so that a program that blocks or
// lives on costs the limit, not the stand-in's.

const char* const kCasoInicio = "OV_TESTE_INICIO";
const char* const kCasaInicio = "OV_TESTE_INICIO_CASA";
const char* const kMarcasInicio = "OV_TESTE_INICIO_MARCAS";

// The child: the program's windows, closed as the case says.
TEST(InicioDoPrograma, DISABLED_ProgramaDeTeste) {
    const char* caso = std::getenv(kCasoInicio);
    const char* casa = std::getenv(kCasaInicio);
    const char* marcas = std::getenv(kMarcasInicio);
    if (!caso || !casa || !marcas) GTEST_SKIP();
    const std::string_view momento(caso);
    ::setenv("HOME", casa, 1);
    ::setenv("XDG_DATA_HOME", (std::string(casa) + "/.local/share").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (std::string(casa) + "/.config").c_str(), 1);
    ov::teste::GarantirAplicacao();
    const int canal = std::atoi(marcas);
    auto marcar = [canal](char marca) { (void)!::write(canal, &marca, 1); };

    ov::teste::TServidorSimulado api;
    // A program that hangs is the parent's to end.
    api.LimitarEspera(std::chrono::seconds(60));
    ::setenv("ORVALIS_API_URL", api.Endereco().c_str(), 1);
    ::setenv("ORVALIS_SITE_URL", api.Endereco().c_str(), 1);
    RecarregarConfiguracao();
    const ov::teste::TRespostaSimulada calado =
        ov::teste::Resposta(200, "[]", std::chrono::minutes(5));
    const ov::teste::TRespostaSimulada renovado = ov::teste::Resposta(
        200, R"({"access_token":"acesso-novo","refresh_token":"renovacao-nova"})");
    api.ResponderPadrao(calado);
    if (momento != "renovacao") api.Responder("POST", "/auth/v1/token", renovado);

    // Closes, on the interface thread, the visible window of type J.
    auto fechar = []<class J>(J*) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* janela = qobject_cast<J*>(w); janela && janela->isVisible()) {
                janela->close();
                return true;
            }
        return false;
    };
    auto fecharDepois = [fechar]<class J>(J* tipo) {
        QMetaObject::invokeMethod(
            qApp, [fechar, tipo] { EXPECT_TRUE(fechar(tipo)); }, Qt::QueuedConnection);
    };
    TFormAbertura* const abertura = nullptr;
    TFormPrincipal* const principal = nullptr;
    // A window of the program other than these (a tool tip, a dialog): its close is no one's
    // but its own.
    QWidget outra;
    outra.setAttribute(Qt::WA_QuitOnClose, false);

    if (momento == "antes") {
        // Before the renewal: the opening window's show lets the events through once.
        QMetaObject::invokeMethod(
            qApp,
            [&] {
                EXPECT_EQ(api.ContarRequisicoes(), 0u);
                marcar('F');
                EXPECT_TRUE(fechar(abertura));
            },
            Qt::QueuedConnection);
    } else if (momento == "renovacao") {
        api.ResponderCom("POST", "/auth/v1/token", [&](const ov::teste::TRequisicaoRecebida&) {
            marcar('F');
            fecharDepois(abertura);
            return calado;
        });
    } else if (momento == "entrada") {
        // After the renewal, while the main window's first request waits.
        api.ResponderCom("GET", "/rest/v1/empresas", [&](const ov::teste::TRequisicaoRecebida&) {
            marcar('F');
            fecharDepois(abertura);
            return calado;
        });
    } else if (momento == "cargas") {
        // Another window closes while the main window's first request waits, once the first
        // round of the status polls was held for after that wait: the rest of the entry then
        // runs inside the poll's request; it starts the stores' loads, and the main window is
        // closed while its product list's search would wait for its store.
        api.ResponderCom("GET", "/rest/v1/empresas", [&](const ov::teste::TRequisicaoRecebida&) {
            QMetaObject::invokeMethod(
                qApp,
                [&] {
                    TFormPrincipal* janela = nullptr;
                    for (QWidget* w : QApplication::topLevelWidgets())
                        if (auto* j = qobject_cast<TFormPrincipal*>(w)) janela = j;
                    ASSERT_NE(janela, nullptr);
                    outra.show();
                    QTimer* sondas = janela->TimerMenuOpcional();
                    if (sondas && sondas->isActive())
                        QObject::connect(sondas, &QTimer::timeout, &outra, &QWidget::close);
                    else
                        outra.close();
                },
                Qt::QueuedConnection);
            return calado;
        });
        api.ResponderCom("GET", "/rest/v1/produtos", [&](const ov::teste::TRequisicaoRecebida&) {
            marcar('F');
            fecharDepois(principal);
            return calado;
        });
    } else {
        FAIL() << "caso desconhecido: " << momento;
    }

    // A normal start, its opening held on one frame (as --demo-abertura does) so that a slow
    // machine still finds it there at the moment of the close.
    TPlanoInicio plano = PlanejarInicio({});
    ASSERT_TRUE(plano.MostrarAbertura && plano.RetomarSessao);
    plano.MostrarAbertura = false;
    plano.AberturasCongeladas = {0};
    EXPECT_EQ(ExecutarJanelas(plano), 0);
    marcar('T');
    // A held opening stays until the program ends; this one goes on.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<TFormAbertura*>(w)) delete w;
    // Closed before the renewal, the start sent nothing at all.
    if (momento == "antes") {
        EXPECT_EQ(api.ContarRequisicoes(), 0u);
    }
    ::unsetenv("ORVALIS_API_URL");
    ::unsetenv("ORVALIS_SITE_URL");
}

// The next marker of the child, waiting at most limite: 0 at the limit, or when the child's
// end of the channel closed (it ended).
char LerMarca(int canal, std::chrono::milliseconds limite) {
    const auto fim = std::chrono::steady_clock::now() + limite;
    for (;;) {
        const auto resta = std::chrono::duration_cast<std::chrono::milliseconds>(
                               fim - std::chrono::steady_clock::now())
                               .count();
        if (resta <= 0) return 0;
        pollfd p{canal, POLLIN, 0};
        const int n = ::poll(&p, 1, static_cast<int>(resta));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return 0;
        char marca = 0;
        const ssize_t lidos = ::read(canal, &marca, 1);
        if (lidos < 0 && errno == EINTR) continue;
        return lidos == 1 ? marca : 0;
    }
}

// Starts the child for momento over the data folders of casa; canal receives its markers.
pid_t IniciarPrograma(const std::string& momento, const std::string& casa, int& canal) {
    int fios[2];
    if (::pipe2(fios, O_CLOEXEC) != 0) return -1;
    const pid_t pid = ov::teste::IniciarCasoFilho(
        "testes_app", "InicioDoPrograma.DISABLED_ProgramaDeTeste",
        {std::string(kCasoInicio) + "=" + momento, std::string(kCasaInicio) + "=" + casa,
         std::string(kMarcasInicio) + "=" + std::to_string(fios[1])},
        fios[1]);
    ::close(fios[1]);
    canal = fios[0];
    return pid;
}

// A close at any moment of the start ends the program within a second (kFimAposFechamento),
// and the change waiting in the offline queue stays for the next run: the opening window's
// close before the token's renewal went out, while it waits, and after it (while the main
// window's first request waits); and the main window's close while its first loads are under
// way, with the rest of its entry run inside a status poll's request (another window closed
// during the entry's first request held it for after that one).
TEST_F(Aplicacao, ACloseAtAnyMomentOfTheStartEndsTheProgramWithinASecond) {
    for (const char* momento : {"antes", "renovacao", "entrada", "cargas"}) {
        SCOPED_TRACE(momento);
        DefinirEmpresaId("emp-1");
        DefinirEmpresaNome("Mercado");
        DefinirPapelUsuario("dono");
        DefinirTokenRenovacao("renovacao");
        SalvarSessaoLocal("dono@loja.com", "segredo");
        ASSERT_TRUE(EnfileirarAlteracao("produtos", "p1", "PATCH", "\"preco\":2"));

        int canal = -1;
        const pid_t pid = IniciarPrograma(momento, Home(), canal);
        ASSERT_GT(pid, 0);
        const char fechou = LerMarca(canal, std::chrono::seconds(60));
        const auto fechamento = std::chrono::steady_clock::now();
        const char terminou = fechou == 'F' ? LerMarca(canal, std::chrono::seconds(30)) : 0;
        const auto demora = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - fechamento);
        EXPECT_EQ(fechou, 'F') << "the child ended or hung before its close";
        EXPECT_EQ(terminou, 'T') << "the program did not end after its close";
        EXPECT_LE(demora, kFimAposFechamento) << "from the close to the end";
        int estado = 0;
        if (terminou != 'T' ||
            !ov::teste::EsperarAte([&] { return ::waitpid(pid, &estado, WNOHANG) == pid; },
                                   std::chrono::seconds(30))) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &estado, 0);
        } else {
            EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0) << estado;
        }
        ::close(canal);
        EXPECT_EQ(ContarItensFila(), 1);
        DefinirTokenRenovacao("");
        DefinirEmpresaId("");
    }
}

}  // namespace teste_uaplicacao
