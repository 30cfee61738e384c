// The customer store over the backend stand-in: loading and its reload rule, document and word
// queries, validations, direct and queued saves; the postcode and CNPJ lookups; the document
// check digits.
#include "backend_teste.h"
#include "core/uclientes.h"
#include "core/ulojaexemplo.h"
#include "core/utexto.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

// Everything of this file lives in its own namespace, so that files compiled together
// never see each other's helpers.
namespace teste_uclientes {

using namespace ov;
using namespace ov::teste;
namespace fs = std::filesystem;

// Exercises the customer store and its helpers against two scripted servers: Api for the REST
// tables, and Site for the postcode, CNPJ and notice endpoints. Loads fill an in-memory list plus
// a copy file per company. Searches answer from memory, reload by the rules checked below, and
// fall back to the copy when the server gives no answer. Saves validate first; before any load
// they go straight to the server, and with the list in memory and no internet they join the local
// queue and the list. Demo mode answers from sample data without either server.
const std::string kCaminhoBase =
    "/rest/v1/clientes?select=id,nome,nome_fantasia,contato,email,cpf_cnpj,inscricao_estadual,"
    "cep,logradouro,numero,complemento,bairro,cidade,uf,limite_credito,credito_usado,ativo,"
    "criado_em&empresa_id=eq.emp-1&order=ativo.desc,nome.asc&limit=1000&offset=";

// One entry of the local queue as the tests compare it. The defaulted == lets whole vectors of
// entries be compared with EXPECT_EQ.
struct TItem {
    std::string Tabela, Id, Metodo, Corpo;
    bool operator==(const TItem&) const = default;
};

// Prints an entry as its four fields joined by "|", so gtest can show a failing comparison.
std::ostream& operator<<(std::ostream& o, const TItem& i) {
    return o << i.Tabela << "|" << i.Id << "|" << i.Metodo << "|" << i.Corpo;
}

// Reads the queue file at CaminhoFila() back into entries, in file order. A missing, unreadable or
// non-list file yields an empty vector, so tests can count the entries before and after a save.
std::vector<TItem> ItensFila() {
    std::vector<TItem> itens;
    TDocumentoJson doc;
    if (!doc.Analisar(LerArquivoTexto(CaminhoFila())) || !doc.EhLista()) return itens;
    TListaElementosJson lista;
    if (doc.Raiz().get_array().get(lista) != simdjson::SUCCESS) return itens;
    for (TElementoJson el : lista)
        itens.push_back({LerTextoJson(el, "tabela"), LerTextoJson(el, "id"),
                         LerTextoJson(el, "metodo"), LerTextoJson(el, "corpo")});
    return itens;
}

// One customer row as the scripted server returns it: the given texts, a credit limit of zero and
// active set to true. The doc and contato arguments default to empty text.
TObjetoJson Linha(const std::string& id, const std::string& nome, const std::string& doc = {},
                  const std::string& contato = {}) {
    return TObjetoJson()
        .Texto("id", id)
        .Texto("nome", nome)
        .Texto("cpf_cnpj", doc)
        .Texto("contato", contato)
        .Valor("limite_credito", 0)
        .Logico("ativo", true);
}

// A customer with only its name set; every other member keeps TCli's defaults.
TCli Cliente(const std::string& nome) {
    TCli c;
    c.nome = nome;
    return c;
}

// Returns the ids in list order, so tests check both membership and order.
std::vector<std::string> Ids(const TClis& lista) {
    std::vector<std::string> ids;
    for (const TCli& c : lista)
        ids.push_back(c.id);
    return ids;
}

// Every text is run through both validators. No text in the table is valid as both a CPF and a
// CNPJ, and the mask is ignored, so masked and bare forms agree.
TEST(DigitosVerificadores, CpfAndCnpj) {
    struct TCaso {
        const char* Texto;
        bool Cpf;
        bool Cnpj;
    };
    const TCaso casos[] = {
        {"529.982.247-25", true, false},
        {"52998224725", true, false},
        {"52998224724", false, false},  // last digit off by one
        {"52998224715", false, false},  // first check digit off
        {"11111111111", false, false},  // one repeated digit
        {"5299822472", false, false},   // 10 digits
        {"529982247250", false, false},
        {"11.222.333/0001-81", false, true},
        {"123.456.789-09", true, false},  // remainders of 1 give the check digit 0
        {"12.345.678/0006-08", false, true},
        {"11222333000181", false, true},
        {"11222333000182", false, false},
        {"11222333000191", false, false},
        {"00000000000000", false, false},
        {"45.723.174/0001-10", false, true},
        {"", false, false},
        // CNPJs with letters: each character worth its code minus 48, same weights.
        {"12.ABC.345/01DE-35", false, true},
        {"12ABC34501DE35", false, true},
        {"12abc34501de35", false, true},
        {"12.ABC.345/01DE-36", false, false},
        {"12.ABC.345/01DF-35", false, false},
        {"12.ABC.345/01DE-3A", false, false},
        {"AAAAAAAAAAAA00", false, false},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.Texto);
        EXPECT_EQ(CpfValido(caso.Texto), caso.Cpf);
        EXPECT_EQ(CnpjValido(caso.Texto), caso.Cnpj);
    }
}

