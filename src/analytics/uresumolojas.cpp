/*
 * Fills the shop comparison list in one of two ways. In demo mode it builds three sample shops
 * locally. Otherwise it posts the "resumo" action and turns each entry of the reply's "lojas" list
 * into a TLojaComp. The demo shops' variation is computed here, while a reply's variation is taken
 * as the server sent it.
 */
#include "analytics/uresumolojas.h"

#include "core/uacaosite.h"
#include "core/uapi.h"
#include "core/ujson.h"

namespace ov {

namespace uresumolojas {

// The variation is set only when the previous month is above zero, so there is no division by
// zero: 48210.50 against 45100.00 gives 3110.50 / 45100 × 100 ≈ 6.90%.
TLojaComp LojaDemo(const char* id, const char* nome, bool propria, double vendas30,
                   double anterior) {
    TLojaComp loja;
    loja.empresaId = id;
    loja.nome = nome;
    loja.ehPropria = propria;
    loja.vendas30 = vendas30;
    loja.vendasMesAnterior = anterior;
    loja.temVariacao = anterior > 0;
    if (loja.temVariacao) loja.variacaoPct = (vendas30 - anterior) / anterior * 100.0;
    return loja;
}

}  // namespace uresumolojas

bool CarregarResumoLojas(TLojasComp& lojas, std::string& erro) {
    // Both outputs are cleared first, so a failed call leaves no stale shops or message.
    lojas.clear();
    erro.clear();
    if (EmModoDemo()) {
        lojas.push_back(
            uresumolojas::LojaDemo("demo0", "Loja do Centro", true, 48210.50, 45100.00));
        lojas.push_back(
            uresumolojas::LojaDemo("demo1", "Loja do Bairro", false, 31877.90, 33020.40));
        // With a previous month of 0, this shop has no variation and its variacaoPct stays 0.
        lojas.push_back(uresumolojas::LojaDemo("demo2", "Loja da Praia", false, 12940.00, 0));
        return true;
    }
    TDocumentoJson resposta;
    if (!ChamarAcaoSite("POST", "/api/pdv/consolidado", R"({"acao":"resumo","caixas":false})",
                        60000, kSemInternetConsolidado, resposta, erro))
        return false;
    TListaElementosJson lista;
    // A reply without the list still counts as success, with no shops.
    if (!LerListaJson(resposta.Raiz(), "lojas", lista)) return true;
    for (TElementoJson item : lista) {
        TLojaComp loja;
        loja.empresaId = LerTextoJson(item, "empresaId");
        loja.nome = LerTextoJson(item, "nome");
        if (loja.nome.empty()) loja.nome = "Loja";
        loja.ehPropria = LerLogicoJson(item, "ehPropria");
        loja.vendas30 = LerNumeroJson(item, "vendas30");
        loja.vendasMesAnterior = LerNumeroJson(item, "vendasMesAnterior");
        loja.variacaoPct = LerNumeroJson(item, "variacaoPct");
        TElementoJson variacao;
        // The key must exist as a JSON number; the 0 that LerNumeroJson returns cannot tell a
        // missing value apart from a real zero.
        loja.temVariacao = item.is_object() &&
                           item.at_key("variacaoPct").get(variacao) == simdjson::SUCCESS &&
                           variacao.is_number();
        lojas.push_back(std::move(loja));
    }
    return true;
}

}  // namespace ov
