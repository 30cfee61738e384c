// The linking tab over the site stand-in: the choices' exact bodies, the tabs and their counts,
// row actions and their results, the bulk tie and its confirmation, the product search with its
// byte rule and dropped replies, and the pure geometry of the rows.
#include "ambiente.h"
#include "backend_teste.h"
#include "food/uifoodpg.h"
#include "food/uligar.h"
#include "modo_demo_teste.h"
#include "widgets/ucontroles.h"
#include "widgets/uinterruptor.h"
#include "widgets/upainellateral.h"

#include <QFontMetrics>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <thread>

namespace teste_uligar {

using namespace ov;
using namespace ov::teste;

// Every linking request is a POST to this path. The handler in SetUp routes replies by the body's
// "acao", and Corpos() keeps only requests whose path, without the query, equals this one.
const std::string kCaminhoLigar = "/api/pdv/ifood";

// Row 0 exact with a product, row 1 a guess, row 2 without a product, row 3 tied, row 4 tied by
// code (left out), row 5 exact by weight with an EAN and a picture.
const char* const kLigacoes =
    R"({"ok":true,"linhas":[)"
    R"({"nomeIfood":"Banana","itemId":"i0","categoria":"Frutas","imagem":"","ean":"","preco":4.5,"exata":true,)"
    R"("sugestao":{"id":"p0","codigo":"10","nome":"BANANA PRATA","preco":3.99,"peso":true}},)"
    R"({"nomeIfood":"Maçã","itemId":"i1","categoria":"Frutas","preco":6,"exata":false,)"
    R"("sugestao":{"id":"p1","codigo":"11","nome":"MACA FUJI","preco":5}},)"
    R"({"nomeIfood":"Jiló","itemId":"i2","categoria":"","preco":3,"sugestao":null},)"
    R"({"nomeIfood":"Alface","itemId":"i3","categoria":"Verduras","preco":2.5,"exata":false,)"
    R"("ligado":{"id":"p3","codigo":"13","nome":"ALFACE","preco":2}},)"
    R"({"nomeIfood":"Couve","itemId":"i4","peloCodigo":true,"exata":true,)"
    R"("sugestao":{"id":"p4","codigo":"14","nome":"COUVE","preco":2}},)"
    R"({"nomeIfood":"Uva \"Itália\"","itemId":"i5","categoria":"Frutas","imagem":"http://x/u.jpg","ean":"789","preco":12.345,"exata":true,)"
    R"("sugestao":{"id":"p5","codigo":"15","nome":"UVA ITALIA","preco":11,"peso":true}},)"
    R"(7]})";

// Each test gets a session without a company and a shown 1236x700 panel. The Site replies to
// linking POSTs per action from FRespostas. The bulk-tie confirmation is replaced by a hook, so no
// dialog ever opens.
class Ligar : public TTesteBackend {
protected:
    void SetUp() override {
        TTesteBackend::SetUp();
        GarantirAplicacao();
        EntrarSessaoTeste({.Empresa = std::nullopt});
        // The default list reply. A test that wants another list calls Definir again before the
        // panel asks for it.
        Definir("ligacoes", 200, kLigacoes);
        // The handler runs on the Site's thread, so it takes FTrava. It picks the first action
        // whose `"acao":"name"` text appears in the body. The closing quote in the pattern keeps
        // "ligar" from matching a "ligacoes" body.
        Site->ResponderCom("POST", kCaminhoLigar, [this](const TRequisicaoRecebida& r) {
            std::lock_guard trava(FTrava);
            for (const auto& [acao, resposta] : FRespostas)
                if (r.Corpo.find(R"("acao":")" + acao + "\"") != std::string::npos)
                    return Resposta(resposta.first, resposta.second);
            // Actions with no defined reply get a bare success. The first tie in
            // RowActionsAndTheirResults relies on this, since "ligar" is not defined then.
            return Resposta(200, R"({"ok":true})");
        });
        Painel = std::make_unique<TPainelLigar>();
        Painel->resize(1236, 700);
        Painel->show();
        // Records the row count the panel asks about and answers with Confirmar. This lets a test
        // refuse or accept the bulk tie without a modal box.
        Painel->PerguntarLigarTodos = [this](int n) {
            Perguntas.push_back(n);
            return Confirmar;
        };
    }
    void TearDown() override {
        // The panel is destroyed while the base fixture's Site still exists, because the base
        // teardown runs after it.
        Painel.reset();
        TTesteBackend::TearDown();
    }
    // Assigning through the map replaces any earlier reply for the same action, so the latest
    // Definir wins.
    void Definir(const std::string& acao, int status, std::string corpo) {
        std::lock_guard trava(FTrava);
        FRespostas[acao] = {status, std::move(corpo)};
    }
    // Lets the job's end event come until the panel's slot is free.
    void Esperar() {
        // A fatal gtest assertion inside a helper only leaves the helper, so the calling test
        // carries on after a 10 s timeout.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !Painel->Ocupado(); }, 10000));
    }
    // Forgets the list request, so Corpos() afterwards holds only what the test itself triggers.
    void Carregado() {
        Painel->Ativar();
        Esperar();
        Site->EsquecerRequisicoes();
    }
    // Returns the bodies in the order they were sent; requests to other paths are skipped.
    std::vector<std::string> Corpos() const {
        std::vector<std::string> r;
        for (const auto& q : Site->Requisicoes())
            if (q.CaminhoSemConsulta() == kCaminhoLigar) r.push_back(q.Corpo);
        return r;
    }
    std::vector<std::string> NomesVisiveis() const {
        std::vector<std::string> r;
        // Visiveis holds indices into Linhas, in display order.
        for (int i : Painel->Visiveis)
            r.push_back(Painel->Linhas[static_cast<size_t>(i)].nomeIfood);
        return r;
    }
    QString Status() const { return Painel->Status->text(); }

    std::unique_ptr<TPainelLigar> Painel;
    std::vector<int> Perguntas;
    // Starts false, so the first LigarTodosCertos of a test is refused unless the test flips it.
    bool Confirmar = false;

