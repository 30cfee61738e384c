#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace ov {

// =============================================================================================
// Offline write queue
//
// Every change of products, customers and staff made while their local list is loaded goes
// first into "fila-<empresa>.json" in the data folder: one JSON array, one element per record
// ({"tabela","id","metodo","corpo"}, corpo being the body's members without braces), in the
// order of sending. The sender (one worker job per pass, TTrabalho) replays it against the
// REST interface and drops what the backend accepted (a 2xx with no body or its own JSON; a
// 2xx with anything else - a login portal, a wrong address's site - never reached it). What
// the backend refused (its own JSON error) is moved into "fila-<empresa>.json.separadas"
// beside the queue, in the same element format, and reported; everything else stays in the
// file. A server error (any 5xx, answered or not) or a 4xx whose body is no JSON object (a
// proxy's page, a wrong address's 404) is no refusal: the change stays and the pass stops
// there, as without an answer. A change the server failed on in five passes in a row no longer
// stops a pass: when another change goes through in that pass it is set aside into the same
// ".separadas" file and reported like a refusal. Without a company there is no queue: every
// operation does nothing.
//
// The file, the refusal texts and the changes the disk did not take are guarded by one lock,
// never held during a request. The file is read within kLimiteArquivoFila, as a regular file
// only. Three faults, three answers - none drops a change:
// - Read whole but not a JSON array (damaged): it counts as an empty queue and is moved aside
//   as "fila-<empresa>.json.corrompido-<yyyymmdd-hhmmss>" before a new one is written, with a
//   notice (PegarAvisosFila).
// - Not readable (no permission, out of file descriptors, a disk error, a folder or a FIFO at
//   its path, too large): the file is left exactly as it is. New changes and removals wait in
//   memory and are put on top of the file's elements, and written, as soon as it reads again
//   (at the next operation, and whenever the sender is started); no pass sends anything
//   meanwhile, as the file's elements go first.
// - Not writable (full disk, unwritable folder): the whole queue as it should be stays in
//   memory, is used by every operation as if it were the file, and is written again at the
//   next change and whenever the sender is started.
// What waits in memory is lost if the program closes; the messages say so.

// Data folder + "fila-" + empresa + ".json"; empty for an empty company.
std::string CaminhoFilaDe(const std::string& empresa);
// The queue of the signed-in company (EmpresaId).
std::string CaminhoFila();

// Queues a change, replacing every waiting element of the same tabela and id (so the record
// has one element, at the end). False with a Portuguese message when there is no company or
// the file could not be written or read; then the change is kept in memory and is not lost
// while the program runs.
bool EnfileirarAlteracao(const std::string& tabela, const std::string& id,
                         const std::string& metodo, const std::string& corpo,
                         std::string* erro = nullptr);
// Removes every waiting element of that tabela and id (after a direct save on the server).
// The file is rewritten only when something was removed. False only when that write failed,
// or the file could not be read (the removal then waits in memory).
bool RemoverDaFila(const std::string& tabela, const std::string& id, std::string* erro = nullptr);
// Whether a creation ("POST") of that record is waiting.
bool TemPostNaFila(const std::string& tabela, const std::string& id);
// The number of elements waiting, invalid ones included (0 without company or queue). While
// the file cannot be read, only the changes made since count (and TemPostNaFila sees only
// those).
int ContarItensFila();

// What follows a sent change is its table owner's business: the unit that owns a table
// registers its hooks at start-up, and the sender calls them on its own thread.
struct TEnvioAceito {
    std::string Id;
    std::string Metodo;
    int Status = 0;  // the server's answer (200, 201, 204, or 409 for a creation already there)
};
struct TAposEnvio {
    // Each element of the table the server accepted, right after its answer.
    std::function<void(const TEnvioAceito&)> AoAceitar;
    // Once at the end of a pass in which the server accepted at least one of the table's
    // elements (before the sent elements leave the file).
    std::function<void()> AoTerminarPassada;
};
// Sets (replaces) the hooks of a table; empty hooks remove them. Safe from any thread; a pass
// in progress may still use the previous ones.
void RegistrarAposEnvio(const std::string& tabela, TAposEnvio ganchos);

// Starts one sender pass in the background when none is running, a company is signed in and
// it has a queue. Otherwise does nothing (a start while a pass runs is not remembered).
void IniciarEnvioFila();
// A sender pass is running.
bool FilaEnviando();
// The queue's last error. A queue the disk did not take (not written or not read) comes first:
// its message stays until a good write, whatever a pass meets meanwhile, since those changes
// live only in memory. Otherwise the sender's last problem ("sem conexão com o servidor", what a
// server that answered said, a refusal in the backend's words, an expired login), emptied by
// an accepted element.
std::string ObterUltimoErroFila();
// Forgets the sender's last problem (not a disk's message, which only a good write takes
// away): the state a process starts with, for tests that must not see an earlier one's pass.
void EsquecerErroEnvioFila();
// The refusal notices collected by sender passes (each says where the changes were kept; one
// notice for all those one pass set aside), and
// the notice of a damaged queue file moved aside; emptied by taking them.
std::string PegarAvisosFila();
// One "tabela|id;" per refused creation that left the queue, emptied by taking them.
std::string PegarCriacoesRecusadas();
// A creation the server refused is its table owner's business too: the owner registers what
// becomes of the id (an empty function removes it). Safe from any thread.
void RegistrarAoRecusarCriacao(const std::string& tabela,
                               std::function<void(const std::string& id)> gancho);
// Takes the refused creations and hands each id to its table's hook, in the order refused;
// those of a table without one are dropped. On the thread the hooks expect (the interface
// thread, for the local stores).
void EntregarCriacoesRecusadas();

// One pass over the signed-in company's queue on the calling thread (the thread runs this):
// enviados counts the accepted elements, avisos the refusal notices. False when the pass
// stopped before the end (no answer, login expired, company changed, program closing).
bool EnviarFila(int& enviados, std::string& avisos);
// Waits for the pass in progress, if any (tests and the exit path).
void AguardarEnvioFila();
// Asks the pass in progress to stop before its next element and waits for it. Starting is
// allowed again afterwards.
void EncerrarFila();

}  // namespace ov
