/*
 * Checks that source files name palette roles instead of writing their colour numbers. The role
 * names and values are parsed from the text of the palette header under the source folder, and
 * every other .h and .cpp there is scanned line by line for a role's number as 0xRRGGBB, #RRGGBB
 * or decimal or hex channels given to QColor. Each hit is reported as a test failure with its path
 * and line. Two other tests check that the header parsing agrees with the compiled constants and
 * that the finder matches exactly the intended forms.
 */
#include "widgets/upaleta.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

// Everything of this file lives in its own namespace, so that files compiled together
// never see each other's helpers.
namespace teste_upaleta {

namespace fs = std::filesystem;

// The source folder, given by CMake.
const fs::path kPastaFontes = OV_PASTA_FONTES;
// Relative to the source folder, so that it can be compared with each scanned file's lexically
// relative path and the header itself can be skipped.
const fs::path kCabecalhoPaleta = fs::path("widgets") / "upaleta.h";

struct TPapel {
    std::string Nome;
    unsigned Valor = 0;
};

// Linha counts from 1; Trecho is at most 24 characters of the line starting at the match.
struct TInfracao {
    int Linha = 0;
    std::string Papel;
    std::string Trecho;
};

std::string LerArquivo(const fs::path& caminho) {
    // Binary mode keeps the bytes as they are, so lines are split on '\n' alone.
    std::ifstream arquivo(caminho, std::ios::binary);
    std::ostringstream texto;
    texto << arquivo.rdbuf();
    return texto.str();
}

bool EhHex(char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

bool EhDeNome(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

// The roles as the palette header declares them ("inline constexpr unsigned Nome = 0xRRGGBB;"),
// read from its text so that a role added there is guarded without touching this test.
std::vector<TPapel> LerPapeis(std::string_view texto) {
    constexpr std::string_view kInicio = "inline constexpr unsigned ";
    std::vector<TPapel> papeis;
    for (size_t i = texto.find(kInicio); i != std::string_view::npos;
         i = texto.find(kInicio, i + 1)) {
        size_t p = i + kInicio.size();
        TPapel papel;
        while (p < texto.size() && EhDeNome(texto[p]))
            papel.Nome += texto[p++];
        const size_t x = texto.find("= 0x", p);
        // Requiring "= 0x" right after the name, with at most one character between them, stops
        // the "= 0x" of a later declaration from being taken as this name's value.
        if (papel.Nome.empty() || x == std::string_view::npos || x > p + 1) continue;
        const std::string_view digitos = texto.substr(x + 4, 6);
        papel.Valor = static_cast<unsigned>(std::stoul(std::string(digitos), nullptr, 16));
        papeis.push_back(papel);
    }
    return papeis;
}

// The first role with the value wins, which is why the roles test demands distinct values; the
// pointer lives only as long as the vector.
const TPapel* PapelDe(const std::vector<TPapel>& papeis, unsigned valor) {
    for (const TPapel& p : papeis)
        if (p.Valor == valor) return &p;
    return nullptr;
}

// Exactly six hex digits at s[i]: not part of a longer number or name.
bool SeisHex(std::string_view s, size_t i, unsigned& valor) {
    if (i + 6 > s.size()) return false;
    for (size_t k = i; k < i + 6; ++k)
        if (!EhHex(s[k])) return false;
    // A seventh hex digit or any name character rejects the match, so "0x2E9CDB00" and "#2E9CDBFF"
    // are not taken as roles; callers check the character before.
    if (i + 6 < s.size() && EhDeNome(s[i + 6])) return false;
    valor = static_cast<unsigned>(std::stoul(std::string(s.substr(i, 6)), nullptr, 16));
    return true;
}

void PularEspacos(std::string_view s, size_t& i) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
        ++i;
}

// A channel in decimal or in hexadecimal ("0xE7").
bool LerInteiro(std::string_view s, size_t& i, int& n) {
    PularEspacos(s, i);
    n = 0;
    if (i + 2 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X') &&
        std::isxdigit(static_cast<unsigned char>(s[i + 2]))) {
        i += 2;
        const size_t inicio = i;
        // At most three hex digits after "0x", enough for a channel; larger values are not needed
        // because anything over 255 is refused later.
        while (i < s.size() && std::isxdigit(static_cast<unsigned char>(s[i])) && i - inicio < 3)
            n = n * 16 + std::stoi(std::string(1, s[i++]), nullptr, 16);
        PularEspacos(s, i);
        return true;
    }
    const size_t inicio = i;
    // At most four decimal digits: "1000" is read and then refused as over 255, while a fifth
    // digit leaves a digit where ',' or ')' is expected, so the colour is refused.
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])) && i - inicio < 4)
        n = n * 10 + (s[i++] - '0');
    PularEspacos(s, i);
    return i > inicio;
}

