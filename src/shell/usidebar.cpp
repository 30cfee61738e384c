#include "shell/usidebar.h"

#include "core/uarquivos.h"
#include "widgets/uiconesvg.h"
#include "widgets/umarcafoco.h"
#include "widgets/upaleta.h"

#include <QBackingStore>
#include <QFocusEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QResizeEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

namespace ov {

namespace {

const QColor kLinha = CorRGB(0xCDD4CD);
const QColor kEscuro = CorRGB(0x182620);
const QColor kRepouso = CorRGB(0x46534B);

constexpr int kIconeSair = 17;
constexpr int kAlturaRodapeMenu = 48;
constexpr int kAlturaFaixa = 34;
// The room the list keeps above the strip under an entry it scrolls to, the last one at the end
// of the list among them: so the walk of the keyboard down to the last entry ends where the
// strip ends, at the list's end.
constexpr int kFolgaSobreFaixa = 10;

// The gear of "Configurar": eight teeth with rounded tops around the centre, drawn as one
// closed outline of arcs on two radii joined by straight flanks.
std::string CaminhoEngrenagem() {
    constexpr double kPi = 3.14159265358979323846;
    constexpr double kRaiz = 7.2, kPonta = 10.0;
    const auto ponto = [](double r, double graus) {
        const double a = graus * kPi / 180;
        return NumeroCaminho(std::nearbyint((12 + r * std::cos(a)) * 100) / 100) + " " +
               NumeroCaminho(std::nearbyint((12 + r * std::sin(a)) * 100) / 100);
    };
    const auto arco = [&](double r, double graus) {
        return "A" + NumeroCaminho(r) + " " + NumeroCaminho(r) + " 0 0 1 " + ponto(r, graus);
    };
    std::string s = "M" + ponto(kRaiz, -22.5);
    for (int i = 0; i < 8; ++i) {
        const double a = i * 45.0 - 90;
        s += arco(kRaiz, a - 13);
        s += "L" + ponto(kPonta, a - 8);
        s += arco(kPonta, a + 8);
        s += "L" + ponto(kRaiz, a + 13);
        s += arco(kRaiz, a + 22.5);
    }
    return s + "z";
}

std::vector<std::string> MontarCaminhosMenu() {
    std::vector<std::string> c(18);
    c[0] = "M21 8l-9-5-9 5 9 5 9-5zM3 8v8l9 5 9-5V8M12 13v8";
    c[1] = "M9 5H7a2 2 0 0 0-2 2v12a2 2 0 0 0 2 2h10a2 2 0 0 0 2-2V7a2 2 0 0 0-2-2h-2" +
           MontarRetanguloSvg(9, 3, 6, 4, 1) + "M9 12l2 2 4-4M9 17h6";
    c[2] = "M17 21v-2a4 4 0 0 0-4-4H7a4 4 0 0 0-4 4v2" + MontarCirculoSvg(10, 7, 4) +
           "M22 21v-2a4 4 0 0 0-3-3.87M16 3.13a4 4 0 0 1 0 7.75";
    c[3] = "M16 21v-2a4 4 0 0 0-4-4H6a4 4 0 0 0-4 4v2" + MontarCirculoSvg(9, 7, 4) +
           "M19 8v6M22 11h-6";
    c[4] = "M6 2h9l3 3v17H6zM9 8h6M9 12h6M9 16h4";
    c[5] = MontarRetanguloSvg(3, 7, 18, 13, 2) + "M3 7l1.5-4h15L21 7M9 11h6";
    c[6] = "M4 4a2 2 0 0 1 2-2h13v20H6a2 2 0 0 1-2-2zM4 7h4M4 12h4M4 17h4";
    c[7] =
        "M15 4H6a2 2 0 0 0-2 2v13a2 2 0 0 0 2 2h9a2 2 0 0 0 2-2v-6M8 9h6M8 13h5M17.6 6.4a2 2 0 0 1 "
        "2.8 2.8L13 17l-3.5 1 1-3.5 7.1-7.1z";
    c[8] = MontarElipseSvg(12, 6, 8, 3) +
           "M4 6v6c0 1.66 3.58 3 8 3s8-1.34 8-3V6M4 12v6c0 1.66 3.58 3 8 3s8-1.34 8-3v-6";
    c[9] = MontarCirculoSvg(12, 12, 9) + MontarCirculoSvg(12, 12, 4.2) + "M12 12l6-6" +
           MontarCirculoSvg(12, 12, 0.5);
    c[10] = MontarCirculoSvg(15, 12, 6) + MontarCirculoSvg(9, 12, 6);
    c[11] = MontarRetanguloSvg(3, 5, 18, 16, 2) + "M3 10h18M8 3v4M16 3v4M8 15h3";
    c[13] = "M4 20V10M12 20V4M20 20v-7";
    c[14] = "M4 20V9M10 20V4M16 20v-6M21 20H3";
    c[15] = MontarCirculoSvg(12, 12, 3) + CaminhoEngrenagem();
    c[17] = "M9 21H5a2 2 0 0 1-2-2V5a2 2 0 0 1 2-2h4M16 17l5-5-5-5M21 12H9";
    return c;
}

bool Contem(const TRetangulo& r, int x, int y) {
    return x >= r.Esquerda && x < r.Direita && y >= r.Topo && y < r.Baixo;
}

QPen CanetaLinha(const QColor& cor, qreal largura) {
    QPen pen(cor, largura);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

// A one-pixel horizontal line on the row y from x0 up to (not including) x1.
void LinhaHorizontal(QPainter& p, int y, int x0, int x1, const QColor& cor) {
    if (x1 > x0) p.fillRect(QRect(x0, y, x1 - x0, 1), cor);
}

}  // namespace

std::string CaminhoIconeMenu(int id) {
    static const std::vector<std::string> caminhos = MontarCaminhosMenu();
    if (id < 0 || id >= static_cast<int>(caminhos.size())) return {};
    return caminhos[static_cast<std::size_t>(id)];
}

std::string CaminhoMenuRecolhido() {
    return CaminhoNaPastaDados("menu-recolhido.txt");
}

TLayoutMenu CalcularLayoutMenu(const std::vector<TItemMenu>& itens, int largura, int altura,
                               bool recolhido, int passos) {
    TLayoutMenu l;
    const int h = recolhido ? 46 : 44;
    const int passo = h + 4;
    l.Passo = passo;
    l.Retangulos.assign(itens.size(), TRetangulo{});

    int nTopo = 0, nBaixo = 0;
    for (const TItemMenu& i : itens) {
        if (i.Oculto) continue;
        (i.NoTopo ? nTopo : nBaixo) += 1;
    }

    const int topoRodape = altura - kAlturaRodapeMenu;
    l.Rodape = {0, topoRodape, largura, altura};
    const int inicioBaixo = topoRodape - 10 - passo * nBaixo;
    l.PrecisaRolar = inicioBaixo < passo * nTopo + 20;

    int y = 0;
    const auto posicionar = [&](std::size_t indice) {
        if (recolhido) {
            const int x = (largura - 46) / 2;
            l.Retangulos[indice] = {x, y, x + 46, y + 46};
        } else {
            l.Retangulos[indice] = {10, y, largura - 10, y + h};
        }
        y += passo;
    };
    const auto posicionarGrupo = [&](bool topo) {
        for (std::size_t i = 0; i < itens.size(); ++i)
            if (!itens[i].Oculto && (itens[i].NoTopo != 0) == topo) posicionar(i);
    };

    if (!l.PrecisaRolar) {
        l.Rolado = false;
        y = 14;
        posicionarGrupo(true);
        y = inicioBaixo;
        posicionarGrupo(false);
    } else {
        l.Faixa = {0, topoRodape - kAlturaFaixa, largura, topoRodape};
        // The list moves up by whole entries, so that the first one in view starts where the
        // list starts and none is left cut at the menu's top edge.
        // The last entry ends kFolgaSobreFaixa above the strip: 14 above the list, 10 between
        // the groups, no gap after the last entry.
        const int falta =
            std::max(0, passo * (nTopo + nBaixo) + 14 + 10 - 4 + kFolgaSobreFaixa - l.Faixa.Topo);
        l.MaxPassos = (falta + passo - 1) / passo;
        l.Passos = std::clamp(passos, 0, l.MaxPassos);
        l.Rolado = l.Passos == l.MaxPassos;
        l.Pagina = std::max(1, (l.Faixa.Topo - 14) / passo);
        y = 14 - l.Passos * passo;
        posicionarGrupo(true);
        y += 10;
        posicionarGrupo(false);
    }
    return l;
}

bool FaixaEmDuas(const TLayoutMenu& layout) {
    return layout.PrecisaRolar && layout.Passos > 0 && !layout.Rolado;
}

int LadoDaFaixa(const TLayoutMenu& layout, int x) {
    if (!FaixaEmDuas(layout)) return 0;
    return x < (layout.Faixa.Esquerda + layout.Faixa.Direita) / 2 ? -1 : 1;
}

bool EntradaEmVista(const TLayoutMenu& layout, int indice) {
    if (indice < 0 || indice >= static_cast<int>(layout.Retangulos.size())) return false;
    const TRetangulo& r = layout.Retangulos[static_cast<std::size_t>(indice)];
    if (r.Largura() <= 0) return false;
    return !layout.PrecisaRolar || (r.Topo >= 0 && r.Baixo <= layout.Faixa.Topo);
}

int ItemEmLayout(const TLayoutMenu& layout, int x, int y) {
    if (layout.PrecisaRolar && (y >= layout.Faixa.Topo || y < 0)) return -1;
    for (std::size_t i = 0; i < layout.Retangulos.size(); ++i)
        if (Contem(layout.Retangulos[i], x, y) && EntradaEmVista(layout, static_cast<int>(i)))
            return static_cast<int>(i);
    return -1;
}

namespace usidebar {

void TracarIconeMenu(QPainter& p, int id, const QColor& cor, int cy, int cx) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setBrush(Qt::NoBrush);
    const std::string caminho = CaminhoIconeMenu(id);
    if (!caminho.empty() || id == 12) {
        // Icons are drawn in tenths of a pixel; the eighth-of-a-pixel shift keeps the strokes
        // where the icon renderer puts them too.
        p.translate(0.125, 0.125);
        p.scale(0.1, 0.1);
    }
    if (!caminho.empty()) {
        p.setPen(CanetaLinha(cor, std::nearbyint(EscalaIcone * 2)));
        DesenharCaminhoSvg(p, cx, cy, caminho);
    } else if (id == 12) {
        // Fork and knife: a 20-pixel drawing in tenths, (12, 12) at the centre.
        const auto pt = [cx, cy](double x, double y) {
            const double e = 200.0 / 24.0;
            return QPointF(cx * 10 + (x - 12) * e, cy * 10 + (y - 12) * e);
        };
        const auto cadeia = [&](const QPointF(&q)[7]) {
            QPainterPath c(q[0]);
            c.cubicTo(q[1], q[2], q[3]);
            c.cubicTo(q[4], q[5], q[6]);
            p.drawPath(c);
        };
        p.setPen(CanetaLinha(cor, 20));
        cadeia({pt(4, 3), pt(4, 6), pt(4, 8), pt(4, 10), pt(4, 11.1), pt(4.9, 12), pt(6, 12)});
        cadeia({pt(6, 12), pt(7.1, 12), pt(8, 11.1), pt(8, 10), pt(8, 8), pt(8, 6), pt(8, 3)});
        p.drawLine(pt(6, 3), pt(6, 21));
        cadeia(
            {pt(18, 3), pt(16.3, 3), pt(15, 5), pt(15, 8), pt(15, 11), pt(16.3, 12), pt(18, 12)});
        p.drawLine(pt(18, 12), pt(18, 21));
    } else if (id == 16) {
        // Portal: a box with an arrow going out of its top-right corner, in pixels.
        p.setPen(CanetaLinha(cor, 2));
        const QPoint caixa[] = {{cx + 1, cy - 8},
                                {cx - 8, cy - 8},
                                {cx - 8, cy + 8},
                                {cx + 8, cy + 8},
                                {cx + 8, cy - 1}};
        p.drawPolyline(caixa, 5);
        p.drawLine(QPoint(cx - 1, cy + 1), QPoint(cx + 8, cy - 8));
        const QPoint ponta[] = {{cx + 2, cy - 8}, {cx + 8, cy - 8}, {cx + 8, cy - 3}};
        p.drawPolyline(ponta, 3);
    }
    p.restore();
}

// The icon of a menu id in a colour, stroked once into an image of its own with the icon's
// centre at the image's centre pixel. Every paint of the menu draws all its entries, and
// stroking the paths again each time made most of a page switch's menu paint.
struct TIconePronto {
    int Id = 0;
    QRgb Cor = 0;
    double Escala = 0;
    QImage Imagem;
};

const QImage& ImagemIconeMenu(int id, const QColor& cor) {
    static std::vector<TIconePronto> prontos;
    const QRgb rgba = cor.rgba();
    for (const TIconePronto& i : prontos)
        if (i.Id == id && i.Cor == rgba && i.Escala == EscalaIcone) return i.Imagem;
    // A handful of ids in three or four colours; a scale changed for good starts over.
    if (prontos.size() >= 96) prontos.clear();
    // Room for the drawing (24 icon units, the fork's 20 pixels, the portal's 17), its line
    // and its antialiased edge on every side.
    const int metade = static_cast<int>(std::ceil(EscalaIcone * 1.2)) + 6;
    QImage imagem(2 * metade + 1, 2 * metade + 1, QImage::Format_ARGB32_Premultiplied);
    imagem.fill(Qt::transparent);
    {
        QPainter q(&imagem);
        TracarIconeMenu(q, id, cor, metade, metade);
    }
    prontos.push_back({id, rgba, EscalaIcone, std::move(imagem)});
    return prontos.back().Imagem;
}

}  // namespace usidebar

void DesenharIconeMenu(QPainter& p, int id, const QColor& cor, int cy, int cx) {
    // The stroked image stands for the strokes only where it lands on whole pixels, as drawn:
    // a screen (or a window's grab) with no scale and plain painting. Elsewhere (a printer, a
    // scaled or fractional painter) the icon is stroked as before.
    const QTransform& t = p.worldTransform();
    const bool copiavel = p.paintEngine() && p.paintEngine()->type() == QPaintEngine::Raster &&
                          p.device() && p.device()->devicePixelRatio() == 1 &&
                          t.type() <= QTransform::TxTranslate && t.dx() == std::floor(t.dx()) &&
                          t.dy() == std::floor(t.dy()) && p.opacity() == 1 &&
                          p.compositionMode() == QPainter::CompositionMode_SourceOver;
    if (!copiavel) {
        usidebar::TracarIconeMenu(p, id, cor, cy, cx);
        return;
    }
    const QImage& imagem = usidebar::ImagemIconeMenu(id, cor);
    const int metade = imagem.width() / 2;
    p.drawImage(cx - metade, cy - metade, imagem);
}

namespace usidebar {

// The image at rest of a menu that went, for the next menu made (a window made again): drawn
// into memory already in use, its first paint does not fault in fresh pages.
QImage& ImagemRepousoLivre() {
    static auto* imagem = new QImage;
    return *imagem;
}

}  // namespace usidebar

TBarraLateral::~TBarraLateral() {
    if (!FImagemRepouso.isNull()) usidebar::ImagemRepousoLivre() = std::move(FImagemRepouso);
}

TBarraLateral::TBarraLateral(QWidget* pai) : TPainel(pai) {
    DefinirCor(CorRGB(paleta::Branco));
    setMouseTracking(true);
    setFixedWidth(kLarguraMenu);
    std::error_code ec;
    FRecolhido = std::filesystem::exists(CaminhoMenuRecolhido(), ec) && !ec;
    if (FRecolhido) setFixedWidth(kLarguraMenuRecolhido);
    DeclararParadaTab(this);
}

void TBarraLateral::AdicionarItem(const QString& legenda, int icone, int grupo) {
    FItens.push_back(TItemMenu{legenda, icone, static_cast<std::uint8_t>(grupo != 0 ? 1 : 0), 0});
    update();
}

void TBarraLateral::DefinirOculto(int indice, bool oculto) {
    if (indice < 0 || indice >= static_cast<int>(FItens.size())) return;
    TItemMenu& item = FItens[static_cast<std::size_t>(indice)];
    if ((item.Oculto != 0) == oculto) return;
    item.Oculto = oculto ? 1 : 0;
    FIndiceHover = -1;
    // The entries move: the page on screen keeps its entry in view (an optional entry shown
    // late, Reservas among them, may be the selected one).
    FMostrarSelecionado = true;
    update();
}

bool TBarraLateral::EstaOculto(int indice) const {
    if (indice < 0 || indice >= static_cast<int>(FItens.size())) return true;
    return FItens[static_cast<std::size_t>(indice)].Oculto != 0;
}

void TBarraLateral::DefinirSelecionado(int indice) {
    if (indice != FSelecionado) FMostrarSelecionado = true;
    FSelecionado = indice;
    update();
}

void TBarraLateral::resizeEvent(QResizeEvent* evento) {
    TPainel::resizeEvent(evento);
    if (evento->size().height() != evento->oldSize().height()) FMostrarSelecionado = true;
}

void TBarraLateral::DefinirRecolhido(bool recolhido) {
    // Expanding a menu a drawer holds narrow overrides the drawer's request, not the choice.
    if (!recolhido && RecolhidoParaGaveta()) FGavetaRecusada = true;
    if (recolhido != FRecolhido) {
        FRecolhido = recolhido;
        // The marker only remembers the choice for the next start; failing to write or delete
        // it must not stop the menu from changing now.
        const std::string caminho = CaminhoMenuRecolhido();
        std::error_code ec;
        if (recolhido)
            GravarArquivoAtomico(caminho, "1\n");
        else
            std::filesystem::remove(caminho, ec);
    }
    AplicarLargura();
}

void TBarraLateral::RecolherParaGaveta(bool pedir) {
    if (pedir == FPedidoGaveta) return;
    FPedidoGaveta = pedir;
    if (!pedir) FGavetaRecusada = false;
    AplicarLargura();
}

void TBarraLateral::AplicarLargura() {
    const int largura = Recolhido() ? kLarguraMenuRecolhido : kLarguraMenu;
    if (largura != width() || minimumWidth() != largura) setFixedWidth(largura);
    FIndiceHover = -1;
    update();
}

QString TBarraLateral::TextoRecolher() const {
    return Recolhido() ? QStringLiteral("Expandir menu") : QStringLiteral("Recolher menu");
}

void TBarraLateral::CalcularLayout() {
    FLayout = CalcularLayoutMenu(FItens, width(), height(), Recolhido(), FPassos);
    FPassos = FLayout.Passos;
    FRolado = FLayout.Rolado;
    if (!FMostrarSelecionado || height() <= 0) return;
    FMostrarSelecionado = false;
    RolarAte(FSelecionado);
}

bool TBarraLateral::RolarAte(int indice) {
    if (!FLayout.PrecisaRolar || indice < 0 || indice >= static_cast<int>(FItens.size()) ||
        FItens[static_cast<std::size_t>(indice)].Oculto)
        return false;
    const TRetangulo& r = FLayout.Retangulos[static_cast<std::size_t>(indice)];
    const int passo = FLayout.Passo;
    int passos = FPassos;
    if (r.Topo < 0)
        passos -= (-r.Topo + passo - 1) / passo;
    else if (r.Baixo > FLayout.Faixa.Topo - kFolgaSobreFaixa)
        passos += (r.Baixo - (FLayout.Faixa.Topo - kFolgaSobreFaixa) + passo - 1) / passo;
    passos = std::clamp(passos, 0, FLayout.MaxPassos);
    if (passos == FPassos) return false;
    FPassos = passos;
    FLayout = CalcularLayoutMenu(FItens, width(), height(), Recolhido(), FPassos);
    FRolado = FLayout.Rolado;
    return true;
}

int TBarraLateral::ItemEm(int x, int y) {
    CalcularLayout();
    return ItemEmLayout(FLayout, x, y);
}

void TBarraLateral::DesenharChevron(QPainter& p, const QPoint (&pontos)[3], const QColor& cor) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(CanetaLinha(cor, 2));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(pontos, 3);
    p.restore();
}

