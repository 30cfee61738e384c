// The three analytics clients on the wire: every action's method, path and exact body, and what
// each one makes of no answer, a 401 (renewed or not), a refusal, an HTML page and a JSON array.
#include "analytics/uconsolidado.h"
#include "analytics/ucurvaabc.h"
#include "analytics/uestat.h"
#include "backend_teste.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace teste_transporte_analise {

using namespace ov;
using namespace ov::teste;

const std::string kToken = "/auth/v1/token";

TRespostaSimulada Resposta(int status, std::string corpo, std::string tipo = "application/json") {
    TRespostaSimulada r;
    r.Status = status;
    r.Corpo = std::move(corpo);
    r.TipoConteudo = std::move(tipo);
    return r;
}

// One action of one client: how to call it and what it must send.
struct TAcao {
    const char* Nome;
    std::string Caminho;
    // The text a client gives when the site does not answer. It is one per client, so actions of
    // the same client share it.
    std::string SemInternet;
    std::string Corpo;  // the exact body
    // Calls the loader; false and erro as the loader gives them.
    std::function<bool(std::string& erro)> Chamar;
};

const std::string kSemEstat = "Sem internet. As estatísticas só funcionam com internet.";
const std::string kSemAbc = "Sem internet. A Curva ABC só funciona com internet.";
const std::string kSemConsolidado = "Sem internet. O consolidado só funciona com internet.";

// The table every transport test walks. Each entry pairs a loader call with the exact body it must
// produce. Bodies are compared as whole strings, so key order and escaping count.
std::vector<TAcao> Acoes() {
    return {
        {"estatisticas carregar", "/api/pdv/estatisticas", kSemEstat, R"({"acao":"carregar"})",
         [](std::string& erro) {
             TEstat e;
             return CarregarEstatisticas(e, erro);
         }},
        {"estatisticas movimento", "/api/pdv/estatisticas", kSemEstat,
         R"({"acao":"movimento","dia":"2026-03-05\"}"})",
         [](std::string& erro) {
             TMovDia m;
             // The day carries a quote and a brace. The expected body holds them as \" and }, so
             // this proves the client escapes the text into one JSON string instead of pasting it
             // in.
             return CarregarMovimentoDia("2026-03-05\"}", m, erro);
         }},
        {"estatisticas formas", "/api/pdv/estatisticas", kSemEstat,
         R"({"acao":"formas","mes":"2026-03"})",
         [](std::string& erro) {
             TFormasMes f;
             return CarregarFormasMes("2026-03", f, erro);
         }},
        {"curva abc", "/api/pdv/curva-abc", kSemAbc, R"({"acao":"carregar"})",
         [](std::string& erro) {
             TCurvaAbc c;
             return CarregarCurvaAbc(c, erro);
         }},
        {"consolidado resumo", "/api/pdv/consolidado", kSemConsolidado,
         R"({"acao":"resumo","caixas":false})",
         [](std::string& erro) {
             TLojasComp l;
             return CarregarResumoLojas(l, erro);
         }},
        {"consolidado periodo", "/api/pdv/consolidado", kSemConsolidado,
         R"({"acao":"periodo","de":"2026-03-01","ate":"2026-03-31"})",
         [](std::string& erro) {
             TLojasVenda l;
             // The end carries a 0.75 day fraction, yet the body's "ate" is "2026-03-31". Only the
             // date part of each bound is sent.
             return CarregarPeriodoLojas(DataHoraTeste(2026, 3, 1),
                                         DataHoraTeste(2026, 3, 31) + 0.75, l, erro);
         }},
        {"consolidado caixas", "/api/pdv/consolidado", kSemConsolidado,
         R"({"acao":"caixas","empresaId":"emp-\"2\"\\","de":"2026-03-05","ate":"2026-03-06"})",
         [](std::string& erro) {
             TCaixasLoja c;
             // An id with a quote and a backslash. The body must carry them as \" and \\.
             return CarregarCaixasLoja("emp-\"2\"\\", DataHoraTeste(2026, 3, 5),
                                       DataHoraTeste(2026, 3, 6), c, erro);
         }},
        {"consolidado historico", "/api/pdv/consolidado", kSemConsolidado,
         R"({"acao":"historico","empresaId":"emp-2"})",
         [](std::string& erro) {
             TDiasVenda d;
             std::string hoje;
             return CarregarHistoricoLoja("emp-2", d, hoje, erro);
         }},
    };
}

