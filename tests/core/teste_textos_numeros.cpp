// Number texts, rounding, JSON writing and lenient reading, URL encoding and the server's
// refusal messages.
#include "core/uapi.h"
#include "core/unumeros.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

// Everything of this file lives in its own namespace, so that files compiled together
// never see each other's helpers.
namespace teste_textos_numeros {

using namespace ov;

TEST(Numeros, RoundingIsHalvesToEven) {
    const struct {
        double Entrada;
        double Esperado;
    } casos[] = {{0.5, 0},   {1.5, 2},   {2.5, 2},    {3.5, 4},
                 {-2.5, -2}, {-3.5, -4}, {2.4999, 2}, {140.25, 140}};
    for (const auto& c : casos)
        EXPECT_EQ(Arredondar(c.Entrada), c.Esperado) << c.Entrada;
    // 123456.5 is an exact half, so the even 123456 wins. NaN gives 0, and 1e300, far beyond the
    // int64 range, is clamped to its maximum instead of overflowing.
    EXPECT_EQ(ArredondarInteiro(123456.5), 123456);
    EXPECT_EQ(ArredondarInteiro(std::nan("")), 0);
    EXPECT_EQ(ArredondarInteiro(1e300), std::numeric_limits<int64_t>::max());
}

TEST(Numeros, PatternsWriteLocaleFreeTexts) {
    const struct {
        double Valor;
        const char* Padrao;
        const char* Ponto;
        const char* Virgula;
    } casos[] = {
        {2.5, "0.####", "2.5", "2,5"},
        {3, "0.####", "3", "3"},
        {1.23456, "0.####", "1.2346", "1,2346"},
        {0.00004, "0.####", "0", "0"},
        {-0.00004, "0.####", "0", "0"},  // no minus on a value that rounds to zero
        {-1.5, "0.####", "-1.5", "-1,5"},
        {1e20, "0.####", "100000000000000000000", "100000000000000000000"},
        {1.005, "0.00", "1.00", "1,00"},  // the decimal text 1.005, halves to even
        {1.015, "0.00", "1.02", "1,02"},
        {2.675, "0.00", "2.68", "2,68"},
        {0.0625, "0.###", "0.062", "0,062"},
        {12.5, "0.00", "12.50", "12,50"},
        {9.995, "0.00", "10.00", "10,00"},
        {0, "0.00", "0.00", "0,00"},
        {1234567.891, "#,##0.00", "1,234,567.89", "1.234.567,89"},
        {999.999, "#,##0.00", "1,000.00", "1.000,00"},
        {-1234.5, "#,##0.###", "-1,234.5", "-1.234,5"},
        {1.5, "#,##0.###", "1.5", "1,5"},
        {2, "#,##0.###", "2", "2"},
        {0.4, "0", "0", "0"},
        {0.5, "0", "0", "0"},  // halves to even, as every rounding of the program
        {1.5, "0", "2", "2"},
    };
    // Each pattern is written in both formats: point uses '.' for decimals and ',' for groups,
    // comma swaps them, so one row pins both outputs.
    for (const auto& c : casos) {
        EXPECT_EQ(FormatarNumero(c.Valor, c.Padrao, FormatoPonto), c.Ponto)
            << c.Valor << " " << c.Padrao;
        EXPECT_EQ(FormatarNumero(c.Valor, c.Padrao, FormatoVirgula), c.Virgula)
            << c.Valor << " " << c.Padrao;
    }
}

// Accepted: surrounding spaces, a leading sign, an exponent, and a separator with nothing before
// or after it. Refused: the other separator, grouping, nan, inf, a bare exponent and a lone sign.
TEST(Numeros, ReadingTakesOnlyTheGivenDecimalSeparator) {
    const struct {
        const char* Texto;
        bool Ok;
        double Valor;
    } ponto[] = {{"12.50", true, 12.5}, {" -3 ", true, -3},    {"+7.25", true, 7.25},
                 {"1e3", true, 1000},   {".5", true, 0.5},     {"5.", true, 5},
                 {"12,50", false, 0},   {"1,234.5", false, 0}, {"", false, 0},
                 {"abc", false, 0},     {"1.2.3", false, 0},   {"nan", false, 0},
                 {"inf", false, 0},     {"1e", false, 0},      {"-", false, 0}};
    for (const auto& c : ponto) {
        // v starts at -1, and every refused row expects 0, so a failed read still writes 0 to the
        // output rather than leaving it untouched.
        double v = -1;
        EXPECT_EQ(LerNumeroTexto(c.Texto, FormatoPonto, v), c.Ok) << c.Texto;
        EXPECT_EQ(v, c.Valor) << c.Texto;
    }
    double v = 0;
    // With the comma format the comma is the decimal separator, and a dot is refused outright, not
    // taken as a thousands group.
    EXPECT_TRUE(LerNumeroTexto("1234,56", FormatoVirgula, v));
    EXPECT_EQ(v, 1234.56);
    EXPECT_FALSE(LerNumeroTexto("1234.56", FormatoVirgula, v));
}

TEST(TextosJson, StringsAreEscapedAndUtf8PassesUnchanged) {
    EXPECT_EQ(FormatarTextoJson(""), "\"\"");
    EXPECT_EQ(FormatarTextoJson("Pão \"doce\""), "\"Pão \\\"doce\\\"\"");
    EXPECT_EQ(FormatarTextoJson("a\\b"), "\"a\\\\b\"");
    EXPECT_EQ(FormatarTextoJson("l1\nl2\r\t\b\f"), "\"l1\\nl2\\r\\t\\b\\f\"");
    EXPECT_EQ(FormatarTextoJson(std::string("\x01\x1f", 2)), "\"\\u0001\\u001f\"");
    // The explicit length 3 keeps the embedded NUL, which a plain literal would cut off.
    EXPECT_EQ(FormatarTextoJson(std::string("a\0b", 3)), "\"a\\u0000b\"");
    EXPECT_EQ(FormatarTextoJson("/ç€"), "\"/ç€\"");
}

// Numbers keep at most four decimals with no trailing zeros (1.23456 gives 1.2346), and NaN or
// infinity becomes null. Amounts always have two decimals and round halves to even: 0.125 gives
// 0.12.
TEST(TextosJson, NumbersAndAmounts) {
    EXPECT_EQ(FormatarNumeroJson(2.5), "2.5");
    EXPECT_EQ(FormatarNumeroJson(3), "3");
    EXPECT_EQ(FormatarNumeroJson(1.23456), "1.2346");
    EXPECT_EQ(FormatarNumeroJson(-0.1), "-0.1");
    EXPECT_EQ(FormatarNumeroJson(std::nan("")), "null");
    EXPECT_EQ(FormatarNumeroJson(HUGE_VAL), "null");
    EXPECT_EQ(FormatarValorJson(12.5), "12.50");
    EXPECT_EQ(FormatarValorJson(1500), "1500.00");
    EXPECT_EQ(FormatarValorJson(0.125), "0.12");
    EXPECT_EQ(FormatarValorJson(-7), "-7.00");
}

TEST(TextosJson, EveryNumberWrittenReadsBack) {
    // What goes into a copy file or a queued body must parse again: an integer literal from
    // 2^64 on, for one, makes the JSON reader refuse the whole document.
    const double max = std::numeric_limits<double>::max();
    const double denormal = std::numeric_limits<double>::denorm_min();
    // Each row gives the text expected from both writers. Past 999999999999999.4 both switch to
    // the exponent form, and values too small for four decimals (0.00004, denorm_min, the smallest
    // normal) write "0", as -0.0 does.
    const struct {
        double Valor;
        const char* Numero;   // FormatarNumeroJson
        const char* Quantia;  // FormatarValorJson
    } casos[] = {
        {0, "0", "0.00"},
        {-0.0, "0", "0.00"},
        {0.1, "0.1", "0.10"},
        {-0.1, "-0.1", "-0.10"},
        {0.00004, "0", "0.00"},
        {denormal, "0", "0.00"},
        {-denormal, "0", "0.00"},
        {std::numeric_limits<double>::min(), "0", "0.00"},
        {999999999999.99, "999999999999.99", "999999999999.99"},
        {-999999999999.99, "-999999999999.99", "-999999999999.99"},
        {99999999999999.9, "99999999999999.9", "99999999999999.90"},
        {999999999999999.4, "999999999999999.4", "999999999999999.40"},
        {999999999999999.5, "9.999999999999995e14", "9.999999999999995e14"},
        {1e15, "1e15", "1e15"},
        {-1e15, "-1e15", "-1e15"},
        {9007199254740992.0, "9.007199254740992e15", "9.007199254740992e15"},     // 2^53
        {9223372036854775808.0, "9.223372036854776e18", "9.223372036854776e18"},  // 2^63
        {-9223372036854775808.0, "-9.223372036854776e18", "-9.223372036854776e18"},
        {18446744073709551616.0, "1.8446744073709552e19", "1.8446744073709552e19"},  // 2^64
        {-18446744073709551616.0, "-1.8446744073709552e19", "-1.8446744073709552e19"},
        {1e20, "1e20", "1e20"},
        {-1e20, "-1e20", "-1e20"},
        {1e300, "1e300", "1e300"},
        {-1e300, "-1e300", "-1e300"},
        {max, "1.7976931348623157e308", "1.7976931348623157e308"},
        {-max, "-1.7976931348623157e308", "-1.7976931348623157e308"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Numero);
        EXPECT_EQ(FormatarNumeroJson(c.Valor), c.Numero);
        EXPECT_EQ(FormatarValorJson(c.Valor), c.Quantia);
        // Both texts are parsed inside a small object, so the JSON reader must accept every one of
        // them, huge magnitudes included.
        for (const std::string& texto : {FormatarNumeroJson(c.Valor), FormatarValorJson(c.Valor)}) {
            TDocumentoJson doc;
            ASSERT_TRUE(doc.Analisar(R"({"v":)" + texto + "}")) << texto;
            const double lido = LerNumeroJson(doc.Raiz(), "v");
            // What is read is what was written: writing it again gives the same text, and it
            // differs from the value only by the rounding the text states (4 decimals, 15
            // significant digits; none at all in the exponent form).
            EXPECT_EQ(FormatarNumeroJson(lido), FormatarNumeroJson(c.Valor));
            // From 999999999999999.5 on, the exponent text carries enough digits to read back as
            // the very same double. Below it, the fixed text may differ by up to max(0.00005,
            // |v|·1e-14): 0.00004 writes "0" and reads back 0, which is 0.00004 off and within the
            // 0.00005.
            if (std::fabs(c.Valor) >= 999999999999999.5)
                EXPECT_EQ(lido, c.Valor);
            else
                EXPECT_NEAR(lido, c.Valor, std::max(0.00005, std::fabs(c.Valor) * 1e-14));
        }
    }
    // NaN and both infinities have no JSON number, so both writers give null for each of them.
    for (const double nada : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
        EXPECT_EQ(FormatarNumeroJson(nada), "null");
        EXPECT_EQ(FormatarValorJson(nada), "null");
    }
}

// A cut sequence becomes one U+FFFD. Bytes that can never start or continue a valid character give
// one each: the overlong C0 AF gives two, the surrogate ED A0 80 three, and F4 90 80 80 four. A
// quote after the bad byte is still escaped.
TEST(TextosJson, BrokenUtf8BecomesAReplacementCharacter) {
    const std::string fffd = "\xEF\xBF\xBD";
    const struct {
        std::string Texto;
        std::string Json;
    } casos[] = {
        {"a\xC3", "\"a" + fffd + "\""},                                 // a cut 2-byte character
        {"\xE2\x82", "\"" + fffd + "\""},                               // a cut 3-byte character
        {"\xF0\x9F\x98x", "\"" + fffd + "x\""},                         // a cut 4-byte character
        {"\x80\xBFz", "\"" + fffd + fffd + "z\""},                      // stray continuation bytes
        {"\xC0\xAF", "\"" + fffd + fffd + "\""},                        // overlong "/"
        {"\xED\xA0\x80", "\"" + fffd + fffd + fffd + "\""},             // a surrogate
        {"\xF4\x90\x80\x80", "\"" + fffd + fffd + fffd + fffd + "\""},  // beyond U+10FFFF
        {"\xFF\"", "\"" + fffd + "\\\"\""},  // then an escape still works
        {"p\xC3\xA3o \xF0\x9F\x8D\x9E", "\"p\xC3\xA3o \xF0\x9F\x8D\x9E\""},  // valid: unchanged
    };
    for (const auto& c : casos) {
        EXPECT_EQ(FormatarTextoJson(c.Texto), c.Json);
        TDocumentoJson doc;
        // The same bytes written through the object builder must be accepted by the parser, so a
        // broken source text never yields JSON the reader refuses.
        EXPECT_TRUE(doc.Analisar(TObjetoJson().Texto("t", c.Texto).Json())) << c.Json;
    }
}

// Plain bytes are skipped eight at a time: whatever its place in a long text, each byte that
// needs an escape or a check is still found, and the text written in place is the same.
TEST(TextosJson, EveryEscapeIsFoundAtAnyPlaceInALongText) {
    const std::string fffd = "\xEF\xBF\xBD";
    const struct {
        std::string Byte;
        std::string Json;
    } casos[] = {
        {"\"", "\\\""},
        {"\\", "\\\\"},
        {std::string(1, '\0'), "\\u0000"},
        {"\x1f", "\\u001f"},
        {"\n", "\\n"},
        {"\x7f", "\x7f"},
        {"\xC3\xA7", "\xC3\xA7"},
        {"\xFF", fffd},
        {"\x20", " "},
        {"!", "!"},
        {"#", "#"},
        {"[", "["},
        {"]", "]"},
        {"~", "~"},
        {"\x21\x22", "!\\\""},
    };
    // The single bytes sit just around the ones that need work: 0x20 above the controls, '!' and
    // '#' beside the quote, '[' and ']' beside the backslash, '~' below 0x7F, and 0x7F itself,
    // which passes as it is.
    for (const auto& c : casos) {
        // Prefixes of 0 to 18 bytes put the byte at every offset within and across the eight-byte
        // steps, and the 11 trailing bytes keep plain text after it.
        for (size_t antes = 0; antes < 19; ++antes) {
            const std::string prefixo(antes, 'a'), sufixo(11, 'z');
            const std::string texto = prefixo + c.Byte + sufixo;
            const std::string esperado = "\"" + prefixo + c.Json + sufixo + "\"";
            SCOPED_TRACE(::testing::PrintToString(texto));
            EXPECT_EQ(FormatarTextoJson(texto), esperado);
            std::string lugar(6 * texto.size() + 2, '?');
            lugar.resize(
                static_cast<size_t>(EscreverTextoJsonEm(lugar.data(), texto) - lugar.data()));
            EXPECT_EQ(lugar, esperado);
        }
    }
}

// Members come out in call order. Numero writes like FormatarNumeroJson and Valor like
// FormatarValorJson (100 gives 100.00), TextoOuNulo turns an empty text into null, and Bruto
// inserts its text without change.
TEST(TextosJson, BuilderKeepsMemberOrderAndEscapes) {
    TListaJson ids;
    ids.Texto("a").Texto("b\"");
    const std::string json = TObjetoJson()
                                 .Texto("nome", "Café \"Bom\"")
                                 .Numero("preco", 2.5)
                                 .Valor("limite", 100)
                                 .Inteiro("dias", -3)
                                 .Logico("ativo", true)
                                 .Nulo("categoria_id")
                                 .TextoOuNulo("contato", "")
                                 .TextoOuNulo("email", "x@y")
                                 .Lista("ids", ids)
                                 .Objeto("vazio", TObjetoJson())
                                 .Bruto("extra", "[1,2]")
                                 .Json();
    EXPECT_EQ(json, R"({"nome":"Café \"Bom\"","preco":2.5,"limite":100.00,"dias":-3,"ativo":true,)"
                    R"("categoria_id":null,"contato":null,"email":"x@y","ids":["a","b\""],)"
                    R"("vazio":{},"extra":[1,2]})");
    // A list builder writes each kind of value the same way the object builder does.
    EXPECT_EQ(TListaJson().Numero(1.5).Valor(2).Logico(false).Nulo().Inteiro(7).Json(),
              "[1.5,2.00,false,null,7]");
    EXPECT_TRUE(TObjetoJson().Vazio());

    // What the builder writes, the readers read back.
    TDocumentoJson doc;
    ASSERT_TRUE(doc.Analisar(json));
    EXPECT_EQ(LerTextoJson(doc.Raiz(), "nome"), "Café \"Bom\"");
    // The amount written as 100.00 reads back as the number 100.
    EXPECT_EQ(LerNumeroJson(doc.Raiz(), "limite"), 100);
}

