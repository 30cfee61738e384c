// The consolidated page: period bounds and typed dates, months, projection and verdict, cash
// lines, layout, and the page over the loopback stand-in with a fixed server day.
#include "analytics/uconsolidadopg.h"
#include "backend_teste.h"
#include "core/uapi.h"
#include "core/ulojaexemplo.h"
#include "modo_demo_teste.h"
#include "widgets/ubarraperiodo.h"
#include "widgets/ucalendario.h"
#include "widgets/ucontroles.h"
#include "widgets/ulistamod.h"
#include "widgets/upainel.h"
#include "widgets/upainellateral.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace teste_uconsolidadopg {

using namespace ov;
using namespace ov::teste;

// The same consolidated path the client tests use. Every page action here posts to it and is told
// apart by its "acao" member.
const std::string kCaminhoConsol = "/api/pdv/consolidado";

// Variations always carry a sign and one decimal with a comma (0 gives "+0,0%"). Below 1000 a
// count is rounded to an integer, and from 1000 it is shown in thousands with one decimal: 12345
// becomes "12,3 mil".
TEST(TextosConsolidado, VariationThousandsAndTypedDates) {
    EXPECT_EQ(FormatarVariacao(12.34), QStringLiteral("+12,3%"));
    EXPECT_EQ(FormatarVariacao(-4), QStringLiteral("-4,0%"));
    EXPECT_EQ(FormatarVariacao(0), QStringLiteral("+0,0%"));
    EXPECT_EQ(FormatarMilhar(950.4), QStringLiteral("950"));
    EXPECT_EQ(FormatarMilhar(12345), QStringLiteral("12,3 mil"));
    EXPECT_EQ(FormatarMilhar(1000), QStringLiteral("1,0 mil"));

    // A typed date must be exactly dd/mm/yyyy, ten characters, a real calendar day, with a year
    // from 2000 to 2100 by these cases.
    const struct {
        const char* Texto;
        bool Ok;
    } datas[] = {
        {"01/01/2025", true},  {"29/02/2024", true},   {"01/01/2100", true},
        {"1/01/2025", false},  // nine characters
        {"01/01/1999", false}, {"01/01/2101", false},  {"31/02/2026", false},
        {"aa/01/2025", false}, {"01/01/20255", false}, {"", false},
    };
    for (const auto& d : datas) {
        TDateTime v = 0;
        EXPECT_EQ(LerDataConsolidado(QString::fromUtf8(d.Texto), v), d.Ok) << d.Texto;
    }

    // 01/01/2025 to 02/01/2026 spans 366 days and passes, one day more fails. Format errors in
    // either field are reported before the span is checked, as the 1999 case shows.
    const struct {
        const char* De;
        const char* Ate;
        const char* Mensagem;
    } periodos[] = {
        {"01/01/2025", "02/01/2026", ""},  // 366 days apart
        {"01/01/2025", "03/01/2026", "Escolha no máximo um ano por busca."},
        {"10/03/2026", "09/03/2026", "A data final não pode ser antes da inicial."},
        {"10/03/2026", "10/03/2026", ""},
        {"01/01/1999", "10/03/2026", "Digite as duas datas no formato dd/mm/aaaa."},
        {"10/03/2026", "1/03/2026", "Digite as duas datas no formato dd/mm/aaaa."},
    };
    for (const auto& p : periodos) {
        // Both start at -1, so the loop does not depend on what a failed validation leaves in
        // them.
        TDateTime inicio = -1, fim = -1;
        EXPECT_EQ(
            ValidarPeriodoDigitado(QString::fromUtf8(p.De), QString::fromUtf8(p.Ate), inicio, fim),
            QString::fromUtf8(p.Mensagem))
            << p.De << " " << p.Ate;
    }
    TDateTime inicio = 0, fim = 0;
    ASSERT_TRUE(ValidarPeriodoDigitado(QStringLiteral("01/03/2026"), QStringLiteral("05/03/2026"),
                                       inicio, fim)
                    .isEmpty());
    EXPECT_EQ(inicio, DataHoraTeste(2026, 3, 1));
    // The typed end 05/03 becomes 06/03 at midnight, so the period ends just after its last day.
    EXPECT_EQ(fim, DataHoraTeste(2026, 3, 6));
}

// With hoje at 10/03/2026 15:30: preset 0 is today, 1 is yesterday, 2 is seven days counting today
// (04/03 to 10/03), 3 is thirty days (20 days of February from the 9th plus 10 of March), and an
// unknown preset 9 gives the same bounds as 3.
TEST(TextosConsolidado, PresetBoundsAndStatusLabel) {
    const TDateTime hoje = DataHoraTeste(2026, 3, 10, 15, 30);
    const struct {
        int Periodo;
        const char* Status;
    } casos[] = {
        {0, "10/03/2026"},         {1, "09/03/2026"},         {2, "04/03 a 10/03/2026"},
        {3, "09/02 a 10/03/2026"}, {9, "09/02 a 10/03/2026"},
    };
    for (const auto& c : casos) {
        TDateTime inicio = 0, fim = 0;
        LimitesPeriodoPadrao(c.Periodo, hoje, inicio, fim);
        // A one-day period shows a single date, and a longer one shows "dd/mm a dd/mm/yyyy".
        EXPECT_EQ(TextoPeriodo(inicio, fim), QString::fromUtf8(c.Status)) << c.Periodo;
    }
}

