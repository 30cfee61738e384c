#pragma once

// The slot an owner keeps for one one-shot job object (a request with its own result fields).
//
// The job runs job.Executar() on a TTrabalho thread and writes nothing but its own fields. The
// owner calls Colher when told the job ended (AoTerminar, usually through EntregarNaInterface):
// a finished job is taken out of the slot first (so the handler may start the next one), handed
// to the handler, and freed afterwards even when the handler throws. The destructor waits for a job
// still running: a started request always runs to its end (the HTTP client's own time-out, or
// EncerrarClienteHttp at exit, bounds the wait).

#include "core/utrabalho.h"

#include <functional>
#include <memory>
#include <utility>

namespace ov {

template <class TJob>
class TVagaTrabalho {
public:
    TVagaTrabalho() = default;
    ~TVagaTrabalho() { Esperar(); }
    TVagaTrabalho(const TVagaTrabalho&) = delete;
    TVagaTrabalho& operator=(const TVagaTrabalho&) = delete;

    // A job is in the slot (running, or finished and not yet handed over).
    bool Ocupada() const { return FJob != nullptr; }
    bool Livre() const { return FJob == nullptr; }

    // The notice of every later job's end, on the job's thread (see TTrabalho::AoTerminar).
    void AoTerminar(std::function<void()> aviso) { FFio.AoTerminar(std::move(aviso)); }

    // Starts job in the slot; false (job dropped, nothing started) when the slot is busy.
    bool Iniciar(std::unique_ptr<TJob> job) {
        if (FJob || !job) return false;
        FJob = std::move(job);
        TJob* alvo = FJob.get();
        FFio.Iniciar([alvo] { alvo->Executar(); });
        return true;
    }

    // When the job in the slot has finished: empties the slot, calls tratar(job) and frees the
    // job (also when tratar throws, whose exception then goes on). True when a job was handed.
    template <class F>
    bool Colher(F&& tratar) {
        if (!FJob || !FFio.Pronto()) return false;
        std::unique_ptr<TJob> job = Retirar();
        tratar(*job);
        return true;
    }

    // Waits for the job in the slot to end and frees it without handing it over.
    void Esperar() { Retirar(); }

private:
    std::unique_ptr<TJob> Retirar() {
        if (FFio.EmAndamento()) {
            try {
                FFio.Pegar();
            } catch (...) {
                // Executar keeps its own failures in the job's fields; nothing else can come.
            }
        }
        return std::move(FJob);
    }

    std::unique_ptr<TJob> FJob;
    TTrabalho<void> FFio;  // joined before FJob is freed (Retirar, destructor order)
};

}  // namespace ov
