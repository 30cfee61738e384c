/*
 * Google Test cases for the widget kit's controls. Pure functions (hover colour, icon chosen by
 * caption, caption shortening, hyphen joining) are checked against tables of inputs and expected
 * results. The widget tests run in the Controles fixture, which builds a white panel inside a
 * shown window, creates fields, buttons and notices on it, and then checks their geometry, state
 * and grabbed pixels. Processar flushes queued events, so focus changes and repaints have happened
 * before an assertion reads them, and TContadorPintura counts paint events to show whether a call
 * caused a repaint.
 */
#include "widgets/ucontroles.h"

#include "ambiente.h"
#include "widgets/udesenho.h"
#include "widgets/uraio.h"

#include <QApplication>
#include <QEnterEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

// Everything of this file lives in its own namespace, so that files compiled together
// never see each other's helpers.
namespace teste_ucontroles {

using namespace ov;

// Builds each test literal from UTF-8 bytes explicitly, so accented captions such as "Sugestões"
// reach the code under test as the intended characters.
QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// How many paint events a widget gets.
class TContadorPintura : public QObject {
public:
    // Incremented by the filter; tests read it before and after a change and compare the counts.
    int Pinturas = 0;

protected:
    // Returns false so the paint event still reaches the widget; returning true would swallow it
    // and the widget would stop drawing.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++Pinturas;
        return false;
    }
};

// Delivers events already posted, then runs the loop once, so that events those produce are also
// handled before the caller asserts.
void Processar() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// Per the case comments, an average channel value above 200 counts as light and turns bluish,
// while any other colour goes 20% darker with truncation: 0x2E9CDB is (46,156,219), average 140,
// giving 36.8, 124.8 and 175.2, truncated to (36,124,175); 200 grey gives 160.
TEST(CalcularCorHover, LightColoursTurnBlueDarkOnesDarker) {
    struct Caso {
        QColor Entrada, Esperado;
    } casos[] = {
        {QColor(255, 255, 255), QColor(210, 234, 248)},
        {CorRGB(0x2E9CDB), QColor(36, 124, 175)},        // average 140: 20% darker
        {QColor(201, 201, 201), QColor(167, 192, 204)},  // truncation toward zero both ways
        {QColor(200, 200, 200), QColor(160, 160, 160)},  // average 200 is not light
        {QColor(0, 0, 0), QColor(0, 0, 0)},
        {CorRGB(0xE6F1FA), QColor(190, 223, 244)},
    };
    // Streams the input's name so a failing case says which colour it was.
    for (const auto& c : casos)
        EXPECT_EQ(CalcularCorHover(c.Entrada), c.Esperado) << c.Entrada.name().toStdString();
}

// The rules apply in order and the first match wins; the cases with two keywords pin that
// precedence, and an empty expected icon means no icon at all.
TEST(ObterIconeBotao, RulesInOrder) {
    struct Caso {
        const char* Legenda;
        std::string_view Icone;
    } casos[] = {
        {"Sugestões", icones::Lampada},
        {"Enviar no WhatsApp", icones::Balao},      // "whatsapp" wins over "enviar"
        {"Salvar e imprimir", icones::Impressora},  // "imprimir" anywhere wins over "salvar"
        {"Salvar horários", icones::Disquete},
        {"Guardar", icones::Disquete},         // the settings dialogs' confirm, as "Salvar"
        {"PDF do pedido", icones::Documento},  // ASCII lower-casing gives "pdf do pedido"
        {"Abrir DANFE", icones::Documento},
        {"Pagar com Pix", icones::Losangos},  // "pix" (rule 6) before "pagar" (rule 34)
        {"Gerar boleto", icones::CodigoBarras},
        {"Copiar link", icones::Folhas},
        {"Voltar", icones::SetaEsquerda},
        {"Vendas", icones::SetaEsquerda},
        {"Excluir", icones::Lixeira},
        {"Cancelar", icones::Xis},
        {"Descartar", icones::Xis},
        {"Fechar", icones::Xis},
        {"Marcar como pago", icones::Visto},
        {"Marcar todos", icones::CaixaMarcada},
        {"Já autorizei", icones::Visto},
        {"Ligar todos", icones::Visto},
        {"Buscar", icones::Lupa},
        {"Tentar de novo", icones::SetasCirculares},
        {"Mandar", icones::Aviao},
        {"Conectar iFood", icones::Elo},
        {"Subir planilha", icones::BandejaSubir},
        {"Baixar lista", icones::BandejaBaixar},
        {"Novo item", icones::Mais},
        {"Iniciar compra", icones::Mais},
        {"Emitir NFC-e", icones::Recibo},
        {"Mostrar mais", icones::ChevronBaixo},
        {"Configurações", icones::Controles},
        {"Pausar loja", icones::Pausa},
        {"Hoje", icones::Calendario},
        {"Dar entrada", icones::Caixa},
        {"Foto", icones::Imagem},
        {"Linha do tempo", icones::Relogio},
        {"Itens em promoção", icones::Etiqueta},
        {"Comprar", icones::Carrinho},
        {"Vovoru Ridi", icones::Carrinho},
        {"PROMOÇÃO", ""},  // non-ASCII capitals are not lowered
        {"Ok", ""},
        {"V", ""},  // one character: never an icon
        {"", ""},
        {"Abrir PDF", icones::Documento},
    };
    // Icone is a string_view, so it is turned into a std::string to compare with the returned
    // path.
    for (const auto& c : casos)
        EXPECT_EQ(ObterIconeBotao(U(c.Legenda)), std::string(c.Icone)) << c.Legenda;
    // The quoted icons keep their exact path data.
    EXPECT_EQ(icones::Mais, "M12 5v14M5 12h14");
    EXPECT_EQ(icones::Xis, "M18 6L6 18M6 6l12 12");
    EXPECT_EQ(icones::Visto, "M5 12l5 5L20 7");
}