// Days of a month: the sales of days 'de' to 'ate' of yyyy-mm, one per day.
void Dias(TDiasVenda& dias, const char* mes, int de, int ate, double vendas) {
    for (int d = de; d <= ate; ++d) {
        char t[16];
        // %.2d pads the day, so "2026-03" and 4 give "2026-03-04". Each day gets 2 orders.
        std::snprintf(t, sizeof t, "%s-%.2d", mes, d);
        dias.push_back({t, vendas, 2});
    }
}

TEST(MesesConsolidado, ProjectionBestWorstAndVerdict) {
    // The 3rd: too early to project; the current row shows no variation.
    {
        TDiasVenda dias;
        Dias(dias, "2026-01", 1, 31, 100);
        Dias(dias, "2026-02", 1, 28, 100);
        Dias(dias, "2026-03", 1, 2, 100);
        // MontarMeses lists four months ending at the month of the given today: m[0] is three
        // months back, m[3] is the current one.
        const TMesesVenda m = MontarMeses(dias, "2026-03-03");
        EXPECT_EQ(m[0].chave, "2025-12");
        EXPECT_EQ(m[0].rotulo, QStringLiteral("dezembro 2025"));
        EXPECT_EQ(m[3].abreviacao, QStringLiteral("mar"));
        EXPECT_EQ(m[3].diasContados, 2);
        EXPECT_FALSE(m[3].temProjecao);
        // December has no day at all, so it is incomplete with zero sales.
        EXPECT_TRUE(m[0].incompleto);  // no day at all
        EXPECT_EQ(m[0].vendas, 0);
        const TVereditoMeses v = CalcularVeredito(m);
        EXPECT_EQ(v.texto, QStringLiteral("Ainda é cedo no mês para projetar — a projeção aparece "
                                          "a partir do 4º dia."));
        EXPECT_TRUE(v.veredito.isEmpty());
        EXPECT_TRUE(LinhaMesConsolidado(m, 3, v).variacao.isEmpty());
        // February's variation compares with January: 28 days of 100 against 31 days of 100.
        EXPECT_EQ(LinhaMesConsolidado(m, 2, v).variacao,
                  FormatarVariacao((2800.0 / 3100.0 - 1) * 100));
    }
    // The 4th: n = 3; today's own sales stay out of the projection.
    {
        TDiasVenda dias;
        Dias(dias, "2026-03", 1, 4, 100);
        // On the 4th, three earlier days give n = 3. Today's sale counts in vendas (400), but the
        // projection uses 300 plus its daily average 100 times the 28 remaining days, 3100.
        const TMesesVenda m = MontarMeses(dias, "2026-03-04");
        EXPECT_TRUE(m[3].temProjecao);
        EXPECT_EQ(m[3].vendas, 400);
        EXPECT_DOUBLE_EQ(m[3].projecao, 300 + 300.0 / 3 * (31 - 3));
    }

    // Melhor and Pior index the past months (0 is December), -1 when there is none. By these cases
    // r = projection / average of the complete past months - 1 gives "Excelente" at 0.1 or more,
    // "Abaixo" at -0.1 or less, and "Na média" between.
    struct TCaso {
        const char* Nome;
        double Vendas[3];    // past months, oldest first
        int PrimeiroDia[3];  // first day with sales
        double Projecao;     // wanted projection of March (its days before the 11th)
        int Melhor, Pior;
        const char* Veredito;
        const char* Texto;
    };
    // Examples: with 1000, 1300 and 700 the average is 1000, so 1100 is exactly +10%. "começou no
    // dia 6" drops the incomplete 5000 December from both the average (1100) and the best and
    // worst. A tie for best goes to the older month. Only a projection strictly above the best
    // month gets the "passa" text.
    const TCaso casos[] = {
        {"passa o melhor",
         {1000, 2000, 1500},
         {1, 1, 1},
         3100,
         1,
         0,
         "Excelente",
         "No ritmo de hoje, mar passa jan e vira o melhor mês."},
        {"igual ao melhor não passa",
         {1000, 2000, 1500},
         {1, 1, 1},
         2000,
         1,
         0,
         "Excelente",
         "No ritmo de hoje, fecha 33% acima da média dos meses anteriores."},
        {"r exatamente 0,1",
         {1000, 1300, 700},
         {1, 1, 1},
         1100,
         1,
         2,
         "Excelente",
         "No ritmo de hoje, fecha 10% acima da média dos meses anteriores."},
        {"r exatamente -0,1",
         {1000, 1000, 1000},
         {1, 1, 1},
         900,
         0,
         0,
         "Abaixo",
         "No ritmo de hoje, fecha 10% abaixo da média dos meses anteriores."},
        {"na média",
         {1000, 1300, 700},
         {1, 1, 1},
         1050,
         1,
         2,
         "Na média",
         "No ritmo de hoje, fecha parecido com os meses anteriores."},
        {"um mês só",
         {0, 0, 1000},
         {1, 1, 1},
         2000,
         -1,
         -1,
         "Excelente",
         "No ritmo de hoje, fecha 100% acima da média dos meses anteriores."},
        {"começou no dia 6",
         {5000, 1000, 1200},
         {6, 1, 1},
         1100,
         2,
         1,
         "Na média",
         "No ritmo de hoje, fecha parecido com os meses anteriores."},
        {"empate fica com o mais antigo",
         {1000, 1000, 500},
         {1, 1, 1},
         800,
         0,
         2,
         "Na média",
         "No ritmo de hoje, fecha parecido com os meses anteriores."},
    };
    const char* const mesesPassados[3] = {"2025-12", "2026-01", "2026-02"};
    const int diasMeses[3] = {31, 31, 28};
    for (const TCaso& c : casos) {
        TDiasVenda dias;
        for (int i = 0; i < 3; ++i) {
            // A month with no sales gets no days at all, so it stays before the first month with a
            // sale.
            if (c.Vendas[i] <= 0) continue;
            const int n = diasMeses[i] - c.PrimeiroDia[i] + 1;
            // The month's total is spread evenly from PrimeiroDia to its end, so the month sums to
            // Vendas and starts selling on PrimeiroDia.
            Dias(dias, mesesPassados[i], c.PrimeiroDia[i], diasMeses[i], c.Vendas[i] / n);
        }
        // Ten days before today whose sales project to c.Projecao over 31 days.
        Dias(dias, "2026-03", 1, 10, c.Projecao / 31);
        dias.push_back({"2026-03-11", 99999, 1});  // today: counted as sold, not projected
        // With today the 11th, n = 10: ten days of P/31 plus that average times 21 remaining days
        // gives P.
        const TMesesVenda m = MontarMeses(dias, "2026-03-11");
        // NEAR rather than EQ because dividing by 31 and by each month's day count loses
        // precision.
        ASSERT_NEAR(m[3].projecao, c.Projecao, 1e-6) << c.Nome;
        // Exact projection, so the boundaries are tested as they are meant.
        TMesesVenda exato = m;
        exato[3].projecao = c.Projecao;
        // Past totals are overwritten too, for the same reason as the projection, so r lands
        // exactly on ±0.1 where a case means it to.
        for (int i = 0; i < 3; ++i)
            if (c.Vendas[i] > 0) exato[static_cast<std::size_t>(i)].vendas = c.Vendas[i];
        const TVereditoMeses v = CalcularVeredito(exato);
        EXPECT_EQ(v.melhorMes, c.Melhor) << c.Nome;
        EXPECT_EQ(v.piorMes, c.Pior) << c.Nome;
        EXPECT_EQ(v.veredito, QString::fromUtf8(c.Veredito)) << c.Nome;
        EXPECT_EQ(v.texto, QString::fromUtf8(c.Texto)) << c.Nome;
        // The current month's row shows the verdict as its situation.
        EXPECT_EQ(LinhaMesConsolidado(exato, 3, v).situacao, QString::fromUtf8(c.Veredito))
            << c.Nome;
    }
}

