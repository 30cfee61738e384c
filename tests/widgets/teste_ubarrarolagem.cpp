// The kit's scroll bar: where its thumb stands, what a press does, a drag; the controls its
// box's edges would cut are left out.
#include "widgets/ubarrarolagem.h"

#include "ambiente.h"
#include "pintura_rolagem.h"
#include "widgets/udesenho.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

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

// A form 600 px tall in a box 200 px tall (the viewport's rows 0..199 at the top).
struct TFormulario {
    std::unique_ptr<QWidget> Janela = std::make_unique<QWidget>();
    QScrollArea* Area = new QScrollArea(Janela.get());
    QWidget* Conteudo = new QWidget;
    TFormulario() {
        Janela->resize(400, 300);
        Area->setGeometry(0, 0, 300, 200);
        Area->setFrameShape(QFrame::NoFrame);
        Area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        Area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        Conteudo->resize(300, 600);
        Area->setWidget(Conteudo);
    }
    // A control that paints its box.
    QWidget* Controle(QWidget* pai, const QRect& r) {
        auto* w = new QWidget(pai);
        w->setAutoFillBackground(true);
        w->setGeometry(r);
        return w;
    }
    QLabel* Rotulo(const QString& texto, const QRect& r) {
        auto* l = new QLabel(texto, Conteudo);
        l->setFont(FonteKit(13));
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        l->setGeometry(r);
        return l;
    }
};

