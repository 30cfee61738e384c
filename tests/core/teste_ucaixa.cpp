// Cash sessions: paging, sales attributed to sessions, closing summaries and movements.
#include "backend_teste.h"
#include "core/ucaixa.h"
#include "core/ulojaexemplo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Everything of this file lives in its own namespace, so that files compiled together
// never see each other's helpers.
namespace teste_ucaixa {

using namespace ov;
using namespace ov::teste;

// Drives the cash-session loader against a scripted REST server and checks the paths it builds,
// its paging caps, how sales are matched to sessions, how closing summaries and differences are
// read, how failures keep partial results, how movements load and how demo mode answers from the
// sample shop. Each test scripts answers per path on Api, then calls CarregarTurnos, through the
// fixture's Carregar, or CarregarMovimentosCaixa. It then inspects the returned structures and the
// requests Api recorded. Sessions are asked for first and sales second, so in the tests with two
// requests the second one is the sales query.
const std::string kSessoes = "/rest/v1/caixa_sessoes";
const std::string kPedidos = "/rest/v1/pedidos";
const std::string kMovimentos = "/rest/v1/caixa_movimentacoes";

// Returns the number after the last "offset=" in a path, or -1 when there is none. The 7 skips the
// text "offset=" itself, so a path ending "&limit=1000&offset=3000" gives 3000. std::stoi throws
// if no digits follow.
int LerOffset(const std::string& caminho) {
    const size_t p = caminho.rfind("offset=");
    return p == std::string::npos ? -1 : std::stoi(caminho.substr(p + 7));
}

// Wraps a JSON body in a scripted reply whose status defaults to 200.
TRespostaSimulada Json(std::string corpo, int status = 200) {
    TRespostaSimulada r;
    r.Status = status;
    r.Corpo = std::move(corpo);
    return r;
}

// Full pages of `linha` for as long as they are asked for.
TServidorSimulado::TGerador PaginasCheias(int porPagina, std::string linha) {
    // The same full page comes back for every request, so paging stops only at the loader's own
    // limits. For example, PaginasCheias(2, x) answers "[x,x]" every time.
    return [porPagina, linha](const TRequisicaoRecebida&) {
        std::string corpo = "[";
        for (int i = 0; i < porPagina; ++i) {
            if (i) corpo += ',';
            corpo += linha;
        }
        return Json(corpo + "]");
    };
}

// Builds a local date and time through CodificarDataHora; an invalid date fails the test and
// yields 0. The expected paths show local midnight of 1 Nov 2026 as 2026-11-01T03:00:00Z, so the
// tests expect local time three hours behind UTC.
TDateTime Local(int ano, int mes, int dia, int hora = 0, int minuto = 0) {
    TDateTime t = 0;
    EXPECT_TRUE(CodificarDataHora(ano, mes, dia, hora, minuto, 0, 0, t));
    return t;
}

// Builds one session row as JSON text. An empty fechado becomes null, and extra is spliced in raw
// after it, so it must begin with a comma.
std::string Sessao(const std::string& id, const std::string& vendedor, const std::string& aberto,
                   const std::string& fechado, const std::string& extra = "") {
    return R"({"id":")" + id + R"(","vendedor_id":")" + vendedor + R"(","aberto_em":")" + aberto +
           R"(","fechado_em":)" + (fechado.empty() ? "null" : "\"" + fechado + "\"") + extra + "}";
}

// Builds one sale row. The total is written as a JSON number through FormatarNumeroJson, and
// status defaults to concluido, a status that counts as a sale.
std::string Venda(const std::string& vendedor, const std::string& quando, const std::string& forma,
                  double total, const std::string& status = "concluido") {
    return R"({"vendedor_id":")" + vendedor + R"(","criado_em":")" + quando +
           R"(","forma_pagamento":")" + forma + R"(","total":)" + FormatarNumeroJson(total) +
           R"(,"status":")" + status + R"("})";
}

// Fixture for the cash tests: real backend mode and a signed-in test session with Renovacao left
// empty. TearDown switches demo mode off again because one test turns it on.
class Caixa : public TTesteBackend {
protected:
    void SetUp() override {
        TTesteBackend::SetUp();
        DefinirModoDemo(false);
        EntrarSessaoTeste({.Renovacao = std::nullopt});
    }
    void TearDown() override {
        DefinirModoDemo(false);
        TTesteBackend::TearDown();
    }