TEST(MesesConsolidado, TheListStartsAtTheFirstMonthWithASale) {
    const struct {
        const char* Primeiro;  // the first month with sales, or none
        int Listado;
    } casos[] = {{"2025-12", 0}, {"2026-01", 1}, {"2026-02", 2}, {"2026-03", 3}, {"", 3}};
    for (const auto& c : casos) {
        TDiasVenda dias;
        for (const char* mes : {"2025-12", "2026-01", "2026-02", "2026-03"})
            if (*c.Primeiro && std::string(mes) >= c.Primeiro) Dias(dias, mes, 1, 10, 100);
        EXPECT_EQ(PrimeiroMesListado(MontarMeses(dias, "2026-03-11")), c.Listado) << c.Primeiro;
    }
}

// December starts on the 6th, so it is incomplete: it is labeled as such, left out of best and
// worst, and the next month's variation is blanked.
TEST(MesesConsolidado, IncompleteMonthBreaksTheNextVariation) {
    TDiasVenda dias;
    Dias(dias, "2025-12", 6, 31, 100);  // first used on the 6th
    Dias(dias, "2026-01", 1, 31, 100);
    Dias(dias, "2026-02", 1, 28, 100);
    Dias(dias, "2026-03", 1, 10, 100);
    const TMesesVenda m = MontarMeses(dias, "2026-03-11");
    EXPECT_TRUE(m[0].incompleto);
    EXPECT_FALSE(m[1].incompleto);
    const TVereditoMeses v = CalcularVeredito(m);
    EXPECT_EQ(v.melhorMes, 0 + 1);  // January 3100 over February 2800
    EXPECT_EQ(v.piorMes, 2);
    EXPECT_EQ(LinhaMesConsolidado(m, 0, v).situacao, QStringLiteral("Mês incompleto"));
    EXPECT_TRUE(LinhaMesConsolidado(m, 1, v).variacao.isEmpty());
    EXPECT_EQ(LinhaMesConsolidado(m, 1, v).situacao, QStringLiteral("Melhor mês"));
    const TLinhaMes fev = LinhaMesConsolidado(m, 2, v);
    EXPECT_EQ(fev.situacao, QStringLiteral("Pior mês"));
    // February's 2800 against January's 3100 is a negative variation and sets the flag.
    EXPECT_EQ(fev.variacao, FormatarVariacao((2800.0 / 3100.0 - 1) * 100));
    EXPECT_TRUE(fev.variacaoNegativa);
    // Ten days of 100 show as "1.000,00", with a dot for thousands and a comma for decimals.
    EXPECT_EQ(LinhaMesConsolidado(m, 3, v).vendas, QStringLiteral("1.000,00"));
}