private:
    // Guards FRespostas, which the test thread writes and the Site's handler reads.
    std::mutex FTrava;
    // Maps an action name to the HTTP status and body returned for it.
    std::map<std::string, std::pair<int, std::string>> FRespostas;
};

// --- pure rules
// -----------------------------------------------------------------------------------

TEST(RegrasLigar, ChoicesInTheBackendsOrder) {
    // Fields go out in one fixed order. The second argument picks the choice: 1 ties to the given
    // product, 2 creates a new one (produtoId null, novo true), and 0 unties (produtoId null, novo
    // false). An empty imagem or ean is sent as null, while a set one is sent as a string.
    TLinhaLig l;
    l.nomeIfood = "Uva \"Itália\"";
    l.itemId = "i5";
    l.categoria = "Frutas";
    l.preco = 12.345;  // sent as 12.34: the one money rounding, halves to even
    l.produto = {"p5", "15", "UVA", 11, true, true};
    EXPECT_EQ(
        MontarEscolhaLig(l, 1, l.produto),
        R"({"nomeIfood":"Uva \"Itália\"","itemId":"i5","produtoId":"p5","preco":12.34,"imagem":null,"categoria":"Frutas","ean":null,"novo":false})");
    l.imagem = "http://x/u.jpg";
    l.ean = "789";
    EXPECT_EQ(
        MontarEscolhaLig(l, 2, l.produto),
        R"({"nomeIfood":"Uva \"Itália\"","itemId":"i5","produtoId":null,"preco":12.34,"imagem":"http://x/u.jpg","categoria":"Frutas","ean":"789","novo":true})");
    EXPECT_EQ(
        MontarEscolhaLig(l, 0, l.produto),
        R"({"nomeIfood":"Uva \"Itália\"","itemId":"i5","produtoId":null,"preco":12.34,"imagem":"http://x/u.jpg","categoria":"Frutas","ean":"789","novo":false})");
    // Tying without a product sends no id.
    EXPECT_NE(MontarEscolhaLig(l, 1, TProdLig{}).find(R"("produtoId":null)"), std::string::npos);
}

