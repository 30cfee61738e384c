// The read side of the product store: the paged search with its reload rule, the code lookup
// and the lists of the product page, over the backend stand-in and the local copy.
#include "backend_teste.h"
#include "core/ulojaexemplo.h"
#include "core/uprod.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

// Everything of this file lives in its own namespace, so that files compiled together
// never see each other's helpers.
namespace teste_uprod_busca {

using namespace ov;
using namespace ov::teste;

const std::string kCaminhoCarga =
    "/rest/v1/produtos?select=id,codigo,nome,categoria_id,preco,preco_original,custo,estoque,"
    "unidade_comercial,ncm,vendido_por_peso,enviar_balanca,validade_dias,aguardando_aprovacao,"
    "validade,preco_no_caixa,visivel_catalogo&empresa_id=eq.emp-1&order=nome.asc&limit=1000&"
    "offset=0";

// Builds a JSON array of quantos products. Product i has id "p"+i, code 7890000+i, price 1+i and a
// name with i padded to five digits. The padding makes name order equal number order: "Produto
// 00009" sorts before "Produto 00010", where "Produto 10" would sort before "Produto 9". So once
// the load orders by name, the product at position n is "pn".
std::string Pagina(int quantos) {
    TListaJson lista;
    for (int i = 0; i < quantos; ++i) {
        char nome[32];
        // "Produto " plus five digits is 13 characters, well inside the 32-byte buffer; from
        // 100000 on the padding no longer keeps number order.
        std::snprintf(nome, sizeof nome, "Produto %05d", i);
        lista.Objeto(TObjetoJson()
                         .Texto("id", "p" + std::to_string(i))
                         .Texto("codigo", std::to_string(7890000 + i))
                         .Texto("nome", nome)
                         .Numero("preco", 1 + i));
    }
    return lista.Json();
}

// Keeps the list's order, so one EXPECT_EQ checks both which products came back and in what order.
std::vector<std::string> Ids(const TProds& lista) {
    std::vector<std::string> ids;
    for (const TProd& p : lista)
        ids.push_back(p.id);
    return ids;
}

// SetUp and TearDown both empty the product store, turn demo mode off and clear the approval
// filter. These are process-wide settings, and a test that stops midway must not leave them to the
// next one. SetUp also signs in as owner with no renewal.
class BuscaProdutos : public TTesteBackend {
protected:
    void SetUp() override {
        TTesteBackend::SetUp();
        EntrarSessaoTeste({.Renovacao = std::nullopt, .Papel = "dono"});
        CadastroProdutos().Limpar();
        DefinirModoDemo(false);
        FiltroAguardandoAprovacao = false;
    }
    void TearDown() override {
        EncerrarFila();
        CadastroProdutos().Limpar();
        DefinirModoDemo(false);
        FiltroAguardandoAprovacao = false;
        TTesteBackend::TearDown();
    }
    // Fills the list from a copy file holding these products.
    void Copia(const std::string& json) {
        // Clearing after the file is written makes CarregarProdutosLocal read this file rather
        // than keep an earlier list. An ASSERT failing here returns only from Copia, not from the
        // test, so the caller goes on with whatever list is left.
        ASSERT_TRUE(GravarArquivoAtomico(PastaDados() + "produtos-emp-1.json", json));
        CadastroProdutos().Limpar();
        ASSERT_TRUE(CarregarProdutosLocal());
    }
};

// Six starting points over 120 matches with pages of 50. Starting at 0 or 50 gives a full page
// with more to come, and 100 gives the last 20. Starting at 70 gives 70..119, exactly 50, with
// nothing after them. Starting at 120 or 500 gives an empty page.
TEST_F(BuscaProdutos, PagesOfFiftyOverOneHundredAndTwentyMatches) {
    Api->Responder("GET", kCaminhoCarga, 200, Pagina(120));
    struct TCaso {
        int Inicio;
        size_t Quantos;
        bool TemMais;
    };
    for (const TCaso caso : {TCaso{0, 50, true}, TCaso{50, 50, true}, TCaso{100, 20, false},
                             TCaso{70, 50, false}, TCaso{120, 0, false}, TCaso{500, 0, false}}) {
        SCOPED_TRACE(caso.Inicio);
        TProds lista;
        // temMais starts opposite to the expected value and erro starts as "x", so each check
        // proves the search wrote them rather than left them as they were.
        bool temMais = !caso.TemMais;
        std::string erro = "x";
        ASSERT_TRUE(BuscarProdutos("produto", caso.Inicio, lista, temMais, erro));
        EXPECT_EQ(erro, "");
        EXPECT_EQ(lista.size(), caso.Quantos);
        EXPECT_EQ(temMais, caso.TemMais);
        if (!lista.empty()) {
            // Because the names sort in number order, the first product of a page starting at n is
            // "pn".
            EXPECT_EQ(lista.front().id, "p" + std::to_string(caso.Inicio));
        }
    }
    // Only the first search needed the catalogue.
    EXPECT_EQ(Api->ContarRequisicoes(), 1u);
}

TEST_F(BuscaProdutos, ExactCodesFirstAndTheForgivingPassOnlyWhenNothingMatches) {
    Copia(R"([{"id":"a","nome":"Caixa 7891234 unidades","codigo":"111"},)"
          R"({"id":"b","nome":"Leite Integral","codigo":"7891234"},)"
          R"({"id":"c","nome":"Biscoito Maria","codigo":"222","aguardando_aprovacao":true},)"
          R"({"id":"d","nome":"Bolacha 7891234","codigo":"333"}])");
    struct TCaso {
        const char* Consulta;
        bool Filtro;
        std::vector<std::string> Ids;
    };
    // The codes are 111, 7891234, 222 and 333. For "7891234", b matches by code and comes first. a
    // and d only hold the digits in their names, so they follow in the copy's order, a before d,
    // although "Bolacha" would sort first by name. With the approval filter on, only c, the
    // product waiting for approval, can appear, so "leite" then finds nothing. Every case here has
    // fewer matches than a page, so temMais is always expected false.
    const std::vector<TCaso> casos = {
        {"7891234", false, {"b", "a", "d"}},  // the barcode itself first, the rest in order
        {"  leite  ", false, {"b"}},
        {"bsicoito", false, {"c"}},  // two neighbours swapped: forgiving pass
        {"", true, {"c"}},           // waiting for approval only
        {"leite", true, {}},
        {"xyzxyzxyz", false, {}},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.Consulta);
        FiltroAguardandoAprovacao = caso.Filtro;
        TProds lista;
        bool temMais = true;
        std::string erro;
        ASSERT_TRUE(BuscarProdutos(caso.Consulta, 0, lista, temMais, erro));
        EXPECT_EQ(Ids(lista), caso.Ids);
        EXPECT_FALSE(temMais);
    }

