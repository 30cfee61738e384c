// The stock sheet over the backend stand-in: the movement requests, the running tally of a
// row, what a typed quantity may be, the keys of the quantity field, the refusals and the
// cards, and the layout with and without the card.
#include "backend_teste.h"
#include "core/uapi.h"
#include "core/uarquivos.h"
#include "core/ulojaexemplo.h"
#include "core/uprod.h"
#include "products/uestoquepainel.h"
#include "widgets/ucontroles.h"
#include "widgets/ulistamod.h"
#include "widgets/upainellateral.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace teste_painelestoque {

using namespace ov;
using namespace ov::teste;

// Each case starts the output at -1, so the expected 0 on every refused text also checks that
// LerQuantidadeEstoque writes 0 when it refuses, not only that it returns false.
TEST(QuantidadeEstoque, StrictReadingAndTexts) {
    struct TCaso {
        const char* Texto;
        bool Ok;
        double Valor;
    };
    // Accepted: a comma or a point as the decimal mark, spaces around the number, and a missing
    // integer part (",5" reads as 0.5). Refused: empty text, a lone comma, exponents, currency, a
    // thousands separator, two separators, any sign, an inner space, digits outside ASCII and a
    // run of digits too long to accept.
    const TCaso casos[] = {
        {"2", true, 2},
        {"2,5", true, 2.5},
        {"2.5", true, 2.5},
        {" 3 ", true, 3},
        {",5", true, 0.5},
        {"0", true, 0},
        {"", false, 0},
        {",", false, 0},
        {"1e3", false, 0},
        {"R$ 2", false, 0},
        {"1.234,5", false, 0},
        {"2,5,1", false, 0},
        {"-2", false, 0},
        {"+2", false, 0},
        {"2 5", false, 0},
        {"١٢", false, 0},
        {"99999999999999", false, 0},
    };
    for (const TCaso& c : casos) {
        double v = -1;
        EXPECT_EQ(uestoquepainel::LerQuantidadeEstoque(QString::fromUtf8(c.Texto), v), c.Ok)
            << c.Texto;
        EXPECT_DOUBLE_EQ(v, c.Valor) << c.Texto;
    }
    // The output uses a comma, drops trailing zeros and keeps at most three decimals, so 1.23456
    // becomes "1,235" and 3 becomes "3". A negative value keeps its hyphen minus here.
    EXPECT_EQ(uestoquepainel::FormatarQuantidadeEstoque(2.5), QStringLiteral("2,5"));
    EXPECT_EQ(uestoquepainel::FormatarQuantidadeEstoque(3), QStringLiteral("3"));
    EXPECT_EQ(uestoquepainel::FormatarQuantidadeEstoque(1.23456), QStringLiteral("1,235"));
    EXPECT_EQ(uestoquepainel::FormatarQuantidadeEstoque(-4), QStringLiteral("-4"));
    TProd p;
    p.estoque = 1.5;
    p.vendido_por_peso = true;
    p.unidade_comercial = "KG";
    // A product sold by weight gets " kg" in lower case, whatever its commercial unit says and
    // even with no unit at all. A product sold by the unit gets the bare number.
    EXPECT_EQ(uestoquepainel::TextoEstoqueLinha(p), QStringLiteral("1,5 kg"));
    p.unidade_comercial.clear();
    EXPECT_EQ(uestoquepainel::TextoEstoqueLinha(p), QStringLiteral("1,5 kg"));
    p.vendido_por_peso = false;
    EXPECT_EQ(uestoquepainel::TextoEstoqueLinha(p), QStringLiteral("1,5"));
}

// p1 sold by weight, p2 and p3 by the unit; p3 has variations; Arroz is the last row.
const char kLista[] =
    R"([{"id":"p1","codigo":"2001","nome":"Queijo","preco":40,"estoque":4,)"
    R"("unidade_comercial":"KG","vendido_por_peso":true},)"
    R"({"id":"p3","codigo":"7891","nome":"Camiseta","preco":30,"estoque":0,)"
    R"("unidade_comercial":"UN"},)"
    R"({"id":"p2","codigo":"7890","nome":"Arroz","preco":10,"estoque":10,"unidade_comercial":"UN"}])";

