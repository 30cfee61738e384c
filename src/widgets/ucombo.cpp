/*
 * Implements the drop-down box and its pop-up. TListaTextos calls AoMudar after each change, and
 * the box uses it to clamp its index. A release inside the box (or Space, F4, Alt+Down) opens a
 * TPopupCombo placed by CalcularGeometriaListaCombo, holding a frame, a white panel and a
 * TListView filled with the entries. A click or Enter in the list goes through EscolherDaLista,
 * which closes the pop-up before reporting a different index through AoMudar. Every close goes
 * through FecharLista, which clears FPopup and FLista before hiding, so the pop-up's hideEvent
 * does not close it a second time.
 */
#include "widgets/ucombo.h"

#include "widgets/ubarrarolagem.h"
#include "widgets/ulistamod.h"
#include "widgets/umarcafoco.h"
#include "widgets/upaleta.h"
#include "widgets/uraio.h"

#include <QEnterEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>

namespace ov {

namespace ucombo {
// The box's text runs from 12 to this many pixels short of its right edge (the arrow's room).
constexpr int kReservaSeta = 32;
}  // namespace ucombo

// --- TListaTextos ----------------------------------------------------------------------------

void TListaTextos::Mudou() {
    // Nothing is reported while no callback is set.
    if (AoMudar) AoMudar();
}

void TListaTextos::Add(const QString& texto) {
    FTextos.append(texto);
    Mudou();
}

void TListaTextos::Insert(int indice, const QString& texto) {
    // An index out of range inserts at an end: 10 on three entries appends, -2 inserts first.
    FTextos.insert(std::clamp<qsizetype>(indice, 0, FTextos.size()), texto);
    Mudou();
}

void TListaTextos::Delete(int indice) {
    // An index out of range changes nothing and reports nothing.
    if (indice < 0 || indice >= Count()) return;
    FTextos.removeAt(indice);
    Mudou();
}

void TListaTextos::Clear() {
    FTextos.clear();
    Mudou();
}

void TListaTextos::Assign(const QStringList& textos) {
    FTextos = textos;
    // The whole list is replaced with a single notification.
    Mudou();
}

namespace {
// Around an entry's text in the pop-up: the frame and margins (14) and the cell's own padding.
constexpr int kFolgaTextosLista = 14 + 28;
}  // namespace

// --- Geometry --------------------------------------------------------------------------------

TGeometriaListaCombo CalcularGeometriaListaCombo(int quantidade, const QPoint& canto, int largura,
                                                 int altura, const QRect& areaTrabalho,
                                                 int larguraTextos) {
    TGeometriaListaCombo g;
    // Example: 12 entries give 8 rows, a 272 px list and a 292 px window; 0 entries give an empty
    // list.
    g.Linhas = std::clamp(quantidade, 0, 8);
    g.AlturaLista = g.Linhas * 34;
    // The 20 px hold the frame and padding that AbrirLista lays around the list.
    const int alturaJanela = g.AlturaLista + 20;
    QPoint p = canto + QPoint(0, altura + 4);
    const int fimArea = areaTrabalho.top() + areaTrabalho.height();
    // Example: work area 0..1040, box at y 900 and 40 high, 8 rows: below it would end at 944 +
    // 292 = 1236, past 1040, so it opens at 900 - 292 - 4 = 604.
    if (fimArea < p.y() + alturaJanela) {
        p = canto + QPoint(0, -alturaJanela - 4);
        g.Acima = true;
    }
    // Never narrower than the box, and wider only up to the work area: a 200 px box with 350 px of
    // text gives 350.
    const int w = std::max(largura, std::min(larguraTextos, areaTrabalho.width()));
    // Only a window wider than the box is moved, clamped between the area's left edge and its
    // right edge minus the width.
    if (w > largura)
        p.setX(std::max(areaTrabalho.left(),
                        std::min(p.x(), areaTrabalho.left() + areaTrabalho.width() - w)));
    g.Janela = QRect(p.x(), p.y(), w, alturaJanela);
    return g;
}

// --- The pop-up ------------------------------------------------------------------------------

class TPopupCombo : public QWidget {
public:
    explicit TPopupCombo(TComboModerno* combo)
        : QWidget(combo, Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint),
          FCombo(combo) {
        // Closing must not delete the pop-up: FecharLista schedules its deletion itself.
        setAttribute(Qt::WA_DeleteOnClose, false);
        QPalette paleta = palette();
        paleta.setColor(QPalette::Window, Qt::white);
        setPalette(paleta);
        setAutoFillBackground(true);
    }

protected:
    void mousePressEvent(QMouseEvent* evento) override {
        // A Qt::Popup window also receives presses outside itself while it is open; those close
        // it.
        if (!rect().contains(evento->position().toPoint())) {
            // A press on the box itself only closes the list: it must not reach the box
            // again after the pop-up is gone, or the box would open the list anew.
            if (FCombo) {
                const QPoint noCombo = FCombo->mapFromGlobal(evento->globalPosition().toPoint());
                if (FCombo->rect().contains(noCombo)) {
                    // Stops Qt from replaying this press to the box once the pop-up is gone.
                    setAttribute(Qt::WA_NoMouseReplay);
                    // Platforms that still hand the press on to the box give it the same
                    // time stamp: the box ignores that one press.
                    FCombo->FCarimboFechamento = evento->timestamp();
                    FCombo->FTemCarimbo = true;
                }
                // A press anywhere outside closes the list, on the box or not.
                FCombo->FecharLista();
            } else {
                // With the box already gone there is only the window to hide.
                hide();
            }
            evento->accept();
            return;
        }
        QWidget::mousePressEvent(evento);
    }

