#pragma once

// The hand-drawn list of every page: a header row, columns, rows of texts and built-in cell
// kinds (quantity stepper, counter buttons, check boxes, action icons, link cells, catalogue
// switch, two-line titles, change badges), with its own scrollbar thumb, marks, wheel and keys.
//
// Pages create a TListView, add columns, fill items between BeginUpdate and EndUpdate and
// switch a cell kind on by giving its column index to the matching role field (-1 is off).
// Clicks on the special cells come back through the Ao... events.
//
// Every cell is of one kind (TTipoCelula) and every kind has one painter (TPintorCelula): the
// list decides the kind of a cell (TipoDaCelula) and hands the cell to that kind's painter,
// both to paint it and to ask it about the pointer (press, hand cursor). A page may replace
// the painter of a kind, or add kinds of its own and give them whole columns.
//
// The list stays fast at any length: painting and hit tests both go through the same row
// geometry (TopoLinha, LinhaNoConteudo, CalcularRetanguloCelula), which finds the visible rows
// directly instead of walking every row.
//
// Columns give way by rules, not by fixed widths: each states a minimum, a weight and a leave
// priority (TRegraColuna, declared with TDefColuna); spare width is shared by weight and, below the
// sum of the minimums, columns leave by priority. A text is then shortened only where no column
// beside it has room to spare over its own texts (CederFolgas), and a free text still cut short
// runs on into the next cell of its row when that cell's text is right-aligned and leaves room
// (LarguraEmprestada). Two lists side by side share their width the same way (FolgaEntreListas:
// Consolidado's two lists, Contas a pagar's bills and debtors beside the forecast). Pages that show
// the same kind of list declare its shape once (DeclararColunasCadastro of sales/ucadastropg.h,
// RegrasColunasProdutos of products/ulayoutprodutos.h, ColunasSugestao of
// purchasing/uvistacompra.h).
//
// Rows show whole where a user reads them: a scroll down to a row stops at its top, a list that
// scrolls ends on a row's edge where its page can (AlturaEmLinhasInteiras), and a row the bottom
// edge cuts through its texts shows only its background, since a figure cut at its baseline reads
// wrong ("32,27" as "32.27"). A list without rows says so in the line its page gives it
// (DefinirTextoVazio), where its first row would stand.

#include "widgets/udesenho.h"
#include "widgets/uroda.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QPainter;

