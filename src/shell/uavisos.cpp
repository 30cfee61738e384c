/*
 * The notices drawer. A bell in the top bar shows a count badge, and clicking it opens a side
 * drawer of notice cards fetched from the site. The free functions parse the JSON reply, lay out
 * cards and button zones, hit-test points and clamp scrolling. TVistaAvisos recomputes that layout
 * from its TPainelAvisos's list on every paint, mouse and wheel event, so its cached zones never
 * outlive a change. TPainelAvisos owns the drawer, the bell, a one-second timer that schedules
 * every fetch, and a background fetch job whose result is accepted only for the company still
 * signed in; a showcase list, when present, replaces fetching entirely.
 */
#include "shell/uavisos.h"

#include "core/uajustesdemo.h"
#include "core/uapi.h"
#include "core/uavisossite.h"
#include "core/udatahora.h"
#include "core/uentregatrabalho.h"
#include "widgets/uiconesvg.h"
#include "widgets/umarcafoco.h"
#include "widgets/upainel.h"
#include "widgets/upainellateral.h"
#include "widgets/upaleta.h"
#include "widgets/upintores.h"

#include <QEnterEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>

namespace ov {

namespace uavisos {

// The site path the fetch POSTs an empty JSON object to.
constexpr const char* kCaminhoAvisos = "/api/pdv/avisos";
// Timeout handed to RequisitarSiteComRenovacao for each fetch, in milliseconds (30 s).
constexpr int kTempoBuscaMs = 30000;
constexpr uint64_t kIntervaloRenovarMs = 600000;  // the list is fetched again every 10 minutes
constexpr uint64_t kIdadeAoAbrirMs = 60000;       // opening the drawer refreshes an older list

constexpr const char* kIconeSino =
    "M6 8a6 6 0 0 1 12 0c0 7 3 9 3 9H3s3-2 3-9M10.3 21a1.94 1.94 0 0 0 3.4 0";
constexpr const char* kIconeVisto = "M5 12l5 5L20 7";

// The caption of a card button in its font; painting and clicking measure alike.
int LarguraBotao(const QString& texto) {
    // Both Layout (for painting) and the hit tests pass this same function, so a button's drawn
    // width and its clickable zone always agree.
    return QFontMetrics(FonteKit(13, 2)).horizontalAdvance(texto);
}

}  // namespace uavisos

// --- pure functions ------------------------------------------------------------------------------

bool LerRespostaAvisos(std::string_view corpo, TAvisos& avisos) {
    TDocumentoJson doc;
    // Fails on an unparsable body or a root that is not an object; "ok" defaults to false, so a
    // missing flag also fails.
    if (!doc.Analisar(corpo) || !doc.EhObjeto()) return false;
    if (!LerLogicoJson(doc.Raiz(), "ok", false)) return false;
    TListaElementosJson itens;
    // A missing "avisos" list fails; an empty array succeeds with an empty list.
    if (!LerListaJson(doc.Raiz(), "avisos", itens)) return false;
    // Built in a local list and moved in only at the end, so the caller's avisos is left untouched
    // whenever this returns false.
    TAvisos lista;
    for (TElementoJson item : itens) {
        TAviso a;
        a.chave = LerTextoJson(item, "chave");
        a.titulo = LerTextoJson(item, "titulo");
        a.detalhe = LerTextoJson(item, "detalhe");
        a.valor = LerTextoJson(item, "valor");
        a.cor = LerTextoJson(item, "cor");
        a.botao = LerTextoJson(item, "botao");
        a.destino = LerTextoJson(item, "destino");
        // A missing "numero" reads as 0.
        a.numero = LerInteiroJson(item, "numero", 0);
        lista.push_back(std::move(a));
    }
    avisos = std::move(lista);
    return true;
}

// Unknown or empty names fall back to the palette's blue; the card paint gives the literal "azul"
// a black value text.
QColor CorDoAviso(const std::string& cor) {
    if (cor == "laranja") return CorRGB(0xF39C12);
    if (cor == "vermelho") return CorRGB(0xE5484D);
    if (cor == "roxo") return CorRGB(0x7048E8);
    if (cor == "cinza") return CorRGB(0x5D6B78);
    return CorRGB(paleta::Azul);
}

const char* IconeDoAviso(const std::string& chave) {
    if (chave == "fiado") return "M6 3h12v18H6zM9 3v18M12 8h3M12 12h3";
    if (chave == "contas")
        return "M3 7a2 2 0 0 1 2-2h14a2 2 0 0 1 2 2v10a2 2 0 0 1-2 2H5a2 2 0 0 1-2-2zM3 10h18";
    if (chave == "acabando")
        return "M12 3l8 4.5v9L12 21l-8-4.5v-9zM12 12l8-4.5M12 12v9M12 12L4 7.5";
    if (chave == "notas")
        return "M14 3H7a2 2 0 0 0-2 2v14a2 2 0 0 0 2 2h10a2 2 0 0 0 2-2V8zM14 3v5h5M9 13h6M9 17h4";
    if (chave == "cancelados") return "M18 6L6 18M6 6l12 12";
    // Any unknown key, including an empty one, gets the bell's own icon.
    return uavisos::kIconeSino;
}

const char* IconeDoDestino(const std::string& destino) {
    if (destino == "sugestao")
        return "M9 18h6M10 21h4M12 3a6 6 0 0 0-3.5 10.9c.6.5 1 1.2 1 2.1h5c0-.9.4-1.6 1-2.1A6 6 0 "
               "0 "
               "0 12 3z";
    // Every destination other than "sugestao" shares this one icon.
    return "M5 12h14M13 6l6 6-6 6";
}

QString TituloAvisos(bool carregado, const std::string& erro, size_t quantidade) {
    // Checked in this order: still loading wins over an error, an error over the count. Loaded,
    // without error and with no notices gives an empty title, so the layout skips the title band
    // and shows "Tudo em dia" instead.
    if (!carregado) return QString::fromUtf8(kTituloBuscandoAvisos);
    if (!erro.empty()) return ParaQString(erro);
    if (quantidade == 1) return QStringLiteral("1 coisa pedindo atenção hoje");
    if (quantidade > 1)
        return QString::number(quantidade) + QStringLiteral(" coisas pedindo atenção hoje");
    return QString();
}

TLayoutAvisos CalcularLayoutAvisos(const TAvisos& avisos, bool carregado, const std::string& erro,
                                   int larguraCliente,
                                   const std::function<int(const QString&)>& larguraBotao) {
    TLayoutAvisos l;
    // Example: a 440 px client gives w = 408, cards from x 16 to 424. With a title, the first card
    // starts at y 46.
    const int w = larguraCliente - 32;
    const int esquerda = 16, direita = 16 + w;
    int y = 16;
    l.Titulo = TituloAvisos(carregado, erro, avisos.size());
    if (!l.Titulo.isEmpty()) {
        l.RetanguloTitulo = {esquerda, y, direita, y + 20};
        y += 30;
    }
    for (size_t i = 0; i < avisos.size(); ++i) {
        // Each card is 112 tall and the next starts 124 lower (12 px gap); two cards under a title
        // span 46..158 and 170..282.
        l.Cartoes.push_back({esquerda, y, direita, y + 112});
        const TAviso& a = avisos[i];
        if (!a.botao.empty()) {
            // Without a measuring function the zone is just the 56 px of icon and padding.
            const int u = larguraBotao ? larguraBotao(ParaQString(a.botao)) : 0;
            // Only cards with a button get a zone, and the zone records the card's index, so Zonas
            // can be shorter than avisos but stays in ascending card order, which the paint loop
            // relies on.
            l.Zonas.push_back(
                {{esquerda + 64, y + 64, esquerda + 64 + u + 56, y + 98}, static_cast<int>(i)});
        }
        y += 124;
    }
    // The "Tudo em dia" box appears only when loaded, without error and with no notices.
    if (carregado && erro.empty() && avisos.empty()) {
        l.TudoEmDia = true;
        l.RetanguloTudoEmDia = {esquerda, y, direita, y + 96};
        y += 108;
    }
    // An 8 px bottom margin; two titled cards give 294 + 8 = 302.
    l.AlturaConteudo = y + 8;
    return l;
}

// Rectangles are half-open and coordinates are the content's (callers add the scroll). Returns the
// card index of the first zone hit, not the zone's position, or -1.
int ZonaNoPonto(const std::vector<TZonaAv>& zonas, int x, int y) {
    for (const TZonaAv& z : zonas) {
        const TRetangulo& r = z.Retangulo;
        if (x >= r.Esquerda && x < r.Direita && y >= r.Topo && y < r.Baixo) return z.Indice;
    }
    return -1;
}

int RolarAvisos(int rolagem, int delta, int alturaConteudo, int alturaCliente) {
    // The limit is 0 whenever the content fits, so short content never scrolls.
    const int limite = std::max(0, alturaConteudo - alturaCliente);
    // Each 120 unit of wheel delta moves 60 px, with positive (wheel up) scrolling back toward the
    // top. Example: rolagem 100, delta -240 gives 220, then clamped to the limit.
    return std::clamp(rolagem - (delta / 120) * 60, 0, limite);
}

QString TextoEmblema(int contagem) {
    // Zero or negative counts show no badge; from 100 on the badge reads "99+".
    if (contagem <= 0) return QString();
    if (contagem >= 100) return QStringLiteral("99+");
    return QString::number(contagem);
}

TRetangulo RetanguloEmblema(int larguraSino, int larguraTexto) {
    // At least 20 px wide, else the text plus 10 px, flush with the bell's top-right: a 14 px text
    // on the 48 px bell spans 24..48.
    const int largura = std::max(20, larguraTexto + 10);
    return {larguraSino - largura, 0, larguraSino, 20};
}

// --- the bell ------------------------------------------------------------------------------------

TSinoAvisos::TSinoAvisos(QWidget* pai) : QWidget(pai) {
    // The size matches the 4..44 circle and the 24,24 icon centre drawn in paintEvent.
    resize(48, 44);
    setCursor(Qt::PointingHandCursor);
    setToolTip(QStringLiteral("Avisos"));
    setAttribute(Qt::WA_Hover, true);
    DeclararParadaTab(this);
}

void TSinoAvisos::DefinirContagem(int numero) {
    // Skips the repaint when the count has not changed.
    if (numero == Contagem) return;
    Contagem = numero;
    update();
}

void TSinoAvisos::enterEvent(QEnterEvent* evento) {
    QWidget::enterEvent(evento);
    Sobre = true;
    update();
}

void TSinoAvisos::leaveEvent(QEvent* evento) {
    QWidget::leaveEvent(evento);
    Sobre = false;
    update();
}

void TSinoAvisos::mousePressEvent(QMouseEvent* evento) {
    // Taken, so that the release comes back here and the top bar's drag does not start.
    if (evento->button() == Qt::LeftButton)
        evento->accept();
    else
        QWidget::mousePressEvent(evento);
}

void TSinoAvisos::mouseReleaseEvent(QMouseEvent* evento) {
    // Fires only if the release lands inside the bell, so dragging off it cancels the click.
    if (evento->button() == Qt::LeftButton && rect().contains(evento->position().toPoint()) &&
        AoClicar)
        AoClicar();
}

void TSinoAvisos::keyPressEvent(QKeyEvent* evento) {
    // Focused by Tab, Space or Enter opens the notices as a click does.
    if (hasFocus() && AoClicar && TeclaDeClique(evento)) {
        evento->accept();
        AoClicar();
        return;
    }
    QWidget::keyPressEvent(evento);
}

void TSinoAvisos::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The colour of the bar it sits on: a kit panel paints its own colour, other widgets
    // their palette's.
    QColor fundo = CorRGB(paleta::Azul);
    // A kit panel's colour is used only when valid; otherwise the parent's palette, and with no
    // parent the palette's blue stays.
    if (auto* painel = qobject_cast<TPainel*>(parentWidget()); painel && painel->Cor().isValid())
        fundo = painel->Cor();
    else if (QWidget* pai = parentWidget())
        fundo = pai->palette().color(pai->backgroundRole());
    p.fillRect(rect(), fundo);
    // The circle is lightened by a different factor while the pointer is over the bell.
    const QColor circulo = ClarearCor(fundo, Sobre ? 0.7 : 0.82);
    DesenharCaixaSuave(p, {4, 4, 44, 44}, circulo, fundo);
    DesenharIconeSvg(p, 24, 24, 2.0, circulo, Qt::white, uavisos::kIconeSino, 22);
    const QString texto = TextoEmblema(Contagem);
    if (texto.isEmpty()) return;
    UsarFonte(p, 12, 2, Qt::white);
    // The font is set before measuring, so the badge rectangle fits the text it will hold.
    const TRetangulo emblema = RetanguloEmblema(width(), LarguraTexto(p, texto));
    DesenharCaixaSuave(p, emblema, CorRGB(0xE5484D), fundo);
    UsarFonte(p, 12, 2, Qt::white);
    EscreverTextoAlinhado(p, emblema, texto, TAlinhamento::Centro, false);
}

