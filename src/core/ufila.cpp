#include "core/ufila.h"

#include "core/uapi.h"
#include "core/uarquivos.h"
#include "core/utrabalho.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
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

// Elements of the file that must go once it can be read again: every element of a record
// (a removal), or only the one with the very body that was sent (a sender pass).
struct TRemocaoFila {
    std::string Tabela, Id;
    bool SoEsteCorpo = false;
    std::string Corpo;
    bool Pega(const TElementoFila& e) const {
        return e.Objeto && e.Tabela == Tabela && e.Id == Id && (!SoEsteCorpo || e.Corpo == Corpo);
    }
};

// What memory holds of a queue the disk did not take, with the message shown meanwhile.
struct TFilaNaMemoria {
    // true: the file could not be written; Itens is the whole queue as the file should hold
    // it. false: the file could not be read; Itens holds only the changes made since (to go
    // after the file's elements) and Remocoes what must leave the file.
    bool Completa = true;
    TItensFila Itens;
    std::vector<TRemocaoFila> Remocoes;
    std::string Erro;
};

// Everything the queue shares between the user-interface thread and the sender. Never
// destroyed: the program's ordered shutdown stops the sender (EncerrarFila), so the process's
// exit has nothing left to do here.
struct TEstadoFila {
    std::mutex Trava;  // the file, the texts below and NaMemoria
    // Queues (by path) the disk did not take, written or read.
    std::map<std::string, TFilaNaMemoria> NaMemoria;
    // The sender's last problem (no answer, expired login, refusal); emptied by an accepted
    // element. A problem of the disk (in NaMemoria) comes first when reporting.
    std::string ErroEnvio;
    std::string Avisos;
    std::string CriacoesRecusadas;

    // Passes in a row in which the server failed (5xx) on an element, by FalhaChave.
    std::map<std::string, int> FalhasServidor;

    std::atomic<bool> Enviando{false};
    std::atomic<bool> Parar{false};

    std::mutex TravaGanchos;  // Ganchos and AoRecusar
    std::map<std::string, TAposEnvio> Ganchos;
    std::map<std::string, std::function<void(const std::string&)>> AoRecusar;

    std::mutex TravaDono;  // the sender's worker
    TTrabalho<void> Fio;
};

TEstadoFila& EstadoFila() {
    static TEstadoFila& estado = *new TEstadoFila;
    return estado;
}

bool SoBrancos(std::string_view t) {
    for (char c : t)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
    return true;
}

// The file as the queue finds it: Lido (also when missing or blank: an empty queue),
// Danificado (read whole, but not a JSON array: it counts as empty and is moved aside before
// the next write) or Ilegivel (could not be read at all: nothing is known of what it holds,
// so it is neither moved nor overwritten; Erro says why).
enum class TEstadoArquivoFila { Lido, Danificado, Ilegivel };
struct TArquivoFila {
    TEstadoArquivoFila Estado = TEstadoArquivoFila::Lido;
    TItensFila Itens;
    std::string Erro;
};

TArquivoFila LerArquivoFila(const std::string& caminho) {
    TArquivoFila arquivo;
    std::string texto;
    const TLeitura leitura = LerArquivoLimitado(caminho, kLimiteArquivoFila, texto);
    if (leitura.Falhou()) {
        arquivo.Estado = TEstadoArquivoFila::Ilegivel;
        arquivo.Erro = leitura.Erro;
        return arquivo;
    }
    if (SoBrancos(texto)) return arquivo;
    TDocumentoJson doc;
    TListaElementosJson lista;
    if (!doc.Analisar(texto) || !doc.EhLista() ||
        doc.Raiz().get_array().get(lista) != simdjson::SUCCESS) {
        arquivo.Estado = TEstadoArquivoFila::Danificado;
        return arquivo;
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
        arquivo.Itens.push_back(std::move(e));
    }
    return arquivo;
}

std::string MensagemGravacaoFila(const std::string& falha) {
    return "A fila de alterações não pôde ser gravada no disco. " + falha +
           " As alterações continuam guardadas na memória e serão gravadas na próxima tentativa; "
           "não feche o programa antes disso.";
}

std::string MensagemLeituraFila(const std::string& falha) {
    return "A fila de alterações não pôde ser lida do disco. " + falha +
           " O arquivo foi deixado como está e nenhuma alteração dele foi descartada; as "
           "alterações novas continuam guardadas na memória e serão gravadas quando o arquivo "
           "puder ser lido; não feche o programa antes disso.";
}

