// One keystroke of a product search: a typed query of one or two words compared with the
// search texts of 100 000 products, the texts normalised once beforehand as the product
// store keeps them. Each iteration is one full scan. PrefixoCodigo: the first digits of a
// barcode typed one by one, the store's whole search (BuscarNoIndice) against a plain scan of
// the same digits in the same run (one memmem per text they land in, as MemmemPrimeiraPalavra
// does: "xSimples"); "xAntes" gives the search as it was (every place the digits stand
// checked against its whole record, then the forgiving pass when that found nothing).
#include "core/ubusca.h"
#include "core/uindicebusca.h"
#include "gerador_dados.h"
#include "medidas.h"

#include <benchmark/benchmark.h>

#include <chrono>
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
        achados += ov::bench::ContarTextosCom(junto, normalizada.substr(0, normalizada.find(' ')));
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

const ov::TIndiceBusca& Indice() {
    static const ov::TIndiceBusca indice = [] {
        ov::TIndiceBusca i;
        for (const std::string& t : Textos())
            i.Acrescentar(t);
        return i;
    }();
    return indice;
}

// Barcodes of the catalogue, to type in part.
const std::vector<std::string>& Codigos() {
    static const std::vector<std::string> codigos = [] {
        std::vector<std::string> c;
        for (const auto& p : ov::bench::GerarProdutos(100000))
            if (p.codigo.size() == 13 && c.size() < 32) c.push_back(p.codigo);
        return c;
    }();
    return codigos;
}

using TRelogio = std::chrono::steady_clock;

template <class F>
double Segundos(F&& f) {
    const auto inicio = TRelogio::now();
    f();
    return std::chrono::duration<double>(TRelogio::now() - inicio).count();
}

void BM_PrefixoCodigo(benchmark::State& estado) {
    const ov::TIndiceBusca& indice = Indice();
    const size_t digitos = static_cast<size_t>(estado.range(0));
    auto todos = [](size_t) { return true; };
    double busca = 0, simples = 0, antes = 0;
    size_t vez = 0, achados = 0;
    for (auto _ : estado) {
        const std::string consulta = Codigos()[vez++ % Codigos().size()].substr(0, digitos);
        const ov::TConsultaBusca preparada(consulta);
        std::vector<size_t> a;
        const double t = Segundos([&] { a = ov::BuscarNoIndice(indice, consulta, todos); });
        busca += t;
        estado.SetIterationTime(t);
        achados += a.size();
        simples += Segundos([&] {
            // The plain scan: each text the typed digits land in, counted.
            benchmark::DoNotOptimize(ov::bench::ContarTextosCom(indice.Buffer(), consulta));
        });
        antes += Segundos([&] {
            std::vector<size_t> s;
            ov::indice_busca::Varrer(
                indice, preparada.Necessario(), 0, indice.size(),
                [&](size_t i) { return preparada.Casa(indice[i]); }, s);
            if (s.empty()) {
                auto aproximada = [&](size_t i) {
                    return preparada.PodeCasarAproximada(indice.Letras(i)) &&
                           preparada.CasaAproximada(indice[i]);
                };
                if (!preparada.NecessarioAproximado().empty())
                    ov::indice_busca::Varrer(indice, preparada.NecessarioAproximado(), 0,
                                             indice.size(), aproximada, s);
                else
                    s = ov::indice_busca::EmPartes(indice.size(), [&](size_t primeiro, size_t fim,
                                                                      std::vector<size_t>& saida) {
                        ov::indice_busca::Varrer(indice, {}, primeiro, fim, aproximada, saida);
                    });
            }
            benchmark::DoNotOptimize(s.data());
        });
    }
    estado.counters["xSimples"] = simples > 0 ? busca / simples : 0;
    estado.counters["xAntes"] = simples > 0 ? antes / simples : 0;
    estado.counters["achados/busca"] =
        static_cast<double>(achados) / static_cast<double>(estado.iterations());
}

// A shop's catalogue, where nearly every barcode starts with the country's digits ("789"):
// the first digits of a code typed over it, the store's search against the plain scan of the
// same digits ("xSimples"), as in BM_PrefixoCodigo.
void BM_PrefixoComumDosCodigos(benchmark::State& estado) {
    static const ov::TIndiceBusca indice = [] {
        ov::TIndiceBusca i;
        size_t k = 0;
        for (const auto& p : ov::bench::GerarProdutos(100000)) {
            const std::string codigo = "789" + std::to_string(1000000000 + k++ * 7919 % 999999999);
            i.Acrescentar(ov::JuntarTextoBusca({p.nome, codigo}));
        }
        return i;
    }();
    const std::string consulta =
        std::string("7891").substr(0, static_cast<size_t>(estado.range(0)));
    auto todos = [](size_t) { return true; };
    double busca = 0, simples = 0;
    size_t achados = 0;
    for (auto _ : estado) {
        std::vector<size_t> a;
        const double t = Segundos([&] { a = ov::BuscarNoIndice(indice, consulta, todos); });
        busca += t;
        estado.SetIterationTime(t);
        achados += a.size();
        simples += Segundos([&] {
            benchmark::DoNotOptimize(ov::bench::ContarTextosCom(indice.Buffer(), consulta));
        });
    }
    estado.counters["xSimples"] = simples > 0 ? busca / simples : 0;
    estado.counters["achados/busca"] =
        static_cast<double>(achados) / static_cast<double>(estado.iterations());
}

}  // namespace

BENCHMARK(BM_PrefixoComumDosCodigos)
    ->DenseRange(1, 4)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrefixoCodigo)->DenseRange(1, 13)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CasarBusca)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CasarBuscaPreparada)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CasarBuscaAproximada)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CasarBuscaAproximadaPreparada)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemmemPrimeiraPalavra)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JuntarTextoBusca)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