TEST(RegrasLigar, TabsButtonsAndColumns) {
    const struct {
        int Estado;
        bool Exata, PeloCodigo;
        bool Abas[4];
    } casos[] = {{0, true, false, {true, false, false, true}},
                 {0, false, false, {false, true, false, true}},
                 {1, true, false, {false, false, true, true}},
                 {2, false, false, {false, false, true, true}},
                 {0, true, true, {false, false, false, false}},
                 {1, false, true, {false, false, false, false}}};
    for (const auto& c : casos) {
        TLinhaLig l;
        l.estado = c.Estado;
        l.exata = c.Exata;
        l.peloCodigo = c.PeloCodigo;
        for (int a = 0; a < 4; ++a)
            EXPECT_EQ(PassaNaAbaLig(l, a), c.Abas[a]) << c.Estado << c.Exata << c.PeloCodigo << a;
    }

    TLinhaLig l;
    // Collects action codes in button order. Seen here and below: 1 searches (Procurar/Trocar), 2
    // ties, 3 creates ("Novo"), 4 unties.
    const auto acoes = [](const TBotoesLig& b) {
        std::vector<int> r;
        for (const TBotaoLig& x : b)
            r.push_back(x.Acao);
        return r;
    };
    // Nothing proposed: "Novo" and "Procurar".
    TBotoesLig b = MontarBotoesLig(l, 1000, 78);
    EXPECT_EQ(acoes(b), (std::vector<int>{3, 1}));
    EXPECT_EQ(b[0].Retangulo, (TRetangulo{898, 100, 978, 134}));
    EXPECT_EQ(b[1].Retangulo, (TRetangulo{790, 100, 890, 134}));
    EXPECT_EQ(b[1].Legenda, QStringLiteral("Procurar"));
    l.produto.existe = true;
    // With a product, the tie button takes 810–890 between "Novo" and Trocar. The legend of action
    // 1 changes from Procurar to Trocar.
    b = MontarBotoesLig(l, 1000, 0);
    EXPECT_EQ(acoes(b), (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(b[2].Legenda, QStringLiteral("Trocar"));
    EXPECT_EQ(b[2].Retangulo, (TRetangulo{702, 22, 802, 56}));
    l.estado = 1;
    // A tied row offers untie and Trocar. Here Trocar spans 780–870, 90 px rather than 100.
    b = MontarBotoesLig(l, 1000, 0);
    EXPECT_EQ(acoes(b), (std::vector<int>{4, 1}));
    EXPECT_EQ(b[1].Retangulo, (TRetangulo{780, 22, 870, 56}));
    l.estado = 2;
    // Created rows (state 2) and rows being saved show no buttons.
    EXPECT_TRUE(MontarBotoesLig(l, 1000, 0).empty());
    l.estado = 0;
    l.salvando = true;
    EXPECT_TRUE(MontarBotoesLig(l, 1000, 0).empty());

    // Narrow, the product column starts early enough to keep its 260 px before the buttons,
    // down to the item column's 200 px of text.
    EXPECT_EQ(ColunaProdutoLig(600), 228);
    EXPECT_EQ(ColunaProdutoLig(766), 228);
    EXPECT_EQ(ColunaProdutoLig(900), 328);
    EXPECT_EQ(ColunaProdutoLig(1252), 471);
    // The guess pill only where it fits before the buttons.
    TRetangulo r;
    // The pill starts 10 px after the text end (300+100 → 410), is 110 wide and 18 tall, and sits
    // 40 below the row top (78 → 118). Its right edge 520 must stay below the limit: 521 fits, 520
    // does not.
    EXPECT_TRUE(PilulaPalpiteLig(300, 100, 521, 78, r));
    EXPECT_EQ(r, (TRetangulo{410, 118, 520, 136}));
    EXPECT_FALSE(PilulaPalpiteLig(300, 100, 520, 78, r));

    // The demo panel writes a different hint for two results ("Clique no certo."), as
    // MenuEditingAndLinkingStayLocal shows.
    EXPECT_EQ(DicaResultadosLig(0), QStringLiteral("Nenhum produto com esse nome ou código."));
    EXPECT_EQ(DicaResultadosLig(1), QStringLiteral("1 produto. Clique nele pra ligar."));
    EXPECT_EQ(DicaResultadosLig(3), QStringLiteral("3 produtos. Clique no certo pra ligar."));
}

// --- the panel
// ---------------------------------------------------------------------------------------

TEST_F(Ligar, LoadingTabsAndCounts) {
    // The reading status is set at once, before the job's reply arrives.
    Painel->Ativar();
    EXPECT_EQ(Status(), QStringLiteral("Lendo o cardápio do iFood…"));
    Esperar();
    ASSERT_EQ(Corpos().size(), 1u);
    EXPECT_EQ(Corpos()[0], R"({"acao":"ligacoes"})");
    EXPECT_TRUE(Painel->Carregado);
    EXPECT_TRUE(Status().isEmpty());
    ASSERT_EQ(Painel->Linhas.size(), 7u);
    EXPECT_EQ(Painel->Linhas[3].estado, 1);
    EXPECT_EQ(Painel->Linhas[3].produto.id, "p3");
    EXPECT_TRUE(Painel->Linhas[6].nomeIfood.empty());  // not an object: an empty row
    EXPECT_EQ(Painel->Aba, 0);
    // Certos holds rows 0 and 5 only. Row 4 is exact but tied by code.
    EXPECT_EQ(NomesVisiveis(), (std::vector<std::string>{"Banana", "Uva \"Itália\""}));
    const char* legendas[4] = {"Certos · 2", "Pra conferir · 3", "Feitos · 1", "Todos · 6"};
    for (int a = 0; a < 4; ++a)
        EXPECT_EQ(Painel->Abas[a]->Legenda(), QString::fromUtf8(legendas[a]));
    EXPECT_TRUE(Painel->Barra->isVisible());
    EXPECT_EQ(Painel->TextoBarra->text(),
              QStringLiteral("2 itens batem em tudo com um produto do sistema (nome, marca, "
                             "tamanho e preço)."));
    EXPECT_EQ(Painel->Abas[0]->y(), 118);
    // Item search and tabs.
    Painel->EscolherAba(3);
    // The item filter trims spaces and ignores case, including the accented letter: " MAÇ " finds
    // "Maçã".
    Painel->CampoItem->setText(QStringLiteral(" MAÇ "));
    EXPECT_EQ(NomesVisiveis(), (std::vector<std::string>{"Maçã"}));
    Painel->CampoItem->clear();
    EXPECT_EQ(Painel->Visiveis.size(), 6u);
    // Activating again asks nothing more.
    Painel->Ativar();
    EXPECT_FALSE(Painel->Ocupado());
    EXPECT_EQ(Corpos().size(), 1u);

    // Without exact rows the first tab is "Pra conferir"; a failed list asks again next time.
    TPainelLigar outro;
    outro.resize(1000, 600);
    // A failed list shows the server's erro and leaves Carregado false, so the next Ativar asks
    // again.
    Definir("ligacoes", 500, R"({"ok":false,"erro":"iFood fora."})");
    outro.Ativar();
    ASSERT_TRUE(QTest::qWaitFor([&outro] { return !outro.Ocupado(); }, 10000));
    EXPECT_EQ(outro.Status->text(), QStringLiteral("iFood fora."));
    EXPECT_FALSE(outro.Carregado);
    Definir(
        "ligacoes", 200,
        R"({"ok":true,"linhas":[{"nomeIfood":"A","exata":true,"peloCodigo":true},{"nomeIfood":"B"}]})");
    outro.Ativar();
    ASSERT_TRUE(QTest::qWaitFor([&outro] { return !outro.Ocupado(); }, 10000));
    EXPECT_EQ(outro.Aba, 1);
    EXPECT_FALSE(outro.Barra->isVisibleTo(&outro));
}

// In the room a 1024x600 window leaves the panel (814 x 356) the list keeps three rows in view:
// the intro leaves, and the status line speaks in the bar's text's place. Taller, the intro
// and the status line's own row come back.
TEST_F(Ligar, AShortPageKeepsThreeRowsOfTheList) {
    Carregado();
    Painel->EscolherAba(3);
    Painel->resize(814, 356);
    // Reajustar takes the width and redoes the layout for the new height.
    Painel->Reajustar(814);
    // Checks one status text at this size: three 78 px rows in view, the list inside the panel,
    // the order bar → tabs → list, and the status shown in the bar in place of the bar's text
    // without covering the bulk-tie button.
    auto conferir = [&](const QString& status) {
        SCOPED_TRACE(status.toStdString());
        Painel->MostrarStatus(status, false);
        const QRect lista = Painel->Lista->geometry();
        EXPECT_GE(lista.height(), 3 * 78);
        EXPECT_LE(lista.bottom() + 1, Painel->height());
        EXPECT_FALSE(Painel->Intro->isVisible());
        EXPECT_TRUE(Painel->Barra->isVisible());
        EXPECT_GE(Painel->Abas[0]->y(), Painel->Barra->geometry().bottom() + 1);
        EXPECT_GE(lista.top(), Painel->Abas[0]->geometry().bottom() + 1);
        EXPECT_EQ(Painel->Status->isVisible(), !status.isEmpty());
        EXPECT_EQ(Painel->TextoBarra->isVisible(), status.isEmpty());
        if (!status.isEmpty()) {
            const QRect s = Painel->Status->geometry();
            // The button is mapped into the panel's coordinates, so both rectangles are compared
            // in one frame.
            const QRect botao(Painel->BotaoLigarTodos->mapTo(Painel.get(), QPoint(0, 0)),
                              Painel->BotaoLigarTodos->size());
            EXPECT_TRUE(Painel->Barra->geometry().contains(s));
            EXPECT_FALSE(s.intersects(botao));
        }
    };
    conferir(QString());
    conferir(QStringLiteral("“Banana” ligado."));
    Painel->resize(814, 700);
    Painel->Reajustar(814);
    // At 700 px the intro and bar text return. The status gets its own row 44 px below the tabs,
    // and the list starts 68 px below them.
    EXPECT_TRUE(Painel->Intro->isVisible());
    EXPECT_TRUE(Painel->TextoBarra->isVisible());
    EXPECT_EQ(Painel->Status->y(), Painel->Abas[0]->y() + 44);
    EXPECT_EQ(Painel->Lista->y(), Painel->Abas[0]->y() + 68);
}

TEST_F(Ligar, RowActionsAndTheirResults) {
    Carregado();
    // Tie the exact row 0.
    Painel->ExecutarAcao(0, 2);
    EXPECT_TRUE(Painel->Linhas[0].salvando);
    // A second action while the first runs.
    Painel->ExecutarAcao(5, 3);
    EXPECT_EQ(Status(), QStringLiteral("Aguarde: ainda falando com o iFood…"));
    EXPECT_FALSE(Painel->Linhas[5].salvando);
    Esperar();
    ASSERT_EQ(Corpos().size(), 1u);
    EXPECT_EQ(
        Corpos()[0],
        R"({"acao":"ligar","escolhas":[{"nomeIfood":"Banana","itemId":"i0","produtoId":"p0","preco":4.50,"imagem":null,"categoria":"Frutas","ean":null,"novo":false}]})");
    EXPECT_EQ(Painel->Linhas[0].estado, 1);
    EXPECT_FALSE(Painel->Linhas[0].salvando);
    EXPECT_EQ(Status(), QStringLiteral("“Banana” ligado."));
    // Feitos goes from 1 to 2 because row 0 now has state 1.
    EXPECT_EQ(Painel->Abas[2]->Legenda(), QStringLiteral("Feitos · 2"));

    // A creation the server made nothing of: its first failure, or "Não cadastrou.".
    const struct {
        const char* Resposta;
        int Estado;
        const char* Erro;
        const char* Status;
    } criacoes[] = {
        {R"({"ok":true,"criados":0,"falhas":["Sem categoria no sistema."]})", 0,
         "Sem categoria no sistema.", ""},
        {R"({"ok":true,"criados":0})", 0, "Não cadastrou.", ""},
        {R"({"ok":false,"erro":"Recusado."})", 0, "Recusado.", ""},
        {R"({"ok":true,"criados":1})", 2, "", "“Jiló” cadastrado e ligado."},
    };
    for (const auto& c : criacoes) {
        // Index 6 is the first letter after `{"ok":`, so replies with "ok":false are served as 422
        // and the rest as 200.
        Definir("ligar", c.Resposta[6] == 'f' ? 422 : 200, c.Resposta);
        // Cleared each round, so an empty expected status shows that the reply wrote none.
        Painel->Status->clear();
        Site->EsquecerRequisicoes();
        Painel->ExecutarAcao(2, 3);
        Esperar();
        ASSERT_EQ(Corpos().size(), 1u);
        EXPECT_EQ(
            Corpos()[0],
            R"({"acao":"ligar","escolhas":[{"nomeIfood":"Jiló","itemId":"i2","produtoId":null,"preco":3.00,"imagem":null,"categoria":"","ean":null,"novo":true}]})");
        EXPECT_EQ(Painel->Linhas[2].estado, c.Estado) << c.Resposta;
        EXPECT_EQ(Painel->Linhas[2].erro, c.Erro);
        EXPECT_EQ(Status(), QString::fromUtf8(c.Status));
    }

    // Untying goes back by exata: the tied guess to "Pra conferir", the exact one to "Certos".
    Definir("ligar", 200, R"({"ok":true})");
    Site->EsquecerRequisicoes();
    Painel->ExecutarAcao(3, 4);
    Esperar();
    EXPECT_EQ(
        Corpos()[0],
        R"({"acao":"ligar","escolhas":[{"nomeIfood":"Alface","itemId":"i3","produtoId":null,"preco":2.50,"imagem":null,"categoria":"Verduras","ean":null,"novo":false}]})");
    EXPECT_EQ(Painel->Linhas[3].estado, 0);
    EXPECT_EQ(Status(), QStringLiteral("“Alface” desligado."));
    EXPECT_TRUE(PassaNaAbaLig(Painel->Linhas[3], 1));
    Painel->ExecutarAcao(0, 4);
    Esperar();
    EXPECT_TRUE(PassaNaAbaLig(Painel->Linhas[0], 0));
}

TEST_F(Ligar, BulkTieAsksFirst) {
    Carregado();
    // With Confirmar false the hook refuses: it was asked about 2 rows, nothing was sent and the
    // panel stayed idle.
    Painel->LigarTodosCertos();
    EXPECT_EQ(Perguntas, (std::vector<int>{2}));
    EXPECT_TRUE(Corpos().empty());
    EXPECT_FALSE(Painel->Ocupado());

    Confirmar = true;
    Painel->LigarTodosCertos();
    // Both Certos rows are marked at once. Row 4, exact but tied by code, is not.
    EXPECT_EQ(Status(), QStringLiteral("Ligando 2 itens…"));
    EXPECT_TRUE(Painel->Linhas[0].salvando);
    EXPECT_TRUE(Painel->Linhas[5].salvando);
    EXPECT_FALSE(Painel->Linhas[4].salvando);
    Esperar();
    ASSERT_EQ(Corpos().size(), 1u);
    EXPECT_EQ(
        Corpos()[0],
        R"({"acao":"ligar","escolhas":[{"nomeIfood":"Banana","itemId":"i0","produtoId":"p0","preco":4.50,"imagem":null,"categoria":"Frutas","ean":null,"novo":false},)"
        R"({"nomeIfood":"Uva \"Itália\"","itemId":"i5","produtoId":"p5","preco":12.34,"imagem":"http://x/u.jpg","categoria":"Frutas","ean":"789","novo":false}]})");
    EXPECT_EQ(Status(), QStringLiteral("2 itens ligados."));
    EXPECT_EQ(Painel->Linhas[0].estado, 1);
    EXPECT_EQ(Painel->Linhas[5].estado, 1);
    EXPECT_EQ(Painel->Linhas[4].estado, 0);
    // With Certos now empty the bar hides, and the pending choices are cleared.
    EXPECT_FALSE(Painel->Barra->isVisible());
    EXPECT_TRUE(Painel->Escolhas.empty());

    // A refused bulk tie keeps the rows.
    Painel->ExecutarAcao(0, 4);
    Esperar();
    Definir("ligar", 500, R"({"ok":false,"erro":"Falhou."})");
    Painel->LigarTodosCertos();
    Esperar();
    EXPECT_EQ(Status(), QStringLiteral("Falhou."));
    // On a refusal the row keeps its state and its saving mark is cleared.
    EXPECT_EQ(Painel->Linhas[0].estado, 0);
    EXPECT_FALSE(Painel->Linhas[0].salvando);
}

