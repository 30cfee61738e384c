// The ABC curve client: the reply copied as it comes (order, classes, counts), and the demo
// fixture's own classification at its boundaries.
#include "analytics/ucurvaabc.h"
#include "analytics/ucurvaabc_demo.h"
#include "backend_teste.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace teste_ucurvaabc {

using namespace ov;
using namespace ov::teste;

// Endpoint the curve client posts to; Carregar registers a 200 reply with the test's body on it.
const std::string kCaminho = "/api/pdv/curva-abc";

// Fixture that sets access token "t1" after the base backend setup, then loads a curve from
// whatever body a test hands to Carregar.
class CurvaAbc : public TTesteBackend {
protected:
    void SetUp() override {
        TTesteBackend::SetUp();
        DefinirTokenAcesso("t1");
    }

    // Loads a curve that already holds stale values (three items, catalogo 9). The tests can then
    // show that every field is overwritten or cleared, not appended to. A failed load or a
    // non-empty error fails the test and prints both the body and the error.
    TCurvaAbc Carregar(const std::string& corpo) {
        Site->Responder("POST", kCaminho, 200, corpo);
        TCurvaAbc c;
        c.itens.resize(3);
        c.catalogo = 9;
        std::string erro;
        EXPECT_TRUE(CarregarCurvaAbc(c, erro)) << corpo << erro;
        EXPECT_EQ(erro, "");
        return c;
    }
};

// One reply covers the full item and the mistyped pieces: a number member sent as text, a logical
// sent as text, and a non-text id.
TEST_F(CurvaAbc, ReadsTheCurveInTheRepliesOrder) {
    const TCurvaAbc c = Carregar(R"({"ok":true,"periodo":"Últimos 30 dias",
        "dados":{"itens_vendidos":3,"catalogo":74.5,"sem_nome":{"valor":51.25,"vendas":2.5},
          "itens":[
            {"produto_id":"p1","nome":"Pão","categoria":"Padaria","classe":"A","faturamento":100,
             "quantidade":14.25,"cupons":40.5,"acumulado_pct":50,"por_peso":true},
            {"produto_id":"p2","nome":"Leite","classe":"B","faturamento":50,"quantidade":11,
             "cupons":"9","acumulado_pct":75,"por_peso":"true"},
            {"produto_id":"p3","nome":"Café","faturamento":50,"acumulado_pct":100},
            {"produto_id":"p4","classe":1,"faturamento":70},
            {"produto_id":"p5","classe":"a"},
            {"produto_id":"p6","classe":""},
            {"produto_id":"p7","classe":"Bx"},
            {"produto_id":7,"nome":null}]}})");
    EXPECT_EQ(c.periodo, "Últimos 30 dias");
    EXPECT_EQ(c.itens_vendidos, 3);
    // 74.5 rounds to 74 because a half goes to the even neighbour; 75.5 would give 76.
    EXPECT_EQ(c.catalogo, 74);  // halves to even
    // vendas 2.5 rounds to 2 by the same half-to-even rule.
    EXPECT_EQ(c.semNomeVendas, 2);
    EXPECT_EQ(c.semNomeValor, 51.25);
    // The reply's eight items replace the three stale ones from Carregar instead of being added to
    // them.
    ASSERT_EQ(c.itens.size(), 8u);

    const TItemAbc& pao = c.itens[0];
    EXPECT_EQ(pao.produto_id, "p1");
    EXPECT_EQ(pao.nome, "Pão");
    EXPECT_EQ(pao.categoria, "Padaria");
    EXPECT_EQ(pao.classe, 'A');
    EXPECT_EQ(pao.faturamento, 100);
    EXPECT_EQ(pao.quantidade, 14.25);
    // cupons 40.5 rounds to 40 by the same half-to-even rule.
    EXPECT_EQ(pao.cupons, 40);
    EXPECT_EQ(pao.acumulado_pct, 50);
    EXPECT_TRUE(pao.por_peso);
    // "cupons":"9" is text where a number belongs, so it reads as 0. "por_peso":"true" is text,
    // not the JSON true, so it reads as false.
    EXPECT_EQ(c.itens[1].cupons, 0);
    EXPECT_FALSE(c.itens[1].por_peso);

    // Equal revenues stay as sent, and so does a later bigger one: nothing is sorted, nothing
    // recomputed.
    std::vector<std::string> ids;
    for (const auto& i : c.itens)
        ids.push_back(i.produto_id);
    // The eighth item sends produto_id as the number 7, which reads as an empty id.
    EXPECT_EQ(ids, (std::vector<std::string>{"p1", "p2", "p3", "p4", "p5", "p6", "p7", ""}));
    // p4 sends no acumulado_pct and the client does not derive one, so it stays 0.
    EXPECT_EQ(c.itens[3].acumulado_pct, 0);

    // The class: the first character of a text, 'C' for anything else.
    const char classes[] = {'A', 'B', 'C', 'C', 'a', 'C', 'B', 'C'};
    for (size_t i = 0; i < c.itens.size(); ++i)
        EXPECT_EQ(c.itens[i].classe, classes[i]) << i;
}

