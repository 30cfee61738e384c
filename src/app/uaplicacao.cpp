#include "app/uaplicacao.h"

#include "analytics/usondalojas.h"
#include "app/uplanoinicio.h"
#include "core/uaparelho.h"
#include "core/uapi.h"
#include "core/uatualiza.h"
#include "core/uclientes.h"
#include "core/ucomandos.h"
#include "core/udatahora.h"
#include "core/ufila.h"
#include "core/uinicializacao.h"
#include "core/uprod.h"
#include "core/usessaolocal.h"
#include "fiscal/uconfigfiscal.h"
#include "fiscal/ufiscal.h"
#include "food/uconfigifood.h"
#include "food/ufoodextra.h"
#include "food/uifood.h"
#include "food/usondasfood.h"
#include "platform/uinstancia.h"
#include "products/ubalancaenv.h"
#include "products/uconfigbalanca.h"
#include "products/uconfigimpressora.h"
#include "products/uetiqcel.h"
#include "products/uimpressao.h"
#include "sales/ucadastropg.h"
#include "sales/uconfigmaquininhas.h"
#include "shell/ulogincad.h"
#include "shell/uprincipal.h"
#include "widgets/uabertura.h"
#include "widgets/ubarrajanela.h"
#include "widgets/ucalendario.h"
#include "widgets/ucursorespera.h"
#include "widgets/uesperarede.h"

#include <QProcess>
#include <QWidget>

#include <cstdio>
#include <exception>
#include <memory>

