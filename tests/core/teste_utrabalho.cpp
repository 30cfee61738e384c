// The one-shot worker and the periodic thread: results, stop requests, destruction while
// running, exceptions, early wake-ups. Nothing here measures time: every wait is for an event,
// bounded only so that a fault fails instead of hanging.
#include "core/utrabalho.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <latch>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

// Everything of this file lives in its own namespace, so that files compiled together
// never see each other's helpers.
namespace teste_utrabalho {

using namespace ov;
using namespace std::chrono_literals;

// Polls as a page's timer would, until the condition holds (false after a generous bound).
template <class F>
bool EsperarAte(F&& condicao) {
    for (int i = 0; i < 2000; ++i) {
        if (condicao()) return true;
        std::this_thread::sleep_for(5ms);
    }
    return condicao();
}

// ----- TTrabalho

TEST(Trabalho, TheResultIsReadyOnlyAfterTheJobEndsAndIsTakenOnce) {
    std::latch liberar(1);
    TTrabalho<int> trabalho;
    EXPECT_FALSE(trabalho.EmAndamento());
    EXPECT_FALSE(trabalho.Pronto());
    ASSERT_TRUE(trabalho.Iniciar([&] {
        liberar.wait();
        return 42;
    }));
    EXPECT_TRUE(trabalho.EmAndamento());
    EXPECT_FALSE(trabalho.Pronto());
    // One job at a time: a second start is refused while the first is in hand.
    EXPECT_FALSE(trabalho.Iniciar([] { return 1; }));
    liberar.count_down();
    ASSERT_TRUE(EsperarAte([&] { return trabalho.Pronto(); }));
    EXPECT_FALSE(trabalho.Iniciar([] { return 2; }));  // finished but not taken
    EXPECT_EQ(trabalho.Pegar(), 42);
    EXPECT_FALSE(trabalho.EmAndamento());
    EXPECT_FALSE(trabalho.Pronto());
    EXPECT_THROW(trabalho.Pegar(), std::logic_error);

    // The same worker takes the next job.
    ASSERT_TRUE(trabalho.Iniciar([](std::stop_token) { return 7; }));
    EXPECT_EQ(trabalho.Pegar(), 7);  // Pegar waits for it
}

TEST(Trabalho, JobsWithAndWithoutTokenAndWithoutResult) {
    TTrabalho<std::string> comToken(
        [](std::stop_token parar) { return std::string(parar.stop_possible() ? "com" : "sem"); });
    EXPECT_EQ(comToken.Pegar(), "com");

    auto unico = std::make_unique<int>(5);  // a job may own what it captures
    TTrabalho<int> movido([p = std::move(unico)] { return *p * 2; });
    EXPECT_EQ(movido.Pegar(), 10);

    std::atomic<int> feitos{0};
    TTrabalho<void> semResultado;
    ASSERT_TRUE(semResultado.Iniciar([&] { ++feitos; }));
    semResultado.Pegar();
    ASSERT_TRUE(semResultado.Iniciar([&](std::stop_token) { ++feitos; }));
    semResultado.Pegar();
    EXPECT_EQ(feitos.load(), 2);
}

TEST(Trabalho, AStopRequestReachesTheJob) {
    TTrabalho<std::string> trabalho([](std::stop_token parar) {
        while (!parar.stop_requested())
            std::this_thread::sleep_for(1ms);
        return std::string("parou");
    });
    EXPECT_FALSE(trabalho.Pronto());
    trabalho.PedirParada();
    EXPECT_EQ(trabalho.Pegar(), "parou");
}

TEST(Trabalho, DestroyingOrDiscardingARunningJobStopsAndJoinsIt) {
    std::atomic<bool> viuParada{false};
    std::atomic<bool> terminou{false};
    std::latch comecou(1);
    auto tarefa = [&](std::stop_token parar) {
        comecou.count_down();
        while (!parar.stop_requested())
            std::this_thread::sleep_for(1ms);
        viuParada = true;
        std::this_thread::sleep_for(20ms);  // still busy when the owner goes
        terminou = true;
        return 0;
    };
    {
        TTrabalho<int> trabalho(tarefa);
        comecou.wait();
    }
    EXPECT_TRUE(viuParada.load());
    EXPECT_TRUE(terminou.load());  // the destructor waited for the end

    viuParada = false;
    terminou = false;
    TTrabalho<int> trabalho;
    std::latch comecou2(1);
    ASSERT_TRUE(trabalho.Iniciar([&](std::stop_token parar) {
        comecou2.count_down();
        while (!parar.stop_requested())
            std::this_thread::sleep_for(1ms);
        terminou = true;
        return 1;
    }));
    comecou2.wait();
    trabalho.Descartar();
    EXPECT_TRUE(terminou.load());
    EXPECT_FALSE(trabalho.EmAndamento());
    EXPECT_TRUE(trabalho.Iniciar([] { return 3; }));
    EXPECT_EQ(trabalho.Pegar(), 3);
}

TEST(Trabalho, AnExceptionStaysInTheJobAndIsThrownAgainByPegar) {
    TTrabalho<int> trabalho([]() -> int { throw std::runtime_error("falhou no fio"); });
    ASSERT_TRUE(EsperarAte([&] { return trabalho.Pronto(); }));
    try {
        trabalho.Pegar();
        ADD_FAILURE() << "Pegar should have thrown";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "falhou no fio");
    }
    EXPECT_FALSE(trabalho.EmAndamento());

