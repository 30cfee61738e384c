// The purchases client over the site stand-in: the exact body of every operation, the refusals
// that send nothing, the further checks of the replies, the member readers, the dates and the
// unit and price rules.
#include "backend_teste.h"
#include "core/utexto.h"
#include "purchasing/ucompras.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace teste_ucompras {

using namespace ov;
using namespace ov::teste;

const std::string kCompras = "/api/pdv/compras";

class ClienteCompras : public TTesteBackend {
protected:
    void SetUp() override {
        TTesteBackend::SetUp();
        EntrarSessaoTeste();
    }

    // The body of the single request an operation sent.
    std::string UnicoCorpo() {
        const auto reqs = Site->Requisicoes();
        EXPECT_EQ(reqs.size(), 1u);
        // When nothing was sent, the size expectation has already failed; returning an empty body
        // here avoids indexing an empty vector and turns the case into a readable mismatch instead
        // of a crash.
        if (reqs.empty()) return {};
        EXPECT_EQ(reqs[0].Metodo, "POST");
        EXPECT_EQ(reqs[0].Caminho, kCompras);
        return reqs[0].Corpo;
    }

    // Sets a status 200 reply with this body for POSTs to the purchases path; the loops below call
    // it once and run many operations, so one reply serves every later request until it is
    // replaced.
    void Responder(const std::string& corpo) { Site->Responder("POST", kCompras, 200, corpo); }
};

// The name carries embedded quotes so every body check also proves string escaping; the expected
// bodies show that an empty unit goes out as null, not as an empty string.
TProdBusca Produto(const std::string& unidade) {
    TProdBusca p;
    p.Id = "p1";
    p.Nome = "Tomate \"italiano\"";
    p.Unidade = unidade;
    return p;
}

// Suggestion line: p2 gets an empty unit. An empty packaging name gives content 1 and no packaging
// id, and any other name gives id "e" plus the product id and content 18. The price is always
// 72.5.
TItemSug Linha(const std::string& id, double quantidade, const std::string& embalagem) {
    TItemSug i;
    i.ProdutoId = id;
    i.Nome = "Item " + id;
    i.Unidade = id == "p2" ? "" : "KG";
    i.EmbalagemNome = embalagem;
    i.EmbalagemId = embalagem.empty() ? "" : "e" + id;
    i.Conteudo = embalagem.empty() ? 1 : 18;
    i.Quantidade = quantidade;
    i.Preco = 72.5;
    return i;
}

