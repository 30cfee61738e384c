// The Food page's demo menu and store (no request is made in demo mode): the sample shop's
// catalogue (core/ulojaexemplo.h) as its iFood menu, priced by the price table's rule with the
// sample settings (PrecoFoodDemo), and its opening hours as the store's.

#include "food/uifood.h"

#include "core/uapi.h"
#include "core/ulojaexemplo.h"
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
    vende = false;
    LerLojaExemplo([&](const TLojaExemplo& loja) {
        vende = std::any_of(loja.vendas.begin(), loja.vendas.end(), [](const TVendaExemplo& v) {
            return v.canal == "ifood" || v.canal == "99";
        });
    });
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
// What the first bakery item offers with it, by catalogue name.
constexpr std::array<const char*, 3> kAcompanhamentos = {
    "Manteiga com Sal 200g", "Queijo Minas Frescal 500g", "Café Torrado e Moído 500g"};

}  // namespace uifood_demo

void MontarCardapioDemoIfood(TCategoriasIf& categorias, TProdutosIf& produtos) {
    namespace d = uifood_demo;
    categorias.clear();
    produtos.clear();
    const std::string hoje = FormatarDataHora(ObterHojeServidor(), "yyyy-mm-dd");
    LerLojaExemplo([&](const TLojaExemplo& loja) {
        std::vector<const TCat*> ordem;
        for (const TCat& c : loja.categorias)
            if (c.id == d::kPrimeira) ordem.push_back(&c);
        for (const TCat& c : loja.categorias)
            if (c.id != d::kPrimeira) ordem.push_back(&c);
        // The add-on group of the menu's first item, and the same as the catalogue lists it.
        TGrupoIf grupo;
        grupo.Id = UuidExemplo("grupo|acompanhamentos");
        grupo.Nome = "Acompanhamentos";
        grupo.Minimo = 0;
        grupo.Maximo = 2;
        std::string gruposJson = R"([{"nome":"Acompanhamentos","minimo":0,"maximo":2,"opcoes":[)";
        for (const char* nome : d::kAcompanhamentos)
            for (const TProd& p : loja.produtos)
                if (p.nome == nome) {
                    TOpcaoIf opcao;
                    PreencherOpcaoDemoIfood(opcao, UuidExemplo("opcao|" + p.id), p.nome,
                                            PrecoFoodDemo(p, 1), d::Disponivel(p, hoje));
                    if (!grupo.Opcoes.empty()) gruposJson += ",";
                    gruposJson += "{\"nome\":" + FormatarTextoJson(p.nome) +
                                  ",\"preco\":" + FormatarNumeroJson(opcao.Preco) + "}";
                    grupo.Opcoes.push_back(std::move(opcao));
                }
        gruposJson += "]}]";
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
                                       PrecoFoodDemo(p, 1), d::Disponivel(p, hoje));
                // A product with a bar code has the maker's photo; what is weighed has none.
                if (p.codigo.size() == 13) item.CaminhoImagem = "fotos/" + p.codigo + ".jpg";
                // Fresh bread goes out only while the oven works.
                item.TemHorario = PacoteIfoodDemo(p);
                if (cat.Itens.empty() && c->id == d::kPrimeira) {
                    item.Descricao = "Seis pães franceses saídos do forno.";
                    item.Grupos.push_back(grupo);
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
                x.QtdGrupos = 1;
                x.GruposJson = gruposJson;
            }
            produtos.push_back(std::move(x));
        }
    });
}

void MontarLojaDemoIfood(TLojaIf& loja) {
    loja = TLojaIf{};
    TStatusIf status;
    status.Operacao = "delivery";
    status.Estado = "OK";
    status.Titulo = "Loja aberta";
    status.Validacoes = {{true, "Loja conectada", "Recebendo pedidos normalmente."},
                         {true, "Horário de funcionamento", "Dentro do horário cadastrado."}};
    loja.Status.push_back(status);
    // Delivery runs while the tills do: each weekday from the earliest opening of its shifts
    // to the latest closing, on the hour.
    static const char* const kDias[] = {"SUNDAY",   "MONDAY", "TUESDAY", "WEDNESDAY",
                                        "THURSDAY", "FRIDAY", "SATURDAY"};
    LerLojaExemplo([&](const TLojaExemplo& l) {
        loja.Nome = l.nome;
        loja.Endereco = "Rua Vergueiro, 2145 - " + l.cidade + " - " + l.uf;
        std::array<int, 7> abre, fecha;
        abre.fill(24 * 60);
        fecha.fill(-1);
        for (const TTurnoExemplo& t : l.turnos) {
            if (t.Aberto()) continue;
            const int dia = static_cast<int>((static_cast<int64_t>(std::floor(t.aberto_em)) - 1) %
                                             7);  // 0 Sunday
            const int a = static_cast<int>((t.aberto_em - std::floor(t.aberto_em)) * 24) * 60;
            const int f = static_cast<int>((t.fechado_em - std::floor(t.aberto_em)) * 24) * 60;
            abre[static_cast<size_t>(dia)] = std::min(abre[static_cast<size_t>(dia)], a);
            fecha[static_cast<size_t>(dia)] = std::max(fecha[static_cast<size_t>(dia)], f);
        }
        auto hora = [](int minutos) {
            char texto[16];
            std::snprintf(texto, sizeof texto, "%02d:%02d", minutos / 60, minutos % 60);
            return std::string(texto);
        };
        // Monday first, as the store's week reads.
        for (int k = 1; k <= 7; ++k) {
            const size_t dia = static_cast<size_t>(k % 7);
            if (fecha[dia] <= abre[dia]) continue;
            loja.Turnos.push_back({kDias[dia], hora(abre[dia]), hora(fecha[dia]), fecha[dia]});
        }
    });
}

}  // namespace ov