// --- the list ------------------------------------------------------------------------------------

TVistaAvisos::TVistaAvisos(QWidget* pai, TPainelAvisos* painel) : QWidget(pai), Painel(painel) {
    // Lets mouseMoveEvent arrive with no button pressed, for the hover highlight.
    setMouseTracking(true);
}

TLayoutAvisos TVistaAvisos::Layout() const {
    // Computed afresh on each call from the panel's current list and this widget's width; nothing
    // is cached here.
    return CalcularLayoutAvisos(Painel->Avisos, Painel->Carregado, Painel->Erro, width(),
                                uavisos::LarguraBotao);
}

namespace uavisos {

// The button's place in the list's own coordinates (the content scrolled by Rolagem).
QRect RetanguloZona(const TZonaAv& zona, int rolagem) {
    const TRetangulo& r = zona.Retangulo;
    // Subtracting the scroll turns content coordinates into the widget's own.
    return QRect(r.Esquerda, r.Topo - rolagem, r.Direita - r.Esquerda, r.Baixo - r.Topo);
}

// The ring goes round the marked button, scrolled into view; with no button, round nothing.
void MarcarZonaAvisos(TVistaAvisos& vista) {
    const int n = static_cast<int>(vista.Zonas.size());
    // An out-of-range mark, including one left behind by a shrunken list, is reset to -1 and the
    // ring removed.
    if (vista.ZonaFoco < 0 || vista.ZonaFoco >= n) {
        vista.ZonaFoco = -1;
        DefinirAreaMarcaFoco(&vista, QRect());
        return;
    }
    const TRetangulo& r = vista.Zonas[static_cast<size_t>(vista.ZonaFoco)].Retangulo;
    constexpr int kMargem = 8;
    int rolagem = vista.Rolagem;
    // Scrolls just enough to show the zone with an 8 px margin. Example: zone 300..334, scroll 0,
    // height 250 gives 334 + 8 - 250 = 92, then clamped to the content's limit.
    if (r.Topo - kMargem < rolagem)
        rolagem = r.Topo - kMargem;
    else if (r.Baixo + kMargem > rolagem + vista.height())
        rolagem = r.Baixo + kMargem - vista.height();
    rolagem = std::clamp(rolagem, 0, std::max(0, vista.AlturaConteudo - vista.height()));
    // Repaints only when the scroll actually moved; the ring is then placed at the final scroll.
    if (rolagem != vista.Rolagem) {
        vista.Rolagem = rolagem;
        vista.update();
    }
    DefinirAreaMarcaFoco(
        &vista, RetanguloZona(vista.Zonas[static_cast<size_t>(vista.ZonaFoco)], vista.Rolagem));
}

}  // namespace uavisos

