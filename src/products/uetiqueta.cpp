/*
 * Composes price labels for products and prints them, in three printer languages: text records for
 * Argox printers (two layouts, the second for the 110 model), EPL for Zebra printers, and, for a
 * thermal receipt printer, an image drawn with Qt and sent as an ESC/POS raster. Every text first
 * goes through LimparTextoEtiqueta, which leaves only printable ASCII. ImprimirEtiquetas is the
 * entry point. With a thermal printer it first asks the site whether another computer has a label
 * printer and sends it the batch; otherwise it checks the printer and prints one raw job here. The
 * site's answer and the last batch's destination are kept in globals guarded by gTravaDestino.
 */
#include "products/uetiqueta.h"

#include "core/uaparelho.h"
#include "core/uapi.h"
#include "core/ubase64.h"
#include "core/udatahora.h"
#include "core/unumeros.h"
#include "core/utexto.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <mutex>

namespace ov {

namespace uetiqueta {

// The accented letters and their plain forms, in the order they are replaced.
constexpr std::pair<const char*, char> kAcentos[] = {
    {"á", 'a'}, {"à", 'a'}, {"â", 'a'}, {"ã", 'a'}, {"ä", 'a'}, {"é", 'e'}, {"è", 'e'}, {"ê", 'e'},
    {"ë", 'e'}, {"í", 'i'}, {"ì", 'i'}, {"î", 'i'}, {"ï", 'i'}, {"ó", 'o'}, {"ò", 'o'}, {"ô", 'o'},
    {"õ", 'o'}, {"ö", 'o'}, {"ú", 'u'}, {"ù", 'u'}, {"û", 'u'}, {"ü", 'u'}, {"ç", 'c'}, {"ñ", 'n'},
    {"Á", 'A'}, {"À", 'A'}, {"Â", 'A'}, {"Ã", 'A'}, {"Ä", 'A'}, {"É", 'E'}, {"È", 'E'}, {"Ê", 'E'},
    {"Í", 'I'}, {"Ó", 'O'}, {"Ô", 'O'}, {"Õ", 'O'}, {"Ú", 'U'}, {"Ü", 'U'}, {"Ç", 'C'}, {"Ñ", 'N'},
};

// Code 128 module widths of the symbol values 0..106 (bar, space, bar, ...).
constexpr const char* kPadroesCode128[107] = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312",  "132212",
    "221213", "221312", "231212", "112232", "122132", "122231", "113222", "123122",  "123221",
    "223211", "221132", "221231", "213212", "223112", "312131", "311222", "321122",  "321221",
    "312212", "322112", "322211", "212123", "212321", "232121", "111323", "131123",  "131321",
    "112313", "132113", "132311", "211313", "231113", "231311", "112133", "112331",  "132131",
    "113123", "113321", "133121", "313121", "211331", "231131", "213113", "213311",  "213131",
    "311123", "311321", "331121", "312113", "312311", "332111", "314111", "221411",  "431111",
    "111224", "111422", "121124", "121421", "141122", "141221", "112214", "112412",  "122114",
    "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111",  "111242",
    "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211",  "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113",  "411311",
    "113141", "114131", "311141", "411131", "211412", "211214", "211232", "2331112",
};

// Only ASCII a-z change. Callers clean the text first, so no multibyte letter reaches this point.
std::string Maiusculas(std::string texto) {
    for (char& c : texto)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return texto;
}

// Cuts bytes, not letters. This is harmless because every caller passes text already reduced to
// ASCII.
std::string Corte(std::string texto, size_t maximo) {
    if (texto.size() > maximo) texto.resize(maximo);
    return texto;
}

// A negative value becomes 0, and a longer value is never cut: Digitos(7, 4) is "0007", while
// Digitos(12345, 4) stays "12345" and shifts every field after it.
std::string Digitos(long long valor, int largura) {
    std::string texto = std::to_string(valor < 0 ? 0 : valor);
    if (static_cast<int>(texto.size()) < largura)
        texto.insert(0, static_cast<size_t>(largura) - texto.size(), '0');
    return texto;
}

// Turns a layout measure in dots into a whole number through ArredondarInteiro.
int N(double x) {
    return static_cast<int>(ArredondarInteiro(x));
}

// A maximo of std::string::npos keeps the whole name; the thermal title relies on this and elides
// the name when drawing instead.
std::string NomeEtiqueta(const TProd& p, size_t maximo) {
    return Corte(Maiusculas(LimparTextoEtiqueta(p.nome)), maximo);
}

std::string CodigoEtiqueta(const TProd& p, size_t maximo) {
    return Corte(LimparTextoEtiqueta(Aparar(p.codigo)), maximo);
}

// Unlike CodigoEtiqueta, this removes every space from the code, so the EPL barcode is one
// unbroken token of at most 24 characters.
std::string CodigoEpl(const TProd& p) {
    std::string codigo = LimparTextoEtiqueta(Aparar(p.codigo));
    codigo.erase(std::remove(codigo.begin(), codigo.end(), ' '), codigo.end());
    return Corte(codigo, 24);
}

// FormatarPrecoEtiqueta takes the absolute value, so a negative price prints as a positive one.
std::string PrecoEtiqueta(const TProd& p) {
    return "R$ " + FormatarPrecoEtiqueta(p.preco);
}

// The destination cache and the last batch's destination.
std::mutex gTravaDestino;
// The first four globals below are the answer cached by ConsultarDestinoEtiquetas and when it
// came. gDestinoEtiquetas is the computer the last batch went to, empty when it printed here.
// gRelogio, when set, replaces TiquesMs.
bool gDestinoConhecido = false;
int64_t gDestinoEm = 0;
std::string gDestinoComputador;
std::string gDestinoModelo;
std::string gDestinoEtiquetas;
std::function<int64_t()> gRelogio;

// The clock is copied under the lock and called after the lock is released, so the clock never
// runs while gTravaDestino is held.
int64_t AgoraMs() {
    std::function<int64_t()> relogio;
    {
        std::lock_guard<std::mutex> trava(gTravaDestino);
        relogio = gRelogio;
    }
    if (relogio) return relogio();
    return TiquesMs();
}

void DefinirDestino(const std::string& computador) {
    std::lock_guard<std::mutex> trava(gTravaDestino);
    gDestinoEtiquetas = computador;
}

// A copies vector shorter than the product list is allowed: each product without an entry gets one
// copy.
int CopiasDe(const std::vector<int>& copias, size_t i) {
    return i < copias.size() ? copias[i] : 1;
}

}  // namespace uetiqueta

