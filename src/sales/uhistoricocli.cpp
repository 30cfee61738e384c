/*
 * Reads the history timeline from the backend's REST tables: a customer's orders merged with their
 * credit-book payments, or the orders put on a staff member's wallet. Each loader builds a path
 * from a select constant, a company-scoped filter and an optional "criado_em=lt." cursor, and
 * fetches it through BuscarHistoricoJson. It turns each row into a TEventoCli, newest first, and
 * cuts the page with CorteDaPagina so rows sharing one timestamp stay together. The summaries walk
 * the same filter in large pages. In demo mode the demo samples answer instead, and nothing is
 * sent.
 */
#include "sales/uhistoricocli.h"

#include "core/uapi.h"
#include "core/ujson.h"
#include "core/utexto.h"
#include "sales/uhistoricocli_demo.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <iterator>

namespace ov {

namespace uhistoricocli {

// The offline text every history fetch hands to ConferirResposta.
constexpr const char* kSemInternetLinha =
    "Sem internet. A linha do tempo só funciona com internet.";
// The embedded vendedores(nome) and pedido_itens(nome,quantidade) are read back as the seller's
// name in the label and as TextoItens' item list.
constexpr const char* kCaminhoPedidosCliente =
    "/rest/v1/pedidos?select=id,numero,criado_em,total,status,forma_pagamento,tipo_cartao,"
    "vendedores(nome),pedido_itens(nome,quantidade)";
// Queried with the same filter string as the orders, so this table is filtered by empresa_id,
// cliente_id and criado_em too.
constexpr const char* kCaminhoPagamentosCliente =
    "/rest/v1/caderneta_recebimentos?select=id,valor,forma,observacao,criado_em";
// The seller embed is pinned to the pedidos_vendedor_id_fkey relation and read back under the
// alias "vendedor", which is the key CarregarCarteiraFuncionario looks up.
constexpr const char* kCaminhoCarteira =
    "/rest/v1/pedidos?select=id,numero,criado_em,total,status,pago_em,caixa,"
    "vendedor:vendedores!pedidos_vendedor_id_fkey(nome),pedido_itens(nome,quantidade)";
// Resumir reads only these three columns.
constexpr const char* kCaminhoResumo = "/rest/v1/pedidos?select=criado_em,total,status";

// Starts with "&" because it is appended after the "?select=" of a path. Both ids are URL-encoded.
std::string FiltroCliente(const std::string& id) {
    return "&empresa_id=eq." + CodificarUrl(EmpresaId()) + "&cliente_id=eq." + CodificarUrl(id);
}

// Only orders charged to the member's wallet: carteira_vendedor_id must match and forma_pagamento
// must be "Carteira".
std::string FiltroCarteira(const std::string& id) {
    return "&empresa_id=eq." + CodificarUrl(EmpresaId()) + "&carteira_vendedor_id=eq." +
           CodificarUrl(id) + "&forma_pagamento=eq.Carteira";
}

// An empty cursor asks for the first page. Otherwise only rows strictly older than the cursor come
// back.
std::string ParteCursor(const std::string& cursor) {
    return cursor.empty() ? std::string() : "&criado_em=lt." + CodificarCursor(cursor);
}

// Joins the item lines as "2x Pão, 1,5x Queijo", skipping entries that are not objects.
std::string TextoItens(const TElementoJson& pedido) {
    TListaElementosJson itens;
    std::string texto;
    if (LerListaJson(pedido, "pedido_itens", itens)) {
        for (TElementoJson item : itens) {
            if (!item.is_object()) continue;
            if (!texto.empty()) texto += ", ";
            texto += FormatarQuantidade(LerNumeroOuTextoJson(item, "quantidade")) + "x " +
                     LerTextoJson(item, "nome");
        }
    }
    // An order with no readable items still gets a second line.
    return texto.empty() ? std::string("sem itens registrados") : texto;
}

// A member that is a text or a number, as text ("" when absent or null).
std::string TextoOuNumero(const TElementoJson& objeto, const char* nome) {
    TElementoJson valor;
    if (!objeto.is_object() || objeto.at_key(nome).get(valor) != simdjson::SUCCESS) return {};
    if (valor.is_string()) return TextoJson(valor);
    if (EhNumeroJson(valor)) return FormatarNumeroPonto(NumeroJson(valor));
    return {};
}

// Keeps the first page's events and the ones after them that share the last one's time, so
// that "lt." on the next page never skips the rest of one transaction.
size_t CorteDaPagina(const TEventosCli& ordenados) {
    // Example: with 35 sorted events whose 30th, 31st and 32nd share one time, fim starts at 30
    // and ends at 32. With 12 events it is 12. With none it is 0 and the loop never reads an
    // element.
    size_t fim = std::min<size_t>(kEventosPorPagina, ordenados.size());
    while (fim < ordenados.size() && ordenados[fim].criadoEm == ordenados[fim - 1].criadoEm)
        ++fim;
    return fim;
}

// A demo page: all the events older than the cursor (newest first) cut as a page of the
// backend is; proximo stays empty when nothing is left after it.
void AcrescentarPaginaDemo(TEventosCli pagina, TEventosCli& eventos, std::string& proximo,
                           std::string& mensagem) {
    // fim < size implies the page is not empty, so fim - 1 is a valid index. The cursor is the
    // last kept time.
    const size_t fim = CorteDaPagina(pagina);
    if (fim < pagina.size()) proximo = pagina[fim - 1].criadoEm;
    pagina.resize(fim);
    eventos.insert(eventos.end(), std::make_move_iterator(pagina.begin()),
                   std::make_move_iterator(pagina.end()));
    mensagem.clear();
}

// Counts at most 10 pages of 1000 rows, each page continuing from the last criado_em seen. Rows
// come newest first.
bool Resumir(const std::string& filtro, TResumoLinha& resumo, std::string& mensagem) {
    resumo = TResumoLinha{};
    std::string cursor;
    for (int pagina = 0; pagina < 10; ++pagina) {
        TDocumentoJson doc;
        const std::string caminho = std::string(kCaminhoResumo) + filtro +
                                    "&order=criado_em.desc&limit=1000" + ParteCursor(cursor);
        if (!BuscarHistoricoJson(caminho, doc, mensagem)) return false;
        TListaElementosJson lista;
        if (doc.Raiz().get(lista) != simdjson::SUCCESS) {
            mensagem = "Resposta inesperada do servidor.";
            return false;
        }
        size_t linhas = 0;
        for (TElementoJson e : lista) {
            ++linhas;
            if (!e.is_object()) continue;
            const std::string criado = LerTextoJson(e, "criado_em");
            // Rows without a time do not move the cursor.
            if (!criado.empty()) cursor = criado;
            if (LerTextoJson(e, "status") == "cancelado") {
                ++resumo.canceladas;
                continue;
            }
            ++resumo.compras;
            resumo.soma += LerNumeroOuTextoJson(e, "total");
            const TDateTime quando = LerDataHoraUtc(criado);
            // The first non-cancelled row met is the newest purchase. Each later one overwrites
            // primeira, so it ends as the oldest.
            if (resumo.ultima == 0) resumo.ultima = quando;
            resumo.primeira = quando;
        }
        // A short page means the table is exhausted. Without any cursor the next request would
        // repeat the same page.
        if (linhas < 1000 || cursor.empty()) break;
    }
    mensagem.clear();
    return true;
}

}  // namespace uhistoricocli

using namespace uhistoricocli;

// Rounds to thousandths before splitting. Example: 1234.5 gives milesimos 1234500, inteiro 1234
// and fracao 500, so the result is "1.234,5". A value like -0.0004 rounds to 0 and gets no minus
// sign.
std::string FormatarQuantidade(double valor) {
    const double milesimos = std::nearbyint(std::fabs(valor) * 1000);
    const auto inteiro = static_cast<unsigned long long>(milesimos / 1000);
    const auto fracao = static_cast<unsigned long long>(milesimos - inteiro * 1000.0);
    std::string digitos = std::to_string(inteiro);
    std::string r;
    for (size_t i = 0; i < digitos.size(); ++i) {
        // A dot goes before each digit that starts a group of three from the right: 1234567 gets
        // dots before indexes 1 and 4, giving "1.234.567".
        if (i > 0 && (digitos.size() - i) % 3 == 0) r += '.';
        r += digitos[i];
    }
    if (fracao > 0) {
        std::string f = std::to_string(fracao);
        // Restores leading zeros, then drops trailing ones: fracao 5 becomes "005", and fracao 50
        // becomes "050" and then "05".
        f.insert(0, 3 - f.size(), '0');
        while (f.back() == '0')
            f.pop_back();
        r += "," + f;
    }
    if (valor < 0 && milesimos > 0) r.insert(0, "-");
    return r;
}

std::string CodificarCursor(const std::string& cursor) {
    return CodificarUrl(cursor);
}

// Card types are compared in lower case, so "CREDITO" and "credito" both give "Crédito". Forms
// other than the two named are returned unchanged.
std::string NomearForma(const std::string& forma, const std::string& tipoCartao) {
    if (forma == "Caderneta") return "Fiado";
    if (forma == "Cartao") {
        std::string tipo = tipoCartao;
        for (char& c : tipo)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (tipo == "credito") return "Crédito";
        if (tipo == "debito") return "Débito";
        return "Cartão";
    }
    return forma;
}

// Only status 200 is accepted; any other status yields the retry message with the status number.
// The body must parse and be a JSON array.
bool BuscarHistoricoJson(const std::string& caminho, TDocumentoJson& lista, std::string& mensagem) {
    const TRespostaHttp r = ChamarApiComRenovacao("GET", caminho);
    if (!ConferirResposta(r, {200}, mensagem, kSemInternetLinha, [](int status) {
            return "Não consegui buscar o histórico (" + std::to_string(status) +
                   "). Tente de novo.";
        }))
        return false;
    if (!lista.Analisar(r.Corpo) || !lista.EhLista()) {
        mensagem = "Resposta inesperada do servidor.";
        return false;
    }
    mensagem.clear();
    return true;
}

bool CarregarEventosCliente(const std::string& clienteId, const std::string& cursorPedido,
                            TEventosCli& eventos, std::string& proximo, std::string& mensagem) {
    const std::string cursor = cursorPedido;  // the caller may pass proximo itself
    proximo.clear();
    if (EmModoDemo()) {
        AcrescentarPaginaDemo(EventosDemoCliente(clienteId, cursor), eventos, proximo, mensagem);
        return true;
    }
    // Asks for one row more than a page keeps, so a longer answer shows that another page exists.
    // The same order, limit and cursor go to both tables.
    const std::string filtro = FiltroCliente(clienteId) + "&order=criado_em.desc&limit=" +
                               std::to_string(kEventosPorPagina + 1) + ParteCursor(cursor);
    TEventosCli pagina;
    {
        TDocumentoJson doc;
        // A failed orders query fails the whole page, unlike the payments query.
        if (!BuscarHistoricoJson(kCaminhoPedidosCliente + filtro, doc, mensagem)) return false;
        TListaElementosJson lista;
        if (doc.Raiz().get(lista) != simdjson::SUCCESS) {
            mensagem = "Resposta inesperada do servidor.";
            return false;
        }
        for (TElementoJson e : lista) {
            if (!e.is_object()) continue;
            TEventoCli ev;
            ev.criadoEm = LerTextoJson(e, "criado_em");
            ev.quando = LerDataHoraUtc(ev.criadoEm);
            ev.valor = LerNumeroOuTextoJson(e, "total");
            // Cancelled orders stay on the timeline as "cancelada" rather than being dropped.
            ev.tipo = LerTextoJson(e, "status") == "cancelado" ? "cancelada" : "compra";
            ev.rotulo =
                NomearForma(LerTextoJson(e, "forma_pagamento"), LerTextoJson(e, "tipo_cartao"));
            TElementoJson vendedor;
            if (LerObjetoJson(e, "vendedores", vendedor)) {
                const std::string nome = LerTextoJson(vendedor, "nome");
                if (!nome.empty()) ev.rotulo += " · " + nome;
            }
            ev.detalhe = TextoItens(e);
            pagina.push_back(std::move(ev));
        }
    }
    {
        // Without the payments the orders are still worth showing.
        TDocumentoJson doc;
        // The payments error is discarded so the orders page still loads.
        std::string ignorada;
        TListaElementosJson lista;
        if (BuscarHistoricoJson(kCaminhoPagamentosCliente + filtro, doc, ignorada) &&
            doc.Raiz().get(lista) == simdjson::SUCCESS) {
            for (TElementoJson e : lista) {
                if (!e.is_object()) continue;
                TEventoCli ev;
                ev.criadoEm = LerTextoJson(e, "criado_em");
                ev.quando = LerDataHoraUtc(ev.criadoEm);
                ev.valor = LerNumeroOuTextoJson(e, "valor");
                ev.tipo = "pagamento";
                ev.rotulo = "Pagou o fiado";
                const std::string forma = LerTextoJson(e, "forma");
                if (!forma.empty()) ev.rotulo += " · " + NomearForma(forma, {});
                ev.detalhe = LerTextoJson(e, "observacao");
                if (ev.detalhe.empty()) ev.detalhe = "Abatimento da caderneta";
                pagina.push_back(std::move(ev));
            }
        }
    }
    // Newest first; equal times keep their order.
    std::stable_sort(pagina.begin(), pagina.end(),
                     [](const TEventoCli& a, const TEventoCli& b) { return a.quando > b.quando; });
    // Example: 20 orders and 15 payments give 35 events. The page keeps 30, or more when later
    // ones tie with the 30th, and proximo is the last kept time.
    if (pagina.size() > static_cast<size_t>(kEventosPorPagina)) {
        const size_t fim = CorteDaPagina(pagina);
        proximo = pagina[fim - 1].criadoEm;
        pagina.resize(fim);
    }
    eventos.insert(eventos.end(), std::make_move_iterator(pagina.begin()),
                   std::make_move_iterator(pagina.end()));
    mensagem.clear();
    return true;
}

bool CarregarCarteiraFuncionario(const std::string& funcionarioId, const std::string& cursorPedido,
                                 TEventosCli& eventos, std::string& proximo,
                                 std::string& mensagem) {
    const std::string cursor = cursorPedido;  // the caller may pass proximo itself
    proximo.clear();
    if (EmModoDemo()) {
        AcrescentarPaginaDemo(EventosDemoCarteira(funcionarioId, cursor), eventos, proximo,
                              mensagem);
        return true;
    }
    TDocumentoJson doc;
    if (!BuscarHistoricoJson(std::string(kCaminhoCarteira) + FiltroCarteira(funcionarioId) +
                                 "&order=criado_em.desc&limit=" +
                                 std::to_string(kEventosPorPagina + 1) + ParteCursor(cursor),
                             doc, mensagem))
        return false;
    TListaElementosJson lista;
    if (doc.Raiz().get(lista) != simdjson::SUCCESS) {
        mensagem = "Resposta inesperada do servidor.";
        return false;
    }
    // Counts every row, objects or not, so the 31st row is found by position. A single table lets
    // the cut happen while reading instead of after sorting.
    int elementos = 0;
    std::string ultimoMantido;
    for (TElementoJson e : lista) {
        ++elementos;
        const std::string criado = e.is_object() ? LerTextoJson(e, "criado_em") : std::string();
        // The 31st row ends the page, unless it shares the time of the last row kept.
        if (elementos > kEventosPorPagina &&
            !(e.is_object() && !ultimoMantido.empty() && criado == ultimoMantido)) {
            proximo = ultimoMantido;
            break;
        }
        if (!e.is_object()) continue;
        TEventoCli ev;
        ev.criadoEm = criado;
        ev.quando = LerDataHoraUtc(criado);
        ev.valor = LerNumeroOuTextoJson(e, "total");
        const std::string pagoEm = LerTextoJson(e, "pago_em");
        if (LerTextoJson(e, "status") == "cancelado")
            ev.tipo = "cancelada";
        else
            ev.tipo = pagoEm.empty() ? "carteira_aberta" : "carteira_paga";
        // caixa may arrive as text or as a number.
        const std::string caixa = TextoOuNumero(e, "caixa");
        if (!caixa.empty()) ev.rotulo = "Caixa " + caixa;
        TElementoJson vendedor;
        if (LerObjetoJson(e, "vendedor", vendedor)) {
            const std::string nome = LerTextoJson(vendedor, "nome");
            if (!nome.empty()) ev.rotulo += (ev.rotulo.empty() ? "" : " · ") + nome;
        }
        // Falls back to "Carteira" when neither a register nor a seller name is known.
        if (ev.rotulo.empty()) ev.rotulo = "Carteira";
        ev.detalhe = TextoItens(e);
        // Example: a paid order gets "Pago em 05/03/2024 · 2x Pão".
        if (!pagoEm.empty())
            ev.detalhe = "Pago em " + FormatarDataHora(LerDataHoraUtc(pagoEm), "dd/mm/yyyy") +
                         " · " + ev.detalhe;
        ultimoMantido = criado;
        eventos.push_back(std::move(ev));
    }
    // When every extra row tied with the last kept time, the loop ended without a break, yet the
    // answer was longer than a page, so the cursor is still set.
    if (proximo.empty() && elementos > kEventosPorPagina) proximo = ultimoMantido;
    mensagem.clear();
    return true;
}

bool ResumirComprasCliente(const std::string& clienteId, TResumoLinha& resumo,
                           std::string& mensagem) {
    // Demo summaries come from the samples. The message is cleared as on a successful fetch.
    if (EmModoDemo()) {
        resumo = ResumoDemoCliente(clienteId);
        mensagem.clear();
        return true;
    }
    return Resumir(FiltroCliente(clienteId), resumo, mensagem);
}

bool ResumirCarteiraFuncionario(const std::string& funcionarioId, TResumoLinha& resumo,
                                std::string& mensagem) {
    // Same pattern as the customer summary, with the wallet filter in place of the customer
    // filter.
    if (EmModoDemo()) {
        resumo = ResumoDemoCarteira(funcionarioId);
        mensagem.clear();
        return true;
    }
    return Resumir(FiltroCarteira(funcionarioId), resumo, mensagem);
}

}  // namespace ov
