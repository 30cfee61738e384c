// The text and number helpers people's input goes through: the number readers, UTF-8 cuts
// and repair, money and number patterns, names and documents.
#include "core/ujson.h"
#include "core/unumeros.h"
#include "core/utexto.h"
#include "fuzz_comum.h"

#include <cmath>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    using namespace ov;
    using fuzz_comum::Falhar;
    const std::string_view inteiro = fuzz_comum::Texto(dados, tamanho);

    double lido = 0;
    // A number that LerNumero accepts must lie within ValorNoLimite and format to JSON that
    // parses.
    if (LerNumero(inteiro, lido)) {
        if (!ValorNoLimite(lido)) Falhar("LerNumero aceitou fora do limite");
        TDocumentoJson doc;
        if (!doc.Analisar(FormatarNumeroJson(lido))) Falhar("número digitado não se grava");
    }
    // Under either decimal format, an accepted text must never yield NaN or infinity.
    for (const TFormatoNumero& formato : {FormatoPonto, FormatoVirgula})
        if (LerNumeroTexto(inteiro, formato, lido) && !std::isfinite(lido))
            Falhar("LerNumeroTexto deu um não-número");

    // Repair must always give valid UTF-8 and must leave input that is already valid unchanged.
    const std::string corrigido = CorrigirUtf8(inteiro);
    if (!Utf8Valido(corrigido)) Falhar("CorrigirUtf8 deixou bytes quebrados");
    if (Utf8Valido(inteiro) && corrigido != inteiro) Falhar("CorrigirUtf8 mudou texto válido");
    // For limits 0, 1, 10, half and whole, each cut must fit the limit in bytes, be valid UTF-8,
    // and begin the repaired text.
    for (size_t limite : {size_t{0}, size_t{1}, size_t{10}, tamanho / 2, tamanho}) {
        const std::string cortado = CortarUtf8(inteiro, limite);
        if (cortado.size() > limite || !Utf8Valido(cortado)) Falhar("CortarUtf8");
        if (corrigido.compare(0, cortado.size(), cortado) != 0) Falhar("CortarUtf8 não é começo");
    }
    // Only valid input is checked here; for broken input the call just has to run.
    const std::string nome = CapitalizarNome(inteiro);
    if (Utf8Valido(inteiro) && !Utf8Valido(nome)) Falhar("CapitalizarNome quebrou UTF-8");
    (void)SoDigitos(inteiro);
    (void)FormatarCpfCnpj(inteiro);
    (void)FormatarTelefone(inteiro);
    (void)FormatarCep(inteiro);
    (void)FormatarDataDigitada(inteiro);
    (void)CpfValido(inteiro);
    (void)CnpjValido(inteiro);

    // The first 8 bytes as a double, any bits; the rest as a number pattern.
    const double valor = fuzz_comum::Tirar<double>(dados, tamanho);
    // dados and tamanho now point past the double, so the pattern is what remains; with fewer than
    // 8 bytes the double is zero-filled and the pattern is empty.
    const std::string_view padrao = fuzz_comum::Texto(dados, tamanho);
    const std::string reais = FormatarReais(valor);
    // Any NaN or infinity must format to the kReaisSemValor placeholder.
    if (!std::isfinite(valor) && reais != kReaisSemValor) Falhar("FormatarReais de não-número");
    (void)FormatarMoeda(valor);
    (void)ArredondarCentavos(valor);
    (void)ArredondarInteiro(valor);
    (void)FormatarNumeroPonto(valor);
    (void)FormatarNumero(valor, padrao, FormatoPonto);
    (void)FormatarNumero(valor, padrao, FormatoVirgula);
    return 0;
}
