// The product timeline: the site action's pages over the stand-in, the envelope's texts, the
// times and quantities as shown, the stock card, paging as the list scrolls, and the demo.
#include "products/ulinhaprod.h"

#include "backend_teste.h"
#include "core/uapi.h"
#include "core/ulojaexemplo.h"
#include "core/uprod.h"
#include "widgets/ucontroles.h"
#include "widgets/ulistamod.h"

#include <QLabel>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace teste_ulinhaprod {

using namespace ov;
using namespace ov::teste;

// Every timeline request is posted to this one path, and Corpos keeps only POSTs to it, so
// requests to other paths are not counted.
const std::string kAcao = "/api/pdv/produto-linha";

// A reply page of n sales, keys from k on, and the next cursor (none when empty).
std::string Pagina(int n, int k, const std::string& proximo) {
    // Builds a reply page by hand: keys run from e<k> to e<k+n-1>. Pagina(5, 20, "") therefore
    // yields e20 to e24 and no cursor.
    std::string corpo = R"({"ok":true,"eventos":[)";
    for (int i = 0; i < n; ++i) {
        // A comma goes only before the second and later entries, so n = 0 gives an empty "eventos"
        // array that still parses.
        if (i) corpo += ',';
        corpo += R"({"chave":"e)" + std::to_string(k + i) +
                 R"(","tipo":"venda","titulo":"Venda","quando":"2026-03-05T14:07:09Z",)"
                 R"("quantidade":1})";
    }
    corpo += "]";
    // With an empty cursor the "proximo" member is left out entirely rather than sent as "", which
    // is the shape of the last page.
    if (!proximo.empty()) corpo += R"(,"proximo":")" + proximo + "\"";
    return corpo + "}";
}

// Each test gets an owner session, a 440x644 parent whose size the panel's geometry checks are
// derived from, and a product p1 with a stock of 12.
class LinhaProduto : public TTesteBackend {
protected:
    void SetUp() override {
        TTesteBackend::SetUp();
        GarantirAplicacao();
        EntrarSessaoTeste({.Renovacao = std::nullopt, .Papel = "dono"});
        FPai = std::make_unique<QWidget>();
        // The expected layout below comes from this size: the list stops 246 px above the bottom
        // and the footer starts 48 px above it.
        FPai->resize(440, 644);
        // The panel is created with FPai as its parent and is never deleted on its own; TearDown
        // only resets FPai.
        FPainel = new TPainelLinhaProd(FPai.get());
        FProduto.id = "p1";
        FProduto.nome = "Arroz";
        FProduto.codigo = "7890";
        FProduto.estoque = 12;
    }
    void TearDown() override {
        // The parent, and with it the panel, goes before the base class tears the backend and
        // session down.
        FPai.reset();
        TTesteBackend::TearDown();
    }
    // Returns the bodies in the order they were recorded, so a test can assert both how many pages
    // were asked and which cursor each carried.
    std::vector<std::string> Corpos() const {
        std::vector<std::string> corpos;
        for (const auto& r : Site->Requisicoes())
            if (r.Metodo == "POST" && r.Caminho == kAcao) corpos.push_back(r.Corpo);
        return corpos;
    }
    // The error state is read from the status label's text colour: true only when it is exactly
    // the red used for failures.
    bool StatusErro() const {
        return FPainel->RotuloStatus->palette().color(QPalette::WindowText) ==
               QColor(0xE7, 0, 0x0B);
    }

    std::unique_ptr<QWidget> FPai;
    TPainelLinhaProd* FPainel = nullptr;
    TProd FProduto;
};

