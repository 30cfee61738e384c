#pragma once

// The keyboard focus mark and reading-order Tab. Once switched on, the control that has the
// keyboard focus shows a ring in the brand blue while the user works with the keyboard (after
// Tab, Shift+Tab or a shortcut moved the focus; a mouse click hides it again, as a pointer user
// sees the caret or the selection instead). Controls that draw their own focus (a field inside
// its ring, the check box) are left to do so. Tab and Shift+Tab move through the focusable
// controls of the page, drawer or dialog that has the focus in reading order (top to bottom,
// left to right), whatever order the controls were created in. Besides Qt's focusable controls
// Tab stops at the kit's click controls (a panel with a click action, or one declared with
// DeclararParadaTab): they act on Space and Enter while focused, but a click does not focus
// them, and a window that opens gives its first focus to a field as before.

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

// The control the ring is drawn around now, and the ring's place in that control's window;
// nullptr and an empty rectangle when no ring shows.
QWidget* ControleComMarcaFoco();
QRect RetanguloMarcaFoco();

// The control Tab (adiante) or Shift+Tab would give the focus to from controle, in reading order
// within its page, drawer or dialog (controle itself when it is the only one there, so that Tab
// never leaves an open drawer); nullptr when there is none.
QWidget* ProximoNaLeitura(QWidget* controle, bool adiante);

}  // namespace ov
