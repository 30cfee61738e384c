#pragma once

// The page header: a title (with its subtitle) at the left and a row of action controls at the
// right. Like the period bar it is a layout object: the page creates its controls on its header
// panel and hands them over; the header only places them.
//
// The actions stand right-aligned on the title's row. When the width runs short they give way
// in a fixed order, so that nothing ever covers the title or its subtitle:
//   1. the buttons that have one take their compact form (the caption's icon alone);
//   2. the actions move to a second row below the title, full size again when they fit there
//      (unless the page has no room for one, SegundaLinha false);
//   3. when even the compact actions do not fit the row they stand on, the first click actions
//      of the row leave it, one by one from the left, until the rest fit with a "Mais" button
//      (three dots) at the row's end; its menu lists the actions that left, in their order,
//      by caption, disabled while the action is, and choosing one is the action's click.
// The page asks which form was taken (Forma) to make room for a second row. A page that may
// be narrower than its compact actions asks for more rows (QuebrarLinhas) and makes room down
// to FundoAcoes; its actions wrap instead of leaving.
// So no action is ever out of reach: each one the page shows stands in the row or in the menu.
//
// Every page with a title and actions uses it (Produtos, Food, Notas fiscais, Lista compra, Vendas,
// Caixa, Caderneta, Contas a pagar, Orçamentos, Consolidado, Radar de notas, Reservas, and Clientes
// and Funcionários, whose "+" stands on the search row), and so do the sheets of Estatísticas and
// Curva ABC, where its labels stand on the content and scroll with it. A page shows or hides an
// action only with DefinirVisivel, so that the header alone decides which ones are in "Mais".
// "Mais" ends at the page's edge even where the last action's box reaches past it (AlemDaDireita:
// the product page's label icon and its badge); a field or a caption never leaves the row. Where an
// open drawer covers the page's right part, the actions lay out in what it leaves uncovered
// (LarguraDescoberta of widgets/upainellateral.h). An icon-only action shows its caption as a tool
// tip as soon as the pointer enters it, and where two compact icons would look alike one draws an
// icon of its own (MostrarDicaJa, DefinirIconeCompacto of widgets/ucontroles.h).

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QLabel;
class QMenu;
class QWidget;

namespace ov {

class TBotaoHover;

// One control of the actions row, listed left to right.
struct TAcaoCabecalho {
    QWidget* Controle = nullptr;
    int Largura = 0;
    // The width of its compact form; 0 when it has none. A TBotaoHover takes its icon-only form
    // unless DefinirCompacto says otherwise.
    int LarguraCompacta = 0;
    std::function<void(bool compacto)> DefinirCompacto;
    // Room to the next control at its right.
    int Espaco = 12;
    // Offset from the row's top (a caption beside a field sits lower than the field).
    int DeslocamentoY = 0;
    // Its height; 0 keeps the control's own.
    int Altura = 0;
    // Keeps to the next action when the actions wrap onto rows (a caption and its field).
    bool ComAProxima = false;
    // What the "Mais" menu calls it when it leaves the row. Empty: a kit click panel (a TPainel
    // with AoClicar) goes by its caption, else by its tool tip; a control with neither, or one
    // that is no click panel (a field, a caption), never leaves the row.
    QString Legenda;
};

// Where the actions stand; an action that left for the "Mais" menu does not change it (a row
// that overflows is still the title's row or the second row).
enum class TFormaCabecalho { Inteira, Compacta, SegundaLinha };

class TCabecalhoPagina : public QObject {
    Q_OBJECT
public:
    // The title and the subtitle (may be null) stay where the page put them; what they show
    // is protected from the actions.
    TCabecalhoPagina(QObject* dono, QLabel* titulo, QLabel* subtitulo = nullptr);

