#pragma once

// The interface's wait for its own requests. A request sent on the interface thread runs on a
// worker while the thread waits in an event loop: the windows keep painting and the timers keep
// firing, but the user's clicks, keys and wheel are dropped (the wait cursor, set by the
// caller, says why). A window's close during the wait is held: the request is cut off at once,
// so are the interface's requests that follow until the close goes through, and the close is
// delivered again once the wait ended. A request sent while another waits (by a timer) does
// not wait in a second loop: it runs on the interface thread, blocking it, so the timers that
// send requests hold their work while a request waits (AdiarParaDepoisDaEspera).

#include <QObject>

#include <functional>

namespace ov {

// Hands the wait down to the HTTP client, for requests sent on the thread of the application
// object (TAplicacao at start-up; tests). DesligarEsperaRede takes it back; the wait in
// progress, if any, goes on to its end.
void LigarEsperaRede();
void DesligarEsperaRede();
// A request of the interface thread is waiting right now.
bool RedeEmEspera();
// While a request waits: keeps fazer for the event loop right after the wait ends (dropped
// when contexto went meanwhile) and returns true. Otherwise false, and fazer is not called.
bool AdiarParaDepoisDaEspera(QObject* contexto, std::function<void()> fazer);

}  // namespace ov
