#include "core/ubusca.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace ov {

namespace {

// Second byte of the two-byte UTF-8 letters (first byte 0xC3) that fold, indexed from 0x80,
// and the ASCII letter each becomes; 0 where the letter does not fold. Every folded letter is
// C3 xx and becomes one ASCII byte, so no fold can create or hide another: one pass from the
// left gives the same text as replacing each pair everywhere in turn.
constexpr std::array<char, 64> MontarDobras() {
    std::array<char, 64> t{};
    auto por = [&t](unsigned segundo, char letra) { t[segundo - 0x80] = letra; };
    por(0xA1, 'a'), por(0xA0, 'a'), por(0xA2, 'a'), por(0xA3, 'a'), por(0xA4, 'a');  // á à â ã ä
    por(0xA9, 'e'), por(0xA8, 'e'), por(0xAA, 'e'), por(0xAB, 'e');                  // é è ê ë
    por(0xAD, 'i'), por(0xAC, 'i'), por(0xAE, 'i'), por(0xAF, 'i');                  // í ì î ï
    por(0xB3, 'o'), por(0xB2, 'o'), por(0xB4, 'o'), por(0xB5, 'o'), por(0xB6, 'o');  // ó ò ô õ ö
    por(0xBA, 'u'), por(0xB9, 'u'), por(0xBB, 'u'), por(0xBC, 'u');                  // ú ù û ü
    por(0xA7, 'c');                                                                  // ç
    por(0xB1, 'n');                                                                  // ñ
    por(0x81, 'A'), por(0x80, 'A'), por(0x82, 'A'), por(0x83, 'A'), por(0x84, 'A');  // Á À Â Ã Ä
    por(0x89, 'E'), por(0x88, 'E'), por(0x8A, 'E');                                  // É È Ê
    por(0x8D, 'I');                                                                  // Í
    por(0x93, 'O'), por(0x94, 'O'), por(0x95, 'O');                                  // Ó Ô Õ
    por(0x9A, 'U'), por(0x9C, 'U');                                                  // Ú Ü
    por(0x87, 'C');                                                                  // Ç
    por(0x91, 'N');                                                                  // Ñ
    return t;
}
constexpr std::array<char, 64> Dobras = MontarDobras();

// What normalising makes of one byte that does not fold: a blank outside 32..126, A-Z in
// lower case, the rest as it is.
constexpr std::array<char, 256> MontarBytesNormalizados() {
    std::array<char, 256> t{};
    for (unsigned c = 0; c < 256; ++c)
        t[c] = c < 32 || c > 126      ? ' '
               : c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a')
                                      : static_cast<char>(c);
    return t;
}
constexpr std::array<char, 256> BytesNormalizados = MontarBytesNormalizados();

inline bool EhDigito(unsigned char c) {
    return c >= '0' && c <= '9';
}

// Word bytes (0-9, a-z) get a number from 1 to 36, every other byte 0: one look-up tells both
// whether a byte belongs to a word and which bit stands for it in a set of characters.
constexpr std::array<uint8_t, 256> MontarCodigos() {
    std::array<uint8_t, 256> t{};
    uint8_t n = 1;
    for (unsigned c = '0'; c <= '9'; ++c)
        t[c] = n++;
    for (unsigned c = 'a'; c <= 'z'; ++c)
        t[c] = n++;
    return t;
}
constexpr std::array<uint8_t, 256> Codigos = MontarCodigos();
inline uint8_t CodigoDoByte(char c) {
    return Codigos[static_cast<unsigned char>(c)];
}
inline bool EhDePalavra(unsigned char c) {
    return Codigos[c] != 0;
}

// Appends the normalised form of texto to saida (which is cleared first).
void NormalizarEm(std::string_view texto, std::string& saida) {
    saida.clear();
    saida.reserve(texto.size());
    const size_t n = texto.size();
    for (size_t i = 0; i < n; ++i) {
        unsigned char c = static_cast<unsigned char>(texto[i]);
        if (c == 0xC3 && i + 1 < n) {
            unsigned char s = static_cast<unsigned char>(texto[i + 1]);
            if (s >= 0x80 && s <= 0xBF && Dobras[s - 0x80] != 0) {
                saida.push_back(Dobras[s - 0x80]);
                ++i;
                continue;
            }
        }
        saida.push_back(c < 32 || c > 126 ? ' ' : static_cast<char>(c));
    }
    // Every control character is a blank by now, so trimming blanks trims both.
    size_t fim = saida.size();
    while (fim > 0 && saida[fim - 1] == ' ')
        --fim;
    saida.resize(fim);
    size_t inicio = 0;
    while (inicio < saida.size() && saida[inicio] == ' ')
        ++inicio;
    saida.erase(0, inicio);
    for (char& ch : saida)
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
}

// Calls f for each word of texto, stopping (and answering true) at the first f that does.
template <class F>
bool AlgumaPalavra(std::string_view texto, F&& f) {
    const char* p = texto.data();
    const char* fim = p + texto.size();
    while (p < fim) {
        while (p < fim && !EhDePalavra(static_cast<unsigned char>(*p)))
            ++p;
        const char* inicio = p;
        while (p < fim && EhDePalavra(static_cast<unsigned char>(*p)))
            ++p;
        if (p > inicio && f(std::string_view(inicio, static_cast<size_t>(p - inicio)))) return true;
    }
    return false;
}

bool Contem(std::string_view texto, std::string_view parte) {
    if (parte.empty()) return true;
    return texto.find(parte) != std::string_view::npos;
}

size_t ContarZeros(std::string_view digitos) {
    size_t z = 0;
    while (z < digitos.size() && digitos[z] == '0')
        ++z;
    return z;
}

// A number word against one record word: the word starts with the number and the number is
// not followed by another digit, or both are the same code.
bool NumeroCasaPalavra(std::string_view numero, size_t zeros, std::string_view w) {
    if (w.size() >= numero.size() && w.compare(0, numero.size(), numero) == 0 &&
        (w.size() == numero.size() || !EhDigito(static_cast<unsigned char>(w[numero.size()]))))
        return true;
    // CodigoIgual with the number's zeros counted once; an equal text was taken above.
    const std::string_view curto = numero.substr(zeros);
    if (curto.size() < 11 || !EhSoDigitos(w)) return false;
    return w.substr(ContarZeros(w)) == curto;
}

// The distance as DistanciaLimitada defines it, rows kept three at a time.
int Distancia(std::string_view a, std::string_view b, int limite) {
    if (a == b) return 0;
    const long la = static_cast<long>(a.size());
    const long lb = static_cast<long>(b.size());
    if (std::labs(la - lb) > limite) return limite + 1;

    constexpr long Pequeno = 64;
    std::array<int, 3 * Pequeno> pilha;
    std::vector<int> monte;
    int* base = pilha.data();
    const long largura = lb + 1;
    if (largura > Pequeno) {
        monte.resize(static_cast<size_t>(3 * largura));
        base = monte.data();
    }
    int* anterior2 = base;
    int* anterior = base + largura;
    int* atual = base + 2 * largura;

    for (long j = 0; j <= lb; ++j)
        anterior[j] = static_cast<int>(j);
    for (long i = 1; i <= la; ++i) {
        atual[0] = static_cast<int>(i);
        bool todosAcima = true;
        const char ai = a[static_cast<size_t>(i - 1)];
        for (long j = 1; j <= lb; ++j) {
            const char bj = b[static_cast<size_t>(j - 1)];
            int v =
                std::min({anterior[j] + 1, atual[j - 1] + 1, anterior[j - 1] + (ai == bj ? 0 : 1)});
            if (i > 1 && j > 1 && ai == b[static_cast<size_t>(j - 2)] &&
                a[static_cast<size_t>(i - 2)] == bj)
                v = std::min(v, anterior2[j - 2] + 1);
            atual[j] = v;
            if (v <= limite) todosAcima = false;
        }
        // Once a whole row is over the budget no later row can come back under it. An empty b
        // has no row to judge: its distance is simply the length of a.
        if (lb > 0 && todosAcima) return limite + 1;
        int* livre = anterior2;
        anterior2 = anterior;
        anterior = atual;
        atual = livre;
    }
    return anterior[lb];
}

// The same distance for a query word of 1 to 64 characters against a record word, a column
// of the table at a time in the bits of three words (the bit-vector form of the
// optimal-string-alignment table). It gives the whole distance, so "within the budget" is
// the same answer as DistanciaLimitada's, with no table and no allocation.
int DistanciaEmBits(const std::array<uint64_t, 128>& mascaras, size_t tamanho, std::string_view w) {
    const uint64_t ultimo = uint64_t{1} << (tamanho - 1);
    uint64_t vp = ~uint64_t{0}, vn = 0, d0 = 0, pmAnterior = 0;
    int distancia = static_cast<int>(tamanho);
    for (char ch : w) {
        const unsigned char c = static_cast<unsigned char>(ch);
        const uint64_t pm = c < 128 ? mascaras[c] : 0;
        const uint64_t troca = ((~d0 & pm) << 1) & pmAnterior;
        d0 = (((pm & vp) + vp) ^ vp) | pm | vn | troca;
        uint64_t hp = vn | ~(d0 | vp);
        uint64_t hn = d0 & vp;
        if (hp & ultimo) ++distancia;
        if (hn & ultimo) --distancia;
        hp = (hp << 1) | 1;
        hn <<= 1;
        vp = hn | ~(d0 | hp);
        vn = hp & d0;
        pmAnterior = pm;
    }
    return distancia;
}

}  // namespace

