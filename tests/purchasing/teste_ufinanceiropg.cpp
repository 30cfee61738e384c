// The payables page and its entry panel over the site stand-in: the exact request bodies of
// every action, the lists each tab, toggle and search give, the due-date texts against the
// server's today, the three cards, the layout, the panel's checks and its id-following after
// a reload, the debtor callback and the demo scenes.
#include "ambiente.h"
#include "backend_teste.h"
#include "colunas_teste.h"
#include "core/udatahora.h"
#include "purchasing/ufinanceiropg.h"
#include "widgets/ucombo.h"
#include "widgets/ucontroles.h"
#include "widgets/ulistamod.h"
#include "widgets/umarcar.h"
#include "widgets/upainellateral.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <mutex>

namespace teste_ufinanceiropg {

using namespace ov;
using namespace ov::teste;

// Every payables action is a POST to this path, named by the "acao" field of its JSON body. The
// fixture answers "listar" apart from all the other actions.
const std::string kFinanceiroPg = "/api/pdv/financeiro";
// Credit-book path, read with GET. SetUp gives it no reply, so by default the page loads no
// debtors, and the card captions in RowsCardsAndForecast depend on that.
const std::string kCadernetaPg = "/api/pdv/caderneta";

// Due dates are built from the server's today, so the due texts hold on any day the suite runs.
// For example, -1 gives yesterday as yyyy-mm-dd, the form the list bodies carry.
std::string DiaRelativo(int dias) {
    return FormatarDataHora(ObterHojeServidor() + dias, "yyyy-mm-dd");
}

// The label's text colour as "#rrggbb", the form every colour check below compares.
QString Rgb(const QLabel* r) {
    return r->palette().color(QPalette::WindowText).name();
}

// A list with entries of both kinds, two suppliers and a forecast.
std::string ListaPadrao() {
    // Totals this list gives the tests. Open payables p1+p2 = 1000.10+200.20 = 1200.30, and p1
    // alone is overdue. The open receivable r1 is 300, and the forecast sums to 100.1+40.2 =
    // 140.30. p3 and r2 are the settled entries, one on each tab.
    return std::string(R"({"ok":true,"lancamentos":[)") +
           R"({"id":"p1","tipo":"pagar","descricao":"Aluguel","fornecedorNome":"Imobiliária","vencimento":")" +
           DiaRelativo(-1) + R"(","valor":1000.10,"pago":false,"recorrente":true},)" +
           R"({"id":"p2","tipo":"pagar","descricao":"Luz","fornecedorNome":"CPFL","vencimento":")" +
           DiaRelativo(5) + R"(","valor":200.20,"pago":false},)" +
           R"({"id":"p3","tipo":"pagar","descricao":"Água","vencimento":null,"valor":50,"pago":true},)" +
           R"({"id":"r1","tipo":"receber","descricao":"Encomenda","vencimento":")" +
           DiaRelativo(-3) + R"(","valor":300,"pago":false},)" +
           R"({"id":"r2","tipo":"receber","descricao":"Festa","vencimento":null,"valor":80,"pago":true}],)" +
           R"("fornecedores":[{"id":"f1","nome":"CPFL"},{"id":"f2","nome":"Sabesp"}],)" +
           R"("previsao":[{"dia":"2025-03-15","valor":100.1,"quantas":2},{"dia":null,"valor":40.2,"quantas":1}]})";
}

// Fixture with a logged-in session, a reply for the payables path, and a shown 1200×800 page whose
// confirmation dialog is replaced by a recorder.
class PaginaFinanceiro : public TTesteBackend {
protected:
    void SetUp() override {
        TTesteBackend::SetUp();
        GarantirAplicacao();
        EntrarSessaoTeste({.Empresa = std::nullopt});
        DefinirLista(ListaPadrao());
        // One handler serves both kinds of request: a body with "listar" gets the current list,
        // and any other gets the set status and body. It reads them under FTrava, the lock the
        // setters also take, so a test can swap replies between calls.
        Site->ResponderCom("POST", kFinanceiroPg, [this](const TRequisicaoRecebida& r) {
            std::lock_guard trava(FTrava);
            if (r.Corpo.find(R"("acao":"listar")") != std::string::npos)
                return Resposta(200, FLista);
            return Resposta(FStatusAcao, FRespostaAcao);
        });
        Pagina = std::make_unique<TPaginaFinanceiro>();
        Pagina->resize(1200, 800);
        Pagina->show();  // resizes then reach the page at once
        // With the dialog replaced, tests read the title, message, confirm and cancel texts joined
        // by "|". They choose the answer through RespostaPergunta, which defaults to true.
        Pagina->Perguntar = [this](const QString& t, const QString& m, const QString& ok,
                                   const QString& c) {
            Pergunta = t + "|" + m + "|" + ok + "|" + c;
            return RespostaPergunta;
        };
    }
    void TearDown() override {
        // The page is released before the base fixture's tear-down, the reverse of SetUp's order.
        Pagina.reset();
        TTesteBackend::TearDown();
    }
    void DefinirLista(std::string corpo) {
        std::lock_guard trava(FTrava);
        FLista = std::move(corpo);
    }
    void DefinirAcao(int status, std::string corpo) {
        std::lock_guard trava(FTrava);
        FStatusAcao = status;
        FRespostaAcao = std::move(corpo);
    }
    // The bodies of the actions other than "listar", in order.
    std::vector<std::string> Acoes() const {
        std::vector<std::string> r;
        // Only requests on the payables path count, matched without their query string. They keep
        // request order, so tests index them or take back() for the latest.
        for (const auto& q : Site->Requisicoes())
            if (q.CaminhoSemConsulta() == kFinanceiroPg &&
                q.Corpo.find(R"("acao":"listar")") == std::string::npos)
                r.push_back(q.Corpo);
        return r;
    }
    // Counts every recorded request whose body holds "listar", on any path. Tests compare the
    // count before and after a step to prove the step reloaded.
    size_t Listagens() const {
        size_t n = 0;
        for (const auto& q : Site->Requisicoes())
            if (q.Corpo.find(R"("acao":"listar")") != std::string::npos) ++n;
        return n;
    }
    // Every row's text in one column, top to bottom, so a whole column is compared at once.
    QStringList Coluna(TListView* l, int coluna) const {
        QStringList r;
        for (int i = 0; i < l->Items.Count(); ++i)
            r << l->TextoCelula(i, coluna);
        return r;
    }

    std::unique_ptr<TPaginaFinanceiro> Pagina;
    QString Pergunta;
    bool RespostaPergunta = true;

private:
    // Guards the three reply fields below. They are shared between the test body and the site's
    // handler.
    std::mutex FTrava;
    std::string FLista;
    int FStatusAcao = 200;
    // Actions succeed by default; a test calls DefinirAcao only to make one fail.
    std::string FRespostaAcao = R"({"ok":true})";
};