// One entry with its background, icon and caption, over the menu's white.
void TBarraLateral::PintarEntrada(QPainter& p, int indice, const QColor& fundo,
                                  const QColor& tinta) {
    const TRetangulo& r = FLayout.Retangulos[static_cast<std::size_t>(indice)];
    const int W = width();
    const int cy = (r.Topo + r.Baixo) / 2;
    const int cx = Recolhido() ? (r.Esquerda + r.Direita) / 2 : r.Esquerda + 26;
    if (fundo.isValid()) {
        p.save();
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(Qt::NoPen);
        p.setBrush(fundo);
        const QRectF geo = RetanguloGdi(r);
        if (Recolhido())
            p.drawEllipse(geo);
        else
            p.drawRoundedRect(geo, r.Altura() / 2.0, r.Altura() / 2.0);
        p.restore();
    }
    const TItemMenu& item = FItens[static_cast<std::size_t>(indice)];
    DesenharIconeMenu(p, item.Icone, tinta, cy, cx);
    if (!Recolhido()) {
        UsarFonte(p, 15, 2, tinta);
        const int alturaTexto = AlturaTexto(p);
        const int x = r.Esquerda + 50;
        p.drawText(QRect(x, cy - alturaTexto / 2, std::max(0, W - x), alturaTexto),
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, item.Legenda);
    }
}

