// The local product store with 100 000 generated products: reading the copy file into the
// list and its search texts, writing it back, and one keystroke of a search through the store
// (the query prepared once, the plain pass, the forgiving pass when the plain one finds
// nothing). The copy is written to the data folder (XDG_DATA_HOME) as
// "produtos-bench.json", so that other readers can be timed on the same file. The first load
// in a new process is timed in a child process (this program started again with
// --carga-fresca), which also reports its peak and resident memory against the file's size and
// the first load against a second one in the same child; it does so for that compact file and
// for the same products as the store itself writes them ("produtos-bench-salvo.json", every
// member present). A warm load is also timed in turns with a simdjson parse of the same file
// (both files), as a ratio, with the page faults of each load beside it. A second copy
// ("produtos-bench-ean.json") holds the same products with every code a 13-digit EAN starting
// "789", for the first digits of a code typed where every code starts alike.
#include "core/uprod.h"
#include "gerador_dados.h"
#include "medidas.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

using ov::bench::FaltasMenores;

constexpr size_t kProdutos = 100000;
// The companies of the two copies: the generated compact file, and the store's own writing.
constexpr const char* kEmpresaCompacta = "bench";
constexpr const char* kEmpresaSalva = "bench-salvo";
// The shop whose every code is an EAN starting "789".
constexpr const char* kEmpresaEan = "bench-ean";

void PrepararCopia() {
    static const bool pronto = [] {
        ov::DefinirEmpresaId(kEmpresaSalva);
        const std::string salva = ov::CaminhoProdutosLocal();
        ov::DefinirEmpresaId(kEmpresaCompacta);
        const auto produtos = ov::bench::GerarProdutos(kProdutos);
        if (!ov::GravarArquivoAtomico(ov::CaminhoProdutosLocal(),
                                      ov::bench::ProdutosParaJson(produtos)))
            std::abort();
        if (!ov::CarregarProdutosLocal() ||
            !ov::GravarArquivoAtomico(salva, ov::CadastroProdutos().TextoJson()))
            std::abort();
        ov::CadastroProdutos().Limpar();
        return true;
    }();
    (void)pronto;
}

void PrepararCopiaEan() {
    static const bool pronto = [] {
        ov::DefinirEmpresaId(kEmpresaEan);
        if (!ov::GravarArquivoAtomico(
                ov::CaminhoProdutosLocal(),
                ov::bench::ProdutosParaJson(ov::bench::GerarProdutosComEan(kProdutos))))
            std::abort();
        ov::DefinirEmpresaId(kEmpresaCompacta);
        return true;
    }();
    (void)pronto;
}

