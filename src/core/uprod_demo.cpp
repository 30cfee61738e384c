// The products and categories of demo mode, read from and kept in the sample shop.

#include "core/uprod_demo.h"

#include "core/uapi.h"
#include "core/ucadastrolocal.h"
#include "core/uindicebusca.h"
#include "core/ulojaexemplo.h"
#include "core/uprod_interno.h"
#include "core/utexto.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace ov {

namespace uprod_demo {

// Linear scan by exact id. The pointer it returns points into loja.produtos, so it is used before
// anything is pushed into that vector, because a push_back can move the rows.
TProd* PorId(TLojaExemplo& loja, std::string_view id) {
    for (TProd& p : loja.produtos)
        if (p.id == id) return &p;
    return nullptr;
}

// The next free number after a prefix ("prod-34", "c7"), padded to digitos digits.
std::string ProximoId(const std::vector<std::string>& usados, const char* prefixo, int digitos) {
    const std::string_view pre = prefixo;
    int maior = 0;
    for (const std::string& id : usados) {
        // rfind at position 0 is a starts-with test, so ids with any other prefix play no part in
        // the count.
        if (id.rfind(pre, 0) != 0) continue;
        int n = 0;
        // numero starts false for an id that is only the prefix, and it turns false at the first
        // non-digit, so "prod-" and "prod-x" are ignored. For example, {"prod-03", "prod-12",
        // "prod-x"} with "prod-" gives maior 12 and the result "prod-13".
        bool numero = id.size() > pre.size();
        for (size_t i = pre.size(); i < id.size() && numero; ++i) {
            numero = id[i] >= '0' && id[i] <= '9';
            n = n * 10 + (id[i] - '0');
        }
        if (numero) maior = std::max(maior, n);
    }
    char texto[32];
    // %0*d pads the number to at least digitos digits: "c" with 1 and maior 6 gives "c7", and
    // "prod-" with 2 and maior 8 gives "prod-09". A longer number is not cut, so maior 99 gives
    // "prod-100".
    std::snprintf(texto, sizeof texto, "%s%0*d", prefixo, digitos, maior + 1);
    return texto;
}

// Keeps the pending list free of duplicates. Adding an id already there, or removing one that is
// absent, leaves the list as it was.
void Etiqueta(TLojaExemplo& loja, const std::string& id, bool pendente) {
    std::vector<std::string>& lista = loja.etiquetas_pendentes;
    const auto achou = std::find(lista.begin(), lista.end(), id);
    if (pendente && achou == lista.end()) lista.push_back(id);
    if (!pendente && achou != lista.end()) lista.erase(achou);
}

// Compares names with std::string's byte order, so letter case changes the order and the
// comparison does not fold case.
bool PorNome(const TProd& a, const TProd& b) {
    return a.nome < b.nome;
}

}  // namespace uprod_demo

TProds ProdutosBuscaDemo() {
    TProds lista;
    // Copies the products out of the read callback, so the caller holds a snapshot and later demo
    // edits do not change it.
    LerLojaExemplo([&](const TLojaExemplo& loja) { lista = loja.produtos; });
    return lista;
}

void BuscarProdutosDemo(std::string_view texto, size_t inicio, bool soAguardando, TProds& lista,
                        bool& temMais) {
    lista.clear();
    temMais = false;
    const TProds catalogo = ProdutosBuscaDemo();
    // The same index and scan the store searches with, over the sample's rows.
    TIndiceBusca indice;
    // The index is rebuilt on every call. Position i in indice is row i of catalogo, and
    // CodigoIgualPrimeiro and the copy loop below depend on that.
    indice_busca::Montar(indice, catalogo.size(), [&catalogo](size_t i, std::string& saida) {
        TTracosProduto::AcrescentarBusca(catalogo[i], saida);
    });
    const std::string_view q = Aparar(texto);
    std::vector<size_t> achados = BuscarNoIndice(
        indice, q, [&](size_t i) { return !soAguardando || catalogo[i].aguardando_aprovacao; });
    uprod_interno::CodigoIgualPrimeiro(achados, catalogo, indice, q);
    // n is the number of matches left after inicio, or 0 when inicio is past the end. For example,
    // 45 matches with inicio 40 give n = 5 and temMais false. A remainder larger than
    // kTamanhoPaginaBusca is cut to a page and sets temMais. A remainder of exactly one page
    // leaves temMais false.
    size_t n = achados.size() > inicio ? achados.size() - inicio : 0;
    if (n > kTamanhoPaginaBusca) {
        temMais = true;
        n = kTamanhoPaginaBusca;
    }
    for (size_t k = 0; k < n; ++k)
        lista.push_back(catalogo[achados[inicio + k]]);
}

TProds EtiquetasDemo() {
    TProds lista;
    LerLojaExemplo([&](const TLojaExemplo& loja) {
        // An id on the pending list whose product has been deleted is skipped, because
        // loja.Produto gives null for it.
        for (const std::string& id : loja.etiquetas_pendentes)
            if (const TProd* p = loja.Produto(id)) lista.push_back(*p);
    });
    // stable_sort keeps the pending-list order among products with equal names.
    std::stable_sort(lista.begin(), lista.end(), uprod_demo::PorNome);
    return lista;
}

uint64_t MarcaCatalogoDemo() {
    return VersaoLojaExemplo();
}