// Returns 0 for any pair the table does not cover. This includes 0xC3 followed by a byte that no
// table entry uses, because t starts zero-filled.
char LetraSemAcento(unsigned char primeiro, unsigned char segundo) {
    // Every letter of the table is two bytes, 0xC3 and one from 0x80 to 0xBF, and becomes one
    // ASCII letter, so one pass over a text replaces them all as the table's order would.
    static const std::array<char, 64> kSegundo = [] {
        std::array<char, 64> t{};
        for (const auto& [acento, simples] : uetiqueta::kAcentos)
            t[static_cast<unsigned char>(acento[1]) - 0x80] = simples;
        return t;
    }();
    if (primeiro != 0xC3 || segundo < 0x80 || segundo > 0xBF) return 0;
    return kSegundo[segundo - 0x80];
}

// When a pair matches, one plain letter is written and both bytes are skipped. Any other byte is
// copied unchanged, and RemoverAcentos drops it later if it is not printable.
std::string SubstituirAcentos(std::string_view texto) {
    std::string s;
    s.reserve(texto.size());
    for (size_t i = 0; i < texto.size(); ++i) {
        if (i + 1 < texto.size()) {
            if (const char letra = LetraSemAcento(static_cast<unsigned char>(texto[i]),
                                                  static_cast<unsigned char>(texto[i + 1]))) {
                s += letra;
                ++i;
                continue;
            }
        }
        s += texto[i];
    }
    return s;
}

// Keeps only bytes 32..126. Letters missing from the table, tabs and newlines vanish without
// leaving a space, so "a\tb" becomes "ab".
std::string RemoverAcentos(std::string_view texto) {
    const std::string s = SubstituirAcentos(texto);
    std::string saida;
    saida.reserve(s.size());
    for (char c : s) {
        const unsigned char b = static_cast<unsigned char>(c);
        if (b >= 32 && b <= 126) saida += c;
    }
    return saida;
}

// Double quotes and backslashes become spaces because EPL and the site's JSON wrap the text in
// quotes. Runs of spaces then collapse to one. Trimming happens before the replacement, so a
// trailing quote ends up as a trailing space.
std::string LimparTextoEtiqueta(std::string_view texto) {
    const std::string ascii = RemoverAcentos(texto);
    const std::string_view aparado = Aparar(ascii);
    std::string saida;
    saida.reserve(aparado.size());
    for (char c : aparado) {
        if (c == '"' || c == '\\') c = ' ';
        if (c == ' ' && !saida.empty() && saida.back() == ' ') continue;
        saida += c;
    }
    return saida;
}

std::string FormatarPrecoEtiqueta(double preco) {
    return FormatarMoeda(std::fabs(preco));
}

// At most six characters, upper case; "UN" when nothing is left after cleaning.
std::string UnidadeEtiqueta(std::string_view unidade) {
    std::string u =
        uetiqueta::Corte(uetiqueta::Maiusculas(LimparTextoEtiqueta(Aparar(unidade))), 6);
    return u.empty() ? "UN" : u;
}

