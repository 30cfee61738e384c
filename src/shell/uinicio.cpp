/*
 * Draws the start page: a blue brand panel on the left with a drawn logo, name and greeting, and
 * beside it a white card of tiles under group captions, one tile for each page in the page table
 * that has a tile group. CalcularLayoutInicio turns the widget size, the visible groups and a
 * scroll offset into rectangles, and switches to DisporCompacto's one-line tiles when the tall
 * ones would need scrolling. paintEvent recomputes the layout on every paint and keeps the
 * rectangles and ids it drew; BlocoEm hit-tests against them for hover and clicks. The wheel
 * changes FRolagem; the arrow keys move FBlocoTeclado through the tiles in reading order
 * (BlocosEmLeitura). A timer compares a short signature of the company name and the hidden menu
 * entries, and repaints when it changes.
 */
#include "shell/uinicio.h"

#include "shell/usidebar.h"
#include "widgets/uiconesvg.h"
#include "widgets/umarcafoco.h"
#include "widgets/upainel.h"
#include "widgets/upaleta.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <utility>

namespace ov {

namespace {

const QColor kFundo = CorRGB(0xF4F8FB);
const QColor kTextoEscuro = CorRGB(0x14212B);
const QColor kTextoCinza = CorRGB(0x6B7A86);
const QColor kBordaCartao = CorRGB(0xE3ECF2);
const QColor kBlocoHover = CorRGB(0xEAF4FB);
const QColor kTrilho = CorRGB(0xEEF3F7);
const QColor kPolegar = CorRGB(0xB9CCDA);

// The period, in milliseconds, of FRelogio, whose AoTempo compares the menu signature with the one
// from the last paint.
constexpr int kIntervaloVerificacao = 1500;

// The one-line tiles of a small window.
constexpr int kMargemCompacta = 20;         // card edge to the tiles, each side
// DisporCompacto divides the usable width by this and clamps the result to 3–6 columns, so a
// column is at least this wide unless the clamp forces three.
constexpr int kColunaCompactaMinima = 180;  // icon, caption and second line side by side
constexpr int kTopoCompacto = 12;           // above the first caption and below the last row
constexpr int kLegendaCompacta = 22;        // a group's caption line
constexpr int kEntreGruposCompacto = 6;
// Bounds on an ordinary compact row; the share of the card's height each row gets is clamped
// between them.
constexpr int kLinhaCompactaMinima = 40;
constexpr int kLinhaCompactaMaxima = 72;
// Also the least height of a row that holds a too-long second line: such rows get this plus 4
// (56).
constexpr int kAlturaDuasLinhas = 52;  // a tile this tall holds its caption and two lines

// Rounds to the nearest integer with std::nearbyint, which under the default rounding mode sends
// halves to the even neighbour (2.5 gives 2, 3.5 gives 4).
int Arred(double v) {
    return static_cast<int>(std::nearbyint(v));
}

// Ceiling division for a ≥ 0 and b > 0: 7 tiles in 3 columns need (7 + 2) / 3 = 3 rows.
int DivisaoCima(int a, int b) {
    return (a + b - 1) / b;
}

// Text drawn with its top-left at (x, y), like a canvas text-out.
void EscreverEm(QPainter& p, int x, int y, const QString& texto) {
    // The box is as wide as the text's advance plus 2 and one line tall, so top-left alignment
    // puts the text's top exactly at y.
    const QFontMetrics fm(p.font(), p.device());
    p.drawText(QRect(x, y, fm.horizontalAdvance(texto) + 2, fm.height()),
               Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, texto);
}

}  // namespace

// The texts start past the icon: 6 pixels of inset, the icon, then 10 of gap; with a tile left of
// 100 and an icon of 40 they start at 156. The right edge is DireitaTextos when that lies further
// right than the tile, minus 4.
TRetangulo AreaTextosCompacta(const TLayoutInicio& l, const TBlocoInicio& b) {
    const TRetangulo& r = b.Retangulo;
    return {r.Esquerda + 6 + l.Icone + 10, r.Topo, std::max(r.Direita, b.DireitaTextos) - 4,
            r.Baixo};
}

bool CabemDuasLinhas(const TBlocoInicio& b) {
    return b.Retangulo.Altura() >= kAlturaDuasLinhas;
}

// Centres the title and its lines as one block on the tile's middle, raising the title 8 pixels
// per extra line. In a row marked FilaDeDuasLinhas, a tile tall enough counts at least two lines,
// so every title of that row sits at the same height. Example: top 100, height 56, one line gives
// 100 + 28 - 0 - 18 = 110; two lines give 102.
int TopoTituloCompacto(const TBlocoInicio& b, int linhas) {
    const int quantas = b.FilaDeDuasLinhas && CabemDuasLinhas(b) ? std::max(linhas, 2) : linhas;
    return b.Retangulo.Topo + b.Retangulo.Altura() / 2 - (quantas - 1) * 8 - 18;
}

// One line, elided at the right when too wide, unless two lines are allowed and the text overflows
// one; then the first line ends at the last blank whose prefix still fits and the rest goes to the
// second line.
QStringList LinhasSubtituloCompacto(const QFontMetrics& fm, const QString& texto, int largura,
                                    bool duas) {
    const auto cortada = [&](const QString& t) {
        return fm.horizontalAdvance(t) <= largura ? t : fm.elidedText(t, Qt::ElideRight, largura);
    };
    if (fm.horizontalAdvance(texto) <= largura || !duas) return {cortada(texto)};
    // The longest first line that fits, broken at a blank.
    qsizetype quebra = -1;
    // Walks the blanks left to right and stops at the first prefix that is too wide; indexOf
    // returning -1 ends the loop.
    for (qsizetype i = texto.indexOf(u' '); i > 0; i = texto.indexOf(u' ', i + 1)) {
        if (fm.horizontalAdvance(texto.left(i)) > largura) break;
        quebra = i;
    }
    // No blank gives a prefix that fits (a single long word), so the text stays on one elided
    // line.
    if (quebra < 0) return {cortada(texto)};
    // The blank itself is dropped; only the second line can be elided.
    return {texto.left(quebra), cortada(texto.mid(quebra + 1))};
}

// Built once, on the first call, from the page table. A page goes to the group its GrupoBloco
// names when that is 0–2; pages with any other GrupoBloco get no tile. Inside a group the tiles
// follow OrdemBloco, and equal orders fall back to the id, because the pairs sort
// lexicographically.
const std::vector<TGrupoBlocos>& GruposInicio() {
    static const std::vector<TGrupoBlocos> grupos = [] {
        std::vector<TGrupoBlocos> g = {
            {QStringLiteral("LOJA"), {}},
            {QStringLiteral("COMPRAS E DINHEIRO"), {}},
            {QStringLiteral("NÚMEROS E AJUSTES"), {}},
        };
        std::vector<std::vector<std::pair<int, int>>> ordem(g.size());
        for (const TDescricaoPagina& d : TabelaPaginas())
            if (d.GrupoBloco >= 0 && d.GrupoBloco < static_cast<int>(g.size()))
                ordem[static_cast<std::size_t>(d.GrupoBloco)].emplace_back(d.OrdemBloco,
                                                                           IdDoBloco(d));
        for (std::size_t i = 0; i < g.size(); ++i) {
            std::sort(ordem[i].begin(), ordem[i].end());
            for (const auto& [posicao, id] : ordem[i])
                g[i].Ids.push_back(id);
        }
        return g;
    }();
    return grupos;
}

// A null descriptor (an unknown id) gives an empty title, as SubtituloDoBloco does for the second
// line.
QString TituloDoBloco(int id) {
    const TDescricaoPagina* d = DescricaoDoBloco(id);
    return d ? QString::fromUtf8(d->Nome) : QString();
}

QString SubtituloDoBloco(int id) {
    const TDescricaoPagina* d = DescricaoDoBloco(id);
    return d ? QString::fromUtf8(d->Subtitulo) : QString();
}

QColor CorDoBloco(int id) {
    const TDescricaoPagina* d = DescricaoDoBloco(id);
    // Unknown ids are drawn in paleta::Azul.
    return d ? CorRGB(d->CorBloco) : CorRGB(paleta::Azul);
}

std::string IconeDoBloco(int id) {
    const TDescricaoPagina* d = DescricaoDoBloco(id);
    if (!d) return {};
    // A tile's own icon path wins over the icon of its menu entry.
    return d->CaminhoBloco ? std::string(d->CaminhoBloco) : CaminhoIconeMenu(d->Icone);
}

// Keeps the ids in their order. With no predicate (no menu known) every tile stays, and
// kBlocoCompras stays even when the menu hides it.
std::vector<int> MontarGrupo(const std::vector<int>& ids,
                             const std::function<bool(int)>& estaOculto) {
    std::vector<int> visiveis;
    for (int id : ids)
        if (!estaOculto || id == kBlocoCompras || !estaOculto(id)) visiveis.push_back(id);
    return visiveis;
}

// Before 12:00 the morning greeting, from 12:00 to 17:59 the afternoon one, and from 18:00 on the
// evening one; 11:59 gives "Bom dia" and 18:00 gives "Boa noite".
QString SaudacaoDoHorario(const QTime& hora) {
    if (hora.hour() < 12) return QStringLiteral("Bom dia");
    if (hora.hour() < 18) return QStringLiteral("Boa tarde");
    return QStringLiteral("Boa noite");
}

QString TextoSaudacao(const QTime& hora, const QString& nomeEmpresa) {
    QString texto = SaudacaoDoHorario(hora);
    // An empty company name leaves the bare greeting, without the separator.
    if (!nomeEmpresa.isEmpty()) texto += QStringLiteral("  ·  ") + nomeEmpresa;
    return texto;
}

// The name followed by one character per menu position that has a tile: '0' when hidden, '1' when
// shown. A name "X" with three such positions, the middle one hidden, gives "X101"; with no menu
// it is just the name. Any change of name or visibility changes the string.
QString AssinaturaMenu(const QString& nomeEmpresa, const TBarraLateral* menu) {
    // The positions with a tile, in order; computed once from the page table.
    static const std::vector<int> posicoes = [] {
        std::vector<int> p;
        for (int i = 0; i < QuantidadeItensMenu(); ++i)
            if (const TDescricaoPagina* d = DescricaoNaPosicaoMenu(i); d && d->GrupoBloco >= 0)
                p.push_back(i);
        return p;
    }();
    QString s = nomeEmpresa;
    if (menu)
        for (int i : posicoes)
            s += menu->EstaOculto(i) ? QLatin1Char('0') : QLatin1Char('1');
    return s;
}

TLogoMarca CalcularLogoMarca(int larguraMarca, int altura) {
    TLogoMarca l;
    // The side is the smaller of 34% of the panel width and 24% of the height, clamped to 110–220.
    // The centre is raised above the middle by half the side plus 35% of it, leaving room below
    // for the name, the caption and the greeting. Example: a panel 400 wide and 800 tall gives
    // min(136, 192) = 136, Cx 200, Cy 400 - 68 - 48 = 284.
    l.Lado = std::clamp(std::min(Arred(0.34 * larguraMarca), Arred(0.24 * altura)), 110, 220);
    l.Cx = larguraMarca / 2;
    l.Cy = altura / 2 - l.Lado / 2 - Arred(0.35 * l.Lado);
    return l;
}

namespace {

// Where the tall tiles would not all fit (a small window), each tile becomes one line: the icon
// on the left, its caption and second line beside it, in more columns and shorter rows, so
// that every screen shows without scrolling; only a card too short even for that scrolls.
void DisporCompacto(TLayoutInicio& l, const std::vector<TGrupoBlocos>& grupos, int comBlocos,
                    int rolagem) {
    const TRetangulo& c = l.Cartao;
    l.Compacto = true;
    // The width left between the margins; a card 900 wide leaves 860, which gives 860 / 180 = 4
    // columns of 215.
    const int usavel = c.Largura() - 2 * kMargemCompacta;
    l.Colunas = std::clamp(usavel / kColunaCompactaMinima, 3, 6);
    l.LarguraColuna = usavel / l.Colunas;
    l.Linhas = 0;
    for (const TGrupoBlocos& g : grupos)
        if (!g.Ids.empty()) l.Linhas += DivisaoCima(static_cast<int>(g.Ids.size()), l.Colunas);
    // The height no row gets: padding above and below, one caption per group with tiles, and a gap
    // between groups; three groups take 12 + 66 + 12 + 12 = 102.
    const int fixo = kTopoCompacto + kLegendaCompacta * comBlocos +
                     kEntreGruposCompacto * (comBlocos - 1) + kTopoCompacto;
    // The rest is shared evenly by the rows, clamped to 40–72: a card 500 tall with fixo 102 and 8
    // rows gives 398 / 8 = 49 per row.
    l.AlturaLinha = std::clamp((c.Altura() - fixo) / std::max(l.Linhas, 1), kLinhaCompactaMinima,
                               kLinhaCompactaMaxima);
    // The icon square leaves 6 pixels above and below, capped at 52: a 49-pixel row gives 37.
    l.Icone = std::min(l.AlturaLinha - 12, 52);

    // Where a tile stands in its group, before the rows get their heights.
    const int fimLinha = c.Esquerda + kMargemCompacta + l.Colunas * l.LarguraColuna - 8;
    // A tile's column comes from its index in its group modulo the columns; its rectangle leaves 8
    // pixels on the right and 4 below. Example with 4 columns and a group of 6: tile 5 is last,
    // and (5 + 1) % 4 is 2, so its texts may run to fimLinha; for every other tile DireitaTextos
    // is 0 and AreaTextosCompacta keeps the tile's own right edge.
    const auto colocar = [&](const TGrupoBlocos& g, std::size_t k, int topo, int altura) {
        const int i = static_cast<int>(k);
        const int x = c.Esquerda + kMargemCompacta + (i % l.Colunas) * l.LarguraColuna;
        // The last tile of a row with free cells beside it lends its texts their room.
        const bool ultimo = k + 1 == g.Ids.size() && (i + 1) % l.Colunas != 0;
        return TBlocoInicio{
            g.Ids[k], {x, topo, x + l.LarguraColuna - 8, topo + altura - 4}, ultimo ? fimLinha : 0};
    };
    // A row whose tile has a second line too long for one line takes the height of two, the
    // other rows sharing what is left (never under their least height): every second line
    // shows whole, the tiles of a row keeping one height.
    const QFontMetrics fm(FonteKit(12, 0));
    // One flag per row, pushed in the same group-then-row order the placing loop below reads them
    // in.
    std::vector<bool> duas;  // per row, in order
    const auto colunas = static_cast<std::size_t>(l.Colunas);
    for (const TGrupoBlocos& g : grupos)
        for (std::size_t k = 0; k < g.Ids.size(); ++k) {
            if (k % colunas == 0) duas.push_back(false);
            // Placed at top 0, because only the width of its text area matters here.
            const TBlocoInicio b = colocar(g, k, 0, l.AlturaLinha);
            // Measured in the size-12 font in which DesenharBlocoCompacto draws second lines.
            if (fm.horizontalAdvance(SubtituloDoBloco(b.Id)) > AreaTextosCompacta(l, b).Largura())
                duas.back() = true;
        }
    const int altas = static_cast<int>(std::count(duas.begin(), duas.end(), true));
    int alturaAlta = l.AlturaLinha;
    // Tall rows take 56 only when ordinary rows are shorter; the others share what is left, never
    // under 40. Example: 398 free, 8 rows, 2 tall gives (398 - 112) / 6 = 47 for the other six.
    if (altas > 0 && l.AlturaLinha < kAlturaDuasLinhas + 4) {
        alturaAlta = kAlturaDuasLinhas + 4;
        // When every row is tall no ordinary row remains, so AlturaLinha keeps its value.
        if (l.Linhas > altas)
            l.AlturaLinha = std::max(kLinhaCompactaMinima,
                                     (c.Altura() - fixo - altas * alturaAlta) / (l.Linhas - altas));
        // The icon follows the new row height by the same rule as above.
        l.Icone = std::min(l.AlturaLinha - 12, 52);
    }
    int total = 0;
    for (const bool alta : duas)
        total += alta ? alturaAlta : l.AlturaLinha;
    // The scroll limit is what the rows overflow the card by, and the requested scroll is clamped
    // into 0..limit.
    l.RolagemLimite = std::max(0, fixo + total - c.Altura());
    l.Rolagem = std::clamp(rolagem, 0, l.RolagemLimite);

    // Rows move up by the scroll; the clipping in paintEvent hides what leaves the card.
    int y = c.Topo - l.Rolagem + kTopoCompacto;
    std::size_t linha = 0;
    for (const TGrupoBlocos& g : grupos) {
        if (g.Ids.empty()) continue;
        TGrupoDesenhado d;
        d.Legenda = g.Legenda;
        d.LegendaX = c.Esquerda + kMargemCompacta + 8;
        d.LegendaY = y;
        y += kLegendaCompacta;
        for (std::size_t k = 0; k < g.Ids.size(); k += colunas) {
            // linha reads the flags in the order they were pushed, so each row gets the height its
            // flag chose.
            const bool alta = duas[linha++];
            const int altura = alta ? alturaAlta : l.AlturaLinha;
            for (std::size_t j = k; j < std::min(g.Ids.size(), k + colunas); ++j) {
                d.Blocos.push_back(colocar(g, j, y, altura));
                d.Blocos.back().FilaDeDuasLinhas = alta;
            }
            y += altura;
        }
        y += kEntreGruposCompacto;
        l.Grupos.push_back(std::move(d));
    }
}

}  // namespace

TLayoutInicio CalcularLayoutInicio(int W, int H, const std::vector<TGrupoBlocos>& grupos,
                                   int rolagem) {
    TLayoutInicio l;
    // The brand panel takes 33% of the width, clamped to 340–640. Example: W = 1400 gives 462, a
    // margin of (1400 - 462) / 22 = 42 and tiles starting at X0 = 504.
    l.LarguraMarca = std::clamp(Arred(0.33 * W), 340, 640);
    // Too narrow for the brand panel and three columns of tiles beside it (the page beside
    // the open notices drawer), the brand panel leaves the width to the tiles.
    if (W - l.LarguraMarca - 2 * 24 - 60 < 3 * kColunaMinimaInicio) l.LarguraMarca = 0;
    l.Margem = std::clamp((W - l.LarguraMarca) / 22, 24, 60);
    l.X0 = l.LarguraMarca + l.Margem;
    l.TopoTitulo = std::clamp(H / 22, 18, 46);

    TRetangulo& c = l.Cartao;
    // The card starts below the title line with a gap that grows with the height (12–26) plus 40.
    c.Topo = l.TopoTitulo + std::clamp(H / 40, 12, 26) + 40;
    c.Esquerda = l.X0;
    c.Direita = W - l.Margem;
    c.Baixo = H - std::clamp(H / 36, 14, 30);

    // Tall tiles start 30 pixels inside the card, so 60 is kept out of the width before it is
    // split into 3–6 columns of at least 176.
    const int usavel = c.Direita - (c.Esquerda + 60);
    l.Colunas = std::clamp(usavel / 176, 3, 6);
    l.LarguraColuna = usavel / l.Colunas;
    int comBlocos = 0;
    for (const TGrupoBlocos& g : grupos) {
        if (g.Ids.empty()) continue;
        ++comBlocos;
        l.Linhas += DivisaoCima(static_cast<int>(g.Ids.size()), l.Colunas);
    }
    // The icon gets each row's share of the card, after 40 per caption and 50 more, less the 74 a
    // tile needs below its icon, and no more than the column minus 50; then it is clamped to
    // 72–96. Example: a card 600 tall, 3 groups, 5 rows gives (600 - 120 - 50) / 5 - 74 = 12, so
    // 72, and rows of 146.
    l.Icone = std::clamp(std::min((c.Altura() - 40 * comBlocos - 50) / std::max(l.Linhas, 1) - 74,
                                  l.LarguraColuna - 50),
                         72, 96);
    l.AlturaLinha = l.Icone + 74;

    // The clip and hit-test area: the card less 2 pixels at top and bottom.
    l.AreaBlocos = {c.Esquerda, c.Topo + 2, c.Direita, c.Baixo - 2};
    // Captions, rows and 40 spare against the card's height; the example above gives 120 + 730 -
    // 600 + 40 = 290, which switches to the compact tiles.
    l.RolagemLimite =
        std::max(0, 40 * comBlocos + l.AlturaLinha * l.Linhas + c.Topo - c.Baixo + 40);
    // Any overflow moves to the compact layout, which computes its own rows, scroll limit and
    // scroll; with no group holding tiles the tall layout stays.
    if (l.RolagemLimite > 0 && comBlocos > 0) {
        DisporCompacto(l, grupos, comBlocos, rolagem);
        return l;
    }
    l.Rolagem = std::clamp(rolagem, 0, l.RolagemLimite);

    int y = c.Topo - l.Rolagem + 30;
    for (const TGrupoBlocos& g : grupos) {
        if (g.Ids.empty()) continue;
        TGrupoDesenhado d;
        d.Legenda = g.Legenda;
        d.LegendaX = c.Esquerda + 36;
        d.LegendaY = y;
        y += 30;
        for (std::size_t k = 0; k < g.Ids.size(); ++k) {
            const int i = static_cast<int>(k);
            const int x = c.Esquerda + (i % l.Colunas) * l.LarguraColuna + 30;
            const int topo = y + (i / l.Colunas) * l.AlturaLinha;
            d.Blocos.push_back(
                {g.Ids[k], {x, topo, x + l.LarguraColuna - 8, topo + l.AlturaLinha - 8}});
        }
        // The next group starts below this group's rows plus a 10-pixel gap.
        y += DivisaoCima(static_cast<int>(g.Ids.size()), l.Colunas) * l.AlturaLinha + 10;
        l.Grupos.push_back(std::move(d));
    }
    return l;
}

namespace uinicio {

// Weighs a by k/64 and b by the rest, per channel; with k = 58, a channel of 255 over 35 gives
// (58·255 + 6·35) / 64 = 234.
QColor MisturarCores(const QColor& a, const QColor& b, int k) {
    const auto canal = [k](int x, int y) { return (k * x + (64 - k) * y) / 64; };
    return QColor(canal(a.red(), b.red()), canal(a.green(), b.green()), canal(a.blue(), b.blue()));
}

// Fills the whole rectangle with corAtras first and then draws the antialiased shape over it, so
// the corners outside the rounded shape or ellipse show corAtras rather than what was painted
// before. An empty rectangle draws nothing.
void DesenharFormaSuave(QPainter& p, const TRetangulo& r, int raio, bool elipse,
                        const QColor& corAtras, const QColor& preenchimento) {
    if (r.Largura() <= 0 || r.Altura() <= 0) return;
    const QRectF geo = RetanguloGdi(r);
    p.save();
    p.fillRect(r.ParaQRect(), corAtras);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(preenchimento);
    if (elipse)
        p.drawEllipse(geo);
    else
        p.drawRoundedRect(geo, raio, raio);
    p.restore();
}

// Unlike DesenharFormaSuave there is no backing fill, so the corners keep whatever lies beneath,
// such as the panel's gradient.
void DesenharCaixaSobreFundo(QPainter& p, const TRetangulo& r, int raio, const QColor& cor) {
    if (r.Largura() <= 0 || r.Altura() <= 0) return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(cor);
    p.drawRoundedRect(RetanguloGdi(r), raio, raio);
    p.restore();
}

// x is the centre of the text: the glyph advances and the gaps between characters are summed and
// the start moves half of that left. Three glyphs 10 wide with a gap of 4 make 38, starting at x -
// 19. Each character is drawn alone, so kerning between pairs plays no part.
void EscreverEspacado(QPainter& p, int x, int y, int espaco, const QString& texto) {
    if (texto.isEmpty()) return;
    const QFontMetrics fm(p.font(), p.device());
    int total = 0;
    for (QChar c : texto)
        total += fm.horizontalAdvance(c);
    total += espaco * (static_cast<int>(texto.size()) - 1);
    int cx = x - total / 2;
    for (QChar c : texto) {
        EscreverEm(p, cx, y, QString(c));
        cx += fm.horizontalAdvance(c) + espaco;
    }
}

}  // namespace uinicio

using namespace uinicio;

TPaginaInicio::TPaginaInicio(QWidget* pai) : TPagina(pai) {
    // SaudacaoAtual asks this for the time and falls back to the real clock when it is empty.
    HoraLocal = [] { return QTime::currentTime(); };
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    // The page promises to paint all its pixels, which paintEvent does by filling the whole rect
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent, true);
    QPalette paleta = palette();
    paleta.setColor(QPalette::Window, kFundo);
    setPalette(paleta);
    // Runs for the page's whole life; AoTempo returns at once while the page is hidden.
    FRelogio = new QTimer(this);
    FRelogio->setInterval(kIntervaloVerificacao);
    connect(FRelogio, &QTimer::timeout, this, [this] { AoTempo(); });
    FRelogio->start();
    // Single-shot limit on waiting for the menu: when it fires, the wait ends as if
    // AguardarMenu(false) had been called.
    FLimiteEspera = new QTimer(this);
    FLimiteEspera->setSingleShot(true);
    connect(FLimiteEspera, &QTimer::timeout, this, [this] { AguardarMenu(false); });
}

