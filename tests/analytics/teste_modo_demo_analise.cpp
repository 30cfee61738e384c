// The analytics clients in demo mode: each answers from the sample shop, dated by the server
// clock, and not one request reaches the backend stand-ins.
#include "analytics/uconsolidado.h"
#include "analytics/uconsolidado_demo.h"
#include "analytics/ucurvaabc.h"
#include "analytics/ucurvaabc_demo.h"
#include "analytics/uestat.h"
#include "analytics/uestat_demo.h"
#include "core/udatahora.h"
#include "core/ulojaexemplo.h"
#include "core/unumeros.h"
#include "core/utexto.h"
#include "modo_demo_teste.h"

#include <gtest/gtest.h>

#include <QDate>

#include <cmath>
#include <set>
#include <string>

namespace teste_modo_demo_analise {

using namespace ov;
using namespace ov::teste;

class ModoDemoAnalise : public TTesteModoDemo {
protected:
    void SetUp() override {
        TTesteModoDemo::SetUp();
        // A server clock far from the computer's: the sample shop must follow the server. The
        // server's hour is fixed mid-afternoon, so that today has sales whatever the hour here.
        const TDateTime agora = AgoraLocal();
        DiferencaRelogioServidor = 45 + 15.0 / 24 - (agora - std::floor(agora));
        ReiniciarLojaExemplo();
    }

