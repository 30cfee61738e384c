#pragma once

// The local stores of products, customers and staff share one shape: the company's whole
// register in memory, a parallel list of normalised search texts, a copy file
// "<prefixo><empresa>.json" in the data folder, the paged load from the backend (pages of
// 1000), the reload rule of the searches and the hand-off of every change to the offline
// write queue. TCadastroLocal is that shape; each store gives it a traits class:
//
//   struct TTracosX {
//       using TRegistro = TX;
//       static constexpr const char* Prefixo = "x-";    // copy file "x-<empresa>.json"
//       static constexpr const char* Tabela = "x";      // backend table and queue tabela
//       static std::string CaminhoPagina(const std::string& empresaCodificada, int offset);
//       static TX Ler(const TElementoJson& objeto);      // server row and copy file element
//       static void Escrever(const TX& r, std::string& saida);  // appends the file's object
//       static std::string TextoBusca(const TX& r);      // JuntarTextoBusca of its fields
//       static void AcrescentarBusca(const TX& r, std::string& saida);  // the same, appended
//       static std::string_view Id(const TX& r);         // or a const std::string&
//   };
//
// The list belongs to the company it was filled for: when EmpresaId changes it is emptied
// before any use, and it is only ever written to its own company's file.
//
// Threads: a store and everything in it belongs to the user-interface thread; no other thread
// calls a member of it (debug builds check this). A full load that must not hold the window
// is split in two: BuscarDoServidor, static and pure (the company is an argument; it reads
// no store state and writes no file), runs on any thread and hands back the records; then
// InstalarCarga, on the interface thread, puts them in place. TCargaCadastro runs the first
// half on a one-shot worker and the second when its owner is told the first ended.

#include "core/uapi.h"
#include "core/uarquivos.h"
#include "core/ubusca.h"
#include "core/ufila.h"
#include "core/uindicebusca.h"
#include "core/ujson.h"
#include "core/utexto.h"
#include "core/utextocompacto.h"
#include "core/utrabalho.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <span>
#include <stop_token>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ov {

// Page size of the full loads.
inline constexpr int kTamanhoPaginaCadastro = 1000;
// A copy read from disk counts as 9.5 minutes old...
inline constexpr double kIdadeCopiaLocal = 0.0065972223;
// ...and an empty first-page search reloads a list older than 10 minutes.
inline constexpr double kIdadeRecarregar = 1.0 / 144.0;
// Records per page of a search.
inline constexpr size_t kTamanhoPaginaBusca = 50;

// A search that must wait for a store's load running on a worker shows it only once the wait
// has lasted this long.
inline constexpr std::chrono::milliseconds kEsperaSemAmpulheta{100};
// The window's sign of such a wait (the hourglass): called once the wait passed
// kEsperaSemAmpulheta; what it returns is held until the wait ends. The program sets it at
// start-up; without one nothing is shown.
using TSinalEsperaCarga = std::function<std::shared_ptr<void>()>;
void DefinirSinalEsperaCarga(TSinalEsperaCarga sinal);

template <class TTracos>
class TCargaCadastro;

namespace cadastro {

// The arena of a load's records (TCadastroLocal::TCarga), which only the load itself owns: a
// copy of the load copies the records, whose copies have texts of their own, and no arena.
struct TArenaDaCarga {
    std::unique_ptr<TArenaTextos> Arena;
    TArenaDaCarga() = default;
    TArenaDaCarga(TArenaDaCarga&&) noexcept = default;
    TArenaDaCarga& operator=(TArenaDaCarga&&) noexcept = default;
    TArenaDaCarga(const TArenaDaCarga&) {}
    // Assigned after the records (it comes after them in the load): those that borrowed from
    // the arena it had are gone by then.
    TArenaDaCarga& operator=(const TArenaDaCarga& outra) {
        if (this != &outra) Arena.reset();
        return *this;
    }
};

// Calls the sign of DefinirSinalEsperaCarga, when there is one.
std::shared_ptr<void> MostrarEsperaCarga();

// Takes the result of the job in hand, waiting for it when it is still running: a wait that
// lasts past kEsperaSemAmpulheta is shown (MostrarEsperaCarga) until it ends; a shorter one
// shows nothing. Not for the inside of another wait of the interface (DentroDaEsperaInterface):
// the thread would block there until the job ended, with the window frozen and its close
// unheard.
template <class T>
T PegarMostrandoEspera(TTrabalho<T>& trabalho) {
    std::shared_ptr<void> sinal;
    if (!trabalho.EsperarPor(kEsperaSemAmpulheta)) {
        sinal = MostrarEsperaCarga();
        // On the interface thread the windows keep painting meanwhile, and a close stops the
        // load (its request in flight too).
        // The job's end wakes the wait.
        trabalho.AcordarAoFicarPronto([] { AcordarEsperaInterface(); });
        EsperarNaInterface([&trabalho] { return trabalho.Pronto(); },
                           [&trabalho] { trabalho.PedirParada(); });
        trabalho.AcordarAoFicarPronto(nullptr);
    }
    return trabalho.Pegar();
}

// The path of one page of a full load: the columns, the company's rows in the given order,
// kTamanhoPaginaCadastro rows from offset on.
std::string CaminhoPagina(const char* tabela, const char* colunas, const char* ordem,
                          const std::string& empresaCodificada, int offset);

// Appends "nome": (the value follows), as the copy files write each member.
inline void Membro(std::string& s, const char* nome) {
    s += '"';
    s += nome;
    s += "\":";
}
// One record's JSON text appended to a string in one go: the room it can need is made once
// (Texto and Numero say how much each takes), and every piece is then written by pointer
// without a check of its own. The string gets its true size back at the end.
class TEscritaRegistro {
public:
    TEscritaRegistro(std::string& saida, size_t maximo) : FSaida(saida) {
        const size_t antes = saida.size();
        saida.resize(antes + maximo);
        FP = saida.data() + antes;
    }
    ~TEscritaRegistro() { FSaida.resize(static_cast<size_t>(FP - FSaida.data())); }
    TEscritaRegistro(const TEscritaRegistro&) = delete;
    TEscritaRegistro& operator=(const TEscritaRegistro&) = delete;