    // A product named exactly as typed keeps the forgiving pass from running.
    FiltroAguardandoAprovacao = false;
    TProd outro;
    outro.id = "e";
    outro.nome = "Bsicoito Torto";
    // AtualizarProdutoLocal puts e, a new id, into the in-memory list, so the next search sees it.
    AtualizarProdutoLocal(outro);
    TProds lista;
    bool temMais = false;
    std::string erro;
    ASSERT_TRUE(BuscarProdutos("bsicoito", 0, lista, temMais, erro));
    // Only e comes back: the direct match on e's name means c, which was reached only through the
    // forgiving pass, is no longer listed.
    EXPECT_EQ(Ids(lista), (std::vector<std::string>{"e"}));
}

// A code equal to the query comes first however the search writes it: letters in either case
// and accents in the code, a barcode with other leading zeros, a product without a name; a
// name that ends with the query, or a code equal only once both are lower-cased, does not.
TEST_F(BuscaProdutos, ExactCodesFirstWhateverTheirLetters) {
    // a, c and e each hold in their names text close to another product's code. d and f hold the
    // same barcode with four and three leading zeros, and f has an empty name.
    Copia(R"([{"id":"a","nome":"Pão de queijo caseiro AbC-9","codigo":"x1"},)"
          R"({"id":"b","nome":"Queijo","codigo":"AbC-9"},)"
          R"({"id":"c","nome":"Açúcar","codigo":"PÃO-ÇA"},)"
          R"({"id":"d","nome":"Arroz","codigo":"00007891000100019"},)"
          R"({"id":"e","nome":"Feijão 7891000100019","codigo":"5"},)"
          R"({"id":"f","nome":"","codigo":"0007891000100019"}])");
    // "AbC-9" and "abc-9" differ only in case. The first promotes b, whose code matches as typed,
    // while the second keeps the plain order a, b. The three barcode queries differ only in
    // leading zeros, and each promotes d and f, in the copy's order, ahead of e, which holds the
    // digits only in its name.
    const std::vector<std::pair<const char*, std::vector<std::string>>> casos = {
        {"AbC-9", {"b", "a"}},
        {"abc-9", {"a", "b"}},
        {"PÃO-ÇA", {"c", "a"}},
        {"pao-ca", {"a", "c"}},
        {"7891000100019", {"d", "f", "e"}},
        {"07891000100019", {"d", "f", "e"}},
        {"0007891000100019", {"d", "f", "e"}},
        {"x1", {"a"}},
    };
    for (const auto& [consulta, ids] : casos) {
        SCOPED_TRACE(consulta);
        TProds lista;
        bool temMais = true;
        std::string erro;
        ASSERT_TRUE(BuscarProdutos(consulta, 0, lista, temMais, erro));
        EXPECT_EQ(Ids(lista), ids);
    }
}