// One success reply, whose "dado" is a string, serves every case. Each case clears the log and
// expects exactly one POST whose body matches its string character for character, so key order,
// nulls for empty ids, trimming and number text are all fixed here.
TEST_F(ClienteCompras, EveryOperationSendsItsExactBody) {
    Responder(R"({"ok":true,"dado":"novo-1"})");
    std::string erro, id;
    TEmbalagem solta;
    TEmbalagem caixa{"e1", "Caixa 18 kg", 18};
    // A packaged line, a zero-quantity line and a loose half-unit line; the expected body has no
    // p2 entry, so lines with quantity 0 are left out of "itens".
    TGrupoSug grupo{"f1",
                    "Boa Safra",
                    "",
                    {Linha("p1", 2, "Caixa 18 kg"), Linha("p2", 0, ""), Linha("p3", 0.5, "")}};
    // The empty supplier id goes out as null, and since its only line has quantity 0, "itens" is
    // sent as an empty array rather than being omitted.
    TGrupoSug semFornecedorNemLinhas{"", "Sem fornecedor", "", {Linha("p1", 0, "")}};
    const struct {
        const char* Nome;
        std::function<bool()> Operacao;
        const char* Corpo;
    } casos[] = {
        {"listar",
         [&] {
             TComprasResumo l;
             return ListarCompras(l, erro);
         },
         R"({"acao":"listar"})"},
        {"fornecedores",
         [&] {
             TFornecedoresC l;
             return ListarFornecedoresCompra(l, erro);
         },
         R"({"acao":"fornecedores"})"},
        {"iniciar sem fornecedor", [&] { return IniciarCompra("", "Sem fornecedor", id, erro); },
         R"({"acao":"iniciar","fornecedorId":null,"fornecedorNome":"Sem fornecedor"})"},
        {"iniciar", [&] { return IniciarCompra("f1", "Boa Safra", id, erro); },
         R"({"acao":"iniciar","fornecedorId":"f1","fornecedorNome":"Boa Safra"})"},
        {"buscar aparado",
         [&] {
             TProdsBusca l;
             // The padded term reaches the body trimmed to "tomate".
             return BuscarProdutosCompra("  tomate  ", l, erro);
         },
         R"({"acao":"buscar","termo":"tomate"})"},
        {"desativar", [&] { return DesativarEmbalagem("e\"1", erro); },
         R"({"acao":"desativarEmbalagem","id":"e\"1"})"},
        {"adicionar solto, produto sem unidade",
         [&] { return AdicionarItemCompra("c1", Produto(""), solta, 2, 4.25, id, erro); },
         R"({"acao":"adicionar","compraId":"c1","produto":{"id":"p1","nome":"Tomate \"italiano\"","unidade":null},"embalagem":null,"quantidade":2,"preco":4.25})"},
        {"adicionar em caixa",
         [&] { return AdicionarItemCompra("c1", Produto("KG"), caixa, 1, 72, id, erro); },
         R"({"acao":"adicionar","compraId":"c1","produto":{"id":"p1","nome":"Tomate \"italiano\"","unidade":"KG"},"embalagem":{"id":"e1","nome":"Caixa 18 kg","conteudo":18},"quantidade":1,"preco":72})"},
        {"atualizar só o preço",
         [&] {
             // SemMudancaCompra leaves a field out of the body entirely; the price keeps all 14
             // significant digits of 12.345678901234.
             return AtualizarItemCompra("i7", SemMudancaCompra, 12.345678901234, SemMudancaCompra,
                                        erro);
         },
         R"({"acao":"atualizar","itemId":"i7","preco":12.345678901234})"},
        {"atualizar tudo", [&] { return AtualizarItemCompra("i7", 3, 0.1 + 0.2, 25, erro); },
         R"({"acao":"atualizar","itemId":"i7","quantidade":3,"preco":0.3,"conteudo":25})"},
        {"atualizar nada",
         [&] {
             // With every field unchanged the request is still sent, carrying only the item id.
             return AtualizarItemCompra("i7", SemMudancaCompra, SemMudancaCompra, SemMudancaCompra,
                                        erro);
         },
         R"({"acao":"atualizar","itemId":"i7"})"},
        {"tirar", [&] { return TirarItemCompra("i7", erro); }, R"({"acao":"tirar","itemId":"i7"})"},
        {"trocar para nenhum", [&] { return TrocarFornecedorCompra("c1", "", "", erro); },
         R"({"acao":"trocarFornecedor","compraId":"c1","fornecedorId":null,"fornecedorNome":""})"},
        {"fechar fiado",
         [&] { return FecharCompra("c1", "finalizada", "fiado", "2025-03-17", erro); },
         R"({"acao":"fechar","compraId":"c1","como":"finalizada","forma":"fiado","vencimento":"2025-03-17"})"},
        {"fechar no pix", [&] { return FecharCompra("c1", "finalizada", "pix", "", erro); },
         R"({"acao":"fechar","compraId":"c1","como":"finalizada","forma":"pix"})"},
        {"cancelar", [&] { return FecharCompra("c1", "cancelada", "", "", erro); },
         R"({"acao":"fechar","compraId":"c1","como":"cancelada"})"},
        {"histórico",
         [&] {
             TPontosHist l;
             return HistoricoProdutoCompra("p1", l, erro);
         },
         R"({"acao":"historico","produtoId":"p1"})"},
        {"iniciar sugestão", [&] { return IniciarCompraSugestao(grupo, id, erro); },
         R"({"acao":"iniciarSugestao","fornecedorId":"f1","fornecedorNome":"Boa Safra","itens":[{"produtoId":"p1","nome":"Item p1","unidade":"KG","embalagemId":"ep1","embalagemNome":"Caixa 18 kg","conteudo":18,"quantidade":2,"preco":72.5},{"produtoId":"p3","nome":"Item p3","unidade":"KG","embalagemId":null,"embalagemNome":null,"conteudo":1,"quantidade":0.5,"preco":72.5}]})"},
        {"iniciar sugestão sem linhas",
         [&] { return IniciarCompraSugestao(semFornecedorNemLinhas, id, erro); },
         R"({"acao":"iniciarSugestao","fornecedorId":null,"fornecedorNome":"Sem fornecedor","itens":[]})"},
    };
    // SCOPED_TRACE names the failing case, and erro is printed when an operation returns false.
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.Nome);
        Site->EsquecerRequisicoes();
        EXPECT_TRUE(caso.Operacao()) << erro;
        EXPECT_EQ(UnicoCorpo(), caso.Corpo);
    }

    // Creations with their trimmed fields; the reply is the new record.
    Responder(R"({"ok":true,"dado":{"id":"f9","nome":"Boa Safra","cpfCnpj":"1","contato":"2"}})");
    // Creation replies carry the new record as an object in "dado"; the log is cleared so that
    // UnicoCorpo sees only the creation.
    Site->EsquecerRequisicoes();
    TFornecedorC fornecedor;
    // Every text argument is trimmed before it is sent: " Boa Safra ", " 1 ", "2 " and " nota "
    // all reach the body without their spaces.
    ASSERT_TRUE(CriarFornecedorCompra(" Boa Safra ", " 1 ", "2 ", " nota ", fornecedor, erro));
    EXPECT_EQ(
        UnicoCorpo(),
        R"({"acao":"criarFornecedor","nome":"Boa Safra","cpfCnpj":"1","contato":"2","observacao":"nota"})");
    EXPECT_EQ(fornecedor.Id, "f9");
    EXPECT_EQ(fornecedor.Contato, "2");
    // "conteudo" comes back as the text "18.5", and the reader still takes it as 18.5.
    Responder(R"({"ok":true,"dado":{"id":"e9","nome":"Caixa","conteudo":"18.5"}})");
    Site->EsquecerRequisicoes();
    TEmbalagem embalagem;
    ASSERT_TRUE(CriarEmbalagem("p1", " Caixa ", 18.5, embalagem, erro));
    EXPECT_EQ(UnicoCorpo(),
              R"({"acao":"criarEmbalagem","produtoId":"p1","nome":"Caixa","conteudo":18.5})");
    EXPECT_EQ(embalagem.Id, "e9");
    EXPECT_EQ(embalagem.Conteudo, 18.5);
}