// The first word of a query, normalised.
std::string PrimeiraPalavra(const std::string& consulta) {
    const std::string normalizada = ov::NormalizarBusca(consulta);
    return normalizada.substr(0, normalizada.find(' '));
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

double Mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// A warm load (the list emptied, then the copy read again in the same process) against a
// simdjson parse of the same file's text (held in memory, the parser kept from one parse to
// the next), taken in turns so that a busy machine weighs on both alike; range 0: the compact
// file, 1: the file as the store writes it. "xSimdjson" is the load's time over the parse's
// (the aim is 4 or less); "faltas" the minor page faults of one load (fresh memory touched).
void BM_CargaMornaContraSimdjson(benchmark::State& estado) {
    using TRelogio = std::chrono::steady_clock;
    PrepararCopia();
    ov::DefinirEmpresaId(estado.range(0) == 0 ? kEmpresaCompacta : kEmpresaSalva);
    const simdjson::padded_string texto(ov::LerArquivoTexto(ov::CaminhoProdutosLocal()));
    simdjson::dom::parser analisador;
    ov::CadastroProdutos().Limpar();
    if (!ov::CarregarProdutosLocal()) std::abort();  // the store's memory as after a load
    simdjson::dom::element primeira;                 // and the parser's as after a parse
    if (analisador.parse(texto).get(primeira) != simdjson::SUCCESS) std::abort();
    std::vector<double> razoes, carga, analise, faltas;
    for (auto _ : estado) {
        ov::CadastroProdutos().Limpar();
        const long faltasAntes = FaltasMenores();
        const auto t0 = TRelogio::now();
        if (!ov::CarregarProdutosLocal()) std::abort();
        const auto t1 = TRelogio::now();
        faltas.push_back(static_cast<double>(FaltasMenores() - faltasAntes));
        simdjson::dom::element raiz;
        if (analisador.parse(texto).get(raiz) != simdjson::SUCCESS) std::abort();
        benchmark::DoNotOptimize(raiz.is_array());
        const auto t2 = TRelogio::now();
        const double c = std::chrono::duration<double>(t1 - t0).count();
        const double a = std::chrono::duration<double>(t2 - t1).count();
        carga.push_back(c);
        analise.push_back(a);
        razoes.push_back(a > 0 ? c / a : 0);
    }
    estado.SetLabel(estado.range(0) == 0 ? "compacto" : "salvo");
    estado.counters["cargaMs"] = Mediana(carga) * 1e3;
    estado.counters["simdjsonMs"] = Mediana(analise) * 1e3;
    estado.counters["xSimdjson"] = Mediana(razoes);
    estado.counters["xSimdjsonMin"] =
        razoes.empty() ? 0 : *std::min_element(razoes.begin(), razoes.end());
    estado.counters["faltas"] = Mediana(faltas);
    ov::DefinirEmpresaId(kEmpresaCompacta);
}

// The first load of a copy in a new process (range 0: the compact file, 1: the file as the
// store writes it): its time, and the memory of the whole process after it ("residente") and at
// its peak ("pico") per byte of file, and the same above what the process held before the load
// ("cargaResidente", "cargaPico"). The same child then loads the copy again (a warm load), so
// that "xMorna" (first over warm, the median; "xMornaMin" the least) and the minor page faults
// of each ("faltas", "faltasMorna") come from one process at one moment of the machine.
void BM_CarregarProdutosProcessoNovo(benchmark::State& estado) {
    PrepararCopia();
    const char* empresa = estado.range(0) == 0 ? kEmpresaCompacta : kEmpresaSalva;
    double pico = 0, residente = 0, cargaPico = 0, cargaResidente = 0, bytes = 0;
    std::vector<double> razoes, faltas, faltasMorna;
    for (auto _ : estado) {
        const std::string linha = ov::bench::RodarProcessoNovo({"--carga-fresca", empresa});
        double ms = 0, msMorna = 0, f = 0, fMorna = 0;
        if (std::sscanf(linha.c_str(), "%lf %lf %lf %lf %lf %lf %lf %lf %lf", &ms, &pico,
                        &residente, &cargaPico, &cargaResidente, &f, &msMorna, &fMorna,
                        &bytes) != 9)
            std::abort();
        estado.SetIterationTime(ms / 1000);
        razoes.push_back(msMorna > 0 ? ms / msMorna : 0);
        faltas.push_back(f);
        faltasMorna.push_back(fMorna);
    }
    estado.SetLabel(estado.range(0) == 0 ? "compacto" : "salvo");
    estado.counters["pico/arquivo"] = pico;
    estado.counters["residente/arquivo"] = residente;
    estado.counters["cargaPico/arquivo"] = cargaPico;
    estado.counters["cargaResidente/arquivo"] = cargaResidente;
    estado.counters["bytes/produto"] = bytes / kProdutos;
    estado.counters["xMorna"] = Mediana(razoes);
    estado.counters["xMornaMin"] =
        razoes.empty() ? 0 : *std::min_element(razoes.begin(), razoes.end());
    estado.counters["faltas"] = Mediana(faltas);
    estado.counters["faltasMorna"] = Mediana(faltasMorna);
}

// The child's side: one load of the company's copy, then a second one, and "ms pico/arquivo
// residente/arquivo cargaPico/arquivo cargaResidente/arquivo faltas msMorna faltasMorna bytes"
// on one line.
int CargaFresca(const char* empresa) {
    ov::DefinirEmpresaId(empresa);
    // The size from the file system: reading the file here would raise the peak before the load.
    const double tamanho =
        static_cast<double>(std::filesystem::file_size(ov::CaminhoProdutosLocal()));
    const auto antes = ov::bench::LerMemoriaProcesso();
    const auto medir = [](double& ms, long& faltas) {
        const long faltasAntes = FaltasMenores();
        const auto inicio = std::chrono::steady_clock::now();
        if (!ov::CarregarProdutosLocal()) return false;
        ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inicio)
                 .count();
        faltas = FaltasMenores() - faltasAntes;
        return true;
    };
    double ms = 0, msMorna = 0;
    long faltas = 0, faltasMorna = 0;
    if (!medir(ms, faltas)) return 1;
    const auto depois = ov::bench::LerMemoriaProcesso();
    ov::CadastroProdutos().Limpar();
    if (!medir(msMorna, faltasMorna)) return 1;
    std::printf("%.3f %.3f %.3f %.3f %.3f %ld %.3f %ld %.0f\n", ms, depois.Pico / tamanho,
                depois.Residente / tamanho, (depois.Pico - antes.Residente) / tamanho,
                (depois.Residente - antes.Residente) / tamanho, faltas, msMorna, faltasMorna,
                tamanho);
    return 0;
}

