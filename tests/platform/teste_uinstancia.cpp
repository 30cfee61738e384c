#include "platform/uinstancia.h"

#include "ambiente.h"

#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

// Everything of this file lives in its own namespace, so that files compiled together
// never see each other's helpers.
namespace teste_uinstancia {

using namespace ov;
using namespace std::chrono_literals;

class InstanciaUnica : public ov::teste::TTesteComAplicacao {
protected:
    void SetUp() override {
        TTesteComAplicacao::SetUp();
        FPasta = std::make_unique<ov::teste::TPastaTemporaria>();
    }
    void TearDown() override {
        FPasta.reset();
        TTesteComAplicacao::TearDown();
    }

    // Options that record the waits instead of sleeping.
    TOpcoesInstancia Opcoes(std::vector<std::chrono::milliseconds>& esperas) const {
        TOpcoesInstancia o;
        o.Nome = Nome();
        o.Esperar = [&esperas](std::chrono::milliseconds ms) { esperas.push_back(ms); };
        return o;
    }
    std::string Nome() const { return FPasta->Caminho() + "/instancia"; }

private:
    std::unique_ptr<ov::teste::TPastaTemporaria> FPasta;
};

bool EhSocket(const std::string& caminho) {
    struct stat st {};
    return ::lstat(caminho.c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

TEST_F(InstanciaUnica, NameIsPerUserInTheRunTimeFolder) {
    const char* antes = std::getenv("XDG_RUNTIME_DIR");
    const std::string antigo = antes ? antes : "";
    const std::string uid = std::to_string(::getuid());
    ::setenv("XDG_RUNTIME_DIR", (Home() + "/").c_str(), 1);
    EXPECT_EQ(NomeServidorInstancia(), Home() + "/OrvalisEscritorioUnicaInstancia-" + uid);
    ::setenv("XDG_RUNTIME_DIR", (Home() + "/nao-existe").c_str(), 1);
    std::string nome = NomeServidorInstancia();
    EXPECT_EQ(nome.find(Home()), std::string::npos);
    EXPECT_EQ(nome.substr(nome.rfind('/')), "/OrvalisEscritorioUnicaInstancia-" + uid);
    ::unsetenv("XDG_RUNTIME_DIR");
    nome = NomeServidorInstancia();
    EXPECT_EQ(nome.substr(nome.rfind('/')), "/OrvalisEscritorioUnicaInstancia-" + uid);
    if (antes) ::setenv("XDG_RUNTIME_DIR", antigo.c_str(), 1);
}

TEST_F(InstanciaUnica, SecondStartTriesTwentyTimesThenRaisesTheFirst) {
    std::vector<std::chrono::milliseconds> esperasPrimeira, esperasSegunda;
    TResultadoInstancia primeira = AbrirInstanciaUnica(Opcoes(esperasPrimeira));
    ASSERT_EQ(primeira.Estado, TEstadoInstancia::Unica) << primeira.Erro;
    ASSERT_TRUE(primeira.Servidor);
    EXPECT_TRUE(esperasPrimeira.empty());
    int chamadas = 0;
    primeira.Servidor->DefinirAoChamar([&chamadas] { ++chamadas; });

    TResultadoInstancia segunda = AbrirInstanciaUnica(Opcoes(esperasSegunda));
    EXPECT_EQ(segunda.Estado, TEstadoInstancia::OutraAberta);
    EXPECT_TRUE(segunda.Erro.empty());
    EXPECT_FALSE(segunda.Servidor);
    EXPECT_EQ(esperasSegunda, std::vector<std::chrono::milliseconds>(19, 250ms));

    EXPECT_TRUE(QTest::qWaitFor([&chamadas] { return chamadas == 1; }, 5000));
    // The probes of the tries did not count as requests, and the first copy still listens.
    QTest::qWait(50);
    EXPECT_EQ(chamadas, 1);
    EXPECT_TRUE(EhSocket(Nome()));
    EXPECT_TRUE(TrazerInstanciaAnterior(Nome()));
    EXPECT_TRUE(QTest::qWaitFor([&chamadas] { return chamadas == 2; }, 5000));

    primeira.Servidor.reset();
    EXPECT_FALSE(EhSocket(Nome()));
    EXPECT_FALSE(TrazerInstanciaAnterior(Nome()));
}

TEST_F(InstanciaUnica, ARequestBeforeTheHookIsDeliveredWhenItIsSet) {
    std::vector<std::chrono::milliseconds> esperas;
    TResultadoInstancia primeira = AbrirInstanciaUnica(Opcoes(esperas));
    ASSERT_EQ(primeira.Estado, TEstadoInstancia::Unica) << primeira.Erro;
    ASSERT_TRUE(TrazerInstanciaAnterior(Nome()));
    QTest::qWait(200);
    int chamadas = 0;
    primeira.Servidor->DefinirAoChamar([&chamadas] { ++chamadas; });
    EXPECT_EQ(chamadas, 1);
    QTest::qWait(50);
    EXPECT_EQ(chamadas, 1);
}

TEST_F(InstanciaUnica, SocketLeftByACrashedCopyIsTakenOver) {
    // A socket file nobody listens on, as a copy that died leaves it.
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un endereco{};
    endereco.sun_family = AF_UNIX;
    ASSERT_LT(Nome().size(), sizeof endereco.sun_path);
    Nome().copy(endereco.sun_path, Nome().size());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&endereco), sizeof endereco), 0);
    ::close(fd);
    ASSERT_TRUE(EhSocket(Nome()));
    ASSERT_FALSE(TrazerInstanciaAnterior(Nome()));

