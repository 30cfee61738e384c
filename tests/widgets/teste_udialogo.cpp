/*
 * Exercises TFormDialogo and the modal helpers Confirmar, PedirCampos, PedirTexto and PedirSenha
 * that show it. The tests cover the fixed 440-pixel width, heights that follow the fields and
 * message, widget geometry, button colours, the rounded mask, placement, and the keyboard and
 * mouse paths that close the dialog. The modal helpers block in their own event loop, so each call
 * is preceded by QuandoAbrir. QuandoAbrir polls on a timer for the active modal TFormDialogo, then
 * runs a lambda that types or clicks into it. Tecla sends keys to the dialog's focused control, as
 * a user's keystroke would. Layout tests construct the dialog directly and read its public
 * members.
 */
#include "widgets/udialogo.h"

#include "ambiente.h"
#include "marca_foco_teste.h"
#include "widgets/ucontroles.h"
#include "widgets/udesenho.h"

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// Everything of this file lives in its own namespace, so that files compiled together
// never see each other's helpers.
namespace teste_udialogo {

using namespace ov;

// Runs the action on the modal dialog as soon as it is up and active, as a user's keys reach
// only the active window (a dialog shown but not yet activated has no focused control, and Tab
// there walks nothing; a loaded machine can run the timer in between). The dialog is modal, so
// the test can only reach it from a timer; a dialog the action leaves open is cancelled after a
// while so that a failing test ends instead of hanging.
void QuandoAbrir(std::function<void(TFormDialogo*)> acao) {
    // The timer is parented to qApp so it outlives this call. It is freed with deleteLater, either
    // once the dialog is found or when the wait gives up.
    auto* espera = new QTimer(qApp);
    // The count is shared so that every run of the copied lambda updates the same number. At 10 ms
    // a tick, 500 tries is about five seconds.
    auto tentativas = std::make_shared<int>(0);
    espera->setInterval(10);
    QObject::connect(espera, &QTimer::timeout, [espera, acao, tentativas] {
        auto* d = qobject_cast<TFormDialogo*>(QApplication::activeModalWidget());
        ++*tentativas;
        if (!d) {
            // With no modal dialog after 500 ticks, the timer deletes itself instead of polling
            // forever.
            if (*tentativas > 500) espera->deleteLater();
            return;
        }
        // Never activated within the limit: act anyway, so that the failure shows.
        if (!d->isActiveWindow() && *tentativas <= 500) return;
        // The timer stops before acting, so the action, which may close the dialog, runs only
        // once.
        espera->stop();
        espera->deleteLater();
        // QPointer turns null if the dialog is destroyed, so the late check below never touches a
        // deleted widget.
        QPointer<TFormDialogo> guarda(d);
        acao(d);
        // A dialog still visible three seconds after the action counts as a failure. Rejecting it
        // ends the modal loop, so the test returns instead of hanging.
        QTimer::singleShot(3000, [guarda] {
            if (guarda && guarda->isVisible()) {
                ADD_FAILURE() << "dialog left open";
                guarda->reject();
            }
        });
    });
    espera->start();
}

// The key goes where the user's key would go: the focused control of the dialog.
void Tecla(TFormDialogo* d, Qt::Key tecla) {
    // Falls back to the dialog itself when no control has focus, so the key still reaches the
    // window.
    QWidget* alvo = d->focusWidget() ? d->focusWidget() : d;
    QTest::keyClick(alvo, tecla);
}

class Dialogo : public ov::teste::TTesteComAplicacao {};

// The expected heights add 74 above the content, 82 for a message, 78 per field plus 6 after the
// fields, and 68 for the button row with its bottom margin. A message alone ends 44 + 24 = 68
// above the bottom, the same figure. For example, 2 fields with a message give 74 + 82 + 2 * 78 +
// 6 + 68 = 386.
TEST_F(Dialogo, HeightsFollowTheContent) {
    struct Caso {
        int Campos;
        bool Mensagem;
        int Altura;
    } casos[] = {
        {0, true, 224},   // 74 + 82 + 44 + 24
        {1, false, 226},  // 74 + 78 + 6 + 68
        {3, false, 382},  // 74 + 3 * 78 + 6 + 68
        {0, false, 142}, {2, true, 386},
    };
    for (const auto& c : casos) {
        std::vector<QString> rotulos(static_cast<std::size_t>(c.Campos), QStringLiteral("Campo"));
        TFormDialogo d(QStringLiteral("Título"), {}, {}, rotulos, QStringLiteral("Cancelar"),
                       QStringLiteral("Ok"), c.Mensagem ? QStringLiteral("Mensagem") : QString());
        EXPECT_EQ(d.height(), c.Altura) << c.Campos << " " << c.Mensagem;
        EXPECT_EQ(d.width(), 440);
        EXPECT_EQ(d.PainelInterno->height(), c.Altura);
        EXPECT_EQ(d.PainelExterno->height(), c.Altura);
        // The buttons are 186 wide at x 24 and x 230, which leaves a 20-pixel gap and 24-pixel
        // margins in the 440 width. Their tops sit 68 above the dialog's bottom.
        EXPECT_EQ(d.BotaoOk->geometry(), QRect(230, c.Altura - 68, 186, 44));
        EXPECT_EQ(d.BotaoCancelar->geometry(), QRect(24, c.Altura - 68, 186, 44));
        EXPECT_EQ(static_cast<int>(d.Campos.size()), c.Campos);
        EXPECT_EQ(d.Mensagem != nullptr, c.Mensagem);
    }
}

// A message longer than its three lines (the queue's notice of a refused change names the file
// it was kept in) is read whole: the box grows under it, every line and every character within
// the box's width, and the buttons follow. A message that fits keeps the box as it is.
TEST_F(Dialogo, ALongMessageIsShownWhole) {
    // A long message with a file path in it; the box must grow so that its wrapped text fits
    // inside.
    const QString aviso = QStringLiteral(
        "Uma alteração (produtos) foi recusada pelo servidor (422): o preço precisa ser maior "
        "que zero. Ela foi guardada à parte em /home/loja/.local/share/Orvalis/"
        "fila-3f2a9c1e-7b4d-4e8a-9f3c-2d1e5b6a7c8d.json.separadas e não será mais enviada. "
        "Confira o cadastro e salve de novo.");
    const QString curta = QStringLiteral("Excluir este produto?");
    for (const QString& texto : {aviso, curta}) {
        SCOPED_TRACE(texto.toStdString());
        TFormDialogo d(QStringLiteral("Atenção"), {}, {}, {}, QStringLiteral("Fechar"),
                       QStringLiteral("Entendi"), texto);
        const QRect caixa = d.Mensagem->geometry();
        EXPECT_EQ(caixa.topLeft(), QPoint(24, 74));
        EXPECT_EQ(caixa.width(), 392);
        // Measures the text with the label's own font, wrapped at the box's width in an almost
        // unbounded height, so the result is the height the text really needs.
        const QRect desenhado = d.Mensagem->fontMetrics().boundingRect(
            QRect(0, 0, caixa.width(), 100000), Qt::AlignLeft | Qt::TextWordWrap,
            TextoDesenhado(d.Mensagem));
        EXPECT_LE(desenhado.width(), caixa.width());
        EXPECT_LE(desenhado.height(), caixa.height());
        // QRect::bottom is the last row inside, so bottom() + 1 is the first row below. The OK
        // button starts 16 rows after that, and the dialog ends 68 below the button's top. For the
        // short text, 74 + 66 + 16 = 156 and 156 + 68 = 224, the message-only height above.
        EXPECT_EQ(d.BotaoOk->y(), caixa.bottom() + 1 + 16);
        EXPECT_EQ(d.height(), d.BotaoOk->y() + 68);
        if (texto == curta) EXPECT_EQ(caixa.height(), 66);
    }
}

TEST_F(Dialogo, LayoutOfFieldsAndMessage) {
    // A sentence repeated four times, long enough to wrap; the box still stays 66 rows high.
    const QString mensagem = QString(QStringLiteral("Uma mensagem comprida. ")).repeated(4);
    // Two flags and one value are given for three fields. They apply in order, and fields past
    // their end get normal echo and an empty text.
    TFormDialogo d(QStringLiteral("Dados"), {false, true}, {QStringLiteral("Ana")},
                   {QStringLiteral("Nome"), QStringLiteral("Senha"), QStringLiteral("Extra")},
                   QStringLiteral("Cancelar"), QStringLiteral("Salvar"), mensagem);
    ASSERT_EQ(d.Campos.size(), 3u);
    EXPECT_EQ(d.Mensagem->geometry(), QRect(24, 74, 392, 66));  // room for three lines
    EXPECT_TRUE(d.Mensagem->wordWrap());
    // The label sits at 156, 16 rows below the message box that ends at 139. Its field's frame
    // follows at 180, and the next field's frame is 78 lower at 258.
    EXPECT_EQ(d.Rotulos[0]->geometry(), QRect(24, 156, 392, 20));
    EXPECT_EQ(d.Rotulos[0]->text(), QStringLiteral("Nome"));
    EXPECT_EQ(d.Campos[0]->parentWidget()->geometry(), QRect(24, 180, 392, 38));
    EXPECT_EQ(d.Campos[1]->parentWidget()->geometry(), QRect(24, 258, 392, 38));
    EXPECT_EQ(d.Campos[0]->text(), QStringLiteral("Ana"));
    EXPECT_EQ(d.Campos[1]->text(), QString());
    EXPECT_EQ(d.Campos[0]->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(d.Campos[1]->echoMode(), QLineEdit::Password);
    EXPECT_EQ(d.Campos[2]->echoMode(), QLineEdit::Normal);  // flags list ended
    EXPECT_EQ(d.Campos[1]->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr,
                                              d.Campos[1]),
              '*');
    EXPECT_EQ(d.Faixa->geometry(), QRect(0, 0, 440, 56));
    EXPECT_EQ(d.Titulo->text(), QStringLiteral("Dados"));
    EXPECT_EQ(d.BotaoFechar->geometry(), QRect(392, 12, 32, 32));
    EXPECT_EQ(d.BotaoFechar->Legenda(), QStringLiteral("×"));
    EXPECT_EQ(d.BotaoOk->Legenda(), QStringLiteral("Salvar"));
    EXPECT_TRUE(d.windowFlags() & Qt::FramelessWindowHint);
    // The first field takes focus with its whole text selected, so typing replaces the initial
    // value.
    EXPECT_EQ(PrimeiroCampo(&d), d.Campos[0]);
    EXPECT_EQ(d.focusWidget(), d.Campos[0]);
    EXPECT_EQ(d.Campos[0]->selectedText(), QStringLiteral("Ana"));

    // With true, CriarSimples builds one field, prefilled with the fifth argument and labelled
    // with the sixth. The test deletes the dialog it returns.
    TFormDialogo* simples = TFormDialogo::CriarSimples(
        QStringLiteral("Nome"), true, QStringLiteral("Cancelar"), QStringLiteral("Salvar"),
        QStringLiteral("Bia"), QStringLiteral("Como chamar"));
    ASSERT_EQ(simples->Campos.size(), 1u);
    EXPECT_EQ(simples->Campos[0]->text(), QStringLiteral("Bia"));
    EXPECT_EQ(simples->Rotulos[0]->text(), QStringLiteral("Como chamar"));
    delete simples;
    // With false, it builds no field and shows the last argument as the message.
    simples = TFormDialogo::CriarSimples(QStringLiteral("Aviso"), false, QStringLiteral("Não"),
                                         QStringLiteral("Sim"), QString(),
                                         QStringLiteral("Tem certeza?"));
    EXPECT_TRUE(simples->Campos.empty());
    EXPECT_EQ(PrimeiroCampo(simples), nullptr);
    ASSERT_NE(simples->Mensagem, nullptr);
    EXPECT_EQ(simples->Mensagem->text(), QStringLiteral("Tem certeza?"));
    delete simples;
}

// The light red style goes only to the exact captions "Cancelar" and "Fechar". "Não" and the
// lower-case "cancelar" get the OK button's colours, so the caption match is case-sensitive.
TEST_F(Dialogo, CancelButtonColours) {
    struct Caso {
        const char* Legenda;
        QColor Fundo, Texto;
    } casos[] = {
        {"Cancelar", CorRGB(0xFFE2E2), CorRGB(0xE7000B)},
        {"Fechar", CorRGB(0xFFE2E2), CorRGB(0xE7000B)},
        {"Não", CorRGB(0x2E9CDB), QColor(Qt::white)},
        {"cancelar", CorRGB(0x2E9CDB), QColor(Qt::white)},
    };
    for (const auto& c : casos) {
        TFormDialogo d(QStringLiteral("T"), {}, {}, {}, QString::fromUtf8(c.Legenda),
                       QStringLiteral("Sim"), QStringLiteral("Mensagem"));
        EXPECT_EQ(d.BotaoCancelar->Cor(), c.Fundo) << c.Legenda;
        EXPECT_EQ(d.BotaoCancelar->CorFonte(), c.Texto) << c.Legenda;
        EXPECT_EQ(d.BotaoOk->Cor(), CorRGB(0x2E9CDB));
        EXPECT_EQ(d.BotaoOk->CorFonte(), QColor(Qt::white));
    }
}

TEST_F(Dialogo, StripAndBodyPixels) {
    TFormDialogo d(QStringLiteral("Excluir produto"), {}, {}, {}, QStringLiteral("Cancelar"),
                   QStringLiteral("Excluir"), QStringLiteral("Excluir o produto?"));
    // The window must be shown and exposed before the mask and a grab reflect the real drawing.
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    // The mask leaves out the top-left corner pixel but keeps the middle of the top edge, which is
    // what makes the corners round.
    EXPECT_FALSE(d.mask().isEmpty());  // rounded window
    EXPECT_FALSE(d.mask().contains(QPoint(0, 0)));
    EXPECT_TRUE(d.mask().contains(QPoint(220, 0)));
    const QImage img = d.grab().toImage();
    // Samples inside the 56-row title strip, the body below it, the close button's circle, and
    // each button's face 3 rows under its top edge.
    EXPECT_EQ(img.pixelColor(200, 5), CorRGB(0x2E9CDB));
    EXPECT_EQ(img.pixelColor(385, 50), CorRGB(0x2E9CDB));
    EXPECT_EQ(img.pixelColor(200, 60), CorRGB(0xDCEAF6));
    EXPECT_EQ(img.pixelColor(220, 215), CorRGB(0xDCEAF6));
    EXPECT_EQ(img.pixelColor(392 + 16, 12 + 3), QColor(92, 179, 230));  // the round "×"
    EXPECT_EQ(img.pixelColor(24 + 93, 156 + 3), CorRGB(0xFFE2E2));
    EXPECT_EQ(img.pixelColor(230 + 93, 156 + 3), CorRGB(0x2E9CDB));
    d.hide();
}

// The first dialog finds no active window, so it centres on the primary screen, clamped at 0 on
// each axis.
TEST_F(Dialogo, PlacementOverTheActiveWindowOrTheScreen) {
    {
        TFormDialogo d(QStringLiteral("T"), {}, {}, {}, QStringLiteral("Cancelar"),
                       QStringLiteral("Ok"), QStringLiteral("M"));
        const QRect tela = QGuiApplication::primaryScreen()->geometry();
        EXPECT_EQ(d.pos(), QPoint(std::max(0, tela.x() + (tela.width() - 440) / 2),
                                  std::max(0, tela.y() + (tela.height() - 224) / 2)));
    }
    // A shown, active window becomes the reference, and the dialog centres on its frame geometry,
    // decorations included.
    QWidget janela;
    janela.setGeometry(300, 200, 600, 400);
    janela.show();
    janela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    {
        TFormDialogo d(QStringLiteral("T"), {}, {}, {}, QStringLiteral("Cancelar"),
                       QStringLiteral("Ok"), QStringLiteral("M"));
        const QRect f = janela.frameGeometry();
        EXPECT_EQ(d.pos(), QPoint(f.x() + (f.width() - 440) / 2, f.y() + (f.height() - 224) / 2));
    }
    // A small window near the left edge: the dialog stops at x 0.
    janela.setGeometry(0, 0, 200, 100);
    {
        // For the 200 by 100 window at the origin, the centred x is (200 - 440) / 2 = -120, which
        // is clamped to 0; y ends at 0 the same way.
        TFormDialogo d(QStringLiteral("T"), {}, {}, {}, QStringLiteral("Cancelar"),
                       QStringLiteral("Ok"), QStringLiteral("M"));
        EXPECT_EQ(d.pos(), QPoint(0, 0));
    }
}

// Enter with nothing marked accepts, and a click on OK returns true. Escape, the close button and
// the cancel button all return false.
TEST_F(Dialogo, ConfirmReturnsTheChoice) {
    QuandoAbrir([](TFormDialogo* d) {
        EXPECT_EQ(d->Titulo->text(), QStringLiteral("Excluir"));
        EXPECT_EQ(d->BotaoOk->Legenda(), QStringLiteral("Sim"));
        Tecla(d, Qt::Key_Return);
    });
    EXPECT_TRUE(Confirmar(QStringLiteral("Excluir"), QStringLiteral("Excluir o item?"),
                          QStringLiteral("Sim"), QStringLiteral("Não")));

    QuandoAbrir([](TFormDialogo* d) { Tecla(d, Qt::Key_Escape); });
    EXPECT_FALSE(Confirmar(QStringLiteral("Excluir"), QStringLiteral("Excluir o item?"),
                           QStringLiteral("Sim"), QStringLiteral("Não")));

    QuandoAbrir([](TFormDialogo* d) { QTest::mouseClick(d->BotaoFechar, Qt::LeftButton); });
    EXPECT_FALSE(Confirmar(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("Sim"),
                           QStringLiteral("Cancelar")));
    QuandoAbrir([](TFormDialogo* d) { QTest::mouseClick(d->BotaoCancelar, Qt::LeftButton); });
    EXPECT_FALSE(Confirmar(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("Sim"),
                           QStringLiteral("Cancelar")));
    QuandoAbrir([](TFormDialogo* d) { QTest::mouseClick(d->BotaoOk, Qt::LeftButton); });
    EXPECT_TRUE(Confirmar(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("Sim"),
                          QStringLiteral("Cancelar")));
    // No modal widget remains after the last call, so each call closed its dialog.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// A question answered by the keyboard: the first Tab enters on the first answer (not the
// title's "×") and Tab goes round the buttons showing where it is; Space or Enter presses the one
// marked (Enter with none marked is the dialog's OK, above).
TEST_F(Dialogo, TabMarksEachButtonAndSpacePressesIt) {
    // marca stays alive through all three dialogs of the test. ControleComMarcaFoco then reports
    // which control carries the focus mark after each Tab.
    const TMarcaFocoLigada marca;
    std::vector<QWidget*> caminho;
    std::vector<QWidget*> marcados;
    QWidget* primeiraResposta = nullptr;
    QuandoAbrir([&](TFormDialogo* d) {
        primeiraResposta = d->BotaoCancelar;
        // Four Tabs record where focus went and which control carries the mark; the two must agree
        // at every step.
        for (int i = 0; i < 4; ++i) {
            Tecla(d, Qt::Key_Tab);
            caminho.push_back(d->focusWidget());
            marcados.push_back(ControleComMarcaFoco());
        }
        // Round to "Continuar editando" and press it.
        while (d->focusWidget() != d->BotaoCancelar && caminho.size() < 12) {
            Tecla(d, Qt::Key_Tab);
            caminho.push_back(d->focusWidget());
        }
        // Space presses the focused cancel button, so Confirmar must return false.
        Tecla(d, Qt::Key_Space);
    });
    EXPECT_FALSE(Confirmar(QStringLiteral("Alterações não salvas"), QStringLiteral("Descartar?"),
                           QStringLiteral("Descartar"), QStringLiteral("Continuar editando")));
    ASSERT_GE(caminho.size(), 4u);
    EXPECT_EQ(caminho[0], primeiraResposta) << "the first Tab enters on \"Continuar editando\"";
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NE(caminho[i], nullptr) << i;
        EXPECT_EQ(marcados[i], caminho[i]) << i;
    }
    // Reaching 12 steps means the loop gave up without ever finding the cancel button.
    EXPECT_LT(caminho.size(), 12u) << "Tab never reached \"Continuar editando\"";

    // Here Return presses the focused cancel button rather than the dialog's OK, so the result is
    // false.
    QuandoAbrir([](TFormDialogo* d) {
        for (int i = 0; i < 12 && d->focusWidget() != d->BotaoCancelar; ++i)
            Tecla(d, Qt::Key_Tab);
        Tecla(d, Qt::Key_Return);
    });
    EXPECT_FALSE(Confirmar(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("Sim"),
                           QStringLiteral("Não")));
    // Backtab goes round the other way from the entry point and lands on OK, which Space then
    // presses.
    QuandoAbrir([](TFormDialogo* d) {
        Tecla(d, Qt::Key_Backtab);
        EXPECT_EQ(d->focusWidget(), d->BotaoOk);
        Tecla(d, Qt::Key_Space);
    });
    EXPECT_TRUE(Confirmar(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("Sim"),
                          QStringLiteral("Não")));
}

// In a field that is not the last, Return or keypad Enter moves focus to the next field and keeps
// the dialog open. On the last field it accepts, and the edited texts are written back in order.
TEST_F(Dialogo, EnterWalksTheFieldsAndConfirmsOnTheLast) {
    std::vector<QString> valores = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    QuandoAbrir([](TFormDialogo* d) {
        ASSERT_EQ(d->Campos.size(), 3u);
        EXPECT_EQ(d->focusWidget(), d->Campos[0]);
        QTest::keyClicks(d->Campos[0], QStringLiteral("xy"));  // replaces the selected "a"
        Tecla(d, Qt::Key_Return);
        EXPECT_EQ(d->focusWidget(), d->Campos[1]);
        EXPECT_TRUE(d->isVisible());
        // End moves the cursor past the selected "b", so "2" is appended and the field reads "b2".
        QTest::keyClick(d->Campos[1], Qt::Key_End);
        QTest::keyClicks(d->Campos[1], QStringLiteral("2"));
        Tecla(d, Qt::Key_Enter);  // the keypad's Enter too
        EXPECT_EQ(d->focusWidget(), d->Campos[2]);
        EXPECT_TRUE(d->isVisible());
        Tecla(d, Qt::Key_Return);
    });
    EXPECT_TRUE(PedirCampos(
        QStringLiteral("Endereço"), QStringLiteral("Salvar"),
        {QStringLiteral("Rua"), QStringLiteral("Número"), QStringLiteral("Bairro")}, valores));
    EXPECT_EQ(valores, (std::vector<QString>{QStringLiteral("xy"), QStringLiteral("b2"),
                                             QStringLiteral("c")}));

    // Fewer values than fields: only the existing values are written.
    std::vector<QString> um = {QStringLiteral("1")};
    // The second field is shown even without a value for it. Its edit is dropped, and the vector
    // keeps its single element.
    QuandoAbrir([](TFormDialogo* d) {
        d->Campos[1]->setText(QStringLiteral("novo"));
        d->accept();
    });
    EXPECT_TRUE(PedirCampos(QStringLiteral("T"), QStringLiteral("Ok"),
                            {QStringLiteral("A"), QStringLiteral("B")}, um));
    EXPECT_EQ(um, std::vector<QString>{QStringLiteral("1")});
}

// Escape rejects, so the vector keeps its old values even though both fields were edited. The
// flags make the second field a password field.
TEST_F(Dialogo, EscapeLeavesValuesUntouched) {
    std::vector<QString> valores = {QStringLiteral("a"), QStringLiteral("b")};
    QuandoAbrir([](TFormDialogo* d) {
        QTest::keyClicks(d->Campos[0], QStringLiteral("mudou"));
        Tecla(d, Qt::Key_Return);
        QTest::keyClicks(d->Campos[1], QStringLiteral("mudou"));
        Tecla(d, Qt::Key_Escape);
    });
    EXPECT_FALSE(PedirCampos(QStringLiteral("T"), QStringLiteral("Ok"),
                             {QStringLiteral("A"), QStringLiteral("B")}, valores, {false, true}));
    EXPECT_EQ(valores, (std::vector<QString>{QStringLiteral("a"), QStringLiteral("b")}));

    QString texto = QStringLiteral("original");
    // PedirTexto captions its buttons "Salvar" and "Cancelar" and prefills the field with the
    // current text.
    QuandoAbrir([](TFormDialogo* d) {
        EXPECT_EQ(d->BotaoOk->Legenda(), QStringLiteral("Salvar"));
        EXPECT_EQ(d->BotaoCancelar->Legenda(), QStringLiteral("Cancelar"));
        QTest::keyClicks(d->Campos[0], QStringLiteral("outro"));
        Tecla(d, Qt::Key_Escape);
    });
    EXPECT_FALSE(PedirTexto(QStringLiteral("Nome"), QStringLiteral("Nome"), texto));
    EXPECT_EQ(texto, QStringLiteral("original"));

    // Typing over the selected prefilled text replaces it, so the accepted value is "outro" alone.
    QuandoAbrir([](TFormDialogo* d) {
        EXPECT_EQ(d->Campos[0]->text(), QStringLiteral("original"));
        QTest::keyClicks(d->Campos[0], QStringLiteral("outro"));
        Tecla(d, Qt::Key_Return);
    });
    EXPECT_TRUE(PedirTexto(QStringLiteral("Nome"), QStringLiteral("Nome"), texto));
    EXPECT_EQ(texto, QStringLiteral("outro"));
}

// PedirSenha does not show the incoming value: the password field starts empty, and the variable
// changes only on accept.
TEST_F(Dialogo, PasswordStartsEmpty) {
    QString senha = QStringLiteral("velha");
    QuandoAbrir([](TFormDialogo* d) {
        EXPECT_EQ(d->Campos[0]->text(), QString());
        EXPECT_EQ(d->Campos[0]->echoMode(), QLineEdit::Password);
        EXPECT_EQ(d->BotaoOk->Legenda(), QStringLiteral("Entrar"));
        QTest::keyClicks(d->Campos[0], QStringLiteral("s3nha"));
        Tecla(d, Qt::Key_Return);
    });
    EXPECT_TRUE(PedirSenha(QStringLiteral("Senha"), QStringLiteral("Senha do gerente"),
                           QStringLiteral("Entrar"), senha));
    EXPECT_EQ(senha, QStringLiteral("s3nha"));

    // Escape leaves the previous password in place.
    QuandoAbrir([](TFormDialogo* d) { Tecla(d, Qt::Key_Escape); });
    EXPECT_FALSE(PedirSenha(QStringLiteral("Senha"), QStringLiteral("Senha"),
                            QStringLiteral("Entrar"), senha));
    EXPECT_EQ(senha, QStringLiteral("s3nha"));
}

}  // namespace teste_udialogo
