// The statistics, the ABC curve and the consolidated view agree with the sample shop in demo
// mode: each row of the table takes a figure a page shows and the sum of the rows it stands
// for, as the clients answer them, and, where the page counts the shop's own sales, the sum of
// those sales read straight from the shop.
#include "analytics/uconsolidado.h"
#include "analytics/ucurvaabc.h"
#include "analytics/uestat.h"
#include "core/ulojaexemplo.h"
#include "modo_demo_teste.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace teste_analise_amostra {

using namespace ov;
using namespace ov::teste;

// One comparison: what a page shows and what it must equal.
struct TConferencia {
    // Named in the failure message streamed after EXPECT_NEAR.
    std::string oque;
    double mostrado = 0;
    double esperado = 0;
};
using TConferencias = std::vector<TConferencia>;

// Everything the clients answer in demo mode, read once per case.
struct TRespostas {
    // Held by value, taken in the same Ler call as the clients' answers, so the expected sums read
    // the data they answered from.
    TLojaExemplo loja;
    // Days are whole units: hoje + 1 is the next day and hoje - 29 starts a 30-day span.
    TDateTime hoje = 0;
    TEstat estat;
    TFormasMes formasMes;
    TCurvaAbc curva;
    TLojasComp resumo;
    TLojasVenda periodo;  // the last 30 days
    // Both vectors follow resumo: index k is the k-th shop of resumo, pushed in that order by Ler.
    std::vector<TDiasVenda> historicos;
    std::vector<TCaixasLoja> caixasOntem;
};

// Cancelled sales count nothing. Callers pass the next day's start as ate, for example hoje and
// hoje + 1 for today.
double SomaVendas(const TLojaExemplo& loja, TDateTime de, TDateTime ate) {
    double soma = 0;
    for (const TVendaExemplo* v : loja.VendasEntre(de, ate))
        if (!v->cancelada) soma += v->Total();
    return soma;
}

// The 1st of dia's month, built from its year and month.
TDateTime InicioDoMes(TDateTime dia) {
    const TDataHoraCivil c = DecodificarDataHora(dia);
    TDateTime inicio = 0;
    CodificarData(c.Ano, c.Mes, 1, inicio);
    return inicio;
}

double SomaLinhas(const TLinhasQT& linhas) {
    double soma = 0;
    for (const TLinhaQT& l : linhas)
        soma += l.total;
    return soma;
}

struct TCaso {
    const char* nome;
    std::function<TConferencias(const TRespostas&)> conferir;
};

