// The product record, its JSON forms and the product store.

#include "core/uprod.h"

#include "core/uavisossite.h"
#include "core/ufila.h"
#include "core/uprod_demo.h"
#include "core/uprod_interno.h"
#include "core/utexto.h"

#include <atomic>

namespace ov {

namespace {

// The members a product is read from, in the order the copy file writes them.
constexpr std::array<std::string_view, 17> kMembrosProduto = {"id",
                                                              "codigo",
                                                              "nome",
                                                              "categoria_id",
                                                              "preco",
                                                              "custo",
                                                              "estoque",
                                                              "unidade_comercial",
                                                              "ncm",
                                                              "vendido_por_peso",
                                                              "enviar_balanca",
                                                              "validade_dias",
                                                              "aguardando_aprovacao",
                                                              "validade",
                                                              "preco_no_caixa",
                                                              "preco_original",
                                                              "visivel_catalogo"};
// Each name is the index of the member with the same position in kMembrosProduto, so the two lists
// must keep the same order and length; reordering one alone reads the wrong member into every
// field.
enum : size_t {
    kProdId,
    kProdCodigo,
    kProdNome,
    kProdCategoria,
    kProdPreco,
    kProdCusto,
    kProdEstoque,
    kProdUnidade,
    kProdNcm,
    kProdPorPeso,
    kProdBalanca,
    kProdValidadeDias,
    kProdAguardando,
    kProdValidade,
    kProdPrecoNoCaixa,
    kProdPrecoOriginal,
    kProdVisivel,
};

// -1 unless the member is true or false.
int32_t TriEstado(const TMembrosJson<17>& membros, size_t i) {
    bool logico = false;
    // A missing member, a null or any non-boolean value gives -1 ("not known"). A true gives 1 and
    // a false gives 0, which is how TProd keeps its three-state flags.
    if (!membros.Tem(i) || !membros.Valor(i).is_bool() ||
        membros.Valor(i).get_bool().get(logico) != simdjson::SUCCESS)
        return -1;
    return logico ? 1 : 0;
}

using cadastro::Membro;

}  // namespace

TProd LerProdutoJson(const TElementoJson& objeto) {
    // m looks up each member by its index in kMembrosProduto, so m.Tem(kProdCusto) asks whether
    // "custo" is present.
    const TMembrosJson<17> m(objeto, kMembrosProduto);
    TProd p;
    // Straight from the parsed bytes into the record; the texts many products repeat are
    // shared rather than kept once per product.
    p.id = m.VistaTexto(kProdId);
    p.codigo = m.VistaTexto(kProdCodigo);
    p.nome = m.VistaTexto(kProdNome);
    p.categoria_id = TTextoCompacto::Comum(m.VistaTexto(kProdCategoria));
    const std::string_view unidade = m.VistaTexto(kProdUnidade);
    // An empty or missing unit becomes "UN", the same default TProd has, so products read from
    // older rows still carry a unit.
    p.unidade_comercial = TTextoCompacto::Comum(unidade.empty() ? std::string_view("UN") : unidade);
    p.ncm = TTextoCompacto::Comum(m.VistaTexto(kProdNcm));
    p.preco = m.Numero(kProdPreco);
    p.estoque = m.Numero(kProdEstoque);
    // The cost counts only when the member is a JSON number. A null or a missing member leaves
    // tem_custo false, which EscreverProdutoJson writes back as null, so the copy survives a load
    // unchanged.
    if (m.Tem(kProdCusto) && EhNumeroJson(m.Valor(kProdCusto))) {
        p.custo = NumeroJson(m.Valor(kProdCusto));
        p.tem_custo = true;
    }
    p.vendido_por_peso = m.Logico(kProdPorPeso);
    p.enviar_balanca = m.Logico(kProdBalanca);
    p.aguardando_aprovacao = m.Logico(kProdAguardando);
    p.validade_dias = static_cast<int32_t>(m.Inteiro(kProdValidadeDias));
    // There are three states for validade. A missing member gives "?" (not known), a text gives
    // the date passed through CortarUtf8 with 10 (the length of yyyy-mm-dd), and anything else,
    // such as null, gives empty (no date). The writer maps each state back to the same JSON.
    if (!m.Tem(kProdValidade))
        p.validade = "?";
    else if (m.Valor(kProdValidade).is_string())
        p.validade = TTextoCompacto::Comum(CortarUtf8(m.VistaTexto(kProdValidade), 10));
    else
        p.validade.clear();
    // A missing member gives -1 (not known), a number gives the former price, and any other value,
    // such as null, gives 0 (none). This mirrors what EscreverProdutoJson writes.
    if (!m.Tem(kProdPrecoOriginal))
        p.preco_original = -1;
    else if (EhNumeroJson(m.Valor(kProdPrecoOriginal)))
        p.preco_original = NumeroJson(m.Valor(kProdPrecoOriginal));
    else
        p.preco_original = 0;
    // visivel_catalogo is read here, but EscreverProdutoJson never writes it, so the copy file
    // loses it.
    p.preco_no_caixa = TriEstado(m, kProdPrecoNoCaixa);
    p.visivel_catalogo = TriEstado(m, kProdVisivel);
    return p;
}

void EscreverProdutoJson(const TProd& p, std::string& s) {
    using E = cadastro::TEscritaRegistro;
    // The names, punctuation and literals take less than this; texts and numbers are added.
    size_t maximo = 400 + 6 * E::kMaximoNumero;
    for (const TTextoCompacto* t :
         {&p.id, &p.codigo, &p.nome, &p.categoria_id, &p.unidade_comercial, &p.ncm, &p.validade})
        maximo += E::MaximoTexto(*t);
    E e(s, maximo);
    e.Literal("{\"id\":");
    e.Texto(p.id);
    e.Literal(",\"codigo\":");
    e.Texto(p.codigo);
    e.Literal(",\"nome\":");
    e.Texto(p.nome);
    e.Literal(",\"categoria_id\":");
    // An empty category_id means no category and is written as null rather than as an empty
    // string.
    if (p.categoria_id.empty())
        e.Literal("null");
    else
        e.Texto(p.categoria_id);
    e.Literal(",\"preco\":");
    e.Numero(p.preco);
    e.Literal(",\"custo\":");
    if (p.tem_custo)
        e.Numero(p.custo);
    else
        e.Literal("null");
    e.Literal(",\"estoque\":");
    e.Numero(p.estoque);
    e.Literal(",\"unidade_comercial\":");
    e.Texto(p.unidade_comercial);
    e.Literal(",\"ncm\":");
    e.Texto(p.ncm);
    e.Literal(",\"vendido_por_peso\":");
    e.Logico(p.vendido_por_peso);
    e.Literal(",\"enviar_balanca\":");
    e.Logico(p.enviar_balanca);
    e.Literal(",\"validade_dias\":");
    e.Inteiro(p.validade_dias);
    e.Literal(",\"aguardando_aprovacao\":");
    e.Logico(p.aguardando_aprovacao);
    // When validade is "?", the member is left out, so the reader finds it missing and sets "?"
    // again. An empty value is written as null, which the reader, seeing a non-string, turns back
    // into empty.
    if (p.validade != "?") {
        e.Literal(",\"validade\":");
        if (p.validade.empty())
            e.Literal("null");
        else
            e.Texto(p.validade);
    }
    // When the value is -1, the member is omitted, and TriEstado reads a missing member back as
    // -1.
    if (p.preco_no_caixa != -1) {
        e.Literal(",\"preco_no_caixa\":");
        e.Logico(p.preco_no_caixa == 1);
    }
    // A negative value is omitted and reads back as -1. A zero, or a price too small to print, is
    // written as null and reads back as 0. For example, 0.00001 gives null.
    if (p.preco_original >= 0) {
        e.Literal(",\"preco_original\":");
        if (TemPrecoOriginalEscrito(p.preco_original))
            e.Numero(p.preco_original);
        else
            e.Literal("null");
    }
    e.Literal("}");
}

bool TemPrecoOriginalEscrito(double precoOriginal) {
    // The negated comparison also turns NaN away, along with zero and negatives.
    if (!(precoOriginal > 0)) return false;
    char texto[kMaximoNumeroJson];
    const char* fim = EscreverNumeroJsonEm(texto, precoOriginal);
    // The value counts only if its written JSON text is something other than exactly "0". A
    // positive value that prints as "0" would read back as "none", so it is treated as none from
    // the start.
    return !(fim - texto == 1 && texto[0] == '0');
}

std::string ProdutoParaJson(const TProd& produto) {
    std::string s;
    EscreverProdutoJson(produto, s);
    return s;
}

std::string TextoBuscaProduto(const TProd& produto) {
    return JuntarTextoBusca({produto.nome, produto.codigo});
}

// The rows are ordered by name ascending, and offset picks the page within that order.
std::string TTracosProduto::CaminhoPagina(const std::string& empresaCodificada, int offset) {
    return cadastro::CaminhoPagina("produtos", uprod_interno::kColunasProduto, "nome.asc",
                                   empresaCodificada, offset);
}

TCadastroProdutos& CadastroProdutos() {
    // This is a function-local static, built on the first call, so every caller shares one store.
    static TCadastroProdutos cadastro;
    return cadastro;
}

void RegistrarAposEnvioProdutos() {
    RegistrarAposEnvio(TTracosProduto::Tabela, {{}, [] { AvisarProdutoMudou(); }});
    // A refused creation leaves the local list.
    RegistrarAoRecusarCriacao(TTracosProduto::Tabela, RemoverProdutoLocal);
}

std::string CaminhoProdutosLocal() {
    return CadastroProdutos().CaminhoLocal();
}

bool ProdutosCarregados() {
    return CadastroProdutos().NaMemoria();
}

TDateTime ProdutosCarregadosEm() {
    return CadastroProdutos().CarregadosEm();
}

bool CarregarProdutos(std::string& erro) {
    // respondeu starts true, so only a load that reports no answer falls back to the copy. A
    // refusal or a broken page keeps its error and returns false.
    bool respondeu = true;
    if (CadastroProdutos().CarregarDoServidor(erro, respondeu)) return true;
    if (!respondeu && CarregarProdutosLocal()) {
        // The copy worked, so the server's failure is not reported.
        erro.clear();
        return true;
    }
    return false;
}

bool RecarregarProdutos(std::string& erro) {
    erro.clear();
    // Demo mode has no server list to reload, so the call succeeds with an empty erro.
    if (EmModoDemo()) return true;
    return CarregarProdutos(erro);
}

namespace uprod_interno {
// Stock changes on the server the list has not been read again for, counted.
std::atomic<uint64_t> MudancasNoServidor{0};
}  // namespace uprod_interno

void EstoqueMudouNoServidor() {
    // The store is invalidated so that the next search reads the list again. The counter is raised
    // so that MarcaCatalogo changes even before that reload.
    CadastroProdutos().Invalidar();
    ++uprod_interno::MudancasNoServidor;
}

uint64_t MarcaCatalogo() {
    if (EmModoDemo()) return MarcaCatalogoDemo();
    // Both only go up, so their sum changes whenever either does.
    return CadastroProdutos().Versao() + uprod_interno::MudancasNoServidor.load();
}

bool CarregarProdutosLocal() {
    return CadastroProdutos().CarregarLocal();
}

void SalvarProdutosLocal() {
    CadastroProdutos().SalvarLocal();
}

bool ListarProdutos(TProds& lista) {
    // The list is cleared first, so every false return leaves it empty.
    lista.clear();
    if (EmModoDemo()) {
        lista = ProdutosBuscaDemo();
        return true;
    }
    TCadastroProdutos& cadastro = CadastroProdutos();
    // This fills the list from the copy file when it is not yet in memory. It fails when there is
    // no list to be had.
    if (!cadastro.GarantirLocal()) return false;
    lista = cadastro.Registros();
    return true;
}

void AtualizarProdutoLocal(const TProd& produto) {
    // Demo mode writes no copy: the sample catalogue takes the product.
    if (EmModoDemo()) return GuardarProdutoDemo(produto);
    TCadastroProdutos& cadastro = CadastroProdutos();
    // Without a list there is nothing to update, so the product is dropped silently here.
    if (!cadastro.GarantirLocal()) return;
    cadastro.Atualizar(produto);
}

void RemoverProdutoLocal(const std::string& id) {
    if (EmModoDemo()) return ExcluirProdutoDemo(id);
    // This goes straight to Remover, with no GarantirLocal, so nothing happens before the list is
    // filled.
    CadastroProdutos().Remover(id);
}

int ContarPendentesFila() {
    return ContarItensFila();
}

}  // namespace ov
