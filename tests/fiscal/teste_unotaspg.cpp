// The fiscal-notes sub-page, its note drawer and its grouped NF-e wizard, on the offscreen
// platform over the site stand-in, hosted in a window as the sales page hosts it.
#include "backend_teste.h"
#include "core/uclientes.h"
#include "core/ulojaexemplo.h"
#include "core/utexto.h"
#include "fiscal/unotas.h"
#include "fiscal/unotaspg.h"
#include "widgets/ubarrarolagem.h"
#include "widgets/ucalendario.h"
#include "widgets/ucombo.h"
#include "widgets/uconferelayout.h"
#include "widgets/udesenho.h"
#include "widgets/ulistamod.h"
#include "widgets/upainellateral.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace teste_unotaspg {

using namespace ov;
using namespace ov::teste;

// Every fiscal-note action in these tests posts to this one path. The tests tell the actions apart
// by the "acao" member of the JSON body: historico, email, cancelar, pedidos and emitir.
const std::string kNota = "/api/pdv/nota";
// The customer search's GET is registered on Api under this whole query string. Its result is
// filtered to company emp-1, ordered with active customers first and then by name, and limited to
// 1000 rows from offset 0.
const std::string kClientes =
    "/rest/v1/clientes?select=id,nome,nome_fantasia,contato,email,cpf_cnpj,inscricao_estadual,"
    "cep,logradouro,numero,complemento,bairro,cidade,uf,limite_credito,credito_usado,ativo,"
    "criado_em&empresa_id=eq.emp-1&order=ativo.desc,nome.asc&limit=1000&offset=0";

// One note in a fake history answer. The defaults describe an authorised model-55 note numbered
// 12, so each case names only what differs from that.
struct TNotaJson {
    // e is pasted into the JSON raw, after the fixed members, so any text given here must begin
    // with a comma.
    TNotaJson(std::string i, std::string s = "autorizada", std::string n = "12", int m = 55,
              std::string e = {})
        : id(std::move(i)),
          status(std::move(s)),
          numero(std::move(n)),
          modelo(m),
          extra(std::move(e)) {}
    std::string id;
    std::string status;
    // An empty numero leaves the member out of the JSON entirely, which is how the tests reach the
    // page's no-number texts.
    std::string numero;
    int modelo;
    std::string extra;  // further members, with a leading comma
};

// Builds the body of a successful history answer as {"ok":true,"notas":[...]}. For example,
// {{"a"}} yields a single note with id a, status autorizada, numero 12 and modelo 55, plus the
// fixed time, total and order count added below.
std::string Historico(const std::vector<TNotaJson>& notas) {
    std::string s = R"({"ok":true,"notas":[)";
    for (size_t i = 0; i < notas.size(); ++i) {
        const TNotaJson& n = notas[i];
        // A comma goes before every note but the first, so an empty vector gives "notas":[], the
        // empty-period case.
        if (i) s += ',';
        s += R"({"id":")" + n.id + R"(","status":")" + n.status + R"(")";
        if (!n.numero.empty()) s += R"(,"numero":")" + n.numero + R"(")";
        // Every note shares criado_em at 13:05 UTC, total 1234.5 and 3 orders. The list's expected
        // "10:05", "1.234,50" and "3" all come from these constants.
        s += R"(,"modelo":)" + std::to_string(n.modelo) +
             R"(,"criado_em":"2025-03-10T13:05:00Z","total":1234.5,"pedidos":3)" + n.extra + "}";
    }
    return s + "]}";
}

// Where a control of the note drawer stands in the drawer.
QRect NaGaveta(const TPaginaNotas& pagina, const QWidget* controle) {
    // Controls sit in nested panels, such as the drawer's body or its action foot, so their own
    // geometry() is relative to those panels. Mapping the origin into GavetaNota gives drawer
    // coordinates and keeps the size. It needs GavetaNota to exist.
    return QRect(controle->mapTo(pagina.GavetaNota, QPoint(0, 0)), controle->size());
}

// Hosts the page in a 1366x768 window the way the sales page does: the page shrinks beside an open
// drawer. The fixture records drawer changes, back navigation and every confirmation question.
class SubPaginaNotas : public TTesteBackend {
protected:
    void SetUp() override {
        // The base SetUp runs first. The application must exist before any widget is built.
        TTesteBackend::SetUp();
        GarantirAplicacao();
        EntrarSessaoTeste();
        // Each test starts with an empty customer register, and TearDown empties it again.
        CadastroClientes().Limpar();
        // Shifts the clock the page reads so that "now" is noon on the test day. The default
        // period, the history request's dates and the send times all follow from this shift.
        DiferencaRelogioServidor = DataHoraTeste(2025, 3, 10, 12) - AgoraLocal();
        // Note URLs are opened through this lambda, which only reports success. A PDF answer
        // carrying a url therefore leaves the action line empty without launching anything.
        DefinirAbridorNotas([](const QUrl&) { return true; });
        Forma = std::make_unique<QWidget>();
        Forma->resize(1366, 768);
        Pagina = new TPaginaNotas(Forma.get());
        Pagina->setGeometry(0, 0, 1366, 768);
        // Mirrors the host. Each time a drawer opens or closes, the page is resized to the window
        // width minus the drawer's width. With the 440-px drawer in this window, that gives 1366 -
        // 440 = 926.
        Pagina->AoMudarPainel = [this] {
            ++Mudancas;
            Pagina->setGeometry(0, 0, Forma->width() - Pagina->ObterLarguraPainel(),
                                Forma->height());
        };
        Pagina->AoVoltar = [this] { ++Voltas; };
        // Replaces the modal confirmation. It records "title|message|ok|cancel" and returns
        // Aceitar, so a test can decline or accept without a dialog.
        Pagina->Perguntar = [this](const QString& t, const QString& m, const QString& ok,
                                   const QString& c) {
            Perguntas.push_back(t + "|" + m + "|" + ok + "|" + c);
            return Aceitar;
        };
        // The window must be shown before isVisible() and the layout checks of the tests can hold.
        Forma->show();
    }
    void TearDown() override {
        // Drawers are parented to Forma, so resetting Forma first deletes the page and its drawers
        // before the opener is cleared and the base teardown runs.
        Forma.reset();
        DefinirAbridorNotas(nullptr);
        CadastroClientes().Limpar();
        TTesteBackend::TearDown();
    }
    // Until another answer is registered, every POST to kNota, including reloads, gets this
    // history.
    void Servir(const std::vector<TNotaJson>& notas) {
        Site->Responder("POST", kNota, 200, Historico(notas));
    }
    QString Celula(int linha, int coluna) const {
        return Pagina->Lista->TextoCelula(linha, coluna);
    }
    // Returns the bodies of all requests received since the last EsquecerRequisicoes, in the order
    // they arrived.
    std::vector<std::string> Corpos() const {
        std::vector<std::string> c;
        for (const auto& r : Site->Requisicoes())
            c.push_back(r.Corpo);
        return c;
    }
    // Runs the list's custom-draw handler directly on one row, starting from black. The colour the
    // handler leaves behind is the row's text colour.
    QColor CorLinha(int linha) const {
        QColor cor = Qt::black;
        bool padrao = true;
        Pagina->Lista->OnCustomDrawItem(Pagina->Lista, Pagina->Lista->Items[linha], 0, padrao, cor);
        return cor;
    }

    // Owns the window. Destroying it destroys the page and the drawers, so Pagina is a non-owning
    // pointer.
    std::unique_ptr<QWidget> Forma;
    TPaginaNotas* Pagina = nullptr;
    int Mudancas = 0;
    int Voltas = 0;
    // The answer Perguntar gives to every question until a test changes it.
    bool Aceitar = true;
    std::vector<QString> Perguntas;
};

// --- The sub-page --------------------------------------------------------------------------

