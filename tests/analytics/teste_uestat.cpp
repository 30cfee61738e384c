// The statistics client's reading of its replies: members of the wrong type, missing pieces,
// the per-period tables and the counts.
#include "analytics/ucontagemjson.h"
#include "analytics/uestat.h"
#include "backend_teste.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace teste_uestat {

using namespace ov;
using namespace ov::teste;

// Endpoint for the panel statistics; every test in the fixture answers it with status 200.
const std::string kCaminho = "/api/pdv/estatisticas";

// Fixture with access token "t1", so any failure checked here comes from the reply body and not
// from the HTTP status.
class Estatisticas : public TTesteBackend {
protected:
    void SetUp() override {
        TTesteBackend::SetUp();
        DefinirTokenAcesso("t1");
    }

    // Registers a 200 reply with the given body for every later POST to the statistics endpoint.
    void Responder(const std::string& corpo) { Site->Responder("POST", kCaminho, 200, corpo); }

    // Wraps the given panel JSON as {"ok":true,"painel":...} and loads it into a fresh record,
    // failing the test with the error text if the load reports failure.
    TEstat CarregarPainel(const std::string& painel) {
        Responder(R"({"ok":true,"painel":)" + painel + "}");
        TEstat e;
        std::string erro;
        EXPECT_TRUE(CarregarEstatisticas(e, erro)) << erro;
        return e;
    }
};

// Collects each row's id in order, so a test can compare a table's order in one check.
std::vector<std::string> Ids(const TLinhasQT& linhas) {
    std::vector<std::string> ids;
    for (const auto& l : linhas)
        ids.push_back(l.id);
    return ids;
}

// ArredondarContagem rounds halves to even and returns 0 for whatever cannot be held by an
// int32_t. 2147483647.4 rounds down to the maximum and is kept. 2147483647.6 rounds to 2147483648,
// which does not fit, so it gives 0. -2147483648.0 fits, while -2147483649.0, 3e9, 1e300, both
// infinities and NaN all give 0.
TEST(ContagensAnalise, RoundHalvesToEvenAndRefuseWhatDoesNotFit) {
    const struct {
        double Valor;
        int32_t Esperado;
    } casos[] = {
        {0, 0},
        {12, 12},
        {2.5, 2},
        {3.5, 4},
        {-2.5, -2},
        {7.49, 7},
        {2147483647.0, 2147483647},
        {2147483647.4, 2147483647},
        {2147483647.6, 0},
        {-2147483648.0, -2147483648},
        {-2147483649.0, 0},
        {3e9, 0},
        {1e300, 0},
        {std::numeric_limits<double>::infinity(), 0},
        {-std::numeric_limits<double>::infinity(), 0},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ArredondarContagem(c.Valor), c.Esperado) << c.Valor;

    // LerContagemJson applies the same rounding to a numeric member (4.5 gives 4). Text, null, a
    // logical, -3e12 (outside int32) and a missing member all give 0.
    TDocumentoJson doc;
    ASSERT_TRUE(doc.Analisar(R"({"a":4.5,"b":"7","c":null,"d":true,"e":-3e12})"));
    EXPECT_EQ(LerContagemJson(doc.Raiz(), "a"), 4);
    EXPECT_EQ(LerContagemJson(doc.Raiz(), "b"), 0);
    EXPECT_EQ(LerContagemJson(doc.Raiz(), "c"), 0);
    EXPECT_EQ(LerContagemJson(doc.Raiz(), "d"), 0);
    EXPECT_EQ(LerContagemJson(doc.Raiz(), "e"), 0);
    EXPECT_EQ(LerContagemJson(doc.Raiz(), "ausente"), 0);
}

