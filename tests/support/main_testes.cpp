// Entry point of every test program: fixed time zone and platform, a data folder of its own
// for the whole process (each test may still take a fresh one), a temporary folder inside it
// (so reports, downloads and the per-test folders go away with the process instead of piling
// up in /tmp), and no SIGPIPE from sockets the stand-in closes.
#include "ambiente.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

// Under the address sanitizer: its tracking of thread-local blocks of libraries loaded later
// (Qt loads the JPEG plugin, whose library has such a block, on first use) can keep a stale
// range and crash the leak checker at exit, after every test passed, depending only on how the
// program happens to be laid out. The tracking is switched off for the test programs; leak
// checking stays on (a block it could no longer reach would show as a leak, not be hidden).
extern "C" const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}

int main(int argc, char** argv) {
    ::setenv("TZ", "America/Sao_Paulo", 0);
    ::tzset();
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    std::signal(SIGPIPE, SIG_IGN);
    ov::teste::TPastaTemporaria pasta;
    ::setenv("HOME", pasta.Caminho().c_str(), 1);
    ::setenv("XDG_DATA_HOME", (pasta.Caminho() + "/.local/share").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (pasta.Caminho() + "/.config").c_str(), 1);
    const std::string temporaria = pasta.Caminho() + "/tmp";
    std::filesystem::create_directory(temporaria);
    ::setenv("TMPDIR", temporaria.c_str(), 1);
    ::unsetenv("ORVALIS_API_URL");
    ::unsetenv("ORVALIS_SITE_URL");
    ::unsetenv("ORVALIS_API_KEY");
    ::unsetenv("ORVALIS_CEP_URL");
    ::unsetenv("ORVALIS_UPDATE_URL");
    ov::teste::RelatarLeiturasDuranteMostra();
    ::testing::InitGoogleTest(&argc, argv);
    const int resultado = RUN_ALL_TESTS();
    ov::teste::EncerrarAplicacao();
    return resultado;
}