// SoDocumento strips the mask and upper-cases letters but keeps a 15th character. At the two
// check-digit places it keeps only digits, which drops the X. FormatarCpfCnpj masks as much as
// there is, in the shape 2.3.3/4-2 for a CNPJ, and cuts anything past 14 characters from the
// display only.
TEST(DigitosVerificadores, LetterCnpjsAreKeptAndFormatted) {
    const struct {
        const char* Digitado;
        const char* Documento;
        const char* Mostrado;
    } casos[] = {
        {"12.abc.345/01de-35", "12ABC34501DE35", "12.ABC.345/01DE-35"},
        {"12A", "12A", "12.A"},
        {"12ABC3", "12ABC3", "12.ABC.3"},
        {"12ABC345", "12ABC345", "12.ABC.345"},
        {"12ABC3450", "12ABC3450", "12.ABC.345/0"},
        {"12ABC34501DE", "12ABC34501DE", "12.ABC.345/01DE-"},
        {"12ABC34501DEX5", "12ABC34501DE5", "12.ABC.345/01DE-5"},      // check digits are digits
        {"12ABC34501DE357", "12ABC34501DE357", "12.ABC.345/01DE-35"},  // kept whole, shown 14
        {"112223330001811", "112223330001811", "11.222.333/0001-81"},
        {"529.982.247-25", "52998224725", "529.982.247-25"},
        {"11.222.333/0001-81", "11222333000181", "11.222.333/0001-81"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(SoDocumento(c.Digitado), c.Documento) << c.Digitado;
        EXPECT_EQ(FormatarCpfCnpj(SoDocumento(c.Digitado)), c.Mostrado) << c.Digitado;
    }
}

// ConferirDocumentoNovo returns the message to show, or empty text. Check digits are checked only
// for a document that differs from the stored one, compared without the mask. Empty text and
// incomplete lengths pass here; the save's own length check refuses those, as the validations test
// shows.
TEST(DigitosVerificadores, ANewOrChangedDocumentMustClose) {
    const std::string cpf = "Esse CPF não existe: os dois últimos números não fecham com o resto.";
    const std::string cnpj =
        "Esse CNPJ não existe: os dois últimos números não fecham com o resto.";
    const struct {
        const char* Documento;
        const char* Anterior;
        std::string Erro;
    } casos[] = {
        {"123.456.789-00", "", cpf},
        {"111.111.111-11", "", cpf},
        {"11.222.333/0001-00", "", cnpj},
        {"12.ABC.345/01DE-36", "", cnpj},
        {"123.456.789-09", "", ""},      // remainder 1: check digit 0
        {"12.345.678/0006-08", "", ""},  // remainder 1 in the first check digit
        {"12.ABC.345/01DE-35", "", ""},
        {"529.982.247-25", "11122233344", ""},
        {"12345678900", "123.456.789-00", ""},  // the stored one, unchanged
        {"123.456.789-00", "52998224725", cpf},
        {"", "", ""},
        {"123", "", ""},  // left to the save's own length check
    };
    for (const auto& c : casos)
        EXPECT_EQ(ConferirDocumentoNovo(c.Documento, c.Anterior), c.Erro) << c.Documento;
}

// LerClienteJson takes a member only when its JSON type matches, so the number in contato reads as
// empty text and the text "10" in limite_credito reads as 0. ClienteParaJson writes every member,
// id and criado_em included, in one fixed order without reshaping values, so uf stays lower-case.
// Reading that output back must give the same text.
TEST(ClienteJson, ReadsLenientlyAndWritesTheCopyInItsOrder) {
    TDocumentoJson doc;
    ASSERT_TRUE(doc.Analisar(
        R"({"nome":"Zé","contato":11999,"limite_credito":"10","credito_usado":2.5,"uf":"sp"})"));
    const TCli c = LerClienteJson(doc.Raiz());
    EXPECT_EQ(c.contato, "");  // a number is no text
    EXPECT_EQ(c.limite_credito, 0);
    EXPECT_TRUE(c.ativo);  // missing reads true
    EXPECT_EQ(
        ClienteParaJson(c),
        R"({"id":"","criado_em":"","nome":"Zé","nome_fantasia":"","contato":"","email":"","cpf_cnpj":"","inscricao_estadual":"","cep":"","logradouro":"","numero":"","complemento":"","bairro":"","cidade":"","uf":"sp","limite_credito":0,"credito_usado":2.5,"ativo":true})");
    TDocumentoJson volta;
    ASSERT_TRUE(volta.Analisar(ClienteParaJson(c)));
    EXPECT_EQ(ClienteParaJson(LerClienteJson(volta.Raiz())), ClienteParaJson(c));
    // The search text of a customer with only a name must equal the joined search text of that
    // name and one empty text.
    EXPECT_EQ(TextoBuscaCliente(Cliente("José da Silva")), JuntarTextoBusca({"José da Silva", ""}));
}

class LojaClientes : public TTesteBackend {
protected:
    // Sets up a signed-in test session, an empty customer store and real backend mode. The
    // postcode lookup is aimed at the Site server through ORVALIS_CEP_URL, and the configuration
    // is reloaded after setting it so the change is seen.
    void SetUp() override {
        TTesteBackend::SetUp();
        EntrarSessaoTeste();
        CadastroClientes().Limpar();
        DefinirModoDemo(false);
        ::setenv("ORVALIS_CEP_URL", Site->Endereco().c_str(), 1);
        RecarregarConfiguracao();
    }
    void TearDown() override {
        // Stops the queue sender before clearing the store, and removes the postcode variable, so
        // no state carries into the next test.
        EncerrarFila();
        CadastroClientes().Limpar();
        ::unsetenv("ORVALIS_CEP_URL");
        TTesteBackend::TearDown();
    }

    // Scripts the first page, at offset 0, with the given rows.
    void ResponderLista(const TListaJson& lista) {
        Api->Responder("GET", kCaminhoBase + "0", 200, lista.Json());
    }

    // Fills the list with the given rows from the stand-in.
    void Carregar(const TListaJson& lista) {
        ResponderLista(lista);
        TClis achados;
        bool mais = false;
        std::string erro;
        // An empty search from row 0 is what loads the list. Requests are forgotten afterwards, so
        // later counts start at zero.
        ASSERT_TRUE(BuscarClientes("", 0, achados, mais, erro)) << erro;
        ASSERT_TRUE(CadastroClientes().NaMemoria());
        Api->EsquecerRequisicoes();
    }

    // Runs a search that is expected to succeed and returns its page. When given, mais receives
    // the more-rows flag and erroSaida the error text, which can be set even on success.
    static TClis Buscar(const std::string& q, int inicio = 0, bool* mais = nullptr,
                        std::string* erroSaida = nullptr) {
        TClis lista;
        bool temMais = false;
        std::string erro;
        EXPECT_TRUE(BuscarClientes(q, inicio, lista, temMais, erro)) << erro;
        if (mais) *mais = temMais;
        if (erroSaida) *erroSaida = erro;
        return lista;
    }
};

// DiferencaRelogioServidor is in days, so seconds are divided by 86400. A loaded list serves
// searches for ten minutes. After that, only an empty query from the first row goes back to the
// server, which is why only the last step makes a request.
TEST_F(LojaClientes, TheListReloadsAfterTenMinutesOrWhenACopyIsThirtySecondsOld) {
    Carregar(TListaJson().Objeto(Linha("a", "Ana")));
    struct TPasso {
        double Segundos;  // server clock ahead of the load
        const char* Consulta;
        int Inicio;
        size_t Pedidos;
    };
    const TPasso passos[] = {
        {599, "", 0, 0},
        {601, "ana", 0, 0},  // a query searches what is there
        {601, "", 50, 0},    // so does a later page
        {601, "", 0, 1},
    };
    for (const TPasso& p : passos) {
        SCOPED_TRACE(std::to_string(p.Segundos) + " " + p.Consulta);
        Api->EsquecerRequisicoes();
        DiferencaRelogioServidor = p.Segundos / 86400;
        Buscar(p.Consulta, p.Inicio);
        EXPECT_EQ(Api->ContarRequisicoes(), p.Pedidos);
    }

    // A copy read from disk is fresh for half a minute only.
    DiferencaRelogioServidor = 0;
    // With memory cleared and no answer from the server, the search falls back to the copy file
    // written by the first load, without reporting an error.
    CadastroClientes().Limpar();
    Api->Responder("GET", kCaminhoBase + "0", SemResposta());
    std::string erro;
    EXPECT_EQ(Ids(Buscar("", 0, nullptr, &erro)), std::vector<std::string>{"a"});
    EXPECT_EQ(erro, "");
    Api->EsquecerRequisicoes();
    // At 20 seconds the copy is still fresh and nothing is asked. At 40 seconds the server is
    // asked again and gets no answer, yet the search still returns the copy's rows.
    DiferencaRelogioServidor = 20.0 / 86400;
    Buscar("");
    EXPECT_EQ(Api->ContarRequisicoes(), 0u);
    DiferencaRelogioServidor = 40.0 / 86400;
    EXPECT_EQ(Ids(Buscar("", 0, nullptr, &erro)), std::vector<std::string>{"a"});
    EXPECT_EQ(Api->ContarRequisicoes(), 1u);
    EXPECT_NE(erro, "");  // searched the list in memory, saying why the server was not read
}

// With no copy file to fall back on, a refused first load fails with the server's message, and a
// non-list answer fails with the generic text.
TEST_F(LojaClientes, AFailedFirstLoadWithoutACopyFails) {
    Api->Responder("GET", kCaminhoBase + "0", 500, R"({"message":"falhou"})");
    TClis lista;
    bool mais = false;
    std::string erro;
    EXPECT_FALSE(BuscarClientes("", 0, lista, mais, erro));
    EXPECT_NE(erro, "");
    Api->Responder("GET", kCaminhoBase + "0", 200, R"({"a":1})");
    EXPECT_FALSE(BuscarClientes("", 0, lista, mais, erro));
    EXPECT_EQ(erro, "Resposta inesperada do servidor.");
}

// ----- the load in two halves: fetch on any thread, install on the interface thread

TEST_F(LojaClientes, TheFetchTouchesNoStoreAndTheInstallPutsItInPlace) {
    // BuscarDoServidor is static and runs here on another thread. It only fetches, returning Ok,
    // the company and the rows; it neither fills the store nor writes the copy file.
    // InstalarCarga, run afterwards on the test's thread, clears the error, reports that the
    // server answered, builds the index, stamps the load time within a second of now and writes
    // the copy as TextoJson.
    ResponderLista(TListaJson().Objeto(Linha("a", "Ana")).Objeto(Linha("b", "Bia")));
    TCadastroClientes& loja = CadastroClientes();
    ASSERT_FALSE(loja.NaMemoria());
    TCadastroClientes::TCarga carga;
    // Off the store's thread, as a worker runs it.
    std::thread([&] { carga = TCadastroClientes::BuscarDoServidor("emp-1"); }).join();
    EXPECT_TRUE(carga.Ok);
    EXPECT_EQ(carga.Empresa, "emp-1");
    EXPECT_EQ(Ids(carga.Registros), (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(loja.NaMemoria());
    EXPECT_FALSE(fs::exists(loja.CaminhoLocal()));

    std::string erro = "antigo";
    bool respondeu = false;
    ASSERT_TRUE(loja.InstalarCarga(carga, erro, respondeu));
    EXPECT_EQ(erro, "");
    EXPECT_TRUE(respondeu);
    EXPECT_TRUE(loja.NaMemoria());
    EXPECT_TRUE(loja.Carregados());
    EXPECT_EQ(Ids(loja.Registros()), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(loja.Indice().size(), 2u);
    EXPECT_NEAR(loja.CarregadosEm(), ObterAgoraServidor(), 1.0 / 86400);
    EXPECT_EQ(LerArquivoTexto(loja.CaminhoLocal()), loja.TextoJson());
}

// Each failed install must return false and keep the previous list. respondeu starts as the
// opposite of the expected value, so the install must write it. No answer is the only case where
// respondeu ends false, and a load fetched for emp-2 while emp-1 is signed in is refused because
// the company differs.
TEST_F(LojaClientes, AnInstallThatCannotBeUsedLeavesTheListAsItWas) {
    Carregar(TListaJson().Objeto(Linha("a", "Ana")));
    TCadastroClientes& loja = CadastroClientes();
    struct TCaso {
        const char* Nome;
        TRespostaSimulada Resposta;
        const char* Empresa;  // the load is for this company
        bool Respondeu;
        std::string Erro;  // empty: any text but empty
    };
    TRespostaSimulada recusa;
    recusa.Status = 500;
    recusa.Corpo = R"({"message":"falhou"})";
    TRespostaSimulada estranha;
    estranha.Corpo = R"({"a":1})";
    TRespostaSimulada boa;
    boa.Corpo = TListaJson().Objeto(Linha("z", "Zé")).Json();
    const TCaso casos[] = {
        {"refused", recusa, "emp-1", true, {}},
        {"not an array", estranha, "emp-1", true, "Resposta inesperada do servidor."},
        {"no answer", SemResposta(), "emp-1", false, {}},
        {"another company", boa, "emp-2", true, "A empresa mudou durante a carga. Tente de novo."},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.Nome);
        // The first page of emp-1 has its own script already; another company's is found by
        // the path alone.
        Api->Responder("GET",
                       std::string(caso.Empresa) == "emp-1" ? kCaminhoBase + "0"
                                                            : std::string("/rest/v1/clientes"),
                       caso.Resposta);
        std::string erro;
        bool respondeu = !caso.Respondeu;
        EXPECT_FALSE(
            loja.InstalarCarga(TCadastroClientes::BuscarDoServidor(caso.Empresa), erro, respondeu));
        EXPECT_EQ(respondeu, caso.Respondeu);
        if (caso.Erro.empty())
            EXPECT_NE(erro, "");
        else
            EXPECT_EQ(erro, caso.Erro);
        EXPECT_EQ(Ids(loja.Registros()), std::vector<std::string>{"a"});
    }
}

// TCargaCadastro runs one load at a time. Conferir is false before any start, Iniciar refuses
// while a load runs, and Conferir turns true once the load has been installed, reporting its
// outcome. The poll allows up to 2000 rounds of 5 ms, ten seconds in all.
TEST_F(LojaClientes, ABackgroundLoadIsInstalledWhenPolledAndCanBeDropped) {
    ResponderLista(TListaJson().Objeto(Linha("a", "Ana")));
    TCadastroClientes& loja = CadastroClientes();
    TCargaCadastro<TTracosCliente> carga(loja);
    bool ok = false;
    std::string erro = "antigo";
    EXPECT_FALSE(carga.Conferir(ok, erro));  // nothing started
    ASSERT_TRUE(carga.Iniciar());
    EXPECT_TRUE(carga.EmAndamento());
    EXPECT_FALSE(carga.Iniciar());  // one at a time
    // As a page's timer does: look again until it is done.
    bool pronta = false;
    for (int i = 0; i < 2000 && !pronta; ++i) {
        pronta = carga.Conferir(ok, erro);
        if (!pronta) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(pronta);
    EXPECT_TRUE(ok);
    EXPECT_EQ(erro, "");
    EXPECT_FALSE(carga.EmAndamento());
    EXPECT_EQ(Ids(loja.Registros()), std::vector<std::string>{"a"});
    EXPECT_EQ(Api->ContarRequisicoes("GET", "/rest/v1/clientes"), 1u);

    // Without an answer and with nothing in memory, the copy file stands in.
    loja.Limpar();
    // With memory cleared and no answer, the background load falls back to the copy file and still
    // reports success with no error.
    Api->Responder("GET", kCaminhoBase + "0", SemResposta());
    ASSERT_TRUE(carga.Iniciar());
    ASSERT_TRUE(EsperarAte([&] { return carga.Conferir(ok, erro); }));
    EXPECT_TRUE(ok);
    EXPECT_EQ(erro, "");
    EXPECT_TRUE(loja.NaMemoria());

    // A load dropped (or whose owner goes) installs nothing.
    loja.Limpar();
    ResponderLista(TListaJson().Objeto(Linha("b", "Bia")));
    ASSERT_TRUE(carga.Iniciar());
    carga.Cancelar();
    EXPECT_FALSE(carga.EmAndamento());
    EXPECT_FALSE(carga.Conferir(ok, erro));
    EXPECT_FALSE(loja.NaMemoria());
    {
        // The scope ends right after Iniciar, so the load is still running when its owner is
        // destroyed.
        TCargaCadastro<TTracosCliente> outra(loja);
        ASSERT_TRUE(outra.Iniciar());
    }
    EXPECT_FALSE(loja.NaMemoria());
}

// A search that needs the list while a load of it runs on a worker waits for that load
// (the wait shown only once it lasted 100 ms) instead of asking the server again; a load
// started for a company no longer signed in is not waited for.
TEST_F(LojaClientes, ASearchDuringABackgroundLoadWaitsForItInsteadOfLoadingAgain) {
    // The sign callback counts each time a wait is shown. TSemSinal removes the callback when the
    // test leaves, even through a failed assertion.
    int sinais = 0;
    DefinirSinalEsperaCarga([&sinais] {
        ++sinais;
        return std::shared_ptr<void>();
    });
    struct TSemSinal {
        ~TSemSinal() { DefinirSinalEsperaCarga(nullptr); }
    } semSinal;
    TCadastroClientes& loja = CadastroClientes();
    TCargaCadastro<TTracosCliente> carga(loja);

    // A slow answer: the search waits long enough for the sign.
    Api->Responder("GET", kCaminhoBase + "0",
                   Resposta(200, TListaJson().Objeto(Linha("a", "Ana")).Json(),
                            std::chrono::milliseconds(400)));
    // The answer is delayed 400 ms, past the 100 ms limit. The search waiting on the worker
    // therefore shows the sign exactly once, and only the worker's one request reaches the server.
    ASSERT_TRUE(carga.Iniciar());
    EXPECT_EQ(Ids(Buscar("")), std::vector<std::string>{"a"});
    EXPECT_EQ(sinais, 1);
    EXPECT_FALSE(carga.EmAndamento());
    EXPECT_EQ(Api->ContarRequisicoes("GET", "/rest/v1/clientes"), 1u);
    bool ok = false;
    std::string erro;
    EXPECT_FALSE(carga.Conferir(ok, erro));  // the search installed it already
    // A load in hand is not waited for while the list needs none.
    ASSERT_TRUE(carga.Iniciar());
    // The list is already in memory, so the search answers at once and does not wait for the load
    // just started.
    EXPECT_EQ(Ids(Buscar("ana")), std::vector<std::string>{"a"});
    EXPECT_EQ(sinais, 1);
    carga.Cancelar();

    // A failed load leaves the search as a failed load of its own does: the copy file stands
    // in when no page got an answer.
    loja.Limpar();
    Api->Responder("GET", kCaminhoBase + "0", SemResposta());
    ASSERT_TRUE(carga.Iniciar());
    EXPECT_EQ(Ids(Buscar("")), std::vector<std::string>{"a"});
    // The load is over by the time the search returns, so the search must have waited for it.
    EXPECT_FALSE(carga.EmAndamento());

    // Another company signed in meanwhile: its search loads its own list.
    std::string base2 = kCaminhoBase;
    // base2 is the same first-page path with the company filter changed to emp-2; 5 is the length
    // of "emp-1".
    base2.replace(base2.find("emp-1"), 5, "emp-2");
    Api->Responder("GET", base2 + "0", 200, TListaJson().Objeto(Linha("b", "Bia")).Json());
    ASSERT_TRUE(carga.Iniciar());
    // The session switches to emp-2 after the emp-1 load has started. The search therefore ignores
    // that load and loads emp-2's list itself, leaving the old load running until it is cancelled.
    // Cancelling must not bring emp-1's rows back.
    AlterarSessao([](TSessao& s) { s.EmpresaId = "emp-2"; });
    Api->EsquecerRequisicoes();
    EXPECT_EQ(Ids(Buscar("")), std::vector<std::string>{"b"});
    EXPECT_TRUE(carga.EmAndamento());
    carga.Cancelar();
    EXPECT_EQ(Ids(loja.Registros()), std::vector<std::string>{"b"});
}

// A search that loads the list itself (no load on a worker) shows its wait only once it
// lasted 100 ms, and only while it lasts; one answered from memory shows nothing.
TEST_F(LojaClientes, ASearchThatLoadsTheListItselfShowsTheWaitOnlyPastTheLimit) {
    // Counts the signs shown and the ones taken down again.
    struct TFimSinal {
        // Adds to Fins each time a sign is released, so the test can tell that a sign was taken
        // down.
        explicit TFimSinal(int& fins) : Fins(fins) {}
        ~TFimSinal() { ++Fins; }
        int& Fins;
    };
    int sinais = 0, fins = 0;
    DefinirSinalEsperaCarga([&sinais, &fins] {
        ++sinais;
        return std::make_shared<TFimSinal>(fins);
    });
    struct TSemSinal {
        ~TSemSinal() { DefinirSinalEsperaCarga(nullptr); }
    } semSinal;

    Api->Responder("GET", kCaminhoBase + "0",
                   Resposta(200, TListaJson().Objeto(Linha("a", "Ana")).Json(),
                            std::chrono::milliseconds(400)));
    // The slow answer makes this search, which loads the list itself, show one sign and release it
    // before returning.
    EXPECT_EQ(Ids(Buscar("")), std::vector<std::string>{"a"});
    EXPECT_EQ(sinais, 1);
    EXPECT_EQ(fins, 1);
    EXPECT_EQ(Api->ContarRequisicoes("GET", "/rest/v1/clientes"), 1u);

    // Searches answered from memory make no request and show no sign.
    Api->EsquecerRequisicoes();
    EXPECT_EQ(Ids(Buscar("ana")), std::vector<std::string>{"a"});
    EXPECT_EQ(Ids(Buscar("")), std::vector<std::string>{"a"});
    EXPECT_EQ(sinais, 1);
    EXPECT_EQ(Api->ContarRequisicoes(), 0u);
}

// Queries made of digits and mask characters, or a whole CNPJ with letters, match only documents
// and phone digits. Anything else matches words in the names, retrying with a forgiving match when
// nothing matches exactly.
TEST_F(LojaClientes, DocumentQueriesLookAtDocumentsAndPhoneDigitsWordQueriesAtNames) {
    Carregar(TListaJson()
                 .Objeto(Linha("ana", "Ana Ribeiro", "52998224725", "(11) 98765-4321"))
                 .Objeto(Linha("bar", "Bar do Zé 123", "11222333000181", "1134567890"))
                 .Objeto(Linha("car", "Carlos", "", "11 3456 7890"))
                 .Objeto(Linha("mer", "Mercado Letra", "12ABC34501DE35", "")));
    struct TCaso {
        const char* Consulta;
        std::vector<std::string> Ids;
    };
    const TCaso casos[] = {
        {"529.982.247-25", {"ana"}},
        {" 529 982 ", {"ana"}},
        {"11.222.333/0001-81", {"bar"}},
        {"98765", {"ana"}},            // middle of a phone written with punctuation
        {"34567890", {"bar", "car"}},  // phone digits of two customers
        {"52998224726", {}},           // a document query has no forgiving pass
        {"bar 123", {"bar"}},          // letters and digits: a word query
        {"zé", {"bar"}},
        {"Ribiero", {"ana"}},  // no exact match: the forgiving pass
        // A whole CNPJ with letters, masked or bare, in any case, is a document query.
        {"12.ABC.345/01DE-35", {"mer"}},
        {" 12abc34501de35 ", {"mer"}},
        {"12.ABC.345/01DE-36", {}},  // another CNPJ: no forgiving pass
        {"", {"ana", "bar", "car", "mer"}},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.Consulta);
        EXPECT_EQ(Ids(Buscar(caso.Consulta)), caso.Ids);
    }
    EXPECT_EQ(Api->ContarRequisicoes(), 0u);
}

// There are 51 customers named Cliente plus one other, 52 in all. A page holds up to 50 rows from
// the given start, and mais is true only when rows remain past it. Start 1 returns rows 1 to 50,
// the last of the 51, so nothing remains; an empty query from 2 returns the last 50 of 52.
TEST_F(LojaClientes, PagesOfFifty) {
    TListaJson lista;
    for (int i = 0; i < 51; ++i)
        lista.Objeto(Linha("c" + std::to_string(i), "Cliente " + std::to_string(i)));
    lista.Objeto(Linha("x", "Outro"));
    Carregar(lista);
    struct TCaso {
        const char* Consulta;
        int Inicio;
        size_t Quantos;
        bool Mais;
    };
    const TCaso casos[] = {
        {"cliente", 0, 50, true},  {"cliente", 1, 50, false},  {"cliente", 50, 1, false},
        {"cliente", 51, 0, false}, {"cliente", 200, 0, false}, {"", 2, 50, false},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(std::string(caso.Consulta) + " " + std::to_string(caso.Inicio));
        // mais starts true, so each case must clear it when no rows remain.
        bool mais = true;
        EXPECT_EQ(Buscar(caso.Consulta, caso.Inicio, &mais).size(), caso.Quantos);
        EXPECT_EQ(mais, caso.Mais);
    }
    EXPECT_EQ(Buscar("cliente", 1).front().id, "c1");  // list order
}

// With no internet an accepted save lands in the queue, so each case compares the queue length
// before and after: one more entry when accepted, none when refused, and no request at all.
// Duplicates are found across masked and bare forms, and a customer's own record is skipped, so
// editing ana with its own CPF still finds ana2.
TEST_F(LojaClientes, ValidationsStopBeforeAnythingIsSentOrQueued) {
    // Antigo's CPF was stored before its check digits were checked.
    Carregar(TListaJson()
                 .Objeto(Linha("ana", "Ana Ribeiro", "52998224725"))
                 .Objeto(Linha("ana2", "Ana Segunda", "529.982.247-25"))
                 .Objeto(Linha("antigo", "Cliente Antigo", "12345678900")));
    ModoSemInternet = true;  // the queue keeps what it gets
    const std::string cpf = "Esse CPF não existe: os dois últimos números não fecham com o resto.";
    const std::string cnpj =
        "Esse CNPJ não existe: os dois últimos números não fecham com o resto.";
    struct TCaso {
        const char* Nome;
        std::string Id, Doc, Contato;
        std::string Erro;  // empty: accepted
    };
    const std::vector<TCaso> casos = {
        {"  ", "", "", "", "Digite o nome do cliente."},
        {"Bia", "", "529982247251", "", "CPF/CNPJ incompleto: o CPF tem 11 números e o CNPJ 14."},
        {"Bia", "", "5299822472", "", "CPF/CNPJ incompleto: o CPF tem 11 números e o CNPJ 14."},
        {"Bia", "", "529.982.247-25", "",
         "Já existe cliente com esse CPF/CNPJ (Ana Ribeiro). Busque pelo documento."},
        {"Ana", "ana", "52998224725", "",
         "Já existe cliente com esse CPF/CNPJ (Ana Segunda). Busque pelo documento."},
        {"Bia", "", "", "+55 (11) 98765-43210", "Celular inválido."},
        {"Bia", "", "", "+55 (11) 98765-4321", ""},
        {"Bia", "", "", "(11) 98765-4321", ""},
        {"Bia", "", "", "(11) 3456-7890", ""},
        {"Bia", "", "11.222.333/0001-81", "", ""},
        // The check digits, whoever calls: a new or changed document must close them.
        {"Bia", "", "529.982.247-24", "", cpf},
        {"Bia", "", "11.222.333/0001-82", "", cnpj},
        {"Bia", "", "12.ABC.345/01DE-36", "", cnpj},
        {"Antigo", "antigo", "111.444.777-00", "", cpf},
        {"Antigo", "antigo", "123.456.789-00", "", ""},  // the one it had saves as before
        // A 15th digit is not dropped to make a CNPJ of the first 14.
        {"Bia", "", "11.222.333/0001-811", "",
         "CPF/CNPJ incompleto: o CPF tem 11 números e o CNPJ 14."},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.Nome + (" " + caso.Doc) + " " + caso.Contato);
        // For phones, +55 followed by 12 more digits is refused. +55 with 11 more digits, an
        // 11-digit mobile and a 10-digit landline are all accepted.
        TCli c = Cliente(caso.Nome);
        c.id = caso.Id;
        c.cpf_cnpj = caso.Doc;
        c.contato = caso.Contato;
        const size_t naFila = ItensFila().size();
        std::string erro;
        // An empty id means a creation, so novo is true exactly for the cases without an id.
        EXPECT_EQ(SalvarCliente(c, caso.Id.empty(), erro), caso.Erro.empty());
        EXPECT_EQ(erro, caso.Erro);
        EXPECT_EQ(ItensFila().size(), naFila + (caso.Erro.empty() ? 1 : 0));
    }
    EXPECT_EQ(Api->ContarRequisicoes(), 0u);
}

// Credit limit and credit used must each lie within ±999,999,999,999.99. Values beyond that,
// infinite values and NaN are refused, naming the field, before anything is queued, while the
// exact bound is accepted. The accepted customer is then found with the store cleared and still
// offline, with its value unchanged.
TEST_F(LojaClientes, AmountsBeyondTheLimitAreRefusedBeforeAnythingIsSentOrQueued) {
    Carregar(TListaJson().Objeto(Linha("ana", "Ana Ribeiro")));
    ModoSemInternet = true;
    const std::string limite = ": valor fora do limite (até 999.999.999.999,99).";
    const struct {
        double Limite, Usado;
        std::string Erro;  // empty: accepted
    } casos[] = {
        {18446744073709551616.0, 0, "Limite de crédito" + limite},
        {-1e12, 0, "Limite de crédito" + limite},
        {std::nan(""), 0, "Limite de crédito" + limite},
        {0, HUGE_VAL, "Crédito usado" + limite},
        {999999999999.99, -999999999999.99, ""},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.Erro);
        TCli c = Cliente("Bia");
        c.limite_credito = caso.Limite;
        c.credito_usado = caso.Usado;
        const size_t naFila = ItensFila().size();
        std::string erro;
        EXPECT_EQ(SalvarCliente(c, true, erro), caso.Erro.empty());
        EXPECT_EQ(erro, caso.Erro);
        EXPECT_EQ(ItensFila().size(), naFila + (caso.Erro.empty() ? 1 : 0));
    }
    EXPECT_EQ(Api->ContarRequisicoes(), 0u);
    // What was kept reads back from the copy.
    CadastroClientes().Limpar();
    TClis lista;
    bool temMais = false;
    std::string erro;
    ASSERT_TRUE(BuscarClientes("Bia", 0, lista, temMais, erro)) << erro;
    ASSERT_EQ(lista.size(), 1u);
    EXPECT_EQ(lista[0].limite_credito, 999999999999.99);
}

// The list was never loaded, so the save goes straight to the server. The body must trim the name
// and city, keep only the digits of the contact and postcode, strip the document's mask,
// upper-case uf, write empty texts as null and the limit with two decimals, and end with
// empresa_id. The new id comes from the reply, and after the save one notice POST reaches the Site
// server.
TEST_F(LojaClientes, DirectSavesBeforeTheFirstSearchSendTheBodyInMemberOrder) {
    Api->Responder("POST", "/rest/v1/clientes?select=id", 201, R"([{"id":"srv-1"}])");
    TCli c = Cliente("  Bia Lima ");
    c.contato = "(11) 98765-4321";
    c.cpf_cnpj = "529.982.247-25";
    c.cep = "01310-100";
    c.uf = "sp";
    c.cidade = " São Paulo ";
    c.limite_credito = 150;
    std::string erro;
    ASSERT_TRUE(SalvarCliente(c, true, erro)) << erro;
    EXPECT_EQ(c.id, "srv-1");
    EXPECT_FALSE(ClienteFicouNaFila());
    auto req = Api->Requisicoes();
    ASSERT_EQ(req.size(), 1u);
    EXPECT_EQ(req[0].Cabecalho("Prefer"), "return=representation");
    EXPECT_EQ(
        req[0].Corpo,
        R"({"nome":"Bia Lima","nome_fantasia":null,"contato":"11987654321","email":null,"cpf_cnpj":"52998224725","inscricao_estadual":null,"cep":"01310100","logradouro":null,"numero":null,"complemento":null,"bairro":null,"cidade":"São Paulo","uf":"SP","limite_credito":150.00,"ativo":true,"empresa_id":"emp-1"})");
    AguardarAvisos();
    EXPECT_EQ(Site->ContarRequisicoes("POST", "/api/pdv/cliente"), 1u);

    // An edit: no company member, limits with two decimals whatever their sign.
    Api->EsquecerRequisicoes();
    // The edit reuses the id from the creation, targets it by id and company in the path, and asks
    // for a minimal reply.
    Api->Responder("PATCH", "/rest/v1/clientes", 204, "");
    c.limite_credito = -20.5;
    c.ativo = false;
    c.cpf_cnpj = "12.abc.345/01de-35";  // a CNPJ with letters is stored with them
    ASSERT_TRUE(SalvarCliente(c, false, erro)) << erro;
    req = Api->Requisicoes();
    ASSERT_EQ(req.size(), 1u);
    EXPECT_NE(req[0].Corpo.find(R"("cpf_cnpj":"12ABC34501DE35")"), std::string::npos)
        << req[0].Corpo;
    EXPECT_EQ(req[0].Caminho, "/rest/v1/clientes?id=eq.srv-1&empresa_id=eq.emp-1");
    EXPECT_EQ(req[0].Cabecalho("Prefer"), "return=minimal");
    EXPECT_NE(req[0].Corpo.find(R"("limite_credito":-20.50,"ativo":false})"), std::string::npos)
        << req[0].Corpo;
    EXPECT_EQ(req[0].Corpo.find("empresa_id"), std::string::npos);
}

// A 409 carrying code 23505, or a 400 whose message says duplicate key, means a duplicate
// document. A creation's message adds the hint to search and an edit's does not. A 201 whose body
// is not a one-row list carrying an id fails the creation.
TEST_F(LojaClientes, DirectSaveRefusals) {
    struct TCaso {
        bool Novo;
        int Status;
        std::string Corpo;
        std::string Erro;
    };
    const TCaso casos[] = {
        {true, 409, R"({"code":"23505","message":"x"})",
         "Já existe cliente com esse CPF/CNPJ. Busque pelo documento."},
        {true, 400, R"({"message":"Duplicate key"})",
         "Já existe cliente com esse CPF/CNPJ. Busque pelo documento."},
        {false, 409, R"({"code":"23505"})", "Já existe cliente com esse CPF/CNPJ."},
        {true, 201, "[]", "Não consegui criar o cliente."},
        {true, 201, R"({"id":"x"})", "Não consegui criar o cliente."},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.Corpo);
        Api->Responder(caso.Novo ? "POST" : "PATCH", "/rest/v1/clientes", caso.Status, caso.Corpo);
        TCli c = Cliente("Bia");
        c.id = caso.Novo ? "" : "srv-1";
        std::string erro;
        EXPECT_FALSE(SalvarCliente(c, caso.Novo, erro));
        EXPECT_EQ(erro, caso.Erro);
    }
}

