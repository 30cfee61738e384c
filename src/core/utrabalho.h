#pragma once

// Background work. Two shapes serve every thread of the program:
//
// - TTrabalho<T>: one job on its own std::jthread. The job gets the thread's stop token and
//   should look at it between slow steps; the owner's destructor asks it to stop and waits for
//   it. Its end is told by AoTerminar's notice, run on the job's thread; a page turns that into
//   a queued call on the interface thread (EntregarNaInterface, core/uentregatrabalho.h), which
//   takes the result with Pegar(). Pronto and EsperarPor serve callers without an event loop.
// - TFioPeriodico: one function run again and again on its own std::jthread, with an
//   interruptible wait between runs; it can be woken early and is stopped and joined by Parar
//   or its destructor.
//
// Neither ever touches a widget: the work hands back plain values. While a TFioPeriodico's
// function runs, its stop token is also the thread's (ParadaDoFioAtual), and so is a TTrabalho
// job's that says so (DefinirParadaDoFioAtual): the HTTP client reads it, so a stop cuts off the
// request in flight instead of waiting for its answer.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <stop_token>
#include <thread>
#include <type_traits>
#include <utility>
#include <variant>

namespace ov {

// Makes parar the calling thread's stop token (see ParadaDoFioAtual), for a TTrabalho job whose
// stop must cut off its request in flight (a page's load the page no longer wants). A job
// whose stop means "finish what you send" (the queue's pass, whose owner waits by stopping
// it) does not call it.
void DefinirParadaDoFioAtual(std::stop_token parar);

// A one-shot job returning T (void allowed). Exceptions never escape the job's thread: one
// thrown by the job (or the failure to start a thread at all) is kept and thrown again by
// Pegar, on the thread that takes the result. Not copyable nor movable: the thread refers to
// the object.
template <class T>
class TTrabalho {
public:
    TTrabalho() = default;
    // Starts funcao at once (see Iniciar).
    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, TTrabalho>) explicit TTrabalho(F&& funcao) {
        Iniciar(std::forward<F>(funcao));
    }
    // Asks a job still running to stop, waits for it and drops what it gave.
    ~TTrabalho() { Descartar(); }
    TTrabalho(const TTrabalho&) = delete;
    TTrabalho& operator=(const TTrabalho&) = delete;

    // The notice every job started from now on gives once it has ended (its result or
    // exception stored, Pronto true): called on the job's thread, last thing before the thread
    // ends, so the owner's join also waits for it. It should only hand the news on; an
    // exception it throws is dropped. Empty: no notice.
    void AoTerminar(std::function<void()> aviso) { FAoTerminar = std::move(aviso); }

    // Starts funcao(std::stop_token) -> T, or funcao() -> T, on a new thread. False (nothing
    // started) while a job is in hand: running, or finished with its result not yet taken.
    template <class F>
    bool Iniciar(F&& funcao) {
        if (FEmMaos) return false;
        FResultado.reset();
        FErro = nullptr;
        FPronto.store(false);
        FEmMaos = true;
        try {
            // The thread keeps its own copy of the notice: AoTerminar may change it meanwhile.
            FFio = std::jthread([this, f = std::forward<F>(funcao),
                                 aviso = FAoTerminar](std::stop_token parar) mutable {
                Executar(f, std::move(parar));
                Avisar(aviso);
            });
        } catch (...) {
            // No thread: the job ends here, and Pegar reports why.
            FErro = std::current_exception();
            FPronto.store(true);
            Avisar(FAoTerminar);
        }
        return true;
    }

    // A job was started and its result was not taken yet.
    bool EmAndamento() const { return FEmMaos; }
    // The job in hand has finished (with a result or an exception): Pegar will not wait.
    bool Pronto() const { return FEmMaos && FPronto.load(std::memory_order_acquire); }
    // Waits at most tempo for the job in hand to finish; true when it has (Pegar will not
    // wait), false on time-out or with no job in hand.
    bool EsperarPor(std::chrono::milliseconds tempo) {
        if (!FEmMaos) return false;
        std::unique_lock<std::mutex> trava(FTravaPronto);
        return FSinalPronto.wait_for(trava, tempo, [this] { return FPronto.load(); });
    }
    // A waiter with an event loop of its own hears of the end by this call, run on the job's
    // thread right after the result is stored (at once when the job in hand is finished
    // already). It runs under the job's lock: short, and never calling back here. An empty
    // function takes it back.
    void AcordarAoFicarPronto(std::function<void()> acordar) {
        std::lock_guard<std::mutex> trava(FTravaPronto);
        if (acordar && FEmMaos && FPronto.load()) {
            acordar();
            return;
        }
        FAcordar = std::move(acordar);
    }
    // Asks the job to stop (its stop token fires); does not wait.
    void PedirParada() {
        if (FFio.joinable()) FFio.request_stop();
    }

    // Waits for the job in hand and returns its result, or throws what it threw. The worker is
    // empty afterwards and can start another job. Calling it with no job in hand is an error
    // (std::logic_error).
    T Pegar() {
        if (!FEmMaos) throw std::logic_error("TTrabalho::Pegar sem trabalho iniciado");
        if (FFio.joinable()) FFio.join();
        FEmMaos = false;
        if (FErro) {
            std::exception_ptr erro = std::exchange(FErro, nullptr);
            std::rethrow_exception(erro);
        }
        if constexpr (!std::is_void_v<T>) {
            T valor = std::move(*FResultado);
            FResultado.reset();
            return valor;
        }
    }

