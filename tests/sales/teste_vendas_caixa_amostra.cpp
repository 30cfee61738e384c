// The sales and cash pages of demo mode tell the sample shop's story and agree with themselves:
// each list's count and total is the sum of the rows behind it, as the clients answer them and
// as the shop holds them; a shift's list row, its detail and its report show the same figures;
// the period asked filters the rows; a change to the shop shows on every page that reads it.
#include "core/ucaixa.h"
#include "core/ulojaexemplo.h"
#include "core/unumeros.h"
#include "core/utexto.h"
#include "modo_demo_teste.h"
#include "sales/ucaixadet.h"
#include "sales/ucaixarel.h"
#include "sales/uvendas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace teste_vendas_caixa_amostra {

using namespace ov;
using namespace ov::teste;

// Everything the two pages would show for the last seven days, read through the clients.
struct TSemana {
    // The shop as it stood when the week was read, so the cases can check each client answer
    // against the shop's own sales, through VendasEntre and VendasDoTurno.
    TLojaExemplo loja;
    // Whole-day values set by LerSemana: fim is the day after the server's today and inicio is
    // seven days before fim, so today is inside the week.
    TDateTime inicio = 0, fim = 0;
    TVendas vendas;
    TTurnos turnos;
    // LerSemana creates an entry through operator[] for every listed shift, even when loading its
    // detail fails, so .at(t.id) in the cases finds every shift of turnos.
    std::map<std::string, TCxDet> detalhes;  // by shift id
    // Keyed like detalhes and filled in the same loop, so each listed shift has an entry here too.
    std::map<std::string, TMovs> movimentos;
};

// The report's value written right of a label ("" when the label is not there).
std::string ValorNoRelatorio(const TItens& itens, const std::string& rotulo) {
    // Writing i + 1 < size keeps the label's neighbour in range, and on an empty list the loop
    // does not run, where size() - 1 would wrap around.
    for (size_t i = 0; i + 1 < itens.size(); ++i)
        if (itens[i].Tipo == 0 && itens[i].Texto == rotulo) return itens[i + 1].Texto;
    return {};
}

// A whole-text match on Tipo 0 items only, so a line that merely contains the text does not count.
bool TemNoRelatorio(const TItens& itens, const std::string& texto) {
    for (const TItem& item : itens)
        if (item.Tipo == 0 && item.Texto == texto) return true;
    return false;
}

// One named check over a week that has already been read; the name goes into SCOPED_TRACE so a
// failure shows which check broke.
struct TCaso {
    const char* nome;
    std::function<void(const TSemana&)> conferir;
};

