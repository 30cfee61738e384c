#include "ucadastrolocal.h"

namespace ov::cadastro {

std::string_view Aparar(std::string_view texto) {
    auto branco = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    while (!texto.empty() && branco(texto.front()))
        texto.remove_prefix(1);
    while (!texto.empty() && branco(texto.back()))
        texto.remove_suffix(1);
    return texto;
}

void PreencherIndice(std::vector<std::string>& indice, size_t quantidade,
                     const std::function<std::string(size_t)>& texto) {
    indice.clear();
    indice.reserve(quantidade);
    for (size_t i = 0; i < quantidade; ++i)
        indice.push_back(texto(i));
}

}  // namespace ov::cadastro
