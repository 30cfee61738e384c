#include "platform/uprotecao.h"

#include "ambiente.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <sys/stat.h>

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

TEST_F(Protecao, ADamagedKeyFileIsNeverReplaced) {
    std::string protegido, aberto;
    ASSERT_TRUE(ProtegerParaUsuario("segredo", protegido));
    fs::resize_file(CaminhoChaveUsuario(), 10);
    EXPECT_FALSE(DesprotegerParaUsuario(protegido, aberto));
    EXPECT_FALSE(ProtegerParaUsuario("outro", protegido));
    EXPECT_EQ(fs::file_size(CaminhoChaveUsuario()), 10u);
}

}  // namespace teste_uprotecao
