// The product record and the local product store: reading and writing products, the paged
// load over the backend stand-in, the copy file and the company the list belongs to.
#include "backend_teste.h"
#include "core/uprod.h"
#include "limite_arquivo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <vector>

// Everything of this file lives in its own namespace, so that files compiled together
// never see each other's helpers.
namespace teste_uprod {

using namespace ov;
using namespace ov::teste;
namespace fs = std::filesystem;

// Parses the text and reads one product from its root. A parse failure is recorded as a test
// failure that shows the text, but the read still runs on whatever the document holds.
TProd LerDeTexto(const std::string& json) {
    TDocumentoJson doc;
    EXPECT_TRUE(doc.Analisar(json)) << json;
    return LerProdutoJson(doc.Raiz());
}

// Builds a JSON array of quantos products numbered from primeiro. Each has id "p<i>", code
// 7890000+i, name "Produto " plus i padded to five digits, price i and a null cost. For example,
// Pagina(5, 1) yields id "p5", code "7890005" and name "Produto 00005".
std::string Pagina(int primeiro, int quantos) {
    TListaJson lista;
    for (int i = primeiro; i < primeiro + quantos; ++i) {
        char nome[32];
        // The zero padding keeps name order equal to number order, so later checks can expect
        // product i at position i.
        std::snprintf(nome, sizeof nome, "Produto %05d", i);
        lista.Objeto(TObjetoJson()
                         .Texto("id", "p" + std::to_string(i))
                         .Texto("codigo", std::to_string(7890000 + i))
                         .Texto("nome", nome)
                         .Numero("preco", i)
                         .Nulo("custo"));
    }
    return lista.Json();
}

// The exact path the paged load must request, cut at "offset=" so each test appends the page
// offset. It fixes the field list, the company emp-1 of the test session, the order by name and
// the page size of 1000.
const std::string kCaminhoBase =
    "/rest/v1/produtos?select=id,codigo,nome,categoria_id,preco,preco_original,custo,estoque,"
    "unidade_comercial,ncm,vendido_por_peso,enviar_balanca,validade_dias,aguardando_aprovacao,"
    "validade,preco_no_caixa,visivel_catalogo&empresa_id=eq.emp-1&order=nome.asc&limit=1000&"
    "offset=";

TEST(ProdutoJson, ReadsLenientlyAndWritesTheCopyFormat) {
    // Saida is the full text the copy should hold for what Entrada reads as.
    struct TCaso {
        const char* Nome;
        std::string Entrada;
        std::string Saida;  // ProdutoParaJson of what was read
    };
    const std::string base = R"("id":"1","codigo":"","nome":"A")";
    // The fields written for every product, left open so each case can append the optional fields
    // it knows and then close the brace. Defaults are unit "UN", zero numbers, false flags and a
    // null cost.
    const std::string fixo =
        R"({"id":"1","codigo":"","nome":"A","categoria_id":null,"preco":0,"custo":null,"estoque":0,"unidade_comercial":"UN","ncm":"","vendido_por_peso":false,"enviar_balanca":false,"validade_dias":0,"aguardando_aprovacao":false)";
    // In the validade cases the cut is at 10 bytes, but it steps back to a character boundary. In
    // "2026-12-3é1" the two-byte é takes bytes 10 and 11, so only the 9 bytes "2026-12-3" remain.
    // The former price is written with four decimals, rounding half to even, and a result of 0 is
    // written as null.
    const std::vector<TCaso> casos = {
        {"nothing known", "{" + base + "}", fixo + "}"},
        {"unit null reads UN", "{" + base + R"(,"unidade_comercial":null})", fixo + "}"},
        {"unit empty reads UN", "{" + base + R"(,"unidade_comercial":""})", fixo + "}"},
        {"validade null is written null", "{" + base + R"(,"validade":null})",
         fixo + R"(,"validade":null})"},
        {"validade keeps 10 characters", "{" + base + R"(,"validade":"2026-12-31T00:00:00"})",
         fixo + R"(,"validade":"2026-12-31"})"},
        {"validade never keeps half a character", "{" + base + R"(,"validade":"2026-12-3é1"})",
         fixo + R"(,"validade":"2026-12-3"})"},
        {"preco_original null is written null", "{" + base + R"(,"preco_original":null})",
         fixo + R"(,"preco_original":null})"},
        {"preco_original 12.5", "{" + base + R"(,"preco_original":12.5})",
         fixo + R"(,"preco_original":12.5})"},
        // Written with four decimals it would be 0, which reads back as no former price.
        {"preco_original under 0.00005 is written null", "{" + base + R"(,"preco_original":4e-5})",
         fixo + R"(,"preco_original":null})"},
        {"preco_original 0.00005 rounds to the even 0",
         "{" + base + R"(,"preco_original":0.00005})", fixo + R"(,"preco_original":null})"},
        {"preco_original 0.00015 rounds to the even 0.0002",
         "{" + base + R"(,"preco_original":0.00015})", fixo + R"(,"preco_original":0.0002})"},
        {"preco_no_caixa true", "{" + base + R"(,"preco_no_caixa":true})",
         fixo + R"(,"preco_no_caixa":true})"},
        {"preco_no_caixa not a boolean is unknown", "{" + base + R"(,"preco_no_caixa":1})",
         fixo + "}"},
    };
    // Each case checks two things. Reading the input then writing gives Saida, and Saida itself is
    // a fixed point of read-then-write.
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.Nome);
        EXPECT_EQ(ProdutoParaJson(LerDeTexto(caso.Entrada)), caso.Saida);
        // What the copy holds reads back to the same copy.
        EXPECT_EQ(ProdutoParaJson(LerDeTexto(caso.Saida)), caso.Saida);
    }

    // A product with every field set. The tri-state fields read false as 0 rather than -1, and a
    // former price of 0 reads as 0 but is written null.
    TProd p = LerDeTexto(
        R"({"id":"x","codigo":"789","nome":"Café Pilão","categoria_id":"c1","preco":12.9,"custo":0,"estoque":-2,"unidade_comercial":"KG","ncm":"09012100","vendido_por_peso":true,"enviar_balanca":true,"validade_dias":30,"aguardando_aprovacao":true,"validade":"2027-01-02","preco_no_caixa":false,"preco_original":0,"visivel_catalogo":false})");
    // tem_custo separates a real cost of 0 from no cost; only a null or absent custo clears it.
    EXPECT_TRUE(p.tem_custo);  // cost 0 is a cost
    EXPECT_EQ(p.custo, 0);
    EXPECT_EQ(p.preco_no_caixa, 0);
    EXPECT_EQ(p.preco_original, 0);
    EXPECT_EQ(p.visivel_catalogo, 0);
    EXPECT_EQ(p.validade_dias, 30);
    // visivel_catalogo does not appear in the written copy, which is why reading it back gives -1.
    EXPECT_EQ(
        ProdutoParaJson(p),
        R"({"id":"x","codigo":"789","nome":"Café Pilão","categoria_id":"c1","preco":12.9,"custo":0,"estoque":-2,"unidade_comercial":"KG","ncm":"09012100","vendido_por_peso":true,"enviar_balanca":true,"validade_dias":30,"aguardando_aprovacao":true,"validade":"2027-01-02","preco_no_caixa":false,"preco_original":null})");
    // Read back from the copy, the catalogue visibility is not known any more.
    EXPECT_EQ(LerDeTexto(ProdutoParaJson(p)).visivel_catalogo, -1);

    // With id, name and everything else absent, the unknown markers show up. validade is "?",
    // which writes nothing and differs from null, which writes null. The tri-state fields are -1.
    const TProd vazio = LerDeTexto(R"({"custo":null})");
    EXPECT_FALSE(vazio.tem_custo);
    EXPECT_EQ(vazio.validade, "?");
    EXPECT_EQ(vazio.preco_original, -1);
    EXPECT_EQ(vazio.preco_no_caixa, -1);
    // The search text is the name lower-cased with accents dropped, then a space and the code.
    EXPECT_EQ(TextoBuscaProduto(p), "cafe pilao 789");
}

