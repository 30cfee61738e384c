/*
 * Tests a check box and a switch on a green panel: their callbacks must fire only for user input,
 * and their painted pixels must match set colours. SetUp builds both controls on one panel and
 * wires every callback to append a word to FVistos. It then waits until the panel's window is
 * active so that QTest mouse and key events reach the controls. Each test drives the controls and
 * compares the recorded words in order, so the order in which callbacks fire is part of what is
 * checked.
 */
#include "widgets/umarcar.h"

#include "ambiente.h"
#include "widgets/udesenho.h"
#include "widgets/uinterruptor.h"
#include "widgets/upainel.h"

#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// Everything of this file lives in its own namespace, so that files compiled together
// never see each other's helpers.
namespace teste_umarcar {

using namespace ov;

class Marcar : public ov::teste::TTesteComAplicacao {
protected:
    void SetUp() override {
        TTesteComAplicacao::SetUp();
        FPainel = std::make_unique<TPainel>();
        FPainel->DefinirCor(kVerde);
        FPainel->resize(400, 200);
        // The panel is the parent, so this raw pointer stays valid only until FPainel is reset in
        // TearDown.
        FMarca = new TCheckBox(FPainel.get());
        FMarca->move(10, 10);
        FMarca->SetCaption(QStringLiteral("Imprimir etiqueta"));
        // Runs after the state has flipped, so Checked() already gives the new value.
        FMarca->AoClicar = [this](TCheckBox* c) {
            EXPECT_EQ(c, FMarca);
            FVistos.push_back(c->Checked() ? "marcado" : "desmarcado");
        };
        FChave = new TInterruptor(FPainel.get());
        FChave->setGeometry(10, 60, 300, 36);
        FChave->DefinirTitulo(QStringLiteral("No catálogo"));
        FChave->AoClicar = [this](TInterruptor*) { FVistos.push_back("clique"); };
        // SwitchReportsClickThenChange relies on AoClicar firing before this callback on the same
        // click.
        FChave->AoMudarChave = [this](TInterruptor* i) {
            EXPECT_EQ(i, FChave);
            FVistos.push_back(i->Ligado() ? "ligou" : "desligou");
        };
        FPainel->show();
        FPainel->activateWindow();
        // Key clicks need an active window to land on the focused control; an ASSERT here stops
        // the test before it runs.
        ASSERT_TRUE(QTest::qWaitForWindowActive(FPainel.get()));
    }
    void TearDown() override {
        // The panel and its child controls are destroyed before the base class tears down.
        FPainel.reset();
        TTesteComAplicacao::TearDown();
    }

