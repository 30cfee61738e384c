#include "widgets/ubarraperiodo.h"

#include "ambiente.h"
#include "widgets/ucalendario.h"
#include "widgets/ucontroles.h"
#include "widgets/upainel.h"
#include "widgets/upaleta.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

// Everything of this file lives in its own namespace, so that files compiled together
// never see each other's helpers.
namespace teste_ubarraperiodo {

using namespace ov;

// The header panel the composites are laid on, at the width the pages are drawn for.
struct Cabecalho {
    QApplication& App = teste::GarantirAplicacao();
    std::unique_ptr<TPainel> Painel = std::make_unique<TPainel>();
    Cabecalho() {
        Painel->DefinirCor(Qt::white);
        Painel->resize(1280, 230);
    }
};

// The radar's form: the dates on the pills' row, masked fields.
TOpcoesBarraPeriodo OpcoesMesmaLinha() {
    TOpcoesBarraPeriodo o;
    o.Pilulas = {QStringLiteral("Hoje"), QStringLiteral("7 dias"), QStringLiteral("30 dias"),
                 QStringLiteral("Este mês")};
    o.TopoPilulas = 76;
    o.AlturaPilula = 36;
    o.TopoDatas = 76;
    o.Calendario = false;
    o.LarguraCampo = 132;
    o.EspacoBuscar = 10;
    return o;
}

TEST(BarraPeriodo, ReferenceWidthKeepsThePagesFigures) {
    Cabecalho c;
    TBarraPeriodo barra(nullptr, c.Painel.get());
    ASSERT_EQ(barra.QuantidadePilulas(), 4);
    EXPECT_EQ(barra.LarguraDatas(), 482);
    barra.Dispor(766);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(barra.Pilula(i)->geometry(), QRect(32 + 98 * i, 74, 90, 34)) << i;
    EXPECT_EQ(barra.Pilula(2)->Legenda(), QStringLiteral("7 dias"));
    EXPECT_EQ(barra.RotuloDe()->geometry(), QRect(766, 28, 26, 22));
    EXPECT_EQ(barra.MolduraDe()->geometry(), QRect(794, 20, 150, 38));
    EXPECT_EQ(barra.RotuloAte()->geometry(), QRect(956, 28, 32, 22));
    EXPECT_EQ(barra.MolduraAte()->geometry(), QRect(990, 20, 150, 38));
    EXPECT_EQ(barra.BotaoBuscar()->geometry(), QRect(1152, 20, 96, 38));
    ASSERT_NE(barra.CampoDe(), nullptr);
    EXPECT_EQ(barra.EdicaoDe(), barra.CampoDe()->Edicao());
    EXPECT_TRUE(barra.TextosCortados().isEmpty());

    TBarraPeriodo mascarada(nullptr, c.Painel.get(), OpcoesMesmaLinha());
    EXPECT_EQ(mascarada.CampoDe(), nullptr);
    EXPECT_EQ(mascarada.LarguraDatas(), 444);
    EXPECT_EQ(mascarada.FimPilulas(), 416);
    mascarada.Dispor(798);
    EXPECT_EQ(mascarada.Pilula(3)->geometry(), QRect(326, 76, 90, 36));
    EXPECT_EQ(mascarada.RotuloDe()->geometry(), QRect(798, 84, 26, 22));
    EXPECT_EQ(mascarada.MolduraDe()->geometry(), QRect(826, 76, 132, 38));
    EXPECT_EQ(mascarada.MolduraAte()->geometry(), QRect(1004, 76, 132, 38));
    EXPECT_EQ(mascarada.BotaoBuscar()->geometry(), QRect(1146, 76, 96, 38));
}

// The least width of a pill: its widest caption with room around it.
int PilulaMinima(const TBarraPeriodo& barra) {
    int maisLarga = 0;
    for (int i = 0; i < barra.QuantidadePilulas(); ++i)
        maisLarga = std::max(
            maisLarga,
            QFontMetrics(barra.Pilula(i)->font()).horizontalAdvance(barra.Opcoes().Pilulas[i]));
    return maisLarga + 12;
}

// Every pill inside [32, direita], the pills of a row 8 px apart, the rows 8 px apart.
void ConferirPilulas(const TBarraPeriodo& barra, int direita, const std::string& caso) {
    const int altura = barra.Opcoes().AlturaPilula;
    for (int i = 0; i < barra.QuantidadePilulas(); ++i) {
        const QRect r = barra.Pilula(i)->geometry();
        EXPECT_GE(r.x(), 32) << caso << " pill " << i;
        EXPECT_LE(r.right() + 1, direita) << caso << " pill " << i;
        EXPECT_EQ((r.y() - barra.Pilula(0)->y()) % (altura + 8), 0) << caso << " pill " << i;
        if (i == 0) continue;
        const QRect antes = barra.Pilula(i - 1)->geometry();
        if (r.y() == antes.y())
            EXPECT_EQ(r.x(), antes.right() + 9) << caso << " pill " << i;
        else
            EXPECT_EQ(r.x(), 32) << caso << " pill " << i;
    }
    const QRect ultima = barra.Pilula(barra.QuantidadePilulas() - 1)->geometry();
    EXPECT_EQ(barra.FundoPilulas(), ultima.bottom() + 1) << caso;
}

// Narrower, on a shared row: the pills shrink first, then wrap onto more rows (evened out);
// their captions go short only when one pill alone is wider than the room, and the dates never
// come nearer the pills than 24 px.
TEST(BarraPeriodo, PillsGiveWayBeforeTheirCaptions) {
    Cabecalho c;
    TBarraPeriodo barra(nullptr, c.Painel.get(), OpcoesMesmaLinha());
    const int minima = PilulaMinima(barra);
    ASSERT_LT(minima, 90);
    struct Caso {
        int X;
        bool Cheia;    // the pills keep 90 px
        int Linhas;    // rows of pills
        bool Cortada;  // some caption is shortened
    } casos[] = {{900, true, 1, false},
                 {440, true, 1, false},
                 {424, false, 1, false},
                 {56 + 4 * minima + 24, false, 1, false},
                 {300, true, 2, false},
                 {56 + 2 * minima + 8, false, 2, false},
                 {160, true, 4, false},
                 {56 + minima, false, 4, false},
                 {56 + minima - 10, false, 4, true}};
    for (const Caso& k : casos) {
        barra.Dispor(k.X);
        const int largura = barra.Pilula(0)->width();
        EXPECT_EQ(largura == 90, k.Cheia) << k.X;
        EXPECT_EQ(barra.LinhasPilulas(), k.Linhas) << k.X;
        EXPECT_EQ(!barra.TextosCortados().isEmpty(), k.Cortada) << k.X;
        if (!k.Cortada) {
            EXPECT_GE(largura, minima) << k.X;
            EXPECT_EQ(barra.XDatas(), k.X) << k.X;
            ConferirPilulas(barra, k.X - 24, std::to_string(k.X));
        } else {
            EXPECT_LT(largura, minima) << k.X;
            EXPECT_FALSE(barra.Pilula(3)->toolTip().isEmpty()) << k.X;
        }
        for (int i = 0; i < 4; ++i)
            EXPECT_LE(barra.Pilula(i)->geometry().right() + 1 + 24, barra.RotuloDe()->x()) << k.X;
    }
    // Back at full width every caption is whole again, on one row.
    barra.Dispor(798);
    EXPECT_TRUE(barra.TextosCortados().isEmpty());
    EXPECT_EQ(barra.LinhasPilulas(), 1);
    EXPECT_EQ(barra.FundoPilulas(), 112);
    EXPECT_EQ(barra.Pilula(3)->Legenda(), QStringLiteral("Este mês"));
    EXPECT_TRUE(barra.Pilula(3)->toolTip().isEmpty());
}

// Beside a drawer that covers the page the pills keep to the part that shows, wherever the
// dates stand: a narrow window's drawer leaves them about 320 px.
TEST(BarraPeriodo, PillsKeepToThePartBesideADrawer) {
    Cabecalho c;
    TBarraPeriodo barra(nullptr, c.Painel.get());
    const int minima = PilulaMinima(barra);
    for (int direita : {1216, 416, 400, 354 - 32, 32 + 2 * minima + 8, 120}) {
        barra.Dispor(32, direita);
        ConferirPilulas(barra, direita, std::to_string(direita));
        EXPECT_TRUE(barra.TextosCortados().isEmpty()) << direita;
        EXPECT_EQ(barra.LinhasPilulas() == 1, direita >= 32 + 4 * minima + 24) << direita;
    }
    barra.Dispor(32, 32 + 4 * minima + 24 - 1);
    EXPECT_EQ(barra.LinhasPilulas(), 2);
    EXPECT_EQ(barra.FundoPilulas(), 74 + 34 + 8 + 34);
    barra.Dispor(766);
    EXPECT_EQ(barra.Pilula(3)->geometry(), QRect(326, 74, 90, 34));
    EXPECT_EQ(barra.FundoPilulas(), 108);
}

// The radar's shared row beside a drawer: while the pills keep two a row beside the dates it
// is one row; narrower the dates take rows of their own (right-aligned, "De" and "até" with
// their fields) and the pills go below them.
TEST(BarraPeriodo, DatesTakeRowsOfTheirOwnWhenThePillsWouldBeAlone) {
    Cabecalho c;
    TBarraPeriodo barra(nullptr, c.Painel.get(), OpcoesMesmaLinha());
    const int minima = PilulaMinima(barra);
    barra.DisporEmLinhas(32, 1242);
    EXPECT_EQ(barra.RotuloDe()->geometry(), QRect(798, 84, 26, 22));
    EXPECT_EQ(barra.Pilula(3)->geometry(), QRect(326, 76, 90, 36));
    EXPECT_EQ(barra.FundoBarra(), 114);

    const int umaLinha = 32 + 2 * minima + 8 + 24 + barra.LarguraDatas();
    barra.DisporEmLinhas(32, umaLinha);
    EXPECT_EQ(barra.MolduraDe()->y(), 76);
    EXPECT_EQ(barra.LinhasPilulas(), 2);
    EXPECT_EQ(barra.BotaoBuscar()->geometry().right() + 1, umaLinha);

    struct Caso {
        int Direita;
        int LinhasDatas;
    } casos[] = {{umaLinha - 1, 1}, {480, 1}, {336, 2}, {200, 3}};
    for (const Caso& k : casos) {
        barra.DisporEmLinhas(32, k.Direita);
        const std::string nome = std::to_string(k.Direita);
        const QWidget* datas[] = {barra.RotuloDe(), barra.MolduraDe(), barra.RotuloAte(),
                                  barra.MolduraAte(), barra.BotaoBuscar()};
        int fundo = 0;
        for (const QWidget* d : datas) {
            EXPECT_GE(d->x(), 32) << nome;
            EXPECT_LE(d->geometry().right() + 1, k.Direita) << nome;
            fundo = std::max(fundo, d->geometry().bottom() + 1);
        }
        EXPECT_EQ(fundo, 76 + 38 * k.LinhasDatas + 8 * (k.LinhasDatas - 1)) << nome;
        // Each caption on its field's row, just before it.
        EXPECT_EQ(barra.RotuloDe()->y(), barra.MolduraDe()->y() + 8) << nome;
        EXPECT_EQ(barra.RotuloDe()->geometry().right() + 3, barra.MolduraDe()->x()) << nome;
        EXPECT_EQ(barra.RotuloAte()->y(), barra.MolduraAte()->y() + 8) << nome;
        EXPECT_EQ(barra.Pilula(0)->y(), fundo + 8) << nome;
        ConferirPilulas(barra, k.Direita, nome);
        EXPECT_TRUE(barra.TextosCortados().isEmpty()) << nome;
        EXPECT_EQ(barra.FundoBarra(), barra.FundoPilulas()) << nome;
    }
}

// Dates on their own row leave the pills alone however far left they go.
TEST(BarraPeriodo, DatesOnAnotherRowLeaveThePillsAlone) {
    Cabecalho c;
    TBarraPeriodo barra(nullptr, c.Painel.get());
    barra.Dispor(240);
    EXPECT_EQ(barra.Pilula(3)->geometry(), QRect(326, 74, 90, 34));
    EXPECT_EQ(barra.RotuloDe()->x(), 240);
}

TEST(BarraPeriodo, PillsButtonAndEnterReport) {
    Cabecalho c;
    c.Painel->show();
    TBarraPeriodo barra(nullptr, c.Painel.get(), OpcoesMesmaLinha());
    barra.Dispor(798);
    int escolhida = -1, buscas = 0;
    barra.AoEscolherPilula = [&](int i) { escolhida = i; };
    barra.AoBuscar = [&] { ++buscas; };
    QTest::mouseClick(barra.Pilula(2), Qt::LeftButton);
    EXPECT_EQ(escolhida, 2);
    QTest::mouseClick(barra.BotaoBuscar(), Qt::LeftButton);
    EXPECT_EQ(buscas, 1);
    barra.EdicaoAte()->setFocus();
    QTest::keyClick(barra.EdicaoAte(), Qt::Key_Return);
    EXPECT_EQ(buscas, 2);

    barra.MarcarPilula(1);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(barra.Pilula(i)->Cor(), CorRGB(i == 1 ? paleta::Azul : paleta::AzulPalido)) << i;
        EXPECT_EQ(barra.Pilula(i)->CorFonte(), i == 1 ? QColor(Qt::white) : CorRGB(paleta::Azul));
    }
    barra.MarcarPilula(4);  // typed dates: no pill is chosen
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(barra.Pilula(i)->Cor(), CorRGB(paleta::AzulPalido)) << i;
}

