/*
 * Holds the window's destination table and its demo scene table, both constant, and answers
 * look-ups on them by page index, menu position, tile id, notice destination, registration key and
 * scene number. The first kQtdPaginas rows are the pages in index order, which a compile-time
 * check enforces, so a page index is a direct row index; every other look-up scans the table and
 * returns the first match. A page row names a factory that builds the page with the window as
 * parent and, for some pages, copies window services into the page's callbacks. A row's Ligar
 * later reads the built page back to fill the window's hooks.
 */
#include "shell/upaginas.h"

#include "analytics/uconsolidadopg.h"
#include "analytics/ucurvaabcpg.h"
#include "analytics/uestatpg.h"
#include "core/uinicializacao.h"
#include "fiscal/uradarpg.h"
#include "food/uifoodpg.h"
#include "food/ureservaspg.h"
#include "products/upaginaprodutos.h"
#include "purchasing/ufinanceiropg.h"
#include "purchasing/ulistacomprapg.h"
#include "purchasing/uorcamentopg.h"
#include "sales/ucadernetapg.h"
#include "sales/ucaixapg.h"
#include "sales/uclientespg.h"
#include "sales/ufuncionariospg.h"
#include "sales/uvendaspg.h"
#include "shell/uconfigpg.h"
#include "widgets/udesenho.h"
#include "widgets/upaleta.h"

#include <QPainter>

#include <algorithm>

