#pragma once

// Remote commands: support staff queue a command for a device in the backend table
// "suporte_comandos"; a background poller reads the pending ones of this company and device
// every 30 seconds, answers each row and raises a restart request, which the main window takes
// with PegarPedidoReiniciar. Everything here is silent.

#include "core/utrabalho.h"

#include <atomic>
#include <chrono>
#include <string>

namespace ov {

// The two answers to a command row.
inline constexpr const char* kCorpoComandoAceito =
    R"j({"status":"ok","entregue_em":"now","concluido_em":"now",)j"
    R"j("resultado":{"ok":true,"msg":"reiniciando (Orvalis)"}})j";
inline constexpr const char* kCorpoComandoRecusado =
    R"({"status":"erro","resultado":{"ok":false,"msg":"o Orvalis so entende reiniciar_app"}})";

// "reiniciar_app", "forcar_atualizacao" and "recarregar": all three mean restart.
bool ComandoAceito(const std::string& tipo);

// The device id the poller asks for.
void DefinirIdAparelhoComandos(const std::string& idAparelho);
std::string ObterIdAparelhoComandos();

// True when a restart was requested since the last call; the request is taken (cleared) in
// the same step, so one set meanwhile is never lost.
bool PegarPedidoReiniciar();

// One poll: with a token, a company and a device id, reads the pending commands (oldest first)
// and answers each row that has an id; accepted kinds raise the restart request.
void ConferirComandos();

// The poller thread: ConferirComandos, then a wait of Intervalo; Parar (and the destructor)
// wakes it and joins it.
class TConfComandos {
public:
    TConfComandos();
    explicit TConfComandos(std::chrono::milliseconds intervalo);
    ~TConfComandos();
    TConfComandos(const TConfComandos&) = delete;
    TConfComandos& operator=(const TConfComandos&) = delete;

    void Iniciar();
    void PedirParada();
    void Parar();
    int Ciclos() const { return FCiclos.load(); }

private:
    std::chrono::milliseconds FIntervalo{30000};
    std::atomic<int> FCiclos{0};
    TFioPeriodico FFio;
};

// Sets the device id on every call; starts the program's poller on the first one (the main
// window, when it opens after sign-in outside demo mode).
void IniciarConfComandos(const std::string& idAparelho);
// Asks the program's poller to stop without waiting.
void PararConfComandos();
// Stops the program's poller and waits for it. The program's ordered shutdown calls it after
// EncerrarClienteHttp, which aborts a poll in flight. Safe to call more than once; a later
// IniciarConfComandos (a new application object in the same process) starts it again.
void EncerrarConfComandos();

}  // namespace ov
