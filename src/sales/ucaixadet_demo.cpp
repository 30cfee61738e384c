// The shift detail and the falling-ticket alerts of demo mode, from the sample shop.

#include "sales/ucaixadet_demo.h"

#include "core/uapi.h"
#include "core/ucaixa_demo.h"
#include "core/unumeros.h"
#include "core/utexto.h"

#include <vector>

namespace ov {

namespace ucaixadet_demo {

// The part of a sale that went to the detail's totals per payment form.
void SomarFormaDetalhe(TCxDet& d, const std::string& forma, double valor, bool carteira) {
    if (forma == "Dinheiro")
        d.totalDinheiro += valor;
    else if (forma == "Pix")
        d.totalPix += valor;
    else if (forma == "Cartão de crédito")
        d.totalCartaoCredito += valor;
    else if (forma == "Cartão de débito")
        d.totalCartaoDebito += valor;
    else if (forma == kFormaCaderneta)
        (carteira ? d.totalCarteira : d.totalCaderneta) += valor;
    else
        d.totalVoucher += valor;
}

// The sales of one person (or of the whole shop, for an empty id) that closed in [inicio, fim):
// how many, their total, how many had a card part and what the card took.
struct TTicket {
    int vendas = 0;
    double total = 0;
    int noCartao = 0;
    double cartao = 0;

