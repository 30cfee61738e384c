// The product record, its JSON forms and the product store.

#include "core/uprod.h"

#include "core/uavisossite.h"
#include "core/uprod_interno.h"
#include "core/utexto.h"

namespace ov {

namespace {

int32_t TriEstado(const TElementoJson& objeto, std::string_view nome) {
    TElementoJson valor;
    if (!objeto.is_object() || objeto.at_key(nome).get(valor) != simdjson::SUCCESS ||
        !valor.is_bool())
        return -1;
    bool logico = false;
    if (valor.get_bool().get(logico) != simdjson::SUCCESS) return -1;
    return logico ? 1 : 0;
}

using cadastro::Membro;

}  // namespace

TProd LerProdutoJson(const TElementoJson& objeto) {
    TProd p;
    p.id = LerTextoJson(objeto, "id");
    p.codigo = LerTextoJson(objeto, "codigo");
    p.nome = LerTextoJson(objeto, "nome");
    p.categoria_id = LerTextoJson(objeto, "categoria_id");
    p.unidade_comercial = LerTextoJson(objeto, "unidade_comercial");
    if (p.unidade_comercial.empty()) p.unidade_comercial = "UN";
    p.ncm = LerTextoJson(objeto, "ncm");
    p.preco = LerNumeroJson(objeto, "preco");
    p.estoque = LerNumeroJson(objeto, "estoque");

    TElementoJson valor;
    const bool objetoOk = objeto.is_object();
    auto membro = [&](std::string_view nome) {
        return objetoOk && objeto.at_key(nome).get(valor) == simdjson::SUCCESS;
    };
    if (membro("custo") && EhNumeroJson(valor)) {
        p.custo = NumeroJson(valor);
        p.tem_custo = true;
    }
    p.vendido_por_peso = LerLogicoJson(objeto, "vendido_por_peso");
    p.enviar_balanca = LerLogicoJson(objeto, "enviar_balanca");
    p.aguardando_aprovacao = LerLogicoJson(objeto, "aguardando_aprovacao");
    p.validade_dias = static_cast<int32_t>(LerInteiroJson(objeto, "validade_dias"));
    if (!membro("validade"))
        p.validade = "?";
    else if (valor.is_string())
        p.validade = CortarUtf8(TextoJson(valor), 10);
    else
        p.validade.clear();
    if (!membro("preco_original"))
        p.preco_original = -1;
    else if (EhNumeroJson(valor))
        p.preco_original = NumeroJson(valor);
    else
        p.preco_original = 0;
    p.preco_no_caixa = TriEstado(objeto, "preco_no_caixa");
    p.visivel_catalogo = TriEstado(objeto, "visivel_catalogo");
    return p;
}

void EscreverProdutoJson(const TProd& p, std::string& s) {
    s += '{';
    Membro(s, "id");
    s += FormatarTextoJson(p.id);
    s += ',';
    Membro(s, "codigo");
    s += FormatarTextoJson(p.codigo);
    s += ',';
    Membro(s, "nome");
    s += FormatarTextoJson(p.nome);
    s += ',';
    Membro(s, "categoria_id");
    s += p.categoria_id.empty() ? std::string("null") : FormatarTextoJson(p.categoria_id);
    s += ',';
    Membro(s, "preco");
    s += FormatarNumeroJson(p.preco);
    s += ',';
    Membro(s, "custo");
    s += p.tem_custo ? FormatarNumeroJson(p.custo) : std::string("null");
    s += ',';
    Membro(s, "estoque");
    s += FormatarNumeroJson(p.estoque);
    s += ',';
    Membro(s, "unidade_comercial");
    s += FormatarTextoJson(p.unidade_comercial);
    s += ',';
    Membro(s, "ncm");
    s += FormatarTextoJson(p.ncm);
    s += ',';
    Membro(s, "vendido_por_peso");
    s += FormatarLogicoJson(p.vendido_por_peso);
    s += ',';
    Membro(s, "enviar_balanca");
    s += FormatarLogicoJson(p.enviar_balanca);
    s += ',';
    Membro(s, "validade_dias");
    s += std::to_string(p.validade_dias);
    s += ',';
    Membro(s, "aguardando_aprovacao");
    s += FormatarLogicoJson(p.aguardando_aprovacao);
    if (p.validade != "?") {
        s += ',';
        Membro(s, "validade");
        s += p.validade.empty() ? std::string("null") : FormatarTextoJson(p.validade);
    }
    if (p.preco_no_caixa != -1) {
        s += ',';
        Membro(s, "preco_no_caixa");
        s += FormatarLogicoJson(p.preco_no_caixa == 1);
    }
    if (p.preco_original >= 0) {
        s += ',';
        Membro(s, "preco_original");
        s += p.preco_original > 0 ? FormatarNumeroJson(p.preco_original) : std::string("null");
    }
    s += '}';
}

std::string ProdutoParaJson(const TProd& produto) {
    std::string s;
    EscreverProdutoJson(produto, s);
    return s;
}

std::string TextoBuscaProduto(const TProd& produto) {
    return JuntarTextoBusca({produto.nome, produto.codigo});
}

std::string TTracosProduto::CaminhoPagina(const std::string& empresaCodificada, int offset) {
    return cadastro::CaminhoPagina("produtos", uprod_interno::kColunasProduto, "nome.asc",
                                   empresaCodificada, offset);
}

TCadastroProdutos& CadastroProdutos() {
    static TCadastroProdutos cadastro;
    return cadastro;
}

void RegistrarAposEnvioProdutos() {
    RegistrarAposEnvio(TTracosProduto::Tabela, {{}, [] { AvisarProdutoMudou(); }});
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
    bool respondeu = true;
    if (CadastroProdutos().CarregarDoServidor(erro, respondeu)) return true;
    if (!respondeu && CarregarProdutosLocal()) {
        erro.clear();
        return true;
    }
    return false;
}

bool RecarregarProdutos(std::string& erro) {
    erro.clear();
    if (EmModoDemo()) return true;
    return CarregarProdutos(erro);
}

bool CarregarProdutosLocal() {
    return CadastroProdutos().CarregarLocal();
}

void SalvarProdutosLocal() {
    CadastroProdutos().SalvarLocal();
}

bool ListarProdutos(TProds& lista) {
    lista.clear();
    TCadastroProdutos& cadastro = CadastroProdutos();
    if (!cadastro.GarantirLocal()) return false;
    lista = cadastro.Registros();
    return true;
}

void AtualizarProdutoLocal(const TProd& produto) {
    TCadastroProdutos& cadastro = CadastroProdutos();
    if (!cadastro.GarantirLocal()) return;
    cadastro.Atualizar(produto);
}

void RemoverProdutoLocal(const std::string& id) {
    CadastroProdutos().Remover(id);
}

int ContarPendentesFila() {
    return ContarItensFila();
}

}  // namespace ov
