#include "core/uarquivos.h"

#include "ambiente.h"
#include "arquivos_hostis.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>

#include <sys/stat.h>
#include <unistd.h>

// Everything of this file lives in its own namespace, so that files compiled together
// never see each other's helpers.
namespace teste_uarquivos {

using namespace ov;
namespace fs = std::filesystem;

using ArquivosLocais = ov::teste::TTesteComPasta;

TEST_F(ArquivosLocais, IsUnderXdgDataHomeWithATrailingSlashPrivateAndRecreated) {
    const std::string pasta = ObterPastaDados();
    EXPECT_EQ(pasta, Home() + "/.local/share/Orvalis/");
    struct stat st {};
    ASSERT_EQ(::stat(pasta.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    fs::remove_all(pasta);
    EXPECT_EQ(ObterPastaDados(), pasta);
    EXPECT_TRUE(fs::is_directory(pasta));
}

TEST_F(ArquivosLocais, WithoutXdgDataHomeFallsBackToHome) {
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(ObterPastaDados(), Home() + "/.local/share/Orvalis/");
}

TEST_F(ArquivosLocais, AtomicWriteReplacesWholeFilesPrivately) {
    const std::string arquivo = ObterPastaDados() + "dados.json";
    EXPECT_EQ(LerArquivoTexto(arquivo), "");  // missing file reads empty

    std::string erro;
    ASSERT_TRUE(GravarArquivoAtomico(arquivo, "primeiro", &erro)) << erro;
    EXPECT_EQ(LerArquivoTexto(arquivo), "primeiro");
    struct stat st {};
    ASSERT_EQ(::stat(arquivo.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // A leftover temporary file from an interrupted write is replaced.
    ASSERT_TRUE(GravarArquivoAtomico(arquivo + ".tmp", "lixo de antes"));
    ASSERT_TRUE(GravarArquivoAtomico(arquivo, std::string(200000, 'x')));
    EXPECT_EQ(LerArquivoTexto(arquivo), std::string(200000, 'x'));
    EXPECT_FALSE(fs::exists(arquivo + ".tmp"));

    ASSERT_TRUE(GravarArquivoAtomico(arquivo, ""));
    EXPECT_TRUE(fs::exists(arquivo));
    EXPECT_EQ(fs::file_size(arquivo), 0u);
}

TEST_F(ArquivosLocais, FailedWriteKeepsTheOldFileAndSaysWhy) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    const std::string pasta = ObterPastaDados() + "trancada";
    fs::create_directories(pasta);
    const std::string arquivo = pasta + "/fila.json";
    ASSERT_TRUE(GravarArquivoAtomico(arquivo, "antigo"));
    ::chmod(pasta.c_str(), 0500);
    std::string erro;
    EXPECT_FALSE(GravarArquivoAtomico(arquivo, "novo", &erro));
    ::chmod(pasta.c_str(), 0700);
    EXPECT_NE(erro.find("sem permissão"), std::string::npos) << erro;
    EXPECT_EQ(LerArquivoTexto(arquivo), "antigo");
}

TEST_F(ArquivosLocais, FailedRenameRemovesTheTemporaryFileAndLeavesTheTargetAlone) {
    // A folder standing where the file should go cannot be replaced, even by root.
    const std::string alvo = ObterPastaDados() + "ocupado";
    fs::create_directories(alvo + "/dentro");
    std::string erro;
    EXPECT_FALSE(GravarArquivoAtomico(alvo, "x", &erro));
    EXPECT_NE(erro.find("Não foi possível substituir"), std::string::npos) << erro;
    EXPECT_TRUE(fs::is_directory(alvo + "/dentro"));
    EXPECT_FALSE(fs::exists(alvo + ".tmp"));
}

TEST_F(ArquivosLocais, WriteIntoAMissingFolderFailsWithAMessage) {
    std::string erro;
    EXPECT_FALSE(GravarArquivoAtomico(ObterPastaDados() + "nao/existe.json", "x", &erro));
    EXPECT_NE(erro.find("Não foi possível criar"), std::string::npos) << erro;
}

TEST_F(ArquivosLocais, BoundedReadsTakeRegularFilesWithinTheLimitAndSayWhyNot) {
    const std::string arquivo = ObterPastaDados() + "dados.json";
    const size_t limite = 16;
    std::string conteudo = "resto";

    // Missing is not an error; exactly the limit is read whole, with the room asked for.
    TLeitura l = LerArquivoLimitado(arquivo, limite, conteudo);
    EXPECT_TRUE(l.Ausente());
    EXPECT_FALSE(l.Falhou());
    EXPECT_EQ(l.Erro, "");
    EXPECT_EQ(conteudo, "");
    ASSERT_TRUE(GravarArquivoAtomico(arquivo, std::string(limite, 'x')));
    l = LerArquivoLimitado(arquivo, limite, conteudo, 64);
    EXPECT_TRUE(l.Lido());
    EXPECT_EQ(conteudo, std::string(limite, 'x'));
    EXPECT_GE(conteudo.capacity(), limite + 64);

    for (const ov::teste::TArquivoHostil& caso : ov::teste::ArquivosHostis()) {
        SCOPED_TRACE(caso.Nome);
        if (caso.SoSemRoot && ::geteuid() == 0) continue;  // root reads whatever the mode
        ASSERT_TRUE(GravarArquivoAtomico(arquivo, "bom"));
        caso.Estragar(arquivo, limite);
        conteudo = "resto";
        l = LerArquivoLimitado(arquivo, limite, conteudo);
        EXPECT_TRUE(l.Falhou());
        EXPECT_EQ(conteudo, "");
        EXPECT_EQ(l.Erro, "Não foi possível ler o arquivo " + arquivo + ": " + l.Motivo + ".");
        EXPECT_NE(l.Motivo.find(caso.Motivo), std::string::npos) << l.Motivo;
        EXPECT_EQ(LerArquivoTexto(arquivo, limite), "");
        EXPECT_TRUE(caso.Continua(arquivo, limite));
        caso.Consertar(arquivo, 3);
        EXPECT_EQ(LerArquivoTexto(arquivo, limite), caso.GuardaConteudo ? "bom" : "");
        fs::remove(arquivo);
    }

    // The limit is stated in the message the way a person reads it.
    ASSERT_TRUE(GravarArquivoAtomico(arquivo, "x"));
    ASSERT_EQ(::truncate(arquivo.c_str(), static_cast<off_t>(kLimiteConfiguracao + 1)), 0);
    l = LerArquivoLimitado(arquivo, kLimiteConfiguracao, conteudo);
    EXPECT_EQ(l.Resultado, TResultadoLeitura::Grande);
    EXPECT_EQ(l.Motivo, "o arquivo é grande demais (mais de 1 MB)");

    // A regular file whose size says nothing (0 here) is still read only up to the limit.
    l = LerArquivoLimitado("/proc/self/maps", limite, conteudo);
    EXPECT_EQ(l.Resultado, TResultadoLeitura::Grande);
    EXPECT_EQ(conteudo, "");
}

TEST(NovoIdLocal, GivesDistinctLowerCaseIdsWithoutBraces) {
    const std::regex forma("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$");
    std::set<std::string> vistos;
    for (int i = 0; i < 100; ++i) {
        std::string id = NovoIdLocal();
        EXPECT_EQ(id.size(), 36u);
        EXPECT_TRUE(std::regex_match(id, forma)) << id;
        vistos.insert(id);
    }
    EXPECT_EQ(vistos.size(), 100u);
}

}  // namespace teste_uarquivos
