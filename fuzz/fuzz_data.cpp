// Date texts: any backend timestamp is read (LerDataHoraUtc), and any day count, NaN and
// infinities included, is formatted with any pattern (FormatarDataHora) and converted.
#include "core/udatahora.h"
#include "fuzz_comum.h"

#include <cstdlib>
#include <ctime>
#include <string>

// The local time zone is fixed for the whole run, so the local conversions below do not depend on
// the machine's zone.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ::setenv("TZ", "America/Sao_Paulo", 1);
    ::tzset();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    using namespace ov;
    using fuzz_comum::Falhar;
    const std::string_view inteiro = fuzz_comum::Texto(dados, tamanho);
    const TDateTime lida = LerDataHoraUtc(inteiro);
    // A result of 0 is exempt from both checks; any other date read must pass DataHoraValida and
    // format to a non-empty UTC text.
    if (lida != 0 && !DataHoraValida(lida)) Falhar("data lida fora do intervalo");
    const std::string utc = FormatarDataHoraUtc(lida);
    if (lida != 0 && utc.empty()) Falhar("data lida não se escreve");

    // The same bytes are used again: the first 8 become a double of any bits, and the rest become
    // the pattern.
    const double valor = fuzz_comum::Tirar<double>(dados, tamanho);
    const std::string_view padrao = fuzz_comum::Texto(dados, tamanho);
    const std::string texto = FormatarDataHora(valor, padrao);
    // An invalid day count must format to an empty text; the later calls only have to run without
    // crashing.
    if (!DataHoraValida(valor) && !texto.empty()) Falhar("data inválida formatada");
    (void)FormatarDataHora(lida, padrao);
    (void)DecodificarDataHora(valor);
    (void)SoData(valor);
    (void)LocalParaUtc(valor);
    (void)UtcParaLocal(valor);
    (void)FormatarDataHoraUtc(valor);
    return 0;
}
