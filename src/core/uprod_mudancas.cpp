// Product changes: save, deletion, approval, label marks, stock moves; and the categories.

#include "core/uprod.h"

#include "core/uavisossite.h"
#include "core/unumeros.h"
#include "core/uprod_demo.h"
#include "core/uprod_interno.h"
#include "core/utexto.h"

#include <cmath>

namespace ov {

namespace {

// Used when a direct creation failed and the check left no message.
const char kSemInternetLista[] =
    "Sem internet e este computador ainda não guardou a lista de produtos.";

// The filter of one product of the signed-in company; both values encoded, so an id can
// never add conditions of its own to the query.
std::string FiltroProduto(const std::string& id) {
    // Filters by id and by the signed-in company, so a call reaches only that company's row.
    return "/rest/v1/produtos?id=eq." + CodificarUrl(id) + "&empresa_id=eq." +
           CodificarUrl(EmpresaId());
}

// The answer of a read: status 200 and JSON. Otherwise false with the server's message, or
// with "Resposta inesperada do servidor." when it is not JSON.
// Without an answer, erro is semResposta (or the HTTP client's text when that is empty).
bool LerRespostaLeitura(const TRespostaHttp& resposta, TDocumentoJson& doc, std::string& erro,
                        std::string_view semResposta = {}) {
    if (!ConferirResposta(resposta, {200}, erro, semResposta)) return false;
    if (!doc.Analisar(resposta.Corpo)) {
        erro = "Resposta inesperada do servidor.";
        return false;
    }
    return true;
}

// Appends "nome":json with no braces and a comma before every member but the first. nome is not
// escaped, and json must already be JSON text. For example, "" then ("preco", "1.5") gives
// "preco":1.5.
void AcrescentarMembro(std::string& corpo, std::string_view nome, std::string_view json) {
    if (!corpo.empty()) corpo += ',';
    corpo += '"';
    corpo += nome;
    corpo += "\":";
    corpo += json;
}

std::string TextoOuNuloProduto(std::string_view texto) {
    // Empty text is sent as JSON null rather than an empty string.
    return texto.empty() ? std::string("null") : FormatarTextoJson(texto);
}

// What a creation sends besides the members: new products start hidden from the online
// catalogue and with their price label pending.
std::string CaudaCriacao(const TProd& produto) {
    std::string cauda;
    AcrescentarMembro(cauda, "estoque", FormatarNumeroJson(produto.estoque));
    AcrescentarMembro(cauda, "empresa_id", FormatarTextoJson(EmpresaId()));
    AcrescentarMembro(cauda, "visivel_catalogo", "false");
    AcrescentarMembro(cauda, "etiqueta_pendente", "true");
    return cauda;
}

// Adds the comma only when both parts are non-empty, so an empty extras or tail leaves no stray
// comma.
std::string JuntarMembros(std::string a, std::string_view b) {
    if (!a.empty() && !b.empty()) a += ',';
    a += b;
    return a;
}

// The first product of the loaded list with that id.
size_t IndiceProduto(TCadastroProdutos& cadastro, const std::string& id) {
    // Linear scan over the loaded list. It returns npos when the id is absent, and every caller
    // checks for that.
    const TProds& registros = cadastro.Registros();
    for (size_t i = 0; i < registros.size(); ++i)
        if (registros[i].id == id) return i;
    return std::string::npos;
}

// A top-level JSON number, or a string holding one with a dot.
bool LerNumeroResposta(const std::string& resposta, double& valor) {
    valor = 0;
    TDocumentoJson doc;
    if (!doc.Analisar(resposta)) return false;
    const TElementoJson raiz = doc.Raiz();
    if (EhNumeroJson(raiz))
        valor = NumeroJson(raiz);
    else if (!raiz.is_string() || !LerNumeroTexto(TextoJson(raiz), FormatoPonto, valor))
        return false;
    // Rejects an infinite or NaN value even when it parsed.
    return std::isfinite(valor);
}

// A JSON array with at least one element.
bool ListaComElementos(const std::string& resposta) {
    size_t n = 0;
    // False both for a reply that is not an array and for an empty array.
    return uprod_interno::LerListaResposta(resposta, [&](const TElementoJson&) { ++n; }) && n > 0;
}

bool AlterarEtiquetaPendente(const std::string& id, bool pendente, std::string& erro) {
    erro.clear();
    if (EmModoDemo()) {
        MarcarEtiquetaDemo(id, pendente);
        return true;
    }
    // A PATCH with return=minimal. Both 200 and 204 count as success, since the body is not read.
    const std::string corpo = TObjetoJson().Logico("etiqueta_pendente", pendente).Json();
    return ConferirResposta(
        ChamarApiComRenovacao("PATCH", FiltroProduto(id), corpo, "return=minimal"), {200, 204},
        erro);
}

}  // namespace

// Builds the product's members with no braces and no id. Creation adds CaudaCriacao and the id,
// and an edit adds its extras, before the result is wrapped in {}.
std::string MembrosProduto(const TProd& p) {
    std::string m;
    AcrescentarMembro(m, "codigo", TextoOuNuloProduto(Aparar(p.codigo)));
    AcrescentarMembro(m, "nome", FormatarTextoJson(Aparar(p.nome)));
    AcrescentarMembro(m, "categoria_id", TextoOuNuloProduto(p.categoria_id));
    AcrescentarMembro(m, "preco", FormatarNumeroJson(p.preco));
    // A negative preco_original leaves the member out, so the server keeps its value. Otherwise it
    // is sent as a number or as null, depending on TemPrecoOriginalEscrito.
    if (p.preco_original >= 0)
        AcrescentarMembro(m, "preco_original",
                          TemPrecoOriginalEscrito(p.preco_original)
                              ? FormatarNumeroJson(p.preco_original)
                              : "null");
    AcrescentarMembro(m, "custo", p.tem_custo ? FormatarNumeroJson(p.custo) : "null");
    std::string unidade(Aparar(p.unidade_comercial));
    // Uppercases ASCII letters only, so "kg" becomes "KG" and accented bytes are unchanged.
    for (char& c : unidade)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    AcrescentarMembro(m, "unidade_comercial", FormatarTextoJson(unidade));
    AcrescentarMembro(m, "ncm", TextoOuNuloProduto(Aparar(p.ncm)));
    AcrescentarMembro(m, "vendido_por_peso", FormatarLogicoJson(p.vendido_por_peso));
    AcrescentarMembro(m, "enviar_balanca", FormatarLogicoJson(p.enviar_balanca));
    // "?" leaves validade out of the body. An empty validade is sent as null.
    if (p.validade != "?") AcrescentarMembro(m, "validade", TextoOuNuloProduto(p.validade));
    // preco_no_caixa has three states: -1 leaves it out, 1 sends true and any other value sends
    // false.
    if (p.preco_no_caixa != -1)
        AcrescentarMembro(m, "preco_no_caixa", FormatarLogicoJson(p.preco_no_caixa == 1));
    return m;
}

namespace {

// No other row of registros has this code (ignoring case); else false with the message. The
// store, when given, tells a creation still waiting in the offline queue.
bool CodigoLivre(const TProds& registros, const std::string& id, const std::string& codigo,
                 TCadastroProdutos* cadastro, std::string& erro) {
    // An empty code never conflicts, so any number of products may have no code.
    if (codigo.empty()) return true;
    for (const TProd& outro : registros) {
        // The row with the same id is the product being saved, so it is skipped.
        if (outro.id == id || !uprod_interno::IguaisSemCaixa(Aparar(outro.codigo), codigo))
            continue;
        if (cadastro && cadastro->TemCriacaoNaFila(outro.id))
            erro = "O produto \"" + outro.nome + "\" (código " + codigo +
                   ") já foi salvo neste computador e ainda está subindo para o servidor. "
                   "Procure ele na lista.";
        else
            erro = "Já existe um produto com o código " + codigo + " (" + outro.nome +
                   "). Cada código precisa ser único: use outro ou deixe em branco.";
        return false;
    }
    return true;
}

bool SalvarProdutoEm(TProd& produto, bool novo, const TProd& original, std::string& erro,
                     TSalvamentoProduto& salvamento) {
    erro.clear();
    const std::string codigo(Aparar(produto.codigo));
    const std::string nome(Aparar(produto.nome));
    // Checks run in order: name, then sign of the price, then limits. The first failure sets erro
    // and nothing is sent.
    if (nome.empty()) {
        erro = "Digite o nome do produto.";
        return false;
    }
    if (produto.preco < 0) {
        erro = "O preço não pode ser negativo.";
        return false;
    }
    // Without a cost, 0 goes to the limit check, so a stale custo value cannot fail it.
    if (!ConferirLimites({{"Preço", produto.preco},
                          {"Preço original", produto.preco_original},
                          {"Custo", produto.tem_custo ? produto.custo : 0},
                          {"Estoque", produto.estoque}},
                         erro))
        return false;

    // A change of name, code or price marks the label as pending.
    const bool etiqueta = nome != original.nome || codigo != original.codigo ||
                          std::fabs(produto.preco - original.preco) > 0.0001;
    if (EmModoDemo()) {
        // The sample catalogue stands in for the store: the same checks, then the shop.
        if (!CodigoLivre(ProdutosBuscaDemo(), produto.id, codigo, nullptr, erro)) return false;
        // Saving an edit of a product waiting for approval approves it, the same as the server
        // path below.
        if (!novo && original.aguardando_aprovacao) produto.aguardando_aprovacao = false;
        // A new product always gets its label marked as pending, and an edit does only when name,
        // code or price changed.
        return SalvarProdutoDemo(produto, novo, novo || etiqueta, erro);
    }

    TCadastroProdutos& cadastro = CadastroProdutos();
    // Duplicate codes are checked here only when the local list is available. Otherwise the code
    // is handed to ConferirResposta along with the server's reply.
    if (!codigo.empty() && cadastro.GarantirLocal() &&
        !CodigoLivre(cadastro.Registros(), produto.id, codigo, &cadastro, erro))
        return false;

    const std::string membros = MembrosProduto(produto);

    if (novo) {
        // With a local list, a creation is queued under a local id instead of being sent now. The
        // id is added to the body, so the server row keeps that id.
        if (cadastro.GarantirLocal()) {
            produto.id = NovoIdLocal();
            std::string corpo = JuntarMembros(membros, CaudaCriacao(produto));
            AcrescentarMembro(corpo, "id", FormatarTextoJson(produto.id));
            cadastro.Enfileirar(produto.id, "POST", corpo, &salvamento.ErroFila);
            // The new product enters the local list at once, before the server has it.
            cadastro.Atualizar(produto);
            salvamento.NaFila = true;
            return true;
        }
        // Without a local list, the creation goes straight to the server, and select=id with
        // return=representation sends back the new row.
        const std::string corpo = "{" + JuntarMembros(membros, CaudaCriacao(produto)) + "}";
        const TRespostaHttp r = ChamarApiComRenovacao("POST", "/rest/v1/produtos?select=id", corpo,
                                                      "return=representation");
        if (!ConferirResposta(r, {200, 201}, erro, {}, codigo)) {
            if (erro.empty()) erro = kSemInternetLista;
            return false;
        }
        std::string id;
        // Takes the id of the first element only. A reply that is not an array leaves id empty and
        // falls into the error below.
        uprod_interno::LerListaResposta(r.Corpo, [&](const TElementoJson& el) {
            if (id.empty()) id = LerTextoJson(el, "id");
        });
        if (id.empty()) {
            erro = "Não consegui criar o produto.";
            return false;
        }
        produto.id = id;
        return true;
    }

    // An edit names its product by id: without one, the filter would be "id=eq." and the
    // change could reach no row, or the wrong ones.
    if (produto.id.empty()) {
        erro =
            "Este produto está sem identificação e não pode ser alterado. Feche a ficha e "
            "abra o produto de novo pela lista.";
        return false;
    }

    std::string extras;  // what this edit adds to the members
    // Any edit of a product waiting for approval sends aguardando_aprovacao false, so saving
    // approves it.
    if (original.aguardando_aprovacao) {
        AcrescentarMembro(extras, "aguardando_aprovacao", "false");
        produto.aguardando_aprovacao = false;
    }

    // Used whenever the local list exists, and also as the fallback when a direct PATCH got no
    // answer.
    auto enfileirar = [&]() {
        if (cadastro.TemCriacaoNaFila(produto.id)) {
            // Still a creation: the whole record goes again. The creation tail already marks
            // the label as pending, so the edit's own mark is not repeated.
            std::string corpo =
                JuntarMembros(JuntarMembros(membros, extras), CaudaCriacao(produto));
            AcrescentarMembro(corpo, "id", FormatarTextoJson(produto.id));
            cadastro.Enfileirar(produto.id, "POST", corpo, &salvamento.ErroFila);
        } else {
            std::string corpo = membros;
            // The label mark is added only to a PATCH. A creation's tail always marks it.
            if (etiqueta) AcrescentarMembro(corpo, "etiqueta_pendente", "true");
            cadastro.Enfileirar(produto.id, "PATCH", JuntarMembros(corpo, extras),
                                &salvamento.ErroFila);
        }
        cadastro.Atualizar(produto);
        salvamento.NaFila = true;
        // Clears any message left by a failed direct PATCH, because the change now sits in the
        // queue and the save counts as done.
        erro.clear();
        return true;
    };

    // With a local list, edits always go through the queue and no direct PATCH is tried.
    if (cadastro.GarantirLocal()) return enfileirar();

    std::string corpo = membros;
    if (etiqueta) AcrescentarMembro(corpo, "etiqueta_pendente", "true");
    corpo = "{" + JuntarMembros(corpo, extras) + "}";
    const TRespostaHttp r =
        ChamarApiComRenovacao("PATCH", FiltroProduto(produto.id), corpo, "return=minimal");
    if (!ConferirResposta(r, {200, 204}, erro, {}, codigo)) {
        // Only a missing answer falls back to the queue. A reply the server refused returns false
        // with its message.
        if (!r.Respondeu && cadastro.GarantirLocal()) return enfileirar();
        return false;
    }
    // An older queued change of this product must not overwrite this one later.
    cadastro.TirarDaFila(produto.id);
    cadastro.Atualizar(produto);
    AvisarProdutoMudou();
    return true;
}

}  // namespace

TSalvamentoProduto SalvarProduto(TProd& produto, bool novo, const TProd& original,
                                 std::string& erro) {
    TSalvamentoProduto salvamento;
    // Ok comes from SalvarProdutoEm, while NaFila and ErroFila are filled along the way.
    salvamento.Ok = SalvarProdutoEm(produto, novo, original, erro, salvamento);
    return salvamento;
}

bool ExcluirProduto(const std::string& id, std::string& erro) {
    erro.clear();
    // An empty id gets the same permission message as a user who is not allowed.
    if (id.empty() || !PodeMexerNoCadastro()) {
        erro = "Sem permissão para excluir produto. Entre com a conta do dono ou do gerente.";
        return false;
    }
    if (EmModoDemo()) {
        ExcluirProdutoDemo(id);
        return true;
    }
    const TRespostaHttp r =
        ChamarApiComRenovacao("DELETE", FiltroProduto(id), {}, "return=representation");
    // A 409 is checked before the general check so that it gets its own message.
    if (ConferirResposta(r, {409})) {
        erro =
            "Este produto já tem vendas, notas ou outros registros ligados a ele, então o "
            "sistema não deixa excluir. Deixe ele sem estoque, ou mude o nome para não usar "
            "mais.";
        return false;
    }
    if (!ConferirResposta(r, {200, 204}, erro,
                          "Sem internet. Para excluir é preciso estar conectado."))
        return false;
    // With return=representation the reply lists the deleted rows, so an empty array means nothing
    // was deleted.
    if (ConferirResposta(r) && !ListaComElementos(r.Corpo)) {
        erro =
            "O servidor não excluiu o produto (ele pode já ter sido excluído, ou você não "
            "tem permissão).";
        return false;
    }
    RemoverProdutoLocal(id);
    return true;
}

bool AprovarProduto(const std::string& id, std::string& erro) {
    erro.clear();
    if (EmModoDemo()) return AprovarProdutoDemo(id, erro);
    TCadastroProdutos& cadastro = CadastroProdutos();
    const char kSemInternet[] = "Sem internet. Para aprovar é preciso estar conectado.";
    // The id and company filter without a path, so it can follow the select in the read below.
    const std::string filtro =
        "id=eq." + CodificarUrl(id) + "&empresa_id=eq." + CodificarUrl(EmpresaId());
    TDocumentoJson doc;
    if (!LerRespostaLeitura(
            ChamarApiComRenovacao("GET", "/rest/v1/produtos?select=preco,nome&" + filtro), doc,
            erro, kSemInternet))
        return false;
    double preco = 0;
    std::string nome;
    TListaElementosJson lista;
    // Reads the first row only. No row leaves preco at 0, and the message then says "Esse
    // produto".
    if (doc.EhLista() && doc.Raiz().get_array().get(lista) == simdjson::SUCCESS) {
        for (TElementoJson el : lista) {
            preco = LerNumeroJson(el, "preco");
            nome = LerTextoJson(el, "nome");
            break;
        }
    }
    if (!(preco > 0)) {
        erro = "\"" + (nome.empty() ? std::string("Esse produto") : nome) +
               "\" está sem preço. Defina o valor antes de aprovar: aprovado assim, ele iria "
               "para o caixa a R$ 0,00.";
        return false;
    }
    // Approval clears the waiting mark and marks the label as pending in a single PATCH.
    const std::string corpo = TObjetoJson()
                                  .Logico("aguardando_aprovacao", false)
                                  .Logico("etiqueta_pendente", true)
                                  .Json();
    if (!ConferirResposta(
            ChamarApiComRenovacao("PATCH", FiltroProduto(id), corpo, "return=minimal"), {200, 204},
            erro, kSemInternet))
        return false;
    // The local copy is changed and saved only when the list is in memory. Otherwise the next load
    // brings the change.
    if (cadastro.NaMemoria()) {
        const size_t i = IndiceProduto(cadastro, id);
        if (i != std::string::npos) {
            cadastro.Alterar(i, [](TProd& p) { p.aguardando_aprovacao = false; });
            cadastro.SalvarLocal();
        }
    }
    return true;
}

bool MarcarEtiquetaPendente(const std::string& id, std::string& erro) {
    return AlterarEtiquetaPendente(id, true, erro);
}

bool DesmarcarEtiquetaPendente(const std::string& id, std::string& erro) {
    return AlterarEtiquetaPendente(id, false, erro);
}

bool TemVariacoes(const std::string& produtoId, bool& tem, std::string& erro) {
    tem = false;
    erro.clear();
    // In demo mode no product has variations.
    if (EmModoDemo()) return true;
    const TRespostaHttp r =
        ChamarApiComRenovacao("GET", "/rest/v1/produto_variacoes?select=id&produto_id=eq." +
                                         CodificarUrl(produtoId) + "&limit=1");
    TDocumentoJson doc;
    // The parse only checks that the reply is JSON. ListaComElementos reads the body again.
    if (!LerRespostaLeitura(r, doc, erro)) return false;
    tem = ListaComElementos(r.Corpo);
    return true;
}

bool MexerEstoque(const std::string& produtoId, bool saida, double quantidade, double& novoEstoque,
                  std::string& erro) {
    novoEstoque = 0;
    erro.clear();
    // Rejects zero, negative and NaN amounts. The direction comes from saida, so quantidade stays
    // positive.
    if (!(quantidade > 0)) {
        erro = "Digite quanto chegou.";
        return false;
    }
    if (!ConferirLimites({{"Quantidade", quantidade}}, erro)) return false;
    if (EmModoDemo()) {
        if (MexerEstoqueDemo(produtoId, saida ? -quantidade : quantidade, novoEstoque)) return true;
        erro = "Este produto não está mais na lista.";
        return false;
    }
    TCadastroProdutos& cadastro = CadastroProdutos();
    // Picks the RPC by direction. The server applies the move and returns the new stock.
    const std::string caminho =
        std::string("/rest/v1/rpc/") + (saida ? "dar_saida_estoque" : "dar_entrada_estoque");
    const std::string corpo = TObjetoJson()
                                  .Texto("p_produto_id", produtoId)
                                  .Nulo("p_variacao_id")
                                  .Numero("p_quantidade", quantidade)
                                  .Json();
    const TRespostaHttp r = ChamarApiComRenovacao("POST", caminho, corpo);
    if (!ConferirResposta(r, {200, 201}, erro,
                          "Sem internet. O estoque só pode ser mexido com internet."))
        return false;
    double valor = 0;
    // The reply must be a finite number, or a string holding one with a dot.
    if (!LerNumeroResposta(r.Corpo, valor)) {
        erro = "Resposta inesperada do servidor.";
        return false;
    }
    novoEstoque = valor;
    if (cadastro.NaMemoria()) {
        const size_t i = IndiceProduto(cadastro, produtoId);
        if (i != std::string::npos) {
            // The stock from the server replaces the local value rather than adding the quantity
            // to it.
            cadastro.Alterar(i, [valor](TProd& p) { p.estoque = valor; });
            cadastro.SalvarLocal();
        }
    }
    return true;
}

bool DarEntradaEstoque(const std::string& produtoId, double quantidade, double& novoEstoque,
                       std::string& erro) {
    return MexerEstoque(produtoId, false, quantidade, novoEstoque, erro);
}

}  // namespace ov

