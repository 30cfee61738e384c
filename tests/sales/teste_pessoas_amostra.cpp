// The people of demo mode tell one story with the sample shop: the customers' and the staff's
// credit used, the credit book's debtors, settled accounts, purchases and payments, the staff
// wallet and the customer timeline agree with each other and with the shop's own rows. Searches
// filter the shop's people; saves and payments received change the shop for the rest of the run,
// and still nothing is sent.
#include "ambiente.h"
#include "core/ucaderneta.h"
#include "core/uclientes.h"
#include "core/ulojaexemplo.h"
#include "core/utexto.h"
#include "modo_demo_teste.h"
#include "sales/ufuncionarios.h"
#include "sales/ufuncionariospg.h"
#include "sales/uhistoricocli.h"
#include "sales/ulinhacli.h"
#include "widgets/udesenho.h"
#include "widgets/ulistamod.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace teste_pessoas_amostra {

using namespace ov;
using namespace ov::teste;

// Resetting the shop in both SetUp and TearDown keeps one test's saves and payments out of the
// next test.
class PessoasAmostra : public TTesteModoDemo {
protected:
    void SetUp() override {
        TTesteModoDemo::SetUp();
        ReiniciarLojaExemplo();
    }
    void TearDown() override {
        ReiniciarLojaExemplo();
        TTesteModoDemo::TearDown();
    }

    // Each loading helper wraps its call in an EXPECT on success and returns what was loaded. A
    // failure is reported, and the test goes on with an empty list.
    TDevedores Devedores() {
        TDevedores d;
        EXPECT_TRUE(CarregarDevedores(d, erro));
        return d;
    }
    TDevedores Quitados() {
        TDevedores d;
        EXPECT_TRUE(CarregarQuitados(d, erro));
        return d;
    }
    // When todas is false, only the debtor's open purchases come back. When it is true, paid ones
    // come back too, and the totals below compare the two.
    TCompras Compras(const TDevedor& d, bool todas) {
        TCompras c;
        EXPECT_TRUE(CarregarComprasDevedor(d.id, d.tipo, todas, c, erro));
        return c;
    }
    // A search from offset 0 must fit in one page. temMais is expected to come back false, so the
    // list returned is the whole match.
    TClis Clientes(const std::string& consulta) {
        TClis lista;
        bool temMais = true;
        EXPECT_TRUE(BuscarClientes(consulta, 0, lista, temMais, erro));
        EXPECT_FALSE(temMais);
        return lista;
    }
    TFuncs Funcionarios(const std::string& consulta) {
        TFuncs lista;
        bool temMais = true;
        EXPECT_TRUE(BuscarFuncionarios(consulta, 0, lista, temMais, erro));
        EXPECT_FALSE(temMais);
        return lista;
    }
    // Every page of a timeline, following the cursor as the panel does when it scrolls.
    TEventosCli Linha(const std::string& id, bool carteira) {
        // Events from every page pile up in one list, in the order the pages give them.
        TEventosCli eventos;
        std::string cursor, proximo, mensagem;
        // At most 100 pages are read, so a cursor that never empties cannot loop for ever.
        for (int pagina = 0; pagina < 100; ++pagina) {
            const size_t antes = eventos.size();
            EXPECT_TRUE(carteira
                            ? CarregarCarteiraFuncionario(id, cursor, eventos, proximo, mensagem)
                            : CarregarEventosCliente(id, cursor, eventos, proximo, mensagem));
            // A page may hold up to five events beyond kEventosPorPagina, but no more.
            EXPECT_LE(eventos.size() - antes, static_cast<size_t>(kEventosPorPagina) + 5);
            // An empty next cursor marks the last page; otherwise it becomes the cursor of the
            // next call.
            if (proximo.empty()) break;
            cursor = proximo;
        }
        return eventos;
    }
};

