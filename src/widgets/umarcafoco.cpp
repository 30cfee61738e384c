#include "widgets/umarcafoco.h"

#include "widgets/ubarrarolagem.h"
#include "widgets/ucontroles.h"
#include "widgets/udesenho.h"
#include "widgets/ufolha.h"
#include "widgets/ulistalinhas.h"
#include "widgets/ulistamod.h"
#include "widgets/umarcar.h"
#include "widgets/upagina.h"
#include "widgets/upainellateral.h"
#include "widgets/upaleta.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRect>
#include <QScrollArea>
#include <QTextEdit>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace ov {

namespace umarcafoco {

constexpr const char* kFocoProprio = "ovFocoProprio";
constexpr const char* kParadaTab = "ovParadaTab";
constexpr const char* kAreaFoco = "ovAreaFoco";
constexpr const char* kCobertura = "ovCobertura";
constexpr const char* kBlocoLeitura = "ovBlocoLeitura";
constexpr int kFolga = 2;      // the ring stands this far outside the control
constexpr int kEspessura = 2;  // pixels
// Further out round a control that is bare text (a label that acts on a click, a check box's
// caption): its letters reach its edges, where a fill or a border keeps other controls' text in.
constexpr int kFolgaTextoX = 4;
constexpr int kFolgaTextoY = 1;

bool TemFocoProprio(const QWidget* w) {
    return w->property(kFocoProprio).toBool();
}

// A control that draws only text where the ring goes: no fill or border of its own.
bool TextoSolto(const QWidget* w) {
    return qobject_cast<const QLabel*>(w) || qobject_cast<const TCheckBox*>(w);
}

// Where a label's text stands across it: the ring goes round the text, the same room on both
// sides. Round the label's box, a label a few pixels wider than its text ("+ Opção") had the
// "+" 3 px from the ring and the last letter 8 px.
QRect LarguraDoTexto(const QWidget* w, const QRect& caixa) {
    auto* l = qobject_cast<const QLabel*>(w);
    if (!l || l->text().isEmpty() || !l->pixmap().isNull()) return caixa;
    int bandeiras = static_cast<int>(l->alignment());
    if (l->wordWrap()) bandeiras |= Qt::TextWordWrap;
    const QRect texto =
        QFontMetrics(l->font()).boundingRect(l->contentsRect(), bandeiras, TextoDesenhado(l));
    const int esquerda = std::max(texto.left(), 0);
    const int direita = std::min(texto.right(), l->width() - 1);
    if (direita < esquerda) return caixa;
    return QRect(esquerda, caixa.top(), direita - esquerda + 1, caixa.height());
}

// A list whose frame runs round its edge (a rounded border): the ring stays inside it, this
// far in, clear of the border. Two pixels outside, the ring lay flush on the frame, as if the
// frame had only turned blue. The frame runs round the rows, left of the list's scroll bar
// while that shows: the frame in the list's coordinates, or an empty rectangle for none.
constexpr int kDentroDaMoldura = 4;
QRect Moldura(const QWidget* w) {
    auto* lista = qobject_cast<const TCustomListView*>(w);
    if (!lista || !(lista->Moldura || lista->EstiloCartao)) return {};
    return QRect(0, 0, lista->LarguraConteudo(), lista->height());
}

// A drawer, or a page's own panel docked like one (the sale drawer of Vendas).
bool EGaveta(const QWidget* w) {
    return qobject_cast<const TPainelLateral*>(w) || MinimaPaginaDeclarada(w) > 0;
}

// The drawer or window whose controls Tab walks through. A page is no scope of its own: it is
// read as one block of its window, after the top bar and beside the side menu. A page's panel
// docked like a drawer is none either (the list beside it is still worked in): its window reads
// it as a column after the rest (see ParadasEmOrdem).
QWidget* EscopoTab(QWidget* w) {
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        if (qobject_cast<TPainelLateral*>(p) || p->isWindow()) return p;
    }
    return w->window();
}

// Qt's own focus chain, or one of the kit's click controls: a panel with a click action, a row
// list with zones to click, or a control declared a stop. These keep Qt::NoFocus, so that a click
// leaves the focus where the user was typing and a window that opens does not hand them its first
// focus.
bool ParadaDeTab(const QWidget* w) {
    // A scroll area is a block of the reading order, not a control: Qt makes it a stop, but the
    // ring round it stands outside what shows of it (under a drawer's header and bar), and Tab
    // scrolls its controls into view anyway.
    if (qobject_cast<const QScrollArea*>(w)) return false;
    if (w->focusPolicy() & Qt::TabFocus) return true;
    if (w->property(kParadaTab).toBool()) return true;
    if (const auto* painel = qobject_cast<const TPainel*>(w))
        return static_cast<bool>(painel->AoClicar);
    const auto* lista = dynamic_cast<const TListaLinhas*>(w);
    return lista && lista->TemZonasTeclado();
}

}  // namespace umarcafoco

