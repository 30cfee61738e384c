/*
 * Builds and runs the products page: a searchable product list with editing in place, a product
 * form in a drawer, and side sheets that header buttons open and close. The page creates helper
 * objects for the form, the search, the list editor and the form actions, and most public methods
 * just forward to one of them. Each sheet is reached through FFolhas, whose two lambdas wrap the
 * sheet's open test and close call, so callers never touch a sheet directly. Layout runs through
 * ArrumarPaginaProdutos: it gathers current sizes, computes the geometry with
 * CalcularLayoutProdutos, applies it, then repositions the open sheets in a fixed order. Toggles
 * and re-layouts hold TTravaDesenho so that each change is painted once.
 */
#include "products/upaginaprodutos.h"

#include "core/uapi.h"
#include "core/udatahora.h"
#include "food/ucomplementos.h"
#include "food/utabelafood.h"
#include "products/uacoesficha.h"
#include "products/uavisoflutuante.h"
#include "products/ubalancaenv.h"
#include "products/ubuscaprodutos.h"
#include "products/ucategorias.h"
#include "products/uedicaolista.h"
#include "products/uentradapainel.h"
#include "products/uestoquepainel.h"
#include "products/uetiquetapainel.h"
#include "products/ufichaproduto.h"
#include "products/uimportarpainel.h"
#include "products/uncm.h"
#include "products/upecasprodutos.h"
#include "products/uprodutos_demo.h"
#include "products/uvencimentopainel.h"
#include "widgets/uavisotela.h"
#include "widgets/ucabecalhopg.h"
#include "widgets/ucombo.h"
#include "widgets/ucontroles.h"
#include "widgets/udesenho.h"
#include "widgets/udialogo.h"
#include "widgets/ufolhalateral.h"
#include "widgets/ulistamod.h"
#include "widgets/upainellateral.h"
#include "widgets/upaleta.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>

#include <algorithm>