// Adds one double member over all purchases, picked by a pointer to member. For example, Soma(c,
// &TCompra::saldo) totals the open balances, and an empty list gives 0.
double Soma(const TCompras& compras, double TCompra::*campo) {
    double soma = 0;
    for (const TCompra& c : compras)
        soma += c.*campo;
    return soma;
}

// One figure a page shows beside the sum of the rows it stands for.
struct TConferencia {
    // oQue labels the check in the failure message. mostrado is the figure as loaded, and linhas
    // is the same figure worked out again from rows or from the shop copy.
    std::string oQue;
    double mostrado;
    double linhas;
};

// Checks are gathered in one table and compared in a single pass at the end, so every mismatch is
// reported instead of stopping at the first.
TEST_F(PessoasAmostra, EveryTotalIsTheSumOfTheRowsBehindIt) {
    // A copy of the shop serves as a separate source for credit-book balances and sales, to
    // compare against what the loaders report.
    const TLojaExemplo loja = CopiaLojaExemplo();
    const TDevedores devedores = Devedores();
    const TDevedores quitados = Quitados();
    // At least three debtors and one settled account are needed, so the checks cover both lists.
    ASSERT_GE(devedores.size(), 3u);
    ASSERT_GE(quitados.size(), 1u);
    std::vector<TConferencia> tabela;

    for (const TDevedor& d : devedores) {
        const TCompras abertas = Compras(d, false);
        // Zero stands for no open purchase. Otherwise the front purchase is compared with
        // maisAntigo, so the open list must run oldest first.
        TDateTime maisAntiga = abertas.empty() ? 0 : abertas.front().criadoEm;
        tabela.push_back(
            {d.nome + ": open balance = open purchases", d.total, Soma(abertas, &TCompra::saldo)});
        tabela.push_back({d.nome + ": open balance = the shop's credit book", d.total,
                          loja.SaldoCaderneta(d.id)});
        tabela.push_back({d.nome + ": open count", static_cast<double>(d.qtdPedidos),
                          static_cast<double>(abertas.size())});
        tabela.push_back({d.nome + ": oldest open", d.maisAntigo, maisAntiga});
        const TCompras todas = Compras(d, true);
        // Over all purchases the balances still add up to the debtor's total, because a paid
        // purchase carries a zero balance.
        tabela.push_back(
            {d.nome + ": all purchases' balances", d.total, Soma(todas, &TCompra::saldo)});
    }
    // For a settled account, total is what was bought on credit, the balances add up to zero, and
    // maisAntigo holds the latest purchase, not the oldest.
    for (const TDevedor& d : quitados) {
        const TCompras todas = Compras(d, true);
        // Both maxima start at zero, so an account without purchases is compared against zero
        // dates.
        TDateTime ultimoPagamento = 0, ultimaCompra = 0;
        for (const TCompra& c : todas) {
            ultimoPagamento = std::max(ultimoPagamento, c.pagoEm);
            ultimaCompra = std::max(ultimaCompra, c.criadoEm);
        }
        tabela.push_back({d.nome + ": bought on credit", d.total, Soma(todas, &TCompra::total)});
        tabela.push_back({d.nome + ": nothing open", 0, Soma(todas, &TCompra::saldo)});
        tabela.push_back({d.nome + ": purchases", static_cast<double>(d.qtdPedidos),
                          static_cast<double>(todas.size())});
        tabela.push_back({d.nome + ": settled on", d.ultimoPagamento, ultimoPagamento});
        tabela.push_back({d.nome + ": last purchase", d.maisAntigo, ultimaCompra});
    }
    // Each purchase is its sale: its value the sale's part on credit, paid plus open is the value.
    for (const TDevedor& d : devedores) {
        // Every purchase of a debtor, paid or open, must name a sale in the shop copy whose number
        // is its code and whose customer is the debtor.
        for (const TCompra& c : Compras(d, true)) {
            const TVendaExemplo* venda = loja.Venda(c.id);
            ASSERT_NE(venda, nullptr) << c.codigo;
            EXPECT_EQ(venda->numero, c.codigo);
            EXPECT_EQ(venda->cliente_id, d.id);
            // The purchase value is the part of the sale paid with the credit-book form, not the
            // sale's whole total.
            tabela.push_back({"purchase " + c.codigo + ": value = the sale's credit part", c.total,
                              venda->PagoCom(kFormaCaderneta)});
            tabela.push_back({"purchase " + c.codigo + ": paid + open", c.total, c.pago + c.saldo});
            // Only a sale paid one way can be compared with its item total. A split sale puts just
            // part of its total on credit.
            if (venda->pagamentos.size() == 1)
                tabela.push_back({"purchase " + c.codigo + ": items", c.total, venda->Total()});
        }
    }
    // The customers' and the staff's credit used is what the credit book leaves open.
    for (const TCli& c : Clientes("")) {
        // A customer absent from the debtor list must show zero credit used.
        double aberto = 0;
        for (const TDevedor& d : devedores)
            if (d.id == c.id) aberto = d.total;
        tabela.push_back({c.nome + ": credit used = debtor's balance", c.credito_usado, aberto});
    }
    for (const TFunc& f : Funcionarios("")) {
        double aberto = 0, devendo = 0;
        for (const TDevedor& d : devedores)
            if (d.id == f.id) aberto = d.total;
        const TEventosCli carteira = Linha(f.id, true);
        // Only still-open wallet rows count toward what the member owes; paid rows are left out.
        for (const TEventoCli& e : carteira)
            if (e.tipo == "carteira_aberta") devendo += e.valor;
        tabela.push_back({f.nome + ": wallet used = debtor's balance", f.carteira_usado, aberto});
        tabela.push_back({f.nome + ": wallet used = open wallet rows", f.carteira_usado, devendo});
        TResumoLinha resumo;
        std::string mensagem;
        ASSERT_TRUE(ResumirCarteiraFuncionario(f.id, resumo, mensagem));
        // The wallet summary's purchase count covers open and paid wallet rows alike.
        const auto compras = std::count_if(carteira.begin(), carteira.end(), [](const auto& e) {
            return e.tipo == "carteira_aberta" || e.tipo == "carteira_paga";
        });
        tabela.push_back({f.nome + ": wallet purchases", static_cast<double>(resumo.compras),
                          static_cast<double>(compras)});
    }
    // The timeline's summary counts and adds up the sales it lists; its payments are the
    // credit book's.
    for (const TCli& c : Clientes("")) {
        // The customer timeline is read through all its pages before it is counted.
        const TEventosCli eventos = Linha(c.id, false);
        TResumoLinha resumo;
        std::string mensagem;
        ASSERT_TRUE(ResumirComprasCliente(c.id, resumo, mensagem));
        double soma = 0, pagos = 0;
        int compras = 0, canceladas = 0, pagamentos = 0;
        TDateTime primeira = 0, ultima = 0;
        for (const TEventoCli& e : eventos) {
            if (e.tipo == "compra") {
                ++compras;
                soma += e.valor;
                // Events run newest first, so the first purchase met is the last one bought and
                // the final one met is the first. Both stay 0 when there are no purchases.
                if (ultima == 0) ultima = e.quando;
                primeira = e.quando;
            }
            // The comparison adds 1 for each cancelled event and 0 otherwise.
            canceladas += e.tipo == "cancelada";
            if (e.tipo == "pagamento") {
                ++pagamentos;
                pagos += e.valor;
            }
        }
        // Adjacent events may share a time but never go forward in time.
        for (size_t i = 1; i < eventos.size(); ++i)
            EXPECT_GE(eventos[i - 1].quando, eventos[i].quando) << c.nome << " is newest first";
        tabela.push_back({c.nome + ": timeline purchases", static_cast<double>(resumo.compras),
                          static_cast<double>(compras)});
        tabela.push_back({c.nome + ": timeline cancelled", static_cast<double>(resumo.canceladas),
                          static_cast<double>(canceladas)});
        tabela.push_back({c.nome + ": timeline sum", resumo.soma, soma});
        tabela.push_back({c.nome + ": first purchase", resumo.primeira, primeira});
        tabela.push_back({c.nome + ": last purchase", resumo.ultima, ultima});
        TPagamentos recebidos;
        TCobrancaInfo info;
        // The billing info's paid figure must match both the listed payments and the timeline's
        // payment events, and their counts must agree.
        ASSERT_TRUE(CarregarCobranca(c.id, recebidos, info, erro));
        double listados = 0;
        for (const TPagamento& p : recebidos)
            listados += p.valor;
        tabela.push_back({c.nome + ": payments received", info.pago, listados});
        tabela.push_back({c.nome + ": payments in the timeline", info.pago, pagos});
        tabela.push_back({c.nome + ": payment count", static_cast<double>(recebidos.size()),
                          static_cast<double>(pagamentos)});
    }

    // A tolerance of half a cent absorbs floating-point error in the money sums.
    for (const TConferencia& linha : tabela)
        EXPECT_NEAR(linha.mostrado, linha.linhas, 0.005) << linha.oQue;
}

