// The consolidated view's client: shops, periods, cash shifts and history read from the replies,
// and the UTC texts it turns into local time.
#include "analytics/uconsolidado.h"
#include "backend_teste.h"

#include <gtest/gtest.h>

#include <string>

namespace teste_uconsolidado {

using namespace ov;
using namespace ov::teste;

// Every reply in this suite is registered for POST on this path, so the loaders under test are
// expected to post here.
const std::string kCaminho = "/api/pdv/consolidado";

// Fixture for the loaders: each test starts with an access token set, Responder swaps the reply
// the next load reads, and erro receives the loaders' failure text.
class Consolidado : public TTesteBackend {
protected:
    void SetUp() override {
        TTesteBackend::SetUp();
        // Set before any test body runs, so every load below goes out with a token.
        DefinirTokenAcesso("t1");
    }

    // Each call replaces the previous reply for the path with status 200, which lets one test feed
    // several bodies in a row, as the loops below do.
    void Responder(const std::string& corpo) { Site->Responder("POST", kCaminho, 200, corpo); }
    std::string erro;
};

// Five shops test the lenient reading: a member of the wrong JSON type reads as its default. A
// missing, empty or numeric name becomes "Loja", and the text "true" for ehPropria is false.
TEST_F(Consolidado, SummaryOfTheShops) {
    Responder(R"({"ok":true,"lojas":[
        {"empresaId":"e1","nome":"Centro","ehPropria":true,"vendas30":1000.5,
         "vendasMesAnterior":800,"variacaoPct":25.06},
        {"empresaId":"e2","vendas30":"10","variacaoPct":null},
        {"empresaId":"e3","nome":"","variacaoPct":0,"ehPropria":"true"},
        {"empresaId":"e4","nome":7,"variacaoPct":"12"},
        {"empresaId":"e5","nome":"Sul"}]})");
    // Starts with two default entries, so the size check of five shows the loader replaces the
    // vector's contents instead of appending (which would give seven).
    TLojasComp lojas(2);
    ASSERT_TRUE(CarregarResumoLojas(lojas, erro)) << erro;
    EXPECT_EQ(erro, "");
    ASSERT_EQ(lojas.size(), 5u);
    EXPECT_EQ(lojas[0].empresaId, "e1");
    EXPECT_EQ(lojas[0].nome, "Centro");
    EXPECT_TRUE(lojas[0].ehPropria);
    EXPECT_EQ(lojas[0].vendas30, 1000.5);
    EXPECT_EQ(lojas[0].vendasMesAnterior, 800);
    EXPECT_EQ(lojas[0].variacaoPct, 25.06);
    EXPECT_TRUE(lojas[0].temVariacao);

    // temVariacao separates a real zero change from no value: 0 sets it, while null, a text or an
    // absent member leave it false, and variacaoPct is 0 in all four cases.
    const struct {
        const char* Nome;
        bool Propria;
        double Variacao;
        bool TemVariacao;
    } esperadas[] = {
        {"Centro", true, 25.06, true}, {"Loja", false, 0, false},  // null: "sem base"
        {"Loja", false, 0, true},                                  // 0 is a change of zero
        {"Loja", false, 0, false},                                 // a text is no number
        {"Sul", false, 0, false},                                  // absent
    };
    for (size_t i = 0; i < lojas.size(); ++i) {
        EXPECT_EQ(lojas[i].nome, esperadas[i].Nome) << i;
        EXPECT_EQ(lojas[i].ehPropria, esperadas[i].Propria) << i;
        EXPECT_EQ(lojas[i].variacaoPct, esperadas[i].Variacao) << i;
        EXPECT_EQ(lojas[i].temVariacao, esperadas[i].TemVariacao) << i;
    }
    // The text "10" is not parsed: vendas30 reads as 0.
    EXPECT_EQ(lojas[1].vendas30, 0);

    // Only "ok": a success without shops (the menu entry stays hidden).
    for (const char* corpo : {R"({"ok":true})", R"({"ok":true,"lojas":{"a":1}})"}) {
        // A success without a "lojas" array, whether it is missing or an object, must still clear
        // lojas, which holds five shops from the load above.
        Responder(corpo);
        ASSERT_TRUE(CarregarResumoLojas(lojas, erro)) << corpo;
        EXPECT_TRUE(lojas.empty()) << corpo;
    }
}

