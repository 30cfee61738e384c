// The iFood menu list with 5 000 items in 100 categories at 1000 x 700: a search keystroke (the
// rows rebuilt) and a paint scrolled to the middle, each also given as a ratio to painting a
// 3-item menu in the same run ("razao"). Painting should cost what the visible rows cost.
#include "food/uifood.h"
#include "food/ulistaifood.h"
#include "widgets/upintores.h"

#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

// Stands in for the page behind the list. Editing is allowed, no item is open, IdEmEnvio returns
// the always empty Vazio, and clicks are ignored. Chave is the search key that BM_TeclaBusca5000
// changes between rebuilds.
class TPaginaBench : public ov::IPaginaListaIfood {
public:
    const ov::TCategoriasIf& Categorias() const override { return Cats; }
    bool PodeEditar() const override { return true; }
    const std::string& ChaveBusca() const override { return Chave; }
    bool ItemAberto(const std::string&) const override { return false; }
    const std::string& IdEmEnvio() const override { return Vazio; }
    void ClicarZona(int, int) override {}
    ov::TCategoriasIf Cats;
    std::string Chave, Vazio;
};

// Replaces the menu with categorias × itensPorCategoria items. Every seventh category counted from
// 0 is unavailable, and every ninth item counted from 0 gets false as the last argument. Prices
// rise by 0.5 per item from 10, so item 4 costs 12. Codes are 10000 + c*100 + i, so category 3
// item 7 gets 10307.
void MontarCardapio(TPaginaBench& pagina, int categorias, int itensPorCategoria) {
    pagina.Cats.clear();
    for (int c = 0; c < categorias; ++c) {
        ov::TCategoriaIf cat;
        cat.Id = "c" + std::to_string(c);
        cat.Nome = "Categoria número " + std::to_string(c);
        cat.Disponivel = c % 7 != 0;
        for (int i = 0; i < itensPorCategoria; ++i) {
            ov::TItemIf item;
            ov::PreencherItemDemoIfood(item, cat.Id + "-" + std::to_string(i),
                                       "Lanche especial de pão " + std::to_string(c * 1000 + i),
                                       std::to_string(10000 + c * 100 + i), 10 + i * 0.5,
                                       i % 9 != 0);
            cat.Itens.push_back(std::move(item));
        }
        pagina.Cats.push_back(std::move(cat));
    }
}

// Pagina is declared before Lista, so it is destroyed after the list that holds its address.
// CardapioLido comes after DefinirPagina, and only then is the view scrolled to half of
// AlturaTotal.
struct TMontagem {
    TPaginaBench Pagina;
    std::unique_ptr<ov::TListaIfood> Lista;
    QImage Imagem{1000, 700, QImage::Format_ARGB32_Premultiplied};
    TMontagem(int categorias, int itens) {
        MontarCardapio(Pagina, categorias, itens);
        Lista = std::make_unique<ov::TListaIfood>();
        Lista->resize(1000, 700);
        Lista->DefinirPagina(&Pagina);
        Lista->CardapioLido();
        Lista->DefinirRolagem(Lista->AlturaTotal() / 2);
    }
    void Pintar() {
        Lista->render(&Imagem);
        benchmark::DoNotOptimize(Imagem.constBits());
    }
};

// Seconds per paint of a 3-item menu, the run's own yardstick.
double TempoPinturaPequena() {
    // Twenty unmeasured paints warm up first. Then 200 timed paints give the mean seconds per
    // paint.
    TMontagem pequena(1, 3);
    for (int i = 0; i < 20; ++i)
        pequena.Pintar();
    const auto inicio = std::chrono::steady_clock::now();
    const int vezes = 200;
    for (int i = 0; i < vezes; ++i)
        pequena.Pintar();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count() / vezes;
}

template <class F>
void MedirComRazao(benchmark::State& estado, F&& passo) {
    // The yardstick is measured in the same process just before the loop, so "razao" divides out
    // the machine's speed. For example, 300 µs per step over a 100 µs small paint gives 3.
    const double base = TempoPinturaPequena();
    const auto inicio = std::chrono::steady_clock::now();
    int64_t n = 0;
    for (auto _ : estado) {
        passo(n);
        ++n;
    }
    const double cada =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count() /
        std::max<int64_t>(n, 1);
    estado.counters["razao"] = cada / base;
}

// Timed directly, without a ratio. Its per-paint time is the same unit that the other benchmarks'
// "razao" is expressed in.
void BM_PintarCardapioPequeno(benchmark::State& estado) {
    TMontagem m(1, 3);
    for (auto _ : estado)
        m.Pintar();
}
BENCHMARK(BM_PintarCardapioPequeno)->Unit(benchmark::kMicrosecond);

void BM_PintarCardapio5000(benchmark::State& estado) {
    TMontagem m(100, 50);
    // Each step is one paint of the 5 000-item menu scrolled to its middle.
    MedirComRazao(estado, [&](int64_t) { m.Pintar(); });
}
BENCHMARK(BM_PintarCardapio5000)->Unit(benchmark::kMicrosecond);

void BM_TeclaBusca5000(benchmark::State& estado) {
    TMontagem m(100, 50);
    // Keys cycle by n % 4 through three lengthening queries and then the empty key, so n = 3
    // clears the search and n = 4 returns to "pão 4". Each step sets the key, rebuilds the rows
    // with MontarLinhas, and reads AlturaTotal so the rebuild is kept.
    const std::string chaves[] = {ov::MontarChaveBusca("pão 4"), ov::MontarChaveBusca("pão 42"),
                                  ov::MontarChaveBusca("pão 421"), std::string()};
    MedirComRazao(estado, [&](int64_t n) {
        m.Pagina.Chave = chaves[n % 4];
        m.Lista->MontarLinhas();
        benchmark::DoNotOptimize(m.Lista->AlturaTotal());
    });
}
BENCHMARK(BM_TeclaBusca5000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication aplicacao(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