// Due texts and urgency. Yesterday, today and tomorrow are urgent; two days out is not.
TEST(FinanceiroTextos, DatesAndDueTexts) {
    // A date followed by a time part still formats; a truncated date gives the dash.
    EXPECT_EQ(FormatarDataIsoBr("2025-03-10T00:00"), QStringLiteral("10/03/2025"));
    EXPECT_EQ(FormatarDataIsoBr("2025-03-1"), QStringLiteral("—"));
    const struct {
        int Dias;
        const char* Texto;
        bool Urgente;
    } casos[] = {{-1, "vencida há 1d", true},
                 {0, "vence hoje", true},
                 {1, "vence amanhã", true},
                 {2, "vence em 2d", false}};
    for (const auto& c : casos) {
        TConta conta;
        conta.tipo = "pagar";
        conta.vencimento = DiaRelativo(c.Dias);
        EXPECT_EQ(DiasAteVencimento(conta.vencimento), c.Dias);
        // urgente starts as the opposite of the expected value, so the next check passes only if
        // TextoVencimento wrote it.
        bool urgente = !c.Urgente;
        EXPECT_EQ(TextoVencimento(conta, urgente), QString::fromUtf8(c.Texto)) << c.Dias;
        EXPECT_EQ(urgente, c.Urgente) << c.Dias;
    }
    // An entry with no due date reads "sem vencimento" and is not urgent.
    TConta conta;
    conta.tipo = "pagar";
    bool urgente = true;
    EXPECT_EQ(TextoVencimento(conta, urgente), QStringLiteral("sem vencimento"));
    EXPECT_FALSE(urgente);
    // Both an empty date and an impossible one (31 February) count as 0 days.
    EXPECT_EQ(DiasAteVencimento(""), 0);
    EXPECT_EQ(DiasAteVencimento("2025-02-31"), 0);
    // A settled entry reads "Paga" even four days overdue, and is not urgent. On the receivable
    // side the same state reads "Recebida".
    conta.pago = true;
    conta.vencimento = DiaRelativo(-4);
    EXPECT_EQ(TextoVencimento(conta, urgente), QStringLiteral("Paga"));
    EXPECT_FALSE(urgente);
    conta.tipo = "receber";
    EXPECT_EQ(TextoVencimento(conta, urgente), QStringLiteral("Recebida"));
}

// Typed due dates. A blank or all-space field is accepted as no date. A date needs two-digit day
// and month and must exist. Among these cases, 1999 and 2101 are refused while 31/12/2100 passes.
TEST(FinanceiroTextos, TypedDueDates) {
    const struct {
        const char* Texto;
        bool Aceita;
        const char* Resultado;
    } casos[] = {{"", true, ""},
                 {"   ", true, ""},
                 {"10/03/2025", true, "2025-03-10"},
                 {"1/2/2025", false, ""},
                 {"31/02/2025", false, ""},
                 {"01/01/1999", false, ""},
                 {"01/01/2101", false, ""},
                 {"31/12/2100", true, "2100-12-31"}};
    for (const auto& c : casos) {
        // r starts as "x" so an accepted blank proves the output is cleared to "".
        std::string r = "x";
        EXPECT_EQ(LerVencimentoDigitado(QString::fromUtf8(c.Texto), r), c.Aceita) << c.Texto;
        // Refused cases do not check r, so nothing is asserted about what a refusal leaves in it.
        if (c.Aceita) {
            EXPECT_EQ(r, c.Resultado) << c.Texto;
        }
    }
}

// The list follows the tab, the paid toggle and the search together. The search also matches the
// supplier name, ignoring case: "cpfl" finds Luz through its supplier CPFL. The toggle link always
// counts the other set, whatever the search, so "luz" among paid entries shows no rows but still
// reads "Ver em aberto (2)".
TEST_F(PaginaFinanceiro, ListsFollowTabToggleAndSearch) {
    Pagina->Ativar();
    ASSERT_TRUE(Pagina->Carregada);
    EXPECT_EQ(Pagina->RotuloMensagem->text(), QString());
    const struct {
        int Aba;
        bool VerPagas;
        const char* Busca;
        QStringList Descricoes;
        const char* Titulo;
        const char* Alternar;
    } casos[] = {
        {0, false, "", {"Aluguel  · todo mês", "Luz"}, "Contas a pagar", "Ver pagas (1)"},
        {0, false, "cpfl", {"Luz"}, "Contas a pagar", "Ver pagas (1)"},
        {0, false, "IMOBILIÁRIA", {"Aluguel  · todo mês"}, "Contas a pagar", "Ver pagas (1)"},
        {0, true, "", {"Água"}, "Contas a pagar (pagas)", "Ver em aberto (2)"},
        {0, true, "luz", {}, "Contas a pagar (pagas)", "Ver em aberto (2)"},
        {1, false, "", {"Encomenda"}, "Contas a receber", "Ver recebidas (1)"},
        {1, true, "", {"Festa"}, "Contas a receber (recebidas)", "Ver em aberto (1)"},
        {1, true, "zzz", {}, "Contas a receber (recebidas)", "Ver em aberto (1)"},
    };
    for (const auto& c : casos) {
        Pagina->AoClicarAba(c.Aba);
        Pagina->VerPagas = c.VerPagas;
        Pagina->CampoBusca->setText(QString::fromUtf8(c.Busca));
        Pagina->Preencher();
        // Case label "tab/toggle/search" shown when a check fails.
        const QString onde = QStringLiteral("%1/%2/%3").arg(c.Aba).arg(c.VerPagas).arg(c.Busca);
        EXPECT_EQ(Coluna(Pagina->ListaContas, 0), c.Descricoes) << onde.toStdString();
        EXPECT_EQ(Pagina->TituloLista->text(), QString::fromUtf8(c.Titulo)) << onde.toStdString();
        EXPECT_EQ(Pagina->LinkVerPagas->text(), QString::fromUtf8(c.Alternar));
        // The subtitle counts the rows actually shown, after the search.
        EXPECT_EQ(Pagina->RotuloSubtitulo->text(),
                  QStringLiteral("%1 conta(s)").arg(c.Descricoes.size()));
        // The page title follows the tab only, never the toggle.
        EXPECT_EQ(Pagina->RotuloTitulo->text(), c.Aba == 1 ? QStringLiteral("Contas a receber")
                                                           : QStringLiteral("Contas a pagar"));
    }
    // The toggle link itself.
    Pagina->CampoBusca->clear();
    Pagina->AoClicarAba(0);
    Pagina->VerPagas = false;
    Pagina->Preencher();
    // A real click on the link must flip VerPagas and refill by itself; no Preencher call follows
    // it.
    QTest::mouseClick(Pagina->LinkVerPagas, Qt::LeftButton);
    EXPECT_TRUE(Pagina->VerPagas);
    EXPECT_EQ(Coluna(Pagina->ListaContas, 0), QStringList{QStringLiteral("Água")});
}

// The state after the right-aligned due date keeps its own left alignment, a wider gap apart:
// with the two cell margins alone "Vencimento Situação" read as one caption.
TEST_F(PaginaFinanceiro, DueDateAndStateStandApart) {
    Pagina->Ativar();
    for (const int aba : {0, 1}) {
        Pagina->AoClicarAba(aba);
        TListView* l = Pagina->ListaContas;
        ASSERT_GT(l->Columns[2]->Width(), 0);
        EXPECT_GE(teste::VaoEntreTextos(*l, 2, 3, 0, l->AlturaCabecalho - 1), 24) << aba;
        // The row band is measured only when the tab has rows.
        if (l->Items.Count() > 0) {
            const int topo = l->AlturaCabecalho;
            EXPECT_GE(teste::VaoEntreTextos(*l, 2, 3, topo, topo + l->AlturaLinha), 24) << aba;
        }
    }
}

