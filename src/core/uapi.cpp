#include "core/uapi.h"

#include "core/uarquivos.h"
#include "core/uavisossite.h"
#include "core/uconfig.h"
#include "core/ucopias.h"
#include "core/usessaolocal.h"
#include "core/utrabalho.h"
#include "platform/uleiturabloqueante.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include <unistd.h>

namespace ov {

// =============================================================================================
// Session

std::atomic<bool> ModoSemInternet{false};
std::atomic<bool> SemConexao{false};
std::atomic<bool> ForcarRede{false};
std::atomic<double> DiferencaRelogioServidor{0.0};

namespace {

std::atomic<bool> gModoDemo{false};
std::mutex gTravaSessao;
TSessao gSessao;
std::function<void()> gAoRenovarToken;

std::string LerCampo(std::string TSessao::*campo) {
    std::lock_guard<std::mutex> trava(gTravaSessao);
    return gSessao.*campo;
}

void GravarCampo(std::string TSessao::*campo, const std::string& valor) {
    std::lock_guard<std::mutex> trava(gTravaSessao);
    gSessao.*campo = valor;
}

}  // namespace

bool EmModoDemo() {
    return gModoDemo.load();
}

void DefinirModoDemo(bool ligado) {
    gModoDemo.store(ligado);
}

TSessao LerSessao() {
    std::lock_guard<std::mutex> trava(gTravaSessao);
    return gSessao;
}

void AlterarSessao(const std::function<void(TSessao&)>& alteracao) {
    std::lock_guard<std::mutex> trava(gTravaSessao);
    alteracao(gSessao);
}

std::string TokenAcesso() {
    return LerCampo(&TSessao::TokenAcesso);
}
std::string TokenRenovacao() {
    return LerCampo(&TSessao::TokenRenovacao);
}
std::string UsuarioId() {
    return LerCampo(&TSessao::UsuarioId);
}
std::string UsuarioEmail() {
    return LerCampo(&TSessao::UsuarioEmail);
}
std::string EmpresaId() {
    return LerCampo(&TSessao::EmpresaId);
}
std::string EmpresaNome() {
    return LerCampo(&TSessao::EmpresaNome);
}
std::string PapelUsuario() {
    return LerCampo(&TSessao::PapelUsuario);
}
void DefinirTokenAcesso(const std::string& v) {
    GravarCampo(&TSessao::TokenAcesso, v);
}
void DefinirTokenRenovacao(const std::string& v) {
    GravarCampo(&TSessao::TokenRenovacao, v);
}
void DefinirUsuarioId(const std::string& v) {
    GravarCampo(&TSessao::UsuarioId, v);
}
void DefinirUsuarioEmail(const std::string& v) {
    GravarCampo(&TSessao::UsuarioEmail, v);
}
void DefinirEmpresaId(const std::string& v) {
    GravarCampo(&TSessao::EmpresaId, v);
}
void DefinirEmpresaNome(const std::string& v) {
    GravarCampo(&TSessao::EmpresaNome, v);
}
void DefinirPapelUsuario(const std::string& v) {
    GravarCampo(&TSessao::PapelUsuario, v);
}

void DefinirAoRenovarToken(std::function<void()> gancho) {
    std::lock_guard<std::mutex> trava(gTravaSessao);
    gAoRenovarToken = std::move(gancho);
}

// =============================================================================================
// Server clock

TDateTime ObterAgoraServidor() {
    return AgoraLocal() + DiferencaRelogioServidor.load();
}

TDateTime ObterHojeServidor() {
    return SoData(ObterAgoraServidor());
}

TDateTime ObterAgoraServidorUtc() {
    return AgoraUtc() + DiferencaRelogioServidor.load();
}

void FixarHoraServidor(int minutoDoDia) {
    const TDateTime agora = AgoraLocal();
    DiferencaRelogioServidor = SoData(agora) + std::clamp(minutoDoDia, 0, 1439) / 1440.0 - agora;
}

namespace {

std::string_view ApararCabecalho(std::string_view t) {
    auto branco = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!t.empty() && branco(t.front()))
        t.remove_prefix(1);
    while (!t.empty() && branco(t.back()))
        t.remove_suffix(1);
    return t;
}

// A decimal integer with an optional sign; padrao when the text is not one.
int InteiroOu(std::string_view t, int padrao) {
    if (t.empty()) return padrao;
    bool negativo = false;
    if (t.front() == '+' || t.front() == '-') {
        negativo = t.front() == '-';
        t.remove_prefix(1);
    }
    if (t.empty() || t.size() > 9) return padrao;
    int valor = 0;
    for (char c : t) {
        if (c < '0' || c > '9') return padrao;
        valor = valor * 10 + (c - '0');
    }
    return negativo ? -valor : valor;
}

}  // namespace

void AcertarRelogioServidor(std::string_view cabecalhoDate) {
    AcertarRelogioServidor(cabecalhoDate, AgoraUtc());
}

