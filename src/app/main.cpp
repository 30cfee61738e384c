#include "uapi.h"
#include "uconfig.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include <clocale>
#include <cstdio>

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

    QWidget janela;
    janela.setWindowTitle(QStringLiteral("Orvalis"));
    auto* layout = new QVBoxLayout(&janela);
    auto* rotulo = new QLabel(QStringLiteral("Orvalis Escritório"), &janela);
    rotulo->setAlignment(Qt::AlignCenter);
    layout->addWidget(rotulo);
    janela.resize(1024, 640);
    janela.show();
    const int resultado = app.exec();
    // Notices still being sent stop here, before the objects they use go away.
    ov::EncerrarClienteHttp();
    return resultado;
}
