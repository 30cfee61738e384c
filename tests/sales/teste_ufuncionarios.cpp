// The staff store over the backend stand-in: the record and its copy, the search, the edit
// (direct or queued) and the creation through the site with its renewals.
#include "backend_teste.h"
#include "core/ulojaexemplo.h"
#include "sales/ufuncionarios.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <vector>

// Everything of this file lives in its own namespace, so that files compiled together
// never see each other's helpers.
namespace teste_ufuncionarios {

using namespace ov;
using namespace ov::teste;
namespace fs = std::filesystem;

const std::string kCaminhoBase =
    "/rest/v1/vendedores?select=id,nome,funcao,contato,email,cpf_cnpj,comissao_pct,"
    "limite_desconto_pct,meta_mensal,limite_carteira,carteira_usado,autoriza_cancelamento,"
    "externo,ativo,user_id,criado_em&empresa_id=eq.emp-1&order=ativo.desc,nome.asc&limit=1000&"
    "offset=";

// The session renewal path. RenovacaoResponde answers it, and tests count calls to it to see
// whether a renewal happened.
const std::string kRenovacao = "/auth/v1/token?grant_type=refresh_token";

// Parses the text and reads it with the store's own reader, so tests exercise the same conversion
// used for server replies and for the copy file. A failed parse is reported with the text, but the
// test still goes on to read the root.
TFunc LerDeTexto(const std::string& json) {
    TDocumentoJson doc;
    EXPECT_TRUE(doc.Analisar(json)) << json;
    return LerFuncionarioJson(doc.Raiz());
}

// Only name and role are set, and every other field keeps TFunc's defaults; the expected bodies
// below rely on those defaults, as in the zeros sent as 0.00.
TFunc Funcionario(const std::string& nome, const std::string& funcao = "Caixa") {
    TFunc f;
    f.nome = nome;
    f.funcao = funcao;
    return f;
}

// Keeps the order of the result, so assertions check both which records matched and their
// sequence.
std::vector<std::string> Nomes(const TFuncs& lista) {
    std::vector<std::string> nomes;
    for (const TFunc& f : lista)
        nomes.push_back(f.nome);
    return nomes;
}

// One entry of the on-disk change queue: row id, HTTP method and the body fragment the store
// wrote.
struct TItem {
    std::string Id, Metodo, Corpo;
};

// A missing, unparsable or non-list queue file yields an empty vector, so "empty" covers both
// "nothing queued" and "no file". Every entry read is also checked to target the vendedores table.
std::vector<TItem> ItensFila() {
    std::vector<TItem> itens;
    TDocumentoJson doc;
    if (!doc.Analisar(LerArquivoTexto(CaminhoFila())) || !doc.EhLista()) return itens;
    TListaElementosJson lista;
    if (doc.Raiz().get_array().get(lista) != simdjson::SUCCESS) return itens;
    for (TElementoJson el : lista) {
        EXPECT_EQ(LerTextoJson(el, "tabela"), "vendedores");
        itens.push_back(
            {LerTextoJson(el, "id"), LerTextoJson(el, "metodo"), LerTextoJson(el, "corpo")});
    }
    return itens;
}

TEST(FuncionarioJson, TheLoginIsKeptOnlyAsAMark) {
    struct TCaso {
        const char* UserId;
        bool TemLogin;
    };
    // Only a non-empty string user_id sets tem_login; an empty string, null and a number all leave
    // it false. Each result must also survive a write with FuncionarioParaJson and a read back.
    for (const TCaso caso : {TCaso{R"("u-1")", true}, TCaso{R"("")", false}, TCaso{"null", false},
                             TCaso{"7", false}}) {
        SCOPED_TRACE(caso.UserId);
        const TFunc f = LerDeTexto(std::string(R"({"nome":"A","user_id":)") + caso.UserId + "}");
        EXPECT_EQ(f.tem_login, caso.TemLogin);
        const TFunc volta = LerDeTexto(FuncionarioParaJson(f));
        EXPECT_EQ(volta.tem_login, caso.TemLogin);  // through the copy file
    }
    // The copy writes every field, defaults included, and writes a fixed placeholder for user_id
    // instead of the real value. The login id therefore never reaches the file, while tem_login
    // still reads back as true because the placeholder is a non-empty string.
    const TFunc f = LerDeTexto(
        R"({"id":"f1","nome":"Bea","funcao":"Caixa","comissao_pct":2.5,"user_id":"secreto","ativo":false,"externo":1})");
    EXPECT_FALSE(f.ativo);
    EXPECT_FALSE(f.externo);  // not a boolean
    EXPECT_EQ(
        FuncionarioParaJson(f),
        R"({"id":"f1","criado_em":"","nome":"Bea","funcao":"Caixa","contato":"","email":"","cpf_cnpj":"","comissao_pct":2.5,"limite_desconto_pct":0,"meta_mensal":0,"limite_carteira":0,"carteira_usado":0,"autoriza_cancelamento":false,"externo":false,"ativo":false,"user_id":"x"})");
    // An absent ativo defaults to true, while externo stays false unless it is a real boolean.
    EXPECT_TRUE(LerDeTexto("{}").ativo);
}

// Each test starts logged in, with an empty staff store and demo mode off. It ends by closing the
// queue and clearing the store again, so no held list or pending entry carries over into the next
// test.
class LojaFuncionarios : public TTesteBackend {
protected:
    void SetUp() override {
        TTesteBackend::SetUp();
        EntrarSessaoTeste();
        CadastroFuncionarios().Limpar();
        DefinirModoDemo(false);
    }
    void TearDown() override {
        EncerrarFila();
        CadastroFuncionarios().Limpar();
        TTesteBackend::TearDown();
    }

