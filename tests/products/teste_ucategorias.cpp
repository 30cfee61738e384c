// The categories editor: its row geometry as pure functions, and creating, renaming and
// deleting over the backend stand-in, offline and in demo mode.
#include "backend_teste.h"
#include "core/uapi.h"
#include "core/ulojaexemplo.h"
#include "esc_janela.h"
#include "products/ucategorias.h"
#include "widgets/ucontroles.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace teste_ucategorias {

using namespace ov;
using namespace ov::teste;

// Each expectation follows from 48-pixel rows: row 2 scrolled by 30 starts at 2*48-30 = 66 and
// ends at 114. Its right edge stops at 392-10 = 382, which leaves room for the scroll thumb at
// 383..389.
TEST(GeometriaCats, RowsButtonsThumbAndWheel) {
    // Row 2 scrolled by 30 in a list 392 wide.
    EXPECT_EQ(RetanguloLinhaCat(2, 30, 392), (TRetangulo{0, 66, 382, 114}));
    // The pen is a 26-pixel square inset 11 from the row's top and bottom (77..103 within
    // 66..114), and it ends 8 pixels before the X.
    EXPECT_EQ(RetanguloLapisCat(2, 30, 392), (TRetangulo{312, 77, 338, 103}));
    // The X's right edge sits 10 pixels inside the row's right edge (372 = 382-10).
    EXPECT_EQ(RetanguloXCat(2, 30, 392), (TRetangulo{346, 77, 372, 103}));
    struct TCaso {
        int Y, Rolagem, Quantidade, Linha;
    };
    // Cases are y, scroll, row count and expected row. 47 and 48 straddle the boundary between
    // rows 0 and 1, and 144 is past the third row. A negative y hits no row, y 10 under a scroll
    // of 40 lands in (10+40)/48 = row 1, and an empty list gives -1.
    for (const TCaso& c : std::vector<TCaso>{{0, 0, 3, 0},
                                             {47, 0, 3, 0},
                                             {48, 0, 3, 1},
                                             {143, 0, 3, 2},
                                             {144, 0, 3, -1},
                                             {-1, 0, 3, -1},
                                             {10, 40, 3, 1},
                                             {0, 0, 0, -1}}) {
        EXPECT_EQ(LinhaCatEm(c.Y, c.Rolagem, c.Quantidade), c.Linha)
            << c.Y << " " << c.Rolagem << " " << c.Quantidade;
    }
    TRetangulo polegar;
    // Arguments are list width, list height, content height and scroll. No thumb is produced when
    // the content is no taller than the list, equal heights included.
    EXPECT_FALSE(PolegarCats(392, 300, 288, 0, polegar));  // fits
    EXPECT_FALSE(PolegarCats(392, 300, 300, 0, polegar));
    // 20 rows (960) in 300: thumb round(292 * 300 / 960) = 91 high.
    ASSERT_TRUE(PolegarCats(392, 300, 960, 0, polegar));
    // The track is the height less 4 at each end, 292 pixels, and with no scroll the thumb starts
    // at its top, 4.
    EXPECT_EQ(polegar, (TRetangulo{383, 4, 389, 95}));
    ASSERT_TRUE(PolegarCats(392, 300, 960, 660, polegar));
    // 660 is the largest scroll, 960-300, which pushes the thumb to the track's end: 4 + (292-91)
    // = 205 down to 296.
    EXPECT_EQ(polegar, (TRetangulo{383, 205, 389, 296}));
    // A long list: never thinner than 36.
    ASSERT_TRUE(PolegarCats(392, 300, 48000, 0, polegar));
    // Here 292*300/48000 rounds to 2, so the height is the lower bound.
    EXPECT_EQ(polegar.Altura(), 36);

    // Arguments are current scroll, wheel delta, content height and list height; a notch of -120
    // scrolls down one 48-pixel row.
    EXPECT_EQ(RolagemCatsAposRoda(0, -120, 960, 300), 48);
    // Two notches up from 48 would reach -48, so it stops at 0.
    EXPECT_EQ(RolagemCatsAposRoda(48, 240, 960, 300), 0);
    // 600 + 96 = 696 is clamped to the largest scroll, 960 - 300 = 660.
    EXPECT_EQ(RolagemCatsAposRoda(600, -240, 960, 300), 660);
    // Content shorter than the list has no scroll range, so the result stays 0.
    EXPECT_EQ(RolagemCatsAposRoda(0, -120, 288, 300), 0);
    EXPECT_EQ(RolagemCatsAposRoda(0, -60, 960, 300), 0);  // less than a notch

    // The list is as tall as its 48-pixel rows, with one row as the floor even with no categories.
    // It is capped at the panel height less 196: 644-196 = 448 stops 20 rows (960).
    EXPECT_EQ(AlturaListaCats(0, 644), 48);
    EXPECT_EQ(AlturaListaCats(3, 644), 144);
    EXPECT_EQ(AlturaListaCats(20, 644), 448);
    // 200 - 196 leaves 4, below one row, so 48 wins.
    EXPECT_EQ(AlturaListaCats(3, 200), 48);  // never below one row

    // Names match after trimming spaces and ignoring case, accented capitals included; a missing
    // letter still makes them differ.
    EXPECT_TRUE(MesmoNomeCategoria("  Bebidas ", "bebidas"));
    EXPECT_TRUE(MesmoNomeCategoria("HORTIFRÚTI", "hortifrúti"));
    EXPECT_FALSE(MesmoNomeCategoria("Bebida", "Bebidas"));
}

