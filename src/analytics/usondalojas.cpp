#include "analytics/usondalojas.h"

#include "analytics/uconsolidado.h"
#include "core/uapi.h"
#include "widgets/usondas.h"

#include <string>

namespace ov {

namespace usondalojas {

TRespostaSonda SondarLojas() {
    TRespostaSonda resposta;
    // The demo's sample shops would show entries the scenes show themselves.
    if (EmModoDemo()) {
        resposta.Estado = TEstadoSonda::Dispensada;
        return resposta;
    }
    TLojasComp lojas;
    std::string erro;
    if (!CarregarResumoLojas(lojas, erro)) return resposta;
    resposta.Estado = TEstadoSonda::Respondeu;
    resposta.Entradas = {{"radar", true}, {"consolidado", lojas.size() > 1}};
    return resposta;
}

}  // namespace usondalojas

void RegistrarSondaLojas() {
    RegistrarSondaStatus({"lojas", usondalojas::SondarLojas, {}});
}

}  // namespace ov