// Tab 0 open rows: Aluguel (yesterday) first, then Luz (in 5 days). Column 1 is the supplier, 3
// the due text and 4 the value.
TEST_F(PaginaFinanceiro, RowsCardsAndForecast) {
    Pagina->Ativar();
    Pagina->AoClicarAba(0);
    ASSERT_EQ(Pagina->ListaContas->Items.Count(), 2);
    EXPECT_EQ(Pagina->ListaContas->TextoCelula(0, 1), QStringLiteral("Imobiliária"));
    EXPECT_EQ(Pagina->ListaContas->TextoCelula(0, 3), QStringLiteral("vencida há 1d"));
    EXPECT_EQ(Pagina->ListaContas->TextoCelula(0, 4), QStringLiteral("R$ 1.000,10"));
    // Overdue rows are red (#e7000b), a future one grey (#666666), and after the toggle the
    // settled Água is green (#0a8a3c).
    EXPECT_EQ(Pagina->ListaContas->Items[0]->CorTexto.name(), QStringLiteral("#e7000b"));
    EXPECT_EQ(Pagina->ListaContas->TextoCelula(1, 3), QStringLiteral("vence em 5d"));
    EXPECT_EQ(Pagina->ListaContas->Items[1]->CorTexto.name(), QStringLiteral("#666666"));
    Pagina->AlternarVerPagas();
    // Água has a null due date, so its due-date column shows the dash.
    EXPECT_EQ(Pagina->ListaContas->TextoCelula(0, 2), QStringLiteral("—"));
    EXPECT_EQ(Pagina->ListaContas->TextoCelula(0, 3), QStringLiteral("Paga"));
    EXPECT_EQ(Pagina->ListaContas->Items[0]->CorTexto.name(), QStringLiteral("#0a8a3c"));

    // Cards: the overdue receivable stays out of card 3; no debtors (the credit book failed).
    EXPECT_EQ(Pagina->ValoresCartao[0]->text(), QStringLiteral("R$ 1.200,30"));
    // The open-payables total is red here; this list has an overdue payable.
    EXPECT_EQ(Rgb(Pagina->ValoresCartao[0]), QStringLiteral("#e7000b"));
    EXPECT_EQ(Pagina->ValoresCartao[1]->text(), QStringLiteral("R$ 300,00"));
    EXPECT_EQ(Pagina->TitulosCartao[1]->text(), QStringLiteral("A receber (pendente)"));
    EXPECT_EQ(Pagina->ValoresCartao[2]->text(), QStringLiteral("R$ 1.000,10"));
    EXPECT_EQ(Pagina->TitulosCartao[2]->text(), QStringLiteral("Vencidas a pagar (1)"));
    // Each card value is at most 32 px tall and fits its label with 4 px to spare.
    for (QLabel* v : Pagina->ValoresCartao) {
        EXPECT_LE(v->font().pixelSize(), 32);
        EXPECT_LE(QFontMetrics(v->font()).horizontalAdvance(v->text()), v->width() - 4);
    }

    // Forecast: rounded total, the slip row, shown on tab 1 only.
    EXPECT_TRUE(Pagina->ListaPrevisao->isHidden());
    Pagina->AoClicarAba(1);
    EXPECT_FALSE(Pagina->ListaPrevisao->isHidden());
    // The forecast total 100.1 + 40.2 = 140.30 is shown rounded to cents. The dated row shows
    // 15/03/2025, and the row with a null day reads as a slip awaiting payment.
    EXPECT_EQ(Pagina->TituloPrevisao->text(), QStringLiteral("Previsto das vendas: R$ 140,30"));
    EXPECT_EQ(Coluna(Pagina->ListaPrevisao, 0),
              (QStringList{QStringLiteral("15/03/2025"),
                           QStringLiteral("Boleto · aguardando pagamento")}));
    // Still hidden on tab 1, since no debtors were loaded.
    EXPECT_TRUE(Pagina->ListaDevedores->isHidden());
    // Tab 1 hides the supplier column; 60/40 split.
    EXPECT_EQ(Pagina->ListaContas->Columns[1]->Width(), 0);
    // IW is the page's inner width, 1200 minus two 32 px margins. The bills take 60% of IW less
    // the 16 px gap: (1136-16)*60/100 = 672. The forecast starts at 32+672+16 = 720.
    const int IW = 1200 - 64;
    EXPECT_EQ(Pagina->ListaContas->width(), (IW - 16) * 60 / 100);
    EXPECT_EQ(Pagina->ListaPrevisao->x(), 32 + (IW - 16) * 60 / 100 + 16);
}

// Only a due date before today counts as overdue. Today or tomorrow leaves card 2 at zero, and its
// caption drops the count.
TEST_F(PaginaFinanceiro, ABillDueTodayIsNotOverdue) {
    const struct {
        int Dias;  // due date from today
        const char* Valor;
        const char* Legenda;
    } casos[] = {
        {0, "R$ 0,00", "Vencidas a pagar"},
        {1, "R$ 0,00", "Vencidas a pagar"},
        {-1, "R$ 70,00", "Vencidas a pagar (1)"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Dias);
        DefinirLista(std::string(R"({"ok":true,"lancamentos":[)") +
                     R"({"id":"p1","tipo":"pagar","descricao":"Gás","vencimento":")" +
                     DiaRelativo(c.Dias) + R"(","valor":70,"pago":false}]})");
        // A fresh page per case so each reads the new list from its first load. The assignment
        // destroys the previous page.
        Pagina = std::make_unique<TPaginaFinanceiro>();
        Pagina->resize(1200, 800);
        Pagina->show();
        Pagina->Ativar();
        EXPECT_EQ(Pagina->ValoresCartao[2]->text(), QString::fromUtf8(c.Valor));
        EXPECT_EQ(Pagina->TitulosCartao[2]->text(), QString::fromUtf8(c.Legenda));
    }
}

