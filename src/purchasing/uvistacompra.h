#pragma once

// The scrolling body of the shopping-list page. It owns no data: it reads the page's state and
// draws the purchase history, one purchase with its lines, or the restock suggestion by
// supplier, and passes every click on a clickable element (a zone) to the page as a kind and
// an index. It scrolls by pixels with the wheel and a thin thumb of its own.
//
// One geometry serves painting, hit-testing and AcharZona: pure functions lay the whole content
// out as a column of pieces (rows, headings, group headers...) from the state and the width,
// give each piece's zones, and tell which pieces meet the visible band. A paint draws only those
// pieces, so a purchase of thousands of lines costs what its visible rows cost.

#include "purchasing/ucompras.h"
#include "purchasing/ulistacompra_regras.h"
#include "widgets/udesenho.h"
#include "widgets/ulistalinhas.h"
#include "widgets/uroda.h"

class QPainter;

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace ov {

// Zone kinds (TZonaLc::Tipo) and what their index is.
enum : int {
    kZonaCompraHistorico = 1,  // a purchase row: its position in Compras
    kZonaLinhaDoTempo = 2,     // the price-timeline button of a line: line position
    kZonaTirarItem = 3,        // remove a line
    kZonaMenos = 4,            // quantity - 1
    kZonaMais = 5,             // quantity + 1
    kZonaQuantidade = 6,       // the quantity box (in-place edit)
    kZonaPreco = 7,            // the price box (in-place edit)
    kZonaConteudo = 8,         // the "Veio com" box (in-place edit)
    kZonaSugMenos = 20,        // suggested quantity - 1: group * 100000 + line of the group
    kZonaSugMais = 21,         // suggested quantity + 1: same index
    kZonaWhatsApp = 22,        // a supplier group's order by WhatsApp: group position
    kZonaIniciarGrupo = 23,    // start a purchase from a group: group position
};
inline constexpr int kFatorGrupoSug = 100000;

// A clickable element: its rectangle in content coordinates (the scroll offset added).
struct TZonaLc {
    TRetangulo Retangulo;
    int Tipo = 0;
    int Indice = -1;
    bool operator==(const TZonaLc&) const = default;
};

// What the view reads of the shopping-list page.
struct TEstadoListaCompra {
    int Modo = 0;  // 0 history, 1 one purchase, 2 restock suggestion
    TComprasResumo Compras;
    std::vector<int> Filtradas;  // positions in Compras passing the supplier filter, in order
    TCompraDetalhe Compra;       // the purchase of mode 1
    TSugestao Sugestao;
    int DiasSugestao = kDiasSugestaoInicial;
    // The content column, written by the page's layout.
    int MargemListaCompra = 32;
    int LarguraListaCompra = 1000;
    // A page too short for three of a purchase's lines: they close up (MedidasLinhaCompra).
    bool LinhasCompactas = false;

    // Mode 1 on a purchase still open: its lines can be edited.
    bool CompraAberta() const { return Modo == 1 && Compra.Resumo.Status == "aberta"; }
};

// The page as the view sees it: its state and the two calls back.
class TDonoVistaCompra : public TEstadoListaCompra {
public:
    virtual ~TDonoVistaCompra() = default;
    // A click on a zone.
    virtual void TratarCliqueVista(int tipo, int indice) = 0;
    // Whether the page's in-place edit is showing, and closing it (applying it when asked).
    virtual bool EdicaoAberta() const = 0;
    virtual void ConfirmarEdicao(bool aplicar) = 0;
};

// ---------------------------------------------------------------------------------------------
// Geometry

enum class TPecaVista : std::uint8_t {
    CartaoVazio,     // the empty card of any mode
    TituloSecao,     // "Em andamento" / "Histórico"
    LinhaHistorico,  // Indice: position in Compras; Sub: position in Filtradas
    LinhaCompra,     // Indice: line of Compra.Itens
    Resumo,          // the three summary cards of the suggestion
    AvisoEstoque,    // the notice shown when the stock figures cannot be trusted
    CabecalhoGrupo,  // Indice: group
    ColunasGrupo,    // Indice: group
    LinhaSugestao,   // Indice: group; Sub: line of the group's Itens
    RodapeGrupo,     // Indice: group
    NotaRodape,      // the footnote under the suggestion
};

struct TPecaLc {
    TPecaVista Tipo = TPecaVista::CartaoVazio;
    int Topo = 0;
    int Baixo = 0;  // exclusive; the next piece starts at or after it
    int Indice = -1;
    int Sub = -1;
    bool Primeira = false;  // first row of its card
    bool Ultima = false;    // last row of its card
    int TopoCartao = 0;     // the card a row sits in
    int BaixoCartao = 0;
    int Contadas = 0;  // suggestion: lines of the group (or of all) with something to buy
    double Valor = 0;  // suggestion: the group's (or the total) estimate, in whole cents
    int Secao = 0;     // history heading: 0 "Em andamento", 1 "Histórico"
};

struct TGeometriaVista {
    int X0 = 0;      // left edge of the content column
    int W = 0;       // its width
    int R = 0;       // its right edge
    int Altura = 0;  // content height
    int Modo = 0;
    std::vector<TPecaLc> Pecas;         // top to bottom, not overlapping
    std::vector<TRetangulo> Cartoes;    // the white cards behind the rows
    int GruposContados = 0;             // suggestion: suppliers with something to buy
    bool SemFornecedorContado = false;  // suggestion: the group without supplier has some too
};

// The caption of the suggestion's supplier count: "fornecedor" or "fornecedores", and
// " + produtos sem fornecedor" when the products without supplier have something to buy
// (that group is no supplier and is not counted).
std::string LegendaFornecedoresSugestao(const TGeometriaVista& g);

// Where the pieces of a purchase's line stand, from the line's top: its height, the name's
// line, the action icons, the fields' captions, the fields, the change against the last price,
// the price per unit of a package and the total. Compact, the captions stand right under the
// name, the fields right under them, and the last purchase follows the name on its line.
struct TMedidasLinhaCompra {
    int Altura, Nome, Icones, Rotulos, Campos, Variacao, PorUnidade, Total;
    bool Compacta;
};
TMedidasLinhaCompra MedidasLinhaCompra(bool compacta);

// The suggestion's figure columns left of the stepper ("Tem", "Vende/dia", "Dura": left and
// right of each) and where a product's name ends, with and without the stock columns. A card
// narrower than kLarguraFolgadaSugestao packs them closer, so that the name keeps room; the
// stepper and "Custo" stay where they are.
struct TColunasSugestao {
    TRetangulo Tem, Vende, Dura;
    int FimNome = 0;
    int FimNomeSemEstoque = 0;
};
inline constexpr int kLarguraFolgadaSugestao = 900;
TColunasSugestao ColunasSugestao(const TGeometriaVista& g);

// Lays the whole content out for a view of that width.
TGeometriaVista MontarGeometriaVista(const TEstadoListaCompra& estado, int larguraControle);
// The pieces [first, last) that meet the band [topo, baixo) of content coordinates.
std::pair<std::size_t, std::size_t> PecasNaFaixa(const TGeometriaVista& g, int topo, int baixo);
// Appends the zones of one piece, in the order they are painted.
void ZonasDaPeca(const TGeometriaVista& g, const TPecaLc& peca, const TEstadoListaCompra& estado,
                 std::vector<TZonaLc>& zonas);
// The rectangle of the first zone of that kind and index in the whole content.
bool AcharZonaNaGeometria(const TGeometriaVista& g, const TEstadoListaCompra& estado, int tipo,
                          int indice, TRetangulo& retangulo);
// A history row's hover: the rounded shape (the card's, inset) and the clip that cuts it to the
// row, so the first and last rows keep the card's round corners.
void RealceLinhaHistorico(const TPecaLc& peca, const TGeometriaVista& g, TRetangulo& forma,
                          TRetangulo& recorte);
// The scroll thumb of a view largura x altura; false when everything fits.
bool CalcularRetanguloBarra(int largura, int altura, int alturaConteudo, int rolagem,
                            TRetangulo& r);

// A purchase's badge (payment method, "Fiado · vence 10/03", "Em andamento"...) ending at
// direita, with a font of tamanho pixels; returns its width.
int DesenharSeloCompra(QPainter& p, int direita, int topo, int tamanho,
                       const TCompraResumo& compra);

// ---------------------------------------------------------------------------------------------
// The control: a kit row list whose rows are the geometry's pieces, each kind of piece with its
// registered painter. The cards behind the rows and the zones of the pieces in view come with
// the background; the thumb with the foreground. Its pointer rules are its own: zones of any
// size inside a piece, a thumb that drags, 72 px per wheel notch.

class TVistaCompra : public TListaLinhas {
    Q_OBJECT
public:
    explicit TVistaCompra(QWidget* pai = nullptr);

    TDonoVistaCompra* Pagina = nullptr;  // set by the page; nothing is drawn while unset
    std::vector<TZonaLc> Zonas;          // zones of the last paint (what is on screen)
    int SobreTipo = 0;                   // the zone under the mouse (0: none)
    int SobreIndice = -1;
    bool Arrastando = false;
    int ArrasteY = 0;
    int ArrasteRolagem = 0;

    // The pieces of the current state as the list's rows; their kind is their TPecaVista.
    int QuantidadeLinhas() const override;
    int TopoLinha(int linha) const override;
    int AlturaDaLinha(int linha) const override;
    int TipoLinha(int linha) const override;
    // Content height of the current state.
    int AlturaConteudo() const override;

    // Scrolls to valor (clamped to the content); an open in-place edit is committed first.
    void DefinirRolagem(int valor);
    // The rectangle of a zone in content coordinates, also for rows out of view.
    bool AcharZona(int tipo, int indice, TRetangulo& retangulo);
    bool RetanguloBarra(TRetangulo& r) const;

    // The keyboard reaches every zone of a piece (numbered 1 and up in the order the piece
    // gives them), acting as a click on it.
    bool TemZonasTeclado() const override { return Pagina != nullptr; }
    std::vector<TZonaLinha> ZonasDaLinha(int linha) const override;
    void AcionarZona(int linha, int zona) override;

protected:
    void PintarFundo(QPainter& p) override;
    void PintarFrente(QPainter& p) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void leaveEvent(QEvent* evento) override;
    void wheelEvent(QWheelEvent* evento) override;
    // The keys walk the zones of the state as it is now, painted or not.
    void keyPressEvent(QKeyEvent* evento) override;
    // A resize leaves the offset alone: a position past the end comes back after the paint.
    void resizeEvent(QResizeEvent* evento) override;

private:
    void AtualizarGeometria();
    const TZonaLc* ZonaNoPonto(int x, int y) const;
    const TPecaLc* Peca(int linha) const;
    // The zones of one piece, content coordinates.
    std::vector<TZonaLc> ZonasDaPecaAtual(int linha) const;

    TGeometriaVista FGeometria;
    TAcumuladorRoda FRoda;
    bool FAjustePendente = false;
};

}  // namespace ov
