#pragma once

// The side menu at the left of the main window: rounded entries with a line icon and a
// caption, a bottom group (Portal, Sair) and a footer that collapses the menu to icons. When
// the entries do not fit the height, a scroll strip above the footer moves the list down by
// whole pages to its end and then back to the start (the mouse wheel moves it by entries), so
// every entry has a position where it shows. The collapsed state survives restarts through a
// marker file in the data folder.
//
// The menu is one Tab stop and moves like a list: while it has the keyboard focus, Down and Up
// (Home, End) move a mark (the kit's focus ring) over the entries and the footer, starting at
// the selected entry; the list scrolls to the marked entry; Space or Enter acts as a click.
//
// The keyboard's walk scrolls the list just enough to show the marked entry whole, with 10 px above
// the strip (the room the last entry keeps at the end of the list), so the walk to "Sair" ends at
// the end. A paint draws only the selected and hovered entries over an image of the entries at
// rest, drawn again only when the entries, the size or the scale change and left to the next menu
// made; their icons are stroked once per colour into images (a printer or a scaled painter strokes
// them in place), since a page switch repaints the menu. While an open drawer would leave the page
// beside the expanded menu under its least width the window folds the menu (RecolherParaGaveta);
// nothing of that is written to the marker file.

#include "widgets/udesenho.h"
#include "widgets/upainel.h"

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

#include <climits>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QPainter;

namespace ov {

// One menu entry, in the order added (the order is the entry's position).
struct TItemMenu {
    QString Legenda;
    std::int32_t Icone = 0;
    std::uint8_t NoTopo = 1;  // 1 = top group, 0 = bottom group
    std::uint8_t Oculto = 0;  // 1 = hidden
};

// Width of the menu, expanded and collapsed to icons.
inline constexpr int kLarguraMenu = 210;
inline constexpr int kLarguraMenuRecolhido = 78;

// Where everything of the menu stands for one size and state. Empty rectangles belong to
// entries that are not laid out (hidden ones) and to the strip when it is not needed.
struct TLayoutMenu {
    std::vector<TRetangulo> Retangulos;  // one per entry
    TRetangulo Rodape;                   // the collapse/expand footer
    TRetangulo Faixa;                    // the scroll strip
    bool PrecisaRolar = false;
    bool Rolado = false;  // showing the end of the list (only while PrecisaRolar)
    // Entries scrolled past the top, and the most there can be (the end of the list). A short
    // menu holds more entries than its start and end show together: every one in between is
    // reached by a position of its own.
    int Passos = 0;
    int MaxPassos = 0;
    // Whole entries that fit above the strip: how far the strip moves the list at a click.
    int Pagina = 1;
    // From one entry's top to the next one's.
    int Passo = 0;
};

// Lays the entries out in a menu largura x altura. Hidden entries take no space in either
// group. passos is the wanted scroll position in entries, held to what the list allows; a
// layout that needs no scrolling resets it.
TLayoutMenu CalcularLayoutMenu(const std::vector<TItemMenu>& itens, int largura, int altura,
                               bool recolhido, int passos);
// The same at the start (false) or the end (true) of the list.
inline TLayoutMenu CalcularLayoutMenu(const std::vector<TItemMenu>& itens, int largura, int altura,
                                      bool recolhido, bool rolado) {
    return CalcularLayoutMenu(itens, largura, altura, recolhido, rolado ? INT_MAX : 0);
}

// In a middle position (neither the start nor the end in view) the scroll strip is two halves:
// the left one moves the list up a page, the right one down; at the start or the end the whole
// strip goes the one way there is. The half under x: -1 up, 1 down; 0 for a whole strip.
bool FaixaEmDuas(const TLayoutMenu& layout);
int LadoDaFaixa(const TLayoutMenu& layout, int x);

// Whether an entry is drawn: laid out and, while the list scrolls, standing whole inside the
// part above the strip (an entry scrolled partly above the menu's top or under the strip is left
// out whole, never shown cut).
bool EntradaEmVista(const TLayoutMenu& layout, int indice);

// The entry under the point: -1 over or below the scroll strip and above the list while it
// scrolls; otherwise the first entry in view whose rectangle holds the point, else -1.
int ItemEmLayout(const TLayoutMenu& layout, int x, int y);

// The path string of a menu icon id; empty for ids drawn as shapes (12, 16) and unknown ids.
// The start page draws its tiles from the same paths.
std::string CaminhoIconeMenu(int id);

// The marker file whose existence means "start with the menu collapsed"; empty when the data
// folder cannot be used.
std::string CaminhoMenuRecolhido();

// Draws the icon of a menu id centred at (cx, cy) in the colour, with the menu's 2-pixel
// line (1.8 pixels for path icons, drawn in tenths of a pixel).
void DesenharIconeMenu(QPainter& p, int id, const QColor& cor, int cy, int cx);

class TBarraLateral : public TPainel {
    Q_OBJECT
public:
    explicit TBarraLateral(QWidget* pai = nullptr);
    ~TBarraLateral() override;

