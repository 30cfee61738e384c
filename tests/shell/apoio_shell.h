#pragma once

// Helpers of the shell tests: the side menu as the main window fills it, and pointer moves
// that go through the window like the platform's own.

#include "shell/usidebar.h"

#include <QPoint>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace ov::teste {

// The 18 entries of the main window, in their positions, all visible.
inline void PreencherMenu(TBarraLateral& menu) {
    struct Entrada {
        const char* Legenda;
        int Icone, Grupo;
    } const entradas[] = {
        {"Produtos", 0, 1},      {"Lista compra", 1, 1}, {"Clientes", 2, 1},
        {"Funcionários", 3, 1},  {"Vendas", 4, 1},       {"Caixa", 5, 1},
        {"Caderneta", 6, 1},     {"Orçamentos", 7, 1},   {"Contas a pagar", 8, 1},
        {"Estatísticas", 13, 1}, {"Curva ABC", 14, 1},   {"Radar de notas", 9, 1},
        {"Consolidado", 10, 1},  {"Reservas", 11, 1},    {"Food", 12, 1},
        {"Configurar", 15, 1},   {"Portal", 16, 0},      {"Sair", 17, 0},
    };
    for (const Entrada& e : entradas)
        menu.AdicionarItem(QString::fromUtf8(e.Legenda), e.Icone, e.Grupo);
}

// Moves the pointer to a point of the widget through its window, so that enter, leave and
// move events reach the widgets as they do on screen.
inline void MoverMouse(QWidget* w, QPoint ponto) {
    QWindow* janela = w->window()->windowHandle();
    QTest::mouseMove(janela, janela->mapFromGlobal(w->mapToGlobal(ponto)));
}

}  // namespace ov::teste