TEST(LeituraJson, MembersAreReadLeniently) {
    TDocumentoJson doc;
    ASSERT_TRUE(doc.Analisar(R"({"t":"x","n":2.5,"i":7,"b":true,"f":false,"z":null,)"
                             R"("s":"12.50","ruim":"12,5","o":{"a":"b"},"l":[1,"dois",{"c":3}],)"
                             R"("grande":18446744073709551615})"));
    ASSERT_TRUE(doc.EhObjeto());
    const TElementoJson r = doc.Raiz();

    EXPECT_EQ(LerTextoJson(r, "t"), "x");
    // The text reader gives "" for every member that is not a string, and for a missing one.
    for (const char* nome : {"n", "b", "z", "o", "l", "ausente"})
        EXPECT_EQ(LerTextoJson(r, nome), "") << nome;

    EXPECT_EQ(LerNumeroJson(r, "n"), 2.5);
    EXPECT_EQ(LerNumeroJson(r, "i"), 7);
    // A value beyond the int64 range still reads, as a double.
    EXPECT_EQ(LerNumeroJson(r, "grande"), 18446744073709551615.0);
    // The plain number reader never parses a string, even "12.50"; strings, booleans, null and
    // missing members all read as 0.
    for (const char* nome : {"t", "s", "b", "z", "ausente"})
        EXPECT_EQ(LerNumeroJson(r, nome), 0);
    // This reader also takes a numeric string in point format, but "12,5" is refused and reads as
    // 0.
    EXPECT_EQ(LerNumeroOuTextoJson(r, "s"), 12.5);
    EXPECT_EQ(LerNumeroOuTextoJson(r, "n"), 2.5);
    EXPECT_EQ(LerNumeroOuTextoJson(r, "ruim"), 0);

    EXPECT_EQ(LerInteiroJson(r, "i"), 7);
    // A fractional number is rounded, halves to even, while a non-number or a missing member gives
    // the stated default.
    EXPECT_EQ(LerInteiroJson(r, "n"), 2);  // 2.5 halves to even
    EXPECT_EQ(LerInteiroJson(r, "t", 1), 1);
    EXPECT_EQ(LerInteiroJson(r, "ausente", 1), 1);

    EXPECT_TRUE(LerLogicoJson(r, "b"));
    EXPECT_FALSE(LerLogicoJson(r, "f", true));
    EXPECT_TRUE(LerLogicoJson(r, "ausente", true));  // the record's default
    // A number is not taken as a boolean, so the default true stands, and null with no default
    // given reads false.
    EXPECT_TRUE(LerLogicoJson(r, "i", true));        // a number is no boolean
    EXPECT_FALSE(LerLogicoJson(r, "z"));

    // A member holding null exists, but a missing member is not counted as null.
    EXPECT_TRUE(TemMembroJson(r, "z"));
    EXPECT_TRUE(MembroNuloJson(r, "z"));
    EXPECT_FALSE(MembroNuloJson(r, "ausente"));

    TElementoJson o;
    ASSERT_TRUE(LerObjetoJson(r, "o", o));
    EXPECT_EQ(LerTextoJson(o, "a"), "b");
    // A missing object reads as null, on which every reader gives its default.
    EXPECT_FALSE(LerObjetoJson(r, "t", o));
    EXPECT_EQ(LerTextoJson(o, "a"), "");
    EXPECT_FALSE(LerObjetoJson(r, "l", o));

    TListaElementosJson l;
    ASSERT_TRUE(LerListaJson(r, "l", l));
    std::vector<std::string> textos;
    for (TElementoJson e : l)
        textos.push_back(TextoJson(e));
    // The number and the object in the list have no text, so each reads as "".
    EXPECT_EQ(textos, (std::vector<std::string>{"", "dois", ""}));
    EXPECT_EQ(NumeroJson(l.at(0).value()), 1);
    EXPECT_EQ(EscreverJson(l.at(2).value()), R"({"c":3})");
    // Readers given something that is no object give defaults.
    EXPECT_EQ(LerTextoJson(l.at(0).value(), "t"), "");
    EXPECT_EQ(LerTextoJson(ElementoNuloJson(), "t"), "");

    // Asking for a list where an object is returns false and empties l, so no element of the
    // earlier list remains.
    EXPECT_FALSE(LerListaJson(r, "o", l));
    EXPECT_EQ(l.size(), 0u);
}

