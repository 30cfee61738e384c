#pragma once

// Label jobs asked from a phone: the shop's staff ask the site for price labels, the site
// keeps them as jobs, and the computer with a label printer (Argox or Zebra) picks them up
// here, prints them as raw jobs and gives back the ones that failed. A background thread polls
// the site while the main window is open; it asks nothing while nobody is signed in, while
// phone printing is switched off on this computer (the marker of uimpressao), while the
// printer is a thermal receipt printer, and in demo mode. Nothing here is shown to the user.

#include "core/ujson.h"
#include "core/utrabalho.h"
#include "products/uimpressao.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <string>

namespace ov {

// How one poll ended; it decides the wait before the next one.
enum class TDesfechoBusca {
    Normal,           // nothing asked, nothing waiting, another status, or a renewed token
    ComTrabalhos,     // jobs came and all of them printed (or had nothing to print)
    Devolvidos,       // some jobs failed to print and went back to the site
    SemResposta,      // the site did not answer
    RenovacaoFalhou,  // a 401 and the token could not be renewed
    Falha,            // something unexpected went wrong during the poll
};

// The wait after each outcome, in milliseconds: 4000, 3000, 30000, 20000, 60000 and 20000.
int EsperaBuscadorMs(TDesfechoBusca desfecho);

// The bytes of a job given by product ids: the products are read from the backend and each
// one's label is composed copies = etiquetas div the number of ids (at least 1; etiquetas
// defaults to the number of ids). Empty when the job has no usable ids (only ids made of
// letters, digits and "-" are asked for), when the products cannot be read, or for a thermal
// printer (its labels are drawn, which only the interface thread does). Any thread.
std::string MontarTrabalhoCelular(const TElementoJson& trabalho, TModoEtiqueta modo);
// The same in the configured label language.
std::string MontarTrabalhoCelular(const TElementoJson& trabalho);

// One poll: when someone is signed in, phone printing is on and the printer speaks a label
// language, takes the waiting jobs from the site, prints each (its products' labels, else its
// own Base64 "dados") and gives the failed ones back in one call. A 401 renews the token here,
// on the calling thread (the renewal is safe from any thread). Any thread; never throws for a
// network or server failure.
TDesfechoBusca BuscarTrabalhosCelular();

// The poller thread: a first wait, then polls with the wait its outcome asks for. Parar (and
// the destructor) wakes a wait at once and joins the thread; a poll in flight has its request
// cut off (the thread's stop reaches the HTTP client) and ends without waiting for the site.
class TBuscador {
public:
    using TFuncaoEspera = std::function<std::chrono::milliseconds(TDesfechoBusca)>;

    // The program's timings: 5000 ms first, then EsperaBuscadorMs.
    TBuscador();
    TBuscador(std::chrono::milliseconds inicial, TFuncaoEspera espera);
    ~TBuscador();
    TBuscador(const TBuscador&) = delete;
    TBuscador& operator=(const TBuscador&) = delete;

    void Iniciar();
    void Parar();
    bool Rodando() const { return FFio.Rodando(); }
    // Polls done so far.
    int Ciclos() const { return FCiclos.load(); }

private:
    std::chrono::milliseconds Buscar();

    std::chrono::milliseconds FInicial{5000};
    TFuncaoEspera FEspera;
    std::atomic<int> FCiclos{0};
    TFioPeriodico FFio;  // last: stopped and joined before the fields its function reads
};

// The program's poller: IniciarBuscador starts it when none runs (the application controller,
// when the main window opens); PararBuscador stops it and waits for it (sign-out and the
// ordered shutdown). Interface thread.
void IniciarBuscador();
void PararBuscador();
bool BuscadorRodando();

}  // namespace ov