namespace ov {

namespace upaginas {

// Builds the placeholder page; it keeps the index for its title and its own copy of the services.
TPagina* CriarProvisoria(int indice, QWidget* pai, const TServicosPagina& servicos) {
    return new TPaginaProvisoria(indice, servicos, pai);
}

// Every factory has the TCriarPagina signature so it fits a table row; those whose page needs
// neither the index nor the services ignore them.
TPagina* CriarEstat(int, QWidget* pai, const TServicosPagina&) {
    return new TPaginaEstat(pai);
}

TPagina* CriarCurvaAbc(int, QWidget* pai, const TServicosPagina&) {
    return new TPaginaCurvaAbc(pai);
}

TPagina* CriarConsolidado(int, QWidget* pai, const TServicosPagina&) {
    return new TPaginaConsolidado(pai);
}

TPagina* CriarRadar(int, QWidget* pai, const TServicosPagina&) {
    return new TPaginaRadar(pai);
}

TPagina* CriarOrcamentos(int, QWidget* pai, const TServicosPagina&) {
    return new TPaginaOrcamentos(pai);
}

TPagina* CriarProdutos(int, QWidget* pai, const TServicosPagina&) {
    return new TPaginaProdutos(pai);
}

TPagina* CriarCaixa(int, QWidget* pai, const TServicosPagina&) {
    return new TPaginaCaixa(pai);
}

// Wires the window's three food services into the page; a service the window left unset stays an
// empty function. The page's AoAbrirPainel hook runs the window's FecharTabelaFood.
TPagina* CriarIfood(int, QWidget* pai, const TServicosPagina& servicos) {
    auto* pagina = new TPaginaIfood(pai);
    pagina->AoAlternarTabelaFood = servicos.AlternarTabelaFood;
    pagina->AoAbrirPainel = servicos.FecharTabelaFood;
    pagina->AoMudarPlataforma = servicos.MudouPlataformaFood;
    return pagina;
}

TPagina* CriarReservas(int, QWidget* pai, const TServicosPagina&) {
    return new TPaginaReservas(pai);
}

TPagina* CriarClientes(int, QWidget* pai, const TServicosPagina&) {
    return new TPaginaClientes(pai);
}

// The staff page can ask the window to open the web portal through this callback.
TPagina* CriarFuncionarios(int, QWidget* pai, const TServicosPagina& servicos) {
    auto* pagina = new TPaginaFuncionarios(pai);
    pagina->AoAbrirPortal = servicos.AbrirPortal;
    return pagina;
}

TPagina* CriarListaCompra(int, QWidget* pai, const TServicosPagina&) {
    return new TPaginaListaCompra(pai);
}

TPagina* CriarCaderneta(int, QWidget* pai, const TServicosPagina&) {
    return new TPaginaCaderneta(pai);
}

// The payables page hands a person to the window's AbrirCadernetaDe, which shows the credit book
// and opens that person there.
TPagina* CriarFinanceiro(int, QWidget* pai, const TServicosPagina& servicos) {
    auto* pagina = new TPaginaFinanceiro(pai);
    pagina->AoAbrirPessoa = servicos.AbrirCadernetaDe;
    return pagina;
}

// The hooks of the pages that offer more than the page protocol.
void LigarCaderneta(TPagina* pagina, TGanchosPagina& ganchos) {
    // dynamic_cast gives null for a page of another class, for example a test's page, and then the
    // hooks are left untouched. The lambda holds the raw page pointer, so the hook is only valid
    // while that page lives.
    auto* caderneta = dynamic_cast<TPaginaCaderneta*>(pagina);
    if (!caderneta) return;
    ganchos.AbrirPessoa = [caderneta](const std::string& id, const std::string& tipo) {
        return caderneta->AbrirPessoaPorId(id, tipo);
    };
}

void LigarListaCompra(TPagina* pagina, TGanchosPagina& ganchos) {
    auto* lista = dynamic_cast<TPaginaListaCompra*>(pagina);
    if (!lista) return;
    // Only the "sugestao" destination opens anything; any other text is ignored.
    ganchos.AbrirDestino = [lista](const std::string& destino) {
        if (destino == "sugestao") lista->AbrirSugestao();
    };
}

void LigarIfood(TPagina* pagina, TGanchosPagina& ganchos) {
    auto* food = dynamic_cast<TPaginaIfood*>(pagina);
    if (!food) return;
    // The hook returns what the page reports: 0 both platforms, 1 or 2 for one of them.
    ganchos.Plataforma = [food] { return food->Plataforma(); };
    ganchos.DefinirEstadoFood = [food](bool conectado, bool conectado99, bool podeEditar,
                                       int autorizado) {
        food->DefinirEstadoFood(conectado, conectado99, podeEditar, autorizado);
    };
}

using enum TDestino;
using enum TRegraPapel;

// Short names for the activation column of the table below.
constexpr TAtivacao Antes = TAtivacao::AntesDaVisita;
constexpr TAtivacao Depois = TAtivacao::DepoisDaVisita;

// Tile groups: 0 "LOJA", 1 "COMPRAS E DINHEIRO", 2 "NÚMEROS E AJUSTES".
// clang-format off
constexpr TDescricaoPagina kTabela[] = {
    // Indice, Destino, Nome,
    //   PosicaoMenu, Icone, GrupoMenu, Regra,
    //   GrupoBloco, OrdemBloco, Subtitulo, CorBloco, CaminhoBloco,
    //   RecarregaNaVolta, Criar,
    //   {Regras}
    {pgProdutos, Pagina, "Produtos",  //
     0, 0, 1, Todos,                  //
     0, 0, "cadastro e preço", paleta::Azul, nullptr, false, CriarProdutos,
     {.OrdemCriacao = 0}},
    {pgClientes, Pagina, "Clientes",  //
     2, 2, 1, Todos,                  //
     0, 4, "carteira e contatos", paleta::Azul, nullptr, false, CriarClientes,
     {.OrdemCriacao = 2, .OrdemSaida = 1, .OrdemEsc = 10, .Reajusta = true, .Ativacao = Antes}},
    {pgFuncionarios, Pagina, "Funcionários",  //
     3, 3, 1, Todos,                          //
     0, 5, "equipe e acessos", paleta::Azul, nullptr, false, CriarFuncionarios,
     {.OrdemCriacao = 3, .OrdemSaida = 2, .OrdemEsc = 8, .Reajusta = true, .Ativacao = Antes}},
    {pgVendas, Pagina, "Vendas",  //
     4, 4, 1, Todos,              //
     0, 1, "do dia e do mês", 0x18A957, nullptr, true,
     [](int, QWidget* pai, const TServicosPagina&) -> TPagina* { return new TPaginaVendas(pai); },
     {.OrdemCriacao = 1, .OrdemSaida = 0, .OrdemEsc = 11, .Reajusta = true, .Ativacao = Antes,
      .RecarregaNoMinuto = true, .VoltaAoInicio = true, .Destino = "vendas"}},
    {pgCaixa, Pagina, "Caixa",  //
     5, 5, 1, Todos,            //
     0, 2, "abertura e fechamento", 0x18A957, nullptr, true, CriarCaixa,
     {.OrdemCriacao = 4, .OrdemSaida = 3, .OrdemEsc = 7, .Reajusta = true, .Ativacao = Antes,
      .RecarregaNoMinuto = true}},
    {pgCaderneta, Pagina, "Caderneta",  //
     6, 6, 1, Todos,                    //
     0, 3, "fiado dos clientes", 0xF29A1F, nullptr, true, CriarCaderneta,
     {.OrdemCriacao = 5, .OrdemSaida = 4, .OrdemEsc = 0, .Reajusta = true, .Ativacao = Antes,
      .RecarregaNoMinuto = true, .Destino = "caderneta", .Ligar = LigarCaderneta}},
    {pgConfigurar, Pagina, "Configurar",  //
     15, 15, 1, Todos,                    //
     2, 3, "impressora, balança, fiscal", 0x5B6B78, nullptr, false,
     [](int, QWidget* pai, const TServicosPagina&) -> TPagina* {
         // This Configurar row is the only one with Ativacao Depois. Its creation order, 16, is
         // the highest in the table, so this page is created last and sits above every other page.
         return new TPaginaConfigurar(pai);
     },
     {.OrdemCriacao = 16, .Reajusta = true, .Ativacao = Depois}},
    {pgConsolidado, Pagina, "Consolidado",  //
     12, 10, 1, Opcional,                   //
     2, 2, "todas as lojas juntas", 0x6E56CF, nullptr, true, CriarConsolidado,
     {.OrdemCriacao = 6, .OrdemSaida = 5, .OrdemEsc = 6, .Reajusta = true, .Ativacao = Antes,
      .VoltaAoInicio = true, .Chave = "consolidado"}},
    {pgFinanceiro, Pagina, "Contas a pagar",  //
     8, 8, 1, Todos,                          //
     1, 1, "boletos e vencimentos", 0xE5484D, nullptr, true, CriarFinanceiro,
     {.OrdemCriacao = 7, .OrdemSaida = 6, .OrdemEsc = 5, .Reajusta = true, .Ativacao = Antes,
      .Destino = "contas"}},
    {pgRadar, Pagina, "Radar de notas",  //
     11, 9, 1, Opcional,                 //
     1, 3, "notas emitidas pra loja", 0x6E56CF, nullptr, false, CriarRadar,
     {.OrdemCriacao = 8, .OrdemSaida = 7, .OrdemEsc = 4, .Reajusta = true, .Ativacao = Antes,
      .VoltaAoInicio = true, .Destino = "radar", .Chave = "radar"}},
    {pgOrcamentos, Pagina, "Orçamentos",  //
     7, 7, 1, Todos,                      //
     1, 2, "propostas pro cliente", 0x6E56CF, nullptr, true, CriarOrcamentos,
     {.OrdemCriacao = 9, .OrdemSaida = 8, .OrdemEsc = 2, .Reajusta = true, .Ativacao = Antes}},
    {pgReservas, Pagina, "Reservas",  //
     13, 11, 1, Opcional,             //
     1, 5, "mesas do salão", 0x5B6B78, nullptr, false, CriarReservas,
     {.OrdemCriacao = 10, .OrdemSaida = 9, .Ativacao = Antes, .Chave = "reservas"}},
    {pgIfood, Pagina, "Food",  //
     14, 12, 1, Opcional,      //
     1, 4, "iFood e 99", 0xE5484D,
     "M4 11h16l-1.5 8.5a2 2 0 0 1-2 1.5h-9a2 2 0 0 1-2-1.5zM8 11V7a4 4 0 0 1 8 0v4", false,
     CriarIfood,
     {.OrdemCriacao = 11, .OrdemSaida = 10, .PararAoSair = true, .OrdemEsc = 3, .Reajusta = true,
      .Ativacao = Antes, .AbrigaTabelaFood = true, .Chave = "food",
      .Ligar = LigarIfood}},
    {pgEstat, Pagina, "Estatísticas",  //
     9, 13, 1, Cadastro,               //
     2, 0, "como a loja está indo", paleta::Azul, nullptr, true, CriarEstat,
     {.OrdemCriacao = 12, .OrdemSaida = 11, .OrdemEsc = 9, .Reajusta = true, .Ativacao = Antes,
      .VoltaAoInicio = true}},
    {pgCurvaAbc, Pagina, "Curva ABC",  //
     10, 14, 1, Cadastro,              //
     2, 1, "o que mais vende", paleta::Azul, nullptr, true, CriarCurvaAbc,
     {.OrdemCriacao = 15, .OrdemSaida = 12, .Reajusta = true, .Ativacao = Antes,
      .VoltaAoInicio = true}},
    {pgListaCompra, Pagina, "Lista compra",  //
     1, 1, 1, Cadastro,                      //
     1, 0, "o que repor", 0xF29A1F, nullptr, true, CriarListaCompra,
     {.OrdemCriacao = 13, .OrdemSaida = 13, .OrdemEsc = 1, .Reajusta = true, .Ativacao = Antes,
      .Destino = "sugestao", .Ligar = LigarListaCompra}},
    {pgInicio, Pagina, "Início",  //
     -1, -1, 1, Todos,            //
     -1, 0, nullptr, 0, nullptr, false, nullptr,
     {.OrdemCriacao = 14}},
    {-1, Portal, "Portal",  //
     16, 16, 0, Todos,      //
     2, 4, "abre o site", 0x5B6B78,
     "M14 4h6v6M20 4l-9 9M18 14v5a1 1 0 0 1-1 1H5a1 1 0 0 1-1-1V7a1 1 0 0 1 1-1h5", false, nullptr},
    {-1, Sair, "Sair",  //
     17, 17, 0, Todos,  //
     -1, 0, nullptr, 0, nullptr, false, nullptr},
    {-1, Loja, "Compras",  //
     -1, -1, 1, Todos,     //
     1, 6, "suprimentos", paleta::Azul,
     "M4 9h16l-1.2 10.3a2 2 0 0 1-2 1.7H7.2a2 2 0 0 1-2-1.7zM8 12V7a4 4 0 0 1 8 0v5", false,
     nullptr},
};
// clang-format on

// Row i is page i: look-ups by index need no search.
constexpr bool PaginasEmOrdem() {
    // Row i must be page i with Destino Pagina, and every later row must be -1 and not a page.
    // Swapping the Vendas and Caixa rows would put Indice 4 in row 3 and stop the build.
    for (int i = 0; i < kQtdPaginas; ++i)
        if (kTabela[i].Indice != i || kTabela[i].Destino != Pagina) return false;
    for (std::size_t i = kQtdPaginas; i < std::size(kTabela); ++i)
        if (kTabela[i].Indice != -1 || kTabela[i].Destino == Pagina) return false;
    return true;
}
// DescricaoPagina and the PaginasNaOrdem loops index kTabela directly by page number, and they
// depend on this check holding.
static_assert(PaginasEmOrdem(), "the pages come first, in index order");

}  // namespace upaginas

namespace upaginas {

// Short names for the table below.
constexpr TFoodCena Conectado = TFoodCena::Conectado;
// These let kCenas name Food states and extra steps without the enum prefix.
constexpr TFoodCena Conectando = TFoodCena::Conectando;
constexpr TFoodCena Autorizando = TFoodCena::Autorizando;
constexpr TExtraCena AmostraProdutos = TExtraCena::AmostraProdutos;
constexpr TExtraCena InicioPequeno = TExtraCena::InicioPequeno;
constexpr TExtraCena CamposPix = TExtraCena::CamposPix;
constexpr TExtraCena Atualizacao = TExtraCena::Atualizacao;
constexpr TExtraCena Produtos = TExtraCena::Produtos;
constexpr TExtraCena TabelaFood = TExtraCena::TabelaFood;
constexpr TExtraCena RolarIfood = TExtraCena::RolarIfood;

// Grouped by page; the numbers are the demo switches' (see the start-up plan).
// clang-format off
constexpr TCenaDemo kCenas[] = {
    // The pages themselves; products, customers, staff, sales and the till with a sample.
    {.Cena = pgProdutos, .Pagina = pgProdutos, .Extra = AmostraProdutos},
    {.Cena = pgClientes, .Pagina = pgClientes, .CenaPagina = pgClientes},
    {.Cena = pgFuncionarios, .Pagina = pgFuncionarios, .CenaPagina = pgFuncionarios},
    {.Cena = pgVendas, .Pagina = pgVendas, .CenaPagina = pgVendas},
    {.Cena = pgCaixa, .Pagina = pgCaixa, .CenaPagina = pgCaixa},
    {.Cena = pgCaderneta, .Pagina = pgCaderneta, .CenaPagina = pgCaderneta},
    {.Cena = pgConfigurar, .Pagina = pgConfigurar},
    {.Cena = pgConsolidado, .Pagina = pgConsolidado},
    {.Cena = pgFinanceiro, .Pagina = pgFinanceiro},
    {.Cena = pgRadar, .Pagina = pgRadar},
    {.Cena = pgOrcamentos, .Pagina = pgOrcamentos},
    {.Cena = pgEstat, .Pagina = pgEstat},
    {.Cena = pgCurvaAbc, .Pagina = pgCurvaAbc},
    {.Cena = pgListaCompra, .Pagina = pgListaCompra},
    {.Cena = pgInicio, .Pagina = pgInicio},
    // Sales, customers, staff.
    {.Cena = 183, .Pagina = pgVendas, .CenaPagina = 183},
    {.Cena = 33, .Pagina = pgVendas, .CenaPagina = 33},
    {.Cena = 11, .Pagina = pgClientes},
    {.Cena = 12, .Pagina = pgClientes, .CenaPagina = 12},
    {.Cena = 22, .Pagina = pgFuncionarios},
    {.Cena = 23, .Pagina = pgFuncionarios, .CenaPagina = 23},
    {.Cena = 222, .Pagina = pgFuncionarios, .CenaPagina = 222},
    // Till and credit book. 60 would be step 5, the credit book's page scene: it goes by its
    // own number.
    {.Cena = 44, .Pagina = pgCaixa, .CenaPagina = 44},
    {.Cena = 88, .Pagina = pgCaixa, .CenaPagina = 88},
    {.Cena = 55, .Pagina = pgCaderneta},
    {.Cena = 56, .Pagina = pgCaderneta, .CenaPagina = 1},
    {.Cena = 57, .Pagina = pgCaderneta, .CenaPagina = 2},
    {.Cena = 58, .Pagina = pgCaderneta, .CenaPagina = 3},
    {.Cena = 59, .Pagina = pgCaderneta, .CenaPagina = 4},
    {.Cena = 60, .Pagina = pgCaderneta, .CenaPagina = 60},
    // Start page, settings, the update pop-up.
    {.Cena = 161, .Pagina = pgInicio},
    {.Cena = 162, .Pagina = pgInicio, .Extra = InicioPequeno},
    {.Cena = 121, .Pagina = pgConfigurar, .Extra = CamposPix},
    // Settings at one section: the scene of the page is the section's order.
    {.Cena = 171, .Pagina = pgConfigurar, .CenaPagina = 30},
    {.Cena = 172, .Pagina = pgConfigurar, .CenaPagina = 50},
    {.Cena = 108, .Extra = Atualizacao},
    // Quotes, payables, notes radar, all shops.
    {.Cena = 101, .Pagina = pgOrcamentos},
    {.Cena = 99, .Pagina = pgOrcamentos, .CenaPagina = 1},
    {.Cena = 100, .Pagina = pgOrcamentos, .CenaPagina = 2},
    {.Cena = 93, .Pagina = pgFinanceiro, .CenaPagina = 1},
    {.Cena = 94, .Pagina = pgFinanceiro, .CenaPagina = 2},
    {.Cena = 95, .Pagina = pgFinanceiro, .CenaPagina = 3},
    {.Cena = 96, .Pagina = pgRadar, .MostrarItem = true},
    {.Cena = 97, .Pagina = pgRadar, .MostrarItem = true, .CenaPagina = 1},
    {.Cena = 98, .Pagina = pgRadar, .MostrarItem = true, .CenaPagina = 2},
    {.Cena = 89, .Pagina = pgRadar, .MostrarItem = true, .CenaPagina = 3},
    {.Cena = 90, .Pagina = pgConsolidado, .MostrarItem = true, .CenaPagina = 3},
    {.Cena = 91, .Pagina = pgConsolidado, .MostrarItem = true, .CenaPagina = 1},
    {.Cena = 92, .Pagina = pgConsolidado, .MostrarItem = true, .CenaPagina = 2},
    // Shopping list, ABC curve, statistics (the sheets take their demo settings themselves).
    {.Cena = 140, .Pagina = pgListaCompra},
    {.Cena = 141, .Pagina = pgListaCompra, .CenaPagina = 141},
    {.Cena = 142, .Pagina = pgListaCompra, .CenaPagina = 142},
    {.Cena = 130, .Pagina = pgCurvaAbc, .CenaPagina = 130},
    {.Cena = 132, .Pagina = pgEstat, .CenaPagina = 132},
    // Reservations and Food.
    {.Cena = 107, .Pagina = pgReservas, .MostrarItem = true},
    {.Cena = 109, .Pagina = pgIfood, .MostrarItem = true, .Food = Conectado, .Extra = RolarIfood},
    {.Cena = 110, .Pagina = pgIfood, .MostrarItem = true, .CenaPagina = 1, .Food = Conectado,
     .Extra = RolarIfood},
    {.Cena = 111, .Pagina = pgIfood, .MostrarItem = true, .CenaPagina = 2, .Food = Conectado,
     .Extra = RolarIfood},
    {.Cena = 112, .Pagina = pgIfood, .MostrarItem = true, .CenaPagina = 3, .Food = Conectado,
     .Extra = RolarIfood},
    {.Cena = 113, .Pagina = pgIfood, .MostrarItem = true, .CenaPagina = 4, .Food = Conectado,
     .Extra = RolarIfood},
    {.Cena = 114, .Pagina = pgIfood, .MostrarItem = true, .Food = Conectado, .Extra = TabelaFood},
    {.Cena = 150, .Pagina = pgIfood, .MostrarItem = true, .CenaPagina = 5, .Food = Conectado},
    {.Cena = 151, .Pagina = pgIfood, .MostrarItem = true, .CenaPagina = 6, .Food = Conectado},
    {.Cena = 152, .Pagina = pgIfood, .MostrarItem = true, .CenaPagina = 7, .Food = Conectado},
    {.Cena = 156, .Pagina = pgIfood, .MostrarItem = true, .CenaPagina = 11, .Food = Conectado},
    {.Cena = 155, .Pagina = pgIfood, .MostrarItem = true, .CenaPagina = 8, .Food = Conectado},
    {.Cena = 153, .Pagina = pgIfood, .MostrarItem = true, .Food = Conectando},
    {.Cena = 154, .Pagina = pgIfood, .MostrarItem = true, .Food = Autorizando},
    // Products: the dialog, the sheets, the form and list scenes, the categories.
    {.Cena = 120, .Extra = Produtos},
    {.Cena = 102, .Extra = Produtos},
    {.Cena = 103, .Extra = Produtos},
    {.Cena = 104, .Extra = Produtos},
    {.Cena = 105, .Extra = Produtos},
    {.Cena = 106, .Extra = Produtos},
    {.Cena = 115, .Extra = Produtos},
    {.Cena = 116, .Extra = Produtos},
    {.Cena = 117, .Extra = Produtos},
    {.Cena = 118, .Extra = Produtos},
    {.Cena = 119, .Extra = Produtos},
    {.Cena = 77, .Extra = Produtos},
    {.Cena = 78, .Extra = Produtos},
    {.Cena = 79, .Extra = Produtos},
    {.Cena = 80, .Extra = Produtos},
    {.Cena = 81, .Extra = Produtos},
    {.Cena = kCenaCategorias, .Extra = Produtos},
};
// clang-format on

}  // namespace upaginas

// The span covers the static table, so it stays valid for the whole run.
std::span<const TCenaDemo> TabelaCenasDemo() {
    return upaginas::kCenas;
}

// Linear scan for the first row with that number, returning a pointer into the static table. Scene
// 11 finds the row {11, pgClientes}, not the Reservas page whose index is 11. Scene 56 shows the
// credit book and plays its page scene 1.
const TCenaDemo* ProcurarCenaDemo(int cena) {
    for (const TCenaDemo& c : upaginas::kCenas)
        if (c.Cena == cena) return &c;
    return nullptr;
}

// Includes the three rows after the pages (Portal, Sair, the shop), so callers that want pages
// only must stop at kQtdPaginas or check Indice.
std::span<const TDescricaoPagina> TabelaPaginas() {
    return upaginas::kTabela;
}

// A direct index, valid only because the rows are in page order. Index 16 gives the Início row; -1
// or 17 give nullptr.
const TDescricaoPagina* DescricaoPagina(int indice) {
    if (indice < 0 || indice >= kQtdPaginas) return nullptr;
    return &upaginas::kTabela[indice];
}

// A negative position is rejected first, because Início and the shop row carry -1 and a scan would
// match them. The positions in the table are distinct, so position 12 finds only Consolidado.
const TDescricaoPagina* DescricaoNaPosicaoMenu(int posicao) {
    if (posicao < 0) return nullptr;
    for (const TDescricaoPagina& d : upaginas::kTabela)
        if (d.PosicaoMenu == posicao) return &d;
    return nullptr;
}

// A negative id is rejected because IdDoBloco returns -1 for rows without a tile (Início, Sair).
// Id 100 finds the shop row, whose menu position is -1 and whose tile group is 1.
const TDescricaoPagina* DescricaoDoBloco(int id) {
    if (id < 0) return nullptr;
    for (const TDescricaoPagina& d : upaginas::kTabela)
        if (IdDoBloco(d) == id) return &d;
    return nullptr;
}

// The highest position plus one; rows with -1 add nothing. Sair has the highest position, 17, so
// the result is 18, and every position from 0 to 17 has a row.
int QuantidadeItensMenu() {
    int n = 0;
    for (const TDescricaoPagina& d : upaginas::kTabela)
        n = std::max(n, d.PosicaoMenu + 1);
    return n;
}

// A row with no tile group gets -1. Otherwise its menu position is the id: Portal, in group 2 at
// position 16, has tile id 16, and the shop row, with no position, gets kBlocoCompras.
int IdDoBloco(const TDescricaoPagina& d) {
    if (d.GrupoBloco < 0) return -1;
    return d.PosicaoMenu >= 0 ? d.PosicaoMenu : kBlocoCompras;
}

// An Opcional entry is hidden at sign-in whatever the permission; something else must reveal it.
// The return after the switch covers a value outside the three cases.
bool VisivelNoMenu(const TDescricaoPagina& d, bool podeMexerNoCadastro) {
    switch (d.Regra) {
        case TRegraPapel::Todos:
            return true;
        case TRegraPapel::Cadastro:
            return podeMexerNoCadastro;
        case TRegraPapel::Opcional:
            return false;
    }
    return false;
}

// The member pointer picks which order field to read. Pages at -1 are skipped, and sorting (place,
// page) pairs breaks equal places by page index. For &TRegrasPagina::OrdemSaida this gives Vendas,
// Clientes, Funcionários, Caixa, Caderneta, then Consolidado through Lista compra, 14 pages,
// leaving out Produtos, Configurar and Início.
std::vector<int> PaginasNaOrdem(int TRegrasPagina::*ordem) {
    std::vector<std::pair<int, int>> lugares;
    for (int i = 0; i < kQtdPaginas; ++i) {
        const int lugar = upaginas::kTabela[i].Regras.*ordem;
        if (lugar >= 0) lugares.emplace_back(lugar, i);
    }
    std::sort(lugares.begin(), lugares.end());
    std::vector<int> paginas;
    paginas.reserve(lugares.size());
    for (const auto& [lugar, pagina] : lugares)
        paginas.push_back(pagina);
    return paginas;
}

// Only page rows are scanned, and rows with no destination are skipped. "contas" gives 8 (Contas a
// pagar) and "sugestao" gives 15; an unknown text gives -1.
int PaginaDoDestino(const std::string& destino) {
    for (int i = 0; i < kQtdPaginas; ++i) {
        const char* nome = upaginas::kTabela[i].Regras.Destino;
        if (nome && destino == nome) return i;
    }
    return -1;
}

// Same scan over Chave: "food" gives 12 and "radar" gives 9.
int PaginaDaChave(const std::string& chave) {
    for (int i = 0; i < kQtdPaginas; ++i) {
        const char* nome = upaginas::kTabela[i].Regras.Chave;
        if (nome && chave == nome) return i;
    }
    return -1;
}

// The first page row flagged AbrigaTabelaFood; in this table only the Food row is, so the result
// is 12.
int PaginaDaTabelaFood() {
    for (int i = 0; i < kQtdPaginas; ++i)
        if (upaginas::kTabela[i].Regras.AbrigaTabelaFood) return i;
    return -1;
}

// Nome is UTF-8 text, converted here so accented names such as "Funcionários" come through; an
// out-of-range index gives an empty QString.
QString NomePagina(int indice) {
    const TDescricaoPagina* d = DescricaoPagina(indice);
    return d ? QString::fromUtf8(d->Nome) : QString();
}

// The title is set before any paint. The opaque flag fits paintEvent, which fills the whole rect,
// so Qt need not clear the background first.
TPaginaProvisoria::TPaginaProvisoria(int indice, const TServicosPagina& servicos, QWidget* pai)
    : TPagina(pai), FIndice(indice), FServicos(servicos) {
    DefinirTitulo(NomePagina(indice));
    setAttribute(Qt::WA_OpaquePaintEvent, true);
}

// Both lines are drawn inset 32 px on each side: the title at y 24 in the 24-point dark font, then
// the grey 14-point line at y 62.
void TPaginaProvisoria::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    UsarFonte(p, 24, 1, CorRGB(0x1F2937));
    p.drawText(QRect(32, 24, width() - 64, 34), Qt::AlignLeft | Qt::AlignVCenter, Titulo());
    UsarFonte(p, 14, 0, CorRGB(0x808080));
    p.drawText(QRect(32, 62, width() - 64, 22), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Esta tela chega numa próxima versão do Orvalis."));
}

// Returns nullptr for an index outside the pages and for a row with no factory (Início); otherwise
// the row's factory builds the page with pai and the services.
TPagina* CriarPagina(int indice, QWidget* pai, const TServicosPagina& servicos) {
    const TDescricaoPagina* d = DescricaoPagina(indice);
    if (!d || !d->Criar) return nullptr;
    return d->Criar(indice, pai, servicos);
}

}  // namespace ov
