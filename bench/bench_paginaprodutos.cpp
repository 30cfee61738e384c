// The product page's list over a catalogue of 100 000 products: one search keystroke (the
// search, the rows and one paint of the list) against a plain match of the same query over
// the store's search texts; the list painted with 2 000 rows held against 50; appending page
// 40 against page 1; the next 50 rows of a search over 10 000 products against 100 000; a new
// search over a list holding 2 000 rows against one holding 200.
#include "core/uapi.h"
#include "core/uarquivos.h"
#include "core/uprod.h"
#include "gerador_dados.h"
#include "products/upaginaprodutos.h"
#include "widgets/ulistamod.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPainter>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace bench_paginaprodutos {

// The store filled from a copy file of quantidade generated products (in a private data
// folder): the generator's file, or with salvo the file as the store itself writes it (the
// generator's loaded and saved again); nothing when it already holds them.
void PrepararCadastro(size_t quantidade = 100000, bool salvo = false) {
    static size_t atual = 0;
    static bool atualSalvo = false;
    if (atual == quantidade && atualSalvo == salvo) return;
    static std::map<std::pair<size_t, bool>, std::string> arquivos;
    std::string& json = arquivos[{quantidade, salvo}];
    if (json.empty()) {
        json = ov::bench::ProdutosParaJson(ov::bench::GerarProdutos(quantidade));
        if (salvo) {
            ov::DefinirEmpresaId("bench");
            if (!ov::GravarArquivoAtomico(ov::CaminhoProdutosLocal(), json) ||
                !ov::CarregarProdutosLocal())
                std::abort();
            json = ov::CadastroProdutos().TextoJson();
        }
    }
    ov::DefinirEmpresaId("bench");
    if (!ov::GravarArquivoAtomico(ov::CaminhoProdutosLocal(), json)) std::abort();
    if (!ov::CarregarProdutosLocal()) std::abort();
    atual = quantidade;
    atualSalvo = salvo;
}

// The page is freed by main while the application object still exists.
std::unique_ptr<ov::TPaginaProdutos> pagina;

ov::TPaginaProdutos& Pagina() {
    if (!pagina) {
        pagina = std::make_unique<ov::TPaginaProdutos>();
        pagina->resize(1200, 800);
        pagina->ArrumarPaginaProdutos();
    }
    return *pagina;
}

// The search text as typed, without starting the page's timer.
void Digitar(ov::TPaginaProdutos& pagina, const std::string& texto) {
    QLineEdit* busca = pagina.CampoBusca();
    busca->blockSignals(true);
    busca->setText(QString::fromStdString(texto));
    busca->blockSignals(false);
}

void PintarLista(ov::TPaginaProdutos& pagina, QImage& imagem) {
    QPainter p(&imagem);
    pagina.ListaProdutos->render(&p);
}

const std::vector<std::string>& Consultas() {
    static const std::vector<std::string> consultas = ov::bench::GerarConsultas(64);
    return consultas;
}

void BM_TeclaDeBusca(benchmark::State& estado) {
    PrepararCadastro();
    ov::TPaginaProdutos& pagina = Pagina();
    QImage imagem(pagina.ListaProdutos->size(), QImage::Format_ARGB32_Premultiplied);
    size_t vez = 0;
    for (auto _ : estado) {
        Digitar(pagina, Consultas()[vez++ % Consultas().size()]);
        pagina.AtualizarListaProdutos(false);
        PintarLista(pagina, imagem);
        benchmark::DoNotOptimize(imagem.constBits());
    }
}
BENCHMARK(BM_TeclaDeBusca)->Unit(benchmark::kMillisecond);

// The same queries matched plainly over the store's search texts.
void BM_CasarNoCadastro(benchmark::State& estado) {
    PrepararCadastro();
    size_t vez = 0, achados = 0;
    for (auto _ : estado) {
        achados +=
            ov::CadastroProdutos().BuscarIndices(Consultas()[vez++ % Consultas().size()]).size();
        benchmark::DoNotOptimize(achados);
    }
}
BENCHMARK(BM_CasarNoCadastro)->Unit(benchmark::kMillisecond);