    // Loads the sessions opened from local midnight of 1 Nov 2026 up to, but not including, 1 Dec
    // 2026, and expects the call's result to equal esperado. The error text is kept in Erro for
    // the test to check, and the list is returned even when the call fails, so partial results can
    // be inspected.
    TTurnos Carregar(bool esperado = true) {
        TTurnos turnos;
        std::string erro;
        EXPECT_EQ(CarregarTurnos(Local(2026, 11, 1), Local(2026, 12, 1), turnos, erro), esperado)
            << erro;
        Erro = erro;
        return turnos;
    }
    std::string Erro;
};

// With no sessions the loader stops after one request: an empty page needs neither a second page
// nor a sales query. The path fixes the columns, the company filter, the half-open period in UTC,
// newest first and pages of 500.
TEST_F(Caixa, APeriodWithoutSessionsMakesOneExactRequest) {
    Api->Responder("GET", kSessoes, 200, "[]");
    EXPECT_TRUE(Carregar().empty());
    const auto reqs = Api->Requisicoes();
    ASSERT_EQ(reqs.size(), 1u);
    EXPECT_EQ(reqs[0].Caminho,
              "/rest/v1/caixa_sessoes?select=id,vendedor_id,aberto_em,fechado_em,valor_abertura,"
              "valor_fechamento_informado,valor_fechamento_esperado,observacao_fechamento,"
              "caixa_numero,vendedores(nome)&empresa_id=eq.emp-1&and=(aberto_em.gte."
              "2026-11-01T03:00:00Z,aberto_em.lt.2026-12-01T03:00:00Z)&order=aberto_em.desc"
              "&limit=500&offset=0");
}

// Every scripted page is full, so the loader keeps asking until its caps. Four session pages of
// 500 give 2000 sessions, and twenty sales pages of 1000 give 20000 sales, the last offset being
// 19000.
TEST_F(Caixa, AtMost2000SessionsAnd20000Sales) {
    Api->ResponderCom("GET", kSessoes,
                      PaginasCheias(500, Sessao("s", "v1", "2026-11-10T10:00:00Z", "")));
    Api->ResponderCom("GET", kPedidos,
                      PaginasCheias(1000, Venda("v1", "2026-11-10T11:00:00Z", "Pix", 1)));
    const TTurnos turnos = Carregar();
    ASSERT_EQ(turnos.size(), 2000u);
    EXPECT_EQ(Api->ContarRequisicoes("GET", kSessoes), 4u);
    EXPECT_EQ(Api->ContarRequisicoes("GET", kPedidos), 20u);
    // Every sale goes to the first session that fits, in list order.
    EXPECT_EQ(turnos[0].qtd_vendas, 20000);
    EXPECT_DOUBLE_EQ(turnos[0].total_vendas, 20000);
    ASSERT_EQ(turnos[0].formas.size(), 1u);
    EXPECT_EQ(turnos[0].formas[0].quantidade, 20000);
    EXPECT_EQ(turnos[1].qtd_vendas, 0);
    // Sales offsets must climb by exactly one page each time, in request order: 0, 1000, 2000 and
    // so on.
    int esperado = 0;
    for (const auto& r : Api->Requisicoes()) {
        if (r.CaminhoSemConsulta() != kPedidos) continue;
        EXPECT_EQ(LerOffset(r.Caminho), esperado);
        esperado += 1000;
    }
}

