// One keystroke of a product search: a typed query of one or two words compared with the
// search texts of 100 000 products, the texts normalised once beforehand as the product
// store keeps them. Each iteration is one full scan.
#include "core/ubusca.h"
#include "gerador_dados.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

const std::vector<std::string>& Textos() {
    static const std::vector<std::string> textos = [] {
        std::vector<std::string> t;
        for (const auto& p : ov::bench::GerarProdutos(100000))
            t.push_back(ov::JuntarTextoBusca({p.nome, p.codigo}));
        return t;
    }();
    return textos;
}

const std::vector<std::string>& Consultas() {
    static const std::vector<std::string> consultas = ov::bench::GerarConsultas(64);
    return consultas;
}

// The routines as callers use them today: the query normalised again for every record.
template <bool (*Casar)(std::string_view, std::string_view)>
void VarrerComRotina(benchmark::State& estado) {
    const auto& textos = Textos();
    const auto& consultas = Consultas();
    size_t vez = 0, achados = 0;
    for (auto _ : estado) {
        const std::string& consulta = consultas[vez++ % consultas.size()];
        for (const std::string& t : textos)
            achados += Casar(consulta, t);
        benchmark::DoNotOptimize(achados);
    }
    estado.counters["achados/varredura"] =
        static_cast<double>(achados) / static_cast<double>(estado.iterations());
    estado.SetItemsProcessed(estado.iterations() * static_cast<int64_t>(textos.size()));
}

// The query prepared once per scan.
template <bool Aproximada>
void VarrerPreparada(benchmark::State& estado) {
    const auto& textos = Textos();
    const auto& consultas = Consultas();
    size_t vez = 0, achados = 0;
    ov::TConsultaBusca consulta;
    for (auto _ : estado) {
        consulta.Preparar(consultas[vez++ % consultas.size()]);
        for (const std::string& t : textos)
            achados += Aproximada ? consulta.CasaAproximada(t) : consulta.Casa(t);
        benchmark::DoNotOptimize(achados);
    }
    estado.counters["achados/varredura"] =
        static_cast<double>(achados) / static_cast<double>(estado.iterations());
    estado.SetItemsProcessed(estado.iterations() * static_cast<int64_t>(textos.size()));
}

void BM_CasarBusca(benchmark::State& estado) {
    VarrerComRotina<ov::CasarBusca>(estado);
}
void BM_CasarBuscaAproximada(benchmark::State& estado) {
    VarrerComRotina<ov::CasarBuscaAproximada>(estado);
}
void BM_CasarBuscaPreparada(benchmark::State& estado) {
    VarrerPreparada<false>(estado);
}
void BM_CasarBuscaAproximadaPreparada(benchmark::State& estado) {
    VarrerPreparada<true>(estado);
}

// The floor of a plain search: one memmem scan of all the search texts, one after the other
// in one buffer, for the query's first word (counting the texts it lands in).
void BM_MemmemPrimeiraPalavra(benchmark::State& estado) {
    static const std::string junto = [] {
        std::string j;
        for (const std::string& t : Textos()) {
            j += t;
            j += '\n';
        }
        return j;
    }();
    const auto& consultas = Consultas();
    size_t vez = 0, achados = 0;
    for (auto _ : estado) {
        const std::string normalizada = ov::NormalizarBusca(consultas[vez++ % consultas.size()]);
        const std::string palavra = normalizada.substr(0, normalizada.find(' '));
        const char* p = junto.data();
        const char* fim = p + junto.size();
        while (const void* achado =
                   memmem(p, static_cast<size_t>(fim - p), palavra.data(), palavra.size())) {
            ++achados;
            const char* linha = static_cast<const char*>(std::memchr(
                achado, '\n', static_cast<size_t>(fim - static_cast<const char*>(achado))));
            p = linha ? linha + 1 : fim;
        }
        benchmark::DoNotOptimize(achados);
    }
    estado.counters["achados/varredura"] =
        static_cast<double>(achados) / static_cast<double>(estado.iterations());
}

// Making the search texts of the whole catalogue, as the store does after a load.
void BM_JuntarTextoBusca(benchmark::State& estado) {
    const auto produtos = ov::bench::GerarProdutos(100000);
    for (auto _ : estado) {
        size_t bytes = 0;
        for (const auto& p : produtos)
            bytes += ov::JuntarTextoBusca({p.nome, p.codigo}).size();
        benchmark::DoNotOptimize(bytes);
    }
    estado.SetItemsProcessed(estado.iterations() * static_cast<int64_t>(produtos.size()));
}

}  // namespace

BENCHMARK(BM_CasarBusca)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CasarBuscaPreparada)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CasarBuscaAproximada)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CasarBuscaAproximadaPreparada)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemmemPrimeiraPalavra)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JuntarTextoBusca)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
