// The delivery panels in demo mode: nothing is sent.

#include "food/ufoodextra.h"

#include "core/uapi.h"

#include <QString>

namespace ov {

bool FoodExtraEnviaAcoes() {
    return !EmModoDemo();
}

namespace ufoodextra_demo {

TItem99 ItemDemo99(const char* id, const char* nome, const char* categoria, const char* codigo,
                   double preco, bool pausado, bool semEstoque) {
    TItem99 i;
    i.produtoId = id;
    i.nome = nome;
    i.categoria = categoria;
    i.codigo = codigo;
    i.preco = preco;
    i.pausado = pausado;
    i.semEstoque = semEstoque;
    i.no99 = "ativo";
    return i;
}

TProdFood ProdutoDemoFood(const char* id, const char* codigo, const char* nome, double preco,
                          bool porPeso, double fixoIfood) {
    TProdFood p;
    p.id = id;
    p.codigo = codigo;
    p.nome = nome;
    p.preco = preco;
    p.porPeso = porPeso;
    p.fixoIfood = fixoIfood;
    return p;
}

}  // namespace ufoodextra_demo

std::vector<TItem99> ItensDemo99() {
    using ufoodextra_demo::ItemDemo99;
    return {
        ItemDemo99("p1", "X-burguer da casa", "Lanches", "1001", 27.59, false, false),
        ItemDemo99("p2", "Misto quente", "Lanches", "1007", 12.09, false, false),
        ItemDemo99("p3", "Batata frita média", "Porções", "1002", 7.99, true, false),
        ItemDemo99("p4", "Refrigerante lata 350 ml", "Bebidas", "1004", 6.59, false, true),
    };
}

void TabelaFoodDemo(std::vector<TProdFood>& produtos, TConfigFood& config) {
    using ufoodextra_demo::ProdutoDemoFood;
    produtos = {
        ProdutoDemoFood("p1", "1001", "X-burguer da casa", 24.90, false, 0),
        ProdutoDemoFood("p2", "1002", "Batata frita média", 14.00, false, 7.99),
        ProdutoDemoFood("p3", "1003", "Costela assada (kg)", 89.90, true, 0),
        ProdutoDemoFood("p4", "1004", "Refrigerante lata 350 ml", 6.00, false, 0),
        ProdutoDemoFood("p5", "1005", "Açaí 500 ml", 19.50, false, 0),
        ProdutoDemoFood("p6", "1006", "Queijo coalho (kg)", 54.00, true, 0),
    };
    config = TConfigFood();
    config.Ativo = true;
    config.PctIfood = "15";
    config.Pct99 = "10";
    config.Terminar9 = true;
    config.Fracionar500g = true;
}

TLinhasLig LinhasDemoLigar() {
    const char* nomes[6] = {"Banana prata kg",    "Maçã gala kg",   "Alface crespa",
                            "Tomate italiano kg", "Couve manteiga", "Cebolinha maço"};
    const char* produtos[6] = {"BANANA PRATA",    "MACA GALA", "ALFACE CRESPA HIDROP.",
                               "TOMATE ITALIANO", "",          "CEBOLINHA"};
    TLinhasLig linhas;
    for (int i = 0; i < 6; ++i) {
        TLinhaLig l;
        l.nomeIfood = nomes[i];
        l.itemId = "i" + std::to_string(i);
        l.categoria = i < 2 ? "Frutas" : "Verduras";
        l.preco = 4.99 + i;
        l.exata = i == 0 || i == 1 || i == 5;
        if (i != 4) {
            l.produto.id = "p" + std::to_string(i);
            l.produto.codigo = std::to_string(1000 + i);
            l.produto.nome = produtos[i];
            l.produto.preco = 3.99 + i;
            l.produto.peso = i == 0 || i == 2;
            l.produto.existe = true;
        }
        if (i == 3) l.estado = 1;
        linhas.push_back(std::move(l));
    }
    return linhas;
}

TProdsLig ProdutosDemoLigar(const std::string& texto) {
    const std::string maiusculo = QString::fromStdString(texto).toUpper().toStdString();
    return {{"d1", "2001", maiusculo + " (exemplo)", 5.49, false, true},
            {"d2", "2002", maiusculo + " ORGANICO", 7.99, false, true}};
}

}  // namespace ov
