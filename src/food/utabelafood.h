#pragma once

// The delivery price table, a side sheet of the product page that the Food page opens too.
// Until its list is built it is a drawer with its title; the platform it shows is kept.

#include "widgets/ufolhalateral.h"

class QWidget;

namespace ov {

class TPainelTabelaFood : public TFolhaGaveta {
public:
    // The drawer is 440 wide, a child of dono (the main window).
    explicit TPainelTabelaFood(QWidget* dono);

    // 0 both platforms, 1 iFood, 2 99Food.
    int Plataforma() const { return FPlataforma; }
    void DefinirPlataforma(int plataforma);

private:
    int FPlataforma = 0;
};

}  // namespace ov
