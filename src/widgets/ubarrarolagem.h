#pragma once

// The kit's scroll bar: a rounded thumb on a 12-pixel strip that moves a scroll box whose own
// bars are off. The wheel and the keys move the box; the thumb follows its position. Pages
// whose content is taller than the window (the product form, the settings page) use it, so
// that no native scroll bar shows.
// The box it moves shows whole controls only: a control its top or bottom edge would cut (a
// caption read at half its height, a field or button in part, usually at the edge of a button
// bar under the box) is left out until a scroll brings it whole into view, the box then
// showing its background there (RecorteRolagem, kept on the viewport as its mask). A caption
// (a one-line label up to 8 px above a control it overlaps) shows or leaves with its control;
// a line less than 6 px under a control it spans is that row's note, no caption.
// A wheel notch and a control taking the keyboard focus end on a resting place: a position
// whose edges cut no control, so that no band stands left out at an edge, or for a notch one
// that leaves at most a row out (PosicaoDeRepouso: notches walk one chain of such places, the
// same down as up, about a notch apart).
// The bar moves the box as the user points (a page, a drag), exactly.
// The strip of a card (a container of controls) that an edge would show with none of its
// controls in it leaves too: alone it reads as an empty card.
// What a cut leaves out shows the content's and its cards' own fill, without their controls:
// a card an edge cuts runs to the edge as it would unmasked, never ending flat short of it
// over the page behind the box, which read as a card that ends there.
// A card none of whose rows shows is left out whole: no strip of its fill at an edge.
// The wheel turned over the bar moves the box as over its content.
//
// The boxes it moves: the product form, Configurar, and the drawer bodies and tabs taller than a
// short window (the Food item editor and store tab, the note drawer, the register form of Clientes
// and Funcionários). A drawer's own actions stand in its bar of actions below the body
// (TPainelLateral::DefinirBarraAcoes), outside what scrolls, so they are in view on the shortest
// window. The wheel turned over a row the cut leaves out moves the box as over its content.
//
// Qt scrolls a box by copying the viewport's pixels in the window and repainting only what comes
// into view, and a changed mask repaints only the viewport: so when a box with a cut scrolls, or
// its cut changes, its content and every control in it paint again, and what stands behind the rows
// the cut leaves out paints them again (RepintarFaixas), or controls the copy moved there would
// stay in view.

#include <QPointer>
#include <QRect>
#include <QRegion>
#include <QWidget>

class QScrollArea;

