#include "platform/uleiturabloqueante.h"

#ifndef NDEBUG

#include <QtGlobal>

#include <mutex>
#include <utility>

namespace ov {

namespace uleiturabloqueante {

// Only the thread that shows a page sees its name: reads of workers never match.
thread_local const char* gPagina = nullptr;

std::mutex gTrava;
std::function<void(const std::string&)> gAcao;

}  // namespace uleiturabloqueante

bool MostrandoPagina() {
    return uleiturabloqueante::gPagina != nullptr;
}

void AvisarLeituraBloqueante(std::string_view leitura) {
    const char* pagina = uleiturabloqueante::gPagina;
    if (!pagina) return;
    const std::string mensagem = std::string("A página \"") + pagina + "\" leu " +
                                 std::string(leitura) + " na linha da interface enquanto aparecia.";
    std::function<void(const std::string&)> acao;
    {
        std::lock_guard<std::mutex> trava(uleiturabloqueante::gTrava);
        acao = uleiturabloqueante::gAcao;
    }
    if (acao) {
        acao(mensagem);
        return;
    }
    // A warning, not a stop: several pages still load over the network when they are first
    // shown, and a debug build must stay usable against a real backend while they do.
    qWarning("%s", mensagem.c_str());
}

void DefinirAoLerDuranteMostra(std::function<void(const std::string& mensagem)> acao) {
    std::lock_guard<std::mutex> trava(uleiturabloqueante::gTrava);
    uleiturabloqueante::gAcao = std::move(acao);
}

TMostraPagina::TMostraPagina(const char* pagina) : FAnterior(uleiturabloqueante::gPagina) {
    uleiturabloqueante::gPagina = pagina;
}

TMostraPagina::~TMostraPagina() {
    uleiturabloqueante::gPagina = FAnterior;
}

}  // namespace ov

#endif
