#pragma once

// A list's columns as the layout tests check them: together they fit the list, and no column
// still shown has its caption shortened (a column that left has width 0).

#include "widgets/ulistamod.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>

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

// The blank pixels between the texts painted in two neighbouring columns within the band from
// topo to base (the header, or a row): from the last inked pixel of the first column's text to
// the first of the second's. -1 when either column shows no text there.
inline int VaoEntreTextos(TCustomListView& lista, int coluna, int proxima, int topo, int base) {
    const QImage imagem = lista.grab().toImage();
    auto tinta = [&](int x) {
        for (int y = topo; y < base && y < imagem.height(); ++y)
            if (qGray(imagem.pixel(x, y)) < 180) return true;
        return false;
    };
    int x0 = 0, w0 = 0, x1 = 0, w1 = 0;
    lista.PosicaoColuna(coluna, x0, w0);
    lista.PosicaoColuna(proxima, x1, w1);
    int fim = -1, inicio = -1;
    for (int x = x0; x < x0 + w0 && x < imagem.width(); ++x)
        if (tinta(x)) fim = x;
    for (int x = x1; x < x1 + w1 && x < imagem.width() && inicio < 0; ++x)
        if (tinta(x)) inicio = x;
    return fim < 0 || inicio < 0 ? -1 : inicio - fim - 1;
}

}  // namespace ov::teste