bool CobertoPorGaveta(const QWidget* controle) {
    if (!controle || controle->isWindow()) return false;
    const QWidget* janela = controle->window();
    const QPoint meio = controle->mapTo(janela, controle->rect().center());
    // Each container on the way up to the window: a drawer stacked above it (a later child of
    // the same parent) over the control's middle hides the control.
    for (const QWidget* w = controle; w && !w->isWindow(); w = w->parentWidget()) {
        const QWidget* pai = w->parentWidget();
        if (!pai) break;
        const QObjectList& irmaos = pai->children();
        const qsizetype i = irmaos.indexOf(const_cast<QWidget*>(w));
        for (qsizetype k = i + 1; k < irmaos.size(); ++k) {
            const auto* g = qobject_cast<const QWidget*>(irmaos[k]);
            if (!g || g->isHidden() || g->isWindow() ||
                !(umarcafoco::EGaveta(g) || g->property(umarcafoco::kCobertura).toBool()))
                continue;
            if (QRect(g->mapTo(janela, QPoint(0, 0)), g->size()).contains(meio)) return true;
        }
    }
    return false;
}

namespace umarcafoco {

// A control a drawer covers leaves the Tab order while covered: nobody could see what Space
// would do there (the window's close button under a drawer would quit the program).
bool Tabulavel(QWidget* w, QWidget* escopo) {
    if (!ParadaDeTab(w) || !w->isEnabled() || !w->isVisibleTo(escopo)) return false;
    if (w->focusProxy()) return false;  // the proxy itself is in the list
    return EscopoTab(w) == escopo && !CobertoPorGaveta(w);
}

// Text boxes of several lines that take Tab as a character keep it.
bool UsaTab(QWidget* w) {
    if (auto* texto = qobject_cast<QPlainTextEdit*>(w)) return !texto->tabChangesFocus();
    if (auto* texto = qobject_cast<QTextEdit*>(w)) return !texto->tabChangesFocus();
    return false;
}

// The painted overlay: a child of the marked control's window, above everything, transparent
// to the mouse. It is an overlay in the layout sense: it covers other controls on purpose.
class TAnelFoco : public QWidget {
public:
    explicit TAnelFoco(QWidget* janela) : QWidget(janela) {
        setObjectName(QStringLiteral("ovMarcaFoco"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setAttribute(Qt::WA_TranslucentBackground);
        setFocusPolicy(Qt::NoFocus);
    }
    QRect Anel;  // the ring, in this widget's coordinates
    QRect Visivel;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setClipRect(Visivel);
        p.setBrush(Qt::NoBrush);
        // A white line along the control's edge inside the blue: the mark shows on the blue
        // title bar (the logo, the bell, the window's buttons) and sets a blue button apart
        // from the ring round it.
        const qreal dentro = kEspessura + 0.5;
        p.setPen(QPen(Qt::white, 1));
        p.drawRoundedRect(QRectF(Anel).adjusted(dentro, dentro, -dentro, -dentro), 3, 3);
        QPen caneta(CorRGB(paleta::Azul), kEspessura);
        p.setPen(caneta);
        const QRectF r = QRectF(Anel).adjusted(kEspessura / 2.0, kEspessura / 2.0,
                                               -kEspessura / 2.0, -kEspessura / 2.0);
        p.drawRoundedRect(r, 5, 5);
    }
};

// Scrolls every scroll area and sheet the control sits in so that it shows (Qt's own Tab does
// so in a scroll area; the reading-order walk goes past it). A box of the kit's bar ends on a
// resting place, as its wheel does. A sheet moves its child controls with its scroll.
void MostrarNaRolagem(QWidget* controle) {
    // The room left between the control and the edge it comes in at, for its ring: the margin
    // a register form gives the field that takes the focus.
    constexpr int kMargem = 12;
    for (QWidget* w = controle->parentWidget(); w;
         w = w->isWindow() ? nullptr : w->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(w)) {
            if (area->widget() && area->widget()->isAncestorOf(controle))
                MostrarNaRolagemInteira(area, controle, kMargem);
        } else if (auto* folha = qobject_cast<TFolha*>(w)) {
            const QRect r(controle->mapTo(folha, QPoint(0, 0)), controle->size());
            if (r.top() < 0)
                folha->DefinirRolagem(folha->Rolagem() + r.top() - kMargem);
            else if (r.bottom() >= folha->height())
                folha->DefinirRolagem(folha->Rolagem() + r.bottom() + 1 - folha->height() +
                                      kMargem);
        }
    }
}

// Every Tab stop of a drawer or window in reading order (defined with the reading order below).
std::vector<QWidget*> ParadasEmOrdem(QWidget* escopo);

// A panel declared with DeclararCobertura: a sub-page over its host.
bool ECobertura(const QWidget* w) {
    return w->property(kCobertura).toBool();
}

// Where the focus goes in a drawer that opens: its first field (the window's first focus goes
// to a field too), else its first stop below its header, else its first stop. A sub-page shown
// over its host is read in its window's round: the focus goes to its first stop there. A page's
// panel docked like a drawer is read in its window's round too, as a column after the rest.
QWidget* PrimeiroFocoDaGaveta(QWidget* gaveta) {
    const auto* lateral = qobject_cast<TPainelLateral*>(gaveta);
    std::vector<QWidget*> ordem;
    if (lateral) {
        ordem = ParadasEmOrdem(gaveta);
    } else {
        for (QWidget* w : ParadasEmOrdem(EscopoTab(gaveta)))
            if (gaveta->isAncestorOf(w)) ordem.push_back(w);
    }
    if (ECobertura(gaveta) && !EGaveta(gaveta)) return ordem.empty() ? nullptr : ordem.front();
    for (QWidget* w : ordem)
        if (w->focusPolicy() & Qt::TabFocus) return w;
    // The header: the kit drawer's own, or the band of a page's docked panel where its title
    // and close button stand (as tall as the kit's).
    constexpr int kAlturaCabecalho = 56;
    const auto noCabecalho = [gaveta, lateral](QWidget* w) {
        if (lateral) return lateral->Cabecalho && lateral->Cabecalho->isAncestorOf(w);
        return w->mapTo(gaveta, QPoint(0, w->height())).y() <= kAlturaCabecalho;
    };
    for (QWidget* w : ordem)
        if (!noCabecalho(w)) return w;
    return ordem.empty() ? nullptr : ordem.front();
}

class TMarcaFoco : public QObject {
public:
    bool PeloTeclado = false;
    // A key is being handled: a focus the program moves on it (Esc closing a drawer gives it
    // back to the list, Space on "Voltar" to what opened the view) shows the ring too.
    bool TeclaEmCurso = false;

