// The QR encoder: version choice by size, the matrix against a reference encoder with the
// mask our own format bits announce, and the failure that leaves nothing behind.
#include "fiscal/uqrcode.h"
#include "oraculo_qr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace teste_uqrcode {

using namespace ov;

struct TSimboloGerado {
    bool Ok = false;
    int Lado = -1;
    std::vector<std::string> Linhas;
};

TSimboloGerado Gerar(const std::string& texto, size_t entradas = 80) {
    TSimboloGerado s;
    s.Linhas.assign(entradas, "lixo");
    s.Ok = GerarQrCode(texto, s.Lado, s.Linhas);
    return s;
}

// The mask number the symbol's first copy of the format information announces (level M
// checked on the way).
int MascaraAnunciada(const std::vector<std::string>& m) {
    int bits = 0;
    auto le = [&m](int x, int y) {
        return m[static_cast<size_t>(y)][static_cast<size_t>(x)] == '1';
    };
    for (int i = 0; i <= 5; ++i)
        bits |= le(8, i) << i;
    bits |= le(8, 7) << 6;
    bits |= le(8, 8) << 7;
    bits |= le(7, 8) << 8;
    for (int i = 9; i < 15; ++i)
        bits |= le(14 - i, 8) << i;
    bits ^= 0x5412;
    EXPECT_EQ((bits >> 13) & 3, 0) << "nivel de correcao diferente de M";
    return (bits >> 10) & 7;
}

TEST(QrCode, VersaoPeloTamanhoDoTexto) {
    struct TCaso {
        size_t bytes;
        int lado;
    };
    const TCaso casos[] = {{0, 21}, {14, 21}, {15, 25}, {180, 53}, {181, 57}, {362, 73}};
    for (const TCaso& c : casos) {
        const TSimboloGerado s = Gerar(std::string(c.bytes, 'a'));
        ASSERT_TRUE(s.Ok) << c.bytes;
        EXPECT_EQ(s.Lado, c.lado) << c.bytes;
        for (int y = 0; y < 80; ++y) {
            const std::string& linha = s.Linhas[static_cast<size_t>(y)];
            if (y < s.Lado) {
                ASSERT_EQ(linha.size(), static_cast<size_t>(s.Lado)) << c.bytes << " linha " << y;
                EXPECT_EQ(linha.find_first_not_of("01"), std::string::npos);
            } else {
                EXPECT_TRUE(linha.empty()) << c.bytes << " linha " << y;
            }
        }
    }
}

TEST(QrCode, FalhaDeixaTudoVazio) {
    // Too long for version 14, and an array too short for the symbol.
    const TSimboloGerado grande = Gerar(std::string(363, 'a'));
    const TSimboloGerado curto = Gerar("abc", 20);
    for (const TSimboloGerado* s : {&grande, &curto}) {
        EXPECT_FALSE(s->Ok);
        EXPECT_EQ(s->Lado, 0);
        for (const std::string& l : s->Linhas)
            EXPECT_TRUE(l.empty());
    }
    // Exactly enough rows is enough.
    EXPECT_TRUE(Gerar("abc", 21).Ok);
}

TEST(QrCode, IgualAoCodificadorDeReferencia) {
    std::string utf8 = "Padaria São João — pão de queijo, café, açúcar ✓";
    const std::vector<std::string> textos = {
        "",
        "https://www.sefaz.rs.gov.br/NFCE/NFCE-COM.aspx?p=43201212345678000195650010000001231"
        "000001234|2|1|1|0A1B2C3D4E5F60718293A4B5C6D7E8F901234567",
        utf8,
        std::string(181, 'x'),
        std::string(362, '7'),
        "0123456789ABCDEFGHIJ",  // version 2
        std::string(100, 'q'),   // version 7: version information
        std::string(230, 'z'),   // version 11, blocks of two lengths
    };
    for (const std::string& t : textos) {
        const TSimboloGerado s = Gerar(t);
        ASSERT_TRUE(s.Ok) << t.size();
        const int versao = (s.Lado - 17) / 4;
        const std::vector<std::string> nossa(s.Linhas.begin(), s.Linhas.begin() + s.Lado);
        const int mascara = MascaraAnunciada(nossa);
        std::string erro;
        const std::vector<std::string> ref = oraculo_qr::MatrizReferencia(t, versao, mascara, erro);
        ASSERT_TRUE(erro.empty()) << erro;
        EXPECT_EQ(nossa, ref) << t.size() << " bytes, versao " << versao << ", mascara " << mascara;
    }
}

TEST(QrCode, MesmoTextoMesmaMatriz) {
    const TSimboloGerado a = Gerar("https://exemplo.com/nfce?p=1");
    const TSimboloGerado b = Gerar("https://exemplo.com/nfce?p=1");
    EXPECT_EQ(a.Linhas, b.Linhas);
}

}  // namespace teste_uqrcode