// Known long captions map to short forms, and a "+" followed by whitespace is stripped along with
// surrounding spaces; "+Novo" has no space and stays. Any other caption comes back unchanged.
TEST(EncurtarLegenda, LongCaptionsAndPlusPrefix) {
    struct Caso {
        const char* Entrada;
        const char* Esperado;
    } casos[] = {
        {"Abrir DANFE (imprimir ou salvar em PDF)", "DANFE"},
        {"Completar NCM pelo código de barras", "Completar NCM"},
        {"Imprimir…", "Imprimir"},
        {"Imprimir...", "Imprimir..."},  // three dots are not the ellipsis character
        {"‹  Voltar às compras", "Voltar"},
        {"Linha do tempo da carteira  ›", "Linha do tempo"},
        {"+  Nova embalagem (caixa, meia caixa, saco…)", "Nova embalagem"},
        {"+ Nova categoria", "Nova categoria"},
        {"+  Cadastrar fornecedor novo", "Novo fornecedor"},
        {"+ Novo item", "Novo item"},
        {"+   Algo  ", "Algo"},
        {"+Novo", "+Novo"},
        {"abrir pdf para imprimir", "abrir pdf para imprimir"},  // compared case-sensitively
        {"Abrir a Vovoru Ridi", "Vovoru Ridi"},
        {"Qualquer", "Qualquer"},
    };
    // Expected values also go through U, so accented results compare as the same UTF-8 text.
    for (const auto& c : casos)
        EXPECT_EQ(EncurtarLegenda(U(c.Entrada)), U(c.Esperado)) << c.Entrada;
}

// Gives every widget test a fresh 600 x 400 window with a white TPainel covering it, so pixel
// checks of rounded corners read that white.
class Controles : public ov::teste::TTesteComAplicacao {
protected:
    // The base SetUp runs first because widgets need the application it provides; the window must
    // be exposed before any grab returns real pixels.
    void SetUp() override {
        TTesteComAplicacao::SetUp();
        FJanela = std::make_unique<QWidget>();
        FJanela->resize(600, 400);
        FPainel = new TPainel(FJanela.get());
        FPainel->DefinirCor(Qt::white);
        FPainel->setGeometry(0, 0, 600, 400);
        FJanela->show();
        // An ASSERT in SetUp stops the test here, before any widget check runs against a window
        // that never appeared.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(FJanela.get()));
    }
    // The window goes before the base TearDown, so every child widget is destroyed while the
    // application still exists.
    void TearDown() override {
        FJanela.reset();
        TTesteComAplicacao::TearDown();
    }
    // What the control looks like on its parent (its corners show the parent).
    static QImage Foto(QWidget* w) {
        return w->parentWidget() ? w->parentWidget()->grab(w->geometry()).toImage()
                                 : w->grab().toImage();
    }