void AcertarRelogioServidor(std::string_view cabecalhoDate, TDateTime agoraUtc) {
    const std::string_view data = ApararCabecalho(cabecalhoDate);
    if (data.empty()) return;
    // Every single blank separates: two blanks in a row give an empty part.
    std::vector<std::string_view> partes;
    size_t inicio = 0;
    for (;;) {
        const size_t blank = data.find(' ', inicio);
        partes.push_back(data.substr(inicio, blank - inicio));
        if (blank == std::string_view::npos) break;
        inicio = blank + 1;
    }
    if (partes.size() < 5) return;

    const int dia = InteiroOu(partes[1], 0);
    static constexpr std::string_view kMeses = "JanFebMarAprMayJunJulAugSepOctNovDec";
    const size_t posicao = partes[2].empty() ? std::string_view::npos : kMeses.find(partes[2]);
    const int mes = posicao == std::string_view::npos ? 0 : (static_cast<int>(posicao) + 1 + 2) / 3;
    const int ano = InteiroOu(partes[3], 0);
    auto dois = [&](size_t de) {
        return de < partes[4].size() ? InteiroOu(partes[4].substr(de, 2), -1) : -1;
    };
    const int hora = dois(0), minuto = dois(3), segundo = dois(6);
    if (dia < 1 || mes < 1 || ano < 2024 || hora < 0 || minuto < 0 || segundo < 0) return;

    TDateTime servidor = 0;
    if (!CodificarDataHora(ano, mes, dia, hora, minuto, segundo, 0, servidor)) return;
    const double diferenca = servidor - agoraUtc;
    DiferencaRelogioServidor.store(std::fabs(diferenca) * 86400.0 > 120.0 ? diferenca : 0.0);
}

// =============================================================================================
// Backend client

namespace {

// Set while the process exits: every transfer in progress stops at its next progress check
// and no new one starts.
std::atomic<bool> gEncerrando{false};

std::once_flag gCurlIniciado;

// The transfers in progress, each on its own multi handle: a stop (the worker's or the exit's)
// wakes its wait for the network at once instead of at the library's next idle call.
std::mutex gTravaMultis;
std::vector<CURLM*> gMultis;

void AcordarTransferencias() {
    std::lock_guard<std::mutex> trava(gTravaMultis);
    for (CURLM* m : gMultis)
        curl_multi_wakeup(m);
}

// Registers one multi handle for AcordarTransferencias while it lives, and releases it.
class TMultiRegistrado {
public:
    TMultiRegistrado() : FMulti(curl_multi_init()) {
        if (!FMulti) return;
        std::lock_guard<std::mutex> trava(gTravaMultis);
        gMultis.push_back(FMulti);
    }
    ~TMultiRegistrado() {
        if (!FMulti) return;
        {
            std::lock_guard<std::mutex> trava(gTravaMultis);
            gMultis.erase(std::find(gMultis.begin(), gMultis.end(), FMulti));
        }
        curl_multi_cleanup(FMulti);
    }
    TMultiRegistrado(const TMultiRegistrado&) = delete;
    TMultiRegistrado& operator=(const TMultiRegistrado&) = delete;
    CURLM* Multi() const { return FMulti; }

private:
    CURLM* FMulti;
};

void IniciarCurlUmaVez() {
    std::call_once(gCurlIniciado, [] {
        std::signal(SIGPIPE, SIG_IGN);
        curl_global_init(CURL_GLOBAL_DEFAULT);
    });
}

enum class TTipoCore { Api, Site };

// What the configuration said of the address of that kind when it refused it, or empty.
std::string AvisoDoEndereco(const TConfiguracao& config, TTipoCore tipo) {
    const bool api = tipo == TTipoCore::Api;
    for (const std::string& aviso : config.Avisos)
        for (const char* origem : {api ? "ORVALIS_API_URL: " : "ORVALIS_SITE_URL: ",
                                   api ? "config.ini, api: " : "config.ini, site: "})
            if (aviso.rfind(origem, 0) == 0) return aviso;
    return {};
}

// Choices a caller inside this unit makes for one request.
struct TOpcoesRequisicao {
    bool ForcarRede = false;            // go out even in offline mode
    bool PortadorChave = false;         // Bearer = publishable key instead of the access token
    std::string* TokenUsado = nullptr;  // receives the access token the request carried
    bool SemCopia = false;              // neither read nor write the response cache
};

bool StatusAceito(TTipoCore tipo, long status) {
    switch (status) {
        case 200:
        case 201:
        case 204:
        case 400:
        case 401:
        case 403:
        case 404:
        case 409:
        case 422:
        case 500:
            return true;
        case 406:
            return tipo == TTipoCore::Api;
        default:
            return false;
    }
}

using TRelogio = std::chrono::steady_clock;

std::atomic<size_t> gLimiteResposta{kLimiteRespostaHttp};

std::mutex gTravaAoReceberCorpo;
std::function<void(size_t)> gAoReceberCorpo;

struct TTransferencia {
    CURL* Curl = nullptr;
    std::string Corpo;
    std::string Date;
    int ConexaoMs = 0;
    int LeituraMs = 0;
    int TotalMs = 0;
    size_t LimiteCorpo = kLimiteRespostaHttp;
    bool Grande = false;         // the body passed LimiteCorpo
    bool EstourouTotal = false;  // the whole request passed TotalMs
    bool Iniciada = false;       // connected (and TLS done): the read time-out counts from here
    TRelogio::time_point Inicio;
    TRelogio::time_point UltimaAtividade;
    curl_off_t UltimoEnviado = 0;
    curl_off_t UltimoRecebido = 0;
    bool EstourouLeitura = false;
    bool Abortada = false;  // the program is closing
    // The stop token of the worker thread that sends (see ParadaDoFioAtual): a stop asked of
    // the worker cuts the transfer off.
    std::stop_token ParadaFio;
    bool Interrompida = false;                   // by that stop
    std::function<void(size_t)> AoReceberCorpo;  // see DefinirAoReceberCorpo
};

// The stops are looked at where the bytes arrive too: a compressed answer is handed over in
// many pieces within one step of the library, which would otherwise inflate it whole first.
bool PararTransferencia(TTransferencia& t) {
    if (gEncerrando.load()) {
        t.Abortada = true;
        return true;
    }
    if (t.ParadaFio.stop_requested()) {
        t.Interrompida = true;
        return true;
    }
    return false;
}

size_t ReceberCorpo(char* dados, size_t tamanho, size_t quantos, void* contexto) {
    auto* t = static_cast<TTransferencia*>(contexto);
    const size_t n = tamanho * quantos;
    if (PararTransferencia(*t)) return 0;
    // libcurl hands the body decompressed: a small compressed answer that expands without end
    // stops here too. A short count ends the transfer.
    if (n > t->LimiteCorpo - t->Corpo.size()) {
        t->Grande = true;
        return 0;
    }
    t->Corpo.append(dados, n);
    t->UltimaAtividade = TRelogio::now();
    if (t->AoReceberCorpo) t->AoReceberCorpo(t->Corpo.size());
    return n;
}

bool ComecaCom(std::string_view texto, std::string_view prefixo) {
    if (texto.size() < prefixo.size()) return false;
    for (size_t i = 0; i < prefixo.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(texto[i])) != prefixo[i]) return false;
    return true;
}

