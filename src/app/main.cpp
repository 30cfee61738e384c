// Start-up kept small until the application controller exists: the main window opens at the
// start page. "--demo" and the "--demo-..." switches open it in demo mode with an example
// shop; without them it opens with whatever session there is (signing in comes with the
// sign-in window), and "Sair" ends the program.

#include "uapi.h"
#include "ucaderneta.h"
#include "ucaixa.h"
#include "uconfig.h"
#include "uprincipal.h"
#include "uvendas.h"

#include <QApplication>
#include <QString>

#include <clocale>
#include <cstdio>

namespace {

bool EhChaveDemo(const QString& parametro) {
    const QString p = parametro.toLower();
    if (p.startsWith(QStringLiteral("--demo-abertura="))) return false;
    return p == QStringLiteral("--demo") || p.startsWith(QStringLiteral("--demo-"));
}

}  // namespace

int main(int argc, char* argv[]) {
    // Before any other thread exists: the HTTP library's global set-up is not thread-safe.
    ov::IniciarClienteHttp();
    QApplication app(argc, argv);
    // Qt sets the process locale from the environment; numbers in files and bodies must
    // never follow it.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName(QStringLiteral("Orvalis"));

    const ov::TConfiguracao configuracao = ov::ObterConfiguracao();
    for (const std::string& aviso : configuracao.Avisos)
        std::fprintf(stderr, "orvalis: %s\n", aviso.c_str());

    const QStringList parametros = QApplication::arguments().mid(1);
    for (const QString& parametro : parametros) {
        if (!EhChaveDemo(parametro)) continue;
        ov::ModoDemo = true;
        ov::DemoVendas = true;
        ov::DemoCaixa = true;
        ov::DemoCaderneta = true;
        ov::DefinirEmpresaNome("Mercadinho Exemplo");
        ov::DefinirPapelUsuario("dono");
    }

    int resultado = 0;
    {
        ov::TFormPrincipal janela;
        janela.AoSair = [](ov::TFormPrincipal* j) { j->close(); };
        janela.show();
        janela.MostrarPagina(ov::pgInicio);
        resultado = app.exec();
    }
    // Notices still being sent stop here, before the objects they use go away.
    ov::EncerrarClienteHttp();
    return resultado;
}
