// Label jobs from a phone: one poll against the site and REST stand-ins with a recording
// printer, the wait after each outcome, and the poller thread's start and stop.
#include "products/uetiqcel.h"

#include "backend_teste.h"
#include "core/ubase64.h"
#include "core/uprod.h"
#include "products/uetiqueta.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace teste_uetiqcel {

using namespace ov;
using namespace ov::teste;
using namespace std::chrono_literals;

// A printer that keeps every raw job; Falhar makes the jobs whose bytes contain the text fail.
class TImpressoraGravadora : public TImpressorasSistema {
public:
    std::vector<std::string> Listar() override { return {"Argox"}; }
    std::string Padrao() override { return "Argox"; }
    TEstadoImpressoraSistema Estado(const std::string&) override { return {true, true, 3, {}}; }
    // Every job is recorded before the check, so refused jobs still appear in Jobs. A job is
    // refused only when Falhar is non-empty and occurs in its bytes.
    TResultadoJobBruto EnviarBruto(const std::string&, std::string_view bytes,
                                   const std::string&) override {
        // The poller thread sends jobs while the test thread reads Jobs, so both paths take the
        // same lock.
        std::lock_guard<std::mutex> trava(FTrava);
        FJobs.emplace_back(bytes);
        if (!Falhar.empty() && std::string(bytes).find(Falhar) != std::string::npos)
            return TResultadoJobBruto::Recusou;
        return TResultadoJobBruto::Enviado;
    }
    // Returns a copy taken under the lock, so callers can compare it freely.
    std::vector<std::string> Jobs() {
        std::lock_guard<std::mutex> trava(FTrava);
        return FJobs;
    }
    std::string Falhar;

private:
    std::mutex FTrava;
    std::vector<std::string> FJobs;
};

// The product query the poll is expected to send, with the company id "emp 1" percent-encoded;
// tests append the id filter.
const std::string kCaminhoProdutos =
    "/rest/v1/produtos?select=id,codigo,nome,categoria_id,preco,custo,estoque,unidade_comercial,"
    "ncm,vendido_por_peso,enviar_balanca,validade_dias,aguardando_aprovacao,validade,"
    "preco_no_caixa&empresa_id=eq.emp%201";

// One product row whose codigo is "78900" followed by the id, for example "78900p1".
std::string LinhaProduto(const std::string& id, const std::string& nome, double preco) {
    return R"({"id":")" + id + R"(","codigo":"78900)" + id + R"(","nome":")" + nome +
           R"(","preco":)" + FormatarNumeroJson(preco) + "}";
}

TProd Produto(const std::string& id, const std::string& nome, double preco) {
    TDocumentoJson documento;
    EXPECT_TRUE(documento.Analisar(LinhaProduto(id, nome, preco)));
    return LerProdutoJson(documento.Raiz());
}

class EtiquetasCelular : public TTesteBackend {
protected:
    // Printer, Argox mode, phone printing, tokens and company are all set, because a missing one
    // stops the poll before any request.
    void SetUp() override {
        TTesteBackend::SetUp();
        Impressora = std::make_shared<TImpressoraGravadora>();
        DefinirImpressorasSistema(Impressora);
        DefinirConfigImpressora({"Argox", meArgox, 58});
        DefinirImprimirDoCelular(true);
        DefinirTokenAcesso("tk");
        DefinirTokenRenovacao("r1");
        DefinirEmpresaId("emp 1");
    }
    void TearDown() override {
        // The poller is stopped first so that no thread still prints when the printer is removed.
        PararBuscador();
        DefinirImpressorasSistema(nullptr);
        DefinirConfigImpressora({});
        DefinirImprimirDoCelular(true);
        TTesteBackend::TearDown();
    }
    // The site hands out corpo to "pegar" and accepts "devolver".
    void Trabalhos(const std::string& corpo) {
        // A body of exactly {"acao":"pegar"} gets corpo; any other body, such as a devolver, gets
        // {"ok":true}.
        Site->ResponderCom("POST", "/api/pdv/etiquetas", [corpo](const TRequisicaoRecebida& r) {
            if (r.Corpo == R"({"acao":"pegar"})") return Resposta(200, corpo);
            return Resposta(200, R"({"ok":true})");
        });
    }
    // The bodies of all site requests, in the order they arrived.
    std::vector<std::string> CorposSite() const {
        std::vector<std::string> corpos;
        for (const auto& r : Site->Requisicoes())
            corpos.push_back(r.Corpo);
        return corpos;
    }
    std::shared_ptr<TImpressoraGravadora> Impressora;
};

