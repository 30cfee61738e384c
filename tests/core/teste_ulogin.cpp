// The sign-in's requests and refusals, online and offline.
#include "backend_teste.h"
#include "core/uarquivos.h"
#include "core/ulogin.h"
#include "core/usessaolocal.h"

#include <gtest/gtest.h>

#include <filesystem>

// Everything of this file lives in its own namespace, so that files compiled together
// never see each other's helpers.
namespace teste_ulogin {

using namespace ov;
using namespace ov::teste;

const std::string kCpf = "/rest/v1/rpc/email_por_cpf";
const std::string kSenha = "/auth/v1/token?grant_type=password";
const std::string kEmpresas = "/rest/v1/usuarios_empresa";
// The shop lookup as sent: the signed-in user's id is appended percent-encoded.
const std::string kConsultaEmpresas =
    "/rest/v1/usuarios_empresa?select=papel,empresa_id,empresas(nome,nome_fantasia)&user_id=eq.";

// The user id holds a space, a slash and an accented letter, so the shop lookup must encode it: "u
// 1/á" becomes "u%201%2F%C3%A1", with á as UTF-8 bytes C3 A1.
const char* kRespostaSenha =
    R"({"access_token":"acesso-1","refresh_token":"r1","user":{"id":"u 1/á","email":"x"}})";

// A scripted answer that drops the connection instead of replying, so the client gets no answer at
// all.
TRespostaSimulada Queda() {
    TRespostaSimulada r;
    r.Derrubar = true;
    return r;
}

class Login : public TTesteBackend {
protected:
    // A fresh stand-in: scripted answers of one path queue up, so a new script needs a new one.
    void TrocarServidor() {
        // The configuration is reloaded after the variable changes, so the sign-in code uses the
        // new server's address.
        Api = std::make_unique<TServidorSimulado>();
        ::setenv("ORVALIS_API_URL", Api->Endereco().c_str(), 1);
        RecarregarConfiguracao();
    }

    // Scripts the three answers of a successful CPF sign-in; papel lets a test pick the role
    // stored for the shop.
    void ResponderDono(const std::string& papel = "dono") {
        Api->Responder("POST", kCpf, 200, R"("dona@loja.com.br")");
        // The grant is scripted on the path without its query string, while requests go to kSenha
        // with it.
        Api->Responder("POST", "/auth/v1/token", 200, kRespostaSenha);
        Api->Responder("GET", kEmpresas, 200,
                       R"([{"papel":")" + papel +
                           R"(","empresa_id":"emp-1","empresas":{"nome":"Mercado Ltda",)"
                           R"("nome_fantasia":"Mercado Bom Preço"}}])");
    }
};

