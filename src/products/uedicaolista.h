#pragma once

// The product list's in-place editor: a click on a row's price or stock cell puts a small
// rounded field over it; Enter (or leaving the field) saves the new price like any product
// change, or records the typed quantity as a stock entry on the backend; Esc gives up. It
// owns the field and the edited cell; the page holds it.

#include "core/uprod.h"

#include <QObject>

class QLineEdit;

namespace ov {

class TBuscaProdutos;
class TFichaProduto;
class TServicosProdutos;

class TEdicaoLista : public QObject {
    Q_OBJECT
public:
    // The columns the editor opens on.
    static constexpr int kColunaEstoque = 3;
    static constexpr int kColunaPreco = 4;

    TEdicaoLista(TServicosProdutos& pagina, TBuscaProdutos& busca, TFichaProduto& ficha);

    // The field, a child of the list (built after the list, before the page's notices).
    void Montar();

    // A click on a price (column 4) or stock (column 3) cell starts the editor (an open edit
    // is saved first; a product the editor must not change opens in the form instead).
    void IniciarEdicaoNaLista(int linha, int coluna);
    void SalvarEdicaoNaLista();
    // Hides the editor and forgets the edited row.
    void CancelarEdicaoNaLista();
    // Selects the row and opens its product in the form.
    void AbrirLinhaNaFicha(int linha);
    int LinhaEditada() const { return FLinhaEditada; }
    int ColunaEditada() const { return FColunaEditada; }
    // While a showcase scene holds the editor open, leaving the field saves nothing.
    bool SegurarNaCena = false;

    QLineEdit* EditorLista = nullptr;
    // What the last price save from the list did (kept until the next one).
    TSalvamentoProduto UltimoSalvamentoLista;
    // Set while code writes the field: its money mask then does nothing.
    bool AjustandoTexto = false;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void SalvarPreco(int linha, const QString& texto);
    void SalvarEstoque(int linha, const QString& texto);
    // The editor's keys and focus-out; true when the event was taken.
    bool FiltrarEdicaoLista(QEvent* evento);

    TServicosProdutos& FPagina;
    TBuscaProdutos& FBusca;
    TFichaProduto& FFicha;
    int FLinhaEditada = -1;
    int FColunaEditada = -1;
};

}  // namespace ov
