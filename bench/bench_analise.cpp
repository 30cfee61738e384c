// Reading the analytics replies: an ABC curve of 100 000 products and a statistics dashboard
// with 5 000 products per period. Each iteration also parses the same text with a plain
// simdjson parser (outside the timed part); the counter "razao" is the full read's time over
// that plain parse's time, measured in the same run.
#include "analytics/ucurvaabc.h"
#include "analytics/uestat.h"
#include "core/ujson.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace bench_analise {

using Relogio = std::chrono::steady_clock;

// Cycles through six names with accented letters and appends the index, so every name is unique
// and the JSON carries multibyte UTF-8 text. For example, i = 7 gives "Queijo muçarela 7".
std::string Nome(size_t i) {
    static const char* kNomes[] = {"Pão francês",        "Queijo muçarela", "Café torrado 500 g",
                                   "Leite integral 1 L", "Feijão carioca",  "Água mineral"};
    return std::string(kNomes[i % 6]) + " " + std::to_string(i);
}

// Builds a reply shaped as the ABC reader expects: an ok flag, the period, and under "dados" the
// counts, a "sem_nome" summary and the list of items.
std::string RespostaCurvaAbc(size_t quantidade) {
    ov::TListaJson itens;
    double acumulado = 0;
    for (size_t i = 0; i < quantidade; ++i) {
        // Revenue falls as 100000/(i+1): item 0 earns 100000, item 1 earns 50000 and item 3 earns
        // 25000, so the list arrives sorted from the highest to the lowest.
        const double faturamento = 100000.0 / static_cast<double>(i + 1);
        acumulado += faturamento;
        // The class follows the position. With 100000 items, i < 20000 is A, i < 50000 is B and
        // the rest is C. acumulado_pct rises linearly from 0 to just under 100.
        itens.Objeto(ov::TObjetoJson()
                         .Texto("produto_id", "6f1c2a9e-0000-4000-8000-" + std::to_string(i))
                         .Texto("nome", Nome(i))
                         .Texto("categoria", i % 3 ? "Mercearia" : "Padaria")
                         .Texto("classe", i < quantidade / 5   ? "A"
                                          : i < quantidade / 2 ? "B"
                                                               : "C")
                         .Valor("faturamento", faturamento)
                         .Numero("quantidade", faturamento / 4.5)
                         .Inteiro("cupons", static_cast<int64_t>(i % 97 + 1))
                         .Numero("acumulado_pct",
                                 static_cast<double>(i) * 100 / static_cast<double>(quantidade))
                         .Logico("por_peso", i % 4 == 0));
    }
    // The whole tree is serialised to text once, so the benchmark measures only the reading.
    return ov::TObjetoJson()
        .Logico("ok", true)
        .Texto("periodo", "Últimos 30 dias")
        .Objeto("dados", ov::TObjetoJson()
                             .Inteiro("itens_vendidos", static_cast<int64_t>(quantidade))
                             .Inteiro("catalogo", static_cast<int64_t>(quantidade * 2))
                             .Objeto("sem_nome",
                                     ov::TObjetoJson().Valor("valor", 512.7).Inteiro("vendas", 38))
                             .Lista("itens", itens))
        .Json();
}

// One row with an id, a name, a quantity stored as text under the member name the caller chooses,
// and a total. For i = 57 the quantity is "7.5" and the total is 57 * 3.25 = 185.25.
ov::TObjetoJson LinhaQT(size_t i, const char* membroQtd) {
    return ov::TObjetoJson()
        .Texto("produtoId", "p" + std::to_string(i))
        .Texto("nome", Nome(i))
        .Texto(membroQtd, std::to_string(i % 50) + ".5")
        .Valor("total", static_cast<double>(i % 1000) * 3.25);
}