// Every test starts with an owner session outside demo mode and the three products of kLista
// loaded from the local file. The API answers the product list, the variations and both stock
// RPCs, and the panel is open in an active 1200x756 window, with the change counter and the
// request log cleared.
class PainelEstoque : public TTesteBackend {
protected:
    void SetUp() override {
        TTesteBackend::SetUp();
        GarantirAplicacao();
        EntrarSessaoTeste({.Renovacao = std::nullopt, .Papel = "dono"});
        DefinirModoDemo(false);
        // The local file for company 1 is written first, then the registry is emptied and
        // reloaded, so the panel's rows come from kLista.
        ASSERT_TRUE(GravarArquivoAtomico(PastaDados() + "produtos-emp-1.json", kLista));
        CadastroProdutos().Limpar();
        ASSERT_TRUE(CarregarProdutosLocal());
        Api->ResponderCom("GET", "/rest/v1/produtos", [](const TRequisicaoRecebida&) {
            TRespostaSimulada r;
            r.Status = 200;
            r.Corpo = kLista;
            return r;
        });
        // Only a query filtering on p3 gets a variation back. This is what makes Camiseta refused
        // as a product with variations.
        Api->ResponderCom("GET", "/rest/v1/produto_variacoes", [](const TRequisicaoRecebida& q) {
            TRespostaSimulada r;
            r.Status = 200;
            r.Corpo =
                q.Caminho.find("produto_id=eq.p3") != std::string::npos ? R"([{"id":"v1"}])" : "[]";
            return r;
        });
        // One handler per RPC path. saida is captured by value so each handler knows its own
        // direction.
        for (const bool saida : {false, true}) {
            Api->ResponderCom(
                "POST",
                saida ? "/rest/v1/rpc/dar_saida_estoque" : "/rest/v1/rpc/dar_entrada_estoque",
                [this, saida](const TRequisicaoRecebida& q) {
                    // The lock guards FEstoque across handler calls.
                    std::lock_guard<std::mutex> trava(FTrava);
                    TRespostaSimulada r;
                    // While FRecusar is set, both RPCs answer 400 with a message and leave
                    // FEstoque untouched.
                    if (FRecusar) {
                        r.Status = 400;
                        r.Corpo = R"({"message":"estoque travado"})";
                        return r;
                    }
                    // The product is picked by which quoted id appears in the body. A body naming
                    // neither p1 nor p2 counts as p3.
                    const std::string id = q.Corpo.find("\"p1\"") != std::string::npos   ? "p1"
                                           : q.Corpo.find("\"p2\"") != std::string::npos ? "p2"
                                                                                         : "p3";
                    // 15 is the length of the text "p_quantidade": with its quotes and colon.
                    // std::stod starts right after it and stops at the closing brace, so ...":2.5}
                    // gives 2.5.
                    const size_t i = q.Corpo.find("\"p_quantidade\":");
                    const double qtd = std::stod(q.Corpo.substr(i + 15));
                    // An entry adds and a removal subtracts. The answer is the new stock written
                    // with a point: Queijo 4 + 2.5 = 6.5, then - 1 = 5.5.
                    FEstoque[id] += saida ? -qtd : qtd;
                    r.Status = 200;
                    r.Corpo = FormatarNumeroPonto(FEstoque[id]);
                    return r;
                });
        }
        // The starting stock matches the estoque values in kLista, so the answers agree with what
        // the rows showed before any move.
        FEstoque = {{"p1", 4}, {"p2", 10}, {"p3", 0}};
        FJanela = std::make_unique<QWidget>();
        FJanela->resize(1200, 756);
        Painel = std::make_unique<TPainelEstoque>(FJanela.get());
        FJanela->show();
        FJanela->activateWindow();
        // The window must really be active, because the tests check which widget has keyboard
        // focus.
        ASSERT_TRUE(QTest::qWaitForWindowActive(FJanela.get()));
        // The counter is zeroed and the request log forgotten after Abrir. Tests then count only
        // the changes and requests they cause themselves.
        Painel->AoMudar = [this] { ++Mudancas; };
        Painel->Abrir();
        Mudancas = 0;
        Api->EsquecerRequisicoes();
    }
    void TearDown() override {
        Painel.reset();
        FJanela.reset();
        CadastroProdutos().Limpar();
        TTesteBackend::TearDown();
    }
    // Looks a row up by product name in the panel's current rows. If the name is absent it reports
    // a failure and returns -1.
    int Linha(const std::string& nome) const {
        const TProds& m = Painel->Linhas();
        for (size_t i = 0; i < m.size(); ++i)
            if (m[i].nome == nome) return static_cast<int>(i);
        ADD_FAILURE() << nome << " not shown";
        return -1;
    }
    // Only POST requests, which here are the two stock RPCs, count as movements.
    std::vector<TRequisicaoRecebida> Movimentos() const {
        std::vector<TRequisicaoRecebida> r;
        for (const TRequisicaoRecebida& q : Api->Requisicoes())
            if (q.Metodo == "POST") r.push_back(q);
        return r;
    }
    // The stepper's areas of a row, in list coordinates.
    QPoint Centro(int linha, int area) const {
        TRetangulo valor, menos, mais;
        Painel->Lista->CalcularRetangulosQuantidade(linha, valor, menos, mais);
        const TRetangulo& r = area > 0 ? mais : area < 0 ? menos : valor;
        return {(r.Esquerda + r.Direita) / 2, (r.Topo + r.Baixo) / 2};
    }
    // The default area is the value box. Clicking it is what opens a row's quantity field.
    void Clicar(int linha, int area = 0) {
        QTest::mouseClick(Painel->Lista, Qt::LeftButton, {}, Centro(linha, area));
    }
    // Opens the row's field and types into it.
    void Digitar(const std::string& nome, const QString& texto) {
        const int linha = Linha(nome);
        // Clicks only when that row is not already the one being edited, then asserts that the row
        // is open before typing.
        if (Painel->LinhaEmEdicao() != linha) Clicar(linha);
        ASSERT_EQ(Painel->LinhaEmEdicao(), linha);
        QTest::keyClicks(Painel->CampoQuantidade, texto);
    }
    void Tecla(Qt::Key tecla) { QTest::keyClick(Painel->CampoQuantidade, tecla); }
    // The item's Variacao text holds the row's running tally, such as "+1,5 agora".
    QString SegundaLinha(const std::string& nome) const {
        return Painel->Lista->Items[Linha(nome)]->Variacao;
    }
    // The first subitem is the stock column's text.
    QString Estoque(const std::string& nome) const {
        return Painel->Lista->Items[Linha(nome)]->SubItems.at(0);
    }
    // Checks that the card is shown and compares its error flag, title and text.
    void Card(bool erro, const QString& titulo, const QString& texto) const {
        EXPECT_FALSE(Painel->Cartao->isHidden());
        EXPECT_EQ(Painel->Cartao->Erro, erro);
        EXPECT_EQ(Painel->Cartao->Titulo, titulo);
        EXPECT_EQ(Painel->Cartao->Texto, texto);
    }

