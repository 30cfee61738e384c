// The product-file import client over the site stand-in: the exact bodies, the reply
// envelope, the warnings joined, the format names, the file checks (size limit with a sparse
// file, empty, missing, a FIFO) and the demo answers.
#include "backend_teste.h"
#include "core/uapi.h"
#include "core/uarquivos.h"
#include "core/ubase64.h"
#include "products/uimportar.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace teste_uimportar {

using namespace ov;
using namespace ov::teste;

class ClienteImportar : public TTesteBackend {
protected:
    void SetUp() override {
        TTesteBackend::SetUp();
        AlterarSessao([](TSessao& s) {
            s.TokenAcesso = "tok";
            s.TokenRenovacao = "ren";
            s.EmpresaId = "emp-1";
        });
        DefinirModoDemo(false);
        Lista = PastaDados() + "lista.csv";
        ASSERT_TRUE(GravarArquivoAtomico(Lista, kConteudo));
    }
    void TearDown() override {
        DefinirModoDemo(false);
        TTesteBackend::TearDown();
    }
    std::string CorpoEsperado(const char* acao) const {
        return std::string(R"({"acao":")") + acao + R"(","nome":"lista.csv","dados":")" +
               CodificarBase64(kConteudo) + "\"}";
    }
    static constexpr const char* kConteudo = "codigo;nome;preco\n789;Café;10,50\n";
    std::string Lista;
};

TEST_F(ClienteImportar, CheckAndImportBodiesAndReplies) {
    Site->Responder("POST", "/api/pdv/importar", 200,
                    R"({"ok":true,"formato":"olist","produtos":12,"comVariacao":2,)"
                    R"("totalVariacoes":7,"ignorados":1,"categoriasNovas":3})");
    TImportInfo info;
    std::string erro;
    ASSERT_TRUE(ConferirArquivo(Lista, info, erro)) << erro;
    EXPECT_EQ(info.formato, "olist");
    EXPECT_EQ(info.produtos, 12);
    EXPECT_EQ(info.comVariacao, 2);
    EXPECT_EQ(info.totalVariacoes, 7);
    EXPECT_EQ(info.ignorados, 1);
    EXPECT_EQ(info.categoriasNovas, 3);

    Site->Responder("POST", "/api/pdv/importar", 200,
                    R"({"ok":true,"criados":10,"atualizados":2,"categoriasCriadas":3,)"
                    R"("duplicadosIgnorados":1,"erros":["a","b"]})");
    TImportResultado r;
    ASSERT_TRUE(ImportarArquivo(Lista, r, erro)) << erro;
    EXPECT_EQ(r.criados, 10);
    EXPECT_EQ(r.atualizados, 2);
    EXPECT_EQ(r.categoriasCriadas, 3);
    EXPECT_EQ(r.duplicadosIgnorados, 1);
    EXPECT_EQ(r.erros, "a | b");

    const auto reqs = Site->Requisicoes();
    ASSERT_EQ(reqs.size(), 2u);
    EXPECT_EQ(reqs[0].Corpo, CorpoEsperado("conferir"));
    EXPECT_EQ(reqs[1].Corpo, CorpoEsperado("importar"));
}

TEST_F(ClienteImportar, EnvelopeFailuresAndRenewal) {
    struct TCaso {
        int Status;
        const char* Corpo;
        const char* Erro;
    };
    const TCaso casos[] = {
        {422, R"({"ok":false})", "O servidor recusou (422)."},
        {500, "texto", "Resposta inesperada do servidor (500)."},
        {200, "[1]", "Resposta inesperada do servidor."},
        {400, R"({"ok":false,"erro":"Formato desconhecido"})", "Formato desconhecido"},
    };
    for (const TCaso& c : casos) {
        Site->Responder("POST", "/api/pdv/importar", c.Status, c.Corpo);
        TImportInfo info;
        std::string erro;
        EXPECT_FALSE(ConferirArquivo(Lista, info, erro)) << c.Corpo;
        EXPECT_EQ(erro, c.Erro);
    }

    Site->EsquecerRequisicoes();
    Api->Responder("POST", "/auth/v1/token?grant_type=refresh_token", 200,
                   R"({"access_token":"novo","refresh_token":"ren2"})");
    Site->Responder("POST", "/api/pdv/importar", 401, R"({"ok":false})");
    Site->Responder("POST", "/api/pdv/importar", 200, R"({"ok":true,"criados":1})");
    TImportResultado r;
    std::string erro;
    ASSERT_TRUE(ImportarArquivo(Lista, r, erro)) << erro;
    EXPECT_EQ(r.criados, 1);
    EXPECT_TRUE(r.erros.empty());
    const auto reqs = Site->Requisicoes();
    ASSERT_EQ(reqs.size(), 2u);
    EXPECT_EQ(reqs[1].Corpo, reqs[0].Corpo);
    EXPECT_EQ(reqs[1].Cabecalho("Authorization"), "Bearer novo");

    Site->Responder("POST", "/api/pdv/importar", SemResposta());
    EXPECT_FALSE(ImportarArquivo(Lista, r, erro));
    EXPECT_EQ(erro, "Sem internet. A importação de produtos só pode ser feita com internet.");
}