TEST(CaixasConsolidado, CardLinesAndShiftRows) {
    TCaixasLoja c;
    auto linhas = LinhasCartaoCaixas("Centro", QStringLiteral("10/03/2026"), c);
    EXPECT_EQ(linhas[1], QStringLiteral("Caixas · 10/03/2026"));
    EXPECT_EQ(linhas[2], QStringLiteral("Nenhum caixa aberto nessa loja no período."));
    EXPECT_TRUE(linhas[3].isEmpty());

    c.carregado = true;
    c.totalVendidoDia = 1234.5;
    const struct {
        int Fechados;
        double Quebra;
        const char* Linha;
    } quebras[] = {
        {0, -5, "Quebra: nenhum caixa fechado"},
        {2, -0.004, "Quebra: certo, sem diferença"},
        {2, -12.5, "Quebra: falta R$ 12,50"},
        {1, 3, "Quebra: sobra R$ 3,00"},
    };
    for (const auto& q : quebras) {
        c.caixasFechados = q.Fechados;
        c.quebraDia = q.Quebra;
        linhas = LinhasCartaoCaixas("Centro", QStringLiteral("x"), c);
        EXPECT_EQ(linhas[3], QString::fromUtf8(q.Linha)) << q.Quebra;
    }
    EXPECT_EQ(linhas[2], QStringLiteral("Vendido nos caixas: R$ 1.234,50"));
    c.caixas.resize(3);
    c.caixasAbertos = 2;
    // The shift count comes from the list size (3), the closed count from caixasFechados (1, left
    // by the last case) and the open count from caixasAbertos (2).
    EXPECT_EQ(LinhasCartaoCaixas("C", {}, c)[4],
              QStringLiteral("3 caixa(s) · 1 fechado(s) · 2 aberto(s)"));

    TCaixaLoja aberto;
    aberto.vendedorNome = "Ana";
    aberto.abertoEm = DataHoraTeste(2026, 3, 9, 8, 5);
    aberto.aberto = true;
    aberto.valorVendido = 10;
    TLinhaCaixa l = LinhaCaixaConsolidado(aberto, true);
    EXPECT_EQ(l.operador, QStringLiteral("Ana"));
    // An open shift shows only its opening time with "aberto", and its quebra is a dash.
    EXPECT_EQ(l.horario, QStringLiteral("08:05 · aberto"));
    EXPECT_EQ(l.quebra, QStringLiteral("—"));
    EXPECT_EQ(l.vendido, QStringLiteral("10,00"));

    TCaixaLoja fechado = aberto;
    fechado.caixaNumero = "3";
    fechado.aberto = false;
    fechado.fechadoEm = DataHoraTeste(2026, 3, 9, 17, 40);
    fechado.quebra = -0.004;
    // Called with false the hours carry the day as dd/mm, and a shift number adds " · Cx 3" to the
    // operator.
    l = LinhaCaixaConsolidado(fechado, false);
    EXPECT_EQ(l.operador, QStringLiteral("Ana · Cx 3"));
    EXPECT_EQ(l.horario, QStringLiteral("09/03 08:05–17:40"));
    // -0.004 rounds to no difference: "certo" and not flagged. -12.5 shows with two decimals and
    // sets quebraVermelha.
    EXPECT_EQ(l.quebra, QStringLiteral("certo"));
    EXPECT_FALSE(l.quebraVermelha);
    fechado.quebra = -12.5;
    l = LinhaCaixaConsolidado(fechado, true);
    EXPECT_EQ(l.quebra, QStringLiteral("-12,50"));
    EXPECT_TRUE(l.quebraVermelha);
}

TEST(LayoutConsolidado, CardsListsColumnsAndValueFitting) {
    GarantirAplicacao();
    // At 1280 the cards are laid out from 32 to 1248, three across with gaps of 16: the 1184 left
    // for cards splits 394, 394 and the remainder 396 to the last.
    const TLayoutConsolidado l = CalcularLayoutConsolidado(1280);
    EXPECT_EQ(l.cartoes[0].Largura(), 394);
    EXPECT_EQ(l.cartoes[1].Largura(), 394);
    EXPECT_EQ(l.cartoes[2].Largura(), 396);
    EXPECT_EQ(l.cartoes[1].Esquerda, 442);
    EXPECT_EQ(l.cartoes[2].Direita, 1248);
    EXPECT_EQ(l.larguraEsquerda, 552);  // 46 % of 1200
    EXPECT_EQ(l.larguraDireita, 648);
    EXPECT_EQ(l.esquerdaDireita, 600);
    EXPECT_EQ(l.xDatas, 798);
    // At 820 the left list narrows to 340 and the dates move to 338. At 800 they sit at 330.
    const TLayoutConsolidado aberto = CalcularLayoutConsolidado(1280 - 460);
    EXPECT_EQ(aberto.larguraEsquerda, 340);
    EXPECT_EQ(aberto.xDatas, 338);
    EXPECT_EQ(CalcularLayoutConsolidado(800).xDatas, 330);

    // When the fixed columns fit, the first column takes what is left. When they don't, the first
    // keeps 110 and the others shrink (90 and 140 become 72 and 113). With nothing left they drop
    // to 0.
    EXPECT_EQ(LargurasColunasConsolidado(552, {90, 140}), (std::vector<int>{318, 90, 140}));
    EXPECT_EQ(LargurasColunasConsolidado(300, {90, 140}), (std::vector<int>{110, 72, 113}));
    EXPECT_EQ(LargurasColunasConsolidado(100, {150, 150, 110}), (std::vector<int>{110, 0, 0, 0}));

    // The value's font size is capped at 32 for a short text and floored at 14 when the width is
    // far too small. A middle width lands between.
    EXPECT_EQ(TamanhoValorConsolidado(QStringLiteral("3"), 360), 32);
    EXPECT_EQ(TamanhoValorConsolidado(QStringLiteral("R$ 1.234.567,89"), 60), 14);
    const int medio = TamanhoValorConsolidado(QStringLiteral("R$ 1.234.567,89"), 200);
    EXPECT_GE(medio, 16);
    EXPECT_LT(medio, 32);
}