size_t ReceberCabecalho(char* dados, size_t tamanho, size_t quantos, void* contexto) {
    auto* t = static_cast<TTransferencia*>(contexto);
    const std::string_view linha(dados, tamanho * quantos);
    t->UltimaAtividade = TRelogio::now();
    if (ComecaCom(linha, "http/")) {
        t->Date.clear();  // a new answer (after an interim "100 Continue")
    } else if (ComecaCom(linha, "date:")) {
        t->Date = std::string(ApararCabecalho(linha.substr(5)));
    }
    return tamanho * quantos;
}

// The read time-out (no byte in either direction for LeituraMs once the connection is up) and
// the limit of the whole request (TotalMs from the start).
int AcompanharProgresso(void* contexto, curl_off_t, curl_off_t recebido, curl_off_t,
                        curl_off_t enviado) {
    auto* t = static_cast<TTransferencia*>(contexto);
    if (PararTransferencia(*t)) return 1;
    const auto agora = TRelogio::now();
    if (!t->Iniciada) {
        curl_off_t preparado = 0;
        const bool pronta =
            curl_easy_getinfo(t->Curl, CURLINFO_PRETRANSFER_TIME_T, &preparado) == CURLE_OK &&
            preparado > 0;
        // libcurl ends the connection phase itself after ConexaoMs; should the connection ever
        // be up without telling, the read time-out still starts counting from there.
        const auto fimConexao = t->Inicio + std::chrono::milliseconds(t->ConexaoMs);
        if (!pronta && agora < fimConexao) return 0;
        t->Iniciada = true;
        t->UltimaAtividade = pronta ? agora : fimConexao;
    }
    if (recebido != t->UltimoRecebido || enviado != t->UltimoEnviado) {
        t->UltimoRecebido = recebido;
        t->UltimoEnviado = enviado;
        t->UltimaAtividade = agora;
    }
    if (agora - t->UltimaAtividade > std::chrono::milliseconds(t->LeituraMs)) {
        t->EstourouLeitura = true;
        return 1;
    }
    // The read time-out counts silence only: a server that trickles a byte now and then would
    // keep the request alive for ever.
    if (agora - t->Inicio > std::chrono::milliseconds(t->TotalMs)) {
        t->EstourouTotal = true;
        return 1;
    }
    return 0;
}

// The kind of a libcurl failure, as the first word of the error text.
const char* ClasseDoErro(CURLcode codigo) {
    switch (codigo) {
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            return "EHostNotFound";
        case CURLE_COULDNT_CONNECT:
            return "EConnectionFailed";
        case CURLE_OPERATION_TIMEDOUT:
            return "ETimeout";
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_CRL_BADFILE:
        case CURLE_SSL_ENGINE_NOTFOUND:
        case CURLE_SSL_ENGINE_SETFAILED:
        case CURLE_SSL_ENGINE_INITFAILED:
        case CURLE_SSL_SHUTDOWN_FAILED:
        case CURLE_USE_SSL_FAILED:
            return "ETLSError";
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
        case CURLE_GOT_NOTHING:
        case CURLE_PARTIAL_FILE:
            return "EConnectionLost";
        case CURLE_WEIRD_SERVER_REPLY:
        case CURLE_HTTP2:
        case CURLE_HTTP2_STREAM:
        case CURLE_BAD_CONTENT_ENCODING:
            return "EProtocolError";
        case CURLE_URL_MALFORMAT:
        case CURLE_UNSUPPORTED_PROTOCOL:
            return "EInvalidAddress";
        default:
            return "EHTTPClient";
    }
}

using TCabecalhos = std::vector<std::string>;

constexpr const char* kErroEncerrando = "EAborted: Requisição cancelada: o programa está fechando.";
constexpr const char* kErroParadaFio = "EAborted: Requisição cancelada.";
constexpr const char* kErroOutraEsperando =
    "EAborted: Requisição não enviada: a janela ainda espera outra resposta do servidor.";