// A true call restarts the time limit on every call, and a false call stops it; the repaint
// happens only when the waiting state changes. While waiting, paintEvent draws no tiles and
// BlocosEmLeitura returns none.
void TPaginaInicio::AguardarMenu(bool aguardar) {
    if (aguardar)
        FLimiteEspera->start(LimiteEsperaMenu);
    else
        FLimiteEspera->stop();
    if (aguardar == FAguardandoMenu) return;
    FAguardandoMenu = aguardar;
    update();
}

TBarraLateral* TPaginaInicio::Menu() const {
    return FMenu;
}

void TPaginaInicio::DefinirMenu(TBarraLateral* menu) {
    FMenu = menu;
    update();
}

void TPaginaInicio::DefinirNomeEmpresa(const QString& nome) {
    FNomeEmpresa = nome;
    update();
}

// Without a menu the predicate stays empty and MontarGrupo keeps every tile; otherwise the menu is
// asked about each tile id.
std::vector<TGrupoBlocos> TPaginaInicio::GruposVisiveis() const {
    std::function<bool(int)> oculto;
    if (const TBarraLateral* menu = FMenu.data())
        oculto = [menu](int id) { return menu->EstaOculto(id); };
    std::vector<TGrupoBlocos> grupos;
    for (const TGrupoBlocos& g : GruposInicio())
        grupos.push_back({g.Legenda, MontarGrupo(g.Ids, oculto)});
    return grupos;
}