// What the menu shows with no entry selected or under the pointer: its white, the rule on its
// right edge and every entry in view at rest. The icons are stroked paths, the most of a
// menu's paint; they are drawn again only when the entries, their places or the size change,
// not for a new selection or hover.
void TBarraLateral::PrepararImagemRepouso(const QPaintDevice* superficie) {
    TChaveRepouso chave;
    chave.Tamanho = size();
    chave.Escala = devicePixelRatioF();
    chave.Recolhido = Recolhido();
    chave.Layout = FLayout.Retangulos;
    chave.PrecisaRolar = FLayout.PrecisaRolar;
    chave.TopoFaixa = FLayout.Faixa.Topo;
    chave.Itens.reserve(FItens.size());
    for (const TItemMenu& item : FItens)
        chave.Itens.push_back({item.Legenda, item.Icone, item.Oculto});
    // Drawn in the format of the surface it is copied onto, so that its pixels are those the
    // entries would get drawn there.
    QImage::Format formato = QImage::Format_RGB32;
    if (superficie && superficie->devType() == QInternal::Image)
        formato = static_cast<const QImage*>(superficie)->format();
    if (!FImagemRepouso.isNull() && FImagemRepouso.format() == formato && chave == FChaveRepouso)
        return;
    FChaveRepouso = std::move(chave);
    const int W = width(), H = height();
    const qreal escala = devicePixelRatioF();
    // Drawn over whole below: an image of the same size and format is drawn again in place.
    const QSize tamanho(std::max(1, int(W * escala)), std::max(1, int(H * escala)));
    if (FImagemRepouso.size() != tamanho || FImagemRepouso.format() != formato) {
        QImage& livre = usidebar::ImagemRepousoLivre();
        if (livre.size() == tamanho && livre.format() == formato)
            FImagemRepouso = std::exchange(livre, QImage());
        else
            FImagemRepouso = QImage(tamanho, formato);
    }
    FImagemRepouso.setDevicePixelRatio(escala);
    QPainter p(&FImagemRepouso);
    p.fillRect(rect(), CorRGB(paleta::Branco));
    p.fillRect(QRect(W - 1, 0, 1, H), kLinha);
    if (FLayout.PrecisaRolar) RecortarRetangulo(p, 0, 0, W - 1, FLayout.Faixa.Topo);
    for (std::size_t i = 0; i < FItens.size(); ++i)
        if (!FItens[i].Oculto && EntradaEmVista(FLayout, static_cast<int>(i)))
            PintarEntrada(p, static_cast<int>(i), clNone, kRepouso);
}

