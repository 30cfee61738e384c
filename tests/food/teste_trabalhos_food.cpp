// The one-shot job slot the delivery pages share, and their four jobs.
#include "backend_teste.h"
#include "core/uvagatrabalho.h"
#include "food/ucomplementos.h"
#include "food/ufoodextra.h"
#include "food/uifood.h"
#include "food/utabelafood.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <thread>

namespace teste_trabalhos_food {

using namespace ov;
using namespace ov::teste;

// Polls the slot as the owner's timer would, until the job is handed over.
template <class TJob, class F>
void ColherAoTerminar(TVagaTrabalho<TJob>& vaga, F&& tratar) {
    // Colher returns false until the job has ended, so this yields in a loop and never returns if
    // the job never ends; an exception thrown by the handler passes straight out of the loop.
    while (!vaga.Colher(tratar))
        std::this_thread::yield();
}

// A job that waits for a release and counts its ends, to see when it ran and was freed.
struct TTrabEspera {
    // The three pointers default to null, so a job nobody watches neither waits nor counts; the
    // counters belong to the test and outlive every job.
    std::atomic<bool>* Liberar = nullptr;
    std::atomic<int>* Fins = nullptr;
    std::atomic<int>* Destruidos = nullptr;
    int Valor = 0;
    // Counting destructions lets the tests check that the slot frees each job once, including a
    // job it refused.
    ~TTrabEspera() {
        if (Destruidos) ++*Destruidos;
    }
    void Executar() {
        // Blocks the worker until the test sets the flag; with a null flag the job runs through at
        // once.
        while (Liberar && !Liberar->load())
            std::this_thread::yield();
        // 42 tells the handler that Executar reached its end before the job was handed over.
        Valor = 42;
        if (Fins) ++*Fins;
    }
};

TEST(VagaTrabalho, HandsOverOnceAndFreesEvenWhenTheHandlerThrows) {
    std::atomic<bool> liberar{false};
    std::atomic<int> fins{0}, destruidos{0};
    TVagaTrabalho<TTrabEspera> vaga;
    EXPECT_TRUE(vaga.Livre());
    auto job = std::make_unique<TTrabEspera>();
    job->Liberar = &liberar;
    job->Fins = &fins;
    job->Destruidos = &destruidos;
    ASSERT_TRUE(vaga.Iniciar(std::move(job)));
    // Busy: a second start is refused and nothing runs.
    auto outro = std::make_unique<TTrabEspera>();
    // Only Destruidos is set, so a refused job that ran would not be seen, but its destruction
    // would.
    outro->Destruidos = &destruidos;
    EXPECT_FALSE(vaga.Iniciar(std::move(outro)));
    // One destruction while the first job still waits: Iniciar freed the refused job itself.
    EXPECT_EQ(destruidos.load(), 1);
    int entregues = 0;
    // The first job is still blocked on liberar, so there is nothing to hand over and the handler
    // is not called.
    EXPECT_FALSE(vaga.Colher([&](TTrabEspera&) { ++entregues; }));  // still running
    liberar = true;
    ColherAoTerminar(vaga, [&](TTrabEspera& j) {
        ++entregues;
        EXPECT_EQ(j.Valor, 42);
        EXPECT_TRUE(vaga.Livre());  // taken out of the slot before the handler
    });
    EXPECT_EQ(entregues, 1);
    // Two destructions: the refused job plus the job just handed over, freed after its handler
    // returned.
    EXPECT_EQ(destruidos.load(), 2);
    // Once handed over, a job is not handed over again.
    EXPECT_FALSE(vaga.Colher([&](TTrabEspera&) { ++entregues; }));
    EXPECT_EQ(entregues, 1);

    auto segundo = std::make_unique<TTrabEspera>();
    segundo->Destruidos = &destruidos;
    ASSERT_TRUE(vaga.Iniciar(std::move(segundo)));
    bool lancou = false;
    try {
        // The handler's throw leaves Colher and then ColherAoTerminar.
        ColherAoTerminar(vaga, [](TTrabEspera&) { throw std::runtime_error("falhou"); });
    } catch (const std::runtime_error&) {
        lancou = true;
    }
    EXPECT_TRUE(lancou);
    // Three destructions (refused, first, second): the job is freed even though its handler threw,
    // and the slot is free again.
    EXPECT_EQ(destruidos.load(), 3);
    EXPECT_TRUE(vaga.Livre());
}

TEST(VagaTrabalho, TheDestructorWaitsForARunningJob) {
    std::atomic<bool> liberar{false};
    std::atomic<int> fins{0}, destruidos{0};
    {
        TVagaTrabalho<TTrabEspera> vaga;
        auto job = std::make_unique<TTrabEspera>();
        job->Liberar = &liberar;
        job->Fins = &fins;
        job->Destruidos = &destruidos;
        ASSERT_TRUE(vaga.Iniciar(std::move(job)));
        // Locals are destroyed in reverse order, so this thread is joined first and vaga's
        // destructor then runs while the job may still be finishing; the counts below show that
        // the destructor waited and freed it.
        std::jthread soltar([&] { liberar = true; });
    }
    EXPECT_EQ(fins.load(), 1);
    EXPECT_EQ(destruidos.load(), 1);
}

// The fixture supplies Site, whose routes and recorded requests the tests below set and read.
class TrabalhosFood : public TTesteBackend {};

TEST_F(TrabalhosFood, AnEmptyBodyListEndsOkWithoutARequest) {
    TVagaTrabalho<TTrabFood> vaga;
    auto job = std::make_unique<TTrabFood>();
    // Corpos stays empty; a leftover Erro does not keep the job from ending Ok.
    job->Erro = "velho";
    ASSERT_TRUE(vaga.Iniciar(std::move(job)));
    ColherAoTerminar(vaga, [](TTrabFood& j) {
        EXPECT_TRUE(j.Ok);
        EXPECT_EQ(j.Resposta, "");
    });
    EXPECT_EQ(Site->ContarRequisicoes(), 0u);
}

TEST_F(TrabalhosFood, BodiesGoInOrderAndTheFirstFailureStops) {
    // Only the body {"n":2} is refused; other bodies are answered ok, with the body echoed back.
    Site->ResponderCom("POST", "/api/pdv/tabela-food", [](const TRequisicaoRecebida& req) {
        if (req.Corpo == "{\"n\":2}") return Resposta(200, R"({"ok":false,"erro":"Recusado."})");
        return Resposta(200, R"({"ok":true,"corpo":)" + req.Corpo + "}");
    });
    TVagaTrabalho<TTrabFood> vaga;
    auto job = std::make_unique<TTrabFood>();
    job->Corpos = {"{\"n\":1}", "{\"n\":2}", "{\"n\":3}"};
    // Tipo and Extra are not touched by the run and come back unchanged in the handler.
    job->Tipo = 4;
    job->Extra = "x";
    ASSERT_TRUE(vaga.Iniciar(std::move(job)));
    ColherAoTerminar(vaga, [](TTrabFood& j) {
        EXPECT_FALSE(j.Ok);
        // Erro takes the server's "erro" field from the refusing reply.
        EXPECT_EQ(j.Erro, "Recusado.");
        EXPECT_EQ(j.Tipo, 4);
        EXPECT_EQ(j.Extra, "x");
    });
    auto reqs = Site->Requisicoes();
    // Two requests: the refusal of the second body stops the job before the third is sent.
    ASSERT_EQ(reqs.size(), 2u);
    EXPECT_EQ(reqs[0].Corpo, "{\"n\":1}");
    EXPECT_EQ(reqs[1].Corpo, "{\"n\":2}");
}

TEST_F(TrabalhosFood, EachJobCallsItsPathAndKeepsTheRawReply) {
    Site->Responder("POST", "/api/pdv/ifood", 200, R"({"ok":true,"a":1})");
    Site->Responder("POST", "/api/pdv/delivery", 200, R"({"ok":true,"b":2})");
    Site->Responder("POST", "/api/pdv/complementos", 200, R"({"ok":false})");

    TVagaTrabalho<TTrabIfood> vagaIfood;
    auto ifood = std::make_unique<TTrabIfood>();
    ifood->Corpo = R"({"acao":"loja"})";
    ifood->Tipo = 10;
    // TTrabIfood posts its Corpo to /api/pdv/ifood, and Resposta holds the reply text as received.
    vagaIfood.Iniciar(std::move(ifood));
    ColherAoTerminar(vagaIfood, [](TTrabIfood& j) {
        EXPECT_TRUE(j.Ok);
        EXPECT_EQ(j.Resposta, R"({"ok":true,"a":1})");
        EXPECT_EQ(j.Tipo, 10);
    });

    TVagaTrabalho<TTrabSite> vagaSite;
    auto site = std::make_unique<TTrabSite>();
    // TTrabSite posts to whatever path Caminho holds, and Mensagem passes through unchanged.
    site->Caminho = "/api/pdv/delivery";
    site->Corpo = "{}";
    site->Mensagem = "pedido";
    vagaSite.Iniciar(std::move(site));
    ColherAoTerminar(vagaSite, [](TTrabSite& j) {
        EXPECT_TRUE(j.Ok);
        EXPECT_EQ(j.Resposta, R"({"ok":true,"b":2})");
        EXPECT_EQ(j.Mensagem, "pedido");
    });

    TVagaTrabalho<TTrabComp> vagaComp;
    // A default TTrabComp posts to /api/pdv/complementos; a 200 reply with "ok":false and no
    // "erro" becomes the message "O servidor recusou (200).".
    vagaComp.Iniciar(std::make_unique<TTrabComp>());
    ColherAoTerminar(vagaComp, [](TTrabComp& j) {
        EXPECT_FALSE(j.Ok);
        EXPECT_EQ(j.Erro, "O servidor recusou (200).");
    });
    // Three jobs, one request each.
    EXPECT_EQ(Site->ContarRequisicoes(), 3u);
}

}  // namespace teste_trabalhos_food
