#include "shell/upaginas.h"

#include "analytics/uconsolidadopg.h"
#include "analytics/ucurvaabcpg.h"
#include "analytics/uestatpg.h"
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

TPagina* CriarProvisoria(int indice, QWidget* pai, const TServicosPagina& servicos) {
    return new TPaginaProvisoria(indice, servicos, pai);
}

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

TPagina* CriarFinanceiro(int, QWidget* pai, const TServicosPagina& servicos) {
    auto* pagina = new TPaginaFinanceiro(pai);
    pagina->AoAbrirPessoa = servicos.AbrirCadernetaDe;
    return pagina;
}

using enum TDestino;
using enum TRegraPapel;

// Tile groups: 0 "LOJA", 1 "COMPRAS E DINHEIRO", 2 "NÚMEROS E AJUSTES".
constexpr TDescricaoPagina kTabela[] = {
    // Indice, Destino, Nome,
    //   PosicaoMenu, Icone, GrupoMenu, Regra,
    //   GrupoBloco, OrdemBloco, Subtitulo, CorBloco, CaminhoBloco,
    //   RecarregaNaVolta, Criar
    {pgProdutos, Pagina, "Produtos",  //
     0, 0, 1, Todos,                  //
     0, 0, "cadastro e preço", paleta::Azul, nullptr, false, CriarProdutos},
    {pgClientes, Pagina, "Clientes",  //
     2, 2, 1, Todos,                  //
     0, 4, "carteira e contatos", paleta::Azul, nullptr, false, CriarClientes},
    {pgFuncionarios, Pagina, "Funcionários",  //
     3, 3, 1, Todos,                          //
     0, 5, "equipe e acessos", paleta::Azul, nullptr, false, CriarFuncionarios},
    {pgVendas, Pagina, "Vendas",  //
     4, 4, 1, Todos,              //
     0, 1, "do dia e do mês", 0x18A957, nullptr, true,
     [](int, QWidget* pai, const TServicosPagina&) -> TPagina* { return new TPaginaVendas(pai); }},
    {pgCaixa, Pagina, "Caixa",  //
     5, 5, 1, Todos,            //
     0, 2, "abertura e fechamento", 0x18A957, nullptr, true, CriarCaixa},
    {pgCaderneta, Pagina, "Caderneta",  //
     6, 6, 1, Todos,                    //
     0, 3, "fiado dos clientes", 0xF29A1F, nullptr, true, CriarCaderneta},
    {pgConfigurar, Pagina, "Configurar",  //
     15, 15, 1, Todos,                    //
     2, 3, "impressora, balança, fiscal", 0x5B6B78, nullptr, false,
     [](int, QWidget* pai, const TServicosPagina&) -> TPagina* {
         return new TPaginaConfigurar(pai);
     }},
    {pgConsolidado, Pagina, "Consolidado",  //
     12, 10, 1, Opcional,                   //
     2, 2, "todas as lojas juntas", 0x6E56CF, nullptr, true, CriarConsolidado},
    {pgFinanceiro, Pagina, "Contas a pagar",  //
     8, 8, 1, Todos,                          //
     1, 1, "boletos e vencimentos", 0xE5484D, nullptr, true, CriarFinanceiro},
    {pgRadar, Pagina, "Radar de notas",  //
     11, 9, 1, Opcional,                 //
     1, 3, "notas emitidas pra loja", 0x6E56CF, nullptr, false, CriarRadar},
    {pgOrcamentos, Pagina, "Orçamentos",  //
     7, 7, 1, Todos,                      //
     1, 2, "propostas pro cliente", 0x6E56CF, nullptr, true, CriarOrcamentos},
    {pgReservas, Pagina, "Reservas",  //
     13, 11, 1, Opcional,             //
     1, 5, "mesas do salão", 0x5B6B78, nullptr, false, CriarReservas},
    {pgIfood, Pagina, "Food",  //
     14, 12, 1, Opcional,      //
     1, 4, "iFood e 99", 0xE5484D,
     "M4 11h16l-1.5 8.5a2 2 0 0 1-2 1.5h-9a2 2 0 0 1-2-1.5zM8 11V7a4 4 0 0 1 8 0v4", false,
     CriarIfood},
    {pgEstat, Pagina, "Estatísticas",  //
     9, 13, 1, Cadastro,               //
     2, 0, "como a loja está indo", paleta::Azul, nullptr, true, CriarEstat},
    {pgCurvaAbc, Pagina, "Curva ABC",  //
     10, 14, 1, Cadastro,              //
     2, 1, "o que mais vende", paleta::Azul, nullptr, true, CriarCurvaAbc},
    {pgListaCompra, Pagina, "Lista compra",  //
     1, 1, 1, Cadastro,                      //
     1, 0, "o que repor", 0xF29A1F, nullptr, true, CriarListaCompra},
    {pgInicio, Pagina, "Início",  //
     -1, -1, 1, Todos,            //
     -1, 0, nullptr, 0, nullptr, false, nullptr},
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

// Row i is page i: look-ups by index need no search.
constexpr bool PaginasEmOrdem() {
    for (int i = 0; i < kQtdPaginas; ++i)
        if (kTabela[i].Indice != i || kTabela[i].Destino != Pagina) return false;
    for (std::size_t i = kQtdPaginas; i < std::size(kTabela); ++i)
        if (kTabela[i].Indice != -1 || kTabela[i].Destino == Pagina) return false;
    return true;
}
static_assert(PaginasEmOrdem(), "the pages come first, in index order");

}  // namespace upaginas

