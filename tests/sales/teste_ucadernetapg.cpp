// The credit-book page over the site stand-in: the requests each load, tab and opening make
// (and the ones typing never makes), the failure texts, the list a tab and a search give, the
// cards, the layout, opening a person by id, the person panel (card, purchase order, marks,
// date filter, button grid, notices), the sale behind a purchase and the statement's fall-back
// to printing.
#include "backend_teste.h"
#include "core/udatahora.h"
#include "sales/ucadernetacobranca.h"
#include "sales/ucadernetacomum.h"
#include "sales/ucadernetalancamento.h"
#include "sales/ucadernetapessoa.h"
#include "sales/ucadernetapg.h"
#include "sales/ucadernetavenda.h"
#include "sales/ucaixapg.h"
#include "sales/ucaixarel.h"
#include "sales/uvendaspg.h"
#include "widgets/ucalendario.h"
#include "widgets/ucartaoaviso.h"
#include "widgets/ucontroles.h"
#include "widgets/udesenho.h"
#include "widgets/ulistamod.h"
#include "widgets/umarcafoco.h"
#include "widgets/upainel.h"
#include "widgets/upainellateral.h"
#include "marca_foco_teste.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <optional>

namespace teste_ucadernetapg {

using namespace ov;
using namespace ov::teste;

// Base path of every credit-book request to the test site. Caminhos compares it with each
// request's path without its query, so the debtor list, the paid list and a person's purchases all
// count here and are told apart only by their query.
const std::string kCaderneta = "/api/pdv/caderneta";
// Path of the sales table on the Api backend. VendaCaderneta answers it with the sale shown behind
// a purchase.
const std::string kPedidos = "/rest/v1/pedidos";

// A local day relative to the server's today, as the UTC text the server sends.
std::string DiaUtc(int dias, int hora = 12) {
    // trunc drops the time of day from the server's now, which gives midnight of its today. dias
    // then moves whole days and hora/24.0 adds the hour as a fraction of a day, so DiaUtc(-10) is
    // noon ten days before the server's today. Dividing by 24.0 rather than 24 keeps the hour from
    // truncating to zero.
    return FormatarDataHoraUtc(std::trunc(ObterHojeServidor()) + dias + hora / 24.0);
}
std::string DataUtc(int ano, int mes, int dia, int hora = 12) {
    // A fixed civil date and hour, for cases whose expected text names a set day such as
    // 02/03/2026 whatever the server's today is.
    return FormatarDataHoraUtc(DataHoraTeste(ano, mes, dia, hora));
}

// The label's text colour in the form QColor::name gives, "#rrggbb" in lower case, which is how
// every expected colour in these tests is written.
QString Cor(const QLabel* r) {
    return r->palette().color(QPalette::WindowText).name();
}

// Builds one debtor object by joining text, with no escaping, so an id or name holding a quote
// would break the JSON. std::to_string writes six decimals (186.4 becomes 186.400000), which is
// still a valid number. maisAntigo is always ten days before the server's today. extra is pasted
// raw after it, so it must begin with a comma, as the contato and funcao fields passed by
// ListaPadrao do.
std::string Devedor(const std::string& id, const std::string& tipo, const std::string& nome,
                    double total, double limite, int qtd = 1, const std::string& extra = "") {
    return R"({"id":")" + id + R"(","tipo":")" + tipo + R"(","nome":")" + nome + R"(","total":)" +
           std::to_string(total) + R"(,"limite":)" + std::to_string(limite) + R"(,"qtdPedidos":)" +
           std::to_string(qtd) + R"(,"maisAntigo":")" + DiaUtc(-10) + "\"" + extra + "}";
}

std::string ListaPadrao() {
    // Five debtors, three customers then two staff, in the order tabs 0, 1 and 2 are expected to
    // keep. Totals add to 186,4 + 300 + 412,8 + 64,9 + 28 = 992,10, the "Total em aberto" card.
    // Only c3 (412,8 against 400) is above its limit: c2 sits exactly on its limit and f1's limit
    // of 0 counts as none.
    return R"({"ok":true,"devedores":[)" +
           Devedor("c1", "cliente", "Ana Souza", 186.4, 500, 4, R"(,"contato":"11987654321")") +
           "," + Devedor("c2", "cliente", "Carlos Lima", 300, 300, 2) + "," +
           Devedor("c3", "cliente", "Beatriz Rocha", 412.8, 400, 7) + "," +
           Devedor("f1", "funcionario", "Marcos Pereira", 64.9, 0, 3, R"(,"funcao":"Caixa")") +
           "," + Devedor("f2", "funcionario", "Juliana Costa", 28, 250, 1) + "]}";
}

std::string QuitadosPadrao() {
    // Two people who paid everything. Paula has a last payment on 02/03/2026. Rui has neither a
    // last purchase nor a last payment, so his "Quitou em" cell is a dash. Their purchases add to
    // 3 + 1 = 4 and their totals to 120 + 30 = 150, the paid tab's card values.
    return R"({"ok":true,"quitados":[{"id":"c9","tipo":"cliente","nome":"Paula Dias","total":120,)"
           R"("qtdPedidos":3,"ultimaCompra":")" +
           DiaUtc(-40) + R"(","ultimoPagamento":")" + DataUtc(2026, 3, 2) +
           R"("},{"id":"f9","tipo":"funcionario","nome":"Rui Nunes","total":30,"qtdPedidos":1}]})";
}

// Two open purchases (the first partly paid), one at 0,004 and one paid with a receipt.
std::string ComprasPadrao() {
    // The purchases arrive as v1 to v5. v5's balance of 0,005 keeps it among the open ones, while
    // v3's 0,004 counts as paid. The three open balances, 60 + 63,35 + 0,005, are what marking
    // everything sums to R$ 123,35.
    return std::string(R"({"ok":true,"compras":[)") +
           R"({"id":"v1","codigo":"abcdef123456","criadoEm":")" + DiaUtc(-5) +
           R"(","total":100,"pago":40,"saldo":60},)" +
           R"({"id":"v2","codigo":"1077","criadoEm":")" + DiaUtc(-3) +
           R"(","total":63.35,"pago":0,"saldo":63.35},)" +
           R"({"id":"v3","codigo":"1080","criadoEm":")" + DiaUtc(-20) +
           R"(","total":10,"pago":9.996,"saldo":0.004,"pagoEm":")" + DataUtc(2026, 3, 4) +
           R"("},)" + R"({"id":"v4","codigo":"1008","criadoEm":")" + DiaUtc(-30) +
           R"(","total":45.6,"pago":45.6,"saldo":0,"pagoEm":")" + DataUtc(2026, 3, 5) +
           R"(","recebimentos":[{"quando":")" + DataUtc(2026, 3, 5, 10) +
           R"(","forma":"Pix","valor":45.6}]},)" + R"({"id":"v5","codigo":"1090","criadoEm":")" +
           DiaUtc(-1) + R"(","total":5,"pago":0,"saldo":0.005}]})";
}

// Fixture for the credit-book page over the test site. One handler answers every credit-book GET
// by its query: "quitados=1" gets the paid list, "id=" gets a person's purchases, and anything
// else gets the debtor list, checked in that order. The three replies live in fields that tests
// replace through Mudar. Both the handler and Mudar hold FTrava, so a reply is never built from a
// text that is being replaced.
class PaginaCaderneta : public TTesteBackend {
protected:
    void SetUp() override {
        TTesteBackend::SetUp();
        GarantirAplicacao();
        // The session carries the company "emp", which the page's requests are made for.
        EntrarSessaoTeste({.Empresa = "emp"});
        Devedores = ListaPadrao();
        Quitados = QuitadosPadrao();
        ComprasJson = ComprasPadrao();
        Site->ResponderCom("GET", kCaderneta, [this](const TRequisicaoRecebida& r) {
            std::lock_guard trava(FTrava);
            if (r.Caminho.find("quitados=1") != std::string::npos) return Resposta(200, Quitados);
            if (r.Caminho.find("id=") != std::string::npos) return Resposta(200, ComprasJson);
            return Resposta(200, Devedores);
        });
        // The page is shown but not activated. No request goes out until Ativar, AbrirPessoaPorId
        // or a tab asks for one, which the first request test checks.
        Pagina = std::make_unique<TPaginaCaderneta>();
        Pagina->resize(1280, 800);
        Pagina->show();
    }
    void TearDown() override {
        // The page is destroyed before the base class's TearDown runs, while the backends it talks
        // to still exist. Tests that recreate the page have the newest one reset here.
        Pagina.reset();
        TTesteBackend::TearDown();
    }
    // Runs f under the lock the reply handler takes, so a change to Devedores, Quitados or
    // ComprasJson never overlaps a reply being built from them.
    template <typename F>
    void Mudar(F f) {
        std::lock_guard trava(FTrava);
        f();
    }
    // The GET targets of the credit book, in order.
    std::vector<std::string> Caminhos() const {
        // The full targets of every request to kCaderneta, query included, in the order the site
        // recorded them. Requests to other paths are left out.
        std::vector<std::string> r;
        for (const auto& q : Site->Requisicoes())
            if (q.CaminhoSemConsulta() == kCaderneta) r.push_back(q.Caminho);
        return r;
    }
    size_t ContarCom(const std::string& trecho) const {
        // Counts the targets that contain trecho anywhere. "?quitados=1" thus counts paid-list
        // fetches, and "?id=f1&..." counts the openings of one person.
        size_t n = 0;
        for (const std::string& c : Caminhos())
            if (c.find(trecho) != std::string::npos) ++n;
        return n;
    }
    QStringList Coluna(TListView* l, int coluna) const {
        // Cell texts of one column for every row, top to bottom. An empty list gives an empty
        // QStringList, which is how "no rows" is expected.
        QStringList r;
        for (int i = 0; i < l->Items.Count(); ++i)
            r << l->TextoCelula(i, coluna);
        return r;
    }
    // The names shown in the debtors list, from column 0, in row order.
    QStringList Nomes() const { return Coluna(Pagina->ListaDevedores, 0); }
    // Setting the text is enough to refilter: the tests read the list right after, with no event
    // processing in between.
    void Buscar(const QString& texto) { Pagina->CampoBusca->setText(texto); }
    // Position in Mostrados of the first shown debtor with that name, or -1 when no shown row has
    // it.
    int IndicePorNome(const std::string& nome) const {
        for (size_t i = 0; i < Pagina->Mostrados.size(); ++i)
            if (Pagina->Mostrados[i].nome == nome) return static_cast<int>(i);
        return -1;
    }
    // Ana Souza is Devedores[0] because the list keeps the server's order. Ativar loads the list
    // only the first time, while each AbrirPessoa fetches the purchases again. Calling this after
    // a Mudar of ComprasJson therefore shows the new purchases with the same list.
    void AbrirAna() {
        Pagina->Ativar();
        Pagina->AbrirPessoa(Pagina->Devedores[0]);
    }
    // A click on a purchase's row, in its "Compra" column (off the mark's box).
    void ClicarCompra(int linha) {
        // MostrarLinha scrolls the row into view first. Without it, y could fall outside the
        // widget and the click would miss the row.
        TListView* l = Pagina->VistaPessoa->ListaCompras;
        l->MostrarLinha(linha);
        // y is the row's middle in widget coordinates: the header height, plus the row's top in
        // the content, minus the scroll offset, plus half the row's own height, since rows differ
        // in height. x is half the content width, which lands in the "Compra" column, clear of
        // column 0 where the mark box sits.
        const int y =
            l->AlturaCabecalho + l->TopoLinha(linha) - l->Rolagem() + l->AlturaDaLinha(linha) / 2;
        QTest::mouseClick(l, Qt::LeftButton, {}, QPoint(l->LarguraConteudo() / 2, y));
    }

    // Some tests replace this with a page of another size; whichever page is current is the one
    // TearDown resets.
    std::unique_ptr<TPaginaCaderneta> Pagina;
    std::mutex FTrava;
    // The replies the handler sends. They are changed only through Mudar.
    std::string Devedores, Quitados, ComprasJson;
};

// ---------------------------------------------------------------------------------------------
// Requests and failures

