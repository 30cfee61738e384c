// The purchases, payables and quotes pages in demo mode against the sample shop: each row of
// the table checks one list's total or count against the sum of the detail rows the clients
// answer, and against the shop; then the search filter and an edit that stays for the run.
#include "core/uapi.h"
#include "core/ulojaexemplo.h"
#include "core/utexto.h"
#include "modo_demo_teste.h"
#include "purchasing/ucompras.h"
#include "purchasing/ucompras_demo.h"
#include "purchasing/ufinanceiro.h"
#include "purchasing/uorcamento.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace teste_compras_amostra {

using namespace ov;
using namespace ov::teste;

// Turns a money value into whole cents with ArredondarCentavos, so every check in this file
// compares integers rather than doubles; the purchase test further down relies on 2 × 40,20 coming
// out as 8040.
int64_t Centavos(double valor) {
    return ArredondarCentavos(valor);
}

// One figure as a list shows it and the same figure added up from the rows behind it.
struct TConferencia {
    // Label streamed after a failed EXPECT_EQ, naming the list and the record, such as "compra "
    // followed by the purchase id.
    std::string onde;
    // The figure as the client call returns it for the page, in cents or as a count.
    int64_t mostrado = 0;
    // The same figure rebuilt from detail rows or from the sample shop, in the same unit as
    // mostrado.
    int64_t somado = 0;
};

// Fixture for demo mode: the demo purchases are discarded after the base SetUp and again before
// the base TearDown, so an edit made by one test, such as the bill paid in
// EditsStayInTheShopForTheRun, is not seen by the next.
class ComprasAmostra : public TTesteModoDemo {
protected:
    void SetUp() override {
        TTesteModoDemo::SetUp();
        DescartarDemoCompras();
    }
    void TearDown() override {
        DescartarDemoCompras();
        TTesteModoDemo::TearDown();
    }
};

// Every purchase: its total and its count of lines are its lines'.
std::vector<TConferencia> ConferirCompras(std::string& erro) {
    std::vector<TConferencia> lista;
    TComprasResumo compras;
    // EXPECT rather than ASSERT because gtest's fatal assertions need a void function; a failed
    // listing is reported and the loop then checks whatever was filled.
    EXPECT_TRUE(ListarCompras(compras, erro));
    const TLojaExemplo loja = CopiaLojaExemplo();
    for (const TCompraResumo& r : compras) {
        TCompraDetalhe d;
        EXPECT_TRUE(CarregarCompra(r.Id, d, erro));
        // The lines are summed in double and rounded once at the end, unlike the quotes further
        // down, which round each line before adding.
        double soma = 0;
        for (const TItemCompra& i : d.Itens)
            soma += i.Quantidade * i.Preco;
        // Each purchase adds two or three checks: its total against its lines, its line count
        // against the detail, and its total against the shop's own purchase when the shop has it.
        lista.push_back({"compra " + r.Id, Centavos(r.Total), Centavos(soma)});
        lista.push_back(
            {"itens da compra " + r.Id, r.QtdItens, static_cast<int64_t>(d.Itens.size())});
        const TCompraExemplo* c = loja.Compra(r.Id);
        EXPECT_NE(c, nullptr);
        // A purchase the shop does not know fails the EXPECT_NE above and adds no shop check, so
        // null is never dereferenced.
        if (c) lista.push_back({"compra na loja " + r.Id, Centavos(r.Total), Centavos(c->Total())});
    }
    return lista;
}

