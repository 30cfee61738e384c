/*
 * Demo answers for the product extras, taken from the sample catalogue. Each routine first finds
 * the product by id through Achar, which works on a copy. Changes go back only through
 * GuardarProdutoDemo or SalvarProdutoDemo.
 */
#include "products/uprodextra_demo.h"

#include "core/uprod_demo.h"
#include "products/uprodextra.h"

namespace ov {

namespace uprodextra_demo {

// A linear search that copies the first product with exactly this id into produto. produto is left
// untouched when no product matches.
bool Achar(const std::string& id, TProd& produto) {
    for (const TProd& p : ProdutosBuscaDemo()) {
        if (p.id != id) continue;
        produto = p;
        return true;
    }
    return false;
}

}  // namespace uprodextra_demo

bool VisivelCatalogoDemo(const std::string& id) {
    TProd p;
    return !uprodextra_demo::Achar(id, p) || p.visivel_catalogo != 0;
}

void SalvarVisivelCatalogoDemo(const std::string& id, bool visivel) {
    TProd p;
    if (!uprodextra_demo::Achar(id, p)) return;
    p.visivel_catalogo = visivel ? 1 : 0;
    GuardarProdutoDemo(p);
}

bool DuplicarProdutoDemo(const std::string& id, TProd& novo, std::string& erro) {
    TProd origem;
    if (!uprodextra_demo::Achar(id, origem)) {
        erro = "Este produto não está mais na lista.";
        return false;
    }
    novo = origem;
    // The copy keeps everything else of the source, prices and fiscal codes included, but not its
    // id or its code.
    novo.id.clear();
    novo.codigo.clear();
    novo.nome = NomeDaCopia(origem.nome);
    novo.aguardando_aprovacao = false;
    return SalvarProdutoDemo(novo, true, true, erro);
}

void CompletarPrecoOriginalDemo(TProd& produto) {
    TProd p;
    if (!uprodextra_demo::Achar(produto.id, p)) return;
    produto.preco = p.preco;
    produto.preco_original = p.preco_original;
}

}  // namespace ov
