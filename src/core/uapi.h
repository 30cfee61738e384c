#pragma once

// The session, the server clock and the backend client: every request to the backend's REST
// interface and to the site's JSON actions goes through here. Data clients also find here the
// helpers they build requests and read answers with (ujson.h and udatahora.h come along).

#include "core/udatahora.h"
#include "core/ujson.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

namespace ov {

// =============================================================================================
// Session

// The texts of the signed-in session. They are read and replaced under one lock, always as
// whole values: readers get copies.
struct TSessao {
    std::string TokenAcesso;     // sent as "Bearer " + token
    std::string TokenRenovacao;  // refresh token, used by RenovarToken
    std::string UsuarioId;
    std::string UsuarioEmail;
    std::string EmpresaId;  // filter of every REST query, part of local file names and cache keys
    std::string EmpresaNome;
    std::string PapelUsuario;  // "dono", "gerente", "vendedor"...
};

// All texts at once (consistent with each other).
TSessao LerSessao();
// Changes several texts in one step, under the lock. The function must not call back here.
void AlterarSessao(const std::function<void(TSessao&)>& alteracao);

std::string TokenAcesso();
std::string TokenRenovacao();
std::string UsuarioId();
std::string UsuarioEmail();
std::string EmpresaId();
std::string EmpresaNome();
std::string PapelUsuario();
void DefinirTokenAcesso(const std::string& valor);
void DefinirTokenRenovacao(const std::string& valor);
void DefinirUsuarioId(const std::string& valor);
void DefinirUsuarioEmail(const std::string& valor);
void DefinirEmpresaId(const std::string& valor);
void DefinirEmpresaNome(const std::string& valor);
void DefinirPapelUsuario(const std::string& valor);

// Connection flags (all false at start).
// Work offline: requests make no network attempt; cacheable reads come from the disk cache.
extern std::atomic<bool> ModoSemInternet;
// The last request got no answer; while set, every request waits at most 5000 ms.
extern std::atomic<bool> SemConexao;
// Requests go to the network even while ModoSemInternet is set (set around a token request).
extern std::atomic<bool> ForcarRede;
// Demo mode (off at start; a demo switch turns it on): every data client answers from its
// fixtures, and the HTTP client itself sends nothing - a request made in demo mode gets "no
// answer" without a network attempt, so no unit can reach a real backend by forgetting to ask.
bool EmModoDemo();
void DefinirModoDemo(bool ligado);
// The HTTP client's text for a request refused in demo mode.
inline constexpr const char* kErroModoDemo =
    "EDemo: Modo de demonstração: nada é enviado ao servidor.";

// Called after every successful token renewal (on the thread that renewed). Empty at start.
void DefinirAoRenovarToken(std::function<void()> gancho);

// =============================================================================================
// Server clock

// Server time minus the computer's UTC time, in days; 0 while the two agree within 120 s.
extern std::atomic<double> DiferencaRelogioServidor;

// "Now" as the backend sees it: the computer's local time plus the offset. Every age shown
// and every date filter uses it.
TDateTime ObterAgoraServidor();
// "Today" as the backend sees it: ObterAgoraServidor truncated to the whole day.
TDateTime ObterHojeServidor();
// The computer's UTC time plus the offset.
TDateTime ObterAgoraServidorUtc();
// Sets the offset so that "now" is the computer's today at the given minute of the day (0 to
// 1439), running on from there: the demo's settable hour (the start-up plan's OV_DEMO_HORA,
// and tests), so the sample shop and every page see the same moment of the day.
void FixarHoraServidor(int minutoDoDia);

// Learns the offset from an answer's Date header ("Mon, 14 Dec 2026 09:00:00 GMT"). A header
// that is empty, malformed, dated before 2024 or names no real date leaves the offset as it
// was; a difference of at most 120 s sets it to 0.
void AcertarRelogioServidor(std::string_view cabecalhoDate);
// The same against a given computer UTC time (the one above uses AgoraUtc()).
void AcertarRelogioServidor(std::string_view cabecalhoDate, TDateTime agoraUtc);

// =============================================================================================
// Backend client

// Prepares the HTTP library; main() calls it once at start, before any thread sends a
// request (the request cores also call it, for programs that did not). SIGPIPE is ignored from
// then on: a peer closing its side must not end the program in the middle of a transfer. It
// also lets requests run again after EncerrarClienteHttp.
void IniciarClienteHttp();
// At exit: aborts the transfers in progress at once, waking their wait for the network (and
// refuses new ones until IniciarClienteHttp), and waits for the notifier threads. Called by the
// program's ordered shutdown (TAplicacao); safe to call more than once.
void EncerrarClienteHttp();

// The outcome of one request to the backend or to the site.
struct TRespostaHttp {
    // True = answered: Status is the HTTP status (one of 200 201 204 400 401 403 404 406 409 422
    // 500) and Corpo the whole body, or the disk cache supplied a copy (Status 200). False = no
    // answer: Status 0, Corpo empty.
    bool Respondeu = false;
    int Status = 0;
    std::string Corpo;
    // Without an answer: "<kind>: <message>" or "Modo sem internet."; empty otherwise.
    std::string Erro;
    // Without an answer because the server answered with a status outside the accepted ones
    // (a 502 from a gateway): that status; 0 otherwise.
    int StatusInesperado = 0;
    // The answer's Date header as received (empty for a cached copy or without the header).
    std::string Date;
    // The request's method ("GET" for a read); empty for an answer no request gave.
    std::string Metodo;
};

// One request to the REST interface (base: ObterConfiguracao().UrlApi). metodo is "GET",
// "POST", "PATCH" or "DELETE"; caminho starts with "/" and carries its query already encoded
// (it is sent exactly as given); corpo and prefer may be empty. A 401 is returned like any
// other status. In demo mode nothing is sent: the reply is "no answer" (see EmModoDemo).
TRespostaHttp RequisitarApi(const std::string& metodo, const std::string& caminho,
                            const std::string& corpo, const std::string& prefer, int tempoMs);
// The same for a site action (base: ObterConfiguracao().UrlSite): only the Bearer token and the
// content type are sent, and 406 is not an accepted status.
TRespostaHttp RequisitarSite(const std::string& metodo, const std::string& caminho,
                             const std::string& corpo, int tempoMs);
// Whether one request may use the response cache. SemCopia: the request neither reads a kept
// copy (no answer stays no answer) nor writes one; for pages that must see the backend itself.
enum class TCopiaResposta { Usar, SemCopia };

// RequisitarApi with 30000 ms and RequisitarSite with 45000 ms.
TRespostaHttp ChamarApi(const std::string& metodo, const std::string& caminho,
                        const std::string& corpo = {}, const std::string& prefer = {},
                        TCopiaResposta copia = TCopiaResposta::Usar);
TRespostaHttp ChamarSite(const std::string& metodo, const std::string& caminho,
                         const std::string& corpo = {});
// ChamarApi for one request that must reach the backend even while ModoSemInternet is set
// (signing in, resuming the saved session), without touching the process-wide ForcarRede that
// other threads' requests read.
TRespostaHttp ChamarApiComRede(const std::string& metodo, const std::string& caminho,
                               const std::string& corpo = {}, const std::string& prefer = {});

// The one check of a reply's status. True when the request was answered with one of the
// accepted statuses (erro cleared). Otherwise false and erro says why: without an answer,
// what the server said when it did answer (RespostaNaoAceita), else semResposta when given,
// else the HTTP client's own text; a read refused 401 (after the renewal), kEntradaVencida;
// otherwise refused, the server's message as TraduzirErroServidor words it (codigoProduto
// names the product of a duplicate code).
bool ConferirResposta(const TRespostaHttp& resposta, std::initializer_list<int> aceitos,
                      std::string& erro, std::string_view semResposta = {},
                      const std::string& codigoProduto = {});
// The same with the caller's own words for a refusal: recusa(status) is the message.
bool ConferirResposta(const TRespostaHttp& resposta, std::initializer_list<int> aceitos,
                      std::string& erro, std::string_view semResposta,
                      const std::function<std::string(int)>& recusa);
// A read the backend no longer takes the login for.
inline constexpr const char* kEntradaVencida =
    "Sua entrada venceu. Saia e entre de novo.";
// A status with what it means where that is plain: "429: muitas requisições seguidas".
std::string SentidoDoStatus(int status);
// Without an answer from a server that did answer - a status the client does not take, or a
// body over the size limit - what it said, for the user; empty for no answer at all.
std::string RespostaNaoAceita(const TRespostaHttp& resposta);
// The same check where the caller has no message to give: answered with one of the accepted
// statuses.
bool ConferirResposta(const TRespostaHttp& resposta, std::initializer_list<int> aceitos = {200});

// The time-outs a request given tempoMs gets now: at most 5000 ms while SemConexao is set;
// connecting never waits more than 20000 ms. The read time-out is the longest wait for the
// next bytes of the answer; it counts silence only, so the whole request is bounded too: it
// ends after the connection time-out plus twice the read time-out, however the bytes trickle.
struct TTemposRequisicao {
    int ConexaoMs = 0;
    int LeituraMs = 0;
    int TotalMs = 0;
};
TTemposRequisicao CalcularTempos(int tempoMs);

// The most an answer's body may hold, counted after decompression: a catalogue of 100 000
// products (about 50 MB of JSON) fits five times over. A larger answer fails the request
// (kErroRespostaGrande names the limit) before it fills the memory; it is no answer, yet says
// nothing of the connection, and no copy stands in for it: nothing local changes.
inline constexpr size_t kLimiteRespostaHttp = size_t{256} << 20;
// Tests: a smaller limit for the answers that follow (0 gives kLimiteRespostaHttp back).
void DefinirLimiteRespostaHttp(size_t bytes);
// The start of the error text of an answer over the limit.
inline constexpr const char* kErroRespostaGrande = "EResponseTooLarge: ";
// Tests: told, on the transfer's thread, of each piece of an answer's body as it is taken, with
// the bytes taken so far (decompressed); nullptr: nobody. Read as each transfer starts.
void DefinirAoReceberCorpo(std::function<void(size_t recebidos)> gancho);

// True from EncerrarClienteHttp until the next IniciarClienteHttp: no new transfer or
// notifier thread starts.
bool ClienteHttpEncerrando();

// How the interface thread waits for its own transfers. core has no windows: the interface
// hands its wait down at start-up (DefinirEsperaInterface). When one is in place and
// EsperarAqui() holds on the sending thread, the transfer runs on a worker whose stop cuts it
// off, and the sender waits in Esperar; otherwise the transfer runs on the sending thread, as
// every worker's does. There is never a second wait: a transfer sent on that thread while
// Esperando() holds (by a timer, or a result delivered during the wait) does not go out and
// fails at once ("EAborted: Requisição não enviada: ..."), so nothing can block the window.
class TEsperaInterface {
public:
    virtual ~TEsperaInterface() = default;
    // On the sending thread: whether its transfer goes to a worker while it waits here.
    virtual bool EsperarAqui() = 0;
    // On the sending thread: a wait of this thread is in progress.
    virtual bool Esperando() = 0;
    // On the sending thread, before the transfer starts: true when its answer is no longer
    // wanted (the window it was for is closing); it is then cut off without going out.
    virtual bool Dispensar() = 0;
    // On the sending thread, with the transfer already running on a worker: returns once
    // terminou() holds. parar() asks the transfer to stop (it then ends at once without an
    // answer, "EAborted: ..."); the wait may call it at any time, also at once. The wait looks
    // at terminou() only when woken (Acordar): it does not poll.
    virtual void Esperar(const std::function<bool()>& terminou,
                         const std::function<void()>& parar) = 0;
    // From any thread, once the transfer (or job) waited for has ended.
    virtual void Acordar() = 0;
};
// Puts espera in place (not owned; nullptr: every transfer runs on its sending thread). The
// one in place must outlive the requests that use it.
void DefinirEsperaInterface(TEsperaInterface* espera);
// The same wait for a job of a worker the calling thread must wait for (a store's load): where
// the interface's wait applies, returns true once terminou() holds, having called parar() if
// the wait wanted the job stopped. Elsewhere false at once: the caller then waits as it would
// (a worker, a program without windows). Inside a wait in progress (DentroDaEsperaInterface)
// it is false too, and there the caller must not wait at all.
bool EsperarNaInterface(const std::function<bool()>& terminou, const std::function<void()>& parar);
// Wakes that wait to look at terminou() again (any thread): the job calls it as it ends.
void AcordarEsperaInterface();
// On the calling thread a wait of the interface is in progress (this code runs inside it: a
// timer, or work delivered meanwhile). Nothing may wait here, neither for a transfer nor for
// a job: what would wait does without.
bool DentroDaEsperaInterface();

// A request cut off by this program (closing, a stop asked of its worker or of the interface's
// wait), not by the network: it says nothing about the connection.
bool RequisicaoCancelada(const TRespostaHttp& resposta);

// =============================================================================================
// Token renewal and retry

// Renews the access token with the refresh token. True when a new access token is in place.
// Safe from any thread: concurrent callers wait for the renewal in progress and share its
// result. The current access token stays in place while the refresh request runs.
bool RenovarToken();
// The callers waiting right now for the renewal in progress to finish (tests).
size_t ContarEsperandoRenovacao();
// Every renewal after a 401 happens in the two routines below, never in a data client.
// ChamarApi; after a 401, renews the token and repeats the request once (never twice). The
// cache choice holds for both attempts.
TRespostaHttp ChamarApiComRenovacao(const std::string& metodo, const std::string& caminho,
                                    const std::string& corpo = {}, const std::string& prefer = {},
                                    TCopiaResposta copia = TCopiaResposta::Usar);
// What a request does after a 401 once the token was renewed: sent again at once, or left to
// the caller's next attempt (a poller that asks again anyway).
enum class TAposRecusa { RenovarERepetir, SoRenovar };
// The same pattern around RequisitarSite, for the site-action clients. renovacaoFalhou, when
// given, is set when a 401 came and the token could not be renewed.
TRespostaHttp RequisitarSiteComRenovacao(const std::string& metodo, const std::string& caminho,
                                         const std::string& corpo, int tempoMs,
                                         TAposRecusa apos = TAposRecusa::RenovarERepetir,
                                         bool* renovacaoFalhou = nullptr);
// Before a request that needs a signed-in session: with no access token in place, a renewal
// first. True when a token is in place.
bool GarantirTokenAcesso();
// Leaves offline mode (and the no-connection flag) when the session can be renewed; false,
// changing nothing, when it cannot.
bool VoltarAoServidor();

// =============================================================================================
// Text helpers of the data clients

inline std::string EscolherTexto(bool condicao, const std::string& a, const std::string& b) {
    return condicao ? a : b;
}

// True when the role is not empty and is not "vendedor" (in any case).
bool PodeMexerNoCadastro();
// Percent-encoding for a query value: A-Z a-z 0-9 - . _ ~ kept, every other byte %XX.
std::string CodificarUrl(std::string_view texto);
// The message for a refused REST write (duplicate product code, permission, the server's own
// message, or "O servidor recusou (<status>).").
std::string TraduzirErroServidor(const std::string& resposta, int status,
                                 const std::string& codigoProduto = {});

}  // namespace ov