// The last query of this thread, prepared: a list scan calls the matchers once per record
// with the same query, which is then normalised and split only once.
class TConsultaLembrada {
public:
    explicit TConsultaLembrada(bool mascaras) : FMascaras(mascaras) {}
    const TConsultaBusca& Para(std::string_view consulta) {
        if (!FPronta || consulta != FOriginal) {
            FOriginal.assign(consulta);
            FConsulta.Preparar(consulta, FMascaras);
            FPronta = true;
        }
        return FConsulta;
    }

private:
    bool FMascaras;
    bool FPronta = false;
    std::string FOriginal;
    TConsultaBusca FConsulta;
};

std::string NormalizarBusca(std::string_view texto) {
    std::string saida;
    NormalizarEm(texto, saida);
    return saida;
}

std::string JuntarTextoBusca(const std::vector<std::string>& valores) {
    std::string junto;
    for (const std::string& valor : valores) {
        const bool vazio = std::all_of(valor.begin(), valor.end(),
                                       [](char c) { return static_cast<unsigned char>(c) <= ' '; });
        if (vazio) continue;
        if (!junto.empty()) junto.push_back(' ');
        junto += valor;
    }
    return NormalizarBusca(junto);
}

void AcrescentarTextoBusca(std::string& saida, std::initializer_list<std::string_view> valores) {
    // As JuntarTextoBusca: the blank values are left out, the rest joined by one blank and
    // normalised as one text. The blank between two values never folds with a byte next to
    // it, so each value can be folded on its own.
    const size_t inicio = saida.size();
    bool primeiro = true;
    for (const std::string_view valor : valores) {
        const bool vazio = std::all_of(valor.begin(), valor.end(),
                                       [](char c) { return static_cast<unsigned char>(c) <= ' '; });
        if (vazio) continue;
        if (!primeiro) saida.push_back(' ');
        primeiro = false;
        // At most one byte out per byte in: written in place, then cut to size.
        const size_t n = valor.size();
        const size_t antes = saida.size();
        saida.resize(antes + n);
        char* o = saida.data() + antes;
        for (size_t i = 0; i < n; ++i) {
            const auto c = static_cast<unsigned char>(valor[i]);
            if (c == 0xC3 && i + 1 < n) {
                const auto s = static_cast<unsigned char>(valor[i + 1]);
                if (s >= 0x80 && s <= 0xBF && Dobras[s - 0x80] != 0) {
                    *o++ = BytesNormalizados[static_cast<unsigned char>(Dobras[s - 0x80])];
                    ++i;
                    continue;
                }
            }
            *o++ = BytesNormalizados[c];
        }
        saida.resize(static_cast<size_t>(o - saida.data()));
    }
    size_t fim = saida.size();
    while (fim > inicio && saida[fim - 1] == ' ')
        --fim;
    saida.resize(fim);
    size_t primeiroUtil = inicio;
    while (primeiroUtil < fim && saida[primeiroUtil] == ' ')
        ++primeiroUtil;
    saida.erase(inicio, primeiroUtil - inicio);
}