TEST_F(SubPaginaNotas, LoadsThePeriodAndFillsTheList) {
    // Note b has no number and names a client through extra. Note c uses model 59, to show that
    // any model other than 55 counts as NFC-e.
    Servir({{"a", "autorizada", "12", 55},
            {"b", "erro", "", 65, R"(,"cliente":"Bia")"},
            {"c", "cancelada", "7", 59},
            {"d", "processando", "8", 65}});
    Pagina->CarregarNotas();
    EXPECT_FALSE(Pagina->isHidden());
    ASSERT_EQ(Site->ContarRequisicoes(), 1u);
    // The period goes out as UTC instants three hours after midnight. The end instant falls on the
    // day after the last date, so the whole last day is included.
    EXPECT_EQ(Corpos()[0],
              R"({"acao":"historico","de":"2025-02-09T03:00:00Z","ate":"2025-03-11T03:00:00Z"})");
    ASSERT_EQ(Pagina->Lista->Items.Count(), 4);
    // 13:05 UTC is shown three hours earlier, in the same zone as the period's bounds.
    EXPECT_EQ(Celula(0, 0), QStringLiteral("10/03/2025 10:05"));
    EXPECT_EQ(Celula(0, 1), QStringLiteral("12"));
    EXPECT_EQ(Celula(0, 2), QStringLiteral("NF-e"));
    // A note without a client shows "Consumidor".
    EXPECT_EQ(Celula(0, 3), QStringLiteral("Consumidor"));
    EXPECT_EQ(Celula(0, 4), QStringLiteral("3"));
    EXPECT_EQ(Celula(0, 5), QStringLiteral("Autorizada"));
    EXPECT_EQ(Celula(0, 6), QStringLiteral("1.234,50"));
    // A note without a number shows a dash in the number column.
    EXPECT_EQ(Celula(1, 1), QStringLiteral("—"));
    EXPECT_EQ(Celula(1, 2), QStringLiteral("NFC-e"));
    EXPECT_EQ(Celula(1, 3), QStringLiteral("Bia"));
    EXPECT_EQ(Celula(1, 5), QStringLiteral("Com erro"));
    EXPECT_EQ(Celula(2, 2), QStringLiteral("NFC-e"));
    EXPECT_EQ(Pagina->LblMensagem->text(), QString());
    // Failed and cancelled notes are red.
    EXPECT_EQ(CorLinha(0), QColor(Qt::black));
    // Only the erro and cancelada rows turn red; processando keeps the default black.
    EXPECT_EQ(CorLinha(1), CorRGB(0xE7000B));
    EXPECT_EQ(CorLinha(2), CorRGB(0xE7000B));
    EXPECT_EQ(CorLinha(3), QColor(Qt::black));

    // The model filter: model 65 also lists every model other than 55.
    const struct {
        int Filtro;
        std::vector<int> Linhas;
    } filtros[] = {{1, {0}}, {2, {1, 2, 3}}, {0, {0, 1, 2, 3}}};
    for (const auto& f : filtros) {
        Pagina->CbModelo->DefinirIndice(f.Filtro);
        Pagina->PreencherLista();
        EXPECT_EQ(Pagina->Linhas, f.Linhas) << f.Filtro;
        EXPECT_EQ(Pagina->Lista->Items.Count(), static_cast<int>(f.Linhas.size()));
    }
    // A row opens its own note through the row map.
    Pagina->CbModelo->DefinirIndice(2);
    Pagina->PreencherLista();
    const QRect linha1 = Pagina->Lista->CalcularRetanguloCelula(1, 0).ParaQRect();
    QTest::mouseClick(Pagina->Lista, Qt::LeftButton, Qt::NoModifier, linha1.center());
    EXPECT_EQ(Pagina->NotaAberta, 2);
    EXPECT_EQ(Pagina->GavetaNota->Titulo->text(), QStringLiteral("NFC-e nº 7"));
    // The drawer's own close button; a click on the same row opens it again.
    const int antes = Mudancas;
    // The close button's handler is called directly. Closing calls AoMudarPainel exactly once.
    Pagina->GavetaNota->BotaoFechar->AoClicar(Pagina->GavetaNota->BotaoFechar);
    EXPECT_FALSE(Pagina->GavetaNota->EstaAberto());
    EXPECT_EQ(Mudancas, antes + 1);
    // A second click on the already selected row still reopens the drawer.
    QTest::mouseClick(Pagina->Lista, Qt::LeftButton, Qt::NoModifier, linha1.center());
    EXPECT_TRUE(Pagina->GavetaNota->EstaAberto());
    EXPECT_EQ(Pagina->NotaAberta, 2);

    // The empty texts.
    Servir({{"a", "autorizada", "12", 55}});
    Pagina->Carregar();
    EXPECT_EQ(Pagina->LblMensagem->text(), QStringLiteral("Nenhuma nota neste formato."));
    Servir({});
    Pagina->Carregar();
    EXPECT_EQ(Pagina->LblMensagem->text(), QStringLiteral("Nenhuma nota neste período."));
}

TEST_F(SubPaginaNotas, HeaderAndListFollowTheWidth) {
    Servir({});
    Pagina->CarregarNotas();
    auto geo = [](QWidget* w) { return w->geometry(); };
    // The header's left group (back, new note, model filter) shares one row at y 90, with a 12-px
    // gap between controls.
    EXPECT_EQ(geo(Pagina->FTitulo), QRect(32, 22, 240, 36));
    EXPECT_EQ(geo(Pagina->FVoltar), QRect(32, 90, 110, 38));
    EXPECT_EQ(geo(Pagina->BtnNovaNota), QRect(154, 90, 190, 38));
    EXPECT_EQ(geo(Pagina->CbModelo), QRect(356, 90, 230, 38));
    // The message line ends where the header does.
    EXPECT_EQ(geo(Pagina->LblMensagem), QRect(768, 98, 566, 24));
    // The date group is right-aligned on the title row. The search button ends 48 px from the
    // right edge, at 1222 + 96 = 1318.
    EXPECT_EQ(geo(Pagina->LblDe), QRect(836, 28, 26, 22));
    EXPECT_EQ(geo(Pagina->DataInicio->PainelCampo()), QRect(864, 20, 150, 38));
    EXPECT_EQ(geo(Pagina->LblAte), QRect(1026, 28, 32, 22));
    EXPECT_EQ(geo(Pagina->DataFim->PainelCampo()), QRect(1060, 20, 150, 38));
    EXPECT_EQ(geo(Pagina->BtnBuscar), QRect(1222, 20, 96, 38));
    // The list panel fills the page below y 136, and the list sits 32 px in from each side: 1366 -
    // 64 = 1302 wide, 632 - 24 = 608 high.
    EXPECT_EQ(geo(Pagina->PainelLista), QRect(0, 136, 1366, 632));
    EXPECT_EQ(geo(Pagina->Lista), QRect(32, 0, 1302, 608));
    // The client column absorbs whatever width the fixed columns leave over.
    EXPECT_EQ(Pagina->Lista->Columns[3]->Width(), 662);
    EXPECT_EQ(Pagina->DataInicio->Edicao()->text(), QStringLiteral("09/02/2025"));
    EXPECT_EQ(Pagina->DataFim->Edicao()->text(), QStringLiteral("10/03/2025"));

    // Too narrow for every column, "Pedidos" leaves the list and "Cliente" takes what is left;
    // below 700 px the header keeps its places, below 400 the list.
    Pagina->resize(800, 600);
    EXPECT_EQ(Pagina->Lista->Columns[4]->Width(), 0);
    EXPECT_EQ(Pagina->Lista->Columns[3]->Width(), 176);
    EXPECT_EQ(geo(Pagina->BtnBuscar), QRect(656, 20, 96, 38));
    // At 699 px the header keeps its 800-px positions. The list is 699 - 64 = 635 wide and 600 -
    // 136 - 24 = 440 high.
    Pagina->resize(699, 600);
    EXPECT_EQ(geo(Pagina->BtnBuscar), QRect(656, 20, 96, 38));
    EXPECT_EQ(geo(Pagina->Lista), QRect(32, 0, 635, 440));
    // Below 400 px the list keeps the size it had at 699 px.
    Pagina->resize(399, 600);
    EXPECT_EQ(geo(Pagina->Lista), QRect(32, 0, 635, 440));
}

