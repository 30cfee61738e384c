#include "core/uindicebusca.h"

#include "core/ucadastrolocal.h"
#include "core/utrabalho.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <ostream>
#include <stdexcept>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ov {

void TIndiceBusca::Limpar() {
    std::string().swap(FTextos);
    std::vector<uint32_t>(1, 0).swap(FInicios);
    std::vector<uint64_t>().swap(FLetras);
}

void TIndiceBusca::Esvaziar() {
    FTextos.clear();
    FInicios.assign(1, 0);
    FLetras.clear();
}

void TIndiceBusca::Reservar(size_t registros, size_t bytes) {
    FInicios.reserve(registros + 1);
    FLetras.reserve(registros);
    FTextos.reserve(bytes);
}

void TIndiceBusca::Acrescentar(std::string_view texto) {
    AcrescentarCom([texto](std::string& s) { s += texto; });
}

void TIndiceBusca::Trocar(size_t i, std::string_view texto) {
    const size_t antes = FInicios[i + 1] - FInicios[i] - 1;
    Posicao(FTextos.size() - antes + texto.size());
    FTextos.replace(FInicios[i], antes, texto);
    FLetras[i] = LetrasBusca(texto);
    const size_t depois = texto.size();
    if (depois == antes) return;
    for (size_t k = i + 1; k < FInicios.size(); ++k)
        FInicios[k] = static_cast<uint32_t>(FInicios[k] + depois - antes);
}

void TIndiceBusca::Apagar(size_t i) {
    const size_t tamanho = FInicios[i + 1] - FInicios[i];
    FTextos.erase(FInicios[i], tamanho);
    FInicios.erase(FInicios.begin() + static_cast<std::ptrdiff_t>(i));
    FLetras.erase(FLetras.begin() + static_cast<std::ptrdiff_t>(i));
    for (size_t k = i; k < FInicios.size(); ++k)
        FInicios[k] = static_cast<uint32_t>(FInicios[k] - tamanho);
}

uint32_t TIndiceBusca::Posicao(size_t posicao) {
    if (posicao >= kMaximoBuffer) throw std::length_error("textos de busca longos demais");
    return static_cast<uint32_t>(posicao);
}

size_t TIndiceBusca::RegistroEm(size_t posicao) const {
    const auto depois = std::upper_bound(FInicios.begin(), FInicios.end(), posicao);
    return static_cast<size_t>(depois - FInicios.begin()) - 1;
}

bool operator==(const TIndiceBusca& a, const std::vector<std::string>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < b.size(); ++i)
        if (a[i] != b[i]) return false;
    return true;
}

std::ostream& operator<<(std::ostream& saida, const TIndiceBusca& indice) {
    saida << '{';
    for (size_t i = 0; i < indice.size(); ++i)
        saida << (i ? ", \"" : "\"") << indice[i] << '"';
    return saida << '}';
}

namespace indice_busca {

namespace {

// Below this many records a scan takes less than starting a thread.
constexpr size_t kMinimoPorParte = 8192;
constexpr size_t kMaximoPartes = 4;

size_t QuantasPartes(size_t quantidade) {
    const size_t nucleos = NucleosDisponiveis();
    return std::max<size_t>(1, std::min({nucleos, kMaximoPartes, quantidade / kMinimoPorParte}));
}

inline bool EhDigito(char c) {
    return c >= '0' && c <= '9';
}

inline bool EhDePalavra(char c) {
    return EhDigito(c) || (c >= 'a' && c <= 'z');
}

// Of the tamanho bytes (at most 64) at bytes, one bit each: those equal to primeiro, and the
// word bytes (0-9, a-z).
inline void MascarasNumeroUmAUm(const char* bytes, size_t tamanho, char primeiro, uint64_t& iguais,
                                uint64_t& dePalavra) {
    iguais = 0;
    dePalavra = 0;
    for (size_t k = 0; k < tamanho; ++k) {
        iguais |= static_cast<uint64_t>(bytes[k] == primeiro) << k;
        dePalavra |= static_cast<uint64_t>(EhDePalavra(bytes[k])) << k;
    }
}

// The same for 64 bytes.
#if defined(__SSE2__)
inline void MascarasNumero64(const char* bytes, char primeiro, uint64_t& iguais,
                             uint64_t& dePalavra) {
    // Signed comparisons: a byte from 0x80 on is below every bound, a word byte of none.
    const __m128i procurado = _mm_set1_epi8(primeiro);
    const __m128i antesDo0 = _mm_set1_epi8('0' - 1), depoisDo9 = _mm_set1_epi8('9' + 1);
    const __m128i antesDoA = _mm_set1_epi8('a' - 1), depoisDoZ = _mm_set1_epi8('z' + 1);
    iguais = 0;
    dePalavra = 0;
    for (int k = 0; k < 4; ++k) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * k));
        const __m128i digito =
            _mm_and_si128(_mm_cmpgt_epi8(v, antesDo0), _mm_cmpgt_epi8(depoisDo9, v));
        const __m128i letra =
            _mm_and_si128(_mm_cmpgt_epi8(v, antesDoA), _mm_cmpgt_epi8(depoisDoZ, v));
        const auto bits = [](__m128i x) {
            return static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(x)));
        };
        iguais |= bits(_mm_cmpeq_epi8(v, procurado)) << (16 * k);
        dePalavra |= bits(_mm_or_si128(digito, letra)) << (16 * k);
    }
}
#else
inline void MascarasNumero64(const char* bytes, char primeiro, uint64_t& iguais,
                             uint64_t& dePalavra) {
    MascarasNumeroUmAUm(bytes, 64, primeiro, iguais, dePalavra);
}
#endif

}  // namespace