// Offline, a save needs the list in memory; a copy file on disk is not enough, and no queue file
// is created.
TEST_F(LojaClientes, OfflineBeforeAnySearchASaveFailsEvenWithACopyOnDisk) {
    ASSERT_TRUE(
        GravarArquivoAtomico(PastaDados() + "clientes-emp-1.json", R"([{"id":"a","nome":"Ana"}])"));
    ModoSemInternet = true;
    TCli c = Cliente("Bia");
    std::string erro;
    EXPECT_FALSE(SalvarCliente(c, true, erro));
    EXPECT_EQ(erro, "Modo sem internet.");
    EXPECT_FALSE(fs::exists(CaminhoFila()));
}

TEST_F(LojaClientes, WithTheListInMemorySavesAreQueuedAndKeptLocally) {
    Carregar(TListaJson().Objeto(Linha("a", "Ana")));
    ModoSemInternet = true;

    TCli c = Cliente("Bia");
    c.limite_credito = 150;
    std::string erro;
    // The offline creation gets a locally made id of 36 lowercase hex digits and hyphens. It
    // queues a POST whose body ends with empresa_id and that id, and the new row goes to the end
    // of the list.
    ASSERT_TRUE(SalvarCliente(c, true, erro)) << erro;
    EXPECT_TRUE(ClienteFicouNaFila());
    ASSERT_EQ(c.id.size(), 36u);
    EXPECT_EQ(c.id.find_first_not_of("0123456789abcdef-"), std::string::npos);
    const std::string campos =
        R"("nome":"Bia","nome_fantasia":null,"contato":null,"email":null,"cpf_cnpj":null,"inscricao_estadual":null,"cep":null,"logradouro":null,"numero":null,"complemento":null,"bairro":null,"cidade":null,"uf":null,"limite_credito":150.00,"ativo":true)";
    EXPECT_EQ(ItensFila(),
              (std::vector<TItem>{{"clientes", c.id, "POST",
                                   campos + R"(,"empresa_id":"emp-1","id":")" + c.id + "\""}}));
    EXPECT_EQ(Ids(Buscar("")), (std::vector<std::string>{"a", c.id}));  // at the end

    // Edited before the queue sent it: still one creation, with the new values.
    c.nome = "Bia Lima";
    // novo is false here, yet the queued POST is rewritten in place, so the queue still holds one
    // creation.
    ASSERT_TRUE(SalvarCliente(c, false, erro)) << erro;
    auto itens = ItensFila();
    ASSERT_EQ(itens.size(), 1u);
    EXPECT_EQ(itens[0].Metodo, "POST");
    EXPECT_NE(itens[0].Corpo.find(R"("nome":"Bia Lima")"), std::string::npos);
    EXPECT_EQ(Buscar("lima").size(), 1u);

    // A customer from the server is patched.
    TCli a = Cliente("Ana Maria");
    // A customer that came from the server is queued as a PATCH whose body, like a direct edit's,
    // has no empresa_id.
    a.id = "a";
    ASSERT_TRUE(SalvarCliente(a, false, erro)) << erro;
    itens = ItensFila();
    ASSERT_EQ(itens.size(), 2u);
    EXPECT_EQ(itens[1].Id, "a");
    EXPECT_EQ(itens[1].Metodo, "PATCH");
    EXPECT_EQ(itens[1].Corpo.find("empresa_id"), std::string::npos);
    EXPECT_EQ(Api->ContarRequisicoes(), 0u);

    // The copy file holds the changes and, like every file of the data folder, is 0600.
    const std::string copia = PastaDados() + "clientes-emp-1.json";
    EXPECT_NE(LerArquivoTexto(copia).find("Ana Maria"), std::string::npos);
    struct stat st {};
    ASSERT_EQ(::stat(copia.c_str(), &st), 0);
    // Only the permission bits are compared: read and write for the owner, nothing for group or
    // others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // Online again, the queue reaches the server.
    ModoSemInternet = false;
    Api->Responder("POST", "/rest/v1/clientes", 201, "");
    Api->Responder("PATCH", "/rest/v1/clientes", 204, "");
    // With both methods scripted to succeed, the sender is started and awaited, and the queue file
    // must end empty.
    IniciarEnvioFila();
    AguardarEnvioFila();
    EXPECT_TRUE(ItensFila().empty());
}

