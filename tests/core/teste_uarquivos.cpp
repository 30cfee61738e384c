/*
 * Tests the program's local file layer: where the private data folder lives and when it is
 * refused, atomic writes through a ".tmp" file that is renamed into place and made durable by a
 * folder flush, bounded reads, the per-user temporary folder and local ids. Most tests run under
 * the TTesteComPasta fixture and build every path from its Home(). Tests that change process-wide
 * state (the home-folder look-up, TMPDIR, the working folder) put it back themselves. Failure
 * helpers come from the included test headers: hostile files, a file-size limit and a folder flush
 * that fails.
 */
#include "core/uarquivos.h"

#include "ambiente.h"
#include "arquivos_hostis.h"
#include "limite_arquivo.h"
#include "pasta_sem_flush.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <regex>
#include <set>

#include <sys/stat.h>
#include <sys/types.h>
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
    // Masking with 0777 keeps only the permission bits, so file-type bits in st_mode cannot spoil
    // the comparison.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // The folder is removed behind the code's back: the second call must create it again, not hand
    // back a path it found earlier.
    fs::remove_all(pasta);
    EXPECT_EQ(ObterPastaDados(), pasta);
    EXPECT_TRUE(fs::is_directory(pasta));
}

TEST_F(ArquivosLocais, WithoutXdgDataHomeFallsBackToHome) {
    ::unsetenv("XDG_DATA_HOME");
    // The expected path is the same as in the test above, so with XDG_DATA_HOME unset the folder
    // must still resolve under HOME's .local/share.
    EXPECT_EQ(ObterPastaDados(), Home() + "/.local/share/Orvalis/");
}

// What the replaced password-database look-up answers.
std::string gHomeFalso;
std::string HomeFalso() {
    return gHomeFalso;
}

// Replaces the look-up for one test and restores it at the end.
struct TBuscaFalsa {
    explicit TBuscaFalsa(std::string home) {
        gHomeFalso = std::move(home);
        DefinirBuscaPastaPessoal(HomeFalso);
    }
    // Because the restore is in the destructor, it also runs when an ASSERT ends the test early.
    ~TBuscaFalsa() { DefinirBuscaPastaPessoal(nullptr); }
};

TEST_F(ArquivosLocais, WithoutHomeOrXdgTheFolderIsUnderThePasswordDatabasesHome) {
    ::unsetenv("HOME");
    ::unsetenv("XDG_DATA_HOME");
    // With HOME and XDG_DATA_HOME both gone, this look-up is the only source left, and the folder
    // follows its answer.
    TBuscaFalsa busca(Home() + "/do-sistema");
    EXPECT_EQ(ObterPastaDados(), Home() + "/do-sistema/.local/share/Orvalis/");
    EXPECT_EQ(CaminhoNaPastaDados("a.json"), Home() + "/do-sistema/.local/share/Orvalis/a.json");
    // The write succeeding shows the folder was actually created there, not only named.
    EXPECT_TRUE(GravarArquivoAtomico(CaminhoNaPastaDados("a.json"), "x"));
}