QString TPaginaInicio::SaudacaoAtual() const {
    return TextoSaudacao(HoraLocal ? HoraLocal() : QTime::currentTime(), FNomeEmpresa);
}

void TPaginaInicio::AoTempo() {
    // Only a short text is compared, so the check costs nothing while the page is hidden or
    // unchanged; the optional-menu probes reveal entries without telling the page.
    if (!isVisible()) return;
    // paintEvent stores the signature it drew with, so an unchanged menu and name cost only this
    // comparison.
    if (AssinaturaMenu(FNomeEmpresa, FMenu.data()) == FUltimaAssinatura) return;
    // The tile under the keyboard mark may have moved or gone, so its mark rectangle is recomputed
    // before the repaint.
    if (FBlocoTeclado >= 0) AtualizarAreaTeclado();
    update();
}

// Returns an index into the rectangles of the last paint, or -1. The area test comes first, so a
// tile scrolled past the card's edge (clipped away) cannot be hovered or clicked there.
int TPaginaInicio::BlocoEm(int x, int y) const {
    const TRetangulo& a = FAreaBlocos;
    if (x < a.Esquerda || x >= a.Direita || y < a.Topo || y >= a.Baixo) return -1;
    for (std::size_t i = 0; i < FRetangulosBlocos.size(); ++i) {
        const TRetangulo& r = FRetangulosBlocos[i];
        if (x >= r.Esquerda && x < r.Direita && y >= r.Topo && y < r.Baixo)
            return static_cast<int>(i);
    }
    return -1;
}

