#include "core/uconfig.h"

#include "core/uarquivos.h"
#include "platform/uini.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <cstdlib>
#include <mutex>
#include <optional>

namespace ov {

namespace {

bool HostLocal(const QString& host) {
    if (host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0) return true;
    if (host == QStringLiteral("::1")) return true;
    // 127.0.0.0/8 written as four decimal numbers.
    const QStringList partes = host.split(QLatin1Char('.'));
    if (partes.size() != 4 || partes[0] != QStringLiteral("127")) return false;
    for (const QString& parte : partes) {
        bool ok = false;
        const int n = parte.toInt(&ok);
        if (!ok || n < 0 || n > 255) return false;
    }
    return true;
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

std::mutex gTrava;
std::optional<TConfiguracao> gConfiguracao;

}  // namespace

bool ValidarEndereco(const std::string& url, std::string& normalizada, std::string& erro) {
    QUrl u(QString::fromStdString(url), QUrl::StrictMode);
    const QString esquema = u.scheme().toLower();
    if (!u.isValid() || u.host().isEmpty() || (esquema != "https" && esquema != "http") ||
        u.hasQuery() || u.hasFragment() || !u.userInfo().isEmpty()) {
        erro = "endereço inválido: " + url;
        return false;
    }
    if (esquema == "http" && !HostLocal(u.host())) {
        erro = "endereço sem criptografia recusado (use https://): " + url;
        return false;
    }
    normalizada = url;
    while (!normalizada.empty() && normalizada.back() == '/')
        normalizada.pop_back();
    return true;
}

TConfiguracao LerConfiguracao() {
    TConfiguracao c;
    TArquivoIni ini(LerArquivoTexto(ObterPastaDados() + "config.ini"));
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
    std::lock_guard<std::mutex> trava(gTrava);
    if (!gConfiguracao) gConfiguracao = LerConfiguracao();
    return *gConfiguracao;
}

void RecarregarConfiguracao() {
    TConfiguracao nova = LerConfiguracao();
    std::lock_guard<std::mutex> trava(gTrava);
    gConfiguracao = std::move(nova);
}

}  // namespace ov
