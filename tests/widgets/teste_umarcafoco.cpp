// The keyboard focus mark and reading-order Tab, on real widgets offscreen.
#include "widgets/umarcafoco.h"

#include "widgets/ubarrarolagem.h"
#include "widgets/ucalendario.h"
#include "widgets/ucombo.h"
#include "widgets/ucontroles.h"
#include "widgets/udialogo.h"
#include "widgets/uinterruptor.h"
#include "widgets/ulistamod.h"
#include "widgets/umarcar.h"
#include "widgets/upagina.h"
#include "widgets/upainellateral.h"
#include "widgets/upaleta.h"

#include "ambiente.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace teste_umarcafoco {

using namespace ov;

// A window whose three fields were created out of reading order: "baixo" first (lower), then
// "direita" and "esquerda" on one line above it.
class MarcaFoco : public ov::teste::TTesteComAplicacao {
protected:
    void SetUp() override {
        TTesteComAplicacao::SetUp();
        LigarMarcaFoco();
        Janela = std::make_unique<QWidget>();
        Janela->resize(400, 200);
        Baixo = Campo("baixo", 10, 120);
        Direita = Campo("direita", 200, 12);
        Esquerda = Campo("esquerda", 10, 10);
        Janela->show();
        Janela->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Janela.get()));
    }
    void TearDown() override {
        Janela.reset();
        DesligarMarcaFoco();
        TTesteComAplicacao::TearDown();
    }
    QLineEdit* Campo(const char* nome, int x, int y) {
        auto* campo = new QLineEdit(Janela.get());
        campo->setObjectName(QString::fromLatin1(nome));
        campo->setGeometry(x, y, 150, 24);
        return campo;
    }
    static void Tab(bool adiante = true) {
        QTest::keyClick(QApplication::focusWidget(), adiante ? Qt::Key_Tab : Qt::Key_Backtab,
                        adiante ? Qt::NoModifier : Qt::ShiftModifier);
    }

    std::unique_ptr<QWidget> Janela;
    QLineEdit* Baixo = nullptr;
    QLineEdit* Direita = nullptr;
    QLineEdit* Esquerda = nullptr;
};

TEST_F(MarcaFoco, TabWalksInReadingOrderAndWrapsBothWays) {
    Esquerda->setFocus(Qt::MouseFocusReason);
    Tab();
    EXPECT_EQ(QApplication::focusWidget(), Direita);
    Tab();
    EXPECT_EQ(QApplication::focusWidget(), Baixo);
    Tab();
    EXPECT_EQ(QApplication::focusWidget(), Esquerda);
    Tab(false);
    EXPECT_EQ(QApplication::focusWidget(), Baixo);
    // A hidden or disabled control is skipped.
    Direita->setEnabled(false);
    Tab(false);
    Tab(false);
    EXPECT_EQ(QApplication::focusWidget(), Baixo) << "esquerda -> (direita pulada) -> baixo";
}

TEST_F(MarcaFoco, TheRingShowsAfterTabAndGoesWithAClick) {
    QTest::mouseClick(Esquerda, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), Esquerda);
    EXPECT_EQ(ControleComMarcaFoco(), nullptr) << "a click shows no ring";

    Tab();
    ASSERT_EQ(QApplication::focusWidget(), Direita);
    EXPECT_EQ(ControleComMarcaFoco(), Direita);
    EXPECT_EQ(RetanguloMarcaFoco(), Direita->geometry().adjusted(-2, -2, 2, 2));

    // The ring follows its control.
    Direita->move(210, 40);
    EXPECT_EQ(RetanguloMarcaFoco(), Direita->geometry().adjusted(-2, -2, 2, 2));

    QTest::mouseClick(Baixo, Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), Baixo);
    EXPECT_EQ(ControleComMarcaFoco(), nullptr);
}

TEST_F(MarcaFoco, AFieldInsideItsRingShowsItsOwnFocus) {
    QLineEdit* campo = CriarCampo(Janela.get(), 10, 60, 150, false);
    ASSERT_NE(campo, nullptr);
    Esquerda->setFocus(Qt::MouseFocusReason);
    Tab();
    Tab();
    ASSERT_EQ(QApplication::focusWidget(), campo);
    EXPECT_EQ(ControleComMarcaFoco(), nullptr);
    Tab();
    EXPECT_EQ(ControleComMarcaFoco(), Baixo);
}

// The check box's border turns blue with the focus only while it is not ticked: ticked or not,
// Tab marks it with the ring, round its box and its caption as drawn.
TEST_F(MarcaFoco, ACheckBoxGetsTheRingTickedOrNot) {
    auto* caixa = new TCheckBox(Janela.get());
    caixa->setGeometry(10, 160, 380, 24);
    caixa->SetCaption(QStringLiteral("Cliente ativo (aparece na venda)"));
    caixa->show();
    const int largura = 32 + QFontMetrics(caixa->font()).horizontalAdvance(caixa->Caption()) + 4;
    for (const bool marcada : {false, true}) {
        SCOPED_TRACE(marcada ? "ticked" : "not ticked");
        caixa->SetChecked(marcada);
        QTest::mouseClick(Baixo, Qt::LeftButton);
        Tab();
        ASSERT_EQ(QApplication::focusWidget(), caixa);
        EXPECT_EQ(ControleComMarcaFoco(), caixa);
        EXPECT_EQ(RetanguloMarcaFoco(), QRect(10, 160, largura, 24).adjusted(-6, -3, 6, 3));
    }
    // A click on it hides the ring, as on any control.
    QTest::mouseClick(caixa, Qt::LeftButton, {}, QPoint(11, 12));
    EXPECT_EQ(ControleComMarcaFoco(), nullptr);
}

