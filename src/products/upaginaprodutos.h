#pragma once

// The product page (page 0): its header (title, count line, search, "+", the header buttons
// that open the side sheets, "Pra aprovar"), the six-column product list with its in-place
// editor, "Mostrar mais", the floating notice, the side sheets and the product form drawer
// with every field, the price box, check boxes, switch, combos, bottom bar and the form's own
// 12-pixel scroll bar. ArrumarPaginaProdutos places all of it for the current size and the
// open sheets (the rectangles come from ulayoutprodutos).
//
// The window owns the page and reaches it through the page protocol and the methods below;
// the page reaches back only through the callbacks the window hands it (the redraw lock, the
// notices drawer's re-dock, the Food page's margin). The list with its search and the two
// notices (ubuscaprodutos.cpp and here), the form with its code lookup (ufichaproduto.cpp),
// the header toggles and counters, the list's in-place price and stock editor
// (uedicaolista.cpp), the label, stock and expiry sheets and the categories editor are built;
// the other sheets' contents and what the form's secondary buttons do are added to this class by
// the product screens as they are built: until then such a sheet is a drawer with its title.

#include "core/uprod.h"
#include "products/ulayoutprodutos.h"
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

class TAvisoFlutuante;
class TAvisoTela;
class TBotaoEstoque;
class TBarraRolagem;
class TBotaoHover;
class TBotaoImpressora;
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
    ~TPaginaProdutos() override;

    // The product form holds changes that were not saved.
    bool FichaAlterada = false;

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

    // True when the form is clean or the user chose "Descartar"; a discard forgets the
    // changes, so the question is not asked again for them.
    bool ConfirmarDescartarAlteracoes();
    // The drawer's can-close answer: the same question.
    bool PodeFecharFicha() { return ConfirmarDescartarAlteracoes(); }
    // Validates the form and saves it (online or into the offline queue), reports how, and
    // closes the form (it stays open when the label button saved it).
    virtual void SalvarFichaProduto();
    // After the unsaved-changes question, opens an empty form.
    virtual void NovoProduto();
    // The product the form's fields describe, laid over ProdutoFicha; false after the first
    // failed check, whose error notice is shown with the focus on its field.
    bool LerFichaProduto(TProd& produto);
    // The printer button: saves a new or changed product first, then queues its label.
    void ImprimirEtiquetaFicha();
    // Fills the category combo ("(sem categoria)" and the names) and selects categoriaId.
    void CarregarCategoriasFicha(const std::string& categoriaId);
    // The margin field from cost and normal price.
    void RecalcularMargem();
    // The form's change handlers (a user's edit; texts written by code never reach them).
    void AoMudarFicha(QObject* origem);
    void AoMudarCusto();
    void AoMudarMargem();
    void AoMudarPreco();
    void AoMudarPromocional();
    void LimparPromocao();
    void AjustarCampoDinheiro(QLineEdit* campo);
    void AoMudarValidade();
    // Enter in a form field; true when the key was taken.
    bool AoTeclarCampoFicha(QLineEdit* campo, int tecla);
    // The code field changed: the lookup runs 350 ms after the last change.
    void AoMudarCodigo();
    // Looks the typed code up: another product of the shop with it (a new form loads it, an
    // edit offers it on Enter), else for a new product an unknown barcode in the shared base.
    void ProcurarCodigo();
    // The other product whose code was typed while editing, opened by the next Enter.
    TProd ProdutoEncontrado;
    bool AbrirEncontradoNoEnter = false;
    // The shared base's lookup (ProcurarNaBaseGtin); replaceable so tests can script it.
    std::function<bool(const std::string& digitos, TProd& produto)> ProcurarGtin;

    // The form's state beside ProdutoFicha: the previous state a save is given, the guards of
    // the handlers, the company's price-ending option, the categories behind the combo (item
    // i + 1 is element i) and the drawer's title.
    TProd ProdutoAnterior;
    bool Recalculando = false;
    bool AjustandoTexto = false;
    bool PrecoTerminar9 = false;
    bool SalvandoParaEtiqueta = false;
    TCats CategoriasFicha;
    QString TituloFicha = QStringLiteral("Novo produto");
    // Whether the add-on groups option is on (TemOpcaoComplementos); replaceable so tests can
    // script it.
    std::function<bool()> TemComplementos;
    // The category load (CarregarCategorias); replaceable so tests can script it.
    std::function<bool(TCats& lista, std::string& erro)> LerCategorias;
    // The label sheet remembers the copies of a queued label.
    virtual void DefinirCopiasPendente(const std::string& produtoId, int copias);

    // --- notices
    // The form's strip, or, while the form drawer is closed (the strip is inside it), the
    // floating pill, where the user sees it. A success strip hides after 7 s, an error stays;
    // a blank text hides it.
    void MostrarAviso(const QString& texto, bool erro);
    // The floating pill near the page's bottom: list actions; it hides after 7 s (60 s when
    // OV_DEMO_AVISO is set), errors too; a blank text hides it.
    void MostrarAvisoFlutuante(const QString& texto, bool erro);
    void PosicionarAviso();
    void PosicionarAvisoFlutuante();
    void AoTimerAviso();
    // The pill (as the window sees it, and as it is).
    TAvisoTela* Aviso() const;
    TAvisoFlutuante* AvisoFlutuante() const { return FAviso; }
    QLineEdit* CampoBusca() const { return FBusca; }
    // Refreshes the label sheet's pending count (on every show of the page, after saves).
    virtual void AtualizarContagemEtiquetas();
    // The label sheet's count changed: the header icon's badge follows it.
    void AoMudarContagemEtiquetas();

    // Lays the page out again inside the redraw lock (a sheet, a notice or a probe changed
    // something); the page's own resizes run ArrumarPaginaProdutos directly.
    virtual void ReorganizarPaginaProdutos();
    // The layout itself: header, list, form drawer, sheets.
    void ArrumarPaginaProdutos();
    void Reajustar() override { ReorganizarPaginaProdutos(); }

    // --- the product list and its search
    // The products shown: row i of ListaProdutos is element i.
    TProds ResultadosBusca;
    int OffsetBusca = 0;        // results fetched so far: the next page's offset
    bool BuscaTemMais = false;  // the last search had more beyond those fetched
    // Set while the list or the form is filled: the change, selection and edit handlers
    // then do nothing.
    bool Preenchendo = false;
    // The product in the form as loaded or last saved, and whether it was never saved.
    TProd ProdutoFicha;
    bool FichaNova = true;
    // The search itself (BuscarProdutos) and the count of products awaiting approval
    // (ContarAguardandoAprovacao); replaceable so tests can script them.
    std::function<bool(const std::string& texto, int inicio, TProds& lista, bool& temMais,
                       std::string& erro)>
        Buscar;
    std::function<int()> ContarAguardando;

    // Runs the search with the search text: from the first result replacing the rows, or
    // (acrescentar) the next page appended.
    virtual void AtualizarListaProdutos(bool acrescentar);
    void AoMudarBusca();
    void AoTimerBusca();
    // Enter and Down in the search field; true when the key was taken.
    bool AoTeclarBusca(int tecla);
    // The barcode shortcut: digits that matched nothing start a new product with that code
    // (13 or 14 digits from the timer, 8 to 14 with Enter); true when it did.
    bool NovoPeloCodigoBuscado(bool doTimer);
    // The list's scroll: cancels an in-place edit, then pages.
    virtual void AoRolarListaProdutos();
    // Appends the next page when the list is within 12 rows of its end and more remain.
    void CarregarMaisSePerto();
    void AoMudarSelecaoProduto(TListItem* item, bool selecionado);
    // The pencil of a row.
    virtual void AoSelecionarProduto(int linha);
    void ColorirEstoqueLinha(TListItem* item, double estoque);
    void AtualizarBotaoPraAprovar();
    void AlternarFiltroAprovacao();
    void SairDoFiltroAprovacao();
    void AoTerminarImportacao();
    void AoCompletarNcm();
    // The stock or expiry sheet changed products: the list and the header counters again.
    void AoMudarProdutosDaFolha();

    // --- what the window and the demo driver call; the product screens fill them in
    // Loads a product into the form: every field, the hints, the unit and the categories;
    // no unsaved changes afterwards.
    virtual void AbrirFichaProduto(const TProd& produto, bool nova);
    // Closes the other sheets and opens the form drawer.
    virtual void MostrarFichaProduto();
    // Reads the company's option that computed prices end in 9 (always on in demo mode).
    virtual void CarregarPrecoTerminar9();
    // The header counters: "Vencendo N" (or "Vencidos N") and "Sem NCM N", wanted on screen
    // while there is something to count.
    virtual void AtualizarBotaoVencimento();
    virtual void AtualizarBotaoSemNcm();
    // A sheet opens a product of the local list in the form (no unsaved-changes question).
    void AbrirProdutoDoVencimento(const std::string& id) { AbrirProdutoDaFolha(fpVencimento, id); }
    void AbrirProdutoDoNcm(const std::string& id) { AbrirProdutoDaFolha(fpNcm, id); }
    // The minute's check of the scale's product file: writes it when its cadence says so.
    virtual void SincronizarBalanca();
    // The panels over the form, for a stored product; their close notifications hide them.
    virtual void AbrirLinhaDoTempo();
    virtual void AbrirFiscalProduto();
    virtual void AbrirComplementosProduto();
    void FecharLinhaDoTempo();
    void FecharFiscalProduto();
    void FecharComplementos();

    // --- actions on the stored product in the form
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
    // The photo of the form was asked for since the product was loaded; the step's item as
    // stored.
    bool FotoCarregada = false;
    int IndicePassoVenda = 0;
    // The photo file to send (QFileDialog); empty when cancelled. Replaceable for tests.
    std::function<QString()> EscolherArquivoFoto;
    // Hides the list's in-place editor and forgets the edited row.
    void CancelarEdicaoNaLista();
    int LinhaEditada() const { return FLinhaEditada; }
    int ColunaEditada() const { return FColunaEditada; }
    // The list's in-place editor of the price (column 4) and stock (column 3) cells: a click
    // starts it (an open edit is saved first; a product the editor must not change opens in
    // the form instead); Enter or leaving the field saves, Esc gives up.
    void IniciarEdicaoNaLista(int linha, int coluna);
    void SalvarEdicaoNaLista();
    // Selects the row and opens its product in the form.
    void AbrirLinhaNaFicha(int linha);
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
    void AlternarPainelCategorias() { AlternarFolha(fpCategorias); }
    void AoClicarNovaCategoria() { AlternarPainelCategorias(); }
    // The categories editor's events: back, a row chosen, a category created (its id) or
    // renamed or deleted (empty id): the form's combo follows.
    void FecharPainelCategorias();
    void AoEscolherCategoriaPainel(const std::string& id) { (void)id; }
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
    bool FolhaAberta(int folha);
    bool FecharFolha(int folha);
    // The widest open sheet; 0 when none is open.
    int LarguraFolhasAbertas();

    // --- the page's controls (children of the page; created once in the constructor)
    TPainel* PainelInterno = nullptr;
    QLabel* RotuloTitulo = nullptr;
    QLabel* RotuloContagem = nullptr;
    TBotaoNovo* BotaoNovoProduto = nullptr;
    TListView* ListaProdutos = nullptr;
    QLineEdit* EditorLista = nullptr;
    // What the last price save from the list did (kept until the next one).
    TSalvamentoProduto UltimoSalvamentoLista;
    TBotaoHover* BotaoMostrarMais = nullptr;
    TBotaoHover* BotaoPraAprovar = nullptr;
    TIconeEtiquetas* IconeEtiquetas = nullptr;
    TBotaoEstoque* BotaoEstoque = nullptr;
    TBotaoEstoque* BotaoImportar = nullptr;
    TBotaoEstoque* BotaoNotaXml = nullptr;
    TBotaoEstoque* BotaoVencimento = nullptr;
    TBotaoEstoque* BotaoSemNcm = nullptr;
    TBotaoEstoque* BotaoTabelaFood = nullptr;  // kept hidden: the Food page opens the table
    TBotaoEstoque* BotaoCategorias = nullptr;

    // The product form (in the form drawer's body).
    TPainelLateral* GavetaFicha = nullptr;
    QScrollArea* RolagemFicha = nullptr;
    TPainel* ConteudoFicha = nullptr;
    TBarraRolagem* BarraFicha = nullptr;
    TPainel* BarraInferior = nullptr;
    TPainel* FaixaAviso = nullptr;
    TPainel* FundoFaixaAviso = nullptr;
    QLabel* IconeFaixaAviso = nullptr;
    QLabel* TextoFaixaAviso = nullptr;
    TPainelLinhaProd* PainelLinhaProd = nullptr;
    TPainelFiscalProd* PainelFiscalProd = nullptr;
    TPainelComplementos* PainelComplementos = nullptr;

    QLineEdit* CampoCodigo = nullptr;
    TFotoProd* FotoProduto = nullptr;
    QLineEdit* CampoNome = nullptr;
    TComboModerno* ComboCategoria = nullptr;
    TBotaoHover* BotaoNovaCategoria = nullptr;
    TPainel* CaixaPreco = nullptr;
    QLineEdit* CampoCusto = nullptr;
    QLineEdit* CampoMargem = nullptr;
    QLineEdit* CampoPreco = nullptr;
    QLabel* RotuloAjudaPreco = nullptr;
    QLineEdit* CampoPromocional = nullptr;
    QLabel* LinkLimparPromocao = nullptr;
    QLineEdit* CampoEstoque = nullptr;
    TComboModerno* ComboUnidade = nullptr;
    QLabel* RotuloAjudaEstoque = nullptr;
    QLineEdit* CampoNcm = nullptr;
    QLineEdit* CampoValidade = nullptr;
    TCheckBox* MarcaPeso = nullptr;
    TCheckBox* MarcaBalanca = nullptr;
    TCheckBox* MarcaPrecoNoCaixa = nullptr;
    TInterruptor* ChaveCatalogo = nullptr;
    TComboModerno* ComboPasso = nullptr;
    QLineEdit* CampoCopias = nullptr;
    QLineEdit* CampoDiasValidade = nullptr;
    QLabel* RotuloAjudaImpressora = nullptr;
    TBotaoEstoque* BotaoFiscal = nullptr;
    TBotaoHover* BotaoComplementos = nullptr;
    TBotaoEstoque* BotaoLinhaDoTempo = nullptr;
    TBotaoEstoque* BotaoDuplicar = nullptr;
    TBotaoHover* BotaoExcluir = nullptr;  // always hidden; its Tag 1: the product may go
    TBotaoHover* BotaoSalvar = nullptr;
    TBotaoHover* BotaoAprovar = nullptr;
    TBotaoImpressora* BotaoEtiqueta = nullptr;
    TBotaoImpressora* BotaoLixeira = nullptr;

    // Timers of the page's handlers (created stopped); the floating pill has its own.
    QTimer* TimerCodigo = nullptr;
    QTimer* TimerFicha = nullptr;
    QTimer* TimerBusca = nullptr;
    QTimer* TimerAviso = nullptr;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void MontarCabecalho();
    void MontarFolhas(QWidget* dono);
    void MontarFicha();
    // What AbrirFichaProduto does (a new form loads through it directly).
    void CarregarFicha(const TProd& produto, bool nova);
    // Connects the form's fields to their handlers and key filters.
    void LigarFicha();
    // Connects the form's actions, its extras timer and the list's catalogue pill.
    void LigarAcoesFicha();
    // The key filter of a form field (characters and Enter); true when the key was taken.
    bool FiltrarTeclaFicha(QLineEdit* campo, QKeyEvent* evento);
    void ArrumarFicha();
    void AlternarFolha(int folha);
    void AbrirProdutoDaFolha(int folha, const std::string& id);
    // Empties and hides the form's strip (a product was loaded into the form).
    void LimparFaixaAviso();
    // The notice strip's height for its text at a strip width.
    int AlturaFaixaAviso(int largura) const;
    void AdicionarLinhaProduto(const TProd& produto);
    void LigarEdicaoNaLista();
    // The in-place editor's keys and focus-out; true when the event was taken.
    bool FiltrarEdicaoLista(QEvent* evento);
    void MostrarContagem();
    // The count shares the header row with the buttons: where they reach its text (a narrow
    // page, a sheet open) it hides rather than run under them.
    void AjustarContagem();
    // The sheets' and panels' change events: the layout under the redraw lock.
    void ReorganizarSobTrava();

    std::array<TAcessoFolha, kQtdFolhasProduto> FFolhas;
    std::array<TFolhaLateral*, kQtdFolhasProduto> FFolhasLaterais{};  // owned
    TPainelTabelaFood* FTabelaFood = nullptr;
    TPainelEtiquetas* FEtiquetas = nullptr;
    TPainelEstoque* FEstoque = nullptr;
    TPainelVencimento* FVencimento = nullptr;
    TPainelNcm* FNcm = nullptr;
    TPainelImportar* FImportar = nullptr;
    TPainelEntrada* FEntrada = nullptr;
    QLineEdit* FBusca = nullptr;
    TAvisoFlutuante* FAviso = nullptr;
    int FLinhaEditada = -1;
    int FColunaEditada = -1;
    bool FPaginando = false;  // a page is being appended (no second one from its re-layout)
};

}  // namespace ov