// The list is not in memory, so the edit of srv-1 goes straight to the server. Afterwards only
// srv-2's entry remains, because its send gets no answer.
TEST_F(LojaClientes, ADirectEditClearsTheQueuedChangesOfThatCustomer) {
    ASSERT_TRUE(EnfileirarAlteracao("clientes", "srv-1", "PATCH", R"("nome":"Velho")"));
    ASSERT_TRUE(EnfileirarAlteracao("clientes", "srv-2", "PATCH", R"("nome":"Outro")"));
    Api->Responder("PATCH", "/rest/v1/clientes?id=eq.srv-1&empresa_id=eq.emp-1", 204, "");
    Api->Responder("PATCH", "/rest/v1/clientes?id=eq.srv-2&empresa_id=eq.emp-1", SemResposta());
    TCli c = Cliente("Novo");
    c.id = "srv-1";
    std::string erro;
    ASSERT_TRUE(SalvarCliente(c, false, erro)) << erro;
    AguardarEnvioFila();
    const auto itens = ItensFila();
    ASSERT_EQ(itens.size(), 1u);
    EXPECT_EQ(itens[0].Id, "srv-2");
}

// Switching company empties the list. Offline, with no copy for emp-2, the search fails; emp-1's
// copy is left as it was, and no emp-2 copy is written.
TEST_F(LojaClientes, AnotherCompanyEmptiesTheListAndNeverGetsItsCopy) {
    Carregar(TListaJson().Objeto(Linha("a", "Ana")));
    const std::string copia1 = LerArquivoTexto(PastaDados() + "clientes-emp-1.json");
    DefinirEmpresaId("emp-2");
    EXPECT_FALSE(CadastroClientes().NaMemoria());
    EXPECT_TRUE(CadastroClientes().Registros().empty());
    ModoSemInternet = true;
    TClis lista;
    bool mais = false;
    std::string erro;
    EXPECT_FALSE(BuscarClientes("", 0, lista, mais, erro));
    EXPECT_TRUE(lista.empty());
    EXPECT_EQ(LerArquivoTexto(PastaDados() + "clientes-emp-1.json"), copia1);
    EXPECT_FALSE(fs::exists(PastaDados() + "clientes-emp-2.json"));
}

