// The product page's list and search: the debounced search, paging by scrolling, the rows,
// the approval filter, the barcode shortcut and opening a row's product.

#include "core/unumeros.h"
#include "core/utexto.h"
#include "products/uestoquepainel.h"
#include "products/upaginaprodutos.h"
#include "widgets/ucontroles.h"
#include "widgets/ucursorespera.h"
#include "widgets/udesenho.h"
#include "widgets/ulistamod.h"
#include "widgets/upainellateral.h"
#include "widgets/upaleta.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include <algorithm>

namespace ov {

namespace ubuscaprodutos {

// Sets a flag for the lifetime of the guard and puts its old value back.
class TMarcaTemporaria {
public:
    explicit TMarcaTemporaria(bool& marca) : FMarca(marca), FAntes(marca) { FMarca = true; }
    ~TMarcaTemporaria() { FMarca = FAntes; }
    TMarcaTemporaria(const TMarcaTemporaria&) = delete;
    TMarcaTemporaria& operator=(const TMarcaTemporaria&) = delete;

private:
    bool& FMarca;
    bool FAntes;
};

bool SoDigitosAscii(const QString& texto) {
    for (QChar c : texto)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

constexpr int kLinhasPertoDoFim = 12;

}  // namespace ubuscaprodutos

// --- search ------------------------------------------------------------------------------------

void TPaginaProdutos::AtualizarListaProdutos(bool acrescentar) {
    TCursorEspera ampulheta;
    ubuscaprodutos::TMarcaTemporaria paginando(FPaginando);
    // A failed search changes nothing, the offset included.
    const int inicio = acrescentar ? OffsetBusca : 0;
    TProds pagina;
    bool temMais = false;
    std::string erro;
    // A failure with an older list present still answers from it: rows, no error.
    if (!Buscar || !Buscar(ParaUtf8(FBusca->text()), inicio, pagina, temMais, erro)) {
        MostrarAviso(QStringLiteral("Não consegui buscar: ") + ParaQString(erro), true);
        return;
    }
    BuscaTemMais = temMais;
    {
        ubuscaprodutos::TMarcaTemporaria preenchendo(Preenchendo);
        ListaProdutos->Items.BeginUpdate();
        if (!acrescentar) {
            ListaProdutos->Items.Clear();
            ResultadosBusca.clear();
        }
        ResultadosBusca.reserve(ResultadosBusca.size() + pagina.size());
        for (TProd& p : pagina) {
            AdicionarLinhaProduto(p);
            ResultadosBusca.push_back(std::move(p));
        }
        ListaProdutos->Items.EndUpdate();
        OffsetBusca = inicio + static_cast<int>(pagina.size());
    }
    MostrarContagem();
    AtualizarBotaoPraAprovar();
}

void TPaginaProdutos::MostrarContagem() {
    const int n = static_cast<int>(ResultadosBusca.size());
    QString texto;
    if (n == 0) {
        texto = QStringLiteral("Nenhum produto encontrado");
    } else {
        texto = QString::number(n) + (BuscaTemMais ? QStringLiteral(" produtos (tem mais)")
                                                   : QStringLiteral(" produto(s)"));
        if (FiltroAguardandoAprovacao) texto += QStringLiteral(" pra aprovar");
    }
    RotuloContagem->setText(texto);
    AjustarContagem();
}

void TPaginaProdutos::AjustarContagem() {
    int limite = PainelInterno->width();
    for (const TBotaoEstoque* b :
         {BotaoEstoque, BotaoVencimento, BotaoSemNcm, BotaoImportar, BotaoNotaXml, BotaoCategorias})
        if (b && !b->isHidden()) limite = std::min(limite, b->x());
    const QFontMetrics fm(RotuloContagem->font());
    const int fim = RotuloContagem->x() + fm.horizontalAdvance(RotuloContagem->text());
    RotuloContagem->setVisible(fim + 12 <= limite);
}

void TPaginaProdutos::AdicionarLinhaProduto(const TProd& p) {
    TListItem* item = ListaProdutos->Items.Add();
    const QString unidade = ParaQString(Aparar(p.unidade_comercial)).toUpper();
    item->Caption = ParaQString(p.codigo);
    QString subtitulo = QStringLiteral("Código ") + ParaQString(p.codigo);
    if (!unidade.isEmpty()) subtitulo += QStringLiteral("  ·  ") + unidade;
    item->Subtitulo = subtitulo.trimmed();
    item->Selo = p.aguardando_aprovacao ? QStringLiteral("aprovar") : QString();
    item->EstadoCatalogo = p.visivel_catalogo < 0 ? -1 : p.visivel_catalogo;
    item->SubItems << ParaQString(p.nome) << (p.visivel_catalogo < 0 ? unidade : QString())
                   << ParaQString(FormatarNumero(p.estoque, "0.###", FormatoVirgula))
                   << QStringLiteral("R$ ") + ParaQString(FormatarMoeda(p.preco)) << QString();
    if (p.preco_original > 0 && p.preco_original > p.preco)
        item->ValorAntigo = ParaQString(FormatarMoeda(p.preco_original));
    ColorirEstoqueLinha(item, p.estoque);
}

void TPaginaProdutos::ColorirEstoqueLinha(TListItem* item, double estoque) {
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

void TPaginaProdutos::AoMudarBusca() {
    if (Preenchendo) return;
    TimerBusca->stop();
    TimerBusca->start();
}

void TPaginaProdutos::AoTimerBusca() {
    TimerBusca->stop();
    AtualizarListaProdutos(false);
    NovoPeloCodigoBuscado(true);
}

bool TPaginaProdutos::AoTeclarBusca(int tecla) {
    if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
        TimerBusca->stop();
        AtualizarListaProdutos(false);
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
            if (ListaProdutos->ItemIndex() < 0) ListaProdutos->SetItemIndex(0);
            ListaProdutos->setFocus();
        }
        return true;
    }
    return false;
}

bool TPaginaProdutos::NovoPeloCodigoBuscado(bool doTimer) {
    if (ListaProdutos->Items.Count() > 0) return false;
    const QString codigo = FBusca->text().trimmed();
    if (codigo.isEmpty() || !ubuscaprodutos::SoDigitosAscii(codigo)) return false;
    const int n = static_cast<int>(codigo.size());
    if (doTimer ? (n < 13 || n > 14) : (n < 8 || n > 14)) return false;
    NovoProduto();
    // "Continuar editando": the form being edited keeps what it holds.
    if (FichaAlterada || !FichaNova || !GavetaFicha->EstaAberto()) return false;
    CampoCodigo->setText(codigo);
    if (CampoNome->isEnabled() && CampoNome->isVisibleTo(this)) CampoNome->setFocus();
    return true;
}

// --- paging and opening ------------------------------------------------------------------------

void TPaginaProdutos::AoRolarListaProdutos() {
    if (LinhaEditada() >= 0 || EditorLista->isVisibleTo(ListaProdutos)) CancelarEdicaoNaLista();
    CarregarMaisSePerto();
}

void TPaginaProdutos::CarregarMaisSePerto() {
    if (Preenchendo || FPaginando || !BuscaTemMais) return;
    if (!ListaProdutos->EstaPertoDoFim(ubuscaprodutos::kLinhasPertoDoFim)) return;
    AtualizarListaProdutos(true);
}

void TPaginaProdutos::AoMudarSelecaoProduto(TListItem* item, bool selecionado) {
    if (Preenchendo || !item || !selecionado) return;
    const int linha = ListaProdutos->ItemIndex();
    if (linha < 0 || linha >= static_cast<int>(ResultadosBusca.size())) return;
    const TProd& produto = ResultadosBusca[static_cast<size_t>(linha)];
    if (!FichaNova && !produto.id.empty() && ProdutoFicha.id == produto.id) return;
    if (!ConfirmarDescartarAlteracoes()) return;
    const TProd copia = produto;  // the list may change under the form's load
    AbrirFichaProduto(copia, false);
    MostrarFichaProduto();
}

void TPaginaProdutos::AoSelecionarProduto(int linha) {
    if (Preenchendo || GavetaFicha->EstaAberto()) return;
    if (linha < 0 || linha >= static_cast<int>(ResultadosBusca.size())) return;
    CancelarEdicaoNaLista();
    ListaProdutos->SetItemIndex(linha);
    if (linha >= static_cast<int>(ResultadosBusca.size())) return;
    const TProd copia = ResultadosBusca[static_cast<size_t>(linha)];
    AbrirFichaProduto(copia, false);
    MostrarFichaProduto();
}

// --- approval filter and other sheets' callbacks ------------------------------------------------

void TPaginaProdutos::AtualizarBotaoPraAprovar() {
    const bool antes = !BotaoPraAprovar->isHidden();
    bool visivel;
    if (FiltroAguardandoAprovacao) {
        BotaoPraAprovar->DefinirLegenda(QStringLiteral("Mostrar todos"));
        visivel = true;
    } else {
        const int n = ContarAguardando ? ContarAguardando() : 0;
        BotaoPraAprovar->DefinirLegenda(QStringLiteral("Pra aprovar: ") + QString::number(n));
        visivel = n > 0;
    }
    BotaoPraAprovar->setVisible(visivel);
    if (visivel != antes) ReorganizarPaginaProdutos();
    AtualizarBotaoVencimento();
}

void TPaginaProdutos::AlternarFiltroAprovacao() {
    if (GavetaFicha->EstaAberto()) {
        FecharFolha(fpFicha);
        if (GavetaFicha->EstaAberto()) return;  // the user keeps editing
    }
    FiltroAguardandoAprovacao = !FiltroAguardandoAprovacao;
    FBusca->clear();
    TimerBusca->stop();
    AtualizarListaProdutos(false);
}

void TPaginaProdutos::SairDoFiltroAprovacao() {
    if (!FiltroAguardandoAprovacao) return;
    if ((ContarAguardando ? ContarAguardando() : 0) > 0) return;
    FiltroAguardandoAprovacao = false;
    FBusca->clear();
    TimerBusca->stop();
    AtualizarListaProdutos(false);
}

void TPaginaProdutos::AoTerminarImportacao() {
    FBusca->clear();
    TimerBusca->stop();
    FiltroAguardandoAprovacao = false;
    AtualizarListaProdutos(false);
    AtualizarContagemEtiquetas();
}

void TPaginaProdutos::AoCompletarNcm() {
    AtualizarListaProdutos(false);
    AtualizarBotaoSemNcm();
}

void TPaginaProdutos::AoMudarProdutosDaFolha() {
    AtualizarListaProdutos(false);
    AtualizarBotaoVencimento();
}

}  // namespace ov