void TVistaAvisos::Mudou() {
    const TLayoutAvisos l = Layout();
    // Refreshes the cached zones and height that the key and wheel handlers read between paints.
    Zonas = l.Zonas;
    AlturaConteudo = l.AlturaConteudo;
    // The list is a tab stop only while it has at least one button.
    DeclararParadaTab(this, !Zonas.empty());
    // Pulls a mark past the end back to the last zone; with no zones this yields -1.
    if (ZonaFoco >= static_cast<int>(Zonas.size())) ZonaFoco = static_cast<int>(Zonas.size()) - 1;
    if (hasFocus()) uavisos::MarcarZonaAvisos(*this);
    update();
}

bool TVistaAvisos::PassarArea(bool adiante) {
    const int proxima = ZonaFoco + (adiante ? 1 : -1);
    // Returns false with no mark or at either end, leaving the move to the caller, and leaves the
    // mark unchanged.
    if (ZonaFoco < 0 || proxima < 0 || proxima >= static_cast<int>(Zonas.size())) return false;
    ZonaFoco = proxima;
    uavisos::MarcarZonaAvisos(*this);
    return true;
}

void TVistaAvisos::focusInEvent(QFocusEvent* evento) {
    QWidget::focusInEvent(evento);
    // Mudou runs first so the choice below sees the current zones.
    Mudou();
    // By Shift+Tab the last button, by Tab the first; given back otherwise, the one it had.
    // Handed the focus while the pointer is in use (the drawer opened by a click on the bell),
    // none: the first Tab then enters the drawer at its header, as when opened by keyboard,
    // instead of passing over a first button nobody saw marked.
    if (evento->reason() == Qt::BacktabFocusReason)
        ZonaFoco = static_cast<int>(Zonas.size()) - 1;
    else if (evento->reason() == Qt::TabFocusReason)
        ZonaFoco = Zonas.empty() ? -1 : 0;
    else if (ZonaFoco < 0 && MarcaFocoPeloTeclado())
        ZonaFoco = Zonas.empty() ? -1 : 0;
    // Also clears the ring when the choice left -1.
    uavisos::MarcarZonaAvisos(*this);
}