// The sample shop holds 8 customers. A query matching none returns nothing with mais false, a
// start of 30 is past the end, and a save adds a ninth. ReiniciarLojaExemplo drops the added
// customers before the postcode and CNPJ lookups, which also answer from samples.
TEST_F(LojaClientes, DemoModeAnswersWithFixturesAndSendsNothing) {
    DefinirModoDemo(true);
    ReiniciarLojaExemplo();
    bool mais = true;
    EXPECT_TRUE(Buscar("qualquer coisa", 0, &mais).empty());
    EXPECT_FALSE(mais);
    EXPECT_EQ(Buscar("", 0, &mais).size(), 8u);
    EXPECT_TRUE(Buscar("", 30, &mais).empty());
    TCli c = Cliente("Cliente Novo");
    std::string erro;
    EXPECT_TRUE(SalvarCliente(c, true, erro));
    EXPECT_EQ(Buscar("", 0, &mais).size(), 9u);
    TCli semNome = Cliente("");
    EXPECT_FALSE(SalvarCliente(semNome, true, erro)) << "checked as the real save";
    // A CNPJ with letters finds its customer there too, masked or bare.
    TCli letras = Cliente("Armazém das Letras");
    letras.cpf_cnpj = "12.ABC.345/01DE-35";
    ASSERT_TRUE(SalvarCliente(letras, true, erro)) << erro;
    for (const char* q : {"12.ABC.345/01DE-35", "12abc34501de35"}) {
        const TClis achados = Buscar(q);
        ASSERT_EQ(achados.size(), 1u) << q;
        EXPECT_EQ(achados[0].nome, "Armazém das Letras") << q;
    }
    ReiniciarLojaExemplo();
    std::string rua, bairro, cidade, uf;
    EXPECT_TRUE(BuscarCep("01310-100", rua, bairro, cidade, uf));
    TCnpjDados dados;
    EXPECT_TRUE(ConsultarCnpj("11.222.333/0001-81", dados, erro));
    EXPECT_TRUE(dados.ativa);
    DefinirModoDemo(false);
    EXPECT_EQ(Api->ContarRequisicoes() + Site->ContarRequisicoes(), 0u);
}

