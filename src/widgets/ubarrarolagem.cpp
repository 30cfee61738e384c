#include "widgets/ubarrarolagem.h"

#include "widgets/ucontroles.h"
#include "widgets/udesenho.h"
#include "widgets/upaleta.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace ov {

TPolegar CalcularPolegar(const TEntradaPolegar& e) {
    TPolegar r;
    r.Trilho = e.AlturaBarra - 8;
    r.Faixa = e.AlturaConteudo - e.AlturaVisivel;
    if (r.Faixa <= 0 || e.AlturaConteudo <= 0 || r.Trilho <= 0) return r;
    r.Existe = true;
    const int l = std::max(36, e.AlturaVisivel * r.Trilho / e.AlturaConteudo);
    const int p = std::clamp(e.Posicao, 0, r.Faixa);
    const int topo = p * (r.Trilho - l) / r.Faixa + 4;
    r.Retangulo = QRect(e.LarguraBarra - 9, topo, 6, l);
    return r;
}

TPressaoBarra PressionarBarra(const TEntradaPolegar& e, int y) {
    TPressaoBarra r{false, e.Posicao};
    const TPolegar t = CalcularPolegar(e);
    if (!t.Existe) return r;
    const int topo = t.Retangulo.y(), fim = topo + t.Retangulo.height();
    if (y >= topo && y < fim)
        r.Arrastar = true;
    else if (y < topo)
        r.Posicao = std::max(0, e.Posicao - e.AlturaVisivel);
    else
        r.Posicao = std::min(t.Faixa, e.Posicao + e.AlturaVisivel);
    return r;
}

int ArrastarBarra(const TEntradaPolegar& e, int inicioY, int inicioPosicao, int y) {
    const TPolegar t = CalcularPolegar(e);
    if (!t.Existe) return e.Posicao;
    const int livre = t.Trilho - t.Retangulo.height();
    if (livre < 1) return e.Posicao;
    const int p = inicioPosicao + (y - inicioY) * t.Faixa / livre;
    return std::clamp(p, 0, t.Faixa);
}

TBarraRolagem::TBarraRolagem(QWidget* pai, QScrollArea* rolagem) : QWidget(pai), FRolagem(rolagem) {
    setAttribute(Qt::WA_OpaquePaintEvent, true);
    // Wheel and keys move the scroll box: the thumb follows its position.
    connect(FRolagem->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { update(); });
    connect(FRolagem->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { update(); });
}

TEntradaPolegar TBarraRolagem::Entrada() const {
    TEntradaPolegar e;
    const QWidget* conteudo = FRolagem->widget();
    e.AlturaConteudo = conteudo ? conteudo->height() : 0;
    e.AlturaVisivel = FRolagem->viewport()->height();
    e.Posicao = FRolagem->verticalScrollBar()->value();
    e.AlturaBarra = height();
    e.LarguraBarra = width();
    return e;
}

bool TBarraRolagem::TemPolegar() const {
    return CalcularPolegar(Entrada()).Existe;
}

void TBarraRolagem::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), CorDoControle(parentWidget()));
    const TPolegar polegar = CalcularPolegar(Entrada());
    if (!polegar.Existe) return;
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(FArrastando ? CorRGB(paleta::Azul) : CorRGB(paleta::BarraRolagem));
    p.drawRoundedRect(QRectF(polegar.Retangulo), 3, 3);
}

void TBarraRolagem::mousePressEvent(QMouseEvent* evento) {
    if (evento->button() != Qt::LeftButton) return;
    const int y = evento->position().toPoint().y();
    const TEntradaPolegar e = Entrada();
    const TPressaoBarra pressao = PressionarBarra(e, y);
    if (pressao.Arrastar) {
        FArrastando = true;
        FInicioY = y;
        FInicioPosicao = e.Posicao;
    } else {
        FRolagem->verticalScrollBar()->setValue(pressao.Posicao);
    }
    update();
}

void TBarraRolagem::mouseMoveEvent(QMouseEvent* evento) {
    if (!FArrastando) return;
    FRolagem->verticalScrollBar()->setValue(
        ArrastarBarra(Entrada(), FInicioY, FInicioPosicao, evento->position().toPoint().y()));
    update();
}

void TBarraRolagem::mouseReleaseEvent(QMouseEvent*) {
    FArrastando = false;
    update();
}

}  // namespace ov