void TBarraLateral::paintEvent(QPaintEvent*) {
    CalcularLayout();
    if (FMarcaTeclado != -1) AtualizarAreaTeclado();
    const int W = width();
    QPainter p(this);
    const QPaintDevice* superficie = nullptr;
    if (QWidget* janela = window(); janela && janela->backingStore())
        superficie = janela->backingStore()->paintDevice();
    PrepararImagemRepouso(superficie);

    const bool rolar = FLayout.PrecisaRolar;
    const int topoFaixa = FLayout.Faixa.Topo;
    p.drawImage(QPoint(0, 0), FImagemRepouso);
    p.save();
    if (rolar) RecortarRetangulo(p, 0, 0, W - 1, topoFaixa);

    // The entries not at rest are drawn over their room, the white put back first.
    for (std::size_t i = 0; i < FItens.size(); ++i) {
        const TItemMenu& item = FItens[i];
        if (item.Oculto) continue;
        const TRetangulo& r = FLayout.Retangulos[i];
        if (!EntradaEmVista(FLayout, static_cast<int>(i))) continue;
        const int indice = static_cast<int>(i);
        const bool selecionado = item.NoTopo && indice == FSelecionado;
        const bool hover = indice == FIndiceHover && !selecionado;
        if (!selecionado && !hover) continue;

        QColor fundo = clNone, tinta = kRepouso;
        if (selecionado) {
            fundo = kEscuro;
            tinta = CorRGB(paleta::Branco);
        } else {
            fundo = CorRGB(paleta::AzulPalido);
            tinta = (!item.NoTopo && item.Icone == kIconeSair) ? CorRGB(paleta::Vermelho) : kEscuro;
        }
        p.fillRect(QRect(0, r.Topo, W - 1, r.Altura()), CorRGB(paleta::Branco));
        PintarEntrada(p, indice, fundo, tinta);
    }
    p.restore();

    if (rolar) {
        LinhaHorizontal(p, topoFaixa, 0, W - 1, kLinha);
        const int alturaFaixa = FLayout.Faixa.Baixo - topoFaixa - 1;
        p.fillRect(QRect(0, topoFaixa + 1, W - 1, alturaFaixa), CorRGB(paleta::Branco));
        const int cy = (FLayout.Faixa.Topo + FLayout.Faixa.Baixo) / 2;
        const auto chevron = [&](int m, bool cima) {
            if (cima) {
                const QPoint pontos[3] = {{m - 7, cy + 4}, {m, cy - 3}, {m + 7, cy + 4}};
                DesenharChevron(p, pontos, kEscuro);
            } else {
                const QPoint pontos[3] = {{m - 7, cy - 3}, {m, cy + 4}, {m + 7, cy - 3}};
                DesenharChevron(p, pontos, kEscuro);
            }
        };
        if (FaixaEmDuas(FLayout)) {
            // Up on the left half, down on the right, a rule between them.
            const int meio = W / 2;
            if (FFaixaHover)
                p.fillRect(FLadoFaixaHover < 0
                               ? QRect(0, topoFaixa + 1, meio, alturaFaixa)
                               : QRect(meio, topoFaixa + 1, W - 1 - meio, alturaFaixa),
                           CorRGB(paleta::AzulPalido));
            p.fillRect(QRect(meio, topoFaixa + 8, 1, std::max(0, alturaFaixa - 16)), kLinha);
            chevron(meio / 2, true);
            chevron(meio + (W - 1 - meio) / 2, false);
        } else {
            if (FFaixaHover)
                p.fillRect(QRect(0, topoFaixa + 1, W - 1, alturaFaixa), CorRGB(paleta::AzulPalido));
            chevron(W / 2, FRolado);
        }
    }

    const TRetangulo& rodape = FLayout.Rodape;
    LinhaHorizontal(p, rodape.Topo, 0, W - 1, kLinha);
    if (FRodapeHover)
        p.fillRect(QRect(0, rodape.Topo + 1, W - 1, rodape.Baixo - rodape.Topo - 1),
                   CorRGB(paleta::AzulPalido));
    const int cy = (rodape.Topo + rodape.Baixo) / 2;
    if (Recolhido()) {
        const int m = W / 2;
        const QPoint direita[3] = {{m - 3, cy - 6}, {m + 3, cy}, {m - 3, cy + 6}};
        DesenharChevron(p, direita, kRepouso);
    } else {
        const QPoint esquerda[3] = {{29, cy - 6}, {23, cy}, {29, cy + 6}};
        DesenharChevron(p, esquerda, kRepouso);
        UsarFonte(p, 14, 2, kRepouso);
        const int alturaTexto = AlturaTexto(p);
        p.drawText(QRect(50, cy - alturaTexto / 2, std::max(0, W - 50), alturaTexto),
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                   QStringLiteral("Recolher menu"));
    }
}

