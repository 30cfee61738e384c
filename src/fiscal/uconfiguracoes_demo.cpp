// The settings client in demo mode: nothing is sent, the action says so, and the settings cards
// show their samples.

#include "fiscal/uconfiguracoes.h"

#include "core/uapi.h"

namespace ov {

bool ConfiguracoesEnviam() {
    return !EmModoDemo();
}

std::string ConfiguracoesSemEnvio() {
    return EmModoDemo() ? std::string(kDemoConfiguracoes) : std::string();
}

}  // namespace ov
