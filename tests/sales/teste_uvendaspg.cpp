// The sales history page and its sale side panel, on the offscreen platform, over the backend
// stand-in.
#include "backend_teste.h"
#include "colunas_teste.h"
#include "core/uajustesdemo.h"
#include "core/ulojaexemplo.h"
#include "fiscal/ufiscal.h"
#include "fiscal/unotaspg.h"
#include "modo_demo_teste.h"
#include "sales/ucaixarel.h"
#include "sales/uvendaspg.h"
#include "widgets/ubarraperiodo.h"
#include "widgets/ucabecalhopg.h"
#include "widgets/ucalendario.h"
#include "widgets/ucombo.h"
#include "widgets/uconferelayout.h"
#include "widgets/ucontroles.h"
#include "widgets/ulistamod.h"
#include "widgets/umarcafoco.h"
#include "widgets/upainel.h"
#include "marca_foco_teste.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QTest>

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace teste_uvendaspg {

using namespace ov;
using namespace ov::teste;

// Drives the sales history page through its loads, period and channel filters, layout at many
// sizes, keyboard focus and demo scenes, then its sale side panel through details, fiscal actions,
// PDF and printing, all on the offscreen platform with scripted replies from the test backend. The
// PaginaVendas fixture pins the server clock to noon on 10/03/2025 and builds a 1280×800 page;
// each case scripts the orders path with Servir, calls Carregar or a scene, and reads rows, cards
// and labels off the page's members. PainelVenda builds on it and swaps the page's question, PDF
// and fiscal hooks for recorders steered by its own flags. It also points TMPDIR at a folder under
// the test home, and puts back the print dialog, the file opener and TMPDIR on teardown.
const std::string kPedidos = "/rest/v1/pedidos";

// Builds a local date-time from its fields; a date CodificarDataHora refuses fails the running
// case through EXPECT_TRUE, and the 0 it started with is returned so later checks fail too instead
// of the run stopping.
TDateTime Local(int ano, int mes, int dia, int hora = 0, int minuto = 0) {
    TDateTime t = 0;
    EXPECT_TRUE(CodificarDataHora(ano, mes, dia, hora, minuto, 0, 0, t));
    return t;
}

// One order as the orders path returns it. The defaults give a concluded sale of 10 with an empty
// channel, which the list shows as Balcão, created at 15:30 UTC on 10/03/2025, so most cases name
// only the id.
struct TVendaJson {
    TVendaJson(std::string i, double t = 10, std::string s = "concluido", std::string c = {},
               std::string cr = "2025-03-10T15:30:00Z")
        : id(std::move(i)),
          total(t),
          status(std::move(s)),
          canal(std::move(c)),
          criado(std::move(cr)) {}
    std::string id;
    double total;
    std::string status;
    std::string canal;
    std::string criado;
};

// Writes the orders as a JSON array in the given order; every order gets the same payment and
// seller, and std::to_string writes the total with six decimals, so 10 goes out as 10.000000. Ids,
// states, channels and dates are written as they stand, without escaping.
std::string Json(const std::vector<TVendaJson>& vendas) {
    std::string s = "[";
    for (const auto& v : vendas) {
        // The string is longer than the opening bracket once an order is in it, so the comma goes
        // only between orders, and an empty vector gives [].
        if (s.size() > 1) s += ',';
        s += R"({"id":")" + v.id + R"(","total":)" + std::to_string(v.total) + R"(,"status":")" +
             v.status + R"(","canal":")" + v.canal + R"(","criado_em":")" + v.criado +
             R"(","forma_pagamento":"Pix","vendedores":{"nome":"Ana"}})";
    }
    return s + "]";
}

// n concluded orders with ids from venda1000 upwards; the demo case relies on the twelfth being
// venda1011, whose eight-character short form is venda101.
std::vector<TVendaJson> Muitas(int n) {
    std::vector<TVendaJson> v;
    for (int i = 0; i < n; ++i)
        v.push_back({"venda" + std::to_string(1000 + i)});
    return v;
}

// Fixture with a signed-in session and a laid-out page whose periods are counted from the pinned
// server clock, so today is 10/03/2025 in every expectation below; cases read and set the page's
// members directly.
class PaginaVendas : public TTesteBackend {
protected:
    void SetUp() override {
        TTesteBackend::SetUp();
        GarantirAplicacao();
        EntrarSessaoTeste({.Renovacao = std::nullopt});
        // The backend's clock reads 10/03/2025 at noon.
        DiferencaRelogioServidor = Local(2025, 3, 10, 12) - AgoraLocal();
        // The page is laid out at 1280×800 before any case runs; the layout numbers below (cards
        // from x 32, a list 1216 wide) come from this size.
        Pagina = std::make_unique<TPaginaVendas>();
        Pagina->resize(1280, 800);
        Pagina->Dispor();
    }
    void TearDown() override {
        // The focus mark goes first, then the page, both before the backend fixture tears down;
        // Marca is empty in most cases, and resetting it then does nothing.
        Marca.reset();
        Pagina.reset();
        TTesteBackend::TearDown();
    }
    // The page shown in an active window and loaded, with the focus mark on (off again after
    // the case, so that no other case finds it on).
    void MostrarAtivaComMarcaFoco() {
        Marca.emplace();
        Pagina->show();
        Pagina->activateWindow();
        // A failed ASSERT here returns only from this helper, which is why callers wrap it in
        // ASSERT_NO_FATAL_FAILURE to stop the case when the window never becomes active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(Pagina.get()));
        // Ativar runs once the window is active, so the first load and any focus the page sets
        // happen in a live window.
        Pagina->Ativar();
    }
    void Servir(const std::vector<TVendaJson>& vendas) {
        // Every later GET to the orders path gets this 200 reply until another Responder call
        // replaces it.
        Api->Responder("GET", kPedidos, 200, Json(vendas));
    }
    // The path of the last request sent, filter included, or an empty string when none was sent;
    // the period cases search it for the criado_em bounds.
    std::string UltimoCaminho() const {
        const auto reqs = Api->Requisicoes();
        return reqs.empty() ? std::string() : reqs.back().Caminho;
    }
    QString Celula(int linha, int coluna) const {
        return Pagina->Lista->TextoCelula(linha, coluna);
    }
    // The three summary cards in order: concluded sales counted, their average and their sum, as
    // ChannelsCardsAndRowColours works out with numbers.
    QStringList Cartoes() const {
        return {Pagina->CartaoValor[0]->text(), Pagina->CartaoValor[1]->text(),
                Pagina->CartaoValor[2]->text()};
    }
    // Sets the channel combo by index and then runs the page's channel handler itself; index 0
    // lists every channel and index 1 the sales with an empty channel.
    void Canal(int indice) {
        Pagina->CbCanal->DefinirIndice(indice);
        Pagina->MudarCanal();
    }
    std::unique_ptr<TPaginaVendas> Pagina;
    std::optional<TMarcaFocoLigada> Marca;
};

TEST_F(PaginaVendas, PresetPeriodsAskForTheirDaysAndFormatTheList) {
    // The expectations put local time three hours behind UTC: local midnight of 10/03 is 03:00Z in
    // the filter, and 15:30Z shows as 12:30 in the Hora cell.
    Servir({{"abcdef123456", 10, "concluido", "", "2025-03-10T15:30:00Z"}});
    // Period 0 is today, the pinned clock's day, asked for as a half-open range from its local
    // midnight to the next.
    Pagina->Periodo = 0;
    Pagina->Carregar();
    EXPECT_NE(UltimoCaminho().find("and=(criado_em.gte.2025-03-10T03:00:00Z,"
                                   "criado_em.lt.2025-03-11T03:00:00Z)"),
              std::string::npos)
        << UltimoCaminho();
    EXPECT_EQ(Pagina->LblPeriodo->text(), QStringLiteral("10/03/2025"));
    EXPECT_EQ(Celula(0, 0), QStringLiteral("12:30"));
    // The sale column shows the id's first eight characters, abcdef123456 becoming abcdef12.
    EXPECT_EQ(Celula(0, 1), QStringLiteral("abcdef12"));
    // With no customer in the order the row says Consumidor, the empty channel reads Balcão, and
    // column 7 is the total with a comma for decimals.
    EXPECT_EQ(Celula(0, 2), QStringLiteral("Consumidor"));
    EXPECT_EQ(Celula(0, 4), QStringLiteral("Balcão"));
    EXPECT_EQ(Celula(0, 7), QStringLiteral("10,00"));
    // For a one-day period the Hora column holds only the time and stays at 62 px.
    EXPECT_EQ(Pagina->Lista->Columns[0]->Width(), 62);
    // The today pill takes the picked colour and the next pill the plain one, and both date fields
    // show the day loaded.
    EXPECT_EQ(Pagina->Barra->Pilula(0)->Cor(), CorRGB(0x2E9CDB));
    EXPECT_EQ(Pagina->Barra->Pilula(1)->Cor(), CorRGB(0xE6F1FA));
    EXPECT_EQ(Pagina->Barra->CampoDe()->Edicao()->text(), QStringLiteral("10/03/2025"));
    EXPECT_EQ(Pagina->Barra->CampoAte()->Edicao()->text(), QStringLiteral("10/03/2025"));

    // Period 2 is seven days ending today, 04/03 to 10/03 inclusive, asked for as 04/03 03:00Z up
    // to 11/03 03:00Z.
    Pagina->Periodo = 2;
    Pagina->Carregar();
    EXPECT_NE(UltimoCaminho().find("criado_em.gte.2025-03-04T03:00:00Z,"
                                   "criado_em.lt.2025-03-11T03:00:00Z"),
              std::string::npos);
    EXPECT_EQ(Pagina->LblPeriodo->text(), QStringLiteral("04/03 a 10/03/2025"));
    // Over more than one day the Hora cell puts day and month before the time, so the column must
    // widen for it.
    EXPECT_EQ(Celula(0, 0), QStringLiteral("10/03 12:30"));
    // 100 wide, or the pixel the date and hour lack beside a column with room to spare.
    EXPECT_GE(Pagina->Lista->Columns[0]->Width(), 100);
    EXPECT_FALSE(Pagina->Lista->TextoCortado(0, 0));

    // Period 1 is yesterday alone; period 3 is thirty days ending today, 10/03 back 29 days
    // through February 2025's 28 days landing on 09/02.
    Pagina->Periodo = 1;
    Pagina->Carregar();
    EXPECT_EQ(Pagina->LblPeriodo->text(), QStringLiteral("09/03/2025"));
    Pagina->Periodo = 3;
    Pagina->Carregar();
    EXPECT_EQ(Pagina->LblPeriodo->text(), QStringLiteral("09/02 a 10/03/2025"));
    // Out of range reads as 30 days.
    Pagina->Periodo = 9;
    Pagina->Carregar();
    EXPECT_EQ(Pagina->LblPeriodo->text(), QStringLiteral("09/02 a 10/03/2025"));
}