// Every case receives the same TSemana by const reference, so the order of the cases does not
// change what each one sees.
const TCaso kCasos[] = {
    {"the sales list's count and total are its rows' and the shop's",
     [](const TSemana& s) {
         int n = 0, esperadas = 0;
         double total = 0, esperado = 0;
         // ContaComoVenda picks the list rows that count, while the shop side counts its sales in
         // the range that are not cancelled, so both filters must choose the same sales.
         for (const TVenda& v : s.vendas)
             if (ContaComoVenda(v)) {
                 ++n;
                 total += v.total;
             }
         // The same inicio and fim that were passed to CarregarVendas, so both sides cover the
         // same days.
         for (const TVendaExemplo* v : s.loja.VendasEntre(s.inicio, s.fim))
             if (!v->cancelada) {
                 ++esperadas;
                 esperado += v->Total();
             }
         EXPECT_GT(n, 0);
         EXPECT_EQ(n, esperadas);
         // A tolerance of 0.005 is half a cent, so the two totals must agree to the cent.
         EXPECT_NEAR(total, esperado, 0.005);
     }},
    {"each sale's total is the sum of its items, and it opens as itself",
     [](const TSemana& s) {
         for (const TVenda& v : s.vendas) {
             double itens = 0;
             for (const TItemVenda& i : v.itens)
                 itens += ArredondarAoCentavo(i.quantidade * i.preco);
             EXPECT_NEAR(itens, v.total, 0.005) << v.id;
             TVenda aberta;
             std::string erro;
             // An ASSERT inside the lambda ends only this case, at the first sale that cannot be
             // opened.
             ASSERT_TRUE(CarregarVenda(v.id, aberta, erro)) << erro;
             EXPECT_EQ(aberta.id_curto, v.id_curto);
             EXPECT_DOUBLE_EQ(aberta.total, v.total);
             EXPECT_EQ(aberta.cliente_nome, v.cliente_nome);
         }
     }},
    {"the shifts' total and count are the sales list's",
     [](const TSemana& s) {
         int n = 0, vendas = 0;
         double total = 0, soma = 0;
         for (const TTurno& t : s.turnos) {
             // The shifts cover the same range as the sales list, so their counted sales and
             // totals must add up to the counted rows.
             n += t.qtd_vendas;
             total += t.total_vendas;
         }
         for (const TVenda& v : s.vendas)
             if (ContaComoVenda(v)) {
                 ++vendas;
                 soma += v.total;
             }
         EXPECT_EQ(n, vendas);
         // This check allows a full cent, because many shift totals are added here.
         EXPECT_NEAR(total, soma, 0.01);
     }},
    {"a shift's sums per payment form add up to its total",
     [](const TSemana& s) {
         for (const TTurno& t : s.turnos) {
             double formas = 0;
             for (const TFormaSoma& f : t.formas)
                 formas += f.total;
             // The sums per payment form must give the shift's own total, checked shift by shift.
             EXPECT_NEAR(formas, t.total_vendas, 0.005) << t.id;
         }
     }},
    {"a shift's detail shows the list row's figures",
     [](const TSemana& s) {
         for (const TTurno& t : s.turnos) {
             const TCxDet& d = s.detalhes.at(t.id);
             EXPECT_EQ(d.caixaNumero, t.caixa_numero);
             EXPECT_EQ(d.vendedorNome, t.vendedor_nome);
             EXPECT_EQ(d.aberto, t.aberto);
             EXPECT_EQ(d.qtdVendas, t.qtd_vendas);
             EXPECT_DOUBLE_EQ(d.valorVendas, t.total_vendas);
             EXPECT_DOUBLE_EQ(d.valorAbertura, t.valor_abertura);
             EXPECT_EQ(d.vendasCanceladasQtd, t.qtd_canceladas);
             EXPECT_DOUBLE_EQ(d.vendasCanceladasValor, t.valor_canceladas);
             EXPECT_EQ(d.temInformado, t.tem_informado);
             if (t.tem_informado) {
                 // The gap is checked only for a shift whose count was entered, where informado
                 // minus esperado must equal CalcularDiferencaTurno.
                 EXPECT_NEAR(d.informado - d.esperado, CalcularDiferencaTurno(t), 0.005);
             }
             // The sizes are asserted before indexing, so the loop below never reads past the
             // shorter vector.
             ASSERT_EQ(d.linhasFechamento.size(), t.linhas.size()) << t.id;
             double difLinhas = 0;
             // Closing lines are compared by position, so their order must match as well as their
             // content.
             for (size_t i = 0; i < t.linhas.size(); ++i) {
                 EXPECT_EQ(d.linhasFechamento[i].forma, t.linhas[i].forma);
                 EXPECT_DOUBLE_EQ(d.linhasFechamento[i].esperado, t.linhas[i].esperado);
                 EXPECT_DOUBLE_EQ(d.linhasFechamento[i].informado, t.linhas[i].informado);
                 difLinhas += d.linhasFechamento[i].diferenca;
             }
             // The per-line differences must add up to the shift's difference even when
             // temInformado is false.
             EXPECT_NEAR(difLinhas, CalcularDiferencaTurno(t), 0.005) << t.id;
         }
     }},
    {"a shift's detail per payment form adds up to its sales",
     [](const TSemana& s) {
         for (const auto& [id, d] : s.detalhes) {
             // Eight payment forms; a form the detail reports but this sum leaves out would break
             // the check as soon as a sale uses it.
             const double formas = d.totalDinheiro + d.totalCartaoDebito + d.totalCartaoCredito +
                                   d.totalPix + d.totalVoucher + d.totalBoleto + d.totalCaderneta +
                                   d.totalCarteira;
             EXPECT_NEAR(formas, d.valorVendas, 0.01) << id;
         }
     }},
    {"a shift's expected cash is float, cash sales and its movements",
     [](const TSemana& s) {
         for (const TTurno& t : s.turnos) {
             const TCxDet& d = s.detalhes.at(t.id);
             // E.g. a float of 100 + 250 in cash − 80 withdrawn + 50 added − 20 in expenses gives
             // an expected 300.
             EXPECT_NEAR(d.esperado,
                         d.valorAbertura + d.totalDinheiro - d.totalSangrias + d.totalReforcos -
                             d.totalDespesas,
                         0.005)
                 << t.id;
             double sangrias = 0, reforcos = 0, despesas = 0;
             // The tipo strings are compared exactly, and a movement of any other tipo adds to
             // none of the three sums.
             for (const TMovCaixa& m : s.movimentos.at(t.id)) {
                 if (m.tipo == "sangria") sangrias += m.valor;
                 if (m.tipo == "reforco") reforcos += m.valor;
                 if (m.tipo == "despesa") despesas += m.valor;
             }
             EXPECT_NEAR(d.totalSangrias, sangrias, 0.005);
             EXPECT_NEAR(d.totalReforcos, reforcos, 0.005);
             EXPECT_NEAR(d.totalDespesas, despesas, 0.005);
         }
     }},
    {"a shift's cancellations are its cancelled sales and items",
     [](const TSemana& s) {
         for (const auto& [id, d] : s.detalhes) {
             double vendas = 0, itens = 0;
             // Each cancelled sale must carry a reason, and its value must be its lines rounded
             // one by one, as the list does for live sales.
             for (const TCxVendaCanc& v : d.vendas) {
                 vendas += v.valor;
                 double linhas = 0;
                 for (const TCxItemVenda& i : v.itens)
                     linhas += ArredondarAoCentavo(i.quantidade * i.preco);
                 EXPECT_NEAR(linhas, v.valor, 0.005) << id;
                 EXPECT_FALSE(v.motivo.empty());
             }
             for (const TCxItemCanc& i : d.itens)
                 itens += i.valor;
             EXPECT_EQ(static_cast<int>(d.vendas.size()), d.vendasCanceladasQtd);
             EXPECT_NEAR(vendas, d.vendasCanceladasValor, 0.005) << id;
             EXPECT_EQ(static_cast<int>(d.itens.size()), d.itensCanceladosQtd);
             EXPECT_NEAR(itens, d.itensCanceladosValor, 0.005) << id;
             int canceladas = 0;
             // Adding the bool counts 1 for each cancelled sale that the shop holds for this
             // shift.
             for (const TVendaExemplo* v : s.loja.VendasDoTurno(id))
                 canceladas += v->cancelada;
             EXPECT_EQ(d.vendasCanceladasQtd, canceladas);
         }
     }},
    {"a shift's report prints the detail's figures",
     [](const TSemana& s) {
         for (const TTurno& t : s.turnos) {
             const TCxDet& d = s.detalhes.at(t.id);
             TRelatorio rel;
             std::string erro;
             // The report is built from the list row t, while its figures are checked against the
             // detail, so this ties all three views together.
             ASSERT_TRUE(ComporRelatorioCaixa(rel, t, erro)) << erro;
             const TItens& itens = rel.ItensRelatorio;
             // The count is part of the label, e.g. "Itens cancelados (2)", so a wrong count finds
             // no label, returns "", and fails the check.
             EXPECT_EQ(ValorNoRelatorio(itens, "Itens cancelados (" +
                                                   std::to_string(d.itensCanceladosQtd) + ")"),
                       "-R$ " + FormatarMoeda(d.itensCanceladosValor))
                 << t.id;
             EXPECT_EQ(ValorNoRelatorio(itens, "Vendas canceladas (" +
                                                   std::to_string(d.vendasCanceladasQtd) + ")"),
                       "-R$ " + FormatarMoeda(d.vendasCanceladasValor));
             EXPECT_EQ(ValorNoRelatorio(itens, "Vendas em dinheiro"),
                       "R$ " + FormatarMoeda(d.totalDinheiro));
             EXPECT_EQ(ValorNoRelatorio(itens, "TOTAL RETIRADAS"),
                       "-R$ " + FormatarMoeda(d.totalSangrias));
             EXPECT_EQ(ValorNoRelatorio(itens, "TOTAL DESPESAS"),
                       "-R$ " + FormatarMoeda(d.totalDespesas));
             // The sales count appears as its own text, e.g. "14 venda(s)", so it is looked up as
             // a label rather than as a value.
             EXPECT_TRUE(TemNoRelatorio(itens, std::to_string(d.qtdVendas) + " venda(s)"));
             if (d.temInformado) {
                 double esperado = 0;
                 for (const TCxLinhaFech& l : d.linhasFechamento)
                     esperado += l.esperado;
                 EXPECT_EQ(ValorNoRelatorio(itens, "TOTAL EM CAIXA"),
                           "R$ " + FormatarMoeda(ArredondarAoCentavo(esperado)));
             }
         }
     }},
};