// Cards, catalogue counts, day bars and the person blocks, each with a member of the wrong type
// beside one read as sent.
TEST_F(Estatisticas, CardsCatalogueBarsAndPeople) {
    const TEstat e = CarregarPainel(R"({
        "cartoes":{"totalHoje":150.5,"pedidosHoje":2.5,"totalMes":"900","pedidosMes":3.5,
                   "ticketMedioMes":25.75,"pedidosTotal":3e9},
        "catalogo":{"pendentes":4,"mesQtd":"9","mesTotal":99.9,"geralQtd":1200,
                    "geralTotal":5000.25,"cancelados":-1},
        "dias7":[{"label":"Seg","total":10,"isToday":false},{"label":"Ter","total":"5","isToday":1},
                 {"label":7,"total":2,"isToday":true}],
        "meses6":"nada",
        "clienteDoMes":{"nome":"Ana","total":120},
        "clienteDoAno":5,
        "melhorPagador":{"nome":"Rui","disponivel":50,"total":99},
        "topClientes":[{"id":"c1","nome":"Ana","pedidos":"12","total":120},
                       {"id":"c2","nome":"Rui","pedidos":3,"total":80}],
        "vendedorDoMes":{"nome":"Bia"},
        "melhorVendedorGeral":{}
    })");
    EXPECT_EQ(e.totalHoje, 150.5);
    // pedidosHoje 2.5 rounds to 2, and pedidosMes 3.5 rounds to 4, both halves to even.
    EXPECT_EQ(e.pedidosHoje, 2);
    EXPECT_EQ(e.totalMes, 0);  // a text where a number belongs
    EXPECT_EQ(e.pedidosMes, 4);
    EXPECT_EQ(e.ticketMedioMes, 25.75);
    EXPECT_EQ(e.pedidosTotal, 0);  // does not fit in 32 bits
    EXPECT_EQ(e.pendentes, 4);
    // mesQtd "9" is text, so it reads 0. cancelados -1 shows that negative counts are kept.
    EXPECT_EQ(e.mesQtd, 0);
    EXPECT_EQ(e.mesTotal, 99.9);
    EXPECT_EQ(e.geralQtd, 1200);
    EXPECT_EQ(e.geralTotal, 5000.25);
    EXPECT_EQ(e.cancelados, -1);

    // For the day bars, "total":"5" reads 0, "isToday":1 reads false, and "label":7 reads as an
    // empty label; the bar itself is still kept.
    ASSERT_EQ(e.dias7.size(), 3u);
    EXPECT_EQ(e.dias7[0].label, "Seg");
    EXPECT_EQ(e.dias7[0].total, 10);
    EXPECT_FALSE(e.dias7[0].isToday);
    EXPECT_EQ(e.dias7[1].total, 0);
    EXPECT_FALSE(e.dias7[1].isToday);  // only the JSON true
    EXPECT_EQ(e.dias7[2].label, "");
    EXPECT_TRUE(e.dias7[2].isToday);
    // meses6 sent as text instead of an array leaves the month bars empty.
    EXPECT_TRUE(e.meses6.empty());

    // The tem flag is set by any object: clienteDoAno as the number 5 and an absent vendedorDoAno
    // leave it false, while melhorVendedorGeral as {} sets it with an empty name.
    EXPECT_TRUE(e.clienteDoMes.tem);
    EXPECT_EQ(e.clienteDoMes.nome, "Ana");
    EXPECT_EQ(e.clienteDoMes.total, 120);
    EXPECT_FALSE(e.clienteDoAno.tem);
    EXPECT_TRUE(e.melhorPagador.tem);
    EXPECT_EQ(e.melhorPagador.total, 50);  // "disponivel", not "total"
    ASSERT_EQ(e.topClientes.size(), 2u);
    // A top client's qtd comes from the text member "pedidos": "12" is kept, and the number 3
    // gives "".
    EXPECT_EQ(e.topClientes[0].qtd, "12");
    EXPECT_EQ(e.topClientes[1].qtd, "");
    EXPECT_EQ(Ids(e.topClientes), (std::vector<std::string>{"c1", "c2"}));
    EXPECT_TRUE(e.vendedorDoMes.tem);
    // vendedorDoMes sends no total, so it is 0 while tem is still true.
    EXPECT_EQ(e.vendedorDoMes.total, 0);
    EXPECT_FALSE(e.vendedorDoAno.tem);
    EXPECT_TRUE(e.melhorVendedorGeral.tem);
    EXPECT_EQ(e.melhorVendedorGeral.nome, "");
}