void TPaginaInicio::DesenharMarca(QPainter& p, int PW, int H) {
    // PW is 0 when the layout gave the width to the tiles.
    if (PW <= 0) return;
    QLinearGradient gradiente(0, 0, 0, H);
    gradiente.setColorAt(0, CorRGB(paleta::Azul));
    gradiente.setColorAt(1, CorRGB(0x1F86C4));
    p.fillRect(QRect(0, 0, PW, H), gradiente);

    // The logo is drawn, not loaded: a white rounded square with the check mark.
    const TLogoMarca logo = CalcularLogoMarca(PW, H);
    const int B = logo.Lado, cx = logo.Cx;
    const TRetangulo quadrado{cx - B / 2, logo.Cy - B / 2, cx - B / 2 + B, logo.Cy - B / 2 + B};
    DesenharCaixaSobreFundo(p, quadrado, B * 9 / 34, CorRGB(paleta::Branco));
    DesenharIconeSvg(p, cx, logo.Cy, 4.5, CorRGB(paleta::Branco), CorRGB(paleta::Azul),
                     "M3 12L9.75 18.75L21 5.25", B * 16 / 34);

    // Below the square come the name, the spaced caption and the greeting pill, each spaced in
    // proportion to the side B.
    int y = quadrado.Baixo + Arred(0.16 * B);
    UsarFonte(p, std::max(34, Arred(0.29 * B)), 2, CorRGB(paleta::Branco));
    const int alturaNome = AlturaTexto(p, QStringLiteral("Mg")) + 4;
    EscreverTextoAlinhado(p, {0, y, PW, y + alturaNome}, QStringLiteral("Orvalis"),
                          TAlinhamento::Centro, false);
    y += alturaNome + 2;

    UsarFonte(p, std::max(14, Arred(0.105 * B)), 1,
              MisturarCores(CorRGB(paleta::Branco), CorRGB(0x2389C8), 58));
    EscreverEspacado(p, cx, y, std::max(3, Arred(0.03 * B)), QStringLiteral("GESTÃO EMPRESARIAL"));
    y += AlturaTexto(p, QStringLiteral("Mg")) + Arred(0.2 * B);

    UsarFonte(p, 16, 0, CorRGB(paleta::Branco));
    const QString saudacao = SaudacaoAtual();
    // The pill is the greeting's width plus 44, never wider than the panel less 40, and centred on
    // the panel.
    const int larguraPilula = std::min(PW - 40, LarguraTexto(p, saudacao) + 44);
    const TRetangulo pilula{cx - larguraPilula / 2, y, cx - larguraPilula / 2 + larguraPilula,
                            y + 38};
    DesenharCaixaSobreFundo(p, pilula, 19,
                            MisturarCores(CorRGB(paleta::Branco), CorRGB(0x2186C5), 10));
    UsarFonte(p, 16, 0, CorRGB(paleta::Branco));
    EscreverTextoAlinhado(p, {pilula.Esquerda + 16, pilula.Topo, pilula.Direita - 16, pilula.Baixo},
                          saudacao, TAlinhamento::Centro, true);
}

