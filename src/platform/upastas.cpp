#include "platform/upastas.h"

#include <cerrno>
#include <cstdlib>

#include <sys/stat.h>

namespace ov {

namespace {

std::string PastaXdg(const char* variavel, const char* padraoNoHome) {
    std::string base;
    if (const char* v = std::getenv(variavel); v && *v == '/') {
        base = v;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home && *home ? home : "/tmp") + padraoNoHome;
    }
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    return base;
}

}  // namespace

std::string PastaDadosXdg() {
    return PastaXdg("XDG_DATA_HOME", "/.local/share");
}

std::string PastaConfiguracaoXdg() {
    return PastaXdg("XDG_CONFIG_HOME", "/.config");
}

bool CriarPastasPrivadas(const std::string& caminho) {
    for (size_t pos = 1; pos <= caminho.size(); ++pos) {
        if (pos != caminho.size() && caminho[pos] != '/') continue;
        const std::string parcial = caminho.substr(0, pos);
        if (::mkdir(parcial.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    return true;
}

}  // namespace ov
