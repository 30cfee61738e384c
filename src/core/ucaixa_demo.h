#pragma once

// The fixtures the cash data answers with in demo mode (ucaixa_demo.cpp).

#include "core/ucaixa.h"

#include <string>

namespace ov {

// Four shifts: one open and one closed today (short by 10,00), two closed yesterday (exact,
// over by 15,00).
TTurnos TurnosDemo();
// Three movements of today: a withdrawal, a top-up and an expense.
TMovs MovimentosDemo();

// Adds one sale to the shift's sums per payment method ("Outros" for an empty method).
void SomarVendaNaForma(TTurno& turno, const std::string& forma, double valor);

}  // namespace ov