// The icon square is centred vertically on the left; the subtitle is broken first, because how
// many lines it takes decides, through TopoTituloCompacto, where the title goes.
void TPaginaInicio::DesenharBlocoCompacto(QPainter& p, const TLayoutInicio& l,
                                          const TBlocoInicio& b, bool hover) {
    const TRetangulo& r = b.Retangulo;
    if (hover) DesenharFormaSuave(p, r, 12, false, CorRGB(paleta::Branco), kBlocoHover);
    const QColor fundo = hover ? kBlocoHover : CorRGB(paleta::Branco);
    const QColor acento = CorDoBloco(b.Id);
    const int T = l.Icone;
    const int x0 = r.Esquerda + 6;
    const int y0 = r.Topo + (r.Altura() - T) / 2;
    DesenharFormaSuave(p, {x0, y0, x0 + T, y0 + T}, T * 26 / 96, false, fundo, acento);
    DesenharIconeSvg(p, x0 + T / 2, y0 + T / 2, 1.8, acento, CorRGB(paleta::Branco),
                     IconeDoBloco(b.Id), T * 3 / 5);

    const TRetangulo area = AreaTextosCompacta(l, b);
    const int xt = area.Esquerda, direita = area.Direita;
    UsarFonte(p, 12, 0, kTextoCinza);
    const QStringList linhas =
        LinhasSubtituloCompacto(QFontMetrics(p.font(), p.device()), SubtituloDoBloco(b.Id),
                                area.Largura(), CabemDuasLinhas(b));
    // meio is the bottom of the title's line: the title is drawn between meio - 18 and meio + 1,
    // and each second line takes 16 pixels beneath it.
    const int meio = TopoTituloCompacto(b, static_cast<int>(linhas.size())) + 18;
    UsarFonte(p, 14, 1, kTextoEscuro);
    EscreverTextoAlinhado(p, {xt, meio - 18, direita, meio + 1}, TituloDoBloco(b.Id),
                          TAlinhamento::Esquerda, true);
    UsarFonte(p, 12, 0, kTextoCinza);
    for (int i = 0; i < linhas.size(); ++i)
        EscreverTextoAlinhado(p, {xt, meio + 1 + 16 * i, direita, meio + 17 + 16 * i}, linhas[i],
                              TAlinhamento::Esquerda, false);
}

