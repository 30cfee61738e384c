#include "core/ufila.h"

#include "core/uapi.h"
#include "core/uarquivos.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ov {

// =============================================================================================
// Offline write queue

namespace {

// One element of the queue as it stands in the file. Elements the sender cannot use (not an
// object, or an empty tabela, id or corpo) are kept, counted and written back unchanged.
struct TElementoFila {
    std::string Json;  // the element's text in the file
    bool Objeto = false;
    std::string Tabela, Id, Metodo, Corpo;
    bool Enviavel() const { return Objeto && !Tabela.empty() && !Id.empty() && !Corpo.empty(); }
};
using TItensFila = std::vector<TElementoFila>;

TElementoFila NovoElemento(const std::string& tabela, const std::string& id,
                           const std::string& metodo, const std::string& corpo) {
    TElementoFila e;
    e.Json = TObjetoJson()
                 .Texto("tabela", tabela)
                 .Texto("id", id)
                 .Texto("metodo", metodo)
                 .Texto("corpo", corpo)
                 .Json();
    e.Objeto = true;
    e.Tabela = tabela;
    e.Id = id;
    e.Metodo = metodo;
    e.Corpo = corpo;
    return e;
}

class TFioFila;

// Everything the queue shares between the user-interface thread and the sender. Never
// destroyed: the program's ordered shutdown stops the sender (EncerrarFila), so the process's
// exit has nothing left to do here.
struct TEstadoFila {
    std::mutex Trava;  // the file, the texts below and NaoGravadas
    // Queues (by path) that could not be written: what the file should hold.
    std::map<std::string, TItensFila> NaoGravadas;
    std::string UltimoErro;
    std::string Avisos;
    std::string CriacoesRecusadas;

    std::atomic<bool> Enviando{false};
    std::atomic<bool> Parar{false};

    std::mutex TravaGanchos;  // Ganchos
    std::map<std::string, TAposEnvio> Ganchos;

