// The purchases, payables and quotes clients in demo mode: each answers from the sample shop,
// an edit changes the shop as the pages will see it, ids and quote numbers are never given
// twice, and not one request reaches the backend stand-ins.
#include "core/uapi.h"
#include "core/ulojaexemplo.h"
#include "core/unumeros.h"
#include "core/utexto.h"
#include "modo_demo_teste.h"
#include "purchasing/ucompras.h"
#include "purchasing/ucompras_demo.h"
#include "purchasing/ufinanceiro.h"
#include "purchasing/ufinanceiro_demo.h"
#include "purchasing/uorcamento.h"
#include "purchasing/uorcamento_demo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace teste_modo_demo_compras {

using namespace ov;
using namespace ov::teste;

class ModoDemoCompras : public TTesteModoDemo {
protected:
    // The base setup runs first, then all three demo states are discarded, so each test starts
    // from the sample shop even when an earlier test edited purchases, payables or quotes.
    void SetUp() override {
        TTesteModoDemo::SetUp();
        DescartarDemoCompras();
        DescartarDemoFinanceiro();
        DescartarDemoOrcamentos();
    }
    // The demo states are discarded before the base teardown, in the reverse order of SetUp, so no
    // edit made here is seen by the next test.
    void TearDown() override {
        DescartarDemoCompras();
        DescartarDemoFinanceiro();
        DescartarDemoOrcamentos();
        TTesteModoDemo::TearDown();
    }

    // A failed load records a non-fatal failure with the error text and still returns the empty
    // detail, so the calling test goes on and reports its own checks.
    TCompraDetalhe Carregar(const std::string& id) {
        TCompraDetalhe c;
        EXPECT_TRUE(CarregarCompra(id, c, erro)) << erro;
        return c;
    }
};

TEST_F(ModoDemoCompras, PurchasesAreTheShopsNewestFirst) {
    TComprasResumo compras;
    ASSERT_TRUE(ListarCompras(compras, erro)) << erro;
    // The copy is taken after the first listing, since listing is what puts the purchase in
    // progress into the shop; a copy taken before it would hold one purchase fewer.
    const TLojaExemplo loja = CopiaLojaExemplo();  // with the shopping list's purchase in place
    ASSERT_EQ(compras.size(), loja.compras.size());
    EXPECT_TRUE(std::is_sorted(
        compras.begin(), compras.end(),
        [](const TCompraResumo& a, const TCompraResumo& b) { return a.CriadoEm > b.CriadoEm; }));
    // The list being put together is open, the delivered notes are finished on credit.
    EXPECT_EQ(compras.front().Status, "aberta");
    EXPECT_GT(compras.front().QtdItens, 0);
    // Every listed purchase must exist in the shop copy with the same number of lines; only those
    // with a note key go on to the credit checks below.
    for (const TCompraResumo& c : compras) {
        const TCompraExemplo* origem = loja.Compra(c.Id);
        ASSERT_NE(origem, nullptr) << c.Id;
        EXPECT_EQ(c.QtdItens, static_cast<int>(origem->itens.size()));
        if (origem->chave.empty()) continue;
        EXPECT_EQ(c.Forma, "fiado");
        EXPECT_FALSE(c.Vencimento.empty());
        // A credit purchase must carry a settled state, so -1 may not show here.
        EXPECT_NE(c.Quitada, -1);
        EXPECT_EQ(c.FornecedorNome, loja.Fornecedor(origem->fornecedor_id)->nome);
        // Delivered with its note and its bill: finished, its goods entered into stock or not.
        EXPECT_EQ(c.Status, "finalizada");
    }

    TFornecedoresC fornecedores;
    ASSERT_TRUE(ListarFornecedoresCompra(fornecedores, erro));
    ASSERT_EQ(fornecedores.size(), loja.fornecedores.size());

    // A new purchase is the newest one.
    std::string id;
    // New purchases are listed first, as the newest; this needs at least two suppliers in the
    // sample shop.
    ASSERT_TRUE(IniciarCompra(fornecedores[1].Id, "", id, erro)) << erro;
    ASSERT_TRUE(ListarCompras(compras, erro));
    EXPECT_EQ(compras.front().Id, id);
    EXPECT_EQ(compras.front().FornecedorNome, fornecedores[1].Nome);
    // An unknown supplier id still starts a purchase, but the given name "X" is not kept: the shop
    // shows "Sem fornecedor".
    ASSERT_TRUE(IniciarCompra("nenhum", "X", id, erro));
    EXPECT_EQ(Carregar(id).Resumo.FornecedorNome, "Sem fornecedor");

    TCompraDetalhe c;
    EXPECT_FALSE(CarregarCompra("c99", c, erro));
    EXPECT_EQ(erro, "Compra não encontrada.");
}

