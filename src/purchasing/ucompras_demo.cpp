#include "purchasing/ucompras_demo.h"

#include "core/uapi.h"
#include "core/unumeros.h"
#include "core/utexto.h"

#include <QString>

#include <algorithm>

namespace ov {

namespace ucompras_demo {

struct TLoja {
    bool Semeada = false;
    TFornecedoresC Fornecedores;
    TProdsBusca Produtos;
    std::vector<TCompraDetalhe> Compras;
    TPontosHist Historico;  // of the first product
    TSugestao Sugestao;
    // New records take their prefix and this counter, never reused: an id given once is never
    // given again, even after the record it named was removed.
    int Contador = 101;
};

TLoja& Loja() {
    static TLoja loja;
    return loja;
}

std::string NovoId(const char* prefixo) {
    return prefixo + std::to_string(Loja().Contador++);
}

std::string Minusculas(std::string_view texto) {
    return QString::fromUtf8(texto.data(), static_cast<qsizetype>(texto.size()))
        .toLower()
        .toStdString();
}

double Centavos(double valor) {
    return Arredondar(valor * 100) / 100;
}

// Total and count of lines after a change of the lines.
void Recalcular(TCompraDetalhe& compra) {
    double soma = 0;
    for (const TItemCompra& i : compra.Itens)
        soma += i.Quantidade * i.Preco;
    compra.Resumo.Total = Centavos(soma);
    compra.Resumo.QtdItens = static_cast<int>(compra.Itens.size());
}

TCompraDetalhe* AcharCompra(const std::string& id) {
    for (TCompraDetalhe& c : Loja().Compras)
        if (c.Resumo.Id == id) return &c;
    return nullptr;
}

const TProdBusca* AcharProduto(const std::string& id) {
    for (const TProdBusca& p : Loja().Produtos)
        if (p.Id == id) return &p;
    return nullptr;
}

std::string NomeFornecedor(const std::string& id) {
    for (const TFornecedorC& f : Loja().Fornecedores)
        if (!id.empty() && f.Id == id) return f.Nome;
    return "Sem fornecedor";
}

TUltimaCompra Ultima(double preco, double conteudo, const std::string& embalagem,
                     const std::string& fornecedor, TDateTime quando) {
    TUltimaCompra u;
    u.Tem = true;
    u.Preco = preco;
    u.Conteudo = conteudo;
    u.Embalagem = embalagem;
    u.Fornecedor = fornecedor;
    u.Quando = quando;
    return u;
}

struct TProdSemente {
    const char* Nome;
    const char* Codigo;
    const char* Unidade;
    std::vector<std::pair<const char*, double>> Embalagens;
    double Preco;  // of the last purchase, in its first packaging (or loose); 0: none
};

// A line of product p in its packaging e (-1: loose).
TItemCompra Linha(int p, int e, double quantidade, double preco) {
    const TProdBusca& produto = Loja().Produtos.at(p);
    TItemCompra i;
    i.ProdutoId = produto.Id;
    i.Nome = produto.Nome;
    i.Unidade = produto.Unidade;
    if (e >= 0) {
        const TEmbalagem& emb = produto.Embalagens.at(e);
        i.EmbalagemId = emb.Id;
        i.EmbalagemNome = emb.Nome;
        i.Conteudo = emb.Conteudo > 0 ? emb.Conteudo : 1;
    }
    i.Quantidade = quantidade;
    i.Preco = preco;
    i.Ultima = UltimaCompraDaEmbalagem(produto, i.EmbalagemNome);
    return i;
}

struct TLinhaSemente {
    int Produto, Embalagem;
    double Quantidade, Preco;
};

void SemearCompra(const std::string& fornecedorId, const char* status, const char* forma,
                  TDateTime criado, std::initializer_list<TLinhaSemente> linhas) {
    TCompraDetalhe c;
    c.Resumo.Id = "c" + std::to_string(Loja().Compras.size());
    c.Resumo.FornecedorId = fornecedorId;
    c.Resumo.FornecedorNome = NomeFornecedor(fornecedorId);
    c.Resumo.Status = status;
    c.Resumo.Forma = forma;
    c.Resumo.CriadoEm = criado;
    if (c.Resumo.Status == "finalizada") c.Resumo.FinalizadaEm = criado + 1.5 / 24;
    if (c.Resumo.Forma == "fiado") {
        c.Resumo.Vencimento = FormatarDataHora(SoData(criado) + 7, "yyyy-mm-dd");
        c.Resumo.Quitada = 0;
    }
    for (const TLinhaSemente& l : linhas) {
        c.Itens.push_back(Linha(l.Produto, l.Embalagem, l.Quantidade, l.Preco));
        c.Itens.back().Id = "i" + c.Resumo.Id.substr(1) + "_" + std::to_string(c.Itens.size());
    }
    Recalcular(c);
    Loja().Compras.push_back(std::move(c));
}

TItemSug ItemSug(const char* nome, const char* unidade, const char* embalagem, bool porPeso,
                 double porDia, double estoque, double conteudo, double preco) {
    TItemSug i;
    i.ProdutoId = NovoId("p");
    i.Nome = nome;
    i.Unidade = unidade;
    i.EmbalagemNome = embalagem;
    if (!i.EmbalagemNome.empty()) i.EmbalagemId = "e" + i.ProdutoId;
    i.PorPeso = porPeso;
    i.TemEstoque = true;
    i.PorDia = porDia;
    i.Estoque = estoque;
    i.Conteudo = conteudo;
    i.Preco = preco;
    return i;
}

// The suppliers and the products the search finds, each with its packages and last price.
void SemearCadastro(TLoja& loja, TDateTime hoje) {
    loja.Fornecedores = {
        {"f0", "Hortifruti Boa Safra", "12.345.678/0001-95", "(11) 98765-4321"},
        {"f1", "Distribuidora Central", "", "(11) 3456-7890"},
        {"f2", "Sítio Dona Rosa", "123.456.789-09", "(11) 99876-5432"},
    };

    const TProdSemente produtos[] = {
        {"Tomate italiano", "101", "KG", {{"Caixa 18 kg", 18}, {"Caixa 10 kg", 10}}, 72},
        {"Batata lavada", "102", "KG", {{"Saco 25 kg", 25}}, 95},
        {"Cebola", "103", "KG", {{"Saco 20 kg", 20}}, 64},
        {"Manga palmer", "104", "KG", {}, 4.5},
        {"Alface crespa", "105", "UN", {{"Engradado 12 un", 12}}, 18},
        {"Ovos brancos", "106", "UN", {{"Bandeja 30 un", 30}, {"Caixa 360 un", 360}}, 16.9},
        {"Coentro", "107", "UN", {}, 0},
    };
    int p = 0;
    for (const TProdSemente& s : produtos) {
        TProdBusca prod;
        prod.Id = "p" + std::to_string(p);
        prod.Nome = s.Nome;
        prod.Codigo = s.Codigo;
        prod.Unidade = s.Unidade;
        int e = 0;
        for (const auto& [nome, conteudo] : s.Embalagens)
            prod.Embalagens.push_back(
                {"e" + std::to_string(p) + "_" + std::to_string(e++), nome, conteudo});
        if (s.Preco > 0) {
            const std::string emb = prod.Embalagens.empty() ? "" : prod.Embalagens[0].Nome;
            const double conteudo = prod.Embalagens.empty() ? 1 : prod.Embalagens[0].Conteudo;
            prod.Ultima = Ultima(s.Preco, conteudo, emb, loja.Fornecedores[p % 3].Nome,
                                 hoje - 3 - p + 9.0 / 24);
            if (!emb.empty()) prod.UltimaPorEmbalagem.push_back({Minusculas(emb), prod.Ultima});
        }
        loja.Produtos.push_back(std::move(prod));
        ++p;
    }
}

// The purchases of the history: one open, three closed, one cancelled.
void SemearCompras(TDateTime hoje) {
    // Started today, before now: a purchase started later in the run is always newer.
    SemearCompra("f0", "aberta", "", std::max(hoje, ObterAgoraServidor() - 1.0 / 24),
                 {{0, 0, 2, 74}, {1, 0, 1, 96}, {2, 0, 1, 62}, {3, -1, 12, 4.6}, {4, 0, 2, 18}});
    SemearCompra("f1", "finalizada", "fiado", hoje - 2 + 8.0 / 24,
                 {{5, 0, 10, 16.9}, {1, 0, 2, 95}});
    SemearCompra("f2", "finalizada", "pix", hoje - 4 + 6.5 / 24,
                 {{0, 1, 3, 41}, {4, 0, 1, 17.5}, {6, -1, 20, 1.5}});
    SemearCompra("f0", "finalizada", "dinheiro", hoje - 6 + 9.0 / 24, {{2, 0, 1, 64}});
    SemearCompra("", "cancelada", "", hoje - 9 + 10.0 / 24, {{3, -1, 8, 4.5}});
}

// The price timeline of a product.
void SemearHistorico(TLoja& loja, TDateTime hoje) {
    const struct {
        int Dias;
        const char* Fornecedor;
        const char* Embalagem;
        double Conteudo, Quantidade, Preco;
    } pontos[] = {
        // Newest first, as the server sends a timeline.
        {6, "Hortifruti Boa Safra", "Caixa 18 kg", 18, 2, 72},
        {13, "Sítio Dona Rosa", "Caixa 10 kg", 10, 3, 41},
        {20, "Hortifruti Boa Safra", "Caixa 18 kg", 18, 2, 70},
        {27, "Sítio Dona Rosa", "Caixa 10 kg", 10, 3, 39},
        {34, "Hortifruti Boa Safra", "Caixa 18 kg", 18, 2, 68},
    };
    for (const auto& s : pontos) {
        TPontoHist ponto;
        ponto.CompraId = "h" + std::to_string(s.Dias);
        ponto.Fornecedor = s.Fornecedor;
        ponto.Unidade = "KG";
        ponto.Embalagem = s.Embalagem;
        ponto.Quando = hoje - s.Dias + 8.0 / 24;
        ponto.Quantidade = s.Quantidade;
        ponto.Preco = s.Preco;
        ponto.Conteudo = s.Conteudo;
        loja.Historico.push_back(std::move(ponto));
    }
}

// The restock suggestion: three supplier groups.
void SemearSugestao(TLoja& loja) {
    loja.Sugestao.EstoqueConfiavel = true;
    loja.Sugestao.JanelaDias = 14;
    TGrupoSug g0{"f0", "Hortifruti Boa Safra", "(11) 98765-4321", {}};
    g0.Itens = {
        ItemSug("Tomate italiano", "KG", "Caixa 18 kg", true, 6.5, 4, 18, 72),
        ItemSug("Batata lavada", "KG", "Saco 25 kg", true, 5.2, 10, 25, 95),
        ItemSug("Cebola", "KG", "Saco 20 kg", true, 3.8, 2.5, 20, 64),
        ItemSug("Manga palmer", "KG", "", true, 4.1, 3, 1, 4.5),
        ItemSug("Alface crespa", "UN", "Engradado 12 un", false, 9, 6, 12, 18),
        ItemSug("Pimentão verde", "KG", "Caixa 10 kg", true, 1.2, 0.8, 10, 45),
    };
    TGrupoSug g1{"f1", "Distribuidora Central", "", {}};
    g1.Itens = {
        ItemSug("Ovos brancos", "UN", "Bandeja 30 un", false, 40, 90, 30, 16.9),
        ItemSug("Leite integral 1 L", "UN", "Fardo 12 un", false, 18, 24, 12, 52.8),
    };
    TGrupoSug g2{"", "Sem fornecedor", "", {}};
    g2.Itens = {
        ItemSug("Coentro", "UN", "", false, 6, 4, 1, 1.5),
        ItemSug("Cheiro-verde", "UN", "", false, 8, 3, 1, 1.8),
    };
    loja.Sugestao.Grupos = {std::move(g0), std::move(g1), std::move(g2)};
}

void Semear() {
    TLoja& loja = Loja();
    if (loja.Semeada) return;
    loja = TLoja{};
    loja.Semeada = true;
    const TDateTime hoje = ObterHojeServidor();
    SemearCadastro(loja, hoje);
    SemearCompras(hoje);
    SemearHistorico(loja, hoje);
    SemearSugestao(loja);
}

}  // namespace ucompras_demo

// =============================================================================================

bool ListarComprasDemo(TComprasResumo& compras, std::string&) {
    using namespace ucompras_demo;
    Semear();
    for (const TCompraDetalhe& c : Loja().Compras)
        compras.push_back(c.Resumo);
    std::stable_sort(
        compras.begin(), compras.end(),
        [](const TCompraResumo& a, const TCompraResumo& b) { return a.CriadoEm > b.CriadoEm; });
    return true;
}

bool ListarFornecedoresCompraDemo(TFornecedoresC& lista, std::string&) {
    using namespace ucompras_demo;
    Semear();
    lista = Loja().Fornecedores;
    return true;
}

bool CriarFornecedorCompraDemo(const std::string& nome, const std::string& cpfCnpj,
                               const std::string& contato, TFornecedorC& fornecedor, std::string&) {
    using namespace ucompras_demo;
    Semear();
    fornecedor = {NovoId("f"), nome, cpfCnpj, contato};
    Loja().Fornecedores.push_back(fornecedor);
    return true;
}

bool IniciarCompraDemo(const std::string& fornecedorId, const std::string& fornecedorNome,
                       std::string& compraId, std::string&) {
    using namespace ucompras_demo;
    Semear();
    (void)fornecedorNome;  // the store names the supplier it holds under that id
    TCompraDetalhe c;
    // Purchases are never removed, so a position is never given twice.
    c.Resumo.Id = "c" + std::to_string(Loja().Compras.size());
    c.Resumo.FornecedorNome = NomeFornecedor(fornecedorId);
    if (c.Resumo.FornecedorNome != "Sem fornecedor") c.Resumo.FornecedorId = fornecedorId;
    c.Resumo.Status = "aberta";
    c.Resumo.CriadoEm = ObterAgoraServidor();
    compraId = c.Resumo.Id;
    Loja().Compras.push_back(std::move(c));
    return true;
}

bool CarregarCompraDemo(const std::string& id, TCompraDetalhe& compra, std::string& erro) {
    using namespace ucompras_demo;
    Semear();
    const TCompraDetalhe* c = AcharCompra(id);
    if (!c) {
        erro = "Compra não encontrada.";
        return false;
    }
    compra = *c;
    return true;
}

bool BuscarProdutosCompraDemo(const std::string& termo, TProdsBusca& produtos, std::string&) {
    using namespace ucompras_demo;
    Semear();
    const std::string t(Aparar(termo));
    std::vector<std::string> palavras;
    const std::string minusculo = Minusculas(t);
    size_t i = 0;
    while (i < minusculo.size()) {
        while (i < minusculo.size() && EhBranco(minusculo[i]))
            ++i;
        size_t fim = i;
        while (fim < minusculo.size() && !EhBranco(minusculo[fim]))
            ++fim;
        if (fim > i) palavras.push_back(minusculo.substr(i, fim - i));
        i = fim;
    }
    for (const TProdBusca& p : Loja().Produtos) {
        bool acha = p.Codigo == t;
        if (!acha && !palavras.empty()) {
            const std::string nome = Minusculas(p.Nome);
            acha = std::all_of(palavras.begin(), palavras.end(), [&](const std::string& w) {
                return nome.find(w) != std::string::npos;
            });
        }
        if (acha) produtos.push_back(p);
    }
    return true;
}

bool CriarEmbalagemDemo(const std::string& produtoId, const std::string& nome, double conteudo,
                        TEmbalagem& embalagem, std::string& erro) {
    using namespace ucompras_demo;
    Semear();
    for (TProdBusca& p : Loja().Produtos) {
        if (p.Id != produtoId) continue;
        embalagem = {NovoId("e"), nome, conteudo};
        p.Embalagens.push_back(embalagem);
        return true;
    }
    erro = "Não consegui salvar a embalagem.";
    return false;
}

bool DesativarEmbalagemDemo(const std::string& id, std::string&) {
    using namespace ucompras_demo;
    Semear();
    for (TProdBusca& p : Loja().Produtos)
        std::erase_if(p.Embalagens, [&](const TEmbalagem& e) { return e.Id == id; });
    return true;
}

bool AdicionarItemCompraDemo(const std::string& compraId, const TProdBusca& produto,
                             const TEmbalagem& embalagem, double quantidade, double preco,
                             std::string& itemId, std::string& erro) {
    using namespace ucompras_demo;
    Semear();
    TCompraDetalhe* c = AcharCompra(compraId);
    if (!c) {
        erro = "Compra não encontrada.";
        return false;
    }
    TItemCompra i;
    i.Id = NovoId("i");
    i.ProdutoId = produto.Id;
    i.Nome = produto.Nome;
    i.Unidade = produto.Unidade;
    i.EmbalagemId = embalagem.Id;
    i.EmbalagemNome = embalagem.Nome;
    i.Conteudo = !embalagem.Id.empty() && embalagem.Conteudo > 0 ? embalagem.Conteudo : 1;
    i.Quantidade = quantidade;
    i.Preco = preco;
    i.Ultima = UltimaCompraDaEmbalagem(produto, embalagem.Nome);
    itemId = i.Id;
    c->Itens.push_back(std::move(i));
    Recalcular(*c);
    return true;
}

bool AtualizarItemCompraDemo(const std::string& itemId, double quantidade, double preco,
                             double conteudo, std::string&) {
    using namespace ucompras_demo;
    Semear();
    for (TCompraDetalhe& c : Loja().Compras) {
        for (TItemCompra& i : c.Itens) {
            if (i.Id != itemId) continue;
            if (quantidade != SemMudancaCompra) i.Quantidade = std::max(quantidade, 0.0);
            if (preco != SemMudancaCompra) i.Preco = std::max(preco, 0.0);
            if (conteudo != SemMudancaCompra && conteudo > 0) i.Conteudo = conteudo;
            Recalcular(c);
            return true;
        }
    }
    return true;
}

bool TirarItemCompraDemo(const std::string& itemId, std::string&) {
    using namespace ucompras_demo;
    Semear();
    for (TCompraDetalhe& c : Loja().Compras) {
        if (std::erase_if(c.Itens, [&](const TItemCompra& i) { return i.Id == itemId; }) > 0) {
            Recalcular(c);
            break;
        }
    }
    return true;
}

bool TrocarFornecedorCompraDemo(const std::string& compraId, const std::string& fornecedorId,
                                const std::string& fornecedorNome, std::string& erro) {
    using namespace ucompras_demo;
    Semear();
    TCompraDetalhe* c = AcharCompra(compraId);
    if (!c) {
        erro = "Compra não encontrada.";
        return false;
    }
    const std::string nome(Aparar(fornecedorNome));
    c->Resumo.FornecedorId = fornecedorId;
    c->Resumo.FornecedorNome = nome.empty() ? "Sem fornecedor" : nome;
    return true;
}

bool FecharCompraDemo(const std::string& compraId, const std::string& como,
                      const std::string& forma, const std::string& vencimento, std::string& erro) {
    using namespace ucompras_demo;
    Semear();
    TCompraDetalhe* c = AcharCompra(compraId);
    if (!c) {
        erro = "Compra não encontrada.";
        return false;
    }
    if (como == "finalizada") {
        if (c->Itens.empty()) {
            erro = "Ponha pelo menos um produto antes de finalizar.";
            return false;
        }
        if (forma == "fiado" && c->Resumo.FornecedorId.empty()) {
            erro = "Compra fiado precisa de fornecedor (toque em trocar).";
            return false;
        }
    }
    c->Resumo.Status = como;
    if (como == "finalizada") {
        c->Resumo.Forma = forma;
        c->Resumo.FinalizadaEm = ObterAgoraServidor();
        if (forma == "fiado") {
            c->Resumo.Vencimento = vencimento;
            c->Resumo.Quitada = 0;
        }
    }
    return true;
}

bool HistoricoProdutoCompraDemo(const std::string& produtoId, TPontosHist& pontos, std::string&) {
    using namespace ucompras_demo;
    Semear();
    if (!Loja().Produtos.empty() && produtoId == Loja().Produtos.front().Id)
        pontos = Loja().Historico;
    return true;
}

bool CarregarSugestaoDemo(TSugestao& sugestao, std::string&) {
    using namespace ucompras_demo;
    Semear();
    sugestao = Loja().Sugestao;
    return true;
}

bool IniciarCompraSugestaoDemo(const TGrupoSug& grupo, std::string& compraId, std::string& erro) {
    using namespace ucompras_demo;
    Semear();
    if (!IniciarCompraDemo(grupo.FornecedorId, grupo.FornecedorNome, compraId, erro)) return false;
    TCompraDetalhe& c = *AcharCompra(compraId);
    // The group names its own supplier, also one the store does not hold.
    c.Resumo.FornecedorId = grupo.FornecedorId;
    c.Resumo.FornecedorNome =
        grupo.FornecedorNome.empty() ? "Sem fornecedor" : grupo.FornecedorNome;
    for (const TItemSug& s : grupo.Itens) {
        if (!(s.Quantidade > 0)) continue;
        TItemCompra i;
        i.Id = NovoId("i");
        i.ProdutoId = s.ProdutoId;
        i.Nome = s.Nome;
        i.Unidade = s.Unidade;
        if (!s.EmbalagemNome.empty()) i.EmbalagemId = "e" + s.ProdutoId;
        i.EmbalagemNome = s.EmbalagemNome;
        i.Conteudo = s.Conteudo > 0 ? s.Conteudo : 1;
        i.Quantidade = s.Quantidade;
        i.Preco = s.Preco;
        if (const TProdBusca* p = AcharProduto(s.ProdutoId))
            i.Ultima = UltimaCompraDaEmbalagem(*p, s.EmbalagemNome);
        c.Itens.push_back(std::move(i));
    }
    Recalcular(c);
    return true;
}

void DescartarDemoCompras() {
    ucompras_demo::Loja() = ucompras_demo::TLoja{};
}

bool BaixarListaCompraImpressaDemo(std::string& corpo) {
    corpo.clear();
    return false;
}

}  // namespace ov
