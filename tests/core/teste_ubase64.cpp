/*
 * Base64 coding pads output to groups of four and decodes back to the same bytes, every byte value
 * included; decoding skips blanks, accepts missing padding, and on bad input fails and empties the
 * output.
 */
#include "core/ubase64.h"

#include <gtest/gtest.h>

namespace teste_ubase64 {

using namespace ov;

TEST(Base64, EncodesWithPaddingAndDecodesBack) {
    struct {
        std::string bytes;
        const char* texto;
    } casos[] = {
        {"", ""},        {"f", "Zg=="},          {"fo", "Zm8="},
        {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"}, {std::string("\x02L\r\0\xff\xfe", 6), "AkwNAP/+"}};
    for (const auto& c : casos) {
        EXPECT_EQ(CodificarBase64(c.bytes), c.texto);
        // Prefilled with "lixo" to show that decoding replaces the output instead of appending.
        std::string volta = "lixo";
        EXPECT_TRUE(DecodificarBase64(c.texto, volta)) << c.texto;
        EXPECT_EQ(volta, c.bytes);
    }
    std::string todos;
    for (int i = 0; i < 256; ++i)
        todos += static_cast<char>(i);
    std::string volta;
    ASSERT_TRUE(DecodificarBase64(CodificarBase64(todos), volta));
    EXPECT_EQ(volta, todos);
}

TEST(Base64, ToleratesBlanksAndMissingPaddingAndRefusesGarbage) {
    std::string saida;
    EXPECT_TRUE(DecodificarBase64(" Zm9v\r\nYmE ", saida));
    EXPECT_EQ(saida, "fooba");
    EXPECT_TRUE(DecodificarBase64("Zg", saida));
    EXPECT_EQ(saida, "f");
    // Cases: a foreign character, one leftover character, data after padding, too much padding,
    // and five characters.
    for (const char* ruim : {"Zm9v!", "Z", "Zg==Zg", "Zg===", "Zm9vY"}) {
        saida = "x";
        EXPECT_FALSE(DecodificarBase64(ruim, saida)) << ruim;
        EXPECT_EQ(saida, "");
    }
}

}  // namespace teste_ubase64
