/*
 * Answers the scale queries in demo mode from the sample shop, read through LerLojaExemplo's
 * callback. Both outputs start cleared, so they stay empty or zero when the callback never runs.
 */
#include "products/ubalancaenv_demo.h"

#include "core/udatahora.h"
#include "core/ulojaexemplo.h"

#include <algorithm>

namespace ov {

int LinhasBalancaDemo() {
    int linhas = 0;
    LerLojaExemplo([&](const TLojaExemplo& loja) {
        linhas = static_cast<int>(std::count_if(loja.produtos.begin(), loja.produtos.end(),
                                                [](const TProd& p) { return p.enviar_balanca; }));
    });
    return linhas;
}

void EstadoBalancaDemo(std::string& ultimoEnvio, int& aguardando) {
    aguardando = 0;
    ultimoEnvio.clear();
    LerLojaExemplo([&](const TLojaExemplo& loja) {
        if (!loja.turnos.empty())
            ultimoEnvio = FormatarDataHora(loja.turnos.back().aberto_em, "dd/mm/yyyy hh:nn");
        // Pending ids with no product, or whose product is not for the scale, are skipped.
        for (const std::string& id : loja.etiquetas_pendentes)
            if (const TProd* p = loja.Produto(id); p && p->enviar_balanca) ++aguardando;
    });
}

}  // namespace ov
