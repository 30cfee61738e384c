/*
 * Checks the alert card widget: the colours and corner radius picked for each kind, showing and
 * hiding, when it repaints, and where it draws its icon, border and body text. It also checks the
 * card's height when it is fitted to its texts. Each fixture test builds a 400×90 card inside a
 * shown 500×200 parent, drives it through Mostrar, Definir or Esconder, and reads back its state
 * or its pixels from grab(). Pixel checks either compare exact colours taken from AparenciaCartao,
 * or look for text as rows holding a pixel whose lightness is under 180.
 */
#include "widgets/ucartaoaviso.h"

#include "ambiente.h"
#include "widgets/udesenho.h"

#include <QEvent>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>

// Everything of this file lives in its own namespace, so that files compiled together
// never see each other's helpers.
namespace teste_ucartaoaviso {

using namespace ov;

// Kinds 0 to 3 each have their own row. Kinds 7 and -1 are expected to get exactly kind 2's
// values, so a kind outside the table falls back to kind 2. Kind 3 alone has a fill that is not
// white and a radius of 11 instead of 14, while it shares kind 2's border colour.
TEST(AparenciaCartao, ColoursPerKind) {
    struct Caso {
        int Tipo;
        QColor Destaque, Circulo, Borda, Preenchimento;
        int Raio;
    } casos[] = {
        {0, CorRGB(0x00BC7D), QColor(214, 244, 234), CorRGB(0xBDEBD9), Qt::white, 14},
        {1, CorRGB(0xE7000B), QColor(251, 214, 216), CorRGB(0xFFC9C9), Qt::white, 14},
        {2, CorRGB(0x2E9CDB), QColor(222, 239, 249), CorRGB(0xBFDCF0), Qt::white, 14},
        {3, CorRGB(0x6B6B6B), QColor(228, 228, 228), CorRGB(0xBFDCF0), CorRGB(0xE6F1FA), 11},
        {7, CorRGB(0x2E9CDB), QColor(222, 239, 249), CorRGB(0xBFDCF0), Qt::white, 14},
        {-1, CorRGB(0x2E9CDB), QColor(222, 239, 249), CorRGB(0xBFDCF0), Qt::white, 14},
    };
    for (const auto& c : casos) {
        const TAparenciaCartao a = AparenciaCartao(c.Tipo);
        // Every row runs inside one test, so each failure is tagged with the kind being checked.
        EXPECT_EQ(a.Destaque, c.Destaque) << c.Tipo;
        EXPECT_EQ(a.Circulo, c.Circulo) << c.Tipo;
        EXPECT_EQ(a.Borda, c.Borda) << c.Tipo;
        EXPECT_EQ(a.Preenchimento, c.Preenchimento) << c.Tipo;
        EXPECT_EQ(a.Raio, c.Raio) << c.Tipo;
    }
}

class Cartao : public ov::teste::TTesteComAplicacao {
protected:
    // The card is a Qt child of FPai, so it dies with FPai. FCartao is only a borrowed pointer and
    // the test must never delete it. Showing the parent does not show the card: ShowAndHide
    // expects it to stay hidden until Mostrar.
    void SetUp() override {
        TTesteComAplicacao::SetUp();
        FPai = std::make_unique<QWidget>();
        FPai->resize(500, 200);
        FCartao = new TCartaoAviso(FPai.get());
        FCartao->setGeometry(10, 10, 400, 90);
        FPai->show();
    }
    void TearDown() override {
        // FPai and its card are destroyed here, before the base class's TearDown runs.
        FPai.reset();
        TTesteComAplicacao::TearDown();
    }
    // The first row from the top where the body column has a dark (text) pixel.
    static int PrimeiraLinhaDeTexto(const QImage& f, int de, int ate) {
        // Row 0 and the last row are skipped because the card's border lies on them (see
        // BorderStaysInsideTheCard). Columns run from de up to, but not including, ate. The helper
        // returns -1 when no pixel is darker than lightness 180.
        for (int y = 1; y < f.height() - 1; ++y)
            for (int x = de; x < ate; ++x)
                if (f.pixelColor(x, y).lightness() < 180) return y;
        return -1;
    }
    std::unique_ptr<QWidget> FPai;
    TCartaoAviso* FCartao = nullptr;
};

TEST_F(Cartao, ShowAndHide) {
    EXPECT_FALSE(FCartao->isVisible());
    // Before any Mostrar, the card reports kind 2 and the surround colour 0xC6DFF3.
    // BorderStaysInsideTheCard reads that same colour in the card's corners.
    EXPECT_EQ(FCartao->TipoCartao(), 2);
    EXPECT_EQ(FCartao->CorEntorno(), CorRGB(0xC6DFF3));
    FCartao->Mostrar(tcErro, QStringLiteral("Falhou"), QStringLiteral("Sem conexão"));
    EXPECT_TRUE(FCartao->isVisible());
    EXPECT_EQ(FCartao->TipoCartao(), 1);
    EXPECT_EQ(FCartao->TituloCartao(), QStringLiteral("Falhou"));
    // Esconder also clears both texts, and it leaves the geometry set in SetUp untouched.
    FCartao->Esconder();
    EXPECT_FALSE(FCartao->isVisible());
    EXPECT_TRUE(FCartao->TituloCartao().isEmpty());
    EXPECT_TRUE(FCartao->TextoCartao().isEmpty());
    EXPECT_EQ(FCartao->geometry(), QRect(10, 10, 400, 90));  // the card never sizes itself
}

// Counts the paint events the card receives.
class TContaPinturas : public QObject {
public:
    int Pinturas = 0;

protected:
    bool eventFilter(QObject*, QEvent* evento) override {
        if (evento->type() == QEvent::Paint) ++Pinturas;
        // Returning false lets the paint still reach the card; the filter only counts.
        return false;
    }
};

// Mostrar paints the card before it returns (a long call may follow); Definir stores the same
// and leaves the paint to the window's next one.
TEST_F(Cartao, ShowPaintsAtOnceSetPaintsWithTheWindow) {
    // Widgets in a window that is not yet exposed get no paint events, so neither count below
    // would mean anything without this wait.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(FPai.get()));
    TContaPinturas conta;
    FCartao->installEventFilter(&conta);
    FCartao->Mostrar(tcErro, QStringLiteral("Falhou"), QStringLiteral("Sem conexão"));
    // No event loop runs between Mostrar and this check, so the paint must have happened inside
    // the call.
    EXPECT_GE(conta.Pinturas, 1);
    FCartao->Esconder();
    // Flushes whatever Esconder queued, so none of it is counted after the reset below.
    QCoreApplication::processEvents();

    conta.Pinturas = 0;
    FCartao->Definir(tcSucesso, QStringLiteral("Pronto"), QStringLiteral("Tudo certo"));
    EXPECT_TRUE(FCartao->isVisible());
    EXPECT_EQ(FCartao->TipoCartao(), tcSucesso);
    EXPECT_EQ(FCartao->TituloCartao(), QStringLiteral("Pronto"));
    EXPECT_EQ(FCartao->TextoCartao(), QStringLiteral("Tudo certo"));
    // Definir has shown the card and stored its kind and texts, but it has not painted yet. The
    // wait below expects the window's normal update to paint it within 5000 ms.
    EXPECT_EQ(conta.Pinturas, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return conta.Pinturas > 0; }, 5000));
    FCartao->removeEventFilter(&conta);
}

