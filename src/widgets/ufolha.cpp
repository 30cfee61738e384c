#include "widgets/ufolha.h"

#include "widgets/uconferelayout.h"
#include "widgets/umarcafoco.h"
#include "widgets/upainel.h"
#include "widgets/upaleta.h"

#include "core/unumeros.h"
#include "core/utexto.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <QTextBoundaryFinder>
#include <QWheelEvent>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

namespace ov {

bool MedindoFolha = false;

namespace {

constexpr int kNotchRoda = 120;
constexpr int kPassoTecla = 40;  // pixels an arrow key scrolls when no target is left
constexpr int kMargemTecla = 8;  // a marked target is scrolled this far into view

// The sheets that keep only the rows in view and hold a screen image, and the images such
// sheets left when they went (at most kImagensLivres, the newest). Never destroyed: a sheet
// that outlives them (a static one) still finds them in its destructor.
std::vector<TFolha*>& FolhasComImagemTela() {
    static auto* folhas = new std::vector<TFolha*>;
    return *folhas;
}
constexpr std::size_t kImagensLivres = 2;
std::vector<QImage>& ImagensTelaLivres() {
    static auto* imagens = new std::vector<QImage>;
    return *imagens;
}

void EsquecerFolhaComImagem(TFolha* folha) {
    auto& folhas = FolhasComImagemTela();
    folhas.erase(std::remove(folhas.begin(), folhas.end(), folha), folhas.end());
}

void GuardarImagemLivre(QImage imagem) {
    if (imagem.isNull()) return;
    auto& livres = ImagensTelaLivres();
    if (livres.size() >= kImagensLivres) livres.erase(livres.begin());
    livres.push_back(std::move(imagem));
}

}  // namespace

namespace ufolha {

// The Tab stop over a control the sheet paints: it paints nothing and lets the pointer through
// to the sheet (which shows the hand and takes the click), so only the keyboard meets it. A
// panel with a click action, it is a stop like every kit control and acts on Space and Enter.
class TParadaControle : public TPainel {
public:
    TParadaControle(TFolha* folha, int id) : TPainel(folha), Id(id), FFolha(folha) {
        setObjectName(QStringLiteral("ovParadaFolha"));
        DefinirCor(clNone);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        AoClicar = [folha, id](TPainel*) { folha->AoClicarAlvo(id); };
    }

