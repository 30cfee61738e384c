// The last-resort "erro.txt".
#include "core/uinicializacao.h"

#include "ambiente.h"
#include "core/uarquivos.h"
#include "core/uprograma.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

// Everything of this file lives in its own namespace, so that files compiled together
// never see each other's helpers.
namespace teste_uinicializacao {

using namespace ov;
using namespace ov::teste;
namespace fs = std::filesystem;

// The fatal-error line is the date as dd/mm/yyyy, the time as hh:nn:ss, two spaces, then the
// exception's class, a colon and its message; 7 March 2026 08:05:09 gives "07/03/2026 08:05:09
// std::runtime_error: falhou".
TEST(ErroFatal, TheLineAndTheExceptionsDescription) {
    TDateTime quando = 0;
    ASSERT_TRUE(CodificarDataHora(2026, 3, 7, 8, 5, 9, 0, quando));
    EXPECT_EQ(LinhaErroFatal(quando, "std::runtime_error", "falhou"),
              "07/03/2026 08:05:09  std::runtime_error: falhou");

    const TDescricaoErro d = DescreverExcecao(std::make_exception_ptr(std::runtime_error("x")));
    EXPECT_EQ(d.Classe, "std::runtime_error");
    EXPECT_EQ(d.Mensagem, "x");
    // An exception that is not a std::exception is still described: its class is the thrown type's
    // name, here "int".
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
    // The first 19 characters are the timestamp of the current moment ("dd/mm/yyyy" is 10, a space
    // 1, "hh:nn:ss" 8), so only the rest is compared.
    EXPECT_EQ(texto.substr(19), "  std::bad_alloc: sem memória\n");
    EXPECT_EQ(texto.find("antigo"), std::string::npos);

    // The executable's "folder" is a file: nothing can be written there.
    { std::ofstream(programa.Caminho() + "/arquivo") << "x"; }
    // The program's folder would lie under a regular file, so it cannot exist and the write falls
    // back to PastaDados().
    DefinirCaminhoPrograma(programa.Caminho() + "/arquivo/orvalis");
    EXPECT_EQ(GravarErroFatal("E", "m"), PastaDados() + "erro.txt");
    EXPECT_EQ(LerArquivoTexto(PastaDados() + "erro.txt").substr(19), "  E: m\n");
    // Clears the program path so later tests do not point at this temporary folder.
    DefinirCaminhoPrograma({});
}

}  // namespace teste_uinicializacao
