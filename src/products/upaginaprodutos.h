#pragma once

// The product page (page 0): its header (title, count line, the header buttons that open the
// side sheets), the floating notice, the side sheets and the product form drawer, and the
// parts it holds, each owning its state: the list with its search (TBuscaProdutos,
// ubuscaprodutos), the product form (TFichaProduto, ufichaproduto), the form's actions on the
// stored product (TAcoesFicha, uacoesficha) and the list's in-place editor (TEdicaoLista,
// uedicaolista). The parts reach the page through TServicosProdutos (uservicosprodutos.h) and
// never include this header. ArrumarPaginaProdutos places everything for the current size and
// the open sheets (the rectangles come from ulayoutprodutos).
//
// The window owns the page and reaches it through the page protocol and the methods below;
// the page reaches back only through the callbacks the window hands it (the redraw lock, the
// notices drawer's re-dock, the Food page's margin).

#include "core/uprod.h"
#include "products/ulayoutprodutos.h"
#include "products/uservicosprodutos.h"
#include "widgets/upagina.h"

#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <string>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QScrollArea;
class QTimer;

namespace ov {

class TAcoesFicha;
class TAvisoFlutuante;
class TAvisoTela;
class TBotaoEstoque;
class TBarraRolagem;
class TBuscaProdutos;
class TEdicaoLista;
class TFichaProduto;
class TBotaoHover;
class TBotaoImpressora;
class TCabecalhoPagina;
class TBotaoNovo;
class TCheckBox;
class TComboModerno;
class TFolhaLateral;
class TFotoProd;
class TIconeEtiquetas;
class TInterruptor;
class TListItem;
class TListView;
class TPainel;
class TPainelCategorias;
class TPainelComplementos;
class TPainelEstoque;
class TPainelEtiquetas;
class TPainelFiscalProd;
class TPainelLateral;
class TPainelLinhaProd;
class TPainelTabelaFood;
class TPainelVencimento;
class TPainelNcm;
class TPainelImportar;
class TPainelEntrada;

// How the window reaches one sheet: whether it is open, and close it (true when it was open).
struct TAcessoFolha {
    std::function<bool()> EstaAberto;
    std::function<bool()> Fechar;
};

class TPaginaProdutos : public TPagina, public TServicosProdutos {
    Q_OBJECT
    // The form comes first: FichaAlterada refers to its flag.
    TFichaProduto* FFicha = nullptr;  // owned (child object)

public:
    // The sheets dock to the right of pai's window; pai is the main window.
    explicit TPaginaProdutos(QWidget* pai = nullptr);
    ~TPaginaProdutos() override;

    // --- the parts the page holds
    TFichaProduto& Ficha() const { return *FFicha; }
    TBuscaProdutos& Busca() const { return *FBuscaProdutos; }
    TAcoesFicha& Acoes() const { return *FAcoes; }
    TEdicaoLista& EdicaoLista() const { return *FEdicao; }

    // The product form holds changes that were not saved (the form's own flag).
    bool& FichaAlterada;

    // The confirmation dialog (Confirmar); replaceable so callers can be driven by hand.
    std::function<bool(const QString& titulo, const QString& mensagem, const QString& ok,
                       const QString& cancelar)>
        Perguntar;

    // --- callbacks the window hands the page
    // The window's nesting redraw lock, taken around re-layouts that sheets, notices and
    // probes cause, so that the window paints once.
    std::function<void()> TravarDesenho;
    std::function<void()> LiberarDesenho;
    // Re-docks the window's notices drawer, in its turn among the sheets.
    std::function<void()> ReposicionarAvisos;
    // The food price table opened or closed: the Food page keeps room for it.
    std::function<void()> AoMudarTabelaFood;
    // Before the price table opens: closes the Food page's open panel and answers the table's
    // platform mode (0 both platforms while the Food page is hidden, else its platform: 1 iFood,
    // 2 99Food).
    std::function<int()> PrepararTabelaFood;

    // --- what the parts ask of the page (TServicosProdutos)
    QWidget* WidgetPagina() override { return this; }
    bool PerguntarUsuario(const QString& titulo, const QString& mensagem, const QString& ok,
                          const QString& cancelar) override;
    void PintarAgora() override { repaint(); }
    void DefinirTextoContagem(const QString& texto) override;
    void CancelarEdicaoNaLista() override;
    void LimparBusca() override;
    void BuscarOuAtualizar(const QString& nome) override;