// The stand-in answers each action from what the test set and keeps the bodies.
class PaginaConsolidado : public TTesteBackend {
protected:
    // Each test gets a token, the application, a server day fixed at 10/03/2026 12:00, a handler
    // for the consolidated path, and a default reply for each of the four actions.
    void SetUp() override {
        TTesteBackend::SetUp();
        GarantirAplicacao();
        DefinirTokenAcesso("t1");
        // The difference from the local clock makes the page's today 10/03/2026 whatever the
        // machine date.
        DiferencaRelogioServidor = DataHoraTeste(2026, 3, 10, 12) - AgoraLocal();
        // The mutex guards Respostas and Corpos, which this handler shares with Definir and
        // CorposDe. The action is found by searching the body for "acao":"name", and each body is
        // kept for the tests to inspect.
        Site->ResponderCom("POST", kCaminhoConsol, [this](const TRequisicaoRecebida& r) {
            std::lock_guard<std::mutex> trava(FTrava);
            std::string acao;
            for (const char* a : {"resumo", "periodo", "caixas", "historico"})
                if (r.Corpo.find(std::string(R"("acao":")") + a + "\"") != std::string::npos)
                    acao = a;
            Corpos[acao].push_back(r.Corpo);
            const auto& [status, corpo] = Respostas[acao];
            return Resposta(status, corpo);
        });
        // Two shops: the cards then show 2 shops, 15 orders and R$ 1.200,50.
        Definir("periodo", 200, R"({"ok":true,"lojas":[
            {"empresaId":"e1","nome":"Centro","ehPropria":true,"vendas":1000.5,"pedidos":10},
            {"empresaId":"e2","nome":"Sul","vendas":200,"pedidos":5}]})");
        // The third shop has a null variation, which the comparison list shows as "sem base".
        Definir("resumo", 200, R"({"ok":true,"lojas":[
            {"empresaId":"e1","nome":"Centro","ehPropria":true,"vendas30":100,"vendasMesAnterior":80,
             "variacaoPct":25},
            {"empresaId":"e2","nome":"Sul","vendas30":50,"vendasMesAnterior":60,"variacaoPct":-16.7},
            {"empresaId":"e3","nome":"Norte","vendas30":5,"variacaoPct":null}]})");
        // One closed shift from 11:00 to 20:00 UTC, shown as 08:00–17:00 local.
        Definir("caixas", 200, R"({"ok":true,"loja":{"totalVendidoDia":300,"quebraDia":0,
            "caixasFechados":1,"caixasAbertos":0,"caixas":[{"vendedorNome":"Ana",
            "abertoEm":"2026-03-10T11:00:00","fechadoEm":"2026-03-10T20:00:00","valorVendido":300,
            "quebra":0}]}})");
        // Sales in January, February and March only, so December is not listed and February is the
        // worst month.
        Definir("historico", 200, R"({"ok":true,"hoje":"2026-03-10","dias":[
            {"dia":"2026-01-01","vendas":1000,"pedidos":3},{"dia":"2026-02-01","vendas":500},
            {"dia":"2026-03-02","vendas":900}]})");
    }
    void TearDown() override {
        // Reset so the fixed server day does not carry into later tests.
        DiferencaRelogioServidor = 0;
        TTesteBackend::TearDown();
    }

    void Definir(const std::string& acao, int status, const std::string& corpo) {
        std::lock_guard<std::mutex> trava(FTrava);
        Respostas[acao] = {status, corpo};
    }
    // Returns a copy taken under the lock, so the test can read it while the page sends more
    // requests.
    std::vector<std::string> CorposDe(const std::string& acao) {
        std::lock_guard<std::mutex> trava(FTrava);
        return Corpos[acao];
    }

    std::map<std::string, std::pair<int, std::string>> Respostas;
    std::map<std::string, std::vector<std::string>> Corpos;

private:
    std::mutex FTrava;
};

