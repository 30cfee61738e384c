// The sample shop of demo mode tells one consistent story: every date lies in the past of the
// server's now, codes differ and look real, every sale's payments add up to its items, each
// sale falls inside its shift, and the credit book's balances are what the payments leave open.
#include "core/ulojaexemplo.h"

#include "chave_acesso_teste.h"
#include "core/ubusca.h"
#include "core/udatahora.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace teste_ulojaexemplo {

using namespace ov;
using namespace ov::teste;

TDateTime Momento(int ano, int mes, int dia, int hora, int minuto) {
    TDateTime t = 0;
    EXPECT_TRUE(CodificarDataHora(ano, mes, dia, hora, minuto, 0, 0, t));
    return t;
}

bool CpfValido(const std::string& cpf) {
    if (cpf.size() != 11) return false;
    for (int passo = 0; passo < 2; ++passo) {
        const int n = 9 + passo;
        int soma = 0;
        for (int i = 0; i < n; ++i)
            soma += (cpf[static_cast<size_t>(i)] - '0') * (n + 1 - i);
        const int resto = soma % 11;
        if (cpf[static_cast<size_t>(n)] - '0' != (resto < 2 ? 0 : 11 - resto)) return false;
    }
    return true;
}

// Three moments of one day: before the shop opens, mid-morning and at night.
class LojaExemplo : public ::testing::TestWithParam<int> {};

TEST_P(LojaExemplo, TellsOneStoryInThePast) {
    const TDateTime agora = Momento(2026, 12, 15, GetParam(), 37);
    const TLojaExemplo loja = GerarLojaExemplo(agora);
    ASSERT_GT(loja.vendas.size(), 1000u);

    std::set<std::string> ids, numeros;
    std::map<std::string, int> porCanal;
    for (const TVendaExemplo& v : loja.vendas) {
        EXPECT_LE(v.quando, agora) << v.numero;
        EXPECT_TRUE(ids.insert(v.id).second) << v.id;
        EXPECT_TRUE(numeros.insert(v.numero).second) << v.numero;
        EXPECT_EQ(v.id.size(), 36u);
        double pago = 0;
        for (const TPagamentoExemplo& p : v.pagamentos)
            pago += p.valor;
        EXPECT_NEAR(pago, v.Total(), 0.005) << v.numero;
        EXPECT_GE(v.recebido + 0.005, v.PagoCom("Dinheiro")) << v.numero;
        if (v.NaCaderneta()) {
            EXPECT_FALSE(v.cliente_id.empty()) << v.numero;
        }
        const TTurnoExemplo* turno = loja.Turno(v.turno_id);
        ASSERT_NE(turno, nullptr) << v.numero;
        EXPECT_GE(v.quando, turno->aberto_em) << v.numero;
        if (!turno->Aberto()) {
            EXPECT_LE(v.quando, turno->fechado_em) << v.numero;
        }
        EXPECT_EQ(v.vendedor_id, turno->vendedor_id);
        // An order placed online holds only what the online menus offer: the products the
        // catalogue shows.
        const bool online = v.canal == "ifood" || v.canal == "99" || v.origem == "catalogo";
        ++porCanal[v.canal + v.origem];
        for (const TItemExemplo& i : v.itens) {
            const TProd* p = loja.Produto(i.produto_id);
            ASSERT_NE(p, nullptr) << i.nome;
            if (online) {
                EXPECT_NE(p->visivel_catalogo, 0)
                    << v.canal << v.origem << " " << v.numero << " " << i.nome;
            }
        }
    }
    for (const char* canal : {"ifood", "99", "catalogo"})
        EXPECT_GT(porCanal[canal], 0) << canal;
    int abertos = 0;
    for (const TTurnoExemplo& t : loja.turnos) {
        EXPECT_LE(t.aberto_em, agora);
        EXPECT_LE(t.fechado_em, agora);
        abertos += t.Aberto();
    }
    EXPECT_LE(abertos, 1);
    for (const TMovExemplo& m : loja.movimentos)
        EXPECT_LE(m.quando, agora);
    for (const TRecebimentoExemplo& r : loja.recebimentos) {
        EXPECT_LE(r.quando, agora);
        // A payment at the counter is taken by whoever has the till then.
        const TTurnoExemplo* turno = loja.TurnoAbertoEm(r.quando);
        const TEquipeExemplo* operador = turno ? loja.Membro(turno->vendedor_id) : nullptr;
        if (operador) {
            EXPECT_EQ(r.quem, operador->nome) << r.pessoa_id;
        }
    }
    for (const TCompraExemplo& c : loja.compras) {
        EXPECT_LE(c.emitida, agora);
        ASSERT_EQ(c.chave.size(), 44u);
        EXPECT_EQ(c.chave.back(), DigitoChaveAcesso(std::string_view(c.chave).substr(0, 43)));
        std::string cnpj;
        for (const TFornecedorExemplo& f : loja.fornecedores)
            if (f.id == c.fornecedor_id) cnpj = f.cnpj;
        EXPECT_TRUE(ChaveDaNota(c.chave, c.emitida, cnpj, 55, c.serie, c.numero_nota));
    }
}

