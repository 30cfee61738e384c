/*
 * Implements the kit's basic controls and the factories that build them: a rounded field frame
 * that draws a focus ring around its line edit, a hover button that can paint an icon beside or
 * instead of its caption, a round "new" button, two notice strips and a label that wraps with
 * joined hyphens. The field frame and the hover button derive from TPainel and keep their pill
 * radius across resizes through ReajustarRaioPilula. CriarCampo creates the frame first and the
 * QLineEdit inside it, then LigarAnelFoco installs the frame as the edit's event filter, so focus
 * changes drive the ring. CriarBotao may swap a long caption for a short one with EncurtarLegenda,
 * and the button's icon comes from matching the caption against ObterIconeBotao's ordered rules.
 */
#include "widgets/ucontroles.h"

#include "widgets/udesenho.h"
#include "widgets/uiconesvg.h"
#include "widgets/umarcafoco.h"
#include "widgets/upaleta.h"
#include "widgets/uraio.h"

#include <QEnterEvent>
#include <QEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QStyleOption>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace ov {

namespace {

// Frames and buttons keep a pill shape when their height changes: a radius that reached half
// the height follows the height, a smaller radius stays as it was. The Tag the last resize
// made a pill radius is remembered, so a pill that shrank and grows again is still a pill
// (the radius would otherwise only ever shrink); a Tag set by code in between is respected.
void ReajustarRaioPilula(TPainel& painel, int& tagPilula) {
    // A Tag outside 1..99 returns here, so such a panel is neither reshaped nor has its radius
    // applied again.
    if (painel.Tag < 1 || painel.Tag > 99) return;
    const int meia = painel.height() / 2;
    // Example: at height 38, meia is 19 and any Tag of 18 or more becomes 19. After a shrink to
    // height 20 sets Tag and tagPilula to 10, growing back to 38 finds Tag equal to tagPilula and
    // restores 19, while an unrelated Tag of 10 would stay 10.
    const bool pilula = (tagPilula != 0 && painel.Tag == tagPilula) || painel.Tag >= meia - 1;
    // A height of 0 or 1 gives meia 0, which would turn the pill into a square.
    if (pilula && meia >= 1) {
        // Capped at 99 so the next resize still passes the range check above.
        painel.Tag = std::min(meia, 99);
        tagPilula = painel.Tag;
    }
    AplicarRaio(&painel, painel.Tag);
}

// The ring colour of TAnelCampo, the hover fill of TBotaoNovo and the ink of TAvisoRede's icon and
// text.
const QColor kCorAnel = CorRGB(0x7CC0EC);
const QColor kCorAzulEscuro = CorRGB(0x1670A8);
const QColor kCorAmbar(180, 83, 9);

// ASCII-only lower case: accented capitals stay as they are, as the rules expect.
QString MinusculasAscii(const QString& texto) {
    // Only A to Z shift by 32: "Já Autorizei" becomes "já autorizei", while "É" stays upper case.
    QString r = texto;
    for (QChar& c : r) {
        const char16_t u = c.unicode();
        if (u >= u'A' && u <= u'Z') c = QChar(static_cast<char16_t>(u + 32));
    }
    return r;
}

}  // namespace

// ---- TAnelCampo ----------------------------------------------------------------------------

TAnelCampo::TAnelCampo(QWidget* pai) : TPainel(pai) {}

void TAnelCampo::resizeEvent(QResizeEvent* evento) {
    TPainel::resizeEvent(evento);
    // The base resize runs first so the radius is derived from the new height.
    ReajustarRaioPilula(*this, FTagPilula);
}

void TAnelCampo::paintEvent(QPaintEvent*) {
    QPainter p(this);
    PintarPainel(p);
    // Without focus only the plain panel is painted.
    if (!Focado) return;
    // The ring's corner diameter follows the radius: Tag 19 gives 34, and Tag 5 gives 6, raised to
    // the minimum of 12.
    const int elipse = std::max(12, 2 * Tag - 4);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(kCorAnel, 2));
    p.setBrush(Qt::NoBrush);
    // A 2-pixel ring whose outer edge lies one pixel inside the frame.
    const QRectF geo = RetanguloGdi(TRetangulo{1, 1, width() - 1, height() - 1}, 2);
    // Capped at half the ring's shorter side, so a very thin frame still gets a valid rounded
    // rectangle.
    const qreal raio = std::min<qreal>(elipse / 2.0, std::min(geo.width(), geo.height()) / 2);
    p.drawRoundedRect(geo, raio, raio);
}