// The whole catalogue is held in memory: the texts products repeat are kept once, whoever read
// them, while each product's own texts stay its own.
TEST(ProdutoJson, ProductsShareTheTextsTheyRepeat) {
    // Two products that differ only in id; every other text is the same string.
    const auto ler = [](const char* id) {
        return LerDeTexto(
            std::string(R"({"id":")") + id +
            R"(","codigo":"7891234567895","nome":"Leite Integral Itambé 1L","categoria_id":"6d1c0b7e-2f4a-4c1b-9a8e-3b5f7d9e1a20","unidade_comercial":"PCT","ncm":"04012010","validade":"2027-01-02"})");
    };
    const TProd a = ler("0b8f3a2e-5c1d-4e7f-8a9b-1c2d3e4f5a6b");
    const TProd b = ler("9e8d7c6b-5a4f-4e3d-2c1b-0a9f8e7d6c5b");
    EXPECT_EQ(a.categoria_id, "6d1c0b7e-2f4a-4c1b-9a8e-3b5f7d9e1a20");
    // Equal data pointers show the reader stores category, NCM and expiry texts once and points
    // both products at that storage.
    EXPECT_EQ(a.categoria_id.data(), b.categoria_id.data());
    EXPECT_EQ(a.ncm.data(), b.ncm.data());
    EXPECT_EQ(a.validade.data(), b.validade.data());
    // Names are equal here too, yet each product keeps its own.
    EXPECT_NE(a.nome.data(), b.nome.data());
    EXPECT_NE(a.id, b.id);
    // A copy changed on its own leaves the shared text alone.
    TProd c = b;
    // Appending to the copy must detach it from the shared storage. Otherwise a and b would also
    // read "-x".
    c.categoria_id += "-x";
    EXPECT_EQ(a.categoria_id, "6d1c0b7e-2f4a-4c1b-9a8e-3b5f7d9e1a20");
    EXPECT_EQ(b.categoria_id, a.categoria_id);
}