// vendas null and pedidos as text read as 0, and a nameless shop gets "Loja" as in the summary.
// The fractional count 128.5 must come back as 128.
TEST_F(Consolidado, SalesOfAPeriod) {
    Responder(R"({"ok":true,"lojas":[
        {"empresaId":"e1","nome":"Centro","ehPropria":true,"vendas":5120.3,"pedidos":128.5},
        {"empresaId":"e2","vendas":null,"pedidos":"12"}]})");
    TLojasVenda lojas;
    // The period bounds are sent but the reply here does not depend on them.
    ASSERT_TRUE(
        CarregarPeriodoLojas(DataHoraTeste(2026, 3, 1), DataHoraTeste(2026, 3, 31), lojas, erro))
        << erro;
    ASSERT_EQ(lojas.size(), 2u);
    EXPECT_EQ(lojas[0].nome, "Centro");
    EXPECT_TRUE(lojas[0].ehPropria);
    EXPECT_EQ(lojas[0].vendas, 5120.3);
    EXPECT_EQ(lojas[0].pedidos, 128);
    EXPECT_EQ(lojas[1].nome, "Loja");
    EXPECT_EQ(lojas[1].vendas, 0);
    EXPECT_EQ(lojas[1].pedidos, 0);
}

// Shift times arrive as UTC texts and are read in local time. Each shift has a different wrong or
// missing member so the expected table can show how each is read.
TEST_F(Consolidado, CashShiftsOfAShop) {
    Responder(R"({"ok":true,"loja":{"totalVendidoDia":2500.75,"quebraDia":-3.5,
        "caixasFechados":2,"caixasAbertos":1.5,"caixas":[
          {"vendedorNome":"Ana","caixaNumero":7,"abertoEm":"2026-03-05T12:30:00",
           "fechadoEm":"2026-03-05T18:45:10.123+00:00","valorVendido":1200.5,"quebra":-3.5},
          {"caixaNumero":null,"abertoEm":"2026-03-05T11:00:00","fechadoEm":null,
           "quebra":"2"},
          {"vendedorNome":"","caixaNumero":"03","abertoEm":"2026-03-05T19:00:00"},
          {"vendedorNome":5,"caixaNumero":true,"abertoEm":"2026-03-05","fechadoEm":"2026-03-05"},
          {"caixaNumero":12.5,"fechadoEm":17}]}})");
    TCaixasLoja c;
    ASSERT_TRUE(
        CarregarCaixasLoja("e1", DataHoraTeste(2026, 3, 5), DataHoraTeste(2026, 3, 5), c, erro))
        << erro;
    // carregado is set only when the reply has a "loja" object.
    EXPECT_TRUE(c.carregado);
    EXPECT_EQ(c.totalVendidoDia, 2500.75);
    EXPECT_EQ(c.quebraDia, -3.5);
    EXPECT_EQ(c.caixasFechados, 2);
    // caixasAbertos 1.5 must come back as 2, while pedidos 128.5 in SalesOfAPeriod comes back as
    // 128. Any change to how fractional counts convert must keep both.
    EXPECT_EQ(c.caixasAbertos, 2);
    ASSERT_EQ(c.caixas.size(), 5u);

    const TCaixaLoja& ana = c.caixas[0];
    EXPECT_EQ(ana.vendedorNome, "Ana");
    // caixaNumero is kept as text: 7 becomes "7", "03" keeps its zero, 12.5 becomes "12.5", and
    // null or true become "".
    EXPECT_EQ(ana.caixaNumero, "7");
    EXPECT_EQ(ana.abertoEm, DataHoraTeste(2026, 3, 5, 9, 30));  // UTC-3
    // A fractional second and a "+00:00" suffix are accepted: 18:45:10.123 UTC shows as 15:45:10
    // local.
    EXPECT_EQ(FormatarDataHora(ana.fechadoEm, "dd/mm/yyyy hh:nn:ss"), "05/03/2026 15:45:10");
    EXPECT_FALSE(ana.aberto);
    EXPECT_EQ(ana.valorVendido, 1200.5);
    EXPECT_EQ(ana.quebra, -3.5);

    const struct {
        const char* Vendedor;
        const char* Numero;
        bool Aberto;
        double Quebra;
    } esperados[] = {
        {"Ana", "7", false, -3.5},
        {"—", "", true, 0},       // null fechadoEm: still open; a text quebra is 0
        {"—", "03", true, 0},     // no fechadoEm at all
        {"—", "", false, 0},      // a fechadoEm too short: closed, at 0
        {"—", "12.5", false, 0},  // a fechadoEm that is no text: closed, at 0
    };
    for (size_t i = 0; i < c.caixas.size(); ++i) {
        EXPECT_EQ(c.caixas[i].vendedorNome, esperados[i].Vendedor) << i;
        EXPECT_EQ(c.caixas[i].caixaNumero, esperados[i].Numero) << i;
        EXPECT_EQ(c.caixas[i].aberto, esperados[i].Aberto) << i;
        EXPECT_EQ(c.caixas[i].quebra, esperados[i].Quebra) << i;
    }
    EXPECT_EQ(c.caixas[1].fechadoEm, 0);
    // 11:00 UTC becomes 08:00 local. A date without time, as in the fourth shift, gives abertoEm
    // 0.
    EXPECT_EQ(c.caixas[1].abertoEm, DataHoraTeste(2026, 3, 5, 8, 0));
    EXPECT_EQ(c.caixas[3].fechadoEm, 0);
    EXPECT_EQ(c.caixas[3].abertoEm, 0);
    EXPECT_EQ(c.caixas[4].fechadoEm, 0);

    // Without a "loja" object: a success with nothing loaded.
    for (const char* corpo : {R"({"ok":true})", R"({"ok":true,"loja":[{"caixasAbertos":1}]})"}) {
        // c still holds the five shifts loaded above, so these checks show a reply without a
        // "loja" object, or with an array in its place, resets the totals and the list as well as
        // carregado.
        Responder(corpo);
        ASSERT_TRUE(CarregarCaixasLoja("e1", DataHoraTeste(2026, 3, 5), DataHoraTeste(2026, 3, 5),
                                       c, erro));
        EXPECT_FALSE(c.carregado) << corpo;
        EXPECT_EQ(c.totalVendidoDia, 0) << corpo;
        EXPECT_EQ(c.caixasAbertos, 0) << corpo;
        EXPECT_TRUE(c.caixas.empty()) << corpo;
    }
}