TEST_F(PessoasAmostra, SearchesFilterTheShopsPeople) {
    struct TCaso {
        const char* consulta;
        std::vector<std::string> clientes;
    };
    // Names match by words in any order, accents and case ignored; digits look inside the
    // CPF/CNPJ and the phone.
    const TCaso casos[] = {
        {"boa vista", {"Mercearia Boa Vista Ltda"}},  {"pao quente", {"Padaria Pão Quente ME"}},
        {"ribeiro ana", {"Ana Paula Ribeiro"}},       {"529.982", {"Ana Paula Ribeiro"}},
        {"1134567890", {"Mercearia Boa Vista Ltda"}}, {"zzz", {}},
    };
    // Each query must return exactly these names in this order. "zzz" must find nobody.
    for (const TCaso& caso : casos) {
        std::vector<std::string> nomes;
        for (const TCli& c : Clientes(caso.consulta))
            nomes.push_back(c.nome);
        EXPECT_EQ(nomes, caso.clientes) << caso.consulta;
    }
    // An empty query returns every customer of the shop, and the inactive one sorts last.
    const TClis todos = Clientes("");
    EXPECT_EQ(todos.size(), CopiaLojaExemplo().clientes.size());
    EXPECT_FALSE(todos.back().ativo) << "the inactive customer comes last";

    std::vector<std::string> caixas;
    for (const TFunc& f : Funcionarios("caixa"))
        caixas.push_back(f.nome);
    // Neither name contains "caixa", yet both members are found, in this order, so the staff
    // search looks beyond names.
    EXPECT_EQ(caixas, (std::vector<std::string>{"Beatriz Santos", "Diego Ferreira"}));
    EXPECT_TRUE(Funcionarios("zzz").empty());
    EXPECT_EQ(Funcionarios("").size(), CopiaLojaExemplo().equipe.size());

    // A page past the end is empty.
    TClis pagina;
    bool temMais = true;
    // Offset 50 lies past every customer of the sample, so the page comes back empty and temMais
    // false.
    ASSERT_TRUE(BuscarClientes("", 50, pagina, temMais, erro));
    EXPECT_TRUE(pagina.empty());
    EXPECT_FALSE(temMais);
}

