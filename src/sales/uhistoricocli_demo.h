#pragma once

// The samples the history client answers with in demo mode, relative to the
// server's clock: nine events one every 1.7 days back from now, and fixed summaries.

#include "sales/uhistoricocli.h"

namespace ov {

// Purchases with rotating forms and items; the fourth a credit-book payment, the sixth cancelled.
TEventosCli EventosDemoCliente();
// The same nine as wallet orders: the four newest open, the seventh cancelled, the rest paid.
TEventosCli EventosDemoCarteira();
TResumoLinha ResumoDemoCliente();
TResumoLinha ResumoDemoCarteira();

}  // namespace ov
