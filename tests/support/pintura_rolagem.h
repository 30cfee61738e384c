// Scrolling as the user does, and what the window shows afterwards.
//
// Qt scrolls a box by moving the pixels already in the window's backing store and repainting
// only what comes into view, so a box that repaints too little leaves stale pixels behind (a
// band of the page's background across a card, a control that does not come back). A fresh
// paint of the window, as a screenshot of a scene or the layout check sees it, shows none of
// that: the check compares the backing store, painted bit by bit as the window went, with a
// fresh paint of the window in the same state.
#pragma once

#include "widgets/ubarrarolagem.h"
#include "widgets/uconferelayout.h"
#include "widgets/udesenho.h"
#include "widgets/ufolha.h"
#include "widgets/ulistamod.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QBackingStore>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QStringList>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

namespace ov::teste {

inline constexpr int kToleranciaCanal = 4;

// Where what the window shows over area (in the window's coordinates) differs from a fresh
// paint of the window: empty when they agree. A pixel differs when a channel is more than 4
// apart: a translucent edge blended once more over itself differs by a unit or two, which no
// eye sees; what a scroll leaves stale (a band of another colour) differs by far more.
inline QString DiferencaPintura(QWidget* janela, const QRect& area) {
    QBackingStore* loja = janela->backingStore();
    auto* mostrada = loja ? dynamic_cast<QImage*>(loja->paintDevice()) : nullptr;
    if (!mostrada || mostrada->isNull()) return QStringLiteral("the window has no raster image");
    const QRect r = area & janela->rect() & mostrada->rect();
    if (r.isEmpty()) return {};
    const QImage vista = mostrada->copy(r).convertToFormat(QImage::Format_RGB32);
    const QImage nova = janela->grab(r).toImage().convertToFormat(QImage::Format_RGB32);
    if (nova.size() != vista.size()) return QStringLiteral("the fresh paint has another size");
    for (int y = 0; y < vista.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(vista.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(nova.constScanLine(y));
        for (int x = 0; x < vista.width(); ++x)
            if (std::abs(qRed(a[x]) - qRed(b[x])) > kToleranciaCanal ||
                std::abs(qGreen(a[x]) - qGreen(b[x])) > kToleranciaCanal ||
                std::abs(qBlue(a[x]) - qBlue(b[x])) > kToleranciaCanal) {
                const QPoint p = r.topLeft() + QPoint(x, y);
                return QStringLiteral("(%1,%2) shows %3 where a fresh paint has %4, on %5")
                    .arg(p.x())
                    .arg(p.y())
                    .arg(QColor(a[x]).name(), QColor(b[x]).name(),
                         DescreverControle(janela->childAt(p)));
            }
    }
    return {};
}

// Lets the window run what a scroll posted (repaints, a box's new cut) and then waits, up to
// a second, until what it shows over area agrees with a fresh paint; the last difference when
// it never does.
inline QString EsperarPinturaAssentada(QWidget* janela, const QRect& area) {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    QString diferenca;
    const bool certa = QTest::qWaitFor(
        [&] {
            diferenca = DiferencaPintura(janela, area);
            return diferenca.isEmpty();
        },
        1000);
    return certa ? QString() : diferenca;
}

// A box that scrolls, as the check drives it: where the wheel turns, the bar whose thumb is
// dragged, and the box's position.
struct TCaixaRolavel {
    QWidget* Caixa = nullptr;  // named in the report
    QWidget* Roda = nullptr;   // takes the wheel
    QWidget* Barra = nullptr;  // its thumb is dragged; none: the position is set as keys would
    QRect Area;                // the box and its bar, in the window's coordinates
    std::function<int()> Posicao;
    std::function<int()> Maximo;
    std::function<void(int)> Definir;
    std::function<QRect()> Polegar;  // in Barra's coordinates; empty when nothing scrolls
};

// The boxes with something to scroll: the scroll areas (with the kit's bar beside them, if
// any), the sheets (TFolha) and the kit's lists (TCustomListView), each drawing its own bar.
inline std::vector<TCaixaRolavel> CaixasRolaveis(QWidget* janela) {
    std::vector<TCaixaRolavel> caixas;
    const auto naJanela = [janela](const QWidget* w) {
        return QRect(w->mapTo(janela, QPoint(0, 0)), w->size());
    };
    for (QAbstractScrollArea* area : janela->findChildren<QAbstractScrollArea*>()) {
        QScrollBar* barra = area->verticalScrollBar();
        if (!area->isVisibleTo(janela) || barra->maximum() <= barra->minimum()) continue;
        TCaixaRolavel c;
        c.Caixa = area;
        c.Roda = area->viewport();
        c.Area = naJanela(area);
        c.Posicao = [barra] { return barra->value(); };
        c.Maximo = [barra] { return barra->maximum(); };
        c.Definir = [barra](int v) { barra->setValue(v); };
        for (TBarraRolagem* kit : janela->findChildren<TBarraRolagem*>())
            if (kit->Rolagem() == area && kit->isVisibleTo(janela)) {
                c.Barra = kit;
                c.Area |= naJanela(kit);
                c.Polegar = [kit, area] {
                    TEntradaPolegar e;
                    e.AlturaConteudo = kit->Rolagem()->widget() ? kit->Rolagem()->widget()->height() : 0;
                    e.AlturaVisivel = area->viewport()->height();
                    e.Posicao = area->verticalScrollBar()->value();
                    e.AlturaBarra = kit->height();
                    e.LarguraBarra = kit->width();
                    const TPolegar t = CalcularPolegar(e);
                    return t.Existe ? t.Retangulo : QRect();
                };
            }
        caixas.push_back(c);
    }
    const auto propria = [&](auto* w) {
        if (!w->isVisibleTo(janela) || w->RolagemMaxima() <= 0) return;
        TCaixaRolavel c;
        c.Caixa = c.Roda = c.Barra = w;
        c.Area = naJanela(w);
        c.Posicao = [w] { return w->Rolagem(); };
        c.Maximo = [w] { return w->RolagemMaxima(); };
        c.Definir = [w](int v) { w->DefinirRolagem(v); };
        c.Polegar = [w] {
            TRetangulo r;
            return w->RetanguloBarra(r) ? r.ParaQRect() : QRect();
        };
        caixas.push_back(c);
    };
    for (TFolha* f : janela->findChildren<TFolha*>())
        propria(f);
    for (TCustomListView* l : janela->findChildren<TCustomListView*>())
        propria(l);
    return caixas;
}

// Notches of the kit's bar from the top to the end and back, over the box: each moves it
// from two thirds of the lines a notch scrolls (unless it reaches an end) to two and a half
// times those lines (never more than the box less a row), and up rests where down rested.
// Steps of 37 and 155 px, and places up that down had passed, read as a wheel that slips.
// Empty when so, else what went wrong. The box is left at the top.
inline QString ConferirPassosDaRoda(const TCaixaRolavel& c) {
    auto* kit = qobject_cast<TBarraRolagem*>(c.Barra);
    // An open pop-up (a combo's list) keeps the wheel to itself, as Qt does.
    if (!kit || c.Maximo() <= 0 || QApplication::activePopupWidget()) return {};
    const QScrollArea* area = kit->Rolagem();
    const int linhas = QApplication::wheelScrollLines() * area->verticalScrollBar()->singleStep();
    const int altura = area->viewport()->height();
    const int menor = std::min(linhas, altura - kLinhaRolagem) * 2 / 3;
    const int maior = std::min(linhas * 5 / 2, altura - kLinhaRolagem);
    c.Definir(0);
    std::vector<int> lugares[2];
    for (const int sentido : {1, -1}) {
        for (int i = 0; i < 200 && c.Posicao() != (sentido > 0 ? c.Maximo() : 0); ++i) {
            const int antes = c.Posicao();
            const QPointF p(c.Roda->width() / 2.0, c.Roda->height() / 2.0);
            QWheelEvent e(p, c.Roda->mapToGlobal(p), QPoint(), QPoint(0, -120 * sentido),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(c.Roda, &e);
            const int agora = c.Posicao();
            const int passo = (agora - antes) * sentido;
            const bool ponta = agora == 0 || agora == c.Maximo();
            if (passo <= 0 || passo > maior || (passo < menor && !ponta))
                return QStringLiteral("%1: a notch %2 from %3 went to %4 (a notch scrolls %5 px)")
                    .arg(DescreverControle(c.Caixa), sentido > 0 ? QStringLiteral("down")
                                                                 : QStringLiteral("up"))
                    .arg(antes)
                    .arg(agora)
                    .arg(linhas);
            lugares[sentido > 0 ? 0 : 1].push_back(antes);
        }
    }
    // Notches down started at 0, a, b, ...; up at the end, ..., b, a: the places between the
    // ends, both ways.
    if (!lugares[0].empty()) lugares[0].erase(lugares[0].begin());
    std::vector<int> subindo(lugares[1].rbegin(), lugares[1].rend());
    if (!subindo.empty()) subindo.pop_back();
    if (lugares[0] != subindo) {
        QStringList baixo, cima;
        for (const int p : lugares[0]) baixo << QString::number(p);
        for (const int p : subindo) cima << QString::number(p);
        return QStringLiteral("%1: notches down rest at %2, up at %3")
            .arg(DescreverControle(c.Caixa), baixo.join(' '), cima.join(' '));
    }
    return {};
}

// Scrolls every box of the window that has something to scroll, by the wheel (over the box,
// then over its bar) and by dragging its bar, one notch or one drag step at a time as a user
// does, and after each step compares what the window shows over the box and its bar with a
// fresh paint; a notch must move the box, and one of the kit's bar rest where what its cut
// leaves out at an edge is a row at most. One line per box that showed wrong (at the first
// step that did), naming the box, the step, the position and the first wrong pixel. Each box
// goes back to where it stood.
inline QStringList ConferirPinturaAoRolar(QWidget* janela) {
    QStringList defeitos;
    for (const TCaixaRolavel& c : CaixasRolaveis(janela)) {
        const int inicio = c.Posicao();
        QString falha;
        const auto conferir = [&](const QString& passo) {
            if (!falha.isEmpty()) return;
            const QString d = EsperarPinturaAssentada(janela, c.Area);
            if (!d.isEmpty())
                falha = QStringLiteral("%1 scrolled by %2 to %3: %4")
                            .arg(DescreverControle(c.Caixa), passo)
                            .arg(c.Posicao())
                            .arg(d);
        };
        // A notch of the kit's bar rests where the band its cut leaves out at an edge is a row
        // of controls at most: a taller one, the cards' fill with nothing on it or a card's
        // title left out over the edge, reads as nothing more to come.
        const auto conferirFaixa = [&](const QString& passo) {
            auto* kit = qobject_cast<TBarraRolagem*>(c.Barra);
            if (!falha.isEmpty() || !kit || c.Posicao() <= 0 || c.Posicao() >= c.Maximo()) return;
            const QWidget* vp = kit->Rolagem()->viewport();
            const TRecorteRolagem r = RecorteRolagem(vp, kit->Rolagem()->widget());
            const int faixa = std::max(r.Topo, vp->height() - r.Fundo);
            if (faixa > kLinhaRolagem)
                falha = QStringLiteral("%1 scrolled by %2 to %3 leaves out a band of %4 px")
                            .arg(DescreverControle(c.Caixa), passo)
                            .arg(c.Posicao())
                            .arg(faixa);
        };
        // Notches over the box, or over its bar (its thumb when it has one), which moves it
        // as the box does.
        const auto roda = [&](int notches, bool naBarra) {
            const int delta = notches > 0 ? -120 : 120;  // a notch down turns the wheel back
            QWidget* alvo = naBarra && c.Barra ? c.Barra : c.Roda;
            for (int i = 0; i < std::abs(notches) && falha.isEmpty(); ++i) {
                const QRect polegar = naBarra && c.Polegar ? c.Polegar() : QRect();
                const QPointF p = polegar.isEmpty()
                                      ? QPointF(alvo->width() / 2.0, alvo->height() / 2.0)
                                      : QPointF(polegar.center());
                const int antes = c.Posicao();
                QWheelEvent e(p, alvo->mapToGlobal(p), QPoint(), QPoint(0, delta), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
                QApplication::sendEvent(alvo, &e);
                const QString passo =
                    QStringLiteral("the wheel (notch %1%2)")
                        .arg(notches > 0 ? i + 1 : -i - 1)
                        .arg(naBarra ? QStringLiteral(" over its bar") : QString());
                // An open pop-up (a combo's list) keeps the wheel to itself, as Qt does.
                if (c.Posicao() == antes && antes != (notches > 0 ? c.Maximo() : 0) &&
                    !QApplication::activePopupWidget() && falha.isEmpty())
                    falha = QStringLiteral("%1: %2 moved nothing from %3")
                                .arg(DescreverControle(c.Caixa), passo)
                                .arg(antes);
                conferir(passo);
                conferirFaixa(passo);
            }
        };
        // The thumb dragged in three steps to a share of its track (0 the top, 1 the bottom).
        const auto arrastar = [&](double fracao) {
            if (!falha.isEmpty()) return;
            const QRect polegar = c.Polegar ? c.Polegar() : QRect();
            if (!c.Barra || polegar.isEmpty()) {
                const int alvo = static_cast<int>(fracao * c.Maximo());
                for (int i = 1; i <= 3; ++i) {
                    c.Definir(c.Posicao() + (alvo - c.Posicao()) / (4 - i));
                    conferir(QStringLiteral("its position"));
                }
                return;
            }
            const auto mouse = [&c](QEvent::Type tipo, const QPoint& p) {
                QMouseEvent m(tipo, p, c.Barra->mapToGlobal(p),
                              tipo == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                              tipo == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                              Qt::NoModifier);
                QApplication::sendEvent(c.Barra, &m);
            };
            const QPoint pega = polegar.center();
            const int livre = std::max(0, c.Barra->height() - 8 - polegar.height());
            const int destino = 4 + static_cast<int>(fracao * livre) + polegar.height() / 2;
            mouse(QEvent::MouseButtonPress, pega);
            for (int i = 1; i <= 3; ++i) {
                mouse(QEvent::MouseMove, QPoint(pega.x(), pega.y() + (destino - pega.y()) * i / 3));
                conferir(QStringLiteral("a drag of its bar"));
            }
            mouse(QEvent::MouseButtonRelease, QPoint(pega.x(), destino));
        };
        roda(3, false);
        arrastar(0.5);
        arrastar(1.0);
        roda(-2, true);
        arrastar(0.0);
        if (falha.isEmpty()) falha = ConferirPassosDaRoda(c);
        if (!falha.isEmpty()) defeitos << falha;
        c.Definir(inicio);
        EsperarPinturaAssentada(janela, c.Area);
    }
    return defeitos;
}

}  // namespace ov::teste