bool TAnelCampo::eventFilter(QObject* objeto, QEvent* evento) {
    // Only focus changes of a QLineEdit whose direct parent is this frame change the ring; every
    // other event passes untouched.
    if (evento->type() == QEvent::FocusIn || evento->type() == QEvent::FocusOut) {
        auto* edit = qobject_cast<QLineEdit*>(objeto);
        if (edit && edit->parentWidget() == this) {
            Focado = evento->type() == QEvent::FocusIn;
            update();
            // A text longer than the edit stays scrolled to where the cursor last was: a name
            // picked from a list or typed to its end would show its first letters cut. Left for
            // another control, the field shows its text from the start again (as the edit drops
            // its selection then); a pop-up or another window keep the place to come back to.
            const Qt::FocusReason motivo = static_cast<QFocusEvent*>(evento)->reason();
            if (!Focado && motivo != Qt::PopupFocusReason && motivo != Qt::ActiveWindowFocusReason)
                edit->setCursorPosition(0);
        }
    }
    // Returning false lets the edit handle its focus events itself.
    return false;
}

// ---- TBotaoHover ---------------------------------------------------------------------------

TBotaoHover::TBotaoHover(QWidget* pai) : TPainel(pai) {
    // Asks Qt to repaint the button when the pointer enters and leaves it.
    setAttribute(Qt::WA_Hover, true);
}

void TBotaoHover::resizeEvent(QResizeEvent* evento) {
    TPainel::resizeEvent(evento);
    ReajustarRaioPilula(*this, FTagPilula);
}

void TBotaoHover::enterEvent(QEnterEvent* evento) {
    TPainel::enterEvent(evento);
    // The colour at entry is saved for the leave, and the hover shade is computed afresh from it,
    // so a colour changed while the pointer was away is followed.
    CorNormal = Cor();
    CorHover = CalcularCorHover(Cor());
    EmHover = true;
    DefinirCor(CorHover);
    // An icon-only button shows its caption as a tool tip at once, not after Qt's delay.
    if (FSoIcone) MostrarDicaJa(this);
}

void TBotaoHover::leaveEvent(QEvent* evento) {
    TPainel::leaveEvent(evento);
    // A colour set by code while the pointer was over the button is kept.
    if (EmHover && Cor() == CorHover) DefinirCor(CorNormal);
    EmHover = false;
}

void TBotaoHover::DefinirSoIcone(bool soIcone) {
    if (soIcone == FSoIcone) return;
    FSoIcone = soIcone;
    // Leaving icon-only mode clears the tool tip whatever set it.
    setToolTip(soIcone ? Legenda() : QString());
    update();
}

void TBotaoHover::DefinirIconeCompacto(std::string_view icone) {
    // The compact icon is drawn only in icon-only mode, so only then is a repaint needed.
    if (icone == FIconeCompacto) return;
    FIconeCompacto = std::string(icone);
    if (FSoIcone) update();
}

void TBotaoHover::paintEvent(QPaintEvent*) {
    QPainter p(this);
    std::string icone;
    // Icon-only buttons always look up an icon; others only while enabled and at least 28 tall. A
    // caption no rule matches gives an empty name and the panel's own paint.
    if (FSoIcone || (isEnabled() && height() >= 28)) icone = ObterIconeBotao(Legenda());
    if (icone.empty()) {
        PintarPainel(p);
        return;
    }
    if (FSoIcone) {
        if (!FIconeCompacto.empty()) icone = FIconeCompacto;
        // 45% of the height, clamped to 14..20: height 38 gives 17, height 28 gives 12, raised to
        // 14.
        const int s = std::clamp(height() * 45 / 100, 14, 20);
        PintarFundoArredondado(p, *this, Cor());
        DesenharIconeSvg(p, width() / 2, height() / 2, 2.2, Cor(), CorFonte(), icone, s);
        return;
    }
    p.setFont(font());
    const int tw = LarguraTexto(p, Legenda());
    const int s = std::clamp(height() * 45 / 100, 14, 20);
    // Icon, a 7-pixel gap and the caption need 8 pixels of padding on each side, otherwise the
    // panel paints its caption alone. Example: an 80-pixel caption with a 17-pixel icon needs a
    // width of at least 120.
    if (width() - 16 < tw + s + 7) {
        PintarPainel(p);
        return;
    }
    PintarFundoArredondado(p, *this, Cor());
    // x0 centres the whole icon, gap and caption group across the width.
    const int x0 = (width() - s - tw - 7) / 2;
    DesenharIconeSvg(p, x0 + s / 2, height() / 2, 2.2, Cor(), CorFonte(), icone, s);
    p.setFont(font());
    p.setPen(CorFonte());
    p.setBrush(Qt::NoBrush);
    const int ah = AlturaTexto(p);
    // The caption box is vertically centred on the font's height.
    p.drawText(QRect(x0 + s + 7, height() / 2 - ah / 2, tw + 4, ah),
               Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, Legenda());
}

