// The product's extra columns over the REST stand-in: the change primitive, the read, the
// three saves, and the server-side copy with its variations and add-on groups.
#include "products/uprodextra.h"

#include "backend_teste.h"
#include "core/uarquivos.h"
#include "core/ulojaexemplo.h"
#include "core/uprod.h"
#include "modo_demo_teste.h"

#include <gtest/gtest.h>

namespace teste_uprodextra {

using namespace ov;
using namespace ov::teste;

// Checks the product's extra-column routines against scripted server answers: the change primitive
// AtualizarCamposProduto, the lenient read CarregarProdExtra, the three saves that build PATCH
// bodies, the copy name and JSON text helpers, then DuplicarProduto's chain of requests and the
// demo-mode answers. ExtrasProduto sets a session with a token, company "emp 1" and role
// "gerente", and clears the product register before and after each test. Duplicacao routes every
// copy endpoint to a field, so each case swaps one answer and then reads back the requests in
// order, with their paths, Prefer headers and exact bodies. In paths the id and company are
// percent-encoded, so "p/1" becomes p%2F1 and "emp 1" becomes emp%201.
const std::string kPatch = "/rest/v1/produtos?id=eq.p%2F1&empresa_id=eq.emp%201&select=id";
// Expected when the PATCH gets a success status but its answer carries no row: an empty array,
// HTML or a bare object.
const std::string kNaoAchou =
    "O servidor não achou este produto (ele pode ter acabado de ser criado e ainda estar "
    "subindo). Tente de novo em instantes.";
// Expected both for an empty id and for a role without rights.
const std::string kSemPermissao =
    "Sem permissão para alterar o cadastro. Entre com a conta do dono ou do gerente.";

// Base fixture; its session and the shared mensagem output serve every test below, including the
// Duplicacao ones.
class ExtrasProduto : public TTesteBackend {
protected:
    void SetUp() override {
        TTesteBackend::SetUp();
        AlterarSessao([](TSessao& s) {
            s.TokenAcesso = "tk";
            s.EmpresaId = "emp 1";
            s.PapelUsuario = "gerente";
        });
        // Clearing here as well as in TearDown keeps a register left by an earlier test from
        // changing what these calls see.
        CadastroProdutos().Limpar();
    }
    void TearDown() override {
        CadastroProdutos().Limpar();
        TTesteBackend::TearDown();
    }
    // The body of the one PATCH a save sent.
    std::string CorpoPatch() {
        // A save is expected to send exactly one PATCH; if more were sent the check fails, and the
        // first body is still returned for comparison.
        EXPECT_EQ(Api->ContarRequisicoes("PATCH", "/rest/v1/produtos"), 1u);
        for (const auto& r : Api->Requisicoes())
            if (r.Metodo == "PATCH") return r.Corpo;
        return {};
    }
    // Output message shared by the calls; each call overwrites it, so it can be checked after
    // every one.
    std::string mensagem;
};

TEST_F(ExtrasProduto, TheChangePrimitiveSendsOnePatchAndReadsItsAnswer) {
    // A 204 with an empty body counts as success and leaves the message empty.
    Api->Responder("PATCH", kPatch, 204, "");
    EXPECT_TRUE(AtualizarCamposProduto("p/1", R"({"x":1})", mensagem));
    EXPECT_EQ(mensagem, "");
    const auto r = Api->Requisicoes().at(0);
    EXPECT_EQ(r.Metodo, "PATCH");
    EXPECT_EQ(r.Caminho, kPatch);
    EXPECT_EQ(r.Corpo, R"({"x":1})");
    // The row is asked back, and the cases below show that success is judged by that row being
    // present.
    EXPECT_EQ(r.Cabecalho("Prefer"), "return=representation");

    struct TCaso {
        TRespostaSimulada Resposta;
        bool Ok;
        std::string Mensagem;
    };
    // Only a JSON array holding a row is success; a missing answer gets the offline message and
    // any other status gets TraduzirErroServidor's text for that body and status.
    const std::vector<TCaso> casos = {
        {Resposta(200, R"([{"id":"p/1"}])"), true, ""},
        {Resposta(200, "[]"), false, kNaoAchou},
        {Resposta(200, "<html>"), false, kNaoAchou},
        {Resposta(200, "{}"), false, kNaoAchou},
        {SemResposta(), false, "Sem internet. Esta alteração só vale com internet."},
        {Resposta(409, R"({"message":"conflito"})"), false,
         TraduzirErroServidor(R"({"message":"conflito"})", 409)},
    };
    for (const TCaso& caso : casos) {
        // Responder on the same method and path replaces the previous answer, so each case sees
        // only its own.
        Api->Responder("PATCH", kPatch, caso.Resposta);
        EXPECT_EQ(AtualizarCamposProduto("p/1", "{}", mensagem), caso.Ok) << caso.Resposta.Corpo;
        EXPECT_EQ(mensagem, caso.Mensagem) << caso.Resposta.Corpo;
    }

    // Without rights or without an id nothing is sent.
    Api->EsquecerRequisicoes();
    // An empty id is refused with the permission message before anything is sent.
    EXPECT_FALSE(AtualizarCamposProduto("", "{}", mensagem));
    EXPECT_EQ(mensagem, kSemPermissao);
    DefinirPapelUsuario("vendedor");
    EXPECT_FALSE(AtualizarCamposProduto("p/1", "{}", mensagem));
    EXPECT_EQ(mensagem, kSemPermissao);
    // Both refusals happen before sending, so no request is counted since EsquecerRequisicoes.
    EXPECT_EQ(Api->ContarRequisicoes(), 0u);
}

TEST_F(ExtrasProduto, TheExtraColumnsAreReadLeniently) {
    // The read asks for exactly the ten extra columns, filtered by the encoded id and company.
    const std::string caminho =
        "/rest/v1/produtos?select=visivel_catalogo,passo_venda,cfop,cfop_nfe,cest,"
        "origem_mercadoria,cst_csosn,pis_cofins_cst,cclass_trib,producao_propria&id=eq.p%2F1"
        "&empresa_id=eq.emp%201";
    // Mixed types test the leniency: cfop 5102 as a number reads as "5102", null cfop_nfe and
    // false pis_cofins_cst read as "", origem 0 reads as "0".
    Api->Responder("GET", caminho, 200,
                   R"([{"visivel_catalogo":true,"passo_venda":0.25,"cfop":5102,"cfop_nfe":null,)"
                   R"("cest":"28.038.00","origem_mercadoria":0,"cst_csosn":"102",)"
                   R"("pis_cofins_cst":false,"cclass_trib":"200014","producao_propria":true}])");
    TProdExtra extra;
    ASSERT_TRUE(CarregarProdExtra("p/1", extra, mensagem)) << mensagem;
    EXPECT_TRUE(extra.visivel_catalogo);
    EXPECT_EQ(extra.passo_venda, 0.25);
    EXPECT_EQ(extra.cfop, "5102");
    EXPECT_EQ(extra.cfop_nfe, "");
    EXPECT_EQ(extra.cest, "28.038.00");
    EXPECT_EQ(extra.origem_mercadoria, "0");
    EXPECT_EQ(extra.cst_csosn, "102");
    EXPECT_EQ(extra.pis_cofins_cst, "");
    EXPECT_EQ(extra.cclass_trib, "200014");
    EXPECT_TRUE(extra.producao_propria);
    EXPECT_EQ(Api->Requisicoes().at(0).Caminho, caminho);

    // A step written as text is no step; missing flags are false.
    Api->Responder("GET", caminho, 200, R"([{"passo_venda":"0.5"}])");
    // A row with only some columns still succeeds; every absent column comes back empty, zero or
    // false.
    ASSERT_TRUE(CarregarProdExtra("p/1", extra, mensagem));
    EXPECT_EQ(extra.passo_venda, 0);
    EXPECT_FALSE(extra.visivel_catalogo);
    EXPECT_EQ(extra.cfop, "");

    struct TCaso {
        TRespostaSimulada Resposta;
        std::string Mensagem;
    };
    // Server errors are translated; HTML is unexpected; an empty array or a bare object means the
    // product is not on the server yet.
    const std::vector<TCaso> casos = {
        {Resposta(500, "{}"), TraduzirErroServidor("{}", 500)},
        {Resposta(200, "<html>"), "Resposta inesperada do servidor."},
        {Resposta(200, "[]"), "Este produto ainda não chegou ao servidor."},
        {Resposta(200, "{}"), "Este produto ainda não chegou ao servidor."},
    };
    for (const TCaso& caso : casos) {
        Api->Responder("GET", caminho, caso.Resposta);
        EXPECT_FALSE(CarregarProdExtra("p/1", extra, mensagem)) << caso.Resposta.Corpo;
        EXPECT_EQ(mensagem, caso.Mensagem);
        EXPECT_EQ(extra.cfop, "");  // reset
    }
    // An empty id fails without a message, unlike the change primitive, which reports missing
    // rights.
    EXPECT_FALSE(CarregarProdExtra("", extra, mensagem));
    EXPECT_EQ(mensagem, "");
    // No answer (for a product never read, so no copy of an earlier answer stands in).
    Api->Responder("GET", "/rest/v1/produtos", SemResposta());
    EXPECT_FALSE(CarregarProdExtra("p2", extra, mensagem));
    EXPECT_EQ(mensagem, "Sem internet.");
}

// Each save goes through the same PATCH, so only the body differs between the cases.
TEST_F(ExtrasProduto, TheSavesBuildTheirBodies) {
    Api->Responder("PATCH", kPatch, 204, "");
    struct TCaso {
        std::function<bool()> Salvar;
        std::string Corpo;
    };
    TProdExtra fiscal;
    // Fiscal texts are trimmed: blank "   " becomes null, " 5405 " becomes "5405", origem " 2 " is
    // sent as the number 2, and the quote in cclass_trib is escaped.
    fiscal.cfop = "   ";
    fiscal.cfop_nfe = " 5405 ";
    fiscal.cest = "28.038.00";
    fiscal.origem_mercadoria = " 2 ";
    fiscal.cst_csosn = "102";
    fiscal.cclass_trib = "a\"b";
    fiscal.producao_propria = true;
    // A default TProdExtra sends null for every text and false for producao_propria.
    TProdExtra vazio;
    // Step rules traced: 0 and -1 become null, 1.23456 rounds to three decimals as 1.235, 2.125
    // keeps its digits, 3 has no trailing zeros.
    const std::vector<TCaso> casos = {
        {[&] { return SalvarVisivelCatalogo("p/1", true, mensagem); },
         R"({"visivel_catalogo":true})"},
        {[&] { return SalvarVisivelCatalogo("p/1", false, mensagem); },
         R"({"visivel_catalogo":false})"},
        {[&] { return SalvarPassoVenda("p/1", 0.5, mensagem); }, R"({"passo_venda":0.5})"},
        {[&] { return SalvarPassoVenda("p/1", 0, mensagem); }, R"({"passo_venda":null})"},
        {[&] { return SalvarPassoVenda("p/1", -1, mensagem); }, R"({"passo_venda":null})"},
        {[&] { return SalvarPassoVenda("p/1", 2.125, mensagem); }, R"({"passo_venda":2.125})"},
        {[&] { return SalvarPassoVenda("p/1", 1.23456, mensagem); }, R"({"passo_venda":1.235})"},
        {[&] { return SalvarPassoVenda("p/1", 3, mensagem); }, R"({"passo_venda":3})"},
        {[&] { return SalvarFiscalProduto("p/1", fiscal, mensagem); },
         R"({"cfop":null,"cfop_nfe":"5405","cest":"28.038.00","origem_mercadoria":2,)"
         R"("cst_csosn":"102","pis_cofins_cst":null,"cclass_trib":"a\"b","producao_propria":true})"},
        {[&] { return SalvarFiscalProduto("p/1", vazio, mensagem); },
         R"({"cfop":null,"cfop_nfe":null,"cest":null,"origem_mercadoria":null,"cst_csosn":null,)"
         R"("pis_cofins_cst":null,"cclass_trib":null,"producao_propria":false})"},
    };
    for (const TCaso& caso : casos) {
        // Forgetting the requests each time lets CorpoPatch see only this save's PATCH.
        Api->EsquecerRequisicoes();
        EXPECT_TRUE(caso.Salvar()) << caso.Corpo << " " << mensagem;
        EXPECT_EQ(CorpoPatch(), caso.Corpo);
    }