    std::unique_ptr<QWidget> FJanela;
    std::unique_ptr<TPainelEstoque> Painel;
    int Mudancas = 0;
    std::mutex FTrava;
    // Per-product stock kept by the RPC handlers. It is reset in SetUp and by tests that need a
    // fresh start.
    std::map<std::string, double> FEstoque;
    // Atomic so the test can flip it while handlers read it under the lock.
    std::atomic<bool> FRecusar{false};
};

// After opening, the drawer is 520 wide and shows all three rows, with the first selected and no
// field open. The search box has the focus and the card is hidden. Camiseta, with stock 0, gets a
// text colour on column 1, while Arroz gets no colour column (-1).
TEST_F(PainelEstoque, OpeningListsTheFirstPageWithStockTexts) {
    EXPECT_TRUE(Painel->EstaAberto());
    EXPECT_EQ(Painel->Gaveta()->Largura, 520);
    EXPECT_EQ(Painel->Gaveta()->Titulo->text(), QStringLiteral("Estoque"));
    ASSERT_EQ(Painel->Lista->Items.Count(), 3);
    EXPECT_EQ(Painel->Lista->ItemIndex(), 0);
    EXPECT_EQ(Painel->LinhaEmEdicao(), -1);
    EXPECT_EQ(Estoque("Queijo"), QStringLiteral("4 kg"));
    EXPECT_EQ(Estoque("Arroz"), QStringLiteral("10"));
    TListItem* camiseta = Painel->Lista->Items[Linha("Camiseta")];
    EXPECT_EQ(camiseta->ColunaCor, 1);
    EXPECT_EQ(camiseta->CorTexto, CorRGB(0xE7000B));
    EXPECT_EQ(Painel->Lista->Items[Linha("Arroz")]->ColunaCor, -1);
    EXPECT_TRUE(Painel->Cartao->isHidden());
    EXPECT_TRUE(Painel->CampoBusca->hasFocus());

    // A search with no match empties the list and shows an error card with only a title.
    Painel->Buscar("nada disso", false);
    EXPECT_EQ(Painel->Lista->Items.Count(), 0);
    Card(true, QStringLiteral("Nenhum produto encontrado."), QString());
}