TEST(RecorteRolagem, LeavesOutWholeTheControlsTheEdgesCut) {
    teste::GarantirAplicacao();
    struct Caso {
        const char* Nome;
        std::function<void(TFormulario&)> Montar;
        int Rolagem;
        TRecorteRolagem Esperado;
    };
    const std::vector<Caso> casos = {
        {"everything whole or out of view",
         [](TFormulario& f) {
             f.Controle(f.Conteudo, {10, 10, 100, 40});
             f.Controle(f.Conteudo, {10, 300, 100, 40});
         },
         0,
         {0, 200}},
        {"a field in its frame: the frame is the control",
         [](TFormulario& f) {
             QWidget* anel = f.Controle(f.Conteudo, {10, 176, 200, 38});
             f.Controle(anel, {12, 4, 176, 30});
         },
         0,
         {0, 176}},
        {"a panel of rows: only its row the edge cuts leaves",
         [](TFormulario& f) {
             QWidget* painel = f.Controle(f.Conteudo, {0, 100, 300, 160});
             f.Controle(painel, {10, 10, 100, 40});
             f.Controle(painel, {10, 80, 100, 40});
         },
         0,
         {0, 180}},
        {"a label counts by its text: a box past the edge with its line whole stays",
         [](TFormulario& f) {
             f.Rotulo(QStringLiteral("Nome"), {10, 170, 100, 60});
         },
         0,
         {0, 200}},
        {"a line just under a row's fields is its note, not the caption of the field under it",
         [](TFormulario& f) {
             f.Controle(f.Conteudo, {10, 100, 100, 38});
             f.Rotulo(QStringLiteral("mínimo 0 = opcional"), {10, 142, 200, 18});
             f.Controle(f.Conteudo, {10, 164, 100, 38});
         },
         0,
         {0, 164}},
        {"an empty message line draws nothing to cut",
         [](TFormulario& f) {
             f.Rotulo(QString(), {10, 180, 200, 40});
         },
         0,
         {0, 200}},
        {"a block taller than a third of the box may show in part",
         [](TFormulario& f) {
             f.Controle(f.Conteudo, {10, 120, 100, 200});
         },
         0,
         {0, 200}},
        {"a whole card the edge cuts leaves whole, its controls with it",
         [](TFormulario& f) {
             QWidget* cartao = f.Controle(f.Conteudo, {0, 150, 300, 120});
             MostrarCartaoInteiro(cartao);
             f.Controle(cartao, {10, 10, 100, 30});
         },
         0,
         {0, 150}},
        {"a whole card whose leaving would empty over a quarter of the box shows to its last "
         "whole row",
         [](TFormulario& f) {
             QWidget* cartao = f.Controle(f.Conteudo, {0, 100, 300, 120});
             MostrarCartaoInteiro(cartao);
             f.Controle(cartao, {10, 10, 100, 30});
             f.Controle(cartao, {10, 80, 100, 30});
         },
         0,
         {0, 180}},
        {"the same at the top edge",
         [](TFormulario& f) {
             QWidget* cartao = f.Controle(f.Conteudo, {0, 20, 300, 120});
             MostrarCartaoInteiro(cartao);
             f.Controle(cartao, {10, 10, 100, 30});
             f.Controle(cartao, {10, 80, 100, 30});
         },
         60,
         {0, 200}},
        {"a whole card taller than the box shows in part, its cut controls leaving",
         [](TFormulario& f) {
             QWidget* cartao = f.Controle(f.Conteudo, {0, 20, 300, 260});
             MostrarCartaoInteiro(cartao);
             f.Controle(cartao, {10, 10, 100, 30});
             f.Controle(cartao, {10, 170, 100, 30});
         },
         0,
         {0, 190}},
        {"a card's end past its last row, alone under the top edge, leaves as a cut control",
         [](TFormulario& f) {
             QWidget* cartao = f.Controle(f.Conteudo, {0, 0, 300, 160});
             f.Controle(cartao, {10, 10, 100, 100});
             f.Controle(f.Conteudo, {10, 200, 100, 40});
         },
         140,
         {20, 200}},
        {"a card's top over its first row, alone over the bottom edge, leaves too",
         [](TFormulario& f) {
             f.Controle(f.Conteudo, {10, 10, 100, 40});
             QWidget* cartao = f.Controle(f.Conteudo, {0, 170, 300, 160});
             f.Controle(cartao, {10, 50, 100, 100});
         },
         0,
         {0, 170}},
        {"a card's strip under its last row, which the edge cuts, leaves with that row",
         [](TFormulario& f) {
             QWidget* cartao = f.Controle(f.Conteudo, {0, 0, 300, 160});
             f.Controle(cartao, {10, 10, 100, 40});
             f.Controle(cartao, {10, 110, 100, 40});
         },
         140,
         {20, 200}},
        {"a card's strip keeps showing while a row of it shows there",
         [](TFormulario& f) {
             QWidget* cartao = f.Controle(f.Conteudo, {0, 0, 300, 160});
             f.Controle(cartao, {10, 10, 100, 40});
             f.Controle(cartao, {10, 140, 100, 15});
         },
         140,
         {0, 200}},
        {"scrolled, the top edge cuts too",
         [](TFormulario& f) {
             f.Controle(f.Conteudo, {10, 40, 100, 40});
             f.Controle(f.Conteudo, {10, 230, 100, 40});
         },
         60,
         {20, 170}},
        {"a caption leaves with the field the bottom edge cuts under it",
         [](TFormulario& f) {
             f.Rotulo(QStringLiteral("Categoria"), {10, 160, 200, 18});
             f.Controle(f.Conteudo, {10, 182, 200, 38});
         },
         0,
         {0, 160}},
        {"a caption leaves with the field wholly under the bottom edge",
         [](TFormulario& f) {
             f.Rotulo(QStringLiteral("Categoria"), {10, 178, 200, 18});
             f.Controle(f.Conteudo, {10, 200, 200, 38});
         },
         0,
         {0, 178}},
        {"a field leaves with the caption the top edge cut",
         [](TFormulario& f) {
             f.Rotulo(QStringLiteral("Categoria"), {10, 50, 200, 18});
             f.Controle(f.Conteudo, {10, 72, 200, 38});
         },
         60,
         {50, 200}},
        {"a caption beside the cut field, not over it, stays",
         [](TFormulario& f) {
             f.Rotulo(QStringLiteral("Categoria"), {220, 160, 70, 18});
             f.Controle(f.Conteudo, {10, 182, 200, 38});
         },
         0,
         {0, 182}},
    };
    for (const Caso& c : casos) {
        TFormulario f;
        c.Montar(f);
        f.Janela->show();
        f.Area->verticalScrollBar()->setValue(c.Rolagem);
        const TRecorteRolagem r = RecorteRolagem(f.Area->viewport(), f.Conteudo);
        EXPECT_EQ(r.Topo, c.Esperado.Topo) << c.Nome;
        EXPECT_EQ(r.Fundo, c.Esperado.Fundo) << c.Nome;
    }
}

