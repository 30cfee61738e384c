/*
 * Tests the single-instance guard: how the socket name is chosen from the runtime folder, the
 * temporary folder or the cache folder, and how AbrirInstanciaUnica either takes the name (Unica,
 * with a server), finds a running copy (OutraAberta) and asks it forward, or fails (Erro). A
 * fixture gives each test a fresh temporary folder and options whose wait hook records durations
 * instead of sleeping, so retry counts are checked without delay. Requests reach the first copy's
 * hook through the event loop, so tests poll with QTest::qWaitFor; a request that arrives before a
 * hook is set stays pending until one is.
 */
#include "platform/uinstancia.h"

#include "ambiente.h"

#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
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
        // The folder is made after the base SetUp and dropped before its TearDown, so each test's
        // socket name sits in a folder of its own.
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
        // The lambda holds a reference to the caller's vector, which must outlive every use of
        // these options.
        o.Esperar = [&esperas](std::chrono::milliseconds ms) { esperas.push_back(ms); };
        return o;
    }
    std::string Nome() const { return FPasta->Caminho() + "/instancia"; }

private:
    std::unique_ptr<ov::teste::TPastaTemporaria> FPasta;
};

// lstat does not follow links, so a link pointing at a socket is not counted as one.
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
    // Restores the variable only if it was set before; otherwise the unsetenv above already left
    // it as it was.
    if (antes) ::setenv("XDG_RUNTIME_DIR", antigo.c_str(), 1);
}

// Sets (or, with nullptr, removes) an environment variable for one scope.
class TVariavel {
public:
    TVariavel(const char* nome, const char* valor) : FNome(nome) {
        const char* antes = std::getenv(nome);
        if (antes) FAntes = antes;
        FTinha = antes != nullptr;
        if (valor)
            ::setenv(nome, valor, 1);
        else
            ::unsetenv(nome);
    }
    // Puts back the value seen at construction, or removes the variable if it had none, so a test
    // cannot leak its changes.
    ~TVariavel() {
        if (FTinha)
            ::setenv(FNome.c_str(), FAntes.c_str(), 1);
        else
            ::unsetenv(FNome.c_str());
    }
    // A copy would restore the variable a second time.
    TVariavel(const TVariavel&) = delete;
    TVariavel& operator=(const TVariavel&) = delete;

private:
    std::string FNome;
    std::string FAntes;
    bool FTinha = false;
};