TEST_F(PaginaConsolidado, FirstShowLoadsTodayAndFillsListsAndCards) {
    TPaginaConsolidado p;
    p.resize(1280, 800);
    p.Ativar();
    p.Recarregar();  // a show loads once
    // Activation sends one period request with both bounds on the server's today as yyyy-mm-dd.
    ASSERT_EQ(CorposDe("periodo").size(), 1u);
    EXPECT_NE(CorposDe("periodo")[0].find(R"("de":"2026-03-10","ate":"2026-03-10")"),
              std::string::npos)
        << CorposDe("periodo")[0];
    EXPECT_TRUE(p.carregado);
    EXPECT_EQ(p.RotuloStatus->text(), QStringLiteral("10/03/2026"));
    EXPECT_EQ(p.Barra->EdicaoDe()->text(), QStringLiteral("10/03/2026"));
    EXPECT_EQ(p.ListaLojas->Items.Count(), 2);
    EXPECT_EQ(p.ListaLojas->Items[0]->Caption, QStringLiteral("Centro  (sua loja)"));
    EXPECT_EQ(p.ListaLojas->Items[0]->SubItems, (QStringList{"10", "R$ 1.000,50"}));
    // A negative variation changes the row's text colour. A null one shows "sem base" with
    // ColunaCor -1.
    EXPECT_EQ(p.ListaComparativo->Items[1]->SubItems.at(2), QStringLiteral("-16,7%"));
    EXPECT_EQ(p.ListaComparativo->Items[1]->CorTexto, CorRGB(0xE7000B));
    EXPECT_EQ(p.ListaComparativo->Items[2]->SubItems.at(2), QStringLiteral("sem base"));
    EXPECT_EQ(p.ListaComparativo->Items[2]->ColunaCor, -1);
    EXPECT_EQ(p.ValoresCartao[0]->text(), QStringLiteral("2"));
    EXPECT_EQ(p.ValoresCartao[1]->text(), QStringLiteral("15"));
    EXPECT_EQ(p.ValoresCartao[2]->text(), QStringLiteral("R$ 1.200,50"));
    // Two shops keep the attention strip hidden.
    EXPECT_TRUE(p.Atencao->isHidden());
    EXPECT_EQ(p.Cartoes[2]->width(), 396);
    EXPECT_EQ(p.ListaLojas->width(), 552);

    // One shop: the attention strip.
    Definir("periodo", 200, R"({"ok":true,"lojas":[{"empresaId":"e1","nome":"Centro"}]})");
    // Choosing preset 2 reloads seven days ending today and updates the status.
    p.EscolherPeriodo(2);
    EXPECT_EQ(p.RotuloStatus->text(), QStringLiteral("04/03 a 10/03/2026"));
    EXPECT_NE(CorposDe("periodo").back().find(R"("de":"2026-03-04","ate":"2026-03-10")"),
              std::string::npos);
    EXPECT_FALSE(p.Atencao->isHidden());
    EXPECT_EQ(p.Atencao->Texto(), QStringLiteral("Nenhuma loja unida ainda. Una as lojas no site, "
                                                 "em Configurações > Unir empresas."));
    // 0x2E9CDB marks the chosen pill in this test and the next one.
    EXPECT_EQ(p.Barra->Pilula(2)->Cor(), CorRGB(0x2E9CDB));
    EXPECT_EQ(p.Barra->Pilula(0)->Cor(), CorRGB(0xE6F1FA));
}

TEST_F(PaginaConsolidado, FailedLoadKeepsThePreviousPeriodWhole) {
    TPaginaConsolidado p;
    p.resize(1280, 800);
    p.Ativar();
    // The next period request fails, so choosing preset 3 must leave everything from preset 0 in
    // place: the period, status, typed date, pill, lists and cards.
    Definir("periodo", 500, R"({"error":"fora"})");
    p.EscolherPeriodo(3);
    EXPECT_TRUE(
        p.RotuloErro->text().startsWith(QStringLiteral("Não consegui carregar o consolidado: ")))
        << p.RotuloErro->text().toStdString();
    EXPECT_EQ(p.periodo, 0);
    EXPECT_EQ(p.RotuloStatus->text(), QStringLiteral("10/03/2026"));
    EXPECT_EQ(p.Barra->EdicaoDe()->text(), QStringLiteral("10/03/2026"));
    EXPECT_EQ(p.Barra->Pilula(0)->Cor(), CorRGB(0x2E9CDB));
    EXPECT_EQ(p.ListaLojas->Items.Count(), 2);
    EXPECT_EQ(p.ValoresCartao[0]->text(), QStringLiteral("2"));
    // Its rows still open their shops for the period shown.
    p.ListaLojas->SetItemIndex(1);
    ASSERT_EQ(CorposDe("caixas").size(), 1u);
    EXPECT_NE(CorposDe("caixas")[0].find("\"e2\""), std::string::npos);
    EXPECT_NE(CorposDe("caixas")[0].find(R"("de":"2026-03-10")"), std::string::npos);
    EXPECT_TRUE(p.Painel->EstaAberto());

    // A typed period that cannot be read changes nothing and asks nothing.
    const auto antes = CorposDe("periodo").size();
    p.Barra->EdicaoDe()->setText(QStringLiteral("01/01/1999"));
    // The 1999 date fails validation before any request is sent, and the open drawer stays open.
    p.Buscar();
    EXPECT_EQ(p.RotuloErro->text(), QStringLiteral("Digite as duas datas no formato dd/mm/aaaa."));
    EXPECT_EQ(CorposDe("periodo").size(), antes);
    EXPECT_EQ(p.periodo, 0);
    EXPECT_TRUE(p.Painel->EstaAberto());
}