// Bare text that acts on a click (a label stop, a check box's caption) reaches its control's
// edges: the ring stands further out round it, so that its inner white line keeps a few pixels
// clear of the text and the box, as far on both sides of a label's text, while a control with
// a fill of its own keeps the ring close.
TEST_F(MarcaFoco, TheRingKeepsClearOfBareText) {
    const auto rotulo = [this](const QString& texto, Qt::Alignment alinhamento) {
        auto* r = new QLabel(texto, Janela.get());
        r->setFont(FonteKit(12, 2));
        r->setAlignment(alinhamento | Qt::AlignVCenter);
        r->setAttribute(Qt::WA_TranslucentBackground);
        DeclararParadaTab(r);
        r->setGeometry(200, 150, r->sizeHint().width() + 4, 18);
        return static_cast<QWidget*>(r);
    };
    const auto caixa = [this] {
        auto* c = new TCheckBox(Janela.get());
        c->setGeometry(10, 160, 380, 24);
        c->SetCaption(QStringLiteral("Cliente ativo (aparece na venda)"));
        return static_cast<QWidget*>(c);
    };
    struct TCaso {
        const char* Nome;
        std::function<QWidget*()> Criar;
        bool Texto;  // bare text only: as much room on both sides of it
    } casos[] = {
        {"Remover", [&] { return rotulo(QStringLiteral("Remover"), Qt::AlignRight); }, true},
        {"+ Opção", [&] { return rotulo(QStringLiteral("+ Opção"), Qt::AlignLeft); }, true},
        {"check box", caixa, false},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.Nome);
        QWidget* w = caso.Criar();
        w->show();
        // Where the control draws text or its box, from its own painting on a clear image: what
        // differs from its background (its far right, left empty by every case).
        QImage foto(w->size(), QImage::Format_ARGB32);
        foto.fill(Qt::transparent);
        w->render(&foto, QPoint(), QRegion(), QWidget::DrawChildren);
        const QColor fundo = foto.pixelColor(foto.width() - 1, foto.height() / 2);
        const auto difere = [&fundo](const QColor& c) {
            return std::abs(c.alpha() - fundo.alpha()) + std::abs(c.red() - fundo.red()) +
                       std::abs(c.green() - fundo.green()) + std::abs(c.blue() - fundo.blue()) >
                   60;
        };
        int esquerda = foto.width(), direita = -1;
        for (int y = 0; y < foto.height(); ++y)
            for (int x = 0; x < foto.width(); ++x)
                if (difere(foto.pixelColor(x, y))) {
                    esquerda = std::min(esquerda, x);
                    direita = std::max(direita, x);
                }
        ASSERT_GE(direita, esquerda);
        QTest::mouseClick(Baixo, Qt::LeftButton);
        Tab();
        ASSERT_EQ(QApplication::focusWidget(), w);
        ASSERT_EQ(ControleComMarcaFoco(), w);
        // The ring's inner white line runs 3 px inside its outer edge.
        const QRect anel = RetanguloMarcaFoco().translated(-w->pos());
        EXPECT_GE(esquerda - (anel.left() + 3), 3) << "the ring touches the text's start";
        EXPECT_GE(anel.right() - 3 - direita, 3) << "the ring touches the text's end";
        // Round a label a few pixels wider than its text, the "+" stood 3 px from the ring and
        // the last letter 8 px.
        if (caso.Texto) {
            EXPECT_LE(std::abs((esquerda - anel.left()) - (anel.right() - direita)), 2)
                << "from the ring to the text: " << esquerda - anel.left() << " px, from the text: "
                << anel.right() - direita << " px";
        }
        delete w;
    }
    // A filled control keeps its ring 2 px outside.
    auto* botao = CriarBotao(Janela.get(), 200, 150, 120, 36, QStringLiteral("Salvar"),
                             CorRGB(paleta::Azul), Qt::white, [](TPainel*) {});
    botao->show();
    QTest::mouseClick(Baixo, Qt::LeftButton);
    Tab();
    ASSERT_EQ(QApplication::focusWidget(), botao);
    EXPECT_EQ(RetanguloMarcaFoco(), botao->geometry().adjusted(-2, -2, 2, 2));
}

