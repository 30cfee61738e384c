#include "core/uabrircomwindows.h"

#include "core/uarquivos.h"
#include "platform/uautoinicio.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include <unistd.h>

namespace ov {

namespace {

constexpr char ArquivoMarcador[] = "nao-abrir-com-windows.txt";

}  // namespace

bool AbrirComWindowsLigado() {
    std::error_code ec;
    return !std::filesystem::exists(ObterPastaDados() + ArquivoMarcador, ec) && !ec;
}

bool DefinirAbrirComWindows(bool ligar, const std::string& executavel, std::string* erro) {
    const std::string entrada = CaminhoEntradaAutoinicio();
    if (!ligar) {
        if (::unlink(entrada.c_str()) == 0 || errno == ENOENT) {
            if (erro) erro->clear();
            return true;
        }
        if (erro)
            *erro = "Não foi possível apagar o arquivo " + entrada + ": " +
                    DescreverErroArquivo(errno) + ".";
        return false;
    }

    const std::string programa = executavel.empty() ? CaminhoExecutavel() : executavel;
    if (programa.empty()) {
        if (erro) *erro = "Não foi possível saber o caminho do programa.";
        return false;
    }
    const std::string texto = TextoEntradaAutoinicio(programa);
    if (LerArquivoTexto(entrada, kLimiteArquivoPequeno) ==
        texto) {  // already right: no write at every start
        if (erro) erro->clear();
        return true;
    }
    std::error_code ec;
    const std::string pasta = std::filesystem::path(entrada).parent_path().string();
    std::filesystem::create_directories(pasta, ec);
    if (ec) {
        if (erro)
            *erro = "Não foi possível criar a pasta " + pasta + ": " +
                    DescreverErroArquivo(ec.value()) + ".";
        return false;
    }
    return GravarArquivoAtomico(entrada, texto, erro);
}

void SincronizarAbrirComWindows(const std::string& executavel) {
    // The data folder is the marker's place; when even that cannot be read, leave the entry.
    std::error_code ec;
    const bool marcado = std::filesystem::exists(ObterPastaDados() + ArquivoMarcador, ec);
    if (ec) return;
    DefinirAbrirComWindows(!marcado, executavel);
}

}  // namespace ov