void TBarraLateral::mouseMoveEvent(QMouseEvent* evento) {
    TPainel::mouseMoveEvent(evento);
    const QPoint pt = evento->position().toPoint();
    const int indice = ItemEm(pt.x(), pt.y());
    const bool noRodape = Contem(FLayout.Rodape, pt.x(), pt.y());
    const bool naFaixa = FLayout.PrecisaRolar && Contem(FLayout.Faixa, pt.x(), pt.y());
    const int lado = naFaixa ? LadoDaFaixa(FLayout, pt.x()) : 0;
    // The cursor follows every move: hiding an entry clears the hover without a move, and
    // the hand must not stay over the empty space it leaves.
    if (indice >= 0 || noRodape || naFaixa)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
    if (indice == FIndiceHover && noRodape == FRodapeHover && naFaixa == FFaixaHover &&
        lado == FLadoFaixaHover)
        return;
    FIndiceHover = indice;
    FRodapeHover = noRodape;
    FFaixaHover = naFaixa;
    FLadoFaixaHover = lado;

    QString dica;
    if (Recolhido() && indice >= 0)
        dica = FItens[static_cast<std::size_t>(indice)].Legenda;
    else if (noRodape)
        dica = TextoRecolher();
    else if (naFaixa && lado < 0)
        dica = QStringLiteral("Subir o menu");
    else if (naFaixa)
        dica = FRolado ? QStringLiteral("Voltar ao topo do menu")
                       : QStringLiteral("Ver o resto do menu");
    setToolTip(dica);
    update();
}

