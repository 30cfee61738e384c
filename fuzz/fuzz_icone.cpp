// Icon paths: any path string, centre and scale are traced without undefined behaviour (the
// sanitizers watch every conversion of a coordinate to an integer).
#include "fuzz_comum.h"
#include "widgets/uiconesvg.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    using namespace ov;
    const int cx = fuzz_comum::Tirar<int16_t>(dados, tamanho);
    const int cy = fuzz_comum::Tirar<int16_t>(dados, tamanho);
    // The scale: a byte picks an ordinary one, or any double when it says so.
    const uint8_t modo = fuzz_comum::Tirar<uint8_t>(dados, tamanho);
    double escala = kEscalaIconePadrao * (1 + modo % 8) / 4;
    if (modo >= 250) escala = fuzz_comum::Tirar<double>(dados, tamanho);
    const auto tracos = TracarCaminhoSvg(fuzz_comum::Texto(dados, tamanho), cx, cy, escala);
    for (const TTraco& t : tracos)
        (void)t.size();
    (void)NumeroCaminho(escala);
    (void)PontoIcone(escala, -escala, cx, cy, escala);
    return 0;
}
