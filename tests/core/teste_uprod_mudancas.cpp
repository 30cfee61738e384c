// The write side of the product store and the categories: what each change sends to the
// backend stand-in or leaves in the offline queue, and the texts of every outcome.
#include "backend_teste.h"
#include "core/uarquivos.h"
#include "core/ulojaexemplo.h"
#include "core/uprod.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

// Everything of this file lives in its own namespace, so that files compiled together
// never see each other's helpers.
namespace teste_uprod_mudancas {

using namespace ov;
using namespace ov::teste;

// One queued change as read back from the queue file: its method, product id and body text.
struct TItemFila {
    std::string Metodo, Id, Corpo;
};

// Reads the queue file and returns its items in order. An unreadable file, text that is not JSON,
// or JSON that is not an array all give an empty list, so "empty" also covers a queue file that
// was never written.
std::vector<TItemFila> ItensFila() {
    std::vector<TItemFila> itens;
    TDocumentoJson doc;
    TListaElementosJson lista;
    if (!doc.Analisar(LerArquivoTexto(CaminhoFila())) || !doc.EhLista() ||
        doc.Raiz().get_array().get(lista) != simdjson::SUCCESS)
        return itens;
    for (TElementoJson el : lista)
        itens.push_back(
            {LerTextoJson(el, "metodo"), LerTextoJson(el, "id"), LerTextoJson(el, "corpo")});
    return itens;
}

// Counts the places where trecho starts in texto. Each search restarts one character after the
// last hit, so overlapping hits count: "aa" in "aaa" gives 2.
size_t Ocorrencias(const std::string& texto, const std::string& trecho) {
    size_t n = 0;
    for (size_t i = texto.find(trecho); i != std::string::npos; i = texto.find(trecho, i + 1))
        ++n;
    return n;
}

// A scripted answer written as {status, body} in the tables.
struct TResp : TRespostaSimulada {
    // This constructor lets a table row write {status, body}. The next one, implicit, takes a
    // ready answer such as SemResposta() in the same column.
    TResp(int status, std::string corpo) {
        Status = status;
        Corpo = std::move(corpo);
    }
    TResp(TRespostaSimulada r) : TRespostaSimulada(std::move(r)) {}
};

// The tail of the refusal to approve a product without a price; the tests put the quoted product
// name, or "Esse produto", in front of it.
const char kSemPreco[] =
    " está sem preço. Defina o valor antes de aprovar: aprovado assim, ele "
    "iria para o caixa a R$ 0,00.";

// Like the search fixture but without the approval filter. It signs in as owner with no renewal,
// and both SetUp and TearDown empty the store and turn demo mode off, so no test inherits them.
class MudancasProdutos : public TTesteBackend {
protected:
    void SetUp() override {
        TTesteBackend::SetUp();
        EntrarSessaoTeste({.Renovacao = std::nullopt, .Papel = "dono"});
        CadastroProdutos().Limpar();
        DefinirModoDemo(false);
    }
    void TearDown() override {
        EncerrarFila();
        CadastroProdutos().Limpar();
        DefinirModoDemo(false);
        TTesteBackend::TearDown();
    }
    // Fills the list from a copy file holding these products.
    void Copia(const std::string& json) {
        ASSERT_TRUE(GravarArquivoAtomico(PastaDados() + "produtos-emp-1.json", json));
        CadastroProdutos().Limpar();
        ASSERT_TRUE(CarregarProdutosLocal());
    }
    // Returns a copy of the record with this id. A miss records a non-fatal failure and returns an
    // empty product, so the test goes on.
    static TProd DaLista(const std::string& id) {
        for (const TProd& p : CadastroProdutos().Registros())
            if (p.id == id) return p;
        ADD_FAILURE() << "sem o produto " << id;
        return {};
    }
    // What the last save through the two helpers below did.
    inline static TSalvamentoProduto Ultimo;
    // Saves and waits for the sender the save started.
    static bool Salvar(TProd& p, bool novo, const TProd& original, std::string& erro) {
        Ultimo = SalvarProduto(p, novo, original, erro);
        AguardarEnvioFila();
        return Ultimo.Ok;
    }
    static bool SalvarDireto(TProd& p, bool novo, const TProd& original, std::string& erro) {
        // SalvarDireto does not wait for the queue; it is used for saves that go straight to the
        // server or to the demo sample.
        Ultimo = SalvarProduto(p, novo, original, erro);
        return Ultimo.Ok;
    }
};

TEST(MembrosProduto, KnownFieldsOnlyAndTrimmedTexts) {
    TProd base;
    base.codigo = "  789 ";
    base.nome = " Arroz ";
    base.preco = 10;
    // MembrosProduto writes the members without braces. Code and name are trimmed, an empty code
    // becomes null, and the unit is upper-cased, with "UN" when none is set. Category, cost and
    // NCM are null when absent, and cost is null unless tem_custo is set, even at 0. A former
    // price of 0, or one that writes as 0 such as 0.00004, becomes null rather than being left
    // out.
    const std::string inicio = R"("codigo":"789","nome":"Arroz","categoria_id":null,"preco":10,)";
    const std::string fim =
        R"("custo":null,"unidade_comercial":"UN","ncm":null,"vendido_por_peso":false,"enviar_balanca":false)";
    EXPECT_EQ(MembrosProduto(base), inicio + fim);

    struct TCaso {
        const char* Nome;
        std::function<void(TProd&)> Mudar;
        std::string Esperado;
    };
    // Setting validade to "" adds "validade":null after enviar_balanca, while the base writes no
    // validade member. preco_no_caixa 0 and 1 become false and true.
    const std::vector<TCaso> casos = {
        {"former price 0 is null", [](TProd& p) { p.preco_original = 0; },
         inicio + R"("preco_original":null,)" + fim},
        {"former price 9.9", [](TProd& p) { p.preco_original = 9.9; },
         inicio + R"("preco_original":9.9,)" + fim},
        {"former price that writes as 0 is null", [](TProd& p) { p.preco_original = 0.00004; },
         inicio + R"("preco_original":null,)" + fim},
        {"cost known", [](TProd& p) { p.tem_custo = true, p.custo = 0; },
         inicio +
             R"("custo":0,"unidade_comercial":"UN","ncm":null,"vendido_por_peso":false,"enviar_balanca":false)"},
        {"blank code is null, unit upper case, ncm and category kept",
         [](TProd& p) {
             p.codigo = "   ";
             p.unidade_comercial = " kg ";
             p.ncm = " 09012100 ";
             p.categoria_id = "c1";
             p.vendido_por_peso = true;
         },
         R"("codigo":null,"nome":"Arroz","categoria_id":"c1","preco":10,"custo":null,"unidade_comercial":"KG","ncm":"09012100","vendido_por_peso":true,"enviar_balanca":false)"},
        {"expiry empty is null", [](TProd& p) { p.validade = ""; },
         inicio + fim + R"(,"validade":null)"},
        {"expiry date and price at the till",
         [](TProd& p) {
             p.validade = "2027-01-02";
             p.preco_no_caixa = 0;
         },
         inicio + fim + R"(,"validade":"2027-01-02","preco_no_caixa":false)"},
        {"price at the till", [](TProd& p) { p.preco_no_caixa = 1; },
         inicio + fim + R"(,"preco_no_caixa":true)"},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.Nome);
        TProd p = base;
        caso.Mudar(p);
        EXPECT_EQ(MembrosProduto(p), caso.Esperado);
    }
}

