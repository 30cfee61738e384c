#pragma once

// What the product data answers with in demo mode (uprod_demo.cpp): the sample shop's
// catalogue and categories (core/ulojaexemplo.h), searched with the real search's matching,
// and the demo edits, which change the shop in memory and send nothing.

#include "core/uprod.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace ov {

// The sample shop's whole catalogue as it stands (demo edits included), in catalogue order.
TProds ProdutosBuscaDemo();
// One page of the demo search: the catalogue filtered by what was typed with the real
// search's matching (name and code; a code equal to the query first), from match inicio on;
// soAguardando keeps only the products waiting for approval.
void BuscarProdutosDemo(std::string_view texto, size_t inicio, bool soAguardando, TProds& lista,
                        bool& temMais);
// The products whose price label waits to be printed, by name (as the server orders them).
TProds EtiquetasDemo();
// The shop's categories by name.
TCats CategoriasDemo();
// The catalogue's mark in demo mode (MarcaCatalogo): the sample shop's version, which every
// demo change (a save, goods that came in, a sale) moves.
uint64_t MarcaCatalogoDemo();

// A save: the product replaces its row in the catalogue (found by id), or a new one is added
// with the next id, hidden from the online catalogue. etiqueta puts its price label on the
// pending list. False with a message when the product is no longer there.
bool SalvarProdutoDemo(TProd& produto, bool novo, bool etiqueta, std::string& erro);
// Removes the product from the catalogue.
void ExcluirProdutoDemo(const std::string& id);
// Puts a product into the catalogue as it is (replacing the one with its id, or appended).
void GuardarProdutoDemo(const TProd& produto);
// Clears the product's waiting-for-approval mark; false with a message when it has no price.
bool AprovarProdutoDemo(const std::string& id, std::string& erro);
// Puts the product's price label on the pending list, or takes it off.
void MarcarEtiquetaDemo(const std::string& id, bool pendente);
// Adds delta to the product's stock; novoEstoque is the stock after it. False when there is
// no such product.
bool MexerEstoqueDemo(const std::string& id, double delta, double& novoEstoque);
// Categories: a new one gets the next id ("c7"...); a deleted one leaves its products
// without a category.
std::string CriarCategoriaDemo(std::string_view nome);
void RenomearCategoriaDemo(const std::string& id, std::string_view nome);
void ExcluirCategoriaDemo(const std::string& id);

}  // namespace ov
