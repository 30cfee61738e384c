#pragma once

// Counts in the analytics replies (orders, sales, items) are JSON numbers the backend may send
// with a fraction; the records keep them as 32-bit integers.

#include "core/ujson.h"

#include <cstdint>
#include <string_view>

namespace ov {

// The number rounded to the nearest whole number, halves to even (2.5 -> 2, 3.5 -> 4). A value
// that is not finite or does not fit in 32 bits gives 0, never an undefined conversion.
int32_t ArredondarContagem(double valor);
// The member as such a count: 0 when it is missing or not a JSON number.
int32_t LerContagemJson(const TElementoJson& objeto, std::string_view nome);

}  // namespace ov
