#pragma once

// Small controls of the product page and form, in their final sizes, and the panels that
// cover the product form (timeline, fiscal data). Until each gets its own look and content
// they draw a plain line icon or their title; the page already lays them out and wires them.

#include "widgets/upainel.h"

#include <QString>

#include <functional>

namespace ov {

// A panel laid over the whole product form; it starts hidden. AoFechar runs after it hid
// itself.
class TPainelSobreFicha : public TPainel {
    Q_OBJECT
public:
    TPainelSobreFicha(QWidget* pai, const QString& titulo);
    void Fechar();
    std::function<void()> AoFechar;
};

// The product timeline and the product fiscal panel over the form.
class TPainelLinhaProd : public TPainelSobreFicha {
    Q_OBJECT
public:
    explicit TPainelLinhaProd(QWidget* pai);
};

class TPainelFiscalProd : public TPainelSobreFicha {
    Q_OBJECT
public:
    explicit TPainelFiscalProd(QWidget* pai);
};

}  // namespace ov