TEST_F(SubPaginaNotas, BadDatesAndAFailedLoadKeepTheList) {
    Servir({{"a", "autorizada", "12", 55}, {"b", "autorizada", "13", 55}});
    Pagina->CarregarNotas();
    ASSERT_EQ(Pagina->Lista->Items.Count(), 2);
    // Clears the request log so that a count of zero proves no bad date reached the server.
    Site->EsquecerRequisicoes();
    // Three invalid pairs: a start after the end, a day that does not exist, and an empty end
    // date.
    const char* const datas[][2] = {
        {"11/03/2025", "10/03/2025"}, {"31/02/2025", "10/03/2025"}, {"01/03/2025", ""}};
    for (const auto& d : datas) {
        Pagina->DataInicio->Edicao()->setText(QString::fromUtf8(d[0]));
        Pagina->DataFim->Edicao()->setText(QString::fromUtf8(d[1]));
        Pagina->Carregar();
        EXPECT_EQ(
            Pagina->LblMensagem->text(),
            QStringLiteral("Digite as duas datas (dd/mm/aaaa), a primeira antes da segunda."));
        EXPECT_EQ(Pagina->Lista->Items.Count(), 2);
    }
    EXPECT_EQ(Site->ContarRequisicoes(), 0u);

    // A failed load says why, keeps the notes with their rows, and a row opens its note.
    Pagina->DataInicio->DefinirData(DataHoraTeste(2025, 3, 1));
    Pagina->DataFim->DefinirData(DataHoraTeste(2025, 3, 10));
    // A 500 whose JSON refuses without an error text gives the generic refusal message, which
    // carries the status code.
    Site->Responder("POST", kNota, 500, R"({"ok":false,"erro":null})");
    Pagina->Carregar();
    EXPECT_EQ(Pagina->LblMensagem->text(), QStringLiteral("O servidor recusou (500)."));
    ASSERT_EQ(Pagina->Lista->Items.Count(), 2);
    // Both the rows and the Notas vector behind them survive the failed load, so the row map still
    // resolves.
    ASSERT_EQ(Pagina->Notas.size(), 2u);
    // Selecting a row programmatically opens its note just as a click does.
    Pagina->Lista->SetItemIndex(1);
    EXPECT_EQ(Pagina->NotaAberta, 1);
    EXPECT_EQ(Pagina->LblNumeroNota->text(), QStringLiteral("Nota nº 13"));
}

TEST_F(SubPaginaNotas, DrawersReportTheirWidthAndClose) {
    // With nothing open, FecharPainel returns false and does not call the host callback.
    EXPECT_FALSE(Pagina->FecharPainel());
    EXPECT_EQ(Mudancas, 0);
    EXPECT_EQ(Pagina->ObterLarguraPainel(), 0);
    // The note drawer is only created on the first successful open, so it stays null here.
    Pagina->AbrirNota(0);  // nothing loaded: nothing opens
    EXPECT_FALSE(Pagina->GavetaNota);

    Servir({{"a", "autorizada", "", 65}});
    Pagina->CarregarNotas();
    Pagina->AbrirNota(0);
    EXPECT_EQ(Mudancas, 1);
    // The page gives up the drawer's 440 px. The drawer is a child of the window, not of the page,
    // and is placed flush against the right edge.
    EXPECT_EQ(Pagina->ObterLarguraPainel(), 440);
    EXPECT_EQ(Pagina->geometry(), QRect(0, 0, 926, 768));
    EXPECT_EQ(Pagina->GavetaNota->geometry(), QRect(926, 0, 440, 768));
    EXPECT_EQ(Pagina->GavetaNota->parentWidget(), Forma.get());
    // When the note has no number, the title keeps the model and a trailing space.
    EXPECT_EQ(Pagina->GavetaNota->Titulo->text(), QStringLiteral("NFC-e "));
    EXPECT_EQ(Pagina->LblNumeroNota->text(), QStringLiteral("Nota sem número"));
    // The window grows smaller: the drawer docks again at its right edge, full height.
    Forma->resize(1200, 700);
    Pagina->Reajustar();
    EXPECT_EQ(Pagina->GavetaNota->geometry(), QRect(760, 0, 440, 700));
    EXPECT_EQ(NaGaveta(*Pagina, Pagina->BtnPdf), QRect(24, 700 - 60, 192, 44));

    // The wizard replaces the note drawer.
    Pagina->AbrirEmissao();
    EXPECT_FALSE(Pagina->GavetaNota->EstaAberto());
    EXPECT_TRUE(Pagina->GavetaEmissao->EstaAberto());
    EXPECT_EQ(Pagina->ObterLarguraPainel(), 440);
    // True means something was closed. The host callback then gives the page the full window back.
    EXPECT_TRUE(Pagina->FecharPainel());
    EXPECT_EQ(Pagina->ObterLarguraPainel(), 0);
    EXPECT_EQ(Pagina->geometry(), QRect(0, 0, 1200, 700));

    // Esc in the search field closes the wizard.
    Pagina->AbrirEmissao();
    // Escape is sent straight to the search field; closing the wizard does not depend on focus.
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(Pagina->EdBusca, &esc);
    EXPECT_FALSE(Pagina->GavetaEmissao->EstaAberto());

    // "‹  Vendas" closes the drawers, hides the sub-page and tells the host.
    Pagina->AbrirNota(0);
    Pagina->Voltar();
    EXPECT_FALSE(Pagina->GavetaNota->EstaAberto());
    EXPECT_TRUE(Pagina->isHidden());
    EXPECT_EQ(Voltas, 1);
}

// At the widths the sales page gives the sub-page in a 1024, 1366 and 1920 px window, with no
// drawer, the note drawer and the wizard open, nothing overlaps, reaches past its parent or is
// cut; a host too narrow to share its width keeps the sub-page whole under the drawer.
TEST_F(SubPaginaNotas, EveryWidthAndDrawerLaysOutCleanly) {
    Servir({{"a", "autorizada", "", 65}});
    Pagina->CarregarNotas();
    // Page widths the sales page gives in 1024, 1366 and 1920 px windows. With a drawer the page
    // loses 440 px, so 1156 becomes 716 and 1710 becomes 1270. At 814 it would drop to 374, so the
    // page keeps its width and the drawer covers it.
    const struct {
        int Largura;
        int LarguraComGaveta;
    } casos[] = {{814, 814}, {1156, 716}, {1710, 1270}};
    // A 600-px window leaves the drawer a 544-px body: the note's content scrolls there.
    for (const int altura : {700, 600})
        for (const auto& caso : casos)
            for (int gaveta = 0; gaveta < 3; ++gaveta) {
                // Every case starts with no drawer. The window and the page are resized together
                // because the fixture's callback sizes the page from the window.
                Pagina->FecharPainel();
                Forma->resize(caso.Largura, altura);
                Pagina->setGeometry(0, 0, caso.Largura, altura);
                if (gaveta == 1) Pagina->AbrirNota(0);
                if (gaveta == 2) Pagina->AbrirEmissao();
                Pagina->Reajustar();
                const std::string onde = std::to_string(caso.Largura) + "x" +
                                         std::to_string(altura) + " px, drawer " +
                                         std::to_string(gaveta);
                // The expected width follows from the case table and the fixture's callback.
                EXPECT_EQ(Pagina->width(), gaveta ? caso.LarguraComGaveta : caso.Largura) << onde;
                // The line under the title ends left of the open drawer.
                if (gaveta) {
                    const QLabel* sub = Pagina->LblSubtitulo;
                    // The right end of the subtitle's drawn text in window coordinates. The label
                    // itself may be wider than its text, so its geometry alone would not show
                    // where the text ends.
                    const int fimTexto = sub->mapTo(Forma.get(), QPoint(0, 0)).x() +
                                         sub->fontMetrics().horizontalAdvance(sub->text());
                    const QWidget* g = gaveta == 1 ? static_cast<QWidget*>(Pagina->GavetaNota)
                                                   : static_cast<QWidget*>(Pagina->GavetaEmissao);
                    // The text must end at or left of the open drawer's left edge.
                    EXPECT_LE(fimTexto, g->mapTo(Forma.get(), QPoint(0, 0)).x()) << onde;
                    EXPECT_TRUE(sub->text().startsWith(QStringLiteral("Histórico"))) << onde;
                }
                // Returns one line per layout problem found in the window; an empty list means
                // nothing overlaps, overflows or is cut.
                const QStringList defeitos = ConferirLayoutTextos(Forma.get());
                EXPECT_TRUE(defeitos.isEmpty()) << onde << ":\n"
                                                << defeitos.join('\n').toStdString();
            }
}