// Cards side by side keep bands of their own: a control an edge cuts in one card leaves out
// that card's width from it to the edge, and the other card shows down to its own last whole
// row. A control standing on the content itself leaves the whole width, and a card's row
// standing across that band's edge leaves in turn, with its card's width.
TEST(RecorteRolagem, CardsSideBySideKeepBandsOfTheirOwn) {
    teste::GarantirAplicacao();
    struct Caso {
        const char* Nome;
        std::function<void(TFormulario&)> Montar;
        QRegion Fora;
        int Fundo;  // the rows every column shows end here
    };
    // Two cards, 0..140 and 150..300 wide, from the box's top.
    const auto cartoes = [](TFormulario& f, int fimEsquerda, int cortadaDireita) {
        QWidget* esquerda = f.Controle(f.Conteudo, {0, 0, 140, 400});
        f.Controle(esquerda, {10, 20, 100, 40});
        f.Controle(esquerda, {10, fimEsquerda - 18, 100, 18});
        QWidget* direita = f.Controle(f.Conteudo, {150, 0, 150, 400});
        f.Controle(direita, {10, 20, 100, 40});
        f.Controle(direita, {10, cortadaDireita, 100, 40});
        return direita;
    };
    const std::vector<Caso> casos = {
        {"the row the edge cuts in one card leaves that card's width only",
         [&](TFormulario& f) { cartoes(f, 198, 185); }, QRegion(150, 185, 150, 15), 185},
        {"a caption leaves with its field, in its card",
         [&](TFormulario& f) {
             QWidget* direita = cartoes(f, 190, 300);
             auto* legenda = new QLabel(QStringLiteral("Pasta"), direita);
             legenda->setFont(FonteKit(13));
             legenda->setAlignment(Qt::AlignLeft | Qt::AlignTop);
             legenda->setGeometry(10, 150, 120, 18);
             f.Controle(direita, {10, 172, 120, 38});
         },
         QRegion(150, 150, 150, 50), 150},
        {"a control on the content leaves the whole width, and cuts a card's row in turn",
         [&](TFormulario& f) {
             QWidget* cartao = f.Controle(f.Conteudo, {150, 0, 150, 400});
             f.Controle(cartao, {10, 20, 100, 40});
             f.Controle(cartao, {10, 180, 100, 18});
             f.Controle(f.Conteudo, {10, 190, 120, 38});
         },
         QRegion(0, 190, 300, 10) + QRegion(150, 180, 150, 20), 180},
    };
    for (const Caso& c : casos) {
        TFormulario f;
        c.Montar(f);
        f.Janela->show();
        const TRecorteRolagem r = RecorteRolagem(f.Area->viewport(), f.Conteudo);
        EXPECT_EQ(r.Fora, c.Fora) << c.Nome;
        EXPECT_EQ(r.Topo, 0) << c.Nome;
        EXPECT_EQ(r.Fundo, c.Fundo) << c.Nome;
        // The bar's mask shows the rest.
        auto* barra = new TBarraRolagem(f.Janela.get(), f.Area);
        barra->setGeometry(300, 0, 12, 200);
        barra->Recortar();
        EXPECT_EQ(f.Area->viewport()->mask(), QRegion(0, 0, 300, 200).subtracted(c.Fora))
            << c.Nome;
    }
}