void SepararPalavras(std::string_view texto, std::vector<std::string>& lista) {
    lista.clear();
    AlgumaPalavra(texto, [&lista](std::string_view w) {
        lista.emplace_back(w);
        return false;
    });
}

bool EhSoDigitos(std::string_view texto) {
    if (texto.empty()) return false;
    for (char c : texto)
        if (!EhDigito(static_cast<unsigned char>(c))) return false;
    return true;
}

bool CodigoIgual(std::string_view a, std::string_view b) {
    if (a.empty() || b.empty()) return false;
    if (a == b) return true;
    if (!EhSoDigitos(a) || !EhSoDigitos(b)) return false;
    const std::string_view ca = a.substr(ContarZeros(a));
    const std::string_view cb = b.substr(ContarZeros(b));
    return ca.size() >= 11 && ca == cb;
}

bool PalavraCasa(std::string_view palavra, std::string_view texto,
                 const std::vector<std::string>& palavrasDoTexto) {
    if (EhSoDigitos(palavra)) {
        const size_t zeros = ContarZeros(palavra);
        for (const std::string& w : palavrasDoTexto)
            if (NumeroCasaPalavra(palavra, zeros, w)) return true;
        return false;
    }
    return Contem(texto, palavra);
}

bool CasarBusca(std::string_view consulta, std::string_view texto) {
    thread_local TConsultaLembrada q(false);
    return q.Para(consulta).Casa(texto);
}

