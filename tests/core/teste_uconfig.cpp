#include "core/uarquivos.h"
#include "core/uconfig.h"

#include "ambiente.h"

#include <gtest/gtest.h>

#include <cstdlib>

// Everything of this file lives in its own namespace, so that files compiled together
// never see each other's helpers.
namespace teste_uconfig {

using namespace ov;

class Configuracao : public ov::teste::TTesteComPasta {
protected:
    void TearDown() override {
        for (const char* v : {"ORVALIS_API_URL", "ORVALIS_SITE_URL", "ORVALIS_API_KEY",
                              "ORVALIS_CEP_URL", "ORVALIS_UPDATE_URL"})
            ::unsetenv(v);
        TTesteComPasta::TearDown();
    }
    void EscreverIni(const std::string& texto) {
        ASSERT_TRUE(GravarArquivoAtomico(PastaDados() + "config.ini", texto));
    }
};

TEST(ValidarEndereco, OnlyHttpsOrLoopbackHttp) {
    struct Caso {
        const char* Url;
        bool Aceito;
        const char* Normalizada;
    } casos[] = {
        {"https://api.exemplo.com.br", true, "https://api.exemplo.com.br"},
        {"https://api.exemplo.com.br/", true, "https://api.exemplo.com.br"},
        {"https://api.exemplo.com.br:8443/base/", true, "https://api.exemplo.com.br:8443/base"},
        {"HTTPS://API.EXEMPLO.COM.BR", true, "HTTPS://API.EXEMPLO.COM.BR"},
        {"http://127.0.0.1:8080", true, "http://127.0.0.1:8080"},
        {"http://127.1.2.3", true, "http://127.1.2.3"},
        {"http://localhost:3000/", true, "http://localhost:3000"},
        {"http://[::1]:9000", true, "http://[::1]:9000"},
        {"http://api.exemplo.com.br", false, ""},
        {"http://127.0.0.1.exemplo.com", false, ""},
        {"http://128.0.0.1", false, ""},
        {"http://10.0.0.5", false, ""},
        {"ftp://127.0.0.1", false, ""},
        {"https://", false, ""},
        {"api.exemplo.com.br", false, ""},
        {"https://user:senha@api.exemplo.com.br", false, ""},
        {"https://api.exemplo.com.br/?x=1", false, ""},
        // The host is read as libcurl reads it: numeric IPv4 forms it normalises are loopback,
        // texts it sends to DNS are not.
        {"http://127.1:8080", true, "http://127.1:8080"},
        {"http://0x7f.0.0.1", true, "http://0x7f.0.0.1"},
        {"http://2130706433", true, "http://2130706433"},
        {"http://LOCALHOST:81", true, "http://LOCALHOST:81"},
        {"http://0b1111111.0.0.1:8080", false, ""},
        {"http://127.0B0.880", false, ""},
        {"http://localhost.:8080", false, ""},
        {"http://localhost.exemplo.com", false, ""},
        {"http://[::ffff:127.0.0.1]", false, ""},
        {"http://0177.0.0.1.exemplo.com", false, ""},
        {"http://017700000002", true, "http://017700000002"},
        {"http://0300.0250.0.1", false, ""},
    };
    for (const Caso& c : casos) {
        std::string normalizada, erro;
        EXPECT_EQ(ValidarEndereco(c.Url, normalizada, erro), c.Aceito) << c.Url;
        if (c.Aceito) {
            EXPECT_EQ(normalizada, c.Normalizada) << c.Url;
        } else {
            EXPECT_FALSE(erro.empty()) << c.Url;
        }
    }
}

TEST(ValidarEndereco, ARefusedAddressIsShownWithoutItsCredentials) {
    for (const char* url : {"https://user:senha@api.exemplo.com.br/base",
                            "http://admin:senha@10.0.0.5:8080", "http://:senha@exemplo.com"}) {
        std::string normalizada, erro;
        EXPECT_FALSE(ValidarEndereco(url, normalizada, erro));
        EXPECT_EQ(erro.find("senha"), std::string::npos) << erro;
        EXPECT_NE(erro.find("***@"), std::string::npos) << erro;
    }
}

TEST_F(Configuracao, NothingConfiguredMeansNoBackendAndTheDefaultPostcodeService) {
    TConfiguracao c = LerConfiguracao();
    EXPECT_FALSE(c.TemBackend());
    EXPECT_EQ(c.UrlApi, "");
    EXPECT_EQ(c.ChaveApi, "");
    EXPECT_EQ(c.UrlCep, kUrlCepPadrao);
    EXPECT_TRUE(c.Avisos.empty());
}

TEST_F(Configuracao, FileValuesAndEnvironmentOverridingThem) {
    EscreverIni(
        "[servidor]\n"
        "api=https://api.loja.com.br/\n"
        "site=https://loja.com.br\n"
        "chave=chave-do-arquivo\n"
        "cep=http://127.0.0.1:9999\n"
        "atualizacao=https://loja.com.br/downloads\n");
    TConfiguracao c = LerConfiguracao();
    EXPECT_TRUE(c.TemBackend());
    EXPECT_EQ(c.UrlApi, "https://api.loja.com.br");
    EXPECT_EQ(c.UrlSite, "https://loja.com.br");
    EXPECT_EQ(c.ChaveApi, "chave-do-arquivo");
    EXPECT_EQ(c.UrlCep, "http://127.0.0.1:9999");
    EXPECT_EQ(c.UrlAtualizacao, "https://loja.com.br/downloads");

    ::setenv("ORVALIS_API_URL", "http://127.0.0.1:5000", 1);
    ::setenv("ORVALIS_API_KEY", "chave-do-ambiente", 1);
    c = LerConfiguracao();
    EXPECT_EQ(c.UrlApi, "http://127.0.0.1:5000");
    EXPECT_EQ(c.ChaveApi, "chave-do-ambiente");
    EXPECT_EQ(c.UrlSite, "https://loja.com.br");
}

TEST_F(Configuracao, PlainHttpToAnotherHostIsRefusedWithANotice) {
    EscreverIni("[servidor]\napi=http://api.loja.com.br\n");
    ::setenv("ORVALIS_SITE_URL", "http://loja.com.br", 1);
    TConfiguracao c = LerConfiguracao();
    EXPECT_FALSE(c.TemBackend());
    EXPECT_EQ(c.UrlSite, "");
    ASSERT_EQ(c.Avisos.size(), 2u);
    EXPECT_NE(c.Avisos[0].find("config.ini, api"), std::string::npos);
    EXPECT_NE(c.Avisos[1].find("ORVALIS_SITE_URL"), std::string::npos);
}

TEST_F(Configuracao, KeptValueChangesOnlyWhenReloaded) {
    RecarregarConfiguracao();
    EXPECT_FALSE(ObterConfiguracao().TemBackend());
    ::setenv("ORVALIS_API_URL", "https://api.loja.com.br", 1);
    EXPECT_FALSE(ObterConfiguracao().TemBackend());
    RecarregarConfiguracao();
    EXPECT_EQ(ObterConfiguracao().UrlApi, "https://api.loja.com.br");
    ::unsetenv("ORVALIS_API_URL");
    RecarregarConfiguracao();
}

}  // namespace teste_uconfig
