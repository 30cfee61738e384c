// The program's main block: prepares the process, runs the start-up guards on a normal start,
// shows the opening, then the sign-in window or - after a resumed session or a demo switch -
// the main window, and runs the event loop under a last-resort handler that writes "erro.txt".

#include "app/uaplicacao.h"
#include "app/uplanoinicio.h"
#include "core/uabrircomwindows.h"
#include "core/uapi.h"
#include "core/uatualiza.h"
#include "core/uconfig.h"
#include "core/uinicializacao.h"
#include "core/usessaolocal.h"
#include "platform/uinstancia.h"
#include "shell/ulogincad.h"
#include "shell/uprincipal.h"
#include "widgets/uabertura.h"
#include "widgets/uesperarede.h"
#include "widgets/umarcafoco.h"
#include "widgets/utraducoes.h"

#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <clocale>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace {

void LigarDemonstracao(const ov::TChaveDemo& chave) {
    ov::DefinirModoDemo(true);
    ov::DefinirEmpresaNome(ov::kEmpresaNomeDemo);
    ov::DefinirPapelUsuario("dono");
    if (chave.SemConexao) ov::SemConexao = true;
    if (chave.EmpresaDemo) ov::DefinirEmpresaId("demo");
}

int Executar(ov::TAplicacaoQt& app) {
    std::vector<std::string> parametros;
    for (const QString& parametro : QApplication::arguments().mid(1))
        parametros.push_back(parametro.toStdString());
    const ov::TPlanoInicio plano = ov::PlanejarInicio(parametros);
    ov::DefinirAjustesDemo(plano.AjustesDemo);

    if (plano.GarantirInstancia) {
        int saida = 0;
        if (!ov::PassarGuardaInstancia(saida, [](const std::string& erro) {
                QMessageBox::critical(nullptr, QStringLiteral("Orvalis"),
                                      QString::fromStdString(erro));
            }))
            return saida;
    }
    if (plano.ConcluirAtualizacao && ov::ConcluirAtualizacao(ov::ObterVersao().toStdString()))
        return 0;
    if (plano.SincronizarAutoinicio) ov::SincronizarAbrirComWindows();
    if (plano.MostrarAbertura) ov::MostrarAbertura(-1);
    for (int ms : plano.AberturasCongeladas)
        ov::MostrarAbertura(ms);

    ov::TAplicacao aplicacao;
    ov::DefinirAoChamarInstancia([&aplicacao] { aplicacao.TrazerParaFrente(); });
    bool mostrarLogin = true;
    if (plano.RetomarSessao) {
        bool abriuSemInternet = false;
        if (ov::RetomarSessao(abriuSemInternet)) {
            mostrarLogin = false;
            aplicacao.AbrirPrincipal();
        }
    }
    // The demo's hour, before the sample shop is built from the clock by the first scene.
    if (plano.ModoDemo() && plano.MinutoDemo) ov::FixarHoraServidor(*plano.MinutoDemo);
    if (plano.ModoDemo() && !plano.ErroHoraDemo.empty())
        std::fprintf(stderr, "%s\n", plano.ErroHoraDemo.c_str());
    // Each switch enters the main window again, in the order given, and opens its scene.
    for (const ov::TChaveDemo& chave : plano.Demos) {
        LigarDemonstracao(chave);
        mostrarLogin = false;
        aplicacao.AbrirDemonstracao(chave);
    }
    // Closed while the start waited on the server: the program ends here.
    if (ov::FechamentoDoPrograma()) return 0;
    if (mostrarLogin) aplicacao.JanelaLogin->show();
    const int resultado = app.exec();
    ov::DefinirAoChamarInstancia({});
    return resultado;
}

}  // namespace

int main(int argc, char* argv[]) {
    // Before any other thread exists: the HTTP library's global set-up is not thread-safe.
    ov::IniciarClienteHttp();
    int resultado = 0;
    {
        ov::TAplicacaoQt app(argc, argv);
        // Qt sets the process locale from the environment; numbers in files and bodies must
        // never follow it.
        std::setlocale(LC_NUMERIC, "C");
        QApplication::setApplicationName(QStringLiteral("Orvalis"));
        // The print dialog, the file chooser and Qt's message boxes speak Portuguese too.
        if (!ov::CarregarTraducoesQt())
            std::fprintf(stderr,
                         "orvalis: as traduções do Qt não estão instaladas; as janelas "
                         "de impressão e de arquivos ficarão em inglês.\n");
        // Keyboard users see where the focus is, and Tab follows the reading order.
        ov::LigarMarcaFoco();
        for (const std::string& aviso : ov::ObterConfiguracao().Avisos)
            std::fprintf(stderr, "orvalis: %s\n", aviso.c_str());
        try {
            resultado = Executar(app);
        } catch (...) {
            const ov::TDescricaoErro erro = ov::DescreverExcecao(std::current_exception());
            ov::GravarErroFatal(erro.Classe, erro.Mensagem);
            resultado = 1;
        }
    }
    // The background services were stopped, in order, by the application object's owner
    // (TAplicacao::PararServicos, run when it went); nothing is left for the exit.
    return resultado;
}