// Debtors raise card 1 to 300 + 600 + 9.5 = 909.50 and rename it. Picking a debtor calls
// AoAbrirPessoa with that person's id and type.
TEST_F(PaginaFinanceiro, DebtorsAddToCardTwoAndOpenTheCreditBook) {
    Site->Responder("GET", kCadernetaPg, 200, R"({"ok":true,"devedores":[
        {"id":"c1","tipo":"cliente","nome":"Ana","total":600,"limite":500,"qtdPedidos":3,
         "maisAntigo":"2026-03-01T12:00:00Z"},
        {"id":"u1","tipo":"funcionario","nome":"Marcos","total":9.5,"qtdPedidos":2}]})");
    std::vector<std::string> abertos;
    // Records each id/type pair handed to the page and reports it as opened.
    Pagina->AoAbrirPessoa = [&](const std::string& id, const std::string& tipo) {
        abertos.push_back(id + "/" + tipo);
        return true;
    };
    Pagina->Ativar();
    EXPECT_DOUBLE_EQ(Pagina->TotalCaderneta, 609.5);
    EXPECT_EQ(Pagina->TitulosCartao[1]->text(), QStringLiteral("A receber (contas + caderneta)"));
    EXPECT_EQ(Pagina->ValoresCartao[1]->text(), QStringLiteral("R$ 909,50"));
    EXPECT_EQ(Pagina->TituloDevedores->text(),
              QStringLiteral("Caderneta (fiado e vales): R$ 609,50"));
    // The hint starts with the head count, plural here; the final reload below checks the singular
    // "1 pessoa".
    EXPECT_TRUE(Pagina->DicaDevedores->text().startsWith(QStringLiteral("2 pessoas devendo, ")));
    EXPECT_EQ(Coluna(Pagina->ListaDevedores, 1),
              (QStringList{QStringLiteral("Cliente"), QStringLiteral("Funcionário")}));
    // The oldest date "2026-03-01T12:00:00Z" shows as 01/03/2026; Marcos has none, so his row
    // shows the dash.
    EXPECT_EQ(Coluna(Pagina->ListaDevedores, 3),
              (QStringList{QStringLiteral("01/03/2026"), QStringLiteral("—")}));
    // Ana's row (600 against a 500 limit) is expected red, Marcos's (no limit) green.
    EXPECT_EQ(Pagina->ListaDevedores->Items[0]->CorTexto.name(), QStringLiteral("#e7000b"));
    EXPECT_EQ(Pagina->ListaDevedores->Items[1]->CorTexto.name(), QStringLiteral("#0a8a3c"));
    EXPECT_TRUE(Pagina->ListaDevedores->isHidden());  // tab 0
    Pagina->AoClicarAba(1);
    ASSERT_FALSE(Pagina->ListaDevedores->isHidden());
    // One entry row: the list is at least 124 px; the debtors' hint follows 40 px lower, whole
    // (wrapped when it is longer than the list is wide), and their list 6 px under it.
    EXPECT_EQ(Pagina->ListaContas->height(), 124);
    QLabel* dica = Pagina->DicaDevedores;
    EXPECT_EQ(dica->y(), Pagina->ListaContas->y() + 124 + 40);
    EXPECT_GE(dica->height(), dica->heightForWidth(dica->width()));
    EXPECT_EQ(Pagina->ListaDevedores->y(), dica->y() + dica->height() + 6);
    // Selecting the second row opens Marcos, the employee.
    Pagina->ListaDevedores->SetItemIndex(1);
    EXPECT_EQ(abertos, std::vector<std::string>{"u1/funcionario"});

    // In the page of a 1024×600 window the hints give way and the bills take only their rows,
    // so that the debtors' list keeps its header and a row; at 768 px the hints stay.
    for (const auto& [altura, dicas] : {std::pair{492, false}, std::pair{660, true}}) {
        Pagina->resize(814, altura);
        EXPECT_EQ(!dica->isHidden(), dicas) << altura;
        EXPECT_EQ(!Pagina->DicaLista->isHidden(), dicas) << altura;
        const QRect devedores = Pagina->ListaDevedores->geometry();
        EXPECT_GE(devedores.height(), 44 + 40) << altura;
        EXPECT_LE(devedores.bottom(), altura - 24) << altura;
        EXPECT_GE(devedores.y(), Pagina->ListaContas->geometry().bottom()) << altura;
    }
    Pagina->resize(1200, 800);

    Site->Responder("GET", kCadernetaPg, 200, R"({"ok":true,"devedores":[
        {"id":"c1","tipo":"cliente","nome":"Ana","total":6,"qtdPedidos":1}]})");
    // A reload with one debtor must rewrite the hint, not keep the previous one.
    Pagina->Carregar();
    EXPECT_TRUE(Pagina->DicaDevedores->text().startsWith(QStringLiteral("1 pessoa devendo, ")));
}

// A failed reload leaves the loaded entries and rows as they were. It shows the error prefix in
// red, and the rows still open their entries.
TEST_F(PaginaFinanceiro, AFailedLoadKeepsWhatTheRowsShow) {
    Pagina->Ativar();
    // Five entries from ListaPadrao, two of them open payables on tab 0.
    ASSERT_EQ(Pagina->Contas.size(), 5u);
    DefinirLista(R"({"ok":false,"error":"Sem permissão"})");
    Pagina->Carregar();
    EXPECT_TRUE(Pagina->RotuloMensagem->text().startsWith(
        QStringLiteral("Não consegui carregar o financeiro: ")));
    EXPECT_EQ(Rgb(Pagina->RotuloMensagem), QStringLiteral("#e7000b"));
    EXPECT_EQ(Pagina->Contas.size(), 5u);
    EXPECT_EQ(Pagina->ListaContas->Items.Count(), 2);
    Pagina->ListaContas->SetItemIndex(1);
    EXPECT_EQ(Pagina->LinhasInfo[0]->text(), QStringLiteral("Luz"));
}

// The checks run in this order, and each case fails only its own check. "  " fails the description
// even with a valid value. A value of 0 counts as missing. A malformed or out-of-range date is
// refused, and a recurring entry needs a due date. None of these sends a request.
TEST_F(PaginaFinanceiro, NewEntryChecksInOrderAndSendsItsBody) {
    Pagina->Ativar();
    Pagina->NovaConta();
    ASSERT_TRUE(Pagina->Painel->EstaAberto());
    EXPECT_EQ(Pagina->Painel->Titulo->text(), QStringLiteral("Nova conta a pagar"));
    const struct {
        const char* Descricao;
        const char* Valor;
        const char* Vencimento;
        bool Recorrente;
        const char* Mensagem;
    } casos[] = {
        {"  ", "10", "", false, "Descreva a conta."},
        {"Luz", "", "", false, "Informe um valor."},
        {"Luz", "0", "", false, "Informe um valor."},
        {"Luz", "10", "1/2/2025", false,
         "Digite o vencimento no formato dd/mm/aaaa (ou deixe em branco)."},
        {"Luz", "10", "31/02/2025", false,
         "Digite o vencimento no formato dd/mm/aaaa (ou deixe em branco)."},
        {"Luz", "10", "01/01/1999", false,
         "Digite o vencimento no formato dd/mm/aaaa (ou deixe em branco)."},
        {"Luz", "10", "", true,
         "Conta recorrente precisa do vencimento: é dele que sai o dia de cada mês."},
    };
    for (const auto& c : casos) {
        Pagina->CampoDescricao->setText(QString::fromUtf8(c.Descricao));
        Pagina->CampoValor->setText(QString::fromUtf8(c.Valor));
        Pagina->CampoVencimento->setText(QString::fromUtf8(c.Vencimento));
        Pagina->MarcaRecorrenteNova->SetChecked(c.Recorrente);
        Pagina->AdicionarConta();
        EXPECT_EQ(Pagina->MensagemFormulario->text(), QString::fromUtf8(c.Mensagem));
    }
    // Every case was refused before any request.
    EXPECT_TRUE(Acoes().empty());

    // A supplier on tab 0; the form empties after the add and the panel stays open.
    Pagina->CampoDescricao->setText(QStringLiteral(" Conta \"x\" "));
    Pagina->CampoValor->setText(QStringLiteral("1.234,56"));
    Pagina->CampoVencimento->setText(QStringLiteral("10/03/2025"));
    Pagina->MarcaRecorrenteNova->SetChecked(true);
    Pagina->ComboFornecedor->DefinirIndice(2);
    const size_t antes = Listagens();
    Pagina->AdicionarConta();
    ASSERT_EQ(Acoes().size(), 1u);
    EXPECT_EQ(
        Acoes()[0],
        R"({"acao":"criar","tipo":"pagar","descricao":"Conta \"x\"","valor":1234.56,"vencimento":"2025-03-10","fornecedorId":"f2","recorrente":true})");
    // A successful add reloads the list once.
    EXPECT_EQ(Listagens(), antes + 1);
    EXPECT_EQ(Pagina->MensagemFormulario->text(), QStringLiteral("Conta adicionada."));
    EXPECT_EQ(Rgb(Pagina->MensagemFormulario), QStringLiteral("#0a8a3c"));
    EXPECT_TRUE(Pagina->CampoDescricao->text().isEmpty());
    EXPECT_TRUE(Pagina->CampoValor->text().isEmpty());
    EXPECT_EQ(Pagina->ComboFornecedor->ItemIndex(), 0);
    EXPECT_FALSE(Pagina->MarcaRecorrenteNova->Checked());
    EXPECT_TRUE(Pagina->Painel->EstaAberto());

    // Tab 1: no supplier, even with one picked; null due date.
    Site->EsquecerRequisicoes();
    // Search of tab 1: the supplier combo is hidden and ignored. Index 1 is picked yet the body
    // sends fornecedorId null, with vencimento null for the blank date.
    Pagina->AoClicarAba(1);
    Pagina->NovaConta();
    EXPECT_EQ(Pagina->Painel->Titulo->text(), QStringLiteral("Nova conta a receber"));
    EXPECT_TRUE(Pagina->ComboFornecedor->isHidden());
    Pagina->ComboFornecedor->DefinirIndice(1);
    Pagina->CampoDescricao->setText(QStringLiteral("Bolo"));
    // The value field takes digits as cents, so "5000" is sent as 50.
    Pagina->CampoValor->setText(QStringLiteral("5000"));  // the money mask: cents typed last
    // A failed request keeps the form as typed and shows the client's text.
    DefinirAcao(200, R"({"ok":false,"error":"Recusado"})");
    Pagina->AdicionarConta();
    EXPECT_FALSE(Pagina->MensagemFormulario->text().isEmpty());
    EXPECT_NE(Pagina->MensagemFormulario->text(), QStringLiteral("Conta adicionada."));
    EXPECT_EQ(Rgb(Pagina->MensagemFormulario), QStringLiteral("#e7000b"));
    EXPECT_EQ(Pagina->CampoDescricao->text(), QStringLiteral("Bolo"));
    // The failed add sent nothing that lists: no reload after a refusal.
    EXPECT_EQ(Listagens(), 0u);
    DefinirAcao(200, R"({"ok":true})");
    Pagina->AdicionarConta();
    ASSERT_EQ(Acoes().size(), 2u);
    EXPECT_EQ(
        Acoes()[1],
        R"({"acao":"criar","tipo":"receber","descricao":"Bolo","valor":50,"vencimento":null,"fornecedorId":null,"recorrente":false})");
}