// In a 1024x600 window the sales page gives the sub-page 814x492 px beside the side menu. Its
// list keeps three rows in view with the drawer closed and open; beside the drawer, which
// covers the sub-page there, the dates stand on two rows with their fields one under the
// other, each caption on its field's row. On a shorter window the dates leave while the
// drawer covers the sub-page rather than take the list's rows, and come back when it closes.
TEST_F(SubPaginaNotas, ASmallWindowKeepsThreeRowsAndTheDatesAligned) {
    // Twelve notes are more than the list can show, so the visible-row count is bounded by the
    // height rather than by the data.
    std::vector<TNotaJson> notas;
    for (int i = 0; i < 12; ++i)
        notas.push_back({"n" + std::to_string(i), "autorizada", std::to_string(100 + i), 65});
    Servir(notas);
    Forma->resize(1024, 600);
    // Stands in for the sales page's content area: 814x492 at (210, 56) inside the 1024x600
    // window.
    auto* host = new QWidget(Forma.get());
    host->setGeometry(210, 56, 814, 492);
    host->show();
    Pagina->setParent(host);
    // From here on the page is sized from the host rather than from the window.
    Pagina->AoMudarPainel = [this, host] {
        Pagina->setGeometry(0, 0, host->width() - Pagina->ObterLarguraPainel(), host->height());
    };
    Pagina->setGeometry(0, 0, 814, 492);
    Pagina->CarregarNotas();
    ASSERT_EQ(Pagina->Lista->Items.Count(), 12);
    // Whole rows that fit under the header, by integer division of the remaining height by the row
    // height.
    const auto linhasVisiveis = [this] {
        const TListView& l = *Pagina->Lista;
        return (l.height() - l.AlturaCabecalho) / l.AlturaLinha;
    };
    // Vertical centres in parent coordinates. Equal centres mean a caption stands on its field's
    // row.
    const auto centro = [](const QWidget* w) { return w->geometry().center().y(); };
    QWidget* campoDe = Pagina->DataInicio->PainelCampo();
    QWidget* campoAte = Pagina->DataFim->PainelCampo();
    const std::vector<QWidget*> datas = {Pagina->LblDe, campoDe, Pagina->LblAte, campoAte,
                                         Pagina->BtnBuscar};

    // The drawer opens on the second pass and stays open for the checks after the loop.
    for (const bool gaveta : {false, true}) {
        if (gaveta) Pagina->AbrirNota(0);
        const std::string onde = gaveta ? "drawer open" : "drawer closed";
        EXPECT_GE(linhasVisiveis(), 3) << onde;
        for (QWidget* d : datas)
            EXPECT_FALSE(d->isHidden()) << onde;
        EXPECT_EQ(centro(Pagina->LblDe), centro(campoDe)) << onde;
        EXPECT_EQ(centro(Pagina->LblAte), centro(campoAte)) << onde;
        EXPECT_EQ(centro(Pagina->BtnBuscar), centro(campoAte)) << onde;
        const QStringList defeitos = ConferirLayoutTextos(Forma.get());
        EXPECT_TRUE(defeitos.isEmpty()) << onde << ":\n" << defeitos.join('\n').toStdString();
    }
    // With the drawer open, both date fields share one x and the "até" field is lower, so they
    // stand one under the other.
    EXPECT_EQ(campoDe->x(), campoAte->x());
    EXPECT_GT(campoAte->y(), campoDe->y());
    // The drawer's left edge in window coordinates. Each date control's right end must be at or
    // left of it.
    const int bordaGaveta = Pagina->GavetaNota->mapTo(Forma.get(), QPoint(0, 0)).x();
    for (QWidget* d : datas)
        EXPECT_LE(d->mapTo(Forma.get(), QPoint(d->width(), 0)).x(), bordaGaveta);

    // A shorter window: the dates leave while the drawer covers the sub-page.
    Forma->resize(1024, 508);
    host->resize(814, 400);
    Pagina->setGeometry(0, 0, 814, 400);
    Pagina->Reajustar();
    EXPECT_GE(linhasVisiveis(), 3);
    for (QWidget* d : datas)
        EXPECT_TRUE(d->isHidden());
    EXPECT_TRUE(ConferirLayoutTextos(Forma.get()).isEmpty())
        << ConferirLayoutTextos(Forma.get()).join('\n').toStdString();
    // Closing the drawer brings the dates back on a single row, with both fields at the same y.
    Pagina->FecharPainel();
    EXPECT_GE(linhasVisiveis(), 3);
    for (QWidget* d : datas)
        EXPECT_FALSE(d->isHidden());
    EXPECT_EQ(campoDe->y(), campoAte->y());
}

// --- The note drawer -------------------------------------------------------------------------

TEST_F(SubPaginaNotas, TheDrawerShowsWhatEachStateAllows) {
    // Carries every member the drawer can show: e-mail, phone, the WhatsApp flag, series, access
    // key and client name.
    const std::string comTudo =
        R"(,"cliEmail":"c@d.com","cliFone":"(11) 98888-7777","temZap":true,"serie":"2",)"
        R"("chave":"35250312345678000190550010000000121000000125","cliente":"Ana")";
    // Each case gives the chip's text and colours, which actions are shown, and the two send-card
    // lines.
    const struct {
        const char* Caso;
        TNotaJson Nota;
        const char* Chip;
        QColor Fundo, Texto;
        bool Cancelar, Pdf, Envio, BotaoEmail, BotaoZap;
        const char* LinhaEmail;
        const char* LinhaZap;
    } casos[] = {
        {"autorizada completa",
         {"a", "autorizada", "12", 55, comTudo},
         "Emitida · autorizada na SEFAZ",
         CorRGB(0xE3F6EC),
         CorRGB(0x1A7A45),
         true,
         true,
         true,
         true,
         true,
         "Não enviada · c@d.com",
         "Não enviada · (11) 98888-7777"},
        {"autorizada sem contato",
         {"b", "autorizada", "12", 55, R"(,"temZap":true)"},
         "Emitida · autorizada na SEFAZ",
         CorRGB(0xE3F6EC),
         CorRGB(0x1A7A45),
         true,
         true,
         true,
         false,
         false,
         "Cliente sem e-mail no cadastro",
         "Cliente sem telefone no cadastro"},
        {"autorizada sem zap",
         {"c", "autorizada", "12", 55, R"(,"cliFone":"11")"},
         "Emitida · autorizada na SEFAZ",
         CorRGB(0xE3F6EC),
         CorRGB(0x1A7A45),
         true,
         true,
         true,
         false,
         false,
         "Cliente sem e-mail no cadastro",
         "Só com o Parlevo Conversas"},
        {"cancelada",
         {"d", "cancelada", "12", 55, comTudo},
         "Cancelada",
         CorRGB(0xFDE8E8),
         CorRGB(0xE7000B),
         false,
         true,
         false,
         true,
         true,
         "",
         ""},
        {"contingencia",
         {"e", "contingencia", "12", 65, comTudo},
         "Contingência",
         CorRGB(0xFBF0DD),
         CorRGB(0x8A5A12),
         false,
         true,
         false,
         true,
         true,
         "",
         ""},
        {"processando",
         {"f", "processando", "12", 65, comTudo},
         "Processando",
         CorRGB(0xFBF0DD),
         CorRGB(0x8A5A12),
         false,
         false,
         false,
         true,
         true,
         "",
         ""},
        {"erro",
         {"g", "erro", "", 55, R"(,"erro":"Rejeição 539")"},
         "Não emitida · com erro",
         CorRGB(0xFDE8E8),
         CorRGB(0xE7000B),
         false,
         false,
         false,
         false,
         false,
         "",
         ""},
        {"rejeitada",
         {"h", "rejeitada", "", 55},
         "Não emitida · com erro",
         CorRGB(0xFDE8E8),
         CorRGB(0xE7000B),
         false,
         false,
         false,
         false,
         false,
         "",
         ""},
    };
    // All cases are loaded together, so opening index i opens case i.
    std::vector<TNotaJson> notas;
    for (const auto& c : casos)
        notas.push_back(c.Nota);
    Servir(notas);
    Pagina->CarregarNotas();
    for (size_t i = 0; i < std::size(casos); ++i) {
        const auto& c = casos[i];
        SCOPED_TRACE(c.Caso);
        Pagina->AbrirNota(static_cast<int>(i));
        // The chip sits at (24, 78). It is as wide as its text plus 32 px and 30 px high.
        EXPECT_EQ(Pagina->ChipNota->Texto(), QString::fromUtf8(c.Chip));
        EXPECT_EQ(Pagina->ChipNota->Fundo(), c.Fundo);
        EXPECT_EQ(Pagina->ChipNota->CorTexto(), c.Texto);
        EXPECT_EQ(Pagina->ChipNota->geometry(),
                  QRect(24, 78,
                        QFontMetrics(Pagina->ChipNota->font())
                                .horizontalAdvance(QString::fromUtf8(c.Chip)) +
                            32,
                        30));
        // isHidden reads each widget's own flag, so this works whatever the state of its
        // ancestors.
        EXPECT_EQ(!Pagina->BtnCancelarNota->isHidden(), c.Cancelar);
        EXPECT_EQ(!Pagina->BtnPdf->isHidden(), c.Pdf);
        EXPECT_EQ(!Pagina->CartaoEnvio->isHidden(), c.Envio);
        EXPECT_EQ(!Pagina->LblEnviada->isHidden(), c.Envio);
        EXPECT_EQ(!Pagina->BtnEmail->isHidden(), c.BotaoEmail);
        EXPECT_EQ(!Pagina->BtnZap->isHidden(), c.BotaoZap);
        // The send lines are only meaningful while the send card shows.
        if (c.Envio) {
            EXPECT_EQ(Pagina->LblEmailLinha->text(), QString::fromUtf8(c.LinhaEmail));
            EXPECT_EQ(Pagina->LblZapLinha->text(), QString::fromUtf8(c.LinhaZap));
            EXPECT_EQ(Pagina->LblEmailTitulo->text(), QStringLiteral("E-mail"));
        }
        // The PDF button takes the whole width without "Cancelar nota".
        const int h = Pagina->GavetaNota->height();
        // Alone, the PDF button spans the full 392 px. Beside "Cancelar nota" it takes 192, and
        // that button sits at x 224.
        if (c.Pdf) {
            EXPECT_EQ(NaGaveta(*Pagina, Pagina->BtnPdf),
                      QRect(24, h - 60, c.Cancelar ? 192 : 392, 44));
        }
    }
    // The first note's data.
    Pagina->AbrirNota(0);
    EXPECT_EQ(Pagina->GavetaNota->Titulo->text(), QStringLiteral("NF-e nº 12"));
    // The type line is upper-cased and names the model number.
    EXPECT_EQ(Pagina->LblTipoNota->text(), QStringLiteral("NF-E · MODELO 55"));
    EXPECT_EQ(Pagina->LblNumeroNota->text(), QStringLiteral("Nota nº 12"));
    EXPECT_EQ(Pagina->ValNota[0]->text(), QStringLiteral("10/03/2025 às 10:05"));
    EXPECT_EQ(Pagina->ValNota[1]->text(), QStringLiteral("Ana"));
    EXPECT_EQ(Pagina->ValNota[1]->geometry(), QRect(150, 44, 224, 40));
    EXPECT_EQ(Pagina->CapNota[2]->geometry(), QRect(18, 88, 150, 20));
    EXPECT_EQ(Pagina->CartaoNota->geometry(), QRect(24, 122, 392, 264));
    EXPECT_EQ(Pagina->CartaoEnvio->geometry(), QRect(24, 426, 392, 108));
    EXPECT_EQ(Pagina->BtnZap->geometry(), QRect(272, 62, 104, 34));
    EXPECT_EQ(Pagina->ValNota[2]->text(), QStringLiteral("3"));
    EXPECT_EQ(Pagina->ValNota[3]->text(), QStringLiteral("2"));
    EXPECT_EQ(Pagina->LblValor->text(), QStringLiteral("R$ 1.234,50"));
    // The access key is shown in groups of four characters.
    EXPECT_EQ(Pagina->LblChave->text(),
              QStringLiteral("3525 0312 3456 7800 0190 5500 1000 0000 1210 0000 0125"));
    EXPECT_EQ(NaGaveta(*Pagina, Pagina->BtnCancelarNota),
              QRect(224, Pagina->GavetaNota->height() - 60, 192, 44));
    // Index 6 is the erro case: no series and no key give dashes, and the server's error text is
    // shown.
    Pagina->AbrirNota(6);
    EXPECT_EQ(Pagina->LblTipoNota->text(), QStringLiteral("NF-E · MODELO 55"));
    EXPECT_EQ(Pagina->ValNota[3]->text(), QStringLiteral("—"));
    EXPECT_EQ(Pagina->LblChave->text(), QStringLiteral("—"));
    EXPECT_EQ(Pagina->LblErroNota->text(), QStringLiteral("Rejeição 539"));
    // Index 4 is model 65, shown as NFC-E.
    Pagina->AbrirNota(4);
    EXPECT_EQ(Pagina->LblTipoNota->text(), QStringLiteral("NFC-E · MODELO 65"));
}

