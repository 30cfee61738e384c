/*
 * Catches Esc presses aimed at the listed editors with an application-wide filter, runs the
 * callback and consumes the key. Armar installs the filter at most once, Desarmar removes it, and
 * the destructor disarms.
 */
#include "widgets/uescedicao.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>

#include <algorithm>

namespace ov {

TGuardaEscEdicao::TGuardaEscEdicao(QObject* dono, std::vector<QObject*> editores,
                                   std::function<void()> aoEsc)
    : QObject(dono), FEditores(std::move(editores)), FAoEsc(std::move(aoEsc)) {}

TGuardaEscEdicao::~TGuardaEscEdicao() {
    Desarmar();
}

void TGuardaEscEdicao::Armar() {
    // Without an application object there is nothing to install on, and FArmado keeps a second
    // Armar from installing twice.
    if (FArmado || !QCoreApplication::instance()) return;
    // Installed again, it is asked before any filter installed since.
    QCoreApplication::instance()->installEventFilter(this);
    FArmado = true;
}

void TGuardaEscEdicao::Desarmar() {
    if (!FArmado) return;
    FArmado = false;
    if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(this);
}

bool TGuardaEscEdicao::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Escape &&
        std::find(FEditores.begin(), FEditores.end(), objeto) != FEditores.end()) {
        if (FAoEsc) FAoEsc();
        // True consumes the key, so later filters and the editor itself never see it.
        return true;
    }
    return false;
}

}  // namespace ov
