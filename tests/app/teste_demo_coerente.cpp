// The showcase tells one story: walking the pages of demo mode, every total a page shows equals
// the sum of the rows another page lists for it - the cash shifts and the day's sales, a shift's
// list row and its detail, the statistics and the sales behind them, the credit book and the
// customers' and staff's balances, the radar and the purchases and issued notes. Each row of the
// table asks the data clients what their pages show, in demo mode, and compares.
#include "analytics/uestat.h"
#include "core/uapi.h"
#include "core/ucaderneta.h"
#include "core/ucaixa.h"
#include "core/uclientes.h"
#include "core/ulojaexemplo.h"
#include "fiscal/uradar.h"
#include "modo_demo_teste.h"
#include "purchasing/ufinanceiro.h"
#include "sales/ucaixadet.h"
#include "sales/ufuncionarios.h"
#include "sales/uvendas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace teste_demo_coerente {

using namespace ov;
using namespace ov::teste;

// One comparison: what a page shows and the sum of the rows it stands for.
struct TConferencia {
    std::string onde;
    double mostrado = 0;
    double soma = 0;
};

using TConferencias = std::vector<TConferencia>;

double Centavos(double v) {
    return std::round(v * 100) / 100;
}

// The sales pages show between inicio and fim, the ones that count in totals.
TVendas VendasQueContam(TDateTime inicio, TDateTime fim) {
    TVendas vendas, contam;
    std::string erro;
    EXPECT_TRUE(CarregarVendas(inicio, fim, vendas, erro)) << erro;
    for (const TVenda& v : vendas)
        if (ContaComoVenda(v)) contam.push_back(v);
    return contam;
}

double SomaVendas(const TVendas& vendas) {
    double soma = 0;
    for (const TVenda& v : vendas)
        soma += v.total;
    return Centavos(soma);
}

// Caixa: the shifts of the last two days against the sales page, and each list row against its
// detail.
TConferencias CaixaEVendas() {
    TConferencias lista;
    const TDateTime hoje = ObterHojeServidor();
    for (TDateTime dia : {hoje - 1, hoje}) {
        TTurnos turnos;
        std::string erro;
        EXPECT_TRUE(CarregarTurnos(dia, dia + 1, turnos, erro)) << erro;
        double totalTurnos = 0, qtdTurnos = 0;
        for (const TTurno& t : turnos) {
            totalTurnos += t.total_vendas;
            qtdTurnos += t.qtd_vendas;
            TCxDet d;
            std::string mensagem;
            EXPECT_TRUE(CarregarDetalheCaixa(t.id, d, mensagem)) << mensagem;
            const std::string turno =
                "turno de " + t.vendedor_nome + " " + FormatarDataHora(t.aberto_em, "dd/mm hh:nn");
            lista.push_back({"Caixa: vendas do " + turno + " (lista x detalhe)", t.total_vendas,
                             d.valorVendas});
            lista.push_back({"Caixa: quantidade do " + turno + " (lista x detalhe)",
                             static_cast<double>(t.qtd_vendas), static_cast<double>(d.qtdVendas)});
            double formas = 0;
            for (const TFormaSoma& f : t.formas)
                formas += f.total;
            lista.push_back({"Caixa: formas do " + turno, Centavos(formas), t.total_vendas});
        }
        const TVendas vendas = VendasQueContam(dia, dia + 1);
        const std::string data = FormatarDataHora(dia, "dd/mm");
        lista.push_back(
            {"Caixa x Vendas: total de " + data, Centavos(totalTurnos), SomaVendas(vendas)});
        lista.push_back({"Caixa x Vendas: quantidade de " + data, qtdTurnos,
                         static_cast<double>(vendas.size())});
    }
    return lista;
}

// Estatísticas: today, the month and the last seven days against the sales page.
TConferencias EstatisticasEVendas() {
    TConferencias lista;
    TEstat e;
    std::string erro;
    EXPECT_TRUE(CarregarEstatisticas(e, erro)) << erro;
    const TDateTime hoje = ObterHojeServidor();
    const TVendas doDia = VendasQueContam(hoje, hoje + 1);
    lista.push_back({"Estatísticas x Vendas: total de hoje", e.totalHoje, SomaVendas(doDia)});
    lista.push_back({"Estatísticas x Vendas: pedidos de hoje", static_cast<double>(e.pedidosHoje),
                     static_cast<double>(doDia.size())});
    const TDataHoraCivil h = DecodificarDataHora(hoje);
    TDateTime inicioMes = 0;
    EXPECT_TRUE(CodificarData(h.Ano, h.Mes, 1, inicioMes));
    const TVendas doMes = VendasQueContam(inicioMes, hoje + 1);
    lista.push_back({"Estatísticas x Vendas: total do mês", e.totalMes, SomaVendas(doMes)});
    lista.push_back({"Estatísticas x Vendas: pedidos do mês", static_cast<double>(e.pedidosMes),
                     static_cast<double>(doMes.size())});
    // The seven-day chart: one bar per day up to today, each the day's sales.
    EXPECT_LE(e.dias7.size(), 7u);
    for (size_t i = 0; i < e.dias7.size(); ++i) {
        const TDateTime dia = hoje - static_cast<double>(e.dias7.size() - 1 - i);
        lista.push_back({"Estatísticas x Vendas: barra " + e.dias7[i].label, e.dias7[i].total,
                         SomaVendas(VendasQueContam(dia, dia + 1))});
    }
    return lista;
}

