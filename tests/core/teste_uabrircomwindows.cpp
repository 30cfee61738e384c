/*
 * Tests the autostart entry. SincronizarAbrirComWindows writes a desktop entry for the given
 * executable while no marker file exists in the data folder, and deletes the entry once the marker
 * appears. The fixture clears XDG_CONFIG_HOME in SetUp and restores it in TearDown, so the entry
 * path falls back to Home() plus /.config. The tests cover the entry's exact text, how
 * TextoEntradaAutoinicio quotes Exec, how CaminhoEntradaAutoinicio picks the folder, that an entry
 * already correct is left alone, and that failures are only reported, through
 * DefinirAbrirComWindows.
 */
#include "core/uabrircomwindows.h"

#include "ambiente.h"
#include "core/uarquivos.h"
#include "platform/uautoinicio.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

// Everything of this file lives in its own namespace, so that files compiled together
// never see each other's helpers.
namespace teste_uabrircomwindows {

using namespace ov;
namespace fs = std::filesystem;

class AbrirComWindows : public ov::teste::TTesteComPasta {
protected:
    void SetUp() override {
        TTesteComPasta::SetUp();
        // The comma expression sets both members only when the variable exists, so TearDown can
        // put back exactly what was there before the tests ran.
        if (const char* v = std::getenv("XDG_CONFIG_HOME")) FTinha = true, FAntigo = v;
        ::unsetenv("XDG_CONFIG_HOME");
    }
    // The variable is restored before the base TearDown runs, which mirrors the order used in
    // SetUp.
    void TearDown() override {
        if (FTinha)
            ::setenv("XDG_CONFIG_HOME", FAntigo.c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
        TTesteComPasta::TearDown();
    }
    // This is the expected entry path when XDG_CONFIG_HOME is unset.
    std::string Entrada() const { return Home() + "/.config/autostart/orvalis.desktop"; }
    // Only the existence of this file turns autostart off; its content does not matter.
    std::string Marcador() const { return PastaDados() + "nao-abrir-com-windows.txt"; }

private:
    // This flag tells an unset variable apart from one set to an empty value, which FAntigo alone
    // cannot do.
    bool FTinha = false;
    std::string FAntigo;
};

TEST_F(AbrirComWindows, EntryIsWrittenWithoutTheMarkerAndRemovedWithIt) {
    EXPECT_TRUE(AbrirComWindowsLigado());
    SincronizarAbrirComWindows("/opt/orvalis/orvalis");
    EXPECT_EQ(LerArquivoTexto(Entrada()),
              "[Desktop Entry]\n"
              "Type=Application\n"
              "Name=Orvalis\n"
              "Exec=\"/opt/orvalis/orvalis\"\n"
              "Terminal=false\n"
              "X-GNOME-Autostart-enabled=true\n");
    // No temporary file is left behind next to the entry after writing.
    EXPECT_FALSE(fs::exists(Entrada() + ".tmp"));

    // The marker counts by its existence alone, empty or not.
    { std::ofstream(Marcador()) << ""; }
    EXPECT_FALSE(AbrirComWindowsLigado());
    SincronizarAbrirComWindows("/opt/orvalis/orvalis");
    EXPECT_FALSE(fs::exists(Entrada()));
    // With the marker present and the entry already gone, a second sync must neither fail nor
    // create the entry again.
    SincronizarAbrirComWindows("/opt/orvalis/orvalis");  // nothing to remove: still fine
    EXPECT_FALSE(fs::exists(Entrada()));
    EXPECT_TRUE(fs::exists(Marcador()));  // never touched by the program

    // Removing the marker turns autostart back on at the next sync.
    fs::remove(Marcador());
    SincronizarAbrirComWindows("/opt/orvalis/orvalis");
    EXPECT_TRUE(fs::exists(Entrada()));
}

TEST_F(AbrirComWindows, EntryFollowsTheExecutableAndIsNotRewrittenWhenRight) {
    SincronizarAbrirComWindows("/opt/orvalis/orvalis");
    struct stat antes {};
    ASSERT_EQ(::stat(Entrada().c_str(), &antes), 0);
    SincronizarAbrirComWindows("/opt/orvalis/orvalis");
    struct stat depois {};
    ASSERT_EQ(::stat(Entrada().c_str(), &depois), 0);
    // The inode is unchanged, so the file was not replaced. An entry that already matches is
    // therefore not rewritten.
    EXPECT_EQ(antes.st_ino, depois.st_ino);

    // This path contains spaces and non-ASCII letters, and it must appear verbatim inside the
    // quotes.
    SincronizarAbrirComWindows("/home/ana/Área de Trabalho/orvalis");
    EXPECT_NE(LerArquivoTexto(Entrada()).find("Exec=\"/home/ana/Área de Trabalho/orvalis\"\n"),
              std::string::npos);
}

TEST_F(AbrirComWindows, ExecQuotesEveryPathSoItRunsUnchanged) {
    struct TCaso {
        std::string caminho, exec;
    };
    const std::vector<TCaso> casos = {
        {"/usr/bin/orvalis", R"(Exec="/usr/bin/orvalis")"},
        {"/home/ana/Meus Programas/orvalis", R"(Exec="/home/ana/Meus Programas/orvalis")"},
        {"/opt/100%/orvalis", R"(Exec="/opt/100%%/orvalis")"},
        // Inside the quotes " ` $ \ take a backslash, and every backslash of the line is
        // then doubled by the format's own string escapes.
        {"/opt/a\"b/orvalis", R"(Exec="/opt/a\\"b/orvalis")"},
        {"/opt/$HOME/`x`", R"(Exec="/opt/\\$HOME/\\`x\\`")"},
        {"/opt/a\\b", R"(Exec="/opt/a\\\\b")"},
        {"/opt/linha\nnova", R"(Exec="/opt/linha\nnova")"},
    };
    for (const auto& c : casos) {
        const std::string texto = TextoEntradaAutoinicio(c.caminho);
        // Searching with a newline on each side makes sure the Exec text fills a whole line.
        EXPECT_NE(texto.find("\n" + c.exec + "\n"), std::string::npos) << texto;
    }
}

TEST_F(AbrirComWindows, ConfigFolderComesFromXdgConfigHomeWhenAbsolute) {
    EXPECT_EQ(CaminhoEntradaAutoinicio(), Entrada());
    const std::string config = Home() + "/minha-config";
    ::setenv("XDG_CONFIG_HOME", (config + "/").c_str(), 1);
    EXPECT_EQ(CaminhoEntradaAutoinicio(), config + "/autostart/orvalis.desktop");
    SincronizarAbrirComWindows("/usr/bin/orvalis");
    EXPECT_TRUE(fs::exists(config + "/autostart/orvalis.desktop"));
    EXPECT_FALSE(fs::exists(Entrada()));

    ::setenv("XDG_CONFIG_HOME", "relativa", 1);
    EXPECT_EQ(CaminhoEntradaAutoinicio(), Entrada());
}

TEST_F(AbrirComWindows, FailuresLeaveTheEntryAndAreOnlyReported) {
    // The autostart folder cannot be made: a file stands in its place.
    fs::create_directories(Home() + "/.config");
    { std::ofstream(Home() + "/.config/autostart") << "x"; }
    // The overload that returns nothing swallows the failure to create the folder.
    SincronizarAbrirComWindows("/usr/bin/orvalis");  // swallowed
    std::string erro;
    // DefinirAbrirComWindows reports the same failure by returning false and filling erro.
    EXPECT_FALSE(DefinirAbrirComWindows(true, "/usr/bin/orvalis", &erro));
    EXPECT_NE(erro.find("Não foi possível"), std::string::npos) << erro;
    // The file that blocks the folder is left untouched.
    EXPECT_EQ(LerArquivoTexto(Home() + "/.config/autostart"), "x");
}

TEST_F(AbrirComWindows, RunningExecutableIsAnAbsoluteExistingFile) {
    const std::string programa = CaminhoExecutavel();
    ASSERT_FALSE(programa.empty());
    EXPECT_EQ(programa.front(), '/');
    EXPECT_TRUE(fs::is_regular_file(programa));
    // With no argument, the running executable's own path goes into Exec.
    SincronizarAbrirComWindows();
    EXPECT_NE(LerArquivoTexto(Entrada()).find("Exec=\"" + programa + "\"\n"), std::string::npos);
}

}  // namespace teste_uabrircomwindows