    // Room for a text's literal, and for a number.
    static size_t MaximoTexto(std::string_view texto) { return 6 * texto.size() + 2; }
    static constexpr size_t kMaximoNumero = kMaximoNumeroJson;

    template <size_t N>
    void Literal(const char (&texto)[N]) {
        std::memcpy(FP, texto, N - 1);
        FP += N - 1;
    }
    // A text that needs no escape (a member name of the code), as it is; room: its size.
    void Bruto(std::string_view texto) {
        std::memcpy(FP, texto.data(), texto.size());
        FP += texto.size();
    }
    void Texto(std::string_view texto) { FP = EscreverTextoJsonEm(FP, texto); }
    void Numero(double valor) { FP = EscreverNumeroJsonEm(FP, valor); }
    void Inteiro(int64_t valor) { FP = std::to_chars(FP, FP + kMaximoNumero, valor).ptr; }
    void Logico(bool valor) {
        if (valor)
            Literal("true");
        else
            Literal("false");
    }

private:
    std::string& FSaida;
    char* FP = nullptr;
};

// Appends "nome":"texto", for each pair, each followed by a comma.
void MembrosTexto(std::string& s,
                  std::span<const std::pair<const char*, const std::string*>> textos);

// Reads a JSON array of records: false when the text is not a JSON array. reservar(n) is
// called first with the number of elements, then ler(element) for each, in order.
template <class R, class F>
bool LerListaJsonTexto(const std::string& texto, R&& reservar, F&& ler) {
    TDocumentoJson doc;
    if (!doc.AnalisarNoLugar(texto) || !doc.EhLista()) return false;
    TListaElementosJson lista;
    if (doc.Raiz().get_array().get(lista) != simdjson::SUCCESS) return false;
    reservar(lista.size());
    for (TElementoJson el : lista)
        ler(el);
    return true;
}

// Whether a row of a full load is a record: an object whose "id" is a non-empty text and whose
// "nome" is a text. A row without them (or with another JSON type there) would install a
// blank record, which no edit could ever reach.
inline bool LinhaDeRegistro(const TElementoJson& el) {
    if (!el.is_object()) return false;
    simdjson::dom::element id, nome;
    std::string_view texto;
    return el["id"].get(id) == simdjson::SUCCESS &&
           id.get_string().get(texto) == simdjson::SUCCESS && !texto.empty() &&
           el["nome"].get(nome) == simdjson::SUCCESS && nome.is_string();
}

// The notice of a full load that left rows out.
inline std::string AvisoLinhasIgnoradas(const char* tabela, size_t quantas) {
    return "O servidor mandou " + std::to_string(quantas) + (quantas == 1 ? " linha" : " linhas") +
           " de " + tabela + " sem identificação ou sem nome; " +
           (quantas == 1 ? "ela ficou" : "elas ficaram") + " de fora da lista.";
}

// The message of a refused page of a full load. A 401 that the renewal did not get past means
// the session is over (a revoked or expired token), not a missing permission: nothing was
// being changed. Any other refusal as TraduzirErroServidor words it.
std::string RecusaDaCarga(const std::string& resposta, int status);

// Asks the system to back the memory of a large buffer not yet touched with large pages
// where it can (every small page it touches is advised, so that a buffer that starts on a
// large-page boundary gets its first large page too); nothing changes for what it holds.
void UsarPaginasGrandes(void* inicio, size_t bytes);

// The number of elements of tamanho bytes to ask for when at least n are wanted in a buffer
// of large pages: a request of several large pages is rounded up to whole ones (less the
// allocator's header), which the system then places at a large-page boundary, so that no
// small page is left at either end. Smaller requests are kept as they are.
size_t CapacidadeEmPaginasGrandes(size_t n, size_t tamanho);

// Room for at least n elements, made in large pages when the vector has to grow for it (the
// first fill then faults once per large page rather than once per small page).
template <class T>
void ReservarEmPaginasGrandes(std::vector<T>& v, size_t n) {
    if (v.capacity() >= n) return;
    v.reserve(CapacidadeEmPaginasGrandes(n, sizeof(T)));
    UsarPaginasGrandes(v.data(), v.capacity() * sizeof(T));
}

// A text made once and written to a file as it is.
class TTextoLista {
public:
    std::string_view Vista() const { return {FDados.get(), FTamanho}; }

private:
    friend TTextoLista MontarListaJson(size_t, const std::function<void(size_t, std::string&)>&);
    std::unique_ptr<char[]> FDados;
    size_t FTamanho = 0;
};
// The JSON array of quantidade elements, escrever(i, saida) appending element i: written in
// parts on several threads when there are many, then put together in one buffer.
TTextoLista MontarListaJson(size_t quantidade,
                            const std::function<void(size_t, std::string&)>& escrever);

// Consecutive elements of a JSON array, parsed together: elements Primeiro to Primeiro +
// Quantidade - 1, from the first one's start (blanks before it included) to the last one's end
// (the comma or bracket after it).
struct TLoteJson {
    size_t Primeiro = 0;
    size_t Inicio = 0;
    size_t Fim = 0;
    size_t Quantidade = 0;
};
// A copy file is scanned in pieces of this size (kept in the processor's cache while scanned).
inline constexpr size_t kPedacoLeituraLista = 256 * 1024;

// Finds the elements of a text that should hold one JSON array, without parsing them, and
// groups them into batches; elementos: how many there are. The text is scanned in pieces of
// pedaco bytes (a multiple of 64), as a file is read. False when its brackets, commas or
// strings already show it is no array (a text that passes may still hold a broken element,
// which LerElementosEmLotes finds).
bool SepararElementosLista(std::string_view texto, std::vector<TLoteJson>& lotes, size_t& elementos,
                           size_t pedaco = kPedacoLeituraLista);
// Parses the batches found by SepararElementosLista, on several threads when there are many,
// and calls ler(index, element) for each element - from several threads at once, each index
// once. False when some batch is not valid JSON: the whole text is then not a JSON array (the
// elements already read are to be thrown away). An exception of ler is thrown again here.
bool LerElementosEmLotes(std::string_view texto, const std::vector<TLoteJson>& lotes,
                         const std::function<void(size_t, const TElementoJson&)>& ler);

// What reading a copy file came to.
enum class TResultadoCopia {
    Lida,        // a JSON array: its batches found
    Nenhuma,     // no file, an empty one, or one that could not be read (leitura says why)
    Danificada,  // not a JSON array
};
// The same for a file opened for reading: it is read once in pieces to find the batches (the
// whole text is never held), and each batch is read again from the file when it is parsed.
TResultadoCopia SepararElementosArquivo(TArquivoLeitura& arquivo, std::vector<TLoteJson>& lotes,
                                        size_t& elementos, TLeitura& leitura);
bool LerElementosArquivo(const TArquivoLeitura& arquivo, const std::vector<TLoteJson>& lotes,
                         const std::function<void(size_t, const TElementoJson&)>& ler);

}  // namespace cadastro

