/*
 * Builds the right-side drawer: a white panel with a 56 px header holding the title and a round
 * close button, a body, and an optional action bar at its foot, all laid out again on every
 * resize. Posicionar moves the drawer onto the top-level window at full height and LarguraAtual
 * width. That width grows past Largura toward LarguraMaxima only on windows wider than the
 * reference and with room left for the page's minimum. Free functions give a page its width beside
 * the drawer. The rest paints grey placeholder hints, with an optional magnifier, over line edits
 * through an event filter, and reapplies radii and hints across a widget tree.
 */
#include "widgets/upainellateral.h"

#include "widgets/ucontroles.h"
#include "widgets/udesenho.h"
#include "widgets/upaleta.h"
#include "widgets/uraio.h"

#include <QEnterEvent>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

#include <algorithm>

namespace ov {

namespace {

const QColor kAzulCabecalho = CorRGB(0x1F86C6);
const QColor kCorDica(154, 163, 156);
// The object name that marks an edit's hint filter, so ObterDica can find it among the edit's
// direct children.
constexpr const char* kNomeDica = "ovDica";
// The window width the drawers' own widths are made for; they grow only above it.
constexpr int kLarguraJanelaReferencia = 1366;

}  // namespace

// The round close button of the drawer's header.
class TBotaoFecharLateral : public TPainel {
public:
    // The button's parent is the header panel, so it reaches the drawer through the pointer it is
    // given. A click goes through Fechar, so PodeFechar can still refuse it.
    TBotaoFecharLateral(QWidget* pai, TPainelLateral* gaveta) : TPainel(pai), FGaveta(gaveta) {
        setAttribute(Qt::WA_Hover, true);
        setCursor(Qt::PointingHandCursor);
        DefinirCor(kAzulCabecalho);
        AoClicar = [this](TPainel*) { FGaveta->Fechar(); };
    }

protected:
    void enterEvent(QEnterEvent* evento) override {
        TPainel::enterEvent(evento);
        // The hover flag is kept on the drawer, and paintEvent reads it to choose the disc's
        // colour.
        FGaveta->EmHover = true;
        update();
    }
    void leaveEvent(QEvent* evento) override {
        TPainel::leaveEvent(evento);
        FGaveta->EmHover = false;
        update();
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const int w = width(), h = height();
        p.fillRect(rect(), kAzulCabecalho);
        p.setRenderHint(QPainter::Antialiasing, true);
        const QColor disco = CorRGB(FGaveta->EmHover ? 0x7CC0EC : 0x4AA0DA);
        // The disc is the circle of the largest centred square, inset by 1 px on each side: on a
        // 36 x 36 button it spans (1, 1) to (35, 35).
        const int s = std::min(w, h);
        p.setPen(Qt::NoPen);
        p.setBrush(disco);
        const qreal x1 = (w - s) / 2.0 + 1, y1 = (h - s) / 2.0 + 1;
        const qreal x2 = (w + s) / 2.0 - 1, y2 = (h + s) / 2.0 - 1;
        p.drawEllipse(QRectF(x1, y1, x2 - x1, y2 - y1));
        p.setPen(QPen(Qt::white, 2));
        // Two 2 px white strokes, 10 px across, cross at the button's centre.
        p.drawLine(QPointF(w / 2 - 5, h / 2 - 5), QPointF(w / 2 + 5, h / 2 + 5));
        p.drawLine(QPointF(w / 2 + 5, h / 2 - 5), QPointF(w / 2 - 5, h / 2 + 5));
    }

private:
    TPainelLateral* FGaveta;
};

// ---- TPainelLateral -------------------------------------------------------------------------

TPainelLateral::TPainelLateral(QWidget* pai, int largura) : TPainel(pai), Largura(largura) {
    DefinirCor(Qt::white);
    // The drawer starts hidden, and Abrir shows it.
    hide();

    Cabecalho = new TPainel(this);
    Cabecalho->DefinirCor(kAzulCabecalho);

    Titulo = new QLabel(Cabecalho);
    Titulo->setTextFormat(Qt::PlainText);
    Titulo->setFont(FonteKit(22, 2));
    QPalette pal = Titulo->palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    Titulo->setPalette(pal);
    Titulo->setAutoFillBackground(false);
    // The title leaves 128 px at the right for the button and margins; DisporPartes sets the same
    // geometry again from the real width.
    Titulo->setGeometry(24, 13, Largura - 128, 30);

    BotaoFechar = new TBotaoFecharLateral(Cabecalho, this);
    BotaoFechar->setGeometry(Largura - 56, 10, 36, 36);

    Corpo = new TPainel(this);
    Corpo->DefinirCor(CorRGB(paleta::FundoAzul));

    // This is only a starting height; Posicionar gives the drawer the window's height.
    resize(Largura, 400);
}

void TPainelLateral::resizeEvent(QResizeEvent* evento) {
    TPainel::resizeEvent(evento);
    DisporPartes();
}

void TPainelLateral::DisporPartes() {
    // Header on top, the bar of actions at the foot, body in the rest, as aligned panels would
    // be.
    Cabecalho->setGeometry(0, 0, width(), 56);
    // The bar is clamped between zero and what remains under the header, so a short drawer shrinks
    // the bar before the body could go negative. A height of 400 with a 60 px bar leaves the body
    // 284 px.
    const int acoes = std::clamp(FAlturaAcoes, 0, std::max(0, height() - 56));
    Corpo->setGeometry(0, 56, width(), std::max(0, height() - 56 - acoes));
    if (BarraAcoes) {
        BarraAcoes->setGeometry(0, height() - acoes, width(), acoes);
        // A zero height hides the bar.
        BarraAcoes->setVisible(acoes > 0);
    }
    Titulo->setGeometry(24, 13, std::max(0, width() - 128), 30);
    BotaoFechar->setGeometry(width() - 56, 10, 36, 36);
}

TPainel* TPainelLateral::DefinirBarraAcoes(int altura) {
    if (!BarraAcoes) {
        BarraAcoes = new TPainel(this);
        BarraAcoes->DefinirCor(CorRGB(paleta::FundoAzul));
    }
    // The bar is made only once. Layout runs again only when the height changes, and a negative
    // height is stored as zero.
    if (altura != FAlturaAcoes) {
        FAlturaAcoes = std::max(0, altura);
        DisporPartes();
    }
    return BarraAcoes;
}

int TPainelLateral::LarguraAtual() const {
    // Without a maximum above Largura, the width stays fixed at Largura.
    if (LarguraMaxima <= Largura) return Largura;
    const QWidget* pai = parentWidget();
    // The measure is the top-level window, since Posicionar puts the drawer there; with no parent,
    // the drawer's own width is used.
    const int janela = pai ? pai->window()->width() : width();
    // The extra width is the smaller of the window's excess over 1366 and what is left after the
    // page's minimum and the base width. Window 1600, base 400, minimum 700 and maximum 520 give
    // min(234, 500) = 234, clamped to 120, so the width is 520.
    const int sobra =
        std::min(janela - kLarguraJanelaReferencia, janela - LarguraMinimaPagina - Largura);
    return Largura + std::clamp(sobra, 0, LarguraMaxima - Largura);
}

int LarguraAoLadoDaGaveta(int larguraPagina, const TPainelLateral* gaveta, int minima) {
    if (!gaveta) return larguraPagina;
    // The minimum is recorded even while the drawer is closed, so LarguraAtual can use it.
    // Assigning through a const pointer means the member is mutable.
    gaveta->LarguraMinimaPagina = minima;
    if (!gaveta->EstaAberto()) return larguraPagina;
    const int resto = larguraPagina - gaveta->LarguraAtual();
    // When the minimum does not fit beside the drawer, the drawer covers the page and the full
    // width comes back: page 1000, drawer 400 and minimum 700 give 1000.
    return resto >= minima ? resto : larguraPagina;
}

namespace {
constexpr const char* kMinimaPagina = "ovLarguraMinimaPagina";
}

void DeclararMinimaPagina(QWidget* gaveta, int minima) {
    // A zero or negative minimum clears the property, and MinimaPaginaDeclarada then reads 0.
    if (gaveta) gaveta->setProperty(kMinimaPagina, minima > 0 ? QVariant(minima) : QVariant());
}

int MinimaPaginaDeclarada(const QObject* gaveta) {
    return gaveta ? gaveta->property(kMinimaPagina).toInt() : 0;
}

int LarguraDescoberta(int larguraPagina, const TPainelLateral* gaveta) {
    if (!gaveta || !gaveta->EstaAberto()) return larguraPagina;
    // Unlike LarguraAoLadoDaGaveta, this returns the uncovered part even when the drawer covers
    // the page, and never less than zero.
    return std::max(0, larguraPagina - gaveta->LarguraAtual());
}

void TPainelLateral::Posicionar() {
    QWidget* pai = parentWidget();
    if (!pai) return;
    QWidget* janela = pai->window();
    if (pai != janela) {
        // Re-parenting hides a widget; the drawer keeps its state.
        const bool aberto = EstaAberto();
        setParent(janela);
        setVisible(aberto);
    }
    const int largura = LarguraAtual();
    // The drawer sits flush with the window's right edge and spans its full height.
    setGeometry(janela->width() - largura, 0, largura, janela->height());
    // Radii and hints are applied once, the first time the drawer is placed.
    if (!EstilosAplicados) {
        ReaplicarEstilos(this);
        EstilosAplicados = true;
    }
}

void TPainelLateral::Abrir(const QString& titulo) {
    // The title is shortened to the label's current width on every call, even when the drawer is
    // already open.
    Titulo->setText(EncurtarTitulo(titulo, Titulo->font(), Titulo->width()));
    // An already open drawer is only docked and raised again; AoMudar fires only on a real change
    // of state.
    if (EstaAberto()) {
        Posicionar();
        raise();
        return;
    }
    Posicionar();
    show();
    raise();
    if (AoMudar) AoMudar(this);
}

bool TPainelLateral::Fechar() {
    if (!EstaAberto()) return false;
    // If PodeFechar refuses, the drawer stays open but the result is still true, because it was
    // open; AoMudar fires only when it really hid.
    if (!PodeFechar || PodeFechar(this)) {
        hide();
        if (AoMudar) AoMudar(this);
    }
    return true;
}

// ---- titles -----------------------------------------------------------------------------------

QString EncurtarTitulo(const QString& texto, const QFont& fonte, int maxLargura) {
    const QFontMetrics fm(fonte);
    // Text that fits is returned unchanged, without dots.
    if (fm.horizontalAdvance(texto) <= maxLargura) return texto;
    const QString pontos = QStringLiteral("...");
    QString t = texto;
    // This counts code points, not UTF-16 units, so a surrogate pair counts as one character.
    auto contarCaracteres = [](const QString& s) { return static_cast<int>(s.toUcs4().size()); };
    // Characters are chopped from the end until the text plus the dots fits or one code point is
    // left; that last one gets the dots even if still too wide. Trailing spaces are trimmed before
    // the dots go on.
    while (contarCaracteres(t) > 1 && fm.horizontalAdvance(t + pontos) > maxLargura) {
        // Remove one character, never half of a surrogate pair.
        int n = 1;
        if (t.size() >= 2 && t.at(t.size() - 1).isLowSurrogate() &&
            t.at(t.size() - 2).isHighSurrogate())
            n = 2;
        t.chop(n);
    }
    return t.trimmed() + pontos;
}

// ---- placeholder hints ------------------------------------------------------------------------

TDicaTexto::TDicaTexto(QLineEdit* edit) : QObject(edit) {
    // The filter is a child of the edit, so it is deleted with the edit.
    setObjectName(QLatin1String(kNomeDica));
}

namespace {

// Where a hint is drawn: centred on the middle of the parent (the field's frame) rather than
// on the edit, whose height follows its font.
int TopoNoPai(const QLineEdit& edit, int altura) {
    // This turns the parent's vertical middle into the edit's coordinates: a parent 40 high, an
    // edit at y 8 and a 16 px icon give 20 - 8 - 8 = 4.
    return edit.parentWidget()->height() / 2 - edit.y() - altura / 2;
}

void DesenharLupa(QPainter& p, const QLineEdit& edit) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.translate(2, TopoNoPai(edit, 16));
    p.scale(0.25, 0.25);  // a 64-unit drawing in 16 x 16 pixels
    p.setPen(QPen(kCorDica, 8, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(12, 12, 36, 36));  // the circle (8, 8)-(52, 52) with its pen inside
    p.drawLine(QPointF(46, 46), QPointF(58, 58));
    p.restore();
}

}  // namespace

bool TDicaTexto::eventFilter(QObject* objeto, QEvent* evento) {
    auto* edit = qobject_cast<QLineEdit*>(objeto);
    // Only events of the edit this hint belongs to are handled; all others pass through.
    if (!edit || objeto != parent()) return false;
    if (evento->type() == QEvent::FontChange) {
        // A font change must not lose the magnifier's margin.
        if (ComLupa) edit->setTextMargins(24, 0, 0, 0);
        return false;
    }
    if (evento->type() != QEvent::Paint) return false;

    // The edit paints itself first; the hint goes over it.
    static_cast<QObject*>(edit)->event(evento);
    // From here the paint is consumed, because the edit has already handled it. An edit without a
    // parent widget gets no hint, since TopoNoPai needs a parent.
    if (!edit->parentWidget()) return true;
    QPainter p(edit);
    if (ComLupa) DesenharLupa(p, *edit);
    // The text hint shows only while the field is empty.
    if (edit->text().isEmpty() && !Texto.isEmpty()) {
        p.setFont(edit->font());
        p.setPen(kCorDica);
        const QFontMetrics fm(edit->font());
        const int y = TopoNoPai(*edit, fm.height());
        // 25 px clears the 24 px text margin the magnifier takes.
        const int x = ComLupa ? 25 : 1;
        p.drawText(QRect(x, y, std::max(0, edit->width() - x), fm.height()),
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, DicaMostrada(edit));
    }
    return true;
}

TDicaTexto* ObterDica(const QLineEdit* edit) {
    if (!edit) return nullptr;
    // Only a direct child with the marker name counts as the edit's hint.
    return edit->findChild<TDicaTexto*>(QLatin1String(kNomeDica), Qt::FindDirectChildrenOnly);
}

QString DicaMostrada(const QLineEdit* edit) {
    const TDicaTexto* dica = ObterDica(edit);
    if (!dica) return {};
    const int x = dica->ComLupa ? 25 : 1;
    // The hint is cut with an ellipsis at the edit's width less the same left offset the painter
    // uses.
    return QFontMetrics(edit->font())
        .elidedText(dica->Texto, Qt::ElideRight, std::max(0, edit->width() - x));
}

namespace {

TDicaTexto* GarantirDica(QLineEdit* edit) {
    TDicaTexto* dica = ObterDica(edit);
    // The filter is made on first use, and later calls reuse it.
    if (!dica) dica = new TDicaTexto(edit);
    return dica;
}

}  // namespace

void DefinirDica(QLineEdit* edit, const QString& texto) {
    if (!edit) return;
    TDicaTexto* dica = GarantirDica(edit);
    dica->Texto = texto;
    // The filter is installed only once, however many times the hint is set.
    if (!dica->Instalada) {
        edit->installEventFilter(dica);
        dica->Instalada = true;
    }
    // Setting the margin on every call keeps typed text clear of the magnifier.
    if (dica->ComLupa) edit->setTextMargins(24, 0, 0, 0);
    edit->update();
}

void DefinirDicaBusca(QLineEdit* edit, const QString& texto) {
    if (!edit) return;
    GarantirDica(edit)->ComLupa = true;
    // Inside a field ring, the ring and the edit both take the field background worked out for the
    // ring's parent.
    if (auto* anel = qobject_cast<TAnelCampo*>(edit->parentWidget())) {
        anel->DefinirCor(CorDeFundoCampo(anel->parentWidget()));
        DefinirCorEdit(edit, anel->Cor());
        anel->update();
    }
    // ComLupa is set before DefinirDica, so the magnifier's margin is applied in the same call.
    DefinirDica(edit, texto);
}

void ReaplicarEstilos(QWidget* container) {
    if (!container) return;
    for (QObject* filho : container->children()) {
        auto* w = qobject_cast<QWidget*>(filho);
        if (!w) continue;
        if (auto* painel = qobject_cast<TPainel*>(w)) {
            // Only tags 1 to 99 are read as a corner radius; other tags are left alone.
            if (painel->Tag >= 1 && painel->Tag <= 99) AplicarRaio(painel, painel->Tag);
        }
        if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            if (TDicaTexto* dica = ObterDica(edit)) DefinirDica(edit, dica->Texto);
        }
        // The walk goes into every child widget, so the whole tree under container is restyled.
        ReaplicarEstilos(w);
    }
}

}  // namespace ov