namespace ov {

namespace upaginaprodutos {

// Indexed by sheet id, so the order must follow the fp values. In CriarFolha only the form and
// categories sheets reach the default case that reads a title from here; the other sheets build
// their own panels.
const char* const kTitulosFolhas[kQtdFolhasProduto] = {
    "Produto",     "Etiquetas",      "Estoque",    "Importar produtos", "Entrada de nota (XML)",
    "Vencimentos", "Tabela do Food", "Categorias", "Sem NCM",
};

// The order the sheets are created in (later ones lie above earlier ones).
constexpr int kOrdemCriacao[] = {fpEtiquetas,  fpEstoque, fpImportar, fpEntrada,   fpVencimento,
                                 fpTabelaFood, fpNcm,     fpFicha,    fpCategorias};
// The order the sheets dock again at the end of a layout; -1 is the notices drawer.
constexpr int kOrdemRedoque[] = {fpEtiquetas, fpEstoque, fpImportar,   fpEntrada,   fpVencimento,
                                 -1,          fpNcm,     fpTabelaFood, fpCategorias};

// The window's redraw lock for the lifetime of the guard.
class TTravaDesenho {
public:
    // Each hook is optional and is checked on its own, so a page without lock hooks lays out
    // unlocked.
    explicit TTravaDesenho(const TPaginaProdutos& pagina) : FPagina(pagina) {
        if (FPagina.TravarDesenho) FPagina.TravarDesenho();
    }
    // Runs on every exit from the guarding scope, including the early returns in AlternarFolha, so
    // the window is never left locked.
    ~TTravaDesenho() {
        if (FPagina.LiberarDesenho) FPagina.LiberarDesenho();
    }
    // Not copyable, so the release happens exactly once for each lock taken.
    TTravaDesenho(const TTravaDesenho&) = delete;
    TTravaDesenho& operator=(const TTravaDesenho&) = delete;

private:
    // A reference to the page: the guard lives on the stack inside the page's own methods and
    // never outlives it.
    const TPaginaProdutos& FPagina;
};

}  // namespace upaginaprodutos

// --- the page -----------------------------------------------------------------------------------

TPaginaProdutos::TPaginaProdutos(QWidget* pai)
    : TPagina(pai), FFicha(new TFichaProduto(*this)), FichaAlterada(FFicha->FichaAlterada) {
    DefinirTitulo(QStringLiteral("Produtos"));
    setAttribute(Qt::WA_OpaquePaintEvent, true);
    // The default asks through the modal Confirmar. PerguntarUsuario always goes through this
    // member, so assigning another function changes every confirmation the helper objects request.
    Perguntar = [](const QString& titulo, const QString& mensagem, const QString& ok,
                   const QString& cancelar) { return Confirmar(titulo, mensagem, ok, cancelar); };
    // Built in dependency order: the search needs the form, and the list editor needs both the
    // search and the form.
    FBuscaProdutos = new TBuscaProdutos(*this, *FFicha);
    FEdicao = new TEdicaoLista(*this, *FBuscaProdutos, *FFicha);

    // The inner panel carries the title, the search, the list and the header buttons; it is kept
    // at the page's full rect in ArrumarPaginaProdutos.
    PainelInterno = new TPainel(this);
    PainelInterno->DefinirCor(Qt::white);
    MontarTitulo();
    FBuscaProdutos->MontarCampo(PainelInterno);
    BotaoNovoProduto = CriarBotaoNovo(PainelInterno, 700, 76, 38, QStringLiteral("Novo produto"),
                                      [this](TPainel*) { NovoProduto(); });
    FBuscaProdutos->MontarLista(PainelInterno);
    ListaProdutos = FBuscaProdutos->ListaProdutos;
    // Scrolling goes through the page, which ends any edit in the list before loading more rows.
    ListaProdutos->AoRolar = [this](TCustomListView*) { AoRolarListaProdutos(); };
    FEdicao->Montar();
    FAviso = new TAvisoFlutuante(PainelInterno);
    FBuscaProdutos->MontarBotoes(PainelInterno);
    BotaoMostrarMais = FBuscaProdutos->BotaoMostrarMais;
    MontarBotoesCabecalho();
    // The sheets sit over the window (the food table also shows over the Food page).
    MontarFolhas(pai ? pai : this);
    // The form is built inside the form drawer, so this must come after MontarFolhas has created
    // that drawer and set GavetaFicha.
    FFicha->Montar(GavetaFicha);
    // Shortcuts to controls the form owns, read by the page's layout and by other helpers.
    RolagemFicha = FFicha->RolagemFicha;
    ComboCategoria = FFicha->ComboCategoria;
    BotaoSalvar = FFicha->BotaoSalvar;
    // Created last because it needs both the form and the search to exist.
    FAcoes = new TAcoesFicha(*this, *FFicha, *FBuscaProdutos);

    // A one-shot 2.5 s delay: MostrarCenaDemo starts it, and on timeout DemoEdicaoLista plays the
    // chosen scene.
    TimerDemoProdutos = new QTimer(this);
    TimerDemoProdutos->setSingleShot(true);
    TimerDemoProdutos->setInterval(2500);
    connect(TimerDemoProdutos, &QTimer::timeout, this, [this] { DemoEdicaoLista(); });
    // The parts go after the controls, so that they outlive them when the page goes.
    for (QObject* parte :
         std::initializer_list<QObject*>{FFicha, FBuscaProdutos, FEdicao, FAcoes}) {
        // Detaching and re-attaching moves each part to the end of the page's child list. Qt
        // deletes children in that order, so the parts are deleted after the widgets.
        parte->setParent(nullptr);
        parte->setParent(this);
    }
}

TPaginaProdutos::~TPaginaProdutos() {
    // The drawers and what they hold belong to the window's widget tree and may outlive the
    // page: they stop calling it. The sheet objects are ours.
    if (TFolhaLateral* ficha = FFolhasLaterais[fpFicha]; ficha && ficha->Gaveta())
        FFicha->Desligar();
    // MontarPainelCategorias installed the page as an event filter on this body. The body lives in
    // the window's tree, so the filter and every callback into the page are removed here.
    if (TFolhaLateral* cats = FFolhasLaterais[fpCategorias]; cats && cats->Gaveta()) {
        cats->Gaveta()->Corpo->removeEventFilter(this);
        PainelCategorias->AoVoltar = nullptr;
        PainelCategorias->AoEscolher = nullptr;
        PainelCategorias->AoMudar = nullptr;
    }
    // The label sheet is ours and is deleted below, but its count callback is cleared before that.
    if (FEtiquetas) FEtiquetas->AoMudarContagem = nullptr;
    // The parts outlive the page's controls: a focus-out while the list's controls go reaches
    // neither the editor nor the search.
    FEdicao->EditorLista->removeEventFilter(FEdicao);
    CampoBusca()->removeEventFilter(FBuscaProdutos);
    // Each sheet's AoMudar is cleared before deletion so the sheet no longer holds a call into the
    // page. Entries are nulled so nothing dangles, and a null entry is skipped.
    for (TFolhaLateral*& folha : FFolhasLaterais) {
        if (folha) folha->AoMudar = nullptr;
        delete folha;
        folha = nullptr;
    }
}

void TPaginaProdutos::MontarTitulo() {
    QWidget* p = PainelInterno;
    // The title sits at a fixed position. DisporCabecalho later moves it, and the count with it,
    // to the page's margin.
    RotuloTitulo = CriarTextoLivre(p, QRect(32, 22, 240, 36), 26, true, QColor(), false);
    RotuloTitulo->setText(Titulo());

    // The count label sits to the right of the title; AjustarContagem hides it whenever it would
    // reach the header buttons.
    RotuloContagem =
        CriarTextoLivre(p, QRect(190, 30, 320, 22), 15, false, CorRGB(paleta::TextoLegenda), false);
}

void TPaginaProdutos::MontarBotoesCabecalho() {
    QWidget* p = PainelInterno;
    IconeEtiquetas = new TIconeEtiquetas(p);
    IconeEtiquetas->AoClicar = [this](TPainel*) { AlternarPainelEtiquetas(); };
    BotaoEstoque =
        CriarBotaoCabecalho(p, QStringLiteral("Estoque"), 0, [this] { AlternarPainelEstoque(); });
    BotaoImportar =
        CriarBotaoCabecalho(p, QStringLiteral("Importar"), 1, [this] { AlternarPainelImportar(); });
    BotaoNotaXml = CriarBotaoCabecalho(p, QStringLiteral("Nota (XML)"), 2,
                                       [this] { AlternarPainelEntrada(); });
    BotaoVencimento = CriarBotaoCabecalho(p, QStringLiteral("Vencendo"), 3,
                                          [this] { AlternarPainelVencimento(); });
    // Hidden at first. DisporCabecalho shows it only while its Tag is 1, which
    // AtualizarBotaoVencimento sets when something is expiring or expired.
    BotaoVencimento->Aviso = true;
    BotaoVencimento->Urgente = true;
    BotaoVencimento->hide();
    BotaoSemNcm =
        CriarBotaoCabecalho(p, QStringLiteral("Sem NCM"), 4, [this] { AlternarPainelNcm(); });
    // Same rule as the expiry button: it is shown only while AtualizarBotaoSemNcm has left Tag at
    // 1.
    BotaoSemNcm->Aviso = true;
    BotaoSemNcm->hide();
    BotaoTabelaFood =
        CriarBotaoCabecalho(p, QStringLiteral("Vovoru Ridi"), 5, [this] { AlternarTabelaFood(); });
    BotaoTabelaFood->hide();
    BotaoCategorias = CriarBotaoCabecalho(p, QStringLiteral("Categorias"), 6,
                                          [this] { AlternarPainelCategorias(); });

    // Right to left from the label icon, 12 apart: "Estoque" (centred on the icon), the
    // counting buttons while they count, then "Importar", "Nota (XML)" and "Categorias",
    // which take their icon-only form when the row runs short and are the first to leave
    // for the "Mais" menu. The count beside the title gives way before any of them leaves.
    Titulos = new TCabecalhoPagina(this, RotuloTitulo);
    Titulos->TopoAcoes = 18;
    Titulos->AlturaAcoes = 40;
    Titulos->SegundaLinha = false;
    Titulos->AlemDaDireita = 11;
    Titulos->InicioPreferido = kLimiteBotoesCabecalho;
    // Registers a button that can shrink: the header uses LarguraCompacta when the row runs short,
    // and DefinirCompacto switches the button's own look to match.
    auto compacta = [this](TBotaoEstoque* b, int largura) {
        Titulos->AdicionarAcao(
            {.Controle = b,
             .Largura = largura,
             .LarguraCompacta = kLarguraCompacta,
             .DefinirCompacto = [b](bool compacto) { b->DefinirCompacto(compacto); }});
    };
    // Categories gets a fixed full width of 140. Import and XML note match the stock button's
    // width so the row stays even.
    compacta(BotaoCategorias, 140);
    compacta(BotaoNotaXml, BotaoEstoque->width());
    compacta(BotaoImportar, BotaoEstoque->width());
    // The stock and counting buttons have no compact form; they keep their current width, and
    // DisporCabecalho updates the counting ones.
    for (TBotaoEstoque* b : {BotaoSemNcm, BotaoVencimento, BotaoEstoque})
        Titulos->AdicionarAcao({.Controle = b, .Largura = b->width()});
    TAcaoCabecalho icone;
    icone.Controle = IconeEtiquetas;
    icone.Largura = IconeEtiquetas->width();
    icone.Espaco = 0;
    // Centres the taller icon on the buttons' row. For example, an icon 48 high beside a stock
    // button 40 high gives -(48 - 40) / 2 = -4.
    icone.DeslocamentoY = -(IconeEtiquetas->height() - BotaoEstoque->height()) / 2;
    Titulos->AdicionarAcao(icone);
}

// Makes the sheet for id i on dono and wires its page callbacks. The food table returns early: its
// own AoMudar already re-lays out and also tells the page's owner through AoMudarTabelaFood, so it
// skips the generic hook at the end.
TFolhaLateral* TPaginaProdutos::CriarFolha(int i, QWidget* dono) {
    TFolhaLateral* folha = nullptr;
    switch (i) {
        case fpTabelaFood:
            FTabelaFood = new TPainelTabelaFood(dono);
            FTabelaFood->AoMudar = [this] {
                ReorganizarSobTrava();
                if (AoMudarTabelaFood) AoMudarTabelaFood();
            };
            return FTabelaFood;
        case fpEtiquetas:
            FEtiquetas = new TPainelEtiquetas(dono);
            FEtiquetas->AoMudarContagem = [this](TPainelEtiquetas*) { AoMudarContagemEtiquetas(); };
            folha = FEtiquetas;
            break;
        case fpVencimento:
            FVencimento = new TPainelVencimento(dono);
            FVencimento->AoAbrirProduto = [this](const std::string& id) {
                AbrirProdutoDoVencimento(id);
            };
            FVencimento->AoMudarProdutos = [this] { AoMudarProdutosDaFolha(); };
            folha = FVencimento;
            break;
        case fpImportar:
            FImportar = new TPainelImportar(dono);
            // Both the import and the XML-note sheets end by letting the search reload after new
            // products arrive.
            FImportar->AoConcluir = [this] { FBuscaProdutos->AoTerminarImportacao(); };
            folha = FImportar;
            break;
        case fpEntrada:
            FEntrada = new TPainelEntrada(dono);
            FEntrada->AoConcluir = [this] { FBuscaProdutos->AoTerminarImportacao(); };
            folha = FEntrada;
            break;
        case fpNcm:
            FNcm = new TPainelNcm(dono);
            FNcm->AoAbrirProduto = [this](const std::string& id) { AbrirProdutoDoNcm(id); };
            FNcm->AoAtualizarProdutos = [this] { AoCompletarNcm(); };
            folha = FNcm;
            break;
        case fpEstoque:
            FEstoque = new TPainelEstoque(dono);
            FEstoque->AoMudarEstoque = [this] { AoMudarProdutosDaFolha(); };
            folha = FEstoque;
            break;
        default:
            folha =
                new TFolhaGaveta(dono, 440, QString::fromUtf8(upaginaprodutos::kTitulosFolhas[i]));
            break;
    }
    // Any sheet that opens, closes or resizes triggers a locked re-layout, so the list and the
    // header make room for it.
    folha->AoMudar = [this] { ReorganizarSobTrava(); };
    return folha;
}

void TPaginaProdutos::MontarFolhas(QWidget* dono) {
    // Sheets are created in kOrdemCriacao order, so later ones lie above earlier ones. They are
    // stored by id, so their position in FFolhasLaterais does not depend on that order.
    for (int i : upaginaprodutos::kOrdemCriacao) {
        TFolhaLateral* folha = CriarFolha(i, dono);
        FFolhasLaterais[i] = folha;
        // The lambdas capture the sheet pointer. FolhaAberta and FecharFolha go through them and
        // treat an unset slot as closed.
        FFolhas[i].EstaAberto = [folha] { return folha->EstaAberto(); };
        FFolhas[i].Fechar = [folha] { return folha->Fechar(); };
        // The page always lays out beside its sheets, never under them.
        if (TPainelLateral* gaveta = folha->Gaveta())
            gaveta->LarguraMinimaPagina = kLarguraMinimaPaginaProdutos;
    }
    // The form sheet is expected to have a drawer: GavetaFicha is used unchecked from here on.
    GavetaFicha = FFolhasLaterais[fpFicha]->Gaveta();
    // Runs after the loop because it needs the categories drawer's body.
    MontarPainelCategorias();
    // Closing the form drawer is leaving the form: ask about unsaved changes first.
    GavetaFicha->PodeFechar = [this](TPainelLateral*) { return PodeFecharFicha(); };
}

void TPaginaProdutos::MontarPainelCategorias() {
    // The categories editor fills its drawer's body.
    TPainel* corpoCats = Gaveta(fpCategorias)->Corpo;
    PainelCategorias = new TPainelCategorias(corpoCats);
    // Lets eventFilter resize the editor whenever the body changes size.
    corpoCats->installEventFilter(this);
    PainelCategorias->AoVoltar = [this](TPainelCategorias*) { FecharPainelCategorias(); };
    // Picking a category in this editor does nothing on the page.
    PainelCategorias->AoEscolher = [](TPainelCategorias*, const std::string&) {};
    PainelCategorias->AoMudar = [this](TPainelCategorias*, const std::string& id) {
        AoMudarCategorias(id);
    };
}

// --- what the parts ask of the page -------------------------------------------------------------

bool TPaginaProdutos::PerguntarUsuario(const QString& titulo, const QString& mensagem,
                                       const QString& ok, const QString& cancelar) {
    return Perguntar(titulo, mensagem, ok, cancelar);
}

void TPaginaProdutos::DefinirTextoContagem(const QString& texto) {
    RotuloContagem->setText(texto);
    // A new text changes the label's width, so whether it still fits before the header buttons is
    // checked again.
    AjustarContagem();
}

void TPaginaProdutos::CancelarEdicaoNaLista() {
    FEdicao->CancelarEdicaoNaLista();
}

void TPaginaProdutos::LimparBusca() {
    FBuscaProdutos->LimparBusca();
}

void TPaginaProdutos::BuscarOuAtualizar(const QString& nome) {
    FBuscaProdutos->BuscarOuAtualizar(nome);
}

QLineEdit* TPaginaProdutos::CampoBusca() const {
    return FBuscaProdutos->CampoBusca();
}

// --- the form ----------------------------------------------------------------------------------

bool TPaginaProdutos::ConfirmarDescartarAlteracoes() {
    return FFicha->ConfirmarDescartarAlteracoes();
}

void TPaginaProdutos::SalvarFichaProduto() {
    FFicha->SalvarFichaProduto();
}

void TPaginaProdutos::NovoProduto() {
    // Stops if the user keeps the unsaved changes of the current form.
    if (!ConfirmarDescartarAlteracoes()) return;
    // Clears the list selection so no row appears tied to the new, empty form.
    ListaProdutos->SetItemIndex(-1);
    FFicha->CarregarNovo();
    MostrarFichaProduto();
    FFicha->CampoCodigo->setFocus();
}

void TPaginaProdutos::AbrirFichaProduto(const TProd& produto, bool nova) {
    FFicha->CarregarFicha(produto, nova);
}

void TPaginaProdutos::MostrarFichaProduto() {
    // Only the form stays open. FecharFolha's result is not checked, so a sheet that refuses to
    // close stays open beside the form.
    for (int i = 0; i < kQtdFolhasProduto; ++i)
        if (i != fpFicha) FecharFolha(i);
    GavetaFicha->Abrir(FFicha->TituloFicha);
    ReorganizarPaginaProdutos();
}

void TPaginaProdutos::CarregarPrecoTerminar9() {
    FFicha->CarregarPrecoTerminar9();
}

void TPaginaProdutos::AbrirLinhaDoTempo() {
    FFicha->AbrirLinhaDoTempo();
}

void TPaginaProdutos::AbrirFiscalProduto() {
    FFicha->AbrirFiscalProduto();
}

void TPaginaProdutos::AbrirComplementosProduto() {
    FFicha->AbrirComplementosProduto();
}

// --- notices ------------------------------------------------------------------------------------

TAvisoTela* TPaginaProdutos::Aviso() const {
    return FAviso;
}

void TPaginaProdutos::MostrarAviso(const QString& texto, bool erro) {
    // The form's notice timer is stopped before any new text is shown or the old one cleared.
    FFicha->TimerAviso->stop();
    const bool vazio = texto.trimmed().isEmpty();
    // A closed drawer hides its strip: the notice goes where the user sees it.
    if (!vazio && !GavetaFicha->EstaAberto()) {
        MostrarAvisoFlutuante(texto, erro);
        return;
    }
    // Empty or blank text clears the strip. If the drawer is closed, the pill is also given empty
    // text.
    if (vazio) {
        FFicha->LimparFaixaAviso();
        if (!GavetaFicha->EstaAberto()) MostrarAvisoFlutuante(QString(), false);
        return;
    }
    // Only when the drawer is open does the notice go to the form's own strip.
    FFicha->MostrarFaixaAviso(texto, erro);
}

void TPaginaProdutos::MostrarAvisoFlutuante(const QString& texto, bool erro) {
    FAviso->MostrarPilula(texto, erro);
    // MostrarPilula may leave the pill hidden; it is placed and raised above the list only when it
    // shows.
    if (FAviso->isHidden()) return;
    PosicionarAvisoFlutuante();
    FAviso->raise();
}

void TPaginaProdutos::PosicionarAvisoFlutuante() {
    // The pill lies on the inner panel, which covers the page. It keeps to the part the open
    // sheets leave, as the list does, so that no sheet cuts it; a long text there wraps.
    int w = width();
    // Below 200 px, or with the pill hidden, the last geometry is kept.
    if (FAviso->isHidden() || w < 200) return;
    // Example: a page 1200 wide with a 440 sheet open leaves 760. The pill centres in those 760
    // only if they meet kLarguraMinimaListaProdutos; otherwise it uses the whole width.
    const int livre = w - LarguraFolhasAbertas();
    if (livre >= kLarguraMinimaListaProdutos) w = livre;
    // The pill takes its ideal width up to 48 px short of each side. With w 760 and an ideal width
    // of 500 it is 500 wide at x 130, 76 px above the bottom plus its height.
    const int largura = std::min(FAviso->LarguraIdeal(), w - 96);
    const int altura = FAviso->AlturaPara(largura);
    FAviso->setGeometry((w - largura) / 2, height() - altura - 76, largura, altura);
}

// --- the list ----------------------------------------------------------------------------------

void TPaginaProdutos::AtualizarListaProdutos(bool acrescentar) {
    FBuscaProdutos->AtualizarListaProdutos(acrescentar);
}

void TPaginaProdutos::AoRolarListaProdutos() {
    // A scroll ends the edit whether a row is marked as edited or only the editor shows. Then the
    // search loads more rows if the end of the list is near.
    if (FEdicao->LinhaEditada() >= 0 || FEdicao->EditorLista->isVisibleTo(ListaProdutos))
        FEdicao->CancelarEdicaoNaLista();
    FBuscaProdutos->CarregarMaisSePerto();
}

void TPaginaProdutos::AtualizarBotaoPraAprovar() {
    FBuscaProdutos->AtualizarBotaoPraAprovar();
}

void TPaginaProdutos::SairDoFiltroAprovacao() {
    FBuscaProdutos->SairDoFiltroAprovacao();
}

void TPaginaProdutos::AoCompletarNcm() {
    AtualizarListaProdutos(false);
    AtualizarBotaoSemNcm();
}

void TPaginaProdutos::AoMudarProdutosDaFolha() {
    AtualizarListaProdutos(false);
    AtualizarBotaoVencimento();
}

void TPaginaProdutos::AjustarContagem() {
    // The count shows only when its text ends at least 12 px before the header actions start. For
    // example, x 190 with text 200 wide ends at 390 and needs the actions to start at 402 or
    // later.
    const int limite = Titulos->InicioAcoes();
    const QFontMetrics fm(RotuloContagem->font());
    const int fim = RotuloContagem->x() + fm.horizontalAdvance(RotuloContagem->text());
    RotuloContagem->setVisible(fim + 12 <= limite);
}

// --- the sheets --------------------------------------------------------------------------------

void TPaginaProdutos::AlternarFolha(int folha) {
    // Closing or opening a drawer and the re-layout that follows paint once.
    upaginaprodutos::TTravaDesenho trava(*this);
    // Toggle: asking for an open sheet closes it and re-lays out.
    if (FolhaAberta(folha)) {
        FecharFolha(folha);
        ReorganizarPaginaProdutos();
        return;
    }
    // The form first: the user who keeps editing opens nothing.
    if (FolhaAberta(fpFicha)) {
        FecharFolha(fpFicha);
        // Closing the form goes through PodeFecharFicha. If it is still open, the user chose to
        // keep the changes, and nothing else opens.
        if (FolhaAberta(fpFicha)) return;
    }
    for (int i = 0; i < kQtdFolhasProduto; ++i) {
        if (i == fpFicha || i == folha || !FolhaAberta(i)) continue;
        // Opening the no-NCM sheet leaves the categories sheet open.
        if (folha == fpNcm && i == fpCategorias) continue;
        FecharFolha(i);
        // A busy sheet refused (it told the user why): what closed stays closed.
        if (FolhaAberta(i)) {
            ReorganizarPaginaProdutos();
            return;
        }
    }
    // The food table takes its platform from PrepararTabelaFood when that is set, and 0 otherwise.
    if (folha == fpTabelaFood)
        FTabelaFood->DefinirPlataforma(PrepararTabelaFood ? PrepararTabelaFood() : 0);
    if (TFolhaLateral* f = FolhaLateral(folha)) f->Abrir();
    // The categories editor is sized to its drawer's body and opened with no category chosen.
    if (folha == fpCategorias && PainelCategorias) {
        PainelCategorias->setGeometry(Gaveta(fpCategorias)->Corpo->rect());
        PainelCategorias->Abrir(std::string());
    }
    ReorganizarPaginaProdutos();
}

void TPaginaProdutos::AbrirProdutoDaFolha(int folha, const std::string& id) {
    TProds lista;
    // The product is looked up by id in the full product list. If the listing fails or no id
    // matches, nothing closes and nothing opens.
    if (!ListarProdutos(lista)) return;
    for (const TProd& p : lista) {
        if (p.id != id) continue;
        FecharFolha(folha);
        AbrirFichaProduto(p, false);
        // Loading fills the form's fields, so the changed flag is reset afterwards and the form
        // opens as unchanged.
        FFicha->FichaAlterada = false;
        MostrarFichaProduto();
        return;
    }
}

void TPaginaProdutos::FecharPainelCategorias() {
    // Closing the drawer triggers its AoMudar re-layout, and the lock makes both paint once.
    upaginaprodutos::TTravaDesenho trava(*this);
    if (TPainelLateral* gaveta = Gaveta(fpCategorias)) gaveta->Fechar();
}

void TPaginaProdutos::AoMudarCategorias(const std::string& categoriaId) {
    FFicha->AoMudarCategorias(categoriaId);
}

void TPaginaProdutos::AtualizarSeCatalogoMudou() {
    FBuscaProdutos->AtualizarSeCatalogoMudou();
}

void TPaginaProdutos::AtualizarContagemEtiquetas() {
    FEtiquetas->AtualizarContagem();
}

void TPaginaProdutos::AoMudarContagemEtiquetas() {
    IconeEtiquetas->DefinirContagem(FEtiquetas->ContagemPendentes);
}

void TPaginaProdutos::DefinirCopiasPendente(const std::string& produtoId, int copias) {
    FEtiquetas->DefinirCopiasPendente(produtoId, copias);
}

void TPaginaProdutos::AtualizarBotaoVencimento() {
    int aVencer = 0, vencidos = 0;
    // Counts products due within 7 days and those already past. The expiring count wins the
    // caption: 2 expiring and 5 expired shows "Vencendo 2".
    ContarProdutosAVencer(7, aVencer, vencidos);
    if (aVencer >= 1) {
        BotaoVencimento->DefinirLegenda(QStringLiteral("Vencendo ") + QString::number(aVencer));
        BotaoVencimento->Tag = 1;
    } else if (vencidos >= 1) {
        BotaoVencimento->DefinirLegenda(QStringLiteral("Vencidos ") + QString::number(vencidos));
        BotaoVencimento->Tag = 1;
    } else {
        // With nothing to count, only Tag drops to 0, so the button hides in the next layout; the
        // old caption stays.
        BotaoVencimento->Tag = 0;
    }
    BotaoVencimento->update();
    // An open expiry sheet reloads so its rows match the new counts.
    if (FVencimento && FVencimento->EstaAberto()) FVencimento->Carregar();
    // The no-NCM button is refreshed too, and a re-layout shows or hides the counting buttons.
    AtualizarBotaoSemNcm();
    ReorganizarPaginaProdutos();
}

void TPaginaProdutos::AtualizarBotaoSemNcm() {
    int n = ContarProdutosSemNcm();
    std::string avisoDemo;
    // A demo hook may supply a notice, which shows as the pill.
    if (SemNcmDaDemonstracao(n, avisoDemo) && !avisoDemo.empty())
        MostrarAvisoFlutuante(QString::fromStdString(avisoDemo), false);
    const int tagAntes = BotaoSemNcm->Tag;
    const QString legendaAntes = BotaoSemNcm->Legenda();
    if (n >= 1) {
        BotaoSemNcm->DefinirLegenda(QStringLiteral("Sem NCM ") + QString::number(n));
        BotaoSemNcm->Tag = 1;
    } else {
        BotaoSemNcm->Tag = 0;
    }
    BotaoSemNcm->update();
    // Re-lays out only when visibility or caption changed. A count that stays at 3 causes no
    // layout; going from 3 to 0 changes Tag and does.
    if (BotaoSemNcm->Tag != tagAntes || BotaoSemNcm->Legenda() != legendaAntes)
        ReorganizarPaginaProdutos();
}

void TPaginaProdutos::AoMudarPlataformaFood(int plataforma) {
    // A closed food table is not updated; it picks up the platform when AlternarFolha opens it.
    if (FTabelaFood->EstaAberto()) FTabelaFood->DefinirPlataforma(plataforma);
}

TFolhaLateral* TPaginaProdutos::FolhaLateral(int folha) const {
    // Ids outside the range give null, and Gaveta below passes that on.
    if (folha < 0 || folha >= kQtdFolhasProduto) return nullptr;
    return FFolhasLaterais[folha];
}

TPainelLateral* TPaginaProdutos::Gaveta(int folha) const {
    TFolhaLateral* f = FolhaLateral(folha);
    return f ? f->Gaveta() : nullptr;
}

bool TPaginaProdutos::FolhaAberta(int folha) {
    if (folha < 0 || folha >= kQtdFolhasProduto) return false;
    const TAcessoFolha& f = FFolhas[folha];
    // Out-of-range ids and slots whose lambda was never set count as closed.
    return f.EstaAberto && f.EstaAberto();
}

bool TPaginaProdutos::FecharFolha(int folha) {
    if (folha < 0 || folha >= kQtdFolhasProduto) return false;
    const TAcessoFolha& f = FFolhas[folha];
    // Returns false for out-of-range ids or unset slots; otherwise it returns the sheet's own
    // answer.
    return f.Fechar && f.Fechar();
}

int TPaginaProdutos::LarguraFolhasAbertas() {
    int largura = 0;
    for (int i = 0; i < kQtdFolhasProduto; ++i)
        if (FolhaAberta(i)) largura = std::max(largura, FFolhasLaterais[i]->Largura());
    return largura;
}

// --- layout -------------------------------------------------------------------------------------

void TPaginaProdutos::ReorganizarPaginaProdutos() {
    ReorganizarSobTrava();
}

void TPaginaProdutos::ReorganizarSobTrava() {
    upaginaprodutos::TTravaDesenho trava(*this);
    ArrumarPaginaProdutos();
}

void TPaginaProdutos::ArrumarPaginaProdutos() {
    // Skipped until the inner panel, the form drawer and the form's bottom bar exist, since a
    // resize can arrive before construction ends.
    if (!PainelInterno || !GavetaFicha || !FFicha->BarraInferior) return;
    // A hidden page gets its resize events late: take its size now.
    if (PainelInterno->geometry() != rect()) PainelInterno->setGeometry(rect());
    // The layout is computed only from these current sizes and visibility flags.
    TEntradaLayoutProdutos e;
    e.Largura = PainelInterno->width();
    e.Altura = PainelInterno->height();
    e.LarguraFolhas = LarguraFolhasAbertas();
    e.LarguraIcone = IconeEtiquetas->width();
    e.AlturaIcone = IconeEtiquetas->height();
    e.LarguraEstoque = BotaoEstoque->width();
    e.AlturaEstoque = BotaoEstoque->height();
    e.TopoNovo = BotaoNovoProduto->y();
    e.PraAprovarVisivel = !FBuscaProdutos->BotaoPraAprovar->isHidden();
    e.LarguraPraAprovarCurta = FBuscaProdutos->LarguraPraAprovar(1);
    // An editor on screen is reported so the layout can ask to cancel the edit through
    // CancelarEdicao.
    e.EditorVisivel = FEdicao->EditorLista->isVisibleTo(ListaProdutos);
    e.TamanhoLista = ListaProdutos->size();
    e.AlturaCabecalhoLista = ListaProdutos->AlturaCabecalho;
    e.AlturaLinhaLista = ListaProdutos->AlturaLinha;
    const TLayoutProdutos l = CalcularLayoutProdutos(e);

    if (l.Aplicar)
        AplicarLayoutCabecalho(l);
    else if (l.W > 0)
        DisporCabecalho(l.W, l.Margem);  // too narrow for the list: its actions still at hand
    // The notice keeps its place at the page's bottom centre at any size.
    PosicionarAvisoFlutuante();

    // The sheets follow the window even when the page is too small to lay out.
    if (GavetaFicha->EstaAberto()) GavetaFicha->Posicionar();
    // The form lays itself out on every pass, open or not.
    FFicha->ArrumarFicha();
    // Sheets re-dock in kOrdemRedoque order. The -1 entry repositions the notices drawer between
    // the expiry sheet and the no-NCM sheet.
    for (int i : upaginaprodutos::kOrdemRedoque) {
        if (i < 0) {
            if (ReposicionarAvisos) ReposicionarAvisos();
        } else if (FolhaAberta(i)) {
            FFolhasLaterais[i]->Reposicionar();
        }
    }
}

void TPaginaProdutos::DisporCabecalho(int largura, int margem) {
    // The title and the count beside it keep the page's margin.
    const int desvio = margem - RotuloTitulo->x();
    if (desvio != 0) {
        RotuloTitulo->move(margem, RotuloTitulo->y());
        RotuloContagem->move(RotuloContagem->x() + desvio, RotuloContagem->y());
        Titulos->InicioPreferido = kLimiteBotoesCabecalho - (kMargemPagina - margem);
    }
    // The counting buttons show while they count, at the width of their caption.
    for (TBotaoEstoque* b : {BotaoVencimento, BotaoSemNcm}) {
        // The counting buttons are sized to their current caption and shown only while Tag is 1.
        Titulos->DefinirLargura(b, b->LarguraIdeal(0));
        Titulos->DefinirVisivel(b, b->Tag == 1);
    }
    // The row ends at the label icon's right edge, its badge 11 px past the margin.
    Titulos->Dispor(margem, largura - margem + 11);
    // Raised in this order, so the label icon ends on top of the buttons, with its badge above any
    // overlap.
    for (QWidget* b : {static_cast<QWidget*>(BotaoCategorias), static_cast<QWidget*>(BotaoNotaXml),
                       static_cast<QWidget*>(BotaoImportar), static_cast<QWidget*>(BotaoSemNcm),
                       static_cast<QWidget*>(BotaoVencimento), static_cast<QWidget*>(BotaoEstoque),
                       static_cast<QWidget*>(IconeEtiquetas)})
        b->raise();
    // The row's start may have moved, so the count's fit is checked again.
    AjustarContagem();
}

void TPaginaProdutos::AplicarLayoutCabecalho(const TLayoutProdutos& l) {
    AjustarLarguraCampo(CampoBusca(), l.BuscaEsquerda, l.BuscaLargura);
    BotaoNovoProduto->setGeometry(l.Novo);
    FBuscaProdutos->DefinirPraAprovarCompacto(l.PraAprovarCompacto);
    FBuscaProdutos->BotaoPraAprovar->setGeometry(l.PraAprovar);
    DisporCabecalho(l.W, l.Margem);

    // The layout asks for the edit to be cancelled before the list is resized under the editor.
    if (l.CancelarEdicao) FEdicao->CancelarEdicaoNaLista();
    ListaProdutos->setGeometry(l.Lista);
    // The rules of the list's width (l.Colunas are their widths); the list then lets a name
    // cut short take the room the figures have over their texts, as the rows come.
    const std::vector<TRegraColuna> regras = RegrasColunasProdutos(l.Lista.width());
    // Rules are applied only to columns that exist in both the list and the rule set.
    for (int i = 0; i < ListaProdutos->Columns.Count() && i < int(regras.size()); ++i)
        ListaProdutos->Columns[i]->Regra = regras[static_cast<std::size_t>(i)];
    ListaProdutos->AjustarColunas(l.Lista.width());
    // After the list has its size, the search may page in more rows to fill it.
    BotaoMostrarMais->setGeometry(l.MostrarMais);
    // Paging only: an edit that kept its size survives a re-layout.
    FBuscaProdutos->CarregarMaisSePerto();
}

void TPaginaProdutos::resizeEvent(QResizeEvent* evento) {
    TPagina::resizeEvent(evento);
    // The page's own resize happens inside the window's: no lock of its own.
    ArrumarPaginaProdutos();
}

bool TPaginaProdutos::eventFilter(QObject* objeto, QEvent* evento) {
    // Only resizes of the categories drawer's body matter here: the editor is kept filling it.
    // Every event still goes on to the base class.
    if (PainelCategorias && objeto == PainelCategorias->parentWidget() &&
        evento->type() == QEvent::Resize)
        PainelCategorias->setGeometry(PainelCategorias->parentWidget()->rect());
    return TPagina::eventFilter(objeto, evento);
}

void TPaginaProdutos::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The page paints opaquely, so the whole rect is filled white each time.
    p.fillRect(rect(), Qt::white);
}