// A success reply is set up front, so any request that slipped out would succeed, and only the
// final request count exposes it.
TEST_F(ClienteCompras, RefusalsBeforeAnyRequestSendNothing) {
    Responder(R"({"ok":true,"dado":"x"})");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    std::string erro, id;
    // The list starts with one element, so the check proves that a blank term clears it; the blank
    // search also returns true with no error.
    TProdsBusca produtos{TProdBusca{}};
    EXPECT_TRUE(BuscarProdutosCompra("   ", produtos, erro));
    EXPECT_TRUE(produtos.empty());
    EXPECT_TRUE(erro.empty());

    TFornecedorC f;
    TEmbalagem e;
    TGrupoSug grupo{"f1", "X", "", {Linha("p1", 2, "")}};
    // A single NaN price inside the group is enough to refuse the whole suggestion.
    grupo.Itens[0].Preco = nan;
    TGrupoSug grupoQtd{"f1", "X", "", {Linha("p1", inf, "")}};
    const struct {
        const char* Nome;
        std::function<bool()> Operacao;
        const char* Erro;
    } casos[] = {
        {"fornecedor sem nome", [&] { return CriarFornecedorCompra("  ", "1", "", "", f, erro); },
         "O nome do fornecedor é obrigatório."},
        {"embalagem sem nome", [&] { return CriarEmbalagem("p1", " ", 10, e, erro); },
         "Dê um nome pra embalagem (ex.: Caixa 18 kg)."},
        {"embalagem vazia", [&] { return CriarEmbalagem("p1", "Caixa", 0, e, erro); },
         "Diga quanto vem na embalagem."},
        {"embalagem negativa", [&] { return CriarEmbalagem("p1", "Caixa", -2, e, erro); },
         "Diga quanto vem na embalagem."},
        {"embalagem NaN", [&] { return CriarEmbalagem("p1", "Caixa", nan, e, erro); },
         "Valor inválido."},
        {"preço infinito",
         [&] { return AdicionarItemCompra("c1", Produto("KG"), {}, 1, inf, id, erro); },
         "Valor inválido."},
        {"conteúdo NaN",
         [&] {
             // The quantity and price are finite, yet a NaN packaging content still gets the
             // generic message, not the "Diga quanto vem" one that zero and negative content get.
             return AdicionarItemCompra("c1", Produto("KG"), {"e1", "Cx", nan}, 1, 2, id, erro);
         },
         "Valor inválido."},
        {"atualizar NaN",
         [&] { return AtualizarItemCompra("i1", nan, SemMudancaCompra, SemMudancaCompra, erro); },
         "Valor inválido."},
        {"sugestão com preço NaN", [&] { return IniciarCompraSugestao(grupo, id, erro); },
         "Valor inválido."},
        {"sugestão com quantidade infinita",
         [&] { return IniciarCompraSugestao(grupoQtd, id, erro); }, "Valor inválido."},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.Nome);
        EXPECT_FALSE(caso.Operacao());
        EXPECT_EQ(erro, caso.Erro);
    }
    // The count covers the whole test, so every case above, the blank search included, must have
    // sent nothing.
    EXPECT_EQ(Site->ContarRequisicoes(), 0u);
}

