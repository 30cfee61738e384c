/*
 * Loads the ABC curve. CarregarCurvaAbc clears the result, then either fills the demo fixture or
 * posts {"acao": "carregar"} through ChamarAcaoCurvaAbc. LerCurvaAbc then copies the reply's root
 * into the curve, reading the totals and sem_nome from "dados" and each element of "itens" through
 * LerItemAbc.
 */
#include "analytics/ucurvaabc.h"

#include "analytics/ucontagemjson.h"
#include "core/uacaosite.h"
#include "core/uapi.h"

namespace ov {

namespace ucurvaabc {

const std::string kCaminho = "/api/pdv/curva-abc";
constexpr int kTempoMs = 60000;
const std::string kSemInternet = "Sem internet. A Curva ABC só funciona com internet.";

}  // namespace ucurvaabc

bool ChamarAcaoCurvaAbc(const std::string& corpo, TDocumentoJson& resposta, std::string& erro) {
    // Every call goes to the same path, with the 60000 ms limit and the offline text kSemInternet.
    return ChamarAcaoSite("POST", ucurvaabc::kCaminho, corpo, ucurvaabc::kTempoMs,
                          ucurvaabc::kSemInternet, resposta, erro);
}

bool CarregarCurvaAbc(TCurvaAbc& curva, std::string& erro) {
    // Cleared first, so a failed call returns false with an empty curve and no data left from an
    // earlier call.
    curva = TCurvaAbc{};
    erro.clear();
    if (EmModoDemo()) {
        PreencherCurvaAbcDemo(curva);
        return true;
    }
    TDocumentoJson resposta;
    if (!ChamarAcaoCurvaAbc(TObjetoJson().Texto("acao", "carregar").Json(), resposta, erro))
        return false;
    LerCurvaAbc(resposta.Raiz(), curva);
    return true;
}

void LerCurvaAbc(const TElementoJson& raiz, TCurvaAbc& curva) {
    curva.periodo = LerTextoJson(raiz, "periodo");
    TElementoJson dados;
    LerObjetoJson(raiz, "dados", dados);  // a null element when absent: every field stays 0
    curva.itens_vendidos = LerContagemJson(dados, "itens_vendidos");
    curva.catalogo = LerContagemJson(dados, "catalogo");
    TElementoJson semNome;
    // sem_nome lives inside dados; when it is absent, its amount and sales read as 0.
    LerObjetoJson(dados, "sem_nome", semNome);
    curva.semNomeValor = LerNumeroJson(semNome, "valor");
    curva.semNomeVendas = LerContagemJson(semNome, "vendas");
    TListaElementosJson itens;
    LerListaJson(dados, "itens", itens);
    curva.itens.reserve(itens.size());
    // The backend's order and classes, exactly: equal revenues are never reordered.
    for (TElementoJson e : itens)
        curva.itens.push_back(LerItemAbc(e));
}

TItemAbc LerItemAbc(const TElementoJson& objeto) {
    TItemAbc item;
    item.produto_id = LerTextoJson(objeto, "produto_id");
    item.nome = LerTextoJson(objeto, "nome");
    item.categoria = LerTextoJson(objeto, "categoria");
    const std::string classe = LerTextoJson(objeto, "classe");
    // Only the first character is kept: "AB" gives 'A', and an empty or missing class gives 'C'.
    item.classe = classe.empty() ? 'C' : classe.front();
    item.faturamento = LerNumeroJson(objeto, "faturamento");
    item.quantidade = LerNumeroJson(objeto, "quantidade");
    item.acumulado_pct = LerNumeroJson(objeto, "acumulado_pct");
    item.cupons = LerContagemJson(objeto, "cupons");
    item.por_peso = LerLogicoJson(objeto, "por_peso");
    return item;
}

}  // namespace ov
