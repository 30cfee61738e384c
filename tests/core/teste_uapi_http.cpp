// The two request cores against the loopback stand-ins: credentials, accepted statuses,
// failures, degraded time-outs, offline mode.
#include "backend_teste.h"

#include <gtest/gtest.h>

#include "core/utrabalho.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include <zlib.h>

// Everything of this file lives in its own namespace, so that files compiled together
// never see each other's helpers.
namespace teste_uapi_http {

using namespace ov;
using namespace ov::teste;
using namespace std::chrono_literals;

using ClienteHttp = TTesteBackend;

TEST_F(ClienteHttp, RestRequestsCarryKeyTokenTypeAndPreferAndGoOutAsGiven) {
    DefinirTokenAcesso("token-do-usuario");
    Api->Responder("POST", "/rest/v1/produtos", 201, R"([{"id":"p1"}])");
    const auto r =
        Api_("POST", "/rest/v1/produtos?select=id", R"({"nome":"Pão"})", "return=representation");
    EXPECT_TRUE(r.Respondeu);
    EXPECT_EQ(r.Status, 201);
    EXPECT_EQ(r.Resposta, R"([{"id":"p1"}])");
    EXPECT_EQ(r.Erro, "");

    // Exactly as given: encoded bytes, dots and stars are not touched.
    const std::string caminho =
        "/rest/v1/produtos?nome=ilike.*p%C3%A3o*&or=(a.eq.1,b.is.null)&x=/../y";
    Api_("GET", caminho);
    Api_("PATCH", "/rest/v1/produtos?id=eq.p1", R"({"preco":2.5})", "return=minimal");
    Api_("DELETE", "/rest/v1/produtos?id=eq.p1");

    const auto reqs = Api->Requisicoes();
    ASSERT_EQ(reqs.size(), 4u);
    EXPECT_EQ(reqs[0].Metodo, "POST");
    EXPECT_EQ(reqs[0].Caminho, "/rest/v1/produtos?select=id");
    EXPECT_EQ(reqs[0].Corpo, R"({"nome":"Pão"})");
    EXPECT_EQ(reqs[0].Cabecalho("apikey"), kChaveTeste);
    EXPECT_EQ(reqs[0].Cabecalho("Authorization"), "Bearer token-do-usuario");
    EXPECT_EQ(reqs[0].Cabecalho("Content-Type"), "application/json");
    EXPECT_EQ(reqs[0].Cabecalho("Prefer"), "return=representation");
    EXPECT_EQ(reqs[1].Metodo, "GET");
    EXPECT_EQ(reqs[1].Caminho, caminho);
    EXPECT_FALSE(reqs[1].TemCabecalho("Prefer"));
    EXPECT_EQ(reqs[1].Corpo, "");
    EXPECT_EQ(reqs[2].Metodo, "PATCH");
    EXPECT_EQ(reqs[2].Corpo, R"({"preco":2.5})");
    EXPECT_EQ(reqs[2].Cabecalho("Prefer"), "return=minimal");
    EXPECT_EQ(reqs[3].Metodo, "DELETE");
    EXPECT_EQ(Site->ContarRequisicoes(), 0u);
}

TEST_F(ClienteHttp, WithoutATokenRestSendsTheKeyAsBearerAndTheSiteSendsNoKey) {
    Api->Responder("GET", "/rest/v1/x", 200, "[]");
    Site->Responder("POST", "/api/pdv/acao", 200, R"({"ok":true})");
    EXPECT_TRUE(Api_("GET", "/rest/v1/x").Respondeu);
    const auto r = Site_("POST", "/api/pdv/acao", R"({"a":1})");
    EXPECT_TRUE(r.Respondeu);
    EXPECT_EQ(r.Resposta, R"({"ok":true})");

    const auto rest = Api->Requisicoes().at(0);
    EXPECT_EQ(rest.Cabecalho("Authorization"), "Bearer " + kChaveTeste);
    EXPECT_EQ(rest.Cabecalho("apikey"), kChaveTeste);

    const auto site = Site->Requisicoes().at(0);
    // "Bearer " with nothing after it (the stand-in trims the trailing blank).
    EXPECT_EQ(site.Cabecalho("Authorization").substr(0, 6), "Bearer");
    EXPECT_EQ(site.Cabecalho("Authorization").find(kChaveTeste), std::string::npos);
    EXPECT_FALSE(site.TemCabecalho("apikey"));
    EXPECT_EQ(site.Cabecalho("Content-Type"), "application/json");
    EXPECT_EQ(site.Corpo, R"({"a":1})");

    DefinirTokenAcesso("tk");
    Site_("GET", "/api/pdv/avisos");
    EXPECT_EQ(Site->Requisicoes().at(1).Cabecalho("Authorization"), "Bearer tk");
    EXPECT_EQ(Api->ContarRequisicoes(), 1u);
}

TEST_F(ClienteHttp, StatusesOutsideEachCoresTableAreFailures) {
    const struct {
        int Status;
        bool AceitoApi;
        bool AceitoSite;
    } casos[] = {
        {200, true, true},   {201, true, true},   {204, true, true},   {400, true, true},
        {401, true, true},   {403, true, true},   {404, true, true},   {406, true, false},
        {409, true, true},   {422, true, true},   {500, true, true},   {202, false, false},
        {301, false, false}, {302, false, false}, {405, false, false}, {410, false, false},
        {429, false, false}, {501, false, false}, {502, false, false}, {503, false, false},
    };
    for (const auto& c : casos) {
        const std::string corpo =
            c.Status == 204 ? "" : R"({"s":)" + std::to_string(c.Status) + "}";
        Api->Responder("GET", "/rest/v1/t", c.Status, corpo);
        Site->Responder("GET", "/api/pdv/t", c.Status, corpo);
        const std::string falha =
            "EHTTPClient: Unexpected response status code: " + std::to_string(c.Status);
        for (bool api : {true, false}) {
            SemConexao = !c.AceitoApi;  // the flag must flip to the outcome
            const auto r = api ? Api_("GET", "/rest/v1/t") : Site_("GET", "/api/pdv/t");
            const bool aceito = api ? c.AceitoApi : c.AceitoSite;
            SCOPED_TRACE(std::to_string(c.Status) + (api ? " api" : " site"));
            EXPECT_EQ(r.Respondeu, aceito);
            if (aceito) {
                EXPECT_EQ(r.Status, c.Status);
                EXPECT_EQ(r.Resposta, corpo);
                EXPECT_EQ(r.Erro, "");
                EXPECT_FALSE(SemConexao);
            } else {
                EXPECT_EQ(r.Status, 0);
                EXPECT_EQ(r.Resposta, "");
                EXPECT_EQ(r.Erro, falha);
                EXPECT_TRUE(SemConexao);
            }
        }
    }
}

// A redirect is an answer, never followed: the key and the token would go wherever a Location
// points, on this host or another. The status is a failure like any other outside the table,
// and nothing reaches the second path, which would have answered 200.
TEST_F(ClienteHttp, RedirectsAreFailuresAndNeverFollowed) {
    Api->Responder("GET", "/rest/v1/desvio", 200, "[]");
    Site->Responder("GET", "/api/pdv/desvio", 200, "{}");
    Api->Responder("POST", "/rest/v1/desvio", 200, "[]");
    Site->Responder("POST", "/api/pdv/desvio", 200, "{}");
    for (int status : {301, 302, 303, 307, 308}) {
        for (const bool outroHost : {false, true}) {
            for (const bool api : {true, false}) {
                SCOPED_TRACE(std::to_string(status) + (api ? " api" : " site") +
                             (outroHost ? ", Location on the other host" : ""));
                TServidorSimulado& proprio = api ? *Api : *Site;
                TServidorSimulado& outro = outroHost ? (api ? *Site : *Api) : proprio;
                const std::string destino =
                    outro.Endereco() +
                    (&outro == Api.get() ? "/rest/v1/desvio" : "/api/pdv/desvio");
                TRespostaSimulada desvio = Resposta(status, R"({"desvio":true})");
                desvio.Cabecalhos = {{"Location", destino}};
                const char* metodo = status == 303 ? "POST" : "GET";
                proprio.Responder(metodo, api ? "/rest/v1/t" : "/api/pdv/t", desvio);
                const std::string corpo = status == 303 ? "{}" : "";
                const auto r =
                    api ? Api_(metodo, "/rest/v1/t", corpo) : Site_(metodo, "/api/pdv/t", corpo);
                EXPECT_FALSE(r.Respondeu);
                EXPECT_EQ(r.Status, 0);
                EXPECT_EQ(r.Erro, "EHTTPClient: Unexpected response status code: " +
                                      std::to_string(status));
            }
        }
    }
    EXPECT_EQ(Api->ContarRequisicoes("GET", "/rest/v1/desvio") +
                  Api->ContarRequisicoes("POST", "/rest/v1/desvio") +
                  Site->ContarRequisicoes("GET", "/api/pdv/desvio") +
                  Site->ContarRequisicoes("POST", "/api/pdv/desvio"),
              0u);
    EXPECT_EQ(Api->ContarRequisicoes() + Site->ContarRequisicoes(), 20u);
}

TEST_F(ClienteHttp, NetworkFailuresBecomeTextsWithTheirKind) {
    // Dropped connection.
    TRespostaSimulada derrubar;
    derrubar.Derrubar = true;
    Api->Responder("GET", "/rest/v1/cai", derrubar);
    auto r = Api_("GET", "/rest/v1/cai");
    EXPECT_FALSE(r.Respondeu);
    EXPECT_EQ(r.Status, 0);
    EXPECT_EQ(r.Erro.rfind("EConnectionLost: ", 0), 0u) << r.Erro;
    EXPECT_TRUE(SemConexao);

    // No answer within the read time-out.
    TRespostaSimulada lento;
    lento.Atraso = 3000ms;
    lento.Corpo = "{}";
    Api->Responder("GET", "/rest/v1/lento", lento);
    SemConexao = false;
    r = Api_("GET", "/rest/v1/lento", {}, {}, 300);
    EXPECT_FALSE(r.Respondeu);
    EXPECT_EQ(r.Erro, "ETimeout: Nenhuma resposta do servidor em 300 ms.");
    EXPECT_TRUE(SemConexao);

    // TLS spoken to a plain HTTP server.
    ::setenv("ORVALIS_API_URL", ("https://127.0.0.1:" + std::to_string(Api->Porta())).c_str(), 1);
    RecarregarConfiguracao();
    r = Api_("GET", "/rest/v1/cai");
    EXPECT_FALSE(r.Respondeu);
    EXPECT_EQ(r.Erro.rfind("ETLSError: ", 0), 0u) << r.Erro;

    // Nobody listening.
    const int porta = Site->Porta();
    Site->Parar();
    ::setenv("ORVALIS_API_URL", ("http://127.0.0.1:" + std::to_string(porta)).c_str(), 1);
    RecarregarConfiguracao();
    r = Api_("GET", "/rest/v1/x");
    EXPECT_FALSE(r.Respondeu);
    EXPECT_EQ(r.Erro.rfind("EConnectionFailed: ", 0), 0u) << r.Erro;

    // No backend configured.
    ::unsetenv("ORVALIS_API_URL");
    RecarregarConfiguracao();
    r = Api_("GET", "/rest/v1/x");
    EXPECT_FALSE(r.Respondeu);
    EXPECT_EQ(r.Erro.rfind("EInvalidAddress: ", 0), 0u) << r.Erro;
}

TEST_F(ClienteHttp, AfterAFailureTimeOutsDropTo5000UntilAnAnswerComes) {
    const struct {
        bool SemConexao;
        int Dado;
        int Conexao;
        int Leitura;
    } casos[] = {{false, 30000, 20000, 30000}, {false, 45000, 20000, 45000},
                 {false, 6000, 6000, 6000},    {true, 30000, 5000, 5000},
                 {true, 45000, 5000, 5000},    {true, 3000, 3000, 3000}};
    for (const auto& c : casos) {
        SemConexao = c.SemConexao;
        const TTemposRequisicao t = CalcularTempos(c.Dado);
        EXPECT_EQ(t.ConexaoMs, c.Conexao) << c.Dado;
        EXPECT_EQ(t.LeituraMs, c.Leitura) << c.Dado;
        EXPECT_EQ(t.TotalMs, c.Conexao + 2 * c.Leitura) << c.Dado;
    }

    // End to end: after a failure, a 30000 ms request gives up after 5000 ms.
    SemConexao = false;
    TRespostaSimulada derrubar;
    derrubar.Derrubar = true;
    Api->Responder("GET", "/rest/v1/cai", derrubar);
    EXPECT_FALSE(Api_("GET", "/rest/v1/cai").Respondeu);
    ASSERT_TRUE(SemConexao);
    TRespostaSimulada lento;
    lento.Atraso = 8000ms;
    Api->Responder("GET", "/rest/v1/lento", lento);
    const auto r = Api_("GET", "/rest/v1/lento");
    EXPECT_EQ(r.Erro, "ETimeout: Nenhuma resposta do servidor em 5000 ms.");

    // One answer clears the flag, and the full time-outs come back.
    Api->Responder("GET", "/rest/v1/ok", 200, "[]");
    EXPECT_TRUE(Api_("GET", "/rest/v1/ok").Respondeu);
    EXPECT_FALSE(SemConexao);
    EXPECT_EQ(CalcularTempos(30000).ConexaoMs, 20000);
    EXPECT_EQ(CalcularTempos(30000).LeituraMs, 30000);
}

TEST_F(ClienteHttp, AServerThatTricklesCannotKeepARequestAlive) {
    // A blank every 100 ms never lets the 300 ms read time-out fire; the whole request still
    // ends at 300 + 2 x 300 ms.
    Api->Responder("GET", "/rest/v1/goteja", Gotejando(100ms));
    Site->Responder("POST", "/api/pdv/goteja", Gotejando(100ms));
    const auto api = Api_("GET", "/rest/v1/goteja", {}, {}, 300);
    EXPECT_FALSE(api.Respondeu);
    EXPECT_EQ(api.Erro, "ETimeout: A resposta do servidor não terminou em 900 ms.");
    EXPECT_TRUE(SemConexao);
    SemConexao = false;
    const auto site = Site_("POST", "/api/pdv/goteja", "{}", 300);
    EXPECT_FALSE(site.Respondeu);
    EXPECT_EQ(site.Erro, "ETimeout: A resposta do servidor não terminou em 900 ms.");
}

std::string Gzip(const std::string& texto) {
    z_stream z{};
    EXPECT_EQ(deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY),
              Z_OK);
    std::string saida(deflateBound(&z, texto.size()), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(texto.data()));
    z.avail_in = static_cast<uInt>(texto.size());
    z.next_out = reinterpret_cast<Bytef*>(saida.data());
    z.avail_out = static_cast<uInt>(saida.size());
    EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
    saida.resize(z.total_out);
    deflateEnd(&z);
    return saida;
}