void TVistaAvisos::keyPressEvent(QKeyEvent* evento) {
    const int n = static_cast<int>(Zonas.size());
    // Down and Right step forward, Up and Left back, any other key 0.
    const int passo = (evento->key() == Qt::Key_Down || evento->key() == Qt::Key_Right) ? 1
                      : (evento->key() == Qt::Key_Up || evento->key() == Qt::Key_Left)  ? -1
                                                                                        : 0;
    // Handed the focus by a click on the bell, no button is marked yet: the first arrow key
    // marks the first button (Down, Right) or the last (Up, Left), as Tab and Shift+Tab would.
    if (hasFocus() && ZonaFoco < 0 && n > 0 && passo != 0 &&
        evento->modifiers() == Qt::NoModifier) {
        evento->accept();
        ZonaFoco = passo > 0 ? 0 : n - 1;
        uavisos::MarcarZonaAvisos(*this);
        MostrarMarcaFoco();
        return;
    }
    if (hasFocus() && ZonaFoco >= 0 && ZonaFoco < n) {
        // Space or Enter on a marked button opens its destination, as a click does.
        if (TeclaDeClique(evento)) {
            evento->accept();
            Painel->AbrirDestino(Zonas[static_cast<size_t>(ZonaFoco)].Indice);
            return;
        }
        if (passo != 0 && evento->modifiers() == Qt::NoModifier) {
            evento->accept();
            // Clamped, so an arrow at either end keeps the mark where it is.
            ZonaFoco = std::clamp(ZonaFoco + passo, 0, n - 1);
            uavisos::MarcarZonaAvisos(*this);
            MostrarMarcaFoco();
            return;
        }
    }
    QWidget::keyPressEvent(evento);
}

