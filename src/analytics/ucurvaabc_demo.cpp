// The ABC curve of demo mode: sixteen products of a small market's last 30 days.

#include "analytics/ucurvaabc_demo.h"

#include "core/uapi.h"
#include "core/unumeros.h"

#include <array>

namespace ov {

namespace ucurvaabc_demo {

struct TItemFixo {
    const char* nome;
    const char* categoria;
    double faturamento;
    bool porPeso;
};

// Revenues in descending order, as the backend ranks them.
constexpr std::array<TItemFixo, 16> kItens = {{
    {"Pão francês", "Padaria", 6187.5, true},
    {"Queijo muçarela", "Frios", 4120.8, true},
    {"Leite integral 1 L", "Laticínios", 3534, false},
    {"Café torrado 500 g", "Mercearia", 3401, false},
    {"Presunto cozido", "Frios", 2890.35, true},
    {"Arroz tipo 1 5 kg", "Mercearia", 2678.4, false},
    {"Refrigerante cola 2 L", "Bebidas", 2256, false},
    {"Feijão carioca 1 kg", "Mercearia", 1869, false},
    {"Banana prata", "Hortifrúti", 1410.6, true},
    {"Água mineral 500 ml", "Bebidas", 1325, false},
    {"Bolo de fubá", "Padaria", 1232, false},
    {"Iogurte natural", "Laticínios", 1102.5, false},
    {"Tomate", "Hortifrúti", 780.45, true},
    {"Manteiga 200 g", "Laticínios", 642, false},
    {"Açúcar refinado 1 kg", "Mercearia", 418.5, false},
    {"Sal refinado 1 kg", "Mercearia", 96.3, false},
}};

}  // namespace ucurvaabc_demo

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
    curva.periodo =
        FormatarDataHora(hoje - 29, "dd/mm/yyyy") + " a " + FormatarDataHora(hoje, "dd/mm/yyyy");
    curva.itens_vendidos = 16;
    curva.catalogo = 74;
    curva.semNomeVendas = 38;
    curva.semNomeValor = 512.7;
    size_t i = 0;
    for (const auto& fixo : ucurvaabc_demo::kItens) {
        TItemAbc item;
        item.produto_id = "demo" + std::to_string(i++);
        item.nome = fixo.nome;
        item.categoria = fixo.categoria;
        item.faturamento = fixo.faturamento;
        item.por_peso = fixo.porPeso;
        item.quantidade = fixo.porPeso ? Arredondar(fixo.faturamento / 6.9 * 1000) / 1000
                                       : Arredondar(fixo.faturamento / 4.5);
        item.cupons = static_cast<int32_t>(Arredondar(fixo.faturamento / 9.3)) + 1;
        curva.itens.push_back(std::move(item));
    }
    ClassificarCurvaAbcDemo(curva.itens);
}

}  // namespace ov
