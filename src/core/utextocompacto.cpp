#include "core/utextocompacto.h"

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
    // that the lock is only taken for a value it has not seen yet.
    thread_local std::array<const char*, 64> recentes{};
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

}  // namespace

void TTextoCompacto::Guardar(std::string_view texto) {
    if (texto.size() <= kMaximoEmbutido) {
        std::memset(FBytes, 0, sizeof FBytes);
        FBytes[0] = static_cast<char>((texto.size() << 1) | 1);
        if (!texto.empty()) std::memcpy(FBytes + 1, texto.data(), texto.size());
        return;
    }
    Definir(reinterpret_cast<uintptr_t>(NovoBloco(texto)));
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
