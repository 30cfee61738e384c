#pragma once

// The standard pieces every page is built from: the rounded input field with its focus ring,
// the standard label, the rounded push button with a hover colour and an icon chosen from its
// caption, the round blue "+" button, the network / queue status pill and the attention strip.
// Pages create them through the factories (CriarCampo, CriarRotulo, CriarBotao,
// CriarBotaoNovo) so that every screen looks the same.

#include "widgets/upainel.h"

#include <QColor>
#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>
#include <string>
#include <string_view>

class QLabel;
class QLineEdit;

namespace ov {

// The frame of a field: a rounded area of its fill colour around a borderless edit. While the
// edit has the focus a blue ring is drawn inside the frame.
class TAnelCampo : public TPainel {
    Q_OBJECT
public:
    explicit TAnelCampo(QWidget* pai = nullptr);

    bool Focado = false;

protected:
    void resizeEvent(QResizeEvent* evento) override;
    void paintEvent(QPaintEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    friend void LigarAnelFoco(QLineEdit* edit);
    int FTagPilula = 0;  // the Tag a resize made a pill radius; 0 when none
};

// A push button that takes a lighter or darker shade while the pointer is over it. With a
// height of 28 or more and a caption that names a known action it shows a line icon before
// the caption. Pages derive their own icon buttons from it.
class TBotaoHover : public TPainel {
    Q_OBJECT
public:
    explicit TBotaoHover(QWidget* pai = nullptr);

    bool EmHover = false;
    QColor CorHover;
    QColor CorNormal;

    // The compact form a header takes when the width runs short: the caption's icon alone,
    // the caption as tool tip (shown as soon as the pointer enters). A caption without an icon
    // keeps showing its text.
    void DefinirSoIcone(bool soIcone);
    bool SoIcone() const { return FSoIcone; }
    // The icon-only width.
    static constexpr int kLarguraSoIcone = 44;
    // The icon the compact form draws instead of the caption's, for a button whose icon alone
    // would look like its neighbour's (Food's "Nova categoria" beside "Novo item", both "+").
    void DefinirIconeCompacto(std::string_view icone);

protected:
    void resizeEvent(QResizeEvent* evento) override;
    void enterEvent(QEnterEvent* evento) override;
    void leaveEvent(QEvent* evento) override;
    void paintEvent(QPaintEvent* evento) override;

private:
    int FTagPilula = 0;
    bool FSoIcone = false;
    std::string FIconeCompacto;
};

// Shows the control's tool tip at once, below it: an icon-only control names its action the
// moment the pointer enters it, without the usual delay. Nothing when it has no tool tip.
void MostrarDicaJa(QWidget* controle);

// The round blue "+" button of the pages' headers; its text is shown as a tool tip, at once.
class TBotaoNovo : public TPainel {
    Q_OBJECT
public:
    explicit TBotaoNovo(QWidget* pai = nullptr);

    bool EmHover = false;

protected:
    void enterEvent(QEnterEvent* evento) override;
    void leaveEvent(QEvent* evento) override;
    void paintEvent(QPaintEvent* evento) override;
};

// The status pill of the top bar: an icon and a line of text in amber. Mode 1: changes wait
// in the offline queue (arrow up; a click sends them); any other mode: offline (crossed-out
// wireless sign).
class TAvisoRede : public QWidget {
    Q_OBJECT
public:
    explicit TAvisoRede(QWidget* pai = nullptr);

    const QString& Texto() const { return FTexto; }
    int Modo() const { return FModo; }
    // Both repaint only when the value changes.
    void DefinirTexto(const QString& texto);
    void DefinirClicavel(int modo);
    // The width of what it draws: the icon and the whole text.
    int LarguraIdeal() const;

    // Called after a click with the left button; the owner decides what it means per mode.
    std::function<void(TAvisoRede*)> AoClicar;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    // In mode 1 Tab stops at the pill, and Space or Enter acts as a click.
    void keyPressEvent(QKeyEvent* evento) override;

private:
    QString FTexto;
    int FModo = 0;
};

// A warning line: a yellow triangle with an exclamation mark and a bold black text.
class TAvisoAtencao : public QWidget {
    Q_OBJECT
public:
    explicit TAvisoAtencao(QWidget* pai = nullptr);

