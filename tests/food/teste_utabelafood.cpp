// The delivery price table: the price rule and its rounding, the exact request bodies, the list
// reply, and the sheet over the site stand-in (loading, search and count line, the in-row
// editors per mode and what cancels them, the busy rules, saving fixed prices including a run
// that fails half-way).
#include "ambiente.h"
#include "backend_teste.h"
#include "core/utexto.h"
#include "food/utabelafood.h"
#include "widgets/uinterruptor.h"
#include "widgets/upainellateral.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <thread>

namespace teste_utabelafood {

using namespace ov;
using namespace ov::teste;

// Path that the sheet posts every request to, whatever its action. The fixture's stub answers POST
// here, and Corpos keeps only requests to this path, so other calls such as the session's never
// count.
const std::string kTabela = "/api/pdv/tabela-food";

// Builds a catalogue product whose id is always "p" and whose name is always "Item". A fixed price
// of 0 means none is set, so that platform follows its percentage: the case with 7.994 on iFood
// and 0 on 99 gets 5.89 on platform 2.
TProdFood Prod(double preco, bool porPeso = false, double fixoIfood = 0, double fixo99 = 0) {
    TProdFood p;
    p.id = "p";
    p.nome = "Item";
    p.preco = preco;
    p.porPeso = porPeso;
    p.fixoIfood = fixoIfood;
    p.fixo99 = fixo99;
    return p;
}

// --- rules
// ----------------------------------------------------------------------------------------

TEST(RegraTabelaFood, ThePriceOfEachPlatform) {
    // Pct is the percentage as typed, with comma or spaces, and the two flags are the end-in-9 and
    // 500 g switches. Example: 10,00 at 15 % is 11,50, and ending in 9 gives 11,59. At 12,5 % it
    // is 11,25, and " 10 " is trimmed to 10 % and gives 11,00.
    const struct {
        TProdFood Produto;
        int Plataforma;
        const char* Pct;
        bool Terminar9, Fracionar;
        double Preco;  // -1: "—"
        bool Metade;
    } casos[] = {
        {Prod(10), 1, "15", true, false, 11.59, false},
        {Prod(10), 1, "15", false, false, 11.50, false},
        // 11,59 / 2 = 5,795 rounds as its text does, to 5,80, and ends in 9.
        {Prod(10, true), 1, "15", true, true, 5.89, true},
        {Prod(10, true), 2, "15", true, true, 5.89, true},  // both platforms alike
        {Prod(10, false), 1, "15", true, true, 11.59, false},
        {Prod(10, true), 1, "15", true, false, 11.59, false},
        {Prod(10), 1, "12,5", false, false, 11.25, false},
        {Prod(10), 2, " 10 ", false, false, 11.00, false},
        // A fixed price: to cents, untouched by %, ",9" and 500 g; the other platform follows %.
        {Prod(10, true, 7.994, 0), 1, "15", true, true, 7.99, false},
        {Prod(10, true, 7.994, 0), 2, "15", true, true, 5.89, true},
        {Prod(10, false, 0, 8.5), 2, "", true, true, 8.50, false},
        {Prod(0), 1, "15", false, false, -1, false},
        {Prod(10), 1, "", false, false, -1, false},
        {Prod(10), 1, "abc", false, false, -1, false},
        {Prod(10), 1, "1.234,5", false, false, -1, false},
        {Prod(10), 1, "-150", false, false, -1, false},  // negative: "—"
    };
    for (const auto& c : casos) {
        // Starts each flag at the opposite of the expected value, so the check below proves
        // CalcularPrecoFood writes the half flag in every case rather than leaving it as it came.
        bool metade = !c.Metade;
        const double preco =
            CalcularPrecoFood(c.Produto, c.Plataforma, c.Pct, c.Terminar9, c.Fracionar, metade);
        // Any negative result counts as "no price", so only the sign is checked here, never the
        // exact value.
        if (c.Preco < 0) {
            EXPECT_LT(preco, 0) << c.Pct << " " << c.Produto.preco;  // shown "—"
        } else {
            EXPECT_DOUBLE_EQ(preco, c.Preco)
                << c.Pct << " " << c.Produto.preco << " " << c.Plataforma;
        }
        EXPECT_EQ(metade, c.Metade) << c.Pct << " " << c.Plataforma;
    }
    // The price goes to cents and its last cent digit becomes 9: 11,50 gives 11,59, 11,60 gives
    // 11,69, and a price already ending in 9 stays.
    EXPECT_DOUBLE_EQ(TerminarPrecoEm9(11.50), 11.59);
    EXPECT_DOUBLE_EQ(TerminarPrecoEm9(11.59), 11.59);
    EXPECT_DOUBLE_EQ(TerminarPrecoEm9(11.60), 11.69);
    // Amounts round as their decimal text does, halves to even, as every money text shows
    // them: in binary 1,015, 2,675 and 5,795 (the half of 11,59) sit just below their halves,
    // 4,105 just above.
    const struct {
        // Valor is the raw amount, Centavos its expected rounding and Em9 the same amount after
        // ending in 9. Example: 0,125 rounds half-to-even to 0,12, then ends in 9 as 0,19.
        double Valor, Centavos, Em9;
    } arredondados[] = {
        {1.015, 1.02, 1.09},       {0.125, 0.12, 0.19}, {2.675, 2.68, 2.69},
        {11.59 * 0.5, 5.80, 5.89}, {4.105, 4.10, 4.19},
    };
    // Each amount goes through both helpers separately. TerminarPrecoEm9 must round to cents
    // first, or 1,015 would not reach 1,09.
    for (const auto& a : arredondados) {
        EXPECT_DOUBLE_EQ(ArredondarAoCentavo(a.Valor), a.Centavos) << a.Valor;
        EXPECT_DOUBLE_EQ(TerminarPrecoEm9(a.Valor), a.Em9) << a.Valor;
    }
}

// In a settings body, a percentage that is empty or not a number becomes null. A valid one, comma
// accepted, is written with two decimals, so "12,5" becomes 12.50. Keys always keep the same
// order.
TEST(RegraTabelaFood, RequestBodies) {
    EXPECT_EQ(MontarCorpoListaFood(), R"({"acao":"listar"})");
    EXPECT_EQ(MontarCorpoConfigFood(true, "", "12,5", true, false),
              R"({"acao":"config","ativo":true,"margemIfoodPct":null,"margem99Pct":12.50,)"
              R"("terminar9":true,"fracionar99_500g":false})");
    EXPECT_EQ(MontarCorpoConfigFood(false, "15", "x", false, true),
              R"({"acao":"config","ativo":false,"margemIfoodPct":15.00,"margem99Pct":null,)"
              R"("terminar9":false,"fracionar99_500g":true})");
    // The product starts with a fixed iFood price of 7,99 and none on 99. The quote in its id
    // checks that the id is escaped inside the JSON string.
    TProdFood p = Prod(10, false, 7.99, 0);
    p.id = "a\"b";
    // Ifood and N99 are the newly typed prices, and Corpos are the expected bodies. A body goes
    // only for a platform whose price changed at cent level: 7,994 vs 7,99 and 0,004 vs 0 send
    // nothing. A zero clears a fixed price with null. iFood always comes before 99food.
    const struct {
        double Ifood, N99;
        std::vector<std::string> Corpos;
    } casos[] = {
        {7.99, 0, {}},
        {7.994, 0.004, {}},
        {8.5, 0, {R"({"acao":"fixar","produtoId":"a\"b","plataforma":"ifood","valor":8.50})"}},
        {0,
         9.9,
         {R"({"acao":"fixar","produtoId":"a\"b","plataforma":"ifood","valor":null})",
          R"({"acao":"fixar","produtoId":"a\"b","plataforma":"99food","valor":9.90})"}},
        {7.99, 0.01, {R"({"acao":"fixar","produtoId":"a\"b","plataforma":"99food","valor":0.01})"}},
    };
    for (const auto& c : casos)
        EXPECT_EQ(MontarCorposFixarFood(p, c.Ifood, c.N99), c.Corpos) << c.Ifood << " " << c.N99;
}