TEST(LinhaProdutoRotinas, TimesQuantitiesSignsAndColours) {
    // 14:07 UTC is 11:07 at UTC-3; the date gives way to "Hoje" and "Ontem".
    TEventoProd e;
    // Milliseconds and an explicit offset are both accepted by the reader.
    e.quando = LerDataHoraIso("2026-03-05T14:07:09.123+00:00");
    e.detalhe = "Caixa 1";
    EXPECT_EQ(DetalheEventoProd(e, DataHoraTeste(2026, 3, 10)),
              QStringLiteral("05/03/2026 · 11:07 · Caixa 1"));
    // The same calendar day at 23:00 still says "Hoje": the label follows the day, not the hours
    // elapsed, and ten days later the full date returns.
    EXPECT_EQ(DetalheEventoProd(e, DataHoraTeste(2026, 3, 5, 23, 0)),
              QStringLiteral("Hoje · 11:07 · Caixa 1"));
    EXPECT_EQ(DetalheEventoProd(e, DataHoraTeste(2026, 3, 6)),
              QStringLiteral("Ontem · 11:07 · Caixa 1"));
    // Without a detail, the trailing separator goes too, so nothing dangles after the time.
    e.detalhe.clear();
    EXPECT_EQ(DetalheEventoProd(e, DataHoraTeste(2026, 3, 10)),
              QStringLiteral("05/03/2026 · 11:07"));
    // A time that cannot be read: the detail alone, never a date of 1899.
    for (const char* quando : {"2026-03-05", "", "0000-00-00T00:00:00", "2026-02-30T10:00:00"}) {
        EXPECT_EQ(LerDataHoraIso(quando), 0) << quando;
        TEventoProd sem;
        sem.quando = LerDataHoraIso(quando);
        sem.detalhe = "Nota 12";
        EXPECT_EQ(DetalheEventoProd(sem, DataHoraTeste(2026, 3, 10)), QStringLiteral("Nota 12"));
    }

    // Thousands take a dot and decimals a comma. Trailing zeros are dropped, so 2 shows as "2",
    // and values round to three places, so 0.1235 shows as "0,124".
    EXPECT_EQ(ulinhaprod::FormatarQuantidade(1234.5), "1.234,5");
    EXPECT_EQ(ulinhaprod::FormatarQuantidade(2), "2");
    EXPECT_EQ(ulinhaprod::FormatarQuantidade(0.1235), "0,124");

    struct TCaso {
        const char* Tipo;
        double Quantidade;
        QString Texto;
        QColor Cor;
    };
    // Outgoing types get a U+2212 minus sign and red, and entries get a plus and green. Returns,
    // cancelled sales and unknown types show the bare number in their own colours, while
    // "cadastro" shows no quantity at all.
    const std::vector<TCaso> casos = {
        {"venda", 1234.5, QStringLiteral("\u22121.234,5"), QColor(0xE7, 0x00, 0x0B)},
        {"saida_manual", 2, QStringLiteral("\u22122"), QColor(0xE7, 0x00, 0x0B)},
        {"entrada_nota", 40, QStringLiteral("+40"), QColor(10, 138, 60)},
        {"entrada_manual", 2, QStringLiteral("+2"), QColor(10, 138, 60)},
        {"devolucao", 1, QStringLiteral("1"), QColor(183, 121, 31)},
        {"cadastro", 5, QString(), QColor(3, 105, 161)},
        {"venda_cancelada", 2, QStringLiteral("2"), QColor(153, 153, 153)},
        {"outra", 3, QStringLiteral("3"), QColor(153, 153, 153)},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.Tipo);
        TEventoProd ev;
        ev.tipo = caso.Tipo;
        ev.quantidade = caso.Quantidade;
        EXPECT_EQ(QuantidadeEventoProd(ev), caso.Texto);
        EXPECT_EQ(CorEventoProd(caso.Tipo), caso.Cor);
    }
    // The id is escaped as a JSON string, and "antes" is added only when the cursor is non-empty.
    EXPECT_EQ(CorpoLinhaProduto("p\"1", ""), R"({"produtoId":"p\"1"})");
    EXPECT_EQ(CorpoLinhaProduto("p1", "c2"), R"({"produtoId":"p1","antes":"c2"})");
}