    // --- the form
    // True when the form is clean or the user chose "Descartar".
    bool ConfirmarDescartarAlteracoes() override;
    // The drawer's can-close answer: the same question.
    bool PodeFecharFicha() { return ConfirmarDescartarAlteracoes(); }
    // Validates the form and saves it, reports how, and closes the form.
    void SalvarFichaProduto() override;
    // After the unsaved-changes question, opens an empty form.
    void NovoProduto() override;
    // Loads a product into the form; no unsaved changes afterwards.
    void AbrirFichaProduto(const TProd& produto, bool nova) override;
    // Closes the other sheets and opens the form drawer.
    void MostrarFichaProduto() override;
    // Reads the company's option that computed prices end in 9.
    virtual void CarregarPrecoTerminar9();
    // The panels over the form, for a stored product.
    void AbrirLinhaDoTempo() override;
    void AbrirFiscalProduto() override;
    void AbrirComplementosProduto() override;
    // The label sheet remembers the copies of a queued label.
    void DefinirCopiasPendente(const std::string& produtoId, int copias) override;

    // --- notices
    // The form's strip, or, while the form drawer is closed (the strip is inside it), the
    // floating pill, where the user sees it. A success strip hides after 7 s, an error stays;
    // a blank text hides it.
    void MostrarAviso(const QString& texto, bool erro) override;
    // The floating pill near the page's bottom: list actions; it hides after 7 s (60 s when
    // the demo settings ask for it), errors too; a blank text hides it.
    void MostrarAvisoFlutuante(const QString& texto, bool erro) override;
    void PosicionarAvisoFlutuante();
    // The pill (as the window sees it, and as it is).
    TAvisoTela* Aviso() const;
    TAvisoFlutuante* AvisoFlutuante() const { return FAviso; }
    QLineEdit* CampoBusca() const;
    // Refreshes the label sheet's pending count (on every show of the page, after saves).
    void AtualizarContagemEtiquetas() override;
    // The window shows the page: its rows are listed again when the catalogue changed since.
    void AtualizarSeCatalogoMudou();
    // The label sheet's count changed: the header icon's badge follows it.
    void AoMudarContagemEtiquetas();

    // Lays the page out again inside the redraw lock (a sheet, a notice or a probe changed
    // something); the page's own resizes run ArrumarPaginaProdutos directly.
    void ReorganizarPaginaProdutos() override;
    void ReorganizarSobTrava() override;
    // The layout itself: header, list, form drawer, sheets.
    void ArrumarPaginaProdutos();
    void Reajustar() override { ReorganizarPaginaProdutos(); }

    // --- the list
    // Runs the search: from the first result, or (acrescentar) the next page appended.
    virtual void AtualizarListaProdutos(bool acrescentar) override;
    // The list's scroll: cancels an in-place edit, then pages.
    virtual void AoRolarListaProdutos();
    void AtualizarBotaoPraAprovar() override;
    void SairDoFiltroAprovacao() override;
    void AoCompletarNcm();
    // The stock or expiry sheet changed products: the list and the header counters again.
    void AoMudarProdutosDaFolha();

    // The header counters: "Vencendo N" (or "Vencidos N") and "Sem NCM N", wanted on screen
    // while there is something to count.
    void AtualizarBotaoVencimento() override;
    void AtualizarBotaoSemNcm() override;
    // A sheet opens a product of the local list in the form (no unsaved-changes question).
    void AbrirProdutoDoVencimento(const std::string& id) { AbrirProdutoDaFolha(fpVencimento, id); }
    void AbrirProdutoDoNcm(const std::string& id) { AbrirProdutoDaFolha(fpNcm, id); }
    // The minute's check of the scale's product file: writes it when its cadence says so.
    virtual void SincronizarBalanca();

    // Demo scenes of the list's editor ('s' price, 't' stock) and of the categories drawer
    // ('y'), run by TimerDemoProdutos 2.5 s after the showcase asked for them; scene 114 opens
    // the price table's in-row editor on its second row at once.
    void MostrarCenaDemo(int cena) override;
    void DemoEdicaoLista();
    char CenaDemoProdutos = 0;
    QTimer* TimerDemoProdutos = nullptr;
    // Header toggles: a sheet that is open closes; otherwise the form drawer closes (its
    // unsaved-changes question may keep it, and then nothing opens), the other sheets close
    // (a busy one may refuse, and then nothing opens; "Sem NCM" leaves the categories drawer
    // open) and the sheet opens. Then the page is laid out again.
    void AlternarPainelEtiquetas() { AlternarFolha(fpEtiquetas); }
    void AlternarPainelEstoque() { AlternarFolha(fpEstoque); }
    void AlternarPainelImportar() { AlternarFolha(fpImportar); }
    void AlternarPainelEntrada() { AlternarFolha(fpEntrada); }
    void AlternarPainelVencimento() { AlternarFolha(fpVencimento); }
    void AlternarPainelNcm() { AlternarFolha(fpNcm); }
    void AlternarTabelaFood() { AlternarFolha(fpTabelaFood); }
    void AlternarPainelCategorias() override { AlternarFolha(fpCategorias); }
    // The categories editor's events: back, a category created (its id) or renamed or
    // deleted (empty id): the form's combo follows.
    void FecharPainelCategorias();
    void AoMudarCategorias(const std::string& categoriaId);
    // The Food page's platform changed (0 both, 1 iFood, 2 99Food): an open price table
    // follows it.
    void AoMudarPlataformaFood(int plataforma);