    std::vector<std::chrono::milliseconds> esperas;
    TResultadoInstancia r = AbrirInstanciaUnica(Opcoes(esperas));
    ASSERT_EQ(r.Estado, TEstadoInstancia::Unica) << r.Erro;
    EXPECT_TRUE(esperas.empty());
    int chamadas = 0;
    r.Servidor->DefinirAoChamar([&chamadas] { ++chamadas; });
    EXPECT_TRUE(TrazerInstanciaAnterior(Nome()));
    EXPECT_TRUE(QTest::qWaitFor([&chamadas] { return chamadas == 1; }, 5000));
}

TEST_F(InstanciaUnica, ACopyThatEndsDuringTheTriesLeavesTheNameToTheNewStart) {
    std::vector<std::chrono::milliseconds> esperas;
    TResultadoInstancia anterior = AbrirInstanciaUnica(Opcoes(esperas));
    ASSERT_EQ(anterior.Estado, TEstadoInstancia::Unica) << anterior.Erro;

    TOpcoesInstancia opcoes = Opcoes(esperas);
    opcoes.Esperar = [&](std::chrono::milliseconds) {
        esperas.push_back(250ms);
        if (esperas.size() == 3) anterior.Servidor.reset();  // the old copy ends
    };
    TResultadoInstancia nova = AbrirInstanciaUnica(opcoes);
    EXPECT_EQ(nova.Estado, TEstadoInstancia::Unica) << nova.Erro;
    EXPECT_EQ(esperas.size(), 3u);
}

TEST_F(InstanciaUnica, FailuresOfTheGuardAreToldApartFromARunningCopy) {
    std::vector<std::chrono::milliseconds> esperas;
    TOpcoesInstancia semPasta = Opcoes(esperas);
    semPasta.Nome = Nome() + "-pasta-que-falta/instancia";
    semPasta.Tentativas = 3;
    TResultadoInstancia r = AbrirInstanciaUnica(semPasta);
    EXPECT_EQ(r.Estado, TEstadoInstancia::Erro);
    EXPECT_NE(r.Erro.find("Não foi possível garantir uma única cópia do Orvalis"),
              std::string::npos)
        << r.Erro;
    EXPECT_FALSE(r.Servidor);
    EXPECT_EQ(esperas.size(), 2u);

    // A file of something else at the name is neither removed nor taken for a copy.
    { std::ofstream(Nome()) << "outro programa"; }
    TOpcoesInstancia opcoes = Opcoes(esperas);
    opcoes.Tentativas = 2;
    r = AbrirInstanciaUnica(opcoes);
    EXPECT_EQ(r.Estado, TEstadoInstancia::Erro);
    EXPECT_FALSE(r.Erro.empty());
    std::ifstream arquivo(Nome());
    std::string conteudo;
    std::getline(arquivo, conteudo);
    EXPECT_EQ(conteudo, "outro programa");

    std::string erro;
    EXPECT_FALSE(GarantirInstanciaUnica(semPasta, &erro));
    EXPECT_FALSE(erro.empty());
}

TEST_F(InstanciaUnica, TheProgramGuardKeepsItsServerAndHandsRequestsToItsHook) {
    std::vector<std::chrono::milliseconds> esperas;
    std::string erro = "antes";
    ASSERT_TRUE(GarantirInstanciaUnica(Opcoes(esperas), &erro)) << erro;
    EXPECT_TRUE(erro.empty());
    EXPECT_TRUE(EhSocket(Nome()));

    // A second start of the same user: false, no error, and the first is asked to come
    // forward; the hook set later still gets that request.
    TOpcoesInstancia segunda = Opcoes(esperas);
    segunda.Tentativas = 2;
    EXPECT_FALSE(GarantirInstanciaUnica(segunda, &erro));
    EXPECT_TRUE(erro.empty()) << erro;
    QTest::qWait(200);
    int chamadas = 0;
    DefinirAoChamarInstancia([&chamadas] { ++chamadas; });
    EXPECT_EQ(chamadas, 1);
    DefinirAoChamarInstancia({});
}

}  // namespace teste_uinstancia