TEST_F(BuscaProdutos, ReloadsWhenNeededAndAnswersFromAnOlderListWhenTheServerRefuses) {
    TProds lista;
    bool temMais = false;
    std::string erro;

    // No list, no copy, no answer: nothing to search.
    Api->ResponderPadrao(SemResposta());
    // With every request unanswered and no copy file, the search returns false and fills erro.
    EXPECT_FALSE(BuscarProdutos("", 0, lista, temMais, erro));
    EXPECT_FALSE(erro.empty());
    // Cleared so the next search runs as online.
    SemConexao = false;

    Api->Responder("GET", kCaminhoCarga, 200, Pagina(3));
    ASSERT_TRUE(BuscarProdutos("", 0, lista, temMais, erro));
    EXPECT_EQ(lista.size(), 3u);

    // Eleven minutes later the server refuses: the old list still answers, with the reason.
    DiferencaRelogioServidor = 11.0 / 1440;
    Api->Responder("GET", kCaminhoCarga, 500, R"({"message":"falhou"})");
    // Forgetting earlier requests makes the count below cover only this search.
    Api->EsquecerRequisicoes();
    // Two blanks count as an empty query, so this search tries the reload. The 500 answer's
    // message becomes erro, yet the call succeeds with the three products loaded before.
    ASSERT_TRUE(BuscarProdutos("  ", 0, lista, temMais, erro));
    EXPECT_EQ(erro, "falhou");
    EXPECT_EQ(lista.size(), 3u);
    // One request: the refused reload, with no retry.
    EXPECT_EQ(Api->ContarRequisicoes(), 1u);
    // A typed query or a later page never reloads.
    ASSERT_TRUE(BuscarProdutos("produto", 0, lista, temMais, erro));
    ASSERT_TRUE(BuscarProdutos("", 50, lista, temMais, erro));
    // The later searches succeed with erro emptied, so the old failure text does not linger.
    EXPECT_EQ(erro, "");
    EXPECT_EQ(Api->ContarRequisicoes(), 1u);
}

TEST_F(BuscaProdutos, CodeLookupIgnoresLeadingZerosFromSixDigits) {
    // The codes are three digits, five digits, seven digits with a leading zero, letters with
    // blanks around, and a 13-digit barcode. Leading zeros are dropped, on both sides, only when
    // at least six digits remain. "000123456" and "123456" both reach "0123456". "012345" leaves
    // "12345", which is too short, so product cinco is not found.
    Copia(R"([{"id":"curto","codigo":"123"},{"id":"cinco","codigo":"12345"},)"
          R"({"id":"seis","codigo":"0123456"},{"id":"letras","codigo":" AbC-9 "},)"
          R"({"id":"barras","codigo":"7891000100103"}])");
    struct TCaso {
        const char* Digitado;
        const char* Id;  // empty: not found
    };
    for (const TCaso caso : {
             TCaso{"123", "curto"},
             TCaso{"00123", ""},       // three digits are only found as written
             TCaso{"012345", ""},      // five digits left: not enough
             TCaso{"123456", "seis"},  // the product's own leading zero is ignored too
             TCaso{"000123456", "seis"},
             TCaso{" abc-9 ", "letras"},  // trimmed, case ignored
             TCaso{"07891000100103", "barras"},
             TCaso{"   ", ""},
             TCaso{"999999", ""},
         }) {
        SCOPED_TRACE(caso.Digitado);
        TProd p;
        p.id = "antes";
        // A non-empty expected id means found. p.id starts as "antes" and must equal the expected
        // id afterwards, so a miss leaves p with an empty id rather than its old content.
        EXPECT_EQ(BuscarProdutoPorCodigo(caso.Digitado, p), *caso.Id != 0);
        EXPECT_EQ(p.id, caso.Id);
    }
    // SoDigitosSemZeros keeps only the digits and drops leading zeros, but keeps one zero when all
    // of them are zeros. "00-0" keeps "000" and ends as "0". "a0b1c0" keeps "010" and ends as
    // "10". "abc" has no digits and gives "".
    EXPECT_EQ(SoDigitosSemZeros("00-0"), "0");
    EXPECT_EQ(SoDigitosSemZeros("abc"), "");
    EXPECT_EQ(SoDigitosSemZeros("a0b1c0"), "10");
}

