#pragma once

// Self-update. A background checker (TConferidor) reads "versao.json" from the update channel
// every 30 minutes; when a newer version is published it downloads the executable into
// <data folder>/atualiza/, checks its SHA-1 and size and marks the update as ready. The swap
// happens only at the next start (ConcluirAtualizacao) or when the main window asks for it
// (AplicarAtualizacaoAgora): the running executable is renamed to "<executable>.velho", the
// new one is copied into its place (with its run bit), checked and started with the same
// parameters; any failure puts the old file back.
//
// Downloads go only over verified HTTPS (plain http only to loopback, for tests), straight to
// the channel: no token, no cache, no offline mode.

#include "core/utrabalho.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace ov {

// The product's own test company: signed in to it, the checker uses the test channel.
inline constexpr const char* kEmpresaTesteAtualizacao = "7e57c0de-0000-4000-8000-0000000a7e57";

// States of EstadoAtualizacao.
inline constexpr int32_t kAtualizacaoNada = 0;
inline constexpr int32_t kAtualizacaoBaixando = 1;
inline constexpr int32_t kAtualizacaoPronta = 2;

// 1 when a is newer than b, -1 when older, 0 when equal. Dotted decimal numbers; only the
// first six dot-separated numbers count; one that is missing or not a number counts as 0.
int CompararVersoes(std::string_view a, std::string_view b);

// The SHA-1 of a file in lower-case hex; empty on any error.
std::string Sha1Arquivo(const std::string& arquivo);

// The channel's base address with a trailing slash: the configured update area
// (ORVALIS_UPDATE_URL, or "atualizacao" in config.ini) plus "teste/" when signed in to the
// test company or when "canal-teste.txt" sits beside the executable. Empty when no update area
// is configured. Worked out again at every call.
std::string CanalAtualizacao();

// <data folder>/atualiza/, made ready as a private folder of this user; empty when it cannot
// be used (then nothing is downloaded, checked or removed).
std::string PastaAtualizacao();

// An HTTP GET of url into escrever (which returns false to stop), following redirects to
// https only: connecting waits at most 20 s and the transfer fails after 60 s without data.
// Only a final 200 counts. The address must be https://, or http:// to loopback. A stop
// request on parar aborts the transfer at its next progress check.
bool BaixarArquivo(const std::string& url, const std::function<bool(std::string_view)>& escrever,
                   std::stop_token parar = {});
bool BaixarArquivo(const std::string& url, std::string& corpo, std::stop_token parar = {});

// True when "novo.exe" and "novo.json" are in the update folder, the JSON names a version and a
// digest, the size (when above 0) and the SHA-1 of "novo.exe" match. versao gets the version.
bool VerificarAtualizacaoBaixada(std::string& versao);
// Deletes "novo.exe", "novo.json" and "novo.exe.parte".
void LimparAtualizacao();

// 0 nothing pending (also after a failure), 1 downloading, 2 downloaded, verified and ready.
int32_t ObterEstadoAtualizacao();
// The version being downloaded (state 1) or ready (state 2).
std::string ObterVersaoBaixada();
// Why updates are being skipped on this computer (for the device report); empty when they
// are not. Today: "pasta_sem_permissao" when the executable's folder cannot be written.
std::string ObterAvisoAtualizacao();
// The folder the last note refers to (the executable's folder), empty without a note.
std::string ObterPastaAvisoAtualizacao();

// The swap: false (nothing changed, or everything put back) unless the downloaded version is
// newer than versaoAtual, the executable's folder can be written and the new executable was
// started with parametros; true means this process must end at once. A verified download
// that is not newer is deleted.
bool AplicarAtualizacao(const std::string& versaoAtual, const std::vector<std::string>& parametros);
// At start-up (before any window): deletes a leftover "<executable>.velho", then swaps with the
// program's own parameters.
bool ConcluirAtualizacao(const std::string& versaoAtual);
// The same swap when the main window asks for it (state 2 only).
bool AplicarAtualizacaoAgora(const std::string& versaoAtual);

// The checker thread. One cycle: unless an update is ready, read "<channel>versao.json"; when
// it names a newer version with a digest, make sure the executable's folder can be written,
// then take a matching verified download already in place or download "<channel>Orvalis.exe"
// into "novo.exe.parte", check its SHA-1, rename it to "novo.exe" and write "novo.json". The
// thread waits Inicial before the first cycle, then Pronta after a cycle that left an update
// ready, else Normal. Parar (and the destructor) wakes it and joins it at once.
class TConferidor {
public:
    struct TTempos {
        std::chrono::milliseconds Inicial{20000};
        std::chrono::milliseconds Normal{1800000};
        std::chrono::milliseconds Pronta{21600000};
    };

    explicit TConferidor(std::string versaoAtual);
    TConferidor(std::string versaoAtual, TTempos tempos);
    ~TConferidor();
    TConferidor(const TConferidor&) = delete;
    TConferidor& operator=(const TConferidor&) = delete;

    void Iniciar();
    // Asks the thread to stop (any download in progress is aborted) without waiting.
    void PedirParada();
    // Asks and waits for the thread.
    void Parar();
    bool Rodando() const { return FFio.Rodando(); }
    // Cycles completed by the thread.
    int Ciclos() const { return FCiclos.load(); }

    // One cycle, on the calling thread (the thread runs exactly this, with its stop token,
    // which aborts a download in progress).
    void ExecutarCiclo(std::stop_token parar = {});

private:
    std::string FVersaoAtual;
    TTempos FTempos;
    std::atomic<int> FCiclos{0};
    TFioPeriodico FFio;
};

// The program's checker: created and started by the first call (the main window's first entry
// after sign-in, outside demo mode and offline); later calls do nothing.
void IniciarConferidor(const std::string& versaoAtual);
// Asks it to stop without waiting.
void PararConferidor();
// Stops it and waits for it (the program's ordered shutdown). Safe to call more than once; a
// later IniciarConferidor (a new application object in the same process) starts it again.
void EncerrarConferidor();

// Back to state 0 with no version and no note (tests; the checker must not be running).
void RedefinirEstadoAtualizacao();

}  // namespace ov
