/*
 * Builds the settings page's cards and the two tables behind them. DialogosPadrao fills a
 * TDialogosConfigurar with lambdas that forward to the kit's dialogs and to Qt's file choosers;
 * DialogosConfigurar keeps one such set in a function-local static that tests overwrite, and
 * RestaurarDialogosConfigurar puts the defaults back. TSecaoConfig keeps its colour in its
 * palette's Window role and paints it rounded itself, and its factory methods place kit pieces at
 * x 20, 320 wide. It watches the result cards it makes and calls AoMudarAltura so the page can
 * flow again. Registrations sit in a static vector keyed by title and come out as a copy sorted by
 * Ordem.
 */
#include "widgets/usecoesconfig.h"

#include "widgets/ucartaoaviso.h"
#include "widgets/ucombo.h"
#include "widgets/ucontroles.h"
#include "widgets/udesenho.h"
#include "widgets/udialogo.h"
#include "widgets/umarcar.h"
#include "widgets/upaleta.h"
#include "widgets/uraio.h"

#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

#include <algorithm>

namespace ov {

namespace usecoesconfig {

// Each lambda only forwards its arguments. The file choosers take the active window as parent,
// which is null when no window of the application is active.
TDialogosConfigurar DialogosPadrao() {
    TDialogosConfigurar d;
    d.Confirmar = [](const QString& t, const QString& m, const QString& ok, const QString& c) {
        return ov::Confirmar(t, m, ok, c);
    };
    d.PedirSenha = [](const QString& t, const QString& r, const QString& ok, QString& texto) {
        return ov::PedirSenha(t, r, ok, texto);
    };
    d.PedirTexto = [](const QString& t, const QString& r, QString& texto) {
        return ov::PedirTexto(t, r, texto);
    };
    d.PedirCampos = [](const QString& t, const QString& ok, const std::vector<QString>& rotulos,
                       std::vector<QString>& valores, const std::vector<bool>& senhas) {
        return ov::PedirCampos(t, ok, rotulos, valores, senhas);
    };
    d.EscolherArquivo = [](const QString& t, const QString& filtro) {
        return QFileDialog::getOpenFileName(QApplication::activeWindow(), t, QString(), filtro);
    };
    d.EscolherPasta = [](const QString& t, const QString& inicio) {
        return QFileDialog::getExistingDirectory(QApplication::activeWindow(), t, inicio);
    };
    return d;
}

// Registered at start-up and read by the page, both on the interface thread.
std::vector<TRegistroSecaoConfig>& Registros() {
    static std::vector<TRegistroSecaoConfig> registros;
    return registros;
}

// The card keeps its colour in its palette (its pieces read it as their background) and paints
// it itself, rounded: a filled background would square its corners.
void PintarFundo(QWidget* w, const QColor& cor) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, cor);
    w->setPalette(pal);
}

}  // namespace usecoesconfig

TDialogosConfigurar& DialogosConfigurar() {
    // Built from DialogosPadrao on the first call only; whatever a test assigns stays until
    // RestaurarDialogosConfigurar.
    static TDialogosConfigurar dialogos = usecoesconfig::DialogosPadrao();
    return dialogos;
}

void RestaurarDialogosConfigurar() {
    // The whole struct is replaced, so every member returns to the default, including those a test
    // never set.
    DialogosConfigurar() = usecoesconfig::DialogosPadrao();
}

// ---------------------------------------------------------------------------------------------
// The state dot

void TPontoSituacao::DefinirCor(const QColor& cor) {
    FCor = cor;
    update();
}

void TPontoSituacao::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(FCor);
    p.drawEllipse(rect());
    // The colour test is exact equality: the symbol is skipped only for kCinzaConfig, and the tick
    // only matches paleta::VerdeDestaque; any other green gets the exclamation mark.
    if (!FSimbolo || FCor == kCinzaConfig) return;
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (FCor == CorRGB(paleta::VerdeDestaque)) {
        // The symbol uses fixed pixel points that do not scale with rect(): the tick's three
        // points and the mark both centre on x 10.
        const QPoint pts[] = {{5, 10}, {9, 14}, {15, 6}};
        p.drawPolyline(pts, 3);
    } else {
        // The mark's dot is a one-pixel line; the round cap of the 2 px pen makes it read as a
        // dot.
        p.drawLine(10, 5, 10, 11);
        p.drawLine(10, 14, 10, 15);
    }
}

// ---------------------------------------------------------------------------------------------
// The card

TSecaoConfig::TSecaoConfig(QWidget* pai, const QString& titulo, const QColor& fundo)
    : QWidget(pai) {
    // The palette is set before any piece exists, so the title created next already finds the
    // card's colour.
    usecoesconfig::PintarFundo(this, fundo);
    // 360 is the narrowest page width; the page resizes the card later.
    resize(360, kAlturaSecaoConfig);
    QLabel* r = NovoTexto(19, true, Qt::black);
    r->setText(titulo);
    r->move(20, 16);
    r->adjustSize();
}

// Only the caption texts follow the row width; each keeps its height. For a card 500 wide, d is
// 460.
void TSecaoConfig::Reajustar(int, int d) {
    for (QLabel* r : FDescricoes)
        r->resize(d, r->height());
}

void TSecaoConfig::AplicarRaios() {
    AplicarRaio(this, 18);
}

