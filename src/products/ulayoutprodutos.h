#pragma once

// Where each control of the product page goes for a size: the header row, the search field,
// the list and its columns, "Mostrar mais"; the product form's bottom bar, scroll box, own
// scroll bar and secondary buttons; and the thumb of that scroll bar with what a press or a
// drag does to the scroll position. Pure functions: sizes in, rectangles out, so that the
// page only applies them and the tests read them directly.

#include "widgets/ubarrarolagem.h"
#include "widgets/ulistamod.h"

#include <QRect>

#include <array>
#include <vector>

namespace ov {

// What the page layout needs to know about the page and its controls.
struct TEntradaLayoutProdutos {
    int Largura = 0;        // the inner panel's client width
    int Altura = 0;         // and height
    int LarguraFolhas = 0;  // the widest open side sheet; 0 when none is open
    int LarguraIcone = 60;  // the label icon
    int AlturaIcone = 60;
    int LarguraEstoque = 124;  // the "Estoque" button, whose size the other buttons share
    int AlturaEstoque = 40;
    int TopoNovo = 76;  // the new-product button's top (kept)
    bool PraAprovarVisivel = false;
    // "Pra aprovar" with its short caption; 0: none.
    int LarguraPraAprovarCurta = 0;
    bool EditorVisivel = false;  // the list's in-place editor
    QSize TamanhoLista;          // the list's current size
    // The list's header and row heights: it ends on a row's edge (0: it takes the whole room).
    int AlturaCabecalhoLista = 0;
    int AlturaLinhaLista = 0;
};

struct TLayoutProdutos {
    bool Aplicar = false;  // false: too small (W < 300 or H < 250), nothing moves
    int W = 0;             // the width left for the page, after the open sheets
    // The label icon and "Estoque" where they stand while the header's actions fit its row
    // (the page's TCabecalhoPagina places them, and the buttons left of them, ending at the
    // icon's right edge); "Pra aprovar" stands below "Estoque".
    QRect Icone;
    QRect Estoque;
    int Margem = 32;  // the page's left and right margins (the title's, the list's)
    int BuscaEsquerda = 32;
    int BuscaLargura = 0;
    QRect Novo;
    QRect PraAprovar;
    // 0: its whole caption; 1: its short one; 2: its short one beside the new-product button
    // (so the search keeps room).
    int PraAprovarCompacto = 0;
    bool CancelarEdicao = false;  // the list changes size under an open in-place edit
    QRect Lista;
    std::array<int, 6> Colunas{};
    QRect MostrarMais;
};

// Header buttons keep right of this (the count beside the title) while compact ones fit there.
inline constexpr int kLimiteBotoesCabecalho = 340;
inline constexpr int kLarguraCompacta = 44;
// The search field beside "Pra aprovar" keeps this much while the pill's short caption gives
// it (its magnifier and "Buscar por nome ou código" whole).
inline constexpr int kLarguraBuscaUtil = 240;
// The page beside its open sheets is laid out only from this width on.
inline constexpr int kLarguraMinimaListaProdutos = 300;
// What the page needs beside an open sheet for its search and its list's name, price and
// pencil: the sheets tell the window (TPainelLateral::LarguraMinimaPagina), which folds its
// side menu while one is open on a window too narrow for it.
inline constexpr int kLarguraMinimaPaginaProdutos = 500;
// The page's margins, and their width on a page narrower than that.
inline constexpr int kMargemPagina = 32;
inline constexpr int kMargemPaginaEstreita = 20;

TLayoutProdutos CalcularLayoutProdutos(const TEntradaLayoutProdutos& e);

// The product list's columns: the code is never shown, the name takes what the others leave,
// and on a list too narrow for them all the catalogue pill leaves first and the price last.
const std::vector<TDefColuna>& ColunasListaProdutos();
// Their rules for a list of that width: below kLarguraFolgadaListaProdutos the pill, the stock,
// the price and the pencil keep tighter minimums (what they draw), and the name gets the rest.
// On such a list the catalogue pill, then the stock, leave before the name is narrower than
// kLarguraNomeListaProdutos.
inline constexpr int kLarguraFolgadaListaProdutos = 750;  // the wide rules leave the name 250
inline constexpr int kLarguraNomeListaProdutos = 260;
std::vector<TRegraColuna> RegrasColunasProdutos(int largura);

// The product form's drawer body and what shows in it.
struct TEntradaLayoutFicha {
    int Largura = 0;                // the drawer body's width (Bw)
    int Altura = 0;                 // and height (Bh)
    bool AvisoVisivel = false;      // the notice strip
    int AlturaAviso = 48;           // its height: more when its text takes more lines
    bool SubPainelVisivel = false;  // the timeline, fiscal or add-on panel covers the form
    bool AprovarVisivel = false;
    bool LixeiraVisivel = false;  // the form allows deleting the product
    bool LinhaDoTempoVisivel = false;
    bool ComplementosVisivel = false;
    bool FiscalVisivel = false;
    bool PassoVisivel = false;  // the catalogue sale step's row stands (a weight product)
    bool FotoAoLado = false;    // the photo stands beside the code field
};

struct TLayoutFicha {
    bool Aplicar = false;  // false: the body is 300 high or less, nothing moves
    int AlturaBarra = 0;   // T: 80 + the notice strip's height (128 for one or two lines), else 72
    QRect Barra;
    bool BarraVisivel = false;
    int AlturaConteudo = 0;       // C
    QRect Rolagem;                // the scroll box
    bool RolagemVisivel = false;  // a panel over the form hides the form and its bar
    QSize Conteudo;               // the content panel (it keeps its top)
    QRect BarraPropria;           // the 12-pixel bar
    bool BarraPropriaVisivel = false;
    QRect Aprovar;
    QRect Salvar;
    QRect Impressora;
    QRect Lixeira;
    QRect LinhaDoTempo;
    QRect Duplicar;
    QRect Fiscal;
    QRect Complementos;
    QRect Aviso;            // the notice strip, in the bottom bar
    int TopoEtiqueta = 0;   // the label copies' caption (its field 20 below)
    int LarguraCodigo = 0;  // the code field: the whole row without the photo beside it
};

// The label copies' row under the sale step's (which is kAlturaPasso tall); the content is
// what the fields need with room for two rows of secondary buttons under them (924 with the
// step): no taller, so that a window that shows the fields shows the buttons too.
inline constexpr int kTopoEtiquetaComPasso = 766;
inline constexpr int kAlturaPasso = 70;
inline constexpr int kAlturaBotoesFicha = 100;
inline constexpr int kLarguraBarraFicha = kLarguraBarraRolagem;

TLayoutFicha CalcularLayoutFicha(const TEntradaLayoutFicha& e);

}  // namespace ov
