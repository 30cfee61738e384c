#pragma once

// The layout check: walks a widget tree as it stands and lists what a user would see as a
// rough screen. Four kinds of defect:
//   - two visible controls overlap (neither inside the other), unless one of them lies in a
//     declared overlay (a drawer, a pop-up, a notice, the focus ring: it covers on purpose);
//     a drawer may cover a page, but never a pill or date of its period bar, and never only
//     part of a control: a control it cuts at its edge (a label's text, a kit control, a
//     list's column) leaves fragments nobody can use. A bare background panel may run under
//     it, and so may a control another overlay hides beside it;
//   - a control reaches past its parent (the content of a scroll area or of a container
//     declared scrolling excepted), or is cut by an edge further up: a scroll area whose
//     horizontal bar is off cuts what lies past its sides, a container declared scrolling
//     cuts at its sides (both scroll up and down); a scroll area scrolls to what lies past its
//     top or bottom edge, but a control that edge cuts in part (a caption at its baseline, half
//     a button over the bar under the box) is a defect unless the viewport's mask leaves it
//     out (the kit's TBarraRolagem does); a block taller than a third of the box may show in
//     part;
//   - a text is drawn outside its box: a label, a kit panel's caption, a check box's caption,
//     a list's cell or column caption, a list's column that crosses or starts past the
//     content's edge (the last one that shows ends there), or what the kit composites report
//     (TextosCortados); a list's free text shortened while another column of the list has
//     room to spare over its own texts (TCustomListView::FolgaColuna).
//     A caption shortened with "…" counts only when its box is wider than its minimum
//     (QWidget::minimumWidth): at its minimum, shortening is the rule. The period bar's pills
//     are shortened only at their minimum, so their captions never count.
//     A list with rows is judged too: one with no room for a row under its header, and, for
//     a screen's main list (DeclararListaPrincipal) on a window of 1024×600 or larger, one
//     that shows fewer than three of its rows (all of them when it has fewer);
//   - an action of a page header (TCabecalhoPagina) that the page shows is out of reach: it
//     neither stands whole in the page, uncovered by an overlay (a drawer, a pop-up), nor
//     sits in the header's "Mais" menu with that button so shown. A header whose title an
//     overlay covers (a sub-page over its page) is not the user's now and is not judged.
// The texts are for developers (tests and logs): each names the controls (class, object name,
// text) and their rectangles in their window's coordinates.

#include <QRect>
#include <QString>
#include <QStringList>

#include <vector>

class QWidget;

namespace ov {

enum class TTipoDefeitoLayout { Sobreposicao, ForaDoPai, TextoCortado, AcaoInacessivel };

struct TDefeitoLayout {
    TTipoDefeitoLayout Tipo = TTipoDefeitoLayout::Sobreposicao;
    const QWidget* ControleA = nullptr;
    const QWidget* ControleB = nullptr;  // the other control, or the parent; null for a cut text
    QRect RetanguloA;                    // in the window's coordinates
    QRect RetanguloB;
    QString Descricao;  // one line naming both controls and their rectangles
};

// Declares a control an overlay: it and everything inside it may cover other controls.
// Drawers (TPainelLateral), screen notices (TAvisoTela) and the focus ring are overlays
// without being declared.
void DeclararSobreposicao(QWidget* controle, bool sobreposicao = true);
bool EhSobreposicao(const QWidget* controle);

// Declares a container whose children scroll with its content: a child may then lie past its
// edges (scrolled out of view). The content of a QScrollArea needs no declaration.
void DeclararRolavel(QWidget* conteiner);

// Declares that a kit panel does not draw its caption at the moment (an icon-only button that
// keeps the caption for its tool tip and its width rule): the caption is then not checked.
void DeclararLegendaOculta(QWidget* controle, bool oculta = true);

// Declares the list a screen is for (a dated-list page's list, the credit book's purchases):
// on a window of 1024×600 or larger it must show at least three of its rows.
void DeclararListaPrincipal(QWidget* lista);

// The defects of raiz and everything inside it that is visible with raiz (raiz itself need
// not be shown; child windows such as dialogs and pop-ups are checked as trees of their own).
std::vector<TDefeitoLayout> ConferirLayout(const QWidget* raiz);
// The same as lines of text, one per defect.
QStringList ConferirLayoutTextos(const QWidget* raiz);

// A control as the defect texts name it: class, object name, text and rectangle.
QString DescreverControle(const QWidget* controle);

}  // namespace ov
