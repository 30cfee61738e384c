// The cash sessions of demo mode: one open shift and one closed today, two closed yesterday.

#include "core/ucaixa_demo.h"

#include "core/uapi.h"

namespace ov {

namespace ucaixa_demo {

TTurno TurnoDemo(const std::string& id, const std::string& vendedorId, const std::string& nome,
                 const std::string& caixa, TDateTime aberto, TDateTime fechado, double abertura) {
    TTurno t;
    t.id = id;
    t.vendedor_id = vendedorId;
    t.vendedor_nome = nome;
    t.caixa_numero = caixa;
    t.aberto_em = aberto;
    t.fechado_em = fechado;
    t.aberto = fechado == 0;
    t.valor_abertura = abertura;
    return t;
}

}  // namespace ucaixa_demo

TTurnos TurnosDemo() {
    const TDateTime hoje = ObterHojeServidor();
    const TDateTime ontem = hoje - 1;
    const double h = 1.0 / 24;
    TTurnos turnos;

    TTurno aberto = ucaixa_demo::TurnoDemo("d3m0-turno-1", "d3m0-vend-1", "Juliana", "1",
                                           hoje + 13 * h, 0, 150);
    SomarVendaNaForma(aberto, "Dinheiro", 186.40);
    SomarVendaNaForma(aberto, "Pix", 92.15);
    SomarVendaNaForma(aberto, "Cartão de crédito", 240.00);
    SomarVendaNaForma(aberto, "Pix", 37.80);
    SomarVendaNaForma(aberto, "Dinheiro", 54.25);
    for (const TFormaSoma& f : aberto.formas) {
        aberto.qtd_vendas += f.quantidade;
        aberto.total_vendas += f.total;
    }
    turnos.push_back(aberto);

    TTurno curto = ucaixa_demo::TurnoDemo("d3m0-turno-2", "d3m0-vend-2", "Marcos", "2",
                                          hoje + 7 * h, hoje + 12.5 * h, 100);
    SomarVendaNaForma(curto, "Dinheiro", 412.30);
    SomarVendaNaForma(curto, "Cartão de débito", 268.90);
    SomarVendaNaForma(curto, "Pix", 155.00);
    curto.qtd_vendas = 3;
    curto.total_vendas = 412.30 + 268.90 + 155.00;
    curto.valor_fechamento_esperado = 512.30;
    curto.valor_fechamento_informado = 502.30;
    curto.tem_informado = true;
    curto.linhas = {{"Dinheiro", 512.30, 502.30, -10.00},
                    {"Cartão de débito", 268.90, 268.90, 0},
                    {"Pix", 155.00, 155.00, 0}};
    curto.qtd_canceladas = 2;
    curto.valor_canceladas = 47.80;
    turnos.push_back(curto);

    TTurno exato = ucaixa_demo::TurnoDemo("d3m0-turno-3", "d3m0-vend-1", "Juliana", "1",
                                          ontem + 13 * h, ontem + 21 * h, 150);
    SomarVendaNaForma(exato, "Dinheiro", 630.00);
    SomarVendaNaForma(exato, "Pix", 318.45);
    exato.qtd_vendas = 2;
    exato.total_vendas = 948.45;
    exato.valor_fechamento_esperado = 780.00;
    exato.valor_fechamento_informado = 780.00;
    exato.tem_informado = true;
    exato.linhas = {{"Dinheiro", 780.00, 780.00, 0}, {"Pix", 318.45, 318.45, 0}};
    turnos.push_back(exato);

    TTurno sobra = ucaixa_demo::TurnoDemo("d3m0-turno-4", "d3m0-vend-3", "Paulo", "2",
                                          ontem + 7 * h, ontem + 13 * h, 100);
    SomarVendaNaForma(sobra, "Dinheiro", 295.60);
    SomarVendaNaForma(sobra, "Cartão de crédito", 189.90);
    sobra.qtd_vendas = 2;
    sobra.total_vendas = 485.50;
    sobra.valor_fechamento_esperado = 395.60;
    sobra.valor_fechamento_informado = 410.60;
    sobra.tem_informado = true;
    sobra.linhas = {{"Dinheiro", 395.60, 410.60, 15.00}, {"Cartão de crédito", 189.90, 189.90, 0}};
    turnos.push_back(sobra);
    return turnos;
}

TMovs MovimentosDemo() {
    const TDateTime hoje = ObterHojeServidor();
    return {{"sangria", "Depósito no banco", 200.00, hoje + 10.5 / 24},
            {"reforco", "Troco para o caixa", 50.00, hoje + 11.25 / 24},
            {"despesa", "Compra de gelo", 18.00, hoje + 12 / 24.0}};
}

}  // namespace ov