TEST_F(PessoasAmostra, SavedPeopleStayForTheRestOfTheRun) {
    TCli novo;
    // The blanks around the name are dropped on save, and the contact keeps only its digits, as
    // the checks below read back.
    novo.nome = "  Zélia Martins  ";
    novo.contato = "(11) 98123-4567";
    novo.limite_credito = 120;
    // true creates the customer. The call fills novo.id, which the found row must carry.
    ASSERT_TRUE(SalvarCliente(novo, true, erro)) << erro;
    // ClienteFicouNaFila stays false, so the save was not queued to be sent.
    EXPECT_FALSE(ClienteFicouNaFila());
    const TClis achados = Clientes("zelia");
    ASSERT_EQ(achados.size(), 1u);
    EXPECT_EQ(achados[0].nome, "Zélia Martins");
    EXPECT_EQ(achados[0].contato, "11981234567");
    EXPECT_EQ(achados[0].id, novo.id);
    EXPECT_EQ(CopiaLojaExemplo().Cliente(novo.id)->limite_credito, 120);

    TCli ana = Clientes("ana paula").at(0);
    const double usado = ana.credito_usado;
    ana.nome = "Ana Paula Ribeiro Campelo";
    ana.credito_usado = 0;  // kept by the shop, never taken from the form
    // false updates the existing customer. The credit used read back must be the earlier value,
    // not the zero the form sent.
    ASSERT_TRUE(SalvarCliente(ana, false, erro));
    ASSERT_EQ(Clientes("campelo").size(), 1u);
    EXPECT_EQ(Clientes("campelo")[0].credito_usado, usado);

    // Bad input is refused as on the server and changes nothing.
    TCli semNome;
    semNome.nome = " ";
    // A name of only blanks is refused with the server's message, and the customer count stays the
    // shop's.
    EXPECT_FALSE(SalvarCliente(semNome, true, erro));
    EXPECT_EQ(erro, "Digite o nome do cliente.");
    EXPECT_EQ(Clientes("").size(), CopiaLojaExemplo().clientes.size());

    // A member's new name and wallet limit are read back through the search.
    TFunc diego = Funcionarios("diego").at(0);
    diego.limite_carteira = 321;
    diego.nome = "Diego Ferreira Lima";
    ASSERT_TRUE(SalvarFuncionario(diego, erro));
    EXPECT_EQ(Funcionarios("diego").at(0).nome, "Diego Ferreira Lima");
    EXPECT_EQ(Funcionarios("diego").at(0).limite_carteira, 321);
    // A three-digit contact is refused with the WhatsApp message.
    TFunc semContato = diego;
    semContato.contato = "123";
    EXPECT_FALSE(SalvarFuncionario(semContato, erro));
    EXPECT_EQ(erro, "WhatsApp inválido: use DDD + número.");

    // A member created with only a name and a role has no login and is active.
    TFunc entregador;
    entregador.nome = "Otávio Prado";
    entregador.funcao = "Repositor";
    std::string aviso;
    ASSERT_TRUE(CriarFuncionario(entregador, aviso, erro));
    const TFuncs otavio = Funcionarios("otavio");
    ASSERT_EQ(otavio.size(), 1u);
    EXPECT_EQ(otavio[0].funcao, "Repositor");
    EXPECT_FALSE(otavio[0].tem_login);
    EXPECT_TRUE(otavio[0].ativo);
    // Without a role, creation fails and nobody is added.
    TFunc semFuncao;
    semFuncao.nome = "Sem Função";
    EXPECT_FALSE(CriarFuncionario(semFuncao, aviso, erro));
    EXPECT_TRUE(Funcionarios("sem funcao").empty());
}