TEST_F(MudancasProdutos, NameCodeOrPriceChangesMarkTheLabelAsPending) {
    // With no internet, every save stays in the queue, so each case checks exactly what was queued
    // and no request is made.
    ModoSemInternet = true;  // the sender keeps everything in the queue
    Copia(R"([{"id":"p1","codigo":"789","nome":"Arroz","preco":10}])");
    struct TCaso {
        const char* Nome;
        std::function<void(TProd&)> Mudar;
        bool Etiqueta;
    };
    // A price change of 0.00005 does not mark the label, while 0.01 up or down does. A name that
    // differs only by blanks around it trims back to the same name and does not mark it. Category
    // and NCM changes do not mark it.
    const std::vector<TCaso> casos = {
        {"category", [](TProd& p) { p.categoria_id = "c9"; }, false},
        {"ncm", [](TProd& p) { p.ncm = "09012100"; }, false},
        {"price by 0.00005", [](TProd& p) { p.preco += 0.00005; }, false},
        {"price by 0.01", [](TProd& p) { p.preco += 0.01; }, true},
        {"price down by 0.01", [](TProd& p) { p.preco -= 0.01; }, true},
        {"name", [](TProd& p) { p.nome = "Arroz Branco"; }, true},
        {"name with blanks around", [](TProd& p) { p.nome = "  Arroz "; }, false},
        {"code", [](TProd& p) { p.codigo = "790"; }, true},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.Nome);
        const TProd original = DaLista("p1");
        TProd p = original;
        caso.Mudar(p);
        std::string erro = "x";
        ASSERT_TRUE(Salvar(p, false, original, erro));
        EXPECT_EQ(erro, "");
        EXPECT_TRUE(Ultimo.NaFila);
        const auto itens = ItensFila();
        // The queue is not emptied between cases, yet it holds one item each time: a new PATCH for
        // p1 takes the place of the one queued by the previous case.
        ASSERT_EQ(itens.size(), 1u);
        EXPECT_EQ(itens[0].Metodo, "PATCH");
        EXPECT_EQ(itens[0].Id, "p1");
        EXPECT_EQ(Ocorrencias(itens[0].Corpo, R"("etiqueta_pendente":true)"),
                  caso.Etiqueta ? 1u : 0u);
        // The list and its copy follow at once; the original stays as it was saved.
        EXPECT_EQ(ProdutoParaJson(DaLista("p1")), ProdutoParaJson(p));
        // Reloading the copy resets p1, so the next case starts from the same original.
        Copia(R"([{"id":"p1","codigo":"789","nome":"Arroz","preco":10}])");
    }
    EXPECT_EQ(Api->ContarRequisicoes(), 0u);

    const TProd original = DaLista("p1");
    TProd p = original;
    p.preco = 10.01;
    std::string erro;
    ASSERT_TRUE(Salvar(p, false, original, erro));
    // The full body: the members written by MembrosProduto, followed by the label mark.
    EXPECT_EQ(
        ItensFila()[0].Corpo,
        R"("codigo":"789","nome":"Arroz","categoria_id":null,"preco":10.01,"custo":null,"unidade_comercial":"UN","ncm":null,"vendido_por_peso":false,"enviar_balanca":false,"etiqueta_pendente":true)");
}

TEST_F(MudancasProdutos, SavingAProductWaitingForApprovalApprovesIt) {
    ModoSemInternet = true;
    Copia(R"([{"id":"p1","nome":"Uva","preco":7,"aguardando_aprovacao":true}])");
    const TProd original = DaLista("p1");
    TProd p = original;
    std::string erro;
    // Saving a waiting product with no other change clears its waiting flag in the record passed
    // in and in the list, and the queued body carries "aguardando_aprovacao":false right after the
    // usual members.
    ASSERT_TRUE(Salvar(p, false, original, erro));
    EXPECT_FALSE(p.aguardando_aprovacao);
    EXPECT_FALSE(DaLista("p1").aguardando_aprovacao);
    const auto itens = ItensFila();
    ASSERT_EQ(itens.size(), 1u);
    EXPECT_NE(itens[0].Corpo.find(R"("enviar_balanca":false,"aguardando_aprovacao":false)"),
              std::string::npos)
        << itens[0].Corpo;
}

