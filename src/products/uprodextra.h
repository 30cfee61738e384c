#pragma once

// The product columns the local record (TProd) does not carry: catalogue visibility, the sale
// step, the product's fiscal classification and the own-production flag. They are read and
// written straight through the REST interface, always online and never through the offline
// queue. Here also the one change of some columns of one product, which the photo and the
// fiscal panel use too, and the server-side copy of a product with its variations and add-on
// groups. Every routine answers with a success flag and a Portuguese message; none throws.
// Interface thread (the requests block it, as the product form expects).

#include "core/ujson.h"

#include <string>
#include <string_view>

namespace ov {

struct TProd;

// One product's extra columns; empty texts, false flags and step 0 until read.
struct TProdExtra {
    bool visivel_catalogo = false;
    double passo_venda = 0;  // the quantity a sale moves in; 0 none
    std::string cfop;
    std::string cfop_nfe;  // only where it differs; empty: the tax regime's default
    std::string cest;
    std::string origem_mercadoria;  // one digit "0".."8"; empty: not informed
    std::string cst_csosn;
    std::string pis_cofins_cst;  // only where it differs; empty: the tax regime's default
    std::string cclass_trib;     // empty: automatic by NCM
    bool producao_propria = false;
};

// PATCHes the columns of corpo (a JSON object) on one product. True when the server changed
// it (204, or 200 with the changed row); then the site hears that the catalogue changed. Demo
// mode: true without a request.
bool AtualizarCamposProduto(const std::string& id, const std::string& corpo, std::string& mensagem);
// Reads the extra columns of one product (demo mode: the fixture record).
bool CarregarProdExtra(const std::string& id, TProdExtra& extra, std::string& mensagem);
bool SalvarVisivelCatalogo(const std::string& id, bool visivel, std::string& mensagem);
// A step above 0 goes with at most three decimals; 0 or less clears it (null).
bool SalvarPassoVenda(const std::string& id, double passo, std::string& mensagem);
// The fiscal columns and the own-production flag; empty codes are sent as null.
bool SalvarFiscalProduto(const std::string& id, const TProdExtra& extra, std::string& mensagem);

// Copies a product on the server with its variations and add-on groups. True when the copy
// exists on the server; novo is then the copy, already in the local list, and aviso may say
// what could not be copied along. False with erro otherwise (nothing changes locally).
bool DuplicarProduto(const std::string& id, TProd& novo, std::string& aviso, std::string& erro);

// "null" when the trimmed text is empty, else the trimmed text as a JSON string.
std::string TextoJsonOuNulo(std::string_view texto);
// The member as text when it is a JSON string or number (5102 gives "5102"); empty when it is
// absent, null or of another kind.
std::string LerCampoTextoJson(const TElementoJson& objeto, std::string_view nome);

// The copy's name: " (cópia)" appended, the name first cut to 52 characters (not bytes) when
// the result would pass 60.
std::string NomeDaCopia(std::string_view nome);

// A product whose promotional state is not known (preco_original below zero) gets its price
// and original price from the server (no original price reads 0); nothing changes when the
// server does not answer, nor in the showcase.
void CompletarPrecoOriginal(TProd& produto);
// The company's option that computed prices end in 9 (always on in the showcase); off when
// it cannot be read.
bool LerPrecoTerminar9();

}  // namespace ov
