#pragma once

// The payment sheet of the shopping list's side panel: how the open purchase was paid (five
// method cards), the due date of a purchase on credit, and finalising it. The sheet owns its
// controls and the chosen method; it reads the purchase from the page's state and tells the page
// when the purchase was finalised or the user went back.

#include "purchasing/ulistacompra_regras.h"
#include "purchasing/uvistacompra.h"

#include <QObject>

#include <functional>
#include <string>
#include <vector>

class QLabel;
class QPainter;
class QWidget;

namespace ov {

class TBotaoHover;
class TCampoData;
class TPainel;

class TFolhaPagamentoLc : public QObject {
    Q_OBJECT
public:
    // Builds the sheet, hidden, on the side panel's body; estado holds the open purchase.
    TFolhaPagamentoLc(QObject* dono, QWidget* corpo, const TEstadoListaCompra& estado);

    // "Voltar" was clicked; the purchase was finalised on the server.
    std::function<void()> AoVoltar;
    std::function<void()> AoFinalizar;

    // No method chosen, no error, due in a week.
    void Preparar();
    // The sheet fills the panel's body of that size.
    void Distribuir(int largura, int altura);
    // The cards, the due date when on credit, the error and the buttons.
    void DistribuirPagamento();
    void PintarPagamento(QPainter& p);
    void CliquePagamento(QPoint ponto);
    void FinalizarCompra();

    std::string FormaEscolhida;
    std::vector<TZonaQuadro> ZonasPagamento;

    TPainel* PaginaPagamento = nullptr;
    TQuadroListaCompra* CartoesPagamento = nullptr;
    QLabel* RotuloVencimento = nullptr;
    TCampoData* CampoVencimento = nullptr;
    QLabel* NotaPagamento = nullptr;
    QLabel* ErroPagamento = nullptr;
    TBotaoHover* BotaoVoltarPagamento = nullptr;
    TBotaoHover* BotaoConfirmarPagamento = nullptr;

private:
    const TEstadoListaCompra& FEstado;
};

}  // namespace ov
