#pragma once

// The fixtures the sales data answers with in demo mode (uvendas_demo.cpp).

#include "sales/uvendas.h"

#include <string>

namespace ov {

// Nine sales of the day of inicio, newest first; the fifth is cancelled.
TVendas VendasDemo(TDateTime inicio);
// One sale with that id, twelve days ago.
TVenda VendaDemo(const std::string& id);

}  // namespace ov
