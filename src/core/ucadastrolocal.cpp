#include "core/ucadastrolocal.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <new>

#include <sys/mman.h>
#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ov {

namespace ucadastrolocal {

TSinalEsperaCarga& SinalEsperaCarga() {
    static TSinalEsperaCarga sinal;
    return sinal;
}

}  // namespace ucadastrolocal

void DefinirSinalEsperaCarga(TSinalEsperaCarga sinal) {
    ucadastrolocal::SinalEsperaCarga() = std::move(sinal);
}

}  // namespace ov

namespace ov::cadastro {

std::string RecusaDaCarga(const std::string& resposta, int status) {
    if (status == 401)
        return "Sua entrada venceu. Saia e entre de novo para carregar o cadastro.";
    return TraduzirErroServidor(resposta, status);
}

std::shared_ptr<void> MostrarEsperaCarga() {
    const TSinalEsperaCarga& sinal = ::ov::ucadastrolocal::SinalEsperaCarga();
    return sinal ? sinal() : nullptr;
}

namespace {

constexpr size_t kPaginaGrande = 2 * 1024 * 1024;
// What the allocator puts before a block it maps on its own (glibc: the chunk's header, with
// room for its alignment): a request this much under whole large pages maps exactly them.
constexpr size_t kCabecalhoBloco = 32;
#if defined(MADV_HUGEPAGE)
#if defined(MADV_COLLAPSE)
constexpr int kMadvColapsar = MADV_COLLAPSE;
#else
// The system's call to make a range one large page at once (Linux 6.1 on; older ones refuse
// it, which changes nothing), when the C library's headers do not name it yet.
constexpr int kMadvColapsar = 25;
#endif
#endif

}  // namespace

void UsarPaginasGrandes(void* inicio, size_t bytes) {
#if defined(MADV_HUGEPAGE)
    if (bytes < kPaginaGrande) return;
    static const auto kPaginaPequena = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
    const uintptr_t de = reinterpret_cast<uintptr_t>(inicio) & ~(kPaginaPequena - 1);
    const uintptr_t ate =
        (reinterpret_cast<uintptr_t>(inicio) + bytes + kPaginaPequena - 1) & ~(kPaginaPequena - 1);
    // Only advice: where the system has no large pages the memory stays as it is. Only the
    // whole large pages inside the advised range can be large; the small pages at its ends
    // that the buffer shares hold at most the allocator's header or another block's ends.
    if (::madvise(reinterpret_cast<void*>(de), ate - de, MADV_HUGEPAGE) != 0) return;
    // A buffer the allocator mapped on its own starts just after its header, which the
    // allocator wrote before the advice came: that small page keeps the first large page in
    // small ones (the buffer's first 2 MiB would fault 512 times), unless it is made a large
    // page now.
    if ((de & (kPaginaGrande - 1)) == 0 && ate - de >= kPaginaGrande)
        ::madvise(reinterpret_cast<void*>(de), kPaginaGrande, kMadvColapsar);
#else
    (void)inicio;
    (void)bytes;
#endif
}

size_t CapacidadeEmPaginasGrandes(size_t n, size_t tamanho) {
    if (tamanho == 0 || n > (SIZE_MAX - 2 * kPaginaGrande) / tamanho) return n;
    const size_t bytes = n * tamanho;
    if (bytes < 2 * kPaginaGrande) return n;
    const size_t inteiras =
        (bytes + kCabecalhoBloco + kPaginaGrande - 1) / kPaginaGrande * kPaginaGrande;
    return std::max(n, (inteiras - kCabecalhoBloco) / tamanho);
}

std::string CaminhoPagina(const char* tabela, const char* colunas, const char* ordem,
                          const std::string& empresaCodificada, int offset) {
    return std::string("/rest/v1/") + tabela + "?select=" + colunas + "&empresa_id=eq." +
           empresaCodificada + "&order=" + ordem +
           "&limit=" + std::to_string(kTamanhoPaginaCadastro) + "&offset=" + std::to_string(offset);
}

void MembrosTexto(std::string& s,
                  std::span<const std::pair<const char*, const std::string*>> textos) {
    for (const auto& [nome, valor] : textos) {
        Membro(s, nome);
        AcrescentarTextoJson(s, *valor);
        s += ',';
    }
}

namespace {

// Elements of a batch are parsed together, about this many bytes at a time (they stay in
// the processor's cache while the parser builds their tree and the records are read; the
// parser's own buffers, about fourteen bytes for each of the batch, stay small).
constexpr size_t kBytesPorLote = 16 * 1024;
constexpr size_t kMaximoFiosLeitura = 4;

}  // namespace

TTextoLista MontarListaJson(size_t quantidade,
                            const std::function<void(size_t, std::string&)>& escrever) {
    // Parts of this many elements or more are written on threads of their own.
    constexpr size_t kMinimoPorParte = 8192;
    const size_t nucleos = NucleosDisponiveis();
    const size_t partes =
        std::max<size_t>(1, std::min({nucleos, kMaximoFiosLeitura, quantidade / kMinimoPorParte}));
    // Each part is written on its own, then copied into its place in the one buffer, the parts
    // again each on its own thread (the new buffer's pages are touched there, side by side).
    std::vector<std::string> pedacos(partes);
    std::vector<size_t> posicoes(partes + 1, 1);
    TTextoLista texto;
    auto escreverParte = [&](size_t k) {
        const size_t primeiro = quantidade * k / partes, fim = quantidade * (k + 1) / partes;
        std::string& t = pedacos[k];
        t.reserve((fim - primeiro) * 320);
        for (size_t i = primeiro; i < fim; ++i) {
            if (i) t += ',';
            escrever(i, t);
        }
    };
    auto copiarParte = [&](size_t k) {
        std::memcpy(texto.FDados.get() + posicoes[k], pedacos[k].data(), pedacos[k].size());
        std::string().swap(pedacos[k]);
    };
    RodarEmPartes(partes, escreverParte);
    for (size_t k = 0; k < partes; ++k)
        posicoes[k + 1] = posicoes[k] + pedacos[k].size();
    texto.FTamanho = posicoes[partes] + 1;
    texto.FDados = std::make_unique_for_overwrite<char[]>(texto.FTamanho);
    texto.FDados[0] = '[';
    texto.FDados[texto.FTamanho - 1] = ']';
    RodarEmPartes(partes, copiarParte);
    return texto;
}

namespace ucadastrolocal {

inline bool EspacoJsonLista(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

// Where the quotes, backslashes and the characters that can shape an array ({ [ } ] and the
// comma) stand in 64 bytes, one bit per byte.
struct TMascarasBloco {
    uint64_t Aspas = 0;
    uint64_t Barras = 0;
    uint64_t Chaves = 0;  // { [ } ]
    uint64_t Virgulas = 0;
};

#if defined(__SSE2__)
inline TMascarasBloco MascarasDe(const char* bloco) {
    TMascarasBloco m;
    const __m128i aspas = _mm_set1_epi8('"'), barra = _mm_set1_epi8('\\');
    const __m128i abre = _mm_set1_epi8('{'), fecha = _mm_set1_epi8('}');
    const __m128i virgula = _mm_set1_epi8(','), minuscula = _mm_set1_epi8(0x20);
    for (int k = 0; k < 4; ++k) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bloco + 16 * k));
        // '[' and ']' differ from '{' and '}' only in the 0x20 bit.
        const __m128i sem = _mm_or_si128(v, minuscula);
        const auto bits = [](__m128i x) {
            return static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(x)));
        };
        m.Aspas |= bits(_mm_cmpeq_epi8(v, aspas)) << (16 * k);
        m.Barras |= bits(_mm_cmpeq_epi8(v, barra)) << (16 * k);
        m.Chaves |= bits(_mm_or_si128(_mm_cmpeq_epi8(sem, abre), _mm_cmpeq_epi8(sem, fecha)))
                    << (16 * k);
        m.Virgulas |= bits(_mm_cmpeq_epi8(v, virgula)) << (16 * k);
    }
    return m;
}
#else
inline TMascarasBloco MascarasDe(const char* bloco) {
    TMascarasBloco m;
    for (int k = 0; k < 64; ++k) {
        const char c = bloco[k];
        const uint64_t bit = uint64_t{1} << k;
        if (c == '"') m.Aspas |= bit;
        if (c == '\\') m.Barras |= bit;
        if (c == '{' || c == '[' || c == '}' || c == ']') m.Chaves |= bit;
        if (c == ',') m.Virgulas |= bit;
    }
    return m;
}
#endif