    // What JSON could not carry never leaves.
    Api->EsquecerRequisicoes();
    TProdExtra torto;
    // An origem carrying a comma and a quote would inject a key into the body; it is refused,
    // since only a single digit 0 to 8 passes.
    torto.origem_mercadoria = "2,\"x\":1";
    EXPECT_FALSE(SalvarFiscalProduto("p/1", torto, mensagem));
    EXPECT_EQ(mensagem, "Origem da mercadoria inválida: use um dígito de 0 a 8.");
    // Infinity has no JSON form, so the step save fails and its message names the step.
    EXPECT_FALSE(SalvarPassoVenda("p/1", std::numeric_limits<double>::infinity(), mensagem));
    EXPECT_NE(mensagem.find("Passo de venda"), std::string::npos) << mensagem;
    EXPECT_EQ(Api->ContarRequisicoes(), 0u);
}

// NomeDaCopia keeps at most 52 characters of the name and appends " (cópia)", so 53 B's keep 52.
TEST_F(ExtrasProduto, TheCopysNameCountsCharactersNotBytes) {
    const std::string n52(52, 'A');
    const std::string n53(53, 'B');
    // Traced: 53 characters cut to 52 leaves the 50 x's plus "çã", dropping "é"; cutting by bytes
    // would split a character.
    const std::string acentos = std::string(50, 'x') + "çãé";  // 53 characters, 56 bytes
    struct TCaso {
        std::string Nome;
        std::string Copia;
    };
    const std::vector<TCaso> casos = {
        {"Arroz", "Arroz (cópia)"},
        {"", " (cópia)"},
        {n52, n52 + " (cópia)"},
        {n53, std::string(52, 'B') + " (cópia)"},
        {acentos, std::string(50, 'x') + "çã (cópia)"},
        {std::string(48, 'x') + "éééé", std::string(48, 'x') + "éééé (cópia)"},
    };
    for (const TCaso& caso : casos)
        EXPECT_EQ(NomeDaCopia(caso.Nome), caso.Copia) << caso.Nome;
}

