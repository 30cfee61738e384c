#include "products/uestoquepainel.h"

#include "widgets/udesenho.h"
#include "widgets/ulistamod.h"

#include <QEnterEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <vector>

namespace ov {

namespace uestoquepainel {

// A GDI rectangle (right and bottom exclusive) outlined with a 2-pixel pen.
QRectF ContornoGdi(int esquerda, int topo, int direita, int baixo) {
    return RetanguloGdi(TRetangulo{esquerda, topo, direita, baixo}, 2);
}

void Polilinha(QPainter& p, std::initializer_list<QPointF> pontos) {
    const std::vector<QPointF> v(pontos);
    p.drawPolyline(v.data(), static_cast<int>(v.size()));
}

// One icon in its 40 x 40 design box, with the painter's pen and no brush.
void DesenharIconeBotao(QPainter& p, int tipo) {
    using P = QPointF;
    // RoundRect's corner ellipse size e is a radius of e / 2.
    const auto arredondado = [&p](int l, int t, int r, int b, int e) {
        p.drawRoundedRect(ContornoGdi(l, t, r, b), e / 2.0, e / 2.0);
    };
    switch (tipo) {
        case 1:
            Polilinha(p, {P(13, 23), P(13, 29), P(29, 29), P(29, 23)});
            p.drawLine(P(21, 25), P(21, 13));
            Polilinha(p, {P(17, 17), P(21, 13), P(25, 17)});
            break;
        case 2:
            Polilinha(p, {P(14, 13), P(24, 13), P(29, 18), P(29, 30), P(14, 30), P(14, 13)});
            Polilinha(p, {P(24, 13), P(24, 18), P(29, 18)});
            p.drawLine(P(17, 22), P(26, 22));
            p.drawLine(P(17, 26), P(26, 26));
            break;
        case 3:
            arredondado(13, 15, 29, 30, 3);
            p.drawLine(P(13, 20), P(29, 20));
            p.drawLine(P(18, 12), P(18, 16));
            p.drawLine(P(24, 12), P(24, 16));
            p.drawLine(P(18, 25), P(24, 25));
            break;
        case 4:
            for (int x : {13, 16, 20, 23, 27, 29})
                p.drawLine(P(x, 14), P(x, 29));
            break;
        case 5: {
            p.drawLine(P(15, 14), P(15, 19));
            p.drawLine(P(19, 14), P(19, 19));
            // The arc of the box (15,17)-(20,23), counter-clockwise from the radial through
            // (15,19) to the one through (19,19), as the platform draws it.
            const QRectF caixa(15, 17, 5, 6);
            const QPointF c = caixa.center();
            const auto angulo = [&c](const QPointF& q) {
                return std::atan2(-(q.y() - c.y()), q.x() - c.x()) * 180.0 / std::numbers::pi;
            };
            const double inicio = angulo(P(15, 19));
            double varredura = angulo(P(19, 19)) - inicio;
            if (varredura <= 0) varredura += 360;
            QPainterPath arco;
            arco.arcMoveTo(caixa, inicio);
            arco.arcTo(caixa, inicio, varredura);
            p.drawPath(arco);
            p.drawLine(P(17, 14), P(17, 29));
            QPainterPath curva(P(26, 14));
            curva.cubicTo(P(24, 14), P(23, 16), P(23, 18));
            curva.cubicTo(P(23, 20), P(24, 21), P(26, 21));
            p.drawPath(curva);
            p.drawLine(P(26, 21), P(26, 29));
            break;
        }
        case 6:
            Polilinha(p, {P(28, 18), P(21, 14), P(14, 18), P(21, 22), P(28, 18)});
            Polilinha(p, {P(14, 18), P(14, 24), P(21, 28), P(28, 24), P(28, 18)});
            break;
        case 7:
            p.drawEllipse(ContornoGdi(12, 12, 30, 30));
            Polilinha(p, {P(21, 16), P(21, 21), P(25, 23)});
            break;
        case 8:
            arredondado(17, 17, 30, 30, 4);
            Polilinha(p, {P(13, 25), P(13, 15), P(14, 13), P(23, 13), P(25, 14)});
            break;
        case 9:
            Polilinha(p, {P(14, 13), P(28, 13), P(28, 29), P(26, 27), P(24, 29), P(22, 27),
                          P(20, 29), P(18, 27), P(16, 29), P(14, 27), P(14, 13)});
            p.drawLine(P(17, 18), P(25, 18));
            p.drawLine(P(17, 22), P(23, 22));
            break;
        default:  // 0, and every kind outside 1..9: the stock box
            arredondado(12, 13, 30, 18, 3);
            arredondado(14, 18, 28, 29, 3);
            p.drawLine(P(19, 22), P(23, 22));
            break;
    }
}

}  // namespace uestoquepainel

// --- header button ------------------------------------------------------------------------------

TBotaoEstoque::TBotaoEstoque(QWidget* pai) : TPainel(pai) {
    resize(124, 40);
    DefinirLegenda(QStringLiteral("Estoque"));
    DefinirCor(CorRGB(0x2E9CDB));
    DefinirCorFonte(Qt::white);
    setFont(FonteKit(13, 2));
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_OpaquePaintEvent, true);
}