    // Where the actions row stands (its top and height) and where a second row would.
    int TopoAcoes = 20;
    int AlturaAcoes = 38;
    int TopoSegundaLinha = 0;
    // Least room between the title's (or subtitle's) text and the first action.
    int EspacoTitulo = 24;
    // When even the compact actions are wider than the second row, they wrap onto further
    // rows below it, in order, each row right-aligned and EspacoLinhas below the one above,
    // rather than reach left of esquerda. Off by default: the page makes room for them.
    bool QuebrarLinhas = false;
    int EspacoLinhas = 8;
    // Whether the page has room for a second row; without it the compact actions that do not
    // fit on the title's row leave for the "Mais" menu there.
    bool SegundaLinha = true;
    // Left of this stands a text beside the title that hides where the actions reach it (the
    // product page's count): the actions keep right of it in their full and compact forms,
    // and on a row without a second one reach past it, up to the title, rather than leave
    // for the menu (0: none).
    int InicioPreferido = 0;
    // How far the direita given to Dispor lies past the page's right edge: the last action's
    // box may reach there (the product page's label icon, whose count badge stands at its
    // corner), but the "Mais" button, a plain pill, ends at the edge like the rows below it.
    int AlemDaDireita = 0;
    // The "Mais" button's width and its room to the action at its left.
    static constexpr int kLarguraMais = 44;
    static constexpr int kEspacoMais = 10;

    // A control that goes with the title (a platform switch, a badge): the actions keep off
    // it as they keep off the title.
    void ProtegerControle(QWidget* controle);

    // Actions whose control is hidden take no room. The header hides an action that left for
    // the menu itself and shows it again when it comes back: a page that stops (or starts)
    // showing an action says so with DefinirVisivel, so that one in the menu leaves it too.
    void AdicionarAcao(const TAcaoCabecalho& acao);
    void DefinirVisivel(QWidget* controle, bool visivel);
    // A new width for an action whose caption changes (a count).
    void DefinirLargura(QWidget* controle, int largura);
    // A TBotaoHover with an icon for its caption gets its icon-only form as compact form.
    void AdicionarBotao(QWidget* botao, int largura, int espaco = 12);

    // Places the actions so that the last one ends at direita; esquerda is where a second row
    // starts. Returns the form taken.
    TFormaCabecalho Dispor(int esquerda, int direita);
    TFormaCabecalho Forma() const { return FForma; }
    // Where the row of actions begins after Dispor.
    int InicioAcoes() const { return FInicioAcoes; }
    // The bottom of the last row of actions after Dispor.
    int FundoAcoes() const { return FFundoAcoes; }

    // Where the title's and subtitle's texts end on the actions row (the actions must start
    // right of it); esquerda when neither shares that row.
    int FimDoTitulo(int topo, int altura) const;

    // The actions that left for the menu after Dispor, in their order (empty: all stand in
    // the row), and the "Mais" button (null until the first time one left; hidden while none
    // did). A click on it, or Space or Enter while it has the focus, opens the menu.
    const std::vector<QWidget*>& AcoesNoMais() const { return FNoMais; }
    TBotaoHover* BotaoMais() const;
    void AbrirMenuMais();
    // The open menu, or null.
    QMenu* MenuMais() const;
    // The caption the menu gives an action, or empty when it cannot leave the row.
    static QString LegendaNoMenu(const TAcaoCabecalho& acao);

    // The controls of the actions the page shows (the ones in the menu too), for layout
    // checks: each must stand in the row, whole and uncovered, or be in the menu.
    std::vector<const QWidget*> AcoesDesejadas() const;

    // Texts of the header that do not fit in their boxes, and any action that covers the
    // title or the subtitle, for layout checks.
    QStringList TextosCortados() const;
    bool TituloCoberto() const;
    QLabel* Titulo() const { return FTitulo; }
    QLabel* Subtitulo() const { return FSubtitulo; }

private:
    int LarguraAcoes(bool compacta) const;
    void Posicionar(int direita, int topo, bool compacta);
    void PosicionarEmLinhas(int esquerda, int direita);
    // The compact actions between esquerda and direita on the row at topo, the first ones
    // that can leave moved into the menu until the rest and the "Mais" button fit.
    void PosicionarComMais(int esquerda, int direita, int topo);
    // The actions in the menu come back to the row (before a new Dispor).
    void TrazerDoMais();
    void CriarBotaoMais();

    std::vector<QRect> AreasProtegidas() const;

    QLabel* FTitulo = nullptr;
    QLabel* FSubtitulo = nullptr;
    std::vector<QWidget*> FProtegidos;
    std::vector<TAcaoCabecalho> FAcoes;
    TFormaCabecalho FForma = TFormaCabecalho::Inteira;
    int FInicioAcoes = 0;
    int FFundoAcoes = 0;
    std::vector<QWidget*> FNoMais;
    QPointer<TBotaoHover> FBotaoMais;
    QPointer<QMenu> FMenu;
};

}  // namespace ov