namespace uetiqueta {

bool EhDigito(char c) {
    return c >= '0' && c <= '9';
}

// How many digits follow from i on.
size_t DigitosSeguidos(std::string_view texto, size_t i) {
    size_t n = 0;
    while (i + n < texto.size() && EhDigito(texto[i + n]))
        ++n;
    return n;
}

}  // namespace uetiqueta

// Worked example for "AB123456". The text starts in B (104), then A=33 and B=34. The six-digit run
// reaches the end, so C is selected (99), followed by 12, 34 and 56. The checksum is
// 104+1·33+2·34+3·99+4·12+5·34+6·56 = 1056, and 1056 % 103 = 26. The stop symbol 106 ends it. For
// "12345" the output is C, 12, 34, switch to B, then 21 for the last digit.
std::vector<int> SimbolosCode128(std::string_view texto) {
    using namespace uetiqueta;
    // The text is cleaned and cut to 40 characters, and the set-B filter below drops anything
    // else, so every symbol is a valid index into kPadroesCode128.
    const std::string limpo = Corte(LimparTextoEtiqueta(texto), 40);
    // Only the printable characters of set B are encoded.
    std::string t;
    for (char c : limpo) {
        const int v = static_cast<unsigned char>(c) - 32;
        if (v >= 0 && v <= 94) t += c;
    }
    constexpr int kCodigoB = 100, kCodigoC = 99, kInicioB = 104, kInicioC = 105;
    std::vector<int> simbolos;
    // Set C writes two digits per symbol. The standard's choice of set: start in C when the
    // text opens with four digits or more (or is two digits); change to C for a run of four
    // digits at the end or six in the middle, an odd run leaving its first digit in B; a run
    // of odd length read in C from the start leaves its last digit to B.
    bool emC = false;
    const size_t inicio = DigitosSeguidos(t, 0);
    if (inicio >= 4 || (inicio == 2 && t.size() == 2)) {
        simbolos.push_back(kInicioC);
        emC = true;
    } else {
        simbolos.push_back(kInicioB);
    }
    size_t i = 0;
    while (i < t.size()) {
        const size_t corrida = DigitosSeguidos(t, i);
        if (emC) {
            if (corrida >= 2) {
                simbolos.push_back((t[i] - '0') * 10 + (t[i + 1] - '0'));
                i += 2;
                continue;
            }
            simbolos.push_back(kCodigoB);
            emC = false;
        }
        const bool noFim = i + corrida == t.size();
        if (corrida >= (noFim ? 4u : 6u)) {
            // An odd run spends its first digit in B, so the rest of the run pairs exactly in C.
            if (corrida % 2 == 1) simbolos.push_back(t[i++] - 32);
            simbolos.push_back(kCodigoC);
            emC = true;
            continue;
        }
        simbolos.push_back(static_cast<unsigned char>(t[i++]) - 32);
    }
    // Code 128 checksum: the start symbol counts once, every later symbol is weighted by its
    // position, and the sum is taken modulo 103.
    int soma = simbolos[0];
    for (size_t k = 1; k < simbolos.size(); ++k)
        soma += static_cast<int>(k) * simbolos[k];
    simbolos.push_back(soma % 103);
    simbolos.push_back(106);
    return simbolos;
}

// Widths alternate bar, space, bar, starting with a bar; ImagemEtiquetaTermica relies on this
// order when it paints even indices black. Their sum is the code's width in modules.
std::vector<int> BarrasCode128(std::string_view texto) {
    std::vector<int> larguras;
    for (int simbolo : SimbolosCode128(texto))
        for (const char* p = uetiqueta::kPadroesCode128[simbolo]; *p; ++p)
            larguras.push_back(*p - '0');
    return larguras;
}

// Fields in order: "1", font, horizontal and vertical multipliers, "000", row as four digits,
// column as four digits, cleaned text, CR. LinhaTextoPpla('4', 1, 1, 2, 16, "X") gives "1411000"
// "0002" "0016" "X\r".
std::string LinhaTextoPpla(char fonte, int multH, int multV, int linha, int coluna,
                           std::string_view texto) {
    std::string r = "1";
    r += fonte;
    r += std::to_string(multH) + std::to_string(multV) + "000" + uetiqueta::Digitos(linha, 4) +
         uetiqueta::Digitos(coluna, 4) + LimparTextoEtiqueta(texto) + "\r";
    return r;
}

// The code is written without cleaning; callers pass CodigoEtiqueta, which has already been
// cleaned. Height takes three digits, row and column four.
std::string LinhaBarrasPpla(int larga, int estreita, int altura, int linha, int coluna,
                            std::string_view codigo) {
    return "1e" + std::to_string(larga) + std::to_string(estreita) + uetiqueta::Digitos(altura, 3) +
           uetiqueta::Digitos(linha, 4) + uetiqueta::Digitos(coluna, 4) + std::string(codigo) +
           "\r";
}