TEST_F(BuscaProdutos, CodeLookupWithoutAnyListFindsNothing) {
    TProd p;
    // With no loaded list and no copy, the lookup fails and sends no request: it does not load the
    // catalogue itself.
    EXPECT_FALSE(BuscarProdutoPorCodigo("123456", p));
    EXPECT_EQ(Api->ContarRequisicoes(), 0u);
}

// Dots are ignored, so "0901.21.00" is as valid as "09012100", and seven or nine digits fail. Of
// the eight-digit codes, those starting "09" and "97" pass while "98" and "00" fail, the chapter
// being the first two digits.
TEST(NcmProduto, ValidWhenEightDigitsOfAKnownChapter) {
    struct TCaso {
        const char* Ncm;
        bool Valido;
    };
    for (const TCaso caso :
         {TCaso{"09012100", true}, TCaso{"0901.21.00", true}, TCaso{"97011000", true},
          TCaso{"98011000", false}, TCaso{"00210030", false}, TCaso{"0901210", false},
          TCaso{"090121000", false}, TCaso{"", false}}) {
        SCOPED_TRACE(caso.Ncm);
        EXPECT_EQ(NcmValido(caso.Ncm), caso.Valido);
    }
}

TEST_F(BuscaProdutos, ExpiryDaysAndTheListOfTheWeek) {
    // data(n) is the server's today plus n days, written yyyy-mm-dd, so the cases stay relative to
    // the day the test runs.
    auto data = [](int dias) { return FormatarDataHora(ObterHojeServidor() + dias, "yyyy-mm-dd"); };
    struct TCaso {
        std::string Validade;
        bool Usavel;
        int Dias;
    };
    // A date followed by a time still counts by its date part: the "T10:00" case gives 3 days. An
    // impossible month or day, a year as old as 1999, slashes, a one-digit month or day, plain
    // text and the empty string are not usable. Yesterday counts as -1 and today as 0.
    for (const TCaso& caso :
         {TCaso{data(-1), true, -1}, TCaso{data(0), true, 0}, TCaso{data(8), true, 8},
          TCaso{data(3) + "T10:00", true, 3}, TCaso{"2025-13-01", false, 0},
          TCaso{"1999-12-31", false, 0}, TCaso{"2025-02-30", false, 0},
          TCaso{"2025/01/01", false, 0}, TCaso{"2025-1-1", false, 0}, TCaso{"?", false, 0},
          TCaso{"", false, 0}, TCaso{"2025-0x-01", false, 0}}) {
        SCOPED_TRACE(caso.Validade);
        TProd p;
        p.validade = caso.Validade;
        // dias starts at 99 and is checked only when the date is usable.
        int dias = 99;
        EXPECT_EQ(CalcularDiasParaVencer(p, dias), caso.Usavel);
        if (caso.Usavel) {
            EXPECT_EQ(dias, caso.Dias);
        }
    }

    TProds lista;
    int aVencer = -1, vencidos = -1;
    EXPECT_FALSE(ListarProdutosAVencer(7, lista, aVencer, vencidos));  // no list at all

    Copia(std::string("[") + R"({"id":"oito","validade":")" + data(8) + R"("},)" +
          R"({"id":"ontem","validade":")" + data(-1) + R"("},)" +
          R"({"id":"semana1","validade":")" + data(7) + R"("},)" + R"({"id":"hoje","validade":")" +
          data(0) + R"("},)" + R"({"id":"semana2","validade":")" + data(7) + R"("},)" +
          R"({"id":"sem"},{"id":"ruim","validade":"2025-02-30"}])");
    // With a horizon of 7 days, "oito" at 8 days is left out, as are "sem" with no date and "ruim"
    // with an impossible one. The rest come sorted by date, the two 7-day products in the copy's
    // order. aVencer counts today and both 7-day products, giving 3; vencidos counts yesterday,
    // giving 1.
    ASSERT_TRUE(ListarProdutosAVencer(7, lista, aVencer, vencidos));
    EXPECT_EQ(Ids(lista), (std::vector<std::string>{"ontem", "hoje", "semana1", "semana2"}));
    EXPECT_EQ(aVencer, 3);
    EXPECT_EQ(vencidos, 1);
}

