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
#include "core/uprod.h"
#include "core/utexto.h"
#include "fiscal/uradar.h"
#include "modo_demo_teste.h"
#include "products/ulinhaprod.h"
#include "purchasing/ucompras.h"
#include "purchasing/ufinanceiro.h"
#include "purchasing/ulistacompra_regras.h"
#include "purchasing/uvistacompra.h"
#include "sales/ucaixadet.h"
#include "sales/ufuncionarios.h"
#include "sales/uvendas.h"
#include "shell/uavisos.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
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
    return ArredondarAoCentavo(soma);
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
            lista.push_back(
                {"Caixa: formas do " + turno, ArredondarAoCentavo(formas), t.total_vendas});
        }
        const TVendas vendas = VendasQueContam(dia, dia + 1);
        const std::string data = FormatarDataHora(dia, "dd/mm");
        lista.push_back({"Caixa x Vendas: total de " + data, ArredondarAoCentavo(totalTurnos),
                         SomaVendas(vendas)});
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
                         ArredondarAoCentavo(saldo)});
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
    lista.push_back({"Radar x Compras: entradas", ArredondarAoCentavo(somaEntradas),
                     ArredondarAoCentavo(compras)});
    lista.push_back(
        {"Radar x Compras: notas de entrada", static_cast<double>(entradas.size()), qtdCompras});
    lista.push_back({"Radar x Vendas: NFC-e emitidas", ArredondarAoCentavo(somaSaidas),
                     ArredondarAoCentavo(nfce)});
    // "Saídas" lists the shop's own notes, never the suppliers', each under its own customer's
    // document (none for a walk-in consumer), never the shop's.
    std::string cnpjLoja;
    LerLojaExemplo([&](const TLojaExemplo& loja) { cnpjLoja = FormatarCpfCnpj(loja.cnpj); });
    for (const TNotaRadar& s : saidas) {
        for (const TNotaRadar& e : entradas)
            EXPECT_NE(std::string(s.chave), std::string(e.chave));
        EXPECT_NE(std::string(s.cnpjEmissor), cnpjLoja) << s.nomeEmissor;
        if (std::string(s.nomeEmissor) == "Consumidor") {
            EXPECT_TRUE(s.cnpjEmissor.empty());
        }
    }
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
                         ArredondarAoCentavo(porFornecedor[fornecedor]),
                         ArredondarAoCentavo(total)});
    return lista;
}

struct TPagina {
    const char* nome;
    std::function<TConferencias()> conferir;
};

// The story holds at any hour of the day the demo is shown: past midnight (today has no sale
// yet), just after the first shift opens, at the change of shifts and just before midnight.
class DemoCoerente : public TTesteModoDemo, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        TTesteModoDemo::SetUp();
        FixarHoraServidor(GetParam());
        ReiniciarLojaExemplo();
    }
};

std::string NomeDaHora(const ::testing::TestParamInfo<int>& info) {
    char nome[32];
    std::snprintf(nome, sizeof nome, "h%02d%02d", info.param / 60, info.param % 60);
    return nome;
}

