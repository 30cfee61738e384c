// The statistics sheet with a busy year's dashboard (best-seller and profit tables of 5 000
// products per period, 2 000 movement rows shown, a 31-day drill of 6 forms) at 1400 x 900: a
// full relayout (as after a pill click) and one scroll step, each against a trivial sheet
// painting one card of the same height in the same run.
#include "analytics/uestatpg.h"
#include "widgets/ufolha.h"

#include <QApplication>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace bench_estatpg {

using namespace ov;

// One card as tall as the statistics content.
class TFolhaUmCartao : public TFolha {
public:
    // Starts at 1000, then takes the statistics sheet's content height.
    int Altura = 1000;

protected:
    // Draws one rounded white card and reports Altura as the height, with no other content.
    void DesenharConteudo(QPainter& p, int largura, int& altura) override {
        DesenharCaixaArredondada(p, {182, 24, largura - 182, Altura - 40}, 16, CorRGB(0xFFFFFF),
                                 CorFundo(), clNone, 0);
        altura = Altura;
    }
};

// Fills each of the kPeriodosEstat periods with 5000 best-seller rows, 5000 profit rows and 20
// categories. It then adds the day and month series, six payment forms over 31 days and 2000
// movement rows, and sets every loaded flag so the sheet draws every section.
void Preencher(TFolhaEstat& f) {
    TEstat& e = f.estat;
    for (int per = 0; per < kPeriodosEstat; ++per) {
        for (int i = 0; i < 5000; ++i) {
            TLinhaQT l;
            l.id = "p" + std::to_string(i);
            l.nome = "Produto número " + std::to_string(i * 7919 % 100000);
            l.qtd = std::to_string(i % 300 + 1);
            // Totals fall as 10000/(i+1), so row 0 is the largest.
            l.total = 10000.0 / (i + 1);
            e.maisVendidos[static_cast<std::size_t>(per)].push_back(l);
            TLinhaLucro lu;
            lu.nome = l.nome;
            lu.quantidade = l.qtd;
            lu.receita = l.total;
            lu.custo = l.total / 2;
            lu.lucro = l.total / 2;
            // Every fifth profit row has temCusto false.
            lu.temCusto = i % 5 != 0;
            e.lucro[static_cast<std::size_t>(per)].produtos.push_back(lu);
        }
        for (int c = 0; c < 20; ++c) {
            TLinhaQT l;
            l.nome = "Categoria " + std::to_string(c);
            l.qtd = "12";
            l.total = 1000 - c * 10;
            e.categorias[static_cast<std::size_t>(per)].push_back(l);
        }
    }
    for (int i = 0; i < 7; ++i)
        e.dias7.push_back({"D" + std::to_string(i), 100.0 * i, i == 6});
    for (int i = 0; i < 6; ++i)
        e.meses6.push_back({"M" + std::to_string(i), 1000.0 * i, i == 5});
    // The product list is a copy of period index 1's best sellers.
    e.produtos = e.maisVendidos[1];
    f.carregado = true;
    const char* nomes[6] = {"Dinheiro", "Débito", "Crédito", "Pix", "Voucher", "Caderneta"};
    for (const char* n : nomes)
        f.formas.formas.push_back({n, 100, 1000});
    for (int d = 1; d <= 31; ++d) {
        TFormaDia dia;
        dia.dia = "2026-05-" + std::string(d < 10 ? "0" : "") + std::to_string(d);
        dia.valores.assign(6, 10.0 * d);
        f.formas.dias.push_back(dia);
    }
    f.formasCarregadas = true;
    // Index 2 of the six forms is chosen for the 31-day drill.
    f.formaSelecionada = 2;
    for (int i = 0; i < 2000; ++i)
        f.movimento.linhas.push_back({"Item " + std::to_string(i), i % 3 * 1.5, 1, 20});
    f.movimento.entradaLigada = true;
    f.movimentoCarregado = true;
    // verMais is set so the sheet draws the 2000 movement rows.
    f.verMais = true;
}

struct TCena {
    TFolhaEstat Estat;
    TFolhaUmCartao Cartao;
    QImage Alvo{1400, 900, QImage::Format_ARGB32_Premultiplied};
    // The statistics sheet is painted first, so its content height is known before it is copied
    // into the card.
    TCena() {
        Preencher(Estat);
        Estat.resize(1400, 900);
        Cartao.resize(1400, 900);
        Pintar(Estat);
        Cartao.Altura = Estat.AlturaConteudo();
        Pintar(Cartao);
    }
    // Every render goes into the same 1400 x 900 image, so no image is allocated per iteration.
    void Pintar(QWidget& w) { w.render(&Alvo); }
};

TCena& Cena() {
    static TCena c;
    return c;
}

void BM_RelayoutEstat(benchmark::State& s) {
    auto& c = Cena();
    for (auto _ : s) {
        c.Estat.RefazerLayout();
        c.Pintar(c.Estat);
    }
    s.counters["altura"] = c.Estat.AlturaConteudo();
}
BENCHMARK(BM_RelayoutEstat)->Unit(benchmark::kMillisecond);

void BM_RelayoutUmCartao(benchmark::State& s) {
    auto& c = Cena();
    for (auto _ : s) {
        c.Cartao.RefazerLayout();
        c.Pintar(c.Cartao);
    }
}
BENCHMARK(BM_RelayoutUmCartao)->Unit(benchmark::kMillisecond);

void RolarPasso(TFolha& f, QImage& alvo, int& y) {
    // Moves 40 px and wraps at the maximum scroll. With a maximum of 500, y = 480 becomes 20. The
    // max with 1 keeps the modulo off zero.
    y = (y + 40) % std::max(f.RolagemMaxima(), 1);
    f.DefinirRolagem(y);
    f.render(&alvo);
}

void BM_RolagemEstat(benchmark::State& s) {
    auto& c = Cena();
    int y = 0;
    for (auto _ : s)
        RolarPasso(c.Estat, c.Alvo, y);
}
BENCHMARK(BM_RolagemEstat)->Unit(benchmark::kMicrosecond);

void BM_RolagemUmCartao(benchmark::State& s) {
    auto& c = Cena();
    int y = 0;
    for (auto _ : s)
        RolarPasso(c.Cartao, c.Alvo, y);
}
BENCHMARK(BM_RolagemUmCartao)->Unit(benchmark::kMicrosecond);

}  // namespace bench_estatpg

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication aplicacao(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
