#pragma once

// The product record and the local product store: the company's whole catalogue in memory
// with its search texts, its copy in "produtos-<empresa>.json", and the paged load from the
// backend. Every operation runs on the user-interface thread.

#include "core/ucadastrolocal.h"
#include "core/utextocompacto.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ov {

// One product, fields named after the backend's columns. The whole catalogue is held in memory,
// so the texts are compact (one word each; the few values many products repeat - unit,
// category, NCM, expiry date - are shared when read from JSON); they read like std::string.
struct TProd {
    TTextoCompacto id;  // server id, or NovoIdLocal for a product created on this computer
    TTextoCompacto codigo;
    TTextoCompacto nome;
    TTextoCompacto categoria_id;  // empty: no category
    TTextoCompacto unidade_comercial = "UN";
    TTextoCompacto ncm;
    double preco = 0;
    double custo = 0;
    double estoque = 0;
    bool tem_custo = false;  // when false, custo means nothing
    bool vendido_por_peso = false;
    bool enviar_balanca = false;
    int32_t validade_dias = 0;
    bool aguardando_aprovacao = false;
    TTextoCompacto validade = "?";  // "yyyy-mm-dd"; "?" not known; empty: no date
    int32_t preco_no_caixa = -1;    // -1 not known, 0 false, 1 true
    double preco_original = -1;     // -1 not known, 0 none, > 0 the former price
    int32_t visivel_catalogo = -1;  // -1 not known, 0 hidden, 1 shown
};
using TProds = std::vector<TProd>;

// A product from a server row or an element of the copy file.
TProd LerProdutoJson(const TElementoJson& objeto);
// Whether preco_original names a former price as it is written: more than 0 once given four
// decimals. A value under 0.00005 writes as 0, which reads back as "none", so it is written as
// none from the start and the copy and the save body stay the same through a load.
bool TemPrecoOriginalEscrito(double precoOriginal);
// The product as the copy file holds it (visivel_catalogo is not kept there).
std::string ProdutoParaJson(const TProd& produto);
void EscreverProdutoJson(const TProd& produto, std::string& saida);
// JuntarTextoBusca of nome and codigo.
std::string TextoBuscaProduto(const TProd& produto);

struct TTracosProduto {
    using TRegistro = TProd;
    static constexpr const char* Prefixo = "produtos-";
    static constexpr const char* Tabela = "produtos";
    static std::string CaminhoPagina(const std::string& empresaCodificada, int offset);
    static TProd Ler(const TElementoJson& objeto) { return LerProdutoJson(objeto); }
    static void Escrever(const TProd& p, std::string& saida) { EscreverProdutoJson(p, saida); }
    static std::string TextoBusca(const TProd& p) { return TextoBuscaProduto(p); }
    static void AcrescentarBusca(const TProd& p, std::string& saida) {
        AcrescentarTextoBusca(saida, {p.nome, p.codigo});
    }
    static std::string_view Id(const TProd& p) { return p.id; }
};
using TCadastroProdutos = TCadastroLocal<TTracosProduto>;

// The store itself, for the searches and saves of the product page.
TCadastroProdutos& CadastroProdutos();
// At start-up: once a sender pass of the offline queue got product changes accepted, the site
// hears that the catalogue changed (AvisarProdutoMudou, once per pass).
void RegistrarAposEnvioProdutos();

// Data folder + "produtos-" + EmpresaId + ".json" (empty without a company).
std::string CaminhoProdutosLocal();
// The list has been filled (server or copy) for the signed-in company.
bool ProdutosCarregados();
// When it was filled, by the server clock (a copy read from disk counts 9.5 minutes old).
TDateTime ProdutosCarregadosEm();

// Loads the whole catalogue from the backend in pages of 1000; success replaces the list and
// writes the copy. Without an answer it falls back to the copy (true, empty erro, when that
// works; else false with the HTTP client's text). A refusal or a broken page fails and keeps
// the list as it was.
bool CarregarProdutos(std::string& erro);
// CarregarProdutos; does nothing in demo mode.
bool RecarregarProdutos(std::string& erro);
// Goods came into stock on the server (a purchase finished): the list is read again from the
// server by its next search.
void EstoqueMudouNoServidor();
// A mark of the catalogue the searches answer from: it changes with every change of the list
// (a load, a save, a removal, goods that came in on the server; in demo mode every change of
// the sample shop). A page that listed products under one mark lists them again under another.
uint64_t MarcaCatalogo();
// Fills the list from the copy file.
bool CarregarProdutosLocal();
// Writes the whole list to the copy; nothing without a company or a filled list. The list
// stays right when the disk refuses; the message is kept in CadastroProdutos().ErroArquivo().
void SalvarProdutosLocal();
// The whole list, filled from the copy first when needed; false and empty without a list.
bool ListarProdutos(TProds& lista);
// Puts the product into the list (replaces the first with its id, else appends) and writes
// the copy; fills the list from the copy first when needed; nothing when there is no list.
void AtualizarProdutoLocal(const TProd& produto);
// Removes every product with that id and writes the copy; nothing before the list is filled.
void RemoverProdutoLocal(const std::string& id);
// The number of changes waiting in the offline queue.
int ContarPendentesFila();

}  // namespace ov

// =============================================================================================
// Search and the lists of the product page. Everything except the pending labels reads the
// local list, so it answers offline; the search also decides when the list is fetched again.

