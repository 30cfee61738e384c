#pragma once

// The add-on groups of a product ("complementos"), a panel laid over the product form. Until
// its editor is built it shows its title; it starts hidden.

#include "widgets/upainel.h"

#include <functional>

namespace ov {

class TPainelComplementos : public TPainel {
    Q_OBJECT
public:
    explicit TPainelComplementos(QWidget* pai);
    // Hides the panel; AoFechar runs after it hid itself.
    void Fechar();
    std::function<void()> AoFechar;
};

}  // namespace ov