TEST_F(MudancasProdutos, ACreationEditedBeforeItLeftIsSentAsOnePost) {
    ModoSemInternet = true;
    Copia("[]");
    TProd p;
    p.nome = "Café";
    p.codigo = "123";
    p.preco = 5;
    p.estoque = 3;
    std::string erro;
    // The creation is queued, and p is given a 36-character local id.
    ASSERT_TRUE(Salvar(p, true, TProd(), erro));
    EXPECT_TRUE(Ultimo.NaFila);
    ASSERT_EQ(p.id.size(), 36u);  // a local id
    const std::string idLocal = p.id;

    const TProd original = p;
    p.preco = 6;  // also a label change
    p.nome = "Café Forte";
    // Editing a creation still in the queue changes the queued POST instead of adding a PATCH.
    // There is one item, still a POST under the local id, whose body holds the new name and price,
    // estoque, empresa_id, visivel_catalogo, the label mark and the id.
    ASSERT_TRUE(Salvar(p, false, original, erro));
    auto itens = ItensFila();
    ASSERT_EQ(itens.size(), 1u);
    EXPECT_EQ(itens[0].Metodo, "POST");
    EXPECT_EQ(itens[0].Id, idLocal);
    EXPECT_EQ(
        itens[0].Corpo,
        R"("codigo":"123","nome":"Café Forte","categoria_id":null,"preco":6,"custo":null,"unidade_comercial":"UN","ncm":null,"vendido_por_peso":false,"enviar_balanca":false,"estoque":3,"empresa_id":"emp-1","visivel_catalogo":false,"etiqueta_pendente":true,"id":")" +
            idLocal + "\"");
    EXPECT_EQ(CadastroProdutos().Registros().size(), 1u);

    // Back online: one POST with the edited record reaches the server.
    ModoSemInternet = false;
    // Every request now gets 201 with an empty body. The sender sends the one queued POST, with
    // the queued body wrapped in braces, and empties the queue.
    Api->ResponderPadrao(TResp(201, ""));
    IniciarEnvioFila();
    AguardarEnvioFila();
    ASSERT_EQ(Api->ContarRequisicoes(), 1u);
    EXPECT_EQ(Api->Requisicoes()[0].Metodo, "POST");
    EXPECT_EQ(Api->Requisicoes()[0].Caminho, "/rest/v1/produtos");
    EXPECT_EQ(Api->Requisicoes()[0].Corpo, "{" + itens[0].Corpo + "}");
    EXPECT_TRUE(ItensFila().empty());

    // Online with a list: still through the queue, and the sender delivers it at once.
    TProd outro;
    outro.nome = "Chá";
    ASSERT_TRUE(Salvar(outro, true, TProd(), erro));
    EXPECT_TRUE(Ultimo.NaFila);
    // Two POSTs in all, the earlier one and this one: the save went through the queue and the
    // sender delivered it at once.
    EXPECT_EQ(Api->ContarRequisicoes("POST", "/rest/v1/produtos"), 2u);
    EXPECT_TRUE(ItensFila().empty());
}

TEST_F(MudancasProdutos, ValidationAndTheTwoDuplicateCodeMessages) {
    ModoSemInternet = true;
    Copia(R"([{"id":"a","codigo":" ABC1 ","nome":"Arroz"}])");
    TProd feijao;
    feijao.nome = "Feijão";
    feijao.codigo = "XYZ";
    std::string erro;
    // Feijão is queued with code "XYZ".
    ASSERT_TRUE(Salvar(feijao, true, TProd(), erro));  // still queued

    struct TCaso {
        const char* Nome;
        std::string NomeProduto, Codigo;
        double Preco;
        std::string Erro;
    };
    // The code comparison trims and ignores case: " xyz " finds the queued "XYZ" and "abc1" finds
    // " ABC1 ". The messages show the typed code trimmed. A creation still in the queue gets its
    // own message, telling the user to look for it in the list.
    const std::vector<TCaso> casos = {
        {"empty name", "   ", "", 1, "Digite o nome do produto."},
        {"negative price", "Sal", "", -0.01, "O preço não pode ser negativo."},
        {"code of a creation still queued", "Outro", " xyz ", 1,
         "O produto \"Feijão\" (código xyz) já foi salvo neste computador e ainda está subindo "
         "para o servidor. Procure ele na lista."},
        {"code of an ordinary product", "Outro", "abc1", 1,
         "Já existe um produto com o código abc1 (Arroz). Cada código precisa ser único: use "
         "outro ou deixe em branco."},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.Nome);
        TProd p;
        p.nome = caso.NomeProduto;
        p.codigo = caso.Codigo;
        p.preco = caso.Preco;
        Ultimo.NaFila = true;
        EXPECT_FALSE(Salvar(p, true, TProd(), erro));
        EXPECT_EQ(erro, caso.Erro);
        EXPECT_FALSE(Ultimo.NaFila);
        // Each refusal leaves p without an id and adds nothing to the queue.
        EXPECT_TRUE(p.id.empty());
    }
    EXPECT_EQ(ItensFila().size(), 1u);

    // A product keeps its own code.
    TProd arroz = DaLista("a");
    arroz.preco = 3;
    // Saving a with its own code is not a duplicate of itself.
    EXPECT_TRUE(Salvar(arroz, false, DaLista("a"), erro)) << erro;
}

