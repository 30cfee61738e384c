/*
 * Produces the quote client's demo answers from the sample shop. Reads go through LerLojaExemplo,
 * and each stored quote becomes a TOrcamento shaped like a server reply: customer data formatted,
 * seller inferred from the shifts, total and expiry computed here. Creating and cancelling change
 * the shop through AlterarLojaExemplo. A cancelled quote stays stored with the cancelled
 * situation, so listing skips it while numbering still counts it. The printable page is built from
 * the listed quotes, so a cancelled id has no page.
 */
#include "purchasing/uorcamento_demo.h"

#include "core/uapi.h"
#include "core/ulojaexemplo.h"
#include "core/utexto.h"

#include <QString>

#include <algorithm>

namespace ov {

namespace uorcamento_demo {

// The situation that listing filters out and that cancelling sets.
constexpr const char* kCancelado = "cancelado";

// Who made a quote: whoever had a till open then, else the manager.
std::string Vendedor(const TLojaExemplo& loja, TDateTime quando) {
    // The first shift covering that moment wins. A shift covers its opening instant but not its
    // closing one, and fechado_em 0 means still open.
    for (const TTurnoExemplo& t : loja.turnos)
        if (t.aberto_em <= quando && (t.fechado_em == 0 || quando < t.fechado_em))
            return loja.NomePessoa(t.vendedor_id);
    // When no shift covers the moment, the first team member whose function is "Gerente" is used;
    // with none, the name is empty.
    for (const TEquipeExemplo& m : loja.equipe)
        if (m.funcao == "Gerente") return m.nome;
    return {};
}

TOrcamento Orcamento(const TLojaExemplo& loja, const TOrcamentoExemplo& e, TDateTime hoje) {
    TOrcamento o;
    o.id = e.id;
    o.numero = e.numero;
    // A quote tied to a known customer takes its name, formatted document and formatted phone from
    // the customer record. Otherwise it uses the walk-in name and document stored on the quote,
    // with no phone and an empty clienteId.
    if (const TCli* c = loja.Cliente(e.cliente_id)) {
        o.clienteId = c->id;
        o.clienteNome = c->nome;
        o.clienteCpfCnpj = c->cpf_cnpj.empty() ? std::string() : FormatarCpfCnpj(c->cpf_cnpj);
        o.clienteTelefone = c->contato.empty() ? std::string() : FormatarTelefone(c->contato);
    } else {
        o.clienteNome = e.cliente_nome;
        o.clienteCpfCnpj = e.cliente_documento;
    }
    o.vendedorNome = Vendedor(loja, e.criado_em);
    o.observacao = e.obs;
    for (const TItemExemplo& i : e.itens)
        o.itens.push_back({i.produto_id, i.nome, i.preco, i.quantidade});
    // The subtotal comes from the stored lines. The total applies the percent discount and rounds
    // to the cent: 200.00 at 5% gives 190.00.
    o.subtotal = e.Total();
    o.descontoPct = e.desconto_pct;
    o.total = ArredondarAoCentavo(o.subtotal * (1 - e.desconto_pct / 100));
    o.criadoEm = e.criado_em;
    o.validoAte = e.validade;
    // Expired when marked "vencido" or when the validity day is before today. A quote valid until
    // today is not expired.
    o.expirado = e.situacao == "vencido" || e.validade < hoje;
    return o;
}

}  // namespace uorcamento_demo

void ListarOrcamentosDemo(TOrcamentos& orcamentos) {
    using namespace uorcamento_demo;
    // Today is read once, so every quote in the list is judged against the same day.
    const TDateTime hoje = ObterHojeServidor();
    LerLojaExemplo([&](const TLojaExemplo& loja) {
        // Cancelled quotes are skipped, and the rest are sorted by number descending below.
        for (const TOrcamentoExemplo& e : loja.orcamentos)
            if (e.situacao != kCancelado) orcamentos.push_back(Orcamento(loja, e, hoje));
    });
    // Newest first, as the shop numbers them.
    std::stable_sort(orcamentos.begin(), orcamentos.end(),
                     [](const TOrcamento& a, const TOrcamento& b) { return a.numero > b.numero; });
}

int CriarOrcamentoDemo(const std::string& clienteId, const std::string& clienteNome,
                       const std::string& clienteCpfCnpj, double descontoPct, int diasValidade,
                       const std::string& observacao, const TOrcItens& itens) {
    int numero = 0;
    AlterarLojaExemplo([&](TLojaExemplo& loja) {
        // A cancelled quote keeps its number, so no number is ever given twice.
        for (const TOrcamentoExemplo& e : loja.orcamentos)
            numero = std::max(numero, e.numero);
        // Highest stored number plus one: with quotes 1 to 7 stored, cancelled ones included, the
        // new quote gets 8; an empty shop gives 1.
        ++numero;
        TOrcamentoExemplo e;
        // The id is derived from the new number and the server's current moment.
        e.id = UuidExemplo("orcamento|" + std::to_string(numero) + "|" +
                           std::to_string(ObterAgoraServidor()));
        e.numero = numero;
        // An id naming a known customer links the quote to that customer. Any other id, empty
        // included, stores the typed name and document instead.
        if (loja.Cliente(clienteId)) {
            e.cliente_id = clienteId;
        } else {
            e.cliente_nome = clienteNome;
            e.cliente_documento = clienteCpfCnpj;
        }
        e.criado_em = ObterAgoraServidor();
        // Valid until today plus diasValidade whole days; no bound is applied to diasValidade
        // here.
        e.validade = ObterHojeServidor() + diasValidade;
        e.situacao = "aberto";
        e.obs = observacao;
        e.desconto_pct = descontoPct;
        for (const TOrcItem& i : itens) {
            TItemExemplo item;
            item.produto_id = i.produtoId;
            item.nome = i.nome;
            item.quantidade = i.quantidade;
            item.preco = i.preco;
            e.itens.push_back(std::move(item));
        }
        loja.orcamentos.push_back(std::move(e));
    });
    return numero;
}

void CancelarOrcamentoDemo(const std::string& id) {
    AlterarLojaExemplo([&](TLojaExemplo& loja) {
        for (TOrcamentoExemplo& e : loja.orcamentos)
            if (e.id == id) e.situacao = uorcamento_demo::kCancelado;
    });
}

std::string PaginaOrcamentoDemo(const std::string& id) {
    TOrcamentos lista;
    // Only non-cancelled quotes are listed, so a cancelled or unknown id finds nothing and the
    // page is empty.
    ListarOrcamentosDemo(lista);
    const auto o =
        std::find_if(lista.begin(), lista.end(), [&](const TOrcamento& x) { return x.id == id; });
    if (o == lista.end()) return {};
    // Names and quantity text are HTML-escaped; the money strings from FormatarReais go in as they
    // are.
    auto html_ = [](const std::string& t) {
        return QString::fromStdString(t).toHtmlEscaped().toStdString();
    };
    std::string html = "<html><body><h2>Orçamento nº " + std::to_string(o->numero) + "</h2><p>" +
                       html_(o->clienteNome) + "</p><table>";
    for (const TOrcItem& i : o->itens)
        html += "<tr><td>" + html_(i.nome) + "</td><td>" +
                html_(FormatarNumeroPonto(i.quantidade)) + "</td><td>" + FormatarReais(i.preco) +
                "</td><td>" + FormatarReais(ArredondarAoCentavo(i.preco * i.quantidade)) +
                "</td></tr>";
    // The subtotal and total shown are the listed quote's, so the page agrees with the list.
    html += "</table><p>Subtotal " + FormatarReais(o->subtotal) + "</p><p>Total " +
            FormatarReais(o->total) + "</p></body></html>";
    return html;
}

void DescartarDemoOrcamentos() {
    // The whole sample shop is rebuilt, so every other demo edit is forgotten along with the quote
    // edits.
    ReiniciarLojaExemplo();
}

}  // namespace ov
