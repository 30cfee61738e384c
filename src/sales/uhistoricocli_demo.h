#pragma once

// What the history client answers in demo mode (uhistoricocli_demo.cpp): a person's sales,
// credit-book payments and staff-wallet purchases from the sample shop (core/ulojaexemplo.h),
// and the summaries computed from the same rows.

#include "sales/uhistoricocli.h"

#include <string>

namespace ov {

// A customer's sales (cancelled ones marked) and credit-book payments older than the cursor
// (all with an empty one), newest first.
TEventosCli EventosDemoCliente(const std::string& clienteId, const std::string& cursor);
// A staff member's wallet purchases older than the cursor, newest first: the open ones at what
// they still owe, the paid ones with the day they were paid.
TEventosCli EventosDemoCarteira(const std::string& funcionarioId, const std::string& cursor);
// The summaries of the same sales: count, cancelled, sum, first and last.
TResumoLinha ResumoDemoCliente(const std::string& clienteId);
TResumoLinha ResumoDemoCarteira(const std::string& funcionarioId);

}  // namespace ov