void TPaginaProdutos::SincronizarBalanca() {
    ::ov::SincronizarBalanca();
}

// --- demo scenes -------------------------------------------------------------------------------

void TPaginaProdutos::MostrarCenaDemo(int cena) {
    // Scene 114 acts only when the food table is already open.
    if (cena == 114) {
        if (FTabelaFood->EstaAberto()) FTabelaFood->MostrarEdicaoDemo();
        return;
    }
    // The form scenes: the 3rd product (102 to 104, due in three days), the 4th (79) or the 5th
    // (117 to 119) in the form; then 103 opens its timeline, 104 its fiscal panel and 118 its
    // add-on groups. With a shorter list the page shows alone.
    const bool venceLogo = cena >= 102 && cena <= 104;
    if (cena == 79 || venceLogo || (cena >= 117 && cena <= 119)) {
        // Row index in the current results: 2 for 102 to 104, 3 for 79, 4 for 117 to 119. A
        // shorter result list ends the scene.
        const int linha = cena == 79 ? 3 : venceLogo ? 2 : 4;
        TProds& lista = FBuscaProdutos->ResultadosBusca;
        if (linha >= static_cast<int>(lista.size())) return;
        if (venceLogo) {
            // The date goes into the catalogue as a save would put it, so the header's count
            // and the expiry sheet see the product the form shows.
            TProd& produto = lista[static_cast<size_t>(linha)];
            // The due date is set to the server's today plus 3 days and saved locally, then the
            // expiry counts are refreshed.
            produto.validade = FormatarDataHora(ObterHojeServidor() + 3, "yyyy-mm-dd");
            AtualizarProdutoLocal(produto);
            AtualizarBotaoVencimento();
        }
        FEdicao->AbrirLinhaNaFicha(linha);
        if (cena == 103) AbrirLinhaDoTempo();
        if (cena == 104) AbrirFiscalProduto();
        if (cena == 118) AbrirComplementosProduto();
        return;
    }
    // Scenes 115, 116 and 170 are stored as a letter and played by DemoEdicaoLista when the timer
    // fires; any other number does nothing.
    char letra = 0;
    if (cena == 115) letra = 's';
    if (cena == 116) letra = 't';
    if (cena == 170) letra = 'y';
    if (!letra) return;
    CenaDemoProdutos = letra;
    // The list editor is told to hold for the scene while the delay runs.
    FEdicao->SegurarNaCena = true;
    TimerDemoProdutos->start();
}

