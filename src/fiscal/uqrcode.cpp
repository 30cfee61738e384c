/*
 * Builds a QR symbol in stages. PalavrasDoTexto turns the text into data codewords, and
 * IntercalarBlocos splits them into blocks, adds each block's Reed–Solomon remainder and
 * interleaves them. TSimbolo lays out the function patterns and then places the codewords in its
 * zigzag. GerarQrCode tries the eight masks, keeps the one with the lowest penalty and copies the
 * grid out as "0"/"1" rows. Placement and masking skip every cell flagged as a function module, so
 * DesenharFuncoes has to run before PosicionarDados.
 */
#include "fiscal/uqrcode.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace ov {

namespace uqrcode {

// GerarQrCode searches versions 1 up to this one; the largest side, 4 x 14 + 17 = 73, fits inside
// kGrade.
constexpr int kMaxVersao = 14;
constexpr int kGrade = 81;  // the grids' side; version 14 uses 73

// Level M, indexed by version (entry 0 unused): error-correction codewords per block and
// number of blocks.
constexpr std::array<int, kMaxVersao + 1> kEccPorBloco = {0,  10, 16, 26, 18, 24, 16, 18,
                                                          22, 22, 26, 30, 22, 22, 24};
// Both tables are read only at indices 1 to kMaxVersao, since the version search starts at 1.
constexpr std::array<int, kMaxVersao + 1> kBlocos = {0, 1, 1, 1, 2, 2, 4, 4, 4, 5, 5, 5, 8, 9, 9};

// Centres of the alignment patterns, by version (none for version 1).
const std::vector<int>& CentrosAlinhamento(int versao) {
    // Each list gives the coordinates used for both x and y; DesenharFuncoes pairs every centre
    // with every other one and drops the three pairs that fall on finders.
    static const std::array<std::vector<int>, kMaxVersao + 1> kCentros = {{
        {},
        {},
        {6, 18},
        {6, 22},
        {6, 26},
        {6, 30},
        {6, 34},
        {6, 22, 38},
        {6, 24, 42},
        {6, 26, 46},
        {6, 28, 50},
        {6, 30, 54},
        {6, 32, 58},
        {6, 34, 62},
        {6, 26, 46, 66},
    }};
    return kCentros[static_cast<size_t>(versao)];
}

// The modules left for data and remainder bits once finders, timing, alignment, format and version
// areas are taken. Example: version 1 gives (16 + 128) x 1 + 64 = 208 modules, so 26 codewords.
int ModulosDados(int versao) {
    int n = (16 * versao + 128) * versao + 64;
    if (versao >= 2) {
        const int a = versao / 7 + 2;
        n -= (25 * a - 10) * a - 55;
        if (versao >= 7) n -= 36;
    }
    return n;
}

// Version 1: 26 codewords less 1 x 10 for error correction leaves 16. Version 14: 4651 / 8 = 581
// less 9 x 24 leaves 365, which with 4 + 16 header bits holds 362 bytes.
int PalavrasDados(int versao) {
    return ModulosDados(versao) / 8 - kBlocos[versao] * kEccPorBloco[versao];
}

// The width of the byte-count field: 8 bits up to version 9, 16 from version 10.
int BitsContagem(int versao) {
    return versao <= 9 ? 8 : 16;
}

// Multiplication in GF(256) reduced by x^8 + x^4 + x^3 + x^2 + 1.
uint8_t MultiplicarGf(uint8_t a, uint8_t b) {
    // Shift-and-add from b's top bit: each step doubles r, folding bit 8 back with the reduction
    // polynomial, then adds a when the current bit of b is set.
    int r = 0;
    for (int i = 7; i >= 0; --i) {
        r = (r << 1) ^ ((r >> 7) * 0x11D);
        r ^= ((b >> i) & 1) * a;
    }
    return static_cast<uint8_t>(r);
}

// Coefficients of the generator polynomial of degree n, highest first, leading 1 left out.
std::vector<uint8_t> PolinomioGerador(int n) {
    // Starts as the constant 1, with only its last coefficient set. Each step multiplies in one
    // factor (x - alpha^i), where alpha starts at 1 and doubles in the field; p[j] ^= p[j + 1]
    // adds the shifted copy.
    std::vector<uint8_t> p(static_cast<size_t>(n), 0);
    p.back() = 1;
    uint8_t raiz = 1;
    for (int i = 0; i < n; ++i) {
        for (size_t j = 0; j < p.size(); ++j) {
            p[j] = MultiplicarGf(p[j], raiz);
            if (j + 1 < p.size()) p[j] ^= p[j + 1];
        }
        raiz = MultiplicarGf(raiz, 0x02);
    }
    return p;
}

std::vector<uint8_t> RestoReedSolomon(const uint8_t* dados, size_t tamanho,
                                      const std::vector<uint8_t>& gerador) {
    // Long division by the generator, kept as a shift register of gerador.size() cells. Each data
    // byte plus the leaving cell gives the factor, the register shifts one place and the scaled
    // generator is added, so the result has one byte per error-correction codeword.
    std::vector<uint8_t> resto(gerador.size(), 0);
    for (size_t k = 0; k < tamanho; ++k) {
        const uint8_t fator = dados[k] ^ resto.front();
        resto.erase(resto.begin());
        resto.push_back(0);
        for (size_t i = 0; i < resto.size(); ++i)
            resto[i] ^= MultiplicarGf(gerador[i], fator);
    }
    return resto;
}

// One symbol under construction: the module colours, the function-module flags and the side.
class TSimbolo {
public:
    // The side grows by 4 per version: version 1 is 21, version 14 is 73.
    explicit TSimbolo(int versao) : FVersao(versao), FLado(4 * versao + 17) {}

