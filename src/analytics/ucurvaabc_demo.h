#pragma once

// The demo fixture's classification (ucurvaabc_demo.cpp), apart so it can be checked on
// chosen revenues.

#include "analytics/ucurvaabc.h"

#include <vector>

namespace ov {

// The class of a cumulative share: 'A' up to 80.5 %, 'B' up to 95.5 %, else 'C'.
char ClasseCurvaAbcDemo(double acumuladoPct);
// In the items' order: acumulado_pct = the running revenue (the item included) over the total,
// per cent with two decimals (the one rounding helper), and its class.
void ClassificarCurvaAbcDemo(std::vector<TItemAbc>& itens);

}  // namespace ov