// Cut off by us (closing, the worker's stop, an answer over the size limit): it says nothing
// about the connection, and no copy stands in for it.
bool FoiCancelada(const TRespostaHttp& r) {
    return RequisicaoCancelada(r) || (!r.Respondeu && r.Erro.rfind(kErroRespostaGrande, 0) == 0);
}

// Runs the prepared transfer to its end. Between the library's steps it waits for the network
// at most a second (the progress check, with the time-outs, runs at every step), and a stop
// wakes that wait at once.
CURLcode Executar(CURL* h, TTransferencia& t) {
    TMultiRegistrado registro;
    CURLM* multi = registro.Multi();
    if (!multi || curl_multi_add_handle(multi, h) != CURLM_OK) {
        // Without a multi handle the transfer still runs, stopping at the progress checks.
        return curl_easy_perform(h);
    }
    struct TRetirar {
        CURLM* Multi;
        CURL* Easy;
        ~TRetirar() { curl_multi_remove_handle(Multi, Easy); }
    } retirar{multi, h};
    const std::stop_callback acordar(t.ParadaFio, [multi] { curl_multi_wakeup(multi); });
    for (;;) {
        int rodando = 0;
        if (curl_multi_perform(multi, &rodando) != CURLM_OK) return CURLE_FAILED_INIT;
        if (rodando == 0) break;
        if (PararTransferencia(t)) return CURLE_ABORTED_BY_CALLBACK;
        if (curl_multi_poll(multi, nullptr, 0, 1000, nullptr) != CURLM_OK) return CURLE_FAILED_INIT;
        // Woken by a stop: checked before the library is asked for anything more.
        if (PararTransferencia(t)) return CURLE_ABORTED_BY_CALLBACK;
    }
    int restantes = 0;
    while (CURLMsg* mensagem = curl_multi_info_read(multi, &restantes))
        if (mensagem->msg == CURLMSG_DONE && mensagem->easy_handle == h)
            return mensagem->data.result;
    return CURLE_GOT_NOTHING;
}

TRespostaHttp ExecutarHttp(const std::string& url, const std::string& metodo,
                           const TCabecalhos& cabecalhos, const std::string& corpo,
                           const TTemposRequisicao& tempos) {
    TRespostaHttp r;
    if (gEncerrando.load()) {
        r.Erro = kErroEncerrando;
        return r;
    }
    std::stop_token paradaFio = ParadaDoFioAtual();
    if (paradaFio.stop_requested()) {
        r.Erro = kErroParadaFio;
        return r;
    }
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) {
        r.Erro = "EHTTPClient: Não foi possível preparar a conexão.";
        return r;
    }
    curl_slist* lista = nullptr;
    for (const std::string& c : cabecalhos) {
        curl_slist* nova = curl_slist_append(lista, c.c_str());
        if (!nova) break;
        lista = nova;
    }
    // libcurl would announce "Expect: 100-continue" for large bodies and wait for it.
    if (curl_slist* nova = curl_slist_append(lista, "Expect:")) lista = nova;
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> guardaLista(lista,
                                                                            curl_slist_free_all);

    TTransferencia t;
    t.Curl = curl.get();
    t.ConexaoMs = tempos.ConexaoMs;
    t.LeituraMs = tempos.LeituraMs;
    t.TotalMs = tempos.TotalMs;
    t.LimiteCorpo = gLimiteResposta.load();
    t.Inicio = t.UltimaAtividade = TRelogio::now();
    t.ParadaFio = std::move(paradaFio);
    {
        std::lock_guard<std::mutex> trava(gTravaAoReceberCorpo);
        t.AoReceberCorpo = gAoReceberCorpo;
    }
    char detalhe[CURL_ERROR_SIZE] = {0};

    CURL* h = curl.get();
    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    // The caller's path and query go out exactly as given: no "/../" squashing.
    curl_easy_setopt(h, CURLOPT_PATH_AS_IS, 1L);
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(h, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(tempos.ConexaoMs));
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, lista);
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, detalhe);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, ReceberCorpo);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, ReceberCabecalho);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, AcompanharProgresso);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &t);

    if (!corpo.empty()) {
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(corpo.size()));
        curl_easy_setopt(h, CURLOPT_POSTFIELDS, corpo.data());
        if (metodo != "POST") curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, metodo.c_str());
    } else if (metodo == "POST") {
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(0));
        curl_easy_setopt(h, CURLOPT_POSTFIELDS, "");
    } else if (metodo == "GET") {
        curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
    } else {
        curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, metodo.c_str());
    }

    const CURLcode codigo = Executar(h, t);
    if (codigo == CURLE_OK) {
        r.Respondeu = true;
        long status = 0;
        curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
        r.Status = static_cast<int>(status);
        r.Corpo = std::move(t.Corpo);
        r.Date = std::move(t.Date);
        return r;
    }
    if (t.Grande) {
        r.Erro = std::string(kErroRespostaGrande) + "A resposta do servidor passou de " +
                 std::to_string(t.LimiteCorpo >> 20) + " MB e foi descartada.";
    } else if (codigo == CURLE_ABORTED_BY_CALLBACK && t.EstourouTotal) {
        r.Erro = "ETimeout: A resposta do servidor não terminou em " +
                 std::to_string(tempos.TotalMs) + " ms.";
    } else if (codigo == CURLE_ABORTED_BY_CALLBACK && t.EstourouLeitura) {
        r.Erro = "ETimeout: Nenhuma resposta do servidor em " + std::to_string(tempos.LeituraMs) +
                 " ms.";
    } else if (t.Abortada) {
        r.Erro = kErroEncerrando;
    } else if (t.Interrompida) {
        r.Erro = kErroParadaFio;
    } else {
        r.Erro = std::string(ClasseDoErro(codigo)) + ": " +
                 (detalhe[0] ? std::string(detalhe) : std::string(curl_easy_strerror(codigo)));
    }
    return r;
}