template <class TTracos>
class TCadastroLocal {
public:
    using TRegistro = typename TTracos::TRegistro;
    using TRegistros = std::vector<TRegistro>;

    // ----- state (each reader first lets go of another company's list)

    const TRegistros& Registros() {
        ConferirEmpresa();
        return FRegistros;
    }
    const TIndiceBusca& Indice() {
        ConferirEmpresa();
        return FIndice;
    }
    // The list was filled in this run for the signed-in company (from the server or the
    // copy); saves go through the queue from then on.
    bool NaMemoria() {
        ConferirEmpresa();
        return FNaMemoria;
    }
    // The list counts as loaded for searching (a direct save on the server clears it).
    bool Carregados() {
        ConferirEmpresa();
        return FCarregados;
    }
    TDateTime CarregadosEm() {
        ConferirEmpresa();
        return FCarregadosEm;
    }
    void Invalidar() { FCarregados = false; }
    // Goes up with every change of the list (a fill, an emptying, a record changed, added or
    // removed, another company's list dropped): what is worked out from the whole list stays
    // good while it stays the same.
    uint64_t Versao() {
        ConferirEmpresa();
        return FVersao;
    }
    // The message of the last copy file that could not be written; empty after a good write.
    const std::string& ErroArquivo() const { return FErroArquivo; }
    // Why the last CarregarLocal found a copy file it could not use (unreadable, not a regular
    // file, too large, damaged); empty when it read one or there was none.
    const std::string& ErroLeitura() const { return FErroLeitura; }
    // How many rows the last installed load from the server left out, in words; empty when
    // it left none out.
    const std::string& AvisoCarga() const { return FAvisoCarga; }

