#pragma once

// The statistics client: three site actions on "/api/pdv/estatisticas" - the whole dashboard
// ("carregar"), one day's stock movement ("movimento") and one month's takings per payment
// form ("formas") - read into plain records. The backend computes every figure; this unit only
// copies members, rounds counts and, in demo mode, answers from its fixtures without a request.
// User-interface thread; the statistics page calls it under the wait cursor.

#include "core/ujson.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ov {

// A highlighted name with an amount (client of the month, best seller...).
struct TNomeTotal {
    bool tem = false;  // the member was a JSON object
    std::string nome;
    double total = 0;  // "total"; for melhorPagador its "disponivel"

    bool operator==(const TNomeTotal&) const = default;
};

// One bar of a chart.
struct TBarraEst {
    std::string label;
    double total = 0;
    bool isToday = false;

    bool operator==(const TBarraEst&) const = default;
};
using TBarrasEst = std::vector<TBarraEst>;

// One row of a ranking.
struct TLinhaQT {
    std::string id;  // "produtoId", or "id" when that is empty
    std::string nome;
    std::string qtd;  // the quantity member named by the reader, only when it is a text
    double total = 0;

    bool operator==(const TLinhaQT&) const = default;
};
using TLinhasQT = std::vector<TLinhaQT>;

// One product row of the profit table.
struct TLinhaLucro {
    std::string nome;
    std::string quantidade;
    double receita = 0;
    double custo = 0;
    double lucro = 0;
    bool temCusto = false;

    bool operator==(const TLinhaLucro&) const = default;
};

// Profit of one period.
struct TLucroPer {
    double receita = 0;
    double custoTotal = 0;
    double lucro = 0;
    double itensSemCusto = 0;
    std::string itensSemCustoTxt;
    std::vector<TLinhaLucro> produtos;

    bool operator==(const TLucroPer&) const = default;
};

// One seller row of the commissions table (texts shown as they come).
struct TLinhaCom {
    std::string nome;
    std::string comissaoPct;
    std::string pedidos;
    double total = 0;
    double comissao = 0;

    bool operator==(const TLinhaCom&) const = default;
};
using TLinhasCom = std::vector<TLinhaCom>;

// One product's seller ranking.
struct TVendProd {
    std::string produto;  // the member name under "vendedoresPorProduto" (a product id)
    TLinhasQT linhas;

    bool operator==(const TVendProd&) const = default;
};

// Periods of the rankings and of the profit: 0 today, 1 month, 2 year, 3 all.
inline constexpr int kPeriodosEstat = 4;
inline constexpr std::array<const char*, kPeriodosEstat> kChavesPeriodoEstat = {"today", "month",
                                                                                "year", "all"};
// Periods of the commissions: 0 today, 1 month, 2 all.
inline constexpr int kPeriodosComissao = 3;
inline constexpr std::array<const char*, kPeriodosComissao> kChavesPeriodoComissao = {
    "today", "month", "all"};

// The dashboard.
struct TEstat {
    double totalHoje = 0;
    double totalMes = 0;
    double ticketMedioMes = 0;
    int32_t pedidosHoje = 0;
    int32_t pedidosMes = 0;
    int32_t pedidosTotal = 0;
    int32_t pendentes = 0;
    int32_t mesQtd = 0;
    int32_t geralQtd = 0;
    int32_t cancelados = 0;
    double mesTotal = 0;
    double geralTotal = 0;
    TBarrasEst dias7;
    TBarrasEst meses6;
    TNomeTotal clienteDoMes;
    TNomeTotal clienteDoAno;
    TNomeTotal melhorPagador;
    TLinhasQT topClientes;
    TNomeTotal vendedorDoMes;
    TNomeTotal vendedorDoAno;
    TNomeTotal melhorVendedorGeral;
    std::array<TLinhasQT, kPeriodosEstat> maisVendidos;
    std::array<TLinhasQT, kPeriodosEstat> categorias;
    // For each period, one entry per row of categorias (that category's products).
    std::array<std::vector<TLinhasQT>, kPeriodosEstat> produtosCategoria;
    std::array<TLucroPer, kPeriodosEstat> lucro;
    TLinhasQT produtos;
    std::vector<TVendProd> vendedoresPorProduto;
    std::array<TLinhasCom, kPeriodosComissao> comissoes;

    // A reload compares what it brought with what the page shows.
    bool operator==(const TEstat&) const = default;
};

// One product of a day's stock movement.
struct TMovLinha {
    std::string nome;
    double entrou = 0;
    double saiu = 0;
    double estoque = 0;

    bool operator==(const TMovLinha&) const = default;
};
struct TMovDia {
    bool entradaLigada = false;
    std::vector<TMovLinha> linhas;

    bool operator==(const TMovDia&) const = default;
};

// One payment form in a month.
struct TFormaLin {
    std::string forma;
    int32_t qtd = 0;
    double total = 0;

    bool operator==(const TFormaLin&) const = default;
};
// One day: the amount of each form of TFormasMes::formas, in that order.
struct TFormaDia {
    std::string dia;  // "yyyy-mm-dd" as sent
    std::vector<double> valores;

    bool operator==(const TFormaDia&) const = default;
};
struct TFormasMes {
    double total = 0;
    std::vector<TFormaLin> formas;
    std::vector<TFormaDia> dias;

    bool operator==(const TFormasMes&) const = default;
};

// The site action: POST of corpo to "/api/pdv/estatisticas", 60000 ms, one renewal and repeat
// after a 401, the envelope check. True only for an object with "ok" true, then in resposta.
bool ChamarAcaoEstatisticas(const std::string& corpo, TDocumentoJson& resposta, std::string& erro);

// The dashboard (action "carregar"); a reply without a "painel" object fails.
bool CarregarEstatisticas(TEstat& e, std::string& erro);
// One day's movement; dia is "yyyy-mm-dd" (action "movimento").
bool CarregarMovimentoDia(const std::string& dia, TMovDia& m, std::string& erro);
// One month's takings per payment form; mes is "yyyy-mm" (action "formas").
bool CarregarFormasMes(const std::string& mes, TFormasMes& f, std::string& erro);

// The members of a "painel" object into e (whose fields start cleared).
void LerPainelEstatisticas(const TElementoJson& painel, TEstat& e);

// Row readers. LerNomeTotal of anything but an object gives a cleared record (tem false);
// membroTotal is "total", or "disponivel" for the best payer.
TNomeTotal LerNomeTotal(const TElementoJson& objeto, std::string_view membroTotal = "total");
TBarrasEst LerBarrasEst(const TListaElementosJson& lista);
// membroQtd: "quantidade", "pedidos" or "x"; its value is kept only when it is a text.
TLinhasQT LerLinhasQT(const TListaElementosJson& lista, std::string_view membroQtd);

// A quantity as the demo shows it: "0.###" with a dot, no thousands separator.
std::string FormatarQuantidadeEstatisticas(double valor);
// A quantity text with a dot as decimal mark ("107.235") as every page writes it: "107,235";
// any other text unchanged.
std::string QuantidadeComVirgula(const std::string& texto);
// The loaded figures as the page shows them: quantities with a decimal comma, and in each
// period the categories ordered by what they sold (highest first), each with its products.
void ArrumarEstatisticas(TEstat& e);

}  // namespace ov