// The purchase being put together on the shopping list was started after yesterday's close:
// its start, its lines and its total are the same at whatever hour of today the shop is read.
TEST_F(ModoDemoCompras, TheListInProgressIsTheSameAtAnyHour) {
    std::vector<std::string> vistas;
    // Four hours of the day are tried: 00:30, 07:05, 13:00 and 23:59.
    for (const int minuto : {30, 7 * 60 + 5, 13 * 60, 23 * 60 + 59}) {
        SCOPED_TRACE(minuto);
        FixarHoraServidor(minuto);
        // Discarding after fixing the hour makes the list be built again at that hour; without it
        // the first build would be reused and every view would match trivially.
        DescartarDemoCompras();
        TComprasResumo compras;
        ASSERT_TRUE(ListarCompras(compras, erro)) << erro;
        ASSERT_FALSE(compras.empty());
        const TCompraResumo& r = compras.front();
        EXPECT_EQ(r.Status, "aberta");
        EXPECT_LT(r.CriadoEm, ObterHojeServidor());
        EXPECT_GT(r.QtdItens, 0);
        // The total goes in as whole cents from ArredondarCentavos, so floating noise in the total
        // cannot make two views differ.
        std::string texto = r.Id + "|" + r.FornecedorId + "|" + std::to_string(r.CriadoEm) +
                            "|" + std::to_string(ArredondarCentavos(r.Total));
        for (const TItemCompra& i : Carregar(r.Id).Itens)
            texto += "|" + i.ProdutoId + " " + std::to_string(i.Quantidade) + " " +
                     std::to_string(i.Preco) + " " + i.EmbalagemId;
        vistas.push_back(texto);
    }
    // Every hour's view must equal the first one, field for field and line for line.
    for (size_t k = 1; k < vistas.size(); ++k)
        EXPECT_EQ(vistas[k], vistas[0]);
}

// What the pages keep is worked out again when the shop's version moves: reading the purchases
// (the bell does it on every tick) leaves it where it was once the list is in place, and a
// change moves it.
TEST_F(ModoDemoCompras, ReadingLeavesTheShopsVersionAChangeMovesIt) {
    TComprasResumo compras;
    ASSERT_TRUE(ListarCompras(compras, erro)) << erro;  // puts the list in progress in place
    ASSERT_FALSE(compras.empty());
    // This version is read only after the first listing, so setting up the list in progress cannot
    // be taken for a change.
    const uint64_t versao = VersaoLojaExemplo();
    TSugestao sugestao;
    ASSERT_TRUE(CarregarSugestao(sugestao, erro)) << erro;
    ASSERT_TRUE(ListarCompras(compras, erro)) << erro;
    Carregar(compras.front().Id);
    EXPECT_EQ(VersaoLojaExemplo(), versao);
    TFornecedorC fornecedor;
    // Creating a supplier is an edit, so the version must rise above the one read before.
    ASSERT_TRUE(CriarFornecedorCompra("Distribuidora Nova", "", "", "", fornecedor, erro)) << erro;
    EXPECT_GT(VersaoLojaExemplo(), versao);
}