TEST_F(MudancasProdutos, NumbersBeyondTheLimitAreRefusedBeforeAnythingIsKept) {
    ModoSemInternet = true;
    Copia(R"([{"id":"p1","nome":"Arroz","preco":10}])");
    // The copy file before any case: it is restored after each accepted save and compared after
    // each refused one.
    const std::string copia = LerArquivoTexto(CaminhoProdutosLocal());
    // The limit is 999,999,999,999.99 on either side of zero. 2^64, 10^12, NaN and both infinities
    // are refused, and price, former price, cost and stock each name themselves in the text. A
    // cost with tem_custo false is not checked, even when it is NaN.
    const std::string limite = ": valor fora do limite (até 999.999.999.999,99).";
    struct TCaso {
        const char* Nome;
        std::function<void(TProd&)> Mudar;
        std::string Erro;  // empty: accepted
    };
    const std::vector<TCaso> casos = {
        {"price 2^64", [](TProd& p) { p.preco = 18446744073709551616.0; }, "Preço" + limite},
        {"price 10^12", [](TProd& p) { p.preco = 1e12; }, "Preço" + limite},
        {"price NaN", [](TProd& p) { p.preco = std::nan(""); }, "Preço" + limite},
        {"price infinite", [](TProd& p) { p.preco = HUGE_VAL; }, "Preço" + limite},
        {"former price", [](TProd& p) { p.preco_original = 1e20; }, "Preço original" + limite},
        {"cost", [](TProd& p) { p.tem_custo = true, p.custo = -1e13; }, "Custo" + limite},
        {"stock", [](TProd& p) { p.estoque = -HUGE_VAL; }, "Estoque" + limite},
        {"an unknown cost is not checked",
         [](TProd& p) { p.tem_custo = false, p.custo = std::nan(""); }, ""},
        {"just below the limit",
         [](TProd& p) {
             p.preco = 999999999999.99;
             p.estoque = -999999999999.99;
         },
         ""},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.Nome);
        for (const bool novo : {true, false}) {
            const TProd original = DaLista("p1");
            TProd p = original;
            // A new product starts without an id; the save gives it one, which RemoverDaFila then
            // uses.
            if (novo) p.id.clear();
            caso.Mudar(p);
            std::string erro = "x";
            Ultimo.NaFila = true;
            EXPECT_EQ(Salvar(p, novo, original, erro), caso.Erro.empty());
            EXPECT_EQ(erro, caso.Erro);
            EXPECT_EQ(Ultimo.NaFila, caso.Erro.empty());
            // A refused save writes no queue item, reports NaFila false and leaves the copy file
            // as it was.
            EXPECT_EQ(ItensFila().size(), caso.Erro.empty() ? 1u : 0u);
            if (caso.Erro.empty()) {
                // What was kept reads back.
                CadastroProdutos().Limpar();
                EXPECT_TRUE(CarregarProdutosLocal());
                EXPECT_TRUE(RemoverDaFila(TTracosProduto::Tabela, p.id));
                Copia(copia);
            } else {
                EXPECT_EQ(LerArquivoTexto(CaminhoProdutosLocal()), copia);
            }
        }
    }
    EXPECT_EQ(Api->ContarRequisicoes(), 0u);

    double novoEstoque = 1;
    std::string erro;
    // The stock entry checks the quantity against the same limit and sends nothing.
    EXPECT_FALSE(DarEntradaEstoque("p1", 1e12, novoEstoque, erro));
    EXPECT_EQ(erro, "Quantidade" + limite);
    EXPECT_EQ(Api->ContarRequisicoes(), 0u);
}

TEST_F(MudancasProdutos, WithoutAListSavesGoStraightToTheServer) {
    struct TCaso {
        const char* Nome;
        TResp Resposta;
        bool Ok;
        std::string Id, Erro;
    };
    // No copy was loaded, so no list exists and each save goes to the server at once, never to the
    // queue. A creation asks for the new row back, and the id comes from the answered array. An
    // empty array is a failure, and a 409 with code 23505 becomes the duplicate-code text, with
    // the code trimmed.
    const std::vector<TCaso> criacoes = {
        {"created", {201, R"([{"id":"srv-1"}])"}, true, "srv-1", ""},
        {"no id back", {201, "[]"}, false, "", "Não consegui criar o produto."},
        {"duplicate code",
         {409, R"({"code":"23505","message":"duplicate key"})"},
         false,
         "",
         "Já existe um produto com o código 789. Cada código precisa ser único: use outro ou "
         "deixe em branco."},
    };
    for (const TCaso& caso : criacoes) {
        SCOPED_TRACE(caso.Nome);
        Api->EsquecerRequisicoes();
        Api->Responder("POST", "/rest/v1/produtos?select=id", caso.Resposta);
        TProd p;
        p.nome = "Leite";
        p.codigo = " 789";
        std::string erro;
        EXPECT_EQ(SalvarDireto(p, true, TProd(), erro), caso.Ok);
        EXPECT_EQ(erro, caso.Erro);
        EXPECT_EQ(p.id, caso.Id);
        EXPECT_FALSE(Ultimo.NaFila);
        ASSERT_EQ(Api->ContarRequisicoes(), 1u);
        const auto r = Api->Requisicoes()[0];
        EXPECT_EQ(r.Cabecalho("Prefer"), "return=representation");
        // The creation body adds estoque, empresa_id, visivel_catalogo and the label mark to the
        // members.
        EXPECT_EQ(
            r.Corpo,
            R"({"codigo":"789","nome":"Leite","categoria_id":null,"preco":0,"custo":null,"unidade_comercial":"UN","ncm":null,"vendido_por_peso":false,"enviar_balanca":false,"estoque":0,"empresa_id":"emp-1","visivel_catalogo":false,"etiqueta_pendente":true})");
    }
    // A direct save neither loads nor creates the list.
    EXPECT_FALSE(ProdutosCarregados());

    // An edit answered 204 also drops an older queued change of the product; the id is
    // encoded in the filter.
    ASSERT_TRUE(EnfileirarAlteracao("produtos", "a b&c", "PATCH", R"("nome":"Velho")"));
    const std::string caminho = "/rest/v1/produtos?id=eq.a%20b%26c&empresa_id=eq.emp-1";
    Api->EsquecerRequisicoes();
    Api->Responder("PATCH", caminho, 204, "");
    TProd original;
    original.id = "a b&c";
    original.nome = "Leite";
    original.preco = 4;
    original.aguardando_aprovacao = true;
    TProd p = original;
    std::string erro;
    ASSERT_TRUE(SalvarDireto(p, false, original, erro)) << erro;
    EXPECT_FALSE(Ultimo.NaFila);
    // The 204 also drops the older queued change, so it is not sent after this edit.
    EXPECT_EQ(ContarPendentesFila(), 0);
    ASSERT_EQ(Api->ContarRequisicoes(), 1u);
    EXPECT_EQ(Api->Requisicoes()[0].Caminho, caminho);
    EXPECT_EQ(Api->Requisicoes()[0].Cabecalho("Prefer"), "return=minimal");
    // The original was waiting, so the edit also sends "aguardando_aprovacao":false. The empty
    // code goes as null.
    EXPECT_EQ(
        Api->Requisicoes()[0].Corpo,
        R"({"codigo":null,"nome":"Leite","categoria_id":null,"preco":4,"custo":null,"unidade_comercial":"UN","ncm":null,"vendido_por_peso":false,"enviar_balanca":false,"aguardando_aprovacao":false})");

    Api->Responder("PATCH", caminho, 400, R"({"message":"coluna errada"})");
    EXPECT_FALSE(SalvarDireto(p, false, original, erro));
    // A refusal passes the server's message through.
    EXPECT_EQ(erro, "coluna errada");

    // Without an answer and without a list, the client's own text.
    Api->Responder("PATCH", caminho, SemResposta());
    EXPECT_FALSE(SalvarDireto(p, false, original, erro));
    EXPECT_FALSE(erro.empty());
    EXPECT_FALSE(Ultimo.NaFila);
}

