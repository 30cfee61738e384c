// The notes radar with a "listar" reply of 5 000 notes issued over two months: reading it into
// records (times turned into local time) against a plain walk over every member of the same
// parsed text (also both in turns, as one ratio), and filling the page's list and cards against
// filling the same rows with fixed texts (also in turns, as one ratio; "faltas" the page faults
// of one filling of the page).
#include "core/ujson.h"
#include "medidas.h"
#include "fiscal/uradar.h"
#include "fiscal/uradarpg.h"
#include "widgets/ulistamod.h"

#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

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

// As ListarNotasRadar reads a reply.
void LerNotas(const TDocumentoJson& doc, TNotasRadar& notas) {
    TListaElementosJson lista;
    LerListaJson(doc.Raiz(), "notas", lista);
    notas.clear();
    LerNotasRadar(lista, notas);
}

// Every member's name and every text value touched, nothing kept.
std::size_t PercorrerMembros(const TDocumentoJson& doc) {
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
    return total;
}

void BM_LerNotasRadar(benchmark::State& s) {
    TDocumentoJson doc;
    doc.Analisar(Texto());
    for (auto _ : s) {
        TNotasRadar notas;
        LerNotas(doc, notas);
        benchmark::DoNotOptimize(notas.data());
    }
}
BENCHMARK(BM_LerNotasRadar)->Unit(benchmark::kMillisecond);

void BM_PercorrerMembros(benchmark::State& s) {
    TDocumentoJson doc;
    doc.Analisar(Texto());
    for (auto _ : s)
        benchmark::DoNotOptimize(PercorrerMembros(doc));
}
BENCHMARK(BM_PercorrerMembros)->Unit(benchmark::kMillisecond);

double Mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// Times taken in turns, under a counter's name.
struct TTempos {
    const char* nome;
    const std::vector<double>& segundos;
};

// Each side's median in ms, and the first's over the second's as the ratio.
void Contadores(benchmark::State& s, const TTempos& a, const TTempos& b, const char* razao) {
    const double ma = Mediana(a.segundos), mb = Mediana(b.segundos);
    s.counters[a.nome] = ma * 1e3;
    s.counters[b.nome] = mb * 1e3;
    s.counters[razao] = mb > 0 ? ma / mb : 0;
}

// The page with the 5 000 notes read, ready to fill its list and cards.
void CarregarPagina(TPaginaRadar& p) {
    p.resize(1280, 800);
    TDocumentoJson doc;
    doc.Analisar(Texto());
    TListaElementosJson lista;
    LerListaJson(doc.Raiz(), "notas", lista);
    for (TElementoJson e : lista)
        p.notas.push_back(LerNotaRadar(e));
}

// The reading against the bare walk, taken in turns in the same iterations so that a busy
// machine weighs on both alike: "xPercorrer" is the reading's time over the walk's (the aim is
// 4 or less).
void BM_LerContraPercorrer(benchmark::State& s) {
    using TRelogio = std::chrono::steady_clock;
    TDocumentoJson doc;
    doc.Analisar(Texto());
    std::vector<double> ler, percorrer;
    for (auto _ : s) {
        TNotasRadar notas;
        const auto t0 = TRelogio::now();
        LerNotas(doc, notas);
        const auto t1 = TRelogio::now();
        benchmark::DoNotOptimize(PercorrerMembros(doc));
        const auto t2 = TRelogio::now();
        benchmark::DoNotOptimize(notas.data());
        ler.push_back(std::chrono::duration<double>(t1 - t0).count());
        percorrer.push_back(std::chrono::duration<double>(t2 - t1).count());
    }
    Contadores(s, {"lerMs", ler}, {"percorrerMs", percorrer}, "xPercorrer");
}
BENCHMARK(BM_LerContraPercorrer)->Unit(benchmark::kMillisecond);

void BM_PreencherPagina(benchmark::State& s) {
    TPaginaRadar p;
    CarregarPagina(p);
    for (auto _ : s)
        p.PreencherNotas();
}
BENCHMARK(BM_PreencherPagina)->Unit(benchmark::kMillisecond);

// The same rows with fixed texts: what filling a list of 5 000 notes costs at the least. Each
// row is made as the page makes it (its texts' list sized once, its situation's colour), so
// that the two differ only in the texts.
void PreencherFixo(TListView& l) {
    const QColor verde(0x2E, 0x7D, 0x32);
    l.Items.BeginUpdate();
    l.Items.Clear();
    for (int i = 0; i < 5000; ++i) {
        TListItem* item = l.Items.Add();
        item->Caption = QStringLiteral("Fornecedor");
        item->Subtitulo = QStringLiteral("12.345.678/0001-90");
        item->SubItems.reserve(5);
        item->SubItems << QStringLiteral("123") << QStringLiteral("NF-e")
                       << QStringLiteral("05/03/2026") << QStringLiteral("Autorizada")
                       << QStringLiteral("R$ 100,50");
        item->ColunaCor = 4;
        item->CorTexto = verde;
    }
    l.Items.EndUpdate();
}

