#pragma once

// The backend's shared product base: an unknown barcode is asked there, and when the base
// knows it the backend creates the product for the shop and answers it.

#include "core/uprod.h"

#include <string>

namespace ov {

// POST /api/pdv/gtin with {"gtin":"<digits>"} (6000 ms). True with the created product when
// the reply has status 200, passes the site envelope and holds a "produto" object with an id.
bool ProcurarNaBaseGtin(const std::string& digitos, TProd& produto);

}  // namespace ov