TEST_P(LojaExemplo, CreditBookBalancesAreWhatPaymentsLeaveOpen) {
    const TLojaExemplo loja = GerarLojaExemplo(Momento(2026, 12, 15, GetParam(), 37));
    int comSaldo = 0;
    for (const TCli& c : loja.clientes) {
        double comprado = 0, recebido = 0;
        for (const TVendaExemplo& v : loja.vendas)
            if (v.cliente_id == c.id && !v.cancelada) comprado += v.PagoCom(kFormaCaderneta);
        for (const TRecebimentoExemplo& r : loja.recebimentos)
            if (r.pessoa_id == c.id) recebido += r.valor;
        EXPECT_NEAR(c.credito_usado, comprado - recebido, 0.01) << c.nome;
        EXPECT_GE(c.credito_usado, -0.001) << c.nome;
        // Without a credit limit nobody buys on the credit book.
        if (c.limite_credito <= 0) {
            EXPECT_EQ(comprado, 0) << c.nome;
        }
        for (const auto& d : loja.Caderneta(c.id)) {
            EXPECT_LE(d.pago, d.valor + 0.001);
            EXPECT_EQ(d.pago_em != 0, d.Saldo() < 0.005);
        }
        comSaldo += c.credito_usado > 0;
    }
    EXPECT_GE(comSaldo, 2);
    // The settled customers owe nothing.
    EXPECT_NEAR(loja.SaldoCaderneta("cli-06"), 0, 0.001);
    EXPECT_NEAR(loja.SaldoCaderneta("cli-07"), 0, 0.001);
}

INSTANTIATE_TEST_SUITE_P(Horas, LojaExemplo, ::testing::Values(5, 10, 22));

// The check digit of an access key: the 43 digits weighted 2, 3, ..., 9, 2, 3, ... from the
// right, the sum's remainder by 11 taken from 11, 0 for a remainder of 0 or 1. The digits of
// this table were worked out apart from the code, by that rule. For the second key, 35 followed by
// 41 zeros: the 5 has weight 3 and the 3 weight 4 (42nd and 43rd from the right), 5 x 3 + 3 x 4 =
// 27, remainder 5, digit 6. Weighting from the left instead changes every digit here but the ones'
// key's.
TEST(LojaExemploGerador, AccessKeyCheckDigitsWorkedOutByHand) {
    const struct {
        const char* Chave43;
        char Digito;
    } casos[] = {
        {"4325121234567800019565001000000123100000123", '1'},  // remainder 10
        {"3500000000000000000000000000000000000000000", '6'},
        {"3525121234567800019565001000000123100000123", '0'},  // remainder 1
        {"3517060853052800018455000000000001198074442", '0'},  // remainder 1
        {"3526011122233300018155001000004567123456789", '9'},  // remainder 2
        {"3126011122233300018165001000000001100000000", '7'},
        {"5325024572317400011055001000123456112345678", '2'},
        {"3526124572317400011055001000000042112345670", '2'},
        {"1111111111111111111111111111111111111111111", '2'},
    };
    for (const auto& c : casos)
        EXPECT_EQ(DigitoChaveAcesso(c.Chave43), c.Digito) << c.Chave43;
}