namespace ov {

class TCustomListView;
class TListItem;

// The kinds of cell. The built-in ones follow the role fields; pages number their own kinds
// from tcPrimeiroDaPagina on.
enum TTipoCelula : int {
    tcNada = 0,    // nothing painted: a locked row's box, an action cell "-", an empty text
    tcTexto,       // the text; bold with the Variacao badge in ColunaDestaque
    tcLink,        // a ColunaLink/ColunaLink2 text: hover pill, pencil, struck-through ValorAntigo
    tcTitulo,      // ColunaPrincipal with a Subtitulo: bold title, Selo, subtitle
    tcQuantidade,  // ColunaQuantidade: the quantity stepper
    tcContador,    // ColunaContador: counter buttons, or the AvisoContador text
    tcMarca,       // ColunaMarca: the check box bound to Marcas
    tcCatalogo,    // ColunaCatalogo with an EstadoCatalogo: the pill and the switch
    tcAcao,        // ColunaAcao: the printer or the pencil
    kQtdTiposCelula,
    tcPrimeiroDaPagina = 32,
};

// One cell as its painter sees it. For painting, X and Largura are where the cell is drawn (a
// locked row's column after ColunaMarca takes the box's room); for the pointer they are the
// column's span (PosicaoColuna), and Cor, Fonte and Fundo are the row's defaults.
struct TCelulaLista {
    TCustomListView& Lista;
    TListItem& Item;
    int Linha;
    int Coluna;
    int X;
    int Largura;
    int Topo;       // the row's top, client coordinates
    QString Texto;  // TextoCelula
    QColor Cor;     // the text colour: the row's, or the item's CorTexto in its ColunaCor
    QFont Fonte;    // the row's font (bold on LinhaAtual)
    QColor Fundo;   // the row's background as painted under its cells
};

// The painter of one kind of cell. One object serves every cell of its kind and every list
// that uses it, so it keeps no state of its own.
class TPintorCelula {
public:
    virtual ~TPintorCelula() = default;
    virtual void Pintar(QPainter& p, const TCelulaLista& c) const = 0;
    // A left press at ponto (client coordinates) over the cell: true when the cell takes it
    // and the press goes no further. By default cells take nothing.
    virtual bool Pressionar(const TCelulaLista& c, const QPoint& ponto) const;
    // Whether the pointer at ponto shows the hand. By default it does not.
    virtual bool MostraMao(const TCelulaLista& c, const QPoint& ponto) const;
    // Whether a text of the cell does not fit its room and is cut short. By default a cell
    // shows no text of its own.
    virtual bool TextoCortado(const TCelulaLista& c) const;
    // The pixels the cell's texts leave free in its room: negative when they are cut short by
    // that many. kFolgaDesconhecida for a cell whose room is not a text's (a button, an
    // icon): its column keeps its width when texts are shortened beside it. By default a cell
    // is of that kind.
    virtual int Folga(const TCelulaLista& c) const;
    // For weighing a column over thousands of rows: true when the Folga of the row's cell in
    // coluna depends on nothing of the row but its cell's text and, when segundo is set, that
    // one other text of the item (besides the row's font and the column's room, which the list
    // keeps alike for the rows it asks about). Rows whose texts are the very same then share
    // one Folga, worked out once. By default false: the cell's Folga is asked row by row.
    virtual bool FolgaSoDosTextos(const TCustomListView& lista, const TListItem& item, int coluna,
                                  const QString*& segundo) const;
};

// A column the spare-room rule cannot measure (TPintorCelula::Folga).
inline constexpr int kFolgaDesconhecida = -(1 << 30);

// One row.
class TListItem {
public:
    explicit TListItem(TCustomListView* dono);

    TCustomListView* Dono() const { return FDono; }
    // The item's position in its list (a linear search); -1 when it is not there.
    int GetIndex() const;

    QString Caption;          // text of column 0
    QStringList SubItems;     // texts of columns 1, 2, ... (index = column - 1)
    qintptr Tag = 0;          // free for the page; the list never reads it
    int ColunaCor = -1;       // the one column drawn in CorTexto; -1 none
    QColor CorTexto;          // text colour of that column
    QString Subtitulo;        // second line of the ColunaPrincipal cell
    QString ValorAntigo;      // struck-through grey text left of the ColunaLink value
    QString Selo;             // green text after the title; green pencil in the action column
    QString Variacao;         // badge under the ColunaDestaque value ("+..." green, else red)
    int EstadoCatalogo = -1;  // 1 in the catalogue, other >= 0 out of it, -1 no pill or switch
    int Unidades = 0;         // number between the counter buttons
    QString AvisoContador;    // shown in red instead of the counter buttons
    bool Travado = false;     // the row cannot be marked

    // Further lines under the row (separated by line feeds) when the list's LinhasComQuebra is
    // on. Set through DefinirLinhasExtras, because they change the row's height.
    const QString& LinhasExtras() const { return FLinhasExtras; }
    void DefinirLinhasExtras(const QString& linhas);
    // Number of extra lines: 0 for none, else 1 + the line feeds.
    int QuantidadeLinhasExtras() const { return FQuantidadeExtras; }

private:
    TCustomListView* FDono;
    QString FLinhasExtras;
    int FQuantidadeExtras = 0;
};

// The rows of one list, owned by it.
class TListItems {
public:
    explicit TListItems(TCustomListView* dono) : FDono(dono) {}
    TListItems(const TListItems&) = delete;
    TListItems& operator=(const TListItems&) = delete;