TEST_F(EtiquetasCelular, TheWaitAfterEachOutcome) {
    // ComTrabalhos gets the shortest wait and RenovacaoFalhou the longest; SemResposta and Falha
    // share 20 s.
    const std::map<TDesfechoBusca, int> tabela = {
        {TDesfechoBusca::SemResposta, 20000}, {TDesfechoBusca::RenovacaoFalhou, 60000},
        {TDesfechoBusca::Devolvidos, 30000},  {TDesfechoBusca::ComTrabalhos, 3000},
        {TDesfechoBusca::Normal, 4000},       {TDesfechoBusca::Falha, 20000},
    };
    for (const auto& [desfecho, ms] : tabela)
        EXPECT_EQ(EsperaBuscadorMs(desfecho), ms) << static_cast<int>(desfecho);
}

TEST_F(EtiquetasCelular, AJobOfProductIdsPrintsItsShareOfLabelsOfEachProduct) {
    struct TCaso {
        std::string Etiquetas;  // the member as sent, empty: absent
        int PorProduto;
    };
    // The labels per product follow etiquetas divided by the 3 ids, raised to at least 1. For
    // example, 7 / 3 gives 2, 2 / 3 gives 1, and 0 or an absent member gives 1.
    const std::vector<TCaso> casos = {{"7", 2}, {"2", 1}, {"", 1}, {"9", 3}, {"0", 1}};
    Api->Responder("GET", kCaminhoProdutos + "&id=in.(p1,p2,p3)", 200,
                   "[" + LinhaProduto("p1", "Arroz", 21.9) + "," +
                       LinhaProduto("p2", "Feijão", 8.5) + "," + LinhaProduto("p3", "Café", 12) +
                       "]");
    for (const TCaso& caso : casos) {
        // Requests are forgotten for each case so the counts below are per poll, while the
        // printer's jobs carry over.
        Site->EsquecerRequisicoes();
        Api->EsquecerRequisicoes();
        const std::string etiquetas =
            caso.Etiquetas.empty() ? "" : R"(,"etiquetas":)" + caso.Etiquetas;
        Trabalhos(R"({"jobs":[{"id":"j1","produto_ids":["p1","p2","p3"])" + etiquetas + "}]}");
        // The printer keeps every case's jobs, so only the growth past this count is checked.
        const size_t antes = Impressora->Jobs().size();

        EXPECT_EQ(BuscarTrabalhosCelular(), TDesfechoBusca::ComTrabalhos) << caso.Etiquetas;

        ASSERT_EQ(Api->Requisicoes().size(), 1u);
        EXPECT_EQ(Api->Requisicoes()[0].Metodo, "GET");
        EXPECT_EQ(Api->Requisicoes()[0].Caminho, kCaminhoProdutos + "&id=in.(p1,p2,p3)");
        const auto jobs = Impressora->Jobs();
        ASSERT_EQ(jobs.size(), antes + 1) << caso.Etiquetas;
        // All three products go in one raw job, their labels joined in the order of the ids.
        EXPECT_EQ(jobs.back(),
                  MontarEtiqueta(Produto("p1", "Arroz", 21.9), caso.PorProduto, meArgox) +
                      MontarEtiqueta(Produto("p2", "Feijão", 8.5), caso.PorProduto, meArgox) +
                      MontarEtiqueta(Produto("p3", "Café", 12), caso.PorProduto, meArgox))
            << caso.Etiquetas;
        // Nothing failed: nothing goes back.
        EXPECT_EQ(CorposSite(), std::vector<std::string>{R"({"acao":"pegar"})"});
    }
}

