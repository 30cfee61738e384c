// The local customer store with 100 000 generated customers: reading the copy file into the
// list and its search texts, and one search of each kind (a document or phone query, which
// scans the digits of every customer, and a word query over the search texts). The copy is
// written to the data folder (XDG_DATA_HOME) as "clientes-bench.json".
#include "core/uclientes.h"
#include "gerador_dados.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

const char* const kNomes[] = {"Ana",      "Bruno",  "Carla",  "Diego", "Elisa",    "Fábio",
                              "Gabriela", "Heitor", "Íris",   "João",  "Karina",   "Luís",
                              "Marta",    "Nuno",   "Otávio", "Paula", "Quitéria", "Rafael"};
const char* const kSobrenomes[] = {"Silva", "Souza",    "Oliveira",  "Santos", "Pereira",
                                   "Lima",  "Carvalho", "Gonçalves", "Araújo", "Ribeiro"};

// Runs its body once per process. The company id is set first so that CaminhoLocal names the bench
// copy. Seed 42 makes every run write the same 100 000 customers. If the file cannot be written,
// the program aborts, so no benchmark runs on a missing copy.
void PrepararCopia() {
    static const bool pronto = [] {
        ov::DefinirEmpresaId("bench");
        std::mt19937 sorteio(42);
        std::string texto = "[";
        for (int i = 0; i < 100000; ++i) {
            ov::TCli c;
            char numero[32];
            std::snprintf(numero, sizeof numero, "c%06d", i);
            // The id is "c" plus six zero-padded digits, e.g. i = 5 gives "c000005".
            c.id = numero;
            c.nome = std::string(kNomes[sorteio() % std::size(kNomes)]) + " " +
                     kSobrenomes[sorteio() % std::size(kSobrenomes)] + " " +
                     kSobrenomes[sorteio() % std::size(kSobrenomes)];
            // Taking the draw modulo 100000000 and padding it to eight digits gives a contact of
            // exactly 11 characters. For example, a draw of 42 gives "11900000042".
            std::snprintf(numero, sizeof numero, "119%08u",
                          static_cast<unsigned>(sorteio() % 100000000));
            c.contato = numero;
            // Only every third customer (i % 3 == 0) has a document. mt19937 yields at most
            // 4294967295, which has ten digits, so the eleven-digit padding always adds at least
            // one leading zero.
            if (i % 3 == 0) {
                std::snprintf(numero, sizeof numero, "%011u", static_cast<unsigned>(sorteio()));
                c.cpf_cnpj = numero;
            }
            c.cidade = "São Paulo";
            c.uf = "SP";
            // The comma goes only before the second and later entries, which keeps the array
            // valid.
            if (i) texto += ',';
            ov::EscreverClienteJson(c, texto);
        }
        texto += ']';
        if (!ov::GravarArquivoAtomico(ov::CadastroClientes().CaminhoLocal(), texto)) std::abort();
        return true;
    }();
    (void)pronto;
}

// Clearing before each load means every load starts from an empty store. An abort stops the run if
// the copy cannot be read.
void Carregar() {
    PrepararCopia();
    ov::CadastroClientes().Limpar();
    if (!ov::CadastroClientes().CarregarLocal()) std::abort();
}

void BM_CarregarClientesLocal(benchmark::State& estado) {
    PrepararCopia();
    for (auto _ : estado) {
        Carregar();
        benchmark::DoNotOptimize(ov::CadastroClientes().Registros().data());
    }
}

// simdjson's own parse of the same file with a warm parser: the floor a load is held against.
void BM_AnalisarCopiaClientesMemoriaReusada(benchmark::State& estado) {
    PrepararCopia();
    const simdjson::padded_string texto(ov::LerArquivoTexto(ov::CadastroClientes().CaminhoLocal()));
    simdjson::dom::parser analisador;
    for (auto _ : estado) {
        simdjson::dom::element raiz;
        if (analisador.parse(texto).get(raiz) != simdjson::SUCCESS) std::abort();
        benchmark::DoNotOptimize(raiz.is_array());
    }
}

// The first load in a new process, with its memory per byte of file (see bench_uprod).
void BM_CarregarClientesProcessoNovo(benchmark::State& estado) {
    PrepararCopia();
    double pico = 0, residente = 0;
    for (auto _ : estado) {
        const std::string linha = ov::bench::RodarProcessoNovo({"--carga-fresca"});
        double ms = 0;
        if (std::sscanf(linha.c_str(), "%lf %lf %lf", &ms, &pico, &residente) != 3) std::abort();
        estado.SetIterationTime(ms / 1000);
    }
    estado.counters["pico/arquivo"] = pico;
    estado.counters["residente/arquivo"] = residente;
}

// Runs in the child process, where PrepararCopia has not run, so the company id is set again here.
// Peak and resident memory are taken relative to the resident size before the load and divided by
// the file's size. For example, a 20 MB file with a peak 60 MB above the start prints 3.000. The
// file is read for its size only after both readings, so that read is neither timed nor counted.
int CargaFresca() {
    ov::DefinirEmpresaId("bench");
    const auto antes = ov::bench::LerMemoriaProcesso();
    const auto inicio = std::chrono::steady_clock::now();
    if (!ov::CadastroClientes().CarregarLocal()) return 1;
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inicio)
            .count();
    const auto depois = ov::bench::LerMemoriaProcesso();
    const double tamanho =
        static_cast<double>(ov::LerArquivoTexto(ov::CadastroClientes().CaminhoLocal()).size());
    std::printf("%.3f %.3f %.3f\n", ms, (depois.Pico - antes.Residente) / tamanho,
                (depois.Residente - antes.Residente) / tamanho);
    return 0;
}

// The list is filled from the copy, so non-empty queries search it without any request.
void Buscar(benchmark::State& estado, const std::vector<std::string>& consultas) {
    Carregar();
    size_t vez = 0, achados = 0;
    for (auto _ : estado) {
        ov::TClis lista;
        bool mais = false;
        std::string erro;
        if (!ov::BuscarClientes(consultas[vez++ % consultas.size()], 0, lista, mais, erro))
            std::abort();
        achados += lista.size();
        benchmark::DoNotOptimize(achados);
    }
    estado.counters["achados/busca"] =
        static_cast<double>(achados) / static_cast<double>(estado.iterations());
}

void BM_BuscarClientePorDocumento(benchmark::State& estado) {
    // These are digit queries, one with a dot among its digits, so they take the document and
    // phone path.
    Buscar(estado, {"98765", "123.456", "1199", "00042"});
}

void BM_BuscarClientePorNome(benchmark::State& estado) {
    // These word queries mix accented and unaccented spellings and one-word and two-word queries.
    Buscar(estado, {"ana silva", "rafael", "gonçalves lima", "joao"});
}

}  // namespace

BENCHMARK(BM_CarregarClientesLocal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnalisarCopiaClientesMemoriaReusada)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CarregarClientesProcessoNovo)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);
BENCHMARK(BM_BuscarClientePorDocumento)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuscarClientePorNome)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // This is checked before benchmark::Initialize, so the child started by
    // BM_CarregarClientesProcessoNovo only loads, prints its line and exits, without running any
    // benchmark.
    if (argc > 1 && std::strcmp(argv[1], "--carga-fresca") == 0) return CargaFresca();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