TEST_F(ModoDemoCompras, LinesChangeTheTotalRoundedToCents) {
    std::string compra, a, b;
    ASSERT_TRUE(IniciarCompra("forn-03", "", compra, erro));
    TProdsBusca produtos;
    ASSERT_TRUE(BuscarProdutosCompra("refrigerante", produtos, erro));
    ASSERT_EQ(produtos.size(), 1u);
    const TProdBusca cola = produtos[0];
    ASSERT_FALSE(cola.Embalagens.empty());
    // Line a: 2 packages at 72.5 make 145.
    ASSERT_TRUE(AdicionarItemCompra(compra, cola, cola.Embalagens[0], 2, 72.5, a, erro));
    // Line b has no packaging, so its content falls back to 1: 0.333 x 4.5 = 1.4985.
    ASSERT_TRUE(AdicionarItemCompra(compra, cola, TEmbalagem{}, 0.333, 4.5, b, erro));
    TCompraDetalhe c = Carregar(compra);
    ASSERT_EQ(c.Itens.size(), 2u);
    EXPECT_EQ(c.Itens[0].Conteudo, cola.Embalagens[0].Conteudo);
    EXPECT_EQ(c.Itens[1].Conteudo, 1);
    EXPECT_EQ(c.Itens[0].Ultima.Tem, cola.Ultima.Tem);  // the last purchase, in any packaging
    EXPECT_EQ(c.Resumo.QtdItens, 2);
    EXPECT_DOUBLE_EQ(c.Resumo.Total, 146.5);  // 145 + 1.4985, to cents
    // 0.125 x 1 = 0.125: half a cent goes to the even cent.
    ASSERT_TRUE(AtualizarItemCompra(a, 1, 0.125, SemMudancaCompra, erro));
    // Arguments after the line id are quantity, price and content; here b's price becomes 0 and
    // the content -5 is refused, leaving a's 0.125 as the whole total.
    ASSERT_TRUE(AtualizarItemCompra(b, SemMudancaCompra, 0, -5, erro));
    c = Carregar(compra);
    EXPECT_DOUBLE_EQ(c.Resumo.Total, 0.12);
    EXPECT_EQ(c.Itens[1].Conteudo, 1);  // a content not above 0 is ignored
    EXPECT_EQ(c.Itens[1].Quantidade, 0.333);
    // Quantity -3 is stored as 0 while the content 10 is accepted.
    ASSERT_TRUE(AtualizarItemCompra(a, -3, SemMudancaCompra, 10, erro));
    c = Carregar(compra);
    EXPECT_EQ(c.Itens[0].Quantidade, 0);  // a negative quantity becomes 0
    EXPECT_EQ(c.Itens[0].Conteudo, 10);
    ASSERT_TRUE(TirarItemCompra(a, erro));
    // With a removed, b alone counts: 3 x 2.5 = 7.5, its content still 1.
    ASSERT_TRUE(AtualizarItemCompra(b, 3, 2.5, SemMudancaCompra, erro));
    c = Carregar(compra);
    EXPECT_EQ(c.Resumo.QtdItens, 1);
    EXPECT_DOUBLE_EQ(c.Resumo.Total, 7.5);
}

