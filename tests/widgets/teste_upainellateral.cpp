#include "widgets/upainellateral.h"

#include "ambiente.h"
#include "widgets/ucontroles.h"
#include "widgets/udesenho.h"
#include "widgets/uraio.h"

#include <QApplication>
#include <QEnterEvent>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

// Everything of this file lives in its own namespace, so that files compiled together
// never see each other's helpers.
namespace teste_upainellateral {

using namespace ov;

// Pixels of the hint's grey-green (green above red and blue): black or grey text and the
// blue focus ring never have it.
bool EhCorDica(const QColor& c) {
    return c.green() >= c.red() + 5 && c.green() > c.blue() && c.green() < 235;
}

int ContarPixelsDica(const QImage& img) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            if (EhCorDica(c)) ++n;
        }
    return n;
}

class Gaveta : public ov::teste::TTesteComAplicacao {
protected:
    void SetUp() override {
        TTesteComAplicacao::SetUp();
        FJanela = std::make_unique<QWidget>();
        FJanela->resize(1000, 700);
        FPagina = new TPainel(FJanela.get());
        FPagina->DefinirCor(Qt::white);
        FPagina->setGeometry(200, 50, 800, 650);
        FJanela->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(FJanela.get()));
    }
    void TearDown() override {
        FJanela.reset();
        TTesteComAplicacao::TearDown();
    }

    std::unique_ptr<QWidget> FJanela;
    TPainel* FPagina = nullptr;
};

TEST_F(Gaveta, ShortenedTitles) {
    const QFont f = FonteKit(22, 2);
    const QFontMetrics fm(f);
    const QString curto = QStringLiteral("Etiquetas");
    EXPECT_EQ(EncurtarTitulo(curto, f, fm.horizontalAdvance(curto)), curto);

    const QString longo = QStringLiteral("Estoque de Farinha de trigo especial tipo 1 5 kg");
    const QString r = EncurtarTitulo(longo, f, 200);
    ASSERT_TRUE(r.endsWith(QStringLiteral("...")));
    EXPECT_LE(fm.horizontalAdvance(r), 200);
    const QString prefixo = r.chopped(3);
    EXPECT_TRUE(longo.startsWith(prefixo));
    EXPECT_FALSE(prefixo.endsWith(QLatin1Char(' ')));
    // The longest prefix that fits: one more character would not.
    const QString maior = longo.left(prefixo.size() + 1);
    EXPECT_GT(fm.horizontalAdvance(maior + QStringLiteral("...")), 200);

    // Blanks before the dots are removed.
    const QString comBranco = QStringLiteral("Abc       defghijklmnop");
    const int ate = fm.horizontalAdvance(QStringLiteral("Abc     ..."));
    EXPECT_EQ(EncurtarTitulo(comBranco, f, ate), QStringLiteral("Abc..."));

    // Never below one character, and never half of a character outside the basic plane.
    EXPECT_EQ(EncurtarTitulo(QStringLiteral("W"), f, 1), QStringLiteral("W..."));
    EXPECT_EQ(EncurtarTitulo(QStringLiteral("WW"), f, 1), QStringLiteral("W..."));
    const QString emoji = QString::fromUtf8("A\xF0\x9F\x8E\x84\xF0\x9F\x8E\x84");
    const QString e = EncurtarTitulo(emoji, f, fm.horizontalAdvance(emoji) - 1);
    EXPECT_FALSE(e.chopped(3).back().isHighSurrogate());
}

