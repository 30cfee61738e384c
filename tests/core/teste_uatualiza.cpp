// Self-update against a loopback download area: the version check, the verified download, the
// test channel and the swap of an executable kept in a folder of the test's own.
#include "core/uatualiza.h"

#include "ambiente.h"
#include "core/uapi.h"
#include "core/uarquivos.h"
#include "core/uconfig.h"
#include "core/uprograma.h"
#include "servidor_simulado.h"

#include <gtest/gtest.h>

#include <openssl/evp.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include <sys/stat.h>

// Everything of this file lives in its own namespace, so that files compiled together
// never see each other's helpers.
namespace teste_uatualiza {

using namespace ov;
using namespace ov::teste;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Hashes the bytes through the OpenSSL EVP interface, which sets n to the digest length (20 bytes
// for SHA-1), and writes each byte as two lower-case hex digits, high half first: byte 0xa9 gives
// "a9". It builds the digests the tests publish and expect back in novo.json.
std::string Sha1(const std::string& bytes) {
    unsigned char d[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    EVP_Digest(bytes.data(), bytes.size(), d, &n, EVP_sha1(), nullptr);
    static const char kHex[] = "0123456789abcdef";
    std::string s;
    for (unsigned int i = 0; i < n; ++i) {
        s.push_back(kHex[d[i] >> 4]);
        s.push_back(kHex[d[i] & 15]);
    }
    return s;
}

// Each char is cast to unsigned char before toupper, since a byte above 127 would otherwise reach
// it as a negative value.
std::string Maiusculas(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The inner block closes the stream, so the bytes are flushed before the mode is set; 0755 is what
// marks the fixture's executable as runnable.
void Gravar(const std::string& arquivo, const std::string& bytes, mode_t modo = 0644) {
    { std::ofstream(arquivo, std::ios::binary) << bytes; }
    ::chmod(arquivo.c_str(), modo);
}

// The error_code overload makes a missing folder give an empty list instead of throwing, so "no
// files" holds before the update folder exists; sorting keeps comparisons free of directory order.
std::vector<std::string> ArquivosEm(const std::string& pasta) {
    std::vector<std::string> nomes;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(pasta, ec))
        nomes.push_back(e.path().filename().string());
    std::sort(nomes.begin(), nomes.end());
    return nomes;
}

// The expected results read 1 when A is newer, -1 when older and 0 when equal; "0.2" beats
// "0.1.999" on the second number, and "10.0" beats "9.99" because numbers compare by value, not as
// text.
TEST(CompararVersoes, NumberByNumberUpToSix) {
    const struct {
        const char* A;
        const char* B;
        int Esperado;
    } casos[] = {
        {"0.1.120", "0.1.119", 1},
        {"0.1.119", "0.1.120", -1},
        {"0.2", "0.1.999", 1},
        {"1.0", "1.0.0", 0},
        {"1.x", "1.0", 0},
        {"1.0.0.0.0.0.9", "1.0", 0},  // a seventh number is never looked at
        {"1.0.0.0.0.1", "1.0", 1},
        {" 2 .\t3", "2.3", 0},  // numbers are trimmed
        {"", "0", 0},
        {"0.1.119", "0.1.119", 0},
        {"10.0", "9.99", 1},
        {"1..2", "1.0.2", 0},  // an empty number counts as 0
    };
    for (const auto& c : casos)
        EXPECT_EQ(CompararVersoes(c.A, c.B), c.Esperado) << c.A << " x " << c.B;
}

// Each test gets a loopback download area with the update address pointed at it, cleared update
// and session state, and a folder of its own holding an executable with the bytes "programa velho"
// and mode 0755.
class Atualizacao : public TTesteComPasta {
protected:
    void SetUp() override {
        TTesteComPasta::SetUp();
        Area = std::make_unique<TServidorSimulado>();
        ::setenv("ORVALIS_UPDATE_URL", (Area->Endereco() + "/baixar/orvalis").c_str(), 1);
        // The reload runs after the variable is set so that it reads the area's address.
        RecarregarConfiguracao();
        IniciarClienteHttp();
        // Update state and session live outside the test, so both are reset here and again in
        // TearDown to keep one test's ready download or session out of the next.
        RedefinirEstadoAtualizacao();
        AlterarSessao([](TSessao& s) { s = TSessao{}; });
        PastaPrograma = std::make_unique<TPastaTemporaria>();
        Executavel = PastaPrograma->Caminho() + "/orvalis";
        Gravar(Executavel, "programa velho", 0755);
        // Points the updater at this copy, so the swaps below replace it and no other file.
        DefinirCaminhoPrograma(Executavel);
    }

    void TearDown() override {
        DefinirCaminhoPrograma({});
        RedefinirEstadoAtualizacao();
        AlterarSessao([](TSessao& s) { s = TSessao{}; });
        Area.reset();
        ::unsetenv("ORVALIS_UPDATE_URL");
        // Reloading after the variable is removed leaves later tests with no update address.
        RecarregarConfiguracao();
        PastaPrograma.reset();
        TTesteComPasta::TearDown();
    }

    // Publishes a version with the executable's bytes on a channel ("" or "teste/").
    void Publicar(const std::string& versao, const std::string& programa,
                  const std::string& canal = "", const std::string& sha1 = {},
                  int64_t tamanho = -1) {
        // A test may pass a digest that does not match the bytes, and any size including 0; a size
        // of -1 means the real size of the bytes.
        const std::string digest = sha1.empty() ? Sha1(programa) : sha1;
        const int64_t t = tamanho < 0 ? static_cast<int64_t>(programa.size()) : tamanho;
        // The version text goes in unescaped, so a test can publish escape sequences; version
        // "0.1.120" with 5 bytes gives {"versao":"0.1.120","tamanho":5,"sha1":"…"}.
        Area->Responder("GET", "/baixar/orvalis/" + canal + "versao.json", 200,
                        R"({"versao":")" + versao + R"(","tamanho":)" + std::to_string(t) +
                            R"(,"sha1":")" + digest + R"("})");
        TRespostaSimulada r;
        r.Corpo = programa;
        r.TipoConteudo = "application/octet-stream";
        Area->Responder("GET", "/baixar/orvalis/" + canal + "Orvalis.exe", r);
    }

    // One cycle runs on the calling thread; the default running version 0.1.119 makes a published
    // 0.1.120 newer.
    void Conferir(const std::string& versaoAtual = "0.1.119") {
        TConferidor conferidor(versaoAtual);
        conferidor.ExecutarCiclo();
    }

    std::string PastaAtualiza() { return PastaDados() + "atualiza/"; }

    std::unique_ptr<TServidorSimulado> Area;
    std::unique_ptr<TPastaTemporaria> PastaPrograma;
    std::string Executavel;
};

// "abc" is the standard SHA-1 test vector; a missing path and a folder both give an empty string.
TEST_F(Atualizacao, Sha1OfAFileIsLowerCaseHexAndEmptyOnErrors) {
    Gravar(PastaDados() + "abc.txt", "abc");
    EXPECT_EQ(Sha1Arquivo(PastaDados() + "abc.txt"), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(Sha1Arquivo(PastaDados() + "nao-existe"), "");
    EXPECT_EQ(Sha1Arquivo(PastaDados()), "");  // a folder
}

TEST_F(Atualizacao, NothingNewerOrNoDigestDownloadsNothing) {
    const struct {
        const char* Caso;
        std::string Corpo;
    } casos[] = {
        {"same version", R"({"versao":"0.1.119","sha1":")" + Sha1("x") + R"("})"},
        {"older version", R"({"versao":"0.1.99","sha1":")" + Sha1("x") + R"("})"},
        {"no digest", R"({"versao":"0.1.120","tamanho":1})"},
        {"no version", R"({"sha1":")" + Sha1("x") + R"("})"},
        {"not an object", R"(["0.1.120"])"},
        {"not JSON", "<html>"},
    };
    for (const auto& c : casos) {
        // Requests are forgotten each round, so a count of 1 shows that only versao.json was asked
        // for and no executable.
        Area->EsquecerRequisicoes();
        Area->Responder("GET", "/baixar/orvalis/versao.json", 200, c.Corpo);
        Conferir();
        EXPECT_EQ(Area->ContarRequisicoes(), 1u) << c.Caso;
        EXPECT_EQ(Area->ContarRequisicoes("GET", "/baixar/orvalis/versao.json"), 1u) << c.Caso;
        EXPECT_EQ(ObterEstadoAtualizacao(), kAtualizacaoNada) << c.Caso;
        EXPECT_TRUE(ArquivosEm(PastaAtualiza()).empty()) << c.Caso;
    }
    // An unreachable area is just a cycle without news.
    Area->Responder("GET", "/baixar/orvalis/versao.json", 500, "{}");
    Conferir();
    EXPECT_EQ(ObterEstadoAtualizacao(), kAtualizacaoNada);
}

TEST_F(Atualizacao, ANewerVersionIsDownloadedVerifiedAndReady) {
    const std::string programa = "#!/bin/sh\nexit 0\n";
    // The published digest in upper case; size 0 skips the size check, not the digest.
    Publicar("0.1.120", programa, "", Maiusculas(Sha1(programa)), 0);
    Conferir();
    EXPECT_EQ(ObterEstadoAtualizacao(), kAtualizacaoPronta);
    EXPECT_EQ(ObterVersaoBaixada(), "0.1.120");
    EXPECT_EQ(ArquivosEm(PastaAtualiza()), (std::vector<std::string>{"novo.exe", "novo.json"}));
    EXPECT_EQ(LerArquivoTexto(PastaAtualiza() + "novo.exe"), programa);
    // novo.json keeps the published size 0 but holds the digest in lower case although it was
    // published in capitals.
    EXPECT_EQ(LerArquivoTexto(PastaAtualiza() + "novo.json"),
              R"({"versao":"0.1.120","tamanho":0,"sha1":")" + Sha1(programa) + "\"}\n");
    std::string versao;
    EXPECT_TRUE(VerificarAtualizacaoBaixada(versao));
    EXPECT_EQ(versao, "0.1.120");

    // Ready: the next cycles look for nothing.
    Area->EsquecerRequisicoes();
    // A ready download makes the cycle send no request at all.
    Conferir();
    EXPECT_EQ(Area->ContarRequisicoes(), 0u);

    // After a restart the download in place is taken without fetching the executable again.
    RedefinirEstadoAtualizacao();
    Conferir();
    EXPECT_EQ(ObterEstadoAtualizacao(), kAtualizacaoPronta);
    EXPECT_EQ(Area->ContarRequisicoes("GET", "/baixar/orvalis/Orvalis.exe"), 0u);
}

TEST_F(Atualizacao, TheVersionTextIsEscapedInNovoJson) {
    const std::string programa = "novo";
    Publicar(R"(0.2.0\"x)", programa);  // the published text is 0.2.0"x
    Conferir();
    EXPECT_EQ(ObterEstadoAtualizacao(), kAtualizacaoPronta);
    EXPECT_EQ(ObterVersaoBaixada(), "0.2.0\"x");
    // Decoding turns \" into a quote and writing novo.json escapes it again, so the file holds the
    // text as published; tamanho 4 is the size of "novo".
    EXPECT_EQ(LerArquivoTexto(PastaAtualiza() + "novo.json"),
              R"({"versao":"0.2.0\"x","tamanho":4,"sha1":")" + Sha1(programa) + "\"}\n");
}

TEST_F(Atualizacao, AWrongDigestOrSizeOrAFailedDownloadLeavesNoFiles) {
    Publicar("0.1.120", "conteudo trocado", "", Sha1("conteudo publicado"));
    Conferir();
    EXPECT_EQ(ObterEstadoAtualizacao(), kAtualizacaoNada);
    EXPECT_TRUE(ArquivosEm(PastaAtualiza()).empty());
    // The executable was fetched once, so the digest is checked after the download and the
    // rejected file removed.
    EXPECT_EQ(Area->ContarRequisicoes("GET", "/baixar/orvalis/Orvalis.exe"), 1u);

    Publicar("0.1.120", "conteudo", "", {}, 999);  // the digest matches, the size does not
    Conferir();
    EXPECT_EQ(ObterEstadoAtualizacao(), kAtualizacaoNada);
    EXPECT_TRUE(ArquivosEm(PastaAtualiza()).empty());

    Area->Responder("GET", "/baixar/orvalis/versao.json", 200,
                    R"({"versao":"0.1.121","sha1":")" + Sha1("conteudo") + R"("})");
    // A 404 for the executable, with a version newer than the failed ones, still ends with no
    // files and the old executable as it was.
    Area->Responder("GET", "/baixar/orvalis/Orvalis.exe", 404, "nada");
    Conferir();
    EXPECT_EQ(ObterEstadoAtualizacao(), kAtualizacaoNada);
    EXPECT_TRUE(ArquivosEm(PastaAtualiza()).empty());
    EXPECT_EQ(LerArquivoTexto(Executavel), "programa velho");
}

TEST_F(Atualizacao, TheTestChannelByMarkerFileOrTestCompany) {
    const std::string base = Area->Endereco() + "/baixar/orvalis/";
    EXPECT_EQ(CanalAtualizacao(), base);
    // An empty marker file beside the executable is enough to switch to the test channel.
    Gravar(PastaPrograma->Caminho() + "/canal-teste.txt", "");
    EXPECT_EQ(CanalAtualizacao(), base + "teste/");

    Publicar("0.1.120", "estavel");
    Publicar("0.1.121", "de teste", "teste/");
    Conferir();
    EXPECT_EQ(ObterVersaoBaixada(), "0.1.121");
    EXPECT_EQ(LerArquivoTexto(PastaAtualiza() + "novo.exe"), "de teste");
    // On the test channel the stable paths are never requested.
    EXPECT_EQ(Area->ContarRequisicoes("GET", "/baixar/orvalis/versao.json"), 0u);
    EXPECT_EQ(Area->ContarRequisicoes("GET", "/baixar/orvalis/Orvalis.exe"), 0u);
    EXPECT_EQ(Area->ContarRequisicoes("GET", "/baixar/orvalis/teste/Orvalis.exe"), 1u);

    fs::remove(PastaPrograma->Caminho() + "/canal-teste.txt");
    EXPECT_EQ(CanalAtualizacao(), base);
    // The test company id switches the channel too; any other id does not.
    DefinirEmpresaId(kEmpresaTesteAtualizacao);
    EXPECT_EQ(CanalAtualizacao(), base + "teste/");
    DefinirEmpresaId("outra-empresa");
    EXPECT_EQ(CanalAtualizacao(), base);

    // Without a configured area there is no channel and no request.
    ::unsetenv("ORVALIS_UPDATE_URL");
    RecarregarConfiguracao();
    EXPECT_EQ(CanalAtualizacao(), "");
}

TEST_F(Atualizacao, OnlyVerifiedHttpsOrLoopbackIsDownloaded) {
    std::string corpo;
    // Plain http is refused for a non-loopback host and ftp even on loopback, while the area,
    // plain http on loopback, is accepted.
    EXPECT_FALSE(BaixarArquivo("http://example.com/baixar/orvalis/versao.json", corpo));
    EXPECT_FALSE(BaixarArquivo("ftp://127.0.0.1/versao.json", corpo));
    Area->Responder("GET", "/a", 200, "ok");
    EXPECT_TRUE(BaixarArquivo(Area->Endereco() + "/a", corpo));
    EXPECT_EQ(corpo, "ok");
    // A redirect to plain http is not followed, even on loopback.
    TRespostaSimulada r;
    r.Status = 302;
    r.Cabecalhos = {{"Location", Area->Endereco() + "/a"}};
    Area->Responder("GET", "/b", r);
    EXPECT_FALSE(BaixarArquivo(Area->Endereco() + "/b", corpo));
    EXPECT_EQ(corpo, "");
}

TEST_F(Atualizacao, TheSwapInstallsStartsWithTheParametersAndKeepsTheOldFile) {
    const std::string marcador = PastaPrograma->Caminho() + "/iniciou.txt";
    // The script writes its arguments, each followed by |, to a .tmp file and then renames it, so
    // the marker appears only once complete and the poll below never reads it half written.
    const std::string programa = "#!/bin/sh\nprintf '%s|' \"$@\" > \"" + marcador +
                                 ".tmp\"\nmv \"" + marcador + ".tmp\" \"" + marcador + "\"\n";
    Publicar("0.1.120", programa);
    Conferir();
    ASSERT_EQ(ObterEstadoAtualizacao(), kAtualizacaoPronta);

    // Takes the running version and the arguments for the new start.
    ASSERT_TRUE(AplicarAtualizacao("0.1.119", {"--um", "dois tres"}));
    EXPECT_EQ(LerArquivoTexto(Executavel), programa);
    EXPECT_EQ(LerArquivoTexto(Executavel + ".velho"), "programa velho");
    struct stat st {};
    ASSERT_EQ(::stat(Executavel.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0755u);
    EXPECT_TRUE(ArquivosEm(PastaAtualiza()).empty());

    // Waits up to 200 × 50 ms, 10 s, for the started program to leave its marker.
    for (int i = 0; i < 200 && !fs::exists(marcador); ++i)
        std::this_thread::sleep_for(50ms);
    // "dois tres" arrives as one argument, so the start does not split parameters on blanks.
    EXPECT_EQ(LerArquivoTexto(marcador), "--um|dois tres|");

    // The next start removes the old file; with nothing downloaded it swaps nothing.
    EXPECT_FALSE(ConcluirAtualizacao("0.1.120"));
    EXPECT_FALSE(fs::exists(Executavel + ".velho"));
    EXPECT_EQ(LerArquivoTexto(Executavel), programa);
}

TEST_F(Atualizacao, AFailedSwapPutsTheOldExecutableBack) {
    // Verified, but it cannot be started: not a program this system can run.
    Publicar("0.1.120", std::string("\x7f"
                                    "ELF quebrado\0\1\2",
                                    17));
    Conferir();
    ASSERT_EQ(ObterEstadoAtualizacao(), kAtualizacaoPronta);
    // The swap fails, and the old bytes, mode 0755 and the absence of a .velho file are all
    // restored.
    EXPECT_FALSE(AplicarAtualizacao("0.1.119", {}));
    EXPECT_EQ(LerArquivoTexto(Executavel), "programa velho");
    EXPECT_FALSE(fs::exists(Executavel + ".velho"));
    struct stat st {};
    ASSERT_EQ(::stat(Executavel.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0755u);
}

TEST_F(Atualizacao, ADownloadNotNewerThanTheRunningVersionIsDeletedAtStart) {
    Publicar("0.1.120", "novo");
    Conferir();
    ASSERT_EQ(ObterEstadoAtualizacao(), kAtualizacaoPronta);
    Gravar(Executavel + ".velho", "sobra");
    // A running 0.1.120 against a 0.1.120 download is not newer: the download and a leftover
    // .velho are removed and nothing is swapped.
    EXPECT_FALSE(ConcluirAtualizacao("0.1.120"));
    EXPECT_TRUE(ArquivosEm(PastaAtualiza()).empty());
    EXPECT_FALSE(fs::exists(Executavel + ".velho"));
    EXPECT_EQ(LerArquivoTexto(Executavel), "programa velho");
}

TEST_F(Atualizacao, AnExecutableFolderThatCannotBeWrittenSkipsTheUpdateWithANote) {
    Publicar("0.1.120", "novo");
    Conferir();
    ASSERT_EQ(ObterEstadoAtualizacao(), kAtualizacaoPronta);
    EXPECT_EQ(ObterAvisoAtualizacao(), "");

    // A "folder" that is a file: nothing can be created in it, not even by the superuser.
    const std::string arquivo = PastaPrograma->Caminho() + "/arquivo";
    Gravar(arquivo, "x");
    // The program path now lies under a plain file, so no file can be created beside it.
    DefinirCaminhoPrograma(arquivo + "/orvalis");
    EXPECT_FALSE(AplicarAtualizacao("0.1.119", {}));
    EXPECT_EQ(ObterAvisoAtualizacao(), "pasta_sem_permissao");
    // The note names the folder with a trailing slash, and the download stays in place.
    EXPECT_EQ(ObterPastaAvisoAtualizacao(), arquivo + "/");
    EXPECT_EQ(ArquivosEm(PastaAtualiza()), (std::vector<std::string>{"novo.exe", "novo.json"}));

    // The checker does not even download.
    RedefinirEstadoAtualizacao();
    // With download and state cleared, the next cycle finds the folder still unwritable and never
    // fetches the executable.
    LimparAtualizacao();
    Publicar("0.1.121", "mais novo");
    Area->EsquecerRequisicoes();
    Conferir();
    EXPECT_EQ(ObterEstadoAtualizacao(), kAtualizacaoNada);
    EXPECT_EQ(ObterAvisoAtualizacao(), "pasta_sem_permissao");
    EXPECT_EQ(Area->ContarRequisicoes("GET", "/baixar/orvalis/Orvalis.exe"), 0u);

    // Once the folder can be written again the note goes.
    DefinirCaminhoPrograma(Executavel);
    // With the original path back, the same cycle clears the note and gets 0.1.121 ready.
    Conferir();
    EXPECT_EQ(ObterAvisoAtualizacao(), "");
    EXPECT_EQ(ObterEstadoAtualizacao(), kAtualizacaoPronta);
}

TEST_F(Atualizacao, TheCheckerThreadRunsItsCyclesAndStopsAtOnce) {
    Publicar("0.1.119", "igual");
    {
        // The first of the three waits comes before the first cycle: 0 ms here runs one cycle at
        // once, after which the thread waits an hour.
        TConferidor c("0.1.119", {0ms, 3600000ms, 3600000ms});
        c.Iniciar();
        // Polls up to 400 × 25 ms, 10 s, for the first cycle.
        for (int i = 0; i < 400 && c.Ciclos() < 1; ++i)
            std::this_thread::sleep_for(25ms);
        EXPECT_EQ(c.Ciclos(), 1);
        c.Parar();  // wakes it from its hour-long wait
        EXPECT_FALSE(c.Rodando());
    }
    {
        TConferidor c("0.1.119", {3600000ms, 0ms, 0ms});
        c.Iniciar();
        // Parar returns before the hour-long first wait ends, with no cycle run.
        c.Parar();  // still in its first wait
        EXPECT_EQ(c.Ciclos(), 0);
    }
    // One versao.json request in all, from the first checker's single cycle; published 0.1.119
    // equals the running version, so nothing is downloaded.
    EXPECT_EQ(Area->ContarRequisicoes("GET", "/baixar/orvalis/versao.json"), 1u);
}

}  // namespace teste_uatualiza