// Sessions come newest first: C (v1, 16:00–18:00), B (v2, still open since 13:30) and A (v1,
// 13:00–15:00). A sale belongs to a session of its own seller that opened at or before it and
// closed no more than one minute earlier. Sellers without a session, such as v9, count nowhere.
TEST_F(Caixa, SalesGoToTheirOperatorsSessionWithOneMinuteOfGrace) {
    Api->Responder("GET", kSessoes, 200,
                   "[" + Sessao("C", "v1", "2026-11-10T16:00:00Z", "2026-11-10T18:00:00Z") + "," +
                       Sessao("B", "v2", "2026-11-10T13:30:00Z", "") + "," +
                       Sessao("A", "v1", "2026-11-10T13:00:00Z", "2026-11-10T15:00:00Z") + "]");
    Api->Responder(
        "GET", kPedidos, 200,
        "[" + Venda("v1", "2026-11-10T12:59:59Z", "Pix", 100) + "," +  // before any session
            Venda("v1", "2026-11-10T14:00:00Z", "Pix", 10) + "," +
            Venda("v2", "2026-11-10T14:00:00Z", "", 7) + "," +
            Venda("v1", "2026-11-10T15:00:30Z", "PIX", 5) + "," +   // 30 s after closing
            Venda("v1", "2026-11-10T15:01:00Z", "Pix", 1) + "," +   // exactly one minute
            Venda("v1", "2026-11-10T15:02:00Z", "Pix", 50) + "," +  // two minutes: nobody's
            Venda("v1", "2026-11-10T16:30:00Z", "Dinheiro", 20, "cancelado") + "," +
            Venda("v1", "2026-11-10T16:40:00Z", "Dinheiro", 3, "pendente") + "," +
            Venda("v9", "2026-11-10T16:40:00Z", "Dinheiro", 99) + "," +
            Venda("v1", "2026-11-10T16:50:00Z", "Pix", 4) + "," +
            Venda("v2", "2099-01-01T00:00:00Z", "Dinheiro", 2.5) + "]");
    const TTurnos t = Carregar();
    ASSERT_EQ(t.size(), 3u);

    // C gets the pending 16:40 sale of 3 and the 16:50 Pix of 4, for a total of 7. The cancelled
    // 16:30 sale of 20 is left out.
    const TTurno& c = t[0];
    EXPECT_EQ(c.qtd_vendas, 2);
    EXPECT_DOUBLE_EQ(c.total_vendas, 7);
    ASSERT_EQ(c.formas.size(), 2u);
    EXPECT_EQ(c.formas[0].forma, "Dinheiro");
    EXPECT_EQ(c.formas[1].forma, "Pix");

    // B gets v2's 14:00 sale without a payment form, filed as Outros, and the 2099 cash sale of
    // 2.5.
    const TTurno& b = t[1];
    EXPECT_TRUE(b.aberto);
    EXPECT_EQ(b.fechado_em, 0);
    EXPECT_EQ(b.qtd_vendas, 2);  // an open session takes everything after its opening
    ASSERT_EQ(b.formas.size(), 2u);
    EXPECT_EQ(b.formas[0].forma, "Outros");
    EXPECT_DOUBLE_EQ(b.formas[0].total, 7);
    EXPECT_EQ(b.formas[1].forma, "Dinheiro");

    // A gets 10 at 14:00, 5 at 15:00:30 and 1 at 15:01: 3 sales totalling 16. The 12:59:59 sale
    // comes before its opening, and the 15:02 one is past the minute.
    const TTurno& a = t[2];
    EXPECT_FALSE(a.aberto);
    EXPECT_EQ(a.qtd_vendas, 3);
    EXPECT_DOUBLE_EQ(a.total_vendas, 16);
    // "Pix" and "PIX" are two forms.
    ASSERT_EQ(a.formas.size(), 2u);
    EXPECT_EQ(a.formas[0].forma, "Pix");
    EXPECT_DOUBLE_EQ(a.formas[0].total, 11);
    EXPECT_EQ(a.formas[0].quantidade, 2);
    EXPECT_EQ(a.formas[1].forma, "PIX");
    EXPECT_EQ(a.formas[1].quantidade, 1);

    // One sales request from the earliest opening to now (later than every closing).
    const auto reqs = Api->Requisicoes();
    ASSERT_EQ(reqs.size(), 2u);
    // The sales query covers only checkout sales that are not manual entries, from the earliest
    // opening, 13:00Z, up to a time taken when the query runs. That upper time varies, so only
    // both ends of the path are compared.
    const std::string esperado =
        "/rest/v1/pedidos?select=vendedor_id,forma_pagamento,total,status,criado_em&empresa_id="
        "eq.emp-1&origem=eq.checkout&lancamento_manual=eq.false&and=(criado_em.gte."
        "2026-11-10T13:00:00Z,criado_em.lte.";
    EXPECT_EQ(reqs[1].Caminho.substr(0, esperado.size()), esperado);
    const std::string fim = "Z)&order=criado_em.asc&limit=1000&offset=0";
    ASSERT_GT(reqs[1].Caminho.size(), fim.size());
    EXPECT_EQ(reqs[1].Caminho.substr(reqs[1].Caminho.size() - fim.size()), fim);
}