TEST_F(PaginaVendas, TypedDatesAreCheckedBeforeAnythingIsSent) {
    // Each case types both dates and loads with period 4, the typed-dates period, giving the
    // message expected (empty when the load goes ahead) and the period label, or nullptr when
    // nothing may be sent.
    struct TCaso {
        const char* de;
        const char* ate;
        const char* mensagem;  // empty: loads
        const char* periodo;
    };
    // The rows try the longest pair accepted, the end one day later, a single day, a one-digit
    // day, 31 February, a 1999 start, dashes instead of slashes, and an end before the start.
    const TCaso casos[] = {
        {"01/01/2024", "01/01/2025", "", "01/01 a 01/01/2025"},
        {"01/01/2024", "02/01/2025", "Escolha no máximo um ano por busca.", nullptr},
        {"05/03/2025", "05/03/2025", "", "05/03/2025"},
        {"1/1/2024", "05/03/2025", "Digite as duas datas no formato dd/mm/aaaa.", nullptr},
        {"31/02/2024", "05/03/2025", "Digite as duas datas no formato dd/mm/aaaa.", nullptr},
        {"01/01/1999", "05/03/2025", "Digite as duas datas no formato dd/mm/aaaa.", nullptr},
        {"01-01-2024", "03/01/2024", "", "01/01 a 03/01/2024"},
        {"05/03/2025", "04/03/2025", "A data final não pode ser antes da inicial.", nullptr},
    };
    Servir({{"v1"}});
    for (const auto& c : casos) {
        // Requests are forgotten per case, so the count read below is this case's alone: 1 when
        // the dates pass and 0 when they are refused.
        Api->EsquecerRequisicoes();
        // A marker text: a refused pair must leave the period label as it found it, showing that
        // nothing was reloaded.
        Pagina->LblPeriodo->setText(QStringLiteral("antes"));
        Pagina->Barra->CampoDe()->Edicao()->setText(QString::fromUtf8(c.de));
        Pagina->Barra->CampoAte()->Edicao()->setText(QString::fromUtf8(c.ate));
        Pagina->Periodo = 4;
        Pagina->Carregar();
        EXPECT_EQ(Pagina->LblMensagem->text(), QString::fromUtf8(c.mensagem)) << c.de;
        EXPECT_EQ(Api->ContarRequisicoes(), c.periodo ? 1u : 0u) << c.de;
        EXPECT_EQ(Pagina->LblPeriodo->text(),
                  c.periodo ? QString::fromUtf8(c.periodo) : QStringLiteral("antes"))
            << c.de;
        // After a typed search none of the preset pills stays picked; all take the plain colour
        // the first case shows on an unpicked pill.
        if (c.periodo) {
            for (int i = 0; i < Pagina->Barra->QuantidadePilulas(); ++i)
                EXPECT_EQ(Pagina->Barra->Pilula(i)->Cor(), CorRGB(0xE6F1FA));
        }
    }
    // 366 days: [01/01/2024, 02/01/2025).
    Pagina->Barra->CampoDe()->Edicao()->setText(QStringLiteral("01/01/2024"));
    Pagina->Barra->CampoAte()->Edicao()->setText(QStringLiteral("01/01/2025"));
    // Periodo is still 4 from the loop, so this loads the typed pair; the end bound is the day
    // after the end date at local midnight, 02/01/2025 03:00Z.
    Pagina->Carregar();
    EXPECT_NE(UltimoCaminho().find("criado_em.gte.2024-01-01T03:00:00Z,"
                                   "criado_em.lt.2025-01-02T03:00:00Z"),
              std::string::npos);
}

TEST_F(PaginaVendas, AFailedLoadKeepsRowsCardsAndFilter) {
    // Two of the three sales share the channel index 2 picks, so the filter leaves two rows.
    Servir({{"v1", 10, "concluido", "ifood"}, {"v2", 20}, {"v3", 5, "concluido", "ifood"}});
    Pagina->Carregar();
    Canal(2);
    ASSERT_EQ(Pagina->Lista->Items.Count(), 2);
    const QStringList cartoes = Cartoes();
    // From here every load of the orders path fails with a 500.
    Api->Responder("GET", kPedidos, 500, R"({"message":"boom"})");
    Pagina->Periodo = 1;
    Pagina->Carregar();
    // The error shows in the message label while the rows, the cards, the chosen channel and both
    // the full and the filtered lists of the last good load stay as they were.
    EXPECT_TRUE(
        Pagina->LblMensagem->text().startsWith(QStringLiteral("Não consegui carregar as vendas: ")))
        << Pagina->LblMensagem->text().toStdString();
    EXPECT_EQ(Pagina->Lista->Items.Count(), 2);
    EXPECT_EQ(Cartoes(), cartoes);
    EXPECT_EQ(Pagina->CbCanal->ItemIndex(), 2);
    EXPECT_EQ(Pagina->TodasVendas.size(), 3u);
    EXPECT_EQ(Pagina->VendasFiltradas.size(), 2u);
}

// Rows with the same customer, payment, channel, operator or state hold one string, so the
// columns' fitting weighs it once; a channel picked and dropped again lists the same rows.
TEST_F(PaginaVendas, RowsShareTheirRepeatedTexts) {
    Servir({{"v1", 10, "concluido", "ifood"}, {"v2", 20}, {"v3", 5, "concluido", "ifood"}});
    Pagina->Carregar();
    // Each row as its caption followed by its sub-items, so whole rows can be compared after the
    // channel filter is dropped.
    const auto linhas = [&] {
        std::vector<QStringList> l;
        for (int i = 0; i < Pagina->Lista->Items.Count(); ++i)
            l.push_back(QStringList{Pagina->Lista->Items[i]->Caption} +
                        Pagina->Lista->Items[i]->SubItems);
        return l;
    };
    const std::vector<QStringList> todas = linhas();
    ASSERT_EQ(todas.size(), 3u);
    int repetidos = 0;
    // Columns 2 to 6 are the ones holding repeated texts; the caption is column 0, so column c is
    // sub-item c − 1.
    for (int coluna = 2; coluna <= 6; ++coluna)
        for (int a = 0; a < 3; ++a)
            for (int b = a + 1; b < 3; ++b) {
                const QString& x = Pagina->Lista->Items[a]->SubItems[coluna - 1];
                const QString& y = Pagina->Lista->Items[b]->SubItems[coluna - 1];
                if (x != y) continue;
                ++repetidos;
                // Equal texts must point at the same character data, which is how rows share one
                // string rather than hold copies of it.
                EXPECT_EQ(x.constData(), y.constData()) << coluna << ": " << x.toStdString();
            }
    // At least one pair must repeat or the check above proved nothing; here every order carries
    // the payment and seller Json writes for all of them.
    EXPECT_GT(repetidos, 0);
    Canal(2);
    EXPECT_EQ(Pagina->Lista->Items.Count(), 2);
    // Dropping the channel again must give back the same rows, in the same order and with the same
    // texts.
    Canal(0);
    EXPECT_EQ(linhas(), todas);
}

