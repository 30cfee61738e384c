// The product screens' demo answers against the sample shop: each list's count and total is
// what the shop's rows give, the demo search filters the catalogue as the real search does,
// and a demo edit stays in the sample for the rest of the run, with nothing sent and no copy
// file written.
#include "core/uarquivos.h"
#include "core/ulojaexemplo.h"
#include "core/uprod.h"
#include "modo_demo_teste.h"
#include "products/ubalancaenv.h"
#include "products/uentrada.h"
#include "products/ulinhaprod.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace teste_produtos_amostra {

using namespace ov;
using namespace ov::teste;

class ProdutosAmostra : public TTesteModoDemo {
protected:
    void SetUp() override {
        TTesteModoDemo::SetUp();
        ReiniciarLojaExemplo();
        Loja = CopiaLojaExemplo();
    }
    void TearDown() override {
        // Demo mode keeps its edits in memory: no copy of the catalogue is written.
        EXPECT_FALSE(std::filesystem::exists(PastaDados() + "produtos-demo.json"));
        ReiniciarLojaExemplo();
        TTesteModoDemo::TearDown();
    }
    std::vector<std::string> Nomes(const std::string& texto) {
        TProds lista;
        bool temMais = true;
        EXPECT_TRUE(BuscarProdutos(texto, 0, lista, temMais, erro));
        EXPECT_FALSE(temMais);
        std::vector<std::string> nomes;
        for (const TProd& p : lista)
            nomes.push_back(p.nome);
        return nomes;
    }
    const TProd* Achar(const std::string& id) {
        TProds lista;
        bool temMais = false;
        EXPECT_TRUE(BuscarProdutos("", 0, lista, temMais, erro));
        for (const TProd& p : lista)
            if (p.id == id) {
                Achado = p;
                return &Achado;
            }
        return nullptr;
    }
    TLojaExemplo Loja;
    TProd Achado;
};

int Contar(const TProds& lista, const std::function<bool(const TProd&)>& teste) {
    int n = 0;
    for (const TProd& p : lista)
        n += teste(p) ? 1 : 0;
    return n;
}

