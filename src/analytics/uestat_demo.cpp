// The statistics of demo mode: a small market's month, made up.

#include "analytics/uestat_demo.h"

#include "core/uapi.h"
#include "core/unumeros.h"

#include <QDate>

#include <array>

namespace ov {

namespace uestat_demo {

double Centavos(double valor) {
    return Arredondar(valor * 100) / 100;
}

TNomeTotal NomeTotal(const char* nome, double total) {
    return {true, nome, total};
}

TLinhaQT Linha(std::string id, std::string nome, std::string qtd, double total) {
    return {std::move(id), std::move(nome), std::move(qtd), total};
}

struct TProdutoBase {
    const char* nome;
    int categoria;  // index in kCategorias
    double quantidade;
    double total;
    double custoPct;  // 0: no cost registered
};

// The month's best sellers; the other periods scale it.
constexpr std::array<TProdutoBase, 10> kProdutos = {{
    {"Pão francês (kg)", 0, 412.5, 6187.5, 0.48},
    {"Leite integral 1 L", 1, 620, 3534, 0.71},
    {"Café torrado 500 g", 2, 190, 3401, 0.64},
    {"Arroz tipo 1 5 kg", 2, 96, 2678.4, 0.78},
    {"Refrigerante cola 2 L", 3, 240, 2256, 0.6},
    {"Queijo muçarela (kg)", 1, 58.75, 2761.25, 0},
    {"Feijão carioca 1 kg", 2, 210, 1869, 0.74},
    {"Água mineral 500 ml", 3, 530, 1325, 0.41},
    {"Bolo de fubá", 0, 88, 1232, 0.35},
    {"Iogurte natural", 1, 175, 1102.5, 0.66},
}};
constexpr std::array<const char*, 4> kCategorias = {"Padaria", "Laticínios", "Mercearia",
                                                    "Bebidas"};
constexpr std::array<double, kPeriodosEstat> kFatores = {0.07, 1, 9.4, 21};
constexpr std::array<const char*, 3> kVendedores = {"Ana Paula", "Carlos Lima", "Júlia Rocha"};

std::string IdProduto(size_t i) {
    return "p" + std::to_string(i + 1);
}

TLinhasQT MaisVendidos(double fator) {
    TLinhasQT linhas;
    for (size_t i = 0; i < kProdutos.size(); ++i)
        linhas.push_back(Linha(IdProduto(i), kProdutos[i].nome,
                               FormatarQuantidadeEstatisticas(kProdutos[i].quantidade * fator),
                               Centavos(kProdutos[i].total * fator)));
    return linhas;
}

void Categorias(double fator, TLinhasQT& categorias, std::vector<TLinhasQT>& produtos) {
    for (size_t c = 0; c < kCategorias.size(); ++c) {
        TLinhasQT daCategoria;
        double quantidade = 0;
        double total = 0;
        for (size_t i = 0; i < kProdutos.size(); ++i) {
            if (kProdutos[i].categoria != static_cast<int>(c)) continue;
            quantidade += kProdutos[i].quantidade * fator;
            total += kProdutos[i].total * fator;
            daCategoria.push_back(
                Linha(IdProduto(i), kProdutos[i].nome,
                      FormatarQuantidadeEstatisticas(kProdutos[i].quantidade * fator),
                      Centavos(kProdutos[i].total * fator)));
        }
        categorias.push_back(Linha("c" + std::to_string(c + 1), kCategorias[c],
                                   FormatarQuantidadeEstatisticas(quantidade), Centavos(total)));
        produtos.push_back(std::move(daCategoria));
    }
}

TLucroPer Lucro(double fator) {
    TLucroPer p;
    for (size_t i = 0; i < 6; ++i) {
        const TProdutoBase& b = kProdutos[i];
        TLinhaLucro l;
        l.nome = b.nome;
        l.quantidade = FormatarQuantidadeEstatisticas(b.quantidade * fator);
        l.receita = Centavos(b.total * fator);
        l.temCusto = b.custoPct > 0;
        l.custo = l.temCusto ? Centavos(l.receita * b.custoPct) : 0;
        l.lucro = l.temCusto ? Centavos(l.receita - l.custo) : 0;
        p.receita += l.receita;
        p.custoTotal += l.custo;
        p.lucro += l.lucro;
        if (!l.temCusto) p.itensSemCusto += 1;
        p.produtos.push_back(std::move(l));
    }
    p.receita = Centavos(p.receita);
    p.custoTotal = Centavos(p.custoTotal);
    p.lucro = Centavos(p.lucro);
    p.itensSemCustoTxt = p.itensSemCusto == 1 ? "1 produto sem custo cadastrado"
                                              : FormatarQuantidadeEstatisticas(p.itensSemCusto) +
                                                    " produtos sem custo cadastrado";
    return p;
}

TLinhasCom Comissoes(double fator) {
    constexpr std::array<double, 3> kTotais = {18450.3, 15210.9, 9875.4};
    constexpr std::array<int, 3> kPedidos = {352, 298, 187};
    constexpr std::array<double, 3> kPct = {3, 2.5, 2};
    TLinhasCom linhas;
    for (size_t i = 0; i < kVendedores.size(); ++i) {
        TLinhaCom l;
        l.nome = kVendedores[i];
        l.comissaoPct = FormatarNumero(kPct[i], "0.#", FormatoVirgula) + "%";
        l.pedidos = std::to_string(static_cast<int>(Arredondar(kPedidos[i] * fator)));
        l.total = Centavos(kTotais[i] * fator);
        l.comissao = Centavos(l.total * kPct[i] / 100);
        linhas.push_back(std::move(l));
    }
    return linhas;
}

}  // namespace uestat_demo

void PreencherEstatisticasDemo(TEstat& e) {
    namespace d = uestat_demo;
    e = TEstat{};
    e.totalHoje = 1843.7;
    e.pedidosHoje = 37;
    e.totalMes = 48210.35;
    e.pedidosMes = 912;
    e.ticketMedioMes = e.totalMes / e.pedidosMes;
    e.pedidosTotal = 10452;
    e.pendentes = 3;
    e.mesQtd = 912;
    e.mesTotal = 48210.35;
    e.geralQtd = 10452;
    e.geralTotal = 512340.8;
    e.cancelados = 14;

    const TDateTime hoje = ObterHojeServidor();
    constexpr std::array<const char*, 7> kDias = {"Seg", "Ter", "Qua", "Qui", "Sex", "Sáb", "Dom"};
    constexpr std::array<double, 7> kTotaisDia = {1620.4, 1488.9,  1710.25, 1395.6,
                                                  2104.8, 2560.15, 1843.7};
    for (int i = 6; i >= 0; --i) {
        const int semana = ParaQDate(hoje - i).dayOfWeek();  // 1 Monday .. 7 Sunday
        e.dias7.push_back({kDias[static_cast<size_t>((semana + 6) % 7)],
                           kTotaisDia[static_cast<size_t>(6 - i)], i == 0});
    }
    constexpr std::array<const char*, 12> kMeses = {"Jan", "Fev", "Mar", "Abr", "Mai", "Jun",
                                                    "Jul", "Ago", "Set", "Out", "Nov", "Dez"};
    constexpr std::array<double, 6> kTotaisMes = {41230.5, 39870.1, 44015.75,
                                                  46320.4, 45110.9, 48210.35};
    const int mesAtual = DecodificarDataHora(hoje).Mes;  // 1..12
    for (int i = 5; i >= 0; --i) {
        const int mes = ((mesAtual - 1 - i) % 12 + 12) % 12;
        e.meses6.push_back(
            {kMeses[static_cast<size_t>(mes)], kTotaisMes[static_cast<size_t>(5 - i)], i == 0});
    }

    e.clienteDoMes = d::NomeTotal("Mariana Alves", 1284.6);
    e.clienteDoAno = d::NomeTotal("Roberto Nunes", 11920.3);
    e.melhorPagador = d::NomeTotal("Helena Prado", 350);
    e.topClientes = {
        d::Linha("cli1", "Mariana Alves", "42", 1284.6),
        d::Linha("cli2", "Roberto Nunes", "38", 1102.35),
        d::Linha("cli3", "Helena Prado", "31", 948.1),
        d::Linha("cli4", "Padaria do Bairro", "12", 876.4),
        d::Linha("cli5", "José Carvalho", "27", 655.9),
    };
    e.vendedorDoMes = d::NomeTotal(d::kVendedores[0], 18450.3);
    e.vendedorDoAno = d::NomeTotal(d::kVendedores[1], 171230.8);
    e.melhorVendedorGeral = d::NomeTotal(d::kVendedores[0], 402115.6);

    for (int p = 0; p < kPeriodosEstat; ++p) {
        const double fator = d::kFatores[static_cast<size_t>(p)];
        e.maisVendidos[p] = d::MaisVendidos(fator);
        d::Categorias(fator, e.categorias[p], e.produtosCategoria[p]);
        e.lucro[p] = d::Lucro(fator);
    }

    for (size_t i = 0; i < d::kProdutos.size(); ++i)
        e.produtos.push_back(d::Linha(d::IdProduto(i), d::kProdutos[i].nome,
                                      FormatarQuantidadeEstatisticas(d::kProdutos[i].quantidade),
                                      d::kProdutos[i].total));

    for (size_t i = 0; i < d::kProdutos.size(); ++i) {
        TVendProd v;
        v.produto = d::IdProduto(i);
        const double q = d::kProdutos[i].quantidade;
        const double t = d::kProdutos[i].total;
        constexpr std::array<double, 3> kPartes = {0.45, 0.35, 0.2};
        for (size_t s = 0; s < d::kVendedores.size(); ++s)
            v.linhas.push_back(d::Linha("v" + std::to_string(s + 1), d::kVendedores[s],
                                        FormatarQuantidadeEstatisticas(q * kPartes[s]),
                                        d::Centavos(t * kPartes[s])));
        e.vendedoresPorProduto.push_back(std::move(v));
    }

    constexpr std::array<double, kPeriodosComissao> kFatoresComissao = {0.04, 1, 23};
    for (int p = 0; p < kPeriodosComissao; ++p)
        e.comissoes[p] = d::Comissoes(kFatoresComissao[static_cast<size_t>(p)]);
}

TMovDia MovimentoDiaDemo() {
    constexpr std::array<const char*, 12> kNomes = {
        "Pão francês (kg)",    "Leite integral 1 L",    "Café torrado 500 g",
        "Arroz tipo 1 5 kg",   "Refrigerante cola 2 L", "Queijo muçarela (kg)",
        "Feijão carioca 1 kg", "Água mineral 500 ml",   "Bolo de fubá",
        "Iogurte natural",     "Manteiga 200 g",        "Açúcar refinado 1 kg"};
    TMovDia m;
    m.entradaLigada = true;
    for (size_t i = 0; i < kNomes.size(); ++i) {
        TMovLinha l;
        l.nome = kNomes[i];
        l.entrou = i % 3 == 0 ? static_cast<double>(48 - 4 * i) : 0;
        l.saiu = static_cast<double>(36 - 2 * i);
        l.estoque = static_cast<double>(150 - 11 * i);
        m.linhas.push_back(std::move(l));
    }
    return m;
}

TFormasMes FormasMesDemo(const std::string& mes) {
    struct TFormaFixa {
        const char* forma;
        int32_t qtd;
        double total;
    };
    constexpr std::array<TFormaFixa, 6> kFormas = {{
        {"Dinheiro", 214, 9870.4},
        {"Débito", 305, 14210.75},
        {"Crédito", 188, 12034.9},
        {"Pix", 162, 8950.3},
        {"Voucher", 21, 1240},
        {"Caderneta", 22, 1904},
    }};
    TFormasMes f;
    for (const TFormaFixa& forma : kFormas) {
        f.formas.push_back({forma.forma, forma.qtd, forma.total});
        f.total += forma.total;
    }
    for (int k = 2; k <= 19; ++k) {
        TFormaDia d;
        d.dia = mes + "-" + (k < 10 ? "0" : "") + std::to_string(k);
        for (const TFormaFixa& forma : kFormas)
            d.valores.push_back(uestat_demo::Centavos((0.7 + 0.15 * (k % 5)) * forma.total / 18));
        f.dias.push_back(std::move(d));
    }
    return f;
}

}  // namespace ov