// In the reply, 12.5 becomes the text "12,5" and null becomes empty text. A missing
// fracionar99_500g reads as false, and a price sent as a string reads as 0. A non-object entry
// such as 3 still adds a product with empty fields.
TEST(RegraTabelaFood, ListReplyAndCountLine) {
    bool temConfig = true;
    TConfigFood config;
    std::vector<TProdFood> produtos;
    ASSERT_TRUE(LerListaTabelaFood(
        R"({"ok":true,"config":{"ativo":true,"margemIfoodPct":12.5,"margem99Pct":null,)"
        R"("terminar9":true},"produtos":[{"id":"1","codigo":"77","nome":"Pão","preco":"5",)"
        R"("porPeso":true,"fixoIfood":4.5},3]})",
        temConfig, config, produtos));
    EXPECT_TRUE(temConfig);
    EXPECT_TRUE(config.Ativo);
    EXPECT_EQ(config.PctIfood, "12,5");
    EXPECT_EQ(config.Pct99, "");
    EXPECT_TRUE(config.Terminar9);
    EXPECT_FALSE(config.Fracionar500g);
    ASSERT_EQ(produtos.size(), 2u);
    EXPECT_EQ(produtos[0].nome, "Pão");
    EXPECT_EQ(produtos[0].preco, 0);  // not a number
    EXPECT_TRUE(produtos[0].porPeso);
    EXPECT_EQ(produtos[0].fixoIfood, 4.5);
    EXPECT_EQ(produtos[1].id, "");
    // A reply that is not the expected object fails and also resets temConfig, so stale settings
    // are never taken as read.
    EXPECT_FALSE(LerListaTabelaFood("[1]", temConfig, config, produtos));
    EXPECT_FALSE(temConfig);

    // With an empty catalogue, the catalogue line wins whatever the flag. Otherwise the line names
    // the total, not the shown rows: 12 with 3 shown reads "12 itens", and one item reads in the
    // singular. Zero shown out of 12 with the flag set gives the no-result line.
    EXPECT_EQ(TextoContagemFood(0, 0, false),
              "Nenhum item está ativo no catálogo: a tabela food usa os itens do catálogo.");
    EXPECT_EQ(TextoContagemFood(0, 0, true),
              "Nenhum item está ativo no catálogo: a tabela food usa os itens do catálogo.");
    EXPECT_EQ(TextoContagemFood(1, 1, false),
              "1 item do catálogo · “—” = falta definir a % da plataforma");
    EXPECT_EQ(TextoContagemFood(12, 3, true),
              "12 itens do catálogo · “—” = falta definir a % da plataforma");
    EXPECT_EQ(TextoContagemFood(12, 0, true), "Nada encontrado nessa busca.");
}