int LimiteEdicao(std::string_view palavra) {
    for (char c : palavra)
        if (EhDigito(static_cast<unsigned char>(c))) return 0;
    if (palavra.size() <= 4) return 0;
    if (palavra.size() <= 7) return 1;
    return 2;
}

int DistanciaLimitada(std::string_view a, std::string_view b, int limite) {
    return Distancia(a, b, limite);
}

bool CasarBuscaAproximada(std::string_view consulta, std::string_view texto) {
    thread_local TConsultaLembrada q(true);
    return q.Para(consulta).CasaAproximada(texto);
}

void TConsultaBusca::Preparar(std::string_view consulta, bool comMascaras) {
    NormalizarEm(consulta, FNormalizada);
    FNecessario = {};
    FNecessarioAproximado = {};
    FNecessarioNumero = false;
    FNecessarioAproximadoNumero = false;
    FPalavras.clear();
    size_t mascaras = 0;
    const char* base = FNormalizada.data();
    AlgumaPalavra(FNormalizada, [&](std::string_view w) {
        TPalavra p;
        p.Inicio = static_cast<uint32_t>(w.data() - base);
        p.Tamanho = static_cast<uint32_t>(w.size());
        p.Digitos = EhSoDigitos(w);
        p.Zeros = p.Digitos ? static_cast<uint32_t>(ContarZeros(w)) : 0;
        p.Limite = LimiteEdicao(w);
        p.Letras = 0;
        for (char c : w)
            p.Letras |= uint64_t{1} << CodigoDoByte(c);
        if (comMascaras && p.Limite >= 1 && w.size() <= 64) {
            if (FMascaras.size() <= mascaras) FMascaras.emplace_back();
            TMascaras& m = FMascaras[mascaras];
            m.fill(0);
            for (size_t i = 0; i < w.size(); ++i)
                m[static_cast<unsigned char>(w[i]) & 127] |= uint64_t{1} << i;
            p.Mascara = static_cast<int32_t>(mascaras++);
        }
        // What PalavraCasaEm looks for first: without it in the text the word cannot match.
        const std::string_view curto = w.substr(p.Zeros);
        const std::string_view necessario = p.Digitos && curto.size() >= 11 ? curto : w;
        const TParte parte{static_cast<uint32_t>(necessario.data() - base),
                           static_cast<uint32_t>(necessario.size())};
        const bool numero = p.Digitos && curto.size() < 11;
        if (parte.Tamanho > FNecessario.Tamanho) {
            FNecessario = parte;
            FNecessarioNumero = numero;
        }
        if (p.Limite < 1 && parte.Tamanho > FNecessarioAproximado.Tamanho) {
            FNecessarioAproximado = parte;
            FNecessarioAproximadoNumero = numero;
        }
        FPalavras.push_back(p);
        return false;
    });
}

