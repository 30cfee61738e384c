// The expiry sheet over the backend stand-in: the phrase, the rows and the summary, the
// buttons that follow the ticks, the promotion by percentage and by a typed price, taking
// off promotion and off the shelf, the regular-price read; and the page's two toggles that
// open the expiry and stock sheets.
#include "backend_teste.h"
#include "core/uapi.h"
#include "core/uarquivos.h"
#include "core/ufila.h"
#include "core/uprod.h"
#include "products/ubuscaprodutos.h"
#include "products/uestoquepainel.h"
#include "products/ufichaproduto.h"
#include "products/upaginaprodutos.h"
#include "products/uvencimentopainel.h"
#include "widgets/ucontroles.h"
#include "widgets/udesenho.h"
#include "widgets/ulistamod.h"
#include "widgets/upainellateral.h"

#include <QDate>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace teste_painelvencimento {

using namespace ov;
using namespace ov::teste;

// Each pair is a day offset from today and the phrase FraseVencimento must give for it: negative
// offsets are past expiry, with -1 and +1 having their own wording ("ontem", "amanhã") and 0 being
// "hoje".
TEST(FraseVencimento, EachKindOfDay) {
    const std::pair<int, const char*> casos[] = {
        {-5, "venceu há 5 dias"}, {-2, "venceu há 2 dias"}, {-1, "venceu ontem"},
        {0, "vence hoje"},        {1, "vence amanhã"},      {2, "vence em 2 dias"},
        {6, "vence em 6 dias"},
    };
    for (const auto& [dias, frase] : casos)
        EXPECT_EQ(FraseVencimento(dias), QString::fromUtf8(frase)) << dias;
}

// Expiry dates are built from today's date in ISO form, so every row keeps the same distance from
// expiry whatever day the test runs.
std::string Dia(int dias) {
    return QDate::currentDate().addDays(dias).toString(QStringLiteral("yyyy-MM-dd")).toStdString();
}

// Six products are written as JSON text. Pão expired 5 days ago. Queijo (sold by weight) is at 8
// with a former price of 10, so it is already on promotion. Presunto has no preco_original key at
// all. Arroz has an empty validade, so it never becomes a row and the sheet shows 5 products.
std::string ListaVencimento() {
    auto produto = [](const char* id, const char* nome, const char* preco, const char* original,
                      int dias, bool peso) {
        // Names and prices are spliced into the JSON unescaped, so each argument must already be
        // valid inside a JSON string or number.
        std::string j = std::string(R"({"id":")") + id + R"(","codigo":"","nome":")" + nome +
                        R"(","preco":)" + preco + R"(,"estoque":5,"unidade_comercial":")" +
                        (peso ? "KG" : "UN") + R"(","vendido_por_peso":)" +
                        (peso ? "true" : "false") + R"(,"validade":")" + Dia(dias) + "\"";
        // A null original leaves the key out entirely, which is not the same as "0". The Presunto
        // row relies on this to make the sheet read its regular price from the server.
        if (original) j += std::string(R"(,"preco_original":)") + original;
        return j + "}";
    };
    return "[" + produto("e1", "Leite", "10", "0", 1, false) + "," +
           produto("e2", "Iogurte", "7.49", "0", 6, false) + "," +
           produto("e3", "Queijo", "8", "10", 0, true) + "," +
           produto("e4", "Pão", "5", "0", -5, false) + "," +
           produto("e5", "Presunto", "12", nullptr, 2, false) + "," +
           R"({"id":"e6","codigo":"","nome":"Arroz","preco":20,"validade":""}])";
}

