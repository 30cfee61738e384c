#pragma once

// The scrollable sheet that report-like pages derive from, and the drawing helpers of those
// pages.
//
// A descendant only paints its whole content from the top at a given width and says how tall
// it came out (DesenharConteudo). TFolha measures the content first (a pass with MedindoFolha
// set, in which expensive shapes and click targets are skipped), then paints it into an
// off-screen image and shows the visible part; scrolling only moves which part is shown. Very
// tall content is kept as a slice around the visible part instead of one giant image, painted
// again when the view leaves it; a sheet that paints only what is in view keeps just the rows
// in view and, scrolled, paints only the rows that came into view (DefinirPintarSoVisivel).
// The image stays until the layout is redone or the size changes; such a screen image is
// handed on to the next sheet of that kind shown while its sheet is hidden (which then paints
// again when shown) or after its sheet is gone. Rectangles the painter registers
// with AdicionarAlvo become click targets reported to AoClicarAlvo (those of the rows the image
// holds).
//
// The sheet is one Tab stop. While it has the keyboard focus, the arrow keys move a mark (the
// kit's focus ring, widgets/umarcafoco.h) over its click targets in reading order: Down and
// Right to the next, Up and Left to the one before, starting from the first or last in view;
// past the last one the sheet scrolls on. Space or Enter then acts as a click on the marked
// target; with none marked they, and Esc, go on to the page or dialog as before. Page Up, Page
// Down, Home and End scroll.
//
// The targets a sheet declares controls (AlvoEControle: the buttons, pills, tabs and arrows it
// paints, not its rows) are Tab stops of their own besides: a stop that paints nothing stands
// over each, moved with the content, so that Tab reaches it after the sheet, in the order of the
// content and among the sheet's child controls, scrolls it into view and rings it. Space or Enter
// there acts as its click; the arrow keys go to the control before or after it, and Page Up,
// Page Down, Home and End scroll the sheet. The sheet is read as one block: itself, then what
// stands on it in the order of its content, wherever it is scrolled.

#include "widgets/udesenho.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QWidget>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ov {

namespace ufolha {
class TParadaControle;
}

// True only while a measuring pass runs (for every sheet: passes never overlap). Painters may
// set it themselves around a measuring run of part of their content, with TMedicaoFolha.
extern bool MedindoFolha;

// Sets MedindoFolha for its lifetime and puts the former value back, also when the painter
// throws.
class TMedicaoFolha {
public:
    TMedicaoFolha() : FAntes(MedindoFolha) { MedindoFolha = true; }
    ~TMedicaoFolha() { MedindoFolha = FAntes; }
    TMedicaoFolha(const TMedicaoFolha&) = delete;
    TMedicaoFolha& operator=(const TMedicaoFolha&) = delete;

private:
    bool FAntes;
};

// A click target: a rectangle in content coordinates (y from the top of the content) and the
// id the painter chose for it.
struct TAlvo {
    TRetangulo R;
    int Id = 0;
};

class TFolha : public QWidget {
    Q_OBJECT
public:
    explicit TFolha(QWidget* pai = nullptr);
    ~TFolha() override;

    // Measure and paint the content again before the next paint (call when the data changes).
    void RefazerLayout();
    // Scrolls so that content row y is at the top (clamped); asked for while a layout is
    // pending, the value is applied after it.
    void DefinirRolagem(int y);
    // Registers a clickable rectangle, in content coordinates, while painting; ignored while
    // measuring.
    void AdicionarAlvo(const TRetangulo& r, int id);
    // Content y to client y.
    int ConverterParaTela(int y) const { return y - FRolagem; }
    // Runs only a measuring pass at the current width and returns the content height.
    int MedirAltura();
    int RolagemMaxima() const;
    // The scrollbar thumb in client coordinates; false when nothing scrolls.
    bool RetanguloBarra(TRetangulo& r) const;
    // The id of the last registered target under the client point; -1 for none.
    int AlvoEm(int x, int y) const;

    const QColor& CorFundo() const { return FCorFundo; }
    void DefinirCorFundo(const QColor& cor);

    // Keep only the rows in view instead of the whole content: a page many screens tall then
    // paints one screen when it is laid out and, when it scrolls, moves the rows it has and
    // paints only the band that came into view, instead of filling an image of its whole
    // height. The screen looks the same either way.
    void DefinirPintarSoVisivel(bool soVisivel);
    bool PintaSoVisivel() const { return FSoVisivel; }
    // How many times content was painted into the image (layouts, slices, scrolls).
    int QtdPinturasImagem() const { return FQtdPinturasImagem; }