TEST_F(PaginaCaderneta, RequestsOfLoadsTabsAndOpenings) {
    // The page was already shown in SetUp, yet nothing has been asked. Ativar makes the first
    // request, the bare path with no query. A second Ativar reuses the loaded list.
    EXPECT_TRUE(Caminhos().empty()) << "nothing loads before the first show";
    Pagina->Ativar();
    EXPECT_EQ(Caminhos(), std::vector<std::string>{kCaderneta});
    Pagina->Ativar();
    EXPECT_EQ(Caminhos().size(), 1u) << "loaded once";

    // Tab 3 is the paid list, fetched with "?quitados=1" on its first visit.
    Pagina->AoClicarAba(3);
    EXPECT_EQ(ContarCom("?quitados=1"), 1u);
    // The search filters what was already fetched. Four texts typed, then leaving tab 3 and coming
    // back, still leave a single paid-list request.
    for (const char* t : {"P", "Pa", "Pau", ""})
        Buscar(QString::fromUtf8(t));
    Pagina->AoClicarAba(0);
    Pagina->AoClicarAba(3);
    EXPECT_EQ(ContarCom("?quitados=1"), 1u) << "once per reload, never per keystroke";

    // A reload while tab 3 is current fetches the paid list again together with the debtors.
    Pagina->RecarregarDevedores();
    EXPECT_EQ(ContarCom("?quitados=1"), 2u) << "a reload on tab 3 fetches it again";

    Pagina->AoClicarAba(0);
    // Devedores[3] is Marcos Pereira, f1. Opening him asks for his purchases by id and kind with
    // todas=1. Opening him again asks again rather than reusing the earlier reply.
    Pagina->AbrirPessoa(Pagina->Devedores[3]);
    EXPECT_EQ(Caminhos().back(), kCaderneta + "?id=f1&tipo=funcionario&todas=1");
    Pagina->AbrirPessoa(Pagina->Devedores[3]);
    EXPECT_EQ(ContarCom("?id=f1&tipo=funcionario&todas=1"), 2u) << "every opening loads";
}

TEST_F(PaginaCaderneta, FailureTextsAndWhatStays) {
    Pagina->Ativar();
    ASSERT_EQ(Pagina->ListaDevedores->Items.Count(), 5);

    // ok false with an erro text makes the reload fail. The message label starts with a fixed
    // prefix, the five rows of the last good load stay, and Carregada stays true.
    Mudar([&] { Devedores = R"({"ok":false,"erro":"Sem acesso."})"; });
    Pagina->RecarregarDevedores();
    EXPECT_TRUE(Pagina->RotuloMensagem->text().startsWith(
        QStringLiteral("Não consegui carregar a caderneta: ")))
        << Pagina->RotuloMensagem->text().toStdString();
    EXPECT_EQ(Pagina->ListaDevedores->Items.Count(), 5) << "rows stay until the next refill";
    EXPECT_TRUE(Pagina->Carregada);

    // This time the debtors load but the paid list fails. A good reload on tab 0 clears the
    // earlier message. The paid failure shows only when tab 3 is clicked, with an empty list and
    // the empty-tab count text.
    Mudar([&] {
        Devedores = ListaPadrao();
        Quitados = R"({"ok":false,"erro":"Sem acesso."})";
    });
    Pagina->RecarregarDevedores();
    EXPECT_TRUE(Pagina->RotuloMensagem->text().isEmpty());
    Pagina->AoClicarAba(3);
    EXPECT_TRUE(Pagina->RotuloMensagem->text().startsWith(
        QStringLiteral("Não consegui carregar quem já pagou: ")));
    EXPECT_EQ(Pagina->ListaDevedores->Items.Count(), 0);
    EXPECT_EQ(Pagina->RotuloContagem->text(), QStringLiteral("ninguém quitou ainda"));
    // Typing on the failed tab asks nothing; the next tab click tries again.
    Buscar(QStringLiteral("Pa"));
    Buscar(QStringLiteral("Pau"));
    EXPECT_EQ(ContarCom("?quitados=1"), 1u);
    Mudar([&] { Quitados = QuitadosPadrao(); });
    Pagina->AoClicarAba(3);
    EXPECT_EQ(ContarCom("?quitados=1"), 2u);
    EXPECT_EQ(Nomes(), QStringList{QStringLiteral("Paula Dias")});

    // A bare "[]" instead of an object with ok and compras makes Ana's purchases fail. The panel
    // still opens with her card ("Cliente" on its first line) and an empty purchase list, and the
    // message label carries the purchases prefix.
    Mudar([&] { ComprasJson = "[]"; });
    Pagina->AoClicarAba(0);
    Pagina->AbrirPessoa(Pagina->Devedores[0]);
    EXPECT_TRUE(Pagina->RotuloMensagem->text().startsWith(
        QStringLiteral("Não consegui carregar as compras: ")));
    EXPECT_TRUE(Pagina->Painel->EstaAberto());
    EXPECT_EQ(Pagina->VistaPessoa->LinhasPessoa[0]->text(), QStringLiteral("Cliente"));
    EXPECT_EQ(Pagina->VistaPessoa->ListaCompras->Items.Count(), 0);
}

// ---------------------------------------------------------------------------------------------
// The list

TEST_F(PaginaCaderneta, TabsAndSearchGiveTheRows) {
    Pagina->Ativar();
    // One case: the tab, the search text, the names expected in order and the count label. An
    // empty name list pairs with "ninguém devendo" on tabs 0 to 2 and with "ninguém quitou ainda"
    // on tab 3.
    struct TCaso {
        int aba;
        const char* busca;
        std::vector<const char*> nomes;
        const char* contagem;
    };
    const TCaso casos[] = {
        {0,
         "",
         {"Ana Souza", "Carlos Lima", "Beatriz Rocha", "Marcos Pereira", "Juliana Costa"},
         "5 pessoa(s)"},
        {1, "", {"Ana Souza", "Carlos Lima", "Beatriz Rocha"}, "3 pessoa(s)"},
        {2, "", {"Marcos Pereira", "Juliana Costa"}, "2 pessoa(s)"},
        {1, "  souza ", {"Ana Souza"}, "1 pessoa(s)"},
        {2, "souza", {}, "ninguém devendo"},
        {0, "carlos", {"Carlos Lima"}, "1 pessoa(s)"},
        // One wrong letter: found only because nothing matches exactly.
        {0, "carlas", {"Carlos Lima"}, "1 pessoa(s)"},
        // "lima" matches exactly, so the near "Lina" of nobody is not searched for.
        {0, "lima", {"Carlos Lima"}, "1 pessoa(s)"},
        {0, "xyzw", {}, "ninguém devendo"},
        {3, "", {"Paula Dias", "Rui Nunes"}, "2 pessoa(s)"},
        {3, "rui", {"Rui Nunes"}, "1 pessoa(s)"},
        {3, "ana", {}, "ninguém quitou ainda"},
    };
    // The search is set before the tab is clicked. The field must then keep exactly what was
    // typed, spaces included, while the filter ignores case and the surrounding spaces: "  souza "
    // finds Ana Souza on the customers tab but no one on the staff tab.
    for (const TCaso& c : casos) {
        Buscar(QString::fromUtf8(c.busca));
        Pagina->AoClicarAba(c.aba);
        QStringList esperado;
        for (const char* n : c.nomes)
            esperado << QString::fromUtf8(n);
        EXPECT_EQ(Nomes(), esperado) << c.aba << " " << c.busca;
        EXPECT_EQ(Pagina->RotuloContagem->text(), QString::fromUtf8(c.contagem))
            << c.aba << " " << c.busca;
        EXPECT_EQ(Pagina->CampoBusca->text(), QString::fromUtf8(c.busca)) << "tabs keep it";
    }
}

// Marcia and Marcio differ by one letter. "marcia" matches Marcia exactly, so the one-letter pass
// never runs and Marcio stays out. "marcix" matches neither name, so the pass runs and both names,
// each one letter away, show.
TEST_F(PaginaCaderneta, ApproximatePassOnlyWhenNothingMatches) {
    Mudar([&] {
        Devedores = R"({"ok":true,"devedores":[)" + Devedor("a", "cliente", "Marcia Alves", 1, 0) +
                    "," + Devedor("b", "cliente", "Marcio Dias", 1, 0) + "]}";
    });
    Pagina->Ativar();
    Buscar(QStringLiteral("marcia"));
    EXPECT_EQ(Nomes(), QStringList{QStringLiteral("Marcia Alves")}) << "the near name stays out";
    Buscar(QStringLiteral("marcix"));
    EXPECT_EQ(Nomes(),
              (QStringList{QStringLiteral("Marcia Alves"), QStringLiteral("Marcio Dias")}));
}

TEST_F(PaginaCaderneta, CellsCaptionsCardsAndRedRows) {
    Pagina->Ativar();
    TListView* l = Pagina->ListaDevedores;
    // Column 1 is the kind, 2 the count of open purchases, 3 the oldest purchase (today minus ten
    // days, as Devedor writes it), 4 the limit with a dash for f1's 0, and 5 the open total.
    EXPECT_EQ(Coluna(l, 1),
              (QStringList{"Cliente", "Cliente", "Cliente", "Funcionário", "Funcionário"}));
    EXPECT_EQ(Coluna(l, 2), (QStringList{"4", "2", "7", "3", "1"}));
    EXPECT_EQ(l->TextoCelula(0, 3),
              ParaQString(FormatarDataHora(std::trunc(ObterHojeServidor()) - 10, "dd/mm/yyyy")));
    EXPECT_EQ(Coluna(l, 4), (QStringList{"500,00", "300,00", "400,00", "—", "250,00"}));
    EXPECT_EQ(Coluna(l, 5), (QStringList{"186,40", "300,00", "412,80", "64,90", "28,00"}));
    EXPECT_EQ(l->Columns[3]->Caption, QStringLiteral("Mais antiga"));
    EXPECT_EQ(l->Columns[5]->Caption, QStringLiteral("Em aberto"));

    // Total equal to the limit is not above it; limit 0 never is.
    EXPECT_EQ(Pagina->TitulosCartao[0]->text(), QStringLiteral("Pessoas devendo"));
    EXPECT_EQ(Pagina->ValoresCartao[0]->text(), QStringLiteral("5"));
    EXPECT_EQ(Pagina->TitulosCartao[1]->text(), QStringLiteral("Acima do limite"));
    EXPECT_EQ(Pagina->ValoresCartao[1]->text(), QStringLiteral("1"));
    EXPECT_EQ(Cor(Pagina->ValoresCartao[1]), QStringLiteral("#e7000b"));
    EXPECT_EQ(Pagina->TitulosCartao[2]->text(), QStringLiteral("Total em aberto"));
    EXPECT_EQ(Pagina->ValoresCartao[2]->text(), QStringLiteral("R$ 992,10"));
    // The draw hook is called by hand for each row. Only row 2, Beatriz at 412,80 against 400,
    // gets 0xE7000B. Carlos, at exactly 300 of 300, keeps the black passed in.
    for (int i = 0; i < l->Items.Count(); ++i) {
        bool padrao = true;
        QColor cor(Qt::black);
        l->OnCustomDrawItem(l, l->Items[i], 0, padrao, cor);
        EXPECT_EQ(cor == CorRGB(0xE7000B), i == 2) << i;
    }
    // On the customers tab with "ana" only Ana shows, at 186,40 of 500. The above-limit card drops
    // to 0 and its value goes back to #000000, so the cards count the rows shown, not the whole
    // load.
    Pagina->AoClicarAba(1);
    Buscar(QStringLiteral("ana"));
    EXPECT_EQ(Pagina->ValoresCartao[1]->text(), QStringLiteral("0"));
    EXPECT_EQ(Cor(Pagina->ValoresCartao[1]), QStringLiteral("#000000"));

    // The search is cleared before tab 3 so that both paid people show. The columns are retitled
    // for the paid list, and the cards count 2 people, 4 purchases and R$ 150,00.
    Buscar(QString());
    Pagina->AoClicarAba(3);
    EXPECT_EQ(l->Columns[2]->Caption, QStringLiteral("Qtd"));
    EXPECT_EQ(l->Columns[3]->Caption, QStringLiteral("Quitou em"));
    EXPECT_EQ(l->Columns[5]->Caption, QStringLiteral("No fiado"));
    EXPECT_EQ(Coluna(l, 3), (QStringList{"02/03/2026", "—"}));
    EXPECT_EQ(Coluna(l, 4), (QStringList{"—", "—"}));
    EXPECT_EQ(Pagina->TitulosCartao[0]->text(), QStringLiteral("Já pagaram tudo"));
    EXPECT_EQ(Pagina->ValoresCartao[0]->text(), QStringLiteral("2"));
    EXPECT_EQ(Pagina->TitulosCartao[1]->text(), QStringLiteral("Compras no fiado"));
    EXPECT_EQ(Pagina->ValoresCartao[1]->text(), QStringLiteral("4"));
    EXPECT_EQ(Pagina->TitulosCartao[2]->text(), QStringLiteral("Comprado no fiado"));
    EXPECT_EQ(Pagina->ValoresCartao[2]->text(), QStringLiteral("R$ 150,00"));
    // The tab colours follow the selection.
    EXPECT_EQ(Pagina->Abas[3]->Cor(), CorRGB(0x2E9CDB));
    EXPECT_EQ(Pagina->Abas[0]->Cor(), CorRGB(0xE6F1FA));
    EXPECT_EQ(Pagina->Abas[0]->CorFonte(), CorRGB(0x2E9CDB));
}

