// The purchases, payables and quotes clients in demo mode: each answers from its in-memory
// store, the stores change as the pages will change them, ids and quote numbers are never
// given twice, and not one request reaches the backend stand-ins.
#include "core/unumeros.h"
#include "modo_demo_teste.h"
#include "purchasing/ucompras.h"
#include "purchasing/ucompras_demo.h"
#include "purchasing/ufinanceiro.h"
#include "purchasing/ufinanceiro_demo.h"
#include "purchasing/uorcamento.h"
#include "purchasing/uorcamento_demo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace teste_modo_demo_compras {

using namespace ov;
using namespace ov::teste;

class ModoDemoCompras : public TTesteModoDemo {
protected:
    void SetUp() override {
        TTesteModoDemo::SetUp();
        DescartarDemoCompras();
        DescartarDemoFinanceiro();
        DescartarDemoOrcamentos();
    }
    void TearDown() override {
        DescartarDemoCompras();
        DescartarDemoFinanceiro();
        DescartarDemoOrcamentos();
        TTesteModoDemo::TearDown();
    }

    TCompraDetalhe Carregar(const std::string& id) {
        TCompraDetalhe c;
        EXPECT_TRUE(CarregarCompra(id, c, erro)) << erro;
        return c;
    }
};

TEST_F(ModoDemoCompras, PurchasesAreListedNewestFirstFromTheSeed) {
    TComprasResumo compras;
    ASSERT_TRUE(ListarCompras(compras, erro)) << erro;
    ASSERT_EQ(compras.size(), 5u);
    EXPECT_TRUE(std::is_sorted(
        compras.begin(), compras.end(),
        [](const TCompraResumo& a, const TCompraResumo& b) { return a.CriadoEm > b.CriadoEm; }));
    EXPECT_EQ(compras.front().Status, "aberta");
    EXPECT_EQ(compras.front().QtdItens, 5);
    EXPECT_EQ(compras.back().Status, "cancelada");
    int finalizadas = 0;
    for (const TCompraResumo& c : compras) {
        if (c.Status == "finalizada") ++finalizadas;
        if (c.Forma == "fiado") {
            EXPECT_EQ(c.Quitada, 0);
            EXPECT_FALSE(c.Vencimento.empty());
        }
    }
    EXPECT_EQ(finalizadas, 3);

    TFornecedoresC fornecedores;
    ASSERT_TRUE(ListarFornecedoresCompra(fornecedores, erro));
    EXPECT_EQ(fornecedores.size(), 3u);

    // A new purchase is the newest one.
    std::string id;
    ASSERT_TRUE(IniciarCompra("f1", "", id, erro)) << erro;
    EXPECT_EQ(id, "c5");
    ASSERT_TRUE(ListarCompras(compras, erro));
    EXPECT_EQ(compras.front().Id, "c5");
    EXPECT_EQ(compras.front().FornecedorNome, fornecedores[1].Nome);
    ASSERT_TRUE(IniciarCompra("nenhum", "X", id, erro));
    EXPECT_EQ(Carregar(id).Resumo.FornecedorNome, "Sem fornecedor");

    TCompraDetalhe c;
    EXPECT_FALSE(CarregarCompra("c99", c, erro));
    EXPECT_EQ(erro, "Compra não encontrada.");
}

