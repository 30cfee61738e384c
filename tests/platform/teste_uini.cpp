/*
 * Checks the INI class: text is parsed into sections and keys that are matched without regard to
 * case, values are read as text, integers or flags with a fallback default, and writes render text
 * that parses back to the same form. Each test builds a TArquivoIni from a string, or empty, and
 * checks the reads or the rendered Texto().
 */
#include "platform/uini.h"

#include <gtest/gtest.h>

// Everything of this file lives in its own namespace, so that files compiled together
// never see each other's helpers.
namespace teste_uini {

using ov::TArquivoIni;

TEST(ArquivoIni, ReadsSectionsAndKeysWithoutCaseAndKeepsTheirSpelling) {
    // The input mixes CRLF and LF endings and has a comment line, spaces around '=' and the value,
    // a repeated key and a line without '='. The checks show trimmed values, the later duplicate
    // winning, and names listed in file order with their first spelling.
    TArquivoIni ini(
        "\xEF\xBB\xBF[Impressora]\r\n"
        "Nome = Elgin L42 \r\n"
        "; comentário\n"
        "Colunas=3\n"
        "\n"
        "[balanca]\n"
        "modelo=toledo\n"
        "modelo=filizola\n"
        "sem igual\n");
    EXPECT_EQ(ini.LerTexto("impressora", "NOME"), "Elgin L42");
    EXPECT_EQ(ini.LerInteiro("Impressora", "colunas", 0), 3);
    EXPECT_EQ(ini.LerTexto("Balanca", "modelo"), "filizola");
    EXPECT_EQ(ini.LerTexto("balanca", "falta", "padrão"), "padrão");
    EXPECT_EQ(ini.Secoes(), (std::vector<std::string>{"Impressora", "balanca"}));
    EXPECT_EQ(ini.Chaves("impressora"), (std::vector<std::string>{"Nome", "Colunas"}));
}

TEST(ArquivoIni, NumbersAndFlagsFallBackOnBadText) {
    TArquivoIni ini("[a]\nn=12x\nm=-4\nl=sim\nk=talvez\n");
    // "12x" is not wholly a number, so the default 7 comes back, while "-4" parses with its sign.
    EXPECT_EQ(ini.LerInteiro("a", "n", 7), 7);
    EXPECT_EQ(ini.LerInteiro("a", "m", 7), -4);
    EXPECT_TRUE(ini.LerLogico("a", "l", false));
    // "talvez" is neither flag word, so the given default true is returned, while "sim" reads as
    // true.
    EXPECT_TRUE(ini.LerLogico("a", "k", true));
    EXPECT_FALSE(ini.LerLogico("a", "falta", false));
}

TEST(ArquivoIni, WritesInOrderAndRoundTrips) {
    TArquivoIni ini;
    ini.GravarTexto("Etiqueta", "Modelo", "PPLA");
    ini.GravarInteiro("Etiqueta", "Largura", 40);
    ini.GravarLogico("Outra", "Ligado", true);
    ini.GravarTexto("etiqueta", "modelo", "EPL");  // same key, other case: replaced in place
    // Sections are separated by one blank line, a flag is written as 1, and the replaced key keeps
    // its first spelling "Modelo" and its place.
    EXPECT_EQ(ini.Texto(), "[Etiqueta]\nModelo=EPL\nLargura=40\n\n[Outra]\nLigado=1\n");
    EXPECT_EQ(TArquivoIni(ini.Texto()).Texto(), ini.Texto());
    ini.ApagarChave("ETIQUETA", "largura");
    ini.ApagarSecao("outra");
    // Removing the last section also drops the blank line that separated it.
    EXPECT_EQ(ini.Texto(), "[Etiqueta]\nModelo=EPL\n");
}

}  // namespace teste_uini