// Each bit the exclusive or of itself and every bit below it: from an opening quote up to the
// byte before its closing quote, the bits are set.
inline uint64_t XorPrefixo(uint64_t x) {
    x ^= x << 1;
    x ^= x << 2;
    x ^= x << 4;
    x ^= x << 8;
    x ^= x << 16;
    x ^= x << 32;
    return x;
}

// The bytes escaped by a backslash: those after a run of backslashes of odd length. carry:
// the previous block ended in such a run (1) or not (0); updated for the next block.
inline uint64_t Escapados(uint64_t barras, uint64_t& carry) {
    constexpr uint64_t kPares = 0x5555555555555555ULL;
    constexpr uint64_t kImpares = ~kPares;
    const uint64_t inicios = barras & ~(barras << 1);
    const uint64_t mascaraPar = kPares ^ carry;
    const uint64_t iniciosPares = inicios & mascaraPar;
    const uint64_t iniciosImpares = inicios & ~mascaraPar;
    const uint64_t somaPares = barras + iniciosPares;
    uint64_t somaImpares = 0;
    const bool transbordou = __builtin_add_overflow(barras, iniciosImpares, &somaImpares);
    somaImpares |= carry;
    carry = transbordou ? 1 : 0;
    const uint64_t fimPares = somaPares & ~barras;
    const uint64_t fimImpares = somaImpares & ~barras;
    return (fimPares & kImpares) | (fimImpares & kPares);
}