    void TearDown() override {
        TTesteModoDemo::TearDown();
        ReiniciarLojaExemplo();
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

    // Today's bar is today's card, this month's bar the month's card.
    EXPECT_DOUBLE_EQ(e.dias7.back().total, e.totalHoje);
    EXPECT_DOUBLE_EQ(e.meses6.back().total, e.totalMes);

    const TLojaExemplo loja = CopiaLojaExemplo();
    for (const TNomeTotal* n :
         {&e.vendedorDoMes, &e.vendedorDoAno, &e.melhorVendedorGeral, &e.melhorPagador})
        EXPECT_TRUE(n->tem && !n->nome.empty());
    // The best customers' table is headed "Total gasto (geral)": each row is everything that
    // customer ever bought, not the month's, the biggest spenders first.
    EXPECT_LE(e.topClientes.size(), 5u);
    ASSERT_FALSE(e.topClientes.empty());
    for (size_t i = 0; i < e.topClientes.size(); ++i) {
        const TLinhaQT& c = e.topClientes[i];
        EXPECT_NE(loja.Cliente(c.id), nullptr) << c.id;
        double gasto = 0;
        int compras = 0;
        for (const TVendaExemplo* v : loja.VendasEntre(0, hoje + 1))
            if (!v->cancelada && v->cliente_id == c.id) {
                gasto += v->Total();
                ++compras;
            }
        EXPECT_NEAR(c.total, gasto, 0.005) << c.nome;
        EXPECT_EQ(c.qtd, std::to_string(compras)) << c.nome;
        if (i > 0) {
            EXPECT_LE(c.total, e.topClientes[i - 1].total) << c.nome;
        }
    }
    // No customer spent more this year than the first of them ever did.
    EXPECT_GE(e.topClientes.front().total, e.clienteDoAno.total);

    for (int p = 0; p < kPeriodosEstat; ++p) {
        EXPECT_LE(e.maisVendidos[p].size(), 10u) << p;
        for (size_t i = 0; i < e.maisVendidos[p].size(); ++i) {
            const TLinhaQT& l = e.maisVendidos[p][i];
            const TProd* produto = loja.Produto(l.id);
            ASSERT_NE(produto, nullptr) << l.id;
            EXPECT_EQ(l.nome, produto->nome);
            double q = -1;
            EXPECT_TRUE(LerNumero(l.qtd, q)) << l.qtd;  // as every page writes it: 1.250,125
            if (i > 0) {
                EXPECT_LE(l.total, e.maisVendidos[p][i - 1].total);
            }
        }
        EXPECT_EQ(e.produtosCategoria[p].size(), e.categorias[p].size()) << p;
    }
    // The year and all the shop's sales hold the month; the month holds today.
    EXPECT_LE(e.totalHoje, e.totalMes);
    EXPECT_GE(e.pedidosTotal, e.pedidosMes);
    EXPECT_FALSE(e.maisVendidos[3].empty());
    EXPECT_FALSE(e.produtos.empty());
    EXPECT_EQ(e.vendedoresPorProduto.size(), e.produtos.size());
    for (int p = 0; p < kPeriodosComissao; ++p)
        for (const auto& c : e.comissoes[p])
            EXPECT_EQ(c.comissaoPct.back(), '%') << c.comissaoPct;
}

TEST_F(ModoDemoAnalise, StatisticsMovementAndForms) {
    const TDateTime hoje = ObterHojeServidor();
    const TLojaExemplo loja = CopiaLojaExemplo();
    // Yesterday's movement: what each product sold that day, none of it made up.
    TMovDia m;
    ASSERT_TRUE(CarregarMovimentoDia(FormatarDataHora(hoje - 1, "yyyy-mm-dd"), m, erro));
    EXPECT_TRUE(m.entradaLigada);
    ASSERT_FALSE(m.linhas.empty());
    double saiu = 0;
    for (const TMovLinha& l : m.linhas)
        saiu += l.saiu;
    double vendido = 0;
    for (const TVendaExemplo* v : loja.VendasEntre(hoje - 1, hoje))
        if (!v->cancelada)
            for (const TItemExemplo& i : v->itens)
                if (!i.cancelado) vendido += i.quantidade;
    EXPECT_NEAR(saiu, vendido, 0.01);
    // A day before the shop's first sale moved nothing.
    ASSERT_TRUE(CarregarMovimentoDia(FormatarDataHora(hoje - 90, "yyyy-mm-dd"), m, erro));
    EXPECT_TRUE(m.linhas.empty());

    // This month lists no day still to come.
    TFormasMes f;
    ASSERT_TRUE(CarregarFormasMes(FormatarDataHora(hoje, "yyyy-mm"), f, erro));
    for (const TFormaDia& d : f.dias) {
        EXPECT_LE(d.dia, FormatarDataHora(hoje, "yyyy-mm-dd"));
        EXPECT_EQ(d.dia.substr(0, 7), FormatarDataHora(hoje, "yyyy-mm"));
    }
    // Yesterday's month: its days add up to its forms, its forms to its total.
    ASSERT_TRUE(CarregarFormasMes(FormatarDataHora(hoje - 1, "yyyy-mm"), f, erro));
    ASSERT_FALSE(f.formas.empty());
    ASSERT_FALSE(f.dias.empty());
    double soma = 0;
    for (const TFormaLin& forma : f.formas)
        soma += forma.total;
    EXPECT_NEAR(f.total, soma, 0.005);
    for (const TFormaDia& d : f.dias)
        ASSERT_EQ(d.valores.size(), f.formas.size());
    for (size_t j = 0; j < f.formas.size(); ++j) {
        double doDia = 0;
        for (const TFormaDia& d : f.dias)
            doDia += d.valores[j];
        EXPECT_NEAR(doDia, f.formas[j].total, 0.005) << f.formas[j].forma;
    }
    // A month the shop did not trade in has nothing.
    ASSERT_TRUE(CarregarFormasMes(FormatarDataHora(hoje - 120, "yyyy-mm"), f, erro));
    EXPECT_TRUE(f.formas.empty());
    EXPECT_EQ(f.total, 0);
}

TEST_F(ModoDemoAnalise, AbcCurve) {
    TCurvaAbc c;
    ASSERT_TRUE(CarregarCurvaAbc(c, erro));
    const TDateTime hoje = ObterHojeServidor();
    const TLojaExemplo loja = CopiaLojaExemplo();
    EXPECT_EQ(c.periodo, FormatarDataHora(hoje - 29, "dd/mm/yyyy") + " a " +
                             FormatarDataHora(hoje, "dd/mm/yyyy"));
    EXPECT_EQ(c.catalogo, static_cast<int32_t>(loja.produtos.size()));
    EXPECT_EQ(c.semNomeVendas, 0);
    EXPECT_EQ(c.itens_vendidos, static_cast<int32_t>(c.itens.size()));
    ASSERT_GT(c.itens.size(), 10u);
    std::string classes;
    std::set<std::string> ids;
    for (size_t i = 0; i < c.itens.size(); ++i) {
        const TItemAbc& item = c.itens[i];
        const TProd* produto = loja.Produto(item.produto_id);
        ASSERT_NE(produto, nullptr) << item.produto_id;
        EXPECT_TRUE(ids.insert(item.produto_id).second);
        EXPECT_EQ(item.nome, produto->nome);
        EXPECT_EQ(item.por_peso, produto->vendido_por_peso);
        EXPECT_GT(item.cupons, 0);
        if (i > 0) {
            EXPECT_LE(item.faturamento, c.itens[i - 1].faturamento);
            EXPECT_GE(item.acumulado_pct, c.itens[i - 1].acumulado_pct);
        }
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
    const TLojaExemplo loja = CopiaLojaExemplo();
    TLojasComp resumo;
    ASSERT_TRUE(CarregarResumoLojas(resumo, erro));
    ASSERT_EQ(resumo.size(), 3u);
    std::set<std::string> ids, nomes;
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(resumo[i].empresaId.size(), 36u);
        EXPECT_TRUE(ids.insert(resumo[i].empresaId).second);
        EXPECT_EQ(resumo[i].ehPropria, i == 0);
        EXPECT_TRUE(nomes.insert(resumo[i].nome).second) << resumo[i].nome;
        EXPECT_GT(resumo[i].vendas30, 0);
        EXPECT_EQ(resumo[i].temVariacao, resumo[i].vendasMesAnterior > 0);
        if (resumo[i].temVariacao)
            EXPECT_DOUBLE_EQ(resumo[i].variacaoPct,
                             (resumo[i].vendas30 - resumo[i].vendasMesAnterior) /
                                 resumo[i].vendasMesAnterior * 100);
        else
            EXPECT_EQ(resumo[i].variacaoPct, 0);
    }
    EXPECT_EQ(resumo[0].nome, loja.nome);
    // The newest shop has no 30 days before to compare with.
    EXPECT_FALSE(resumo[2].temVariacao);

    TLojasVenda periodo;
    const TDateTime hoje = ObterHojeServidor();
    ASSERT_TRUE(CarregarPeriodoLojas(hoje - 29, hoje, periodo, erro));
    ASSERT_EQ(periodo.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(periodo[i].empresaId, resumo[i].empresaId);
        EXPECT_EQ(periodo[i].ehPropria, i == 0);
        EXPECT_GT(periodo[i].pedidos, 0);
        EXPECT_DOUBLE_EQ(periodo[i].vendas, resumo[i].vendas30);
    }

    // Yesterday's shifts of the own shop are the sample shop's, with its sales.
    TCaixasLoja caixas;
    ASSERT_TRUE(CarregarCaixasLoja(resumo[0].empresaId, hoje - 1, hoje - 1, caixas, erro));
    EXPECT_TRUE(caixas.carregado);
    size_t turnos = 0;
    for (const TTurnoExemplo& t : loja.turnos)
        if (SoData(t.aberto_em) == hoje - 1) ++turnos;
    ASSERT_EQ(caixas.caixas.size(), turnos);
    EXPECT_EQ(caixas.caixasFechados + caixas.caixasAbertos, static_cast<int32_t>(turnos));
    double vendido = 0;
    for (const TCaixaLoja& c : caixas.caixas) {
        vendido += c.valorVendido;
        EXPECT_EQ(SoData(c.abertoEm), hoje - 1);
        EXPECT_EQ(c.aberto, c.fechadoEm == 0);
        EXPECT_FALSE(c.vendedorNome.empty());
    }
    EXPECT_NEAR(caixas.totalVendidoDia, vendido, 0.005);

    ASSERT_TRUE(CarregarCaixasLoja("outra", hoje, hoje, caixas, erro));
    EXPECT_FALSE(caixas.carregado);
}

TEST_F(ModoDemoAnalise, ConsolidatedHistoryEndsToday) {
    TLojasComp resumo;
    ASSERT_TRUE(CarregarResumoLojas(resumo, erro));
    ASSERT_EQ(resumo.size(), 3u);
    TDiasVenda dias;
    std::string hoje;
    ASSERT_TRUE(CarregarHistoricoLoja(resumo[0].empresaId, dias, hoje, erro));
    const TDateTime hojeServidor = ObterHojeServidor();
    EXPECT_EQ(hoje, FormatarDataIsoConsolidado(hojeServidor));
    ASSERT_GE(dias.size(), 50u);
    for (size_t i = 1; i < dias.size(); ++i)
        EXPECT_LT(dias[i - 1].dia, dias[i].dia);
    EXPECT_LE(dias.back().dia, hoje);
    EXPECT_GE(dias.front().dia, FormatarDataIsoConsolidado(hojeServidor - 60));
    // The derived shops tell the same days, smaller; the newest only its last 30 days.
    TDiasVenda filial;
    ASSERT_TRUE(CarregarHistoricoLoja(resumo[2].empresaId, filial, hoje, erro));
    ASSERT_FALSE(filial.empty());
    EXPECT_GE(filial.front().dia, FormatarDataIsoConsolidado(hojeServidor - 29));
    EXPECT_LT(filial.back().vendas, dias.back().vendas + 0.005);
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
