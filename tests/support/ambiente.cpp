#include "ambiente.h"

#include <QApplication>
#include <QFontDatabase>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>

namespace ov::teste {

TPastaTemporaria::TPastaTemporaria() {
    std::string modelo = (std::filesystem::temp_directory_path() / "orvalis-teste-XXXXXX").string();
    if (!::mkdtemp(modelo.data())) throw std::runtime_error("mkdtemp falhou");
    FCaminho = modelo;
}

TPastaTemporaria::~TPastaTemporaria() {
    std::error_code ec;
    std::filesystem::permissions(FCaminho, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(FCaminho, ec);
}

void TTesteComPasta::SetUp() {
    if (const char* v = std::getenv("HOME")) FTinhaHome = true, FHomeAntigo = v;
    if (const char* v = std::getenv("XDG_DATA_HOME")) FTinhaXdg = true, FXdgAntigo = v;
    FHome = std::make_unique<TPastaTemporaria>();
    ::setenv("HOME", FHome->Caminho().c_str(), 1);
    ::setenv("XDG_DATA_HOME", (FHome->Caminho() + "/.local/share").c_str(), 1);
}

void TTesteComPasta::TearDown() {
    if (FTinhaHome) ::setenv("HOME", FHomeAntigo.c_str(), 1); else ::unsetenv("HOME");
    if (FTinhaXdg) ::setenv("XDG_DATA_HOME", FXdgAntigo.c_str(), 1); else ::unsetenv("XDG_DATA_HOME");
    FHome.reset();
}

std::string TTesteComPasta::PastaDados() const {
    std::string pasta = FHome->Caminho() + "/.local/share/Orvalis";
    std::filesystem::create_directories(pasta);
    return pasta + "/";
}

QApplication& GarantirAplicacao() {
    static QApplication* aplicacao = [] {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        static int argc = 1;
        static char nome[] = "orvalis-testes";
        static char* argv[] = {nome, nullptr};
        auto* a = new QApplication(argc, argv);
        std::setlocale(LC_NUMERIC, "C");
        return a;
    }();
    return *aplicacao;
}

void TTesteComAplicacao::SetUp() {
    TTesteComPasta::SetUp();
    GarantirAplicacao();
}

}  // namespace ov::teste
