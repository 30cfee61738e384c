// The user's folders: where they are without HOME or XDG variables, and what a folder of the
// program's own must be before anything goes into it.
#include "platform/upastas.h"

#include "ambiente.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

// Everything of this file lives in its own namespace, so that files compiled together
// never see each other's helpers.
namespace teste_upastas {

using namespace ov;
namespace fs = std::filesystem;

using Pastas = ov::teste::TTesteComPasta;

// What the replaced password-database look-up answers.
std::string gHomeFalso;
// A plain function that reads the global lets the replaced look-up give whatever the live
// TBuscaFalsa stored, without any captured state.
std::string HomeFalso() {
    return gHomeFalso;
}

// Replaces the look-up for one test and restores it at the end.
struct TBuscaFalsa {
    // The answer is stored before the look-up is installed, so the first call already sees it.
    explicit TBuscaFalsa(std::string home) {
        gHomeFalso = std::move(home);
        DefinirBuscaPastaPessoal(HomeFalso);
    }
    // The destructor passes nullptr and does not keep the previous look-up, so two instances alive
    // at once would not nest; the tests keep them one at a time.
    ~TBuscaFalsa() { DefinirBuscaPastaPessoal(nullptr); }
};

// The real entry for the effective user, or empty when there is no entry or no pw_dir; the first
// test asserts it is absolute before using it as the expected fallback.
std::string HomeDoSistema() {
    const passwd* p = ::getpwuid(::geteuid());
    return p && p->pw_dir ? p->pw_dir : "";
}

// lstat reports a link's own mode, not its target's, and the 07777 mask keeps set-group-id, so
// 02777 left unnarrowed would not pass as 0700. On failure EXPECT records it and the zeroed st
// yields 0.
mode_t Modo(const std::string& caminho) {
    struct stat st {};
    EXPECT_EQ(::lstat(caminho.c_str(), &st), 0) << caminho;
    return st.st_mode & 07777;
}

TEST_F(Pastas, WithoutHomeOrXdgTheHomeComesFromThePasswordDatabase) {
    ::unsetenv("XDG_DATA_HOME");
    ::unsetenv("XDG_CONFIG_HOME");
    const std::string sistema = HomeDoSistema();
    ASSERT_FALSE(sistema.empty());
    ASSERT_EQ(sistema.front(), '/');
    // A nullopt Home unsets the variable, which differs from an empty string that sets HOME to "".
    // Both must fall back to the database.
    struct Caso {
        const char* Nome;
        std::optional<std::string> Home;
        std::string Esperado;
    } casos[] = {
        {"HOME set", Home(), Home()},
        {"HOME with a trailing slash", Home() + "//", Home()},
        {"HOME unset", std::nullopt, sistema},
        {"HOME empty", std::string(), sistema},
        {"HOME relative", std::string("relativa/casa"), sistema},
    };
    // HOME is set again in every case, so nothing leaks between cases, and with no XDG variables
    // both derived folders follow Esperado.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nome);
        if (c.Home)
            ::setenv("HOME", c.Home->c_str(), 1);
        else
            ::unsetenv("HOME");
        EXPECT_EQ(PastaPessoal(), c.Esperado);
        // For example, with HOME unset and the database giving /home/u, the data folder is
        // /home/u/.local/share.
        EXPECT_EQ(PastaDadosXdg(), c.Esperado + "/.local/share");
        EXPECT_EQ(PastaConfiguracaoXdg(), c.Esperado + "/.config");
    }

    // Absolute XDG variables win; relative ones are ignored.
    ::setenv("HOME", Home().c_str(), 1);
    ::setenv("XDG_DATA_HOME", "/dados/x/", 1);
    ::setenv("XDG_CONFIG_HOME", "config", 1);
    // The trailing slash of "/dados/x/" is dropped, and the relative "config" falls back to HOME
    // plus /.config.
    EXPECT_EQ(PastaDadosXdg(), "/dados/x");
    EXPECT_EQ(PastaConfiguracaoXdg(), Home() + "/.config");
}

TEST_F(Pastas, WithoutAnyHomeThereIsNoFolderAtAllNeverASharedOne) {
    ::unsetenv("HOME");
    ::unsetenv("XDG_DATA_HOME");
    ::unsetenv("XDG_CONFIG_HOME");
    // An empty or relative answer from the look-up gives empty paths for all three, not some
    // fallback folder.
    for (const char* resposta : {"", "relativa"}) {
        SCOPED_TRACE(resposta);
        TBuscaFalsa busca(resposta);
        EXPECT_EQ(PastaPessoal(), "");
        EXPECT_EQ(PastaDadosXdg(), "");
        EXPECT_EQ(PastaConfiguracaoXdg(), "");
    }
    // The loop's instance is already destroyed here, so only this answer is installed.
    TBuscaFalsa busca(Home() + "/da-base");
    EXPECT_EQ(PastaDadosXdg(), Home() + "/da-base/.local/share");
}

