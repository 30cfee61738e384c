/*
 * Unit tests for the date field and its pop-up month calendar, in two groups. Table tests drive
 * the static helpers: parsing and formatting dd/mm/yyyy text, the first day of the six-week grid,
 * hit zones and cell rectangles, and on-screen placement. Fixture tests build a real window with a
 * TCampoData and fix "today" through DefinirFonteHoje, so dates and pixels don't depend on the
 * clock. Popups close themselves and are deleted only when deferred deletes are flushed, so tests
 * flush them before checking through QPointer that a popup is gone.
 */
#include "widgets/ucalendario.h"

#include "ambiente.h"
#include "widgets/ucontroles.h"
#include "widgets/udesenho.h"
#include "widgets/umarcafoco.h"
#include "widgets/upainel.h"
#include "widgets/upaleta.h"
#include "marca_foco_teste.h"

#include <QApplication>
#include <QDate>
#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// Everything of this file lives in its own namespace, so that files compiled together
// never see each other's helpers.
namespace teste_ucalendario {

using namespace ov;

// Counts days from 30 December 1899, the same day numbers the code under test takes and returns;
// for example, Dia(1899, 12, 31) is 1.
double Dia(int ano, int mes, int dia) {
    return static_cast<double>(QDate(1899, 12, 30).daysTo(QDate(ano, mes, dia)));
}

// Accepted text has exactly ten characters, digits at the day, month and year positions, a real
// calendar day and a year from 2000 to 2100; 29/02/2023 fails because 2023 is not a leap year.
TEST(LerTextoData, Table) {
    struct Caso {
        const char* Texto;
        bool Ok;
        double Esperado;
    } casos[] = {
        {"15/03/2024", true, Dia(2024, 3, 15)},
        {"29/02/2024", true, Dia(2024, 2, 29)},
        {"01/01/2000", true, Dia(2000, 1, 1)},
        {"31/12/2100", true, Dia(2100, 12, 31)},
        {"15-03.2024", true, Dia(2024, 3, 15)},  // the separators are not checked
        {"31/02/2024", false, 0},
        {"29/02/2023", false, 0},
        {"15/03/1999", false, 0},
        {"15/03/2101", false, 0},
        {"00/03/2024", false, 0},
        {"15/13/2024", false, 0},
        {"1/03/2024", false, 0},
        {"15/03/24", false, 0},
        {"15/03/20245", false, 0},
        {"", false, 0},
        {"ab/03/2024", false, 0},
        {"15/03/20a4", false, 0},
    };
    for (const auto& c : casos) {
        double d = -1;
        EXPECT_EQ(LerTextoData(QString::fromUtf8(c.Texto), d), c.Ok) << c.Texto;
        if (c.Ok) {
            EXPECT_EQ(d, c.Esperado) << c.Texto;
        }
    }
    // Formatting pads day and month to two digits and uses slashes, the inverse of a successful
    // parse.
    EXPECT_EQ(FormatarTextoData(Dia(2025, 2, 1)), QStringLiteral("01/02/2025"));
}

// The grid always starts on a Sunday: 1 March 2024 is a Friday, so the grid steps back five days
// to 25 February.
TEST(CalendarioPop, FirstGridDayIsTheSundayOnOrBefore) {
    struct Caso {
        double Mes, Esperado;
    } casos[] = {
        {Dia(2024, 3, 1), Dia(2024, 2, 25)},   // a Friday
        {Dia(2024, 9, 1), Dia(2024, 9, 1)},    // a Sunday
        {Dia(2024, 6, 1), Dia(2024, 5, 26)},   // a Saturday
        {Dia(2025, 1, 1), Dia(2024, 12, 29)},  // across the year
        {Dia(2026, 12, 1), Dia(2026, 11, 29)},
    };
    for (const auto& c : casos)
        EXPECT_EQ(TCalendarioPop::PrimeiroDiaGrade(c.Mes), c.Esperado) << c.Mes;
}

// From these cases, the grid is 7 columns of 40 pixels from x=10 and 6 rows of 38 from y=82. Cell
// 8 is row 1, column 1 at (50,120). The previous-month arrow covers x 10–54 and the next-month
// arrow x 244–288, both for y 8–44. The "today" row spans y 316–346 at any x. Celula is -1 outside
// a day cell.
TEST(CalendarioPop, Zones) {
    struct Caso {
        int X, Y, Zona, Celula;
    } casos[] = {
        {32, 26, zcMesAnterior, -1},  {10, 8, zcMesAnterior, -1},   {54, 44, zcMesAnterior, -1},
        {55, 44, zcNenhuma, -1},      {9, 26, zcNenhuma, -1},       {10, 7, zcNenhuma, -1},
        {244, 26, zcMesSeguinte, -1}, {288, 44, zcMesSeguinte, -1}, {289, 26, zcNenhuma, -1},
        {150, 26, zcNenhuma, -1},     {150, 60, zcNenhuma, -1},     {10, 82, zcDia, 0},
        {49, 119, zcDia, 0},          {50, 120, zcDia, 8},          {289, 309, zcDia, 41},
        {290, 100, zcNenhuma, -1},    {9, 100, zcNenhuma, -1},      {150, 310, zcNenhuma, -1},
        {150, 316, zcHoje, -1},       {0, 346, zcHoje, -1},         {150, 347, zcNenhuma, -1},
    };
    for (const auto& c : casos) {
        int celula = 99;
        EXPECT_EQ(TCalendarioPop::ZonaEm(c.X, c.Y, celula), c.Zona) << c.X << "," << c.Y;
        EXPECT_EQ(celula, c.Celula) << c.X << "," << c.Y;
    }
    EXPECT_EQ(TCalendarioPop::RetanguloCelula(8), QRect(50, 120, 40, 38));
}

// The popup is 300×352. Below is kept while 688+352 still ends at 1040, and one pixel lower
// switches to above. A left of 1700 would end at 2000, so it shifts to 1620 to end at 1920.
TEST(CalendarioPop, PositionBelowAboveAndShifted) {
    const QRect area(0, 0, 1920, 1040);
    struct Caso {
        QPoint Abaixo, Acima, Esperado;
    } casos[] = {
        {{100, 200}, {100, -200}, {100, 200}},
        {{100, 688}, {100, 300}, {100, 688}},  // ends exactly at the bottom
        {{100, 689}, {100, 300}, {100, 300}},  // one pixel more opens above
        {{1620, 200}, {1620, -200}, {1620, 200}},
        {{1700, 200}, {1700, -200}, {1620, 200}},  // shifted to end at the right edge
        {{1700, 900}, {1700, 500}, {1620, 500}},
    };
    for (const auto& c : casos)
        EXPECT_EQ(CalcularPosicaoCalendario(c.Abaixo, c.Acima, area), c.Esperado)
            << c.Abaixo.x() << "," << c.Abaixo.y();
}

// Each test gets a fresh white window holding one date field at (20,20), whose change callback
// records the edit's text into FMudancas.
class Calendario : public ov::teste::TTesteComAplicacao {
protected:
    void SetUp() override {
        TTesteComAplicacao::SetUp();
        // The today source captures this, so TearDown clears it before the fixture goes away.
        DefinirFonteHoje([this] { return FHoje; });
        FJanela = std::make_unique<TPainel>();
        FJanela->resize(500, 400);
        FJanela->DefinirCor(Qt::white);
        FCampo = new TCampoData(FJanela.get(), FJanela.get(), 20, 20, [this](TCampoData* c) {
            EXPECT_EQ(c, FCampo);
            FMudancas.push_back(c->Edicao()->text());
        });
        FJanela->show();
        FJanela->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(FJanela.get()));
    }
    void TearDown() override {
        // A popup left open by a failing test is closed, and the deferred deletes are flushed
        // while the window it hangs from still exists.
        if (auto* pop = QApplication::activePopupWidget()) pop->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        FJanela.reset();
        DefinirFonteHoje({});
        TTesteComAplicacao::TearDown();
    }
    // Opens the calendar under the field's frame; every pick is appended to FEscolhas.
    TCalendarioPop* Abrir(double data) {
        return AbrirCalendario(
            FCampo->PainelCampo(), [this](double d) { FEscolhas.push_back(d); }, data);
    }
    // Clicks land on the drawing surface Quadro, not on the popup, and the move first sets the
    // hover zone as a real pointer would.
    static void Soltar(TCalendarioPop* pop, QPoint pt) {
        QTest::mouseMove(pop->Quadro(), pt);
        QTest::mouseClick(pop->Quadro(), Qt::LeftButton, {}, pt);
    }
    // Deletes what closed itself.
    static void Recolher() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // 20 March 2024, so the unset-date and "Hoje" tests land in March 2024.
    double FHoje = Dia(2024, 3, 20);
    std::unique_ptr<TPainel> FJanela;
    TCampoData* FCampo = nullptr;
    std::vector<QString> FMudancas;
    std::vector<double> FEscolhas;
};

