#pragma once

// The skeleton of the pages that list the records of a period (Vendas, Caixa, Radar de notas,
// Consolidado, Orçamentos, Contas a pagar): a header with the title and the period bar, the
// strip of summary cards, the page's message line, the list, and a drawer at the right.
//
// Each page keeps its own controls in its header; the skeleton owns the room they share and
// places what every such page has (DefinirPartes): the header's panel, the title with the text
// beside it, the row of the title's actions with the dates, the pills, the message line, the
// cards, the list and the drawer. A page lays out only its own controls, in the function it
// hands DisporCabecalho, between the skeleton's steps:
//  - across: the part of the page beside the open drawer (LarguraAoLadoDaGaveta), or the whole
//    page with the drawer covering its right part when the page's minimum does not fit beside
//    it; the controls a user needs then stay in the part that shows (Visivel).
//  - down: the list keeps at least MinimoLinhas rows in view. On a window too short for the
//    cards and those rows, the cards fold into their summary line (TFaixaCartoes::
//    DisporResumo) before the list loses a row; a block the page may drop (Caixa's alerts)
//    gets the room only while the list keeps its rows (CabeAntesDaLista).
// At the reference size nothing folds, and the pages keep the figures they always had. The
// list is the page's main list for the layout check (DeclararListaPrincipal).
//
// The skeleton's tests check these rules once; each page's tests check only what is its own
// (Vendas' channel and "Notas", Radar's tabs and info line, Caixa's alerts, Consolidado's two
// lists, the search rows of Orçamentos and Contas a pagar). While the row of dates has left the
// header under a covering drawer (DisporCabecalho), the period is still read beside the title:
// Vendas, Caixa and Consolidado say it in their subtitle, and Radar shows the bar's period line
// (TBarraPeriodo::RotuloPeriodo).

#include <QObject>

class QLabel;
class QWidget;

#include <functional>

namespace ov {

class TBarraPeriodo;
class TCabecalhoPagina;
class TCustomListView;
class TFaixaCartoes;
class TPainelLateral;

// The page's width as the drawer leaves it.
struct TLargurasPeriodo {
    int Pagina = 0;  // the page's whole width
    // The width the content lays out in: beside the open drawer, or the whole page.
    int Disponivel = 0;
    // The part of the page the user sees: Disponivel, or the part left of a covering drawer.
    int Visivel = 0;
    bool Aberta = false;   // the drawer is open
    bool Coberta = false;  // ... and covers the page's right part
};

// What the title's row took: whether the actions (and the dates among them) went to the second
// row, and how far that pushes the pills, the message line and the cards down.
struct TLinhasTitulo {
    bool Segunda = false;
    int LinhaDatas = 0;
};

// The controls every dated-list page has besides the bar, the cards and the list, which the
// skeleton places; a null one the page places itself.
struct TPartesPeriodo {
    QWidget* Cabecalho = nullptr;         // the header's panel, behind the title and the cards
    TCabecalhoPagina* Titulos = nullptr;  // the title and its row of actions (the dates too)
    TPainelLateral* Gaveta = nullptr;     // the drawer (null: the page docks a panel of its own)
    int LarguraMinima = 0;                // the page's least width beside the drawer
    // How much lower than the title's row the second row of actions reaches down.
    int AlturaSegundaLinha = 54;
};

class TEsqueletoPeriodo : public QObject {
    Q_OBJECT
public:
    // barra may be null (a page whose period is not the kit's bar).
    TEsqueletoPeriodo(QObject* dono, TBarraPeriodo* barra, TFaixaCartoes& faixa,
                      TCustomListView& lista);

    // The rows the list always keeps in view, and the page's margin under the list.
    int MinimoLinhas = 3;
    int MargemInferior = 24;

    // The widths for a page of that width beside that drawer (null: none) with that minimum;
    // the second form for a page whose drawer is a panel of its own of that width.
    static TLargurasPeriodo Larguras(int largura, const TPainelLateral* gaveta, int minima);
    static TLargurasPeriodo Larguras(int largura, bool aberta, int larguraGaveta, int minima);