TEST(LeituraJson, TopLevelScalarsAndBrokenTexts) {
    TDocumentoJson doc;
    ASSERT_TRUE(doc.Analisar(R"("so um texto")"));
    EXPECT_FALSE(doc.EhObjeto());
    EXPECT_EQ(TextoJson(doc.Raiz()), "so um texto");
    ASSERT_TRUE(doc.Analisar("42.5"));
    EXPECT_TRUE(EhNumeroJson(doc.Raiz()));
    EXPECT_EQ(NumeroJson(doc.Raiz()), 42.5);
    ASSERT_TRUE(doc.Analisar("[1,2]"));
    EXPECT_TRUE(doc.EhLista());
    ASSERT_TRUE(doc.Analisar("null"));
    EXPECT_TRUE(doc.Raiz().is_null());

    // Empty, unclosed, HTML, trailing-comma and cut-literal texts all fail. After each failure the
    // root is not an object and reads give defaults, so nothing of the earlier parse shows
    // through.
    for (const char* ruim : {"", "{", "<html>502</html>", "{\"a\":1,}", "nul"}) {
        EXPECT_FALSE(doc.Analisar(ruim)) << ruim;
        EXPECT_FALSE(doc.EhObjeto());
        EXPECT_EQ(LerTextoJson(doc.Raiz(), "a"), "");
    }
}