int TSecaoConfig::TopoNoPe(int topoFixo, int altura, int fimLinhas) const {
    // Example with topoFixo 540, altura 50, fimLinhas 400: a view of 500 gives 500 - 18 - 50 =
    // 432, so the note rises to 432; the default view of 614 gives 546, so it stays at 540; a view
    // of 300 gives 232, held at 400.
    return std::min(topoFixo, std::max(fimLinhas, FAlturaVista - 18 - altura));
}

void TSecaoConfig::paintEvent(QPaintEvent*) {
    QPainter p(this);
    PintarFundoArredondado(p, *this, palette().color(QPalette::Window));
}

void TSecaoConfig::DefinirFundo(const QColor& cor) {
    usecoesconfig::PintarFundo(this, cor);
    update();
}

// The 320 width fits the 360 card with 20 on each side; Reajustar widens it.
QLabel* TSecaoConfig::NovaDescricao(const QString& texto, int topo, int altura) {
    QLabel* r = NovoTexto(14, false, CorRGB(paleta::TextoLegenda));
    r->setText(texto);
    r->setWordWrap(true);
    r->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    r->setGeometry(20, topo, 320, altura);
    FDescricoes.push_back(r);
    return r;
}

QLabel* TSecaoConfig::NovoTexto(int tamanho, bool negrito, const QColor& cor) {
    return CriarTextoLivre(this, tamanho, negrito, cor, false);
}

TComboModerno* TSecaoConfig::NovoCombo(int topo, const QStringList& itens) {
    auto* c = new TComboModerno(this);
    c->setGeometry(20, topo, 320, 38);
    c->Items.Assign(itens);
    return c;
}

TBotaoHover* TSecaoConfig::NovoBotao(int x, int y, int w, int h, const QString& texto,
                                     std::function<void()> aoClicar) {
    // The kit's click callback takes a TPainel*; the lambda moves aoClicar into itself and ignores
    // that argument.
    return CriarBotao(this, x, y, w, h, texto, CorRGB(paleta::Azul), Qt::white,
                      [f = std::move(aoClicar)](TPainel*) { f(); });
}

TCartaoAviso* TSecaoConfig::NovoCartao(int topo, int altura) {
    auto* c = new TCartaoAviso(this);
    c->setGeometry(20, topo, 320, altura);
    c->DefinirCorEntorno(CorRGB(paleta::AzulSelecao));
    c->Esconder();
    // The card ends under what it says: its texts set its height, not the one given here.
    c->DefinirAjusteAosTextos(true);
    // The filter is installed last, so the hide made during setup is not reported to the page.
    c->installEventFilter(this);
    return c;
}

bool TSecaoConfig::eventFilter(QObject* objeto, QEvent* evento) {
    // Only the card's own show, hide and new height (its texts changed): those of the page's do
    // not change the card's rows.
    auto* cartao = qobject_cast<TCartaoAviso*>(objeto);
    // A resize counts only while the card shows, since a hidden card's height changes nothing the
    // page lays out.
    if (cartao && cartao->parent() == this &&
        (evento->type() == QEvent::ShowToParent || evento->type() == QEvent::HideToParent ||
         (evento->type() == QEvent::Resize && !cartao->isHidden())))
        AvisarAltura();
    // The filter never consumes the event; the card still gets it.
    return QWidget::eventFilter(objeto, evento);
}

void TSecaoConfig::AvisarAltura() {
    // The base AlturaSecao is the constant 614, so only a section that overrides it can trigger
    // the callback.
    if (AoMudarAltura && AlturaSecao() != height()) AoMudarAltura();
}

TCheckBox* TSecaoConfig::NovaCaixa(QWidget* pai, const QString& texto) {
    auto* c = new TCheckBox(pai);
    c->setFont(FonteKit(15));
    c->SetCaption(texto);
    return c;
}

void TSecaoConfig::MarcarSemAviso(TCheckBox* caixa, bool marcado) {
    caixa->SetChecked(marcado);
}

void LarguraCampoConfig(QLineEdit* campo, int largura) {
    // The edit's parent is its ring: the ring takes the whole width at height 38, the edit 24 less
    // (320 gives 296).
    campo->parentWidget()->resize(largura, 38);
    campo->resize(largura - 24, campo->height());
}

// ---------------------------------------------------------------------------------------------
// The registry

void RegistrarSecaoConfig(TRegistroSecaoConfig secao) {
    std::vector<TRegistroSecaoConfig>& registros = usecoesconfig::Registros();
    // A repeated title replaces the entry where it stands, so it keeps the first registration's
    // place among equal Ordem.
    const auto mesma =
        std::find_if(registros.begin(), registros.end(),
                     [&](const TRegistroSecaoConfig& r) { return r.Titulo == secao.Titulo; });
    if (mesma != registros.end())
        *mesma = std::move(secao);
    else
        registros.push_back(std::move(secao));
}

std::vector<TRegistroSecaoConfig> SecoesConfig() {
    // The copy is sorted, not the registry. stable_sort keeps registration order among equals:
    // A(2), B(1), C(2) come out B, A, C.
    std::vector<TRegistroSecaoConfig> r = usecoesconfig::Registros();
    std::stable_sort(r.begin(), r.end(),
                     [](const TRegistroSecaoConfig& a, const TRegistroSecaoConfig& b) {
                         return a.Ordem < b.Ordem;
                     });
    return r;
}

void LimparSecoesConfig() {
    usecoesconfig::Registros().clear();
}

}  // namespace ov