TEST_F(PaginaConsolidado, RowsOpenCashAndHistoryViewsAndEscCloses) {
    TPaginaConsolidado p;
    p.resize(1280, 800);
    p.show();
    p.Ativar();
    // Scene 1 opens the first shop's shifts in the drawer.
    p.MostrarCenaDemo(1);
    ASSERT_TRUE(p.Painel->EstaAberto());
    EXPECT_FALSE(p.VistaCaixas->isHidden());
    EXPECT_TRUE(p.VistaHistorico->isHidden());
    EXPECT_EQ(p.LinhasCaixas[0]->text(), QStringLiteral("Centro"));
    EXPECT_EQ(p.LinhasCaixas[2]->text(), QStringLiteral("Vendido nos caixas: R$ 300,00"));
    EXPECT_EQ(p.LinhasCaixas[3]->text(), QStringLiteral("Quebra: certo, sem diferença"));
    ASSERT_EQ(p.ListaCaixas->Items.Count(), 1);
    // The one-day period shows times without a date.
    EXPECT_EQ(p.ListaCaixas->Items[0]->SubItems.at(0), QStringLiteral("08:00–17:00"));
    EXPECT_EQ(p.ListaLojas->width(), 340);  // the page narrows for the panel
    // The drawer's list is as tall as its rows, not a white block down to the drawer's foot;
    // an empty one keeps room for its message.
    const auto alturaDasLinhas = [](const TListView* l, int linhas) {
        return l->AlturaCabecalho + linhas * l->AlturaLinha + 8;
    };
    // At least 96 high, so an empty list still has room for its message.
    EXPECT_EQ(p.ListaCaixas->height(), std::max(alturaDasLinhas(p.ListaCaixas, 1), 96));

    p.MostrarCenaDemo(2);
    EXPECT_TRUE(p.VistaCaixas->isHidden());
    EXPECT_FALSE(p.VistaHistorico->isHidden());
    // Three past months, two with sales; December, before the first sale, is not listed.
    ASSERT_EQ(p.ListaMeses->Items.Count(), 3);
    EXPECT_EQ(p.ListaMeses->Items[0]->Caption, QStringLiteral("março 2026"));
    EXPECT_EQ(p.ListaMeses->Items[2]->Caption, QStringLiteral("janeiro 2026"));
    EXPECT_EQ(p.ListaMeses->height(), std::max(alturaDasLinhas(p.ListaMeses, 3), 96));
    // The list ends more than 24 above the foot of the drawer's body.
    EXPECT_LT(p.ListaMeses->geometry().bottom(), p.Painel->Corpo->height() - 24);
    // January the best, February the worst.
    EXPECT_EQ(p.melhorMes, 1);
    EXPECT_EQ(p.piorMes, 2);
    EXPECT_EQ(p.ListaMeses->Items[1]->SubItems.at(2), QStringLiteral("Pior mês"));
    EXPECT_FALSE(p.TextoHistorico->text().isEmpty());
    // The current month's variation compares its projection, not what it sold so far: the line
    // beside the title says so exactly while that row shows one.
    const bool comVariacao = !p.ListaMeses->Items[0]->SubItems.at(1).isEmpty();
    EXPECT_EQ(p.NotaMeses->text(),
              comVariacao ? QStringLiteral("Variação de mar: pela projeção do mês") : QString());
    (void)p.Grafico->grab();  // the chart paints

    // A failed history leaves the view as it was, with the message.
    Definir("historico", 500, R"({"error":"x"})");
    // The history request fails with 500: only the error label changes, and the previous months
    // stay listed.
    p.AbrirHistoricoLoja(0);
    EXPECT_TRUE(
        p.RotuloErro->text().startsWith(QStringLiteral("Não consegui carregar o histórico: ")));
    EXPECT_EQ(p.ListaMeses->Items[0]->Caption, QStringLiteral("março 2026"));

    // True when it closed the open drawer, false when none was open. Closing gives the shops' list
    // its full 552 back.
    EXPECT_TRUE(p.FecharPainel());
    EXPECT_FALSE(p.FecharPainel());
    EXPECT_EQ(p.ListaLojas->width(), 552);
}

// In the page of a 1024×600 window beside the folded menu the open drawer covers the page's
// right part: the list the drawer came from takes the part that shows with its first rows
// (the cards fold into their summary line), its columns left of the drawer; the other list
// comes back when the drawer closes.
// Side by side the two lists share the width as a row's columns do: in the page of a 1024
// window a shop's long name shows whole in both lists, the shops' list (its orders gone)
// giving the comparison what it has to spare.
TEST_F(PaginaConsolidado, SideBySideTheListsShareTheWidthSoNamesShowWhole) {
    Definir("periodo", 200, R"({"ok":true,"lojas":[
        {"empresaId":"e1","nome":"Mercadinho Bom Dia","ehPropria":true,"vendas":1141.4,"pedidos":32},
        {"empresaId":"e2","nome":"Bom Dia Vila Guarani","vendas":422.32,"pedidos":12}]})");
    Definir("resumo", 200, R"({"ok":true,"lojas":[
        {"empresaId":"e1","nome":"Mercadinho Bom Dia","ehPropria":true,"vendas30":38879.42,
         "vendasMesAnterior":39750,"variacaoPct":-2.2},
        {"empresaId":"e2","nome":"Bom Dia Vila Guarani","vendas30":14385.37,"variacaoPct":null}]})");
    TPaginaConsolidado p;
    // The page area of a 1024 window beside the folded menu.
    p.resize(814, 492);
    p.show();
    p.Ativar();
    // Each column with width must show its text whole (non-negative FolgaColuna), and the shops'
    // list must end left of the comparison list.
    const auto inteiras = [&](const char* onde) {
        for (const TListView* l : {p.ListaLojas, p.ListaComparativo})
            for (int c = 0; c < l->Columns.Count(); ++c)
                if (l->Columns[c]->Width() > 0) {
                    EXPECT_GE(l->FolgaColuna(c), 0) << onde << c;
                }
        EXPECT_LT(p.ListaLojas->geometry().right(), p.ListaComparativo->x()) << onde;
    };
    inteiras("1024");
}

