#include "analytics/usondalojas.h"

#include "analytics/uconsolidado.h"
#include "widgets/usondas.h"

#include <string>

namespace ov {

namespace usondalojas {

TRespostaSonda SondarLojas() {
    TRespostaSonda resposta;
    // In demo mode the client answers with the sample shop and its branches, sending nothing.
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