// A list drawn in a frame round its edge keeps the ring inside, clear of the frame, round the
// whole list or round its current row: two pixels outside, the ring lay on the frame as if the
// frame had only turned blue.
TEST_F(MarcaFoco, TheRingOfAFramedListStaysInsideItsFrame) {
    for (const bool porLinha : {false, true})
        for (const bool comBarra : {false, true}) {
            SCOPED_TRACE(std::string(porLinha ? "the current row" : "the whole list") +
                         (comBarra ? ", with its scroll bar" : ""));
            auto* lista = new TListView(Janela.get());
            lista->Moldura = true;
            lista->Columns.Add()->SetWidth(180);
            for (int i = 0; i < (comBarra ? 12 : 3); ++i)
                lista->Items.Add()->Caption = QStringLiteral("Linha %1").arg(i);
            if (porLinha) lista->AoAbrirLinha = [](TCustomListView*, int) {};
            lista->setGeometry(180, 44, 200, comBarra ? 70 : 240);
            lista->show();
            QCoreApplication::processEvents();
            // The frame runs round the rows, left of the scroll bar while it shows.
            const int direita = lista->x() + lista->LarguraConteudo() - 1;
            ASSERT_EQ(direita < lista->geometry().right(), comBarra);
            const QImage antes = Janela->grab().toImage();
            QTest::mouseClick(Direita, Qt::LeftButton);
            Tab();
            ASSERT_EQ(QApplication::focusWidget(), lista);
            ASSERT_EQ(ControleComMarcaFoco(), lista);
            const QRect anel = RetanguloMarcaFoco();
            ASSERT_FALSE(anel.isEmpty());
            const QImage depois = Janela->grab().toImage();
            // The frame, the bar and what lies outside them, down the ring's height: as
            // before the focus.
            std::vector<int> colunas = {lista->x() - 2, lista->x() - 1, lista->x(),
                                        lista->x() + 1, direita - 1, direita};
            for (int x = direita + 1; x <= lista->geometry().right() + 2; ++x)
                colunas.push_back(x);
            for (int y = anel.top(); y <= anel.bottom(); ++y)
                for (const int x : colunas) {
                    ASSERT_EQ(depois.pixel(x, y), antes.pixel(x, y)) << "x " << x << ", y " << y;
                }
            // The ring's blue stands inside.
            const QRgb azul = CorRGB(paleta::Azul).rgb();
            const int meio = anel.center().y();
            bool achou = false;
            for (int x = lista->x() + 2; x < lista->x() + 8; ++x)
                achou = achou || depois.pixel(x, meio) == azul;
            EXPECT_TRUE(achou) << "no ring inside the list's left edge";
            delete lista;
        }
}

TEST_F(MarcaFoco, ATextBoxThatTakesTabKeepsIt) {
    auto* texto = new QPlainTextEdit(Janela.get());
    texto->setGeometry(200, 120, 150, 60);
    texto->show();
    texto->setFocus(Qt::MouseFocusReason);
    Tab();
    EXPECT_EQ(QApplication::focusWidget(), texto);
    EXPECT_EQ(texto->toPlainText(), QStringLiteral("\t"));
}

// The kit's click controls on one window, created in an order of their own: a field on top,
// then a row with a pill button, the round "+" and a tab, a row with a switch and the status
// pill, the combo box and the date field with its calendar button.
class ControlesDoKit : public ov::teste::TTesteComAplicacao {
protected:
    void SetUp() override {
        TTesteComAplicacao::SetUp();
        LigarMarcaFoco();
        Janela = std::make_unique<QWidget>();
        Janela->resize(520, 320);
        Switch = new TInterruptor(Janela.get());
        Switch->setGeometry(10, 110, 220, 36);
        Switch->AoClicar = [this](TInterruptor*) { ++Cliques["switch"]; };
        Pilula = new TAvisoRede(Janela.get());
        Pilula->setGeometry(250, 114, 240, 28);
        Pilula->DefinirClicavel(1);
        Pilula->AoClicar = [this](TAvisoRede*) { ++Cliques["pilula"]; };
        Aba = new TPainel(Janela.get());
        Aba->setGeometry(320, 60, 120, 36);
        Aba->DefinirLegenda(QStringLiteral("Aba"));
        Aba->AoClicar = [this](TPainel*) { ++Cliques["aba"]; };
        Botao = CriarBotao(Janela.get(), 10, 60, 160, 36, QStringLiteral("Salvar"), Qt::white,
                           Qt::black, [this](TPainel*) { ++Cliques["botao"]; });
        Novo = CriarBotaoNovo(Janela.get(), 250, 60, 36, QStringLiteral("Novo"),
                              [this](TPainel*) { ++Cliques["novo"]; });
        Combo = new TComboModerno(Janela.get());
        Combo->setGeometry(10, 170, 200, 38);
        Combo->Items.Add(QStringLiteral("Um"));
        Combo->Items.Add(QStringLiteral("Dois"));
        Data = new TCampoData(Janela.get(), Janela.get(), 250, 170);
        Campo = CriarCampo(Janela.get(), 10, 8, 200, false);
        Janela->show();
        Janela->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Janela.get()));
    }
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<TCalendarioPop*>(w)) delete w;
        Janela.reset();
        DesligarMarcaFoco();
        TTesteComAplicacao::TearDown();
    }
    static void Tab(bool adiante = true) {
        QTest::keyClick(QApplication::focusWidget(), adiante ? Qt::Key_Tab : Qt::Key_Backtab,
                        adiante ? Qt::NoModifier : Qt::ShiftModifier);
    }
    static void Tecla(Qt::Key tecla) { QTest::keyClick(QApplication::focusWidget(), tecla); }

    std::unique_ptr<QWidget> Janela;
    QLineEdit* Campo = nullptr;
    TBotaoHover* Botao = nullptr;
    TBotaoNovo* Novo = nullptr;
    TPainel* Aba = nullptr;
    TInterruptor* Switch = nullptr;
    TAvisoRede* Pilula = nullptr;
    TComboModerno* Combo = nullptr;
    TCampoData* Data = nullptr;
    std::map<std::string, int> Cliques;
};