class LojaProdutos : public TTesteBackend {
protected:
    // Each test starts signed in with no token renewal, an empty store and demo mode off. The 401
    // case below relies on the renewal being absent.
    void SetUp() override {
        TTesteBackend::SetUp();
        EntrarSessaoTeste({.Renovacao = std::nullopt});
        CadastroProdutos().Limpar();
        DefinirModoDemo(false);
    }
    void TearDown() override {
        // The send queue is stopped before the store is cleared, so nothing queued by a test
        // outlives it.
        EncerrarFila();
        CadastroProdutos().Limpar();
        DefinirModoDemo(false);
        TTesteBackend::TearDown();
    }
    // The number of records held in memory.
    static size_t Quantos() { return CadastroProdutos().Registros().size(); }
};

// Loading stops at the first page shorter than 1000 rows. 999 rows take one request. 1000 rows
// take two, the second page being empty. 2500 rows take three, the last holding 500.
TEST_F(LojaProdutos, LoadsPagesOfAThousandUntilAShorterPage) {
    struct TCaso {
        int Total;
        size_t Pedidos;
    };
    // The store is not cleared between cases, so each load must replace the previous list rather
    // than add to it.
    for (const TCaso caso : {TCaso{999, 1}, TCaso{1000, 2}, TCaso{2500, 3}}) {
        SCOPED_TRACE(caso.Total);
        // Forgetting earlier requests makes the request count belong to this case alone.
        Api->EsquecerRequisicoes();
        // The loop runs while offset <= Total so that an exact multiple also gets its empty last
        // page. For Total 1000, offsets 0 and 1000 are answered, the second with "[]".
        for (int offset = 0; offset <= caso.Total; offset += 1000)
            Api->Responder("GET", kCaminhoBase + std::to_string(offset), 200,
                           Pagina(offset, std::min(1000, caso.Total - offset)));
        // Starting from "x" proves that a successful load clears the message.
        std::string erro = "x";
        ASSERT_TRUE(CarregarProdutos(erro)) << erro;
        EXPECT_EQ(erro, "");
        EXPECT_EQ(Api->ContarRequisicoes(), caso.Pedidos);
        EXPECT_EQ(Quantos(), static_cast<size_t>(caso.Total));
        EXPECT_EQ(CadastroProdutos().Indice().size(), static_cast<size_t>(caso.Total));
        // The index entry is the search text of product 5, its lower-cased name followed by its
        // code.
        EXPECT_EQ(CadastroProdutos().Indice()[5], "produto 00005 7890005");
        EXPECT_TRUE(ProdutosCarregados());
        // Stamped at the load; generous so a slow, loaded machine does not fail it.
        EXPECT_NEAR(ProdutosCarregadosEm(), ObterAgoraServidor(), 60.0 / 86400);
        // The copy holds the same list, on one line.
        const std::string copia = LerArquivoTexto(CaminhoProdutosLocal());
        EXPECT_EQ(copia, CadastroProdutos().TextoJson());
        EXPECT_EQ(copia.find('\n'), std::string::npos);
    }
    // The copy's file name carries the company id.
    EXPECT_EQ(CaminhoProdutosLocal(), PastaDados() + "produtos-emp-1.json");
}

