// The add-on groups in demo mode: a sample product's groups, and nothing is sent.

#include "food/ucomplementos.h"

#include "core/uapi.h"

namespace ov {

bool ComplementosEnviam() {
    return !EmModoDemo();
}

bool GruposDeExemploComplementos(TGruposComp& grupos) {
    if (!EmModoDemo()) return false;
    grupos = {{"Borda", "adicional", 0, 1, {{"Catupiry", 8.0}, {"Cheddar", 8.0}}},
              {"Ingredientes", "ingrediente", 0, -1, {{"Cebola", 0}, {"Azeitona", 0}}}};
    return true;
}

}  // namespace ov