// Each reply has "ok":true yet lacks what the operation needs. The operation must return false
// with its own message, and id, shared by all cases, must stay empty throughout.
TEST_F(ClienteCompras, RepliesWithoutWhatTheOperationNeedsFail) {
    std::string erro, id;
    const struct {
        const char* Resposta;
        std::function<bool()> Operacao;
        const char* Erro;
    } casos[] = {
        {R"({"ok":true,"dado":["c1"]})",
         [&] {
             // "dado" is an array instead of an object, so the detail stays unfilled and its id
             // stays empty.
             TCompraDetalhe c;
             const bool ok = CarregarCompra("c1", c, erro);
             EXPECT_TRUE(c.Resumo.Id.empty());
             return ok;
         },
         "Compra não encontrada."},
        {R"({"ok":true})",
         [&] {
             TCompraDetalhe c;
             return CarregarCompra("c1", c, erro);
         },
         "Compra não encontrada."},
        {R"({"ok":true,"dado":""})", [&] { return IniciarCompra("f1", "X", id, erro); },
         "Não consegui iniciar a compra."},
        {R"({"ok":true,"dado":7})",
         [&] {
             // An empty group is not refused before sending; here the reply fails it because a
             // number is no id.
             TGrupoSug g;
             return IniciarCompraSugestao(g, id, erro);
         },
         "Não consegui iniciar a compra."},
        {R"({"ok":true,"dado":{"nome":"X"}})",
         [&] {
             // A returned record with no "id" is refused even though it has a name.
             TFornecedorC f;
             return CriarFornecedorCompra("X", "", "", "", f, erro);
         },
         "O servidor não devolveu o fornecedor."},
        {R"({"ok":true,"dado":{}})",
         [&] {
             TEmbalagem e;
             return CriarEmbalagem("p1", "Cx", 2, e, erro);
         },
         "Não consegui salvar a embalagem."},
        {R"({"ok":true,"dado":null})",
         [&] { return AdicionarItemCompra("c1", Produto("UN"), {}, 1, 2, id, erro); },
         "Não consegui pôr o item."},
        {R"({"ok":true,"dado":[]})",
         [&] {
             // The suggestion needs an object; an array gets the generic unexpected-reply message.
             TSugestao s;
             return CarregarSugestao(s, erro);
         },
         "Resposta inesperada do servidor."},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.Resposta);
        Responder(caso.Resposta);
        EXPECT_FALSE(caso.Operacao());
        EXPECT_EQ(erro, caso.Erro);
        EXPECT_TRUE(id.empty());
    }
    // Lists whose "dado" is no array are empty, not failures.
    Responder(R"({"ok":true,"dado":{"id":"c1"}})");
    // The list is pre-filled so the check proves it is cleared; an object in "dado" gives success
    // and an empty list.
    TComprasResumo compras{TCompraResumo{}};
    EXPECT_TRUE(ListarCompras(compras, erro));
    EXPECT_TRUE(compras.empty());
}