// A form a little taller than its box (a short range, as a small window gives the register
// form): scrolled to its end, the top edge would cut its first row and leave a blank band over
// the box for good. The content gets the room under its last control that takes the edge past
// that row, and at the new end the box leaves nothing out at its top.
TEST(RecorteRolagem, TheLastPositionCutsNoControlAtTheTop) {
    teste::GarantirAplicacao();
    struct Caso {
        const char* Nome;
        std::function<void(TFormulario&)> Montar;
        int Natural;
        int Esperada;
    };
    const std::vector<Caso> casos = {
        {"it fits: nothing to scroll",
         [](TFormulario& f) {
             f.Controle(f.Conteudo, {10, 10, 100, 40});
         },
         180, 180},
        {"the end already falls between rows",
         [](TFormulario& f) {
             f.Controle(f.Conteudo, {10, 10, 100, 30});
             f.Controle(f.Conteudo, {10, 60, 100, 30});
             f.Controle(f.Conteudo, {10, 200, 100, 30});
         },
         250, 250},
        {"a caption and its field cut at the end: the edge goes past the field",
         [](TFormulario& f) {
             f.Rotulo(QStringLiteral("Função"), {10, 16, 150, 18});
             f.Controle(f.Conteudo, {10, 36, 150, 38});
             f.Controle(f.Conteudo, {10, 90, 150, 38});
             f.Controle(f.Conteudo, {10, 192, 150, 38});
         },
         240, 240 + 74 - 40},
        {"a taller field beside the cut one takes the edge further down",
         [](TFormulario& f) {
             f.Controle(f.Conteudo, {10, 20, 100, 40});
             f.Controle(f.Conteudo, {150, 30, 100, 40});
             f.Controle(f.Conteudo, {10, 190, 100, 40});
         },
         230, 230 + 70 - 30},
        {"a block showing in part at the end stays as it is",
         [](TFormulario& f) {
             f.Controle(f.Conteudo, {10, 0, 100, 150});
             f.Controle(f.Conteudo, {10, 200, 100, 30});
         },
         240, 240},
    };
    for (const Caso& c : casos) {
        TFormulario f;
        c.Montar(f);
        const int altura = AlturaSemCorteNoFim(f.Conteudo, c.Natural, 200);
        EXPECT_EQ(altura, c.Esperada) << c.Nome;
        f.Conteudo->resize(300, altura);
        f.Janela->show();
        f.Area->verticalScrollBar()->setValue(f.Area->verticalScrollBar()->maximum());
        EXPECT_EQ(RecorteRolagem(f.Area->viewport(), f.Conteudo).Topo, 0) << c.Nome;
    }
}

TEST(RecorteRolagem, TheBarKeepsTheViewportsMaskAsTheBoxScrolls) {
    teste::GarantirAplicacao();
    TFormulario f;
    f.Controle(f.Conteudo, {10, 180, 100, 40});
    auto* barra = new TBarraRolagem(f.Janela.get(), f.Area);
    barra->setGeometry(300, 0, 12, 200);
    f.Janela->show();
    QWidget* vp = f.Area->viewport();
    EXPECT_EQ(vp->mask(), QRegion(0, 0, 300, 180));
    // Scrolled by 30 the control shows whole: nothing is left out.
    f.Area->verticalScrollBar()->setValue(30);
    EXPECT_TRUE(vp->mask().isEmpty());
    // Scrolled by 200 its bottom half stands under the top edge.
    f.Area->verticalScrollBar()->setValue(200);
    EXPECT_EQ(vp->mask(), QRegion(0, 20, 300, 180));
}