    const QString& Texto() const { return FTexto; }
    void DefinirTexto(const QString& texto);

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    QString FTexto;
};

// The colour a control shows as its background: a kit panel's own colour (through panels
// without a colour up to one that has it), else the widget's palette window colour; white
// when there is no control.
QColor CorDoControle(const QWidget* controle);

// The fill of a field frame on that parent: white without a parent; pale blue ($E6F1FA) when
// the parent's colour is white; white otherwise.
QColor CorDeFundoCampo(const QWidget* pai);

// Gives an edit the background colour (its base and window colours).
void DefinirCorEdit(QLineEdit* edit, const QColor& cor);

// The standard field: a TAnelCampo (left, top, largura x 38, pill radius) on the parent with a
// borderless edit inside at (12, 9, largura - 24, 22), 16 px font, right-aligned for numbers.
// Returns the edit; the frame is its parent.
QLineEdit* CriarCampo(QWidget* pai, int esquerda, int topo, int largura, bool alinharDireita);

// The edit's text without the blanks at either end (as QString::trimmed sees them), in UTF-8.
std::string LerCampoAparado(const QLineEdit* edit);

// When the edit sits in a TAnelCampo, the frame shows its ring while the edit has the focus.
void LigarAnelFoco(QLineEdit* edit);

// A read-only field whose text may be longer than the field (a code to copy): without the
// focus, a text that does not fit shows shortened in its middle ("00020126…@exemplo.com"), so
// that both its ends read; with the focus it is whole, to select and copy. text() stays whole.
void EncurtarNoMeioSemFoco(QLineEdit* edit);

// Font height of an edit in pixels, keeping it vertically centred in its frame.
void AjustarFonteCampo(QLineEdit* edit, int tamanho);

// Gives a control's text the colour cor (its palette's window text).
void DefinirCorTexto(QWidget* controle, const QColor& cor);

// The kit's label, which every page makes its texts with: plain text (a text from the server
// such as a name is never read as markup; a caller that wants rich text builds it from
// toHtmlEscaped parts and says so with setTextFormat), in the kit's font (tamanho px, bold when
// negrito) on a transparent background, wrapping its words unless quebra is false, its text in
// cor when one is given (else the palette's). Alignment is the caller's; the second form also
// places it.
QLabel* CriarTextoLivre(QWidget* pai, int tamanho, bool negrito, const QColor& cor = QColor(),
                        bool quebra = true);
QLabel* CriarTextoLivre(QWidget* pai, const QRect& lugar, int tamanho, bool negrito,
                        const QColor& cor = QColor(), bool quebra = true);

// The text a label draws: a wrapping label of the kit's keeps each hyphenated word whole
// (JuntarHifens), and measures and paints that text; any other label draws its text().
QString TextoDesenhado(const QLabel* rotulo);

// The standard label: (left, top, largura x 18), 13 px bold, RGB(51, 51, 51), transparent.
QLabel* CriarRotulo(QWidget* pai, int esquerda, int topo, int largura, const QString& legenda);

// The standard pill button; see TBotaoHover. A pale blue ($E6F1FA) background becomes $C6DFF3
// so that the button stands out on pale panels.
TBotaoHover* CriarBotao(QWidget* pai, int esquerda, int topo, int largura, int altura,
                        const QString& legenda, const QColor& fundo, const QColor& corFonte,
                        std::function<void(TPainel*)> aoClicar);

// The round "+" button, tamanho x tamanho, with the text as tool tip.
TBotaoNovo* CriarBotaoNovo(QWidget* pai, int esquerda, int topo, int tamanho, const QString& texto,
                           std::function<void(TPainel*)> aoClicar);

// Hover shade: light colours (channel average above 200) move 22% toward the brand blue, the
// others become 20% darker.
QColor CalcularCorHover(const QColor& cor);

// The icon path (24-unit box) of a button caption, or empty when none fits.
std::string ObterIconeBotao(const QString& legenda);

// The short form of a long button caption; a caption starting with "+ " loses it.
QString EncurtarLegenda(const QString& legenda);

// Icons of the buttons (24-unit stroke paths).
namespace icones {
inline constexpr std::string_view Lampada =
    "M9 18h6M10 21h4M12 3a6 6 0 0 0 -4 10.5c0.7 0.7 1 1.5 1 2.5h6c0 -1 0.3 -1.8 1 "
    "-2.5A6 6 0 0 0 12 3z";
inline constexpr std::string_view Balao =
    "M21 11.5a8.4 8.4 0 0 1 -12.6 7.3L3 21l2 -5.2A8.4 8.4 0 1 1 21 11.5z";
inline constexpr std::string_view Impressora =
    "M6 9V3h12v6M6 18H4a2 2 0 0 1 -2 -2v-5a2 2 0 0 1 2 -2h16a2 2 0 0 1 2 2v5a2 2 0 0 1 -2 "
    "2h-2M6 14h12v7H6z";
inline constexpr std::string_view Disquete =
    "M19 21H5a2 2 0 0 1 -2 -2V5a2 2 0 0 1 2 -2h11l5 5v11a2 2 0 0 1 -2 2zM17 21v-8H7v8M7 3v5h8";
inline constexpr std::string_view Documento =
    "M14 2H6a2 2 0 0 0 -2 2v16a2 2 0 0 0 2 2h12a2 2 0 0 0 2 -2V8zM14 2v6h6M8 13h8M8 17h8";
inline constexpr std::string_view Losangos =
    "M12 3l3 3l-3 3l-3 -3zM12 15l3 3l-3 3l-3 -3zM6 9l3 3l-3 3l-3 -3zM18 9l3 3l-3 3l-3 -3z";
inline constexpr std::string_view CodigoBarras =
    "M3 5v14M6 5v14M8 5v14M11 5v14M14 5v14M16 5v14M19 5v14M21 5v14";
inline constexpr std::string_view Folhas =
    "M9 9h11v11H9zM5 15H4a1 1 0 0 1 -1 -1V4a1 1 0 0 1 1 -1h10a1 1 0 0 1 1 1v1";
inline constexpr std::string_view SetaEsquerda = "M19 12H5M11 6l-6 6 6 6";
inline constexpr std::string_view Lixeira = "M3 6h18M8 6V4h8v2M19 6l-1 14H6L5 6M10 11v6M14 11v6";
inline constexpr std::string_view Xis = "M18 6L6 18M6 6l12 12";
inline constexpr std::string_view Visto = "M5 12l5 5L20 7";
inline constexpr std::string_view CaixaMarcada = "M3 3h18v18H3zM7 12l3 3l7 -7";
inline constexpr std::string_view Lupa = "M11 4a7 7 0 1 1 0 14a7 7 0 1 1 0 -14zM21 21l-5 -5";
inline constexpr std::string_view SetasCirculares =
    "M21 12a9 9 0 0 1 -15.5 6.2M3 12a9 9 0 0 1 15.5 -6.2M21 3v6h-6M3 21v-6h6";
inline constexpr std::string_view Aviao = "M22 2L11 13M22 2l-7 20l-4 -9l-9 -4z";
inline constexpr std::string_view Elo =
    "M10 13a5 5 0 0 0 7.5 0.5l3 -3a5 5 0 0 0 -7 -7l-1.7 1.7M14 11a5 5 0 0 0 -7.5 -0.5l-3 "
    "3a5 5 0 0 0 7 7l1.7 -1.7";
inline constexpr std::string_view BandejaSubir =
    "M4 15v4a2 2 0 0 0 2 2h12a2 2 0 0 0 2 -2v-4M12 16V3M7 8l5 -5l5 5";
inline constexpr std::string_view BandejaBaixar =
    "M4 15v4a2 2 0 0 0 2 2h12a2 2 0 0 0 2 -2v-4M12 3v13M7 11l5 5l5 -5";
inline constexpr std::string_view Mais = "M12 5v14M5 12h14";
// A stack of two layers with a small "+": a new category.
inline constexpr std::string_view CamadasMais =
    "M10 3l8 4.5l-8 4.5l-8 -4.5zM2 12l8 4.5l4 -2.2M2 16.5l8 4.5l3 -1.7M19 14v8M15 18h8";
inline constexpr std::string_view Recibo =
    "M5 2h14v20l-2.3 -1.7l-2.3 1.7l-2.4 -1.7l-2.4 1.7l-2.3 -1.7L5 22zM9 7h6M9 11h6M9 15h4";
inline constexpr std::string_view ChevronBaixo = "M6 9l6 6 6-6";
inline constexpr std::string_view Controles =
    "M4 21v-7M4 10V3M12 21v-9M12 8V3M20 21v-5M20 12V3M1 14h6M9 8h6M17 16h6";
inline constexpr std::string_view Pausa = "M7 5h3v14H7zM14 5h3v14h-3z";
inline constexpr std::string_view Calendario =
    "M5 4h14a2 2 0 0 1 2 2v14a2 2 0 0 1 -2 2H5a2 2 0 0 1 -2 -2V6a2 2 0 0 1 2 -2zM16 2v4M8 "
    "2v4M3 10h18";
inline constexpr std::string_view Caixa = "M21 8l-9 -5l-9 5l9 5zM3 8v8l9 5l9 -5V8M12 13v8";
inline constexpr std::string_view Imagem =
    "M5 3h14a2 2 0 0 1 2 2v14a2 2 0 0 1 -2 2H5a2 2 0 0 1 -2 -2V5a2 2 0 0 1 2 -2zM21 15l-5 "
    "-5L5 21M8.5 7a1.5 1.5 0 1 1 0 3a1.5 1.5 0 1 1 0 -3z";
inline constexpr std::string_view Relogio = "M12 2a10 10 0 1 1 0 20a10 10 0 1 1 0 -20zM12 6v6l4 2";
inline constexpr std::string_view Etiqueta =
    "M20.6 13.4l-7.2 7.2a2 2 0 0 1 -2.8 0L2 12V2h10l8.6 8.6a2 2 0 0 1 0 2.8zM7 7h0.01";
inline constexpr std::string_view Cartao =
    "M3 5h18a2 2 0 0 1 2 2v10a2 2 0 0 1 -2 2H3a2 2 0 0 1 -2 -2V7a2 2 0 0 1 2 -2zM1 10h22";
inline constexpr std::string_view Carrinho =
    "M9 20h0.01M20 20h0.01M1 1h4l2.7 13.4a2 2 0 0 0 2 1.6h9.7a2 2 0 0 0 2 -1.6L23 6H6";
}  // namespace icones

}  // namespace ov