    // Owns the window; every control the tests create is parented under it and dies with it.
    std::unique_ptr<QWidget> FJanela;
    TPainel* FPainel = nullptr;
};

// The field background is pale blue on a white or unfilled panel and white on a coloured one; a
// null parent also gives white.
TEST_F(Controles, FieldFrameColourAndEditPlacement) {
    EXPECT_EQ(CorDeFundoCampo(nullptr), QColor(Qt::white));
    EXPECT_EQ(CorDeFundoCampo(FPainel), CorRGB(0xE6F1FA));
    TPainel azul(FPainel);
    azul.DefinirCor(CorRGB(0x2E9CDB));
    EXPECT_EQ(CorDeFundoCampo(&azul), QColor(Qt::white));
    TPainel semCor(FPainel);  // a panel without fill shows its parent's white
    EXPECT_EQ(CorDeFundoCampo(&semCor), CorRGB(0xE6F1FA));

    // The edit sits inside a TAnelCampo 38 high whose Tag is 19, half its height, and is inset 12
    // on each side (300 - 24 = 276) and 9 from the top; true yields right alignment.
    QLineEdit* edit = CriarCampo(FPainel, 20, 30, 300, true);
    auto* anel = qobject_cast<TAnelCampo*>(edit->parentWidget());
    ASSERT_NE(anel, nullptr);
    EXPECT_EQ(anel->geometry(), QRect(20, 30, 300, 38));
    EXPECT_EQ(anel->Tag, 19);
    EXPECT_EQ(anel->Cor(), CorRGB(0xE6F1FA));
    EXPECT_EQ(edit->geometry(), QRect(12, 9, 276, 22));
    EXPECT_FALSE(edit->hasFrame());
    EXPECT_EQ(edit->font().pixelSize(), 16);
    EXPECT_TRUE(edit->alignment() & Qt::AlignRight);

    // A 20 px font makes the edit 25 high, re-centred in the 38 ring: (38 - 25) / 2 + 1 = 7.
    AjustarFonteCampo(edit, 20);
    EXPECT_EQ(edit->font().pixelSize(), 20);
    EXPECT_EQ(edit->geometry(), QRect(12, (38 - 25) / 2 + 1, 276, 25));

    // The label gets a fixed height of 18 with a bold 13 px font in dark grey, whatever width is
    // passed.
    QLabel* rotulo = CriarRotulo(FPainel, 20, 8, 200, QStringLiteral("Nome"));
    EXPECT_EQ(rotulo->geometry(), QRect(20, 8, 200, 18));
    EXPECT_EQ(rotulo->font().pixelSize(), 13);
    EXPECT_TRUE(rotulo->font().bold());
    EXPECT_EQ(rotulo->palette().color(QPalette::WindowText), QColor(51, 51, 51));
}

TEST_F(Controles, FieldRingFollowsTheFocus) {
    QLineEdit* a = CriarCampo(FPainel, 20, 30, 300, false);
    QLineEdit* b = CriarCampo(FPainel, 20, 90, 300, false);
    auto* anelA = static_cast<TAnelCampo*>(a->parentWidget());
    auto* anelB = static_cast<TAnelCampo*>(b->parentWidget());
    // CriarCampo already bound this field, so the second call must not change how the ring draws
    // or reacts.
    LigarAnelFoco(a);  // binding twice changes nothing
    // Focus only moves in an active window, so the test waits for activation before calling
    // setFocus.
    FJanela->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(FJanela.get()));

    const QColor palido = CorRGB(0xE6F1FA), anel = CorRGB(0x7CC0EC);
    // Unfocused, the border rows show the same pale fill as the edit, and the corner pixel shows
    // the white parent.
    QImage img = Foto(anelA);
    EXPECT_EQ(img.pixelColor(150, 1), palido);
    EXPECT_EQ(img.pixelColor(150, 2), palido);
    EXPECT_EQ(img.pixelColor(150, 20), palido);          // inside the edit: the same fill
    EXPECT_EQ(img.pixelColor(0, 0), QColor(Qt::white));  // the rounded corner shows the parent

    // Focused, rows 1, 2 and 36 and column 2 take the ring colour, while row 4 and the middle keep
    // the pale fill, so the ring is a thin band at the edge.
    a->setFocus();
    Processar();
    EXPECT_TRUE(anelA->Focado);
    EXPECT_FALSE(anelB->Focado);
    img = Foto(anelA);
    EXPECT_EQ(img.pixelColor(150, 1), anel);
    EXPECT_EQ(img.pixelColor(150, 2), anel);
    EXPECT_EQ(img.pixelColor(150, 36), anel);
    EXPECT_EQ(img.pixelColor(2, 19), anel);
    EXPECT_EQ(img.pixelColor(150, 4), palido);
    EXPECT_EQ(img.pixelColor(150, 20), palido);

    // Moving the focus to b must clear A's flag and repaint its border pale.
    b->setFocus();
    Processar();
    EXPECT_FALSE(anelA->Focado);
    EXPECT_TRUE(anelB->Focado);
    EXPECT_EQ(Foto(anelA).pixelColor(150, 1), palido);
}