std::atomic<TEsperaInterface*> gEsperaInterface{nullptr};

// ExecutarHttp on the sending thread, or - where the interface waits for its transfers - on a
// worker whose stop token reaches the transfer, while the sender waits in the interface's wait.
TRespostaHttp Transferir(const std::string& url, const std::string& metodo,
                         const TCabecalhos& cabecalhos, const std::string& corpo,
                         const TTemposRequisicao& tempos) {
    // The page show still waits for the answer, even where the window keeps painting meanwhile.
    if (MostrandoPagina()) AvisarLeituraBloqueante("a rede (" + metodo + " " + url + ")");
    TEsperaInterface* espera = gEsperaInterface.load();
    if (!espera || !espera->EsperarAqui())
        return ExecutarHttp(url, metodo, cabecalhos, corpo, tempos);
    if (espera->Dispensar()) {
        TRespostaHttp cortada;
        cortada.Erro = kErroParadaFio;
        return cortada;
    }
    // Sent from inside the wait of another (a timer, a result delivered meanwhile): it would
    // block the window for its whole time-out, so it does not go out.
    if (espera->Esperando()) {
        TRespostaHttp recusada;
        recusada.Erro = kErroOutraEsperando;
        return recusada;
    }
    std::atomic<bool> fim{false};
    TTrabalho<TRespostaHttp> trabalho;
    trabalho.Iniciar([&, espera](std::stop_token parar) {
        // The wait hears of the end on every way out, also when the transfer throws.
        struct TAvisoFim {
            std::atomic<bool>& Fim;
            TEsperaInterface* Espera;
            ~TAvisoFim() {
                Fim.store(true);
                Espera->Acordar();
            }
        } aviso{fim, espera};
        DefinirParadaDoFioAtual(std::move(parar));
        return ExecutarHttp(url, metodo, cabecalhos, corpo, tempos);
    });
    if (trabalho.Pronto() && !fim.load()) {
        // No thread could start: the transfer runs here, as it would without the wait.
        try {
            trabalho.Pegar();
        } catch (...) {
        }
        return ExecutarHttp(url, metodo, cabecalhos, corpo, tempos);
    }
    espera->Esperar([&fim] { return fim.load(); }, [&trabalho] { trabalho.PedirParada(); });
    return trabalho.Pegar();
}

TRespostaHttp RequisitarSemMetodo(TTipoCore tipo, const std::string& metodo,
                                  const std::string& caminho, const std::string& corpo,
                                  const std::string& prefer, int tempoMs,
                                  const TOpcoesRequisicao& opcoes) {
    TRespostaHttp semResposta;
    // Demo mode never reaches a backend, whichever unit asks and whatever the cache holds.
    if (EmModoDemo()) {
        semResposta.Erro = kErroModoDemo;
        return semResposta;
    }
    IniciarCurlUmaVez();

    const TSessao sessao = LerSessao();
    const std::string tipoTexto = tipo == TTipoCore::Api ? "api" : "site";
    const std::string copia =
        !opcoes.SemCopia && DeveGuardarCopiaDaEmpresa(sessao.EmpresaId, metodo, caminho)
            ? NomeArquivoCopiaDaEmpresa(sessao.EmpresaId, tipoTexto, caminho)
            : std::string();
    // Without an answer: the last copy of this read when there is one.
    auto usarCopia = [&]() {
        std::string lido;
        if (copia.empty() || !LerCopia(copia, lido)) return semResposta;
        TRespostaHttp daCopia;
        daCopia.Respondeu = true;
        daCopia.Status = 200;
        daCopia.Corpo = std::move(lido);
        return daCopia;
    };

    if (ModoSemInternet.load() && !ForcarRede.load() && !opcoes.ForcarRede) {
        semResposta.Erro = "Modo sem internet.";
        SemConexao.store(true);
        return usarCopia();
    }

    const TTemposRequisicao tempos = CalcularTempos(tempoMs);
    const TConfiguracao config = ObterConfiguracao();
    const std::string& base = tipo == TTipoCore::Api ? config.UrlApi : config.UrlSite;
    const std::string token = opcoes.PortadorChave ? std::string() : sessao.TokenAcesso;
    if (opcoes.TokenUsado) *opcoes.TokenUsado = token;

    TCabecalhos cabecalhos;
    if (tipo == TTipoCore::Api) {
        cabecalhos.push_back("apikey: " + config.ChaveApi);
        cabecalhos.push_back("Authorization: Bearer " + (token.empty() ? config.ChaveApi : token));
    } else {
        cabecalhos.push_back("Authorization: Bearer " + token);
    }
    cabecalhos.push_back("Content-Type: application/json");
    if (tipo == TTipoCore::Api && !prefer.empty()) cabecalhos.push_back("Prefer: " + prefer);

    TRespostaHttp r;
    if (base.empty() && !config.ErroArquivo.empty()) {
        // Not "not configured": the configuration is there but could not be read.
        r.Erro = "EInvalidAddress: " + config.ErroArquivo;
    } else if (base.empty() && !AvisoDoEndereco(config, tipo).empty()) {
        // Set but refused (plain http:// to another computer, a malformed address): the
        // reason the configuration gave, not "no connection".
        r.Erro = "EInvalidAddress: " + AvisoDoEndereco(config, tipo);
    } else if (base.empty()) {
        r.Erro = tipo == TTipoCore::Api
                     ? "EInvalidAddress: Endereço do servidor não configurado (ORVALIS_API_URL "
                       "ou config.ini)."
                     : "EInvalidAddress: Endereço do site não configurado (ORVALIS_SITE_URL ou "
                       "config.ini).";
    } else {
        r = Transferir(base + caminho, metodo, cabecalhos, corpo, tempos);
        // Cut off by us, or too large to take: neither the connection state nor a copy.
        if (FoiCancelada(r)) return r;
    }

    if (r.Respondeu && StatusAceito(tipo, r.Status)) {
        AcertarRelogioServidor(r.Date);
        SemConexao.store(false);
        if (!copia.empty() && r.Status == 200) GravarCopia(copia, r.Corpo);
        return r;
    }

    semResposta.Erro =
        r.Respondeu ? "EHTTPClient: Unexpected response status code: " + std::to_string(r.Status)
                    : r.Erro;
    if (r.Respondeu) semResposta.StatusInesperado = r.Status;
    SemConexao.store(true);
    return usarCopia();
}