TEST_F(InstanciaUnica, WithoutARunTimeFolderTheNameIsInAPrivateFolderOfOurs) {
    const ov::teste::TPastaTemporaria tmp;
    const TVariavel semExecucao("XDG_RUNTIME_DIR", nullptr);
    const TVariavel temporaria("TMPDIR", tmp.Caminho().c_str());
    // The folder carries the effective user id, while the name's suffix carries the real user id.
    const std::string pasta = tmp.Caminho() + "/orvalis-" + std::to_string(::geteuid());
    const std::string esperado =
        pasta + "/OrvalisEscritorioUnicaInstancia-" + std::to_string(::getuid());

    // Preset so the check shows that success clears it.
    std::string erro = "antes";
    EXPECT_EQ(NomeServidorInstancia(&erro), esperado);
    EXPECT_EQ(erro, "");
    struct stat st {};
    ASSERT_EQ(::lstat(pasta.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(st.st_uid, ::geteuid());

    // The guard works there: socket and lock live in the private folder.
    std::vector<std::chrono::milliseconds> esperas;
    // No name is given, so the guard picks it itself, as the server's name shows.
    TOpcoesInstancia opcoes;
    opcoes.Esperar = [&esperas](std::chrono::milliseconds ms) { esperas.push_back(ms); };
    TResultadoInstancia r = AbrirInstanciaUnica(opcoes);
    ASSERT_EQ(r.Estado, TEstadoInstancia::Unica) << r.Erro;
    EXPECT_EQ(r.Servidor->Nome(), esperado);
    EXPECT_TRUE(EhSocket(esperado));
    r.Servidor.reset();
    // Clears the place so each planted case below starts with nothing there.
    std::filesystem::remove_all(pasta);

    // What another user could plant at the folder's place cannot keep the program from
    // starting: the name moves to a folder under the user's own cache folder, which nobody
    // else can create, and nothing of what was planted is touched.
    const std::string outra = tmp.Caminho() + "/de-outro";
    std::filesystem::create_directory(outra);
    // A short path: a socket's full name must fit in about a hundred bytes.
    char modelo[] = "/tmp/ovcXXXXXX";
    ASSERT_NE(::mkdtemp(modelo), nullptr);
    const std::string cache = std::string(modelo) + "/c";
    // Points the cache folder at a short folder the test owns, so the fallback lands where it can
    // be checked.
    const TVariavel variavelCache("XDG_CACHE_HOME", cache.c_str());
    const std::string pessoal = cache + "/Orvalis/execucao";
    const std::string esperadoPessoal =
        pessoal + "/OrvalisEscritorioUnicaInstancia-" + std::to_string(::getuid());
    struct TCaso {
        const char* Nome;
        std::function<bool()> Plantar;
        const char* Motivo;
    };
    // Each case plants something at the folder's place; Motivo is the text the error must hold
    // once the fallback fails too.
    std::vector<TCaso> casos = {
        {"a link to another folder", [&] { return ::symlink(outra.c_str(), pasta.c_str()) == 0; },
         "link simbólico"},
        {"a plain file", [&] { return static_cast<bool>(std::ofstream(pasta) << "x"); },
         "não é uma pasta"},
    };
    if (::geteuid() == 0)  // only the superuser can give a folder to someone else here
        casos.push_back({"another user's folder",
                         [&] {
                             // chmod repeats the mode because the umask can strip bits from the
                             // one given to mkdir.
                             return ::mkdir(pasta.c_str(), 0777) == 0 &&
                                    ::chmod(pasta.c_str(), 0777) == 0 &&
                                    ::chown(pasta.c_str(), 65534, 65534) == 0;
                         },
                         "pertence a outro usuário"});
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.Nome);
        ASSERT_TRUE(caso.Plantar());
        esperas.clear();
        erro = "antes";
        // The fallback gives the name with no error, in a 0700 folder owned by the user; an empty
        // wait list below means the name was taken on the first try.
        EXPECT_EQ(NomeServidorInstancia(&erro), esperadoPessoal);
        EXPECT_EQ(erro, "");
        ASSERT_EQ(::lstat(pessoal.c_str(), &st), 0);
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        EXPECT_EQ(st.st_uid, ::geteuid());
        r = AbrirInstanciaUnica(opcoes);
        ASSERT_EQ(r.Estado, TEstadoInstancia::Unica) << r.Erro;
        EXPECT_EQ(r.Servidor->Nome(), esperadoPessoal);
        EXPECT_TRUE(EhSocket(esperadoPessoal));
        EXPECT_TRUE(esperas.empty());
        r.Servidor.reset();
        EXPECT_TRUE(std::filesystem::is_empty(outra));

        // Only when the user's own folder cannot be used either does the start stop, with
        // both reasons.
        std::filesystem::remove_all(cache);
        std::filesystem::create_directories(cache + "/Orvalis");
        ASSERT_TRUE(static_cast<bool>(std::ofstream(pessoal) << "x"));
        // Now the name is empty and the error names both the planted problem and the personal
        // path.
        EXPECT_EQ(NomeServidorInstancia(&erro), "");
        EXPECT_NE(erro.find(caso.Motivo), std::string::npos) << erro;
        EXPECT_NE(erro.find(pessoal), std::string::npos) << erro;
        r = AbrirInstanciaUnica(opcoes);
        EXPECT_EQ(r.Estado, TEstadoInstancia::Erro);
        EXPECT_FALSE(r.Servidor);
        EXPECT_EQ(r.Erro.rfind("Não foi possível garantir uma única cópia do Orvalis aberta. ", 0),
                  0u)
            << r.Erro;
        EXPECT_NE(r.Erro.find(caso.Motivo), std::string::npos) << r.Erro;
        EXPECT_TRUE(esperas.empty());
        // The program-level guard reports the very message AbrirInstanciaUnica gave.
        EXPECT_FALSE(GarantirInstanciaUnica(opcoes, &erro));
        EXPECT_EQ(erro, r.Erro);
        std::filesystem::remove_all(cache);
        // remove deletes the link or the file itself, never the linked folder's contents.
        std::filesystem::remove(pasta);
    }
    std::filesystem::remove_all(modelo);
}

TEST_F(InstanciaUnica, SecondStartTriesTwentyTimesThenRaisesTheFirst) {
    std::vector<std::chrono::milliseconds> esperasPrimeira, esperasSegunda;
    // The first open takes the name without waiting.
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
    // Twenty tries have nineteen pauses of 250 ms between them; after the last, the second start
    // asks the first to come forward.
    EXPECT_EQ(esperasSegunda, std::vector<std::chrono::milliseconds>(19, 250ms));

    EXPECT_TRUE(QTest::qWaitFor([&chamadas] { return chamadas >= 1; }, 5000));
    // The probes of the tries did not count as requests (they came before the next request
    // and would have been counted first), and the first copy still listens.
    EXPECT_TRUE(EhSocket(Nome()));
    // A fresh request makes exactly the second call.
    EXPECT_TRUE(TrazerInstanciaAnterior(Nome()));
    EXPECT_TRUE(QTest::qWaitFor([&chamadas] { return chamadas >= 2; }, 5000));
    EXPECT_EQ(chamadas, 2);

    // Dropping the server removes its socket file, after which no copy answers.
    primeira.Servidor.reset();
    EXPECT_FALSE(EhSocket(Nome()));
    EXPECT_FALSE(TrazerInstanciaAnterior(Nome()));
}