TEST_F(PaginaVendas, LayoutAsNumbers) {
    auto geo = [](QWidget* w) { return w->geometry(); };
    // At 1280 wide the cards share 1280 − 64 = 1216 with two 16 px gaps, 1184 split as 394, 394
    // and 396, the two odd pixels going to the last card.
    EXPECT_EQ(geo(Pagina->Cartoes[0]), QRect(32, 118, 394, 84));
    EXPECT_EQ(geo(Pagina->Cartoes[1]), QRect(442, 118, 394, 84));
    EXPECT_EQ(geo(Pagina->Cartoes[2]), QRect(852, 118, 396, 84));
    // The value label sits inside its card 16 from the left and 364 wide, the card's 396 less 16
    // on each side.
    EXPECT_EQ(geo(Pagina->CartaoValor[2]), QRect(16, 33, 364, 40));
    EXPECT_EQ(geo(Pagina->BtnNotas), QRect(1142, 20, 106, 38));
    // The message and Notas both end at 1248, 32 short of the right edge, where the list ends too
    // (32 + 1216).
    EXPECT_EQ(geo(Pagina->LblMensagem), QRect(638, 82, 610, 24));
    // The list's height is the page's less its top of 230 and a 24 px bottom margin: 800 − 230 −
    // 24 = 546.
    EXPECT_EQ(geo(Pagina->Lista), QRect(32, 230, 1216, 546));
    // The side panel is placed even while hidden, 400 wide against the right edge.
    EXPECT_EQ(geo(Pagina->Painel), QRect(880, 0, 400, 800));
    // spare = 1216 - 740 - 4 = 472 (with "Hora" at 62).
    const int esperadas[] = {62, 108, 275, 160, 137, 160, 220, 90};
    // These widths add up to 1212, four pixels short of the list's 1216.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(Pagina->Lista->Columns[i]->Width(), esperadas[i]) << i;

    Pagina->Painel->show();
    // With the panel shown the page lays out in the 880 px left of it: a list 880 − 64 = 816 wide
    // and cards sharing 784 as 261, 261 and 262, the third at 32 + 261 + 16 + 261 + 16 = 586.
    Pagina->Dispor();
    EXPECT_EQ(geo(Pagina->Cartoes[0]), QRect(32, 118, 261, 84));
    EXPECT_EQ(geo(Pagina->Cartoes[2]), QRect(586, 118, 262, 84));
    // The message keeps its left at 638 and narrows to end at 848, 32 short of the panel.
    EXPECT_EQ(geo(Pagina->LblMensagem), QRect(638, 82, 210, 24));
    EXPECT_EQ(geo(Pagina->Lista), QRect(32, 230, 816, 546));

    Pagina->Painel->hide();
    // At 699 wide the list keeps the geometry of the previous layout, 816 wide, while the notes
    // sub-page is still sized to the whole page.
    Pagina->resize(699, 600);
    Pagina->Dispor();
    EXPECT_EQ(geo(Pagina->Lista), QRect(32, 230, 816, 546));
    EXPECT_EQ(geo(Pagina->Notas), QRect(0, 0, 699, 600));
    // From 700 wide the list is laid out again: 700 − 64 = 636 wide, starting at 230 + 54 = 284
    // below the wrapped dates, and 600 − 284 − 24 = 292 tall.
    Pagina->resize(700, 600);
    Pagina->Dispor();
    // Too narrow for the dates beside the title: they take a row of their own below it (the
    // skeleton's rule), and the channel, the cards and the list move down by that row.
    EXPECT_EQ(geo(Pagina->Lista), QRect(32, 284, 636, 292));
}

// The page at the sizes the window takes on 1024×600, 1366×768 and 1920×1080 (the side menu
// takes 210 px), with the side panel closed and open: the dates and "Notas" stay clear of the
// title, the pills and the channel filter, "Notas" ends left of the panel, and the columns fit
// the list.
TEST_F(PaginaVendas, EverySizeKeepsTheDatesAndNotasClear) {
    Servir({{"v1", 10, "concluido", "ifood"}, {"v2", 20}});
    Pagina->Periodo = 3;
    Pagina->Carregar();
    // Widths are the windows' less the 210 px menu (1024 − 210 = 814, 1366 − 210 = 1156, 1920 −
    // 210 = 1710) and heights 108 below the windows', each with the panel closed and open.
    const struct {
        int largura, altura;
        bool painel;
    } casos[] = {{814, 492, false}, {814, 492, true},   {1156, 660, false},
                 {1156, 660, true}, {1710, 972, false}, {1710, 972, true}};
    for (const auto& c : casos) {
        const std::string nome = std::to_string(c.largura) + (c.painel ? " aberto" : " fechado");
        Pagina->resize(c.largura, c.altura);
        Pagina->Painel->setVisible(c.painel);
        Pagina->Dispor();
        // util is the width left of the panel when it is open, the whole page otherwise; every
        // right-edge check below keeps 32 px inside it.
        const int util = c.largura - (c.painel ? Pagina->Painel->width() : 0);
        EXPECT_FALSE(Pagina->Titulos->TituloCoberto()) << nome;
        // The dates' label, both fields, the search button and Notas: none may overlap a pill or
        // the channel combo.
        const QWidget* datas[] = {Pagina->Barra->RotuloDe(),
                                  Pagina->Barra->CampoDe()->PainelCampo(),
                                  Pagina->Barra->CampoAte()->PainelCampo(),
                                  Pagina->Barra->BotaoBuscar(), Pagina->BtnNotas};
        for (const QWidget* w : datas) {
            for (int i = 0; i < Pagina->Barra->QuantidadePilulas(); ++i)
                EXPECT_FALSE(Pagina->Barra->Pilula(i)->geometry().intersects(w->geometry()))
                    << nome;
            EXPECT_FALSE(Pagina->CbCanal->geometry().intersects(w->geometry())) << nome;
        }
        // The cards, or their summary line on a short page, then the list with three rows.
        const QWidget* tira = Pagina->Faixa->Dobrada()
                                  ? static_cast<QWidget*>(Pagina->Faixa->Resumo())
                                  : Pagina->Cartoes[0];
        // The strip must start below the channel combo and the list below the strip, and the list
        // must hold its header and three rows.
        EXPECT_GT(tira->y(), Pagina->CbCanal->geometry().bottom()) << nome;
        EXPECT_GT(Pagina->Lista->y(), tira->geometry().bottom()) << nome;
        EXPECT_GE(Pagina->Lista->height(),
                  Pagina->Lista->AlturaCabecalho + 3 * Pagina->Lista->AlturaLinha)
            << nome;
        // The dates, "Notas", the channel, the strip and the list stay clear of the panel, also
        // where it covers the page (the dates wrap there, or leave the header on a short one).
        for (const QWidget* w : datas)
            if (!w->isHidden()) {
                // Only the controls shown at this size are measured, since the dates can leave the
                // header where the panel covers the page.
                EXPECT_LE(w->geometry().right(), util - 32) << nome;
            }
        EXPECT_LE(tira->geometry().right(), util - 32) << nome;
        EXPECT_LE(Pagina->Lista->geometry().right(), util - 32) << nome;
        EXPECT_LE(Pagina->CbCanal->geometry().right(), util - 32) << nome;
        // With or without the dates in the header, the subtitle says the period, whole and left
        // of the panel.
        const QLabel* periodo = Pagina->LblPeriodo;
        EXPECT_FALSE(periodo->isHidden()) << nome;
        EXPECT_TRUE(periodo->text().contains(QStringLiteral(" a "))) << nome;
        // The text's drawn advance from the label's left, not the label's own width, is what must
        // end 32 short of the panel, so a long period is seen whole.
        EXPECT_LE(periodo->x() + QFontMetrics(periodo->font()).horizontalAdvance(periodo->text()),
                  util - 32)
            << nome;
        // Below that the panel leaves the page too little to show the columns.
        if (util < 64 + Pagina->Barra->LarguraDatas() + 116) continue;
        // Checks the list's columns against the room the list has, naming the size and panel state
        // in any failure.
        ConferirColunasCabem(*Pagina->Lista, nome);
    }
}

// The sample shop's day at the size the page takes in a 1024×600 window: names and payment
// forms longer than their columns' minimums take the room the narrow figures leave, so no text
// is shortened while another column of the row has room to spare.
TEST_F(PaginaVendas, ACutTextTakesTheRoomTheOtherColumnsLeave) {
    // The sample shop generated from this case's clock, not one another case left, at an
    // hour of the afternoon: the day has its sales whatever the real hour.
    DefinirModoDemo(true);
    // 15 × 60 + 30 minutes puts the server at 15:30, so the sample shop's day already has sales.
    FixarHoraServidor(15 * 60 + 30);
    ReiniciarLojaExemplo();
    teste::TSaidaDoDemo sai;
    // 814×492 is the page in a 1024×600 window; the sample day must give more than three rows, and
    // at this height the list scrolls.
    Pagina->resize(814, 492);
    Pagina->Periodo = 0;
    Pagina->Carregar();
    ASSERT_GT(Pagina->Lista->Items.Count(), 3);
    Pagina->Dispor();
    const TCustomListView& l = *Pagina->Lista;
    ASSERT_GT(l.RolagemMaxima(), 0);  // the scroll bar shows beside the columns
    // The columns' total width must fit the content width left beside the scroll bar.
    int soma = 0;
    for (int c = 0; c < l.Columns.Count(); ++c)
        soma += l.Columns[c]->Width();
    // The columns share the content beside the scroll bar: the last one is not cut short by
    // it, out of the sharing's sight.
    EXPECT_LE(soma, l.LarguraConteudo());
    // sobra adds up the positive slack of every column with a width; zero-width columns stay out
    // of the sum.
    int sobra = 0;
    for (int c = 0; c < l.Columns.Count(); ++c)
        if (l.Columns[c]->Width() > 0) sobra += std::max(0, l.FolgaColuna(c));
    // Any cut cell fails unless no column has slack left, so a shortened text and unused room
    // never appear together.
    for (int linha = 0; linha < l.Items.Count(); ++linha)
        for (int c = 0; c < l.Columns.Count(); ++c)
            if (l.TextoCortado(linha, c)) {
                EXPECT_EQ(sobra, 0)
                    << linha << " " << c << " " << l.TextoCelula(linha, c).toStdString();
            }
    // ConferirLayoutTextos returns the page's text layout problems, empty when there are none, and
    // they are printed one per line on failure.
    EXPECT_TRUE(ConferirLayoutTextos(Pagina.get()).isEmpty())
        << ConferirLayoutTextos(Pagina.get()).join('\n').toStdString();
}