TEST_F(ModoDemoCompras, LinesChangeTheTotalRoundedToCents) {
    std::string compra, a, b;
    ASSERT_TRUE(IniciarCompra("f0", "", compra, erro));
    TProdsBusca produtos;
    ASSERT_TRUE(BuscarProdutosCompra("tomate", produtos, erro));
    ASSERT_EQ(produtos.size(), 1u);
    const TProdBusca tomate = produtos[0];
    ASSERT_FALSE(tomate.Embalagens.empty());
    ASSERT_TRUE(AdicionarItemCompra(compra, tomate, tomate.Embalagens[0], 2, 72.5, a, erro));
    ASSERT_TRUE(AdicionarItemCompra(compra, tomate, TEmbalagem{}, 0.333, 4.5, b, erro));
    TCompraDetalhe c = Carregar(compra);
    ASSERT_EQ(c.Itens.size(), 2u);
    EXPECT_EQ(c.Itens[0].Conteudo, tomate.Embalagens[0].Conteudo);
    EXPECT_EQ(c.Itens[1].Conteudo, 1);
    EXPECT_TRUE(c.Itens[0].Ultima.Tem);
    EXPECT_EQ(c.Resumo.QtdItens, 2);
    EXPECT_DOUBLE_EQ(c.Resumo.Total, 146.5);  // 145 + 1.4985, to cents
    // 0.125 x 1 = 0.125: half a cent goes to the even cent.
    ASSERT_TRUE(AtualizarItemCompra(a, 1, 0.125, SemMudancaCompra, erro));
    ASSERT_TRUE(AtualizarItemCompra(b, SemMudancaCompra, 0, -5, erro));
    c = Carregar(compra);
    EXPECT_DOUBLE_EQ(c.Resumo.Total, 0.12);
    EXPECT_EQ(c.Itens[1].Conteudo, 1);  // a content not above 0 is ignored
    EXPECT_EQ(c.Itens[1].Quantidade, 0.333);
    ASSERT_TRUE(AtualizarItemCompra(a, -3, SemMudancaCompra, 10, erro));
    c = Carregar(compra);
    EXPECT_EQ(c.Itens[0].Quantidade, 0);  // a negative quantity becomes 0
    EXPECT_EQ(c.Itens[0].Conteudo, 10);
    ASSERT_TRUE(TirarItemCompra(a, erro));
    ASSERT_TRUE(AtualizarItemCompra(b, 3, 2.5, SemMudancaCompra, erro));
    c = Carregar(compra);
    EXPECT_EQ(c.Resumo.QtdItens, 1);
    EXPECT_DOUBLE_EQ(c.Resumo.Total, 7.5);
}

TEST_F(ModoDemoCompras, IdsAreNeverGivenTwiceAfterADeletion) {
    std::string compra;
    ASSERT_TRUE(IniciarCompra("f0", "", compra, erro));
    TProdsBusca produtos;
    ASSERT_TRUE(BuscarProdutosCompra("101", produtos, erro));  // by code
    ASSERT_EQ(produtos.size(), 1u);
    std::set<std::string> ids;
    for (int i = 0; i < 3; ++i) {
        std::string item;
        ASSERT_TRUE(AdicionarItemCompra(compra, produtos[0], {}, 1, 1, item, erro));
        EXPECT_TRUE(ids.insert(item).second) << item;
        ASSERT_TRUE(TirarItemCompra(item, erro));
    }
    TEmbalagem e1, e2;
    ASSERT_TRUE(CriarEmbalagem(produtos[0].Id, "Fardo", 6, e1, erro));
    ASSERT_TRUE(DesativarEmbalagem(e1.Id, erro));
    ASSERT_TRUE(CriarEmbalagem(produtos[0].Id, "Fardo", 6, e2, erro));
    EXPECT_NE(e1.Id, e2.Id);
    ASSERT_TRUE(BuscarProdutosCompra("101", produtos, erro));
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
    ASSERT_EQ(contas.size(), 8u);
    ASSERT_TRUE(ExcluirConta("demo2", erro));
    ASSERT_TRUE(CriarConta("pagar", "Gás", "", 90, "", false, erro));
    ASSERT_TRUE(CriarConta("pagar", "Água", "", 80, "", false, erro));
    ASSERT_TRUE(ListarFinanceiro(contas, fornecedores, previsao, erro));
    std::set<std::string> contasIds;
    for (const TConta& c : contas)
        EXPECT_TRUE(contasIds.insert(c.id).second) << c.id;
    EXPECT_EQ(contas.size(), 9u);
    ASSERT_TRUE(MarcarContaPaga(contas.back().id, true, erro));
    ASSERT_TRUE(ListarFinanceiro(contas, fornecedores, previsao, erro));
    EXPECT_EQ(std::count_if(contas.begin(), contas.end(), [](const TConta& c) { return c.pago; }),
              3);

    // Quotes: neither an id nor a number comes back after a cancel.
    int n1 = 0, n2 = 0;
    ASSERT_TRUE(CriarOrcamento("", "Ana", "", 0, 7, "", {}, n1, erro));
    TOrcamentos orcamentos;
    ASSERT_TRUE(ListarOrcamentos(orcamentos, erro));
    ASSERT_TRUE(CancelarOrcamento(orcamentos.back().id, erro));
    ASSERT_TRUE(CancelarOrcamento("demo0", erro));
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
    ASSERT_TRUE(IniciarCompra("f0", "", semLinhas, erro));
    EXPECT_FALSE(FecharCompra(semLinhas, "finalizada", "pix", "", erro));
    EXPECT_EQ(erro, "Ponha pelo menos um produto antes de finalizar.");
    EXPECT_TRUE(FecharCompra(semLinhas, "cancelada", "", "", erro)) << erro;
    EXPECT_EQ(Carregar(semLinhas).Resumo.Status, "cancelada");

    ASSERT_TRUE(IniciarCompra("", "", semFornecedor, erro));
    TProdsBusca produtos;
    ASSERT_TRUE(BuscarProdutosCompra("cebola", produtos, erro));
    ASSERT_EQ(produtos.size(), 1u);
    ASSERT_TRUE(AdicionarItemCompra(semFornecedor, produtos[0], {}, 2, 3, item, erro));
    EXPECT_FALSE(FecharCompra(semFornecedor, "finalizada", "fiado", "2030-01-10", erro));
    EXPECT_EQ(erro, "Compra fiado precisa de fornecedor (toque em trocar).");
    EXPECT_EQ(Carregar(semFornecedor).Resumo.Status, "aberta");
    ASSERT_TRUE(TrocarFornecedorCompra(semFornecedor, "f2", "  ", erro));
    EXPECT_EQ(Carregar(semFornecedor).Resumo.FornecedorNome, "Sem fornecedor");
    ASSERT_TRUE(TrocarFornecedorCompra(semFornecedor, "f2", "Sítio", erro));
    ASSERT_TRUE(FecharCompra(semFornecedor, "finalizada", "fiado", "2030-01-10", erro)) << erro;
    const TCompraResumo r = Carregar(semFornecedor).Resumo;
    EXPECT_EQ(r.Status, "finalizada");
    EXPECT_EQ(r.Forma, "fiado");
    EXPECT_EQ(r.Vencimento, "2030-01-10");
    EXPECT_EQ(r.Quitada, 0);
    EXPECT_GT(r.FinalizadaEm, 0);
}