TEST_F(ExtrasProduto, TextHelpersOfTheBodies) {
    // TextoJsonOuNulo trims; blank input becomes null, anything else a quoted JSON string.
    EXPECT_EQ(TextoJsonOuNulo(""), "null");
    EXPECT_EQ(TextoJsonOuNulo(" \t "), "null");
    EXPECT_EQ(TextoJsonOuNulo(" 5102 "), "\"5102\"");
    TDocumentoJson d;
    ASSERT_TRUE(d.Analisar(R"({"a":5102,"b":"x","c":null,"d":true,"e":1.5,"f":[1]})"));
    // LerCampoTextoJson gives strings as they are and numbers as their text; null, booleans,
    // arrays and missing keys all give "".
    EXPECT_EQ(LerCampoTextoJson(d.Raiz(), "a"), "5102");
    EXPECT_EQ(LerCampoTextoJson(d.Raiz(), "b"), "x");
    EXPECT_EQ(LerCampoTextoJson(d.Raiz(), "c"), "");
    EXPECT_EQ(LerCampoTextoJson(d.Raiz(), "d"), "");
    EXPECT_EQ(LerCampoTextoJson(d.Raiz(), "e"), "1.5");
    EXPECT_EQ(LerCampoTextoJson(d.Raiz(), "f"), "");
    EXPECT_EQ(LerCampoTextoJson(d.Raiz(), "z"), "");
}