TEST_F(Consolidado, HistoryAndTheServersToday) {
    // Our today comes from the server clock, also when the request fails.
    DiferencaRelogioServidor = 40.0;
    // nosso is the fallback today: the server's date as yyyy-mm-dd, ten characters.
    const std::string nosso = FormatarDataIsoConsolidado(ObterHojeServidor());
    ASSERT_EQ(nosso.size(), 10u);

    // Only a real calendar date in exactly yyyy-mm-dd form is taken (2024-02-29 passes, 2026-02-30
    // does not). Unpadded months, a time suffix, another format, an empty text, a number or null
    // all give nosso.
    const struct {
        const char* Hoje;  // the reply's member, as JSON
        std::string Esperado;
    } casos[] = {
        {R"("2026-03-05")", "2026-03-05"},
        {R"("2024-02-29")", "2024-02-29"},
        {R"("2026-02-30")", nosso},
        {R"("2026-3-05")", nosso},
        {R"("2026-03-05T10:00:00")", nosso},
        {R"("05/03/2026")", nosso},
        {R"("abcd-ef-gh")", nosso},
        {R"("")", nosso},
        {"20260305", nosso},
        {"null", nosso},
    };
    for (const auto& c : casos) {
        Responder(std::string(R"({"ok":true,"hoje":)") + c.Hoje +
                  R"(,"dias":[{"dia":"2026-03-04","vendas":4500.5,"pedidos":130.5},
                              {"dia":"4 de março","vendas":"1","pedidos":null},{}]})");
        TDiasVenda dias;
        // hoje starts as "velho", so each case shows it is always overwritten.
        std::string hoje = "velho";
        ASSERT_TRUE(CarregarHistoricoLoja("e1", dias, hoje, erro)) << c.Hoje << erro;
        EXPECT_EQ(hoje, c.Esperado) << c.Hoje;
        ASSERT_EQ(dias.size(), 3u);
        // dia is kept as text without being checked, and an empty object gives an empty dia.
        // pedidos 130.5 comes back as 130.
        EXPECT_EQ(dias[0].dia, "2026-03-04");
        EXPECT_EQ(dias[0].vendas, 4500.5);
        EXPECT_EQ(dias[0].pedidos, 130);
        EXPECT_EQ(dias[1].dia, "4 de março");
        EXPECT_EQ(dias[1].vendas, 0);
        EXPECT_EQ(dias[2].dia, "");
    }

    // A 500 with an HTML body fails with the status in the message, empties dias (which held three
    // entries), and still sets hoje from the server clock.
    Site->Responder("POST", kCaminho, 500, "<html>erro</html>");
    TDiasVenda dias(3);
    std::string hoje;
    EXPECT_FALSE(CarregarHistoricoLoja("e1", dias, hoje, erro));
    EXPECT_EQ(erro, "Resposta inesperada do servidor (500).");
    EXPECT_TRUE(dias.empty());
    EXPECT_EQ(hoje, nosso);
}