class PainelVencimento : public TTesteBackend {
protected:
    // Order matters here. The file is written, the register is cleared and then reloaded from that
    // file, and only after that is the sheet opened over it. Mudancas is zeroed at the end so the
    // load done by Abrir is not counted as a change.
    void SetUp() override {
        TTesteBackend::SetUp();
        GarantirAplicacao();
        EntrarSessaoTeste({.Renovacao = std::nullopt, .Papel = "dono"});
        DefinirModoDemo(false);
        ASSERT_TRUE(GravarArquivoAtomico(PastaDados() + "produtos-emp-1.json", ListaVencimento()));
        CadastroProdutos().Limpar();
        ASSERT_TRUE(CarregarProdutosLocal());
        // Every GET on the products table gets this answer. Only Presunto's regular-price read
        // reaches it: 12 with a null former price means the regular price is 12.
        Api->ResponderCom("GET", "/rest/v1/produtos", [](const TRequisicaoRecebida&) {
            TRespostaSimulada r;
            r.Status = 200;
            r.Corpo = R"([{"preco":12,"preco_original":null}])";
            return r;
        });
        FJanela = std::make_unique<QWidget>();
        FJanela->resize(1200, 756);
        Painel = std::make_unique<TPainelVencimento>(FJanela.get());
        Painel->AoMudar = [this] { ++Mudancas; };
        Painel->AoAbrirProduto = [this](const std::string& id) { Abertos.push_back(id); };
        FJanela->show();
        Painel->Abrir();
        Mudancas = 0;
    }
    void TearDown() override {
        Painel.reset();
        FJanela.reset();
        CadastroProdutos().Limpar();
        TTesteBackend::TearDown();
    }
    // Gives a product's row in the sheet by its name. It returns -1 and records a test failure
    // when the name is not listed, so a typo fails loudly instead of ticking a wrong row.
    int Linha(const std::string& nome) const {
        const TProds& m = Painel->Produtos();
        for (size_t i = 0; i < m.size(); ++i)
            if (m[i].nome == nome) return static_cast<int>(i);
        ADD_FAILURE() << nome << " not listed";
        return -1;
    }
    // Replaces the ticks with exactly the named rows, then calls AtualizarBotoes so the buttons
    // and price field match the new ticks before the test reads them.
    void Marcar(std::initializer_list<const char*> nomes) {
        Painel->Lista->DesmarcarTodos();
        for (const char* n : nomes)
            Painel->Lista->Marcar(Linha(n), true);
        Painel->AtualizarBotoes();
    }
    // Reads the saved product register rather than the sheet's rows, so a check sees what was
    // stored. It gives a default TProd when the id is absent.
    static TProd Registro(const std::string& id) {
        for (const TProd& p : CadastroProdutos().Registros())
            if (p.id == id) return p;
        return {};
    }
    QString Status() const { return Painel->Status->text(); }

    std::unique_ptr<QWidget> FJanela;
    std::unique_ptr<TPainelVencimento> Painel;
    int Mudancas = 0;
    std::vector<std::string> Abertos;
};

