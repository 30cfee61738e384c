#include "platform/uautoinicio.h"

#include "platform/upastas.h"

#include <QCoreApplication>

#include <cstdlib>

#include <unistd.h>
#include <climits>

namespace ov {

namespace {

// One argument of an Exec line: quoted, with the characters the quoting rules reserve escaped
// by a backslash, and "%" doubled so that it is not read as a field code.
std::string CitarArgumento(const std::string& argumento) {
    std::string citado = "\"";
    for (char c : argumento) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            citado += '\\';
        else if (c == '%')
            citado += '%';
        citado += c;
    }
    return citado + '"';
}

// The escapes of a string value of the format, undone by readers before the quoting rules.
std::string EscaparValor(const std::string& valor) {
    std::string escapado;
    for (char c : valor) {
        switch (c) {
            case '\\':
                escapado += "\\\\";
                break;
            case '\n':
                escapado += "\\n";
                break;
            case '\t':
                escapado += "\\t";
                break;
            case '\r':
                escapado += "\\r";
                break;
            default:
                escapado += c;
        }
    }
    return escapado;
}

}  // namespace

std::string CaminhoEntradaAutoinicio() {
    const std::string base = PastaConfiguracaoXdg();
    if (base.empty()) return {};
    return base + "/autostart/orvalis.desktop";
}

std::string TextoEntradaAutoinicio(const std::string& executavel) {
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Orvalis\n"
           "Exec=" +
           EscaparValor(CitarArgumento(executavel)) +
           "\n"
           "Terminal=false\n"
           "X-GNOME-Autostart-enabled=true\n";
}

std::string CaminhoExecutavel() {
    if (QCoreApplication::instance()) {
        const QString caminho = QCoreApplication::applicationFilePath();
        if (!caminho.isEmpty()) return caminho.toStdString();
    }
    char caminho[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", caminho, sizeof caminho);
    if (n <= 0 || static_cast<size_t>(n) >= sizeof caminho) return {};
    return std::string(caminho, static_cast<size_t>(n));
}

}  // namespace ov
