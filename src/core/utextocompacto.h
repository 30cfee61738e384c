#pragma once

// A text in one machine word, for records held by the hundred thousand (the product list): a
// text of up to 7 bytes lives in the word itself; a longer one in a block of its own, sized
// to it, that holds its length and its bytes; and a text that many records repeat (a unit, a
// category, an NCM, a date) can be kept once for the whole program and shared
// (TTextoCompacto::Comum). It reads like a const std::string: a string_view of it, or a
// std::string, is taken without a word; it compares, concatenates and prints as one.
//
// What data() and the views point at stays valid while the text is neither changed nor
// destroyed, as with std::string (a short text's bytes live in the object itself).
//
// A list read in one go (a store's load) can keep its long texts in the large blocks of a
// TArenaTextos instead of one block each: fewer allocations, and blocks that the next load
// reuses, with their memory already in place. Such a text is borrowed from the arena: a copy
// of it gets a block of its own (so copies handed out outlive the arena), and the arena must
// outlive the text itself and every view of it.

#include <atomic>
#include <bit>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iosfwd>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace ov {

class TTextoCompacto;

// Large blocks holding the long texts of one load of a list, each text kept as a block of its
// own would be (its length, then its bytes). Texts go there while a TUso of the arena stands
// on the thread that makes them; several threads may fill one arena at once, each taking a
// piece of a block for itself at a time. A text made there is never freed on its own: its
// memory comes back all at once with Reiniciar, for the next load, or when the arena goes.
class TArenaTextos {
public:
    TArenaTextos();
    ~TArenaTextos();
    TArenaTextos(const TArenaTextos&) = delete;
    TArenaTextos& operator=(const TArenaTextos&) = delete;

    // Makes the whole arena free for new texts, keeping its blocks (and their memory in
    // place). Every text made in it before must be gone by then, or never read again; no
    // thread may be filling it.
    void Reiniciar();
    // The memory of its blocks, and how much of it the texts made since the last Reiniciar
    // take (pieces handed to threads counted whole).
    size_t Reservado() const;
    size_t Usado() const;

    // While it stands, the long texts this thread makes (constructed, assigned or copied) go
    // into the arena. Uses nest; the innermost one counts. Cheap enough to stand around each
    // record read.
    class TUso {
    public:
        explicit TUso(TArenaTextos& arena) noexcept;
        ~TUso();
        TUso(const TUso&) = delete;
        TUso& operator=(const TUso&) = delete;

    private:
        TArenaTextos* FAnterior;
    };

private:
    friend class TTextoCompacto;
    struct TBloco {
        char* Inicio;
        size_t Tamanho;
    };
    // A piece of at least bytes bytes for one thread's texts (under the lock).
    char* Pedaco(size_t bytes);

    mutable std::mutex FTrava;
    std::vector<TBloco> FBlocos;
    size_t FBlocoAtual = 0;  // the block pieces are taken from
    size_t FUsadoBloco = 0;  // how much of it is taken
    size_t FUsadoAntes = 0;  // what the blocks before it hold
    // Changes with every Reiniciar, and is never given to another arena: a thread's piece
    // from before is then known to be stale.
    std::atomic<uint64_t> FGeracao;
};

// What a text compares and concatenates with: anything that reads as a string_view (strings,
// views, literals), other than the compact text itself.
template <class T>
concept TextoComparavel = std::is_convertible_v<const T&, std::string_view> &&
    !std::is_same_v<std::remove_cvref_t<T>, TTextoCompacto>;

class TTextoCompacto {
public:
    static_assert(std::endian::native == std::endian::little,
                  "the short form keeps its length in the word's lowest byte");
    static constexpr size_t npos = std::string_view::npos;
    // The longest text kept in the word itself.
    static constexpr size_t kMaximoEmbutido = 7;

