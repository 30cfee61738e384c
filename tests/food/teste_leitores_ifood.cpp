// The readers of the menu and store replies, the JSON helpers and the demo fixtures.
#include "core/uapi.h"
#include "core/udatahora.h"
#include "core/ulojaexemplo.h"
#include "food/ucomplementos.h"
#include "food/ufoodextra.h"
#include "food/uifood.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace teste_leitores_ifood {

using namespace ov;

TEST(LeitoresIfood, MenuKeepsArrayIndexesAndReadsEveryField) {
    const std::string resposta = R"({"ok":true,"podeEditar":true,"painel":{"ambiente":"teste",
      "categorias":[
        {"id":"c1","name":"Lanches","externalCode":"L","index":2.6,"status":"AVAILABLE","items":[
          {"id":"i1","name":"X","description":"d","externalCode":"101","imagePath":"a.jpg",
           "price":{"value":12.5,"originalValue":"14.90"},"status":"available",
           "shifts":[{}],"contextModifiers":[],
           "optionGroups":[{"id":"g1","name":"Extras","min":0.5,"max":2.5,"options":[
              {"id":"o1","name":"Bacon","price":{"value":5},"status":"UNAVAILABLE"}, 3]}]},
          "texto",
          {"id":"i3","status":"UNAVAILABLE"}]},
        null,
        {"id":"c3","name":"Vazia","status":"UNAVAILABLE","items":{}}],
      "produtos":[
        {"id":"p1","codigo":"7","nome":"Pão","precoIfood":9.9,"grupos":[{"nome":"a", "x" : [1, 2]}]},
        {"id":"p2","precoIfood":null},
        {"id":"p3"}, []]}})";
    TCategoriasIf cats;
    TProdutosIf prods;
    bool teste = false, editar = false;
    ASSERT_TRUE(LerCardapioIfood(resposta, cats, prods, teste, editar));
    EXPECT_TRUE(teste);
    EXPECT_TRUE(editar);
    ASSERT_EQ(cats.size(), 3u);
    EXPECT_EQ(cats[0].Id, "c1");
    EXPECT_EQ(cats[0].CodigoExterno, "L");
    EXPECT_EQ(cats[0].Indice, 3);
    EXPECT_TRUE(cats[0].Disponivel);
    ASSERT_EQ(cats[0].Itens.size(), 3u);
    const TItemIf& i1 = cats[0].Itens[0];
    EXPECT_EQ(i1.Nome, "X");
    EXPECT_EQ(i1.Descricao, "d");
    EXPECT_EQ(i1.CodigoExterno, "101");
    EXPECT_EQ(i1.CaminhoImagem, "a.jpg");
    EXPECT_DOUBLE_EQ(i1.Preco, 12.5);
    EXPECT_DOUBLE_EQ(i1.PrecoOriginal, 14.9);
    EXPECT_TRUE(i1.Disponivel);  // only the exact "UNAVAILABLE" pauses
    EXPECT_TRUE(i1.TemHorario);
    EXPECT_FALSE(i1.TemPrecoPorCanal);
    ASSERT_EQ(i1.Grupos.size(), 1u);
    EXPECT_EQ(i1.Grupos[0].Minimo, 0);  // halves to even
    EXPECT_EQ(i1.Grupos[0].Maximo, 2);
    ASSERT_EQ(i1.Grupos[0].Opcoes.size(), 2u);
    EXPECT_EQ(i1.Grupos[0].Opcoes[0].Nome, "Bacon");
    EXPECT_DOUBLE_EQ(i1.Grupos[0].Opcoes[0].Preco, 5);
    EXPECT_FALSE(i1.Grupos[0].Opcoes[0].Disponivel);
    EXPECT_EQ(i1.Grupos[0].Opcoes[1].Id, "");
    EXPECT_EQ(cats[0].Itens[1].Id, "");  // a string element: an empty item at its index
    EXPECT_FALSE(cats[0].Itens[2].Disponivel);
    EXPECT_EQ(cats[1].Id, "");
    EXPECT_FALSE(cats[2].Disponivel);
    EXPECT_TRUE(cats[2].Itens.empty());
    ASSERT_EQ(prods.size(), 4u);
    EXPECT_EQ(prods[0].Nome, "Pão");
    EXPECT_TRUE(prods[0].TemPrecoIfood);
    EXPECT_DOUBLE_EQ(prods[0].PrecoIfood, 9.9);
    EXPECT_EQ(prods[0].QtdGrupos, 1);
    EXPECT_EQ(prods[0].GruposJson, R"([{"nome":"a","x":[1,2]}])");
    EXPECT_FALSE(prods[1].TemPrecoIfood);
    EXPECT_FALSE(prods[2].TemPrecoIfood);
    EXPECT_EQ(prods[2].GruposJson, "[]");
    EXPECT_EQ(prods[2].QtdGrupos, 0);
    EXPECT_EQ(prods[3].Id, "");

    for (const char* ruim : {"", "[]", R"({"ok":true})", R"({"painel":[]})", "{"}) {
        SCOPED_TRACE(ruim);
        EXPECT_FALSE(LerCardapioIfood(ruim, cats, prods, teste, editar));
        EXPECT_TRUE(cats.empty());
        EXPECT_FALSE(teste);
    }
}