void TPaginaInicio::DesenharBloco(QPainter& p, const TLayoutInicio& l, const TBlocoInicio& b,
                                  bool hover) {
    if (l.Compacto) {
        DesenharBlocoCompacto(p, l, b, hover);
        return;
    }
    const TRetangulo& r = b.Retangulo;
    if (hover) DesenharFormaSuave(p, r, 20, false, CorRGB(paleta::Branco), kBlocoHover);
    const QColor fundo = hover ? kBlocoHover : CorRGB(paleta::Branco);
    const QColor acento = CorDoBloco(b.Id);
    const int T = l.Icone, m = T / 2;
    const int cx = (r.Esquerda + r.Direita) / 2;
    const int cy = r.Topo + T / 2 + 10;
    const int raio = T * 26 / 96;
    // A shadow square, shifted down and blended 7/64 of the accent into the background, sits
    // behind the icon square.
    DesenharFormaSuave(p, {cx - m + 6, cy - m + 8, cx + m - 6, cy + m + 6}, raio, false, fundo,
                       MisturarCores(acento, fundo, 7));
    DesenharFormaSuave(p, {cx - m, cy - m, cx + m, cy + m}, raio, false, fundo, acento);
    DesenharIconeSvg(p, cx, cy, 1.8, acento, CorRGB(paleta::Branco), IconeDoBloco(b.Id), T / 2);

    UsarFonte(p, std::max(13, T * 17 / 96), 1, kTextoEscuro);
    EscreverTextoAlinhado(p, {r.Esquerda + 2, cy + m + 10, r.Direita - 2, cy + m + 34},
                          TituloDoBloco(b.Id), TAlinhamento::Centro, true);
    UsarFonte(p, std::max(11, T * 13 / 96), 0, kTextoCinza);
    EscreverTextoAlinhado(p, {r.Esquerda + 2, cy + m + 34, r.Direita - 2, cy + m + 52},
                          SubtituloDoBloco(b.Id), TAlinhamento::Centro, true);
}

