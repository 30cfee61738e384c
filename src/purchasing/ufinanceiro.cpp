/*
 * Posts the shop's payables actions to the financial site path, or answers from the sample shop in
 * demo mode. Each public routine clears erro first; when EmModoDemo holds, it delegates to the
 * matching Demo routine and returns true. Otherwise it builds a JSON body whose "acao" field names
 * the action and sends it through ChamarAcaoSite with a one-minute timeout and a no-internet
 * message. Only the listing reads the reply; the other calls only report whether the call
 * succeeded. Marking an entry paid also notifies the alerts module in both modes.
 */
#include "purchasing/ufinanceiro.h"

#include "core/uacaosite.h"
#include "core/uapi.h"
#include "core/uavisossite.h"
#include "purchasing/ufinanceiro_demo.h"

#include <cmath>

namespace ov {

namespace ufinanceiro {

const char* const kCaminhoFinanceiro = "/api/pdv/financeiro";
// Timeout in milliseconds handed to ChamarAcaoSite, so 60000 is one minute.
constexpr int kTempoFinanceiroMs = 60000;
const char* const kSemInternetFinanceiro = "Sem internet. O financeiro só funciona com internet.";

bool ChamarAcaoFinanceiro(const TObjetoJson& corpo, TDocumentoJson& resposta, std::string& erro) {
    return ChamarAcaoSite("POST", kCaminhoFinanceiro, corpo.Json(), kTempoFinanceiroMs,
                          kSemInternetFinanceiro, resposta, erro);
}

// For actions whose reply has nothing to read: the parsed document is dropped and only success and
// erro come back.
bool ChamarSoEnvelopeFinanceiro(const TObjetoJson& corpo, std::string& erro) {
    TDocumentoJson resposta;
    return ChamarAcaoFinanceiro(corpo, resposta, erro);
}

// At most the first 10 characters (never half of a multi-byte one).
std::string Primeiros10Financeiro(std::string texto) {
    // bytes counts the bytes kept. Each pass takes one lead byte and then skips the UTF-8
    // continuation bytes (top bits 10), so one pass covers one whole character. A 16-character
    // ASCII timestamp keeps its first 10 bytes; a shorter text is kept whole.
    size_t bytes = 0;
    for (int caracteres = 0; bytes < texto.size() && caracteres < 10; ++caracteres) {
        ++bytes;
        while (bytes < texto.size() && (static_cast<unsigned char>(texto[bytes]) & 0xC0) == 0x80)
            ++bytes;
    }
    texto.resize(bytes);
    return texto;
}

}  // namespace ufinanceiro

bool ListarFinanceiro(TContas& contas, TFornecedoresMini& fornecedores, TPrevisaoDias& previsao,
                      std::string& erro) {
    namespace f = ufinanceiro;
    contas.clear();
    fornecedores.clear();
    previsao.clear();
    erro.clear();
    // Demo answers never fail, so erro stays empty and true is returned.
    if (EmModoDemo()) {
        ListarFinanceiroDemo(contas, fornecedores, previsao);
        return true;
    }
    TDocumentoJson resposta;
    // On failure the three lists stay as cleared above, which is what the header promises.
    if (!f::ChamarAcaoFinanceiro(TObjetoJson().Texto("acao", "listar"), resposta, erro))
        return false;
    const TElementoJson raiz = resposta.Raiz();
    for (const TElementoJson& e : LerElementosJson(raiz, "lancamentos")) {
        TConta c;
        c.id = LerTextoJson(e, "id");
        c.tipo = LerTextoJson(e, "tipo");
        c.descricao = LerTextoJson(e, "descricao");
        c.fornecedorId = LerTextoJson(e, "fornecedorId");
        c.fornecedorNome = LerTextoJson(e, "fornecedorNome");
        // Cuts any time part that follows the day, leaving the "yyyy-mm-dd" form.
        c.vencimento = f::Primeiros10Financeiro(LerTextoJson(e, "vencimento"));
        c.valor = LerNumeroJson(e, "valor");
        // Missing flags read as false; a missing quantas further down reads as 0.
        c.pago = LerLogicoJson(e, "pago", false);
        c.recorrente = LerLogicoJson(e, "recorrente", false);
        c.serieId = LerTextoJson(e, "serieId");
        contas.push_back(std::move(c));
    }
    for (const TElementoJson& e : LerElementosJson(raiz, "fornecedores"))
        fornecedores.push_back({LerTextoJson(e, "id"), LerTextoJson(e, "nome")});
    for (const TElementoJson& e : LerElementosJson(raiz, "previsao")) {
        TPrevisaoDia d;
        d.dia = f::Primeiros10Financeiro(LerTextoJson(e, "dia"));
        d.valor = LerNumeroJson(e, "valor");
        d.quantas = static_cast<int>(LerInteiroJson(e, "quantas", 0));
        previsao.push_back(std::move(d));
    }
    return true;
}

bool CriarConta(const std::string& tipo, const std::string& descricao,
                const std::string& vencimento, double valor, const std::string& fornecedorId,
                bool recorrente, std::string& erro) {
    namespace f = ufinanceiro;
    erro.clear();
    // NaN or infinity is refused before either mode, so it reaches neither the demo shop nor the
    // JSON number formatter.
    if (!std::isfinite(valor)) {
        erro = "Valor inválido.";
        return false;
    }
    if (EmModoDemo()) {
        CriarContaDemo(tipo, descricao, vencimento, valor, fornecedorId, recorrente);
        return true;
    }
    // Empty vencimento or fornecedorId is sent as null through TextoOuNulo.
    return f::ChamarSoEnvelopeFinanceiro(TObjetoJson()
                                             .Texto("acao", "criar")
                                             .Texto("tipo", tipo)
                                             .Texto("descricao", descricao)
                                             .Bruto("valor", FormatarNumeroJsonGeral(valor))
                                             .TextoOuNulo("vencimento", vencimento)
                                             .TextoOuNulo("fornecedorId", fornecedorId)
                                             .Logico("recorrente", recorrente),
                                         erro);
}

bool MarcarContaRecorrente(const std::string& id, bool liga, std::string& erro) {
    namespace f = ufinanceiro;
    erro.clear();
    if (EmModoDemo()) {
        MarcarContaRecorrenteDemo(id, liga);
        return true;
    }
    return f::ChamarSoEnvelopeFinanceiro(
        TObjetoJson().Texto("acao", "recorrente").Texto("id", id).Logico("liga", liga), erro);
}

bool MarcarContaPaga(const std::string& id, bool pago, std::string& erro) {
    namespace f = ufinanceiro;
    erro.clear();
    if (EmModoDemo()) {
        MarcarContaPagaDemo(id, pago);
        // Of the routines here, only marking paid tells the alerts module of a change.
        AvisarMudancaParaAvisos();
        return true;
    }
    if (!f::ChamarSoEnvelopeFinanceiro(
            TObjetoJson().Texto("acao", "pago").Texto("id", id).Logico("pago", pago), erro))
        return false;
    // The alerts module is told only after the server accepted the change; a failed call returns
    // before this.
    AvisarMudancaParaAvisos();
    return true;
}

bool ExcluirConta(const std::string& id, std::string& erro) {
    namespace f = ufinanceiro;
    erro.clear();
    if (EmModoDemo()) {
        ExcluirContaDemo(id);
        return true;
    }
    return f::ChamarSoEnvelopeFinanceiro(TObjetoJson().Texto("acao", "excluir").Texto("id", id),
                                         erro);
}

}  // namespace ov
