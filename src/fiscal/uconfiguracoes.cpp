/*
 * Talks to the backend's settings action. Each action is a POST of a JSON body whose "acao" names
 * it, made through ChamarAcaoConfiguracoes, which refuses when ConfiguracoesSemEnvio gives a
 * reason. Fiscal actions go through EnviarFiscal and come back as a TFiscalResumo. Card-machine
 * actions go through AcaoMaquininha with extra members built by the Extra helpers, which write an
 * object and strip its braces so the members can follow "acao". Certificate files are read from
 * disk under a size limit by LerArquivoCertificado and sent as base64.
 */
#include "fiscal/uconfiguracoes.h"

#include "core/uacaosite.h"
#include "core/uapi.h"
#include "core/utexto.h"

#include <QByteArray>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <utility>

namespace ov {

namespace uconfiguracoes {

// What the system says when a file cannot be read, in the user's words.
std::string DescreverErroLeitura(int codigo) {
    // Any code not listed shows as "erro " followed by its number.
    switch (codigo) {
        case ENOENT:
        case ENOTDIR:
            return "o arquivo não existe.";
        case EACCES:
        case EPERM:
            return "sem permissão de leitura.";
        case EISDIR:
            return "o caminho é uma pasta.";
        case EIO:
            return "erro de leitura no disco.";
        case ELOOP:
            return "o caminho dá voltas em atalhos.";
        default:
            return "erro " + std::to_string(codigo) + ".";
    }
}

// Clamps the reader's 64-bit value into int: 5000000000 becomes INT_MAX, and the -1 default passes
// unchanged.
int LimitarInteiro(int64_t valor) {
    if (valor < INT_MIN) return INT_MIN;
    if (valor > INT_MAX) return INT_MAX;
    return static_cast<int>(valor);
}

// A JSON value as a list entry: a string's text, anything else in its JSON form.
std::string TextoDoElemento(const TElementoJson& valor) {
    // A string gives its text without quotes; a number 3 gives "3", and an object gives its JSON
    // text.
    if (valor.is_string()) return TextoJson(valor);
    return EscreverJson(valor);
}

// The members of an object without its braces, to follow "acao" in a body.
std::string Membros(const TObjetoJson& objeto) {
    // {"a":1} gives "a":1. An empty object gives an empty string, for which AcaoMaquininha adds no
    // comma.
    const std::string json = objeto.Json();
    return json.size() >= 2 ? json.substr(1, json.size() - 2) : std::string();
}

// Sends a fiscal action and reads the fiscal summary. On failure the texts of the summary
// are emptied and its other fields kept.
bool EnviarFiscal(const std::string& corpo, TFiscalResumo& resumo, std::string& erro,
                  std::string& aviso) {
    aviso.clear();
    TDocumentoJson objeto;
    if (!ChamarAcaoConfiguracoes(corpo, objeto, erro)) {
        resumo.certificadoExpiraEm.clear();
        resumo.ambiente.clear();
        return false;
    }
    // On success the whole summary is replaced, so whatever the reply lacks takes
    // LerResumoFiscal's defaults (false, empty, -1).
    resumo = LerResumoFiscal(objeto.Raiz(), &aviso);
    return true;
}

}  // namespace uconfiguracoes

bool ChamarAcaoConfiguracoes(const std::string& corpo, TDocumentoJson& objeto, std::string& erro) {
    // A non-empty ConfiguracoesSemEnvio is the reason nothing may be sent. objeto is reset so a
    // caller never reads an earlier reply.
    if (std::string semEnvio = ConfiguracoesSemEnvio(); !semEnvio.empty()) {
        objeto = TDocumentoJson{};
        erro = std::move(semEnvio);
        return false;
    }
    return ChamarAcaoSite("POST", kCaminhoConfiguracoes, corpo, kTempoConfiguracoesMs,
                          kSemInternetConfiguracoes, objeto, erro);
}

TFiscalResumo LerResumoFiscal(const TElementoJson& resposta, std::string* aviso) {
    TFiscalResumo r;
    // The notice is read from the top level, so it comes back even when the reply has no "fiscal"
    // object.
    if (aviso) *aviso = LerTextoJson(resposta, "aviso");
    TElementoJson fiscal;
    if (!LerObjetoJson(resposta, "fiscal", fiscal)) return r;
    r.temCertificado = LerLogicoJson(fiscal, "temCertificado", false);
    r.cscConfigurado = LerLogicoJson(fiscal, "cscConfigurado", false);
    r.certificadoExpiraEm = LerTextoJson(fiscal, "certificadoExpiraEm");
    r.ambiente = LerTextoJson(fiscal, "ambiente");
    // An absent serie or proximoNumero stays -1.
    r.serie = uconfiguracoes::LimitarInteiro(LerInteiroJson(fiscal, "serie", -1));
    r.proximoNumero = uconfiguracoes::LimitarInteiro(LerInteiroJson(fiscal, "proximoNumero", -1));
    return r;
}

TMaqResumo LerResumoMaquininhas(const TElementoJson& resposta,
                                std::vector<std::string>* dispositivos) {
    TMaqResumo r;
    // Kept unless santander.certificado is a string.
    r.SantCertificado = "nenhum";
    TElementoJson maq;
    if (LerObjetoJson(resposta, "maquininha", maq)) {
        TElementoJson stone;
        if (LerObjetoJson(maq, "stone", stone)) {
            r.StoneTemChave = LerLogicoJson(stone, "temChave", false);
            r.StoneAtiva = LerLogicoJson(stone, "ativo", false);
            TListaElementosJson terminais;
            if (LerListaJson(stone, "terminais", terminais)) {
                for (TElementoJson t : terminais) {
                    if (!t.is_object()) continue;
                    // The separator follows the count of terminals added, so skipped non-object
                    // entries leave no stray comma: two terminals give "Caixa 1 · A, Caixa 2 · B".
                    if (r.StoneQtdTerminais > 0) r.StoneTerminais += ", ";
                    r.StoneTerminais +=
                        "Caixa " + LerTextoJson(t, "caixa") + " · " + LerTextoJson(t, "serial");
                    ++r.StoneQtdTerminais;
                }
            }
        }
        TElementoJson mp;
        if (LerObjetoJson(maq, "mp", mp)) {
            r.MpTemToken = LerLogicoJson(mp, "temToken", false);
            r.MpAtivo = LerLogicoJson(mp, "ativo", false);
            TElementoJson porCaixa;
            if (LerObjetoJson(mp, "porCaixa", porCaixa))
                r.MpQtdCaixas = static_cast<int>(porCaixa.get_object().value_unsafe().size());
        }
        TElementoJson sant;
        if (LerObjetoJson(maq, "santander", sant)) {
            r.SantTemCredenciais = LerLogicoJson(sant, "temCredenciais", false);
            r.SantAtivo = LerLogicoJson(sant, "ativo", false);
            TElementoJson certificado;
            if (sant["certificado"].get(certificado) == simdjson::SUCCESS &&
                certificado.is_string())
                r.SantCertificado = TextoJson(certificado);
        }
        TListaElementosJson caixas;
        if (LerListaJson(maq, "caixas", caixas)) {
            bool primeiro = true;
            for (TElementoJson c : caixas) {
                if (!primeiro) r.Caixas += ", ";
                r.Caixas += uconfiguracoes::TextoDoElemento(c);
                primeiro = false;
            }
        }
    }
    // Filled from the top-level "dispositivos" even without a "maquininha" object; cleared first
    // only when a list is asked for.
    if (dispositivos) {
        dispositivos->clear();
        TListaElementosJson lista;
        if (LerListaJson(resposta, "dispositivos", lista))
            for (TElementoJson d : lista)
                dispositivos->push_back(uconfiguracoes::TextoDoElemento(d));
    }
    return r;
}

bool CarregarResumoFiscal(TFiscalResumo& resumo, std::string& erro) {
    std::string aviso;
    // The notice of a plain read is discarded.
    return uconfiguracoes::EnviarFiscal(TObjetoJson().Texto("acao", "fiscal").Json(), resumo, erro,
                                        aviso);
}

bool EnviarCertificado(const std::string& caminho, const std::string& senha, TFiscalResumo& resumo,
                       std::string& erro, std::string& aviso) {
    aviso.clear();
    // Checked before the file is read, so nothing is read from disk when sending is off. The
    // summary texts are emptied, as a failed send would do.
    if (std::string semEnvio = ConfiguracoesSemEnvio(); !semEnvio.empty()) {
        resumo.certificadoExpiraEm.clear();
        resumo.ambiente.clear();
        erro = std::move(semEnvio);
        return false;
    }
    std::string bytes;
    erro = LerArquivoCertificado(caminho, kLimiteCertificado, bytes);
    if (!erro.empty()) {
        resumo.certificadoExpiraEm.clear();
        resumo.ambiente.clear();
        return false;
    }
    const QByteArray base64 =
        QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size())).toBase64();
    const std::string corpo =
        TObjetoJson()
            .Texto("acao", "certificado")
            .Texto("pfx", std::string_view(base64.constData(), static_cast<size_t>(base64.size())))
            .Texto("senha", senha)
            .Json();
    return uconfiguracoes::EnviarFiscal(corpo, resumo, erro, aviso);
}

