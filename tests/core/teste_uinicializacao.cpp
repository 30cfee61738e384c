// The start's pure decisions: demo switches, the frozen opening, the guards a command line
// skips, and the last-resort "erro.txt".
#include "core/uinicializacao.h"

#include "ambiente.h"
#include "core/uarquivos.h"
#include "core/uprograma.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>

// Everything of this file lives in its own namespace, so that files compiled together
// never see each other's helpers.
namespace teste_uinicializacao {

using namespace ov;
using namespace ov::teste;
namespace fs = std::filesystem;

TEST(ChavesDemo, EverySwitchIsListedOnceWithItsScene) {
    const auto& chaves = ChavesDemo();
    EXPECT_EQ(chaves.size(), 81u);
    std::set<std::string_view> nomes;
    for (const TChaveDemo& c : chaves) {
        EXPECT_TRUE(nomes.insert(c.Nome).second) << c.Nome;
        EXPECT_TRUE(c.Nome == "--demo" || c.Nome.substr(0, 7) == "--demo-") << c.Nome;
    }
    // The categories scene has a number of its own.
    for (const TChaveDemo& c : chaves) {
        if (c.Nome != "--demo-categorias") {
            EXPECT_NE(c.Cena, kCenaCategorias) << c.Nome;
        }
    }
}

TEST(ChavesDemo, SwitchesAreComparedInLowerCase) {
    const struct {
        const char* Parametro;
        bool Acha;
        int Cena;
    } casos[] = {
        {"--demo", true, -1},
        {"--DEMO", true, -1},
        {"--Demo-Vendas", true, 3},
        {"--demo-func-novo", true, 222},
        {"--demo-categorias", true, kCenaCategorias},
        {"--demo-notas-lateral", true, 183},
        {"--demo-prod", true, 0},
        {"--demo-abertura=100", false, 0},
        {"--demo-vendas ", false, 0},
        {"--demox", false, 0},
        {"-demo", false, 0},
        {"--complementos", false, 0},
        {"", false, 0},
    };
    for (const auto& c : casos) {
        const auto chave = ProcurarChaveDemo(c.Parametro);
        ASSERT_EQ(chave.has_value(), c.Acha) << c.Parametro;
        if (chave) {
            EXPECT_EQ(chave->Cena, c.Cena) << c.Parametro;
        }
    }
    EXPECT_TRUE(ProcurarChaveDemo("--DEMO-LISTA")->ListaCategorias);
    EXPECT_TRUE(ProcurarChaveDemo("--demo-semrede")->SemConexao);
    EXPECT_TRUE(ProcurarChaveDemo("--demo-subir")->EmpresaDemo);
    EXPECT_FALSE(ProcurarChaveDemo("--demo-vendas")->SemConexao);
}

TEST(AberturaDemo, ExactPrefixAndUpToSixCharacters) {
    const struct {
        const char* Parametro;
        std::optional<int> Ms;
    } casos[] = {
        {"--demo-abertura=12345678", 123456},
        {"--demo-abertura=250", 250},
        {"--demo-abertura=0", 0},
        {"--demo-abertura=abc", 3000},
        {"--demo-abertura=12a", 3000},
        {"--demo-abertura=", 3000},
        {"--DEMO-ABERTURA=5", std::nullopt},
        {"--demo-Abertura=5", std::nullopt},
        {"--demo-abertura", std::nullopt},
        {"--demo", std::nullopt},
    };
    for (const auto& c : casos)
        EXPECT_EQ(LerAberturaDemo(c.Parametro), c.Ms) << c.Parametro;
}

TEST(PlanoInicio, OnlyAStartWithoutParametersRunsTheGuardsAndTheResume) {
    const TPlanoInicio normal = PlanejarInicio({});
    EXPECT_TRUE(normal.GarantirInstancia);
    EXPECT_TRUE(normal.ConcluirAtualizacao);
    EXPECT_TRUE(normal.SincronizarAutoinicio);
    EXPECT_TRUE(normal.MostrarAbertura);
    EXPECT_TRUE(normal.RetomarSessao);
    EXPECT_FALSE(normal.ModoDemo());

    // Any unknown parameter: no lock, no update, no entry, no opening, no resume, no demo:
    // the sign-in window shows.
    for (const TPlanoInicio& p : {PlanejarInicio({"--qualquer-coisa"}), PlanejarInicio({""}),
                                  PlanejarInicio({"--complementos"})}) {
        EXPECT_FALSE(p.GarantirInstancia);
        EXPECT_FALSE(p.ConcluirAtualizacao);
        EXPECT_FALSE(p.SincronizarAutoinicio);
        EXPECT_FALSE(p.MostrarAbertura);
        EXPECT_FALSE(p.RetomarSessao);
        EXPECT_FALSE(p.ModoDemo());
        EXPECT_TRUE(p.AberturasCongeladas.empty());
    }

    // The opening freeze is not demo mode; demo switches run in the order given.
    const TPlanoInicio p =
        PlanejarInicio({"--demo-abertura=800", "--DEMO-CLIENTES", "--x", "--demo-vendas"});
    EXPECT_FALSE(p.RetomarSessao);
    EXPECT_EQ(p.AberturasCongeladas, std::vector<int>{800});
    ASSERT_EQ(p.Demos.size(), 2u);
    EXPECT_EQ(p.Demos[0].Nome, "--demo-clientes");
    EXPECT_EQ(p.Demos[1].Nome, "--demo-vendas");
    EXPECT_FALSE(PlanejarInicio({"--demo-abertura=800"}).ModoDemo());
}

TEST(ErroFatal, TheLineAndTheExceptionsDescription) {
    TDateTime quando = 0;
    ASSERT_TRUE(CodificarDataHora(2026, 3, 7, 8, 5, 9, 0, quando));
    EXPECT_EQ(LinhaErroFatal(quando, "std::runtime_error", "falhou"),
              "07/03/2026 08:05:09  std::runtime_error: falhou");

    const TDescricaoErro d = DescreverExcecao(std::make_exception_ptr(std::runtime_error("x")));
    EXPECT_EQ(d.Classe, "std::runtime_error");
    EXPECT_EQ(d.Mensagem, "x");
    const TDescricaoErro n = DescreverExcecao(std::make_exception_ptr(42));
    EXPECT_EQ(n.Classe, "int");
}

using ErroFatalArquivo = TTesteComPasta;

TEST_F(ErroFatalArquivo, BesideTheExecutableElseInTheDataFolder) {
    TPastaTemporaria programa;
    DefinirCaminhoPrograma(programa.Caminho() + "/orvalis");
    { std::ofstream(programa.Caminho() + "/erro.txt") << "antigo\nlinhas\n"; }
    EXPECT_EQ(GravarErroFatal("std::bad_alloc", "sem memória"), programa.Caminho() + "/erro.txt");
    const std::string texto = LerArquivoTexto(programa.Caminho() + "/erro.txt");
    EXPECT_EQ(texto.substr(19), "  std::bad_alloc: sem memória\n");
    EXPECT_EQ(texto.find("antigo"), std::string::npos);

    // The executable's "folder" is a file: nothing can be written there.
    { std::ofstream(programa.Caminho() + "/arquivo") << "x"; }
    DefinirCaminhoPrograma(programa.Caminho() + "/arquivo/orvalis");
    EXPECT_EQ(GravarErroFatal("E", "m"), PastaDados() + "erro.txt");
    EXPECT_EQ(LerArquivoTexto(PastaDados() + "erro.txt").substr(19), "  E: m\n");
    DefinirCaminhoPrograma({});
}

}  // namespace teste_uinicializacao