TEST_F(ControlesDoKit, TabReachesEveryClickControlInReadingOrderWithTheRing) {
    Campo->setFocus(Qt::MouseFocusReason);
    const std::vector<QWidget*> ordem = {
        Botao, Novo, Aba, Switch, Pilula, Combo, Data->Edicao(), Data->BotaoCalendario(), Campo};
    for (QWidget* esperado : ordem) {
        Tab();
        ASSERT_EQ(QApplication::focusWidget(), esperado) << esperado->metaObject()->className();
        if (esperado != Campo && esperado != Data->Edicao()) {
            EXPECT_EQ(ControleComMarcaFoco(), esperado) << esperado->metaObject()->className();
            EXPECT_EQ(RetanguloMarcaFoco(),
                      QRect(esperado->mapTo(Janela.get(), QPoint(0, 0)), esperado->size())
                          .adjusted(-2, -2, 2, 2));
        }
    }
    Tab(false);
    EXPECT_EQ(QApplication::focusWidget(), Data->BotaoCalendario());
    EXPECT_TRUE(Cliques.empty()) << "Tab alone acts on nothing";
}

TEST_F(ControlesDoKit, SpaceActsOnTheFocusedControlAndEnterOnButtonsOnly) {
    struct TCaso {
        std::function<QWidget*()> Controle;
        std::string Nome;
        bool EnterAge;
    };
    const TCaso casos[] = {
        {[this] { return Botao; }, "botao", true},   {[this] { return Novo; }, "novo", true},
        {[this] { return Aba; }, "aba", true},       {[this] { return Switch; }, "switch", false},
        {[this] { return Pilula; }, "pilula", true},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.Nome);
        Cliques.clear();
        QWidget* controle = caso.Controle();
        controle->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), controle);
        Tecla(Qt::Key_Space);
        EXPECT_EQ(Cliques[caso.Nome], 1);
        Tecla(Qt::Key_Return);
        EXPECT_EQ(Cliques[caso.Nome], caso.EnterAge ? 2 : 1);
        // A key held down does not click again and again.
        QKeyEvent repetida(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "),
                           true);
        QApplication::sendEvent(controle, &repetida);
        EXPECT_EQ(Cliques[caso.Nome], caso.EnterAge ? 2 : 1);
    }
    EXPECT_TRUE(Switch->Ligado()) << "Space toggled it once";

    Combo->setFocus(Qt::TabFocusReason);
    Tecla(Qt::Key_Space);
    EXPECT_TRUE(Combo->ListaAberta());
    Combo->FecharLista();

    Data->BotaoCalendario()->setFocus(Qt::TabFocusReason);
    Tecla(Qt::Key_Space);
    TCalendarioPop* calendario = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* c = qobject_cast<TCalendarioPop*>(w); c && c->isVisible()) calendario = c;
    EXPECT_NE(calendario, nullptr) << "Space opens the month";
}

TEST_F(ControlesDoKit, AClickActsWithoutTakingTheFocusOrShowingARing) {
    Campo->setFocus(Qt::MouseFocusReason);
    Tab();
    ASSERT_EQ(ControleComMarcaFoco(), Botao);
    Campo->setFocus(Qt::MouseFocusReason);
    QTest::mouseClick(Novo, Qt::LeftButton);
    EXPECT_EQ(Cliques["novo"], 1);
    EXPECT_EQ(QApplication::focusWidget(), Campo) << "the field keeps the typing focus";
    EXPECT_EQ(ControleComMarcaFoco(), nullptr);

    // A window that opens gives its first focus to a field, not to a button made before it.
    QWidget outra;
    outra.resize(300, 120);
    CriarBotao(&outra, 10, 10, 100, 36, QStringLiteral("Fechar"), Qt::white, Qt::black, {});
    QLineEdit* campo = CriarCampo(&outra, 10, 60, 200, false);
    outra.show();
    outra.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&outra));
    EXPECT_EQ(QApplication::focusWidget(), campo);
}

TEST_F(ControlesDoKit, DisabledHiddenAndIdleControlsAreSkipped) {
    Botao->setEnabled(false);
    Novo->hide();
    Aba->AoClicar = nullptr;  // a control with nothing to do at the moment
    Pilula->DefinirClicavel(0);
    Switch->setEnabled(false);
    Campo->setFocus(Qt::MouseFocusReason);
    Tab();
    EXPECT_EQ(QApplication::focusWidget(), Combo);
    Tab(false);
    EXPECT_EQ(QApplication::focusWidget(), Campo);
}

