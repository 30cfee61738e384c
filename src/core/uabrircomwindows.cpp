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
    return !std::filesystem::exists(CaminhoNaPastaDados(ArquivoMarcador), ec) && !ec;
}

bool DefinirAbrirComWindows(bool ligar, const std::string& executavel, std::string* erro) {
    const std::string entrada = CaminhoEntradaAutoinicio();
    if (entrada.empty()) {
        if (erro) *erro = kMsgSemPastaPessoal;
        return false;
    }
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
    // The desktop's folder, not ours: only the missing parts are made (private, as the XDG
    // rules ask), an existing one is left as it is.
    const std::string pasta = std::filesystem::path(entrada).parent_path().string();
    if (!CriarPastasFaltando(pasta, erro)) return false;
    return GravarArquivoAtomico(entrada, texto, erro);
}

void SincronizarAbrirComWindows(const std::string& executavel) {
    // The data folder is the marker's place; when even that cannot be read, leave the entry.
    const std::string marcador = CaminhoNaPastaDados(ArquivoMarcador);
    if (marcador.empty()) return;
    std::error_code ec;
    const bool marcado = std::filesystem::exists(marcador, ec);
    if (ec) return;
    DefinirAbrirComWindows(!marcado, executavel);
}

}  // namespace ov