// Writing the same bytes the store writes with fsync and rename, and nothing else.
void BM_GravarMesmosBytesComFsync(benchmark::State& estado) {
    PrepararCopia();
    ov::CadastroProdutos().Limpar();
    if (!ov::CarregarProdutosLocal()) std::abort();
    const std::string bytes = ov::CadastroProdutos().TextoJson();
    const std::string caminho = ov::CaminhoNaPastaDados("bytes-bench.json");
    for (auto _ : estado)
        ov::bench::GravarComFsync(caminho, bytes);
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

// The queries with one typing error (two neighbours swapped in their longest word): nothing
// matches as typed, so the forgiving pass scans the whole list.
std::vector<std::string> ConsultasComErro() {
    std::vector<std::string> r;
    for (std::string c : ov::bench::GerarConsultas(64)) {
        size_t melhor = 0, tamanho = 0;
        for (size_t i = 0; i < c.size();) {
            size_t j = c.find(' ', i);
            if (j == std::string::npos) j = c.size();
            if (j - i > tamanho) melhor = i, tamanho = j - i;
            i = j + 1;
        }
        if (tamanho >= 5) std::swap(c[melhor + 2], c[melhor + 3]);
        r.push_back(c);
    }
    return r;
}

void BM_BuscarNaLojaComErro(benchmark::State& estado) {
    PrepararCopia();
    ov::CadastroProdutos().Limpar();
    if (!ov::CarregarProdutosLocal()) std::abort();
    const auto consultas = ConsultasComErro();
    size_t vez = 0, achados = 0;
    for (auto _ : estado) {
        achados += ov::CadastroProdutos().BuscarIndices(consultas[vez++ % consultas.size()]).size();
        benchmark::DoNotOptimize(achados);
    }
    estado.counters["achados/busca"] =
        static_cast<double>(achados) / static_cast<double>(estado.iterations());
}

// The floor of a plain search: one memmem scan over the store's search texts, put one after
// the other in one buffer, for the first word of the same queries.
void BM_MemmemNaLoja(benchmark::State& estado) {
    PrepararCopia();
    ov::CadastroProdutos().Limpar();
    if (!ov::CarregarProdutosLocal()) std::abort();
    std::string junto;
    const auto& indice = ov::CadastroProdutos().Indice();
    for (size_t i = 0; i < indice.size(); ++i) {
        junto += indice[i];
        junto += '\n';
    }
    const auto consultas = ov::bench::GerarConsultas(64);
    size_t vez = 0, achados = 0;
    for (auto _ : estado) {
        achados +=
            ov::bench::ContarTextosCom(junto, PrimeiraPalavra(consultas[vez++ % consultas.size()]));
        benchmark::DoNotOptimize(achados);
    }
    estado.counters["achados/busca"] =
        static_cast<double>(achados) / static_cast<double>(estado.iterations());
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

// A code typed in part where every code starts alike: the store holds the products of the
// EAN copy, and range 0 digits of one of its codes are searched ("7", "78", "789", then digits
// that differ from code to code). Each search is taken in turns with the plain scan of the
// same texts as BM_MemmemNaLoja makes it (the first word of a cashier's query, one memmem per
// text it lands in); the time shown is the search's. "xVarredura": the search over the scan
// (the median of the turns; the aim is 2 or less, "xVarreduraMin" the least); "buscaMs" and
// "varreduraMs": the medians of each.
void BM_CodigoEmParteTodosComecandoIgual(benchmark::State& estado) {
    using TRelogio = std::chrono::steady_clock;
    PrepararCopiaEan();
    ov::DefinirEmpresaId(kEmpresaEan);
    ov::CadastroProdutos().Limpar();
    if (!ov::CarregarProdutosLocal()) std::abort();
    auto& loja = ov::CadastroProdutos();
    const size_t digitos = static_cast<size_t>(estado.range(0));
    const auto consultas = ov::bench::GerarConsultas(64);
    std::vector<std::string> codigos;
    for (size_t i = 0; i < 64; ++i)
        codigos.push_back(
            std::string(loja.Registros()[i * 1543 % kProdutos].codigo).substr(0, digitos));
    std::vector<double> razoes, busca, varredura;
    size_t vez = 0, achados = 0;
    for (auto _ : estado) {
        const std::string& codigo = codigos[vez % codigos.size()];
        const std::string palavra = PrimeiraPalavra(consultas[vez % consultas.size()]);
        ++vez;
        const auto t0 = TRelogio::now();
        achados += loja.BuscarIndices(codigo).size();
        const auto t1 = TRelogio::now();
        benchmark::DoNotOptimize(ov::bench::ContarTextosCom(loja.Indice().Buffer(), palavra));
        const auto t2 = TRelogio::now();
        const double b = std::chrono::duration<double>(t1 - t0).count();
        const double v = std::chrono::duration<double>(t2 - t1).count();
        estado.SetIterationTime(b);
        busca.push_back(b);
        varredura.push_back(v);
        razoes.push_back(v > 0 ? b / v : 0);
    }
    estado.counters["buscaMs"] = Mediana(busca) * 1e3;
    estado.counters["varreduraMs"] = Mediana(varredura) * 1e3;
    estado.counters["xVarredura"] = Mediana(razoes);
    estado.counters["xVarreduraMin"] =
        razoes.empty() ? 0 : *std::min_element(razoes.begin(), razoes.end());
    estado.counters["achados/busca"] =
        static_cast<double>(achados) / static_cast<double>(estado.iterations());
    ov::CadastroProdutos().Limpar();
    ov::DefinirEmpresaId(kEmpresaCompacta);
}

}  // namespace

BENCHMARK(BM_CarregarProdutosLocal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LerArquivoDaCopia)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnalisarCopia)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnalisarCopiaMemoriaReusada)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CargaMornaContraSimdjson)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(15);
BENCHMARK(BM_CarregarProdutosProcessoNovo)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);
BENCHMARK(BM_GravarMesmosBytesComFsync)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SalvarProdutosLocal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuscarNaLoja)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuscarNaLojaSemAcharDePrimeira)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuscarNaLojaComErro)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemmemNaLoja)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CodigoEmParteTodosComecandoIgual)
    ->DenseRange(1, 4)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (argc > 2 && std::strcmp(argv[1], "--carga-fresca") == 0) return CargaFresca(argv[2]);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