// The person whose drawer is open is the selected row, however the drawer opened: the list,
// another page, a demo step, a refill of the list behind it.
TEST_F(PaginaCaderneta, TheOpenPersonsRowIsTheSelectedOne) {
    // Each row's Tag is its index in Mostrados, so selecionado reads the id of the selected row,
    // or an empty id when no row is selected.
    Pagina->Ativar();
    TListView* l = Pagina->ListaDevedores;
    auto selecionado = [&]() -> std::string {
        const int i = l->ItemIndex();
        if (i < 0) return {};
        return Pagina->Mostrados.at(static_cast<size_t>(l->Items[i]->Tag)).id;
    };
    EXPECT_EQ(l->ItemIndex(), -1);
    // f1 is opened from outside the list, yet its row becomes the selected one. DemoPasso(3) then
    // opens the first shown person, and the selection moves with it.
    ASSERT_TRUE(Pagina->AbrirPessoaPorId("f1", "funcionario"));
    EXPECT_EQ(selecionado(), "f1");
    Pagina->DemoPasso(3);
    EXPECT_EQ(selecionado(), Pagina->Mostrados.at(0).id);
    EXPECT_EQ(selecionado(), Pagina->VistaPessoa->Pessoa.id);
    // Another tab refills the list: the open person's row, where it shows.
    const std::string aberto = Pagina->VistaPessoa->Pessoa.id;
    // The tab for the open person's own kind keeps their row selected. The other kind's tab has no
    // such row, so nothing is selected there.
    Pagina->AoClicarAba(Pagina->VistaPessoa->Pessoa.tipo == "cliente" ? 1 : 2);
    EXPECT_EQ(selecionado(), aberto);
    Pagina->AoClicarAba(Pagina->VistaPessoa->Pessoa.tipo == "cliente" ? 2 : 1);
    EXPECT_EQ(l->ItemIndex(), -1);
    // A paid person opened from elsewhere: the paid list, with that row.
    ASSERT_TRUE(Pagina->AbrirPessoaPorId("f9", "funcionario"));
    EXPECT_EQ(Pagina->Aba, 3);
    EXPECT_EQ(selecionado(), "f9");
}

// On the paid list the total is what was bought on credit: above the limit it is no alarm.
TEST_F(PaginaCaderneta, WhoPaidIsNeverRed) {
    // Paula's 620 is above her limit of 300. On tab 3 the limit still shows as 300,00, but the
    // draw hook leaves the colour passed in.
    Mudar([&] {
        Quitados = R"({"ok":true,"quitados":[{"id":"c9","tipo":"cliente","nome":"Paula Dias",)"
                   R"("total":620,"limite":300,"qtdPedidos":3}]})";
    });
    Pagina->Ativar();
    Pagina->AoClicarAba(3);
    TListView* l = Pagina->ListaDevedores;
    ASSERT_EQ(l->Items.Count(), 1);
    EXPECT_EQ(l->TextoCelula(0, 4), QStringLiteral("300,00"));
    bool padrao = true;
    QColor cor(Qt::black);
    l->OnCustomDrawItem(l, l->Items[0], 0, padrao, cor);
    EXPECT_EQ(cor, QColor(Qt::black));
}

TEST_F(PaginaCaderneta, RelayoutWithAndWithoutThePanel) {
    Pagina->Ativar();
    // Expected x of the search ring, of the new button and of the three cards, the third card's
    // width, the list width, and the widths of the name and kind columns.
    struct TEsperado {
        int anel, novo, cartao1, cartao2, cartao3, largura3, conteudo, nome, tipo;
    };
    auto conferir = [&](const TEsperado& e, const char* caso) {
        EXPECT_EQ(Pagina->CampoBusca->parentWidget()->geometry(), QRect(e.anel, 20, 280, 38))
            << caso;
        EXPECT_EQ(Pagina->BotaoNovo->geometry(), QRect(e.novo, 20, 38, 38)) << caso;
        // The cards share the content width minus two 16-px gaps, and the third takes what the
        // division leaves. At a content width of 1216 that is 394, 394 and 1216 - 788 - 32 = 396,
        // so the cards sit at 32, 442 and 852.
        const int lc = (e.conteudo - 32) / 3;
        EXPECT_EQ(Pagina->Cartoes[0]->geometry(), QRect(e.cartao1, 118, lc, 84)) << caso;
        EXPECT_EQ(Pagina->Cartoes[1]->geometry(), QRect(e.cartao2, 118, lc, 84)) << caso;
        EXPECT_EQ(Pagina->Cartoes[2]->geometry(), QRect(e.cartao3, 118, e.largura3, 84)) << caso;
        EXPECT_EQ(Pagina->ValoresCartao[2]->geometry(), QRect(16, 33, e.largura3 - 32, 40)) << caso;
        EXPECT_EQ(Pagina->ListaDevedores->geometry(), QRect(32, 230, e.conteudo, 800 - 230 - 24))
            << caso;
        EXPECT_EQ(Pagina->ListaDevedores->Columns[0]->Width(), e.nome) << caso;
        EXPECT_EQ(Pagina->ListaDevedores->Columns[1]->Width(), e.tipo) << caso;
        EXPECT_EQ(Pagina->ListaDevedores->Columns[5]->Width(), 95) << caso;
        EXPECT_EQ(Pagina->Abas[2]->geometry(), QRect(238, 72, 130, 38)) << caso;
    };
    // 1280: content 1216, spare 587 (70% is 410).
    conferir({916, 1210, 32, 442, 852, 396, 1216, 600, 267}, "sem painel");
    // With the drawer open, the page lays out in the 820 px left of the 460-px panel. The content
    // is 756 px, the cards (756 - 32) / 3 = 241 px at 32, 289 and 546, and the third card 756 -
    // 482 - 32 = 242 px. The new button sits at 820 - 32 - 38 = 750, with the ring 14 px plus its
    // own 280 before it, at 456.
    Pagina->AbrirPessoa(Pagina->Devedores[0]);
    ASSERT_TRUE(Pagina->Painel->EstaAberto());
    // 820 left: content 756, spare 127 (70% is 88).
    conferir({456, 750, 32, 289, 546, 242, 756, 278, 129}, "com painel");
    EXPECT_EQ(Pagina->Painel->geometry(), QRect(820, 0, 460, 800));

    // At 699 px the same geometry is expected as with 820 px left, so the layout stops shrinking
    // there.
    Pagina->resize(699, 800);
    conferir({456, 750, 32, 289, 546, 242, 756, 278, 129}, "699 px");
}

// The dates of "Mais antiga" (and every other fixed column) are never shortened while a
// column with a weight has width to give, nor is "Funcionário" under "Tipo" while the names
// have room: at the page widths of 1024, 1366 and 1920 px windows and the tests' 1280, with the
// panel closed and open.
TEST_F(PaginaCaderneta, DatesAreNeverShortenedWhileOthersHaveRoom) {
    Pagina->Ativar();
    TListView* l = Pagina->ListaDevedores;
    ASSERT_GT(l->Items.Count(), 0);
    // Page widths 814, 1156 and 1710, plus the 1280 of the other tests, each checked with the
    // drawer closed and open.
    const struct {
        int largura;
        bool painel;
    } casos[] = {{814, false}, {1156, false}, {1156, true}, {1280, false},
                 {1280, true}, {1710, false}, {1710, true}};
    for (const auto& c : casos) {
        const std::string nome = std::to_string(c.largura) + (c.painel ? " aberto" : " fechado");
        Pagina->resize(c.largura, 800);
        // Each case opens Ana or closes the drawer. FecharPainel on a drawer that is already
        // closed leaves it so.
        if (c.painel)
            Pagina->AbrirPessoa(Pagina->Devedores[0]);
        else
            Pagina->FecharPainel();
        // Column 0, the names, is the one allowed to shorten its cells, so cells are checked from
        // column 1. Every title, the names' included, must show whole.
        for (int linha = 0; linha < l->Items.Count(); ++linha)
            for (int coluna = 1; coluna < l->Columns.Count(); ++coluna)
                EXPECT_FALSE(l->TextoCortado(linha, coluna))
                    << nome << " " << linha << " " << coluna;
        for (int coluna = 0; coluna < l->Columns.Count(); ++coluna)
            EXPECT_FALSE(l->TituloCortado(coluna)) << nome << " " << coluna;
    }
}

// ---------------------------------------------------------------------------------------------
// Opening a person by id

TEST_F(PaginaCaderneta, OpenById) {
    // An unknown id returns false, but the list is still loaded first and the drawer stays closed.
    // c1 exists only as a customer, so asking for it as staff fails too.
    EXPECT_FALSE(Pagina->AbrirPessoaPorId("zz", "cliente"));
    EXPECT_TRUE(Pagina->Carregada) << "it loads the page first";
    EXPECT_FALSE(Pagina->Painel->EstaAberto());
    EXPECT_FALSE(Pagina->AbrirPessoaPorId("c1", "funcionario")) << "the kind counts";

    // From the paid tab, f1, a debtor, brings the page back to tab 0 with all five names. c9 then
    // moves it to tab 3 and opens a person marked quitado. The earlier click on tab 3 already
    // fetched the paid list, so no new request is made.
    Pagina->AoClicarAba(3);
    EXPECT_TRUE(Pagina->AbrirPessoaPorId("f1", "funcionario"));
    EXPECT_EQ(Pagina->Aba, 0);
    EXPECT_EQ(Nomes().size(), 5);
    EXPECT_EQ(Pagina->VistaPessoa->Pessoa.id, "f1");
    EXPECT_TRUE(Pagina->Painel->EstaAberto());

    const size_t antes = ContarCom("?quitados=1");
    EXPECT_TRUE(Pagina->AbrirPessoaPorId("c9", "cliente"));
    EXPECT_EQ(Pagina->Aba, 3);
    EXPECT_EQ(Nomes(), (QStringList{"Paula Dias", "Rui Nunes"}));
    EXPECT_EQ(Pagina->VistaPessoa->Pessoa.nome, "Paula Dias");
    EXPECT_TRUE(Pagina->VistaPessoa->Pessoa.quitado);
    EXPECT_EQ(ContarCom("?quitados=1"), antes) << "the paid list was already loaded";
}

TEST_F(PaginaCaderneta, OpenByIdLoadsThePaidListWhenNeeded) {
    // f9 is not among the debtors, so the page fetches the paid list by itself and switches to tab
    // 3.
    EXPECT_TRUE(Pagina->AbrirPessoaPorId("f9", "funcionario"));
    EXPECT_EQ(ContarCom("?quitados=1"), 1u);
    EXPECT_EQ(Pagina->Aba, 3);
    // "nada" is not JSON. After tab 0 and a reload, opening c9, who is found only in the paid
    // list, returns false. The message label stays empty rather than showing the failure.
    Mudar([&] { Quitados = "nada"; });
    Pagina->AoClicarAba(0);
    Pagina->RecarregarDevedores();
    EXPECT_FALSE(Pagina->AbrirPessoaPorId("c9", "cliente"));
    EXPECT_TRUE(Pagina->RotuloMensagem->text().isEmpty()) << "the failure is dropped";
}

// ---------------------------------------------------------------------------------------------
// The person panel