TEST_F(ModoDemoCompras, SuggestionTimelineSuppliersAndSearch) {
    TSugestao s;
    ASSERT_TRUE(CarregarSugestao(s, erro));
    EXPECT_TRUE(s.EstoqueConfiavel);
    EXPECT_EQ(s.JanelaDias, 14);
    ASSERT_EQ(s.Grupos.size(), 3u);
    EXPECT_EQ(s.Grupos[0].Itens.size(), 6u);
    EXPECT_FALSE(s.Grupos[0].Contato.empty());
    EXPECT_TRUE(s.Grupos[1].Contato.empty());
    EXPECT_EQ(s.Grupos[1].Itens.size(), 2u);
    EXPECT_TRUE(s.Grupos[2].FornecedorId.empty());
    EXPECT_EQ(s.Grupos[2].FornecedorNome, "Sem fornecedor");

    TGrupoSug g = s.Grupos[0];
    g.Itens[0].Quantidade = 2;
    g.Itens[3].Quantidade = 1.5;  // loose
    std::string id;
    ASSERT_TRUE(IniciarCompraSugestao(g, id, erro)) << erro;
    const TCompraDetalhe c = Carregar(id);
    ASSERT_EQ(c.Itens.size(), 2u);
    EXPECT_EQ(c.Itens[0].EmbalagemId, "e" + g.Itens[0].ProdutoId);
    EXPECT_TRUE(c.Itens[1].EmbalagemId.empty());
    EXPECT_EQ(c.Resumo.FornecedorId, g.FornecedorId);
    EXPECT_DOUBLE_EQ(c.Resumo.Total,
                     ArredondarCentavos(2 * g.Itens[0].Preco + 1.5 * g.Itens[3].Preco) / 100.0);

    TPontosHist pontos;
    TProdsBusca todos;
    ASSERT_TRUE(BuscarProdutosCompra("a", todos, erro));
    ASSERT_FALSE(todos.empty());
    ASSERT_TRUE(HistoricoProdutoCompra("p0", pontos, erro));
    EXPECT_EQ(pontos.size(), 5u);
    for (const TPontoHist& p : pontos)
        EXPECT_EQ(p.Unidade, "KG");
    ASSERT_TRUE(HistoricoProdutoCompra("p1", pontos, erro));
    EXPECT_TRUE(pontos.empty());

    TFornecedorC novo;
    ASSERT_TRUE(CriarFornecedorCompra(" Feira Nova ", "", " 11 ", "nota", novo, erro));
    EXPECT_EQ(novo.Nome, "Feira Nova");
    EXPECT_EQ(novo.Contato, "11");
    TFornecedoresC fornecedores;
    ASSERT_TRUE(ListarFornecedoresCompra(fornecedores, erro));
    ASSERT_EQ(fornecedores.size(), 4u);
    EXPECT_EQ(fornecedores.back().Id, novo.Id);
    EXPECT_FALSE(CriarFornecedorCompra(" ", "", "", "", novo, erro));
    EXPECT_EQ(erro, "O nome do fornecedor é obrigatório.");

    // Every blank-separated word of the term, in any case.
    ASSERT_TRUE(BuscarProdutosCompra("  TOM  ital ", todos, erro));
    ASSERT_EQ(todos.size(), 1u);
    ASSERT_TRUE(BuscarProdutosCompra("tom batata", todos, erro));
    EXPECT_TRUE(todos.empty());
}