// When a closing lies after now, the upper bound of the sales window is that closing time instead.
TEST_F(Caixa, TheSalesWindowEndsAtTheLatestClosingWhenThatIsLater) {
    Api->Responder("GET", kSessoes, 200,
                   "[" + Sessao("A", "v1", "2026-11-10T13:00:00Z", "2099-01-02T03:04:05Z") + "]");
    Api->Responder("GET", kPedidos, 200, "[]");
    Carregar();
    const auto reqs = Api->Requisicoes();
    ASSERT_EQ(reqs.size(), 2u);
    EXPECT_NE(reqs[1].Caminho.find("criado_em.gte.2026-11-10T13:00:00Z,criado_em.lte."
                                   "2099-01-02T03:04:05Z)"),
              std::string::npos)
        << reqs[1].Caminho;
}

// Each case scripts one session whose observacao_fechamento holds the given JSON value. Only text
// holding a list, or an object with linhas and vendasCanceladas, yields lines and cancelled
// counts. The other session fields are the same in every case and must read the same whatever the
// summary.
TEST_F(Caixa, SessionFieldsAndBothShapesOfTheClosingSummary) {
    const struct {
        const char* Resumo;  // JSON text of observacao_fechamento (as a JSON value)
        size_t Linhas;
        int Canceladas;
        double ValorCanceladas;
    } casos[] = {
        {R"("[{\"forma\":\"Dinheiro\",\"esperado\":100,\"informado\":90,\"diferenca\":-10},3]")", 2,
         0, 0},
        {R"("{\"linhas\":[{\"forma\":\"Pix\",\"esperado\":5}],\"vendasCanceladas\":{\"quantidade\":2.5,\"valor\":47.8}}")",
         1, 2, 47.8},
        {R"("{\"linhas\":{},\"vendasCanceladas\":[1]}")", 0, 0, 0},
        {R"("  ")", 0, 0, 0},
        {R"("não é json")", 0, 0, 0},
        {R"("42")", 0, 0, 0},
        {"null", 0, 0, 0},
        {R"([{"forma":"Pix"}])", 0, 0, 0},  // stored as JSON, not as text: not read
    };
    // In the object form a quantidade of 2.5 must read as 2 cancelled sales, while the valor of
    // 47.8 stays as it is. An empty linhas object, or a list in vendasCanceladas, reads as
    // nothing.
    for (const auto& c : casos) {
        // Scripts a fresh answer for both paths each time round, because each pass calls the
        // loader once.
        Api->Responder(
            "GET", kSessoes, 200,
            "[" +
                Sessao(
                    "s1", "v1", "2026-11-10T13:00:00Z", "2026-11-10T15:00:00Z",
                    std::string(R"(,"observacao_fechamento":)") + c.Resumo +
                        R"(,"vendedores":{"nome":"Ana"},"caixa_numero":"2","valor_abertura":100,)"
                        R"("valor_fechamento_informado":90,"valor_fechamento_esperado":100.5)") +
                "]");
        Api->Responder("GET", kPedidos, 200, "[]");
        const TTurnos t = Carregar();
        ASSERT_EQ(t.size(), 1u) << c.Resumo;
        EXPECT_EQ(t[0].linhas.size(), c.Linhas) << c.Resumo;
        EXPECT_EQ(t[0].qtd_canceladas, c.Canceladas) << c.Resumo;
        EXPECT_DOUBLE_EQ(t[0].valor_canceladas, c.ValorCanceladas) << c.Resumo;
        EXPECT_EQ(t[0].vendedor_nome, "Ana");
        EXPECT_EQ(t[0].caixa_numero, "2");
        EXPECT_DOUBLE_EQ(t[0].valor_abertura, 100);
        // An informado of 90 against an esperado of 100.5 gives a difference of -10.5. The times
        // 13:00Z and 15:00Z show as 10:00 and 12:00 local time.
        EXPECT_TRUE(t[0].tem_informado);
        EXPECT_DOUBLE_EQ(CalcularDiferencaTurno(t[0]), -10.5);
        EXPECT_EQ(FormatarDataHora(t[0].aberto_em, "dd/mm/yyyy hh:nn"), "10/11/2026 10:00");
        EXPECT_EQ(FormatarDataHora(t[0].fechado_em, "dd/mm/yyyy hh:nn"), "10/11/2026 12:00");
    }
    // The bare list: lines in order, a non-object element as an empty line.
    Api->Responder("GET", kSessoes, 200,
                   "[" +
                       Sessao("s1", "v1", "2026-11-10T13:00:00Z", "",
                              std::string(R"(,"observacao_fechamento":)") + casos[0].Resumo) +
                       "]");
    // This session has no valor_fechamento_informado, so tem_informado is false and the difference
    // is 0 whatever the lines hold.
    const TTurnos t = Carregar();
    ASSERT_EQ(t[0].linhas.size(), 2u);
    EXPECT_EQ(t[0].linhas[0].forma, "Dinheiro");
    EXPECT_DOUBLE_EQ(t[0].linhas[0].esperado, 100);
    EXPECT_DOUBLE_EQ(t[0].linhas[0].informado, 90);
    EXPECT_DOUBLE_EQ(t[0].linhas[0].diferenca, -10);
    EXPECT_EQ(t[0].linhas[1].forma, "");
    EXPECT_FALSE(t[0].tem_informado);
    EXPECT_EQ(CalcularDiferencaTurno(t[0]), 0);
}

// CalcularDiferencaTurno returns informado minus esperado to the cent, and 0 whenever
// tem_informado is false, even if an amount is set. In every half-cent case of the table the
// result lands on the even cent: 10.125 gives 10.12, 10.375 gives 10.38 and -0.125 gives -0.12.
// Likewise, 115.6 less 100.6 must come out as exactly 15.
TEST_F(Caixa, ClosingDifferenceToTheCent) {
    const struct {
        bool TemInformado;
        double Informado, Esperado, Diferenca;
    } casos[] = {
        {true, 90, 100, -10},
        {false, 0, 100, 0},
        {false, 120, 100, 0},
        {true, 10.125, 0, 10.12},
        {true, 10.375, 0, 10.38},
        {true, 0, 0.125, -0.12},
        {true, 115.6, 100.6, 15},
        {true, 100, 100, 0},
        // The difference as its decimal text rounds, not its double: 1,015 is 101,4999… cents
        // in binary, 2,675 is 267,4999….
        {true, 1.015, 0, 1.02},
        {true, 0, 2.675, -2.68},
        {true, 0.125, 0, 0.12},
    };
    for (const auto& c : casos) {
        TTurno t;
        t.tem_informado = c.TemInformado;
        t.valor_fechamento_informado = c.Informado;
        t.valor_fechamento_esperado = c.Esperado;
        EXPECT_DOUBLE_EQ(CalcularDiferencaTurno(t), c.Diferenca)
            << c.Informado << " " << c.Esperado;
    }
    // Counted only when the amount came as a JSON number.
    Api->Responder(
        "GET", kSessoes, 200,
        "[" +
            Sessao("s1", "v", "2026-11-10T13:00:00Z", "",
                   R"(,"valor_fechamento_informado":"90","valor_fechamento_esperado":1)") +
            "," +
            Sessao("s2", "v", "2026-11-10T13:00:00Z", "", R"(,"valor_fechamento_informado":null)") +
            "," +
            Sessao("s3", "v", "2026-11-10T13:00:00Z", "", R"(,"valor_fechamento_informado":0)") +
            "]");
    Api->Responder("GET", kPedidos, 200, "[]");
    // s1's text "90" and s2's null both leave tem_informado false. s3's 0 sets it, and with no
    // esperado the difference is 0.
    const TTurnos t = Carregar();
    ASSERT_EQ(t.size(), 3u);
    EXPECT_FALSE(t[0].tem_informado);
    EXPECT_FALSE(t[1].tem_informado);
    EXPECT_TRUE(t[2].tem_informado);
    EXPECT_DOUBLE_EQ(CalcularDiferencaTurno(t[2]), 0);
}

// A failed load returns false with a message in Erro, yet hands back whatever was read before the
// failure. A session body that is not a list gives the generic unexpected-answer text and no
// sessions; a 403 gives the permission text.
TEST_F(Caixa, FailuresKeepTheSessionsAndSumsSoFar) {
    Api->Responder("GET", kSessoes, 200, R"({"erro":1})");
    EXPECT_TRUE(Carregar(false).empty());
    EXPECT_EQ(Erro, "Resposta inesperada do servidor.");

    Api->Responder("GET", kSessoes, 403, R"({"message":"permission denied"})");
    Carregar(false);
    EXPECT_EQ(Erro,
              "Sem permissão para alterar o cadastro (403). Entre com a conta do dono ou do "
              "gerente.");

    // The second sales page is broken: the first page's sums stay.
    Api->Responder("GET", kSessoes, 200, "[" + Sessao("A", "v1", "2026-11-10T13:00:00Z", "") + "]");
    // Only the first sales page, at offset 0, is full. The second request, at offset 1000, gets an
    // object, which fails the load after 1000 sales of 2 have already been summed into session A.
    Api->ResponderCom("GET", kPedidos, [](const TRequisicaoRecebida& req) {
        if (LerOffset(req.Caminho) == 0)
            return PaginasCheias(1000, Venda("v1", "2026-11-10T14:00:00Z", "Pix", 2))(req);
        return Json(R"({"x":1})");
    });
    TTurnos t = Carregar(false);
    EXPECT_EQ(Erro, "Resposta inesperada do servidor.");
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].qtd_vendas, 1000);

    // A reply marked Derrubar on the sales path still leaves the loaded session in place, with
    // some error text set.
    TRespostaSimulada derrubar;
    derrubar.Derrubar = true;
    Api->Responder("GET", kPedidos, derrubar);
    t = Carregar(false);
    EXPECT_FALSE(Erro.empty());
    EXPECT_EQ(t.size(), 1u);
}