TEST_F(ArquivosLocais, WithoutAnyHomeNothingIsWrittenAnywhereAndTheWriterSaysWhy) {
    ::unsetenv("HOME");
    ::unsetenv("XDG_DATA_HOME");
    // An empty answer from the look-up means no home is known anywhere.
    TBuscaFalsa busca("");
    // Records whether a shared folder under /tmp existed beforehand, so the check below fails only
    // if this test created it, not on a machine where it was already there.
    const bool compartilhadaAntes = fs::exists("/tmp/.local/share/Orvalis");
    std::string erro;
    EXPECT_EQ(ObterPastaDados(&erro), "");
    EXPECT_EQ(erro, kMsgSemPastaPessoal);
    EXPECT_EQ(CaminhoNaPastaDados("sessao.json"), "");
    EXPECT_EQ(ObterSubpastaDados("copias", &erro), "");
    EXPECT_EQ(erro, kMsgSemPastaPessoal);

    // Whatever path a caller made of the empty folder is refused with the folder's reason.
    for (const std::string& caminho : {std::string(), std::string("sessao.json")}) {
        erro.clear();
        EXPECT_FALSE(GravarArquivoAtomico(caminho, "segredo", &erro)) << caminho;
        EXPECT_EQ(erro, kMsgSemPastaPessoal);
        EXPECT_FALSE(fs::exists(caminho + ".tmp"));
        EXPECT_FALSE(fs::exists("sessao.json"));
    }
    EXPECT_EQ(fs::exists("/tmp/.local/share/Orvalis"), compartilhadaAntes);

    // Nor is anything read from the folder the program was started in: a path made of the
    // empty folder is no file (empty) or a read error (relative), never someone's file there.
    const fs::path antes = fs::current_path();
    // The working folder becomes the data folder and a real file is written there, so a relative
    // name would find that file if the reader resolved it against the working folder.
    fs::current_path(PastaDados());
    ASSERT_TRUE(GravarArquivoAtomico(PastaDados() + "fila-x.json", "[]"));
    std::string texto;
    // An empty path counts as a missing file (Ausente), not as a failure.
    EXPECT_TRUE(LerArquivoLimitado("", 10, texto).Ausente());
    const TLeitura relativa = LerArquivoLimitado("fila-x.json", 10, texto);
    EXPECT_TRUE(relativa.Falhou());
    EXPECT_TRUE(texto.empty());
    fs::current_path(antes);
}

