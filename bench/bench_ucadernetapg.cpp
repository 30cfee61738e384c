// One search keystroke on the credit-book page over 5 000 debtors (the two-pass filter, the
// list refill, the count line and the cards), held against a plain CasarBusca pass over the
// same 5 000 names, prepared once, in the same run.
#include "core/ubusca.h"
#include "core/ucaderneta.h"
#include "sales/ucadernetapg.h"

#include <QApplication>
#include <QLineEdit>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace bench_ucadernetapg {

// Built once on first use and shared by both benchmarks. The i-th debtor is named from nomes[i %
// 10], sobrenomes[(i / 10) % 10] and i itself, so every name is distinct. For example, i = 123
// gives "Daniel Rocha 123" with total 133, limite 0 (123 % 3 == 0), qtdPedidos 7, tipo "cliente".
// Every fourth debtor (i % 4 == 0) is a "funcionario". The surname "Conceição" (index 6) falls on
// i = 60..69, 160..169 and so on.
const ov::TDevedores& Devedores() {
    static const ov::TDevedores devedores = [] {
        const char* const nomes[] = {"Ana",   "Bruno",  "Carla",  "Daniel", "Élida",
                                     "Fábio", "Gisele", "Heitor", "Iara",   "João"};
        const char* const sobrenomes[] = {"Souza", "Lima",      "Rocha",  "Alves",     "Pereira",
                                          "Costa", "Conceição", "Araújo", "Gonçalves", "Melo"};
        ov::TDevedores v;
        v.reserve(5000);
        for (int i = 0; i < 5000; ++i) {
            ov::TDevedor d;
            d.id = "d" + std::to_string(i);
            d.tipo = i % 4 ? "cliente" : "funcionario";
            d.nome = std::string(nomes[i % 10]) + " " + sobrenomes[(i / 10) % 10] + " " +
                     std::to_string(i);
            d.total = 10 + i % 300;
            d.limite = i % 3 ? 200 : 0;
            d.qtdPedidos = 1 + i % 9;
            d.maisAntigo = 45700 + i % 60;
            v.push_back(std::move(d));
        }
        return v;
    }();
    return devedores;
}

// The page is built, sized and filled with all 5 000 debtors once, on the first benchmark that
// needs it. So the timed loop measures only the search, not the first fill.
ov::TPaginaCaderneta& Pagina() {
    static std::unique_ptr<ov::TPaginaCaderneta> pagina = [] {
        auto p = std::make_unique<ov::TPaginaCaderneta>();
        p->resize(1280, 800);
        p->MostrarDevedores(Devedores());
        return p;
    }();
    return *pagina;
}

// The typed text alternates between two queries that both match about a tenth of the names.
void BM_TeclaNaBusca(benchmark::State& estado) {
    ov::TPaginaCaderneta& pagina = Pagina();
    int vez = 0;
    for (auto _ : estado) {
        // Alternating between the two queries makes each setText differ from the text before it.
        // Every iteration is therefore a change of the search text, never a repeat of the same
        // one.
        pagina.CampoBusca->setText(vez++ % 2 ? QStringLiteral("conceicao")
                                             : QStringLiteral("conc"));
        // Passing the shown list's data to DoNotOptimize keeps the filter's result in use, so the
        // work behind it is not treated as dead.
        benchmark::DoNotOptimize(pagina.Mostrados.data());
    }
}
BENCHMARK(BM_TeclaNaBusca)->Unit(benchmark::kMillisecond);

void BM_CasarBuscaNomes(benchmark::State& estado) {
    // The search texts are joined before the timed loop, so each iteration costs only the 5 000
    // CasarBusca calls.
    std::vector<std::string> nomes;
    for (const ov::TDevedor& d : Devedores())
        nomes.push_back(ov::JuntarTextoBusca({d.nome}));
    int vez = 0;
    for (auto _ : estado) {
        const char* consulta = vez++ % 2 ? "conceicao" : "conc";
        int n = 0;
        for (const std::string& nome : nomes)
            n += ov::CasarBusca(consulta, nome) ? 1 : 0;
        // The match count goes through DoNotOptimize so the calls that produce it are kept.
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_CasarBuscaNomes)->Unit(benchmark::kMillisecond);

}  // namespace bench_ucadernetapg

// The offscreen platform lets the page's widgets be created without a display. QApplication must
// exist before Pagina() first builds the widget inside a benchmark.
int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication aplicacao(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