    int Lado() const { return FLado; }
    bool Escuro(int x, int y) const { return FCor[Indice(x, y)] != 0; }

    void DesenharFuncoes() {
        // Clearing both grids makes every data module start light, so any cells that
        // PosicionarDados leaves unfilled stay 0.
        FCor.fill(0);
        FFuncao.fill(0);
        // Timing lines run along row and column 6, dark at even positions; the finders drawn next
        // overwrite them where they cross.
        for (int i = 0; i < FLado; ++i) {
            Funcao(6, i, i % 2 == 0);
            Funcao(i, 6, i % 2 == 0);
        }
        Localizador(3, 3);
        Localizador(FLado - 4, 3);
        Localizador(3, FLado - 4);
        const std::vector<int>& c = CentrosAlinhamento(FVersao);
        const size_t n = c.size();
        for (size_t i = 0; i < n; ++i)
            for (size_t j = 0; j < n; ++j) {
                // Skips the top-left, top-right and bottom-left corner pairs, which the finders
                // occupy; version 1 has no centres and draws none.
                if ((i == 0 && j == 0) || (i == 0 && j == n - 1) || (i == n - 1 && j == 0))
                    continue;
                Alinhamento(c[i], c[j]);
            }
        // Mask 0 only reserves the format cells as function modules so the data skips them;
        // GerarQrCode rewrites them for each mask it tries.
        Formato(0);
        Versao();
    }

    // The zigzag: column pairs from the right edge, the pair over column 6 moved one left,
    // upwards first, the right module of a pair before the left one.
    void PosicionarDados(const std::vector<uint8_t>& palavras) {
        const size_t totalBits = palavras.size() * 8;
        size_t i = 0;
        for (int direita = FLado - 1; direita >= 1; direita -= 2) {
            // Column 6 holds the vertical timing line, so from there the pairs shift one left.
            // Example, version 1: pairs 20, 18, ..., 8, then 5, 3, 1.
            if (direita == 6) direita = 5;
            // Alternates direction per pair. For version 1, pairs 20, 16, 12, 8 and 3 go upwards
            // (bit 2 of direita + 1 clear), and 18, 14, 10, 5 and 1 go downwards.
            const bool subindo = ((direita + 1) & 2) == 0;
            for (int passo = 0; passo < FLado; ++passo) {
                const int y = subindo ? FLado - 1 - passo : passo;
                for (int j = 0; j < 2; ++j) {
                    const int x = direita - j;
                    if (FFuncao[Indice(x, y)] || i >= totalBits) continue;
                    // Bits go most significant first: i >> 3 picks the codeword and 7 - (i & 7)
                    // the bit within it.
                    FCor[Indice(x, y)] = (palavras[i >> 3] >> (7 - (i & 7))) & 1;
                    ++i;
                }
            }
        }
    }