TEST_F(PainelEstoque, EntryAndRemovalSendTheExactBodies) {
    Digitar("Queijo", QStringLiteral("2,5"));
    Tecla(Qt::Key_Return);
    Digitar("Queijo", QStringLiteral("1"));
    QTest::keyClicks(Painel->CampoQuantidade, QStringLiteral("-"));
    const auto m = Movimentos();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0].Caminho, "/rest/v1/rpc/dar_entrada_estoque");
    EXPECT_EQ(m[0].Corpo, R"({"p_produto_id":"p1","p_variacao_id":null,"p_quantidade":2.5})");
    EXPECT_EQ(m[1].Caminho, "/rest/v1/rpc/dar_saida_estoque");
    EXPECT_EQ(m[1].Corpo, R"({"p_produto_id":"p1","p_variacao_id":null,"p_quantidade":1})");
    EXPECT_EQ(Estoque("Queijo"), QStringLiteral("5,5 kg"));
    EXPECT_EQ(SegundaLinha("Queijo"), QStringLiteral("+1,5 agora"));
    Card(false, QStringLiteral("Queijo"),
         QStringLiteral("Saiu \u22121 kg  ·  estoque agora: 5,5 kg"));
    EXPECT_EQ(Mudancas, 2);
}

// Arroz goes 10 +3 +3 -1 -5 -7 = 3, and its tally goes +3, +6, +5, 0, -7. Five moves give five
// changes.
TEST_F(PainelEstoque, TheTallyOfARowAndTheCardsOfEachMove) {
    const int arroz = Linha("Arroz");
    Digitar("Arroz", QStringLiteral("3"));
    Clicar(arroz, +1);  // plus records and moves on: after the last row, to the search
    EXPECT_EQ(Painel->LinhaEmEdicao(), -1);
    EXPECT_TRUE(Painel->CampoBusca->hasFocus());
    Card(false, QStringLiteral("Arroz"), QStringLiteral("Entrou +3  ·  estoque agora: 13"));
    // The click opens the field, so the typing goes straight into it.
    Clicar(arroz);
    QTest::keyClicks(Painel->CampoQuantidade, QStringLiteral("3"));
    Tecla(Qt::Key_Return);
    Digitar("Arroz", QStringLiteral("1"));
    Clicar(arroz, -1);  // minus records a removal and opens the same row again
    EXPECT_EQ(Painel->LinhaEmEdicao(), arroz);
    EXPECT_EQ(SegundaLinha("Arroz"), QStringLiteral("+5 agora"));
    EXPECT_EQ(Estoque("Arroz"), QStringLiteral("15"));
    Card(false, QStringLiteral("Arroz"), QStringLiteral("Saiu \u22121  ·  estoque agora: 15"));
    QTest::keyClicks(Painel->CampoQuantidade, QStringLiteral("5-"));
    EXPECT_EQ(SegundaLinha("Arroz"), QString());
    // Deltas is indexed by row and holds the tally as a number. A tally of zero leaves the second
    // line empty.
    EXPECT_EQ(Painel->Deltas()[static_cast<size_t>(arroz)], 0.0);
    QTest::keyClicks(Painel->CampoQuantidade, QStringLiteral("7-"));
    EXPECT_EQ(SegundaLinha("Arroz"), QStringLiteral("\u22127 agora"));
    EXPECT_EQ(Movimentos().size(), 5u);
    EXPECT_EQ(Mudancas, 5);

    // A refusal keeps the row as it was and leaves the field closed.
    FRecusar = true;
    // The refused move leaves the stock at 3 and the tally at -7. It closes the field and shows an
    // error card, without calling AoMudar.
    QTest::keyClicks(Painel->CampoQuantidade, QStringLiteral("2"));
    Tecla(Qt::Key_Return);
    EXPECT_EQ(Painel->LinhaEmEdicao(), -1);
    EXPECT_EQ(SegundaLinha("Arroz"), QStringLiteral("\u22127 agora"));
    EXPECT_EQ(Estoque("Arroz"), QStringLiteral("3"));
    EXPECT_TRUE(Painel->Cartao->Erro);
    EXPECT_EQ(Painel->Cartao->Titulo, QStringLiteral("Não lançou"));
    EXPECT_EQ(Mudancas, 5);
}

