// The credit-book statement as a PDF file: composing and writing the statement of 100 and of
// 1000 open purchases (about 37 pages). The larger one should take at most about 12 times the
// smaller one (the counter "por_compra_us" lets the two be compared in one run). Files go to a
// temporary folder that is removed at the end.
#include "sales/ucaixarel.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

QTemporaryDir* PastaBench = nullptr;

ov::TCompras ComprasBench(int n) {
    ov::TCompras compras;
    for (int i = 0; i < n; ++i) {
        ov::TCompra c;
        char codigo[16];
        std::snprintf(codigo, sizeof codigo, "V%05d", i + 1);
        c.codigo = codigo;
        c.criadoEm = 46000 + i * 0.37;
        c.total = 10 + i % 97;
        c.pago = (i % 5) * 1.5;
        c.saldo = c.total - c.pago;
        compras.push_back(c);
    }
    return compras;
}

void BM_PdfExtrato(benchmark::State& estado) {
    const int n = static_cast<int>(estado.range(0));
    const ov::TCompras compras = ComprasBench(n);
    ov::TDevedor conta;
    conta.tipo = "cliente";
    conta.nome = "Cliente de Teste Ação";
    conta.contato = "11987654321";
    const std::string pasta = PastaBench->path().toStdString();
    for (auto _ : estado) {
        ov::TRelatorio rel;
        ov::ComporExtrato(rel, conta, compras);
        std::string caminho;
        std::string erro;
        if (!ov::GerarPdfEm(rel.ItensRelatorio, pasta, "Caderneta - Bench", "Bench", caminho,
                            erro)) {
            estado.SkipWithError(erro.c_str());
            break;
        }
        QFile::remove(QString::fromStdString(caminho));
    }
    estado.counters["por_compra_us"] =
        benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}
BENCHMARK(BM_PdfExtrato)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication aplicacao(argc, argv);
    QTemporaryDir pasta;
    PastaBench = &pasta;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