// Text is quoted; cleaning has already turned any quote or backslash into a space, so the text
// cannot close the quote early.
std::string LinhaTextoEpl(int x, int y, int fonte, int multH, int multV, std::string_view texto) {
    return "A" + std::to_string(x) + "," + std::to_string(y) + ",0," + std::to_string(fonte) + "," +
           std::to_string(multH) + "," + std::to_string(multV) + ",N,\"" +
           LimparTextoEtiqueta(texto) + "\"\n";
}

// Estimate in dots at two dots per module: 11 modules for each symbol, plus start, checksum and
// stop, plus 2 for the longer stop. An all-digit code of at least 4 characters counts as pairs,
// with 2 extra symbols when odd. "123456" gives n=3 and ((3+3)·11+2)·2 = 136; "12345" gives n=4
// and 158.
int LarguraCode128Epl(std::string_view codigo) {
    const int l = static_cast<int>(codigo.size());
    const bool digitos = l >= 4 && std::all_of(codigo.begin(), codigo.end(),
                                               [](char c) { return c >= '0' && c <= '9'; });
    const int n = digitos ? l / 2 + (l % 2 ? 2 : 0) : l;
    return ((n + 3) * 11 + 2) * 2;
}

// The barcode is right-aligned: x is maxX minus about 11 dots per character plus 25, kept within
// 226..maxX. On the plain model, an 8-character code gives 403-113 = 290. "R$ 12,50" gives p =
// N(8·21+16) = 184, and "UN" gives u = 21. Since 21+184+18 = 223 ≤ 290, the unit sits beside the
// price at column 194; a longer price moves the unit to a lower row.
std::string EtiquetaPpla(const TProd& produto, TModoEtiqueta modo) {
    using namespace uetiqueta;
    const bool l110 = modo == meArgox110;
    const std::string nome = NomeEtiqueta(produto, 44);
    const std::string preco = PrecoEtiqueta(produto);
    const std::string unidade = UnidadeEtiqueta(produto.unidade_comercial);
    const std::string codigo = CodigoEtiqueta(produto, 24);
    const int lc = static_cast<int>(codigo.size());
    const int lp = static_cast<int>(preco.size());
    const int lu = static_cast<int>(unidade.size());
    const int maxX = l110 ? 423 : 403;
    const int x = std::clamp(maxX - N(11.0 * lc + 25), 226, maxX);
    const int p = l110 ? lp * 24 + 16 : N(lp * 10.5 * 2 + 16);
    const int u = l110 ? lu * 12 : N(lu * 10.5);

    std::string r =
        "\x02"
        "e\x02"
        "n\x02"
        "L\rD11\r";
    r += LinhaTextoPpla('4', 1, 1, l110 ? 18 : 2, 16, nome);
    r += LinhaTextoPpla('5', 2, 2, l110 ? 44 : 34, 16, preco);
    if (u + p + (l110 ? 20 : 18) <= x)
        r += LinhaTextoPpla('5', 1, 1, l110 ? 64 : 54, p + (l110 ? 12 : 10), unidade);
    else
        r += LinhaTextoPpla('5', 1, 1, l110 ? 106 : 76, 16, unidade);
    // Without a code, neither the bars nor the readable code below them are written.
    if (!codigo.empty()) {
        r += LinhaBarrasPpla(2, 2, l110 ? 50 : 34, 32, x, codigo);
        r += LinhaTextoPpla('5', 1, 1, l110 ? 88 : 70, x, codigo);
    }
    r += "E\r";
    return r;
}

// The bars hug the right edge: barrasX is 808 minus the width estimate, at least 24, or 832 when
// there is no code. The price takes the largest multiplier, 3, 2 or 1, whose width plus the unit
// fits 24 dots left of the bars, and falls back to 1. For "R$ 12,50", "UN" and "123456": barrasX =
// 672, and since 384+32+32 = 448 ≤ 648, m = 3. The unit then goes to (416, 120).
std::string EtiquetaEpl(const TProd& produto) {
    using namespace uetiqueta;
    const std::string nome = NomeEtiqueta(produto, 49);
    const std::string preco = PrecoEtiqueta(produto);
    const std::string unidade = UnidadeEtiqueta(produto.unidade_comercial);
    const std::string codigo = CodigoEpl(produto);
    const int lp = static_cast<int>(preco.size());
    const int lu = static_cast<int>(unidade.size());
    const int barrasX = codigo.empty() ? 832 : std::max(24, 808 - LarguraCode128Epl(codigo));
    int m = 1;
    for (int tentativa : {3, 2, 1}) {
        if (lp * 16 * tentativa + 32 + lu * 16 <= barrasX - 24) {
            m = tentativa;
            break;
        }
    }
    std::string r = "\nN\n";
    r += LinhaTextoEpl(24, 32, 4, 1, 1, nome);
    r += LinhaTextoEpl(24, 72, 4, m, m, preco);
    r += LinhaTextoEpl(lp * 16 * m + 24 + 8, 24 * m + 48, 4, 1, 1, unidade);
    if (!codigo.empty())
        r += "B" + std::to_string(barrasX) + ",72,0,1,2,2,80,B,\"" + codigo + "\"\n";
    return r;
}