TEST_F(Cartao, IconCirclePerKind) {
    // Kind 9 is outside the table, so it takes kind 2's look.
    for (int tipo : {0, 1, 2, 3, 9}) {
        FCartao->Mostrar(tipo, QStringLiteral("Título"), QStringLiteral("Texto"));
        const QImage f = FCartao->grab().toImage();
        const TAparenciaCartao a = AparenciaCartao(tipo);
        const QPoint c = FCartao->CentroIcone();
        // The icon centre is (30, 30) for every kind except 3, whose y of 45 is half of the 90 px
        // height set in SetUp.
        EXPECT_EQ(c, QPoint(30, tipo == 3 ? 45 : 30)) << tipo;
        EXPECT_EQ(f.pixelColor(c.x() - 10, c.y()), a.Circulo) << tipo;
        // The probe is 12 px above the centre, or 8 px for kind 3, and must land on the circle.
        // The point 20 px to the right must land on the card's fill instead.
        EXPECT_EQ(f.pixelColor(c.x() + 1, c.y() - 12 + (tipo == 3 ? 4 : 0)), a.Circulo) << tipo;
        EXPECT_EQ(f.pixelColor(c.x() + 20, c.y()), a.Preenchimento) << tipo;
    }
    // The "i" is drawn in the accent: the stem crosses the centre.
    FCartao->Mostrar(tcInformacao, QString(), QString());
    // (30, 33) is 3 px below the centre, on the letter's stem. It must be kind 2's accent from the
    // table, not the circle colour.
    EXPECT_EQ(FCartao->grab().toImage().pixelColor(30, 33), CorRGB(0x2E9CDB));
    FCartao->Mostrar(tcSucesso, QString(), QString());
    EXPECT_EQ(FCartao->grab().toImage().pixelColor(28, 35), CorRGB(0x00BC7D));  // the tick
}