// Finds the elements of the one JSON array a text should hold, the text given in pieces, and
// groups consecutive elements into batches of about kBytesPorLote bytes. It reads each byte
// once, 64 at a time: the strings are found from their unescaped quotes, and outside them only
// the brackets (for the depth) and the commas between elements are looked at. It refuses a
// text whose brackets, commas or strings already show it is no array; one that passes may
// still hold a broken element, which the parse of its batch finds.
class TSeparadorLista {
public:
    explicit TSeparadorLista(std::vector<TLoteJson>& lotes) : FLotes(lotes) { FLotes.clear(); }

    // The next piece of the text: every piece but the last holds a multiple of 64 bytes.
    // False once the text cannot be an array.
    bool Receber(const char* dados, size_t n) {
        size_t i = 0;
        if (FEstado == kAntes) {
            while (i < n && EspacoJsonLista(dados[i]))
                ++i;
            if (i < n) {
                if (dados[i] != '[') return Falhar();
                FEstado = kDentro;
                FInicioElemento = FPosicao + i + 1;
                FProcurandoConteudo = true;
                ++i;
            }
        }
        if (FEstado == kDentro && FProcurandoConteudo) {
            while (i < n && EspacoJsonLista(dados[i]))
                ++i;
            if (i < n) {
                FProcurandoConteudo = false;
                FPrimeiroConteudo = FPosicao + i;
            }
        }
        if (FEstado == kDentro && i < n) {
            size_t bloco = i / 64 * 64;
            uint64_t desde = ~uint64_t{0} << (i % 64);
            for (; bloco < n && FEstado == kDentro; bloco += 64) {
                if (n - bloco >= 64) {
                    VarrerBloco(dados + bloco, FPosicao + bloco, desde);
                } else {
                    char resto[64];
                    std::memset(resto, ' ', sizeof resto);
                    std::memcpy(resto, dados + bloco, n - bloco);
                    VarrerBloco(resto, FPosicao + bloco, desde);
                }
                desde = ~uint64_t{0};
            }
            if (FEstado == kDepois) i = static_cast<size_t>(FFimLista + 1 - FPosicao);
        }
        if (FEstado == kDepois) {
            for (; i < n; ++i)
                if (!EspacoJsonLista(dados[i])) return Falhar();
        }
        FPosicao += n;
        return FEstado != kErro;
    }