TEST_F(ArquivosLocais, TheDataFolderAndItsSubFoldersMustBeOurOwn) {
    const std::string base = Home() + "/.local/share";
    const std::string pasta = base + "/Orvalis";
    const std::string alheia = Home() + "/alheia";
    // Each case prepares the folders and names the message part expected; SoComoRoot marks cases
    // whose chown only root may perform.
    struct Caso {
        const char* Nome;
        std::function<void()> Preparar;
        std::string Mensagem;  // empty: accepted
        bool SoComoRoot = false;
    } casos[] = {
        {"ours with mode 0755",
         [&] {
             fs::create_directories(pasta);
             ::chmod(pasta.c_str(), 0755);
         },
         ""},
        {"a link to another folder",
         [&] {
             fs::create_directories(base);
             fs::create_directories(alheia);
             fs::create_directory_symlink(alheia, pasta);
         },
         "é um link simbólico"},
        {"someone else's folder",
         [&] {
             fs::create_directories(pasta);
             ::chmod(pasta.c_str(), 0777);
             // Giving the folder to another user id needs root, which is why this case is flagged
             // SoComoRoot.
             ASSERT_EQ(::chown(pasta.c_str(), 65534, 65534), 0);
         },
         "pertence a outro usuário", true},
        {"someone else's cache folder",
         [&] {
             fs::create_directories(pasta + "/copias");
             ASSERT_EQ(::chown((pasta + "/copias").c_str(), 65534, 65534), 0);
         },
         "pertence a outro usuário", true},
        {"a link where the cache folder goes",
         [&] {
             fs::create_directories(pasta);
             fs::create_directories(alheia);
             fs::create_directory_symlink(alheia, pasta + "/copias");
         },
         "é um link simbólico"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nome);
        if (c.SoComoRoot && ::geteuid() != 0) continue;  // only root can give a folder away
        // Each case starts with no data folder and no foreign folder, so no case inherits links or
        // owners from the one before.
        fs::remove_all(base);
        fs::remove_all(alheia);
        c.Preparar();
        std::string erro, erroSub;
        const std::string dados = ObterPastaDados(&erro);
        const std::string copias = ObterSubpastaDados("copias", &erroSub);
        // A refused data folder also makes the subfolder fail, so its error is checked first; only
        // when the data folder was accepted is the subfolder's own reason the one that matters.
        const std::string& motivo = erro.empty() ? erroSub : erro;
        if (c.Mensagem.empty()) {
            EXPECT_EQ(dados, pasta + "/");
            EXPECT_EQ(copias, pasta + "/copias/");
            struct stat st {};
            ASSERT_EQ(::stat(pasta.c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 0777, 0700u);
            EXPECT_TRUE(GravarArquivoAtomico(CaminhoNaPastaDados("a.json"), "x"));
            continue;
        }
        // The cache folder is refused in every failing case, whether the fault is in the data
        // folder or in the cache folder itself.
        EXPECT_EQ(copias, "");
        EXPECT_NE(motivo.find(c.Mensagem), std::string::npos) << motivo;
        // In the cache-folder cases the data folder stays usable, so only a refused data folder is
        // checked for writes.
        if (!erro.empty()) {
            // A refused data folder: every writer fails with its reason, nothing lands there.
            EXPECT_EQ(dados, "");
            std::string falha;
            EXPECT_FALSE(
                GravarArquivoAtomico(CaminhoNaPastaDados("sessao-local.json"), "segredo", &falha));
            // The writer must report exactly the folder's reason, not a generic write error.
            EXPECT_EQ(falha, erro);
            EXPECT_FALSE(fs::exists(pasta + "/sessao-local.json"));
        }
        // Whatever a link pointed to must still be empty: nothing was created through the link.
        if (fs::exists(alheia)) {
            EXPECT_TRUE(fs::is_empty(alheia));
        }
    }
}

TEST_F(ArquivosLocais, AnythingButOurOwnLeftoverAtTheTemporaryNameIsNeverWrittenThrough) {
    const std::string arquivo = ObterPastaDados() + "dados.json";
    const std::string tmp = arquivo + ".tmp";
    const std::string alvo = Home() + "/alvo";
    struct Caso {
        const char* Nome;
        std::function<void()> Preparar;
        std::string Mensagem;  // empty: the write succeeds
        bool SoComoRoot = false;
    } casos[] = {
        {"our own leftover", [&] { std::ofstream(tmp) << "lixo de antes"; }, ""},
        {"a link to a file",
         [&] {
             std::ofstream(alvo) << "intocado";
             fs::create_symlink(alvo, tmp);
         },
         "que não é um arquivo comum deste usuário"},
        {"a dangling link", [&] { fs::create_symlink(alvo, tmp); },
         "que não é um arquivo comum deste usuário"},
        {"a named pipe", [&] { ASSERT_EQ(::mkfifo(tmp.c_str(), 0600), 0); },
         "que não é um arquivo comum deste usuário"},
        {"someone else's file",
         [&] {
             std::ofstream(tmp) << "de outro";
             ASSERT_EQ(::chown(tmp.c_str(), 65534, 65534), 0);
         },
         "que não é um arquivo comum deste usuário", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nome);
        if (c.SoComoRoot && ::geteuid() != 0) continue;
        // Each case starts from a good file holding "antigo", so a refused write can be shown to
        // leave it untouched.
        ASSERT_TRUE(GravarArquivoAtomico(arquivo, "antigo"));
        // Removing the target lets the dangling-link case begin with nothing at the link's end.
        fs::remove(alvo);
        c.Preparar();
        // Tells the link-to-a-file case apart from the rest: an existing target must keep
        // "intocado", a missing one must not have been created through the link.
        const bool alvoExistia = fs::exists(alvo);
        std::string erro;
        const bool gravou = GravarArquivoAtomico(arquivo, "novo", &erro);
        if (alvoExistia) {
            EXPECT_EQ(LerArquivoTexto(alvo), "intocado");
        } else {
            EXPECT_FALSE(fs::exists(alvo));
        }
        if (c.Mensagem.empty()) {
            EXPECT_TRUE(gravou) << erro;
            EXPECT_EQ(LerArquivoTexto(arquivo), "novo");
            // symlink_status is used so that a dangling link would still count as existing; after
            // a successful write nothing at all may remain at the temporary name.
            EXPECT_FALSE(fs::exists(fs::symlink_status(tmp)));
        } else {
            EXPECT_FALSE(gravou);
            EXPECT_NE(erro.find(c.Mensagem), std::string::npos) << erro;
            EXPECT_EQ(LerArquivoTexto(arquivo), "antigo");
            EXPECT_TRUE(fs::exists(fs::symlink_status(tmp)));  // not ours to remove
        }
        // Removes whatever the case planted (file, link or pipe) itself, never a link's target, so
        // the next case starts clean.
        fs::remove(tmp);
    }
}

TEST_F(ArquivosLocais, AtomicWriteReplacesWholeFilesPrivately) {
    const std::string arquivo = ObterPastaDados() + "dados.json";
    EXPECT_EQ(LerArquivoTexto(arquivo), "");  // missing file reads empty

    std::string erro;
    ASSERT_TRUE(GravarArquivoAtomico(arquivo, "primeiro", &erro)) << erro;
    EXPECT_EQ(LerArquivoTexto(arquivo), "primeiro");
    struct stat st {};
    ASSERT_EQ(::stat(arquivo.c_str(), &st), 0);
    // New files get mode 0600, readable by their owner only.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // A leftover temporary file from an interrupted write is replaced.
    ASSERT_TRUE(GravarArquivoAtomico(arquivo + ".tmp", "lixo de antes"));
    // A large content replaces the planted leftover and is read back whole, and the temporary name
    // is gone afterwards.
    ASSERT_TRUE(GravarArquivoAtomico(arquivo, std::string(200000, 'x')));
    EXPECT_EQ(LerArquivoTexto(arquivo), std::string(200000, 'x'));
    EXPECT_FALSE(fs::exists(arquivo + ".tmp"));

    // Empty content still leaves a zero-length file in place rather than removing the file.
    ASSERT_TRUE(GravarArquivoAtomico(arquivo, ""));
    EXPECT_TRUE(fs::exists(arquivo));
    EXPECT_EQ(fs::file_size(arquivo), 0u);
}

TEST_F(ArquivosLocais, FailedWriteKeepsTheOldFileAndSaysWhy) {
    const std::string pasta = ObterPastaDados() + "trancada";
    fs::create_directories(pasta);
    const std::string arquivo = pasta + "/fila.json";
    ASSERT_TRUE(GravarArquivoAtomico(arquivo, "antigo"));

    // For any user: the disk takes part of the new content, then refuses the rest. A write
    // whose result went unchecked would put the cut file in place of the old one.
    const std::optional<std::string> erroLimite = ov::teste::NoFilhoComLimiteDeArquivo(4096, [&] {
        std::string erro;
        if (GravarArquivoAtomico(arquivo, std::string(100000, 'n'), &erro)) return std::string();
        return erro.empty() ? std::string("?") : erro;
    });
    ASSERT_TRUE(erroLimite);
    EXPECT_NE(erroLimite->find("Não foi possível gravar o arquivo"), std::string::npos)
        << *erroLimite;
    EXPECT_NE(erroLimite->find("passou do tamanho"), std::string::npos) << *erroLimite;
    EXPECT_EQ(LerArquivoTexto(arquivo), "antigo");
    EXPECT_FALSE(fs::exists(arquivo + ".tmp"));

    // Root writes into read-only folders: this one holds only for other users.
    if (::geteuid() != 0) {
        ::chmod(pasta.c_str(), 0500);
        std::string erro;
        EXPECT_FALSE(GravarArquivoAtomico(arquivo, "novo", &erro));
        ::chmod(pasta.c_str(), 0700);
        EXPECT_NE(erro.find("sem permissão"), std::string::npos) << erro;
        EXPECT_EQ(LerArquivoTexto(arquivo), "antigo");
    }
}

TEST_F(ArquivosLocais, FailedRenameRemovesTheTemporaryFileAndLeavesTheTargetAlone) {
    // A folder standing where the file should go cannot be replaced, even by root.
    const std::string alvo = ObterPastaDados() + "ocupado";
    fs::create_directories(alvo + "/dentro");
    std::string erro;
    // A folder with something inside cannot be renamed over, so it is the rename step that fails.
    EXPECT_FALSE(GravarArquivoAtomico(alvo, "x", &erro));
    EXPECT_NE(erro.find("Não foi possível substituir"), std::string::npos) << erro;
    EXPECT_TRUE(fs::is_directory(alvo + "/dentro"));
    // After the failed rename the temporary file has been removed, not left behind.
    EXPECT_FALSE(fs::exists(alvo + ".tmp"));
}

// The rename reaches the disk only with the folder's flush: until then a power cut can bring
// the old file back, so a flush that fails fails the write with the writer's message (the
// caller keeps what it wrote). A file system that cannot flush folders at all is no failure.
TEST_F(ArquivosLocais, AFolderFlushThatFailsFailsTheWrite) {
    const std::string arquivo = ObterPastaDados() + "fila.json";
    // Codigo is the errno the folder flush fails with; Grava says whether the write should still
    // succeed.
    struct Caso {
        const char* Nome;
        int Codigo;
        bool Grava;
    } casos[] = {
        {"a disk error", EIO, false},
        {"a file system without folder sync", EINVAL, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nome);
        // Starting with "resto" shows that a successful write clears the error string instead of
        // leaving it as it was.
        std::string erro = "resto";
        {
            // The failing flush lasts only for this scope; the write below runs with the normal
            // flush again.
            teste::TFlushDaPastaFalha falha(c.Codigo);
            EXPECT_EQ(GravarArquivoAtomico(arquivo, c.Nome, &erro), c.Grava);
        }
        if (c.Grava)
            EXPECT_EQ(erro, "");
        else
            EXPECT_EQ(erro, "Não foi possível gravar o arquivo " + arquivo +
                                ": erro de leitura ou escrita no disco.");
        EXPECT_FALSE(fs::exists(arquivo + ".tmp"));
        // A later write must succeed, so a failed flush leaves no state that blocks the next
        // write.
        ASSERT_TRUE(GravarArquivoAtomico(arquivo, "depois", &erro)) << erro;
        EXPECT_EQ(LerArquivoTexto(arquivo), "depois");
    }
}

TEST_F(ArquivosLocais, WriteIntoAMissingFolderFailsWithAMessage) {
    std::string erro;
    // The missing folder is not created for the caller: the temporary file cannot be made and the
    // writer says so.
    EXPECT_FALSE(GravarArquivoAtomico(ObterPastaDados() + "nao/existe.json", "x", &erro));
    EXPECT_NE(erro.find("Não foi possível criar"), std::string::npos) << erro;
}

TEST_F(ArquivosLocais, BoundedReadsTakeRegularFilesWithinTheLimitAndSayWhyNot) {
    const std::string arquivo = ObterPastaDados() + "dados.json";
    const size_t limite = 16;
    // A non-empty start value shows that the reader clears the output string.
    std::string conteudo = "resto";

    // Missing is not an error; exactly the limit is read whole, with the room asked for.
    TLeitura l = LerArquivoLimitado(arquivo, limite, conteudo);
    EXPECT_TRUE(l.Ausente());
    EXPECT_FALSE(l.Falhou());
    EXPECT_EQ(l.Erro, "");
    EXPECT_EQ(conteudo, "");
    ASSERT_TRUE(GravarArquivoAtomico(arquivo, std::string(limite, 'x')));
    // The fourth argument asks for spare room beyond the content; the capacity check shows it was
    // reserved, here 16 + 64 = 80 bytes at least.
    l = LerArquivoLimitado(arquivo, limite, conteudo, 64);
    EXPECT_TRUE(l.Lido());
    EXPECT_EQ(conteudo, std::string(limite, 'x'));
    EXPECT_GE(conteudo.capacity(), limite + 64);

    for (const ov::teste::TArquivoHostil& caso : ov::teste::ArquivosHostis()) {
        SCOPED_TRACE(caso.Nome);
        if (caso.SoSemRoot && ::geteuid() == 0) continue;  // root reads whatever the mode
        ASSERT_TRUE(GravarArquivoAtomico(arquivo, "bom"));
        // Each hostile case spoils the good file in its own way; the read must fail with empty
        // content, and Erro must wrap Motivo in the fixed sentence.
        caso.Estragar(arquivo, limite);
        conteudo = "resto";
        l = LerArquivoLimitado(arquivo, limite, conteudo);
        EXPECT_TRUE(l.Falhou());
        EXPECT_EQ(conteudo, "");
        EXPECT_EQ(l.Erro, "Não foi possível ler o arquivo " + arquivo + ": " + l.Motivo + ".");
        EXPECT_NE(l.Motivo.find(caso.Motivo), std::string::npos) << l.Motivo;
        EXPECT_EQ(LerArquivoTexto(arquivo, limite), "");
        EXPECT_TRUE(caso.Continua(arquivo, limite));
        // 3 is the length of "bom"; after the repair, GuardaConteudo says whether the original
        // content survived the damage.
        caso.Consertar(arquivo, 3);
        EXPECT_EQ(LerArquivoTexto(arquivo, limite), caso.GuardaConteudo ? "bom" : "");
        fs::remove(arquivo);
    }

    // The limit is stated in the message the way a person reads it.
    ASSERT_TRUE(GravarArquivoAtomico(arquivo, "x"));
    // Growing the file to one byte past the limit is enough to make it Grande, and the message
    // states the limit in MB.
    ASSERT_EQ(::truncate(arquivo.c_str(), static_cast<off_t>(kLimiteConfiguracao + 1)), 0);
    l = LerArquivoLimitado(arquivo, kLimiteConfiguracao, conteudo);
    EXPECT_EQ(l.Resultado, TResultadoLeitura::Grande);
    EXPECT_EQ(l.Motivo, "o arquivo é grande demais (mais de 1 MB)");

    // A regular file whose size says nothing (0 here) is still read only up to the limit.
    l = LerArquivoLimitado("/proc/self/maps", limite, conteudo);
    EXPECT_EQ(l.Resultado, TResultadoLeitura::Grande);
    EXPECT_EQ(conteudo, "");
}

TEST_F(ArquivosLocais, TheTemporaryFolderIsOneOfThisUsersOwn) {
    // TMPDIR is saved so the test can put back the caller's value, or its absence, at the end.
    const char* antigo = std::getenv("TMPDIR");
    const std::string guardado = antigo ? antigo : "";
    const std::string base = Home() + "/tmp";
    fs::create_directories(base);
    ::setenv("TMPDIR", (base + "/").c_str(), 1);
    // TMPDIR is given with a trailing slash, yet the expected path has no double slash: base +
    // "/orvalis-" + the effective user id + "/".
    const std::string esperada = base + "/orvalis-" + std::to_string(::geteuid()) + "/";
    std::string erro = "x";
    EXPECT_EQ(ObterPastaTemporaria(&erro), esperada);
    EXPECT_EQ(erro, "");
    struct stat st {};
    ASSERT_EQ(::stat(esperada.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // A wider mode is narrowed again.
    ::chmod(esperada.c_str(), 0755);
    EXPECT_EQ(ObterPastaTemporaria(), esperada);
    ASSERT_EQ(::stat(esperada.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // A link planted at its name is never used.
    fs::remove_all(esperada);
    fs::create_directories(base + "/outra");
    // A link to another folder at the expected name makes the call return "" with a reason, not
    // the link.
    fs::create_directory_symlink(base + "/outra", base + "/orvalis-" + std::to_string(::geteuid()));
    EXPECT_EQ(ObterPastaTemporaria(&erro), "");
    EXPECT_NE(erro, "");
    if (antigo)
        ::setenv("TMPDIR", guardado.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
}

TEST(NovoIdLocal, GivesDistinctLowerCaseIdsWithoutBraces) {
    const std::regex forma("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$");
    std::set<std::string> vistos;
    // 100 ids, each 36 characters in lower-case 8-4-4-4-12 hex groups; the set reaching 100
    // entries shows that no id came back twice.
    for (int i = 0; i < 100; ++i) {
        std::string id = NovoIdLocal();
        EXPECT_EQ(id.size(), 36u);
        EXPECT_TRUE(std::regex_match(id, forma)) << id;
        vistos.insert(id);
    }
    EXPECT_EQ(vistos.size(), 100u);
}

}  // namespace teste_uarquivos