TEST_P(DemoCoerente, EveryTotalIsTheSumOfTheRowsBehindIt) {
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

// The bell: each notice's figure is what the page its button opens shows for it, and a notice
// is there exactly when that page has something for it.
TEST_P(DemoCoerente, EveryNoticeIsWhatItsPageShows) {
    const TDateTime hoje = ObterHojeServidor();
    std::string erro;
    // Caderneta: what customers owe on purchases of more than 30 days ago.
    double fiado = 0;
    TDevedores devedores;
    EXPECT_TRUE(CarregarDevedores(devedores, erro)) << erro;
    for (const TDevedor& d : devedores) {
        if (d.tipo != "cliente") continue;
        TCompras compras;
        EXPECT_TRUE(CarregarComprasDevedor(d.id, d.tipo, false, compras, erro)) << erro;
        for (const TCompra& c : compras)
            if (SoData(c.criadoEm) < hoje - 30) fiado += c.saldo;
    }
    // Contas a pagar: the open bills due today.
    double contas = 0;
    TContas lista;
    TFornecedoresMini fornecedores;
    TPrevisaoDias previsao;
    EXPECT_TRUE(ListarFinanceiro(lista, fornecedores, previsao, erro)) << erro;
    for (const TConta& c : lista)
        if (!c.pago && c.tipo != "receber" && c.vencimento == FormatarDataHora(hoje, "yyyy-mm-dd"))
            contas += c.valor;
    // Lista de compra: the products the suggestion lists as it opens.
    TSugestao sugestao;
    EXPECT_TRUE(CarregarSugestao(sugestao, erro)) << erro;
    size_t acabando = 0;
    for (const TGrupoSug& g : sugestao.Grupos)
        for (const TItemSug& i : g.Itens)
            if (CalcularQtdSugerida(i, kDiasSugestaoInicial) > 0) ++acabando;
    // Radar: the month's incoming notes, as it opens.
    const TDataHoraCivil h = DecodificarDataHora(hoje);
    TDateTime inicioMes = hoje;
    EXPECT_TRUE(CodificarData(h.Ano, h.Mes, 1, inicioMes));
    TNotasRadar notas;
    std::string info;
    EXPECT_TRUE(ListarNotasRadar(0, inicioMes, hoje, notas, info, erro)) << erro;
    double entradas = 0;
    for (const TNotaRadar& n : notas)
        entradas += n.valor;
    // Vendas: today's cancelled sales.
    TVendas vendas;
    EXPECT_TRUE(CarregarVendas(hoje, hoje + 1, vendas, erro)) << erro;
    double canceladas = 0;
    for (const TVenda& v : vendas)
        if (v.cancelado) canceladas += v.total;

    const struct {
        const char* chave;
        bool tem;
        std::string valor;
    } esperados[] = {
        {"fiado", fiado > 0.004, FormatarReais(fiado)},
        {"contas", contas > 0.004, FormatarReais(contas)},
        {"acabando", acabando > 0, std::to_string(acabando)},
        {"notas", !notas.empty(), FormatarReais(entradas)},
        {"cancelados", canceladas > 0.004, FormatarReais(canceladas)},
    };
    TAvisos avisos;
    ASSERT_TRUE(AvisosDeExemplo(avisos));
    size_t i = 0;
    for (const auto& e : esperados) {
        if (!e.tem) continue;
        ASSERT_LT(i, avisos.size()) << e.chave;
        EXPECT_EQ(avisos[i].chave, e.chave);
        EXPECT_EQ(avisos[i].valor, e.valor) << e.chave;
        ++i;
    }
    EXPECT_EQ(i, avisos.size());
    // The sample shop has an old debt and a sale cancelled today to tell.
    EXPECT_GT(fiado, 0);
    if (vendas.size() >= 3) {
        EXPECT_GT(canceladas, 0);
    }
}

// Sugestão de compra: the supplier card counts the suppliers of the supplier list that have
// something to buy; the products without supplier are no supplier and are told apart.
TEST_P(DemoCoerente, TheSuggestionCountsOnlyRealSuppliers) {
    std::string erro;
    TFornecedoresC fornecedores;
    ASSERT_TRUE(ListarFornecedoresCompra(fornecedores, erro)) << erro;
    TEstadoListaCompra estado;
    estado.Modo = 2;
    estado.DiasSugestao = kDiasSugestaoInicial;
    ASSERT_TRUE(CarregarSugestao(estado.Sugestao, erro)) << erro;
    int conhecidos = 0;
    bool semFornecedor = false;
    for (const TGrupoSug& g : estado.Sugestao.Grupos) {
        const bool compra = std::any_of(g.Itens.begin(), g.Itens.end(), [](const TItemSug& i) {
            return CalcularQtdSugerida(i, kDiasSugestaoInicial) > 0;
        });
        if (!compra) continue;
        const bool naLista =
            std::any_of(fornecedores.begin(), fornecedores.end(),
                        [&](const TFornecedorC& f) { return f.Id == g.FornecedorId; });
        if (naLista)
            ++conhecidos;
        else
            semFornecedor = true;
        if (!naLista) {
            EXPECT_EQ(g.FornecedorNome, "Sem fornecedor");
        }
    }
    const TGeometriaVista g = MontarGeometriaVista(estado, 1000);
    EXPECT_EQ(g.GruposContados, conhecidos);
    EXPECT_EQ(g.SemFornecedorContado, semFornecedor);
    // Whether the products nobody supplies have something to buy follows the sample's sales,
    // which follow the clock; the caption says so exactly when they do.
    EXPECT_EQ(LegendaFornecedoresSugestao(g),
              std::string(conhecidos == 1 ? "fornecedor" : "fornecedores") +
                  (semFornecedor ? " + produtos sem fornecedor" : ""));
}

// Lista de compra: a delivered note is a finished purchase with its bill; finishing the list's
// open purchase raises each product's stock by what came in (the statistics' day agrees), and
// its bill, bought on credit, falls due when the user said, among the others in date order.
TEST_P(DemoCoerente, AFinishedPurchaseRaisesTheStockAndBillsIt) {
    std::string erro;
    TComprasResumo compras;
    ASSERT_TRUE(ListarCompras(compras, erro)) << erro;
    for (const TCompraResumo& c : compras)
        if (!c.Vencimento.empty()) {
            EXPECT_EQ(c.Status, "finalizada") << c.FornecedorNome;
        }
    const auto nota = std::find_if(compras.begin(), compras.end(),
                                   [](const TCompraResumo& c) { return c.Status == "aberta"; });
    ASSERT_NE(nota, compras.end());
    TCompraDetalhe detalhe;
    ASSERT_TRUE(CarregarCompra(nota->Id, detalhe, erro)) << erro;
    const TLojaExemplo antes = CopiaLojaExemplo();
    const bool fiado = !nota->FornecedorId.empty();
    const std::string vence = FormatarDataHora(ObterHojeServidor() + 7, "yyyy-mm-dd");
    ASSERT_TRUE(FecharCompra(nota->Id, "finalizada", fiado ? "fiado" : "pix", vence, erro)) << erro;

    const TLojaExemplo depois = CopiaLojaExemplo();
    std::map<std::string, double> entrou;
    for (const TItemCompra& i : detalhe.Itens)
        entrou[i.ProdutoId] += i.Quantidade * i.Conteudo;
    TMovDia dia;
    ASSERT_TRUE(
        CarregarMovimentoDia(FormatarDataHora(ObterHojeServidor(), "yyyy-mm-dd"), dia, erro))
        << erro;
    for (const auto& [id, quantidade] : entrou) {
        const TProd* a = antes.Produto(id);
        const TProd* d = depois.Produto(id);
        ASSERT_TRUE(a && d) << id;
        EXPECT_NEAR(d->estoque, a->estoque + quantidade, 0.0005) << a->nome;
        const auto linha = std::find_if(dia.linhas.begin(), dia.linhas.end(),
                                        [&](const TMovLinha& l) { return l.nome == a->nome; });
        ASSERT_NE(linha, dia.linhas.end()) << a->nome;
        EXPECT_NEAR(linha->entrou, quantidade, 0.0005) << a->nome;
        EXPECT_NEAR(linha->estoque, d->estoque, 0.0005) << a->nome;
    }
    TContas contas;
    TFornecedoresMini fornecedores;
    TPrevisaoDias previsao;
    ASSERT_TRUE(ListarFinanceiro(contas, fornecedores, previsao, erro)) << erro;
    if (fiado) {
        const auto conta = std::find_if(contas.begin(), contas.end(), [&](const TConta& c) {
            return c.fornecedorId == nota->FornecedorId && c.vencimento == vence && !c.pago;
        });
        EXPECT_NE(conta, contas.end());
    }
    EXPECT_TRUE(std::is_sorted(contas.begin(), contas.end(), [](const TConta& a, const TConta& b) {
        return a.vencimento < b.vencimento;
    }));
}

// The row of one product in a day's movement; nullptr when the day has none.
const TMovLinha* LinhaDoDia(const TMovDia& dia, const std::string& nome) {
    for (const TMovLinha& l : dia.linhas)
        if (l.nome == nome) return &l;
    return nullptr;
}

// Estoque: goods counted in by hand ("Quanto chegou" in the product list, the stock panel) or
// taken out show where a note's goods show: today's movement counts them beside the stock they
// left, yesterday keeps the stock it closed with, and the product's timeline lists what came in.
TEST_P(DemoCoerente, AStockMoveTypedByHandShowsInTheDayAndTheTimeline) {
    const struct {
        const char* nome;
        bool saida;
        double quantidade;
    } casos[] = {
        {"Açúcar Refinado 1kg", false, 12},
        {"Banana Prata", false, 2.5},
        {"Detergente Líquido 500ml", true, 3},
    };
    const std::string hoje = FormatarDataHora(ObterHojeServidor(), "yyyy-mm-dd");
    const std::string ontem = FormatarDataHora(ObterHojeServidor() - 1, "yyyy-mm-dd");
    std::string erro;
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        std::string id;
        LerLojaExemplo([&](const TLojaExemplo& loja) {
            for (const TProd& p : loja.produtos)
                if (p.nome == caso.nome) id = p.id;
        });
        ASSERT_FALSE(id.empty());
        TMovDia hojeAntes, ontemAntes;
        ASSERT_TRUE(CarregarMovimentoDia(hoje, hojeAntes, erro)) << erro;
        ASSERT_TRUE(CarregarMovimentoDia(ontem, ontemAntes, erro)) << erro;
        double estoque = 0;
        ASSERT_TRUE(MexerEstoque(id, caso.saida, caso.quantidade, estoque, erro)) << erro;

        TMovDia hojeDepois, ontemDepois;
        ASSERT_TRUE(CarregarMovimentoDia(hoje, hojeDepois, erro)) << erro;
        ASSERT_TRUE(CarregarMovimentoDia(ontem, ontemDepois, erro)) << erro;
        const TMovLinha antes = [&] {
            const TMovLinha* l = LinhaDoDia(hojeAntes, caso.nome);
            return l ? *l : TMovLinha{};
        }();
        const TMovLinha* depois = LinhaDoDia(hojeDepois, caso.nome);
        ASSERT_NE(depois, nullptr);
        EXPECT_NEAR(depois->entrou, antes.entrou + (caso.saida ? 0 : caso.quantidade), 0.0005);
        EXPECT_NEAR(depois->saiu, antes.saiu + (caso.saida ? caso.quantidade : 0), 0.0005);
        EXPECT_NEAR(depois->estoque, estoque, 0.0005);
        const TMovLinha* ontemA = LinhaDoDia(ontemAntes, caso.nome);
        const TMovLinha* ontemD = LinhaDoDia(ontemDepois, caso.nome);
        ASSERT_EQ(ontemA != nullptr, ontemD != nullptr);
        if (ontemA) {
            EXPECT_NEAR(ontemD->estoque, ontemA->estoque, 0.0005) << "ontem";
            EXPECT_NEAR(ontemD->entrou, ontemA->entrou, 0.0005) << "ontem";
            EXPECT_NEAR(ontemD->saiu, ontemA->saiu, 0.0005) << "ontem";
        }

        TEventosProd eventos;
        std::string proximo;
        ASSERT_TRUE(CarregarLinhaProduto(id, "", eventos, erro, proximo)) << erro;
        // What came in is listed; stock taken out by hand is not, as the panel's caption says.
        const auto evento = std::find_if(eventos.begin(), eventos.end(), [](const TEventoProd& e) {
            return e.tipo == "entrada_manual" || e.tipo == "saida_manual";
        });
        if (caso.saida) {
            EXPECT_TRUE(evento == eventos.end()) << evento->titulo;
            continue;
        }
        ASSERT_TRUE(evento != eventos.end()) << "a linha do tempo não tem a entrada";
        EXPECT_EQ(evento->tipo, "entrada_manual");
        EXPECT_NEAR(evento->quantidade, caso.quantidade, 0.0005);
        EXPECT_EQ(FormatarDataHora(evento->quando, "yyyy-mm-dd hh:nn"),
                  FormatarDataHora(ObterAgoraServidor(), "yyyy-mm-dd hh:nn"));
    }
}