// A name longer than its field, left with the cursor at its end, shows from its first letter
// once the focus moves on (a picked customer's name read "adaria Pão Quente ME").
TEST_F(Controles, AFieldLeftShowsItsTextFromTheStart) {
    // A field only 120 wide, so the long name cannot fit and must scroll.
    QLineEdit* a = CriarCampo(FPainel, 20, 30, 120, false);
    QLineEdit* b = CriarCampo(FPainel, 20, 90, 120, false);
    FJanela->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(FJanela.get()));
    // The cursor's on-screen x comes from the input-method cursor rectangle, which reflects how
    // far the text is scrolled.
    auto cursorX = [a] { return a->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x(); };
    a->setFocus();
    a->setText(QStringLiteral("Padaria Pão Quente ME e Filhos"));
    Processar();
    (void)a->grab();  // the edit scrolls its text while it paints
    // With focus and the cursor at the end, the text has scrolled and the cursor sits right of the
    // middle.
    EXPECT_GT(cursorX(), a->width() / 2);
    b->setFocus();
    Processar();
    (void)a->grab();
    // After the focus leaves, the cursor is back at position 0 near the left edge, and the text
    // itself is unchanged.
    EXPECT_EQ(a->cursorPosition(), 0);
    EXPECT_LT(cursorX(), 4);
    EXPECT_EQ(a->text(), QStringLiteral("Padaria Pão Quente ME e Filhos"));
}

// A field created as a pill keeps radius = half height on every resize (30 → 15, 50 → 25), while
// an explicitly set small radius stays fixed.
TEST_F(Controles, PillsStayPillsAndSmallRadiiStay) {
    QLineEdit* edit = CriarCampo(FPainel, 20, 30, 300, false);
    auto* anel = static_cast<TAnelCampo*>(edit->parentWidget());
    anel->resize(300, 30);
    EXPECT_EQ(anel->Tag, 15);
    EXPECT_EQ(ObterRaio(anel), 15);
    anel->resize(300, 50);  // grows again: still a pill
    EXPECT_EQ(anel->Tag, 25);
    EXPECT_EQ(ObterRaio(anel), 25);

    // Built directly rather than through CriarCampo, then given radius 5 before any resize, so it
    // never started as a pill.
    TAnelCampo pequeno(FPainel);
    pequeno.show();
    pequeno.setGeometry(0, 0, 200, 38);
    DefinirRaio(&pequeno, 5);
    pequeno.resize(200, 30);
    EXPECT_EQ(pequeno.Tag, 5);
    pequeno.resize(200, 60);
    EXPECT_EQ(pequeno.Tag, 5);

    // A 44 high button starts as a pill with Tag 22 and follows its height until code sets a
    // radius.
    TBotaoHover* botao =
        CriarBotao(FPainel, 10, 10, 200, 44, QStringLiteral("Ok"), Qt::white, Qt::black, nullptr);
    EXPECT_EQ(botao->Tag, 22);
    botao->resize(200, 30);
    EXPECT_EQ(botao->Tag, 15);
    botao->resize(200, 44);
    EXPECT_EQ(botao->Tag, 22);
    DefinirRaio(botao, 6);  // a radius set by code between resizes is respected
    botao->resize(200, 40);
    EXPECT_EQ(botao->Tag, 6);
}