TEST_F(ClienteHttp, AnAnswerOverTheSizeLimitFailsAndChangesNothing) {
    DefinirEmpresaId("emp-1");
    const std::string caminho = "/rest/v1/produtos?select=id";
    Api->Responder("GET", caminho, 200, R"([{"id":"1"}])");
    ASSERT_TRUE(Api_("GET", caminho).Respondeu);  // leaves a copy of this read
    constexpr size_t kLimite = size_t{1} << 20;
    DefinirLimiteRespostaHttp(kLimite);

    TRespostaSimulada compactada =
        Resposta(200, Gzip(std::string(16 * kLimite, ' ')), "application/octet-stream");
    compactada.Cabecalhos = {{"Content-Encoding", "gzip"}};
    ASSERT_LT(compactada.Corpo.size(), kLimite / 16);  // small on the wire, large expanded
    struct TCaso {
        const char* Nome;
        TRespostaSimulada Resposta;
    };
    const TCaso casos[] = {
        {"one byte over", Resposta(200, std::string(kLimite + 1, ' '))},
        {"compressed, over once expanded", compactada},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.Nome);
        Api->Responder("GET", caminho, caso.Resposta);
        SemConexao = false;
        const auto r = Api_("GET", caminho);
        EXPECT_FALSE(r.Respondeu);
        EXPECT_EQ(r.Status, 0);
        EXPECT_EQ(r.Resposta, "");
        EXPECT_EQ(r.Erro,
                  "EResponseTooLarge: A resposta do servidor passou de 1 MB e foi "
                  "descartada.");
        EXPECT_FALSE(SemConexao);  // the server is there
    }
    // Exactly the limit is taken.
    Api->Responder("GET", "/rest/v1/cheia", 200, std::string(kLimite, ' '));
    EXPECT_EQ(Api_("GET", "/rest/v1/cheia").Resposta.size(), kLimite);
    DefinirLimiteRespostaHttp(0);

    // The copy of the read is the one the good answer left.
    ModoSemInternet = true;
    EXPECT_EQ(Api_("GET", caminho).Resposta, R"([{"id":"1"}])");
}