void MostrarDicaJa(QWidget* controle) {
    // A control with no tool tip shows nothing.
    if (!controle || controle->toolTip().isEmpty()) return;
    // Placed 4 pixels below the control's bottom edge, mapped to screen coordinates.
    QToolTip::showText(controle->mapToGlobal(QPoint(0, controle->height() + 4)),
                       controle->toolTip(), controle);
}

// ---- TBotaoNovo ----------------------------------------------------------------------------

TBotaoNovo::TBotaoNovo(QWidget* pai) : TPainel(pai) {
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover, true);
    // paintEvent fills its whole rectangle first, so Qt need not clear the background.
    setAttribute(Qt::WA_OpaquePaintEvent, true);
}

void TBotaoNovo::enterEvent(QEnterEvent* evento) {
    EmHover = true;
    update();
    TPainel::enterEvent(evento);
    MostrarDicaJa(this);
}

void TBotaoNovo::leaveEvent(QEvent* evento) {
    EmHover = false;
    update();
    TPainel::leaveEvent(evento);
}

void TBotaoNovo::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The corners outside the circle take the fill of the nearest coloured ancestor.
    p.fillRect(rect(), CorDoControle(parentWidget()));
    const int w = width();
    const int h = height();
    // The circle's diameter is the shorter side, centred in the longer one.
    const int s = std::min(w, h);
    const QColor cor = EmHover ? kCorAzulEscuro : CorRGB(paleta::Azul);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(cor);
    p.drawEllipse(QRectF((w - s) / 2.0, (h - s) / 2.0, s, s));
    p.setRenderHint(QPainter::Antialiasing, false);
    // Antialiasing is off for the two 16×2 bars of the plus sign, so their edges stay on whole
    // pixels.
    p.fillRect(QRect(w / 2 - 8, h / 2 - 1, 16, 2), Qt::white);
    p.fillRect(QRect(w / 2 - 1, h / 2 - 8, 2, 16), Qt::white);
}

// ---- TAvisoRede / TAvisoAtencao --------------------------------------------------------------

TAvisoRede::TAvisoRede(QWidget* pai) : QWidget(pai) {
    resize(460, 28);
    setAttribute(Qt::WA_OpaquePaintEvent, true);
}

void TAvisoRede::DefinirTexto(const QString& texto) {
    // An unchanged text skips the repaint.
    if (texto == FTexto) return;
    FTexto = texto;
    update();
}

int TAvisoRede::LarguraIdeal() const {
    // 30 is where paintEvent starts the text, after the 24-pixel icon cell; the font must match
    // the UsarFonte call in paintEvent, or the width will not fit the drawn text.
    return 30 + QFontMetrics(FonteKit(13, 2)).horizontalAdvance(FTexto) + 2;
}

void TAvisoRede::DefinirClicavel(int modo) {
    if (modo == FModo) return;
    FModo = modo;
    // Mode 1 makes the strip a tab stop and clickable by key, and paintEvent draws an arrow
    // instead of the struck-through arcs.
    DeclararParadaTab(this, FModo == 1);
    update();
}

void TAvisoRede::keyPressEvent(QKeyEvent* evento) {
    // Keys act only in mode 1, with a handler and a click key; any other key goes to QWidget.
    if (FModo != 1 || !AoClicar || !TeclaDeClique(evento)) {
        QWidget::keyPressEvent(evento);
        return;
    }
    evento->accept();
    AoClicar(this);
}

void TAvisoRede::mouseReleaseEvent(QMouseEvent* evento) {
    QWidget::mouseReleaseEvent(evento);
    // A left-button release inside the strip calls the handler in any mode, not only in mode 1.
    if (evento->button() == Qt::LeftButton && rect().contains(evento->position().toPoint()) &&
        AoClicar)
        AoClicar(this);
}