    const int Id;
    TRetangulo R;  // the target, in content coordinates

protected:
    void paintEvent(QPaintEvent*) override {}
    // However the focus comes (Tab, an arrow key, a drawer closing), the control shows; the
    // window or a pop-up giving it back leaves the sheet where the user scrolled it.
    void focusInEvent(QFocusEvent* evento) override {
        TPainel::focusInEvent(evento);
        if (evento->reason() != Qt::ActiveWindowFocusReason &&
            evento->reason() != Qt::PopupFocusReason)
            FFolha->MostrarParada(this);
    }
    void keyPressEvent(QKeyEvent* evento) override {
        const Qt::KeyboardModifiers outros = evento->modifiers() & ~Qt::KeypadModifier;
        if (outros == Qt::NoModifier) {
            switch (evento->key()) {
                case Qt::Key_Down:
                case Qt::Key_Right:
                case Qt::Key_Up:
                case Qt::Key_Left:
                    evento->accept();
                    FFolha->PassarParada(
                        this, evento->key() == Qt::Key_Down || evento->key() == Qt::Key_Right);
                    return;
                default:
                    break;
            }
        }
        // Space and Enter act; the rest goes on to the sheet (Page Up, Page Down, Home, End
        // scroll it) and to the page.
        TPainel::keyPressEvent(evento);
    }

private:
    TFolha* FFolha;
};

}  // namespace ufolha

TFolha::TFolha(QWidget* pai) : QWidget(pai), FCorFundo(CorRGB(paleta::FundoAzul)) {
    setAttribute(Qt::WA_OpaquePaintEvent, true);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    // Controls on the sheet scroll with its content, and are read in its order.
    DeclararRolavel(this);
    DeclararBlocoDeLeitura(this);
    // Child controls that paint their parent's colour around them find the sheet's colour here.
    QPalette paleta = palette();
    paleta.setColor(QPalette::Window, FCorFundo);
    setPalette(paleta);
}

TFolha::~TFolha() {
    EsquecerFolhaComImagem(this);
    if (FSoVisivel) GuardarImagemLivre(std::move(FImagem));
}

QImage TFolha::SoltarImagem() {
    EsquecerFolhaComImagem(this);
    FTopoImagem = 0;
    FAlturaImagem = 0;
    return std::move(FImagem);
}

QImage TFolha::ImagemDeTela(const QSize& tamanho) {
    auto& livres = ImagensTelaLivres();
    for (auto i = livres.rbegin(); i != livres.rend(); ++i) {
        if (i->size() != tamanho) continue;
        QImage imagem = std::move(*i);
        livres.erase(std::next(i).base());
        return imagem;
    }
    // A hidden sheet's image (not one of a sheet on screen): that sheet paints again when it
    // shows.
    for (TFolha* folha : FolhasComImagemTela())
        if (folha != this && !folha->isVisible() && folha->FImagem.size() == tamanho)
            return folha->SoltarImagem();
    return QImage(tamanho, QImage::Format_RGB32);
}

void TFolha::DefinirCorFundo(const QColor& cor) {
    FCorFundo = cor;
    QPalette paleta = palette();
    paleta.setColor(QPalette::Window, FCorFundo);
    setPalette(paleta);
    RefazerLayout();
}

void TFolha::RefazerLayout() {
    FLayoutPendente = true;
    update();
}

void TFolha::AoClicarAlvo(int) {}

bool TFolha::AlvoEControle(int) const {
    return false;
}

void TFolha::PosicionarParadas() {
    std::vector<ufolha::TParadaControle*> antigas = std::move(FParadas);
    FParadas.clear();
    for (const TAlvo& c : FControles) {
        const auto achou = std::find_if(antigas.begin(), antigas.end(),
                                        [&c](const auto* p) { return p && p->Id == c.Id; });
        ufolha::TParadaControle* parada = nullptr;
        if (achou != antigas.end()) {
            parada = *achou;
            *achou = nullptr;
        } else {
            parada = new ufolha::TParadaControle(this, c.Id);
        }
        parada->R = c.R;
        parada->setGeometry(c.R.Esquerda, ConverterParaTela(c.R.Topo), c.R.Largura(), c.R.Altura());
        if (parada->isHidden()) parada->show();
        FParadas.push_back(parada);
    }
    for (ufolha::TParadaControle* velha : antigas) {
        if (!velha) continue;
        if (velha->hasFocus()) {
            // The control went (the month's "next" once the month is the current one): the
            // focus stays by the place it was, on the control before it in reading order.
            std::vector<QRect> retangulos;
            for (const ufolha::TParadaControle* p : FParadas)
                retangulos.push_back(p->R.ParaQRect());
            retangulos.push_back(velha->R.ParaQRect());
            const std::vector<int> ordem = OrdemDeLeitura(retangulos);
            const auto onde =
                std::find(ordem.begin(), ordem.end(), static_cast<int>(FParadas.size()));
            QWidget* destino = this;
            if (onde != ordem.begin())
                destino = FParadas[static_cast<std::size_t>(*(onde - 1))];
            else if (onde + 1 != ordem.end())
                destino = FParadas[static_cast<std::size_t>(*(onde + 1))];
            destino->setFocus(Qt::OtherFocusReason);
        }
        // Later: the stop may be handling its own key (a click that read the network and laid
        // the sheet out while it waited).
        velha->hide();
        velha->deleteLater();
    }
}

void TFolha::PassarParada(const ufolha::TParadaControle* de, bool adiante) {
    const auto onde = std::find(FParadas.begin(), FParadas.end(), de);
    if (onde == FParadas.end()) return;
    const int n = static_cast<int>(FParadas.size());
    const int passo = adiante ? 1 : -1;
    for (int i = static_cast<int>(onde - FParadas.begin()) + passo; i >= 0 && i < n; i += passo) {
        ufolha::TParadaControle* proxima = FParadas[static_cast<std::size_t>(i)];
        if (!proxima->isVisible() || !proxima->isEnabled() || CobertoPorGaveta(proxima)) continue;
        proxima->setFocus(Qt::OtherFocusReason);
        MostrarMarcaFoco();
        return;
    }
    MostrarMarcaFoco();
}

void TFolha::MostrarParada(const ufolha::TParadaControle* parada) {
    const TRetangulo& r = parada->R;
    if (r.Topo < FRolagem)
        DefinirRolagem(r.Topo - kMargemTecla);
    else if (r.Baixo > FRolagem + height())
        DefinirRolagem(r.Baixo - height() + kMargemTecla);
}

void TFolha::AoMudarRolagem() {}

int TFolha::RolagemMaxima() const {
    return std::max(0, FAlturaConteudo - height());
}

void TFolha::DefinirRolagem(int y) {
    if (LayoutPendente()) {
        // Kept as asked, except that a place above the top is the top (a negative value would
        // read as "nothing asked" and leave the old offset).
        FRolagemPendente = std::max(y, 0);
        return;
    }
    y = std::max(0, std::min(y, RolagemMaxima()));
    if (y == FRolagem) return;
    FRolagem = y;
    AoMudarRolagem();
    PosicionarParadas();
    AtualizarAlvoTeclado();
    update();
}

void TFolha::AdicionarAlvo(const TRetangulo& r, int id) {
    if (MedindoFolha) {
        // The layout's measuring pass runs the whole content: the controls' places come from it,
        // also those of rows the image does not hold.
        if (FMedindoLayout && r.Largura() > 0 && r.Altura() > 0 && AlvoEControle(id) &&
            std::none_of(FControles.begin(), FControles.end(),
                         [&](const TAlvo& c) { return c.Id == id && c.R == r; }))
            FControles.push_back({r, id});
        return;
    }
    // Painting a band of rows: the targets outside it are the ones kept from before.
    if (FSoFaixa && (r.Baixo <= FFaixaDe || r.Topo >= FFaixaAte)) return;
    if (FQtdAlvos >= static_cast<int>(FAlvos.size()))
        FAlvos.resize(static_cast<std::size_t>(FQtdAlvos) * 2 + 16);
    FAlvos[static_cast<std::size_t>(FQtdAlvos)] = TAlvo{r, id};
    ++FQtdAlvos;
}

int TFolha::MedirAltura() {
    QImage rascunho(4, 4, QImage::Format_RGB32);
    QPainter p(&rascunho);
    TMedicaoFolha medindo;
    int altura = 0;
    DesenharConteudo(p, std::max(width(), kLarguraMinima), altura);
    return altura;
}

bool TFolha::RetanguloBarra(TRetangulo& r) const {
    const int maxima = RolagemMaxima();
    if (maxima == 0) return false;
    const int h = height();
    const int w = width();
    const int l = std::max(36, (h - 8) * h / std::max(FAlturaConteudo, 1));
    const int t = (h - 8 - l) * FRolagem / maxima + 4;
    r = TRetangulo{w - 9, t, w - 3, t + l};
    return true;
}

int TFolha::AlvoEm(int x, int y) const {
    const int yc = y + FRolagem;
    for (int i = FQtdAlvos - 1; i >= 0; --i) {
        const TRetangulo& r = FAlvos[static_cast<std::size_t>(i)].R;
        if (x >= r.Esquerda && x < r.Direita && yc >= r.Topo && yc < r.Baixo)
            return FAlvos[static_cast<std::size_t>(i)].Id;
    }
    return -1;
}

void TFolha::DefinirPintarSoVisivel(bool soVisivel) {
    if (FSoVisivel == soVisivel) return;
    // A screen image may serve another sheet; a whole-content one goes.
    QImage imagem = SoltarImagem();
    if (FSoVisivel) GuardarImagemLivre(std::move(imagem));
    FSoVisivel = soVisivel;
    RefazerLayout();
}

void TFolha::PintarImagem(int largura, int topo, int alturaImagem) {
    const qreal dpr = std::max<qreal>(1, devicePixelRatioF());
    const QSize tamanho(static_cast<int>(std::ceil(largura * dpr)),
                        static_cast<int>(std::ceil(alturaImagem * dpr)));
    // The same size paints over the pixels already there: a fresh image of a tall page costs
    // more to fill (and to fault its memory in) than painting it does.
    if (FImagem.size() != tamanho || FImagem.devicePixelRatio() != dpr) {
        if (FSoVisivel) {
            GuardarImagemLivre(SoltarImagem());
            FImagem = ImagemDeTela(tamanho);
            FolhasComImagemTela().push_back(this);
        } else {
            FImagem = QImage(tamanho, QImage::Format_RGB32);
        }
        FImagem.setDevicePixelRatio(dpr);
    }
    FTopoImagem = topo;
    FAlturaImagem = alturaImagem;
    FQtdAlvos = 0;
    PintarLinhas(largura, topo, topo + alturaImagem);
}

void TFolha::PintarLinhas(int largura, int de, int ate) {
    ++FQtdPinturasImagem;
    QPainter p(&FImagem);
    const QRect faixa(0, de - FTopoImagem, largura, ate - de);
    p.fillRect(faixa, FCorFundo);
    p.setClipRect(faixa);
    p.translate(0, -FTopoImagem);
    p.setBrush(FCorFundo);
    int alturaIgnorada = 0;
    DesenharConteudo(p, largura, alturaIgnorada);
}

bool TFolha::DeslocarImagem(int topo) {
    const qreal dpr = FImagem.devicePixelRatio();
    const int delta = topo - FTopoImagem;
    const int altura = FAlturaImagem;
    // Whole device rows only, and something must stay.
    if (dpr != std::floor(dpr) || delta == 0 || std::abs(delta) >= altura) return false;
    const int escala = static_cast<int>(dpr);
    const qsizetype porLinha = FImagem.bytesPerLine();
    uchar* bits = FImagem.bits();
    const qsizetype ficam = static_cast<qsizetype>(altura - std::abs(delta)) * escala * porLinha;
    const qsizetype passo = static_cast<qsizetype>(std::abs(delta)) * escala * porLinha;
    if (delta > 0)
        std::memmove(bits, bits + passo, static_cast<std::size_t>(ficam));
    else
        std::memmove(bits + passo, bits, static_cast<std::size_t>(ficam));
    FTopoImagem = topo;
    const int de = delta > 0 ? topo + altura - delta : topo;
    const int ate = delta > 0 ? topo + altura : topo - delta;
    // The targets of the rows that left and of the band painted again go; the band's come back.
    int n = 0;
    for (int i = 0; i < FQtdAlvos; ++i) {
        const TRetangulo& r = FAlvos[static_cast<std::size_t>(i)].R;
        if (r.Baixo <= de || r.Topo >= ate)
            FAlvos[static_cast<std::size_t>(n++)] = FAlvos[static_cast<std::size_t>(i)];
    }
    FQtdAlvos = n;
    FSoFaixa = true;
    FFaixaDe = de;
    FFaixaAte = ate;
    try {
        PintarLinhas(FLarguraMontada, de, ate);
    } catch (...) {
        FSoFaixa = false;
        throw;
    }
    FSoFaixa = false;
    return true;
}

void TFolha::CalcularFatia(int rolagem, int& topo, int& fatia) const {
    const int total = FAlturaTotalImagem;
    const int visivel = std::max(height(), 1);
    if (FSoVisivel) {
        // The screen alone: a scroll moves the rows already painted and paints only the band
        // it uncovers.
        fatia = std::min(total, visivel);
        topo = std::max(0, std::min(rolagem, total - fatia));
        return;
    }
    const qreal dpr = std::max<qreal>(1, devicePixelRatioF());
    const double pixels = (FLarguraMontada * dpr) * (total * dpr);
    if (pixels <= static_cast<double>(kPixelsMaximosImagem)) {
        topo = 0;
        fatia = total;
        return;
    }
    fatia = std::min(total, std::max(2 * visivel, static_cast<int>(kPixelsMaximosImagem / 2 /
                                                                   (FLarguraMontada * dpr * dpr))));
    topo = std::max(0, std::min(rolagem - (fatia - height()) / 2, total - fatia));
}

void TFolha::MontarLayout() {
    const int w = std::max(width(), kLarguraMinima);

    int h = 0;
    {
        QImage rascunho(4, 4, QImage::Format_RGB32);
        QPainter p(&rascunho);
        TMedicaoFolha medindo;
        FControles.clear();
        const QScopedValueRollback<bool> medindoLayout(FMedindoLayout, true);
        DesenharConteudo(p, w, h);
    }
    {
        std::vector<QRect> retangulos;
        for (const TAlvo& c : FControles)
            retangulos.push_back(c.R.ParaQRect());
        std::vector<TAlvo> ordenados;
        for (int i : OrdemDeLeitura(retangulos))
            ordenados.push_back(FControles[static_cast<std::size_t>(i)]);
        FControles = std::move(ordenados);
    }

    FAlturaTotalImagem = std::max({height(), 1, h});
    FLarguraMontada = w;

    // The offset the layout will end with, to know which rows the image must hold.
    int rolagem = FRolagemPendente >= 0 ? FRolagemPendente : FRolagem;
    rolagem = std::max(0, std::min(rolagem, std::max(0, h - height())));

    int topo = 0;
    int fatia = 0;
    CalcularFatia(rolagem, topo, fatia);
    PintarImagem(w, topo, fatia);

    FAlturaConteudo = h;
    FLayoutPendente = false;
    if (FRolagemPendente >= 0) {
        FRolagem = FRolagemPendente;
        FRolagemPendente = -1;
    }
    FRolagem = std::min(FRolagem, RolagemMaxima());
    FRolagem = std::max(FRolagem, 0);
    AoMudarRolagem();
    PosicionarParadas();
    AtualizarAlvoTeclado();
}

void TFolha::GarantirFatiaVisivel() {
    if (FAlturaImagem >= FAlturaTotalImagem) return;
    const int visivel = std::min(height(), FAlturaTotalImagem);
    if (FRolagem >= FTopoImagem && FRolagem + visivel <= FTopoImagem + FAlturaImagem) return;
    int topo = 0;
    int fatia = 0;
    if (FSoVisivel) {
        CalcularFatia(FRolagem, topo, fatia);
        if (fatia == FAlturaImagem && DeslocarImagem(topo)) return;
    } else {
        // A window grown taller than the slice gets a slice that holds it.
        fatia = std::min(FAlturaTotalImagem, std::max(FAlturaImagem, 2 * height()));
        topo = std::max(0, std::min(FRolagem - (fatia - height()) / 2, FAlturaTotalImagem - fatia));
    }
    PintarImagem(FLarguraMontada, topo, fatia);
}

void TFolha::paintEvent(QPaintEvent*) {
    QPainter p(this);
    try {
        if (LayoutPendente()) MontarLayout();
        GarantirFatiaVisivel();
    } catch (const std::exception& e) {
        // A painter that fails leaves the layout pending: the sheet shows its background and
        // tries again at the next paint.
        FLayoutPendente = true;
        p.fillRect(rect(), FCorFundo);
        qWarning("Falha ao desenhar a folha: %s", e.what());
        return;
    }
    p.fillRect(rect(), FCorFundo);

    const int origem = FRolagem - FTopoImagem;
    const int largura = std::min(width(), FLarguraMontada);
    const int altura = std::min(height(), FAlturaImagem - origem);
    if (largura > 0 && altura > 0 && origem >= 0) {
        const qreal dpr = FImagem.devicePixelRatio();
        p.drawImage(QRectF(0, 0, largura, altura), FImagem,
                    QRectF(0, origem * dpr, largura * dpr, altura * dpr));
    }

    TRetangulo barra;
    if (RetanguloBarra(barra)) {
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(Qt::NoPen);
        p.setBrush(CorRGB(paleta::BarraRolagem));
        p.drawRoundedRect(RetanguloGdi(barra), 3, 3);
    }
}

void TFolha::resizeEvent(QResizeEvent* evento) {
    QWidget::resizeEvent(evento);
    // Another width is laid out at the next paint (LayoutPendente sees it).
    if (width() == FLarguraMontada && RolagemMaxima() < FRolagem) DefinirRolagem(RolagemMaxima());
    update();
}

void TFolha::mousePressEvent(QMouseEvent* evento) {
    if (focusPolicy() != Qt::NoFocus && isEnabled() && !hasFocus()) setFocus(Qt::MouseFocusReason);
    FAlvoApertado = -1;
    const QPoint pt = evento->position().toPoint();
    if (evento->button() == Qt::LeftButton) {
        TRetangulo r;
        if (pt.x() >= width() - 12 && RetanguloBarra(r)) {
            if (pt.y() < r.Topo) {
                DefinirRolagem(FRolagem - height());
            } else if (pt.y() > r.Baixo) {
                DefinirRolagem(FRolagem + height());
            } else {
                FArrastandoBarra = true;
                FArrasteY = pt.y();
                FArrasteRolagem = FRolagem;
            }
            evento->accept();
            return;
        }
        FAlvoApertado = AlvoEm(pt.x(), pt.y());
    }
    QWidget::mousePressEvent(evento);
}

void TFolha::mouseMoveEvent(QMouseEvent* evento) {
    const QPoint pt = evento->position().toPoint();
    TRetangulo r;
    if (!FArrastandoBarra) {
        if (AlvoEm(pt.x(), pt.y()) >= 0)
            setCursor(Qt::PointingHandCursor);
        else
            unsetCursor();
    } else if (RetanguloBarra(r)) {
        const int trilho = height() - r.Altura() - 8;
        if (trilho > 0)
            DefinirRolagem((pt.y() - FArrasteY) * RolagemMaxima() / trilho + FArrasteRolagem);
    }
    QWidget::mouseMoveEvent(evento);
}

void TFolha::mouseReleaseEvent(QMouseEvent* evento) {
    FArrastandoBarra = false;
    QWidget::mouseReleaseEvent(evento);
    if (evento->button() == Qt::LeftButton && FAlvoApertado >= 0) {
        const QPoint pt = evento->position().toPoint();
        const int id = AlvoEm(pt.x(), pt.y());
        FAlvoApertado = -1;
        if (id >= 0) AoClicarAlvo(id);
    }
}

void TFolha::wheelEvent(QWheelEvent* evento) {
    // Touchpads and fine wheels send parts of a notch: they add up until they make one. A
    // turn the other way starts counting afresh.
    const int delta = evento->angleDelta().y();
    if ((delta > 0 && FRestoRoda < 0) || (delta < 0 && FRestoRoda > 0)) FRestoRoda = 0;
    FRestoRoda += delta;
    const int notches = FRestoRoda / kNotchRoda;
    FRestoRoda -= notches * kNotchRoda;
    if (notches != 0) DefinirRolagem(FRolagem - notches * kNotchRoda);
    evento->accept();
}

std::vector<int> TFolha::AlvosEmOrdem() const {
    std::vector<QRect> retangulos;
    std::vector<int> indices;
    for (int i = 0; i < FQtdAlvos; ++i) {
        const TAlvo& a = FAlvos[static_cast<std::size_t>(i)];
        if (a.R.Largura() <= 0 || a.R.Altura() <= 0) continue;
        const bool repetido = std::any_of(indices.begin(), indices.end(), [&](int j) {
            const TAlvo& b = FAlvos[static_cast<std::size_t>(j)];
            return b.Id == a.Id && b.R == a.R;
        });
        if (repetido) continue;
        retangulos.push_back(a.R.ParaQRect());
        indices.push_back(i);
    }
    std::vector<int> ordem = OrdemDeLeitura(retangulos);
    for (int& i : ordem)
        i = indices[static_cast<std::size_t>(i)];
    return ordem;
}

bool TFolha::MoverAlvoTeclado(bool adiante) {
    if (LayoutPendente()) MontarLayout();
    GarantirFatiaVisivel();
    const std::vector<int> ordem = AlvosEmOrdem();
    const int n = static_cast<int>(ordem.size());
    const auto alvo = [&](int k) -> const TAlvo& {
        return FAlvos[static_cast<std::size_t>(ordem[static_cast<std::size_t>(k)])];
    };
    const auto emVista = [&](const TRetangulo& r) {
        return r.Baixo > FRolagem && r.Topo < FRolagem + height();
    };
    // The marked target counts while it shows; scrolled away, the walk starts from the view.
    int atual = -1;
    if (FIdTeclado >= 0 && emVista(FRetTeclado))
        for (int k = 0; k < n; ++k)
            if (alvo(k).Id == FIdTeclado && alvo(k).R == FRetTeclado) atual = k;
    int proximo = -1;
    if (atual >= 0) {
        proximo = adiante ? atual + 1 : atual - 1;
    } else if (adiante) {
        for (int k = 0; k < n && proximo < 0; ++k)
            if (alvo(k).R.Baixo > FRolagem) proximo = k;
    } else {
        for (int k = n - 1; k >= 0 && proximo < 0; --k)
            if (alvo(k).R.Topo < FRolagem + height()) proximo = k;
    }
    if (proximo < 0 || proximo >= n) {
        const int antes = FRolagem;
        DefinirRolagem(FRolagem + (adiante ? kPassoTecla : -kPassoTecla));
        return FRolagem != antes;
    }
    const TAlvo escolhido = alvo(proximo);
    FIdTeclado = escolhido.Id;
    FRetTeclado = escolhido.R;
    if (escolhido.R.Topo < FRolagem || escolhido.R.Altura() > height())
        DefinirRolagem(escolhido.R.Topo - kMargemTecla);
    else if (escolhido.R.Baixo > FRolagem + height())
        DefinirRolagem(escolhido.R.Baixo - height() + kMargemTecla);
    AtualizarAlvoTeclado();
    MostrarMarcaFoco();
    return true;
}

void TFolha::AtualizarAlvoTeclado() {
    if (FIdTeclado >= 0) {
        // The same target, or the nearest with its id when the layout moved it.
        int melhor = -1;
        long long distancia = 0;
        for (int i = 0; i < FQtdAlvos; ++i) {
            const TAlvo& a = FAlvos[static_cast<std::size_t>(i)];
            if (a.Id != FIdTeclado) continue;
            const long long dx = a.R.Esquerda - FRetTeclado.Esquerda;
            const long long dy = a.R.Topo - FRetTeclado.Topo;
            const long long d = dx * dx + dy * dy;
            if (melhor < 0 || d < distancia) {
                melhor = i;
                distancia = d;
            }
        }
        // Rows the image does not hold have no targets now: the mark stays where it was.
        const bool foraDaImagem =
            FRetTeclado.Baixo <= FTopoImagem || FRetTeclado.Topo >= FTopoImagem + FAlturaImagem;
        if (melhor >= 0)
            FRetTeclado = FAlvos[static_cast<std::size_t>(melhor)].R;
        else if (!foraDaImagem)
            FIdTeclado = -1;
    }
    if (FIdTeclado < 0) {
        FRetTeclado = {};
        DefinirAreaMarcaFoco(this, QRect());
        return;
    }
    DefinirAreaMarcaFoco(this, FRetTeclado.ParaQRect().translated(0, -FRolagem));
}

void TFolha::EsquecerAlvoTeclado() {
    FIdTeclado = -1;
    AtualizarAlvoTeclado();
}

void TFolha::keyPressEvent(QKeyEvent* evento) {
    const Qt::KeyboardModifiers outros = evento->modifiers() & ~Qt::KeypadModifier;
    if (outros == Qt::NoModifier) {
        switch (evento->key()) {
            case Qt::Key_Down:
            case Qt::Key_Right:
                MoverAlvoTeclado(true);
                evento->accept();
                return;
            case Qt::Key_Up:
            case Qt::Key_Left:
                MoverAlvoTeclado(false);
                evento->accept();
                return;
            case Qt::Key_PageDown:
            case Qt::Key_PageUp:
                DefinirRolagem(FRolagem + (evento->key() == Qt::Key_PageDown ? 1 : -1) *
                                              std::max(height() - kPassoTecla, kPassoTecla));
                evento->accept();
                return;
            case Qt::Key_Home:
            case Qt::Key_End:
                DefinirRolagem(evento->key() == Qt::Key_Home ? 0 : RolagemMaxima());
                evento->accept();
                return;
            default:
                break;
        }
    }
    if (FIdTeclado >= 0 && TeclaDeClique(evento)) {
        evento->accept();
        AoClicarAlvo(FIdTeclado);  // may rebuild the sheet: nothing after it
        return;
    }
    QWidget::keyPressEvent(evento);
}

void TFolha::focusOutEvent(QFocusEvent* evento) {
    QWidget::focusOutEvent(evento);
    // A pop-up the target opened keeps the mark for when the focus comes back.
    if (evento->reason() != Qt::PopupFocusReason && evento->reason() != Qt::ActiveWindowFocusReason)
        EsquecerAlvoTeclado();
}

// ---------------------------------------------------------------------------------------------
// Number texts

std::string InserirPontosMilhar(std::string_view s) {
    bool negativo = false;
    if (!s.empty() && s.front() == '-') {
        negativo = true;
        s.remove_prefix(1);
    }
    std::string r;
    r.reserve(s.size() + s.size() / 3 + 1);
    const std::size_t n = s.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) r.push_back('.');
        r.push_back(s[i]);
    }
    return negativo ? "-" + r : r;
}

