// The ABC sheet with 100 000 sold products, 20 000 of them class A, classes B and C open, at
// 1400 x 900: a full relayout and one scroll step, each against a trivial sheet painting one
// card of the same height in the same run.
#include "analytics/ucurvaabcpg.h"
#include "widgets/ufolha.h"

#include <QApplication>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace bench_curvaabcpg {

using namespace ov;

// Paints a single rounded white card and reports Altura as the content height, so its scroll range
// matches the ABC sheet's.
class TFolhaUmCartaoAbc : public TFolha {
public:
    int Altura = 1000;

protected:
    void DesenharConteudo(QPainter& p, int largura, int& altura) override {
        DesenharCaixaArredondada(p, {232, 24, largura - 232, Altura - 40}, 16, CorRGB(0xFFFFFF),
                                 CorFundo(), clNone, 0);
        altura = Altura;
    }
};

// 100000 items: the first 20000 are A, the next 30000 are B and the last 50000 are C. The names
// are shuffled by i*7919 % 100000, and revenue falls as 100000/(i+1).
TCurvaAbc CurvaGrande() {
    TCurvaAbc c;
    c.periodo = "Últimos 30 dias";
    c.catalogo = 120000;
    c.itens_vendidos = 100000;
    c.itens.reserve(100000);
    for (int i = 0; i < 100000; ++i) {
        TItemAbc item;
        item.nome = "Produto número " + std::to_string(i * 7919 % 100000);
        item.categoria = i % 3 ? "Mercearia" : "Padaria";
        item.classe = i < 20000 ? 'A' : (i < 50000 ? 'B' : 'C');
        item.faturamento = 100000.0 / (i + 1);
        item.quantidade = (i % 50) + 0.25;
        item.por_peso = i % 4 == 0;
        item.cupons = i % 300 + 1;
        // The cumulative share climbs from 0 to just under 80.
        item.acumulado_pct = 80.0 * i / 100000;
        c.itens.push_back(std::move(item));
    }
    return c;
}

struct TCenaAbc {
    TFolhaCurvaAbc Abc;
    TFolhaUmCartaoAbc Cartao;
    QImage Alvo{1400, 900, QImage::Format_ARGB32_Premultiplied};
    // Both sheets are sized to 1400 x 900 and rendered once, so the ABC sheet is laid out before
    // its height is read.
    TCenaAbc() {
        Abc.DefinirCurva(CurvaGrande());
        Abc.MostrarClassesBC();
        Abc.resize(1400, 900);
        Cartao.resize(1400, 900);
        Abc.render(&Alvo);
        // The card takes the laid-out sheet's height, so both scroll over the same range.
        Cartao.Altura = Abc.AlturaConteudo();
        Cartao.render(&Alvo);
    }
};

TCenaAbc& Cena() {
    // The static scene is built on first use, and every benchmark shares it.
    static TCenaAbc c;
    return c;
}

void BM_RelayoutCurvaAbc(benchmark::State& s) {
    auto& c = Cena();
    for (auto _ : s) {
        c.Abc.RefazerLayout();
        c.Abc.render(&c.Alvo);
    }
    s.counters["altura"] = c.Abc.AlturaConteudo();
}
BENCHMARK(BM_RelayoutCurvaAbc)->Unit(benchmark::kMillisecond);

void BM_RelayoutUmCartaoAbc(benchmark::State& s) {
    auto& c = Cena();
    for (auto _ : s) {
        c.Cartao.RefazerLayout();
        c.Cartao.render(&c.Alvo);
    }
}
BENCHMARK(BM_RelayoutUmCartaoAbc)->Unit(benchmark::kMillisecond);

void RolarPassoAbc(TFolha& f, QImage& alvo, int& y) {
    // Moves 40 px and wraps at the maximum scroll. With a maximum of 1000, y = 980 becomes 20. The
    // max with 1 keeps the modulo off zero when the content fits.
    y = (y + 40) % std::max(f.RolagemMaxima(), 1);
    f.DefinirRolagem(y);
    f.render(&alvo);
}

void BM_RolagemCurvaAbc(benchmark::State& s) {
    auto& c = Cena();
    int y = 0;
    for (auto _ : s)
        RolarPassoAbc(c.Abc, c.Alvo, y);
}
BENCHMARK(BM_RolagemCurvaAbc)->Unit(benchmark::kMicrosecond);

void BM_RolagemUmCartaoAbc(benchmark::State& s) {
    auto& c = Cena();
    int y = 0;
    for (auto _ : s)
        RolarPassoAbc(c.Cartao, c.Alvo, y);
}
BENCHMARK(BM_RolagemUmCartaoAbc)->Unit(benchmark::kMicrosecond);

}  // namespace bench_curvaabcpg

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication aplicacao(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
