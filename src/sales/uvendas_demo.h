#pragma once

// The sales of demo mode (uvendas_demo.cpp): the sample shop's sales as the terminals would
// have written them.

#include "core/ulojaexemplo.h"
#include "sales/uvendas.h"

#include <string>

namespace ov {

// One sample sale as the sales history reads it: its lines (the ones still in the cart), the
// form or forms it was paid with, cash received and change, channel, NFC-e and cancellation.
TVenda ConverterVendaExemplo(const TLojaExemplo& loja, const TVendaExemplo& venda);
// The sample sales made in [inicio, fim), newest first, as the backend lists them.
TVendas VendasDemo(TDateTime inicio, TDateTime fim);
// The sample sale with that id; false when the shop has none.
bool VendaDemo(const std::string& id, TVenda& venda);

}  // namespace ov