    void MarcarTeclaEmCurso() {
        if (TeclaEmCurso) return;
        TeclaEmCurso = true;
        QTimer::singleShot(0, this, [this] { TeclaEmCurso = false; });
    }
    QPointer<QWidget> Alvo;
    QPointer<TAnelFoco> Anel;
    std::vector<QPointer<QWidget>> Vigiados;
    // The drawers open now, each with the control that had the focus when it opened.
    struct TGavetaAberta {
        QPointer<QWidget> Gaveta;
        QPointer<QWidget> Abridor;
        // Opened by code (a demo scene), not from a control: it takes the focus wherever the
        // focus stands outside it (the page that opened with it left it on the side menu).
        bool PorCodigo = false;
    };
    std::vector<TGavetaAberta> Gavetas;
    // Drawers told what they belong to before they showed (DefinirAbridorGaveta while the
    // window was still to show): their showing takes these.
    std::vector<TGavetaAberta> Anunciadas;

    ~TMarcaFoco() override {
        Soltar();
        delete Anel.data();
    }

    void Soltar() {
        for (const QPointer<QWidget>& w : Vigiados)
            if (w) w->removeEventFilter(this);
        Vigiados.clear();
        Alvo = nullptr;
    }

    void Marcar(QWidget* alvo) {
        Soltar();
        if (!alvo || TemFocoProprio(alvo) || alvo->isWindow()) {
            Esconder();
            return;
        }
        Alvo = alvo;
        // The ring follows the control and every container that can move or hide it.
        for (QWidget* w = alvo; w && !w->isWindow(); w = w->parentWidget()) {
            w->installEventFilter(this);
            Vigiados.emplace_back(w);
        }
        Atualizar();
    }

    void Esconder() {
        if (Anel) Anel->hide();
    }

