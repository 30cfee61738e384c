#pragma once

// A list's columns as the layout tests check them: together they fit the list, and no column
// still shown has its caption shortened (a column that left has width 0).

#include "widgets/ulistamod.h"

#include <gtest/gtest.h>

#include <string>

namespace ov::teste {

inline void ConferirColunasCabem(const TCustomListView& lista, const std::string& caso) {
    int soma = 0;
    for (int i = 0; i < lista.Columns.Count(); ++i) {
        const int largura = lista.Columns[i]->Width();
        soma += largura;
        if (largura > 0) {
            EXPECT_FALSE(lista.TituloCortado(i)) << caso << " " << i;
        }
    }
    EXPECT_LE(soma, lista.width()) << caso;
}

}  // namespace ov::teste