    // Inverts the data modules where mask m's condition holds (twice undoes it).
    void AplicarMascara(int m) {
        for (int y = 0; y < FLado; ++y)
            for (int x = 0; x < FLado; ++x) {
                bool inverte = false;
                switch (m) {
                    case 0:
                        inverte = (x + y) % 2 == 0;
                        break;
                    case 1:
                        inverte = y % 2 == 0;
                        break;
                    case 2:
                        inverte = x % 3 == 0;
                        break;
                    case 3:
                        inverte = (x + y) % 3 == 0;
                        break;
                    case 4:
                        inverte = (x / 3 + y / 2) % 2 == 0;
                        break;
                    case 5:
                        inverte = x * y % 2 + x * y % 3 == 0;
                        break;
                    case 6:
                        inverte = (x * y % 2 + x * y % 3) % 2 == 0;
                        break;
                    default:
                        inverte = ((x + y) % 2 + x * y % 3) % 2 == 0;
                        break;
                }
                const int k = Indice(x, y);
                // Function modules never change, so finders, timing and format keep their bits
                // under every mask.
                if (inverte && !FFuncao[k]) FCor[k] ^= 1;
            }
    }

    // Level M (indicator 00) and the mask, with its BCH bits, in both copies, plus the dark
    // module beside the lower-left finder.
    void Formato(int mascara) {
        const int dados = mascara;  // level M: 00 in front of the three mask bits
        int resto = dados;
        // Each step shifts left and, when bit 9 was set, XORs in the divisor that clears the new
        // bit 10; ten steps leave the ten-bit remainder. The resulting 15 bits then go through a
        // fixed XOR.
        for (int i = 0; i < 10; ++i)
            resto = (resto << 1) ^ ((resto >> 9) * 0x537);
        const int bits = ((dados << 10) | resto) ^ 0x5412;
        auto bit = [bits](int i) { return ((bits >> i) & 1) != 0; };
        // The first copy sits around the top-left finder. Bits 0-5 run down column 8, bit 6 goes
        // to row 7 and bit 7 to row 8, skipping timing row 6. Bit 8 goes to column 7, and bits
        // 9-14 run leftwards along row 8 from column 5.
        for (int i = 0; i <= 5; ++i)
            Funcao(8, i, bit(i));
        Funcao(8, 7, bit(6));
        Funcao(8, 8, bit(7));
        Funcao(7, 8, bit(8));
        for (int i = 9; i < 15; ++i)
            Funcao(14 - i, 8, bit(i));
        // The second copy is split: bits 0-7 run along row 8 from the right edge, and bits 8-14
        // run down column 8 to the bottom edge.
        for (int i = 0; i < 8; ++i)
            Funcao(FLado - 1 - i, 8, bit(i));
        for (int i = 8; i < 15; ++i)
            Funcao(8, FLado - 15 + i, bit(i));
        Funcao(8, FLado - 8, true);
    }

    // The penalty of the whole matrix: runs of five or more, one-coloured 2 x 2 squares and the
    // balance of dark modules (finder-like sequences are not scored).
    long Penalidade() const {
        long total = 0;
        for (int eixo = 0; eixo < 2; ++eixo)
            for (int a = 0; a < FLado; ++a) {
                // Runs restart for each row (eixo 0) and each column (eixo 1); anterior = 2
                // matches no colour, so the first module starts a run of 1. A run of 5 scores 3
                // and each further module 1, so a run of 7 scores 5.
                int corrida = 0;
                uint8_t anterior = 2;
                for (int b = 0; b < FLado; ++b) {
                    const uint8_t c = eixo == 0 ? FCor[Indice(b, a)] : FCor[Indice(a, b)];
                    if (c == anterior) {
                        ++corrida;
                        if (corrida == 5)
                            total += 3;
                        else if (corrida > 5)
                            ++total;
                    } else {
                        corrida = 1;
                        anterior = c;
                    }
                }
            }
        for (int y = 0; y + 1 < FLado; ++y)
            for (int x = 0; x + 1 < FLado; ++x) {
                const uint8_t c = FCor[Indice(x, y)];
                if (c == FCor[Indice(x + 1, y)] && c == FCor[Indice(x, y + 1)] &&
                    c == FCor[Indice(x + 1, y + 1)])
                    total += 3;
            }
        long escuros = 0;
        for (int y = 0; y < FLado; ++y)
            for (int x = 0; x < FLado; ++x)
                escuros += FCor[Indice(x, y)];
        const long t = static_cast<long>(FLado) * FLado;
        // Integer form of ceil(|dark% - 50| / 5) - 1. Version 1 (441 modules) with 300 dark: |6000
        // - 4410| = 1590, (1590 + 440) / 441 = 4, so k = 3 and 30 is added; with 220 dark, k = 0.
        const long k = (std::labs(20 * escuros - 10 * t) + t - 1) / t - 1;
        if (k > 0) total += 10 * k;
        return total;
    }

private:
    // Rows use the fixed stride kGrade whatever the version, so one grid layout serves every side
    // up to 81.
    static int Indice(int x, int y) { return y * kGrade + x; }