class PainelCategorias : public TTesteBackend {
protected:
    void SetUp() override {
        TTesteBackend::SetUp();
        GarantirAplicacao();
        EntrarSessaoTeste({.Renovacao = std::nullopt, .Papel = "dono"});
        DefinirModoDemo(false);
        Api->Responder("GET", "/rest/v1/categorias", 200,
                       R"([{"id":"c1","nome":"Bebidas"},{"id":"c2","nome":"Doces"}])");
        FJanela = std::make_unique<QWidget>();
        FJanela->resize(440, 644);
        Painel = new TPainelCategorias(FJanela.get());
        Painel->setGeometry(0, 0, 440, 644);
        // Every confirmation is recorded with its title, message and both button labels, then
        // answered with Responder, so a test can accept or decline without a dialog.
        Painel->Perguntar = [this](const QString& titulo, const QString& mensagem,
                                   const QString& ok, const QString& cancelar) {
            Perguntas.push_back({titulo, mensagem, ok, cancelar});
            return Responder;
        };
        // The tests expect the new id here after a create, and an empty one after a rename or
        // delete.
        Painel->AoMudar = [this](TPainelCategorias*, const std::string& id) {
            Mudancas.push_back(id);
        };
        Painel->AoEscolher = [this](TPainelCategorias*, const std::string& id) {
            Escolhas.push_back(id);
        };
        // Waiting for the window to become active lets key clicks and focus changes reach the
        // fields; the test stops here if it never does.
        FJanela->show();
        FJanela->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(FJanela.get()));
    }
    void TearDown() override {
        FJanela.reset();
        TTesteBackend::TearDown();
    }
    QString Mensagem() const { return Painel->RotuloMensagem->text(); }
    // Errors are told apart from plain messages only by the label's text colour.
    bool MensagemErro() const {
        return Painel->RotuloMensagem->palette().color(QPalette::WindowText) == CorRGB(0xE7000B);
    }
    // Counts requests of one method on the categories endpoint, cumulative over the test.
    size_t Pedidos(const std::string& metodo) const {
        return Api->ContarRequisicoes(metodo, "/rest/v1/categorias");
    }
    void Criar(const QString& nome) {
        // Typing and then pressing Return goes through the field's own submit path, as a user
        // would.
        Painel->CampoNova->setText(nome);
        QTest::keyClick(Painel->CampoNova, Qt::Key_Return);
    }
    // The centre of a row's pen, X or name.
    QPoint Lapis(int linha) const {
        // Scroll 0 is assumed, so this only holds while the list is unscrolled; the list's real
        // width keeps it in step with the layout.
        return RetanguloLapisCat(linha, 0, Painel->Lista->width()).ParaQRect().center();
    }
    QPoint Xis(int linha) const {
        return RetanguloXCat(linha, 0, Painel->Lista->width()).ParaQRect().center();
    }
    // x 40 falls in the name area, and y is the row's middle, 48*row + 24.
    static QPoint Nome(int linha) { return QPoint(40, linha * 48 + 24); }

    // FJanela owns the panel; Painel only points into it.
    std::unique_ptr<QWidget> FJanela;
    TPainelCategorias* Painel = nullptr;
    std::vector<std::vector<QString>> Perguntas;
    std::vector<std::string> Mudancas, Escolhas;
    // The answer each Perguntar call returns; a test flips it to decline a deletion.
    bool Responder = true;
};