    void Atualizar() {
        QWidget* alvo = Alvo;
        if (!PeloTeclado || !alvo || !alvo->isVisible()) {
            Esconder();
            return;
        }
        QWidget* janela = alvo->window();
        if (!Anel || Anel->parentWidget() != janela) {
            delete Anel.data();
            Anel = new TAnelFoco(janela);
        }
        // What of the control shows: clipped by every container on the way to the window. A
        // control that marks a part of itself (DefinirAreaMarcaFoco) also clips the ring.
        QRect visivel = janela->rect();
        for (QWidget* w = alvo->parentWidget(); w && w != janela; w = w->parentWidget())
            visivel &= QRect(w->mapTo(janela, QPoint(0, 0)), w->size());
        QRect area = alvo->property(kAreaFoco).toRect();
        const QRect todo(alvo->mapTo(janela, QPoint(0, 0)), alvo->size());
        const bool texto = TextoSolto(alvo);
        if (area.isValid())
            visivel &= todo;
        else
            area = texto ? LarguraDoTexto(alvo, alvo->rect()) : alvo->rect();
        const QRect controle(alvo->mapTo(janela, area.topLeft()), area.size());
        const int fx = kFolga + (texto ? kFolgaTextoX : 0);
        const int fy = kFolga + (texto ? kFolgaTextoY : 0);
        // A control at the window's edge (the close button in the corner of the title bar)
        // has no room outside it there: on that side the ring is drawn inside the control, so
        // that it shows whole rather than cut off by the edge.
        QRect anel = controle.adjusted(-fx, -fy, fx, fy) & janela->rect();
        if (const QRect moldura = Moldura(alvo); !moldura.isEmpty())
            anel &= moldura.translated(todo.topLeft())
                        .adjusted(kDentroDaMoldura, kDentroDaMoldura, -kDentroDaMoldura,
                                  -kDentroDaMoldura);
        const QRect mostrado = anel & visivel.adjusted(-fx, -fy, fx, fy);
        if (mostrado.isEmpty() || (controle & visivel).isEmpty()) {
            Esconder();
            return;
        }
        Anel->setGeometry(mostrado);
        Anel->Anel = anel.translated(-mostrado.topLeft());
        Anel->Visivel = Anel->rect();
        Anel->raise();
        Anel->show();
        Anel->update();
    }

    QRect Retangulo() const {
        if (!Anel || Anel->isHidden() || !Alvo) return {};
        return Anel->Anel.translated(Anel->pos());
    }

    std::vector<TGavetaAberta>::iterator GavetaAberta(const QWidget* gaveta) {
        std::erase_if(Gavetas, [](const TGavetaAberta& g) { return !g.Gaveta; });
        return std::find_if(Gavetas.begin(), Gavetas.end(),
                            [gaveta](const TGavetaAberta& g) { return g.Gaveta == gaveta; });
    }

    // A drawer (or a sub-page over its host) opened: what it was opened from is kept for its
    // closing, and once the page has filled it (and perhaps put the focus in it itself), a
    // focus left behind on what opened it goes into it: Tab never leaves a window's round for a
    // drawer, so a keyboard user could not reach it otherwise, and a sub-page covers its
    // opener. A field or list being worked in beside the drawer keeps the focus (the arrow
    // keys go on choosing the row the drawer shows).
    void GavetaAbriu(QWidget* gaveta) {
        if (GavetaAberta(gaveta) != Gavetas.end()) return;
        std::erase_if(Anunciadas, [](const TGavetaAberta& g) { return !g.Gaveta; });
        const auto anunciada =
            std::find_if(Anunciadas.begin(), Anunciadas.end(),
                         [gaveta](const TGavetaAberta& g) { return g.Gaveta == gaveta; });
        if (anunciada != Anunciadas.end()) {
            Gavetas.push_back(*anunciada);
            Anunciadas.erase(anunciada);
        } else {
            QWidget* foco = QApplication::focusWidget();
            if (foco && gaveta->isAncestorOf(foco)) foco = nullptr;
            Gavetas.push_back({gaveta, foco});
        }
        TomarFocoDepois(gaveta);
    }

