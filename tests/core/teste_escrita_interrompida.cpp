// A process killed while it writes the queue or the product copy leaves the old file or the
// new one, whole. The writer is this test program started again (fork + exec, so the child
// begins with no threads of ours) running the disabled test below, which writes in a loop
// until it is killed.
#include "ambiente.h"
#include "caso_filho.h"
#include "core/uapi.h"
#include "core/uarquivos.h"
#include "core/ufila.h"
#include "core/uprod.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// Everything of this file lives in its own namespace, so that files compiled together
// never see each other's helpers.
namespace teste_escrita_interrompida {

using namespace ov;
namespace fs = std::filesystem;

constexpr int kProdutosNaCopia = 3000;

std::string Corpo(int k) {
    return "\"preco\":" + std::to_string(k) + ",\"nome\":\"" + std::string(150, 'x') + "\"";
}

pid_t IniciarEscritor(const std::string& modo, const std::string& pastaDados) {
    return teste::IniciarCasoFilho(
        "testes_core", "EscritaInterrompida.DISABLED_EscritorDeTeste",
        {"OV_TESTE_ESCRITOR=" + modo, "OV_TESTE_ESCRITOR_PASTA=" + pastaDados,
         // A killed child cannot remove its own temporary folder: it goes inside ours.
         "TMPDIR=" + pastaDados});
}

// The file's identity: a replaced file is a new inode.
std::pair<ino_t, timespec> Marca(const std::string& arquivo) {
    struct stat st {};
    if (::stat(arquivo.c_str(), &st) != 0) return {0, {}};
    return {st.st_ino, st.st_mtim};
}

bool Mudou(const std::pair<ino_t, timespec>& a, const std::pair<ino_t, timespec>& b) {
    return a.first != b.first || a.second.tv_sec != b.second.tv_sec ||
           a.second.tv_nsec != b.second.tv_nsec;
}

// Starts the writer, waits until it has replaced the file at least once, lets it run for a
// random time more and kills it; n times. verificar checks the file after each kill.
template <class F>
void MatarDuranteAEscrita(const std::string& modo, const std::string& base,
                          const std::string& arquivo, int vezes, F&& verificar) {
    std::mt19937 sorte(12345);
    std::uniform_int_distribution<int> espera(0, 300);
    for (int vez = 0; vez < vezes; ++vez) {
        SCOPED_TRACE(vez);
        const auto antes = Marca(arquivo);
        const pid_t pid = IniciarEscritor(modo, base);
        ASSERT_GT(pid, 0);
        const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!Mudou(Marca(arquivo), antes) && std::chrono::steady_clock::now() < limite)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        std::this_thread::sleep_for(std::chrono::milliseconds(espera(sorte)));
        ::kill(pid, SIGKILL);
        int estado = 0;
        ASSERT_EQ(::waitpid(pid, &estado, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(estado)) << "the writer ended by itself: " << estado;
        verificar();
        if (::testing::Test::HasFatalFailure()) return;
    }
}

using EscritaInterrompida = ov::teste::TTesteComPasta;

// The writer (run only as a child of the tests below).
TEST_F(EscritaInterrompida, DISABLED_EscritorDeTeste) {
    const char* modo = std::getenv("OV_TESTE_ESCRITOR");
    const char* pasta = std::getenv("OV_TESTE_ESCRITOR_PASTA");
    if (!modo || !pasta) GTEST_SKIP();
    ::setenv("XDG_DATA_HOME", pasta, 1);
    DefinirEmpresaId("emp-1");
    if (std::string(modo) == "fila") {
        for (int k = ContarItensFila() + 1;; ++k)
            EnfileirarAlteracao("produtos", "p" + std::to_string(k), "PATCH", Corpo(k));
    } else {
        ASSERT_TRUE(CarregarProdutosLocal());
        TCadastroProdutos& c = CadastroProdutos();
        double versao = c.Registros().at(0).preco;
        for (;;) {
            versao += 1;
            for (size_t i = 0; i < c.Registros().size(); ++i)
                c.Alterar(i, [&](TProd& p) { p.preco = versao; });
            SalvarProdutosLocal();
        }
    }
}

TEST_F(EscritaInterrompida, TheQueueIsAlwaysTheOldOrTheNewFile) {
    const std::string base = Home() + "/.local/share";
    DefinirEmpresaId("emp-1");
    const std::string arquivo = CaminhoFila();
    int maior = 0;
    MatarDuranteAEscrita("fila", base, arquivo, 12, [&] {
        TDocumentoJson doc;
        const std::string texto = LerArquivoTexto(arquivo);
        if (texto.empty()) return;  // killed before its first write
        ASSERT_TRUE(doc.Analisar(texto) && doc.EhLista()) << texto.substr(0, 200);
        TListaElementosJson lista;
        ASSERT_EQ(doc.Raiz().get_array().get(lista), simdjson::SUCCESS);
        int k = 0;
        for (TElementoJson el : lista) {
            ++k;
            ASSERT_EQ(LerTextoJson(el, "id"), "p" + std::to_string(k));
            ASSERT_EQ(LerTextoJson(el, "corpo"), Corpo(k));
        }
        EXPECT_GE(k, maior);  // nothing already written is ever lost
        maior = k;
    });
    EXPECT_GT(maior, 0);
    for (const auto& e : fs::directory_iterator(PastaDados()))
        EXPECT_EQ(e.path().filename().string().find("corrompido"), std::string::npos);
    DefinirEmpresaId("");
}

TEST_F(EscritaInterrompida, TheProductCopyIsAlwaysTheOldOrTheNewFile) {
    const std::string base = Home() + "/.local/share";
    DefinirEmpresaId("emp-1");
    std::string inicial = "[";
    for (int i = 0; i < kProdutosNaCopia; ++i) {
        TProd p;
        p.id = "p" + std::to_string(i);
        p.nome = "Produto " + std::to_string(i);
        if (i) inicial += ',';
        inicial += ProdutoParaJson(p);
    }
    inicial += ']';
    ASSERT_TRUE(GravarArquivoAtomico(PastaDados() + "produtos-emp-1.json", inicial));

    double maior = 0;
    MatarDuranteAEscrita("loja", base, PastaDados() + "produtos-emp-1.json", 12, [&] {
        CadastroProdutos().Limpar();
        ASSERT_TRUE(CarregarProdutosLocal());
        const TProds& lista = CadastroProdutos().Registros();
        ASSERT_EQ(lista.size(), static_cast<size_t>(kProdutosNaCopia));
        for (const TProd& p : lista)
            ASSERT_EQ(p.preco, lista[0].preco);
        EXPECT_GE(lista[0].preco, maior);
        maior = lista[0].preco;
    });
    EXPECT_GT(maior, 0);
    CadastroProdutos().Limpar();
    DefinirEmpresaId("");
}

}  // namespace teste_escrita_interrompida
