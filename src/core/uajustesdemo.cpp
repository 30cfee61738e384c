#include "core/uajustesdemo.h"

#include <utility>

namespace ov {

namespace uajustesdemo {

// Read and written on the interface thread only.
TAjustesDemo& Ajustes() {
    static TAjustesDemo ajustes;
    return ajustes;
}

}  // namespace uajustesdemo

const TAjustesDemo& AjustesDemo() {
    return uajustesdemo::Ajustes();
}

void DefinirAjustesDemo(TAjustesDemo ajustes) {
    uajustesdemo::Ajustes() = std::move(ajustes);
}

void AlterarAjustesDemo(const std::function<void(TAjustesDemo&)>& alteracao) {
    alteracao(uajustesdemo::Ajustes());
}

}  // namespace ov