TEST_F(Login, CpfSignInSendsThreeRequestsAndKeepsTheSession) {
    ResponderDono();
    // Set beforehand so the test can show that an online sign-in clears it.
    ModoSemInternet = true;  // signing in always tries the backend
    // Spaces around the login are trimmed, and the CPF's dots and dash are dropped before the
    // lookup, giving "12345678901".
    const TResultadoLogin r = EntrarComLogin("  123.456.789-01 ", "segredo");
    ASSERT_EQ(r.Desfecho, TDesfechoLogin::Entrou) << r.Mensagem;
    EXPECT_EQ(r.Mensagem, "");

    const auto reqs = Api->Requisicoes();
    ASSERT_EQ(reqs.size(), 3u);
    EXPECT_EQ(reqs[0].Metodo, "POST");
    EXPECT_EQ(reqs[0].Caminho, kCpf);
    EXPECT_EQ(reqs[0].Corpo, R"({"p_digitos":"12345678901"})");
    EXPECT_EQ(reqs[0].Cabecalho("Authorization"), "Bearer " + kChaveTeste);
    EXPECT_FALSE(reqs[0].TemCabecalho("Prefer"));
    EXPECT_EQ(reqs[1].Metodo, "POST");
    EXPECT_EQ(reqs[1].Caminho, kSenha);
    EXPECT_EQ(reqs[1].Corpo, R"({"email":"dona@loja.com.br","password":"segredo"})");
    EXPECT_EQ(reqs[1].Cabecalho("Authorization"), "Bearer " + kChaveTeste);
    EXPECT_EQ(reqs[2].Metodo, "GET");
    EXPECT_EQ(reqs[2].Caminho, kConsultaEmpresas + "u%201%2F%C3%A1");
    // The shop lookup carries the access token from the grant, not the public key used by the
    // first two requests.
    EXPECT_EQ(reqs[2].Cabecalho("Authorization"), "Bearer acesso-1");
    EXPECT_FALSE(reqs[2].TemCabecalho("Prefer"));

    const TSessao s = LerSessao();
    EXPECT_EQ(s.TokenAcesso, "acesso-1");
    EXPECT_EQ(s.TokenRenovacao, "r1");
    EXPECT_EQ(s.UsuarioId, "u 1/á");
    EXPECT_EQ(s.UsuarioEmail, "dona@loja.com.br");
    EXPECT_EQ(s.EmpresaId, "emp-1");
    EXPECT_EQ(s.EmpresaNome, "Mercado Bom Preço");
    EXPECT_EQ(s.PapelUsuario, "dono");
    EXPECT_FALSE(ModoSemInternet.load());
    EXPECT_FALSE(SemConexao.load());

    // The login as typed (trimmed) for the next start; the saved session for the next time.
    EXPECT_EQ(LerArquivoTexto(CaminhoUltimoLogin()), "123.456.789-01\n");
    EXPECT_EQ(LerUltimoLogin(), "123.456.789-01");
    // With memory cleared, the saved file alone must accept the CPF typed as bare digits.
    ZerarSessao();
    std::string msg;
    EXPECT_TRUE(VerificarLoginLocal("12345678901", "segredo", msg));

    // The sign-in set the renewal hook: the next refresh token reaches the file.
    TrocarServidor();
    ResponderDono();
    ASSERT_TRUE(EntrarComLogin("123.456.789-01", "segredo").Entrou());
    Api->Responder("POST", "/auth/v1/token", 200, R"({"access_token":"a2","refresh_token":"r2"})");
    ASSERT_TRUE(RenovarToken());
    const std::string arquivo = LerArquivoTexto(CaminhoSessaoLocal());
    TDocumentoJson doc;
    ASSERT_TRUE(doc.Analisar(arquivo));
    // The file keeps the session protected under "dados"; once unprotected it must hold the
    // refresh token "r2" from the renewal.
    EXPECT_NE(DesprotegerTexto(LerTextoJson(doc.Raiz(), "dados")).find(R"("refresh":"r2")"),
              std::string::npos);
}

TEST_F(Login, EmailGoesStraightToThePasswordGrant) {
    ResponderDono();
    const TResultadoLogin r = EntrarComLogin(" Dona@Loja.com.br ", "segredo");
    ASSERT_EQ(r.Desfecho, TDesfechoLogin::Entrou) << r.Mensagem;
    const auto reqs = Api->Requisicoes();
    // An e-mail skips the CPF lookup, leaving two requests: the grant and the shop lookup.
    ASSERT_EQ(reqs.size(), 2u);
    // Trimmed, not lower-cased.
    EXPECT_EQ(reqs[0].Corpo, R"({"email":"Dona@Loja.com.br","password":"segredo"})");
    EXPECT_EQ(UsuarioEmail(), "Dona@Loja.com.br");
    EXPECT_EQ(LerUltimoLogin(), "Dona@Loja.com.br");
}

