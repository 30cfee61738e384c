#include "core/utextocompacto.h"

#include <sys/mman.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <new>
#include <ostream>
#include <stdexcept>
#include <unordered_set>

namespace ov {

namespace {

// A block: the length in 4 bytes, then the bytes (no terminating zero: a block sized to the
// text is the point).
char* NovoBloco(std::string_view texto) {
    if (texto.size() > std::numeric_limits<uint32_t>::max())
        throw std::length_error("texto longo demais");
    const auto tamanho = static_cast<uint32_t>(texto.size());
    auto* bloco = static_cast<char*>(std::malloc(sizeof tamanho + texto.size()));
    if (!bloco) throw std::bad_alloc();
    std::memcpy(bloco, &tamanho, sizeof tamanho);
    std::memcpy(bloco + sizeof tamanho, texto.data(), texto.size());
    return bloco;
}

std::string_view VistaDoBloco(const char* bloco) {
    uint32_t tamanho = 0;
    std::memcpy(&tamanho, bloco, sizeof tamanho);
    return {bloco + sizeof tamanho, tamanho};
}

// The shared texts: made once, kept until the program ends. The bound keeps a list full of
// distinct values (an id read where a category was expected) from growing it for good; such
// values just get blocks of their own.
constexpr size_t kMaximoComuns = 1 << 16;

struct TComuns {
    std::mutex Trava;
    std::unordered_set<std::string_view> Textos;  // each a view of its block's bytes
};

TComuns& Comuns() {
    static TComuns* comuns = new TComuns();  // never destroyed: records may outlive statics
    return *comuns;
}

// The block of a shared text, or null when the bound was reached.
const char* BlocoComum(std::string_view texto) {
    // Records are read on several threads at once: each keeps the blocks it met last, so
    // that the lock is only taken for a value it has not seen yet (room for the few hundred
    // categories, units and NCMs of a shop, so that two of them seldom take turns in one
    // place).
    thread_local std::array<const char*, 512> recentes{};
    const size_t hash = std::hash<std::string_view>()(texto);
    const char*& recente = recentes[hash % recentes.size()];
    if (recente && VistaDoBloco(recente) == texto) return recente;
    TComuns& comuns = Comuns();
    std::lock_guard trava(comuns.Trava);
    auto achado = comuns.Textos.find(texto);
    if (achado == comuns.Textos.end()) {
        if (comuns.Textos.size() >= kMaximoComuns) return nullptr;
        const char* bloco = NovoBloco(texto);
        achado = comuns.Textos.insert(VistaDoBloco(bloco)).first;
    }
    recente = achado->data() - sizeof(uint32_t);
    return recente;
}

// ----- arenas

// An arena's blocks: large, and in large pages where the system has them, so that filling a
// new one costs a few faults rather than one per small page.
constexpr size_t kBlocoArena = 4u << 20;
constexpr size_t kPaginaGrande = 2u << 20;
// What a thread takes of a block at a time: small enough that the threads filling an arena
// together leave little unused at the end of their last pieces.
constexpr size_t kPedacoArena = 64u << 10;

std::atomic<uint64_t> gGeracoesArena{0};

// What a thread fills: the arena of the innermost TUso, and its piece of that arena.
struct TPedacoDoFio {
    TArenaTextos* Ativa = nullptr;
    const TArenaTextos* Dona = nullptr;  // the arena the piece belongs to
    uint64_t Geracao = 0;                // and the generation it was taken in
    char* Cursor = nullptr;
    char* Fim = nullptr;
};
thread_local TPedacoDoFio tPedaco;

constexpr size_t Arredondar(size_t n, size_t multiplo) {
    return (n + multiplo - 1) / multiplo * multiplo;
}

}  // namespace

TArenaTextos::TArenaTextos() : FGeracao(++gGeracoesArena) {}

TArenaTextos::~TArenaTextos() {
    for (const TBloco& bloco : FBlocos)
        std::free(bloco.Inicio);
}

void TArenaTextos::Reiniciar() {
    std::lock_guard trava(FTrava);
    FBlocoAtual = 0;
    FUsadoBloco = 0;
    FUsadoAntes = 0;
    FGeracao.store(++gGeracoesArena, std::memory_order_relaxed);
}

size_t TArenaTextos::Reservado() const {
    std::lock_guard trava(FTrava);
    size_t total = 0;
    for (const TBloco& bloco : FBlocos)
        total += bloco.Tamanho;
    return total;
}

size_t TArenaTextos::Usado() const {
    std::lock_guard trava(FTrava);
    return FUsadoAntes + FUsadoBloco;
}

char* TArenaTextos::Pedaco(size_t bytes) {
    std::lock_guard trava(FTrava);
    while (FBlocoAtual < FBlocos.size()) {
        const TBloco& bloco = FBlocos[FBlocoAtual];
        if (bloco.Tamanho - FUsadoBloco >= bytes) {
            char* pedaco = bloco.Inicio + FUsadoBloco;
            FUsadoBloco += bytes;
            return pedaco;
        }
        // The end of this block is left unused for this load.
        FUsadoAntes += bloco.Tamanho;
        ++FBlocoAtual;
        FUsadoBloco = 0;
    }
    const size_t tamanho = std::max(kBlocoArena, Arredondar(bytes, kPaginaGrande));
    auto* inicio = static_cast<char*>(std::aligned_alloc(kPaginaGrande, tamanho));
    if (!inicio) throw std::bad_alloc();
#if defined(MADV_HUGEPAGE)
    // Only advice: where the system has no large pages the memory stays as it is.
    ::madvise(inicio, tamanho, MADV_HUGEPAGE);
#endif
    try {
        FBlocos.push_back({inicio, tamanho});
    } catch (...) {
        std::free(inicio);
        throw;
    }
    FBlocoAtual = FBlocos.size() - 1;
    FUsadoBloco = bytes;
    return inicio;
}

TArenaTextos::TUso::TUso(TArenaTextos& arena) noexcept : FAnterior(tPedaco.Ativa) {
    tPedaco.Ativa = &arena;
}

TArenaTextos::TUso::~TUso() {
    tPedaco.Ativa = FAnterior;
}

void TTextoCompacto::Guardar(std::string_view texto) {
    if (texto.size() <= kMaximoEmbutido) {
        std::memset(FBytes, 0, sizeof FBytes);
        FBytes[0] = static_cast<char>((texto.size() << 1) | 1);
        if (!texto.empty()) std::memcpy(FBytes + 1, texto.data(), texto.size());
        return;
    }
    TPedacoDoFio& p = tPedaco;
    if (!p.Ativa) {
        Definir(reinterpret_cast<uintptr_t>(NovoBloco(texto)));
        return;
    }
    if (texto.size() > std::numeric_limits<uint32_t>::max())
        throw std::length_error("texto longo demais");
    const uint64_t geracao = p.Ativa->FGeracao.load(std::memory_order_relaxed);
    if (p.Dona != p.Ativa || p.Geracao != geracao) {
        // A piece of another arena, or of this one before it started again: not to be used.
        p.Dona = p.Ativa;
        p.Geracao = geracao;
        p.Cursor = p.Fim = nullptr;
    }
    const auto tamanho = static_cast<uint32_t>(texto.size());
    // Blocks start at multiples of 8: the word's three lowest bits are its marks.
    const size_t bytes = Arredondar(sizeof tamanho + texto.size(), 8);
    if (static_cast<size_t>(p.Fim - p.Cursor) < bytes) {
        const size_t pedaco = std::max(kPedacoArena, bytes);
        p.Cursor = p.Ativa->Pedaco(pedaco);
        p.Fim = p.Cursor + pedaco;
    }
    char* bloco = p.Cursor;
    p.Cursor += bytes;
    std::memcpy(bloco, &tamanho, sizeof tamanho);
    std::memcpy(bloco + sizeof tamanho, texto.data(), texto.size());
    Definir(reinterpret_cast<uintptr_t>(bloco) | kEmprestado);
}

void TTextoCompacto::Soltar() noexcept {
    if (Proprio()) std::free(reinterpret_cast<void*>(Palavra()));
}

TTextoCompacto TTextoCompacto::Comum(std::string_view texto) {
    TTextoCompacto t;
    if (texto.size() <= kMaximoEmbutido) {
        t.Guardar(texto);
    } else if (const char* bloco = BlocoComum(texto)) {
        t.Definir(reinterpret_cast<uintptr_t>(bloco) | kCompartilhado);
    } else {
        t.Guardar(texto);
    }
    return t;
}

std::ostream& operator<<(std::ostream& saida, const TTextoCompacto& texto) {
    return saida << texto.Vista();
}

}  // namespace ov
