#pragma once

// The skeleton of the pages that list the records of a period (Vendas, Caixa, Radar de notas,
// Consolidado, Orçamentos, Contas a pagar): a header with the title and the period bar, the
// strip of summary cards, the page's message line, the list, and a drawer at the right.
//
// Each page keeps its own controls in its header; the skeleton owns the room they share:
//  - across: the part of the page beside the open drawer (LarguraAoLadoDaGaveta), or the whole
//    page with the drawer covering its right part when the page's minimum does not fit beside
//    it; the controls a user needs then stay in the part that shows (Visivel).
//  - down: the list keeps at least MinimoLinhas rows in view. On a window too short for the
//    cards and those rows, the cards fold into their summary line (TFaixaCartoes::
//    DisporResumo) before the list loses a row; a block the page may drop (Caixa's alerts)
//    gets the room only while the list keeps its rows (CabeAntesDaLista).
// At the reference size nothing folds, and the pages keep the figures they always had. The
// list is the page's main list for the layout check (DeclararListaPrincipal).

#include <QObject>

#include <functional>

namespace ov {

class TBarraPeriodo;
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
    TFaixaCartoes& FFaixa;
    TCustomListView& FLista;
};

}  // namespace ov