void TBarraLateral::leaveEvent(QEvent* evento) {
    TPainel::leaveEvent(evento);
    FIndiceHover = -1;
    FRodapeHover = false;
    FFaixaHover = false;
    FLadoFaixaHover = 0;
    update();
}

void TBarraLateral::mousePressEvent(QMouseEvent* evento) {
    QWidget::mousePressEvent(evento);
    if (evento->button() == Qt::LeftButton) FPressionado = true;
}

void TBarraLateral::mouseReleaseEvent(QMouseEvent* evento) {
    QWidget::mouseReleaseEvent(evento);
    const QPoint pt = evento->position().toPoint();
    const bool clicou = FPressionado && evento->button() == Qt::LeftButton && rect().contains(pt);
    FPressionado = false;
    if (clicou) Clicar(pt);
}

void TBarraLateral::Clicar(const QPoint& pt) {
    CalcularLayout();
    if (Contem(FLayout.Rodape, pt.x(), pt.y())) {
        DefinirRecolhido(!Recolhido());
    } else if (FLayout.PrecisaRolar && Contem(FLayout.Faixa, pt.x(), pt.y())) {
        // A page further down at each click; from the end, back to the start; from the
        // middle, the strip's left half goes a page back up.
        if (LadoDaFaixa(FLayout, pt.x()) < 0)
            FPassos = std::max(0, FLayout.Passos - FLayout.Pagina);
        else
            FPassos = FLayout.Rolado ? 0 : std::min(FLayout.MaxPassos, FPassos + FLayout.Pagina);
        CalcularLayout();
        FIndiceHover = -1;
        update();
    } else {
        const int indice = ItemEmLayout(FLayout, pt.x(), pt.y());
        if (indice >= 0 && AoEscolher) AoEscolher(this, indice);
    }
}

