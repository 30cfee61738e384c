#pragma once

// The product form: the controls in the form drawer's body (code, photo, name, category, the
// price box, stock and unit, NCM, expiry, the check boxes, the catalogue switch and sale step,
// the label copies, the secondary buttons, the bottom bar with its notice strip and the panels
// laid over the form) and what it does with them: loading a product, the masks, price and
// margin handlers and key filters, the code lookup, reading and validating, saving (online or
// into the offline queue, with the scale file when it needs rebuilding), the label button and
// the company's price-ending option. It owns the product it shows; the page holds it and
// answers its notices and re-layouts.
//
// The form's rows follow what shows (CalcularLayoutFicha, products/ulayoutprodutos.h): the code
// field takes the photo's place while no photo stands beside it (a new product, one off the
// catalogue), the label rows close up under the catalogue switch without the sale step, and the
// secondary buttons follow the last field row, a tall drawer's spare room staying under them. While
// a stored product's switch, step and photo are still to load their room is kept (ExtrasPorVir), so
// nothing moves when they come.

#include "core/uprod.h"

#include <QObject>
#include <QString>

#include <functional>
#include <string>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QScrollArea;
class QTimer;

namespace ov {

class TBarraRolagem;
class TBotaoEstoque;
class TBotaoHover;
class TBotaoImpressora;
class TCheckBox;
class TComboModerno;
class TFotoProd;
class TInterruptor;
class TPainel;
class TPainelComplementos;
class TPainelFiscalProd;
class TPainelLateral;
class TPainelLinhaProd;
class TServicosProdutos;
struct TLayoutFicha;

class TFichaProduto : public QObject {
    Q_OBJECT
public:
    explicit TFichaProduto(TServicosProdutos& pagina);
    // Builds the form in the drawer's body and connects it.
    void Montar(TPainelLateral* gaveta);

    // --- the product shown and the form's state
    // The product in the form as loaded or last saved, and whether it was never saved.
    TProd ProdutoFicha;
    bool FichaNova = true;
    // The form holds changes that were not saved.
    bool FichaAlterada = false;
    // The previous state a save is given, the guards of the handlers (Preenchendo while the
    // form is filled: the change handlers then do nothing), the company's price-ending
    // option, the categories behind the combo (item i + 1 is element i) and the drawer's
    // title.
    TProd ProdutoAnterior;
    bool Preenchendo = false;
    bool Recalculando = false;
    bool AjustandoTexto = false;
    bool PrecoTerminar9 = false;
    bool SalvandoParaEtiqueta = false;
    TCats CategoriasFicha;
    QString TituloFicha = QStringLiteral("Novo produto");
    // The other product whose code was typed while editing, opened by the next Enter.
    TProd ProdutoEncontrado;
    bool AbrirEncontradoNoEnter = false;
    // The photo of the form was asked for since the product was loaded; the sale step's item
    // as stored.
    bool FotoCarregada = false;
    int IndicePassoVenda = 0;

    // The shared base's lookup (ProcurarNaBaseGtin), whether the add-on groups option is on
    // (TemOpcaoComplementos) and the category load (CarregarCategorias); replaceable so tests
    // can script them.
    std::function<bool(const std::string& digitos, TProd& produto)> ProcurarGtin;
    std::function<bool()> TemComplementos;
    std::function<bool(TCats& lista, std::string& erro)> LerCategorias;

    // --- loading, reading, saving
    // Loads a product: every field, the hints, the unit and the categories; no unsaved
    // changes afterwards.
    void CarregarFicha(const TProd& produto, bool nova);
    // True when the form is clean or the user chose "Descartar"; a discard forgets the
    // changes, so the question is not asked again for them.
    bool ConfirmarDescartarAlteracoes();
    // An empty form for a new product, with no unsaved changes.
    void CarregarNovo();
    // The product the fields describe, laid over ProdutoFicha; false after the first failed
    // check, whose error notice is shown with the focus on its field.
    bool LerFichaProduto(TProd& produto);
    // Validates and saves (online or into the offline queue), reports how, and closes the
    // form (it stays open when the label button saved it).
    void SalvarFichaProduto();
    // The printer button: saves a new or changed product first, then queues its label.
    void ImprimirEtiquetaFicha();
    // Fills the category combo ("(sem categoria)" and the names) and selects categoriaId.
    void CarregarCategoriasFicha(const std::string& categoriaId);
    // The categories drawer created (its id), renamed or deleted (empty id) a category.
    void AoMudarCategorias(const std::string& categoriaId);
    // Reads the company's option that computed prices end in 9.
    void CarregarPrecoTerminar9();
    // Shows or hides the catalogue's sale step with its caption (never a caption alone).
    void MostrarPassoVenda(bool visivel);

    // --- the handlers (a user's edit; texts written by code never reach them)
    void RecalcularMargem();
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

    // --- the notice strip of the bottom bar
    // Shows the text (error or success colours); a success hides after 7 s.
    void MostrarFaixaAviso(const QString& texto, bool erro);
    // Empties and hides the strip.
    void LimparFaixaAviso();
    void PosicionarAviso();
    void AoTimerAviso();

    // Lays the form out for its drawer's body.
    void ArrumarFicha();
    // A stored product's switch, step and photo are still to load (the form's short timer).
    bool ExtrasPorVir() const;
    // The rows whose place follows what shows: the code field beside the photo or without
    // it, the label rows under the catalogue switch or under the sale step.
    void PosicionarLinhasVariaveis(const TLayoutFicha& l);
    // The panels over the form: open for a stored product, close on their notification.
    void AbrirLinhaDoTempo();
    void AbrirFiscalProduto();
    void AbrirComplementosProduto();
    void FecharLinhaDoTempo();
    void FecharFiscalProduto();
    void FecharComplementos();
    // The drawer and what it holds stop calling the form (they may outlive the page).
    void Desligar();

    // --- the controls
    TPainelLateral* GavetaFicha = nullptr;
    QObject* CorpoGavetaFicha = nullptr;  // the drawer's body, whose resizes this form follows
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
    QLabel* RotuloPasso = nullptr;
    TComboModerno* ComboPasso = nullptr;
    QLabel* RotuloCopias = nullptr;
    QLineEdit* CampoCopias = nullptr;
    QLabel* RotuloDiasValidade = nullptr;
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

    // The code lookup's delay, the extras' delay after a load (the actions take it) and the
    // strip's.
    QTimer* TimerCodigo = nullptr;
    QTimer* TimerFicha = nullptr;
    QTimer* TimerAviso = nullptr;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    // One routine per part of the form, in the order the controls are created.
    void MontarRolagem();
    void MontarIdentificacao();
    void MontarCaixaPreco();
    void MontarEstoqueEFiscal();
    void MontarMarcas();
    void MontarEtiqueta();
    void MontarBotoesSecundarios();
    void MontarBarraInferior();
    void MontarFaixaAviso();
    void MontarPaineis();
    // Connects the fields to their handlers and key filters.
    void LigarFicha();
    // The key filter of a form field (characters and Enter); true when the key was taken.
    bool FiltrarTeclaFicha(QLineEdit* campo, QKeyEvent* evento);
    // The notice strip's height for its text at a strip width.
    int AlturaFaixaAviso(int largura) const;

    TServicosProdutos& FPagina;
};

}  // namespace ov
