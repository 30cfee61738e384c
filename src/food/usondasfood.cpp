#include "food/usondasfood.h"

#include "food/uifood.h"
#include "food/uifoodpg.h"
#include "food/ureservas.h"
#include "widgets/usondas.h"

namespace ov {

namespace usondasfood {

// The reservations client answers in demo mode too (its sample tables).
TRespostaSonda SondarReservas() {
    TRespostaSonda resposta;
    int mesas = 0;
    if (!CarregarQtdMesas(mesas)) return resposta;
    resposta.Estado = TEstadoSonda::Respondeu;
    resposta.Entradas = {{"reservas", mesas > 0}};
    return resposta;
}

TRespostaSonda SondarFood() {
    TRespostaSonda resposta;
    // Nothing is sent in demo mode: the entry shows when the sample shop sells on the delivery
    // platforms, the connection is the sample's (pages that were not told otherwise read it),
    // and the demo's Food scenes set the page's state themselves.
    if (!IfoodEnviaAcoes()) {
        bool vendeNoFood = false;
        if (!FoodDaLojaDeExemplo(vendeNoFood)) {
            resposta.Estado = TEstadoSonda::Dispensada;
            return resposta;
        }
        resposta.Estado = TEstadoSonda::Respondeu;
        resposta.Entradas = {{"food", vendeNoFood}};
        return resposta;
    }
    bool conectado = false, podeEditar = false, tabelaFood = false;
    if (!LerResumoIfood(conectado, podeEditar, tabelaFood)) return resposta;
    resposta.Estado = TEstadoSonda::Respondeu;
    resposta.Entradas = {{"food", conectado || tabelaFood || podeEditar}};
    resposta.PaginaEntrega = "food";
    resposta.Entregar = [conectado, podeEditar](TPagina& pagina) {
        if (auto* food = dynamic_cast<TPaginaIfood*>(&pagina))
            food->DefinirEstadoFood(conectado, IfoodConectado99, podeEditar, IfoodAutorizado);
    };
    return resposta;
}

}  // namespace usondasfood

void RegistrarSondasFood() {
    RegistrarSondaStatus({"reservas", usondasfood::SondarReservas, {}});
    RegistrarSondaStatus({"food", usondasfood::SondarFood, LimparEstadoIfood});
}

}  // namespace ov
