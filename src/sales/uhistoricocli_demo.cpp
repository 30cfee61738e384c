// The timelines of demo mode, read from the sample shop.

#include "sales/uhistoricocli_demo.h"

#include "core/ulojaexemplo.h"
#include "core/utexto.h"

#include <algorithm>

namespace ov {

namespace uhistoricocli_demo {

// A form of the shop as the backend names it, then as the timeline does.
std::string Forma(const std::string& forma) {
    // Only the two card forms of the shop are passed to NomearForma as a base and a variant; any
    // other form is passed whole, with an empty variant.
    if (forma == "Cartão de débito") return NomearForma("Cartao", "debito");
    if (forma == "Cartão de crédito") return NomearForma("Cartao", "credito");
    return NomearForma(forma, {});
}

// "2x Pão Francês, 1,5x Queijo Muçarela": the items that stayed in the sale.
std::string Itens(const TVendaExemplo& v) {
    std::string texto;
    for (const TItemExemplo& i : v.itens) {
        // Cancelled lines are left out, so a sale whose lines were all cancelled gets the same
        // placeholder as a sale with no lines.
        if (i.cancelado) continue;
        if (!texto.empty()) texto += ", ";
        texto += FormatarQuantidade(i.quantidade) + "x " + i.nome;
    }
    return texto.empty() ? std::string("sem itens registrados") : texto;
}

// Each event keeps two forms of its time: quando is used for sorting, and criadoEm, its UTC text,
// is compared with the cursor; callers fill rotulo and detalhe afterwards.
TEventoCli Evento(TDateTime quando, std::string tipo, double valor) {
    TEventoCli ev;
    ev.quando = quando;
    ev.criadoEm = FormatarDataHoraUtc(quando);
    ev.tipo = std::move(tipo);
    ev.valor = valor;
    return ev;
}

// Newest first, and only what is older than the cursor (the backend's "criado_em=lt.").
TEventosCli Ordenar(TEventosCli eventos, const std::string& cursor) {
    // The cursor filter compares text (criadoEm), while the sort below compares quando; an event
    // whose text equals the cursor is dropped, which matches a strict "less than".
    if (!cursor.empty())
        eventos.erase(std::remove_if(eventos.begin(), eventos.end(),
                                     [&](const TEventoCli& e) { return !(e.criadoEm < cursor); }),
                      eventos.end());
    // A stable sort keeps insertion order among events of the same moment, so in a customer's list
    // a sale stays ahead of a payment made at that instant.
    std::stable_sort(eventos.begin(), eventos.end(),
                     [](const TEventoCli& a, const TEventoCli& b) { return a.quando > b.quando; });
    return eventos;
}

// A sale is on a staff wallet when its customer id is the staff member's id and NaCaderneta holds
// for it.
bool NaCarteira(const TVendaExemplo& v, const std::string& funcionarioId) {
    return v.cliente_id == funcionarioId && v.NaCaderneta();
}

// The predicate picks the sales. Cancelled ones are only counted and add nothing to the sum or the
// dates. primeira and ultima take the first and the last accepted sale in loja.vendas order, not
// the earliest and latest by date.
template <class F>
TResumoLinha Resumir(const TLojaExemplo& loja, F entra) {
    TResumoLinha r;
    double soma = 0;
    for (const TVendaExemplo& v : loja.vendas) {
        if (!entra(v)) continue;
        if (v.cancelada) {
            ++r.canceladas;
            continue;
        }
        ++r.compras;
        soma += v.Total();
        if (r.primeira == 0) r.primeira = v.quando;
        r.ultima = v.quando;
    }
    // The sum is rounded once, after all sales are added, rather than sale by sale.
    r.soma = ArredondarAoCentavo(soma);
    return r;
}

}  // namespace uhistoricocli_demo

using namespace uhistoricocli_demo;

// Cancelled sales stay in the list as "cancelada" events at their full Total. The cursor and the
// order are applied once, to sales and receipts together.
TEventosCli EventosDemoCliente(const std::string& clienteId, const std::string& cursor) {
    TEventosCli eventos;
    LerLojaExemplo([&](const TLojaExemplo& loja) {
        for (const TVendaExemplo& v : loja.vendas) {
            if (v.cliente_id != clienteId) continue;
            TEventoCli ev = Evento(v.quando, v.cancelada ? "cancelada" : "compra", v.Total());
            ev.rotulo = Forma(v.FormaPrincipal());
            // The caption is the payment form, followed by " · " and the seller's name when the
            // seller is found in the team.
            if (const TEquipeExemplo* m = loja.Membro(v.vendedor_id)) ev.rotulo += " · " + m->nome;
            ev.detalhe = Itens(v);
            eventos.push_back(std::move(ev));
        }
        for (const TRecebimentoExemplo& r : loja.recebimentos) {
            if (r.pessoa_id != clienteId) continue;
            TEventoCli ev = Evento(r.quando, "pagamento", r.valor);
            ev.rotulo = "Pagou o fiado · " + Forma(r.forma);
            ev.detalhe = r.obs.empty() ? std::string("Abatimento da caderneta") : r.obs;
            eventos.push_back(std::move(ev));
        }
    });
    return Ordenar(std::move(eventos), cursor);
}

// Every wallet sale starts as "cancelada" and keeps that type unless a debt row of the staff
// member's book matches it; only then is it typed as paid or open.
TEventosCli EventosDemoCarteira(const std::string& funcionarioId, const std::string& cursor) {
    TEventosCli eventos;
    LerLojaExemplo([&](const TLojaExemplo& loja) {
        // Debts are matched by address (d.venda == &v). This only works because both point into
        // the same loja.vendas within this one callback.
        const auto dividas = loja.Caderneta(funcionarioId);
        for (const TVendaExemplo& v : loja.vendas) {
            if (!NaCarteira(v, funcionarioId)) continue;
            TEventoCli ev = Evento(v.quando, "cancelada", v.Total());
            const TTurnoExemplo* turno = loja.Turno(v.turno_id);
            if (turno) ev.rotulo = "Caixa " + turno->caixa;
            if (const TEquipeExemplo* m = loja.Membro(v.vendedor_id))
                ev.rotulo += (ev.rotulo.empty() ? "" : " · ") + m->nome;
            // "Carteira" is used only when neither the shift nor the seller was found.
            if (ev.rotulo.empty()) ev.rotulo = "Carteira";
            ev.detalhe = Itens(v);
            const auto divida = std::find_if(dividas.begin(), dividas.end(),
                                             [&](const auto& d) { return d.venda == &v; });
            if (divida != dividas.end()) {
                // A balance under half a cent counts as paid: 0.004 left gives "carteira_paga",
                // and 0.01 gives "carteira_aberta".
                if (divida->Saldo() < 0.005) {
                    ev.tipo = "carteira_paga";
                    ev.detalhe = "Pago em " + FormatarDataHora(divida->pago_em, "dd/mm/yyyy") +
                                 " · " + ev.detalhe;
                } else {
                    // What is still owed on it: the open rows add up to the wallet's balance.
                    ev.tipo = "carteira_aberta";
                    // An open debt shows what is still owed, not the sale total; for example, a
                    // 30.00 sale with 10.00 paid shows 20.00.
                    ev.valor = ArredondarAoCentavo(divida->Saldo());
                    if (divida->pago > 0)
                        ev.detalhe = "Já pagou R$ " + FormatarMoeda(divida->pago) + " de R$ " +
                                     FormatarMoeda(divida->valor) + " · " + ev.detalhe;
                }
            }
            eventos.push_back(std::move(ev));
        }
    });
    return Ordenar(std::move(eventos), cursor);
}

// The customer summary counts sales only; payments in loja.recebimentos never enter it, although
// they appear on the timeline.
TResumoLinha ResumoDemoCliente(const std::string& clienteId) {
    TResumoLinha resumo;
    LerLojaExemplo([&](const TLojaExemplo& loja) {
        resumo = Resumir(loja, [&](const TVendaExemplo& v) { return v.cliente_id == clienteId; });
    });
    return resumo;
}

// The wallet summary uses the same NaCarteira test as the wallet timeline, so both count the same
// sales.
TResumoLinha ResumoDemoCarteira(const std::string& funcionarioId) {
    TResumoLinha resumo;
    LerLojaExemplo([&](const TLojaExemplo& loja) {
        resumo =
            Resumir(loja, [&](const TVendaExemplo& v) { return NaCarteira(v, funcionarioId); });
    });
    return resumo;
}

}  // namespace ov
