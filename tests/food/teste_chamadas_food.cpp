// The site calls of the delivery pages: each its own path, time-out and no-answer text, one
// renewal and one repeat after a 401, the envelope's texts, and the reply's own text handed
// back; the iFood summary and the store-code connect.
#include "backend_teste.h"
#include "food/ucomplementos.h"
#include "food/ufoodextra.h"
#include "food/uifood.h"
#include "food/utabelafood.h"

#include <gtest/gtest.h>

#include <functional>

namespace teste_chamadas_food {

using namespace ov;
using namespace ov::teste;

const std::string kToken = "/auth/v1/token";

// One row per call under test: the path it must POST to, the exact text it must report when no
// reply comes, and the call itself, which takes the body and fills the reply and error texts.
struct TChamada {
    const char* Caminho;
    const char* SemInternet;
    std::function<bool(const std::string& corpo, std::string& resposta, std::string& erro)> Chamar;
};

// Both tests loop over every row, so a new delivery page needs only a row here. The delivery entry
// wraps ChamarAcaoFoodExtra in a lambda because that function takes its path as its first
// argument; the lambda fixes it to the same path the row names.
const TChamada kChamadas[] = {
    {"/api/pdv/ifood", "Sem internet. O iFood só funciona com internet.", ChamarAcaoIfood},
    {"/api/pdv/delivery", "Sem internet. Esta parte só funciona com internet.",
     [](const std::string& c, std::string& r, std::string& e) {
         return ChamarAcaoFoodExtra("/api/pdv/delivery", c, r, e);
     }},
    {"/api/pdv/tabela-food", "Sem internet. A Vovoru Ridi só funciona com internet.",
     ChamarAcaoTabelaFood},
    {"/api/pdv/complementos",
     "Sem internet: os complementos só podem ser lidos e salvos com internet.",
     ChamarAcaoComplementos},
};

class ChamadasFood : public TTesteBackend {
protected:
    // Each test starts from cleared iFood globals and a known token pair, access "velho" and
    // renewal "r1", so a renewal shows up when the site accepts only "Bearer novo".
    void SetUp() override {
        TTesteBackend::SetUp();
        LimparEstadoIfood();
        DefinirTokenAcesso("velho");
        DefinirTokenRenovacao("r1");
    }
    void TearDown() override {
        // Cleared again before the base teardown, so globals set by a call do not carry into the
        // next test.
        LimparEstadoIfood();
        TTesteBackend::TearDown();
    }
};

TEST_F(ChamadasFood, EachCallSendsItsBodyAndNamesEveryFailure) {
    for (const TChamada& chamada : kChamadas) {
        SCOPED_TRACE(chamada.Caminho);
        // Earlier rows' requests are forgotten, so exactly one request can be asserted below.
        Site->EsquecerRequisicoes();
        const std::string ok = R"({"ok":true,"x":[1,2]})";
        Site->Responder("POST", chamada.Caminho, 200, ok);
        // Both outputs start non-empty, so the checks prove that success overwrites them: the
        // reply is the body byte for byte and the error is emptied.
        std::string resposta = "velha", erro = "velho";
        ASSERT_TRUE(chamada.Chamar(R"({"acao":"ler"})", resposta, erro)) << erro;
        EXPECT_EQ(resposta, ok);
        EXPECT_EQ(erro, "");
        auto reqs = Site->Requisicoes();
        ASSERT_EQ(reqs.size(), 1u);
        EXPECT_EQ(reqs[0].Metodo, "POST");
        EXPECT_EQ(reqs[0].Caminho, chamada.Caminho);
        EXPECT_EQ(reqs[0].Corpo, R"({"acao":"ler"})");

        // Each case pairs the site's status and body with the expected error. "<html>" with 200 is
        // not JSON and gives the unexpected-reply text with the status. An array parses but is not
        // an object and gives the same text without it. "ok":1 is not the literal true, so it
        // counts as refused with 200. An "erro" field is shown as it stands, whatever the status.
        const struct {
            int Status;
            const char* Corpo;
            std::string Erro;
        } casos[] = {
            {200, "<html>", "Resposta inesperada do servidor (200)."},
            {200, R"([{"ok":true}])", "Resposta inesperada do servidor."},
            {500, R"({"ok":false})", "O servidor recusou (500)."},
            {200, R"({"ok":1})", "O servidor recusou (200)."},
            {400, R"({"ok":false,"erro":"Loja sem plano."})", "Loja sem plano."},
        };
        for (const auto& caso : casos) {
            SCOPED_TRACE(caso.Corpo);
            Site->Responder("POST", chamada.Caminho, caso.Status, caso.Corpo);
            EXPECT_FALSE(chamada.Chamar("{}", resposta, erro));
            EXPECT_EQ(erro, caso.Erro);
            // On every failure the reply is emptied rather than left holding the previous success
            // body.
            EXPECT_EQ(resposta, "");
        }
        // With no answer from the site, each call must name its own row's no-internet text, not
        // the generic refusal.
        Site->Responder("POST", chamada.Caminho, SemResposta());
        EXPECT_FALSE(chamada.Chamar("{}", resposta, erro));
        EXPECT_EQ(erro, chamada.SemInternet);
        // Put back to false before the next row, whose calls expect to reach the site.
        SemConexao = false;
    }
}

TEST_F(ChamadasFood, A401IsRenewedOnceAndAFailedRenewalShowsTheEnvelope) {
    for (const TChamada& chamada : kChamadas) {
        SCOPED_TRACE(chamada.Caminho);
        // Renewal works, the repeat answers.
        DefinirTokenAcesso("velho");
        // Both servers' logs are cleared, so the request count below covers this row only.
        Site->EsquecerRequisicoes();
        Api->EsquecerRequisicoes();
        // Only the renewed token gets 200. The first try with "velho" gets 401, so a pass proves
        // the call renewed the token and then repeated.
        Site->ResponderCom("POST", chamada.Caminho, [](const TRequisicaoRecebida& req) {
            if (req.Cabecalho("Authorization") == "Bearer novo")
                return Resposta(200, R"({"ok":true})");
            return Resposta(401, R"({"ok":false,"erro":"Sessão vencida."})");
        });
        Api->Responder("POST", kToken, 200, R"({"access_token":"novo","refresh_token":"r2"})");
        std::string resposta, erro;
        EXPECT_TRUE(chamada.Chamar("{}", resposta, erro)) << erro;
        // Two requests: the first 401 and exactly one repeat. One would mean no repeat; three
        // would mean a retry loop.
        EXPECT_EQ(Site->ContarRequisicoes(), 2u);

        // The renewal is refused: the 401 reply's own envelope decides, no repeat, and it is
        // not the no-answer text.
        DefinirTokenAcesso("velho");
        Site->EsquecerRequisicoes();
        Site->Responder("POST", chamada.Caminho, 401, R"({"ok":false,"erro":"Sessão vencida."})");
        // The token endpoint now refuses. The call must stop after the single site request and
        // take its error from the 401 body's "erro".
        Api->Responder("POST", kToken, 400, R"({"error":"invalid_grant"})");
        EXPECT_FALSE(chamada.Chamar("{}", resposta, erro));
        EXPECT_EQ(erro, "Sessão vencida.");
        EXPECT_EQ(Site->ContarRequisicoes(), 1u);
        // With no "erro" in the 401 body, the refusal text carries the status 401 instead.
        Site->Responder("POST", chamada.Caminho, 401, R"({"ok":false})");
        EXPECT_FALSE(chamada.Chamar("{}", resposta, erro));
        EXPECT_EQ(erro, "O servidor recusou (401).");
    }
}

TEST_F(ChamadasFood, TheSummarySetsTheGlobalsOrLeavesThem) {
    // Each row holds a summary reply, the three outputs and the four globals it must produce.
    // "autorizado" gives 1 for true, 0 for false, and -1 for null, a number such as 1, or absence.
    // A missing "tabelaFood" reads as true, while "podeEditar" is true only when sent true.
    const struct {
        const char* Resposta;
        bool Conectado, PodeEditar, Tabela, Conectado99;
        int Autorizado;
    } casos[] = {
        {R"({"ok":true,"conectado":true,"podeEditar":true,"autorizado":true})", true, true, true,
         false, 1},
        {R"({"ok":true,"conectado":true,"tabelaFood":false,"autorizado":false})", true, false,
         false, false, 0},
        {R"({"ok":true,"conectado":false,"conectado99":true,"autorizado":null})", false, false,
         false, true, -1},
        {R"({"ok":true,"conectado":true,"autorizado":1})", true, false, true, false, -1},
        {R"({"ok":true,"tabelaFood":true})", false, false, true, false, -1},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.Resposta);
        // 7 is a value no row expects, so each row proves the read wrote IfoodAutorizado.
        IfoodAutorizado = 7;
        Site->EsquecerRequisicoes();
        Site->Responder("POST", "/api/pdv/ifood", 200, caso.Resposta);
        // Each output starts as the opposite of its expected value, so a read that skips one
        // fails.
        bool conectado = !caso.Conectado, podeEditar = !caso.PodeEditar, tabela = !caso.Tabela;
        ASSERT_TRUE(LerResumoIfood(conectado, podeEditar, tabela));
        EXPECT_EQ(conectado, caso.Conectado);
        EXPECT_EQ(podeEditar, caso.PodeEditar);
        EXPECT_EQ(tabela, caso.Tabela);
        EXPECT_EQ(IfoodConectado.load(), caso.Conectado);
        EXPECT_EQ(IfoodPodeEditar.load(), caso.PodeEditar);
        EXPECT_EQ(IfoodConectado99.load(), caso.Conectado99);
        EXPECT_EQ(IfoodAutorizado.load(), caso.Autorizado);
        ASSERT_EQ(Site->Requisicoes().size(), 1u);
        EXPECT_EQ(Site->Requisicoes()[0].Corpo, R"({"acao":"resumo"})");
    }
    // A failed call, and a reply that is an array, leave the globals as they were.
    IfoodConectado = true;
    IfoodAutorizado = 1;
    // Both a refused reply and a JSON array must return false and clear all three outputs, while
    // IfoodConectado stays true, IfoodAutorizado stays 1 and IfoodConectado99 stays false.
    for (const char* corpo : {R"({"ok":false,"erro":"x"})", R"([1])"}) {
        Site->Responder("POST", "/api/pdv/ifood", 200, corpo);
        bool conectado = true, podeEditar = true, tabela = true;
        EXPECT_FALSE(LerResumoIfood(conectado, podeEditar, tabela));
        EXPECT_FALSE(conectado || podeEditar || tabela);
        EXPECT_TRUE(IfoodConectado);
        EXPECT_FALSE(IfoodConectado99);
        EXPECT_EQ(IfoodAutorizado.load(), 1);
    }
}