TEST_F(PainelVencimento, RowsSummaryAndColours) {
    EXPECT_EQ(Painel->Gaveta()->Titulo->text(), QStringLiteral("Validade"));
    EXPECT_EQ(Painel->Gaveta()->Largura, 440);
    ASSERT_EQ(Painel->Produtos().size(), 5u);
    // Rows are sorted by days to expiry, soonest first: -5, 0, 1, 2, 6.
    const char* const ordem[] = {"Pão", "Queijo", "Leite", "Presunto", "Iogurte"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Painel->Produtos()[static_cast<size_t>(i)].nome, ordem[i]);
    // One row is past expiry (Pão) and the other four are within the window.
    EXPECT_EQ(Painel->Resumo->text(), QStringLiteral("1 vencido(s)  ·  4 perto de vencer"));
    EXPECT_EQ(Painel->Resumo->palette().color(QPalette::WindowText), CorRGB(0xE7000B));

    struct TLinha {
        const char* Nome;
        const char* Frase;
        QColor Cor;
        std::string Detalhe;
    };
    const auto data = [](int d) {
        return QDate::currentDate().addDays(d).toString(QStringLiteral("dd/MM/yyyy")).toStdString();
    };
    // Red marks the expired row, one amber marks 0 to 2 days, and a duller colour marks 6 days.
    // Queijo's detail shows its promotion with the former price and "/kg", because it is sold by
    // weight.
    const TLinha linhas[] = {
        {"Pão", "venceu há 5 dias", CorRGB(0xE7000B), "Validade " + data(-5) + "  ·  R$ 5,00"},
        {"Queijo", "vence hoje", QColor(180, 106, 12),
         "Validade " + data(0) + "  ·  promoção R$ 8,00 (era R$ 10,00)/kg"},
        {"Leite", "vence amanhã", QColor(180, 106, 12), "Validade " + data(1) + "  ·  R$ 10,00"},
        {"Presunto", "vence em 2 dias", QColor(180, 106, 12),
         "Validade " + data(2) + "  ·  R$ 12,00"},
        {"Iogurte", "vence em 6 dias", QColor(138, 109, 59),
         "Validade " + data(6) + "  ·  R$ 7,49"},
    };
    for (const TLinha& l : linhas) {
        TListItem* item = Painel->Lista->Items[Linha(l.Nome)];
        EXPECT_EQ(item->SubItems.at(0), QString::fromUtf8(l.Nome));
        EXPECT_EQ(item->SubItems.at(1), QString::fromUtf8(l.Frase)) << l.Nome;
        EXPECT_EQ(item->ColunaCor, 2);
        EXPECT_EQ(item->CorTexto, l.Cor) << l.Nome;
        EXPECT_EQ(item->Subtitulo.toStdString(), l.Detalhe);
    }

    // Nothing ticked: the actions are off; a name click opens the product.
    EXPECT_FALSE(Painel->BotaoRetirar->isEnabled());
    EXPECT_FALSE(Painel->BotaoPromocao->isEnabled());
    EXPECT_FALSE(Painel->BotaoTirarPromocao->isEnabled());
    EXPECT_FALSE(Painel->CampoPreco->isEnabled());
    // Clicks 40 px into the name cell of Leite's row, halfway between its top and bottom. With
    // nothing ticked, this must report e1 through AoAbrirProduto.
    const TRetangulo r = Painel->Lista->CalcularRetanguloCelula(Linha("Leite"), 1);
    QTest::mouseClick(Painel->Lista, Qt::LeftButton, {},
                      QPoint(r.Esquerda + 40, (r.Topo + r.Baixo) / 2));
    EXPECT_EQ(Abertos, std::vector<std::string>{"e1"});

    // An empty list.
    CadastroProdutos().Limpar();
    ASSERT_TRUE(GravarArquivoAtomico(PastaDados() + "produtos-emp-1.json", "[]"));
    ASSERT_TRUE(CarregarProdutosLocal());
    Painel->Carregar();
    EXPECT_EQ(Painel->Resumo->text(),
              QStringLiteral("Nenhum produto vencido nem perto de vencer."));
    EXPECT_EQ(Painel->BotaoMarcarTodos->Legenda(), QStringLiteral("Marcar todos"));
}

