// The product page's header button and the stock sheet's result card.

#include "ambiente.h"
#include "products/uestoquepainel.h"
#include "widgets/udesenho.h"
#include "widgets/upainel.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

// Everything of this file lives in its own namespace, so that files compiled together
// never see each other's helpers.
namespace teste_uestoquepainel {

using namespace ov;

// The button, counting its paints.
class TBotaoContado : public TBotaoEstoque {
public:
    using TBotaoEstoque::TBotaoEstoque;
    int Pinturas = 0;

protected:
    void paintEvent(QPaintEvent* evento) override {
        ++Pinturas;
        TBotaoEstoque::paintEvent(evento);
    }
};

class ControlesEstoque : public ov::teste::TTesteComAplicacao {
protected:
    void SetUp() override {
        TTesteComAplicacao::SetUp();
        FFundo = std::make_unique<TPainel>();
        FFundo->DefinirCor(Qt::white);
        FFundo->resize(600, 300);
    }
    void TearDown() override {
        FFundo.reset();
        TTesteComAplicacao::TearDown();
    }
    TBotaoEstoque* Botao(int icone, bool aviso = false, bool urgente = false) {
        auto* b = new TBotaoEstoque(FFundo.get());
        b->setGeometry(0, 0, 140, 40);
        b->Icone = icone;
        b->Aviso = aviso;
        b->Urgente = urgente;
        return b;
    }
    static QImage Imagem(QWidget* w) { return w->grab().toImage(); }
    static void Descarregar() {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    std::unique_ptr<TPainel> FFundo;
};

// For each caption and minimum the expected width is the larger of the minimum and the caption's
// advance in FonteKit(13, 2) plus 72. For example, the empty caption gives 0 + 72 = 72, so a
// minimum of 44 yields 72 while 124 and 400 yield themselves.
TEST_F(ControlesEstoque, IdealWidthNeverBelowItsArgument) {
    TBotaoEstoque* b = Botao(0);
    const QFontMetrics fm(FonteKit(13, 2));
    for (const char* legenda : {"", "Estoque", "Nota (XML)", "Uma legenda bem comprida mesmo"}) {
        b->DefinirLegenda(QString::fromUtf8(legenda));
        const int ideal = fm.horizontalAdvance(b->Legenda()) + 72;
        for (int minimo : {0, 44, 124, 400}) {
            EXPECT_EQ(b->LarguraIdeal(minimo), std::max(minimo, ideal)) << legenda << minimo;
            EXPECT_GE(b->LarguraIdeal(minimo), minimo);
        }
    }
}

TEST_F(ControlesEstoque, CompactFormTakesTheHintOnlyOnAChange) {
    // A default button is 124x40, with caption Estoque and a hand cursor, before any setter runs.
    auto* b = new TBotaoContado(FFundo.get());
    EXPECT_EQ(b->size(), QSize(124, 40));
    EXPECT_EQ(b->Legenda(), QStringLiteral("Estoque"));
    EXPECT_EQ(b->cursor().shape(), Qt::PointingHandCursor);
    FFundo->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(FFundo.get()));
    Descarregar();
    // The count is reset only after exposure and a full event flush, so it holds just the repaints
    // caused by the calls that follow.
    b->Pinturas = 0;
    // Asking for the form the button already has must neither repaint nor set a tooltip.
    b->DefinirCompacto(false);
    Descarregar();
    EXPECT_EQ(b->Pinturas, 0);
    EXPECT_EQ(b->toolTip(), QString());