bool TConsultaBusca::PalavraCasaEm(const TPalavra& p, std::string_view texto) const {
    const std::string_view palavra = Texto(p);
    if (!p.Digitos) return Contem(texto, palavra);
    // A record word that starts with the number holds it; an equal code of 11 digits or more
    // holds the number without its zeros. Without that text in the record nothing can match.
    const std::string_view curto = palavra.substr(p.Zeros);
    if (!Contem(texto, curto.size() >= 11 ? curto : palavra)) return false;
    return AlgumaPalavra(
        texto, [&](std::string_view w) { return NumeroCasaPalavra(palavra, p.Zeros, w); });
}

bool TConsultaBusca::Casa(std::string_view texto) const {
    // No words (nothing typed, or only punctuation) matches everything.
    for (const TPalavra& p : FPalavras)
        if (!PalavraCasaEm(p, texto)) return false;
    return true;
}

uint64_t LetrasBusca(std::string_view texto) {
    uint64_t letras = 0;
    for (const char c : texto)
        letras |= uint64_t{1} << CodigoDoByte(c);
    return letras & ~uint64_t{1};
}

bool TConsultaBusca::PodeCasarAproximada(uint64_t letrasDoTexto) const {
    for (const TPalavra& p : FPalavras) {
        // A number matches by its own rule (leading zeros left out): never ruled out here.
        if (p.Digitos) continue;
        // More characters lacking than the budget: some remain once that many are let go.
        uint64_t faltam = p.Letras & ~letrasDoTexto & ~uint64_t{1};
        for (int k = 0; k < p.Limite && faltam; ++k)
            faltam &= faltam - 1;
        if (faltam) return false;
    }
    return true;
}

bool TConsultaBusca::CasaAproximada(std::string_view texto) const {
    if (FNormalizada.empty() || texto.empty() || FPalavras.empty()) return false;
    for (const TPalavra& p : FPalavras) {
        if (PalavraCasaEm(p, texto)) continue;
        if (p.Limite < 1) return false;
        const std::string_view palavra = Texto(p);
        const size_t m = palavra.size();
        // One pass over the record without a branch per word: the length of the current
        // word and how many of its characters the query word lacks are kept as running
        // counts, and only a word that passes both cheap tests has its distance computed.
        // Each character the query word lacks costs an edit of its own (a swap only moves
        // characters the query word has), so those words are out without any distance.
        const uint32_t orcamento = static_cast<uint32_t>(p.Limite);
        const uint32_t menor = static_cast<uint32_t>(m) - orcamento;  // m >= 5 > orcamento
        const uint64_t letras = p.Letras;
        auto dentroDoOrcamento = [&](size_t fimDaPalavra, uint32_t tamanho) {
            const std::string_view w = texto.substr(fimDaPalavra - tamanho, tamanho);
            const int d =
                p.Mascara >= 0
                    ? DistanciaEmBits(FMascaras[static_cast<size_t>(p.Mascara)], palavra.size(), w)
                    : Distancia(palavra, w, p.Limite);
            return d <= p.Limite;
        };
        bool achou = false;
        const size_t n = texto.size();
        uint32_t tamanho = 0, fora = 0;
        for (size_t i = 0; i < n; ++i) {
            const uint32_t k = CodigoDoByte(texto[i]);
            // Unsigned: a length below the least allowed wraps round and fails too.
            if ((k == 0) & (tamanho - menor <= 2 * orcamento) & (fora <= orcamento) &&
                dentroDoOrcamento(i, tamanho)) {
                achou = true;
                break;
            }
            const uint32_t dentro = k != 0;
            tamanho = (tamanho + 1) * dentro;
            fora = (fora + static_cast<uint32_t>(((letras >> k) & 1) == 0)) * dentro;
        }
        if (!achou && tamanho - menor <= 2 * orcamento && fora <= orcamento)
            achou = dentroDoOrcamento(n, tamanho);
        if (!achou) return false;
    }
    return true;
}

}  // namespace ov