    std::mutex TravaDono;  // the sender thread object
    std::unique_ptr<TFioFila> Fio;
};

TEstadoFila& EstadoFila() {
    static TEstadoFila& estado = *new TEstadoFila;
    return estado;
}

// Reads the file; 0 = read, 1 = missing, -1 = could not be read (errno in codigo).
int LerArquivoComErro(const std::string& caminho, std::string& conteudo, int& codigo) {
    conteudo.clear();
    codigo = 0;
    int fd = ::open(caminho.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        codigo = errno;
        return codigo == ENOENT ? 1 : -1;
    }
    char bloco[65536];
    for (;;) {
        ssize_t n = ::read(fd, bloco, sizeof bloco);
        if (n < 0) {
            if (errno == EINTR) continue;
            codigo = errno;
            ::close(fd);
            conteudo.clear();
            return -1;
        }
        if (n == 0) break;
        conteudo.append(bloco, static_cast<size_t>(n));
    }
    ::close(fd);
    return 0;
}

bool SoBrancos(std::string_view t) {
    for (char c : t)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
    return true;
}

// The file as the queue sees it. ilegivel: the file holds something that is not a JSON
// array, or could not be read at all; it then counts as an empty queue.
TItensFila LerArquivoFila(const std::string& caminho, bool& ilegivel) {
    TItensFila itens;
    ilegivel = false;
    std::string texto;
    int codigo = 0;
    const int lido = LerArquivoComErro(caminho, texto, codigo);
    if (lido == 1) return itens;
    if (lido < 0) {
        ilegivel = true;
        return itens;
    }
    if (SoBrancos(texto)) return itens;
    TDocumentoJson doc;
    if (!doc.Analisar(texto) || !doc.EhLista()) {
        ilegivel = true;
        return itens;
    }
    TListaElementosJson lista;
    if (doc.Raiz().get_array().get(lista) != simdjson::SUCCESS) {
        ilegivel = true;
        return itens;
    }
    for (TElementoJson el : lista) {
        TElementoFila e;
        e.Json = EscreverJson(el);
        e.Objeto = el.is_object();
        if (e.Objeto) {
            e.Tabela = LerTextoJson(el, "tabela");
            e.Id = LerTextoJson(el, "id");
            e.Metodo = LerTextoJson(el, "metodo");
            e.Corpo = LerTextoJson(el, "corpo");
        }
        itens.push_back(std::move(e));
    }
    return itens;
}

// The queue of a path: the copy kept in memory after a failed write, else the file. Caller
// holds the lock.
TItensFila LerFila(TEstadoFila& estado, const std::string& caminho) {
    auto it = estado.NaoGravadas.find(caminho);
    if (it != estado.NaoGravadas.end()) return it->second;
    bool ilegivel = false;
    return LerArquivoFila(caminho, ilegivel);
}

bool ExisteFila(TEstadoFila& estado, const std::string& caminho) {
    if (estado.NaoGravadas.count(caminho)) return true;
    struct stat st {};
    return ::stat(caminho.c_str(), &st) == 0;
}

std::string CarimboUtc() {
    std::time_t agora = std::time(nullptr);
    std::tm t{};
    ::gmtime_r(&agora, &t);
    char texto[32];
    std::strftime(texto, sizeof texto, "%Y%m%d-%H%M%S", &t);
    return texto;
}

// Moves an unreadable queue file aside so that writing a new queue never destroys it. True
// when nothing needed moving or the move worked.
bool GuardarFilaIlegivel(const std::string& caminho, std::string* erro) {
    bool ilegivel = false;
    LerArquivoFila(caminho, ilegivel);
    if (!ilegivel) return true;
    const std::string base = caminho + ".corrompido-" + CarimboUtc();
    std::string destino = base;
    struct stat st {};
    for (int n = 2; ::lstat(destino.c_str(), &st) == 0; ++n)
        destino = base + "-" + std::to_string(n);
    // A rename needs no free space, so even a full disk keeps the old content.
    if (::rename(caminho.c_str(), destino.c_str()) == 0) return true;
    if (erro)
        *erro = "Não foi possível guardar à parte o arquivo da fila ilegível " + caminho + ": " +
                DescreverErroArquivo(errno) + ".";
    return false;
}

// Writes the queue of a path (caller holds the lock). On failure the queue stays in memory
// as what the file should hold, and erro says so.
bool GravarFila(TEstadoFila& estado, const std::string& caminho, const TItensFila& itens,
                std::string* erro) {
    std::string texto = "[";
    for (size_t i = 0; i < itens.size(); ++i) {
        if (i) texto += ',';
        texto += itens[i].Json;
    }
    texto += ']';
    std::string falha;
    if (GuardarFilaIlegivel(caminho, &falha) && GravarArquivoAtomico(caminho, texto, &falha)) {
        estado.NaoGravadas.erase(caminho);
        return true;
    }
    estado.NaoGravadas[caminho] = itens;
    const std::string mensagem =
        "A fila de alterações não pôde ser gravada no disco. " + falha +
        " As alterações continuam guardadas na memória e serão gravadas na próxima tentativa; "
        "não feche o programa antes disso.";
    estado.UltimoErro = mensagem;
    if (erro) *erro = mensagem;
    return false;
}

// Deletes every object element of tabela and id, walking from the last; how many went.
int TirarDaFila(TItensFila& itens, const std::string& tabela, const std::string& id) {
    int removidos = 0;
    for (size_t i = itens.size(); i-- > 0;) {
        const TElementoFila& e = itens[i];
        if (e.Objeto && e.Tabela == tabela && e.Id == id) {
            itens.erase(itens.begin() + static_cast<std::ptrdiff_t>(i));
            ++removidos;
        }
    }
    return removidos;
}

// A method goes into the request line as it is: only plain upper-case words are sent.
bool MetodoValido(const std::string& metodo) {
    if (metodo.empty()) return false;
    for (char c : metodo)
        if (c < 'A' || c > 'Z') return false;
    return true;
}

// At most n bytes of texto, cut back to a whole UTF-8 character.
std::string Primeiros(const std::string& texto, size_t n) {
    if (texto.size() <= n) return texto;
    size_t fim = n;
    while (fim > 0 && (static_cast<unsigned char>(texto[fim]) & 0xC0) == 0x80)
        --fim;
    return texto.substr(0, fim);
}

struct TFeito {
    std::string Tabela, Id, Corpo;
};

// The hooks of a table, copied out so that none runs under the lock.
TAposEnvio GanchosDe(TEstadoFila& estado, const std::string& tabela) {
    std::lock_guard<std::mutex> trava(estado.TravaGanchos);
    auto it = estado.Ganchos.find(tabela);
    return it == estado.Ganchos.end() ? TAposEnvio{} : it->second;
}

// One pass over the queue of one company, whatever the session says meanwhile.
bool EnviarFilaDe(const std::string& empresa, const std::string& caminho, int& enviados,
                  std::string& avisos) {
    TEstadoFila& estado = EstadoFila();
    enviados = 0;
    avisos.clear();
    if (empresa.empty() || caminho.empty()) return true;

    TItensFila fila;
    {
        std::lock_guard<std::mutex> trava(estado.Trava);
        if (!ExisteFila(estado, caminho)) return true;
        fila = LerFila(estado, caminho);
    }

    auto definirErro = [&](const std::string& texto) {
        std::lock_guard<std::mutex> trava(estado.Trava);
        estado.UltimoErro = texto;
    };

    std::vector<TFeito> feitos;
    bool parar = false;
    // The tables with an accepted element in this pass, in the order first seen.
    std::vector<std::string> aceitas;
    for (const TElementoFila& e : fila) {
        if (estado.Parar.load()) {
            parar = true;
            break;
        }
        if (!e.Enviavel() || !MetodoValido(e.Metodo)) continue;
        // The session now belongs to another company: its token must not carry this one's
        // changes (they would be refused and lost). They wait for that company's next pass.
        if (EmpresaId() != empresa) {
            parar = true;
            break;
        }
        const std::string tabela = CodificarUrl(e.Tabela);
        const std::string caminhoRest =
            e.Metodo == "POST" ? "/rest/v1/" + tabela
                               : "/rest/v1/" + tabela + "?id=eq." + CodificarUrl(e.Id) +
                                     "&empresa_id=eq." + CodificarUrl(empresa);
        const TRespostaHttp r =
            ChamarApiComRenovacao(e.Metodo, caminhoRest, "{" + e.Corpo + "}", "return=minimal");
        const bool respondeu = r.Respondeu;
        const int status = r.Status;
        const std::string& resposta = r.Corpo;
        if (!respondeu) {
            definirErro("sem conexão com o servidor");
            parar = true;
            break;
        }
        if (status == 401) {
            // The renewal did not help: the login expired. Nothing was judged by the server,
            // so the change waits for the next sign-in.
            definirErro("sua entrada venceu: entre de novo para enviar as alterações guardadas");
            parar = true;
            break;
        }
        const bool aceito =
            status == 200 || status == 201 || status == 204 ||
            (e.Metodo == "POST" && status == 409 && resposta.find("pkey") != std::string::npos);
        if (aceito) {
            ++enviados;
            definirErro("");
            if (std::find(aceitas.begin(), aceitas.end(), e.Tabela) == aceitas.end())
                aceitas.push_back(e.Tabela);
            if (const TAposEnvio ganchos = GanchosDe(estado, e.Tabela); ganchos.AoAceitar)
                ganchos.AoAceitar({e.Id, e.Metodo, status});
        } else {
            std::string linha = resposta;
            for (char& c : linha)
                if (c == '\r' || c == '\n') c = ' ';
            const std::string st = std::to_string(status);
            {
                std::lock_guard<std::mutex> trava(estado.Trava);
                if (e.Metodo == "POST") estado.CriacoesRecusadas += e.Tabela + "|" + e.Id + ";";
                estado.UltimoErro = "o servidor recusou (" + st + "): " + Primeiros(linha, 160);
            }
            avisos += "Uma alteração (" + e.Tabela + ") foi recusada pelo servidor (" + st +
                      ") e não foi enviada. " + Primeiros(resposta, 160) + " ";
        }
        feitos.push_back({e.Tabela, e.Id, e.Corpo});
    }

    for (const std::string& tabela : aceitas)
        if (const TAposEnvio ganchos = GanchosDe(estado, tabela); ganchos.AoTerminarPassada)
            ganchos.AoTerminarPassada();

    if (!feitos.empty()) {
        // The queue may have changed during the pass: only what was sent, with the very body
        // that was sent, leaves it.
        std::lock_guard<std::mutex> trava(estado.Trava);
        TItensFila atual = LerFila(estado, caminho);
        for (const TFeito& f : feitos) {
            for (size_t i = atual.size(); i-- > 0;) {
                const TElementoFila& e = atual[i];
                if (e.Objeto && e.Tabela == f.Tabela && e.Id == f.Id && e.Corpo == f.Corpo)
                    atual.erase(atual.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
        GravarFila(estado, caminho, atual, nullptr);
    }
    return !parar;
}

// The sender thread: one pass, tied to the company it was started for.
class TFioFila {
public:
    TFioFila(std::string empresa, std::string caminho)
        : FEmpresa(std::move(empresa)), FCaminho(std::move(caminho)) {}
    ~TFioFila() { Aguardar(); }
    TFioFila(const TFioFila&) = delete;
    TFioFila& operator=(const TFioFila&) = delete;

    void Iniciar() {
        FFio = std::thread([this] { Execute(); });
    }
    void Aguardar() {
        if (FFio.joinable()) FFio.join();
    }

private:
    void Execute() {
        TEstadoFila& estado = EstadoFila();
        try {
            int enviados = 0;
            std::string avisos;
            EnviarFilaDe(FEmpresa, FCaminho, enviados, avisos);
            if (!avisos.empty()) {
                std::lock_guard<std::mutex> trava(estado.Trava);
                estado.Avisos += avisos;
            }
        } catch (...) {
            // A pass that fails ends quietly; what was not sent stays queued.
        }
        estado.Enviando.store(false);
    }

    std::string FEmpresa;
    std::string FCaminho;
    std::thread FFio;
};

}  // namespace

std::string CaminhoFilaDe(const std::string& empresa) {
    if (empresa.empty()) return {};
    return ObterPastaDados() + "fila-" + empresa + ".json";
}

std::string CaminhoFila() {
    return CaminhoFilaDe(EmpresaId());
}

bool EnfileirarAlteracao(const std::string& tabela, const std::string& id,
                         const std::string& metodo, const std::string& corpo, std::string* erro) {
    if (erro) erro->clear();
    const std::string caminho = CaminhoFila();
    if (caminho.empty()) {
        if (erro) *erro = "Nenhuma empresa conectada: a alteração não foi guardada.";
        return false;
    }
    TEstadoFila& estado = EstadoFila();
    std::lock_guard<std::mutex> trava(estado.Trava);
    TItensFila itens = LerFila(estado, caminho);
    TirarDaFila(itens, tabela, id);
    itens.push_back(NovoElemento(tabela, id, metodo, corpo));
    return GravarFila(estado, caminho, itens, erro);
}

void RegistrarAposEnvio(const std::string& tabela, TAposEnvio ganchos) {
    TEstadoFila& estado = EstadoFila();
    std::lock_guard<std::mutex> trava(estado.TravaGanchos);
    if (ganchos.AoAceitar || ganchos.AoTerminarPassada)
        estado.Ganchos[tabela] = std::move(ganchos);
    else
        estado.Ganchos.erase(tabela);
}

bool RemoverDaFila(const std::string& tabela, const std::string& id, std::string* erro) {
    if (erro) erro->clear();
    const std::string caminho = CaminhoFila();
    if (caminho.empty()) return true;
    TEstadoFila& estado = EstadoFila();
    std::lock_guard<std::mutex> trava(estado.Trava);
    if (!ExisteFila(estado, caminho)) return true;
    TItensFila itens = LerFila(estado, caminho);
    if (TirarDaFila(itens, tabela, id) == 0) return true;
    return GravarFila(estado, caminho, itens, erro);
}

bool TemPostNaFila(const std::string& tabela, const std::string& id) {
    const std::string caminho = CaminhoFila();
    if (caminho.empty()) return false;
    TEstadoFila& estado = EstadoFila();
    std::lock_guard<std::mutex> trava(estado.Trava);
    for (const TElementoFila& e : LerFila(estado, caminho))
        if (e.Objeto && e.Tabela == tabela && e.Id == id && e.Metodo == "POST") return true;
    return false;
}

int ContarItensFila() {
    const std::string caminho = CaminhoFila();
    if (caminho.empty()) return 0;
    TEstadoFila& estado = EstadoFila();
    std::lock_guard<std::mutex> trava(estado.Trava);
    return static_cast<int>(LerFila(estado, caminho).size());
}

void IniciarEnvioFila() {
    TEstadoFila& estado = EstadoFila();
    if (estado.Enviando.load()) return;
    const std::string empresa = EmpresaId();
    const std::string caminho = CaminhoFilaDe(empresa);
    if (caminho.empty()) return;
    {
        std::lock_guard<std::mutex> trava(estado.Trava);
        auto it = estado.NaoGravadas.find(caminho);
        if (it != estado.NaoGravadas.end()) {
            const TItensFila itens = it->second;
            GravarFila(estado, caminho, itens, nullptr);
        }
        if (!ExisteFila(estado, caminho)) return;
    }
    std::lock_guard<std::mutex> trava(estado.TravaDono);
    if (estado.Enviando.load()) return;
    estado.Fio.reset();  // the previous pass has ended: join it
    estado.Parar.store(false);
    estado.Enviando.store(true);
    try {
        estado.Fio = std::make_unique<TFioFila>(empresa, caminho);
        estado.Fio->Iniciar();
    } catch (const std::system_error&) {
        estado.Fio.reset();
        estado.Enviando.store(false);  // no thread: the next start tries again
    }
}

bool FilaEnviando() {
    return EstadoFila().Enviando.load();
}

std::string ObterUltimoErroFila() {
    TEstadoFila& estado = EstadoFila();
    std::lock_guard<std::mutex> trava(estado.Trava);
    return estado.UltimoErro;
}

std::string PegarAvisosFila() {
    TEstadoFila& estado = EstadoFila();
    std::lock_guard<std::mutex> trava(estado.Trava);
    std::string avisos;
    avisos.swap(estado.Avisos);
    return avisos;
}

std::string PegarCriacoesRecusadas() {
    TEstadoFila& estado = EstadoFila();
    std::lock_guard<std::mutex> trava(estado.Trava);
    std::string criacoes;
    criacoes.swap(estado.CriacoesRecusadas);
    return criacoes;
}

bool EnviarFila(int& enviados, std::string& avisos) {
    const std::string empresa = EmpresaId();
    return EnviarFilaDe(empresa, CaminhoFilaDe(empresa), enviados, avisos);
}

void AguardarEnvioFila() {
    TEstadoFila& estado = EstadoFila();
    std::lock_guard<std::mutex> trava(estado.TravaDono);
    estado.Fio.reset();
}

void EncerrarFila() {
    TEstadoFila& estado = EstadoFila();
    estado.Parar.store(true);
    AguardarEnvioFila();
    estado.Parar.store(false);
}

}  // namespace ov
