#pragma once

// Notices to the site, sent in the background on threads of their own: the product catalogue
// changed, a customer was just created. Every notifier thread is kept until it has finished
// and been joined, so none outlives the program's exit.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace ov {

// Tells the site in the background that the product catalogue changed. Dropped when there is
// no company, when offline, in demo mode, while one is in flight, or within 1000 ms of the
// last start.
void AvisarProdutoMudou();
// The clock of the 1000 ms rule, in milliseconds (a steady clock); tests put their own, and
// start from no last notice with EsquecerUltimoAvisoProduto.
extern std::function<int64_t()> RelogioAvisosMs;
void EsquecerUltimoAvisoProduto();

// Tells the site in the background about a customer just created on the server (renewing the
// token once after a 401). Does nothing for an empty id, without a company, offline or in demo
// mode.
void AvisarClienteNovo(const std::string& id);
// Whether a product notice is in flight; the number of notifier threads not yet finished;
// waiting for them (tests and the exit path).
bool AvisoProdutoRodando();
size_t ContarAvisosEmAndamento();
void AguardarAvisos();

// Waits for every notifier thread; EncerrarClienteHttp calls it in the ordered shutdown, after
// it has asked the transfers to stop.
void EncerrarAvisos();

// A change that may settle one of the bell's notices went through (a bill paid, a credit-book
// payment received, a purchase finished): the bell reads its list again at its next tick, so
// its badge follows without being opened. MudancasParaAvisos counts them.
void AvisarMudancaParaAvisos();
uint64_t MudancasParaAvisos();

}  // namespace ov
