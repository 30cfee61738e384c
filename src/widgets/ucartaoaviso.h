#pragma once

// The notice card a page shows in place to report the result of an action: a rounded box with
// a coloured round icon (tick, cross or "i"), a bold title and a wrapped text. Hidden until
// shown; the page sets its bounds.

#include "widgets/udesenho.h"

#include <QColor>
#include <QString>
#include <QWidget>

namespace ov {

enum TTipoCartao : int {
    tcSucesso = 0,
    tcErro = 1,
    tcInformacao = 2,
    tcCompacto = 3,  // one information line, no title
};

// The look of a kind of card; a kind outside 0..3 looks like information.
struct TAparenciaCartao {
    QColor Destaque;       // icon and strokes
    QColor Preenchimento;  // box fill
    QColor Borda;          // box border
    QColor Circulo;        // icon circle
    int Raio = 14;         // icon circle radius
    bool Compacto = false;
    enum TIcone { Visto, Cruz, Info } Icone = Info;
};
TAparenciaCartao AparenciaCartao(int tipo);

class TCartaoAviso : public QWidget {
    Q_OBJECT
public:
    explicit TCartaoAviso(QWidget* pai = nullptr);

    int TipoCartao() const { return FTipo; }
    const QString& TituloCartao() const { return FTitulo; }
    const QString& TextoCartao() const { return FTexto; }
    // The colour around the rounded box: the page's own background.
    const QColor& CorEntorno() const { return FCorEntorno; }
    void DefinirCorEntorno(const QColor& cor);

    // Stores the three, shows the card and paints it at once (before a long call that follows).
    void Mostrar(int tipo, const QString& titulo, const QString& texto);
    // The same, painted with the window's next paint: for a card set while its page shows,
    // whose paint then comes with the page's.
    void Definir(int tipo, const QString& titulo, const QString& texto);
    // Empties title and text and hides the card.
    void Esconder();
    // The height the card's texts need at a width: the icon's room at least (60, a compact
    // card's 50), else the title and the wrapped text over the same margins as the paint.
    int AlturaParaTextos(int largura) const;
    // The card keeps the height its texts need (AlturaParaTextos) as its texts and its width
    // change, instead of the height the page gave it: a result of one or two lines leaves no
    // empty band under them, and a long one is not cut.
    void DefinirAjusteAosTextos(bool ajustar);

    // The centre of the icon circle and where the body text goes, for the current size and
    // texts.
    QPoint CentroIcone() const;
    TRetangulo RetanguloCorpo() const;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    void AjustarAosTextos();
    bool FAjusteAosTextos = false;
    int FTipo = tcInformacao;
    QString FTitulo;
    QString FTexto;
    QColor FCorEntorno;
};

}  // namespace ov