// --- the sheet
// ------------------------------------------------------------------------------------

const char* const kListaResposta =
    R"({"ok":true,"config":{"ativo":true,"margemIfoodPct":15,"margem99Pct":10,)"
    R"("terminar9":false,"fracionar99_500g":false},"produtos":[)"
    R"({"id":"a","codigo":"1001","nome":"PÃO FRANCÊS","preco":10,"porPeso":true},)"
    R"({"id":"b","codigo":"2002","nome":"Café","preco":5,"fixoIfood":7.99},)"
    R"({"id":"c","codigo":"3003","nome":"Bolo","preco":20},)"
    R"({"id":"d","codigo":"4004","nome":"Suco","preco":8},)"
    R"({"id":"e","codigo":"5005","nome":"Torta","preco":30},)"
    R"({"id":"f","codigo":"6006","nome":"Queijo","preco":40},)"
    R"({"id":"g","codigo":"7007","nome":"Leite","preco":6},)"
    R"({"id":"h","codigo":"8008","nome":"Doce","preco":3}]})";

// Opens a test session and stubs the sheet's endpoint. List requests get the adjustable status and
// body, 99food bodies are refused while Recusar99 is set, and anything else gets ok. The panel is
// built on a shown 1200×800 window, so geometry, focus and painting are real.
class TabelaFood : public TTesteBackend {
protected:
    void SetUp() override {
        TTesteBackend::SetUp();
        GarantirAplicacao();
        EntrarSessaoTeste({.Empresa = std::nullopt, .Renovacao = std::nullopt});
        Site->ResponderCom("POST", kTabela, [this](const TRequisicaoRecebida& r) {
            // FTrava guards the list status and body, which the stub reads and DefinirLista swaps
            // between steps of a test.
            std::lock_guard trava(FTrava);
            // The list action is checked first, so a list request is never mistaken for a save.
            if (r.Corpo.find(R"("acao":"listar")") != std::string::npos)
                return Resposta(FStatusLista, FLista);
            if (r.Corpo.find(R"("plataforma":"99food")") != std::string::npos && Recusar99)
                return Resposta(200, R"({"ok":false,"erro":"O 99 recusou."})");
            return Resposta(200, R"({"ok":true})");
        });
        Janela = std::make_unique<QWidget>();
        Janela->resize(1200, 800);
        Janela->show();
        Painel = std::make_unique<TPainelTabelaFood>(Janela.get());
    }
    void TearDown() override {
        Painel.reset();
        Janela.reset();
        TTesteBackend::TearDown();
    }
    // Lets the job's end event come until the sheet's slot is free.
    void Esperar() {
        ASSERT_TRUE(QTest::qWaitFor([this] { return !Painel->Ocupado(); }, 10000));
    }
    // The mode is set before opening so the first layout already uses it. Waiting leaves the list
    // loaded, and the list is always the first body in Corpos.
    void Abrir(int modo = 0) {
        Painel->DefinirPlataforma(modo);
        Painel->Abrir();
        Esperar();
    }
    // Returns the bodies in the order they were sent, so tests can index them: 0 is the list, then
    // saves.
    std::vector<std::string> Corpos() const {
        std::vector<std::string> r;
        for (const auto& q : Site->Requisicoes())
            if (q.CaminhoSemConsulta() == kTabela) r.push_back(q.Corpo);
        return r;
    }
    void DefinirLista(int status, std::string corpo) {
        std::lock_guard trava(FTrava);
        FStatusLista = status;
        FLista = std::move(corpo);
    }
    // Each editor sits inside a ring frame, and that frame carries the geometry and visibility the
    // tests check.
    QWidget* Anel(QLineEdit* e) const { return e->parentWidget(); }