// The shown caption depends on height: at 27 the long caption is kept, at 28 it is shortened; at
// 36 "+ Novo item" loses its plus while "+ Xyzzy" keeps it, and at 20 neither is shortened.
TEST_F(Controles, ButtonFactoryCaptionsAndColours) {
    struct Caso {
        const char* Legenda;
        int Altura;
        const char* Mostrada;
    } casos[] = {
        {"Salvar horários no iFood", 27, "Salvar horários no iFood"},
        {"Salvar horários no iFood", 28, "Salvar horários"},
        {"+ Novo item", 36, "Novo item"},
        {"+ Xyzzy", 36, "+ Xyzzy"},
        {"+ Novo item", 20, "+ Novo item"},
    };
    for (const auto& c : casos) {
        TBotaoHover* b =
            CriarBotao(FPainel, 0, 0, 300, c.Altura, U(c.Legenda), Qt::white, Qt::black, nullptr);
        EXPECT_EQ(b->Legenda(), U(c.Mostrada)) << c.Legenda << " " << c.Altura;
        // Each loop button is deleted so the buttons do not pile up on the panel.
        delete b;
    }

    int cliques = 0;
    // The stored colour is 0xC6DFF3 rather than the pale 0xE6F1FA that was passed in; the font
    // colour is kept as given.
    TBotaoHover* b = CriarBotao(FPainel, 10, 20, 180, 40, QStringLiteral("Ok"), CorRGB(0xE6F1FA),
                                CorRGB(0x1F86C6), [&](TPainel*) { ++cliques; });
    EXPECT_EQ(b->Cor(), CorRGB(0xC6DFF3));
    EXPECT_EQ(b->CorFonte(), CorRGB(0x1F86C6));
    EXPECT_EQ(b->geometry(), QRect(10, 20, 180, 40));
    EXPECT_EQ(b->font().pixelSize(), 16);
    EXPECT_TRUE(b->font().bold());
    EXPECT_EQ(b->cursor().shape(), Qt::PointingHandCursor);
    // One left click must call the callback exactly once.
    QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_EQ(cliques, 1);
}