// Rankings are kept per period. Index 0 is "today", 1 is "month", 2 is "year" and 3 is "all"; an
// index whose member is missing or not an array stays empty.
TEST_F(Estatisticas, RankingsPerPeriod) {
    const TEstat e = CarregarPainel(R"({
        "maisVendidos":{
            "today":[{"produtoId":"","id":"i1","nome":"Pão","quantidade":12,"total":5},
                     {"produtoId":"p2","id":"i2","nome":"Leite","quantidade":"12","total":7.5},
                     {"id":"i3","quantidade":"0.5"}],
            "month":[{"produtoId":"p9","quantidade":"1"}],
            "year":{"x":1}
        },
        "categorias":{
            "today":[{"id":"c1","nome":"Padaria","quantidade":"3",
                      "produtos":[{"produtoId":"p1","quantidade":"2"}]},
                     {"id":"c2","nome":"Frios","quantidade":"1"},
                     {"id":"c3","produtos":[{"id":"p3"},{"id":"p4"}]}],
            "all":[{"id":"c9","produtos":"nada"}]
        },
        "produtos":[{"produtoId":"p1","nome":"Pão","x":"40","quantidade":"9","total":1}]
    })");
    // The "today" ranking, whose three rows show the id fallback and how quantity text is read.
    const TLinhasQT& hoje = e.maisVendidos[0];
    ASSERT_EQ(hoje.size(), 3u);
    EXPECT_EQ(hoje[0].id, "i1");  // an empty produtoId falls back to id
    EXPECT_EQ(hoje[0].nome, "Pão");
    EXPECT_EQ(hoje[0].qtd, "");  // a number where a text belongs
    EXPECT_EQ(hoje[0].total, 5);
    EXPECT_EQ(hoje[1].id, "p2");  // a produtoId wins over id
    EXPECT_EQ(hoje[1].qtd, "12");
    EXPECT_EQ(hoje[1].total, 7.5);
    EXPECT_EQ(hoje[2].id, "i3");
    // Quantity text "0.5" is turned into the page's decimal form "0,5".
    EXPECT_EQ(hoje[2].qtd, "0,5");  // the decimal comma of every page
    EXPECT_EQ(Ids(e.maisVendidos[1]), (std::vector<std::string>{"p9"}));
    // "year" is an object, not an array, so it is read as empty; "all" is absent.
    EXPECT_TRUE(e.maisVendidos[2].empty());
    EXPECT_TRUE(e.maisVendidos[3].empty());

    // One products entry per category row, also for the row without "produtos".
    ASSERT_EQ(e.categorias[0].size(), 3u);
    // produtosCategoria runs parallel to categorias, with one list per category row. c2 has no
    // "produtos" and gets an empty list. c3's products have only "id", and it becomes their id.
    ASSERT_EQ(e.produtosCategoria[0].size(), 3u);
    EXPECT_EQ(Ids(e.produtosCategoria[0][0]), (std::vector<std::string>{"p1"}));
    EXPECT_EQ(e.produtosCategoria[0][0][0].qtd, "2");
    EXPECT_TRUE(e.produtosCategoria[0][1].empty());
    EXPECT_EQ(Ids(e.produtosCategoria[0][2]), (std::vector<std::string>{"p3", "p4"}));
    // No "month" categories: both the rows and their product lists stay empty for that period.
    EXPECT_TRUE(e.categorias[1].empty());
    EXPECT_TRUE(e.produtosCategoria[1].empty());
    // The "all" row's "produtos" is text, so that row keeps one empty product list.
    ASSERT_EQ(e.produtosCategoria[3].size(), 1u);
    EXPECT_TRUE(e.produtosCategoria[3][0].empty());

    // The products' quantity member is "x".
    ASSERT_EQ(e.produtos.size(), 1u);
    // Product rows take their quantity from "x", so "40" wins over "quantidade":"9".
    EXPECT_EQ(e.produtos[0].qtd, "40");
}