// Movements load for one session id, which is percent-encoded into the filter, so "s 1/2" becomes
// s%201%2F2. The request has a limit of 500 and no offset. Rows keep the answer's order, one per
// element, even for the bare 7; a valor given as text reads as 0, and a missing criado_em reads as
// 0.
TEST_F(Caixa, MovementsOfOneSession) {
    Api->Responder("GET", kMovimentos, 200, R"([
        {"tipo":"sangria","motivo":"Banco","valor":200,"criado_em":"2026-11-10T13:00:00Z"},
        {"tipo":"estorno","valor":"5"},
        7
    ])");
    TMovs movs;
    std::string erro;
    ASSERT_TRUE(CarregarMovimentosCaixa("s 1/2", movs, erro)) << erro;
    ASSERT_EQ(movs.size(), 3u);
    EXPECT_EQ(movs[0].tipo, "sangria");
    EXPECT_EQ(movs[0].motivo, "Banco");
    EXPECT_DOUBLE_EQ(movs[0].valor, 200);
    EXPECT_EQ(FormatarDataHora(movs[0].criado_em, "hh:nn"), "10:00");
    EXPECT_EQ(movs[1].tipo, "estorno");
    EXPECT_EQ(movs[1].valor, 0);
    EXPECT_EQ(movs[1].criado_em, 0);
    EXPECT_EQ(Api->Requisicoes().at(0).Caminho,
              "/rest/v1/caixa_movimentacoes?select=tipo,valor,motivo,criado_em&caixa_sessao_id="
              "eq.s%201%2F2&order=criado_em.asc&limit=500");

    // An answer that is an object rather than a list still succeeds, with no movements. A 500
    // fails, with the server's message as the error.
    Api->Responder("GET", kMovimentos, 200, R"({"tipo":"sangria"})");
    EXPECT_TRUE(CarregarMovimentosCaixa("s1", movs, erro));
    EXPECT_TRUE(movs.empty());

    Api->Responder("GET", kMovimentos, 500, R"({"message":"boom"})");
    EXPECT_FALSE(CarregarMovimentosCaixa("s1", movs, erro));
    EXPECT_EQ(erro, "boom");
}