class VendasCaixaAmostra : public TTesteModoDemo {
protected:
    // The shop is reset after the base setup and again before the base teardown, so edits made by
    // one test never reach the next.
    void SetUp() override {
        TTesteModoDemo::SetUp();
        ReiniciarLojaExemplo();
    }
    void TearDown() override {
        ReiniciarLojaExemplo();
        TTesteModoDemo::TearDown();
    }

    // Loads use EXPECT, so every load is attempted even after a failure, and a failed load leaves
    // its field at its default.
    TSemana LerSemana() {
        TSemana s;
        s.loja = CopiaLojaExemplo();
        // Taking tomorrow as the end puts today's sales inside the week.
        s.fim = ObterHojeServidor() + 1;
        s.inicio = s.fim - 7;
        EXPECT_TRUE(CarregarVendas(s.inicio, s.fim, s.vendas, erro)) << erro;
        EXPECT_TRUE(CarregarTurnos(s.inicio, s.fim, s.turnos, erro)) << erro;
        for (const TTurno& t : s.turnos) {
            std::string mensagem;
            EXPECT_TRUE(CarregarDetalheCaixa(t.id, s.detalhes[t.id], mensagem)) << mensagem;
            EXPECT_TRUE(CarregarMovimentosDetalhe(t.id, s.movimentos[t.id], erro)) << erro;
        }
        return s;
    }
};