TEST_F(Calendario, FieldLayout) {
    // The edit sits 12 pixels in and 9 down, and the 26-pixel button is 34 pixels from the right
    // edge. Resizing to 200 keeps those margins, so the edit grows by the same 50 pixels.
    EXPECT_EQ(FCampo->PainelCampo()->geometry(), QRect(20, 20, 150, 38));
    EXPECT_EQ(FCampo->Edicao()->geometry(), QRect(12, 9, 104, 22));
    EXPECT_EQ(FCampo->BotaoCalendario()->geometry(), QRect(116, 6, 26, 26));
    EXPECT_EQ(FCampo->Edicao()->maxLength(), 10);
    EXPECT_EQ(FCampo->BotaoCalendario()->toolTip(),
              QStringLiteral("Escolher no calendário (ou digite a data)"));
    FCampo->PainelCampo()->resize(200, 38);
    EXPECT_EQ(FCampo->Edicao()->geometry(), QRect(12, 9, 154, 22));
    EXPECT_EQ(FCampo->BotaoCalendario()->geometry(), QRect(166, 6, 26, 26));
}

// The field shows its focus as the other fields do: a ring on its rounded frame (painted by
// the frame), not the keyboard mark tight round the edit inside it, which the first digit
// would touch.
TEST_F(Calendario, TheFocusRingGoesOnTheRoundedField) {
    // While the focus mark is on, focus on the edit must light the frame's Focado and leave no
    // control holding the keyboard mark.
    const TMarcaFocoLigada marca;
    auto* anel = qobject_cast<TAnelCampo*>(FCampo->PainelCampo());
    ASSERT_NE(anel, nullptr);
    FCampo->Edicao()->clearFocus();  // the window gave it its first focus
    EXPECT_FALSE(anel->Focado);
    FCampo->Edicao()->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(anel->Focado);
    EXPECT_EQ(ControleComMarcaFoco(), nullptr);
    // The ring's blue on the frame's edge, left of the text.
    const QImage img = anel->grab().toImage();
    const QColor borda = img.pixelColor(2, anel->height() / 2);
    EXPECT_NE(borda, CorRGB(paleta::AzulPalido));
    FCampo->Edicao()->clearFocus();
    EXPECT_FALSE(anel->Focado);
}