// Requisicoes says how far each refusal gets: 0 is refused before any request, 1 stops after the
// CPF lookup or the grant, 2 stops at the shop lookup.
TEST_F(Login, RefusalsAndTheirTexts) {
    struct Caso {
        const char* Nome;
        const char* Login;
        const char* Senha;
        int StatusCpf;
        const char* CorpoCpf;
        int StatusSenha;
        const char* CorpoSenha;
        int StatusEmpresas;
        const char* CorpoEmpresas;
        const char* Mensagem;
        size_t Requisicoes;
    } casos[] = {
        {"empty login", "  ", "x", 200, "", 200, "", 200, "", kMsgDigiteLoginSenha, 0},
        {"empty password", "a@b.c", "", 200, "", 200, "", 200, "", kMsgDigiteLoginSenha, 0},
        {"10-digit CPF", "123.456.789-0", "x", 200, "", 200, "", 200, "", kMsgCpfIncorreto, 0},
        {"CPF not found", "12345678901", "x", 200, "null", 200, "", 200, "", kMsgCpfIncorreto, 1},
        {"CPF lookup refused", "12345678901", "x", 404, "{}", 200, "", 200, "", kMsgCpfIncorreto,
         1},
        {"CPF lookup not JSON", "12345678901", "x", 200, "dona@loja", 200, "", 200, "",
         kMsgCpfIncorreto, 1},
        {"wrong password", "a@b.c", "x", 200, "", 400, R"({"error":"invalid_grant"})", 200, "",
         kMsgSenhaIncorreta, 1},
        // An accepted password whose answer cannot be read is no wrong password.
        {"grant without token", "a@b.c", "x", 200, "", 200, R"({"user":{"id":"u"}})", 200, "",
         kMsgRespostaInesperadaLogin, 1},
        {"grant without user", "a@b.c", "x", 200, "", 200, R"({"access_token":"t"})", 200, "",
         kMsgRespostaInesperadaLogin, 1},
        {"grant not JSON", "a@b.c", "x", 200, "", 200, "<html>", 200, "",
         kMsgRespostaInesperadaLogin, 1},
        {"no shop", "a@b.c", "x", 200, "", 200, kRespostaSenha, 200, "[]", kMsgSemLoja, 2},
        {"shop lookup refused", "a@b.c", "x", 200, "", 200, kRespostaSenha, 403, "[]", kMsgSemLoja,
         2},
        {"row without company", "a@b.c", "x", 200, "", 200, kRespostaSenha, 200,
         R"([{"papel":"dono"}])", kMsgSemLoja, 2},
        {"operator", "a@b.c", "x", 200, "", 200, kRespostaSenha, 200,
         R"([{"papel":"Vendedor","empresa_id":"emp-1"}])", kMsgOperadorCaixa, 2},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nome);
        TrocarServidor();
        ZerarSessao();
        // An old refresh token is seeded so that refusals at the shop lookup can be seen to clear
        // it.
        DefinirTokenRenovacao("antigo");
        Api->Responder("POST", kCpf, c.StatusCpf, c.CorpoCpf);
        Api->Responder("POST", "/auth/v1/token", c.StatusSenha, c.CorpoSenha);
        Api->Responder("GET", kEmpresas, c.StatusEmpresas, c.CorpoEmpresas);
        const TResultadoLogin r = EntrarComLogin(c.Login, c.Senha);
        EXPECT_EQ(r.Desfecho, TDesfechoLogin::Recusado);
        EXPECT_EQ(r.Mensagem, c.Mensagem);
        EXPECT_TRUE(r.Erro);
        EXPECT_EQ(Api->ContarRequisicoes(), c.Requisicoes);
        EXPECT_EQ(TokenAcesso(), "");
        if (c.Requisicoes >= 2) {
            EXPECT_EQ(TokenRenovacao(), "");
        }
        // No refusal leaves a session file or a last-login file behind.
        EXPECT_FALSE(std::filesystem::exists(CaminhoSessaoLocal()));
        EXPECT_FALSE(std::filesystem::exists(CaminhoUltimoLogin()));
    }
}

// The grant succeeds but the shop lookup gets no answer: the message is the no-connection text,
// not "no shop", and the access token is dropped.
TEST_F(Login, NoAnswerToTheShopLookup) {
    Api->Responder("POST", "/auth/v1/token", 200, kRespostaSenha);
    Api->Responder("GET", kEmpresas, Queda());
    const TResultadoLogin r = EntrarComLogin("a@b.c", "x");
    EXPECT_EQ(r.Desfecho, TDesfechoLogin::Recusado);
    EXPECT_EQ(r.Mensagem, kMsgSemConexaoServidor);
    EXPECT_EQ(TokenAcesso(), "");
}

// A plain-http address is refused before any request for both login kinds, and the message points
// to https instead of saying there is no connection.
TEST_F(Login, AnAddressRefusedForPlainHttpSaysSoInsteadOfNoConnection) {
    for (const char* login : {"a@b.c", "123.456.789-01"}) {
        ::setenv("ORVALIS_API_URL", "http://servidor.exemplo.com.br", 1);
        RecarregarConfiguracao();
        const TResultadoLogin r = EntrarComLogin(login, "x");
        EXPECT_EQ(r.Desfecho, TDesfechoLogin::Recusado) << login;
        EXPECT_NE(r.Mensagem.find("O endereço do servidor foi recusado"), std::string::npos)
            << r.Mensagem;
        EXPECT_NE(r.Mensagem.find("https://"), std::string::npos) << r.Mensagem;
        EXPECT_EQ(r.Mensagem.find("Sem conexão"), std::string::npos) << r.Mensagem;
    }
    EXPECT_TRUE(Api->Requisicoes().empty());
}

