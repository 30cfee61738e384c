#include "core/ucadastrolocal.h"

namespace ov::cadastro {

std::string CaminhoPagina(const char* tabela, const char* colunas, const char* ordem,
                          const std::string& empresaCodificada, int offset) {
    return std::string("/rest/v1/") + tabela + "?select=" + colunas + "&empresa_id=eq." +
           empresaCodificada + "&order=" + ordem +
           "&limit=" + std::to_string(kTamanhoPaginaCadastro) + "&offset=" + std::to_string(offset);
}

void MembrosTexto(std::string& s,
                  std::span<const std::pair<const char*, const std::string*>> textos) {
    for (const auto& [nome, valor] : textos) {
        Membro(s, nome);
        s += FormatarTextoJson(*valor);
        s += ',';
    }
}

void PreencherIndice(std::vector<std::string>& indice, size_t quantidade,
                     const std::function<std::string(size_t)>& texto) {
    indice.clear();
    indice.reserve(quantidade);
    for (size_t i = 0; i < quantidade; ++i)
        indice.push_back(texto(i));
}

}  // namespace ov::cadastro