TEST_F(VendasCaixaAmostra, EveryListAgreesWithItsRows) {
    const TSemana semana = LerSemana();
    // With no shifts, most cases would loop over nothing and pass without checking anything.
    ASSERT_FALSE(semana.turnos.empty());
    for (const TCaso& caso : kCasos) {
        SCOPED_TRACE(caso.nome);
        caso.conferir(semana);
    }
}

TEST_F(VendasCaixaAmostra, ThePeriodAskedFiltersTheRows) {
    const TDateTime hoje = ObterHojeServidor();
    // Today, yesterday and a day twelve days back, each asked as a one-day range.
    for (const TDateTime dia : {hoje, hoje - 1, hoje - 12}) {
        TVendas vendas;
        ASSERT_TRUE(CarregarVendas(dia, dia + 1, vendas, erro));
        if (dia < hoje) {
            EXPECT_FALSE(vendas.empty());  // today's may not have started yet
        }
        for (const TVenda& v : vendas)
            EXPECT_EQ(SoData(v.criado_em), dia) << v.id;
        TTurnos turnos;
        ASSERT_TRUE(CarregarTurnos(dia, dia + 1, turnos, erro));
        int vendasDosTurnos = 0;
        for (const TTurno& t : turnos) {
            EXPECT_EQ(SoData(t.aberto_em), dia) << t.id;
            // The sales list returns cancelled rows as well, so every row should be a counted or a
            // cancelled sale of one of that day's shifts.
            vendasDosTurnos += t.qtd_vendas + t.qtd_canceladas;
        }
        EXPECT_EQ(vendasDosTurnos, static_cast<int>(vendas.size()));
    }
    // Before the shop's first day and tomorrow there is nothing.
    TVendas vendas;
    // A window 300 to 400 days back holds nothing, which shows the filter also works at the far
    // end.
    ASSERT_TRUE(CarregarVendas(hoje - 400, hoje - 300, vendas, erro));
    EXPECT_TRUE(vendas.empty());
    TTurnos turnos;
    ASSERT_TRUE(CarregarTurnos(hoje + 1, hoje + 2, turnos, erro));
    EXPECT_TRUE(turnos.empty());
}