TEST_F(PainelCategorias, OpeningLoadsAndLaysOutAndAClickChooses) {
    // Abrir takes the product's current category id.
    Painel->Abrir("c2");
    EXPECT_TRUE(Painel->isVisible());
    ASSERT_EQ(Painel->Categorias.size(), 2u);
    // Two rows make the list 96 high, and 392 is the panel's 440 width less a 24 margin on each
    // side.
    EXPECT_EQ(Painel->Lista->geometry(), QRect(24, 60, 392, 96));
    EXPECT_TRUE(Painel->RotuloVazio->isHidden());
    // The create button ends at 416 = 440-24, and the new-name field's frame spans 24..304, 12
    // pixels before it. The message line sits 52 above the bottom, at 644-52 = 592.
    EXPECT_EQ(Painel->BotaoCriar->geometry(), QRect(316, 546, 100, 38));
    EXPECT_EQ(Painel->CampoNova->parentWidget()->geometry(), QRect(24, 546, 280, 38));
    EXPECT_EQ(Painel->RotuloNova->geometry(), QRect(24, 524, 392, 18));
    EXPECT_EQ(Painel->RotuloMensagem->geometry(), QRect(24, 592, 392, 44));
    EXPECT_EQ(Painel->CategoriaProduto, "c2");

    // Clicking row 0's name picks c1, reports it through AoEscolher and makes it the product's
    // category.
    QTest::mouseClick(Painel->Lista, Qt::LeftButton, {}, Nome(0));
    EXPECT_EQ(Escolhas, std::vector<std::string>{"c1"});
    EXPECT_EQ(Painel->CategoriaProduto, "c1");
    // A right click does nothing; below the rows neither does a left one.
    QTest::mouseClick(Painel->Lista, Qt::RightButton, {}, Nome(1));
    QTest::mouseClick(Painel->Lista, Qt::RightButton, {}, Xis(1));
    // y 106 lies past the second row, where LinhaCatEm gives -1.
    QTest::mouseClick(Painel->Lista, Qt::LeftButton, {}, QPoint(40, 2 * 48 + 10));
    EXPECT_EQ(Escolhas.size(), 1u);
    // No question was asked and no rename started, so the right click on the X did not act.
    EXPECT_TRUE(Perguntas.empty());
    EXPECT_EQ(Painel->LinhaRenomeando, -1);

    // No categories: a list one row high and the empty label.
    Api->Responder("GET", "/rest/v1/categorias", 200, "[]");
    // Carregar reruns the GET with whatever reply is now set.
    Painel->Carregar();
    EXPECT_EQ(Painel->Lista->height(), 48);
    EXPECT_FALSE(Painel->RotuloVazio->isHidden());
    EXPECT_EQ(Painel->RotuloVazio->text(),
              QStringLiteral("Nenhuma categoria ainda. Crie a primeira aqui embaixo."));
    // A failed load keeps what the list had.
    Api->Responder("GET", "/rest/v1/categorias", 500, R"({"message":"x"})");
    Painel->Carregar();
    // The error text is this fixed prefix followed by the backend's detail.
    EXPECT_TRUE(Mensagem().startsWith(QStringLiteral("Não consegui carregar as categorias: ")));
    EXPECT_TRUE(MensagemErro());
}