// ----- postcode

TEST_F(LojaClientes, PostcodeLookup) {
    struct TCaso {
        const char* Cep;
        int Status;
        std::string Corpo;
        bool Ok;
        const char* Cidade;
        size_t Pedidos;
    };
    const std::string completo =
        R"({"cep":"01310-100","logradouro":"Avenida Paulista","bairro":"Bela Vista","localidade":"São Paulo","uf":"SP"})";
    // A postcode needs exactly 8 digits once the mask is removed, or nothing is requested, and the
    // request path uses the bare digits. A reply counts only when it has a city. An erro flag,
    // true or "true", an empty city, a non-200 status or a non-object body all fail. Every output
    // starts as x, so a failure must clear the street, district and state.
    const TCaso casos[] = {
        {"0131010", 200, completo, false, "", 0},
        {"013101000", 200, completo, false, "", 0},
        {"01310-100", 200, completo, true, "São Paulo", 1},
        {"01310100", 200, R"({"erro":true})", false, "", 1},
        {"01310100", 200, R"({"erro":"true","localidade":"X"})", false, "", 1},
        {"01310100", 200, R"({"localidade":"Cidade Pequena","uf":"MG"})", true, "Cidade Pequena",
         1},
        {"01310100", 200, R"({"logradouro":"","localidade":""})", false, "", 1},
        {"01310100", 400, completo, false, "", 1},
        {"01310100", 200, "[1]", false, "", 1},
        {"01310100", 200, "<html>", false, "", 1},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(std::string(caso.Cep) + " " + caso.Corpo);
        Site->EsquecerRequisicoes();
        // Answers given for one path are used in order: script only what will be asked.
        if (caso.Pedidos) Site->Responder("GET", "/ws/01310100/json/", caso.Status, caso.Corpo);
        std::string rua = "x", bairro = "x", cidade = "x", uf = "x";
        EXPECT_EQ(BuscarCep(caso.Cep, rua, bairro, cidade, uf), caso.Ok);
        EXPECT_EQ(cidade, caso.Cidade);
        if (!caso.Ok) {
            EXPECT_EQ(rua + bairro + uf, "");
        }
        EXPECT_EQ(Site->ContarRequisicoes(), caso.Pedidos);
    }
}

