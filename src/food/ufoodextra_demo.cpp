// The delivery panels in demo mode: nothing is sent, and every row is the sample shop's
// catalogue (core/ulojaexemplo.h) priced by the price table's rule with its sample settings.

#include "food/ufoodextra.h"

#include "core/uapi.h"
#include "core/ulojaexemplo.h"
#include "core/utexto.h"
#include "food/utabelafood.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace ov {

bool FoodExtraEnviaAcoes() {
    return !EmModoDemo();
}

namespace ufoodextra_demo {

std::string NomeCategoria(const TLojaExemplo& loja, const std::string& id) {
    for (const TCat& c : loja.categorias)
        if (c.id == id) return c.nome;
    return {};
}

TProdFood ProdutoFood(const TProd& p) {
    TProdFood f;
    f.id = p.id;
    f.codigo = p.codigo;
    f.nome = p.nome;
    f.preco = p.preco;
    f.porPeso = p.vendido_por_peso;
    // A product on sale keeps its sale price on iFood instead of the percentage, and so do the
    // drinks, priced as at the counter to match the supermarkets' apps.
    if (p.preco_original > p.preco || p.categoria_id == "c3") f.fixoIfood = p.preco;
    return f;
}

TProdLig ProdutoLigado(const TProd& p) {
    return {p.id, p.codigo, p.nome, p.preco, p.vendido_por_peso, true};
}

// The products the online menus offer: those the catalogue shows.
template <class F>
void ProdutosDoCardapio(const TLojaExemplo& loja, F&& f) {
    for (const TProd& p : loja.produtos)
        if (p.visivel_catalogo != 0) f(p);
}

}  // namespace ufoodextra_demo

bool PacoteIfoodDemo(const TProd& produto) {
    return produto.vendido_por_peso && produto.categoria_id == "c4";
}

namespace ufoodextra_demo {

// Six rolls of the bread weigh about this much of its kilogram.
constexpr double kPesoPacote = 0.3;

// The price table's row of a product: the pack of bread is its own item, priced from the
// kilogram's price (and its fixed price, when it has one) for the six rolls it holds.
TProdFood ProdutoFoodDemo(const TProd& p) {
    TProdFood f = ProdutoFood(p);
    if (!PacoteIfoodDemo(p)) return f;
    f.preco = static_cast<double>(ArredondarCentavos(f.preco * kPesoPacote)) / 100;
    if (f.fixoIfood > 0)
        f.fixoIfood = static_cast<double>(ArredondarCentavos(f.fixoIfood * kPesoPacote)) / 100;
    f.porPeso = false;
    return f;
}

// The iFood menu item's price (the pack of bread's for its six rolls).
double PrecoItem(const TProd& produto, bool& metade) {
    const TConfigFood config = ConfigFoodDemo();
    return CalcularPrecoFood(ProdutoFoodDemo(produto), 1, config.PctIfood, config.Terminar9,
                             config.Fracionar500g, metade);
}

}  // namespace ufoodextra_demo

std::string NomeIfoodDemo(const TProd& produto) {
    if (PacoteIfoodDemo(produto)) return produto.nome + " (6 unidades)";
    if (!produto.vendido_por_peso) return produto.nome;
    // The name says what its price buys: half a kilogram when the table sells by 500 g.
    bool metade = false;
    ufoodextra_demo::PrecoItem(produto, metade);
    return produto.nome + (metade ? " 500 g" : " kg");
}

std::string IdItemIfoodDemo(const TProd& produto) {
    return UuidExemplo("item-ifood|" + produto.id);
}

TConfigFood ConfigFoodDemo() {
    TConfigFood config;
    config.Ativo = true;
    config.PctIfood = "15";
    config.Pct99 = "10";
    config.Terminar9 = true;
    config.Fracionar500g = true;
    return config;
}

double PrecoFoodDemo(const TProd& produto, int plataforma) {
    const TConfigFood config = ConfigFoodDemo();
    bool metade = false;
    return CalcularPrecoFood(ufoodextra_demo::ProdutoFood(produto), plataforma,
                             plataforma == 2 ? config.Pct99 : config.PctIfood, config.Terminar9,
                             config.Fracionar500g, metade);
}

double PrecoItemIfoodDemo(const TProd& produto) {
    bool metade = false;
    return ufoodextra_demo::PrecoItem(produto, metade);
}

