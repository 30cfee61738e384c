// The settings client in demo mode: nothing is sent, and the settings cards show their samples.

#include "fiscal/uconfiguracoes.h"

#include "core/uapi.h"

namespace ov {

bool ConfiguracoesEnviam() {
    return !EmModoDemo();
}

}  // namespace ov