TEST_F(Gaveta, OpensDockedAndClosesWithPermission) {
    TPainelLateral gaveta(FPagina, 440);
    EXPECT_FALSE(gaveta.EstaAberto());
    EXPECT_EQ(gaveta.Cabecalho->Cor(), CorRGB(0x1F86C6));
    EXPECT_EQ(gaveta.Corpo->Cor(), CorRGB(0xDCEAF6));
    EXPECT_EQ(gaveta.Titulo->geometry(), QRect(24, 13, 312, 30));
    EXPECT_EQ(gaveta.BotaoFechar->geometry(), QRect(384, 10, 36, 36));

    int mudancas = 0, perguntas = 0;
    bool deixar = false;
    gaveta.AoMudar = [&](TPainelLateral* g) {
        EXPECT_EQ(g, &gaveta);
        ++mudancas;
    };
    EXPECT_FALSE(gaveta.Fechar());  // closed: nothing happens, not even the question
    gaveta.PodeFechar = [&](TPainelLateral*) {
        ++perguntas;
        return deixar;
    };
    EXPECT_FALSE(gaveta.Fechar());
    EXPECT_EQ(perguntas, 0);
    EXPECT_EQ(mudancas, 0);

    gaveta.Abrir(QStringLiteral("Etiquetas"));
    EXPECT_TRUE(gaveta.EstaAberto());
    EXPECT_TRUE(gaveta.isVisible());
    EXPECT_EQ(gaveta.parentWidget(), FJanela.get());  // docked on the window, not the page
    EXPECT_EQ(gaveta.geometry(), QRect(560, 0, 440, 700));
    EXPECT_EQ(gaveta.Corpo->geometry(), QRect(0, 56, 440, 644));
    EXPECT_TRUE(gaveta.EstilosAplicados);
    EXPECT_EQ(gaveta.Titulo->text(), QStringLiteral("Etiquetas"));
    EXPECT_EQ(mudancas, 1);

    // Opening again only retitles and re-docks.
    FJanela->resize(900, 600);
    gaveta.Abrir(QStringLiteral("Estoque"));
    EXPECT_EQ(mudancas, 1);
    EXPECT_EQ(gaveta.Titulo->text(), QStringLiteral("Estoque"));
    EXPECT_EQ(gaveta.geometry(), QRect(460, 0, 440, 600));

    EXPECT_TRUE(gaveta.Fechar());  // refused: still open, and it counts as open
    EXPECT_EQ(perguntas, 1);
    EXPECT_TRUE(gaveta.EstaAberto());
    EXPECT_EQ(mudancas, 1);

    deixar = true;
    EXPECT_TRUE(gaveta.Fechar());
    EXPECT_FALSE(gaveta.EstaAberto());
    EXPECT_EQ(mudancas, 2);
    EXPECT_FALSE(gaveta.Fechar());
    EXPECT_EQ(mudancas, 2);

    // The round button closes it too.
    gaveta.Abrir(QStringLiteral("Importar"));
    EXPECT_EQ(mudancas, 3);
    QTest::mouseClick(gaveta.BotaoFechar, Qt::LeftButton);
    EXPECT_FALSE(gaveta.EstaAberto());
    EXPECT_EQ(mudancas, 4);

    // A long title is cut to the label.
    gaveta.Abrir(QStringLiteral("Fornecedor Distribuidora de Alimentos Boa Esperança Ltda"));
    EXPECT_TRUE(gaveta.Titulo->text().endsWith(QStringLiteral("...")));
    EXPECT_LE(QFontMetrics(gaveta.Titulo->font()).horizontalAdvance(gaveta.Titulo->text()),
              gaveta.Titulo->width());
}

TEST_F(Gaveta, DrawerPixels) {
    TPainelLateral gaveta(FPagina, 440);
    gaveta.Abrir(QStringLiteral("Etiquetas"));
    QImage img = gaveta.grab().toImage();
    EXPECT_EQ(img.pixelColor(10, 10), CorRGB(0x1F86C6));
    EXPECT_EQ(img.pixelColor(430, 50), CorRGB(0x1F86C6));
    EXPECT_EQ(img.pixelColor(10, 60), CorRGB(0xDCEAF6));
    EXPECT_EQ(img.pixelColor(220, 650), CorRGB(0xDCEAF6));
    // The close button: a disc around a white cross.
    const QPoint centro(384 + 18, 10 + 18);
    EXPECT_EQ(img.pixelColor(centro + QPoint(-10, 0)), CorRGB(0x4AA0DA));
    EXPECT_EQ(img.pixelColor(centro), QColor(Qt::white));
    EXPECT_EQ(img.pixelColor(384, 10), CorRGB(0x1F86C6));  // outside the disc
    QEnterEvent entrar(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(gaveta.BotaoFechar, &entrar);
    EXPECT_TRUE(gaveta.EmHover);
    img = gaveta.grab().toImage();
    EXPECT_EQ(img.pixelColor(centro + QPoint(-10, 0)), CorRGB(0x7CC0EC));
    QEvent sair(QEvent::Leave);
    QApplication::sendEvent(gaveta.BotaoFechar, &sair);
    EXPECT_FALSE(gaveta.EmHover);
}

TEST_F(Gaveta, HintsShowOnlyWhileEmpty) {
    QLineEdit* edit = CriarCampo(FPagina, 20, 20, 300, false);
    QWidget* anel = edit->parentWidget();
    auto foto = [&] { return FPagina->grab(anel->geometry()).toImage(); };
    EXPECT_EQ(ContarPixelsDica(foto()), 0);

    DefinirDica(edit, QStringLiteral("Nome do cliente"));
    TDicaTexto* dica = ObterDica(edit);
    ASSERT_NE(dica, nullptr);
    EXPECT_EQ(dica->objectName(), QStringLiteral("ovDica"));
    EXPECT_GT(ContarPixelsDica(foto()), 20);

    edit->setText(QStringLiteral("Ana"));
    EXPECT_EQ(ContarPixelsDica(foto()), 0);
    edit->clear();
    const int comDica = ContarPixelsDica(foto());
    EXPECT_GT(comDica, 20);

    // Twice: the text changes, nothing is installed again.
    DefinirDica(edit, QStringLiteral("Nome"));
    EXPECT_EQ(ObterDica(edit), dica);
    EXPECT_EQ(edit->findChildren<TDicaTexto*>().size(), 1);
    EXPECT_EQ(dica->Texto, QStringLiteral("Nome"));
    EXPECT_LT(ContarPixelsDica(foto()), comDica);

    // The hint is centred on the frame: its pixels lie around the frame's middle row.
    const QImage img = foto();
    int topo = 100, baixo = -1;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 12; x < 200; ++x) {
            const QColor c = img.pixelColor(x, y);
            if (EhCorDica(c)) {
                topo = std::min(topo, y);
                baixo = std::max(baixo, y);
            }
        }
    EXPECT_NEAR((topo + baixo) / 2.0, 19, 3);

    DefinirDica(nullptr, QStringLiteral("x"));  // no edit: nothing
}

