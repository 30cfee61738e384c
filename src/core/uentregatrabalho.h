#pragma once

// A worker's end delivered as an event. The job's notice (TTrabalho::AoTerminar, run on the
// job's thread) becomes a queued call on the interface thread, made only while the guard
// object still lives: a result that arrives after its page (or whatever owns the guard) is
// gone does nothing. The owner still stops and joins its job in its destructor; the guard only
// makes the call that may be waiting in the event queue harmless.
//
// The call says "a job ended", not which one: the handler asks the job (Pronto, Colher,
// Conferir) and takes the result, so a call that finds the job already taken, or a newer job
// still running, passes without effect.

#include <functional>

class QObject;

namespace ov {

// The notice for a job: on any thread, queues tratar for the interface thread, where it runs
// unless guarda was destroyed by then (checked there, so the job's thread never touches the
// guard). Nothing is queued when no application object exists.
std::function<void()> AvisoNaInterface(QObject* guarda, std::function<void()> tratar);

// Makes every later job of trabalho (a TTrabalho, TVagaTrabalho or TCargaCadastro) call tratar
// on the interface thread once it has ended, while guarda lives.
template <class TDono>
void EntregarNaInterface(TDono& trabalho, QObject* guarda, std::function<void()> tratar) {
    trabalho.AoTerminar(AvisoNaInterface(guarda, std::move(tratar)));
}

}  // namespace ov
