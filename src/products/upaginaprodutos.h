#pragma once

// The product page (page 0) as the main window drives it: the unsaved-changes question, the
// save and new-product keys, the notice strip, the search field the window focuses, and the
// page's side sheets, which the window closes on a switch and with Esc in a fixed order.
// Until the product screens are built, each sheet is a plain side drawer with its title and
// saving does nothing; the window's calls already go through here.

#include "widgets/upagina.h"

#include <QString>

#include <array>
#include <functional>

class QLabel;
class QLineEdit;

namespace ov {

class TAvisoTela;
class TPainelLateral;

// The product page's side sheets.
enum TFolhaProduto : int {
    fpFicha = 0,  // the product form drawer
    fpEtiquetas,
    fpEstoque,
    fpImportar,
    fpEntrada,
    fpVencimento,
    fpTabelaFood,
    fpCategorias,
    fpNcm,
};
inline constexpr int kQtdFolhasProduto = 9;

// How the window reaches one sheet: whether it is open, and close it (true when it was open).
struct TAcessoFolha {
    std::function<bool()> EstaAberto;
    std::function<bool()> Fechar;
};

class TPaginaProdutos : public TPagina {
    Q_OBJECT
public:
    // The sheets dock to the right of pai's window; pai is the main window.
    explicit TPaginaProdutos(QWidget* pai = nullptr);

    // The product form holds changes that were not saved.
    bool FichaAlterada = false;

    // The confirmation dialog (Confirmar); replaceable so callers can be driven by hand.
    std::function<bool(const QString& titulo, const QString& mensagem, const QString& ok,
                       const QString& cancelar)>
        Perguntar;

    // True when the form is clean or the user chose "Descartar"; a discard forgets the
    // changes, so the question is not asked again for them.
    bool ConfirmarDescartarAlteracoes();
    virtual void SalvarFichaProduto() {}
    // After the unsaved-changes question, opens an empty form.
    virtual void NovoProduto();
    // The form's notice strip; an empty text hides it.
    void MostrarAviso(const QString& texto, bool erro);
    TAvisoTela* Aviso() const { return FAviso; }
    QLineEdit* CampoBusca() const { return FBusca; }
    // Refreshes the label sheet's pending count (on every show of the page).
    virtual void AtualizarContagemEtiquetas() {}
    // Lays the page and its open sheets out again.
    virtual void ReorganizarPaginaProdutos();
    void Reajustar() override { ReorganizarPaginaProdutos(); }

    // A sheet's access (replaceable) and the drawer that stands for the sheet.
    TAcessoFolha& Folha(int folha) { return FFolhas[folha]; }
    TPainelLateral* Gaveta(int folha) const { return FGavetas[folha]; }
    bool FolhaAberta(int folha);
    bool FecharFolha(int folha);

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    std::array<TAcessoFolha, kQtdFolhasProduto> FFolhas;
    std::array<TPainelLateral*, kQtdFolhasProduto> FGavetas{};
    QLabel* FTitulo = nullptr;
    QLineEdit* FBusca = nullptr;
    TAvisoTela* FAviso = nullptr;
};

}  // namespace ov