bool SalvarCsc(const std::string& csc, const std::string& id, TFiscalResumo& resumo,
               std::string& erro, std::string& aviso) {
    const std::string corpo = TObjetoJson()
                                  .Texto("acao", "csc")
                                  .Texto("csc", CopiarAparado(csc))
                                  .Texto("id", CopiarAparado(id))
                                  .Json();
    return uconfiguracoes::EnviarFiscal(corpo, resumo, erro, aviso);
}

bool AcaoMaquininha(const std::string& acao, const std::string& extra, TMaqResumo& resumo,
                    std::string& erro, std::string& aviso, std::vector<std::string>* dispositivos) {
    // Unlike the fiscal calls, the summary is reset up front, so a failure leaves an empty one.
    resumo = TMaqResumo{};
    aviso.clear();
    // acao is escaped here, but extra is spliced raw and must be members as the Extra helpers
    // write them: acao "x" with ExtraLigar(true) gives {"acao":"x","ligar":true}.
    std::string corpo = "{\"acao\":" + FormatarTextoJson(acao);
    if (!extra.empty()) corpo += "," + extra;
    corpo += "}";
    TDocumentoJson objeto;
    if (!ChamarAcaoConfiguracoes(corpo, objeto, erro)) return false;
    aviso = LerTextoJson(objeto.Raiz(), "aviso");
    resumo = LerResumoMaquininhas(objeto.Raiz(), dispositivos);
    return true;
}

