#pragma once

#include <string>
#include <vector>

namespace ov {

// Addresses and keys the backend is reached with. Each value comes from its environment
// variable, else from config.ini in the data folder:
//
//   [servidor]
//   api=https://...          ORVALIS_API_URL     REST interface and token service
//   site=https://...         ORVALIS_SITE_URL    site actions and portal pages
//   chave=...                ORVALIS_API_KEY     publishable key
//   cep=https://...          ORVALIS_CEP_URL     postcode service
//   atualizacao=https://...  ORVALIS_UPDATE_URL  download area of new versions
//
// Addresses must be https://, or http:// to a loopback host (tests and local servers). An
// address that breaks the rule, or does not parse, is left empty and explained in Avisos.
struct TConfiguracao {
    std::string UrlApi;
    std::string UrlSite;
    std::string ChaveApi;
    std::string UrlCep;
    std::string UrlAtualizacao;
    std::vector<std::string> Avisos;
    // config.ini is there but could not be read (no permission, not a regular file, too
    // large): the message, also the first of Avisos. The values of the environment still count.
    std::string ErroArquivo;

    // True when there is a backend to talk to; without it the program runs its demo.
    bool TemBackend() const { return !UrlApi.empty(); }
    // No backend because config.ini could not be read: a problem to fix, not the demo.
    bool ProblemaConfiguracao() const { return !TemBackend() && !ErroArquivo.empty(); }
};

inline constexpr const char* kUrlCepPadrao = "https://viacep.com.br";

// Reads the environment and config.ini now.
TConfiguracao LerConfiguracao();

// The configuration read once and kept; RecarregarConfiguracao reads it again (after the
// file or the environment changed). Both are safe from any thread.
TConfiguracao ObterConfiguracao();
void RecarregarConfiguracao();

// Checks one address: https://host[:port][/path], or http:// only to 127.0.0.0/8, localhost
// or [::1]. On success normalizada gets the address without a trailing slash.
bool ValidarEndereco(const std::string& url, std::string& normalizada, std::string& erro);

}  // namespace ov