TEST_F(ClienteImportar, FileChecksSendNothing) {
    const std::string grande = PastaDados() + "grande.csv";
    const std::string vazio = PastaDados() + "vazio.csv";
    const std::string fifo = PastaDados() + "fila.csv";
    for (const std::string& c : {grande, vazio}) {
        const int fd = ::open(c.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        ::close(fd);
    }
    ASSERT_EQ(::truncate(grande.c_str(), static_cast<off_t>(kLimiteArquivoImportacao)), 0);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string b64, erro;
    EXPECT_TRUE(LerArquivoBase64(grande, b64, erro)) << erro;
    EXPECT_EQ(b64.size(), (kLimiteArquivoImportacao + 2) / 3 * 4);
    ASSERT_EQ(::truncate(grande.c_str(), static_cast<off_t>(kLimiteArquivoImportacao + 1)), 0);

    const std::pair<std::string, const char*> casos[] = {
        {grande, "Arquivo grande demais (máximo 20 MB)."},
        {vazio, "O arquivo está vazio."},
        {PastaDados() + "nao-existe.csv", "Não achei o arquivo."},
        {fifo, "Não consegui abrir o arquivo (ele pode estar aberto em outro programa)."},
        {PastaDados(), "Não consegui abrir o arquivo (ele pode estar aberto em outro programa)."},
    };
    for (const auto& [caminho, texto] : casos) {
        TImportInfo info;
        EXPECT_FALSE(ConferirArquivo(caminho, info, erro)) << caminho;
        EXPECT_EQ(erro, texto) << caminho;
    }
    EXPECT_EQ(Site->ContarRequisicoes(), 0u);
}

TEST_F(ClienteImportar, UndecodableNameBytesAreReplaced) {
    const std::string torto = PastaDados() + "lista\xff.csv";
    ASSERT_TRUE(GravarArquivoAtomico(torto, kConteudo));
    Site->Responder("POST", "/api/pdv/importar", 200, R"({"ok":true})");
    TImportInfo info;
    std::string erro;
    ASSERT_TRUE(ConferirArquivo(torto, info, erro)) << erro;
    ASSERT_EQ(Site->Requisicoes().size(), 1u);
    EXPECT_NE(Site->Requisicoes()[0].Corpo.find("\"nome\":\"lista\xEF\xBF\xBD.csv\""),
              std::string::npos);
}

TEST(NomeFormato, KnownCodesAndAnUnknownOne) {
    const std::pair<const char*, const char*> casos[] = {
        {"olist", "Olist"},
        {"mercado", "sistema de mercado"},
        {"lista", "lista de produtos"},
        {"txt-pipe", "TXT do sistema antigo"},
        {"planilha-x", "planilha-x"},
        {"", ""},
    };
    for (const auto& [codigo, nome] : casos)
        EXPECT_EQ(NomeFormato(codigo), QString::fromUtf8(nome)) << codigo;
}

TEST_F(ClienteImportar, DemoAnswersWithoutReadingOrSending) {
    DefinirModoDemo(true);
    TImportInfo info;
    TImportResultado r;
    std::string erro;
    ASSERT_TRUE(ConferirArquivo("/nao/existe.csv", info, erro));
    EXPECT_EQ(info.formato, "lista");
    EXPECT_EQ(info.produtos, 42);
    EXPECT_EQ(info.ignorados, 3);
    EXPECT_EQ(info.categoriasNovas, 5);
    ASSERT_TRUE(ImportarArquivo("/nao/existe.csv", r, erro));
    EXPECT_EQ(r.criados, 40);
    EXPECT_EQ(r.atualizados, 2);
    EXPECT_EQ(r.categoriasCriadas, 5);
    EXPECT_EQ(Site->ContarRequisicoes(), 0u);
}

}  // namespace teste_uimportar
