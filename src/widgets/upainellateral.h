#pragma once

// The side drawer that slides over the right edge of a window to show a side sheet (a blue
// header with a title and a round close button, and a pale body the page fills), the grey
// placeholder hints of edit boxes (with a magnifier for search fields), and the walk that
// re-applies corner radii and hints once controls sit on a window.
//
// A page beside an open drawer lays out in LarguraAoLadoDaGaveta: the width the drawer leaves it,
// or its whole width with the drawer covering its right part when that would leave it less than its
// least width, which the drawer then keeps (LarguraMinimaPagina) for the main window to fold the
// side menu by. Where a drawer covers a page, the page keeps the controls a user needs in the part
// that shows (LarguraDescoberta; the dated-list pages through TEsqueletoPeriodo) and lets the
// others leave. A drawer that holds long lines grows on a wide window (LarguraMaxima: the stock
// sheet up to 760, the timelines that cover a form up to 800); forms keep the drawer's own width,
// and so do all the credit book's views, so that its edge never moves between them. A page's own
// panel docked like a drawer takes part by declaring the page's least width (DeclararMinimaPagina).

#include "widgets/upainel.h"

#include <QFont>
#include <QObject>
#include <QString>

#include <functional>

class QLabel;
class QLineEdit;

namespace ov {

class TBotaoFecharLateral;

class TPainelLateral : public TPainel {
    Q_OBJECT
public:
    // The drawer is created hidden, as a child of pai; Posicionar moves it onto pai's window.
    TPainelLateral(QWidget* pai, int largura);

    // The drawer's width at the reference window (1366 px wide) and below.
    int Largura = 440;
    // A drawer whose content wants more room (a list whose names a wider drawer shows whole)
    // grows on a window wider than the reference, by at most what the window has over it, up
    // to this width (0: it never grows). The page beside it so keeps at least the room it has
    // at the reference size, and never less than LarguraMinimaPagina.
    int LarguraMaxima = 0;
    TPainel* Cabecalho = nullptr;  // blue header, 56 px
    QLabel* Titulo = nullptr;
    TPainel* BotaoFechar = nullptr;
    bool EmHover = false;      // the pointer is over the close button
    TPainel* Corpo = nullptr;  // pages put their content here
    // The bar of the drawer's actions at its foot (null until a page asks for one): it stands
    // below the body, outside anything that scrolls there, so the buttons stay in view on the
    // shortest window while the content above them scrolls. It has the body's colour.
    TPainel* BarraAcoes = nullptr;
    bool EstilosAplicados = false;
    // The least width the page beside the drawer needs to lay out beside it (0: the page does
    // not say). The main window reads it when the drawer opens: a page that would fall under
    // it beside the expanded side menu gets the menu folded while the drawer is open.
    // LarguraAoLadoDaGaveta keeps it as the page lays out (hence mutable: the page hands its
    // drawer over read-only there); a page that lays out otherwise sets it itself.
    mutable int LarguraMinimaPagina = 0;

    // Fired when the drawer really opens or closes (sender = the drawer).
    std::function<void(TPainelLateral*)> AoMudar;
    // Asked before closing; false keeps the drawer open.
    std::function<bool(TPainelLateral*)> PodeFechar;

    bool EstaAberto() const { return !isHidden(); }
    // The width the drawer docks at on its window now: Largura, or more on a wide window
    // (LarguraMaxima). Pages lay out beside this width.
    int LarguraAtual() const;
    // Docks the drawer to the right edge of its window, full height; pages call it again
    // when the window is resized.
    void Posicionar();
    void Abrir(const QString& titulo);
    // False when the drawer was not open; true otherwise, even when PodeFechar refused (the
    // drawer then still counts as open, which ends the main window's Esc chain).
    bool Fechar();
    // Gives the drawer its bar of actions, altura tall (created the first time); the body ends
    // above it. 0 gives the body its room back. Returns the bar, which the page fills and lays
    // out (it is the drawer's width).
    TPainel* DefinirBarraAcoes(int altura);
    int AlturaBarraAcoes() const { return FAlturaAcoes; }

protected:
    void resizeEvent(QResizeEvent* evento) override;

private:
    void DisporPartes();
    int FAlturaAcoes = 0;
};

// The width a page lays its content out in beside its drawer: the page's width less the
// drawer's while the drawer is open and that leaves the page at least minima pixels; otherwise
// the whole width, and the open drawer covers the page's right part as an overlay (a page too
// narrow to share its width is better covered than squeezed). The drawer keeps minima as its
// LarguraMinimaPagina, so that the window can make room before the page has to be covered.
int LarguraAoLadoDaGaveta(int larguraPagina, const TPainelLateral* gaveta, int minima);
// A page's own panel that docks on the window like a drawer without being a TPainelLateral
// (the sale drawer) declares the page's minimum beside it the same way, so that the window
// folds its menu for it too; 0 takes the declaration back. MinimaPaginaDeclarada: 0 for none.
void DeclararMinimaPagina(QWidget* gaveta, int minima);
int MinimaPaginaDeclarada(const QObject* gaveta);
// The part of a page of that width that the drawer leaves uncovered: the page's width less the
// open drawer's, also where the drawer covers the page (the header keeps its actions there).
int LarguraDescoberta(int larguraPagina, const TPainelLateral* gaveta);

// A placeholder hint kept by its edit (child object named "ovDica"). It also draws the hint:
// installed once as the edit's event filter, it paints over the edit after the edit painted
// itself, and puts the magnifier's left margin back after a font change.
class TDicaTexto : public QObject {
    Q_OBJECT
public:
    explicit TDicaTexto(QLineEdit* edit);

    QString Texto;
    bool ComLupa = false;
    bool Instalada = false;  // the event filter is on the edit

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
};

// The text shortened with "..." at the end (blanks before the dots removed) so that it fits
// maxLargura pixels in the font; never shorter than one character.
QString EncurtarTitulo(const QString& texto, const QFont& fonte, int maxLargura);

// The edit's TDicaTexto, or nullptr.
TDicaTexto* ObterDica(const QLineEdit* edit);
// The hint as the edit draws it: whole when it fits the edit, else shortened with "…"; empty
// when the edit has no hint.
QString DicaMostrada(const QLineEdit* edit);

// Gives the edit a grey hint shown while it is empty; calling it again changes the text.
void DefinirDica(QLineEdit* edit, const QString& texto);
// The same with a magnifier for search fields; a field frame takes its standard fill.
void DefinirDicaBusca(QLineEdit* edit, const QString& texto);

// Walks the container's children: panels with a radius Tag (1..99) get it again, edits with a
// hint get it again, and every child widget is walked. Running it twice changes nothing.
void ReaplicarEstilos(QWidget* container);

}  // namespace ov
