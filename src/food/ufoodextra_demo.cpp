// The delivery panels in demo mode: nothing is sent.

#include "food/ufoodextra.h"

#include "core/uapi.h"

namespace ov {

bool FoodExtraEnviaAcoes() {
    return !EmModoDemo();
}

}  // namespace ov
