/*
 * Shows the update pop-up card as a hidden child widget. Mostrar sets a deadline 30 seconds ahead
 * on the replaceable clock Agora and starts a 250 ms timer; each tick repaints the countdown and
 * the bar until the deadline passes, and then the card hides itself. Each paint records the two
 * button rectangles, and the mouse handlers hit-test against them through ZonaPopAtualiza. The
 * pointer position FPonto decides which button is darkened for hover. Close hides the card; update
 * hides it first and then calls AoAtualizar.
 */
#include "shell/upopatualiza.h"

#include "widgets/uconferelayout.h"

#include "core/udatahora.h"
#include "widgets/upaleta.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace ov {

namespace {

bool Contem(const TRetangulo& r, const QPoint& p) {
    // Half-open test: the right and bottom edges are outside, so for {460, 22, 498, 60} the point
    // x = 498 misses.
    return p.x() >= r.Esquerda && p.x() < r.Direita && p.y() >= r.Topo && p.y() < r.Baixo;
}

// A filled rounded rectangle over the GDI-style rectangle, with an optional one-pixel border
// drawn inside it.
void Arredondado(QPainter& p, const TRetangulo& r, qreal raio, const QColor& fundo,
                 const QColor& borda = clNone) {
    p.save();
    p.setBrush(fundo);
    if (borda.isValid() && borda != fundo) {
        p.setPen(QPen(borda, 1));
        p.drawRoundedRect(RetanguloGdi(r, 1), raio - 0.5, raio - 0.5);
    } else {
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(RetanguloGdi(r), raio, raio);
    }
    p.restore();
}

}  // namespace

int ZonaPopAtualiza(const QPoint& ponto, const TRetangulo& atualizar, const TRetangulo& fechar) {
    // The update button is tested first, so a point inside both rectangles counts as 1.
    if (Contem(atualizar, ponto)) return 1;
    if (Contem(fechar, ponto)) return 2;
    return 0;
}

int SegundosRestantes(std::int64_t restante) {
    // Rounds up: 1 ms left shows 1 s, 29001 ms shows 30 s, and zero or negative shows 0.
    return static_cast<int>((std::max<std::int64_t>(restante, 0) + 999) / 1000);
}

double FracaoRestante(std::int64_t restante) {
    // Clamped to 0..1; for example 15000 ms gives 0.5, and anything over 30000 gives 1.
    return std::min(static_cast<double>(std::max<std::int64_t>(restante, 0)) /
                        static_cast<double>(kPrazoPopAtualiza),
                    1.0);
}

QString TextoContagem(std::int64_t restante) {
    return QStringLiteral("Fecha sozinho em %1 s").arg(SegundosRestantes(restante));
}

namespace upopatualiza {

QColor EscurecerCor(const QColor& cor) {
    // For example a channel of 200 becomes 170. Alpha is not carried over, so the result is
    // opaque.
    const auto canal = [](int c) { return static_cast<int>(c * 0.85); };
    return QColor(canal(cor.red()), canal(cor.green()), canal(cor.blue()));
}

}  // namespace upopatualiza

using upopatualiza::EscurecerCor;

TPopAtualiza::TPopAtualiza(QWidget* pai) : QWidget(pai) {
    // Defaults to the program's millisecond tick.
    Agora = TiquesMs;
    setMouseTracking(true);
    // It floats over the page on purpose.
    DeclararSobreposicao(this);
    resize(kLarguraPopAtualiza, kAlturaPopAtualiza);
    FTimer = new QTimer(this);
    FTimer->setInterval(kIntervaloPopAtualiza);
    connect(FTimer, &QTimer::timeout, this, [this] { AoTimer(); });
    hide();
}

std::int64_t TPopAtualiza::Restante() const {
    // A zero deadline means the card is hidden, so the clock is not read.
    if (FPrazo == 0) return 0;
    return std::max<std::int64_t>(FPrazo - Agora(), 0);
}

int TPopAtualiza::ZonaEm(const QPoint& ponto) const {
    return ZonaPopAtualiza(ponto, FAtualizar, FFechar);
}

void TPopAtualiza::Mostrar(const QString& versao) {
    FVersao = versao;
    // Calling this again while the card is shown pushes the deadline a full 30 seconds on.
    FPrazo = Agora() + kPrazoPopAtualiza;
    Centralizar();
    show();
    raise();
    FTimer->start();
    update();
}

