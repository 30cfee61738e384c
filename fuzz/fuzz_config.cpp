// The configuration reader: an address checked alone (ValidarEndereco), and a whole
// config.ini read from a private data folder (LerConfiguracao). An accepted address is never
// plain http to a host other than loopback, and never carries credentials.
#include "core/uarquivos.h"
#include "core/uconfig.h"
#include "fuzz_comum.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzz_config {

using fuzz_comum::Falhar;

std::string gArquivo;

void ConferirAceito(const std::string& url) {
    std::string normalizada, erro;
    if (!ov::ValidarEndereco(url, normalizada, erro)) return;
    if (!erro.empty()) Falhar("aceito com mensagem", url);
    const auto dois = normalizada.find("://");
    if (dois == std::string::npos) Falhar("aceito sem esquema", url);
    // Credentials: something before an "@" of the authority. (An empty "@" carries none; the
    // address rule leaves it alone.)
    const std::string depois = normalizada.substr(dois + 3);
    const size_t arroba = depois.substr(0, depois.find('/')).rfind('@');
    if (arroba != std::string::npos && arroba > 0) Falhar("aceito com credenciais", url);
}

}  // namespace fuzz_config

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char modelo[] = "/tmp/fuzz-config-XXXXXX";
    const char* pasta = ::mkdtemp(modelo);
    if (!pasta) std::abort();
    ::setenv("XDG_DATA_HOME", pasta, 1);
    ::setenv("HOME", pasta, 1);
    for (const char* v : {"ORVALIS_API_URL", "ORVALIS_SITE_URL", "ORVALIS_API_KEY",
                          "ORVALIS_CEP_URL", "ORVALIS_UPDATE_URL"})
        ::unsetenv(v);
    fuzz_config::gArquivo = ov::ObterPastaDados() + "config.ini";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    using namespace fuzz_config;
    const std::string texto(fuzz_comum::Texto(dados, tamanho));
    ConferirAceito(texto);

    std::FILE* f = std::fopen(gArquivo.c_str(), "wb");
    if (!f) Falhar("config.ini não abre");
    std::fwrite(texto.data(), 1, texto.size(), f);
    std::fclose(f);
    const ov::TConfiguracao c = ov::LerConfiguracao();
    for (const std::string* url : {&c.UrlApi, &c.UrlSite, &c.UrlCep, &c.UrlAtualizacao})
        if (!url->empty()) ConferirAceito(*url);
    return 0;
}
