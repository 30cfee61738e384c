#pragma once

// What the parts of the product unit share (uprod.cpp, uprod_busca.cpp, uprod_mudancas.cpp).

#include "core/ubusca.h"
#include "core/uindicebusca.h"
#include "core/ujson.h"
#include "core/uprod.h"

#include <algorithm>
#include <cctype>
#include <string>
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
// indice holds the records' search texts. The code comes last in a product's text, so a
// record whose code equals the query ends its text with the query as the search writes it
// (with the digits of an all-digit query from its first one that is not zero, for a barcode
// written with other leading zeros): the records whose text does not end so are passed over
// without reading the record, and a search that finds no such code moves nothing.
inline void CodigoIgualPrimeiro(std::vector<size_t>& achados, const TProds& registros,
                                const TIndiceBusca& indice, std::string_view consulta) {
    if (consulta.empty()) return;
    std::string fim = NormalizarBusca(consulta);
    if (EhSoDigitos(consulta)) fim.erase(0, std::min(fim.find_first_not_of('0'), fim.size()));
    auto igual = [&](size_t i) {
        const std::string_view texto = indice[i];
        return texto.size() >= fim.size() &&
               texto.compare(texto.size() - fim.size(), fim.size(), fim) == 0 &&
               CodigoIgual(registros[i].codigo, consulta);
    };
    if (std::none_of(achados.begin(), achados.end(), igual)) return;
    std::stable_partition(achados.begin(), achados.end(), igual);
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