    // After the last piece: false when the text is no array.
    bool Concluir() { return FEstado == kDepois; }

    size_t Elementos() const { return FElementos; }

private:
    enum TEstado { kAntes, kDentro, kDepois, kErro };

    bool Falhar() {
        FEstado = kErro;
        return false;
    }

    void VarrerBloco(const char* bloco, size_t base, uint64_t desde) {
        const TMascarasBloco m = MascarasDe(bloco);
        const uint64_t aspas = m.Aspas & ~Escapados(m.Barras, FBarraImpar);
        const uint64_t dentroTexto = XorPrefixo(aspas) ^ FDentroTexto;
        FDentroTexto = static_cast<uint64_t>(static_cast<int64_t>(dentroTexto) >> 63);
        uint64_t chaves = m.Chaves & ~dentroTexto & desde;
        const uint64_t virgulas = m.Virgulas & ~dentroTexto & desde;
        unsigned anterior = 0;  // the commas from here on, up to the next bracket, count
        while (chaves) {
            const unsigned p = static_cast<unsigned>(__builtin_ctzll(chaves));
            if (FProfundidade == 0) Separadores(virgulas, anterior, p, base);
            const char c = bloco[p];
            if (c == '{' || c == '[') {
                ++FProfundidade;
            } else if (FProfundidade > 0) {
                --FProfundidade;
            } else {
                // The array's own closing bracket; a brace here closes nothing.
                if (c == '}') {
                    Falhar();
                    return;
                }
                Fechar(base + p);
                return;
            }
            anterior = p + 1;
            chaves &= chaves - 1;
        }
        if (FProfundidade == 0) Separadores(virgulas, anterior, 64, base);
    }

    // The commas in bits [de, ate) of the block end elements.
    void Separadores(uint64_t virgulas, unsigned de, unsigned ate, size_t base) {
        if (de >= 64) return;
        uint64_t faixa = virgulas >> de;
        if (ate - de < 64) faixa &= (uint64_t{1} << (ate - de)) - 1;
        while (faixa) {
            const unsigned p = de + static_cast<unsigned>(__builtin_ctzll(faixa));
            FimElemento(base + p);
            faixa &= faixa - 1;
        }
    }

    void FimElemento(size_t fim) {
        if (!FLoteAberto) {
            FLotes.push_back({FElementos, FInicioElemento, fim, 0});
            FLoteAberto = true;
        }
        TLoteJson& lote = FLotes.back();
        ++lote.Quantidade;
        ++FElementos;
        lote.Fim = fim;
        FInicioElemento = fim + 1;
        if (fim - lote.Inicio >= kBytesPorLote) FLoteAberto = false;
    }

    void Fechar(size_t posicao) {
        FEstado = kDepois;
        FFimLista = posicao;
        // "[ ]" holds no element; anything else before the bracket is the last one.
        if (FElementos > 0 || FPrimeiroConteudo != posicao) FimElemento(posicao);
    }

    std::vector<TLoteJson>& FLotes;
    TEstado FEstado = kAntes;
    size_t FPosicao = 0;        // where the piece being read starts in the text
    uint64_t FDentroTexto = 0;  // all ones while a string runs on into the next block
    uint64_t FBarraImpar = 0;
    size_t FProfundidade = 0;  // brackets open inside the array
    size_t FInicioElemento = 0;
    bool FProcurandoConteudo = false;
    size_t FPrimeiroConteudo = 0;  // the first byte after "[" that is no blank
    size_t FElementos = 0;
    bool FLoteAberto = false;
    size_t FFimLista = 0;
};

}  // namespace ucadastrolocal

