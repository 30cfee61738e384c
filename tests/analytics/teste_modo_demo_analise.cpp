// The analytics clients in demo mode: each answers from its fixtures, dated by the server clock,
// and not one request reaches the backend stand-ins.
#include "analytics/uconsolidado.h"
#include "analytics/uconsolidado_demo.h"
#include "analytics/ucurvaabc.h"
#include "analytics/ucurvaabc_demo.h"
#include "analytics/uestat.h"
#include "analytics/uestat_demo.h"
#include "core/unumeros.h"
#include "modo_demo_teste.h"

#include <gtest/gtest.h>

#include <QDate>

#include <set>
#include <string>

namespace teste_modo_demo_analise {

using namespace ov;
using namespace ov::teste;

class ModoDemoAnalise : public TTesteModoDemo {
protected:
    void SetUp() override {
        TTesteModoDemo::SetUp();
        // A server clock far from the computer's: the fixtures must follow the server.
        DiferencaRelogioServidor = 45.5;
    }
};

TEST_F(ModoDemoAnalise, StatisticsDashboard) {
    TEstat e;
    e.totalHoje = -1;
    ASSERT_TRUE(CarregarEstatisticas(e, erro));
    EXPECT_EQ(erro, "");
    EXPECT_GT(e.totalHoje, 0);
    EXPECT_GT(e.pedidosMes, 0);
    EXPECT_DOUBLE_EQ(e.ticketMedioMes, e.totalMes / e.pedidosMes);

    // Seven day bars ending today (its weekday), six month bars ending this month.
    static const char* kDias[] = {"Seg", "Ter", "Qua", "Qui", "Sex", "Sáb", "Dom"};
    static const char* kMeses[] = {"Jan", "Fev", "Mar", "Abr", "Mai", "Jun",
                                   "Jul", "Ago", "Set", "Out", "Nov", "Dez"};
    const TDateTime hoje = ObterHojeServidor();
    ASSERT_EQ(e.dias7.size(), 7u);
    ASSERT_EQ(e.meses6.size(), 6u);
    for (size_t i = 0; i < 7; ++i) {
        const int semana = ParaQDate(hoje - 6 + static_cast<double>(i)).dayOfWeek();
        EXPECT_EQ(e.dias7[i].label, kDias[semana - 1]) << i;
        EXPECT_EQ(e.dias7[i].isToday, i == 6) << i;
    }
    EXPECT_EQ(e.meses6.back().label, kMeses[DecodificarDataHora(hoje).Mes - 1]);
    EXPECT_TRUE(e.meses6.back().isToday);
    EXPECT_FALSE(e.meses6.front().isToday);

    for (const TNomeTotal* n : {&e.clienteDoMes, &e.clienteDoAno, &e.melhorPagador,
                                &e.vendedorDoMes, &e.vendedorDoAno, &e.melhorVendedorGeral})
        EXPECT_TRUE(n->tem && !n->nome.empty());
    EXPECT_EQ(e.topClientes.size(), 5u);

    for (int p = 0; p < kPeriodosEstat; ++p) {
        ASSERT_EQ(e.maisVendidos[p].size(), 10u) << p;
        for (size_t i = 0; i < 10; ++i) {
            EXPECT_EQ(e.maisVendidos[p][i].id, "p" + std::to_string(i + 1));
            double q = -1;
            EXPECT_TRUE(LerNumeroTexto(e.maisVendidos[p][i].qtd, FormatoPonto, q))
                << e.maisVendidos[p][i].qtd;
        }
        ASSERT_EQ(e.categorias[p].size(), 4u) << p;
        ASSERT_EQ(e.produtosCategoria[p].size(), 4u) << p;
        size_t produtos = 0;
        for (const auto& linhas : e.produtosCategoria[p])
            produtos += linhas.size();
        EXPECT_EQ(produtos, 10u);
        EXPECT_EQ(e.lucro[p].produtos.size(), 6u) << p;
    }
    // The periods scale one list: today below the month, the year and all above it.
    EXPECT_LT(e.maisVendidos[0][0].total, e.maisVendidos[1][0].total);
    EXPECT_LT(e.maisVendidos[1][0].total, e.maisVendidos[2][0].total);
    EXPECT_LT(e.maisVendidos[2][0].total, e.maisVendidos[3][0].total);

    EXPECT_EQ(e.produtos.size(), 10u);
    ASSERT_EQ(e.vendedoresPorProduto.size(), 10u);
    for (const auto& v : e.vendedoresPorProduto)
        EXPECT_EQ(v.linhas.size(), 3u);
    for (int p = 0; p < kPeriodosComissao; ++p) {
        ASSERT_EQ(e.comissoes[p].size(), 3u);
        for (const auto& c : e.comissoes[p])
            EXPECT_EQ(c.comissaoPct.back(), '%') << c.comissaoPct;
    }
}

TEST_F(ModoDemoAnalise, StatisticsMovementAndForms) {
    TMovDia m;
    ASSERT_TRUE(CarregarMovimentoDia("2026-03-05", m, erro));
    EXPECT_TRUE(m.entradaLigada);
    ASSERT_EQ(m.linhas.size(), 12u);
    for (size_t i = 0; i < m.linhas.size(); ++i) {
        EXPECT_EQ(m.linhas[i].entrou > 0, i % 3 == 0) << i;
        if (i > 0) {
            EXPECT_LT(m.linhas[i].saiu, m.linhas[i - 1].saiu);
            EXPECT_LT(m.linhas[i].estoque, m.linhas[i - 1].estoque);
        }
    }

    TFormasMes f;
    ASSERT_TRUE(CarregarFormasMes("2026-03", f, erro));
    ASSERT_EQ(f.formas.size(), 6u);
    const std::string nomes[] = {"Dinheiro", "Débito", "Crédito", "Pix", "Voucher", "Caderneta"};
    double soma = 0;
    for (size_t j = 0; j < 6; ++j) {
        EXPECT_EQ(f.formas[j].forma, nomes[j]);
        soma += f.formas[j].total;
    }
    EXPECT_DOUBLE_EQ(f.total, soma);
    ASSERT_EQ(f.dias.size(), 18u);
    EXPECT_EQ(f.dias.front().dia, "2026-03-02");
    EXPECT_EQ(f.dias.back().dia, "2026-03-19");
    for (size_t k = 0; k < f.dias.size(); ++k) {
        ASSERT_EQ(f.dias[k].valores.size(), 6u);
        const int dia = static_cast<int>(k) + 2;
        for (size_t j = 0; j < 6; ++j)
            EXPECT_DOUBLE_EQ(
                f.dias[k].valores[j],
                Arredondar((0.7 + 0.15 * (dia % 5)) * f.formas[j].total / 18 * 100) / 100);
    }
}

TEST_F(ModoDemoAnalise, AbcCurve) {
    TCurvaAbc c;
    ASSERT_TRUE(CarregarCurvaAbc(c, erro));
    const TDateTime hoje = ObterHojeServidor();
    EXPECT_EQ(c.periodo, FormatarDataHora(hoje - 29, "dd/mm/yyyy") + " a " +
                             FormatarDataHora(hoje, "dd/mm/yyyy"));
    EXPECT_EQ(c.itens_vendidos, 16);
    EXPECT_EQ(c.catalogo, 74);
    EXPECT_EQ(c.semNomeVendas, 38);
    ASSERT_EQ(c.itens.size(), 16u);
    std::string classes;
    for (size_t i = 0; i < c.itens.size(); ++i) {
        const TItemAbc& item = c.itens[i];
        EXPECT_EQ(item.produto_id, "demo" + std::to_string(i));
        if (i > 0) {
            EXPECT_LE(item.faturamento, c.itens[i - 1].faturamento);
            EXPECT_GE(item.acumulado_pct, c.itens[i - 1].acumulado_pct);
        }
        EXPECT_EQ(item.cupons, static_cast<int32_t>(Arredondar(item.faturamento / 9.3)) + 1);
        EXPECT_DOUBLE_EQ(item.quantidade, item.por_peso
                                              ? Arredondar(item.faturamento / 6.9 * 1000) / 1000
                                              : Arredondar(item.faturamento / 4.5));
        EXPECT_EQ(item.classe, ClasseCurvaAbcDemo(item.acumulado_pct));
        classes += item.classe;
    }
    EXPECT_EQ(c.itens.back().acumulado_pct, 100);
    // All three classes show, in order.
    EXPECT_NE(classes.find('A'), std::string::npos);
    EXPECT_NE(classes.find('B'), std::string::npos);
    EXPECT_NE(classes.find('C'), std::string::npos);
    EXPECT_LT(classes.rfind('A'), classes.find('B'));
    EXPECT_LT(classes.rfind('B'), classes.find('C'));
}

TEST_F(ModoDemoAnalise, ConsolidatedShops) {
    TLojasComp resumo;
    ASSERT_TRUE(CarregarResumoLojas(resumo, erro));
    ASSERT_EQ(resumo.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(resumo[i].empresaId, "demo" + std::to_string(i));
        EXPECT_EQ(resumo[i].ehPropria, i == 0);
        EXPECT_EQ(resumo[i].temVariacao, resumo[i].vendasMesAnterior > 0);
        if (resumo[i].temVariacao)
            EXPECT_DOUBLE_EQ(resumo[i].variacaoPct,
                             (resumo[i].vendas30 - resumo[i].vendasMesAnterior) /
                                 resumo[i].vendasMesAnterior * 100);
        else
            EXPECT_EQ(resumo[i].variacaoPct, 0);
    }

    TLojasVenda periodo;
    ASSERT_TRUE(CarregarPeriodoLojas(0, 1e9, periodo, erro));
    ASSERT_EQ(periodo.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(periodo[i].empresaId, "demo" + std::to_string(i));
        EXPECT_EQ(periodo[i].ehPropria, i == 0);
        EXPECT_GT(periodo[i].pedidos, 0);
    }

    const TDateTime hoje = ObterHojeServidor();
    TCaixasLoja caixas;
    ASSERT_TRUE(CarregarCaixasLoja("demo1", hoje, hoje, caixas, erro));
    EXPECT_TRUE(caixas.carregado);
    EXPECT_EQ(caixas.caixasFechados, 2);
    EXPECT_EQ(caixas.caixasAbertos, 1);
    EXPECT_LT(caixas.quebraDia, 0);
    ASSERT_EQ(caixas.caixas.size(), 3u);
    std::set<std::string> operadores;
    double vendido = 0;
    for (const TCaixaLoja& c : caixas.caixas) {
        operadores.insert(c.vendedorNome);
        vendido += c.valorVendido;
        EXPECT_EQ(SoData(c.abertoEm), hoje);
        EXPECT_EQ(c.aberto, c.fechadoEm == 0);
        if (!c.aberto) {
            EXPECT_LT(c.abertoEm - hoje, 0.5);  // opened in the morning
            EXPECT_EQ(SoData(c.fechadoEm), hoje);
            EXPECT_GT(c.fechadoEm - hoje, 0.5);  // closed in the early afternoon
        } else {
            EXPECT_GT(c.abertoEm - hoje, 0.5);
        }
    }
    EXPECT_EQ(operadores.size(), 2u);
    EXPECT_DOUBLE_EQ(caixas.totalVendidoDia, vendido);
    EXPECT_TRUE(caixas.caixas[2].aberto);
}

TEST_F(ModoDemoAnalise, ConsolidatedHistoryEndsToday) {
    TDiasVenda dias;
    std::string hoje;
    ASSERT_TRUE(CarregarHistoricoLoja("demo0", dias, hoje, erro));
    const TDateTime hojeServidor = ObterHojeServidor();
    EXPECT_EQ(hoje, FormatarDataIsoConsolidado(hojeServidor));
    ASSERT_EQ(dias.size(), 101u);
    for (size_t i = 0; i < dias.size(); ++i) {
        EXPECT_EQ(dias[i].dia,
                  FormatarDataIsoConsolidado(hojeServidor - 100 + static_cast<double>(i)));
        EXPECT_GE(dias[i].vendas, 4200);
        EXPECT_LE(dias[i].vendas, 5999);
        EXPECT_GE(dias[i].pedidos, 120);
        EXPECT_LE(dias[i].pedidos, 159);
    }
    EXPECT_EQ(dias.back().dia, hoje);
    // Derived from the date: the same days give the same figures.
    TDiasVenda deNovo;
    ASSERT_TRUE(CarregarHistoricoLoja("demo2", deNovo, hoje, erro));
    EXPECT_EQ(deNovo.back().vendas, dias.back().vendas);
    EXPECT_EQ(deNovo.back().pedidos, dias.back().pedidos);
}

TEST_F(ModoDemoAnalise, TheActionCallsThemselvesSendNothing) {
    TDocumentoJson resposta;
    EXPECT_FALSE(ChamarAcaoEstatisticas(R"({"acao":"carregar"})", resposta, erro));
    EXPECT_EQ(erro, "Sem internet. As estatísticas só funcionam com internet.");
    EXPECT_FALSE(ChamarAcaoCurvaAbc(R"({"acao":"carregar"})", resposta, erro));
    EXPECT_EQ(erro, "Sem internet. A Curva ABC só funciona com internet.");
    EXPECT_FALSE(ChamarAcaoConsolidado(R"({"acao":"resumo","caixas":false})", resposta, erro));
    EXPECT_EQ(erro, "Sem internet. O consolidado só funciona com internet.");
}

}  // namespace teste_modo_demo_analise