// A first load of three products sets the list and the copy. Every failing case after it must
// leave both exactly as they were.
TEST_F(LojaProdutos, AFailedLoadKeepsTheListItHad) {
    Api->Responder("GET", kCaminhoBase + "0", 200, Pagina(0, 3));
    std::string erro;
    ASSERT_TRUE(CarregarProdutos(erro));
    const std::string copia = LerArquivoTexto(CaminhoProdutosLocal());

    struct TCaso {
        const char* Nome;
        std::vector<std::pair<int, std::string>> Paginas;
        std::string Erro;
    };
    // A 403 and a 401 map to fixed messages, and an object or non-JSON body gives the
    // unexpected-answer message. A 500 on the second page passes on the server's own message and
    // throws away the full first page as well.
    const std::vector<TCaso> casos = {
        {"refused",
         {{403, R"({"message":"permission denied"})"}},
         "Sem permissão para alterar o cadastro (403). Entre com a conta do dono ou do gerente."},
        // The token was revoked and no renewal helps: a load changes nothing, so no word of
        // permissions - the session is over.
        {"session ended",
         {{401, R"({"message":"JWT expired"})"}},
         "Sua entrada venceu. Saia e entre de novo para carregar o cadastro."},
        {"not an array", {{200, R"({"a":1})"}}, "Resposta inesperada do servidor."},
        {"not JSON", {{200, "<html>"}}, "Resposta inesperada do servidor."},
        {"second page broken",
         {{200, Pagina(0, 1000)}, {500, R"({"message":"falhou"})"}},
         "falhou"},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.Nome);
        // Page i is answered at offset i * 1000, in the order the load would ask for it.
        for (size_t i = 0; i < caso.Paginas.size(); ++i)
            Api->Responder("GET", kCaminhoBase + std::to_string(i * 1000), caso.Paginas[i].first,
                           caso.Paginas[i].second);
        EXPECT_FALSE(CarregarProdutos(erro));
        EXPECT_EQ(erro, caso.Erro);
        EXPECT_EQ(Quantos(), 3u);
        EXPECT_EQ(LerArquivoTexto(CaminhoProdutosLocal()), copia);
    }
}

TEST_F(LojaProdutos, WithoutAnAnswerTheCopyTakesOverAndCountsAsNearlyStale) {
    // Every request is dropped without an answer.
    TRespostaSimulada derrubar;
    derrubar.Derrubar = true;
    Api->ResponderPadrao(derrubar);

    std::string erro;
    // With no answer and no copy on disk, nothing is loaded, the listing fails and the list stays
    // empty.
    EXPECT_FALSE(CarregarProdutos(erro));  // no copy yet
    EXPECT_FALSE(erro.empty());
    EXPECT_FALSE(ProdutosCarregados());
    TProds lista;
    EXPECT_FALSE(ListarProdutos(lista));
    EXPECT_TRUE(lista.empty());

    ASSERT_TRUE(GravarArquivoAtomico(PastaDados() + "produtos-emp-1.json",
                                     R"([{"id":"a","nome":"Arroz Tio João","codigo":"789"}])"));
    SemConexao = false;
    // The server is still unreachable, yet the load succeeds from the copy and reports no error.
    ASSERT_TRUE(CarregarProdutos(erro));
    EXPECT_EQ(erro, "");
    EXPECT_EQ(Quantos(), 1u);
    // A list taken from the copy is stamped 9.5 minutes in the past, within 30 seconds.
    EXPECT_NEAR(ProdutosCarregadosEm(), ObterAgoraServidor() - 9.5 / 1440, 30.0 / 86400);

    // The searches' reload rule: a copy read 20 s ago serves an empty first page; at 40 s
    // the catalogue is asked again; typed queries and later pages never reload.
    TCadastroProdutos& c = CadastroProdutos();
    // Moving the server clock on by 20 s makes the copy 9 min 50 s old, which is not yet stale. At
    // 40 s it is 10 min 10 s old and an empty first page must reload.
    DiferencaRelogioServidor = 20.0 / 86400;
    // A query of only spaces counts as empty.
    EXPECT_FALSE(c.PrecisaRecarregar("  ", 0));
    DiferencaRelogioServidor = 40.0 / 86400;
    EXPECT_TRUE(c.PrecisaRecarregar("  ", 0));
    EXPECT_FALSE(c.PrecisaRecarregar("arroz", 0));
    EXPECT_FALSE(c.PrecisaRecarregar("", 50));
    // Invalidar forces a reload even for a typed query.
    c.Invalidar();
    EXPECT_TRUE(c.PrecisaRecarregar("arroz", 0));
}

