#include "core/uconfig.h"

#include "core/uarquivos.h"
#include "platform/uini.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <curl/curl.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>

namespace ov {

namespace {

// Whether plain http may be used: the host libcurl will connect to, read by libcurl's own URL
// parser (which turns every numeric IPv4 form - "127.1", "0x7f.1", "2130706433" - into four
// decimal numbers), is "localhost", ::1 or in 127.0.0.0/8. A text that libcurl takes for a name
// ("0b1111111.0.0.1", "127.0.0.1.exemplo.com", "localhost.") goes to DNS and is refused.
bool HostLocal(const std::string& url) {
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> u(curl_url(), &curl_url_cleanup);
    if (!u || curl_url_set(u.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return false;
    char* bruto = nullptr;
    if (curl_url_get(u.get(), CURLUPART_HOST, &bruto, 0) != CURLUE_OK || !bruto) return false;
    const std::string host(bruto);
    curl_free(bruto);
    if (host.size() == 9 &&
        QString::fromStdString(host).compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    if (host == "[::1]") return true;
    // Four decimal numbers 0..255 without leading zeros, the first one 127.
    int partes = 0;
    size_t i = 0;
    while (i <= host.size()) {
        const size_t fim = std::min(host.find('.', i), host.size());
        const std::string_view parte(host.data() + i, fim - i);
        if (parte.empty() || parte.size() > 3 || (parte.size() > 1 && parte[0] == '0'))
            return false;
        int n = 0;
        for (char c : parte) {
            if (c < '0' || c > '9') return false;
            n = n * 10 + (c - '0');
        }
        if (n > 255 || (partes == 0 && n != 127)) return false;
        ++partes;
        i = fim + 1;
    }
    return partes == 4;
}

// The address as it may be shown in a message: a user name or password in it is left out.
std::string SemCredenciais(const std::string& url) {
    const size_t esquema = url.find("://");
    const size_t inicio = esquema == std::string::npos ? 0 : esquema + 3;
    const size_t fimHost = url.find_first_of("/?#", inicio);
    const size_t arroba = url.rfind('@', fimHost == std::string::npos ? url.size() : fimHost);
    if (arroba == std::string::npos || arroba < inicio) return url;
    return url.substr(0, inicio) + "***@" + url.substr(arroba + 1);
}

struct TItem {
    const char* Variavel;
    const char* Chave;
    std::string TConfiguracao::*Campo;
    bool Endereco;
};

const TItem kItens[] = {
    {"ORVALIS_API_URL", "api", &TConfiguracao::UrlApi, true},
    {"ORVALIS_SITE_URL", "site", &TConfiguracao::UrlSite, true},
    {"ORVALIS_API_KEY", "chave", &TConfiguracao::ChaveApi, false},
    {"ORVALIS_CEP_URL", "cep", &TConfiguracao::UrlCep, true},
    {"ORVALIS_UPDATE_URL", "atualizacao", &TConfiguracao::UrlAtualizacao, true},
};

std::mutex gTravaConfiguracao;
std::optional<TConfiguracao> gConfiguracao;

}  // namespace

bool ValidarEndereco(const std::string& url, std::string& normalizada, std::string& erro) {
    QUrl u(QString::fromStdString(url), QUrl::StrictMode);
    const QString esquema = u.scheme().toLower();
    if (!u.isValid() || u.host().isEmpty() || (esquema != "https" && esquema != "http") ||
        u.hasQuery() || u.hasFragment() || !u.userInfo().isEmpty()) {
        erro = "endereço inválido: " + SemCredenciais(url);
        return false;
    }
    if (esquema == "http" && !HostLocal(url)) {
        erro = "endereço sem criptografia recusado (use https://): " + SemCredenciais(url);
        return false;
    }
    normalizada = url;
    while (!normalizada.empty() && normalizada.back() == '/')
        normalizada.pop_back();
    return true;
}

TConfiguracao LerConfiguracao() {
    TConfiguracao c;
    std::string texto;
    std::string erroPasta;
    const std::string pasta = ObterPastaDados(&erroPasta);
    if (pasta.empty()) {
        // Without a usable data folder nothing is read, never a config.ini of the working
        // folder; the reason is told like any other configuration problem.
        c.ErroArquivo = erroPasta;
        c.Avisos.push_back(erroPasta);
    } else {
        const TLeitura leitura =
            LerArquivoLimitado(pasta + "config.ini", kLimiteConfiguracao, texto);
        // A config.ini that is there but cannot be read is a configuration problem to be
        // told, not a computer without a backend (which would quietly look like the demo).
        if (leitura.Falhou()) {
            c.ErroArquivo = leitura.Erro;
            c.Avisos.push_back(leitura.Erro);
        }
    }
    TArquivoIni ini(texto);
    for (const TItem& item : kItens) {
        std::string valor;
        std::string origem;
        if (const char* v = std::getenv(item.Variavel); v && *v) {
            valor = v;
            origem = item.Variavel;
        } else {
            valor = ini.LerTexto("servidor", item.Chave);
            origem = std::string("config.ini, ") + item.Chave;
        }
        if (valor.empty()) continue;
        if (!item.Endereco) {
            c.*item.Campo = valor;
            continue;
        }
        std::string normalizada, erro;
        if (ValidarEndereco(valor, normalizada, erro))
            c.*item.Campo = normalizada;
        else
            c.Avisos.push_back(origem + ": " + erro);
    }
    if (c.UrlCep.empty()) c.UrlCep = kUrlCepPadrao;
    return c;
}

TConfiguracao ObterConfiguracao() {
    std::lock_guard<std::mutex> trava(gTravaConfiguracao);
    if (!gConfiguracao) gConfiguracao = LerConfiguracao();
    return *gConfiguracao;
}

void RecarregarConfiguracao() {
    TConfiguracao nova = LerConfiguracao();
    std::lock_guard<std::mutex> trava(gTravaConfiguracao);
    gConfiguracao = std::move(nova);
}

}  // namespace ov