    // Appends a new row and returns it.
    TListItem* Add();
    // Removes every row; the selection, hover, scroll offset and marks are reset
    // (LinhaAtual, LinhaAviso and LinhaAncora are kept).
    void Clear();
    void BeginUpdate();
    void EndUpdate();
    bool Atualizando() const { return FAtualizando > 0; }

    int Count() const { return static_cast<int>(FItens.size()); }
    // The row at indice; std::out_of_range outside the list.
    TListItem* Item(int indice) const;
    TListItem* operator[](int indice) const { return Item(indice); }

private:
    friend class TListItem;
    TCustomListView* FDono;
    std::vector<std::unique_ptr<TListItem>> FItens;
    int FAtualizando = 0;
};

// How a column takes its part of the list's width (AjustarColunas). The minimums come first;
// what the width leaves over them goes to the columns with a weight, in proportion (the last
// column with a weight takes the pixels the division leaves), so a fixed column is never
// shortened while another has room to give. When the minimums do not fit, the columns with a
// leave order go, lowest order first (the rightmost first between equals), until the rest fit;
// a column that left is 0 wide. If the rest still does not fit, the columns that may shrink
// share what the others leave in proportion to their minimums; the others stay at their
// minimums, even when they overflow.
struct TRegraColuna {
    int Minima = 0;        // never narrower while shown (unless it may shrink)
    int Peso = 0;          // share of the width over the minimums; 0 keeps the minimum
    int Saida = 0;         // 1, 2, ...: leaves in that order when the list is too narrow; 0 stays
    bool Encolhe = false;  // shrinks below its minimum on a list too narrow for the minimums
};

// The columns' widths for a list whose columns get largura pixels.
std::vector<int> DistribuirLarguras(const std::vector<TRegraColuna>& regras, int largura);

// A text is shortened only where no column beside it has room to spare: the columns whose
// texts are cut short (a negative folga, TPintorCelula::Folga) take the room the others leave
// over their texts (a positive folga), each as far as it needs; when the room does not serve
// them all, those that lack least are made whole first (as many texts whole as the room
// allows) and the rest share what is left. The others give in proportion to what they have
// to spare. A column that left (0
// wide) or that cannot be measured (kFolgaDesconhecida) neither gives nor takes. Nothing
// moves while no text is cut short, so the widths of the rules stand wherever every text fits.
std::vector<int> CederFolgas(std::vector<int> larguras, const std::vector<int>& folgas);

// Two lists side by side share the width as the columns of a row do (CederFolgas): the one
// whose texts are cut short takes, of what the other has to spare over its texts, as much as it
// lacks. folgaPrimeira and folgaSegunda are each list's FolgaDaLista at the widths tried; the
// result is the pixels that move to the first list (negative: to the second).
int FolgaEntreListas(int folgaPrimeira, int folgaSegunda);

// The tallest height up to `maxima` that holds the header and whole rows of one height (the
// list's TCustomListView::AlturaEmLinhasInteiras before it has rows); `maxima` itself when not
// even one row fits.
int AlturaEmLinhasInteiras(int maxima, int cabecalho, int linha);

// One column: width, header caption and alignment of header and cells.
class TListColumn {
public:
    explicit TListColumn(TCustomListView* dono) : FDono(dono) {}
    int Width() const { return FWidth; }
    void SetWidth(int largura);
    QString Caption;
    TAlinhamento Alignment = TAlinhamento::Esquerda;
    TRegraColuna Regra;  // how AjustarColunas sizes it
    // The caption stays on one line in a header band tall enough for two, its room counted
    // whole: a figure's caption of two short words ("Em aberto") read on two lines over its
    // amounts reads as two captions.
    bool TituloNumaLinha = false;

private:
    TCustomListView* FDono;
    int FWidth = 100;
};

// One column as a page declares it (AdicionarColunas): caption, starting width, alignment and
// its rule. Minima -1 takes the starting width as the minimum.
struct TDefColuna {
    QString Titulo;
    int Largura = 100;
    TAlinhamento Alinhamento = TAlinhamento::Esquerda;
    int Peso = 0;
    int Saida = 0;
    int Minima = -1;
    bool Encolhe = false;
    bool TituloNumaLinha = false;
};

// The rule a declared column gets, and those of a table of them.
TRegraColuna RegraDe(const TDefColuna& coluna);
std::vector<TRegraColuna> RegrasDe(const std::vector<TDefColuna>& colunas);

class TListColumns {
public:
    explicit TListColumns(TCustomListView* dono) : FDono(dono) {}
    TListColumns(const TListColumns&) = delete;
    TListColumns& operator=(const TListColumns&) = delete;

