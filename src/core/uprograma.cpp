/*
 * Reports the running program's path, folder and command-line parameters, and whether a folder can
 * take new files. A path set with DefinirCaminhoPrograma is kept under a mutex and wins over the
 * executable's own path. The folder is cut from whichever path results.
 */
#include "core/uprograma.h"

#include "platform/uautoinicio.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdlib>
#include <mutex>

#include <unistd.h>

namespace ov {

namespace {

std::mutex gTravaPrograma;
std::string gCaminhoDefinido;

}  // namespace

std::string ObterCaminhoPrograma() {
    {
        std::lock_guard<std::mutex> trava(gTravaPrograma);
        // The lock covers only this read, so CaminhoExecutavel runs unlocked; an empty override
        // means none is set.
        if (!gCaminhoDefinido.empty()) return gCaminhoDefinido;
    }
    return CaminhoExecutavel();
}

std::string ObterPastaPrograma() {
    const std::string caminho = ObterCaminhoPrograma();
    const size_t barra = caminho.rfind('/');
    if (barra == std::string::npos) return {};
    // Keeps the slash: "/opt/x/prog" gives "/opt/x/".
    return caminho.substr(0, barra + 1);
}

void DefinirCaminhoPrograma(const std::string& caminho) {
    std::lock_guard<std::mutex> trava(gTravaPrograma);
    gCaminhoDefinido = caminho;
}

std::vector<std::string> ObterParametrosPrograma() {
    std::vector<std::string> parametros;
    if (!QCoreApplication::instance()) return parametros;
    const QStringList argumentos = QCoreApplication::arguments();
    // Starts at 1 to skip the program name.
    for (qsizetype i = 1; i < argumentos.size(); ++i)
        parametros.push_back(argumentos[i].toStdString());
    return parametros;
}

bool PastaGravavel(const std::string& pasta) {
    if (pasta.empty()) return false;
    std::string modelo = pasta;
    if (modelo.back() != '/') modelo.push_back('/');
    modelo += ".orvalis-prova-XXXXXX";
    // mkstemp replaces the six X's in place, so modelo then names the created file for unlink.
    const int fd = ::mkstemp(modelo.data());
    if (fd < 0) return false;
    ::close(fd);
    ::unlink(modelo.c_str());
    return true;
}

}  // namespace ov
