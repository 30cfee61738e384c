// The program's main block: prepares the process, runs the start-up guards on a normal start,
// then the program's windows (ExecutarJanelas: the opening, then the sign-in window or - after
// a resumed session or a demo switch - the main window, and the event loop), all under a
// last-resort handler that writes "erro.txt".

#include "app/uaplicacao.h"
#include "app/uplanoinicio.h"
#include "core/uabrircomwindows.h"
#include "core/uapi.h"
#include "core/uatualiza.h"
#include "core/uconfig.h"
#include "core/uinicializacao.h"
#include "shell/uprincipal.h"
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

int Executar() {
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
    return ov::ExecutarJanelas(plano);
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
            resultado = Executar();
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
