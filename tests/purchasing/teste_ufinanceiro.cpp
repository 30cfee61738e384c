// The payables client over the site stand-in: the exact bodies, the strict member readers of
// the "listar" reply, and the refusal of a value JSON cannot carry.
#include "backend_teste.h"
#include "purchasing/ufinanceiro.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace teste_ufinanceiro {

using namespace ov;
using namespace ov::teste;

const std::string kFinanceiro = "/api/pdv/financeiro";

// Fixture for the payables client: the session is entered with Empresa explicitly empty, and every
// routine below still sends its request and succeeds.
class ClienteFinanceiro : public TTesteBackend {
protected:
    void SetUp() override {
        TTesteBackend::SetUp();
        EntrarSessaoTeste({.Empresa = std::nullopt});
    }
    // A success reply that has no data members is enough for every write routine here.
    void Responder(const std::string& corpo) { Site->Responder("POST", kFinanceiro, 200, corpo); }
};

// Each case clears the log and expects one POST with this exact body. An empty due date or
// supplier id is sent as null, an empty description stays "", and quotes and backslashes are
// escaped.
TEST_F(ClienteFinanceiro, EveryRoutineSendsItsExactBody) {
    Responder(R"({"ok":true})");
    std::string erro;
    const struct {
        const char* Nome;
        std::function<bool()> Rotina;
        const char* Corpo;
    } casos[] = {
        {"listar",
         [&] {
             TContas c;
             TFornecedoresMini f;
             TPrevisaoDias p;
             return ListarFinanceiro(c, f, p, erro);
         },
         R"({"acao":"listar"})"},
        {"criar sem vencimento nem fornecedor",
         [&] { return CriarConta("pagar", "Luz \"maio\"", "", 1840.5, "", false, erro); },
         R"({"acao":"criar","tipo":"pagar","descricao":"Luz \"maio\"","valor":1840.5,"vencimento":null,"fornecedorId":null,"recorrente":false})"},
        {"criar completa",
         [&] { return CriarConta("receber", "Encomenda", "2025-03-10", 6500, "f1", true, erro); },
         R"({"acao":"criar","tipo":"receber","descricao":"Encomenda","valor":6500,"vencimento":"2025-03-10","fornecedorId":"f1","recorrente":true})"},
        {"criar centavos", [&] { return CriarConta("pagar", "", "", 0.1 + 0.2, "", false, erro); },
         R"({"acao":"criar","tipo":"pagar","descricao":"","valor":0.3,"vencimento":null,"fornecedorId":null,"recorrente":false})"},
        {"recorrente", [&] { return MarcarContaRecorrente("c\\1", true, erro); },
         R"({"acao":"recorrente","id":"c\\1","liga":true})"},
        {"desliga", [&] { return MarcarContaRecorrente("c1", false, erro); },
         R"({"acao":"recorrente","id":"c1","liga":false})"},
        {"pago", [&] { return MarcarContaPaga("c1", true, erro); },
         R"({"acao":"pago","id":"c1","pago":true})"},
        {"não pago", [&] { return MarcarContaPaga("c1", false, erro); },
         R"({"acao":"pago","id":"c1","pago":false})"},
        {"excluir", [&] { return ExcluirConta("c1", erro); }, R"({"acao":"excluir","id":"c1"})"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.Nome);
        Site->EsquecerRequisicoes();
        EXPECT_TRUE(caso.Rotina()) << erro;
        const auto reqs = Site->Requisicoes();
        ASSERT_EQ(reqs.size(), 1u);
        EXPECT_EQ(reqs[0].Metodo, "POST");
        EXPECT_EQ(reqs[0].Caminho, kFinanceiro);
        EXPECT_EQ(reqs[0].Corpo, caso.Corpo);
    }
    // The tail of an unpaid mark, exactly.
    Site->EsquecerRequisicoes();
    ASSERT_TRUE(MarcarContaPaga("x", false, erro));
    // Checks the exact end of the body, so false is written as a literal and the body closes right
    // after it.
    EXPECT_TRUE(Site->Requisicoes().at(0).Corpo.ends_with(R"(,"pago":false})"));

    // An amount JSON cannot carry never reaches a body.
    Site->EsquecerRequisicoes();
    // NaN and infinity are both refused with "Valor inválido."; the request count after the loop
    // proves neither was sent.
    for (double v :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        EXPECT_FALSE(CriarConta("pagar", "X", "", v, "", false, erro));
        EXPECT_EQ(erro, "Valor inválido.");
    }
    EXPECT_EQ(Site->ContarRequisicoes(), 0u);
}

