// The products and categories of demo mode.

#include "core/uprod_demo.h"

#include "core/uapi.h"

#include <atomic>
#include <cmath>
#include <string>

namespace ov {

namespace uprod_demo {

std::string DataDemo(int deslocamento) {
    return FormatarDataHora(ObterHojeServidor() + deslocamento, "yyyy-mm-dd");
}

TProd ProdutoDemo(std::string id, std::string codigo, std::string nome, double preco) {
    TProd p;
    p.id = std::move(id);
    p.codigo = std::move(codigo);
    p.nome = std::move(nome);
    p.preco = preco;
    return p;
}

}  // namespace uprod_demo

// The twelve groceries of the demo search.
TProds ProdutosBuscaDemo() {
    static const char* const kNomes[12] = {
        "Arroz Agulhinha a Granel",    "Feijão Carioca a Granel",
        "Açúcar Refinado 1kg",         "Café Torrado e Moído 500g",
        "Óleo de Soja 900ml",          "Macarrão Espaguete 500g",
        "Farinha de Trigo 1kg",        "Sal Refinado 1kg",
        "Leite em Pó Integral 400g",   "Molho de Tomate 340g",
        "Biscoito Cream Cracker 200g", "Achocolatado em Pó 400g"};
    TProds lista;
    for (int i = 0; i < 12; ++i) {
        TProd p = uprod_demo::ProdutoDemo("demo" + std::to_string(i),
                                          "78912340" + std::to_string(1000 + i), kNomes[i],
                                          3.49 + i * 1.25);
        p.categoria_id = "c2";
        p.ncm = "21069090";
        p.tem_custo = true;
        p.custo = std::nearbyint(p.preco * 60) / 100;
        p.estoque = i + 20;
        if (i < 2) {
            p.vendido_por_peso = true;
            p.enviar_balanca = true;
            p.unidade_comercial = "KG";
        }
        p.visivel_catalogo = 1;
        lista.push_back(std::move(p));
    }
    lista[3].estoque = 0;
    lista[6].estoque = -2;
    lista[9].estoque = 2;
    lista[11].aguardando_aprovacao = true;
    lista[4].preco_original = lista[4].preco + 2;
    for (int i : {7, 8, 10})
        lista[i].visivel_catalogo = 0;
    return lista;
}

// Two produce items, two dairy products: expired two days ago, today, in 2 and in 6 days.
TProds ProdutosVencimentoDemo() {
    TProds lista = {
        uprod_demo::ProdutoDemo("demo-v1", "2101", "Alface Crespa", 3.99),
        uprod_demo::ProdutoDemo("demo-v2", "2102", "Tomate Italiano", 8.49),
        uprod_demo::ProdutoDemo("demo-v3", "7891000100103", "Iogurte Natural 170g", 2.79),
        uprod_demo::ProdutoDemo("demo-v4", "7891000100104", "Queijo Minas Frescal 500g", 21.9),
    };
    const int deslocamentos[4] = {-2, 0, 2, 6};
    for (int i = 0; i < 4; ++i)
        lista[i].validade = uprod_demo::DataDemo(deslocamentos[i]);
    lista[1].unidade_comercial = "KG";
    lista[1].vendido_por_peso = true;
    return lista;
}

TProds ProdutosSemNcmDemo() {
    TProds lista = {
        uprod_demo::ProdutoDemo("demo-n1", "7896000200101", "Biscoito Maisena 400g", 5.49),
        uprod_demo::ProdutoDemo("demo-n2", "7896000200102", "Farinha de Mandioca 1kg", 7.9),
        uprod_demo::ProdutoDemo("demo-n3", "7896000200103", "Fermento em Pó 100g", 4.29),
    };
    lista[2].ncm = "00210030";
    return lista;
}

TProds EtiquetasDemo() {
    TProds lista = {
        uprod_demo::ProdutoDemo("demo-e1", "2001", "Banana Prata", 6.99),
        uprod_demo::ProdutoDemo("demo-e2", "2002", "Tomate Italiano", 8.49),
    };
    for (TProd& p : lista) {
        p.unidade_comercial = "KG";
        p.vendido_por_peso = true;
    }
    return lista;
}

TCats CategoriasDemo() {
    return {{"c1", "Hortifrúti"}, {"c2", "Mercearia"}, {"c3", "Bebidas"}};
}

std::string NovaCategoriaDemo() {
    static std::atomic<int> criadas{0};
    return "demo-cat-" + std::to_string(++criadas);
}

}  // namespace ov