// Categories are reordered by total, and quantity texts get thousands dots and a decimal comma in
// every table.
TEST_F(Estatisticas, CategoriesComeByWhatTheySoldAndQuantitiesWithAComma) {
    const TEstat e = CarregarPainel(R"({
        "maisVendidos":{"month":[{"id":"p1","nome":"Pão Francês","quantidade":"107.235"}]},
        "categorias":{
            "month":[{"id":"h","nome":"Hortifrúti","quantidade":"12.5","total":1276.73,
                      "produtos":[{"id":"p7","quantidade":"1250.125"}]},
                     {"id":"m","nome":"Mercearia","quantidade":"3","total":8182.02,
                      "produtos":[{"id":"p8","quantidade":"3"}]},
                     {"id":"b","nome":"Bebidas","quantidade":"1","total":1276.73}]
        },
        "lucro":{"month":{"produtos":[{"nome":"Queijo","quantidade":"197.197"}]}}
    })");
    // Mercearia (8182.02) comes first. Hortifrúti and Bebidas tie at 1276.73 and come out in the
    // order sent.
    EXPECT_EQ(Ids(e.categorias[1]), (std::vector<std::string>{"m", "h", "b"}));
    // Each product list moves with its category, so the lists follow the new order m, h, b.
    ASSERT_EQ(e.produtosCategoria[1].size(), 3u);
    EXPECT_EQ(Ids(e.produtosCategoria[1][0]), (std::vector<std::string>{"p8"}));
    EXPECT_EQ(Ids(e.produtosCategoria[1][1]), (std::vector<std::string>{"p7"}));
    EXPECT_TRUE(e.produtosCategoria[1][2].empty());
    EXPECT_EQ(e.categorias[1][1].qtd, "12,5");
    // "1250.125" becomes "1.250,125": a dot groups the thousands and a comma marks the decimals.
    EXPECT_EQ(e.produtosCategoria[1][1][0].qtd, "1.250,125");
    ASSERT_EQ(e.maisVendidos[1].size(), 1u);
    EXPECT_EQ(e.maisVendidos[1][0].qtd, "107,235");
    ASSERT_EQ(e.lucro[1].produtos.size(), 1u);
    // Profit product quantities get the same conversion: "197.197" becomes "197,197".
    EXPECT_EQ(e.lucro[1].produtos[0].quantidade, "197,197");
    EXPECT_EQ(QuantidadeComVirgula("2 un"), "2 un");  // not a number: as sent
}

