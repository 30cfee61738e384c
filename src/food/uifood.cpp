#include "food/uifood.h"

#include "core/uacaosite.h"
#include "core/uapi.h"
#include "core/ujson.h"

namespace ov {

bool IfoodConectado = false;
bool IfoodConectado99 = false;
bool IfoodPodeEditar = false;
int IfoodAutorizado = -1;

void LimparEstadoIfood() {
    IfoodConectado = false;
    IfoodConectado99 = false;
    IfoodPodeEditar = false;
    IfoodAutorizado = -1;
}

bool ChamarAcaoIfood(const std::string& corpo, std::string& resposta, std::string& erro) {
    resposta.clear();
    erro.clear();
    const TRespostaHttp r = RequisitarSiteComRenovacao("POST", "/api/pdv/ifood", corpo, 120000);
    if (!r.Respondeu) {
        erro = kSemInternetIfood;
        return false;
    }
    TDocumentoJson objeto;
    if (!ConferirEnvelopeSite(r.Corpo, r.Status, objeto, erro)) return false;
    resposta = r.Corpo;
    return true;
}

bool LerResumoIfood(bool& conectado, bool& podeEditar, bool& tabelaFood) {
    conectado = false;
    podeEditar = false;
    tabelaFood = false;
    std::string resposta, erro;
    if (!ChamarAcaoIfood(R"({"acao":"resumo"})", resposta, erro)) return false;
    TDocumentoJson documento;
    if (!documento.Analisar(resposta) || !documento.EhObjeto()) return false;
    const TElementoJson raiz = documento.Raiz();
    conectado = LerLogicoJson(raiz, "conectado");
    podeEditar = LerLogicoJson(raiz, "podeEditar");
    tabelaFood = LerLogicoJson(raiz, "tabelaFood", conectado);
    IfoodConectado99 = LerLogicoJson(raiz, "conectado99");
    IfoodConectado = conectado;
    IfoodPodeEditar = podeEditar;
    IfoodAutorizado = -1;
    TElementoJson autorizado;
    if (raiz.at_key("autorizado").get(autorizado) == simdjson::SUCCESS && autorizado.is_bool())
        IfoodAutorizado = autorizado.get_bool().value() ? 1 : 0;
    return true;
}

}  // namespace ov