TEST_F(ClienteHttp, OfflineModeMakesNoNetworkAttemptUnlessForced) {
    DefinirEmpresaId("emp-1");
    const std::string caminho = "/rest/v1/categorias?empresa_id=eq.emp-1";
    Api->Responder("GET", "/rest/v1/categorias", 200, R"([{"id":"c1"}])");
    ASSERT_TRUE(Api_("GET", caminho).Respondeu);  // leaves a copy on disk
    Api->EsquecerRequisicoes();

    ModoSemInternet = true;
    auto r = Api_("GET", caminho);
    EXPECT_TRUE(r.Respondeu);
    EXPECT_EQ(r.Status, 200);
    EXPECT_EQ(r.Resposta, R"([{"id":"c1"}])");
    EXPECT_EQ(r.Erro, "");
    EXPECT_TRUE(SemConexao);

    SemConexao = false;
    r = Api_("POST", "/rest/v1/categorias", "{}");
    EXPECT_FALSE(r.Respondeu);
    EXPECT_EQ(r.Status, 0);
    EXPECT_EQ(r.Erro, "Modo sem internet.");
    EXPECT_TRUE(SemConexao);
    r = Api_("GET", "/rest/v1/outra");
    EXPECT_FALSE(r.Respondeu);
    EXPECT_EQ(r.Erro, "Modo sem internet.");
    r = Site_("GET", "/api/pdv/caderneta");
    EXPECT_FALSE(r.Respondeu);
    EXPECT_EQ(r.Erro, "Modo sem internet.");
    EXPECT_EQ(Api->ContarRequisicoes() + Site->ContarRequisicoes(), 0u);

    ForcarRede = true;
    Api->Responder("POST", "/rest/v1/categorias", 201, "");
    r = Api_("POST", "/rest/v1/categorias", "{}");
    EXPECT_TRUE(r.Respondeu);
    EXPECT_EQ(r.Status, 201);
    EXPECT_FALSE(SemConexao);
    EXPECT_EQ(Api->ContarRequisicoes(), 1u);
}