    const QColor kVerde = CorRGB(0x1A9C56);
    std::unique_ptr<TPainel> FPainel;
    TCheckBox* FMarca = nullptr;
    TInterruptor* FChave = nullptr;
    std::vector<std::string> FVistos;
};

// Setters called from code must record nothing; only the left click and the Space key below
// toggle. Return, the letter A, a right click and a release outside the control leave exactly two
// entries.
TEST_F(Marcar, CheckBoxReportsOnlyUserActions) {
    EXPECT_EQ(FMarca->size(), QSize(200, 28));
    EXPECT_EQ(FMarca->focusPolicy(), Qt::StrongFocus);
    FMarca->SetChecked(true);
    FMarca->SetChecked(false);
    FMarca->SetCaption(QStringLiteral("Outro"));
    EXPECT_TRUE(FVistos.empty());

    FMarca->clearFocus();
    // The point (11, 14) lies inside the 22-pixel box, which covers rows 3 to 24.
    QTest::mouseClick(FMarca, Qt::LeftButton, {}, QPoint(11, 14));
    EXPECT_TRUE(FMarca->Checked());
    EXPECT_TRUE(FMarca->hasFocus());
    QTest::keyClick(FMarca, Qt::Key_Space);
    EXPECT_FALSE(FMarca->Checked());
    QTest::keyClick(FMarca, Qt::Key_A);
    QTest::keyClick(FMarca, Qt::Key_Return);
    QTest::mouseClick(FMarca, Qt::RightButton, {}, QPoint(11, 14));
    // A press that ends outside the control is no click.
    QTest::mousePress(FMarca, Qt::LeftButton, {}, QPoint(11, 14));
    QTest::mouseRelease(FMarca, Qt::LeftButton, {}, QPoint(250, 14));
    EXPECT_EQ(FVistos, (std::vector<std::string>{"marcado", "desmarcado"}));
    EXPECT_FALSE(FMarca->Checked());
}

TEST_F(Marcar, SwitchReportsClickThenChange) {
    FChave->DefinirLigado(true);
    FChave->DefinirLigado(false);
    FChave->DefinirTitulo(QStringLiteral("Título"));
    FChave->DefinirDica(QStringLiteral("Dica"));
    EXPECT_TRUE(FVistos.empty());

    // The point (280, 18) falls on the switch's track, and (20, 18) on its title. Both clicks
    // toggle, so the whole control reacts, not just the track.
    QTest::mouseClick(FChave, Qt::LeftButton, {}, QPoint(280, 18));
    EXPECT_TRUE(FChave->Ligado());
    QTest::mouseClick(FChave, Qt::LeftButton, {}, QPoint(20, 18));
    EXPECT_FALSE(FChave->Ligado());
    EXPECT_EQ(FVistos, (std::vector<std::string>{"clique", "ligou", "clique", "desligou"}));
}

// A disabled switch still reports AoClicar but neither toggles nor sends AoMudarChave, and its
// pointing-hand cursor gives way to the arrow.
TEST_F(Marcar, DisabledSwitchReportsTheClickWithoutToggling) {
    EXPECT_EQ(FChave->height(), 36);
    EXPECT_EQ(FChave->cursor().shape(), Qt::PointingHandCursor);
    FChave->DefinirHabilitado(false);
    EXPECT_EQ(FChave->cursor().shape(), Qt::ArrowCursor);
    QTest::mouseClick(FChave, Qt::LeftButton, {}, QPoint(280, 18));
    EXPECT_FALSE(FChave->Ligado());
    EXPECT_EQ(FVistos, (std::vector<std::string>{"clique"}));

    FChave->DefinirHabilitado(true);
    EXPECT_EQ(FChave->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(FChave, Qt::LeftButton, {}, QPoint(280, 18));
    EXPECT_TRUE(FChave->Ligado());
}

TEST_F(Marcar, CheckedBoxPixels) {
    // The box is 22 x 22, centred vertically in the 28-pixel control: rows 3 to 24.
    FMarca->SetChecked(true);
    QImage foto = FMarca->grab().toImage();
    // A y of 3 + n is row n of the box, because (28 - 22) / 2 = 3.
    EXPECT_EQ(foto.pixelColor(5, 3 + 5), CorRGB(0x2E9CDB));    // inside the box
    EXPECT_EQ(foto.pixelColor(16, 3 + 17), CorRGB(0x2E9CDB));  // below the tick
    EXPECT_EQ(foto.pixelColor(9, 3 + 14), QColor(Qt::white));  // on the tick's corner
    EXPECT_EQ(foto.pixelColor(26, 1), kVerde);                 // the panel shows around it
    EXPECT_EQ(foto.pixelColor(11, 0), kVerde);

    FMarca->SetChecked(false);
    FMarca->clearFocus();
    foto = FMarca->grab().toImage();
    EXPECT_EQ(foto.pixelColor(5, 3 + 5), QColor(Qt::white));
    EXPECT_EQ(foto.pixelColor(0, 3 + 11), QColor(184, 204, 216));  // border at rest
    EXPECT_EQ(foto.pixelColor(21, 3 + 11), QColor(184, 204, 216));
    FMarca->setFocus();
    foto = FMarca->grab().toImage();
    EXPECT_EQ(foto.pixelColor(0, 3 + 11), CorRGB(0x2E9CDB));  // border with the focus
}

TEST_F(Marcar, SwitchPixels) {
    const QRect k = FChave->RetanguloChave();
    // The track is 36 x 20, right-aligned in the 300-pixel width (x = 264) and centred in the
    // 36-pixel height: (36 - 20) / 2 = 8.
    EXPECT_EQ(k, QRect(300 - 36, 8, 36, 20));
    // The track sample sits near the top edge, off both knob positions; the other two samples sit
    // at the centres of the left and right knob positions.
    const auto trilho = [&](const QImage& f) { return f.pixelColor(k.x() + 9, k.y() + 1); };
    const auto esquerda = [&](const QImage& f) { return f.pixelColor(k.x() + 10, k.y() + 10); };
    const auto direita = [&](const QImage& f) { return f.pixelColor(k.x() + 26, k.y() + 10); };

    QImage foto = FChave->grab().toImage();
    EXPECT_EQ(trilho(foto), CorRGB(0xB8C2CC));
    EXPECT_EQ(esquerda(foto), QColor(Qt::white));  // knob at the left when off
    EXPECT_EQ(direita(foto), CorRGB(0xB8C2CC));
    // x = 262 lies just left of the track, where the panel's green shows.
    EXPECT_EQ(foto.pixelColor(k.x() - 2, k.y() + 10), kVerde);

    FChave->DefinirLigado(true);
    foto = FChave->grab().toImage();
    EXPECT_EQ(trilho(foto), CorRGB(0x00BC7D));
    EXPECT_EQ(esquerda(foto), CorRGB(0x00BC7D));
    EXPECT_EQ(direita(foto), QColor(Qt::white));  // knob at the right when on

    FChave->DefinirHabilitado(false);
    EXPECT_EQ(trilho(FChave->grab().toImage()), CorRGB(0xDDE3E8));

    FChave->DefinirHabilitado(true);
    FChave->DefinirChaveAEsquerda(true);
    // The track moves to x = 0, so (9, 9) is the same track sample as k.x() + 9, k.y() + 1.
    EXPECT_EQ(FChave->RetanguloChave(), QRect(0, 8, 36, 20));
    foto = FChave->grab().toImage();
    EXPECT_EQ(foto.pixelColor(9, 9), CorRGB(0x00BC7D));
}

}  // namespace teste_umarcar