TEST_F(PaginaVendas, ChannelsCardsAndRowColours) {
    // Concluded: v1 10, v4 5, v5 1,234,567.50; v2 is cancelled and v3 pending, and neither counts
    // in the cards.
    Servir({{"v1", 10, "concluido", ""},
            {"v2", 20, "cancelado", "ifood"},
            {"v3", 30, "pendente", "99"},
            {"v4", 5, "concluido", "keeta"},
            {"v5", 1234567.5, "concluido", "ifood"}});
    Pagina->Carregar();
    EXPECT_EQ(Pagina->Lista->Items.Count(), 5);
    // Three concluded sales summing 1,234,582.50, so an average of 1,234,582.50 / 3 = 411,527.50,
    // with dots between thousands and a comma before the cents.
    EXPECT_EQ(Cartoes(), (QStringList{"3", "R$ 411.527,50", "R$ 1.234.582,50"}));
    struct TCaso {
        int indice;
        int linhas;
        QStringList cartoes;
    };
    // Index 1 keeps v1, the only sale with no channel; 2 keeps v2 and v5 but counts v5 alone since
    // v2 is cancelled; 3 keeps the pending v3, so its cards read zero; 4 lists nothing; 0 brings
    // all five back.
    const TCaso casos[] = {
        {1, 1, {"1", "R$ 10,00", "R$ 10,00"}},
        {2, 2, {"1", "R$ 1.234.567,50", "R$ 1.234.567,50"}},
        {3, 1, {"0", "R$ 0,00", "R$ 0,00"}},
        {4, 0, {"0", "R$ 0,00", "R$ 0,00"}},
        {0, 5, {"3", "R$ 411.527,50", "R$ 1.234.582,50"}},
    };
    for (const auto& c : casos) {
        Api->EsquecerRequisicoes();
        Canal(c.indice);
        EXPECT_EQ(Pagina->Lista->Items.Count(), c.linhas) << c.indice;
        EXPECT_EQ(Cartoes(), c.cartoes) << c.indice;
        // Channel filtering works on the rows already loaded: no request goes out.
        EXPECT_EQ(Api->ContarRequisicoes(), 0u);
        // The empty notice shows only when the channel leaves no row, with a text naming both
        // channel and period.
        EXPECT_EQ(Pagina->AvisoVazio->isHidden(), c.linhas > 0);
        if (c.linhas == 0) {
            EXPECT_EQ(Pagina->AvisoVazio->Texto(),
                      QStringLiteral("Nenhuma venda neste canal e período."));
        }
    }
    // Keeta is only listed under every channel.
    EXPECT_EQ(Celula(3, 4), QStringLiteral("Keeta"));

    // Row colours: cancelled red, pending amber, the rest as the list paints them.
    std::vector<QColor> cores;
    // The draw hook gets a colour the case picks, so a row it leaves alone hands the same colour
    // back.
    for (int i = 0; i < 3; ++i) {
        bool padrao = true;
        QColor cor(1, 2, 3);
        Pagina->Lista->OnCustomDrawItem(Pagina->Lista, Pagina->Lista->Items[i], 0, padrao, cor);
        cores.push_back(cor);
    }
    EXPECT_EQ(cores[0], QColor(1, 2, 3));
    EXPECT_EQ(cores[1], CorRGB(0xE7000B));
    EXPECT_EQ(cores[2], QColor(180, 106, 0));

    // Font fitting: short values keep 32 px; a value too wide drops but never below 14.
    EXPECT_EQ(Pagina->CartaoValor[0]->font().pixelSize(), 32);
    // At 700 wide the third card's figure no longer fits at 32 px; the size drops to an even
    // value, stopping at 14.
    Pagina->resize(700, 600);
    Pagina->Dispor();
    const int tamanho = Pagina->CartaoValor[2]->font().pixelSize();
    EXPECT_LT(tamanho, 32);
    EXPECT_GE(tamanho, 14);
    EXPECT_EQ(tamanho % 2, 0);
}

TEST_F(PaginaVendas, AnEmptyPeriodSaysSo) {
    Servir({});
    // With no sale every card reads zero, the average included, and both the list and the notice
    // are checked for which one carries the empty text.
    Pagina->Carregar();
    EXPECT_FALSE(Pagina->AvisoVazio->isHidden());
    EXPECT_EQ(Pagina->AvisoVazio->Texto(), QStringLiteral("Nenhuma venda neste período."));
    EXPECT_TRUE(Pagina->Lista->TextoVazio().isEmpty());
    EXPECT_EQ(Cartoes(), (QStringList{"0", "R$ 0,00", "R$ 0,00"}));
    // In the page of a 1024-px window the notice has no room beside the channel: the empty
    // list says it whole in its own line instead, and the notice comes back with the room.
    Pagina->resize(814, 492);
    Pagina->Dispor();
    EXPECT_TRUE(Pagina->AvisoVazio->isHidden());
    EXPECT_EQ(Pagina->Lista->TextoVazio(), QStringLiteral("Nenhuma venda neste período."));
    // Back at 1280×800 the notice returns and the list's own empty text is cleared again.
    Pagina->resize(1280, 800);
    Pagina->Dispor();
    EXPECT_FALSE(Pagina->AvisoVazio->isHidden());
    EXPECT_TRUE(Pagina->Lista->TextoVazio().isEmpty());
}

TEST_F(PaginaVendas, RowsComeInHundredsAndTheQuietRefreshKnowsWhenToStay) {
    // 250 sales come in one load, and the list shows them a hundred at a time.
    Servir(Muitas(250));
    Pagina->show();
    // Ativar on a shown page makes the first load, the only request so far.
    Pagina->Ativar();
    EXPECT_EQ(Api->ContarRequisicoes(), 1u);
    EXPECT_EQ(Pagina->Lista->Items.Count(), 100);
    EXPECT_EQ(Pagina->LinhasMostradas, 100);
    // The quiet refresh reloads while the page is shown on a preset period with at most 100 rows
    // shown and no sale open; each later step breaks one of these and expects no request.
    Pagina->AtualizarSozinho();
    EXPECT_EQ(Api->ContarRequisicoes(), 2u);

    // Scrolled to the end, CompletarLista adds the next hundred rows.
    Pagina->Lista->DefinirRolagem(Pagina->Lista->RolagemMaxima());
    Pagina->CompletarLista();
    EXPECT_EQ(Pagina->LinhasMostradas, 200);
    Pagina->AtualizarSozinho();
    EXPECT_EQ(Api->ContarRequisicoes(), 2u);  // more than 100 rows shown

    // Carregar itself sends the third request and shows 100 rows again; the refresh after the
    // panel opens adds none.
    Pagina->Carregar();  // back to 100 rows
    EXPECT_EQ(Pagina->LinhasMostradas, 100);
    Pagina->AbrirLinha(0);
    ASSERT_TRUE(Pagina->PainelVisivel());
    Pagina->AtualizarSozinho();
    EXPECT_EQ(Api->ContarRequisicoes(), 3u);  // an open sale
    // FecharPainel reports whether it closed something: true for the open panel, false once
    // nothing is open.
    EXPECT_TRUE(Pagina->FecharPainel());
    EXPECT_FALSE(Pagina->FecharPainel());

    Pagina->Barra->CampoDe()->Edicao()->setText(QStringLiteral("01/03/2025"));
    Pagina->Barra->CampoAte()->Edicao()->setText(QStringLiteral("02/03/2025"));
    Pagina->Periodo = 4;
    Pagina->Carregar();
    EXPECT_EQ(Api->ContarRequisicoes(), 4u);
    Pagina->AtualizarSozinho();
    EXPECT_EQ(Api->ContarRequisicoes(), 4u);  // typed dates

    // A preset period again, but on a hidden page.
    Pagina->Periodo = 0;
    Pagina->hide();
    Pagina->AtualizarSozinho();
    EXPECT_EQ(Api->ContarRequisicoes(), 4u);  // not shown
}

TEST_F(PaginaVendas, TheDemoPicksTheLastRowWhenAskedTooFar) {
    Servir(Muitas(12));
    Pagina->Carregar();
    // The demo settings ask for sale 500 of 12; the pick stops at the last row, index 11, whose id
    // is venda1011 and short id venda101.
    AlterarAjustesDemo([&](TAjustesDemo& a) { a.Venda = "500"; });
    Pagina->DemoSelecionarVenda();
    // The setting is cleared right after the call so no later case finds it set.
    AlterarAjustesDemo([](TAjustesDemo& a) { a.Venda.reset(); });
    EXPECT_EQ(Pagina->Lista->ItemIndex(), 11);
    EXPECT_TRUE(Pagina->PainelVisivel());
    EXPECT_EQ(Pagina->VendaAberta.id, "venda1011");
    EXPECT_EQ(Pagina->LblTituloPainel->text(), QStringLiteral("Venda venda101"));
}