TEST_F(BuscaProdutos, ListsWithoutNcmAndWaitingForApproval) {
    TProds lista;
    // With no list, both counts are 0 rather than a failure.
    EXPECT_EQ(ListarProdutosSemNcm(lista), 0);
    EXPECT_EQ(ContarAguardandoAprovacao(), 0);
    Copia(R"([{"id":"a","ncm":"09012100"},{"id":"b","ncm":""},)"
          R"({"id":"c","ncm":"00210030","aguardando_aprovacao":true},)"
          R"({"id":"d","ncm":"0901.21.00","aguardando_aprovacao":true}])");
    // a holds a valid NCM and d a valid one written with dots. b has none and c's chapter 00 is
    // unknown, so 2 are listed, b then c in the copy's order. c and d are the two waiting for
    // approval.
    EXPECT_EQ(ListarProdutosSemNcm(lista), 2);
    EXPECT_EQ(Ids(lista), (std::vector<std::string>{"b", "c"}));
    EXPECT_EQ(ContarAguardandoAprovacao(), 2);
}

// The header's counts are kept between changes of the list: after every kind of change -
// loads from the copy and the server, saves, new products, deletions (a creation the offline
// queue saw refused goes the same way), approvals, stock moves, another company - they equal
// a full recount.
TEST_F(BuscaProdutos, CountsFollowEveryChangeOfTheList) {
    auto data = [](int dias) { return FormatarDataHora(ObterHojeServidor() + dias, "yyyy-mm-dd"); };
    const std::string ncms[] = {"09012100", "", "00210030", "0901.21.00", "9999"};
    // produto(i) gives product "pi". Its NCM cycles through five values: two valid, then empty,
    // chapter 00 and too short. Every third product waits for approval. validade is "?" when
    // i%4==3, and otherwise today plus i%13-4 days, from 4 days past to 8 ahead. Product 5, for
    // example, gets NCM "09012100", is not waiting, and expires tomorrow (5%13-4=1).
    auto produto = [&](int i) {
        TProd p;
        p.id = "p" + std::to_string(i);
        p.codigo = std::to_string(7890000 + i);
        p.nome = "Produto " + std::to_string(i);
        p.preco = 1 + i;
        p.ncm = ncms[i % 5];
        p.aguardando_aprovacao = i % 3 == 0;
        p.validade = i % 4 == 3 ? "?" : data(i % 13 - 4);
        return p;
    };
    // lista(primeiro, quantos) writes products primeiro..primeiro+quantos-1 as one JSON array, so
    // successive loads hold overlapping but different products.
    auto lista = [&](int primeiro, int quantos) {
        std::string json = "[";
        for (int i = primeiro; i < primeiro + quantos; ++i) {
            if (i > primeiro) json += ',';
            EscreverProdutoJson(produto(i), json);
        }
        return json + "]";
    };
    // For each horizon of 7, 0 and 30 days, the counts kept by the Contar functions must equal the
    // full recount done by the Listar functions. Their outputs start at -1 and -2, so neither can
    // pass by leaving them untouched. The waiting count is recounted straight from the records,
    // and is 0 when no list is in memory.
    auto conferir = [](const char* depois) {
        SCOPED_TRACE(depois);
        TProds todos;
        EXPECT_EQ(ContarProdutosSemNcm(), ListarProdutosSemNcm(todos));
        for (int dias : {7, 0, 30}) {
            int aVencer = -1, vencidos = -1, aVencerLista = -2, vencidosLista = -2;
            EXPECT_EQ(ContarProdutosAVencer(dias, aVencer, vencidos),
                      ListarProdutosAVencer(dias, todos, aVencerLista, vencidosLista));
            EXPECT_EQ(aVencer, aVencerLista);
            EXPECT_EQ(vencidos, vencidosLista);
        }
        int aguardando = 0;
        if (CadastroProdutos().NaMemoria())
            for (const TProd& p : CadastroProdutos().Registros())
                aguardando += p.aguardando_aprovacao;
        EXPECT_EQ(ContarAguardandoAprovacao(), aguardando);
    };
    std::string erro;
    const std::vector<std::pair<const char*, std::function<void()>>> mudancas = {
        {"no list", [] {}},
        {"load from the copy", [&] { Copia(lista(0, 40)); }},
        {"load from the copy again, other products",
         [&] {
             // Unlike Copia, the store is not cleared first, so this load replaces a list already
             // in memory.
             ASSERT_TRUE(GravarArquivoAtomico(PastaDados() + "produtos-emp-1.json", lista(7, 52)));
             ASSERT_TRUE(CarregarProdutosLocal());
         }},
        {"load from the server",
         [&] {
             Api->Responder("GET", kCaminhoCarga, 200, lista(3, 61));
             // The server load returns products 3 to 63.
             ASSERT_TRUE(CarregarProdutos(erro)) << erro;
         }},
        {"a save that fixes the NCM and the date",
         [&] {
             // Product 11 had an empty NCM (11%5=1) and the "?" date (11%4=3); the save makes both
             // count.
             TProd p = produto(11);
             p.ncm = "09012100";
             p.validade = data(2);
             AtualizarProdutoLocal(p);
         }},
        {"a save that breaks them",
         [&] {
             // Product 20 had a valid NCM (20%5=0), a date 3 days ahead (20%13-4) and was not
             // waiting (20%3=2). The save makes its NCM short, its date past and sets it waiting.
             TProd p = produto(20);
             p.ncm = "1";
             p.validade = data(-3);
             p.aguardando_aprovacao = true;
             AtualizarProdutoLocal(p);
         }},
        {"a new product", [&] { AtualizarProdutoLocal(produto(500)); }},
        {"a deletion", [&] { RemoverProdutoLocal("p9"); }},
        {"an approval",
         [&] {
             // p6 waits for approval (6%3=0). The approval reads its price and name first, and
             // price 7 lets it through to the PATCH.
             Api->Responder("GET",
                            "/rest/v1/produtos?select=preco,nome&id=eq.p6&empresa_id=eq.emp-1", 200,
                            R"([{"preco":7,"nome":"Uva"}])");
             Api->Responder("PATCH", "/rest/v1/produtos?id=eq.p6&empresa_id=eq.emp-1", 204, "");
             ASSERT_TRUE(AprovarProduto("p6", erro)) << erro;
         }},
        {"a stock move",
         [&] {
             // The stock answer is a bare number.
             Api->Responder("POST", "/rest/v1/rpc/dar_entrada_estoque", 200, "9");
             double novo = 0;
             ASSERT_TRUE(DarEntradaEstoque("p12", 2, novo, erro)) << erro;
         }},
        {"a change in place",
         [&] {
             // Alterar changes the first record in place through the callback; the counts must
             // follow even a change that goes through no save.
             CadastroProdutos().Alterar(0, [&](TProd& p) {
                 p.ncm.clear();
                 p.validade = data(1);
                 p.aguardando_aprovacao = !p.aguardando_aprovacao;
             });
         }},
        {"another company", [] { DefinirEmpresaId("emp-2"); }},
        {"back, from the copy",
         [] {
             // Going back to emp-1 loads the copy written by the earlier changes.
             DefinirEmpresaId("emp-1");
             ASSERT_TRUE(CarregarProdutosLocal());
         }},
        {"emptied", [] { CadastroProdutos().Limpar(); }},
    };
    // A check runs before each change too, so a stale count is caught at the first change that
    // leaves it wrong.
    for (const auto& [nome, mudar] : mudancas) {
        conferir("before");
        mudar();
        conferir(nome);
    }
}