TEST_F(Calendario, TypingPutsTheSlashes) {
    QLineEdit* e = FCampo->Edicao();
    const QString digitos = QStringLiteral("15032024");
    // A slash goes in only when the next digit arrives, so "15" stays without one until the third
    // digit.
    const std::vector<QString> esperado = {"1",       "15",       "15/0",      "15/03",
                                           "15/03/2", "15/03/20", "15/03/202", "15/03/2024"};
    for (int i = 0; i < digitos.size(); ++i) {
        QTest::keyClicks(e, digitos.mid(i, 1));
        EXPECT_EQ(e->text(), esperado[static_cast<std::size_t>(i)]) << i;
        EXPECT_EQ(e->cursorPosition(), e->text().size());
    }
    // Deleting the '2' after "15/03/" also drops the trailing slash, so four backspaces end at
    // "15/03".
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(e, Qt::Key_Backspace);
    EXPECT_EQ(e->text(), QStringLiteral("15/03"));

    e->clear();
    // Letters are discarded, and a pasted run of eight digits gets both slashes.
    QTest::keyClicks(e, QStringLiteral("1a5b"));
    EXPECT_EQ(e->text(), QStringLiteral("15"));
    e->clear();
    e->insert(QStringLiteral("01022025"));  // pasted
    EXPECT_EQ(e->text(), QStringLiteral("01/02/2025"));
    double d = 0;
    EXPECT_TRUE(FCampo->LerData(d));
    EXPECT_EQ(d, Dia(2025, 2, 1));
    // Typing and DefinirData never call the change callback; only Return does.
    EXPECT_TRUE(FMudancas.empty());

    FCampo->DefinirData(Dia(2024, 12, 5));
    EXPECT_EQ(e->text(), QStringLiteral("05/12/2024"));
    EXPECT_TRUE(FMudancas.empty());
    QTest::keyClick(e, Qt::Key_Return);
    EXPECT_EQ(FMudancas, (std::vector<QString>{"05/12/2024"}));
}