TEST_F(ClienteHttp, ExitAbortsTransfersInProgressAndWaitsForNotifiers) {
    DefinirEmpresaId("emp-1");
    TRespostaSimulada demorado;
    demorado.Atraso = 20000ms;
    Api->Responder("GET", "/rest/v1/demorado", demorado);
    Site->Responder("POST", "/api/pdv/cliente", demorado);

    TResultado r;
    std::thread fio([&] { r = Api_("GET", "/rest/v1/demorado"); });
    AvisarClienteNovo("c-1");
    ASSERT_TRUE(EsperarAte([&] {
        return Api->ContarRequisicoes() + Site->ContarRequisicoes() >= 2;
    })) << "the two requests never reached the stand-ins";

    EncerrarClienteHttp();
    fio.join();
    EXPECT_FALSE(r.Respondeu);
    EXPECT_EQ(r.Erro, "EAborted: Requisição cancelada: o programa está fechando.");
    EXPECT_EQ(ContarAvisosEmAndamento(), 0u);
    // Nothing new starts while the program exits.
    AvisarClienteNovo("c-2");
    EXPECT_EQ(ContarAvisosEmAndamento(), 0u);

    IniciarClienteHttp();
    Api->Responder("GET", "/rest/v1/ok", 200, "[]");
    EXPECT_TRUE(Api_("GET", "/rest/v1/ok").Respondeu);
}