void TPaginaInicio::paintEvent(QPaintEvent*) {
    const int W = width(), H = height();
    // Qt already paints widgets into an off-screen buffer and copies it at once, so the page
    // draws straight on itself without flicker.
    QPainter p(this);
    // Stored before any early return, so AoTempo sees the signature as current even when the
    // window is too small to draw tiles.
    FUltimaAssinatura = AssinaturaMenu(FNomeEmpresa, FMenu.data());
    if (W < 50 || H < 50) {
        p.fillRect(rect(), kFundo);
        return;
    }
    p.fillRect(rect(), kFundo);

    // The layout is recomputed on every paint from the stored scroll; its results are kept below
    // for hit testing.
    const TLayoutInicio l = CalcularLayoutInicio(W, H, GruposVisiveis(), FRolagem);
    DesenharMarca(p, l.LarguraMarca, H);

    UsarFonte(p, 30, 2, kTextoEscuro);
    const QString titulo = QStringLiteral("Aplicativos");
    EscreverEm(p, l.X0, l.TopoTitulo, titulo);
    const int larguraTitulo = LarguraTexto(p, titulo);
    UsarFonte(p, 15, 0, kTextoCinza);
    EscreverEm(p, l.X0 + larguraTitulo + 16, l.TopoTitulo + 12,
               QStringLiteral("escolha onde quer trabalhar"));

    const TRetangulo& c = l.Cartao;
    DesenharFormaSuave(p, {c.Esquerda - 1, c.Topo - 1, c.Direita + 1, c.Baixo + 2}, 24, false,
                       kFundo, kBordaCartao);
    DesenharFormaSuave(p, c, 24, false, kFundo, CorRGB(paleta::Branco));

    FAreaBlocos = l.AreaBlocos;
    FRolagemLimite = l.RolagemLimite;
    // The clamped scroll replaces the stored one, so a resize that lowers the limit pulls the
    // scroll back.
    FRolagem = l.Rolagem;
    FRetangulosBlocos.clear();
    FIdsBlocos.clear();

    p.save();
    RecortarRetangulo(p, FAreaBlocos.Esquerda, FAreaBlocos.Topo, FAreaBlocos.Direita,
                      FAreaBlocos.Baixo);
    for (const TGrupoDesenhado& g : l.Grupos) {
        // While the page waits for the menu no tile is drawn or recorded, so clicks hit nothing.
        if (FAguardandoMenu) break;
        UsarFonte(p, 12, 1, kTextoCinza);
        EscreverEm(p, g.LegendaX, g.LegendaY, g.Legenda);
        for (const TBlocoInicio& b : g.Blocos) {
            // The index this tile is about to get is the one BlocoEm returned for the pointer.
            const bool hover = static_cast<int>(FRetangulosBlocos.size()) == FBlocoSobMouse;
            FRetangulosBlocos.push_back(b.Retangulo);
            FIdsBlocos.push_back(b.Id);
            DesenharBloco(p, l, b, hover);
        }
    }
    p.restore();

    // The track is the area less 20 pixels at each end; the thumb is proportional, at least 40.
    // Area 400 and limit 200 give a track of 360 and a thumb of max(40, 400·360/600) = 240; at
    // scroll 100 its top is 120·100/200 = 60 below the track's start.
    if (FRolagemLimite > 0) {
        const TRetangulo& a = FAreaBlocos;
        const int trilho = a.Altura() - 40;
        const int polegar = std::max(40, a.Altura() * trilho / (a.Altura() + FRolagemLimite));
        const int topoPolegar = (trilho - polegar) * FRolagem / FRolagemLimite + a.Topo + 20;
        DesenharFormaSuave(p, {a.Direita - 14, a.Topo + 20, a.Direita - 8, a.Baixo - 20}, 3, false,
                           CorRGB(paleta::Branco), kTrilho);
        DesenharFormaSuave(p, {a.Direita - 14, topoPolegar, a.Direita - 8, topoPolegar + polegar},
                           3, false, kTrilho, kPolegar);
    }
}

void TPaginaInicio::mouseMoveEvent(QMouseEvent* evento) {
    QWidget::mouseMoveEvent(evento);
    // A scrollable page takes the focus when the mouse moves over it, unless its focus policy is
    // NoFocus.
    if (FRolagemLimite > 0 && focusPolicy() != Qt::NoFocus && !hasFocus()) setFocus();
    const QPoint pt = evento->position().toPoint();
    const int bloco = BlocoEm(pt.x(), pt.y());
    if (bloco >= 0)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
    // A repaint happens only when the hovered tile changes, not on every move.
    if (bloco != FBlocoSobMouse) {
        FBlocoSobMouse = bloco;
        update();
    }
}

void TPaginaInicio::leaveEvent(QEvent* evento) {
    QWidget::leaveEvent(evento);
    if (FBlocoSobMouse == -1) return;
    FBlocoSobMouse = -1;
    update();
}

void TPaginaInicio::mousePressEvent(QMouseEvent* evento) {
    QWidget::mousePressEvent(evento);
    if (evento->button() != Qt::LeftButton) return;
    const QPoint pt = evento->position().toPoint();
    const int bloco = BlocoEm(pt.x(), pt.y());
    // The index maps to a tile id through FIdsBlocos, filled by the same paint as the rectangles.
    if (bloco >= 0 && AoClicarBloco)
        AoClicarBloco(this, FIdsBlocos[static_cast<std::size_t>(bloco)]);
}

void TPaginaInicio::wheelEvent(QWheelEvent* evento) {
    // Accepted even when nothing can scroll, so the wheel never reaches the parent.
    evento->accept();
    if (FRolagemLimite == 0) return;
    // A standard notch of 120 moves 90 pixels, clamped to 0..limit.
    const int nova = std::clamp(FRolagem - evento->angleDelta().y() * 3 / 4, 0, FRolagemLimite);
    if (nova == FRolagem) return;
    FRolagem = nova;
    // The tiles moved under the pointer, so the hover is cleared until the next mouse move.
    FBlocoSobMouse = -1;
    AtualizarAreaTeclado();
    update();
}