TRespostaHttp Requisitar(TTipoCore tipo, const std::string& metodo, const std::string& caminho,
                         const std::string& corpo, const std::string& prefer, int tempoMs,
                         const TOpcoesRequisicao& opcoes) {
    TRespostaHttp r = RequisitarSemMetodo(tipo, metodo, caminho, corpo, prefer, tempoMs, opcoes);
    r.Metodo = metodo;
    return r;
}

}  // namespace

void IniciarClienteHttp() {
    IniciarCurlUmaVez();
    gEncerrando.store(false);
}

void EncerrarClienteHttp() {
    gEncerrando.store(true);
    AcordarTransferencias();
    EncerrarAvisos();
}

bool ClienteHttpEncerrando() {
    return gEncerrando.load();
}

void DefinirEsperaInterface(TEsperaInterface* espera) {
    gEsperaInterface.store(espera);
}

bool EsperarNaInterface(const std::function<bool()>& terminou, const std::function<void()>& parar) {
    TEsperaInterface* espera = gEsperaInterface.load();
    if (!espera || !espera->EsperarAqui() || espera->Esperando()) return false;
    if (espera->Dispensar()) parar();
    espera->Esperar(terminou, parar);
    return true;
}

void AcordarEsperaInterface() {
    if (TEsperaInterface* espera = gEsperaInterface.load()) espera->Acordar();
}

bool DentroDaEsperaInterface() {
    TEsperaInterface* espera = gEsperaInterface.load();
    return espera && espera->EsperarAqui() && espera->Esperando();
}

bool RequisicaoCancelada(const TRespostaHttp& resposta) {
    return !resposta.Respondeu && resposta.Erro.rfind("EAborted:", 0) == 0;
}

TTemposRequisicao CalcularTempos(int tempoMs) {
    int t = tempoMs;
    if (SemConexao.load()) t = std::min(t, 5000);
    const int conexao = std::min(t, 20000);
    return {conexao, t, conexao + 2 * t};
}

void DefinirLimiteRespostaHttp(size_t bytes) {
    gLimiteResposta.store(bytes ? bytes : kLimiteRespostaHttp);
}

void DefinirAoReceberCorpo(std::function<void(size_t recebidos)> gancho) {
    std::lock_guard<std::mutex> trava(gTravaAoReceberCorpo);
    gAoReceberCorpo = std::move(gancho);
}

TRespostaHttp RequisitarApi(const std::string& metodo, const std::string& caminho,
                            const std::string& corpo, const std::string& prefer, int tempoMs) {
    return Requisitar(TTipoCore::Api, metodo, caminho, corpo, prefer, tempoMs, {});
}

TRespostaHttp RequisitarSite(const std::string& metodo, const std::string& caminho,
                             const std::string& corpo, int tempoMs) {
    return Requisitar(TTipoCore::Site, metodo, caminho, corpo, {}, tempoMs, {});
}

TRespostaHttp ChamarApi(const std::string& metodo, const std::string& caminho,
                        const std::string& corpo, const std::string& prefer, TCopiaResposta copia) {
    TOpcoesRequisicao opcoes;
    opcoes.SemCopia = copia == TCopiaResposta::SemCopia;
    return Requisitar(TTipoCore::Api, metodo, caminho, corpo, prefer, 30000, opcoes);
}

TRespostaHttp ChamarSite(const std::string& metodo, const std::string& caminho,
                         const std::string& corpo) {
    return RequisitarSite(metodo, caminho, corpo, 45000);
}

TRespostaHttp ChamarApiComRede(const std::string& metodo, const std::string& caminho,
                               const std::string& corpo, const std::string& prefer) {
    TOpcoesRequisicao opcoes;
    opcoes.ForcarRede = true;
    return Requisitar(TTipoCore::Api, metodo, caminho, corpo, prefer, 30000, opcoes);
}

