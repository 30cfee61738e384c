// The owner's shops of demo mode: three shops of one small chain, made up.

#include "analytics/uconsolidado_demo.h"

#include "core/uapi.h"

#include <array>
#include <cmath>

namespace ov {

namespace uconsolidado_demo {

struct TLojaFixa {
    const char* nome;
    double vendas30;
    double vendasAnterior;
    double vendasPeriodo;
    int32_t pedidosPeriodo;
};

constexpr std::array<TLojaFixa, 3> kLojas = {{
    {"Mercado Orvalho - Centro", 148230.55, 139870.1, 51240.3, 1284},
    {"Mercado Orvalho - Jardim", 96410.2, 101250.75, 33115.9, 902},
    {"Mercado Orvalho - Vila Nova", 38120.4, 0, 12980.45, 377},
}};

TDateTime Hora(TDateTime dia, int hora, int minuto) {
    return dia + (hora * 60 + minuto) / 1440.0;
}

}  // namespace uconsolidado_demo

TLojasComp ResumoLojasDemo() {
    TLojasComp lojas;
    for (size_t i = 0; i < uconsolidado_demo::kLojas.size(); ++i) {
        const auto& fixa = uconsolidado_demo::kLojas[i];
        TLojaComp l;
        l.empresaId = "demo" + std::to_string(i);
        l.nome = fixa.nome;
        l.ehPropria = i == 0;
        l.vendas30 = fixa.vendas30;
        l.vendasMesAnterior = fixa.vendasAnterior;
        l.temVariacao = fixa.vendasAnterior > 0;
        if (l.temVariacao)
            l.variacaoPct = (l.vendas30 - l.vendasMesAnterior) / l.vendasMesAnterior * 100;
        lojas.push_back(std::move(l));
    }
    return lojas;
}

TLojasVenda PeriodoLojasDemo() {
    TLojasVenda lojas;
    for (size_t i = 0; i < uconsolidado_demo::kLojas.size(); ++i) {
        const auto& fixa = uconsolidado_demo::kLojas[i];
        lojas.push_back({"demo" + std::to_string(i), fixa.nome, i == 0, fixa.vendasPeriodo,
                         fixa.pedidosPeriodo});
    }
    return lojas;
}

TCaixasLoja CaixasLojaDemo() {
    using uconsolidado_demo::Hora;
    const TDateTime hoje = ObterHojeServidor();
    TCaixasLoja c;
    c.carregado = true;
    c.caixasFechados = 2;
    c.caixasAbertos = 1;

    TCaixaLoja manha1;
    manha1.vendedorNome = "Ana Paula";
    manha1.caixaNumero = "1";
    manha1.abertoEm = Hora(hoje, 7, 2);
    manha1.fechadoEm = Hora(hoje, 13, 48);
    manha1.valorVendido = 3120.45;
    manha1.quebra = -4.5;

    TCaixaLoja manha2;
    manha2.vendedorNome = "Carlos Lima";
    manha2.caixaNumero = "2";
    manha2.abertoEm = Hora(hoje, 8, 15);
    manha2.fechadoEm = Hora(hoje, 14, 5);
    manha2.valorVendido = 2480.1;

    TCaixaLoja tarde;
    tarde.vendedorNome = "Ana Paula";
    tarde.caixaNumero = "1";
    tarde.abertoEm = Hora(hoje, 14, 10);
    tarde.aberto = true;
    tarde.valorVendido = 1215.8;

    c.caixas = {manha1, manha2, tarde};
    c.totalVendidoDia = manha1.valorVendido + manha2.valorVendido + tarde.valorVendido;
    c.quebraDia = manha1.quebra + manha2.quebra;
    return c;
}

TDiasVenda HistoricoLojaDemo() {
    const TDateTime hoje = ObterHojeServidor();
    TDiasVenda dias;
    dias.reserve(101);
    for (int i = 100; i >= 0; --i) {
        const TDateTime dia = hoje - i;
        // Made-up figures that only depend on the date: the same day reads the same each run.
        const auto n = static_cast<int64_t>(std::llround(dia));
        const int64_t mistura = (n * 7919) % 100003;
        TDiaVenda d;
        d.dia = FormatarDataIsoConsolidado(dia);
        d.vendas = 4200 + static_cast<double>(mistura % 1800);
        d.pedidos = 120 + static_cast<int32_t>((mistura / 7) % 40);
        dias.push_back(std::move(d));
    }
    return dias;
}

}  // namespace ov