// Each case types key by key and then sends a removal with "-" or an entry with Enter. A unit
// product refuses 2,5 but takes 2,0. A point typed shows as a comma. A zero gets a prompt whose
// title depends on the direction. Letters are dropped, leaving "1". The card is an error exactly
// when nothing moved.
TEST_F(PainelEstoque, WhatATypedQuantityMayBe) {
    struct TCaso {
        const char* Produto;
        const char* Digitado;  // typed key by key
        const char* Campo;     // what the field shows
        bool Saida;
        const char* Titulo;  // the card's title; empty: no movement and no card
        const char* Texto;
        int Movimentos;
    };
    const TCaso casos[] = {
        {"Arroz", "2,5", "2,5", false, "Arroz", "É por unidade: use número inteiro.", 0},
        {"Arroz", "2,0", "2,0", false, "Arroz", "Entrou +2  ·  estoque agora: 12", 1},
        {"Queijo", "1.5", "1,5", true, "Queijo", "Saiu \u22121,5 kg  ·  estoque agora: 2,5 kg", 1},
        {"Arroz", "0", "0", false, "Digite quanto chegou.", "", 0},
        {"Arroz", "0", "0", true, "Digite quanto tirar.", "", 0},
        {"Arroz", "a1b", "1", false, "Arroz", "Entrou +1  ·  estoque agora: 11", 1},
    };
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.Digitado);
        // Reopening, resetting the stock, reloading the catalogue, clearing the search and
        // forgetting requests keep each case independent of the ones before it.
        Painel->Abrir();
        FEstoque = {{"p1", 4}, {"p2", 10}, {"p3", 0}};
        CadastroProdutos().Limpar();
        ASSERT_TRUE(CarregarProdutosLocal());
        Painel->Buscar("", false);
        Api->EsquecerRequisicoes();
        Digitar(c.Produto, QString::fromUtf8(c.Digitado));
        EXPECT_EQ(Painel->CampoQuantidade->text(), QString::fromUtf8(c.Campo));
        if (c.Saida)
            QTest::keyClicks(Painel->CampoQuantidade, QStringLiteral("-"));
        else
            Tecla(Qt::Key_Return);
        EXPECT_EQ(Movimentos().size(), static_cast<size_t>(c.Movimentos));
        EXPECT_EQ(Painel->Cartao->Titulo, QString::fromUtf8(c.Titulo));
        EXPECT_EQ(Painel->Cartao->Texto, QString::fromUtf8(c.Texto));
        EXPECT_EQ(Painel->Cartao->Erro, c.Movimentos == 0);
    }

    // Pasted text that is no quantity moves nothing.
    for (const char* colado : {"1e3", "R$ 2", "1.234,5"}) {
        Painel->Abrir();
        Api->EsquecerRequisicoes();
        Clicar(Linha("Arroz"));
        // setText skips the per-key filtering, so only the strict reading can refuse these texts.
        // Each one gets the same card as an empty entry.
        Painel->CampoQuantidade->setText(QString::fromUtf8(colado));
        Tecla(Qt::Key_Return);
        EXPECT_TRUE(Movimentos().empty()) << colado;
        Card(true, QStringLiteral("Digite quanto chegou."), QString());
    }
}

