// The demo's side menu: its optional entries follow its scenes, never a remembered shop.

#include "shell/umenuopcional.h"

#include "core/uapi.h"

namespace ov {

bool MenuOpcionalLembrado() {
    return !EmModoDemo();
}

}  // namespace ov