bool ExisteFila(TEstadoFila& estado, const std::string& caminho) {
    if (estado.NaMemoria.count(caminho)) return true;
    struct stat st {};
    return ::lstat(caminho.c_str(), &st) == 0;
}

std::string CarimboUtc() {
    std::time_t agora = std::time(nullptr);
    std::tm t{};
    ::gmtime_r(&agora, &t);
    char texto[32];
    std::strftime(texto, sizeof texto, "%Y%m%d-%H%M%S", &t);
    return texto;
}

// Moves a damaged queue file (read whole, not a JSON array) aside so that writing a new queue
// never destroys it, and leaves a notice. False with a message when the move failed.
bool GuardarFilaDanificada(TEstadoFila& estado, const std::string& caminho, std::string& falha) {
    const std::string base = caminho + ".corrompido-" + CarimboUtc();
    std::string destino = base;
    struct stat st {};
    for (int n = 2; ::lstat(destino.c_str(), &st) == 0; ++n)
        destino = base + "-" + std::to_string(n);
    // A rename needs no free space, so even a full disk keeps the old content.
    if (::rename(caminho.c_str(), destino.c_str()) != 0) {
        falha = "Não foi possível guardar à parte o arquivo da fila ilegível " + caminho + ": " +
                DescreverErroArquivo(errno) + ".";
        return false;
    }
    estado.Avisos +=
        "O arquivo da fila de alterações estava danificado e foi guardado à parte "
        "como " +
        destino + "; as alterações dele não serão enviadas. ";
    return true;
}

// Writes the queue of a path (caller holds the lock). The file as it is now decides: a
// damaged one is moved aside first; one that cannot be read is not overwritten (it may hold
// changes this copy does not know of). On failure the queue stays in memory as what the file
// should hold, and erro says so; a good write lets memory go, and with it its message.
bool GravarFila(TEstadoFila& estado, const std::string& caminho, const TItensFila& itens,
                std::string* erro) {
    std::string texto = "[";
    for (size_t i = 0; i < itens.size(); ++i) {
        if (i) texto += ',';
        texto += itens[i].Json;
    }
    texto += ']';
    const TArquivoFila atual = LerArquivoFila(caminho);
    std::string falha;
    bool gravou = false;
    if (atual.Estado == TEstadoArquivoFila::Ilegivel)
        falha = atual.Erro;
    else if (atual.Estado == TEstadoArquivoFila::Lido ||
             GuardarFilaDanificada(estado, caminho, falha))
        gravou = GravarArquivoAtomico(caminho, texto, &falha);
    if (gravou) {
        estado.NaMemoria.erase(caminho);
        return true;
    }
    TFilaNaMemoria memoria;
    memoria.Completa = true;
    memoria.Itens = itens;
    memoria.Erro = atual.Estado == TEstadoArquivoFila::Ilegivel ? MensagemLeituraFila(falha)
                                                                : MensagemGravacaoFila(falha);
    if (erro) *erro = memoria.Erro;
    estado.NaMemoria[caminho] = std::move(memoria);
    return false;
}

// The file's elements with memory's changes since put on top: what the removals name goes;
// an element replaced by a newer change of its record goes - except a creation followed by an
// edit (the edit was made without knowing of the waiting creation, which must still go
// first) -; the newer changes follow in their order.
TItensFila JuntarComMemoria(const TItensFila& doArquivo, const TFilaNaMemoria& memoria) {
    TItensFila juntos;
    juntos.reserve(doArquivo.size() + memoria.Itens.size());
    for (const TElementoFila& e : doArquivo) {
        if (e.Objeto) {
            const auto removida = std::find_if(memoria.Remocoes.begin(), memoria.Remocoes.end(),
                                               [&](const TRemocaoFila& r) { return r.Pega(e); });
            if (removida != memoria.Remocoes.end()) continue;
            const auto novo = std::find_if(
                memoria.Itens.begin(), memoria.Itens.end(), [&](const TElementoFila& n) {
                    return n.Objeto && n.Tabela == e.Tabela && n.Id == e.Id;
                });
            if (novo != memoria.Itens.end() && !(e.Metodo == "POST" && novo->Metodo != "POST"))
                continue;
        }
        juntos.push_back(e);
    }
    juntos.insert(juntos.end(), memoria.Itens.begin(), memoria.Itens.end());
    return juntos;
}

