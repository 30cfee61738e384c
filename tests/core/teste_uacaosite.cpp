// The site-action envelope: the reply texts and the single repeat after a renewed token.
#include "backend_teste.h"
#include "core/uacaosite.h"

#include <gtest/gtest.h>

// Everything of this file lives in its own namespace, so that files compiled together
// never see each other's helpers.
namespace teste_uacaosite {

using namespace ov;
using namespace ov::teste;

// The site action path is answered by the mock Site server.
const std::string kAcao = "/api/pdv/teste";
// The token endpoint on the Api server is used for renewal after a 401.
const std::string kToken = "/auth/v1/token";

// The session starts with an old access token, a refresh token and a company id, so that a 401 can
// lead to a renewal.
class EnvelopeSite : public TTesteBackend {
protected:
    void SetUp() override {
        TTesteBackend::SetUp();
        AlterarSessao([](TSessao& s) {
            s.TokenAcesso = "velho";
            s.TokenRenovacao = "r1";
            s.EmpresaId = "emp-1";
        });
    }

    // TSaida collects every output of ChamarAcaoSite. Status starts at -1 so that each test can
    // see it was written.
    struct TSaida {
        bool Ok = false;
        std::string Erro;
        int Status = -1;
        TDocumentoJson Objeto;
    };

