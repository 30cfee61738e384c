/*
 * Drives the product page's search list. Typing restarts a 350 ms timer whose timeout runs a fresh
 * search through the page, Enter runs it at once, and scrolling near the end appends the next page
 * from OffsetBusca. Each search fills ResultadosBusca and the list rows in the same order while
 * Preenchendo is set, so the selection handlers can index the results by row. Buscar,
 * ContarAguardando and AvisoCarga are function members bound to the real services in the
 * constructor and can be replaced. The approval pill, the barcode shortcut and the row pencil each
 * end by rerunning the search or by opening a copy of a result in the form.
 */
#include "products/ubuscaprodutos.h"

#include "core/unumeros.h"
#include "core/utexto.h"
#include "products/uestoquepainel.h"
#include "products/ufichaproduto.h"
#include "products/ulayoutprodutos.h"
#include "products/upecasprodutos.h"
#include "products/uservicosprodutos.h"
#include "widgets/ucontroles.h"
#include "widgets/ucursorespera.h"
#include "widgets/udesenho.h"
#include "widgets/uesperarede.h"
#include "widgets/ulistamod.h"
#include "widgets/upainellateral.h"
#include "widgets/upaleta.h"
#include "widgets/uraio.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#include <algorithm>

namespace ov {

namespace ubuscaprodutos {

// An empty text also passes; the caller rejects empty codes first. Only ASCII 0 to 9 count, so
// digits from other scripts fail.
bool SoDigitosAscii(const QString& texto) {
    for (QChar c : texto)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

// How close to the end, in rows, the list must be scrolled before CarregarMaisSePerto appends the
// next page.
constexpr int kLinhasPertoDoFim = 12;
// "Pra aprovar"'s short caption with room either side inside its round ends.
constexpr int kMargensPraAprovar = 28;

}  // namespace ubuscaprodutos

// The page's widget is this object's parent, so it goes when the page goes. The three function
// members start bound to the real search, approval count and load notice.
TBuscaProdutos::TBuscaProdutos(TServicosProdutos& pagina, TFichaProduto& ficha)
    : QObject(pagina.WidgetPagina()), FPagina(pagina), FFicha(ficha) {
    // A 350 ms debounce: each keystroke restarts it, so only a pause in typing searches.
    TimerBusca = CriarTimerProdutos(this, 350);
    connect(TimerBusca, &QTimer::timeout, this, [this] { AoTimerBusca(); });
    Buscar = [](const std::string& texto, int inicio, TProds& lista, bool& temMais,
                std::string& erro) { return BuscarProdutos(texto, inicio, lista, temMais, erro); };
    ContarAguardando = [] { return ContarAguardandoAprovacao(); };
    AvisoCarga = [] { return CadastroProdutos().AvisoCarga(); };
}

// --- controls ----------------------------------------------------------------------------------

void TBuscaProdutos::MontarCampo(QWidget* pai) {
    FBusca = CriarCampoFicha(pai, 32, 76, 600, false);
    AjustarFonteCampo(FBusca, 14);
    DefinirDicaBusca(FBusca, QStringLiteral("Buscar por nome ou código"));
    connect(FBusca, &QLineEdit::textChanged, this, [this] { AoMudarBusca(); });
    // Lets Enter and Down be handled by AoTeclarBusca before the field sees them.
    FBusca->installEventFilter(this);
}

void TBuscaProdutos::MontarLista(QWidget* pai) {
    ListaProdutos = new TListView(pai);
    ListaProdutos->setGeometry(32, 132, 800, 500);
    ListaProdutos->setFont(FonteKit(17));
    ListaProdutos->Columns.Adicionar(ColunasListaProdutos());
    ListaProdutos->AlturaCabecalho = 50;
    ListaProdutos->AlturaLinha = 60;
    ListaProdutos->EstiloCartao = true;
    // The selected row is the product open in the form: it shows, as on the other pages.
    ListaProdutos->RealceNoCartao = true;
    // Columns count from the caption at 0 through the five subitems: name 1, unit 2, stock 3,
    // price 4, and an empty action column 5.
    ListaProdutos->ColunaPrincipal = 1;
    ListaProdutos->ColunaDestaque = 4;
    ListaProdutos->ColunaCatalogo = 2;
    ListaProdutos->ColunaAcao = 5;
    ListaProdutos->AcaoComLapis = true;
    ListaProdutos->ColunaLink = 4;
    ListaProdutos->ColunaLink2 = 3;
    // Both the pencil and a selection change open the product; only the pencil path refuses while
    // the form drawer is open.
    ListaProdutos->AoClicarAcao = [this](TCustomListView*, int linha) {
        AoSelecionarProduto(linha);
    };
    ListaProdutos->OnSelectItem = [this](TCustomListView*, TListItem* item, bool selecionado) {
        AoMudarSelecaoProduto(item, selecionado);
    };
}

void TBuscaProdutos::MontarBotoes(QWidget* pai) {
    BotaoMostrarMais =
        CriarBotaoFicha(pai, 32, 600, 174, 34, QStringLiteral("Mostrar mais"), CorRGB(paleta::Azul),
                        Qt::white, [this](TPainel*) { FPagina.AtualizarListaProdutos(true); });
    BotaoMostrarMais->setFont(FonteKit(14, 2));
    BotaoMostrarMais->hide();

    BotaoPraAprovar = CriarBotaoFicha(pai, 700, 132, 124, 40, QStringLiteral("Pra aprovar"),
                                      CorRGB(0xD1FAE5), CorRGB(0x007A55), nullptr);
    BotaoPraAprovar->setFont(FonteKit(13, 2));
    DefinirRaio(BotaoPraAprovar, 20);
    // Only AtualizarBotaoPraAprovar shows it, after a search, when products await approval or the
    // filter is on.
    BotaoPraAprovar->hide();
    BotaoPraAprovar->AoClicar = [this](TPainel*) { AlternarFiltroAprovacao(); };
}

bool TBuscaProdutos::eventFilter(QObject* objeto, QEvent* evento) {
    // Only key presses in the search field that AoTeclarBusca takes are swallowed; every other
    // event passes on.
    if (objeto == FBusca && evento->type() == QEvent::KeyPress &&
        AoTeclarBusca(static_cast<QKeyEvent*>(evento)->key()))
        return true;
    return QObject::eventFilter(objeto, evento);
}

// --- search ------------------------------------------------------------------------------------

void TBuscaProdutos::AtualizarListaProdutos(bool acrescentar) {
    // Asked for while another request's wait runs (the sign-in's list, while the first polls
    // wait): the search could not wait for its store's load there, and would show a failure
    // that stays. It runs once that wait ended, as the other work held by it does.
    if (AdiarParaDepoisDaEspera(this, [this, acrescentar] { AtualizarListaProdutos(acrescentar); }))
        return;
    TCursorEspera ampulheta;
    // Stays set for the whole search, so CarregarMaisSePerto, which the list's re-layout may
    // trigger, cannot start a second append.
    TGuardaFlag paginando(FPaginando);
    // A failed search changes nothing, the offset included.
    const int inicio = acrescentar ? OffsetBusca : 0;
    TProds pagina;
    bool temMais = false;
    std::string erro;
    // A failure with an older list present still answers from it: rows, no error.
    if (!Buscar || !Buscar(ParaUtf8(FBusca->text()), inicio, pagina, temMais, erro)) {
        FPagina.MostrarAviso(QStringLiteral("Não consegui buscar: ") + ParaQString(erro), true);
        return;
    }
    BuscaTemMais = temMais;
    FListou = true;
    // Recorded so AtualizarSeCatalogoMudou can later tell whether the catalogue changed since
    // these rows were listed.
    FMarcaListada = MarcaCatalogo();
    {
        // Set while rows are added, so the selection handler ignores the changes the fill itself
        // causes.
        TGuardaFlag preenchendo(Preenchendo);
        ListaProdutos->Items.BeginUpdate();
        if (!acrescentar) {
            ListaProdutos->Items.Clear();
            ResultadosBusca.clear();
        }
        ResultadosBusca.reserve(ResultadosBusca.size() + pagina.size());
        for (TProd& p : pagina) {
            AdicionarLinhaProduto(p);
            // Rows and results are appended together, keeping row i as result i.
            ResultadosBusca.push_back(std::move(p));
        }
        ListaProdutos->Items.EndUpdate();
        // Example: a first page of 50 sets 50; an appended page of 30 then starts at 50 and sets
        // 80.
        OffsetBusca = inicio + static_cast<int>(pagina.size());
    }
    MostrarContagem();
    AtualizarBotaoPraAprovar();
    // The load notice shows for a fresh search only, not again for each appended page.
    if (!acrescentar && AvisoCarga)
        if (const std::string aviso = AvisoCarga(); !aviso.empty())
            FPagina.MostrarAviso(ParaQString(aviso), true);
}

void TBuscaProdutos::MostrarContagem() {
    const int n = static_cast<int>(ResultadosBusca.size());
    QString texto;
    // Example: 50 results with more beyond read "50 produtos (tem mais)"; a single result with
    // none beyond reads "1 produto(s)".
    if (n == 0) {
        texto = QStringLiteral("Nenhum produto encontrado");
    } else {
        texto = QString::number(n) + (BuscaTemMais ? QStringLiteral(" produtos (tem mais)")
                                                   : QStringLiteral(" produto(s)"));
        if (FiltroAguardandoAprovacao) texto += QStringLiteral(" pra aprovar");
    }
    FPagina.DefinirTextoContagem(texto);
}

void TBuscaProdutos::AdicionarLinhaProduto(const TProd& p) {
    TListItem* item = ListaProdutos->Items.Add();
    const QString unidade = ParaQString(Aparar(p.unidade_comercial)).toUpper();
    item->Caption = ParaQString(p.codigo);
    QString subtitulo = QStringLiteral("Código ") + ParaQString(p.codigo);
    if (!unidade.isEmpty()) subtitulo += QStringLiteral("  ·  ") + unidade;
    item->Subtitulo = subtitulo.trimmed();
    item->Selo = p.aguardando_aprovacao ? QStringLiteral("aprovar") : QString();
    // A negative visibility passes through as -1, and the unit column then shows the unit;
    // otherwise that column stays empty.
    item->EstadoCatalogo = p.visivel_catalogo < 0 ? -1 : p.visivel_catalogo;
    item->SubItems << ParaQString(p.nome) << (p.visivel_catalogo < 0 ? unidade : QString())
                   << ParaQString(FormatarNumero(p.estoque, "0.###", FormatoVirgula))
                   << QStringLiteral("R$ ") + ParaQString(FormatarMoeda(p.preco)) << QString();
    // The old price shows only when it is set and above the current one.
    if (p.preco_original > 0 && p.preco_original > p.preco)
        item->ValorAntigo = ParaQString(FormatarMoeda(p.preco_original));
    ColorirEstoqueLinha(item, p.estoque);
}

// Stock at or below 0 is strong red, above 0 up to 5 is amber, and above 5 uses the default colour
// with no column marked. For example 0.5 is amber and 5.5 is default.
void TBuscaProdutos::ColorirEstoqueLinha(TListItem* item, double estoque) {
    if (!item) return;
    if (estoque <= 0) {
        item->ColunaCor = 3;
        item->CorTexto = CorRGB(paleta::VermelhoForte);
    } else if (estoque <= 5) {
        item->ColunaCor = 3;
        item->CorTexto = QColor(217, 119, 6);
    } else {
        item->ColunaCor = -1;
        item->CorTexto = QColor();
    }
    ListaProdutos->update();
}

void TBuscaProdutos::AoMudarBusca() {
    // Text changes made while rows are being filled start no search.
    if (Preenchendo) return;
    // Stopping and then starting restarts the full 350 ms wait.
    TimerBusca->stop();
    TimerBusca->start();
}

void TBuscaProdutos::AoTimerBusca() {
    TimerBusca->stop();
    FPagina.AtualizarListaProdutos(false);
    // Runs after the search so it can see whether any row matched; from the timer only 13 or 14
    // digits start a new product.
    NovoPeloCodigoBuscado(true);
}

bool TBuscaProdutos::AoTeclarBusca(int tecla) {
    // Enter cancels the pending timer and searches at once. It then moves into the first row, or,
    // when no row matched, tries the barcode shortcut with its looser range of 8 to 14 digits.
    if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
        TimerBusca->stop();
        FPagina.AtualizarListaProdutos(false);
        if (ListaProdutos->Items.Count() > 0) {
            ListaProdutos->SetItemIndex(0);
            ListaProdutos->setFocus();
        } else {
            NovoPeloCodigoBuscado(false);
        }
        return true;
    }
    if (tecla == Qt::Key_Down) {
        if (ListaProdutos->Items.Count() > 0) {
            // An existing selection is kept; the first row is selected only when none is.
            if (ListaProdutos->ItemIndex() < 0) ListaProdutos->SetItemIndex(0);
            ListaProdutos->setFocus();
        }
        return true;
    }
    return false;
}

bool TBuscaProdutos::NovoPeloCodigoBuscado(bool doTimer) {
    // Only a search that matched nothing can start a product.
    if (ListaProdutos->Items.Count() > 0) return false;
    const QString codigo = FBusca->text().trimmed();
    if (codigo.isEmpty() || !ubuscaprodutos::SoDigitosAscii(codigo)) return false;
    const int n = static_cast<int>(codigo.size());
    // Example: a 13-digit code qualifies either way, but an 8-digit one only on Enter, so a pause
    // after typing 8 digits opens no form.
    if (doTimer ? (n < 13 || n > 14) : (n < 8 || n > 14)) return false;
    // NovoProduto may leave an edited form open instead; the checks below catch that case.
    FPagina.NovoProduto();
    // "Continuar editando": the form being edited keeps what it holds.
    if (FFicha.FichaAlterada || !FFicha.FichaNova || !FFicha.GavetaFicha->EstaAberto())
        return false;
    FFicha.CampoCodigo->setText(codigo);
    // Focus moves to the name only when that field can take it; the code field stays filled either
    // way.
    if (FFicha.CampoNome->isEnabled() && FFicha.CampoNome->isVisibleTo(FPagina.WidgetPagina()))
        FFicha.CampoNome->setFocus();
    return true;
}

// --- paging and opening ------------------------------------------------------------------------

void TBuscaProdutos::CarregarMaisSePerto() {
    // No append while rows are filling, while an append runs, or when the last search had nothing
    // more.
    if (Preenchendo || FPaginando || !BuscaTemMais) return;
    if (!ListaProdutos->EstaPertoDoFim(ubuscaprodutos::kLinhasPertoDoFim)) return;
    FPagina.AtualizarListaProdutos(true);
}

void TBuscaProdutos::AoMudarSelecaoProduto(TListItem* item, bool selecionado) {
    if (Preenchendo || !item || !selecionado) return;
    const int linha = ListaProdutos->ItemIndex();
    // Guards against a selected row with no matching result.
    if (linha < 0 || linha >= static_cast<int>(ResultadosBusca.size())) return;
    const TProd& produto = ResultadosBusca[static_cast<size_t>(linha)];
    // Reselecting the product already open in a saved form does nothing, so the form is not
    // reloaded.
    if (!FFicha.FichaNova && !produto.id.empty() && FFicha.ProdutoFicha.id == produto.id) return;
    // If the user declines to discard the changes, the form keeps them and stays open.
    if (!FPagina.ConfirmarDescartarAlteracoes()) return;
    const TProd copia = produto;  // the list may change under the form's load
    FPagina.AbrirFichaProduto(copia, false);
    FPagina.MostrarFichaProduto();
}

void TBuscaProdutos::AoSelecionarProduto(int linha) {
    // The pencil does nothing while the form drawer is open; a selection change handles that case
    // with the discard prompt.
    if (Preenchendo || FFicha.GavetaFicha->EstaAberto()) return;
    if (linha < 0 || linha >= static_cast<int>(ResultadosBusca.size())) return;
    // Any edit in progress in the list is cancelled before the selection moves.
    FPagina.CancelarEdicaoNaLista();
    ListaProdutos->SetItemIndex(linha);
    // Checked again after the page calls above, before the results are indexed.
    if (linha >= static_cast<int>(ResultadosBusca.size())) return;
    const TProd copia = ResultadosBusca[static_cast<size_t>(linha)];
    FPagina.AbrirFichaProduto(copia, false);
    FPagina.MostrarFichaProduto();
}

// --- approval filter ---------------------------------------------------------------------------

void TBuscaProdutos::AtualizarBotaoPraAprovar() {
    const bool antes = !BotaoPraAprovar->isHidden();
    // In the filter the count is not asked for and is taken as 0; the button stays visible there
    // so the user can leave the filter.
    const int n = FiltroAguardandoAprovacao ? 0 : ContarAguardando ? ContarAguardando() : 0;
    const bool visivel = FiltroAguardandoAprovacao || n > 0;
    FAguardando = n;
    MostrarLegendaPraAprovar();
    BotaoPraAprovar->setVisible(visivel);
    // The page lays itself out again only when the button appears or disappears.
    if (visivel != antes) FPagina.ReorganizarPaginaProdutos();
    FPagina.AtualizarBotaoVencimento();
}

QString TBuscaProdutos::LegendaPraAprovar(int nivel) const {
    if (FiltroAguardandoAprovacao)
        return nivel > 0 ? QStringLiteral("Todos") : QStringLiteral("Mostrar todos");
    // The short caption keeps its word: a count alone would not say what it counts.
    return (nivel > 0 ? QStringLiteral("Aprovar: ") : QStringLiteral("Pra aprovar: ")) +
           QString::number(FAguardando);
}

void TBuscaProdutos::MostrarLegendaPraAprovar() {
    // At a compact level the button shows the short caption and keeps the full one as its tool
    // tip; level 0 clears the tool tip.
    BotaoPraAprovar->DefinirLegenda(LegendaPraAprovar(FPraAprovarCompacto));
    BotaoPraAprovar->setToolTip(FPraAprovarCompacto > 0 ? LegendaPraAprovar(0) : QString());
}

int TBuscaProdutos::LarguraPraAprovar(int nivel) const {
    const int texto =
        QFontMetrics(BotaoPraAprovar->font()).horizontalAdvance(LegendaPraAprovar(nivel));
    // The measured caption plus room for the round ends, so the layout can test whether a level
    // fits.
    return texto + ubuscaprodutos::kMargensPraAprovar;
}

void TBuscaProdutos::DefinirPraAprovarCompacto(int nivel) {
    // An unchanged level skips the relabel.
    if (nivel == FPraAprovarCompacto) return;
    FPraAprovarCompacto = nivel;
    MostrarLegendaPraAprovar();
}

void TBuscaProdutos::AlternarFiltroAprovacao() {
    // An open form must close first; closing may be refused, and then the filter is not toggled.
    if (FFicha.GavetaFicha->EstaAberto()) {
        FPagina.FecharFolha(fpFicha);
        if (FFicha.GavetaFicha->EstaAberto()) return;  // the user keeps editing
    }
    FiltroAguardandoAprovacao = !FiltroAguardandoAprovacao;
    // Clearing a non-empty field fires textChanged, which restarts the timer; stopping it here
    // keeps the search to the single one run below.
    FBusca->clear();
    TimerBusca->stop();
    FPagina.AtualizarListaProdutos(false);
}

void TBuscaProdutos::SairDoFiltroAprovacao() {
    if (!FiltroAguardandoAprovacao) return;
    // While products still await approval, the filter stays on.
    if ((ContarAguardando ? ContarAguardando() : 0) > 0) return;
    FiltroAguardandoAprovacao = false;
    FBusca->clear();
    TimerBusca->stop();
    FPagina.AtualizarListaProdutos(false);
}

void TBuscaProdutos::AoTerminarImportacao() {
    FBusca->clear();
    TimerBusca->stop();
    FiltroAguardandoAprovacao = false;
    FPagina.AtualizarListaProdutos(false);
    FPagina.AtualizarContagemEtiquetas();
}

void TBuscaProdutos::LimparBusca() {
    // Stopped both before and after the clear, since the clear itself restarts the timer through
    // AoMudarBusca.
    TimerBusca->stop();
    FBusca->clear();
    TimerBusca->stop();
    FPagina.AtualizarListaProdutos(false);
}

void TBuscaProdutos::AtualizarSeCatalogoMudou() {
    // Nothing to refresh before the first successful search, or while the catalogue mark is
    // unchanged.
    if (!FListou || MarcaCatalogo() == FMarcaListada) return;
    FPagina.CancelarEdicaoNaLista();
    AtualizarListaProdutos(false);
}

void TBuscaProdutos::BuscarOuAtualizar(const QString& nome) {
    // Setting the text starts the debounced search through textChanged. A search that is not empty
    // is instead run again at once with its text kept. An empty name into an empty field changes
    // nothing and runs no search.
    if (FBusca->text().trimmed().isEmpty())
        FBusca->setText(nome);
    else
        FPagina.AtualizarListaProdutos(false);
}

}  // namespace ov
