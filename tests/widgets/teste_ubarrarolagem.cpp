// The kit's scroll bar: where its thumb stands, what a press does, a drag.
#include "widgets/ubarrarolagem.h"

#include <gtest/gtest.h>

// Everything of this file lives in its own namespace, so that files compiled together
// never see each other's helpers.
namespace teste_ubarrarolagem {

using namespace ov;

TEntradaPolegar Barra(int posicao) {
    TEntradaPolegar e;
    e.AlturaConteudo = 3000;
    e.AlturaVisivel = 600;
    e.AlturaBarra = 600;
    e.Posicao = posicao;
    return e;
}

TEST(BarraRolagem, ThumbAtBothEndsAndInBetween) {
    // Track 592, thumb 600 x 592 / 3000 = 118, range 2400.
    struct TCaso {
        int Posicao, Topo;
    };
    for (const TCaso& c : {TCaso{0, 4}, TCaso{1200, 241}, TCaso{2400, 478}, TCaso{9999, 478}}) {
        const TPolegar t = CalcularPolegar(Barra(c.Posicao));
        ASSERT_TRUE(t.Existe) << c.Posicao;
        EXPECT_EQ(t.Faixa, 2400);
        EXPECT_EQ(t.Trilho, 592);
        EXPECT_EQ(t.Retangulo, QRect(3, c.Topo, 6, 118)) << c.Posicao;
    }
    // At the end the thumb ends at the track's end.
    const QRect fim = CalcularPolegar(Barra(2400)).Retangulo;
    EXPECT_EQ(fim.y() + fim.height(), 592 + 4);
    // A short content gets the 36-pixel minimum; content that fits has no thumb.
    TEntradaPolegar longa = Barra(0);
    longa.AlturaConteudo = 100000;
    EXPECT_EQ(CalcularPolegar(longa).Retangulo.height(), 36);
    TEntradaPolegar cabe = Barra(0);
    cabe.AlturaConteudo = 600;
    EXPECT_FALSE(CalcularPolegar(cabe).Existe);
}

TEST(BarraRolagem, PressesAboveOnAndBelowTheThumb) {
    // Thumb at 241..358 for the position 1200.
    struct TCaso {
        int Y;
        bool Arrastar;
        int Posicao;
    };
    const TCaso casos[] = {
        {100, false, 600}, {240, false, 600},  {241, true, 1200},
        {358, true, 1200}, {359, false, 1800}, {590, false, 1800},
    };
    for (const TCaso& c : casos) {
        const TPressaoBarra p = PressionarBarra(Barra(1200), c.Y);
        EXPECT_EQ(p.Arrastar, c.Arrastar) << c.Y;
        EXPECT_EQ(p.Posicao, c.Posicao) << c.Y;
    }
    // A page up or down never leaves the range.
    EXPECT_EQ(PressionarBarra(Barra(300), 2).Posicao, 0);
    EXPECT_EQ(PressionarBarra(Barra(2100), 10).Posicao, 1500);
    EXPECT_EQ(PressionarBarra(Barra(2000), 590).Posicao, 2400);
}

TEST(BarraRolagem, Drag) {
    // Free track 592 - 118 = 474 pixels for a range of 2400.
    EXPECT_EQ(ArrastarBarra(Barra(1200), 300, 1200, 350), 1200 + 50 * 2400 / 474);
    EXPECT_EQ(ArrastarBarra(Barra(1200), 300, 1200, 250), 1200 - 50 * 2400 / 474);
    EXPECT_EQ(ArrastarBarra(Barra(1200), 300, 1200, 900), 2400);
    EXPECT_EQ(ArrastarBarra(Barra(1200), 300, 1200, -400), 0);
    // A bar too short for the thumb to move leaves the position alone.
    TEntradaPolegar curta = Barra(700);
    curta.AlturaBarra = 40;
    EXPECT_EQ(ArrastarBarra(curta, 10, 700, 30), 700);
}

}  // namespace teste_ubarrarolagem
