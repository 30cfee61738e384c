// The Food menus, the price table, the linking tab, the add-on groups and the reservations
// agree with the sample shop in demo mode: each row of the table compares what a client
// answers with what the shop holds; the linking search filters the sample by what was typed;
// a reservation made, changed or seated in demo stays in the shop for the rest of the run.
#include "core/ulojaexemplo.h"
#include "food/ucomplementos.h"
#include "food/ufoodextra.h"
#include "food/uifood.h"
#include "food/upainel99.h"
#include "food/ureservas.h"
#include "food/utabelafood.h"
#include "modo_demo_teste.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace teste_food_amostra {

using namespace ov;
using namespace ov::teste;

// Demo-mode fixture. Each test gets a freshly reset sample shop, a copy of it in Loja for the
// expected values, and Hoje, the server's today, which the reservation checks offset by whole
// days.
class FoodAmostra : public TTesteModoDemo {
protected:
    void SetUp() override {
        TTesteModoDemo::SetUp();
        // The reset comes before the copy so Loja holds exactly what the clients read. Teardown
        // resets again because a reservation made in demo stays in the shop for the rest of the
        // run.
        ReiniciarLojaExemplo();
        Loja = CopiaLojaExemplo();
        Hoje = ObterHojeServidor();
    }
    void TearDown() override {
        TTesteModoDemo::TearDown();
        ReiniciarLojaExemplo();
    }

public:
    // Linear search by product code. It returns nullptr when no product has the code; callers then
    // expect -1, so the comparison fails with the item's name rather than crashing.
    const TProd* PorCodigo(const std::string& codigo) const {
        for (const TProd& p : Loja.produtos)
            if (p.codigo == codigo) return &p;
        return nullptr;
    }
    // The number of products with visivel_catalogo set, which every menu and table size is
    // compared against.
    size_t NoCardapio() const {
        size_t n = 0;
        for (const TProd& p : Loja.produtos)
            n += p.visivel_catalogo != 0 ? 1 : 0;
        return n;
    }

    TLojaExemplo Loja;
    TDateTime Hoje = 0;
};

// One comparison: a count or an amount a client answers and what the shop says it is.
struct TConferencia {
    // The label printed beside a failed comparison.
    std::string oque;
    // The value the client answered.
    double mostrado = 0;
    // The shop's value for it; -1 marks a product that could not be found.
    double esperado = 0;
};
using TConferencias = std::vector<TConferencia>;

// A named check that returns its comparisons; it receives the fixture, the shop copy and today.
struct TCaso {
    const char* nome;
    std::function<TConferencias(const FoodAmostra&, const TLojaExemplo&, TDateTime)> conferir;
};