// Every supplier's bill owes its purchase's total.
std::vector<TConferencia> ConferirContasDeCompras(std::string& erro) {
    std::vector<TConferencia> lista;
    TComprasResumo compras;
    EXPECT_TRUE(ListarCompras(compras, erro));
    const TLojaExemplo loja = CopiaLojaExemplo();
    TContas contas;
    TFornecedoresMini fornecedores;
    TPrevisaoDias previsao;
    EXPECT_TRUE(ListarFinanceiro(contas, fornecedores, previsao, erro));
    // Walks the shop's bills, not the page's; bills without a compra_id belong to no purchase and
    // are still counted in ConferirFinanceiro's sums.
    for (const TContaExemplo& b : loja.contas) {
        if (b.compra_id.empty()) continue;
        const auto c = std::find_if(compras.begin(), compras.end(),
                                    [&](const TCompraResumo& r) { return r.Id == b.compra_id; });
        const auto conta = std::find_if(contas.begin(), contas.end(),
                                        [&](const TConta& x) { return x.id == b.id; });
        EXPECT_NE(c, compras.end());
        EXPECT_NE(conta, contas.end());
        // When either lookup misses, the failed EXPECT_NE above reports it and the bill is
        // skipped, so neither end iterator is dereferenced.
        if (c == compras.end() || conta == contas.end()) continue;
        // The bill's value must equal its purchase's total; the next line also demands the bill be
        // paid exactly when the purchase's Quitada is 1.
        lista.push_back({"conta da compra " + c->Id, Centavos(conta->valor), Centavos(c->Total)});
        EXPECT_EQ(conta->pago, c->Quitada == 1) << c->Id;
    }
    return lista;
}

// The payables' open, overdue and paid sums are the shop's bills in that state; each day of
// the forecast is the card sales that reach the shop on it.
std::vector<TConferencia> ConferirFinanceiro(std::string& erro) {
    std::vector<TConferencia> lista;
    TContas contas;
    TFornecedoresMini fornecedores;
    TPrevisaoDias previsao;
    EXPECT_TRUE(ListarFinanceiro(contas, fornecedores, previsao, erro));
    const TLojaExemplo loja = CopiaLojaExemplo();
    const TDateTime hoje = ObterHojeServidor();
    // The page's due dates are compared with this as text, so the day is written year first with
    // fixed widths, which makes text order match date order.
    const std::string diaHoje = FormatarDataHora(hoje, "yyyy-mm-dd");
    int64_t abertas = 0, vencidas = 0, pagas = 0, lojaAbertas = 0, lojaVencidas = 0, lojaPagas = 0;
    for (const TConta& c : contas) {
        (c.pago ? pagas : abertas) += Centavos(c.valor);
        if (!c.pago && c.vencimento < diaHoje) vencidas += Centavos(c.valor);
    }
    for (const TContaExemplo& b : loja.contas) {
        (b.paga_em != 0 ? lojaPagas : lojaAbertas) += Centavos(b.valor);
        // The shop side reads the same states from its own fields: paga_em 0 means unpaid, and its
        // due date is compared directly with hoje rather than as text.
        if (b.paga_em == 0 && b.vencimento < hoje) lojaVencidas += Centavos(b.valor);
    }
    lista.push_back({"a pagar", abertas, lojaAbertas});
    lista.push_back({"vencidas", vencidas, lojaVencidas});
    lista.push_back({"pagas", pagas, lojaPagas});
    EXPECT_GT(vencidas, 0);  // the shop left one slip overdue
    // Date text of the day the money arrives, mapped to the cents and the number of sales expected
    // that day.
    std::map<std::string, std::pair<int64_t, int>> cartoes;
    for (const TVendaExemplo& v : loja.vendas) {
        if (v.cancelada) continue;
        // A sale paid partly by credit card and partly by debit card adds to two days: its credit
        // part 30 days after the sale, its debit part one day after.
        for (const auto& [forma, dias] :
             {std::pair{"Cartão de crédito", 30}, std::pair{"Cartão de débito", 1}}) {
            const double valor = v.PagoCom(forma);
            // Only arrivals from today on count: a credit sale made 40 days ago arrived 10 days
            // ago and is skipped, as is a sale with nothing paid by that method.
            if (valor <= 0 || SoData(v.quando) + dias < hoje) continue;
            auto& d = cartoes[FormatarDataHora(SoData(v.quando) + dias, "yyyy-mm-dd")];
            d.first += Centavos(valor);
            ++d.second;
        }
    }
    // Checked before the loop below, because cartoes[d.dia] there inserts an empty entry for any
    // day the recompute lacks, which would change the map's size.
    EXPECT_EQ(previsao.size(), cartoes.size());
    for (const TPrevisaoDia& d : previsao) {
        // A forecast day missing from cartoes is compared against zero cents and zero sales, so an
        // extra day fails here.
        lista.push_back({"previsão de " + d.dia, Centavos(d.valor), cartoes[d.dia].first});
        lista.push_back({"vendas da previsão de " + d.dia, d.quantas, cartoes[d.dia].second});
    }
    return lista;
}

