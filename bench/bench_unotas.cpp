// The notes history of a busy shop (20 000 NFC-e over months): reading the reply into records,
// held against a plain simdjson walk over every member of the same text; and refilling the
// sub-page's list on a filter change, held against filling the same rows with fixed texts.
#include "fiscal/unotas.h"
#include "fiscal/unotaspg.h"
#include "widgets/ucombo.h"
#include "widgets/ulistamod.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <simdjson.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace bench_unotas {

// Sets the number of notes in the reply and also the row counts of the fixed-text fill, so both
// list benchmarks fill the same number of rows.
constexpr int kNotas = 20000;

const std::string& Resposta() {
    // Built once. Note 0 is the newest. For example, i = 250 gives days back 2, month 12, day 26,
    // 15:49, status "erro" with its rejection text (250 % 6 == 4), modelo 55 (250 % 50 == 0) and
    // total 255.50. The last note, i = 19999, falls on month 5, day 25, so the day stays within
    // 1..28 and the month within 5..12.
    static const std::string texto = [] {
        const char* const status[] = {"autorizada", "autorizada", "autorizada",
                                      "cancelada",  "erro",       "contingencia"};
        std::string s = R"({"ok":true,"notas":[)";
        // The largest formatted note stays well under 1024 bytes, so snprintf never truncates one.
        char buf[1024];
        for (int i = 0; i < kNotas; ++i) {
            // Newest first, about 100 notes a day over 200 days, in the shop's hours.
            const int diasAtras = i / 100, mes = 12 - diasAtras / 28, dia = 28 - diasAtras % 28;
            const int hora = 20 - (i % 100) / 9, minuto = 59 - (i * 7) % 60;
            std::snprintf(
                buf, sizeof buf,
                R"(%s{"id":"nota-%06d-0000-0000-000000000000","numero":"%d","status":"%s",)"
                R"("cliente":"%s","erro":"%s","serie":"1",)"
                R"("chave":"352503123456780001906500100%08d1000%06d","emailPara":"","zapPara":"",)"
                R"("cliEmail":"%s","cliFone":"%s","emailEm":null,"zapEm":null,"temZap":%s,)"
                R"("modelo":%d,"pedidos":1,"criado_em":"2025-%02d-%02dT%02d:%02d:00.000Z",)"
                R"("total":%d.%02d})",
                i ? "," : "", i, 1000 + i, status[i % 6], i % 4 ? "" : "Cliente da casa",
                i % 6 == 4 ? "Rejeição 539: duplicidade" : "", i, i, i % 5 ? "" : "a@b.com",
                i % 5 ? "" : "11988887777", i % 5 ? "false" : "true", i % 50 ? 65 : 55, mes, dia,
                hora, minuto, 5 + i % 300, i % 100);
            s += buf;
        }
        // Closes the notes array and the outer object opened before the loop.
        return s + "]}";
    }();
    return texto;
}

void BM_LerHistorico(benchmark::State& estado) {
    const std::string& texto = Resposta();
    for (auto _ : estado) {
        // A fresh document and record list in each iteration, so every pass parses and reads the
        // whole text from scratch.
        ov::TDocumentoJson doc;
        doc.Analisar(texto);
        ov::TNotasHist notas;
        ov::LerNotasHist(doc.Raiz(), notas);
        benchmark::DoNotOptimize(notas.data());
    }
}
BENCHMARK(BM_LerHistorico)->Unit(benchmark::kMillisecond);

// Parses the same text and touches every member of every note once.
void BM_PercorrerSimdjson(benchmark::State& estado) {
    const std::string& texto = Resposta();
    // The parser is reused across iterations, so after the first pass it allocates nothing.
    simdjson::dom::parser parser;
    for (auto _ : estado) {
        simdjson::dom::element raiz = parser.parse(texto);
        // Adding key lengths, string lengths, numbers and booleans into soma makes every member's
        // value used, so no read can be skipped.
        size_t soma = 0;
        for (simdjson::dom::element nota : raiz["notas"].get_array()) {
            for (auto [chave, valor] : nota.get_object()) {
                soma += chave.size();
                if (valor.is_string())
                    soma += std::string_view(valor.get_string()).size();
                else if (valor.is_number())
                    soma += static_cast<size_t>(double(valor.get_double()));
                else if (valor.is_bool())
                    soma += bool(valor.get_bool());
            }
        }
        benchmark::DoNotOptimize(soma);
    }
}
BENCHMARK(BM_PercorrerSimdjson)->Unit(benchmark::kMillisecond);

ov::TPaginaNotas& Pagina() {
    // The records are read into Notas once, and the list stays empty until PreencherLista runs. So
    // each BM_RefazerLista iteration rebuilds it from the same 20 000 records.
    static std::unique_ptr<ov::TPaginaNotas> pagina = [] {
        auto p = std::make_unique<ov::TPaginaNotas>();
        p->resize(1366, 768);
        ov::TDocumentoJson doc;
        doc.Analisar(Resposta());
        ov::LerNotasHist(doc.Raiz(), p->Notas);
        return p;
    }();
    return *pagina;
}

// A filter change: every note, then the NFC-e (nearly all of them).
void BM_RefazerLista(benchmark::State& estado) {
    ov::TPaginaNotas& pagina = Pagina();
    int vez = 0;
    for (auto _ : estado) {
        // The filter index is set before PreencherLista reads it. Alternating between 0 and 2
        // makes each iteration a real change of filter.
        pagina.CbModelo->DefinirIndice(vez++ % 2 ? 2 : 0);
        pagina.PreencherLista();
        benchmark::DoNotOptimize(pagina.Lista->Items.Count());
    }
}
BENCHMARK(BM_RefazerLista)->Unit(benchmark::kMillisecond);

// The same number of rows with fixed texts, into the same list.
void BM_PreencherTextosFixos(benchmark::State& estado) {
    ov::TPaginaNotas& pagina = Pagina();
    const QString data = QStringLiteral("10/03/2025 10:05"), numero = QStringLiteral("1042");
    const QString tipo = QStringLiteral("NFC-e"), cliente = QStringLiteral("Consumidor");
    const QString pedidos = QStringLiteral("1"), situacao = QStringLiteral("Autorizada");
    const QString total = QStringLiteral("1.234,50");
    int vez = 0;
    for (auto _ : estado) {
        // The row count alternates between 20 000 and 19 600 (all notes minus every fiftieth). 19
        // 600 is the number of notes with modelo 65, matching what the two filters of
        // BM_RefazerLista produce.
        const int linhas = vez++ % 2 ? kNotas - kNotas / 50 : kNotas;
        ov::TListItems& itens = pagina.Lista->Items;
        // BeginUpdate and EndUpdate bracket the clear and the adds, as a fill of the real list
        // would.
        itens.BeginUpdate();
        itens.Clear();
        for (int i = 0; i < linhas; ++i) {
            ov::TListItem* item = itens.Add();
            item->Caption = data;
            item->SubItems.reserve(6);
            item->SubItems << numero << tipo << cliente << pedidos << situacao << total;
        }
        itens.EndUpdate();
        benchmark::DoNotOptimize(itens.Count());
    }
}
BENCHMARK(BM_PreencherTextosFixos)->Unit(benchmark::kMillisecond);

}  // namespace bench_unotas

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication aplicacao(argc, argv);
    benchmark::Initialize(&argc, argv);
    // An unknown command-line argument ends the program with 1 before any benchmark runs.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
