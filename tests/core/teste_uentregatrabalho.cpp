// A worker's end delivered as a queued call on the interface thread: it comes by the event
// alone (no timer), and it does nothing once its guard is gone, whether the guard went before
// the job ended or between the end and the call. Waits are for events, each with a limit.
#include "ambiente.h"
#include "core/uentregatrabalho.h"
#include "core/utrabalho.h"
#include "core/uvagatrabalho.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QObject>
#include <QTest>

#include <chrono>
#include <latch>
#include <memory>
#include <stdexcept>
#include <thread>

namespace teste_uentregatrabalho {

using namespace ov;
using namespace ov::teste;
using namespace std::chrono_literals;

class EntregaTrabalho : public ::testing::Test {
protected:
    void SetUp() override {
        GarantirAplicacao();
        // Nothing another test left queued may count here.
        QCoreApplication::sendPostedEvents();
    }
};

TEST_F(EntregaTrabalho, TheResultArrivesByTheEventOnTheInterfaceThread) {
    QObject guarda;
    TTrabalho<int> trabalho;
    int recebido = 0;
    int chamadas = 0;
    std::thread::id fioDaChamada;
    EntregarNaInterface(trabalho, &guarda, [&] {
        ++chamadas;
        fioDaChamada = std::this_thread::get_id();
        if (trabalho.Pronto()) recebido = trabalho.Pegar();
    });
    ASSERT_TRUE(trabalho.Iniciar([] { return 42; }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return recebido == 42; }, 10000));
    EXPECT_EQ(chamadas, 1);
    EXPECT_EQ(fioDaChamada, std::this_thread::get_id());
    EXPECT_FALSE(trabalho.EmAndamento());

    // The notice stays for the next jobs; an exception of the job comes the same way.
    bool falhou = false;
    EntregarNaInterface(trabalho, &guarda, [&] {
        ++chamadas;
        try {
            trabalho.Pegar();
        } catch (const std::runtime_error&) {
            falhou = true;
        }
    });
    ASSERT_TRUE(trabalho.Iniciar([]() -> int { throw std::runtime_error("falhou"); }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return falhou; }, 10000));
    EXPECT_EQ(chamadas, 2);
}

// The job's owner outlives the page: the job ends after the guard went, or ends first and its
// call waits in the queue while the guard goes. Either way the call is dropped.
TEST_F(EntregaTrabalho, AResultArrivingAfterItsPageClosedDoesNothing) {
    for (const bool terminaAntes : {false, true}) {
        auto guarda = std::make_unique<QObject>();
        int chamadas = 0;
        std::latch liberar(1);
        TTrabalho<int> trabalho;
        EntregarNaInterface(trabalho, guarda.get(), [&] { ++chamadas; });
        ASSERT_TRUE(trabalho.Iniciar([&] {
            liberar.wait();
            return 7;
        }));
        if (terminaAntes) {
            liberar.count_down();
            // The job has ended and its call is queued, not yet delivered (no event ran).
            ASSERT_TRUE(trabalho.EsperarPor(10s));
            guarda.reset();
        } else {
            guarda.reset();
            liberar.count_down();
            ASSERT_TRUE(trabalho.EsperarPor(10s));
        }
        EXPECT_EQ(trabalho.Pegar(), 7);  // joined: the notice was given and its call queued
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(chamadas, 0) << terminaAntes;
    }
}

// A page that closes with its job still running: the owner's destructor stops and joins the
// job, whose call then reaches a page that is no more.
TEST_F(EntregaTrabalho, APageClosingWithItsJobRunningGetsNoCall) {
    struct TPagina : QObject {
        explicit TPagina(int& chamadas) : Chamadas(chamadas) {
            EntregarNaInterface(Trabalho, this, [this] {
                ++Chamadas;
                if (Trabalho.Pronto()) Trabalho.Pegar();
            });
        }
        int& Chamadas;
        TTrabalho<int> Trabalho;
    };
    int chamadas = 0;
    auto pagina = std::make_unique<TPagina>(chamadas);
    ASSERT_TRUE(pagina->Trabalho.Iniciar([](std::stop_token parar) {
        while (!parar.stop_requested())
            std::this_thread::sleep_for(1ms);
        return 1;
    }));
    pagina.reset();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(chamadas, 0);
}

// A slot's owner learns of each job's end by the event and takes it with Colher; a call that
// finds the slot empty (taken already) passes without effect.
TEST_F(EntregaTrabalho, ASlotHandsItsJobOverWhenTheEventComes) {
    struct TJob {
        void Executar() { Valor = 5; }
        int Valor = 0;
    };
    QObject guarda;
    TVagaTrabalho<TJob> vaga;
    int colhidos = 0;
    int valor = 0;
    EntregarNaInterface(vaga, &guarda, [&] {
        if (vaga.Colher([&](TJob& j) { valor = j.Valor; })) ++colhidos;
    });
    ASSERT_TRUE(vaga.Iniciar(std::make_unique<TJob>()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return colhidos == 1; }, 10000));
    EXPECT_EQ(valor, 5);
    EXPECT_TRUE(vaga.Livre());

    // Taken before its call came (a wait elsewhere): the call finds nothing.
    ASSERT_TRUE(vaga.Iniciar(std::make_unique<TJob>()));
    vaga.Esperar();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(colhidos, 1);
}

}  // namespace teste_uentregatrabalho
