// The sales page's channel change over 5 000 sales of a period (the filter, the first 100
// rows and the three cards), held against a plain copy of those 5 000 sales in the same run.
#include "sales/uvendas.h"
#include "sales/uvendaspg.h"
#include "widgets/ucombo.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace bench_uvendaspg {

// Built once, on the first call, and shared by both benchmarks. Each field cycles with i, so a
// filter sees fixed shares: canais[i % 5] gives each of the five entries 1000 sales, and i % 41 ==
// 0 cancels sales 0, 41, …, 4961, which is 122 in all.
const ov::TVendas& Vendas() {
    static const ov::TVendas vendas = [] {
        const char* const canais[] = {"", "ifood", "99", "whatsapp", "keeta"};
        ov::TVendas v;
        v.reserve(5000);
        for (int i = 0; i < 5000; ++i) {
            ov::TVenda venda;
            venda.id = "venda-" + std::to_string(100000 + i) + "-0000-0000";
            venda.id_curto = venda.id.substr(0, 8);
            venda.cliente_nome = i % 3 ? "Cliente " + std::to_string(i) : "";
            venda.forma_pagamento = i % 2 ? "Pix" : "Dinheiro";
            venda.vendedor_nome = "Operador " + std::to_string(i % 7);
            venda.status_texto = "Concluída";
            venda.canal = canais[i % 5];
            // Each sale is 0.005 below the one before it: sale 0 is at 45726.5 and sale 4999 at
            // 45701.505.
            venda.criado_em = 45726.5 - i * 0.005;
            venda.total = 10 + i % 97;
            venda.cancelado = i % 41 == 0;
            for (int k = 0; k < 3; ++k)
                venda.itens.push_back({"Item " + std::to_string(k), 1, 5});
            v.push_back(std::move(venda));
        }
        return v;
    }();
    return vendas;
}

// One page serves the whole run. It is sized and laid out before the sales are assigned to it, and
// it needs the QApplication from main to exist first.
ov::TPaginaVendas& Pagina() {
    static std::unique_ptr<ov::TPaginaVendas> pagina = [] {
        auto p = std::make_unique<ov::TPaginaVendas>();
        p->resize(1280, 800);
        p->Dispor();
        p->TodasVendas = Vendas();
        return p;
    }();
    return *pagina;
}

void BM_TrocarCanal(benchmark::State& estado) {
    ov::TPaginaVendas& pagina = Pagina();
    int vez = 0;
    for (auto _ : estado) {
        // Every channel, then the iFood ones.
        pagina.CbCanal->DefinirIndice(vez++ % 2 ? 2 : 0);
        pagina.MudarCanal();
        benchmark::DoNotOptimize(pagina.LinhasMostradas);
    }
}
BENCHMARK(BM_TrocarCanal)->Unit(benchmark::kMillisecond);

// Copies the 5000 sales on each iteration, as the yardstick for reading the channel change's time.
void BM_CopiarVendas(benchmark::State& estado) {
    const ov::TVendas& vendas = Vendas();
    for (auto _ : estado) {
        ov::TVendas copia = vendas;
        benchmark::DoNotOptimize(copia.data());
    }
}
BENCHMARK(BM_CopiarVendas)->Unit(benchmark::kMillisecond);

}  // namespace bench_uvendaspg

// QT_QPA_PLATFORM must be set before QApplication is built, so that the widgets need no display.
// Unrecognised flags end the run with 1.
int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication aplicacao(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