TEST_F(Ligar, ProductSearch) {
    Carregado();
    // Action 1 opens the search box for row 2. Its title says "Trocar" even though this row has no
    // product.
    Painel->ExecutarAcao(2, 1);
    EXPECT_EQ(Painel->LinhaProcura, 2);
    EXPECT_TRUE(Painel->Caixa->isVisible());
    EXPECT_EQ(Painel->TituloCaixa->text(), QStringLiteral("Trocar o produto de “Jiló”"));
    EXPECT_EQ(Painel->DicaProcura->text(), QStringLiteral("Digite pelo menos 2 letras."));
    // The open box takes 260 px above the list.
    EXPECT_EQ(Painel->Lista->y(), 118 + 68 + 260);

    // One letter: nothing is asked; "é" is two bytes and is searched.
    Painel->CampoProduto->setText(QStringLiteral(" j "));
    // Typing only starts the delay timer. The test calls AoTimerBusca itself instead of waiting,
    // and the slot stops the timer.
    EXPECT_TRUE(Painel->TimerBusca->isActive());
    Painel->AoTimerBusca();
    EXPECT_FALSE(Painel->TimerBusca->isActive());
    EXPECT_EQ(Painel->DicaProcura->text(), QStringLiteral("Digite pelo menos 2 letras."));
    EXPECT_TRUE(Corpos().empty());
    Definir(
        "buscar_produto", 200,
        R"({"ok":true,"produtos":[{"id":"p9","codigo":"19","nome":"JILO","preco":8.5,"peso":true}]})");
    Painel->CampoProduto->setText(QStringLiteral("é"));
    Painel->AoTimerBusca();
    EXPECT_EQ(Painel->DicaProcura->text(), QStringLiteral("Procurando…"));
    // The user types on while it runs: the reply is dropped and the search runs again.
    Painel->CampoProduto->setText(QStringLiteral("jil"));
    Painel->TimerBusca->stop();
    Esperar();
    // The reply for "é" came after the text changed, so it was discarded.
    EXPECT_TRUE(Painel->Resultados.empty());
    EXPECT_TRUE(Painel->TimerBusca->isActive());
    Painel->AoTimerBusca();
    Esperar();
    ASSERT_EQ(Corpos().size(), 2u);
    EXPECT_EQ(Corpos()[0], R"({"acao":"buscar_produto","termo":"é"})");
    EXPECT_EQ(Corpos()[1], R"({"acao":"buscar_produto","termo":"jil"})");
    ASSERT_EQ(Painel->Resultados.size(), 1u);
    EXPECT_EQ(Painel->DicaProcura->text(), QStringLiteral("1 produto. Clique nele pra ligar."));

    // A click on the result ties the row at once.
    Site->EsquecerRequisicoes();
    // y=10 falls in the first 34 px result row. The click closes the box and sends the tie at
    // once, without a confirmation.
    QTest::mouseClick(Painel->ListaRes, Qt::LeftButton, {}, QPoint(40, 10));
    EXPECT_EQ(Painel->LinhaProcura, -1);
    EXPECT_FALSE(Painel->Caixa->isVisible());
    Esperar();
    ASSERT_EQ(Corpos().size(), 1u);
    EXPECT_NE(Corpos()[0].find(R"("produtoId":"p9")"), std::string::npos);
    EXPECT_EQ(Painel->Linhas[2].estado, 1);
    // The row now shows the chosen product instead of its missing guess.
    EXPECT_EQ(Painel->Linhas[2].produto.nome, "JILO");

    // A failed search puts its text into the hint; "Cancelar" closes the box.
    Definir("buscar_produto", 500, R"({"ok":false,"erro":"Busca fora."})");
    Painel->ExecutarAcao(1, 1);
    Painel->CampoProduto->setText(QStringLiteral("maca"));
    Painel->AoTimerBusca();
    Esperar();
    // A failed search puts the server's erro into the hint instead of a count.
    EXPECT_EQ(Painel->DicaProcura->text(), QStringLiteral("Busca fora."));
    // Calls the button's click callback directly, as a mouse press would.
    Painel->BotaoCancelar->AoClicar(Painel->BotaoCancelar);
    EXPECT_EQ(Painel->LinhaProcura, -1);
    EXPECT_FALSE(Painel->TimerBusca->isActive());
    // Closing the box stops the pending timer and gives the list back its 260 px.
    EXPECT_EQ(Painel->Lista->y(), 118 + 68);
}