// ---------------------------------------------------------------------------------------------
// Duplication

const std::string kLerOrigem =
    "/rest/v1/produtos?select=nome,descricao,categoria_id,preco,preco_original,custo,estoque,"
    "icone,icone_2,icone_3,ncm,cfop,cfop_nfe,cest,unidade_comercial,origem_mercadoria,cst_csosn,"
    "pis_cofins_cst,cclass_trib,producao_propria,vendido_por_peso,enviar_balanca,sugestoes,"
    "destaque,validade_dias,validade&id=eq.p%2F1&empresa_id=eq.emp%201";
// Variations are read in their stored order so the copy keeps it.
const std::string kLerVariacoes =
    "/rest/v1/produto_variacoes?select=nome,preco,estoque,icone,ordem&produto_id=eq.p%2F1"
    "&order=ordem.asc";
// The create answer is asked only for these columns, which are what fill the returned TProd.
const std::string kCriar =
    "/rest/v1/produtos?select=id,codigo,nome,categoria_id,preco,custo,estoque,unidade_comercial,"
    "ncm,vendido_por_peso,enviar_balanca,validade_dias,aguardando_aprovacao,validade";
// Groups come with their options embedded, so one read gives both levels.
const std::string kLerGrupos =
    "/rest/v1/complemento_grupos?select=nome,tipo,min_escolhas,max_escolhas,ordem,"
    "complemento_opcoes(nome,preco,ordem)&produto_id=eq.p%2F1&order=ordem.asc";
// Warning that any failed group or option step produces, while the copy itself still succeeds.
const std::string kAvisoComplementos = "Os complementos não foram todos copiados (copie no site).";