// The queue of a path as every operation sees it (caller holds the lock).
struct TVistaFila {
    TItensFila Itens;
    // The file cannot be read: Itens holds only the changes made since, and what must leave
    // the file waits in NaMemoria. Nothing is sent meanwhile: the file's elements go first.
    bool Parcial = false;
};

// The memory's whole copy after a failed write; else the file. When the file could not be
// read before and now can, memory's changes are put on top of it and written (memory then
// lets go). When it cannot be read now, the failure is kept with its message and the view is
// partial.
TVistaFila LerFila(TEstadoFila& estado, const std::string& caminho) {
    auto it = estado.NaMemoria.find(caminho);
    if (it != estado.NaMemoria.end() && it->second.Completa) return {it->second.Itens, false};
    TArquivoFila arquivo = LerArquivoFila(caminho);
    if (arquivo.Estado == TEstadoArquivoFila::Ilegivel) {
        TFilaNaMemoria& memoria = estado.NaMemoria[caminho];
        memoria.Completa = false;
        memoria.Erro = MensagemLeituraFila(arquivo.Erro);
        return {memoria.Itens, true};
    }
    if (it == estado.NaMemoria.end()) return {std::move(arquivo.Itens), false};
    TItensFila juntos = JuntarComMemoria(arquivo.Itens, it->second);
    if (it->second.Itens.empty() && it->second.Remocoes.empty())
        estado.NaMemoria.erase(it);  // nothing came meanwhile: nothing to write
    else
        GravarFila(estado, caminho, juntos, nullptr);  // on failure memory keeps it whole
    return {std::move(juntos), false};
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

// A server that fails (5xx) says nothing against the change: it waits for the next pass, and
// the pass stops there as without an answer. An element the server failed on in this many
// passes in a row no longer stops a pass: the pass goes on past it, and when another change
// goes through in that pass the server works and this change is what it fails on. It is then
// set aside (SepararElementos) instead of holding the queue for ever. When nothing else goes
// through (an outage, or nothing else is queued) it stays for the next pass.
constexpr int kPassadasFalhaServidor = 5;

std::string FalhaChave(const std::string& caminho, const TElementoFila& e) {
    return caminho + '\n' + e.Tabela + '\n' + e.Id + '\n' + e.Corpo;
}

// The file beside the queue that keeps the changes set aside, in the queue's own element
// format, so that nothing the server refused or kept failing on is lost.
std::string CaminhoSeparadas(const std::string& caminho) {
    return caminho + ".separadas";
}

// An element to be set aside at the end of a pass: one the backend refused, or one the server
// failed on in kPassadasFalhaServidor passes in a row.
struct TSeparada {
    const TElementoFila* Elemento = nullptr;
    int Status = 0;
    bool Recusada = false;
    std::string Motivo;  // of a refusal: "(<status>)" or "(<status>): <the backend's message>"
    int Vezes = 0;       // of a failure: the passes in a row
};

// Appends the elements to the set-aside file (caller holds the lock). False, writing nothing,
// when the file cannot be read or written: the elements then stay in the queue.
bool SepararElementos(const std::string& caminho, const std::vector<TSeparada>& separadas) {
    const std::string destino = CaminhoSeparadas(caminho);
    const TArquivoFila atual = LerArquivoFila(destino);
    if (atual.Estado != TEstadoArquivoFila::Lido) return false;
    std::string texto = "[";
    for (const TElementoFila& e : atual.Itens)
        texto += (texto.size() > 1 ? "," : "") + e.Json;
    for (const TSeparada& f : separadas)
        texto += (texto.size() > 1 ? "," : "") + f.Elemento->Json;
    texto += ']';
    return GravarArquivoAtomico(destino, texto);
}

// The reply's first 160 bytes on one line, for the last error.
std::string LinhaDaResposta(const std::string& resposta) {
    std::string linha = resposta;
    for (char& c : linha)
        if (c == '\r' || c == '\n') c = ' ';
    return Primeiros(linha, 160);
}

// The backend words a refusal as a JSON object ({"code", "message", ...}).
bool RecusaDoBackend(const std::string& resposta) {
    TDocumentoJson doc;
    return doc.Analisar(resposta) && doc.EhObjeto();
}

// What the backend answers an accepted write with: nothing (return=minimal), or its JSON (an
// object or a list). Anything else under a 2xx (a login portal, a wrong address's site) came
// from something that is not the backend: the change did not reach it.
bool AceiteDoBackend(const std::string& resposta) {
    if (SoBrancos(resposta)) return true;
    TDocumentoJson doc;
    return doc.Analisar(resposta) && (doc.EhObjeto() || doc.EhLista());
}

// A refusal as the texts show it: "(<status>)", and the backend's own message after it when it
// gave one - one line, at most 160 bytes -, never its raw JSON.
std::string MotivoDaRecusa(int status, const std::string& resposta) {
    std::string motivo = "(" + std::to_string(status) + ")";
    TDocumentoJson doc;
    if (doc.Analisar(resposta) && doc.EhObjeto()) {
        const std::string mensagem = LinhaDaResposta(LerTextoJson(doc.Raiz(), "message"));
        if (!SoBrancos(mensagem)) motivo += ": " + mensagem;
    }
    return motivo;
}

// A text ended as a sentence: a full stop unless it has one.
std::string FecharFrase(const std::string& texto) {
    if (!texto.empty() && (texto.back() == '.' || texto.back() == '!' || texto.back() == '?'))
        return texto;
    return texto + ".";
}

// What the shop is told of the changes a pass set aside (separou) or could not set aside (the
// refused ones then stay queued; the failing ones are not told). One change: its sentences. More
// than one: the place once and a line for each, so that the notice stays short enough to read.
std::string AvisoDasSeparadas(const std::vector<TSeparada>& separar, bool separou,
                              const std::string& destino) {
    std::vector<const TSeparada*> ditas;
    for (const TSeparada& f : separar)
        if (f.Recusada || separou) ditas.push_back(&f);
    if (ditas.size() == 1) {
        const TSeparada& f = *ditas.front();
        const std::string& tabela = f.Elemento->Tabela;
        if (f.Recusada)
            return FecharFrase("Uma alteração (" + tabela + ") foi recusada pelo servidor " +
                               f.Motivo) +
                   (separou
                        ? " Ela foi guardada à parte em " + destino + " e não será mais enviada. "
                        : " Ela não pôde ser guardada à parte em " + destino +
                              " e continua na fila. ");
        return "Uma alteração (" + tabela + ") falhou no servidor (" + std::to_string(f.Status) +
               ") em " + std::to_string(f.Vezes) +
               " tentativas seguidas e foi guardada à parte em " + destino +
               "; ela não será mais enviada. ";
    }
    if (ditas.empty()) return {};
    std::string lista;
    for (const TSeparada* f : ditas) {
        std::string linha = f->Recusada
                                ? f->Elemento->Tabela + ", recusada pelo servidor " + f->Motivo
                                : f->Elemento->Tabela + ", que falhou no servidor (" +
                                      std::to_string(f->Status) + ") em " +
                                      std::to_string(f->Vezes) + " tentativas seguidas";
        while (!linha.empty() && linha.back() == '.')
            linha.pop_back();
        lista += (lista.empty() ? "" : "; ") + linha;
    }
    const std::string quantas = std::to_string(ditas.size());
    if (separou)
        return FecharFrase(quantas + " alterações foram guardadas à parte em " + destino +
                           " e não serão mais enviadas: " + lista) +
               " ";
    return FecharFrase(quantas +
                       " alterações foram recusadas pelo servidor e não puderam ser "
                       "guardadas à parte em " +
                       destino + "; continuam na fila: " + lista) +
           " ";
}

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
        TVistaFila vista = LerFila(estado, caminho);
        // The file cannot be read: its elements go first, so nothing goes before it reads
        // again (its message is the queue's error meanwhile).
        if (vista.Parcial) return false;
        fila = std::move(vista.Itens);
    }

    auto definirErro = [&](const std::string& texto) {
        std::lock_guard<std::mutex> trava(estado.Trava);
        estado.ErroEnvio = texto;
    };

    std::vector<TFeito> feitos;
    // Elements the server failed on in kPassadasFalhaServidor passes or more, passed over.
    std::vector<TSeparada> falhas;
    // Elements the backend refused.
    std::vector<TSeparada> recusadas;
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
        const int falhou = respondeu ? status : r.StatusInesperado;
        // Sent only when the backend itself said so: a 2xx whose body is not its own (a login
        // portal, a wrong address's site) did not reach it.
        const bool aceito =
            (ConferirResposta(r, {200, 201, 204}) && AceiteDoBackend(resposta)) ||
            (e.Metodo == "POST" && ConferirResposta(r, {409}) && RecusaDoBackend(resposta) &&
             resposta.find("pkey") != std::string::npos);
        // Only the backend refuses, with its own JSON error. Any other answer (a proxy's page,
        // a wrong address's 404, a status the client does not take) judged nothing: the change
        // stays, as after a server failure.
        const bool falhaServidor = falhou >= 500 && falhou <= 599;
        const bool semJulgamento = !aceito && !falhaServidor &&
                                   ((respondeu && status != 401 && !RecusaDoBackend(resposta)) ||
                                    (!respondeu && falhou != 0));
        if (falhaServidor || semJulgamento) {
            std::string texto =
                semJulgamento ? "resposta inesperada do servidor (" + SentidoDoStatus(falhou) + ")"
                              : "o servidor falhou (" + std::to_string(falhou) + ")";
            if (!resposta.empty()) texto += ": " + LinhaDaResposta(resposta);
            definirErro(texto);
            int vezes = 0;
            {
                std::lock_guard<std::mutex> trava(estado.Trava);
                vezes = ++estado.FalhasServidor[FalhaChave(caminho, e)];
            }
            if (vezes < kPassadasFalhaServidor) {
                parar = true;
                break;
            }
            falhas.push_back({&e, falhou, false, {}, vezes});
            continue;
        }
        {
            std::lock_guard<std::mutex> trava(estado.Trava);
            estado.FalhasServidor.erase(FalhaChave(caminho, e));
        }
        if (!respondeu) {
            // An answer over the size limit came from a server that is there: it says so.
            // Anything else is no answer at all.
            const std::string grande = kErroRespostaGrande;
            std::string texto = "sem conexão com o servidor";
            if (r.Erro.rfind(grande, 0) == 0) {
                texto = r.Erro.substr(grande.size());
                if (!texto.empty() && texto.back() == '.') texto.pop_back();
                if (!texto.empty() && texto[0] >= 'A' && texto[0] <= 'Z')
                    texto[0] = static_cast<char>(texto[0] - 'A' + 'a');
            }
            definirErro(texto);
            parar = true;
            break;
        }
        if (ConferirResposta(r, {401})) {
            // The renewal did not help: the login expired. Nothing was judged by the server,
            // so the change waits for the next sign-in.
            definirErro("sua entrada venceu: entre de novo para enviar as alterações guardadas");
            parar = true;
            break;
        }
        if (aceito) {
            ++enviados;
            definirErro("");
            if (std::find(aceitas.begin(), aceitas.end(), e.Tabela) == aceitas.end())
                aceitas.push_back(e.Tabela);
            if (const TAposEnvio ganchos = GanchosDe(estado, e.Tabela); ganchos.AoAceitar)
                ganchos.AoAceitar({e.Id, e.Metodo, status});
            feitos.push_back({e.Tabela, e.Id, e.Corpo});
        } else {
            // Refused by the backend: never sent again, yet kept beside the queue (at the end
            // of the pass), so the shop can see what it was.
            const std::string motivo = MotivoDaRecusa(status, resposta);
            definirErro("o servidor recusou " + motivo);
            recusadas.push_back({&e, status, true, motivo, 0});
        }
    }

    for (const std::string& tabela : aceitas)
        if (const TAposEnvio ganchos = GanchosDe(estado, tabela); ganchos.AoTerminarPassada)
            ganchos.AoTerminarPassada();

    // What leaves the queue for the file beside it: every refusal, and - only when another
    // change went through, so the server works and these are what it fails on - the changes
    // it kept failing on. They are on disk before they leave the queue; when the disk does not
    // take them, they stay queued.
    std::vector<TSeparada> separar = recusadas;
    if (enviados > 0) separar.insert(separar.end(), falhas.begin(), falhas.end());
    if (!separar.empty() || !falhas.empty()) {
        std::lock_guard<std::mutex> trava(estado.Trava);
        const bool separou = !separar.empty() && SepararElementos(caminho, separar);
        const std::string destino = CaminhoSeparadas(caminho);
        avisos += AvisoDasSeparadas(separar, separou, destino);
        for (const TSeparada& f : separar) {
            const TElementoFila& e = *f.Elemento;
            if (!separou) continue;
            // A refused creation's record goes from the local list, since the server never
            // had it.
            estado.FalhasServidor.erase(FalhaChave(caminho, e));
            if (e.Metodo == "POST") estado.CriacoesRecusadas += e.Tabela + "|" + e.Id + ";";
            feitos.push_back({e.Tabela, e.Id, e.Corpo});
        }
        if (!falhas.empty() && (enviados == 0 || !separou)) {
            parar = true;  // they stay for the next pass
            const TSeparada& f = falhas.front();
            estado.ErroEnvio = "o servidor falhou (" + std::to_string(f.Status) + ") em " +
                               std::to_string(f.Vezes) + " tentativas seguidas";
        }
    }

    if (!feitos.empty()) {
        // The queue may have changed during the pass: only what was sent, with the very body
        // that was sent, leaves it.
        std::lock_guard<std::mutex> trava(estado.Trava);
        TVistaFila atual = LerFila(estado, caminho);
        auto tirarFeitos = [&](TItensFila& itens) {
            for (const TFeito& f : feitos) {
                for (size_t i = itens.size(); i-- > 0;) {
                    const TElementoFila& e = itens[i];
                    if (e.Objeto && e.Tabela == f.Tabela && e.Id == f.Id && e.Corpo == f.Corpo)
                        itens.erase(itens.begin() + static_cast<std::ptrdiff_t>(i));
                }
            }
        };
        if (atual.Parcial) {
            // The file stopped being readable during the pass: what was sent leaves it (only
            // with the body that was sent) once it reads again.
            TFilaNaMemoria& memoria = estado.NaMemoria[caminho];
            tirarFeitos(memoria.Itens);
            for (const TFeito& f : feitos)
                memoria.Remocoes.push_back({f.Tabela, f.Id, true, f.Corpo});
        } else {
            tirarFeitos(atual.Itens);
            GravarFila(estado, caminho, atual.Itens, nullptr);
        }
    }
    return !parar;
}

