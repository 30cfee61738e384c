#include "servidor_simulado.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <thread>

// Everything of this file lives in its own namespace, so that files compiled together
// never see each other's helpers.
namespace teste_servidor_simulado {

using namespace ov::teste;
using namespace std::chrono_literals;

httplib::Client Cliente(const TServidorSimulado& s) {
    httplib::Client c("127.0.0.1", s.Porta());
    c.set_read_timeout(5, 0);
    return c;
}

TEST(ServidorSimulado, AnswersAsScriptedAndRecordsEveryRequestInOrder) {
    TServidorSimulado s;
    TRespostaSimulada r;
    r.Status = 201;
    r.Corpo = R"([{"id":1}])";
    r.Cabecalhos = {{"Date", "Mon, 02 Jan 2023 10:00:00 GMT"}, {"X-Conta", "7"}};
    s.Responder("POST", "/rest/v1/produtos", r);

    auto c = Cliente(s);
    auto res = c.Post("/rest/v1/produtos?select=id", {{"Authorization", "Bearer abc"}},
                      R"({"nome":"Pão"})", "application/json");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 201);
    EXPECT_EQ(res->body, R"([{"id":1}])");
    EXPECT_EQ(res->get_header_value("Date"), "Mon, 02 Jan 2023 10:00:00 GMT");
    EXPECT_EQ(res->get_header_value("X-Conta"), "7");

    // No script exists for this path, so it gets the default 404, yet it is still recorded, which
    // makes the two requests checked below.
    auto res2 = c.Get("/rest/v1/nada");
    ASSERT_TRUE(res2);
    EXPECT_EQ(res2->status, 404);

    auto reqs = s.Requisicoes();
    ASSERT_EQ(reqs.size(), 2u);
    EXPECT_EQ(reqs[0].Metodo, "POST");
    EXPECT_EQ(reqs[0].Caminho, "/rest/v1/produtos?select=id");
    EXPECT_EQ(reqs[0].CaminhoSemConsulta(), "/rest/v1/produtos");
    EXPECT_EQ(reqs[0].Cabecalho("authorization"), "Bearer abc");
    // The recorded headers must hold only what the client sent, not a header that the server
    // library adds on its side.
    EXPECT_FALSE(reqs[0].TemCabecalho("REMOTE_ADDR"));
    EXPECT_EQ(reqs[0].Corpo, R"({"nome":"Pão"})");
    EXPECT_EQ(reqs[1].Metodo, "GET");
    EXPECT_EQ(s.ContarRequisicoes("POST", "/rest/v1/produtos"), 1u);
}

TEST(ServidorSimulado, QueryScriptsMatchExactlyAndAnswersComeInOrderWithTheLastKept) {
    TServidorSimulado s;
    s.Responder("GET", "/x?id=eq.1", 200, "um");
    s.Responder("GET", "/x", 401, "primeiro");
    s.Responder("GET", "/x", 200, "depois");
    s.Responder("PATCH", "/x", 204, "");

    auto c = Cliente(s);
    EXPECT_EQ(c.Get("/x?id=eq.1")->body, "um");
    // The query "id=eq.2" misses the exact "/x?id=eq.1" script, so it falls to the query-free "/x"
    // list and takes its first answer, 401; the next Get takes "depois", which is then repeated.
    EXPECT_EQ(c.Get("/x?id=eq.2")->status, 401);
    EXPECT_EQ(c.Get("/x")->body, "depois");
    EXPECT_EQ(c.Get("/x")->body, "depois");
    EXPECT_EQ(c.Patch("/x", "{}", "application/json")->status, 204);

    // A new script replaces a last answer that was already given.
    s.Responder("GET", "/x", 500, "novo");
    EXPECT_EQ(c.Get("/x")->status, 500);
}

TEST(ServidorSimulado, DynamicAnswersSeeTheRequest) {
    TServidorSimulado s;
    s.ResponderCom("POST", "/eco", [](const TRequisicaoRecebida& r) {
        TRespostaSimulada resposta;
        // The generator builds the body from the request itself: body "abc" and apikey "k" give
        // "abc|k".
        resposta.Corpo = r.Corpo + "|" + r.Cabecalho("apikey");
        return resposta;
    });
    auto c = Cliente(s);
    auto res = c.Post("/eco", {{"apikey", "k"}}, "abc", "text/plain");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->body, "abc|k");
}

