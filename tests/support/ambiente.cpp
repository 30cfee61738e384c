/*
 * Isolates each test: the test gets its own temporary folder, made with mkdtemp and removed on
 * destruction. HOME and the XDG folders point into that folder during the test, and TearDown
 * restores their earlier values. The process shares one offscreen QApplication, created lazily and
 * deleted explicitly. A polling helper waits on conditions set by other threads.
 */
#include "ambiente.h"

#include <QApplication>
#include <QFontDatabase>

#include "platform/uleiturabloqueante.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <thread>

namespace ov::teste {

TPastaTemporaria::TPastaTemporaria() {
    std::string modelo = (std::filesystem::temp_directory_path() / "orvalis-teste-XXXXXX").string();
    if (!::mkdtemp(modelo.data())) throw std::runtime_error("mkdtemp falhou");
    FCaminho = modelo;
}

TPastaTemporaria::~TPastaTemporaria() {
    std::error_code ec;
    // Adds owner rights first so folders a test left unreadable can still be removed; errors go to
    // ec, so the destructor never throws.
    std::filesystem::permissions(FCaminho, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(FCaminho, ec);
}

void TTesteComPasta::SetUp() {
    FHome = std::make_unique<TPastaTemporaria>();
    const std::string& h = FHome->Caminho();
    for (auto [nome, valor] : {std::pair<const char*, std::string>{"HOME", h},
                               {"XDG_DATA_HOME", h + "/.local/share"},
                               {"XDG_CONFIG_HOME", h + "/.config"}}) {
        const char* antigo = std::getenv(nome);
        // An unset variable is saved as nullopt, so TearDown unsets it instead of setting it
        // empty.
        FAntigos.emplace_back(nome, antigo ? std::optional<std::string>(antigo) : std::nullopt);
        ::setenv(nome, valor.c_str(), 1);
    }
}

void TTesteComPasta::TearDown() {
    for (const auto& [nome, valor] : FAntigos) {
        if (valor)
            ::setenv(nome.c_str(), valor->c_str(), 1);
        else
            ::unsetenv(nome.c_str());
    }
    FAntigos.clear();
    FHome.reset();
}

std::string TTesteComPasta::PastaDados() const {
    std::string pasta = FHome->Caminho() + "/.local/share/Orvalis";
    std::filesystem::create_directories(pasta);
    return pasta + "/";
}

bool EsperarAte(const std::function<bool()>& condicao, std::chrono::milliseconds limite) {
    const auto fim = std::chrono::steady_clock::now() + limite;
    for (;;) {
        // The condition is checked before the deadline, so a zero limit still checks it once.
        if (condicao()) return true;
        if (std::chrono::steady_clock::now() >= fim) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

namespace {

QApplication* gAplicacao = nullptr;

}  // namespace

QApplication& GarantirAplicacao() {
    if (!gAplicacao) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        // Static because QApplication keeps references to argc and argv for its whole life.
        static int argc = 1;
        static char nome[] = "orvalis-testes";
        static char* argv[] = {nome, nullptr};
        gAplicacao = new QApplication(argc, argv);
        // Qt's application setup may adopt the environment's locale; this keeps numeric formatting
        // using '.'.
        std::setlocale(LC_NUMERIC, "C");
    }
    return *gAplicacao;
}

void EncerrarAplicacao() {
    delete gAplicacao;
    gAplicacao = nullptr;
}

void RelatarLeiturasDuranteMostra() {
    DefinirAoLerDuranteMostra(
        [](const std::string& mensagem) { std::fprintf(stderr, "%s\n", mensagem.c_str()); });
}

void TTesteComAplicacao::SetUp() {
    // The folder and environment come first, so an application created here already sees the
    // test's HOME.
    TTesteComPasta::SetUp();
    GarantirAplicacao();
}

}  // namespace ov::teste