TEST_F(LojaProdutos, TheCopyIsReadOnlyWhenItIsAnArray) {
    const std::string arquivo = PastaDados() + "produtos-emp-1.json";
    // An empty file, a JSON object and a cut-off array each fail, and none leaves a list loaded.
    for (const std::string& conteudo :
         {std::string(), std::string("{\"id\":1}"), std::string("[1,")}) {
        SCOPED_TRACE(conteudo);
        ASSERT_TRUE(GravarArquivoAtomico(arquivo, conteudo));
        EXPECT_FALSE(CarregarProdutosLocal());
        EXPECT_FALSE(ProdutosCarregados());
    }
    // With no company there is no copy to read.
    DefinirEmpresaId("");
    EXPECT_FALSE(CarregarProdutosLocal());
}

TEST_F(LojaProdutos, RowsWithoutAnIdOrANameAreLeftOutAndCounted) {
    // Each bad row is one way a row can fail to be a record; the good ones around them stay.
    Api->Responder("GET", kCaminhoBase + "0", 200,
                   R"([{"id":"a","nome":"Arroz","preco":5},)"
                   R"({"nome":"Sem id"},{"id":"","nome":"Id vazio"},{"id":7,"nome":"Id número"},)"
                   R"({"id":"c"},{"id":"d","nome":null},{"id":"e","nome":["x"]},)"
                   R"(3,"texto",null,[],)"
                   R"({"id":"b","nome":"","preco":2}])");
    std::string erro;
    ASSERT_TRUE(CarregarProdutos(erro)) << erro;
    // Rows left out do not make the load fail. Their count goes into the message.
    EXPECT_EQ(erro,
              "O servidor mandou 10 linhas de produtos sem identificação ou sem nome; elas "
              "ficaram de fora da lista.");
    // The same notice stays on the store after the load returns.
    EXPECT_EQ(CadastroProdutos().AvisoCarga(), erro);
    TProds lista;
    ASSERT_TRUE(ListarProdutos(lista));
    ASSERT_EQ(lista.size(), 2u);
    EXPECT_EQ(lista[0].id, "a");
    EXPECT_EQ(lista[1].id, "b");
    // The copy holds only the records.
    CadastroProdutos().Limpar();
    // Reloading from the copy gives two products, so the bad rows were never written to it.
    ASSERT_TRUE(CarregarProdutosLocal());
    ASSERT_TRUE(ListarProdutos(lista));
    EXPECT_EQ(lista.size(), 2u);

    // A clean load takes the notice away.
    Api->Responder("GET", kCaminhoBase + "0", 200, Pagina(0, 1));
    ASSERT_TRUE(CarregarProdutos(erro)) << erro;
    EXPECT_EQ(erro, "");
    EXPECT_EQ(CadastroProdutos().AvisoCarga(), "");
}