// Profit per period, sellers per product, and commissions per period, each with members missing or
// of the wrong type.
TEST_F(Estatisticas, ProfitSellersPerProductAndCommissions) {
    const TEstat e = CarregarPainel(R"({
        "lucro":{
            "today":{"receita":100,"custoTotal":60,"lucro":40,"itensSemCusto":1,
                     "itensSemCustoTxt":"1 item sem custo",
                     "produtos":[{"nome":"Pão","quantidade":"3","receita":30,"custo":12,
                                  "lucro":18,"temCusto":true},
                                 {"nome":"Bolo","quantidade":2,"receita":70,"temCusto":"sim"}]},
            "month":{"receita":1000,"lucro":400},
            "all":{"receita":9000,"produtos":[{"nome":"Café"}]}
        },
        "vendedoresPorProduto":{"a":[{"id":"v1","nome":"Ana","quantidade":"3","total":9}],
                                "b":5,
                                "c":[{"id":"v2","quantidade":"1"},{"id":"v3"}],
                                "d":{"id":"v4"}},
        "comissoes":{"today":[{"nome":"Ana","comissaoPct":"3%","pedidos":"12","total":100,
                               "comissao":3}],
                     "month":[{"nome":"Rui","comissaoPct":2,"pedidos":7}],
                     "year":[{"nome":"ninguém"}]}
    })");
    const TLucroPer& hoje = e.lucro[0];
    EXPECT_EQ(hoje.receita, 100);
    EXPECT_EQ(hoje.custoTotal, 60);
    EXPECT_EQ(hoje.lucro, 40);
    EXPECT_EQ(hoje.itensSemCusto, 1);
    EXPECT_EQ(hoje.itensSemCustoTxt, "1 item sem custo");
    ASSERT_EQ(hoje.produtos.size(), 2u);
    EXPECT_EQ(hoje.produtos[0].quantidade, "3");
    EXPECT_EQ(hoje.produtos[0].custo, 12);
    EXPECT_EQ(hoje.produtos[0].lucro, 18);
    EXPECT_TRUE(hoje.produtos[0].temCusto);
    // Bolo's quantidade is the number 2, so it reads ""; "temCusto":"sim" is not the JSON true, so
    // it is false.
    EXPECT_EQ(hoje.produtos[1].quantidade, "");
    EXPECT_EQ(hoje.produtos[1].receita, 70);
    EXPECT_FALSE(hoje.produtos[1].temCusto);
    EXPECT_EQ(e.lucro[1].receita, 1000);
    EXPECT_EQ(e.lucro[1].lucro, 400);
    // "month" sends no products and no custoTotal, so the list is empty and the cost is zero.
    EXPECT_TRUE(e.lucro[1].produtos.empty());
    // No "year": that period stays all zero; the others are read.
    EXPECT_EQ(e.lucro[2].receita, 0);
    EXPECT_EQ(e.lucro[2].lucro, 0);
    EXPECT_EQ(e.lucro[2].itensSemCustoTxt, "");
    EXPECT_TRUE(e.lucro[2].produtos.empty());
    // "all" sits at index 3 even though "year" is absent before it.
    EXPECT_EQ(e.lucro[3].receita, 9000);
    ASSERT_EQ(e.lucro[3].produtos.size(), 1u);

    // Only the members holding arrays, in the members' order.
    ASSERT_EQ(e.vendedoresPorProduto.size(), 2u);
    // "b" holds a number and "d" an object, so neither yields an entry. Each kept entry carries
    // its member name as produto.
    EXPECT_EQ(e.vendedoresPorProduto[0].produto, "a");
    EXPECT_EQ(Ids(e.vendedoresPorProduto[0].linhas), (std::vector<std::string>{"v1"}));
    EXPECT_EQ(e.vendedoresPorProduto[0].linhas[0].qtd, "3");
    EXPECT_EQ(e.vendedoresPorProduto[1].produto, "c");
    // v3 has no quantidade and is still listed, in the order sent.
    EXPECT_EQ(Ids(e.vendedoresPorProduto[1].linhas), (std::vector<std::string>{"v2", "v3"}));

    // Commission periods: today, month, all ("year" is no commission period).
    ASSERT_EQ(e.comissoes[0].size(), 1u);
    // "comissaoPct" and "pedidos" are kept as the text sent.
    EXPECT_EQ(e.comissoes[0][0].comissaoPct, "3%");
    EXPECT_EQ(e.comissoes[0][0].pedidos, "12");
    EXPECT_EQ(e.comissoes[0][0].total, 100);
    EXPECT_EQ(e.comissoes[0][0].comissao, 3);
    ASSERT_EQ(e.comissoes[1].size(), 1u);
    EXPECT_EQ(e.comissoes[1][0].comissaoPct, "");  // texts shown as they come: a number is none
    EXPECT_EQ(e.comissoes[1][0].pedidos, "");
    // Index 2 is "all", which is absent, so it is empty; the "year" array is not read into any
    // slot.
    EXPECT_TRUE(e.comissoes[2].empty());
}