void TAvisoRede::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QColor fundo = CorDoControle(parentWidget());
    p.fillRect(rect(), fundo);

    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    // The icon sits in a 24×24 cell centred vertically, and the clip keeps its strokes inside that
    // cell.
    p.translate(0, (height() - 24) / 2);
    p.setClipRect(QRect(0, 0, 24, 24));
    p.setBrush(Qt::NoBrush);
    QPen tinta(kCorAmbar, 2);
    tinta.setCapStyle(Qt::FlatCap);
    p.setPen(tinta);
    if (FModo == 1) {
        p.drawLine(QPointF(12, 20), QPointF(12, 5));
        const QPointF seta[] = {{5, 12}, {12, 5}, {19, 12}};
        p.drawPolyline(seta, 3);
    } else {
        for (const double r : {4.5, 9.0, 13.5}) {
            // Upper quarter of the circle around (12, 19), from 45 to 135 degrees.
            p.drawArc(QRectF(12 - r, 19 - r, 2 * r, 2 * r), 45 * 16, 90 * 16);
        }
        p.setPen(Qt::NoPen);
        p.setBrush(kCorAmbar);
        p.drawEllipse(QRectF(11, 18, 3, 3));
        p.setBrush(Qt::NoBrush);
        // The diagonal is first drawn 5 pixels wide in the background colour to cut a gap through
        // the arcs, then 2 pixels wide in amber over it.
        p.setPen(QPen(fundo, 5));
        p.drawLine(QPointF(3, 3), QPointF(22, 22));
        p.setPen(tinta);
        p.drawLine(QPointF(3, 3), QPointF(22, 22));
    }
    p.restore();

    UsarFonte(p, 13, 2, kCorAmbar);
    EscreverTextoAlinhado(p, TRetangulo{30, 0, width(), height()}, FTexto, TAlinhamento::Esquerda,
                          true);
}

TAvisoAtencao::TAvisoAtencao(QWidget* pai) : QWidget(pai) {
    resize(400, 26);
    setAttribute(Qt::WA_OpaquePaintEvent, true);
}

void TAvisoAtencao::DefinirTexto(const QString& texto) {
    // Unlike TAvisoRede, an unchanged text still repaints.
    FTexto = texto;
    update();
}

void TAvisoAtencao::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), CorDoControle(parentWidget()));

    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.translate(0, (height() - 24) / 2);
    p.setClipRect(QRect(0, 0, 24, 24));
    const QColor amarelo = CorRGB(0xFFB900);
    QPen borda(amarelo, 2);
    borda.setJoinStyle(Qt::MiterJoin);
    p.setPen(borda);
    p.setBrush(amarelo);
    // A filled triangle holding a black bar and dot, drawn in the same centred 24×24 cell as
    // TAvisoRede's icon.
    const QPointF triangulo[] = {{12, 7}, {19, 19}, {5, 19}};
    p.drawPolygon(triangulo, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawRect(QRectF(11, 11, 2, 4));
    p.drawEllipse(QRectF(11, 16, 2, 2));
    p.restore();

    UsarFonte(p, 14, 2, Qt::black);
    // The text starts at 28 pixels, just after the icon cell.
    EscreverTextoAlinhado(p, TRetangulo{28, 0, width(), height()}, FTexto, TAlinhamento::Esquerda,
                          true);
}

// ---- colours and factories ------------------------------------------------------------------

QColor CorDoControle(const QWidget* controle) {
    // Walks up from the control: a TPainel with a valid colour answers with it, one without a fill
    // passes to its parent, and the first non-TPainel answers with its palette background.
    for (const QWidget* w = controle; w; w = w->parentWidget()) {
        if (const auto* painel = qobject_cast<const TPainel*>(w)) {
            if (painel->Cor().isValid()) return painel->Cor().toRgb();
            continue;  // a panel without fill shows its parent
        }
        return w->palette().color(w->backgroundRole()).toRgb();
    }
    // Reached for a null control or a chain of panels without fill.
    return QColor(Qt::white);
}

QColor CorDeFundoCampo(const QWidget* pai) {
    if (!pai) return QColor(Qt::white);
    // A field on a white background gets pale blue, any other background a white field, so the
    // field always differs from its surroundings.
    return CorDoControle(pai) == QColor(Qt::white) ? CorRGB(paleta::AzulPalido) : QColor(Qt::white);
}

void DefinirCorEdit(QLineEdit* edit, const QColor& cor) {
    if (!edit) return;
    QPalette pal = edit->palette();
    // Base and Window are both set so the edit's text area matches the ring's fill around it.
    pal.setColor(QPalette::Base, cor);
    pal.setColor(QPalette::Window, cor);
    edit->setPalette(pal);
    edit->update();
}