// The sender's job: one pass, tied to the company it was started for. It never looks at the
// worker's stop token: only EncerrarFila's flag ends a pass, between two elements, so what a
// pass began to send is judged before it ends.
void PassarFila(const std::string& empresa, const std::string& caminho) {
    TEstadoFila& estado = EstadoFila();
    try {
        int enviados = 0;
        std::string avisos;
        EnviarFilaDe(empresa, caminho, enviados, avisos);
        if (!avisos.empty()) {
            std::lock_guard<std::mutex> trava(estado.Trava);
            estado.Avisos += avisos;
        }
    } catch (...) {
        // A pass that fails ends quietly; what was not sent stays queued.
    }
    estado.Enviando.store(false);
}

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
    TVistaFila vista = LerFila(estado, caminho);
    TirarDaFila(vista.Itens, tabela, id);
    vista.Itens.push_back(NovoElemento(tabela, id, metodo, corpo));
    if (vista.Parcial) {
        // The file is left alone; the change waits in memory and goes on top of the file as
        // soon as it reads again.
        TFilaNaMemoria& memoria = estado.NaMemoria[caminho];
        memoria.Itens = std::move(vista.Itens);
        if (erro) *erro = memoria.Erro;
        return false;
    }
    return GravarFila(estado, caminho, vista.Itens, erro);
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
    TVistaFila vista = LerFila(estado, caminho);
    if (vista.Parcial) {
        TFilaNaMemoria& memoria = estado.NaMemoria[caminho];
        TirarDaFila(memoria.Itens, tabela, id);
        memoria.Remocoes.push_back({tabela, id, false, {}});
        if (erro) *erro = memoria.Erro;
        return false;
    }
    if (TirarDaFila(vista.Itens, tabela, id) == 0) return true;
    return GravarFila(estado, caminho, vista.Itens, erro);
}

