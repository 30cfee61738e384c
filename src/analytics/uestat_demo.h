#pragma once

// The statistics client's answers in demo mode (uestat_demo.cpp), all computed from the sample
// shop's sales (core/ulojaexemplo.h): a card is the sum of the rows behind it, a category the
// sum of its products, a month's forms the sum of its days. Dates come from the server clock.

#include "analytics/uestat.h"

#include <string>

namespace ov {

// The dashboard: cards, 7 day bars and 6 month bars ending today, the highlighted people,
// rankings, categories and profit for today, the month, the year and all the shop's sales,
// sellers per product and commissions.
void PreencherEstatisticasDemo(TEstat& e);
// A day's movement (dia "yyyy-mm-dd"): what each product sold and what came in with the
// purchases entered that day, and its stock at the day's end.
TMovDia MovimentoDiaDemo(const std::string& dia);
// The takings per payment form of the month mes ("yyyy-mm"), and day by day the days that
// sold something, up to today.
TFormasMes FormasMesDemo(const std::string& mes);

}  // namespace ov