TEST_F(BuscaProdutos, PendingLabelsComeFromTheServer) {
    // The same columns as the catalogue load, filtered to products whose label is pending, ordered
    // by name, at most 300, with no offset.
    const std::string caminho =
        "/rest/v1/produtos?select=id,codigo,nome,categoria_id,preco,preco_original,custo,estoque,"
        "unidade_comercial,ncm,vendido_por_peso,enviar_balanca,validade_dias,aguardando_aprovacao,"
        "validade,preco_no_caixa,visivel_catalogo&empresa_id=eq.emp-1&etiqueta_pendente=eq.true&"
        "order=nome.asc&limit=300";
    struct TCaso {
        int Status;
        std::string Corpo;
        bool Ok;
        size_t Quantos;
        std::string Erro;
    };
    // A 200 with an object rather than an array is a failure with the generic text, and a 500
    // gives the server's message. Every failure leaves the list empty.
    const std::vector<TCaso> casos = {
        {200, R"([{"id":"a","nome":"Banana","preco":6.5},{"id":"b","nome":"Uva"}])", true, 2, ""},
        {200, "[]", true, 0, ""},
        {200, R"({"id":"a"})", false, 0, "Resposta inesperada do servidor."},
        {500, R"({"message":"quebrou"})", false, 0, "quebrou"},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.Corpo);
        Api->Responder("GET", caminho, caso.Status, caso.Corpo);
        TProds lista;
        std::string erro;
        EXPECT_EQ(CarregarEtiquetasPendentes(lista, erro), caso.Ok);
        EXPECT_EQ(lista.size(), caso.Quantos);
        EXPECT_EQ(erro, caso.Erro);
    }
    TProds lista;
    std::string erro;
    Api->Responder("GET", caminho, 200, R"([{"id":"a","nome":"Banana","preco":6.5}])");
    ASSERT_TRUE(CarregarEtiquetasPendentes(lista, erro));
    // The price comes back as the number sent.
    EXPECT_EQ(lista[0].preco, 6.5);
    EXPECT_FALSE(ProdutosCarregados());  // the local list is not touched
}