// Each body is still a success, but pieces that are missing or of the wrong type leave every field
// at zero or empty, including the stale values Carregar put in first.
TEST_F(CurvaAbc, MissingOrMistypedPiecesGiveAnEmptyCurve) {
    for (const char* corpo : {
             R"({"ok":true})",
             R"({"ok":true,"dados":[1,2]})",
             R"({"ok":true,"dados":{"sem_nome":[1],"itens":{"a":1}}})",
             R"({"ok":true,"periodo":5,"dados":{"itens_vendidos":"3","catalogo":null}})",
         }) {
        const TCurvaAbc c = Carregar(corpo);
        EXPECT_EQ(c.periodo, "") << corpo;
        EXPECT_EQ(c.itens_vendidos, 0) << corpo;
        EXPECT_EQ(c.catalogo, 0) << corpo;
        EXPECT_EQ(c.semNomeVendas, 0) << corpo;
        EXPECT_EQ(c.semNomeValor, 0) << corpo;
        EXPECT_TRUE(c.itens.empty()) << corpo;
    }
}

// On a 403 the call returns false and copies the reply's "erro" text. It also clears the curve it
// was given, here two stale items and a periodo of "x".
TEST_F(CurvaAbc, AFailureHandsBackAClearedCurve) {
    Site->Responder("POST", kCaminho, 403, R"({"ok":false,"erro":"Só o dono vê a curva."})");
    TCurvaAbc c;
    c.itens.resize(2);
    c.periodo = "x";
    std::string erro;
    EXPECT_FALSE(CarregarCurvaAbc(c, erro));
    EXPECT_EQ(erro, "Só o dono vê a curva.");
    EXPECT_TRUE(c.itens.empty());
    EXPECT_EQ(c.periodo, "");
}

// The number reader gives 0 for text and the text reader gives "" for a number. The logical reader
// is true only for the JSON true: false, the text "true", the number 1, 2.5 and a missing member
// all give false.
TEST(LeitoresCurvaAbc, MemberReaders) {
    TDocumentoJson doc;
    ASSERT_TRUE(doc.Analisar(R"({"n":2.5,"t":"x","v":true,"f":false,"s":"true","u":1})"));
    const TElementoJson r = doc.Raiz();
    EXPECT_EQ(LerNumeroJson(r, "n"), 2.5);
    EXPECT_EQ(LerNumeroJson(r, "t"), 0);
    EXPECT_EQ(LerTextoJson(r, "t"), "x");
    EXPECT_EQ(LerTextoJson(r, "n"), "");
    EXPECT_TRUE(LerLogicoJson(r, "v"));
    for (const char* nome : {"f", "s", "u", "n", "ausente"})
        EXPECT_FALSE(LerLogicoJson(r, nome)) << nome;
}

// Each case lists revenues, the running shares the demo classifier must compute, and the classes
// it must assign. Class A holds a share up to 80.5, class B holds a share up to 95.5, and anything
// above is class C. Example: 80, 95.51 and 100 give A, C, C.
TEST(ClassesCurvaAbcDemo, BoundariesOfTheRunningShare) {
    const struct {
        std::vector<double> Faturamentos;
        std::vector<double> Acumulados;
        std::string Classes;
    } casos[] = {
        {{80.5, 19.5}, {80.5, 100}, "AC"},
        {{80.51, 19.49}, {80.51, 100}, "BC"},
        {{80, 15.5, 4.5}, {80, 95.5, 100}, "ABC"},
        {{80, 15.51, 4.49}, {80, 95.51, 100}, "ACC"},
        // Equal revenues keep their order; the running share decides each class.
        {{40, 40, 20}, {40, 80, 100}, "AAC"},
        // Shares with two decimals, halves to even: 1/3 -> 33.33.
        {{1, 1, 1}, {33.33, 66.67, 100}, "AAC"},
        {{0, 0}, {0, 0}, "AA"},
    };
    // Items carry only a revenue. ClassificarCurvaAbcDemo fills acumulado_pct and classe in place,
    // keeping the items' order.
    for (const auto& c : casos) {
        std::vector<TItemAbc> itens;
        for (double f : c.Faturamentos) {
            TItemAbc i;
            i.faturamento = f;
            itens.push_back(i);
        }
        ClassificarCurvaAbcDemo(itens);
        std::string classes;
        for (size_t i = 0; i < itens.size(); ++i) {
            classes += itens[i].classe;
            EXPECT_DOUBLE_EQ(itens[i].acumulado_pct, c.Acumulados[i]) << c.Classes << " " << i;
        }
        EXPECT_EQ(classes, c.Classes);
    }
    // The limits checked on the class function alone: 80.5 is still A, 80.51 is already B, 95.5 is
    // still B and 95.51 is C.
    EXPECT_EQ(ClasseCurvaAbcDemo(80.5), 'A');
    EXPECT_EQ(ClasseCurvaAbcDemo(80.51), 'B');
    EXPECT_EQ(ClasseCurvaAbcDemo(95.5), 'B');
    EXPECT_EQ(ClasseCurvaAbcDemo(95.51), 'C');
}

}  // namespace teste_ucurvaabc