    // Primes the in-memory list. It answers the first-page GET with the given rows, runs one empty
    // search to load them and asserts the list is now held. It then forgets that request, so later
    // request counts start at zero.
    void Carregar(const TListaJson& lista) {
        Api->Responder("GET", kCaminhoBase + "0", 200, lista.Json());
        TFuncs achados;
        bool mais = false;
        std::string erro;
        ASSERT_TRUE(BuscarFuncionarios("", 0, achados, mais, erro)) << erro;
        ASSERT_TRUE(CadastroFuncionarios().NaMemoria());
        Api->EsquecerRequisicoes();
    }

    // Returns the "more pages" flag only when a pointer is given. A failed search is an EXPECT,
    // not an ASSERT, so the test continues with whatever list came back.
    static TFuncs Buscar(const std::string& q, int inicio = 0, bool* mais = nullptr) {
        TFuncs lista;
        bool temMais = false;
        std::string erro;
        EXPECT_TRUE(BuscarFuncionarios(q, inicio, lista, temMais, erro)) << erro;
        if (mais) *mais = temMais;
        return lista;
    }

    // With the default 200, the renewal hands out the access token "novo", which later checks look
    // for in the Authorization header.
    void RenovacaoResponde(int status = 200) {
        Api->Responder("POST", kRenovacao, status,
                       R"({"access_token":"novo","refresh_token":"ren2"})");
    }
};

TEST_F(LojaFuncionarios, SearchesNamesAndRolesInServerOrder) {
    TListaJson lista;
    // Sixty rows: row 7 is the only Entregador, and rows 55 to 59 are inactive.
    for (int i = 0; i < 60; ++i) {
        char nome[16];
        std::snprintf(nome, sizeof nome, "Pessoa %02d", i);
        lista.Objeto(TObjetoJson()
                         .Texto("id", "f" + std::to_string(i))
                         .Texto("nome", nome)
                         .Texto("funcao", i == 7 ? "Entregador" : "Caixa")
                         .Logico("ativo", i < 55));
    }
    Carregar(lista);
    bool mais = false;
    // Pages hold 50 records. Offset 0 gives rows 0 to 49 with more=true, and offset 50 gives the
    // last 10 with more=false.
    const TFuncs primeiros = Buscar("", 0, &mais);
    ASSERT_EQ(primeiros.size(), 50u);
    EXPECT_TRUE(mais);
    EXPECT_EQ(primeiros[0].nome, "Pessoa 00");
    EXPECT_EQ(primeiros[49].nome, "Pessoa 49");
    EXPECT_EQ(Buscar("", 50, &mais).size(), 10u);
    EXPECT_FALSE(mais);
    // The role matches regardless of case, and a one-letter slip in the query still finds it.
    EXPECT_EQ(Nomes(Buscar("entregador")), std::vector<std::string>{"Pessoa 07"});
    EXPECT_EQ(Nomes(Buscar("entregadr")), std::vector<std::string>{"Pessoa 07"});  // forgiving
    // A query that matches nobody returns an empty list, not a failure.
    EXPECT_TRUE(Buscar("11987654321").empty());  // no document or phone queries here
    // Every search after Carregar is answered from the held list, so the backend sees no request.
    EXPECT_EQ(Api->ContarRequisicoes(), 0u);
}

TEST_F(LojaFuncionarios, EditValidationsAndTheBodyInMemberOrder) {
    // Every accepted case sends exactly one PATCH, and 204 is its empty success reply.
    Api->Responder("PATCH", "/rest/v1/vendedores", 204, "");
    struct TCaso {
        const char* Contato;
        double Comissao, Desconto, Meta;
        std::string Erro;
    };
    const std::string zap = "WhatsApp inválido: use DDD + número.";
    const std::string pct = "Comissão e limite de desconto são percentuais entre 0 e 100.";
    // A phone needs its area code: a bare local number is refused, 10 or 11 digits pass with or
    // without +55, and one digit too many fails. Percentages accept 0 to 100 inclusive, so 100.01,
    // -0.01 and 100.5 fail. The monthly goal has no percent rule.
    const TCaso casos[] = {
        {"98765-4321", 0, 0, 0, zap},
        {"(11) 9876-5432", 0, 0, 0, ""},
        {"(11) 98765-4321", 0, 0, 0, ""},
        {"+55 11 98765-4321", 0, 0, 0, ""},
        {"+55 (11) 98765-43210", 0, 0, 0, zap},
        {"", 100, 0, 0, ""},
        {"", 100.01, 0, 0, pct},
        {"", 0, -0.01, 0, pct},
        {"", 0, 100.5, 0, pct},
        {"", 0, 0, 25000, ""},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(std::string(caso.Contato) + " " + std::to_string(caso.Comissao));
        TFunc f = Funcionario("Bea");
        f.id = "f1";
        f.contato = caso.Contato;
        f.comissao_pct = caso.Comissao;
        f.limite_desconto_pct = caso.Desconto;
        f.meta_mensal = caso.Meta;
        Api->EsquecerRequisicoes();
        std::string erro;
        // Checks the result, the exact message and the traffic: one request when the edit is
        // accepted, none when it is refused.
        EXPECT_EQ(SalvarFuncionario(f, erro), caso.Erro.empty());
        EXPECT_EQ(erro, caso.Erro);
        EXPECT_EQ(Api->ContarRequisicoes(), caso.Erro.empty() ? 1u : 0u);
    }
    // A name made only of spaces counts as empty, because it is trimmed before the check.
    TFunc vazio = Funcionario(" ");
    std::string erro;
    EXPECT_FALSE(SalvarFuncionario(vazio, erro));
    EXPECT_EQ(erro, "Digite o nome do funcionário.");

    TFunc f = Funcionario("  Bea Lima ");
    f.id = "f1";
    f.email = "bea@x.com";
    f.cpf_cnpj = "52998224725";
    f.comissao_pct = 2.5;
    f.limite_carteira = 300;
    f.autoriza_cancelamento = true;
    Api->EsquecerRequisicoes();
    ASSERT_TRUE(SalvarFuncionario(f, erro)) << erro;
    const auto req = Api->Requisicoes();
    ASSERT_EQ(req.size(), 1u);
    // The edit targets the row by id and also by the session's company.
    EXPECT_EQ(req[0].Caminho, "/rest/v1/vendedores?id=eq.f1&empresa_id=eq.emp-1");
    EXPECT_EQ(req[0].Cabecalho("Prefer"), "return=minimal");
    // Fields come in member order: the trimmed name, an empty contact sent as null, and amounts
    // and percents with two decimals. Email, CPF, role, ativo and carteira_usado are not part of
    // an edit body.
    EXPECT_EQ(
        req[0].Corpo,
        R"({"nome":"Bea Lima","contato":null,"comissao_pct":2.50,"limite_desconto_pct":0.00,"meta_mensal":0.00,"limite_carteira":300.00,"autoriza_cancelamento":true,"externo":false})");
    // With no list held and the connection up, the edit goes straight to the server and nothing is
    // queued.
    EXPECT_FALSE(FuncionarioFicouNaFila());

    // A server refusal makes the save fail with some message; its exact text is not fixed here.
    Api->Responder("PATCH", "/rest/v1/vendedores", 403, R"({"message":"permission denied"})");
    EXPECT_FALSE(SalvarFuncionario(f, erro));
    EXPECT_NE(erro, "");
}

TEST_F(LojaFuncionarios, AmountsBeyondTheLimitAreRefusedBeforeAnythingIsSentOrQueued) {
    Carregar(TListaJson().Objeto(TObjetoJson().Texto("id", "f1").Texto("nome", "Bea")));
    // Offline with the list held, an accepted edit would be queued, so the checks below show that
    // each refusal comes before both sending and queuing.
    ModoSemInternet = true;
    const std::string limite = ": valor fora do limite (até 999.999.999.999,99).";
    // Each case puts one amount past the limit (a huge value, NaN or negative infinity), and the
    // message names that field.
    const struct {
        double Meta, Carteira, Usado;
        std::string Erro;
    } casos[] = {
        {18446744073709551616.0, 0, 0, "Meta mensal" + limite},
        {0, std::nan(""), 0, "Limite da carteira" + limite},
        {0, 0, -HUGE_VAL, "Carteira usada" + limite},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.Erro);
        TFunc f = Funcionario("Bea");
        f.id = "f1";
        f.meta_mensal = caso.Meta;
        f.limite_carteira = caso.Carteira;
        f.carteira_usado = caso.Usado;
        std::string erro;
        EXPECT_FALSE(SalvarFuncionario(f, erro));
        EXPECT_EQ(erro, caso.Erro);
        EXPECT_FALSE(FuncionarioFicouNaFila());
        // A creation checks what it sends, before it asks the server for anything.
        if (caso.Usado == 0) {
            std::string aviso;
            EXPECT_FALSE(CriarFuncionario(f, aviso, erro));
            EXPECT_EQ(erro, caso.Erro);
        }
    }
    TFunc f = Funcionario("Bea");
    f.comissao_pct = 1e12;
    std::string aviso, erro;
    // A commission of 1e12 passes creation's lack of a percent rule but still fails the amount
    // limit.
    EXPECT_FALSE(CriarFuncionario(f, aviso, erro));
    EXPECT_EQ(erro, "Comissão" + limite);
    // So is the CPF's check digits.
    TFunc cpf = Funcionario("Bea");
    // Dots and a dash are accepted here; only the check digits are wrong, since the next test
    // sends the same number ending in 25.
    cpf.cpf_cnpj = "529.982.247-24";
    EXPECT_FALSE(CriarFuncionario(cpf, aviso, erro));
    EXPECT_EQ(erro, "Esse CPF não existe: os dois últimos números não fecham com o resto.");
    // Waits for the queue to be written, so an empty queue means nothing was queued rather than
    // nothing written yet.
    AguardarEnvioFila();
    EXPECT_TRUE(ItensFila().empty());
    EXPECT_EQ(Api->ContarRequisicoes(), 0u);
    EXPECT_EQ(Site->ContarRequisicoes(), 0u);
}