TEST_F(ControlesDoKit, EnterOnAFocusedDialogButtonPressesThatButton) {
    struct TCaso {
        bool NoCancelar;
        QDialog::DialogCode Resultado;
    };
    for (const TCaso caso : {TCaso{false, QDialog::Accepted}, TCaso{true, QDialog::Rejected}}) {
        SCOPED_TRACE(caso.NoCancelar ? "Cancelar" : "campo");
        std::unique_ptr<TFormDialogo> dialogo(
            TFormDialogo::CriarSimples(QStringLiteral("Nome"), true, QStringLiteral("Cancelar"),
                                       QStringLiteral("OK"), QString(), QStringLiteral("Nome")));
        dialogo->show();
        dialogo->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialogo.get()));
        QLineEdit* campo = PrimeiroCampo(dialogo.get());
        ASSERT_NE(campo, nullptr);
        campo->setFocus(Qt::MouseFocusReason);
        // The field, then the two buttons below it, Cancelar at the left.
        if (caso.NoCancelar) {
            Tab();
            auto* botao = qobject_cast<TPainel*>(QApplication::focusWidget());
            ASSERT_NE(botao, nullptr);
            ASSERT_EQ(botao->Legenda(), QStringLiteral("Cancelar"));
        }
        Tecla(Qt::Key_Return);
        EXPECT_EQ(dialogo->result(), caso.Resultado);
    }
}

// A page is no closed scope: it is read as one block of its window where it stands (here
// beside a menu button at its left), its controls in its own reading order, and Tab goes on
// from its last control to the window's first.
TEST_F(ControlesDoKit, APageIsReadAsOneBlockOfItsWindow) {
    TBotaoHover* menu = CriarBotao(Janela.get(), 10, 220, 150, 90, QStringLiteral("Menu"),
                                   Qt::white, Qt::black, [](TPainel*) {});
    auto* pagina = new TPagina(Janela.get());
    pagina->setGeometry(200, 220, 300, 90);
    TBotaoHover* dois = CriarBotao(pagina, 10, 50, 120, 36, QStringLiteral("Dois"), Qt::white,
                                   Qt::black, [](TPainel*) {});
    TBotaoHover* um = CriarBotao(pagina, 140, 4, 120, 36, QStringLiteral("Um"), Qt::white,
                                 Qt::black, [](TPainel*) {});
    menu->show();
    pagina->show();
    Data->BotaoCalendario()->setFocus(Qt::MouseFocusReason);
    for (QWidget* esperado : {static_cast<QWidget*>(menu), static_cast<QWidget*>(um),
                              static_cast<QWidget*>(dois), static_cast<QWidget*>(Campo)}) {
        Tab();
        ASSERT_EQ(QApplication::focusWidget(), esperado)
            << static_cast<TPainel*>(esperado)->Legenda().toStdString();
    }
    Tab(false);
    EXPECT_EQ(QApplication::focusWidget(), dois);
}

// An open drawer keeps Tab inside it, both ways: from its last stop back to its first, never
// to the page or window behind it.
TEST_F(ControlesDoKit, TabStaysInsideAnOpenDrawer) {
    auto* pagina = new TPagina(Janela.get());
    pagina->setGeometry(0, 0, 520, 320);
    pagina->show();
    auto* gaveta = new TPainelLateral(pagina, 300);
    gaveta->Abrir(QStringLiteral("Gaveta"));
    QLineEdit* campo = CriarCampo(gaveta->Corpo, 10, 10, 200, false);
    campo->show();
    QApplication::processEvents();
    campo->setFocus(Qt::MouseFocusReason);
    std::vector<QWidget*> visitados;
    for (int i = 0; i < 4; ++i) {
        Tab();
        visitados.push_back(QApplication::focusWidget());
        EXPECT_TRUE(gaveta->isAncestorOf(visitados.back()));
    }
    EXPECT_EQ(visitados[0], gaveta->BotaoFechar);
    EXPECT_EQ(visitados[1], campo);
    Tab(false);
    EXPECT_EQ(QApplication::focusWidget(), gaveta->BotaoFechar);
}