    int Rolagem() const { return FRolagem; }
    int AlturaConteudo() const { return FAlturaConteudo; }
    int LarguraMontada() const { return FLarguraMontada; }
    // A layout was asked for, or the width differs from the one laid out (a width that changed
    // and came back before a paint, as when the side menu hides and shows again, asks none).
    bool LayoutPendente() const {
        return FLayoutPendente || std::max(width(), kLarguraMinima) != FLarguraMontada;
    }
    int QtdAlvos() const { return FQtdAlvos; }
    const TAlvo& Alvo(int i) const { return FAlvos[static_cast<std::size_t>(i)]; }
    bool ArrastandoBarra() const { return FArrastandoBarra; }
    // Content rows held by the off-screen image: from TopoImagem, AlturaImagem of them.
    int TopoImagem() const { return FTopoImagem; }
    int AlturaImagem() const { return FAlturaImagem; }
    // The id of the target the arrow keys marked; -1 for none.
    int AlvoDoTeclado() const { return FIdTeclado; }
    // Its rectangle in content coordinates (empty when none is marked).
    const TRetangulo& RetanguloAlvoDoTeclado() const { return FRetTeclado; }

    // Largest image kept of the content, in device pixels; taller content is painted in
    // slices.
    static constexpr std::int64_t kPixelsMaximosImagem = 16 * 1024 * 1024;
    // Narrower sheets are laid out at this width.
    static constexpr int kLarguraMinima = 50;

protected:
    // Paints the whole content from y = 0 at that width and sets altura to its height.
    virtual void DesenharConteudo(QPainter& canvas, int largura, int& altura) = 0;
    // A click target was clicked.
    virtual void AoClicarAlvo(int id);
    // Whether the target with that id is a control of its own for the keyboard (a button, a
    // pill, a tab, an arrow) rather than a row: a Tab stop then stands over it. None by
    // default.
    virtual bool AlvoEControle(int id) const;
    // After every layout and every change of Rolagem: the place to move child controls
    // (content y through ConverterParaTela, hidden when out of view).
    virtual void AoMudarRolagem();

    // Measures and paints the content now.
    void MontarLayout();