TEST_F(SubPaginaNotas, SendingUpdatesTheRowAtOnce) {
    // A note already sent by WhatsApp, with zapEm and zapPara, but not yet sent by e-mail.
    Servir({{"a", "autorizada", "12", 55,
             R"(,"cliEmail":"c@d.com","cliFone":"11988887777","temZap":true,)"
             R"("zapEm":"2025-03-09T18:30:00Z","zapPara":"5511988887777")"}});
    Pagina->CarregarNotas();
    Pagina->AbrirNota(0);
    // 18:30 UTC is shown three hours earlier with a check mark in green, and the button turns into
    // "Reenviar".
    EXPECT_EQ(Pagina->LblZapTitulo->text(), QStringLiteral("WhatsApp  ✓  09/03 às 15:30"));
    EXPECT_EQ(Pagina->LblZapTitulo->palette().color(QPalette::WindowText), CorRGB(0x1A7A45));
    EXPECT_EQ(Pagina->LblZapLinha->text(), QStringLiteral("para 5511988887777"));
    EXPECT_EQ(Pagina->BtnZap->Legenda(), QStringLiteral("Reenviar"));
    EXPECT_EQ(Pagina->BtnEmail->Legenda(), QStringLiteral("Enviar"));

    // The request log is cleared after registering the answer, so the count below holds only the
    // e-mail request.
    Site->Responder("POST", kNota, 200, R"({"ok":true,"para":"c@d.com"})");
    Site->EsquecerRequisicoes();
    Pagina->BtnEmail->AoClicar(Pagina->BtnEmail);
    // The send card and the row are updated locally from the answer; the history is not fetched
    // again.
    ASSERT_EQ(Site->ContarRequisicoes(), 1u);  // no reload of the history
    EXPECT_EQ(Corpos()[0], R"({"acao":"email","notaId":"a"})");
    // Only the day is fixed here. The time comes from the shifted clock at the moment of sending,
    // so it is left unchecked.
    EXPECT_TRUE(Pagina->LblEmailTitulo->text().startsWith(QStringLiteral("E-mail  ✓  10/03 às ")));
    EXPECT_EQ(Pagina->LblEmailLinha->text(), QStringLiteral("para c@d.com"));
    EXPECT_EQ(Pagina->BtnEmail->Legenda(), QStringLiteral("Reenviar"));
    EXPECT_EQ(Pagina->LblAcao->text(), QStringLiteral("Nota enviada por e-mail para c@d.com."));
    EXPECT_EQ(Pagina->LblAcao->palette().color(QPalette::WindowText), CorRGB(0x1A7A45));

    // A refusal shows the server's own text in red.
    Site->Responder("POST", kNota, 200, R"({"ok":false,"erro":"Sem WhatsApp ativo."})");
    Pagina->BtnZap->AoClicar(Pagina->BtnZap);
    EXPECT_EQ(Pagina->LblAcao->text(), QStringLiteral("Sem WhatsApp ativo."));
    EXPECT_EQ(Pagina->LblAcao->palette().color(QPalette::WindowText), CorRGB(0xE7000B));
    // A success without "para" shows the generic WhatsApp text.
    Site->Responder("POST", kNota, 200, R"({"ok":true})");
    Pagina->BtnZap->AoClicar(Pagina->BtnZap);
    EXPECT_EQ(Pagina->LblAcao->text(), QStringLiteral("Nota enviada pelo WhatsApp."));

    // The PDF: a failure shows the client's text.
    Site->Responder("POST", kNota, 200, R"({"ok":true})");
    Pagina->BtnPdf->AoClicar(Pagina->BtnPdf);
    EXPECT_EQ(Pagina->LblAcao->text(), QStringLiteral("O servidor não mandou o PDF."));
    // With a url, the fixture's opener reports success and the action line is cleared.
    Site->Responder("POST", kNota, 200, R"({"ok":true,"url":"https://x.example/a.pdf"})");
    Pagina->BtnPdf->AoClicar(Pagina->BtnPdf);
    EXPECT_EQ(Pagina->LblAcao->text(), QString());
}

// On a 600-px window the note closes up to its room (no bar), and "Abrir PDF", "Cancelar nota"
// and the message of what they did stand in the drawer's foot, in view without scrolling; the
// cancelling form too.
TEST_F(SubPaginaNotas, TheNoteDrawersActionsStayInViewOnAShortWindow) {
    // The window is 600 px tall, so the note drawer is 600 px tall as well.
    Servir({{"a", "autorizada", "12", 55}});
    Forma->resize(1024, 600);
    Pagina->CarregarNotas();
    Pagina->AbrirNota(0);
    Pagina->Reajustar();
    TPainelLateral* gaveta = Pagina->GavetaNota;
    ASSERT_NE(gaveta, nullptr);
    ASSERT_EQ(gaveta->height(), 600);
    EXPECT_FALSE(Pagina->BarraNota->isVisible());  // the closed-up note fits its room
    // The send card's bottom lies inside the drawer body.
    EXPECT_LE(
        Pagina->CartaoEnvio->mapTo(gaveta->Corpo, QPoint(0, Pagina->CartaoEnvio->height())).y(),
        gaveta->Corpo->height());
    // A control counts as in view when it is visible, lies outside the note's scroll area (so no
    // scrolling is needed), and lies inside the drawer below its 56-px title strip.
    const auto emVista = [&](const QWidget* controle) {
        SCOPED_TRACE(controle->metaObject()->className());
        EXPECT_TRUE(controle->isVisible());
        EXPECT_FALSE(Pagina->RolagemNota->isAncestorOf(controle));
        EXPECT_TRUE(QRect(0, 56, gaveta->width(), 600 - 56).contains(NaGaveta(*Pagina, controle)));
    };
    emVista(Pagina->BtnPdf);
    emVista(Pagina->BtnCancelarNota);
    // The body ends where the foot begins.
    EXPECT_EQ(gaveta->Corpo->geometry().bottom() + 1, gaveta->BarraAcoes->y());

    // A message makes room for itself above the buttons, which stay where they were.
    Site->Responder("POST", kNota, 200, R"({"ok":true})");
    // A PDF answer without a url produces a message to place.
    Pagina->BtnPdf->AoClicar(Pagina->BtnPdf);
    ASSERT_EQ(Pagina->LblAcao->text(), QStringLiteral("O servidor não mandou o PDF."));
    emVista(Pagina->LblAcao);
    // The buttons stay 60 px above the bottom, and the message ends above them.
    EXPECT_EQ(NaGaveta(*Pagina, Pagina->BtnPdf), QRect(24, 600 - 60, 192, 44));
    EXPECT_LE(NaGaveta(*Pagina, Pagina->LblAcao).bottom(), 600 - 60);
    EXPECT_EQ(gaveta->Corpo->geometry().bottom() + 1, gaveta->BarraAcoes->y());

    Pagina->BtnCancelarNota->AoClicar(Pagina->BtnCancelarNota);
    for (const QWidget* c :
         std::initializer_list<const QWidget*>{Pagina->LblMotivo, Pagina->EdMotivo->parentWidget(),
                                               Pagina->BtnConfirmarCanc, Pagina->BtnVoltarCanc})
        emVista(c);
}

TEST_F(SubPaginaNotas, CancellingAskesForAReasonAndConfirmation) {
    // Two notes are loaded so that the cancelled note can change position when the history
    // reloads.
    Servir({{"x", "autorizada", "40", 55}, {"a", "autorizada", "41", 55}});
    Pagina->CarregarNotas();
    Pagina->AbrirNota(1);
    Pagina->BtnCancelarNota->AoClicar(Pagina->BtnCancelarNota);
    EXPECT_TRUE(Pagina->ModoCancelar);
    EXPECT_EQ(Pagina->LblAcao->text(),
              QStringLiteral("A SEFAZ só aceita cancelar dentro do prazo dela. Depois de "
                             "cancelada, a nota não volta."));
    EXPECT_TRUE(Pagina->BtnCancelarNota->isHidden());
    EXPECT_TRUE(Pagina->BtnPdf->isHidden());
    EXPECT_TRUE(Pagina->CartaoEnvio->isHidden());
    EXPECT_FALSE(Pagina->BtnConfirmarCanc->isHidden());
    const int h = Pagina->GavetaNota->height();
    // The cancel form stacks up from the drawer's bottom: "Voltar" 56 px up, confirm 108, the
    // reason field 200 and its caption 226.
    EXPECT_EQ(NaGaveta(*Pagina, Pagina->BtnVoltarCanc), QRect(24, h - 56, 392, 40));
    EXPECT_EQ(NaGaveta(*Pagina, Pagina->BtnConfirmarCanc), QRect(24, h - 108, 392, 44));
    EXPECT_EQ(NaGaveta(*Pagina, Pagina->EdMotivo->parentWidget()), QRect(24, h - 200, 392, 38));
    EXPECT_EQ(NaGaveta(*Pagina, Pagina->LblMotivo), QRect(24, h - 226, 392, 22));

    // 14 characters (one accented) with blanks: refused before any question or request.
    Site->EsquecerRequisicoes();
    Pagina->EdMotivo->setText(QStringLiteral("  ota em duplicá  "));
    Pagina->BtnConfirmarCanc->AoClicar(Pagina->BtnConfirmarCanc);
    EXPECT_EQ(Pagina->LblAcao->text(),
              QStringLiteral("Escreva o motivo com pelo menos 15 letras (exigência da SEFAZ)."));
    EXPECT_TRUE(Perguntas.empty());
    EXPECT_EQ(Site->ContarRequisicoes(), 0u);

    // Declined: nothing sent.
    Pagina->EdMotivo->setText(QStringLiteral("  Nota em duplicá  "));
    Aceitar = false;
    Pagina->BtnConfirmarCanc->AoClicar(Pagina->BtnConfirmarCanc);
    ASSERT_EQ(Perguntas.size(), 1u);
    // Each question is recorded as title, message, confirm label and cancel label.
    EXPECT_EQ(Perguntas[0], QStringLiteral("Cancelar nota|Cancelar a nota 41 na SEFAZ? Não dá pra "
                                           "desfazer.|Cancelar nota|Voltar"));
    EXPECT_EQ(Site->ContarRequisicoes(), 0u);

    // Accepted: cancelled, the history reloads (the note now first) and the drawer follows it.
    Aceitar = true;
    // vez counts the calls. The first answers the cancellation. Later calls get a history in which
    // "a" comes first and is cancelled.
    int vez = 0;
    Site->ResponderCom("POST", kNota, [&vez](const TRequisicaoRecebida&) {
        ++vez;
        if (vez == 1) return Resposta(200, R"({"ok":true})");
        return Resposta(200,
                        Historico({{"a", "cancelada", "41", 55}, {"x", "autorizada", "40", 55}}));
    });
    Pagina->BtnConfirmarCanc->AoClicar(Pagina->BtnConfirmarCanc);
    const auto corpos = Corpos();
    ASSERT_EQ(corpos.size(), 2u);
    // The justification is sent with its surrounding blanks trimmed.
    EXPECT_EQ(corpos[0], R"({"acao":"cancelar","notaId":"a","justificativa":"Nota em duplicá"})");
    EXPECT_NE(corpos[1].find(R"("acao":"historico")"), std::string::npos);
    EXPECT_FALSE(Pagina->ModoCancelar);
    // The drawer follows note "a" to its new index 0 by id, and shows its new status.
    EXPECT_EQ(Pagina->NotaAberta, 0);
    EXPECT_EQ(Pagina->ChipNota->Texto(), QStringLiteral("Cancelada"));
    EXPECT_EQ(Pagina->LblAcao->text(), QStringLiteral("Nota cancelada na SEFAZ."));
    EXPECT_EQ(Celula(0, 5), QStringLiteral("Cancelada"));

    // "Voltar" leaves cancel mode.
    Pagina->AbrirNota(1);
    Pagina->BtnCancelarNota->AoClicar(Pagina->BtnCancelarNota);
    Pagina->BtnVoltarCanc->AoClicar(Pagina->BtnVoltarCanc);
    EXPECT_FALSE(Pagina->ModoCancelar);
    EXPECT_EQ(Pagina->LblAcao->text(), QString());
    EXPECT_FALSE(Pagina->BtnCancelarNota->isHidden());
}

TEST_F(SubPaginaNotas, ACancelledNoteMissingFromTheReloadClosesTheDrawer) {
    Servir({{"a", "autorizada", "41", 55}});
    Pagina->CarregarNotas();
    Pagina->AbrirNota(0);
    Pagina->BtnCancelarNota->AoClicar(Pagina->BtnCancelarNota);
    Pagina->EdMotivo->setText(QStringLiteral("Nota emitida em duplicidade"));
    int vez = 0;
    // The reload succeeds but no longer contains "a".
    Site->ResponderCom("POST", kNota, [&vez](const TRequisicaoRecebida&) {
        ++vez;
        return vez == 1 ? Resposta(200, R"({"ok":true})")
                        : Resposta(200, Historico({{"z", "autorizada", "50", 55}}));
    });
    Pagina->BtnConfirmarCanc->AoClicar(Pagina->BtnConfirmarCanc);
    // The drawer closes, no note stays open, and the page takes its full width again.
    EXPECT_FALSE(Pagina->GavetaNota->EstaAberto());
    EXPECT_EQ(Pagina->NotaAberta, -1);
    EXPECT_EQ(Pagina->ObterLarguraPainel(), 0);

    // A failed reload keeps the note, marked cancelled in place.
    Servir({{"a", "autorizada", "41", 55}});
    Pagina->Carregar();
    Pagina->AbrirNota(0);
    Pagina->BtnCancelarNota->AoClicar(Pagina->BtnCancelarNota);
    Pagina->EdMotivo->setText(QStringLiteral("Nota emitida em duplicidade"));
    vez = 0;
    // This time the reload fails with a 500 whose body is not JSON. Unlike the JSON refusal seen
    // before, that gives the unexpected-answer message.
    Site->ResponderCom("POST", kNota, [&vez](const TRequisicaoRecebida&) {
        ++vez;
        return vez == 1 ? Resposta(200, R"({"ok":true})") : Resposta(500, "x");
    });
    Pagina->BtnConfirmarCanc->AoClicar(Pagina->BtnConfirmarCanc);
    EXPECT_TRUE(Pagina->GavetaNota->EstaAberto());
    // The note keeps its place and its status becomes "cancelada" locally, in Notas, the chip and
    // the row alike.
    EXPECT_EQ(Pagina->Notas[0].status, "cancelada");
    EXPECT_EQ(Pagina->ChipNota->Texto(), QStringLiteral("Cancelada"));
    EXPECT_EQ(Celula(0, 5), QStringLiteral("Cancelada"));
    EXPECT_EQ(Pagina->LblMensagem->text(),
              QStringLiteral("Resposta inesperada do servidor (500)."));
}

// --- The grouped NF-e wizard -----------------------------------------------------------------

std::string Clientes(int n, bool comDocumento) {
    // Builds a JSON array of n active customers with ids c0, c1 and so on, named "Maria 10",
    // "Maria 11" and so on. The document is either empty or the same fixed digits for every
    // customer.
    std::string s = "[";
    for (int i = 0; i < n; ++i) {
        if (i) s += ',';
        s += R"({"id":"c)" + std::to_string(i) + R"(","nome":"Maria )" + std::to_string(10 + i) +
             R"(","cpf_cnpj":")" + (comDocumento ? "12345678901" : "") + R"(","ativo":true})";
    }
    return s + "]";
}