TEST(DatasConsolidado, UtcTextsInLocalTime) {
    TDateTime esperado = 0;
    ASSERT_TRUE(CodificarDataHora(2026, 3, 5, 9, 30, 0, 0, esperado));
    // These expectations assume the local zone is São Paulo: 12:30 UTC is 09:30 local in 2026.
    EXPECT_EQ(LerDataIsoLocalConsolidado("2026-03-05T12:30:00"), esperado);
    // The offset in force at that date: São Paulo kept summer time until 2019 (UTC-2).
    ASSERT_TRUE(CodificarDataHora(2018, 1, 10, 10, 30, 0, 0, esperado));
    EXPECT_EQ(LerDataIsoLocalConsolidado("2018-01-10T12:30:00"), esperado);
    ASSERT_TRUE(CodificarDataHora(2026, 3, 4, 21, 0, 0, 0, esperado));
    // A trailing Z is accepted, and midnight UTC falls back to 21:00 of the previous local day.
    EXPECT_EQ(LerDataIsoLocalConsolidado("2026-03-05T00:00:00Z"), esperado);
    // Each malformed text reads as 0: a date without time, missing seconds, year, month or day
    // zero, 30 February, hour 25, and letters.
    for (const char* texto : {"", "2026-03-05", "2026-03-05T12:30", "0000-03-05T12:30:00",
                              "2026-00-05T12:30:00", "2026-03-00T12:30:00", "2026-02-30T12:30:00",
                              "2026-03-05T25:30:00", "abcd-ef-ghTij:kl:mn"})
        EXPECT_EQ(LerDataIsoLocalConsolidado(texto), 0) << texto;

    // esperado still holds 2026-03-04 21:00, and only its date is formatted.
    EXPECT_EQ(FormatarDataIsoConsolidado(esperado), "2026-03-04");
    TDateTime d = 0;
    ASSERT_TRUE(CodificarData(2026, 12, 31, d));
    // A time late in the last day of the year still formats as that day, so the time part is
    // dropped and never rounds the date forward.
    EXPECT_EQ(FormatarDataIsoConsolidado(d + 0.99), "2026-12-31");

    TDocumentoJson doc;
    ASSERT_TRUE(doc.Analisar(R"({"n":-2.5,"t":"3","z":null})"));
    // LerNumeroJson reads only JSON numbers. A numeric text, null or an absent member each give 0.
    EXPECT_EQ(LerNumeroJson(doc.Raiz(), "n"), -2.5);
    EXPECT_EQ(LerNumeroJson(doc.Raiz(), "t"), 0);
    EXPECT_EQ(LerNumeroJson(doc.Raiz(), "z"), 0);
    EXPECT_EQ(LerNumeroJson(doc.Raiz(), "ausente"), 0);
}

}  // namespace teste_uconsolidado