TEST_F(ModoDemoCompras, IdsAreNeverGivenTwiceAfterADeletion) {
    std::string compra;
    ASSERT_TRUE(IniciarCompra("forn-01", "", compra, erro));
    TProdsBusca produtos;
    ASSERT_TRUE(BuscarProdutosCompra("7896006711117", produtos, erro));  // by code
    ASSERT_EQ(produtos.size(), 1u);
    EXPECT_EQ(produtos[0].Nome, "Arroz Agulhinha Tipo 1 5kg");
    std::set<std::string> ids;
    // Each round adds a line and removes it again; a removed line's id must never be handed out to
    // the next line.
    for (int i = 0; i < 3; ++i) {
        std::string item;
        ASSERT_TRUE(AdicionarItemCompra(compra, produtos[0], {}, 1, 1, item, erro));
        EXPECT_TRUE(ids.insert(item).second) << item;
        ASSERT_TRUE(TirarItemCompra(item, erro));
    }
    TEmbalagem e1, e2;
    ASSERT_TRUE(CriarEmbalagem(produtos[0].Id, "Fardo", 6, e1, erro));
    ASSERT_TRUE(DesativarEmbalagem(e1.Id, erro));
    // A second "Fardo" after the first is deactivated gets a new id rather than reviving the old
    // one.
    ASSERT_TRUE(CriarEmbalagem(produtos[0].Id, "Fardo", 6, e2, erro));
    EXPECT_NE(e1.Id, e2.Id);
    ASSERT_TRUE(BuscarProdutosCompra("7896006711117", produtos, erro));
    // Only the active "Fardo" appears in the search; the deactivated one is left out.
    EXPECT_EQ(std::count_if(produtos[0].Embalagens.begin(), produtos[0].Embalagens.end(),
                            [](const TEmbalagem& e) { return e.Nome == "Fardo"; }),
              1);
    TEmbalagem e3;
    EXPECT_FALSE(CriarEmbalagem("p-nenhum", "Fardo", 6, e3, erro));
    EXPECT_EQ(erro, "Não consegui salvar a embalagem.");

    // Payables: ids made after a deletion name one entry each.
    TContas contas;
    TFornecedoresMini fornecedores;
    TPrevisaoDias previsao;
    ASSERT_TRUE(ListarFinanceiro(contas, fornecedores, previsao, erro));
    const size_t antes = contas.size();
    // Deleting one account and creating two identical ones leaves antes - 1 + 2 = antes + 1
    // entries, each with its own id; this needs at least three accounts.
    ASSERT_TRUE(ExcluirConta(contas[2].id, erro));
    ASSERT_TRUE(CriarConta("pagar", "Gás", "", 90, "", false, erro));
    ASSERT_TRUE(CriarConta("pagar", "Gás", "", 90, "", false, erro));
    ASSERT_TRUE(ListarFinanceiro(contas, fornecedores, previsao, erro));
    std::set<std::string> contasIds;
    for (const TConta& c : contas)
        EXPECT_TRUE(contasIds.insert(c.id).second) << c.id;
    EXPECT_EQ(contas.size(), antes + 1);
    // The lambda holds contas by reference, so after the next listing it counts the refreshed
    // list.
    const auto pagas = [&] {
        return std::count_if(contas.begin(), contas.end(), [](const TConta& c) { return c.pago; });
    };
    const auto pagasAntes = pagas();
    // New accounts go at the end of the list, so back() is one of the two just created.
    ASSERT_TRUE(MarcarContaPaga(contas.back().id, true, erro));
    ASSERT_TRUE(ListarFinanceiro(contas, fornecedores, previsao, erro));
    EXPECT_EQ(pagas(), pagasAntes + 1);

    // Quotes: neither an id nor a number comes back after a cancel.
    int n1 = 0, n2 = 0;
    ASSERT_TRUE(CriarOrcamento("", "Ana", "", 0, 7, "", {}, n1, erro));
    TOrcamentos orcamentos;
    ASSERT_TRUE(ListarOrcamentos(orcamentos, erro));
    // Quotes are listed by number, highest first, so front() is the quote just made.
    ASSERT_TRUE(CancelarOrcamento(orcamentos.front().id, erro));
    ASSERT_TRUE(CriarOrcamento("", "Bia", "", 0, 7, "", {}, n2, erro));
    EXPECT_NE(n1, n2);
    ASSERT_TRUE(ListarOrcamentos(orcamentos, erro));
    std::set<std::string> orcIds;
    std::set<int> numeros;
    for (const TOrcamento& o : orcamentos) {
        EXPECT_TRUE(orcIds.insert(o.id).second) << o.id;
        EXPECT_TRUE(numeros.insert(o.numero).second) << o.numero;
    }
}