namespace uetiqueta {

// Antialiasing is off so the text is pure black on white and survives the one-bit conversion in
// RasterEscPos.
QFont FonteTermica(int altura) {
    QFont fonte(QStringLiteral("Liberation Sans"));
    fonte.setBold(true);
    fonte.setPixelSize(altura);
    fonte.setStyleStrategy(QFont::NoAntialias);
    return fonte;
}

int LarguraTexto(const QString& texto, int altura) {
    return QFontMetrics(FonteTermica(altura)).horizontalAdvance(texto);
}

// Shrinks one pixel at a time. At minimo it stops even if the text is still wider than maximo, so
// callers still elide or accept an overflow.
int AjustarFonte(const QString& texto, int maximo, int inicio, int minimo) {
    int altura = inicio;
    while (altura > minimo && LarguraTexto(texto, altura) > maximo)
        --altura;
    return altura;
}

// Text with its top-left corner at (x, y).
void Escrever(QPainter& p, int x, int y, int altura, const QString& texto) {
    const QFont fonte = FonteTermica(altura);
    p.setFont(fonte);
    p.drawText(x, y + QFontMetrics(fonte).ascent(), texto);
}

}  // namespace uetiqueta

// Any roll wider than 58 mm counts as 80 mm (576 dots); any other counts as 58 mm (384 dots).
int PontosImpressosRolo(int larguraRolo) {
    return larguraRolo > 58 ? 576 : 384;
}

namespace uetiqueta {

// Where the barcode of the thermal label stands: beside the price in an area of the usable
// width, or in a row of its own under the price; the module (dots per narrowest bar) and
// whether it fits at all.
struct TBarrasTermica {
    bool Cabe = true;
    bool LinhaPropria = false;
    int Area = 0;
    int Modulo = 0;
};

// The blank paper either side of what the head prints: 5 mm on a 58 mm roll, 4 mm on 80 mm.
int BordaRolo(int larguraRolo) {
    // At 8 dots per millimetre: (58·8-384)/2 = 40 dots on a 58 mm roll, and (80·8-576)/2 = 32 dots
    // on an 80 mm roll.
    return ((larguraRolo > 58 ? 80 : 58) * 8 - PontosImpressosRolo(larguraRolo)) / 2;
}

// A scanner needs ten modules of blank either side of the bars. Beside the price they are
// kept inside the barcode's area; in a row of their own the bars stand centred in the printed
// width and the roll's blank edge beyond it is part of that blank.
//
// Printed bars spread: with a quarter of a dot of ink on each edge, bars of one dot hardly read
// while bars of two read well. So a code that gets two dots or more in its usual area (46% of
// the usable width) keeps it. Otherwise it is given more of the label: the area two dots need
// beside the price, as long as the price keeps its smallest size; else a row of its own with
// the widest module the printed width takes. One dot only where two fit nowhere; no barcode
// only where even one dot does not fit the printed width.
TBarrasTermica MedirBarrasTermica(const std::string& codigo, const QString& preco,
                                  int larguraRolo) {
    // v is the printed width minus 16 dots of margin on each side, and each area reserves 20 extra
    // modules for the two quiet zones. On a 58 mm roll, "12345678" encodes as start, four pairs,
    // checksum (11 modules each) and stop (13), so s = 79. Area is 162, and 162/99 gives usual =
    // 1. If aoLado is also below 2, proprio = 384/79 = 4. Each side then has (384-316)/2+40 = 74
    // dots of blank, at least 10·4, so the code takes a row of its own with a module of 4.
    const int w = PontosImpressosRolo(larguraRolo);
    const int v = w - 32;
    TBarrasTermica r;
    r.Area = N(v * 0.46);
    if (codigo.empty()) return r;
    int s = 0;
    for (int l : BarrasCode128(codigo))
        s += l;
    const int usual = r.Area / (s + 20);
    const int aoLado = std::max(0, v - LarguraTexto(preco, 22) - 10) / (s + 20);
    const int borda = BordaRolo(larguraRolo);
    int proprio = w / s;
    // Lowers the module until the centred leftover plus the roll's blank edge gives ten modules of
    // blank on each side.
    while (proprio > 0 && (w - proprio * s) / 2 + borda < 10 * proprio)
        --proprio;
    if (usual >= 2) {
        r.Modulo = usual;
    } else if (aoLado >= 2) {
        r.Modulo = 2;
        r.Area = 2 * (s + 20);
    } else if (proprio >= 2) {
        r.Modulo = proprio;
        r.LinhaPropria = true;
        r.Area = w;
    } else if (usual == 1) {
        r.Modulo = 1;
    } else if (aoLado == 1) {
        r.Modulo = 1;
        r.Area = s + 20;
    } else if (proprio == 1) {
        r.Modulo = 1;
        r.LinhaPropria = true;
        r.Area = w;
    } else {
        r.Cabe = false;
    }
    return r;
}

}  // namespace uetiqueta