TEST_F(Cartao, BorderStaysInsideTheCard) {
    FCartao->Mostrar(tcSucesso, QStringLiteral("Salvo"), QString());
    const QImage f = FCartao->grab().toImage();
    // The card is 400×90, so x 399 and y 89 are its last column and row, and x 0 and y 0 its
    // first. The border covers those edges, and x 398 is already the white fill, so the border is
    // one pixel wide there.
    EXPECT_EQ(f.pixelColor(399, 45), CorRGB(0xBDEBD9));
    EXPECT_EQ(f.pixelColor(0, 45), CorRGB(0xBDEBD9));
    EXPECT_EQ(f.pixelColor(200, 89), CorRGB(0xBDEBD9));
    EXPECT_EQ(f.pixelColor(200, 0), CorRGB(0xBDEBD9));
    EXPECT_EQ(f.pixelColor(398, 45), QColor(Qt::white));
    // The rounded corners leave the rectangle's corner pixels in the surround colour reported by
    // CorEntorno.
    EXPECT_EQ(f.pixelColor(0, 0), CorRGB(0xC6DFF3));  // the corner shows the page's colour
    EXPECT_EQ(f.pixelColor(399, 89), CorRGB(0xC6DFF3));
}

TEST_F(Cartao, BodyOffsets) {
    const QString corpo = QStringLiteral("Texto do aviso");
    FCartao->Mostrar(tcInformacao, QString(), corpo);
    // Without a title the body rectangle is {56, 22, 386, 84}. Here 386 is 14 px short of the 400
    // px width and 84 is 6 px short of the 90 px height.
    EXPECT_EQ(FCartao->RetanguloCorpo(), (TRetangulo{56, 22, 386, 84}));
    int y = PrimeiraLinhaDeTexto(FCartao->grab().toImage(), 56, 386);
    // The first dark row must fall between 22 and 30, within 8 px under the body's top.
    EXPECT_GE(y, 22);
    EXPECT_LE(y, 30);

    FCartao->Mostrar(tcInformacao, QStringLiteral("Título"), corpo);
    // A title moves the body's top from 22 to 37. The first dark row found next, between 14 and
    // 24, belongs to the title above it.
    EXPECT_EQ(FCartao->RetanguloCorpo().Topo, 37);
    const QImage comTitulo = FCartao->grab().toImage();
    y = PrimeiraLinhaDeTexto(comTitulo, 56, 386);
    EXPECT_GE(y, 14);
    EXPECT_LE(y, 24);

    // The compact look ignores the title and centres its text's lines on the icon.
    FCartao->Mostrar(tcCompacto, QStringLiteral("Título"), corpo);
    const TRetangulo r = FCartao->RetanguloCorpo();
    // The body's first line is centred on the icon: its top plus half the height of FonteKit(12)
    // must be within 1 px of the icon centre's y.
    EXPECT_NEAR(r.Topo + QFontMetrics(FonteKit(12)).height() / 2.0, FCartao->CentroIcone().y(), 1);
    // The compact look's body starts at x 50, not 56.
    EXPECT_EQ(r.Esquerda, 50);
    EXPECT_GE(r.Topo, 8);
    EXPECT_LT(r.Topo, 45);
    const QImage compacto = FCartao->grab().toImage();
    y = PrimeiraLinhaDeTexto(compacto, 50, 386);
    EXPECT_GE(y, r.Topo);
    EXPECT_LE(y, r.Topo + 8);
    // On a card 20 px tall the top is held at 8, the lower bound checked above.
    FCartao->resize(400, 20);
    EXPECT_EQ(FCartao->RetanguloCorpo().Topo, 8);
}