QLineEdit* CriarCampo(QWidget* pai, int esquerda, int topo, int largura, bool alinharDireita) {
    auto* anel = new TAnelCampo(pai);
    anel->DefinirCor(CorDeFundoCampo(pai));
    // The frame is 38 tall with radius 19, half its height, so ReajustarRaioPilula keeps it a pill
    // on resize.
    anel->setGeometry(esquerda, topo, largura, 38);
    DefinirRaio(anel, 19);

    auto* edit = new QLineEdit(anel);
    edit->setFrame(false);
    DefinirCorEdit(edit, anel->Cor());
    QPalette pal = edit->palette();
    pal.setColor(QPalette::Text, Qt::black);
    edit->setPalette(pal);
    // Inset 12 pixels on both sides so the text clears the rounded ends.
    edit->setGeometry(12, 9, largura - 24, 22);
    edit->setFont(FonteKit(16));
    edit->setTextMargins(0, 0, 0, 0);
    if (alinharDireita) edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // A child created after its parent is shown stays hidden until shown.
    if (pai && pai->isVisible()) anel->show();
    // Must come after the edit is parented to the frame; LigarAnelFoco does nothing for an edit
    // with another parent.
    LigarAnelFoco(edit);
    return edit;
}

void LigarAnelFoco(QLineEdit* edit) {
    if (!edit) return;
    // Only an edit whose direct parent is a TAnelCampo is linked.
    if (auto* anel = qobject_cast<TAnelCampo*>(edit->parentWidget())) {
        edit->installEventFilter(anel);  // installing again only moves it to the front
        DeclararFocoProprio(edit);       // the ring turns blue while the field has the focus
    }
}

namespace ucontroles {

// Paints its edit, while it has no focus and its text does not fit, with the text shortened in
// its middle; the edit paints itself otherwise.
class TEncurtaNoMeio : public QObject {
public:
    // Parented to the edit, so the filter is deleted with it.
    explicit TEncurtaNoMeio(QLineEdit* edit) : QObject(edit), FEdit(edit) {}

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        // Only paint events of its own edit while unfocused; with the focus the edit paints itself
        // so the cursor and selection show.
        if (objeto != FEdit || evento->type() != QEvent::Paint || FEdit->hasFocus()) return false;
        const QMargins margens = FEdit->textMargins();
        // The text area is the contents minus the text margins, narrowed by 2 pixels on each side.
        const QRect area = FEdit->contentsRect().marginsRemoved(margens).adjusted(2, 0, -2, 0);
        const QFontMetrics fm(FEdit->font());
        // A text that fits is left to Qt's own paint.
        if (fm.horizontalAdvance(FEdit->text()) <= area.width()) return false;
        QPainter p(FEdit);
        p.fillRect(FEdit->rect(), FEdit->palette().color(QPalette::Base));
        p.setFont(FEdit->font());
        p.setPen(FEdit->palette().color(QPalette::Text));
        p.drawText(area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   fm.elidedText(FEdit->text(), Qt::ElideMiddle, area.width()));
        // True stops QLineEdit's own paint, since the background and the shortened text are
        // already drawn.
        return true;
    }

private:
    QLineEdit* FEdit;
};

}  // namespace ucontroles

void EncurtarNoMeioSemFoco(QLineEdit* edit) {
    if (!edit) return;
    edit->installEventFilter(new ucontroles::TEncurtaNoMeio(edit));
}

std::string LerCampoAparado(const QLineEdit* edit) {
    // Leading and trailing whitespace is dropped before the UTF-8 conversion.
    return ParaUtf8(edit->text().trimmed());
}

void AjustarFonteCampo(QLineEdit* edit, int tamanho) {
    if (!edit) return;
    QFont f = edit->font();
    // The pixel size is at least 1.
    f.setPixelSize(std::max(1, tamanho));
    edit->setFont(f);
    if (QWidget* pai = edit->parentWidget()) {
        // The edit becomes size + 5 tall, centred in its parent and one pixel lower. Example: size
        // 16 in a 38-tall frame gives height 21 and top (38 − 21) / 2 + 1 = 9.
        edit->setGeometry(edit->x(), (pai->height() - (tamanho + 5)) / 2 + 1, edit->width(),
                          tamanho + 5);
    }
}

void DefinirCorTexto(QWidget* controle, const QColor& cor) {
    QPalette pal = controle->palette();
    pal.setColor(QPalette::WindowText, cor);
    controle->setPalette(pal);
}

namespace ucontroles {

// The kit's label. While it wraps a plain text with a hyphen inside a word, it measures and
// paints the text with that word held whole (JuntarHifens); otherwise it is Qt's label. The
// text it keeps stays the caller's: only the line breaks differ.
class TTextoLivre : public QLabel {
public:
    using QLabel::QLabel;

    int heightForWidth(int largura) const override {
        const QLabel* m = Medida();
        return m ? m->heightForWidth(largura) : QLabel::heightForWidth(largura);
    }
    QSize sizeHint() const override {
        const QLabel* m = Medida();
        return m ? m->sizeHint() : QLabel::sizeHint();
    }
    QSize minimumSizeHint() const override {
        const QLabel* m = Medida();
        return m ? m->minimumSizeHint() : QLabel::minimumSizeHint();
    }