// A control an open drawer covers leaves the Tab order while covered, and a click key on one
// that kept the focus does nothing (nobody sees what it would do: the window's close button
// under a drawer would quit). Once the drawer closes it is a stop again.
TEST_F(ControlesDoKit, AControlADrawerCoversLeavesTheTabOrder) {
    // The window's own buttons and a page's, at the right where a drawer docks.
    TBotaoHover* fechar =
        CriarBotao(Janela.get(), 440, 0, 70, 30, QStringLiteral("Fechar"), Qt::white, Qt::black,
                   [this](TPainel*) { ++Cliques["fechar"]; });
    auto* pagina = new TPagina(Janela.get());
    pagina->setGeometry(0, 220, 520, 100);
    TBotaoHover* naPagina =
        CriarBotao(pagina, 400, 10, 100, 36, QStringLiteral("Direita"), Qt::white, Qt::black,
                   [this](TPainel*) { ++Cliques["direita"]; });
    fechar->show();
    pagina->show();
    const auto stops = [this] {
        std::vector<QWidget*> r;
        QWidget* w = ProximoNaLeitura(Campo, true);
        for (int i = 0; w && i < 30 && w != Campo; ++i, w = ProximoNaLeitura(w, true))
            r.push_back(w);
        return r;
    };
    const auto tem = [](const std::vector<QWidget*>& v, QWidget* w) {
        return std::find(v.begin(), v.end(), w) != v.end();
    };
    ASSERT_TRUE(tem(stops(), fechar));
    ASSERT_TRUE(tem(stops(), naPagina));

    // Focus left on the close button, then a drawer opens over the right part.
    fechar->setFocus(Qt::TabFocusReason);
    auto* gaveta = new TPainelLateral(pagina, 200);
    gaveta->Abrir(QStringLiteral("Gaveta"));
    QApplication::processEvents();
    ASSERT_TRUE(CobertoPorGaveta(fechar));
    ASSERT_TRUE(CobertoPorGaveta(naPagina));
    EXPECT_FALSE(CobertoPorGaveta(Botao));
    EXPECT_FALSE(CobertoPorGaveta(gaveta->BotaoFechar));
    EXPECT_FALSE(tem(stops(), fechar));
    EXPECT_FALSE(tem(stops(), naPagina));
    EXPECT_TRUE(tem(stops(), Botao));
    // The drawer took the focus; code that hands it back to the covered button gets no click
    // from the keys either.
    EXPECT_TRUE(gaveta->isAncestorOf(QApplication::focusWidget()));
    fechar->setFocus(Qt::OtherFocusReason);
    for (Qt::Key tecla : {Qt::Key_Space, Qt::Key_Return})
        QTest::keyClick(fechar, tecla);
    EXPECT_TRUE(Cliques.empty());

    gaveta->Fechar();
    EXPECT_FALSE(CobertoPorGaveta(fechar));
    EXPECT_TRUE(tem(stops(), fechar));
    fechar->setFocus(Qt::TabFocusReason);
    QTest::keyClick(fechar, Qt::Key_Space);
    EXPECT_EQ(Cliques["fechar"], 1);
}

// A drawer opened from a button by the keyboard takes the focus (Tab never leaves the window's
// round for a drawer, so it could not be reached), on its first field; closed, it gives the
// focus back to the button, ring and all. A drawer whose page puts the focus in it itself keeps
// the page's choice.
TEST_F(ControlesDoKit, ADrawerTakesTheFocusWhenItOpensAndGivesItBackWhenItCloses) {
    auto* pagina = new TPagina(Janela.get());
    pagina->setGeometry(0, 220, 520, 100);
    pagina->show();
    auto* gaveta = new TPainelLateral(pagina, 260);
    TBotaoHover* acao = CriarBotao(gaveta->Corpo, 10, 10, 120, 36, QStringLiteral("Imprimir"),
                                   Qt::white, Qt::black, [](TPainel*) {});
    QLineEdit* nome = CriarCampo(gaveta->Corpo, 10, 60, 200, false);
    QLineEdit* escolhido = nullptr;
    Botao->AoClicar = [&](TPainel*) {
        gaveta->Abrir(QStringLiteral("Gaveta"));
        if (escolhido) escolhido->setFocus(Qt::OtherFocusReason);
    };
    for (QLineEdit* escolhaDaPagina : {static_cast<QLineEdit*>(nullptr), nome}) {
        escolhido = escolhaDaPagina ? CriarCampo(gaveta->Corpo, 10, 110, 200, false) : nullptr;
        Campo->setFocus(Qt::MouseFocusReason);
        Tab();
        ASSERT_EQ(QApplication::focusWidget(), Botao);
        Tecla(Qt::Key_Space);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return gaveta->isAncestorOf(QApplication::focusWidget()); }, 2000));
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), escolhido ? escolhido : nome)
            << "the first field, before the button above it; or the page's own choice";
        // Tab keeps inside the drawer and passes its button too.
        std::vector<QWidget*> volta;
        for (int i = 0; i < 6; ++i) {
            Tab();
            volta.push_back(QApplication::focusWidget());
            EXPECT_TRUE(gaveta->isAncestorOf(volta.back()));
        }
        EXPECT_NE(std::find(volta.begin(), volta.end(), acao), volta.end());
        // Space on its close button: the focus is back on the button that opened it.
        gaveta->BotaoFechar->setFocus(Qt::TabFocusReason);
        Tecla(Qt::Key_Space);
        ASSERT_FALSE(gaveta->EstaAberto());
        EXPECT_EQ(QApplication::focusWidget(), Botao);
        EXPECT_EQ(ControleComMarcaFoco(), Botao) << "the ring comes back with the focus";
        delete escolhido;
        escolhido = nullptr;
    }
}