std::string ExtraStoneChave(const std::string& secretKey, const std::string& referer) {
    return uconfiguracoes::Membros(
        TObjetoJson().Texto("secretKey", secretKey).Texto("referer", referer));
}

std::string ExtraStoneTerminal(const std::string& caixa, const std::string& serial) {
    return uconfiguracoes::Membros(
        TObjetoJson()
            .Texto("caixa", caixa)
            .Texto("serial", serial)
            .Lista("formas",
                   TListaJson().Texto("debito").Texto("credito").Texto("pix").Texto("voucher")));
}

std::string ExtraLigar(bool ligar) {
    return uconfiguracoes::Membros(TObjetoJson().Logico("ligar", ligar));
}

std::string ExtraMpToken(const std::string& token) {
    return uconfiguracoes::Membros(TObjetoJson().Texto("token", token));
}

std::string ExtraMpCaixa(const std::string& deviceId, const std::string& caixa) {
    return uconfiguracoes::Membros(TObjetoJson().Texto("deviceId", deviceId).Texto("caixa", caixa));
}

std::string ExtraSantSalvar(const std::string& clientId, const std::string& clientSecret,
                            const std::string& chavePix) {
    return uconfiguracoes::Membros(TObjetoJson()
                                       .Texto("clientId", clientId)
                                       .Texto("clientSecret", clientSecret)
                                       .Texto("chavePix", chavePix));
}

std::string ExtraSantCert(const std::string& pfxBase64, const std::string& senha) {
    return uconfiguracoes::Membros(TObjetoJson().Texto("pfx", pfxBase64).Texto("senha", senha));
}

std::string LerArquivoCertificado(const std::string& caminho, size_t limite, std::string& bytes) {
    // Returns an error text, empty on success; bytes is filled only on success.
    bytes.clear();
    const std::string prefixo = "Não consegui ler o arquivo: ";
    // Non-blocking, so that opening a pipe chosen by mistake does not wait for a writer.
    const int fd = ::open(caminho.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return prefixo + uconfiguracoes::DescreverErroLeitura(errno);
    // Closes the descriptor on every return below.
    struct Fechar {
        int Fd;
        ~Fechar() { ::close(Fd); }
    } fechar{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0) return prefixo + uconfiguracoes::DescreverErroLeitura(errno);
    // Directories, pipes and devices are refused before any read. A regular file over the limit
    // fails on its reported size.
    if (S_ISDIR(info.st_mode)) return prefixo + uconfiguracoes::DescreverErroLeitura(EISDIR);
    if (!S_ISREG(info.st_mode)) return prefixo + "não é um arquivo comum.";
    if (static_cast<unsigned long long>(info.st_size) > limite) return kCertificadoGrande;
    // The file may grow between the size check and the read: never more than limite + 1.
    std::string lido;
    // With limite 100, a file grown to 150 stops reading at 101 bytes and fails at the check
    // below.
    lido.resize(limite + 1);
    size_t total = 0;
    while (total < lido.size()) {
        const ssize_t n = ::read(fd, lido.data() + total, lido.size() - total);
        if (n < 0) {
            // A read cut by a signal is retried.
            if (errno == EINTR) continue;
            return prefixo + uconfiguracoes::DescreverErroLeitura(errno);
        }
        // End of file before the buffer fills; a short file is normal.
        if (n == 0) break;
        total += static_cast<size_t>(n);
    }
    if (total > limite) return kCertificadoGrande;
    lido.resize(total);
    bytes = std::move(lido);
    return {};
}

// The same reader under kLimiteCertificadoBanco; base64 stays empty on any failure.
std::string LerArquivoBase64(const std::string& caminho, std::string& base64) {
    base64.clear();
    std::string bytes;
    std::string erro = LerArquivoCertificado(caminho, kLimiteCertificadoBanco, bytes);
    if (!erro.empty()) return erro;
    base64 = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()))
                 .toBase64()
                 .toStdString();
    return {};
}

// Swaps by position only, with no check of the digits: a text of the form YYYY-MM-DD, with
// anything after, gives DD/MM/YYYY. Fewer than 10 characters give an empty text.
std::string DataIsoParaBr(std::string_view texto) {
    if (texto.size() < 10) return {};
    std::string r;
    r.append(texto.substr(8, 2)).append("/").append(texto.substr(5, 2)).append("/");
    r.append(texto.substr(0, 4));
    return r;
}

}  // namespace ov