TEST_F(ClienteCompras, ReadsAPurchaseWithItsLenientMembers) {
    Responder(R"({"ok":true,"dado":{
        "id":"c1","fornecedorId":"f1","fornecedorNome":"Boa Safra","status":"finalizada",
        "forma":"fiado","vencimento":"2025-03-17","total":"12.5","itens":2.6,
        "criadoEm":"2025-03-10T02:30:00Z","finalizadaEm":"2025-03-10","quitada":false,
        "observacao":"Entregar cedo",
        "lista":[
          {"id":"i1","produtoId":"p1","nome":"Tomate","unidade":"KG","embalagemId":"e1",
           "embalagemNome":"Caixa 18 kg","conteudo":18,"quantidade":"2","preco":72,
           "ultima":{"preco":70,"conteudo":0,"embalagem":"Caixa 18 kg","fornecedor":"Boa Safra",
                     "quando":"2025-03-01T12:00:00"}},
          {"id":"i2","nome":"Coentro","conteudo":"abc","quantidade":3,"preco":1.5,"ultima":"x"}
        ]}})");
    TCompraDetalhe c;
    std::string erro;
    ASSERT_TRUE(CarregarCompra("c1", c, erro)) << erro;
    EXPECT_EQ(UnicoCorpo(), R"({"acao":"carregar","id":"c1"})");
    EXPECT_EQ(c.Resumo.Id, "c1");
    EXPECT_EQ(c.Resumo.FornecedorNome, "Boa Safra");
    // "total" arrives as the text "12.5" and is read as a number.
    EXPECT_EQ(c.Resumo.Total, 12.5);
    // "itens" arrives as 2.6 and is read as 3.
    EXPECT_EQ(c.Resumo.QtdItens, 3);
    // A false "quitada" reads as 0, as opposed to -1 for anything that is not a boolean.
    EXPECT_EQ(c.Resumo.Quitada, 0);
    EXPECT_EQ(c.Resumo.Vencimento, "2025-03-17");
    // The "Z" timestamp at 02:30 lands at 23:30 of the day before, three hours back.
    EXPECT_DOUBLE_EQ(c.Resumo.CriadoEm, DataHoraTeste(2025, 3, 9, 23, 30));
    // A bare date is not shifted.
    EXPECT_DOUBLE_EQ(c.Resumo.FinalizadaEm, DataHoraTeste(2025, 3, 10));
    EXPECT_EQ(c.Observacao, "Entregar cedo");
    ASSERT_EQ(c.Itens.size(), 2u);
    // A quantity sent as the text "2" is read as 2.
    EXPECT_EQ(c.Itens[0].Quantidade, 2);
    EXPECT_EQ(c.Itens[0].Conteudo, 18);
    EXPECT_TRUE(c.Itens[0].Ultima.Tem);
    EXPECT_EQ(c.Itens[0].Ultima.Conteudo, 1);  // 0 is read as 1
    // With content 1 and price 70, the price per content is 70 / 1 = 70.
    EXPECT_EQ(CalcularPrecoPorConteudo(c.Itens[0].Ultima.Preco, c.Itens[0].Ultima.Conteudo), 70);
    // A timestamp with no zone is shifted too: 12:00 becomes 9:00.
    EXPECT_DOUBLE_EQ(c.Itens[0].Ultima.Quando, DataHoraTeste(2025, 3, 1, 9, 0));
    // The unreadable content "abc" falls back to 1, and an "ultima" given as a string gives no
    // last purchase and empty fields.
    EXPECT_EQ(c.Itens[1].Conteudo, 1);
    EXPECT_FALSE(c.Itens[1].Ultima.Tem);
    EXPECT_TRUE(c.Itens[1].Ultima.Embalagem.empty());
    EXPECT_TRUE(c.Itens[1].EmbalagemId.empty());

    // "quitada" is -1 unless a boolean; "total" only from a number or a number text.
    const struct {
        const char* Membros;
        int Quitada;
        double Total;
        const char* Fornecedor;
    } casos[] = {
        {R"("quitada":true,"total":3)", 1, 3, "Sem fornecedor"},
        {R"("quitada":1,"total":{"v":1})", -1, 0, "Sem fornecedor"},
        {R"("quitada":"true","total":"abc","fornecedorNome":"")", -1, 0, "Sem fornecedor"},
        {R"("quitada":null,"total":"7","fornecedorNome":"Rosa")", -1, 7, "Rosa"},
        {R"("total":[1])", -1, 0, "Sem fornecedor"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.Membros);
        // Each case wraps its members in a one-element list; a missing or empty "fornecedorNome"
        // comes out as "Sem fornecedor".
        Responder(std::string(R"({"ok":true,"dado":[{"id":"c2",)") + caso.Membros + "}]}");
        TComprasResumo lista;
        ASSERT_TRUE(ListarCompras(lista, erro)) << erro;
        ASSERT_EQ(lista.size(), 1u);
        EXPECT_EQ(lista[0].Quitada, caso.Quitada);
        EXPECT_EQ(lista[0].Total, caso.Total);
        EXPECT_EQ(lista[0].FornecedorNome, caso.Fornecedor);
    }
}