// A search typed while a tie is being sent waits for the tie's result and then runs by itself:
// no timer keeps asking in the meantime.
TEST_F(Ligar, ASearchTypedWhileATieIsSentRunsWhenTheTieEnds) {
    Carregado();
    Definir(
        "buscar_produto", 200,
        R"({"ok":true,"produtos":[{"id":"p9","codigo":"19","nome":"JILO","preco":8.5,"peso":true}]})");
    Painel->ExecutarAcao(2, 1);
    // The tie makes the panel busy before the search is typed.
    Painel->ExecutarAcao(0, 2);
    ASSERT_TRUE(Painel->Ocupado());
    Painel->CampoProduto->setText(QStringLiteral("jil"));
    Painel->AoTimerBusca();
    // A search asked for while busy is held: it neither sends nor restarts the timer.
    EXPECT_FALSE(Painel->TimerBusca->isActive());
    Esperar();
    // The held search is sent by itself after the tie, in that order.
    ASSERT_EQ(Corpos().size(), 2u);
    EXPECT_NE(Corpos()[0].find(R"("acao":"ligar")"), std::string::npos);
    EXPECT_EQ(Corpos()[1], R"({"acao":"buscar_produto","termo":"jil"})");
    ASSERT_EQ(Painel->Resultados.size(), 1u);
    EXPECT_EQ(Painel->DicaProcura->text(), QStringLiteral("1 produto. Clique nele pra ligar."));

    // Closing the box drops a search still waiting for its turn.
    Site->EsquecerRequisicoes();
    Painel->ExecutarAcao(1, 1);
    Painel->ExecutarAcao(0, 2);
    Painel->CampoProduto->setText(QStringLiteral("maca"));
    Painel->AoTimerBusca();
    // Closing the box before the tie ends discards the held search, so only the tie is sent.
    Painel->FecharProcura();
    Esperar();
    ASSERT_EQ(Corpos().size(), 1u);
    EXPECT_NE(Corpos()[0].find(R"("acao":"ligar")"), std::string::npos);
}