// Fixture whose answers default to a copy that fully works; each test changes only the fields it
// studies.
class Duplicacao : public ExtrasProduto {
protected:
    void SetUp() override {
        ExtrasProduto::SetUp();
        // A local list with one product, so the copy can join it.
        ASSERT_TRUE(GravarArquivoAtomico(CaminhoProdutosLocal(),
                                         R"([{"id":"p/1","nome":"Pão de queijo"}])"));
        // The source row has spaced keys, numbers written as 12.50 and 7.0, nested values and a
        // description holding an escaped quote plus "}]," so the copy must pass raw text through
        // unchanged.
        Origem = Resposta(200, R"([{"nome":"Pão de queijo","preco":12.50,"preco_original":null,)"
                               R"("estoque":7.0,"icone":"data:image/jpeg;base64,AAAA",)"
                               R"("cfop":5102, "sugestoes":["a","b"],"destaque":{"x":[1,2]},)"
                               R"( "descricao" : "meio \"}], ainda\\" })"
                               R"(])");
        Variacoes = Resposta(200, "[]");
        Criar = Resposta(201, R"j([{"id":"novo-1","nome":"Pão de queijo (cópia)","preco":12.5}])j");
        Grupos = Resposta(200, "[]");
        CriarVariacoes = Resposta(201, "");
        CriarGrupo = {Resposta(201, R"([{"id":"g1"}])")};
        CriarOpcoes = Resposta(201, "");
        // Each path answers what the test put in its field when the request comes.
        Api->ResponderCom("GET", kLerOrigem, [this](const TRequisicaoRecebida&) { return Origem; });
        Api->ResponderCom("GET", kLerVariacoes,
                          [this](const TRequisicaoRecebida&) { return Variacoes; });
        Api->ResponderCom("POST", kCriar, [this](const TRequisicaoRecebida&) { return Criar; });
        Api->ResponderCom("GET", kLerGrupos, [this](const TRequisicaoRecebida&) { return Grupos; });
        Api->ResponderCom("POST", "/rest/v1/produto_variacoes",
                          [this](const TRequisicaoRecebida&) { return CriarVariacoes; });
        Api->ResponderCom("POST", "/rest/v1/complemento_grupos?select=id",
                          [this](const TRequisicaoRecebida&) {
                              // In order, the last one again and again.
                              const size_t i = std::min(GruposCriados++, CriarGrupo.size() - 1);
                              return CriarGrupo[i];
                          });
        Api->ResponderCom("POST", "/rest/v1/complemento_opcoes",
                          [this](const TRequisicaoRecebida&) { return CriarOpcoes; });
    }

public:
    // Public so the failure table can name them as &Duplicacao::Origem and similar pointers to
    // members.
    TRespostaSimulada Origem, Variacoes, Criar, Grupos, CriarVariacoes, CriarOpcoes;
    std::vector<TRespostaSimulada> CriarGrupo;
    size_t GruposCriados = 0;

protected:
    // Matches on the path without its query, so create requests are found whatever columns they
    // select.
    std::vector<TRequisicaoRecebida> Enviadas(const std::string& metodo,
                                              const std::string& caminho) {
        std::vector<TRequisicaoRecebida> lista;
        for (const auto& r : Api->Requisicoes())
            if (r.Metodo == metodo && r.CaminhoSemConsulta() == caminho) lista.push_back(r);
        return lista;
    }
    // Reads the local list through ListarProdutos to tell whether a copy joined it.
    static bool NaListaLocal(const std::string& id) {
        TProds lista;
        ListarProdutos(lista);
        for (const TProd& p : lista)
            if (p.id == id) return true;
        return false;
    }
    // Outputs of DuplicarProduto: the new product, a warning for partial copies and an error for a
    // failed one.
    TProd novo;
    std::string aviso, erro;
};

// Traced order: read source, read variations, create, read groups; the groups are read only after
// the create, once the new id is known.
TEST_F(Duplicacao, TheCopyKeepsEveryColumnAsWrittenAndJoinsTheLocalList) {
    ASSERT_TRUE(DuplicarProduto("p/1", novo, aviso, erro)) << erro;
    EXPECT_EQ(novo.id, "novo-1");
    EXPECT_EQ(novo.nome, "Pão de queijo (cópia)");
    EXPECT_EQ(aviso, "");
    EXPECT_EQ(erro, "");
    EXPECT_TRUE(NaListaLocal("novo-1"));

    const auto reqs = Api->Requisicoes();
    ASSERT_EQ(reqs.size(), 4u);
    EXPECT_EQ(reqs[0].Caminho, kLerOrigem);
    EXPECT_EQ(reqs[1].Caminho, kLerVariacoes);
    EXPECT_EQ(reqs[2].Metodo, "POST");
    EXPECT_EQ(reqs[2].Caminho, kCriar);
    EXPECT_EQ(reqs[2].Cabecalho("Prefer"), "return=representation");
    // Without variations the stock stays; numbers keep their texts (12.50, 7.0).
    EXPECT_EQ(reqs[2].Corpo,
              R"j({"nome":"Pão de queijo (cópia)","preco":12.50,"preco_original":null,)j"
              R"("estoque":7.0,"icone":"data:image/jpeg;base64,AAAA","cfop":5102,)"
              R"("sugestoes":["a","b"],"destaque":{"x":[1,2]},"descricao":"meio \"}], ainda\\",)"
              R"("empresa_id":"emp 1",)"
              R"("visivel_catalogo":false,"etiqueta_pendente":true})");
    EXPECT_EQ(reqs[3].Caminho, kLerGrupos);
}