TEST_F(EtiquetasCelular, OnlyPlainIdsReachTheFilterAndAJobWithoutThemFallsBackToItsData) {
    // Only "p-1" and the number 42 reach the in.(...) filter, and 42 is written without quotes.
    Api->Responder("GET", kCaminhoProdutos + "&id=in.(p-1,42)", 200,
                   "[" + LinhaProduto("p-1", "Arroz", 2) + "]");
    const std::string dados = CodificarBase64("DADOS-PRONTOS");
    // Ids with characters such as parentheses, commas, '&', '=' or a space never reach the filter,
    // and neither does the empty id. The loose string and the job with an empty id list print
    // nothing.
    Trabalhos(R"({"jobs":[{"id":"j1","produto_ids":["p-1","x),id.neq.(0","a&b=c",42]},)"
              R"({"id":"j2","produto_ids":["x y",""],"dados":")" +
              dados + R"("},"texto solto",{"id":"j3","produto_ids":[]}]})");

    EXPECT_EQ(BuscarTrabalhosCelular(), TDesfechoBusca::ComTrabalhos);

    // One GET, with the plain ids only; the second job asks for nothing and prints its data.
    ASSERT_EQ(Api->Requisicoes().size(), 1u);
    EXPECT_EQ(Api->Requisicoes()[0].Caminho, kCaminhoProdutos + "&id=in.(p-1,42)");
    const auto jobs = Impressora->Jobs();
    ASSERT_EQ(jobs.size(), 2u);
    // 1 label (etiquetas defaults to the 4 ids sent, 4 div 4).
    EXPECT_EQ(jobs[0], MontarEtiqueta(Produto("p-1", "Arroz", 2), 1, meArgox));
    // All of j2's ids are dropped, so its base64 data is decoded and sent as it is.
    EXPECT_EQ(jobs[1], "DADOS-PRONTOS");
}

TEST_F(EtiquetasCelular, UnknownIdsWithoutDataPrintNothingAndAreNotGivenBack) {
    Api->Responder("GET", kCaminhoProdutos + "&id=in.(zz)", 200, "[]");
    // An unknown id with no data, a job with nothing, and data that is not base64 all print
    // nothing.
    Trabalhos(R"({"jobs":[{"id":"j1","produto_ids":["zz"]},{"id":"j2"},)"
              R"({"id":"j3","dados":"!!não é base64"}]})");

    // The array was not empty: the short wait.
    EXPECT_EQ(BuscarTrabalhosCelular(), TDesfechoBusca::ComTrabalhos);
    EXPECT_TRUE(Impressora->Jobs().empty());
    // Nothing was refused by the printer, so the only body is the pegar; skipped jobs are not
    // returned.
    EXPECT_EQ(CorposSite(), std::vector<std::string>{R"({"acao":"pegar"})"});
}

TEST_F(EtiquetasCelular, FailedJobsGoBackInOneCallWithTheirIdsEscaped) {
    // The jobs whose decoded bytes contain FALHA are refused.
    Impressora->Falhar = "FALHA";
    Trabalhos(R"({"jobs":[{"id":"j1","dados":")" + CodificarBase64("FALHA 1") +
              R"("},{"id":"ok","dados":")" + CodificarBase64("BOM") + R"("},)" +
              R"({"id":"j2","dados":")" + CodificarBase64("FALHA 2") + R"("}]})");

    // All three jobs reach the printer, and the two refused ids go back together in one devolver,
    // in job order.
    EXPECT_EQ(BuscarTrabalhosCelular(), TDesfechoBusca::Devolvidos);
    EXPECT_EQ(Impressora->Jobs().size(), 3u);
    const auto corpos = CorposSite();
    ASSERT_EQ(corpos.size(), 2u);
    EXPECT_EQ(corpos[1], R"({"acao":"devolver","ids":["j1","j2"]})");
    EXPECT_EQ(Site->Requisicoes()[1].Caminho, "/api/pdv/etiquetas");

    // An id with a quote and a backslash stays one JSON string.
    Site->EsquecerRequisicoes();
    // The id reads a"b\c once parsed, so the devolver body must escape the quote and the backslash
    // again.
    Trabalhos(R"({"jobs":[{"id":"a\"b\\c","dados":")" + CodificarBase64("FALHA") + R"("}]})");
    EXPECT_EQ(BuscarTrabalhosCelular(), TDesfechoBusca::Devolvidos);
    ASSERT_EQ(CorposSite().size(), 2u);
    EXPECT_EQ(CorposSite()[1], R"({"acao":"devolver","ids":["a\"b\\c"]})");
}

