// Our files read back under faults and hostile neighbours: the product copy, config.ini and
// the saved session, each against every broken or hostile thing at its path. Each reader
// answers promptly with its message and leaves the thing as it found it. (The offline queue,
// which must also keep its changes, has its own table in teste_ufila_fila.cpp.)
#include "arquivos_hostis.h"
#include "backend_teste.h"
#include "core/uarquivos.h"
#include "core/uconfig.h"
#include "core/uprod.h"
#include "core/usessaolocal.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

// Everything of this file lives in its own namespace, so that files compiled together
// never see each other's helpers.
namespace teste_arquivos_hostis {

using namespace ov;
using namespace ov::teste;
namespace fs = std::filesystem;

class LeitoresHostis : public TTesteBackend {
protected:
    void SetUp() override {
        TTesteBackend::SetUp();
        AlterarSessao([](TSessao& s) {
            s.UsuarioId = "u-1";
            s.UsuarioEmail = "ana@loja.com.br";
            s.EmpresaId = "emp-1";
            s.PapelUsuario = "dono";
            s.TokenRenovacao = "r1";
        });
    }
    void TearDown() override {
        CadastroProdutos().Limpar();
        TTesteBackend::TearDown();
    }
};

// One kind of our files: where it lives, how a good one is made, its limit, and its reader as
// the program uses it, giving the message that came out (empty: it read the file).
struct TTipoArquivo {
    const char* Nome;
    std::function<std::string()> Caminho;
    size_t Limite;
    std::function<void(const std::string& caminho)> Criar;
    std::function<std::string()> Ler;
};

std::vector<TTipoArquivo> TiposArquivo() {
    return {
        {"product copy", [] { return CaminhoProdutosLocal(); }, kLimiteCopiaCadastro,
         [](const std::string& c) {
             ASSERT_TRUE(GravarArquivoAtomico(c, R"([{"id":"p1","nome":"Arroz"}])"));
         },
         [] {
             CadastroProdutos().Limpar();
             const bool leu = CarregarProdutosLocal();
             EXPECT_EQ(leu, CadastroProdutos().ErroLeitura().empty());
             if (leu) {
                 EXPECT_EQ(CadastroProdutos().Registros().size(), 1u);
             }
             return CadastroProdutos().ErroLeitura();
         }},
        {"config.ini", [] { return ObterPastaDados() + "config.ini"; }, kLimiteConfiguracao,
         [](const std::string& c) {
             ASSERT_TRUE(GravarArquivoAtomico(c, "[servidor]\napi=https://api.exemplo.com.br\n"));
         },
         [] {
             // Only the file speaks: none of the environment's addresses.
             for (const char* v : {"ORVALIS_API_URL", "ORVALIS_SITE_URL", "ORVALIS_API_KEY"})
                 ::unsetenv(v);
             const TConfiguracao c = LerConfiguracao();
             if (c.ErroArquivo.empty()) {
                 EXPECT_EQ(c.UrlApi, "https://api.exemplo.com.br");
                 EXPECT_TRUE(c.Avisos.empty());
                 return std::string();
             }
             // Told like every other configuration warning, and no quiet demo: a problem.
             EXPECT_EQ(c.Avisos, std::vector<std::string>{c.ErroArquivo});
             EXPECT_FALSE(c.TemBackend());
             EXPECT_TRUE(c.ProblemaConfiguracao());
             // A request then says why there is no address, not that none was configured.
             RecarregarConfiguracao();
             EXPECT_EQ(RequisitarApi("GET", "/rest/v1/x", "", "", 5000).Erro,
                       "EInvalidAddress: " + c.ErroArquivo);
             return c.ErroArquivo;
         }},
        {"saved session", [] { return CaminhoSessaoLocal(); }, kLimiteSessaoLocal,
         [](const std::string& c) {
             SalvarSessaoLocal("ana@loja.com.br", "segredo-1");
             ASSERT_TRUE(fs::is_regular_file(c));
         },
         [] {
             std::string mensagem;
             if (VerificarLoginLocal("ana@loja.com.br", "segredo-1", mensagem)) return mensagem;
             bool lembrar = false;
             EXPECT_FALSE(LerSessaoLocal(lembrar));
             return mensagem;
         }},
    };
}

TEST_F(LeitoresHostis, EachReaderRefusesWhatIsNotItsFileWithAMessageAndLeavesItThere) {
    for (const TTipoArquivo& tipo : TiposArquivo()) {
        SCOPED_TRACE(tipo.Nome);
        const std::string caminho = tipo.Caminho();
        for (const TArquivoHostil& caso : ArquivosHostis()) {
            SCOPED_TRACE(caso.Nome);
            if (caso.SoSemRoot && ::geteuid() == 0) continue;  // root reads whatever the mode
            fs::remove_all(caminho);
            tipo.Criar(caminho);
            const std::string bytes = LerArquivoTexto(caminho);
            ASSERT_EQ(tipo.Ler(), "");

            caso.Estragar(caminho, tipo.Limite);
            const std::string mensagem = tipo.Ler();
            EXPECT_NE(mensagem.find("Não foi possível ler o arquivo " + caminho + ": "),
                      std::string::npos)
                << mensagem;
            EXPECT_NE(mensagem.find(caso.Motivo), std::string::npos) << mensagem;
            EXPECT_TRUE(caso.Continua(caminho, tipo.Limite));

            caso.Consertar(caminho, bytes.size());
            if (caso.GuardaConteudo) {
                EXPECT_EQ(LerArquivoTexto(caminho), bytes);
                EXPECT_EQ(tipo.Ler(), "");
            }
        }
    }
}

TEST_F(LeitoresHostis, TheSavedSessionStillSaysWhenThereIsNone) {
    std::string mensagem;
    EXPECT_FALSE(VerificarLoginLocal("ana@loja.com.br", "segredo-1", mensagem));
    EXPECT_EQ(mensagem, kMsgSemLoginGuardado);
}

TEST_F(LeitoresHostis, ACopyKeepsItsRecordsAndSkipsWhatIsNoRecord) {
    struct TCaso {
        const char* Nome;
        std::string Conteudo;
        bool Le;
        std::vector<std::string> Ids;
        std::string Mensagem;  // a part of ErroLeitura
    };
    const std::vector<TCaso> casos = {
        {"elements that are not objects",
         R"([1,"x",null,{"id":"a","nome":"Arroz"},[2],true,{"id":"b","nome":"Feijão"}])",
         true,
         {"a", "b"},
         ""},
        {"no element is a record", R"([1,2])", true, {}, ""},
        {"cut short", R"([{"id":"a","nome":"Arr)", false, {}, "está danificada"},
        {"not an array", R"({"id":"a"})", false, {}, "está danificada"},
        {"empty file", "", false, {}, ""},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.Nome);
        CadastroProdutos().Limpar();
        ASSERT_TRUE(GravarArquivoAtomico(CaminhoProdutosLocal(), caso.Conteudo));
        EXPECT_EQ(CarregarProdutosLocal(), caso.Le);
        std::vector<std::string> ids;
        for (const TProd& p : CadastroProdutos().Registros())
            ids.push_back(p.id);
        EXPECT_EQ(ids, caso.Ids);
        if (caso.Mensagem.empty()) {
            EXPECT_EQ(CadastroProdutos().ErroLeitura(), "");
        } else {
            EXPECT_NE(CadastroProdutos().ErroLeitura().find(caso.Mensagem), std::string::npos)
                << CadastroProdutos().ErroLeitura();
        }
    }
}

}  // namespace teste_arquivos_hostis
