// The main window in demo mode: the portal and the update only say why they do nothing, and
// the background work sends nothing.

#include "shell/uenviosjanela.h"

#include "core/uapi.h"

namespace ov {

std::string PortalSemEnvio() {
    return EmModoDemo() ? "No modo de exemplo o Portal não abre o site." : std::string();
}

std::string AtualizacaoSemEnvio() {
    return EmModoDemo() ? "No modo de exemplo o Orvalis não se atualiza." : std::string();
}

bool ServicosJanelaEnviam() {
    return !EmModoDemo();
}

}  // namespace ov
