/*
 * Implements the scrolling row list. The subclass supplies row geometry, DefinirPintor registers
 * one painter per row kind, and every paint, hit test and keyboard move goes through
 * Pintor(TipoLinha(linha)). Rows are found by binary search over TopoLinha, which relies on tops
 * in content order. FRolagem is the only scroll state; DefinirRolagem and AjustarRolagem clamp it
 * to [0, AlturaConteudo - height] and refresh the keyboard mark. The mark (FLinhaTeclado,
 * FZonaTeclado) is looked up again through ZonasDaLinha after each scroll, resize and paint, and
 * dropped once its zone stops appearing.
 */
#include "widgets/ulistalinhas.h"

#include "widgets/umarcafoco.h"
#include "widgets/upainel.h"

#include "core/unumeros.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>

namespace ov {

namespace ulistalinhas {

// A zone is found only if it covers a grid point; any zone at least 3 pixels wide and 3 tall
// always does.
constexpr int kPassoAmostra = 3;      // the grid a row is probed on for its zones
// Caps the walks in MoverNaLinha and MoverDeLinha at 500 ZonasDaLinha probes before they fall back
// to scrolling.
constexpr int kLinhasBuscadas = 500;  // rows looked through for the next one with a zone
constexpr int kMargemTecla = 4;       // a marked zone is scrolled this far into view

}  // namespace ulistalinhas

// Rows of a kind whose painter keeps this default have no zones, so the keyboard skips them.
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
    // Tracking delivers moves with no button held, which mouseMoveEvent needs to follow the
    // hovered row and zone.
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent, true);
}

int TListaLinhas::TipoLinha(int) const {
    return 0;
}

void TListaLinhas::DefinirPintor(int tipo, std::shared_ptr<const TPintorLinha> pintor) {
    // Negative kinds are ignored; a kind past the end grows the table, leaving any kinds in
    // between with no painter.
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
    // Content shorter than the view gives an upper bound of 0: content 1000 in a 400-pixel view
    // clamps to [0, 600], content 300 in 500 always to 0.
    valor = std::clamp(valor, 0, std::max(0, AlturaConteudo() - height()));
    if (valor == FRolagem) return;
    FRolagem = valor;
    RolagemMudou();
    // The marked zone moved on screen with the rows, so the focus ring follows it.
    AtualizarZonaTeclado();
    update();
}

void TListaLinhas::AjustarRolagem() {
    const int valor = std::clamp(FRolagem, 0, std::max(0, AlturaConteudo() - height()));
    if (valor == FRolagem) return;
    FRolagem = valor;
    AtualizarZonaTeclado();
    update();
}

int TListaLinhas::LinhaEm(int y) const {
    // a is the client y in content coordinates.
    const int a = y + FRolagem;
    // The last row whose top is not below a, when a falls inside it.
    int baixo = 0, cima = QuantidadeLinhas();
    while (baixo < cima) {
        const int meio = baixo + (cima - baixo) / 2;
        // With tops 0, 40, 100 and a = 50 the search ends at baixo = 2, so linha = 1.
        if (TopoLinha(meio) <= a)
            baixo = meio + 1;
        else
            cima = meio;
    }
    const int linha = baixo - 1;
    // With row 1 40 pixels tall (40 to 79), a = 85 falls in the gap before row 2 and gives -1.
    if (linha < 0 || a >= TopoLinha(linha) + AlturaDaLinha(linha)) return -1;
    return linha;
}

TLinhaPintada TListaLinhas::LinhaNaTela(int linha) const {
    // Topo is negative for a row partly scrolled off the top.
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
    // The white fill covers what the opaque-paint attribute leaves to this method.
    p.fillRect(rect(), Qt::white);
    PintarFundo(p);
    // Only the rows in view.
    const int n = QuantidadeLinhas();
    // Starts at the first visible row and stops at the first whose top reaches the bottom edge, so
    // the cost follows the rows in view, not the list's length.
    for (int linha = PrimeiraLinhaEmVista(); linha < n; ++linha) {
        const TLinhaPintada l = LinhaNaTela(linha);
        if (l.Topo >= height()) break;
        if (const TPintorLinha* pintor = Pintor(TipoLinha(linha))) pintor->Pintar(p, l);
    }
    PintarFrente(p);
    // The rows may have been rebuilt under the marked zone.
    if (FLinhaTeclado >= 0) AtualizarZonaTeclado();
}

