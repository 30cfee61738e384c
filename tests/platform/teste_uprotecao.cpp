#include "platform/uprotecao.h"

#include "platform/upastas.h"

#include "ambiente.h"
#include "pasta_sem_flush.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>

#include <sys/stat.h>
#include <unistd.h>

// Everything of this file lives in its own namespace, so that files compiled together
// never see each other's helpers.
namespace teste_uprotecao {

using namespace ov;
namespace fs = std::filesystem;

using Protecao = ov::teste::TTesteComPasta;

TEST_F(Protecao, RoundTripsAndMakesAPrivateKeyOnce) {
    ::unsetenv("XDG_CONFIG_HOME");
    for (std::string texto :
         {std::string(), std::string("{\"refresh\":\"abc\"}"), std::string(100000, '\xC3')}) {
        std::string protegido, aberto;
        ASSERT_TRUE(ProtegerParaUsuario(texto, protegido));
        EXPECT_EQ(protegido.find("refresh"), std::string::npos);
        ASSERT_TRUE(DesprotegerParaUsuario(protegido, aberto));
        EXPECT_EQ(aberto, texto);
    }
    EXPECT_EQ(CaminhoChaveUsuario(), Home() + "/.config/Orvalis/chave-sessao");
    struct stat st {};
    ASSERT_EQ(::stat(CaminhoChaveUsuario().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_size, 32);

    // Two seals of the same text differ (fresh nonce), both open.
    std::string a, b, x;
    ASSERT_TRUE(ProtegerParaUsuario("mesmo", a));
    ASSERT_TRUE(ProtegerParaUsuario("mesmo", b));
    EXPECT_NE(a, b);
    EXPECT_TRUE(DesprotegerParaUsuario(b, x));
}

TEST_F(Protecao, ABlobThatDoesNotOpenIsNothing) {
    std::string protegido, aberto = "resto";
    ASSERT_TRUE(ProtegerParaUsuario("segredo", protegido));

    struct Caso {
        const char* Nome;
        std::string Blob;
    } casos[] = {
        {"vazio", ""},
        {"curto", protegido.substr(0, 20)},
        {"versão", std::string(1, '\x07') + protegido.substr(1)},
        {"byte trocado",
         [&] {
             auto s = protegido;
             s[15] ^= 1;
             return s;
         }()},
        {"tag trocada",
         [&] {
             auto s = protegido;
             s.back() ^= 1;
             return s;
         }()},
    };
    for (const Caso& c : casos) {
        EXPECT_FALSE(DesprotegerParaUsuario(c.Blob, aberto)) << c.Nome;
        EXPECT_TRUE(aberto.empty()) << c.Nome;
    }

    // Another account has another key: its blob does not open here.
    const std::string outraConta = Home() + "/outra";
    ::setenv("XDG_CONFIG_HOME", outraConta.c_str(), 1);
    EXPECT_FALSE(DesprotegerParaUsuario(protegido, aberto));
    ::unsetenv("XDG_CONFIG_HOME");
    EXPECT_TRUE(DesprotegerParaUsuario(protegido, aberto));
    EXPECT_EQ(aberto, "segredo");
}

// A key file that is damaged or that others could have read or planted is never used: a new
// key replaces it, what the old one sealed no longer opens, and sealing works again.
TEST_F(Protecao, AKeyFileThatIsDamagedOrNotPrivatelyOursIsReplaced) {
    const std::string chave = CaminhoChaveUsuario();
    const std::string copia = Home() + "/copia-da-chave";
    struct Caso {
        const char* Nome;
        std::function<void()> Estragar;
        bool SoComoRoot = false;
    } casos[] = {
        {"cut short", [&] { fs::resize_file(chave, 10); }},
        {"too long", [&] { fs::resize_file(chave, 33); }},
        {"garbage of another size", [&] { std::ofstream(chave, std::ios::trunc) << "lixo\n"; }},
        {"empty", [&] { fs::resize_file(chave, 0); }},
        {"readable by others", [&] { ::chmod(chave.c_str(), 0644); }},
        {"writable by the group", [&] { ::chmod(chave.c_str(), 0620); }},
        {"a link to a copy of the key",
         [&] {
             fs::copy_file(chave, copia);
             fs::remove(chave);
             fs::create_symlink(copia, chave);
         }},
        {"a dangling link",
         [&] {
             fs::remove(chave);
             fs::create_symlink(Home() + "/nada", chave);
         }},
        {"a named pipe",
         [&] {
             fs::remove(chave);
             ASSERT_EQ(::mkfifo(chave.c_str(), 0600), 0);
         }},
        {"someone else's file", [&] { ASSERT_EQ(::chown(chave.c_str(), 65534, 65534), 0); }, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nome);
        if (c.SoComoRoot && ::geteuid() != 0) continue;  // only root can give a file away
        fs::remove(chave);
        fs::remove(copia);
        std::string antigo, aberto;
        ASSERT_TRUE(ProtegerParaUsuario("segredo", antigo));
        c.Estragar();

        EXPECT_FALSE(DesprotegerParaUsuario(antigo, aberto));  // the old key was never read
        EXPECT_TRUE(aberto.empty());
        struct stat st {};
        ASSERT_EQ(::lstat(chave.c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        EXPECT_EQ(st.st_uid, ::geteuid());
        EXPECT_EQ(st.st_size, 32);
        std::string novo;
        ASSERT_TRUE(ProtegerParaUsuario("outro", novo));
        EXPECT_TRUE(DesprotegerParaUsuario(novo, aberto));
        EXPECT_EQ(aberto, "outro");
        if (fs::exists(copia)) {
            EXPECT_EQ(fs::file_size(copia), 32u);  // a link's target is kept
        }
        EXPECT_FALSE(fs::exists(Home() + "/nada"));
    }
    // A narrower mode of our own is fine.
    std::string protegido, aberto;
    ASSERT_TRUE(ProtegerParaUsuario("segredo", protegido));
    ::chmod(chave.c_str(), 0400);
    EXPECT_TRUE(DesprotegerParaUsuario(protegido, aberto));
}

TEST_F(Protecao, WithoutAPrivateFolderOfOurOwnNothingIsSealed) {
    const std::string pasta = Home() + "/.config/Orvalis";
    const std::string alheia = Home() + "/alheia";
    struct Caso {
        const char* Nome;
        std::function<void()> Preparar;
        bool SoComoRoot = false;
    } casos[] = {
        {"the key's folder is a link",
         [&] {
             fs::create_directories(Home() + "/.config");
             fs::create_directories(alheia);
             fs::create_directory_symlink(alheia, pasta);
         }},
        {"the key's folder is someone else's",
         [&] {
             fs::create_directories(pasta);
             ASSERT_EQ(::chown(pasta.c_str(), 65534, 65534), 0);
         },
         true},
        {"a folder stands where the key goes",
         [&] { fs::create_directories(CaminhoChaveUsuario() + "/dentro"); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nome);
        if (c.SoComoRoot && ::geteuid() != 0) continue;
        fs::remove_all(Home() + "/.config");
        fs::remove_all(alheia);
        c.Preparar();
        std::string protegido = "resto";
        EXPECT_FALSE(ProtegerParaUsuario("segredo", protegido));
        EXPECT_TRUE(protegido.empty());
        if (fs::exists(alheia)) {
            EXPECT_TRUE(fs::is_empty(alheia));
        }
    }

    // No home at all: no key anywhere.
    ::unsetenv("HOME");
    ::unsetenv("XDG_CONFIG_HOME");
    DefinirBuscaPastaPessoal([]() { return std::string(); });
    std::string protegido;
    EXPECT_EQ(CaminhoChaveUsuario(), "");
    EXPECT_FALSE(ProtegerParaUsuario("segredo", protegido));
    DefinirBuscaPastaPessoal(nullptr);
}

// A new key is used only once its name reached the disk: when the folder's flush fails nothing
// is sealed, and no key stays behind to be used later unflushed (a power cut could take it and
// leave a session sealed with it); the next use makes one again. A file system that cannot
// flush folders at all is no failure.
TEST_F(Protecao, ANewKeyWhoseFolderCannotBeFlushedIsNotUsed) {
    const std::string chave = CaminhoChaveUsuario();
    struct Caso {
        const char* Nome;
        int Codigo;
        bool Sela;
    } casos[] = {
        {"a disk error", EIO, false},
        {"a file system without folder sync", EINVAL, true},
    };
    for (const Caso& c : casos) {
        for (const bool estragada : {false, true}) {  // a first key, or one replacing a bad one
            SCOPED_TRACE(std::string(c.Nome) + (estragada ? ", replacing a damaged key" : ""));
            fs::remove(chave);
            if (estragada) {
                std::string antigo;
                ASSERT_TRUE(ProtegerParaUsuario("antes", antigo));
                fs::resize_file(chave, 10);
            }
            std::string protegido = "resto", aberto;
            {
                teste::TFlushDaPastaFalha falha(c.Codigo);
                EXPECT_EQ(ProtegerParaUsuario("segredo", protegido), c.Sela);
            }
            EXPECT_EQ(fs::exists(chave), c.Sela);
            if (c.Sela) {
                EXPECT_TRUE(DesprotegerParaUsuario(protegido, aberto));
                EXPECT_EQ(aberto, "segredo");
            } else {
                EXPECT_TRUE(protegido.empty());
            }
            // Once the folder flushes again, sealing works.
            ASSERT_TRUE(ProtegerParaUsuario("depois", protegido));
            EXPECT_TRUE(DesprotegerParaUsuario(protegido, aberto));
            EXPECT_EQ(aberto, "depois");
        }
    }
}

}  // namespace teste_uprotecao
