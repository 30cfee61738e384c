// Token renewal, the single repeat after a 401, and the site notifier threads.
#include "backend_teste.h"
#include "core/uavisossite.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <stdexcept>
#include <thread>
#include <vector>

// Everything of this file lives in its own namespace, so that files compiled together
// never see each other's helpers.
namespace teste_uapi_renovacao {

using namespace ov;
using namespace ov::teste;
using namespace std::chrono_literals;

const std::string kToken = "/auth/v1/token";

// 200 for the given token, 401 for any other.
TServidorSimulado::TGerador SoCom(const std::string& token) {
    return [token](const TRequisicaoRecebida& req) {
        return req.Cabecalho("Authorization") == "Bearer " + token
                   ? Resposta(200, R"([{"ok":1}])")
                   : Resposta(401, R"({"message":"JWT expired"})");
    };
}

class RenovacaoToken : public TTesteBackend {
protected:
    void SetUp() override {
        TTesteBackend::SetUp();
        AlterarSessao([](TSessao& s) {
            s.TokenAcesso = "velho";
            s.TokenRenovacao = "r1";
            s.EmpresaId = "emp-1";
        });
    }

    static bool ChamarComRenovacao(const std::string& caminho, int& status, std::string& resposta) {
        const TRespostaHttp r = ChamarApiComRenovacao("GET", caminho);
        status = r.Status;
        resposta = r.Corpo;
        return r.Respondeu;
    }
};

TEST_F(RenovacaoToken, WithoutARefreshTokenNothingIsSent) {
    DefinirTokenRenovacao("");
    EXPECT_FALSE(RenovarToken());
    EXPECT_EQ(Api->ContarRequisicoes(), 0u);
    EXPECT_EQ(TokenAcesso(), "velho");
}

TEST_F(RenovacaoToken, SuccessReplacesBothTokensAndCallsTheHook) {
    int chamadas = 0;
    DefinirAoRenovarToken([&] { ++chamadas; });
    Api->Responder("POST", kToken, 200, R"({"access_token":"novo","refresh_token":"r2"})");
    EXPECT_TRUE(RenovarToken());
    EXPECT_EQ(TokenAcesso(), "novo");
    EXPECT_EQ(TokenRenovacao(), "r2");
    EXPECT_EQ(chamadas, 1);

    const auto req = Api->Requisicoes().at(0);
    EXPECT_EQ(req.Metodo, "POST");
    EXPECT_EQ(req.Caminho, "/auth/v1/token?grant_type=refresh_token");
    EXPECT_EQ(req.Corpo, R"({"refresh_token":"r1"})");
    // The refresh request identifies the program, not the expired session.
    EXPECT_EQ(req.Cabecalho("Authorization"), "Bearer " + kChaveTeste);
    EXPECT_EQ(req.Cabecalho("apikey"), kChaveTeste);
    EXPECT_FALSE(req.TemCabecalho("Prefer"));
    // Token answers are never cached.
    EXPECT_FALSE(std::filesystem::exists(PastaCopias()) &&
                 !std::filesystem::is_empty(PastaCopias()));

    // Without "refresh_token" only the access token changes; a hook that throws is ignored.
    DefinirAoRenovarToken([] { throw std::runtime_error("falhou"); });
    Api->Responder("POST", kToken, 200, R"({"access_token":"novo2"})");
    EXPECT_TRUE(RenovarToken());
    EXPECT_EQ(TokenAcesso(), "novo2");
    EXPECT_EQ(TokenRenovacao(), "r2");
}

TEST_F(RenovacaoToken, RefusedOrBrokenAnswersKeepTheSession) {
    int chamadas = 0;
    DefinirAoRenovarToken([&] { ++chamadas; });
    const struct {
        int Status;
        const char* Corpo;
    } casos[] = {
        {400, R"({"error":"invalid_grant"})"},
        {401, R"({"access_token":"x"})"},
        {200, "<html>"},
        {200, R"(["access_token"])"},
        {200, R"({"refresh_token":"r9"})"},  // no access token: broken, nothing is blanked
        {200, R"({"access_token":"","refresh_token":"r9"})"},
        {200, R"({"access_token":42})"},
        {502, ""},
    };
    for (const auto& c : casos) {
        Api->Responder("POST", kToken, c.Status, c.Corpo);
        EXPECT_FALSE(RenovarToken()) << c.Status << c.Corpo;
        EXPECT_EQ(TokenAcesso(), "velho") << c.Corpo;
        EXPECT_EQ(TokenRenovacao(), "r1") << c.Corpo;
    }
    // Nobody answering at all.
    Api->Parar();
    EXPECT_FALSE(RenovarToken());
    EXPECT_EQ(TokenAcesso(), "velho");
    EXPECT_EQ(chamadas, 0);
}

TEST_F(RenovacaoToken, TheSessionTokenStaysInPlaceWhileTheRefreshRuns) {
    Api->Responder("POST", kToken,
                   Resposta(200, R"({"access_token":"novo","refresh_token":"r2"})", 600ms));
    Api->Responder("GET", "/rest/v1/x", 200, "[]");
    std::atomic<bool> resultado{false};
    std::thread renovar([&] { resultado = RenovarToken(); });
    // Not ASSERT: the thread is joined below whatever happens.
    EXPECT_TRUE(EsperarAte([&] { return Api->ContarRequisicoes("POST", kToken) > 0; }));

    // Another thread's request during the refresh still carries the session's token.
    EXPECT_EQ(TokenAcesso(), "velho");
    Api_("GET", "/rest/v1/x");
    renovar.join();
    EXPECT_TRUE(resultado);
    const auto reqs = Api->Requisicoes();
    ASSERT_EQ(reqs.size(), 2u);
    EXPECT_EQ(reqs[1].Cabecalho("Authorization"), "Bearer velho");
    EXPECT_EQ(TokenAcesso(), "novo");
}

TEST_F(RenovacaoToken, OfflineModeStillReachesTheTokenService) {
    ModoSemInternet = true;
    Api->Responder("POST", kToken, 200, R"({"access_token":"novo"})");
    EXPECT_TRUE(RenovarToken());
    EXPECT_EQ(TokenAcesso(), "novo");
    // Leaving offline mode is the caller's decision; the shared override was never touched.
    EXPECT_TRUE(ModoSemInternet);
    EXPECT_FALSE(ForcarRede);
    EXPECT_FALSE(SemConexao);
}

TEST_F(RenovacaoToken, A401IsRepeatedOnceAfterARenewal) {
    Api->ResponderCom("GET", "/rest/v1/dados", SoCom("novo"));
    Api->Responder("POST", kToken, 200, R"({"access_token":"novo"})");
    int status = 0;
    std::string resposta;
    EXPECT_TRUE(ChamarComRenovacao("/rest/v1/dados", status, resposta));
    EXPECT_EQ(status, 200);
    EXPECT_EQ(resposta, R"([{"ok":1}])");
    const auto reqs = Api->Requisicoes();
    ASSERT_EQ(reqs.size(), 3u);
    EXPECT_EQ(reqs[0].Cabecalho("Authorization"), "Bearer velho");
    EXPECT_EQ(reqs[1].CaminhoSemConsulta(), kToken);
    EXPECT_EQ(reqs[2].Cabecalho("Authorization"), "Bearer novo");
}

TEST_F(RenovacaoToken, TheRepeatIsNeverRepeatedAndAFailedRenewalReturnsThe401) {
    // The renewed token is refused too: the second 401 is the answer, one renewal only.
    Api->ResponderCom("GET", "/rest/v1/dados", SoCom("nenhum"));
    Api->Responder("POST", kToken, 200, R"({"access_token":"novo"})");
    int status = 0;
    std::string resposta;
    EXPECT_TRUE(ChamarComRenovacao("/rest/v1/dados", status, resposta));
    EXPECT_EQ(status, 401);
    EXPECT_EQ(Api->ContarRequisicoes("POST", kToken), 1u);
    EXPECT_EQ(Api->ContarRequisicoes("GET", "/rest/v1/dados"), 2u);

    // A renewal that fails leaves the first answer.
    Api->EsquecerRequisicoes();
    Api->Responder("POST", kToken, 400, "{}");
    EXPECT_TRUE(ChamarComRenovacao("/rest/v1/dados", status, resposta));
    EXPECT_EQ(status, 401);
    EXPECT_EQ(resposta, R"({"message":"JWT expired"})");
    EXPECT_EQ(Api->ContarRequisicoes("GET", "/rest/v1/dados"), 1u);
}

TEST_F(RenovacaoToken, ManyThreadsHittingA401ShareOneRefresh) {
    Api->ResponderCom("GET", "/rest/v1/dados", SoCom("novo"));
    Api->Responder("POST", kToken,
                   Resposta(200, R"({"access_token":"novo","refresh_token":"r2"})", 300ms));
    std::atomic<int> renovacoes{0};
    DefinirAoRenovarToken([&] { ++renovacoes; });

    constexpr int kFios = 8;
    std::vector<int> status(kFios, 0);
    std::vector<std::thread> fios;
    for (int i = 0; i < kFios; ++i) {
        fios.emplace_back([&, i] {
            std::string resposta;
            ChamarComRenovacao("/rest/v1/dados", status[i], resposta);
        });
    }
    for (auto& f : fios)
        f.join();
    for (int s : status)
        EXPECT_EQ(s, 200);
    EXPECT_EQ(Api->ContarRequisicoes("POST", kToken), 1u);
    EXPECT_EQ(renovacoes.load(), 1);
    EXPECT_EQ(TokenAcesso(), "novo");
    EXPECT_EQ(TokenRenovacao(), "r2");

    // Plain RenovarToken callers arriving while a refresh runs share it: the refresh answer is
    // held until the other three are waiting for it, so exactly one request goes out.
    Api->EsquecerRequisicoes();
    Api->ResponderCom("POST", kToken, [](const TRequisicaoRecebida&) {
        for (int i = 0; i < 10000 && ContarEsperandoRenovacao() < 3; ++i)
            std::this_thread::sleep_for(1ms);
        return Resposta(200, R"({"access_token":"outro"})");
    });
    std::atomic<int> certos{0};
    fios.clear();
    fios.emplace_back([&] {
        if (RenovarToken()) ++certos;
    });
    EXPECT_TRUE(EsperarAte([&] { return Api->ContarRequisicoes("POST", kToken) > 0; }));
    for (int i = 0; i < 3; ++i)
        fios.emplace_back([&] {
            if (RenovarToken()) ++certos;
        });
    for (auto& f : fios)
        f.join();
    EXPECT_EQ(certos.load(), 4);
    EXPECT_EQ(Api->ContarRequisicoes("POST", kToken), 1u);
    EXPECT_EQ(renovacoes.load(), 2);
    EXPECT_EQ(TokenAcesso(), "outro");
    EXPECT_EQ(ContarEsperandoRenovacao(), 0u);
}

TEST_F(RenovacaoToken, A401ThatArrivesAfterAnotherRenewalReusesTheNewToken) {
    // The old token's answer is held until another thread has renewed: the 401 then finds a
    // new token in place and repeats with it, without a second refresh.
    std::atomic<bool> renovado{false};
    Api->ResponderCom("GET", "/rest/v1/dados", [&](const TRequisicaoRecebida& req) {
        if (req.Cabecalho("Authorization") == "Bearer novo") return Resposta(200, R"([{"ok":1}])");
        for (int i = 0; i < 10000 && !renovado.load(); ++i)
            std::this_thread::sleep_for(1ms);
        return Resposta(401, R"({"message":"JWT expired"})");
    });
    Api->Responder("POST", kToken, 200, R"({"access_token":"novo","refresh_token":"r2"})");
    std::atomic<int> renovacoes{0};
    DefinirAoRenovarToken([&] { ++renovacoes; });

    int status = 0;
    std::string resposta;
    bool respondeu = false;
    std::thread pedido([&] { respondeu = ChamarComRenovacao("/rest/v1/dados", status, resposta); });
    EXPECT_TRUE(EsperarAte([&] { return Api->ContarRequisicoes("GET", "/rest/v1/dados") > 0; }));
    EXPECT_TRUE(RenovarToken());
    renovado = true;
    pedido.join();

    EXPECT_TRUE(respondeu);
    EXPECT_EQ(status, 200);
    EXPECT_EQ(resposta, R"([{"ok":1}])");
    EXPECT_EQ(Api->ContarRequisicoes("POST", kToken), 1u);
    EXPECT_EQ(renovacoes.load(), 1);
    const auto gets = Api->Requisicoes();
    ASSERT_EQ(gets.size(), 3u);  // GET (old token), the refresh, GET (new token)
    EXPECT_EQ(gets[0].Cabecalho("Authorization"), "Bearer velho");
    EXPECT_EQ(gets[1].CaminhoSemConsulta(), kToken);
    EXPECT_EQ(gets[2].Cabecalho("Authorization"), "Bearer novo");
    EXPECT_EQ(TokenRenovacao(), "r2");
}

TEST_F(RenovacaoToken, SiteRequestsRenewTheSameWay) {
    Site->ResponderCom("POST", "/api/pdv/acao", SoCom("novo"));
    Api->Responder("POST", kToken, 200, R"({"access_token":"novo"})");
    const TRespostaHttp r = RequisitarSiteComRenovacao("POST", "/api/pdv/acao", "{}", 15000);
    EXPECT_TRUE(r.Respondeu);
    EXPECT_EQ(r.Status, 200);
    EXPECT_EQ(Site->ContarRequisicoes(), 2u);
    EXPECT_EQ(Api->ContarRequisicoes("POST", kToken), 1u);
}

using AvisosSite = RenovacaoToken;

// The notices' clock is the test's: it moves only when the test moves it.
class RelogioAvisosDeTeste {
public:
    RelogioAvisosDeTeste() : FAntigo(RelogioAvisosMs) {
        EsquecerUltimoAvisoProduto();
        RelogioAvisosMs = [this] { return Agora.load(); };
    }
    ~RelogioAvisosDeTeste() {
        RelogioAvisosMs = FAntigo;
        EsquecerUltimoAvisoProduto();
    }
    std::atomic<int64_t> Agora{1'000'000};

private:
    std::function<int64_t()> FAntigo;
};

TEST_F(AvisosSite, ProductNoticesAreRateLimitedAndOneAtATime) {
    RelogioAvisosDeTeste relogio;
    // The first notice's answer waits until the test lets it go.
    std::promise<void> soltar;
    const std::shared_future<void> solto = soltar.get_future().share();
    Site->ResponderCom("POST", "/api/pdv/produto-mudou", [solto](const TRequisicaoRecebida&) {
        solto.wait_for(std::chrono::seconds(10));  // the test lets it go long before
        return Resposta(200, R"({"ok":true})");
    });
    AvisarProdutoMudou();
    EXPECT_TRUE(AvisoProdutoRodando());
    relogio.Agora += 500;
    AvisarProdutoMudou();  // within 1000 ms: dropped
    relogio.Agora += 700;
    AvisarProdutoMudou();  // past 1000 ms but the first is still in flight: dropped
    soltar.set_value();
    AguardarAvisos();
    EXPECT_FALSE(AvisoProdutoRodando());
    ASSERT_EQ(Site->ContarRequisicoes(), 1u);
    const auto req = Site->Requisicoes().at(0);
    EXPECT_EQ(req.Metodo, "POST");
    EXPECT_EQ(req.Caminho, "/api/pdv/produto-mudou");
    EXPECT_EQ(req.Corpo, "{}");
    EXPECT_EQ(req.Cabecalho("Authorization"), "Bearer velho");

    // Once it ended and a second passed since it started, the next one goes; one within a
    // second of that start does not, although nothing is in flight.
    Site->Responder("POST", "/api/pdv/produto-mudou", 200, R"({"ok":true})");
    AvisarProdutoMudou();
    AguardarAvisos();
    EXPECT_EQ(Site->ContarRequisicoes(), 2u);
    relogio.Agora += 999;
    AvisarProdutoMudou();
    AguardarAvisos();
    EXPECT_EQ(Site->ContarRequisicoes(), 2u);

    // Not without a company, nor offline.
    relogio.Agora += 1;
    DefinirEmpresaId("");
    AvisarProdutoMudou();
    DefinirEmpresaId("emp-1");
    ModoSemInternet = true;
    AvisarProdutoMudou();
    AguardarAvisos();
    EXPECT_EQ(Site->ContarRequisicoes(), 2u);
    EXPECT_FALSE(AvisoProdutoRodando());
    ModoSemInternet = false;
    AvisarProdutoMudou();  // the second had passed: only those two rules held it back
    AguardarAvisos();
    EXPECT_EQ(Site->ContarRequisicoes(), 3u);
}

TEST_F(AvisosSite, NewCustomerNoticeEscapesTheIdAndRenewsOnce) {
    Site->ResponderCom("POST", "/api/pdv/cliente", SoCom("novo"));
    Api->Responder("POST", kToken, 200, R"({"access_token":"novo"})");
    AvisarClienteNovo("3f2a\"x");
    AguardarAvisos();
    const auto reqs = Site->Requisicoes();
    ASSERT_EQ(reqs.size(), 2u);
    EXPECT_EQ(reqs[0].Corpo, R"({"acesso_id":"3f2a\"x"})");
    EXPECT_EQ(reqs[0].Cabecalho("Authorization"), "Bearer velho");
    EXPECT_EQ(reqs[1].Cabecalho("Authorization"), "Bearer novo");
    EXPECT_EQ(Api->ContarRequisicoes("POST", kToken), 1u);

    // No id, no company, or offline: nothing is sent.
    AvisarClienteNovo("");
    DefinirEmpresaId("");
    AvisarClienteNovo("c-1");
    DefinirEmpresaId("emp-1");
    ModoSemInternet = true;
    AvisarClienteNovo("c-1");
    AguardarAvisos();
    EXPECT_EQ(Site->ContarRequisicoes(), 2u);
}

}  // namespace teste_uapi_renovacao