// Returns an empty string when the code fits, and also when there is no code, because
// MedirBarrasTermica reports an empty code as fitting. Otherwise returns a user message naming the
// product and the roll. The code is cut to 40 characters, as in the image.
std::string ConferirEtiquetaTermica(const TProd& produto, int larguraRolo) {
    using namespace uetiqueta;
    const std::string codigo = CodigoEtiqueta(produto, 40);
    if (MedirBarrasTermica(codigo, QString::fromStdString(PrecoEtiqueta(produto)), larguraRolo)
            .Cabe)
        return {};
    return "o código " + codigo + " de " + CopiarAparado(produto.nome) +
           " não cabe como código de barras na etiqueta de " + std::to_string(larguraRolo) +
           " mm (" + std::to_string(codigo.size()) + " caracteres). Encurte o código do produto.";
}

// Layout: the title and unit are centred at the top. The price is right-aligned. The bars go to
// its left, or below it in a row of their own, with the readable code under them.
QImage ImagemEtiquetaTermica(const TProd& produto, int larguraRolo) {
    using namespace uetiqueta;
    // The image is as wide as what the print head prints, not as the roll: a 58 mm printer
    // prints 48 mm (384 dots), an 80 mm one 72 mm (576), as the receipt does.
    const int w = PontosImpressosRolo(larguraRolo);
    const int m = 16;
    const int v = w - 32;
    const QString titulo = QString::fromStdString(NomeEtiqueta(produto, std::string::npos) + "  " +
                                                  UnidadeEtiqueta(produto.unidade_comercial));
    const QString preco = QString::fromStdString(PrecoEtiqueta(produto));
    const std::string codigo = CodigoEtiqueta(produto, 40);

    const int t = AjustarFonte(titulo, v, 30, 15);
    const TBarrasTermica barras = MedirBarrasTermica(codigo, preco, larguraRolo);
    const bool comBarras = !codigo.empty() && barras.Cabe;
    const bool linhaPropria = comBarras && barras.LinhaPropria;
    const int alturaDigitos = comBarras ? 20 : 0;
    // The price row begins below the title: the title's height plus the 16-dot margin plus 14.
    const int y = t + m + 14;
    // Beside the bars the price has what their area leaves; above bars of their own, the whole
    // usable width in a row of its own.
    const int q = AjustarFonte(preco, linhaPropria ? v : v - barras.Area - 10, 66, 22);
    // Beside the bars, the row must hold 52 dots of bars, a 4-dot gap and 20 dots of digits, even
    // when the price is smaller.
    const int r = linhaPropria ? q + 8 : std::max(52 + 4 + alturaDigitos, q + 8);
    const int yBarras = linhaPropria ? y + r + 6 : y;
    int h = (linhaPropria ? yBarras + 52 + 4 + alturaDigitos : y + r) + m;
    // Rounds the height up to a multiple of 8, e.g. 157 to 160.
    h = (h + 7) / 8 * 8;

    QImage imagem(w, h, QImage::Format_RGB32);
    imagem.fill(Qt::white);
    QPainter p(&imagem);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    p.setPen(Qt::black);
    // A name too long even at the smallest size is shortened rather than cut at the edges.
    const QString tituloVisivel =
        QFontMetrics(FonteTermica(t)).elidedText(titulo, Qt::ElideRight, v);
    Escrever(p, (w - LarguraTexto(tituloVisivel, t)) / 2, 16, t, tituloVisivel);
    Escrever(p, std::max(m, w - m - LarguraTexto(preco, q)), (r - q) / 2 + y - 2, q, preco);

    if (comBarras) {
        const std::vector<int> larguras = BarrasCode128(codigo);
        int s = 0;
        for (int l : larguras)
            s += l;
        const int modulo = barras.Modulo;
        const int z = modulo * s;
        // Bars in their own row are centred on the image. Beside the price they are centred within
        // the area that starts at the left margin.
        const int x0 = linhaPropria ? (w - z) / 2 : (barras.Area - z) / 2 + m;
        int x = x0;
        for (size_t i = 0; i < larguras.size(); ++i) {
            const int largura = larguras[i] * modulo;
            if (i % 2 == 0) p.fillRect(x, yBarras, largura, 52, Qt::black);
            x += largura;
        }
        // The readable code under the bars, small enough not to run into itself.
        const int alturaTexto = AjustarFonte(QString::fromStdString(codigo), z, 18, 10);
        // Each character of the code gets an equal slot across the bars' width and is centred in
        // it, so a long code shrinks its font instead of overlapping.
        const double passo = static_cast<double>(z) / static_cast<double>(codigo.size());
        for (size_t k = 0; k < codigo.size(); ++k) {
            const QString c = QString(QChar::fromLatin1(codigo[k]));
            const int cx = x0 + N(static_cast<double>(k) * passo + passo * 0.5) -
                           LarguraTexto(c, alturaTexto) / 2;
            Escrever(p, cx, yBarras + 52 + 3, alturaTexto, c);
        }
    }
    p.end();
    return imagem;
}