    // Empties the list and its flags (also done by itself when the company changes). The
    // memory of the list, of its texts and of its search index stays with the store for the
    // next fill.
    void Limpar() {
        GuardarRegistrosLivres(std::move(FRegistros));
        FRegistros = TRegistros();
        if (FArena) FArenaLivre = std::move(FArena);
        FIndice.Esvaziar();
        ++FVersao;
        FNaMemoria = false;
        FCarregados = false;
        FCarregadosEm = 0;
        FAvisoCarga.clear();
    }

    static std::string CaminhoLocalDe(const std::string& empresa) {
        if (empresa.empty()) return {};
        return CaminhoNaPastaDados(TTracos::Prefixo + empresa + ".json");
    }
    // The copy file of the signed-in company; empty without one or without a usable data
    // folder.
    std::string CaminhoLocal() { return CaminhoLocalDe(EmpresaId()); }

    // ----- filling

    // What a full load brought from the backend for one company.
    struct TCarga {
        std::string Empresa;   // the company it was read for
        TRegistros Registros;  // every record, in the server's order
        bool Ok = false;
        bool Respondeu = true;  // false: some page got no answer (Erro: the HTTP client's text)
        std::string Erro;
        size_t Ignoradas = 0;  // rows that were no record (cadastro::LinhaDeRegistro), left out
        // Where the records' long texts are kept (see TArenaTextos): it goes with them into
        // the store. A copy of a load has none: its records are copies, with texts of their own.
        cadastro::TArenaDaCarga Arena;
    };

    // FETCH, on any thread: reads the whole register of empresa from the backend, page after
    // page of 1000, until a shorter page. Rows that are no record (cadastro::LinhaDeRegistro)
    // are left out and counted. A status other than 200 or a reply that is not an
    // array fails with its message. Touches no store and no file. A stop request ends it
    // between pages (not Ok, nothing answered, no message: such a load is never installed).
    // arena: where the records' texts go, one whose texts are all gone (the store's spare,
    // TomarArenaLivre); a new one when null. livres: an empty list whose memory the records
    // go into (the store's spare, TomarRegistrosLivres).
    static TCarga BuscarDoServidor(const std::string& empresa, std::stop_token parar = {},
                                   std::unique_ptr<TArenaTextos> arena = nullptr,
                                   TRegistros livres = {}) {
        TCarga carga;
        carga.Empresa = empresa;
        carga.Registros = std::move(livres);
        carga.Registros.clear();
        carga.Arena.Arena = arena ? std::move(arena) : std::make_unique<TArenaTextos>();
        carga.Arena.Arena->Reiniciar();
        TArenaTextos& textos = *carga.Arena.Arena;
        const std::string empresaCodificada = CodificarUrl(empresa);
        std::string& erro = carga.Erro;
        TRegistros& novos = carga.Registros;
        for (int offset = 0;; offset += kTamanhoPaginaCadastro) {
            if (parar.stop_requested()) {
                carga.Respondeu = false;
                return carga;
            }
            const TRespostaHttp r =
                ChamarApiComRenovacao("GET", TTracos::CaminhoPagina(empresaCodificada, offset));
            if (!ConferirResposta(r, {200}, erro, {}, [&r](int status) {
                    return cadastro::RecusaDaCarga(r.Corpo, status);
                })) {
                carga.Respondeu = r.Respondeu;
                return carga;
            }
            const std::string& resposta = r.Corpo;
            size_t naPagina = 0;
            if (!cadastro::LerListaJsonTexto(
                    resposta,
                    [&](size_t n) {
                        // Grown by doubling: a reserve of one page more at each page would
                        // move every record read so far once per page.
                        if (novos.capacity() < novos.size() + n)
                            novos.reserve(std::max(novos.size() + n, 2 * novos.capacity()));
                    },
                    [&](const TElementoJson& el) {
                        ++naPagina;
                        if (!cadastro::LinhaDeRegistro(el)) {
                            ++carga.Ignoradas;
                            return;
                        }
                        const TArenaTextos::TUso uso(textos);
                        novos.push_back(TTracos::Ler(el));
                    })) {
                erro = "Resposta inesperada do servidor.";
                return carga;
            }
            if (naPagina < static_cast<size_t>(kTamanhoPaginaCadastro)) break;
        }
        carga.Ok = true;
        return carga;
    }

    // INSTALL, on the interface thread: a successful load of the signed-in company replaces
    // the list, rebuilds the index, stamps the time and writes the copy; erro then holds the
    // notice of the rows left out (AvisoCarga), empty when none were. Otherwise false with
    // the load's message (respondeu as the load says), or - when the session changed company
    // while the pages came - with the message below; the list in memory is then left as it
    // was.
    bool InstalarCarga(TCarga carga, std::string& erro, bool& respondeu) {
        ConferirEmpresa();
        erro = std::move(carga.Erro);
        respondeu = carga.Respondeu;
        if (!carga.Ok) {
            GuardarArenaLivre(std::move(carga));
            return false;
        }
        // The pages belong to another company's list: they are no use here.
        if (carga.Empresa != FEmpresa) {
            erro = "A empresa mudou durante a carga. Tente de novo.";
            GuardarArenaLivre(std::move(carga));
            return false;
        }
        Preencher(std::move(carga.Registros), std::move(carga.Arena.Arena), ObterAgoraServidor());
        FAvisoCarga = carga.Ignoradas
                          ? cadastro::AvisoLinhasIgnoradas(TTracos::Tabela, carga.Ignoradas)
                          : std::string();
        erro = FAvisoCarga;
        SalvarLocal();
        return true;
    }

