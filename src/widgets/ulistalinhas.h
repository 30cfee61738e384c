#pragma once

// The hand-drawn list of rows of several kinds (the Food menus, price table and links): a
// white, vertically scrolling control whose rows come from its owner. A subclass says how many
// rows there are, where each starts, how tall it is and of which kind; each kind has a painter
// the owner registers, which paints the row and names the zone under the pointer. What goes
// behind or over the rows (cards, a pinned header, the thumb) the subclass paints around them.
//
// The list keeps the scroll offset and the row and zone under the pointer (the hand shows over
// a zone), jumps in proportion on a press in the 10 px track at the right, scrolls PassoRoda
// pixels per wheel notch, and hands a left press on a zone to AoClicarZona. A subclass with
// its own pointer rules replaces the mouse events and keeps the state with DefinirSobMouse.
//
// A list that acts on clicks (AoClicarZona, or TemZonasTeclado overridden) is one Tab stop.
// While it has the keyboard focus, the arrow keys move a mark (the kit's focus ring) over the
// zones of its rows: Right and Left to the next and previous zone in reading order, Down and
// Up to the nearest zone of the next and previous row that has one, starting from the rows in
// view; past the last zone the list scrolls on. Space or Enter then acts as a click on the
// marked zone (AcionarZona); with none marked they, and Esc, go on to the page as before. Page
// Up, Page Down, Home and End scroll.
//
// Its rows give way as a TListView's columns do, each list by rules of its own: the Food menu keeps
// its item's name and lets the status pill leave first (TListaIfood::ColunasItem,
// CabecalhoCategoria), the 99Food list stacks a row rather than cut its line (Colunas99), and the
// shopping list's purchase view closes its lines up on a short page (purchasing/uvistacompra.h).

#include <QRect>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QPainter;

namespace ov {

class TListaLinhas;

// One row as its painter sees it.
struct TLinhaPintada {
    const TListaLinhas& Lista;
    int Linha;
    int Topo;  // the row's top, client coordinates
    int Altura;
};

// The painter of one kind of row. One object may serve every row of its kind.
class TPintorLinha {
public:
    virtual ~TPintorLinha() = default;
    virtual void Pintar(QPainter& p, const TLinhaPintada& l) const = 0;
    // The zone of the row under ponto (client coordinates): 1 and up, 0 for none.
    virtual int ZonaEm(const TLinhaPintada& l, const QPoint& ponto) const;
};

// A zone of a row and its rectangle, in client coordinates.
struct TZonaLinha {
    int Zona = 0;
    QRect R;
};

// A painter made of two routines, for owners that paint with their own state.
class TPintorLinhaFuncao : public TPintorLinha {
public:
    using TPintar = std::function<void(QPainter&, const TLinhaPintada&)>;
    using TZona = std::function<int(const TLinhaPintada&, const QPoint&)>;
    explicit TPintorLinhaFuncao(TPintar pintar, TZona zona = {})
        : FPintar(std::move(pintar)), FZona(std::move(zona)) {}
    void Pintar(QPainter& p, const TLinhaPintada& l) const override;
    int ZonaEm(const TLinhaPintada& l, const QPoint& ponto) const override;

private:
    TPintar FPintar;
    TZona FZona;
};

class TListaLinhas : public QWidget {
public:
    explicit TListaLinhas(QWidget* pai = nullptr);

    // The rows, in content order (tops never go down), and the content's height.
    virtual int QuantidadeLinhas() const = 0;
    virtual int TopoLinha(int linha) const = 0;  // content coordinates
    virtual int AlturaDaLinha(int linha) const = 0;
    virtual int TipoLinha(int linha) const;  // 0 unless the owner says otherwise
    virtual int AlturaConteudo() const = 0;

    // The painter of a kind of row; nullptr removes it (rows of that kind paint nothing).
    void DefinirPintor(int tipo, std::shared_ptr<const TPintorLinha> pintor);
    const TPintorLinha* Pintor(int tipo) const;

    int Rolagem() const { return FRolagem; }
    // Clamps to the content; a real move calls RolagemMudou and repaints.
    void DefinirRolagem(int valor);
    // The row at a client y, -1 between rows and beyond them.
    int LinhaEm(int y) const;
    // The zone of a row under a client point (0 none, also outside the rows).
    int ZonaEm(int linha, const QPoint& ponto) const;
    int LinhaSobMouse() const { return FLinhaSobMouse; }
    int ZonaSobMouse() const { return FZonaSobMouse; }
    // Forgets the row and zone under the pointer (the rows were rebuilt under it).
    void EsquecerPonteiro();

    int PassoRoda = 64;  // pixels per wheel notch
    // A left press on a zone of a row.
    std::function<void(int linha, int zona)> AoClicarZona;

    // Whether the list has zones the keyboard reaches (and so is a Tab stop): it has an
    // AoClicarZona. A list with its own pointer rules that overrides ZonasDaLinha and
    // AcionarZona says so here.
    virtual bool TemZonasTeclado() const;
    // The zones of a row, each once with the rectangle that holds it, in client coordinates;
    // found by asking the row's painter (ZonaEm) over the row.
    virtual std::vector<TZonaLinha> ZonasDaLinha(int linha) const;
    // What a click on the zone does: AoClicarZona.
    virtual void AcionarZona(int linha, int zona);
    // The row and zone the arrow keys marked; -1 and 0 for none.
    int LinhaDoTeclado() const { return FLinhaTeclado; }
    int ZonaDoTeclado() const { return FZonaTeclado; }

protected:
    // Around the rows: after the white fill and after the rows (the thumb goes there).
    virtual void PintarFundo(QPainter& p);
    virtual void PintarFrente(QPainter& p);
    // After DefinirRolagem really moved the list.
    virtual void RolagemMudou();
    // The offset clamped to the content, without RolagemMudou (for a resize).
    void AjustarRolagem();
    // For an owner that finds rows and zones under the pointer its own way.
    void DefinirSobMouse(int linha, int zona);

    void paintEvent(QPaintEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    void leaveEvent(QEvent* evento) override;
    void wheelEvent(QWheelEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void focusOutEvent(QFocusEvent* evento) override;

private:
    TLinhaPintada LinhaNaTela(int linha) const;
    // The first row whose bottom is below the offset (QuantidadeLinhas when none).
    int PrimeiraLinhaEmVista() const;
    // The keyboard's moves (see the class comment); false when nothing moved.
    bool MoverNaLinha(bool adiante);
    bool MoverDeLinha(bool adiante);
    void MarcarZona(int linha, const TZonaLinha& zona);
    // Hands the marked zone's place on screen to the focus ring (none when it is gone).
    void AtualizarZonaTeclado();

    int FRolagem = 0;
    int FLinhaSobMouse = -1;
    int FZonaSobMouse = 0;
    int FLinhaTeclado = -1;
    int FZonaTeclado = 0;
    std::vector<std::shared_ptr<const TPintorLinha>> FPintores;
};

}  // namespace ov