    void paintEvent(QPaintEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void wheelEvent(QWheelEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void focusOutEvent(QFocusEvent* evento) override;

private:
    friend class ufolha::TParadaControle;
    // After a layout or a scroll: a stop over each control target of the layout, where the
    // content puts it. A stop whose control the content no longer has goes, and a focus on it
    // goes to the control before it (else after it, else the sheet).
    void PosicionarParadas();
    // The arrow keys on a control's stop: the focus to the next control (or the one before) that
    // shows, scrolled into view; nothing at the ends.
    void PassarParada(const ufolha::TParadaControle* de, bool adiante);
    // Scrolls so that the control under the stop shows whole.
    void MostrarParada(const ufolha::TParadaControle* parada);
    // The indices in the target list of the distinct targets, in reading order.
    std::vector<int> AlvosEmOrdem() const;
    // Marks the next target (or the one before) for the keyboard, or scrolls on when there is
    // none; false when nothing moved.
    bool MoverAlvoTeclado(bool adiante);
    // Finds the marked target again after a layout (it may have moved or gone) and hands its
    // place on screen to the focus ring.
    void AtualizarAlvoTeclado();
    void EsquecerAlvoTeclado();
    // Paints the content rows from topo into the image (the whole content, clipped to them),
    // recording the click targets again.
    void PintarImagem(int largura, int topo, int alturaImagem);
    // Paints content rows de..ate (exclusive) over their part of the image.
    void PintarLinhas(int largura, int de, int ate);
    // Moves the image's rows so that it starts at content row topo and paints only the rows
    // it uncovers; false (nothing done) when no row would stay.
    bool DeslocarImagem(int topo);
    // Makes sure the image holds the visible rows.
    void GarantirFatiaVisivel();
    // The rows the image keeps for an offset: the first one and how many.
    void CalcularFatia(int rolagem, int& topo, int& fatia) const;
    // An image of that size for a sheet that keeps only the rows in view: one left by a sheet
    // that is gone or taken from a hidden one, else a new one. Fresh memory costs a fault per
    // page on its first fill, far more than painting a screen.
    QImage ImagemDeTela(const QSize& tamanho);
    // Gives the image up (it holds no rows any more).
    QImage SoltarImagem();

    QImage FImagem;
    bool FLayoutPendente = true;
    int FLarguraMontada = 0;
    std::vector<TAlvo> FAlvos;
    int FQtdAlvos = 0;
    bool FArrastandoBarra = false;
    int FArrasteY = 0;
    int FArrasteRolagem = 0;
    int FAlvoApertado = -1;
    int FRolagemPendente = -1;
    int FRolagem = 0;
    int FAlturaConteudo = 0;
    QColor FCorFundo;
    int FTopoImagem = 0;
    int FAlturaImagem = 0;
    int FAlturaTotalImagem = 0;  // max(client height, 1, content height) at the last layout
    int FRestoRoda = 0;          // wheel movement smaller than a notch, kept for the next one
    bool FSoVisivel = false;
    int FQtdPinturasImagem = 0;
    // While a band is painted: only the targets that reach into it are recorded.
    bool FSoFaixa = false;
    int FFaixaDe = 0;
    int FFaixaAte = 0;
    int FIdTeclado = -1;
    TRetangulo FRetTeclado;
    // The control targets the layout's measuring pass met (the whole content, also the rows the
    // image does not hold), in reading order, and the stops standing over them, in that order.
    bool FMedindoLayout = false;
    std::vector<TAlvo> FControles;
    std::vector<ufolha::TParadaControle*> FParadas;
};

// Number and money texts of the sheets: "." between thousands and "," before decimals,
// rounding to nearest with halves to even, whatever the process locale.

// Digits with an optional leading "-": a "." before every group of three digits from the
// right. 1234567 gives 1.234.567, -1234 gives -1.234.
std::string InserirPontosMilhar(std::string_view s);
std::string FormatarInteiro(std::int64_t n);
// The value rounded to casas decimals, with trailing zeros of the fraction dropped: 1234.5
// with 2 gives 1.234,5; 3.0 gives 3; "-" only when something non-zero is left.
std::string FormatarDecimal(double valor, int casas);
// Money with the minus after the symbol: -1234.5 gives "R$ -1.234,50"; -0.001 gives
// "R$ 0,00". Like FormatarReais: huge amounts with their exact digits, NaN and infinities
// as kReaisSemValor ("R$ --").
std::string FormatarReaisFolha(double valor);

// Text with its top at y: left edge at x, ending at x, or centred on x. The brush becomes
// clear.
void EscreverTextoEsquerda(QPainter& p, int x, int y, const QString& texto);
void EscreverTextoDireita(QPainter& p, int x, int y, const QString& texto);
void EscreverTextoCentro(QPainter& p, int x, int y, const QString& texto);
void EscreverTextoEsquerda(QPainter& p, int x, int y, std::string_view texto);
void EscreverTextoDireita(QPainter& p, int x, int y, std::string_view texto);
void EscreverTextoCentro(QPainter& p, int x, int y, std::string_view texto);

// The text cut to larguraMax in the painter's font: whole characters are taken off its end
// until the rest followed by "…" fits ("…" alone when nothing does). The text itself when it
// fits or larguraMax <= 0.
QString CortarTexto(QPainter& p, const QString& texto, int larguraMax);
// Height of the text wrapped at word boundaries into that width; 0 for an empty text.
int MedirAlturaTextoQuebrado(QPainter& p, const QString& texto, int largura);
// The text wrapped at word boundaries into r from its top, clipped to it, centred when asked.
void EscreverTextoQuebrado(QPainter& p, const TRetangulo& r, const QString& texto, bool centrar);

// A surface to draw a shape on in the target's own coordinates, kept at four times the size
// and reduced with area averaging when applied.
class TSuperficie4x {
public:
    TSuperficie4x(const TRetangulo& r, const QColor& cor);
    ~TSuperficie4x();
    QPainter& Canvas() { return *FPintor; }
    const TRetangulo& Retangulo() const { return FR; }
    // The image at four times the size (the painting ends when it is taken).
    QImage Terminar();

private:
    TRetangulo FR;
    QImage FImagem;
    std::unique_ptr<QPainter> FPintor;
};

std::unique_ptr<TSuperficie4x> CriarSuperficie4x(const TRetangulo& r, const QColor& cor);
// Reduces the surface into r of the canvas and frees it.
void AplicarSuperficie4x(std::unique_ptr<TSuperficie4x> superficie, QPainter& canvas,
                         const TRetangulo& r);

// An anti-aliased rounded box covering r (right and bottom exclusive) filled with
// preenchimento, with a border of larguraBorda in borda (none when borda is clNone), its
// corners blended into atras. The radius is cut to half the height, then half the width; a
// radius of 0 fills r without border. Does nothing while measuring or when r is empty.
void DesenharCaixaArredondada(QPainter& p, const TRetangulo& r, int raio,
                              const QColor& preenchimento, const QColor& atras, const QColor& borda,
                              int larguraBorda);
// The radius DesenharCaixaArredondada draws a w x h box with.
int RaioCaixa(int raio, int largura, int altura);
// A pill (radius half the height, 1-pixel border when borda is given) with the text centred in
// bold; the text is drawn also while measuring.
void DesenharPilulaComBorda(QPainter& p, const TRetangulo& r, const QString& texto,
                            const QColor& preenchimento, const QColor& corTexto,
                            const QColor& atras, int tamanhoFonte, const QColor& borda);

// What a sheet shows at x, y (w wide) before its first good load: "Carregando…" while no
// failure is known, else the failure wrapped in red with a "Tentar de novo" pill under it,
// registered as the click target idTentar. The content y below the block.
int DesenharCarregandoOuErro(TFolha& folha, QPainter& p, int x, int w, int y,
                             const std::string& erro, int idTentar);

}  // namespace ov
