// The response cache: which requests are kept, their file names, size limits, pruning, the
// fall-back after a failure, and whole-file replacement under concurrent reads.
#include "backend_teste.h"
#include "core/uarquivos.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include <sys/stat.h>
#include <utime.h>

// Everything of this file lives in its own namespace, so that files compiled together
// never see each other's helpers.
namespace teste_uapi_copias {

using namespace ov;
using namespace ov::teste;
namespace fs = std::filesystem;

using CopiasResposta = TTesteBackend;

const std::string kCaminho = "/rest/v1/categorias?select=id,nome&empresa_id=eq.emp-1";

size_t ContarCopias() {
    size_t n = 0;
    for (const auto& e : fs::directory_iterator(PastaCopias()))
        if (e.path().extension() == ".json") ++n;
    return n;
}

TEST_F(CopiasResposta, OnlyCompanyGetsOutsideFullLoadsAndSignInAreKept) {
    const struct {
        const char* Metodo;
        const char* Caminho;
        bool Empresa;
        bool Guarda;
    } casos[] = {
        {"GET", "/rest/v1/categorias?empresa_id=eq.1", true, true},
        {"GET", "/api/pdv/caderneta", true, true},
        {"GET", "/rest/v1/categorias?empresa_id=eq.1", false, false},
        {"POST", "/rest/v1/categorias", true, false},
        {"PATCH", "/rest/v1/categorias?id=eq.1", true, false},
        {"get", "/rest/v1/categorias", true, false},
        {"GET", "/rest/v1/produtos?empresa_id=eq.1&limit=1000&offset=0", true, false},
        {"GET", "/rest/v1/produtos?empresa_id=eq.1&limit=1000&offset=2000", true, false},
        {"GET", "/rest/v1/produtos?empresa_id=eq.1&limit=500&offset=0", true, true},
        {"GET", "/auth/v1/user", true, false},
    };
    for (const auto& c : casos) {
        DefinirEmpresaId(c.Empresa ? "emp-1" : "");
        EXPECT_EQ(DeveGuardarCopia(c.Metodo, c.Caminho), c.Guarda) << c.Metodo << c.Caminho;
    }
}

TEST_F(CopiasResposta, FileNameIsTheMd5OfCompanyKindAndPath) {
    DefinirEmpresaId("emp-1");
    const std::string pasta = PastaDados() + "copias/";
    EXPECT_EQ(PastaCopias(), pasta);
    EXPECT_EQ(NomeArquivoCopia("api", kCaminho), pasta + "0c9f6ed3b9a6620d0293eab099257ec2.json");
    EXPECT_EQ(NomeArquivoCopia("site", kCaminho), pasta + "c08b2d1d88dd62f075b44f9ff82b6e9a.json");
    DefinirEmpresaId("emp-2");
    EXPECT_EQ(NomeArquivoCopia("api", kCaminho), pasta + "63b6a0ff2c0cbbdf4aff02b805aae1cd.json");

    // A successful answer lands exactly there, byte for byte; the same path of another
    // company and of the site are separate copies.
    DefinirEmpresaId("emp-1");
    Api->Responder("GET", "/rest/v1/categorias", 200, R"([{"id":"c1","nome":"Pães"}])");
    ASSERT_TRUE(Api_("GET", kCaminho).Respondeu);
    EXPECT_EQ(LerArquivoTexto(pasta + "0c9f6ed3b9a6620d0293eab099257ec2.json"),
              R"([{"id":"c1","nome":"Pães"}])");
    Site->Responder("GET", "/rest/v1/categorias", 200, "site");
    ASSERT_TRUE(Site_("GET", kCaminho).Respondeu);
    EXPECT_EQ(LerArquivoTexto(pasta + "c08b2d1d88dd62f075b44f9ff82b6e9a.json"), "site");
    DefinirEmpresaId("emp-2");
    Api->Responder("GET", "/rest/v1/categorias", 200, "outra");
    ASSERT_TRUE(Api_("GET", kCaminho).Respondeu);
    EXPECT_EQ(LerArquivoTexto(pasta + "63b6a0ff2c0cbbdf4aff02b805aae1cd.json"), "outra");
    EXPECT_EQ(ContarCopias(), 3u);
    EXPECT_FALSE(fs::exists(pasta + "0c9f6ed3b9a6620d0293eab099257ec2.json.tmp"));
    struct stat st {};
    ASSERT_EQ(::stat((pasta + "63b6a0ff2c0cbbdf4aff02b805aae1cd.json").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(CopiasResposta, FailuresFallBackToTheCopyAndAnswersNeverDo) {
    DefinirEmpresaId("emp-1");
    // No copy yet: the failure stands.
    Api->Responder("GET", "/rest/v1/categorias", 502, "<html>Bad gateway</html>");
    auto r = Api_("GET", kCaminho);
    EXPECT_FALSE(r.Respondeu);
    EXPECT_EQ(r.Erro, "EHTTPClient: Unexpected response status code: 502");

    Api->Responder("GET", "/rest/v1/categorias", 200, "[1]");
    ASSERT_TRUE(Api_("GET", kCaminho).Respondeu);

    // A 502 now gives the copy as a 200, with no error; SemConexao is set.
    Api->Responder("GET", "/rest/v1/categorias", 502, "<html>Bad gateway</html>");
    r = Api_("GET", kCaminho);
    EXPECT_TRUE(r.Respondeu);
    EXPECT_EQ(r.Status, 200);
    EXPECT_EQ(r.Resposta, "[1]");
    EXPECT_EQ(r.Erro, "");
    EXPECT_TRUE(SemConexao);

    // A dropped connection too.
    TRespostaSimulada derrubar;
    derrubar.Derrubar = true;
    Api->Responder("GET", "/rest/v1/categorias", derrubar);
    r = Api_("GET", kCaminho);
    EXPECT_TRUE(r.Respondeu);
    EXPECT_EQ(r.Resposta, "[1]");

    // Answered requests are never replaced by the copy, and non-200 answers are not stored.
    Api->Responder("GET", "/rest/v1/categorias", 404, R"({"message":"nada"})");
    r = Api_("GET", kCaminho);
    EXPECT_TRUE(r.Respondeu);
    EXPECT_EQ(r.Status, 404);
    EXPECT_EQ(r.Resposta, R"({"message":"nada"})");
    Api->Responder("GET", "/rest/v1/categorias", 500, "");
    EXPECT_EQ(Api_("GET", kCaminho).Status, 500);
    // An empty 200 is returned as it is but keeps the older copy.
    Api->Responder("GET", "/rest/v1/categorias", 200, "");
    r = Api_("GET", kCaminho);
    EXPECT_EQ(r.Status, 200);
    EXPECT_EQ(r.Resposta, "");
    EXPECT_EQ(LerArquivoTexto(NomeArquivoCopia("api", kCaminho)), "[1]");
    ModoSemInternet = true;
    EXPECT_EQ(Api_("GET", kCaminho).Resposta, "[1]");

    // Another company never sees this copy.
    ModoSemInternet = false;
    DefinirEmpresaId("emp-2");
    Api->Responder("GET", "/rest/v1/categorias", 502, "");
    EXPECT_FALSE(Api_("GET", kCaminho).Respondeu);
}

TEST_F(CopiasResposta, ARequestWithoutCopyNeitherReadsNorWritesTheCache) {
    DefinirEmpresaId("emp-1");
    Api->Responder("GET", "/rest/v1/categorias", 200, "[1]");
    ASSERT_TRUE(ChamarApi("GET", kCaminho).Respondeu);
    const std::string arquivo = NomeArquivoCopia("api", kCaminho);
    ASSERT_EQ(LerArquivoTexto(arquivo), "[1]");

    // A fresh answer is returned but does not replace the kept copy.
    Api->Responder("GET", "/rest/v1/categorias", 200, "[2]");
    auto r = ChamarApi("GET", kCaminho, {}, {}, TCopiaResposta::SemCopia);
    EXPECT_EQ(r.Corpo, "[2]");
    EXPECT_EQ(LerArquivoTexto(arquivo), "[1]");

    // A failure, a dropped connection and offline mode stay "no answer" although a copy exists
    // (offline mode sends nothing, so it gets no scripted answer).
    const struct {
        bool SemInternet;
        TRespostaSimulada Resposta;
        const char* Erro;
    } casos[] = {
        {false, Resposta(502, "<html>Bad gateway</html>"),
         "EHTTPClient: Unexpected response status code: 502"},
        {false, SemResposta(), nullptr},
        {true, {}, "Modo sem internet."},
    };
    for (const auto& c : casos) {
        ModoSemInternet = c.SemInternet;
        if (!c.SemInternet) Api->Responder("GET", "/rest/v1/categorias", c.Resposta);
        r = ChamarApi("GET", kCaminho, {}, {}, TCopiaResposta::SemCopia);
        EXPECT_FALSE(r.Respondeu);
        EXPECT_EQ(r.Status, 0);
        EXPECT_EQ(r.Corpo, "");
        if (c.Erro) {
            EXPECT_EQ(r.Erro, c.Erro);
        }
        // The same request with the cache allowed still gets the copy.
        EXPECT_EQ(ChamarApi("GET", kCaminho).Corpo, "[1]");
    }
    ModoSemInternet = false;

    // The renewal wrapper keeps the choice for its repeat: a 401, a renewal, then a 502.
    AlterarSessao([](TSessao& s) {
        s.TokenAcesso = "velho";
        s.TokenRenovacao = "r1";
    });
    Api->Responder("POST", "/auth/v1/token", 200, R"({"access_token":"novo"})");
    Api->ResponderCom("GET", "/rest/v1/categorias", [](const TRequisicaoRecebida& req) {
        return req.Cabecalho("Authorization") == "Bearer novo"
                   ? Resposta(502, "")
                   : Resposta(401, R"({"message":"JWT expired"})");
    });
    Api->EsquecerRequisicoes();
    r = ChamarApiComRenovacao("GET", kCaminho, {}, {}, TCopiaResposta::SemCopia);
    EXPECT_FALSE(r.Respondeu);
    EXPECT_EQ(Api->ContarRequisicoes("GET", "/rest/v1/categorias"), 2u);
    EXPECT_EQ(TokenAcesso(), "novo");
    EXPECT_EQ(LerArquivoTexto(arquivo), "[1]");
}

TEST_F(CopiasResposta, BodiesUpTo4MiBAreKept) {
    DefinirEmpresaId("emp-1");
    const std::string arquivo = NomeArquivoCopia("api", "/rest/v1/grande");
    GravarCopia(arquivo, std::string(4194304 + 1, 'y'));
    EXPECT_FALSE(fs::exists(arquivo));
    GravarCopia(arquivo, std::string(4194304, 'x'));
    ASSERT_TRUE(fs::exists(arquivo));
    EXPECT_EQ(fs::file_size(arquivo), 4194304u);
    // Too long or empty: the older copy stays.
    GravarCopia(arquivo, std::string(4194304 + 1, 'y'));
    GravarCopia(arquivo, "");
    std::string lido;
    ASSERT_TRUE(LerCopia(arquivo, lido));
    EXPECT_EQ(lido, std::string(4194304, 'x'));

    // An empty file is no copy.
    ASSERT_TRUE(GravarArquivoAtomico(arquivo, ""));
    EXPECT_FALSE(LerCopia(arquivo, lido));
    EXPECT_FALSE(LerCopia(PastaCopias() + "nao-existe.json", lido));
}

TEST_F(CopiasResposta, At300FilesEachNewCopyDeletesTheOldest) {
    DefinirEmpresaId("emp-1");
    const std::string pasta = PastaCopias();
    // 300 copies with distinct ages; number 17 is the oldest.
    for (int i = 0; i < 300; ++i) {
        const std::string nome = pasta + "copia" + std::to_string(i) + ".json";
        ASSERT_TRUE(GravarArquivoAtomico(nome, "x"));
        utimbuf tempos{};
        tempos.actime = tempos.modtime = 1700000000 + (i == 17 ? -1000 : i);
        ASSERT_EQ(::utime(nome.c_str(), &tempos), 0);
    }
    // Other files do not count.
    ASSERT_TRUE(GravarArquivoAtomico(pasta + "sobra.json.tmp", "x"));
    ASSERT_TRUE(GravarArquivoAtomico(pasta + "leia-me.txt", "x"));

    // Rewriting an existing copy leaves 300 files: nothing is deleted.
    GravarCopia(pasta + "copia5.json", "novo");
    EXPECT_EQ(ContarCopias(), 300u);
    EXPECT_TRUE(fs::exists(pasta + "copia17.json"));

    // The 301st deletes exactly the oldest.
    GravarCopia(NomeArquivoCopia("api", "/rest/v1/nova"), "[]");
    EXPECT_EQ(ContarCopias(), 300u);
    EXPECT_FALSE(fs::exists(pasta + "copia17.json"));
    EXPECT_TRUE(fs::exists(NomeArquivoCopia("api", "/rest/v1/nova")));
    EXPECT_TRUE(fs::exists(pasta + "sobra.json.tmp"));
}

TEST_F(CopiasResposta, ReadersOnOtherThreadsNeverSeeHalfACopy) {
    DefinirEmpresaId("emp-1");
    const std::string arquivo = NomeArquivoCopia("api", "/rest/v1/disputada");
    const std::string a(1 << 20, 'a'), b(1 << 20, 'b');
    GravarCopia(arquivo, a);
    std::atomic<bool> parar{false};
    std::atomic<int> ruins{0}, leituras{0};
    std::thread leitor([&] {
        while (!parar) {
            std::string lido;
            if (!LerCopia(arquivo, lido) || (lido != a && lido != b)) ++ruins;
            ++leituras;
        }
    });
    for (int i = 0; i < 40; ++i)
        GravarCopia(arquivo, i % 2 ? a : b);
    while (leituras < 20)
        std::this_thread::yield();
    parar = true;
    leitor.join();
    EXPECT_EQ(ruins.load(), 0);
}

}  // namespace teste_uapi_copias
