// The Food page's demo menu and store (no request is made in demo mode): the sample shop's
// catalogue (core/ulojaexemplo.h) as its iFood menu, priced by the price table's rule with the
// sample settings (PrecoFoodDemo), and its opening hours as the store's.

#include "food/uifood.h"

#include "core/uapi.h"
#include "core/udatahora.h"
#include "core/ulojaexemplo.h"
#include "food/ucomplementos.h"
#include "food/ufoodextra.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace ov {

bool IfoodEnviaAcoes() {
    return !EmModoDemo();
}

bool FoodDaLojaDeExemplo(bool& vende) {
    if (!EmModoDemo()) return false;
    bool ifood = false, noventaENove = false;
    LerLojaExemplo([&](const TLojaExemplo& loja) {
        for (const TVendaExemplo& v : loja.vendas) {
            ifood = ifood || v.canal == "ifood";
            noventaENove = noventaENove || v.canal == "99";
        }
    });
    vende = ifood || noventaENove;
    // The shop is linked to each platform it has orders from, as the backend's summary would
    // say: every page that asks (Food, Configurar) sees the same connection.
    IfoodConectado = ifood;
    IfoodConectado99 = noventaENove;
    IfoodAutorizado = ifood ? 1 : -1;
    return true;
}

bool CardapioDeExemploIfood(TCategoriasIf& categorias, TProdutosIf& produtos) {
    if (!EmModoDemo()) return false;
    MontarCardapioDemoIfood(categorias, produtos);
    return true;
}

bool LojaDeExemploIfood(TLojaIf& loja) {
    if (!EmModoDemo()) return false;
    MontarLojaDemoIfood(loja);
    return true;
}

void PreencherItemDemoIfood(TItemIf& item, const std::string& id, const std::string& nome,
                            const std::string& codigo, double preco, bool disponivel) {
    item = TItemIf{};
    item.Id = id;
    item.Nome = nome;
    item.CodigoExterno = codigo;
    item.Preco = preco;
    item.PrecoOriginal = preco;
    item.Disponivel = disponivel;
}

void PreencherOpcaoDemoIfood(TOpcaoIf& opcao, const std::string& id, const std::string& nome,
                             double preco, bool disponivel) {
    opcao.Id = id;
    opcao.Nome = nome;
    opcao.Preco = preco;
    opcao.Disponivel = disponivel;
}

namespace uifood_demo {

// On sale on iFood: in stock and not past its date.
bool Disponivel(const TProd& p, const std::string& hoje) {
    const bool vencido = !p.validade.empty() && p.validade != "?" && p.validade < hoje;
    return p.estoque > 0 && !vencido;
}

// The bakery leads the delivery menu; the cleaning shelf is on it but paused.
constexpr const char* kPrimeira = "c4";
constexpr const char* kPausada = "c6";

}  // namespace uifood_demo