TEST_F(MudancasProdutos, AnEditWithoutAnswerIsQueuedWhenAListAppearedMeanwhile) {
    const std::string copia = PastaDados() + "produtos-emp-1.json";
    Api->ResponderCom("PATCH", "/rest/v1/produtos", [copia](const TRequisicaoRecebida&) {
        GravarArquivoAtomico(copia, R"([{"id":"p1","nome":"Velho"}])");
        return SemResposta();
    });
    TProd original;
    original.id = "p1";
    original.nome = "Velho";
    TProd p = original;
    p.nome = "Novo";
    std::string erro;
    // The save still succeeds: it finds the copy now present, queues the PATCH, and shows the new
    // name in the list loaded from that copy.
    ASSERT_TRUE(Salvar(p, false, original, erro));
    EXPECT_EQ(erro, "");
    EXPECT_TRUE(Ultimo.NaFila);
    const auto itens = ItensFila();
    ASSERT_EQ(itens.size(), 1u);
    EXPECT_EQ(itens[0].Metodo, "PATCH");
    EXPECT_EQ(DaLista("p1").nome, "Novo");
}

TEST_F(MudancasProdutos, AnEditWithoutIdIsRefusedBeforeAnyRequest) {
    // Run without and then with a list, so both the direct and the queued path refuse a missing id
    // with the same text, with no request and no queue item.
    for (bool comLista : {false, true}) {
        SCOPED_TRACE(comLista);
        if (comLista) Copia("[]");
        TProd p;
        p.nome = "Sem id";
        std::string erro;
        EXPECT_FALSE(Salvar(p, false, p, erro));
        EXPECT_EQ(erro,
                  "Este produto está sem identificação e não pode ser alterado. Feche a ficha e "
                  "abra o produto de novo pela lista.");
    }
    EXPECT_EQ(Api->ContarRequisicoes(), 0u);
    EXPECT_TRUE(ItensFila().empty());
}

TEST_F(MudancasProdutos, DeletionOutcomes) {
    const std::string caminho = "/rest/v1/produtos?id=eq.p1&empresa_id=eq.emp-1";
    const std::string naoExcluiu =
        "O servidor não excluiu o produto (ele pode já ter sido "
        "excluído, ou você não tem permissão).";
    struct TCaso {
        const char* Nome;
        TResp Resposta;
        bool Ok;
        std::string Erro;
    };
    // Deletion asks for the deleted row back. A 204, or a 200 naming the row, counts as deleted,
    // while an empty array or an unreadable body means the server removed nothing. A 409 with code
    // 23503 gets the text about linked records. Only a success drops p1 from the list, and each
    // case starts from a fresh copy of two products.
    const std::vector<TCaso> casos = {
        {"204", {204, ""}, true, ""},
        {"200 with the row", {200, R"([{"id":"p1"}])"}, true, ""},
        {"200 with an empty array", {200, "[]"}, false, naoExcluiu},
        {"200 unreadable", {200, "<html>"}, false, naoExcluiu},
        {"409",
         {409, R"({"code":"23503"})"},
         false,
         "Este produto já tem vendas, notas ou outros registros ligados a ele, então o sistema "
         "não deixa excluir. Deixe ele sem estoque, ou mude o nome para não usar mais."},
        {"403",
         {403, "{}"},
         false,
         "Sem permissão para alterar o cadastro (403). Entre com a conta do dono ou do gerente."},
        {"no answer", SemResposta(), false,
         "Sem internet. Para excluir é preciso estar conectado."},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.Nome);
        Copia(R"([{"id":"p1","nome":"A"},{"id":"p2","nome":"B"}])");
        Api->EsquecerRequisicoes();
        // Cleared each round, so every case starts as online.
        SemConexao = false;
        Api->Responder("DELETE", caminho, caso.Resposta);
        std::string erro;
        EXPECT_EQ(ExcluirProduto("p1", erro), caso.Ok);
        EXPECT_EQ(erro, caso.Erro);
        EXPECT_EQ(CadastroProdutos().Registros().size(), caso.Ok ? 1u : 2u);
        ASSERT_EQ(Api->ContarRequisicoes(), 1u);
        EXPECT_EQ(Api->Requisicoes()[0].Cabecalho("Prefer"), "return=representation");
    }

    Api->EsquecerRequisicoes();
    std::string erro;
    // An empty id and a user with the role "Vendedor" are both refused with the permission text,
    // and no request is sent.
    EXPECT_FALSE(ExcluirProduto("", erro));
    EXPECT_EQ(erro, "Sem permissão para excluir produto. Entre com a conta do dono ou do gerente.");
    DefinirPapelUsuario("Vendedor");
    EXPECT_FALSE(ExcluirProduto("p1", erro));
    EXPECT_EQ(erro, "Sem permissão para excluir produto. Entre com a conta do dono ou do gerente.");
    EXPECT_EQ(Api->ContarRequisicoes(), 0u);
}