void TVistaAvisos::resizeEvent(QResizeEvent* evento) {
    QWidget::resizeEvent(evento);
    Mudou();
}

void TVistaAvisos::mousePressEvent(QMouseEvent* evento) {
    if (evento->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(evento);
        return;
    }
    const QPoint ponto = evento->position().toPoint();
    // The layout is recomputed because the list or width may have changed since the last paint;
    // the scroll is added to reach content coordinates.
    Zonas = Layout().Zonas;
    const int indice = ZonaNoPonto(Zonas, ponto.x(), ponto.y() + Rolagem);
    // The value is a card index, which is what AbrirDestino checks against Avisos.
    if (indice >= 0) Painel->AbrirDestino(indice);
}

void TVistaAvisos::mouseMoveEvent(QMouseEvent* evento) {
    const QPoint ponto = evento->position().toPoint();
    Zonas = Layout().Zonas;
    const int indice = ZonaNoPonto(Zonas, ponto.x(), ponto.y() + Rolagem);
    // Nothing to repaint while the pointer stays over the same zone or over none.
    if (indice == ZonaSobre) return;
    ZonaSobre = indice;
    if (indice >= 0)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
    update();
}

void TVistaAvisos::leaveEvent(QEvent* evento) {
    QWidget::leaveEvent(evento);
    if (ZonaSobre == -1) return;
    ZonaSobre = -1;
    unsetCursor();
    update();
}

void TVistaAvisos::wheelEvent(QWheelEvent* evento) {
    // The height is refreshed first so the scroll limit matches the current list.
    AlturaConteudo = Layout().AlturaConteudo;
    Rolagem = RolarAvisos(Rolagem, evento->angleDelta().y(), AlturaConteudo, height());
    // The ring follows the scroll, but the marked button is not brought back into view here.
    if (hasFocus() && ZonaFoco >= 0 && ZonaFoco < static_cast<int>(Zonas.size()))
        DefinirAreaMarcaFoco(this,
                             uavisos::RetanguloZona(Zonas[static_cast<size_t>(ZonaFoco)], Rolagem));
    update();
    evento->accept();
}