    void keyPressEvent(QKeyEvent* evento) override {
        int tecla = evento->key();
        // AoTeclaLista sets the key to 0 for Esc and Enter; those are consumed here, and any other
        // key goes on to QWidget.
        if (FCombo) FCombo->AoTeclaLista(tecla);
        if (tecla == 0) {
            evento->accept();
            return;
        }
        QWidget::keyPressEvent(evento);
    }

    void hideEvent(QHideEvent* evento) override {
        QWidget::hideEvent(evento);
        // Losing activation (a click elsewhere, another window) closes the list.
        if (FCombo && FCombo->FPopup == this) FCombo->FecharLista();
    }

private:
    QPointer<TComboModerno> FCombo;
};

// --- TComboModerno ---------------------------------------------------------------------------

TComboModerno::TComboModerno(QWidget* pai) : TPainel(pai) {
    // Every change to the entries goes through ItensMudaram, which keeps the index in range.
    Items.AoMudar = [this] { ItensMudaram(); };
    DefinirCor(FCorFundo);
    setCursor(Qt::PointingHandCursor);
    setFont(FonteKit(16));
    setAttribute(Qt::WA_Hover, true);
    DeclararParadaTab(this);
}

TComboModerno::~TComboModerno() {
    Items.AoMudar = nullptr;
    // FPopup is cleared before the delete so the pop-up's hideEvent, which still finds the box,
    // does not call FecharLista.
    if (FPopup) {
        QWidget* popup = FPopup;
        FPopup = nullptr;
        FLista = nullptr;
        delete popup;
    }
}

QWidget* TComboModerno::Popup() const {
    return FPopup.data();
}

void TComboModerno::ItensMudaram() {
    // Only the upper end is clamped: removing entries moves the index to the last one, and an
    // empty list gives -1.
    if (FItemIndex >= Items.Count()) FItemIndex = Items.Count() - 1;
    update();
}

void TComboModerno::DefinirIndice(int indice) {
    // Example: 5 on three entries gives 2; on no entries, -1.
    FItemIndex = std::clamp(indice, -1, Items.Count() - 1);
    update();
}

QString TComboModerno::ObterTexto() const {
    if (FItemIndex < 0 || FItemIndex >= Items.Count()) return {};
    return Items[FItemIndex];
}

void TComboModerno::DefinirCorFundo(const QColor& cor) {
    FCorFundo = cor;
    DefinirCor(cor);
    update();
}

void TComboModerno::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int w = width();
    const int h = height();
    // The hover fill is kept while the list is open, marking the box that owns it.
    QColor preenchimento = (FEmHover || FPopup) ? CorRGB(0xEEF4F9) : FCorFundo;
    const QColor atras = ObterCorDoPai(this);
    // A white box on a white page would not be seen: it is drawn pale blue there.
    if (preenchimento == QColor(Qt::white) && atras == QColor(Qt::white))
        preenchimento = CorRGB(paleta::AzulPalido);
    // The corners outside the pill take the parent's colour.
    p.fillRect(rect(), atras);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(preenchimento);
    // A radius of half the height gives the round ends.
    p.drawRoundedRect(RetanguloGdi({0, 0, w, h}), h / 2.0, h / 2.0);