// Each of the four period keys gets porPeriodo best sellers, 50 category rows and a profit object
// with porPeriodo rows. After that come the commissions, a flat product list and the sellers of
// each product.
std::string RespostaPainel(size_t porPeriodo) {
    const char* kPeriodos[] = {"today", "month", "year", "all"};
    ov::TObjetoJson maisVendidos, categorias, lucro, comissoes;
    for (const char* p : kPeriodos) {
        ov::TListaJson linhas, cats, lucros;
        for (size_t i = 0; i < porPeriodo; ++i) {
            linhas.Objeto(LinhaQT(i, "quantidade"));
            lucros.Objeto(ov::TObjetoJson()
                              .Texto("nome", Nome(i))
                              .Texto("quantidade", std::to_string(i % 40))
                              .Valor("receita", 10.5 * static_cast<double>(i % 300))
                              .Valor("custo", 6.25 * static_cast<double>(i % 300))
                              .Valor("lucro", 4.25 * static_cast<double>(i % 300))
                              .Logico("temCusto", i % 9 != 0));
        }
        // The same products grouped in 50 categories.
        const size_t porCategoria = porPeriodo / 50;
        // With 5000 rows per period, porCategoria is 100, so category c holds products c*100 to
        // c*100+99. If porPeriodo is below 50, porCategoria is 0 and every category list is empty.
        for (size_t c = 0; c < 50; ++c) {
            ov::TListaJson produtos;
            for (size_t i = c * porCategoria; i < (c + 1) * porCategoria; ++i)
                produtos.Objeto(LinhaQT(i, "quantidade"));
            // The category row is itself a LinhaQT of index c, with its products nested under
            // "produtos".
            cats.Objeto(LinhaQT(c, "quantidade").Lista("produtos", produtos));
        }
        maisVendidos.Lista(p, linhas);
        categorias.Lista(p, cats);
        // The profit totals are fixed numbers; only the product list grows with porPeriodo.
        lucro.Objeto(p, ov::TObjetoJson()
                            .Valor("receita", 1000)
                            .Valor("custoTotal", 600)
                            .Valor("lucro", 400)
                            .Inteiro("itensSemCusto", 3)
                            .Texto("itensSemCustoTxt", "3 produtos sem custo")
                            .Lista("produtos", lucros));
    }
    // Commissions exist for three periods, without "year", and each holds one row.
    for (const char* p : {"today", "month", "all"})
        comissoes.Lista(p, ov::TListaJson().Objeto(ov::TObjetoJson()
                                                       .Texto("nome", "Ana")
                                                       .Texto("comissaoPct", "3%")
                                                       .Texto("pedidos", "12")
                                                       .Valor("total", 100)
                                                       .Valor("comissao", 3)));
    ov::TListaJson produtos;
    ov::TObjetoJson porProduto;
    for (size_t i = 0; i < porPeriodo; ++i) {
        // These rows store their quantity under "x", not "quantidade".
        produtos.Objeto(LinhaQT(i, "x"));
        ov::TListaJson vendedores;
        for (size_t v = 0; v < 3; ++v)
            vendedores.Objeto(LinhaQT(v, "quantidade"));
        // The keys run from "p0" to "p{n-1}", each with three seller rows, so 5000 products give
        // 15000 rows.
        porProduto.Lista("p" + std::to_string(i), vendedores);
    }
    ov::TObjetoJson painel;
    painel
        .Objeto("cartoes", ov::TObjetoJson().Valor("totalHoje", 1843.7).Inteiro("pedidosHoje", 37))
        .Objeto("catalogo", ov::TObjetoJson().Inteiro("pendentes", 3).Valor("mesTotal", 9000))
        .Objeto("maisVendidos", maisVendidos)
        .Objeto("categorias", categorias)
        .Objeto("lucro", lucro)
        .Lista("produtos", produtos)
        .Objeto("vendedoresPorProduto", porProduto)
        .Objeto("comissoes", comissoes);
    return ov::TObjetoJson().Logico("ok", true).Objeto("painel", painel).Json();
}

// Times ler against a plain parse of the same text, iteration by iteration.
void Comparar(benchmark::State& estado, const std::string& json,
              const std::function<size_t(const std::string&)>& ler) {
    // The plain parser is kept across iterations, so after the first parse it reuses its buffers.
    simdjson::dom::parser simples;
    Relogio::duration tempoSimples{}, tempoLer{};
    size_t lidos = 0;
    for (auto _ : estado) {
        // The plain parse runs while the library's timer is paused, so it stays out of the
        // reported time, but the local clock still measures it for the ratio.
        estado.PauseTiming();
        const auto a = Relogio::now();
        auto doc = simples.parse(json);
        // Using the error result keeps the compiler from dropping the parse.
        benchmark::DoNotOptimize(doc.error());
        tempoSimples += Relogio::now() - a;
        estado.ResumeTiming();
        const auto b = Relogio::now();
        // The counts returned by ler are summed and used afterwards, so the read cannot be
        // optimised away.
        lidos += ler(json);
        tempoLer += Relogio::now() - b;
    }
    benchmark::DoNotOptimize(lidos);
    // razao is the read time over the plain parse time, both in clock ticks: 30 ms against 10 ms
    // gives 3. A zero plain time is replaced by 1 tick to avoid dividing by zero.
    estado.counters["razao"] = static_cast<double>(tempoLer.count()) /
                               static_cast<double>(tempoSimples.count() ? tempoSimples.count() : 1);
    estado.counters["bytes"] = static_cast<double>(json.size());
    estado.SetBytesProcessed(estado.iterations() * static_cast<int64_t>(json.size()));
}

}  // namespace bench_analise

// The JSON is built once, before the loop; range(0) is the number of items.
static void BM_LerCurvaAbc(benchmark::State& estado) {
    const std::string json = bench_analise::RespostaCurvaAbc(static_cast<size_t>(estado.range(0)));
    bench_analise::Comparar(estado, json, [](const std::string& texto) {
        // Each call parses into a fresh document and fills a fresh curve, so allocation is part of
        // the cost.
        ov::TDocumentoJson doc;
        doc.Analisar(texto);
        ov::TCurvaAbc curva;
        ov::LerCurvaAbc(doc.Raiz(), curva);
        return curva.itens.size();
    });
}
BENCHMARK(BM_LerCurvaAbc)->Arg(100000)->Unit(benchmark::kMillisecond);

static void BM_LerPainelEstatisticas(benchmark::State& estado) {
    const std::string json = bench_analise::RespostaPainel(static_cast<size_t>(estado.range(0)));
    bench_analise::Comparar(estado, json, [](const std::string& texto) {
        ov::TDocumentoJson doc;
        doc.Analisar(texto);
        ov::TElementoJson painel;
        // The "painel" member is taken from the root first, because the statistics reader works on
        // that object.
        ov::LerObjetoJson(doc.Raiz(), "painel", painel);
        ov::TEstat e;
        ov::LerPainelEstatisticas(painel, e);
        // Returns the row count of maisVendidos[0] plus the number of products in the seller map.
        return e.maisVendidos[0].size() + e.vendedoresPorProduto.size();
    });
}
BENCHMARK(BM_LerPainelEstatisticas)->Arg(5000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