void TVistaAvisos::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), CorRGB(0xF3F7FB));
    const TLayoutAvisos l = Layout();
    Zonas = l.Zonas;
    AlturaConteudo = l.AlturaConteudo;
    // The list may have shrunk since the last scroll.
    Rolagem = std::clamp(Rolagem, 0, std::max(0, AlturaConteudo - height()));
    // Everything below is drawn in content coordinates.
    p.translate(0, -Rolagem);

    const QColor cinzaTexto = CorRGB(paleta::TextoSuave);
    if (!l.Titulo.isEmpty()) {
        UsarFonte(p, 13, 0, cinzaTexto);
        EscreverTextoAlinhado(p, l.RetanguloTitulo, l.Titulo, TAlinhamento::Esquerda, true);
    }
    const TAvisos& avisos = Painel->Avisos;
    size_t zona = 0;
    // Both bounds are checked so a list that changed between layout and paint cannot overrun
    // either.
    for (size_t i = 0; i < avisos.size() && i < l.Cartoes.size(); ++i) {
        const TAviso& a = avisos[i];
        const TRetangulo& c = l.Cartoes[i];
        const int esq = c.Esquerda, dir = c.Direita, y = c.Topo;
        const QColor cor = CorDoAviso(a.cor);
        DesenharRetanguloArredondado(p, c, 16, Qt::white, clNone, 0);
        DesenharRetanguloArredondado(p, {esq + 16, y + 16, esq + 52, y + 52}, 10, cor, clNone, 0);
        DesenharIconeSvg(p, esq + 34, y + 34, 2.0, cor, Qt::white, IconeDoAviso(a.chave), 20);

        const QString valor = ParaQString(a.valor);
        UsarFonte(p, 16, 2, a.cor == "azul" ? QColor(Qt::black) : cor);
        // The value's width is measured first so the title's right edge (dir - m - 24) leaves room
        // for it.
        const int m = LarguraTexto(p, valor);
        EscreverTextoAlinhado(p, {dir - 16 - m - 4, y + 16, dir - 16, y + 38}, valor,
                              TAlinhamento::Direita, false);
        UsarFonte(p, 15, 2, Qt::black);
        EscreverTextoAlinhado(p, {esq + 64, y + 14, dir - m - 24, y + 34}, ParaQString(a.titulo),
                              TAlinhamento::Esquerda, true);
        UsarFonte(p, 12, 0, cinzaTexto);
        EscreverTextoAlinhado(p, {esq + 64, y + 35, dir - 16, y + 53}, ParaQString(a.detalhe),
                              TAlinhamento::Esquerda, true);

        // Walks Zonas alongside the cards: zones are in card order, so the next zone belongs to
        // this card exactly when its index matches.
        if (zona < l.Zonas.size() && l.Zonas[zona].Indice == static_cast<int>(i)) {
            const TRetangulo& b = l.Zonas[zona].Retangulo;
            ++zona;
            // The button under the pointer is drawn lighter.
            const QColor corBotao = ZonaSobre == static_cast<int>(i) ? ClarearCor(cor, 0.85) : cor;
            DesenharCaixaSuave(p, b, corBotao, Qt::white);
            DesenharIconeSvg(p, b.Esquerda + 24, (b.Topo + b.Baixo) / 2, 2.2, corBotao, Qt::white,
                             IconeDoDestino(a.destino), 15);
            UsarFonte(p, 13, 2, Qt::white);
            EscreverTextoAlinhado(p, {b.Esquerda + 38, b.Topo, b.Direita, b.Baixo},
                                  ParaQString(a.botao), TAlinhamento::Esquerda, false);
        }
    }
    if (l.TudoEmDia) {
        const TRetangulo& r = l.RetanguloTudoEmDia;
        const QColor verdeEscuro = CorRGB(0x14663B);
        DesenharRetanguloArredondado(p, r, 16, CorRGB(0xE8F6EE), clNone, 0);
        DesenharIconeSvg(p, r.Esquerda + 36, r.Topo + 48, 2.6, CorRGB(0xE8F6EE),
                         CorRGB(paleta::VerdeForte), uavisos::kIconeVisto, 26);
        UsarFonte(p, 16, 2, verdeEscuro);
        EscreverTextoAlinhado(p, {r.Esquerda + 64, r.Topo + 24, r.Direita - 16, r.Topo + 46},
                              QStringLiteral("Tudo em dia"), TAlinhamento::Esquerda, true);
        UsarFonte(p, 13, 0, verdeEscuro);
        EscreverTextoAlinhado(p, {r.Esquerda + 64, r.Topo + 48, r.Direita - 16, r.Topo + 68},
                              QStringLiteral("Nada pedindo atenção agora."), TAlinhamento::Esquerda,
                              true);
    }
}