namespace {

// What a status the client does not take means, where that is plain; empty otherwise.
std::string SignificadoDoStatus(int status) {
    std::string sentido;
    switch (status) {
        case 408:
            sentido = "o servidor cansou de esperar";
            break;
        case 410:
            sentido = "o endereço não existe mais";
            break;
        case 413:
            sentido = "alteração grande demais para o servidor";
            break;
        case 429:
            sentido = "muitas requisições seguidas";
            break;
        default:
            break;
    }
    return sentido;
}

}  // namespace

std::string SentidoDoStatus(int status) {
    const std::string sentido = SignificadoDoStatus(status);
    return std::to_string(status) + (sentido.empty() ? "" : ": " + sentido);
}

std::string RespostaNaoAceita(const TRespostaHttp& resposta) {
    if (resposta.Respondeu) return {};
    const int status = resposta.StatusInesperado;
    if (status >= 500 && status <= 599)
        return "O servidor falhou (" + std::to_string(status) + "). Tente de novo daqui a pouco.";
    if (status != 0) {
        const std::string sentido = SignificadoDoStatus(status);
        return "O servidor respondeu " + std::to_string(status) +
               (sentido.empty() ? "" : " (" + sentido + ")") + ".";
    }
    const std::string_view grande = kErroRespostaGrande;
    if (resposta.Erro.rfind(grande, 0) == 0) return resposta.Erro.substr(grande.size());
    return {};
}

bool ConferirResposta(const TRespostaHttp& resposta, std::initializer_list<int> aceitos,
                      std::string& erro, std::string_view semResposta,
                      const std::string& codigoProduto) {
    if (!resposta.Respondeu) {
        // A server that answered what the client does not take is there: "no internet" would
        // send the user to the cable.
        erro = RespostaNaoAceita(resposta);
        if (erro.empty()) erro = semResposta.empty() ? resposta.Erro : std::string(semResposta);
        return false;
    }
    if (std::find(aceitos.begin(), aceitos.end(), resposta.Status) != aceitos.end()) {
        erro.clear();
        return true;
    }
    // A read refused 401 (after the renewal, where the caller asked for one) changed nothing:
    // it is the login that is no longer taken, not a right the user lacks.
    if (resposta.Status == 401 && resposta.Metodo == "GET") {
        erro = kEntradaVencida;
        return false;
    }
    erro = TraduzirErroServidor(resposta.Corpo, resposta.Status, codigoProduto);
    return false;
}

bool ConferirResposta(const TRespostaHttp& resposta, std::initializer_list<int> aceitos,
                      std::string& erro, std::string_view semResposta,
                      const std::function<std::string(int)>& recusa) {
    if (!ConferirResposta(resposta, aceitos, erro, semResposta)) {
        if (resposta.Respondeu) erro = recusa(resposta.Status);
        return false;
    }
    return true;
}

bool ConferirResposta(const TRespostaHttp& resposta, std::initializer_list<int> aceitos) {
    return resposta.Respondeu &&
           std::find(aceitos.begin(), aceitos.end(), resposta.Status) != aceitos.end();
}

// =============================================================================================
// Token renewal

namespace {

// One renewal at a time; callers that come while it runs wait for it and share its result.
std::mutex gTravaRenovacao;
std::condition_variable gFimRenovacao;
bool gRenovando = false;
uint64_t gRenovacoes = 0;  // renewals finished so far
bool gUltimaRenovacaoOk = false;
size_t gEsperandoRenovacao = 0;  // callers inside the wait below

// Sends the refresh request and, when the answer is good, puts the new tokens in place.
bool ExecutarRenovacao(const std::string& renovacao) {
    const std::string corpo = TObjetoJson().Texto("refresh_token", renovacao).Json();
    TOpcoesRequisicao opcoes;
    opcoes.ForcarRede = true;     // also in offline mode
    opcoes.PortadorChave = true;  // the refresh request identifies the program only
    const TRespostaHttp r =
        Requisitar(TTipoCore::Api, "POST", "/auth/v1/token?grant_type=refresh_token", corpo, {},
                   30000, opcoes);
    if (!r.Respondeu || r.Status != 200) return false;
    TDocumentoJson doc;
    if (!doc.Analisar(r.Corpo) || !doc.EhObjeto()) return false;
    const std::string acesso = LerTextoJson(doc.Raiz(), "access_token");
    const std::string novaRenovacao = LerTextoJson(doc.Raiz(), "refresh_token");
    // An answer without a usable access token is broken: the session keeps what it has.
    if (acesso.empty()) return false;
    AlterarSessao([&](TSessao& s) {
        s.TokenAcesso = acesso;
        if (!novaRenovacao.empty()) s.TokenRenovacao = novaRenovacao;
    });
    return true;
}

// tokenRecusado: the access token a request carried when it got its 401, or nullptr. When
// another renewal already replaced that token, the caller just repeats with the new one.
bool RenovarTokenApos(const std::string* tokenRecusado) {
    std::string renovacao;
    {
        std::unique_lock<std::mutex> trava(gTravaRenovacao);
        if (gRenovando) {
            const uint64_t esta = gRenovacoes;
            ++gEsperandoRenovacao;
            gFimRenovacao.wait(trava, [&] { return gRenovacoes != esta; });
            --gEsperandoRenovacao;
            return gUltimaRenovacaoOk;
        }
        const TSessao s = LerSessao();
        if (tokenRecusado && !s.TokenAcesso.empty() && s.TokenAcesso != *tokenRecusado) return true;
        if (s.TokenRenovacao.empty()) return false;
        renovacao = s.TokenRenovacao;
        gRenovando = true;
    }
    bool ok = false;
    try {
        ok = ExecutarRenovacao(renovacao);
    } catch (...) {
        ok = false;
    }
    {
        std::lock_guard<std::mutex> trava(gTravaRenovacao);
        gRenovando = false;
        ++gRenovacoes;
        gUltimaRenovacaoOk = ok;
    }
    gFimRenovacao.notify_all();
    if (ok) {
        std::function<void()> gancho;
        {
            std::lock_guard<std::mutex> trava(gTravaSessao);
            gancho = gAoRenovarToken;
        }
        if (gancho) {
            try {
                gancho();
            } catch (...) {
                // The renewal stands even when keeping it elsewhere failed.
            }
        }
    }
    return ok;
}

}  // namespace