TEST_F(PainelVencimento, TheButtonsFollowTheTicks) {
    struct TCaso {
        std::vector<const char*> Marcados;
        const char* Retirar;
        bool RetirarLigado;
        const char* Promocao;
        bool PromocaoLigado;
        bool TirarLigado;
        bool PrecoLigado;
        const char* Marcar;
    };
    // Removing from the shelf counts every tick. Promotion counts only rows not yet expired: Pão
    // alone leaves it off, and all five ticked gives "(4)". Taking off promotion needs a ticked
    // row that is on promotion (Queijo). The price field needs exactly one non-expired tick. The
    // select-all label flips to "Desmarcar" only when all rows are ticked.
    const TCaso casos[] = {
        {{"Pão"},
         "Retirar da prateleira (1)",
         true,
         "Colocar na promoção",
         false,
         false,
         false,
         "Marcar todos"},
        {{"Leite"},
         "Retirar da prateleira (1)",
         true,
         "Colocar na promoção (1)",
         true,
         false,
         true,
         "Marcar todos"},
        {{"Leite", "Queijo"},
         "Retirar da prateleira (2)",
         true,
         "Colocar na promoção (2)",
         true,
         true,
         false,
         "Marcar todos"},
        {{"Pão", "Queijo", "Leite", "Presunto", "Iogurte"},
         "Retirar da prateleira (5)",
         true,
         "Colocar na promoção (4)",
         true,
         true,
         false,
         "Desmarcar"},
    };
    for (const TCaso& c : casos) {
        Painel->Lista->DesmarcarTodos();
        for (const char* n : c.Marcados)
            Painel->Lista->Marcar(Linha(n), true);
        Painel->AtualizarBotoes();
        SCOPED_TRACE(c.Retirar);
        EXPECT_EQ(Painel->BotaoRetirar->Legenda(), QString::fromUtf8(c.Retirar));
        EXPECT_EQ(Painel->BotaoRetirar->isEnabled(), c.RetirarLigado);
        EXPECT_EQ(Painel->BotaoPromocao->Legenda(), QString::fromUtf8(c.Promocao));
        EXPECT_EQ(Painel->BotaoPromocao->isEnabled(), c.PromocaoLigado);
        EXPECT_EQ(Painel->BotaoTirarPromocao->isEnabled(), c.TirarLigado);
        EXPECT_EQ(Painel->CampoPreco->isEnabled(), c.PrecoLigado);
        EXPECT_EQ(Painel->BotaoMarcarTodos->Legenda(), QString::fromUtf8(c.Marcar));
    }
    // "Desmarcar" unticks all; "Marcar todos" ticks all.
    Painel->MarcarTodos();
    EXPECT_EQ(Painel->Lista->ContarMarcados(), 0);
    Painel->MarcarTodos();
    EXPECT_EQ(Painel->Lista->ContarMarcados(), 5);
    // Two ticked empty the typed price; a percentage button is the chosen one.
    Marcar({"Leite"});
    Painel->CampoPreco->setText(QStringLiteral("9,90"));
    // Going from one tick to two clears the typed price, because a single price cannot apply to
    // several products.
    Marcar({"Leite", "Iogurte"});
    EXPECT_EQ(Painel->CampoPreco->text(), QString());
    Painel->EscolherPercentual(30);
    EXPECT_EQ(Painel->Percentual(), 30);
    // Choosing 30 highlights only its own button, the third one here, while the others keep the
    // pale colour.
    EXPECT_EQ(Painel->BotoesPercentual[2]->Cor(), CorRGB(0x2E9CDB));
    EXPECT_EQ(Painel->BotoesPercentual[1]->Cor(), CorRGB(0xC6DFF3));
    EXPECT_EQ(Painel->BotoesPercentual[0]->Legenda(), QStringLiteral("-10%"));
}