bool TemPostNaFila(const std::string& tabela, const std::string& id) {
    const std::string caminho = CaminhoFila();
    if (caminho.empty()) return false;
    TEstadoFila& estado = EstadoFila();
    std::lock_guard<std::mutex> trava(estado.Trava);
    for (const TElementoFila& e : LerFila(estado, caminho).Itens)
        if (e.Objeto && e.Tabela == tabela && e.Id == id && e.Metodo == "POST") return true;
    return false;
}

int ContarItensFila() {
    const std::string caminho = CaminhoFila();
    if (caminho.empty()) return 0;
    TEstadoFila& estado = EstadoFila();
    std::lock_guard<std::mutex> trava(estado.Trava);
    return static_cast<int>(LerFila(estado, caminho).Itens.size());
}

void IniciarEnvioFila() {
    TEstadoFila& estado = EstadoFila();
    if (estado.Enviando.load()) return;
    const std::string empresa = EmpresaId();
    const std::string caminho = CaminhoFilaDe(empresa);
    if (caminho.empty()) return;
    {
        std::lock_guard<std::mutex> trava(estado.Trava);
        // What the disk did not take is tried again: a whole copy is written; changes kept
        // while the file could not be read go on top of it when it reads now.
        auto it = estado.NaMemoria.find(caminho);
        if (it != estado.NaMemoria.end()) {
            if (it->second.Completa) {
                const TItensFila itens = it->second.Itens;
                GravarFila(estado, caminho, itens, nullptr);
            } else if (LerFila(estado, caminho).Parcial) {
                return;  // still unreadable: nothing can be sent
            }
        }
        if (!ExisteFila(estado, caminho)) return;
    }
    std::lock_guard<std::mutex> trava(estado.TravaDono);
    if (estado.Enviando.load()) return;
    estado.Fio.Descartar();  // the previous pass has ended: join it
    estado.Parar.store(false);
    estado.Enviando.store(true);
    estado.Fio.Iniciar([empresa, caminho] { PassarFila(empresa, caminho); });
    if (estado.Fio.Pronto()) {
        // Over already, or no thread could be started (Pegar then throws): either way no pass
        // is running, and the next start tries again.
        try {
            estado.Fio.Pegar();
        } catch (...) {
        }
        estado.Enviando.store(false);
    }
}