TEST_F(PainelCategorias, CreatingRefusesClashesAndChoosesTheNewOne) {
    // An empty id: the product has no category yet.
    Painel->Abrir("");
    Api->Responder("POST", "/rest/v1/categorias", 201, R"([{"id":"c9"}])");
    // A name made only of spaces counts as empty.
    Criar(QStringLiteral("   "));
    EXPECT_EQ(Mensagem(), QStringLiteral("Digite o nome da categoria."));
    EXPECT_TRUE(MensagemErro());
    // The trimmed name clashes with Bebidas regardless of case, and the message quotes it as typed
    // but trimmed.
    Criar(QStringLiteral("  BEBIDAS "));
    EXPECT_EQ(Mensagem(), QStringLiteral("Já existe a categoria \"BEBIDAS\". Clique nela na lista "
                                         "pra usar."));
    // Both refusals happen before any request.
    EXPECT_EQ(Pedidos("POST"), 0u);

    // The reload after a successful create must show the new row, so the GET reply now includes
    // c9.
    Api->Responder("GET", "/rest/v1/categorias", 200,
                   R"([{"id":"c1","nome":"Bebidas"},{"id":"c2","nome":"Doces"},)"
                   R"({"id":"c9","nome":"Padaria"}])");
    QTest::mouseClick(Painel->BotaoCriar, Qt::LeftButton);  // empty field again
    Criar(QStringLiteral(" Padaria "));
    // Exactly one POST is sent, and the id in its reply, c9, becomes the product's category.
    ASSERT_EQ(Pedidos("POST"), 1u);
    // The last request being a GET shows that the list reloads after the POST.
    EXPECT_EQ(Api->Requisicoes().back().Metodo, "GET");  // the list loaded again
    EXPECT_EQ(Mensagem(), QStringLiteral("Categoria \"Padaria\" criada e escolhida pro produto."));
    EXPECT_FALSE(MensagemErro());
    EXPECT_EQ(Painel->CategoriaProduto, "c9");
    EXPECT_EQ(Painel->Categorias.size(), 3u);
    EXPECT_TRUE(Painel->CampoNova->text().isEmpty());
    EXPECT_EQ(Mudancas, std::vector<std::string>{"c9"});

    // Offline: refused before any request.
    ModoSemInternet = true;
    // With ModoSemInternet set, the create is refused.
    Criar(QStringLiteral("Frios"));
    EXPECT_EQ(Mensagem(), QStringLiteral("Sem internet: as categorias só podem ser criadas e "
                                         "renomeadas com internet."));
    // The count stays at the earlier one.
    EXPECT_EQ(Pedidos("POST"), 1u);
}