// A success for every action (the dashboard needs its "painel").
const char* kOk = R"({"ok":true,"painel":{}})";

class TransporteAnalise : public TTesteBackend {
protected:
    void SetUp() override {
        TTesteBackend::SetUp();
        Recomecar();
    }

    // A fresh session and stand-ins between the cases of a table.
    void Recomecar() {
        // Every first request must carry "Bearer velho". The 401 handler below accepts only
        // "Bearer novo", which only a renewal using "r1" can yield.
        AlterarSessao([](TSessao& s) {
            s.TokenAcesso = "velho";
            s.TokenRenovacao = "r1";
            s.EmpresaId = "emp-1";
        });
        SemConexao = false;
        // Recorded requests are cleared, so the counts checked in ConferirRequisicoes cover only
        // the current case of a table.
        Site->EsquecerRequisicoes();
        Api->EsquecerRequisicoes();
    }

    // Every request the site got was this action: POST, its path, its exact body.
    void ConferirRequisicoes(const TAcao& a, size_t quantas) {
        const auto reqs = Site->Requisicoes();
        ASSERT_EQ(reqs.size(), quantas) << a.Nome;
        for (const auto& r : reqs) {
            EXPECT_EQ(r.Metodo, "POST") << a.Nome;
            EXPECT_EQ(r.Caminho, a.Caminho) << a.Nome;
            EXPECT_EQ(r.Corpo, a.Corpo) << a.Nome;
            // rfind at position 0 checks that the header starts with application/json, so a
            // trailing charset still passes.
            EXPECT_EQ(r.Cabecalho("Content-Type").rfind("application/json", 0), 0u) << a.Nome;
        }
    }
};

TEST_F(TransporteAnalise, EveryActionSendsItsBodyAndAcceptsOk) {
    for (const TAcao& a : Acoes()) {
        Recomecar();
        Site->Responder("POST", a.Caminho, 200, kOk);
        // erro starts non-empty, so the next check proves that a success clears it rather than
        // leaving it untouched.
        std::string erro = "antigo";
        EXPECT_TRUE(a.Chamar(erro)) << a.Nome << ": " << erro;
        EXPECT_EQ(erro, "") << a.Nome;
        ConferirRequisicoes(a, 1);
        EXPECT_EQ(Site->Requisicoes().at(0).Cabecalho("Authorization"), "Bearer velho");
    }
}

TEST_F(TransporteAnalise, NoAnswerGivesEachClientsOwnText) {
    for (const TAcao& a : Acoes()) {
        Recomecar();
        Site->Responder("POST", a.Caminho, SemResposta());
        std::string erro;
        EXPECT_FALSE(a.Chamar(erro)) << a.Nome;
        EXPECT_EQ(erro, a.SemInternet) << a.Nome;
        ConferirRequisicoes(a, 1);
    }
}

TEST_F(TransporteAnalise, A401IsRenewedOnceAndRepeatedOnce) {
    for (const TAcao& a : Acoes()) {
        Recomecar();
        // The site refuses until the token changes, so success needs exactly one renewal and one
        // repeat. The counts are two site requests and one token request.
        Site->ResponderCom("POST", a.Caminho, [](const TRequisicaoRecebida& req) {
            return req.Cabecalho("Authorization") == "Bearer novo"
                       ? Resposta(200, kOk)
                       : Resposta(401, R"({"ok":false,"erro":"Sessão expirada."})");
        });
        Api->Responder("POST", kToken, 200, R"({"access_token":"novo","refresh_token":"r2"})");
        std::string erro;
        EXPECT_TRUE(a.Chamar(erro)) << a.Nome << ": " << erro;
        ConferirRequisicoes(a, 2);
        EXPECT_EQ(Api->ContarRequisicoes("POST", kToken), 1u) << a.Nome;

        // The repeat gets no answer: the client's own text again.
        Recomecar();
        // Two replies are set on the same path: the first request gets the 401 and the repeat
        // after renewal gets no answer. The client must then report its own offline text, not the
        // 401.
        Site->Responder("POST", a.Caminho, Resposta(401, R"({"ok":false})"));
        Site->Responder("POST", a.Caminho, SemResposta());
        EXPECT_FALSE(a.Chamar(erro)) << a.Nome;
        EXPECT_EQ(erro, a.SemInternet) << a.Nome;
        ConferirRequisicoes(a, 2);
    }
}