// "QColor(r, g, b)", "QColor(r, g, b, a)", "QColor nome(r, g, b)" or the same with braces,
// starting right after "QColor".
bool CorDecimal(std::string_view s, size_t i, unsigned& valor) {
    PularEspacos(s, i);
    // Skips an optional variable name, as in "QColor kVerde(46, 156, 219)"; with "(" right after
    // "QColor" nothing is skipped.
    while (i < s.size() && EhDeNome(s[i]))
        ++i;
    PularEspacos(s, i);
    if (i >= s.size() || (s[i] != '(' && s[i] != '{')) return false;
    ++i;
    int canais[4] = {};
    int n = 0;
    while (n < 4) {
        if (!LerInteiro(s, i, canais[n])) return false;
        ++n;
        if (i < s.size() && s[i] == ',') {
            ++i;
            continue;
        }
        break;
    }
    // Fewer than three channels, as in "QColor(46, 156)", or a missing closing bracket means no
    // colour.
    if (n < 3 || i >= s.size() || (s[i] != ')' && s[i] != '}')) return false;
    // Only red, green and blue are range checked; a fourth (alpha) channel is read but neither
    // checked nor used.
    for (int k = 0; k < 3; ++k)
        if (canais[k] > 255) return false;
    // Packs the channels as 0xRRGGBB: (231, 0, 11) gives 0xE7000B.
    valor = static_cast<unsigned>(canais[0] << 16 | canais[1] << 8 | canais[2]);
    return true;
}

// Every place of a source text that writes a role's number: 0xRRGGBB in either case,
// "#RRGGBB", or the three channels given to QColor.
std::vector<TInfracao> AcharNumerosDePapel(std::string_view texto,
                                           const std::vector<TPapel>& papeis) {
    std::vector<TInfracao> achados;
    int numeroLinha = 0;
    size_t inicioLinha = 0;
    // "<=" also scans a last line with no newline; a trailing newline just adds an empty line.
    while (inicioLinha <= texto.size()) {
        size_t fim = texto.find('\n', inicioLinha);
        if (fim == std::string_view::npos) fim = texto.size();
        const std::string_view linha = texto.substr(inicioLinha, fim - inicioLinha);
        ++numeroLinha;
        for (size_t i = 0; i < linha.size(); ++i) {
            unsigned valor = 0;
            size_t tamanho = 0;
            // A name character right before the match rejects "k0x2E9CDB" and "MinhaQColor"; "#"
            // forms skip this check.
            const bool depoisDeNome = i > 0 && EhDeNome(linha[i - 1]);
            if (!depoisDeNome && linha[i] == '0' && i + 1 < linha.size() &&
                (linha[i + 1] == 'x' || linha[i + 1] == 'X') && SeisHex(linha, i + 2, valor))
                tamanho = 8;
            else if (linha[i] == '#' && SeisHex(linha, i + 1, valor))
                tamanho = 7;
            else if (!depoisDeNome && linha.substr(i, 6) == "QColor" &&
                     CorDecimal(linha, i + 6, valor))
                tamanho = 6;
            if (tamanho == 0) continue;
            if (const TPapel* papel = PapelDe(papeis, valor))
                achados.push_back({numeroLinha, papel->Nome, std::string(linha.substr(i, 24))});
            // Jumps past the matched prefix; for QColor only the word is skipped, so the channels
            // are scanned again, where short hex channels never match six digits.
            i += tamanho - 1;
        }
        inicioLinha = fim + 1;
    }
    return achados;
}

std::vector<TPapel> PapeisDaPaleta() {
    // Reads the header from the source tree when the tests run, so roles added there are guarded
    // at once.
    return LerPapeis(LerArquivo(kPastaFontes / kCabecalhoPaleta));
}

TEST(Paleta, RolesAreReadFromTheHeaderWithTheirValues) {
    const std::vector<TPapel> papeis = PapeisDaPaleta();
    struct Caso {
        const char* Nome;
        unsigned Valor;
    };
    const Caso casos[] = {
        {"Azul", ov::paleta::Azul},
        {"AzulPalido", ov::paleta::AzulPalido},
        {"AzulSelecao", ov::paleta::AzulSelecao},
        {"BordaAzul", ov::paleta::BordaAzul},
        {"FundoAzul", ov::paleta::FundoAzul},
        {"Vermelho", ov::paleta::Vermelho},
        {"Branco", ov::paleta::Branco},
        {"Texto", ov::paleta::Texto},
        {"Verde", ov::paleta::Verde},
    };
    for (const Caso& c : casos) {
        const TPapel* papel = PapelDe(papeis, c.Valor);
        // Each compiled constant must come back from the parsed header under its own name, proving
        // the parser and the compiler agree.
        ASSERT_NE(papel, nullptr) << c.Nome;
        EXPECT_EQ(papel->Nome, c.Nome);
    }
    // Two roles with one number would make the guard name the wrong one and hide a merge.
    for (size_t i = 0; i < papeis.size(); ++i)
        for (size_t k = i + 1; k < papeis.size(); ++k)
            EXPECT_NE(papeis[i].Valor, papeis[k].Valor) << papeis[i].Nome << " " << papeis[k].Nome;
}