// Before the shop opens today has no sale: the sales scenes show the shop's last day, the list
// (33) and its last sale open (3); once the day has sales they stay on "Hoje".
TEST_F(PaginaVendas, TheDemoScenesShowTheLastSaleAtAnyHour) {
    DefinirModoDemo(true);
    teste::TSaidaDoDemo sai;
    // At 00:30 the sample shop has no sale today and the scenes end on period 1; at 15:30 they
    // stay on period 0.
    const struct {
        int Minuto;
        int Periodo;  // the pill the scenes end on
    } casos[] = {{30, 1}, {15 * 60 + 30, 0}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Minuto);
        FixarHoraServidor(c.Minuto);
        ReiniciarLojaExemplo();
        const TDateTime hoje = ObterHojeServidor();
        std::string ultima;
        // ultima becomes the last sale, in the shop's own order, dated on or after the first day
        // the ending period covers: today for period 0, today − 1 for period 1.
        LerLojaExemplo([&](const TLojaExemplo& loja) {
            for (const TVendaExemplo& v : loja.vendas)
                if (v.quando >= hoje - c.Periodo) ultima = v.id;
        });
        ASSERT_FALSE(ultima.empty());
        for (int cena : {33, 3}) {
            SCOPED_TRACE(cena);
            // Each scene starts from a closed panel on the today period, whatever the previous
            // scene left.
            Pagina->FecharPainel();
            Pagina->Periodo = 0;
            Pagina->Carregar();
            // The plain today load has rows only in the afternoon case; the scene then moves to
            // the period that has sales.
            EXPECT_EQ(Pagina->Lista->Items.Count() > 0, c.Periodo == 0);
            Pagina->MostrarCenaDemo(cena);
            EXPECT_EQ(Pagina->Periodo, c.Periodo);
            ASSERT_GT(Pagina->Lista->Items.Count(), 0);
            EXPECT_TRUE(Pagina->AvisoVazio->isHidden());
            EXPECT_EQ(Pagina->PainelVisivel(), cena == 3);
            if (cena == 3) {
                EXPECT_EQ(Pagina->VendaAberta.id, ultima);
            }
        }
    }
}

TEST_F(PaginaVendas, EscOnTheNotesSubPageAndTheWayBack) {
    // Scene 183 opens the notes sub-page over the sales page.
    Pagina->MostrarCenaDemo(183);
    EXPECT_FALSE(Pagina->Notas->isHidden());
    EXPECT_EQ(Pagina->Notas->Titulo()->text(), QStringLiteral("Notas fiscais"));
    // "‹  Vendas": the kit shows it as its back-arrow icon and "Vendas".
    EXPECT_EQ(Pagina->Notas->BotaoVoltar()->Legenda(), QStringLiteral("Vendas"));
    EXPECT_EQ(ObterIconeBotao(Pagina->Notas->BotaoVoltar()->Legenda()),
              std::string(icones::SetaEsquerda));
    EXPECT_TRUE(Pagina->Notas->LblSubtitulo->text().startsWith(QStringLiteral("Histórico")));
    // With nothing open on the notes sub-page FecharPainel closes nothing and returns false, and
    // the sub-page stays.
    EXPECT_FALSE(Pagina->FecharPainel());
    EXPECT_FALSE(Pagina->Notas->isHidden());
    // The way back lays the page out again (the size changed meanwhile).
    Pagina->resize(1000, 700);
    Pagina->Notas->Voltar();
    EXPECT_TRUE(Pagina->Notas->isHidden());
    // Voltar lays the page out at 1000×700: the notes fill it and the list is 1000 − 64 = 936 wide
    // and 700 − 230 − 24 = 446 tall.
    EXPECT_EQ(Pagina->Notas->geometry(), QRect(0, 0, 1000, 700));
    EXPECT_EQ(Pagina->Lista->geometry(), QRect(32, 230, 936, 446));
}

// Space on "Notas" opens the notes over it: the sub-page takes the focus, on its first stop in
// reading order, rather than leave it on the button it covers; its way back ("‹  Vendas"), by
// Space or a click, gives the focus to "Notas" again.
TEST_F(PaginaVendas, TheNotesSubPageTakesTheFocusFromNotasAndGivesItBack) {
    ASSERT_NO_FATAL_FAILURE(MostrarAtivaComMarcaFoco());
    QWidget* voltar = Pagina->Notas->BotaoVoltar();
    // Once back by Space and once by a mouse click, each round starting from Notas with tab focus.
    for (const bool clique : {false, true}) {
        SCOPED_TRACE(clique ? "back by a click" : "back by Space");
        Pagina->BtnNotas->setFocus(Qt::TabFocusReason);
        QTest::keyClick(Pagina->BtnNotas, Qt::Key_Space);
        ASSERT_FALSE(Pagina->Notas->isHidden());
        // The case waits up to 2000 ms for the focus to land inside the sub-page.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return Pagina->Notas->isAncestorOf(QApplication::focusWidget()); }, 2000));
        QWidget* foco = QApplication::focusWidget();
        // The focused control carries the focus mark, or draws its own focus as its ovFocoProprio
        // property says.
        EXPECT_TRUE(ControleComMarcaFoco() == foco || foco->property("ovFocoProprio").toBool());
        // No stop of the round stands on a row above it; the covered button is none.
        const auto meio = [this](const QWidget* w) {
            return w->mapTo(Pagina.get(), QPoint(0, 0)).y() + std::min(w->height(), 44) / 2;
        };
        int passos = 0;
        // Walks forward in reading order until it comes back round, at most 100 steps: every stop
        // must sit no more than 12 px above the first, and Notas, under the sub-page, must not be
        // one.
        for (QWidget* w = ProximoNaLeitura(foco, true); w && w != foco && passos < 100;
             w = ProximoNaLeitura(w, true), ++passos) {
            EXPECT_NE(w, Pagina->BtnNotas);
            EXPECT_GE(meio(w), meio(foco) - 12)
                << DescreverControle(w).toStdString() << " comes before "
                << DescreverControle(foco).toStdString();
        }
        voltar->setFocus(Qt::TabFocusReason);
        voltar->setFocus(Qt::TabFocusReason);
        if (clique)
            QTest::mouseClick(voltar, Qt::LeftButton, {}, voltar->rect().center());
        else
            QTest::keyClick(voltar, Qt::Key_Space);
        ASSERT_TRUE(Pagina->Notas->isHidden());
        // Either way back, the focus returns to Notas.
        EXPECT_EQ(QApplication::focusWidget(), Pagina->BtnNotas);
    }
}

// "Notas" closes the sale's panel (the notes cover the list): back from them, the row the
// panel showed is no longer marked as if its panel were open.
TEST_F(PaginaVendas, NotasClosesTheSalePanelAndDropsItsRow) {
    Servir(Muitas(3));
    Pagina->Ativar();
    // Selecting a row opens its sale in the panel.
    Pagina->Lista->SetItemIndex(1);
    ASSERT_TRUE(Pagina->PainelVisivel());
    QTest::mouseClick(Pagina->BtnNotas, Qt::LeftButton, {}, Pagina->BtnNotas->rect().center());
    ASSERT_FALSE(Pagina->Notas->isHidden());
    EXPECT_FALSE(Pagina->PainelVisivel());
    Pagina->Notas->Voltar();
    EXPECT_FALSE(Pagina->PainelVisivel());
    // Back from the notes no row is selected, so picking row 1 again is a change and opens its
    // panel again.
    EXPECT_EQ(Pagina->Lista->ItemIndex(), -1);
    // The same row opens its panel again.
    Pagina->Lista->SetItemIndex(1);
    EXPECT_TRUE(Pagina->PainelVisivel());
}

// The scene opens a sale by code, with the focus nowhere near the list: closing the panel
// from inside it (Space on its close button) still gives the focus to the list's row the
// panel belongs to, not to the page's first field.
TEST_F(PaginaVendas, ASaleTheSceneOpenedGivesTheFocusBackToTheList) {
    Servir(Muitas(3));
    ASSERT_NO_FATAL_FAILURE(MostrarAtivaComMarcaFoco());
    // Scene 3 opens a sale from code while the focus is elsewhere.
    Pagina->MostrarCenaDemo(3);
    ASSERT_TRUE(Pagina->PainelVisivel());
    // Runs the events the scene queued before the close button is given the focus.
    QCoreApplication::processEvents();
    Pagina->BtnFechar->setFocus(Qt::TabFocusReason);
    QTest::keyClick(Pagina->BtnFechar, Qt::Key_Space);
    ASSERT_FALSE(Pagina->PainelVisivel());
    // Closing puts both the focus and the focus mark on the list.
    EXPECT_EQ(QApplication::focusWidget(), Pagina->Lista);
    EXPECT_EQ(ControleComMarcaFoco(), Pagina->Lista);
}

TEST_F(PaginaVendas, TheNotesDrawerNarrowsTheSubPageAndEscClosesItFirst) {
    // With this reply scene 183 leaves a drawer 440 wide open beside the notes, which narrow to
    // 1280 − 440 = 840.
    Site->Responder("POST", "/api/pdv/nota", 200,
                    R"({"ok":true,"notas":[{"id":"n1","numero":"7","status":"autorizada",)"
                    R"("modelo":55,"criado_em":"2025-03-10T13:05:00Z","total":10}]})");
    Pagina->MostrarCenaDemo(183);
    EXPECT_FALSE(Pagina->Notas->isHidden());
    EXPECT_EQ(Pagina->Notas->ObterLarguraPainel(), 440);
    EXPECT_EQ(Pagina->Notas->geometry(), QRect(0, 0, 840, 800));
    // The first close shuts the drawer and widens the notes back to 1280; the second finds nothing
    // to close.
    EXPECT_TRUE(Pagina->FecharPainel());
    EXPECT_EQ(Pagina->Notas->ObterLarguraPainel(), 0);
    EXPECT_EQ(Pagina->Notas->geometry(), QRect(0, 0, 1280, 800));
    EXPECT_FALSE(Pagina->Notas->isHidden());
    EXPECT_FALSE(Pagina->FecharPainel());
}