    p.setFont(FonteKit(16));
    p.setPen(Qt::black);
    p.setBrush(Qt::NoBrush);
    const int alturaTexto = AlturaTexto(p);
    p.save();
    p.setClipRect(rect());
    // The text stops short of the arrow: a long item is shortened rather than run into it.
    const int larguraTexto = std::max(0, w - 12 - ucombo::kReservaSeta);
    // Example: a box 200 wide leaves 200 - 12 - 32 = 156 px for the text, centred vertically.
    p.drawText(QRect(12, (h - alturaTexto) / 2, larguraTexto, alturaTexto),
               Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
               p.fontMetrics().elidedText(ObterTexto(), Qt::ElideRight, larguraTexto));
    p.restore();

    QPen caneta(CorRGB(paleta::Azul), 2);
    caneta.setCapStyle(Qt::RoundCap);
    caneta.setJoinStyle(Qt::RoundJoin);
    p.setPen(caneta);
    // The chevron, 10 px wide and 5 high, sits 15..25 px from the right edge, inside the room
    // reserved for it.
    const QPointF chevron[] = {
        {w - 25.0, h / 2 - 2.0}, {w - 20.0, h / 2 + 3.0}, {w - 15.0, h / 2 - 2.0}};
    p.drawPolyline(chevron, 3);
}

void TComboModerno::mousePressEvent(QMouseEvent* evento) {
    // A press with the time stamp the pop-up stored is the one that just closed the list; it is
    // not counted, so its release does not reopen it. Either way the stamp serves for this one
    // press only.
    const bool repetido = FTemCarimbo && evento->timestamp() == FCarimboFechamento;
    FTemCarimbo = false;
    if (evento->button() == Qt::LeftButton) FPressionado = !repetido;
    QWidget::mousePressEvent(evento);
}

void TComboModerno::mouseReleaseEvent(QMouseEvent* evento) {
    // A click needs a left press and release both on the box; leaving it before the release
    // cancels.
    const bool clicou = FPressionado && evento->button() == Qt::LeftButton &&
                        rect().contains(evento->position().toPoint());
    FPressionado = false;
    QWidget::mouseReleaseEvent(evento);
    if (clicou) AlternarLista();
}

void TComboModerno::keyPressEvent(QKeyEvent* evento) {
    const bool abrir = (evento->key() == Qt::Key_Space && TeclaDeClique(evento)) ||
                       (evento->key() == Qt::Key_F4 && evento->modifiers() == Qt::NoModifier) ||
                       (evento->key() == Qt::Key_Down && evento->modifiers() == Qt::AltModifier);
    if (!abrir) {
        TPainel::keyPressEvent(evento);
        return;
    }
    evento->accept();
    // Keys only open the list; an open list stays open.
    if (!FPopup) AbrirLista();
}

void TComboModerno::enterEvent(QEnterEvent* evento) {
    FEmHover = true;
    update();
    QWidget::enterEvent(evento);
}

void TComboModerno::leaveEvent(QEvent* evento) {
    FEmHover = false;
    update();
    QWidget::leaveEvent(evento);
}

void TComboModerno::AlternarLista() {
    if (FPopup)
        FecharLista();
    else
        AbrirLista();
}