size_t ProximoNumero(const TIndiceBusca& indice, std::string_view numero, size_t posicao,
                     size_t limite) {
    const char* b = indice.Buffer().data();
    const size_t n = numero.size();
    // Whether the byte before the stretch is a word byte: a place at its first byte then
    // starts no word.
    uint64_t antes = posicao > 0 && EhDePalavra(b[posicao - 1]) ? 1 : 0;
    while (posicao < limite) {
        const size_t tamanho = std::min<size_t>(64, limite - posicao);
        uint64_t iguais = 0, dePalavra = 0;
        if (tamanho == 64)
            MascarasNumero64(b + posicao, numero[0], iguais, dePalavra);
        else
            MascarasNumeroUmAUm(b + posicao, tamanho, numero[0], iguais, dePalavra);
        // The number's first digit where a word starts.
        for (uint64_t inicios = iguais & ~((dePalavra << 1) | antes); inicios != 0;
             inicios &= inicios - 1) {
            const size_t p = posicao + static_cast<size_t>(__builtin_ctzll(inicios));
            // limite is where a text starts, so the text holding p ends with its line break
            // before it: a number that fits there leaves a byte after it.
            if (p + n >= limite || EhDigito(b[p + n])) continue;
            if (std::memcmp(b + p + 1, numero.data() + 1, n - 1) == 0) return p;
        }
        antes = dePalavra >> 63;
        posicao += tamanho;
    }
    return limite;
}

void Montar(TIndiceBusca& indice, size_t quantidade,
            const std::function<void(size_t, std::string&)>& escrever) {
    const size_t partes = QuantasPartes(quantidade);
    // Each text is written twice, into a small buffer of its thread's: once for its length
    // and its characters, then again into its place in the index's buffer, once every place is
    // known. The texts thus pass through no buffer of their own: a fill touches no memory
    // the index does not keep, nor copies them once more.
    std::vector<uint32_t>& inicios = indice.FInicios;
    std::vector<uint64_t>& letras = indice.FLetras;
    try {
        inicios.assign(quantidade + 1, 0);
        letras.resize(quantidade);
        RodarEmPartes(partes, [&](size_t k) {
            std::string texto;
            for (size_t i = quantidade * k / partes, fim = quantidade * (k + 1) / partes; i < fim;
                 ++i) {
                texto.clear();
                escrever(i, texto);
                letras[i] = LetrasBusca(texto);
                // For now the length with its line break; the start is summed below.
                inicios[i + 1] = TIndiceBusca::Posicao(texto.size() + 1);
            }
        });
        size_t total = 0;
        for (size_t i = 1; i <= quantidade; ++i) {
            total += inicios[i];
            inicios[i] = TIndiceBusca::Posicao(total);
        }
        std::string& textos = indice.FTextos;
        if (textos.capacity() < total) {
            // The buffer takes most of the index's memory: on a first fill it is made in large
            // pages, so that it does not stop at every small page. The string asks for one
            // byte more than its capacity, for its terminator.
            std::string().swap(textos);
            textos.reserve(cadastro::CapacidadeEmPaginasGrandes(total + 1, 1) - 1);
            cadastro::UsarPaginasGrandes(textos.data(), textos.capacity() + 1);
        }
        textos.resize(total);
        char* dados = textos.data();
        RodarEmPartes(partes, [&](size_t k) {
            std::string texto;
            for (size_t i = quantidade * k / partes, fim = quantidade * (k + 1) / partes; i < fim;
                 ++i) {
                texto.clear();
                escrever(i, texto);
                const size_t tamanho = inicios[i + 1] - inicios[i] - 1;
                if (texto.size() != tamanho)
                    throw std::logic_error("texto de busca diferente na segunda escrita");
                std::memcpy(dados + inicios[i], texto.data(), tamanho);
                dados[inicios[i + 1] - 1] = '\n';
            }
        });
    } catch (...) {
        indice.Esvaziar();
        throw;
    }
    // A store's index is made last in its load, once the load's passing buffers were given
    // back (those kept for the next load are not): the memory they took goes back to the
    // system rather than staying with the program beside the list.
#if defined(__GLIBC__)
    ::malloc_trim(0);
#endif
}

std::vector<size_t> EmPartes(
    size_t quantidade, const std::function<void(size_t, size_t, std::vector<size_t>&)>& parte) {
    const size_t partes = QuantasPartes(quantidade);
    if (partes == 1) {
        std::vector<size_t> achados;
        parte(0, quantidade, achados);
        return achados;
    }
    std::vector<std::vector<size_t>> achados(partes);
    RodarEmPartes(partes, [&](size_t k) {
        parte(quantidade * k / partes, quantidade * (k + 1) / partes, achados[k]);
    });
    size_t total = 0;
    for (const auto& a : achados)
        total += a.size();
    std::vector<size_t> junto;
    junto.reserve(total);
    for (const auto& a : achados)
        junto.insert(junto.end(), a.begin(), a.end());
    return junto;
}

}  // namespace indice_busca

}  // namespace ov
