/*
 * Asks the site's GTIN action about a barcode and reads the "produto" object of its reply into a
 * TProd. produto is reset first, so any failure (the call, a status other than 200, no object, no
 * id) leaves it empty.
 */
#include "products/ugtin.h"

#include "core/uacaosite.h"
#include "core/ujson.h"

namespace ov {

bool ProcurarNaBaseGtin(const std::string& digitos, TProd& produto) {
    produto = TProd();
    TDocumentoJson resposta;
    std::string erro;
    int status = 0;
    if (!ChamarAcaoSite("POST", "/api/pdv/gtin", TObjetoJson().Texto("gtin", digitos).Json(), 6000,
                        {}, resposta, erro, &status) ||
        status != 200)
        return false;
    TElementoJson objeto;
    if (!LerObjetoJson(resposta.Raiz(), "produto", objeto)) return false;
    produto = LerProdutoJson(objeto);
    return !produto.id.empty();
}

}  // namespace ov