// --- keyboard -----------------------------------------------------------------------------------

std::vector<int> TBarraLateral::OrdemTeclado() const {
    std::vector<int> ordem;
    for (std::size_t i = 0; i < FItens.size(); ++i)
        if (!FItens[i].Oculto && i < FLayout.Retangulos.size())
            ordem.push_back(static_cast<int>(i));
    std::stable_sort(ordem.begin(), ordem.end(), [this](int a, int b) {
        return FLayout.Retangulos[static_cast<std::size_t>(a)].Topo <
               FLayout.Retangulos[static_cast<std::size_t>(b)].Topo;
    });
    ordem.push_back(kMarcaRodape);
    return ordem;
}

void TBarraLateral::MarcarTeclado(int marca) {
    FMarcaTeclado = marca;
    CalcularLayout();
    RolarAte(marca);
    AtualizarAreaTeclado();
    MostrarMarcaFoco();
    update();
}

void TBarraLateral::AtualizarAreaTeclado() {
    QRect area;
    if (FMarcaTeclado == kMarcaRodape)
        area = FLayout.Rodape.ParaQRect().adjusted(4, 4, -4, -4);
    else if (FMarcaTeclado >= 0 && !EstaOculto(FMarcaTeclado) &&
             FMarcaTeclado < static_cast<int>(FLayout.Retangulos.size()))
        area = FLayout.Retangulos[static_cast<std::size_t>(FMarcaTeclado)].ParaQRect();
    else
        FMarcaTeclado = -1;
    DefinirAreaMarcaFoco(this, area);
}

