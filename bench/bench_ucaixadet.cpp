// The "Vendas e cancelamentos" tab of the shift detail sheet at 460 x 700: measuring and
// painting a shift with n cancelled sales of 3 items and n cart items, for 200 and 2000 of
// each, and the ratio of the two in the same run (a linear sheet stays within 12 times).
#include "sales/ucaixadet.h"

#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

namespace bench_ucaixadet {

using namespace ov;

std::unique_ptr<TFolhaCaixa> CriarFolha(int n) {
    auto f = std::make_unique<TFolhaCaixa>();
    f->resize(460, 700);
    f->Estado = 1;
    f->Aba = 1;
    TCxDet& d = f->Detalhe;
    d.qtdVendas = 5 * n;
    d.valorVendas = 123.45 * n;
    const double minuto = 1.0 / 1440;
    for (int i = 0; i < n; ++i) {
        TCxVendaCanc v;
        v.tipo = i % 3 == 0 ? "concluida" : (i % 3 == 1 ? "abortada" : "carrinho");
        v.quando = 45000 + i * minuto;
        v.canceladaEm = v.quando + 2 * minuto;
        v.valor = 10 + i % 90;
        v.motivo = i % 2 ? "Cliente desistiu da compra no caixa" : "";
        v.formaPagamento = i % 4 ? "Cartao" : "Dinheiro";
        v.resumoItens = std::to_string(i % 7 + 1) + " itens";
        for (int k = 0; k < 3; ++k)
            v.itens.push_back({"Produto de exemplo número " + std::to_string(i * 3 + k),
                               k == 2 ? 1.13 : 1.0 + k, 4.99 + k});
        d.vendas.push_back(std::move(v));
        TCxItemCanc item;
        item.quando = 45000 + i * minuto;
        item.produto = "Item retirado do carrinho " + std::to_string(i);
        item.temQuantidade = true;
        item.quantidade = i % 2 ? 1 : 0.352;
        item.valor = 3.5 + i % 20;
        d.itens.push_back(std::move(item));
    }
    return f;
}

TFolhaCaixa& Folha(int n) {
    static std::map<int, std::unique_ptr<TFolhaCaixa>> folhas;
    auto& f = folhas[n];
    if (!f) f = CriarFolha(n);
    return *f;
}

QImage& Alvo() {
    static QImage alvo(460, 700, QImage::Format_ARGB32_Premultiplied);
    return alvo;
}

// One full measure and paint, as after a tab click.
void MedirEPintar(TFolhaCaixa& f) {
    f.RefazerLayout();
    f.render(&Alvo());
}

void BM_AbaVendas(benchmark::State& s) {
    TFolhaCaixa& f = Folha(static_cast<int>(s.range(0)));
    for (auto _ : s)
        MedirEPintar(f);
    s.counters["altura"] = f.AlturaConteudo();
}
BENCHMARK(BM_AbaVendas)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

// Both sizes in the same run; "razao" is the time of 2000 over the time of 200.
void BM_AbaVendasRazao(benchmark::State& s) {
    TFolhaCaixa& pequena = Folha(200);
    TFolhaCaixa& grande = Folha(2000);
    using relogio = std::chrono::steady_clock;
    relogio::duration tPequena{}, tGrande{};
    for (auto _ : s) {
        const auto a = relogio::now();
        MedirEPintar(pequena);
        const auto b = relogio::now();
        MedirEPintar(grande);
        const auto c = relogio::now();
        tPequena += b - a;
        tGrande += c - b;
    }
    const double razao = tPequena.count() > 0 ? static_cast<double>(tGrande.count()) /
                                                    static_cast<double>(tPequena.count())
                                              : 0;
    s.counters["razao"] = razao;
    s.counters["dentro_de_12x"] = razao <= 12 ? 1 : 0;
}
BENCHMARK(BM_AbaVendasRazao)->Unit(benchmark::kMillisecond);

}  // namespace bench_ucaixadet

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication aplicacao(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