// The sale drawer, docked beside the list, is read as a column after the page: from the page's
// last stop Tab goes into it on its header's close button, then down its body to "Baixar PDF"
// and "Imprimir…", and out again to the page's first stop, since the list beside it is still
// worked in (no round of its own, as a kit drawer has).
TEST_F(PaginaVendas, TheSaleDrawerIsReadAfterThePageHeaderFirst) {
    Servir(Muitas(3));
    ASSERT_NO_FATAL_FAILURE(MostrarAtivaComMarcaFoco());
    Pagina->AbrirLinha(0);
    ASSERT_TRUE(Pagina->PainelVisivel());
    QCoreApplication::processEvents();
    // The walk starts on the list and tabs at most 40 times until the focus enters the panel; the
    // first stop there must be its close button.
    Pagina->Lista->setFocus(Qt::MouseFocusReason);
    auto tab = [] {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        return QApplication::focusWidget();
    };
    QWidget* w = Pagina->Lista;
    for (int i = 0; i < 40 && !Pagina->Painel->isAncestorOf(w); ++i)
        w = tab();
    ASSERT_TRUE(Pagina->Painel->isAncestorOf(w));
    EXPECT_EQ(w, Pagina->BtnFechar);
    EXPECT_EQ(ControleComMarcaFoco(), Pagina->BtnFechar);
    std::vector<QWidget*> noPainel;
    // Then up to ten more Tabs inside the panel; the one that leaves it ends the loop with w
    // outside.
    for (int i = 0; i < 10 && Pagina->Painel->isAncestorOf(w = tab()); ++i)
        noPainel.push_back(w);
    ASSERT_FALSE(Pagina->Painel->isAncestorOf(w)) << "Tab stayed in the sale drawer";
    const auto pdf = std::find(noPainel.begin(), noPainel.end(), Pagina->BtnPdf);
    const auto imprimir = std::find(noPainel.begin(), noPainel.end(), Pagina->BtnImprimir);
    ASSERT_NE(pdf, noPainel.end());
    ASSERT_NE(imprimir, noPainel.end());
    // Baixar PDF comes before Imprimir…, and Imprimir… is the panel's last stop.
    EXPECT_LT(pdf, imprimir);
    EXPECT_EQ(noPainel.back(), Pagina->BtnImprimir);
    // Shift+Tab from the stop after the panel goes back to Imprimir….
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), Pagina->BtnImprimir);
}

// --- Side panel ------------------------------------------------------------------------------

TVenda VendaSimples() {
    // A concluded sale of 12 at 09:05 on 10/03/2025 with no items, customer, seller or fiscal
    // note; each panel case changes only what it checks.
    TVenda v;
    v.id = "abcdef123456";
    v.id_curto = "abcdef12";
    v.forma_pagamento = "Pix";
    v.status_texto = "Concluída";
    v.criado_em = Local(2025, 3, 10, 9, 5);
    v.total = 12;
    return v;
}

// Adds recorders for the page's hooks: questions answer Resposta, opening a note's PDF returns
// AbreOk, and each fiscal call logs its name and arguments in Chamadas and returns its flag.
class PainelVenda : public PaginaVendas {
protected:
    void SetUp() override {
        PaginaVendas::SetUp();
        // The print dialog and the file opener are globals; their old values are kept to be put
        // back in TearDown.
        DialogoAntigo = DialogoImpressaoRel;
        AbridorAntigo = AbrirArquivoRel;
        Pasta = Home() + "/tmp";
        std::filesystem::create_directories(Pasta);
        // TMPDIR points at Pasta so files written to the temporary folder land under the test
        // home; its old value, or its absence, is restored on teardown.
        if (const char* tmp = std::getenv("TMPDIR")) TmpAntigo = tmp;
        ::setenv("TMPDIR", Pasta.c_str(), 1);
        Pagina->Perguntar = [this](QWidget*, const QString& titulo, const QString& texto) {
            Perguntas.push_back(titulo + "|" + texto);
            return Resposta;
        };
        Pagina->AbrirPdfNota = [this](const std::string& c) {
            PdfsNota.push_back(c);
            return AbreOk;
        };
        // Issuing and fetching both hand back Resultado as the case set it and report EmitirOk.
        Pagina->Fiscal.Emitir = [this](const std::string& id, const std::string& modelo,
                                       TResultadoNota& r) {
            Chamadas.push_back("emitir " + id + " " + modelo);
            r = Resultado;
            return EmitirOk;
        };
        Pagina->Fiscal.BuscarCupom = [this](const std::string& id, TResultadoNota& r) {
            Chamadas.push_back("buscar " + id);
            r = Resultado;
            return EmitirOk;
        };
        // Printing always fills erro with sem papel, so a failed print shows that text; ImprimirOk
        // alone decides success.
        Pagina->Fiscal.ImprimirCupom = [this](const std::string& cupom, std::string& erro) {
            Chamadas.push_back("imprimir " + cupom);
            erro = "sem papel";
            return ImprimirOk;
        };
        // BaixarPdf always fills both a path and an error, so PdfOk alone decides which one the
        // page uses.
        Pagina->Fiscal.BaixarPdf = [this](const std::string& id, std::string& caminho,
                                          std::string& erro) {
            Chamadas.push_back("pdf " + id);
            caminho = "/tmp/nota.pdf";
            erro = "sem PDF";
            return PdfOk;
        };
    }
    void TearDown() override {
        // Both receipt printer callbacks go back to null before the page fixture tears down.
        DefinirImpressoraCupom(nullptr, nullptr);
        DialogoImpressaoRel = DialogoAntigo;
        AbrirArquivoRel = AbridorAntigo;
        if (TmpAntigo)
            ::setenv("TMPDIR", TmpAntigo->c_str(), 1);
        else
            ::unsetenv("TMPDIR");
        PaginaVendas::TearDown();
    }
    QString Status() const { return Pagina->LblStatus->text(); }
    // The status line's text colour, compared with kVerde on success and kVermelho on errors.
    QColor CorStatus() const { return Pagina->LblStatus->palette().color(QPalette::WindowText); }

    std::string Pasta;
    std::optional<std::string> TmpAntigo;
    std::function<bool(QPrinter&)> DialogoAntigo;
    std::function<bool(const std::string&)> AbridorAntigo;
    bool Resposta = true;
    bool EmitirOk = true;
    bool ImprimirOk = true;
    bool PdfOk = true;
    bool AbreOk = true;
    TResultadoNota Resultado;
    std::vector<QString> Perguntas;
    std::vector<std::string> Chamadas;
    std::vector<std::string> PdfsNota;
};

const QColor kVerde(10, 138, 60);
const QColor kVermelho = CorRGB(0xE7000B);

TEST_F(PainelVenda, DetailLinesItemsAndHeight) {
    TVenda v = VendaSimples();
    // Quantities 1.5 and 2: 1.5 × 10 = 15,00 and 2 × 1234.5 = 2.469,00, and a whole quantity shows
    // without decimals.
    v.itens = {{"Café", 1.5, 10}, {"Pão", 2, 1234.5}};
    Pagina->MostrarVenda(v);
    EXPECT_EQ(Pagina->LblTituloPainel->text(), QStringLiteral("Venda abcdef12"));
    EXPECT_EQ(Pagina->LblDetalhe->text(),
              QStringLiteral("10/03/2025 às 09:05  ·  Concluída\r\nPagamento: Pix\r\n"));
    // The detail grows 19 px per line from 84 at two lines: nine lines give 84 + 7 × 19 = 217,
    // eight give 198.
    EXPECT_EQ(Pagina->AlturaDetalhe, 84);
    // With no seller the panel says Sem operador.
    EXPECT_EQ(Pagina->LblVendedor->text(), QStringLiteral("Sem operador"));
    EXPECT_EQ(Pagina->LblTotal->text(), QStringLiteral("Total: R$ 12,00"));
    ASSERT_EQ(Pagina->ListaItens->Items.Count(), 2);
    EXPECT_EQ(Pagina->ListaItens->TextoCelula(0, 1), QStringLiteral("1,5"));
    EXPECT_EQ(Pagina->ListaItens->TextoCelula(0, 2), QStringLiteral("15,00"));
    EXPECT_EQ(Pagina->ListaItens->TextoCelula(1, 1), QStringLiteral("2"));
    EXPECT_EQ(Pagina->ListaItens->TextoCelula(1, 2), QStringLiteral("2.469,00"));

    v.cliente_nome = "Bia";
    v.vendedor_nome = "Ana";
    v.desconto_pct = 12.5;
    v.subtotal = 20;
    v.valor_recebido = 50;
    v.troco = 38;
    v.nfce_texto = "NFC-e autorizada";
    v.entrega_endereco = "Rua A, 1";
    v.cancelado = true;
    v.motivo_cancelamento = "desistiu";
    v.observacao = "sem cebola";
    // The second sale is shown with the panel open, where the detail box takes the detail's height
    // and the items list starts 86 below it.
    Pagina->AbrirPainel();
    Pagina->MostrarVenda(v);
    EXPECT_EQ(Pagina->AlturaDetalhe, 217);
    EXPECT_EQ(Pagina->CaixaDetalhe->height(), 217);
    EXPECT_EQ(Pagina->ListaItens->y(), 217 + 86);
    // Every line, the last one too, ends with CR LF.
    const QStringList linhas = Pagina->LblDetalhe->text().split(QStringLiteral("\r\n"));
    EXPECT_EQ(linhas, (QStringList{"10/03/2025 às 09:05  ·  Concluída", "Pagamento: Pix",
                                   "Cliente: Bia", "Subtotal R$ 20,00  ·  desconto 12,5%",
                                   "Recebido R$ 50,00  ·  troco R$ 38,00", "NFC-e autorizada",
                                   "Entrega: Rua A, 1", "Motivo do cancelamento: desistiu",
                                   "Obs.: sem cebola", ""}));
    EXPECT_EQ(Pagina->LblVendedor->text(), QStringLiteral("Ana"));
    v.motivo_cancelamento.clear();
    Pagina->MostrarVenda(v);
    // With no reason the cancellation line is left out, one line and 19 px less.
    EXPECT_FALSE(Pagina->LblDetalhe->text().contains(QStringLiteral("Motivo")));
    EXPECT_EQ(Pagina->AlturaDetalhe, 198);
}