TEST_F(FoodAmostra, EveryRowIsTheShops) {
    const TCaso casos[] = {
        {"the iFood menu: the catalogue shown online, a category its products",
         [](const FoodAmostra& t, const TLojaExemplo& loja, TDateTime) {
             // For each menu category, its item count must equal the shop's catalogue-visible
             // products in the category of the same name. A category showing 4 items against 3
             // such products adds {name, 4, 3} and fails.
             TCategoriasIf cats;
             TProdutosIf prods;
             MontarCardapioDemoIfood(cats, prods);
             TConferencias c;
             size_t itens = 0;
             for (const TCategoriaIf& cat : cats) {
                 size_t daLoja = 0;
                 for (const TProd& p : loja.produtos)
                     for (const TCat& lc : loja.categorias)
                         if (lc.nome == cat.Nome && p.categoria_id == lc.id &&
                             p.visivel_catalogo != 0)
                             ++daLoja;
                 c.push_back({cat.Nome, static_cast<double>(cat.Itens.size()),
                              static_cast<double>(daLoja)});
                 itens += cat.Itens.size();
                 // Each item's price is compared with PrecoItemIfoodDemo of the product whose demo
                 // item id matches. The last match is kept, and -1 is expected when none matches.
                 for (const TItemIf& item : cat.Itens) {
                     const TProd* p = nullptr;
                     for (const TProd& x : loja.produtos)
                         if (IdItemIfoodDemo(x) == item.Id) p = &x;
                     c.push_back({item.Nome, item.Preco, p ? PrecoItemIfoodDemo(*p) : -1});
                 }
             }
             // The items summed over all categories must equal the catalogue count, and the menu's
             // product list must be the same size as the items.
             c.push_back(
                 {"itens", static_cast<double>(itens), static_cast<double>(t.NoCardapio())});
             c.push_back(
                 {"produtos", static_cast<double>(prods.size()), static_cast<double>(itens)});
             return c;
         }},
        {"the linking tab's rows are the iFood menu's items: their ids, names and prices",
         [](const FoodAmostra&, const TLojaExemplo&, TDateTime) {
             TCategoriasIf cats;
             TProdutosIf prods;
             MontarCardapioDemoIfood(cats, prods);
             TConferencias c;
             for (const TLinhaLig& l : LinhasDemoLigar()) {
                 const TItemIf* achado = nullptr;
                 for (const TCategoriaIf& cat : cats)
                     for (const TItemIf& item : cat.Itens)
                         if (item.Id == l.itemId) achado = &item;
                 c.push_back({l.nomeIfood, l.preco, achado ? achado->Preco : -1});
                 // Name equality is recorded as 1 or 0 against 1, so a mismatch fails under the
                 // linking row's name.
                 c.push_back(
                     {l.nomeIfood + " nome", achado && achado->Nome == l.nomeIfood ? 1.0 : 0.0, 1});
             }
             return c;
         }},
        {"the 99Food items: the catalogue's products at the 99 price",
         [](const FoodAmostra& t, const TLojaExemplo&, TDateTime) {
             TConferencias c;
             const std::vector<TItem99> itens = ItensDemo99();
             c.push_back(
                 {"itens", static_cast<double>(itens.size()), static_cast<double>(t.NoCardapio())});
             for (const TItem99& i : itens) {
                 const TProd* p = t.PorCodigo(i.codigo);
                 // Platform 2 is the 99 price, the same mapping the orders use, where "99" is 2
                 // and iFood is 1.
                 c.push_back({i.nome, i.preco, p ? PrecoFoodDemo(*p, 2) : -1});
                 // An item flagged out of stock must match a product stock of zero or less; a
                 // missing product expects "not out of stock".
                 c.push_back({i.nome + " sem estoque", i.semEstoque ? 1.0 : 0.0,
                              p && p->estoque <= 0 ? 1.0 : 0.0});
             }
             // The panel makes a section of each run of a category: the store sends each
             // category's items together, so every category is one section of all its items.
             std::vector<std::string> chaves(itens.size());
             std::vector<int> visiveis, topos;
             std::vector<TBloco99> blocos;
             // Each block's qtd must equal every item of its category. A category sent in two runs
             // would give a block smaller than that count and fail.
             MontarLista99(chaves, itens, {}, visiveis, topos, blocos);
             for (const TBloco99& b : blocos) {
                 const auto n = std::count_if(itens.begin(), itens.end(), [&](const TItem99& i) {
                     return i.categoria == b.nome;
                 });
                 c.push_back(
                     {b.nome + " na seção", static_cast<double>(b.qtd), static_cast<double>(n)});
             }
             return c;
         }},
        {"the delivery orders: each product of an iFood order an item of the iFood menu, of a "
         "99 order an item of the 99Food store",
         [](const FoodAmostra&, const TLojaExemplo& loja, TDateTime) {
             TCategoriasIf cats;
             TProdutosIf prods;
             MontarCardapioDemoIfood(cats, prods);
             std::set<std::string> ifood, noventaENove;
             for (const TCategoriaIf& cat : cats)
                 for (const TItemIf& item : cat.Itens)
                     ifood.insert(item.Id);
             for (const TItem99& i : ItensDemo99())
                 noventaENove.insert(i.produtoId);
             TConferencias c;
             int pedidosIfood = 0, pedidos99 = 0;
             // Only "ifood" and "99" sales are checked; any other channel is skipped.
             for (const TVendaExemplo& v : loja.vendas) {
                 const bool noIfood = v.canal == "ifood";
                 if (!noIfood && v.canal != "99") continue;
                 ++(noIfood ? pedidosIfood : pedidos99);
                 for (const TItemExemplo& i : v.itens) {
                     const TProd* p = loja.Produto(i.produto_id);
                     // An iFood line is offered if its product's demo item id is on the menu, a 99
                     // line if its product id is among the 99 items' produtoId. A missing product
                     // counts as not offered.
                     const bool oferece = p && (noIfood ? ifood.count(IdItemIfoodDemo(*p)) > 0
                                                        : noventaENove.count(p->id) > 0);
                     c.push_back(
                         {v.canal + " pedido " + v.numero + ": " + i.nome, oferece ? 1.0 : 0.0, 1});
                 }
             }
             // At least one order per platform is required, so the per-line checks cannot pass by
             // having nothing to check.
             c.push_back({"há pedidos do iFood", pedidosIfood > 0 ? 1.0 : 0.0, 1});
             c.push_back({"há pedidos do 99", pedidos99 > 0 ? 1.0 : 0.0, 1});
             return c;
         }},
        {"the price table: the catalogue's counter prices, its rule the sample settings",
         [](const FoodAmostra& t, const TLojaExemplo&, TDateTime) {
             TConferencias c;
             std::vector<TProdFood> produtos;
             TConfigFood config;
             TabelaFoodDemo(produtos, config);
             c.push_back({"produtos", static_cast<double>(produtos.size()),
                          static_cast<double>(t.NoCardapio())});
             for (const TProdFood& f : produtos) {
                 const TProd* p = t.PorCodigo(f.codigo);
                 // The table's own price is the counter price.
                 c.push_back({f.nome, f.preco, p ? p->preco : -1});
                 bool metade = false;
                 // The iFood price is recomputed with platform 1 and the sample config's rule, and
                 // must equal PrecoFoodDemo for platform 1. The half-unit flag it sets is not
                 // checked here.
                 c.push_back({f.nome + " iFood",
                              CalcularPrecoFood(f, 1, config.PctIfood, config.Terminar9,
                                                config.Fracionar500g, metade),
                              p ? PrecoFoodDemo(*p, 1) : -1});
             }
             return c;
         }},
        {"the add-on groups: the catalogue's names at its counter prices",
         [](const FoodAmostra&, const TLojaExemplo& loja, TDateTime) {
             TConferencias c;
             TGruposComp grupos;
             GruposDeExemploComplementos(grupos);
             for (const TGrupoComp& g : grupos)
                 for (const TOpcaoComp& o : g.Opcoes) {
                     double preco = -1;
                     for (const TProd& p : loja.produtos)
                         if (p.nome == o.Nome) preco = TipoMostraPreco(g.Tipo) ? p.preco : 0;
                     c.push_back({o.Nome, o.Preco, preco});
                 }
             return c;
         }},
        {"the reservations of each day: the shop's, their people",
         [](const FoodAmostra&, const TLojaExemplo& loja, TDateTime hoje) {
             TConferencias c;
             // Yesterday through two days ahead, each compared by count and by total people.
             for (int d = -1; d <= 2; ++d) {
                 TReservas lista;
                 std::string erro;
                 CarregarReservas(lista, erro, hoje + d);
                 double pessoas = 0, daLoja = 0, pessoasLoja = 0;
                 for (const TReserva& r : lista)
                     pessoas += r.Pessoas;
                 for (const TReservaExemplo& r : loja.reservas)
                     if (SoData(r.quando) == hoje + d) {
                         ++daLoja;
                         pessoasLoja += r.pessoas;
                     }
                 c.push_back(
                     {"dia " + std::to_string(d), static_cast<double>(lista.size()), daLoja});
                 c.push_back({"pessoas " + std::to_string(d), pessoas, pessoasLoja});
             }
             return c;
         }},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const TConferencias conferencias = caso.conferir(*this, Loja, Hoje);
        // An empty result fails, so a case that compares nothing cannot pass. The 0.005 tolerance
        // is half a cent.
        EXPECT_FALSE(conferencias.empty());
        for (const TConferencia& c : conferencias)
            EXPECT_NEAR(c.mostrado, c.esperado, 0.005) << c.oque;
    }
}

