#pragma once

// The supplier sheets of the shopping list's side panel: the choice of a supplier (a search over
// the shop's suppliers, or buying without one) and the new-supplier form that fills itself from
// the CNPJ. The sheet owns its controls and the suppliers it loaded; the page hears which
// supplier was chosen and which sheet to show.

#include "purchasing/ucompras.h"

#include <QObject>

#include <functional>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QWidget;

namespace ov {

class TBotaoHover;
class TListView;
class TPainel;

class TFolhaFornecedorLc : public QObject {
    Q_OBJECT
public:
    // Builds both sheets, hidden, on the side panel's body.
    TFolhaFornecedorLc(QObject* dono, QWidget* corpo);

    // A supplier was chosen (empty id and name: none).
    std::function<void(const std::string& id, const std::string& nome)> AoUsar;
    // One of the two sheets is to be shown in the panel.
    std::function<void(QWidget* pagina)> AoMostrar;

    // Loads the suppliers under the wait cursor and empties the search; false (with erro) when
    // they cannot be loaded, keeping the last ones.
    bool Carregar(std::string& erro);
    void FiltrarFornecedores();
    // The new-supplier form, its name taken from the search.
    void MostrarNovoFornecedor();
    // Fills the form from the Receita once the field holds 14 digits.
    void ConsultarCnpjFornecedor();
    void CadastrarFornecedor();
    // The fields' hints, once the kit's styles are on.
    void DefinirDicas();
    // Both sheets fill the panel's body of that size.
    void Distribuir(int largura, int altura);

    TFornecedoresC Fornecedores;
    std::vector<int> FornecedoresFiltrados;
    bool ConsultandoCnpj = false;

    TPainel* PaginaFornecedores = nullptr;
    QLineEdit* CampoBuscaFornecedor = nullptr;
    TBotaoHover* BotaoCadastrarFornecedor = nullptr;
    TListView* ListaFornecedores = nullptr;
    TBotaoHover* BotaoSemFornecedor = nullptr;
    TPainel* PaginaNovoFornecedor = nullptr;
    QLabel* DicaCnpj = nullptr;
    QLineEdit* CampoCnpj = nullptr;
    QLineEdit* CampoNomeFornecedor = nullptr;
    QLineEdit* CampoContato = nullptr;
    QLineEdit* CampoEndereco = nullptr;
    QLabel* AvisoFornecedor = nullptr;
    QLabel* ErroFornecedor = nullptr;
    TBotaoHover* BotaoVoltarFornecedor = nullptr;
    TBotaoHover* BotaoCadastrarEUsar = nullptr;

private:
    // Set while the sheet itself changes a field, so the field's handler keeps still.
    bool FSilenciar = false;
};

}  // namespace ov