// Sales lower stock: each product has what it opened the day with, plus what came in today,
// less what today's valid sales took; the day opens with the same figures at any hour, today
// sells nothing the shelf no longer has, and a later hour never has more of anything.
TEST(LojaExemploGerador, TodaysSalesLowerTheStock) {
    std::map<std::string, double> abertura, antes;
    for (const int minutos : {30, 7 * 60 + 5, 13 * 60, 17 * 60 + 38, 23 * 60 + 59}) {
        SCOPED_TRACE(minutos);
        const TDateTime agora = Momento(2026, 12, 16, minutos / 60, minutos % 60);
        const TDateTime hoje = std::floor(agora);
        const TLojaExemplo loja = GerarLojaExemplo(agora);
        std::map<std::string, double> mudou;
        for (const TVendaExemplo& v : loja.vendas) {
            if (v.quando < hoje || v.cancelada) continue;
            for (const TItemExemplo& i : v.itens)
                if (!i.cancelado) mudou[i.produto_id] -= i.quantidade;
        }
        for (const TCompraExemplo& c : loja.compras)
            if (c.entrada >= hoje)
                for (const TItemCompraExemplo& i : c.itens)
                    mudou[i.produto_id] += i.Unidades();
        for (const TProd& p : loja.produtos) {
            const std::string id(p.id);
            const double inicio = std::round((p.estoque - mudou[id]) * 1000) / 1000;
            if (abertura.count(id)) {
                EXPECT_NEAR(inicio, abertura[id], 1e-6) << p.nome;
                EXPECT_LE(p.estoque, antes[id] + 1e-6) << p.nome;
            }
            abertura[id] = inicio;
            antes[id] = p.estoque;
            // Today's sales took only what was there (a product the day opened without sold
            // nothing today).
            if (inicio >= 0) {
                EXPECT_GE(p.estoque, -1e-6) << p.nome;
            } else {
                EXPECT_NEAR(mudou[id], 0, 1e-9) << p.nome;
            }
        }
    }
    // By night the shop has sold something today.
    double vendido = 0;
    for (const auto& [id, q] : abertura)
        vendido += q - antes[id];
    EXPECT_GT(vendido, 0);
}