TEST_F(Gaveta, SearchHintsKeepTheMagnifierMargin) {
    QLineEdit* edit = CriarCampo(FPagina, 20, 20, 300, false);
    auto* anel = static_cast<TAnelCampo*>(edit->parentWidget());
    anel->DefinirCor(CorRGB(0x123456));
    DefinirDicaBusca(edit, QStringLiteral("Buscar produto"));
    EXPECT_EQ(anel->Cor(), CorRGB(0xE6F1FA));  // the standard fill on a white page
    EXPECT_EQ(edit->palette().color(QPalette::Base), CorRGB(0xE6F1FA));
    ASSERT_NE(ObterDica(edit), nullptr);
    EXPECT_TRUE(ObterDica(edit)->ComLupa);
    EXPECT_EQ(edit->textMargins().left(), 24);
    edit->setTextMargins(0, 0, 0, 0);
    edit->setFont(FonteKit(18));  // a font change puts the margin back
    EXPECT_EQ(edit->textMargins().left(), 24);

    // The magnifier stays while text is typed; the hint goes.
    edit->setText(QStringLiteral("arroz"));
    const QImage img = FPagina->grab(anel->geometry()).toImage();
    int lupa = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 12; x < 12 + 18; ++x) {
            const QColor c = img.pixelColor(x, y);
            if (EhCorDica(c)) ++lupa;
        }
    EXPECT_GT(lupa, 10);
}

TEST_F(Gaveta, ReapplyingStylesIsIdempotent) {
    TPainel caixa(FPagina);
    caixa.setGeometry(10, 10, 300, 200);
    auto* interno = new TPainel(&caixa);
    interno->setGeometry(10, 10, 200, 100);
    DefinirRaio(interno, 12);
    AplicarRaio(interno, 3);  // something changed the radius behind the Tag's back
    auto* semTag = new TPainel(&caixa);
    AplicarRaio(semTag, 7);
    auto* edit = new QLineEdit(interno);
    DefinirDica(edit, QStringLiteral("Código"));

    ReaplicarEstilos(&caixa);
    EXPECT_EQ(ObterRaio(interno), 12);
    EXPECT_EQ(ObterRaio(semTag), 7);  // without a Tag the radius is left alone
    ReaplicarEstilos(&caixa);
    EXPECT_EQ(ObterRaio(interno), 12);
    EXPECT_EQ(edit->findChildren<TDicaTexto*>().size(), 1);
    EXPECT_EQ(ObterDica(edit)->Texto, QStringLiteral("Código"));
    ReaplicarEstilos(nullptr);
}

// A page shares its width with an open drawer only while that leaves it its minimum.
TEST_F(Gaveta, APageNarrowerThanItsMinimumKeepsItsWidthUnderTheDrawer) {
    auto* gaveta = new TPainelLateral(FPagina, 440);
    const struct {
        bool Aberta;
        int Pagina;
        int Minima;
        int Esperada;
    } casos[] = {
        {false, 1156, 700, 1156}, {true, 1156, 700, 716}, {true, 1139, 700, 1139},
        {true, 1140, 700, 700},   {true, 814, 700, 814},  {false, 814, 700, 814},
    };
    for (const auto& c : casos) {
        if (c.Aberta)
            gaveta->Abrir(QStringLiteral("Filtros"));
        else
            gaveta->Fechar();
        EXPECT_EQ(LarguraAoLadoDaGaveta(c.Pagina, gaveta, c.Minima), c.Esperada)
            << c.Aberta << " " << c.Pagina;
    }
    EXPECT_EQ(LarguraAoLadoDaGaveta(900, nullptr, 700), 900);
    // The drawer keeps the page's minimum for the window, open or closed.
    gaveta->Fechar();
    LarguraAoLadoDaGaveta(1156, gaveta, 640);
    EXPECT_EQ(gaveta->LarguraMinimaPagina, 640);
}

}  // namespace teste_upainellateral
