// The purchases client in demo mode, derived from the sample shop: its suppliers, its purchases
// (the notes its suppliers delivered, and what is put together on the shopping list), the last
// price of each product, its price timeline and the restock suggestion from the shop's sales
// rhythm and stock. Every edit changes the shop for the rest of the run; nothing is sent.
#include "purchasing/ucompras_demo.h"

#include "core/uapi.h"
#include "core/ulojaexemplo.h"
#include "core/unumeros.h"
#include "core/utexto.h"

#include <QString>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <mutex>

namespace ov {

namespace ucompras_demo {

// The suggestion looks at the sales of the last two weeks and suggests a product whose stock
// lasts less than a week of them.
constexpr int kJanelaDias = 14;
constexpr double kDiasCobertura = 7;
// A product sold by the unit comes in boxes of a dozen (the shop's suppliers deliver dozens).
constexpr double kUnidadesCaixa = 12;

std::string Minusculas(std::string_view texto) {
    return QString::fromUtf8(texto.data(), static_cast<qsizetype>(texto.size()))
        .toLower()
        .toStdString();
}

// Ids of the rows an edit creates: a count that only grows in the run, so an id given once is
// never given again, even after the row it named was removed.
std::string NovoId(std::string_view tipo) {
    static std::atomic<long> contador{0};
    return UuidExemplo(std::string(tipo) + "|" + std::to_string(++contador) + "|" +
                       std::to_string(ObterAgoraServidor()));
}

// The packagings made and retired on the shopping list (the shop's records have none).
struct TEmbalagensDemo {
    std::mutex Trava;
    std::map<std::string, TEmbalagens> Criadas;  // by product id
    std::vector<std::string> Desativadas;
};

TEmbalagensDemo& EmbalagensDemo() {
    static TEmbalagensDemo e;
    return e;
}

TEmbalagens EmbalagensDoProduto(const TProd& p) {
    TEmbalagens lista;
    if (!p.vendido_por_peso)
        lista.push_back({"emb-" + p.id + "-12", "Caixa 12 un", kUnidadesCaixa});
    TEmbalagensDemo& e = EmbalagensDemo();
    std::lock_guard trava(e.Trava);
    const auto criadas = e.Criadas.find(p.id);
    if (criadas != e.Criadas.end())
        lista.insert(lista.end(), criadas->second.begin(), criadas->second.end());
    std::erase_if(lista, [&](const TEmbalagem& x) {
        return std::find(e.Desativadas.begin(), e.Desativadas.end(), x.Id) != e.Desativadas.end();
    });
    return lista;
}

// Whether its goods are still to come into stock: a purchase of the list being put together,
// or a delivered note not entered yet.
bool Aberta(const TCompraExemplo& c) {
    return c.situacao.empty() ? c.entrada == 0 : c.situacao == "aberta";
}

// A delivered note is a finished purchase (its note authorised, its bill among the payables),
// whether or not its goods were entered into stock yet.
std::string Situacao(const TCompraExemplo& c) {
    return c.situacao.empty() ? std::string("finalizada") : c.situacao;
}

TDateTime Criada(const TCompraExemplo& c) {
    return c.criada != 0 ? c.criada : c.emitida;
}

const TContaExemplo* ContaDaCompra(const TLojaExemplo& loja, const std::string& compraId) {
    for (const TContaExemplo& b : loja.contas)
        if (b.compra_id == compraId) return &b;
    return nullptr;
}

std::string NomeFornecedor(const TLojaExemplo& loja, const std::string& id) {
    const TFornecedorExemplo* f = loja.Fornecedor(id);
    return f ? f->nome : "Sem fornecedor";
}

std::string Unidade(const TLojaExemplo& loja, const std::string& produtoId) {
    const TProd* p = loja.Produto(produtoId);
    return p ? std::string(p->unidade_comercial) : std::string("UN");
}

// A line as the page shows it: packagings (units when loose) at one packaging's price.
TItemCompra Linha(const TLojaExemplo& loja, const TCompraExemplo& c, const TItemCompraExemplo& i) {
    TItemCompra l;
    l.Id = i.id.empty() ? UuidExemplo(c.id + "|" + i.produto_id) : i.id;
    l.ProdutoId = i.produto_id;
    l.Nome = i.nome;
    l.Unidade = Unidade(loja, i.produto_id);
    l.EmbalagemId = i.embalagem_id;
    l.EmbalagemNome = i.embalagem;
    l.Conteudo = i.conteudo > 0 ? i.conteudo : 1;
    l.Quantidade = i.quantidade;
    l.Preco = i.custo;
    return l;
}

// The purchase's total: its lines' sum, to the cent.
double Total(const TCompraExemplo& c) {
    double soma = 0;
    for (const TItemCompraExemplo& i : c.itens)
        soma += i.quantidade * i.custo;
    return ArredondarAoCentavo(soma);
}

TCompraResumo Resumo(const TLojaExemplo& loja, const TCompraExemplo& c) {
    TCompraResumo r;
    r.Id = c.id;
    if (loja.Fornecedor(c.fornecedor_id)) r.FornecedorId = c.fornecedor_id;
    r.FornecedorNome = NomeFornecedor(loja, c.fornecedor_id);
    r.Status = Situacao(c);
    // A supplier's note is paid by the slip of its bill.
    r.Forma = c.situacao.empty() ? "fiado" : c.forma;
    if (r.Forma == "fiado") {
        if (const TContaExemplo* b = ContaDaCompra(loja, c.id)) {
            r.Vencimento = FormatarDataHora(b->vencimento, "yyyy-mm-dd");
            r.Quitada = b->paga_em != 0 ? 1 : 0;
        }
    }
    r.Total = Total(c);
    r.QtdItens = static_cast<int>(c.itens.size());
    r.CriadoEm = Criada(c);
    if (r.Status == "finalizada") r.FinalizadaEm = c.situacao.empty() ? c.emitida : c.entrada;
    return r;
}

// The purchases that count for prices: not cancelled, not still being put together.
bool ContaParaPreco(const TCompraExemplo& c) {
    return Situacao(c) == "finalizada";
}

// The last purchase of a product, in any packaging and in each one, newest last.
void UltimasCompras(const TLojaExemplo& loja, const std::string& produtoId, TUltimaCompra& ultima,
                    std::vector<TUltimaEmb>& porEmbalagem) {
    ultima = {};
    porEmbalagem.clear();
    std::vector<const TCompraExemplo*> compras;
    for (const TCompraExemplo& c : loja.compras)
        if (ContaParaPreco(c)) compras.push_back(&c);
    std::stable_sort(compras.begin(), compras.end(),
                     [](const auto* a, const auto* b) { return Criada(*a) < Criada(*b); });
    for (const TCompraExemplo* c : compras)
        for (const TItemCompraExemplo& i : c->itens) {
            if (i.produto_id != produtoId) continue;
            TUltimaCompra u;
            u.Tem = true;
            u.Preco = i.custo;
            u.Conteudo = i.conteudo > 0 ? i.conteudo : 1;
            u.Embalagem = i.embalagem;
            u.Fornecedor = NomeFornecedor(loja, c->fornecedor_id);
            u.Quando = Criada(*c);
            ultima = u;
            if (i.embalagem.empty()) continue;
            const std::string chave = Minusculas(i.embalagem);
            const auto e = std::find_if(porEmbalagem.begin(), porEmbalagem.end(),
                                        [&](const TUltimaEmb& x) { return x.Chave == chave; });
            if (e != porEmbalagem.end())
                e->Ultima = u;
            else
                porEmbalagem.push_back({chave, u});
        }
}

TProdBusca ProdutoBusca(const TLojaExemplo& loja, const TProd& p) {
    TProdBusca b;
    b.Id = p.id;
    b.Nome = p.nome;
    b.Codigo = p.codigo;
    b.Unidade = p.unidade_comercial;
    UltimasCompras(loja, p.id, b.Ultima, b.UltimaPorEmbalagem);
    b.Embalagens = EmbalagensDoProduto(p);
    return b;
}

// The restock suggestion: each product sold in the window whose stock, with what open purchases
// bring, lasts less than kDiasCobertura days, under the supplier of its last purchase. By
// default as it stands now; given a day and each product's stock then, as it stood at that
// day's close (the window ends with that day).
TSugestao Sugestao(const TLojaExemplo& loja, TDateTime dia = 0,
                   const std::map<std::string, double>* estoques = nullptr) {
    TSugestao s;
    s.EstoqueConfiavel = true;
    s.JanelaDias = kJanelaDias;
    const TDateTime hoje = dia != 0 ? dia : ObterHojeServidor();
    const auto estoque = [&](const TProd& p) {
        if (estoques == nullptr) return p.estoque;
        const auto e = estoques->find(p.id);
        return e != estoques->end() ? e->second : p.estoque;
    };
    std::map<std::string, double> vendido;
    for (const TVendaExemplo* v : loja.VendasEntre(hoje - kJanelaDias, hoje + 1)) {
        if (v->cancelada) continue;
        for (const TItemExemplo& i : v->itens)
            if (!i.cancelado) vendido[i.produto_id] += i.quantidade;
    }
    // What open purchases (the shopping list's, a note not entered yet) will bring counts as
    // stock on its way: a product already ordered enough is not suggested again.
    std::map<std::string, double> aCaminho;
    for (const TCompraExemplo& c : loja.compras)
        if (Aberta(c))
            for (const TItemCompraExemplo& l : c.itens)
                aCaminho[l.produto_id] += l.Unidades();
    std::vector<TGrupoSug> grupos;
    for (const TFornecedorExemplo& f : loja.fornecedores)
        grupos.push_back({f.id, f.nome, f.contato.empty() ? "" : FormatarTelefone(f.contato), {}});
    grupos.push_back({"", "Sem fornecedor", "", {}});
    for (const TProd& p : loja.produtos) {
        const double porDia = vendido[p.id] / kJanelaDias;
        if (porDia <= 0 || estoque(p) + aCaminho[p.id] >= porDia * kDiasCobertura) continue;
        TItemSug i;
        i.ProdutoId = p.id;
        i.Nome = p.nome;
        i.Unidade = p.unidade_comercial;
        i.PorPeso = p.vendido_por_peso;
        i.TemEstoque = true;
        i.PorDia = porDia;
        i.Estoque = estoque(p);
        // The last purchase names the supplier, the packaging and its cost.
        std::string fornecedor;
        i.Preco = p.custo;
        for (const TCompraExemplo& c : loja.compras) {
            if (!ContaParaPreco(c)) continue;
            for (const TItemCompraExemplo& l : c.itens)
                if (l.produto_id == p.id) {
                    fornecedor = c.fornecedor_id;
                    i.EmbalagemId = l.embalagem_id;
                    i.EmbalagemNome = l.embalagem;
                    i.Conteudo = l.conteudo > 0 ? l.conteudo : 1;
                    i.Preco = l.custo;
                }
        }
        const auto g = std::find_if(grupos.begin(), grupos.end() - 1, [&](const TGrupoSug& x) {
            return x.FornecedorId == fornecedor;
        });
        g->Itens.push_back(std::move(i));
    }
    for (TGrupoSug& g : grupos)
        if (!g.Itens.empty()) s.Grupos.push_back(std::move(g));
    return s;
}

// Each product's stock at the close of yesterday: today's sales (those not cancelled, less the
// items taken off) gave it back, the goods entered today taken out.
std::map<std::string, double> EstoquesDeOntem(const TLojaExemplo& loja, TDateTime hoje) {
    std::map<std::string, double> estoques;
    for (const TProd& p : loja.produtos)
        estoques[p.id] = p.estoque;
    for (const TVendaExemplo* v : loja.VendasEntre(hoje, hoje + 1)) {
        if (v->cancelada) continue;
        for (const TItemExemplo& i : v->itens)
            if (!i.cancelado) estoques[i.produto_id] += i.quantidade;
    }
    for (const TCompraExemplo& c : loja.compras)
        if (c.situacao.empty() && c.entrada >= hoje)
            for (const TItemCompraExemplo& i : c.itens)
                estoques[i.produto_id] -= i.Unidades();
    // To the gram, as the stock is kept: the same figure whichever of today's sales came back.
    for (auto& [id, estoque] : estoques)
        estoque = Arredondar(estoque * 1000) / 1000;
    return estoques;
}

// Whether the shop has a purchase of the shopping list (open, finished or cancelled).
bool ListaEmAndamentoNoLugar(const TLojaExemplo& loja) {
    return std::any_of(loja.compras.begin(), loja.compras.end(),
                       [](const TCompraExemplo& c) { return !c.situacao.empty(); });
}

// What the shop is putting together on the shopping list: when it has no purchase of the list
// yet, the one it started after yesterday's close, the first group of the suggestion as it
// stood then, each line what the window's sales needed beyond the stock. Made from yesterday,
// it is the same whatever the hour of today the shop is read at. Called with the shop locked for
// change.
void GarantirListaEmAndamento(TLojaExemplo& loja) {
    if (ListaEmAndamentoNoLugar(loja)) return;
    const TDateTime hoje = ObterHojeServidor();
    const std::map<std::string, double> estoques = EstoquesDeOntem(loja, hoje);
    const TSugestao s = Sugestao(loja, hoje - 1, &estoques);
    if (s.Grupos.empty()) return;
    const TGrupoSug& g = s.Grupos.front();
    TCompraExemplo c;
    c.id = UuidExemplo("lista|" + loja.cnpj + "|" + std::to_string(hoje));
    c.fornecedor_id = g.FornecedorId;
    c.situacao = "aberta";
    // Half past nine at night: the shop closed, its day's sales counted.
    c.criada = hoje - 1 + 21.5 / 24;
    c.emitida = c.criada;
    for (const TItemSug& i : g.Itens) {
        TItemCompraExemplo l;
        l.id = UuidExemplo(c.id + "|" + i.ProdutoId);
        l.produto_id = i.ProdutoId;
        l.nome = i.Nome;
        l.embalagem_id = i.EmbalagemId;
        l.embalagem = i.EmbalagemNome;
        l.conteudo = i.Conteudo;
        const double falta = std::max(1.0, i.PorDia * kJanelaDias - i.Estoque) / i.Conteudo;
        l.quantidade = std::ceil(falta);
        l.custo = i.Preco;
        c.itens.push_back(std::move(l));
    }
    loja.compras.push_back(std::move(c));
}

// Reads the shop with the shopping list's purchase in place. Once it is there a read is only a
// read: a change would move the shop's version, and everything kept against it (the bell reads
// the list on every tick) would be worked out again on the next show of every page.
void Ler(const std::function<void(const TLojaExemplo&)>& leitor) {
    bool lido = false;
    LerLojaExemplo([&](const TLojaExemplo& loja) {
        if (!ListaEmAndamentoNoLugar(loja)) return;
        leitor(loja);
        lido = true;
    });
    if (lido) return;
    AlterarLojaExemplo([&](TLojaExemplo& loja) {
        GarantirListaEmAndamento(loja);
        leitor(loja);
    });
}

// Changes one purchase of the shop; false (and the message) when there is no such purchase.
bool AlterarCompra(const std::string& id, std::string& erro,
                   const std::function<bool(TLojaExemplo&, TCompraExemplo&)>& alteracao) {
    bool achou = false, ok = false;
    AlterarLojaExemplo([&](TLojaExemplo& loja) {
        GarantirListaEmAndamento(loja);
        for (TCompraExemplo& c : loja.compras)
            if (c.id == id) {
                achou = true;
                ok = alteracao(loja, c);
                // A supplier's bill follows its purchase's total.
                for (TContaExemplo& b : loja.contas)
                    if (b.compra_id == c.id) b.valor = Total(c);
                break;
            }
    });
    if (!achou) erro = "Compra não encontrada.";
    return achou && ok;
}

// Changes the purchase line of that id, wherever it is.
bool AlterarLinha(const std::string& itemId,
                  const std::function<void(TCompraExemplo&, size_t)>& alteracao) {
    AlterarLojaExemplo([&](TLojaExemplo& loja) {
        for (TCompraExemplo& c : loja.compras)
            for (size_t k = 0; k < c.itens.size(); ++k)
                if (Linha(loja, c, c.itens[k]).Id == itemId) {
                    alteracao(c, k);
                    for (TContaExemplo& b : loja.contas)
                        if (b.compra_id == c.id) b.valor = Total(c);
                    return;
                }
    });
    return true;
}

TCompraExemplo NovaCompra(const TLojaExemplo& loja, const std::string& fornecedorId) {
    TCompraExemplo c;
    c.id = NovoId("compra");
    if (loja.Fornecedor(fornecedorId)) c.fornecedor_id = fornecedorId;
    c.situacao = "aberta";
    c.criada = ObterAgoraServidor();
    c.emitida = c.criada;
    return c;
}

}  // namespace ucompras_demo

// =============================================================================================

bool ListarComprasDemo(TComprasResumo& compras, std::string&) {
    using namespace ucompras_demo;
    Ler([&](const TLojaExemplo& loja) {
        for (const TCompraExemplo& c : loja.compras)
            compras.push_back(Resumo(loja, c));
    });
    std::stable_sort(
        compras.begin(), compras.end(),
        [](const TCompraResumo& a, const TCompraResumo& b) { return a.CriadoEm > b.CriadoEm; });
    return true;
}

bool ListarFornecedoresCompraDemo(TFornecedoresC& lista, std::string&) {
    LerLojaExemplo([&](const TLojaExemplo& loja) {
        for (const TFornecedorExemplo& f : loja.fornecedores)
            lista.push_back({f.id, f.nome, f.cnpj.empty() ? "" : FormatarCpfCnpj(f.cnpj),
                             f.contato.size() >= 10 ? FormatarTelefone(f.contato) : f.contato});
    });
    return true;
}

bool CriarFornecedorCompraDemo(const std::string& nome, const std::string& cpfCnpj,
                               const std::string& contato, TFornecedorC& fornecedor, std::string&) {
    AlterarLojaExemplo([&](TLojaExemplo& loja) {
        // The shop's suppliers are numbered: forn-01, forn-02...
        int numero = 0;
        for (const TFornecedorExemplo& f : loja.fornecedores)
            if (f.id.rfind("forn-", 0) == 0) numero = std::max(numero, std::atoi(f.id.c_str() + 5));
        char id[24];
        std::snprintf(id, sizeof id, "forn-%02d", numero + 1);
        loja.fornecedores.push_back({id, nome, SoDigitos(cpfCnpj), SoDigitos(contato)});
        fornecedor = {id, nome, cpfCnpj, contato};
    });
    return true;
}

bool IniciarCompraDemo(const std::string& fornecedorId, const std::string&, std::string& compraId,
                       std::string&) {
    using namespace ucompras_demo;
    AlterarLojaExemplo([&](TLojaExemplo& loja) {
        GarantirListaEmAndamento(loja);
        // The shop names the supplier it holds under that id.
        TCompraExemplo c = NovaCompra(loja, fornecedorId);
        compraId = c.id;
        loja.compras.push_back(std::move(c));
    });
    return true;
}

bool CarregarCompraDemo(const std::string& id, TCompraDetalhe& compra, std::string& erro) {
    using namespace ucompras_demo;
    bool achou = false;
    Ler([&](const TLojaExemplo& loja) {
        const TCompraExemplo* c = loja.Compra(id);
        if (!c) return;
        achou = true;
        compra.Resumo = Resumo(loja, *c);
        if (c->numero_nota != 0)
            compra.Observacao =
                "NF-e " + std::to_string(c->numero_nota) + ", série " + std::to_string(c->serie);
        for (const TItemCompraExemplo& i : c->itens) {
            TItemCompra l = Linha(loja, *c, i);
            TUltimaCompra ultima;
            std::vector<TUltimaEmb> porEmbalagem;
            UltimasCompras(loja, i.produto_id, ultima, porEmbalagem);
            TProdBusca p;
            p.Ultima = ultima;
            p.UltimaPorEmbalagem = std::move(porEmbalagem);
            l.Ultima = UltimaCompraDaEmbalagem(p, l.EmbalagemNome);
            compra.Itens.push_back(std::move(l));
        }
    });
    if (!achou) erro = "Compra não encontrada.";
    return achou;
}

bool BuscarProdutosCompraDemo(const std::string& termo, TProdsBusca& produtos, std::string&) {
    using namespace ucompras_demo;
    Ler([&](const TLojaExemplo& loja) {
        for (const TProd& p : loja.produtos)
            if (p.codigo == Aparar(termo) || CasaBuscaExemplo(termo, {p.nome, p.codigo}))
                produtos.push_back(ProdutoBusca(loja, p));
    });
    return true;
}

bool CriarEmbalagemDemo(const std::string& produtoId, const std::string& nome, double conteudo,
                        TEmbalagem& embalagem, std::string& erro) {
    using namespace ucompras_demo;
    bool existe = false;
    LerLojaExemplo([&](const TLojaExemplo& loja) { existe = loja.Produto(produtoId) != nullptr; });
    if (!existe) {
        erro = "Não consegui salvar a embalagem.";
        return false;
    }
    embalagem = {NovoId("embalagem"), nome, conteudo};
    TEmbalagensDemo& e = EmbalagensDemo();
    std::lock_guard trava(e.Trava);
    e.Criadas[produtoId].push_back(embalagem);
    return true;
}

bool DesativarEmbalagemDemo(const std::string& id, std::string&) {
    using namespace ucompras_demo;
    TEmbalagensDemo& e = EmbalagensDemo();
    std::lock_guard trava(e.Trava);
    e.Desativadas.push_back(id);
    return true;
}

bool AdicionarItemCompraDemo(const std::string& compraId, const TProdBusca& produto,
                             const TEmbalagem& embalagem, double quantidade, double preco,
                             std::string& itemId, std::string& erro) {
    using namespace ucompras_demo;
    return AlterarCompra(compraId, erro, [&](TLojaExemplo&, TCompraExemplo& c) {
        TItemCompraExemplo i;
        i.id = NovoId("item");
        i.produto_id = produto.Id;
        i.nome = produto.Nome;
        if (!embalagem.Id.empty()) {
            i.embalagem_id = embalagem.Id;
            i.embalagem = embalagem.Nome;
            i.conteudo = embalagem.Conteudo > 0 ? embalagem.Conteudo : 1;
        }
        i.quantidade = quantidade;
        i.custo = preco;
        itemId = i.id;
        c.itens.push_back(std::move(i));
        return true;
    });
}

bool AtualizarItemCompraDemo(const std::string& itemId, double quantidade, double preco,
                             double conteudo, std::string&) {
    using namespace ucompras_demo;
    return AlterarLinha(itemId, [&](TCompraExemplo& c, size_t k) {
        TItemCompraExemplo& i = c.itens[k];
        if (i.id.empty()) i.id = itemId;  // a delivered line keeps the id it was shown with
        if (quantidade != SemMudancaCompra) i.quantidade = std::max(quantidade, 0.0);
        if (preco != SemMudancaCompra) i.custo = std::max(preco, 0.0);
        if (conteudo != SemMudancaCompra && conteudo > 0) i.conteudo = conteudo;
    });
}

bool TirarItemCompraDemo(const std::string& itemId, std::string&) {
    using namespace ucompras_demo;
    return AlterarLinha(itemId, [&](TCompraExemplo& c, size_t k) {
        c.itens.erase(c.itens.begin() + static_cast<std::ptrdiff_t>(k));
    });
}

bool TrocarFornecedorCompraDemo(const std::string& compraId, const std::string& fornecedorId,
                                const std::string&, std::string& erro) {
    using namespace ucompras_demo;
    return AlterarCompra(compraId, erro, [&](TLojaExemplo& loja, TCompraExemplo& c) {
        c.fornecedor_id = loja.Fornecedor(fornecedorId) ? fornecedorId : std::string();
        return true;
    });
}

bool FecharCompraDemo(const std::string& compraId, const std::string& como,
                      const std::string& forma, const std::string& vencimento, std::string& erro) {
    using namespace ucompras_demo;
    return AlterarCompra(compraId, erro, [&](TLojaExemplo& loja, TCompraExemplo& c) {
        if (como == "finalizada") {
            if (c.itens.empty()) {
                erro = "Ponha pelo menos um produto antes de finalizar.";
                return false;
            }
            if (forma == "fiado" && !loja.Fornecedor(c.fornecedor_id)) {
                erro = "Compra fiado precisa de fornecedor (toque em trocar).";
                return false;
            }
        }
        const TDateTime agora = ObterAgoraServidor();
        if (c.situacao.empty()) c.forma = "fiado";  // a delivered note came with its slip
        c.situacao = como;
        auto conta = std::find_if(loja.contas.begin(), loja.contas.end(),
                                  [&](const TContaExemplo& b) { return b.compra_id == c.id; });
        if (como != "finalizada") {
            // A cancelled purchase owes nothing.
            if (conta != loja.contas.end() && conta->paga_em == 0) loja.contas.erase(conta);
            return true;
        }
        c.forma = forma;
        // The goods come into stock once, when the purchase is finished.
        if (c.entrada == 0)
            for (const TItemCompraExemplo& i : c.itens)
                for (TProd& p : loja.produtos)
                    if (p.id == i.produto_id)
                        p.estoque = std::round((p.estoque + i.Unidades()) * 1000) / 1000;
        c.entrada = agora;
        if (forma != "fiado") {
            if (conta != loja.contas.end()) conta->paga_em = agora;
            return true;
        }
        // Bought on credit: the supplier's bill goes to the payables. A delivered note's bill
        // is its slip already: it keeps the note's number and the slip's due date.
        const TDateTime vence = LerDataIsoCompras(vencimento);
        if (conta == loja.contas.end()) {
            TContaExemplo b;
            b.id = NovoId("conta");
            b.categoria = "Fornecedores";
            b.fornecedor_id = c.fornecedor_id;
            b.compra_id = c.id;
            b.descricao = "Compra · " + NomeFornecedor(loja, c.fornecedor_id);
            b.vencimento = vence != 0 ? vence : SoData(agora);
            loja.contas.push_back(std::move(b));
            conta = loja.contas.end() - 1;
        } else if (c.numero_nota == 0) {
            conta->descricao = "Compra · " + NomeFornecedor(loja, c.fornecedor_id);
            if (vence != 0) conta->vencimento = vence;
        }
        conta->valor = Total(c);
        conta->paga_em = 0;
        return true;
    });
}

bool HistoricoProdutoCompraDemo(const std::string& produtoId, TPontosHist& pontos, std::string&) {
    using namespace ucompras_demo;
    Ler([&](const TLojaExemplo& loja) {
        for (const TCompraExemplo& c : loja.compras) {
            if (!ContaParaPreco(c)) continue;
            for (const TItemCompraExemplo& i : c.itens) {
                if (i.produto_id != produtoId) continue;
                TPontoHist p;
                p.CompraId = c.id;
                p.Fornecedor = NomeFornecedor(loja, c.fornecedor_id);
                p.Unidade = Unidade(loja, i.produto_id);
                p.Embalagem = i.embalagem;
                p.Quando = Criada(c);
                p.Quantidade = i.quantidade;
                p.Preco = i.custo;
                p.Conteudo = i.conteudo > 0 ? i.conteudo : 1;
                pontos.push_back(std::move(p));
            }
        }
    });
    // Newest first, as a timeline comes.
    std::stable_sort(pontos.begin(), pontos.end(),
                     [](const TPontoHist& a, const TPontoHist& b) { return a.Quando > b.Quando; });
    return true;
}

bool CarregarSugestaoDemo(TSugestao& sugestao, std::string&) {
    using namespace ucompras_demo;
    Ler([&](const TLojaExemplo& loja) { sugestao = Sugestao(loja); });
    return true;
}

bool IniciarCompraSugestaoDemo(const TGrupoSug& grupo, std::string& compraId, std::string&) {
    using namespace ucompras_demo;
    AlterarLojaExemplo([&](TLojaExemplo& loja) {
        GarantirListaEmAndamento(loja);
        TCompraExemplo c = NovaCompra(loja, grupo.FornecedorId);
        for (const TItemSug& s : grupo.Itens) {
            if (!(s.Quantidade > 0)) continue;
            TItemCompraExemplo i;
            i.id = NovoId("item");
            i.produto_id = s.ProdutoId;
            i.nome = s.Nome;
            i.embalagem_id = s.EmbalagemNome.empty() ? std::string() : s.EmbalagemId;
            i.embalagem = s.EmbalagemNome;
            i.conteudo = s.Conteudo > 0 ? s.Conteudo : 1;
            i.quantidade = s.Quantidade;
            i.custo = s.Preco;
            c.itens.push_back(std::move(i));
        }
        compraId = c.id;
        loja.compras.push_back(std::move(c));
    });
    return true;
}

void DescartarDemoCompras() {
    ReiniciarLojaExemplo();
    ucompras_demo::TEmbalagensDemo& e = ucompras_demo::EmbalagensDemo();
    std::lock_guard trava(e.Trava);
    e.Criadas.clear();
    e.Desativadas.clear();
}

bool BaixarListaCompraImpressaDemo(std::string& corpo) {
    corpo.clear();
    return false;
}

}  // namespace ov
