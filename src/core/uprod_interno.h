#pragma once

// What the parts of the product unit share (uprod.cpp, uprod_busca.cpp, uprod_mudancas.cpp).

#include "core/ubusca.h"
#include "core/ujson.h"
#include "core/uprod.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <vector>

namespace ov::uprod_interno {

// The columns of a product read from the backend.
inline constexpr char kColunasProduto[] =
    "id,codigo,nome,categoria_id,preco,preco_original,custo,estoque,unidade_comercial,ncm,"
    "vendido_por_peso,enviar_balanca,validade_dias,aguardando_aprovacao,validade,preco_no_caixa,"
    "visivel_catalogo";

// Equal when compared byte by byte with ASCII letters in either case.
inline bool IguaisSemCaixa(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        if (std::tolower(x) != std::tolower(y)) return false;
    }
    return true;
}

// A search's order: the matches whose code equals the query first, each group in list order.
inline void CodigoIgualPrimeiro(std::vector<size_t>& achados, const TProds& registros,
                                std::string_view consulta) {
    if (consulta.empty()) return;
    std::stable_partition(achados.begin(), achados.end(),
                          [&](size_t i) { return CodigoIgual(registros[i].codigo, consulta); });
}

// Calls ler(element) for each element of a reply that is a JSON array; false when it is not.
template <class F>
bool LerListaResposta(std::string_view texto, F&& ler) {
    TDocumentoJson doc;
    TListaElementosJson lista;
    if (!doc.Analisar(texto) || !doc.EhLista() ||
        doc.Raiz().get_array().get(lista) != simdjson::SUCCESS)
        return false;
    for (TElementoJson el : lista)
        ler(el);
    return true;
}

}  // namespace ov::uprod_interno