    // The text as drawn, or a null string while that is text() itself.
    QString TextoJunto() const {
        // A label without wrapping, showing a pixmap, or holding rich text (declared or detected)
        // is left to QLabel.
        if (!wordWrap() || !pixmap().isNull() || textFormat() == Qt::RichText ||
            (textFormat() == Qt::AutoText && Qt::mightBeRichText(text())))
            return {};
        QString junto = JuntarHifens(text());
        // A joined text of the same length as text() is treated as unchanged, and the null string
        // sends callers to QLabel's path.
        return junto.size() == text().size() ? QString() : junto;
    }

protected:
    void paintEvent(QPaintEvent* evento) override {
        const QString junto = TextoJunto();
        if (junto.isNull()) {
            QLabel::paintEvent(evento);
            return;
        }
        // As Qt's label paints a plain text: inside the margins and the indent, aligned.
        QPainter p(this);
        drawFrame(&p);
        // The margin applies inside the contents rectangle, as for QLabel.
        QRect r = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
        const Qt::Alignment alinhamento = QStyle::visualAlignment(layoutDirection(), alignment());
        int recuo = indent();
        // A negative indent on a framed label becomes half the width of an "x".
        if (recuo < 0 && frameWidth() > 0)
            recuo = fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2;
        if (recuo > 0) {
            if (alinhamento & Qt::AlignLeft) r.setLeft(r.left() + recuo);
            if (alinhamento & Qt::AlignRight) r.setRight(r.right() - recuo);
            if (alinhamento & Qt::AlignTop) r.setTop(r.top() + recuo);
            if (alinhamento & Qt::AlignBottom) r.setBottom(r.bottom() - recuo);
        }
        QStyleOption opcao;
        opcao.initFrom(this);
        // TextWordWrap is added so the joined text wraps inside r.
        style()->drawItemText(&p, r, static_cast<int>(alinhamento) | Qt::TextWordWrap,
                              opcao.palette, isEnabled(), junto, foregroundRole());
    }

private:
    // A label like this one holding the text as drawn, for Qt's own measures; null while the
    // text is drawn as it is.
    const QLabel* Medida() const {
        const QString junto = TextoJunto();
        if (junto.isNull()) return nullptr;
        // The measuring label is created on first use and never shown; the member is mutable
        // because the const measures create it.
        if (!FMedida) FMedida = std::make_unique<QLabel>();
        // Every property that affects measuring is copied on each call, so the measures follow the
        // label's current settings.
        FMedida->setFont(font());
        FMedida->setContentsMargins(contentsMargins());
        FMedida->setMargin(margin());
        FMedida->setIndent(indent());
        FMedida->setAlignment(alignment());
        FMedida->setMaximumSize(maximumSize());
        FMedida->setTextFormat(Qt::PlainText);
        FMedida->setWordWrap(true);
        FMedida->setText(junto);
        return FMedida.get();
    }

    mutable std::unique_ptr<QLabel> FMedida;
};

}  // namespace ucontroles

QString TextoDesenhado(const QLabel* rotulo) {
    if (!rotulo) return {};
    // Only a TTextoLivre can draw a text other than text(); any other label returns text().
    if (auto* livre = dynamic_cast<const ucontroles::TTextoLivre*>(rotulo)) {
        QString junto = livre->TextoJunto();
        if (!junto.isNull()) return junto;
    }
    return rotulo->text();
}

QLabel* CriarTextoLivre(QWidget* pai, int tamanho, bool negrito, const QColor& cor, bool quebra) {
    auto* rotulo = new ucontroles::TTextoLivre(pai);
    // Plain text, so markup-like captions are never read as rich text.
    rotulo->setTextFormat(Qt::PlainText);
    rotulo->setWordWrap(quebra);
    // Weight 2 for bold, 0 otherwise.
    rotulo->setFont(FonteKit(tamanho, negrito ? 2 : 0));
    if (cor.isValid()) DefinirCorTexto(rotulo, cor);
    // The label paints no background of its own, so its parent shows behind the text.
    rotulo->setAttribute(Qt::WA_TranslucentBackground, true);
    return rotulo;
}

QLabel* CriarTextoLivre(QWidget* pai, const QRect& lugar, int tamanho, bool negrito,
                        const QColor& cor, bool quebra) {
    QLabel* rotulo = CriarTextoLivre(pai, tamanho, negrito, cor, quebra);
    rotulo->setGeometry(lugar);
    return rotulo;
}