TEST_F(Ligar, TheResultsListShowsWholeRowsAndPicksTheRowPressed) {
    Carregado();
    Painel->ExecutarAcao(2, 1);
    ASSERT_TRUE(Painel->Caixa->isVisible());
    Painel->Resultados.clear();
    for (int i = 0; i < 6; ++i)
        Painel->Resultados.push_back({"r" + std::to_string(i), std::to_string(100 + i),
                                      "PRODUTO " + std::to_string(i), 2.5, false, true});
    TListaRes* lista = Painel->ListaRes;
    lista->update();
    // 150 px hold four whole rows of 34; the rest is not drawn and the box does not scroll.
    ASSERT_EQ(lista->height(), 150);
    EXPECT_EQ(lista->QuantidadeLinhas(), 4);
    EXPECT_EQ(lista->AlturaConteudo(), 4 * kAlturaLinhaRes);
    EXPECT_EQ(lista->LinhaEm(kAlturaLinhaRes + 5), 1);
    // y=141 is inside the 150 px widget but past the fourth row, so it maps to no row.
    EXPECT_EQ(lista->LinhaEm(4 * kAlturaLinhaRes + 5), -1);
    // Two moves: the pointer may already stand where the second one goes.
    QTest::mouseMove(lista, QPoint(60, 5));
    EXPECT_EQ(lista->LinhaSobMouse(), 0);
    QTest::mouseMove(lista, QPoint(60, kAlturaLinhaRes + 5));
    EXPECT_EQ(lista->LinhaSobMouse(), 1);
    // The pointer over a result row shows a hand cursor.
    EXPECT_EQ(lista->cursor().shape(), Qt::PointingHandCursor);

    Site->EsquecerRequisicoes();
    QTest::mouseClick(lista, Qt::LeftButton, {}, QPoint(60, kAlturaLinhaRes + 5));
    EXPECT_EQ(Painel->LinhaProcura, -1);
    Esperar();
    ASSERT_EQ(Corpos().size(), 1u);
    // The second row, pressed at y 39, is the one tied.
    EXPECT_NE(Corpos()[0].find(R"("produtoId":"r1")"), std::string::npos);
}

TEST_F(Ligar, RowButtonsByMouse) {
    Carregado();
    // Row 0 ("Banana") is the first row of "Certos": its "Novo" button is the rightmost.
    const int W = Painel->Lista->width();
    // Offset 0 because row 0 is the first visible row. The order is {3, 2, 1}, so b[1] is the tie
    // button.
    const TBotoesLig b = MontarBotoesLig(Painel->Linhas[0], W, 0);
    ASSERT_EQ(b.size(), 3u);
    QTest::mouseClick(Painel->Lista, Qt::LeftButton, {}, b[1].Retangulo.ParaQRect().center());
    EXPECT_TRUE(Painel->Linhas[0].salvando);
    Esperar();
    ASSERT_EQ(Corpos().size(), 1u);
    EXPECT_NE(Corpos()[0].find(R"("produtoId":"p0")"), std::string::npos);
    // Between the buttons nothing happens.
    QTest::mouseClick(Painel->Lista, Qt::LeftButton, {}, QPoint(20, 30));
    EXPECT_FALSE(Painel->Ocupado());
}