TEST_F(PaginaCaderneta, PersonCardLines) {
    Pagina->Ativar();
    // The expected oldest-purchase line: the date ten days before the server's today, then two
    // spaces and the day count.
    const QString maisAntiga =
        QStringLiteral("Mais antiga: ") +
        ParaQString(FormatarDataHora(std::trunc(ObterHojeServidor()) - 10, "dd/mm/yyyy")) +
        QStringLiteral("  (10 dias)");
    // Each case checks the card's six lines and the colour of the sixth, the balance. indice picks
    // from Devedores; -1 takes the first paid person from the paid list that the tab 3 click
    // loads.
    struct TCaso {
        int indice;  // in the debtors; -1: the first paid person
        std::vector<QString> linhas;
        const char* corSaldo;
    };
    Pagina->AoClicarAba(3);
    const TDevedor paga = Pagina->Quitados[0];
    // Ana's contact "11987654321" is written as "(11) 98765-4321", and anyone without one gets a
    // dash. f1's funcao follows a "·". A limit of 0 or none reads "sem limite cadastrado". Among
    // the debtors only c3, above its limit, gets #e7000b on the balance. The paid person's balance
    // says "tudo pago" in #0a8a3c.
    const TCaso casos[] = {
        {0,
         {"Cliente", "Celular: (11) 98765-4321", "Limite: R$ 500,00", "Compras em aberto: 4",
          maisAntiga, "Em aberto: R$ 186,40"},
         "#000000"},
        {2,
         {"Cliente", "Celular: —", "Limite: R$ 400,00", "Compras em aberto: 7", maisAntiga,
          "Em aberto: R$ 412,80"},
         "#e7000b"},
        {3,
         {"Funcionário · Caixa", "Celular: —", "Limite: sem limite cadastrado",
          "Compras em aberto: 3", maisAntiga, "Em aberto: R$ 64,90"},
         "#000000"},
        {4,
         {"Funcionário", "Celular: —", "Limite: R$ 250,00", "Compras em aberto: 1", maisAntiga,
          "Em aberto: R$ 28,00"},
         "#000000"},
        {-1,
         {"Cliente", "Celular: —", "Limite: sem limite cadastrado",
          "Compras no fiado: 3  ·  R$ 120,00", "Quitou em: 02/03/2026",
          "Em aberto: R$ 0,00 — tudo pago"},
         "#0a8a3c"},
    };
    for (const TCaso& c : casos) {
        Pagina->AbrirPessoa(c.indice < 0 ? paga : Pagina->Devedores[static_cast<size_t>(c.indice)]);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(Pagina->VistaPessoa->LinhasPessoa[i]->text(),
                      c.linhas[static_cast<size_t>(i)])
                << c.indice << " " << i;
        EXPECT_EQ(Cor(Pagina->VistaPessoa->LinhasPessoa[5]), QString::fromUtf8(c.corSaldo))
            << c.indice;
        EXPECT_EQ(Pagina->Painel->Titulo->text().isEmpty(), false);
    }
    // Days are not clamped: a date in the future gives a negative count.
    TDevedor futuro = Pagina->Devedores[0];
    // Two days after today gives "(-2 dias)": the count is written as it comes out.
    futuro.maisAntigo = std::trunc(ObterHojeServidor()) + 2;
    Pagina->AbrirPessoa(futuro);
    EXPECT_TRUE(
        Pagina->VistaPessoa->LinhasPessoa[4]->text().endsWith(QStringLiteral("  (-2 dias)")));
}

TEST_F(PaginaCaderneta, PurchasesOrderCellsAndWidths) {
    AbrirAna();
    TListView* l = Pagina->VistaPessoa->ListaCompras;
    // Ana's five purchases load. Each AbrirPessoa refetches them, which the later AbrirAna after
    // Mudar relies on.
    ASSERT_EQ(l->Items.Count(), 5);
    std::vector<std::string> ids;
    for (const TCompra& c : Pagina->VistaPessoa->Compras)
        ids.push_back(c.id);
    // Open ones as received (0,005 is open), then the paid ones reversed (0,004 is paid).
    EXPECT_EQ(ids, (std::vector<std::string>{"v1", "v2", "v5", "v4", "v3"}));
    // Three purchases are open: v1, v2 and v5, whose 0,005 still counts.
    EXPECT_EQ(Pagina->VistaPessoa->ContarEmAberto(), 3);
    EXPECT_EQ(Pagina->VistaPessoa->ComprasEmAberto().size(), 3u);
    // The purchase cell ends with "#" and the first eight characters of "abcdef123456".
    EXPECT_TRUE(l->TextoCelula(0, 1).endsWith(QStringLiteral("  ·  #abcdef12")));
    // v1 is partly paid, so its subtitle gives the 40,00 paid and its column 3, the balance, is
    // drawn in 0x0A8A3C. v2 has nothing paid, gets no coloured column, and shows the days since
    // the purchase.
    EXPECT_EQ(l->Items[0]->Subtitulo, QStringLiteral("já pagou R$ 40,00"));
    EXPECT_EQ(l->Items[0]->ColunaCor, 3);
    EXPECT_EQ(l->Items[0]->CorTexto, CorRGB(0x0A8A3C));
    EXPECT_EQ(l->Items[1]->Subtitulo, QStringLiteral("há 3 dias · sem pagamento"));
    EXPECT_EQ(l->Items[1]->ColunaCor, -1);
    // Column 2 holds the totals and column 3 the balances, where a paid purchase reads "pago".
    // v5's 0,005 shows as 0,00 yet stays open and unlocked, while both paid rows are Travado.
    EXPECT_EQ(Coluna(l, 2), (QStringList{"100,00", "63,35", "5,00", "45,60", "10,00"}));
    EXPECT_EQ(Coluna(l, 3), (QStringList{"60,00", "63,35", "0,00", "pago", "pago"}));
    EXPECT_FALSE(l->Items[2]->Travado);
    EXPECT_TRUE(l->Items[3]->Travado);
    EXPECT_TRUE(l->Items[4]->Travado);
    // v4 has a pagoEm and one receipt. The receipt becomes an extra line with its date, hour,
    // method and amount.
    EXPECT_EQ(l->Items[3]->Subtitulo, QStringLiteral("PAGA em 05/03/2026"));
    EXPECT_EQ(l->Items[3]->LinhasExtras(), QStringLiteral("↳ 05/03/2026 10:00 · Pix · R$ 45,60"));
    EXPECT_EQ(l->Items[4]->Subtitulo, QStringLiteral("PAGA em 04/03/2026"));
    // While some purchase is open the mark column is 40 px and the purchase column 224 px. With
    // none open they become 4 and 260 px, the same 264 px in all.
    EXPECT_EQ(l->Columns[0]->Width(), 40);
    EXPECT_EQ(l->Columns[1]->Width(), 224);

    // Nothing open: the mark column shrinks.
    Mudar([&] {
        // A single purchase with saldo 0 and no pagoEm: nothing is open, so the mark column
        // shrinks and the subtitle says just "PAGA".
        ComprasJson = R"({"ok":true,"compras":[{"id":"x","codigo":"1","total":2,"saldo":0}]})";
    });
    AbrirAna();
    EXPECT_EQ(l->Columns[0]->Width(), 4);
    EXPECT_EQ(l->Columns[1]->Width(), 260);
    EXPECT_EQ(l->Items[0]->Subtitulo, QStringLiteral("PAGA")) << "no date when none came";
}

// The scenes open a person by code, with the focus nowhere near the list: closing the drawer
// from inside it still gives the focus to the list's row the drawer shows.
TEST_F(PaginaCaderneta, ASceneDrawerGivesTheFocusBackToTheList) {
    // The focus mark is switched on for the length of the test. The window must be active for the
    // focus to move between widgets.
    const TMarcaFocoLigada marca;
    Pagina->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Pagina.get()));
    Pagina->Ativar();
    // Scenes 5 and 1 each open the drawer. Space on its close button must leave the drawer hidden
    // and the focus on the debtors list, waited for up to 2000 ms.
    for (const int cena : {5, 1}) {
        SCOPED_TRACE(cena);
        Pagina->MostrarCenaDemo(cena);
        ASSERT_TRUE(Pagina->Painel->EstaAberto());
        QCoreApplication::processEvents();
        QWidget* fechar = Pagina->Painel->BotaoFechar;
        fechar->setFocus(Qt::TabFocusReason);
        QTest::keyClick(fechar, Qt::Key_Space);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return Pagina->Painel->isHidden() &&
                       QApplication::focusWidget() == Pagina->ListaDevedores;
            },
            2000));
    }
}

TEST_F(PaginaCaderneta, ButtonGridForCustomerAndStaff) {
    // altura is the drawer body's height. The page is made 56 px taller so that the body gets
    // exactly that, which an ASSERT confirms. A null QRect marks a button that must be hidden.
    struct TCaso {
        int altura;  // the body's height
        const char* id;
        std::vector<QRect> botoes;  // Baixa, Vale, Pix, PDF, Imprimir, Pagamentos (empty: hidden)
    };
    // 700 high: start = 700 - 2 * 50 - 14; below 420 the buttons start at 550.
    const TCaso casos[] = {
        {700,
         "c1",
         {QRect(24, 586, 132, 40), QRect(164, 586, 132, 40), QRect(304, 586, 132, 40),
          QRect(24, 636, 132, 40), QRect(164, 636, 132, 40), QRect(304, 636, 132, 40)}},
        {700,
         "f1",
         {QRect(24, 586, 202, 40), QRect(234, 586, 202, 40), QRect(), QRect(24, 636, 202, 40),
          QRect(234, 636, 202, 40), QRect()}},
        {400,
         "c1",
         {QRect(24, 550, 132, 40), QRect(164, 550, 132, 40), QRect(304, 550, 132, 40),
          QRect(24, 600, 132, 40), QRect(164, 600, 132, 40), QRect(304, 600, 132, 40)}},
        {400,
         "f1",
         {QRect(24, 550, 202, 40), QRect(234, 550, 202, 40), QRect(), QRect(24, 600, 202, 40),
          QRect(234, 600, 202, 40), QRect()}},
    };
    // For a customer, three buttons per row at 132 px with 8-px gaps fill 3 * 132 + 16 = 412 px
    // from x 24. Staff, without Pix and Pagamentos, get two per row, 202 + 8 + 202 = 412. The
    // second row sits 50 px under the first.
    for (const TCaso& c : casos) {
        Pagina = std::make_unique<TPaginaCaderneta>();
        Pagina->resize(1280, c.altura + 56);
        Pagina->show();
        // Each case gets a fresh page at its own height. The kind is read from the id's first
        // letter.
        ASSERT_TRUE(Pagina->AbrirPessoaPorId(c.id, c.id[0] == 'c' ? "cliente" : "funcionario"));
        ASSERT_EQ(Pagina->Painel->Corpo->height(), c.altura);
        const TBotaoIcone* botoes[] = {
            Pagina->VistaPessoa->BotaoBaixa,    Pagina->VistaPessoa->BotaoVale,
            Pagina->VistaPessoa->BotaoPix,      Pagina->VistaPessoa->BotaoPdf,
            Pagina->VistaPessoa->BotaoImprimir, Pagina->VistaPessoa->BotaoPagamentos};
        for (size_t i = 0; i < 6; ++i) {
            const bool visivel = !c.botoes[i].isNull();
            EXPECT_EQ(!botoes[i]->isHidden(), visivel) << c.altura << c.id << i;
            if (visivel) {
                EXPECT_EQ(botoes[i]->geometry(), c.botoes[i]) << c.altura << c.id << i;
            }
        }
        // Down to the hint's room, on a row's edge: no strip of a row under the last whole one
        // (the rows past the list's end counted at their usual height).
        const int sala = c.altura > 420 ? c.altura - 448 : 250;
        // The purchases list starts at 252 and may reach sala px down: 700 - 448 = 252 for the
        // 700-px body, and 250 for any body of 420 px or less.
        const TListView* l = Pagina->VistaPessoa->ListaCompras;
        const QRect g = l->geometry();
        EXPECT_EQ(g.topLeft(), QPoint(24, 252));
        EXPECT_EQ(g.width(), 412);
        const int n = l->Items.Count();
        // Rows are added from the header down while the next one still fits in sala, using real
        // heights for real rows and AlturaLinha past the list's end. The list must end on the last
        // such row edge.
        int fim = l->AlturaCabecalho;
        for (int k = 0; fim + (k < n ? l->AlturaDaLinha(k) : l->AlturaLinha) <= sala; ++k)
            fim += k < n ? l->AlturaDaLinha(k) : l->AlturaLinha;
        // (Unless that leaves fewer than three rows of the usual height: then the whole room.)
        EXPECT_EQ(g.height(), fim - l->AlturaCabecalho >= 3 * l->AlturaLinha ? fim : sala)
            << c.altura << ": not the tallest height on a row's edge";
        // The hint sits 186 px above the body's bottom, at 514 for the 700-px body, and at 470
        // once the body is 420 px or less.
        EXPECT_EQ(Pagina->VistaPessoa->RotuloDica->geometry().top(),
                  c.altura > 420 ? c.altura - 186 : 470);
    }
}

