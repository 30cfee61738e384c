/*
 * Client for the quote site action. Each live routine builds a JSON body whose "acao" field names
 * the operation, posts it through ChamarAcaoSite to the one quote path with a one-minute timeout,
 * and reads the reply into TOrcamento values. The readers turn non-finite numbers and integers
 * outside the int range into 0. Each public routine first clears its out-parameters; in demo mode
 * it answers from uorcamento_demo without touching the network. LerDataIsoOrcamento turns the
 * server's date texts, whole-day or with a time of day, into TDateTime, with 0 for anything
 * unreadable.
 */
#include "purchasing/uorcamento.h"

#include "core/uacaosite.h"
#include "core/uapi.h"
#include "purchasing/uorcamento_demo.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace ov {

namespace uorcamento {

// Every action shares this one path; the operation travels in the body's "acao" field, not in the
// path.
const char* const kCaminhoOrcamento = "/api/pdv/orcamento";
// 60000 ms, one minute, handed to ChamarAcaoSite on every action.
constexpr int kTempoOrcamentoMs = 60000;
// Handed to ChamarAcaoSite with each call, together with the timeout.
const char* const kSemInternetOrcamento = "Sem internet. O orçamento só funciona com internet.";

// POSTs the body as JSON text; the result and erro come straight from ChamarAcaoSite.
bool ChamarAcaoOrcamento(const TObjetoJson& corpo, TDocumentoJson& resposta, std::string& erro) {
    return ChamarAcaoSite("POST", kCaminhoOrcamento, corpo.Json(), kTempoOrcamentoMs,
                          kSemInternetOrcamento, resposta, erro);
}

// For the actions that need only a quote id (cancelar, pagina, zap): the body is {"acao": acao,
// "id": id}.
bool ChamarComIdOrcamento(const char* acao, const std::string& id, TDocumentoJson& resposta,
                          std::string& erro) {
    return ChamarAcaoOrcamento(TObjetoJson().Texto("acao", acao).Texto("id", id), resposta, erro);
}

// Numbers only from a JSON number.
double NumeroOrcamento(const TElementoJson& obj, std::string_view nome) {
    // A NaN or infinite reading becomes 0, so totals and sums built from it stay finite.
    const double v = LerNumeroJson(obj, nome);
    return std::isfinite(v) ? v : 0;
}

// Integers only from a JSON number (a fraction rounded); 0 otherwise or out of range.
int InteiroOrcamento(const TElementoJson& obj, std::string_view nome) {
    const int64_t v = LerInteiroJson(obj, nome, 0);
    // Read as 64-bit with a default of 0, so an out-of-range value is not wrapped into the int:
    // 3000000000 gives 0 instead of a negative number.
    return v < INT32_MIN || v > INT32_MAX ? 0 : static_cast<int>(v);
}

// Parses a whole text as a positive decimal int and returns 0 as "not a valid part".
int PositivoOrcamento(std::string_view texto) {
    int v = 0;
    const auto [fim, ec] = std::from_chars(texto.data(), texto.data() + texto.size(), v);
    // from_chars must succeed and consume every character: "12" gives 12, "1x" stops early and
    // gives 0, and "0" or "-5" fail the positive test and give 0.
    return ec == std::errc() && fim == texto.data() + texto.size() && v > 0 ? v : 0;
}

// Maps one quote object field by field. Numbers go through the finite and int-range guards above,
// and dates through LerDataIsoOrcamento, so an unreadable field becomes 0 rather than failing the
// read.
TOrcamento LerOrcamento(const TElementoJson& e) {
    TOrcamento o;
    o.id = LerTextoJson(e, "id");
    o.numero = InteiroOrcamento(e, "numero");
    o.clienteId = LerTextoJson(e, "clienteId");
    o.clienteNome = LerTextoJson(e, "clienteNome");
    o.clienteCpfCnpj = LerTextoJson(e, "clienteCpfCnpj");
    o.clienteTelefone = LerTextoJson(e, "clienteTelefone");
    o.vendedorNome = LerTextoJson(e, "vendedorNome");
    o.observacao = LerTextoJson(e, "observacao");
    o.subtotal = NumeroOrcamento(e, "subtotal");
    o.descontoPct = NumeroOrcamento(e, "descontoPct");
    o.total = NumeroOrcamento(e, "total");
    o.criadoEm = LerDataIsoOrcamento(LerTextoJson(e, "criadoEm"));
    o.validoAte = LerDataIsoOrcamento(LerTextoJson(e, "validoAte"));
    o.expirado = LerLogicoJson(e, "expirado", false);
    // Each element of "itens" becomes a TOrcItem in reply order: product id, name, unit price,
    // quantity.
    for (const TElementoJson& i : LerElementosJson(e, "itens"))
        o.itens.push_back({LerTextoJson(i, "produtoId"), LerTextoJson(i, "nome"),
                           NumeroOrcamento(i, "preco"), NumeroOrcamento(i, "quantidade")});
    return o;
}

}  // namespace uorcamento

