#pragma once

// Helpers of the shell tests: the side menu as the main window fills it, and pointer moves
// that go through the window like the platform's own.

#include "shell/upaginas.h"
#include "shell/usidebar.h"

#include <QPoint>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace ov::teste {

// The entries of the main window from the page table, in their positions, all visible.
inline void PreencherMenu(TBarraLateral& menu) {
    for (int i = 0; i < QuantidadeItensMenu(); ++i) {
        const TDescricaoPagina* d = DescricaoNaPosicaoMenu(i);
        menu.AdicionarItem(QString::fromUtf8(d->Nome), d->Icone, d->GrupoMenu);
    }
}

// Moves the pointer to a point of the widget through its window, so that enter, leave and
// move events reach the widgets as they do on screen.
inline void MoverMouse(QWidget* w, QPoint ponto) {
    QWindow* janela = w->window()->windowHandle();
    QTest::mouseMove(janela, janela->mapFromGlobal(w->mapToGlobal(ponto)));
}

}  // namespace ov::teste