TCats CategoriasDemo() {
    TCats lista;
    LerLojaExemplo([&](const TLojaExemplo& loja) { lista = loja.categorias; });
    std::stable_sort(lista.begin(), lista.end(),
                     [](const TCat& a, const TCat& b) { return a.nome < b.nome; });
    return lista;
}

bool SalvarProdutoDemo(TProd& produto, bool novo, bool etiqueta, std::string& erro) {
    bool ok = true;
    // The edit runs inside a void callback, so the outcome is passed back through ok and erro,
    // which are captured by reference.
    AlterarLojaExemplo([&](TLojaExemplo& loja) {
        if (novo) {
            std::vector<std::string> ids;
            for (const TProd& p : loja.produtos)
                ids.push_back(p.id);
            // The new id is the next number after every existing product id with the "prod-"
            // prefix, padded to two digits.
            produto.id = uprod_demo::ProximoId(ids, "prod-", 2);
            // The flag is set before push_back, so the stored row is hidden as well. The caller's
            // produto also gets the new id.
            produto.visivel_catalogo = 0;
            loja.produtos.push_back(produto);
        } else if (TProd* p = uprod_demo::PorId(loja, produto.id)) {
            *p = produto;
        } else {
            erro = "Este produto não está mais na lista. Feche a ficha e procure ele de novo.";
            ok = false;
            // Leaves the callback with the shop unchanged and no label marked.
            return;
        }
        // Uses produto.id, which for a new product was assigned above, so the new row's label goes
        // on the pending list.
        if (etiqueta) uprod_demo::Etiqueta(loja, produto.id, true);
    });
    return ok;
}

void ExcluirProdutoDemo(const std::string& id) {
    AlterarLojaExemplo([&](TLojaExemplo& loja) {
        std::erase_if(loja.produtos, [&](const TProd& p) { return p.id == id; });
        uprod_demo::Etiqueta(loja, id, false);
    });
}

void GuardarProdutoDemo(const TProd& produto) {
    AlterarLojaExemplo([&](TLojaExemplo& loja) {
        if (TProd* p = uprod_demo::PorId(loja, produto.id))
            *p = produto;
        else
            loja.produtos.push_back(produto);
    });
}

bool AprovarProdutoDemo(const std::string& id, std::string& erro) {
    bool ok = true;
    AlterarLojaExemplo([&](TLojaExemplo& loja) {
        TProd* p = uprod_demo::PorId(loja, id);
        // An unknown id changes nothing and the function still returns true.
        if (!p) return;
        // The negated test also rejects a NaN price, not only zero and negative ones.
        if (!(p->preco > 0)) {
            erro = "\"" + p->nome +
                   "\" está sem preço. Defina o valor antes de aprovar: aprovado assim, ele iria "
                   "para o caixa a R$ 0,00.";
            ok = false;
            return;
        }
        p->aguardando_aprovacao = false;
        // Approval also puts the price label on the pending list, matching the server path, which
        // sends etiqueta_pendente true.
        uprod_demo::Etiqueta(loja, id, true);
    });
    return ok;
}

void MarcarEtiquetaDemo(const std::string& id, bool pendente) {
    AlterarLojaExemplo([&](TLojaExemplo& loja) { uprod_demo::Etiqueta(loja, id, pendente); });
}

bool MexerEstoqueDemo(const std::string& id, double delta, double& novoEstoque) {
    bool achou = false;
    AlterarLojaExemplo([&](TLojaExemplo& loja) {
        if (TProd* p = uprod_demo::PorId(loja, id)) {
            // Kept to the thousandth, as the stock is shown, so moves add up exactly.
            p->estoque = std::round((p->estoque + delta) * 1000) / 1000;
            novoEstoque = p->estoque;
            achou = true;
            // Kept as a move of its own, as an entered purchase is: the product's timeline and
            // the day's movement show it.
            TMovEstoqueExemplo m;
            // The id is seeded with the count of moves so far, so each move in the shop gets a
            // different input.
            m.id = UuidExemplo("estoque|" + std::to_string(loja.movimentos_estoque.size()));
            m.produto_id = id;
            // The move keeps the signed, unrounded delta, while the product's stock is rounded.
            m.quantidade = delta;
            m.quando = ObterAgoraServidor();
            loja.movimentos_estoque.push_back(std::move(m));
        }
    });
    return achou;
}

std::string CriarCategoriaDemo(std::string_view nome) {
    std::string id;
    AlterarLojaExemplo([&](TLojaExemplo& loja) {
        std::vector<std::string> ids;
        for (const TCat& c : loja.categorias)
            ids.push_back(c.id);
        id = uprod_demo::ProximoId(ids, "c", 1);
        // The name is stored trimmed. The new id is the next "c" number, padded to one digit.
        loja.categorias.push_back({id, std::string(Aparar(nome))});
    });
    return id;
}

void RenomearCategoriaDemo(const std::string& id, std::string_view nome) {
    AlterarLojaExemplo([&](TLojaExemplo& loja) {
        for (TCat& c : loja.categorias)
            if (c.id == id) c.nome = std::string(Aparar(nome));
    });
}

void ExcluirCategoriaDemo(const std::string& id) {
    AlterarLojaExemplo([&](TLojaExemplo& loja) {
        std::erase_if(loja.categorias, [&](const TCat& c) { return c.id == id; });
        // Products of the deleted category lose their category_id, so none is left pointing at a
        // missing category.
        for (TProd& p : loja.produtos)
            if (p.categoria_id == id) p.categoria_id.clear();
    });
}

}  // namespace ov