TEST_F(ModoDemoCompras, FinishingRefusesAnEmptyOrUnnamedCreditPurchase) {
    std::string semLinhas, semFornecedor, item;
    ASSERT_TRUE(IniciarCompra("forn-03", "", semLinhas, erro));
    // A purchase with no lines cannot be finished, yet the next call shows it can still be
    // cancelled.
    EXPECT_FALSE(FecharCompra(semLinhas, "finalizada", "pix", "", erro));
    EXPECT_EQ(erro, "Ponha pelo menos um produto antes de finalizar.");
    EXPECT_TRUE(FecharCompra(semLinhas, "cancelada", "", "", erro)) << erro;
    EXPECT_EQ(Carregar(semLinhas).Resumo.Status, "cancelada");

    ASSERT_TRUE(IniciarCompra("", "", semFornecedor, erro));
    TProdsBusca produtos;
    ASSERT_TRUE(BuscarProdutosCompra("batata", produtos, erro));
    ASSERT_EQ(produtos.size(), 1u);
    ASSERT_TRUE(AdicionarItemCompra(semFornecedor, produtos[0], {}, 2, 3, item, erro));
    // A credit purchase with no supplier is refused and stays open.
    EXPECT_FALSE(FecharCompra(semFornecedor, "finalizada", "fiado", "2030-01-10", erro));
    EXPECT_EQ(erro, "Compra fiado precisa de fornecedor (toque em trocar).");
    EXPECT_EQ(Carregar(semFornecedor).Resumo.Status, "aberta");
    // As with starting a purchase, an unknown supplier id does not keep the given name.
    ASSERT_TRUE(TrocarFornecedorCompra(semFornecedor, "forn-99", "Sítio", erro));
    EXPECT_EQ(Carregar(semFornecedor).Resumo.FornecedorNome, "Sem fornecedor");
    // With a known id and an empty name, the name comes from the shop's supplier.
    ASSERT_TRUE(TrocarFornecedorCompra(semFornecedor, "forn-03", "", erro));
    ASSERT_TRUE(FecharCompra(semFornecedor, "finalizada", "fiado", "2030-01-10", erro)) << erro;
    const TCompraResumo r = Carregar(semFornecedor).Resumo;
    EXPECT_EQ(r.Status, "finalizada");
    EXPECT_EQ(r.Forma, "fiado");
    EXPECT_EQ(r.Vencimento, "2030-01-10");
    // A credit purchase just finished is not yet settled.
    EXPECT_EQ(r.Quitada, 0);
    EXPECT_GT(r.FinalizadaEm, 0);
    EXPECT_EQ(r.FornecedorNome, "Hortifrúti Ceasa Central Ltda");

    // Bought on credit, it owes its total to the supplier on the payables.
    TContas contas;
    TFornecedoresMini fornecedores;
    TPrevisaoDias previsao;
    ASSERT_TRUE(ListarFinanceiro(contas, fornecedores, previsao, erro));
    // The payable is found by its due date, which only this purchase uses here; it owes the
    // purchase total to forn-03 and is unpaid.
    const auto conta = std::find_if(contas.begin(), contas.end(),
                                    [](const TConta& c) { return c.vencimento == "2030-01-10"; });
    ASSERT_NE(conta, contas.end());
    EXPECT_EQ(conta->valor, r.Total);
    EXPECT_EQ(conta->fornecedorId, "forn-03");
    EXPECT_FALSE(conta->pago);
}