// Three open sales for the chosen customer. Totals 0.125 and 100.005 test cent rounding: each
// order is rounded on its own, giving 12 + 10000 + 1000 = 11012 cents, shown as 110,12.
const char* const kPedidos = R"({"ok":true,"pedidos":[
    {"id":"p1","numero":301,"qtdItens":2,"criado_em":"2025-03-10T13:05:00Z","total":0.125,"forma_pagamento":"Fiado"},
    {"id":"p2","numero":302,"qtdItens":5,"criado_em":"2025-03-09T13:05:00Z","total":100.005,"forma_pagamento":"Pix"},
    {"id":"p3","numero":303,"qtdItens":1,"criado_em":"2025-03-08T13:05:00Z","total":10,"forma_pagamento":"Fiado"}]})";

TEST_F(SubPaginaNotas, TheWizardFindsACustomerAndMarksSales) {
    // The customer list comes from Api; the fiscal actions go to Site.
    Api->Responder("GET", kClientes, 200, Clientes(20, false));
    Pagina->AbrirEmissao();
    EXPECT_EQ(Pagina->GavetaEmissao->Titulo->text(), QStringLiteral("Emitir nova nota"));
    // The wizard's foot is placed from the body's height: the issue button 58 px up and the
    // summary 154 px up. The orders list fills the space between them and y 160.
    const int h = Pagina->GavetaEmissao->Corpo->height();
    EXPECT_EQ(Pagina->BtnEmitirAgrupada->geometry(), QRect(24, h - 58, 392, 42));
    EXPECT_EQ(Pagina->LblResumo->geometry(), QRect(24, h - 154, 392, 26));
    EXPECT_EQ(Pagina->ListaPedidos->geometry(), QRect(24, 160, 392, h - 154 - 168));
    EXPECT_EQ(Pagina->EdBusca->parentWidget()->geometry(), QRect(24, 46, 392, 38));

    // Nothing chosen yet.
    Pagina->BtnEmitirAgrupada->AoClicar(Pagina->BtnEmitirAgrupada);
    EXPECT_EQ(Pagina->LblMsgEmissao->text(), QStringLiteral("Escolha o cliente."));

    // One character searches nothing; two find 20, of which 8 are shown, by name alone.
    Pagina->EdBusca->setText(QStringLiteral("M"));
    EXPECT_TRUE(Pagina->ListaClientes->isHidden());
    EXPECT_EQ(Api->ContarRequisicoes(), 0u);
    // Two characters match all 20 customers, but at most 8 rows are listed, showing names only
    // because no customer has a document.
    Pagina->EdBusca->setText(QStringLiteral("Ma"));
    EXPECT_FALSE(Pagina->ListaClientes->isHidden());
    ASSERT_EQ(Pagina->ListaClientes->Items.Count(), 8);
    EXPECT_EQ(Pagina->ListaClientes->TextoCelula(0, 0), QStringLiteral("Maria 10"));
    EXPECT_EQ(Pagina->LblMsgEmissao->text(), QString());

    // Choosing loads the customer's sales.
    Site->Responder("POST", kNota, 200, kPedidos);
    // Picking row 2 chooses c2. The search field takes its name, the list hides, and the
    // customer's orders are requested.
    Pagina->ListaClientes->SetItemIndex(2);
    EXPECT_EQ(Pagina->ClienteId, "c2");
    EXPECT_EQ(Pagina->EdBusca->text(), QStringLiteral("Maria 12"));
    EXPECT_TRUE(Pagina->ListaClientes->isHidden());
    EXPECT_EQ(Pagina->LblCliente->text(), QStringLiteral("Cliente: Maria 12"));
    EXPECT_EQ(Site->Requisicoes().back().Corpo, R"({"acao":"pedidos","clienteId":"c2"})");
    ASSERT_EQ(Pagina->ListaPedidos->Items.Count(), 3);
    // The order row shows its number and item count, a short date and the payment method.
    EXPECT_EQ(Pagina->ListaPedidos->TextoCelula(0, 0), QStringLiteral("#301  (2 itens)"));
    EXPECT_EQ(Pagina->ListaPedidos->TextoCelula(0, 1), QStringLiteral("10/03/25"));
    EXPECT_EQ(Pagina->ListaPedidos->TextoCelula(0, 2), QStringLiteral("Fiado"));
    // 100.005 is shown as 100,00.
    EXPECT_EQ(Pagina->ListaPedidos->TextoCelula(1, 3), QStringLiteral("100,00"));
    EXPECT_EQ(Pagina->LblResumo->text(), QString());

    // Nothing marked: no question.
    Pagina->BtnEmitirAgrupada->AoClicar(Pagina->BtnEmitirAgrupada);
    EXPECT_EQ(Pagina->LblMsgEmissao->text(), QStringLiteral("Marque os pedidos que vão na nota."));
    EXPECT_TRUE(Perguntas.empty());

    // A plain click marks a row; "Marcar todos" marks all; sums round halves to even.
    const QRect linha1 = Pagina->ListaPedidos->CalcularRetanguloCelula(1, 0).ParaQRect();
    QTest::mouseClick(Pagina->ListaPedidos, Qt::LeftButton, Qt::NoModifier, linha1.center());
    EXPECT_TRUE(Pagina->ListaPedidos->EstaMarcado(1));
    EXPECT_EQ(Pagina->LblResumo->text(), QStringLiteral("1 pedido(s) marcado(s)  ·  R$ 100,00"));
    Pagina->BtnMarcarTodos->AoClicar(Pagina->BtnMarcarTodos);
    EXPECT_EQ(Pagina->LblResumo->text(), QStringLiteral("3 pedido(s) marcado(s)  ·  R$ 110,12"));

    // Declining the question sends nothing.
    Aceitar = false;
    Site->EsquecerRequisicoes();
    Pagina->BtnEmitirAgrupada->AoClicar(Pagina->BtnEmitirAgrupada);
    ASSERT_EQ(Perguntas.size(), 1u);
    // The question's message breaks its line with \r\n.
    EXPECT_EQ(Perguntas[0], QStringLiteral("Emitir nota|Emitir UMA NF-e para Maria 12 com 3 "
                                           "pedido(s), total R$ 110,12?\r\nA nota vai para a "
                                           "SEFAZ.|Emitir|Cancelar"));
    EXPECT_EQ(Site->ContarRequisicoes(), 0u);

    // A failure keeps customer, marks and list.
    Aceitar = true;
    Site->Responder("POST", kNota, 200, R"({"ok":false,"erro":"CEP inválido."})");
    Pagina->BtnEmitirAgrupada->AoClicar(Pagina->BtnEmitirAgrupada);
    // The request lists the marked orders' ids in list order.
    EXPECT_EQ(Site->Requisicoes().back().Corpo,
              R"({"acao":"emitir","pedidoIds":["p1","p2","p3"]})");
    EXPECT_EQ(Pagina->LblMsgEmissao->text(), QStringLiteral("Não emitiu: CEP inválido."));
    EXPECT_EQ(Pagina->ListaPedidos->ContarMarcados(), 3);

    // One character more after the choice drops it without searching.
    Api->EsquecerRequisicoes();
    Site->EsquecerRequisicoes();
    // Any edit after a choice drops the customer and its orders. The new text matches no loaded
    // customer, and nothing is posted.
    Pagina->EdBusca->setText(QStringLiteral("Maria 12x"));
    EXPECT_EQ(Pagina->ClienteId, "");
    EXPECT_EQ(Pagina->LblCliente->text(), QString());
    EXPECT_EQ(Pagina->ListaPedidos->Items.Count(), 0);
    EXPECT_TRUE(Pagina->Pedidos.empty());
    EXPECT_EQ(Pagina->LblResumo->text(), QString());
    EXPECT_EQ(Site->ContarRequisicoes(), 0u);
    EXPECT_EQ(Pagina->LblMsgEmissao->text(), QStringLiteral("Nenhum cliente com esse nome."));

    // Reopening resets everything.
    Pagina->AbrirEmissao();
    EXPECT_EQ(Pagina->EdBusca->text(), QString());
    EXPECT_EQ(Pagina->LblMsgEmissao->text(), QString());
    EXPECT_TRUE(Pagina->ListaClientes->isHidden());
}