TEST_F(PessoasAmostra, APaymentReceivedLowersTheBalanceEverywhere) {
    TDevedores devedores = Devedores();
    // The first customer-type debtor with at least two open purchases is picked, so paying the
    // newest one leaves the oldest still open.
    const auto cliente = std::find_if(devedores.begin(), devedores.end(), [&](const TDevedor& d) {
        return d.tipo == "cliente" && Compras(d, false).size() >= 2;
    });
    ASSERT_NE(cliente, devedores.end()) << "a customer with two open purchases";
    const TDevedor antes = *cliente;
    const TCompras abertas = Compras(antes, false);
    // back() is the newest purchase, since the open list runs oldest first.
    const TCompra& nova = abertas.back();

    // A payment for the newest purchase pays that one, not the oldest.
    double aplicado = 0;
    // Asking for 50 more than the named purchase owes applies only its balance, and aplicado
    // reports that amount.
    ASSERT_TRUE(ReceberNaCaderneta(antes.tipo, antes.id, {nova.id}, nova.saldo + 50, "Pix",
                                   "Acerto no balcão", aplicado, erro))
        << erro;
    EXPECT_NEAR(aplicado, nova.saldo, 0.005) << "at most what the purchases named leave open";
    const TCompras depois = Compras(antes, true);
    for (const TCompra& c : depois) {
        if (c.id == nova.id) {
            EXPECT_NEAR(c.saldo, 0, 0.005);
            // The purchase's receipts text names the payment form and the amount as FormatarMoeda
            // renders it.
            EXPECT_NE(c.recebimentos.find("Pix · R$ " + FormatarMoeda(nova.saldo)),
                      std::string::npos);
        }
        // The oldest open purchase keeps the balance it had before.
        if (c.id == abertas.front().id) {
            EXPECT_NEAR(c.saldo, abertas.front().saldo, 0.005);
        }
    }
    devedores = Devedores();
    const auto mesmo = std::find_if(devedores.begin(), devedores.end(),
                                    [&](const TDevedor& d) { return d.id == antes.id; });
    ASSERT_NE(mesmo, devedores.end());
    // The debtor's total drops by exactly the amount applied, and one fewer purchase is open.
    EXPECT_NEAR(mesmo->total, antes.total - aplicado, 0.005);
    EXPECT_EQ(mesmo->qtdPedidos, antes.qtdPedidos - 1);
    // The customer's credit used follows the new debtor total.
    EXPECT_NEAR(Clientes(antes.nome).at(0).credito_usado, mesmo->total, 0.005);

    TPagamentos pagamentos;
    TCobrancaInfo info;
    // Billing lists the new payment first, with its note and the sale it paid.
    ASSERT_TRUE(CarregarCobranca(antes.id, pagamentos, info, erro));
    ASSERT_FALSE(pagamentos.empty());
    EXPECT_NEAR(pagamentos[0].valor, aplicado, 0.005) << "the latest payment first";
    EXPECT_EQ(pagamentos[0].obs, "Acerto no balcão");
    EXPECT_EQ(pagamentos[0].compra, "Venda " + nova.codigo);
    TEventosCli linha;
    std::string proximo, mensagem;
    // The first timeline page, read with an empty cursor, starts with that payment and its label.
    ASSERT_TRUE(CarregarEventosCliente(antes.id, "", linha, proximo, mensagem));
    ASSERT_FALSE(linha.empty());
    EXPECT_EQ(linha[0].tipo, "pagamento");
    EXPECT_EQ(linha[0].rotulo, "Pagou o fiado · Pix");

    // Paying what is left settles the account: it moves to the settled list.
    ASSERT_TRUE(
        ReceberNaCaderneta(antes.tipo, antes.id, {}, mesmo->total, "Dinheiro", "", aplicado, erro));
    // An empty purchase list with the remaining total pays everything left, and aplicado equals
    // that total.
    EXPECT_NEAR(aplicado, mesmo->total, 0.005);
    devedores = Devedores();
    // Once settled, the customer leaves the debtor list and heads the settled list, with zero
    // credit used.
    EXPECT_TRUE(std::none_of(devedores.begin(), devedores.end(),
                             [&](const TDevedor& d) { return d.id == antes.id; }));
    const TDevedores quitados = Quitados();
    ASSERT_FALSE(quitados.empty());
    EXPECT_EQ(quitados[0].id, antes.id) << "the latest settled first";
    EXPECT_EQ(Clientes(antes.nome).at(0).credito_usado, 0);
    // A further payment fails with the nothing-open message and applies zero.
    EXPECT_FALSE(ReceberNaCaderneta(antes.tipo, antes.id, {}, 10, "Dinheiro", "", aplicado, erro));
    EXPECT_EQ(erro, "Nada em aberto para dar baixa.");
    EXPECT_EQ(aplicado, 0);

    // The sample Pix names the amount asked, rounded as every screen shows it (its decimal
    // text to the cent, halves to even), and the shop that receives it; it is plainly not a
    // charge. An amount the payload's 13 characters cannot carry is refused.
    const struct {
        // Valor is the amount asked, and Arredondado is the amount the Pix must report.
        double Valor;
        const char* Campo;  // field 54 with its id and length; empty: refused
        double Arredondado;
    } casos[] = {
        {37.5, "540537.50", 37.5}, {0.125, "54040.12", 0.12},
        {1.015, "54041.02", 1.02}, {2.675, "54042.68", 2.68},
        {0.004, "54040.00", 0},    {9999999999.99, "54139999999999.99", 9999999999.99},
        {12345678901.23, "", 0},
    };
    // Every Pix is asked for as number 2 of a series, and quantas must echo that 2.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Valor);
        TPixGerado pix;
        std::string erroPix;
        // The call returns true even when the amount is refused. The refusal shows as erroPix and
        // an empty payload.
        ASSERT_TRUE(PixDoExemplo(c.Valor, 2, pix, erroPix));
        // An empty Campo marks an amount too large for the payload.
        if (*c.Campo == '\0') {
            EXPECT_EQ(erroPix, "O Pix aceita até R$ 9.999.999.999,99. Digite um valor menor.");
            EXPECT_EQ(pix.copiaECola, "");
            continue;
        }
        EXPECT_EQ(erroPix, "");
        // Rounding works on the decimal text to the even cent: 0.125 gives 0.12 and 2.675 gives
        // 2.68.
        EXPECT_EQ(pix.valor, c.Arredondado);
        EXPECT_EQ(pix.quantas, 2);
        // The amount field sits between the currency field and the country field. For 37.5 the
        // expected text is 540537.50: id 54, length 05, then 37.50.
        EXPECT_NE(pix.copiaECola.find(std::string("5303986") + c.Campo + "5802BR"),
                  std::string::npos)
            << pix.copiaECola;
        // The merchant name and city fields name the shop, LOJA EXEMPLO never appears, and the
        // payload carries DEMONAOPAG.
        EXPECT_NE(pix.copiaECola.find("5918MERCADINHO BOM DIA6009SAO PAULO"), std::string::npos)
            << pix.copiaECola;
        EXPECT_EQ(pix.copiaECola.find("LOJA EXEMPLO"), std::string::npos);
        EXPECT_NE(pix.copiaECola.find("DEMONAOPAG"), std::string::npos);
    }
}

