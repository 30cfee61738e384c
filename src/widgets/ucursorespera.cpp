/*
 * Pushes the given shape onto Qt's override cursor stack when constructed and pops it when
 * destroyed.
 */
#include "widgets/ucursorespera.h"

#include <QCursor>
#include <QGuiApplication>

namespace ov {

TCursorEspera::TCursorEspera(Qt::CursorShape forma) {
    QGuiApplication::setOverrideCursor(QCursor(forma));
}

TCursorEspera::~TCursorEspera() {
    QGuiApplication::restoreOverrideCursor();
}

}  // namespace ov