TEST_F(PainelCategorias, RenamingInPlace) {
    // TEscDaJanela counts, in Vistos, the Esc presses that reach the window.
    TEscDaJanela janela;
    Painel->Abrir("");
    Api->Responder("PATCH", "/rest/v1/categorias", 200, R"([{"id":"c2"}])");
    QWidget* anel = Painel->CampoRenomear->parentWidget();
    // Clicking the pen of row 1 opens the in-place editor on that row.
    QTest::mouseClick(Painel->Lista, Qt::LeftButton, {}, Lapis(1));
    ASSERT_EQ(Painel->LinhaRenomeando, 1);
    EXPECT_FALSE(anel->isHidden());
    // The editor's frame starts 8 in and 5 below row 1's top at 48, and it is 38 high. It ends at
    // 8+330 = 338, level with the pen's right edge.
    EXPECT_EQ(anel->geometry(), QRect(8, 48 + 5, 392 - 62, 38));
    // The edit's text starts where the names are written, 16 px in.
    EXPECT_EQ(anel->x() + Painel->CampoRenomear->x() + 2, 16);
    EXPECT_EQ(Painel->CampoRenomear->text(), QStringLiteral("Doces"));
    // The hint quotes the current name.
    EXPECT_EQ(Mensagem(), QStringLiteral("Novo nome de \"Doces\": Enter salva, Esc desiste."));
    // The hint keeps its line under the new-category field, clear of the list's rows.
    EXPECT_EQ(Painel->RotuloMensagem->geometry(), QRect(24, Painel->height() - 52, 392, 44));
    EXPECT_FALSE(Painel->RotuloMensagem->geometry().intersects(Painel->Lista->geometry()));

    // Esc gives up and clears the message; the window never sees it (the sheet stays).
    QTest::keyClick(Painel->CampoRenomear, Qt::Key_Escape);
    EXPECT_EQ(janela.Vistos, 0);
    EXPECT_EQ(Painel->LinhaRenomeando, -1);
    EXPECT_TRUE(anel->isHidden());
    // The empty message also leaves no error text behind.
    EXPECT_EQ(Mensagem(), QString());
    EXPECT_EQ(Painel->RotuloMensagem->geometry(), QRect(24, Painel->height() - 52, 392, 44));

    struct TCaso {
        const char* Texto;
        const char* Mensagem;
        bool Erro;
        size_t Patches;
    };
    // Each case reopens the editor on row 1, submits with Return and checks the message, its
    // colour and the cumulative PATCH count. DOCES is the row's own name in another case, so it is
    // a real change, not a clash. The last case quotes "DOCES" because the previous rename was
    // stored.
    const std::vector<TCaso> casos = {
        {"Doces", "", false, 0},  // the same text: nothing sent, nothing said
        {"  ", "O nome da categoria não pode ficar vazio.", true, 0},
        {"bebidas", "Já existe a categoria \"bebidas\".", true, 0},
        {"DOCES", "\"Doces\" agora se chama \"DOCES\".", false, 1},  // its own name, other case
        {"Doces finos", "\"DOCES\" agora se chama \"Doces finos\".", false, 2},
    };
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.Texto);
        QTest::mouseClick(Painel->Lista, Qt::LeftButton, {}, Lapis(1));
        // The editor must take focus on opening, or Return would go elsewhere.
        ASSERT_TRUE(Painel->CampoRenomear->hasFocus());
        Painel->CampoRenomear->setText(QString::fromUtf8(c.Texto));
        QTest::keyClick(Painel->CampoRenomear, Qt::Key_Return);
        EXPECT_EQ(Mensagem(), QString::fromUtf8(c.Mensagem));
        EXPECT_EQ(MensagemErro(), c.Erro);
        // Enter and then the focus leaving the hidden field: one request.
        Painel->CampoNova->setFocus();
        EXPECT_EQ(Pedidos("PATCH"), c.Patches);
    }
    // The local row took the new name, and the PATCH body carries only that name.
    EXPECT_EQ(Painel->Categorias[1].nome, "Doces finos");
    EXPECT_EQ(Api->Requisicoes().back().Corpo, R"({"nome":"Doces finos"})");
    // Only the two renames that sent a PATCH reported, each with an empty id.
    EXPECT_EQ(Mudancas, (std::vector<std::string>{"", ""}));

    // Leaving the field saves too.
    QTest::mouseClick(Painel->Lista, Qt::LeftButton, {}, Lapis(0));
    Painel->CampoRenomear->setText(QStringLiteral("Bebidas geladas"));
    Painel->CampoNova->setFocus();
    // A third PATCH, sent without Return.
    EXPECT_EQ(Pedidos("PATCH"), 3u);
    EXPECT_EQ(Painel->Categorias[0].nome, "Bebidas geladas");

    // Scrolling cancels a rename.
    Painel->IniciarRenomear(0);
    ASSERT_EQ(Painel->LinhaRenomeando, 0);
    // Arrumar lays the panel out again, and that closes the open rename.
    Painel->Arrumar();
    EXPECT_EQ(Painel->LinhaRenomeando, -1);
}