// A CPF (or CNPJ) of another length is refused as a customer's is, before anything is sent,
// whatever its check digits say; the lengths a customer may have are sent.
TEST_F(LojaFuncionarios, ACreationRefusesADocumentOfAnotherLength) {
    // Every accepted case sends to the site, and a 200 reply with ok makes creation succeed.
    Site->Responder("POST", "/api/pdv/funcionario", 200, R"({"ok":true})");
    const std::string incompleto = "CPF/CNPJ incompleto: o CPF tem 11 números e o CNPJ 14.";
    // Any digit count other than 11 or 14, or any letter, gets one "incomplete" message whatever
    // the digits are. Accepted documents are sent stripped to digits, and an empty document is
    // sent as an empty string.
    const struct {
        const char* Documento;
        const char* Enviado;  // nullptr: refused
    } casos[] = {
        {"272544480266", nullptr},  // a valid CPF and one digit more
        {"2725444802", nullptr},
        {"412855971437609", nullptr},
        {"529.982.247-2A", nullptr},
        {"7", nullptr},
        {"ABC", nullptr},
        {"529.982.247-25", "52998224725"},
        {"11.222.333/0001-81", "11222333000181"},
        {"", ""},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.Documento);
        Site->EsquecerRequisicoes();
        TFunc f = Funcionario("Bea");
        f.cpf_cnpj = caso.Documento;
        std::string aviso, erro;
        // Creation returns true exactly when the document was sent, and a refusal leaves the site
        // untouched.
        EXPECT_EQ(CriarFuncionario(f, aviso, erro), caso.Enviado != nullptr);
        const auto req = Site->Requisicoes();
        if (!caso.Enviado) {
            EXPECT_EQ(erro, incompleto);
            EXPECT_TRUE(req.empty());
            continue;
        }
        EXPECT_EQ(erro, "");
        ASSERT_EQ(req.size(), 1u);
        // Only the cpf field is checked, by substring, because the rest of the body is covered in
        // the creation-envelope test.
        EXPECT_NE(req[0].Corpo.find(std::string(R"("cpf":")") + caso.Enviado + '"'),
                  std::string::npos)
            << req[0].Corpo;
    }
}