void MontarCardapioDemoIfood(TCategoriasIf& categorias, TProdutosIf& produtos) {
    namespace d = uifood_demo;
    categorias.clear();
    produtos.clear();
    const std::string hoje = FormatarDataHora(ObterHojeServidor(), "yyyy-mm-dd");
    // Read before the shop: the groups read it themselves.
    const TGruposComp doFormulario = GruposComplementosDemo();
    LerLojaExemplo([&](const TLojaExemplo& loja) {
        std::vector<const TCat*> ordem;
        for (const TCat& c : loja.categorias)
            if (c.id == d::kPrimeira) ordem.push_back(&c);
        for (const TCat& c : loja.categorias)
            if (c.id != d::kPrimeira) ordem.push_back(&c);
        // The add-on groups of the menu's first item: the ones its product's form shows
        // (GruposDeExemploComplementos), each option at its product's iFood price when it is
        // charged, free when it is an ingredient; the same as the catalogue lists them.
        std::vector<TGrupoIf> grupos;
        std::string gruposJson = "[";
        for (const TGrupoComp& g : doFormulario) {
            TGrupoIf grupo;
            grupo.Id = UuidExemplo("grupo|" + g.Nome);
            grupo.Nome = g.Nome;
            grupo.Minimo = g.Minimo;
            grupo.Maximo = g.Maximo >= 0 ? g.Maximo : static_cast<int>(g.Opcoes.size());
            if (!grupos.empty()) gruposJson += ",";
            gruposJson += "{\"nome\":" + FormatarTextoJson(g.Nome) +
                          ",\"minimo\":" + std::to_string(grupo.Minimo) +
                          ",\"maximo\":" + std::to_string(grupo.Maximo) + ",\"opcoes\":[";
            for (const TOpcaoComp& o : g.Opcoes)
                for (const TProd& p : loja.produtos)
                    if (p.nome == o.Nome) {
                        TOpcaoIf opcao;
                        PreencherOpcaoDemoIfood(opcao, UuidExemplo("opcao|" + g.Nome + "|" + p.id),
                                                p.nome, o.Preco > 0 ? PrecoFoodDemo(p, 1) : 0,
                                                d::Disponivel(p, hoje));
                        if (!grupo.Opcoes.empty()) gruposJson += ",";
                        gruposJson += "{\"nome\":" + FormatarTextoJson(p.nome) +
                                      ",\"preco\":" + FormatarNumeroJson(opcao.Preco) + "}";
                        grupo.Opcoes.push_back(std::move(opcao));
                    }
            gruposJson += "]}";
            grupos.push_back(std::move(grupo));
        }
        gruposJson += "]";
        std::string gruposDe;  // the product whose item carries the group
        for (const TCat* c : ordem) {
            TCategoriaIf cat;
            cat.Id = UuidExemplo("categoria|" + c->id);
            cat.Nome = c->nome;
            cat.CodigoExterno = c->id;
            cat.Indice = static_cast<int>(categorias.size());
            cat.Disponivel = c->id != d::kPausada;
            for (const TProd& p : loja.produtos) {
                if (p.categoria_id != c->id || p.visivel_catalogo == 0) continue;
                TItemIf item;
                // The pack of bread has no catalogue code: nothing at the counter is it.
                PreencherItemDemoIfood(item, IdItemIfoodDemo(p), NomeIfoodDemo(p),
                                       PacoteIfoodDemo(p) ? std::string() : std::string(p.codigo),
                                       PrecoItemIfoodDemo(p), d::Disponivel(p, hoje));
                // A product with a bar code has the maker's photo; what is weighed has none.
                if (p.codigo.size() == 13) item.CaminhoImagem = "fotos/" + p.codigo + ".jpg";
                // Fresh bread goes out only while the oven works.
                item.TemHorario = PacoteIfoodDemo(p);
                if (cat.Itens.empty() && c->id == d::kPrimeira) {
                    item.Descricao = "Seis pães franceses saídos do forno.";
                    item.Grupos = grupos;
                    gruposDe = p.id;
                }
                cat.Itens.push_back(std::move(item));
            }
            if (!cat.Itens.empty()) categorias.push_back(std::move(cat));
        }
        // The catalogue as the menu editor searches it: every product the menu offers, its
        // iFood price.
        for (const TProd& p : loja.produtos) {
            if (p.visivel_catalogo == 0) continue;
            TProdutoIf x;
            x.Id = p.id;
            x.Codigo = p.codigo;
            x.Nome = p.nome;
            x.PrecoIfood = PrecoFoodDemo(p, 1);
            x.TemPrecoIfood = true;
            if (p.id == gruposDe) {
                x.QtdGrupos = static_cast<int>(grupos.size());
                x.GruposJson = gruposJson;
            }
            produtos.push_back(std::move(x));
        }
    });
}