TEST_F(Controles, HoverColourComesAndGoes) {
    TBotaoHover* b = CriarBotao(FPainel, 10, 20, 180, 40, QStringLiteral("Ok"), CorRGB(0x2E9CDB),
                                Qt::white, nullptr);
    QEnterEvent entrar(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QEvent sair(QEvent::Leave);
    // Entering switches to CalcularCorHover of the base colour, (36,124,175) as traced above, both
    // in Cor() and in the painted pixels.
    QApplication::sendEvent(b, &entrar);
    EXPECT_TRUE(b->EmHover);
    EXPECT_EQ(b->Cor(), QColor(36, 124, 175));
    EXPECT_EQ(Foto(b).pixelColor(90, 3), QColor(36, 124, 175));
    QApplication::sendEvent(b, &sair);
    EXPECT_FALSE(b->EmHover);
    EXPECT_EQ(b->Cor(), CorRGB(0x2E9CDB));

    // A colour set by code while hovered survives the leave.
    QApplication::sendEvent(b, &entrar);
    // A colour set during hover must survive the leave instead of being replaced by the colour
    // saved on entry.
    b->DefinirCor(CorRGB(0x00AA00));
    QApplication::sendEvent(b, &sair);
    EXPECT_EQ(b->Cor(), CorRGB(0x00AA00));
}

TEST_F(Controles, IconButtonsPaintTheIconOnlyWhenItFits) {
    // A button with an icon paints differently from the plain panel of the same caption; a
    // narrow one (width - 16 < text + icon + 7) paints exactly as the plain panel.
    auto plano = [&](TBotaoHover* b) {
        TPainel p(FPainel);
        p.setGeometry(b->geometry());
        p.DefinirCor(b->Cor());
        p.DefinirLegenda(b->Legenda());
        p.setFont(b->font());
        p.DefinirCorFonte(b->CorFonte());
        DefinirRaio(&p, b->Tag);
        p.show();
        b->hide();  // the corners must show the parent, not the button below
        const QImage img = Foto(&p);
        b->show();
        return img;
    };
    TBotaoHover* largo = CriarBotao(FPainel, 10, 10, 220, 40, QStringLiteral("Salvar"),
                                    CorRGB(0x2E9CDB), Qt::white, nullptr);
    const QImage imgLargo = Foto(largo);
    EXPECT_NE(imgLargo, plano(largo));
    EXPECT_EQ(imgLargo.pixelColor(110, 3), CorRGB(0x2E9CDB));

    const int tw = QFontMetrics(largo->font()).horizontalAdvance(QStringLiteral("Salvar"));
    // Icon size is 45% of the height: 40 * 45 / 100 = 18.
    const int s = 40 * 45 / 100;
    // Width tw + 18 + 7 + 15 gives width - 16 = tw + 24, one short of text + icon + 7, so no icon;
    // one pixel wider is just enough.
    TBotaoHover* estreito =
        CriarBotao(FPainel, 10, 60, tw + s + 7 + 15, 40, QStringLiteral("Salvar"), CorRGB(0x2E9CDB),
                   Qt::white, nullptr);
    EXPECT_EQ(Foto(estreito), plano(estreito));
    TBotaoHover* justo = CriarBotao(FPainel, 10, 110, tw + s + 7 + 16, 40, QStringLiteral("Salvar"),
                                    CorRGB(0x2E9CDB), Qt::white, nullptr);
    EXPECT_NE(Foto(justo), plano(justo));

    // Disabled buttons and low ones have no icon.
    largo->setEnabled(false);
    EXPECT_EQ(Foto(largo), plano(largo));
}

TEST_F(Controles, PlusButtonPixels) {
    int cliques = 0;
    // The plus button is square, with the size argument as both width and height, and uses the
    // caption only as its tooltip.
    TBotaoNovo* b = CriarBotaoNovo(FPainel, 40, 40, 36, QStringLiteral("Novo produto"),
                                   [&](TPainel*) { ++cliques; });
    EXPECT_EQ(b->geometry(), QRect(40, 40, 36, 36));
    EXPECT_EQ(b->toolTip(), QStringLiteral("Novo produto"));
    QImage img = Foto(b);
    // The centre and the arm pixels are the white plus, (8, 8) is the blue disc, and the corner
    // shows the parent.
    EXPECT_EQ(img.pixelColor(18, 18), QColor(Qt::white));  // the plus
    EXPECT_EQ(img.pixelColor(11, 17), QColor(Qt::white));
    EXPECT_EQ(img.pixelColor(18, 11), QColor(Qt::white));
    EXPECT_EQ(img.pixelColor(8, 8), CorRGB(0x2E9CDB));
    EXPECT_EQ(img.pixelColor(0, 0), QColor(Qt::white));  // outside the disc: the parent
    QEnterEvent entrar(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(b, &entrar);
    EXPECT_TRUE(b->EmHover);
    // Hover darkens the disc to 0x1670A8.
    EXPECT_EQ(Foto(b).pixelColor(8, 8), CorRGB(0x1670A8));
    QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_EQ(cliques, 1);
}

TEST_F(Controles, NetworkPillRepaintsOnlyOnChange) {
    TAvisoRede rede(FPainel);
    EXPECT_EQ(rede.size(), QSize(460, 28));
    rede.show();
    Processar();
    TContadorPintura contador;
    // The filter goes on after the first show has been processed, so only paints caused by later
    // calls are counted.
    rede.installEventFilter(&contador);
    rede.DefinirTexto(QStringLiteral("Sem internet"));
    Processar();
    const int depoisDoTexto = contador.Pinturas;
    EXPECT_GE(depoisDoTexto, 1);
    // Repeating the same text and clickable value must not repaint, which shows both setters
    // compare with the current state first.
    rede.DefinirTexto(QStringLiteral("Sem internet"));
    rede.DefinirClicavel(0);
    Processar();
    EXPECT_EQ(contador.Pinturas, depoisDoTexto);
    rede.DefinirClicavel(1);
    Processar();
    EXPECT_GT(contador.Pinturas, depoisDoTexto);

    // Both modes draw their amber icon in the 24 x 24 box and the text from x = 30.
    auto contarTinta = [](const QImage& img, int x0, int x1) {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = x0; x < x1; ++x) {
                const QColor c = img.pixelColor(x, y);
                if (c.red() > c.blue() + 60) ++n;
            }
        return n;
    };
    QImage img = Foto(&rede);
    // In clickable mode the icon box holds the amber arrow, and the text begins at x = 30 with
    // nothing in between.
    EXPECT_EQ(img.pixelColor(12, 2 + 12), QColor(180, 83, 9));  // the arrow's shaft
    EXPECT_GT(contarTinta(img, 30, 200), 20);
    EXPECT_EQ(contarTinta(img, 24, 30), 0);
    rede.DefinirClicavel(0);
    img = Foto(&rede);
    // In the other mode the icon box still holds amber ink, while (1, 3) stays white.
    EXPECT_GT(contarTinta(img, 0, 24), 20);
    EXPECT_EQ(img.pixelColor(1, 1 + 2), QColor(Qt::white));

    // The attention notice is 400 x 26; the checked pixels show its yellow, a black mark and white
    // at (26, 13).
    TAvisoAtencao atencao(FPainel);
    EXPECT_EQ(atencao.size(), QSize(400, 26));
    atencao.DefinirTexto(QStringLiteral("Atenção"));
    atencao.show();
    img = Foto(&atencao);
    EXPECT_EQ(img.pixelColor(8, 1 + 17), CorRGB(0xFFB900));
    EXPECT_EQ(img.pixelColor(12, 1 + 12), QColor(Qt::black));
    EXPECT_EQ(img.pixelColor(26, 13), QColor(Qt::white));
}

// A hyphen inside a word is held to the letter after it; one that is no word's stays free.
TEST(JuntarHifens, OnlyHyphensInsideWords) {
    // U+200D, the zero-width joiner, inserted right after each joined hyphen.
    const QString j(QChar(0x200D));
    const struct {
        const char* Texto;
        QString Esperado;
    } casos[] = {
        {"Radar de NF-e, aba Imposto", U("Radar de NF-") + j + U("e, aba Imposto")},
        {"NFC-e e NF-e", U("NFC-") + j + U("e e NF-") + j + U("e")},
        {"Cupom (NFC-e)", U("Cupom (NFC-") + j + U("e)")},
        {"de 10-20 itens", U("de 10-") + j + U("20 itens")},
        {"a - b", U("a - b")},
        {"-5 e 5-", U("-5 e 5-")},
        {"sem hífen", U("sem hífen")},
        {"", U("")},
    };
    for (const auto& c : casos)
        EXPECT_EQ(JuntarHifens(U(c.Texto)), c.Esperado) << c.Texto;
}

// The kit's wrapping label never breaks "NF-e" at its hyphen: it draws and measures the lines a
// label with the breaks put by hand draws, while Qt alone would end a line on "NF-". The
// joiner draws nothing: the same words on one line paint the same pixels.
TEST_F(Controles, AWrappingLabelKeepsHyphenatedWordsWhole) {
    // Three labels share one font and width: the kit's hyphen-joining label, one with hand-placed
    // line breaks, and a plain wrapping QLabel.
    QWidget janela;
    janela.resize(400, 200);
    QLabel* kit = CriarTextoLivre(&janela, 13, false, Qt::black, true);
    kit->setText(U("Radar de NF-e, aba Imposto"));
    QLabel* maos = CriarTextoLivre(&janela, 13, false, Qt::black, false);
    maos->setText(U("Radar de\nNF-e, aba\nImposto"));
    QLabel qt(&janela);
    qt.setFont(kit->font());
    qt.setWordWrap(true);
    qt.setText(kit->text());
    // At 80 px the caption must wrap onto three lines.
    const int largura = 80;
    for (QLabel* l : {kit, maos, static_cast<QLabel*>(&qt)})
        l->setGeometry(0, 0, largura, 60);
    // Plain Qt and the kit need the same height, so a difference in pixels comes from where the
    // lines break.
    ASSERT_EQ(qt.heightForWidth(largura), kit->heightForWidth(largura));
    ASSERT_NE(qt.grab().toImage(), maos->grab().toImage());  // Qt breaks after "NF-"
    EXPECT_EQ(kit->grab().toImage(), maos->grab().toImage());
    EXPECT_EQ(kit->text(), U("Radar de NF-e, aba Imposto"));  // the caller's text stays
    // The label keeps the caller's text, while what it draws is that text with the hyphens joined;
    // the last argument false leaves the hand-broken label's text as given.
    EXPECT_EQ(TextoDesenhado(kit), JuntarHifens(kit->text()));
    EXPECT_EQ(TextoDesenhado(maos), maos->text());

    // On one line the joined and unjoined "NF-e" paint the same pixels and size hints, so the
    // joiner itself draws nothing.
    kit->setText(U("NF-e"));
    maos->setText(U("NF-e"));
    EXPECT_EQ(kit->grab().toImage(), maos->grab().toImage());
    EXPECT_EQ(kit->sizeHint(), maos->sizeHint());
}

}  // namespace teste_ucontroles