// Recomputes the layout and hands it back through l. The rectangles are shifted back by the
// scroll, so the reading order is taken from the unscrolled positions and does not depend on the
// scroll. The list is empty when the page is tiny or waiting for the menu.
std::vector<TBlocoInicio> TPaginaInicio::BlocosEmLeitura(TLayoutInicio& l) const {
    std::vector<TBlocoInicio> blocos;
    if (width() < 50 || height() < 50 || FAguardandoMenu) return blocos;
    l = CalcularLayoutInicio(width(), height(), GruposVisiveis(), FRolagem);
    std::vector<QRect> retangulos;
    for (const TGrupoDesenhado& g : l.Grupos)
        for (const TBlocoInicio& b : g.Blocos) {
            blocos.push_back(b);
            retangulos.push_back(b.Retangulo.ParaQRect().translated(0, FRolagem));
        }
    std::vector<TBlocoInicio> ordem;
    ordem.reserve(blocos.size());
    for (int i : OrdemDeLeitura(retangulos))
        ordem.push_back(blocos[static_cast<std::size_t>(i)]);
    return ordem;
}

void TPaginaInicio::MarcarBlocoTeclado(int id) {
    FBlocoTeclado = id;
    TLayoutInicio l;
    const std::vector<TBlocoInicio> blocos = BlocosEmLeitura(l);
    for (const TBlocoInicio& b : blocos) {
        if (b.Id != id) continue;
        // Scrolled just enough for the whole tile to show in the card; the first one shows
        // its group's caption above it too.
        const TRetangulo& a = l.AreaBlocos;
        // The first tile in reading order scrolls to 0, so its group caption shows; a tile above
        // the area scrolls up by the difference; one below scrolls down by its overflow (bottom
        // 620 against an area bottom of 580 adds 40).
        int rolagem = FRolagem;
        if (b.Id == blocos.front().Id)
            rolagem = 0;
        else if (b.Retangulo.Topo < a.Topo)
            rolagem -= a.Topo - b.Retangulo.Topo;
        else if (b.Retangulo.Baixo > a.Baixo)
            rolagem += b.Retangulo.Baixo - a.Baixo;
        rolagem = std::clamp(rolagem, 0, l.RolagemLimite);
        if (rolagem != FRolagem) {
            FRolagem = rolagem;
            FBlocoSobMouse = -1;
        }
        break;
    }
    // An id that is not among the tiles leaves FBlocoTeclado set only until this call clears it.
    AtualizarAreaTeclado();
    MostrarMarcaFoco();
    update();
}

void TPaginaInicio::AtualizarAreaTeclado() {
    QRect area;
    if (FBlocoTeclado >= 0) {
        TLayoutInicio l;
        for (const TBlocoInicio& b : BlocosEmLeitura(l))
            if (b.Id == FBlocoTeclado) area = b.Retangulo.ParaQRect() & l.AreaBlocos.ParaQRect();
    }
    // A tile that left (its menu entry hid) takes the mark with it.
    if (area.isEmpty()) FBlocoTeclado = -1;
    DefinirAreaMarcaFoco(this, area);
}

void TPaginaInicio::keyPressEvent(QKeyEvent* evento) {
    // The keypad modifier is ignored so the keypad's arrow keys work like the others; any other
    // modifier falls through to the page.
    const Qt::KeyboardModifiers outros = evento->modifiers() & ~Qt::KeypadModifier;
    const int tecla = evento->key();
    if (outros == Qt::NoModifier &&
        (tecla == Qt::Key_Down || tecla == Qt::Key_Right || tecla == Qt::Key_Up ||
         tecla == Qt::Key_Left || tecla == Qt::Key_Home || tecla == Qt::Key_End)) {
        evento->accept();
        TLayoutInicio l;
        const std::vector<TBlocoInicio> blocos = BlocosEmLeitura(l);
        if (blocos.empty()) return;
        const int n = static_cast<int>(blocos.size());
        int i = -1;
        for (int k = 0; k < n; ++k)
            if (blocos[static_cast<std::size_t>(k)].Id == FBlocoTeclado) i = k;
        const bool adiante = tecla == Qt::Key_Down || tecla == Qt::Key_Right;
        if (tecla == Qt::Key_Home)
            i = 0;
        else if (tecla == Qt::Key_End)
            i = n - 1;
        else if (i < 0)
            i = adiante ? 0 : n - 1;
        else
            i = std::clamp(i + (adiante ? 1 : -1), 0, n - 1);
        MarcarBlocoTeclado(blocos[static_cast<std::size_t>(i)].Id);
        return;
    }
    // Activation works only on a marked tile while the page has the focus.
    if (FBlocoTeclado >= 0 && hasFocus() && TeclaDeClique(evento)) {
        evento->accept();
        if (AoClicarBloco) AoClicarBloco(this, FBlocoTeclado);  // may switch pages
        return;
    }
    TPagina::keyPressEvent(evento);
}

void TPaginaInicio::focusInEvent(QFocusEvent* evento) {
    TPagina::focusInEvent(evento);
    // As on the side menu, the keyboard starts on the first tile.
    if (FBlocoTeclado >= 0) return;
    TLayoutInicio l;
    const std::vector<TBlocoInicio> blocos = BlocosEmLeitura(l);
    if (blocos.empty()) return;
    FBlocoTeclado = blocos.front().Id;
    AtualizarAreaTeclado();
}

void TPaginaInicio::focusOutEvent(QFocusEvent* evento) {
    TPagina::focusOutEvent(evento);
    // Losing the focus to a popup or another window keeps the mark so it is back on return; any
    // other reason clears it.
    if (evento->reason() == Qt::PopupFocusReason || evento->reason() == Qt::ActiveWindowFocusReason)
        return;
    FBlocoTeclado = -1;
    DefinirAreaMarcaFoco(this, QRect());
}

void TPaginaInicio::resizeEvent(QResizeEvent* evento) {
    TPagina::resizeEvent(evento);
    // The layout depends on the size, so the marked tile's rectangle is recomputed.
    if (FBlocoTeclado >= 0) AtualizarAreaTeclado();
}

}  // namespace ov