TEST_F(ClienteCompras, ReadsProductsTimelineAndSuggestion) {
    Responder(R"({"ok":true,"dado":[{"id":"p1","nome":"Tomate","codigo":"101","unidade":"KG",
        "ultima":{"preco":4,"embalagem":"","fornecedor":"A"},
        "ultimaPorEmbalagem":{"caixa 18 kg":{"preco":72,"conteudo":18,"embalagem":"Caixa 18 kg"},
                              "saco":{"preco":30,"conteudo":"10"}},
        "embalagens":[{"id":"e1","nome":"Caixa 18 kg","conteudo":18},{"id":"e2","nome":"Saco"}]}]})");
    TProdsBusca produtos;
    std::string erro;
    ASSERT_TRUE(BuscarProdutosCompra("tom", produtos, erro)) << erro;
    ASSERT_EQ(produtos.size(), 1u);
    const TProdBusca& p = produtos[0];
    EXPECT_EQ(p.Codigo, "101");
    ASSERT_EQ(p.UltimaPorEmbalagem.size(), 2u);
    // The map keys are kept as sent, lowercase, and in reply order.
    EXPECT_EQ(p.UltimaPorEmbalagem[0].Chave, "caixa 18 kg");
    // The content text "10" is read as 10.
    EXPECT_EQ(p.UltimaPorEmbalagem[1].Ultima.Conteudo, 10);
    ASSERT_EQ(p.Embalagens.size(), 2u);
    EXPECT_EQ(p.Embalagens[1].Conteudo, 0);  // a packaging's content is taken as it comes
    // The lookup trims and ignores case, so " CAIXA 18 kg " finds "caixa 18 kg" with price 72.
    EXPECT_EQ(UltimaCompraDaEmbalagem(p, " CAIXA 18 kg ").Preco, 72);
    // An unknown packaging falls back to the product's plain "ultima", whose price is 4.
    EXPECT_EQ(UltimaCompraDaEmbalagem(p, "Fardo").Preco, 4);
    // 72 / 18 = 4 per kg; the unit "KG" is printed as "kg".
    EXPECT_EQ(FormatarUltimaCompra(UltimaCompraDaEmbalagem(p, "Caixa 18 kg"), p.Unidade),
              "Caixa 18 kg R$ 72,00 (R$ 4,00/kg)");

    Responder(R"({"ok":true,"dado":[{"compraId":"c1","fornecedor":"A","unidade":"KG",
        "embalagem":"Caixa","quando":"2025-03-10T12:00:00.000Z","quantidade":2,"preco":"70.5",
        "conteudo":-1}]})");
    TPontosHist pontos;
    ASSERT_TRUE(HistoricoProdutoCompra("p1", pontos, erro)) << erro;
    ASSERT_EQ(pontos.size(), 1u);
    // The price text "70.5" is read as 70.5.
    EXPECT_EQ(pontos[0].Preco, 70.5);
    // A content of -1 is read as 1.
    EXPECT_EQ(pontos[0].Conteudo, 1);
    // Milliseconds and "Z" are accepted, and 12:00 becomes 9:00.
    EXPECT_DOUBLE_EQ(pontos[0].Quando, DataHoraTeste(2025, 3, 10, 9, 0));

    Responder(R"({"ok":true,"dado":{"estoqueConfiavel":true,"janelaDias":0.4,"grupos":[
        {"fornecedorId":"f1","fornecedorNome":"A","contato":"119","itens":[
          {"produtoId":"p1","nome":"Tomate","porPeso":true,"estoque":"5","porDia":"1.5",
           "conteudo":0,"preco":72},
          {"produtoId":"p2","estoque":3.5,"porPeso":"sim"}]},
        {"fornecedorNome":"Sem fornecedor"}]}})");
    TSugestao s;
    ASSERT_TRUE(CarregarSugestao(s, erro)) << erro;
    EXPECT_TRUE(s.EstoqueConfiavel);
    // The window 0.4 comes out as 14.
    EXPECT_EQ(s.JanelaDias, 14);
    ASSERT_EQ(s.Grupos.size(), 2u);
    ASSERT_EQ(s.Grupos[0].Itens.size(), 2u);
    const TItemSug& a = s.Grupos[0].Itens[0];
    EXPECT_TRUE(a.PorPeso);
    EXPECT_FALSE(a.TemEstoque);  // a number sent as text is no stock figure
    EXPECT_EQ(a.Estoque, 0);
    EXPECT_EQ(a.PorDia, 1.5);
    // A content of 0 in a suggestion line is read as 1, and a missing quantity as 0.
    EXPECT_EQ(a.Conteudo, 1);
    EXPECT_EQ(a.Quantidade, 0);
    const TItemSug& b = s.Grupos[0].Itens[1];
    EXPECT_TRUE(b.TemEstoque);
    EXPECT_EQ(b.Estoque, 3.5);
    // The text "sim" is not a boolean, so PorPeso stays false.
    EXPECT_FALSE(b.PorPeso);
    // A group with no "itens" member gets an empty list.
    EXPECT_TRUE(s.Grupos[1].Itens.empty());
    // The same TSugestao is loaded again; with "estoqueConfiavel" missing it turns false, so
    // earlier values are not kept, and the window text "30" is read as 30.
    Responder(R"({"ok":true,"dado":{"janelaDias":"30"}})");
    ASSERT_TRUE(CarregarSugestao(s, erro)) << erro;
    EXPECT_FALSE(s.EstoqueConfiavel);
    EXPECT_EQ(s.JanelaDias, 30);
}