bool RenovarToken() {
    return RenovarTokenApos(nullptr);
}

size_t ContarEsperandoRenovacao() {
    std::lock_guard<std::mutex> trava(gTravaRenovacao);
    return gEsperandoRenovacao;
}

bool GarantirTokenAcesso() {
    return !TokenAcesso().empty() || RenovarToken();
}

bool VoltarAoServidor() {
    if (!RenovarToken()) return false;
    ModoSemInternet = false;
    SemConexao = false;
    return true;
}

namespace {

// The one answer of the program to a 401: the token the refused request carried is renewed
// (or found already replaced by another thread's renewal) and, for RenovarERepetir, the request
// is sent once more with the new one. Never twice: a second 401 is returned as it is.
TRespostaHttp RequisitarRenovando(TTipoCore tipo, const std::string& metodo,
                                  const std::string& caminho, const std::string& corpo,
                                  const std::string& prefer, int tempoMs, TOpcoesRequisicao opcoes,
                                  TAposRecusa apos, bool* renovacaoFalhou) {
    if (renovacaoFalhou) *renovacaoFalhou = false;
    std::string tokenUsado;
    opcoes.TokenUsado = &tokenUsado;
    TRespostaHttp r = Requisitar(tipo, metodo, caminho, corpo, prefer, tempoMs, opcoes);
    if (!r.Respondeu || r.Status != 401) return r;
    if (!RenovarTokenApos(&tokenUsado)) {
        if (renovacaoFalhou) *renovacaoFalhou = true;
        return r;
    }
    if (apos == TAposRecusa::SoRenovar) return r;
    opcoes.TokenUsado = nullptr;
    return Requisitar(tipo, metodo, caminho, corpo, prefer, tempoMs, opcoes);
}

}  // namespace

TRespostaHttp ChamarApiComRenovacao(const std::string& metodo, const std::string& caminho,
                                    const std::string& corpo, const std::string& prefer,
                                    TCopiaResposta copia) {
    TOpcoesRequisicao opcoes;
    opcoes.SemCopia = copia == TCopiaResposta::SemCopia;
    return RequisitarRenovando(TTipoCore::Api, metodo, caminho, corpo, prefer, 30000, opcoes,
                               TAposRecusa::RenovarERepetir, nullptr);
}

TRespostaHttp RequisitarSiteComRenovacao(const std::string& metodo, const std::string& caminho,
                                         const std::string& corpo, int tempoMs, TAposRecusa apos,
                                         bool* renovacaoFalhou) {
    return RequisitarRenovando(TTipoCore::Site, metodo, caminho, corpo, {}, tempoMs, {}, apos,
                               renovacaoFalhou);
}

// =============================================================================================
// Text helpers

bool PodeMexerNoCadastro() {
    std::string papel = PapelUsuario();
    if (papel.empty()) return false;
    for (char& c : papel)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return papel != "vendedor";
}

std::string CodificarUrl(std::string_view texto) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string saida;
    saida.reserve(texto.size() * 3);
    for (char c : texto) {
        const auto b = static_cast<unsigned char>(c);
        if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') ||
            b == '-' || b == '.' || b == '_' || b == '~') {
            saida.push_back(c);
        } else {
            saida.push_back('%');
            saida.push_back(kHex[b >> 4]);
            saida.push_back(kHex[b & 15]);
        }
    }
    return saida;
}

std::string TraduzirErroServidor(const std::string& resposta, int status,
                                 const std::string& codigoProduto) {
    std::string codigo, mensagem;
    TDocumentoJson doc;
    if (doc.Analisar(resposta) && doc.EhObjeto()) {
        codigo = LerTextoJson(doc.Raiz(), "code");
        mensagem = LerTextoJson(doc.Raiz(), "message");
    }
    if (codigo == "23505" || mensagem.find("idx_produtos_empresa_codigo") != std::string::npos) {
        if (!codigoProduto.empty())
            return "Já existe um produto com o código " + codigoProduto +
                   ". Cada código precisa ser único: use outro ou deixe em branco.";
        return "Já existe um produto com esse código. Use outro ou deixe em branco.";
    }
    if (status == 401 || status == 403)
        return "Sem permissão para alterar o cadastro (" + std::to_string(status) +
               "). Entre com a conta do dono ou do gerente.";
    if (!mensagem.empty()) return mensagem;
    return "O servidor recusou (" + std::to_string(status) + ").";
}

}  // namespace ov