    // Once the page has filled the drawer (and perhaps put the focus in it itself): the focus
    // left outside it goes to its first field or stop.
    void TomarFocoDepois(QWidget* gaveta) {
        QTimer::singleShot(0, this, [this, g = QPointer<QWidget>(gaveta)] {
            if (!g || g->isHidden() || !g->isVisible()) return;
            const auto i = GavetaAberta(g);
            const bool porCodigo = i != Gavetas.end() && i->PorCodigo;
            QWidget* agora = QApplication::focusWidget();
            if (agora && (g->isAncestorOf(agora) || agora->window() != g->window())) return;
            const bool deixado = porCodigo || !agora || !agora->isVisible() ||
                                 CobertoPorGaveta(agora) ||
                                 !(agora->focusPolicy() & Qt::ClickFocus);
            if (!deixado) return;
            if (QWidget* primeiro = PrimeiroFocoDaGaveta(g)) {
                MostrarNaRolagem(primeiro);
                primeiro->setFocus(Qt::OtherFocusReason);
            }
        });
    }

    // A drawer closed with the focus in it: the focus goes back to what opened it, where it
    // still shows, rather than to whatever control Qt's own chain holds next.
    void GavetaFechou(QWidget* gaveta) {
        const auto i = GavetaAberta(gaveta);
        if (i == Gavetas.end()) return;
        QPointer<QWidget> abridor = i->Abridor;
        Gavetas.erase(i);
        QWidget* foco = QApplication::focusWidget();
        if (foco && !gaveta->isAncestorOf(foco)) return;
        if (!abridor || !abridor->isVisible() || !abridor->isEnabled() ||
            abridor->window() != gaveta->window() || CobertoPorGaveta(abridor))
            return;
        MostrarNaRolagem(abridor);
        abridor->setFocus(Qt::OtherFocusReason);
    }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        switch (evento->type()) {
            case QEvent::ShortcutOverride:
                // Sent before the key itself, which a window's own filter may take first.
                MarcarTeclaEmCurso();
                break;
            case QEvent::KeyPress: {
                const auto* tecla = static_cast<QKeyEvent*>(evento);
                MarcarTeclaEmCurso();
                const bool tab = tecla->key() == Qt::Key_Tab || tecla->key() == Qt::Key_Backtab;
                const Qt::KeyboardModifiers outros =
                    tecla->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
                // The focus was left on a control a drawer opened over: Space and Enter do
                // nothing there, and Tab takes it to the first stop in view.
                if (!tab && objeto == QApplication::focusWidget() && TeclaDeClique(tecla) &&
                    !static_cast<QWidget*>(objeto)->testAttribute(Qt::WA_InputMethodEnabled) &&
                    CobertoPorGaveta(static_cast<QWidget*>(objeto)))
                    return true;
                if (tab && outros == Qt::NoModifier && objeto == QApplication::focusWidget() &&
                    !UsaTab(static_cast<QWidget*>(objeto))) {
                    auto* atual = static_cast<QWidget*>(objeto);
                    const bool adiante =
                        tecla->key() == Qt::Key_Tab && !(tecla->modifiers() & Qt::ShiftModifier);
                    if (auto* areas = dynamic_cast<TAreasComTab*>(atual);
                        areas && areas->PassarArea(adiante)) {
                        PeloTeclado = true;
                        Atualizar();
                        return true;
                    }
                    if (QWidget* proximo = ProximoNaLeitura(atual, adiante)) {
                        PeloTeclado = true;
                        MostrarNaRolagem(proximo);
                        if (proximo == atual)
                            Atualizar();  // the only stop: the focus stays, and now shows
                        else
                            proximo->setFocus(adiante ? Qt::TabFocusReason
                                                      : Qt::BacktabFocusReason);
                        return true;
                    }
                }
                break;
            }
            case QEvent::FocusIn: {
                if (objeto != QApplication::focusWidget()) break;
                const Qt::FocusReason razao = static_cast<QFocusEvent*>(evento)->reason();
                if (razao == Qt::TabFocusReason || razao == Qt::BacktabFocusReason ||
                    razao == Qt::ShortcutFocusReason ||
                    (razao == Qt::OtherFocusReason && TeclaEmCurso))
                    PeloTeclado = true;
                else if (razao == Qt::MouseFocusReason)
                    PeloTeclado = false;
                Marcar(static_cast<QWidget*>(objeto));
                break;
            }
            case QEvent::MouseButtonPress:
                TeclaEmCurso = false;  // a click that follows a key before the events settle
                if (PeloTeclado) {
                    PeloTeclado = false;
                    Esconder();
                }
                break;
            case QEvent::Show:
            case QEvent::Hide:
                // A drawer's (or a sub-page's over its host) own opening and closing, not its
                // window's showing or hiding.
                if (objeto->isWidgetType() && !evento->spontaneous()) {
                    auto* w = static_cast<QWidget*>(objeto);
                    if (!w->isWindow() && (EGaveta(w) || ECobertura(w))) {
                        if (evento->type() == QEvent::Show)
                            GavetaAbriu(w);
                        else if (w->isHidden())
                            GavetaFechou(w);
                    }
                }
                [[fallthrough]];
            case QEvent::Move:
            case QEvent::Resize:
                if (Alvo && objeto->isWidgetType() &&
                    std::any_of(Vigiados.begin(), Vigiados.end(),
                                [objeto](const QPointer<QWidget>& w) { return w == objeto; }))
                    Atualizar();
                break;
            case QEvent::FocusOut:
                if (objeto == Alvo && QApplication::focusWidget() != Alvo) {
                    Soltar();
                    Esconder();
                }
                break;
            default:
                break;
        }
        return false;
    }
};