TEST_F(EtiquetasCelular, NothingIsAskedWhenThisComputerCannotOrMustNotPrint) {
    Trabalhos(R"({"jobs":[{"id":"j1","dados":"QUJD"}]})");
    struct TCaso {
        const char* Nome;
        std::function<void()> Preparar;
    };
    // Each case breaks one precondition; the loop restores all four afterwards, so the cases never
    // add up.
    const std::vector<TCaso> casos = {
        {"thermal printer",
         [] {
             DefinirConfigImpressora({"Argox", meTermica, 58});
         }},
        {"switched off", [] { DefinirImprimirDoCelular(false); }},
        {"signed out", [] { DefinirTokenAcesso(""); }},
        {"demo mode", [] { DefinirModoDemo(true); }},
    };
    for (const TCaso& caso : casos) {
        caso.Preparar();
        EXPECT_EQ(BuscarTrabalhosCelular(), TDesfechoBusca::Normal) << caso.Nome;
        EXPECT_EQ(Site->ContarRequisicoes(), 0u) << caso.Nome;
        EXPECT_EQ(Api->ContarRequisicoes(), 0u) << caso.Nome;
        DefinirConfigImpressora({"Argox", meArgox, 58});
        DefinirImprimirDoCelular(true);
        DefinirTokenAcesso("tk");
        DefinirModoDemo(false);
    }
    // Removing the marker switches it on again at the next poll; Zebra and Argox 110 ask too.
    for (TModoEtiqueta modo : {meArgox, meZebra, meArgox110}) {
        DefinirConfigImpressora({"Argox", modo, 58});
        EXPECT_EQ(BuscarTrabalhosCelular(), TDesfechoBusca::ComTrabalhos);
    }
    // One pegar per mode, with nothing refused and so no devolver.
    EXPECT_EQ(Site->ContarRequisicoes(), 3u);
}

TEST_F(EtiquetasCelular, SiteOutcomesChooseTheNextWait) {
    struct TCaso {
        TRespostaSimulada Pegar;
        TDesfechoBusca Desfecho;
    };
    // Only a 200 whose jobs is a non-empty array gives ComTrabalhos, even when its elements are
    // not jobs. No answer gives SemResposta; a 500, non-JSON or another shape gives Normal.
    const std::vector<TCaso> casos = {
        {SemResposta(), TDesfechoBusca::SemResposta},
        {Resposta(500, "{}"), TDesfechoBusca::Normal},
        {Resposta(200, "<html>"), TDesfechoBusca::Normal},
        {Resposta(200, "[]"), TDesfechoBusca::Normal},
        {Resposta(200, R"({"jobs":{}})"), TDesfechoBusca::Normal},
        {Resposta(200, R"({"jobs":[]})"), TDesfechoBusca::Normal},
        {Resposta(200, R"({"jobs":[1,2]})"), TDesfechoBusca::ComTrabalhos},
    };
    for (const TCaso& caso : casos) {
        Site->Responder("POST", "/api/pdv/etiquetas", caso.Pegar);
        EXPECT_EQ(BuscarTrabalhosCelular(), caso.Desfecho) << caso.Pegar.Corpo;
    }
    EXPECT_TRUE(Impressora->Jobs().empty());
}

TEST_F(EtiquetasCelular, A401RenewsTheTokenOnThePollersThread) {
    // The 401 makes the poll renew with the refresh token set in SetUp; a successful renewal still
    // reports Normal.
    Site->Responder("POST", "/api/pdv/etiquetas", 401, R"({"message":"JWT expired"})");
    Api->Responder("POST", "/auth/v1/token?grant_type=refresh_token", 200,
                   R"({"access_token":"novo","refresh_token":"r2"})");
    EXPECT_EQ(BuscarTrabalhosCelular(), TDesfechoBusca::Normal);
    EXPECT_EQ(Api->ContarRequisicoes("POST", "/auth/v1/token"), 1u);
    EXPECT_EQ(Site->ContarRequisicoes(), 1u);  // asked again only at the next poll
    EXPECT_EQ(TokenAcesso(), "novo");

    // A failed renewal reports RenovacaoFalhou, which takes the 60 s wait.
    Api->Responder("POST", "/auth/v1/token?grant_type=refresh_token", 400, "{}");
    EXPECT_EQ(BuscarTrabalhosCelular(), TDesfechoBusca::RenovacaoFalhou);
    EXPECT_EQ(Api->ContarRequisicoes("POST", "/auth/v1/token"), 2u);
}