// A wheel notch leaves the box on a resting place: its edges cut no control, so no band of a
// control left out (or of nothing) stands at an edge.
TEST(RecorteRolagem, WheelNotchesEndOnRestingPlaces) {
    teste::GarantirAplicacao();
    struct Caso {
        const char* Nome;
        std::function<void(TFormulario&)> Montar;
    };
    const std::vector<Caso> casos = {
        {"rows of 40-px controls every 50 px",
         [](TFormulario& f) {
             for (int y = 10; y + 40 <= 600; y += 50)
                 f.Controle(f.Conteudo, {10, y, 200, 40});
         }},
        {"captions over their fields, two fields a row",
         [](TFormulario& f) {
             for (int y = 10; y + 60 <= 600; y += 70) {
                 f.Rotulo(QStringLiteral("Nome"), {10, y, 120, 18});
                 f.Controle(f.Conteudo, {10, y + 22, 120, 38});
                 f.Rotulo(QStringLiteral("E-mail"), {150, y, 120, 18});
                 f.Controle(f.Conteudo, {150, y + 22, 120, 38});
             }
         }},
    };
    for (const Caso& c : casos) {
        TFormulario f;
        c.Montar(f);
        auto* barra = new TBarraRolagem(f.Janela.get(), f.Area);
        barra->setGeometry(300, 0, 12, 200);
        f.Janela->show();
        QWidget* vp = f.Area->viewport();
        QScrollBar* posicao = f.Area->verticalScrollBar();
        const auto emRepouso = [&] {
            const TRecorteRolagem r = RecorteRolagem(vp, f.Conteudo);
            return r.Topo == 0 && r.Fundo == vp->height();
        };
        const auto roda = [vp](int delta) {
            const QPointF p(150, 100);
            QWheelEvent e(p, vp->mapToGlobal(p), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(vp, &e);
        };
        // Down to the end a notch at a time, then back up; either end itself may cut a control.
        for (const int sentido : {1, -1}) {
            for (int i = 0; i < 40; ++i) {
                const int antes = posicao->value();
                roda(sentido > 0 ? -120 : 120);
                const int passo = posicao->value() - antes;
                if (passo == 0) break;
                EXPECT_EQ(passo > 0, sentido > 0) << c.Nome;
                EXPECT_LE(std::abs(passo), vp->height()) << c.Nome;
                EXPECT_TRUE(emRepouso() ||
                            posicao->value() == (sentido > 0 ? posicao->maximum() : 0))
                    << c.Nome << ": a notch stopped at " << posicao->value();
            }
            EXPECT_EQ(posicao->value(), sentido > 0 ? posicao->maximum() : 0) << c.Nome;
        }
        // Half a notch waits for the other half.
        roda(-60);
        EXPECT_EQ(posicao->value(), 0) << c.Nome;
        roda(-60);
        EXPECT_GT(posicao->value(), 0) << c.Nome;
        EXPECT_TRUE(emRepouso()) << c.Nome;
    }
}

// A notch that reaches the top stops there, though the top cuts a row at the box's foot: a
// resting place a few pixels short of it took one more notch of a few pixels to pass.
TEST(RecorteRolagem, ANotchThatReachesAnEndStopsThere) {
    teste::GarantirAplicacao();
    TFormulario f;
    f.Controle(f.Conteudo, {10, 10, 100, 30});
    f.Controle(f.Conteudo, {10, 150, 100, 60});  // the top's bottom edge cuts it
    f.Controle(f.Conteudo, {10, 212, 100, 38});  // whole under the edge 12 px down
    f.Controle(f.Conteudo, {10, 260, 100, 40});
    auto* barra = new TBarraRolagem(f.Janela.get(), f.Area);
    barra->setGeometry(300, 0, 12, 200);
    f.Janela->show();
    QWidget* vp = f.Area->viewport();
    QScrollBar* posicao = f.Area->verticalScrollBar();
    posicao->setValue(60);
    const QPointF p(150, 100);
    QWheelEvent e(p, vp->mapToGlobal(p), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(vp, &e);
    EXPECT_EQ(posicao->value(), 0);
    EXPECT_EQ(RecorteRolagem(vp, f.Conteudo).Fundo, 150);
}

// A notch turned anywhere over the box moves it the same way: over its content, over the bar
// beside it (its thumb or its track) and over a row its cut leaves out.
TEST(RecorteRolagem, TheWheelMovesTheBoxOverTheBarAndOverALeftOutRow) {
    teste::GarantirAplicacao();
    struct Caso {
        const char* Nome;
        std::function<QPoint(TBarraRolagem*)> Onde;  // in the window's coordinates
    };
    const auto polegar = [](TBarraRolagem* barra) {
        TEntradaPolegar e;
        e.AlturaConteudo = barra->Rolagem()->widget()->height();
        e.AlturaVisivel = barra->Rolagem()->viewport()->height();
        e.Posicao = barra->Rolagem()->verticalScrollBar()->value();
        e.AlturaBarra = barra->height();
        e.LarguraBarra = barra->width();
        return CalcularPolegar(e).Retangulo.translated(barra->pos());
    };
    const std::vector<Caso> casos = {
        {"the content", [](TBarraRolagem*) { return QPoint(150, 30); }},
        {"the bar's thumb", [&](TBarraRolagem* b) { return polegar(b).center(); }},
        {"the bar's track",
         [&](TBarraRolagem* b) { return QPoint(b->x() + 6, polegar(b).bottom() + 20); }},
        // The row the edge cuts at 175 is left out, under the box's viewport.
        {"a left-out row", [](TBarraRolagem*) { return QPoint(150, 190); }},
    };
    const auto montar = [](TFormulario& f) {
        for (int y = 10; y + 40 <= 600; y += 55)
            f.Controle(f.Conteudo, {10, y, 200, 40});
        auto* barra = new TBarraRolagem(f.Janela.get(), f.Area);
        barra->setGeometry(300, 0, 12, 200);
        f.Janela->show();
        return barra;
    };
    // Where notches over the content take the box, one at a time.
    std::vector<int> esperadas;
    {
        TFormulario f;
        montar(f);
        for (int i = 0; i < 3; ++i) {
            const QPointF p(150, 30);
            QWheelEvent e(p, f.Area->viewport()->mapToGlobal(p), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(f.Area->viewport(), &e);
            esperadas.push_back(f.Area->verticalScrollBar()->value());
        }
        ASSERT_GT(esperadas.front(), 0);
    }
    for (const Caso& c : casos) {
        TFormulario f;
        TBarraRolagem* barra = montar(f);
        ASSERT_FALSE(f.Area->viewport()->mask().isEmpty()) << c.Nome;
        for (int i = 0; i < 3; ++i) {
            // As the window gives it: to the widget under the pointer, then up its parents.
            const QPoint naJanela = c.Onde(barra);
            QWidget* sob = f.Janela->childAt(naJanela);
            ASSERT_NE(sob, nullptr) << c.Nome;
            // A wheel event sent by a test goes to its receiver alone: each parent gets it in
            // turn, as Qt passes on one the widget under the pointer ignores.
            const QPointF global = f.Janela->mapToGlobal(QPointF(naJanela));
            for (QWidget* w = sob; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
                QWheelEvent e(w->mapFromGlobal(global), global, QPoint(), QPoint(0, -120),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
                QApplication::sendEvent(w, &e);
                if (e.isAccepted()) break;
            }
            EXPECT_EQ(f.Area->verticalScrollBar()->value(), esperadas[static_cast<size_t>(i)])
                << c.Nome << ", notch " << i + 1;
        }
    }
}

// Fills the widget with a colour of its own, so that a grab tells what shows where.
void Pintar(QWidget* w, const QColor& cor) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, cor);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

// Where a cut leaves a card's row out, the box shows the card's fill down to the edge, and the
// content's own background beside the card: never the window behind the box, which showed the
// card ending flat short of the edge over a band of the page, as a card that ends there.
TEST(RecorteRolagem, ARowLeftOutShowsTheCardRunningOnToTheEdge) {
    teste::GarantirAplicacao();
    TFormulario f;
    const QColor janela(Qt::white), conteudo(0xdd, 0xdd, 0xdd), cartao(0xc6, 0xdf, 0xf3),
        controle(0x20, 0x60, 0xc0);
    Pintar(f.Janela.get(), janela);
    Pintar(f.Conteudo, conteudo);
    QWidget* card = f.Controle(f.Conteudo, {10, 20, 200, 400});
    Pintar(card, cartao);
    for (int y = 10; y + 40 <= 390; y += 50)
        Pintar(f.Controle(card, {10, y, 180, 40}), controle);
    // The box stands 30 px down the window, as a page's box under its title.
    f.Area->move(0, 30);
    auto* barra = new TBarraRolagem(f.Janela.get(), f.Area);
    barra->setGeometry(300, 30, 12, 200);
    f.Janela->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.Janela.get()));
    for (const int posicao : {0, 37, 140}) {
        f.Area->verticalScrollBar()->setValue(posicao);
        const TRecorteRolagem r = RecorteRolagem(f.Area->viewport(), f.Conteudo);
        ASSERT_FALSE(r.Fora.isEmpty()) << posicao;
        const QImage vista = f.Janela->grab().toImage();
        for (const QRect& faixa : r.Fora)
            for (int y = faixa.top(); y <= faixa.bottom(); ++y) {
                EXPECT_EQ(vista.pixelColor(100, 30 + y).rgb(), cartao.rgb())
                    << posicao << ": row " << y;
                EXPECT_EQ(vista.pixelColor(250, 30 + y).rgb(), conteudo.rgb())
                    << posicao << ": row " << y;
            }
        const QString d = teste::EsperarPinturaAssentada(f.Janela.get(), QRect(0, 30, 312, 200));
        EXPECT_TRUE(d.isEmpty()) << posicao << ": " << d.toStdString();
    }
}

// A card whose part in the box is all left out (its top over the bottom edge with its first
// row below; its end under the top edge, past its last row) is left out whole: the content's
// own background shows there, not a strip of the card's fill, flat, with nothing on it. A card
// with a row in view still runs on into its rows left out.
TEST(RecorteRolagem, ACardWithNoRowInViewShowsNoStripOfItsFill) {
    teste::GarantirAplicacao();
    TFormulario f;
    const QColor conteudo(0xff, 0xff, 0xff), cartao(0xc6, 0xdf, 0xf3), controle(0x20, 0x60, 0xc0);
    Pintar(f.Conteudo, conteudo);
    // Card one ends 30 px under its last row; card two starts 20 px over its first.
    QWidget* um = f.Controle(f.Conteudo, {10, 10, 260, 250});
    QWidget* dois = f.Controle(f.Conteudo, {10, 276, 260, 300});
    for (QWidget* c : {um, dois}) {
        Pintar(c, cartao);
        for (int y = 20; y + 40 <= c->height() - 30; y += 50)
            Pintar(f.Controle(c, {10, y, 240, 40}), controle);
    }
    auto* barra = new TBarraRolagem(f.Janela.get(), f.Area);
    barra->setGeometry(300, 0, 12, 200);
    f.Janela->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.Janela.get()));
    struct Caso {
        int Posicao;
        int Linha;       // a row of the box left out
        QColor Esperada;  // what shows there at x 100
    };
    const Caso casos[] = {
        // Card two's top 6 px over the bottom edge, its first row below: no strip of it.
        {82, 196, conteudo},
        // Card one's end 20 px under the top edge, past its last row: none of it.
        {240, 5, conteudo},
        // Card one's row cut at the bottom edge, the card running on to it.
        {0, 195, cartao},
    };
    for (const Caso& c : casos) {
        f.Area->verticalScrollBar()->setValue(c.Posicao);
        const TRecorteRolagem r = RecorteRolagem(f.Area->viewport(), f.Conteudo);
        ASSERT_TRUE(r.Fora.contains(QPoint(100, c.Linha))) << c.Posicao;
        EXPECT_EQ(f.Janela->grab().toImage().pixelColor(100, c.Linha).rgb(), c.Esperada.rgb())
            << c.Posicao;
        const QString d = teste::EsperarPinturaAssentada(f.Janela.get(), QRect(0, 0, 312, 200));
        EXPECT_TRUE(d.isEmpty()) << c.Posicao << ": " << d.toStdString();
    }
}