// Every quote: its subtotal is its lines', its total the subtotal less the discount, both the
// shop's.
std::vector<TConferencia> ConferirOrcamentos(std::string& erro) {
    std::vector<TConferencia> lista;
    TOrcamentos orcamentos;
    EXPECT_TRUE(ListarOrcamentos(orcamentos, erro));
    const TLojaExemplo loja = CopiaLojaExemplo();
    for (const TOrcamento& o : orcamentos) {
        int64_t soma = 0;
        for (const TOrcItem& i : o.itens)
            soma += Centavos(i.preco * i.quantidade);
        const std::string n = std::to_string(o.numero);
        lista.push_back({"subtotal do orçamento " + n, Centavos(o.subtotal), soma});
        lista.push_back({"total do orçamento " + n, Centavos(o.total),
                         Centavos(static_cast<double>(soma) / 100 * (1 - o.descontoPct / 100))});
        const auto e = std::find_if(loja.orcamentos.begin(), loja.orcamentos.end(),
                                    [&](const TOrcamentoExemplo& x) { return x.id == o.id; });
        EXPECT_NE(e, loja.orcamentos.end());
        if (e != loja.orcamentos.end())
            lista.push_back({"orçamento na loja " + n, Centavos(o.subtotal), Centavos(e->Total())});
    }
    return lista;
}

// One page of the table: its name marks failures through SCOPED_TRACE and its function returns
// that page's checks.
struct TPagina {
    const char* nome;
    std::function<std::vector<TConferencia>(std::string&)> conferir;
};

// Each row runs in the test below, so another page is checked by adding a row here.
const TPagina kPaginas[] = {
    {"Compras", ConferirCompras},
    {"Contas das compras", ConferirContasDeCompras},
    {"Financeiro", ConferirFinanceiro},
    {"Orçamentos", ConferirOrcamentos},
};

TEST_F(ComprasAmostra, EveryTotalIsTheSumOfItsRows) {
    for (const TPagina& p : kPaginas) {
        SCOPED_TRACE(p.nome);
        const std::vector<TConferencia> conferencias = p.conferir(erro);
        // An empty list would let the loop pass without checking anything, so each page must yield
        // at least one check.
        EXPECT_FALSE(conferencias.empty());
        for (const TConferencia& c : conferencias)
            EXPECT_EQ(c.mostrado, c.somado) << c.onde;
    }
}

// The forecast of the card sales, kept from one show of the payables to the next, follows a
// change of the shop: a card sale cancelled leaves it.
TEST_F(ComprasAmostra, TheForecastFollowsAChangeOfTheShop) {
    // The forecast is checked once before the change, so the second pass shows it was rebuilt
    // rather than merely right from the start.
    for (const TConferencia& c : ConferirFinanceiro(erro))
        EXPECT_EQ(c.mostrado, c.somado) << c.onde;
    const TDateTime hoje = ObterHojeServidor();
    bool cancelada = false;
    // Cancels one live credit-card sale whose arrival day, 30 days after it, is today or later:
    // exactly the sales the forecast counts, so the cancelled one was in it. The return stops at
    // the first match.
    AlterarLojaExemplo([&](TLojaExemplo& loja) {
        for (TVendaExemplo& v : loja.vendas)
            if (!v.cancelada && v.PagoCom("Cartão de crédito") > 0 &&
                SoData(v.quando) + 30 >= hoje) {
                v.cancelada = true;
                cancelada = true;
                return;
            }
    });
    ASSERT_TRUE(cancelada);
    // The recompute leaves the cancelled sale out, so a forecast still holding it fails on that
    // day's value and count.
    for (const TConferencia& c : ConferirFinanceiro(erro))
        EXPECT_EQ(c.mostrado, c.somado) << c.onde;
}

