// The keyboard focus mark and reading-order Tab, on real widgets offscreen.
#include "widgets/umarcafoco.h"

#include "widgets/ucontroles.h"

#include "ambiente.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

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

TEST_F(MarcaFoco, ATextBoxThatTakesTabKeepsIt) {
    auto* texto = new QPlainTextEdit(Janela.get());
    texto->setGeometry(200, 120, 150, 60);
    texto->show();
    texto->setFocus(Qt::MouseFocusReason);
    Tab();
    EXPECT_EQ(QApplication::focusWidget(), texto);
    EXPECT_EQ(texto->toPlainText(), QStringLiteral("\t"));
}

}  // namespace teste_umarcafoco