// When the source has variations, the copy's stock is sent as 0 and the variations keep their own
// stock.
TEST_F(Duplicacao, VariationsZeroTheStockAndGoInOneRequest) {
    Variacoes = Resposta(200, R"([{"nome":"P","preco":10.00,"estoque":3,"icone":null,"ordem":0},)"
                              R"({"nome":"G","preco":14.5,"estoque":1.5,"icone":"x","ordem":1}])");
    ASSERT_TRUE(DuplicarProduto("p/1", novo, aviso, erro)) << erro;
    EXPECT_EQ(aviso, "");
    const auto criar = Enviadas("POST", "/rest/v1/produtos");
    ASSERT_EQ(criar.size(), 1u);
    EXPECT_NE(criar[0].Corpo.find(R"("estoque":0,)"), std::string::npos) << criar[0].Corpo;
    const auto variacoes = Enviadas("POST", "/rest/v1/produto_variacoes");
    ASSERT_EQ(variacoes.size(), 1u);
    EXPECT_EQ(variacoes[0].Cabecalho("Prefer"), "return=minimal");
    // All variations go in one minimal POST, each row as read with produto_id set to the new id.
    EXPECT_EQ(variacoes[0].Corpo,
              R"([{"nome":"P","preco":10.00,"estoque":3,"icone":null,"ordem":0,)"
              R"("produto_id":"novo-1"},{"nome":"G","preco":14.5,"estoque":1.5,"icone":"x",)"
              R"("ordem":1,"produto_id":"novo-1"}])");

    // A refused copy of the variations leaves the product copied, with the warning.
    CriarVariacoes = Resposta(500, "{}");
    // A refused variations POST still leaves the copy created, so the call returns true with the
    // warning.
    ASSERT_TRUE(DuplicarProduto("p/1", novo, aviso, erro)) << erro;
    EXPECT_EQ(aviso, "As variações não foram copiadas (copie no site).");
}

TEST_F(Duplicacao, GroupsAndTheirOptionsAreCopiedOneGroupAtATime) {
    Grupos =
        Resposta(200, R"([{"nome":"Molhos","tipo":"multipla","min_escolhas":1,"max_escolhas":3,)"
                      R"("ordem":4,"complemento_opcoes":[{"nome":"Alho","preco":12.5,"ordem":2},)"
                      R"({"nome":"Ervas","preco":3},{"nome":"Pimenta","preco":1.23456}]},)"
                      R"({"nome":"Borda","max_escolhas":null,"complemento_opcoes":[]}])");
    // Each group POST returns its id, and that id is what its options are posted under.
    CriarGrupo = {Resposta(201, R"([{"id":"g1"}])"), Resposta(201, R"([{"id":"g2"}])")};
    ASSERT_TRUE(DuplicarProduto("p/1", novo, aviso, erro)) << erro;
    EXPECT_EQ(aviso, "");

    const auto grupos = Enviadas("POST", "/rest/v1/complemento_grupos");
    ASSERT_EQ(grupos.size(), 2u);
    EXPECT_EQ(grupos[0].Cabecalho("Prefer"), "return=representation");
    EXPECT_EQ(grupos[0].Corpo,
              R"({"produto_id":"novo-1","empresa_id":"emp 1","nome":"Molhos","tipo":"multipla",)"
              R"("min_escolhas":1,"max_escolhas":3,"ordem":4})");
    // Missing keys get defaults: tipo "" and min_escolhas 0, while a null max stays null; a
    // missing ordem takes the group's index, 1 here.
    EXPECT_EQ(grupos[1].Corpo,
              R"({"produto_id":"novo-1","empresa_id":"emp 1","nome":"Borda","tipo":"",)"
              R"("min_escolhas":0,"max_escolhas":null,"ordem":1})");
    const auto opcoes = Enviadas("POST", "/rest/v1/complemento_opcoes");
    ASSERT_EQ(opcoes.size(), 1u);  // the second group has no options
    EXPECT_EQ(opcoes[0].Cabecalho("Prefer"), "return=minimal");
    // Options get the same treatment: Ervas has no ordem and takes index 1, Pimenta takes 2, and
    // its price is rounded to four decimals, 1.23456 giving 1.2346.
    EXPECT_EQ(opcoes[0].Corpo,
              R"([{"grupo_id":"g1","empresa_id":"emp 1","nome":"Alho","preco":12.5,"ordem":2},)"
              R"({"grupo_id":"g1","empresa_id":"emp 1","nome":"Ervas","preco":3,"ordem":1},)"
              R"({"grupo_id":"g1","empresa_id":"emp 1","nome":"Pimenta","preco":1.2346,)"
              R"("ordem":2}])");
}