TEST(LeitoresIfood, StoreShiftsKeepTheirRealClosingMinute) {
    const std::string resposta = R"({"ok":true,"painel":{"nome":"Loja","endereco":"Rua A",
      "status":[{"operation":"delivery","state":"ok","message":{"title":"Aberta"},
                 "validations":[{"state":"Ok","message":{"title":"t","subtitle":"s"}},
                                {"state":"ERROR"}, 1]}],
      "pausas":[{"id":"p","description":"Almoço","start":"2025-01-01T12:00:00","end":"x"}],
      "horarios":[
        {"dayOfWeek":"MONDAY","start":"08:00:00","duration":240},
        {"dayOfWeek":"FRIDAY","start":"22:00:00","duration":180},
        {"dayOfWeek":"SATURDAY","start":"18:00:00","duration":360},
        {"dayOfWeek":"SUNDAY","start":"ab:cd","duration":"90"}]}})";
    TLojaIf loja;
    ASSERT_TRUE(LerLojaIfood(resposta, loja));
    EXPECT_EQ(loja.Nome, "Loja");
    EXPECT_EQ(loja.Endereco, "Rua A");
    ASSERT_EQ(loja.Status.size(), 1u);
    EXPECT_EQ(loja.Status[0].Estado, "OK");
    EXPECT_EQ(loja.Status[0].Titulo, "Aberta");
    ASSERT_EQ(loja.Status[0].Validacoes.size(), 3u);
    EXPECT_TRUE(loja.Status[0].Validacoes[0].Ok);
    EXPECT_EQ(loja.Status[0].Validacoes[0].Subtitulo, "s");
    EXPECT_FALSE(loja.Status[0].Validacoes[1].Ok);
    ASSERT_EQ(loja.Pausas.size(), 1u);
    EXPECT_EQ(loja.Pausas[0].Descricao, "Almoço");
    EXPECT_EQ(loja.Pausas[0].Inicio, "2025-01-01T12:00:00");
    const struct {
        const char* Abre;
        const char* Fecha;
        int Minuto;
    } turnos[] = {{"08:00", "12:00", 720},
                  {"22:00", "01:00", 1500},
                  {"18:00", "00:00", 1440},
                  {"ab:cd", "01:30", 90}};
    ASSERT_EQ(loja.Turnos.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(loja.Turnos[i].Abre, turnos[i].Abre);
        EXPECT_EQ(loja.Turnos[i].Fecha, turnos[i].Fecha);
        EXPECT_EQ(loja.Turnos[i].MinutoFecha, turnos[i].Minuto);
    }
    EXPECT_FALSE(LerLojaIfood(R"({"ok":true})", loja));
    EXPECT_TRUE(loja.Turnos.empty());
}