// A short drawer with four buttons puts them on one row across the drawer, each as wide as its
// icon and caption plus one share of the rest: the margins beside the captions match, the long
// "Imprimir" keeping the same as the short "PDF".
TEST_F(PaginaCaderneta, OneRowOfButtonsKeepsEvenMarginsBesideTheCaptions) {
    // 1024 by 600 gives a short drawer, in which staff's four buttons share one row.
    Pagina->resize(1024, 600);
    Pagina->show();
    ASSERT_TRUE(Pagina->AbrirPessoaPorId("f1", "funcionario"));
    const TBotaoIcone* botoes[] = {Pagina->VistaPessoa->BotaoBaixa, Pagina->VistaPessoa->BotaoVale,
                                   Pagina->VistaPessoa->BotaoPdf,
                                   Pagina->VistaPessoa->BotaoImprimir};
    // menor starts high and maior low, so the first button sets both.
    int esquerda = 24, menor = 1000, maior = 0;
    for (const TBotaoIcone* b : botoes) {
        ASSERT_FALSE(b->isHidden()) << b->Legenda().toStdString();
        EXPECT_EQ(b->x(), esquerda) << b->Legenda().toStdString();
        EXPECT_EQ(b->y(), botoes[0]->y()) << b->Legenda().toStdString();
        // 25 px is the icon and its gap before the caption, as in the icon button test; what is
        // left of the width is the margin beside the caption.
        const int margem =
            b->width() - QFontMetrics(b->font()).horizontalAdvance(b->Legenda()) - 25;
        menor = std::min(menor, margem);
        maior = std::max(maior, margem);
        // Each button starts 8 px after the one before. The last one ends at 436, the drawer's
        // content edge (24 + 412).
        esquerda = b->geometry().right() + 1 + 8;
    }
    EXPECT_EQ(esquerda - 8, 436);
    // Every margin is at least 24 px, and the widest and the narrowest are at most 3 px apart.
    EXPECT_GE(menor, 24);
    EXPECT_LE(maior - menor, 3);
}

// On a 600-px window the purchases scroll: beside their frame, where the scroll bar runs, the
// drawer's colour shows, not a white strip.
TEST_F(PaginaCaderneta, ScrollStripOfThePurchasesShowsTheDrawer) {
    // 600 px is short enough that Ana's five purchases scroll, which the RolagemMaxima check
    // confirms before any pixel is sampled.
    Pagina->resize(1280, 600);
    AbrirAna();
    TListView* l = Pagina->VistaPessoa->ListaCompras;
    ASSERT_GT(l->RolagemMaxima(), 0);
    const QImage imagem = l->grab().toImage();
    const QColor gaveta = Pagina->Painel->Corpo->Cor();
    // Pixels 3 px above the bottom, 11 px and 1 px from the right, fall in the scroll bar's strip
    // and must be the drawer body's colour.
    const int y = l->height() - 3;
    for (int x : {l->width() - 11, l->width() - 1})
        EXPECT_EQ(imagem.pixelColor(x, y), gaveta) << x;
}

TEST_F(PaginaCaderneta, MarksSummaryAndMarkAll) {
    // Before any person opens, the hint has its empty-drawer wording. After Ana opens it has
    // another wording, in #666666.
    EXPECT_TRUE(Pagina->VistaPessoa->RotuloDica->text().startsWith(
        QStringLiteral("Marque na caixinha as")));
    AbrirAna();
    TListView* l = Pagina->VistaPessoa->ListaCompras;
    EXPECT_TRUE(Pagina->VistaPessoa->RotuloDica->text().startsWith(
        QStringLiteral("Marque na caixinha ou")));
    EXPECT_EQ(Cor(Pagina->VistaPessoa->RotuloDica), QStringLiteral("#666666"));
    EXPECT_EQ(Pagina->VistaPessoa->BotaoMarcarTudo->Legenda(), QStringLiteral("Marcar tudo"));

    // Marcar alone is not followed by the change handler here, so the test calls AoMudarMarcas
    // itself. One mark on v2 puts its 63,35 in the hint, now bold and #2e9cdb.
    l->Marcar(1, true);
    l->AoMudarMarcas(l);
    EXPECT_EQ(Pagina->VistaPessoa->RotuloDica->text(),
              QStringLiteral("1 compra(s) marcada(s)  ·  R$ 63,35 para dar baixa"));
    EXPECT_EQ(Cor(Pagina->VistaPessoa->RotuloDica), QStringLiteral("#2e9cdb"));
    EXPECT_TRUE(Pagina->VistaPessoa->RotuloDica->font().bold());

    // MarcarTudo marks the three open rows and skips paid row 3. A second call unmarks them all,
    // and the caption flips between its two wordings.
    Pagina->VistaPessoa->MarcarTudo();
    EXPECT_EQ(l->ContarMarcados(), 3) << "paid rows are never marked";
    EXPECT_FALSE(l->EstaMarcado(3));
    EXPECT_EQ(Pagina->VistaPessoa->BotaoMarcarTudo->Legenda(), QStringLiteral("Desmarcar tudo"));
    EXPECT_EQ(Pagina->VistaPessoa->RotuloDica->text(),
              QStringLiteral("3 compra(s) marcada(s)  ·  R$ 123,35 para dar baixa"));
    Pagina->VistaPessoa->MarcarTudo();
    EXPECT_EQ(l->ContarMarcados(), 0);
    EXPECT_EQ(Pagina->VistaPessoa->BotaoMarcarTudo->Legenda(), QStringLiteral("Marcar tudo"));

    // Reopening forgets the marks.
    Pagina->VistaPessoa->MarcarTudo();
    // Reopening the person clears whatever was marked.
    AbrirAna();
    EXPECT_EQ(l->ContarMarcados(), 0);

    // Nothing open: the button does nothing.
    Mudar([&] {
        ComprasJson = R"({"ok":true,"compras":[{"id":"x","codigo":"1","total":2,"saldo":0}]})";
    });
    // With no open purchase, MarcarTudo marks nothing and the caption stays "Marcar tudo".
    AbrirAna();
    Pagina->VistaPessoa->MarcarTudo();
    EXPECT_EQ(l->ContarMarcados(), 0);
    EXPECT_EQ(Pagina->VistaPessoa->BotaoMarcarTudo->Legenda(), QStringLiteral("Marcar tudo"));
}

TEST_F(PaginaCaderneta, DateFilter) {
    Mudar([&] {
        // a (01/02/2025, 23h), b (15/02/2025) and d (10/03/2025) are open. c (01/02/2025) is paid
        // and never marked.
        ComprasJson = std::string(R"({"ok":true,"compras":[)") +
                      R"({"id":"a","codigo":"1","criadoEm":")" + DataUtc(2025, 2, 1, 23) +
                      R"(","total":10,"saldo":10},)" + R"({"id":"b","codigo":"2","criadoEm":")" +
                      DataUtc(2025, 2, 15, 8) + R"(","total":20,"saldo":20},)" +
                      R"({"id":"c","codigo":"3","criadoEm":")" + DataUtc(2025, 2, 1) +
                      R"(","total":5,"saldo":0},)" + R"({"id":"d","codigo":"4","criadoEm":")" +
                      DataUtc(2025, 3, 10) + R"(","total":30,"saldo":30}]})";
    });
    AbrirAna();
    TListView* l = Pagina->VistaPessoa->ListaCompras;
    ASSERT_EQ(l->Items.Count(), 4);  // a, b, d open; c paid
    // The ids of the marked rows in row order, so "abd" means a, b and d are marked.
    auto marcadas = [&] {
        std::string r;
        for (int i = 0; i < l->Items.Count(); ++i)
            if (l->EstaMarcado(i)) r += Pagina->VistaPessoa->Compras[static_cast<size_t>(i)].id;
        return r;
    };
    struct TCaso {
        const char* de;
        const char* ate;
        const char* marcadas;  // ids; "=" marks unchanged
        const char* aviso;     // "" none
    };
    // Open-ended from 01/02/25 marks all three open purchases. An end of 14/02/2025 drops b and d.
    // Digits only ("01022025") are read too. Equal dates keep only b. A 2024 range matches
    // nothing, clears the marks and says so.
    const TCaso casos[] = {
        {"01/02/25", "", "abd", ""},
        {"", "14/02/2025", "a", ""},
        {"1/2/25", "", "=", "A data \"de\" não é válida. Use dd/mm/aaaa."},
        {"31/02/2025", "", "=", "A data \"de\" não é válida. Use dd/mm/aaaa."},
        {"", "1/3/2025", "=", "A data \"até\" não é válida. Use dd/mm/aaaa."},
        {"15/02/2025", "01/02/2025", "=", "A data \"até\" não pode ser antes da \"de\"."},
        {"01022025", "15022025", "ab", ""},
        {"15/02/2025", "15/02/2025", "b", ""},
        {"01/01/2024", "31/12/2024", "", "Nenhuma compra em aberto nesse período."},
    };
    std::string antes;
    // Each case writes both fields, then presses Return in "de". A refused date or a reversed
    // range leaves the marks as they were and shows the notice in place of the hint.
    for (const TCaso& c : casos) {
        antes = marcadas();
        Pagina->VistaPessoa->DataDe->Edicao()->setText(QString::fromUtf8(c.de));
        Pagina->VistaPessoa->DataAte->Edicao()->setText(QString::fromUtf8(c.ate));
        QTest::keyClick(Pagina->VistaPessoa->DataDe->Edicao(), Qt::Key_Return);
        const std::string esperado = std::string(c.marcadas) == "=" ? antes : c.marcadas;
        EXPECT_EQ(marcadas(), esperado) << c.de << " " << c.ate;
        if (*c.aviso) {
            EXPECT_FALSE(Pagina->VistaPessoa->Aviso->isHidden()) << c.de << " " << c.ate;
            EXPECT_EQ(Pagina->VistaPessoa->Aviso->TituloCartao(), QStringLiteral("Atenção"));
            EXPECT_EQ(Pagina->VistaPessoa->Aviso->TextoCartao(), QString::fromUtf8(c.aviso));
            EXPECT_TRUE(Pagina->VistaPessoa->RotuloDica->isHidden());
        } else {
            EXPECT_TRUE(Pagina->VistaPessoa->Aviso->isHidden()) << c.de << " " << c.ate;
            EXPECT_FALSE(Pagina->VistaPessoa->RotuloDica->isHidden());
        }
    }
}

TEST(LerDataDigitadaCaderneta, Formats) {
    struct TCaso {
        const char* texto;
        bool ok;
        int ano, mes, dia;
    };
    // Two-digit years fall in the 2000s (25 gives 2025), six digits read as ddmmyy, and 29/02/2024
    // is a leap day. A one-digit day or month, a three-digit year, day 00, 31/02 and an empty text
    // are refused.
    const TCaso casos[] = {
        {"01/02/25", true, 2025, 2, 1},
        {"010225", true, 2025, 2, 1},
        {"01/02/2025", true, 2025, 2, 1},
        {"29/02/2024", true, 2024, 2, 29},
        {"1/2/25", false, 0, 0, 0},
        {"31/02/2025", false, 0, 0, 0},
        {"", false, 0, 0, 0},
        {"01/02/202", false, 0, 0, 0},
        {"00/01/2025", false, 0, 0, 0},
    };
    for (const TCaso& c : casos) {
        // d starts at -1 and is read only when the text is accepted.
        double d = -1;
        EXPECT_EQ(LerDataDigitada(QString::fromUtf8(c.texto), d), c.ok) << c.texto;
        if (c.ok) {
            const TDataHoraCivil civil = DecodificarDataHora(d);
            EXPECT_EQ(civil.Ano, c.ano) << c.texto;
            EXPECT_EQ(civil.Mes, c.mes) << c.texto;
            EXPECT_EQ(civil.Dia, c.dia) << c.texto;
        }
    }
}

