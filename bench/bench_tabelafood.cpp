// The delivery price table's list with 100 000 catalogue items: a paint of the rows in view
// (prices computed while painting) and a search keystroke, each also given as a ratio to the
// same step with 10 items in the same run ("razao"). Painting should cost what the visible rows
// cost; a keystroke walks the whole list once.
#include "food/utabelafood.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

// Janela is declared first, so it is destroyed last, after the panel it parents. The image is 408
// x 600, the same size the list is given.
struct TMontagemTabela {
    std::unique_ptr<QWidget> Janela = std::make_unique<QWidget>();
    std::unique_ptr<ov::TPainelTabelaFood> Painel;
    QImage Imagem{408, 600, QImage::Format_ARGB32_Premultiplied};

    explicit TMontagemTabela(int quantidade) {
        Janela->resize(1200, 1000);
        Painel = std::make_unique<ov::TPainelTabelaFood>(Janela.get());
        // Reserving quantidade slots avoids reallocating while 100 000 products are pushed.
        Painel->Produtos.reserve(static_cast<std::size_t>(quantidade));
        for (int i = 0; i < quantidade; ++i) {
            ov::TProdFood p;
            p.id = "p" + std::to_string(i);
            p.codigo = std::to_string(100000 + i);
            p.nome = "Pão de queijo recheado número " + std::to_string(i);
            // Prices repeat every 500 items in steps of 0.37 from 5, so i = 2 gives 5.74. Every
            // third item is sold by weight, and every eleventh has a fixed price of 9.99.
            p.preco = 5 + (i % 500) * 0.37;
            p.porPeso = i % 3 == 0;
            p.fixoIfood = i % 11 == 0 ? 9.99 : 0;
            Painel->Produtos.push_back(std::move(p));
        }
        // Both percentages are set before AplicarFiltro, the second written with a decimal comma.
        Painel->CampoPctIfood->setText(QStringLiteral("15"));
        Painel->CampoPct99->setText(QStringLiteral("12,5"));
        Painel->AplicarFiltro();
        // The list is resized to the image and then scrolled to half of AlturaConteudo, so the
        // paint covers middle rows.
        Painel->Lista->resize(408, 600);
        Painel->Lista->DefinirRolagem(Painel->Lista->AlturaConteudo() / 2);
    }
    void Pintar() {
        Painel->Lista->render(&Imagem);
        benchmark::DoNotOptimize(Imagem.constBits());
    }
    // Signals are not blocked, so the panel's own reaction to the change is what gets timed.
    // Consecutive texts always differ, so each call really changes the field. Texts cycle by n %
    // 4, so n = 6 sets the upper-case "QUEIJO 421" and n = 3 clears the search.
    void Teclar(int64_t n) {
        static const QString textos[] = {QStringLiteral("queijo 4"), QStringLiteral("queijo 42"),
                                         QStringLiteral("QUEIJO 421"), QString()};
        Painel->CampoBusca->setText(textos[n % 4]);
        benchmark::DoNotOptimize(Painel->Visiveis.size());
    }
};

// Returns the mean seconds per call over vezes calls, passing each call its index from 0. vezes
// must be positive.
template <class F>
double Segundos(int vezes, F&& passo) {
    const auto inicio = std::chrono::steady_clock::now();
    for (int i = 0; i < vezes; ++i)
        passo(i);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count() / vezes;
}

template <class F>
void MedirComRazao(benchmark::State& estado, double base, F&& passo) {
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

void BM_PintarTabela100000(benchmark::State& estado) {
    // The 10-item table is warmed with 20 paints and timed over 200 before the 100 000-item table
    // is built, so that setup stays outside both timings.
    TMontagemTabela pequena(10);
    Segundos(20, [&](int) { pequena.Pintar(); });
    const double base = Segundos(200, [&](int) { pequena.Pintar(); });
    TMontagemTabela m(100000);
    MedirComRazao(estado, base, [&](int64_t) { m.Pintar(); });
}
BENCHMARK(BM_PintarTabela100000)->Unit(benchmark::kMicrosecond);

void BM_TeclaBuscaTabela100000(benchmark::State& estado) {
    TMontagemTabela pequena(10);
    Segundos(20, [&](int i) { pequena.Teclar(i); });
    // Passing i from 0 over 200 calls sets each of the four texts 50 times, the same mix the large
    // table then gets.
    const double base = Segundos(200, [&](int i) { pequena.Teclar(i); });
    TMontagemTabela m(100000);
    MedirComRazao(estado, base, [&](int64_t n) { m.Teclar(n); });
}
BENCHMARK(BM_TeclaBuscaTabela100000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The offscreen platform is already set here, so the panel and its fields can be built without
    // a display.
    QApplication aplicacao(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