namespace ov {

class TFundoRecorte;

// What a scroll box's viewport leaves out: the bands where a control its edges would cut
// would show in part. A control is a visible widget of the content with no visible child that
// shows whole (a field in its frame is one control); one taller than a third of the viewport
// is a block (a list, a photo) that may show in part. A label counts by the lines of its text.
// A band spans the card the control stands in (a child of the content holding rows of
// controls), from the control to the edge, or the whole width for a control standing on the
// content itself: two cards side by side each show down to their own last whole row.
struct TRecorteRolagem {
    // The rows that show across the whole width (top included, bottom excluded).
    int Topo = 0;
    int Fundo = 0;
    // What the box leaves out, in the viewport's coordinates (empty when nothing).
    QRegion Fora;
    // Whether a rectangle of the viewport shows whole.
    bool Mostra(const QRect& r) const { return !Fora.intersects(r); }
};
TRecorteRolagem RecorteRolagem(const QWidget* viewport, const QWidget* conteudo);
// The height to give a box's content of that natural height so that at the box's last
// position no control is cut by its top edge: there, with nothing further to scroll to, the
// cut would leave a blank band at the top of the box for good, as if something failed to show.
// The natural height, or more by the room under the last control that takes the top edge past
// the control it would cut (and its caption), so that the box ends on a control's edge as a
// list ends on a row's.
int AlturaSemCorteNoFim(const QWidget* conteudo, int altura, int alturaVisivel);
// A card of the content (a panel with controls on it) that the box shows whole or not at all
// while it fits the viewport, as one control: a card cut flat at the edge reads as a card
// that ends there. A card taller than the viewport shows in part, its controls as above, and
// so does one whose leaving would empty more than a quarter of the viewport (a blank band
// reads worse than a card showing down to its last whole row).
void MostrarCartaoInteiro(QWidget* cartao);

// The position a scroll of the box towards alvo (a wheel notch) ends on: a scroll that reaches
// an end (alvo at or past it that way) ends there; else the next place that way (sentido > 0
// down, < 0 up; as many places as notches) of one chain of places from the top to the end,
// the same down as up, each about a notch from the next (two thirds of one at least, never
// more than the box less a row): the positions where an edge meets a control's edge or the top
// edge a row's top, chosen so that the steps are as even as the places that leave at most a
// row out at each edge (none at the top above all) allow. From a position off the chain (the
// bar dragged) the next place that way nearer than a step may be is passed over. With sentido
// 0, the resting place (where no control is cut) nearest alvo within half a viewport either
// way, or the position there that leaves out the least of the box. A box without the kit's bar
// (TBarraRolagem) goes to alvo.
int PosicaoDeRepouso(const QScrollArea* rolagem, int alvo, int sentido);
// Scrolls the box so that the control (one taking the keyboard focus) shows whole, its caption
// with it, margem pixels off both edges (a control flush with an edge has its focus ring
// touch it): to the resting place nearest the position that stands it margem pixels inside the
// edge it comes in at; one coming in at the top that the box's top shows so goes to the top.
// Where no resting place keeps that margin, a box that shows it whole
// stays, and one that does not goes to the nearest place that shows it whole. A box without
// the kit's bar,
// or a control taller than the box, scrolls as QScrollArea::ensureWidgetVisible does.
void MostrarNaRolagemInteira(QScrollArea* rolagem, QWidget* controle, int margem);

inline constexpr int kLarguraBarraRolagem = 12;
// A row of controls: a wheel notch keeps at least this much of what showed at the edge it
// moves away from, and rests where the band a cut leaves out at an edge is no taller.
inline constexpr int kLinhaRolagem = 44;

// P is the scroll position, V the viewport height.
struct TEntradaPolegar {
    int AlturaConteudo = 0;
    int AlturaVisivel = 0;  // V
    int Posicao = 0;        // P
    int AlturaBarra = 0;    // the bar panel's height; the track is 8 shorter
    int LarguraBarra = kLarguraBarraRolagem;
};

struct TPolegar {
    bool Existe = false;  // nothing to scroll: no thumb
    QRect Retangulo;
    int Faixa = 0;   // range: content height - V
    int Trilho = 0;  // track: bar height - 8
};

TPolegar CalcularPolegar(const TEntradaPolegar& e);

// A left press at y on the bar: on the thumb it starts a drag (arrastar true, position
// unchanged); above it the position goes up a viewport, below it down one.
struct TPressaoBarra {
    bool Arrastar = false;
    int Posicao = 0;
};
TPressaoBarra PressionarBarra(const TEntradaPolegar& e, int y);

// The position while dragging from (inicioY, inicioPosicao) to y; unchanged when the thumb
// has no room to move.
int ArrastarBarra(const TEntradaPolegar& e, int inicioY, int inicioPosicao, int y);

class TBarraRolagem : public QWidget {
    Q_OBJECT
public:
    // The scroll box's own bars should be off (Qt::ScrollBarAlwaysOff).
    TBarraRolagem(QWidget* pai, QScrollArea* rolagem);
    bool Arrastando() const { return FArrastando; }
    QScrollArea* Rolagem() const { return FRolagem; }
    // Whether there is anything to scroll (the thumb shows).
    bool TemPolegar() const;
    // Leaves out, through the viewport's mask, the controls the box's edges cut as it stands
    // (RecorteRolagem). The bar does it itself on every scroll and size change of the box or
    // its content; a page that moves controls inside the content may ask at once.
    void Recortar();

protected:
    // Paints again what stands behind the rows the cut leaves out (after a scroll or a new cut).
    void RepintarFaixas();

    bool eventFilter(QObject* alvo, QEvent* evento) override;
    void paintEvent(QPaintEvent* evento) override;
    void wheelEvent(QWheelEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;

private:
    friend class TFundoRecorte;
    TEntradaPolegar Entrada() const;
    // A wheel event over the box or the bar; whether it moved the box's way (a notch, or part
    // of one kept for the next).
    bool Roda(QWheelEvent* evento);
    // Asks the content and every control in it to paint again.
    void RepintarConteudo();
    // A wheel turned over the box: whole notches move it to a resting place.
    void Rodar(int angulo);
    QScrollArea* FRolagem;
    // The box's viewport and content as last seen: the event filter compares against these,
    // since it also hears the box's children while the box itself is being destroyed, when
    // the box must no longer be asked anything.
    QPointer<QWidget> FViewport;
    QPointer<QWidget> FConteudo;
    // Stands under the viewport where its cut leaves rows out, painting the fill there.
    QPointer<TFundoRecorte> FFundo;
    bool FArrastando = false;
    bool FRecortePendente = false;
    bool FPintandoFundo = false;  // the content paints for FFundo: no new cut to look at
    int FInicioY = 0;
    int FInicioPosicao = 0;
    int FRestoRoda = 0;  // wheel turn smaller than a notch, kept for the next one
};

}  // namespace ov