// A reply whose panel is missing or not an object returns false with a fixed message. It also
// resets the record passed in, including the stale totalHoje of 5 and the one day bar.
TEST_F(Estatisticas, AReplyWithoutAPanelFailsWithAnEmptyRecord) {
    for (const char* corpo : {R"({"ok":true})", R"({"ok":true,"painel":[1]})",
                              R"({"ok":true,"painel":"x"})", R"({"ok":true,"painel":null})"}) {
        Responder(corpo);
        TEstat e;
        e.totalHoje = 5;
        e.dias7.push_back({});
        std::string erro;
        EXPECT_FALSE(CarregarEstatisticas(e, erro)) << corpo;
        EXPECT_EQ(erro, "Resposta inesperada do servidor.") << corpo;
        EXPECT_EQ(e.totalHoje, 0);
        EXPECT_TRUE(e.dias7.empty());
    }
    // An empty panel is a success with everything cleared.
    const TEstat e = CarregarPainel("{}");
    // An empty panel object succeeds and leaves every count, flag and per-period list at its empty
    // value.
    EXPECT_EQ(e.pedidosHoje, 0);
    EXPECT_FALSE(e.clienteDoMes.tem);
    for (int p = 0; p < kPeriodosEstat; ++p)
        EXPECT_TRUE(e.produtosCategoria[p].empty());
}

// entradaLigada is false only for the JSON false: missing, the text "false" and null all give
// true. linhas is read only as an array, and it always replaces the five stale rows.
TEST_F(Estatisticas, DayMovement) {
    const struct {
        const char* Corpo;
        bool Ligada;
        size_t Linhas;
    } casos[] = {
        {R"({"ok":true,"linhas":[{"nome":"Pão","entrou":10,"saiu":4.5,"estoque":20}]})", true, 1},
        {R"({"ok":true,"entradaLigada":false})", false, 0},
        {R"({"ok":true,"entradaLigada":true,"linhas":{}})", true, 0},
        {R"({"ok":true,"entradaLigada":"false","linhas":[{},{}]})", true, 2},
        {R"({"ok":true,"entradaLigada":null})", true, 0},
    };
    for (const auto& c : casos) {
        Responder(c.Corpo);
        TMovDia m;
        m.linhas.resize(5);
        std::string erro;
        ASSERT_TRUE(CarregarMovimentoDia("2026-03-05", m, erro)) << c.Corpo << erro;
        EXPECT_EQ(m.entradaLigada, c.Ligada) << c.Corpo;
        EXPECT_EQ(m.linhas.size(), c.Linhas) << c.Corpo;
    }
    Responder(R"({"ok":true,"linhas":[{"nome":"Pão","entrou":10,"saiu":4.5,"estoque":"20"}]})");
    TMovDia m;
    std::string erro;
    ASSERT_TRUE(CarregarMovimentoDia("2026-03-05", m, erro));
    ASSERT_EQ(m.linhas.size(), 1u);
    EXPECT_EQ(m.linhas[0].nome, "Pão");
    EXPECT_EQ(m.linhas[0].entrou, 10);
    EXPECT_EQ(m.linhas[0].saiu, 4.5);
    // estoque sent as the text "20" reads as 0, while the numeric entrou and saiu are kept,
    // including 4.5.
    EXPECT_EQ(m.linhas[0].estoque, 0);
}

