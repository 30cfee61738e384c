#pragma once

// The fixtures the consolidated view's client answers with in demo mode (uconsolidado_demo.cpp).
// Dates come from the server clock.

#include "analytics/uconsolidado.h"

namespace ov {

// Three shops "demo0" (the user's own), "demo1", "demo2"; the change computed where the
// previous 30 days sold something.
TLojasComp ResumoLojasDemo();
// The same three shops with their sales and orders, whatever the period.
TLojasVenda PeriodoLojasDemo();
// Today's shifts: two closed in the early afternoon (one short) and one still open.
TCaixasLoja CaixasLojaDemo();
// 101 days up to the server's today, sales 4 200 to 5 999 and 120 to 159 orders a day.
TDiasVenda HistoricoLojaDemo();

}  // namespace ov