// The keystroke against the store's search of the same query, taken in turns so that a busy
// machine weighs on both alike: "xBusca" is the keystroke's time over the search's (the aim
// is 3 or less), over the generator's file (0) and the file as the store saves it (1).
void BM_TeclaContraBusca(benchmark::State& estado) {
    using TRelogio = std::chrono::steady_clock;
    const bool salvo = estado.range(0) == 1;
    PrepararCadastro(100000, salvo);
    estado.SetLabel(salvo ? "salvo" : "gerador");
    ov::TPaginaProdutos& pagina = Pagina();
    QImage imagem(pagina.ListaProdutos->size(), QImage::Format_ARGB32_Premultiplied);
    std::vector<double> razoes, tecla, busca;
    size_t vez = 0, achados = 0;
    for (auto _ : estado) {
        const std::string& consulta = Consultas()[vez++ % Consultas().size()];
        const auto t0 = TRelogio::now();
        Digitar(pagina, consulta);
        pagina.AtualizarListaProdutos(false);
        PintarLista(pagina, imagem);
        benchmark::DoNotOptimize(imagem.constBits());
        const auto t1 = TRelogio::now();
        achados += ov::CadastroProdutos().BuscarIndices(consulta).size();
        benchmark::DoNotOptimize(achados);
        const auto t2 = TRelogio::now();
        const double t = std::chrono::duration<double>(t1 - t0).count();
        const double b = std::chrono::duration<double>(t2 - t1).count();
        tecla.push_back(t);
        busca.push_back(b);
        razoes.push_back(b > 0 ? t / b : 0);
    }
    auto mediana = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    estado.counters["teclaMs"] = mediana(tecla) * 1e3;
    estado.counters["buscaMs"] = mediana(busca) * 1e3;
    // Over the sums: a query that finds little weighs as little as it takes.
    double somaT = 0, somaB = 0;
    for (size_t i = 0; i < tecla.size(); ++i)
        somaT += tecla[i], somaB += busca[i];
    estado.counters["xBusca"] = somaB > 0 ? somaT / somaB : 0;
    estado.counters["xBuscaMediana"] = mediana(razoes);
    PrepararCadastro();
}
BENCHMARK(BM_TeclaContraBusca)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A broad query, then pages appended until the list holds range(0) pages.
void Encher(ov::TPaginaProdutos& pagina, int paginas) {
    Digitar(pagina, "a");
    pagina.AtualizarListaProdutos(false);
    for (int i = 1; i < paginas; ++i)
        pagina.AtualizarListaProdutos(true);
}

void BM_PintarListaCom(benchmark::State& estado) {
    PrepararCadastro();
    ov::TPaginaProdutos& pagina = Pagina();
    Encher(pagina, static_cast<int>(estado.range(0)));
    QImage imagem(pagina.ListaProdutos->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : estado) {
        PintarLista(pagina, imagem);
        benchmark::DoNotOptimize(imagem.constBits());
    }
    estado.counters["linhas"] = pagina.ListaProdutos->Items.Count();
}
BENCHMARK(BM_PintarListaCom)->Arg(1)->Arg(40)->Unit(benchmark::kMicrosecond);

void BM_AcrescentarPagina(benchmark::State& estado) {
    PrepararCadastro();
    ov::TPaginaProdutos& pagina = Pagina();
    for (auto _ : estado) {
        estado.PauseTiming();
        Encher(pagina, static_cast<int>(estado.range(0)) - 1);
        estado.ResumeTiming();
        pagina.AtualizarListaProdutos(true);
    }
    estado.counters["linhas"] = pagina.ListaProdutos->Items.Count();
}
BENCHMARK(BM_AcrescentarPagina)->Arg(2)->Arg(40)->Iterations(30)->Unit(benchmark::kMillisecond);

// "Next 50 rows" after the first page, over a catalogue of range(0) products.
void BM_ProximasLinhas(benchmark::State& estado) {
    PrepararCadastro(static_cast<size_t>(estado.range(0)));
    ov::TPaginaProdutos& pagina = Pagina();
    for (auto _ : estado) {
        estado.PauseTiming();
        Encher(pagina, 1);
        estado.ResumeTiming();
        pagina.AtualizarListaProdutos(true);
    }
    estado.counters["linhas"] = pagina.ListaProdutos->Items.Count();
    PrepararCadastro();
}
BENCHMARK(BM_ProximasLinhas)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(30)
    ->Unit(benchmark::kMillisecond);

// A new search (its first 50 rows) over a list holding range(0) pages of rows.
void BM_NovaBuscaSobre(benchmark::State& estado) {
    PrepararCadastro();
    ov::TPaginaProdutos& pagina = Pagina();
    for (auto _ : estado) {
        estado.PauseTiming();
        Encher(pagina, static_cast<int>(estado.range(0)));
        Digitar(pagina, "e");
        estado.ResumeTiming();
        pagina.AtualizarListaProdutos(false);
    }
}
BENCHMARK(BM_NovaBuscaSobre)->Arg(4)->Arg(40)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace bench_paginaprodutos

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The generated catalogue's copy goes to a folder of its own, never the user's.
    char pasta[] = "/tmp/orvalis-bench-XXXXXX";
    if (!::mkdtemp(pasta)) return 1;
    ::setenv("XDG_DATA_HOME", pasta, 1);
    QApplication aplicacao(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    bench_paginaprodutos::pagina.reset();
    ov::CadastroProdutos().Limpar();
    std::remove(ov::CaminhoProdutosLocal().c_str());
    ::rmdir((std::string(pasta) + "/Orvalis").c_str());
    ::rmdir(pasta);
    return 0;
}