TEST_F(SubPaginaNotas, CustomersWithADocumentShowItAndMissingDataIsSaid) {
    Api->Responder("GET", kClientes, 200, Clientes(2, true));
    Pagina->AbrirEmissao();
    Pagina->EdBusca->setText(QStringLiteral("Maria"));
    ASSERT_EQ(Pagina->ListaClientes->Items.Count(), 2);
    // A customer's document follows the name, after a spaced middle dot.
    EXPECT_EQ(Pagina->ListaClientes->TextoCelula(1, 0), QStringLiteral("Maria 11  ·  12345678901"));
    // "faltando" names the customer's missing register data, joined with commas into a warning.
    Site->Responder("POST", kNota, 200, R"({"ok":true,"faltando":["CEP","e-mail"],"pedidos":[]})");
    Pagina->ListaClientes->SetItemIndex(0);
    EXPECT_EQ(Pagina->LblMsgEmissao->text(),
              QStringLiteral("Falta no cadastro do cliente: CEP, e-mail. Complete em Clientes "
                             "antes de emitir."));
    Site->Responder("POST", kNota, 200, R"({"ok":true,"pedidos":[]})");
    Pagina->CarregarPedidosCliente();
    EXPECT_EQ(Pagina->LblMsgEmissao->text(),
              QStringLiteral("Este cliente não tem pedidos sem nota."));
    // "Marcar todos" on an empty list does nothing.
    Pagina->BtnMarcarTodos->AoClicar(Pagina->BtnMarcarTodos);
    EXPECT_EQ(Pagina->LblResumo->text(), QString());
    // A 500 with an empty body gives the unexpected-answer text and leaves the orders list empty.
    Site->Responder("POST", kNota, 500, "");
    Pagina->CarregarPedidosCliente();
    EXPECT_EQ(Pagina->LblMsgEmissao->text(),
              QStringLiteral("Resposta inesperada do servidor (500)."));
    EXPECT_EQ(Pagina->ListaPedidos->Items.Count(), 0);
}