// The value field keeps digits only; with cents typed last, 1, 2 and 5 read "1,25". Return moves
// description → value → due date, and Return in the due-date field submits, stopping at the first
// check.
TEST_F(PaginaFinanceiro, KeysOfTheForm) {
    Pagina->Ativar();
    Pagina->show();
    Pagina->NovaConta();
    QTest::keyClicks(Pagina->CampoValor, QStringLiteral("1a2-b,5"));
    EXPECT_EQ(Pagina->CampoValor->text(), QStringLiteral("1,25"));
    Pagina->CampoDescricao->setFocus();
    QTest::keyClick(Pagina->CampoDescricao, Qt::Key_Return);
    EXPECT_EQ(Pagina->focusWidget(), Pagina->CampoValor);
    QTest::keyClick(Pagina->CampoValor, Qt::Key_Return);
    EXPECT_EQ(Pagina->focusWidget(), Pagina->CampoVencimento);
    QTest::keyClick(Pagina->CampoVencimento, Qt::Key_Return);
    EXPECT_EQ(Pagina->MensagemFormulario->text(), QStringLiteral("Descreva a conta."));
}

// Selecting a row opens its detail in the panel. Each change then sends its own body: a recurrence
// change keeps the panel open, marking paid closes it and reloads, and a failed request keeps it
// open with the error on the page's line.
TEST_F(PaginaFinanceiro, DetailActionsSendTheirBodiesAndReload) {
    Pagina->Ativar();
    Pagina->AoClicarAba(0);
    Pagina->ListaContas->SetItemIndex(0);
    ASSERT_TRUE(Pagina->Detalhe->isVisible() || !Pagina->Detalhe->isHidden());
    EXPECT_EQ(Pagina->Painel->Titulo->text(), QStringLiteral("Conta"));
    EXPECT_EQ(Pagina->LinhasInfo[1]->text(), QStringLiteral("A pagar · Imobiliária"));
    // Aluguel was due yesterday; only the prefix is checked because the rest depends on today.
    EXPECT_TRUE(Pagina->LinhasInfo[2]->text().startsWith(QStringLiteral("Vence em ")));
    EXPECT_EQ(Pagina->LinhasInfo[3]->text(), QStringLiteral("Valor: R$ 1.000,10"));
    EXPECT_TRUE(Pagina->MarcaRecorrente->Checked());
    EXPECT_EQ(Pagina->BotaoPaga->Legenda(), QStringLiteral("Marcar como paga"));

    // Recurrence off: the request, a reload, the panel stays open.
    Pagina->MarcaRecorrente->Click();
    ASSERT_EQ(Acoes().size(), 1u);
    EXPECT_EQ(Acoes()[0], R"({"acao":"recorrente","id":"p1","liga":false})");
    EXPECT_TRUE(Pagina->Painel->EstaAberto());

    // A failed mark keeps the panel and shows the text on the page's line.
    DefinirAcao(200, R"({"ok":false,"error":"Falhou aqui"})");
    Pagina->AlternarPaga();
    EXPECT_TRUE(Pagina->Painel->EstaAberto());
    EXPECT_FALSE(Pagina->RotuloMensagem->text().isEmpty());
    EXPECT_EQ(Rgb(Pagina->RotuloMensagem), QStringLiteral("#e7000b"));
    DefinirAcao(200, R"({"ok":true})");
    const size_t antes = Listagens();
    Pagina->AlternarPaga();
    EXPECT_EQ(Acoes().back(), R"({"acao":"pago","id":"p1","pago":true})");
    EXPECT_FALSE(Pagina->Painel->EstaAberto());
    EXPECT_EQ(Listagens(), antes + 1);

    // A settled entry: "Vencimento: " and "Marcar como pendente" send pago false.
    Pagina->AlternarVerPagas();
    Pagina->ListaContas->SetItemIndex(0);
    EXPECT_EQ(Pagina->LinhasInfo[2]->text(), QStringLiteral("Vencimento: —  ·  Paga"));
    EXPECT_EQ(Pagina->BotaoPaga->Legenda(), QStringLiteral("Marcar como pendente"));
    Pagina->AlternarPaga();
    EXPECT_EQ(Acoes().back(), R"({"acao":"pago","id":"p3","pago":false})");

    // Delete asks first; "Manter" sends nothing.
    Pagina->AlternarVerPagas();
    Pagina->ListaContas->SetItemIndex(1);
    RespostaPergunta = false;
    const size_t n = Acoes().size();
    Pagina->ExcluirContaSelecionada();
    EXPECT_EQ(Pergunta,
              QStringLiteral(
                  "Excluir conta|Excluir \"Luz\"? Isso não pode ser desfeito.|Excluir|Manter"));
    EXPECT_EQ(Acoes().size(), n);
    RespostaPergunta = true;
    Pagina->ExcluirContaSelecionada();
    EXPECT_EQ(Acoes().back(), R"({"acao":"excluir","id":"p2"})");
    EXPECT_FALSE(Pagina->Painel->EstaAberto());
}

