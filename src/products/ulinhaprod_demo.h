#pragma once

// The timeline client's sample answer in the showcase.

#include "products/ulinhaprod.h"

namespace ov {

// The showcase's history of a product (one event of each kind, the newest first, an hour or
// so apart); false outside the showcase, where the server is asked.
bool LinhaProdutoDemo(TEventosProd& eventos);

}  // namespace ov
