#pragma once

// The product page's floating pill: the notice of actions taken in the list (catalogue
// switch, in-place price and stock edits). A pale rounded pill with a white edge, a green
// tick or a red "!" on a disc and the text; it hides by itself, errors too.

#include "widgets/uavisotela.h"

namespace ov {

inline constexpr int kPrazoAvisoFlutuante = 7000;
inline constexpr int kPrazoAvisoFlutuanteDemo = 60000;  // OV_DEMO_AVISO set

class TAvisoFlutuante : public TAvisoTela {
    Q_OBJECT
public:
    explicit TAvisoFlutuante(QWidget* pai = nullptr);

    // The time the pill stays: 60 s while OV_DEMO_AVISO is not empty, else 7 s.
    static int PrazoAtual();
    // Shows the notice (a blank text hides it), with the time read now from the environment.
    void MostrarPilula(const QString& texto, bool erro);
    // The pill's height at that width: 48 while the text fits one line; a text of several
    // words wraps onto up to three lines and the pill grows by theirs.
    int AlturaPara(int largura) const;

protected:
    void paintEvent(QPaintEvent* evento) override;
};

}  // namespace ov