    // Appends a column 100 pixels wide and returns it.
    TListColumn* Add();
    // Appends the declared columns in order.
    void Adicionar(const std::vector<TDefColuna>& colunas);
    // The rules of every column, in order.
    std::vector<TRegraColuna> Regras() const;
    int Count() const { return static_cast<int>(FColunas.size()); }
    // The column at indice; std::out_of_range outside the list.
    TListColumn* Item(int indice) const;
    TListColumn* operator[](int indice) const { return Item(indice); }

private:
    TCustomListView* FDono;
    std::vector<std::unique_ptr<TListColumn>> FColunas;
};

// The colour a control shows behind itself: its parent's fill (a kit panel's colour, else the
// parent's window colour), white without a parent.
QColor ObterCorDoPai(const QWidget* controle);

namespace ulistamod {
// One Folga a list's column weighing worked out (TCustomListView::FolgaColuna), and the texts
// it was worked out for.
struct TFolgaVista {
    std::uint32_t Rodada = 0;  // the weighing's round; another round's entry is a free place
    const TPintorCelula* Pintor = nullptr;
    const QChar* Texto = nullptr;
    qsizetype Tamanho = 0;
    const QChar* Segundo = nullptr;
    qsizetype TamanhoSegundo = 0;
    int Folga = 0;
};
}  // namespace ulistamod

class TCustomListView : public QWidget {
    Q_OBJECT
public:
    explicit TCustomListView(QWidget* pai = nullptr);
    ~TCustomListView() override;

    TListItems Items{this};
    TListColumns Columns{this};

    // Layout and looks (pixels; column roles are column indices, -1 off).
    int AlturaCabecalho = 38;  // 0 = no header
    int AlturaLinha = 40;
    int LinhaAtual = -1;   // drawn in bold blue with a check mark (the current value)
    int LinhaAncora = -1;  // anchor of Shift-click range marking
    bool LinhasComQuebra = false;
    // A ColunaPrincipal title (a row with a Subtitulo and no Selo) too long for its column goes
    // on under itself, broken between words (after a " · " where a part ends there), its row
    // kLinhaTituloQuebrado taller for each further line and its subtitle under the last one:
    // a caption that must read whole in a narrow column (the customers' timeline).
    bool TituloQuebrado = false;
    static constexpr int kLinhaTituloQuebrado = 18;
    int LinhaAviso = -1;  // row that shows TextoAviso at its right
    QString TextoAviso;
    // The columns right of column 1 whose cells LinhaAviso leaves undrawn while its note
    // stands on the second line, which then spreads over them (0: none).
    int ColunasSobAviso = 0;
    bool PermiteMarcar = true;
    bool MarcarSemCtrl = false;
    int ColunaAcao = -1;  // cell text "-" = no action on this row
    bool AcaoComLapis = false;
    int ColunaPrincipal = 0;
    int ColunaDestaque = -1;
    int ColunaCatalogo = -1;
    bool EstiloCartao = false;
    bool RealceNoCartao = false;
    bool Moldura = false;
    int ColunaLink = -1;
    int ColunaLink2 = -1;
    int RecuoPrimeiraColuna = 6;
    int ColunaQuantidade = -1;
    bool LapisNoLink = false;
    int ColunaMarca = -1;
    int ColunaContador = -1;