TEST_F(ProdutosAmostra, EachListAgreesWithTheSampleRows) {
    const TProds& catalogo = Loja.produtos;
    struct TLinha {
        const char* Lista;
        std::function<int()> Cliente;  // what the client answers in demo mode
        int Amostra;                   // the same figure from the shop's rows
    };
    const TLinha linhas[] = {
        {"the product list",
         [&] {
             TProds l;
             bool mais = false;
             BuscarProdutos("", 0, l, mais, erro);
             return static_cast<int>(l.size());
         },
         static_cast<int>(catalogo.size())},
        {"the expiry sheet's rows",
         [&] {
             TProds l;
             int aVencer = 0, vencidos = 0;
             ListarProdutosAVencer(7, l, aVencer, vencidos);
             EXPECT_EQ(static_cast<int>(l.size()), aVencer + vencidos);
             return static_cast<int>(l.size());
         },
         Contar(catalogo,
                [](const TProd& p) {
                    int d = 0;
                    return CalcularDiasParaVencer(p, d) && d <= 7;
                })},
        {"the expired ones",
         [&] {
             TProds l;
             int aVencer = 0, vencidos = 0;
             ListarProdutosAVencer(7, l, aVencer, vencidos);
             return vencidos;
         },
         Contar(catalogo,
                [](const TProd& p) {
                    int d = 0;
                    return CalcularDiasParaVencer(p, d) && d < 0;
                })},
        {"the \"Sem NCM\" sheet",
         [&] {
             TProds l;
             return ListarProdutosSemNcm(l);
         },
         Contar(catalogo, [](const TProd& p) { return !NcmValido(p.ncm); })},
        {"the approval button", [&] { return ContarAguardandoAprovacao(); },
         Contar(catalogo, [](const TProd& p) { return p.aguardando_aprovacao; })},
        {"the labels pending",
         [&] {
             TProds l;
             CarregarEtiquetasPendentes(l, erro);
             return static_cast<int>(l.size());
         },
         static_cast<int>(Loja.etiquetas_pendentes.size())},
        {"the categories",
         [&] {
             TCats l;
             CarregarCategorias(l, erro);
             return static_cast<int>(l.size());
         },
         static_cast<int>(Loja.categorias.size())},
        {"the scale file's lines",
         [&] {
             int n = 0;
             std::vector<std::string> avisos;
             std::string caminho;
             EnviarBalancaDoServidor(n, avisos, caminho, erro);
             return n;
         },
         Contar(catalogo, [](const TProd& p) { return p.enviar_balanca; })},
    };
    for (const TLinha& l : linhas) {
        SCOPED_TRACE(l.Lista);
        EXPECT_EQ(l.Cliente(), l.Amostra);
        EXPECT_GT(l.Amostra, 0);
    }

    // The goods entry's note: its total is the sum of its items, as the shop holds them once
    // entered.
    TEntradaInfo nota;
    ASSERT_TRUE(ConferirNota("/nao/existe.xml", nota, erro)) << erro;
    TEntradaResultado entrada;
    ASSERT_TRUE(DarEntradaNota("/nao/existe.xml", false, entrada, erro)) << erro;
    const TLojaExemplo depois = CopiaLojaExemplo();
    const TCompraExemplo* compra = nullptr;
    for (const TCompraExemplo& c : depois.compras)
        if (std::to_string(c.numero_nota) == nota.numero &&
            depois.Fornecedor(c.fornecedor_id)->nome == nota.fornecedor)
            compra = &c;
    ASSERT_NE(compra, nullptr);
    double soma = 0;
    for (const TItemCompraExemplo& i : compra->itens)
        soma += i.quantidade * i.custo;
    EXPECT_NEAR(nota.total, soma, 0.01);
    EXPECT_EQ(nota.itens, static_cast<int>(compra->itens.size()));

    // A product's timeline: its sales add up to what the shop's sales sold of it.
    for (const char* nome : {"Leite Integral 1L", "Banana Prata"}) {
        SCOPED_TRACE(nome);
        const TProd* p = nullptr;
        for (const TProd& q : catalogo)
            if (q.nome == nome) p = &q;
        ASSERT_NE(p, nullptr);
        double vendido = 0;
        for (const TVendaExemplo& v : Loja.vendas)
            for (const TItemExemplo& i : v.itens)
                if (i.produto_id == p->id && !i.cancelado) vendido += i.quantidade;
        double linha = 0;
        std::string cursor, proximo;
        do {
            TEventosProd eventos;
            ASSERT_TRUE(CarregarLinhaProduto(p->id, cursor, eventos, erro, proximo));
            for (const TEventoProd& e : eventos)
                if (e.tipo == "venda") linha += e.quantidade;
            cursor = proximo;
        } while (!cursor.empty());
        EXPECT_NEAR(linha, vendido, 1e-6);
        EXPECT_GT(vendido, 0);
    }
}