TEST_F(PainelVenda, StateIconPixels) {
    struct TCaso {
        bool cancelado, pendente;
        QColor disco;
    };
    // One case for each state the icon shows: cancelled, pending and concluded.
    const TCaso casos[] = {{true, false, QColor(239, 68, 68)},
                           {false, true, QColor(253, 230, 138)},
                           {false, false, QColor(187, 247, 208)}};
    for (const auto& c : casos) {
        TVenda v = VendaSimples();
        v.cancelado = c.cancelado;
        v.pendente = c.pendente;
        Pagina->MostrarVenda(v);
        const QImage img = Pagina->IconeEstado->grab().toImage();
        ASSERT_EQ(img.size(), QSize(34, 34));
        // Inside the disc, away from the strokes.
        const QColor dentro = img.pixelColor(7, 17);
        EXPECT_NEAR(dentro.red(), c.disco.red(), 3);
        EXPECT_NEAR(dentro.green(), c.disco.green(), 3);
        EXPECT_NEAR(dentro.blue(), c.disco.blue(), 3);
        // The corner is the detail box's white.
        EXPECT_EQ(img.pixelColor(0, 0), QColor(Qt::white));
    }
}

TEST_F(PainelVenda, FiscalButtonsFollowTheSale) {
    struct TCaso {
        const char* id;
        bool cancelado, pendente;
        const char* nfce;
        bool demo;
        const char* cupom;  // nullptr: hidden
        const char* nfe;
    };
    // Cancelled and pending sales hide both buttons, as do the id x-DeMo-1 outside demo mode and
    // d3m0abc in it; em contingência or autorizada switch them to printing and PDF, while com erro
    // or no text leave them for issuing.
    const TCaso casos[] = {
        {"abc", false, false, "", false, "Emitir cupom fiscal", "Emitir NF-e"},
        {"abc", true, false, "", false, nullptr, nullptr},
        {"abc", false, true, "", false, nullptr, nullptr},
        {"x-DeMo-1", false, false, "", false, nullptr, nullptr},
        {"d3m0abc", false, false, "", true, nullptr, nullptr},
        {"abc", false, false, "NFC-e em contingência", false, "Imprimir cupom fiscal",
         "PDF da nota"},
        {"abc", false, false, "NFC-e autorizada", false, "Imprimir cupom fiscal", "PDF da nota"},
        {"abc", false, false, "NFC-e com erro", false, "Emitir cupom fiscal", "Emitir NF-e"},
    };
    for (const auto& c : casos) {
        // Demo mode is set per case and turned off at the end of each pass.
        DefinirModoDemo(c.demo);
        TVenda v = VendaSimples();
        v.id = c.id;
        v.cancelado = c.cancelado;
        v.pendente = c.pendente;
        v.nfce_texto = c.nfce;
        Pagina->MostrarVenda(v);
        EXPECT_EQ(Pagina->BtnCupom->isHidden(), c.cupom == nullptr) << c.id << c.nfce;
        // The NF-e button hides and shows together with the receipt button.
        EXPECT_EQ(Pagina->BtnNfe->isHidden(), c.cupom == nullptr) << c.id;
        if (c.cupom) {
            EXPECT_EQ(Pagina->BtnCupom->Legenda(), QString::fromUtf8(c.cupom)) << c.nfce;
            EXPECT_EQ(Pagina->BtnNfe->Legenda(), QString::fromUtf8(c.nfe)) << c.nfce;
        }
        // The total and the status line stand right above the first row of buttons shown.
        const QRect total = Pagina->LblTotal->geometry();
        const int topoBotoes = c.cupom ? Pagina->BtnCupom->y() : Pagina->BtnPdf->y();
        // 36 px between the total's bottom and the first row of buttons shown, and the items list
        // ends 8 px above the total.
        EXPECT_EQ(topoBotoes - (total.y() + total.height()), 36) << c.id << c.nfce;
        EXPECT_EQ(Pagina->ListaItens->geometry().bottom() + 1 + 8, total.y()) << c.id;
        DefinirModoDemo(false);
    }
}

TEST_F(PainelVenda, NothingHappensBeforeASaleIsShown) {
    // With no sale shown every action returns without a call, a question or a status.
    Pagina->EmitirCupom();
    Pagina->EmitirNfe();
    Pagina->BaixarPdf();
    Pagina->ImprimirVenda();
    EXPECT_TRUE(Chamadas.empty());
    EXPECT_TRUE(Perguntas.empty());
    EXPECT_TRUE(Status().isEmpty());
}

TEST_F(PainelVenda, FiscalReceiptTexts) {
    struct TCaso {
        const char* nfce;
        bool ok;
        const char* numero;
        bool temCupom;
        bool impresso;
        const char* texto;
        bool erro;
        const char* chamada;
    };
    // With no NFC-e text the page asks and then issues (emitir … nfce); with a text it fetches the
    // receipt (buscar) without asking. A print call follows only when the call succeeded with a
    // receipt.
    const TCaso casos[] = {
        {"", false, "", false, false, "recusada", true, "emitir abcdef123456 nfce"},
        {"", true, "123", false, false, "Nota autorizada (nº 123).", false,
         "emitir abcdef123456 nfce"},
        {"", true, "", false, false, "Nota autorizada.", false, "emitir abcdef123456 nfce"},
        {"", true, "7", true, true, "Cupom fiscal autorizado (nº 7) e enviado para a impressora.",
         false, "emitir abcdef123456 nfce"},
        {"", true, "", true, false,
         "Nota autorizada, mas não imprimiu: sem papel (confira a impressora em Imprimir "
         "etiquetas).",
         true, "emitir abcdef123456 nfce"},
        {"NFC-e em contingência", true, "", true, true, "Cupom fiscal enviado para a impressora.",
         false, "buscar abcdef123456"},
        {"NFC-e autorizada", false, "", false, false, "recusada", true, "buscar abcdef123456"},
    };
    for (const auto& c : casos) {
        TVenda v = VendaSimples();
        v.nfce_texto = c.nfce;
        Pagina->MostrarVenda(v);
        Perguntas.clear();
        Chamadas.clear();
        EmitirOk = c.ok;
        ImprimirOk = c.impresso;
        Resultado = {};
        // Mensagem is what a failure shows; Numero, when set, is quoted in the success text.
        Resultado.Mensagem = "recusada";
        Resultado.Numero = c.numero;
        Resultado.TemCupom = c.temCupom;
        Resultado.Cupom = "ESC";
        Pagina->EmitirCupom();
        EXPECT_EQ(Status(), QString::fromUtf8(c.texto)) << c.texto;
        EXPECT_EQ(CorStatus(), c.erro ? kVermelho : kVerde) << c.texto;
        ASSERT_FALSE(Chamadas.empty());
        EXPECT_EQ(Chamadas[0], c.chamada);
        // Two calls when the call succeeded with a receipt: the issue or fetch, then imprimir with
        // the receipt ESC.
        EXPECT_EQ(Chamadas.size(), c.ok && c.temCupom ? 2u : 1u);
        EXPECT_EQ(Perguntas.size(), std::string(c.nfce).empty() ? 1u : 0u);
        // A first successful issue marks the open sale NFC-e autorizada and turns the button to
        // printing.
        if (c.ok && std::string(c.nfce).empty()) {
            EXPECT_EQ(Pagina->VendaAberta.nfce_texto, "NFC-e autorizada");
            EXPECT_EQ(Pagina->BtnCupom->Legenda(), QStringLiteral("Imprimir cupom fiscal"));
        }
    }
}

TEST_F(PainelVenda, TheQuestionsAndANoAnswer) {
    Pagina->MostrarVenda(VendaSimples());
    // A status set beforehand must survive both No answers.
    Pagina->MostrarAviso(QStringLiteral("antes"), false);
    Resposta = false;
    Pagina->EmitirCupom();
    Pagina->EmitirNfe();
    // Both questions are asked, their lines joined by CR LF, and No stops each action before any
    // call.
    EXPECT_EQ(Perguntas,
              (std::vector<QString>{
                  QStringLiteral("Cupom fiscal|Emitir o cupom fiscal (NFC-e) da venda abcdef12?"
                                 "\r\nA nota vai para a SEFAZ e não dá pra desfazer (só "
                                 "cancelar depois)."),
                  QStringLiteral("NF-e|Emitir NF-e da venda abcdef12?\r\nPrecisa de cliente com "
                                 "CPF/CNPJ e endereço completos. A nota vai para a SEFAZ.")}));
    EXPECT_TRUE(Chamadas.empty());
    EXPECT_EQ(Status(), QStringLiteral("antes"));
    EXPECT_TRUE(Pagina->VendaAberta.nfce_texto.empty());
}

