// The INI reader: any text loads, every section and key answers, and the text it writes
// loads to the same document.
#include "fuzz_comum.h"
#include "platform/uini.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    using namespace ov;
    using fuzz_comum::Falhar;
    // Every section and key the reader lists must be reported by TemChave and readable by each
    // typed reader.
    const TArquivoIni ini(fuzz_comum::Texto(dados, tamanho));
    for (const std::string& secao : ini.Secoes()) {
        for (const std::string& chave : ini.Chaves(secao)) {
            (void)ini.LerTexto(secao, chave);
            (void)ini.LerInteiro(secao, chave, -1);
            (void)ini.LerLogico(secao, chave, true);
            if (!ini.TemChave(secao, chave)) Falhar("chave listada não existe", chave);
        }
    }
    // The written text must be a fixed point: loading it and writing it again gives the same
    // bytes.
    const std::string texto = ini.Texto();
    const TArquivoIni deNovo(texto);
    if (deNovo.Texto() != texto) Falhar("o texto escrito lê diferente", texto);

    TArquivoIni mexido = ini;
    // The smallest int64 is spelled as an expression because the literal 9223372036854775808 does
    // not fit in long long; it must read back exactly.
    mexido.GravarInteiro("a", "n", -9223372036854775807LL - 1);
    mexido.GravarLogico("a", "b", true);
    if (mexido.LerInteiro("a", "n", 0) != -9223372036854775807LL - 1) Falhar("inteiro gravado");
    mexido.ApagarChave("a", "n");
    mexido.ApagarSecao("a");
    (void)mexido.Texto();
    return 0;
}