const TCaso kCasos[] = {
    {"the cards are the shop's sales of today and of the month",
     [](const TRespostas& r) {
         // The last bars of dias7 and meses6 are checked against the cards, not the shop, so they
         // rest on the first two rows.
         return TConferencias{
             {"hoje", r.estat.totalHoje, SomaVendas(r.loja, r.hoje, r.hoje + 1)},
             {"mês", r.estat.totalMes, SomaVendas(r.loja, InicioDoMes(r.hoje), r.hoje + 1)},
             {"barra de hoje", r.estat.dias7.back().total, r.estat.totalHoje},
             {"barra do mês", r.estat.meses6.back().total, r.estat.totalMes},
         };
     }},
    {"each day bar is that day's sales",
     [](const TRespostas& r) {
         TConferencias c;
         for (size_t i = 0; i < r.estat.dias7.size(); ++i) {
             // Bar 0 is six days ago: with 7 bars, i = 0 gives hoje - 6 and i = 6 gives hoje.
             const TDateTime dia = r.hoje - 6 + static_cast<double>(i);
             c.push_back({r.estat.dias7[i].label, r.estat.dias7[i].total,
                          SomaVendas(r.loja, dia, dia + 1)});
         }
         return c;
     }},
    {"a category is the sum of its products, the categories the period's sales",
     [](const TRespostas& r) {
         TConferencias c;
         // Period 1 is the month: the rows below pair categorias[1] and comissoes[1] with
         // totalMes.
         for (int p = 0; p < kPeriodosEstat; ++p) {
             double categorias = 0;
             for (size_t k = 0; k < r.estat.categorias[p].size(); ++k) {
                 c.push_back({r.estat.categorias[p][k].nome, r.estat.categorias[p][k].total,
                              SomaLinhas(r.estat.produtosCategoria[p][k])});
                 categorias += r.estat.categorias[p][k].total;
             }
             // The profit table's revenue for a period equals the sum of that period's categories.
             c.push_back(
                 {"profit revenue " + std::to_string(p), r.estat.lucro[p].receita, categorias});
         }
         c.push_back(
             {"categories of the month", SomaLinhas(r.estat.categorias[1]), r.estat.totalMes});
         return c;
     }},
    {"the profit table's totals are the sums of its rows",
     [](const TRespostas& r) {
         TConferencias c;
         for (int p = 0; p < kPeriodosEstat; ++p) {
             double receita = 0, custo = 0, lucro = 0, semCusto = 0;
             for (const TLinhaLucro& l : r.estat.lucro[p].produtos) {
                 receita += l.receita;
                 custo += l.custo;
                 lucro += l.lucro;
                 // Counts products without a cost, to match itensSemCusto.
                 semCusto += l.temCusto ? 0 : 1;
             }
             c.push_back({"receita", r.estat.lucro[p].receita, receita});
             c.push_back({"custo", r.estat.lucro[p].custoTotal, custo});
             c.push_back({"lucro", r.estat.lucro[p].lucro, lucro});
             c.push_back({"sem custo", r.estat.lucro[p].itensSemCusto, semCusto});
         }
         return c;
     }},
    {"the sellers of a product add up to the product, the commissions to the month",
     [](const TRespostas& r) {
         TConferencias c;
         // vendedoresPorProduto follows produtos by index.
         for (size_t i = 0; i < r.estat.produtos.size(); ++i)
             c.push_back({r.estat.produtos[i].nome, r.estat.produtos[i].total,
                          SomaLinhas(r.estat.vendedoresPorProduto[i].linhas)});
         double comissoes = 0;
         // Every sale of the month must be credited to some seller for these to add up to
         // totalMes.
         for (const TLinhaCom& l : r.estat.comissoes[1])
             comissoes += l.total;
         c.push_back({"commissions of the month", comissoes, r.estat.totalMes});
         return c;
     }},
    {"the month's forms are its days, and its sales",
     [](const TRespostas& r) {
         TConferencias c;
         double dias = 0;
         for (const TFormaDia& d : r.formasMes.dias)
             for (double v : d.valores)
                 dias += v;
         c.push_back({"dias", r.formasMes.total, dias});
         c.push_back({"vendas", r.formasMes.total, r.estat.totalMes});
         return c;
     }},
    {"the ABC curve is the shop's sales of the last 30 days",
     [](const TRespostas& r) {
         double soma = 0;
         for (const TItemAbc& i : r.curva.itens)
             soma += i.faturamento;
         // Thirty days: hoje - 29 through the end of hoje.
         return TConferencias{{"faturamento", soma, SomaVendas(r.loja, r.hoje - 29, r.hoje + 1)}};
     }},
    {"a shop's 30 days are its history's days, the own shop's the sample's sales",
     [](const TRespostas& r) {
         TConferencias c;
         // Days are compared as text below, which keeps their order only for a year-first form.
         const std::string de = FormatarDataIsoConsolidado(r.hoje - 29);
         for (size_t k = 0; k < r.resumo.size(); ++k) {
             double dias = 0;
             int32_t pedidos = 0;
             for (const TDiaVenda& d : r.historicos[k])
                 if (d.dia >= de) {
                     dias += d.vendas;
                     pedidos += d.pedidos;
                 }
             c.push_back({r.resumo[k].nome, r.resumo[k].vendas30, dias});
             // The summary and the period query read the same 30 days and must both equal the
             // history's sum.
             c.push_back({r.periodo[k].nome, r.periodo[k].vendas, dias});
             c.push_back({"pedidos", static_cast<double>(r.periodo[k].pedidos),
                          static_cast<double>(pedidos)});
         }
         // Shop 0 of the summary is the own shop, whose sales are the sample's.
         c.push_back({"own", r.resumo[0].vendas30, SomaVendas(r.loja, r.hoje - 29, r.hoje + 1)});
         return c;
     }},
    {"a day's shifts add up to the day, the own shop's to the sample's day",
     [](const TRespostas& r) {
         TConferencias c;
         const std::string ontem = FormatarDataIsoConsolidado(r.hoje - 1);
         for (size_t k = 0; k < r.caixasOntem.size(); ++k) {
             double turnos = 0, quebra = 0;
             for (const TCaixaLoja& t : r.caixasOntem[k].caixas) {
                 turnos += t.valorVendido;
                 // Only closed shifts add their loss; an open shift's loss is not in the day's.
                 if (!t.aberto) quebra += t.quebra;
             }
             double dia = 0;
             for (const TDiaVenda& d : r.historicos[k])
                 if (d.dia == ontem) dia = d.vendas;
             c.push_back({"turnos", r.caixasOntem[k].totalVendidoDia, turnos});
             c.push_back({"quebra", r.caixasOntem[k].quebraDia, quebra});
             c.push_back({"dia", r.caixasOntem[k].totalVendidoDia, dia});
         }
         c.push_back(
             {"own", r.caixasOntem[0].totalVendidoDia, SomaVendas(r.loja, r.hoje - 1, r.hoje)});
         return c;
     }},
};