    // Events; setting values from code never fires them.
    std::function<void(TCustomListView*)> AoMudarMarcas;
    std::function<void(TCustomListView*)> AoRolar;
    std::function<void(TCustomListView*, int linha)> AoClicarCatalogo;
    std::function<void(TCustomListView*, int linha)> AoClicarAcao;
    std::function<void(TCustomListView*, int linha, int coluna)> AoClicarLink;
    std::function<void(TCustomListView*, int linha, int delta)> AoMudarContador;
    std::function<void(TCustomListView*, TListItem*, bool selecionado)> OnSelectItem;
    // A list whose rows open a view over it (the credit book's purchases): a click on a row, or
    // Enter or Space on the current row, opens it; the arrow keys only move the current row,
    // which the focus mark then goes round (marked rows share the selection's colour). Entered
    // by Tab with no current row, the first row in view becomes it.
    std::function<void(TCustomListView*, int linha)> AoAbrirLinha;
    // Before each visible row's cells are painted. corTexto comes in as the row's text colour
    // and the value left in it is used for the row's texts.
    std::function<void(TCustomListView*, TListItem*, int estado, bool& padrao, QColor& corTexto)>
        OnCustomDrawItem;
    // A left click on a row or on the empty area that is not taken by a special cell, a mark
    // or the scrollbar (press and release on the list).
    std::function<void(TCustomListView*)> OnClick;
    // Sees every key first; setting tecla to 0 consumes it.
    std::function<void(TCustomListView*, int& tecla, Qt::KeyboardModifiers)> OnKeyDown;

    // Selection.
    int ItemIndex() const { return FItemIndex; }
    void SetItemIndex(int linha);
    TListItem* GetSelected() const;
    int LinhaSobMouse() const { return FLinhaSobMouse; }
    int ColunaSobMouse() const { return FColunaSobMouse; }

    // Marks.
    const std::vector<bool>& Marcas() const { return FMarcas; }
    bool EstaMarcado(int linha) const;
    int ContarMarcados() const;
    void Marcar(int linha, bool valor);
    void MarcarTodos();
    void DesmarcarTodos();

    // The line the list shows in its body while it has no rows ("Nenhuma conta a receber."),
    // centred and muted; in the header's place when the list has no room under it; empty shows
    // nothing.
    void DefinirTextoVazio(const QString& texto);
    const QString& TextoVazio() const { return FTextoVazio; }

    // Scrolling.
    int Rolagem() const { return FRolagem; }
    void DefinirRolagem(int y);
    int AlturaVisivel() const;
    int AlturaTotal() const;
    // Where a list whose rows differ in height (LinhasComQuebra, TituloQuebrado) rests on a
    // row's top: at its end too, and a notch of the wheel moves it by three rows.
    int RolagemMaxima() const;
    // The first row that starts at or under the content's y, and its top (the rows' count
    // and their end past the last row).
    struct TLinhaEmVista {
        int Linha = 0;
        int Topo = 0;
    };
    TLinhaEmVista PrimeiraLinhaEmVista(int rolagem) const;
    // The tallest height up to `maxima` that ends on a row's bottom edge, header included, so
    // that a list that scrolls shows no blank strip where a row it cannot show whole would be
    // (its texts stay off a row the edge cuts). `AoConteudo` also ends it under the last row
    // when the rows need less (one row's room while there are none). At least one row.
    int AlturaEmLinhasInteiras(int maxima, bool aoConteudo) const;
    int LarguraConteudo() const;
    // The scrollbar thumb; false when nothing scrolls.
    bool RetanguloBarra(TRetangulo& r) const;
    bool EstaPertoDoFim(int n) const;
    void MostrarLinha(int linha);