    std::unique_ptr<QWidget> Janela;
    std::unique_ptr<TPainelTabelaFood> Painel;
    bool Recusar99 = false;

private:
    std::mutex FTrava;
    int FStatusLista = 200;
    std::string FLista = kListaResposta;
};

TEST_F(TabelaFood, OpeningLoadsTheListAndTheSettings) {
    Painel->DefinirPlataforma(2);
    // The count line shows the reading text while the list job is still running, before Esperar.
    Painel->Abrir();
    EXPECT_TRUE(Painel->EstaAberto());
    EXPECT_EQ(Painel->Gaveta()->Titulo->text(), "Vovoru Ridi · 99Food");
    EXPECT_EQ(Painel->RotuloContagem->text(), "Lendo os itens do catálogo…");
    Esperar();
    EXPECT_EQ(Corpos(), std::vector<std::string>{R"({"acao":"listar"})"});
    EXPECT_TRUE(Painel->Carregado);
    ASSERT_EQ(Painel->Produtos.size(), 8u);
    EXPECT_EQ(Painel->Visiveis.size(), 8u);
    // Whole numbers in the reply come back as plain text, "15" and "10", with no decimals.
    EXPECT_EQ(Painel->CampoPctIfood->text(), "15");
    EXPECT_EQ(Painel->CampoPct99->text(), "10");
    EXPECT_TRUE(Painel->ChaveAtivo->Ligado());
    EXPECT_EQ(Painel->RotuloContagem->text(),
              "8 itens do catálogo · “—” = falta definir a % da plataforma");
    // Filling the fields is no edit: the settings status stays as it was.
    EXPECT_EQ(Painel->StatusConfig->text(), "");
    // Mode 2: only the 99food pair, at left 16; the title follows the mode while open.
    EXPECT_TRUE(Painel->RotuloPctIfood->isHidden());
    EXPECT_FALSE(Painel->RotuloPct99->isHidden());
    EXPECT_EQ(Painel->RotuloPct99->x(), 16);
    Painel->DefinirPlataforma(1);
    EXPECT_EQ(Painel->Gaveta()->Titulo->text(), "Vovoru Ridi · iFood");
    EXPECT_TRUE(Painel->RotuloPct99->isHidden());
    Painel->DefinirPlataforma(0);
    EXPECT_EQ(Painel->Gaveta()->Titulo->text(), "Vovoru Ridi (iFood / 99food)");
    EXPECT_EQ(Painel->RotuloPct99->x(), 116);
    // Fechar reports whether it closed anything, so a second call on a closed panel returns false.
    EXPECT_TRUE(Painel->Fechar());
    EXPECT_FALSE(Painel->EstaAberto());
    EXPECT_FALSE(Painel->Fechar());
}

// In the drawer of a 600-px window too the list keeps three rows in view, the note under it
// whole and clear of it, and a status message and the count never stand on each other.
TEST_F(TabelaFood, TheListKeepsThreeRowsInAShortDrawer) {
    Abrir();
    // Rows are 64 px tall, as the editor geometry shows too. At each height the checks run once
    // with no status and once with a message.
    for (const int altura : {600, 768, 1080}) {
        SCOPED_TRACE(altura);
        Painel->Gaveta()->resize(440, altura);
        Painel->ArrumarCorpo();
        for (const QString& status : {QString(), QStringLiteral("Salvando…")}) {
            Painel->MostrarStatus(status, false);
            const QRect lista = Painel->Lista->geometry();
            const QRect ajuda = Painel->RotuloAjuda->geometry();
            EXPECT_GE(lista.height(), 3 * 64);
            EXPECT_LE(lista.bottom(), ajuda.top());
            EXPECT_GE(ajuda.height(), Painel->RotuloAjuda->heightForWidth(ajuda.width()));
            EXPECT_LE(ajuda.bottom() + 1, Painel->RotuloAjuda->parentWidget()->height());
            for (QLabel* r : {Painel->RotuloContagem, Painel->RotuloStatus})
                if (r->isVisible()) {
                    EXPECT_LE(r->geometry().bottom(), lista.top());
                }
            EXPECT_EQ(Painel->RotuloStatus->isVisible() || Painel->RotuloContagem->isVisible(),
                      true);
            if (!status.isEmpty()) {
                EXPECT_TRUE(Painel->RotuloStatus->isVisible());
            }
            if (Painel->RotuloContagem->isVisible() && Painel->RotuloStatus->isVisible()) {
                EXPECT_FALSE(Painel->RotuloContagem->geometry().intersects(
                    Painel->RotuloStatus->geometry()));
            }
        }
    }
}