TEST_F(ProdutosAmostra, TheDemoSearchFiltersTheCatalogueByWhatWasTyped) {
    const struct {
        const char* Digitado;
        std::vector<std::string> Nomes;  // in the answer's order
    } casos[] = {
        {"arroz", {"Arroz Agulhinha Tipo 1 5kg"}},
        {"feijao", {"Feijão Carioca 1kg"}},               // accents ignored
        {"MINAS queijo", {"Queijo Minas Frescal 500g"}},  // words in any order, case ignored
        {"biscoito", {"Biscoito Cream Cracker 200g", "Biscoito Maisena 400g"}},
        // A code equal to the query comes first.
        {"7896006711148", {"Café Torrado e Moído 500g"}},
        {"2001", {"Banana Prata"}},
        // Misspelt: nothing matches as typed, and the forgiving pass finds it.
        {"achocolatdo", {"Achocolatado em Pó 400g"}},
        {"sardinha em lata", {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Digitado);
        EXPECT_EQ(Nomes(c.Digitado), c.Nomes);
    }
    // Paging past the matches gives an empty page.
    TProds lista;
    bool temMais = true;
    ASSERT_TRUE(BuscarProdutos("queijo", 1, lista, temMais, erro));
    ASSERT_EQ(lista.size(), 1u);
    EXPECT_EQ(lista[0].nome, "Queijo Muçarela");
}

TEST_F(ProdutosAmostra, DemoEditsStayInTheSampleForTheRestOfTheRun) {
    // A price change: the list shows it and its label waits to be printed.
    const TProd original = Loja.produtos.at(2);
    TProd editado = original;
    editado.preco = 5.19;
    editado.estoque = 99;
    editado.nome = "Açúcar Cristal 1kg";
    ASSERT_TRUE(SalvarProduto(editado, false, original, erro)) << erro;
    ASSERT_NE(Achar(original.id), nullptr);
    EXPECT_EQ(Achado.preco, 5.19);
    EXPECT_EQ(Achado.estoque, 99);
    EXPECT_EQ(Nomes("cristal"), std::vector<std::string>{"Açúcar Cristal 1kg"});
    TProds etiquetas;
    ASSERT_TRUE(CarregarEtiquetasPendentes(etiquetas, erro));
    EXPECT_EQ(Contar(etiquetas, [&](const TProd& p) { return p.id == original.id; }), 1);

    // A code another product has is refused, as the real save refuses it.
    TProd repetido = editado;
    repetido.codigo = Loja.produtos.at(0).codigo;
    EXPECT_FALSE(SalvarProduto(repetido, false, editado, erro));
    EXPECT_NE(erro.find("Já existe um produto com o código"), std::string::npos);

    // A new category and a new product in it: both show in the lists.
    std::string categoria;
    ASSERT_TRUE(CriarCategoria("Congelados", categoria, erro));
    TCats cats;
    ASSERT_TRUE(CarregarCategorias(cats, erro));
    bool temCategoria = false;
    for (const TCat& c : cats)
        temCategoria = temCategoria || (c.id == categoria && c.nome == "Congelados");
    EXPECT_TRUE(temCategoria);
    TProd novo;
    novo.nome = "Sorvete de Creme 2L";
    novo.codigo = "7899999000011";
    novo.preco = 24.9;
    novo.categoria_id = categoria;
    ASSERT_TRUE(SalvarProduto(novo, true, TProd{}, erro)) << erro;
    ASSERT_NE(Achar(novo.id), nullptr);
    EXPECT_EQ(Achado.categoria_id, categoria);
    EXPECT_EQ(Achado.visivel_catalogo, 0);  // new products start off the online catalogue
    EXPECT_EQ(Nomes("sorvete"), std::vector<std::string>{"Sorvete de Creme 2L"});
    TProd porCodigo;
    ASSERT_TRUE(BuscarProdutoPorCodigo("7899999000011", porCodigo));
    EXPECT_EQ(porCodigo.id, novo.id);

    // Approval, stock moves and deletion.
    const std::string aguardando = [&] {
        for (const TProd& p : Loja.produtos)
            if (p.aguardando_aprovacao) return std::string(p.id);
        return std::string();
    }();
    ASSERT_TRUE(AprovarProduto(aguardando, erro));
    EXPECT_EQ(ContarAguardandoAprovacao(), 0);
    double estoque = 0;
    ASSERT_TRUE(DarEntradaEstoque(novo.id, 12, estoque, erro));
    ASSERT_TRUE(MexerEstoque(novo.id, true, 2, estoque, erro));
    EXPECT_EQ(estoque, 10);
    ASSERT_NE(Achar(novo.id), nullptr);
    EXPECT_EQ(Achado.estoque, 10);
    ASSERT_TRUE(ExcluirProduto(novo.id, erro));
    EXPECT_EQ(Achar(novo.id), nullptr);
    EXPECT_TRUE(Nomes("sorvete").empty());

    // Deleting a category leaves its products without one.
    const std::string mercearia = "c2";
    ASSERT_TRUE(ExcluirCategoria(mercearia, erro));
    EXPECT_EQ(Contar(CopiaLojaExemplo().produtos,
                     [&](const TProd& p) { return p.categoria_id == mercearia; }),
              0);
}

}  // namespace teste_produtos_amostra