TEST_F(LojaFuncionarios, WithTheListInMemoryEditsAreQueued) {
    // The loaded row has a user_id, so the held record has tem_login.
    Carregar(TListaJson().Objeto(
        TObjetoJson().Texto("id", "f1").Texto("nome", "Bea").Texto("user_id", "u1")));
    // Offline with the list held, edits are applied to the list and queued instead of sent.
    ModoSemInternet = true;
    TFunc f = Funcionario("Beatriz");
    f.id = "f1";
    f.tem_login = true;
    f.contato = "(11) 98765-4321";
    std::string erro;
    ASSERT_TRUE(SalvarFuncionario(f, erro)) << erro;
    EXPECT_TRUE(FuncionarioFicouNaFila());
    TFunc fora = Funcionario("Fora");
    fora.id = "f9";
    // f9 is not in the list, so only the queue gets it, and the later search still finds one
    // record.
    ASSERT_TRUE(SalvarFuncionario(fora, erro)) << erro;  // queued, but not added to the list
    AguardarEnvioFila();
    const auto itens = ItensFila();
    ASSERT_EQ(itens.size(), 2u);
    EXPECT_EQ(itens[0].Id, "f1");
    EXPECT_EQ(itens[0].Metodo, "PATCH");
    // The queued body is the edit body without its braces, with the contact reduced to its digits.
    EXPECT_EQ(
        itens[0].Corpo,
        R"("nome":"Beatriz","contato":"11987654321","comissao_pct":0.00,"limite_desconto_pct":0.00,"meta_mensal":0.00,"limite_carteira":0.00,"autoriza_cancelamento":false,"externo":false)");
    EXPECT_EQ(itens[1].Id, "f9");
    // The held list already shows the new name, and nothing has been sent.
    EXPECT_EQ(Nomes(Buscar("")), std::vector<std::string>{"Beatriz"});
    EXPECT_EQ(Api->ContarRequisicoes(), 0u);

    // The copy keeps the login mark through a reload from disk.
    CadastroFuncionarios().Limpar();
    // Clearing memory makes the next search read the list again. The record keeps tem_login, while
    // the copy file never contains the user id u1.
    const TFuncs lidos = Buscar("");
    ASSERT_EQ(lidos.size(), 1u);
    EXPECT_TRUE(lidos[0].tem_login);
    EXPECT_EQ(LerArquivoTexto(PastaDados() + "funcionarios-emp-1.json").find("u1"),
              std::string::npos);
}