    void Funcao(int x, int y, bool escuro) {
        FCor[Indice(x, y)] = escuro ? 1 : 0;
        FFuncao[Indice(x, y)] = 1;
    }

    // A finder pattern with its separator, centred at (cx, cy); parts off the symbol skipped.
    void Localizador(int cx, int cy) {
        // By Chebyshev distance d from the centre: d 0 and 1 are dark (the 3 x 3 core), 2 is
        // light, 3 is dark (the outer ring) and 4 is light (the separator).
        for (int dy = -4; dy <= 4; ++dy)
            for (int dx = -4; dx <= 4; ++dx) {
                const int x = cx + dx;
                const int y = cy + dy;
                if (x < 0 || y < 0 || x >= FLado || y >= FLado) continue;
                const int d = std::max(std::abs(dx), std::abs(dy));
                Funcao(x, y, d != 2 && d != 4);
            }
    }

    // Dark centre and dark outer ring (d 0 and 2), with a light ring at d 1.
    void Alinhamento(int cx, int cy) {
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                Funcao(cx + dx, cy + dy, std::max(std::abs(dx), std::abs(dy)) != 1);
    }

    // The 18-bit version information in its two 6 x 3 areas (versions 7 and up).
    void Versao() {
        if (FVersao < 7) return;
        // Twelve reducing shifts leave the 12-bit remainder, and the 6-bit version sits above it
        // to make 18 bits.
        int resto = FVersao;
        for (int i = 0; i < 12; ++i)
            resto = (resto << 1) ^ ((resto >> 11) * 0x1F25);
        const long bits = (static_cast<long>(FVersao) << 12) | resto;
        for (int i = 0; i < 18; ++i) {
            const bool escuro = ((bits >> i) & 1) != 0;
            // Bit i goes to column lado - 11 + i % 3, row i / 3 at the top right, and to the
            // mirrored cell at the bottom left, so both copies hold the same bits.
            const int a = FLado - 11 + i % 3;
            const int b = i / 3;
            Funcao(a, b, escuro);
            Funcao(b, a, escuro);
        }
    }