TEST_F(ModoDemoCompras, SuggestionTimelineSuppliersAndSearch) {
    TSugestao s;
    ASSERT_TRUE(CarregarSugestao(s, erro));
    EXPECT_TRUE(s.EstoqueConfiavel);
    EXPECT_EQ(s.JanelaDias, 14);
    ASSERT_FALSE(s.Grupos.empty());
    const TLojaExemplo loja = CopiaLojaExemplo();
    for (const TGrupoSug& g : s.Grupos) {
        ASSERT_FALSE(g.Itens.empty());
        // A group for a known supplier carries its name and a contact; any other group is "Sem
        // fornecedor".
        if (const TFornecedorExemplo* f = loja.Fornecedor(g.FornecedorId)) {
            EXPECT_EQ(g.FornecedorNome, f->nome);
            EXPECT_FALSE(g.Contato.empty());
        } else {
            EXPECT_EQ(g.FornecedorNome, "Sem fornecedor");
        }
        // Each product's stock lasts less than a week of the window's sales.
        for (const TItemSug& i : g.Itens) {
            const TProd* p = loja.Produto(i.ProdutoId);
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(i.Estoque, p->estoque);
            EXPECT_GT(i.PorDia, 0);
            // A product is suggested only while its stock lasts under seven days of the window's
            // daily sales.
            EXPECT_LT(i.Estoque, i.PorDia * 7) << i.Nome;
        }
    }

    // The first group may have one item, so the second quantity is set only when a second item
    // exists.
    TGrupoSug g = s.Grupos[0];
    g.Itens[0].Quantidade = 2;
    if (g.Itens.size() > 1) g.Itens[1].Quantidade = 3;
    std::string id;
    ASSERT_TRUE(IniciarCompraSugestao(g, id, erro)) << erro;
    const TCompraDetalhe c = Carregar(id);
    ASSERT_EQ(c.Itens.size(), g.Itens.size() > 1 ? 2u : 1u);
    EXPECT_EQ(c.Itens[0].ProdutoId, g.Itens[0].ProdutoId);
    EXPECT_EQ(c.Resumo.FornecedorId, g.FornecedorId);
    double esperado = 2 * g.Itens[0].Preco;
    if (g.Itens.size() > 1) esperado += 3 * g.Itens[1].Preco;
    // The expected total is worked in cents and turned back into reais, e.g. 2 x 3.456 = 6.912,
    // 691 cents, 6.91.
    EXPECT_DOUBLE_EQ(c.Resumo.Total, ArredondarCentavos(esperado) / 100.0);

    // The timeline holds every delivered purchase of the product, newest first: a delivered
    // note is a finished purchase whether or not its goods were entered into stock yet.
    TPontosHist pontos;
    ASSERT_TRUE(HistoricoProdutoCompra("prod-15", pontos, erro));  // bananas
    size_t vezes = 0;
    // A delivered purchase is one with no situation or one marked "finalizada"; each of its lines
    // for prod-15 is one point.
    for (const TCompraExemplo& compra : loja.compras)
        if (compra.situacao.empty() || compra.situacao == "finalizada")
            for (const TItemCompraExemplo& i : compra.itens)
                if (i.produto_id == "prod-15") ++vezes;
    EXPECT_EQ(pontos.size(), vezes);
    for (const TPontoHist& p : pontos)
        EXPECT_EQ(p.Unidade, "KG");
    // An unknown product is not an error: it gives an empty timeline.
    ASSERT_TRUE(HistoricoProdutoCompra("nenhum", pontos, erro));
    EXPECT_TRUE(pontos.empty());

    TFornecedorC novo;
    // Name and contact are trimmed of surrounding spaces; the note is kept as given.
    ASSERT_TRUE(CriarFornecedorCompra(" Feira Nova ", "", " 11 ", "nota", novo, erro));
    EXPECT_EQ(novo.Nome, "Feira Nova");
    EXPECT_EQ(novo.Contato, "11");
    EXPECT_EQ(novo.Id, "forn-05");
    TFornecedoresC fornecedores;
    ASSERT_TRUE(ListarFornecedoresCompra(fornecedores, erro));
    ASSERT_EQ(fornecedores.size(), loja.fornecedores.size() + 1);
    // A new supplier is added at the end of the list.
    EXPECT_EQ(fornecedores.back().Id, novo.Id);
    // A name made only of spaces counts as empty after trimming and is refused.
    EXPECT_FALSE(CriarFornecedorCompra(" ", "", "", "", novo, erro));
    EXPECT_EQ(erro, "O nome do fornecedor é obrigatório.");

    // Every word of the term, in any order and case, accents ignored.
    TProdsBusca todos;
    // Both words match in any case and with extra spaces, "ital" being part of a word.
    ASSERT_TRUE(BuscarProdutosCompra("  TOMATE  ital ", todos, erro));
    ASSERT_EQ(todos.size(), 1u);
    EXPECT_EQ(todos[0].Nome, "Tomate Italiano");
    ASSERT_TRUE(BuscarProdutosCompra("feijao", todos, erro));
    ASSERT_EQ(todos.size(), 1u);
    // Every word must match the same product, so a term naming two different products finds
    // nothing.
    ASSERT_TRUE(BuscarProdutosCompra("tomate batata", todos, erro));
    EXPECT_TRUE(todos.empty());
}