// In demo mode both loaders answer from the sample shop and make no request. The week's sample
// shifts are collected by inserting each at the front, so they are compared in the reverse of the
// sample's order.
TEST_F(Caixa, DemoModeAnswersWithoutTheBackend) {
    DefinirModoDemo(true);
    const TLojaExemplo loja = CopiaLojaExemplo();
    const TDateTime hoje = ObterHojeServidor();
    TTurnos t;
    std::string erro;
    EXPECT_TRUE(CarregarTurnos(1, 2, t, erro));
    EXPECT_TRUE(t.empty());  // long before the shop's first shift
    ASSERT_TRUE(CarregarTurnos(hoje - 6, hoje + 1, t, erro));
    std::vector<const TTurnoExemplo*> daSemana;
    for (const TTurnoExemplo& turno : loja.turnos)
        if (turno.aberto_em >= hoje - 6) daSemana.insert(daSemana.begin(), &turno);
    ASSERT_EQ(t.size(), daSemana.size());
    for (size_t i = 0; i < t.size(); ++i) {
        const TTurno& turno = t[i];
        const TTurnoExemplo& amostra = *daSemana[i];
        EXPECT_EQ(turno.id, amostra.id);
        EXPECT_EQ(turno.aberto, amostra.Aberto());
        EXPECT_DOUBLE_EQ(turno.valor_abertura, amostra.abertura);
        // The shift's figures are its own sales'.
        int vendas = 0, canceladas = 0;
        double total = 0, dinheiro = 0;
        for (const TVendaExemplo* v : loja.VendasDoTurno(amostra.id)) {
            canceladas += v->cancelada;
            if (v->cancelada) continue;
            ++vendas;
            total += v->Total();
            dinheiro += v->PagoCom("Dinheiro");
        }
        EXPECT_EQ(turno.qtd_vendas, vendas);
        EXPECT_EQ(turno.qtd_canceladas, canceladas);
        EXPECT_NEAR(turno.total_vendas, total, 0.005);
        double formas = 0;
        for (const TFormaSoma& f : turno.formas)
            formas += f.total;
        EXPECT_NEAR(formas, turno.total_vendas, 0.005);
        // Expected cash: float plus cash sales, less withdrawals, plus top-ups, less expenses.
        TMovs movs;
        ASSERT_TRUE(CarregarMovimentosCaixa(amostra.id, movs, erro));
        // For example, a shift opened with 100 that took 30 in cash, had a sangria of 20 and a
        // reforco of 5 would expect 115 in the drawer.
        double esperado = amostra.abertura + dinheiro;
        for (const TMovCaixa& m : movs) {
            if (m.tipo == "sangria" || m.tipo == "despesa") esperado -= m.valor;
            if (m.tipo == "reforco") esperado += m.valor;
        }
        // Movements must come back in non-decreasing criado_em order.
        for (size_t k = 1; k < movs.size(); ++k)
            EXPECT_LE(movs[k - 1].criado_em, movs[k].criado_em);
        EXPECT_NEAR(turno.valor_fechamento_esperado, esperado, 0.005);
        // An open sample shift has no informed closing, so its difference and the sum of its
        // closing lines must both be 0. A closed shift must match the sum of the sample's
        // diferencas.
        double diferenca = 0;
        for (const TPagamentoExemplo& d : amostra.diferencas)
            diferenca += d.valor;
        EXPECT_EQ(turno.tem_informado, !amostra.Aberto());
        EXPECT_NEAR(CalcularDiferencaTurno(turno), amostra.Aberto() ? 0 : diferenca, 0.005);
        double linhas = 0;
        for (const TLinhaFech& l : turno.linhas)
            linhas += l.diferenca;
        EXPECT_NEAR(linhas, amostra.Aberto() ? 0 : diferenca, 0.005);
    }
    // Any session id, even one not in the sample, answers with an empty list, and no request
    // reached Api during the whole test.
    TMovs movs;
    ASSERT_TRUE(CarregarMovimentosCaixa("x", movs, erro));
    EXPECT_TRUE(movs.empty());
    EXPECT_EQ(Api->ContarRequisicoes(), 0u);
}

}  // namespace teste_ucaixa