    // The call always passes a timeout argument of 45000. semResposta is the caller's text for the
    // case where no answer arrives.
    static TSaida Chamar(const std::string& metodo = "POST", const std::string& corpo = "{}",
                         const std::string& semResposta = "") {
        TSaida s;
        s.Ok =
            ChamarAcaoSite(metodo, kAcao, corpo, 45000, semResposta, s.Objeto, s.Erro, &s.Status);
        return s;
    }
};

// Only a JSON object whose "ok" is exactly true succeeds. Otherwise a non-empty string "erro"
// becomes the message. Any other object gives "recusou" with the status. A valid JSON value that
// is not an object gives a message without the status. An empty body or a body that cannot be
// parsed gives a message with the status.
TEST_F(EnvelopeSite, EveryReplyShapeGivesItsText) {
    const struct {
        int Status;
        const char* Corpo;
        const char* Tipo;
        bool Ok;
        const char* Erro;
    } casos[] = {
        {200, R"({"ok":true,"x":1})", "application/json", true, ""},
        // Only "ok" decides, not the status.
        {500, R"({"ok":true})", "application/json", true, ""},
        {200, R"({"ok":false})", "application/json", false, "O servidor recusou (200)."},
        {200, R"({})", "application/json", false, "O servidor recusou (200)."},
        {200, R"({"ok":"true"})", "application/json", false, "O servidor recusou (200)."},
        {200, R"({"ok":1})", "application/json", false, "O servidor recusou (200)."},
        {422, R"({"ok":false,"erro":42})", "application/json", false, "O servidor recusou (422)."},
        {400, R"({"ok":false,"erro":"Cliente sem CPF."})", "application/json", false,
         "Cliente sem CPF."},
        // A message, even with ok missing.
        {403, R"({"erro":"Sem permissão."})", "application/json", false, "Sem permissão."},
        // An empty message would leave the user with nothing to read.
        {400, R"({"ok":false,"erro":""})", "application/json", false, "O servidor recusou (400)."},
        {200, R"([{"ok":true}])", "application/json", false, "Resposta inesperada do servidor."},
        {200, R"("ok")", "application/json", false, "Resposta inesperada do servidor."},
        {404, "<html><body>Not Found</body></html>", "text/html", false,
         "Resposta inesperada do servidor (404)."},
        {200, "", "application/json", false, "Resposta inesperada do servidor (200)."},
        {500, R"({"ok":tru)", "application/json", false, "Resposta inesperada do servidor (500)."},
    };
    for (const auto& c : casos) {
        // The content type is passed as well, so HTML and plain-text bodies can be mixed in with
        // the JSON ones.
        Site->Responder("POST", kAcao, Resposta(c.Status, c.Corpo, c.Tipo));
        TSaida s = Chamar();
        EXPECT_EQ(s.Ok, c.Ok) << c.Corpo;
        EXPECT_EQ(s.Erro, c.Erro) << c.Corpo;
        // Every answered case reports its HTTP status, whether it succeeded or failed.
        EXPECT_EQ(s.Status, c.Status) << c.Corpo;
        // Objeto holds an object only on success; a failed call leaves it without one.
        EXPECT_EQ(s.Objeto.EhObjeto(), c.Ok) << c.Corpo;
    }
    // The reply object reaches the caller with the action's own members.
    Site->Responder("POST", kAcao, 200, R"({"ok":true,"aplicado":12.5})");
    TSaida s = Chamar();
    ASSERT_TRUE(s.Ok);
    EXPECT_EQ(LerNumeroJson(s.Objeto.Raiz(), "aplicado"), 12.5);
}

TEST_F(EnvelopeSite, SendsMethodPathBodyAndToken) {
    Site->Responder("GET", kAcao, 200, R"({"ok":true})");
    Site->Responder("POST", kAcao, 200, R"({"ok":true})");
    // A GET is sent with an empty body.
    EXPECT_TRUE(Chamar("GET", "").Ok);
    EXPECT_TRUE(Chamar("POST", R"({"a":"ç"})").Ok);
    const auto reqs = Site->Requisicoes();
    ASSERT_EQ(reqs.size(), 2u);
    EXPECT_EQ(reqs[0].Metodo, "GET");
    EXPECT_EQ(reqs[0].Caminho, kAcao);
    EXPECT_EQ(reqs[0].Corpo, "");
    EXPECT_EQ(reqs[1].Metodo, "POST");
    EXPECT_EQ(reqs[1].Corpo, R"({"a":"ç"})");
    // The session's access token is sent as a Bearer Authorization header.
    EXPECT_EQ(reqs[1].Cabecalho("Authorization"), "Bearer velho");
}

TEST_F(EnvelopeSite, A401IsRenewedAndRepeatedOnce) {
    // Renewal works and the repeat succeeds: two requests with the two tokens.
    Site->ResponderCom("POST", kAcao, [](const TRequisicaoRecebida& req) {
        return req.Cabecalho("Authorization") == "Bearer novo"
                   ? Resposta(200, R"({"ok":true})")
                   : Resposta(401, R"({"ok":false,"erro":"Sessão expirada."})");
    });
    Api->Responder("POST", kToken, 200, R"({"access_token":"novo"})");
    TSaida s = Chamar("POST", R"({"k":1})");
    EXPECT_TRUE(s.Ok) << s.Erro;
    auto reqs = Site->Requisicoes();
    ASSERT_EQ(reqs.size(), 2u);
    EXPECT_EQ(reqs[0].Cabecalho("Authorization"), "Bearer velho");
    EXPECT_EQ(reqs[1].Cabecalho("Authorization"), "Bearer novo");
    // The repeat sends the same body again, with the new token.
    EXPECT_EQ(reqs[1].Corpo, R"({"k":1})");
    // Only one renewal request is made.
    EXPECT_EQ(Api->ContarRequisicoes("POST", kToken), 1u);
}

// A 401 on the repeat is not renewed again. Its own reply is checked like any other, so
// {"ok":false} gives "recusou (401)".
TEST_F(EnvelopeSite, ASecond401IsReportedByItsOwnReply) {
    Site->Responder("POST", kAcao, 401, R"({"ok":false})");
    Api->Responder("POST", kToken, 200, R"({"access_token":"novo"})");
    TSaida s = Chamar();
    EXPECT_FALSE(s.Ok);
    EXPECT_EQ(s.Erro, "O servidor recusou (401).");
    EXPECT_EQ(Site->ContarRequisicoes(), 2u);
    EXPECT_EQ(Api->ContarRequisicoes("POST", kToken), 1u);
}

// When renewal fails there is no repeat, and the first 401 reply supplies the message and the
// status.
TEST_F(EnvelopeSite, AFailedRenewalChecksThe401Itself) {
    Site->Responder("POST", kAcao, 401, R"({"ok":false,"erro":"Entre de novo."})");
    Api->Responder("POST", kToken, 400, R"({"error":"invalid_grant"})");
    TSaida s = Chamar();
    EXPECT_FALSE(s.Ok);
    EXPECT_EQ(s.Erro, "Entre de novo.");
    EXPECT_EQ(s.Status, 401);
    EXPECT_EQ(Site->ContarRequisicoes(), 1u);

    // Without a refresh token nothing is renewed either; a 401 page that is not JSON.
    DefinirTokenRenovacao("");
    Site->Responder("POST", kAcao, Resposta(401, "Unauthorized", "text/plain"));
    s = Chamar();
    EXPECT_EQ(s.Erro, "Resposta inesperada do servidor (401).");
}

// A dropped connection gives Status 0, no valid object and some client error text.
TEST_F(EnvelopeSite, NoAnswerGivesTheClientTextOrTheCallersOwn) {
    TRespostaSimulada derrubar;
    derrubar.Derrubar = true;
    Site->Responder("POST", kAcao, derrubar);
    TSaida s = Chamar();
    EXPECT_FALSE(s.Ok);
    EXPECT_FALSE(s.Erro.empty());
    EXPECT_EQ(s.Status, 0);
    EXPECT_FALSE(s.Objeto.Valido());

    // The caller's semResposta replaces the client's text when nothing answered.
    s = Chamar("POST", "{}", "Sem internet agora.");
    EXPECT_EQ(s.Erro, "Sem internet agora.");

    // A server that answered a status the client does not take is there: it is named.
    Site->Responder("POST", kAcao, 429, R"({"ok":false})");
    s = Chamar("POST", "{}", "Sem internet agora.");
    EXPECT_EQ(s.Erro, "O servidor respondeu 429 (muitas requisições seguidas).");
    EXPECT_EQ(s.Status, 0);

    // Offline: no request at all, the client's own text.
    ModoSemInternet = true;
    Site->EsquecerRequisicoes();
    s = Chamar();
    EXPECT_EQ(s.Erro, "Modo sem internet.");
    EXPECT_EQ(Site->ContarRequisicoes(), 0u);
}

// When the repeat after renewal gets no answer, it falls back to the caller's text exactly like a
// first attempt would. Two requests are made.
TEST_F(EnvelopeSite, ARepeatWithoutAnswerFailsLikeTheFirst) {
    TRespostaSimulada derrubar;
    derrubar.Derrubar = true;
    Site->ResponderCom("POST", kAcao, [derrubar](const TRequisicaoRecebida& req) {
        return req.Cabecalho("Authorization") == "Bearer novo" ? derrubar
                                                               : Resposta(401, R"({"ok":false})");
    });
    Api->Responder("POST", kToken, 200, R"({"access_token":"novo"})");
    TSaida s = Chamar("POST", "{}", "Não consegui falar com o servidor.");
    EXPECT_FALSE(s.Ok);
    EXPECT_EQ(s.Erro, "Não consegui falar com o servidor.");
    EXPECT_EQ(Site->ContarRequisicoes(), 2u);
}

// ConferirEnvelopeSite applies the envelope rules without any network. A 201 passes when "ok" is
// true. "null" is not an object, so it yields the status-free message and leaves objeto invalid.
TEST(EnvelopeSiteSemRede, TheCheckAloneNeedsNoRequest) {
    TDocumentoJson objeto;
    std::string erro;
    EXPECT_TRUE(ConferirEnvelopeSite(R"({"ok":true,"n":3})", 201, objeto, erro));
    EXPECT_EQ(LerNumeroJson(objeto.Raiz(), "n"), 3);
    EXPECT_FALSE(ConferirEnvelopeSite("null", 200, objeto, erro));
    EXPECT_EQ(erro, "Resposta inesperada do servidor.");
    EXPECT_FALSE(objeto.Valido());
}

}  // namespace teste_uacaosite