// A row as text, every field the pages show of it; what may still change with the hour (a
// sale cancelled later, a shift closed later) is left to the caller.
std::string Texto(const TVendaExemplo& v) {
    std::string t = v.id + "|" + v.numero + "|" + std::to_string(v.quando) + "|" + v.turno_id +
                    "|" + v.vendedor_id + "|" + v.cliente_id + "|" + v.canal + "|" + v.origem +
                    "|" + std::to_string(v.recebido) + "|" + std::to_string(v.nfce) + "|" +
                    std::to_string(v.nfe);
    for (const TItemExemplo& i : v.itens)
        t += "|" + i.produto_id + " " + std::to_string(i.quantidade) + " " +
             std::to_string(i.preco) + " " + std::to_string(i.cancelado);
    for (const TPagamentoExemplo& p : v.pagamentos)
        t += "|" + p.forma + " " + std::to_string(p.valor);
    return t;
}
std::string Texto(const TTurnoExemplo& t) {
    return t.id + "|" + t.vendedor_id + "|" + t.caixa + "|" + std::to_string(t.aberto_em) + "|" +
           std::to_string(t.abertura);
}
std::string Texto(const TMovExemplo& m) {
    return m.turno_id + "|" + m.tipo + "|" + m.motivo + "|" + std::to_string(m.valor) + "|" +
           std::to_string(m.quando);
}
std::string Texto(const TRecebimentoExemplo& r) {
    std::string t = r.id + "|" + r.pessoa_id + "|" + std::to_string(r.quando) + "|" + r.forma +
                    "|" + std::to_string(r.valor) + "|" + r.quem + "|" + r.obs;
    for (const std::string& v : r.vendas)
        t += "|" + v;
    return t;
}
std::string Texto(const TCompraExemplo& c) {
    std::string t = c.id + "|" + std::to_string(c.numero_nota) + "|" + c.chave + "|" +
                    std::to_string(c.emitida) + "|" + std::to_string(c.entrada) + "|" +
                    std::to_string(c.Total());
    for (const TItemCompraExemplo& i : c.itens)
        t +=
            "|" + i.produto_id + " " + std::to_string(i.quantidade) + " " + std::to_string(i.custo);
    return t;
}
std::string Texto(const TContaExemplo& b) {
    return b.id + "|" + b.descricao + "|" + std::to_string(b.vencimento) + "|" +
           std::to_string(b.valor) + "|" + std::to_string(b.paga_em);
}
std::string Texto(const TOrcamentoExemplo& o) {
    std::string t = o.id + "|" + std::to_string(o.numero) + "|" + o.cliente_id + "|" +
                    std::to_string(o.criado_em) + "|" + o.situacao + "|" +
                    std::to_string(o.Total());
    for (const TItemExemplo& i : o.itens)
        t += "|" + i.produto_id + " " + std::to_string(i.quantidade);
    return t;
}
std::string Texto(const TReservaExemplo& r) {
    return r.id + "|" + r.nome + "|" + std::to_string(r.quando) + "|" + r.mesa;
}

// The rows of a list that had happened by a moment (all of them for a list without dates).
template <class T>
std::vector<std::string> Textos(const std::vector<T>& lista,
                                const std::function<bool(const T&)>& ate = {}) {
    std::vector<std::string> textos;
    for (const T& x : lista)
        if (!ate || ate(x)) textos.push_back(Texto(x));
    std::sort(textos.begin(), textos.end());
    return textos;
}

// What each credit-book payment received by a moment paid of each purchase.
std::vector<std::string> PagoAte(const TLojaExemplo& loja, TDateTime ate) {
    std::set<std::string> pessoas;
    for (const TRecebimentoExemplo& r : loja.recebimentos)
        pessoas.insert(r.pessoa_id);
    std::vector<std::string> linhas;
    for (const std::string& pessoa : pessoas)
        for (const TLojaExemplo::TDividaExemplo& d : loja.Caderneta(pessoa))
            for (const auto& [r, parte] : d.partes)
                if (r->quando <= ate)
                    linhas.push_back(d.venda->id + "|" + r->id + "|" + std::to_string(parte));
    std::sort(linhas.begin(), linhas.end());
    return linhas;
}

