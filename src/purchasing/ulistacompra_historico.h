#pragma once

// The price timeline sheet of the shopping list's side panel: a product's past purchases with
// the lowest, average and highest price per unit, a line of the prices and one row per
// purchase with its change against the one before. The sheet owns its controls and the points
// it loaded.

#include "purchasing/ucompras.h"
#include "purchasing/ulistacompra_regras.h"

#include <QObject>

#include <string>
#include <vector>

class QPainter;
class QWidget;

namespace ov {

class TPainel;

class TFolhaHistoricoPrecoLc : public QObject {
    Q_OBJECT
public:
    // Builds the sheet, hidden, on the side panel's body.
    TFolhaHistoricoPrecoLc(QObject* dono, QWidget* corpo);

    // Loads that product's past purchases under the wait cursor; false (with erro) when they
    // cannot be loaded, keeping the last ones.
    bool Carregar(const std::string& produtoId, std::string& erro);
    // The sheet fills the panel's body of that size.
    void Distribuir(int largura, int altura);
    void PintarLinhaDoTempo(QPainter& p);

    TPontosHist PontosHist;

    TPainel* PaginaLinhaDoTempo = nullptr;
    TQuadroListaCompra* QuadroLinhaDoTempo = nullptr;

private:
    // The prices per unit of the points and their range, computed once per paint.
    struct TFaixaPrecos {
        std::string Unidade;
        std::vector<double> Unitarios;
        double Menor = 0;
        double Maior = 0;
        double Media = 0;
        int Precificados = 0;
    };
    TFaixaPrecos CalcularFaixa() const;
    // One painter per section, top to bottom; the chart returns where the rows start.
    void PintarCartoesFaixa(QPainter& p, const TFaixaPrecos& f);
    int PintarGrafico(QPainter& p, const TFaixaPrecos& f);
    void PintarCompras(QPainter& p, const TFaixaPrecos& f, int topo);
};

}  // namespace ov
