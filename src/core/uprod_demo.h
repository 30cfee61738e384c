#pragma once

// The fixtures the product data answers with in demo mode (uprod_demo.cpp).

#include "core/uprod.h"

#include <string>

namespace ov {

// Twelve groceries: two sold by weight, one out of stock, one below zero, one low, one on
// sale, three hidden from the catalogue, the last waiting for approval.
TProds ProdutosBuscaDemo();
// Four products expiring two days ago, today, in 2 and in 6 days.
TProds ProdutosVencimentoDemo();
// Three products whose NCM is missing or invalid.
TProds ProdutosSemNcmDemo();
// Two products sold by weight with their price label pending.
TProds EtiquetasDemo();
// Three categories.
TCats CategoriasDemo();
// The id of a category created in demo mode ("demo-cat-1", "demo-cat-2"...).
std::string NovaCategoriaDemo();

}  // namespace ov
