/*
 * Gives borderless windows their title-bar behaviour. The constructor creates two or three
 * TBotaoJanela panels on the bar and filters the bar's resizes to keep them right-aligned. Through
 * the same event filter, presses on registered surfaces become window drags and double clicks
 * toggle maximise; a drag uses the window system's move when it offers one, otherwise it follows
 * the pointer by hand. Maximizado and the saved bounds live in this object, and the buttons read
 * Maximizado when painting their glyph. The file also holds the replaceable, mutex-guarded "today"
 * clock behind the Christmas-season test, and the loader for resource pictures.
 */
#include "widgets/ubarrajanela.h"

#include "widgets/upaleta.h"
#include "widgets/uraio.h"

#include <QEnterEvent>
#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <mutex>
#include <utility>

// The resources live in this static library: registering them by hand keeps the linker from
// dropping them.
static void RegistrarRecursos() {
    // A function-local static runs the registration once per process, and its initialisation is
    // thread-safe.
    static const bool feito = [] {
        Q_INIT_RESOURCE(natal);
        return true;
    }();
    (void)feito;
}

namespace ov {

namespace {

const QColor kHoverBotao = CorRGB(0x6DBAE6);

}  // namespace

// One window button: a panel with its glyph; the Tag is its kind.
class TBotaoJanela : public TPainel {
public:
    TBotaoJanela(QWidget* pai, TBarraJanela* barra, int tipo) : TPainel(pai), FBarra(barra) {
        Tag = tipo;
        setAttribute(Qt::WA_Hover, true);
        DefinirCor(CorRGB(paleta::Azul));
        // Clicks go back to the bar by Tag, so Tag must stay one of the TTipoBotao values.
        AoClicar = [this](TPainel*) { FBarra->AoClicarBotao(Tag); };
    }

protected:
    void enterEvent(QEnterEvent* evento) override {
        TPainel::enterEvent(evento);
        DefinirCor(Tag == TBarraJanela::tbFechar ? CorRGB(paleta::Vermelho) : kHoverBotao);
    }
    void leaveEvent(QEvent* evento) override {
        TPainel::leaveEvent(evento);
        DefinirCor(CorRGB(paleta::Azul));
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        PintarPainel(p);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        p.setBrush(Qt::NoBrush);
        const int cx = width() / 2, cy = height() / 2;
        switch (Tag) {
            case TBarraJanela::tbMinimizar:
                p.drawLine(QPointF(cx - 5, cy), QPointF(cx + 6, cy));
                break;
            case TBarraJanela::tbMaximizar:
                // The glyph reads the bar's state at paint time. AlternarMaximizar repaints every
                // button after flipping Maximizado, so the button switches between one square and
                // two overlapping squares.
                if (!FBarra->Maximizado) {
                    p.drawRect(QRectF(cx - 5, cy - 5, 11, 11));
                } else {
                    p.drawRect(QRectF(cx - 5, cy - 2, 8, 8));
                    const QPointF linha[] = {{qreal(cx - 2), qreal(cy - 2)},
                                             {qreal(cx - 2), qreal(cy - 5)},
                                             {qreal(cx + 6), qreal(cy - 5)},
                                             {qreal(cx + 6), qreal(cy + 3)},
                                             {qreal(cx + 3), qreal(cy + 3)}};
                    p.drawPolyline(linha, 5);
                }
                break;
            // Any other Tag, tbFechar included, draws the cross.
            default:
                p.drawLine(QPointF(cx - 5, cy - 5), QPointF(cx + 5, cy + 5));
                p.drawLine(QPointF(cx + 5, cy - 5), QPointF(cx - 5, cy + 5));
                break;
        }
    }

private:
    TBarraJanela* FBarra;
};

TBarraJanela::TBarraJanela(QWidget* form, bool comMaximizar, QWidget* barra)
    : QObject(form), FForm(form), FBarra(barra), FComMaximizar(comMaximizar) {
    // Without maximise the buttons are minimise then close, at indexes 0 and 1.
    FContagem = comMaximizar ? 3 : 2;
    const int tipos3[] = {tbMinimizar, tbMaximizar, tbFechar};
    const int tipos2[] = {tbMinimizar, tbFechar};
    for (int i = 0; i < FContagem; ++i) {
        auto* b = new TBotaoJanela(barra, this, comMaximizar ? tipos3[i] : tipos2[i]);
        b->resize(44, 30);
        AplicarRaio(b, 4);
        // Children created after their parent is already visible need an explicit show; otherwise
        // they appear along with the bar.
        if (barra->isVisible()) b->show();
        FBotoes[i] = b;
    }
    // The default takes the form's screen, falls back to the primary screen, and gives an empty
    // rectangle when there is none. AlternarMaximizar and ManterNaTela then leave the geometry
    // alone.
    ObterAreaTrabalho = [](QWidget* f) {
        QScreen* tela = f ? f->screen() : nullptr;
        if (!tela) tela = QGuiApplication::primaryScreen();
        return tela ? tela->availableGeometry() : QRect();
    };
    // The bar's resize events come through eventFilter, which calls Posicionar.
    barra->installEventFilter(this);
    Posicionar();
}

TBarraJanela::~TBarraJanela() {
    // QPointer yields null once the bar has already deleted a button, so only buttons still alive
    // are deleted here. They hold a raw pointer back to this object.
    for (auto& b : FBotoes)
        delete b.data();
}

TPainel* TBarraJanela::Botao(int i) const {
    // The i >= 3 test guards the fixed three-slot array whatever FContagem holds.
    if (i < 0 || i >= FContagem || i >= 3) return nullptr;
    return FBotoes[i];
}

void TBarraJanela::DefinirTopoBotoes(int y) {
    TopoBotoes = y;
    Posicionar();
}

void TBarraJanela::Posicionar() {
    if (!FBarra) return;
    // The buttons sit right-aligned at a 46-pixel pitch (44 wide plus 2 of gap), 4 pixels from the
    // edge. On an 800-wide bar with three buttons x starts at 800 - 138 - 4 = 658, giving 658, 704
    // and 750, and the last ends at 794.
    int x = FBarra->width() - FContagem * 46 - 4;
    for (int i = 0; i < FContagem; ++i, x += 46) {
        if (!FBotoes[i]) continue;
        FBotoes[i]->setGeometry(x, TopoBotoes, 44, 30);
        // Raising keeps the buttons above bar children added after them.
        FBotoes[i]->raise();
    }
}

void TBarraJanela::AlternarMaximizar() {
    if (Maximizado) {
        // Restoring uses the bounds saved by the last maximise.
        FForm->setGeometry(LimitesSalvos.ParaQRect());
        Maximizado = false;
    } else {
        // The bounds are saved before the geometry changes, so restoring returns to the window's
        // pre-maximise place.
        LimitesSalvos = TRetangulo::DeQRect(FForm->geometry());
        const QRect area = ObterAreaTrabalho ? ObterAreaTrabalho(FForm) : QRect();
        if (!area.isEmpty()) FForm->setGeometry(area);
        Maximizado = true;
    }
    for (int i = 0; i < FContagem; ++i)
        if (FBotoes[i]) FBotoes[i]->update();
}

void TBarraJanela::ManterNaTela() {
    const QRect area = ObterAreaTrabalho ? ObterAreaTrabalho(FForm) : QRect();
    if (area.isEmpty()) return;
    const QRect g = FForm->geometry();
    if (Maximizado) {
        if (g != area) FForm->setGeometry(area);
        return;
    }
    // For example, an area at y 0 with height 1040 and a form at y 900 with height 300 (bottom
    // 1200) moves the form to y 740. A form 1100 tall is set to y 0 with height 1040.
    const int baixoArea = area.y() + area.height();  // exclusive bottoms
    const int baixoForm = g.y() + g.height();
    if (baixoForm <= baixoArea) return;
    if (g.height() > area.height())
        FForm->setGeometry(g.x(), area.y(), g.width(), area.height());
    else
        FForm->move(g.x(), baixoArea - g.height());
}

void TBarraJanela::RegistrarArrasto(QWidget* controle) {
    if (!controle) return;
    // Only labels, panels and top-level windows get the filter, so edits and other controls keep
    // their own mouse handling.
    const bool aceito =
        qobject_cast<QLabel*>(controle) || qobject_cast<TPainel*>(controle) || controle->isWindow();
    if (aceito) controle->installEventFilter(this);
}

void TBarraJanela::AoClicarBotao(int tipo) {
    switch (tipo) {
        case tbMinimizar:
            FForm->showMinimized();
            break;
        case tbMaximizar:
            AlternarMaximizar();
            break;
        default:
            FForm->close();  // the form's own close handling runs
            break;
    }
}

void TBarraJanela::AoArrastar(QWidget* superficie, const QPointF& global) {
    // A maximised window does not drag; a double click restores it first.
    if (Maximizado) return;
    if (QWindow* janela = FForm->windowHandle()) {
        // When the system move starts, the window system carries the drag and the hand-made drag
        // is not armed.
        if (janela->startSystemMove()) return;
    }
    // The window system does not move windows for us: follow the pointer by hand until the
    // button is released.
    FSuperficieArrasto = superficie;
    FInicioArrasto = global.toPoint();
    FPosicaoInicial = FForm->pos();
}

bool TBarraJanela::eventFilter(QObject* objeto, QEvent* evento) {
    // Returning false lets the bar still handle its own resize.
    if (objeto == FBarra && evento->type() == QEvent::Resize) {
        Posicionar();
        return false;
    }
    auto* superficie = qobject_cast<QWidget*>(objeto);
    if (!superficie) return false;
    if (evento->type() == QEvent::MouseButtonPress ||
        evento->type() == QEvent::MouseButtonDblClick) {
        // A press a child ignored reaches its parent too: only presses on the surface itself
        // drag (a window button must not start a drag).
        auto* m = static_cast<QMouseEvent*>(evento);
        // childAt uses the surface's coordinates. A press that lands on a child, such as a button,
        // is left to that child even when it reaches the surface.
        if (superficie->childAt(m->position().toPoint())) return false;
    }
    switch (evento->type()) {
        case QEvent::MouseButtonPress: {
            auto* m = static_cast<QMouseEvent*>(evento);
            if (m->button() == Qt::LeftButton) AoArrastar(superficie, m->globalPosition());
            break;
        }
        case QEvent::MouseMove: {
            auto* m = static_cast<QMouseEvent*>(evento);
            // Only the surface that started the drag moves the form, and only while the left
            // button is held. The pointer's offset from the press point is added to the form's
            // start position: a press at (500, 10) with the form at (100, 50), then the pointer at
            // (530, 40), puts the form at (130, 80).
            if (FSuperficieArrasto == superficie && (m->buttons() & Qt::LeftButton))
                FForm->move(FPosicaoInicial + (m->globalPosition().toPoint() - FInicioArrasto));
            break;
        }
        case QEvent::MouseButtonRelease:
            if (FSuperficieArrasto == superficie) FSuperficieArrasto = nullptr;
            break;
        case QEvent::MouseButtonDblClick:
            // A double click drops any pending hand drag, so the moves that follow do not drag the
            // window just maximised or restored.
            FSuperficieArrasto = nullptr;
            if (FComMaximizar) AlternarMaximizar();
            break;
        default:
            break;
    }
    // Events are never consumed: the surfaces still get their presses and moves.
    return false;
}

// ---- season and resources -----------------------------------------------------------------

namespace {

// The mutex guards the clock function between the setter and its readers.
std::mutex gTravaRelogio;
TRelogioHoje gRelogio;

}  // namespace

void DefinirRelogioHoje(TRelogioHoje relogio) {
    std::lock_guard<std::mutex> guarda(gTravaRelogio);
    gRelogio = std::move(relogio);
}

QDate ObterHojeRelogio() {
    TRelogioHoje relogio;
    {
        std::lock_guard<std::mutex> guarda(gTravaRelogio);
        // The function is copied under the lock and called outside it, so a slow clock does not
        // hold the lock, and a clock that itself calls DefinirRelogioHoje does not deadlock.
        relogio = gRelogio;
    }
    // An empty function, as after DefinirRelogioHoje(nullptr), falls back to the computer's date.
    return relogio ? relogio() : QDate::currentDate();
}

bool EpocaDeNatal(const QDate& data) {
    if (!data.isValid()) return false;
    const int m = data.month(), d = data.day();
    // The year is ignored: 16 November and 6 January count, 15 November and 7 January do not, and
    // an invalid date is never the season.
    return (m == 11 && d >= 16) || m == 12 || (m == 1 && d <= 6);
}

bool EpocaDeNatal() {
    return EpocaDeNatal(ObterHojeRelogio());
}

bool CarregarImagemRecurso(QLabel* imagem, const QString& nome) {
    if (!imagem || nome.isEmpty()) return false;
    // The resources must be registered before the ":/" path can resolve.
    RegistrarRecursos();
    QFile arquivo(QStringLiteral(":/recursos/") + nome + QStringLiteral(".png"));
    if (!arquivo.open(QIODevice::ReadOnly)) return false;
    QImage figura;
    // The data is decoded explicitly as PNG; on any failure the label keeps the pixmap it had.
    if (!figura.loadFromData(arquivo.readAll(), "PNG") || figura.isNull()) return false;
    imagem->setPixmap(QPixmap::fromImage(figura));
    return true;
}

}  // namespace ov