TEST_F(ClienteHttp, StoppingAPeriodicWorkerCutsOffItsRequestAndLeavesTheRestAlone) {
    DefinirEmpresaId("emp-1");
    // The first read answers and leaves a copy, which a request cut off does not give; the
    // next is held far beyond any time-out.
    Api->Responder("GET", "/rest/v1/produtos?select=id", 200, R"([{"id":"1"}])");
    Api->Responder("GET", "/rest/v1/produtos?select=id", Resposta(200, "[]", 120s));
    ASSERT_TRUE(Api_("GET", "/rest/v1/produtos?select=id").Respondeu);

    std::mutex trava;
    std::vector<TResultado> resultados;
    TFioPeriodico fio;
    fio.Iniciar(3600000ms, [&](std::stop_token) {
        TResultado r = Api_("GET", "/rest/v1/produtos?select=id");
        std::lock_guard<std::mutex> t(trava);
        resultados.push_back(std::move(r));
    });
    ASSERT_TRUE(EsperarAte([&] { return Api->ContarRequisicoes() >= 2; }));
    // Another thread's request is not the worker's: it runs to its answer.
    Api->Responder("GET", "/rest/v1/outro", Resposta(200, "[]", 300ms));
    TResultado outro;
    std::thread alheio([&] { outro = Api_("GET", "/rest/v1/outro"); });
    ASSERT_TRUE(EsperarAte([&] { return Api->ContarRequisicoes() >= 3; }));

    fio.Parar();
    alheio.join();
    std::lock_guard<std::mutex> t(trava);
    ASSERT_EQ(resultados.size(), 1u);
    EXPECT_FALSE(resultados[0].Respondeu);
    EXPECT_EQ(resultados[0].Erro, "EAborted: Requisição cancelada.");
    // Cut off by us, it says nothing about the connection.
    EXPECT_FALSE(SemConexao);
    EXPECT_TRUE(outro.Respondeu);
    EXPECT_EQ(outro.Status, 200);
}