// A "-" on an empty field sends nothing and keeps the row open. "2-" records a removal, clears the
// field and keeps the same row open for more.
TEST_F(PainelEstoque, MinusEnterEscAndLeavingTheField) {
    const int arroz = Linha("Arroz");
    Clicar(arroz);
    QTest::keyClicks(Painel->CampoQuantidade, QStringLiteral("-"));
    EXPECT_TRUE(Movimentos().empty());
    EXPECT_EQ(Painel->LinhaEmEdicao(), arroz);
    EXPECT_EQ(Painel->CampoQuantidade->text(), QString());

    QTest::keyClicks(Painel->CampoQuantidade, QStringLiteral("2-"));
    ASSERT_EQ(Movimentos().size(), 1u);
    EXPECT_EQ(Movimentos()[0].Caminho, "/rest/v1/rpc/dar_saida_estoque");
    EXPECT_EQ(Painel->LinhaEmEdicao(), arroz);
    EXPECT_EQ(Painel->CampoQuantidade->text(), QString());

    // Esc closes and goes back to the search, recording nothing.
    QTest::keyClicks(Painel->CampoQuantidade, QStringLiteral("4"));
    Tecla(Qt::Key_Escape);
    EXPECT_EQ(Painel->LinhaEmEdicao(), -1);
    EXPECT_TRUE(Painel->CampoBusca->hasFocus());
    EXPECT_EQ(Movimentos().size(), 1u);

    // Enter on the last row records and returns to the search.
    ASSERT_EQ(arroz, Painel->Lista->Items.Count() - 1);
    Clicar(arroz);
    QTest::keyClicks(Painel->CampoQuantidade, QStringLiteral("1"));
    Tecla(Qt::Key_Return);
    EXPECT_EQ(Movimentos().size(), 2u);
    EXPECT_TRUE(Painel->CampoBusca->hasFocus());
    EXPECT_EQ(Painel->LinhaEmEdicao(), -1);

    // Clicking another row records the typed quantity first, once, as an entry.
    Api->EsquecerRequisicoes();
    Clicar(Linha("Queijo"));
    QTest::keyClicks(Painel->CampoQuantidade, QStringLiteral("3"));
    // Clicking Arroz while Queijo holds 3 sends that 3 for p1 as an entry, exactly once, and then
    // opens Arroz.
    Clicar(arroz);
    ASSERT_EQ(Movimentos().size(), 1u);
    EXPECT_EQ(Movimentos()[0].Corpo,
              R"({"p_produto_id":"p1","p_variacao_id":null,"p_quantidade":3})");
    EXPECT_EQ(Painel->LinhaEmEdicao(), arroz);

    // Focus leaving the field records once; the field is closed before the request.
    QTest::keyClicks(Painel->CampoQuantidade, QStringLiteral("2"));
    Painel->CampoBusca->setFocus();
    // After focus moves to the search, this call adds just one request, so leaving the field and
    // calling Lancar together record the 2 only once.
    Painel->Lancar(false, false);
    ASSERT_EQ(Movimentos().size(), 2u);
    EXPECT_EQ(Movimentos()[1].Corpo,
              R"({"p_produto_id":"p2","p_variacao_id":null,"p_quantidade":2})");
}

