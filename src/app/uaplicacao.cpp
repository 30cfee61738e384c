#include "app/uaplicacao.h"

#include "core/uaparelho.h"
#include "core/uapi.h"
#include "core/uatualiza.h"
#include "core/uclientes.h"
#include "core/ucomandos.h"
#include "core/ufila.h"
#include "core/uinicializacao.h"
#include "core/uprod.h"
#include "core/usessaolocal.h"
#include "products/ubalancaenv.h"
#include "products/uimpressao.h"
#include "shell/ulogincad.h"
#include "shell/uprincipal.h"

#include <QProcess>
#include <QWidget>

#include <cstdio>
#include <exception>

namespace ov {

TAplicacao::TAplicacao() {
    // Requests may run (again, after an earlier shutdown in this process).
    IniciarClienteHttp();
    // What follows a change the offline queue sent belongs to the owner of its table.
    RegistrarAposEnvioProdutos();
    RegistrarAposEnvioClientes();
    JanelaLogin = new TFormLoginCad();
    JanelaLogin->OnEntrou = [this](TFormLoginCad*) { AbrirPrincipal(); };
    Reiniciar = [] {
        QProcess::startDetached(QCoreApplication::applicationFilePath(), {});
        QCoreApplication::quit();
    };
    FRelogio.setInterval(2000);
    QObject::connect(&FRelogio, &QTimer::timeout, [this] { Verificar(); });
    // This computer's label printer and scale settings; the device report (a core service)
    // learns the printer's language and the phone-printing switch through a reader handed
    // down from here.
    CarregarImpressora();
    CarregarConfigBalanca();
    DefinirLeitorEtiquetadora([]() -> std::optional<TEtiquetadoraRelatorio> {
        return TEtiquetadoraRelatorio{static_cast<int>(ModoEtiquetaConfigurado()),
                                      ImprimirDoCelularLigado()};
    });
    FRelogioBalanca.setInterval(60000);
    QObject::connect(&FRelogioBalanca, &QTimer::timeout, [] { SincronizarBalanca(); });
}

void TAplicacao::Verificar() {
    if (EmModoDemo() || FServicosParados) return;
    const TSessao sessao = LerSessao();
    if (!sessao.EmpresaId.empty() && !sessao.TokenAcesso.empty())
        IniciarFioAparelho(ObterVersao().toStdString());
    if (PegarPedidoReiniciar() && Reiniciar) Reiniciar();
}

TAplicacao::~TAplicacao() {
    PararServicos();
    delete JanelaPrincipal;
    delete JanelaLogin;
}

void TAplicacao::PararServicos() {
    if (FServicosParados) return;
    FServicosParados = true;
    FRelogio.stop();
    FRelogioBalanca.stop();
    // Everything periodic starts winding down at once...
    PararConferidor();
    PararFioAparelho();
    PararConfComandos();
    // ...a request in flight anywhere is cut off rather than waited for, and the notifier
    // threads are joined (no new notice starts from here on)...
    EncerrarClienteHttp();
    // ...so the queue sender stops before its next element, and every thread ends at once.
    EncerrarFila();
    EncerrarConferidor();
    EncerrarFioAparelho();
    EncerrarConfComandos();
    // The report thread has ended: nothing reads the printer settings through core any more.
    DefinirLeitorEtiquetadora(nullptr);
}

void TAplicacao::AbrirPrincipal() {
    if (!JanelaPrincipal) {
        JanelaPrincipal = new TFormPrincipal();
        JanelaPrincipal->AoSair = [this](TFormPrincipal*) { Sair(); };
        JanelaPrincipal->AoFechar = [this](TFormPrincipal*) { Encerrar(); };
    }
    // One repaint of the whole window once it is in place, not one per control on the way.
    JanelaPrincipal->TravarDesenho();
    try {
        JanelaPrincipal->show();
        JanelaLogin->hide();
        JanelaPrincipal->MostrarPagina(pgInicio);
    } catch (...) {
        JanelaPrincipal->LiberarDesenho();
        throw;
    }
    JanelaPrincipal->LiberarDesenho();
    if (!EmModoDemo() && !FServicosParados) {
        IniciarConfComandos(LerIdAparelho());
        if (!ModoSemInternet) IniciarConferidor(ObterVersao().toStdString());
        FRelogio.start();
        FRelogioBalanca.start();
    }
}

void TAplicacao::Sair() {
    DefinirTokenAcesso("");
    DefinirTokenRenovacao("");
    EsquecerSessao();
    FRelogioBalanca.stop();
    if (JanelaPrincipal) JanelaPrincipal->hide();
    JanelaLogin->show();
}

void TAplicacao::Encerrar() {
    QCoreApplication::quit();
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