TEST_F(MudancasProdutos, ApprovalNeedsAPrice) {
    // The id "p/1" goes into both paths with "/" as %2F.
    const std::string leitura =
        "/rest/v1/produtos?select=preco,nome&id=eq.p%2F1&empresa_id=eq.emp-1";
    const std::string escrita = "/rest/v1/produtos?id=eq.p%2F1&empresa_id=eq.emp-1";
    Copia(R"([{"id":"p/1","nome":"Uva","preco":7,"aguardando_aprovacao":true}])");
    struct TCaso {
        const char* Nome;
        TResp Resposta;
        bool Ok;
        std::string Erro;
    };
    const std::vector<TCaso> casos = {
        // First, while the response cache holds no copy of the price.
        {"no answer", SemResposta(), false,
         "Sem internet. Para aprovar é preciso estar conectado."},
        {"no such product", {200, "[]"}, false, "\"Esse produto\"" + std::string(kSemPreco)},
        {"price 0, no name",
         {200, R"([{"preco":0,"nome":""}])"},
         false,
         "\"Esse produto\"" + std::string(kSemPreco)},
        {"price 0",
         {200, R"([{"preco":0,"nome":"Uva"}])"},
         false,
         "\"Uva\"" + std::string(kSemPreco)},
        {"not JSON", {200, "<html>"}, false, "Resposta inesperada do servidor."},
        {"refused", {500, R"({"message":"falhou"})"}, false, "falhou"},
        {"priced", {200, R"([{"preco":7,"nome":"Uva"}])"}, true, ""},
    };
    // The PATCH answer is set once; whether it is reached depends on each case's price read.
    Api->Responder("PATCH", escrita, 204, "");
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.Nome);
        SemConexao = false;
        Api->EsquecerRequisicoes();
        Api->Responder("GET", leitura, caso.Resposta);
        std::string erro;
        // Only the priced answer reaches the PATCH. An empty array is treated like a price of 0,
        // and an empty name falls back to "Esse produto".
        EXPECT_EQ(AprovarProduto("p/1", erro), caso.Ok);
        EXPECT_EQ(erro, caso.Erro);
        // The waiting flag in the list clears only on success.
        EXPECT_EQ(DaLista("p/1").aguardando_aprovacao, !caso.Ok);
        EXPECT_EQ(Api->ContarRequisicoes("PATCH", "/rest/v1/produtos"), caso.Ok ? 1u : 0u);
    }
    const auto r = Api->Requisicoes().back();
    EXPECT_EQ(r.Caminho, escrita);
    // The approval also marks the label as pending.
    EXPECT_EQ(r.Corpo, R"({"aguardando_aprovacao":false,"etiqueta_pendente":true})");
    EXPECT_EQ(r.Cabecalho("Prefer"), "return=minimal");
    // The copy was written with the approval.
    CadastroProdutos().Limpar();
    ASSERT_TRUE(CarregarProdutosLocal());
    EXPECT_FALSE(DaLista("p/1").aguardando_aprovacao);
}

TEST_F(MudancasProdutos, LabelMarksAndVariations) {
    const std::string caminho = "/rest/v1/produtos?id=eq.p1&empresa_id=eq.emp-1";
    Api->Responder("PATCH", caminho, 204, "");
    std::string erro;
    // Marking and unmarking the label each send one PATCH holding just that member and ask for a
    // minimal answer; a 403 gives the permission text.
    ASSERT_TRUE(MarcarEtiquetaPendente("p1", erro));
    ASSERT_TRUE(DesmarcarEtiquetaPendente("p1", erro));
    auto reqs = Api->Requisicoes();
    ASSERT_EQ(reqs.size(), 2u);
    EXPECT_EQ(reqs[0].Corpo, R"({"etiqueta_pendente":true})");
    EXPECT_EQ(reqs[1].Corpo, R"({"etiqueta_pendente":false})");
    EXPECT_EQ(reqs[1].Cabecalho("Prefer"), "return=minimal");
    Api->Responder("PATCH", caminho, 403, "{}");
    EXPECT_FALSE(MarcarEtiquetaPendente("p1", erro));
    EXPECT_EQ(
        erro,
        "Sem permissão para alterar o cadastro (403). Entre com a conta do dono ou do gerente.");

    // Variations are checked by asking for at most one row. An empty array and a non-array object
    // both mean none, and only a body that is not JSON fails.
    const std::string variacoes = "/rest/v1/produto_variacoes?select=id&produto_id=eq.p1&limit=1";
    struct TCaso {
        std::string Corpo;
        bool Ok, Tem;
        std::string Erro;
    };
    for (const TCaso& caso :
         {TCaso{"[]", true, false, ""}, TCaso{R"([{"id":"v1"}])", true, true, ""},
          TCaso{"{}", true, false, ""},
          TCaso{"<html>", false, false, "Resposta inesperada do servidor."}}) {
        SCOPED_TRACE(caso.Corpo);
        Api->Responder("GET", variacoes, 200, caso.Corpo);
        bool tem = !caso.Tem;
        EXPECT_EQ(TemVariacoes("p1", tem, erro), caso.Ok);
        EXPECT_EQ(tem, caso.Tem);
        EXPECT_EQ(erro, caso.Erro);
    }
}

