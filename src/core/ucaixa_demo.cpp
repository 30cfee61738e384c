// The cash shifts of demo mode, added up from the sample shop's sales and movements.

#include "core/ucaixa_demo.h"

#include "core/utexto.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ov {

namespace ucaixa_demo {

// The forms a closing counts, in the order its lines show them; what went on the credit book
// is no money in the drawer.
constexpr const char* kFormasFechamento[] = {"Dinheiro", "Pix", "Cartão de débito",
                                             "Cartão de crédito"};

double SomaForma(const TTurno& turno, std::string_view forma) {
    for (const TFormaSoma& f : turno.formas)
        if (f.forma == forma) return f.total;
    return 0;
}

double DiferencaForma(const TTurnoExemplo& turno, std::string_view forma) {
    double soma = 0;
    for (const TPagamentoExemplo& d : turno.diferencas)
        if (d.forma == forma) soma += d.valor;
    return soma;
}

}  // namespace ucaixa_demo

bool NaCarteiraExemplo(const TLojaExemplo& loja, const TVendaExemplo& venda) {
    return venda.NaCaderneta() && loja.Membro(venda.cliente_id) != nullptr;
}

TMovs MovimentosTurnoExemplo(const TLojaExemplo& loja, const std::string& turnoId) {
    TMovs movs;
    for (const TMovExemplo& m : loja.movimentos)
        if (m.turno_id == turnoId) movs.push_back({m.tipo, m.motivo, m.valor, m.quando});
    for (const TVendaExemplo* v : loja.VendasDoTurno(turnoId))
        for (const TItemExemplo& i : v->itens)
            if (i.cancelado)
                movs.push_back({"cancelamento_item", i.nome, i.Total(), i.cancelado_em});
    std::stable_sort(movs.begin(), movs.end(), [](const TMovCaixa& a, const TMovCaixa& b) {
        return a.criado_em < b.criado_em;
    });
    return movs;
}

namespace {

// The shift as the page lists it, from its own sales (oldest first).
TTurno ConverterTurno(const TLojaExemplo& loja, const TTurnoExemplo& turno,
                      const std::vector<const TVendaExemplo*>& vendas) {
    TTurno t;
    t.id = turno.id;
    t.vendedor_id = turno.vendedor_id;
    if (const TEquipeExemplo* m = loja.Membro(turno.vendedor_id)) t.vendedor_nome = m->nome;
    t.caixa_numero = turno.caixa;
    t.aberto_em = turno.aberto_em;
    t.fechado_em = turno.fechado_em;
    t.aberto = turno.Aberto();
    t.valor_abertura = turno.abertura;

    for (const TVendaExemplo* v : vendas) {
        const double total = v->Total();
        if (v->cancelada) {
            ++t.qtd_canceladas;
            t.valor_canceladas = ArredondarAoCentavo(t.valor_canceladas + total);
            continue;
        }
        ++t.qtd_vendas;
        t.total_vendas = ArredondarAoCentavo(t.total_vendas + total);
        for (const TPagamentoExemplo& p : v->pagamentos)
            SomarVendaNaForma(t, p.forma, p.valor);
    }
    for (TFormaSoma& f : t.formas)
        f.total = ArredondarAoCentavo(f.total);

    double dinheiro = turno.abertura + ucaixa_demo::SomaForma(t, "Dinheiro");
    for (const TMovExemplo& m : loja.movimentos) {
        if (m.turno_id != turno.id) continue;
        if (m.tipo == "reforco")
            dinheiro += m.valor;
        else if (m.tipo == "sangria" || m.tipo == "despesa")
            dinheiro -= m.valor;
    }
    t.valor_fechamento_esperado = ArredondarAoCentavo(dinheiro);
    if (t.aberto) return t;

    double diferencas = 0;
    for (const char* forma : ucaixa_demo::kFormasFechamento) {
        const double esperado = std::string_view(forma) == "Dinheiro"
                                    ? t.valor_fechamento_esperado
                                    : ucaixa_demo::SomaForma(t, forma);
        const double diferenca = ucaixa_demo::DiferencaForma(turno, forma);
        if (std::string_view(forma) != "Dinheiro" && esperado < 0.005 && diferenca == 0) continue;
        const double informado = ArredondarAoCentavo(esperado + diferenca);
        t.linhas.push_back({forma, esperado, informado, ArredondarAoCentavo(informado - esperado)});
        diferencas += diferenca;
    }
    t.valor_fechamento_informado = ArredondarAoCentavo(t.valor_fechamento_esperado + diferencas);
    t.tem_informado = true;
    return t;
}

}  // namespace

TTurno ConverterTurnoExemplo(const TLojaExemplo& loja, const TTurnoExemplo& turno) {
    return ConverterTurno(loja, turno, loja.VendasDoTurno(turno.id));
}

TTurnos TurnosDemo(TDateTime inicio, TDateTime fim) {
    TTurnos turnos;
    LerLojaExemplo([&](const TLojaExemplo& loja) {
        // The shop keeps them oldest first; the page lists the newest opening first.
        std::vector<const TTurnoExemplo*> doPeriodo;
        for (auto t = loja.turnos.rbegin(); t != loja.turnos.rend(); ++t)
            if (t->aberto_em >= inicio && t->aberto_em < fim) doPeriodo.push_back(&*t);
        // The sales go to their shifts in one pass: a period lists dozens of shifts, and
        // looking up each one's sales among all of them compared every sale's shift again.
        std::unordered_map<std::string_view, std::vector<const TVendaExemplo*>> vendas;
        for (const TTurnoExemplo* t : doPeriodo)
            vendas[t->id];
        for (const TVendaExemplo& v : loja.vendas)
            if (auto i = vendas.find(v.turno_id); i != vendas.end()) i->second.push_back(&v);
        for (const TTurnoExemplo* t : doPeriodo)
            turnos.push_back(ConverterTurno(loja, *t, vendas[t->id]));
    });
    return turnos;
}

TMovs MovimentosDemo(const std::string& sessaoId) {
    TMovs movs;
    LerLojaExemplo(
        [&](const TLojaExemplo& loja) { movs = MovimentosTurnoExemplo(loja, sessaoId); });
    return movs;
}

}  // namespace ov