TEST_F(Calendario, NeighbourMonthClickPicksThatDay) {
    QPointer<TCalendarioPop> pop = Abrir(Dia(2024, 3, 15));
    ASSERT_TRUE(pop);
    EXPECT_TRUE(pop->isVisible());
    EXPECT_EQ(pop->size(), QSize(300, 352));
    EXPECT_EQ(pop->Quadro()->geometry(), QRect(1, 1, 298, 350));
    EXPECT_EQ(pop->MesMostrado(), Dia(2024, 3, 1));
    EXPECT_EQ(pop->DataEscolhida(), Dia(2024, 3, 15));
    // The popup opens 42 pixels below the frame's top, which is 4 pixels under the 38-pixel frame.
    EXPECT_EQ(pop->pos(), FCampo->PainelCampo()->mapToGlobal(QPoint(0, 42)));

    // The last cell of March 2024 is 6 April (the grid starts on 25 February).
    Soltar(pop, TCalendarioPop::RetanguloCelula(41).center());
    // Cell 41 is 25 February plus 41 days. A neighbour month's day is picked directly, with no
    // month change first.
    EXPECT_EQ(FEscolhas, (std::vector<double>{Dia(2024, 4, 6)}));
    // Picking closes the popup at once, but it stays alive until Recolher flushes the deferred
    // deletes.
    EXPECT_FALSE(pop && pop->isVisible());
    Recolher();
    EXPECT_FALSE(pop);
}

TEST_F(Calendario, EscAndClickingElsewhereCallNothing) {
    QPointer<TCalendarioPop> pop = Abrir(Dia(2024, 3, 15));
    QTest::keyClick(pop, Qt::Key_Escape);
    EXPECT_FALSE(pop && pop->isVisible());
    Recolher();
    EXPECT_FALSE(pop);

    pop = Abrir(Dia(2024, 3, 15));
    // Neither Esc nor closing calls the pick callback.
    pop->close();  // what losing the activation does
    Recolher();
    EXPECT_FALSE(pop);
    EXPECT_TRUE(FEscolhas.empty());
}

TEST_F(Calendario, MonthArrowsKeysAndToday) {
    QPointer<TCalendarioPop> pop = Abrir(Dia(2024, 1, 10));
    // (32,26) hits the previous-month arrow and (266,26) the next one; Left and Right keys do the
    // same.
    Soltar(pop, QPoint(32, 26));
    EXPECT_EQ(pop->MesMostrado(), Dia(2023, 12, 1));
    Soltar(pop, QPoint(266, 26));
    Soltar(pop, QPoint(266, 26));
    EXPECT_EQ(pop->MesMostrado(), Dia(2024, 2, 1));
    QTest::keyClick(pop, Qt::Key_Left);
    EXPECT_EQ(pop->MesMostrado(), Dia(2024, 1, 1));
    QTest::keyClick(pop, Qt::Key_Right);
    QTest::keyClick(pop, Qt::Key_Right);
    EXPECT_EQ(pop->MesMostrado(), Dia(2024, 3, 1));
    EXPECT_TRUE(FEscolhas.empty());
    // Paging months leaves the chosen date unchanged and calls nothing.
    EXPECT_EQ(pop->DataEscolhida(), Dia(2024, 1, 10));

    Soltar(pop, QPoint(20, 330));  // "Hoje", wherever x is
    EXPECT_EQ(FEscolhas, (std::vector<double>{FHoje}));
}

TEST_F(Calendario, HoverFollowsThePointer) {
    QPointer<TCalendarioPop> pop = Abrir(Dia(2024, 3, 15));
    QTest::mouseMove(pop->Quadro(), QPoint(60, 130));
    // (60,130) falls in cell 8, the second column of the second row.
    EXPECT_EQ(pop->ZonaSobMouse(), zcDia);
    EXPECT_EQ(pop->DiaSobMouse(), 8);
    QTest::mouseMove(pop->Quadro(), QPoint(150, 330));
    EXPECT_EQ(pop->ZonaSobMouse(), zcHoje);
    EXPECT_EQ(pop->DiaSobMouse(), -1);
}

TEST_F(Calendario, OldOrUnsetDateOpensOnToday) {
    // Zero (unset) and any date before 2000 open on today's date and month.
    for (double data : {0.0, Dia(1999, 12, 31)}) {
        QPointer<TCalendarioPop> pop = Abrir(data);
        EXPECT_EQ(pop->DataEscolhida(), FHoje);
        EXPECT_EQ(pop->MesMostrado(), Dia(2024, 3, 1));
        pop->close();
        Recolher();
    }
}