    // Geometry shared by painting and hit tests. Content coordinates run from the top of the
    // first row, client coordinates from the top of the control.
    int AlturaDaLinha(int linha) const;
    // The lines the row's title takes under TituloQuebrado (the title alone otherwise).
    QStringList LinhasDoTituloQuebrado(int linha) const;
    int TopoLinha(int linha) const;    // content top; TopoLinha(count) = AlturaTotal
    int LinhaNoConteudo(int y) const;  // row at a content y, -1 outside the rows
    int LinhaEm(int y) const;          // row at a client y, -1 on the header or below
    int ColunaEm(int x) const;
    void PosicaoColuna(int coluna, int& x, int& largura) const;
    // Extra lead-in of a left-aligned column whose shown neighbour on the left is
    // right-aligned: with only the two cell margins between them, a date and the state after
    // it read as one phrase ("Vencimento Situação"); 0 for any other column.
    int RecuoAposDireita(int coluna) const;
    TRetangulo CalcularRetanguloCelula(int linha, int coluna) const;
    void CalcularRetangulosQuantidade(int linha, TRetangulo& valor, TRetangulo& menos,
                                      TRetangulo& mais) const;
    TRetangulo RetanguloBotaoContador(int x, int largura, bool mais, int topo) const;
    QString TextoCelula(int linha, int coluna) const;
    // The link column under x on the row, -1 when none (also without AoClicarLink).
    int LinkEm(int linha, int x) const;
    // The counter button under the point: true with its row and delta (+1 or -1).
    bool ContadorEm(int x, int y, int& linha, int& delta) const;
    // The background of a row: selected, LinhaAviso or marked, else hovered, else white.
    QColor CorFundoLinha(int linha) const;

    // Cell kinds and their painters.
    // The kind of a cell: the page's kind of its column when it gave one; otherwise, in this
    // order, ColunaQuantidade, ColunaContador, ColunaPrincipal with a Subtitulo, ColunaMarca
    // (nothing on a locked row), ColunaAcao with "-" (nothing), ColunaCatalogo with an
    // EstadoCatalogo, ColunaAcao, then nothing for an empty text, a link in ColunaLink or
    // ColunaLink2, else text. tcNada outside the rows.
    int TipoDaCelula(int linha, int coluna) const;
    // Replaces the painter of a kind (a built-in one or a page's own); nullptr for a page kind
    // removes it, for a built-in kind brings the list's own painter back. Negative kinds are
    // ignored.
    void DefinirPintor(int tipo, std::shared_ptr<const TPintorCelula> pintor);
    // The painter of a kind; nullptr when the kind paints nothing.
    const TPintorCelula* Pintor(int tipo) const;
    // Gives every cell of a column a kind ahead of the role fields (-1 gives the column back
    // to them). A page kind's painter is also asked first about presses on its column.
    void DefinirTipoColuna(int coluna, int tipo);
    int TipoColuna(int coluna) const;