TEST_F(TabelaFood, AFailedListLeavesItNotLoaded) {
    // A refused list shows the server's error text and leaves the count line blank.
    DefinirLista(200, R"({"ok":false,"erro":"Banco fora."})");
    Abrir();
    EXPECT_FALSE(Painel->Carregado);
    EXPECT_EQ(Painel->RotuloContagem->text(), "");
    EXPECT_EQ(Painel->RotuloStatus->text(), "Banco fora.");
    Painel->Fechar();
    // The next opening says it is reading again.
    DefinirLista(200, "");
    Painel->Abrir();
    EXPECT_EQ(Painel->RotuloContagem->text(), "Lendo os itens do catálogo…");
    Esperar();
    EXPECT_FALSE(Painel->Carregado);
    EXPECT_EQ(Painel->RotuloStatus->text(), "Resposta inesperada do servidor (200).");
    // Nothing answering.
    Site->Parar();
    Painel->Carregar();
    Esperar();
    EXPECT_EQ(Painel->RotuloStatus->text(),
              "Sem internet. A Vovoru Ridi só funciona com internet.");
    EXPECT_FALSE(Painel->Carregado);
}

// Search trims and ignores case, accented capitals too, and matches names or codes. "00" appears
// in every code from 1001 to 8008, while "300" appears only in 3003. Filtering keeps the count at
// the total of 8, and only no match switches to the no-result line.
TEST_F(TabelaFood, SearchByLowerCasedNameOrCode) {
    Abrir();
    const struct {
        const char* Texto;
        std::vector<int> Visiveis;
        const char* Contagem;
    } casos[] = {
        {"pão", {0}, "8 itens do catálogo · “—” = falta definir a % da plataforma"},
        {"  PÃO ", {0}, "8 itens do catálogo · “—” = falta definir a % da plataforma"},
        {"CAFÉ", {1}, "8 itens do catálogo · “—” = falta definir a % da plataforma"},
        {"00",
         {0, 1, 2, 3, 4, 5, 6, 7},
         "8 itens do catálogo · “—” = falta definir a % da plataforma"},
        {"300", {2}, "8 itens do catálogo · “—” = falta definir a % da plataforma"},
        {"xyz", {}, "Nada encontrado nessa busca."},
        {"",
         {0, 1, 2, 3, 4, 5, 6, 7},
         "8 itens do catálogo · “—” = falta definir a % da plataforma"},
    };
    for (const auto& c : casos) {
        Painel->CampoBusca->setText(QString::fromUtf8(c.Texto));
        EXPECT_EQ(Painel->Visiveis, c.Visiveis) << c.Texto;
        EXPECT_EQ(Painel->RotuloContagem->text(), QString::fromUtf8(c.Contagem)) << c.Texto;
    }
    // A reply with no products and no config yields the empty-catalogue line, not the no-result
    // one.
    DefinirLista(200, R"({"ok":true,"produtos":[]})");
    Painel->Carregar();
    Esperar();
    EXPECT_EQ(Painel->RotuloContagem->text(),
              "Nenhum item está ativo no catálogo: a tabela food usa os itens do catálogo.");
}

TEST_F(TabelaFood, EditorsSitOverThePricesOfTheirMode) {
    Abrir();
    Painel->Gaveta()->resize(440, 800);
    // The expected 99 ring x comes from this width. For a 400-px list, mode 0 gives (400 − 58) / 2
    // + 70 = 241, and mode 2 gives 70.
    const int w = Painel->Lista->width();
    ASSERT_GT(w, 100);
    const struct {
        int Modo;
        bool Ifood, N99;
        int X99;
    } casos[] = {{0, true, true, (w - 58) / 2 + 70}, {1, true, false, -1}, {2, false, true, 70}};
    for (const auto& c : casos) {
        Painel->DefinirPlataforma(c.Modo);
        Painel->AbrirEdicao(1);
        // Row 1 is "Café", so its rings sit at y 64 + 26. The iFood ring keeps x 58 even when
        // hidden.
        ASSERT_EQ(Painel->LinhaEditada, 1) << c.Modo;
        EXPECT_EQ(!Anel(Painel->EditorIfood)->isHidden(), c.Ifood) << c.Modo;
        EXPECT_EQ(!Anel(Painel->Editor99)->isHidden(), c.N99) << c.Modo;
        EXPECT_EQ(Anel(Painel->EditorIfood)->geometry(), QRect(58, 64 + 26, 104, 36)) << c.Modo;
        if (c.N99) {
            EXPECT_EQ(Anel(Painel->Editor99)->geometry(), QRect(c.X99, 64 + 26, 104, 36)) << c.Modo;
        }
        // The fixed iFood price in the user's format; no fixed 99 price: empty.
        EXPECT_EQ(Painel->EditorIfood->text(), "7,99");
        EXPECT_EQ(Painel->Editor99->text(), "");
        // Changing the mode cancels the edit.
        Painel->DefinirPlataforma(c.Modo);
        EXPECT_EQ(Painel->LinhaEditada, -1) << c.Modo;
        EXPECT_TRUE(Anel(Painel->EditorIfood)->isHidden());
        EXPECT_TRUE(Anel(Painel->Editor99)->isHidden());
    }
    EXPECT_EQ(Corpos().size(), 1u);  // only the list
}

