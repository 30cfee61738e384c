// The fiscal pages in demo mode against the sample shop: for each period, the notes history,
// the radar's two tabs and the tax estimate count and add up the very rows the shop holds,
// and an NF-e issued in demo shows on every page that lists the shop's notes.
#include "chave_acesso_teste.h"
#include "core/uapi.h"
#include "core/ulojaexemplo.h"
#include "core/utexto.h"
#include "fiscal/unotas.h"
#include "fiscal/uradar.h"
#include "fiscal/uradarpg.h"
#include "modo_demo_teste.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace teste_fiscal_amostra {

using namespace ov;
using namespace ov::teste;

// Each test starts and ends with the sample shop reset, because AnNfeIssuedInDemoShowsOnEveryPage
// issues a note that would otherwise reach the next test. Loja is taken right after the reset, so
// the expected counts and sums come from the same rows the pages read.
class FiscalAmostra : public TTesteModoDemo {
protected:
    void SetUp() override {
        TTesteModoDemo::SetUp();
        ReiniciarLojaExemplo();
        Loja = CopiaLojaExemplo();
        // Every period is measured back from this day, so the expected rows and the pages' lists
        // cover the same days.
        Hoje = ObterHojeServidor();
    }
    void TearDown() override {
        ReiniciarLojaExemplo();
        TTesteModoDemo::TearDown();
    }
    TLojaExemplo Loja;
    TDateTime Hoje = 0;
};

// Sums and comparisons are made in whole cents as int64_t, so rows added in a different order
// still compare equal, which sums of doubles might not.
int64_t Centavos(double valor) {
    return ArredondarCentavos(valor);
}

// A period as days before today: the first and the last day.
struct TPeriodo {
    const char* nome;
    int de;
    int ate;
};
constexpr TPeriodo kPeriodos[] = {
    {"hoje", 0, 0},     {"ontem", 1, 1},    {"7 dias", 6, 0},
    {"30 dias", 29, 0}, {"60 dias", 59, 0}, {"antes da loja", 400, 300},
};

TEST_F(FiscalAmostra, EveryListAddsUpTheShopsRowsOfThePeriod) {
    for (const TPeriodo& p : kPeriodos) {
        SCOPED_TRACE(p.nome);
        // A row falls in the period when de <= quando < ate + 1, so every hour of the last day
        // counts; for "ontem" that is [Hoje - 1, Hoje).
        const TDateTime de = Hoje - p.de, ate = Hoje - p.ate;
        // What the shop holds for the period.
        int vendasComNota = 0, compras = 0;
        int64_t somaVendas = 0, somaCompras = 0;
        for (const TVendaExemplo& v : Loja.vendas)
            if (v.nfce != 0 && v.quando >= de && v.quando < ate + 1) {
                ++vendasComNota;
                somaVendas += Centavos(v.Total());
            }
        for (const TCompraExemplo& c : Loja.compras)
            if (c.emitida >= de && c.emitida < ate + 1) {
                ++compras;
                somaCompras += Centavos(c.Total());
            }

        TNotasHist notas;
        ASSERT_TRUE(CarregarHistoricoNotas(de, ate, notas, erro)) << erro;
        int64_t somaNotas = 0;
        for (const TNotaHist& n : notas) {
            somaNotas += Centavos(n.total);
            EXPECT_GE(n.criadoEm, de);
            EXPECT_LT(n.criadoEm, ate + 1);
        }
        // The history must match the shop both in how many notes it has and in their total, so a
        // missing row and a doubled row both fail.
        EXPECT_EQ(static_cast<int>(notas.size()), vendasComNota);
        EXPECT_EQ(somaNotas, somaVendas);

        std::string info;
        TNotasRadar entradas, saidas;
        ASSERT_TRUE(ListarNotasRadar(0, de, ate, entradas, info, erro)) << erro;
        ASSERT_TRUE(ListarNotasRadar(1, de, ate, saidas, info, erro)) << erro;
        const TTotaisRadar e = SomarNotasRadar(entradas), s = SomarNotasRadar(saidas);
        EXPECT_EQ(e.Notas, compras);
        EXPECT_EQ(Centavos(e.Total), somaCompras);
        // "Saídas" are the notes of the history, not the incoming ones.
        EXPECT_EQ(s.Notas, static_cast<int>(notas.size()));
        EXPECT_EQ(Centavos(s.Total), somaNotas);
        // No key may appear in both tabs: issued notes and incoming ones stay apart.
        for (const TNotaRadar& n : saidas)
            for (const TNotaRadar& m : entradas)
                EXPECT_NE(n.chave, m.chave);
    }
}