// Over rows of options (a card of add-on groups: a header, then options 38 px tall every
// 46 px), no position leaves nothing out, both edges seldom falling between rows: each notch
// moves a row or two (two thirds to twice the lines it scrolls), down and up resting on the
// same places, and none leaves out more than a row at an edge. Notches went 88, 46 then
// 166 px, down and up stopping at other places.
TEST(RecorteRolagem, NotchesOverRowsMoveSteadilyAndPassTheSamePlaces) {
    teste::GarantirAplicacao();
    for (const int altura : {200, 187, 171}) {
        TFormulario f;
        f.Area->setGeometry(0, 0, 300, altura);
        f.Conteudo->resize(300, 900);
        for (int topo = 0; topo + 300 <= 900; topo += 312) {
            QWidget* card = f.Controle(f.Conteudo, {10, topo, 260, 300});
            f.Controle(card, {10, 10, 180, 38});
            f.Controle(card, {10, 56, 70, 30});
            f.Controle(card, {90, 56, 70, 30});
            for (int y = 100; y + 38 <= 290; y += 46)
                f.Controle(card, {10, y, 200, 38});
        }
        auto* barra = new TBarraRolagem(f.Janela.get(), f.Area);
        barra->setGeometry(300, 0, 12, altura);
        f.Janela->show();
        QWidget* vp = f.Area->viewport();
        QScrollBar* posicao = f.Area->verticalScrollBar();
        const int linhas = QApplication::wheelScrollLines() * posicao->singleStep();
        const auto roda = [vp](int delta) {
            const QPointF p(150, 50);
            QWheelEvent e(p, vp->mapToGlobal(p), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(vp, &e);
        };
        std::vector<int> descendo, subindo;
        for (const int sentido : {1, -1}) {
            std::vector<int>& lugares = sentido > 0 ? descendo : subindo;
            for (int i = 0; i < 60; ++i) {
                const int antes = posicao->value();
                roda(sentido > 0 ? -120 : 120);
                const int agora = posicao->value();
                if (agora == antes) break;
                lugares.push_back(agora);
                const bool fim = agora == (sentido > 0 ? posicao->maximum() : 0);
                const int passo = std::abs(agora - antes);
                EXPECT_LE(passo, 2 * linhas) << altura << ": " << antes << " to " << agora;
                if (!fim) {
                    EXPECT_GE(passo, linhas * 2 / 3) << altura << ": " << antes << " to " << agora;
                    const TRecorteRolagem r = RecorteRolagem(vp, f.Conteudo);
                    EXPECT_LE(std::max(r.Topo, vp->height() - r.Fundo), kLinhaRolagem)
                        << altura << ": at " << agora;
                }
            }
        }
        ASSERT_FALSE(descendo.empty());
        EXPECT_EQ(descendo.back(), posicao->maximum()) << altura;
        EXPECT_EQ(subindo.back(), 0) << altura;
        // Up the notches rest where they rested going down, each place of the way down and
        // no other: each way keeping its own, up stopped at places down had passed.
        descendo.pop_back();
        subindo.pop_back();
        EXPECT_EQ(std::vector<int>(subindo.rbegin(), subindo.rend()), descendo) << altura;
    }
}

// Scrolled a wheel notch at a time and by dragging its bar, the box shows what a fresh paint
// of the window shows: the bands its cut leaves out (the window's background there) never
// move into view with what scrolls. The window, the content and the controls have colours of
// their own, so that a pixel of one left where another belongs shows.
TEST(RecorteRolagem, AScrolledBoxShowsWhatAFreshPaintShows) {
    teste::GarantirAplicacao();
    TFormulario f;
    Pintar(f.Janela.get(), Qt::white);
    Pintar(f.Conteudo, QColor(0xdd, 0xdd, 0xdd));
    // Rows of 40-px controls every 55 px: a 60-px notch cuts one at some edge at most stops.
    std::vector<QWidget*> controles;
    for (int y = 10; y + 40 <= 600; y += 55) {
        controles.push_back(f.Controle(f.Conteudo, {10, y, 200, 40}));
        Pintar(controles.back(), QColor(0x20, 0x60, 0xc0));
    }
    auto* barra = new TBarraRolagem(f.Janela.get(), f.Area);
    barra->setGeometry(300, 0, 12, 200);
    f.Janela->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.Janela.get()));
    ASSERT_EQ(f.Area->viewport()->mask(), QRegion(0, 0, 300, 175));
    const QStringList defeitos = teste::ConferirPinturaAoRolar(f.Janela.get());
    EXPECT_TRUE(defeitos.isEmpty()) << defeitos.join('\n').toStdString();
    EXPECT_EQ(f.Area->verticalScrollBar()->value(), 0);

    // A cut that goes without a scroll (the control the edge cut now fits) shows the rows it
    // left out as the content paints them.
    controles[3]->resize(200, 20);
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.Area->viewport()->mask().isEmpty(); }, 1000));
    const QString depois = teste::EsperarPinturaAssentada(f.Janela.get(), QRect(0, 0, 312, 200));
    EXPECT_TRUE(depois.isEmpty()) << depois.toStdString();
}

}  // namespace teste_ubarrarolagem