TEST_F(LojaFuncionarios, ADirectEditClearsTheQueueAndReloadsTheList) {
    // Two entries with the same id, one per table.
    ASSERT_TRUE(EnfileirarAlteracao("vendedores", "f1", "PATCH", R"("nome":"Velho")"));
    ASSERT_TRUE(EnfileirarAlteracao("clientes", "f1", "PATCH", R"("nome":"Outro")"));
    Api->Responder("PATCH", "/rest/v1/vendedores", 204, "");
    TFunc f = Funcionario("Novo");
    f.id = "f1";
    std::string erro;
    ASSERT_TRUE(SalvarFuncionario(f, erro)) << erro;
    TDocumentoJson doc;
    ASSERT_TRUE(doc.Analisar(LerArquivoTexto(CaminhoFila())));
    // After a direct save, the queue file still parses. It has lost the vendedores entry but kept
    // the clientes one, so only this table's pending edits are dropped.
    EXPECT_EQ(LerArquivoTexto(CaminhoFila()).find("vendedores"), std::string::npos);
    EXPECT_NE(LerArquivoTexto(CaminhoFila()).find("clientes"), std::string::npos);
}

TEST_F(LojaFuncionarios, CreationSendsEverythingAsTextAndReadsTheEnvelope) {
    struct TCaso {
        int Status;
        std::string Corpo;
        bool Ok;
        std::string Aviso, Erro;
    };
    // ok:true passes any aviso through. ok:false shows the server's erro, or a generic message if
    // there is none. A non-JSON body gets a message with the status, and JSON that is not an
    // object gets one without it.
    const TCaso casos[] = {
        {200, R"({"ok":true,"aviso":"Login: bea@loja. Senha: 1234"})", true,
         "Login: bea@loja. Senha: 1234", ""},
        {200, R"({"ok":true})", true, "", ""},
        {400, R"({"ok":false,"erro":"E-mail já usado."})", false, "", "E-mail já usado."},
        {400, R"({"ok":false})", false, "", "Não consegui criar o funcionário."},
        {500, "Internal error", false, "", "Resposta inesperada do servidor (500)."},
        {200, "[true]", false, "", "Resposta inesperada do servidor."},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.Corpo);
        Site->EsquecerRequisicoes();
        Site->Responder("POST", "/api/pdv/funcionario", caso.Status, caso.Corpo);
        TFunc f = Funcionario(" Bea ", "Caixa");
        f.comissao_pct = 150;  // no range check on creation
        // Both strings start as "x", so the test shows each call overwrites both, leaving the
        // unused one empty.
        std::string aviso = "x", erro = "x";
        EXPECT_EQ(CriarFuncionario(f, aviso, erro), caso.Ok);
        EXPECT_EQ(aviso, caso.Aviso);
        EXPECT_EQ(erro, caso.Erro);
        const auto req = Site->Requisicoes();
        ASSERT_EQ(req.size(), 1u);
        // The creation body holds the trimmed name and the role, sends every text field even when
        // empty (the document under "cpf"), gives numbers two decimals and carries no user id.
        EXPECT_EQ(
            req[0].Corpo,
            R"({"nome":"Bea","funcao":"Caixa","contato":"","email":"","cpf":"","comissao_pct":150.00,"limite_desconto_pct":0.00,"meta_mensal":0.00,"limite_carteira":0.00,"autoriza_cancelamento":false,"externo":false})");
        EXPECT_EQ(req[0].Cabecalho("Authorization"), "Bearer tok");
    }

    struct TValidacao {
        const char* Nome;
        const char* Funcao;
        const char* Erro;
    };
    // A missing name or role is refused with its own message.
    for (const TValidacao v : {TValidacao{"", "Caixa", "Digite o nome do funcionário."},
                               TValidacao{"Bea", "", "Escolha a função do funcionário."}}) {
        std::string aviso, erro;
        EXPECT_FALSE(CriarFuncionario(Funcionario(v.Nome, v.Funcao), aviso, erro));
        EXPECT_EQ(erro, v.Erro);
    }
    Site->EsquecerRequisicoes();
    // With no answer at all, the message wraps a detail in parentheses, so only its fixed start
    // and end are checked.
    Site->Responder("POST", "/api/pdv/funcionario", SemResposta());
    std::string aviso, erro;
    EXPECT_FALSE(CriarFuncionario(Funcionario("Bea"), aviso, erro));
    EXPECT_EQ(erro.rfind("Não consegui falar com o servidor (", 0), 0u) << erro;
    EXPECT_NE(erro.find("). Confira a internet e clique em Salvar de novo."), std::string::npos);
}