    TTextoCompacto() noexcept = default;
    TTextoCompacto(std::string_view texto) {
        Guardar(texto);
    }                                  // NOLINT(google-explicit-constructor)
    TTextoCompacto(const char* texto)  // NOLINT(google-explicit-constructor)
        : TTextoCompacto(std::string_view(texto)) {}
    TTextoCompacto(const std::string& texto)  // NOLINT(google-explicit-constructor)
        : TTextoCompacto(std::string_view(texto)) {}
    TTextoCompacto(const TTextoCompacto& outro) {
        // A shared text and a short one are copied as the word; a text with a block of its own
        // or one borrowed from an arena gets a new block.
        if (outro.Embutido() || outro.Compartilhado())
            std::memcpy(FBytes, outro.FBytes, sizeof FBytes);
        else
            Guardar(outro.Vista());
    }
    TTextoCompacto(TTextoCompacto&& outro) noexcept {
        std::memcpy(FBytes, outro.FBytes, sizeof FBytes);
        outro.Definir(kVazio);
    }
    ~TTextoCompacto() { Soltar(); }

    TTextoCompacto& operator=(const TTextoCompacto& outro) {
        if (this != &outro) {
            TTextoCompacto copia(outro);
            swap(copia);
        }
        return *this;
    }
    TTextoCompacto& operator=(TTextoCompacto&& outro) noexcept {
        TTextoCompacto levado(std::move(outro));
        swap(levado);
        return *this;
    }
    TTextoCompacto& operator=(std::string_view texto) {
        TTextoCompacto novo(texto);
        swap(novo);
        return *this;
    }
    TTextoCompacto& operator=(const char* texto) { return *this = std::string_view(texto); }
    TTextoCompacto& operator=(const std::string& texto) { return *this = std::string_view(texto); }

    // The text kept once for the whole program and shared by every record that holds it:
    // copies cost nothing and no memory of its own. For the few values many records repeat;
    // past a bound on how many such values the program keeps, a text gets a block of its own
    // as any other.
    static TTextoCompacto Comum(std::string_view texto);

    void swap(TTextoCompacto& outro) noexcept {
        const uintptr_t minha = Palavra();
        Definir(outro.Palavra());
        outro.Definir(minha);
    }

    std::string_view Vista() const noexcept {
        if (Embutido())
            return {FBytes + 1, static_cast<size_t>(static_cast<unsigned char>(FBytes[0]) >> 1)};
        const char* bloco = Bloco();
        uint32_t tamanho = 0;
        std::memcpy(&tamanho, bloco, sizeof tamanho);
        return {bloco + sizeof tamanho, tamanho};
    }
    operator std::string_view() const noexcept { return Vista(); }  // NOLINT
    operator std::string() const { return std::string(Vista()); }   // NOLINT

    // What a const std::string offers, read through the view.
    bool empty() const noexcept { return Palavra() == kVazio; }
    size_t size() const noexcept { return Vista().size(); }
    size_t length() const noexcept { return size(); }
    const char* data() const noexcept { return Vista().data(); }
    const char* begin() const noexcept { return data(); }
    const char* end() const noexcept { return data() + size(); }
    char operator[](size_t i) const noexcept { return Vista()[i]; }
    char front() const noexcept { return Vista().front(); }
    char back() const noexcept { return Vista().back(); }
    std::string substr(size_t inicio = 0, size_t quantos = npos) const {
        return std::string(Vista().substr(inicio, quantos));
    }
    size_t find(std::string_view t, size_t de = 0) const noexcept { return Vista().find(t, de); }
    size_t find(char c, size_t de = 0) const noexcept { return Vista().find(c, de); }
    size_t rfind(std::string_view t, size_t de = npos) const noexcept {
        return Vista().rfind(t, de);
    }
    size_t rfind(char c, size_t de = npos) const noexcept { return Vista().rfind(c, de); }
    size_t find_first_of(std::string_view t, size_t de = 0) const noexcept {
        return Vista().find_first_of(t, de);
    }
    size_t find_first_not_of(std::string_view t, size_t de = 0) const noexcept {
        return Vista().find_first_not_of(t, de);
    }
    bool starts_with(std::string_view t) const noexcept { return Vista().starts_with(t); }
    bool ends_with(std::string_view t) const noexcept { return Vista().ends_with(t); }
    int compare(std::string_view t) const noexcept { return Vista().compare(t); }