TEST_F(ModoDemoCompras, PayablesAndQuotesAnswerFromTheShop) {
    const TLojaExemplo loja = CopiaLojaExemplo();
    TContas contas;
    TFornecedoresMini fornecedores;
    TPrevisaoDias previsao;
    ASSERT_TRUE(ListarFinanceiro(contas, fornecedores, previsao, erro));
    ASSERT_EQ(contas.size(), loja.contas.size());
    // Accounts come in the shop's order, all payable, paid exactly when the shop holds a payment
    // time.
    for (size_t i = 0; i < contas.size(); ++i) {
        EXPECT_EQ(contas[i].id, loja.contas[i].id);
        EXPECT_EQ(contas[i].tipo, "pagar");
        EXPECT_EQ(contas[i].valor, loja.contas[i].valor);
        EXPECT_EQ(contas[i].pago, loja.contas[i].paga_em != 0);
    }
    ASSERT_EQ(fornecedores.size(), loja.fornecedores.size());
    EXPECT_EQ(fornecedores[0].id, "forn-01");
    // Days are compared as yyyy-mm-dd text, which orders like the dates, so no forecast day is
    // before today.
    for (const TPrevisaoDia& d : previsao)
        EXPECT_GE(d.dia, FormatarDataHora(ObterHojeServidor(), "yyyy-mm-dd"));
    // The sixth argument marks the account as recurring, as the checks below show.
    ASSERT_TRUE(CriarConta("receber", "Festa", "2030-02-01", 300, "forn-02", true, erro));
    ASSERT_TRUE(ListarFinanceiro(contas, fornecedores, previsao, erro));
    ASSERT_EQ(contas.size(), loja.contas.size() + 1);
    const TConta nova = contas.back();
    EXPECT_EQ(nova.tipo, "receber");
    EXPECT_EQ(nova.vencimento, "2030-02-01");
    EXPECT_EQ(nova.fornecedorId, "forn-02");
    EXPECT_TRUE(nova.recorrente);
    ASSERT_TRUE(MarcarContaRecorrente(nova.id, false, erro));
    // Deleting an unknown id succeeds and changes nothing, so the count stays one above the
    // shop's.
    ASSERT_TRUE(ExcluirConta("nenhuma", erro));
    ASSERT_TRUE(ListarFinanceiro(contas, fornecedores, previsao, erro));
    ASSERT_EQ(contas.size(), loja.contas.size() + 1);
    EXPECT_FALSE(contas.back().recorrente);
    EXPECT_FALSE(contas.back().pago);

    TOrcamentos orcamentos;
    ASSERT_TRUE(ListarOrcamentos(orcamentos, erro));
    ASSERT_EQ(orcamentos.size(), loja.orcamentos.size());
    EXPECT_TRUE(std::is_sorted(
        orcamentos.begin(), orcamentos.end(),
        [](const TOrcamento& a, const TOrcamento& b) { return a.numero > b.numero; }));
    for (const TOrcamento& o : orcamentos)
        EXPECT_EQ(o.clienteNome, loja.NomePessoa(o.clienteId));
    int numero = 0;
    const TOrcItens itens = {{"prod-01", "Arroz", 10.05, 1}, {"prod-02", "Feijão", 0.5, 1}};
    // The 5 is a discount in percent and the 7 the days of validity: items give 10.05 + 0.5 =
    // 10.55, and 10.55 x 0.95 = 10.0225.
    ASSERT_TRUE(CriarOrcamento("", "Ana", "", 5, 7, "x", itens, numero, erro));
    // The new number is one above the highest one listed before.
    EXPECT_EQ(numero, orcamentos.front().numero + 1);
    ASSERT_TRUE(ListarOrcamentos(orcamentos, erro));
    const TOrcamento novo = orcamentos.front();
    EXPECT_EQ(novo.numero, numero);
    EXPECT_EQ(novo.clienteNome, "Ana");
    EXPECT_DOUBLE_EQ(novo.subtotal, 10.55);
    EXPECT_DOUBLE_EQ(novo.total, 10.02);  // 10.0225 to cents
    // Validity is today's server value plus the seven days passed in.
    EXPECT_DOUBLE_EQ(novo.validoAte, ObterHojeServidor() + 7);
    std::string html;
    ASSERT_TRUE(ObterPaginaOrcamento(novo.id, html, erro));
    EXPECT_NE(html.find("Orçamento nº " + std::to_string(numero)), std::string::npos);
    // The page writes the total with a comma for cents, as in R$ 10,02.
    EXPECT_NE(html.find("R$ 10,02"), std::string::npos);
    EXPECT_FALSE(ObterPaginaOrcamento("nenhum", html, erro));
    EXPECT_TRUE(EnviarOrcamentoZap(novo.id, erro));
    // The next quote after the new one is kept before the cancel, to check that the order of the
    // rest holds.
    const std::string segundo = orcamentos[1].id;
    ASSERT_TRUE(CancelarOrcamento(novo.id, erro));
    ASSERT_TRUE(ListarOrcamentos(orcamentos, erro));
    // A cancelled quote leaves the list, bringing it back to the shop's count.
    ASSERT_EQ(orcamentos.size(), loja.orcamentos.size());
    EXPECT_EQ(orcamentos[0].id, segundo);  // the others keep their order
}

}  // namespace teste_modo_demo_compras