TEST_F(VendasCaixaAmostra, ASaleCancelledInTheShopShowsOnEveryPage) {
    const TDateTime hoje = ObterHojeServidor();
    // The newest sale of yesterday that still counts, and its shift.
    std::string vendaId, turnoId;
    double valor = 0;
    // Each match overwrites the last one, so the test uses the last matching sale that VendasEntre
    // returns; sales on caderneta are skipped.
    LerLojaExemplo([&](const TLojaExemplo& loja) {
        for (const TVendaExemplo* v : loja.VendasEntre(hoje - 1, hoje))
            if (!v->cancelada && !v->NaCaderneta()) {
                vendaId = v->id;
                turnoId = v->turno_id;
                valor = v->Total();
            }
    });
    ASSERT_FALSE(vendaId.empty());
    // The shift keeps the id that matched; if none matches it stays default and the ASSERT_EQ
    // fails, which ends only this lambda.
    auto turnoDe = [&](TTurno& turno) {
        TTurnos turnos;
        ASSERT_TRUE(CarregarTurnos(hoje - 1, hoje, turnos, erro));
        for (const TTurno& t : turnos)
            if (t.id == turnoId) turno = t;
        ASSERT_EQ(turno.id, turnoId);
    };
    TTurno antes;
    turnoDe(antes);

    AlterarLojaExemplo([&](TLojaExemplo& loja) {
        for (TVendaExemplo& v : loja.vendas)
            if (v.id == vendaId) {
                v.cancelada = true;
                v.motivo_cancelamento = "Cliente desistiu da compra";
                // The value 5.0 / 1440 is five minutes in days, so the cancellation comes after
                // the sale.
                v.cancelada_em = v.quando + 5.0 / 1440;
            }
    });

    TVenda venda;
    ASSERT_TRUE(CarregarVenda(vendaId, venda, erro));
    EXPECT_TRUE(venda.cancelado);
    EXPECT_EQ(venda.status_texto, "Cancelada");
    EXPECT_EQ(venda.motivo_cancelamento, "Cliente desistiu da compra");
    TTurno depois;
    turnoDe(depois);
    // The sale moves from counted to cancelled in the same shift, so one count falls by one as the
    // other rises by one, and the total drops by its value.
    EXPECT_EQ(depois.qtd_vendas, antes.qtd_vendas - 1);
    EXPECT_NEAR(depois.total_vendas, antes.total_vendas - valor, 0.005);
    EXPECT_EQ(depois.qtd_canceladas, antes.qtd_canceladas + 1);
    TCxDet d;
    std::string mensagem;
    ASSERT_TRUE(CarregarDetalheCaixa(turnoId, d, mensagem));
    EXPECT_EQ(d.qtdVendas, depois.qtd_vendas);
    EXPECT_EQ(d.vendasCanceladasQtd, depois.qtd_canceladas);
    bool listada = false;
    // The detail's cancelled list must hold a row with this reason and, within half a cent, the
    // value of the sale.
    for (const TCxVendaCanc& c : d.vendas)
        listada = listada ||
                  (c.motivo == "Cliente desistiu da compra" && std::fabs(c.valor - valor) < 0.005);
    EXPECT_TRUE(listada);
}

}  // namespace teste_vendas_caixa_amostra
