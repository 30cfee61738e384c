#include "food/ureservas.h"

#include "core/uapi.h"
#include "core/ujson.h"

#include <string>

namespace ov {

bool CarregarQtdMesas(int& qtd) {
    qtd = 0;
    if (EmModoDemo()) {
        qtd = 12;
        return true;
    }
    const std::string empresa = EmpresaId();
    if (empresa.empty()) return false;
    const TRespostaHttp r = ChamarApiComRenovacao(
        "GET",
        "/rest/v1/empresa_salao_config?select=qtd_mesas&empresa_id=eq." + CodificarUrl(empresa));
    if (!r.Respondeu || r.Status != 200) return false;
    TDocumentoJson documento;
    if (!documento.Analisar(r.Corpo)) return false;
    TElementoJson primeiro;
    if (documento.EhLista()) {
        simdjson::dom::array lista = documento.Raiz().get_array().value();
        if (lista.size() > 0 && lista.at(0).get(primeiro) == simdjson::SUCCESS &&
            primeiro.is_object())
            qtd = static_cast<int>(LerInteiroJson(primeiro, "qtd_mesas"));
    }
    return true;
}

}  // namespace ov