TEST_F(MudancasProdutos, StockMovesTakeTheServersBareNumber) {
    Copia(R"([{"id":"p1","nome":"A","estoque":5}])");
    std::string erro;
    double novo = 99;
    // A quantity of 0, below 0 or NaN is refused before any request, with novo set to 0.
    for (double q : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(q);
        EXPECT_FALSE(MexerEstoque("p1", true, q, novo, erro));
        EXPECT_EQ(erro, "Digite quanto chegou.");
        EXPECT_EQ(novo, 0);
    }
    EXPECT_EQ(Api->ContarRequisicoes(), 0u);

    struct TCaso {
        const char* Resposta;
        bool Ok;
        double Novo;
    };
    // The server's answer is read as a bare number, even when it is quoted as text. An object,
    // non-numeric text, an empty body or null fail with the generic text, leave novo at 0 and keep
    // the list's stock.
    for (const TCaso caso :
         {TCaso{"7.5", true, 7.5}, TCaso{"-2", true, -2}, TCaso{"\"3.25\"", true, 3.25},
          TCaso{"{\"estoque\":1}", false, 0}, TCaso{"\"abc\"", false, 0}, TCaso{"", false, 0},
          TCaso{"null", false, 0}}) {
        SCOPED_TRACE(caso.Resposta);
        Api->Responder("POST", "/rest/v1/rpc/dar_entrada_estoque", 200, caso.Resposta);
        const double antes = DaLista("p1").estoque;
        EXPECT_EQ(DarEntradaEstoque("p1", 2.5, novo, erro), caso.Ok);
        EXPECT_EQ(novo, caso.Novo);
        EXPECT_EQ(erro, caso.Ok ? "" : "Resposta inesperada do servidor.");
        EXPECT_EQ(DaLista("p1").estoque, caso.Ok ? caso.Novo : antes);
    }
    const auto r = Api->Requisicoes().back();
    EXPECT_EQ(r.Corpo, R"({"p_produto_id":"p1","p_variacao_id":null,"p_quantidade":2.5})");
    // Stock moves send no Prefer header.
    EXPECT_EQ(r.Cabecalho("Prefer"), "");
    // The copy holds the last stock.
    CadastroProdutos().Limpar();
    ASSERT_TRUE(CarregarProdutosLocal());
    // 3.25 was the last accepted answer; the failures after it did not touch the copy.
    EXPECT_EQ(DaLista("p1").estoque, 3.25);

    // A 201 counts as success, as 200 does.
    Api->Responder("POST", "/rest/v1/rpc/dar_saida_estoque", 201, "1");
    ASSERT_TRUE(MexerEstoque("p1", true, 2.25, novo, erro));
    EXPECT_EQ(novo, 1);
    Api->Responder("POST", "/rest/v1/rpc/dar_saida_estoque", 400, R"({"message":"sem estoque"})");
    EXPECT_FALSE(MexerEstoque("p1", true, 1, novo, erro));
    EXPECT_EQ(erro, "sem estoque");
    Api->Responder("POST", "/rest/v1/rpc/dar_saida_estoque", SemResposta());
    EXPECT_FALSE(MexerEstoque("p1", true, 1, novo, erro));
    EXPECT_EQ(erro, "Sem internet. O estoque só pode ser mexido com internet.");
}

TEST_F(MudancasProdutos, DemoModeChangesTheSampleNotTheStoreNorTheNetwork) {
    const char kCopia[] = R"([{"id":"p1","nome":"A","estoque":5}])";
    Copia(kCopia);
    DefinirModoDemo(true);
    ReiniciarLojaExemplo();
    // Kept before any change, so the stock result can be checked against the sample's starting
    // figure.
    const TProd primeiro = CopiaLojaExemplo().produtos.at(0);
    TProd p;
    p.nome = "Novo";
    std::string erro;
    // In demo mode every change goes to the sample. A new product gets an id there, and the stock
    // move leaves the sample's figure 2 lower. An unknown id gets the "not in the list" text.
    // Labels, variations, deletion and categories all act on the sample.
    EXPECT_TRUE(SalvarDireto(p, true, TProd(), erro));
    EXPECT_FALSE(Ultimo.NaFila);
    EXPECT_NE(CopiaLojaExemplo().Produto(p.id), nullptr);
    double novo = 0;
    ASSERT_TRUE(MexerEstoque(primeiro.id, true, 2, novo, erro));
    EXPECT_EQ(novo, primeiro.estoque - 2);
    EXPECT_FALSE(DarEntradaEstoque("xx", 2, novo, erro));
    EXPECT_EQ(erro, "Este produto não está mais na lista.");
    EXPECT_TRUE(MarcarEtiquetaPendente(primeiro.id, erro));
    bool tem = true;
    EXPECT_TRUE(TemVariacoes(primeiro.id, tem, erro));
    EXPECT_FALSE(tem);
    EXPECT_TRUE(ExcluirProduto(primeiro.id, erro));
    EXPECT_EQ(CopiaLojaExemplo().Produto(primeiro.id), nullptr);
    TCats cats;
    ASSERT_TRUE(CarregarCategorias(cats, erro));
    ASSERT_EQ(cats.size(), CopiaLojaExemplo().categorias.size());
    EXPECT_TRUE(RenomearCategoria("c1", "Frutas e Verduras", erro));
    EXPECT_TRUE(ExcluirCategoria("c2", erro));
    ASSERT_TRUE(CarregarCategorias(cats, erro));
    ASSERT_EQ(cats.size(), CopiaLojaExemplo().categorias.size());
    EXPECT_EQ(cats[1].nome, "Frutas e Verduras");  // by name, after "Bebidas"
    // The store, its copy file and the queue are left as they were.
    DefinirModoDemo(false);
    // After leaving demo mode, the store still holds only p1 with stock 5, the copy file holds the
    // same bytes, and no request or queue item was made.
    ASSERT_EQ(CadastroProdutos().Registros().size(), 1u);
    EXPECT_EQ(DaLista("p1").estoque, 5);
    std::string copia;
    ASSERT_TRUE(LerArquivoLimitado(PastaDados() + "produtos-emp-1.json", 4096, copia).Lido());
    EXPECT_EQ(copia, kCopia);
    EXPECT_EQ(Api->ContarRequisicoes(), 0u);
    EXPECT_TRUE(ItensFila().empty());
    // Resets the sample, so the changes made here do not reach other tests.
    ReiniciarLojaExemplo();
}

// ---------------------------------------------------------------------------------------------
// Categories