TEST_F(PainelVencimento, PromotionsByPercentageAndByATypedPrice) {
    struct TCaso {
        const char* Nome;
        const char* Id;
        int Percentual;
        double Preco;
        double Original;
    };
    // Worked numbers: 10 × 0.8 = 8; 7.49 × 0.9 = 6.741, stored as 6.74; Queijo takes 50% of its
    // regular 10, not of its current 8, giving 5 while keeping 10 as the former price.
    const TCaso casos[] = {
        {"Leite", "e1", 20, 8.0, 10.0},
        {"Iogurte", "e2", 10, 6.74, 7.49},
        {"Queijo", "e3", 50, 5.0, 10.0},  // already 8,00 (was 10,00): from the regular price
    };
    for (const TCaso& c : casos) {
        Marcar({c.Nome});
        Painel->EscolherPercentual(c.Percentual);
        Painel->ColocarNaPromocao();
        const TProd p = Registro(c.Id);
        EXPECT_DOUBLE_EQ(p.preco, c.Preco) << c.Nome;
        EXPECT_DOUBLE_EQ(p.preco_original, c.Original) << c.Nome;
        EXPECT_EQ(Status(), QStringLiteral("1 na promoção. O preço muda nos caixas e na balança."));
        EXPECT_FALSE(Painel->StatusErro());
    }
    // There is one AoMudar call per promotion that was applied, and each save reloads the sheet,
    // which drops the ticks.
    EXPECT_EQ(Mudancas, 3);
    EXPECT_EQ(Painel->Lista->ContarMarcados(), 0);  // ticks do not survive a load

    // One ticked: the typed price; "10" is not below the regular price.
    // (Leite is now at 8,00, was 10,00: the regular price stays 10,00.)
    Marcar({"Leite"});
    // The comma is read as a decimal point, so this is 9.90. That is below the regular 10, so it
    // is accepted, and the former price stays 10 rather than becoming the current 8.
    Painel->CampoPreco->setText(QStringLiteral("9,90"));
    Painel->ColocarNaPromocao();
    EXPECT_DOUBLE_EQ(Registro("e1").preco, 9.9);
    EXPECT_DOUBLE_EQ(Registro("e1").preco_original, 10);
    Marcar({"Leite"});
    Painel->CampoPreco->setText(QStringLiteral("10"));
    Painel->ColocarNaPromocao();
    // A typed price equal to the regular price is refused, and the message names the product and
    // the limit.
    EXPECT_EQ(Status(), QStringLiteral("Leite: a promoção tem que ser menor que R$ 10,00"));
    EXPECT_TRUE(Painel->StatusErro());
    Marcar({"Leite"});
    Painel->CampoPreco->setText(QStringLiteral("abc"));
    Painel->ColocarNaPromocao();
    EXPECT_EQ(Status(), QStringLiteral("Preço da promoção inválido."));

    // Only expired rows ticked.
    Marcar({"Pão"});
    // With only expired rows ticked nothing is promoted and the price stays 5.
    Painel->ColocarNaPromocao();
    EXPECT_EQ(Status(), QStringLiteral("Marque um produto que ainda não venceu."));
    EXPECT_TRUE(Painel->StatusErro());
    EXPECT_DOUBLE_EQ(Registro("e4").preco, 5);
}

TEST_F(PainelVencimento, RegularPriceReadOffPromotionAndOffTheShelf) {
    // A local copy that does not know its former price asks the server, this company only.
    Marcar({"Presunto"});
    Painel->EscolherPercentual(50);
    Painel->ColocarNaPromocao();
    // Collects every GET path sent while the promotion was applied, so the test can check the
    // server was asked exactly once.
    std::vector<std::string> leituras;
    for (const TRequisicaoRecebida& q : Api->Requisicoes())
        if (q.Metodo == "GET") leituras.push_back(q.Caminho);
    // The read is filtered by product id and by the session's company, and selects only the two
    // price fields. The stub's answer makes 12 the regular price, so 50% gives 6.
    EXPECT_EQ(leituras, std::vector<std::string>{"/rest/v1/produtos?id=eq.e5&empresa_id=eq.emp-1"
                                                 "&select=preco,preco_original"});
    EXPECT_DOUBLE_EQ(Registro("e5").preco, 6);
    EXPECT_DOUBLE_EQ(Registro("e5").preco_original, 12);

    // Off promotion: the former price comes back.
    Marcar({"Presunto", "Leite"});
    // Leite is ticked but not on promotion in this fixture, so only Presunto is counted. It gets
    // its 12 back and its former price drops to 0.
    Painel->TirarDaPromocao();
    EXPECT_EQ(Status(), QStringLiteral("1 voltou ao preço normal."));
    EXPECT_DOUBLE_EQ(Registro("e5").preco, 12);
    EXPECT_DOUBLE_EQ(Registro("e5").preco_original, 0);

    // Off the shelf: nothing ticked, then a product on promotion and an expired one.
    Painel->Lista->DesmarcarTodos();
    Painel->RetirarDaPrateleira();
    EXPECT_EQ(Status(), QStringLiteral("Marque na caixinha o que saiu da prateleira."));
    EXPECT_TRUE(Painel->StatusErro());
    // Taking a product off the shelf also ends its promotion (Queijo goes back to 10) and empties
    // its expiry date, so both rows leave the sheet: 5 rows become 3, with none expired.
    Marcar({"Queijo", "Pão"});
    Painel->RetirarDaPrateleira();
    EXPECT_EQ(Status(), QStringLiteral("2 retirado(s) da prateleira."));
    EXPECT_FALSE(Painel->StatusErro());
    EXPECT_DOUBLE_EQ(Registro("e3").preco, 10);
    EXPECT_DOUBLE_EQ(Registro("e3").preco_original, 0);
    EXPECT_EQ(Registro("e3").validade, "");
    EXPECT_EQ(Registro("e4").validade, "");
    EXPECT_EQ(Painel->Produtos().size(), 3u);
    EXPECT_EQ(Painel->Resumo->text(), QStringLiteral("0 vencido(s)  ·  3 perto de vencer"));
}