// The past never changes with the hour the sample is made: two samples of one day, made at any
// two of these hours, have the same rows up to the earlier hour - the sales, shifts, movements,
// payments, purchases with their notes, bills, quotes and reservations. What the later one adds
// happened after the earlier hour: a sale made, a shift opened or closed, a sale cancelled.
TEST(LojaExemploGerador, ThePastIsTheSameWhateverTheHour) {
    const int horas[][2] = {{0, 30}, {7, 5}, {13, 0}, {23, 59}};
    for (const TDateTime dia :
         {Momento(2026, 12, 15, 0, 0), Momento(2026, 12, 16, 0, 0), Momento(2026, 12, 20, 0, 0)})
        for (size_t a = 0; a < std::size(horas); ++a)
            for (size_t b = a + 1; b < std::size(horas); ++b) {
                const TDateTime antes = dia + (horas[a][0] * 60 + horas[a][1]) / 1440.0;
                const TDateTime depois = dia + (horas[b][0] * 60 + horas[b][1]) / 1440.0;
                SCOPED_TRACE(FormatarDataHora(antes, "dd/mm hh:nn") + " x " +
                             FormatarDataHora(depois, "hh:nn"));
                const TLojaExemplo x = GerarLojaExemplo(antes), y = GerarLojaExemplo(depois);
                const auto ateAntes = [&](TDateTime quando) { return quando <= antes; };

                // Sales: the same up to the earlier hour; cancelled then, cancelled the same way.
                std::map<std::string, const TVendaExemplo*> vendasY;
                for (const TVendaExemplo& v : y.vendas)
                    vendasY[v.id] = &v;
                size_t antigas = 0;
                for (const TVendaExemplo& v : x.vendas) {
                    const auto achada = vendasY.find(v.id);
                    ASSERT_NE(achada, vendasY.end()) << v.numero;
                    const TVendaExemplo& w = *achada->second;
                    EXPECT_EQ(Texto(v), Texto(w));
                    if (v.cancelada) {
                        EXPECT_TRUE(w.cancelada) << v.numero;
                        EXPECT_EQ(v.cancelada_em, w.cancelada_em) << v.numero;
                        EXPECT_EQ(v.motivo_cancelamento, w.motivo_cancelamento) << v.numero;
                    } else if (w.cancelada) {
                        EXPECT_GT(w.cancelada_em, antes) << v.numero;
                    }
                    antigas += v.quando < dia;
                }
                EXPECT_GT(antigas, 1000u);
                for (const TVendaExemplo& w : y.vendas)
                    if (w.quando <= antes) {
                        EXPECT_TRUE(x.Venda(w.id)) << w.numero;
                    }

                // Shifts: the same openings; one closed then closed at the same time.
                EXPECT_EQ(Textos(x.turnos), Textos<TTurnoExemplo>(y.turnos, [&](const auto& t) {
                              return ateAntes(t.aberto_em);
                          }));
                for (const TTurnoExemplo& t : x.turnos) {
                    const TTurnoExemplo* u = y.Turno(t.id);
                    ASSERT_NE(u, nullptr);
                    if (!t.Aberto()) {
                        EXPECT_EQ(t.fechado_em, u->fechado_em);
                        EXPECT_EQ(t.diferencas.size(), u->diferencas.size());
                    } else {
                        EXPECT_TRUE(u->Aberto() || u->fechado_em > antes);
                    }
                }
                EXPECT_EQ(Textos(x.movimentos),
                          Textos<TMovExemplo>(y.movimentos,
                                              [&](const auto& m) { return ateAntes(m.quando); }));
                EXPECT_EQ(Textos(x.recebimentos),
                          Textos<TRecebimentoExemplo>(
                              y.recebimentos, [&](const auto& r) { return ateAntes(r.quando); }));
                // The credit book: each payment made by then paid the same part of the same
                // purchases, whatever was paid since.
                EXPECT_EQ(PagoAte(x, antes), PagoAte(y, antes));
                EXPECT_EQ(Textos(x.compras), Textos(y.compras));
                EXPECT_EQ(Textos(x.contas), Textos(y.contas));
                EXPECT_EQ(Textos(x.orcamentos), Textos(y.orcamentos));
                EXPECT_EQ(Textos(x.reservas), Textos(y.reservas));
                // A reservation whose hour had passed was settled then, and stays so.
                for (size_t k = 0; k < x.reservas.size(); ++k) {
                    const TReservaExemplo &r = x.reservas[k], &s = y.reservas[k];
                    if (r.quando > antes) continue;
                    EXPECT_TRUE(r.situacao != "confirmada" && r.situacao != "pendente") << r.nome;
                    EXPECT_EQ(r.situacao, s.situacao) << r.nome;
                }
            }
}

TEST(LojaExemploGerador, LineTotalsRoundAsTheirTexts) {
    // A line total is rounded as its amount is shown: 0,125 shows 0,12 and totals 0,12.
    const struct {
        double Quantidade, Preco, Total;
    } casos[] = {{1, 0.125, 0.12}, {1, 1.015, 1.02}, {1, 2.675, 2.68}, {2, 0.0625, 0.12}};
    for (const auto& c : casos) {
        TItemExemplo item;
        item.quantidade = c.Quantidade;
        item.preco = c.Preco;
        EXPECT_EQ(item.Total(), c.Total) << c.Preco;
    }
}