std::span<const TDescricaoPagina> TabelaPaginas() {
    return upaginas::kTabela;
}

const TDescricaoPagina* DescricaoPagina(int indice) {
    if (indice < 0 || indice >= kQtdPaginas) return nullptr;
    return &upaginas::kTabela[indice];
}

const TDescricaoPagina* DescricaoNaPosicaoMenu(int posicao) {
    if (posicao < 0) return nullptr;
    for (const TDescricaoPagina& d : upaginas::kTabela)
        if (d.PosicaoMenu == posicao) return &d;
    return nullptr;
}

const TDescricaoPagina* DescricaoDoBloco(int id) {
    if (id < 0) return nullptr;
    for (const TDescricaoPagina& d : upaginas::kTabela)
        if (IdDoBloco(d) == id) return &d;
    return nullptr;
}

int QuantidadeItensMenu() {
    int n = 0;
    for (const TDescricaoPagina& d : upaginas::kTabela)
        n = std::max(n, d.PosicaoMenu + 1);
    return n;
}

int IdDoBloco(const TDescricaoPagina& d) {
    if (d.GrupoBloco < 0) return -1;
    return d.PosicaoMenu >= 0 ? d.PosicaoMenu : kBlocoCompras;
}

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

QString NomePagina(int indice) {
    const TDescricaoPagina* d = DescricaoPagina(indice);
    return d ? QString::fromUtf8(d->Nome) : QString();
}

TPaginaProvisoria::TPaginaProvisoria(int indice, const TServicosPagina& servicos, QWidget* pai)
    : TPagina(pai), FIndice(indice), FServicos(servicos) {
    DefinirTitulo(NomePagina(indice));
    setAttribute(Qt::WA_OpaquePaintEvent, true);
}

void TPaginaProvisoria::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    UsarFonte(p, 24, 1, CorRGB(0x1F2937));
    p.drawText(QRect(32, 24, width() - 64, 34), Qt::AlignLeft | Qt::AlignVCenter, Titulo());
    UsarFonte(p, 14, 0, CorRGB(0x808080));
    p.drawText(QRect(32, 62, width() - 64, 22), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Esta tela chega numa próxima versão do Orvalis."));
}

TPagina* CriarPagina(int indice, QWidget* pai, const TServicosPagina& servicos) {
    const TDescricaoPagina* d = DescricaoPagina(indice);
    if (!d || !d->Criar) return nullptr;
    return d->Criar(indice, pai, servicos);
}

}  // namespace ov