    void clear() noexcept {
        Soltar();
        Definir(kVazio);
    }
    TTextoCompacto& operator+=(std::string_view mais) {
        std::string junto(Vista());
        junto += mais;
        return *this = std::string_view(junto);
    }
    TTextoCompacto& operator+=(char c) { return *this += std::string_view(&c, 1); }

    friend bool operator==(const TTextoCompacto& a, const TTextoCompacto& b) noexcept {
        return a.Palavra() == b.Palavra() || a.Vista() == b.Vista();
    }
    friend std::strong_ordering operator<=>(const TTextoCompacto& a,
                                            const TTextoCompacto& b) noexcept {
        return a.Vista() <=> b.Vista();
    }
    template <TextoComparavel T>
    friend bool operator==(const TTextoCompacto& a, const T& b) noexcept {
        return a.Vista() == std::string_view(b);
    }
    template <TextoComparavel T>
    friend std::strong_ordering operator<=>(const TTextoCompacto& a, const T& b) noexcept {
        return a.Vista() <=> std::string_view(b);
    }

    friend std::string operator+(const TTextoCompacto& a, const TTextoCompacto& b) {
        return Juntar(a.Vista(), b.Vista());
    }
    template <TextoComparavel T>
    friend std::string operator+(const TTextoCompacto& a, const T& b) {
        return Juntar(a.Vista(), std::string_view(b));
    }
    template <TextoComparavel T>
    friend std::string operator+(const T& a, const TTextoCompacto& b) {
        return Juntar(std::string_view(a), b.Vista());
    }
    friend std::string operator+(const TTextoCompacto& a, char c) {
        return Juntar(a.Vista(), std::string_view(&c, 1));
    }
    friend std::string operator+(char c, const TTextoCompacto& b) {
        return Juntar(std::string_view(&c, 1), b.Vista());
    }

    friend std::ostream& operator<<(std::ostream& saida, const TTextoCompacto& texto);

private:
    // The word: a short text has its lowest bit set, its length in the next three bits and
    // its bytes in the seven bytes above; otherwise it is the address of a block (4 bytes of
    // length, then the bytes; every block starts at a multiple of 8), with the second bit set
    // when the block is shared (never freed) and the third when it is borrowed from an arena
    // (freed with the arena). It is kept as bytes aligned to 4, not 8, so that beside 32-bit
    // fields a record wastes less room on padding.
    static constexpr uintptr_t kVazio = 1;
    static constexpr uintptr_t kCompartilhado = 2;
    static constexpr uintptr_t kEmprestado = 4;
    static_assert(sizeof(uintptr_t) == 8);

    uintptr_t Palavra() const noexcept {
        uintptr_t palavra = 0;
        std::memcpy(&palavra, FBytes, sizeof palavra);
        return palavra;
    }
    void Definir(uintptr_t palavra) noexcept { std::memcpy(FBytes, &palavra, sizeof palavra); }
    bool Embutido() const noexcept { return FBytes[0] & 1; }
    bool Compartilhado() const noexcept { return !Embutido() && (FBytes[0] & kCompartilhado); }
    bool Proprio() const noexcept {
        return !Embutido() && !(FBytes[0] & (kCompartilhado | kEmprestado));
    }
    const char* Bloco() const noexcept {
        return reinterpret_cast<const char*>(Palavra() & ~(kCompartilhado | kEmprestado));
    }
    void Guardar(std::string_view texto);
    void Soltar() noexcept;
    static std::string Juntar(std::string_view a, std::string_view b) {
        std::string s;
        s.reserve(a.size() + b.size());
        s.append(a).append(b);
        return s;
    }

    alignas(4) char FBytes[8] = {kVazio};
};

}  // namespace ov

template <>
struct std::hash<ov::TTextoCompacto> {
    size_t operator()(const ov::TTextoCompacto& t) const noexcept {
        return std::hash<std::string_view>()(t.Vista());
    }
};