    // --- the sheets
    // A sheet's access (replaceable), the sheet itself and the drawer it shows in.
    TAcessoFolha& Folha(int folha) { return FFolhas[folha]; }
    TFolhaLateral* FolhaLateral(int folha) const;
    TPainelLateral* Gaveta(int folha) const;
    TPainelTabelaFood* TabelaFood() const { return FTabelaFood; }
    TPainelEtiquetas* PainelEtiquetas() const { return FEtiquetas; }
    TPainelEstoque* PainelEstoque() const { return FEstoque; }
    TPainelVencimento* PainelVencimento() const { return FVencimento; }
    TPainelNcm* PainelNcm() const { return FNcm; }
    TPainelImportar* PainelImportar() const { return FImportar; }
    TPainelEntrada* PainelEntrada() const { return FEntrada; }
    // The categories editor, in the body of the "Categorias" drawer.
    TPainelCategorias* PainelCategorias = nullptr;
    bool FolhaAberta(int folha) override;
    bool FecharFolha(int folha) override;
    // The widest open sheet; 0 when none is open.
    int LarguraFolhasAbertas();

    // --- the page's header (children of the page; created once in the constructor)
    TPainel* PainelInterno = nullptr;
    QLabel* RotuloTitulo = nullptr;
    QLabel* RotuloContagem = nullptr;
    TBotaoNovo* BotaoNovoProduto = nullptr;
    TIconeEtiquetas* IconeEtiquetas = nullptr;
    TBotaoEstoque* BotaoEstoque = nullptr;
    TBotaoEstoque* BotaoImportar = nullptr;
    TBotaoEstoque* BotaoNotaXml = nullptr;
    TBotaoEstoque* BotaoVencimento = nullptr;
    TBotaoEstoque* BotaoSemNcm = nullptr;
    TBotaoEstoque* BotaoTabelaFood = nullptr;  // kept hidden: the Food page opens the table
    TBotaoEstoque* BotaoCategorias = nullptr;
    // Lays out the buttons above, right of the title and the count: compact when short of
    // room, the first ones in its "Mais" menu when even that does not fit.
    TCabecalhoPagina* Titulos = nullptr;
    // The form drawer.
    TPainelLateral* GavetaFicha = nullptr;

    // The controls of the parts the window and its tests reach by these names.
    TListView* ListaProdutos = nullptr;
    TBotaoHover* BotaoMostrarMais = nullptr;
    QScrollArea* RolagemFicha = nullptr;
    TComboModerno* ComboCategoria = nullptr;
    TBotaoHover* BotaoSalvar = nullptr;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    // One routine per part of the header, in the order its controls are created.
    void MontarTitulo();
    void MontarBotoesCabecalho();
    void MontarFolhas(QWidget* dono);
    // The sheet of one kind, built over dono and connected to the page.
    TFolhaLateral* CriarFolha(int folha, QWidget* dono);
    void MontarPainelCategorias();
    void AlternarFolha(int folha);
    void AbrirProdutoDaFolha(int folha, const std::string& id);
    // The count shares the header row with the buttons: where they reach its text (a narrow
    // page, a sheet open) it hides rather than run under them.
    void AjustarContagem();
    // The header row and the list, for the layout's answer.
    void AplicarLayoutCabecalho(const TLayoutProdutos& l);
    // The header's buttons on a page of that width (after the open sheets).
    void DisporCabecalho(int largura, int margem);

    TBuscaProdutos* FBuscaProdutos = nullptr;  // owned (child object)
    TEdicaoLista* FEdicao = nullptr;           // owned (child object)
    TAcoesFicha* FAcoes = nullptr;             // owned (child object)
    std::array<TAcessoFolha, kQtdFolhasProduto> FFolhas;
    std::array<TFolhaLateral*, kQtdFolhasProduto> FFolhasLaterais{};  // owned
    TPainelTabelaFood* FTabelaFood = nullptr;
    TPainelEtiquetas* FEtiquetas = nullptr;
    TPainelEstoque* FEstoque = nullptr;
    TPainelVencimento* FVencimento = nullptr;
    TPainelNcm* FNcm = nullptr;
    TPainelImportar* FImportar = nullptr;
    TPainelEntrada* FEntrada = nullptr;
    TAvisoFlutuante* FAviso = nullptr;
};

}  // namespace ov