    b->DefinirCompacto(true);
    Descarregar();
    EXPECT_GT(b->Pinturas, 0);
    EXPECT_EQ(b->toolTip(), QStringLiteral("Estoque"));
    // (124 - 18) / 2 - 3 = 50, the x where the icon starts once the caption is hidden.
    EXPECT_EQ(b->InicioIcone(), (124 - 18) / 2 - 3);
    b->Pinturas = 0;
    // The caption and tooltip change while compact, so the repeated DefinirCompacto(true) must
    // keep the tooltip set by hand and not repaint.
    b->DefinirLegenda(QStringLiteral("Outra"));
    b->setToolTip(QStringLiteral("mantida"));
    Descarregar();
    b->Pinturas = 0;
    b->DefinirCompacto(true);
    Descarregar();
    EXPECT_EQ(b->Pinturas, 0);
    EXPECT_EQ(b->toolTip(), QStringLiteral("mantida"));
    // No caption in compact form: the right part of the pill is plain fill.
    b->Sobre = false;
    const QImage compacto = Imagem(b);
    // Row 20, x from 80 to 109, is read with Sobre cleared so the plain fill colour is expected.
    for (int x = 80; x < 110; ++x)
        EXPECT_EQ(compacto.pixelColor(x, 20), CorRGB(0x2E9CDB)) << x;
}

TEST_F(ControlesEstoque, ColoursIconsAndLooksByState) {
    // Fill colours of every state, away from icon and caption.
    struct TCaso {
        bool Aviso, Urgente, Sobre;
        unsigned Fundo;
    };
    const TCaso casos[] = {
        {false, false, false, 0x2E9CDB}, {false, false, true, 0x2384C4},
        {true, false, false, 0xFBE9C4},  {true, false, true, 0xF7D9A8},
        {true, true, false, 0xFFE2E2},   {true, true, true, 0xFFC9C9},
        {false, true, false, 0x2E9CDB},
    };
    for (const TCaso& c : casos) {
        TBotaoEstoque* b = Botao(0, c.Aviso, c.Urgente);
        b->Sobre = c.Sobre;
        // Each image is grabbed fresh, so the fill and the white corner are both read from the
        // state set just above.
        EXPECT_EQ(Imagem(b).pixelColor(22, 20), CorRGB(c.Fundo)) << c.Fundo;
        // The corners are the parent's.
        EXPECT_EQ(Imagem(b).pixelColor(0, 0), QColor(Qt::white)) << c.Fundo;
        // The button is deleted before the next case, since every case builds one at the same
        // geometry on the panel.
        delete b;
    }
    // Urgente alone looks exactly like plain; a kind outside 1..9 like kind 0.
    EXPECT_EQ(Imagem(Botao(0, false, true)), Imagem(Botao(0)));
    EXPECT_EQ(Imagem(Botao(12)), Imagem(Botao(0)));
    EXPECT_EQ(Imagem(Botao(-1)), Imagem(Botao(0)));
    // Every kind draws its own icon.
    for (int tipo = 1; tipo <= 9; ++tipo)
        EXPECT_NE(Imagem(Botao(tipo)), Imagem(Botao(0))) << tipo;
    // The icon and caption take the state's colour: some pixel of the caption's colour.
    TBotaoEstoque* alerta = Botao(3, true, true);
    const QImage img = Imagem(alerta);
    // Only exact matches of 0xE7000B count; more than 10 shows the red state colour reached the
    // icon or caption.
    int vermelhos = 0;
    for (int x = 0; x < img.width(); ++x)
        for (int y = 0; y < img.height(); ++y)
            if (img.pixelColor(x, y) == CorRGB(0xE7000B)) ++vermelhos;
    EXPECT_GT(vermelhos, 10);
}

TEST_F(ControlesEstoque, ResultCardShowsOnATitleOnly) {
    auto* cartao = new uestoquepainel::TCartaoAviso(FFundo.get());
    cartao->setGeometry(10, 10, 400, 64);
    EXPECT_TRUE(cartao->isHidden());
    // An empty title keeps the card hidden, yet the text is still stored.
    cartao->Mostrar(false, QString(), QStringLiteral("texto"));
    EXPECT_TRUE(cartao->isHidden());
    EXPECT_EQ(cartao->Texto, QStringLiteral("texto"));

    cartao->Mostrar(false, QStringLiteral("Estoque atualizado"), QString());
    EXPECT_FALSE(cartao->isHidden());
    QImage img = Imagem(cartao);
    // (390, 32) reads the card's fill near its right edge and (20, 32) the state colour drawn on
    // its left.
    EXPECT_EQ(img.pixelColor(390, 32), QColor(227, 246, 236));
    EXPECT_EQ(img.pixelColor(20, 32), QColor(26, 156, 86));
    EXPECT_EQ(img.pixelColor(0, 0), QColor(Qt::white));

    cartao->Mostrar(true, QStringLiteral("Não consegui"), QStringLiteral("sem conexão"));
    EXPECT_TRUE(cartao->Erro);
    img = Imagem(cartao);
    EXPECT_EQ(img.pixelColor(390, 32), QColor(253, 236, 236));
    EXPECT_EQ(img.pixelColor(20, 32), CorRGB(0xE7000B));
    // Both lines are written: dark red pixels above and below the middle.
    int acima = 0, abaixo = 0;
    // The columns 54..199 are scanned above and below row 32; a red channel under 200 can only be
    // text, since both fills have red of 227 or more.
    for (int x = 54; x < 200; ++x) {
        for (int y = 9; y < 32; ++y)
            acima += qRed(img.pixel(x, y)) < 200 ? 1 : 0;
        for (int y = 33; y < 55; ++y)
            abaixo += qRed(img.pixel(x, y)) < 200 ? 1 : 0;
    }
    EXPECT_GT(acima, 10);
    EXPECT_GT(abaixo, 10);

    // With both strings empty the card hides again.
    cartao->Mostrar(false, QString(), QString());
    EXPECT_TRUE(cartao->isHidden());
}

}  // namespace teste_uestoquepainel
