// Writing and reading product lists of the backend's size with the JSON helpers of core/.
#include "core/ujson.h"
#include "gerador_dados.h"

#include <benchmark/benchmark.h>

// Each iteration builds one list of range(0) objects with ten fields each from data generated
// outside the loop. categoria_id goes through TextoOuNulo. Taking the text with Json() puts both
// the building and the serialising inside the timing.
static void BM_MontarListaProdutos(benchmark::State& estado) {
    auto produtos = ov::bench::GerarProdutos(static_cast<size_t>(estado.range(0)));
    for (auto _ : estado) {
        ov::TListaJson lista;
        for (const auto& p : produtos)
            lista.Objeto(ov::TObjetoJson()
                             .Texto("id", p.id)
                             .Texto("codigo", p.codigo)
                             .Texto("nome", p.nome)
                             .TextoOuNulo("categoria_id", p.categoria_id)
                             .Texto("unidade_comercial", p.unidade_comercial)
                             .Texto("ncm", p.ncm)
                             .Numero("preco", p.preco)
                             .Numero("custo", p.custo)
                             .Numero("estoque", p.estoque)
                             .Logico("vendido_por_peso", p.vendido_por_peso));
        std::string json = lista.Json();
        benchmark::DoNotOptimize(json.data());
    }
    estado.SetItemsProcessed(estado.iterations() * estado.range(0));
}
BENCHMARK(BM_MontarListaProdutos)->Arg(100000)->Unit(benchmark::kMillisecond);

static void BM_LerListaProdutos(benchmark::State& estado) {
    // The text is made once, before timing. Each iteration parses it afresh and then reads two
    // texts and two numbers from every element.
    const std::string json =
        ov::bench::ProdutosParaJson(ov::bench::GerarProdutos(static_cast<size_t>(estado.range(0))));
    for (auto _ : estado) {
        ov::TDocumentoJson doc;
        doc.Analisar(json);
        double soma = 0;
        size_t textos = 0;
        ov::TListaElementosJson lista;
        // If the root is not a list, the walk is skipped and the iteration times only the parse.
        if (doc.Raiz().get(lista) == simdjson::SUCCESS) {
            for (ov::TElementoJson e : lista) {
                // The lengths and the sum are kept only so that DoNotOptimize has something to
                // hold, which stops the reads from being removed.
                textos += ov::LerTextoJson(e, "nome").size() + ov::LerTextoJson(e, "id").size();
                soma += ov::LerNumeroJson(e, "preco") + ov::LerNumeroJson(e, "estoque");
            }
        }
        benchmark::DoNotOptimize(soma);
        benchmark::DoNotOptimize(textos);
    }
    estado.SetItemsProcessed(estado.iterations() * estado.range(0));
    // Bytes processed count the whole text once per iteration, so the report gives a parse
    // throughput.
    estado.SetBytesProcessed(estado.iterations() * static_cast<int64_t>(json.size()));
}
BENCHMARK(BM_LerListaProdutos)->Arg(100000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