TEST(LeitoresIfood, JsonHelpers) {
    TDocumentoJson d;
    ASSERT_TRUE(d.Analisar(
        R"({"s":"a/b","n":12.5,"i":7,"b":true,"z":null,"l":[1],"o":{"k":1},"t":"3.25","x":"abc",
            "status":"UNAVAILABLE"})"));
    const TElementoJson o = d.Raiz();
    const struct {
        const char* Nome;
        const char* Ifood;
        const char* Extra;
    } casos[] = {{"s", "a/b", "a/b"}, {"n", "12.5", "12.5"}, {"i", "7", "7"}, {"b", "true", ""},
                 {"z", "", ""},       {"l", "", ""},         {"o", "", ""},   {"falta", "", ""}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Nome);
        EXPECT_EQ(LerTextoJsonIfood(o, c.Nome), c.Ifood);
        EXPECT_EQ(LerTextoJsonFoodExtra(o, c.Nome), c.Extra);
    }
    EXPECT_EQ(LerTextoJsonIfood(ElementoNuloJson(), "s"), "");
    EXPECT_DOUBLE_EQ(LerNumeroOuTextoJson(o, "t"), 3.25);
    EXPECT_DOUBLE_EQ(LerNumeroOuTextoJson(o, "x"), 0);
    EXPECT_DOUBLE_EQ(LerNumeroJson(o, "t"), 0);
    EXPECT_DOUBLE_EQ(LerNumeroJson(o, "n"), 12.5);
    EXPECT_TRUE(LerLogicoJson(o, "b"));
    EXPECT_FALSE(LerLogicoJson(o, "i"));
    EXPECT_TRUE(LerObjetoJson(o, "o").is_object());
    EXPECT_FALSE(LerObjetoJson(o, "l").is_object());
    EXPECT_EQ(LerListaJson(o, "l").size(), 1u);
    EXPECT_EQ(LerListaJson(o, "o").size(), 0u);
    EXPECT_FALSE(EstaDisponivelIfood(o));
    EXPECT_TRUE(EstaDisponivelIfood(LerObjetoJson(o, "o")));
    EXPECT_EQ(FormatarTextoJson("a\"b\\c/\n"), R"("a\"b\\c/\n")");
    EXPECT_EQ(FormatarValorJson(12.9), "12.90");
    EXPECT_EQ(FormatarValorJson(7), "7.00");
    EXPECT_EQ(FormatarTextoJson("ç"), "\"ç\"");
}

TEST(LeitoresIfood, LinkedProducts) {
    TDocumentoJson d;
    ASSERT_TRUE(d.Analisar(R"([{"id":"9","codigo":12,"nome":"Queijo","preco":39.9,"peso":true},
                               {"codigo":"1","preco":2},"x"])"));
    std::vector<TProdLig> lidos;
    TListaElementosJson lista;
    ASSERT_EQ(d.Raiz().get(lista), simdjson::SUCCESS);
    for (TElementoJson e : lista)
        lidos.push_back(LerProdLig(e));
    ASSERT_EQ(lidos.size(), 3u);
    EXPECT_TRUE(lidos[0].existe);
    EXPECT_EQ(lidos[0].codigo, "12");
    EXPECT_EQ(TextoPrecoLig(lidos[0]), "R$ 39,90/kg");
    EXPECT_FALSE(lidos[1].existe);
    EXPECT_EQ(TextoPrecoLig(lidos[1]), "R$ 2,00");
    EXPECT_FALSE(lidos[2].existe);
    EXPECT_EQ(lidos[2].nome, "");
}