namespace uifood_demo {

// The store's hours as the sample shop keeps them: delivery runs while the tills do, each
// weekday (0 Sunday) from the earliest opening of its closed shifts to the latest closing, on
// the hour, in minutes from midnight; a day without shifts has fecha <= abre.
struct THorasSemana {
    std::array<int, 7> abre, fecha;
};

THorasSemana HorasDaLoja(const TLojaExemplo& l) {
    THorasSemana h;
    h.abre.fill(24 * 60);
    h.fecha.fill(-1);
    for (const TTurnoExemplo& t : l.turnos) {
        if (t.Aberto()) continue;
        const size_t dia = static_cast<size_t>((static_cast<int64_t>(std::floor(t.aberto_em)) - 1) %
                                               7);  // 0 Sunday
        // The civil clock (to the millisecond) gives a shift opened at 07:00:00 its 7 h, where
        // the day fraction times 24 may fall short of it.
        const TDataHoraCivil abre = DecodificarDataHora(t.aberto_em);
        const TDataHoraCivil fecha = DecodificarDataHora(t.fechado_em);
        const int dias = static_cast<int>(SoData(t.fechado_em) - SoData(t.aberto_em));
        h.abre[dia] = std::min(h.abre[dia], abre.Hora * 60);
        h.fecha[dia] = std::max(h.fecha[dia], dias * 24 * 60 + fecha.Hora * 60);
    }
    return h;
}

// Whether the server's now falls inside the store's hours of its weekday.
bool DentroDoHorario(const THorasSemana& h, TDateTime agora) {
    const size_t dia = static_cast<size_t>((static_cast<int64_t>(std::floor(agora)) - 1) % 7);
    const TDataHoraCivil c = DecodificarDataHora(agora);
    const int minuto = c.Hora * 60 + c.Minuto;
    return h.abre[dia] <= minuto && minuto < h.fecha[dia];
}

}  // namespace uifood_demo

bool LojaDeExemploNoHorario() {
    bool dentro = false;
    LerLojaExemplo([&](const TLojaExemplo& l) {
        dentro = uifood_demo::DentroDoHorario(uifood_demo::HorasDaLoja(l), ObterAgoraServidor());
    });
    return dentro;
}

void MontarLojaDemoIfood(TLojaIf& loja) {
    loja = TLojaIf{};
    static const char* const kDias[] = {"SUNDAY",   "MONDAY", "TUESDAY", "WEDNESDAY",
                                        "THURSDAY", "FRIDAY", "SATURDAY"};
    bool dentro = false;
    LerLojaExemplo([&](const TLojaExemplo& l) {
        loja.Nome = l.nome;
        loja.Endereco = "Rua Vergueiro, 2145 - " + l.cidade + " - " + l.uf;
        const uifood_demo::THorasSemana h = uifood_demo::HorasDaLoja(l);
        dentro = uifood_demo::DentroDoHorario(h, ObterAgoraServidor());
        auto hora = [](int minutos) {
            char texto[16];
            std::snprintf(texto, sizeof texto, "%02d:%02d", minutos / 60 % 24, minutos % 60);
            return std::string(texto);
        };
        // Monday first, as the store's week reads.
        for (int k = 1; k <= 7; ++k) {
            const size_t dia = static_cast<size_t>(k % 7);
            if (h.fecha[dia] <= h.abre[dia]) continue;
            loja.Turnos.push_back(
                {kDias[dia], hora(h.abre[dia]), hora(h.fecha[dia]), h.fecha[dia]});
        }
    });
    // Open while its hours hold now, closed outside them, as iFood reports a store.
    TStatusIf status;
    status.Operacao = "delivery";
    status.Estado = dentro ? "OK" : "CLOSED";
    status.Titulo = dentro ? "Loja aberta" : "Loja fechada";
    status.Validacoes = {
        {true, "Loja conectada",
         dentro ? "Recebendo pedidos normalmente." : "Recebe pedidos no próximo horário."},
        dentro ? TValidacaoIf{true, "Horário de funcionamento", "Dentro do horário cadastrado."}
               : TValidacaoIf{false, "Horário de funcionamento", "Fora do horário cadastrado."}};
    loja.Status.push_back(status);
}

}  // namespace ov