TEST_F(FoodAmostra, TheLinkingSearchFiltersTheSampleByWhatWasTyped) {
    const struct {
        const char* texto;
        size_t minimo;
    } casos[] = {{"queijo", 2},        {"QUEIJO minas", 1}, {"pao", 2},
                 {"7896006711117", 1}, {"detergente", 1},   {"nada disso", 0}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.texto);
        const TProdsLig achados = ProdutosDemoLigar(caso.texto);
        std::vector<std::string> esperados;
        for (const TProd& p : Loja.produtos)
            if (CasaBuscaExemplo(caso.texto, {p.nome, p.codigo})) esperados.push_back(p.id);
        ASSERT_EQ(achados.size(), esperados.size());
        EXPECT_GE(achados.size(), caso.minimo);
        // Fewer than the whole catalogue, so the search really filtered.
        EXPECT_LT(achados.size(), Loja.produtos.size());
        for (size_t i = 0; i < achados.size(); ++i) {
            EXPECT_EQ(achados[i].id, esperados[i]);
            EXPECT_TRUE(achados[i].existe);
        }
    }
}

TEST_F(FoodAmostra, AReservationMadeChangedAndSeatedStaysInTheShop) {
    std::string erro;
    // Three days ahead, a day the sample's daily lists do not reach. The note's outer spaces are
    // trimmed and the phone is kept as digits only, as checked below.
    ASSERT_TRUE(CriarReserva("Rita Moraes", "(11) 91234-5678", 5, erro, " Mesa perto da janela ",
                             "19:45", Hoje + 3));
    TReservas lista;
    ASSERT_TRUE(CarregarReservas(lista, erro, Hoje + 3));
    const TReserva* rita = nullptr;
    for (const TReserva& r : lista)
        if (r.Nome == "Rita Moraes") rita = &r;
    ASSERT_NE(rita, nullptr);
    EXPECT_EQ(rita->Telefone, "11912345678");
    EXPECT_EQ(rita->Observacao, "Mesa perto da janela");
    EXPECT_EQ(rita->Status, "confirmada");
    EXPECT_EQ(rita->Pessoas, 5);
    EXPECT_EQ(FormatarDataHora(rita->Quando, "hh:nn"), "19:45");
    // The id is 36 characters long; it is kept because the list is reloaded below.
    EXPECT_EQ(rita->Id.size(), 36u);
    const std::string id = rita->Id;

    // A status: the shop's own words, read back as the client's.
    ASSERT_TRUE(AtualizarSituacaoReserva(id, "nao_veio", {}, erro));
    ASSERT_TRUE(CarregarReservas(lista, erro, Hoje + 3));
    ASSERT_EQ(lista.size(), 1u);
    EXPECT_EQ(lista[0].Status, "nao_veio");
    // Seated: "chegou" here, "concluida" with its table in the shop.
    ASSERT_TRUE(SentarReserva(lista[0], 7, erro));
    EXPECT_EQ(erro, "");
    ASSERT_TRUE(CarregarReservas(lista, erro, Hoje + 3));
    EXPECT_EQ(lista[0].Status, "chegou");
    LerLojaExemplo([&](const TLojaExemplo& loja) {
        for (const TReservaExemplo& r : loja.reservas)
            if (r.id == id) {
                EXPECT_EQ(r.situacao, "concluida");
                EXPECT_EQ(r.mesa, "7");
            }
    });
    // Another day's list is untouched.
    TReservas hoje;
    // Today's list must not contain the new reservation, since loading filters by day.
    ASSERT_TRUE(CarregarReservas(hoje, erro, Hoje));
    for (const TReserva& r : hoje)
        EXPECT_NE(r.Id, id);
}

}  // namespace teste_food_amostra