// The page's header toggles open the real sheets.
class TogglesDaPagina : public PainelVencimento {
protected:
    // The product page on the window, shown; the test deletes it.
    TPaginaProdutos* CriarPagina() {
        // Page size and offset put it inside the 1200 × 756 window. The stubs give zero products
        // awaiting approval and an empty category list, so building the page reads nothing else
        // from the server.
        auto* pagina = new TPaginaProdutos(FJanela.get());
        pagina->setGeometry(210, 56, 990, 700);
        pagina->Busca().ContarAguardando = [] { return 0; };
        pagina->Ficha().LerCategorias = [](TCats& lista, std::string&) {
            lista.clear();
            return true;
        };
        pagina->show();
        return pagina;
    }
};

TEST_F(TogglesDaPagina, ExpiryAndStockSheetsOpenFromTheHeader) {
    TPaginaProdutos* pagina = CriarPagina();
    pagina->AtualizarBotaoVencimento();
    // The header counts the four rows not yet expired, as in the sheet's summary, not all five
    // rows.
    EXPECT_EQ(pagina->BotaoVencimento->Legenda(), QStringLiteral("Vencendo 4"));
    pagina->AlternarPainelVencimento();
    ASSERT_TRUE(pagina->FolhaAberta(fpVencimento));
    TPainelVencimento* v = pagina->PainelVencimento();
    EXPECT_EQ(v->Gaveta()->Titulo->text(), QStringLiteral("Validade"));
    EXPECT_EQ(v->Produtos().size(), 5u);
    // The page's recount reloads the open sheet.
    v->Lista->Marcar(0, true);
    pagina->AtualizarBotaoVencimento();
    EXPECT_EQ(v->Lista->ContarMarcados(), 0);

    // Opening the stock sheet closes the expiry sheet, so only one sheet is open at a time. The
    // stock sheet lists all six products, including Arroz, which has no expiry date.
    pagina->AlternarPainelEstoque();
    EXPECT_FALSE(pagina->FolhaAberta(fpVencimento));
    ASSERT_TRUE(pagina->FolhaAberta(fpEstoque));
    EXPECT_EQ(pagina->PainelEstoque()->Gaveta()->Largura, 520);
    EXPECT_EQ(pagina->PainelEstoque()->Linhas().size(), 6u);
    // Toggling the stock sheet a second time closes it.
    pagina->AlternarPainelEstoque();
    EXPECT_FALSE(pagina->FolhaAberta(fpEstoque));
    delete pagina;
}

