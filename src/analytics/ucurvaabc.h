#pragma once

// The ABC curve client: one site action ("carregar" on "/api/pdv/curva-abc") gives the products
// that sold recently, ranked and classed by the backend. The client copies them in the reply's
// order and never sorts or recomputes; only the demo fixture computes shares and classes.
// User-interface thread; the page calls it under the wait cursor.

#include "core/ujson.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ov {

// One product of the curve.
struct TItemAbc {
    std::string produto_id;
    std::string nome;
    std::string categoria;
    char classe = 'C';  // first character of "classe"; 'C' when missing, empty or not a text
    double faturamento = 0;
    double quantidade = 0;     // kilograms when por_peso, else units
    double acumulado_pct = 0;  // cumulative share of revenue, per cent
    int32_t cupons = 0;        // number of sales
    bool por_peso = false;

    bool operator==(const TItemAbc&) const = default;
};

// The curve.
struct TCurvaAbc {
    std::string periodo;  // the period's caption as the backend words it
    int32_t itens_vendidos = 0;
    int32_t catalogo = 0;       // products in the catalogue
    int32_t semNomeVendas = 0;  // sales without a catalogue product
    double semNomeValor = 0;    // and their amount
    std::vector<TItemAbc> itens;

    bool operator==(const TCurvaAbc&) const = default;
};

// The site action: POST of corpo to "/api/pdv/curva-abc", 60000 ms, one renewal and repeat
// after a 401, the envelope check. True only for an object with "ok" true, then in resposta.
bool ChamarAcaoCurvaAbc(const std::string& corpo, TDocumentoJson& resposta, std::string& erro);
// The curve. A reply without "dados" is a success with an empty curve.
bool CarregarCurvaAbc(TCurvaAbc& curva, std::string& erro);

// Member readers: a JSON number else 0; a JSON string else empty; only the JSON true is true.
// The members of a "carregar" reply into curva (whose fields start cleared).
void LerCurvaAbc(const TElementoJson& raiz, TCurvaAbc& curva);
// One item of "dados"."itens".
TItemAbc LerItemAbc(const TElementoJson& objeto);

// The demo fixture (ucurvaabc_demo.cpp): the last 30 days up to the server's today.
void PreencherCurvaAbcDemo(TCurvaAbc& curva);

}  // namespace ov