// Down and Up in the search move the selection without opening a row. From row 0, three Downs stop
// at row 2, the last. Enter opens the selected row.
TEST_F(PainelEstoque, SearchKeysMoveTheSelectionAndEnterOpensTheRow) {
    QTest::keyClick(Painel->CampoBusca, Qt::Key_Down);
    EXPECT_EQ(Painel->Lista->ItemIndex(), 1);
    QTest::keyClick(Painel->CampoBusca, Qt::Key_Down);
    QTest::keyClick(Painel->CampoBusca, Qt::Key_Down);
    EXPECT_EQ(Painel->Lista->ItemIndex(), 2);
    QTest::keyClick(Painel->CampoBusca, Qt::Key_Up);
    EXPECT_EQ(Painel->Lista->ItemIndex(), 1);
    QTest::keyClick(Painel->CampoBusca, Qt::Key_Down);
    EXPECT_EQ(Painel->LinhaEmEdicao(), -1);
    QTest::keyClick(Painel->CampoBusca, Qt::Key_Return);
    EXPECT_EQ(Painel->LinhaEmEdicao(), 2);

    // Typing filters the list to the single matching row, and Enter opens that row 0.
    QTest::keyClicks(Painel->CampoBusca, QStringLiteral("queijo"));
    QTest::keyClick(Painel->CampoBusca, Qt::Key_Return);
    ASSERT_EQ(Painel->Lista->Items.Count(), 1);
    EXPECT_EQ(Painel->LinhaEmEdicao(), 0);
}

// Camiseta has a variation, so clicking it opens no field and shows a refusal card.
TEST_F(PainelEstoque, ASellerAndAProductWithVariationsAreRefused) {
    Clicar(Linha("Camiseta"));
    EXPECT_EQ(Painel->LinhaEmEdicao(), -1);
    Card(true, QStringLiteral("Camiseta"),
         QStringLiteral("Tem variações: dê a entrada pelo site ou pelo celular."));

    // With the seller role, any row is refused before any request is sent.
    AlterarSessao([](TSessao& s) { s.PapelUsuario = "vendedor"; });
    Clicar(Linha("Arroz"));
    EXPECT_EQ(Painel->LinhaEmEdicao(), -1);
    Card(true, QStringLiteral("Este login não pode dar entrada de estoque."), QString());
    EXPECT_TRUE(Movimentos().empty());
}

// The list sits at (16,66) and is 488 wide, which is 520 minus two 16-pixel margins, with 16
// pixels under it. The card is 60 tall at h - 76, and the list gives up 72 more pixels for it (88
// - 16). Hiding the card gives them back.
TEST_F(PainelEstoque, TheCardTakes72PixelsAndALowBodyKeepsTheLayout) {
    TPainel* corpo = Painel->Gaveta()->Corpo;
    const int h = corpo->height();
    ASSERT_GE(h, 320);
    EXPECT_EQ(Painel->Lista->geometry(), QRect(16, 66, 488, h - 66 - 16));
    Painel->MostrarAviso(true, QStringLiteral("x"), QString());
    EXPECT_EQ(Painel->Lista->geometry(), QRect(16, 66, 488, h - 66 - 88));
    EXPECT_EQ(Painel->Cartao->geometry(), QRect(16, h - 76, 488, 60));
    Painel->MostrarAviso(false, QString(), QString());
    EXPECT_EQ(Painel->Lista->height(), h - 66 - 16);

    const QRect antes = Painel->Lista->geometry();
    // A body 300 high, below the 320 the layout needs, keeps the last geometry. At 500 high the
    // list is laid out again.
    corpo->resize(corpo->width(), 300);
    EXPECT_EQ(Painel->Lista->geometry(), antes);
    corpo->resize(corpo->width(), 500);
    EXPECT_EQ(Painel->Lista->geometry(), QRect(16, 66, 488, 500 - 66 - 16));

    // The stock column's caption fits; with a scroll bar the name gives its 12 pixels, the
    // stock and the entry columns keep theirs and the columns end where the rows do.
    for (int i = 0; i < 6; ++i)
        Painel->Lista->Items.Add();
    // The six extra rows make nine, so only the 330-high body scrolls. The entry column keeps 186,
    // and the stock column keeps at least 106 with its caption whole. The name column takes the
    // rest of 488, or of 476 when the scroll bar takes 12.
    for (int altura : {900, 330}) {
        corpo->resize(corpo->width(), altura);
        const bool rola = Painel->Lista->RolagemMaxima() > 0;
        EXPECT_EQ(rola, altura == 330);
        const TListColumns& c = Painel->Lista->Columns;
        for (int k = 0; k < 3; ++k)
            EXPECT_FALSE(Painel->Lista->TituloCortado(k)) << altura << " " << k;
        EXPECT_GE(c[1]->Width(), 106) << altura;
        EXPECT_EQ(c[2]->Width(), 186) << altura;
        EXPECT_EQ(c[0]->Width(), (rola ? 476 : 488) - 186 - c[1]->Width()) << altura;
        EXPECT_EQ(c[0]->Width() + c[1]->Width() + c[2]->Width(), Painel->Lista->LarguraConteudo());
    }
}

