#pragma once

// The interface's wait for its own requests. A request sent on the interface thread runs on a
// worker while the thread waits in an event loop: the windows keep painting and the timers keep
// firing, but the user's clicks, keys and wheel are dropped (the wait cursor, set by the
// caller, says why). The loop wakes when the request (or the store's load) ends; nothing polls.
// A window's close during the wait is held: the request is cut off at once, so are the
// interface's requests that follow until the close goes through, and the close is delivered
// again once the wait ended. When that window was the last one keeping the program (the opening
// window counts as none), or the opening window itself, the close is the program's: it
// survives its window (gone or hidden by then, the program still ends), and from then on no
// request of the interface goes out and nothing new starts (FechamentoDoPrograma). A request
// sent while another waits (by a timer) never waits in a second loop nor blocks: it fails at
// once without going out, so the timers that send requests hold their work while a request
// waits (AdiarParaDepoisDaEspera). An object released (deleteLater) during the wait goes once
// it ended, never under the code that waits.

#include <QObject>

#include <functional>

namespace ov {

// Hands the wait down to the HTTP client, for requests sent on the thread of the application
// object (TAplicacao at start-up; tests), with no window's close held (a program's close asked
// before it stays: the opening window shows first). DesligarEsperaRede takes it back and
// forgets the closes held; the wait in progress, if any, goes on to its end.
void LigarEsperaRede();
void DesligarEsperaRede();
// A request of the interface thread is waiting right now.
bool RedeEmEspera();
// A window's close was held by a wait and is not yet delivered again.
bool FechamentoRetido();
// The program's close was held (see above), or asked before the event loop runs
// (FecharPrograma): true until the program ends, unless the window it was aimed at refused it
// once delivered. DesligarEsperaRede starts over; LigarEsperaRede keeps a close asked before it.
bool FechamentoDoPrograma();
// The user closed the program as a whole outside a wait (the opening window's close, at any
// moment of the start; within a wait the wait holds it, as the program's close). While the
// event loop runs, it ends; before it runs, the close is kept as a held program's close is:
// nothing of the interface goes out any more and nothing opens, and main does not start the
// loop.
void FecharPrograma();
// While a close is held: keeps fazer for the event loop right after the held closes were
// delivered again (dropped when contexto went meanwhile) and returns true; work that would
// start something new waits there for the close's outcome. Otherwise false, and fazer is not
// called.
bool AdiarParaDepoisDosFechamentos(QObject* contexto, std::function<void()> fazer);
// While a request waits: keeps fazer for the event loop right after the wait ends (dropped
// when contexto went meanwhile) and returns true. Otherwise false, and fazer is not called.
bool AdiarParaDepoisDaEspera(QObject* contexto, std::function<void()> fazer);

}  // namespace ov