TEST_F(LojaProdutos, WhateverTheServerSendsTheCopyReadsBack) {
    // Numbers beyond what an integer literal can hold, and an expiry whose 10th byte falls
    // inside a character: the copy written from them must load again.
    Api->Responder(
        "GET", kCaminhoBase + "0", 200,
        R"([{"id":"a","nome":"Grande","preco":18446744073709551616.0,"estoque":-1e300,"custo":1.7976931348623157e308,"validade":"2026-12-€"},)"
        R"({"id":"b","nome":"Comum","preco":12.5,"estoque":3,"validade":"2026-12-31"}])");
    std::string erro;
    ASSERT_TRUE(CarregarProdutos(erro)) << erro;
    const std::string copia = LerArquivoTexto(CaminhoProdutosLocal());
    // Field order in the copy follows the written format: price, cost, then stock.
    EXPECT_NE(
        copia.find(
            R"("preco":1.8446744073709552e19,"custo":1.7976931348623157e308,"estoque":-1e300,)"),
        std::string::npos)
        << copia;

    CadastroProdutos().Limpar();
    ASSERT_TRUE(CarregarProdutosLocal());
    TProds lista;
    ASSERT_TRUE(ListarProdutos(lista));
    ASSERT_EQ(lista.size(), 2u);
    // Exact equality shows the values survive the text round trip without losing bits.
    EXPECT_EQ(lista[0].preco, 18446744073709551616.0);
    EXPECT_EQ(lista[0].estoque, -1e300);
    EXPECT_EQ(lista[0].custo, 1.7976931348623157e308);
    EXPECT_EQ(lista[0].validade, "2026-12-");
    EXPECT_EQ(lista[1].preco, 12.5);
    EXPECT_EQ(lista[1].validade, "2026-12-31");
}

TEST_F(LojaProdutos, LocalChangesKeepListIndexAndCopyInStep) {
    // With no copy and no list, removing and updating do nothing and create no file.
    RemoverProdutoLocal("a");  // before any fill: nothing at all
    EXPECT_FALSE(fs::exists(PastaDados() + "produtos-emp-1.json"));
    TProd novo;
    novo.id = "n";
    novo.nome = "Nada";
    AtualizarProdutoLocal(novo);  // no list can be had: nothing
    EXPECT_FALSE(ProdutosCarregados());

    // The copy holds id "a" twice, which the store keeps as two rows.
    ASSERT_TRUE(GravarArquivoAtomico(
        PastaDados() + "produtos-emp-1.json",
        R"([{"id":"a","nome":"Arroz"},{"id":"b","nome":"Feijão"},{"id":"a","nome":"Arroz 2"}])"));
    TProd feijao;
    feijao.id = "b";
    feijao.nome = "Feijão Preto";
    // An update first fills the list from the copy, then replaces the first product with the same
    // id in place.
    AtualizarProdutoLocal(feijao);  // fills from the copy, replaces the first "b"
    TProd cafe;
    cafe.id = "c";
    cafe.nome = "Café";
    AtualizarProdutoLocal(cafe);  // appends

    TProds lista;
    ASSERT_TRUE(ListarProdutos(lista));
    ASSERT_EQ(lista.size(), 4u);
    EXPECT_EQ(lista[1].nome, "Feijão Preto");
    // The index follows list order, one lower-cased, accent-free search text per product. These
    // products have empty codes, so no code is added.
    EXPECT_EQ(CadastroProdutos().Indice(),
              (std::vector<std::string>{"arroz", "feijao preto", "arroz 2", "cafe"}));

    RemoverProdutoLocal("a");  // every product with that id
    EXPECT_EQ(CadastroProdutos().Indice(), (std::vector<std::string>{"feijao preto", "cafe"}));
    // After each change the copy on disk is rewritten from the list.
    const std::string copia = LerArquivoTexto(CaminhoProdutosLocal());
    EXPECT_EQ(copia, CadastroProdutos().TextoJson());
    // An unknown id changes nothing, not even the file.
    RemoverProdutoLocal("desconhecido");
    EXPECT_EQ(LerArquivoTexto(CaminhoProdutosLocal()), copia);

    // The search over the list: plain first, forgiving only when the plain one finds nothing.
    TCadastroProdutos& c = CadastroProdutos();
    // The search ignores case and accents, so "FEIJAO" finds "feijao preto".
    EXPECT_EQ(c.BuscarIndices("FEIJAO"), (std::vector<size_t>{0}));
    // The swapped letters in "feijoa" match nothing plainly, so only the forgiving search finds
    // position 0.
    EXPECT_EQ(c.BuscarIndices("feijoa preto"), (std::vector<size_t>{0}));
    // An empty query returns every position, in list order.
    EXPECT_EQ(c.BuscarIndices(""), (std::vector<size_t>{0, 1}));
    EXPECT_TRUE(c.BuscarIndices("xyz").empty());
}