// One bit per dot, with the leftmost dot as the high bit. A dot is black when its luminance is
// below 128. Bits past the image's width stay 0, meaning blank. The header gives the bytes per row
// and the row count, each as two little-endian bytes.
std::string RasterEscPos(const QImage& imagem) {
    const int w = imagem.width();
    const int h = imagem.height();
    const int porLinha = (w + 7) / 8;
    std::string r = "\x1b@\x1dv0";
    r += '\0';
    r += static_cast<char>(porLinha & 0xFF);
    r += static_cast<char>((porLinha >> 8) & 0xFF);
    r += static_cast<char>(h & 0xFF);
    r += static_cast<char>((h >> 8) & 0xFF);
    const QImage rgb = imagem.convertToFormat(QImage::Format_RGB32);
    for (int yy = 0; yy < h; ++yy) {
        const QRgb* linha = reinterpret_cast<const QRgb*>(rgb.constScanLine(yy));
        for (int byte = 0; byte < porLinha; ++byte) {
            unsigned char valor = 0;
            for (int bit = 0; bit < 8; ++bit) {
                const int xx = byte * 8 + bit;
                if (xx >= w) continue;
                const QRgb c = linha[xx];
                const int luz = (299 * qRed(c) + 587 * qGreen(c) + 114 * qBlue(c)) / 1000;
                if (luz < 128) valor |= static_cast<unsigned char>(0x80 >> bit);
            }
            r += static_cast<char>(valor);
        }
    }
    r += "\n\n\x1dV\x01";
    return r;
}

std::string EtiquetaTermica(const TProd& produto, int larguraRolo) {
    return RasterEscPos(ImagemEtiquetaTermica(produto, larguraRolo));
}

// Copies are clamped to 1..99. Zebra labels carry the count in their own print command, so the
// label is composed once. Every other language repeats the whole label, and the default branch
// draws a thermal label for any other mode.
std::string MontarEtiqueta(const TProd& produto, int copias, TModoEtiqueta modo, int larguraRolo) {
    copias = std::clamp(copias, 1, 99);
    std::string etiqueta;
    switch (modo) {
        case meArgox:
        case meArgox110:
            etiqueta = EtiquetaPpla(produto, modo);
            break;
        case meZebra:
            return EtiquetaEpl(produto) + "P" + std::to_string(copias) + "\n";
        default:
            etiqueta = EtiquetaTermica(produto, larguraRolo);
            break;
    }
    std::string r;
    r.reserve(etiqueta.size() * static_cast<size_t>(copias));
    for (int i = 0; i < copias; ++i)
        r += etiqueta;
    return r;
}

std::string DestinoEtiquetas() {
    std::lock_guard<std::mutex> trava(uetiqueta::gTravaDestino);
    return uetiqueta::gDestinoEtiquetas;
}

void DefinirRelogioEtiquetas(std::function<int64_t()> relogio) {
    std::lock_guard<std::mutex> trava(uetiqueta::gTravaDestino);
    uetiqueta::gRelogio = std::move(relogio);
}

void EsquecerDestinoEtiquetas() {
    std::lock_guard<std::mutex> trava(uetiqueta::gTravaDestino);
    uetiqueta::gDestinoConhecido = false;
    uetiqueta::gDestinoEm = 0;
    uetiqueta::gDestinoComputador.clear();
    uetiqueta::gDestinoModelo.clear();
    uetiqueta::gDestinoEtiquetas.clear();
}