// "Z", no zone and "+00:00" with milliseconds are all moved back three hours. A bare date is kept.
// An impossible day, month or hour, letters, an empty text and year zero all give 0.
TEST(DatasCompras, TheServerClockIsTakenBackThreeHours) {
    const struct {
        const char* Texto;
        TDateTime Esperado;
    } casos[] = {
        {"2025-03-10T02:30:00Z", DataHoraTeste(2025, 3, 9, 23, 30)},
        {"2025-03-10T02:30:00", DataHoraTeste(2025, 3, 9, 23, 30)},
        {"2025-03-10 14:00:00.123+00:00", DataHoraTeste(2025, 3, 10, 11, 0)},
        {"2025-03-10", DataHoraTeste(2025, 3, 10)},
        {"2025-03-10T02:30", DataHoraTeste(2025, 3, 10)},  // no seconds: read as the bare date
        {"2025-02-30", 0},
        {"2025-13-01", 0},
        {"2025-03-10T25:00:00", 0},
        {"abc", 0},
        {"", 0},
        {"abcdefghij", 0},
        {"0000-03-10", 0},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.Texto);
        EXPECT_DOUBLE_EQ(LerDataIsoCompras(caso.Texto), caso.Esperado);
    }
}

// Units are trimmed and lowercased; "KGM" and "G" become "kg", a blank unit becomes "un", and
// other codes such as "kgs" pass through lowercased.
TEST(RegrasCompras, UnitsPricesLastPurchaseAndPaymentNames) {
    const struct {
        const char* Unidade;
        const char* Normal;
    } unidades[] = {{" KGM ", "kg"}, {"KG", "kg"}, {"g", "kg"}, {"", "un"},    {"  ", "un"},
                    {"Cx", "cx"},    {"UN", "un"}, {"L", "l"},  {"kgs", "kgs"}};
    for (const auto& u : unidades)
        EXPECT_EQ(NormalizarUnidadeCompra(u.Unidade), u.Normal) << u.Unidade;

    // 72 / 18 = 4. A zero or negative content returns the price unchanged rather than dividing.
    EXPECT_EQ(CalcularPrecoPorConteudo(72, 18), 4);
    EXPECT_EQ(CalcularPrecoPorConteudo(72, 0), 72);
    EXPECT_EQ(CalcularPrecoPorConteudo(72, -3), 72);

    TUltimaCompra solta;
    solta.Tem = true;
    solta.Preco = 4;
    solta.Conteudo = 1;
    TUltimaCompra caixa = solta;
    caixa.Preco = 72;
    caixa.Conteudo = 18;
    caixa.Embalagem = "Caixa 18 kg";
    TUltimaCompra fardo = caixa;
    // 1234.5 / 12 = 102.875, shown as "102,88": a dot groups thousands and a comma separates
    // cents.
    fardo.Preco = 1234.5;
    fardo.Conteudo = 12;
    fardo.Embalagem = "Fardo";
    const struct {
        TUltimaCompra Ultima;
        const char* Unidade;
        const char* Texto;
    } textos[] = {
        {solta, "KG", "R$ 4,00/kg"},
        {solta, "", "R$ 4,00/un"},
        {caixa, "KG", "Caixa 18 kg R$ 72,00 (R$ 4,00/kg)"},
        {fardo, "UN", "Fardo R$ 1.234,50 (R$ 102,88/un)"},
    };
    // A loose purchase prints only the price per unit; a packaged one prints the packaging name,
    // its price, and the price per unit in parentheses.
    for (const auto& t : textos)
        EXPECT_EQ(FormatarUltimaCompra(t.Ultima, t.Unidade), t.Texto);

    const struct {
        const char* Forma;
        const char* Nome;
    } formas[] = {
        {"dinheiro", "Dinheiro"}, {"credito", "Crédito"}, {"debito", "Débito"}, {"pix", "Pix"},
        {"fiado", "Fiado"},       {"boleto", ""},         {"PIX", ""},          {"", ""}};
    // Only the exact lowercase codes have names; "PIX", unknown codes and an empty code give an
    // empty name.
    for (const auto& f : formas)
        EXPECT_EQ(NomeFormaPagamento(f.Forma), f.Nome) << f.Forma;
}

// 0.1 + 0.2 prints as "0.3" at 15 significant digits; -0.0 prints as "0", 1e20 keeps exponent
// form, and NaN and infinity become null.
TEST(NumeroJsonGeral, FifteenSignificantDigitsWithADot) {
    const struct {
        double Valor;
        const char* Texto;
    } casos[] = {
        {1840.5, "1840.5"},
        {6500, "6500"},
        {0.1 + 0.2, "0.3"},
        {2.5, "2.5"},
        {10, "10"},
        {-3.25, "-3.25"},
        {0, "0"},
        {-0.0, "0"},
        {1.23456789012345, "1.23456789012345"},
        {0.000125, "0.000125"},
        {123456789012.34, "123456789012.34"},
        {1e20, "1e+20"},
        {std::nan(""), "null"},
        {std::numeric_limits<double>::infinity(), "null"},
    };
    for (const auto& caso : casos)
        EXPECT_EQ(FormatarNumeroJsonGeral(caso.Valor), caso.Texto) << caso.Texto;
}

}  // namespace teste_ucompras