std::string FormatarInteiro(std::int64_t n) {
    return InserirPontosMilhar(std::to_string(n));
}

std::string FormatarDecimal(double valor, int casas) {
    casas = std::clamp(casas, 0, 18);
    std::string d = DigitosDecimaisArredondados(valor, casas);
    if (d.empty()) d = "0";  // not a number
    if (d.size() <= static_cast<std::size_t>(casas))
        d.insert(0, static_cast<std::size_t>(casas) + 1 - d.size(), '0');
    const std::string inteiro = d.substr(0, d.size() - static_cast<std::size_t>(casas));
    std::string fracao = d.substr(d.size() - static_cast<std::size_t>(casas));
    while (!fracao.empty() && fracao.back() == '0')
        fracao.pop_back();
    const bool zero = d.find_first_not_of('0') == std::string::npos;
    std::string r = InserirPontosMilhar(inteiro);
    if (!fracao.empty()) r += "," + fracao;
    if (valor < 0 && !zero) r.insert(0, "-");
    return r;
}

std::string FormatarReaisFolha(double valor) {
    if (!std::isfinite(valor)) return kReaisSemValor;
    std::string d = DigitosDecimaisArredondados(valor, 2);
    if (d.size() < 3) d.insert(0, 3 - d.size(), '0');
    const bool zero = d.find_first_not_of('0') == std::string::npos;
    std::string r = InserirPontosMilhar(d.substr(0, d.size() - 2)) + "," + d.substr(d.size() - 2);
    if (valor < 0 && !zero) r.insert(0, "-");
    return "R$ " + r;
}