TEST_F(TabelaFood, ScrollSearchResizeAndEscCancelWithoutSaving) {
    Abrir();
    Painel->Gaveta()->resize(440, 700);
    // Eight rows of 64 px must exceed the list's height here, or the scroll actions would move
    // nothing.
    ASSERT_GT(Painel->Lista->AlturaConteudo(), Painel->Lista->height());
    const std::function<void()> acoes[] = {
        [&] { Painel->Lista->DefinirRolagem(64); },
        [&] {
            // One wheel notch down (−120) over the list.
            QWheelEvent roda(QPointF(50, 50), QPointF(50, 50), QPoint(), QPoint(0, -120),
                             Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(Painel->Lista, &roda);
        },
        [&] { Painel->CampoBusca->setText(QStringLiteral("o")); },
        [&] { Painel->Gaveta()->resize(440, 650); },
        [&] { QTest::keyClick(Painel->EditorIfood, Qt::Key_Escape); },
    };
    int i = 0;
    for (const auto& acao : acoes) {
        // Clearing the search and scroll before each action keeps row 0 in view, so AbrirEdicao(0)
        // can open it.
        Painel->CampoBusca->clear();
        Painel->Lista->DefinirRolagem(0);
        Painel->AbrirEdicao(0);
        ASSERT_EQ(Painel->LinhaEditada, 0) << i;
        Painel->EditorIfood->setText(QStringLiteral("99"));
        acao();
        EXPECT_EQ(Painel->LinhaEditada, -1) << i;
        EXPECT_TRUE(Anel(Painel->EditorIfood)->isHidden()) << i;
        ++i;
    }
    EXPECT_EQ(Corpos().size(), 1u);
    // The typed 99 never reached the product, so each action dropped the edit without a save.
    EXPECT_EQ(Painel->Produtos[0].fixoIfood, 0);
}

TEST_F(TabelaFood, EnterSavesTheMovedPlatformsAndThePencilToo) {
    Abrir();
    // Row 1 ("Café", fixed iFood 7,99): iFood emptied, 99 typed.
    Painel->AbrirEdicao(1);
    Painel->EditorIfood->setText(QString());
    Painel->Editor99->setText(QStringLiteral("6,5"));
    // Enter in either editor saves the whole row. IdSalvando holds the row's id only while the job
    // runs.
    QTest::keyClick(Painel->Editor99, Qt::Key_Return);
    EXPECT_EQ(Painel->LinhaEditada, -1);
    EXPECT_EQ(Painel->IdSalvando, "b");
    EXPECT_EQ(Painel->RotuloStatus->text(), "Salvando…");
    Esperar();
    EXPECT_EQ(Painel->IdSalvando, "");
    auto corpos = Corpos();
    ASSERT_EQ(corpos.size(), 3u);
    // Clearing iFood sends null before the 99 body, and the local product is updated to match.
    EXPECT_EQ(corpos[1], R"({"acao":"fixar","produtoId":"b","plataforma":"ifood","valor":null})");
    EXPECT_EQ(corpos[2], R"({"acao":"fixar","produtoId":"b","plataforma":"99food","valor":6.50})");
    EXPECT_EQ(Painel->Produtos[1].fixoIfood, 0);
    EXPECT_EQ(Painel->Produtos[1].fixo99, 6.5);
    EXPECT_EQ(Painel->RotuloStatus->text(), "Preço de “Café” salvo na Vovoru Ridi.");
    // Nothing moved: the editor closes and nothing is sent. The pencil of the row saves.
    Painel->AbrirEdicao(1);
    const QRect lapis = Painel->Lista->RetanguloLapis(1);
    // With nothing changed, the open row's pencil closes the editor and sends no body.
    QTest::mouseClick(Painel->Lista, Qt::LeftButton, {}, lapis.center());
    EXPECT_EQ(Painel->LinhaEditada, -1);
    EXPECT_EQ(Corpos().size(), 3u);
    // A pencil press on another row opens that row.
    QTest::mouseClick(Painel->Lista, Qt::LeftButton, {}, Painel->Lista->RetanguloLapis(2).center());
    EXPECT_EQ(Painel->LinhaEditada, 2);
    // An invalid price keeps the edit open.
    Painel->EditorIfood->setText(QStringLiteral("12,9,0"));
    Painel->SalvarEdicao();
    EXPECT_EQ(Painel->LinhaEditada, 2);
    EXPECT_EQ(Painel->RotuloStatus->text(),
              "Preço inválido. Use só números, ex.: 12,90 (vazio = seguir a %).");
    Painel->EditorIfood->setText(QStringLiteral("-1"));
    Painel->SalvarEdicao();
    EXPECT_EQ(Painel->LinhaEditada, 2);
    EXPECT_EQ(Corpos().size(), 3u);
}

TEST_F(TabelaFood, FocusMovingBetweenTheEditorsKeepsTheEdit) {
    Abrir();
    // The window must be active, or focus changes never happen and the editors' focus-out logic is
    // not exercised.
    Janela->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Janela.get()));
    Painel->AbrirEdicao(3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Painel->EditorIfood->hasFocus(); }));
    Painel->EditorIfood->setText(QStringLiteral("9"));
    Painel->Editor99->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Painel->Editor99->hasFocus(); }));
    // The deferred check queued by the focus change runs before this one.
    bool depois = false;
    // This zero-delay timer is queued after the panel's deferred check, so once it has fired the
    // check has run and still kept row 3 open.
    QTimer::singleShot(0, [&depois] { depois = true; });
    ASSERT_TRUE(QTest::qWaitFor([&depois] { return depois; }));
    EXPECT_EQ(Painel->LinhaEditada, 3);
    // Leaving both editors saves.
    Painel->CampoBusca->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Painel->LinhaEditada == -1; }));
    Esperar();
    auto corpos = Corpos();
    ASSERT_EQ(corpos.size(), 2u);
    // Leaving both editors saves only the changed iFood price, 9 written as 9.00.
    EXPECT_EQ(corpos[1], R"({"acao":"fixar","produtoId":"d","plataforma":"ifood","valor":9.00})");
}

