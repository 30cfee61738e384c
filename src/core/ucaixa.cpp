/*
 * Loads the till's shifts (cash sessions) of a period, with their sales and movements, from the
 * REST API, or from the demo data when demo mode is on. CarregarTurnos first pages through the
 * sessions newest first. It then reads the checkout sales over a window that covers every session
 * and gives each sale that is not cancelled to the first session of its operator that contains it,
 * adding it to per-method totals. A session's closing summary is parsed out of its closing note
 * text, and CalcularDiferencaTurno turns counted minus expected into a cent-rounded difference.
 */
#include "core/ucaixa.h"

#include "core/ucaixa_demo.h"

#include "core/uapi.h"
#include "core/unumeros.h"
#include "core/utexto.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <unordered_map>

namespace ov {

namespace {

// Sessions come in pages of 500 and at most 2000 are read. Sales come in pages of 1000 and at most
// 20000 are read. Rows past a cap are never fetched.
constexpr int kPaginaTurnos = 500;
constexpr int kMaximoTurnos = 2000;
constexpr int kPaginaVendasTurnos = 1000;
constexpr int kMaximoVendasTurnos = 20000;
// A sale rung up just after the till was closed still belongs to that shift.
constexpr int64_t kToleranciaFechamentoMs = 60000;

// Saturates at the int32 range rather than wrapping, so 3000000000 becomes 2147483647.
int32_t Inteiro32Caixa(int64_t valor) {
    return static_cast<int32_t>(std::clamp<int64_t>(valor, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// b - a in whole milliseconds: the timestamps are whole seconds, so this is exact where a
// comparison of day fractions could be off by the last bit.
int64_t DiferencaMs(TDateTime a, TDateTime b) {
    // One minute is 1/1440 of a day, which gives 60000 here. llround absorbs the last-bit error of
    // the day fraction.
    return std::llround((b - a) * 86400000.0);
}

// True only when objeto is an object and its member nome holds a JSON number. A null or text value
// gives false, which lets tem_informado tell a count that was never entered from a count of zero.
bool EhNumeroMembro(const TElementoJson& objeto, std::string_view nome) {
    simdjson::dom::object obj;
    TElementoJson valor;
    return objeto.get(obj) == simdjson::SUCCESS &&
           obj.at_key(nome).get(valor) == simdjson::SUCCESS && valor.is_number();
}

// The note is either a bare JSON array of lines, or an object with "linhas" and an optional
// "vendasCanceladas" holding quantidade and valor. Any other text leaves the session with no
// lines.
void LerResumoFechamento(const std::string& texto, TTurno& turno) {
    // Clearing first keeps a reused turno from carrying lines over from an earlier read.
    turno.linhas.clear();
    TDocumentoJson doc;
    if (!doc.Analisar(texto)) return;  // empty or blank text does not parse either
    TListaElementosJson linhas;
    if (doc.EhLista()) {
        if (doc.Raiz().get(linhas) != simdjson::SUCCESS) return;
    } else if (doc.EhObjeto()) {
        LerListaJson(doc.Raiz(), "linhas", linhas);
        TElementoJson canceladas;
        if (LerObjetoJson(doc.Raiz(), "vendasCanceladas", canceladas)) {
            turno.qtd_canceladas = Inteiro32Caixa(LerInteiroJson(canceladas, "quantidade"));
            turno.valor_canceladas = LerNumeroJson(canceladas, "valor");
        }
    } else {
        return;
    }
    for (TElementoJson e : linhas) {
        // An element that is not an object keeps its place as an empty line.
        TLinhaFech linha;
        linha.forma = LerTextoJson(e, "forma");
        linha.esperado = LerNumeroJson(e, "esperado");
        linha.informado = LerNumeroJson(e, "informado");
        linha.diferenca = LerNumeroJson(e, "diferenca");
        turno.linhas.push_back(std::move(linha));
    }
}

TTurno LerTurnoJson(const TElementoJson& o) {
    TTurno t;
    t.id = LerTextoJson(o, "id");
    t.vendedor_id = LerTextoJson(o, "vendedor_id");
    TElementoJson vendedor;
    LerObjetoJson(o, "vendedores", vendedor);
    t.vendedor_nome = LerTextoJson(vendedor, "nome");
    t.caixa_numero = LerTextoJson(o, "caixa_numero");
    t.aberto_em = LerDataHoraUtc(LerTextoJson(o, "aberto_em"));
    const std::string fechado = LerTextoJson(o, "fechado_em");
    t.fechado_em = LerDataHoraUtc(fechado);
    // A session counts as open exactly when fechado_em is missing or empty text.
    t.aberto = fechado.empty();
    t.valor_abertura = LerNumeroJson(o, "valor_abertura");
    t.valor_fechamento_informado = LerNumeroJson(o, "valor_fechamento_informado");
    t.valor_fechamento_esperado = LerNumeroJson(o, "valor_fechamento_esperado");
    t.tem_informado = EhNumeroMembro(o, "valor_fechamento_informado");
    LerResumoFechamento(LerTextoJson(o, "observacao_fechamento"), t);
    return t;
}

// Asks one REST page; false with the error text when it is not a 200 JSON array.
bool PedirPagina(const std::string& caminho, TDocumentoJson& doc, TListaElementosJson& lista,
                 std::string& erro) {
    const TRespostaHttp r = ChamarApiComRenovacao("GET", caminho);
    if (!ConferirResposta(r, {200}, erro)) return false;
    if (!doc.Analisar(r.Corpo) || doc.Raiz().get(lista) != simdjson::SUCCESS) {
        erro = "Resposta inesperada do servidor.";
        return false;
    }
    return true;
}

}  // namespace

// A linear search by name. An empty method is filed under "Outros", and the first sale of a method
// starts its entry with a count of 1.
void SomarVendaNaForma(TTurno& turno, const std::string& forma, double valor) {
    const std::string nome = forma.empty() ? "Outros" : forma;
    for (TFormaSoma& soma : turno.formas) {
        if (soma.forma == nome) {
            soma.total += valor;
            ++soma.quantidade;
            return;
        }
    }
    turno.formas.push_back({nome, valor, 1});
}

// Both REST loops stop on a short page or at their cap. If a request fails, erro is set and false
// is returned, and turnos may already hold what was read before the failure.
bool CarregarTurnos(TDateTime inicio, TDateTime fim, TTurnos& turnos, std::string& erro) {
    turnos.clear();
    erro.clear();
    if (EmModoDemo()) {
        turnos = TurnosDemo(inicio, fim);
        return true;
    }
    const std::string empresa = CodificarUrl(EmpresaId());
    const std::string baseTurnos =
        "/rest/v1/caixa_sessoes?select=id,vendedor_id,aberto_em,fechado_em,valor_abertura,"
        "valor_fechamento_informado,valor_fechamento_esperado,observacao_fechamento,caixa_numero,"
        "vendedores(nome)&empresa_id=eq." +
        empresa + "&and=(aberto_em.gte." + FormatarDataHoraUtc(inicio) + ",aberto_em.lt." +
        FormatarDataHoraUtc(fim) + ")" +
        "&order=aberto_em.desc&limit=" + std::to_string(kPaginaTurnos) + "&offset=";
    for (int offset = 0;;) {
        TDocumentoJson doc;
        TListaElementosJson lista;
        if (!PedirPagina(baseTurnos + std::to_string(offset), doc, lista, erro)) return false;
        size_t quantas = 0;
        for (TElementoJson e : lista) {
            turnos.push_back(LerTurnoJson(e));
            ++quantas;
        }
        offset += kPaginaTurnos;
        // A page of exactly 500 rows costs one more request, which comes back empty and ends the
        // loop.
        if (quantas != static_cast<size_t>(kPaginaTurnos) || offset >= kMaximoTurnos) break;
    }
    if (turnos.empty()) return true;

    // The sales window runs from the earliest opening to the later of now and the latest close.
    // Open sessions therefore take in sales up to the present.
    TDateTime janelaInicio = turnos.front().aberto_em;
    TDateTime janelaFim = ObterAgoraServidor();
    // The sessions of each operator, in list order: a sale goes to the first that fits.
    std::unordered_map<std::string, std::vector<size_t>> porVendedor;
    for (size_t i = 0; i < turnos.size(); ++i) {
        const TTurno& t = turnos[i];
        janelaInicio = std::min(janelaInicio, t.aberto_em);
        if (!t.aberto) janelaFim = std::max(janelaFim, t.fechado_em);
        porVendedor[t.vendedor_id].push_back(i);
    }

    const std::string baseVendas =
        "/rest/v1/"
        "pedidos?select=vendedor_id,forma_pagamento,total,status,criado_em&empresa_id=eq." +
        empresa + "&origem=eq.checkout&lancamento_manual=eq.false" + "&and=(criado_em.gte." +
        FormatarDataHoraUtc(janelaInicio) + ",criado_em.lte." + FormatarDataHoraUtc(janelaFim) +
        ")" + "&order=criado_em.asc&limit=" + std::to_string(kPaginaVendasTurnos) + "&offset=";
    for (int offset = 0;;) {
        TDocumentoJson doc;
        TListaElementosJson lista;
        // Each page is parsed into its own doc, and the elements read from lista are used only
        // while that doc lives.
        if (!PedirPagina(baseVendas + std::to_string(offset), doc, lista, erro)) return false;
        size_t quantas = 0;
        for (TElementoJson e : lista) {
            // Every row is counted before any filtering, so quantas measures the server's page
            // size and not just the sales that were kept.
            ++quantas;
            const auto sessoes = porVendedor.find(LerTextoJson(e, "vendedor_id"));
            // Sales by operators who have no session in the list are dropped.
            if (sessoes == porVendedor.end()) continue;
            if (LerTextoJson(e, "status") == "cancelado") continue;
            const TDateTime quando = LerDataHoraUtc(LerTextoJson(e, "criado_em"));
            for (size_t i : sessoes->second) {
                TTurno& t = turnos[i];
                // A session is skipped when the sale came before it opened, or when the session is
                // closed and the sale came more than 60 s after the close. For a close at
                // 10:00:00, a sale at 10:00:45 counts and one at 10:01:30 does not.
                if (DiferencaMs(t.aberto_em, quando) < 0) continue;
                if (!t.aberto && DiferencaMs(t.fechado_em, quando) > kToleranciaFechamentoMs)
                    continue;
                const double total = LerNumeroJson(e, "total");
                ++t.qtd_vendas;
                t.total_vendas += total;
                SomarVendaNaForma(t, LerTextoJson(e, "forma_pagamento"), total);
                // Stopping at the first match counts each sale once, even where sessions of one
                // operator overlap.
                break;
            }
        }
        offset += kPaginaVendasTurnos;
        if (quantas != static_cast<size_t>(kPaginaVendasTurnos) || offset >= kMaximoVendasTurnos)
            return true;
    }
}

double CalcularDiferencaTurno(const TTurno& turno) {
    // Returns zero when nothing was counted. Otherwise, informado 100.00 and esperado 100.30 give
    // -30 cents, which becomes -0.30.
    if (!turno.tem_informado) return 0;
    return static_cast<double>(ArredondarCentavos(turno.valor_fechamento_informado -
                                                  turno.valor_fechamento_esperado)) /
           100;
}

// Demo mode reads the sample data instead. Otherwise at most 500 movements are read, oldest first.
bool CarregarMovimentosCaixa(const std::string& sessaoId, TMovs& movs, std::string& erro) {
    movs.clear();
    erro.clear();
    if (EmModoDemo()) {
        movs = MovimentosDemo(sessaoId);
        return true;
    }
    const std::string caminho =
        "/rest/v1/caixa_movimentacoes?select=tipo,valor,motivo,criado_em&caixa_sessao_id=eq." +
        CodificarUrl(sessaoId) + "&order=criado_em.asc&limit=500";
    const TRespostaHttp r = ChamarApiComRenovacao("GET", caminho);
    // Any status other than 200 gives false, with the error text set by ConferirResposta.
    if (!ConferirResposta(r, {200}, erro)) return false;
    TDocumentoJson doc;
    TListaElementosJson lista;
    // A reply that is not a list is taken as a session without movements.
    if (doc.Analisar(r.Corpo) && doc.Raiz().get(lista) == simdjson::SUCCESS) {
        for (TElementoJson e : lista) {
            TMovCaixa m;
            m.tipo = LerTextoJson(e, "tipo");
            m.motivo = LerTextoJson(e, "motivo");
            m.valor = LerNumeroJson(e, "valor");
            m.criado_em = LerDataHoraUtc(LerTextoJson(e, "criado_em"));
            movs.push_back(std::move(m));
        }
    }
    return true;
}

}  // namespace ov
