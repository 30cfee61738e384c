#include "widgets/upagina.h"

namespace ov {

TPagina::TPagina(QWidget* pai) : QWidget(pai) {}

void TPagina::DefinirTitulo(const QString& titulo) {
    FTitulo = titulo;
    update();
}

bool TPagina::AbrirPessoaPorId(const std::string& id, const std::string& tipo) {
    (void)id;
    (void)tipo;
    return false;
}

}  // namespace ov
