/*
 * Checks and enters supplier notes by sending the note file's base64 to the site's goods-entry
 * action and reading the counts it answers; it also reads and saves the two pricing settings
 * through the same action. The check and the entry share one body builder and one caller, so each
 * reads the file again rather than reusing an earlier read. In demo mode every call answers from
 * the sample shop and nothing is sent.
 */
#include "products/uentrada.h"

#include "core/uacaosite.h"
#include "core/uapi.h"
#include "core/utexto.h"
#include "products/uentrada_demo.h"
#include "products/uimportar.h"

namespace ov {

namespace uentrada {

// The wait for the goods-entry action, in milliseconds (two minutes).
constexpr int kTempoEntradaMs = 120000;

// A member missing from the reply reads as 0, then is narrowed to int.
int InteiroEntrada(const TDocumentoJson& doc, std::string_view nome) {
    return static_cast<int>(LerInteiroJson(doc.Raiz(), nome, 0));
}

}  // namespace uentrada

bool LerXmlBase64(const std::string& caminho, std::string& base64, std::string& erro) {
    return LerArquivoBase64Limitado(caminho, kLimiteXmlNota,
                                    "Arquivo grande demais para ser uma nota.", base64, erro);
}

bool ChamarAcaoEntradaNota(const std::string& corpo, TDocumentoJson& resposta, std::string& erro) {
    return ChamarAcaoSite("POST", "/api/pdv/entrada-nota", corpo, uentrada::kTempoEntradaMs,
                          "Sem internet. A entrada de nota só pode ser feita com internet.",
                          resposta, erro);
}

// The fixed JSON text takes under 48 characters, so one reserve is enough. Base64 has no quote or
// backslash, so it is appended between quotes without escaping. On a failed read the body stays
// empty and erro holds the read's message.
bool MontarCorpoEntrada(const std::string& acao, const std::string& caminho, bool contas,
                        std::string& erro, std::string& corpo) {
    corpo.clear();
    std::string base64;
    if (!LerXmlBase64(caminho, base64, erro)) return false;
    corpo.reserve(base64.size() + acao.size() + 48);
    corpo += "{\"acao\":";
    corpo += FormatarTextoJson(acao);
    corpo += ",\"contas\":";
    corpo += FormatarLogicoJson(contas);
    corpo += ",\"dados\":\"";
    corpo += base64;
    corpo += "\"}";
    return true;
}

bool ConferirNota(const std::string& caminho, TEntradaInfo& info, std::string& erro) {
    // Both outputs are reset first, so a failure leaves every count at 0 and never shows a
    // previous note's figures.
    info = TEntradaInfo{};
    erro.clear();
    if (EmModoDemo()) return PreencherNotaDemo(info, erro);
    std::string corpo;
    if (!MontarCorpoEntrada("conferir", caminho, false, erro, corpo)) return false;
    TDocumentoJson r;
    if (!ChamarAcaoEntradaNota(corpo, r, erro)) return false;
    using uentrada::InteiroEntrada;
    info.fornecedor = LerTextoJson(r.Raiz(), "fornecedor");
    info.numero = LerTextoJson(r.Raiz(), "numero");
    info.total = LerNumeroJson(r.Raiz(), "total");
    info.itens = InteiroEntrada(r, "itens");
    info.existentes = InteiroEntrada(r, "existentes");
    info.novos = InteiroEntrada(r, "novos");
    info.semCodigo = InteiroEntrada(r, "semCodigo");
    info.embalagens = InteiroEntrada(r, "embalagens");
    info.duplicatas = InteiroEntrada(r, "duplicatas");
    return true;
}

bool DarEntradaNota(const std::string& caminho, bool contas, TEntradaResultado& resultado,
                    std::string& erro) {
    // Reset first, as in ConferirNota, so a failed call reports zero counts.
    resultado = TEntradaResultado{};
    erro.clear();
    if (EmModoDemo()) return PreencherEntradaDemo(contas, resultado, erro);
    std::string corpo;
    if (!MontarCorpoEntrada("entrada", caminho, contas, erro, corpo)) return false;
    TDocumentoJson r;
    if (!ChamarAcaoEntradaNota(corpo, r, erro)) return false;
    using uentrada::InteiroEntrada;
    resultado.atualizados = InteiroEntrada(r, "atualizados");
    resultado.criados = InteiroEntrada(r, "criados");
    resultado.semCodigo = InteiroEntrada(r, "semCodigo");
    resultado.contasCriadas = InteiroEntrada(r, "contasCriadas");
    return true;
}

bool LerConfigEntrada(double& margemPct, bool& temMargem, bool& terminar9, std::string& erro) {
    margemPct = 0;
    temMargem = false;
    terminar9 = false;
    erro.clear();
    if (EmModoDemo()) {
        PreencherConfigEntradaDemo(margemPct, temMargem, terminar9);
        return true;
    }
    TDocumentoJson r;
    if (!ChamarAcaoEntradaNota(TObjetoJson().Texto("acao", "config").Json(), r, erro)) return false;
    // An absent or null margin leaves margemPct 0 and temMargem false. A present value of 0 or
    // less is kept in margemPct but still gives temMargem false: -5 gives margemPct -5 and
    // temMargem false.
    if (TemMembroJson(r.Raiz(), "margemPct") && !MembroNuloJson(r.Raiz(), "margemPct")) {
        margemPct = LerNumeroJson(r.Raiz(), "margemPct");
        temMargem = margemPct > 0;
    }
    terminar9 = LerLogicoJson(r.Raiz(), "terminar9", false);
    return true;
}

bool SalvarConfigEntrada(bool temMargem, bool terminar9, std::string& erro, double margemPct) {
    erro.clear();
    // In demo mode nothing is stored, yet the save reports success.
    if (EmModoDemo()) return true;
    std::string corpo = "{\"acao\":\"salvar\",\"margemPct\":";
    // The margin is written with a decimal point, as JSON numbers need; without a margin the
    // member is null.
    corpo += temMargem ? FormatarNumeroPonto(margemPct) : std::string("null");
    corpo += ",\"terminar9\":";
    corpo += FormatarLogicoJson(terminar9);
    corpo += "}";
    TDocumentoJson r;
    return ChamarAcaoEntradaNota(corpo, r, erro);
}

}  // namespace ov