TEST(ServidorSimulado, DelaysAndDroppedConnections) {
    TServidorSimulado s;
    TRespostaSimulada lenta;
    lenta.Atraso = 300ms;
    lenta.Corpo = "tarde";
    s.Responder("GET", "/lenta", lenta);
    TRespostaSimulada cai;
    cai.Derrubar = true;
    s.Responder("GET", "/cai", cai);

    auto c = Cliente(s);
    auto inicio = std::chrono::steady_clock::now();
    auto res = c.Get("/lenta");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->body, "tarde");
    // The time around the call must cover the whole 300 ms Atraso.
    EXPECT_GE(std::chrono::steady_clock::now() - inicio, 300ms);

    auto caiu = c.Get("/cai");
    // A connection closed without an answer makes httplib's result false, yet that request is
    // counted too, giving two in all.
    EXPECT_FALSE(caiu) << "a dropped connection must give no answer";
    EXPECT_EQ(s.ContarRequisicoes(), 2u);

    // The server keeps working for later connections.
    auto c2 = Cliente(s);
    EXPECT_EQ(c2.Get("/lenta")->body, "tarde");
}

TEST(ServidorSimulado, ServesConcurrentRequestsAndStopsWhileOneWaits) {
    auto s = std::make_unique<TServidorSimulado>();
    TRespostaSimulada r;
    r.Atraso = 200ms;
    r.Corpo = "ok";
    s->Responder("GET", "/p", r);
    std::atomic<int> certos{0};
    std::vector<std::thread> fios;
    // Six clients run at once, each answer held 200 ms; all six must get "ok".
    for (int i = 0; i < 6; ++i)
        fios.emplace_back([&] {
            auto c = Cliente(*s);
            if (auto res = c.Get("/p"); res && res->body == "ok") ++certos;
        });
    for (auto& f : fios)
        f.join();
    EXPECT_EQ(certos, 6);

    TRespostaSimulada eterna;
    eterna.Atraso = 60s;
    s->Responder("GET", "/eterna", eterna);
    std::thread esperando([&] {
        auto c = Cliente(*s);
        c.Get("/eterna");
    });
    // The 100 ms pause lets the request reach the server and begin its 60 s wait before the server
    // goes away.
    std::this_thread::sleep_for(100ms);
    auto inicio = std::chrono::steady_clock::now();
    // reset runs the destructor, which stops the server; the waiting client must come back well
    // before the 60 s Atraso, bounded here by 10 s.
    s.reset();
    esperando.join();
    EXPECT_LT(std::chrono::steady_clock::now() - inicio, 10s);
}

// An answer that trickles on, or is held, past the stand-in's limit while its client still
// waits (a client whose time limit or cancel does not work) stops on its own at that limit and
// fails the test, saying why, instead of hanging until ctest's time-out.
TEST(ServidorSimulado, AnAnswerThatNeverEndsStopsAtTheLimitAndSaysWhy) {
    TServidorSimulado s;
    // With a 300 ms limit, both the trickle of one blank every 20 ms and the 60 s hold are cut at
    // 300 ms.
    s.LimitarEspera(300ms);
    s.Responder("GET", "/goteja", Gotejando(20ms));
    TRespostaSimulada presa;
    presa.Atraso = 60s;
    s.Responder("GET", "/presa", presa);
    for (const char* caminho : {"/goteja", "/presa"}) {
        SCOPED_TRACE(caminho);
        const auto inicio = std::chrono::steady_clock::now();
        EXPECT_NONFATAL_FAILURE_ON_ALL_THREADS(
            {
                auto c = Cliente(s);
                c.set_read_timeout(60, 0);
                (void)c.Get(caminho);
            },
            "por 300 ms com o cliente ainda à espera");
        // Each request must end near the 300 ms limit, never near the client's 60 s.
        EXPECT_LT(std::chrono::steady_clock::now() - inicio, 10s);
    }
}

}  // namespace teste_servidor_simulado