// The shop is reset after entering demo mode and again after leaving it, so a case that moves the
// clock leaves nothing behind.
class AnaliseAmostra : public TTesteModoDemo {
protected:
    void SetUp() override {
        TTesteModoDemo::SetUp();
        ReiniciarLojaExemplo();
    }
    void TearDown() override {
        TTesteModoDemo::TearDown();
        ReiniciarLojaExemplo();
    }

    // EXPECT, not ASSERT: a failed load is reported and Ler goes on with what was filled.
    TRespostas Ler() {
        TRespostas r;
        r.loja = CopiaLojaExemplo();
        r.hoje = ObterHojeServidor();
        EXPECT_TRUE(CarregarEstatisticas(r.estat, erro));
        EXPECT_TRUE(CarregarFormasMes(FormatarDataHora(r.hoje, "yyyy-mm"), r.formasMes, erro));
        EXPECT_TRUE(CarregarCurvaAbc(r.curva, erro));
        EXPECT_TRUE(CarregarResumoLojas(r.resumo, erro));
        EXPECT_TRUE(CarregarPeriodoLojas(r.hoje - 29, r.hoje, r.periodo, erro));
        for (const TLojaComp& l : r.resumo) {
            TDiasVenda dias;
            std::string hoje;
            EXPECT_TRUE(CarregarHistoricoLoja(l.empresaId, dias, hoje, erro));
            r.historicos.push_back(std::move(dias));
            TCaixasLoja caixas;
            // Yesterday alone: the range starts and ends on hoje - 1.
            EXPECT_TRUE(CarregarCaixasLoja(l.empresaId, r.hoje - 1, r.hoje - 1, caixas, erro));
            r.caixasOntem.push_back(std::move(caixas));
        }
        return r;
    }
};

TEST_F(AnaliseAmostra, EveryTotalIsTheSumOfItsRows) {
    const TRespostas r = Ler();
    // Case 8 reads resumo and periodo by the same index; case 1 calls back() on dias7 and meses6.
    ASSERT_EQ(r.resumo.size(), r.periodo.size());
    ASSERT_FALSE(r.estat.dias7.empty());
    ASSERT_FALSE(r.estat.meses6.empty());
    for (const TCaso& caso : kCasos) {
        SCOPED_TRACE(caso.nome);
        const TConferencias conferencias = caso.conferir(r);
        // A case with no rows would pass checking nothing.
        EXPECT_FALSE(conferencias.empty());
        for (const TConferencia& c : conferencias)
            EXPECT_NEAR(c.mostrado, c.esperado, 0.005) << c.oque;
    }
}

// A later day of the same run (another server clock) tells the same story from that day.
TEST_F(AnaliseAmostra, TheFiguresFollowTheServerClock) {
    DiferencaRelogioServidor = -3.25;
    // The shop is reset after the clock moves, so the sample is read against the new server day.
    ReiniciarLojaExemplo();
    const TRespostas r = Ler();
    EXPECT_NEAR(r.estat.totalHoje, SomaVendas(r.loja, r.hoje, r.hoje + 1), 0.005);
    // The period text from its 14th character on must be the server's today: the curve's period
    // ends today.
    EXPECT_EQ(r.curva.periodo.substr(13), FormatarDataHora(r.hoje, "dd/mm/yyyy"));
    for (const TDiasVenda& dias : r.historicos)
        if (!dias.empty()) {
            // No history day lies after the server's today.
            EXPECT_LE(dias.back().dia, FormatarDataIsoConsolidado(r.hoje));
        }
}

}  // namespace teste_analise_amostra