TEST_F(FiscalAmostra, KeysAreTheShopsAndWellFormed) {
    TNotasHist notas;
    ASSERT_TRUE(CarregarHistoricoNotas(Hoje - 59, Hoje, notas, erro));
    ASSERT_FALSE(notas.empty());
    for (const TNotaHist& n : notas) {
        // Key layout checked here: 44 characters, the shop's 14-digit CNPJ from position 6, model
        // "65" at 20, the 9-digit number from 25, and a last check digit over the first 43.
        ASSERT_EQ(n.chave.size(), 44u) << n.chave;
        EXPECT_EQ(n.chave.substr(6, 14), Loja.cnpj);
        EXPECT_EQ(n.chave.substr(20, 2), "65");
        EXPECT_EQ(n.chave.back(), DigitoChaveAcesso(n.chave.substr(0, 43)));
        // stoi drops leading zeros, so a key field "000000123" matches the note number "123".
        EXPECT_EQ(std::stoi(n.chave.substr(25, 9)), std::stoi(n.numero));
        EXPECT_TRUE(ChaveDaNota(n.chave, n.criadoEm, Loja.cnpj, n.modelo, std::stoi(n.serie),
                                std::stoi(n.numero)));
    }
    TNotasRadar entradas;
    std::string info;
    ASSERT_TRUE(ListarNotasRadar(0, Hoje - 59, Hoje, entradas, info, erro));
    for (const TNotaRadar& n : entradas)
        EXPECT_EQ(n.chave.view().back(), DigitoChaveAcesso(n.chave.view().substr(0, 43)));
}

TEST_F(FiscalAmostra, TheTaxEstimateAddsUpTheMonthsNotes) {
    TImpostoRadar imp;
    ASSERT_TRUE(CarregarImpostoRadar(1, imp, erro));
    const TDataHoraCivil h = DecodificarDataHora(Hoje);
    TDateTime inicioMes = 0;
    // The month's first day, built from Hoje's year and month, is the start of the span the
    // estimate covers.
    ASSERT_TRUE(CodificarData(h.Ano, h.Mes, 1, inicioMes));
    std::string info;
    TNotasRadar saidas;
    ASSERT_TRUE(ListarNotasRadar(1, inicioMes, Hoje, saidas, info, erro));
    EXPECT_EQ(Centavos(imp.notas), Centavos(SomarNotasRadar(saidas).Total));
    // Each line's tax must equal its notes times its rate, to the cent, including the current
    // month's line.
    EXPECT_EQ(Centavos(imp.imposto), Centavos(imp.notas * imp.aliquota));
    ASSERT_FALSE(imp.linhas.empty());
    EXPECT_TRUE(imp.linhas.front().atual);
    for (const TLinhaImposto& l : imp.linhas)
        EXPECT_EQ(Centavos(l.imposto), Centavos(l.notas * l.aliquota)) << l.rotulo;
}

TEST_F(FiscalAmostra, AnNfeIssuedInDemoShowsOnEveryPage) {
    TPedsNota pedidos;
    std::string faltando;
    // The orders of "cli-05" still waiting for a note; each one must be a sale of that client in
    // the shop, with the same total.
    ASSERT_TRUE(CarregarPedidosNota("cli-05", pedidos, faltando, erro));
    ASSERT_FALSE(pedidos.empty());
    int64_t soma = 0;
    std::vector<std::string> ids;
    for (const TPedNota& p : pedidos) {
        soma += Centavos(p.total);
        ids.push_back(p.id);
        const TVendaExemplo* v = Loja.Venda(p.id);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->cliente_id, "cli-05");
        EXPECT_EQ(Centavos(p.total), Centavos(v->Total()));
    }
    std::string numero, email;
    ASSERT_TRUE(EmitirNfeAgrupada(ids, numero, erro, email)) << erro;

    TNotasHist notas;
    ASSERT_TRUE(CarregarHistoricoNotas(Hoje, Hoje, notas, erro));
    ASSERT_FALSE(notas.empty());
    // The NF-e just issued is expected first in today's history, with model 55, one entry for
    // every order sent and their summed total.
    const TNotaHist& nfe = notas.front();
    EXPECT_EQ(nfe.numero, numero);
    EXPECT_EQ(nfe.modelo, 55);
    EXPECT_EQ(nfe.pedidos, static_cast<int>(ids.size()));
    EXPECT_EQ(Centavos(nfe.total), soma);
    EXPECT_EQ(nfe.chave.substr(20, 2), "55");

    std::string info;
    TNotasRadar saidas;
    ASSERT_TRUE(ListarNotasRadar(1, Hoje, Hoje, saidas, info, erro));
    ASSERT_FALSE(saidas.empty());
    EXPECT_EQ(saidas.front().chave, nfe.chave);
    EXPECT_EQ(Centavos(saidas.front().valor), soma);
    EXPECT_TRUE(saidas.front().temPdf);
    // Once the NF-e is issued, the client has no orders left waiting for a note.
    ASSERT_TRUE(CarregarPedidosNota("cli-05", pedidos, faltando, erro));
    EXPECT_TRUE(pedidos.empty());
}

}  // namespace teste_fiscal_amostra