// 120 products, pages of 50. Start 50 ends at 100 with 20 left. Start 70 reaches exactly 120, so
// nothing remains. Start 500 lies past the end and gives an empty page.
TEST_F(LojaProdutos, SearchPagesHoldFiftyAndSayWhetherMoreRemain) {
    Api->Responder("GET", kCaminhoBase + "0", 200, Pagina(0, 120));
    std::string erro;
    ASSERT_TRUE(CarregarProdutos(erro));
    TCadastroProdutos& c = CadastroProdutos();
    const auto todos = c.BuscarIndices("produto");
    ASSERT_EQ(todos.size(), 120u);
    struct TCaso {
        size_t Inicio, Quantos;
        bool TemMais;
    };
    for (const TCaso caso : {TCaso{0, 50, true}, TCaso{50, 50, true}, TCaso{70, 50, false},
                             TCaso{100, 20, false}, TCaso{500, 0, false}}) {
        SCOPED_TRACE(caso.Inicio);
        TProds pagina;
        // temMais starts at the opposite of the expected value, so the check proves Paginar sets
        // it.
        bool temMais = !caso.TemMais;
        c.Paginar(todos, caso.Inicio, pagina, temMais);
        EXPECT_EQ(pagina.size(), caso.Quantos);
        EXPECT_EQ(temMais, caso.TemMais);
        if (!pagina.empty()) {
            // The first product of a page is the one at Inicio, because names sort in number
            // order.
            EXPECT_EQ(pagina[0].id, "p" + std::to_string(caso.Inicio));
        }
    }
}

TEST_F(LojaProdutos, TheListBelongsToOneCompany) {
    Api->Responder("GET", kCaminhoBase + "0", 200, Pagina(0, 3));
    std::string erro;
    ASSERT_TRUE(CarregarProdutos(erro));
    const std::string copia1 = LerArquivoTexto(PastaDados() + "produtos-emp-1.json");

    // Switching company empties the list in memory. The id holds a space and an ampersand on
    // purpose.
    DefinirEmpresaId("emp 2&x");
    EXPECT_FALSE(ProdutosCarregados());
    EXPECT_EQ(Quantos(), 0u);
    TProd p;
    p.id = "z";
    p.nome = "Zeta";
    // None of these calls reaches the other company's copy or creates a file for the new one.
    AtualizarProdutoLocal(p);  // no list for this company: nothing, and nothing to emp-1
    RemoverProdutoLocal("p1");
    SalvarProdutosLocal();
    EXPECT_EQ(LerArquivoTexto(PastaDados() + "produtos-emp-1.json"), copia1);
    EXPECT_FALSE(fs::exists(PastaDados() + "produtos-emp 2&x.json"));

    // The company goes into the query encoded.
    Api->EsquecerRequisicoes();
    Api->ResponderPadrao(Resposta(200, "[]"));
    ASSERT_TRUE(CarregarProdutos(erro));
    ASSERT_EQ(Api->Requisicoes().size(), 1u);
    // The space becomes %20 and the & becomes %26, so the id cannot end the empty_id value and add
    // another parameter.
    EXPECT_NE(Api->Requisicoes()[0].Caminho.find("&empresa_id=eq.emp%202%26x&"), std::string::npos);
    EXPECT_TRUE(ProdutosCarregados());

    // Switching back empties the list again, and that company's copy on disk still loads its three
    // products.
    DefinirEmpresaId("emp-1");
    EXPECT_FALSE(ProdutosCarregados());  // emptied again; its copy is still there
    EXPECT_TRUE(CarregarProdutosLocal());
    EXPECT_EQ(Quantos(), 3u);
}