namespace ov {

TAplicacao::TAplicacao() {
    // Requests may run (again, after an earlier shutdown in this process).
    IniciarClienteHttp();
    // The interface's own requests run on workers while the windows keep painting.
    LigarEsperaRede();
    // What follows a change the offline queue sent belongs to the owner of its table.
    RegistrarAposEnvioProdutos();
    RegistrarAposEnvioClientes();
    // The status polls of the optional menu entries belong to their subsystems.
    RegistrarSondaLojas();
    RegistrarSondasFood();
    // The sample shop's delivery orders are priced by the delivery price table, which is Food's.
    RegistrarPrecosFoodExemplo();
    // So do the sections of the settings page; the shop's own settings (fiscal, card
    // machines) show to the users who may change the delivery settings.
    RegistrarSecaoImpressora();
    RegistrarSecaoBalanca();
    RegistrarSecaoIfood();
    RegistrarSecaoFiscal([] { return IfoodPodeEditar.load(); });
    RegistrarSecaoMaquininhas([] { return IfoodPodeEditar.load(); });
    // "Today" of the calendar and of the seasonal pictures is the server's, like every "now".
    DefinirFonteHoje([] { return ObterHojeServidor(); });
    DefinirRelogioHoje([] { return ParaQDate(ObterHojeServidor()); });
    JanelaLogin = new TFormLoginCad();
    JanelaLogin->OnEntrou = [this](TFormLoginCad*) { AbrirPrincipal(); };
    Reiniciar = [] {
        QProcess::startDetached(QCoreApplication::applicationFilePath(), {});
        QCoreApplication::quit();
    };
    // This computer's label printer and scale settings; the device report (a core service)
    // learns the printer's language and the phone-printing switch through a reader handed
    // down from here. The scale file's minute check runs in the main window's minute work.
    CarregarImpressora();
    CarregarConfigBalanca();
    DefinirLeitorEtiquetadora([]() -> std::optional<TEtiquetadoraRelatorio> {
        return TEtiquetadoraRelatorio{static_cast<int>(ModoEtiquetaConfigurado()),
                                      ImprimirDoCelularLigado()};
    });
    // The NFC-e receipt goes to the same printer, raw, laid out for its roll.
    DefinirImpressoraCupom(ImprimirBruto, LarguraRoloConfigurada);
    // A search that waits long for a store's load shows the hourglass.
    DefinirSinalEsperaCarga([] { return std::make_shared<TCursorEspera>(); });
}

TAplicacao::~TAplicacao() {
    PararServicos();
    delete JanelaPrincipal;
    delete JanelaLogin;
    DefinirFonteHoje(nullptr);
    DefinirRelogioHoje(nullptr);
    DefinirSinalEsperaCarga(nullptr);
    DesligarEsperaRede();
}

void TAplicacao::PararServicos() {
    if (FServicosParados) return;
    FServicosParados = true;
    // The main window's timers start nothing any more.
    if (JanelaPrincipal) JanelaPrincipal->PararServicos();
    // Everything periodic starts winding down at once...
    PararConferidor();
    PararFioAparelho();
    PararConfComandos();
    // ...a request in flight anywhere is cut off rather than waited for, and the notifier
    // threads are joined (no new notice starts from here on)...
    EncerrarClienteHttp();
    // ...so the phone label poller ends its poll at once and is joined,...
    PararBuscador();
    // ...the queue sender stops before its next element, and every thread ends at once.
    EncerrarFila();
    EncerrarConferidor();
    EncerrarFioAparelho();
    EncerrarConfComandos();
    // The report thread has ended: nothing reads the printer settings through core any more.
    DefinirLeitorEtiquetadora(nullptr);
    DefinirImpressoraCupom(nullptr, nullptr);
}

void TAplicacao::AbrirPrincipal(const TEscolhasJanela& escolhas) {
    // The user closed the program while its start waited on the server: nothing opens.
    if (FechamentoDoPrograma()) return;
    if (!JanelaPrincipal) {
        JanelaPrincipal = new TFormPrincipal();
        JanelaPrincipal->AoSair = [this](TFormPrincipal*) { Sair(); };
        JanelaPrincipal->AoFechar = [this](TFormPrincipal*) { Encerrar(); };
        JanelaPrincipal->ReiniciarPrograma = [this] {
            if (Reiniciar) Reiniciar();
        };
        if (FServicosParados) JanelaPrincipal->PararServicos();
    }
    JanelaPrincipal->DefinirEscolhas(escolhas);
    // One repaint of the whole window once it is in place, not one per control on the way.
    JanelaPrincipal->TravarDesenho();
    try {
        JanelaPrincipal->show();
        JanelaLogin->hide();
        JanelaPrincipal->AoEntrar();
    } catch (...) {
        JanelaPrincipal->LiberarDesenho();
        throw;
    }
    JanelaPrincipal->LiberarDesenho();
    // Labels asked from a phone print here while the main window is open (after a close held
    // by the entry's first request, only when the window stayed).
    auto iniciar = [this] {
        if (!FServicosParados && JanelaPrincipal->isVisible() && !FechamentoDoPrograma())
            IniciarBuscador();
    };
    if (!AdiarParaDepoisDosFechamentos(JanelaPrincipal, iniciar)) iniciar();
}

void TAplicacao::AbrirDemonstracao(const TChaveDemo& chave) {
    AbrirPrincipal(EscolhasJanela(true));
    if (!JanelaPrincipal) return;
    if (chave.ListaCategorias)
        JanelaPrincipal->DemoAbrirListaCategorias();
    else if (chave.Cena >= 0)
        JanelaPrincipal->ExecutarDemonstracao(chave.Cena);
}

void TAplicacao::Sair() {
    // Before the session goes: the poller must not ask with a half-cleared session.
    PararBuscador();
    DefinirTokenAcesso("");
    DefinirTokenRenovacao("");
    EsquecerSessao();
    if (JanelaPrincipal) JanelaPrincipal->hide();
    JanelaLogin->show();
}

void TAplicacao::Encerrar() {
    QCoreApplication::quit();
}

namespace uaplicacao {

void LigarDemonstracao(const TChaveDemo& chave) {
    DefinirModoDemo(true);
    DefinirEmpresaNome(kEmpresaNomeDemo);
    DefinirPapelUsuario("dono");
    if (chave.SemConexao) SemConexao = true;
    if (chave.EmpresaDemo) DefinirEmpresaId("demo");
}

}  // namespace uaplicacao

int ExecutarJanelas(const TPlanoInicio& plano) {
    if (plano.MostrarAbertura) MostrarAbertura(-1);
    for (int ms : plano.AberturasCongeladas)
        MostrarAbertura(ms);

    TAplicacao aplicacao;
    DefinirAoChamarInstancia([&aplicacao] { aplicacao.TrazerParaFrente(); });
    bool mostrarLogin = true;
    if (plano.RetomarSessao) {
        bool abriuSemInternet = false;
        if (RetomarSessao(abriuSemInternet)) {
            mostrarLogin = false;
            aplicacao.AbrirPrincipal();
        }
    }
    // The demo's hour, before the sample shop is built from the clock by the first scene.
    if (plano.ModoDemo() && plano.MinutoDemo) FixarHoraServidor(*plano.MinutoDemo);
    if (plano.ModoDemo() && !plano.ErroHoraDemo.empty())
        std::fprintf(stderr, "%s\n", plano.ErroHoraDemo.c_str());
    // Each switch enters the main window again, in the order given, and opens its scene.
    for (const TChaveDemo& chave : plano.Demos) {
        uaplicacao::LigarDemonstracao(chave);
        mostrarLogin = false;
        aplicacao.AbrirDemonstracao(chave);
    }
    int resultado = 0;
    // Closed while the start ran (or waited on the server): the program ends here.
    if (!FechamentoDoPrograma()) {
        if (mostrarLogin) aplicacao.JanelaLogin->show();
        resultado = QCoreApplication::exec();
    }
    DefinirAoChamarInstancia({});
    return resultado;
}

bool PassarGuardaInstancia(int& saida, const std::function<void(const std::string&)>& avisar) {
    saida = 0;
    std::string erro;
    if (GarantirInstanciaUnica(&erro)) return true;
    // The other copy was brought forward: end quietly.
    if (erro.empty()) return false;
    std::fprintf(stderr, "orvalis: %s\n", erro.c_str());
    if (avisar) avisar(erro);
    saida = 1;
    return false;
}

void TAplicacao::TrazerParaFrente() {
    QWidget* janela = JanelaPrincipal && JanelaPrincipal->isVisible()
                          ? static_cast<QWidget*>(JanelaPrincipal)
                          : static_cast<QWidget*>(JanelaLogin);
    if (janela->isMinimized()) janela->showNormal();
    janela->show();
    janela->raise();
    janela->activateWindow();
}

bool TAplicacaoQt::notify(QObject* destino, QEvent* evento) {
    try {
        return QApplication::notify(destino, evento);
    } catch (...) {
        const TDescricaoErro erro = DescreverExcecao(std::current_exception());
        std::fprintf(stderr, "orvalis: %s: %s\n", erro.Classe.c_str(), erro.Mensagem.c_str());
        return false;
    }
}

}  // namespace ov
