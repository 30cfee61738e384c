// The scale item file from the local product list: 100 000 generated products, 20 000 of them
// marked for the scale (short codes, one in a hundred clashing with another), written with
// GravarBalancaDaListaLocal; beside it the atomic writer alone writing the same bytes, so the
// cost of building the lines and checking the PLUs shows as the difference (aim: at most 1.5x).
// The copy is "produtos-bench-balanca.json" in the data folder; the item file goes to a folder
// under the temporary folder.
#include "core/uapi.h"
#include "core/uarquivos.h"
#include "core/uprod.h"
#include "gerador_dados.h"
#include "products/ubalancaenv.h"

#include <QDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

void PrepararBalanca() {
    static const bool pronto = [] {
        ov::DefinirEmpresaId("bench-balanca");
        ov::DefinirPastaBalanca(QDir::tempPath().toStdString() + "/orvalis-bench-balanca/");
        const auto gerados = ov::bench::GerarProdutos(100000);
        std::string json = "[";
        for (size_t i = 0; i < gerados.size(); ++i) {
            ov::TProd p;
            p.id = gerados[i].id;
            p.nome = gerados[i].nome;
            p.codigo = gerados[i].codigo;
            p.preco = gerados[i].preco;
            p.vendido_por_peso = gerados[i].vendido_por_peso;
            p.validade_dias = static_cast<int>(i % 30);
            if (i % 5 == 0) {
                p.enviar_balanca = true;
                p.codigo = std::to_string(i / 5 + 1);
                if (i % 500 == 0 && i > 0) p.codigo = std::to_string(i / 5);  // a clash
            }
            if (i > 0) json += ',';
            json += ov::ProdutoParaJson(p);
        }
        json += ']';
        if (!ov::GravarArquivoAtomico(ov::CaminhoProdutosLocal(), json)) std::abort();
        ov::CadastroProdutos().Limpar();
        return true;
    }();
    (void)pronto;
}

void BM_GravarBalancaDaListaLocal(benchmark::State& estado) {
    PrepararBalanca();
    int linhas = 0;
    std::vector<std::string> avisos;
    std::string caminho, erro;
    for (auto _ : estado) {
        if (!ov::GravarBalancaDaListaLocal(linhas, avisos, caminho, erro)) std::abort();
    }
    estado.counters["linhas"] = linhas;
    estado.counters["de_fora"] = static_cast<double>(avisos.size());
}

void BM_GravarArquivoAtomicoMesmosBytes(benchmark::State& estado) {
    PrepararBalanca();
    int linhas = 0;
    std::vector<std::string> avisos;
    std::string caminho, erro;
    if (!ov::GravarBalancaDaListaLocal(linhas, avisos, caminho, erro)) std::abort();
    const std::string bytes = ov::LerArquivoTexto(caminho);
    const std::string outro = caminho + ".copia";
    for (auto _ : estado) {
        if (!ov::GravarArquivoAtomico(outro, bytes)) std::abort();
    }
    estado.counters["bytes"] = static_cast<double>(bytes.size());
}

}  // namespace

BENCHMARK(BM_GravarBalancaDaListaLocal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GravarArquivoAtomicoMesmosBytes)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
