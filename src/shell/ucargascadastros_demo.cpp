// The demo's stores answer from their samples: nothing is loaded from the server.

#include "shell/ucargascadastros.h"

#include "core/uapi.h"

namespace ov {

bool CargasCadastrosNoServidor() {
    return !EmModoDemo();
}

}  // namespace ov