    double Medio() const { return vendas ? total / vendas : 0; }
    double MedioCartao() const { return noCartao ? cartao / noCartao : 0; }
};

// The tickets of the two periods the alerts compare, [antesDe, agoraDe) and [agoraDe, fim):
// the whole shop's and each staff member's (in the order of loja.equipe), from one walk over
// the sales, each sale added up once.
struct TTicketsPeriodos {
    TTicket lojaAntes, lojaAgora;
    std::vector<TTicket> antes, agora;
};

TTicketsPeriodos Tickets(const TLojaExemplo& loja, TDateTime antesDe, TDateTime agoraDe,
                         TDateTime fim) {
    TTicketsPeriodos t;
    t.antes.resize(loja.equipe.size());
    t.agora.resize(loja.equipe.size());
    const auto somar = [](TTicket& ticket, double total, double cartao) {
        ++ticket.vendas;
        ticket.total += total;
        if (cartao > 0) {
            ++ticket.noCartao;
            ticket.cartao += cartao;
        }
    };
    for (const TVendaExemplo& v : loja.vendas) {
        if (v.quando < antesDe || v.quando >= fim || v.cancelada) continue;
        const double total = v.Total();
        const double cartao = v.PagoCom("Cartão de débito") + v.PagoCom("Cartão de crédito");
        const bool agora = v.quando >= agoraDe;
        somar(agora ? t.lojaAgora : t.lojaAntes, total, cartao);
        for (size_t i = 0; i < loja.equipe.size(); ++i)
            if (loja.equipe[i].id == v.vendedor_id) {
                somar(agora ? t.agora[i] : t.antes[i], total, cartao);
                break;
            }
    }
    return t;
}

// How much of the person's change is a fall beyond the shop's own: 0 when it did not fall.
int QuedaPct(double antes, double agora, double fatorLoja) {
    if (antes <= 0 || agora <= 0 || fatorLoja <= 0) return 0;
    const double queda = 100 * (1 - agora / antes / fatorLoja);
    return queda > 0 ? static_cast<int>(Arredondar(queda)) : 0;
}

// From these drops on the cash page calls a ticket falling.
constexpr int kQuedaTicketAlerta = 10;
constexpr int kQuedaCartaoAlerta = 15;

}  // namespace ucaixadet_demo

TCxDet DetalheTurnoExemplo(const TLojaExemplo& loja, const TTurnoExemplo& turno) {
    // The figures the cash list shows come from the same conversion.
    const TTurno t = ConverterTurnoExemplo(loja, turno);
    TCxDet d;
    d.vendedorNome = t.vendedor_nome;
    d.caixaNumero = t.caixa_numero;
    d.abertoEm = t.aberto_em;
    d.fechadoEm = t.fechado_em;
    d.aberto = t.aberto;
    d.valorAbertura = t.valor_abertura;
    d.temEsperado = true;
    d.esperado = t.valor_fechamento_esperado;
    d.temInformado = t.tem_informado;
    d.informado = t.valor_fechamento_informado;
    d.qtdVendas = t.qtd_vendas;
    d.valorVendas = t.total_vendas;
    d.vendasCanceladasQtd = t.qtd_canceladas;
    d.vendasCanceladasValor = t.valor_canceladas;
    for (const TLinhaFech& l : t.linhas)
        d.linhasFechamento.push_back({l.forma, l.esperado, l.informado, l.diferenca});

    for (const TMovCaixa& m : MovimentosTurnoExemplo(loja, turno.id)) {
        if (m.tipo == "sangria") d.totalSangrias += m.valor;
        if (m.tipo == "reforco") d.totalReforcos += m.valor;
        if (m.tipo == "despesa") d.totalDespesas += m.valor;
        if (m.tipo == "estorno") d.totalEstornos += m.valor;
    }

    for (const TVendaExemplo* v : loja.VendasDoTurno(turno.id)) {
        for (const TItemExemplo& i : v->itens) {
            if (!i.cancelado) continue;
            TCxItemCanc item;
            item.quando = i.cancelado_em;
            item.produto = i.nome;
            item.temQuantidade = true;
            item.quantidade = i.quantidade;
            item.valor = i.Total();
            d.itens.push_back(std::move(item));
            ++d.itensCanceladosQtd;
            d.itensCanceladosValor = ArredondarAoCentavo(d.itensCanceladosValor + i.Total());
        }
        if (v->cancelada) {
            TCxVendaCanc c;
            c.tipo = "concluida";
            c.quando = v->quando;
            c.canceladaEm = v->cancelada_em;
            c.valor = v->Total();
            c.motivo = v->motivo_cancelamento;
            c.formaPagamento = v->FormaPrincipal();
            for (const TItemExemplo& i : v->itens)
                if (!i.cancelado) c.itens.push_back({i.nome, i.quantidade, i.preco});
            d.vendas.push_back(std::move(c));
            continue;
        }
        const bool carteira = NaCarteiraExemplo(loja, *v);
        for (const TPagamentoExemplo& p : v->pagamentos)
            ucaixadet_demo::SomarFormaDetalhe(d, p.forma, p.valor, carteira);
    }
    for (double* total :
         {&d.totalDinheiro, &d.totalPix, &d.totalCartaoCredito, &d.totalCartaoDebito,
          &d.totalCaderneta, &d.totalCarteira, &d.totalVoucher})
        *total = ArredondarAoCentavo(*total);

    // The share of what was rung up that was cancelled: whole sales and items taken off.
    const double cancelado = d.vendasCanceladasValor + d.itensCanceladosValor;
    const double registrado = d.valorVendas + cancelado;
    if (registrado > 0) d.pctCancelamento = Arredondar(1000 * cancelado / registrado) / 10;
    return d;
}

TCxAlertas AlertasExemplo(const TLojaExemplo& loja, TDateTime hoje) {
    const TDateTime agoraDe = hoje - 6, antesDe = agoraDe - 30, fim = hoje + 1;
    const ucaixadet_demo::TTicketsPeriodos tickets =
        ucaixadet_demo::Tickets(loja, antesDe, agoraDe, fim);
    const ucaixadet_demo::TTicket& lojaAntes = tickets.lojaAntes;
    const ucaixadet_demo::TTicket& lojaAgora = tickets.lojaAgora;
    const double fatorTicket = lojaAntes.Medio() > 0 ? lojaAgora.Medio() / lojaAntes.Medio() : 0;
    const double fatorCartao =
        lojaAntes.MedioCartao() > 0 ? lojaAgora.MedioCartao() / lojaAntes.MedioCartao() : 0;
    TCxAlertas alertas;
    for (size_t i = 0; i < loja.equipe.size(); ++i) {
        const TEquipeExemplo& m = loja.equipe[i];
        // The walk gave each sale to the first member of its id; a member without an id
        // stands for no one in particular and compares the whole shop.
        size_t primeiro = 0;
        while (loja.equipe[primeiro].id != m.id)
            ++primeiro;
        const ucaixadet_demo::TTicket& antes = m.id.empty() ? lojaAntes : tickets.antes[primeiro];
        const ucaixadet_demo::TTicket& agora = m.id.empty() ? lojaAgora : tickets.agora[primeiro];
        TCxAlerta a;
        a.vendedorNome = m.nome;
        a.ticketAntes = ArredondarAoCentavo(antes.Medio());
        a.ticketAgora = ArredondarAoCentavo(agora.Medio());
        a.cartaoTicketAntes = ArredondarAoCentavo(antes.MedioCartao());
        a.cartaoTicketAgora = ArredondarAoCentavo(agora.MedioCartao());
        a.quedaTicketPct = ucaixadet_demo::QuedaPct(antes.Medio(), agora.Medio(), fatorTicket);
        a.quedaCartaoPct =
            ucaixadet_demo::QuedaPct(antes.MedioCartao(), agora.MedioCartao(), fatorCartao);
        if (a.quedaTicketPct < ucaixadet_demo::kQuedaTicketAlerta &&
            a.quedaCartaoPct < ucaixadet_demo::kQuedaCartaoAlerta)
            continue;
        // The checkout the person works today; none when they have no shift today.
        for (const TTurnoExemplo& t : loja.turnos)
            if (t.vendedor_id == m.id && t.aberto_em >= hoje) a.caixa = t.caixa;
        alertas.push_back(std::move(a));
    }
    return alertas;
}

bool ResponderDetalheCaixaDemo(const std::string& sessaoId, TCxDet& detalhe, bool& ok,
                               std::string& mensagem) {
    if (!EmModoDemo()) return false;
    ok = false;
    LerLojaExemplo([&](const TLojaExemplo& loja) {
        if (const TTurnoExemplo* t = loja.Turno(sessaoId)) {
            detalhe = DetalheTurnoExemplo(loja, *t);
            ok = true;
        }
    });
    if (!ok) mensagem = "Caixa não encontrado.";
    return true;
}

bool ResponderAlertasCaixaDemo(TCxAlertas& alertas) {
    if (!EmModoDemo()) return false;
    // Worked out once per change of the shop (or of the day) and kept: every first show of the
    // cash page asks for them, and they add up two months of sales.
    static TGuardadoExemplo<TCxAlertas> guardado;
    const TDateTime hoje = ObterHojeServidor();
    LerLojaExemplo(
        [&](const TLojaExemplo& loja) { alertas = guardado.Obter(loja, hoje, AlertasExemplo); });
    return true;
}

bool ResponderMovimentosDetalheDemo(const std::string& sessaoId, TMovs& movs) {
    if (!EmModoDemo()) return false;
    movs.clear();
    // The sheet lists the drawer's movements; the items taken off carts it shows on its own tab.
    for (TMovCaixa& m : MovimentosDemo(sessaoId))
        if (m.tipo != "cancelamento_item") movs.push_back(std::move(m));
    return true;
}

}  // namespace ov
