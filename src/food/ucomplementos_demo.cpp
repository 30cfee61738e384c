// The add-on groups in demo mode: groups made of the sample shop's catalogue (its names and
// counter prices), and nothing is sent.

#include "food/ucomplementos.h"

#include "core/uapi.h"
#include "core/ulojaexemplo.h"

#include <initializer_list>

namespace ov {

bool ComplementosEnviam() {
    return !EmModoDemo();
}

TGruposComp GruposComplementosDemo() {
    // A breakfast from the bakery counter: something to spread, at the catalogue's price, and
    // what goes in the sandwich, at no charge.
    TGrupoComp acompanha{"Acompanhamentos", "adicional", 0, 1, {}};
    TGrupoComp recheio{"Recheio", "ingrediente", 0, -1, {}};
    LerLojaExemplo([&](const TLojaExemplo& loja) {
        auto opcoes = [&](TGrupoComp& grupo, std::initializer_list<const char*> nomes) {
            for (const char* nome : nomes)
                for (const TProd& p : loja.produtos)
                    if (p.nome == nome)
                        grupo.Opcoes.push_back({p.nome, grupo.Tipo == "adicional" ? p.preco : 0});
        };
        opcoes(acompanha, {"Manteiga com Sal 200g", "Iogurte Natural 170g", "Leite Integral 1L"});
        opcoes(recheio, {"Queijo Muçarela", "Tomate Italiano", "Alface Crespa"});
    });
    return {acompanha, recheio};
}

bool GruposDeExemploComplementos(TGruposComp& grupos) {
    if (!EmModoDemo()) return false;
    grupos = GruposComplementosDemo();
    return true;
}

}  // namespace ov
