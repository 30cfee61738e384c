#include "products/uimportarpainel.h"

#include "core/unumeros.h"
#include "widgets/udesenho.h"
#include "widgets/ulistamod.h"

#include <QEnterEvent>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ov {

namespace uimportarpainel {

constexpr double kRaioZona = 16;

void Reta(std::vector<TPto>& pontos, TPto a, TPto b) {
    const double comprimento = std::hypot(b.X - a.X, b.Y - a.Y);
    const int n = std::max(2, static_cast<int>(ArredondarInteiro(comprimento)) + 1);
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / (n - 1);
        pontos.push_back({a.X + (b.X - a.X) * t, a.Y + (b.Y - a.Y) * t});
    }
}

void Arco(std::vector<TPto>& pontos, double cx, double cy, double deGraus, double ateGraus) {
    for (int i = 0; i <= 12; ++i) {
        const double theta = (deGraus + (ateGraus - deGraus) * i / 12.0) * std::numbers::pi / 180.0;
        pontos.push_back({cx + kRaioZona * std::cos(theta), cy + kRaioZona * std::sin(theta)});
    }
}

}  // namespace uimportarpainel

std::vector<TPto> ContornoZonaArquivo(int w, int h) {
    using uimportarpainel::Arco;
    using uimportarpainel::Reta;
    const double W = w, H = h;
    std::vector<TPto> pontos;
    pontos.reserve(static_cast<size_t>(2 * (w + h)) + 64);
    Reta(pontos, {17, 1.5}, {W - 17, 1.5});
    Arco(pontos, W - 17, 17, -90, 0);
    Reta(pontos, {W - 1.5, 17}, {W - 1.5, H - 17});
    Arco(pontos, W - 17, H - 17, 0, 90);
    Reta(pontos, {W - 17, H - 1.5}, {17, H - 1.5});
    Arco(pontos, 17, H - 17, 90, 180);
    Reta(pontos, {1.5, H - 17}, {1.5, 17});
    Arco(pontos, 17, 17, 180, 270);
    return pontos;
}

std::vector<QLineF> TracosZonaArquivo(int w, int h) {
    const std::vector<TPto> pontos = ContornoZonaArquivo(w, h);
    std::vector<QLineF> tracos;
    bool desenhando = true;
    double corrida = 0;
    for (size_t i = 1; i < pontos.size(); ++i) {
        const TPto a = pontos[i - 1], b = pontos[i];
        if (desenhando)
            tracos.emplace_back(Arredondar(a.X), Arredondar(a.Y), Arredondar(b.X), Arredondar(b.Y));
        corrida += std::hypot(b.X - a.X, b.Y - a.Y);
        if (desenhando && corrida >= 8) {
            desenhando = false;
            corrida = 0;
        } else if (!desenhando && corrida >= 6) {
            desenhando = true;
            corrida = 0;
        }
    }
    return tracos;
}

TZonaArquivo::TZonaArquivo(QWidget* pai)
    : TPainel(pai),
      Titulo(QStringLiteral("Clique para escolher o arquivo")),
      Subtitulo(QStringLiteral("Planilha .xls, .xlsx, .csv ou .txt de outro sistema")) {
    resize(408, 150);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_OpaquePaintEvent, true);
}

void TZonaArquivo::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QColor azul = CorRGB(0x2E9CDB);
    if (Sobre) {
        p.fillRect(rect(), CorRGB(0xE6F1FA));
    } else {
        p.fillRect(rect(), parentWidget() ? ObterCorDoPai(this) : QColor(Qt::white));
    }
    p.setRenderHint(QPainter::Antialiasing, true);
    if (Sobre) {
        p.setPen(Qt::NoPen);
        p.setBrush(CorRGB(0xE6F1FA));
        p.drawRoundedRect(QRectF(1, 1, width() - 2, height() - 2), 16, 16);
    }
    p.setPen(QPen(Sobre ? azul : CorRGB(0xC9D1D6), 2, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    const std::vector<QLineF> tracos = TracosZonaArquivo(width(), height());
    p.drawLines(tracos.data(), static_cast<int>(tracos.size()));

    const int cx = width() / 2;
    p.setPen(QPen(azul, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const QPointF bandeja[] = {QPointF(cx - 14, 44), QPointF(cx - 14, 52), QPointF(cx + 14, 52),
                               QPointF(cx + 14, 44)};
    p.drawPolyline(bandeja, 4);
    p.drawLine(QPointF(cx, 46), QPointF(cx, 24));
    const QPointF seta[] = {QPointF(cx - 7, 31), QPointF(cx, 24), QPointF(cx + 7, 31)};
    p.drawPolyline(seta, 3);

    const QFont fTitulo = FonteKit(14, 2);
    const QFontMetrics mTitulo(fTitulo);
    p.setFont(fTitulo);
    p.setPen(Qt::black);
    p.drawText(QPoint((width() - mTitulo.horizontalAdvance(Titulo)) / 2, 74 + mTitulo.ascent()),
               Titulo);
    const QFont fSub = FonteKit(12);
    const QFontMetrics mSub(fSub);
    p.setFont(fSub);
    p.setPen(QColor(102, 102, 102));
    p.drawText(QPoint((width() - mSub.horizontalAdvance(Subtitulo)) / 2, 100 + mSub.ascent()),
               Subtitulo);
}

void TZonaArquivo::enterEvent(QEnterEvent* evento) {
    Sobre = true;
    update();
    TPainel::enterEvent(evento);
}

void TZonaArquivo::leaveEvent(QEvent* evento) {
    Sobre = false;
    update();
    TPainel::leaveEvent(evento);
}

}  // namespace ov
