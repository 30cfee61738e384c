/*
 * Checks an update channel for a newer program version, downloads the executable into the
 * "atualiza" sub-folder of the data folder, and swaps it in beside the running executable. A
 * periodic thread runs TConferidor::ExecutarCiclo. Each cycle reads versao.json from the channel
 * and downloads the executable to novo.exe.parte. It checks the file's SHA-1, renames it to
 * novo.exe, writes novo.json, checks again, and only then sets the state to ready.
 * AplicarAtualizacao trusts only what VerificarAtualizacaoBaixada confirms, moves the executable
 * to a ".velho" name, copies the download in and starts it, putting the old one back on any
 * failure. The state (gEstado) is atomic; the version and warning texts are shared under
 * gTravaTextosAtualiza.
 */
#include "core/uatualiza.h"

#include "core/uapi.h"
#include "core/uarquivos.h"
#include "core/uconfig.h"
#include "core/ujson.h"
#include "core/uprograma.h"
#include "core/usessaolocal.h"
#include "core/utexto.h"

#include <QProcess>
#include <QString>
#include <QStringList>

#include <curl/curl.h>
#include <openssl/evp.h>

#include <atomic>
#include <cerrno>
#include <memory>
#include <mutex>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ov {

namespace {

// Only a file whose SHA-1 matched the channel's is renamed from kArquivoParte to this name;
// kArquivoInfo then records its version, size and digest.
constexpr char kArquivoNovo[] = "novo.exe";
constexpr char kArquivoParte[] = "novo.exe.parte";
constexpr char kArquivoInfo[] = "novo.json";
constexpr char kArquivoVersao[] = "versao.json";
constexpr char kArquivoPrograma[] = "Orvalis.exe";
constexpr char kMarcadorCanalTeste[] = "canal-teste.txt";
// The replaced executable keeps this suffix beside the new one until ConcluirAtualizacao removes
// it.
constexpr char kSufixoVelho[] = ".velho";
constexpr char kAvisoSemPermissao[] = "pasta_sem_permissao";

// Written by the checker's thread and by RedefinirEstadoAtualizacao, read from any thread; the
// texts below need the mutex because std::string is not atomic.
std::atomic<int32_t> gEstado{kAtualizacaoNada};
std::mutex gTravaTextosAtualiza;
std::string gVersaoBaixada;
std::string gAviso;
std::string gPastaAviso;

void DefinirVersaoBaixada(const std::string& versao) {
    std::lock_guard<std::mutex> trava(gTravaTextosAtualiza);
    gVersaoBaixada = versao;
}

void DefinirAviso(const std::string& aviso, const std::string& pasta) {
    std::lock_guard<std::mutex> trava(gTravaTextosAtualiza);
    gAviso = aviso;
    // The folder is kept only together with a warning, so a cleared warning never leaves a stale
    // folder behind.
    gPastaAviso = aviso.empty() ? std::string() : pasta;
}

// The executable's folder can take the swap; otherwise the reason is noted for the report.
bool ConferirPastaPrograma() {
    const std::string pasta = ObterPastaPrograma();
    if (!PastaGravavel(pasta)) {
        DefinirAviso(kAvisoSemPermissao, pasta);
        return false;
    }
    DefinirAviso({}, {});
    return true;
}

// A version field: a decimal integer with an optional sign, else 0.
int64_t LerPedaco(std::string_view t) {
    t = Aparar(t);
    bool negativo = false;
    if (!t.empty() && (t.front() == '+' || t.front() == '-')) {
        negativo = t.front() == '-';
        t.remove_prefix(1);
    }
    // At most 18 digits, so valor * 10 + digit can never overflow int64_t; longer or non-digit
    // fields read as 0, e.g. "-3" gives -3 but "1a" gives 0.
    if (t.empty() || t.size() > 18) return 0;
    int64_t valor = 0;
    for (char c : t) {
        if (c < '0' || c > '9') return 0;
        valor = valor * 10 + (c - '0');
    }
    return negativo ? -valor : valor;
}

// Always at least one piece: "" gives {""}, and "1.2." gives {"1", "2", ""}, whose empty last
// piece reads as 0.
std::vector<std::string_view> Dividir(std::string_view t) {
    std::vector<std::string_view> pedacos;
    for (;;) {
        const size_t ponto = t.find('.');
        pedacos.push_back(t.substr(0, ponto));
        if (ponto == std::string_view::npos) break;
        t.remove_prefix(ponto + 1);
    }
    return pedacos;
}

std::string Minusculas(std::string t) {
    for (char& c : t)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return t;
}

// Only lower-case hexadecimal passes, which is why digests from JSON go through Minusculas first.
bool EhSha1(const std::string& t) {
    if (t.size() != 40) return false;
    for (char c : t)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// stat follows links, so a link to a regular file counts as present.
bool Existe(const std::string& arquivo) {
    struct stat st {};
    return ::stat(arquivo.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

int64_t TamanhoArquivo(const std::string& arquivo) {
    struct stat st {};
    if (::stat(arquivo.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    return static_cast<int64_t>(st.st_size);
}

bool GravarTudo(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// ----- download -----

struct TDownload {
    const std::function<bool(std::string_view)>* Escrever = nullptr;
    std::stop_token Parar;
    bool Recusou = false;
};

size_t ReceberDownload(char* dados, size_t tamanho, size_t quantos, void* contexto) {
    auto* d = static_cast<TDownload*>(contexto);
    const size_t n = tamanho * quantos;
    // Returning fewer bytes than were given makes curl abort the transfer with a write error, so
    // curl_easy_perform fails.
    if (!(*d->Escrever)(std::string_view(dados, n))) {
        d->Recusou = true;
        return 0;
    }
    return n;
}

int AcompanharDownload(void* contexto, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* d = static_cast<TDownload*>(contexto);
    // A nonzero return aborts the transfer; this is how a stop request interrupts a download in
    // progress.
    return d->Parar.stop_requested() ? 1 : 0;
}

// Downloads url into a new file (0600); the file is gone again when anything fails.
bool BaixarParaArquivo(const std::string& url, const std::string& arquivo, std::stop_token parar) {
    ::unlink(arquivo.c_str());
    const int fd =
        ::open(arquivo.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    bool ok = BaixarArquivo(
        url, [fd](std::string_view bytes) { return GravarTudo(fd, bytes); }, parar);
    // fsync and close run even after a failed download, so the descriptor is always closed, and ok
    // stays false once false.
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (!ok) ::unlink(arquivo.c_str());
    return ok;
}

// ----- the swap -----

// Copies origem to a new file destino with the given mode, flushed to disk.
bool CopiarArquivo(const std::string& origem, const std::string& destino, mode_t modo) {
    const int entrada = ::open(origem.c_str(), O_RDONLY | O_CLOEXEC);
    if (entrada < 0) return false;
    const int saida =
        ::open(destino.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (saida < 0) {
        ::close(entrada);
        return false;
    }
    bool ok = true;
    char bloco[65536];
    for (;;) {
        const ssize_t n = ::read(entrada, bloco, sizeof bloco);
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        if (n == 0) break;
        if (!GravarTudo(saida, std::string_view(bloco, static_cast<size_t>(n)))) {
            ok = false;
            break;
        }
    }
    // The umask must not take the run bit away: the mode is set explicitly.
    ok = ok && ::fchmod(saida, modo) == 0;
    ok = ok && ::fsync(saida) == 0;
    // The result of closing the output counts because a write error can surface there; closing the
    // input cannot lose data.
    ok = ::close(saida) == 0 && ok;
    ::close(entrada);
    return ok;
}

// The new executable's mode: the old one's, with the run bit wherever it can be read.
mode_t ModoExecutavel(const std::string& antigo) {
    struct stat st {};
    if (::stat(antigo.c_str(), &st) != 0) return 0755;
    mode_t modo = st.st_mode & 0777;
    if (modo & S_IRUSR) modo |= S_IXUSR;
    if (modo & S_IRGRP) modo |= S_IXGRP;
    if (modo & S_IROTH) modo |= S_IXOTH;
    return modo | S_IRUSR | S_IXUSR;
}

bool IniciarPrograma(const std::string& programa, const std::vector<std::string>& parametros) {
    QStringList argumentos;
    for (const std::string& p : parametros)
        argumentos << QString::fromStdString(p);
    // Detached, so the new process outlives this one.
    return QProcess::startDetached(QString::fromStdString(programa), argumentos);
}

}  // namespace

// =============================================================================================

int CompararVersoes(std::string_view a, std::string_view b) {
    // Up to six dot-separated fields compared as integers, missing or unreadable ones as 0: "1.10"
    // beats "1.9", "1.2" equals "1.2.0", and anything past the sixth field is ignored.
    const std::vector<std::string_view> pa = Dividir(a);
    const std::vector<std::string_view> pb = Dividir(b);
    for (size_t i = 0; i < 6; ++i) {
        const int64_t x = i < pa.size() ? LerPedaco(pa[i]) : 0;
        const int64_t y = i < pb.size() ? LerPedaco(pb[i]) : 0;
        if (x > y) return 1;
        if (x < y) return -1;
    }
    return 0;
}

std::string Sha1Arquivo(const std::string& arquivo) {
    const int fd = ::open(arquivo.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    // The unique_ptr frees the context on every return path, including the early ones below.
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    bool ok = ctx && EVP_DigestInit_ex(ctx.get(), EVP_sha1(), nullptr) == 1;
    char bloco[65536];
    while (ok) {
        const ssize_t n = ::read(fd, bloco, sizeof bloco);
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        if (n == 0) break;
        ok = EVP_DigestUpdate(ctx.get(), bloco, static_cast<size_t>(n)) == 1;
    }
    ::close(fd);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int tamanho = 0;
    // Empty on any open, read or digest failure; an empty result never matches a stored non-empty
    // digest, so a failed read also fails verification.
    if (!ok || EVP_DigestFinal_ex(ctx.get(), digest, &tamanho) != 1) return {};
    return BytesParaHex(std::string_view(reinterpret_cast<const char*>(digest), tamanho));
}

std::string CanalAtualizacao() {
    const std::string base = ObterConfiguracao().UrlAtualizacao;
    if (base.empty()) return {};
    const std::string pasta = ObterPastaPrograma();
    // The test channel applies when the company id is the test one or a marker file exists in the
    // program folder; the result is base + "/" or base + "/teste/".
    const bool teste =
        EmpresaId() == kEmpresaTesteAtualizacao ||
        (!pasta.empty() && ::access((pasta + kMarcadorCanalTeste).c_str(), F_OK) == 0);
    return base + "/" + (teste ? "teste/" : "");
}

std::string PastaAtualizacao() {
    // Empty when the data folder or this sub-folder cannot be used; every caller checks for this.
    return ObterSubpastaDados("atualiza");
}

bool BaixarArquivo(const std::string& url, const std::function<bool(std::string_view)>& escrever,
                   std::stop_token parar) {
    std::string normalizada, erro;
    if (!ValidarEndereco(url, normalizada, erro)) return false;
    IniciarClienteHttp();
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) return false;
    TDownload d;
    d.Escrever = &escrever;
    d.Parar = std::move(parar);
    CURL* h = curl.get();
    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
    // The first address may be http, but the redirect protocol list below limits every redirect to
    // https with peer and host verification.
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect may only lead to another verified https address.
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    // Connecting may take 20 s and the transfer is dropped below 1 byte/s for 60 s; there is no
    // total time limit, so only the stop token ends a slow but steady download.
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, 20000L);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, 60L);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, ReceberDownload);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &d);
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, AcompanharDownload);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &d);
    // Any final status but 200 fails even though its body already went to escrever; the callers
    // discard what they received in that case.
    if (curl_easy_perform(h) != CURLE_OK) return false;
    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    return status == 200;
}

bool BaixarArquivo(const std::string& url, std::string& corpo, std::stop_token parar) {
    corpo.clear();
    // Collected apart so that corpo stays empty unless the whole download succeeded.
    std::string recebido;
    const bool ok = BaixarArquivo(
        url,
        [&recebido](std::string_view bytes) {
            recebido.append(bytes);
            return true;
        },
        parar);
    if (ok) corpo = std::move(recebido);
    return ok;
}

// Ready means both files are regular files, novo.json is an object with versao and sha1, and
// novo.exe has the recorded size when tamanho > 0 and the recorded SHA-1.
bool VerificarAtualizacaoBaixada(std::string& versao) {
    versao.clear();
    try {
        const std::string pasta = PastaAtualizacao();
        if (pasta.empty()) return false;
        const std::string novo = pasta + kArquivoNovo;
        const std::string info = pasta + kArquivoInfo;
        if (!Existe(novo) || !Existe(info)) return false;
        TDocumentoJson doc;
        // A note that is missing, unreadable or over the small-file limit is read back as empty
        // text.
        if (!doc.Analisar(LerArquivoTexto(info, kLimiteArquivoPequeno)) || !doc.EhObjeto())
            return false;
        const std::string lida = LerTextoJson(doc.Raiz(), "versao");
        const std::string sha1 = Minusculas(LerTextoJson(doc.Raiz(), "sha1"));
        const int64_t tamanho = LerInteiroJson(doc.Raiz(), "tamanho");
        if (lida.empty() || sha1.empty()) return false;
        if (tamanho > 0 && TamanhoArquivo(novo) != tamanho) return false;
        if (Sha1Arquivo(novo) != sha1) return false;
        versao = lida;
        return true;
    } catch (...) {
        return false;
    }
}

// Errors are ignored: a missing file is already the wanted result.
void LimparAtualizacao() {
    const std::string pasta = PastaAtualizacao();
    if (pasta.empty()) return;
    ::unlink((pasta + kArquivoNovo).c_str());
    ::unlink((pasta + kArquivoInfo).c_str());
    ::unlink((pasta + kArquivoParte).c_str());
}

int32_t ObterEstadoAtualizacao() {
    return gEstado.load();
}

std::string ObterVersaoBaixada() {
    std::lock_guard<std::mutex> trava(gTravaTextosAtualiza);
    return gVersaoBaixada;
}

std::string ObterAvisoAtualizacao() {
    std::lock_guard<std::mutex> trava(gTravaTextosAtualiza);
    return gAviso;
}

std::string ObterPastaAvisoAtualizacao() {
    std::lock_guard<std::mutex> trava(gTravaTextosAtualiza);
    return gPastaAviso;
}

void RedefinirEstadoAtualizacao() {
    gEstado.store(kAtualizacaoNada);
    DefinirVersaoBaixada({});
    DefinirAviso({}, {});
}

bool AplicarAtualizacao(const std::string& versaoAtual,
                        const std::vector<std::string>& parametros) {
    std::string versao;
    if (!VerificarAtualizacaoBaixada(versao)) return false;
    // A download that is not newer than the running version is discarded so that it is not offered
    // again.
    if (CompararVersoes(versao, versaoAtual) <= 0) {
        LimparAtualizacao();
        return false;
    }
    const std::string executavel = ObterCaminhoPrograma();
    if (executavel.empty() || !ConferirPastaPrograma()) return false;
    const std::string velho = executavel + kSufixoVelho;
    const std::string pasta = PastaAtualizacao();
    if (pasta.empty()) return false;
    const std::string novo = pasta + kArquivoNovo;
    const mode_t modo = ModoExecutavel(executavel);

    ::unlink(velho.c_str());
    if (::rename(executavel.c_str(), velho.c_str()) != 0) return false;
    // Removes any partial copy and moves the old executable back; the result of that rename is not
    // checked.
    auto devolver = [&] {
        ::unlink(executavel.c_str());
        ::rename(velho.c_str(), executavel.c_str());
        return false;
    };
    if (!CopiarArquivo(novo, executavel, modo)) return devolver();
    const std::string sha1 = Sha1Arquivo(novo);
    // The copy must hash the same as the verified download before it is started.
    if (sha1.empty() || Sha1Arquivo(executavel) != sha1) return devolver();
    // The old file is restored if the new program cannot be started, and the download is removed
    // only after a successful start.
    if (!IniciarPrograma(executavel, parametros)) return devolver();
    LimparAtualizacao();
    return true;
}

bool ConcluirAtualizacao(const std::string& versaoAtual) {
    const std::string executavel = ObterCaminhoPrograma();
    // The ".velho" file left by the previous swap is removed first, then any pending download is
    // applied.
    if (!executavel.empty()) ::unlink((executavel + kSufixoVelho).c_str());
    return AplicarAtualizacao(versaoAtual, ObterParametrosPrograma());
}

bool AplicarAtualizacaoAgora(const std::string& versaoAtual) {
    return AplicarAtualizacao(versaoAtual, ObterParametrosPrograma());
}

// =============================================================================================
// TConferidor

TConferidor::TConferidor(std::string versaoAtual)
    : TConferidor(std::move(versaoAtual), TTempos{}) {}

TConferidor::TConferidor(std::string versaoAtual, TTempos tempos)
    : FVersaoAtual(std::move(versaoAtual)), FTempos(tempos) {}

TConferidor::~TConferidor() {
    Parar();
}

void TConferidor::Iniciar() {
    // The task returns the wait before the next cycle: FTempos.Pronta while an update is ready,
    // FTempos.Normal otherwise; the first cycle waits FTempos.Inicial.
    FFio.Iniciar(FTempos.Normal, TFioPeriodico::TTarefaComEspera([this](std::stop_token parar) {
                     ExecutarCiclo(parar);
                     FCiclos.fetch_add(1);
                     return gEstado.load() == kAtualizacaoPronta ? FTempos.Pronta : FTempos.Normal;
                 }),
                 FTempos.Inicial);
}

void TConferidor::PedirParada() {
    FFio.PedirParada();
}

void TConferidor::Parar() {
    FFio.Parar();
}

void TConferidor::ExecutarCiclo(std::stop_token parar) {
    try {
        // Once ready, no further checks run until RedefinirEstadoAtualizacao resets the state.
        if (gEstado.load() == kAtualizacaoPronta) return;
        const std::string canal = CanalAtualizacao();
        if (canal.empty()) return;
        std::string corpo;
        if (!BaixarArquivo(canal + kArquivoVersao, corpo, parar)) return;
        TDocumentoJson doc;
        if (!doc.Analisar(corpo) || !doc.EhObjeto()) return;
        const std::string versao = LerTextoJson(doc.Raiz(), "versao");
        const int64_t tamanho = LerInteiroJson(doc.Raiz(), "tamanho");
        const std::string sha1 = Minusculas(LerTextoJson(doc.Raiz(), "sha1"));
        // A digest that is not one could never match: nothing to download.
        if (versao.empty() || !EhSha1(sha1) || CompararVersoes(versao, FVersaoAtual) <= 0) return;
        // The swap needs to write beside the executable; without that, downloading is futile.
        if (!ConferirPastaPrograma()) return;

        const std::string pasta = PastaAtualizacao();
        if (pasta.empty()) return;
        std::string pronta;
        // The same version already downloaded and verified is marked ready without downloading it
        // again.
        if (VerificarAtualizacaoBaixada(pronta) && pronta == versao) {
            DefinirVersaoBaixada(versao);
            gEstado.store(kAtualizacaoPronta);
            return;
        }
        // The state and version are set before the old files are removed, so readers see the
        // download as in progress.
        gEstado.store(kAtualizacaoBaixando);
        DefinirVersaoBaixada(versao);
        LimparAtualizacao();

        const std::string parte = pasta + kArquivoParte;
        if (!BaixarParaArquivo(canal + kArquivoPrograma, parte, parar)) {
            gEstado.store(kAtualizacaoNada);
            return;
        }
        if (Sha1Arquivo(parte) != sha1) {
            ::unlink(parte.c_str());
            gEstado.store(kAtualizacaoNada);
            return;
        }
        const std::string novo = pasta + kArquivoNovo;
        if (::rename(parte.c_str(), novo.c_str()) != 0) {
            LimparAtualizacao();
            gEstado.store(kAtualizacaoNada);
            return;
        }
        // Written only after the rename, so novo.json never describes a file that failed its
        // digest; tamanho is the channel's value, and a value of 0 or below skips the size check.
        const std::string info = TObjetoJson()
                                     .Texto("versao", versao)
                                     .Inteiro("tamanho", tamanho)
                                     .Texto("sha1", sha1)
                                     .Json() +
                                 "\n";
        std::string conferida;
        // Reading the note back through VerificarAtualizacaoBaixada confirms the pair as a later
        // start will see it.
        if (GravarArquivoAtomico(pasta + kArquivoInfo, info) &&
            VerificarAtualizacaoBaixada(conferida) && conferida == versao) {
            gEstado.store(kAtualizacaoPronta);
        } else {
            LimparAtualizacao();
            gEstado.store(kAtualizacaoNada);
        }
    } catch (...) {
        // Only an interrupted download returns to "nothing"; a state already set to ready is left
        // as it is.
        int32_t baixando = kAtualizacaoBaixando;
        gEstado.compare_exchange_strong(baixando, kAtualizacaoNada);
    }
}

// =============================================================================================
// The program's checker

namespace {

// Never destroyed: the program's ordered shutdown stops the checker (EncerrarConferidor).
struct TConferidorGlobal {
    std::mutex Trava;
    std::unique_ptr<TConferidor> Conferidor;
    void Encerrar() {
        // The checker is taken out under the lock and stopped outside it, so waiting for a running
        // cycle does not hold Trava.
        std::unique_ptr<TConferidor> c;
        {
            std::lock_guard<std::mutex> trava(Trava);
            c = std::move(Conferidor);
        }
        if (c) c->Parar();
    }
};

TConferidorGlobal& ConferidorGlobal() {
    static TConferidorGlobal& global = *new TConferidorGlobal;
    return global;
}

std::atomic<bool> gConferidorIniciado{false};

}  // namespace

void IniciarConferidor(const std::string& versaoAtual) {
    // Only the first call creates the checker; later calls do nothing until EncerrarConferidor
    // clears the flag.
    if (gConferidorIniciado.exchange(true)) return;
    TConferidorGlobal& g = ConferidorGlobal();
    std::lock_guard<std::mutex> trava(g.Trava);
    g.Conferidor = std::make_unique<TConferidor>(versaoAtual);
    g.Conferidor->Iniciar();
}

void PararConferidor() {
    TConferidorGlobal& g = ConferidorGlobal();
    std::lock_guard<std::mutex> trava(g.Trava);
    // Only asks the thread to stop, without waiting; the object stays until EncerrarConferidor.
    if (g.Conferidor) g.Conferidor->PedirParada();
}

void EncerrarConferidor() {
    ConferidorGlobal().Encerrar();
    // Cleared after the stop so a later IniciarConferidor can start a new checker.
    gConferidorIniciado.store(false);
}

}  // namespace ov
