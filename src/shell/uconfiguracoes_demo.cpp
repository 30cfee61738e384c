// The settings client in demo mode: nothing is sent, and the action says so.

#include "shell/uconfiguracoes.h"

#include "core/uapi.h"

namespace ov {

std::string ConfiguracoesSemEnvio() {
    return EmModoDemo() ? std::string(kDemoConfiguracoes) : std::string();
}

}  // namespace ov