TEST(TextosCaderneta, DaysAgo) {
    // Zero days reads "hoje", one "há 1 dia", more "há N dias".
    EXPECT_EQ(caderneta::TextoHaDias(0), QStringLiteral("hoje"));
    EXPECT_EQ(caderneta::TextoHaDias(1), QStringLiteral("há 1 dia"));
    EXPECT_EQ(caderneta::TextoHaDias(2), QStringLiteral("há 2 dias"));
    EXPECT_EQ(caderneta::TextoHaDias(-1), QStringLiteral("hoje"));  // a clock a little behind
}

// The 31st of the months of 30 days is no date wherever a date is typed.
TEST(DatasDigitadas, TheThirtyFirstOfAShortMonthIsRefused) {
    // The credit book's, the sales page's and the cash page's readers must agree on every text.
    // 29/02 passes only in the leap year 2028, and 30/02 in no year.
    const struct {
        const char* Texto;
        bool Valida;
    } casos[] = {
        {"31/04/2026", false}, {"31/06/2026", false}, {"31/09/2026", false}, {"31/11/2026", false},
        {"30/02/2028", false}, {"29/02/2026", false}, {"30/04/2026", true},  {"30/06/2026", true},
        {"30/09/2026", true},  {"30/11/2026", true},  {"31/12/2026", true},  {"31/10/2026", true},
        {"29/02/2028", true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Texto);
        const QString t = QString::fromUtf8(c.Texto);
        double d = 0;
        TDateTime data = 0;
        EXPECT_EQ(LerDataDigitada(t, d), c.Valida);
        EXPECT_EQ(LerDataVendas(t, data), c.Valida);
        EXPECT_EQ(LerDataCaixaPg(t, data), c.Valida);
    }
}

TEST_F(PaginaCaderneta, NoticeTitles) {
    AbrirAna();
    struct TCaso {
        int tipo;
        QString mensagem;
        QString titulo;
        QString texto;
    };
    // A type-0 message splits at ": " into title and body when the part before it is at most 28
    // characters. 28 "ç" (56 bytes) and 28 characters outside the basic plane (56 UTF-16 units,
    // 112 bytes) both split, while 29 "a" do not, so the count is in code points. Unsplit messages
    // take "Pronto", "Atenção" or "Aguarde" by type, and "Falhou: sem rede", of type 1, is not
    // split.
    const QString cedilhas(28, QChar(0x00E7));  // 28 characters, 56 bytes
    const QString as(29, QLatin1Char('a'));
    QString risos;  // 28 characters outside the basic plane: 56 UTF-16 units, 112 bytes
    for (int i = 0; i < 28; ++i)
        risos += QString::fromUcs4(U"\U0001F600", 1);
    const TCaso casos[] = {
        {0, "Lançado: R$ 10,00 para Ana", "Lançado", "R$ 10,00 para Ana"},
        {0, "Baixa registrada: R$ 5,00", "Baixa registrada", "R$ 5,00"},
        {0, "Extrato enviado para a impressora.", "Pronto", "Extrato enviado para a impressora."},
        {1, "Falhou: sem rede", "Atenção", "Falhou: sem rede"},
        {2, "Preparando o extrato…", "Aguarde", "Preparando o extrato…"},
        {0, cedilhas + ": fim", cedilhas, "fim"},
        {0, as + ": fim", "Pronto", as + ": fim"},
        {0, risos + ": fim", risos, "fim"},
    };
    for (const TCaso& c : casos) {
        // Every notice hides the hint under it.
        Pagina->VistaPessoa->MostrarAviso(c.tipo, c.mensagem);
        EXPECT_FALSE(Pagina->VistaPessoa->Aviso->isHidden());
        EXPECT_TRUE(Pagina->VistaPessoa->RotuloDica->isHidden());
        EXPECT_EQ(Pagina->VistaPessoa->Aviso->TipoCartao(), c.tipo);
        EXPECT_EQ(Pagina->VistaPessoa->Aviso->TituloCartao(), c.titulo) << c.mensagem.toStdString();
        EXPECT_EQ(Pagina->VistaPessoa->Aviso->TextoCartao(), c.texto) << c.mensagem.toStdString();
    }
    // An empty message hides the notice and brings the hint back.
    Pagina->VistaPessoa->MostrarAviso(0, QString());
    EXPECT_TRUE(Pagina->VistaPessoa->Aviso->isHidden());
    EXPECT_FALSE(Pagina->VistaPessoa->RotuloDica->isHidden());
}

TEST_F(PaginaCaderneta, NoTimerReloadWhileThePanelIsOpen) {
    Pagina->Ativar();
    Pagina->AbrirPessoa(Pagina->Devedores[0]);
    // With the drawer open, neither the automatic refresh nor Recarregar sends a request.
    // FecharPainel returns true only when it closed the drawer. Once the drawer is closed,
    // Recarregar sends one request, and a hidden page ignores AtualizarSozinho.
    const size_t antes = Caminhos().size();
    Pagina->AtualizarSozinho();
    Pagina->Recarregar();
    EXPECT_EQ(Caminhos().size(), antes);
    EXPECT_TRUE(Pagina->Painel->EstaAberto());
    EXPECT_TRUE(Pagina->FecharPainel());
    EXPECT_FALSE(Pagina->FecharPainel());
    Pagina->Recarregar();
    EXPECT_EQ(Caminhos().size(), antes + 1);
    Pagina->hide();
    Pagina->AtualizarSozinho();
    EXPECT_EQ(Caminhos().size(), antes + 1) << "not while hidden";
}

// With the drawer closed the quiet reload (each minute, and on each activation of the
// program) refills the list under the user's eyes: the person last opened stays the selected
// row, the list where it was scrolled, the drawer closed and the focus where it was.
TEST_F(PaginaCaderneta, TheQuietReloadKeepsTheSelectedRowTheScrollAndTheFocus) {
    // Forty customers, c0 to c39, each below their limit of 500: enough rows to scroll in a 600-px
    // window.
    std::string muitos = R"({"ok":true,"devedores":[)";
    for (int i = 0; i < 40; ++i)
        muitos += (i ? "," : "") + Devedor("c" + std::to_string(i), "cliente",
                                           "Pessoa " + std::to_string(100 + i), 10 + i, 500);
    Mudar([&] { Devedores = muitos + "]}"; });
    Pagina->resize(1024, 600);
    Pagina->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Pagina.get()));
    Pagina->Ativar();
    TListView* l = Pagina->ListaDevedores;
    ASSERT_EQ(l->Items.Count(), 40);
    ASSERT_GT(l->RolagemMaxima(), 0);
    // Selecting row 30 opens its person. The id is kept, the drawer closed, the list scrolled to a
    // third and the focus put on the search field, all of which the reload must leave as they are.
    l->SetItemIndex(30);
    ASSERT_TRUE(Pagina->Painel->EstaAberto());
    const std::string pessoa = Pagina->VistaPessoa->Pessoa.id;
    ASSERT_TRUE(Pagina->FecharPainel());
    l->DefinirRolagem(l->RolagemMaxima() / 3);
    const int rolagem = l->Rolagem();
    Pagina->CampoBusca->setFocus(Qt::TabFocusReason);
    const size_t antes = Caminhos().size();

    Pagina->Recarregar();
    EXPECT_EQ(Caminhos().size(), antes + 1);
    ASSERT_GE(l->ItemIndex(), 0);
    // The selected row still points, through its Tag, at the same person.
    EXPECT_EQ(Pagina->Mostrados.at(static_cast<size_t>(l->Items[l->ItemIndex()]->Tag)).id, pessoa);
    EXPECT_EQ(l->Rolagem(), rolagem);
    EXPECT_FALSE(Pagina->Painel->EstaAberto());
    EXPECT_TRUE(Pagina->CampoBusca->hasFocus());

    // Someone who paid off leaves the list: no row is selected then.
    Mudar([&] { Devedores = ListaPadrao(); });
    // The standard list has no such person, so no row is selected. The scroll is clamped to the
    // new maximum and the drawer stays closed.
    Pagina->Recarregar();
    EXPECT_EQ(l->ItemIndex(), -1);
    EXPECT_EQ(l->Rolagem(), std::min(rolagem, l->RolagemMaxima()));
    EXPECT_FALSE(Pagina->Painel->EstaAberto());
}

TEST_F(PaginaCaderneta, ListClickOpensThePerson) {
    Pagina->Ativar();
    // Selecting a row opens its person. After closing, a click on the same row, which is still
    // selected, opens it again although the selection does not change.
    Pagina->ListaDevedores->SetItemIndex(1);
    EXPECT_TRUE(Pagina->Painel->EstaAberto());
    EXPECT_EQ(Pagina->VistaPessoa->Pessoa.id, "c2");
    Pagina->FecharPainel();
    // Clicking the same row again reopens it.
    const QRect r = Pagina->ListaDevedores->CalcularRetanguloCelula(1, 0).ParaQRect();
    QTest::mouseClick(Pagina->ListaDevedores, Qt::LeftButton, {}, r.center());
    EXPECT_TRUE(Pagina->Painel->EstaAberto());
    EXPECT_EQ(Pagina->VistaPessoa->Pessoa.id, "c2");
}

// ---------------------------------------------------------------------------------------------
// The sale behind a purchase and the documents

class VendaCaderneta : public PaginaCaderneta {
protected:
    void SetUp() override {
        PaginaCaderneta::SetUp();
        // A sale of three items: 1,5 × 2 = 3,00, 0,25 × 1 = 0,25 and 2 × 0,25 = 0,50, which add to
        // its total of 3,75. The handler reads VendaJson under the lock, so Mudar can replace it.
        VendaJson = R"([{"id":"v1","status":"concluido",
          "criado_em":"2026-03-01T15:30:00+00:00","forma_pagamento":"Caderneta",
          "vendedores":{"nome":"Juliana"},"total":3.75,
          "pedido_itens":[{"nome":"Queijo","quantidade":1.5,"preco":2},
                          {"nome":"Presunto","quantidade":0.25,"preco":1},
                          {"nome":"Pão","quantidade":2,"preco":0.25}]}])";
        Api->ResponderCom("GET", kPedidos, [this](const TRequisicaoRecebida&) {
            std::lock_guard trava(FTrava);
            return Resposta(200, VendaJson);
        });
        // Reports go to a folder under the test's home. TMPDIR points there so temporary files
        // land inside it, and its earlier value is kept to be put back.
        Pasta = Home() + "/relatorios";
        std::filesystem::create_directories(Pasta);
        const char* tmp = std::getenv("TMPDIR");
        if (tmp) TmpAntigo = tmp;
        ::setenv("TMPDIR", Pasta.c_str(), 1);
        DialogoAntigo = DialogoImpressaoRel;
        AbridorAntigo = AbrirArquivoRel;
        // The file opener is replaced: it records each path and answers TemLeitor, which tells the
        // page whether a PDF reader opened the file.
        AbrirArquivoRel = [this](const std::string& c) {
            Abertos.push_back(c);
            return TemLeitor;
        };
        // The print dialog is replaced: it counts its calls, sends the output to a PDF in the
        // folder instead of a printer, and answers AceitaImpressao, false standing for a cancel.
        DialogoImpressaoRel = [this](QPrinter& p) {
            ++Dialogos;
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(QString::fromStdString(Pasta + "/impresso.pdf"));
            return AceitaImpressao;
        };
    }
    void TearDown() override {
        // The hooks and TMPDIR are restored before the base TearDown. TMPDIR is unset again when
        // it was unset at SetUp.
        DialogoImpressaoRel = DialogoAntigo;
        AbrirArquivoRel = AbridorAntigo;
        if (TmpAntigo)
            ::setenv("TMPDIR", TmpAntigo->c_str(), 1);
        else
            ::unsetenv("TMPDIR");
        PaginaCaderneta::TearDown();
    }
    std::string Pasta;
    // Empty when TMPDIR was unset at SetUp.
    std::optional<std::string> TmpAntigo;
    std::function<bool(QPrinter&)> DialogoAntigo;
    std::function<bool(const std::string&)> AbridorAntigo;
    std::vector<std::string> Abertos;
    std::string VendaJson;
    // Set to false to make the opener report that no reader took the file.
    bool TemLeitor = true;
    bool AceitaImpressao = true;
    int Dialogos = 0;
};