TEST_F(SubPaginaNotas, IssuingInDemoModeSaysWhatTheDemoDid) {
    // In demo mode the sample shop answers locally. The closing checks show that neither Site nor
    // Api receives a request.
    DefinirModoDemo(true);
    ReiniciarLojaExemplo();  // the sample shop of this test's server clock
    std::string Erro;
    double de = 0, ate = 0;
    // The page's own default dates feed a direct history load, so the expected row count comes
    // from the same data.
    ASSERT_TRUE(Pagina->DataInicio->LerData(de));
    ASSERT_TRUE(Pagina->DataFim->LerData(ate));
    TNotasHist periodo;
    ASSERT_TRUE(CarregarHistoricoNotas(de, ate, periodo, Erro));
    Pagina->CarregarNotas();
    ASSERT_GT(periodo.size(), 0u);
    EXPECT_EQ(Pagina->Lista->Items.Count(), static_cast<int>(periodo.size()));
    Pagina->AbrirEmissao();
    // The customer is set directly on the page instead of through the search.
    Pagina->ClienteId = "cli-01";
    Pagina->ClienteNome = "Ana Paula Ribeiro";
    TPedsNota pedidos;
    std::string faltando;
    ASSERT_TRUE(CarregarPedidosNota("cli-01", pedidos, faltando, Erro));
    ASSERT_GT(pedidos.size(), 0u);
    // The expected total is computed the way the page computes it: each order is rounded to cents,
    // the cents are summed, and the result is formatted.
    int64_t centavos = 0;
    for (const TPedNota& p : pedidos)
        centavos += ArredondarCentavos(p.total);
    const QString total = QStringLiteral("R$ ") +
                          ParaQString(FormatarValorNotas(static_cast<double>(centavos) / 100));
    const QString n = QString::number(pedidos.size());
    Pagina->CarregarPedidosCliente();
    ASSERT_EQ(Pagina->ListaPedidos->Items.Count(), static_cast<int>(pedidos.size()));
    Pagina->BtnMarcarTodos->AoClicar(Pagina->BtnMarcarTodos);
    EXPECT_EQ(Pagina->LblResumo->text(), n + QStringLiteral(" pedido(s) marcado(s)  ·  ") + total);
    Pagina->BtnEmitirAgrupada->AoClicar(Pagina->BtnEmitirAgrupada);
    ASSERT_EQ(Perguntas.size(), 1u);
    EXPECT_EQ(Perguntas[0], QStringLiteral("Emitir nota|Emitir UMA NF-e para Ana Paula Ribeiro "
                                           "com ") +
                                n + QStringLiteral(" pedido(s), total ") + total +
                                QStringLiteral("?\r\nA nota vai para a SEFAZ.|Emitir|Cancelar"));
    // In demo mode, issuing reports the note's number and that nothing went to SEFAZ, in green.
    EXPECT_EQ(Pagina->LblMsgEmissao->text(),
              QStringLiteral("Nota emitida (nº 1043). Exemplo: nada foi enviado à SEFAZ."));
    EXPECT_EQ(Pagina->LblMsgEmissao->palette().color(QPalette::WindowText), CorRGB(0x0A8A3C));
    // The customer's sales are in the note now.
    ASSERT_TRUE(CarregarPedidosNota("cli-01", pedidos, faltando, Erro));
    EXPECT_TRUE(pedidos.empty());
    EXPECT_EQ(Site->ContarRequisicoes(), 0u);
    EXPECT_EQ(Api->ContarRequisicoes(), 0u);
    // Resets the sample shop, whose orders this test's issue consumed.
    ReiniciarLojaExemplo();
}

TEST(BotaoNotaDono, GoesWithItsOwner) {
    GarantirAplicacao();
    QWidget pai;
    auto dono = std::make_unique<QObject>();
    // The button is a child of pai for display, but it is created with dono as its owner.
    QPointer<TBotaoNota> b =
        new TBotaoNota(dono.get(), &pai, 1, 2, 190, 38, QStringLiteral("Emitir nova nota"), true,
                       CorRGB(0x2E9CDB), {});
    EXPECT_EQ(b->geometry(), QRect(1, 2, 190, 38));
    EXPECT_TRUE(b->Mais());
    // Deleting the owner deletes the button while pai still exists, and the QPointer turns null to
    // show it.
    dono.reset();
    EXPECT_TRUE(b.isNull());
}

}  // namespace teste_unotaspg
