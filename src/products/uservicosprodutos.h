#pragma once

// What the parts of the product page (the list with its search, the product form, the form's
// actions, the list's in-place editor) ask of the page that holds them: notices, re-layouts,
// the side sheets, the header counters, and the routines the window and the tests may replace
// on the page. The page implements it; a part includes this header, never the page's.

#include <QString>

#include <string>

class QWidget;

namespace ov {

struct TProd;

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

class TServicosProdutos {
public:
    virtual ~TServicosProdutos() = default;

    // The page itself (the dialogs' parent, the window the keys are filtered for).
    virtual QWidget* WidgetPagina() = 0;
    // The confirmation dialog; true when the user chose ok.
    virtual bool PerguntarUsuario(const QString& titulo, const QString& mensagem, const QString& ok,
                                  const QString& cancelar) = 0;
    // The form's strip, or the floating pill while the form is closed.
    virtual void MostrarAviso(const QString& texto, bool erro) = 0;
    // The floating pill near the page's bottom.
    virtual void MostrarAvisoFlutuante(const QString& texto, bool erro) = 0;
    // Paints the page at once (a notice before a long call).
    virtual void PintarAgora() = 0;
    // The page laid out again inside the window's redraw lock.
    virtual void ReorganizarPaginaProdutos() = 0;
    virtual void ReorganizarSobTrava() = 0;
    // The header's count line.
    virtual void DefinirTextoContagem(const QString& texto) = 0;

    // The sheets.
    virtual bool FolhaAberta(int folha) = 0;
    virtual bool FecharFolha(int folha) = 0;
    virtual void AlternarPainelCategorias() = 0;

    // The header counters and the label queue.
    virtual void AtualizarContagemEtiquetas() = 0;
    virtual void DefinirCopiasPendente(const std::string& produtoId, int copias) = 0;
    virtual void AtualizarBotaoVencimento() = 0;
    virtual void AtualizarBotaoSemNcm() = 0;

    // The list.
    virtual void AtualizarListaProdutos(bool acrescentar) = 0;
    virtual void AtualizarBotaoPraAprovar() = 0;
    virtual void SairDoFiltroAprovacao() = 0;
    // Hides the list's in-place editor and forgets the edited row.
    virtual void CancelarEdicaoNaLista() = 0;
    // The search emptied and run again.
    virtual void LimparBusca() = 0;
    // The name becomes the search when the search is empty; otherwise the search runs again.
    virtual void BuscarOuAtualizar(const QString& nome) = 0;

    // The form.
    virtual void AbrirFichaProduto(const TProd& produto, bool nova) = 0;
    virtual void MostrarFichaProduto() = 0;
    virtual void NovoProduto() = 0;
    virtual void SalvarFichaProduto() = 0;
    virtual bool ConfirmarDescartarAlteracoes() = 0;
    virtual void AbrirLinhaDoTempo() = 0;
    virtual void AbrirFiscalProduto() = 0;
    virtual void AbrirComplementosProduto() = 0;
};

}  // namespace ov