// The postcode lookup still goes out in offline mode and sends neither the Authorization nor the
// apikey header. A dot in the postcode is stripped like the hyphen, and no answer makes the lookup
// fail.
TEST_F(LojaClientes, PostcodeLookupGoesOutOfflineWithoutTheSessionsCredentials) {
    ModoSemInternet = true;
    Site->Responder("GET", "/ws/01310100/json/", 200,
                    R"({"logradouro":"Rua A","bairro":"B","localidade":"C","uf":"SP"})");
    std::string rua, bairro, cidade, uf;
    ASSERT_TRUE(BuscarCep("01310.100", rua, bairro, cidade, uf));
    EXPECT_EQ(rua + "|" + bairro + "|" + cidade + "|" + uf, "Rua A|B|C|SP");
    const auto req = Site->Requisicoes();
    ASSERT_EQ(req.size(), 1u);
    EXPECT_FALSE(req[0].TemCabecalho("Authorization"));
    EXPECT_FALSE(req[0].TemCabecalho("apikey"));

    Site->Responder("GET", "/ws/01310100/json/", SemResposta());
    EXPECT_FALSE(BuscarCep("01310100", rua, bairro, cidade, uf));
}

// ----- CNPJ

TEST_F(LojaClientes, CnpjCheckDigitsAreCheckedBeforeAnyRequest) {
    // Wrong check digits, 13 digits, empty text and a letter CNPJ ending 53 instead of 35 all give
    // the same message, and the Site server sees no request.
    for (const char* cnpj :
         {"11111111111111", "11.222.333/0001-82", "1122233300018", "", "12.ABC.345/01DE-53"}) {
        SCOPED_TRACE(cnpj);
        TCnpjDados dados;
        std::string erro;
        EXPECT_FALSE(ConsultarCnpj(cnpj, dados, erro));
        EXPECT_EQ(erro, "Esse CNPJ não existe: os dois últimos números não fecham com o resto.");
    }
    EXPECT_EQ(Site->ContarRequisicoes(), 0u);
}

