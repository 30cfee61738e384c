// The local product store with 100 000 generated products: reading the copy file into the
// list and its search texts, writing it back, and one keystroke of a search through the store
// (the query prepared once, the plain pass, the forgiving pass when the plain one finds
// nothing). The copy is written to the data folder (XDG_DATA_HOME) as
// "produtos-bench.json", so that other readers can be timed on the same file.
#include "core/uprod.h"
#include "gerador_dados.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

void PrepararCopia() {
    static const bool pronto = [] {
        ov::DefinirEmpresaId("bench");
        const auto produtos = ov::bench::GerarProdutos(100000);
        if (!ov::GravarArquivoAtomico(ov::CaminhoProdutosLocal(),
                                      ov::bench::ProdutosParaJson(produtos)))
            std::abort();
        return true;
    }();
    (void)pronto;
}

void BM_CarregarProdutosLocal(benchmark::State& estado) {
    PrepararCopia();
    for (auto _ : estado) {
        ov::CadastroProdutos().Limpar();
        if (!ov::CarregarProdutosLocal()) std::abort();
        benchmark::DoNotOptimize(ov::CadastroProdutos().Registros().data());
    }
    estado.counters["produtos"] = static_cast<double>(ov::CadastroProdutos().Registros().size());
}

// The parts of a load: reading the file, and parsing it without making products.
void BM_LerArquivoDaCopia(benchmark::State& estado) {
    PrepararCopia();
    for (auto _ : estado)
        benchmark::DoNotOptimize(ov::LerArquivoTexto(ov::CaminhoProdutosLocal()).size());
}

void BM_AnalisarCopia(benchmark::State& estado) {
    PrepararCopia();
    const std::string texto = ov::LerArquivoTexto(ov::CaminhoProdutosLocal());
    for (auto _ : estado) {
        ov::TDocumentoJson doc;
        if (!doc.Analisar(texto)) std::abort();
        benchmark::DoNotOptimize(doc.Valido());
    }
}

// The same parse with the parser's own document, kept from one parse to the next.
void BM_AnalisarCopiaMemoriaReusada(benchmark::State& estado) {
    PrepararCopia();
    const simdjson::padded_string texto(ov::LerArquivoTexto(ov::CaminhoProdutosLocal()));
    simdjson::dom::parser analisador;
    for (auto _ : estado) {
        simdjson::dom::element raiz;
        if (analisador.parse(texto).get(raiz) != simdjson::SUCCESS) std::abort();
        benchmark::DoNotOptimize(raiz.is_array());
    }
}

void BM_SalvarProdutosLocal(benchmark::State& estado) {
    PrepararCopia();
    ov::CadastroProdutos().Limpar();
    if (!ov::CarregarProdutosLocal()) std::abort();
    for (auto _ : estado) {
        std::string erro;
        if (!ov::CadastroProdutos().SalvarLocal(&erro)) std::abort();
    }
}

template <bool SoAproximada>
void BuscarNaLoja(benchmark::State& estado) {
    PrepararCopia();
    ov::CadastroProdutos().Limpar();
    if (!ov::CarregarProdutosLocal()) std::abort();
    const auto consultas = ov::bench::GerarConsultas(64);
    size_t vez = 0, achados = 0;
    for (auto _ : estado) {
        const std::string& c = consultas[vez++ % consultas.size()];
        if (SoAproximada) {
            // A typo no product matches as typed: both passes run.
            achados += ov::CadastroProdutos().BuscarIndices(c + " zqx").size();
        } else {
            achados += ov::CadastroProdutos().BuscarIndices(c).size();
        }
        benchmark::DoNotOptimize(achados);
    }
    estado.counters["achados/busca"] =
        static_cast<double>(achados) / static_cast<double>(estado.iterations());
}

void BM_BuscarNaLoja(benchmark::State& estado) {
    BuscarNaLoja<false>(estado);
}
void BM_BuscarNaLojaSemAcharDePrimeira(benchmark::State& estado) {
    BuscarNaLoja<true>(estado);
}

}  // namespace

BENCHMARK(BM_CarregarProdutosLocal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LerArquivoDaCopia)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnalisarCopia)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnalisarCopiaMemoriaReusada)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SalvarProdutosLocal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuscarNaLoja)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuscarNaLojaSemAcharDePrimeira)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