// An EAN-8 / EAN-13 check digit (weights 3 and 1 from the right).
bool EanCorreto(const std::string& codigo) {
    int soma = 0;
    for (size_t i = 0; i + 1 < codigo.size(); ++i)
        soma += (codigo[codigo.size() - 2 - i] - '0') * (i % 2 == 0 ? 3 : 1);
    return codigo.back() - '0' == (10 - soma % 10) % 10;
}

// CRC-16/CCITT-FALSE, written out again here so the payload is checked by another hand.
unsigned CrcPix(const std::string& texto) {
    unsigned crc = 0xFFFF;
    for (unsigned char c : texto) {
        crc ^= static_cast<unsigned>(c) << 8;
        for (int k = 0; k < 8; ++k)
            crc = ((crc << 1) ^ ((crc & 0x8000) ? 0x1021 : 0)) & 0xFFFF;
    }
    return crc;
}

// The EMV fields of a payload, in order; false when a length runs past its text.
bool LerCamposPix(const std::string& texto,
                  std::vector<std::pair<std::string, std::string>>& campos) {
    for (size_t i = 0; i < texto.size();) {
        if (i + 4 > texto.size()) return false;
        const size_t n = static_cast<size_t>(std::stoi(texto.substr(i + 2, 2)));
        if (i + 4 + n > texto.size()) return false;
        campos.emplace_back(texto.substr(i, 2), texto.substr(i + 4, n));
        i += 4 + n;
    }
    return true;
}