    // InstalarCarga, with the fall-back of CarregarOuCopia: when no page got an answer and
    // nothing is in memory yet, the copy file instead (erro then cleared).
    bool InstalarCargaOuCopia(TCarga carga, std::string& erro) {
        bool respondeu = true;
        if (InstalarCarga(std::move(carga), erro, respondeu)) return true;
        if (!respondeu && !NaMemoria() && CarregarLocal()) {
            erro.clear();
            return true;
        }
        return false;
    }

    // Both halves on the calling thread (which must be the interface thread): the whole
    // register from the backend, installed on success. respondeu false: some page got no
    // answer (erro: the HTTP client's text).
    bool CarregarDoServidor(std::string& erro, bool& respondeu) {
        ConferirEmpresa();
        return InstalarCarga(BuscarDoServidor(FEmpresa), erro, respondeu);
    }

    // Fills the list from the copy file. False (list untouched) without a company, when the
    // file is missing, empty, unreadable or not a JSON array; the last two leave their
    // message in ErroLeitura. Elements that are not objects are skipped (they are no record).
    // The list then counts as 9.5 minutes old, so that an empty first-page search tries the
    // server 30 seconds later.
    bool CarregarLocal() {
        ConferirEmpresa();
        FErroLeitura.clear();
        const std::string caminho = CaminhoLocalDe(FEmpresa);
        if (caminho.empty()) return false;
        // The file is read once in pieces to find its elements, so that the list is made
        // once at its size; then it is parsed in batches on several threads, each batch read
        // again from the file and each record read straight into its place. The whole text is
        // never held in memory.
        TArquivoLeitura arquivo;
        TLeitura leitura = arquivo.Abrir(caminho, kLimiteCopiaCadastro);
        std::vector<cadastro::TLoteJson> lotes;
        size_t quantos = 0;
        cadastro::TResultadoCopia resultado = cadastro::TResultadoCopia::Nenhuma;
        if (leitura.Lido())
            resultado = cadastro::SepararElementosArquivo(arquivo, lotes, quantos, leitura);
        if (leitura.Falhou()) FErroLeitura = leitura.Erro;
        if (resultado == cadastro::TResultadoCopia::Nenhuma) return false;
        // The records go into the memory of the last list emptied or replaced, when there is
        // one; the list in place stays as it is until the load is installed.
        TRegistros lidos = TomarRegistrosLivres();
        std::vector<char> objetos;  // which elements were objects (only they are records)
        // The records' texts go to the spare arena, whose memory the last load left in place.
        std::unique_ptr<TArenaTextos> arena = TomarArenaLivre();
        bool ok = resultado == cadastro::TResultadoCopia::Lida;
        if (ok) {
            // The list is the bulk of a load's memory: made in large pages, so that its first
            // fill in a process does not stop at every small page (a load then costs what a
            // later one does).
            cadastro::ReservarEmPaginasGrandes(lidos, quantos);
            lidos.resize(quantos);
            objetos.assign(quantos, 0);
            TArenaTextos& textos = *arena;
            ok = cadastro::LerElementosArquivo(
                arquivo, lotes, [&lidos, &objetos, &textos](size_t i, const TElementoJson& el) {
                    if (!el.is_object()) return;
                    const TArenaTextos::TUso uso(textos);
                    lidos[i] = TTracos::Ler(el);
                    objetos[i] = 1;
                });
        }
        std::vector<cadastro::TLoteJson>().swap(lotes);
        if (!ok) {
            GuardarRegistrosLivres(std::move(lidos));
            FArenaLivre = std::move(arena);
            FErroLeitura = "A cópia local " + caminho +
                           " está danificada e não foi usada; ela será refeita na próxima carga "
                           "do servidor.";
            return false;
        }
        if (std::find(objetos.begin(), objetos.end(), 0) != objetos.end()) {
            size_t k = 0;
            for (size_t i = 0; i < lidos.size(); ++i)
                if (objetos[i]) {
                    if (k != i) lidos[k] = std::move(lidos[i]);
                    ++k;
                }
            lidos.resize(k);
        }
        Preencher(std::move(lidos), std::move(arena), ObterAgoraServidor() - kIdadeCopiaLocal);
        return true;
    }