TEST_F(LojaProdutos, ACopyTheDiskRefusesLeavesTheOldFileAndSaysWhy) {
    Api->Responder("GET", kCaminhoBase + "0", 200, Pagina(0, 2));
    std::string erro;
    ASSERT_TRUE(CarregarProdutos(erro));
    const std::string arquivo = CaminhoProdutosLocal();
    const std::string copia = LerArquivoTexto(arquivo);
    // A folder at the copy's .tmp path blocks the atomic write, which goes through that temporary
    // file.
    fs::create_directories(arquivo + ".tmp/x");

    TProd p;
    p.id = "n";
    p.nome = "Novo";
    AtualizarProdutoLocal(p);
    // The list in memory still takes the product even though the file write failed.
    EXPECT_EQ(Quantos(), 3u);  // the list in memory is right
    EXPECT_EQ(LerArquivoTexto(arquivo), copia);
    EXPECT_NE(CadastroProdutos().ErroArquivo().find("o caminho é uma pasta"), std::string::npos)
        << CadastroProdutos().ErroArquivo();

    fs::remove_all(arquivo + ".tmp");
    // With the folder gone, saving succeeds, clears the error and writes the current list.
    SalvarProdutosLocal();
    EXPECT_EQ(CadastroProdutos().ErroArquivo(), "");
    EXPECT_EQ(LerArquivoTexto(arquivo), CadastroProdutos().TextoJson());
}

TEST_F(LojaProdutos, ACopyTheDiskCutsShortLeavesTheOldFileAndSaysWhy) {
    Api->Responder("GET", kCaminhoBase + "0", 200, Pagina(0, 2));
    std::string erro;
    ASSERT_TRUE(CarregarProdutos(erro));
    const std::string arquivo = CaminhoProdutosLocal();
    const std::string copia = LerArquivoTexto(arquivo);
    // For any user: the disk takes the first bytes of the new copy and refuses the rest.
    const std::optional<std::string> resultado = NoFilhoComLimiteDeArquivo(copia.size() + 64, [] {
        TProd p;
        p.id = "n";
        p.nome = std::string(5000, 'N');
        AtualizarProdutoLocal(p);
        return std::to_string(Quantos()) + "|" + CadastroProdutos().ErroArquivo();
    });
    ASSERT_TRUE(resultado);
    // The error starts with the path that failed.
    EXPECT_EQ(resultado->rfind("3|Não foi possível gravar o arquivo " + arquivo, 0), 0u)
        << *resultado;
    EXPECT_NE(resultado->find("passou do tamanho"), std::string::npos) << *resultado;
    // The old copy stays whole and the temporary file is removed.
    EXPECT_EQ(LerArquivoTexto(arquivo), copia);
    EXPECT_FALSE(fs::exists(arquivo + ".tmp"));
}

TEST_F(LojaProdutos, ChangesGoToTheQueueAndOutThroughTheSender) {
    // An empty copy gives a loaded, empty list, so the change below has a list to go into.
    ASSERT_TRUE(GravarArquivoAtomico(PastaDados() + "produtos-emp-1.json", "[]"));
    ASSERT_TRUE(CarregarProdutosLocal());
    Api->ResponderPadrao(Resposta(201, ""));
    TCadastroProdutos& c = CadastroProdutos();
    TProd p;
    p.id = NovoIdLocal();
    p.nome = "Novo";
    // The queue takes the POST body as a fragment. Atualizar then changes the list in memory on
    // its own.
    ASSERT_TRUE(c.Enfileirar(p.id, "POST", "\"nome\":\"Novo\",\"id\":\"" + p.id + "\""));
    c.Atualizar(p);
    // After the sender has sent, one POST reached the products path, nothing is pending and the
    // list holds the new product.
    AguardarEnvioFila();
    EXPECT_EQ(Api->ContarRequisicoes("POST", "/rest/v1/produtos"), 1u);
    EXPECT_EQ(ContarPendentesFila(), 0);
    EXPECT_EQ(Quantos(), 1u);
}

TEST_F(LojaProdutos, DemoModeDoesNotReload) {
    DefinirModoDemo(true);
    std::string erro = "x";
    // In demo mode a reload succeeds, clears the message and sends no request.
    EXPECT_TRUE(RecarregarProdutos(erro));
    EXPECT_EQ(erro, "");
    EXPECT_EQ(Api->ContarRequisicoes(), 0u);
}

}  // namespace teste_uprod