// A row's buttons say what they do while the pointer rests on them; the product search's
// caption says it itself.
TEST_F(Ligar, RowButtonsSayWhatTheyDo) {
    Carregado();
    // Shows the panel again so the tooltip can appear over it.
    Painel->show();
    const TBotoesLig b = MontarBotoesLig(Painel->Linhas[0], Painel->Lista->width(), 0);
    ASSERT_EQ(b.size(), 3u);
    for (const TBotaoLig& botao : b) {
        SCOPED_TRACE(botao.Legenda.toStdString());
        const QPoint ponto = botao.Retangulo.ParaQRect().center();
        QTest::mouseMove(Painel->Lista, ponto);
        // Sends the tooltip event directly rather than waiting for the hover delay.
        QHelpEvent dica(QEvent::ToolTip, ponto, Painel->Lista->mapToGlobal(ponto));
        QApplication::sendEvent(Painel->Lista, &dica);
        const QString esperado = DicaAcaoLig(botao.Acao);
        // Only action 1 (Procurar/Trocar) has no tooltip; its event is left unaccepted.
        EXPECT_EQ(esperado.isEmpty(), botao.Acao == 1);
        EXPECT_EQ(dica.isAccepted(), !esperado.isEmpty());
        if (!esperado.isEmpty()) {
            EXPECT_TRUE(QToolTip::isVisible());
            EXPECT_EQ(QToolTip::text(), esperado);
        }
    }
}

TEST_F(Ligar, TheGuessPillOnlyWhereItFits) {
    Carregado();
    // In Pra conferir the first row is "Maçã", a guess with product code 11 at R$ 5,00.
    Painel->EscolherAba(1);
    ASSERT_EQ(Painel->Linhas[static_cast<size_t>(Painel->Visiveis[0])].nomeIfood, "Maçã");
    // Counts pixels of the pill's fill within the first row's height of the list image.
    const auto contarPilula = [&] {
        const QImage imagem = Painel->Lista->grab().toImage();
        int n = 0;
        for (int y = 0; y < kAlturaLinhaLig; ++y)
            for (int x = 0; x < imagem.width(); ++x)
                if ((imagem.pixel(x, y) & 0xFFFFFF) == 0xFFF4D6) ++n;
        return n;
    };
    // Wide: the pill sits after the product's code and price.
    const int W = Painel->Lista->width();
    const TLinhaLig& l = Painel->Linhas[static_cast<size_t>(Painel->Visiveis[0])];
    const TBotoesLig botoes = MontarBotoesLig(l, W, 0);
    const int d = ColunaProdutoLig(W);
    // Measures the code-and-price line in the font the row uses, which is where the pill starts
    // after.
    const int texto =
        QFontMetrics(FonteKit(12, 0)).horizontalAdvance(QStringLiteral("código 11 · R$ 5,00"));
    TRetangulo r;
    // botoes.back() is the leftmost button, since buttons are laid right to left. The pill must
    // end before its left edge minus 14.
    ASSERT_TRUE(PilulaPalpiteLig(d, texto, botoes.back().Retangulo.Esquerda - 14, 0, r));
    const QImage imagem = Painel->Lista->grab().toImage();
    // A point 6 px in and 9 px down falls inside the 110x18 pill.
    EXPECT_EQ(imagem.pixel(r.Esquerda + 6, r.Topo + 9) & 0xFFFFFF, 0xFFF4D6u);
    EXPECT_GT(contarPilula(), 100);
    // Narrow: the buttons leave no room, no pill.
    Painel->resize(700, 700);
    Painel->Reajustar(700);
    // At 700 px the buttons leave no room, so no pixel of the pill's colour is drawn.
    EXPECT_EQ(contarPilula(), 0);
}

TEST_F(Ligar, TheFoodPageShowsThePanel) {
    // Clears the shared iFood state before and after, so it does not leak between tests.
    LimparEstadoIfood();
    Definir("cardapio", 200, R"({"ok":true,"painel":{"categorias":[]}})");
    TPaginaIfood pagina;
    pagina.resize(1300, 800);
    pagina.show();
    pagina.DefinirEstadoFood(true, false, true, 1);
    pagina.Ativar();
    // Tab 2 of the page swaps the menu tab for the linking panel.
    pagina.EscolherAba(2);
    EXPECT_TRUE(pagina.PainelLigar->isVisible());
    EXPECT_FALSE(pagina.AbaCardapio->isVisible());
    // Waits for both the panel's list job and the page's own menu job.
    ASSERT_TRUE(QTest::qWaitFor(
        [&pagina] { return !pagina.PainelLigar->Ocupado() && !pagina.TrabalhoPrincipalOcupado(); },
        10000));
    EXPECT_TRUE(pagina.PainelLigar->Carregado);
    EXPECT_EQ(pagina.PainelLigar->width(), 1300 - pagina.MargemDireita());
    // The intro is 64 px narrower than the panel.
    EXPECT_EQ(pagina.PainelLigar->Intro->width(), pagina.PainelLigar->width() - 64);
    LimparEstadoIfood();
}

// --- demo mode: everything changes locally, nothing is sent ------------------------------------

class LigarDemo : public TTesteModoDemo {};