TMarcaFoco* gMarca = nullptr;

}  // namespace umarcafoco

using namespace umarcafoco;

void LigarMarcaFoco() {
    if (gMarca || !qApp) return;
    gMarca = new TMarcaFoco;
    gMarca->setParent(qApp);
    qApp->installEventFilter(gMarca);
}

void DesligarMarcaFoco() {
    delete gMarca;
    gMarca = nullptr;
}

void DeclararFocoProprio(QWidget* controle) {
    if (controle) controle->setProperty(kFocoProprio, true);
}

void DeclararCobertura(QWidget* painel) {
    if (painel) painel->setProperty(kCobertura, true);
}

void DeclararBlocoDeLeitura(QWidget* cartao) {
    if (cartao) cartao->setProperty(kBlocoLeitura, true);
}

bool EBlocoDeLeitura(const QWidget* w) {
    return w && w->property(kBlocoLeitura).toBool();
}

void DefinirAbridorGaveta(QWidget* gaveta, QWidget* abridor) {
    // A closed drawer: the code opened nothing.
    if (!gMarca || !gaveta || gaveta->isHidden()) return;
    // Open in a window still to show: its showing takes it.
    if (!gaveta->isVisible()) {
        std::erase_if(gMarca->Anunciadas, [gaveta](const TMarcaFoco::TGavetaAberta& g) {
            return !g.Gaveta || g.Gaveta == gaveta;
        });
        gMarca->Anunciadas.push_back({gaveta, abridor, true});
        return;
    }
    const auto i = gMarca->GavetaAberta(gaveta);
    if (i != gMarca->Gavetas.end()) {
        i->Abridor = abridor;
        i->PorCodigo = true;
    } else {
        gMarca->Gavetas.push_back({gaveta, abridor, true});
    }
    gMarca->TomarFocoDepois(gaveta);
}

void DeclararParadaTab(QWidget* controle, bool parada) {
    if (controle) controle->setProperty(kParadaTab, parada);
}

bool EParadaTab(const QWidget* controle) {
    return controle && ParadaDeTab(controle);
}

void DefinirAreaMarcaFoco(QWidget* controle, const QRect& area) {
    if (!controle) return;
    const QRect antes = controle->property(kAreaFoco).toRect();
    const QRect nova = area.isValid() ? area : QRect();
    if (antes == nova) return;
    controle->setProperty(kAreaFoco, nova);
    if (gMarca && gMarca->Alvo == controle) gMarca->Atualizar();
}

bool MarcaFocoPeloTeclado() {
    return gMarca && gMarca->PeloTeclado;
}

void MostrarMarcaFoco() {
    if (!gMarca) return;
    gMarca->PeloTeclado = true;
    QWidget* foco = QApplication::focusWidget();
    if (gMarca->Alvo != foco)
        gMarca->Marcar(foco);
    else
        gMarca->Atualizar();
}

QWidget* ControleComMarcaFoco() {
    if (!gMarca || gMarca->Retangulo().isEmpty()) return nullptr;
    return gMarca->Alvo;
}

QRect RetanguloMarcaFoco() {
    return gMarca ? gMarca->Retangulo() : QRect();
}