// Any group failure, including a 201 whose id is missing or not a string, skips that group's
// options; an options failure sends its one request and still warns.
TEST_F(Duplicacao, EachAddOnFailureWarnsAndSkipsWhatDependsOnIt) {
    Grupos = Resposta(200, R"([{"nome":"A","complemento_opcoes":[{"nome":"x","preco":1}]}])");
    struct TCaso {
        TRespostaSimulada Grupo;
        TRespostaSimulada Opcoes;
        size_t PedidosOpcoes;
    };
    const std::vector<TCaso> casos = {
        {Resposta(500, "{}"), Resposta(201, ""), 0},
        {SemResposta(), Resposta(201, ""), 0},
        {Resposta(201, "criado"), Resposta(201, ""), 0},  // success status, not JSON
        {Resposta(201, "[]"), Resposta(201, ""), 0},
        {Resposta(201, R"([{"id":7}])"), Resposta(201, ""), 0},
        {Resposta(201, R"([{"id":"g1"}])"), Resposta(400, "{}"), 1},
        {Resposta(201, R"([{"id":"g1"}])"), SemResposta(), 1},
    };
    for (const TCaso& caso : casos) {
        Api->EsquecerRequisicoes();
        // Only one group exists here, so a single answer covers it.
        CriarGrupo = {caso.Grupo};
        CriarOpcoes = caso.Opcoes;
        ASSERT_TRUE(DuplicarProduto("p/1", novo, aviso, erro)) << caso.Grupo.Corpo;
        EXPECT_EQ(aviso, kAvisoComplementos) << caso.Grupo.Corpo;
        EXPECT_EQ(Enviadas("POST", "/rest/v1/complemento_opcoes").size(), caso.PedidosOpcoes)
            << caso.Grupo.Corpo;
    }
}

// When the source read or the create fails, nothing is kept: false is returned, erro is set,
// novo.id is cleared, the local list is unchanged and no groups are read.
TEST_F(Duplicacao, AFailedCopyLeavesNothingLocal) {
    const std::string semInternet = "Sem internet. Para duplicar é preciso estar conectado.";
    struct TCaso {
        TRespostaSimulada Duplicacao::*Campo;
        TRespostaSimulada Resposta;
        std::string Erro;
    };
    const std::vector<TCaso> casos = {
        {&Duplicacao::Origem, SemResposta(), semInternet},
        {&Duplicacao::Origem, Resposta(403, "{}"), TraduzirErroServidor("{}", 403)},
        {&Duplicacao::Origem, Resposta(200, "<html>"), "Resposta inesperada do servidor."},
        {&Duplicacao::Origem, Resposta(200, "[]"),
         "Este produto ainda não chegou ao servidor. Espere um instante e tente de novo."},
        {&Duplicacao::Criar, SemResposta(), semInternet},
        {&Duplicacao::Criar, Resposta(422, "{}"), TraduzirErroServidor("{}", 422)},
        {&Duplicacao::Criar, Resposta(201, "criado"), "Não consegui criar a cópia."},
        {&Duplicacao::Criar, Resposta(201, "[{}]"), "Não consegui criar a cópia."},
        {&Duplicacao::Criar, Resposta(200, "[]"), "Não consegui criar a cópia."},
    };
    for (const TCaso& caso : casos) {
        // Puts the case's answer into the one field named by the pointer to member.
        this->*caso.Campo = caso.Resposta;
        // Filled with junk first, so the check below proves a failure clears the id.
        novo.id = "lixo";
        EXPECT_FALSE(DuplicarProduto("p/1", novo, aviso, erro)) << caso.Erro;
        EXPECT_EQ(erro, caso.Erro);
        EXPECT_EQ(novo.id, "");
        EXPECT_FALSE(NaListaLocal("novo-1")) << caso.Erro;
        EXPECT_EQ(Api->ContarRequisicoes("GET", "/rest/v1/complemento_grupos"), 0u);
        // Back to the answer that works.
        TearDown();
        // Besides the fields, this rewrites the local list file and resets GruposCriados.
        SetUp();
    }

    // Without rights nothing is asked.
    Api->EsquecerRequisicoes();
    // A role without rights is refused before any request is sent.
    DefinirPapelUsuario("vendedor");
    EXPECT_FALSE(DuplicarProduto("p/1", novo, aviso, erro));
    EXPECT_EQ(erro, "Sem permissão para duplicar. Entre com a conta do dono ou do gerente.");
    EXPECT_EQ(Api->ContarRequisicoes(), 0u);
}