TEST_F(VendaCaderneta, SaleLinesItemsAndHeight) {
    AbrirAna();
    // Row 0 is v1: code abcdef123456, total 100, 40 paid.
    ClicarCompra(0);  // a click on the purchase opens it
    ASSERT_FALSE(Pagina->VistaVenda->isHidden());
    ASSERT_TRUE(Pagina->VistaVenda->VendaCarregada);
    EXPECT_EQ(Pagina->VistaVenda->TituloVenda->text(), QStringLiteral("Venda ABCDEF123456"));
    EXPECT_EQ(Pagina->VistaVenda->LinhasVenda[0]->text(), QStringLiteral("Data: 01/03/2026 12:30"));
    EXPECT_EQ(Pagina->VistaVenda->LinhasVenda[1]->text(),
              QStringLiteral("Pagamento: Caderneta   ·   Atendido por: Juliana"));
    EXPECT_EQ(Pagina->VistaVenda->LinhasVenda[2]->text(),
              QStringLiteral("Em aberto: R$ 60,00   ·   Pago: R$ 40,00"));
    // Quantities keep only their own decimals (1,5 and 0,25), while prices and line totals get
    // two.
    EXPECT_EQ(Coluna(Pagina->VistaVenda->ListaItensVenda, 1), (QStringList{"1,5", "0,25", "2"}));
    EXPECT_EQ(Coluna(Pagina->VistaVenda->ListaItensVenda, 2),
              (QStringList{"2,00", "1,00", "0,25"}));
    EXPECT_EQ(Coluna(Pagina->VistaVenda->ListaItensVenda, 3),
              (QStringList{"3,00", "0,25", "0,50"}));
    EXPECT_EQ(Pagina->VistaVenda->TotalVenda->text(), QStringLiteral("Total: R$ 3,75"));
    // The figures take what their captions and values need, as painted (no caption shortened
    // by a fraction of a pixel); the product takes the rest, more than their widest leave it.
    TListView* itens = Pagina->VistaVenda->ListaItensVenda;
    // Captions painted in 13-px bold, with 16 px of cell margins, must fit whole in each figure
    // column.
    QFont fonteTitulo = itens->font();
    fonteTitulo.setPixelSize(13);
    fonteTitulo.setBold(true);
    int figuras = 0;
    for (int c = 1; c < 4; ++c) {
        const QString titulo = itens->Columns[c]->Caption;
        EXPECT_EQ(QFontMetrics(fonteTitulo, itens)
                      .elidedText(titulo, Qt::ElideRight, itens->Columns[c]->Width() - 16),
                  titulo);
        figuras += itens->Columns[c]->Width();
    }
    // The three figure columns together stay under 60 + 78 + 84 = 222 px, so the product column
    // gets the rest.
    EXPECT_LT(figuras, 60 + 78 + 84);
    // The total keeps 7 px more off the frame's right edge than its cell margin.
    EXPECT_EQ(itens->Columns[0]->Width(), itens->LarguraConteudo() - 7 - figuras);
    const int h = Pagina->VistaVenda->height();
    // 744 = 800 - 56, the whole body height.
    EXPECT_EQ(h, 744);
    // The buttons stand at the foot while the message line says nothing (above it while it
    // does: SaleLoadFailureAndReceipts).
    EXPECT_EQ(Pagina->VistaVenda->BotaoPdfVenda->geometry(), QRect(24, h - 68, 202, 44));
    // The PDF button sits at h - 68 and is 44 px tall, which leaves 24 px under it.
    EXPECT_TRUE(Pagina->VistaVenda->MensagemVenda->isHidden());

    // Open without payment, and paid with and without a date.
    struct TCaso {
        int linha;
        QString linha3;
    };
    for (const TCaso& c : {TCaso{1, "Em aberto: R$ 63,35"},
                           TCaso{3, "PAGA em 05/03/2026   ·   05/03/2026 10:00 · Pix · R$ 45,60"},
                           TCaso{4, "PAGA em 04/03/2026"}}) {
        // In the sorted list rows 1, 3 and 4 are v2, v4 and v3.
        Pagina->AbrirVenda(c.linha);
        EXPECT_EQ(Pagina->VistaVenda->LinhasVenda[2]->text(), c.linha3) << c.linha;
    }
    // Zeroing v4's pagoEm drops only the date after "PAGA"; the receipt still follows.
    Pagina->VistaPessoa->Compras[3].pagoEm = 0;
    Pagina->AbrirVenda(3);
    EXPECT_EQ(Pagina->VistaVenda->LinhasVenda[2]->text(),
              QStringLiteral("PAGA   ·   05/03/2026 10:00 · Pix · R$ 45,60"));

    // FecharVenda clears the purchase selection. VistaVenda->Fechar keeps row 0 selected, and a
    // click on that row opens it again.
    Pagina->FecharVenda();
    EXPECT_TRUE(Pagina->VistaVenda->isHidden());
    EXPECT_FALSE(Pagina->VistaVenda->VendaCarregada);
    EXPECT_EQ(Pagina->VistaPessoa->ListaCompras->ItemIndex(), -1);
    ClicarCompra(0);
    EXPECT_FALSE(Pagina->VistaVenda->isHidden()) << "the same purchase opens again";
    // So does a click on the row still selected.
    Pagina->VistaVenda->Fechar();
    ASSERT_EQ(Pagina->VistaPessoa->ListaCompras->ItemIndex(), 0);
    ClicarCompra(0);
    EXPECT_FALSE(Pagina->VistaVenda->isHidden()) << "a click on the selected row opens it";

    // A short body: the view fits it, the list of items gives way, and the total, the
    // buttons and the message stay inside. While the message line says nothing, the list has
    // its room under the buttons (68 px) for its rows.
    Pagina = std::make_unique<TPaginaCaderneta>();
    // 456 - 56 gives a 400-px body. The total's top sits at 400 - 104 = 296, and the list runs
    // from 172 for 400 - 284 = 116 px, ending at 288.
    Pagina->resize(1280, 456);
    Pagina->show();
    AbrirAna();
    Pagina->AbrirVenda(0);
    const int curta = Pagina->Painel->Corpo->height();
    EXPECT_EQ(Pagina->VistaVenda->geometry(), Pagina->Painel->Corpo->rect());
    EXPECT_EQ(Pagina->VistaVenda->TotalVenda->geometry().top(), curta - 172 + 68);
    EXPECT_EQ(Pagina->VistaVenda->ListaItensVenda->geometry(),
              QRect(24, 172, 412, curta - 352 + 68));
    EXPECT_LE(Pagina->VistaVenda->BotaoPdfVenda->geometry().bottom(), curta - 24);
    EXPECT_TRUE(Pagina->VistaVenda->MensagemVenda->isHidden());
    EXPECT_LE(Pagina->VistaVenda->MensagemVenda->geometry().bottom(), curta);

    // Another person closes the view.
    Pagina->AbrirPessoa(Pagina->Devedores[1]);
    // Opening Carlos hides the view and unloads the sale.
    EXPECT_TRUE(Pagina->VistaVenda->isHidden());
    EXPECT_FALSE(Pagina->VistaVenda->VendaCarregada);
}

TEST_F(VendaCaderneta, SaleLoadFailureAndReceipts) {
    // "[]" means no sale is found, so loading it fails.
    Mudar([&] { VendaJson = "[]"; });
    AbrirAna();
    Pagina->AbrirVenda(0);
    EXPECT_FALSE(Pagina->VistaVenda->VendaCarregada);
    EXPECT_TRUE(Pagina->VistaVenda->LinhasVenda[0]->text().isEmpty());
    EXPECT_TRUE(Pagina->VistaVenda->MensagemVenda->text().startsWith(
        QStringLiteral("Não consegui abrir a venda: ")));
    EXPECT_EQ(Cor(Pagina->VistaVenda->MensagemVenda), QStringLiteral("#e7000b"));
    // The message takes its line under the buttons.
    EXPECT_FALSE(Pagina->VistaVenda->MensagemVenda->isHidden());
    // With the message showing, the buttons move up to h - 136, 68 px higher than at the foot, and
    // the message sits below them.
    EXPECT_EQ(Pagina->VistaVenda->BotaoPdfVenda->y(), Pagina->VistaVenda->height() - 136);
    EXPECT_GT(Pagina->VistaVenda->MensagemVenda->y(),
              Pagina->VistaVenda->BotaoPdfVenda->geometry().bottom());
    // Without a loaded sale, neither button opens a file or a dialog.
    Pagina->VistaVenda->BaixarPdfVenda();
    Pagina->VistaVenda->ImprimirVenda();
    EXPECT_TRUE(Abertos.empty());
    EXPECT_EQ(Dialogos, 0) << "the buttons do nothing without a sale";

    // The later reply for the same path is the one the next AbrirVenda gets. The sale has no
    // forma_pagamento, so the payment line shows a dash.
    Api->Responder(
        "GET", kPedidos, 200,
        R"([{"id":"v1","total":2,"pedido_itens":[{"nome":"X","quantidade":1,"preco":2}]}])");
    Pagina->AbrirVenda(0);
    ASSERT_TRUE(Pagina->VistaVenda->VendaCarregada);
    EXPECT_EQ(Pagina->VistaVenda->LinhasVenda[1]->text(), QStringLiteral("Pagamento: —"));
    Pagina->VistaVenda->BaixarPdfVenda();
    ASSERT_EQ(Abertos.size(), 1u);
    EXPECT_EQ(Pagina->VistaVenda->MensagemVenda->text(),
              QStringLiteral("PDF aberto: dá pra salvar ou imprimir pelo leitor de PDF."));
    EXPECT_EQ(Cor(Pagina->VistaVenda->MensagemVenda), QStringLiteral("#0a8a3c"));
    // With no reader, the receipt reports in #e7000b and does not fall back to the print dialog,
    // unlike the statement.
    TemLeitor = false;
    Pagina->VistaVenda->BaixarPdfVenda();
    EXPECT_TRUE(
        Pagina->VistaVenda->MensagemVenda->text().contains(QStringLiteral("leitor de PDF")));
    EXPECT_EQ(Cor(Pagina->VistaVenda->MensagemVenda), QStringLiteral("#e7000b"));
    EXPECT_EQ(Dialogos, 0) << "no printer fall-back for the receipt";

    Pagina->VistaVenda->ImprimirVenda();
    EXPECT_EQ(Pagina->VistaVenda->MensagemVenda->text(),
              QStringLiteral("Venda enviada para a impressora."));
    // A cancelled print leaves the message as it was set before.
    AceitaImpressao = false;
    Pagina->VistaVenda->MensagemVenda->setText(QStringLiteral("antes"));
    Pagina->VistaVenda->ImprimirVenda();
    EXPECT_EQ(Pagina->VistaVenda->MensagemVenda->text(), QStringLiteral("antes")) << "cancelled";
}