TEST_F(LigarDemo, MenuEditingAndLinkingStayLocal) {
    GarantirAplicacao();
    TCategoriasIf menu;
    TProdutosIf produtos;
    // Builds the same demo menu and catalogue the page uses, so their sizes can be compared.
    MontarCardapioDemoIfood(menu, produtos);
    TPaginaIfood pagina;
    pagina.resize(1300, 800);
    pagina.show();
    pagina.DefinirEstadoFood(true, false, true, 1);
    pagina.Ativar();
    ASSERT_EQ(pagina.Categorias().size(), menu.size());
    // Scene 1: the new-item editor with "pão" typed into the product search: the catalogue's
    // two breads.
    pagina.MostrarCenaDemo(1);
    EXPECT_TRUE(pagina.Gaveta->EstaAberto());
    EXPECT_EQ(pagina.EditorItem->CampoBuscaProduto->text(), QStringLiteral("pão"));
    ASSERT_EQ(pagina.EditorItem->ResultadosProduto.size(), 2u);
    const std::string escolhido =
        produtos[static_cast<size_t>(pagina.EditorItem->ResultadosProduto[0])].Nome;
    // rfind at position 0 is a starts-with check.
    EXPECT_EQ(escolhido.rfind("Pão", 0), 0u) << escolhido;
    pagina.EditorItem->AoEscolherProduto(0);
    pagina.EditorItem->SalvarItem();
    EXPECT_FALSE(pagina.Gaveta->EstaAberto());
    EXPECT_EQ(pagina.MensagemCardapio->text(), QStringLiteral("“") +
                                                   QString::fromStdString(escolhido) +
                                                   QStringLiteral("” salvo no iFood. (exemplo)"));
    // The item switch flips at once.
    const auto& linhas = pagina.Lista->Linhas();
    int item = -1;
    for (size_t i = 0; i < linhas.size(); ++i)
        if (linhas[i].Tipo == 1 && item < 0) item = static_cast<int>(i);
    const TItemIf primeiro = pagina.Categorias()[0].Itens[0];
    ASSERT_TRUE(primeiro.Disponivel);
    // Zone 2 is the item's switch. In demo mode it flips at once and reports a 0,4 s time.
    pagina.ClicarZona(item, 2);
    EXPECT_FALSE(pagina.Categorias()[0].Itens[0].Disponivel);
    EXPECT_EQ(pagina.MensagemCardapio->text(),
              QStringLiteral("“") + QString::fromStdString(primeiro.Nome) +
                  QStringLiteral("” pausado no iFood em 0,4 s. (exemplo)"));
    // An option price.
    ASSERT_FALSE(primeiro.Grupos.empty());
    pagina.ClicarZona(item, 6);
    // Zone 6 on the item, then zone 7 two rows below, opens the price editor of the first option.
    pagina.ClicarZona(item + 2, 7);
    // A comma decimal: "6,5" is read as 6.5 and reported as R$ 6,50.
    pagina.EditorPreco->setText(QStringLiteral("6,5"));
    pagina.SalvarPrecoOpcao();
    EXPECT_DOUBLE_EQ(pagina.Categorias()[0].Itens[0].Grupos[0].Opcoes[0].Preco, 6.5);
    EXPECT_EQ(pagina.MensagemCardapio->text(),
              QStringLiteral("Preço de “") +
                  QString::fromStdString(primeiro.Grupos[0].Opcoes[0].Nome) +
                  QStringLiteral("” alterado para R$ 6,50 no iFood em 0,4 s. (exemplo)"));
    // A new category.
    pagina.NovaCategoria();
    pagina.EditorCategoria->CampoNome->setText(QStringLiteral("Doces"));
    pagina.EditorCategoria->Salvar();
    ASSERT_EQ(pagina.Categorias().size(), menu.size() + 1);
    // The new id is "nova" followed by the new category count.
    EXPECT_EQ(pagina.Categorias().back().Id, "nova" + std::to_string(menu.size() + 1));
    EXPECT_EQ(pagina.MensagemCardapio->text(),
              QStringLiteral("Categoria “Doces” salva no iFood. (exemplo)"));

    // Linking: the sample rows, a tie, a search and the bulk tie.
    const TLinhasLig amostra = LinhasDemoLigar();
    int certos = 0, semProduto = -1, palpite = -1;
    // Finds how many sample rows are in Certos, the first row with no product, and the first guess
    // that has one.
    for (size_t i = 0; i < amostra.size(); ++i) {
        // "Certos" match in everything, the price included.
        if (amostra[i].exata) {
            // Exact sample rows must match their product's price to within half a cent.
            EXPECT_NEAR(amostra[i].preco, amostra[i].produto.preco, 0.005);
        }
        if (PassaNaAbaLig(amostra[i], 0)) ++certos;
        if (!amostra[i].produto.existe && semProduto < 0) semProduto = static_cast<int>(i);
        if (PassaNaAbaLig(amostra[i], 1) && amostra[i].produto.existe && palpite < 0)
            palpite = static_cast<int>(i);
    }
    ASSERT_GE(certos, 2);
    ASSERT_GE(semProduto, 0);
    ASSERT_GE(palpite, 0);
    // Scene 5 shows the linking panel filled with the sample rows, with no request.
    pagina.MostrarCenaDemo(5);
    TPainelLigar& ligar = *pagina.PainelLigar;
    EXPECT_TRUE(ligar.isVisible());
    ASSERT_EQ(ligar.Linhas.size(), amostra.size());
    EXPECT_EQ(ligar.Abas[0]->Legenda(), QStringLiteral("Certos · ") + QString::number(certos));
    // The search filters the sample catalogue by what was typed.
    ligar.ExecutarAcao(palpite, 1);
    ligar.CampoProduto->setText(QStringLiteral("queijo"));
    // The demo search runs locally at once, so there is no Esperar here.
    ligar.AoTimerBusca();
    ASSERT_EQ(ligar.Resultados.size(), 2u);
    for (const TProdLig& r : ligar.Resultados)
        EXPECT_EQ(r.nome.rfind("Queijo", 0), 0u) << r.nome;
    // The demo hint differs from DicaResultadosLig(2).
    EXPECT_EQ(ligar.DicaProcura->text(), QStringLiteral("2 produtos. Clique no certo."));
    const std::string id = ligar.Resultados[1].id;
    // Picking a result ties the guess row to that product right away.
    ligar.EscolherResultado(1);
    EXPECT_EQ(ligar.Linhas[static_cast<size_t>(palpite)].estado, 1);
    EXPECT_EQ(ligar.Linhas[static_cast<size_t>(palpite)].produto.id, id);
    // Confirms only when asked about exactly certos rows; any other count refuses, and the status
    // check below fails.
    ligar.PerguntarLigarTodos = [certos](int n) { return n == certos; };
    ligar.LigarTodosCertos();
    EXPECT_EQ(ligar.Status->text(), QString::number(certos) + QStringLiteral(" itens ligados."));
    // The guess tied above came from Pra conferir, so the bulk tie covered only the Certos rows.
    for (size_t i = 0; i < amostra.size(); ++i)
        if (PassaNaAbaLig(amostra[i], 0)) {
            EXPECT_EQ(ligar.Linhas[i].estado, 1) << i;
        }
}

}  // namespace teste_uligar