// A page's one-shot load that gives its token to the thread (a statistics sheet going away) is
// stopped with its request in flight cut off at once, not held until the answer comes.
TEST_F(ClienteHttp, StoppingAOneShotJobCutsOffItsRequest) {
    DefinirEmpresaId("emp-1");
    Api->Responder("GET", "/rest/v1/produtos?select=id", Resposta(200, "[]", 120s));
    TTrabalho<TResultado> trabalho([&](std::stop_token parar) {
        DefinirParadaDoFioAtual(std::move(parar));
        return Api_("GET", "/rest/v1/produtos?select=id");
    });
    ASSERT_TRUE(EsperarAte([&] { return Api->ContarRequisicoes() >= 1; }));
    trabalho.PedirParada();
    ASSERT_TRUE(trabalho.EsperarPor(10s));
    const TResultado r = trabalho.Pegar();
    EXPECT_FALSE(r.Respondeu);
    EXPECT_EQ(r.Erro, "EAborted: Requisição cancelada.");
    EXPECT_FALSE(SemConexao);
}

// A stop (a worker's, or the exit's) wakes the transfer's wait for the network: it ends at once,
// not at the library's next idle call (up to a second later), whatever the server does. Three
// requests in a row each stopped while the server is silent: the library's idle second would
// show in their total.
TEST_F(ClienteHttp, AStopCutsATransferOffAtOnce) {
    DefinirEmpresaId("emp-1");
    // Silent for five seconds, then the stand-in gives up by itself.
    Api->Responder("GET", "/rest/v1/calado", Resposta(200, "[]", 5000ms));
    struct TCaso {
        const char* Nome;
        bool Saida;  // the exit's stop instead of the worker's
    };
    for (const TCaso caso : {TCaso{"the worker's stop", false}, TCaso{"the exit", true}}) {
        SCOPED_TRACE(caso.Nome);
        std::chrono::steady_clock::duration total{};
        for (int i = 0; i < 3; ++i) {
            Api->EsquecerRequisicoes();
            TTrabalho<TResultado> trabalho([](std::stop_token parar) {
                DefinirParadaDoFioAtual(std::move(parar));
                return Api_("GET", "/rest/v1/calado");
            });
            ASSERT_TRUE(EsperarAte([&] { return Api->ContarRequisicoes() >= 1; }));
            const auto inicio = std::chrono::steady_clock::now();
            if (caso.Saida)
                EncerrarClienteHttp();
            else
                trabalho.PedirParada();
            ASSERT_TRUE(trabalho.EsperarPor(10s)) << "the stop was not heard";
            total += std::chrono::steady_clock::now() - inicio;
            const TResultado r = trabalho.Pegar();
            EXPECT_FALSE(r.Respondeu);
            EXPECT_EQ(r.Erro, caso.Saida
                                  ? "EAborted: Requisição cancelada: o programa está fechando."
                                  : "EAborted: Requisição cancelada.");
            IniciarClienteHttp();
        }
        EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(total).count(), 600);
    }
    EXPECT_FALSE(SemConexao);
}