    // Loads from the server; when no page got an answer and nothing is in memory yet, from the
    // copy file instead (erro then cleared). On failure the list stays as it was. The pages
    // come on a worker while this thread waits, so that a wait past kEsperaSemAmpulheta can be
    // shown (PegarMostrandoEspera). Inside another wait of the interface nothing waits: the
    // first page is asked here, where it fails at once without going out, as every request
    // sent there does.
    bool CarregarOuCopia(std::string& erro) {
        ConferirEmpresa();
        if (DentroDaEsperaInterface())
            return InstalarCargaOuCopia(BuscarDoServidor(FEmpresa), erro);
        TTrabalho<TCarga> busca([empresa = FEmpresa, arena = TomarArenaLivre(),
                                 livres = TomarRegistrosLivres()](std::stop_token parar) mutable {
            DefinirParadaDoFioAtual(parar);
            return BuscarDoServidor(empresa, std::move(parar), std::move(arena), std::move(livres));
        });
        return InstalarCargaOuCopia(cadastro::PegarMostrandoEspera(busca), erro);
    }

    // Before a search: reloads when the reload rule asks for it - by waiting for the load in
    // hand on a worker, when there is one (TerminarCargaFundo), else with one of its own
    // (CarregarOuCopia); either wait is shown only past kEsperaSemAmpulheta. False when there
    // is no list to search (the server failed and neither memory nor the copy file has one);
    // erro may be set when true as well.
    bool PrepararBusca(std::string_view consulta, size_t inicio, std::string& erro) {
        if (!PrecisaRecarregar(consulta, inicio)) return true;
        bool ok = false;
        if (!TerminarCargaFundo(ok, erro)) ok = CarregarOuCopia(erro);
        return ok || NaMemoria() || CarregarLocal();
    }

    // A full load of the signed-in company running on a worker for this store (see
    // TCargaCadastro): waits for it - showing the wait past kEsperaSemAmpulheta - and installs
    // it as TCargaCadastro::Conferir does, ok and erro as that gave. False, waiting for nothing,
    // when no such load is in hand, or inside another wait of the interface (the load's end
    // event installs it then, as it does every load no search waited for).
    bool TerminarCargaFundo(bool& ok, std::string& erro);

    // Filled already, or filled now from the copy file.
    bool GarantirLocal() {
        ConferirEmpresa();
        return FNaMemoria || CarregarLocal();
    }

    // Writes the whole list to its company's copy file. Nothing without a company or while
    // the list was never filled. A failure leaves the old file whole; its message stays in
    // ErroArquivo (the list in memory is right all the same).
    bool SalvarLocal(std::string* erro = nullptr) {
        ConferirEmpresa();
        if (FEmpresa.empty() || !FNaMemoria) return true;
        const cadastro::TTextoLista texto = MontarTexto();
        const bool ok =
            GravarArquivoAtomico(CaminhoLocalDe(FEmpresa), texto.Vista(), &FErroArquivo);
        if (erro) *erro = FErroArquivo;
        return ok;
    }

    // The whole list as the copy file holds it: one JSON array on one line.
    std::string TextoJson() const { return std::string(MontarTexto().Vista()); }

    // ----- changes of the list in memory (each rewrites the copy)

    // Replaces the first record with the same id; when there is none, appends it (unless
    // acrescentar is false). Its search text follows. Nothing while the list is not filled.
    void Atualizar(const TRegistro& registro, bool acrescentar = true) {
        ConferirEmpresa();
        if (!FNaMemoria) return;
        const std::string_view id = TTracos::Id(registro);
        size_t i = 0;
        while (i < FRegistros.size() && TTracos::Id(FRegistros[i]) != id)
            ++i;
        if (i < FRegistros.size()) {
            FRegistros[i] = registro;
            FIndice.Trocar(i, TextoBusca(registro));
        } else if (acrescentar) {
            FRegistros.push_back(registro);
            FIndice.AcrescentarCom(
                [&registro](std::string& saida) { TTracos::AcrescentarBusca(registro, saida); });
        } else {
            return;
        }
        ++FVersao;
        SalvarLocal();
    }

    // Removes every record with that id (from the last to the first), with its search text,
    // then rewrites the copy (also when none was there). Nothing while the list is not filled.
    void Remover(const std::string& id) {
        ConferirEmpresa();
        if (!FNaMemoria) return;
        for (size_t i = FRegistros.size(); i-- > 0;) {
            if (TTracos::Id(FRegistros[i]) == id) {
                FRegistros.erase(FRegistros.begin() + static_cast<std::ptrdiff_t>(i));
                FIndice.Apagar(i);
                ++FVersao;
            }
        }
        SalvarLocal();
    }

    // Changes one record in place (found by index) and keeps its search text in step.
    template <class F>
    void Alterar(size_t indice, F&& alteracao) {
        ConferirEmpresa();
        if (indice >= FRegistros.size()) return;
        alteracao(FRegistros[indice]);
        FIndice.Trocar(indice, TextoBusca(FRegistros[indice]));
        ++FVersao;
    }

    // ----- searching

    // The reload rule of the searches: the list is not loaded, or an empty query asks for the
    // first page of a list older than 10 minutes by the server clock.
    bool PrecisaRecarregar(std::string_view consulta, size_t inicio) {
        ConferirEmpresa();
        if (!FCarregados) return true;
        return Aparar(consulta).empty() && inicio == 0 &&
               ObterAgoraServidor() - FCarregadosEm > kIdadeRecarregar;
    }