// ---------------------------------------------------------------------------------------------
// Demo mode

using ExtrasDemo = TTesteModoDemo;

// Demo mode: each routine works against the sample store, which is reset at the start and at the
// end so its edits do not reach other tests.
TEST_F(ExtrasDemo, EveryRoutineAnswersFromTheSampleWithoutARequest) {
    ReiniciarLojaExemplo();
    const TProd origem = CopiaLojaExemplo().produtos.at(0);
    const std::string p1 = origem.id;
    std::string mensagem;
    // Each save succeeds against the first sample product.
    EXPECT_TRUE(AtualizarCamposProduto(p1, "{}", mensagem));
    EXPECT_TRUE(SalvarPassoVenda(p1, 0.5, mensagem));
    EXPECT_TRUE(SalvarFiscalProduto(p1, TProdExtra{}, mensagem));
    TProdExtra extra;
    // The catalogue switch is kept in the sample.
    EXPECT_TRUE(SalvarVisivelCatalogo(p1, false, mensagem));
    EXPECT_TRUE(CarregarProdExtra(p1, extra, mensagem));
    EXPECT_FALSE(extra.visivel_catalogo);
    EXPECT_TRUE(SalvarVisivelCatalogo(p1, true, mensagem));
    EXPECT_TRUE(CarregarProdExtra(p1, extra, mensagem));
    EXPECT_TRUE(extra.visivel_catalogo);
    // The read also returns the sample's fiscal values, with an empty CEST.
    EXPECT_EQ(extra.cfop, "5102");
    EXPECT_EQ(extra.origem_mercadoria, "0");
    EXPECT_EQ(extra.cst_csosn, "102");
    EXPECT_EQ(extra.cest, "");
    // Each product has the tax class its kind takes.
    const struct {
        const char* nome;
        const char* classe;
    } classes[] = {{"Arroz Agulhinha Tipo 1 5kg", "200003"},
                   {"Açúcar Refinado 1kg", "200003"},
                   {"Banana Prata", "200014"},
                   {"Iogurte Natural 170g", "200034"},
                   {"Refrigerante Cola 2L", "000001"}};
    for (const auto& c : classes) {
        std::string id;
        // The id is found by name; if names repeated, the last match would win.
        for (const TProd& p : CopiaLojaExemplo().produtos)
            if (p.nome == c.nome) id = p.id;
        ASSERT_FALSE(id.empty()) << c.nome;
        EXPECT_TRUE(CarregarProdExtra(id, extra, mensagem));
        EXPECT_EQ(extra.cclass_trib, c.classe) << c.nome;
    }
    // The copy joins the sample's catalogue, hidden and without a code.
    TProd novo;
    std::string aviso;
    // A demo copy gets a new id and the copied name, keeps the price, and has no code and
    // catalogue visibility 0.
    EXPECT_TRUE(DuplicarProduto(p1, novo, aviso, erro));
    EXPECT_NE(novo.id, p1);
    EXPECT_EQ(novo.nome, NomeDaCopia(origem.nome));
    EXPECT_EQ(novo.codigo, "");
    EXPECT_EQ(novo.preco, origem.preco);
    EXPECT_EQ(novo.visivel_catalogo, 0);
    const TLojaExemplo loja = CopiaLojaExemplo();
    // The copy is added to the sample's catalogue and can be found there by its new id.
    ASSERT_NE(loja.Produto(novo.id), nullptr);
    EXPECT_EQ(loja.Produto(novo.id)->nome, novo.nome);
    // An id that is not in the sample makes the copy fail.
    EXPECT_FALSE(DuplicarProduto("nao-existe", novo, aviso, erro));
    ReiniciarLojaExemplo();
}

}  // namespace teste_uprodextra