TDateTime LerDataIsoOrcamento(const std::string& texto) {
    namespace o = uorcamento;
    // Anything shorter than the ten characters of "yyyy-mm-dd" cannot hold a date.
    if (texto.size() < 10) return 0;
    // With a time of day: the UTC moment in local time (the core's one reading of it).
    if (texto.size() >= 19) return LerDataHoraUtc(texto);
    // A date without a time is read at fixed positions: year from 0–3, month from 5–6, day from
    // 8–9. The separator characters are not examined.
    const std::string_view t(texto);
    const int ano = o::PositivoOrcamento(t.substr(0, 4)),
              mes = o::PositivoOrcamento(t.substr(5, 2)),
              dia = o::PositivoOrcamento(t.substr(8, 2));
    TDateTime data = 0;
    // A part that did not parse (0) or a combination CodificarData refuses, such as month 13,
    // gives 0.
    if (ano == 0 || mes == 0 || dia == 0 || !CodificarData(ano, mes, dia, data)) return 0;
    return data;
}

bool ListarOrcamentos(TOrcamentos& orcamentos, std::string& erro) {
    namespace o = uorcamento;
    // Cleared before anything else, so every failure returns an empty list and erro holds only
    // this call's message.
    orcamentos.clear();
    erro.clear();
    // Demo mode never reaches the server and always succeeds.
    if (EmModoDemo()) {
        ListarOrcamentosDemo(orcamentos);
        return true;
    }
    TDocumentoJson resposta;
    if (!o::ChamarAcaoOrcamento(TObjetoJson().Texto("acao", "listar"), resposta, erro))
        return false;
    for (const TElementoJson& e : LerElementosJson(resposta.Raiz(), "orcamentos"))
        orcamentos.push_back(o::LerOrcamento(e));
    return true;
}

bool CriarOrcamento(const std::string& clienteId, const std::string& clienteNome,
                    const std::string& clienteCpfCnpj, double descontoPct, int diasValidade,
                    const std::string& observacao, const TOrcItens& itens, int& numero,
                    std::string& erro) {
    namespace o = uorcamento;
    // numero stays 0 on every failure path.
    numero = 0;
    erro.clear();
    // NaN or infinite discount, price or quantity are refused before anything is sent or stored,
    // demo included, because JSON has no way to write them.
    bool finitos = std::isfinite(descontoPct);
    for (const TOrcItem& i : itens)
        finitos = finitos && std::isfinite(i.preco) && std::isfinite(i.quantidade);
    if (!finitos) {
        erro = "Valor inválido.";
        return false;
    }
    if (EmModoDemo()) {
        numero = CriarOrcamentoDemo(clienteId, clienteNome, clienteCpfCnpj, descontoPct,
                                    diasValidade, observacao, itens);
        return true;
    }
    // Prices and quantities are written as raw JSON numbers via FormatarNumeroJsonGeral, not as
    // quoted text.
    TListaJson linhas;
    for (const TOrcItem& i : itens)
        linhas.Objeto(TObjetoJson()
                          .Texto("produtoId", i.produtoId)
                          .Texto("nome", i.nome)
                          .Bruto("preco", FormatarNumeroJsonGeral(i.preco))
                          .Bruto("quantidade", FormatarNumeroJsonGeral(i.quantidade)));
    TDocumentoJson resposta;
    if (!o::ChamarAcaoOrcamento(TObjetoJson()
                                    .Texto("acao", "criar")
                                    .Texto("clienteId", clienteId)
                                    .Texto("clienteNome", clienteNome)
                                    .Texto("clienteCpfCnpj", clienteCpfCnpj)
                                    .Bruto("descontoPct", FormatarNumeroJsonGeral(descontoPct))
                                    .Inteiro("diasValidade", diasValidade)
                                    .Texto("observacao", observacao)
                                    .Lista("itens", linhas),
                                resposta, erro))
        return false;
    // A reply without a usable "numero" still counts as success, with numero 0.
    numero = o::InteiroOrcamento(resposta.Raiz(), "numero");
    return true;
}

bool CancelarOrcamento(const std::string& id, std::string& erro) {
    namespace o = uorcamento;
    erro.clear();
    if (EmModoDemo()) {
        CancelarOrcamentoDemo(id);
        return true;
    }
    TDocumentoJson resposta;
    // Success depends only on the call itself; the reply body is not read.
    return o::ChamarComIdOrcamento("cancelar", id, resposta, erro);
}

bool ObterPaginaOrcamento(const std::string& id, std::string& html, std::string& erro) {
    namespace o = uorcamento;
    html.clear();
    erro.clear();
    if (EmModoDemo()) {
        html = PaginaOrcamentoDemo(id);
        // An unknown id in demo gives an empty page, reported with the same message as a live
        // reply without html.
        if (html.empty()) erro = "O servidor não mandou a página do orçamento.";
        return !html.empty();
    }
    TDocumentoJson resposta;
    if (!o::ChamarComIdOrcamento("pagina", id, resposta, erro)) return false;
    std::string pagina = LerTextoJson(resposta.Raiz(), "html");
    if (pagina.empty()) {
        erro = "O servidor não mandou a página do orçamento.";
        return false;
    }
    html = std::move(pagina);
    return true;
}

bool EnviarOrcamentoZap(const std::string& id, std::string& erro) {
    namespace o = uorcamento;
    erro.clear();
    // Nothing is sent in demo mode, and success is reported.
    if (EmModoDemo()) return true;
    TDocumentoJson resposta;
    return o::ChamarComIdOrcamento("zap", id, resposta, erro);
}

}  // namespace ov