TEST_F(LinhaProduto, PagesAreAskedAsTheListScrollsUntilTheCursorEnds) {
    Site->Responder("POST", kAcao, 200, Pagina(20, 0, "c2"));
    FPainel->Abrir(FProduto);
    EXPECT_FALSE(FPainel->isHidden());
    EXPECT_EQ(FPainel->geometry(), QRect(0, 0, 440, 644));
    EXPECT_EQ(FPainel->RotuloTitulo->text(), QStringLiteral("Arroz"));
    EXPECT_EQ(FPainel->RotuloCodigo->text(), QStringLiteral("Código 7890"));
    // The list is inset 24 px on each side, so its width is 440 - 48 = 392. It starts at y = 192
    // and is 644 - 246 = 398 high.
    EXPECT_EQ(FPainel->Lista->geometry(), QRect(24, 192, 392, 644 - 246));
    // The footer is 36 px high and starts 48 px above the bottom, at y = 596.
    EXPECT_EQ(FPainel->RotuloRodape->geometry(), QRect(24, 644 - 48, 392, 36));
    // The first request has no "antes" because no cursor exists yet.
    EXPECT_EQ(Corpos(), (std::vector<std::string>{R"({"produtoId":"p1"})"}));
    ASSERT_EQ(FPainel->Lista->Items.Count(), 20);
    EXPECT_EQ(FPainel->Cursor(), "c2");
    EXPECT_TRUE(FPainel->RotuloStatus->isHidden());
    EXPECT_EQ(FPainel->Lista->Items[0]->Caption, QStringLiteral("Venda"));
    // One sold unit shows as "−1" in the first sub-item.
    EXPECT_EQ(FPainel->Lista->Items[0]->SubItems.at(0), QStringLiteral("\u22121"));

    // Near the end the next page comes; an empty cursor ends the paging.
    Site->Responder("POST", kAcao, 200, Pagina(5, 20, ""));
    // Scrolling to the end asks for the next page with antes = c2.
    FPainel->Lista->DefinirRolagem(FPainel->Lista->RolagemMaxima());
    EXPECT_EQ(Corpos(), (std::vector<std::string>{R"({"produtoId":"p1"})",
                                                  R"({"produtoId":"p1","antes":"c2"})"}));
    // The new rows are appended after the first 20, giving 25, and the last key is e24.
    EXPECT_EQ(FPainel->Lista->Items.Count(), 25);
    EXPECT_EQ(FPainel->Eventos().back().chave, "e24");
    EXPECT_EQ(FPainel->Cursor(), "");
    // With the cursor empty, scrolling away and back to the end must not ask again, so the count
    // stays at two.
    FPainel->Lista->DefinirRolagem(0);
    FPainel->Lista->DefinirRolagem(FPainel->Lista->RolagemMaxima());
    EXPECT_EQ(Corpos().size(), 2u);

    // The back button hides the panel and tells the form.
    int fechou = 0;
    FPainel->AoFechar = [&] { ++fechou; };
    // The click handler is called directly, with the button as its sender.
    FPainel->BotaoVoltar->AoClicar(FPainel->BotaoVoltar);
    EXPECT_TRUE(FPainel->isHidden());
    EXPECT_EQ(fechou, 1);
}

TEST_F(LinhaProduto, NoSecondLoadWhileOneRuns) {
    int leituras = 0;
    // The reader is replaced with the same shape as CarregarLinhaProduto: id, cursor, events out,
    // error out and next cursor out.
    FPainel->LerPagina = [&](const std::string&, const std::string&, TEventosProd& eventos,
                             std::string&, std::string& proximo) {
        ++leituras;
        // A scroll while the page is being read.
        FPainel->CarregarPagina(true);
        EXPECT_TRUE(FPainel->Ocupado());
        eventos.assign(3, TEventoProd{});
        proximo = "mais";
        return true;
    };
    FPainel->Abrir(FProduto);
    EXPECT_EQ(leituras, 1);
    // The busy flag is cleared once the read has returned and its three rows are shown.
    EXPECT_FALSE(FPainel->Ocupado());
    EXPECT_EQ(FPainel->Lista->Items.Count(), 3);
}

