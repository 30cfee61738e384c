// The product and customer records: a copy file (or a server page) of any content is read
// with the copy-file list reader, and what the records write (the copy, the queued body)
// always reads back to the same records.
#include "core/uclientes.h"
#include "core/uprod.h"
#include "fuzz_comum.h"

#include <string>
#include <vector>

namespace fuzz_produto {

using namespace ov;
using fuzz_comum::Falhar;

template <class R, class Ler, class Escrever>
void IdaEVolta(const std::string& texto, Ler ler, Escrever escrever) {
    std::vector<R> lidos;
    std::string entrada = texto;
    entrada.reserve(entrada.size() + simdjson::SIMDJSON_PADDING);
    if (!cadastro::LerListaJsonTexto(
            entrada, [&](size_t n) { lidos.reserve(n); },
            [&](const TElementoJson& el) { lidos.push_back(ler(el)); }))
        return;
    std::string copia = "[";
    for (const R& r : lidos) {
        if (copia.size() > 1) copia += ',';
        escrever(r, copia);
    }
    copia += ']';
    std::vector<R> relidos;
    copia.reserve(copia.size() + simdjson::SIMDJSON_PADDING);
    if (!cadastro::LerListaJsonTexto(
            copia, [&](size_t n) { relidos.reserve(n); },
            [&](const TElementoJson& el) { relidos.push_back(ler(el)); }))
        Falhar("a cópia escrita não lê de volta", copia);
    if (relidos.size() != lidos.size()) Falhar("a cópia perdeu registros");
    std::string segunda = "[";
    for (const R& r : relidos) {
        if (segunda.size() > 1) segunda += ',';
        escrever(r, segunda);
    }
    segunda += ']';
    if (segunda != copia) Falhar("a cópia relida escreve outra", segunda);
}

}  // namespace fuzz_produto

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    using namespace ov;
    using namespace fuzz_produto;
    const std::string texto(fuzz_comum::Texto(dados, tamanho));
    IdaEVolta<TProd>(texto, LerProdutoJson, [](const TProd& p, std::string& s) {
        EscreverProdutoJson(p, s);
        // The body a save queues must be JSON as well.
        TDocumentoJson corpo;
        if (!corpo.Analisar("{" + MembrosProduto(p) + "}"))
            Falhar("o corpo do produto não lê", MembrosProduto(p));
    });
    IdaEVolta<TCli>(texto, LerClienteJson, EscreverClienteJson);
    return 0;
}
