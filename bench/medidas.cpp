/*
 * Benchmark measures: minor page faults read through getrusage, and how many newline-ended texts
 * in a buffer contain a word.
 */
#include "medidas.h"

#include <sys/resource.h>

#include <cstring>

namespace ov::bench {

long FaltasMenores() {
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return uso.ru_minflt;
}

size_t ContarTextosCom(std::string_view junto, std::string_view palavra) {
    const char* p = junto.data();
    const char* fim = p + junto.size();
    size_t achados = 0;
    while (const void* achado =
               memmem(p, static_cast<size_t>(fim - p), palavra.data(), palavra.size())) {
        ++achados;
        const char* linha = static_cast<const char*>(
            std::memchr(achado, '\n', static_cast<size_t>(fim - static_cast<const char*>(achado))));
        // After a hit, the scan jumps past that text's line break, so a text counts once however
        // often the word occurs in it.
        p = linha ? linha + 1 : fim;
    }
    return achados;
}

}  // namespace ov::bench