TEST_F(LinhaProduto, EnvelopeFailuresShowInRedAndKeepTheRows) {
    Site->Responder("POST", kAcao, 200, Pagina(20, 0, "c2"));
    FPainel->Abrir(FProduto);
    struct TCaso {
        TRespostaSimulada Resposta;
        QString Texto;
    };
    // A non-JSON body gives the unexpected-reply text with its status, and JSON that is not an
    // object gives it without a status. "ok":false shows the server's "erro" when present and
    // otherwise the refusal text with its status; no answer gives the internet text.
    const std::vector<TCaso> casos = {
        {Resposta(400, "<html>"), QStringLiteral("Resposta inesperada do servidor (400).")},
        {Resposta(200, "[1]"), QStringLiteral("Resposta inesperada do servidor.")},
        {Resposta(200, R"({"ok":false,"erro":"Produto de outra loja."})"),
         QStringLiteral("Produto de outra loja.")},
        {Resposta(409, R"({"ok":false})"), QStringLiteral("O servidor recusou (409).")},
        {SemResposta(), QStringLiteral("Sem internet. A linha do tempo só funciona com internet.")},
    };
    // Every attempt (a dropped connection may be tried again) gets the case's answer.
    TRespostaSimulada atual;
    // The handler reads "atual" by reference, so each case only reassigns it.
    Site->ResponderCom("POST", kAcao, [&atual](const TRequisicaoRecebida&) { return atual; });
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.Texto.toStdString());
        atual = caso.Resposta;
        // An append that fails keeps the 20 rows and the cursor c2, so the next scroll retries the
        // same page.
        FPainel->CarregarPagina(true);
        EXPECT_EQ(FPainel->RotuloStatus->text().toStdString(), caso.Texto.toStdString());
        EXPECT_FALSE(FPainel->RotuloStatus->isHidden());
        EXPECT_TRUE(StatusErro());
        EXPECT_EQ(FPainel->Lista->Items.Count(), 20);
        EXPECT_EQ(FPainel->Cursor(), "c2");
    }

    // A product without history.
    atual = Resposta(200, R"({"ok":true,"eventos":[],"proximo":7})");
    FPainel->CarregarPagina(false);
    EXPECT_EQ(FPainel->Lista->Items.Count(), 0);
    EXPECT_EQ(FPainel->Cursor(), "");
    EXPECT_EQ(FPainel->RotuloStatus->text(),
              QStringLiteral("Este produto ainda não tem venda nem entrada registrada."));
    EXPECT_FALSE(StatusErro());
}

TEST_F(LinhaProduto, TheRepliesFieldsAreReadLeniently) {
    // A numeric key reads as "", a quoted quantity and 1e300 both read as 0, and a missing time
    // reads as 0. The bare 5 still becomes an event with an empty title.
    Site->Responder("POST", kAcao, 200,
                    R"({"ok":true,"eventos":[{"chave":1,"tipo":"entrada_nota","titulo":"Nota",)"
                    R"("detalhe":"NF 9","quando":"2026-03-05T14:07:09.123+00:00",)"
                    R"("quantidade":"3"},{"tipo":"cadastro","titulo":"Cadastro",)"
                    R"("quantidade":1e300}, 5],"proximo":"x"})");
    TEventosProd eventos;
    std::string erro, proximo;
    ASSERT_TRUE(CarregarLinhaProduto("p1", "", eventos, erro, proximo)) << erro;
    ASSERT_EQ(eventos.size(), 3u);
    EXPECT_EQ(eventos[0].chave, "");
    EXPECT_EQ(eventos[0].tipo, "entrada_nota");
    EXPECT_EQ(eventos[0].detalhe, "NF 9");
    EXPECT_EQ(eventos[0].quantidade, 0);
    // The stored time keeps the offset, so it is shown at 11:07 local, as in the detail line.
    EXPECT_EQ(FormatarDataHora(eventos[0].quando, "dd/mm/yyyy hh:nn"), "05/03/2026 11:07");
    EXPECT_EQ(eventos[1].quando, 0);
    EXPECT_EQ(eventos[1].quantidade, 0);
    EXPECT_EQ(eventos[2].titulo, "");
    EXPECT_EQ(proximo, "x");
}

TEST_F(LinhaProduto, TheStockCard) {
    // Every Abrir below receives an empty timeline, so only the stock card changes.
    Site->Responder("POST", kAcao, 200, Pagina(0, 0, ""));
    struct TCaso {
        double Estoque;
        const char* Unidade;
        QString Texto;
        bool Vermelho;
    };
    // Both 9000 and 99999 show "sem controle". Zero and negative stock show in red, a non-empty
    // unit follows after a space, and quantities use the same dot-and-comma format.
    const std::vector<TCaso> casos = {
        {9000, "UN", QStringLiteral("sem controle"), false},
        {99999, "UN", QStringLiteral("sem controle"), false},
        {-2, "UN", QStringLiteral("-2 UN"), true},
        {0, "", QStringLiteral("0"), true},
        {1234.5, "KG", QStringLiteral("1.234,5 KG"), false},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.Texto.toStdString());
        FProduto.estoque = caso.Estoque;
        FProduto.unidade_comercial = caso.Unidade;
        // Reopening the same panel rebuilds the card from the product each time.
        FPainel->Abrir(FProduto);
        EXPECT_EQ(FPainel->ValorEstoque->text(), caso.Texto);
        EXPECT_EQ(FPainel->ValorEstoque->palette().color(QPalette::WindowText),
                  caso.Vermelho ? QColor(0xE7, 0x00, 0x0B) : QColor(Qt::black));
    }
    // An empty product code shows a fixed text instead of "Código ".
    FProduto.codigo.clear();
    FPainel->Abrir(FProduto);
    EXPECT_EQ(FPainel->RotuloCodigo->text(), QStringLiteral("Sem código cadastrado"));
}