void TComboModerno::AbrirLista() {
    // With no entries nothing opens.
    if (Items.Count() == 0) return;
    const QPoint canto = mapToGlobal(QPoint(0, 0));
    // The screen where the list would appear below the box, else the box's own screen, else an
    // area large enough that nothing is clamped.
    QScreen* tela = QGuiApplication::screenAt(canto + QPoint(0, height() + 4));
    if (!tela) tela = screen();
    const QRect area = tela ? tela->availableGeometry() : QRect(0, 0, 1 << 20, 1 << 20);
    // The list is as wide as its longest entry needs, so that none is cut short in it (the
    // box itself may show its choice shortened).
    const QFontMetrics fm(FonteKit(16));
    int larguraTextos = 0;
    for (const QString& texto : Items.Textos())
        larguraTextos = std::max(larguraTextos, fm.horizontalAdvance(texto));
    // The margin is added only when some text has width, plus the scroll bar's width when more
    // than 8 entries must scroll.
    if (larguraTextos > 0)
        larguraTextos += kFolgaTextosLista + (Items.Count() > 8 ? kLarguraBarraRolagem : 0);
    const TGeometriaListaCombo g =
        CalcularGeometriaListaCombo(Items.Count(), canto, width(), height(), area, larguraTextos);
    const int w = g.Janela.width();

    // Parented to the box yet a Popup window of its own.
    auto* popup = new TPopupCombo(this);
    popup->setGeometry(g.Janela);

    auto* moldura = new TPainel(popup);
    moldura->DefinirCor(CorRGB(0xC8DCE8));
    moldura->setGeometry(0, 0, w, g.Janela.height());
    auto* branco = new TPainel(moldura);
    branco->DefinirCor(Qt::white);
    // Inset 1 px so the frame's colour shows as a border; AlturaLista + 18 is the window's height
    // less 2.
    branco->setGeometry(1, 1, w - 2, g.AlturaLista + 18);

    auto* lista = new TListView(branco);
    // Inset 6 px in the white panel; the single column takes the list's full width.
    lista->setGeometry(6, 6, w - 14, g.AlturaLista + 6);
    lista->AlturaCabecalho = 0;
    lista->AlturaLinha = 34;
    lista->setFont(FonteKit(16));
    lista->Columns.Add()->SetWidth(w - 14);
    lista->Items.BeginUpdate();
    for (const QString& texto : Items.Textos())
        lista->Items.Add()->Caption = texto;
    lista->Items.EndUpdate();
    lista->SetItemIndex(FItemIndex);
    lista->MostrarLinha(FItemIndex);
    // A click chooses whatever row is the list's current one.
    lista->OnClick = [this](TCustomListView*) { EscolherDaLista(); };
    lista->OnKeyDown = [this](TCustomListView*, int& tecla, Qt::KeyboardModifiers) {
        AoTeclaLista(tecla);
    };

    // Stored before show so hideEvent can recognise its own pop-up.
    FPopup = popup;
    FLista = lista;
    popup->show();
    DefinirRaio(moldura, 10);
    DefinirRaio(branco, 9);
    ArredondarJanela(popup, 10);
    // The list takes the keys, so Esc and Enter reach AoTeclaLista through OnKeyDown.
    lista->setFocus(Qt::PopupFocusReason);
    update();
}

void TComboModerno::FecharLista() {
    if (!FPopup) return;
    QWidget* popup = FPopup;
    // Cleared before hide: the hide runs TPopupCombo::hideEvent, which then finds FPopup no longer
    // itself and does nothing.
    FPopup = nullptr;
    FLista = nullptr;
    popup->hide();
    // The pop-up may be in the middle of handling the event that closes it.
    popup->deleteLater();
    // Repaints the box with the rest or hover fill.
    update();
}

void TComboModerno::EscolherDaLista() {
    // Read before FecharLista clears FLista.
    const int escolhido = FLista ? FLista->ItemIndex() : -1;
    FecharLista();
    // No choice, or the same entry, reports nothing.
    if (escolhido < 0 || escolhido == FItemIndex) return;
    FItemIndex = escolhido;
    update();
    // Reported after the pop-up has closed and the index is stored, so the callback reads the new
    // text.
    if (AoMudar) AoMudar(this);
}

void TComboModerno::AoTeclaLista(int& tecla) {
    if (tecla == Qt::Key_Escape) {
        FecharLista();
        // A key set to 0 is consumed; TPopupCombo accepts it without passing it on.
        tecla = 0;
    } else if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
        EscolherDaLista();
        tecla = 0;
    }
}

}  // namespace ov
