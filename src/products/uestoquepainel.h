#pragma once

// The product page's pill-shaped header button. For now it is a plain blue pill with its
// caption (the icon drawing comes with the header's own look); its size rules are already
// the real ones, because the page layout depends on them.

#include "widgets/upainel.h"

#include <QString>

namespace ov {

class TBotaoEstoque : public TPainel {
    Q_OBJECT
public:
    // 124 x 40, caption "Estoque", hand cursor.
    explicit TBotaoEstoque(QWidget* pai = nullptr);

    int Icone = 0;         // icon kind 0..9
    bool Aviso = false;    // amber warning colours
    bool Urgente = false;  // with Aviso: red alert colours
    bool Compacto() const { return FCompacto; }

    // Icon only (the caption becomes the tool tip) or icon and caption; repaints on a change,
    // does nothing when the value is the current one.
    void DefinirCompacto(bool compacto);
    // The caption's width in the 13-pixel bold face plus 72, never less than minimo.
    int LarguraIdeal(int minimo) const;

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    bool FCompacto = false;
};

}  // namespace ov