TEST_F(BuscaProdutos, DemoModeSearchesTheSampleCatalogueWithoutTheNetwork) {
    DefinirModoDemo(true);
    // Resets the sample catalogue, so demo changes made by other tests do not leak in.
    ReiniciarLojaExemplo();
    TProds lista;
    bool temMais = true;
    std::string erro;
    // Past the last match: an empty page.
    ASSERT_TRUE(BuscarProdutos("", 100, lista, temMais, erro));
    EXPECT_TRUE(lista.empty());
    EXPECT_FALSE(temMais);
    ASSERT_TRUE(BuscarProdutos("queijo", 0, lista, temMais, erro));
    std::vector<std::string> nomes;
    for (const TProd& p : lista)
        nomes.push_back(p.nome);
    EXPECT_EQ(nomes, (std::vector<std::string>{"Queijo Minas Frescal 500g", "Queijo Muçarela"}));
    FiltroAguardandoAprovacao = true;
    // The filter leaves the one sample product waiting for approval.
    ASSERT_TRUE(BuscarProdutos("", 0, lista, temMais, erro));
    ASSERT_EQ(lista.size(), 1u);
    EXPECT_TRUE(lista[0].aguardando_aprovacao);
    FiltroAguardandoAprovacao = false;

    // The expiry sheet: past or within a week, by date.
    int aVencer = 0, vencidos = 0;
    ASSERT_TRUE(ListarProdutosAVencer(7, lista, aVencer, vencidos));
    nomes.clear();
    for (const TProd& p : lista)
        nomes.push_back(p.nome);
    // Sorted by date: three within the week and one past.
    EXPECT_EQ(nomes, (std::vector<std::string>{"Alface Crespa", "Iogurte Natural 170g",
                                               "Queijo Minas Frescal 500g", "Pão de Forma 500g"}));
    EXPECT_EQ(aVencer, 3);
    EXPECT_EQ(vencidos, 1);
    // No NCM, and one whose chapter 00 does not exist.
    EXPECT_EQ(ListarProdutosSemNcm(lista), 3);
    EXPECT_EQ(ContarAguardandoAprovacao(), 1);
    TProd achado;
    // The code lookup works on the sample too, without sending a request.
    ASSERT_TRUE(BuscarProdutoPorCodigo("2001", achado));
    EXPECT_EQ(achado.nome, "Banana Prata");
    EXPECT_EQ(Api->ContarRequisicoes(), 0u);
    // Nothing of it went into the store or its copy file.
    EXPECT_FALSE(ProdutosCarregados());
    DefinirModoDemo(false);
}

}  // namespace teste_uprod_busca
