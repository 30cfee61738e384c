// The sales of demo mode, converted from the sample shop's sales.

#include "sales/uvendas_demo.h"

#include "core/utexto.h"

namespace ov {

TVenda ConverterVendaExemplo(const TLojaExemplo& loja, const TVendaExemplo& venda) {
    TVenda v;
    v.id = venda.id;
    v.id_curto = CortarUtf8(v.id, 8);
    v.cliente_nome = loja.NomePessoa(venda.cliente_id);
    // A sale paid two ways reads as the terminal writes it: both forms, the first one first.
    for (const TPagamentoExemplo& p : venda.pagamentos)
        v.forma_pagamento += (v.forma_pagamento.empty() ? "" : " + ") + p.forma;
    if (const TEquipeExemplo* m = loja.Membro(venda.vendedor_id)) v.vendedor_nome = m->nome;
    v.status_texto = venda.cancelada ? "Cancelada" : "Concluída";
    v.cancelado = venda.cancelada;
    v.motivo_cancelamento = venda.motivo_cancelamento;
    v.canal = venda.canal;
    v.origem = venda.origem;
    if (venda.nfce > 0) v.nfce_texto = "NFC-e autorizada";
    v.criado_em = venda.quando;
    // An item taken off the cart before the sale closed is no line of the sale.
    for (const TItemExemplo& i : venda.itens)
        if (!i.cancelado) v.itens.push_back({i.nome, i.quantidade, i.preco});
    v.subtotal = venda.Total();
    v.total = v.subtotal;
    v.valor_recebido = venda.recebido;
    v.troco = venda.Troco();
    return v;
}

TVendas VendasDemo(TDateTime inicio, TDateTime fim) {
    TVendas vendas;
    LerLojaExemplo([&](const TLojaExemplo& loja) {
        const std::vector<const TVendaExemplo*> doPeriodo = loja.VendasEntre(inicio, fim);
        // Each sale converted once, in its place: a growing list moved every sale it held.
        vendas.reserve(doPeriodo.size());
        for (auto v = doPeriodo.rbegin(); v != doPeriodo.rend(); ++v)
            vendas.push_back(ConverterVendaExemplo(loja, **v));
    });
    return vendas;
}

bool VendaDemo(const std::string& id, TVenda& venda) {
    bool achou = false;
    LerLojaExemplo([&](const TLojaExemplo& loja) {
        if (const TVendaExemplo* v = loja.Venda(id)) {
            venda = ConverterVendaExemplo(loja, *v);
            achou = true;
        }
    });
    return achou;
}

}  // namespace ov