// --- the component -------------------------------------------------------------------------------

TPainelAvisos::TPainelAvisos(QWidget* janela, QWidget* barra) : QObject(janela) {
    // Milliseconds from TiquesMs; kept as a replaceable function, and all fetch ages are measured
    // with it.
    Relogio = [] { return static_cast<uint64_t>(TiquesMs()); };
    // The drawer is 440 px wide, the width the layout's example numbers assume.
    Gaveta = new TPainelLateral(janela, 440);
    Gaveta->AoMudar = [this](TPainelLateral*) {
        if (AoMudar) AoMudar(this);
    };
    auto* arranjo = new QVBoxLayout(Gaveta->Corpo);
    arranjo->setContentsMargins(0, 0, 0, 0);
    arranjo->setSpacing(0);
    Vista = new TVistaAvisos(Gaveta->Corpo, this);
    arranjo->addWidget(Vista);

    Sino = new TSinoAvisos(barra);
    Sino->AoClicar = [this] { AoClicarSino(); };

    TimerAvisos = new QTimer(this);
    // This one-second tick drives every fetch, renewal and company check.
    TimerAvisos->setInterval(1000);
    connect(TimerAvisos, &QTimer::timeout, this, [this] { AoTimer(); });
    TimerAvisos->start();
    // AoTerminarBusca is registered as the fetch job's completion handler.
    EntregarNaInterface(FFio, this, [this] { AoTerminarBusca(); });

    // Taken as the baseline, so the first tick does not see a change and fetch for it.
    FMudancasVistas = MudancasParaAvisos();
    // The showcase's list stands for the site's: it is there at once and never fetched.
    if (AvisosDeExemplo(Avisos)) {
        FListaDeExemplo = true;
        Carregado = true;
        Sino->DefinirContagem(static_cast<int>(Avisos.size()));
    }
}

// The fetch job is asked to stop and joined by its own destructor; at exit the program's
// shutdown has already aborted its transfer (EncerrarClienteHttp), so nothing waits for the
// server.
TPainelAvisos::~TPainelAvisos() = default;

void TPainelAvisos::PosicionarSino(int direita) {
    const int altura = Sino->parentWidget() ? Sino->parentWidget()->height() : Sino->height();
    // 16 px in from the given right edge and centred on the bar's height, 2 px lower.
    Sino->move(direita - 16 - Sino->width(), (altura - Sino->height()) / 2 + 2);
    Sino->raise();
    // The showcase's automatic opening in AoTimer waits for this.
    FSinoPosicionado = true;
}

void TPainelAvisos::Reposicionar() {
    Gaveta->Posicionar();
}

void TPainelAvisos::AoClicarSino() {
    if (EstaAberto())
        Fechar();
    else
        Abrir();
}

bool TPainelAvisos::EstaAberto() const {
    return Gaveta->EstaAberto();
}

void TPainelAvisos::Abrir() {
    // The showcase's list follows what the run changed in the shop.
    if (FListaDeExemplo && AvisosDeExemplo(Avisos))
        Sino->DefinirContagem(static_cast<int>(Avisos.size()));
    // Reset only when opening from closed; re-opening an open drawer keeps the mark.
    if (!Gaveta->EstaAberto()) Vista->ZonaFoco = -1;  // the keyboard starts at the first button
    Gaveta->Abrir(QStringLiteral("Avisos"));
    Vista->Mudou();
    // Fetches on opening when never fetched or when the last fetch began more than 60 s ago.
    if (UltimaBusca == 0 || Relogio() - UltimaBusca > uavisos::kIdadeAoAbrirMs) IniciarBusca();
}

void TPainelAvisos::Fechar() {
    Gaveta->Fechar();
}

void TPainelAvisos::AbrirDestino(int indice) {
    if (indice < 0 || indice >= static_cast<int>(Avisos.size())) return;
    // Copied, so the value does not refer into Avisos while Fechar and the callback run.
    const std::string destino = Avisos[static_cast<size_t>(indice)].destino;
    // Read before Fechar moves the focus, and cleared after the callback, so it holds only during
    // AoAbrirDestino.
    FDestinoPeloTeclado = Vista->hasFocus() && MarcaFocoPeloTeclado();
    Fechar();
    if (AoAbrirDestino) AoAbrirDestino(destino);
    FDestinoPeloTeclado = false;
}