TEST_F(LojaFuncionarios, CreationAnswered401TwiceEndsWithTheSecondReply) {
    // The first 401 causes one renewal and one retry with the token "novo". The retry's 401 is not
    // renewed again, so its erro text is the final result.
    RenovacaoResponde();
    Site->Responder("POST", "/api/pdv/funcionario", 401, R"({"ok":false,"erro":"primeiro"})");
    Site->Responder("POST", "/api/pdv/funcionario", 401, R"({"ok":false,"erro":"segundo"})");
    std::string aviso, erro;
    EXPECT_FALSE(CriarFuncionario(Funcionario("Bea"), aviso, erro));
    EXPECT_EQ(erro, "segundo");
    const auto req = Site->Requisicoes();
    ASSERT_EQ(req.size(), 2u);
    EXPECT_EQ(req[1].Cabecalho("Authorization"), "Bearer novo");
    EXPECT_EQ(Api->ContarRequisicoes("POST", "/auth/v1/token"), 1u);
}

TEST_F(LojaFuncionarios, OfflineCreationNeedsARenewedSession) {
    struct TCaso {
        bool Offline;
        std::string Token;
        int Renovacao;  // status of the refresh answer
        bool Ok;
        std::string Erro;
        size_t PedidosSite;
    };
    // Offline with a token, renewal is tried: success leaves offline mode and sends, failure stays
    // offline and refuses without sending. Online with no access token, a failed renewal asks for
    // a new login, and a successful one sends.
    const TCaso casos[] = {
        {true, "tok", 200, true, "", 1},
        {true, "tok", 400, false,
         "Sem internet agora. Funcionário novo precisa da internet (o login e a senha são "
         "criados no servidor). Confira a internet e clique em Salvar de novo.",
         0},
        {false, "", 400, false,
         "Sua entrada venceu. Feche o app, entre de novo e clique em Salvar.", 0},
        {false, "", 200, true, "", 1},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(std::to_string(caso.Offline) + caso.Token + std::to_string(caso.Renovacao));
        Api->EsquecerRequisicoes();
        Site->EsquecerRequisicoes();
        DefinirTokenAcesso(caso.Token);
        DefinirTokenRenovacao("ren");
        ModoSemInternet = caso.Offline;
        SemConexao = caso.Offline;
        RenovacaoResponde(caso.Renovacao);
        Site->Responder("POST", "/api/pdv/funcionario", 200, R"({"ok":true})");
        std::string aviso, erro;
        EXPECT_EQ(CriarFuncionario(Funcionario("Bea"), aviso, erro), caso.Ok);
        EXPECT_EQ(erro, caso.Erro);
        EXPECT_EQ(Site->ContarRequisicoes(), caso.PedidosSite);
        // Every case makes exactly one renewal request.
        EXPECT_EQ(Api->ContarRequisicoes("POST", "/auth/v1/token"), 1u);
        // Offline mode is left only when the renewal worked.
        EXPECT_EQ(ModoSemInternet.load(), caso.Offline && !caso.Ok);
        if (caso.Ok) {
            EXPECT_FALSE(SemConexao.load());
            // The send carries the renewed token.
            EXPECT_EQ(Site->Requisicoes()[0].Cabecalho("Authorization"), "Bearer novo");
        }
    }
}