TEST(Paleta, FinderCatchesEveryFormOfARoleNumber) {
    const std::vector<TPapel> papeis = {{"Azul", 0x2E9CDB}, {"Vermelho", 0xE7000B}};
    struct Caso {
        const char* Linha;
        const char* Papel;  // nullptr: nothing to find
    };
    const Caso casos[] = {
        {"p.setBrush(CorRGB(0x2E9CDB));", "Azul"},
        {"constexpr unsigned kAzulX = 0x2e9cdb;", "Azul"},
        {"cor = 0X2E9CDB;", "Azul"},
        {"// the blue, #2E9CDB", "Azul"},
        {"QStringLiteral(\"color: #e7000b\")", "Vermelho"},
        {"Rotulo(x, 13, true, QColor(231, 0, 11));", "Vermelho"},
        {"QColor(46,156,219)", "Azul"},
        {"const QColor kVerde(46, 156, 219);", "Azul"},
        {"QColor{231, 0, 11, 128}", "Vermelho"},
        {"const QColor kVermelho(0xE7, 0x00, 0x0B);", "Vermelho"},
        {"CorRGB(paleta::Azul)", nullptr},
        {"0x2E9CDC", nullptr},
        {"0x2E9CDB00", nullptr},
        {"0x12E9CDB", nullptr},
        {"k0x2E9CDB", nullptr},
        {"#2E9CDBFF", nullptr},
        {"QColor(46, 156, 218)", nullptr},
        {"QColor(46, 156)", nullptr},
        {"MinhaQColor(231, 0, 11)", nullptr},
    };
    for (const Caso& c : casos) {
        const std::vector<TInfracao> achados = AcharNumerosDePapel(c.Linha, papeis);
        if (c.Papel == nullptr) {
            EXPECT_TRUE(achados.empty()) << c.Linha;
        } else {
            ASSERT_EQ(achados.size(), 1u) << c.Linha;
            EXPECT_EQ(achados[0].Papel, c.Papel) << c.Linha;
            EXPECT_EQ(achados[0].Linha, 1) << c.Linha;
        }
    }
    const std::vector<TInfracao> varias =
        AcharNumerosDePapel("a\n\nx = 0x2E9CDB; y = QColor(231, 0, 11);\n", papeis);
    ASSERT_EQ(varias.size(), 2u);
    EXPECT_EQ(varias[0].Linha, 3);
    EXPECT_EQ(varias[0].Papel, "Azul");
    EXPECT_EQ(varias[1].Linha, 3);
    EXPECT_EQ(varias[1].Papel, "Vermelho");
}

// Pages name a palette role, never its number: a number written elsewhere would drift from the
// role the day the role changes.
TEST(Paleta, NoSourceFileOutsideThePaletteWritesARoleNumber) {
    // Without this check a wrong source folder would make the scan find no files and pass
    // silently.
    ASSERT_TRUE(fs::is_regular_file(kPastaFontes / kCabecalhoPaleta)) << kPastaFontes;
    const std::vector<TPapel> papeis = PapeisDaPaleta();
    // Guards against a header parse that yields no roles, which would also make the scan pass with
    // nothing checked.
    ASSERT_NE(PapelDe(papeis, ov::paleta::Azul), nullptr);
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(kPastaFontes)) {
        const fs::path& caminho = e.path();
        const std::string ext = caminho.extension().string();
        if (!e.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        const fs::path relativo = caminho.lexically_relative(kPastaFontes);
        // The palette header must write the numbers, so it alone is exempt.
        if (relativo == kCabecalhoPaleta) continue;
        for (const TInfracao& i : AcharNumerosDePapel(LerArquivo(caminho), papeis))
            ADD_FAILURE() << "src/" << relativo.generic_string() << ":" << i.Linha
                          << ": writes the number of paleta::" << i.Papel << " (" << i.Trecho
                          << "); name the role instead";
    }
}

}  // namespace teste_upaleta