TEST_F(PainelCategorias, DeletingAsksFirstAndOfflineRefusesAfterTheQuestion) {
    Painel->Abrir("c2");
    Api->Responder("DELETE", "/rest/v1/categorias", 200, R"([{"id":"c1"}])");
    // Going offline before the click shows that the question still comes first.
    ModoSemInternet = true;
    QTest::mouseClick(Painel->Lista, Qt::LeftButton, {}, Xis(0));
    ASSERT_EQ(Perguntas.size(), 1u);
    // The order is title, a message naming the row, then the confirm and cancel labels.
    EXPECT_EQ(Perguntas[0], (std::vector<QString>{
                                QStringLiteral("Excluir categoria"),
                                QStringLiteral("Excluir \"Bebidas\"? Os produtos dela ficam sem "
                                               "categoria."),
                                QStringLiteral("Excluir"), QStringLiteral("Manter")}));
    EXPECT_EQ(Mensagem(), QStringLiteral("Sem internet: as categorias só podem ser criadas e "
                                         "renomeadas com internet."));
    EXPECT_EQ(Pedidos("DELETE"), 0u);
    ModoSemInternet = false;

    // Declining with Manter sends nothing.
    Responder = false;
    QTest::mouseClick(Painel->Lista, Qt::LeftButton, {}, Xis(0));
    EXPECT_EQ(Pedidos("DELETE"), 0u);
    Responder = true;
    QTest::mouseClick(Painel->Lista, Qt::LeftButton, {}, Xis(0));
    EXPECT_EQ(Pedidos("DELETE"), 1u);
    // Only c2 is left, so the list shrinks to one row.
    ASSERT_EQ(Painel->Categorias.size(), 1u);
    EXPECT_EQ(Painel->Categorias[0].id, "c2");
    EXPECT_EQ(Painel->Lista->height(), 48);
    EXPECT_EQ(Mensagem(), QStringLiteral("Categoria \"Bebidas\" excluída."));
    // The deletion reports an empty id, and the product keeps c2 because only c1 went.
    EXPECT_EQ(Mudancas, std::vector<std::string>{""});
    EXPECT_EQ(Painel->CategoriaProduto, "c2");

    // A refusal keeps the row.
    Api->Responder("DELETE", "/rest/v1/categorias", 200, "[]");
    QTest::mouseClick(Painel->Lista, Qt::LeftButton, {}, Xis(0));
    EXPECT_EQ(Mensagem(), QStringLiteral("Não consegui excluir: Sem permissão pra excluir esta "
                                         "categoria."));
    EXPECT_EQ(Painel->Categorias.size(), 1u);
}

TEST_F(PainelCategorias, DemoCategoriesStayInTheSampleAndTheWheelStaysInTheContent) {
    // Demo mode routes the panel through the sample shop, which is reset so the count starts from
    // its own categories.
    DefinirModoDemo(true);
    ReiniciarLojaExemplo();
    Painel->Abrir("");
    const size_t amostra = CopiaLojaExemplo().categorias.size();
    ASSERT_EQ(Painel->Categorias.size(), amostra);
    Criar(QStringLiteral("Congelados"));
    Criar(QStringLiteral("Frios"));
    // Kept in the sample shop: a reload (or any other screen) lists them, by name.
    Painel->Carregar();
    ASSERT_EQ(Painel->Categorias.size(), amostra + 2);
    EXPECT_EQ(CopiaLojaExemplo().categorias.size(), amostra + 2);
    EXPECT_EQ(Painel->Categorias[1].nome, "Congelados");
    EXPECT_EQ(Painel->Categorias[2].nome, "Frios");
    EXPECT_EQ(Painel->CategoriaProduto, Painel->Categorias[2].id);
    // Nothing reached the API in demo mode.
    EXPECT_EQ(Api->ContarRequisicoes(), 0u);
    // So the sample itself holds 6 categories.
    ASSERT_EQ(Painel->Categorias.size(), 8u);

    // A short panel: 8 rows (384) in a list of 644 - 300 - 196 = 148.
    FJanela->resize(440, 344);
    Painel->setGeometry(0, 0, 440, 344);
    // 344 - 196 = 148, well under the 384 the rows need.
    ASSERT_EQ(Painel->Lista->height(), 148);
    // Builds a wheel event at (40,40) inside the list with a vertical angle delta and sends it
    // straight to the list.
    auto roda = [&](int delta) {
        QWheelEvent evento(QPointF(40, 40), Painel->Lista->mapToGlobal(QPointF(40, 40)), QPoint(),
                           QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                           false);
        QApplication::sendEvent(Painel->Lista, &evento);
    };
    roda(-120);
    // One notch down moves one 48-pixel row.
    EXPECT_EQ(Painel->Lista->Rolagem, 48);
    roda(-480);
    // 48 + 4*48 = 240 exceeds the largest scroll, 384-148 = 236, so it stops there.
    EXPECT_EQ(Painel->Lista->Rolagem, 384 - 148);
    Painel->IniciarRenomear(2);
    // One notch up from 236 gives 188, and the wheel also ends the open rename.
    roda(120);
    EXPECT_EQ(Painel->Lista->Rolagem, 384 - 148 - 48);
    EXPECT_EQ(Painel->LinhaRenomeando, -1);
    roda(480 * 2);
    // Eight notches up pass zero, so it clamps there.
    EXPECT_EQ(Painel->Lista->Rolagem, 0);
    // Demo mode and the sample shop go back to their defaults for later tests.
    DefinirModoDemo(false);
    ReiniciarLojaExemplo();
}

