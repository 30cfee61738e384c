/*
 * Loads the multi-store consolidated reports. Each loader clears its outputs and returns demo data
 * when EmModoDemo is on. Otherwise it POSTs a JSON body whose "acao" is resumo, periodo, caixas or
 * historico to one site action through ChamarAcaoConsolidado. The response rows are filled member
 * by member with the lenient JSON readers, and empty names get a default text. A failed call
 * returns false with erro as the call left it, while a response that only lacks data still returns
 * true. Dates go out and come back as yyyy-mm-dd texts.
 */
#include "analytics/uconsolidado.h"

#include "analytics/uconsolidado_demo.h"
#include "analytics/ucontagemjson.h"
#include "core/uacaosite.h"
#include "core/uapi.h"
#include "core/unumeros.h"

namespace ov {

namespace uconsolidado {

// One path, one 60-second timeout and one offline message are shared by every action.
const std::string kCaminho = "/api/pdv/consolidado";
constexpr int kTempoMs = 60000;
const std::string kSemInternet = "Sem internet. O consolidado só funciona com internet.";

// An empty text counts as absent: both a missing "nome" and "nome":"" give the fallback, such as
// "Loja".
std::string TextoOu(const TElementoJson& objeto, std::string_view nome, const char* padrao) {
    std::string texto = LerTextoJson(objeto, nome);
    return texto.empty() ? std::string(padrao) : texto;
}

// The member itself, whatever its type; false when absent or the element is no object.
bool MembroJson(const TElementoJson& objeto, std::string_view nome, TElementoJson& valor) {
    simdjson::dom::object obj;
    return objeto.get(obj) == simdjson::SUCCESS && obj.at_key(nome).get(valor) == simdjson::SUCCESS;
}

// The register's number: a text as sent, a number as its text, anything else empty.
std::string NumeroCaixa(const TElementoJson& objeto) {
    TElementoJson valor;
    if (!MembroJson(objeto, "caixaNumero", valor)) return {};
    if (valor.is_string()) return TextoJson(valor);
    if (valor.is_number()) return FormatarNumero(NumeroJson(valor), "0.####", FormatoPonto);
    return {};
}

bool DataIsoValida(const std::string& texto) {
    // Only the exact shape dddd-dd-dd gets past these checks, so std::stoi below sees digits only
    // and cannot throw; DataValida then rejects a month 13 or a day 31 in a 30-day month.
    if (texto.size() != 10 || texto[4] != '-' || texto[7] != '-') return false;
    for (size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u})
        if (texto[i] < '0' || texto[i] > '9') return false;
    const int ano = std::stoi(texto.substr(0, 4));
    const int mes = std::stoi(texto.substr(5, 2));
    const int dia = std::stoi(texto.substr(8, 2));
    return DataValida(ano, mes, dia);
}

}  // namespace uconsolidado

// Every loader goes through here: a POST to the one consolidated path, where false reports the
// failed call through erro.
bool ChamarAcaoConsolidado(const std::string& corpo, TDocumentoJson& resposta, std::string& erro) {
    return ChamarAcaoSite("POST", uconsolidado::kCaminho, corpo, uconsolidado::kTempoMs,
                          uconsolidado::kSemInternet, resposta, erro);
}

bool CarregarResumoLojas(TLojasComp& lojas, std::string& erro) {
    // Outputs are cleared first, so a failure leaves an empty list and no erro from an earlier
    // call.
    lojas.clear();
    erro.clear();
    if (EmModoDemo()) {
        lojas = ResumoLojasDemo();
        return true;
    }
    TDocumentoJson resposta;
    if (!ChamarAcaoConsolidado(TObjetoJson().Texto("acao", "resumo").Logico("caixas", false).Json(),
                               resposta, erro))
        return false;
    TListaElementosJson lista;
    LerListaJson(resposta.Raiz(), "lojas", lista);
    for (TElementoJson e : lista) {
        TLojaComp l;
        l.empresaId = LerTextoJson(e, "empresaId");
        l.nome = uconsolidado::TextoOu(e, "nome", "Loja");
        l.ehPropria = LerLogicoJson(e, "ehPropria", false);
        l.vendas30 = LerNumeroJson(e, "vendas30");
        l.vendasMesAnterior = LerNumeroJson(e, "vendasMesAnterior");
        l.variacaoPct = LerNumeroJson(e, "variacaoPct");
        // temVariacao is true only when variacaoPct is present and is a JSON number, so a null or
        // text variation can be told apart from a read value.
        TElementoJson variacao;
        l.temVariacao =
            uconsolidado::MembroJson(e, "variacaoPct", variacao) && variacao.is_number();
        lojas.push_back(std::move(l));
    }
    return true;
}

