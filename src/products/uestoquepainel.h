#pragma once

// The product page's pill-shaped icon button (every header button and three of the product
// form's), and the stock sheet's one- or two-line result card.

#include "widgets/upainel.h"

#include <QColor>
#include <QString>
#include <QWidget>

namespace ov {

// The colours of a header button in one state.
struct TCoresBotaoEstoque {
    QColor Fundo;
    QColor FundoSobre;  // under the mouse
    QColor Icone;       // icon and caption
};

class TBotaoEstoque : public TPainel {
    Q_OBJECT
public:
    // 124 x 40, caption "Estoque", hand cursor, opaque.
    explicit TBotaoEstoque(QWidget* pai = nullptr);

    bool Sobre = false;    // the mouse is over the button
    int Icone = 0;         // icon kind 0..9; any other draws kind 0
    bool Aviso = false;    // amber warning colours
    bool Urgente = false;  // with Aviso: red alert colours (alone it changes nothing)
    bool Compacto() const { return FCompacto; }

    // Icon only (the caption becomes the tool tip) or icon and caption; repaints on a change,
    // does nothing when the value is the current one.
    void DefinirCompacto(bool compacto);
    // The caption's width in the 13-pixel bold face plus 72, never less than minimo.
    int LarguraIdeal(int minimo) const;
    // The colours of the current state.
    TCoresBotaoEstoque Cores() const;
    // The left edge of the icon's visible part: centred with the caption, or 3 px left of the
    // middle in compact form.
    int InicioIcone() const;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void enterEvent(QEnterEvent* evento) override;
    void leaveEvent(QEvent* evento) override;

private:
    bool FCompacto = false;
};

namespace uestoquepainel {

// The stock sheet's result card: green for success, red for an error; an empty title hides
// it. (Not the kit's card of the same name.)
class TCartaoAviso : public QWidget {
    Q_OBJECT
public:
    // Opaque, hidden.
    explicit TCartaoAviso(QWidget* pai = nullptr);

    bool Erro = false;
    QString Titulo;
    QString Texto;  // optional second line

    // Stores the three, shows the card exactly when the title is not empty, repaints.
    void Mostrar(bool erro, const QString& titulo, const QString& texto);

protected:
    void paintEvent(QPaintEvent* evento) override;
};

}  // namespace uestoquepainel

}  // namespace ov