// A stored answer is reused for 120 seconds, timed from before the request. The function returns
// true only when a printer model is known. A failed request stores nothing, so the next call asks
// again. An answer without a destination is stored with an empty model, so for two minutes calls
// return false without asking.
bool ConsultarDestinoEtiquetas(std::string& computador, std::string& modelo) {
    using namespace uetiqueta;
    const int64_t agora = AgoraMs();
    {
        std::lock_guard<std::mutex> trava(gTravaDestino);
        if (gDestinoConhecido && agora - gDestinoEm <= 120000) {
            computador = gDestinoComputador;
            modelo = gDestinoModelo;
            return !modelo.empty();
        }
        gDestinoConhecido = false;
        gDestinoComputador.clear();
        gDestinoModelo.clear();
    }
    const std::string corpo =
        TObjetoJson().Texto("acao", "onde").Texto("aparelho", LerIdAparelho()).Json();
    const TRespostaHttp resposta = RequisitarSite("POST", "/api/pdv/etiquetas", corpo, 8000);
    std::string nome, mod;
    if (ConferirResposta(resposta)) {
        TDocumentoJson documento;
        TElementoJson destino = ElementoNuloJson();
        if (documento.Analisar(resposta.Corpo) && documento.EhObjeto() &&
            LerObjetoJson(documento.Raiz(), "destino", destino)) {
            nome = LerTextoJson(destino, "computador");
            mod = LerTextoJson(destino, "modelo");
        }
        // Fallback computer name used in the messages when the site names none.
        if (nome.empty()) nome = "da Argox";
        std::lock_guard<std::mutex> trava(gTravaDestino);
        gDestinoConhecido = true;
        gDestinoEm = agora;
        gDestinoComputador = nome;
        gDestinoModelo = mod;
    }
    computador = nome;
    modelo = mod;
    return !modelo.empty();
}

// The model string chooses the language: "argox110", "zebra", and Argox for anything else.
// Products with fewer than one copy are skipped. Each item carries its label bytes, composed here,
// in Base64.
bool EnviarEtiquetasRemoto(const TProds& produtos, const std::vector<int>& copias,
                           const std::string& computador, const std::string& modelo,
                           std::string& erro) {
    erro.clear();
    const TModoEtiqueta modo = modelo == "argox110" ? meArgox110
                               : modelo == "zebra"  ? meZebra
                                                    : meArgox;
    TListaJson itens;
    for (size_t i = 0; i < produtos.size(); ++i) {
        const int n = uetiqueta::CopiasDe(copias, i);
        if (n < 1) continue;
        itens.Objeto(TObjetoJson()
                         .Texto("produto_id", produtos[i].id)
                         .Inteiro("copias", n)
                         .Texto("dados", CodificarBase64(MontarEtiqueta(produtos[i], n, modo))));
    }
    const std::string corpo = TObjetoJson()
                                  .Texto("acao", "enviar")
                                  .Texto("aparelho", LerIdAparelho())
                                  .Lista("itens", itens)
                                  .Json();
    const TRespostaHttp resposta = RequisitarSite("POST", "/api/pdv/etiquetas", corpo, 20000);
    if (!resposta.Respondeu) {
        erro = "sem internet pra mandar pra Argox do computador " + computador + ".";
        return false;
    }
    TDocumentoJson documento;
    if (!documento.Analisar(resposta.Corpo)) {
        erro = "resposta inesperada do servidor.";
        return false;
    }
    if (!documento.EhObjeto()) {
        erro = "o servidor recusou.";
        return false;
    }
    // A JSON object without "ok": true is a refusal, with the server's "erro" text when it has
    // one.
    if (LerLogicoJson(documento.Raiz(), "ok", false)) return true;
    erro = LerTextoJson(documento.Raiz(), "erro");
    if (erro.empty()) erro = "o servidor recusou.";
    return false;
}

// The destination is cleared first, so DestinoEtiquetas names a computer only after a batch was
// sent to it successfully. When the send to another computer fails, the function returns its error
// without printing here.
bool ImprimirEtiquetas(const TProds& produtos, const std::vector<int>& copias, std::string& erro) {
    erro.clear();
    uetiqueta::DefinirDestino({});
    if (produtos.empty()) return true;
    const TConfigImpressora config = LerConfigImpressora();
    if (config.Modo == meTermica) {
        std::string computador, modelo;
        if (ConsultarDestinoEtiquetas(computador, modelo)) {
            const bool ok = EnviarEtiquetasRemoto(produtos, copias, computador, modelo, erro);
            if (ok) uetiqueta::DefinirDestino(computador);
            return ok;
        }
    }
    bool pronta = false;
    std::string situacao;
    SituacaoImpressora(pronta, situacao);
    if (!pronta) {
        erro = "a impressora não está pronta (veja a aba Configurar).";
        return false;
    }
    // Only the thermal image needs this check; Argox and Zebra labels are composed without
    // measuring the code.
    if (config.Modo == meTermica) {
        // A code that cannot be printed readably stops the batch before anything prints.
        for (const TProd& produto : produtos) {
            erro = ConferirEtiquetaTermica(produto, config.LarguraRolo);
            if (!erro.empty()) return false;
        }
    }
    // Every product's copies go into one raw job, so the batch prints together or fails together.
    std::string job;
    for (size_t i = 0; i < produtos.size(); ++i)
        job += MontarEtiqueta(produtos[i], uetiqueta::CopiasDe(copias, i), config.Modo,
                              config.LarguraRolo);
    return ImprimirBruto(job, erro);
}

}  // namespace ov