// A list or field being worked in beside a drawer that opened keeps the focus (the arrow keys go
// on choosing what the drawer shows); Tab from the window's last stop then goes into the drawer,
// in reading order from its header's close button, and the drawer keeps it until it closes.
TEST_F(ControlesDoKit, ABesideFieldKeepsTheFocusAndTabGoesIntoTheDrawerAfterTheLastStop) {
    auto* pagina = new TPagina(Janela.get());
    pagina->setGeometry(0, 0, 520, 320);
    pagina->show();
    auto* gaveta = new TPainelLateral(pagina, 200);
    QLineEdit* nome = CriarCampo(gaveta->Corpo, 10, 10, 160, false);
    Campo->setFocus(Qt::MouseFocusReason);
    gaveta->Abrir(QStringLiteral("Gaveta"));
    QApplication::processEvents();
    QApplication::processEvents();
    ASSERT_FALSE(CobertoPorGaveta(Campo));
    EXPECT_EQ(QApplication::focusWidget(), Campo);
    // Walk the window's stops: the drawer comes after the last one.
    QWidget* w = Campo;
    int passos = 0;
    while (!gaveta->isAncestorOf(w) && passos++ < 30) {
        QWidget* antes = w;
        Tab();
        w = QApplication::focusWidget();
        ASSERT_NE(w, antes);
    }
    ASSERT_TRUE(gaveta->isAncestorOf(w));
    EXPECT_EQ(w, gaveta->BotaoFechar);
    Tab();
    EXPECT_EQ(QApplication::focusWidget(), nome);
    // Back round inside the drawer, not to the window.
    for (int i = 0; i < 3; ++i) {
        Tab();
        EXPECT_TRUE(gaveta->isAncestorOf(QApplication::focusWidget()));
    }
}

// The ring shows on a control of the brand blue (the title bar's buttons, the logo): a white
// line runs along the control's edge inside the blue ring.
TEST_F(ControlesDoKit, TheRingShowsOnTheBlueTitleBar) {
    auto* barra = new TPainel(Janela.get());
    barra->DefinirCor(CorRGB(paleta::Azul));
    barra->setGeometry(0, 230, 520, 60);
    auto* botao = new TPainel(barra);
    botao->DefinirCor(CorRGB(paleta::Azul));
    botao->setGeometry(400, 10, 46, 40);
    botao->AoClicar = [](TPainel*) {};
    barra->show();
    botao->show();
    Campo->setFocus(Qt::MouseFocusReason);
    for (int i = 0; i < 20 && QApplication::focusWidget() != botao; ++i)
        Tab();
    ASSERT_EQ(QApplication::focusWidget(), botao);
    ASSERT_EQ(ControleComMarcaFoco(), botao);
    const QImage img = Janela->grab().toImage();
    const QRect r(botao->mapTo(Janela.get(), QPoint(0, 0)), botao->size());
    // Along the middle of each side: blue outside, white on the control's edge.
    for (const QPoint& borda :
         {QPoint(r.center().x(), r.top()), QPoint(r.center().x(), r.bottom()),
          QPoint(r.left(), r.center().y()), QPoint(r.right(), r.center().y())})
        EXPECT_EQ(img.pixelColor(borda), QColor(Qt::white)) << borda.x() << "," << borda.y();
    EXPECT_EQ(img.pixelColor(r.center().x(), r.top() - 2), CorRGB(paleta::Azul));
}

// A control in the window's corner (the close button of the title bar) has no room outside it
// on two sides: the ring runs inside it there, whole in view, rather than cut off by the edges.
TEST_F(ControlesDoKit, AtTheWindowsEdgeTheRingRunsInside) {
    auto* barra = new TPainel(Janela.get());
    barra->DefinirCor(CorRGB(paleta::Azul));
    barra->setGeometry(0, 0, Janela->width(), 40);
    auto* fechar = new TPainel(barra);
    fechar->DefinirCor(CorRGB(paleta::Azul));
    fechar->setGeometry(Janela->width() - 44, 0, 44, 30);
    fechar->AoClicar = [](TPainel*) {};
    barra->show();
    fechar->show();
    Campo->setFocus(Qt::MouseFocusReason);
    for (int i = 0; i < 20 && QApplication::focusWidget() != fechar; ++i)
        Tab();
    ASSERT_EQ(QApplication::focusWidget(), fechar);
    ASSERT_EQ(ControleComMarcaFoco(), fechar);
    EXPECT_EQ(RetanguloMarcaFoco(), fechar->geometry().adjusted(-2, 0, 0, 2));
    const QImage img = Janela->grab().toImage();
    const QRect r = fechar->geometry();
    // The blue ring on the window's last column and first row, the white line inside it; the
    // free sides as anywhere else.
    EXPECT_EQ(img.pixelColor(r.right(), r.center().y()), CorRGB(paleta::Azul));
    EXPECT_EQ(img.pixelColor(r.center().x(), r.top()), CorRGB(paleta::Azul));
    EXPECT_EQ(img.pixelColor(r.right() - 2, r.center().y()), QColor(Qt::white));
    EXPECT_EQ(img.pixelColor(r.center().x(), r.top() + 2), QColor(Qt::white));
    EXPECT_EQ(img.pixelColor(r.left(), r.center().y()), QColor(Qt::white));
    EXPECT_EQ(img.pixelColor(r.left() - 2, r.center().y()), CorRGB(paleta::Azul));
}