// What the expiry and stock sheets change shows on the page at once: the header counter and
// the product list are counted again.
TEST_F(TogglesDaPagina, ExpiryAndStockActionsRecountThePage) {
    TPaginaProdutos* pagina = CriarPagina();
    pagina->AtualizarListaProdutos(false);
    pagina->AtualizarBotaoVencimento();
    ASSERT_EQ(pagina->BotaoVencimento->Legenda(), QStringLiteral("Vencendo 4"));
    // Reads a product's stock from the page's search results, and gives -1 when the product is not
    // in them.
    auto estoqueNaLista = [pagina](const std::string& id) {
        for (const TProd& p : pagina->Busca().ResultadosBusca)
            if (p.id == id) return p.estoque;
        return -1.0;
    };
    ASSERT_DOUBLE_EQ(estoqueNaLista("e1"), 5);

    // "Leite" (tomorrow) leaves the shelf.
    pagina->AlternarPainelVencimento();
    TPainelVencimento* v = pagina->PainelVencimento();
    ASSERT_TRUE(pagina->FolhaAberta(fpVencimento));
    // Ticks e1 and unticks every other row, then refreshes the buttons so the real click below
    // finds BotaoRetirar enabled.
    for (int i = 0; i < static_cast<int>(v->Produtos().size()); ++i)
        v->Lista->Marcar(i, v->Produtos()[static_cast<size_t>(i)].id == "e1");
    v->AtualizarBotoes();
    QTest::mouseClick(v->BotaoRetirar, Qt::LeftButton);
    ASSERT_EQ(v->Status->text(), QStringLiteral("1 retirado(s) da prateleira."));
    // Leite left the sheet, so the header drops from 4 to 3 without a manual recount.
    EXPECT_EQ(pagina->BotaoVencimento->Legenda(), QStringLiteral("Vencendo 3"));

    // Four units of it arrive.
    Api->Responder("POST", "/rest/v1/rpc/dar_entrada_estoque", 200, "9");
    pagina->AlternarPainelEstoque();
    TPainelEstoque* e = pagina->PainelEstoque();
    ASSERT_TRUE(pagina->FolhaAberta(fpEstoque));
    int linha = -1;
    for (int i = 0; i < static_cast<int>(e->Linhas().size()); ++i)
        if (e->Linhas()[static_cast<size_t>(i)].id == "e1") linha = i;
    ASSERT_GE(linha, 0);
    e->AbrirEdicao(linha);
    e->CampoQuantidade->setText(QStringLiteral("4"));
    // The new stock comes from the server's answer. The sheet's row and the page's list both show
    // 9 after this single entry.
    e->Lancar(false, false);
    ASSERT_DOUBLE_EQ(e->Linhas()[static_cast<size_t>(linha)].estoque, 9);
    EXPECT_DOUBLE_EQ(estoqueNaLista("e1"), 9);
    delete pagina;
}

}  // namespace teste_painelvencimento

namespace teste_painelvencimento {

// A queue file that cannot be written (a folder stands where it should be): the change waits
// in memory, and the sheet says so as an error with the queue's message.
TEST_F(PainelVencimento, ASaveLeftOnlyInMemoryIsAnError) {
    // A folder with something inside it is created where the queue file goes, so writing the queue
    // fails.
    const std::string caminho = CaminhoFila();
    ASSERT_FALSE(caminho.empty());
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(caminho + "/dentro")));
    Marcar({"Leite"});
    Painel->ColocarNaPromocao();
    EXPECT_TRUE(Painel->StatusErro());
    EXPECT_FALSE(Status().isEmpty());
    // The message names this queue's file (the queue state of other tests may linger in the
    // process, so the queue's last error is not compared).
    EXPECT_NE(Status().toStdString().find(caminho), std::string::npos) << Status().toStdString();
    // The promotion still shows in the register (10 × 0.8 = 8) even though saving it failed.
    EXPECT_DOUBLE_EQ(Registro("e1").preco, 8);  // kept in the list all the same
    // The folder is removed so later tests can write the queue file again.
    QDir(QString::fromStdString(caminho)).removeRecursively();
}

}  // namespace teste_painelvencimento