// The sample's codes are ones a real reader takes: every barcode's check digit, every NCM but
// the one the "Sem NCM" sheet is there to show, and the Pix "copia e cola" of a charge.
TEST_P(DemoCoerente, SampleCodesAreWellFormed) {
    std::vector<std::string> ncmInvalidos;
    LerLojaExemplo([&](const TLojaExemplo& loja) {
        for (const TProd& p : loja.produtos) {
            if (p.codigo.size() == 8 || p.codigo.size() == 13) {
                EXPECT_TRUE(EanCorreto(p.codigo)) << p.nome << " " << p.codigo;
            }
            if (!p.ncm.empty() && !NcmValido(p.ncm)) ncmInvalidos.push_back(p.nome);
        }
    });
    EXPECT_EQ(ncmInvalidos, std::vector<std::string>{"Fermento em Pó 100g"});

    TPixGerado pix;
    std::string erroPix;
    ASSERT_TRUE(PixDoExemplo(1234.5, 2, pix, erroPix));
    EXPECT_EQ(erroPix, "");
    const std::string& texto = pix.copiaECola;
    ASSERT_GT(texto.size(), 8u);
    std::vector<std::pair<std::string, std::string>> campos;
    ASSERT_TRUE(LerCamposPix(texto, campos)) << texto;
    ASSERT_FALSE(campos.empty());
    EXPECT_EQ(campos.front(), (std::pair<std::string, std::string>{"00", "01"}));
    std::map<std::string, std::string> porId(campos.begin(), campos.end());
    std::vector<std::pair<std::string, std::string>> conta;
    EXPECT_TRUE(LerCamposPix(porId["26"], conta)) << porId["26"];
    ASSERT_GE(conta.size(), 2u);
    EXPECT_EQ(conta[0].second, "br.gov.bcb.pix");
    EXPECT_EQ(porId["54"], "1234.50");
    EXPECT_EQ(porId["53"], "986");
    EXPECT_EQ(campos.back().first, "63");
    char crc[8];
    std::snprintf(crc, sizeof crc, "%04X", CrcPix(texto.substr(0, texto.size() - 4)));
    EXPECT_EQ(campos.back().second, crc);
    EXPECT_EQ(CrcPix("123456789"), 0x29B1u);  // the algorithm's own check value
}

INSTANTIATE_TEST_SUITE_P(Horas, DemoCoerente, ::testing::Values(30, 425, 780, 1439), NomeDaHora);

}  // namespace teste_demo_coerente