TEST_F(TabelaFood, BusyRules) {
    Abrir();
    // A save runs: no second job of any kind starts and no edit is dropped.
    Painel->AbrirEdicao(2);
    Painel->EditorIfood->setText(QStringLiteral("25"));
    // The fixar save for row 2 ("Bolo") is now running.
    Painel->SalvarEdicao();
    ASSERT_TRUE(Painel->Ocupado());
    Painel->AbrirEdicao(3);
    EXPECT_EQ(Painel->LinhaEditada, -1);
    EXPECT_EQ(Painel->RotuloStatus->text(), "Aguarde: ainda salvando…");
    // While a save runs, SalvarConfig and Carregar do nothing: no body is sent and the settings
    // status stays empty.
    Painel->SalvarConfig();
    Painel->Carregar();
    EXPECT_EQ(Painel->StatusConfig->text(), "");
    Esperar();
    EXPECT_EQ(Corpos().size(), 2u);
    // An edit open while a settings save runs stays open when Enter is pressed.
    Painel->AbrirEdicao(3);
    Painel->EditorIfood->setText(QStringLiteral("11"));
    // A settings save is a busy job too, so Enter is refused and keeps the edit, instead of
    // dropping it.
    Painel->SalvarConfig();
    ASSERT_TRUE(Painel->Ocupado());
    EXPECT_EQ(Painel->StatusConfig->text(), "Salvando…");
    Painel->SalvarEdicao();
    EXPECT_EQ(Painel->LinhaEditada, 3);
    EXPECT_EQ(Painel->RotuloStatus->text(), "Aguarde: ainda salvando…");
    Esperar();
    EXPECT_EQ(Painel->StatusConfig->text(), "Configuração salva.");
    // A reload fills the fields without counting it as an edit.
    Painel->CancelarEdicao();
    // The reload refills the percentage fields, yet the status from the finished settings save
    // stays.
    Painel->Carregar();
    Esperar();
    EXPECT_EQ(Painel->StatusConfig->text(), "Configuração salva.");
    Painel->AbrirEdicao(3);
    Painel->EditorIfood->setText(QStringLiteral("11"));
    Painel->SalvarEdicao();
    EXPECT_EQ(Painel->LinhaEditada, -1);
    Esperar();
    auto corpos = Corpos();
    // Bodies 0 and 1 are the first list and the Bolo save. Then come the settings save with the
    // loaded 15 and 10 as 15.00 and 10.00, the reload, and the Suco save.
    ASSERT_EQ(corpos.size(), 5u);
    EXPECT_EQ(corpos[2],
              R"({"acao":"config","ativo":true,"margemIfoodPct":15.00,"margem99Pct":10.00,)"
              R"("terminar9":false,"fracionar99_500g":false})");
    EXPECT_EQ(corpos[3], R"({"acao":"listar"})");
    EXPECT_EQ(corpos[4], R"({"acao":"fixar","produtoId":"d","plataforma":"ifood","valor":11.00})");
    // Typing in a percentage clears the settings status.
    Painel->CampoPct99->setText(QStringLiteral("12,5"));
    EXPECT_EQ(Painel->StatusConfig->text(), "");
}

