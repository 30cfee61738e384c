// The shopping list's rules and texts: the restock quantity, the stock badge, the per-day
// sales, the packaging words, quantities, typed numbers, short dates, payment icons and the
// text measure.
#include "ambiente.h"
#include "core/udatahora.h"
#include "purchasing/ulistacomprapg.h"
#include "widgets/udesenho.h"
#include "widgets/uiconesvg.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

namespace teste_ulistacomprapg {

using namespace ov;

// Builds a suggestion item from only the four fields the rules below read; every other field keeps
// its default.
TItemSug Item(double porDia, bool temEstoque, double estoque, double conteudo) {
    TItemSug item;
    item.PorDia = porDia;
    item.TemEstoque = temEstoque;
    item.Estoque = estoque;
    item.Conteudo = conteudo;
    return item;
}

// Each row holds days, sales per day, whether stock is tracked, the stock, the packaging content
// and the expected packages. In the second row, 7 days × 38 is 266, less a stock of 3 is 263, and
// 263 / 18 ≈ 14.6 packages rounds up to 15. An untracked stock is never subtracted. A content of 1
// or less leaves the need undivided. A need as small as 0.0001 expects 0 rather than one package.
TEST(RegrasListaCompra, QuantidadeSugerida) {
    struct TCaso {
        int Dias;
        double PorDia;
        bool TemEstoque;
        double Estoque;
        double Conteudo;
        double Esperado;
    };
    const TCaso casos[] = {
        {2, 3, true, 1, 18, 1},       // 5 kg in boxes of 18
        {7, 38, true, 3, 18, 15},     // 263 kg
        {2, 9, false, 0, 18, 1},      // exactly one box
        {1, 36.01, false, 0, 18, 3},  // a hair above two boxes
        {1, 36, false, 0, 18, 2},     // exactly two boxes
        {1, 0.5, false, 0, 1, 1},     // loose, rounded up
        {1, 3, false, 0, 1, 3},       // content 1 counts as loose: not divided
        {1, 3, false, 0, 0.5, 3},     // content 0.5 counts as loose too
        {2, 3, true, -5, 1, 6},       // a negative stock counts as 0
        {2, 3, true, 10, 1, 0},       // the stock covers the days
        {2, 3, true, 6, 1, 0},        // exactly covers them
        {1, 0.0001, false, 0, 1, 0},  // nothing worth buying
        {3, 0, true, 0, 1, 0},        // nothing sold
        {1, 0.3, false, 0, 20, 1},    // at least one packaging
    };
    // SCOPED_TRACE adds the row's inputs to any failure message; otherwise the loop would report
    // only the expected and actual numbers.
    for (const TCaso& c : casos) {
        SCOPED_TRACE(::testing::Message() << c.Dias << " x " << c.PorDia << " estoque " << c.Estoque
                                          << " conteudo " << c.Conteudo);
        EXPECT_EQ(CalcularQtdSugerida(Item(c.PorDia, c.TemEstoque, c.Estoque, c.Conteudo), c.Dias),
                  c.Esperado);
    }
}

// Days of stock are stock divided by sales per day. 1/2 = 0.5 reads "hoje", 3/2 = 1.5 reads
// "amanhã" and 5/2 = 2.5 reads "2 dias", so the fraction is dropped. Untracked stock or zero sales
// give the dash, and a stock of 0 or below gives "zerado", each with the colour its row pairs it
// with.
TEST(RegrasListaCompra, TextoDuraEmSuaCor) {
    struct TCaso {
        bool TemEstoque;
        double Estoque;
        double PorDia;
        const char* Texto;
        unsigned Cor;
    };
    const TCaso casos[] = {
        {false, 0, 2, "—", 0x555555},      {true, 0, 2, "zerado", 0xE7000B},
        {true, -3, 2, "zerado", 0xE7000B}, {true, 2, 0, "—", 0x555555},
        {true, 1, 2, "hoje", 0xE7000B},    {true, 3, 2, "amanhã", 0xFF8904},
        {true, 10, 2, "5 dias", 0x555555}, {true, 5, 2, "2 dias", 0x555555},
        {true, 4, 2, "2 dias", 0x555555},
    };
    for (const TCaso& c : casos) {
        // The colour is an out parameter; starting it at 0 shows that the compared value was
        // written by TextoDura.
        unsigned cor = 0;
        EXPECT_EQ(TextoDura(Item(c.PorDia, c.TemEstoque, c.Estoque, 1), cor), c.Texto);
        EXPECT_EQ(cor, c.Cor) << c.Texto;
    }
}

// Sales of 10 or more show as whole numbers, with 10.5 going to 10 and 11.5 to 12; smaller ones
// keep one decimal after a comma. The unit is trimmed and lowercased. An empty unit becomes "kg"
// for items sold by weight and "un" otherwise.
TEST(RegrasListaCompra, VendaPorDia) {
    struct TCaso {
        double PorDia;
        const char* Unidade;
        bool PorPeso;
        const char* Esperado;
    };
    const TCaso casos[] = {
        {9.96, "KG", false, "10 kg"},   {10.4, "kg", false, "10 kg"},
        {10.5, "kg", false, "10 kg"},   {11.5, "kg", false, "12 kg"},
        {0, "", false, "0 un"},         {2.24, "", true, "2,2 kg"},
        {2.2, " UN ", false, "2,2 un"}, {12, "", true, "12 kg"},
        {1.25, "Cx", false, "1,2 cx"},  // halves to even
    };
    for (const TCaso& c : casos) {
        TItemSug item = Item(c.PorDia, false, 0, 1);
        item.Unidade = c.Unidade;
        item.PorPeso = c.PorPeso;
        EXPECT_EQ(FormatarVendaDia(item), c.Esperado) << c.PorDia;
    }
}

// Matching ignores surrounding spaces, case and the accent in "DÚZIA". An empty or blank packaging
// name falls back to the lowercased unit, and a blank unit as well gives "un". "Maço" comes back
// whole, in lowercase.
TEST(RegrasListaCompra, AbreviaturaDaEmbalagem) {
    struct TCaso {
        const char* Embalagem;
        const char* Unidade;
        const char* Esperado;
    };
    const TCaso casos[] = {
        {"Meia caixa", "", "½ cx"},
        {"Caixa 18 kg", "KG", "cx"},
        {"  Saco 20 kg ", "", "sc"},
        {"DÚZIA", "", "dz"},
        {"duzia", "", "dz"},
        {"Fardo 12", "", "fd"},
        {"Bandeja", "", "bdj"},
        {"Engradado", "", "eng"},
        {"Pacote 1 kg", "", "pct"},
        {"Balde 10 l", "", "bald"},
        {"Maço", "", "maço"},
        {"", "KG", "kg"},
        {"", " ", "un"},
        {"  ", "UN", "un"},
    };
    for (const TCaso& c : casos) {
        TItemSug item;
        item.EmbalagemNome = c.Embalagem;
        item.Unidade = c.Unidade;
        EXPECT_EQ(AbreviarEmbalagem(item), c.Esperado) << c.Embalagem;
    }
}

// Values keep up to three decimals after a comma, with trailing zeros dropped: 2.9996 rounds to
// 3.000 and shows "3", while 2.9994 keeps "2,999". No thousands separator is added, as 1234 shows.
TEST(RegrasListaCompra, QuantidadesDaLista) {
    struct TCaso {
        double Valor;
        const char* Esperado;
    };
    const TCaso casos[] =
        {
            {3, "3"},         {2.9996, "3"}, {3.0004, "3"},     {1.5, "1,5"},
            {0.125, "0,125"}, {0, "0"},      {0.0004, "0"},     {2.9994, "2,999"},
            {1234, "1234"},   {-2, "-2"},    {1.0625, "1,062"},  // halves to even
        };
    for (const TCaso& c : casos)
        EXPECT_EQ(FormatarQuantidadeListaCompra(c.Valor), c.Esperado) << c.Valor;
}

// Spaces anywhere are ignored. A dot followed by a comma is a thousands mark, and a lone dot or
// lone comma is the decimal point, so "1.234" reads as 1.234. Text that does not parse whole, more
// than one comma, or any result that is not finite all come out as 0.
TEST(RegrasListaCompra, NumeroDigitado) {
    struct TCaso {
        const char* Texto;
        double Esperado;
    };
    const TCaso casos[] = {
        {" 1 234,5 ", 1234.5},
        {"1.234,56", 1234.56},
        {"12,5", 12.5},
        {"12.5", 12.5},
        {"1.234", 1.234},
        {"abc", 0},
        {"1,2,3", 0},
        {"", 0},
        {"   ", 0},
        {"-3", -3},
        {"1e3", 1000},
        {"1e999", 0},
        {"-1e999", 0},
        {"inf", 0},
        {"nan", 0},
        {"R$ 5", 0},
    };
    for (const TCaso& c : casos) {
        const double v = LerNumeroDigitado(c.Texto);
        // Checked before the value, so an infinity or NaN fails with its own message and not only
        // through the comparison.
        EXPECT_TRUE(std::isfinite(v)) << c.Texto;
        EXPECT_DOUBLE_EQ(v, c.Esperado) << c.Texto;
    }
}

TEST(RegrasListaCompra, DatasCurtas) {
    // Starting at 0 means a failed encoding cannot leave a usable date, and the ASSERT stops the
    // test there.
    TDateTime quando = 0;
    ASSERT_TRUE(CodificarDataHora(2025, 3, 10, 14, 5, 0, 0, quando));
    EXPECT_EQ(FormatarDataCurta(quando), "10/03/25");
    EXPECT_EQ(FormatarDataHoraCurta(quando), "10/03 14:05");
    // Zero and negative date values both count as no date and give empty text.
    EXPECT_EQ(FormatarDataCurta(0), "");
    EXPECT_EQ(FormatarDataCurta(-2), "");
    EXPECT_EQ(FormatarDataHoraCurta(0), "");
    EXPECT_EQ(FormatarDataHoraCurta(-0.5), "");
    EXPECT_EQ(FormatarDiaMesIso("2025-03-10"), "10/03");
    EXPECT_EQ(FormatarDiaMesIso("2025-03-10T12:00:00Z"), "10/03");
    // A single-digit month is refused, so the ISO text must carry two digits; anything after the
    // date part is ignored.
    EXPECT_EQ(FormatarDiaMesIso("2025-3-01"), "");
    EXPECT_EQ(FormatarDiaMesIso(""), "");
}

// Cash, credit and debit are compared with the output of the shape helpers rather than literal
// paths, so they follow those helpers; the other two are fixed path strings. Names match exactly
// and only in lowercase, so "PIX" and unknown names give empty text.
TEST(RegrasListaCompra, IconesDasFormasDePagamento) {
    EXPECT_EQ(IconeFormaPagamento("dinheiro"),
              MontarRetanguloSvg(2, 6, 20, 12, 2) + MontarCirculoSvg(12, 12, 3));
    EXPECT_EQ(IconeFormaPagamento("credito"), MontarRetanguloSvg(2, 5, 20, 14, 2) + "M2 10h20");
    EXPECT_EQ(IconeFormaPagamento("debito"),
              MontarRetanguloSvg(2, 5, 20, 14, 2) + "M2 10h20M6 15h4");
    EXPECT_EQ(IconeFormaPagamento("pix"),
              "M12 3l4 4-4 4-4-4zM12 13l4 4-4 4-4-4zM3 12l4-4 4 4-4 4zM17 12l4-4 4 4-4 4z");
    EXPECT_EQ(IconeFormaPagamento("fiado"),
              "M4 4.5A2.5 2.5 0 0 1 6.5 2H20v18H6.5A2.5 2.5 0 0 0 4 22.5v-18zM4 19.5A2.5 2.5 0 0 1 "
              "6.5 17H20");
    EXPECT_EQ(IconeFormaPagamento("boleto"), "");
    EXPECT_EQ(IconeFormaPagamento(""), "");
    EXPECT_EQ(IconeFormaPagamento("PIX"), "");
}

TEST(RegrasListaCompra, LarguraDeTextoComAFonteDoPintor) {
    // Fonts and QFontMetrics need a Qt application object, and this call makes sure one exists.
    ov::teste::GarantirAplicacao();
    QImage imagem(50, 50, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&imagem);
    UsarFonte(p, 14, 2, Qt::black);
    const std::string texto = "Última compra · 10/03";
    // The width must equal metrics built from the painter's font on the image being painted, so
    // the measure follows the painter's device and not a default one.
    EXPECT_EQ(LarguraTextoUtf8(p, texto),
              QFontMetrics(p.font(), &imagem).horizontalAdvance(QString::fromUtf8(texto.c_str())));
    EXPECT_EQ(LarguraTextoUtf8(p, ""), 0);
    const int negrito = LarguraTextoUtf8(p, texto);
    UsarFonte(p, 28, 2, Qt::black);
    // Only the first size argument changes, from 14 to 28, and the measure must grow, so the width
    // follows the font currently set on the painter.
    EXPECT_GT(LarguraTextoUtf8(p, texto), negrito);
}

}  // namespace teste_ulistacomprapg