TEST_F(Calendario, ChosenDayAndTodayPixels) {
    QPointer<TCalendarioPop> pop = Abrir(Dia(2024, 3, 15));
    const double primeiro = pop->PrimeiroDiaGrade();
    const QImage foto = pop->Quadro()->grab().toImage();
    // 15 March minus 25 February gives cell 19, and today gives cell 24.
    const QRect escolhido =
        TCalendarioPop::RetanguloCelula(static_cast<int>(Dia(2024, 3, 15) - primeiro));
    // Inside the blue disc, left of the number.
    EXPECT_EQ(foto.pixelColor(escolhido.left() + 8, escolhido.top() + 19), CorRGB(0x2E9CDB));
    EXPECT_EQ(foto.pixelColor(escolhido.left() + 20, escolhido.top() + 4), CorRGB(0x2E9CDB));
    // One pixel in from the cell edge is outside the disc, so it stays white.
    EXPECT_EQ(foto.pixelColor(escolhido.left() + 1, escolhido.top() + 19), QColor(Qt::white));
    // Today (20 March) has only a ring: its inside stays white.
    const QRect hoje = TCalendarioPop::RetanguloCelula(static_cast<int>(FHoje - primeiro));
    EXPECT_EQ(foto.pixelColor(hoje.left() + 8, hoje.top() + 19), QColor(Qt::white));
    EXPECT_EQ(foto.pixelColor(hoje.left() + 20, hoje.top() + 4), CorRGB(0x2E9CDB));
    // The frame colour shows as a 1-pixel border around the month view.
    EXPECT_EQ(pop->grab().toImage().pixelColor(150, 0), CorRGB(0xC8DCE8));
}

TEST_F(Calendario, FieldOpensTheCalendarAndTakesThePick) {
    // The button opens on today while the text is no date.
    QTest::mouseClick(FCampo->BotaoCalendario(), Qt::LeftButton, {}, QPoint(13, 13));
    auto* pop = qobject_cast<TCalendarioPop*>(QApplication::activePopupWidget());
    ASSERT_NE(pop, nullptr);
    EXPECT_EQ(pop->DataEscolhida(), FHoje);
    Soltar(pop, TCalendarioPop::RetanguloCelula(
                    static_cast<int>(Dia(2024, 3, 5) - pop->PrimeiroDiaGrade()))
                    .center());
    Recolher();
    EXPECT_EQ(FCampo->Edicao()->text(), QStringLiteral("05/03/2024"));
    EXPECT_EQ(FMudancas, (std::vector<QString>{"05/03/2024"}));

    // Alt+Down opens on the typed date.
    QTest::keyClick(FCampo->Edicao(), Qt::Key_Down, Qt::AltModifier);
    pop = qobject_cast<TCalendarioPop*>(QApplication::activePopupWidget());
    ASSERT_NE(pop, nullptr);
    EXPECT_EQ(pop->DataEscolhida(), Dia(2024, 3, 5));
    // Esc after Alt+Down leaves the change count at one.
    QTest::keyClick(pop, Qt::Key_Escape);
    Recolher();
    EXPECT_EQ(FMudancas.size(), 1u);
}

TEST_F(Calendario, FieldGoneBeforeThePick) {
    QTest::mouseClick(FCampo->BotaoCalendario(), Qt::LeftButton, {}, QPoint(13, 13));
    auto* pop = qobject_cast<TCalendarioPop*>(QApplication::activePopupWidget());
    ASSERT_NE(pop, nullptr);
    // The field is deleted while its popup is open; the later "Hoje" pick must not reach the
    // callback.
    delete FCampo;
    Soltar(pop, QPoint(150, 330));
    Recolher();
    EXPECT_TRUE(FMudancas.empty());
}

TEST_F(Calendario, FrameAndFieldMayGoInEitherOrder) {
    auto dono = std::make_unique<QObject>();
    auto* pai = new QWidget(FJanela.get());
    // The field belongs to dono while its frame is a child of pai, so either may be destroyed
    // first.
    auto* campo = new TCampoData(dono.get(), pai, 0, 0);
    QPointer<TPainel> painel = campo->PainelCampo();
    delete pai;  // the frame goes with its parent
    EXPECT_FALSE(painel);
    // With the frame gone, Posicionar still runs and LerData reports no date.
    campo->Posicionar();
    double d = 0;
    EXPECT_FALSE(campo->LerData(d));
    dono.reset();

    dono = std::make_unique<QObject>();
    campo = new TCampoData(dono.get(), FJanela.get(), 0, 0);
    painel = campo->PainelCampo();
    // Destroying the owner deletes the field, and the field deletes its frame.
    dono.reset();  // the field takes its frame along
    EXPECT_FALSE(painel);
}

}  // namespace teste_ucalendario
