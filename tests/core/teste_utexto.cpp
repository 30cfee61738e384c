#include "core/utexto.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

// Everything of this file lives in its own namespace, so that files compiled together
// never see each other's helpers.
namespace teste_utexto {

using namespace ov;

TEST(FormatarReais, MoneyTexts) {
    struct Caso {
        double Valor;
        const char* Texto;
    } casos[] = {
        {0, "R$ 0,00"},
        {1234.5, "R$ 1.234,50"},
        {1234567.891, "R$ 1.234.567,89"},
        {-12.3, "-R$ 12,30"},
        {-0.004, "R$ 0,00"},
        {999.999, "R$ 1.000,00"},
        {0.5, "R$ 0,50"},
        {100, "R$ 100,00"},
        {1000, "R$ 1.000,00"},
        {0.125, "R$ 0,12"},  // exactly half a cent: to the even cent
        {0.375, "R$ 0,38"},
        {-1000000, "-R$ 1.000.000,00"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(FormatarReais(c.Valor), c.Texto) << c.Valor;
}

TEST(FormatarMoeda, NumberWithoutSymbol) {
    struct Caso {
        double Valor;
        const char* Texto;
    } casos[] = {
        {1234.5, "1.234,50"},   {0, "0,00"},      {0.01, "0,01"},
        {-5, "-5,00"},          {-0.001, "0,00"}, {9999999999.99, "9.999.999.999,99"},
        {123456, "123.456,00"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(FormatarMoeda(c.Valor), c.Texto) << c.Valor;
}

TEST(ArredondarCentavos, HalvesToEven) {
    EXPECT_EQ(ArredondarCentavos(0.125), 12);
    EXPECT_EQ(ArredondarCentavos(0.135), 14);  // 13.5000000000000018 in binary
    EXPECT_EQ(ArredondarCentavos(-2.5), -250);
    EXPECT_EQ(ArredondarCentavos(19.99), 1999);
}

TEST(SoDigitos, KeepsDigitsInOrder) {
    EXPECT_EQ(SoDigitos("(11) 98765-4321"), "11987654321");
    EXPECT_EQ(SoDigitos("abc"), "");
    EXPECT_EQ(SoDigitos("1a2b3\xC3\xA9"), "123");
    EXPECT_EQ(SoDigitos(""), "");
}

TEST(FormatosProgressivos, EveryTier) {
    struct Caso {
        std::string (*Formatar)(std::string_view);
        const char* Digitos;
        const char* Texto;
    } casos[] = {
        {FormatarCpfCnpj, "", ""},
        {FormatarCpfCnpj, "123", "123"},
        {FormatarCpfCnpj, "1234", "123.4"},
        {FormatarCpfCnpj, "123456", "123.456"},
        {FormatarCpfCnpj, "1234567", "123.456.7"},
        {FormatarCpfCnpj, "123456789", "123.456.789"},
        {FormatarCpfCnpj, "1234567890", "123.456.789-0"},
        {FormatarCpfCnpj, "12345678901", "123.456.789-01"},
        {FormatarCpfCnpj, "123456789012", "12.345.678/9012-"},
        {FormatarCpfCnpj, "1234567890123", "12.345.678/9012-3"},
        {FormatarCpfCnpj, "12345678000190", "12.345.678/0001-90"},
        {FormatarCpfCnpj, "123456780001909", "12.345.678/0001-90"},
        {FormatarTelefone, "", ""},
        {FormatarTelefone, "1", "(1"},
        {FormatarTelefone, "11", "(11"},
        {FormatarTelefone, "119", "(11) 9"},
        {FormatarTelefone, "11987", "(11) 987"},
        {FormatarTelefone, "1198765", "(11) 98765"},
        {FormatarTelefone, "11987654", "(11) 9876-54"},
        {FormatarTelefone, "1134567890", "(11) 3456-7890"},
        {FormatarTelefone, "11987654321", "(11) 98765-4321"},
        {FormatarTelefone, "119876543210", "(11) 98765-4321"},
        {FormatarCep, "01310", "01310"},
        {FormatarCep, "013101", "01310-1"},
        {FormatarCep, "01310100", "01310-100"},
        {FormatarCep, "013101009", "01310-100"},
        {FormatarDataDigitada, "3", "3"},
        {FormatarDataDigitada, "31", "31"},
        {FormatarDataDigitada, "311", "31/1"},
        {FormatarDataDigitada, "3112", "31/12"},
        {FormatarDataDigitada, "31122", "31/12/2"},
        {FormatarDataDigitada, "31122026", "31/12/2026"},
        {FormatarDataDigitada, "311220269", "31/12/2026"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(c.Formatar(c.Digitos), c.Texto) << c.Digitos;
}

TEST(LerNumero, ReadsWhatPeopleType) {
    struct Caso {
        const char* Texto;
        bool Ok;
        double Valor;
    } casos[] = {
        {"", true, 0},
        {"  ", true, 0},
        {"1.234,56", true, 1234.56},
        {"1234,56", true, 1234.56},
        {"1234.56", true, 1234.56},
        {" 12 ", true, 12},
        {"-3,5", true, -3.5},
        {"+7", true, 7},
        {",5", true, 0.5},
        {"5,", true, 5},
        {"1e3", true, 1000},
        {"1,2,3", false, 0},
        {"R$ 5", false, 0},
        {"1.234.56", false, 0},
        {"abc", false, 0},
        {"-", false, 0},
        {",", false, 0},
        {"inf", false, 0},
        {"nan", false, 0},
        {"1e999", false, 0},
        {"12 34", false, 0},
        {"0x10", false, 0},
    };
    for (const auto& c : casos) {
        double v = 99;
        EXPECT_EQ(LerNumero(c.Texto, v), c.Ok) << c.Texto;
        EXPECT_DOUBLE_EQ(v, c.Valor) << c.Texto;
    }
}

TEST(FormatarNumeroPonto, ShortestWithDot) {
    struct Caso {
        double Valor;
        const char* Texto;
    } casos[] = {
        {4.2, "4.2"},
        {0.5, "0.5"},
        {-2, "-2"},
        {12, "12"},
        {0, "0"},
        {-0.0, "0"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3, "0.333333333333333"},
        {123456.75, "123456.75"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(FormatarNumeroPonto(c.Valor), c.Texto) << c.Valor;
}

TEST(CapitalizarNome, TitleCaseWithPortugueseRules) {
    struct Caso {
        const char* Nome;
        const char* Texto;
    } casos[] = {
        {"MARIA DAS DORES E SILVA", "Maria das Dores e Silva"},
        {"da silva", "Da Silva"},
        {"padaria bom pao ltda", "Padaria Bom Pao Ltda"},
        {"mercado sao jose me", "Mercado Sao Jose ME"},
        {"joao ii", "Joao II"},
        {"me", "ME"},
        {"acme s/a", "Acme S/A"},
        {"\xC3\xA1gua viva", "\xC3\x81gua Viva"},                          // água -> Água
        {"JOS\xC3\x89 DE \xC3\x82NGELO", "Jos\xC3\xA9 de \xC3\x82ngelo"},  // JOSÉ DE ÂNGELO
        {"  ana   de  souza ", "  Ana   de  Souza "},
        {"casa de carnes do z\xC3\xA9", "Casa de Carnes do Z\xC3\xA9"},
        {"", ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(CapitalizarNome(c.Nome), c.Texto) << c.Nome;
}

}  // namespace teste_utexto