TEST(LeituraJson, DocumentsStayValidWhileOthersAreParsedOnAnyThread) {
    TDocumentoJson a, b;
    ASSERT_TRUE(a.Analisar(R"({"nome":"primeiro"})"));
    ASSERT_TRUE(b.Analisar(R"({"nome":"segundo"})"));
    EXPECT_EQ(LerTextoJson(a.Raiz(), "nome"), "primeiro");
    // A moved document keeps its root readable: the parsed data goes with it.
    TDocumentoJson movido = std::move(a);
    EXPECT_EQ(LerTextoJson(movido.Raiz(), "nome"), "primeiro");

    std::vector<std::thread> fios;
    std::atomic<int> certos{0};
    // Four threads each parse 200 documents of their own, and every read must match its own value,
    // so 800 hits show no parse disturbed another.
    for (int i = 0; i < 4; ++i) {
        fios.emplace_back([i, &certos] {
            for (int j = 0; j < 200; ++j) {
                TDocumentoJson d;
                const std::string texto = TObjetoJson().Inteiro("n", i * 1000 + j).Json();
                if (d.Analisar(texto) && LerInteiroJson(d.Raiz(), "n") == i * 1000 + j) ++certos;
            }
        });
    }
    for (auto& f : fios)
        f.join();
    EXPECT_EQ(certos.load(), 800);
}