namespace ucadastrolocal {

// Memory a load works in and gives back at its end, kept for the next load: a later load
// then works in memory already in place rather than faulting in fresh pages (which costs far
// more than the work itself on some machines). At most kMaximoFiosLeitura are kept, about
// what one load of each store uses at once.
template <class T>
class TLivres {
public:
    std::unique_ptr<T> Tomar() {
        {
            std::lock_guard trava(FTrava);
            if (!FLivres.empty()) {
                std::unique_ptr<T> item = std::move(FLivres.back());
                FLivres.pop_back();
                return item;
            }
        }
        return std::make_unique<T>();
    }
    void Devolver(std::unique_ptr<T> item) {
        std::lock_guard trava(FTrava);
        if (FLivres.size() < kMaximoFiosLeitura) FLivres.push_back(std::move(item));
    }

private:
    std::mutex FTrava;
    std::vector<std::unique_ptr<T>> FLivres;
};

// One item taken for as long as it stands.
template <class T>
class TEmprestimo {
public:
    explicit TEmprestimo(TLivres<T>& livres) : FLivres(livres), FItem(livres.Tomar()) {}
    ~TEmprestimo() { FLivres.Devolver(std::move(FItem)); }
    TEmprestimo(const TEmprestimo&) = delete;
    TEmprestimo& operator=(const TEmprestimo&) = delete;
    T* operator->() const { return FItem.get(); }
    T& operator*() const { return *FItem; }

private:
    TLivres<T>& FLivres;
    std::unique_ptr<T> FItem;
};

// The piece a copy file is read in while its elements are found.
struct TPedacoLeitura {
    std::unique_ptr<char[]> Bytes{new char[kPedacoLeituraLista]};
};

// What one thread parses batches with: the parser, its buffers made for batches of twice
// kBytesPorLote (a larger one grows them), and the batch's bytes.
struct TLeitorLotes {
    TLeitorLotes() {
        if (Analisador.allocate(2 * kBytesPorLote) != simdjson::SUCCESS) throw std::bad_alloc();
        Pedaco.reserve(2 * kBytesPorLote + 2 + simdjson::SIMDJSON_PADDING);
    }
    simdjson::dom::parser Analisador;
    std::vector<char> Pedaco;
};

TLivres<TPedacoLeitura>& PedacosLivres() {
    static TLivres<TPedacoLeitura> livres;
    return livres;
}

TLivres<TLeitorLotes>& LeitoresLivres() {
    static TLivres<TLeitorLotes> livres;
    return livres;
}

}  // namespace ucadastrolocal

bool SepararElementosLista(std::string_view texto, std::vector<TLoteJson>& lotes, size_t& elementos,
                           size_t pedaco) {
    ucadastrolocal::TSeparadorLista separador(lotes);
    elementos = 0;
    pedaco = std::max<size_t>(64, pedaco / 64 * 64);
    for (size_t i = 0; i < texto.size(); i += pedaco)
        if (!separador.Receber(texto.data() + i, std::min(pedaco, texto.size() - i))) return false;
    if (!separador.Concluir()) return false;
    elementos = separador.Elementos();
    return true;
}

TResultadoCopia SepararElementosArquivo(TArquivoLeitura& arquivo, std::vector<TLoteJson>& lotes,
                                        size_t& elementos, TLeitura& leitura) {
    ucadastrolocal::TSeparadorLista separador(lotes);
    elementos = 0;
    constexpr size_t kPedaco = kPedacoLeituraLista;
    const ucadastrolocal::TEmprestimo<ucadastrolocal::TPedacoLeitura> emprestimo(
        ucadastrolocal::PedacosLivres());
    std::unique_ptr<char[]>& pedaco = emprestimo->Bytes;
    size_t total = 0;
    bool ok = true;
    for (;;) {
        size_t n = 0;
        // Every piece but the last is whole: a short read is topped up before it is scanned.
        size_t cheio = 0;
        do {
            leitura = arquivo.Ler(pedaco.get() + cheio, kPedaco - cheio, n);
            if (!leitura.Lido()) return TResultadoCopia::Nenhuma;
            cheio += n;
        } while (n > 0 && cheio < kPedaco);
        total += cheio;
        if (ok && cheio > 0) ok = separador.Receber(pedaco.get(), cheio);
        if (cheio < kPedaco) break;
    }
    if (total == 0) return TResultadoCopia::Nenhuma;
    if (!ok || !separador.Concluir()) return TResultadoCopia::Danificada;
    elementos = separador.Elementos();
    return TResultadoCopia::Lida;
}