TEST_F(ClienteFinanceiro, ReadsTheListWithStrictMembers) {
    Responder(R"({"ok":true,
        "lancamentos":[
          {"id":"a","tipo":"pagar","descricao":"Luz","fornecedorId":"f1","fornecedorNome":"CPFL",
           "vencimento":"2025-03-10T00:00:00","valor":184.5,"pago":true,"recorrente":false,
           "serieId":"s1"},
          {"id":"b","tipo":"receber","vencimento":null,"valor":"12.50","pago":"true",
           "recorrente":1,"fornecedorId":7},
          {"id":"c","valor":3}
        ],
        "fornecedores":[{"id":"f1","nome":"CPFL"},{"id":2,"nome":null}],
        "previsao":[{"dia":"2025-03-15T03:00:00Z","valor":2380.4,"quantas":14},
                    {"dia":null,"valor":"640","quantas":"3"}]})");
    TContas contas;
    TFornecedoresMini fornecedores;
    TPrevisaoDias previsao;
    std::string erro;
    ASSERT_TRUE(ListarFinanceiro(contas, fornecedores, previsao, erro)) << erro;
    ASSERT_EQ(contas.size(), 3u);
    // Only the date part of the timestamp is kept, with no time shift.
    EXPECT_EQ(contas[0].vencimento, "2025-03-10");
    EXPECT_EQ(contas[0].valor, 184.5);
    EXPECT_TRUE(contas[0].pago);
    EXPECT_EQ(contas[0].serieId, "s1");
    EXPECT_EQ(contas[0].fornecedorNome, "CPFL");
    EXPECT_EQ(contas[1].vencimento, "");
    EXPECT_EQ(contas[1].valor, 0);  // "12.50" as a string is no amount here
    // The text "true" is not a boolean here, and neither is the number 1 for "recorrente".
    EXPECT_FALSE(contas[1].pago);
    EXPECT_FALSE(contas[1].recorrente);
    // A numeric supplier id is read as empty, and a missing due date is read as "".
    EXPECT_EQ(contas[1].fornecedorId, "");
    EXPECT_EQ(contas[2].vencimento, "");
    ASSERT_EQ(fornecedores.size(), 2u);
    EXPECT_EQ(fornecedores[1].id, "");
    ASSERT_EQ(previsao.size(), 2u);
    // The day is cut to its date with no three-hour shift, so 03:00 "Z" stays on the same day.
    EXPECT_EQ(previsao[0].dia, "2025-03-15");
    EXPECT_EQ(previsao[0].quantas, 14);
    EXPECT_EQ(previsao[1].dia, "");
    EXPECT_EQ(previsao[1].valor, 0);
    // The text "3" gives 0 here, unlike the lenient purchase readers.
    EXPECT_EQ(previsao[1].quantas, 0);

    // Missing or mistyped lists are empty and the call still succeeds.
    Responder(R"({"ok":true,"lancamentos":{"id":"a"},"previsao":"x"})");
    // All three lists from the previous call are cleared; missing or mistyped lists succeed as
    // empty.
    ASSERT_TRUE(ListarFinanceiro(contas, fornecedores, previsao, erro)) << erro;
    EXPECT_TRUE(contas.empty());
    EXPECT_TRUE(fornecedores.empty());
    EXPECT_TRUE(previsao.empty());

    // A failed call leaves all three empty.
    Responder(R"({"ok":true,"lancamentos":[{"id":"a"}]})");
    // The first call fills the lists, so the failing call is shown to clear them; the server's
    // "erro" text is passed through into erro unchanged.
    ASSERT_TRUE(ListarFinanceiro(contas, fornecedores, previsao, erro));
    Responder(R"({"ok":false,"erro":"Sem permissão."})");
    EXPECT_FALSE(ListarFinanceiro(contas, fornecedores, previsao, erro));
    EXPECT_EQ(erro, "Sem permissão.");
    EXPECT_TRUE(contas.empty());
}

}  // namespace teste_ufinanceiro
