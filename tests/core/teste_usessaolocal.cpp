// The saved session: encodings, the password hash, the file's life through sign-in, renewal
// and sign-out, the offline sign-in and the resume at start.
#include "backend_teste.h"
#include "core/uarquivos.h"
#include "core/usessaolocal.h"
#include "platform/uprotecao.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

// Everything of this file lives in its own namespace, so that files compiled together
// never see each other's helpers.
namespace teste_usessaolocal {

using namespace ov;
using namespace ov::teste;

// Tests the session kept on disk: the hex and login helpers, the PBKDF2 hash and salt, then the
// file written by SalvarSessaoLocal, rewritten by AtualizarSessaoLocal and EsquecerSessao, checked
// by VerificarLoginLocal and read back by RetomarSessao at start. Fixture tests run on
// TTesteBackend, whose Api double records requests and serves canned answers. DefinirSessaoDono
// fills the in-memory session before a save, and LerConteudo reads the file back with "dados"
// unsealed. The constant is the exact path and query the resume must post to.
const std::string kTokenRenovar = "/auth/v1/token?grant_type=refresh_token";

// Sets every field the saved file is checked against, plus an access token that must never reach
// the file.
void DefinirSessaoDono() {
    AlterarSessao([](TSessao& s) {
        s.TokenAcesso = "acesso-1";
        s.TokenRenovacao = "r1";
        s.UsuarioId = "u-1";
        s.UsuarioEmail = "dona@loja.com.br";
        s.EmpresaId = "emp-1";
        s.EmpresaNome = "Mercado Bom Preço";
        s.PapelUsuario = "dono";
    });
}

// The file's members and the opened "dados".
struct TConteudo {
    bool Lembrar = false;
    std::string Usuario, Sal, Hash, Dados, Aberto;
};

// Rereads and parses the file on every call, so each result reflects the latest write. It uses
// EXPECT rather than ASSERT so that it still returns a value. "lembrar" reads as false when the
// member is absent.
TConteudo LerConteudo() {
    TConteudo c;
    TDocumentoJson doc;
    EXPECT_TRUE(doc.Analisar(LerArquivoTexto(CaminhoSessaoLocal())));
    c.Lembrar = LerLogicoJson(doc.Raiz(), "lembrar", false);
    c.Usuario = LerTextoJson(doc.Raiz(), "usuario");
    c.Sal = LerTextoJson(doc.Raiz(), "sal");
    c.Hash = LerTextoJson(doc.Raiz(), "hash");
    c.Dados = LerTextoJson(doc.Raiz(), "dados");
    // "dados" is stored sealed, and DesprotegerTexto opens it so tests can check the JSON inside.
    c.Aberto = DesprotegerTexto(c.Dados);
    return c;
}

// Within the file, the renewal token sits only inside the sealed "dados", under "refresh".
std::string RefreshGuardado() {
    TDocumentoJson doc;
    EXPECT_TRUE(doc.Analisar(LerConteudo().Aberto));
    return LerTextoJson(doc.Raiz(), "refresh");
}

TEST(SessaoLocalTextos, HexBothWays) {
    // Each byte becomes two lowercase digits, a zero byte included. The input string is built with
    // an explicit size of 4 so that the leading NUL is kept.
    EXPECT_EQ(BytesParaHex(std::string("\x00\x0f\xa5\xff", 4)), "000fa5ff");
    // Decoding accepts both upper and lower case.
    EXPECT_EQ(HexParaBytes("000FA5ff"), std::string("\x00\x0f\xa5\xff", 4));
    EXPECT_EQ(HexParaBytes(""), "");
    EXPECT_EQ(HexParaBytes("abc"), "");  // odd length
    EXPECT_EQ(HexParaBytes("zz"), "");   // not hex
}

// An e-mail is trimmed and lowercased, a number keeps only its digits whatever the separators, and
// text that is neither comes out empty.
TEST(SessaoLocalTextos, NormalizarLogin) {
    struct Caso {
        const char* Login;
        const char* Esperado;
    } casos[] = {
        {"  Dona.Maria@Loja.COM.br ", "dona.maria@loja.com.br"},
        {"123.456.789-01", "12345678901"},
        {" 123 456 789 01\t", "12345678901"},
        {"", ""},
        {"abc", ""},
    };
    // The login is streamed into the failure message so a failing case names itself.
    for (const Caso& c : casos)
        EXPECT_EQ(NormalizarLogin(c.Login), c.Esperado) << c.Login;
}

TEST(SessaoLocalTextos, Pbkdf2PublishedVectors) {
    // PBKDF2-HMAC-SHA512, P = "password", S = "salt" (the vectors published alongside
    // RFC 6070's for SHA-1).
    EXPECT_EQ(Pbkdf2Sha512("password", "salt", 1, 64),
              "867f70cf1ade02cff3752599a3a53dc4af34c7a669815ae5d513554e1c8cf252"
              "c02d470a285a0501bad999bfe943c08f050235d7d68b1da55e63f73b60a57fce");
    // Going from 1 to 4096 iterations changes the whole 64-byte result.
    EXPECT_EQ(Pbkdf2Sha512("password", "salt", 4096, 64),
              "d197b1b33db0143e018b12f3d1d1479e6cdebdcc97c5c0f87f6902e072f457b5"
              "143f30602641b3d55cd335988cb36b84376060ecd532e039b742a239434af2d5");
    // 32 bytes are the first half of the block.
    EXPECT_EQ(Pbkdf2Sha512("password", "salt", 4096, 32),
              "d197b1b33db0143e018b12f3d1d1479e6cdebdcc97c5c0f87f6902e072f457b5");
}

// A salt is 16 random bytes written as 32 lowercase hex digits. The round trip back to the same
// text proves the lowercase, and two calls must differ.
TEST(SessaoLocalTextos, SaltIsRandomHex) {
    const std::string a = GerarSal(), b = GerarSal();
    EXPECT_EQ(a.size(), 32u);
    EXPECT_EQ(HexParaBytes(a).size(), 16u);
    EXPECT_EQ(BytesParaHex(HexParaBytes(a)), a);
    EXPECT_NE(a, b);
}

class SessaoLocal : public TTesteBackend {};

TEST_F(SessaoLocal, SaveWritesTheFileWithoutPasswordOrAccessToken) {
    DefinirSessaoDono();
    SalvarSessaoLocal(" Dona@Loja.com.br ", "segredo-123");
    const std::string texto = LerArquivoTexto(CaminhoSessaoLocal());
    ASSERT_FALSE(texto.empty());
    // The raw file text, not just the parsed members, must not contain the password or the access
    // token.
    EXPECT_EQ(texto.find("segredo-123"), std::string::npos);
    EXPECT_EQ(texto.find("acesso-1"), std::string::npos);
    // rfind at position 0 is a prefix test: the members come in this order and the login is
    // already normalised.
    EXPECT_EQ(texto.rfind(R"({"lembrar":true,"usuario":"dona@loja.com.br","sal":")", 0), 0u);

    const TConteudo c = LerConteudo();
    EXPECT_TRUE(c.Lembrar);
    EXPECT_EQ(c.Sal.size(), 32u);
    // The hash is recomputed from the decoded salt bytes (not the hex text), with 100000
    // iterations and 32 bytes.
    EXPECT_EQ(c.Hash, Pbkdf2Sha512("segredo-123", HexParaBytes(c.Sal), 100000, 32));
    EXPECT_EQ(c.Aberto, R"({"userId":"u-1","email":"dona@loja.com.br","empresaId":"emp-1",)"
                        R"("empresaNome":"Mercado Bom Preço","papel":"dono","refresh":"r1"})");
    EXPECT_EQ(c.Aberto.find("acesso-1"), std::string::npos);
    // Only owner read and write may be set, so any group or other bit fails.
    EXPECT_EQ(
        std::filesystem::status(CaminhoSessaoLocal()).permissions() & std::filesystem::perms::all,
        std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

// Each of the three saves lacks one thing: a company id, a password, or a login that survives
// normalisation. None of them may create the file.
TEST_F(SessaoLocal, NothingSavedWithoutCompanyLoginOrPassword) {
    DefinirSessaoDono();
    DefinirEmpresaId("");
    SalvarSessaoLocal("dona@loja.com.br", "segredo");
    // The company is restored so that the next two saves fail only for their own reason.
    DefinirEmpresaId("emp-1");
    SalvarSessaoLocal("dona@loja.com.br", "");
    SalvarSessaoLocal("abc", "segredo");  // normalises to nothing
    EXPECT_FALSE(std::filesystem::exists(CaminhoSessaoLocal()));
}

TEST_F(SessaoLocal, OfflineSignInMatchesAndRestores) {
    DefinirSessaoDono();
    SalvarSessaoLocal("123.456.789-01", "segredo");
    // Clearing memory makes every field checked below come from the file alone.
    ZerarSessao();

    // msg starts non-empty to prove that a success clears it.
    std::string msg = "x";
    EXPECT_TRUE(VerificarLoginLocal("12345678901", "segredo", msg));
    EXPECT_EQ(msg, "");
    const TSessao s = LerSessao();
    EXPECT_EQ(s.EmpresaId, "emp-1");
    EXPECT_EQ(s.EmpresaNome, "Mercado Bom Preço");
    EXPECT_EQ(s.PapelUsuario, "dono");
    EXPECT_EQ(s.UsuarioId, "u-1");
    EXPECT_EQ(s.UsuarioEmail, "dona@loja.com.br");
    EXPECT_EQ(s.TokenRenovacao, "r1");
    // The access token is never saved, so an offline restore has none.
    EXPECT_EQ(s.TokenAcesso, "");

    // A CPF saved as digits matches when typed with dots and dash, and the other way round.
    SalvarSessaoLocal("12345678901", "segredo");
    EXPECT_TRUE(VerificarLoginLocal(" 123.456.789-01 ", "segredo", msg));

    // An e-mail login typed with capitals matches the saved one.
    DefinirSessaoDono();
    SalvarSessaoLocal("dona@loja.com.br", "segredo");
    EXPECT_TRUE(VerificarLoginLocal("  DONA@Loja.com.BR", "segredo", msg));
}

TEST_F(SessaoLocal, OfflineSignInRefusals) {
    std::string msg;
    // With no file yet, the refusal is the "no saved login" one.
    EXPECT_FALSE(VerificarLoginLocal("dona@loja.com.br", "segredo", msg));
    EXPECT_EQ(msg, kMsgSemLoginGuardado);

    DefinirSessaoDono();
    SalvarSessaoLocal("dona@loja.com.br", "segredo");
    ZerarSessao();
    // The password is compared exactly, and case counts.
    EXPECT_FALSE(VerificarLoginLocal("dona@loja.com.br", "Segredo", msg));
    EXPECT_EQ(msg, kMsgLoginNaoConfere);
    EXPECT_FALSE(VerificarLoginLocal("outra@loja.com.br", "segredo", msg));
    EXPECT_EQ(msg, kMsgLoginNaoConfere);
    EXPECT_EQ(EmpresaId(), "");  // nothing restored on a refusal

    // The file taken to another account: the key that sealed "dados" is not there.
    std::filesystem::remove(CaminhoChaveUsuario());
    // The file is intact, but "dados" cannot be unsealed, which gives its own message.
    EXPECT_FALSE(VerificarLoginLocal("dona@loja.com.br", "segredo", msg));
    EXPECT_EQ(msg, kMsgLoginNaoAbre);

    // A broken file reads as no saved login.
    ASSERT_TRUE(GravarArquivoAtomico(CaminhoSessaoLocal(), "{quebrado"));
    EXPECT_FALSE(VerificarLoginLocal("dona@loja.com.br", "segredo", msg));
    EXPECT_EQ(msg, kMsgSemLoginGuardado);
}

TEST_F(SessaoLocal, RenewalHookAndSignOut) {
    DefinirSessaoDono();
    SalvarSessaoLocal("dona@loja.com.br", "segredo");
    const TConteudo antes = LerConteudo();

    // Only the renewal token changes. Salt, hash and login must come through the rewrite
    // unchanged, or the offline sign-in would break.
    DefinirTokenRenovacao("r2");
    AtualizarSessaoLocal();
    const TConteudo depois = LerConteudo();
    EXPECT_EQ(RefreshGuardado(), "r2");
    EXPECT_TRUE(depois.Lembrar);
    EXPECT_EQ(depois.Sal, antes.Sal);
    EXPECT_EQ(depois.Hash, antes.Hash);
    EXPECT_EQ(depois.Usuario, antes.Usuario);

    // Sign-out: tokens emptied, then the file stops being resumable.
    AlterarSessao([](TSessao& s) {
        s.TokenAcesso.clear();
        s.TokenRenovacao.clear();
    });
    // The tokens are already empty, so the rewrite stores an empty "refresh" alongside "lembrar"
    // false.
    EsquecerSessao();
    EXPECT_FALSE(LerConteudo().Lembrar);
    EXPECT_EQ(RefreshGuardado(), "");
    // lembrar starts true to prove that LerSessaoLocal writes false into it.
    bool lembrar = true;
    EXPECT_FALSE(LerSessaoLocal(lembrar));
    EXPECT_FALSE(lembrar);

    // ...while the offline sign-in still works.
    ZerarSessao();
    std::string msg;
    EXPECT_TRUE(VerificarLoginLocal("dona@loja.com.br", "segredo", msg));
    EXPECT_EQ(EmpresaId(), "emp-1");
}

// Without a file, update and sign-out create nothing.
TEST_F(SessaoLocal, UpdateWithoutFileDoesNothing) {
    DefinirSessaoDono();
    AtualizarSessaoLocal();
    EsquecerSessao();
    EXPECT_FALSE(std::filesystem::exists(CaminhoSessaoLocal()));
    // "[1]" parses but is not an object, and the update must leave it byte for byte.
    ASSERT_TRUE(GravarArquivoAtomico(CaminhoSessaoLocal(), "[1]"));
    AtualizarSessaoLocal();
    EXPECT_EQ(LerArquivoTexto(CaminhoSessaoLocal()), "[1]");
}

TEST_F(SessaoLocal, ConcurrentUpdatesLeaveAWholeFileWithTheLastToken) {
    DefinirSessaoDono();
    SalvarSessaoLocal("dona@loja.com.br", "segredo");
    std::vector<std::thread> fios;
    // 8 threads times 10 updates give 80 rewrites racing each other. The file must stay whole and
    // parseable throughout.
    for (int i = 0; i < 8; ++i)
        fios.emplace_back([i] {
            for (int j = 0; j < 10; ++j) {
                DefinirTokenRenovacao("r-" + std::to_string(i) + "-" + std::to_string(j));
                AtualizarSessaoLocal();
            }
        });
    for (auto& f : fios)
        f.join();
    // The order among the threads is not fixed, so a last single update decides which token must
    // be found.
    DefinirTokenRenovacao("final");
    AtualizarSessaoLocal();
    EXPECT_EQ(RefreshGuardado(), "final");
    std::string msg;
    // Salt and hash survived the race, so the offline sign-in still matches.
    EXPECT_TRUE(VerificarLoginLocal("dona@loja.com.br", "segredo", msg));
}

// ----- resume at start -----

class RetomadaSessao : public TTesteBackend {
protected:
    // Saves an owner session (with the role overridable) and then clears memory, so that each test
    // starts like a fresh program start with only the file on disk.
    void Guardar(const std::string& papel = "dono") {
        DefinirSessaoDono();
        DefinirPapelUsuario(papel);
        SalvarSessaoLocal("dona@loja.com.br", "segredo");
        ZerarSessao();
    }
};

// A key file that is damaged or not privately ours is replaced: the saved session then reads
// as none (nothing is resumed, nothing is sent) and the next sign-in saves a session that works.
TEST_F(RetomadaSessao, ADamagedOrForeignKeyFileReadsAsNoSessionAndTheNextSaveWorks) {
    namespace fs = std::filesystem;
    struct Caso {
        const char* Nome;
        std::function<void(const std::string& chave)> Estragar;
        // Marks a case that can only be set up when running as root.
        bool SoComoRoot = false;
    } casos[] = {
        {"cut short", [](const std::string& chave) { fs::resize_file(chave, 7); }},
        {"garbage",
         [](const std::string& chave) {
             // The same path now holds 100 bytes that are not a valid key.
             std::ofstream(chave, std::ios::trunc) << std::string(100, '\xAB');
         }},
        {"readable by others", [](const std::string& chave) { ::chmod(chave.c_str(), 0644); }},
        {"a link",
         [this](const std::string& chave) {
             // The key moves into the home directory and a symlink takes its place, so the content
             // stays valid while the path becomes a link.
             fs::rename(chave, Home() + "/chave");
             fs::create_symlink(Home() + "/chave", chave);
         }},
        {"someone else's",
         [](const std::string& chave) { ASSERT_EQ(::chown(chave.c_str(), 65534, 65534), 0); },
         true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nome);
        if (c.SoComoRoot && ::geteuid() != 0) continue;  // only root can give a file away
        // Removing the key makes Guardar create a fresh one, so damage from the previous case does
        // not carry over.
        fs::remove(CaminhoChaveUsuario());
        Guardar();
        c.Estragar(CaminhoChaveUsuario());

        bool offline = true;
        // The refusal must come before any request. offline starts true to prove it is set to
        // false.
        EXPECT_FALSE(RetomarSessao(offline));
        EXPECT_FALSE(offline);
        EXPECT_EQ(TokenRenovacao(), "");
        EXPECT_EQ(Api->ContarRequisicoes(), 0u);
        std::string msg;
        EXPECT_FALSE(VerificarLoginLocal("dona@loja.com.br", "segredo", msg));
        EXPECT_EQ(EmpresaId(), "");

        // Signing in with internet again keeps the session on this computer once more.
        Guardar();
        bool lembrar = false;
        // lembrar starts false to prove the read sets it.
        EXPECT_TRUE(LerSessaoLocal(lembrar));
        EXPECT_EQ(RefreshGuardado(), "r1");
        ZerarSessao();
        EXPECT_TRUE(VerificarLoginLocal("dona@loja.com.br", "segredo", msg)) << msg;
        ZerarSessao();
    }
}

TEST_F(RetomadaSessao, MissingFileIsNoResume) {
    bool offline = true;
    // With no file there is no request, and offline is reset to false.
    EXPECT_FALSE(RetomarSessao(offline));
    EXPECT_FALSE(offline);
    EXPECT_EQ(Api->ContarRequisicoes(), 0u);
}

TEST_F(RetomadaSessao, ResumeRotatesTheRefreshToken) {
    Guardar();
    Api->Responder("POST", "/auth/v1/token", 200,
                   R"({"access_token":"acesso-novo","refresh_token":"r-novo"})");
    ModoSemInternet = true;  // even so, the resume goes out
    bool offline = true;
    // ASSERT, because every check below depends on the resume having gone out and succeeded.
    ASSERT_TRUE(RetomarSessao(offline));
    EXPECT_FALSE(offline);
    EXPECT_EQ(TokenAcesso(), "acesso-novo");
    EXPECT_EQ(TokenRenovacao(), "r-novo");
    EXPECT_EQ(EmpresaId(), "emp-1");
    // A successful resume clears all three network flags, including the one set just above.
    EXPECT_FALSE(ModoSemInternet.load());
    EXPECT_FALSE(SemConexao.load());
    EXPECT_FALSE(ForcarRede.load());
    EXPECT_EQ(RefreshGuardado(), "r-novo");

    // The one recorded request posts the stored "r1", with the test key as bearer.
    const auto req = Api->Requisicoes().at(0);
    EXPECT_EQ(req.Metodo, "POST");
    EXPECT_EQ(req.Caminho, kTokenRenovar);
    EXPECT_EQ(req.Corpo, R"({"refresh_token":"r1"})");
    EXPECT_EQ(req.Cabecalho("Authorization"), "Bearer " + kChaveTeste);

    // Later renewals reach the file through the hook.
    Api->Responder("POST", "/auth/v1/token", 200,
                   R"({"access_token":"acesso-3","refresh_token":"r3"})");
    // ASSERT, so the file is only checked after a renewal that succeeded.
    ASSERT_TRUE(RenovarToken());
    EXPECT_EQ(RefreshGuardado(), "r3");
}

TEST_F(RetomadaSessao, RefusedResumeLeavesTheFileUntouched) {
    Guardar();
    const std::string antes = LerArquivoTexto(CaminhoSessaoLocal());
    // A 400 answer leaves both tokens empty in memory and the file untouched.
    Api->Responder("POST", "/auth/v1/token", 400, R"({"error":"invalid_grant"})");
    bool offline = true;
    EXPECT_FALSE(RetomarSessao(offline));
    EXPECT_FALSE(offline);
    EXPECT_EQ(TokenAcesso(), "");
    EXPECT_EQ(TokenRenovacao(), "");
    EXPECT_EQ(LerArquivoTexto(CaminhoSessaoLocal()), antes);

    // A 200 without an access token is no resume either.
    Api->Responder("POST", "/auth/v1/token", 200, R"({"refresh_token":"r9"})");
    // offline keeps the false from the first call, so only the result is checked here.
    EXPECT_FALSE(RetomarSessao(offline));
    EXPECT_EQ(TokenAcesso(), "");
    EXPECT_EQ(TokenRenovacao(), "");
    EXPECT_EQ(LerArquivoTexto(CaminhoSessaoLocal()), antes);
}

TEST_F(RetomadaSessao, WithoutNetworkOpensOffline) {
    Guardar();
    const std::string antes = LerArquivoTexto(CaminhoSessaoLocal());
    TRespostaSimulada queda;
    // The simulated drop fails the request as if there were no network, which is distinct from an
    // error answer.
    queda.Derrubar = true;
    Api->Responder("POST", "/auth/v1/token", queda);
    // offline starts false to prove the resume sets it.
    bool offline = false;
    ASSERT_TRUE(RetomarSessao(offline));
    EXPECT_TRUE(offline);
    EXPECT_TRUE(ModoSemInternet.load());
    EXPECT_TRUE(SemConexao.load());
    EXPECT_FALSE(ForcarRede.load());
    EXPECT_EQ(TokenAcesso(), "");
    // The saved "r1" is kept for a later renewal, while the access token stays empty because none
    // was ever saved.
    EXPECT_EQ(TokenRenovacao(), "r1");
    EXPECT_EQ(EmpresaId(), "emp-1");
    EXPECT_EQ(LerArquivoTexto(CaminhoSessaoLocal()), antes);
}

TEST_F(RetomadaSessao, OperatorAndSignedOutAreNeverResumed) {
    // Any role other than "dono" is refused before any request is sent.
    Guardar("Vendedor");
    bool offline = true;
    EXPECT_FALSE(RetomarSessao(offline));
    EXPECT_FALSE(offline);
    EXPECT_EQ(TokenRenovacao(), "");
    EXPECT_EQ(Api->ContarRequisicoes(), 0u);

    // After sign-out ("lembrar" false) nothing is resumed either.
    Guardar();
    // Refilling the session puts "r1" back, so the sign-out rewrite still stores a refresh token.
    DefinirSessaoDono();
    EsquecerSessao();  // keeps the refresh token here: "lembrar" alone must stop the resume
    ZerarSessao();
    EXPECT_FALSE(RetomarSessao(offline));
    EXPECT_EQ(TokenRenovacao(), "");
    EXPECT_EQ(Api->ContarRequisicoes(), 0u);
}

}  // namespace teste_usessaolocal