void TBotaoEstoque::DefinirCompacto(bool compacto) {
    if (compacto == FCompacto) return;
    FCompacto = compacto;
    setToolTip(compacto ? Legenda() : QString());
    update();
}

int TBotaoEstoque::LarguraIdeal(int minimo) const {
    const QFontMetrics fm(FonteKit(13, 2));
    return std::max(minimo, fm.horizontalAdvance(Legenda()) + 72);
}

TCoresBotaoEstoque TBotaoEstoque::Cores() const {
    if (Aviso && Urgente) return {CorRGB(0xFFE2E2), CorRGB(0xFFC9C9), CorRGB(0xE7000B)};
    if (Aviso) return {CorRGB(0xFBE9C4), CorRGB(0xF7D9A8), CorRGB(0x9A5B12)};
    return {CorRGB(0x2E9CDB), CorRGB(0x2384C4), Qt::white};
}

int TBotaoEstoque::InicioIcone() const {
    if (FCompacto) return (width() - 18) / 2 - 3;
    const QFontMetrics fm(FonteKit(13, 2));
    return (width() - fm.horizontalAdvance(Legenda()) - 28) / 2;
}

void TBotaoEstoque::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const TCoresBotaoEstoque cores = Cores();
    p.fillRect(rect(), parentWidget() ? ObterCorDoPai(this) : QColor(Qt::white));
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(Sobre ? cores.FundoSobre : cores.Fundo);
    p.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);

    const int x0 = InicioIcone();
    p.save();
    p.translate(x0 - 12, (height() - 40) / 2);
    p.setPen(QPen(cores.Icone, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    uestoquepainel::DesenharIconeBotao(p, Icone);
    p.restore();

    if (FCompacto) return;
    const QFont fonte = FonteKit(13, 2);
    const QFontMetrics fm(fonte);
    p.setFont(fonte);
    p.setPen(cores.Icone);
    p.drawText(QPoint(x0 + 28, (height() - fm.height()) / 2 + fm.ascent()), Legenda());
}

void TBotaoEstoque::enterEvent(QEnterEvent* evento) {
    Sobre = true;
    update();
    TPainel::enterEvent(evento);
}

void TBotaoEstoque::leaveEvent(QEvent* evento) {
    Sobre = false;
    update();
    TPainel::leaveEvent(evento);
}

// --- result card --------------------------------------------------------------------------------

namespace uestoquepainel {

TCartaoAviso::TCartaoAviso(QWidget* pai) : QWidget(pai) {
    setAttribute(Qt::WA_OpaquePaintEvent, true);
    hide();
}

void TCartaoAviso::Mostrar(bool erro, const QString& titulo, const QString& texto) {
    Erro = erro;
    Titulo = titulo;
    Texto = texto;
    setVisible(!titulo.isEmpty());
    update();
}

void TCartaoAviso::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), parentWidget() ? ObterCorDoPai(this) : QColor(Qt::white));
    p.setRenderHint(QPainter::Antialiasing, true);
    const QColor fundo = Erro ? QColor(253, 236, 236) : QColor(227, 246, 236);
    const QColor circulo = Erro ? CorRGB(0xE7000B) : QColor(26, 156, 86);
    const QColor corTitulo = Erro ? QColor(138, 28, 28) : CorRGB(0x333333);
    const QColor corTexto = Erro ? QColor(138, 28, 28) : QColor(26, 156, 86);

    p.setPen(Qt::NoPen);
    p.setBrush(fundo);
    p.drawRoundedRect(QRectF(rect()), 14, 14);
    const int m = height() / 2;
    p.setBrush(circulo);
    p.drawEllipse(QRectF(16, m - 13, 26, 26));
    p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    if (Erro) {
        p.drawLine(QPointF(29, m - 7), QPointF(29, m + 2));
        p.drawLine(QPointF(29, m + 6), QPointF(29, m + 7));
    } else {
        const QPointF visto[] = {QPointF(23, m), QPointF(27, m + 4), QPointF(35, m - 4)};
        p.drawPolyline(visto, 3);
    }

    if (Texto.isEmpty()) {
        UsarFonte(p, 14, 2, corTitulo);
        EscreverTextoAlinhado(p, {54, 0, width() - 16, height()}, Titulo, TAlinhamento::Esquerda,
                              true);
        return;
    }
    UsarFonte(p, 14, 2, corTitulo);
    EscreverTextoAlinhado(p, {54, 9, width() - 16, m + 1}, Titulo, TAlinhamento::Esquerda, true);
    UsarFonte(p, 13, 1, corTexto);
    EscreverTextoAlinhado(p, {54, m - 1, width() - 16, height() - 9}, Texto, TAlinhamento::Esquerda,
                          true);
}

}  // namespace uestoquepainel

}  // namespace ov