QLabel* CriarRotulo(QWidget* pai, int esquerda, int topo, int largura, const QString& legenda) {
    // A caption label: 18 pixels tall, bold 13, one line.
    QLabel* rotulo = CriarTextoLivre(pai, QRect(esquerda, topo, largura, 18), 13, true,
                                     CorRGB(paleta::Texto), false);
    rotulo->setText(legenda);
    if (pai && pai->isVisible()) rotulo->show();
    return rotulo;
}

TBotaoHover* CriarBotao(QWidget* pai, int esquerda, int topo, int largura, int altura,
                        const QString& legenda, const QColor& fundo, const QColor& corFonte,
                        std::function<void(TPainel*)> aoClicar) {
    auto* botao = new TBotaoHover(pai);
    // An invalid colour stays invalid; a valid one is made RGB so it compares with the palette
    // colour below.
    const QColor cor = fundo.isValid() ? fundo.toRgb() : fundo;
    // A pale blue fill becomes the selection blue; any other colour is used as given.
    botao->DefinirCor(cor == CorRGB(paleta::AzulPalido) ? CorRGB(paleta::AzulSelecao) : fundo);
    botao->setGeometry(esquerda, topo, largura, altura);
    const QString curta = EncurtarLegenda(legenda);
    // The short caption is kept only when the button is tall enough for an icon and the short
    // caption has one; otherwise the full caption stays.
    botao->DefinirLegenda(altura >= 28 && !ObterIconeBotao(curta).empty() ? curta : legenda);
    botao->setFont(FonteKit(16, 2));
    botao->DefinirCorFonte(corFonte);
    botao->setCursor(Qt::PointingHandCursor);
    botao->AoClicar = std::move(aoClicar);
    // Half the height makes the button a pill.
    DefinirRaio(botao, altura / 2);
    if (pai && pai->isVisible()) botao->show();
    return botao;
}

TBotaoNovo* CriarBotaoNovo(QWidget* pai, int esquerda, int topo, int tamanho, const QString& texto,
                           std::function<void(TPainel*)> aoClicar) {
    auto* botao = new TBotaoNovo(pai);
    botao->setGeometry(esquerda, topo, tamanho, tamanho);
    botao->setToolTip(texto);
    botao->AoClicar = std::move(aoClicar);
    if (pai && pai->isVisible()) botao->show();
    return botao;
}

QColor CalcularCorHover(const QColor& cor) {
    const QColor c = cor.isValid() ? cor.toRgb() : QColor(Qt::black);
    const int r = c.red(), g = c.green(), b = c.blue();
    // Light colours (average above 200) move 22% toward a fixed blue, darker ones drop to 80%.
    // Example: white gives (210, 234, 248), (100, 50, 0) gives (80, 40, 0), and an invalid colour
    // counts as black.
    if ((r + g + b) / 3 > 200) {
        // Integer division truncates toward zero, as the shade is defined.
        auto mover = [](int v, int alvo) { return v + (alvo - v) * 22 / 100; };
        return QColor(mover(r, 46), mover(g, 156), mover(b, 219));
    }
    return QColor(r * 80 / 100, g * 80 / 100, b * 80 / 100);
}