    int FVersao;
    int FLado;
    std::array<uint8_t, kGrade * kGrade> FCor{};
    std::array<uint8_t, kGrade * kGrade> FFuncao{};
};

// The data codewords: mode 0100, the byte count, the bytes, the terminator, zero bits to the
// byte boundary, then 0xEC and 0x11 alternately up to the capacity.
std::vector<uint8_t> PalavrasDoTexto(std::string_view texto, int versao) {
    const size_t capacidade = static_cast<size_t>(PalavrasDados(versao));
    std::vector<uint8_t> bits;
    bits.reserve(capacidade * 8 + 64);
    auto por = [&bits](unsigned valor, int n) {
        for (int i = n - 1; i >= 0; --i)
            bits.push_back(static_cast<uint8_t>((valor >> i) & 1));
    };
    // The mode indicator for byte mode, then the byte count, whose width changes at version 10.
    por(0x4, 4);
    por(static_cast<unsigned>(texto.size()), BitsContagem(versao));
    for (char c : texto)
        por(static_cast<unsigned char>(c), 8);
    const size_t limite = capacidade * 8;
    // Up to four zero bits, fewer when the data comes within four bits of the capacity. The
    // version search keeps bits.size() at or below limite here.
    const size_t terminador = std::min<size_t>(4, limite - bits.size());
    bits.insert(bits.end(), terminador, 0);
    while (bits.size() % 8 != 0)
        bits.push_back(0);
    std::vector<uint8_t> palavras;
    palavras.reserve(capacidade);
    for (size_t i = 0; i < bits.size(); i += 8) {
        uint8_t b = 0;
        for (size_t j = 0; j < 8; ++j)
            b = static_cast<uint8_t>((b << 1) | bits[i + j]);
        palavras.push_back(b);
    }
    // Example, version 1 with 10 bytes: 4 + 8 + 80 = 92 bits plus 4 terminator bits make 96, which
    // is 12 codewords; 0xEC, 0x11, 0xEC, 0x11 then fill it up to 16.
    for (bool ec = true; palavras.size() < capacidade; ec = !ec)
        palavras.push_back(ec ? 0xEC : 0x11);
    return palavras;
}

// Splits the data into blocks, appends each block's error-correction codewords and
// interleaves them column by column (the short blocks have no codeword in the last data
// column).
std::vector<uint8_t> IntercalarBlocos(const std::vector<uint8_t>& dados, int versao) {
    const int blocos = kBlocos[versao];
    const int ecc = kEccPorBloco[versao];
    const int brutas = ModulosDados(versao) / 8;
    // The blocks share brutas codewords as evenly as possible, the last brutas % blocos getting
    // one more each. Version 8: 242 over 4 blocks gives tamCurto 60 and curtos 2, so 38, 38, 39
    // and 39 data codewords, each block with 22 error-correction codewords.
    const int curtos = blocos - brutas % blocos;
    const int tamCurto = brutas / blocos;
    const std::vector<uint8_t> gerador = PolinomioGerador(ecc);
    std::vector<std::vector<uint8_t>> lista;
    size_t k = 0;
    for (int i = 0; i < blocos; ++i) {
        const size_t n = static_cast<size_t>(tamCurto - ecc + (i < curtos ? 0 : 1));
        std::vector<uint8_t> bloco(dados.begin() + static_cast<long>(k),
                                   dados.begin() + static_cast<long>(k + n));
        k += n;
        const std::vector<uint8_t> resto = RestoReedSolomon(bloco.data(), bloco.size(), gerador);
        // A placeholder makes short blocks as long as long ones, so every column index is valid;
        // the interleave below leaves it out.
        if (i < curtos) bloco.push_back(0);
        bloco.insert(bloco.end(), resto.begin(), resto.end());
        lista.push_back(std::move(bloco));
    }
    std::vector<uint8_t> saida;
    saida.reserve(static_cast<size_t>(brutas));
    // Column order: codeword i of every block comes before codeword i + 1. In column tamCurto -
    // ecc, only the long blocks contribute.
    for (size_t i = 0; i < lista.front().size(); ++i)
        for (size_t j = 0; j < lista.size(); ++j)
            if (i != static_cast<size_t>(tamCurto - ecc) || static_cast<int>(j) >= curtos)
                saida.push_back(lista[j][i]);
    return saida;
}

}  // namespace uqrcode

bool GerarQrCode(std::string_view texto, int& lado, std::span<std::string> linhas) {
    using namespace uqrcode;
    for (std::string& l : linhas)
        l.clear();
    lado = 0;
    int versao = 0;
    // Takes the smallest version whose data capacity holds mode, count and bytes. 14 bytes fit
    // version 1 (4 + 8 + 112 = 124 of 128 bits); 15 bytes need 132 bits and go to version 2.
    for (int v = 1; v <= kMaxVersao; ++v) {
        const size_t precisa = 4 + static_cast<size_t>(BitsContagem(v)) + 8 * texto.size();
        if (static_cast<size_t>(PalavrasDados(v)) * 8 >= precisa) {
            versao = v;
            break;
        }
    }
    if (versao == 0) return false;
    // The symbol and its two 81 x 81 grids are held on the heap, not on this call's stack.
    auto simbolo = std::make_unique<TSimbolo>(versao);
    const int n = simbolo->Lado();
    if (linhas.size() < static_cast<size_t>(n)) return false;

    simbolo->DesenharFuncoes();
    simbolo->PosicionarDados(IntercalarBlocos(PalavrasDoTexto(texto, versao), versao));
    int melhor = 0;
    long menor = LONG_MAX;
    // Each mask is applied, scored with its own format bits and then applied again, which undoes
    // it, so every trial starts from the unmasked data.
    for (int m = 0; m < 8; ++m) {
        simbolo->AplicarMascara(m);
        simbolo->Formato(m);
        const long p = simbolo->Penalidade();
        if (p < menor) {
            menor = p;
            melhor = m;
        }
        simbolo->AplicarMascara(m);
    }
    // Only a strictly smaller penalty replaces the best, so ties keep the lowest mask number. That
    // mask is applied once more and its format bits written.
    simbolo->AplicarMascara(melhor);
    simbolo->Formato(melhor);

    for (int y = 0; y < n; ++y) {
        std::string& linha = linhas[static_cast<size_t>(y)];
        linha.resize(static_cast<size_t>(n));
        for (int x = 0; x < n; ++x)
            linha[static_cast<size_t>(x)] = simbolo->Escuro(x, y) ? '1' : '0';
    }
    lado = n;
    return true;
}

}  // namespace ov