// =============================================================================================
// Categories

namespace ov {

namespace {

std::string FiltroCategoria(const std::string& id) {
    // select=id makes a PATCH or DELETE with return=representation list the rows it touched.
    return "/rest/v1/categorias?id=eq." + CodificarUrl(id) + "&empresa_id=eq." +
           CodificarUrl(EmpresaId()) + "&select=id";
}

}  // namespace

bool CarregarCategorias(TCats& lista, std::string& erro) {
    lista.clear();
    erro.clear();
    if (EmModoDemo()) {
        lista = CategoriasDemo();
        return true;
    }
    const TRespostaHttp r =
        ChamarApiComRenovacao("GET", "/rest/v1/categorias?select=id,nome&empresa_id=eq." +
                                         CodificarUrl(EmpresaId()) + "&order=nome.asc&limit=1000");
    if (!ConferirResposta(r, {200}, erro)) return false;
    // A reply that is not an array leaves an empty list and still returns true.
    if (!uprod_interno::LerListaResposta(r.Corpo, [&](const TElementoJson& el) {
            lista.push_back({LerTextoJson(el, "id"), LerTextoJson(el, "nome")});
        }))
        lista.clear();
    return true;
}

bool CriarCategoria(const std::string& nome, std::string& id, std::string& erro) {
    id.clear();
    erro.clear();
    if (EmModoDemo()) {
        id = CriarCategoriaDemo(nome);
        return true;
    }
    const std::string corpo =
        TObjetoJson().Texto("empresa_id", EmpresaId()).Texto("nome", Aparar(nome)).Json();
    const TRespostaHttp r = ChamarApiComRenovacao("POST", "/rest/v1/categorias?select=id", corpo,
                                                  "return=representation");
    if (!ConferirResposta(r, {200, 201}, erro)) return false;
    // Takes the id of the first returned row. No row leaves id empty, which the check below
    // reports.
    uprod_interno::LerListaResposta(r.Corpo, [&](const TElementoJson& el) {
        if (id.empty()) id = LerTextoJson(el, "id");
    });
    if (id.empty()) {
        erro = "Não consegui criar a categoria.";
        return false;
    }
    return true;
}

bool RenomearCategoria(const std::string& id, const std::string& nome, std::string& erro) {
    erro.clear();
    if (EmModoDemo()) {
        RenomearCategoriaDemo(id, nome);
        return true;
    }
    const std::string corpo = TObjetoJson().Texto("nome", Aparar(nome)).Json();
    const TRespostaHttp r =
        ChamarApiComRenovacao("PATCH", FiltroCategoria(id), corpo, "return=representation");
    if (!ConferirResposta(r, {200, 204}, erro, "Sem internet.")) return false;
    // An empty array means no row was changed, which is reported as a permission refusal.
    if (ListaComElementos(r.Corpo)) return true;
    erro = "Este login não pode mudar a categoria.";
    return false;
}

bool ExcluirCategoria(const std::string& id, std::string& erro) {
    erro.clear();
    if (EmModoDemo()) {
        ExcluirCategoriaDemo(id);
        return true;
    }
    const TRespostaHttp r =
        ChamarApiComRenovacao("DELETE", FiltroCategoria(id), {}, "return=representation");
    if (!ConferirResposta(r, {200, 204}, erro, "Sem internet.")) return false;
    // As with renaming, an empty array means nothing was deleted.
    if (ListaComElementos(r.Corpo)) return true;
    erro = "Sem permissão pra excluir esta categoria.";
    return false;
}

}  // namespace ov