TEST_F(LojaFuncionarios, CreationMakesTheNextSearchReadTheServer) {
    Carregar(TListaJson().Objeto(TObjetoJson().Texto("id", "f1").Texto("nome", "Bea")));
    Site->Responder("POST", "/api/pdv/funcionario", 200, R"({"ok":true})");
    std::string aviso, erro;
    ASSERT_TRUE(CriarFuncionario(Funcionario("Caio"), aviso, erro)) << erro;
    // Creation neither queues nor stores the new record locally.
    EXPECT_TRUE(ItensFila().empty());  // nothing queued or stored locally
    Api->Responder("GET", kCaminhoBase + "0", 200,
                   TListaJson()
                       .Objeto(TObjetoJson().Texto("id", "f1").Texto("nome", "Bea"))
                       .Objeto(TObjetoJson().Texto("id", "f2").Texto("nome", "Caio"))
                       .Json());
    // The search reads the server again and finds the new row. That GET is the only backend
    // request, since the creation went to the site.
    EXPECT_EQ(Nomes(Buscar("caio")), std::vector<std::string>{"Caio"});
    EXPECT_EQ(Api->ContarRequisicoes(), 1u);
}

TEST_F(LojaFuncionarios, AnotherCompanyEmptiesTheList) {
    Carregar(TListaJson().Objeto(TObjetoJson().Texto("id", "f1").Texto("nome", "Bea")));
    // Switching company drops the held list.
    DefinirEmpresaId("emp-2");
    EXPECT_FALSE(CadastroFuncionarios().NaMemoria());
    // An edit for the new company goes straight to its server rows, not to the old list.
    Api->Responder("PATCH", "/rest/v1/vendedores", 204, "");
    TFunc f = Funcionario("Bea");
    f.id = "f1";
    std::string erro;
    ASSERT_TRUE(SalvarFuncionario(f, erro)) << erro;
    EXPECT_EQ(Api->Requisicoes().back().Caminho,
              "/rest/v1/vendedores?id=eq.f1&empresa_id=eq.emp-2");
    // No copy file is written for the new company, because no list was loaded for it.
    EXPECT_FALSE(fs::exists(PastaDados() + "funcionarios-emp-2.json"));
}

