#pragma once

// What the product form does with the stored product it shows: approve, delete, duplicate,
// the catalogue switch (also from the list rows), the sale step and the catalogue photo.
// Every action calls the backend on the interface thread under the hourglass and reports in
// the form's strip or, from the list, in the floating pill. The page holds it; it works on
// the form and the list the page hands it.

#include <QObject>
#include <QString>

#include <functional>

namespace ov {

class TBuscaProdutos;
class TFichaProduto;
class TServicosProdutos;

class TAcoesFicha : public QObject {
    Q_OBJECT
public:
    // Connects the form's action buttons, its extras timer and the list's catalogue pill.
    TAcoesFicha(TServicosProdutos& pagina, TFichaProduto& ficha, TBuscaProdutos& busca);

    // "Aprovar": approves a product sent from a point of sale (unsaved changes refuse).
    void AprovarFicha();
    // The trash button: after "Excluir produto", deletes it on the server.
    void ExcluirFicha();
    // "Duplicar": the server copies the product; the copy opens in the form.
    void DuplicarFicha();
    // 200 ms after a stored product was loaded: its catalogue switch, photo and sale step.
    void CarregarExtrasFicha();
    // The photo box is shown while the product is in the catalogue; its photo loads once.
    void AtualizarFotoFicha();
    // The photo box's notifications: choose a file and send it, or remove the photo.
    void EscolherFotoFicha();
    void TirarFotoFicha();
    // The form's catalogue switch and a list row's catalogue pill.
    void AoMudarCatalogoFicha();
    void AoClicarCatalogoLista(int linha);
    // The sale step of a weighed product in the catalogue.
    void AoMudarPassoVenda();

    // The photo file to send (QFileDialog); empty when cancelled. Replaceable for tests.
    std::function<QString()> EscolherArquivoFoto;

private:
    TServicosProdutos& FPagina;
    TFichaProduto& FFicha;
    TBuscaProdutos& FBusca;
};

}  // namespace ov