    // Indices of the records that match the query and that aceitar(registro) lets through,
    // in list order: the plain match first, the forgiving one only when the plain one found
    // nothing and the query is not empty. A long list is scanned on several threads at once,
    // so aceitar must only read the record.
    template <class F>
    std::vector<size_t> BuscarIndices(std::string_view consulta, F&& aceitar) {
        ConferirEmpresa();
        const TRegistros& registros = FRegistros;
        return BuscarNoIndice(FIndice, Aparar(consulta),
                              [&registros, &aceitar](size_t i) { return aceitar(registros[i]); });
    }
    std::vector<size_t> BuscarIndices(std::string_view consulta) {
        return BuscarIndices(consulta, [](const TRegistro&) { return true; });
    }

    // One page of a search: copies of the matches from position inicio on, at most 50;
    // temMais when more remain.
    void Paginar(const std::vector<size_t>& achados, size_t inicio, TRegistros& lista,
                 bool& temMais, size_t tamanho = kTamanhoPaginaBusca) {
        ConferirEmpresa();
        lista.clear();
        temMais = false;
        size_t n = achados.size() > inicio ? achados.size() - inicio : 0;
        if (n > tamanho) {
            temMais = true;
            n = tamanho;
        }
        lista.reserve(n);
        for (size_t k = 0; k < n; ++k)
            lista.push_back(FRegistros[achados[inicio + k]]);
    }

    // ----- hand-off to the offline write queue

    // Queues a change of this store's table and starts the sender. False with the queue's
    // message when it could not be written to disk (it stays in memory and is retried).
    bool Enfileirar(const std::string& id, const std::string& metodo, const std::string& corpo,
                    std::string* erro = nullptr) {
        const bool ok = EnfileirarAlteracao(TTracos::Tabela, id, metodo, corpo, erro);
        IniciarEnvioFila();
        return ok;
    }
    bool TemCriacaoNaFila(const std::string& id) { return TemPostNaFila(TTracos::Tabela, id); }
    bool TirarDaFila(const std::string& id) { return RemoverDaFila(TTracos::Tabela, id); }

private:
    // A list filled for another company is dropped before anything reads or writes it.
    void ConferirEmpresa() {
        assert(NaLinhaDoDono());
        std::string atual = EmpresaId();
        if (atual == FEmpresa) return;
        Limpar();
        FEmpresa = std::move(atual);
    }

    cadastro::TTextoLista MontarTexto() const {
        const TRegistros& lista = FRegistros;
        return cadastro::MontarListaJson(lista.size(), [&lista](size_t i, std::string& saida) {
            TTracos::Escrever(lista[i], saida);
        });
    }

    static std::string TextoBusca(const TRegistro& registro) {
        std::string texto;
        TTracos::AcrescentarBusca(registro, texto);
        return texto;
    }

    // The spare arena (made when there is none), emptied, for a load's records: the texts of
    // the list in place stay where they are until the load is installed.
    std::unique_ptr<TArenaTextos> TomarArenaLivre() {
        std::unique_ptr<TArenaTextos> arena = std::move(FArenaLivre);
        if (!arena) arena = std::make_unique<TArenaTextos>();
        arena->Reiniciar();
        return arena;
    }
    // A load that was not installed gives its arena (and its list's memory) back as the
    // spare, once its records are gone.
    void GuardarArenaLivre(TCarga&& carga) {
        GuardarRegistrosLivres(std::move(carga.Registros));
        if (carga.Arena.Arena && !FArenaLivre) FArenaLivre = std::move(carga.Arena.Arena);
    }

    // The spare list (empty; its memory that of the last list emptied or replaced), for a
    // load to fill; the store keeps none meanwhile.
    TRegistros TomarRegistrosLivres() {
        TRegistros livres = std::move(FRegistrosLivres);
        FRegistrosLivres = TRegistros();
        livres.clear();
        return livres;
    }
    // Empties a list no longer used and keeps its memory as the spare, unless the spare
    // already has as much room (only one is kept).
    void GuardarRegistrosLivres(TRegistros&& registros) {
        TRegistros guardados = std::move(registros);
        guardados.clear();
        if (guardados.capacity() > FRegistrosLivres.capacity()) FRegistrosLivres.swap(guardados);
    }

    void Preencher(TRegistros registros, std::unique_ptr<TArenaTextos> arena, TDateTime quando) {
        GuardarRegistrosLivres(std::move(FRegistros));
        FRegistros = std::move(registros);
        // The former list's texts are gone with it: its arena is the next load's.
        if (FArena) FArenaLivre = std::move(FArena);
        FArena = std::move(arena);
        FIndice.Esvaziar();
        ++FVersao;
        const TRegistros& lista = FRegistros;
        indice_busca::Montar(FIndice, lista.size(), [&lista](size_t i, std::string& saida) {
            TTracos::AcrescentarBusca(lista[i], saida);
        });
        FCarregadosEm = quando;
        FNaMemoria = true;
        FCarregados = true;
    }

    friend class TCargaCadastro<TTracos>;

