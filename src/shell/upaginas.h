#pragma once

// The one table of the main window's destinations: every page, and the menu entries and
// start tiles that are not pages (Portal, Sair, the supplies shop). The side menu, the start
// page's tiles, the page factory, the role rules and the tests all read this table; nothing
// else lists pages. A page whose part of the program is not built yet is a TPaginaProvisoria
// that only paints its title; replacing it with the real page is a change of its row's
// factory alone.

#include "widgets/upagina.h"

#include <QString>

#include <functional>
#include <span>
#include <string>
#include <vector>

namespace ov {

// Page indices, as the main window switches them.
enum TIndicePagina : int {
    pgProdutos = 0,
    pgClientes = 1,
    pgFuncionarios = 2,
    pgVendas = 3,
    pgCaixa = 4,
    pgCaderneta = 5,
    pgConfigurar = 6,
    pgConsolidado = 7,
    pgFinanceiro = 8,
    pgRadar = 9,
    pgOrcamentos = 10,
    pgReservas = 11,
    pgIfood = 12,
    pgEstat = 13,
    pgCurvaAbc = 14,
    pgListaCompra = 15,
    pgInicio = 16,
};
inline constexpr int kQtdPaginas = 17;

// Id of the supplies-shop tile, which is not a menu entry and always shows.
inline constexpr int kBlocoCompras = 100;

// What the window offers its pages: each page keeps the callbacks it uses and ignores the
// rest. Unset callbacks are never called.
struct TServicosPagina {
    std::function<void()> AbrirPortal;  // staff and credit book
    // payables: show the credit book and open that person there
    std::function<bool(const std::string& id, const std::string& tipo)> AbrirCadernetaDe;
    // food: the product page's food price table
    std::function<void()> AlternarTabelaFood;
    std::function<void()> MudouPlataformaFood;
    std::function<void()> FecharTabelaFood;
};

// What choosing a row's menu entry or tile does.
enum class TDestino : int {
    Pagina,  // shows the row's page
    Portal,  // opens the web portal
    Sair,    // signs out
    Loja,    // opens the supplies shop on the site
};

// Which signed-in users see a row's menu entry (and so its tile).
enum class TRegraPapel : int {
    Todos,     // everyone
    Cadastro,  // users who may change the registry (PodeMexerNoCadastro)
    Opcional,  // nobody at first: its part of the program reveals it when the shop uses it
};

// What particular pages offer the window beyond the page protocol; each is set only for the
// pages that offer it. A row's Ligar fills it for the page its factory made; a page from
// another factory (a test's) has its own filled by whoever made it.
struct TGanchosPagina {
    // Opens the place of the page that a notice's destination names, after the page shows
    // (the shopping list's "sugestao").
    std::function<void(const std::string& destino)> AbrirDestino;
    // Opens a person on the page (the credit book); false when not found.
    std::function<bool(const std::string& id, const std::string& tipo)> AbrirPessoa;
    // The delivery platform the page shows (0 both, 1 iFood, 2 99Food).
    std::function<int()> Plataforma;
    // The shop's connection with the delivery platforms, as a probe or a demo scene has it.
    std::function<void(bool conectado, bool conectado99, bool podeEditar, int autorizado)>
        DefinirEstadoFood;
};
// Fills the hooks a row's page offers; it is handed whatever page the window holds for the
// row and leaves a page of another kind alone.
using TLigarPagina = void (*)(TPagina* pagina, TGanchosPagina& ganchos);

// When the window runs a page's Ativar on a show.
enum class TAtivacao : int {
    Nenhuma,         // never (the product page and the start page, which the window drives)
    AntesDaVisita,   // before the page counts as visited (so Ativar can tell the first show)
    DepoisDaVisita,  // after (the settings page always finds itself visited)
};

// What the window does with a row's page around a switch of pages and a resize, beyond the
// page protocol's hooks themselves. The window lists no page: it reads these rules. The
// orders are the row's place in each sequence (-1: not in it).
struct TRegrasPagina {
    int OrdemCriacao = -1;     // pages are created in this order, a later one above
    int OrdemSaida = -1;       // FecharPainel when another page is shown
    bool PararAoSair = false;  // and then PararAtualizacoes (a page that polls)
    int OrdemEsc = -1;         // Esc asks it to close a panel, only while it shows
    bool Reajusta = false;     // Reajustar after a resize, while it shows
    TAtivacao Ativacao = TAtivacao::Nenhuma;
    // The product page's Food price table stays open over this page, which keeps room for it
    // at its right (DefinirMargemDireita).
    bool AbrigaTabelaFood = false;
    bool RecarregaNoMinuto = false;  // the minute's quiet refresh (Recarregar) while it shows
    bool VoltaAoInicio = false;      // ten idle minutes on it lead back to the start page
    const char* Destino = nullptr;   // the notices' destination that shows it
    const char* Chave = nullptr;     // the page's name in registrations (status polls)
    TLigarPagina Ligar = nullptr;    // fills the page's TGanchosPagina
};

// Creates a row's page with the window as pai.
using TCriarPagina = TPagina* (*)(int indice, QWidget* pai, const TServicosPagina& servicos);

// One destination of the window.
struct TDescricaoPagina {
    int Indice;        // TIndicePagina; -1 for a row that is not a page
    TDestino Destino;  // Pagina exactly when Indice >= 0
    const char* Nome;  // the page's title, the menu caption and the tile's title
    // Side menu: position (the order of the entries; -1 not in the menu), icon id
    // (DesenharIconeMenu), group (1 top, 0 bottom) and who sees it.
    int PosicaoMenu;
    int Icone;
    int GrupoMenu;
    TRegraPapel Regra;
    // Start page: group (0..2 in GruposInicio's order; -1 no tile) and order within it,
    // subtitle, accent colour and the tile's own icon path (nullptr: the menu icon's). A
    // tile's id is its row's menu position, kBlocoCompras for the row without one.
    int GrupoBloco;
    int OrdemBloco;
    const char* Subtitulo;
    unsigned CorBloco;
    const char* CaminhoBloco;
    // The page reloads when it is shown again after its first visit.
    bool RecarregaNaVolta;
    // The page's factory; nullptr for rows that are not pages and for the start page, which
    // the window builds itself around its menu.
    TCriarPagina Criar;
    // What the window does with the page around switches (pages only).
    TRegrasPagina Regras = {};
};

// Every row: the pages in index order (row i is page i), then Portal, Sair and the shop.
std::span<const TDescricaoPagina> TabelaPaginas();

// Look-ups into the table; nullptr when no row matches.
const TDescricaoPagina* DescricaoPagina(int indice);
const TDescricaoPagina* DescricaoNaPosicaoMenu(int posicao);
const TDescricaoPagina* DescricaoDoBloco(int id);
// The number of menu entries (positions 0 .. n - 1).
int QuantidadeItensMenu();
// The tile id of a row: its menu position, kBlocoCompras without one; -1 without a tile.
int IdDoBloco(const TDescricaoPagina& d);
// Whether the row's menu entry shows at sign-in for a user with or without the registry
// permission.
bool VisivelNoMenu(const TDescricaoPagina& d, bool podeMexerNoCadastro);

// The pages in one of the rules' orders (&TRegrasPagina::OrdemSaida...), those without a
// place left out.
std::vector<int> PaginasNaOrdem(int TRegrasPagina::*ordem);

// The page a notice's destination shows; -1 for a destination no row names.
int PaginaDoDestino(const std::string& destino);
// The page of a registration key ("food"); -1 for a key no row has.
int PaginaDaChave(const std::string& chave);
// The page that shelters the product page's Food price table; -1 when none does.
int PaginaDaTabelaFood();

// The page's name ("Vendas", "Contas a pagar"...); empty outside 0..16.
QString NomePagina(int indice);

// =============================================================================================
// Demo scenes: what each scene number of the showcase (a demo switch names one) opens. The
// window's runner reads a row in this order: the page's hidden menu entry, the Food page's
// state, the page itself, the page's own scene, the row's extra step.

// The state a scene hands the Food page before it shows.
enum class TFoodCena : int {
    Nenhum,       // the Food page is not involved
    Conectado,    // connected, with the window's current edit permission and authorisation
    Conectando,   // not connected yet: the connect step
    Autorizando,  // connected, the authorisation step
};

// What a scene does beyond its page: the window's own widgets, or sheets of the product page.
enum class TExtraCena : int {
    Nenhum,
    AmostraProdutos,  // the product list with a sample row selected
    InicioPequeno,    // the start page at a fixed small-screen size
    CamposPix,        // the settings' input dialog with the Pix fields
    Atualizacao,      // the update pop-up
    Produtos,         // a product-page scene: the window opens the sheet, the page the rest
    TabelaFood,       // the product page's Food price table, with its in-row editor
    RolarIfood,       // the Food page scrolled, when the demo settings ask for it
};

inline constexpr int kSemCenaPagina = -1000;  // a row that plays no page scene

struct TCenaDemo {
    int Cena;                         // the scene number
    int Pagina = -1;                  // the page shown (-1: none)
    bool MostrarItem = false;         // show the page's menu entry, hidden until the shop uses it
    int CenaPagina = kSemCenaPagina;  // the page's own scene, played once it shows
    TFoodCena Food = TFoodCena::Nenhum;
    TExtraCena Extra = TExtraCena::Nenhum;
};

// Every scene, one row each. A page's index is also a scene (the page, some with a sample),
// except 11 and 12, which are customer scenes.
std::span<const TCenaDemo> TabelaCenasDemo();
// The row of a scene number; nullptr for a number no row has (nothing opens).
const TCenaDemo* ProcurarCenaDemo(int cena);

// A page not built yet: a white page with its title and a "not yet" line.
class TPaginaProvisoria : public TPagina {
    Q_OBJECT
public:
    TPaginaProvisoria(int indice, const TServicosPagina& servicos, QWidget* pai = nullptr);

    int Indice() const { return FIndice; }
    const TServicosPagina& Servicos() const { return FServicos; }

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    int FIndice;
    TServicosPagina FServicos;
};

// Creates page indice with the window as pai through its row's factory; nullptr for the
// start page and for indices without a page. Every page comes from here once.
using TFabricaPaginas =
    std::function<TPagina*(int indice, QWidget* pai, const TServicosPagina& servicos)>;
TPagina* CriarPagina(int indice, QWidget* pai, const TServicosPagina& servicos);

}  // namespace ov