namespace ov {

// Set by the product page: the search keeps only products waiting for approval.
extern bool FiltroAguardandoAprovacao;

// One page (at most 50) of the products matching texto, from match number inicio on; temMais
// when more remain. Matches whose code equals the query come first; when nothing matches as
// typed, a forgiving pass runs. The list is fetched from the server when it is not loaded, or
// when an empty first-page search finds it older than 10 minutes; a failed reload with an
// older list present still answers from it (true, erro holds the failure). False only when
// no list can be had.
bool BuscarProdutos(const std::string& texto, int inicio, TProds& lista, bool& temMais,
                    std::string& erro);
// The digits of the text in order without their leading zeros ("000" gives "0", no digit
// gives "").
std::string SoDigitosSemZeros(std::string_view texto);
// The first product whose trimmed code equals the typed one (ignoring case), or whose code's
// digits equal its digits once leading zeros are gone, when 6 or more digits remain.
bool BuscarProdutoPorCodigo(const std::string& codigo, TProd& produto);
// Eight digits whose first two make a chapter from 01 to 97.
bool NcmValido(std::string_view ncm);
// The products whose NCM is not valid, in list order, and their number.
int ListarProdutosSemNcm(TProds& lista);
// Days from today (server clock) to the product's expiry date; negative when expired. False
// when validade is not a real date "yyyy-mm-dd" from 2000 on.
bool CalcularDiasParaVencer(const TProd& produto, int& dias);
// The products expiring within dias days, expired ones included, by date (same date: list
// order); aVencer counts those from today on, vencidos those already past.
bool ListarProdutosAVencer(int dias, TProds& lista, int& aVencer, int& vencidos);
// The number of products waiting for approval (0 when there is no list).
int ContarAguardandoAprovacao();
// The number ListarProdutosSemNcm gives (0 when there is no list).
int ContarProdutosSemNcm();
// The counts ListarProdutosAVencer gives, without the list. These three are worked out again
// only when the list changed, not on every call.
bool ContarProdutosAVencer(int dias, int& aVencer, int& vencidos);
// The products whose price label is pending, read from the server (at most 300, by name).
bool CarregarEtiquetasPendentes(TProds& lista, std::string& erro);

}  // namespace ov

// =============================================================================================
// Product changes: save, deletion, approval, label marks, stock moves. While the local list is
// loaded every save goes through the offline write queue and into the list at once; the other
// changes need the backend and are never queued.

namespace ov {

// What a product save did. It converts to Ok, so a caller that only needs "saved?" tests it
// as a bool.
struct TSalvamentoProduto {
    bool Ok = false;
    // The change went into the offline queue (the editor says it stays on this computer until
    // it reaches the server).
    bool NaFila = false;
    // When that queued change could not be written to the queue file, the queue's message (the
    // change waits in memory and is retried); empty otherwise.
    std::string ErroFila;
    operator bool() const { return Ok; }  // NOLINT(google-explicit-constructor)
};

// The JSON members of a product save, without braces: codigo, nome, categoria_id, preco,
// preco_original (only when known), custo, unidade_comercial, ncm, vendido_por_peso,
// enviar_balanca, validade (only when known), preco_no_caixa (only when known).
std::string MembrosProduto(const TProd& produto);

// Creates (novo) or edits a product. original is the product before the edit (unused when
// creating). A creation gets its id here: a local one when it went into the queue, the
// server's on a direct creation. Saving a product that waited for approval approves it; a
// change of name, code or price marks its label as pending.
TSalvamentoProduto SalvarProduto(TProd& produto, bool novo, const TProd& original,
                                 std::string& erro);
// Deletes on the server (never queued), then from the local list.
bool ExcluirProduto(const std::string& id, std::string& erro);
// Approves a product created from a phone; refused while it has no price.
bool AprovarProduto(const std::string& id, std::string& erro);
// Puts the product's price label on the pending list, or takes it off.
bool MarcarEtiquetaPendente(const std::string& id, std::string& erro);
bool DesmarcarEtiquetaPendente(const std::string& id, std::string& erro);
// Whether the product has variations (true = the question was answered).
bool TemVariacoes(const std::string& produtoId, bool& tem, std::string& erro);
// Moves the product's own stock through the backend (an exit when saida); novoEstoque is the
// stock the server answers, also put into the local list.
bool MexerEstoque(const std::string& produtoId, bool saida, double quantidade, double& novoEstoque,
                  std::string& erro);
bool DarEntradaEstoque(const std::string& produtoId, double quantidade, double& novoEstoque,
                       std::string& erro);

}  // namespace ov

// =============================================================================================
// Categories: kept only on the backend (no local store, no queue); the list can still come
// from the response cache offline, every change needs the backend.

namespace ov {

struct TCat {
    std::string id;
    std::string nome;
};
using TCats = std::vector<TCat>;

// The shop's categories by name (at most 1000).
bool CarregarCategorias(TCats& lista, std::string& erro);
// Creates a category with the trimmed name; id is the server's.
bool CriarCategoria(const std::string& nome, std::string& id, std::string& erro);
bool RenomearCategoria(const std::string& id, const std::string& nome, std::string& erro);
bool ExcluirCategoria(const std::string& id, std::string& erro);

}  // namespace ov