// Recurrence needs a due date, and the refusal is local: the box stays unchecked, a message
// explains, and nothing is sent.
TEST_F(PaginaFinanceiro, RecurrenceSwitchRefusalsAndTheEntryFollowedById) {
    Pagina->Ativar();
    Pagina->AoClicarAba(1);
    Pagina->AlternarVerPagas();  // "Festa": no due date
    Pagina->ListaContas->SetItemIndex(0);
    Pagina->MarcaRecorrente->Click();
    EXPECT_FALSE(Pagina->MarcaRecorrente->Checked());
    EXPECT_EQ(Pagina->RotuloMensagem->text(),
              QStringLiteral("Coloque o vencimento antes: é dele que sai o dia de cada mês."));
    EXPECT_TRUE(Acoes().empty());

    // A failed request puts the box back without a second request.
    Pagina->AoClicarAba(0);
    Pagina->VerPagas = false;
    Pagina->Preencher();
    Pagina->ListaContas->SetItemIndex(1);  // "Luz", not recurring
    // On a failed request the box returns to unchecked. The count of 1 shows no second request was
    // sent to undo it.
    DefinirAcao(200, R"({"ok":false,"error":"Não deu"})");
    Pagina->MarcaRecorrente->Click();
    EXPECT_FALSE(Pagina->MarcaRecorrente->Checked());
    EXPECT_EQ(Acoes().size(), 1u);

    // The reload moves another entry to the old index: the panel still means "p2".
    DefinirAcao(200, R"({"ok":true})");
    // "Cópia" (p0) is inserted as the first entry of the lancamentos array, after its '['. On
    // reload it can take Luz's old index, so the panel must find p2 again by id.
    std::string lista = ListaPadrao();
    const std::string copia =
        R"({"id":"p0","tipo":"pagar","descricao":"Cópia","valor":1,"pago":false},)";
    lista.insert(lista.find('[') + 1, copia);
    DefinirLista(lista);
    Pagina->MarcaRecorrente->Click();
    ASSERT_EQ(Acoes().size(), 2u);
    EXPECT_EQ(Acoes()[1], R"({"acao":"recorrente","id":"p2","liga":true})");
    ASSERT_TRUE(Pagina->Painel->EstaAberto());
    // Selecionada indexes Contas, and after the reload that index still holds p2.
    EXPECT_EQ(Pagina->Contas[static_cast<size_t>(Pagina->Selecionada)].id, "p2");
    EXPECT_EQ(Pagina->LinhasInfo[0]->text(), QStringLiteral("Luz"));
    Pagina->ExcluirContaSelecionada();
    EXPECT_EQ(Acoes().back(), R"({"acao":"excluir","id":"p2"})");

    // Gone after a reload: the panel closes.
    Pagina->ListaContas->SetItemIndex(0);
    DefinirLista(R"({"ok":true,"lancamentos":[],"fornecedores":[],"previsao":[]})");
    Pagina->Carregar();
    EXPECT_FALSE(Pagina->Painel->EstaAberto());
    EXPECT_EQ(Pagina->Selecionada, -1);
}

// A recurrence change reloads the list, and its green confirmation survives that reload. The
// user's next reloading action clears it.
TEST_F(PaginaFinanceiro, ARecurrenceConfirmationOutlivesTheReloadUntilTheNextAction) {
    Pagina->Ativar();
    TListView* l = Pagina->ListaContas;
    // 60 px below the header lands in the second row when rows are 40 px tall; the next assert
    // expects Luz.
    QTest::mouseClick(l, Qt::LeftButton, {}, QPoint(40, l->AlturaCabecalho + 40 + 20));
    ASSERT_TRUE(Pagina->Painel->EstaAberto());
    ASSERT_EQ(Pagina->LinhasInfo[0]->text(), QStringLiteral("Luz"));
    const struct {
        bool Liga;
        const char* Mensagem;
    } casos[] = {
        {true, "Pronto: esta conta nasce de novo todo mês."},
        {false, "Pronto: não gera mais nos próximos meses. As que já existem continuam."},
    };
    // In the Liga case the list marks Luz recurring, so the reload agrees with the switch. The
    // inserted text goes right after Luz's value and paid fields, which occur only in Luz's entry;
    // the ASSERT checks they are found.
    std::string luzTodoMes = ListaPadrao();
    const std::string luz = R"("valor":200.20,"pago":false)";
    ASSERT_NE(luzTodoMes.find(luz), std::string::npos);
    luzTodoMes.insert(luzTodoMes.find(luz) + luz.size(), R"(,"recorrente":true)");
    for (const auto& c : casos) {
        DefinirLista(c.Liga ? luzTodoMes : ListaPadrao());  // what the reload reads
        const size_t antes = Listagens();
        // Clicks at (11, 14) inside the checkbox rather than calling Click, so the real mouse path
        // is what runs.
        QTest::mouseClick(Pagina->MarcaRecorrente, Qt::LeftButton, {}, QPoint(11, 14));
        EXPECT_EQ(Pagina->MarcaRecorrente->Checked(), c.Liga);
        EXPECT_EQ(Listagens(), antes + 1) << c.Liga;
        EXPECT_EQ(Pagina->RotuloMensagem->text(), QString::fromUtf8(c.Mensagem));
        EXPECT_EQ(Rgb(Pagina->RotuloMensagem), QStringLiteral("#0a8a3c"));
    }

    // The user's next action that reloads takes it away.
    QTest::mouseClick(Pagina->BotaoPaga, Qt::LeftButton);
    EXPECT_FALSE(Pagina->Painel->EstaAberto());
    EXPECT_EQ(Pagina->RotuloMensagem->text(), QString());

    // A change that took but a reload that failed: the line says what failed.
    QTest::mouseClick(l, Qt::LeftButton, {}, QPoint(40, l->AlturaCabecalho + 40 + 20));
    ASSERT_TRUE(Pagina->Painel->EstaAberto());
    // The change itself succeeds (the default action reply) but the reload fails, so the red load
    // error replaces the confirmation.
    DefinirLista(R"({"ok":false,"error":"Sem permissão"})");
    QTest::mouseClick(Pagina->MarcaRecorrente, Qt::LeftButton, {}, QPoint(11, 14));
    EXPECT_TRUE(Pagina->RotuloMensagem->text().startsWith(
        QStringLiteral("Não consegui carregar o financeiro: ")));
    EXPECT_EQ(Rgb(Pagina->RotuloMensagem), QStringLiteral("#e7000b"));
}