    // The store's thread is the first that used it; only that one may use it again.
    bool NaLinhaDoDono() { return FDono.NoFioDono(); }

    TFioDono FDono;
    std::string FEmpresa;  // the company the list belongs to
    TRegistros FRegistros;
    TIndiceBusca FIndice;  // one search text per record, same order
    // The long texts of the records as loaded (records changed or added later have blocks of
    // their own), and an arena whose texts are all gone, kept for the next load.
    std::unique_ptr<TArenaTextos> FArena;
    std::unique_ptr<TArenaTextos> FArenaLivre;
    // An empty list with the memory of the last one emptied or replaced, for the next load.
    TRegistros FRegistrosLivres;
    bool FNaMemoria = false;
    bool FCarregados = false;
    TDateTime FCarregadosEm = 0;
    uint64_t FVersao = 0;
    std::string FErroArquivo;
    std::string FErroLeitura;
    std::string FAvisoCarga;
    TCargaCadastro<TTracos>* FCargaFundo = nullptr;  // the load in hand on a worker, if any
};

// A full load of a store that does not hold the window. The fetch runs on a one-shot worker;
// told of its end (AoTerminar, usually through EntregarNaInterface), the owner calls Conferir
// and the records are installed there, on the interface thread, with the fall-back of
// CarregarOuCopia. While a fetch is in hand, a search of the store that needs a load waits for this
// one instead of starting its own (TCadastroLocal::TerminarCargaFundo). The owner's destructor
// (through the worker's) stops a fetch in progress and waits for it.
template <class TTracos>
class TCargaCadastro {
public:
    using TLoja = TCadastroLocal<TTracos>;
    using TCarga = typename TLoja::TCarga;

    explicit TCargaCadastro(TLoja& loja) : FLoja(loja) {}
    ~TCargaCadastro() { Soltar(); }
    TCargaCadastro(const TCargaCadastro&) = delete;
    TCargaCadastro& operator=(const TCargaCadastro&) = delete;

    // Starts the fetch for the signed-in company. False while one is in hand.
    bool Iniciar() {
        if (FTrabalho.EmAndamento()) return false;
        FEmpresa = EmpresaId();
        const bool iniciou = FTrabalho.Iniciar(
            [empresa = FEmpresa, arena = FLoja.TomarArenaLivre(),
             livres = FLoja.TomarRegistrosLivres()](std::stop_token parar) mutable {
                // A stop (the company changed, the program or the window closes) cuts off the
                // page in flight too.
                DefinirParadaDoFioAtual(parar);
                return TLoja::BuscarDoServidor(empresa, std::move(parar), std::move(arena),
                                               std::move(livres));
            });
        if (iniciou) FLoja.FCargaFundo = this;
        return iniciou;
    }
    // The notice of every later fetch's end, on the fetch's thread (see TTrabalho::AoTerminar).
    void AoTerminar(std::function<void()> aviso) { FTrabalho.AoTerminar(std::move(aviso)); }
    // A fetch was started and not yet installed.
    bool EmAndamento() const { return FTrabalho.EmAndamento(); }
    // The company the fetch in hand is for.
    const std::string& Empresa() const { return FEmpresa; }

    // False while the fetch runs, or when none was started. Once it ended: installs it (see
    // TCadastroLocal::InstalarCargaOuCopia) and returns true with ok and erro as that gave.
    bool Conferir(bool& ok, std::string& erro) {
        if (!FTrabalho.Pronto()) return false;
        Soltar();
        ok = FLoja.InstalarCargaOuCopia(FTrabalho.Pegar(), erro);
        return true;
    }

    // Waits for the fetch in hand (PegarMostrandoEspera) and installs it as
    // Conferir does. False when none is in hand, and inside another wait of the interface,
    // where nothing may wait: the fetch is left to its end event (Conferir).
    bool Terminar(bool& ok, std::string& erro) {
        if (!FTrabalho.EmAndamento() || DentroDaEsperaInterface()) return false;
        Soltar();
        ok = FLoja.InstalarCargaOuCopia(cadastro::PegarMostrandoEspera(FTrabalho), erro);
        return true;
    }

    // Drops the fetch in hand: asks it to stop, waits for it, installs nothing.
    void Cancelar() {
        Soltar();
        FTrabalho.Descartar();
    }

private:
    // The store no longer waits for this one.
    void Soltar() {
        if (FLoja.FCargaFundo == this) FLoja.FCargaFundo = nullptr;
    }

    TLoja& FLoja;
    std::string FEmpresa;
    TTrabalho<TCarga> FTrabalho;  // last: joined before the store reference goes
};

template <class TTracos>
bool TCadastroLocal<TTracos>::TerminarCargaFundo(bool& ok, std::string& erro) {
    ConferirEmpresa();
    TCargaCadastro<TTracos>* carga = FCargaFundo;
    // A load for a company no longer signed in is of no use to this list.
    if (!carga || carga->Empresa() != FEmpresa) return false;
    return carga->Terminar(ok, erro);
}

}  // namespace ov
