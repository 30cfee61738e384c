#pragma once

// The status polls the window runs for the subsystems: each subsystem registers its own at
// start-up (app/ calls its registration; tests call the same), and the window runs every
// registered poll, one attempt at a time on the interface thread, at start-up and each
// minute, until it answers or kTentativasSonda attempts have failed. A poll names the pages
// it speaks of by their key in the shell's page table ("radar", "food"...), so the kit and
// the subsystems know no page index.

#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace ov {

class TPagina;

enum class TEstadoSonda : int {
    Falhou,      // no answer: one attempt counted, another follows
    Respondeu,   // done for this company
    Dispensada,  // nothing to ask in this run (demo mode): nothing counted
};

// What one attempt found.
struct TRespostaSonda {
    TEstadoSonda Estado = TEstadoSonda::Falhou;
    // The optional menu entries, by page key: whether each shows.
    std::vector<std::pair<std::string, bool>> Entradas;
    // What goes to a page once the poll answered (its key; nothing when empty); the window
    // lays the product page out again after it.
    std::string PaginaEntrega;
    std::function<void(TPagina& pagina)> Entregar;
};

struct TSondaStatus {
    std::string Nome;  // one registration per name; a second replaces the first
    std::function<TRespostaSonda()> Sondar;
    // Another company signed in: forget what the poll learnt (may be empty).
    std::function<void()> Esquecer;
};

void RegistrarSondaStatus(TSondaStatus sonda);
// In registration order (the order the window runs them).
std::span<const TSondaStatus> SondasStatus();
void LimparSondasStatus();

}  // namespace ov