namespace umarcafoco {

// A control as reading order sees it: where it stands in the coordinates of the block being
// ordered, and, for a block read as one (a scrolling area, a page), the controls inside it.
struct TItemLeitura {
    QWidget* W = nullptr;
    bool Parada = false;          // the control itself is a Tab stop
    QWidget* Conteudo = nullptr;  // a block with stops inside it: what its controls sit on
    QPoint P;
    int Altura = 0;  // the height of its first line
    int Meio2 = 0;   // twice the y of that line's middle, in whole pixels
    int Linha = 0;
    int Indice = 0;  // for rectangles: their place in the list given
};

// The outermost block between the control and the root that is read as one, and the widget
// its controls are ordered in: a scrolling area whose content holds the control (the
// content), or a page or a card declared a block (itself). nullptr when the control stands on the root itself.
QWidget* BlocoDeLeitura(QWidget* w, QWidget* raiz, QWidget*& conteudo) {
    QWidget* bloco = nullptr;
    for (QWidget* p = w->parentWidget(); p && p != raiz; p = p->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(p)) {
            if (area->widget() && area->widget()->isAncestorOf(w)) {
                bloco = area;
                conteudo = area->widget();
            }
        } else if (qobject_cast<TPagina*>(p) || p->property(kBlocoLeitura).toBool()) {
            bloco = p;
            conteudo = p;
        }
    }
    return bloco;
}

// Sorts by line, then from the left (see OrdenarLeitura).
void OrdenarPorLinhas(std::vector<TItemLeitura>& itens) {
    if (itens.empty()) return;
    std::stable_sort(itens.begin(), itens.end(), [](const TItemLeitura& a, const TItemLeitura& b) {
        return a.Meio2 < b.Meio2;
    });
    const TItemLeitura* primeiroDaLinha = &itens.front();
    int linha = 0;
    for (TItemLeitura& item : itens) {
        const int menor = std::min(item.Altura, primeiroDaLinha->Altura);
        if (item.Meio2 - primeiroDaLinha->Meio2 > std::max(12, menor)) {
            ++linha;
            primeiroDaLinha = &item;
        }
        item.Linha = linha;
    }
    std::stable_sort(itens.begin(), itens.end(), [](const TItemLeitura& a, const TItemLeitura& b) {
        return a.Linha != b.Linha ? a.Linha < b.Linha : a.P.x() < b.P.x();
    });
}

// Controls gathered under the widget they belong to (a scrolled content, a docked panel), in the
// order each widget was first met.
using TGruposControles = std::vector<std::pair<QWidget*, std::vector<QWidget*>>>;

void AcrescentarAoGrupo(TGruposControles& grupos, QWidget* dono, QWidget* controle) {
    auto g = std::find_if(grupos.begin(), grupos.end(),
                          [dono](const auto& par) { return par.first == dono; });
    if (g == grupos.end()) {
        grupos.push_back({dono, {}});
        g = grupos.end() - 1;
    }
    g->second.push_back(controle);
}

// Reading order: by line, then from the left. Lines go by the middle of each control's first
// line (its middle, or for a control taller than a line, such as a list, the middle of its top
// kAlturaLinha pixels): a control stands on the line of the line's first control when that
// middle lies within a few pixels of the first control's, or within half the smaller of the
// two heights (an edit in its field frame and the round button beside it; the edit and the
// calendar button of a date field). A scrolling area or a page is read where it stands, as one
// block, and its controls in the order of its content, wherever it is scrolled: a field below
// the visible part still comes before the button under the area.
void OrdenarLeitura(QWidget* raiz, const std::vector<QWidget*>& paradas,
                    std::vector<QWidget*>& saida) {
    constexpr int kAlturaLinha = 44;
    TGruposControles grupos;
    std::vector<TItemLeitura> itens;
    const auto acrescentar = [&](QWidget* w, bool parada, QWidget* conteudo) {
        for (TItemLeitura& i : itens)
            if (i.W == w) {
                i.Parada = i.Parada || parada;
                if (conteudo) i.Conteudo = conteudo;
                return;
            }
        const QPoint p = w->mapTo(raiz, QPoint(0, 0));
        const int altura = std::min(w->height(), kAlturaLinha);
        itens.push_back({w, parada, conteudo, p, altura, 2 * p.y() + altura, 0, 0});
    };
    for (QWidget* w : paradas) {
        QWidget* conteudo = nullptr;
        QWidget* bloco = BlocoDeLeitura(w, raiz, conteudo);
        if (!bloco) {
            acrescentar(w, true, nullptr);
            continue;
        }
        AcrescentarAoGrupo(grupos, conteudo, w);
        acrescentar(bloco, false, conteudo);
    }
    OrdenarPorLinhas(itens);
    for (const TItemLeitura& item : itens) {
        if (item.Parada) saida.push_back(item.W);
        if (!item.Conteudo) continue;
        auto g = std::find_if(grupos.begin(), grupos.end(),
                              [&item](const auto& par) { return par.first == item.Conteudo; });
        if (g != grupos.end()) OrdenarLeitura(item.Conteudo, g->second, saida);
    }
}

}  // namespace umarcafoco