void RegistrarPrecosFoodExemplo() {
    // An order through a platform is charged its menu's price: per kilogram for what is
    // weighed (twice the 500 g price), the counter's price for a product the table leaves
    // without one.
    DefinirPrecoPlataformaExemplo([](const TProd& p, std::string_view canal) {
        bool metade = false;
        const TProdFood f = ufoodextra_demo::ProdutoFood(p);
        const TConfigFood config = ConfigFoodDemo();
        const int plataforma = canal == "99" ? 2 : 1;
        const double preco =
            CalcularPrecoFood(f, plataforma, plataforma == 2 ? config.Pct99 : config.PctIfood,
                              config.Terminar9, config.Fracionar500g, metade);
        if (!(preco > 0)) return 0.0;
        return metade ? static_cast<double>(ArredondarCentavos(preco * 2)) / 100 : preco;
    });
}

std::vector<TItem99> ItensDemo99() {
    using namespace ufoodextra_demo;
    std::vector<TItem99> itens;
    const std::string hoje = FormatarDataHora(ObterHojeServidor(), "yyyy-mm-dd");
    LerLojaExemplo([&](const TLojaExemplo& loja) {
        ProdutosDoCardapio(loja, [&](const TProd& p) {
            TItem99 i;
            i.produtoId = p.id;
            i.nome = p.nome;
            i.categoria = NomeCategoria(loja, p.categoria_id);
            i.codigo = p.codigo;
            i.preco = PrecoFoodDemo(p, 2);
            // Past its date it is paused; without stock the platform shows it sold out.
            i.semEstoque = p.estoque <= 0;
            i.pausado = (!p.validade.empty() && p.validade < hoje) || i.semEstoque;
            i.no99 = "ativo";
            itens.push_back(std::move(i));
        });
    });
    // The store lists its items category by category (the panel makes one section of each run
    // of a category): the catalogue's order within a category, the categories in the order
    // they first come.
    std::vector<std::string> ordem;
    for (const TItem99& i : itens)
        if (std::find(ordem.begin(), ordem.end(), i.categoria) == ordem.end())
            ordem.push_back(i.categoria);
    std::stable_sort(itens.begin(), itens.end(), [&](const TItem99& a, const TItem99& b) {
        return std::find(ordem.begin(), ordem.end(), a.categoria) <
               std::find(ordem.begin(), ordem.end(), b.categoria);
    });
    return itens;
}

void TabelaFoodDemo(std::vector<TProdFood>& produtos, TConfigFood& config) {
    produtos.clear();
    LerLojaExemplo([&](const TLojaExemplo& loja) {
        ufoodextra_demo::ProdutosDoCardapio(
            loja, [&](const TProd& p) { produtos.push_back(ufoodextra_demo::ProdutoFood(p)); });
    });
    config = ConfigFoodDemo();
}

TLinhasLig LinhasDemoLigar() {
    using namespace ufoodextra_demo;
    TLinhasLig linhas;
    LerLojaExemplo([&](const TLojaExemplo& loja) {
        // Every item of the iFood menu (NomeIfoodDemo: what is sold by the kilo is named
        // otherwise there, the bread in packs the catalogue does not sell). An item matches in
        // everything when its name and its price are the product's.
        bool ligou = false;
        ProdutosDoCardapio(loja, [&](const TProd& p) {
            TLinhaLig l;
            const bool pacote = PacoteIfoodDemo(p);
            l.nomeIfood = NomeIfoodDemo(p);
            l.itemId = IdItemIfoodDemo(p);
            l.categoria = NomeCategoria(loja, p.categoria_id);
            l.preco = PrecoItemIfoodDemo(p);
            if (!pacote) {
                l.produto = ProdutoLigado(p);
                l.exata = l.nomeIfood == p.nome && std::abs(l.preco - p.preco) < 0.005;
            }
            // The first exact one is tied already.
            if (l.exata && !ligou) {
                l.estado = 1;
                ligou = true;
            }
            linhas.push_back(std::move(l));
        });
    });
    return linhas;
}

TProdsLig ProdutosDemoLigar(const std::string& texto) {
    TProdsLig achados;
    LerLojaExemplo([&](const TLojaExemplo& loja) {
        for (const TProd& p : loja.produtos)
            if (CasaBuscaExemplo(texto, {p.nome, p.codigo}))
                achados.push_back(ufoodextra_demo::ProdutoLigado(p));
    });
    return achados;
}

}  // namespace ov