// ---------------------------------------------------------------------------------------------
// Text on a canvas

namespace {

void EscreverTopoEsquerda(QPainter& p, int x, int y, const QString& texto) {
    p.setBrush(Qt::NoBrush);
    const QFontMetrics fm(p.font(), p.device());
    p.drawText(QPoint(x, y + fm.ascent()), texto);
}

}  // namespace

void EscreverTextoEsquerda(QPainter& p, int x, int y, const QString& texto) {
    EscreverTopoEsquerda(p, x, y, texto);
}

void EscreverTextoDireita(QPainter& p, int x, int y, const QString& texto) {
    EscreverTopoEsquerda(p, x - LarguraTexto(p, texto), y, texto);
}

void EscreverTextoCentro(QPainter& p, int x, int y, const QString& texto) {
    EscreverTopoEsquerda(p, x - LarguraTexto(p, texto) / 2, y, texto);
}

void EscreverTextoEsquerda(QPainter& p, int x, int y, std::string_view texto) {
    EscreverTextoEsquerda(p, x, y, ParaQString(texto));
}

void EscreverTextoDireita(QPainter& p, int x, int y, std::string_view texto) {
    EscreverTextoDireita(p, x, y, ParaQString(texto));
}

void EscreverTextoCentro(QPainter& p, int x, int y, std::string_view texto) {
    EscreverTextoCentro(p, x, y, ParaQString(texto));
}