// A card caption is never drawn past its card: on a narrow page (the drawer open on a 1366 or
// 1024 px window) it is shortened with "…" and its tip holds the whole text.
TEST_F(PaginaFinanceiro, CardCaptionsStayInsideTheirCards) {
    // One debtor makes card 1 carry the long caption "A receber (contas + caderneta)" checked
    // below.
    Site->Responder("GET", kCadernetaPg, 200, R"({"ok":true,"devedores":[
        {"id":"c1","tipo":"cliente","nome":"Ana","total":600,"limite":500,"qtdPedidos":3}]})");
    Pagina->Ativar();
    const QString inteira = QStringLiteral("A receber (contas + caderneta)");
    const struct {
        int largura;
        bool gaveta;
    } casos[] = {{1200, false}, {1156, false}, {1156, true}, {814, false}, {1710, true}};
    for (const auto& c : casos) {
        const std::string nome = std::to_string(c.largura) + (c.gaveta ? " aberta" : " fechada");
        // Closed first so each case starts without the drawer.
        Pagina->FecharPainel();
        Pagina->resize(c.largura, 800);
        if (c.gaveta) Pagina->NovaConta();
        for (QLabel* legenda : Pagina->TitulosCartao) {
            const QFontMetrics fm(legenda->font());
            EXPECT_LE(fm.horizontalAdvance(legenda->text()), legenda->width()) << nome;
        }
        QLabel* l = Pagina->TitulosCartao[1];
        // A caption only counts as shortened when its text differs; then it must end with "…" and
        // keep the whole text as its tip.
        if (l->text() != inteira) {
            EXPECT_TRUE(l->text().endsWith(QChar(0x2026))) << nome;
            EXPECT_EQ(l->toolTip(), inteira) << nome;
        }
    }
    Pagina->FecharPainel();
}

// Geometry at 1200×800 (inner width 1136). The tabs are 104×36 at y 20, receber at 1064 and pagar
// at 952. The search box is 1136-52 = 1084 wide. The cards are each (1136-32)/3 = 368 wide with 16
// px gaps, so the third starts at 800 and takes the remainder, 368. The bills start at y 276 and
// end 24 px above the bottom: 800-276-24 = 500.
TEST_F(PaginaFinanceiro, LayoutAndDemoScenes) {
    Pagina->Ativar();
    EXPECT_EQ(Pagina->AbaReceber->geometry(), QRect(1200 - 136, 20, 104, 36));
    EXPECT_EQ(Pagina->AbaPagar->geometry(), QRect(1200 - 248, 20, 104, 36));
    EXPECT_EQ(Pagina->CampoBusca->parentWidget()->geometry(), QRect(32, 76, 1136 - 52, 38));
    const int lc = (1136 - 32) / 3;
    EXPECT_EQ(Pagina->Cartoes[0]->geometry(), QRect(32, 132, lc, 84));
    EXPECT_EQ(Pagina->Cartoes[2]->geometry(),
              QRect(32 + 2 * (lc + 16), 132, 1136 - 32 - 2 * lc, 84));
    EXPECT_EQ(Pagina->ListaContas->geometry(), QRect(32, 276, 1136, 800 - 276 - 24));
    // The supplier, the due date, the state and the value keep their widths (510); the
    // description takes the rest.
    const auto descricaoEFornecedor = [this] {
        return Pagina->ListaContas->Columns[0]->Width() + Pagina->ListaContas->Columns[1]->Width();
    };
    // Column 0 takes 1136 minus 4 and the 510 of the fixed columns, 622; the supplier keeps 150.
    EXPECT_EQ(Pagina->ListaContas->Columns[0]->Width(), 1136 - 4 - 510);
    EXPECT_EQ(Pagina->ListaContas->Columns[1]->Width(), 150);
    // Narrow (the side panel open): the first column keeps 110, the others share the rest in
    // proportion to their fixed widths.
    // The due date, the state and the value then give the texts cut short what they have
    // over their own texts, so the two text columns get at least what the figures leave.
    Pagina->resize(700, 800);
    // At 700 px the columns share 700-64-4 = 632. Description and supplier together keep at least
    // 632-360 = 272.
    EXPECT_GE(descricaoEFornecedor(), 700 - 64 - 4 - 360);
    int todas = 0;
    for (int c = 0; c < Pagina->ListaContas->Columns.Count(); ++c)
        todas += Pagina->ListaContas->Columns[c]->Width();
    EXPECT_EQ(todas, 700 - 64 - 4);
    // Beside the open drawer the page lays out in what is left while that keeps 800 px;
    // narrower, the drawer covers the page's right part and the list keeps to the part that
    // shows, where the supplier leaves first.
    for (const auto& [largura, fornecedor] : {std::pair{1000, false}, std::pair{1200, true}}) {
        Pagina->resize(largura, 800);
        Pagina->NovaConta();
        EXPECT_EQ(Pagina->ListaContas->width(), largura - 440 - 64) << largura;
        EXPECT_EQ(Pagina->ListaContas->Columns[1]->Width() > 0, fornecedor) << largura;
        EXPECT_GT(Pagina->ListaContas->Columns[2]->Width(), 0) << largura;
        Pagina->FecharPainel();
    }
    // At 1300 the list is 1300-440-64 = 796 beside the drawer.
    Pagina->resize(1300, 800);
    Pagina->NovaConta();
    EXPECT_EQ(Pagina->ListaContas->width(), 1300 - 440 - 64);
    Pagina->FecharPainel();
    const QRect antes = Pagina->ListaContas->geometry();
    // After the drawer closes at 1300, a resize to 650×500 must leave the list where it was.
    Pagina->resize(650, 500);
    EXPECT_EQ(Pagina->ListaContas->geometry(), antes);

    Pagina->resize(1200, 800);
    // Scene 1 opens Aluguel's detail. Scene 2 moves to tab 1 with the panel closed. Scene 3 opens
    // the new-receivable form. Scene 9 leaves the tab at 1.
    Pagina->MostrarCenaDemo(1);
    EXPECT_TRUE(Pagina->Painel->EstaAberto());
    EXPECT_EQ(Pagina->LinhasInfo[0]->text(), QStringLiteral("Aluguel"));
    Pagina->MostrarCenaDemo(2);
    EXPECT_EQ(Pagina->Aba, 1);
    EXPECT_FALSE(Pagina->Painel->EstaAberto());
    Pagina->MostrarCenaDemo(3);
    EXPECT_EQ(Pagina->Painel->Titulo->text(), QStringLiteral("Nova conta a receber"));
    Pagina->MostrarCenaDemo(9);
    EXPECT_EQ(Pagina->Aba, 1);
}

// In the page of a 1024×600 window beside the folded menu the open drawer covers the page's
// right part: on both tabs the bills keep their first rows in view (the cards fold into their
// summary line) and their description, state and value stay left of the drawer.
TEST_F(PaginaFinanceiro, BesideTheDrawerOfA1024WindowTheBillsKeepRowsAndMainColumns) {
    // Three debtors, so tab 1 also has a debtors' list to place.
    Site->Responder("GET", kCadernetaPg, 200, R"({"ok":true,"devedores":[
        {"id":"c1","tipo":"cliente","nome":"Ana","total":60,"qtdPedidos":3},
        {"id":"c2","tipo":"cliente","nome":"Bia","total":50,"qtdPedidos":2},
        {"id":"c3","tipo":"cliente","nome":"Caio","total":40,"qtdPedidos":1}]})");
    Pagina->Ativar();
    // 946×492 is the page of a 1024×600 window beside the folded menu.
    Pagina->resize(946, 492);
    for (const int aba : {0, 1}) {
        Pagina->AoClicarAba(aba);
        Pagina->NovaConta();
        ASSERT_TRUE(Pagina->Painel->EstaAberto()) << aba;
        const TListView* l = Pagina->ListaContas;
        // At least the first three rows (or all, when fewer) fit between the header and 24 px
        // above the bottom.
        const int linhas = std::min(3, l->Items.Count());
        ASSERT_GT(linhas, 0) << aba;
        EXPECT_GE(l->height(), l->AlturaCabecalho + linhas * l->AlturaLinha) << aba;
        EXPECT_LE(l->geometry().bottom(), 492 - 24) << aba;
        // borda is the drawer's left edge in page coordinates. Description (0), state (3) and
        // value (4) must each have width and end at or before it.
        const int borda = 946 - Pagina->Painel->Largura;
        for (const int c : {0, 3, 4}) {
            int x = 0, largura = 0;
            l->PosicaoColuna(c, x, largura);
            EXPECT_GT(largura, 0) << aba << " " << c;
            EXPECT_LE(l->x() + x + largura, borda) << aba << " " << c;
        }
        if (aba == 1) {
            const TListView* d = Pagina->ListaDevedores;
            EXPECT_FALSE(d->isHidden());
            EXPECT_GE(d->y(), l->geometry().bottom());
            EXPECT_LE(d->geometry().right(), borda);
        }
        Pagina->FecharPainel();
    }
    Pagina->resize(1200, 800);
}