TEST_F(PaginaConsolidado, BesideTheDrawerOfA1024WindowTheListKeepsItsRows) {
    TPaginaConsolidado p;
    p.resize(946, 492);
    p.show();
    p.Ativar();
    // The drawer's left edge. The list a scene came from must end before it.
    const int borda = 946 - p.Painel->Largura;
    for (const int cena : {1, 2}) {
        p.MostrarCenaDemo(cena);
        ASSERT_TRUE(p.Painel->EstaAberto()) << cena;
        // Scene 1 comes from the shops' list and scene 2 from the comparison, so each scene checks
        // its own list and hides the other.
        TListView* lista = cena == 1 ? p.ListaLojas : p.ListaComparativo;
        TListView* outra = cena == 1 ? p.ListaComparativo : p.ListaLojas;
        EXPECT_TRUE(outra->isHidden()) << cena;
        ASSERT_FALSE(lista->isHidden()) << cena;
        const int linhas = std::min(3, lista->Items.Count());
        // Room for the header plus up to three rows, within 24 of the page's foot.
        EXPECT_GE(lista->height(), lista->AlturaCabecalho + linhas * lista->AlturaLinha) << cena;
        EXPECT_LE(lista->geometry().bottom(), 492 - 24) << cena;
        EXPECT_LE(lista->geometry().right(), borda) << cena;
        EXPECT_GT(lista->Columns[0]->Width(), 0) << cena;
        EXPECT_GT(lista->Columns[lista->Columns.Count() - 1]->Width(), 0) << cena;
        // The cards fold into their summary line while the drawer is open.
        EXPECT_TRUE(p.Faixa->Dobrada()) << cena;
        EXPECT_TRUE(p.FecharPainel());
        EXPECT_FALSE(p.ListaLojas->isHidden()) << cena;
        EXPECT_FALSE(p.ListaComparativo->isHidden()) << cena;
    }
}

// The first shop's shifts scene: a period without a shift (before the day's first opens) moves
// to the next pill, "Ontem", then "7 dias", then "30 dias", and stops at the first with a shift.
TEST_F(PaginaConsolidado, TheShiftsSceneGoesToAPeriodWithAShift) {
    TPaginaConsolidado p;
    p.resize(1280, 800);
    p.show();
    p.Ativar();
    p.MostrarCenaDemo(1);
    EXPECT_EQ(p.periodo, 0);
    // The default reply has a shift today, so the scene stays on preset 0 with no new period load.
    EXPECT_EQ(p.ListaCaixas->Items.Count(), 1);
    EXPECT_EQ(CorposDe("periodo").size(), 1u);

    Definir("caixas", 200, R"({"ok":true,"loja":{"totalVendidoDia":0,"quebraDia":0,
        "caixasFechados":0,"caixasAbertos":0,"caixas":[]}})");
    p.periodo = 0;
    // Reloading today with the empty shift reply makes the second run of scene 1 find no shift.
    p.Carregar();
    p.MostrarCenaDemo(1);
    // Every period answers without a shift here: the scene tries each pill once and ends on
    // the last, its empty list saying so.
    EXPECT_EQ(p.periodo, 3);
    // Period requests: activation, Carregar, then presets 1, 2 and 3, five in all. Shift requests:
    // one from the first run plus one for each of presets 0 to 3.
    EXPECT_EQ(CorposDe("periodo").size(), 5u);
    EXPECT_EQ(CorposDe("caixas").size(), 5u);
    EXPECT_TRUE(p.Painel->EstaAberto());
    EXPECT_EQ(p.ListaCaixas->Items.Count(), 0);
}

// In demo mode at 00:30 the sample shop has no shift today: the scene shows yesterday's.
TEST_F(PaginaConsolidado, AtNightTheDemoShowsYesterdaysShifts) {
    DefinirModoDemo(true);
    // Server time 30 minutes past midnight, with the sample shop restarted so its data follows
    // that hour.
    FixarHoraServidor(30);
    ReiniciarLojaExemplo();
    teste::TSaidaDoDemo sai;
    TPaginaConsolidado p;
    p.resize(1280, 800);
    p.show();
    p.Ativar();
    p.MostrarCenaDemo(1);
    // Preset 1 is yesterday, the first period with a shift at that hour.
    EXPECT_EQ(p.periodo, 1);
    EXPECT_TRUE(p.Painel->EstaAberto());
    EXPECT_GE(p.ListaCaixas->Items.Count(), 1);
}

// The shops' scene at any hour: before the day's first sale it shows the period with the
// shops' last sales, yesterday's; once the shop has sold today it stays on "Hoje".
TEST_F(PaginaConsolidado, TheShopsSceneShowsTheLastSalesAtAnyHour) {
    DefinirModoDemo(true);
    teste::TSaidaDoDemo sai;
    const struct {
        int Minuto;
        int Periodo;
    } casos[] = {{41, 1}, {15 * 60 + 30, 0}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Minuto);
        FixarHoraServidor(c.Minuto);
        ReiniciarLojaExemplo();
        TPaginaConsolidado p;
        p.resize(1280, 800);
        p.show();
        p.Ativar();
        p.MostrarCenaDemo(3);
        EXPECT_EQ(p.periodo, c.Periodo);
        // The orders card is never "0": the chosen period always has sales.
        EXPECT_NE(p.ValoresCartao[1]->text(), QStringLiteral("0"));
        EXPECT_GE(p.ListaLojas->Items.Count(), 1);
    }
}

}  // namespace teste_uconsolidadopg