TEST_F(PainelCategorias, TheListPaintsHoverTheProductsCategoryAndTheButtons) {
    Painel->Abrir("c2");
    TListaCats* lista = Painel->Lista;
    // Counts the pixels in r, edges included, whose colour is exactly cor.
    auto conta = [](const QImage& img, const QRect& r, const QColor& cor) {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += img.pixelColor(x, y) == cor ? 1 : 0;
        return n;
    };
    // These are the name areas of rows 0 and 1, from x 16 up to 140 short of the list's right
    // edge.
    const QRect nome0(16, 0, 392 - 140 - 16, 48), nome1(16, 48, 392 - 140 - 16, 48);
    // grab renders the list into an image, so the colours come from its own painting.
    QImage img = lista->grab().toImage();
    // With no hover, row backgrounds are white.
    EXPECT_EQ(img.pixelColor(5, 5), QColor(Qt::white));
    // The product's category in bold blue, with "no produto"; the other in black.
    EXPECT_GT(conta(img, nome1, CorRGB(0x2E9CDB)), 20);
    EXPECT_EQ(conta(img, nome0, CorRGB(0x2E9CDB)), 0);
    EXPECT_GT(conta(img, nome0, QColor(Qt::black)), 20);
    // The area right of row 1's name holds the blue "no produto" tag.
    EXPECT_GT(conta(img, QRect(392 - 140, 48, 80, 48), CorRGB(0x2E9CDB)), 5);
    // The X in grey; under the mouse, red; the hovered row gets its band.
    const QRect x0 = RetanguloXCat(0, 0, 392).ParaQRect();
    EXPECT_GT(conta(img, x0, CorRGB(0x555555)), 5);
    // Hovering the X sets LinhaSobre and SobreX, turns the X red, paints row 0's band and shows a
    // pointing hand.
    QTest::mouseMove(lista, x0.center());
    img = lista->grab().toImage();
    EXPECT_EQ(lista->LinhaSobre, 0);
    EXPECT_TRUE(lista->SobreX);
    EXPECT_GT(conta(img, x0, CorRGB(0xE7000B)), 5);
    EXPECT_EQ(img.pixelColor(5, 5), CorRGB(0xE6F1FA));
    EXPECT_EQ(lista->cursor().shape(), Qt::PointingHandCursor);
    // Moving to row 1's name moves the band there and restores the arrow.
    QTest::mouseMove(lista, Nome(1));
    EXPECT_EQ(lista->LinhaSobre, 1);
    EXPECT_FALSE(lista->SobreX);
    EXPECT_EQ(lista->cursor().shape(), Qt::ArrowCursor);
    img = lista->grab().toImage();
    EXPECT_EQ(img.pixelColor(5, 5), QColor(Qt::white));
    // y 53 is inside row 1.
    EXPECT_EQ(img.pixelColor(5, 53), CorRGB(0xE6F1FA));
}

}  // namespace teste_ucategorias