TEST_F(TransporteAnalise, RefusalsAndBrokenRepliesGiveTheEnvelopeTexts) {
    // The refusal table. When the body has an "erro" text, that text is shown. "ok" must be the
    // boolean true, so the string "true" on a 200 still counts as a refusal. A non-JSON body names
    // its status. A JSON array at the top gives the unexpected-reply text without a status.
    const struct {
        int Status;
        const char* Corpo;
        const char* Tipo;
        bool Renovacao;  // a 401 whose renewal is refused
        const char* Erro;
    } casos[] = {
        // The 401 itself is examined when the renewal fails: its text, not "Sem internet".
        {401, R"({"ok":false,"erro":"Sessão expirada. Entre de novo."})", "application/json", true,
         "Sessão expirada. Entre de novo."},
        {401, R"({"ok":false})", "application/json", true, "O servidor recusou (401)."},
        {422, R"({"ok":false})", "application/json", false, "O servidor recusou (422)."},
        {403, R"({"ok":false})", "application/json", false, "O servidor recusou (403)."},
        {400, R"({"ok":false,"erro":"Período inválido."})", "application/json", false,
         "Período inválido."},
        {200, R"({"ok":"true"})", "application/json", false, "O servidor recusou (200)."},
        {500, "<html><body>Internal Server Error</body></html>", "text/html", false,
         "Resposta inesperada do servidor (500)."},
        {200, R"([{"ok":true}])", "application/json", false, "Resposta inesperada do servidor."},
    };
    for (const TAcao& a : Acoes()) {
        for (const auto& c : casos) {
            Recomecar();
            Site->Responder("POST", a.Caminho, Resposta(c.Status, c.Corpo, c.Tipo));
            // Every renewal is refused, but only the 401 cases reach it. The check below expects
            // one token request for those and none for the rest.
            Api->Responder("POST", kToken, 400, R"({"error":"invalid_grant"})");
            std::string erro;
            EXPECT_FALSE(a.Chamar(erro)) << a.Nome << " " << c.Corpo;
            EXPECT_EQ(erro, c.Erro) << a.Nome << " " << c.Corpo;
            ConferirRequisicoes(a, 1);
            // A refused renewal must not repeat the action. That is why each case expects exactly
            // one site request.
            EXPECT_EQ(Api->ContarRequisicoes("POST", kToken), c.Renovacao ? 1u : 0u) << a.Nome;
        }
    }
}

// The action calls themselves, for the pages that send their own bodies.
TEST_F(TransporteAnalise, ActionCallsHandTheReplyOver) {
    // Each ChamarAcao function takes a caller-built body and hands back the parsed reply document,
    // for pages that build their own requests.
    const struct {
        const char* Caminho;
        std::function<bool(const std::string&, TDocumentoJson&, std::string&)> Chamar;
    } chamadas[] = {
        {"/api/pdv/estatisticas", ChamarAcaoEstatisticas},
        {"/api/pdv/curva-abc", ChamarAcaoCurvaAbc},
        {"/api/pdv/consolidado", ChamarAcaoConsolidado},
    };
    for (const auto& c : chamadas) {
        Recomecar();
        Site->Responder("POST", c.Caminho, 200, R"({"ok":true,"valor":12.5})");
        TDocumentoJson resposta;
        std::string erro;
        ASSERT_TRUE(c.Chamar(R"({"acao":"x"})", resposta, erro)) << c.Caminho << erro;
        EXPECT_EQ(LerNumeroJson(resposta.Raiz(), "valor"), 12.5);
        ASSERT_EQ(Site->ContarRequisicoes("POST", c.Caminho), 1u);
        // The caller's body is sent unchanged, with nothing added by the client.
        EXPECT_EQ(Site->Requisicoes().at(0).Corpo, R"({"acao":"x"})");

        // The same resposta from the success is reused. After a refusal it must no longer be
        // valid, so a failed call never leaves the earlier reply readable.
        Site->Responder("POST", c.Caminho, 422, R"({"ok":false})");
        EXPECT_FALSE(c.Chamar("{}", resposta, erro));
        EXPECT_FALSE(resposta.Valido());
        EXPECT_EQ(erro, "O servidor recusou (422).");
    }
}

}  // namespace teste_transporte_analise