// A control the scroll area has scrolled out of view comes into view when Tab reaches it.
TEST_F(ControlesDoKit, TabScrollsTheControlIntoView) {
    QScrollArea area;
    area.resize(300, 120);
    auto* conteudo = new QWidget;
    conteudo->resize(280, 600);
    QLineEdit* topo = CriarCampo(conteudo, 10, 10, 200, false);
    TBotaoHover* fundo = CriarBotao(conteudo, 10, 540, 120, 36, QStringLiteral("Salvar"), Qt::white,
                                    Qt::black, [](TPainel*) {});
    area.setWidget(conteudo);
    area.show();
    area.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
    topo->setFocus(Qt::MouseFocusReason);
    Tab();
    ASSERT_EQ(QApplication::focusWidget(), fundo);
    EXPECT_GT(area.verticalScrollBar()->value(), 0);
    EXPECT_EQ(ControleComMarcaFoco(), fundo) << "its ring shows";
}

// In a box that shows whole controls only, Tab and Shift+Tab bring a field in on a resting
// place, as the box's wheel does: the field, its frame and its caption whole, and no control
// cut by either edge (a band left out). Qt's own scroll stood the field 8 px inside the edge,
// which cut the caption or the field at the other.
TEST_F(ControlesDoKit, TabBringsAFieldOfAWholeControlsBoxInOnARestingPlace) {
    QWidget janela;
    janela.resize(340, 230);
    auto* area = new QScrollArea(&janela);
    area->setGeometry(0, 0, 300, 210);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setFocusPolicy(Qt::NoFocus);
    auto* conteudo = new QWidget;
    conteudo->resize(300, 8 * 70 + 10);
    std::vector<QLineEdit*> campos;
    for (int k = 0; k < 8; ++k) {
        auto* legenda = new QLabel(QStringLiteral("Campo %1").arg(k), conteudo);
        legenda->setGeometry(10, 10 + 70 * k, 200, 18);
        campos.push_back(CriarCampo(conteudo, 10, 32 + 70 * k, 200, false));
    }
    area->setWidget(conteudo);
    auto* barra = new TBarraRolagem(&janela, area);
    barra->setGeometry(300, 0, 12, 210);
    janela.show();
    janela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    const auto conferir = [&](int k) {
        const TRecorteRolagem r = RecorteRolagem(area->viewport(), conteudo);
        EXPECT_EQ(r.Topo, 0) << "field " << k << " at " << area->verticalScrollBar()->value();
        EXPECT_EQ(r.Fundo, 210) << "field " << k << " at " << area->verticalScrollBar()->value();
        const QWidget* moldura = campos[static_cast<size_t>(k)]->parentWidget();
        const int topo = moldura->mapTo(area->viewport(), QPoint(0, 0)).y();
        EXPECT_GE(topo, 0) << "field " << k;
        EXPECT_LE(topo + moldura->height(), 210) << "field " << k;
    };
    campos[0]->setFocus(Qt::MouseFocusReason);
    for (int k = 1; k < 8; ++k) {
        Tab();
        ASSERT_EQ(QApplication::focusWidget(), campos[static_cast<size_t>(k)]);
        conferir(k);
    }
    for (int k = 6; k >= 0; --k) {
        Tab(false);
        ASSERT_EQ(QApplication::focusWidget(), campos[static_cast<size_t>(k)]);
        conferir(k);
    }
}

// A sub-page shown over its host (DeclararCobertura), opened from a button by the keyboard,
// covers that button: it takes the focus on its first stop, and its way back, by the keyboard
// or a click, gives the focus to the button again.
TEST_F(ControlesDoKit, ASubPageOverItsHostTakesTheFocusAndGivesItBack) {
    auto* pagina = new TPagina(Janela.get());
    pagina->setGeometry(0, 220, 520, 100);
    pagina->show();
    TBotaoHover* abrir = CriarBotao(pagina, 10, 10, 120, 36, QStringLiteral("Notas"), Qt::white,
                                    Qt::black, [](TPainel*) {});
    auto* sub = new TPainel(pagina);
    sub->setGeometry(0, 0, 520, 100);
    sub->hide();
    DeclararCobertura(sub);
    TBotaoHover* voltar = CriarBotao(sub, 10, 10, 120, 36, QStringLiteral("Voltar"), Qt::white,
                                     Qt::black, [sub](TPainel*) { sub->hide(); });
    CriarCampo(sub, 150, 10, 200, false);
    abrir->AoClicar = [sub](TPainel*) {
        sub->show();
        sub->raise();
    };
    for (const bool clique : {false, true}) {
        abrir->setFocus(Qt::TabFocusReason);
        Tecla(Qt::Key_Space);
        ASSERT_TRUE(sub->isVisible());
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == voltar; }, 2000))
            << "the sub-page's first stop, not the covered button";
        EXPECT_EQ(ControleComMarcaFoco(), voltar);
        if (clique)
            QTest::mouseClick(voltar, Qt::LeftButton);
        else
            Tecla(Qt::Key_Space);
        ASSERT_FALSE(sub->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), abrir) << (clique ? "by a click" : "by Space");
    }
    EXPECT_EQ(ControleComMarcaFoco(), nullptr) << "after a click no ring shows";
}

}  // namespace teste_umarcafoco
