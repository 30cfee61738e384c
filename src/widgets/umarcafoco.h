#pragma once

// The keyboard focus mark and reading-order Tab. Once switched on, the control that has the
// keyboard focus shows a ring in the brand blue while the user works with the keyboard (after
// Tab, Shift+Tab or a shortcut moved the focus; a mouse click hides it again, as a pointer user
// sees the caret or the selection instead). Controls that draw their own focus (a field inside
// its ring) are left to do so. Tab and Shift+Tab move through the focusable
// controls of the drawer or window that has the focus in reading order (top to bottom, left
// to right), whatever order the controls were created in; a page or a scroll area is read as
// one block where it stands, and an open drawer comes after the window's last stop. A drawer
// that opens takes the focus left on what opened it, and gives it back when it closes.
// Besides Qt's focusable controls
// Tab stops at the kit's click controls (a panel with a click action, or one declared with
// DeclararParadaTab): they act on Space and Enter while focused, but a click does not focus
// them, and a window that opens gives its first focus to a field as before.
//
// The ring stands 2 px outside the control (6 px to the sides and 3 px up and down round bare text,
// a clickable label or a check box, whose letters reach their edges), with a white line inside it
// so that it shows on the blue title bar too; where the window's edge leaves no room it runs inside
// the control on that side. Reading order groups controls into rows by the middle of each one's
// first 44 px, so that a field and the button beside it share a row and a tall list stands in the
// row of its top. Tab scrolls the control it reaches into view (MostrarNaRolagemInteira, a sheet to
// its area).
//
// Where the focus goes when the screen changes: a page that opens starts on its side-menu entry, as
// when chosen there by the keyboard, unless the focus stands in the top bar, the side menu or a
// dialog (the product page focuses its search field instead). A drawer that opens takes the focus
// on its first field, else its first stop below its header, when the focus was on what opened it or
// on a control the drawer now covers; a list or field being worked in beside it keeps the focus. A
// view that opens over a drawer's form keeps the focus in the drawer, and its way back gives it to
// what opened the view (TFocoDaVista of the credit book's views); the view lets the focus go before
// it hides what it covers, so that Qt does not pass it on as if by Tab. A page's panel docked like
// a drawer keeps no round of its own: it is read as a column after the rest of the window. A
// question without fields opens with nothing focused, Enter answering it. On the switch and the
// combo box Enter stays the page's or dialog's (the combo's list also opens on F4 and Alt+Down).
//
// A scroll area is no stop (its controls are), and a field that only shows a value takes no Tab
// focus.

#include <vector>

class QRect;
class QWidget;

namespace ov {

// Switches both on for the whole application (call once, after the application object exists);
// DesligarMarcaFoco switches them off again (tests).
void LigarMarcaFoco();
void DesligarMarcaFoco();

// Declares that a control shows its own focus, so that no ring is drawn around it.
void DeclararFocoProprio(QWidget* controle);

// Declares a control that acts on a click (and on Space while focused) a stop of Tab, or no
// longer one; panels with a click action are stops without it.
void DeclararParadaTab(QWidget* controle, bool parada = true);
// Whether Tab stops at the control when it is enabled and shown.
bool EParadaTab(const QWidget* controle);

// Whether an open drawer (or a page's panel docked like one, or a panel declared with
// DeclararCobertura) stands over the control's middle: such a control is no Tab stop and takes
// no click key while covered.
bool CobertoPorGaveta(const QWidget* controle);
// Declares a panel shown over the rest of its parent (a sub-page over the page that hosts it):
// while it shows, the controls it stands over are covered as by a drawer. Like a drawer, it takes
// a focus left on what it now covers (on its first stop in reading order), and gives the focus
// back to what opened it when it hides with the focus in it.
void DeclararCobertura(QWidget* painel);
// A drawer (or a sub-page over its host) that code opened rather than a control (a demo scene
// that opens a sale): the control it belongs to (the list whose row it shows), which gets the
// focus when the drawer closes with the focus in it, as the control that opened it would. The
// drawer takes the focus from wherever it stands outside it (nobody is working beside it), once
// the page has filled it; told so while its window is still to show, it does so as it shows.
void DefinirAbridorGaveta(QWidget* gaveta, QWidget* abridor);

// Declares a card read as one block where it stands, as a page is: Tab goes through its
// controls before the next card's (the settings cards, which flow in columns, read card by
// card in their order on the screen and not line by line across the columns).
void DeclararBlocoDeLeitura(QWidget* cartao);
bool EBlocoDeLeitura(const QWidget* w);

// The part of the control the ring goes round while the control has the keyboard focus, in its
// own coordinates: a sheet or a row list marks the click area the arrow keys chose in it. An
// empty rectangle marks the whole control again.
void DefinirAreaMarcaFoco(QWidget* controle, const QRect& area);
// A control that paints several click areas the user reaches one by one with Tab (the notices
// drawer's buttons): while it has the focus, Tab and Shift+Tab first ask it to move its mark to
// its next or previous area, and go on to the next stop only when it has none there.
class TAreasComTab {
public:
    virtual ~TAreasComTab() = default;
    // Moves the mark to the next (adiante) or previous area; false when there is none that way.
    virtual bool PassarArea(bool adiante) = 0;
};

// Whether the focus came by the keyboard (the ring shows); a click ends it.
bool MarcaFocoPeloTeclado();
// The keyboard moved inside the focused control (the arrow keys in a sheet or a list): the
// ring shows again, also after a click had hidden it.
void MostrarMarcaFoco();

// The indices of the rectangles in reading order: by line, then from the left, the lines
// grouped as Tab groups controls. For click areas painted inside one control.
std::vector<int> OrdemDeLeitura(const std::vector<QRect>& retangulos);

// The control the ring is drawn around now, and the ring's place in that control's window;
// nullptr and an empty rectangle when no ring shows.
QWidget* ControleComMarcaFoco();
QRect RetanguloMarcaFoco();

// The control Tab (adiante) or Shift+Tab would give the focus to from controle, in reading order
// within its drawer or window (controle itself when it is the only one there, so that Tab
// never leaves an open drawer; from the window's last stop, the first of an open drawer);
// nullptr when there is none.
QWidget* ProximoNaLeitura(QWidget* controle, bool adiante);

}  // namespace ov
