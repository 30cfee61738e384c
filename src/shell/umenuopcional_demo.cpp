// The demo's side menu: its optional entries follow what the polls find in the sample shop (and
// the scenes), never a remembered file.

#include "shell/umenuopcional.h"

#include "core/uapi.h"

namespace ov {

bool MenuOpcionalLembrado() {
    return !EmModoDemo();
}

}  // namespace ov