// The fixed list's columns: as many as the radar's list.
void ColunasDoRadar(TListView& l) {
    for (int c = 0; c < 6; ++c)
        l.Columns.Add();
}

void BM_PreencherFixo(benchmark::State& s) {
    TListView l;
    ColunasDoRadar(l);
    for (auto _ : s)
        PreencherFixo(l);
}
BENCHMARK(BM_PreencherFixo)->Unit(benchmark::kMillisecond);

// One filling of the page's list and one of the fixed list, each timed on its own, with the
// page faults of the page's filling.
void MedirPreenchimentos(TPaginaRadar& p, TListView& l, std::vector<double>& pagina,
                         std::vector<double>& fixo, std::vector<double>& faltas) {
    using TRelogio = std::chrono::steady_clock;
    const long faltasAntes = ov::bench::FaltasMenores();
    const auto t0 = TRelogio::now();
    p.PreencherNotas();
    const auto t1 = TRelogio::now();
    faltas.push_back(static_cast<double>(ov::bench::FaltasMenores() - faltasAntes));
    PreencherFixo(l);
    const auto t2 = TRelogio::now();
    pagina.push_back(std::chrono::duration<double>(t1 - t0).count());
    fixo.push_back(std::chrono::duration<double>(t2 - t1).count());
}

// Filling the page against the fixed fill, taken in turns like the reading above, so that a
// busy machine weighs on both alike: "xFixo" is the page's fill time over the fixed fill's (the
// aim is 2 or less).
void BM_PreencherContraFixo(benchmark::State& s) {
    TPaginaRadar p;
    CarregarPagina(p);
    TListView l;
    ColunasDoRadar(l);
    std::vector<double> pagina, fixo, faltas;
    for (auto _ : s) {
        MedirPreenchimentos(p, l, pagina, fixo, faltas);
    }
    Contadores(s, {"paginaMs", pagina}, {"fixoMs", fixo}, "xFixo");
    s.counters["faltas"] = Mediana(faltas);
}
BENCHMARK(BM_PreencherContraFixo)->Unit(benchmark::kMillisecond);

// The same, with texts the page has not shown yet at every filling: each one's notes come from
// other suppliers, on other days, for other amounts and numbers (made before the time starts),
// as after a search of another period; "xFixo" as above. The kept texts' blocks fill after some
// fifteen such fillings, so the iterations stay below that.
void BM_PreencherNovosContraFixo(benchmark::State& s) {
    TPaginaRadar p;
    CarregarPagina(p);
    TListView l;
    ColunasDoRadar(l);
    std::vector<double> pagina, fixo, faltas;
    int vez = 0;
    for (auto _ : s) {
        s.PauseTiming();
        ++vez;
        const std::string prefixo = "Lote " + std::to_string(vez) + " ";
        for (std::size_t i = 0; i < p.notas.size(); ++i) {
            TNotaRadar& n = p.notas[i];
            n.nomeEmissor = prefixo + "Fornecedor " + std::to_string(i % 300);
            n.numero = std::to_string(vez * 100000 + static_cast<int>(i));
            n.valor = 100 + static_cast<double>(i % 997) + vez * 1000 + 0.5;
            n.dataEmissao += 70;
        }
        s.ResumeTiming();
        MedirPreenchimentos(p, l, pagina, fixo, faltas);
    }
    Contadores(s, {"paginaMs", pagina}, {"fixoMs", fixo}, "xFixo");
    s.counters["faltas"] = Mediana(faltas);
}
BENCHMARK(BM_PreencherNovosContraFixo)->Unit(benchmark::kMillisecond)->Iterations(12);

// The list's first paint after a filling, as the page shows it at 1280 x 800: the columns'
// widths are weighed against the texts of every row, then the rows in sight are drawn.
void BM_PintarAposPreencher(benchmark::State& s) {
    TPaginaRadar p;
    CarregarPagina(p);
    p.Reajustar();
    QImage imagem(p.Lista->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : s) {
        s.PauseTiming();
        p.PreencherNotas();
        s.ResumeTiming();
        p.Lista->render(&imagem);
    }
}
BENCHMARK(BM_PintarAposPreencher)->Unit(benchmark::kMillisecond);

}  // namespace bench_radar

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication aplicacao(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