void TBarraLateral::focusInEvent(QFocusEvent* evento) {
    TPainel::focusInEvent(evento);
    // As in a list, the keyboard starts at the current entry.
    if (FMarcaTeclado == -1 && !EstaOculto(FSelecionado)) {
        FMarcaTeclado = FSelecionado;
        CalcularLayout();
        AtualizarAreaTeclado();
    }
}

void TBarraLateral::focusOutEvent(QFocusEvent* evento) {
    TPainel::focusOutEvent(evento);
    if (evento->reason() == Qt::PopupFocusReason || evento->reason() == Qt::ActiveWindowFocusReason)
        return;
    FMarcaTeclado = -1;
    DefinirAreaMarcaFoco(this, QRect());
}

void TBarraLateral::wheelEvent(QWheelEvent* evento) {
    CalcularLayout();
    if (!FLayout.PrecisaRolar) {
        TPainel::wheelEvent(evento);
        return;
    }
    evento->accept();
    // One entry per notch (120 eighths of a degree); a touchpad's small steps add up.
    FRestoRoda += evento->angleDelta().y();
    const int degraus = FRestoRoda / 120;
    if (degraus == 0) return;
    FRestoRoda -= degraus * 120;
    const int passos = std::clamp(FPassos - degraus, 0, FLayout.MaxPassos);
    if (passos == FPassos) return;
    FPassos = passos;
    CalcularLayout();
    FIndiceHover = -1;
    update();
}

void TBarraLateral::keyPressEvent(QKeyEvent* evento) {
    const Qt::KeyboardModifiers outros = evento->modifiers() & ~Qt::KeypadModifier;
    const int tecla = evento->key();
    if (outros == Qt::NoModifier && (tecla == Qt::Key_Down || tecla == Qt::Key_Up ||
                                     tecla == Qt::Key_Home || tecla == Qt::Key_End)) {
        CalcularLayout();
        const std::vector<int> ordem = OrdemTeclado();
        const auto atual = std::find(ordem.begin(), ordem.end(), FMarcaTeclado);
        const int n = static_cast<int>(ordem.size());
        int i = atual == ordem.end() ? -1 : static_cast<int>(atual - ordem.begin());
        if (tecla == Qt::Key_Home)
            i = 0;
        else if (tecla == Qt::Key_End)
            i = n - 1;
        else if (i < 0)
            i = tecla == Qt::Key_Down ? 0 : n - 1;
        else
            i = std::clamp(i + (tecla == Qt::Key_Down ? 1 : -1), 0, n - 1);
        MarcarTeclado(ordem[static_cast<std::size_t>(i)]);
        evento->accept();
        return;
    }
    if (FMarcaTeclado != -1 && hasFocus() && TeclaDeClique(evento)) {
        evento->accept();
        if (FMarcaTeclado == kMarcaRodape) {
            DefinirRecolhido(!Recolhido());
            AtualizarAreaTeclado();
        } else if (AoEscolher) {
            AoEscolher(this, FMarcaTeclado);  // may move the focus to the new page
        }
        return;
    }
    TPainel::keyPressEvent(evento);
}

}  // namespace ov
