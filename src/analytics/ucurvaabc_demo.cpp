// The ABC curve of demo mode: the sample shop's sale items of the last 30 days.

#include "analytics/ucurvaabc_demo.h"

#include "core/uapi.h"
#include "core/ulojaexemplo.h"
#include "core/unumeros.h"
#include "core/utexto.h"

#include <algorithm>
#include <map>

namespace ov {

char ClasseCurvaAbcDemo(double acumuladoPct) {
    if (acumuladoPct <= 80.5) return 'A';
    if (acumuladoPct <= 95.5) return 'B';
    return 'C';
}

void ClassificarCurvaAbcDemo(std::vector<TItemAbc>& itens) {
    double total = 0;
    for (const TItemAbc& item : itens)
        total += item.faturamento;
    double acumulado = 0;
    for (TItemAbc& item : itens) {
        acumulado += item.faturamento;
        item.acumulado_pct = total > 0 ? Arredondar(acumulado / total * 10000) / 100 : 0;
        item.classe = ClasseCurvaAbcDemo(item.acumulado_pct);
    }
}

void PreencherCurvaAbcDemo(TCurvaAbc& curva) {
    curva = TCurvaAbc{};
    const TDateTime hoje = ObterHojeServidor();
    const TDateTime inicio = hoje - 29;
    curva.periodo =
        FormatarDataHora(inicio, "dd/mm/yyyy") + " a " + FormatarDataHora(hoje, "dd/mm/yyyy");
    LerLojaExemplo([&](const TLojaExemplo& loja) {
        curva.catalogo = static_cast<int32_t>(loja.produtos.size());
        // Every item of the shop is a catalogue product: nothing sold without a name.
        std::map<std::string, TItemAbc> porProduto;
        for (const TVendaExemplo* v : loja.VendasEntre(inicio, hoje + 1)) {
            if (v->cancelada) continue;
            for (const TItemExemplo& i : v->itens) {
                if (i.cancelado) continue;
                TItemAbc& item = porProduto[i.produto_id];
                if (item.produto_id.empty()) {
                    item.produto_id = i.produto_id;
                    item.nome = i.nome;
                    if (const TProd* p = loja.Produto(i.produto_id)) {
                        item.por_peso = p->vendido_por_peso;
                        for (const TCat& c : loja.categorias)
                            if (c.id == p->categoria_id) item.categoria = c.nome;
                    }
                }
                item.faturamento += i.Total();
                item.quantidade += i.quantidade;
                item.cupons += 1;  // a product is on one line of a sale at most
            }
        }
        for (auto& [id, item] : porProduto) {
            item.faturamento = ArredondarAoCentavo(item.faturamento);
            item.quantidade = Arredondar(item.quantidade * 1000) / 1000;
            curva.itens.push_back(std::move(item));
        }
    });
    // Highest revenue first, as the backend ranks them; equal revenues by name.
    std::sort(curva.itens.begin(), curva.itens.end(), [](const TItemAbc& a, const TItemAbc& b) {
        if (a.faturamento != b.faturamento) return a.faturamento > b.faturamento;
        return a.nome < b.nome;
    });
    curva.itens_vendidos = static_cast<int32_t>(curva.itens.size());
    ClassificarCurvaAbcDemo(curva.itens);
}

}  // namespace ov