// Only letters, digits and - _ . ~ are kept; every other byte becomes %XX in uppercase hex, so the
// two UTF-8 bytes of ç become two escapes and '%' itself becomes %25.
TEST(TextosApi, UrlEncodingKeepsOnlyUnreservedBytes) {
    EXPECT_EQ(CodificarUrl("abc-XYZ_0.9~"), "abc-XYZ_0.9~");
    EXPECT_EQ(CodificarUrl("a b"), "a%20b");
    EXPECT_EQ(CodificarUrl("ç"), "%C3%A7");
    EXPECT_EQ(CodificarUrl("a&b=c/d?e%f+g"), "a%26b%3Dc%2Fd%3Fe%25f%2Bg");
    EXPECT_EQ(CodificarUrl(""), "");
}

TEST(TextosApi, ChoiceAndRoleCheck) {
    const std::string a = "a", b = "b";
    EXPECT_EQ(EscolherTexto(true, a, b), "a");
    EXPECT_EQ(EscolherTexto(false, a, b), "b");
    // Only an empty role or "vendedor" in any letter case is refused. Every other role,
    // "vendedores" included, may change the catalogue.
    const struct {
        const char* Papel;
        bool Pode;
    } casos[] = {{"", false},    {"vendedor", false}, {"Vendedor", false}, {"VENDEDOR", false},
                 {"dono", true}, {"gerente", true},   {"vendedores", true}};
    for (const auto& c : casos) {
        DefinirPapelUsuario(c.Papel);
        EXPECT_EQ(PodeMexerNoCadastro(), c.Pode) << c.Papel;
    }
    // The role is put back to empty so that no later test starts with the last role of the table.
    DefinirPapelUsuario("");
}

