// The notes radar with a "listar" reply of 5 000 notes issued over two months: reading it into
// records (times turned into local time) against a plain walk over every member of the same
// parsed text, and filling the page's list and cards against filling the same rows with fixed
// texts.
#include "core/ujson.h"
#include "fiscal/uradar.h"
#include "fiscal/uradarpg.h"
#include "widgets/ulistamod.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace bench_radar {

using namespace ov;

// Issue times spread over two months, a few dozen notes a day, at any time of day (so that
// some fall on the next day in local time).
std::string DataEmissao(int i) {
    char texto[32];
    const int dia = i / 80, segundos = (i * 7919) % 86400;
    std::snprintf(texto, sizeof texto, "2026-%02d-%02dT%02d:%02d:%02d", 3 + dia / 31,
                  1 + dia % 31 % 28, segundos / 3600, segundos / 60 % 60, segundos % 60);
    return texto;
}

std::string RespostaGrande() {
    std::string s = R"({"ok":true,"info":"","notas":[)";
    for (int i = 0; i < 5000; ++i) {
        if (i) s += ',';
        s += R"({"chave":"3526030000000000000055001000)" + std::to_string(1000000 + i) +
             R"(00000000","numero":")" + std::to_string(i) +
             R"(","cnpjEmissor":"12.345.678/0001-90","nomeEmissor":"Fornecedor )" +
             std::to_string(i % 300) + R"(","modelo":55,"status":)" +
             std::to_string(i % 7 ? 1 : 2) + R"(,"valor":)" + std::to_string(100 + i % 997) +
             R"(.5,"dataEmissao":")" + DataEmissao(i) + R"(","temPdf":true,"temXml":true})";
    }
    return s + "]}";
}

const std::string& Texto() {
    static const std::string t = RespostaGrande();
    return t;
}

void BM_LerNotasRadar(benchmark::State& s) {
    TDocumentoJson doc;
    doc.Analisar(Texto());
    for (auto _ : s) {
        TListaElementosJson lista;
        LerListaJson(doc.Raiz(), "notas", lista);
        // As ListarNotasRadar reads a reply: one converter of times for the whole list.
        TNotasRadar notas;
        notas.reserve(lista.size());
        TConversorUtcLocal conversor;
        for (TElementoJson e : lista)
            notas.push_back(LerNotaRadar(e, conversor));
        benchmark::DoNotOptimize(notas.data());
    }
}
BENCHMARK(BM_LerNotasRadar)->Unit(benchmark::kMillisecond);

void BM_PercorrerMembros(benchmark::State& s) {
    TDocumentoJson doc;
    doc.Analisar(Texto());
    for (auto _ : s) {
        std::size_t total = 0;
        TListaElementosJson lista;
        LerListaJson(doc.Raiz(), "notas", lista);
        for (TElementoJson e : lista) {
            simdjson::dom::object objeto;
            if (e.get_object().get(objeto) != simdjson::SUCCESS) continue;
            for (auto campo : objeto) {
                total += campo.key.size();
                std::string_view texto;
                if (campo.value.get_string().get(texto) == simdjson::SUCCESS) total += texto.size();
            }
        }
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_PercorrerMembros)->Unit(benchmark::kMillisecond);

void BM_PreencherPagina(benchmark::State& s) {
    TPaginaRadar p;
    p.resize(1280, 800);
    TDocumentoJson doc;
    doc.Analisar(Texto());
    TListaElementosJson lista;
    LerListaJson(doc.Raiz(), "notas", lista);
    for (TElementoJson e : lista)
        p.notas.push_back(LerNotaRadar(e));
    for (auto _ : s)
        p.PreencherNotas();
}
BENCHMARK(BM_PreencherPagina)->Unit(benchmark::kMillisecond);

void BM_PreencherFixo(benchmark::State& s) {
    TListView l;
    for (int c = 0; c < 6; ++c)
        l.Columns.Add();
    for (auto _ : s) {
        l.Items.BeginUpdate();
        l.Items.Clear();
        for (int i = 0; i < 5000; ++i) {
            TListItem* item = l.Items.Add();
            item->Caption = QStringLiteral("Fornecedor");
            item->Subtitulo = QStringLiteral("12.345.678/0001-90");
            item->SubItems << QStringLiteral("123") << QStringLiteral("NF-e")
                           << QStringLiteral("05/03/2026") << QStringLiteral("Autorizada")
                           << QStringLiteral("R$ 100,50");
        }
        l.Items.EndUpdate();
    }
}
BENCHMARK(BM_PreencherFixo)->Unit(benchmark::kMillisecond);

}  // namespace bench_radar

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication aplicacao(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