void TListaLinhas::mousePressEvent(QMouseEvent* evento) {
    if (evento->button() != Qt::LeftButton) return;
    const QPoint pos = evento->position().toPoint();
    // The rightmost 10 pixels are the track; a press there never reaches a zone.
    if (pos.x() >= width() - 10) {
        // The track: the offset in proportion to where it was pressed.
        DefinirRolagem(static_cast<int>(ArredondarInteiro(double(AlturaConteudo() - height()) *
                                                          pos.y() / std::max(1, height()))));
        return;
    }
    const int linha = LinhaEm(pos.y());
    const int zona = ZonaEm(linha, pos);
    // A press off the rows gives linha -1, for which ZonaEm answers 0, so nothing fires.
    if (zona > 0 && AoClicarZona) AoClicarZona(linha, zona);
}

void TListaLinhas::mouseMoveEvent(QMouseEvent* evento) {
    const QPoint pos = evento->position().toPoint();
    // Over the track the pointer counts as over no row.
    const int linha = pos.x() < width() - 10 ? LinhaEm(pos.y()) : -1;
    const int zona = ZonaEm(linha, pos);
    setCursor(zona > 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // Repaints only when the hovered row or zone changed.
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
    // angleDelta is in eighths of a degree, 120 per notch; one notch down (-120) scrolls PassoRoda
    // pixels further, and a delta under 120 in size moves nothing.
    DefinirRolagem(FRolagem - (evento->angleDelta().y() / 120) * PassoRoda);
}

void TListaLinhas::resizeEvent(QResizeEvent* evento) {
    QWidget::resizeEvent(evento);
    // Also covers a resize that keeps the offset but changes the row width, and so where the zones
    // lie.
    AjustarRolagem();
    AtualizarZonaTeclado();
}

// ---------------------------------------------------------------------------------------------
// Keyboard

bool TListaLinhas::TemZonasTeclado() const {
    return static_cast<bool>(AoClicarZona);
}

std::vector<TZonaLinha> TListaLinhas::ZonasDaLinha(int linha) const {
    std::vector<TZonaLinha> zonas;
    if (linha < 0 || linha >= QuantidadeLinhas()) return zonas;
    const TPintorLinha* pintor = Pintor(TipoLinha(linha));
    if (!pintor) return zonas;
    // A painter only answers for a point: the row is probed on a grid (the track at the right
    // takes no click), and each zone's edges are then found to the pixel through its middle.
    const TLinhaPintada l = LinhaNaTela(linha);
    // Leaves out the 10-pixel track, matching where a press can reach a zone.
    const QRect linhaNaTela(0, l.Topo, width() - 10, l.Altura);
    const auto zonaEm = [&](int x, int y) {
        // Points outside the row answer 0, which also stops the edge walks below at the row's
        // bounds.
        return linhaNaTela.contains(x, y) ? pintor->ZonaEm(l, QPoint(x, y)) : 0;
    };
    using ulistalinhas::kPassoAmostra;
    for (int y = linhaNaTela.top(); y <= linhaNaTela.bottom(); y += kPassoAmostra)
        for (int x = 0; x <= linhaNaTela.right(); x += kPassoAmostra) {
            const int zona = zonaEm(x, y);
            if (zona <= 0) continue;
            auto z = std::find_if(zonas.begin(), zonas.end(),
                                  [zona](const TZonaLinha& t) { return t.Zona == zona; });
            // Each zone number is kept once, its rectangle growing to the bounding box of every
            // grid point that hit it.
            if (z == zonas.end())
                zonas.push_back({zona, QRect(x, y, 1, 1)});
            else
                z->R |= QRect(x, y, 1, 1);
        }
    // Each edge then steps a pixel at a time through the box's middle while the zone still
    // answers: grid hits at x 3, 6, 9 for a zone spanning 2 to 10 widen to 2 to 10.
    for (TZonaLinha& z : zonas) {
        const QPoint meio = z.R.center();
        int esquerda = z.R.left(), direita = z.R.right(), topo = z.R.top(), baixo = z.R.bottom();
        while (zonaEm(esquerda - 1, meio.y()) == z.Zona)
            --esquerda;
        while (zonaEm(direita + 1, meio.y()) == z.Zona)
            ++direita;
        while (zonaEm(meio.x(), topo - 1) == z.Zona)
            --topo;
        while (zonaEm(meio.x(), baixo + 1) == z.Zona)
            ++baixo;
        z.R = QRect(QPoint(esquerda, topo), QPoint(direita, baixo));
    }
    std::vector<QRect> retangulos;
    for (const TZonaLinha& z : zonas)
        retangulos.push_back(z.R);
    std::vector<TZonaLinha> ordem;
    // The zones come back in the index order OrdemDeLeitura returns for their rectangles;
    // MoverNaLinha steps through this order.
    for (int i : OrdemDeLeitura(retangulos))
        ordem.push_back(zonas[static_cast<std::size_t>(i)]);
    return ordem;
}

void TListaLinhas::AcionarZona(int linha, int zona) {
    if (AoClicarZona) AoClicarZona(linha, zona);
}

void TListaLinhas::MarcarZona(int linha, const TZonaLinha& zona) {
    // Set before scrolling, so the AtualizarZonaTeclado inside DefinirRolagem already finds the
    // new zone.
    FLinhaTeclado = linha;
    FZonaTeclado = zona.Zona;
    // Into view: the whole row when it fits, else the zone.
    const int topo = TopoLinha(linha);
    const int altura = AlturaDaLinha(linha);
    // zona.R is in client coordinates; adding the offset puts it in content coordinates like topo.
    const int zTopo = zona.R.top() + Rolagem();
    const int zBaixo = zTopo + zona.R.height();
    // A row taller than the view (600 in a 400-pixel view) can never show whole, so only the zone
    // is brought in.
    const int de = altura <= height() ? topo : zTopo;
    const int ate = altura <= height() ? topo + altura : zBaixo;
    using ulistalinhas::kMargemTecla;
    // Scrolls just enough to show the span plus 4 pixels; DefinirRolagem's clamp drops the margin
    // at the content's ends.
    if (de < Rolagem())
        DefinirRolagem(de - kMargemTecla);
    else if (ate > Rolagem() + height())
        DefinirRolagem(ate - height() + kMargemTecla);
    // Needed too when no scroll happened, as DefinirRolagem then returns before moving the ring.
    AtualizarZonaTeclado();
    MostrarMarcaFoco();
    update();
}

void TListaLinhas::AtualizarZonaTeclado() {
    QRect area;
    if (FLinhaTeclado >= 0) {
        // Looked up again by number, as the rows may have moved or been rebuilt since the zone was
        // marked.
        for (const TZonaLinha& z : ZonasDaLinha(FLinhaTeclado))
            if (z.Zona == FZonaTeclado) area = z.R;
        // A zone no longer found, or found with an empty rectangle, clears the mark and hides the
        // ring.
        if (area.isEmpty()) {
            FLinhaTeclado = -1;
            FZonaTeclado = 0;
        }
    }
    DefinirAreaMarcaFoco(this, area);
}

bool TListaLinhas::MoverNaLinha(bool adiante) {
    const int n = QuantidadeLinhas();
    // Without a mark, Right and Left start from the rows in view, as Down and Up do.
    if (FLinhaTeclado < 0 || FLinhaTeclado >= n) return MoverDeLinha(adiante);
    const std::vector<TZonaLinha> zonas = ZonasDaLinha(FLinhaTeclado);
    const auto atual = std::find_if(zonas.begin(), zonas.end(),
                                    [this](const TZonaLinha& z) { return z.Zona == FZonaTeclado; });
    // A marked zone no longer in its row falls through to the neighbouring rows.
    if (atual != zonas.end()) {
        const std::ptrdiff_t i = atual - zonas.begin();
        const std::ptrdiff_t j = adiante ? i + 1 : i - 1;
        if (j >= 0 && j < static_cast<std::ptrdiff_t>(zonas.size())) {
            MarcarZona(FLinhaTeclado, zonas[static_cast<std::size_t>(j)]);
            return true;
        }
    }
    // Past the row's last (or first) zone: the first (or last) zone of the next row.
    for (int linha = FLinhaTeclado + (adiante ? 1 : -1), k = 0;
         linha >= 0 && linha < n && k < ulistalinhas::kLinhasBuscadas;
         linha += adiante ? 1 : -1, ++k) {
        // The first row that has zones gets its first zone going forward, its last going back.
        const std::vector<TZonaLinha> outras = ZonasDaLinha(linha);
        if (outras.empty()) continue;
        MarcarZona(linha, adiante ? outras.front() : outras.back());
        return true;
    }
    // No zone within reach: one wheel step of scrolling instead, false when already at that end.
    const int antes = Rolagem();
    DefinirRolagem(Rolagem() + (adiante ? PassoRoda : -PassoRoda));
    return Rolagem() != antes;
}

bool TListaLinhas::MoverDeLinha(bool adiante) {
    const int n = QuantidadeLinhas();
    int x = -1;  // the middle of the marked zone, to stay in its column
    int de = -1;
    if (FLinhaTeclado >= 0 && FLinhaTeclado < n) {
        for (const TZonaLinha& z : ZonasDaLinha(FLinhaTeclado))
            if (z.Zona == FZonaTeclado) {
                x = z.R.center().x();
                // A marked zone scrolled out of view no longer counts: the walk starts from
                // the view.
                if (z.R.bottom() >= 0 && z.R.top() < height())
                    de = FLinhaTeclado + (adiante ? 1 : -1);
            }
    }
    // de stays -1 with no mark, a mark out of range, or its zone off screen.
    if (de < 0) {
        // The first (or last) row that shows.
        de = PrimeiraLinhaEmVista();
        // Going up starts from the last row whose top is above the bottom edge.
        if (!adiante)
            while (de + 1 < n && TopoLinha(de + 1) - Rolagem() < height())
                ++de;
    }
    for (int linha = de, k = 0; linha >= 0 && linha < n && k < ulistalinhas::kLinhasBuscadas;
         linha += adiante ? 1 : -1, ++k) {
        const std::vector<TZonaLinha> zonas = ZonasDaLinha(linha);
        if (zonas.empty()) continue;
        // Without a column to keep, the row's first zone; otherwise the zone whose middle is
        // nearest horizontally, the earliest winning a tie.
        const TZonaLinha* melhor = &zonas.front();
        if (x >= 0)
            for (const TZonaLinha& z : zonas)
                if (std::abs(z.R.center().x() - x) < std::abs(melhor->R.center().x() - x))
                    melhor = &z;
        MarcarZona(linha, *melhor);
        return true;
    }
    const int antes = Rolagem();
    DefinirRolagem(Rolagem() + (adiante ? PassoRoda : -PassoRoda));
    return Rolagem() != antes;
}

int TListaLinhas::PrimeiraLinhaEmVista() const {
    // The first row whose bottom is below the offset.
    int baixo = 0, cima = QuantidadeLinhas();
    while (baixo < cima) {
        const int meio = baixo + (cima - baixo) / 2;
        // Tops 0, 40, 100, heights 40, 60, 50, offset 40: row 0 ends at 40, so the answer is 1.
        if (TopoLinha(meio) + AlturaDaLinha(meio) <= FRolagem)
            baixo = meio + 1;
        else
            cima = meio;
    }
    return baixo;
}

void TListaLinhas::keyPressEvent(QKeyEvent* evento) {
    // The keypad flag is ignored so keypad keys act like the main ones; any other modifier skips
    // the switch.
    const Qt::KeyboardModifiers outros = evento->modifiers() & ~Qt::KeypadModifier;
    if (outros == Qt::NoModifier) {
        switch (evento->key()) {
            case Qt::Key_Right:
            case Qt::Key_Left:
                MoverNaLinha(evento->key() == Qt::Key_Right);
                evento->accept();
                return;
            case Qt::Key_Down:
            case Qt::Key_Up:
                MoverDeLinha(evento->key() == Qt::Key_Down);
                evento->accept();
                return;
            case Qt::Key_PageDown:
            case Qt::Key_PageUp:
                DefinirRolagem(Rolagem() + (evento->key() == Qt::Key_PageDown ? 1 : -1) *
                                               std::max(height() - PassoRoda, PassoRoda));
                evento->accept();
                return;
            case Qt::Key_Home:
            case Qt::Key_End:
                // End asks for the whole content height and lets DefinirRolagem's clamp land on
                // the last page.
                DefinirRolagem(evento->key() == Qt::Key_Home ? 0 : AlturaConteudo());
                evento->accept();
                return;
            default:
                break;
        }
    }
    // A click key acts only with a marked zone; otherwise it goes on to the parent.
    if (FLinhaTeclado >= 0 && FZonaTeclado > 0 && TeclaDeClique(evento)) {
        evento->accept();
        AcionarZona(FLinhaTeclado, FZonaTeclado);  // may rebuild the rows: nothing after it
        return;
    }
    QWidget::keyPressEvent(evento);
}

void TListaLinhas::focusOutEvent(QFocusEvent* evento) {
    QWidget::focusOutEvent(evento);
    // Focus lost to a popup or another window keeps the mark, so it is still there when focus
    // comes back.
    if (evento->reason() == Qt::PopupFocusReason || evento->reason() == Qt::ActiveWindowFocusReason)
        return;
    FLinhaTeclado = -1;
    FZonaTeclado = 0;
    // Any other loss of focus drops the mark and hides the ring.
    DefinirAreaMarcaFoco(this, QRect());
}

}  // namespace ov