TEST(TextosApi, RefusedWritesBecomePortugueseMessages) {
    const std::string semCodigo =
        "Já existe um produto com esse código. Use outro ou deixe em branco.";
    // Code 23505, or a message naming the product code index, gives the duplicate-code text,
    // naming the code when one is given. 401 and 403 give the permission text with their status.
    // Any other string message is shown as it is, and everything else, a numeric message included,
    // gives the generic refusal with the status.
    const struct {
        const char* Corpo;
        int Status;
        const char* Codigo;
        std::string Esperado;
    } casos[] = {
        {R"({"code":"23505","message":"duplicate key"})", 409, "", semCodigo},
        {R"({"code":"23505"})", 409, "789",
         "Já existe um produto com o código 789. Cada código precisa ser único: use outro ou "
         "deixe em branco."},
        {R"({"message":"violates idx_produtos_empresa_codigo"})", 400, "", semCodigo},
        {R"({"message":"permission denied"})", 403, "",
         "Sem permissão para alterar o cadastro (403). Entre com a conta do dono ou do gerente."},
        {"", 401, "",
         "Sem permissão para alterar o cadastro (401). Entre com a conta do dono ou do gerente."},
        {R"({"message":"conflito de versão"})", 409, "", "conflito de versão"},
        {"", 500, "", "O servidor recusou (500)."},
        {"<html>erro</html>", 400, "", "O servidor recusou (400)."},
        {R"(["message"])", 422, "", "O servidor recusou (422)."},
        {R"({"message":42,"code":23505})", 400, "", "O servidor recusou (400)."},
    };
    for (const auto& c : casos)
        EXPECT_EQ(TraduzirErroServidor(c.Corpo, c.Status, c.Codigo), c.Esperado) << c.Corpo;
}

}  // namespace teste_textos_numeros
