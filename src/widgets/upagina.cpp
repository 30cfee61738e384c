/*
 * Keeps the page's title and repaints the page when it changes.
 */
#include "widgets/upagina.h"

namespace ov {

TPagina::TPagina(QWidget* pai) : QWidget(pai) {}

void TPagina::DefinirTitulo(const QString& titulo) {
    FTitulo = titulo;
    update();
}

}  // namespace ov
