#pragma once

// The consolidated view's answers in demo mode (uconsolidado_demo.cpp). The owner's own shop
// is the sample shop (core/ulojaexemplo.h): its cash shifts and their sales. The group's two
// other shops are derived from it, shift by shift (its amounts scaled, one of them growing, its
// operators renamed; the newest shop opened 30 days ago), so every figure of every shop is a sum of
// shift rows: a day of the history is the sum of that day's shifts, a period the sum of its days.
// The three shops are worked out once per change of the sample shop (or of the day) and kept.

#include "analytics/uconsolidado.h"

#include <string>

namespace ov {

// The three shops, the user's own first; the change computed where the 30 days before sold.
TLojasComp ResumoLojasDemo();
// The three shops' sales and orders from de to ate (both days included).
TLojasVenda PeriodoLojasDemo(TDateTime de, TDateTime ate);
// One shop's shifts opened from de to ate (both days included); carregado false for an
// unknown shop.
TCaixasLoja CaixasLojaDemo(const std::string& empresaId, TDateTime de, TDateTime ate);
// One shop's days up to the server's today, from its first day with a shift.
TDiasVenda HistoricoLojaDemo(const std::string& empresaId);

}  // namespace ov