TEST(LojaExemploGerador, SameNowSameStoryAndPeopleDocumentsAreValid) {
    const TDateTime agora = Momento(2026, 12, 15, 16, 5);
    const TLojaExemplo a = GerarLojaExemplo(agora), b = GerarLojaExemplo(agora);
    ASSERT_EQ(a.vendas.size(), b.vendas.size());
    EXPECT_EQ(a.vendas.back().id, b.vendas.back().id);
    EXPECT_DOUBLE_EQ(a.vendas.back().Total(), b.vendas.back().Total());
    for (const TCli& c : a.clientes)
        if (c.cpf_cnpj.size() == 11) {
            EXPECT_TRUE(CpfValido(c.cpf_cnpj)) << c.nome;
        }
    EXPECT_EQ(a.clientes[0].cpf_cnpj, "52998224725");
    EXPECT_EQ(a.clientes[2].cpf_cnpj, "11222333000181");
}

TEST(LojaExemploGerador, SearchMatchesAsTheRealSearchDoes) {
    EXPECT_TRUE(CasaBuscaExemplo("acucar", {"Açúcar Refinado 1kg", "7896006711131"}));
    EXPECT_TRUE(CasaBuscaExemplo("refinado ACUC", {"Açúcar Refinado 1kg"}));
    EXPECT_TRUE(CasaBuscaExemplo("", {"Açúcar Refinado 1kg"}));
    EXPECT_FALSE(CasaBuscaExemplo("cafe", {"Açúcar Refinado 1kg", "7896006711131"}));
    EXPECT_TRUE(CasaBuscaExemplo("7896006711131", {"Açúcar Refinado 1kg", "7896006711131"}));
}

TEST(LojaExemploGerador, EditsStayForTheRunUntilRestarted) {
    ReiniciarLojaExemplo();
    AlterarLojaExemplo([](TLojaExemplo& loja) { loja.produtos[0].preco = 1.23; });
    double preco = 0;
    LerLojaExemplo([&](const TLojaExemplo& loja) { preco = loja.produtos[0].preco; });
    EXPECT_DOUBLE_EQ(preco, 1.23);
    ReiniciarLojaExemplo();
    LerLojaExemplo([&](const TLojaExemplo& loja) { preco = loja.produtos[0].preco; });
    EXPECT_NE(preco, 1.23);
}

// An answer kept from the shop is worked out again when the shop changed (edited or built
// again) or the day moved, and never otherwise.
TEST(LojaExemploGerador, KeptAnswerIsWorkedOutAgainOnlyForAnotherShopOrDay) {
    ReiniciarLojaExemplo();
    TGuardadoExemplo<int> guardado;
    int feitas = 0;
    const auto obter = [&](TDateTime hoje) {
        int valor = 0;
        LerLojaExemplo([&](const TLojaExemplo& loja) {
            valor = guardado.Obter(loja, hoje,
                                   [&](const TLojaExemplo&, TDateTime) { return ++feitas; });
        });
        return valor;
    };
    const TDateTime hoje = Momento(2026, 3, 10, 0, 0), amanha = hoje + 1;
    EXPECT_EQ(obter(hoje), 1);
    EXPECT_EQ(obter(hoje), 1);
    AlterarLojaExemplo([](TLojaExemplo& loja) { loja.produtos[0].preco += 1; });
    EXPECT_EQ(obter(hoje), 2);
    EXPECT_EQ(obter(hoje), 2);
    EXPECT_EQ(obter(amanha), 3);
    EXPECT_EQ(obter(amanha), 3);
    ReiniciarLojaExemplo();
    EXPECT_EQ(obter(amanha), 4);
    EXPECT_EQ(obter(amanha), 4);
    EXPECT_EQ(obter(hoje), 5);
    EXPECT_EQ(feitas, 5);
    ReiniciarLojaExemplo();
}

}  // namespace teste_ulojaexemplo