bool FilaEnviando() {
    return EstadoFila().Enviando.load();
}

std::string ObterUltimoErroFila() {
    TEstadoFila& estado = EstadoFila();
    std::lock_guard<std::mutex> trava(estado.Trava);
    // A queue the disk did not take comes first: its changes live only in this process and
    // are lost if it closes, which matters more than a pass that could not reach the server.
    // Its message goes with the first good write.
    for (const auto& [caminho, memoria] : estado.NaMemoria)
        if (!memoria.Erro.empty()) return memoria.Erro;
    return estado.ErroEnvio;
}

void EsquecerErroEnvioFila() {
    TEstadoFila& estado = EstadoFila();
    std::lock_guard<std::mutex> trava(estado.Trava);
    estado.ErroEnvio.clear();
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

void RegistrarAoRecusarCriacao(const std::string& tabela,
                               std::function<void(const std::string& id)> gancho) {
    TEstadoFila& estado = EstadoFila();
    std::lock_guard<std::mutex> trava(estado.TravaGanchos);
    if (gancho)
        estado.AoRecusar[tabela] = std::move(gancho);
    else
        estado.AoRecusar.erase(tabela);
}

void EntregarCriacoesRecusadas() {
    TEstadoFila& estado = EstadoFila();
    std::string recusadas = PegarCriacoesRecusadas();
    for (size_t fim; (fim = recusadas.find(';')) != std::string::npos;) {
        const std::string item = recusadas.substr(0, fim);
        recusadas.erase(0, fim + 1);
        const size_t barra = item.find('|');
        if (barra == std::string::npos) continue;
        std::function<void(const std::string&)> gancho;
        {
            std::lock_guard<std::mutex> trava(estado.TravaGanchos);
            const auto it = estado.AoRecusar.find(item.substr(0, barra));
            if (it != estado.AoRecusar.end()) gancho = it->second;
        }
        if (gancho) gancho(item.substr(barra + 1));
    }
}

bool EnviarFila(int& enviados, std::string& avisos) {
    const std::string empresa = EmpresaId();
    return EnviarFilaDe(empresa, CaminhoFilaDe(empresa), enviados, avisos);
}

void AguardarEnvioFila() {
    TEstadoFila& estado = EstadoFila();
    std::lock_guard<std::mutex> trava(estado.TravaDono);
    estado.Fio.Descartar();
}

void EncerrarFila() {
    TEstadoFila& estado = EstadoFila();
    estado.Parar.store(true);
    AguardarEnvioFila();
    estado.Parar.store(false);
}

}  // namespace ov