TEST_F(MudancasProdutos, CategoriesListFromTheServerOrItsCopy) {
    // Categories for emp-1 by name, up to 1000.
    const std::string caminho =
        "/rest/v1/categorias?select=id,nome&empresa_id=eq.emp-1&order=nome.asc&limit=1000";
    struct TCaso {
        const char* Nome;
        TResp Resposta;
        bool Ok;
        size_t Quantas;
        std::string Erro;
    };
    // Only a refusal fails: a 200 with an object or a body that is not JSON gives success with no
    // categories.
    const std::vector<TCaso> casos = {
        {"empty array", {200, "[]"}, true, 0, ""},
        {"not an array", {200, R"({"id":"c1"})"}, true, 0, ""},
        {"not JSON", {200, "<html>"}, true, 0, ""},
        {"refused", {500, R"({"message":"falhou"})"}, false, 0, "falhou"},
        {"two", {200, R"([{"id":"c1","nome":"Bebidas"},{"id":7,"nome":"Frios"}])"}, true, 2, ""},
    };
    TCats lista;
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.Nome);
        Api->Responder("GET", caminho, caso.Resposta);
        std::string erro;
        EXPECT_EQ(CarregarCategorias(lista, erro), caso.Ok);
        EXPECT_EQ(lista.size(), caso.Quantas);
        EXPECT_EQ(erro, caso.Erro);
    }
    EXPECT_EQ(lista[0].nome, "Bebidas");
    // An id that is not a string reads as empty, yet the category is kept.
    EXPECT_EQ(lista[1].id, "");  // not a string

    // Offline: the last answer comes from the response cache.
    ModoSemInternet = true;
    std::string erro;
    ASSERT_TRUE(CarregarCategorias(lista, erro)) << erro;
    EXPECT_EQ(lista.size(), 2u);
    // Another company has no copy: the client's text.
    DefinirEmpresaId("emp-2");
    EXPECT_FALSE(CarregarCategorias(lista, erro));
    EXPECT_EQ(erro, "Modo sem internet.");
}

TEST_F(MudancasProdutos, CategoryChangesAndTheirTexts) {
    // The id "c 1/x" is percent-encoded. Rename and delete both use this filter and ask for the
    // changed rows back.
    const std::string filtro = "/rest/v1/categorias?id=eq.c%201%2Fx&empresa_id=eq.emp-1&select=id";
    struct TCaso {
        const char* Nome;
        TResp Resposta;
        bool Ok;
        std::string ErroRenomear, ErroExcluir;
    };
    // A change counts only when a row comes back. A 204, an empty array or an unreadable body mean
    // the login could not change it, each with its own text for rename and for delete. A server
    // message or no answer gives the same text to both.
    const std::vector<TCaso> casos = {
        {"row changed", {200, R"([{"id":"c 1/x"}])"}, true, "", ""},
        {"204 without body",
         {204, ""},
         false,
         "Este login não pode mudar a categoria.",
         "Sem permissão pra excluir esta categoria."},
        {"empty array",
         {200, "[]"},
         false,
         "Este login não pode mudar a categoria.",
         "Sem permissão pra excluir esta categoria."},
        {"unreadable",
         {200, "<html>"},
         false,
         "Este login não pode mudar a categoria.",
         "Sem permissão pra excluir esta categoria."},
        {"refused", {500, R"({"message":"falhou"})"}, false, "falhou", "falhou"},
        {"no answer", SemResposta(), false, "Sem internet.", "Sem internet."},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.Nome);
        SemConexao = false;
        Api->EsquecerRequisicoes();
        Api->Responder("PATCH", filtro, caso.Resposta);
        Api->Responder("DELETE", filtro, caso.Resposta);
        std::string erro;
        // The new name is trimmed before it is sent.
        EXPECT_EQ(RenomearCategoria("c 1/x", "  Frios  ", erro), caso.Ok);
        EXPECT_EQ(erro, caso.ErroRenomear);
        // Cleared again before the delete, so it also runs as online.
        SemConexao = false;
        EXPECT_EQ(ExcluirCategoria("c 1/x", erro), caso.Ok);
        EXPECT_EQ(erro, caso.ErroExcluir);
        const auto reqs = Api->Requisicoes();
        ASSERT_EQ(reqs.size(), 2u);
        EXPECT_EQ(reqs[0].Corpo, R"({"nome":"Frios"})");
        EXPECT_EQ(reqs[0].Cabecalho("Prefer"), "return=representation");
        EXPECT_EQ(reqs[1].Cabecalho("Prefer"), "return=representation");
    }

    struct TCriacao {
        const char* Nome;
        TResp Resposta;
        bool Ok;
        std::string Id, Erro;
    };
    // A creation needs an id in the answered array. An empty array or a body that is not JSON both
    // give the "could not create" text, and a 403 gives the permission text.
    const std::vector<TCriacao> criacoes = {
        {"created", {201, R"([{"id":"c9"}])"}, true, "c9", ""},
        {"no id back", {201, "[]"}, false, "", "Não consegui criar a categoria."},
        {"not JSON", {200, "ok"}, false, "", "Não consegui criar a categoria."},
        {"refused",
         {403, "{}"},
         false,
         "",
         "Sem permissão para alterar o cadastro (403). Entre com a conta do dono ou do gerente."},
    };
    for (const TCriacao& caso : criacoes) {
        SCOPED_TRACE(caso.Nome);
        Api->EsquecerRequisicoes();
        Api->Responder("POST", "/rest/v1/categorias?select=id", caso.Resposta);
        std::string id = "x", erro;
        EXPECT_EQ(CriarCategoria("  Frios ", id, erro), caso.Ok);
        EXPECT_EQ(id, caso.Id);
        EXPECT_EQ(erro, caso.Erro);
        ASSERT_EQ(Api->ContarRequisicoes(), 1u);
        // The body puts the company before the trimmed name.
        EXPECT_EQ(Api->Requisicoes()[0].Corpo, R"({"empresa_id":"emp-1","nome":"Frios"})");
        EXPECT_EQ(Api->Requisicoes()[0].Cabecalho("Prefer"), "return=representation");
    }
    ModoSemInternet = true;
    std::string id, erro;
    EXPECT_FALSE(CriarCategoria("Frios", id, erro));
    EXPECT_EQ(erro, "Modo sem internet.");
}

}  // namespace teste_uprod_mudancas