QString CortarTexto(QPainter& p, const QString& texto, int larguraMax) {
    if (larguraMax <= 0 || LarguraTexto(p, texto) <= larguraMax) return texto;
    const QString reticencias = QStringLiteral("…");

    // Where the text may be cut: between whole characters (a surrogate pair or an accent
    // that combines with its letter is never split).
    std::vector<qsizetype> cortes;
    QTextBoundaryFinder limites(QTextBoundaryFinder::Grapheme, texto);
    for (qsizetype pos = limites.toNextBoundary(); pos >= 0; pos = limites.toNextBoundary())
        if (pos < texto.size()) cortes.push_back(pos);

    // The longest beginning that fits with "…": the width grows with the length, so the
    // answer is found by halving.
    qsizetype baixo = 0;
    qsizetype alto = static_cast<qsizetype>(cortes.size());  // cortes[0..alto) are candidates
    while (baixo < alto) {
        const qsizetype meio = (baixo + alto + 1) / 2;
        const QString tentativa = texto.left(cortes[static_cast<std::size_t>(meio - 1)]);
        if (LarguraTexto(p, tentativa + reticencias) <= larguraMax)
            baixo = meio;
        else
            alto = meio - 1;
    }
    if (baixo == 0) return reticencias;
    return texto.left(cortes[static_cast<std::size_t>(baixo - 1)]) + reticencias;
}