void TPaginaProdutos::DemoEdicaoLista() {
    TimerDemoProdutos->stop();
    // Every timed scene needs at least 5 results; otherwise it is dropped.
    if (FBuscaProdutos->ResultadosBusca.size() < 5) return;
    if (CenaDemoProdutos == 'y') {
        // Loads the form's categories with no category chosen, opens the categories sheet if it is
        // closed, and starts the rename scene.
        FFicha->CarregarCategoriasFicha(std::string());
        if (!FolhaAberta(fpCategorias)) AlternarPainelCategorias();
        if (PainelCategorias) PainelCategorias->DemoRenomear();
        return;
    }
    if (CenaDemoProdutos != 's' && CenaDemoProdutos != 't') return;
    // The form is closed first so the edit happens in the list.
    if (GavetaFicha->EstaAberto()) FecharFolha(fpFicha);
    FEdicao->IniciarEdicaoNaLista(
        2, CenaDemoProdutos == 's' ? TEdicaoLista::kColunaPreco : TEdicaoLista::kColunaEstoque);
    // Stops if editing row 2 did not start, for example because the editor refused the row.
    if (FEdicao->LinhaEditada() != 2) return;
    TGuardaFlag ajustando(FEdicao->AjustandoTexto);
    FEdicao->EditorLista->setText(CenaDemoProdutos == 's' ? QStringLiteral("7,49")
                                                          : QStringLiteral("12"));
}

}  // namespace ov
