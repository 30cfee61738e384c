// How long making the benchmark data itself takes, so other benchmarks can tell it apart.
#include "gerador_dados.h"

#include <benchmark/benchmark.h>

// Each iteration generates range(0) products anew, and DoNotOptimize on the vector's data keeps
// the build from being dropped. Items processed count products, so Arg(1000) reports 1000 items
// per iteration.
static void BM_GerarProdutos(benchmark::State& estado) {
    for (auto _ : estado) {
        auto produtos = ov::bench::GerarProdutos(static_cast<size_t>(estado.range(0)));
        benchmark::DoNotOptimize(produtos.data());
    }
    estado.SetItemsProcessed(estado.iterations() * estado.range(0));
}
BENCHMARK(BM_GerarProdutos)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

static void BM_ProdutosParaJson(benchmark::State& estado) {
    // The products are generated once, before the timed loop, so only the conversion to JSON is
    // measured. "bytes" is rewritten each iteration with the text's size, which stays the same
    // every time.
    auto produtos = ov::bench::GerarProdutos(static_cast<size_t>(estado.range(0)));
    for (auto _ : estado) {
        std::string json = ov::bench::ProdutosParaJson(produtos);
        benchmark::DoNotOptimize(json.data());
        estado.counters["bytes"] = static_cast<double>(json.size());
    }
}
BENCHMARK(BM_ProdutosParaJson)->Arg(100000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
