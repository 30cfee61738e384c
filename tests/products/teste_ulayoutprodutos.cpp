#include "products/ulayoutprodutos.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

// Everything of this file lives in its own namespace, so that files compiled together
// never see each other's helpers.
namespace teste_ulayoutprodutos {

using namespace ov;

TEntradaLayoutProdutos Pagina(int largura, int altura = 700) {
    TEntradaLayoutProdutos e;
    e.Largura = largura;
    e.Altura = altura;
    e.TamanhoLista = QSize(largura - 64, altura - 156);
    return e;
}

// ---- the page ----------------------------------------------------------------------------------

TEST(LayoutProdutos, NoSheetAtAThousandPixels) {
    const TLayoutProdutos l = CalcularLayoutProdutos(Pagina(1000));
    ASSERT_TRUE(l.Aplicar);
    EXPECT_EQ(l.W, 1000);
    EXPECT_EQ(l.Lista, QRect(32, 132, 936, 544));
    EXPECT_EQ(l.Colunas, (std::array<int, 6>{0, 436, 170, 124, 150, 56}));
    EXPECT_EQ(l.MostrarMais, QRect(794, 650, 174, 34));
    EXPECT_EQ(l.Icone, QRect(919, 8, 60, 60));
    EXPECT_EQ(l.Estoque, QRect(783, 18, 124, 40));
    EXPECT_EQ(l.BuscaEsquerda, 32);
    EXPECT_EQ(l.BuscaLargura, 880);
    EXPECT_EQ(l.Novo, QRect(930, 76, 38, 38));
    EXPECT_EQ(l.PraAprovar, QRect(783, 75, 124, 40));
    EXPECT_FALSE(l.CancelarEdicao);
}

TEST(LayoutProdutos, PraAprovarNarrowsTheSearch) {
    TEntradaLayoutProdutos e = Pagina(1000);
    e.PraAprovarVisivel = true;
    const TLayoutProdutos com = CalcularLayoutProdutos(e);
    EXPECT_EQ(com.BuscaLargura, 739);
    EXPECT_EQ(com.PraAprovar, QRect(783, 75, 124, 40));
    e.PraAprovarVisivel = false;
    EXPECT_EQ(CalcularLayoutProdutos(e).BuscaLargura, 880);
}

// On a page narrowed by a sheet the pill shortens its caption, ending where it ended, then
// moves up to the new-product button, before the search field goes under a usable width; it
// never shows its count without a word. Under 500 px the page's margins narrow to 20.
TEST(LayoutProdutos, PraAprovarShortensBeforeTheSearchGetsUnusable) {
    struct TCaso {
        int Largura;
        int Nivel;
        QRect PraAprovar;
        int Busca;
    };
    // The short caption 94 wide.
    const TCaso casos[] = {
        {600, 0, QRect(383, 75, 124, 40), 339},  // room enough: the whole caption
        {500, 1, QRect(313, 75, 94, 40), 269},   // the short caption leaves 240 and more
        {480, 0, QRect(275, 75, 124, 40), 243},  // narrower margins: the whole caption again
        {426, 2, QRect(262, 75, 94, 40), 230},   // 1024 px beside the stock sheet
    };
    for (const TCaso& c : casos) {
        TEntradaLayoutProdutos e = Pagina(c.Largura);
        e.PraAprovarVisivel = true;
        e.LarguraPraAprovarCurta = 94;
        const TLayoutProdutos l = CalcularLayoutProdutos(e);
        EXPECT_EQ(l.PraAprovarCompacto, c.Nivel) << c.Largura;
        EXPECT_EQ(l.PraAprovar, c.PraAprovar) << c.Largura;
        EXPECT_EQ(l.BuscaLargura, c.Busca) << c.Largura;
        EXPECT_EQ(l.PraAprovar.x() - 12, l.BuscaEsquerda + l.BuscaLargura) << c.Largura;
        EXPECT_LE(l.PraAprovar.right() + 1 + 12, l.Novo.x()) << c.Largura;
    }
}

// Open sheets narrow the page by the widest of them; too little room lays nothing out.
TEST(LayoutProdutos, SheetsAndTooSmall) {
    struct TCaso {
        int Largura, Altura, Folhas;
        bool Aplicar;
        int W, LarguraLista, Coluna1;
    };
    const TCaso casos[] = {
        // Narrower than 750, the list keeps tight minimums: pill 164, stock 72, price 132,
        // pencil 44; the pill, then the stock, leave before the name goes under 260.
        {1000, 700, 440, true, 560, 496, 320},  // a sheet open: the pill and the stock left
        // Under 500 px the page's margins narrow from 32 to 20, the list widening by 24.
        {1000, 700, 520, true, 480, 440, 264},  // a wider sheet: the name takes the rest
        {1156, 700, 440, true, 716, 652, 404},  // a 1366-px window: the name without the pill
        {1176, 700, 440, true, 736, 672, 260},  // the list at 672: every column
        {1175, 700, 440, true, 735, 671, 423},  // one less: the pill leaves, the name takes it
        {1200, 700, 440, true, 760, 696, 284},
        // A 1024-px window with the form open: the name, the price and the pencil; beside
        // the folded side menu, the name gets 260 and more.
        {1024 - 210, 700, 440, true, 374, 334, 158},
        {1024 - 78, 600 - 108, 440, true, 506, 442, 266},
        {1012, 700, 440, true, 572, 508, 260},  // the stock stays from here on
        {1011, 700, 440, true, 571, 507, 331},
        {755, 700, 440, true, 315, 275, 231},  // the price leaves last
        {814, 700, 0, true, 814, 750, 250},    // from 750 on, the minimums of a wide list
        {813, 700, 0, true, 813, 749, 337},
        {739, 700, 440, false, 299, 0, 0},  // under 300 left
        {740, 700, 440, true, 300, 260, 216},
        {1000, 249, 0, false, 1000, 0, 0},
        {1000, 250, 0, true, 1000, 936, 436},
    };
    for (const TCaso& c : casos) {
        TEntradaLayoutProdutos e = Pagina(c.Largura, c.Altura);
        e.LarguraFolhas = c.Folhas;
        const TLayoutProdutos l = CalcularLayoutProdutos(e);
        const std::string nome = std::to_string(c.Largura) + "x" + std::to_string(c.Altura) +
                                 " folhas " + std::to_string(c.Folhas);
        EXPECT_EQ(l.W, c.W) << nome;
        ASSERT_EQ(l.Aplicar, c.Aplicar) << nome;
        if (!c.Aplicar) continue;
        EXPECT_EQ(l.Lista.width(), c.LarguraLista) << nome;
        EXPECT_EQ(l.Colunas[1], c.Coluna1) << nome;
        EXPECT_EQ(l.Lista.x(), l.W - l.Lista.x() - l.Lista.width()) << nome;
        EXPECT_EQ(l.MostrarMais.x() + 174, l.Lista.x() + l.Lista.width()) << nome;
    }
}

TEST(LayoutProdutos, AnInPlaceEditIsCancelledOnlyWhenTheListChangesSize) {
    TEntradaLayoutProdutos e = Pagina(1000);
    e.EditorVisivel = true;
    EXPECT_FALSE(CalcularLayoutProdutos(e).CancelarEdicao);
    e.TamanhoLista = QSize(900, 544);
    EXPECT_TRUE(CalcularLayoutProdutos(e).CancelarEdicao);
    e.EditorVisivel = false;
    EXPECT_FALSE(CalcularLayoutProdutos(e).CancelarEdicao);
    e.EditorVisivel = true;
    e.TamanhoLista = QSize(936, 544);
    e.LarguraFolhas = 440;  // a sheet opens under the edit
    EXPECT_TRUE(CalcularLayoutProdutos(e).CancelarEdicao);
}

// ---- the product form --------------------------------------------------------------------------

// A stored weight product: the sale step's row stands, the photo beside the code.
TEntradaLayoutFicha Ficha(int altura) {
    TEntradaLayoutFicha e;
    e.Largura = 440;
    e.Altura = altura;
    e.PassoVisivel = true;
    e.FotoAoLado = true;
    return e;
}

TEST(LayoutFicha, BarScrollBoxAndOwnBar) {
    struct TCaso {
        int Altura;
        bool Aviso;
        int T, C;
        bool BarraPropria;
        int AlturaAviso = 48;
    };
    const TCaso casos[] = {
        {684, false, 72, 924, true},
        {684, true, 128, 924, true},
        {996, false, 72, 924, false},  // the form just fits
        {995, false, 72, 924, true},
        {1300, false, 72, 1228, false},
        {1300, true, 128, 1172, false},
        {684, true, 142, 924, true, 62},  // a notice of three lines: the bar grows with it
        {684, true, 128, 924, true, 30},  // never lower than 48
    };
    for (const TCaso& c : casos) {
        TEntradaLayoutFicha e = Ficha(c.Altura);
        e.AvisoVisivel = c.Aviso;
        e.AlturaAviso = c.AlturaAviso;
        const TLayoutFicha l = CalcularLayoutFicha(e);
        const std::string nome = std::to_string(c.Altura) + (c.Aviso ? " aviso" : "");
        ASSERT_TRUE(l.Aplicar) << nome;
        EXPECT_EQ(l.AlturaBarra, c.T) << nome;
        EXPECT_EQ(l.Barra, QRect(0, c.Altura - c.T, 440, c.T)) << nome;
        EXPECT_TRUE(l.BarraVisivel) << nome;
        EXPECT_EQ(l.AlturaConteudo, c.C) << nome;
        EXPECT_EQ(l.Rolagem, QRect(0, 0, 440, c.Altura - c.T)) << nome;
        EXPECT_EQ(l.Conteudo, QSize(440, c.C)) << nome;
        EXPECT_EQ(l.BarraPropria, QRect(428, 0, 12, c.Altura - c.T)) << nome;
        EXPECT_EQ(l.BarraPropriaVisivel, c.BarraPropria) << nome;
        EXPECT_TRUE(l.RolagemVisivel) << nome;
        EXPECT_EQ(l.Salvar.y(), c.T - 56) << nome;
        EXPECT_EQ(l.Aviso, QRect(24, 10, 392, std::max(48, c.AlturaAviso))) << nome;
    }
    EXPECT_FALSE(CalcularLayoutFicha(Ficha(300)).Aplicar);
    EXPECT_TRUE(CalcularLayoutFicha(Ficha(301)).Aplicar);
    TEntradaLayoutFicha coberta = Ficha(684);
    coberta.SubPainelVisivel = true;
    // The panel covers the whole body: the form under it hides, its bar with it.
    const TLayoutFicha l = CalcularLayoutFicha(coberta);
    EXPECT_FALSE(l.BarraVisivel);
    EXPECT_FALSE(l.RolagemVisivel);
    EXPECT_FALSE(l.BarraPropriaVisivel);
}

TEST(LayoutFicha, SaveApproveAndTrash) {
    struct TCaso {
        bool Aprovar, Lixeira;
        QRect Aprovado, Salvar, Impressora, Lixo;
    };
    const TCaso casos[] = {
        {false, false, {}, {24, 16, 344, 40}, {376, 16, 40, 40}, {}},
        {true, false, {24, 16, 140, 40}, {172, 16, 196, 40}, {376, 16, 40, 40}, {}},
        {false, true, {}, {24, 16, 296, 40}, {328, 16, 40, 40}, {376, 16, 40, 40}},
        {true, true, {24, 16, 140, 40}, {172, 16, 148, 40}, {328, 16, 40, 40}, {376, 16, 40, 40}},
    };
    for (const TCaso& c : casos) {
        TEntradaLayoutFicha e = Ficha(684);
        e.AprovarVisivel = c.Aprovar;
        e.LixeiraVisivel = c.Lixeira;
        const TLayoutFicha l = CalcularLayoutFicha(e);
        const std::string nome =
            std::string(c.Aprovar ? "aprovar " : "") + (c.Lixeira ? "lixeira" : "");
        EXPECT_EQ(l.Aprovar, c.Aprovado) << nome;
        EXPECT_EQ(l.Salvar, c.Salvar) << nome;
        EXPECT_EQ(l.Impressora, c.Impressora) << nome;
        EXPECT_EQ(l.Lixeira, c.Lixo) << nome;
    }
}

// The secondary buttons follow the last field row, 12 px under it: the add-ons' row above the
// timeline's.
TEST(LayoutFicha, SecondaryButtonsUnderTheFields) {
    struct TCaso {
        bool Linha, Complementos, Fiscal;
        QRect LinhaDoTempo, Duplicar, RFiscal, RComplementos;
    };
    const TCaso casos[] = {
        {false, false, false, {}, {}, {}, {}},
        {true, false, false, {24, 836, 150, 36}, {182, 836, 113, 36}, {303, 836, 113, 36}, {}},
        {true,
         true,
         true,
         {24, 880, 150, 36},
         {182, 880, 113, 36},
         {303, 880, 113, 36},
         {24, 836, 192, 36}},
        {false, false, true, {}, {}, {24, 836, 192, 36}, {224, 836, 192, 36}},
        {false, true, false, {}, {}, {24, 836, 192, 36}, {224, 836, 192, 36}},
    };
    for (const TCaso& c : casos) {
        TEntradaLayoutFicha e = Ficha(684);
        e.LinhaDoTempoVisivel = c.Linha;
        e.ComplementosVisivel = c.Complementos;
        e.FiscalVisivel = c.Fiscal;
        const TLayoutFicha l = CalcularLayoutFicha(e);
        const std::string nome = std::string(c.Linha ? "linha " : "") +
                                 (c.Complementos ? "complementos " : "") +
                                 (c.Fiscal ? "fiscal" : "");
        EXPECT_EQ(l.LinhaDoTempo, c.LinhaDoTempo) << nome;
        EXPECT_EQ(l.Duplicar, c.Duplicar) << nome;
        EXPECT_EQ(l.Fiscal, c.RFiscal) << nome;
        EXPECT_EQ(l.Complementos, c.RComplementos) << nome;
    }
    // A taller body leaves its room under them, not between the fields and the buttons.
    TEntradaLayoutFicha alta = Ficha(1300);
    alta.FiscalVisivel = true;
    EXPECT_EQ(CalcularLayoutFicha(alta).Fiscal, QRect(24, 836, 192, 36));
}

// Without the sale step the label rows close up under the catalogue switch (and the content
// shortens with them); without the photo the code field takes the whole row.
TEST(LayoutFicha, RowsCloseUpWhereNothingShows) {
    struct TCaso {
        bool Passo, Foto;
        int TopoEtiqueta, LarguraCodigo, Conteudo, Linha;
    };
    const TCaso casos[] = {
        {true, true, 766, 322, 924, 836},
        {false, true, 696, 322, 854, 766},
        {false, false, 696, 392, 854, 766},  // a new product: no step, no photo
        {true, false, 766, 392, 924, 836},
    };
    for (const TCaso& c : casos) {
        TEntradaLayoutFicha e = Ficha(684);
        e.PassoVisivel = c.Passo;
        e.FotoAoLado = c.Foto;
        e.LinhaDoTempoVisivel = true;
        const TLayoutFicha l = CalcularLayoutFicha(e);
        const std::string nome =
            std::string(c.Passo ? "passo " : "sem passo ") + (c.Foto ? "foto" : "sem foto");
        EXPECT_EQ(l.TopoEtiqueta, c.TopoEtiqueta) << nome;
        EXPECT_EQ(l.LarguraCodigo, c.LarguraCodigo) << nome;
        EXPECT_EQ(l.AlturaConteudo, c.Conteudo) << nome;
        EXPECT_EQ(l.LinhaDoTempo.y(), c.Linha) << nome;
    }
}

}  // namespace teste_ulayoutprodutos