    // Column widths: gives the columns largura pixels by their rules (DistribuirLarguras),
    // then lets a column whose texts are cut short take the room others have over theirs
    // (CederFolgas). The widths follow the rows: a change of the rows weighs them again, as
    // long as the page has not set a width of its own since.
    void AjustarColunas(int largura);
    // The same within the width the rows leave beside the scroll bar: the columns get at most
    // largura, and never the bar's strip while it shows (LarguraConteudo), so that no column is
    // cut short by the bar out of the room sharing's sight. The list keeps to it as its rows
    // and its height change (the bar comes or goes).
    void AjustarColunasAoLadoDaBarra(int largura);
    // The pixels a column's texts (its caption and the cells of every row) leave free in its
    // present width: negative when one is cut short; kFolgaDesconhecida when a cell of it is
    // not a text (see TPintorCelula::Folga). A column that left the list has no folga (0).
    int FolgaColuna(int coluna) const;
    // Whether a cell's text, or a column's header caption, is cut short at the columns'
    // present widths. A cell asks its kind's painter; rows and columns outside the list and
    // columns past the content's right edge are not cut.
    bool TextoCortado(int linha, int coluna) const;
    bool TituloCortado(int coluna) const;
    // The cells of the rows in view whose text is cut short, as (column, row).
    std::vector<QPoint> CelulasCortadas() const;
    // Where LinhaAviso's note is drawn and what of it: on the first line of column 1, right of
    // the row's text; when it does not fit there, on the second line in place of the subtitle
    // (SegundaLinha), losing its last "  ·  " parts before it is shortened. An empty Texto:
    // no note.
    struct TLugarAviso {
        TRetangulo Retangulo;
        QString Texto;
        bool SegundaLinha = false;
    };
    TLugarAviso LugarDoAviso() const;
    // The width that shows a column of plain text whole: its caption and every row's text
    // with the cells' margins (a column of figures fitted to them leaves the rest to the
    // free text beside it).
    int LarguraTextos(int coluna) const;
    // The pixels texto takes in f on this list, its advance rounded up from the fraction: a
    // text this says fits is never shortened. A font sized in pixels measures the same on
    // every screen, so what the fits of the columns measured is kept for the next fit, which
    // then shapes only the texts it did not see (a search typed a letter further lists many
    // of the same rows).
    int LarguraTextoExata(const QFont& f, const QString& texto) const;

protected:
    void resizeEvent(QResizeEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void leaveEvent(QEvent* evento) override;
    void wheelEvent(QWheelEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void focusInEvent(QFocusEvent* evento) override;
    void focusOutEvent(QFocusEvent* evento) override;
    void paintEvent(QPaintEvent* evento) override;
    // A new font (a style applied after the layout) weighs the columns again.
    void changeEvent(QEvent* evento) override;

private:
    friend class TListItem;
    friend class TListItems;
    friend class TListColumn;
    friend class TListColumns;

    void Invalidar();
    void ItensMudaram();
    // The focus mark round the current row of a list with AoAbrirLinha (the part of it in view).
    void AtualizarMarcaLinha();
    void AjustarMarcas();
    void AtualizarGeometria() const;
    // AjustarColunas again when the rows changed since the widths were weighed.
    void PesarColunasSePreciso() const;
    // The columns' widths from their rules and their texts for largura pixels.
    void DistribuirColunas(int largura);
    // Starts a new round of LarguraTextoExata: the texts of the round before are kept only
    // as far as this one measures them again.
    void NovaRodadaDeMedidas() const;

    void DesenharCabecalho(QPainter& p, int cw);
    void DesenharTextoVazio(QPainter& p, int cw);
    // Whether the line of an empty list stands in the header's place: the list is kept to its
    // header, with no room under it.
    bool VazioNoCabecalho() const;
    // The room of a column's header caption.
    TRetangulo RetanguloTitulo(int coluna, int x, int largura) const;
    QFont FonteTitulo() const;
    // Whether the header band holds a caption on two lines: a caption of more than one word
    // that does not fit its room on one line then breaks in two before it is shortened, so
    // a column whose cells are narrower than its caption may give a cut text that room.
    bool TituloQuebra() const;
    // The lines a column's caption is drawn in, in sala pixels: itself (shortened when it
    // does not fit), or two lines when it fits only so.
    QStringList LinhasDoTitulo(int coluna, int sala) const;
    // The pixels the caption needs: its width, or its wider line when it may break in two.
    int LarguraTitulo(int coluna) const;
    // A cell as it is painted on a row whose top is topo: a locked row's column after
    // ColunaMarca takes the box's room.
    // A free text cut short borrows the room its row leaves in the next column
    // (LarguraEmprestada).
    TCelulaLista CelulaPintada(int linha, int coluna, int topo, const QColor& corLinha,
                               const QFont& fonteLinha, const QColor& fundo) const;
    // The cell in its own column's room only.
    TCelulaLista CelulaPropria(int linha, int coluna, int topo, const QColor& corLinha,
                               const QFont& fonteLinha, const QColor& fundo) const;
    // The pixels a cell's free text, cut short in its column, may run on into the next column
    // shown: what that row's text there (aligned to the right) leaves free.
    int LarguraEmprestada(const TCelulaLista& c) const;
    QFont FonteLinha(int linha) const;
    void DesenharLinha(QPainter& p, int linha, int topo, int cw);
    // The bottom of a row's texts (client y) when its top is at topo, and the lowest y the
    // rows show at.
    int FimDosTextos(int linha, int topo) const;
    int FundoDasLinhas() const;
    // The cell of the row and column as the pointer sees it.
    TCelulaLista CelulaDoPonteiro(int linha, int coluna);
    // Asks the cells under the pointer, in the order they take a press (the page's kind of
    // the column, the counter, the box, the catalogue, the action, the link), until pergunta
    // says yes; false when none did.
    bool PerguntarCelulas(
        int linha, int coluna,
        const std::function<bool(const TPintorCelula&, const TCelulaLista&)>& pergunta);

    int FItemIndex = -1;
    int FLinhaSobMouse = -1;
    int FRolagem = 0;
    int FColunaSobMouse = -1;
    std::vector<bool> FMarcas;
    bool FArrastandoBarra = false;
    int FArrasteY = 0;
    int FArrasteRolagem = 0;
    bool FCliquePendente = false;
    TAcumuladorRoda FRoda;

    // The painter of each kind (by kind), and the page's kind of each column (-1 none).
    std::vector<std::shared_ptr<const TPintorCelula>> FPintores;
    std::vector<int> FTiposColuna;

    // The pixels rows above each row have over AlturaLinha (prefix sums: LinhasComQuebra's
    // extra lines, TituloQuebrado's title lines); rebuilt lazily, and for TituloQuebrado again
    // when the title's column changes width.
    mutable std::vector<int> FExtrasAntes;
    mutable bool FGeometriaSuja = true;
    mutable int FLarguraTituloGeometria = -1;
    bool AlturasVariaveis() const { return LinhasComQuebra || TituloQuebrado; }
    int ExtraDaLinha(int linha) const;

    // What AjustarColunas was given and the widths it set (-1: not in use, or the page set a
    // width of its own since); FPesarColunas: the rows changed since.
    int FLarguraAjustada = -1;
    std::vector<int> FLargurasAjustadas;
    mutable bool FPesarColunas = false;
    QString FTextoVazio;
    bool FAoLadoDaBarra = false;  // the width was given by AjustarColunasAoLadoDaBarra

    // The widths LarguraTextoExata measured, per font: this round's and the one before's.
    struct TMedidasFonte {
        QFont Fonte;
        QFontMetricsF Metricas;  // made once: a new one looks the font's engine up again
        QHash<QString, int> Atual;
        QHash<QString, int> Anterior;
    };
    mutable std::vector<TMedidasFonte> FMedidas;
    mutable qsizetype FQtdMedidas = 0;  // this round's, over every font

    // The text of a row's cell, as the item holds it (an empty text past its texts).
    static const QString& TextoDoItem(const TListItem& item, int coluna);
    // The Folgas a column's weighing worked out, by the texts they were worked out for (the
    // painter, then each text's characters and length: the rows' own texts, which stay put
    // while the column is weighed). Kept for the next weighing; a weighing's own entries are
    // those of its round.
    using TFolgaVista = ulistamod::TFolgaVista;
    mutable std::vector<TFolgaVista> FFolgasVistas;  // open addressing, half full at most
    mutable std::uint32_t FRodadaFolgas = 0;
    void CrescerFolgasVistas() const;
};

// What pages create.
class TListView : public TCustomListView {
    Q_OBJECT
public:
    using TCustomListView::TCustomListView;
};

// What the list's shown columns have over their texts, less what its texts cut short lack
// (FolgaColuna), at the list's present width and columns: positive, the room it could give a
// list beside it; negative, the room it needs.
int FolgaDaLista(const TCustomListView& lista);

}  // namespace ov