void TPainelAvisos::IniciarBusca() {
    // No fetch for the showcase, while one runs, or in offline mode; without a company UltimaBusca
    // stays as it was, so the timer keeps trying.
    if (FListaDeExemplo || FFio.EmAndamento() || ModoSemInternet.load()) return;
    const std::string empresa = EmpresaId();
    if (empresa.empty()) return;
    // Stamped at the start rather than the end, so a failing fetch is not retried before the
    // renewal interval.
    UltimaBusca = Relogio();
    Buscando = true;
    FEmpresaLista = empresa;
    // The renewal after a 401 happens here, off the interface thread, once per fetch.
    FFio.Iniciar([empresa] {
        TResultadoAvisos r;
        r.Empresa = empresa;
        r.Resposta = RequisitarSiteComRenovacao("POST", uavisos::kCaminhoAvisos, "{}",
                                                uavisos::kTempoBuscaMs);
        return r;
    });
}

void TPainelAvisos::LimparLista() {
    Avisos.clear();
    Erro.clear();
    Carregado = false;
    // Zero makes the next tick fetch at once.
    UltimaBusca = 0;
    Sino->DefinirContagem(0);
    Vista->Rolagem = 0;
    Vista->ZonaSobre = -1;
    Fechar();
    // Refreshes the zones and clears the ring for the empty list.
    Vista->Mudou();
}

void TPainelAvisos::AoTimer() {
    // Another company (or none) since the list was fetched: nothing of the old shop stays in
    // sight. The new company's fetch starts at the next tick.
    if (!FListaDeExemplo && !FEmpresaLista.empty() && EmpresaId() != FEmpresaLista) {
        FEmpresaLista.clear();
        LimparLista();
        return;
    }

    // The showcase opens the drawer once, when the demo setting asks for it and the bell is
    // visible and placed.
    if (FListaDeExemplo && !DemoAberto) {
        QWidget* barra = Sino->parentWidget();
        if (AjustesDemo().Avisos == "1" && barra && barra->isVisible() && FSinoPosicionado) {
            DemoAberto = true;
            Abrir();
        }
    }
    // A bill paid, a credit-book payment or a purchase finished may have settled a notice:
    // the list is read again now (the showcase's composed again from the shop), not at the
    // next renewal or opening. A fetch already running is waited for first.
    if (const uint64_t mudancas = MudancasParaAvisos();
        mudancas != FMudancasVistas && !Buscando && !FFio.EmAndamento()) {
        FMudancasVistas = mudancas;
        if (FListaDeExemplo) {
            if (AvisosDeExemplo(Avisos)) {
                Sino->DefinirContagem(static_cast<int>(Avisos.size()));
                Vista->Mudou();
            }
        } else {
            IniciarBusca();
        }
    }
    if (!Buscando && !EmpresaId().empty() &&
        (UltimaBusca == 0 || Relogio() - UltimaBusca > uavisos::kIntervaloRenovarMs))
        IniciarBusca();
}

void TPainelAvisos::AoTerminarBusca() {
    // Ignores a completion that arrives with no fetch pending or before the result is ready.
    if (!Buscando || !FFio.Pronto()) return;
    Buscando = false;
    TResultadoAvisos r;
    try {
        r = FFio.Pegar();
    } catch (...) {
        r = TResultadoAvisos{};  // counts as no answer
        // The company is kept so the result reaches the reply check below instead of being dropped
        // as another company's.
        r.Empresa = FEmpresaLista;
    }
    // A result for a company that is no longer signed in is dropped.
    if (r.Empresa != EmpresaId()) return;
    FEmpresaLista = r.Empresa;
    TAvisos lista;
    if (ConferirResposta(r.Resposta) && LerRespostaAvisos(r.Resposta.Corpo, lista)) {
        Avisos = std::move(lista);
        Erro.clear();
        Carregado = true;
    } else if (!Carregado) {
        Erro = kErroBuscarAvisos;
        Carregado = true;
    }
    // The badge and zones follow the list whether it was replaced or kept.
    Sino->DefinirContagem(static_cast<int>(Avisos.size()));
    Vista->Mudou();
}

}  // namespace ov