TEST_F(InstanciaUnica, ARequestBeforeTheHookIsDeliveredWhenItIsSet) {
    std::vector<std::chrono::milliseconds> esperas;
    TResultadoInstancia primeira = AbrirInstanciaUnica(Opcoes(esperas));
    ASSERT_EQ(primeira.Estado, TEstadoInstancia::Unica) << primeira.Erro;
    ASSERT_TRUE(TrazerInstanciaAnterior(Nome()));
    // With no hook set, the request is kept as pending instead of being lost.
    ASSERT_TRUE(QTest::qWaitFor([&] { return primeira.Servidor->ChamadoPendente(); }, 5000));
    int chamadas = 0;
    primeira.Servidor->DefinirAoChamar([&chamadas] { ++chamadas; });
    // Setting the hook delivers the pending request at once, before returning, and clears the
    // pending state.
    EXPECT_EQ(chamadas, 1);
    EXPECT_FALSE(primeira.Servidor->ChamadoPendente());
    // Delivered once: the next request is the second call.
    ASSERT_TRUE(TrazerInstanciaAnterior(Nome()));
    EXPECT_TRUE(QTest::qWaitFor([&chamadas] { return chamadas >= 2; }, 5000));
    EXPECT_EQ(chamadas, 2);
}

TEST_F(InstanciaUnica, SocketLeftByACrashedCopyIsTakenOver) {
    // A socket file nobody listens on, as a copy that died leaves it.
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un endereco{};
    endereco.sun_family = AF_UNIX;
    // sun_path is a fixed array; the zeroed struct supplies the ending zero, so the name must be
    // strictly shorter.
    ASSERT_LT(Nome().size(), sizeof endereco.sun_path);
    Nome().copy(endereco.sun_path, Nome().size());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&endereco), sizeof endereco), 0);
    ::close(fd);
    ASSERT_TRUE(EhSocket(Nome()));
    // The socket file exists but nothing listens, so no connection succeeds.
    ASSERT_FALSE(TrazerInstanciaAnterior(Nome()));

    std::vector<std::chrono::milliseconds> esperas;
    TResultadoInstancia r = AbrirInstanciaUnica(Opcoes(esperas));
    ASSERT_EQ(r.Estado, TEstadoInstancia::Unica) << r.Erro;
    // The dead socket is taken over on the first try, with no waits, and the new server answers
    // requests.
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
    // Ignores the given duration; on the third pause the old copy ends, so the next try finds the
    // name free.
    opcoes.Esperar = [&](std::chrono::milliseconds) {
        esperas.push_back(250ms);
        if (esperas.size() == 3) anterior.Servidor.reset();  // the old copy ends
    };
    TResultadoInstancia nova = AbrirInstanciaUnica(opcoes);
    EXPECT_EQ(nova.Estado, TEstadoInstancia::Unica) << nova.Erro;
    // Exactly three pauses show the tries stopped as soon as the name was taken.
    EXPECT_EQ(esperas.size(), 3u);
}

TEST_F(InstanciaUnica, FailuresOfTheGuardAreToldApartFromARunningCopy) {
    std::vector<std::chrono::milliseconds> esperas;
    TOpcoesInstancia semPasta = Opcoes(esperas);
    semPasta.Nome = Nome() + "-pasta-que-falta/instancia";
    // The parent folder does not exist, so every try fails: three tries give two pauses and the
    // result is Erro, not a running copy.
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
    // Unlike a running copy, a failure makes the program-level guard return false with a message.
    EXPECT_FALSE(GarantirInstanciaUnica(semPasta, &erro));
    EXPECT_FALSE(erro.empty());
}

TEST_F(InstanciaUnica, TheProgramGuardKeepsItsServerAndHandsRequestsToItsHook) {
    std::vector<std::chrono::milliseconds> esperas;
    std::string erro = "antes";
    ASSERT_TRUE(GarantirInstanciaUnica(Opcoes(esperas), &erro)) << erro;
    EXPECT_TRUE(erro.empty());
    // The socket stays although the test holds no server, so the guard keeps it.
    EXPECT_TRUE(EhSocket(Nome()));

    // A second start of the same user: false, no error, and the first is asked to come
    // forward; the hook set later still gets that request.
    TOpcoesInstancia segunda = Opcoes(esperas);
    segunda.Tentativas = 2;
    EXPECT_FALSE(GarantirInstanciaUnica(segunda, &erro));
    // A running copy is no error, so the message stays empty.
    EXPECT_TRUE(erro.empty()) << erro;
    ASSERT_TRUE(QTest::qWaitFor([] { return ChamadoPendenteInstancia(); }, 5000));
    int chamadas = 0;
    DefinirAoChamarInstancia([&chamadas] { ++chamadas; });
    EXPECT_EQ(chamadas, 1);
    // An empty hook keeps later requests from calling a lambda that refers to this test's local
    // counter.
    DefinirAoChamarInstancia({});
}

}  // namespace teste_uinstancia