TEST_F(TabelaFood, ASecondBodyFailingKeepsTheFirstPlatformSaved) {
    // Only the 99food bodies are refused. The iFood body of the same save still succeeds.
    Recusar99 = true;
    Abrir();
    Painel->AbrirEdicao(0);
    Painel->EditorIfood->setText(QStringLiteral("12"));
    Painel->Editor99->setText(QStringLiteral("13"));
    Painel->SalvarEdicao();
    Esperar();
    // Three bodies: the list, iFood accepted and 99 refused. Only the accepted platform is written
    // locally, and the status shows the server's error text.
    EXPECT_EQ(Corpos().size(), 3u);
    EXPECT_EQ(Painel->Produtos[0].fixoIfood, 12);
    EXPECT_EQ(Painel->Produtos[0].fixo99, 0);
    EXPECT_EQ(Painel->RotuloStatus->text(), "O 99 recusou.");
    // Only the 99 body, refused: nothing changes.
    Painel->AbrirEdicao(0);
    Painel->Editor99->setText(QStringLiteral("13"));
    Painel->SalvarEdicao();
    Esperar();
    EXPECT_EQ(Painel->Produtos[0].fixoIfood, 12);
    EXPECT_EQ(Painel->Produtos[0].fixo99, 0);
}

TEST_F(TabelaFood, DemoModeSendsNothing) {
    DefinirModoDemo(true);
    Abrir();
    // The sample catalogue as the online menus offer it; the product on sale and the drinks keep
    // their counter price on iFood.
    std::vector<TProdFood> amostra;
    TConfigFood config;
    // TabelaFoodDemo fills the same sample the panel loaded in demo mode, so names can be compared
    // row by row.
    TabelaFoodDemo(amostra, config);
    ASSERT_EQ(Painel->Produtos.size(), amostra.size());
    ASSERT_GE(amostra.size(), 2u);
    int porPeso = 0, fixos = 0;
    for (size_t i = 0; i < amostra.size(); ++i) {
        EXPECT_EQ(Painel->Produtos[i].nome, amostra[i].nome);
        porPeso += amostra[i].porPeso ? 1 : 0;
        if (amostra[i].fixoIfood > 0) {
            ++fixos;
            EXPECT_DOUBLE_EQ(amostra[i].fixoIfood, amostra[i].preco);
        }
    }
    EXPECT_GT(porPeso, 0);
    EXPECT_GE(fixos, 2);
    EXPECT_EQ(Painel->CampoPctIfood->text(), "15");
    // Opens the demo edit on row 1. The save below is applied locally at once and tagged
    // "(exemplo)".
    Painel->MostrarEdicaoDemo();
    EXPECT_EQ(Painel->LinhaEditada, 1);
    Painel->Editor99->setText(QStringLiteral("5"));
    Painel->SalvarEdicao();
    EXPECT_EQ(Painel->Produtos[1].fixo99, 5);
    EXPECT_EQ(Painel->RotuloStatus->text(),
              QStringLiteral("Preço de “") + QString::fromStdString(Painel->Produtos[1].nome) +
                  QStringLiteral("” salvo na Vovoru Ridi. (exemplo)"));
    Painel->SalvarConfig();
    EXPECT_EQ(Painel->StatusConfig->text(), "Configuração salva. (exemplo)");
    // Counts requests on every path, so demo mode reached the site for nothing at all.
    EXPECT_EQ(Site->ContarRequisicoes(), 0u);
    // Turns demo mode off again so later tests in the run talk to the site.
    DefinirModoDemo(false);
}

TEST_F(TabelaFood, TheListPaintsPricesAndThePill) {
    Abrir();
    Painel->Gaveta()->resize(440, 800);
    // Both switches act on the prices at once, with no save, because PrecoDe reads the panel's
    // current settings.
    Painel->ChaveFracionar->DefinirLigado(true);
    Painel->ChaveTerminar9->DefinirLigado(true);
    bool metade = false;
    // "PÃO FRANCÊS" 10,00 by weight, 15 %: 5,89 with the pill; 99 at 10 %: 11,09 / 2 → 5,54 → 5,59.
    EXPECT_DOUBLE_EQ(Painel->PrecoDe(Painel->Produtos[0], 1, metade), 5.89);
    EXPECT_TRUE(metade);
    EXPECT_DOUBLE_EQ(Painel->PrecoDe(Painel->Produtos[0], 2, metade), 5.59);
    // The fixed iFood price is shown in blue in the row's first column.
    const QImage imagem = Painel->Lista->grab().toImage();
    bool azul = false;
    for (int y = 64 + 35; y < 64 + 55 && !azul; ++y)
        for (int x = 40; x < 160 && !azul; ++x)
            azul = imagem.pixelColor(x, y) == QColor(0x2E, 0x9C, 0xDB);
    EXPECT_TRUE(azul);
}

}  // namespace teste_utabelafood