void TPopAtualiza::Esconder() {
    FTimer->stop();
    // Clearing the deadline makes Restante and Prazo report 0 while hidden.
    FPrazo = 0;
    hide();
}

void TPopAtualiza::Centralizar() {
    QWidget* pai = parentWidget();
    if (!pai) return;
    // Not clamped: a parent smaller than 524×324 gives negative offsets.
    move((pai->width() - width()) / 2, (pai->height() - height()) / 2);
}

void TPopAtualiza::AoTimer() {
    // Uses >=, so a tick landing exactly on the deadline closes the card; earlier ticks only
    // repaint to advance the countdown.
    if (Agora() >= FPrazo)
        Esconder();
    else
        update();
}

void TPopAtualiza::paintEvent(QPaintEvent*) {
    // The buttons are set here, so until the first paint both rectangles are empty and ZonaEm
    // returns 0.
    FFechar = kBotaoFecharPop;
    FAtualizar = kBotaoAtualizarPop;
    const std::int64_t restante = Restante();
    const double fracao = FracaoRestante(restante);

    QPainter p(this);
    // Over a page the corners and the shadow's edge show what lies beneath (list rows, a
    // card), as the pop-up's round shape asks; only a pop-up of its own gets a white ground.
    if (!parentWidget()) p.fillRect(rect(), CorRGB(paleta::Branco));
    p.setRenderHint(QPainter::Antialiasing, true);

    // Shadow: three rings, the outer one palest. Each ring is the shadow colour let through
    // at its strength, so that on white it is the pale tint of old and over list rows it
    // darkens them a little instead of laying a light band across them.
    {
        // Ring k grows the base shape by 2 px per side and its corner radius by 2. The base sits 6
        // px lower than the card. For k > 1 only the band outside ring k−1 is filled, so the
        // alphas do not stack: 0.02, 0.03, then 0.06 for the innermost full shape.
        const auto anel = [](int k) {
            QPainterPath caminho;
            const QRectF r =
                RetanguloGdi(TRetangulo{12 - 2 * k, 14 - 2 * k, 512 + 2 * k, 314 + 2 * k});
            caminho.addRoundedRect(r, 22 + 2 * k, 22 + 2 * k);
            return caminho;
        };
        p.save();
        p.setPen(Qt::NoPen);
        for (int k = 3; k >= 1; --k) {
            QColor sombra = CorRGB(0x1E3A4F);
            sombra.setAlphaF(0.06 / k);
            p.setBrush(sombra);
            p.drawPath(k > 1 ? anel(k).subtracted(anel(k - 1)) : anel(k));
        }
        p.restore();
    }
    // Drawn after the shadow so the card covers the shadow's inner part.
    Arredondado(p, {12, 8, 512, 308}, 22, CorRGB(paleta::Branco), CorRGB(paleta::BordaAzul));

    const QColor fechar = CorRGB(paleta::AzulPalido);
    // FPonto is (−1, −1) after the pointer leaves, so neither button darkens then.
    Arredondado(p, FFechar, 19, Contem(FFechar, FPonto) ? EscurecerCor(fechar) : fechar);
    {
        QPen pen(CorRGB(paleta::TextoSuave), 2);
        pen.setCapStyle(Qt::RoundCap);
        p.setPen(pen);
        const TRetangulo& f = FFechar;
        // The cross is inset 13 px from each corner of the 38 px button, which leaves 12 px
        // strokes.
        p.drawLine(QPoint(f.Esquerda + 13, f.Topo + 13), QPoint(f.Direita - 13, f.Baixo - 13));
        p.drawLine(QPoint(f.Direita - 13, f.Topo + 13), QPoint(f.Esquerda + 13, f.Baixo - 13));
    }

    // The "refresh" sign: two arcs of radius 17 around (262, 70) with an arrow head each.
    Arredondado(p, {226, 34, 298, 106}, 36, CorRGB(paleta::VerdeDestaque));
    {
        const QPointF centro(262, 70);
        const QRectF circulo(centro.x() - 17, centro.y() - 17, 34, 34);
        const auto angulo = [&](double x, double y) {
            // Gives degrees counter-clockwise from three o'clock, with y flipped because screen y
            // grows downward. (279, 66) gives about 13° and (245, 66) about 167°, so the first arc
            // sweeps about +153° over the top; the second runs from about −167° to −13° under the
            // bottom.
            return std::atan2(centro.y() - y, x - centro.x()) * 180 / 3.14159265358979323846;
        };
        QPainterPath arcos;
        const double a1 = angulo(279, 66), b1 = angulo(245, 66);
        arcos.arcMoveTo(circulo, a1);
        arcos.arcTo(circulo, a1, b1 - a1);
        const double a2 = angulo(245, 74), b2 = angulo(279, 74);
        arcos.arcMoveTo(circulo, a2);
        arcos.arcTo(circulo, a2, b2 - a2);
        QPen pen(CorRGB(paleta::Branco), 4);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawPath(arcos);

        p.setPen(QPen(CorRGB(paleta::Branco), 1));
        p.setBrush(CorRGB(paleta::Branco));
        const QPoint baixo[] = {{272, 65}, {286, 65}, {279, 74}};
        const QPoint cima[] = {{238, 75}, {252, 75}, {245, 66}};
        // The heads sit at the arcs' ends: one points down at (279, 74), the other points up at
        // (245, 66).
        p.drawPolygon(baixo, 3);
        p.drawPolygon(cima, 3);
    }

    Arredondado(p, FAtualizar, 22,
                Contem(FAtualizar, FPonto) ? EscurecerCor(CorRGB(paleta::VerdeDestaque))
                                           : CorRGB(paleta::VerdeDestaque));

    Arredondado(p, {34, 302, 490, 305}, 2, CorRGB(paleta::LinhaAzul));
    // The track is 456 px wide (34..490). At fracao 0.5 the bar is 228 px; a bar of 2 px or less
    // is skipped, leaving only the track.
    const int largura = static_cast<int>(std::nearbyint(456 * fracao));
    if (largura > 2) Arredondado(p, {34, 302, 34 + largura, 305}, 2, CorRGB(paleta::VerdeDestaque));

    p.setRenderHint(QPainter::Antialiasing, false);
    UsarFonte(p, 21, 2, CorRGB(paleta::Texto));
    EscreverTextoAlinhado(p, {36, 118, 488, 150}, QStringLiteral("Nova versão do Orvalis"),
                          TAlinhamento::Centro, true);
    UsarFonte(p, 14, 0, CorRGB(paleta::TextoSuave));
    EscreverParagrafo(p, {56, 156, 468, 202},
                      QStringLiteral("A versão ") + FVersao +
                          QStringLiteral(" já foi baixada. Clique em Atualizar agora: o Orvalis "
                                         "fecha e abre de novo em segundos."),
                      TAlinhamento::Centro);
    UsarFonte(p, 15, 2, CorRGB(paleta::Branco));
    EscreverTextoAlinhado(p, FAtualizar, QStringLiteral("Atualizar agora"), TAlinhamento::Centro,
                          true);
    UsarFonte(p, 11, 0, CorRGB(0x6B6B6B));
    EscreverTextoAlinhado(p, {12, 282, 512, 298}, TextoContagem(restante), TAlinhamento::Centro,
                          true);
}

void TPopAtualiza::mouseMoveEvent(QMouseEvent* evento) {
    QWidget::mouseMoveEvent(evento);
    // The zone before the move comes from the previous FPonto, so a repaint happens only on a
    // change of zone.
    const int antes = ZonaEm(FPonto);
    FPonto = evento->position().toPoint();
    const int zona = ZonaEm(FPonto);
    if (zona != 0)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
    // The hover colours change only when the pointer crosses a button's edge.
    if (zona != antes) update();
}

void TPopAtualiza::leaveEvent(QEvent* evento) {
    QWidget::leaveEvent(evento);
    // (−1, −1) lies in neither button, so the repaint clears any hover colour.
    FPonto = QPoint(-1, -1);
    unsetCursor();
    update();
}

void TPopAtualiza::mousePressEvent(QMouseEvent* evento) {
    QWidget::mousePressEvent(evento);
    switch (ZonaEm(evento->position().toPoint())) {
        case 2:
            Esconder();
            break;
        case 1:
            // The card is hidden before the callback runs, so AoAtualizar already finds it closed.
            Esconder();
            if (AoAtualizar) AoAtualizar(this);
            break;
        default:
            break;
    }
}

}  // namespace ov