    // The shared controls, once the page has made them.
    void DefinirPartes(const TPartesPeriodo& partes);

    // The widths for the page at that width beside its drawer (Larguras with the parts').
    TLargurasPeriodo Medir(int largura) const;

    // The title 32 px from the left, the text beside it 14 px after the title's text at the
    // status line's height (Radar's count, Consolidado's period).
    static void DisporStatus(QLabel* titulo, QLabel* status);
    // The title at (32, 20), the subtitle after it on the title's baseline (Orçamentos,
    // Contas a pagar).
    static void DisporSubtitulo(QLabel* titulo, QLabel* subtitulo);

    // The title's row from 32 px to fimDatas: the actions (the dates among them) right of the
    // title, or on a second row when the title leaves them no room. In the part a covering
    // drawer leaves, they wrap onto more rows (TCabecalhoPagina::QuebrarLinhas).
    TLinhasTitulo DisporTitulos(const TLargurasPeriodo& larguras, int fimDatas);
    // The period bar under that row: the pills from where the actions begin to the part's
    // right margin, the dates on the actions' row. Returns how far below their own place the
    // pills ended (the second row and the rows the pills wrapped onto), which pushes what
    // follows them down.
    int DisporBarra(const TLargurasPeriodo& larguras, const TLinhasTitulo& titulo, int fimDatas);
    // The message line and the notice that takes its place (either may be null), from 448 px
    // to 32 px short of the part that shows, beside the pills.
    void DisporMensagem(const TLargurasPeriodo& larguras, const TLinhasTitulo& titulo,
                        QWidget* mensagem, QWidget* aviso) const;
    // The header's panel, largura wide, down to fundo and at least under the strip.
    void DisporFundoCabecalho(int largura, int fundo) const;
    // After the page's layout: the open drawer docks over the page; styled, the cards and the
    // pills take their round corners again (a width change redraws their masks).
    void Concluir(bool estilizado) const;

    // The height the list needs for its header and MinimoLinhas rows.
    int AlturaMinimaLista() const;
    // Whether the full cards, placed at topo and followed by espacoDepois pixels, leave the
    // list (down to fundoPagina less the margin) its rows.
    bool CartoesCabem(int topo, int espacoDepois, int fundoPagina) const;
    // Lays the strip out at topo (its current Topo when topo < 0) from esquerda, largura wide:
    // the cards, or their summary line when the cards would take the list's rows. reserva is
    // the least height of a block the page shows between the strip and the list when it can
    // (Caixa's alerts): the cards fold for it too, unless even folded they leave it no room.
    // Returns the strip's bottom plus espacoDepois (at most 12 px under the summary), where
    // what follows starts.
    int DisporCartoes(int esquerda, int largura, int topo, int espacoDepois, int fundoPagina,
                      int reserva = 0);
    // Whether a block of that height, at topo and followed by espacoDepois, still leaves the
    // list its rows.
    bool CabeAntesDaLista(int topo, int altura, int espacoDepois, int fundoPagina) const;
    // Lays the page's header out with dispor, which places everything above the cards and
    // returns the strip's top. While the drawer covers the page and the header so laid out
    // would leave the list fewer than its rows even with the cards folded (the dates wrapped
    // onto rows of their own in the narrow part that shows), the row of dates leaves the
    // header and dispor runs again; the pills still choose the period, and the dates come back
    // when the drawer closes or the window has the room. Returns the strip's top.
    // reserva is, as for DisporCartoes, the block the page keeps between the strip and the list.
    int DisporCabecalho(const TLargurasPeriodo& larguras, int espacoDepois, int fundoPagina,
                        const std::function<int()>& dispor, int reserva = 0);
    // The list from topo down to the page's margin, esquerda and largura across.
    void DisporLista(int esquerda, int topo, int largura, int fundoPagina);

    TFaixaCartoes& Faixa() const { return FFaixa; }
    TCustomListView& Lista() const { return FLista; }

private:
    TBarraPeriodo* FBarra;
    TPartesPeriodo FPartes;
    TFaixaCartoes& FFaixa;
    TCustomListView& FLista;
};

}  // namespace ov