// Caderneta: each account's balance against its open purchases and against the customer's or
// staff member's own page.
TConferencias CadernetaEPessoas() {
    TConferencias lista;
    TDevedores devedores;
    std::string erro;
    EXPECT_TRUE(CarregarDevedores(devedores, erro)) << erro;
    EXPECT_FALSE(devedores.empty());
    TClis clientes;
    bool mais = false;
    EXPECT_TRUE(BuscarClientes("", 0, clientes, mais, erro)) << erro;
    TFuncs equipe;
    EXPECT_TRUE(BuscarFuncionarios("", 0, equipe, mais, erro)) << erro;
    for (const TDevedor& d : devedores) {
        TCompras compras;
        EXPECT_TRUE(CarregarComprasDevedor(d.id, d.tipo, false, compras, erro)) << erro;
        double saldo = 0;
        for (const TCompra& c : compras)
            saldo += c.saldo;
        lista.push_back({"Caderneta: saldo de " + d.nome + " (conta x compras em aberto)", d.total,
                         Centavos(saldo)});
        lista.push_back({"Caderneta: compras em aberto de " + d.nome,
                         static_cast<double>(d.qtdPedidos), static_cast<double>(compras.size())});
        double usado = -1;
        for (const TCli& c : clientes)
            if (c.id == d.id) usado = c.credito_usado;
        for (const TFunc& f : equipe)
            if (f.id == d.id) usado = f.carteira_usado;
        lista.push_back({"Caderneta x cadastro: saldo de " + d.nome, d.total, usado});
    }
    return lista;
}

// Radar: the notes received are the purchases' notes, the notes issued are the sales' NFC-e.
TConferencias RadarECompras() {
    TConferencias lista;
    const TDateTime hoje = ObterHojeServidor();
    const TDateTime de = hoje - 59, ate = hoje;
    TNotasRadar entradas, saidas;
    std::string info, erro;
    EXPECT_TRUE(ListarNotasRadar(0, de, ate, entradas, info, erro)) << erro;
    EXPECT_TRUE(ListarNotasRadar(1, de, ate, saidas, info, erro)) << erro;
    double somaEntradas = 0, somaSaidas = 0;
    for (const TNotaRadar& n : entradas)
        somaEntradas += n.valor;
    for (const TNotaRadar& n : saidas)
        if (n.modelo == 65) somaSaidas += n.valor;
    double compras = 0, nfce = 0, qtdCompras = 0;
    LerLojaExemplo([&](const TLojaExemplo& loja) {
        for (const TCompraExemplo& c : loja.compras)
            if (!c.chave.empty() && c.emitida >= de && c.emitida < ate + 1) {
                compras += c.Total();
                ++qtdCompras;
            }
        for (const TVendaExemplo& v : loja.vendas)
            if (v.nfce && v.quando >= de && v.quando < ate + 1) nfce += v.Total();
    });
    lista.push_back({"Radar x Compras: entradas", Centavos(somaEntradas), Centavos(compras)});
    lista.push_back(
        {"Radar x Compras: notas de entrada", static_cast<double>(entradas.size()), qtdCompras});
    lista.push_back({"Radar x Vendas: NFC-e emitidas", Centavos(somaSaidas), Centavos(nfce)});
    // "Saídas" lists the shop's own notes, never the suppliers'.
    for (const TNotaRadar& s : saidas)
        for (const TNotaRadar& e : entradas)
            EXPECT_NE(std::string(s.chave), std::string(e.chave));
    return lista;
}

// Financeiro: each supplier's bill is its purchase's note.
TConferencias FinanceiroECompras() {
    TConferencias lista;
    TContas contas;
    TFornecedoresMini fornecedores;
    TPrevisaoDias previsao;
    std::string erro;
    EXPECT_TRUE(ListarFinanceiro(contas, fornecedores, previsao, erro)) << erro;
    std::map<std::string, double> porFornecedor;
    for (const TConta& c : contas)
        if (!c.fornecedorId.empty()) porFornecedor[c.fornecedorId] += c.valor;
    std::map<std::string, double> compras;
    LerLojaExemplo([&](const TLojaExemplo& loja) {
        for (const TContaExemplo& c : loja.contas)
            if (const TCompraExemplo* compra = loja.Compra(c.compra_id))
                compras[compra->fornecedor_id] += compra->Total();
    });
    for (const auto& [fornecedor, total] : compras)
        lista.push_back({"Financeiro x Compras: contas do fornecedor " + fornecedor,
                         Centavos(porFornecedor[fornecedor]), Centavos(total)});
    return lista;
}

struct TPagina {
    const char* nome;
    std::function<TConferencias()> conferir;
};

class DemoCoerente : public TTesteModoDemo {
protected:
    void SetUp() override {
        TTesteModoDemo::SetUp();
        ReiniciarLojaExemplo();
    }
};

TEST_F(DemoCoerente, EveryTotalIsTheSumOfTheRowsBehindIt) {
    const TPagina paginas[] = {
        {"Caixa e Vendas", CaixaEVendas},
        {"Estatísticas", EstatisticasEVendas},
        {"Caderneta, Clientes e Funcionários", CadernetaEPessoas},
        {"Radar", RadarECompras},
        {"Financeiro", FinanceiroECompras},
    };
    for (const TPagina& pagina : paginas) {
        SCOPED_TRACE(pagina.nome);
        const TConferencias conferencias = pagina.conferir();
        EXPECT_FALSE(conferencias.empty());
        for (const TConferencia& c : conferencias)
            EXPECT_NEAR(c.mostrado, c.soma, 0.005) << c.onde;
    }
}

}  // namespace teste_demo_coerente
