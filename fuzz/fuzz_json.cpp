// The JSON reader (TDocumentoJson, parsed by copy and in place) and every lenient member
// reader over whatever the input holds; and the writers: any bytes as a text, any double as a
// number, always give JSON that reads back.
#include "core/ujson.h"
#include "core/utexto.h"
#include "fuzz_comum.h"

#include <string>

namespace fuzz_json {

using namespace ov;
using fuzz_comum::Falhar;

void LerTudo(const TElementoJson& elemento, int profundidade) {
    (void)TextoJson(elemento);
    (void)NumeroJson(elemento);
    (void)EhNumeroJson(elemento);
    if (profundidade > 16) return;
    simdjson::dom::object objeto;
    if (elemento.get(objeto) == simdjson::SUCCESS) {
        for (const auto campo : objeto) {
            const std::string_view nome = campo.key;
            (void)LerTextoJson(elemento, nome);
            (void)LerNumeroJson(elemento, nome);
            (void)LerNumeroOuTextoJson(elemento, nome);
            (void)LerInteiroJson(elemento, nome, -7);
            (void)LerLogicoJson(elemento, nome, true);
            (void)TemMembroJson(elemento, nome);
            (void)MembroNuloJson(elemento, nome);
            TElementoJson dentro;
            LerObjetoJson(elemento, nome, dentro);
            (void)LerTextoJson(dentro, "x");
            TListaElementosJson lista;
            LerListaJson(elemento, nome, lista);
            (void)lista.size();
            LerTudo(campo.value, profundidade + 1);
        }
        return;
    }
    simdjson::dom::array lista;
    if (elemento.get(lista) == simdjson::SUCCESS)
        for (const TElementoJson filho : lista)
            LerTudo(filho, profundidade + 1);
}

void ConferirNumero(double valor) {
    for (auto formatar : {FormatarNumeroJson, FormatarValorJson}) {
        const std::string texto = formatar(valor);
        TDocumentoJson doc;
        if (!doc.Analisar("[" + texto + "]")) Falhar("número escrito não lê de volta", texto);
        TListaElementosJson lista;
        if (doc.Raiz().get(lista) != simdjson::SUCCESS || lista.size() != 1)
            Falhar("número escrito não é um elemento", texto);
        const double lido = NumeroJson(lista.at(0).value_unsafe());
        if (texto != "null" && formatar(lido) != texto)
            Falhar("número lido de volta escreve outro texto", texto);
    }
}

}  // namespace fuzz_json

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    using namespace ov;
    using namespace fuzz_json;
    const std::string_view texto = fuzz_comum::Texto(dados, tamanho);

    TDocumentoJson doc;
    const bool valido = doc.Analisar(texto);
    LerTudo(doc.Raiz(), 0);
    if (valido) {
        const std::string escrito = EscreverJson(doc.Raiz());
        TDocumentoJson deNovo;
        if (!deNovo.Analisar(escrito)) Falhar("EscreverJson não lê de volta", escrito);
    }
    std::string noLugar(texto);
    noLugar.reserve(noLugar.size() + simdjson::SIMDJSON_PADDING);
    TDocumentoJson doc2;
    if (doc2.AnalisarNoLugar(noLugar) != valido) Falhar("no lugar lê diferente");

    // Any bytes as a text member: the object reads back, with the text repaired.
    TDocumentoJson comTexto;
    if (!comTexto.Analisar(TObjetoJson().Texto("t", texto).Json()))
        Falhar("texto escrito não lê de volta");
    if (LerTextoJson(comTexto.Raiz(), "t") != CorrigirUtf8(texto))
        Falhar("texto lido de volta é outro");

    // The first 8 bytes as a double, any bits.
    const uint8_t* resto = dados;
    size_t sobra = tamanho;
    ConferirNumero(fuzz_comum::Tirar<double>(resto, sobra));
    return 0;
}