namespace ucadastrolocal {

// Parses the batches, on several threads when there are several; trazer(lote, destino) puts
// the batch's bytes at destino (false: they could not be had).
bool LerLotes(const std::vector<TLoteJson>& lotes,
              const std::function<bool(const TLoteJson&, char*)>& trazer,
              const std::function<void(size_t, const TElementoJson&)>& ler) {
    const size_t quantosLotes = lotes.size();
    if (quantosLotes == 0) return true;
    std::atomic<size_t> proximo{0};
    std::atomic<bool> falhou{false};
    auto trabalhar = [&](size_t) {
        try {
            const TEmprestimo<TLeitorLotes> leitor(LeitoresLivres());
            simdjson::dom::parser& analisador = leitor->Analisador;
            std::vector<char>& pedaco = leitor->Pedaco;
            for (;;) {
                if (falhou.load(std::memory_order_relaxed)) return;
                const size_t k = proximo.fetch_add(1);
                if (k >= quantosLotes) return;
                const TLoteJson& lote = lotes[k];
                // Each batch parsed as an array of its own: the text from its first element's
                // start to its last one's end (the commas between them included) in brackets.
                // Every batch valid is the same as the whole array valid.
                const size_t tamanho = lote.Fim - lote.Inicio;
                pedaco.resize(tamanho + 2 + simdjson::SIMDJSON_PADDING);
                pedaco[0] = '[';
                if (!trazer(lote, pedaco.data() + 1)) {
                    falhou = true;
                    return;
                }
                pedaco[tamanho + 1] = ']';
                simdjson::dom::element raiz;
                simdjson::dom::array lista;
                if (analisador.parse(pedaco.data(), tamanho + 2, false).get(raiz) !=
                        simdjson::SUCCESS ||
                    raiz.get_array().get(lista) != simdjson::SUCCESS ||
                    lista.size() != lote.Quantidade) {
                    falhou = true;
                    return;
                }
                size_t i = lote.Primeiro;
                for (TElementoJson el : lista)
                    ler(i++, el);
            }
        } catch (...) {
            falhou = true;  // the others stop at their next batch
            throw;
        }
    };
    const size_t fios = std::min({kMaximoFiosLeitura, quantosLotes, NucleosDisponiveis()});
    RodarEmPartes(fios, trabalhar);
    return !falhou;
}

}  // namespace ucadastrolocal

bool LerElementosEmLotes(std::string_view texto, const std::vector<TLoteJson>& lotes,
                         const std::function<void(size_t, const TElementoJson&)>& ler) {
    return ucadastrolocal::LerLotes(
        lotes,
        [texto](const TLoteJson& lote, char* destino) {
            std::memcpy(destino, texto.data() + lote.Inicio, lote.Fim - lote.Inicio);
            return true;
        },
        ler);
}

bool LerElementosArquivo(const TArquivoLeitura& arquivo, const std::vector<TLoteJson>& lotes,
                         const std::function<void(size_t, const TElementoJson&)>& ler) {
    return ucadastrolocal::LerLotes(
        lotes,
        [&arquivo](const TLoteJson& lote, char* destino) {
            return arquivo.LerEm(lote.Inicio, destino, lote.Fim - lote.Inicio);
        },
        ler);
}

}  // namespace ov::cadastro
