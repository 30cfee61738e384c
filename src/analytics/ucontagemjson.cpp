/*
 * Reads JSON counts: LerContagemJson takes the member as a double, and ArredondarContagem rounds
 * it and turns a non-finite or out-of-int32 value into 0.
 */
#include "analytics/ucontagemjson.h"

#include "core/unumeros.h"

#include <cmath>
#include <limits>

namespace ov {

int32_t ArredondarContagem(double valor) {
    if (!std::isfinite(valor)) return 0;
    const double r = Arredondar(valor);
    // E.g. 2147483647.6 rounds past the maximum and gives 0.
    if (r < static_cast<double>(std::numeric_limits<int32_t>::min()) ||
        r > static_cast<double>(std::numeric_limits<int32_t>::max()))
        return 0;
    return static_cast<int32_t>(r);
}

int32_t LerContagemJson(const TElementoJson& objeto, std::string_view nome) {
    return ArredondarContagem(LerNumeroJson(objeto, nome));
}

}  // namespace ov