// Only a missing folder or one of ours is accepted, and it ends at 0700. A link (even to a
// folder), a file, someone else's folder or a parent that cannot be made is refused with a
// message.
TEST_F(Pastas, AFolderOfOurOwnIsCreatedPrivateAndNarrowedAndAnythingElseIsRefused) {
    const std::string base = Home() + "/base";
    const std::string pasta = base + "/nossa";
    const std::string alvo = Home() + "/alvo";
    struct Caso {
        const char* Nome;
        std::function<void()> Preparar;
        bool Aceita;
        std::string Mensagem;  // a part of the refusal
        // Handing a folder to uid 65534 needs root, so this case is skipped otherwise.
        bool SoComoRoot = false;
    } casos[] = {
        {"missing with its parent", [] {}, true, ""},
        {"ours with mode 0755",
         [&] {
             fs::create_directories(pasta);
             ::chmod(pasta.c_str(), 0755);
         },
         true, ""},
        {"ours with mode 0777 and set-group-id",
         [&] {
             fs::create_directories(pasta);
             ::chmod(pasta.c_str(), 02777);
         },
         true, ""},
        {"a link to a folder",
         [&] {
             fs::create_directories(base);
             fs::create_directories(alvo);
             ::chmod(alvo.c_str(), 0755);
             fs::create_directory_symlink(alvo, pasta);
         },
         false, "é um link simbólico"},
        {"a dangling link",
         [&] {
             fs::create_directories(base);
             fs::create_directory_symlink(Home() + "/nada", pasta);
         },
         false, "é um link simbólico"},
        {"a file",
         [&] {
             fs::create_directories(base);
             { std::ofstream(pasta) << "x"; }
         },
         false, "não é uma pasta"},
        {"someone else's folder",
         [&] {
             fs::create_directories(pasta);
             ::chmod(pasta.c_str(), 0777);
             ASSERT_EQ(::chown(pasta.c_str(), 65534, 65534), 0);
         },
         false, "pertence a outro usuário", true},
        {"a parent that is a file",
         [&] {
             { std::ofstream(base) << "x"; }
         },
         false, "Não foi possível criar a pasta " + pasta},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nome);
        if (c.SoComoRoot && ::geteuid() != 0) continue;  // only root can give a folder away
        // Both trees are removed before every case, so each Preparar starts from nothing.
        fs::remove_all(base);
        fs::remove_all(alvo);
        c.Preparar();
        // A non-empty start shows, in the streamed message, whether the call wrote the error.
        std::string erro = "antes";
        // With a trailing slash, path resolution follows a final link, so the link cases check
        // that the call still sees pasta itself as a link.
        const bool aceita = CriarPastasPrivadas(pasta + "/", &erro);
        EXPECT_EQ(aceita, c.Aceita) << erro;
        if (c.Aceita) {
            // symlink_status keeps a link to a folder from passing as a folder.
            EXPECT_TRUE(fs::is_directory(fs::symlink_status(pasta)));
            EXPECT_EQ(Modo(pasta), 0700u);
        } else {
            EXPECT_NE(erro.find(c.Mensagem), std::string::npos) << erro;
        }
        // The target stays 0755, so the narrowing was never applied through the link.
        if (fs::exists(alvo)) {
            EXPECT_EQ(Modo(alvo), 0755u);  // a link's target is left alone
        }
    }
    // The parents created on the way are private too.
    fs::remove_all(base);
    // Without a trailing slash or error pointer, and base created on the way must also be 0700.
    ASSERT_TRUE(CriarPastasPrivadas(pasta));
    EXPECT_EQ(Modo(base), 0700u);
}

TEST_F(Pastas, MissingFoldersAreCreatedPrivateAndExistingOnesLeftAlone) {
    const std::string existente = Home() + "/existente";
    fs::create_directories(existente);
    ::chmod(existente.c_str(), 0755);
    std::string erro;
    // The existing folder keeps 0755; only the folders made here become 0700.
    ASSERT_TRUE(CriarPastasFaltando(existente + "/a/b", &erro)) << erro;
    EXPECT_EQ(Modo(existente), 0755u);
    EXPECT_EQ(Modo(existente + "/a"), 0700u);
    EXPECT_EQ(Modo(existente + "/a/b"), 0700u);
    // A relative path is refused before anything is made; fs::exists checks against the working
    // directory.
    EXPECT_FALSE(CriarPastasFaltando("relativa/x", &erro));
    EXPECT_NE(erro.find("não é absoluto"), std::string::npos) << erro;
    EXPECT_FALSE(fs::exists("relativa"));
}

// Pairs of codes share one reason. A code with no reason gives "erro" and the number, 31 for
// EMLINK on Linux.
TEST(DescreverErroArquivo, GivesAShortPortugueseReason) {
    struct Caso {
        int Codigo;
        const char* Texto;
    } casos[] = {
        {ENOSPC, "o disco está cheio"},
        {EDQUOT, "o disco está cheio"},
        {EACCES, "sem permissão de escrita"},
        {EPERM, "sem permissão de escrita"},
        {EROFS, "o disco está protegido contra escrita"},
        {ENOENT, "a pasta não existe"},
        {EIO, "erro de leitura ou escrita no disco"},
        {EISDIR, "o caminho é uma pasta"},
        {EMLINK, "erro 31"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(DescreverErroArquivo(c.Codigo), c.Texto) << c.Codigo;
}

}  // namespace teste_upastas