// The demo menu is the sample shop's catalogue: its categories (the bakery first, the cleaning
// shelf paused), the products it shows with their Food prices, and its opening hours.
TEST(LeitoresIfood, DemoFixturesComeFromTheSampleShop) {
    ReiniciarLojaExemplo();
    const TLojaExemplo loja = CopiaLojaExemplo();
    TCategoriasIf cats;
    TProdutosIf prods;
    MontarCardapioDemoIfood(cats, prods);
    ASSERT_EQ(cats.size(), loja.categorias.size());
    EXPECT_EQ(cats[0].Nome, "Padaria");
    size_t itens = 0;
    std::set<std::string> ids;
    for (const TCategoriaIf& c : cats) {
        EXPECT_EQ(c.Disponivel, c.Nome != "Limpeza") << c.Nome;
        for (const TItemIf& item : c.Itens) {
            ++itens;
            EXPECT_EQ(item.Id.size(), 36u);
            EXPECT_TRUE(ids.insert(item.Id).second);
            const TProd* produto = nullptr;
            for (const TProd& p : loja.produtos)
                if (IdItemIfoodDemo(p) == item.Id) produto = &p;
            ASSERT_NE(produto, nullptr) << item.Nome;
            // The catalogue's name, as iFood spells what is weighed; its code, but for the
            // pack of bread no catalogue product stands for.
            EXPECT_EQ(item.Nome, NomeIfoodDemo(*produto));
            EXPECT_EQ(item.Nome.rfind(produto->nome, 0), 0u);
            EXPECT_EQ(item.CodigoExterno, PacoteIfoodDemo(*produto) ? "" : produto->codigo);
            EXPECT_EQ(produto->visivel_catalogo, 1);
            EXPECT_DOUBLE_EQ(item.Preco, PrecoItemIfoodDemo(*produto));
            // The Food price is the counter's plus the platform's share, never below it
            // (a product by weight is priced by its 500 g half, and named so; the pack by its
            // six rolls).
            const double parte = PacoteIfoodDemo(*produto)   ? 0.3
                                 : produto->vendido_por_peso ? 0.5
                                                             : 1;
            EXPECT_GE(item.Preco, produto->preco * parte - 0.005);
            if (parte == 0.5) {
                EXPECT_EQ(item.Nome, produto->nome + " 500 g");
            }
            if (produto->estoque <= 0) {
                EXPECT_FALSE(item.Disponivel) << item.Nome;
            }
        }
    }
    EXPECT_EQ(prods.size(), itens);
    // The first item's add-ons are the ones its product's form shows: the same groups with the
    // same options; lettuce past its date is off.
    const TGruposComp doFormulario = GruposComplementosDemo();
    const std::vector<TGrupoIf>& gruposItem = cats[0].Itens[0].Grupos;
    ASSERT_EQ(gruposItem.size(), doFormulario.size());
    for (size_t g = 0; g < gruposItem.size(); ++g) {
        EXPECT_EQ(gruposItem[g].Nome, doFormulario[g].Nome);
        ASSERT_EQ(gruposItem[g].Opcoes.size(), doFormulario[g].Opcoes.size());
        for (size_t o = 0; o < gruposItem[g].Opcoes.size(); ++o) {
            EXPECT_EQ(gruposItem[g].Opcoes[o].Nome, doFormulario[g].Opcoes[o].Nome);
            EXPECT_EQ(gruposItem[g].Opcoes[o].Preco > 0, doFormulario[g].Opcoes[o].Preco > 0);
            if (gruposItem[g].Opcoes[o].Nome == "Alface Crespa") {
                EXPECT_FALSE(gruposItem[g].Opcoes[o].Disponivel);
            }
        }
    }
    // The product of the first item lists the same group.
    int comGrupos = 0;
    for (const TProdutoIf& p : prods) {
        EXPECT_TRUE(p.TemPrecoIfood);
        EXPECT_NE(loja.Produto(p.Id), nullptr) << p.Id;
        if (p.QtdGrupos == 0) continue;
        ++comGrupos;
        EXPECT_EQ(IdItemIfoodDemo(*loja.Produto(p.Id)), cats[0].Itens[0].Id);
        TDocumentoJson grupos;
        EXPECT_TRUE(grupos.Analisar(p.GruposJson) && grupos.EhLista());
    }
    EXPECT_EQ(comGrupos, 1);

    TLojaIf lojaIf;
    MontarLojaDemoIfood(lojaIf);
    EXPECT_EQ(lojaIf.Nome, loja.nome);
    ASSERT_EQ(lojaIf.Status.size(), 1u);
    EXPECT_EQ(lojaIf.Status[0].Validacoes.size(), 2u);
    EXPECT_TRUE(lojaIf.Pausas.empty());
    // Every day of the week the shop's tills open, Monday first.
    ASSERT_EQ(lojaIf.Turnos.size(), 7u);
    EXPECT_EQ(lojaIf.Turnos.front().Dia, "MONDAY");
    EXPECT_EQ(lojaIf.Turnos.back().Dia, "SUNDAY");
    for (const TTurnoIf& t : lojaIf.Turnos)
        EXPECT_LT(t.Abre, t.Fecha) << t.Dia;
}