// A goods entry's bill names its supplier in its description too. Beside the drawer of a
// 1366 px window both run longer than the row has room for: the supplier's column shows its
// names whole first, the description keeping at least its 220 px; with the whole page's width
// the description shows whole too. The due-date field shows the form a date takes.
TEST_F(PaginaFinanceiro, BesideTheDrawerTheSupplierShowsWholeBeforeTheDescription) {
    // Three goods bills, each with a long supplier name that is repeated in its description, due
    // today, tomorrow and in two days.
    std::string lista = R"({"ok":true,"lancamentos":[)";
    const char* fornecedores[] = {"Hortifrúti Ceasa Central Ltda", "Distribuidora Alvorada Ltda",
                                  "Bebidas Rio Claro Distribuidora"};
    for (int i = 0; i < 3; ++i)
        lista += std::string(i ? "," : "") + R"({"id":"n)" + std::to_string(i) +
                 R"(","tipo":"pagar","descricao":"NF 9023)" + std::to_string(i) + " · " +
                 fornecedores[i] + R"(","fornecedorNome":")" + fornecedores[i] +
                 R"(","vencimento":")" + DiaRelativo(i) + R"(","valor":404.08,"pago":false})";
    DefinirLista(lista + R"(],"fornecedores":[],"previsao":[]})");
    // 1288×712 is the page of a 1366 px window. With the drawer open the list is 1288-440-64 = 784
    // wide.
    Pagina->resize(1288, 712);
    Pagina->Ativar();
    TListView* l = Pagina->ListaContas;
    // FolgaColuna at zero or more is what these checks take as the column's texts showing whole.
    // Before the drawer opens, description and supplier both pass.
    EXPECT_GE(l->FolgaColuna(0), 0);
    EXPECT_GE(l->FolgaColuna(1), 0);
    Pagina->NovaConta();
    ASSERT_EQ(l->width(), 1288 - 440 - 64);
    // Beside the drawer only the supplier must still show whole, while the description keeps at
    // least 220 px. Together all columns fill the width less 4: 780.
    EXPECT_GE(l->FolgaColuna(1), 0);
    EXPECT_GE(l->Columns[0]->Width(), 220);
    int todas = 0;
    for (int c = 0; c < l->Columns.Count(); ++c)
        todas += l->Columns[c]->Width();
    EXPECT_EQ(todas, l->width() - 4);
    // The empty due-date field shows the date format as its hint.
    EXPECT_EQ(DicaMostrada(Pagina->CampoVencimento), QStringLiteral("dd/mm/aaaa"));
    Pagina->FecharPainel();
    Pagina->resize(1200, 800);
}

TEST_F(PaginaFinanceiro, ClickingARowOpensItAgainAfterThePanelClosed) {
    Pagina->Ativar();
    TListView* l = Pagina->ListaContas;
    // Second row (Luz) with 40 px rows: 60 px below the header.
    const QPoint linha1(40, l->AlturaCabecalho + 40 + 20);
    QTest::mouseClick(l, Qt::LeftButton, {}, linha1);
    ASSERT_TRUE(Pagina->Painel->EstaAberto());
    EXPECT_EQ(Pagina->LinhasInfo[0]->text(), QStringLiteral("Luz"));
    // FecharPainel reports whether it closed something: true the first time, false when already
    // closed.
    EXPECT_TRUE(Pagina->FecharPainel());
    EXPECT_FALSE(Pagina->FecharPainel());
    // Clicking the same row again must reopen the panel.
    QTest::mouseClick(l, Qt::LeftButton, {}, linha1);
    EXPECT_TRUE(Pagina->Painel->EstaAberto());
    EXPECT_EQ(Pagina->LinhasInfo[0]->text(), QStringLiteral("Luz"));
}

// The receivables of the sample shop in the page of a 1024×600 window: the debtors' list keeps
// three people in view under the (empty) bills, and their names show whole, the forecast
// beside giving the lists what its columns have to spare.
TEST_F(PaginaFinanceiro, ReceivablesOfA1024WindowKeepThreeDebtorsWithTheirNamesWhole) {
    // Demo mode supplies the sample shop's data. 814×492 is the page of a 1024×600 window.
    DefinirModoDemo(true);
    Pagina->resize(814, 492);
    Pagina->Ativar();
    Pagina->AoClicarAba(1);
    const TListView* d = Pagina->ListaDevedores;
    ASSERT_GE(d->Items.Count(), 3);
    // Three debtor rows fit under the header, and the list ends 24 px above the bottom.
    EXPECT_GE(d->height(), d->AlturaCabecalho + 3 * d->AlturaLinha);
    EXPECT_LE(d->geometry().bottom(), 492 - 24);
    EXPECT_GE(Pagina->TituloDevedores->y(), Pagina->ListaContas->geometry().bottom());
    // Every visible column of the debtors' and forecast lists shows its texts whole. Columns of
    // width 0 are skipped.
    for (const TListView* l : {d, static_cast<const TListView*>(Pagina->ListaPrevisao)})
        for (int c = 0; c < l->Columns.Count(); ++c)
            if (l->Columns[c]->Width() > 0) {
                EXPECT_GE(l->FolgaColuna(c), 0) << c;
            }
    // The debtors keep left of the forecast beside them.
    EXPECT_LE(d->geometry().right(), Pagina->ListaPrevisao->x());
    // Demo mode is switched off and the size reset for the tests that follow.
    DefinirModoDemo(false);
    Pagina->resize(1200, 800);
}

// In demo mode the page fills entries, debtors and the credit-book total without a single request
// to the site.
TEST_F(PaginaFinanceiro, DemoModeLoadsTheFixturesAndTheCreditBook) {
    DefinirModoDemo(true);
    Pagina->Ativar();
    EXPECT_TRUE(Pagina->Carregada);
    EXPECT_FALSE(Pagina->Contas.empty());
    EXPECT_FALSE(Pagina->Devedores.empty());
    EXPECT_GT(Pagina->TotalCaderneta, 0);
    EXPECT_EQ(Site->ContarRequisicoes(), 0u);
    DefinirModoDemo(false);
}

}  // namespace teste_ufinanceiropg
