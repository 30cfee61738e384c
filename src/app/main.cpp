// Start-up kept small until the application controller exists: the main window opens at the
// start page. "--demo" and the "--demo-..." switches open it in demo mode with an example
// shop; without them it opens with whatever session there is (signing in comes with the
// sign-in window), and "Sair" ends the program.

#include "uapi.h"
#include "ucaderneta.h"
#include "ucaixa.h"
#include "uclientes.h"
#include "uconfig.h"
#include "ufuncionarios.h"
#include "uinicializacao.h"
#include "uprincipal.h"
#include "uvendas.h"

#include <QApplication>
#include <QString>

#include <clocale>
#include <cstdio>
#include <string>
#include <vector>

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

    std::vector<std::string> parametros;
    for (const QString& parametro : QApplication::arguments().mid(1))
        parametros.push_back(parametro.toStdString());
    if (ov::PlanejarInicio(parametros).ModoDemo()) {
        ov::ModoDemo = true;
        ov::DemoVendas = true;
        ov::DemoCaixa = true;
        ov::DemoCaderneta = true;
        ov::DemoClientes = true;
        ov::DemoFuncionarios = true;
        ov::DefinirEmpresaNome(ov::kEmpresaNomeDemo);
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