// The sample store keeps the shop's own hours: open inside them at the server's hour, closed
// outside; a shift opened at 07:00:00 opens the day at 07:00 (its day fraction times 24 falls
// just short of 7), and the 99Food store agrees with the iFood one.
TEST(LeitoresIfood, TheSampleStoreIsOpenOnlyInsideItsHours) {
    const TDateTime agora = AgoraLocal();
    const struct {
        double Hora;
        bool Aberta;
    } casos[] = {{0 + 41.0 / 60, false}, {10, true}, {22.5, false}, {6 + 59.0 / 60, false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Hora);
        DiferencaRelogioServidor = c.Hora / 24 - (agora - std::floor(agora));
        ReiniciarLojaExemplo();
        // Every Monday shift opened on the hour, to the second.
        AlterarLojaExemplo([](TLojaExemplo& loja) {
            for (TTurnoExemplo& t : loja.turnos)
                if ((static_cast<int64_t>(std::floor(t.aberto_em)) - 1) % 7 == 1)
                    t.aberto_em = std::floor(t.aberto_em) + 7.0 / 24;
        });
        TLojaIf loja;
        MontarLojaDemoIfood(loja);
        ASSERT_EQ(loja.Status.size(), 1u);
        EXPECT_EQ(loja.Status[0].Estado, c.Aberta ? "OK" : "CLOSED");
        EXPECT_EQ(loja.Status[0].Titulo, c.Aberta ? "Loja aberta" : "Loja fechada");
        ASSERT_EQ(loja.Status[0].Validacoes.size(), 2u);
        EXPECT_EQ(loja.Status[0].Validacoes[1].Ok, c.Aberta);
        EXPECT_EQ(LojaDeExemploNoHorario(), c.Aberta);
        for (const TTurnoIf& t : loja.Turnos) {
            if (t.Dia == "SUNDAY") continue;
            EXPECT_EQ(t.Abre, "07:00") << t.Dia;
            EXPECT_EQ(t.Fecha, "21:00") << t.Dia;
        }
    }
    DiferencaRelogioServidor = 0;
    ReiniciarLojaExemplo();
}

// The shop is one shop: linked to iFood and 99 where it has orders from them, so the Food page
// and Configurar (which read the connection state) say so, as the probe of the menu leaves it.
TEST(LeitoresIfood, TheSampleShopIsConnectedWhereItHasOrders) {
    LimparEstadoIfood();
    bool vende = false;
    EXPECT_FALSE(FoodDaLojaDeExemplo(vende));
    EXPECT_FALSE(IfoodConectado.load());
    DefinirModoDemo(true);
    ReiniciarLojaExemplo();
    bool ifood = false, noventaENove = false;
    LerLojaExemplo([&](const TLojaExemplo& loja) {
        for (const TVendaExemplo& v : loja.vendas) {
            ifood = ifood || v.canal == "ifood";
            noventaENove = noventaENove || v.canal == "99";
        }
    });
    ASSERT_TRUE(ifood);
    ASSERT_TRUE(FoodDaLojaDeExemplo(vende));
    EXPECT_TRUE(vende);
    EXPECT_TRUE(IfoodConectado.load());
    EXPECT_EQ(IfoodConectado99.load(), noventaENove);
    EXPECT_EQ(IfoodAutorizado.load(), 1);
    DefinirModoDemo(false);
    LimparEstadoIfood();
    ReiniciarLojaExemplo();
}

// An order through iFood or 99 is charged the price table's price for that platform (per
// kilogram for what is weighed), not the shelf's.
TEST(LeitoresIfood, TheSampleOrdersAreChargedThePlatformsPrices) {
    RegistrarPrecosFoodExemplo();
    const TLojaExemplo loja = GerarLojaExemplo(AgoraLocal());
    int pedidos = 0;
    for (const TVendaExemplo& v : loja.vendas) {
        if (v.canal != "ifood" && v.canal != "99") continue;
        ++pedidos;
        const int plataforma = v.canal == "99" ? 2 : 1;
        double soma = 0;
        for (const TPagamentoExemplo& p : v.pagamentos)
            soma += p.valor;
        EXPECT_NEAR(soma, v.Total(), 0.005) << v.numero;
        for (const TItemExemplo& i : v.itens) {
            const TProd* p = loja.Produto(i.produto_id);
            ASSERT_NE(p, nullptr);
            // Priced as the catalogue sells it (by the kilogram): a weighed product's table
            // price is its 500 g half unless it has a fixed one.
            const double tabela = PrecoFoodDemo(*p, plataforma);
            const bool metade = p->vendido_por_peso && std::abs(tabela - p->preco) > 0.005;
            EXPECT_NEAR(i.preco, metade ? tabela * 2 : tabela, 0.005) << p->nome << " " << v.canal;
        }
    }
    EXPECT_GT(pedidos, 0);
    DefinirPrecoPlataformaExemplo({});
}

}  // namespace teste_leitores_ifood