    // Asks the job in hand to stop, waits for it and forgets its result or exception.
    void Descartar() {
        if (FFio.joinable()) {
            FFio.request_stop();
            FFio.join();
        }
        FFio = std::jthread();
        FResultado.reset();
        FErro = nullptr;
        FEmMaos = false;
    }

private:
    using TGuardado = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

    static void Avisar(const std::function<void()>& aviso) noexcept {
        if (!aviso) return;
        try {
            aviso();
        } catch (...) {
            // The result is stored either way; Pronto and Pegar still answer.
        }
    }

    template <class F>
    void Executar(F& funcao, std::stop_token parar) {
        try {
            if constexpr (std::is_void_v<T>) {
                if constexpr (std::is_invocable_v<F&, std::stop_token>)
                    funcao(std::move(parar));
                else
                    funcao();
                FResultado.emplace();
            } else if constexpr (std::is_invocable_v<F&, std::stop_token>) {
                FResultado.emplace(funcao(std::move(parar)));
            } else {
                FResultado.emplace(funcao());
            }
        } catch (...) {
            FErro = std::current_exception();
        }
        {
            std::lock_guard<std::mutex> trava(FTravaPronto);
            FPronto.store(true, std::memory_order_release);
            if (FAcordar) {
                try {
                    FAcordar();
                } catch (...) {
                    // Pronto still answers: the waiter is not left without its result.
                }
            }
        }
        // The owner joins this thread before the object goes, so the signal is still there.
        FSinalPronto.notify_all();
    }

    std::optional<TGuardado> FResultado;  // written by the job, read after the join
    std::exception_ptr FErro;             // likewise
    std::atomic<bool> FPronto{false};
    std::mutex FTravaPronto;  // with FSinalPronto: EsperarPor's wait for FPronto
    std::condition_variable FSinalPronto;
    std::function<void()> FAcordar;     // under FTravaPronto
    bool FEmMaos = false;               // owner's thread only
    std::function<void()> FAoTerminar;  // owner's thread only: each thread copies it
    std::jthread FFio;                  // last: destroyed (joined) before the fields the job writes
};

// Runs fazer(0) … fazer(partes - 1) side by side: part 0 on the calling thread, every other on
// a thread of its own. Returns once all ended; an exception thrown by a part is thrown again
// here (the first part's in order) after every thread was joined.
void RodarEmPartes(size_t partes, const std::function<void(size_t)>& fazer);

// The stop token of the TFioPeriodico whose thread this is, or the one a job gave with
// DefinirParadaDoFioAtual; a token that never fires on any other thread.
std::stop_token ParadaDoFioAtual();

// The cores this machine offers, at least 1: how many parts a job split with RodarEmPartes
// may usefully have.
size_t NucleosDisponiveis();

// The thread that owns something used from one thread only (a local store): the first
// thread that asks becomes the owner.
class TFioDono {
public:
    // True on the owner's thread; the first call makes its thread the owner.
    bool NoFioDono() {
        if (FDono == std::thread::id()) FDono = std::this_thread::get_id();
        return FDono == std::this_thread::get_id();
    }

private:
    std::thread::id FDono;
};

// A function run periodically on its own thread. The thread first waits Inicial, then runs the
// function and waits the interval it returns (or the fixed interval), and so on. Every wait
// ends early on Acordar (the function then runs at once) or on a stop request (the thread
// then ends without another run). An exception from the function is dropped and counts as a
// run: the thread goes on after the fixed interval.
class TFioPeriodico {
public:
    using TTarefa = std::function<void(std::stop_token)>;
    // Returns the wait before the next run.
    using TTarefaComEspera = std::function<std::chrono::milliseconds(std::stop_token)>;

    TFioPeriodico() = default;
    ~TFioPeriodico();
    TFioPeriodico(const TFioPeriodico&) = delete;
    TFioPeriodico& operator=(const TFioPeriodico&) = delete;

    // Starts the thread unless it is running: tarefa every intervalo, the first run after
    // inicial. False when it was running already or no thread could be started.
    bool Iniciar(std::chrono::milliseconds intervalo, TTarefa tarefa,
                 std::chrono::milliseconds inicial = std::chrono::milliseconds(0));
    // The same with a function that chooses each wait; intervalo is the wait after a run that
    // threw.
    bool Iniciar(std::chrono::milliseconds intervalo, TTarefaComEspera tarefa,
                 std::chrono::milliseconds inicial);

    // Ends the wait in progress (or the next one, when the function is running): the
    // function runs again at once.
    void Acordar();
    // Asks the thread to stop without waiting for it (the function's stop token fires).
    void PedirParada();
    // Asks and waits. Starting again is allowed afterwards.
    void Parar();
    // Started and not yet joined by Parar.
    bool Rodando() const { return FFio.joinable(); }

private:
    void Rodar(std::stop_token parar, std::chrono::milliseconds intervalo, TTarefaComEspera tarefa,
               std::chrono::milliseconds inicial);
    // False when a stop was requested.
    bool Esperar(const std::stop_token& parar, std::chrono::milliseconds tempo);

    std::mutex FTrava;
    std::condition_variable_any FSinal;
    bool FAcordar = false;   // under FTrava
    bool FIniciado = false;  // under FTrava: FFio holds the thread, the function may run
    std::jthread FFio;
};

}  // namespace ov