// A compressed answer is cut off like any other: a stop asked while it arrives ends the
// transfer, instead of inflating it up to the size limit first.
TEST_F(ClienteHttp, AStopCutsOffACompressedAnswerAsItArrives) {
    DefinirEmpresaId("emp-1");
    constexpr size_t kLimite = size_t{1} << 20;
    DefinirLimiteRespostaHttp(kLimite);
    TRespostaSimulada compactada =
        Resposta(200, Gzip(std::string(16 * kLimite, ' ')), "application/octet-stream");
    compactada.Cabecalhos = {{"Content-Encoding", "gzip"}};
    struct TCaso {
        const char* Nome;
        bool Saida;
    };
    for (const TCaso caso : {TCaso{"the worker's stop", false}, TCaso{"the exit", true}}) {
        SCOPED_TRACE(caso.Nome);
        std::atomic<TTrabalho<TResultado>*> emCurso{nullptr};
        // The stop is asked just as the answer goes out. The stop ends the transfer while this
        // runs on the stand-in's thread, so the test may be past this case before it returns:
        // the answer is its own copy, not the test's.
        Api->ResponderCom("GET", "/rest/v1/compactada", [compactada, saida = caso.Saida,
                                                         &emCurso](const TRequisicaoRecebida&) {
            if (saida) {
                EncerrarClienteHttp();
            } else {
                EXPECT_TRUE(EsperarAte([&] { return emCurso.load() != nullptr; }));
                emCurso.load()->PedirParada();
            }
            return compactada;
        });
        TTrabalho<TResultado> trabalho;
        trabalho.Iniciar([](std::stop_token parar) {
            DefinirParadaDoFioAtual(std::move(parar));
            return Api_("GET", "/rest/v1/compactada");
        });
        emCurso = &trabalho;
        ASSERT_TRUE(trabalho.EsperarPor(10s)) << "the stop was not heard";
        const TResultado r = trabalho.Pegar();
        EXPECT_FALSE(r.Respondeu);
        EXPECT_EQ(r.Erro, caso.Saida ? "EAborted: Requisição cancelada: o programa está fechando."
                                     : "EAborted: Requisição cancelada.");
        IniciarClienteHttp();
    }
    DefinirLimiteRespostaHttp(0);
    EXPECT_FALSE(SemConexao);
}

