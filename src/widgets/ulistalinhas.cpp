#include "widgets/ulistalinhas.h"

#include "core/unumeros.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>

namespace ov {

int TPintorLinha::ZonaEm(const TLinhaPintada&, const QPoint&) const {
    return 0;
}

void TPintorLinhaFuncao::Pintar(QPainter& p, const TLinhaPintada& l) const {
    if (FPintar) FPintar(p, l);
}

int TPintorLinhaFuncao::ZonaEm(const TLinhaPintada& l, const QPoint& ponto) const {
    return FZona ? FZona(l, ponto) : 0;
}

TListaLinhas::TListaLinhas(QWidget* pai) : QWidget(pai) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent, true);
}

int TListaLinhas::TipoLinha(int) const {
    return 0;
}

void TListaLinhas::DefinirPintor(int tipo, std::shared_ptr<const TPintorLinha> pintor) {
    if (tipo < 0) return;
    if (tipo >= static_cast<int>(FPintores.size()))
        FPintores.resize(static_cast<std::size_t>(tipo) + 1);
    FPintores[static_cast<std::size_t>(tipo)] = std::move(pintor);
    update();
}

const TPintorLinha* TListaLinhas::Pintor(int tipo) const {
    if (tipo < 0 || tipo >= static_cast<int>(FPintores.size())) return nullptr;
    return FPintores[static_cast<std::size_t>(tipo)].get();
}

void TListaLinhas::DefinirRolagem(int valor) {
    valor = std::clamp(valor, 0, std::max(0, AlturaConteudo() - height()));
    if (valor == FRolagem) return;
    FRolagem = valor;
    RolagemMudou();
    update();
}

void TListaLinhas::AjustarRolagem() {
    const int valor = std::clamp(FRolagem, 0, std::max(0, AlturaConteudo() - height()));
    if (valor == FRolagem) return;
    FRolagem = valor;
    update();
}

int TListaLinhas::LinhaEm(int y) const {
    const int a = y + FRolagem;
    // The last row whose top is not below a, when a falls inside it.
    int baixo = 0, cima = QuantidadeLinhas();
    while (baixo < cima) {
        const int meio = baixo + (cima - baixo) / 2;
        if (TopoLinha(meio) <= a)
            baixo = meio + 1;
        else
            cima = meio;
    }
    const int linha = baixo - 1;
    if (linha < 0 || a >= TopoLinha(linha) + AlturaDaLinha(linha)) return -1;
    return linha;
}

TLinhaPintada TListaLinhas::LinhaNaTela(int linha) const {
    return {*this, linha, TopoLinha(linha) - FRolagem, AlturaDaLinha(linha)};
}

int TListaLinhas::ZonaEm(int linha, const QPoint& ponto) const {
    if (linha < 0 || linha >= QuantidadeLinhas()) return 0;
    const TPintorLinha* pintor = Pintor(TipoLinha(linha));
    return pintor ? pintor->ZonaEm(LinhaNaTela(linha), ponto) : 0;
}

void TListaLinhas::EsquecerPonteiro() {
    DefinirSobMouse(-1, 0);
}

void TListaLinhas::DefinirSobMouse(int linha, int zona) {
    FLinhaSobMouse = linha;
    FZonaSobMouse = zona;
}

void TListaLinhas::PintarFundo(QPainter&) {}

void TListaLinhas::PintarFrente(QPainter&) {}

void TListaLinhas::RolagemMudou() {}

void TListaLinhas::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    PintarFundo(p);
    // Only the rows in view: from the first whose bottom is below the offset.
    const int n = QuantidadeLinhas();
    int baixo = 0, cima = n;
    while (baixo < cima) {
        const int meio = baixo + (cima - baixo) / 2;
        if (TopoLinha(meio) + AlturaDaLinha(meio) <= FRolagem)
            baixo = meio + 1;
        else
            cima = meio;
    }
    for (int linha = baixo; linha < n; ++linha) {
        const TLinhaPintada l = LinhaNaTela(linha);
        if (l.Topo >= height()) break;
        if (const TPintorLinha* pintor = Pintor(TipoLinha(linha))) pintor->Pintar(p, l);
    }
    PintarFrente(p);
}

void TListaLinhas::mousePressEvent(QMouseEvent* evento) {
    if (evento->button() != Qt::LeftButton) return;
    const QPoint pos = evento->position().toPoint();
    if (pos.x() >= width() - 10) {
        // The track: the offset in proportion to where it was pressed.
        DefinirRolagem(static_cast<int>(ArredondarInteiro(double(AlturaConteudo() - height()) *
                                                          pos.y() / std::max(1, height()))));
        return;
    }
    const int linha = LinhaEm(pos.y());
    const int zona = ZonaEm(linha, pos);
    if (zona > 0 && AoClicarZona) AoClicarZona(linha, zona);
}

void TListaLinhas::mouseMoveEvent(QMouseEvent* evento) {
    const QPoint pos = evento->position().toPoint();
    const int linha = pos.x() < width() - 10 ? LinhaEm(pos.y()) : -1;
    const int zona = ZonaEm(linha, pos);
    setCursor(zona > 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (linha == FLinhaSobMouse && zona == FZonaSobMouse) return;
    FLinhaSobMouse = linha;
    FZonaSobMouse = zona;
    update();
}

void TListaLinhas::leaveEvent(QEvent*) {
    FLinhaSobMouse = -1;
    FZonaSobMouse = 0;
    update();
}

void TListaLinhas::wheelEvent(QWheelEvent* evento) {
    DefinirRolagem(FRolagem - (evento->angleDelta().y() / 120) * PassoRoda);
}

void TListaLinhas::resizeEvent(QResizeEvent* evento) {
    QWidget::resizeEvent(evento);
    AjustarRolagem();
}

}  // namespace ov