TEST_F(ComprasAmostra, TheProductSearchFiltersTheShopsCatalogue) {
    const TLojaExemplo loja = CopiaLojaExemplo();
    // The terms cover lower and upper case, a missing accent, two words, a code, an accented
    // two-word term and a term that matches nothing.
    for (const char* termo :
         {"leite", "QUEIJO", "pao", "biscoito 400", "2001", "sabão pó", "nada disso"}) {
        SCOPED_TRACE(termo);
        TProdsBusca achados;
        ASSERT_TRUE(BuscarProdutosCompra(termo, achados, erro));
        std::vector<std::string> esperados, ids;
        for (const TProd& p : loja.produtos)
            if (CasaBuscaExemplo(termo, {p.nome, p.codigo})) esperados.push_back(p.id);
        for (const TProdBusca& p : achados)
            ids.push_back(p.Id);
        EXPECT_EQ(ids, esperados);
        // Each term must leave some product out, so a search that returns the whole catalogue
        // fails.
        EXPECT_LT(ids.size(), loja.produtos.size());
    }
}

TEST_F(ComprasAmostra, EditsStayInTheShopForTheRun) {
    // A bill paid on the payables.
    TContas contas;
    TFornecedoresMini fornecedores;
    TPrevisaoDias previsao;
    ASSERT_TRUE(ListarFinanceiro(contas, fornecedores, previsao, erro));
    const auto aberta =
        std::find_if(contas.begin(), contas.end(), [](const TConta& c) { return !c.pago; });
    ASSERT_NE(aberta, contas.end());
    const std::string id = aberta->id;
    // Pays the first open bill through the client call, then reads the shop directly to see the
    // payment was stored there; an ASSERT inside the lambda returns only from the lambda.
    ASSERT_TRUE(MarcarContaPaga(id, true, erro));
    LerLojaExemplo([&](const TLojaExemplo& loja) {
        const auto b = std::find_if(loja.contas.begin(), loja.contas.end(),
                                    [&](const TContaExemplo& x) { return x.id == id; });
        ASSERT_NE(b, loja.contas.end());
        EXPECT_GT(b->paga_em, 0);
    });
    ASSERT_TRUE(ListarFinanceiro(contas, fornecedores, previsao, erro));
    EXPECT_TRUE(std::find_if(contas.begin(), contas.end(), [&](const TConta& c) {
                    return c.id == id;
                })->pago);

    // A quote saved for a customer of the shop.
    int numero = 0;
    // A quote of one line, 12 × 5,49 = 65,88; the list is read with the new quote first.
    ASSERT_TRUE(CriarOrcamento("cli-02", "", "", 0, 10, "",
                               {{"prod-26", "Leite Integral 1L", 5.49, 12}}, numero, erro));
    TOrcamentos orcamentos;
    ASSERT_TRUE(ListarOrcamentos(orcamentos, erro));
    ASSERT_EQ(orcamentos.front().numero, numero);
    EXPECT_EQ(orcamentos.front().clienteNome, "Carlos Eduardo Lima");
    EXPECT_EQ(orcamentos.front().total, 65.88);
    LerLojaExemplo([&](const TLojaExemplo& loja) {
        EXPECT_TRUE(std::any_of(loja.orcamentos.begin(), loja.orcamentos.end(),
                                [&](const TOrcamentoExemplo& o) { return o.numero == numero; }));
    });

    // A line added to a purchase changes its total on the list and in the shop.
    TComprasResumo compras;
    ASSERT_TRUE(ListarCompras(compras, erro));
    // Copied, because the next listing overwrites compras.
    const TCompraResumo antes = compras.front();
    TProdsBusca leite;
    ASSERT_TRUE(BuscarProdutosCompra("leite integral", leite, erro));
    ASSERT_EQ(leite.size(), 1u);
    std::string item;
    ASSERT_TRUE(
        AdicionarItemCompra(antes.Id, leite[0], leite[0].Embalagens[0], 2, 40.2, item, erro));
    ASSERT_TRUE(ListarCompras(compras, erro));
    EXPECT_EQ(Centavos(compras.front().Total), Centavos(antes.Total) + 8040);
    EXPECT_EQ(compras.front().QtdItens, antes.QtdItens + 1);
}

}  // namespace teste_compras_amostra