bool CarregarPeriodoLojas(TDateTime de, TDateTime ate, TLojasVenda& lojas, std::string& erro) {
    lojas.clear();
    erro.clear();
    if (EmModoDemo()) {
        lojas = PeriodoLojasDemo(de, ate);
        return true;
    }
    TDocumentoJson resposta;
    // de and ate go out as yyyy-mm-dd days, so any time of day they carry is dropped.
    if (!ChamarAcaoConsolidado(TObjetoJson()
                                   .Texto("acao", "periodo")
                                   .Texto("de", FormatarDataIsoConsolidado(de))
                                   .Texto("ate", FormatarDataIsoConsolidado(ate))
                                   .Json(),
                               resposta, erro))
        return false;
    TListaElementosJson lista;
    LerListaJson(resposta.Raiz(), "lojas", lista);
    for (TElementoJson e : lista) {
        TLojaVenda l;
        l.empresaId = LerTextoJson(e, "empresaId");
        l.nome = uconsolidado::TextoOu(e, "nome", "Loja");
        l.ehPropria = LerLogicoJson(e, "ehPropria", false);
        l.vendas = LerNumeroJson(e, "vendas");
        l.pedidos = LerContagemJson(e, "pedidos");
        lojas.push_back(std::move(l));
    }
    return true;
}

bool CarregarCaixasLoja(const std::string& empresaId, TDateTime de, TDateTime ate,
                        TCaixasLoja& caixas, std::string& erro) {
    // The struct is reset to its defaults, so carregado starts false and no registers from an
    // earlier load remain.
    caixas = TCaixasLoja{};
    erro.clear();
    if (EmModoDemo()) {
        caixas = CaixasLojaDemo(empresaId, de, ate);
        return true;
    }
    TDocumentoJson resposta;
    if (!ChamarAcaoConsolidado(TObjetoJson()
                                   .Texto("acao", "caixas")
                                   .Texto("empresaId", empresaId)
                                   .Texto("de", FormatarDataIsoConsolidado(de))
                                   .Texto("ate", FormatarDataIsoConsolidado(ate))
                                   .Json(),
                               resposta, erro))
        return false;
    TElementoJson loja;
    if (!LerObjetoJson(resposta.Raiz(), "loja", loja)) return true;  // carregado stays false
    caixas.carregado = true;
    caixas.totalVendidoDia = LerNumeroJson(loja, "totalVendidoDia");
    caixas.quebraDia = LerNumeroJson(loja, "quebraDia");
    caixas.caixasFechados = LerContagemJson(loja, "caixasFechados");
    caixas.caixasAbertos = LerContagemJson(loja, "caixasAbertos");
    TListaElementosJson lista;
    LerListaJson(loja, "caixas", lista);
    for (TElementoJson e : lista) {
        TCaixaLoja c;
        c.vendedorNome = uconsolidado::TextoOu(e, "vendedorNome", "—");
        c.caixaNumero = uconsolidado::NumeroCaixa(e);
        c.abertoEm = LerDataIsoLocalConsolidado(LerTextoJson(e, "abertoEm"));
        // A register is open when fechadoEm is absent or null; only a closed one has fechadoEm
        // read, so an open one keeps its default value.
        c.aberto = !TemMembroJson(e, "fechadoEm") || MembroNuloJson(e, "fechadoEm");
        if (!c.aberto) c.fechadoEm = LerDataIsoLocalConsolidado(LerTextoJson(e, "fechadoEm"));
        c.valorVendido = LerNumeroJson(e, "valorVendido");
        c.quebra = LerNumeroJson(e, "quebra");
        caixas.caixas.push_back(std::move(c));
    }
    return true;
}

bool CarregarHistoricoLoja(const std::string& empresaId, TDiasVenda& dias, std::string& hoje,
                           std::string& erro) {
    dias.clear();
    erro.clear();
    // hoje is set from the server day before the demo branch, so demo mode also reports a date;
    // the response's own "hoje" may replace it below.
    hoje = FormatarDataIsoConsolidado(ObterHojeServidor());
    if (EmModoDemo()) {
        dias = HistoricoLojaDemo(empresaId);
        return true;
    }
    TDocumentoJson resposta;
    if (!ChamarAcaoConsolidado(
            TObjetoJson().Texto("acao", "historico").Texto("empresaId", empresaId).Json(), resposta,
            erro))
        return false;
    const TElementoJson raiz = resposta.Raiz();
    // The months and the projection are built from this date: only a real one replaces ours.
    const std::string hojeServidor = LerTextoJson(raiz, "hoje");
    if (uconsolidado::DataIsoValida(hojeServidor)) hoje = hojeServidor;
    TListaElementosJson lista;
    LerListaJson(raiz, "dias", lista);
    for (TElementoJson e : lista) {
        TDiaVenda d;
        d.dia = LerTextoJson(e, "dia");
        d.vendas = LerNumeroJson(e, "vendas");
        d.pedidos = LerContagemJson(e, "pedidos");
        dias.push_back(std::move(d));
    }
    return true;
}

TDateTime LerDataIsoLocalConsolidado(std::string_view texto) {
    return LerDataHoraUtc(texto);
}

// Only the calendar day is kept: a TDateTime on some afternoon still gives just yyyy-mm-dd. The
// request dates and hoje both use this.
std::string FormatarDataIsoConsolidado(TDateTime data) {
    return FormatarDataHora(data, "yyyy-mm-dd");
}

}  // namespace ov