    void AdicionarItem(const QString& legenda, int icone, int grupo);
    // Index outside the list: ignored. A change clears the hover and repaints.
    void DefinirOculto(int indice, bool oculto);
    // True for a hidden entry and for an index outside the list.
    bool EstaOculto(int indice) const;
    // -1 for none. Only top-group entries are ever drawn as selected. When the list scrolls
    // and the new entry lies in the part out of view, the menu shows that part, so the page
    // on screen always has its entry visible.
    void DefinirSelecionado(int indice);
    // The user's choice (the footer): changes the width and writes or deletes the marker file
    // (errors are ignored: the menu still collapses, it just does not remember it).
    // Expanding while a drawer holds the menu narrow keeps it expanded until that drawer
    // closes.
    void DefinirRecolhido(bool recolhido);
    // The window asks for the narrow form while an open drawer needs the room of the page
    // beside it, and gives it back when none does. Nothing is remembered: once no drawer
    // asks, the menu is as the user left it. A drawer's request the user overrode (expanding
    // the menu) is not made again while it lasts; the next one folds the menu again.
    void RecolherParaGaveta(bool pedir);

    // The entry under a point of the menu (see ItemEmLayout), for the current size and state.
    int ItemEm(int x, int y);

    // The hint text over the footer.
    QString TextoRecolher() const;

    const std::vector<TItemMenu>& Itens() const { return FItens; }
    int Selecionado() const { return FSelecionado; }
    int IndiceHover() const { return FIndiceHover; }
    // Narrow now, by the user's choice or for a drawer.
    bool Recolhido() const { return FRecolhido || RecolhidoParaGaveta(); }
    // The user's choice, as the marker file keeps it.
    bool EscolhaRecolhido() const { return FRecolhido; }
    // Narrow for a drawer only (the user's choice is the wide menu).
    bool RecolhidoParaGaveta() const { return !FRecolhido && FPedidoGaveta && !FGavetaRecusada; }
    bool Rolado() const { return FRolado; }
    bool PrecisaRolar() const { return FLayout.PrecisaRolar; }
    bool RodapeSobMouse() const { return FRodapeHover; }
    bool FaixaSobMouse() const { return FFaixaHover; }
    // The layout of the last paint or pointer event (entry rectangles, footer, strip).
    const TLayoutMenu& Layout() const { return FLayout; }

    // What the keyboard marked: an entry, kMarcaRodape (the footer) or -1 (nothing).
    static constexpr int kMarcaRodape = -2;
    int MarcaTeclado() const { return FMarcaTeclado; }

    // An entry was clicked; the menu does not change its selection itself.
    std::function<void(TBarraLateral*, int)> AoEscolher;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void leaveEvent(QEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void wheelEvent(QWheelEvent* evento) override;
    void focusInEvent(QFocusEvent* evento) override;
    void focusOutEvent(QFocusEvent* evento) override;

private:
    // The entries shown and then the footer, top to bottom: what the keyboard walks.
    std::vector<int> OrdemTeclado() const;
    // Marks an entry or the footer, scrolling the list to it, and moves the focus ring there.
    void MarcarTeclado(int marca);
    void AtualizarAreaTeclado();
    void CalcularLayout();
    // Scrolls the list (in the layout just computed) so that the entry shows whole, moving as
    // little as it can; false when it already did.
    bool RolarAte(int indice);
    void AplicarLargura();
    void Clicar(const QPoint& ponto);
    void DesenharChevron(QPainter& p, const QPoint (&pontos)[3], const QColor& cor);
    void PintarEntrada(QPainter& p, int indice, const QColor& fundo, const QColor& tinta);
    void PrepararImagemRepouso(const QPaintDevice* superficie);

    // What the image of the entries at rest was drawn for.
    struct TItemRepouso {
        QString Legenda;
        std::int32_t Icone = 0;
        std::uint8_t Oculto = 0;
        bool operator==(const TItemRepouso&) const = default;
    };
    struct TChaveRepouso {
        QSize Tamanho;
        qreal Escala = 0;
        bool Recolhido = false;
        std::vector<TRetangulo> Layout;
        bool PrecisaRolar = false;
        int TopoFaixa = 0;
        std::vector<TItemRepouso> Itens;
        bool operator==(const TChaveRepouso&) const = default;
    };
    TChaveRepouso FChaveRepouso;
    QImage FImagemRepouso;

    std::vector<TItemMenu> FItens;
    TLayoutMenu FLayout;
    int FSelecionado = 0;
    int FIndiceHover = -1;
    bool FRodapeHover = false;
    bool FFaixaHover = false;
    int FLadoFaixaHover = 0;  // the strip's half under the pointer (LadoDaFaixa)
    bool FRolado = false;  // the last layout showed the end of the list
    int FPassos = 0;       // the wanted scroll position, in entries
    int FRestoRoda = 0;    // wheel movement short of a whole entry
    // Set by a new selection or a new height: the next layout brings the selected entry into
    // view. Only then, so that the strip still lets the user look at the other part.
    bool FMostrarSelecionado = false;
    bool FRecolhido = false;       // the user's choice
    bool FPedidoGaveta = false;    // an open drawer asks for the narrow form
    bool FGavetaRecusada = false;  // the user expanded the menu over that request
    bool FPressionado = false;
    int FMarcaTeclado = -1;
};

}  // namespace ov
