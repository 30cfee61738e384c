#include "core/utexto.h"

#include "core/ujson.h"
#include "core/unumeros.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iomanip>
#include <limits>
#include <random>
#include <string>
#include <vector>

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

TEST(FormatarReais, HugeAndNonNumbers) {
    // No made-up amount: from 2^53 on the exact digits of the value (a whole number), and
    // for what is no number a neutral text.
    const struct {
        double Valor;
        const char* Reais;
        const char* Moeda;
    } casos[] = {
        {9007199254740992.0, "R$ 9.007.199.254.740.992,00", "9.007.199.254.740.992,00"},
        {9007199254740994.0, "R$ 9.007.199.254.740.994,00", "9.007.199.254.740.994,00"},
        {18446744073709551616.0, "R$ 18.446.744.073.709.551.616,00",
         "18.446.744.073.709.551.616,00"},
        {-1e20, "-R$ 100.000.000.000.000.000.000,00", "-100.000.000.000.000.000.000,00"},
        {1e300,
         "R$ 1.000.000.000.000.000.052.504.760.255.204.420.248.704.468.581.108.159.154.915.854.1"
         "15.511.802.457.988.908.195.786.371.375.080.447.864.043.704.443.832.883.878.176.942.523"
         ".235.360.430.575.644.792.184.786.706.982.848.387.200.926.575.803.737.830.233.794.788.0"
         "90.059.368.953.234.970.799.945.081.119.038.967.640.880.074.652.742.780.142.494.579.258"
         ".788.820.056.842.838.115.669.472.196.386.865.459.400.540.160,00",
         nullptr},
        {std::nan(""), "R$ --", "--"},
        {HUGE_VAL, "R$ --", "--"},
        {-HUGE_VAL, "R$ --", "--"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(FormatarReais(c.Valor), c.Reais) << c.Valor;
        if (c.Moeda) {
            EXPECT_EQ(FormatarMoeda(c.Valor), c.Moeda) << c.Valor;
        }
    }
    const std::string maior = FormatarReais(std::numeric_limits<double>::max());
    EXPECT_EQ(maior.substr(0, 12), "R$ 179.769.3");
    EXPECT_EQ(maior.size(), 3 + 309 + 102 + 3u);  // 309 digits, 102 dots, ",00"
}

TEST(Utf8, CutsNeverSplitACharacter) {
    // "é" has 2 bytes, "€" 3, "😀" 4.
    const struct {
        std::string Texto;
        size_t Limite;
        std::string Cortado;
    } casos[] = {
        {"abc", 10, "abc"},
        {"abc", 3, "abc"},
        {"abc", 2, "ab"},
        {"abc", 0, ""},
        {"2026-12-3\xC3\xA9", 10, "2026-12-3"},          // a 2-byte character across the limit
        {"2026-12-3\xC3\xA9", 11, "2026-12-3\xC3\xA9"},  // ending exactly at it
        {"2026-12\xE2\x82\xAC", 8, "2026-12"},           // 3 bytes, cut after the first
        {"2026-12\xE2\x82\xAC", 9, "2026-12"},           // cut after the second
        {"2026-12\xE2\x82\xAC", 10, "2026-12\xE2\x82\xAC"},
        {"x\xF0\x9F\x98\x80y", 2, "x"},  // 4 bytes, cut after 1, 2 and 3
        {"x\xF0\x9F\x98\x80y", 3, "x"},
        {"x\xF0\x9F\x98\x80y", 4, "x"},
        {"x\xF0\x9F\x98\x80y", 5, "x\xF0\x9F\x98\x80"},
        {"\xC3\xA9", 1, ""},
        // Broken text is repaired first (U+FFFD, 3 bytes), then cut.
        {"ab\xC3", 3, "ab"},
        {"ab\xC3", 5, "ab\xEF\xBF\xBD"},
        {"\xFF-", 4, "\xEF\xBF\xBD-"},
        {"\xFF-", 2, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Texto + " " + std::to_string(c.Limite));
        const std::string r = CortarUtf8(c.Texto, c.Limite);
        EXPECT_EQ(r, c.Cortado);
        EXPECT_LE(r.size(), c.Limite);
        EXPECT_TRUE(Utf8Valido(r));
    }
}

TEST(Utf8, ValidityAndRepair) {
    const struct {
        std::string Texto;
        bool Valido;
        std::string Corrigido;
    } casos[] = {
        {"", true, ""},
        {"P\xC3\xA3o \xE2\x82\xAC \xF0\x9F\x98\x80", true,
         "P\xC3\xA3o \xE2\x82\xAC \xF0\x9F\x98\x80"},
        {"\xEF\xBF\xBD", true, "\xEF\xBF\xBD"},
        {"\xF4\x8F\xBF\xBF", true, "\xF4\x8F\xBF\xBF"},  // U+10FFFF, the last one
        {"a\xC3", false, "a\xEF\xBF\xBD"},
        {"\xC3(", false, "\xEF\xBF\xBD("},
        {"\xC1\xBF", false, "\xEF\xBF\xBD\xEF\xBF\xBD"},                  // overlong
        {"\xE0\x80\x80", false, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // overlong
        {"\xE2\x82(", false, "\xEF\xBF\xBD("},  // one unit for the broken part
        {"\xF5\x80", false, "\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Texto);
        EXPECT_EQ(Utf8Valido(c.Texto), c.Valido);
        EXPECT_EQ(CorrigirUtf8(c.Texto), c.Corrigido);
        EXPECT_TRUE(Utf8Valido(CorrigirUtf8(c.Texto)));
    }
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

// A list writes its amounts one after another into one text: each is what FormatarMoeda
// gives, after what the text already holds, on every way a value can take.
TEST(FormatarMoeda, AppendedToATextAsFormatted) {
    const double valores[] = {0,
                              -0.0,
                              0.01,
                              -0.004,
                              -0.005,
                              -5,
                              1.015,
                              2.675,
                              999.995,
                              1234.5,
                              9999999999.99,
                              -908305170215.7446,
                              9007199254740991.0,
                              9007199254740992.0,
                              -1e20,
                              1e-300,
                              std::numeric_limits<double>::max(),
                              std::nan(""),
                              HUGE_VAL,
                              -HUGE_VAL};
    std::string texto = "R$ ";
    for (const double v : valores) {
        texto.resize(3);
        AcrescentarMoeda(v, texto);
        EXPECT_EQ(texto, "R$ " + FormatarMoeda(v)) << v;
    }
    // Appended twice, the second follows the first.
    std::string dois;
    AcrescentarMoeda(1234.5, dois);
    AcrescentarMoeda(-7, dois);
    EXPECT_EQ(dois, "1.234,50-7,00");
}

// Every amount the program shows, prints or sends is rounded once, the same way: its
// shortest decimal text (as typed or received) to the cent, halves to even.
TEST(ArredondarCentavos, OneRoundingForEveryAmountText) {
    const struct {
        double Valor;
        std::int64_t Centavos;
        const char* Moeda;
        const char* Json;
    } casos[] = {
        {1.015, 102, "1,02", "1.02"},  // 1.01499999... in binary
        {0.125, 12, "0,12", "0.12"},
        {2.675, 268, "2,68", "2.68"},  // 2.67499999... in binary
        {1.005, 100, "1,00", "1.00"},
        {0.135, 14, "0,14", "0.14"},
        {908305170215.7446, 90830517021574, "908.305.170.215,74", "908305170215.74"},
        {-1.015, -102, "-1,02", "-1.02"},
        {-0.004, 0, "0,00", "0.00"},  // rounds to zero: no minus
        {-0.005, 0, "0,00", "0.00"},
        {999.995, 100000, "1.000,00", "1000.00"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(ArredondarCentavos(c.Valor), c.Centavos) << c.Valor;
        EXPECT_EQ(FormatarMoeda(c.Valor), c.Moeda) << c.Valor;
        EXPECT_EQ(FormatarReais(c.Valor), std::string(c.Moeda[0] == '-' ? "-R$ " : "R$ ") +
                                              (c.Moeda[0] == '-' ? c.Moeda + 1 : c.Moeda))
            << c.Valor;
        EXPECT_EQ(FormatarNumero(c.Valor, "#,##0.00", FormatoVirgula), c.Moeda) << c.Valor;
        EXPECT_EQ(FormatarValorJson(c.Valor), c.Json) << c.Valor;
    }
    // Every amount of three decimals up to R$ 200: the texts agree with the decimal rule.
    for (std::int64_t k = -20000; k <= 200000; ++k) {
        const double v = static_cast<double>(k) / 1000;
        const std::int64_t a = k < 0 ? -k : k;
        std::int64_t c = a / 10;
        const std::int64_t r = a % 10;
        if (r > 5 || (r == 5 && c % 2 == 1)) ++c;
        if (k < 0) c = -c;
        ASSERT_EQ(ArredondarCentavos(v), c) << v;
        const std::string moeda = FormatarMoeda(v);
        ASSERT_EQ(FormatarNumero(v, "#,##0.00", FormatoVirgula), moeda) << v;
        std::string acrescentado;
        AcrescentarMoeda(v, acrescentado);
        ASSERT_EQ(acrescentado, moeda) << v;
        std::string json = moeda;
        for (char& ch : json)
            if (ch == ',') ch = '.';
        json.erase(std::remove(json.begin(), json.begin() + static_cast<long>(json.find('.')), '.'),
                   json.begin() + static_cast<long>(json.find('.')));
        ASSERT_EQ(FormatarValorJson(v), json) << v;
    }
}

// The cents agree with the value's rounded decimal digits everywhere, at every size and close
// to halves on both sides (a few units in the last place off), where reading valor × 100 alone
// would go wrong.
TEST(ArredondarCentavos, AgreesWithTheRoundedDigits) {
    std::mt19937_64 sorteio(20261216);
    const auto pelosDigitos = [](double v) {
        const std::string d = DigitosDecimaisArredondados(v, 2);
        const std::int64_t c = std::stoll(d);
        return v < 0 ? -c : c;
    };
    std::vector<double> valores;
    for (double escala : {1e-4, 1e-2, 1.0, 1e2, 1e4, 1e6, 1e9, 1e11}) {
        std::uniform_real_distribution<double> faixa(-escala, escala);
        for (int i = 0; i < 2000; ++i)
            valores.push_back(faixa(sorteio));
        // Halves of a cent and their neighbours a few steps of the last place away.
        std::uniform_int_distribution<std::int64_t> milesimos(
            0, static_cast<std::int64_t>(escala * 1000));
        for (int i = 0; i < 500; ++i) {
            double v = static_cast<double>(milesimos(sorteio) / 10 * 10 + 5) / 1000;
            for (int passo = 0; passo < 4; ++passo) {
                valores.push_back(v);
                valores.push_back(-v);
                valores.push_back(std::nextafter(v, 0.0));
                v = std::nextafter(v, HUGE_VAL);
            }
        }
    }
    for (const double v : valores)
        ASSERT_EQ(ArredondarCentavos(v), pelosDigitos(v)) << std::setprecision(17) << v;
}

TEST(ArredondarCentavos, HalvesToEven) {
    EXPECT_EQ(ArredondarCentavos(0.125), 12);
    EXPECT_EQ(ArredondarCentavos(0.135), 14);  // 13.5000000000000018 in binary
    EXPECT_EQ(ArredondarCentavos(-2.5), -250);
    EXPECT_EQ(ArredondarCentavos(19.99), 1999);
}

// The cents agree with the rounded digits of the decimal rule for amounts of every size and
// for the doubles right beside half a cent, where the binary value and its text part ways.
TEST(ArredondarCentavos, AgreesWithTheDecimalDigitsEverywhere) {
    auto pelosDigitos = [](double v) {
        const std::string d = DigitosDecimaisArredondados(v, 2);
        const std::int64_t c = d.empty() ? 0 : std::stoll(d);
        return v < 0 ? -c : c;
    };
    std::vector<double> valores = {0.0,
                                   -0.0,
                                   std::numeric_limits<double>::denorm_min(),
                                   std::numeric_limits<double>::min(),
                                   0.005,
                                   0.015,
                                   1e-9,
                                   10995116277.755,
                                   10995116277.765,
                                   10995116277.76,
                                   10995116277.77,
                                   92233720368547.75};
    std::uint64_t semente = 0x9E3779B97F4A7C15ULL;
    auto proximo = [&semente] {
        semente ^= semente << 13;
        semente ^= semente >> 7;
        semente ^= semente << 17;
        return semente;
    };
    for (int i = 0; i < 200000; ++i) {
        // Whole and half cents of amounts up to 10^(i % 14) reais, and the doubles beside them.
        const double escala = std::pow(10.0, i % 14);
        const double centavos =
            std::floor(static_cast<double>(proximo() % 1000000007) / 1e9 * escala * 100);
        const double meio = (centavos + (i % 2 ? 0.5 : 0)) / 100;
        valores.push_back(meio);
        valores.push_back(std::nextafter(meio, 0.0));
        valores.push_back(std::nextafter(meio, HUGE_VAL));
        // Any bits at all, of the sizes amounts have.
        const double qualquer =
            static_cast<double>(proximo() >> 11) * 0x1p-53 * std::pow(10.0, i % 16 - 3);
        valores.push_back(qualquer);
    }
    for (const double v : valores) {
        ASSERT_EQ(ArredondarCentavos(v), pelosDigitos(v)) << std::hexfloat << v;
        ASSERT_EQ(ArredondarCentavos(-v), pelosDigitos(-v)) << std::hexfloat << v;
    }
}

// The amount form rounds as the cents do (where std::round(v * 100) / 100 gives 1.01 for
// 1.015 and 0.13 for 0.125), and lets what is no amount through.
TEST(ArredondarCentavos, TheAmountFormRoundsAsTheCents) {
    EXPECT_EQ(ArredondarAoCentavo(1.015), 1.02);
    EXPECT_EQ(ArredondarAoCentavo(0.125), 0.12);
    EXPECT_EQ(ArredondarAoCentavo(2.675), 2.68);
    EXPECT_EQ(ArredondarAoCentavo(-1.015), -1.02);
    EXPECT_EQ(ArredondarAoCentavo(-0.004), 0.0);
    EXPECT_TRUE(std::isnan(ArredondarAoCentavo(std::nan(""))));
    EXPECT_EQ(ArredondarAoCentavo(HUGE_VAL), HUGE_VAL);
    EXPECT_EQ(ArredondarAoCentavo(-HUGE_VAL), -HUGE_VAL);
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
        // Only what every record can keep and read back (below 10^12 in magnitude).
        {"999.999.999.999,99", true, 999999999999.99},
        {"-999999999999,99", true, -999999999999.99},
        {"1.000.000.000.000", false, 0},
        {"18446744073709551616", false, 0},
        {"1e308", false, 0},
        {"-1e12", false, 0},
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