// By keyboard the purchases are walked with the arrow keys, the focus mark round the current
// row (the marked rows share the selection's colour), and opened with Enter or Space: the
// sale takes the focus on "Voltar", which gives it back to the purchase's row. The rows'
// heights differ (a paid purchase takes three lines), so the mark follows each one's own.
TEST_F(VendaCaderneta, ThePurchasesAreWalkedByArrowsAndOpenedByEnterOrSpace) {
    const TMarcaFocoLigada marca;
    Pagina->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Pagina.get()));
    AbrirAna();
    TListView* l = Pagina->VistaPessoa->ListaCompras;
    ASSERT_GE(l->Items.Count(), 4);
    // Computes the row's rectangle in window coordinates. The mark must be on the list, cover the
    // row's centre, and be less than the row's height plus 8 tall, so that it surrounds one row
    // rather than the list.
    const auto marcaNaLinha = [&](int linha) {
        const QRect linhaNaJanela(
            l->mapTo(Pagina.get(),
                     QPoint(0, l->AlturaCabecalho + l->TopoLinha(linha) - l->Rolagem())),
            QSize(l->LarguraConteudo(), l->AlturaDaLinha(linha)));
        const QRect marca = RetanguloMarcaFoco();
        return ControleComMarcaFoco() == l && marca.contains(linhaNaJanela.center()) &&
               marca.height() < l->AlturaDaLinha(linha) + 8;
    };
    // Entered by Tab with no current row, the first becomes it and shows the mark at once.
    ASSERT_EQ(l->ItemIndex(), -1);
    // Entering by Tab with no current row makes row 0 current without opening its sale.
    l->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(l->ItemIndex(), 0);
    EXPECT_TRUE(marcaNaLinha(0));
    EXPECT_TRUE(Pagina->VistaVenda->isHidden()) << "entering the list opened a purchase";
    // Down moves one row at a time, and the mark follows each row's own height.
    for (int linha = 1; linha < 4; ++linha) {
        QTest::keyClick(l, Qt::Key_Down);
        EXPECT_EQ(l->ItemIndex(), linha);
        EXPECT_TRUE(Pagina->VistaVenda->isHidden()) << "Down opened purchase " << linha;
        EXPECT_TRUE(marcaNaLinha(linha)) << linha;
    }
    // Two Ups from row 3 leave row 1 current.
    QTest::keyClick(l, Qt::Key_Up);
    QTest::keyClick(l, Qt::Key_Up);
    ASSERT_EQ(l->ItemIndex(), 1);

    struct TCaso {
        Qt::Key abrir;
        Qt::Key voltar;
    };
    // Each key opens the sale in one case and closes it in the other. The focus must reach
    // "Voltar", then come back to the list on row 1.
    for (const TCaso& c :
         {TCaso{Qt::Key_Return, Qt::Key_Space}, TCaso{Qt::Key_Space, Qt::Key_Return}}) {
        SCOPED_TRACE(c.abrir == Qt::Key_Return ? "Enter" : "Space");
        QTest::keyClick(l, c.abrir);
        ASSERT_FALSE(Pagina->VistaVenda->isHidden());
        EXPECT_EQ(Pagina->VistaVenda->CompraAberta, 1);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return QApplication::focusWidget() == Pagina->VistaVenda->BotaoVoltarVenda; },
            2000))
            << "the sale covering the list took no focus";
        EXPECT_EQ(ControleComMarcaFoco(), Pagina->VistaVenda->BotaoVoltarVenda);
        QTest::keyClick(Pagina->VistaVenda->BotaoVoltarVenda, c.voltar);
        ASSERT_TRUE(Pagina->VistaVenda->isHidden());
        EXPECT_EQ(QApplication::focusWidget(), l) << "the focus went behind the drawer";
        EXPECT_EQ(l->ItemIndex(), 1);
        EXPECT_TRUE(marcaNaLinha(1));
    }
    // A click on "Voltar" leaves the list as it was before the click that opened the sale.
    ClicarCompra(2);
    // A mouse click on row 2 opens its sale, and a mouse click on "Voltar" then leaves no current
    // row, unlike the keyboard cases, which kept row 1.
    ASSERT_FALSE(Pagina->VistaVenda->isHidden());
    QTest::mouseClick(Pagina->VistaVenda->BotaoVoltarVenda, Qt::LeftButton, {},
                      Pagina->VistaVenda->BotaoVoltarVenda->rect().center());
    EXPECT_TRUE(Pagina->VistaVenda->isHidden());
    EXPECT_EQ(l->ItemIndex(), -1);
}

// The views the purchases' buttons open over them ("Pagamentos", "Pix", "Baixa", "Vale"), by
// the keyboard: each takes the focus, and its way back (Space on its back or cancel button)
// gives the focus to the button that opened it, not along Qt's chain behind the drawer.
TEST_F(VendaCaderneta, TheViewsOverThePurchasesGiveTheFocusBackToTheirButton) {
    const TMarcaFocoLigada marca;
    Pagina->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Pagina.get()));
    AbrirAna();
    TVistaPessoaCaderneta* pessoa = Pagina->VistaPessoa;
    TVistasCobrancaCaderneta* cobranca = Pagina->Cobranca;
    // Baixa and Vale open the same launch view, and both are left by its cancel button.
    struct TCaso {
        const char* Nome;
        QWidget* Botao;
        QWidget* Vista;
        QWidget* Voltar;
    } casos[] = {
        {"Pagamentos", pessoa->BotaoPagamentos, cobranca->PainelPagamentos,
         cobranca->BotaoVoltarPagamentos},
        {"Pix", pessoa->BotaoPix, cobranca->PainelCobranca, cobranca->BotaoVoltarCobranca},
        {"Baixa", pessoa->BotaoBaixa, Pagina->Lancamento, Pagina->Lancamento->BotaoCancelar},
        {"Vale", pessoa->BotaoVale, Pagina->Lancamento, Pagina->Lancamento->BotaoCancelar},
    };
    // For each case: focus the button, Space opens its view, the focus goes inside the view, Space
    // on the back button closes it, and the focus and mark return to the button.
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.Nome);
        ASSERT_TRUE(c.Botao->isVisible());
        c.Botao->setFocus(Qt::TabFocusReason);
        QTest::keyClick(c.Botao, Qt::Key_Space);
        ASSERT_TRUE(c.Vista->isVisible());
        QWidget* foco = QApplication::focusWidget();
        EXPECT_TRUE(foco && c.Vista->isAncestorOf(foco)) << "the view took no focus";
        c.Voltar->setFocus(Qt::TabFocusReason);
        QTest::keyClick(c.Voltar, Qt::Key_Space);
        ASSERT_FALSE(c.Vista->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), c.Botao) << "the focus went elsewhere";
        EXPECT_EQ(ControleComMarcaFoco(), c.Botao);
    }
}

TEST_F(VendaCaderneta, StatementFallsBackToPrinting) {
    // Nothing happens before a person is open.
    Pagina->VistaPessoa->ExtratoEmPdf();
    // With no person open, neither the PDF nor the print does anything.
    Pagina->VistaPessoa->ImprimirExtrato();
    EXPECT_TRUE(Abertos.empty());
    EXPECT_EQ(Dialogos, 0);

    AbrirAna();
    // With a reader, the PDF is opened once and the notice says so under "Pronto".
    Pagina->VistaPessoa->ExtratoEmPdf();
    ASSERT_EQ(Abertos.size(), 1u);
    EXPECT_EQ(Pagina->VistaPessoa->Aviso->TituloCartao(), QStringLiteral("Pronto"));
    EXPECT_EQ(Pagina->VistaPessoa->Aviso->TextoCartao(),
              QStringLiteral("PDF aberto. Escolha a impressora no leitor de PDF."));

    TemLeitor = false;
    // With no reader, the statement falls back to the print dialog and reports success.
    Pagina->VistaPessoa->ExtratoEmPdf();
    EXPECT_EQ(Dialogos, 1);
    EXPECT_EQ(Pagina->VistaPessoa->Aviso->TipoCartao(), tcSucesso);
    EXPECT_EQ(Pagina->VistaPessoa->Aviso->TextoCartao(),
              QStringLiteral("Extrato enviado para a impressora."));

    AceitaImpressao = false;
    // Cancelling that fallback hides the notice.
    Pagina->VistaPessoa->ExtratoEmPdf();
    EXPECT_EQ(Dialogos, 2);
    EXPECT_TRUE(Pagina->VistaPessoa->Aviso->isHidden()) << "cancelled: the notice goes away";

    // ImprimirExtrato goes straight to the dialog. A cancel keeps the earlier "antes" notice, and
    // an accept replaces it.
    Pagina->VistaPessoa->MostrarAviso(2, QStringLiteral("antes"));
    Pagina->VistaPessoa->ImprimirExtrato();
    EXPECT_EQ(Dialogos, 3);
    EXPECT_EQ(Pagina->VistaPessoa->Aviso->TextoCartao(), QStringLiteral("antes")) << "cancelled";
    AceitaImpressao = true;
    Pagina->VistaPessoa->ImprimirExtrato();
    EXPECT_EQ(Pagina->VistaPessoa->Aviso->TextoCartao(),
              QStringLiteral("Extrato enviado para a impressora."));
}

// ---------------------------------------------------------------------------------------------
// The icon button and the card values

TEST(BotaoIconeCaderneta, IconThenCaptionCentredOnTheButtonColour) {
    // By default the button is 132 by 40 with a 14-px bold font. The icon and its gap (25 px) plus
    // the caption's width w are centred, so x0 = (132 - (w + 25)) / 2.
    GarantirAplicacao();
    QWidget pai;
    pai.resize(200, 60);
    int cliques = 0;
    TBotaoIcone* b = CriarBotaoIcone(
        &pai, QStringLiteral("Baixa"), [&](TPainel*) { ++cliques; }, "M12 5v14M5 12h14");
    EXPECT_EQ(b->geometry(), QRect(0, 0, 132, 40));
    EXPECT_EQ(b->font().pixelSize(), 14);
    EXPECT_TRUE(b->font().bold());
    pai.show();
    const QImage img = b->grab().toImage();
    const int w = QFontMetrics(b->font()).horizontalAdvance(b->Legenda());
    const int x0 = (132 - (w + 25)) / 2;
    // A lightness above 200 counts as white.
    auto claro = [&](int x, int y) { return QColor(img.pixel(x, y)).lightness() > 200; };
    // The plus sign's bars cross at the icon's centre, (x0 + 9, 20).
    EXPECT_TRUE(claro(x0 + 9, 20));
    // Points 5 px above and 5 px left of the icon's centre fall on the two bars.
    EXPECT_TRUE(claro(x0 + 9, 15));
    EXPECT_TRUE(claro(x0 + 4, 20));
    // Blue before the icon, between icon and caption, and after the caption.
    EXPECT_EQ(QColor(img.pixel(x0 - 3, 20)), CorRGB(0x2E9CDB));
    EXPECT_EQ(QColor(img.pixel(x0 + 22, 6)), CorRGB(0x2E9CDB));
    EXPECT_EQ(QColor(img.pixel(x0 + 25 + w + 4, 20)), CorRGB(0x2E9CDB));
    // Counts the light pixels in the caption's box, which must be more than 20.
    int brancos = 0;
    for (int x = x0 + 25; x < x0 + 25 + w; ++x)
        for (int y = 10; y < 30; ++y)
            brancos += claro(x, y) ? 1 : 0;
    EXPECT_GT(brancos, 20) << "the caption is drawn in white";
    // A click on the button calls its handler once.
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(60, 20));
    EXPECT_EQ(cliques, 1);
}

TEST_F(PaginaCaderneta, CardValuesShrinkToFit) {
    // A total of 987654321,5 is too long for the total card at its full size.
    Mudar([&] {
        Devedores =
            R"({"ok":true,"devedores":[)" + Devedor("a", "cliente", "Rico", 987654321.5, 0) + "]}";
    });
    Pagina->Ativar();
    // Card 0's "1" keeps 32 px. Card 2 shrinks when the window narrows to 760, in even sizes no
    // smaller than 14, and above 14 its text fits within its width minus 4.
    EXPECT_EQ(Pagina->ValoresCartao[0]->font().pixelSize(), 32);
    const int grande = Pagina->ValoresCartao[2]->font().pixelSize();
    Pagina->resize(760, 800);
    const int pequeno = Pagina->ValoresCartao[2]->font().pixelSize();
    EXPECT_LT(pequeno, grande);
    EXPECT_GE(pequeno, 14);
    EXPECT_EQ(pequeno % 2, 0);
    if (pequeno > 14) {
        EXPECT_LE(QFontMetrics(Pagina->ValoresCartao[2]->font())
                      .horizontalAdvance(Pagina->ValoresCartao[2]->text()),
                  Pagina->ValoresCartao[2]->width() - 4);
    }
}

// ---------------------------------------------------------------------------------------------
// Demo hooks

TEST_F(PaginaCaderneta, DemoSteps) {
    Pagina->Ativar();
    // DemoPasso(1) opens Ana and marks her three open purchases. Step 5 moves to the paid tab and
    // Paula. After closing and tab 0, DemoSelecionarPessoa opens Ana.
    Pagina->DemoPasso(1);
    EXPECT_TRUE(Pagina->Painel->EstaAberto());
    EXPECT_EQ(Pagina->VistaPessoa->ListaCompras->ContarMarcados(), 3);
    Pagina->DemoPasso(5);
    EXPECT_EQ(Pagina->Aba, 3);
    EXPECT_EQ(Pagina->VistaPessoa->Pessoa.nome, "Paula Dias");
    Pagina->FecharPainel();
    Pagina->AoClicarAba(0);
    Pagina->DemoSelecionarPessoa();
    EXPECT_EQ(Pagina->VistaPessoa->Pessoa.nome, "Ana Souza");
    EXPECT_TRUE(Pagina->Painel->EstaAberto());
}

}  // namespace teste_ucadernetapg