TEST_F(EtiquetasCelular, ThePollerPrintsWhatComesAndStopsAtOnce) {
    std::atomic<int> pedidos{0};
    Site->ResponderCom("POST", "/api/pdv/etiquetas", [&](const TRequisicaoRecebida& r) {
        if (r.Corpo != R"({"acao":"pegar"})") return Resposta(200, "{}");
        // The first poll gets a job, the later ones nothing.
        if (pedidos.fetch_add(1) == 0)
            return Resposta(
                200, R"({"jobs":[{"id":"j1","dados":")" + CodificarBase64("ETIQUETA") + R"("}]})");
        return Resposta(200, R"({"jobs":[]})");
    });
    std::vector<TDesfechoBusca> desfechos;
    std::mutex trava;
    // The callback gets each outcome and returns the next wait, 1 ms here; the mutex guards
    // desfechos against this thread reading it.
    TBuscador buscador(0ms, [&](TDesfechoBusca d) {
        std::lock_guard<std::mutex> t(trava);
        desfechos.push_back(d);
        return 1ms;
    });
    buscador.Iniciar();
    EXPECT_TRUE(buscador.Rodando());
    // Waits up to 4000 x 5 ms = 20 s for three cycles before stopping.
    for (int i = 0; i < 4000 && buscador.Ciclos() < 3; ++i)
        std::this_thread::sleep_for(5ms);
    buscador.Parar();
    EXPECT_FALSE(buscador.Rodando());
    ASSERT_GE(buscador.Ciclos(), 3);
    // Three polls ran, but the job was printed once, since later polls got an empty array.
    EXPECT_EQ(Impressora->Jobs(), std::vector<std::string>{"ETIQUETA"});
    std::lock_guard<std::mutex> t(trava);
    ASSERT_GE(desfechos.size(), 3u);
    EXPECT_EQ(desfechos[0], TDesfechoBusca::ComTrabalhos);
    EXPECT_EQ(desfechos[1], TDesfechoBusca::Normal);
}

TEST_F(EtiquetasCelular, StoppingDuringAWaitReturnsWithoutAPoll) {
    // The program's poller waits 5 s before its first poll, then 4 s between polls: a stop
    // within either wait ends it without a request.
    IniciarBuscador();
    EXPECT_TRUE(BuscadorRodando());
    IniciarBuscador();  // one at a time
    PararBuscador();
    EXPECT_FALSE(BuscadorRodando());
    PararBuscador();  // nothing to stop
    EXPECT_EQ(Site->ContarRequisicoes(), 0u);

    // After its first poll this poller waits an hour, so only Parar can end that wait.
    TBuscador buscador(0ms, [](TDesfechoBusca) { return std::chrono::milliseconds(3600000); });
    Trabalhos(R"({"jobs":[]})");
    buscador.Iniciar();
    for (int i = 0; i < 4000 && buscador.Ciclos() < 1; ++i)
        std::this_thread::sleep_for(5ms);
    buscador.Parar();  // an hour's wait does not hold it
    // Exactly one poll ran, and it sent one request.
    EXPECT_EQ(buscador.Ciclos(), 1);
    EXPECT_EQ(Site->ContarRequisicoes(), 1u);
}

TEST_F(EtiquetasCelular, StoppingDuringAPollThatIsNeverAnsweredDoesNotWaitForTheSite) {
    // The site takes the poll and holds it far beyond its 20 s read time-out.
    TRespostaSimulada presa;
    // Atraso holds the answer for 120 s, beyond the 20 s read time-out.
    presa.Atraso = 120s;
    Site->Responder("POST", "/api/pdv/etiquetas", presa);
    std::atomic<int> desfechos{0};
    std::atomic<bool> semResposta{false};
    TBuscador buscador(0ms, [&](TDesfechoBusca d) {
        // Records whether the last outcome was SemResposta.
        semResposta = d == TDesfechoBusca::SemResposta;
        desfechos.fetch_add(1);
        return std::chrono::milliseconds(3600000);
    });
    buscador.Iniciar();
    // Waits up to 10 s for the poll to reach the site.
    for (int i = 0; i < 2000 && Site->ContarRequisicoes() < 1; ++i)
        std::this_thread::sleep_for(5ms);
    ASSERT_EQ(Site->ContarRequisicoes(), 1u);

    const auto inicio = std::chrono::steady_clock::now();
    buscador.Parar();
    // The transfer is cut off at the next progress report of the HTTP library (about once a
    // second); waiting for the site would take 20 s at least.
    EXPECT_LT(std::chrono::steady_clock::now() - inicio, 10s);
    EXPECT_FALSE(buscador.Rodando());
    // The cut poll still reports one outcome, SemResposta, before the thread ends.
    EXPECT_EQ(desfechos.load(), 1);
    EXPECT_TRUE(semResposta.load());
    EXPECT_TRUE(Impressora->Jobs().empty());
}

}  // namespace teste_uetiqcel