TEST_F(Login, NoAnswerFallsBackToTheSavedLogin) {
    // First an online sign-in, then the backend is gone.
    ResponderDono();
    ASSERT_TRUE(EntrarComLogin("dona@loja.com.br", "segredo").Entrou());
    ZerarSessao();
    TrocarServidor();
    // Every path now drops the connection, so each sign-in falls back to the saved session.
    Api->ResponderPadrao(Queda());

    // A wrong password against the saved login is refused with the mismatch text.
    TResultadoLogin r = EntrarComLogin("dona@loja.com.br", "errada");
    EXPECT_EQ(r.Desfecho, TDesfechoLogin::Recusado);
    EXPECT_EQ(r.Mensagem, kMsgLoginNaoConfere);

    int gancho = 0;
    DefinirAoRenovarToken([&] { ++gancho; });
    // The e-mail typed in another case still matches the saved one.
    r = EntrarComLogin("DONA@loja.com.br", "segredo");
    ASSERT_EQ(r.Desfecho, TDesfechoLogin::EntrouSemInternet) << r.Mensagem;
    EXPECT_EQ(r.Mensagem, kMsgEntrandoSemInternet);
    EXPECT_FALSE(r.Erro);
    EXPECT_TRUE(ModoSemInternet.load());
    EXPECT_TRUE(SemConexao.load());
    EXPECT_EQ(TokenAcesso(), "");
    EXPECT_EQ(TokenRenovacao(), "r1");
    EXPECT_EQ(EmpresaId(), "emp-1");
    // The offline sign-in leaves the renewal hook alone.
    TrocarServidor();
    Api->Responder("POST", "/auth/v1/token", 200, R"({"access_token":"a2"})");
    ASSERT_TRUE(RenovarToken());
    EXPECT_EQ(gancho, 1);

    // A CPF without answer from the lookup: offline too, against a file that holds an e-mail.
    ZerarSessao();
    // With the server stopped the CPF lookup gets no answer, and the saved file holds an e-mail,
    // so the CPF does not match.
    Api->Parar();
    r = EntrarComLogin("123.456.789-01", "segredo");
    EXPECT_EQ(r.Mensagem, kMsgLoginNaoConfere);
}

TEST_F(Login, OfflineOperatorIsRefused) {
    // A session with role "vendedor" is saved, then memory is cleared so only the file knows it.
    AlterarSessao([](TSessao& s) {
        s.TokenRenovacao = "r1";
        s.EmpresaId = "emp-1";
        s.PapelUsuario = "vendedor";
    });
    SalvarSessaoLocal("a@b.c", "x");
    ZerarSessao();
    const TResultadoLogin r = EntrarSemInternet("a@b.c", "x");
    // The offline refusal clears the tokens read from the file and leaves offline mode off.
    EXPECT_EQ(r.Desfecho, TDesfechoLogin::Recusado);
    EXPECT_EQ(r.Mensagem, kMsgOperadorCaixaSemInternet);
    EXPECT_EQ(TokenAcesso(), "");
    EXPECT_EQ(TokenRenovacao(), "");
    EXPECT_FALSE(ModoSemInternet.load());
}

TEST_F(Login, SignOutKeepsTheOfflineSignIn) {
    ResponderDono();
    ASSERT_TRUE(EntrarComLogin("dona@loja.com.br", "segredo").Entrou());
    // Sign-out as the application controller does it.
    AlterarSessao([](TSessao& s) {
        s.TokenAcesso.clear();
        s.TokenRenovacao.clear();
    });
    EsquecerSessao();

    bool offline = false;
    Api->EsquecerRequisicoes();
    // Without a refresh token the session is not resumed, and no request is sent.
    EXPECT_FALSE(RetomarSessao(offline));
    EXPECT_EQ(Api->ContarRequisicoes(), 0u);

    Api->Parar();
    // The saved credentials survive the sign-out, so an offline sign-in still succeeds.
    const TResultadoLogin r = EntrarComLogin("dona@loja.com.br", "segredo");
    EXPECT_EQ(r.Desfecho, TDesfechoLogin::EntrouSemInternet) << r.Mensagem;
}

class UltimoLogin : public TTesteComPasta {};

TEST_F(UltimoLogin, FirstLineTrimmed) {
    // Only the first line is read, trimmed of spaces and the trailing carriage return.
    ASSERT_TRUE(GravarArquivoAtomico(CaminhoUltimoLogin(), "  a@b.c \r\nsegunda\n"));
    EXPECT_EQ(LerUltimoLogin(), "a@b.c");
    std::filesystem::remove(CaminhoUltimoLogin());
    // A missing file reads as an empty login.
    EXPECT_EQ(LerUltimoLogin(), "");
}

}  // namespace teste_ulogin
