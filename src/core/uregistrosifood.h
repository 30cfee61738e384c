#pragma once

// The records of a delivery-platform menu (categories, items, option groups, options), as the
// iFood client reads them. They sit here, below the widget kit, because the kit's category
// helper reads them too.

#include <string>
#include <vector>

namespace ov {

struct TOpcaoIf {
    std::string Id, Nome;
    double Preco = 0;
    bool Disponivel = false;
};

struct TGrupoIf {
    std::string Id, Nome;
    int Minimo = 0, Maximo = 0;
    std::vector<TOpcaoIf> Opcoes;
};

struct TItemIf {
    std::string Id, Nome, Descricao, CodigoExterno, CaminhoImagem;
    double Preco = 0, PrecoOriginal = 0;
    bool Disponivel = false, TemHorario = false, TemPrecoPorCanal = false;
    std::vector<TGrupoIf> Grupos;
};

struct TCategoriaIf {
    std::string Id, Nome, CodigoExterno;
    int Indice = 0;
    bool Disponivel = false;
    std::vector<TItemIf> Itens;
};

using TCategoriasIf = std::vector<TCategoriaIf>;

}  // namespace ov
