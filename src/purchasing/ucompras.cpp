/*
 * Implements the purchase-list operations as JSON POSTs to one site path, each body naming its
 * action in "acao". The reply's "dado" is read into purchase, supplier, product, history and
 * suggestion structures. In demo mode each operation hands off to its Demo counterpart before any
 * request. Every operation first clears its outputs and erro, so a failure leaves them empty. The
 * readers are lenient: missing or mistyped members become empty text, 0, or 1 for contents. Date
 * parsing, unit names and price-per-content helpers support the screens that show these records.
 */
#include "purchasing/ucompras.h"

#include "core/uacaosite.h"
#include "core/uapi.h"
#include "core/uatualiza.h"
#include "core/uavisossite.h"
#include "core/uconfig.h"
#include "core/unumeros.h"
#include "core/uprod.h"
#include "core/utexto.h"
#include "purchasing/ucompras_demo.h"

#include <QString>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <initializer_list>

namespace ov {

namespace ucompras {

// Every operation posts to this one path, and the body's "acao" selects the operation.
const char* const kCaminho = "/api/pdv/compras";
// Each call may take up to 45 seconds.
constexpr int kTempoMs = 45000;
// Given to ChamarAcaoSite as the message for having no connection.
const char* const kSemInternet = "Sem internet. A lista de compra só funciona com internet.";
const char* const kValorInvalido = "Valor inválido.";

// ----- readers: numbers may come as strings, "conteudo" not above 0 is 1 -----

std::string Texto(const TElementoJson& obj, std::string_view nome) {
    return LerTextoJson(obj, nome);
}

// A number, or a string holding one with a dot; 0 otherwise.
double Numero(const TElementoJson& obj, std::string_view nome) {
    // A non-finite reading becomes 0, so NaN or infinity never reaches a structure.
    const double v = LerNumeroOuTextoJson(obj, nome);
    return std::isfinite(v) ? v : 0;
}

double Conteudo(const TElementoJson& obj) {
    // A missing, zero or negative content becomes 1, so dividing a price by it never divides by
    // zero and leaves the price as it is.
    const double v = Numero(obj, "conteudo");
    return v > 0 ? v : 1;
}

// An element that is not an object, or an absent key, yields a null element rather than an error.
TElementoJson Membro(const TElementoJson& obj, std::string_view nome) {
    simdjson::dom::object o;
    TElementoJson valor;
    if (obj.get(o) == simdjson::SUCCESS && o.at_key(nome).get(valor) == simdjson::SUCCESS)
        return valor;
    return ElementoNuloJson();
}

// A non-array yields an empty list. The elements still point into their document, so they are
// valid only while it lives.
std::vector<TElementoJson> Elementos(const TElementoJson& valor) {
    std::vector<TElementoJson> lista;
    TListaElementosJson arr;
    if (valor.get(arr) != simdjson::SUCCESS) return lista;
    for (TElementoJson e : arr)
        lista.push_back(e);
    return lista;
}

std::vector<TElementoJson> ElementosDoMembro(const TElementoJson& obj, std::string_view nome) {
    return Elementos(Membro(obj, nome));
}

TUltimaCompra LerUltimaCompra(const TElementoJson& valor) {
    TUltimaCompra u;
    // Tem stays false unless "ultima" is an object, so a null or absent member reads as no
    // previous purchase.
    if (!valor.is_object()) return u;
    u.Tem = true;
    u.Preco = Numero(valor, "preco");
    u.Conteudo = Conteudo(valor);
    u.Embalagem = Texto(valor, "embalagem");
    u.Fornecedor = Texto(valor, "fornecedor");
    u.Quando = LerDataIsoCompras(Texto(valor, "quando"));
    return u;
}

TCompraResumo LerCompraResumo(const TElementoJson& obj) {
    TCompraResumo c;
    c.Id = Texto(obj, "id");
    c.FornecedorId = Texto(obj, "fornecedorId");
    c.FornecedorNome = Texto(obj, "fornecedorNome");
    // A supplier-less purchase gets a display name.
    if (c.FornecedorNome.empty()) c.FornecedorNome = "Sem fornecedor";
    c.Status = Texto(obj, "status");
    c.Forma = Texto(obj, "forma");
    c.Vencimento = Texto(obj, "vencimento");
    c.Total = Numero(obj, "total");
    // The item count may come as a fractional number or a string and is rounded to an int.
    c.QtdItens = static_cast<int>(ArredondarInteiro(Numero(obj, "itens")));
    c.CriadoEm = LerDataIsoCompras(Texto(obj, "criadoEm"));
    c.FinalizadaEm = LerDataIsoCompras(Texto(obj, "finalizadaEm"));
    const TElementoJson quitada = Membro(obj, "quitada");
    bool b = false;
    // Quitada has three states: 1 or 0 when the member is a boolean, and -1 when it is absent or
    // of another type.
    c.Quitada = quitada.get(b) == simdjson::SUCCESS ? (b ? 1 : 0) : -1;
    return c;
}

TEmbalagem LerEmbalagem(const TElementoJson& obj) {
    TEmbalagem e;
    e.Id = Texto(obj, "id");
    e.Nome = Texto(obj, "nome");
    // Unlike items, a packaging's content is read raw, so a missing one stays 0 instead of 1.
    e.Conteudo = Numero(obj, "conteudo");
    return e;
}

TItemCompra LerItemCompra(const TElementoJson& obj) {
    TItemCompra i;
    i.Id = Texto(obj, "id");
    i.ProdutoId = Texto(obj, "produtoId");
    i.Nome = Texto(obj, "nome");
    i.Unidade = Texto(obj, "unidade");
    i.EmbalagemId = Texto(obj, "embalagemId");
    i.EmbalagemNome = Texto(obj, "embalagemNome");
    i.Conteudo = Conteudo(obj);
    i.Quantidade = Numero(obj, "quantidade");
    i.Preco = Numero(obj, "preco");
    i.Ultima = LerUltimaCompra(Membro(obj, "ultima"));
    return i;
}

TFornecedorC LerFornecedor(const TElementoJson& obj) {
    return {Texto(obj, "id"), Texto(obj, "nome"), Texto(obj, "cpfCnpj"), Texto(obj, "contato")};
}

TProdBusca LerProduto(const TElementoJson& obj) {
    TProdBusca p;
    p.Id = Texto(obj, "id");
    p.Nome = Texto(obj, "nome");
    p.Codigo = Texto(obj, "codigo");
    p.Unidade = Texto(obj, "unidade");
    p.Ultima = LerUltimaCompra(Membro(obj, "ultima"));
    simdjson::dom::object porEmb;
    // Each key of the "ultimaPorEmbalagem" object is kept as it came. UltimaCompraDaEmbalagem
    // compares these keys with a trimmed, lowercased name.
    if (Membro(obj, "ultimaPorEmbalagem").get(porEmb) == simdjson::SUCCESS) {
        for (auto [chave, valor] : porEmb)
            p.UltimaPorEmbalagem.push_back({std::string(chave), LerUltimaCompra(valor)});
    }
    for (const TElementoJson& e : ElementosDoMembro(obj, "embalagens"))
        p.Embalagens.push_back(LerEmbalagem(e));
    return p;
}

TPontoHist LerPonto(const TElementoJson& obj) {
    TPontoHist p;
    p.CompraId = Texto(obj, "compraId");
    p.Fornecedor = Texto(obj, "fornecedor");
    p.Unidade = Texto(obj, "unidade");
    p.Embalagem = Texto(obj, "embalagem");
    p.Quando = LerDataIsoCompras(Texto(obj, "quando"));
    p.Quantidade = Numero(obj, "quantidade");
    p.Preco = Numero(obj, "preco");
    p.Conteudo = Conteudo(obj);
    return p;
}

TItemSug LerItemSug(const TElementoJson& obj) {
    TItemSug i;
    i.ProdutoId = Texto(obj, "produtoId");
    i.Nome = Texto(obj, "nome");
    i.Unidade = Texto(obj, "unidade");
    i.EmbalagemId = Texto(obj, "embalagemId");
    i.EmbalagemNome = Texto(obj, "embalagemNome");
    i.PorPeso = LerLogicoJson(obj, "porPeso", false);
    // Stock counts as known only when "estoque" is a JSON number. A numeric string would not set
    // TemEstoque, and Estoque then stays 0.
    i.TemEstoque = EhNumeroJson(Membro(obj, "estoque"));
    i.PorDia = Numero(obj, "porDia");
    i.Estoque = i.TemEstoque ? Numero(obj, "estoque") : 0;
    i.Conteudo = Conteudo(obj);
    i.Preco = Numero(obj, "preco");
    return i;
}

// ----- writers -----

std::string NumeroCorpo(double valor) {
    return FormatarNumeroJsonGeral(valor);
}

// An empty list counts as all finite.
bool TodosFinitos(std::initializer_list<double> valores) {
    for (double v : valores)
        if (!std::isfinite(v)) return false;
    return true;
}

TObjetoJson Corpo(std::string_view acao) {
    return TObjetoJson().Texto("acao", acao);
}

// The site call: the envelope with its single repeat after a renewed token. dado is the
// reply's "dado" (a null element when absent), valid while raiz lives.
bool Chamar(const TObjetoJson& corpo, TDocumentoJson& raiz, TElementoJson& dado,
            std::string& erro) {
    // dado is reset first so a failed call leaves it null.
    dado = ElementoNuloJson();
    if (!ChamarAcaoSite("POST", kCaminho, corpo.Json(), kTempoMs, kSemInternet, raiz, erro))
        return false;
    // dado points into raiz, which is why callers declare raiz in the same scope and read dado
    // before it ends.
    dado = Membro(raiz.Raiz(), "dado");
    return true;
}

// A call whose reply is only its envelope.
bool ChamarSemDado(const TObjetoJson& corpo, std::string& erro) {
    TDocumentoJson raiz;
    TElementoJson dado;
    return Chamar(corpo, raiz, dado, erro);
}

// A call whose "dado" is the new record's id as a string; vazio is the text without one.
bool ChamarId(const TObjetoJson& corpo, std::string& id, const char* vazio, std::string& erro) {
    // A reply without an id string is a failure with the caller's message, even though the call
    // itself succeeded.
    TDocumentoJson raiz;
    TElementoJson dado;
    if (!Chamar(corpo, raiz, dado, erro)) return false;
    id = TextoJson(dado);
    if (id.empty()) {
        erro = vazio;
        return false;
    }
    return true;
}

// Goes through QString so non-ASCII letters such as accented ones are lowercased too.
std::string Minusculas(const std::string& texto) {
    return QString::fromUtf8(texto.data(), static_cast<qsizetype>(texto.size()))
        .toLower()
        .toStdString();
}

// A whole number of the text, 0 when the text is not all digits.
int Inteiro(std::string_view texto) {
    // For example, "07" gives 7, while "7x" and "" give 0, because the whole text must be
    // consumed.
    int v = 0;
    const auto [fim, ec] = std::from_chars(texto.data(), texto.data() + texto.size(), v);
    return ec == std::errc() && fim == texto.data() + texto.size() ? v : 0;
}

}  // namespace ucompras

// =============================================================================================
// Operations

bool ListarCompras(TComprasResumo& compras, std::string& erro) {
    using namespace ucompras;
    compras.clear();
    erro.clear();
    // Demo mode never reaches the network.
    if (EmModoDemo()) return ListarComprasDemo(compras, erro);
    TDocumentoJson raiz;
    TElementoJson dado;
    if (!Chamar(Corpo("listar"), raiz, dado, erro)) return false;
    for (const TElementoJson& e : Elementos(dado))
        compras.push_back(LerCompraResumo(e));
    return true;
}

bool ListarFornecedoresCompra(TFornecedoresC& lista, std::string& erro) {
    using namespace ucompras;
    lista.clear();
    erro.clear();
    if (EmModoDemo()) return ListarFornecedoresCompraDemo(lista, erro);
    TDocumentoJson raiz;
    TElementoJson dado;
    if (!Chamar(Corpo("fornecedores"), raiz, dado, erro)) return false;
    for (const TElementoJson& e : Elementos(dado))
        lista.push_back(LerFornecedor(e));
    return true;
}

bool CriarFornecedorCompra(const std::string& nome, const std::string& cpfCnpj,
                           const std::string& contato, const std::string& observacao,
                           TFornecedorC& fornecedor, std::string& erro) {
    using namespace ucompras;
    fornecedor = {};
    erro.clear();
    // The name is required, and its check comes before demo mode and the request. The observation
    // is trimmed as well but is sent only to the server.
    const std::string n = CopiarAparado(nome), d = CopiarAparado(cpfCnpj),
                      c = CopiarAparado(contato);
    if (n.empty()) {
        erro = "O nome do fornecedor é obrigatório.";
        return false;
    }
    if (EmModoDemo()) return CriarFornecedorCompraDemo(n, d, c, fornecedor, erro);
    TDocumentoJson raiz;
    TElementoJson dado;
    if (!Chamar(Corpo("criarFornecedor")
                    .Texto("nome", n)
                    .Texto("cpfCnpj", d)
                    .Texto("contato", c)
                    .Texto("observacao", CopiarAparado(observacao)),
                raiz, dado, erro))
        return false;
    // A reply without a supplier id counts as a failure.
    TFornecedorC lido = LerFornecedor(dado);
    if (lido.Id.empty()) {
        erro = "O servidor não devolveu o fornecedor.";
        return false;
    }
    fornecedor = std::move(lido);
    return true;
}

bool IniciarCompra(const std::string& fornecedorId, const std::string& fornecedorNome,
                   std::string& compraId, std::string& erro) {
    using namespace ucompras;
    compraId.clear();
    erro.clear();
    if (EmModoDemo()) return IniciarCompraDemo(fornecedorId, fornecedorNome, compraId, erro);
    return ChamarId(Corpo("iniciar")
                        .TextoOuNulo("fornecedorId", fornecedorId)
                        .Texto("fornecedorNome", fornecedorNome),
                    compraId, "Não consegui iniciar a compra.", erro);
}

bool CarregarCompra(const std::string& id, TCompraDetalhe& compra, std::string& erro) {
    using namespace ucompras;
    compra = {};
    erro.clear();
    if (EmModoDemo()) return CarregarCompraDemo(id, compra, erro);
    TDocumentoJson raiz;
    TElementoJson dado;
    if (!Chamar(Corpo("carregar").Texto("id", id), raiz, dado, erro)) return false;
    // A non-object "dado", such as null for an unknown id, reads as "Compra não encontrada."
    if (!dado.is_object()) {
        erro = "Compra não encontrada.";
        return false;
    }
    compra.Resumo = LerCompraResumo(dado);
    compra.Observacao = Texto(dado, "observacao");
    for (const TElementoJson& e : ElementosDoMembro(dado, "lista"))
        compra.Itens.push_back(LerItemCompra(e));
    return true;
}

bool BuscarProdutosCompra(const std::string& termo, TProdsBusca& produtos, std::string& erro) {
    using namespace ucompras;
    produtos.clear();
    erro.clear();
    const std::string t = CopiarAparado(termo);
    // A blank term succeeds with no products and makes no request.
    if (t.empty()) return true;
    if (EmModoDemo()) return BuscarProdutosCompraDemo(t, produtos, erro);
    TDocumentoJson raiz;
    TElementoJson dado;
    if (!Chamar(Corpo("buscar").Texto("termo", t), raiz, dado, erro)) return false;
    for (const TElementoJson& e : Elementos(dado))
        produtos.push_back(LerProduto(e));
    return true;
}

bool CriarEmbalagem(const std::string& produtoId, const std::string& nome, double conteudo,
                    TEmbalagem& embalagem, std::string& erro) {
    using namespace ucompras;
    embalagem = {};
    erro.clear();
    const std::string n = CopiarAparado(nome);
    // Checks run in order: name, then finiteness, then a content above 0. The first to fail sets
    // the message.
    if (n.empty()) {
        erro = "Dê um nome pra embalagem (ex.: Caixa 18 kg).";
        return false;
    }
    if (!TodosFinitos({conteudo})) {
        erro = kValorInvalido;
        return false;
    }
    if (!(conteudo > 0)) {
        erro = "Diga quanto vem na embalagem.";
        return false;
    }
    if (EmModoDemo()) return CriarEmbalagemDemo(produtoId, n, conteudo, embalagem, erro);
    TDocumentoJson raiz;
    TElementoJson dado;
    if (!Chamar(Corpo("criarEmbalagem")
                    .Texto("produtoId", produtoId)
                    .Texto("nome", n)
                    .Bruto("conteudo", NumeroCorpo(conteudo)),
                raiz, dado, erro))
        return false;
    TEmbalagem lida = LerEmbalagem(dado);
    if (lida.Id.empty()) {
        erro = "Não consegui salvar a embalagem.";
        return false;
    }
    embalagem = std::move(lida);
    return true;
}

bool DesativarEmbalagem(const std::string& id, std::string& erro) {
    using namespace ucompras;
    erro.clear();
    if (EmModoDemo()) return DesativarEmbalagemDemo(id, erro);
    return ChamarSemDado(Corpo("desativarEmbalagem").Texto("id", id), erro);
}

bool AdicionarItemCompra(const std::string& compraId, const TProdBusca& produto,
                         const TEmbalagem& embalagem, double quantidade, double preco,
                         std::string& itemId, std::string& erro) {
    using namespace ucompras;
    itemId.clear();
    erro.clear();
    // A packaging is present only when it has an id, and only then is its content checked and
    // sent. Otherwise "embalagem" is sent as null.
    const bool comEmbalagem = !embalagem.Id.empty();
    if (!TodosFinitos({quantidade, preco, comEmbalagem ? embalagem.Conteudo : 0.0})) {
        erro = kValorInvalido;
        return false;
    }
    if (EmModoDemo())
        return AdicionarItemCompraDemo(compraId, produto, embalagem, quantidade, preco, itemId,
                                       erro);
    TObjetoJson corpo = Corpo("adicionar");
    corpo.Texto("compraId", compraId)
        .Objeto("produto", TObjetoJson()
                               .Texto("id", produto.Id)
                               .Texto("nome", produto.Nome)
                               .TextoOuNulo("unidade", produto.Unidade));
    if (comEmbalagem)
        corpo.Objeto("embalagem", TObjetoJson()
                                      .Texto("id", embalagem.Id)
                                      .Texto("nome", embalagem.Nome)
                                      .Bruto("conteudo", NumeroCorpo(embalagem.Conteudo)));
    else
        corpo.Nulo("embalagem");
    corpo.Bruto("quantidade", NumeroCorpo(quantidade)).Bruto("preco", NumeroCorpo(preco));
    return ChamarId(corpo, itemId, "Não consegui pôr o item.", erro);
}

bool AtualizarItemCompra(const std::string& itemId, double quantidade, double preco,
                         double conteudo, std::string& erro) {
    using namespace ucompras;
    erro.clear();
    if (!TodosFinitos({quantidade, preco, conteudo})) {
        erro = kValorInvalido;
        return false;
    }
    if (EmModoDemo()) return AtualizarItemCompraDemo(itemId, quantidade, preco, conteudo, erro);
    TObjetoJson corpo = Corpo("atualizar");
    corpo.Texto("itemId", itemId);
    // Each value equal to SemMudancaCompra is left out of the body, so the server receives only
    // the fields that change.
    if (quantidade != SemMudancaCompra) corpo.Bruto("quantidade", NumeroCorpo(quantidade));
    if (preco != SemMudancaCompra) corpo.Bruto("preco", NumeroCorpo(preco));
    if (conteudo != SemMudancaCompra) corpo.Bruto("conteudo", NumeroCorpo(conteudo));
    return ChamarSemDado(corpo, erro);
}

bool TirarItemCompra(const std::string& itemId, std::string& erro) {
    using namespace ucompras;
    erro.clear();
    if (EmModoDemo()) return TirarItemCompraDemo(itemId, erro);
    return ChamarSemDado(Corpo("tirar").Texto("itemId", itemId), erro);
}

bool TrocarFornecedorCompra(const std::string& compraId, const std::string& fornecedorId,
                            const std::string& fornecedorNome, std::string& erro) {
    using namespace ucompras;
    erro.clear();
    if (EmModoDemo())
        return TrocarFornecedorCompraDemo(compraId, fornecedorId, fornecedorNome, erro);
    return ChamarSemDado(Corpo("trocarFornecedor")
                             .Texto("compraId", compraId)
                             .TextoOuNulo("fornecedorId", fornecedorId)
                             .Texto("fornecedorNome", fornecedorNome),
                         erro);
}

bool FecharCompra(const std::string& compraId, const std::string& como, const std::string& forma,
                  const std::string& vencimento, std::string& erro) {
    using namespace ucompras;
    erro.clear();
    if (EmModoDemo()) {
        if (!FecharCompraDemo(compraId, como, forma, vencimento, erro)) return false;
        AvisarMudancaParaAvisos();
        return true;
    }
    TObjetoJson corpo = Corpo("fechar");
    corpo.Texto("compraId", compraId).Texto("como", como);
    // Payment form and due date are sent only when non-empty.
    if (!forma.empty()) corpo.Texto("forma", forma);
    if (!vencimento.empty()) corpo.Texto("vencimento", vencimento);
    if (!ChamarSemDado(corpo, erro)) return false;
    // A finished purchase brought its goods into stock on the server: the product list is
    // read again before it shows them.
    if (como == "finalizada") EstoqueMudouNoServidor();
    AvisarMudancaParaAvisos();
    return true;
}

bool HistoricoProdutoCompra(const std::string& produtoId, TPontosHist& pontos, std::string& erro) {
    using namespace ucompras;
    pontos.clear();
    erro.clear();
    if (EmModoDemo()) return HistoricoProdutoCompraDemo(produtoId, pontos, erro);
    TDocumentoJson raiz;
    TElementoJson dado;
    if (!Chamar(Corpo("historico").Texto("produtoId", produtoId), raiz, dado, erro)) return false;
    for (const TElementoJson& e : Elementos(dado))
        pontos.push_back(LerPonto(e));
    return true;
}

bool CarregarSugestao(TSugestao& sugestao, std::string& erro) {
    using namespace ucompras;
    sugestao = {};
    erro.clear();
    if (EmModoDemo()) return CarregarSugestaoDemo(sugestao, erro);
    TDocumentoJson raiz;
    TElementoJson dado;
    if (!Chamar(Corpo("sugestao"), raiz, dado, erro)) return false;
    if (!dado.is_object()) {
        erro = "Resposta inesperada do servidor.";
        return false;
    }
    sugestao.EstoqueConfiavel = LerLogicoJson(dado, "estoqueConfiavel", false);
    // The window is rounded by ArredondarInteiro. A missing, zero or negative window becomes 14,
    // and anything above 100000 is capped there, so the int cast cannot overflow.
    const int64_t janela = ArredondarInteiro(Numero(dado, "janelaDias"));
    sugestao.JanelaDias = janela < 1 ? 14 : static_cast<int>(std::min<int64_t>(janela, 100000));
    for (const TElementoJson& g : ElementosDoMembro(dado, "grupos")) {
        TGrupoSug grupo;
        grupo.FornecedorId = Texto(g, "fornecedorId");
        grupo.FornecedorNome = Texto(g, "fornecedorNome");
        grupo.Contato = Texto(g, "contato");
        for (const TElementoJson& i : ElementosDoMembro(g, "itens"))
            grupo.Itens.push_back(LerItemSug(i));
        sugestao.Grupos.push_back(std::move(grupo));
    }
    return true;
}

bool IniciarCompraSugestao(const TGrupoSug& grupo, std::string& compraId, std::string& erro) {
    using namespace ucompras;
    compraId.clear();
    erro.clear();
    // All items are checked before demo mode or the request. Quantity must be finite everywhere,
    // while content and price are checked only for items with a quantity above 0.
    for (const TItemSug& i : grupo.Itens) {
        if (!TodosFinitos({i.Quantidade}) ||
            (i.Quantidade > 0 && !TodosFinitos({i.Conteudo, i.Preco}))) {
            erro = kValorInvalido;
            return false;
        }
    }
    if (EmModoDemo()) return IniciarCompraSugestaoDemo(grupo, compraId, erro);
    TListaJson itens;
    for (const TItemSug& i : grupo.Itens) {
        // Items with no positive quantity are not sent at all.
        if (!(i.Quantidade > 0)) continue;
        itens.Objeto(TObjetoJson()
                         .Texto("produtoId", i.ProdutoId)
                         .Texto("nome", i.Nome)
                         .TextoOuNulo("unidade", i.Unidade)
                         .TextoOuNulo("embalagemId", i.EmbalagemId)
                         .TextoOuNulo("embalagemNome", i.EmbalagemNome)
                         .Bruto("conteudo", NumeroCorpo(i.Conteudo))
                         .Bruto("quantidade", NumeroCorpo(i.Quantidade))
                         .Bruto("preco", NumeroCorpo(i.Preco)));
    }
    return ChamarId(Corpo("iniciarSugestao")
                        .TextoOuNulo("fornecedorId", grupo.FornecedorId)
                        .Texto("fornecedorNome", grupo.FornecedorNome)
                        .Lista("itens", itens),
                    compraId, "Não consegui iniciar a compra.", erro);
}

// =============================================================================================
// Dates and the unit and price rules

TDateTime LerDataIsoCompras(const std::string& texto) {
    using namespace ucompras;
    // The text is read at fixed positions: year at 0 to 3, month at 5 to 6, day at 8 to 9. Text
    // shorter than 10 characters, or any of these fields reading 0, gives 0.
    if (texto.size() < 10) return 0;
    const std::string_view t(texto);
    const int ano = Inteiro(t.substr(0, 4)), mes = Inteiro(t.substr(5, 2)),
              dia = Inteiro(t.substr(8, 2));
    if (ano == 0 || mes == 0 || dia == 0) return 0;
    // Only text longer than 18 characters carries a time, at positions 11, 14 and 17. Date-only
    // values are not shifted by the three hours below.
    const bool comHora = texto.size() > 18;
    int hora = 0, minuto = 0, segundo = 0;
    if (comHora) {
        hora = Inteiro(t.substr(11, 2));
        minuto = Inteiro(t.substr(14, 2));
        segundo = Inteiro(t.substr(17, 2));
    }
    TDateTime resultado = 0;
    if (!CodificarDataHora(ano, mes, dia, hora, minuto, segundo, 0, resultado)) return 0;
    // The server's timestamps are UTC; the shop's clock is UTC-3.
    if (comHora) resultado -= 3.0 / 24.0;
    return resultado;
}

std::string NormalizarUnidadeCompra(const std::string& unidade) {
    using namespace ucompras;
    // For example, "KG", " g " and "kgm" all become "kg", blank becomes "un", and any other unit
    // is kept lowercased, so "CX" becomes "cx".
    std::string u = Minusculas(CopiarAparado(unidade));
    if (u == "kg" || u == "g" || u == "kgm") return "kg";
    if (u.empty()) return "un";
    return u;
}

double CalcularPrecoPorConteudo(double preco, double conteudo) {
    using namespace ucompras;
    // Example: 90.00 for a content of 18 gives 5.00 per unit. A content of 0 or less returns the
    // price itself.
    return conteudo > 0 ? preco / conteudo : preco;
}

std::string FormatarUltimaCompra(const TUltimaCompra& ultima, const std::string& unidade) {
    using namespace ucompras;
    const std::string u = NormalizarUnidadeCompra(unidade);
    // Without a packaging the text is "<price>/<unit>". With one it is "<packaging> <price>
    // (<price per unit>/<unit>)", so 90.00 with content 18 in "KG" shows 5.00/kg.
    if (ultima.Embalagem.empty()) return FormatarReais(ultima.Preco) + "/" + u;
    return ultima.Embalagem + " " + FormatarReais(ultima.Preco) + " (" +
           FormatarReais(CalcularPrecoPorConteudo(ultima.Preco, ultima.Conteudo)) + "/" + u + ")";
}

TUltimaCompra UltimaCompraDaEmbalagem(const TProdBusca& produto, const std::string& embalagemNome) {
    using namespace ucompras;
    // The name is trimmed and lowercased before comparing. With no matching key, the product's
    // overall last purchase is returned.
    const std::string chave = Minusculas(CopiarAparado(embalagemNome));
    for (const TUltimaEmb& e : produto.UltimaPorEmbalagem)
        if (e.Chave == chave) return e.Ultima;
    return produto.Ultima;
}

std::string NomeFormaPagamento(const std::string& forma) {
    using namespace ucompras;
    if (forma == "dinheiro") return "Dinheiro";
    if (forma == "credito") return "Crédito";
    if (forma == "debito") return "Débito";
    if (forma == "pix") return "Pix";
    if (forma == "fiado") return "Fiado";
    // Any other code gives an empty name.
    return "";
}

bool BaixarListaCompraImpressa(std::string& corpo) {
    corpo.clear();
    if (EmModoDemo()) return BaixarListaCompraImpressaDemo(corpo);
    const std::string site = ObterConfiguracao().UrlSite;
    // With no site URL configured, this returns false without attempting a download.
    return !site.empty() && BaixarArquivo(site + "/listas/lista-de-compra-ceasa.pdf", corpo);
}

}  // namespace ov