TEST_F(ChamadasFood, ConnectSendsTheTrimmedCode) {
    Site->Responder("POST", "/api/pdv/ifood", 200,
                    R"({"ok":true,"autorizado":true,"aviso":"Loja em teste."})");
    bool autorizado = false;
    std::string aviso, erro;
    // The code is trimmed of spaces and tabs at both ends, and the inner quote is escaped in the
    // body sent (see the body asserted below).
    ASSERT_TRUE(ConectarLojaIfood("  ab\"12 \t", autorizado, aviso, erro)) << erro;
    EXPECT_TRUE(autorizado);
    EXPECT_EQ(aviso, "Loja em teste.");
    ASSERT_EQ(Site->Requisicoes().size(), 1u);
    EXPECT_EQ(Site->Requisicoes()[0].Corpo, R"({"acao":"conectar","merchantId":"ab\"12"})");
    // The globals are the caller's.
    EXPECT_FALSE(IfoodConectado);
    EXPECT_EQ(IfoodAutorizado.load(), -1);

    // A success without "autorizado" leaves the flag false and the warning empty.
    Site->Responder("POST", "/api/pdv/ifood", 200, R"({"ok":true})");
    ASSERT_TRUE(ConectarLojaIfood("1", autorizado, aviso, erro));
    EXPECT_FALSE(autorizado);
    EXPECT_EQ(aviso, "");
    Site->Responder("POST", "/api/pdv/ifood", 200, R"({"ok":false,"erro":"Código inválido."})");
    EXPECT_FALSE(ConectarLojaIfood("1", autorizado, aviso, erro));
    EXPECT_EQ(erro, "Código inválido.");
    // A missing answer gives the iFood no-internet text, the same one the iFood row above expects.
    Site->Responder("POST", "/api/pdv/ifood", SemResposta());
    EXPECT_FALSE(ConectarLojaIfood("1", autorizado, aviso, erro));
    EXPECT_EQ(erro, kSemInternetIfood);
    SemConexao = false;
}

}  // namespace teste_chamadas_food