// A success needs ok true and a non-empty dados.nome; ativa comes from situacao ATIVA or from an
// ativa member. A failure shows the server's erro text whenever there is one, whatever the status,
// and the fixed fallback otherwise. ok true without a usable name fails with no text. In every
// case the request body carries the bare 14 digits.
TEST_F(LojaClientes, CnpjReplies) {
    const std::string falhou = "Não consegui consultar o CNPJ agora. Preencha à mão.";
    struct TCaso {
        int Status;
        std::string Corpo;
        bool Ok;
        std::string Erro;
        const char* Nome;
        bool Ativa;
    };
    const TCaso casos[] = {
        {200,
         R"({"ok":true,"dados":{"nome":"Empresa X","fantasia":"X","situacao":"ATIVA","cep":"01310100","cidade":"São Paulo","uf":"SP"}})",
         true, "", "Empresa X", true},
        {200, R"({"ok":true,"dados":{"nome":"Y","ativa":false}})", true, "", "Y", false},
        {200, R"({"ok":true,"dados":{"nome":""}})", false, "", "", true},
        {200, R"({"ok":true})", false, "", "", false},
        {200, R"({"ok":false,"erro":"CNPJ não encontrado. Preencha à mão."})", false,
         "CNPJ não encontrado. Preencha à mão.", "", false},
        {200, R"({"ok":false,"erro":""})", false, falhou, "", false},
        {500, R"({"erro":"Falha na Receita. Preencha à mão."})", false,
         "Falha na Receita. Preencha à mão.", "", false},
        {200, "<html>", false, falhou, "", false},
        {200, "[]", false, falhou, "", false},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.Corpo);
        Site->EsquecerRequisicoes();
        Site->Responder("POST", "/api/pdv/cnpj", caso.Status, caso.Corpo);
        TCnpjDados dados;
        std::string erro;
        EXPECT_EQ(ConsultarCnpj("11.222.333/0001-81", dados, erro), caso.Ok);
        EXPECT_EQ(erro, caso.Erro);
        EXPECT_EQ(dados.nome, caso.Nome);
        EXPECT_EQ(dados.ativa, caso.Ativa);
        const auto req = Site->Requisicoes();
        ASSERT_EQ(req.size(), 1u);
        EXPECT_EQ(req[0].Corpo, R"({"cnpj":"11222333000181"})");
    }

    // A CNPJ with letters is asked as it is.
    Site->EsquecerRequisicoes();
    // A CNPJ with letters is sent without its mask and in upper case.
    Site->Responder("POST", "/api/pdv/cnpj", 200, R"({"ok":true,"dados":{"nome":"Nova"}})");
    {
        TCnpjDados dados;
        std::string erro;
        EXPECT_TRUE(ConsultarCnpj("12.ABC.345/01DE-35", dados, erro)) << erro;
        ASSERT_EQ(Site->Requisicoes().size(), 1u);
        EXPECT_EQ(Site->Requisicoes()[0].Corpo, R"({"cnpj":"12ABC34501DE35"})");
    }

    // No answer gives the no-internet message rather than the generic fallback.
    Site->Responder("POST", "/api/pdv/cnpj", SemResposta());
    TCnpjDados dados;
    std::string erro;
    EXPECT_FALSE(ConsultarCnpj("11222333000181", dados, erro));
    EXPECT_EQ(erro, "Sem internet para consultar o CNPJ. Preencha à mão.");
}

}  // namespace teste_uclientes
