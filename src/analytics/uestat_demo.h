#pragma once

// The fixtures the statistics client answers with in demo mode (uestat_demo.cpp). Dates come
// from the server clock.

#include "analytics/uestat.h"

#include <string>

namespace ov {

// The dashboard: cards, 7 day bars and 6 month bars ending today, the highlighted people,
// rankings for every period scaled from one base list, profit, products, sellers per product
// and commissions.
void PreencherEstatisticasDemo(TEstat& e);
// A day's movement: entries switched on, 12 products, an entry on every third one.
TMovDia MovimentoDiaDemo();
// Six payment forms over 18 days of the month mes ("yyyy-mm"), days 02 to 19.
TFormasMes FormasMesDemo(const std::string& mes);

}  // namespace ov