TEST_F(LojaFuncionarios, DemoModeSendsNothing) {
    DefinirModoDemo(true);
    // The sample store starts with 5 staff, and "zzz" matches none of them.
    ReiniciarLojaExemplo();
    EXPECT_TRUE(Buscar("zzz").empty());
    EXPECT_EQ(Buscar("").size(), 5u);
    std::string aviso, erro;
    TFunc novo;
    novo.nome = "Funcionário Novo";
    novo.funcao = "Caixa";
    EXPECT_TRUE(CriarFuncionario(novo, aviso, erro));
    // The created record joins the sample list, and it can then be found and saved.
    EXPECT_EQ(Buscar("").size(), 6u);
    EXPECT_TRUE(SalvarFuncionario(Buscar("novo").at(0), erro));
    // Demo checks as the real save does.
    EXPECT_FALSE(CriarFuncionario(TFunc{}, aviso, erro));
    EXPECT_FALSE(SalvarFuncionario(TFunc{}, erro));
    // The sample store is reset and demo mode is left for the next test. Neither server saw a
    // request during the demo run.
    ReiniciarLojaExemplo();
    DefinirModoDemo(false);
    EXPECT_EQ(Api->ContarRequisicoes() + Site->ContarRequisicoes(), 0u);
}

}  // namespace teste_ufuncionarios