    // Anything thrown comes back as it was, even what is not a std::exception.
    ASSERT_TRUE(trabalho.Iniciar([]() -> int { throw 17; }));
    try {
        trabalho.Pegar();
        ADD_FAILURE() << "Pegar should have thrown";
    } catch (int n) {
        EXPECT_EQ(n, 17);
    }

    // A failed job that nobody takes is dropped quietly with its owner.
    {
        TTrabalho<void> esquecido([] { throw std::runtime_error("ninguem pega"); });
    }
}

// ----- TFioPeriodico

TEST(FioPeriodico, RunsAgainAfterEachIntervalUntilStopped) {
    std::atomic<int> execucoes{0};
    TFioPeriodico fio;
    EXPECT_FALSE(fio.Rodando());
    ASSERT_TRUE(fio.Iniciar(0ms, [&](std::stop_token) { ++execucoes; }));
    EXPECT_TRUE(fio.Rodando());
    EXPECT_FALSE(fio.Iniciar(0ms, [&](std::stop_token) { ++execucoes; }));  // running already
    ASSERT_TRUE(EsperarAte([&] { return execucoes.load() >= 3; }));
    fio.Parar();
    EXPECT_FALSE(fio.Rodando());
    const int vistas = execucoes.load();
    fio.Parar();  // twice is harmless
    EXPECT_EQ(execucoes.load(), vistas);

    // Stopped, it can be started again.
    ASSERT_TRUE(fio.Iniciar(0ms, [&](std::stop_token) { ++execucoes; }));
    ASSERT_TRUE(EsperarAte([&] { return execucoes.load() > vistas; }));
}

TEST(FioPeriodico, StoppingEndsALongWaitAtOnceAndFiresTheToken) {
    struct TCaso {
        std::chrono::milliseconds Inicial;
        int Execucoes;  // runs before the stop
    };
    for (const TCaso caso : {TCaso{0ms, 1}, TCaso{3600000ms, 0}}) {
        std::atomic<int> execucoes{0};
        std::stop_token visto;
        std::latch rodou(caso.Execucoes);
        {
            TFioPeriodico fio;
            ASSERT_TRUE(fio.Iniciar(
                3600000ms,
                [&](std::stop_token parar) {
                    visto = parar;
                    ++execucoes;
                    rodou.count_down();
                },
                caso.Inicial));
            rodou.wait();
            // An hour's wait (first or between runs) must not hold the owner.
        }
        EXPECT_EQ(execucoes.load(), caso.Execucoes);
        if (caso.Execucoes) {
            EXPECT_TRUE(visto.stop_requested());
        }
    }
}

TEST(FioPeriodico, AcordarRunsTheFunctionAgainBeforeItsTime) {
    std::atomic<int> execucoes{0};
    TFioPeriodico fio;
    ASSERT_TRUE(fio.Iniciar(3600000ms, [&](std::stop_token) { ++execucoes; }));
    ASSERT_TRUE(EsperarAte([&] { return execucoes.load() == 1; }));
    fio.Acordar();
    ASSERT_TRUE(EsperarAte([&] { return execucoes.load() == 2; }));
    fio.Acordar();
    ASSERT_TRUE(EsperarAte([&] { return execucoes.load() == 3; }));
    fio.Parar();
    EXPECT_EQ(execucoes.load(), 3);
}

TEST(FioPeriodico, TheFunctionChoosesItsWaitAndAThrowDoesNotEndTheThread) {
    std::atomic<int> execucoes{0};
    TFioPeriodico fio;
    // The first two runs throw: the fixed interval (0) follows them. The third asks for an
    // hour, which only Acordar cuts short.
    ASSERT_TRUE(fio.Iniciar(
        0ms, TFioPeriodico::TTarefaComEspera([&](std::stop_token) -> std::chrono::milliseconds {
            if (++execucoes <= 2) throw std::runtime_error("falha passageira");
            return 3600000ms;
        }),
        0ms));
    ASSERT_TRUE(EsperarAte([&] { return execucoes.load() == 3; }));
    fio.Acordar();
    ASSERT_TRUE(EsperarAte([&] { return execucoes.load() == 4; }));
    fio.Parar();
    EXPECT_EQ(execucoes.load(), 4);
}

TEST(FioPeriodico, AStopAskedFromInsideTheFunctionEndsTheThread) {
    std::atomic<int> execucoes{0};
    TFioPeriodico fio;
    std::promise<void> fim;
    ASSERT_TRUE(fio.Iniciar(0ms, [&](std::stop_token) {
        ++execucoes;
        fio.Parar();  // cannot join itself: only asks
        fim.set_value();
    }));
    fim.get_future().wait();
    fio.Parar();
    EXPECT_EQ(execucoes.load(), 1);
    EXPECT_FALSE(fio.Rodando());
}

TEST(RodarEmPartes, EveryPartRunsOnceAndAThrowComesBackAfterAllEnded) {
    for (size_t partes : {0u, 1u, 4u}) {
        std::vector<std::atomic<int>> vezes(partes);
        RodarEmPartes(partes, [&](size_t k) { ++vezes[k]; });
        for (const auto& v : vezes)
            EXPECT_EQ(v.load(), 1) << partes;
    }

    // Part 2 throws at once; the slow part 3 still finishes before the call returns.
    std::atomic<bool> lentaTerminou{false};
    EXPECT_THROW(RodarEmPartes(4,
                               [&](size_t k) {
                                   if (k == 2) throw std::runtime_error("parte 2");
                                   if (k == 3) {
                                       std::this_thread::sleep_for(std::chrono::milliseconds(50));
                                       lentaTerminou = true;
                                   }
                               }),
                 std::runtime_error);
    EXPECT_TRUE(lentaTerminou);
}

}  // namespace teste_utrabalho
