#include "widgets/uroda.h"

namespace ov {

int TAcumuladorRoda::Somar(int delta) {
    if ((delta > 0 && FResto < 0) || (delta < 0 && FResto > 0)) FResto = 0;
    FResto += delta;
    // Division truncates toward zero, so the rest keeps the sign of the turn.
    const int entalhes = FResto / 120;
    FResto -= entalhes * 120;
    return entalhes;
}

}  // namespace ov