TEST_F(ModoDemoCompras, PayablesAndQuotesAnswerFromTheirStores) {
    TContas contas;
    TFornecedoresMini fornecedores;
    TPrevisaoDias previsao;
    ASSERT_TRUE(ListarFinanceiro(contas, fornecedores, previsao, erro));
    ASSERT_EQ(contas.size(), 8u);
    EXPECT_EQ(std::count_if(contas.begin(), contas.end(),
                            [](const TConta& c) { return c.tipo == "pagar"; }),
              5);
    EXPECT_EQ(contas[0].id, "demo0");
    EXPECT_EQ(contas[7].id, "demo7");
    ASSERT_EQ(fornecedores.size(), 2u);
    EXPECT_EQ(fornecedores[0].id, "f1");
    ASSERT_EQ(previsao.size(), 3u);
    EXPECT_EQ(previsao[0].dia, FormatarDataHora(ObterHojeServidor() + 5, "yyyy-mm-dd"));
    EXPECT_EQ(previsao[2].dia, "");
    ASSERT_TRUE(CriarConta("receber", "Festa", "2030-02-01", 300, "f1", true, erro));
    ASSERT_TRUE(MarcarContaRecorrente("demo8", false, erro));
    ASSERT_TRUE(ExcluirConta("nenhuma", erro));
    ASSERT_TRUE(ListarFinanceiro(contas, fornecedores, previsao, erro));
    ASSERT_EQ(contas.size(), 9u);
    EXPECT_EQ(contas[8].id, "demo8");
    EXPECT_EQ(contas[8].fornecedorId, "");  // no supplier in the demo store
    EXPECT_FALSE(contas[8].recorrente);
    EXPECT_FALSE(contas[8].pago);

    TOrcamentos orcamentos;
    ASSERT_TRUE(ListarOrcamentos(orcamentos, erro));
    ASSERT_EQ(orcamentos.size(), 4u);
    EXPECT_EQ(orcamentos[0].numero, 12);
    EXPECT_EQ(orcamentos[3].numero, 9);
    EXPECT_TRUE(orcamentos[3].expirado);
    EXPECT_FALSE(orcamentos[0].expirado);
    EXPECT_EQ(orcamentos[0].subtotal, orcamentos[0].total);
    int numero = 0;
    const TOrcItens itens = {{"p1", "Arroz", 10.05, 1}, {"p2", "Feijão", 0.5, 1}};
    ASSERT_TRUE(CriarOrcamento("", "Ana", "", 5, 7, "x", itens, numero, erro));
    EXPECT_EQ(numero, 17);
    ASSERT_TRUE(ListarOrcamentos(orcamentos, erro));
    const TOrcamento& novo = orcamentos.back();
    EXPECT_EQ(novo.id, "demo4");
    EXPECT_DOUBLE_EQ(novo.subtotal, 10.55);
    EXPECT_DOUBLE_EQ(novo.total, 10.02);  // 10.0225 to cents
    EXPECT_DOUBLE_EQ(novo.validoAte, ObterHojeServidor() + 7);
    std::string html;
    ASSERT_TRUE(ObterPaginaOrcamento("demo4", html, erro));
    EXPECT_EQ(html, "<html><body><h2>Orçamento de exemplo</h2></body></html>");
    EXPECT_TRUE(EnviarOrcamentoZap("demo4", erro));
    ASSERT_TRUE(CancelarOrcamento("demo1", erro));
    ASSERT_TRUE(ListarOrcamentos(orcamentos, erro));
    ASSERT_EQ(orcamentos.size(), 4u);
    EXPECT_EQ(orcamentos[1].id, "demo2");  // the others keep their order
}

}  // namespace teste_modo_demo_compras
