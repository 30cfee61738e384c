#pragma once

// The timeline client's answer in the showcase, read from the sample shop.

#include "products/ulinhaprod.h"

#include <string>

namespace ov {

// One page of the product's history in the showcase: its sales (and their cancellations) and
// the purchases entered into stock, from the sample shop, newest first, with its registration
// last. The cursor is how many events the earlier pages gave. False outside the showcase,
// where the server is asked.
bool LinhaProdutoDemo(const std::string& id, const std::string& cursor, TEventosProd& eventos,
                      std::string& proximo);

}  // namespace ov