std::string ObterIconeBotao(const QString& legenda) {
    // A caption of zero or one character gets no icon.
    if (legenda.size() <= 1) return {};
    // Lower-cased so a rule matches whatever the case of A to Z.
    const QString t = MinusculasAscii(legenda);
    enum Teste { Comeca, Contem };
    struct Regra {
        Teste Tipo;
        std::initializer_list<const char16_t*> Chaves;
        std::string_view Icone;
    };
    // The first matching rule wins, so order matters: "Marcar como pago" hits "marcar como" before
    // "marcar", "Enviar no WhatsApp" hits "whatsapp" before "enviar", and "Imprimir / salvar em
    // PDF" gets the printer, not the disk.
    static const Regra regras[] = {
        {Comeca, {u"sugest"}, icones::Lampada},
        {Contem, {u"whatsapp"}, icones::Balao},
        {Contem, {u"imprimir"}, icones::Impressora},
        {Comeca, {u"salvar", u"guardar"}, icones::Disquete},
        {Contem, {u"pdf", u"danfe"}, icones::Documento},
        {Contem, {u"pix"}, icones::Losangos},
        {Contem, {u"boleto"}, icones::CodigoBarras},
        {Comeca, {u"copiar"}, icones::Folhas},
        {Comeca, {u"voltar", u"vendas"}, icones::SetaEsquerda},
        {Comeca, {u"excluir"}, icones::Lixeira},
        {Comeca, {u"cancelar", u"desistir", u"descartar"}, icones::Xis},
        {Comeca, {u"fechar"}, icones::Xis},
        {Comeca, {u"confirmar", u"finalizar", u"marcar como"}, icones::Visto},
        {Comeca, {u"já autorizei", u"ligar todos"}, icones::Visto},
        {Comeca, {u"marcar"}, icones::CaixaMarcada},
        {Comeca, {u"buscar"}, icones::Lupa},
        {Comeca, {u"atualizar", u"tentar", u"reabrir"}, icones::SetasCirculares},
        {Comeca, {u"enviar"}, icones::Aviao},
        {Comeca, {u"mandar"}, icones::Aviao},
        {Comeca, {u"conectar"}, icones::Elo},
        {Comeca, {u"importar", u"subir"}, icones::BandejaSubir},
        {Comeca, {u"baixar"}, icones::BandejaBaixar},
        {Comeca, {u"nov", u"adicionar", u"criar"}, icones::Mais},
        {Comeca, {u"cadastrar", u"iniciar"}, icones::Mais},
        {Comeca, {u"emitir"}, icones::Recibo},
        {Comeca, {u"mostrar mais"}, icones::ChevronBaixo},
        {Comeca, {u"configura"}, icones::Controles},
        {Comeca, {u"pausar"}, icones::Pausa},
        {Comeca, {u"hoje"}, icones::Calendario},
        {Comeca, {u"dar entrada"}, icones::Caixa},
        {Comeca, {u"escolher", u"foto"}, icones::Imagem},
        {Comeca, {u"linha do tempo"}, icones::Relogio},
        {Contem, {u"promoção"}, icones::Etiqueta},
        {Comeca, {u"pagar"}, icones::Cartao},
        {Comeca, {u"vovoru ridi", u"comprar"}, icones::Carrinho},
    };
    for (const auto& regra : regras) {
        for (const char16_t* chave : regra.Chaves) {
            const QString k = QString::fromUtf16(chave);
            // Comeca tests the start of the caption, Contem any position.
            const bool casou = regra.Tipo == Comeca ? t.startsWith(k) : t.contains(k);
            if (casou) return std::string(regra.Icone);
        }
    }
    return {};
}

QString EncurtarLegenda(const QString& legenda) {
    // Only whole captions match exactly; a near variant is not shortened.
    static const std::pair<const char16_t*, const char16_t*> tabela[] = {
        {u"Abrir DANFE (imprimir ou salvar em PDF)", u"DANFE"},
        {u"Abrir PDF para imprimir", u"Abrir PDF"},
        {u"Completar NCM pelo código de barras", u"Completar NCM"},
        {u"Enviar para a balança agora", u"Enviar à balança"},
        {u"Imprimir / salvar em PDF", u"Imprimir"},
        {u"Imprimir etiqueta de teste", u"Etiqueta de teste"},
        {u"Imprimir só as alteradas", u"Só as alteradas"},
        {u"Reimprimir última leva", u"Reimprimir"},
        {u"Imprimir\u2026", u"Imprimir"},
        {u"Salvar horários no iFood", u"Salvar horários"},
        {u"Baixar lista para compra", u"Baixar lista"},
        {u"\u2039  Voltar às compras", u"Voltar"},
        {u"\u2039  Voltar", u"Voltar"},
        {u"\u2039  Vendas", u"Vendas"},
        {u"Linha do tempo  \u203A", u"Linha do tempo"},
        {u"Linha do tempo da carteira  \u203A", u"Linha do tempo"},
        {u"Mostrar mais vendas", u"Mostrar mais"},
        {u"Chegou: escolher a mesa", u"Escolher mesa"},
        {u"Confirmar a reserva", u"Confirmar"},
        {u"Enviar no WhatsApp", u"WhatsApp"},
        {u"Mandar no WhatsApp", u"WhatsApp"},
        {u"Escolher foto\u2026", u"Foto"},
        {u"Escolher\u2026", u"Escolher"},
        {u"+  Cadastrar fornecedor novo", u"Novo fornecedor"},
        {u"+  Iniciar compra", u"Iniciar compra"},
        {u"+  Nova embalagem (caixa, meia caixa, saco\u2026)", u"Nova embalagem"},
        {u"+ Nova categoria", u"Nova categoria"},
        {u"Abrir a Vovoru Ridi", u"Vovoru Ridi"},
    };
    for (const auto& [longa, curta] : tabela) {
        if (legenda == QString::fromUtf16(longa)) return QString::fromUtf16(curta);
    }
    // Any other caption beginning "+ " loses that prefix and surrounding spaces: "+ Cliente"
    // becomes "Cliente".
    if (legenda.startsWith(QLatin1String("+ "))) return legenda.mid(2).trimmed();
    // All other captions come back unchanged.
    return legenda;
}

}  // namespace ov
