/*
 * Keeps, for each company, a small ini file in the data folder whose "menu" section holds one
 * yes/no value per side-menu position. The reader and the writer first ask MenuOpcionalLembrado,
 * then build the file's path from the company id; when either check fails, reading gives an empty
 * list and writing does nothing. The writer loads the whole file, sets one key and writes the full
 * text back in a single atomic write, so keys for other positions are kept.
 */
#include "shell/umenuopcional.h"

#include "core/uarquivos.h"
#include "platform/uini.h"

namespace ov {

namespace umenuopcional {

// The key carries the position after a fixed prefix: position 12 gives "v2_12".
std::string ChaveItem(int posicao) {
    return "v2_" + std::to_string(posicao);
}

}  // namespace umenuopcional

std::string CaminhoMenuOpcional(const std::string& empresa) {
    if (empresa.empty()) return {};
    // Any character other than an ASCII letter, digit, '-' or '_' gives an empty path, so a name
    // with '/', '.' or a space never reaches the path. An empty id also gives an empty path, and
    // both callers then stop.
    for (char c : empresa)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '-' || c == '_'))
            return {};
    return CaminhoNaPastaDados("menu-" + empresa + ".ini");
}

std::vector<std::pair<int, bool>> LerMenuOpcional(const std::string& empresa,
                                                  const std::vector<int>& posicoes) {
    std::vector<std::pair<int, bool>> itens;
    if (!MenuOpcionalLembrado()) return itens;
    const std::string arquivo = CaminhoMenuOpcional(empresa);
    if (arquivo.empty()) return itens;
    const TArquivoIni ini(LerArquivoTexto(arquivo));
    for (int posicao : posicoes) {
        const std::string chave = umenuopcional::ChaveItem(posicao);
        // Positions without a key are left out of the list, so the default false only applies to a
        // key that is present but not a valid boolean.
        if (ini.TemChave("menu", chave))
            itens.emplace_back(posicao, ini.LerLogico("menu", chave, false));
    }
    return itens;
}

void LembrarItemMenuOpcional(const std::string& empresa, int posicao, bool mostrar) {
    if (!MenuOpcionalLembrado()) return;
    const std::string arquivo = CaminhoMenuOpcional(empresa);
    if (arquivo.empty()) return;
    TArquivoIni ini(LerArquivoTexto(arquivo));
    ini.GravarLogico("menu", umenuopcional::ChaveItem(posicao), mostrar);
    GravarArquivoAtomico(arquivo, ini.Texto());
}

}  // namespace ov