int MedirAlturaTextoQuebrado(QPainter& p, const QString& texto, int largura) {
    if (texto.isEmpty()) return 0;
    const QFontMetrics fm(p.font(), p.device());
    return fm
        .boundingRect(QRect(0, 0, std::max(largura, 1), 1 << 24), Qt::TextWordWrap,
                      JuntarHifens(texto))
        .height();
}

void EscreverTextoQuebrado(QPainter& p, const TRetangulo& r, const QString& texto, bool centrar) {
    p.setBrush(Qt::NoBrush);
    if (r.Largura() <= 0 || r.Altura() <= 0) return;
    p.save();
    RecortarRetangulo(p, r.Esquerda, r.Topo, r.Direita, r.Baixo);
    p.drawText(r.ParaQRect(),
               Qt::TextWordWrap | Qt::AlignTop | (centrar ? Qt::AlignHCenter : Qt::AlignLeft),
               JuntarHifens(texto));
    p.restore();
}

// ---------------------------------------------------------------------------------------------
// Four-times surfaces

TSuperficie4x::TSuperficie4x(const TRetangulo& r, const QColor& cor)
    : FR(r),
      FImagem(std::max(4 * r.Largura(), 1), std::max(4 * r.Altura(), 1),
              QImage::Format_ARGB32_Premultiplied) {
    FImagem.fill(cor.isValid() ? cor : QColor(Qt::transparent));
    FPintor = std::make_unique<QPainter>(&FImagem);
    FPintor->setRenderHint(QPainter::Antialiasing, true);
    FPintor->scale(4, 4);
    FPintor->translate(-r.Esquerda, -r.Topo);
}

