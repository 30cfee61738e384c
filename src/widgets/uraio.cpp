/*
 * Keeps each widget's corner settings on a child TRaioSuave named "ovRaio", found only as a direct
 * child and created only by the setters, so the readers give 0, false or an invalid colour for a
 * widget without one. Corner coverage masks are computed once per radius, up to 64, by 8 x 8
 * supersampling and then cached. ContarCelulasFora turns a mask into the run of wholly outside
 * cells per row, which MontarRegiaoJanela cuts from the four corners of a window rectangle.
 * ArredondarJanela sets that region as the window's mask and installs the TRaioSuave as the
 * window's event filter, so each resize rebuilds the mask.
 */
#include "widgets/uraio.h"

#include "widgets/udesenho.h"
#include "widgets/upainel.h"

#include <QEvent>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <array>
#include <mutex>

namespace ov {

namespace {

// Upper bound of any radius: it sizes the mask cache and caps LimitarRaioCanto.
constexpr int kRaioMaximo = 64;
constexpr const char* kNomeRaio = "ovRaio";

}  // namespace

TRaioSuave::TRaioSuave(QObject* dono) : QObject(dono) {
    setObjectName(QLatin1String(kNomeRaio));
}

bool TRaioSuave::eventFilter(QObject* objeto, QEvent* evento) {
    // Only the filter's own window reacts, and only after ArredondarJanela has set RaioJanela
    // above 0.
    if (evento->type() == QEvent::Resize && RaioJanela > 0 && objeto == parent()) {
        auto* janela = static_cast<QWidget*>(objeto);
        const QRegion regiao = MontarRegiaoJanela(janela->width(), janela->height(), RaioJanela);
        // A window that became too small for its corners is shown whole rather than cut to
        // the region of its old size.
        if (regiao.isEmpty())
            janela->clearMask();
        else
            janela->setMask(regiao);
    }
    // Never swallows the event, so the window still handles its own resize.
    return false;
}

TRaioSuave* ObterRaioSuave(QWidget* controle, bool criar) {
    if (!controle) return nullptr;
    auto* r =
        controle->findChild<TRaioSuave*>(QLatin1String(kNomeRaio), Qt::FindDirectChildrenOnly);
    // The readers below never create one; only the setters pass criar.
    if (!r && criar) r = new TRaioSuave(controle);
    return r;
}

namespace {

const TRaioSuave* LerRaioSuave(const QWidget* controle) {
    return controle ? controle->findChild<const TRaioSuave*>(QLatin1String(kNomeRaio),
                                                             Qt::FindDirectChildrenOnly)
                    : nullptr;
}

}  // namespace

int ObterRaio(const QWidget* controle) {
    const auto* r = LerRaioSuave(controle);
    return r ? r->Raio : 0;
}

bool ObterRaioTopo(const QWidget* controle) {
    const auto* r = LerRaioSuave(controle);
    return r && r->SoTopo;
}

QColor ObterFundoSuave(const QWidget* controle) {
    const auto* r = LerRaioSuave(controle);
    return r ? r->Fundo : QColor();
}

void AplicarRaio(QWidget* controle, int raio) {
    if (!controle) return;
    ObterRaioSuave(controle, true)->Raio = raio;
    controle->update();
}

void AplicarRaioTopo(QWidget* controle, int raio) {
    if (!controle) return;
    auto* r = ObterRaioSuave(controle, true);
    r->Raio = raio;
    r->SoTopo = true;
    controle->update();
}

void DefinirRaio(QWidget* controle, int raio) {
    // A panel also keeps the radius in its Tag, which ReaplicarEstilos reads to give it again.
    if (auto* painel = qobject_cast<TPainel*>(controle)) painel->Tag = raio;
    AplicarRaio(controle, raio);
}

void DefinirFundoSuave(QWidget* controle, const QColor& cor) {
    if (!controle) return;
    if (cor.isValid()) {
        ObterRaioSuave(controle, true)->Fundo = cor.toRgb();
    } else if (auto* r = ObterRaioSuave(controle, false)) {
        r->Fundo = QColor();
    }
    controle->update();
}

int LimitarRaioCanto(int raio, int largura, int altura) {
    // A control under 4 pixels on either side gets square corners.
    if (raio < 1 || largura < 4 || altura < 4) return 0;
    // The radius is clamped to half of each side: raio 20 on a 30 x 100 control gives min(20, 15,
    // 50) = 15.
    raio = std::min({raio, largura / 2, altura / 2});
    if (raio > kRaioMaximo) raio = kRaioMaximo;
    return raio < 1 ? 0 : raio;
}

const std::vector<std::uint8_t>& ObterMascaraCanto(int raio) {
    static std::array<std::vector<std::uint8_t>, kRaioMaximo + 1> tabela;
    static std::mutex trava;
    static const std::vector<std::uint8_t> vazia;
    // Radii outside 1..64 get the shared empty mask, which callers read as no corner.
    if (raio < 1 || raio > kRaioMaximo) return vazia;

    // The cache is shared static state; the lock keeps two first fills of one radius apart. Each
    // filled entry is never resized again, so the returned reference stays valid.
    std::lock_guard<std::mutex> guarda(trava);
    auto& m = tabela[static_cast<std::size_t>(raio)];
    if (m.empty()) {
        m.resize(static_cast<std::size_t>(raio * raio));
        const double r = raio;
        for (int i = 0; i < raio; ++i) {
            for (int j = 0; j < raio; ++j) {
                int cobertura = 0;
                for (int sy = 0; sy < 8; ++sy) {
                    for (int sx = 0; sx < 8; ++sx) {
                        const double x = j + (sx + 0.5) / 8;
                        const double y = i + (sy + 0.5) / 8;
                        // A subsample counts when it lies inside the circle of radius raio centred
                        // at (raio, raio), the top-left corner's arc. Each cell holds 0 to 64, and
                        // 0 means wholly outside.
                        if ((r - x) * (r - x) + (r - y) * (r - y) <= r * r) ++cobertura;
                    }
                }
                m[static_cast<std::size_t>(i * raio + j)] = static_cast<std::uint8_t>(cobertura);
            }
        }
    }
    return m;
}

std::vector<int> ContarCelulasFora(int raio) {
    const auto& m = ObterMascaraCanto(raio);
    std::vector<int> fora;
    if (m.empty()) return fora;
    fora.reserve(static_cast<std::size_t>(raio));
    for (int i = 0; i < raio; ++i) {
        int n = 0;
        // Counts the leading cells of row i that lie wholly outside the arc: these pixels are cut
        // from the window.
        while (n < raio && m[static_cast<std::size_t>(i * raio + n)] == 0)
            ++n;
        fora.push_back(n);
    }
    return fora;
}

QRegion MontarRegiaoJanela(int largura, int altura, int raio) {
    // Each side must be at least four radii. An empty region tells the callers to leave the window
    // unmasked.
    if (raio < 1 || raio > kRaioMaximo || 4 * raio > largura || 4 * raio > altura) return {};
    QRegion regiao(0, 0, largura, altura);
    const std::vector<int> fora = ContarCelulasFora(raio);
    for (int i = 0; i < raio; ++i) {
        const int n = fora[static_cast<std::size_t>(i)];
        if (n <= 0) continue;
        // The top row i and the bottom row altura-1-i lose the same count at both ends, mirroring
        // the top-left corner.
        regiao -= QRegion(0, i, n, 1);
        regiao -= QRegion(largura - n, i, n, 1);
        regiao -= QRegion(0, altura - 1 - i, n, 1);
        regiao -= QRegion(largura - n, altura - 1 - i, n, 1);
    }
    return regiao;
}

void ArredondarJanela(QWidget* janela, int raio) {
    if (!janela) return;
    const QRegion regiao = MontarRegiaoJanela(janela->width(), janela->height(), raio);
    // A window too small for the radius is left as it is, with no filter installed.
    if (regiao.isEmpty()) return;
    auto* r = ObterRaioSuave(janela, true);
    // The filter is installed only on the first call, while RaioJanela is still 0.
    if (r->RaioJanela == 0) janela->installEventFilter(r);
    r->RaioJanela = raio;
    janela->setMask(regiao);
}

QPainterPath CaminhoArredondado(const QRectF& r, qreal raio, bool soTopo) {
    QPainterPath caminho;
    if (raio <= 0) {
        caminho.addRect(r);
        return caminho;
    }
    if (!soTopo) {
        caminho.addRoundedRect(r, raio, raio);
        return caminho;
    }
    // Top corners only: the arcs turn from 180 to 90 and from 90 to 0 degrees, and the bottom
    // corners stay square.
    const qreal d = 2 * raio;
    caminho.moveTo(r.left(), r.bottom());
    caminho.lineTo(r.left(), r.top() + raio);
    caminho.arcTo(QRectF(r.left(), r.top(), d, d), 180, -90);
    caminho.lineTo(r.right() - raio, r.top());
    caminho.arcTo(QRectF(r.right() - d, r.top(), d, d), 90, -90);
    caminho.lineTo(r.right(), r.bottom());
    caminho.closeSubpath();
    return caminho;
}

void PintarFundoArredondado(QPainter& p, const QWidget& controle, const QColor& cor) {
    const QRect area = controle.rect();
    const int raio = LimitarRaioCanto(ObterRaio(&controle), area.width(), area.height());
    if (raio == 0) {
        if (cor.isValid()) p.fillRect(area, cor);
        return;
    }
    const QColor fundo = ObterFundoSuave(&controle);
    // Fundo fills the whole rectangle first, so the cut corners show it rather than what lies
    // behind the control.
    if (fundo.isValid()) p.fillRect(area, fundo);
    if (!cor.isValid()) return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.fillPath(
        CaminhoArredondado(RetanguloGdi(TRetangulo::DeQRect(area)), raio, ObterRaioTopo(&controle)),
        cor);
    p.restore();
}

}  // namespace ov
