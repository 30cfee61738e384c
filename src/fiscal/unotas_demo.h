#pragma once

// The fiscal-notes client's fixtures in demo mode (unotas_demo.cpp).

#include "fiscal/unotas.h"

namespace ov {

// Three NF-e of the last days: two authorised, one rejected.
TNotasHist HistoricoNotasDemo();
// Three sales on the credit book, not paid, none in a note yet.
TPedsNota PedidosNotaDemo();

}  // namespace ov