TSuperficie4x::~TSuperficie4x() = default;

QImage TSuperficie4x::Terminar() {
    if (FPintor) {
        FPintor->end();
        FPintor.reset();
    }
    return FImagem;
}

std::unique_ptr<TSuperficie4x> CriarSuperficie4x(const TRetangulo& r, const QColor& cor) {
    return std::make_unique<TSuperficie4x>(r, cor);
}

void AplicarSuperficie4x(std::unique_ptr<TSuperficie4x> superficie, QPainter& canvas,
                         const TRetangulo& r) {
    if (!superficie) return;
    const QImage grande = superficie->Terminar();
    superficie.reset();
    if (r.Largura() <= 0 || r.Altura() <= 0) return;
    // Smooth reduction of an image averages the area each target pixel covers.
    const QImage reduzida =
        grande.scaled(r.Largura(), r.Altura(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    canvas.drawImage(QPoint(r.Esquerda, r.Topo), reduzida);
}

// ---------------------------------------------------------------------------------------------
// Rounded shapes

int RaioCaixa(int raio, int largura, int altura) {
    if (altura < 2 * raio) raio = altura / 2;
    if (largura < 2 * raio) raio = largura / 2;
    return std::max(raio, 0);
}

void DesenharCaixaArredondada(QPainter& p, const TRetangulo& r, int raio,
                              const QColor& preenchimento, const QColor& atras, const QColor& borda,
                              int larguraBorda) {
    if (MedindoFolha) return;
    const int w = r.Largura();
    const int h = r.Altura();
    if (w < 1 || h < 1) return;
    const int rr = RaioCaixa(raio, w, h);
    const int b = borda.isValid() ? std::max(larguraBorda, 0) : 0;

    if (rr == 0) {
        p.fillRect(r.ParaQRect(), preenchimento);
        return;
    }
    // The corners outside the rounded shape show the colour behind the box.
    if (atras.isValid()) {
        p.fillRect(QRect(r.Esquerda, r.Topo, rr, rr), atras);
        p.fillRect(QRect(r.Direita - rr, r.Topo, rr, rr), atras);
        p.fillRect(QRect(r.Esquerda, r.Baixo - rr, rr, rr), atras);
        p.fillRect(QRect(r.Direita - rr, r.Baixo - rr, rr, rr), atras);
    }
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    const QRectF fora = RetanguloGdi(r);
    if (b >= 1) {
        p.setBrush(borda);
        p.drawRoundedRect(fora, rr, rr);
        const QRectF dentro = fora.adjusted(b, b, -b, -b);
        if (dentro.width() > 0 && dentro.height() > 0) {
            const qreal ri = std::max(0, rr - b);
            p.setBrush(preenchimento);
            if (ri > 0)
                p.drawRoundedRect(dentro, ri, ri);
            else
                p.drawRect(dentro);
        }
    } else {
        p.setBrush(preenchimento);
        p.drawRoundedRect(fora, rr, rr);
    }
    p.restore();
}

void DesenharPilulaComBorda(QPainter& p, const TRetangulo& r, const QString& texto,
                            const QColor& preenchimento, const QColor& corTexto,
                            const QColor& atras, int tamanhoFonte, const QColor& borda) {
    DesenharCaixaArredondada(p, r, r.Altura() / 2, preenchimento, atras, borda,
                             borda.isValid() ? 1 : 0);
    UsarFonte(p, tamanhoFonte, 2, corTexto);
    EscreverTextoCentro(p, (r.Esquerda + r.Direita) / 2, (r.Topo + r.Baixo - AlturaTexto(p)) / 2,
                        texto);
}

int DesenharCarregandoOuErro(TFolha& folha, QPainter& p, int x, int w, int y,
                             const std::string& erro, int idTentar) {
    constexpr unsigned kTextoEspera = 0x46534B;
    if (erro.empty()) {
        UsarFonte(p, 14, 0, CorRGB(kTextoEspera));
        EscreverTextoEsquerda(p, x, y, QStringLiteral("Carregando…"));
        return y + 24 + 32;
    }
    UsarFonte(p, 14, 1, CorRGB(paleta::VermelhoForte));
    const QString t = ParaQString(erro);
    const int h = MedirAlturaTextoQuebrado(p, t, w);
    EscreverTextoQuebrado(p, {x, y, x + w, y + h}, t, false);
    y += h + 14;
    const TRetangulo r{x, y, x + 160, y + 40};
    DesenharPilulaComBorda(p, r, QStringLiteral("Tentar de novo"), CorRGB(paleta::Azul),
                           CorRGB(paleta::Branco), folha.CorFundo(), 14, clNone);
    folha.AdicionarAlvo(r, idTentar);
    return r.Baixo + 32;
}

}  // namespace ov
