#pragma once

// The cash shifts of demo mode (ucaixa_demo.cpp): the sample shop's shifts with the figures
// their own sales and movements add up to. The shift detail (sales/ucaixadet_demo.cpp) reads
// the same conversion, so a shift shows the same figures in the list, its detail and its report.

#include "core/ucaixa.h"
#include "core/ulojaexemplo.h"

#include <string>

namespace ov {

// One sample shift as the cash page lists it: its sales (not cancelled) per payment form, their
// count and total, the cancelled sales, and, once closed, the expected and counted amounts per
// form. Expected cash is the opening float plus the cash sales, less withdrawals, plus top-ups,
// less expenses; counted is expected plus the shift's difference. An open shift's expected cash
// is what the drawer should hold now.
TTurno ConverterTurnoExemplo(const TLojaExemplo& loja, const TTurnoExemplo& turno);
// The shift's cash movements, oldest first, each item taken off a cart among them
// ("cancelamento_item", as the terminals record it).
TMovs MovimentosTurnoExemplo(const TLojaExemplo& loja, const std::string& turnoId);
// Whether a sample sale's buyer on the credit book is a staff member (the staff wallet).
bool NaCarteiraExemplo(const TLojaExemplo& loja, const TVendaExemplo& venda);

// The sample shifts opened in [inicio, fim), newest opening first.
TTurnos TurnosDemo(TDateTime inicio, TDateTime fim);
// The movements of one sample shift; none for an unknown id.
TMovs MovimentosDemo(const std::string& sessaoId);

// Adds one sale to the shift's sums per payment method ("Outros" for an empty method).
void SomarVendaNaForma(TTurno& turno, const std::string& forma, double valor);

}  // namespace ov
