#include "core/utrabalho.h"

#include <algorithm>
#include <system_error>
#include <vector>

namespace ov {

size_t NucleosDisponiveis() {
    return std::max<size_t>(1, std::thread::hardware_concurrency());
}

void RodarEmPartes(size_t partes, const std::function<void(size_t)>& fazer) {
    if (partes == 0) return;
    std::vector<std::exception_ptr> erros(partes);
    auto rodar = [&](size_t k) {
        try {
            fazer(k);
        } catch (...) {
            erros[k] = std::current_exception();
        }
    };
    {
        std::vector<std::jthread> fios;
        fios.reserve(partes - 1);
        for (size_t k = 1; k < partes; ++k)
            fios.emplace_back(rodar, k);
        rodar(0);
    }
    for (const std::exception_ptr& e : erros)
        if (e) std::rethrow_exception(e);
}

namespace utrabalho {

thread_local std::stop_token ParadaDoFio;

}  // namespace utrabalho

std::stop_token ParadaDoFioAtual() {
    return utrabalho::ParadaDoFio;
}

void DefinirParadaDoFioAtual(std::stop_token parar) {
    utrabalho::ParadaDoFio = std::move(parar);
}

TFioPeriodico::~TFioPeriodico() {
    Parar();
}

bool TFioPeriodico::Iniciar(std::chrono::milliseconds intervalo, TTarefa tarefa,
                            std::chrono::milliseconds inicial) {
    return Iniciar(intervalo,
                   TTarefaComEspera([tarefa = std::move(tarefa), intervalo](std::stop_token parar) {
                       tarefa(std::move(parar));
                       return intervalo;
                   }),
                   inicial);
}

bool TFioPeriodico::Iniciar(std::chrono::milliseconds intervalo, TTarefaComEspera tarefa,
                            std::chrono::milliseconds inicial) {
    if (FFio.joinable()) return false;
    {
        std::lock_guard<std::mutex> trava(FTrava);
        FAcordar = false;
        FIniciado = false;
    }
    try {
        FFio = std::jthread(
            [this, intervalo, tarefa = std::move(tarefa), inicial](std::stop_token parar) mutable {
                Rodar(std::move(parar), intervalo, std::move(tarefa), inicial);
            });
    } catch (const std::system_error&) {
        return false;
    }
    // Only now may the function run: a Parar or PedirParada it calls reads FFio.
    {
        std::lock_guard<std::mutex> trava(FTrava);
        FIniciado = true;
    }
    FSinal.notify_all();
    return true;
}

void TFioPeriodico::Acordar() {
    {
        std::lock_guard<std::mutex> trava(FTrava);
        FAcordar = true;
    }
    FSinal.notify_all();
}

void TFioPeriodico::PedirParada() {
    // The stop request itself wakes the wait (condition_variable_any waits on the token).
    if (FFio.joinable()) FFio.request_stop();
}

void TFioPeriodico::Parar() {
    PedirParada();
    // From inside the function there is nothing to wait for: the thread ends by itself.
    if (FFio.joinable() && FFio.get_id() != std::this_thread::get_id()) {
        FFio.join();
        FFio = std::jthread();
    }
}

bool TFioPeriodico::Esperar(const std::stop_token& parar, std::chrono::milliseconds tempo) {
    std::unique_lock<std::mutex> trava(FTrava);
    FSinal.wait_for(trava, parar, tempo, [this] { return FAcordar; });
    FAcordar = false;
    return !parar.stop_requested();
}

void TFioPeriodico::Rodar(std::stop_token parar, std::chrono::milliseconds intervalo,
                          TTarefaComEspera tarefa, std::chrono::milliseconds inicial) {
    // The thread is this worker's alone and ends with Rodar: no need to put the token back.
    utrabalho::ParadaDoFio = parar;
    {
        std::unique_lock<std::mutex> trava(FTrava);
        FSinal.wait(trava, parar, [this] { return FIniciado; });
    }
    if (!Esperar(parar, inicial)) return;
    for (;;) {
        std::chrono::milliseconds espera = intervalo;
        try {
            espera = tarefa(parar);
        } catch (...) {
            // A run that fails is not reported: the next one comes after the usual interval.
        }
        if (!Esperar(parar, espera)) return;
    }
}

}  // namespace ov
