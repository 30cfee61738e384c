#pragma once

// Reads that can keep the caller waiting for long - the stores' copy files, the network, the
// printing system - must not run on the interface thread while the main window shows a page:
// the switch would wait for them. Debug builds check it: the window marks its page show with
// TMostraPagina, the places that do such reads call AvisarLeituraBloqueante, and a read on the
// thread that marked a show is reported with the page and the read. Release builds
// compile all of it away.

#include <functional>
#include <string>
#include <string_view>

namespace ov {

#ifndef NDEBUG

inline constexpr bool kVigiaLeituras = true;

// A page show is in progress on this thread.
bool MostrandoPagina();
// A blocking read is about to happen on this thread (leitura says which, in Portuguese).
void AvisarLeituraBloqueante(std::string_view leitura);
// What a read during a show does with its message; empty: the default, a warning on the
// program's error output.
void DefinirAoLerDuranteMostra(std::function<void(const std::string& mensagem)> acao);

// Marks a page show on this thread for its lifetime (nested shows keep the innermost page).
class TMostraPagina {
public:
    explicit TMostraPagina(const char* pagina);
    ~TMostraPagina();
    TMostraPagina(const TMostraPagina&) = delete;
    TMostraPagina& operator=(const TMostraPagina&) = delete;

private:
    const char* FAnterior;
};

#else

inline constexpr bool kVigiaLeituras = false;

inline bool MostrandoPagina() {
    return false;
}
inline void AvisarLeituraBloqueante(std::string_view) {}
inline void DefinirAoLerDuranteMostra(std::function<void(const std::string&)>) {}

class TMostraPagina {
public:
    explicit TMostraPagina(const char*) {}
};

#endif

}  // namespace ov
