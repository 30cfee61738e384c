#pragma once

// The product extras' answers in demo mode, read from and kept in the sample shop's catalogue.

#include "core/uprod.h"

#include <string>

namespace ov {

// Whether the product shows on the online catalogue (an unknown product: shown).
bool VisivelCatalogoDemo(const std::string& id);
void SalvarVisivelCatalogoDemo(const std::string& id, bool visivel);
// A copy of the product added to the catalogue as DuplicarProduto makes it: named with
// NomeDaCopia, no code, hidden from the online catalogue, its label pending. False with a
// message when the product is not there.
bool DuplicarProdutoDemo(const std::string& id, TProd& novo, std::string& erro);
// The product's price and former price as the catalogue holds them.
void CompletarPrecoOriginalDemo(TProd& produto);

}  // namespace ov