// Scene 23: the staff wallet's card says what the open rows listed under it add up to.
TEST_F(PessoasAmostra, TheWalletSceneOwesWhatItsOpenRowsAddUpTo) {
    // Real widgets need an application. The staff cache is cleared before and after, so the page
    // loads fresh and leaves nothing behind.
    GarantirAplicacao();
    CadastroFuncionarios().Limpar();
    {
        // The page lives in its own block, so it is destroyed before the cache is cleared again.
        TPaginaFuncionarios pagina;
        pagina.resize(1280, 800);
        pagina.show();
        pagina.Ativar();
        pagina.MostrarCenaDemo(23);
        ASSERT_FALSE(pagina.PainelLinha->isHidden());
        double devendo = 0;
        // Adding up the open wallet rows the panel holds must give the card's figure, formatted as
        // on screen.
        for (const TEventoCli& e : pagina.PainelLinha->Eventos())
            if (e.tipo == "carteira_aberta") devendo += e.valor;
        EXPECT_EQ(pagina.PainelLinha->CartaoValor()->text(),
                  QStringLiteral("R$ ") + ParaQString(FormatarMoeda(devendo)));
        // The panel's list shows one row for each event it loaded.
        EXPECT_EQ(pagina.PainelLinha->Lista()->Items.Count(),
                  static_cast<int>(pagina.PainelLinha->Eventos().size()));
    }
    CadastroFuncionarios().Limpar();
}

}  // namespace teste_pessoas_amostra