TEST_F(PainelVenda, NfeTexts) {
    struct TCaso {
        const char* nfce;
        bool ok;
        bool pdf;
        bool abre;  // the PDF reader starts
        const char* texto;
        bool erro;
        size_t chamadas;
    };
    // With no NFC-e text the NF-e is issued and then its PDF fetched, 2 calls; with a note already
    // authorised only the PDF is fetched, 1 call. The PDF opener runs only when the call and the
    // fetch both succeed.
    const TCaso casos[] = {
        {"", false, true, true, "recusada", true, 1},
        {"", true, true, true, "NF-e autorizada · PDF aberto.", false, 2},
        {"", true, false, true, "NF-e autorizada, mas o PDF não veio: sem PDF", true, 2},
        {"", true, true, false,
         "NF-e autorizada, mas não consegui abrir o PDF: este computador não tem leitor de PDF.",
         true, 2},
        {"NFC-e autorizada", true, true, true, "PDF da nota aberto.", false, 1},
        {"NFC-e autorizada", true, false, true, "sem PDF", true, 1},
        {"NFC-e autorizada", true, true, false,
         "Não consegui abrir o PDF da nota: este computador não tem leitor de PDF.", true, 1},
    };
    for (const auto& c : casos) {
        TVenda v = VendaSimples();
        v.nfce_texto = c.nfce;
        Pagina->MostrarVenda(v);
        Chamadas.clear();
        PdfsNota.clear();
        EmitirOk = c.ok;
        PdfOk = c.pdf;
        AbreOk = c.abre;
        Resultado = {};
        Resultado.Mensagem = "recusada";
        Pagina->EmitirNfe();
        EXPECT_EQ(Status(), QString::fromUtf8(c.texto));
        EXPECT_EQ(CorStatus(), c.erro ? kVermelho : kVerde) << c.texto;
        EXPECT_EQ(Chamadas.size(), c.chamadas) << c.texto;
        EXPECT_EQ(PdfsNota.size(), c.ok && c.pdf ? 1u : 0u) << c.texto;
        // After a first NF-e the open sale reads Nota autorizada and both buttons switch to
        // printing and PDF.
        if (c.ok && std::string(c.nfce).empty()) {
            EXPECT_EQ(Pagina->VendaAberta.nfce_texto, "Nota autorizada");
            EXPECT_EQ(Pagina->BtnCupom->Legenda(), QStringLiteral("Imprimir cupom fiscal"));
            EXPECT_EQ(Pagina->BtnNfe->Legenda(), QStringLiteral("PDF da nota"));
        }
    }
}

TEST_F(PainelVenda, TheRealFiscalCallsIssuePrintAndOpenThePdf) {
    // The page's fiscal hooks go back to the real calls, answered by the site's scripted replies.
    Pagina->Fiscal = {EmitirNotaFiscal, BuscarCupomFiscal, ImprimirCupomFiscal,
                      BaixarPdfNotaPedido};
    std::vector<std::string> impressos;
    // The receipt printer records what it is sent, reports no error and gives 80 for the roll.
    DefinirImpressoraCupom(
        [&](std::string_view bytes, std::string& erro) {
            impressos.emplace_back(bytes);
            erro.clear();
            return true;
        },
        [] { return 80; });
    // The reply's XML holds the number 321 that the status quotes.
    Site->Responder("POST", "/api/fiscal/emitir", 200,
                    R"({"nfceStatus":"autorizada","nfcePrint":{"empresaNome":"Loja","total":12,)"
                    R"("xml":"<nNF>321</nNF><tpEmis>1</tpEmis>"}})");
    Pagina->MostrarVenda(VendaSimples());
    Pagina->EmitirCupom();
    EXPECT_EQ(Status(),
              QStringLiteral("Cupom fiscal autorizado (nº 321) e enviado para a impressora."));
    EXPECT_EQ(CorStatus(), kVerde);
    ASSERT_EQ(impressos.size(), 1u);
    // The 80 mm roll: 48 columns.
    EXPECT_NE(impressos[0].find(std::string(48, '-') + "\n"), std::string::npos);
    // No run of 49 dashes anywhere: the rule stops at the roll's width.
    EXPECT_EQ(impressos[0].find(std::string(49, '-')), std::string::npos);

    // Now authorised: the button fetches the receipt instead of issuing again.
    Site->Responder("POST", "/api/fiscal/cupom", 200, R"({"ok":false,"erro":"Sem cupom."})");
    Pagina->EmitirCupom();
    EXPECT_EQ(Status(), QStringLiteral("Sem cupom."));
    EXPECT_EQ(CorStatus(), kVermelho);
    // Still one issue request in all: the second press went to the receipt fetch.
    EXPECT_EQ(Site->ContarRequisicoes("POST", "/api/fiscal/emitir"), 1u);

    DefinirImpressoraCupom(nullptr, nullptr);
    Pagina->MostrarVenda(VendaSimples());
    // The NF-e reply names the file nf.pdf and carries its content in the pdf field.
    Site->Responder("POST", "/api/pdv/nota", 200,
                    R"({"ok":true,"nome":"nf.pdf","pdf":"JVBERg=="})");
    Pagina->EmitirNfe();
    EXPECT_EQ(Status(), QStringLiteral("NF-e autorizada · PDF aberto."));
    ASSERT_EQ(PdfsNota.size(), 1u);
    // The file lands in a folder under TMPDIR whose name holds the effective user id, and keeps
    // the name the reply gave.
    EXPECT_EQ(PdfsNota[0], Pasta + "/orvalis-" + std::to_string(::geteuid()) + "/nf.pdf");
    EXPECT_TRUE(std::filesystem::exists(PdfsNota[0]));
}

TEST_F(PainelVenda, ReceiptPdfAndPrint) {
    TVenda v = VendaSimples();
    v.itens = {{"Café", 1, 12}};
    Pagina->MostrarVenda(v);
    std::vector<std::string> abertos;
    // The opener records paths and reports success; the PDF must already exist on disk when it is
    // called.
    AbrirArquivoRel = [&](const std::string& c) {
        abertos.push_back(c);
        return true;
    };
    Pagina->BaixarPdf();
    EXPECT_EQ(Status(),
              QStringLiteral("PDF aberto: dá pra salvar ou imprimir pelo leitor de PDF."));
    EXPECT_EQ(CorStatus(), kVerde);
    ASSERT_EQ(abertos.size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(abertos[0]));

    // An opener that fails gives the no-reader message in red.
    AbrirArquivoRel = [](const std::string&) { return false; };
    Pagina->BaixarPdf();
    EXPECT_EQ(Status(), QStringLiteral("Este computador não tem leitor de PDF."));
    EXPECT_EQ(CorStatus(), kVermelho);

    Pagina->MostrarAviso(QStringLiteral("antes"), false);
    // A cancelled print dialog changes nothing, the status included.
    DialogoImpressaoRel = [](QPrinter&) { return false; };
    Pagina->ImprimirVenda();
    EXPECT_EQ(Status(), QStringLiteral("antes"));

    const std::string saida = Pasta + "/impresso.pdf";
    // The dialog is accepted with the printer set to write a PDF file, so the print can be checked
    // on disk.
    DialogoImpressaoRel = [&](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(QString::fromStdString(saida));
        return true;
    };
    Pagina->ImprimirVenda();
    EXPECT_EQ(Status(), QStringLiteral("Venda enviada para a impressora."));
    EXPECT_EQ(CorStatus(), kVerde);
    EXPECT_TRUE(std::filesystem::exists(saida));
}

TEST_F(PainelVenda, ARowOpensThePanelAndTheCloseButtonShutsIt) {
    Servir({{"v1", 10}, {"v2", 20}});
    Pagina->Carregar();
    Pagina->Lista->SetItemIndex(1);
    EXPECT_TRUE(Pagina->PainelVisivel());
    EXPECT_EQ(Pagina->VendaAberta.id, "v2");
    // Panel 400 wide at the right of 1280: total at x 24 and 352 wide (400 − 48), buttons 170 wide
    // at x 24 and 206 with a 12 px gap, the PDF row ending 24 above the bottom at 776, the NF-e
    // row 56 higher, and the total's bottom at 640, 36 above that.
    EXPECT_EQ(Pagina->Painel->geometry(), QRect(880, 0, 400, 800));
    EXPECT_EQ(Pagina->BtnPdf->geometry(), QRect(24, 732, 170, 44));
    EXPECT_EQ(Pagina->BtnNfe->geometry(), QRect(206, 676, 170, 44));
    EXPECT_EQ(Pagina->LblTotal->geometry(), QRect(24, 606, 352, 34));
    // The close button's handler is called directly, with the button as its argument.
    Pagina->BtnFechar->AoClicar(Pagina->BtnFechar);
    EXPECT_FALSE(Pagina->PainelVisivel());
    // A load empties the panel.
    Pagina->Carregar();
    EXPECT_EQ(Pagina->LblTituloPainel->text(), QStringLiteral("Escolha uma venda"));
    EXPECT_TRUE(Pagina->LblDetalhe->text().isEmpty());
}

TEST(BotaoNota, KeepsItsCaptionAndForwardsClicks) {
    GarantirAplicacao();
    int cliques = 0;
    // A button on its own with null for the first two arguments, 106×38 at the origin like Notas
    // on the page.
    TBotaoNota b(nullptr, nullptr, 0, 0, 106, 38, QStringLiteral("Notas"), false, CorRGB(0x2E9CDB),
                 [&](TPainel*) { ++cliques; });
    EXPECT_EQ(b.Texto(), QStringLiteral("Notas"));
    EXPECT_EQ(b.geometry(), QRect(0, 0, 106, 38));
    EXPECT_EQ(b.Cor(), CorRGB(0x2E9CDB));
    // The handler receives the button itself and runs once per call.
    b.AoClicar(&b);
    EXPECT_EQ(cliques, 1);
    const QImage img = b.grab().toImage();
    // The white icon sits left of the caption, centred as a group.
    bool branco = false;
    // Looks for any white pixel in x 10–39, y 9–28, the left part of the button where the icon
    // stands.
    for (int y = 9; y < 29 && !branco; ++y)
        for (int x = 10; x < 40 && !branco; ++x)
            branco = img.pixelColor(x, y) == QColor(Qt::white);
    EXPECT_TRUE(branco);
}

}  // namespace teste_uvendaspg
