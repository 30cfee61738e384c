// The sales of demo mode: nine sales of the asked day and one sale opened by id.

#include "sales/uvendas_demo.h"

#include "core/uapi.h"

namespace ov {

namespace uvendas_demo {

void AcrescentarItensVendaDemo(TVenda& v) {
    v.itens = {{"Arroz tipo 1 5kg", 1, 27.90},
               {"Feijão carioca 1kg", 2, 8.49},
               {"Café torrado 500g", 1, 18.90}};
}

}  // namespace uvendas_demo

TVendas VendasDemo(TDateTime inicio) {
    static const char* kFormas[] = {"Dinheiro", "Pix", "Cartão de débito"};
    static const char* kClientes[] = {"", "Ana Souza",    "", "Carlos Lima", "", "Beatriz Rocha",
                                      "", "Daniel Alves", ""};
    const TDateTime dia = SoData(inicio);
    TVendas vendas;
    for (int i = 0; i < 9; ++i) {
        TVenda v;
        v.id = "d3m0v3nd4-0000-4000-8000-00000000000" + std::to_string(i + 1);
        v.id_curto = v.id.substr(0, 8);
        v.cliente_nome = kClientes[i];
        v.forma_pagamento = kFormas[i % 3];
        v.vendedor_nome = i % 2 ? "Marcos" : "Juliana";
        v.criado_em = dia + (8 + i) / 24.0 + (5 + 3 * i) / 1440.0;
        uvendas_demo::AcrescentarItensVendaDemo(v);
        v.subtotal = 27.90 + 2 * 8.49 + 18.90;
        v.total = v.subtotal;
        if (i % 3 == 0) {  // cash, with change
            v.valor_recebido = 70;
            v.troco = v.valor_recebido - v.total;
        }
        v.status_texto = "Concluída";
        if (i == 2) v.nfce_texto = "NFC-e autorizada";
        if (i == 3) v.canal = "ifood";
        if (i == 5) v.canal = "whatsapp";
        if (i == 6) v.origem = "catalogo";
        if (i == 7) v.canal = "99";
        if (i == 4) {
            v.status_texto = "Cancelada";
            v.cancelado = true;
            v.motivo_cancelamento = "Cliente desistiu da compra";
        }
        vendas.push_back(std::move(v));
    }
    // Newest first, as the backend lists them.
    return TVendas(vendas.rbegin(), vendas.rend());
}

TVenda VendaDemo(const std::string& id) {
    TVenda v;
    v.id = id;
    v.id_curto = id.substr(0, 8);
    v.cliente_nome = "Maria Oliveira";
    v.forma_pagamento = "Caderneta";
    v.vendedor_nome = "Juliana";
    v.status_texto = "Concluída";
    v.criado_em = ObterHojeServidor() - 12 + 15.5 / 24.0;
    uvendas_demo::AcrescentarItensVendaDemo(v);
    v.subtotal = 27.90 + 2 * 8.49 + 18.90;
    v.total = v.subtotal;
    return v;
}

}  // namespace ov