TEST(FaixaCartoes, CardsShareTheWidthAndCaptionsGiveWayLast) {
    Cabecalho c;
    TFaixaCartoes faixa(nullptr, c.Painel.get(),
                        {QStringLiteral("Vendas"), QStringLiteral("Ticket médio"),
                         QStringLiteral("Total (sem canceladas)")});
    faixa.Dispor(32, 1216);
    EXPECT_EQ(faixa.Cartao(0)->geometry(), QRect(32, 118, 394, 84));
    EXPECT_EQ(faixa.Cartao(1)->geometry(), QRect(442, 118, 394, 84));
    EXPECT_EQ(faixa.Cartao(2)->geometry(), QRect(852, 118, 396, 84));
    EXPECT_EQ(faixa.Legenda(2)->geometry(), QRect(16, 13, 364, 20));
    EXPECT_EQ(faixa.Valor(2)->geometry(), QRect(16, 33, 364, 40));
    EXPECT_EQ(faixa.Cartao(0)->Cor(), CorRGB(paleta::AzulPalido));
    faixa.DefinirValor(2, QStringLiteral("R$ 1.234.582,50"));
    EXPECT_EQ(faixa.Valor(2)->font().pixelSize(), 32);
    EXPECT_TRUE(faixa.TextosCortados().isEmpty());

    const QFontMetrics fm(faixa.Legenda(2)->font());
    const int precisa = fm.horizontalAdvance(faixa.TextoLegenda(2));
    for (int largura : {900, 600, 3 * (precisa + 32) + 32, 3 * (precisa + 32) + 20, 330}) {
        faixa.Dispor(32, largura);
        // Equal cards, the last one taking what the division leaves, all inside the width.
        EXPECT_EQ(faixa.Cartao(0)->width(), faixa.Cartao(1)->width()) << largura;
        EXPECT_EQ(faixa.Cartao(2)->geometry().right() + 1, 32 + largura) << largura;
        const bool cabe = faixa.Legenda(2)->width() >= precisa;
        EXPECT_EQ(faixa.Legenda(2)->text() == faixa.TextoLegenda(2), cabe) << largura;
        EXPECT_EQ(faixa.TextosCortados().contains(faixa.TextoLegenda(2)), !cabe) << largura;
        EXPECT_EQ(faixa.Legenda(0)->text(), QStringLiteral("Vendas")) << largura;
        // The value is never shortened: its font gives way instead.
        EXPECT_EQ(faixa.Valor(2)->text(), QStringLiteral("R$ 1.234.582,50"));
        EXPECT_EQ(faixa.Valor(2)->font().pixelSize(),
                  TamanhoValorCartao(faixa.Valor(2)->text(), faixa.Valor(2)->width()));
    }
    faixa.Dispor(32, 1216);
    EXPECT_EQ(faixa.Legenda(2)->text(), faixa.TextoLegenda(2));
    EXPECT_TRUE(faixa.Legenda(2)->toolTip().isEmpty());
}

TEST(FaixaCartoes, ValueFontSteps) {
    teste::GarantirAplicacao();
    struct Caso {
        const char* Texto;
        int Largura;
        int Tamanho;
    } casos[] = {{"3", 360, 32}, {"R$ 1.234.567,89", 60, 14}, {"", 10, 32}};
    for (const Caso& k : casos)
        EXPECT_EQ(TamanhoValorCartao(QString::fromUtf8(k.Texto), k.Largura), k.Tamanho) << k.Texto;
    const int medio = TamanhoValorCartao(QStringLiteral("R$ 1.234.567,89"), 200);
    EXPECT_LT(medio, 32);
    EXPECT_GE(medio, 16);
    EXPECT_EQ(medio % 2, 0);
}

}  // namespace teste_ubarraperiodo