// A gzip stream cut into pieces, one per text: each piece but the last is flushed, so that
// what it holds can be inflated as soon as it arrives.
std::vector<std::string> GzipEmPartes(const std::vector<std::string>& textos) {
    z_stream z{};
    EXPECT_EQ(deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY),
              Z_OK);
    std::vector<std::string> partes;
    for (size_t i = 0; i < textos.size(); ++i) {
        const bool ultima = i + 1 == textos.size();
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(textos[i].data()));
        z.avail_in = static_cast<uInt>(textos[i].size());
        std::string parte;
        int resultado = Z_OK;
        do {
            char bloco[16384];
            z.next_out = reinterpret_cast<Bytef*>(bloco);
            z.avail_out = sizeof bloco;
            resultado = deflate(&z, ultima ? Z_FINISH : Z_SYNC_FLUSH);
            parte.append(bloco, sizeof bloco - z.avail_out);
        } while (z.avail_out == 0);
        EXPECT_EQ(resultado, ultima ? Z_STREAM_END : Z_OK);
        partes.push_back(std::move(parte));
    }
    deflateEnd(&z);
    return partes;
}

// The stop is heard where the body arrives, not only between the library's steps: one step
// inflates whatever came, so a stop that comes while the rest of a compressed answer is being
// inflated ends the transfer there, rather than once the rest has filled the memory up to the
// size limit.
TEST_F(ClienteHttp, AStopWhileACompressedAnswerIsInflatedCutsItOffThere) {
    constexpr size_t kLimite = size_t{1} << 20;
    DefinirLimiteRespostaHttp(kLimite);
    const std::string inicio = R"([{"id":"1"})";
    TRespostaSimulada compactada = Resposta(200, {}, "application/octet-stream");
    compactada.Cabecalhos = {{"Content-Encoding", "gzip"}};
    compactada.Partes = GzipEmPartes({inicio, std::string(2 * kLimite, ' ')});
    ASSERT_EQ(compactada.Partes.size(), 2u);
    ASSERT_LT(compactada.Partes[1].size(), kLimite / 16);  // small on the wire, large expanded
    Api->Responder("GET", "/rest/v1/compactada", compactada);

    // The stop is asked on the transfer's own thread, once the first small part was taken and
    // the rest has begun to come out of the inflater: within the library's step that inflates
    // the rest, where only the body's own check can hear it.
    std::stop_source parada;
    DefinirAoReceberCorpo([&parada, n = inicio.size()](size_t recebidos) {
        if (recebidos > n) parada.request_stop();
    });
    TTrabalho<TResultado> trabalho;
    trabalho.Iniciar([&parada] {
        DefinirParadaDoFioAtual(parada.get_token());
        return Api_("GET", "/rest/v1/compactada");
    });
    const bool terminou = trabalho.EsperarPor(10s);
    DefinirAoReceberCorpo(nullptr);
    DefinirLimiteRespostaHttp(0);
    ASSERT_TRUE(terminou) << "the stop was not heard";
    const TResultado r = trabalho.Pegar();
    EXPECT_TRUE(parada.stop_requested());
    EXPECT_FALSE(r.Respondeu);
    EXPECT_EQ(r.Erro, "EAborted: Requisição cancelada.");
    EXPECT_FALSE(SemConexao);
}

}  // namespace teste_uapi_http