TEST_F(LinhaProduto, TheDemoShowsTheProductsSalesAndEntriesFromTheSampleWithoutARequest) {
    DefinirModoDemo(true);
    ReiniciarLojaExemplo();
    const TLojaExemplo loja = CopiaLojaExemplo();
    // The best seller: bread, sold by weight, bought from the bakery supplier.
    const TProd* pao = nullptr;
    // The product is picked by name; if the name repeated, the last match would win.
    for (const TProd& p : loja.produtos)
        if (p.nome == "Pão Francês") pao = &p;
    ASSERT_NE(pao, nullptr);
    double vendido = 0, entrou = 0;
    size_t vendas = 0, entradas = 0, canceladas = 0;
    // A sale counts only when it holds non-cancelled items of this product with a positive total.
    // Cancelled sales are included, and each is also counted separately because it adds an event.
    for (const TVendaExemplo& v : loja.vendas) {
        double q = 0;
        for (const TItemExemplo& i : v.itens)
            if (i.produto_id == pao->id && !i.cancelado) q += i.quantidade;
        if (q <= 0) continue;
        ++vendas;
        vendido += q;
        canceladas += v.cancelada ? 1 : 0;
    }
    for (const TCompraExemplo& c : loja.compras)
        for (const TItemCompraExemplo& i : c.itens)
            if (c.entrada != 0 && i.produto_id == pao->id) {
                ++entradas;
                entrou += i.quantidade;
            }
    // The panel's first page holds 30 events, so more than 30 sales forces paging.
    ASSERT_GT(vendas, 30u);  // more than one page

    // Every page, as the panel asks them.
    TEventosProd todos, pagina;
    std::string cursor, proximo, erro;
    // This walks the pages the way the panel does: each reply's "proximo" becomes the next cursor
    // until it is empty.
    do {
        ASSERT_TRUE(CarregarLinhaProduto(pao->id, cursor, pagina, erro, proximo));
        todos.insert(todos.end(), pagina.begin(), pagina.end());
        cursor = proximo;
    } while (!cursor.empty());
    // There is one event per sale, one more per cancelled sale, one per entry line and one
    // "cadastro".
    ASSERT_EQ(todos.size(), vendas + canceladas + entradas + 1);
    double somaVendas = 0, somaEntradas = 0;
    for (size_t i = 0; i < todos.size(); ++i) {
        SCOPED_TRACE(i);
        if (i > 0) {
            EXPECT_GE(todos[i - 1].quando, todos[i].quando);  // newest first
        }
        // Every sample event lies before the server's current time.
        EXPECT_LT(todos[i].quando, ObterAgoraServidor());
        if (todos[i].tipo == "venda") somaVendas += todos[i].quantidade;
        if (todos[i].tipo == "entrada_nota") somaEntradas += todos[i].quantidade;
    }
    // "vendido" includes sales later cancelled, so their "venda" events still carry the quantity.
    EXPECT_NEAR(somaVendas, vendido, 1e-6);
    EXPECT_NEAR(somaEntradas, entrou, 1e-6);
    // The registration is the oldest event and comes last.
    EXPECT_EQ(todos.back().tipo, "cadastro");

    // The panel shows the first page.
    FProduto = *pao;
    FPainel->Abrir(FProduto);
    ASSERT_EQ(FPainel->Lista->Items.Count(), 30);
    EXPECT_EQ(FPainel->Eventos()[0].chave, todos[0].chave);
    EXPECT_FALSE(FPainel->Lista->Items[0]->Subtitulo.isEmpty());
    // In demo mode the cursor after the first page is "30", matching the 30 rows shown.
    EXPECT_EQ(FPainel->Cursor(), "30");
    EXPECT_TRUE(FPainel->RotuloStatus->isHidden());
    // Neither server received anything, so the demo reads entirely from the sample.
    EXPECT_EQ(Site->ContarRequisicoes(), 0u);
    EXPECT_EQ(Api->ContarRequisicoes(), 0u);
    // This fixture's TearDown does not switch the demo off, so it is done here.
    DefinirModoDemo(false);
}

}  // namespace teste_ulinhaprod