std::vector<int> OrdemDeLeitura(const std::vector<QRect>& retangulos) {
    constexpr int kAlturaLinha = 44;
    std::vector<TItemLeitura> itens;
    itens.reserve(retangulos.size());
    for (std::size_t i = 0; i < retangulos.size(); ++i) {
        const QRect& r = retangulos[i];
        const int altura = std::min(r.height(), kAlturaLinha);
        itens.push_back({nullptr, true, nullptr, r.topLeft(), altura, 2 * r.y() + altura, 0,
                         static_cast<int>(i)});
    }
    OrdenarPorLinhas(itens);
    std::vector<int> ordem;
    ordem.reserve(itens.size());
    for (const TItemLeitura& item : itens)
        ordem.push_back(item.Indice);
    return ordem;
}

namespace umarcafoco {

// A page's own panel docked on the window like a drawer (the sale panel of Vendas) that holds
// the control; nullptr for none. Unlike a drawer it keeps no Tab round of its own (the list
// beside it is still worked in), but it reads as a column of its own, right of the page.
QWidget* PainelAcoplado(QWidget* w, QWidget* escopo) {
    for (QWidget* p = w->parentWidget(); p && p != escopo; p = p->parentWidget())
        if (MinimaPaginaDeclarada(p) > 0 && !qobject_cast<TPainelLateral*>(p)) return p;
    return nullptr;
}

std::vector<QWidget*> ParadasEmOrdem(QWidget* escopo) {
    std::vector<QWidget*> lista;
    TGruposControles acoplados;
    for (QWidget* w : escopo->findChildren<QWidget*>()) {
        if (!Tabulavel(w, escopo)) continue;
        QWidget* painel = PainelAcoplado(w, escopo);
        if (!painel) {
            lista.push_back(w);
            continue;
        }
        AcrescentarAoGrupo(acoplados, painel, w);
    }
    std::vector<QWidget*> ordem;
    ordem.reserve(lista.size());
    OrdenarLeitura(escopo, lista, ordem);
    // A docked panel spans the window's height beside the page: its controls come after the
    // window's others, top to bottom, as a drawer's do, and not the top one among the top
    // bar's.
    for (const auto& [painel, paradas] : acoplados)
        OrdenarLeitura(painel, paradas, ordem);
    return ordem;
}

}  // namespace umarcafoco

namespace umarcafoco {

// The drawer open on the window that Tab goes into after the window's last stop: the one
// stacked on top, with a stop to take the focus.
QWidget* GavetaParaEntrar(QWidget* janela) {
    QWidget* achada = nullptr;
    for (auto* g : janela->findChildren<TPainelLateral*>())
        if (g->isVisible() && EscopoTab(g) == janela && !CobertoPorGaveta(g) &&
            PrimeiroFocoDaGaveta(g))
            achada = g;
    return achada;
}

}  // namespace umarcafoco

QWidget* ProximoNaLeitura(QWidget* controle, bool adiante) {
    if (!controle) return nullptr;
    QWidget* escopo = EscopoTab(controle);
    const std::vector<QWidget*> ordem = ParadasEmOrdem(escopo);
    if (ordem.empty()) return nullptr;
    QWidget* atual = controle->focusProxy() ? controle->focusProxy() : controle;
    auto pos = std::find(ordem.begin(), ordem.end(), atual);
    const int n = static_cast<int>(ordem.size());
    if (pos == ordem.end()) return ordem[adiante ? 0 : n - 1];
    // An open drawer stands right of the page: Tab goes into it after the window's last stop
    // (a row chosen in a list beside it opened it with the focus left in the list), onto its
    // first stop in reading order, its header's, and then keeps to the drawer until it closes.
    if (adiante && pos == ordem.end() - 1 && escopo->isWindow())
        if (QWidget* gaveta = GavetaParaEntrar(escopo)) {
            const std::vector<QWidget*> daGaveta = ParadasEmOrdem(gaveta);
            if (!daGaveta.empty()) return daGaveta.front();
        }
    const int i = static_cast<int>(pos - ordem.begin());
    const int j = adiante ? (i + 1) % n : (i + n - 1) % n;
    return ordem[j];  // the control itself when it is its scope's only stop
}

}  // namespace ov