// A card fitted to its texts ends under its last line: a short result leaves no empty band
// under it, a long one grows instead of losing its end, a narrower card takes more lines, and
// the icon keeps its room. The text's last row stands inside the card, over its margin.
TEST_F(Cartao, FittedToItsTextsEndsUnderItsLastLine) {
    // With fitting on, the card sets its own height after Mostrar. ShowAndHide, with fitting off,
    // shows the geometry left as it was.
    FCartao->DefinirAjusteAosTextos(true);
    const QString longo = QStringLiteral(
        "Confira a internet e tente de novo. Se o problema continuar, feche o programa, abra de "
        "novo e tente mais uma vez; o servidor pode estar em manutenção por alguns minutos.");
    struct Caso {
        int Tipo;
        QString Titulo, Texto;
        int Largura;
    } casos[] = {
        {tcSucesso, QStringLiteral("iFood conectado"),
         QStringLiteral("A loja está ligada ao iFood e autorizou o orvalis."), 400},
        {tcErro, QStringLiteral("Não consegui falar com o servidor"), longo, 400},
        {tcErro, QStringLiteral("Não consegui falar com o servidor"), longo, 260},
        {tcCompacto, QString(), QStringLiteral("Cada caixa escolhe a sua maquininha."), 400},
        {tcCompacto, QString(), longo, 300},
        {tcInformacao, QStringLiteral("Pronto"), QString(), 400},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Texto.left(20).toStdString() + " " + std::to_string(c.Largura));
        // Each case starts again at 90 px, so the height read after Mostrar comes from fitting
        // this case's texts, not from the previous case.
        FCartao->resize(c.Largura, 90);
        FCartao->Mostrar(c.Tipo, c.Titulo, c.Texto);
        EXPECT_EQ(FCartao->width(), c.Largura);
        // The height the card takes must equal what AlturaParaTextos reports for that width.
        EXPECT_EQ(FCartao->height(), FCartao->AlturaParaTextos(c.Largura));
        // The floor is 50 px for the compact kind and 60 px for the others.
        EXPECT_GE(FCartao->height(), c.Tipo == tcCompacto ? 50 : 60);
        const QImage foto = FCartao->grab().toImage();
        int ultima = -1;
        // ultima ends as the lowest dark row between x 50 and width−14, leaving out the border
        // rows at the top and bottom.
        for (int y = 1; y < foto.height() - 1; ++y)
            for (int x = 50; x < foto.width() - 14; ++x)
                if (foto.pixelColor(x, y).lightness() < 180) ultima = y;
        ASSERT_GT(ultima, 0);
        // At least 7 px between the last dark row and the bottom edge means the line is drawn
        // whole, above the margin.
        EXPECT_LE(ultima, FCartao->height() - 7) << "the last line is whole";
        // Only a card taller than its floor was sized by its text. Only then must the last row lie
        // within 24 px of the bottom, since a short text on a floor-height card may leave more
        // room under it.
        if (FCartao->height() > (c.Tipo == tcCompacto ? 50 : 60)) {
            EXPECT_GE(ultima, FCartao->height() - 24) << "no empty band under the last line";
        }
    }
    // Off, the card keeps the height it is given.
    FCartao->DefinirAjusteAosTextos(false);
    FCartao->resize(400, 110);
    FCartao->Mostrar(tcSucesso, QStringLiteral("Pronto"), QStringLiteral("Uma linha."));
    // With fitting off, the 110 px given by resize is kept.
    EXPECT_EQ(FCartao->height(), 110);
}

TEST_F(Cartao, HidingLeavesNoTraceOfOldTexts) {
    FCartao->Mostrar(tcErro, QStringLiteral("Um título bem comprido"),
                     QStringLiteral("Um texto comprido que ocupa a largura toda do cartão e "
                                    "desce para a segunda linha do aviso"));
    // Paints the long texts once before hiding, so any drawing kept from them already exists.
    FCartao->grab();
    FCartao->Esconder();
    FCartao->Mostrar(tcSucesso, QStringLiteral("Ok"), QStringLiteral("Feito"));
    const QImage depois = FCartao->grab().toImage();

    TCartaoAviso novo(FPai.get());
    novo.setGeometry(10, 110, 400, 90);
    novo.Mostrar(tcSucesso, QStringLiteral("Ok"), QStringLiteral("Feito"));
    // The reused card must match, pixel for pixel, a fresh card that never held the long texts.
    EXPECT_EQ(depois, novo.grab().toImage());
}

}  // namespace teste_ucartaoaviso