// The drawer is 520 wide up to the reference window; on a wider one it grows, by no more
// than the window has over the reference, so that a long name shows whole.
TEST_F(PainelEstoque, OnAWideWindowTheDrawerGrowsUntilTheNamesShowWhole) {
    // The long caption is what the wider drawer must fit. At 1024 and 1366 the drawer stays 520
    // wide, flush right and full height.
    TPainelLateral* gaveta = Painel->Gaveta();
    Painel->Lista->Items[Linha("Arroz")]->Caption =
        QStringLiteral("Arroz agulhinha tipo 1 parboilizado integral pacote 5 kg");
    for (const int largura : {1024, 1366}) {
        FJanela->resize(largura, 768);
        Painel->Reposicionar();
        EXPECT_EQ(gaveta->geometry(), QRect(largura - 520, 0, 520, 768)) << largura;
        EXPECT_EQ(Painel->Largura(), 520) << largura;
        EXPECT_EQ(Painel->Lista->width(), 488) << largura;
    }
    // At the reference size the long name is shortened.
    EXPECT_FALSE(Painel->Lista->CelulasCortadas().empty());

    // 134 pixels over 1366 make the drawer 654 wide.
    FJanela->resize(1500, 900);
    Painel->Reposicionar();
    EXPECT_EQ(gaveta->width(), 520 + 1500 - 1366);

    // On a 1920 window the width stops at kLarguraMaximaEstoque. The list and the search's
    // container keep 16-pixel margins, and the close button ends 21 pixels from the drawer's right
    // edge.
    FJanela->resize(1920, 1080);
    Painel->Reposicionar();
    const int largura = gaveta->width();
    EXPECT_EQ(largura, kLarguraMaximaEstoque);
    EXPECT_EQ(Painel->Largura(), largura);
    EXPECT_EQ(gaveta->x(), 1920 - largura);
    EXPECT_EQ(Painel->Lista->width(), largura - 32);
    EXPECT_EQ(Painel->CampoBusca->parentWidget()->width(), largura - 32);
    EXPECT_TRUE(Painel->Lista->CelulasCortadas().empty());
    EXPECT_EQ(gaveta->BotaoFechar->geometry().right(), largura - 21);
}

// In demo mode the panel lists the sample catalogue. An entry of 4 on a product with stock 0
// changes both the row and the sample's own copy, and sends no request.
TEST_F(PainelEstoque, DemoModeMovesTheSampleStockWithoutARequest) {
    DefinirModoDemo(true);
    ReiniciarLojaExemplo();
    Painel->Abrir();  // the sample catalogue's rows
    const std::string cafe = "Café Torrado e Moído 500g";
    double antes = -1;
    for (const TProd& p : CopiaLojaExemplo().produtos)
        if (p.nome == cafe) antes = p.estoque;
    ASSERT_EQ(antes, 0);
    Clicar(Linha(cafe));  // no variation question in demo mode
    QTest::keyClicks(Painel->CampoQuantidade, QStringLiteral("4"));
    Tecla(Qt::Key_Return);
    EXPECT_EQ(Estoque(cafe), QStringLiteral("4"));
    // The move stays in the sample: the product list shows it too.
    for (const TProd& p : CopiaLojaExemplo().produtos) {
        if (p.nome == cafe) {
            EXPECT_EQ(p.estoque, 4);
        }
    }
    EXPECT_EQ(Api->ContarRequisicoes(), 0u);
    // Demo mode and the sample are reset so later tests start from the real session and an
    // untouched sample.
    DefinirModoDemo(false);
    ReiniciarLojaExemplo();
}

}  // namespace teste_painelestoque
