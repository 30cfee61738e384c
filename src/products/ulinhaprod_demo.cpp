/*
 * Builds the showcase's answer to the product timeline from the sample shop instead of asking the
 * server. HistoricoDemo walks the shop's sales, entered purchases and manual stock entries for one
 * product id, adds a registration event dated from the earliest of them, and sorts everything
 * newest first. LinhaProdutoDemo rebuilds that whole history on every call and cuts out one page
 * of kEventosPorPagina, using the cursor as a plain offset into the sorted list.
 */
#include "products/ulinhaprod_demo.h"

#include "core/uapi.h"
#include "core/udatahora.h"
#include "core/ulojaexemplo.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace ov {

namespace ulinhaprod_demo {

// A page as long as the server's.
constexpr size_t kEventosPorPagina = 30;

// The product's whole history in the shop, newest first.
TEventosProd HistoricoDemo(const std::string& id) {
    TEventosProd eventos;
    LerLojaExemplo([&](const TLojaExemplo& loja) {
        // Starts at the server's current time and is lowered to each movement's time, so it ends
        // as the earliest movement; with no movement the registration falls on the day before
        // today.
        TDateTime primeiro = ObterAgoraServidor();
        for (const TVendaExemplo& v : loja.vendas) {
            double quantidade = 0;
            for (const TItemExemplo& i : v.itens)
                if (i.produto_id == id && !i.cancelado) quantidade += i.quantidade;
            if (quantidade <= 0) continue;
            const TTurnoExemplo* turno = loja.Turno(v.turno_id);
            const TEquipeExemplo* vendedor = loja.Membro(v.vendedor_id);
            // Without a known shift the register reads "Caixa 1".
            std::string caixa = "Caixa " + (turno ? turno->caixa : std::string("1"));
            TEventoProd e;
            e.chave = v.id;
            e.tipo = "venda";
            e.titulo = "Venda no caixa";
            e.detalhe = caixa + " · venda " + v.numero;
            if (vendedor) e.detalhe += " · " + vendedor->nome;
            e.quando = v.quando;
            e.quantidade = quantidade;
            primeiro = std::min(primeiro, v.quando);
            // Pushed as a copy because e is reused just below for the cancellation event, which
            // keeps the sale's quantity.
            eventos.push_back(e);
            if (v.cancelada) {
                e.chave = v.id + "-cancelada";
                e.tipo = "venda_cancelada";
                e.titulo = "Venda cancelada";
                e.detalhe = caixa + " · devolvido ao estoque";
                // A cancellation with no recorded time shares the sale's time; the stable sort
                // then keeps the sale ahead of its cancellation.
                e.quando = v.cancelada_em != 0 ? v.cancelada_em : v.quando;
                eventos.push_back(std::move(e));
            }
        }
        for (const TCompraExemplo& c : loja.compras) {
            // Purchases not yet entered into stock (entrada 0) are no event.
            if (c.entrada == 0) continue;
            double quantidade = 0;
            for (const TItemCompraExemplo& i : c.itens)
                if (i.produto_id == id) quantidade += i.Unidades();
            if (quantidade <= 0) continue;
            const TFornecedorExemplo* f = loja.Fornecedor(c.fornecedor_id);
            TEventoProd e;
            e.chave = c.id;
            e.tipo = "entrada_nota";
            if (c.numero_nota != 0) {
                e.titulo = "Entrada por nota";
                e.detalhe = "NF " + std::to_string(c.numero_nota) + (f ? " · " + f->nome : "");
            } else {  // a purchase of the shopping list, finished without a note
                e.titulo = "Entrada por compra";
                e.detalhe = f ? f->nome : "Sem fornecedor";
            }
            e.quando = c.entrada;
            e.quantidade = quantidade;
            primeiro = std::min(primeiro, c.entrada);
            eventos.push_back(std::move(e));
        }
        // Goods counted in by hand; what was taken out by hand is no event here (the panel
        // says so under the list).
        for (const TMovEstoqueExemplo& m : loja.movimentos_estoque) {
            // Written as !(x > 0) so zero, negative and NaN quantities are all skipped.
            if (m.produto_id != id || !(m.quantidade > 0)) continue;
            TEventoProd e;
            e.chave = m.id;
            e.tipo = "entrada_manual";
            e.titulo = "Entrada manual";
            e.detalhe = "Lançada no estoque, sem nota";
            e.quando = m.quando;
            e.quantidade = m.quantidade;
            primeiro = std::min(primeiro, m.quando);
            eventos.push_back(std::move(e));
        }
        // An id the shop does not know still gets its movements, but no registration event.
        if (!loja.Produto(id)) return;
        // Registered the day before its first movement.
        TEventoProd cadastro;
        cadastro.chave = id + "-cadastro";
        cadastro.tipo = "cadastro";
        cadastro.titulo = "Produto cadastrado";
        // Midnight of the first movement's day, one day back, plus nine hours: 45000.7 gives
        // 44999.375, 9:00 of the previous day.
        cadastro.quando = std::trunc(primeiro) - 1 + 9.0 / 24;
        eventos.push_back(std::move(cadastro));
    });
    std::stable_sort(
        eventos.begin(), eventos.end(),
        [](const TEventoProd& a, const TEventoProd& b) { return a.quando > b.quando; });
    return eventos;
}

}  // namespace ulinhaprod_demo

// False outside the showcase, so the caller goes on to ask the server.
bool LinhaProdutoDemo(const std::string& id, const std::string& cursor, TEventosProd& eventos,
                      std::string& proximo) {
    if (!EmModoDemo()) return false;
    using ulinhaprod_demo::kEventosPorPagina;
    const TEventosProd todos = ulinhaprod_demo::HistoricoDemo(id);
    const size_t inicio =
        std::min(todos.size(), static_cast<size_t>(std::strtoul(cursor.c_str(), nullptr, 10)));
    const size_t fim = std::min(todos.size(), inicio + kEventosPorPagina);
    eventos.assign(todos.begin() + static_cast<std::ptrdiff_t>(inicio),
                   todos.begin() + static_cast<std::ptrdiff_t>(fim));
    // proximo is written only when more remain and is otherwise left as the caller passed it; 70
    // events give "30", then "60", then nothing.
    if (fim < todos.size()) proximo = std::to_string(fim);
    return true;
}

}  // namespace ov
