#include "food/utabelafood.h"

#include <algorithm>

namespace ov {

TPainelTabelaFood::TPainelTabelaFood(QWidget* dono)
    : TFolhaGaveta(dono, 440, QStringLiteral("Tabela do Food")) {}

void TPainelTabelaFood::DefinirPlataforma(int plataforma) {
    FPlataforma = std::clamp(plataforma, 0, 2);
}

}  // namespace ov