// The month's totals per payment form, plus one row per day holding a value for each form.
TEST_F(Estatisticas, MonthByPaymentFormOneValuePerForm) {
    Responder(R"({"ok":true,"total":310.5,
        "formas":[{"forma":"Pix","qtd":4.5,"total":200},{"forma":"Dinheiro","qtd":"3","total":110.5}],
        "dias":[{"dia":"2026-03-02","valores":{"Pix":10}},
                {"dia":"2026-03-03","valores":{"Dinheiro":5.5,"Pix":"7","Outro":9}},
                {"dia":"2026-03-04","valores":[1,2]},
                {"dia":20260305}]})");
    TFormasMes f;
    std::string erro;
    ASSERT_TRUE(CarregarFormasMes("2026-03", f, erro)) << erro;
    EXPECT_EQ(f.total, 310.5);
    ASSERT_EQ(f.formas.size(), 2u);
    EXPECT_EQ(f.formas[0].forma, "Pix");
    // qtd 4.5 rounds to 4 (halves to even), while "3" is text and reads 0.
    EXPECT_EQ(f.formas[0].qtd, 4);
    EXPECT_EQ(f.formas[1].qtd, 0);
    EXPECT_EQ(f.formas[1].total, 110.5);
    ASSERT_EQ(f.dias.size(), 4u);
    EXPECT_EQ(f.dias[0].dia, "2026-03-02");
    // Each day gets exactly one value per form, in the order of "formas": Pix first, Dinheiro
    // second. "Outro" is not a listed form and is dropped. "Pix":"7" is text and gives 0. A
    // "valores" array, or no "valores" at all, gives all zeros. A numeric "dia" reads as "".
    EXPECT_EQ(f.dias[0].valores, (std::vector<double>{10, 0}));
    EXPECT_EQ(f.dias[1].valores, (std::vector<double>{0, 5.5}));
    EXPECT_EQ(f.dias[2].valores, (std::vector<double>{0, 0}));
    EXPECT_EQ(f.dias[3].dia, "");
    EXPECT_EQ(f.dias[3].valores, (std::vector<double>{0, 0}));
}

// The generic member readers, plus the quantity formatter used before the decimal comma is
// applied.
TEST(LeitoresEstatisticas, MemberReadersAndQuantityText) {
    TDocumentoJson doc;
    ASSERT_TRUE(doc.Analisar(R"({"n":2.5,"t":"x","o":{"a":1},"l":[1,2],"z":null})"));
    const TElementoJson r = doc.Raiz();
    EXPECT_EQ(LerNumeroJson(r, "n"), 2.5);
    EXPECT_EQ(LerNumeroJson(r, "t"), 0);
    EXPECT_EQ(LerTextoJson(r, "t"), "x");
    EXPECT_EQ(LerTextoJson(r, "n"), "");
    TElementoJson o;
    EXPECT_TRUE(LerObjetoJson(r, "o", o));
    EXPECT_EQ(LerNumeroJson(o, "a"), 1);
    // LerObjetoJson reports false when the member holds an array instead of an object.
    EXPECT_FALSE(LerObjetoJson(r, "l", o));
    TElementoJson dentro;
    // Reading a member that is a number as an object fails, and the output element is left null.
    EXPECT_FALSE(LerObjetoJson(o, "a", dentro));  // a nil object gives nil
    EXPECT_TRUE(dentro.is_null());
    TListaElementosJson l;
    EXPECT_TRUE(LerListaJson(r, "l", l));
    EXPECT_EQ(l.size(), 2u);
    // A failed list read also empties the output list, which held two elements before this call.
    EXPECT_FALSE(LerListaJson(r, "z", l));
    EXPECT_EQ(l.size(), 0u);
    // Reading a name and total from the null element gives no entry (tem is false), and the row
    // and bar readers return nothing for an empty list.
    EXPECT_FALSE(LerNomeTotal(ElementoNuloJson()).tem);
    EXPECT_TRUE(LerLinhasQT(l, "quantidade").empty());
    EXPECT_TRUE(LerBarrasEst(l).empty());

    // The formatter keeps at most three decimals, drops trailing zeros and uses a dot with no
    // thousands grouping: 2.0015 gives "2.002", 2.0004 gives "2", and 1e-9 gives "0". The comma
    // form is produced later by QuantidadeComVirgula.
    const struct {
        double Valor;
        const char* Texto;
    } casos[] = {{12, "12"},        {0.5, "0.5"},   {1234567.25, "1234567.25"},
                 {2.0004, "2"},     {2.0005, "2"},  {0.07 * 412.5, "28.875"},
                 {2.0015, "2.002"}, {-3.5, "-3.5"}, {0, "0"},
                 {1e-9, "0"}};
    for (const auto& c : casos)
        EXPECT_EQ(FormatarQuantidadeEstatisticas(c.Valor), c.Texto) << c.Valor;
}

}  // namespace teste_uestat
