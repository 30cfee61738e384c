/*
 * Lays out and paints the purchasing list view in three modes: the purchase history, the lines of
 * one purchase, and the restocking suggestion grouped by supplier. It also handles the view's
 * mouse, wheel and keyboard input. MontarGeometriaVista turns the page state into a column of
 * pieces with content-space tops and bottoms, plus the card rectangles drawn behind them, and
 * TVistaCompra rebuilds that geometry from its current width before scrolling, painting, zone
 * lookups and key handling. Each piece kind has a painter registered in the constructor, while
 * ZonasDaPeca computes the clickable rectangles of a piece from the same offsets the painters use,
 * so the two must change together. Every background paint refills Zonas for the pieces in view;
 * hover and clicks hit-test those zones and hand the zone's type and index to the page's
 * TratarCliqueVista.
 */
#include "purchasing/uvistacompra.h"

#include "core/uapi.h"
#include "core/udatahora.h"
#include "core/unumeros.h"
#include "core/utexto.h"
#include "purchasing/ulistacompra_regras.h"
#include "widgets/uiconesvg.h"
#include "widgets/umarcafoco.h"
#include "widgets/upaleta.h"
#include "widgets/upintores.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace ov {

namespace uvistacompra {

constexpr unsigned kVerde = 0x007A55;
constexpr unsigned kPreto = 0x000000;
constexpr unsigned kVerdeBotao = paleta::VerdeForte;

// Row heights shared by layout, zones and painters. The suggestion card height in
// MontarGrupoSugestao adds 160, which is 66 + 30 + 64 of the header, column and footer heights
// below, so changing any of these three means changing that 160 too.
constexpr int kAlturaLinhaHistorico = 66;
constexpr int kAlturaLinhaSugestao = 54;
constexpr int kAlturaCabecalhoGrupo = 66;
constexpr int kAlturaColunasGrupo = 30;
constexpr int kAlturaRodapeGrupo = 64;

const char* const kIconeMenos = "M5 12h14";
const char* const kIconeMais = "M12 5v14M5 12h14";

// Turns a 0xRRGGBB constant from this file or the palette into the painter's colour type.
QColor Cor(unsigned rgb) {
    return CorRGB(rgb);
}

// Thin wrapper so painters can pass UTF-8 std::string text; with cortar set, the text is cut to
// fit r instead of overflowing it.
void Escrever(QPainter& p, const TRetangulo& r, const std::string& texto,
              TAlinhamento alinhamento = TAlinhamento::Esquerda, bool cortar = false) {
    EscreverTextoAlinhado(p, r, ParaQString(texto), alinhamento, cortar);
}

// A rounded rectangle as the screens give it: right and bottom exclusive, the corner as the
// ellipse's size.
void RetanguloRedondo(QPainter& p, const TRetangulo& r, int elipse, const QColor& fundo,
                      const QColor& caneta) {
    // The helper takes an inclusive rectangle and a corner radius, so one pixel comes off the
    // right and bottom and the ellipse size is halved; for example, ellipse 28 on {0,0,100,50}
    // becomes radius 14 on {0,0,99,49}.
    DesenharRetanguloArredondado(p, {r.Esquerda, r.Topo, r.Direita - 1, r.Baixo - 1}, elipse / 2,
                                 fundo, caneta, 1);
}

// A horizontal line of one pixel from x1 up to (not including) x2.
void LinhaHorizontal(QPainter& p, int x1, int x2, int y, unsigned cor) {
    p.save();
    // Antialiasing is turned off so the one-pixel line at an integer y is not spread over two
    // rows; save/restore keeps the caller's pen and hints intact.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(Cor(cor), 1));
    p.drawLine(x1, y, x2 - 1, y);
    p.restore();
}

std::string Plural(int n, const char* um, const char* varios) {
    // Plural(1, " produto", " produtos") gives "1 produto", and any other count, zero included,
    // takes the second form, e.g. "0 produtos".
    return std::to_string(n) + (n == 1 ? um : varios);
}

// Icon button of the purchase lines.
void DesenharBotaoIcone(QPainter& p, const TRetangulo& r, const char* caminho, unsigned cor,
                        bool borda, bool sobre) {
    // The background is pale blue while hovered and white otherwise; a bordered button always
    // draws its box, a borderless one draws a box only while hovered, and the icon is always
    // centred in r.
    const QColor fundo = Cor(sobre ? paleta::AzulPalido : paleta::Branco);
    if (borda)
        DesenharCaixaSuave(p, r, fundo, clNone, Cor(paleta::LinhaAzul));
    else if (sobre)
        DesenharCaixaSuave(p, r, fundo, clNone);
    DesenharIconeSvg(p, (r.Esquerda + r.Direita) / 2, (r.Topo + r.Baixo) / 2, 2.2, fundo, Cor(cor),
                     caminho, 16);
}

// Filled button with an icon and a white caption, both centred together.
void DesenharBotaoCheio(QPainter& p, const TRetangulo& r, const char* caminho, bool sobre,
                        unsigned cor, const std::string& texto) {
    // The hovered state is a lightened copy of the given colour, so one colour constant serves
    // both states.
    const QColor fundo = sobre ? ClarearCor(Cor(cor), 0.85) : Cor(cor);
    DesenharCaixaSuave(p, r, fundo, clNone);
    UsarFonte(p, 15, 2, Cor(paleta::Branco));
    const int larguraTexto = LarguraTextoUtf8(p, texto);
    // The icon slot and the caption are centred as one group 26 px wider than the text: the icon
    // is centred 9 px into the group and the caption starts 26 px in. For example, with r from 20
    // to 170 and a 60 px caption, inicio is (190 - 86) / 2 = 52.
    const int inicio = (r.Esquerda + r.Direita - larguraTexto - 26) / 2;
    DesenharIconeSvg(p, inicio + 9, (r.Topo + r.Baixo) / 2, 2.2, fundo, Cor(paleta::Branco),
                     caminho, 18);
    // The caption font is applied again after the icon is drawn and before the caption is written.
    UsarFonte(p, 15, 2, Cor(paleta::Branco));
    Escrever(p, {inicio + 26, r.Topo, r.Direita, r.Baixo}, texto);
}

// One summary card of the suggestion, from x; x moves past it.
void PintarCartaoResumo(QPainter& p, int& x, int y, const std::string& valor,
                        const std::string& legenda) {
    UsarFonte(p, 13, 0, Cor(paleta::TextoSuave));
    // The card is as wide as the wider of value and caption plus 40 px of padding, and each font
    // is set before its width is measured, because the two texts use different sizes.
    int w = LarguraTextoUtf8(p, legenda);
    UsarFonte(p, 22, 2, Cor(kPreto));
    w = std::max(w, LarguraTextoUtf8(p, valor));
    DesenharRetanguloArredondado(p, {x, y, x + w + 40, y + 70}, 16, Cor(paleta::AzulPalido), clNone,
                                 1);
    UsarFonte(p, 22, 2, Cor(kPreto));
    Escrever(p, {x + 20, y + 10, x + w + 40, y + 40}, valor);
    UsarFonte(p, 13, 0, Cor(paleta::TextoSuave));
    Escrever(p, {x + 20, y + 42, x + w + 40, y + 60}, legenda);
    // The next card starts 12 px after this one: its width w + 40, plus a 12 px gap.
    x += w + 52;
}

// Lines of group g with something to buy, in order.
template <typename F>
void ParaCadaContada(const TGrupoSug& grupo, int dias, F&& f) {
    // Passes the item's index in grupo.Itens, not its rank among counted items, so the pieces' Sub
    // and the painters index the same item; an item counts when CalcularQtdSugerida for that many
    // days is above zero.
    for (std::size_t i = 0; i < grupo.Itens.size(); ++i)
        if (CalcularQtdSugerida(grupo.Itens[i], dias) > 0) f(static_cast<int>(i));
}

// The buttons under a suggestion group. A group without a supplier has no one to send the
// order to: it offers only the purchase, in the first place.
struct TBotoesRodapeGrupo {
    bool ComWhatsApp = false;
    TRetangulo WhatsApp;
    TRetangulo Iniciar;
};

// An index outside the suggestion's groups, or a group with an empty FornecedorId, gets no send
// button; Iniciar then moves to the first slot at x0 + 20. Otherwise it sits at x0 + 180, after
// the 150 px first button and a 10 px gap.
TBotoesRodapeGrupo BotoesRodapeGrupo(const TEstadoListaCompra& e, int grupo, int x0, int y) {
    TBotoesRodapeGrupo b;
    b.ComWhatsApp = grupo >= 0 && grupo < static_cast<int>(e.Sugestao.Grupos.size()) &&
                    !e.Sugestao.Grupos[static_cast<std::size_t>(grupo)].FornecedorId.empty();
    b.WhatsApp = {x0 + 20, y + 12, x0 + 170, y + 52};
    const int x = b.ComWhatsApp ? x0 + 180 : x0 + 20;
    b.Iniciar = {x, y + 12, x + 190, y + 52};
    return b;
}

}  // namespace uvistacompra

// =============================================================================================
// Geometry

namespace uvistacompra {

// The column being laid out: the geometry and the running top of the next piece.
struct TMontagemVista {
    // Pieces are appended to g.Pecas in increasing y, so Pecas stays sorted by Topo and Baixo;
    // PecasNaFaixa's binary search depends on that order.
    TGeometriaVista& g;
    // Content starts 4 px below the top of the scrolled area.
    int y = 4;

    // Appends a piece of that height at the running top and moves past it.
    TPecaLc& Juntar(TPecaVista tipo, int altura, int indice = -1, int sub = -1) {
        TPecaLc peca;
        peca.Tipo = tipo;
        peca.Topo = y;
        peca.Baixo = y + altura;
        peca.Indice = indice;
        peca.Sub = sub;
        g.Pecas.push_back(peca);
        y += altura;
        // The returned reference points into g.Pecas and is only valid until the next Juntar,
        // which may reallocate the vector, so callers fill in its extra fields right away.
        return g.Pecas.back();
    }

    void CartaoVazio(int altura) {
        Juntar(TPecaVista::CartaoVazio, altura);
        // Leaves 20 px of space under the empty card.
        y += 20;
    }
};

// Mode 0: the purchases passing the filter, the open ones under "Em andamento" and the others
// under "Histórico", each section one card of rows.
void MontarHistorico(TMontagemVista& m, const TEstadoListaCompra& e) {
    TGeometriaVista& g = m.g;
    // No purchase, or none of the supplier filtered by: the empty card says which.
    const bool algumaFiltrada = std::any_of(e.Filtradas.begin(), e.Filtradas.end(), [&](int pos) {
        // Filtradas holds positions into Compras; an out-of-range position is ignored here and in
        // the sections below, so a filter holding only stale positions also shows the empty card.
        return pos >= 0 && pos < static_cast<int>(e.Compras.size());
    });
    if (!algumaFiltrada) {
        m.CartaoVazio(120);
        return;
    }
    for (int secao = 0; secao < 2; ++secao) {
        std::vector<int> lista;
        for (int pos : e.Filtradas) {
            if (pos < 0 || pos >= static_cast<int>(e.Compras.size())) continue;
            // Section 0 takes purchases with status "aberta" and section 1 takes every other
            // status, each keeping the filter's order.
            if ((e.Compras[pos].Status == "aberta") == (secao == 0)) lista.push_back(pos);
        }
        if (lista.empty()) continue;
        m.Juntar(TPecaVista::TituloSecao, 30).Secao = secao;
        const int topo = m.y;
        // The card spans exactly the section's rows; for example, 3 open purchases give a 30 px
        // title followed by a card 3 × 66 = 198 px tall.
        const int baixo = m.y + kAlturaLinhaHistorico * static_cast<int>(lista.size());
        g.Cartoes.push_back({g.X0, topo, g.R, baixo});
        for (std::size_t k = 0; k < lista.size(); ++k) {
            TPecaLc& linha = m.Juntar(TPecaVista::LinhaHistorico, kAlturaLinhaHistorico, lista[k],
                                      static_cast<int>(k));
            linha.Primeira = k == 0;
            linha.Ultima = k + 1 == lista.size();
            // Every row carries its card's top and bottom so RealceLinhaHistorico can highlight
            // the row with the card's rounded shape.
            linha.TopoCartao = topo;
            linha.BaixoCartao = baixo;
        }
        // A 26 px gap after each section that has rows; a section with none adds no title, card or
        // gap.
        m.y += 26;
    }
}

// One supplier group of the suggestion as a card: header, column titles, its n lines with
// something to buy, footer.
void MontarGrupoSugestao(TMontagemVista& m, const TEstadoListaCompra& e, int grupo, int n) {
    TGeometriaVista& g = m.g;
    const int dias = e.DiasSugestao;
    // The card height is computed before its pieces are appended: 160 for header, columns and
    // footer plus 54 per counted line, so n = 3 gives a 322 px card.
    g.Cartoes.push_back({g.X0, m.y, g.R, m.y + 160 + kAlturaLinhaSugestao * n});
    double estimativaGrupo = 0;
    const TGrupoSug& dados = e.Sugestao.Grupos[static_cast<std::size_t>(grupo)];
    ParaCadaContada(dados, dias, [&](int i) {
        // The group's estimate sums Preco × Quantidade over counted lines only and is rounded to
        // the cent once, at the end.
        estimativaGrupo += dados.Itens[i].Preco * dados.Itens[i].Quantidade;
    });
    TPecaLc& cabecalho = m.Juntar(TPecaVista::CabecalhoGrupo, kAlturaCabecalhoGrupo, grupo);
    cabecalho.Contadas = n;
    cabecalho.Valor = ArredondarAoCentavo(estimativaGrupo);
    m.Juntar(TPecaVista::ColunasGrupo, kAlturaColunasGrupo, grupo);
    int k = 0;
    ParaCadaContada(dados, dias, [&](int i) {
        TPecaLc& linha = m.Juntar(TPecaVista::LinhaSugestao, kAlturaLinhaSugestao, grupo, i);
        linha.Primeira = k == 0;
        // k counts the counted lines, so Ultima marks the n-th one even when items with nothing to
        // buy come after it in Itens.
        linha.Ultima = ++k == n;
    });
    m.Juntar(TPecaVista::RodapeGrupo, kAlturaRodapeGrupo, grupo);
    // A 22 px gap between group cards.
    m.y += 22;
}

// Mode 2: the summary cards, the stock notice when the figures cannot be trusted, one card per
// group with something to buy and the footnote.
void MontarSugestao(TMontagemVista& m, const TEstadoListaCompra& e) {
    TGeometriaVista& g = m.g;
    const int dias = e.DiasSugestao;
    int linhas = 0;
    double estimativa = 0;
    // A first pass counts every group's lines before anything is laid out, because the summary
    // piece that shows the totals comes before the groups.
    std::vector<int> contadas(e.Sugestao.Grupos.size(), 0);
    for (std::size_t gi = 0; gi < e.Sugestao.Grupos.size(); ++gi) {
        const TGrupoSug& grupo = e.Sugestao.Grupos[gi];
        ParaCadaContada(grupo, dias, [&](int i) {
            ++contadas[gi];
            estimativa += grupo.Itens[i].Preco * grupo.Itens[i].Quantidade;
        });
        linhas += contadas[gi];
        if (contadas[gi] == 0) continue;
        // A group with counted lines but no supplier is not added to GruposContados; it only
        // raises the flag that LegendaFornecedoresSugestao turns into an extra note.
        if (grupo.FornecedorId.empty())
            g.SemFornecedorContado = true;
        else
            ++g.GruposContados;
    }
    if (linhas == 0) {
        m.CartaoVazio(120);
        return;
    }
    // The cards are 70 tall; the rest keeps them clear of the first supplier's box.
    TPecaLc& resumo = m.Juntar(TPecaVista::Resumo, 94);
    resumo.Contadas = linhas;
    resumo.Valor = ArredondarAoCentavo(estimativa);
    // The stock notice piece is added only when the suggestion's stock figures are marked not
    // reliable.
    if (!e.Sugestao.EstoqueConfiavel) m.Juntar(TPecaVista::AvisoEstoque, 66);
    for (std::size_t gi = 0; gi < e.Sugestao.Grupos.size(); ++gi)
        if (contadas[gi] > 0) MontarGrupoSugestao(m, e, static_cast<int>(gi), contadas[gi]);
    m.Juntar(TPecaVista::NotaRodape, 36);
}

// Mode 1: the purchase's lines, one card.
void MontarCompra(TMontagemVista& m, const TEstadoListaCompra& e) {
    TGeometriaVista& g = m.g;
    const int n = static_cast<int>(e.Compra.Itens.size());
    if (n == 0) {
        m.CartaoVazio(110);
        return;
    }
    // Every purchase line has the same height, taken from the compact or full measurements, so the
    // card is that height times the line count.
    const int altura = MedidasLinhaCompra(e.LinhasCompactas).Altura;
    const int topo = m.y;
    const int baixo = m.y + altura * n;
    g.Cartoes.push_back({g.X0, topo, g.R, baixo});
    for (int i = 0; i < n; ++i) {
        TPecaLc& linha = m.Juntar(TPecaVista::LinhaCompra, altura, i);
        linha.Primeira = i == 0;
        linha.Ultima = i + 1 == n;
        linha.TopoCartao = topo;
        linha.BaixoCartao = baixo;
    }
    m.y += 24;
}

}  // namespace uvistacompra

// Two fixed sets of vertical offsets for a purchase line; the flag picks the first for compact
// lines. Layout, zones and TLinhaItem all read their offsets from here.
TMedidasLinhaCompra MedidasLinhaCompra(bool compacta) {
    if (compacta) return {84, 8, 6, 30, 46, 42, 42, 56, true};
    return {128, 12, 10, 64, 82, 62, 80, 96, false};
}

// Only the horizontal edges of Tem, Vende and Dura are set; painters supply their own top and
// bottom. Above kLarguraFolgadaSugestao the columns spread wider. Without reliable stock, Tem and
// Dura are not shown, so the name may run to FimNomeSemEstoque, 10 px short of the Vende column in
// both widths.
TColunasSugestao ColunasSugestao(const TGeometriaVista& g) {
    const int R = g.R;
    TColunasSugestao c;
    if (g.W >= kLarguraFolgadaSugestao) {
        c.Tem = {R - 570, 0, R - 490, 0};
        c.Vende = {R - 480, 0, R - 390, 0};
        c.Dura = {R - 380, 0, R - 290, 0};
        c.FimNome = R - 580;
        c.FimNomeSemEstoque = R - 490;
    } else {
        c.Tem = {R - 508, 0, R - 444, 0};
        c.Vende = {R - 440, 0, R - 368, 0};
        c.Dura = {R - 364, 0, R - 290, 0};
        c.FimNome = R - 518;
        c.FimNomeSemEstoque = R - 450;
    }
    return c;
}

// Builds the geometry from scratch on each call. Mode 0 lays out the history, 2 the suggestion,
// and any other value the open purchase.
TGeometriaVista MontarGeometriaVista(const TEstadoListaCompra& e, int larguraControle) {
    using namespace uvistacompra;
    TGeometriaVista g;
    g.Modo = e.Modo;
    g.X0 = e.MargemListaCompra;
    // The column never exceeds the configured list width and leaves 10 px at the right of the
    // control; for example, a 900 px control with margin 24 and list width 1000 gives W = 866 and
    // R = 890.
    g.W = std::min(larguraControle - e.MargemListaCompra - 10, e.LarguraListaCompra);
    g.R = g.X0 + g.W;
    TMontagemVista m{g};
    if (e.Modo == 0)
        MontarHistorico(m, e);
    else if (e.Modo == 2)
        MontarSugestao(m, e);
    else
        MontarCompra(m, e);
    // The running y after the last piece and its trailing gap becomes the content height used for
    // scrolling.
    g.Altura = m.y;
    return g;
}

// Returns the half-open index range of pieces overlapping [topo, baixo). upper_bound finds the
// first piece whose Baixo is past topo, then a linear walk stops at the first piece starting at or
// after baixo. For example, pieces [4,34), [34,100) and [100,166) with topo 50 and baixo 120 give
// {1, 3}.
std::pair<std::size_t, std::size_t> PecasNaFaixa(const TGeometriaVista& g, int topo, int baixo) {
    const auto primeira =
        std::upper_bound(g.Pecas.begin(), g.Pecas.end(), topo,
                         [](int valor, const TPecaLc& peca) { return valor < peca.Baixo; });
    auto fim = primeira;
    while (fim != g.Pecas.end() && fim->Topo < baixo)
        ++fim;
    return {static_cast<std::size_t>(primeira - g.Pecas.begin()),
            static_cast<std::size_t>(fim - g.Pecas.begin())};
}

// Appends, in a fixed order, the clickable rectangles of one piece in content coordinates. The
// order is the zone numbering used by ZonasDaLinha and AcionarZona, and later zones win in
// ZonaNoPonto. Each rectangle must match what the piece's painter draws.
void ZonasDaPeca(const TGeometriaVista& g, const TPecaLc& peca, const TEstadoListaCompra& e,
                 std::vector<TZonaLc>& zonas) {
    const int x0 = g.X0;
    const int R = g.R;
    const int W = g.W;
    const int y = peca.Topo;
    switch (peca.Tipo) {
        case TPecaVista::LinhaHistorico:
            zonas.push_back({{x0 + 1, y, R - 1, y + uvistacompra::kAlturaLinhaHistorico},
                             kZonaCompraHistorico,
                             peca.Indice});
            break;
        case TPecaVista::LinhaCompra: {
            const int i = peca.Indice;
            // A purchase line whose index is out of range yields no zones.
            if (i < 0 || i >= static_cast<int>(e.Compra.Itens.size())) break;
            const TItemCompra& item = e.Compra.Itens[i];
            // The remove button and the editable fields exist only while the purchase is open; a
            // closed purchase keeps just the timeline button, moved to the right edge.
            const bool editavel = e.CompraAberta();
            const TMedidasLinhaCompra m = MedidasLinhaCompra(e.LinhasCompactas);
            const int yi = y + m.Icones, yc = y + m.Campos;
            if (editavel)
                zonas.push_back({{x0 + W - 46, yi, x0 + W - 14, yi + 32}, kZonaTirarItem, i});
            // The timeline button is offered only for lines with a ProductId; the painter shows it
            // under the same rule.
            if (!item.ProdutoId.empty()) {
                const int direita = editavel ? x0 + W - 52 : x0 + W - 14;
                zonas.push_back({{direita - 32, yi, direita, yi + 32}, kZonaLinhaDoTempo, i});
            }
            if (editavel) {
                const int xq = x0 + 18;
                zonas.push_back({{xq, yc, xq + 34, yc + 34}, kZonaMenos, i});
                zonas.push_back({{xq + 40, yc, xq + 112, yc + 34}, kZonaQuantidade, i});
                zonas.push_back({{xq + 118, yc, xq + 152, yc + 34}, kZonaMais, i});
                const int xp = xq + 172;
                zonas.push_back({{xp, yc, xp + 130, yc + 34}, kZonaPreco, i});
                // The content field exists only for lines bought by the package, matching the
                // PintarConteudo call in PintarItemCompra.
                if (!item.EmbalagemNome.empty()) {
                    const int xc = xp + 148;
                    zonas.push_back({{xc, yc, xc + 76, yc + 34}, kZonaConteudo, i});
                }
            }
            break;
        }
        case TPecaVista::LinhaSugestao: {
            // Packs the group and the item's index in Itens into one value, so Sub must stay below
            // kFatorGrupoSug for two lines never to share an index.
            const int indice = peca.Indice * kFatorGrupoSug + peca.Sub;
            // These hit areas are a little larger than the 28 px buttons PintarLinhaSugestao draws
            // (R-274..R-246 and R-158..R-130), which makes them easier to hit.
            zonas.push_back({{R - 278, y + 9, R - 244, y + 45}, kZonaSugMenos, indice});
            zonas.push_back({{R - 160, y + 9, R - 126, y + 45}, kZonaSugMais, indice});
            break;
        }
        case TPecaVista::RodapeGrupo: {
            const uvistacompra::TBotoesRodapeGrupo b =
                uvistacompra::BotoesRodapeGrupo(e, peca.Indice, x0, y);
            if (b.ComWhatsApp) zonas.push_back({b.WhatsApp, kZonaWhatsApp, peca.Indice});
            zonas.push_back({b.Iniciar, kZonaIniciarGrupo, peca.Indice});
            break;
        }
        default:
            break;
    }
}

// Scans every piece of the geometry, not only the visible ones, and returns the first zone with
// that type and index; on false, retangulo is left unchanged.
bool AcharZonaNaGeometria(const TGeometriaVista& g, const TEstadoListaCompra& e, int tipo,
                          int indice, TRetangulo& retangulo) {
    std::vector<TZonaLc> zonas;
    for (const TPecaLc& peca : g.Pecas) {
        zonas.clear();
        ZonasDaPeca(g, peca, e, zonas);
        for (const TZonaLc& z : zonas)
            if (z.Tipo == tipo && z.Indice == indice) {
                retangulo = z.Retangulo;
                return true;
            }
    }
    return false;
}

void RealceLinhaHistorico(const TPecaLc& peca, const TGeometriaVista& g, TRetangulo& forma,
                          TRetangulo& recorte) {
    // forma is the whole card inset by 1 px at top and bottom and 2 px at the sides, so the
    // highlight takes the card's rounded corners, and recorte clips it to this row.
    forma = {g.X0 + 2, peca.TopoCartao + 1, g.R - 2, peca.BaixoCartao - 1};
    // Rows after the first start the clip 1 px lower so the divider line drawn at their top stays
    // visible.
    recorte = {g.X0 + 2, peca.Primeira ? peca.Topo : peca.Topo + 1, g.R - 2,
               peca.Topo + uvistacompra::kAlturaLinhaHistorico};
}

bool CalcularRetanguloBarra(int largura, int altura, int alturaConteudo, int rolagem,
                            TRetangulo& r) {
    // No bar when the content fits. The thumb is proportional but at least 36 px, and it moves
    // within a track inset 4 px at each end. For example, height 400, content 1600 and scroll 600
    // give length round(392 × 400 / 1600) = 98 and top round(294 × 600 / 1200) + 4 = 151; at the
    // largest scroll, 1200, the thumb ends at 396, 4 px from the bottom.
    if (altura >= alturaConteudo) return false;
    const int comprimento = std::max<int>(
        36, static_cast<int>(ArredondarInteiro(double(altura - 8) * altura / alturaConteudo)));
    const int topo = static_cast<int>(ArredondarInteiro(double(altura - 8 - comprimento) * rolagem /
                                                        std::max(1, alturaConteudo - altura))) +
                     4;
    r = {largura - 9, topo, largura - 3, topo + comprimento};
    return true;
}

// =============================================================================================
// Painting

namespace uvistacompra {

// Everything a painter of one piece needs.
struct TPintura {
    // The painter is already translated so that content coordinates (the piece's Topo) land on the
    // row being painted.
    QPainter& P;
    const TGeometriaVista& G;
    const TEstadoListaCompra& E;
    // The zone type and index under the mouse, with 0 and -1 for none, so painters can draw the
    // hovered state.
    int SobreTipo;
    int SobreIndice;

    bool Sobre(int tipo, int indice) const { return SobreTipo == tipo && SobreIndice == indice; }
};

void PintarCartaoVazio(TPintura& t, const TPecaLc& peca) {
    QPainter& p = t.P;
    const int x0 = t.G.X0;
    const int R = t.G.R;
    const int y = peca.Topo;
    std::string titulo;
    std::string linha;
    // In mode 0, an empty card with purchases present can only mean the filter matched none of
    // them, so the message points at the filter.
    if (t.E.Modo == 0 && !t.E.Compras.empty()) {
        titulo = "Nenhuma compra desse fornecedor";
        linha = "Confira o nome no filtro, ou apague o filtro para ver todas as compras.";
    } else if (t.E.Modo == 0) {
        titulo = "Nenhuma compra ainda";
        linha =
            "Toque em Iniciar compra, escolha o fornecedor e vá pondo os produtos com o valor "
            "do dia.";
    } else if (t.E.Modo == 2) {
        // Groups present with nothing counted means current stock covers the chosen days; no
        // groups at all means no sales in the window.
        if (!t.E.Sugestao.Grupos.empty()) {
            titulo = "Nada para repor";
            linha = "O estoque de agora cobre esses dias. Escolha mais dias lá em cima.";
        } else {
            titulo =
                "Nenhuma venda nos últimos " + std::to_string(t.E.Sugestao.JanelaDias) + " dias";
            linha = "A sugestão sai do que a loja vende. Quando tiver venda, ela aparece aqui.";
        }
    } else {
        titulo = "Nenhum produto ainda";
        linha = "Busque acima e toque no produto pra pôr na lista.";
    }
    // The purchase's empty card is 110 px tall, against 120 in the other modes, so its two lines
    // sit 2 to 4 px higher.
    const bool compra = t.E.Modo == 1;
    RetanguloRedondo(p, {x0, y, R, peca.Baixo}, 28, clNone, Cor(paleta::LinhaAzul));
    UsarFonte(p, compra ? 15 : 16, 2, Cor(kPreto));
    Escrever(p, compra ? TRetangulo{x0, y + 28, R, y + 52} : TRetangulo{x0, y + 30, R, y + 56},
             titulo, TAlinhamento::Centro);
    UsarFonte(p, 14, 0, Cor(paleta::TextoSuave));
    Escrever(p,
             compra ? TRetangulo{x0 + 20, y + 56, R - 20, y + 80}
                    : TRetangulo{x0 + 20, y + 60, R - 20, y + 84},
             linha, TAlinhamento::Centro);
}

void PintarLinhaHistorico(TPintura& t, const TPecaLc& peca) {
    QPainter& p = t.P;
    const int x0 = t.G.X0;
    const int R = t.G.R;
    const int y = peca.Topo;
    const TCompraResumo& c = t.E.Compras[peca.Indice];
    const bool sobre = t.Sobre(kZonaCompraHistorico, peca.Indice);
    if (sobre) {
        TRetangulo forma;
        TRetangulo recorte;
        // The clip and the shape are set inside save/restore so the clip does not reach the texts
        // drawn afterwards.
        RealceLinhaHistorico(peca, t.G, forma, recorte);
        p.save();
        RecortarRetangulo(p, recorte.Esquerda, recorte.Topo, recorte.Direita, recorte.Baixo);
        RetanguloRedondo(p, forma, 26, Cor(paleta::AzulPalido), Cor(paleta::AzulPalido));
        p.restore();
    }
    // The first row has no divider because the card's own edge is there.
    if (!peca.Primeira) LinhaHorizontal(p, x0 + 1, R - 1, y, paleta::LinhaAzul);
    UsarFonte(p, 15, 2, Cor(kPreto));
    Escrever(p, {x0 + 18, y + 12, R - 220, y + 34}, c.FornecedorNome, TAlinhamento::Esquerda, true);
    UsarFonte(p, 13, 0, Cor(paleta::TextoSuave));
    Escrever(p, {x0 + 18, y + 35, R - 220, y + 55},
             FormatarDataHoraCurta(c.FinalizadaEm > 0 ? c.FinalizadaEm : c.CriadoEm) + "  ·  " +
                 Plural(c.QtdItens, " produto", " produtos"),
             TAlinhamento::Esquerda, true);
    UsarFonte(p, 15, 2, Cor(kPreto));
    Escrever(p, {R - 220, y + 10, R - 18, y + 32}, FormatarReais(c.Total), TAlinhamento::Direita);
    // The status badge is right-aligned at R - 18 below the total; its returned width is not used
    // here.
    DesenharSeloCompra(p, R - 18, y + 36, 11, c);
}

// What the painters of one purchase line share: the line, its place and how it is shown.
struct TLinhaItem {
    // Members are initialised in declaration order, so item must stay declared before u and
    // comEmbalagem, and editavel and xq before xp, which reads both.
    TLinhaItem(TPintura& pintura, const TPecaLc& peca)
        : t(pintura),
          p(pintura.P),
          item(pintura.E.Compra.Itens[peca.Indice]),
          i(peca.Indice),
          x0(pintura.G.X0),
          W(pintura.G.W),
          y(peca.Topo),
          u(NormalizarUnidadeCompra(item.Unidade)),
          editavel(pintura.E.CompraAberta()),
          comEmbalagem(!item.EmbalagemNome.empty()),
          xq(x0 + 18),
          xp(editavel ? xq + 172 : xq + 140),
          xr(x0 + W - 18),
          m(MedidasLinhaCompra(pintura.E.LinhasCompactas)) {}

    TPintura& t;
    QPainter& p;
    const TItemCompra& item;
    const int i;          // the line's position in the purchase
    const int x0, W;      // the content column
    const int y;          // the row's top
    const std::string u;  // the unit, normalised
    const bool editavel;
    const bool comEmbalagem;  // bought by the package
    const int xq;             // left of the quantity field
    // An open purchase leaves 172 px from xq for the quantity stepper; a closed one shows only the
    // figure, so the price starts 32 px sooner.
    const int xp;             // left of the price field
    const int xr;             // right of the figures column
    const TMedidasLinhaCompra m;

    // One painter per block of the row, left to right.
    void PintarNome() const;
    void PintarAcoes() const;
    void PintarQuantidade() const;
    void PintarPreco() const;
    void PintarConteudo() const;
    void PintarTotais() const;
};

// The product's name with its packaging chip, and the last purchase (or that it is the first).
void TLinhaItem::PintarNome() const {
    const int yn = y + m.Nome;
    UsarFonte(p, 15, 2, Cor(kPreto));
    // The name takes its own width plus 8 px but no more than W - 260, and longer names are cut;
    // the chip starts 26 px after that, sized to its text plus 18 px.
    const int c = std::min(LarguraTextoUtf8(p, item.Nome) + 8, W - 260);
    Escrever(p, {x0 + 18, yn, x0 + 18 + c, yn + 22}, item.Nome, TAlinhamento::Esquerda, true);
    // The chip names the package, or reads "por" plus the normalised unit for loose lines.
    const std::string chip = comEmbalagem ? item.EmbalagemNome : "por " + u;
    UsarFonte(p, 11, 2, Cor(paleta::Texto));
    const int fimChip = x0 + c + 44 + LarguraTextoUtf8(p, chip);
    DesenharPilula(p, {x0 + c + 26, yn + 1, fimChip, yn + 21}, ParaQString(chip),
                   Cor(paleta::AzulPalido), Cor(paleta::Texto), clNone, 11);

    // The last purchase: its own line, or after the chip on a compact line (up to the icons).
    const int xu = m.Compacta ? fimChip + 12 : x0 + 18;
    const int yu = m.Compacta ? yn + 1 : y + 36;
    // Nothing may run past 110 px from the right edge, where the action icons sit; when the
    // compact layout's chip already reaches that limit, the line is dropped.
    const int fim = x0 + W - 110;
    if (xu >= fim) return;
    if (item.Ultima.Tem) {
        UsarFonte(p, 13, 0, Cor(paleta::TextoSuave));
        Escrever(p, {xu, yu, std::min(xu + 52, fim), yu + 20}, "Última:");
        // The price goes right after the label's width including its trailing space, and if it
        // would cross the limit the date and supplier are left out too.
        const int xl = xu + LarguraTextoUtf8(p, "Última: ");
        const std::string preco = FormatarUltimaCompra(item.Ultima, item.Unidade);
        UsarFonte(p, 13, 2, Cor(paleta::Texto));
        const int wl = LarguraTextoUtf8(p, preco) + 2;
        if (xl + wl > fim) return;
        Escrever(p, {xl, yu, xl + wl, yu + 20}, preco);
        UsarFonte(p, 13, 0, Cor(paleta::TextoSuave));
        Escrever(p, {xl + wl, yu, fim, yu + 20},
                 " em " + FormatarDataCurta(item.Ultima.Quando) + " · " + item.Ultima.Fornecedor,
                 TAlinhamento::Esquerda, true);
    } else {
        UsarFonte(p, 13, 0, Cor(paleta::TextoSuave));
        Escrever(p, {xu, yu, fim, yu + 20}, "Primeira compra desse produto", TAlinhamento::Esquerda,
                 true);
    }
}

// Remove (open purchase only) and the price timeline (lines of a registered product).
void TLinhaItem::PintarAcoes() const {
    const int yi = y + m.Icones;
    // The same rectangles ZonasDaPeca gives kZonaTirarItem and kZonaLinhaDoTempo; the remove
    // button has no border, the timeline button has one.
    if (editavel)
        DesenharBotaoIcone(p, {x0 + W - 46, yi, x0 + W - 14, yi + 32}, "M6 6l12 12M18 6 6 18",
                           paleta::TextoSuave, false, t.Sobre(kZonaTirarItem, i));
    if (!item.ProdutoId.empty()) {
        const int direita = editavel ? x0 + W - 52 : x0 + W - 14;
        DesenharBotaoIcone(p, {direita - 32, yi, direita, yi + 32},
                           "M21 12a9 9 0 1 1-18 0a9 9 0 1 1 18 0zM12 7v5l3 2", paleta::TextoSuave,
                           true, t.Sobre(kZonaLinhaDoTempo, i));
    }
}

// The quantity: label, and - box + on an open purchase or the plain figure.
void TLinhaItem::PintarQuantidade() const {
    // The label row is drawn only when the measurements give it a non-negative offset.
    if (m.Rotulos >= 0) {
        UsarFonte(p, 11, 2, Cor(paleta::TextoSuave));
        Escrever(p, {xq, y + m.Rotulos, xq + 160, y + m.Rotulos + 16},
                 comEmbalagem ? std::string("Quantas") : "Quantidade (" + u + ")",
                 TAlinhamento::Esquerda, true);
    }
    const std::string quantidade = FormatarQuantidadeListaCompra(item.Quantidade);
    const int yc = y + m.Campos;
    if (editavel) {
        // Minus, box and plus sit at the offsets ZonasDaPeca uses for kZonaMenos, kZonaQuantidade
        // and kZonaMais; the hovered box turns to the selection blue.
        DesenharBotaoIcone(p, {xq, yc, xq + 34, yc + 34}, kIconeMenos, paleta::Texto, true,
                           t.Sobre(kZonaMenos, i));
        const TRetangulo caixa{xq + 40, yc, xq + 112, yc + 34};
        DesenharCaixaSuave(
            p, caixa, Cor(t.Sobre(kZonaQuantidade, i) ? paleta::AzulSelecao : paleta::AzulPalido),
            clNone);
        UsarFonte(p, 14, 2, Cor(kPreto));
        Escrever(p, caixa, quantidade, TAlinhamento::Centro);
        DesenharBotaoIcone(p, {xq + 118, yc, xq + 152, yc + 34}, kIconeMais, paleta::Texto, true,
                           t.Sobre(kZonaMais, i));
    } else {
        UsarFonte(p, 14, 2, Cor(kPreto));
        // A closed purchase shows the quantity as plain text, nudged 4 px down to line up with the
        // fields of open rows.
        Escrever(p, {xq, yc + 4, xq + 120, yc + 28}, quantidade);
    }
}

// The price of each: label, and the box (with the last price as a hint while empty) or the
// plain figure.
void TLinhaItem::PintarPreco() const {
    if (m.Rotulos >= 0) {
        UsarFonte(p, 11, 2, Cor(paleta::TextoSuave));
        Escrever(p, {xp, y + m.Rotulos, xp + 160, y + m.Rotulos + 16},
                 comEmbalagem ? std::string("Valor de cada uma") : "Valor do " + u,
                 TAlinhamento::Esquerda, true);
    }
    const int yc = y + m.Campos;
    if (editavel) {
        const TRetangulo caixa{xp, yc, xp + 130, yc + 34};
        DesenharCaixaSuave(p, caixa,
                           Cor(t.Sobre(kZonaPreco, i) ? paleta::AzulSelecao : paleta::AzulPalido),
                           clNone);
        UsarFonte(p, 12, 0, Cor(paleta::TextoSuave));
        Escrever(p, {caixa.Esquerda + 14, caixa.Topo, caixa.Esquerda + 40, caixa.Baixo}, "R$");
        const TRetangulo valor{caixa.Esquerda + 38, caixa.Topo, caixa.Direita - 12, caixa.Baixo};
        // A price of zero or below counts as not filled in.
        if (item.Preco > 0) {
            UsarFonte(p, 14, 2, Cor(kPreto));
            Escrever(p, valor, FormatarNumero(item.Preco, "0.00", FormatoVirgula));
        } else {
            // What the last purchase in the same packaging cost, as a hint.
            UsarFonte(p, 14, 0, Cor(0xAAAAAA));
            // The last price is offered as a hint only when the last purchase used the same
            // package name; otherwise the empty box reads "0,00" in the same light grey.
            const bool mesma = item.Ultima.Tem && item.Ultima.Embalagem == item.EmbalagemNome;
            Escrever(p, valor,
                     mesma ? FormatarNumero(item.Ultima.Preco, "0.00", FormatoVirgula) : "0,00");
        }
    } else {
        UsarFonte(p, 14, 2, Cor(kPreto));
        Escrever(p, {xp, yc + 4, xp + 130, yc + 28}, FormatarReais(item.Preco));
    }
}

// What a package came with, for lines bought by the package.
void TLinhaItem::PintarConteudo() const {
    // 148 px right of the price field's left edge: its 130 px box plus an 18 px gap, the same x as
    // the kZonaConteudo zone.
    const int xc = xp + 148;
    if (m.Rotulos >= 0) {
        UsarFonte(p, 11, 2, Cor(paleta::TextoSuave));
        Escrever(p, {xc, y + m.Rotulos, xc + 120, y + m.Rotulos + 16}, "Veio com (" + u + ")",
                 TAlinhamento::Esquerda, true);
    }
    const std::string conteudo = FormatarQuantidadeListaCompra(item.Conteudo);
    const int yc = y + m.Campos;
    if (editavel) {
        const TRetangulo caixa{xc, yc, xc + 76, yc + 34};
        DesenharCaixaSuave(
            p, caixa, Cor(t.Sobre(kZonaConteudo, i) ? paleta::AzulSelecao : paleta::AzulPalido),
            clNone);
        UsarFonte(p, 14, 2, Cor(kPreto));
        Escrever(p, caixa, conteudo, TAlinhamento::Centro);
    } else {
        UsarFonte(p, 14, 2, Cor(kPreto));
        Escrever(p, {xc, yc + 4, xc + 76, yc + 28}, conteudo);
    }
}

// The right column: change against the last price, the price per unit of a package and the
// line's total.
void TLinhaItem::PintarTotais() const {
    // Compact, the price per unit stands left of the change, on the same line.
    int direitaPorUnidade = xr;
    // A change is shown only when both the current and the last price are above zero, and it
    // compares the per-content prices, so a change of package size does not look like a change of
    // price.
    if (item.Ultima.Tem && item.Ultima.Preco > 0 && item.Preco > 0) {
        const double agora = CalcularPrecoPorConteudo(item.Preco, item.Conteudo);
        const double antes = CalcularPrecoPorConteudo(item.Ultima.Preco, item.Ultima.Conteudo);
        const double variacao = (agora - antes) / antes * 100;
        const TRetangulo r{xr - 200, y + m.Variacao, xr, y + m.Variacao + 18};
        std::string texto = "= última";
        // Changes under half a percent either way read "= última" in soft text. Otherwise an
        // increase shows in red with an up arrow and a decrease in the file's green with a down
        // arrow, to one decimal; for example, 2,10 against 2,00 per unit reads "▲ 5%".
        if (std::fabs(variacao) < 0.5) {
            UsarFonte(p, 12, 2, Cor(paleta::TextoSuave));
        } else {
            UsarFonte(p, 12, 2, Cor(variacao > 0 ? paleta::Vermelho : kVerde));
            texto = (variacao > 0 ? "▲ " : "▼ ") +
                    FormatarNumero(std::fabs(variacao), "0.#", FormatoVirgula) + "%";
        }
        Escrever(p, r, texto, TAlinhamento::Direita);
        // In compact lines, the per-unit price goes left of the change text with a 12 px gap,
        // measured with the change's font still set.
        if (m.Compacta) direitaPorUnidade = xr - LarguraTextoUtf8(p, texto) - 12;
    }
    if (comEmbalagem && item.Preco > 0) {
        UsarFonte(p, 12, 0, Cor(paleta::TextoSuave));
        Escrever(
            p,
            {direitaPorUnidade - 200, y + m.PorUnidade, direitaPorUnidade, y + m.PorUnidade + 18},
            FormatarReais(CalcularPrecoPorConteudo(item.Preco, item.Conteudo)) + "/" + u,
            TAlinhamento::Direita);
    }
    UsarFonte(p, 16, 2, Cor(kPreto));
    // The total is Preco × Quantidade rounded to the cent before formatting, the same rounding the
    // group and summary estimates use.
    Escrever(p, {xr - 200, y + m.Total, xr, y + m.Total + 24},
             FormatarReais(ArredondarAoCentavo(item.Preco * item.Quantidade)),
             TAlinhamento::Direita);
}

void PintarItemCompra(TPintura& t, const TPecaLc& peca) {
    const TLinhaItem l(t, peca);
    // Divider first, then the blocks left to right; PintarConteudo runs only for lines bought by
    // the package, as ZonasDaPeca adds kZonaConteudo only for them.
    if (!peca.Primeira) LinhaHorizontal(t.P, t.G.X0 + 1, t.G.R - 1, peca.Topo, paleta::LinhaAzul);
    l.PintarNome();
    l.PintarAcoes();
    l.PintarQuantidade();
    l.PintarPreco();
    if (l.comEmbalagem) l.PintarConteudo();
    l.PintarTotais();
}

}  // namespace uvistacompra

// "fornecedor" only when exactly one group with a supplier counted, otherwise plural, zero
// included; the note is added when a supplierless group had lines, e.g. "fornecedores + produtos
// sem fornecedor".
std::string LegendaFornecedoresSugestao(const TGeometriaVista& g) {
    return std::string(g.GruposContados == 1 ? "fornecedor" : "fornecedores") +
           (g.SemFornecedorContado ? " + produtos sem fornecedor" : "");
}

namespace uvistacompra {

void PintarResumoSugestao(TPintura& t, const TPecaLc& peca) {
    // The three cards run left to right from the column's left edge, each moving x past itself.
    int x = t.G.X0;
    PintarCartaoResumo(t.P, x, peca.Topo, std::to_string(peca.Contadas),
                       peca.Contadas == 1 ? "produto para repor" : "produtos para repor");
    PintarCartaoResumo(t.P, x, peca.Topo, std::to_string(t.G.GruposContados),
                       LegendaFornecedoresSugestao(t.G));
    PintarCartaoResumo(t.P, x, peca.Topo, FormatarReais(peca.Valor), "estimado pelo último custo");
}

void PintarAvisoEstoque(TPintura& t, const TPecaLc& peca) {
    QPainter& p = t.P;
    const int x0 = t.G.X0;
    const int R = t.G.R;
    const int y = peca.Topo;
    constexpr unsigned kMarrom = 0x92400E;
    // The notice box is 52 px tall inside its 66 px piece, which leaves the space before the first
    // group card.
    DesenharRetanguloArredondado(p, {x0, y, R, y + 52}, 16, Cor(0xFEF3C7), clNone, 1);
    UsarFonte(p, 13, 2, Cor(kMarrom));
    Escrever(p, {x0 + 18, y + 8, R - 18, y + 26}, "A loja não dá baixa no estoque pelo caixa",
             TAlinhamento::Esquerda, true);
    UsarFonte(p, 13, 0, Cor(kMarrom));
    const int dias = t.E.DiasSugestao;
    Escrever(p, {x0 + 18, y + 27, R - 18, y + 45},
             "Então a conta é só pelo que vende: quanto sai em " + std::to_string(dias) +
                 (dias == 1 ? " dia." : " dias.") +
                 " Confira o que já tem na loja antes de comprar.",
             TAlinhamento::Esquerda, true);
}

void PintarCabecalhoGrupo(TPintura& t, const TPecaLc& peca) {
    QPainter& p = t.P;
    const int x0 = t.G.X0;
    const int R = t.G.R;
    const int y = peca.Topo;
    // Indice is the group's position in Sugestao.Grupos, set by MontarGrupoSugestao.
    const TGrupoSug& grupo = t.E.Sugestao.Grupos[peca.Indice];
    UsarFonte(p, 17, 2, Cor(kPreto));
    Escrever(p, {x0 + 20, y + 12, R - 240, y + 36}, grupo.FornecedorNome, TAlinhamento::Esquerda,
             true);
    std::string sub = Plural(peca.Contadas, " produto", " produtos");
    // The contact line takes precedence; a group with no contact and no supplier gets an
    // explanation instead, and a group with a supplier but no contact gets only the count.
    if (!grupo.Contato.empty())
        sub += "  ·  " + grupo.Contato;
    else if (grupo.FornecedorId.empty())
        sub += "  ·  produtos que você ainda não comprou pela lista";
    UsarFonte(p, 13, 0, Cor(paleta::TextoSuave));
    Escrever(p, {x0 + 20, y + 38, R - 240, y + 56}, sub, TAlinhamento::Esquerda, true);
    UsarFonte(p, 20, 2, Cor(kPreto));
    // peca.Valor was rounded to the cent when the layout was built, so this figure repaints
    // without recomputing.
    Escrever(p, {R - 240, y + 10, R - 20, y + 38}, FormatarReais(peca.Valor),
             TAlinhamento::Direita);
    UsarFonte(p, 12, 0, Cor(paleta::TextoSuave));
    Escrever(p, {R - 240, y + 38, R - 20, y + 56}, "estimado", TAlinhamento::Direita);
}

void PintarColunasGrupo(TPintura& t, const TPecaLc& peca) {
    QPainter& p = t.P;
    const int x0 = t.G.X0;
    const int R = t.G.R;
    const int y = peca.Topo;
    // The band fills between the card's side borders (x0 + 1 to R - 1) so the card outline stays
    // visible.
    p.fillRect(TRetangulo{x0 + 1, y, R - 1, y + 30}.ParaQRect(), Cor(paleta::AzulPalido));
    UsarFonte(p, 12, 2, Cor(paleta::TextoSuave));
    const int t0 = y + 6;
    const int t1 = y + 24;
    const TColunasSugestao c = ColunasSugestao(t.G);
    Escrever(p, {x0 + 20, t0, x0 + 200, t1}, "Produto");
    // Tem and Dura headings appear only with reliable stock, the same condition the rows use for
    // those cells.
    if (t.E.Sugestao.EstoqueConfiavel) {
        Escrever(p, {c.Tem.Esquerda, t0, c.Tem.Direita, t1}, "Tem", TAlinhamento::Direita);
        Escrever(p, {c.Dura.Esquerda, t0, c.Dura.Direita, t1}, "Dura", TAlinhamento::Direita);
    }
    Escrever(p, {c.Vende.Esquerda, t0, c.Vende.Direita, t1}, "Vende/dia", TAlinhamento::Direita);
    Escrever(p, {R - 280, t0, R - 130, t1}, "Comprar", TAlinhamento::Centro);
    Escrever(p, {R - 120, t0, R - 20, t1}, "Custo", TAlinhamento::Direita);
}

void PintarLinhaSugestao(TPintura& t, const TPecaLc& peca) {
    QPainter& p = t.P;
    const int x0 = t.G.X0;
    const int R = t.G.R;
    const int y = peca.Topo;
    // Indice is the group and Sub the item's index in that group's Itens, as ParaCadaContada
    // passes it.
    const TItemSug& item = t.E.Sugestao.Grupos[peca.Indice].Itens[peca.Sub];
    const bool confiavel = t.E.Sugestao.EstoqueConfiavel;
    const TColunasSugestao c = ColunasSugestao(t.G);
    const int N = confiavel ? c.FimNome : c.FimNomeSemEstoque;
    // Every suggestion line draws its top divider, the first one included, because it sits under
    // the column band and not at a card edge.
    LinhaHorizontal(p, x0 + 1, R - 1, y, paleta::LinhaAzul);
    UsarFonte(p, 14, 2, Cor(kPreto));
    Escrever(p, {x0 + 20, y + 8, N, y + 28}, item.Nome, TAlinhamento::Esquerda, true);
    std::string embalagem = item.EmbalagemNome.empty() ? "avulso" : item.EmbalagemNome;
    if (item.Preco > 0)
        embalagem += "  ·  " + FormatarReais(item.Preco) + "/" + AbreviarEmbalagem(item);
    UsarFonte(p, 12, 0, Cor(paleta::TextoSuave));
    Escrever(p, {x0 + 20, y + 29, N, y + 46}, embalagem, TAlinhamento::Esquerda, true);
    if (confiavel) {
        // Stock at or below zero shows as 0 in bold red; negative values are clamped for display
        // only.
        const bool zerado = item.Estoque <= 0;
        UsarFonte(p, 14, zerado ? 2 : 0, Cor(zerado ? paleta::Vermelho : kPreto));
        std::string unidade = ParaUtf8(ParaQString(item.Unidade).toLower());
        // An empty unit shows as "un"; otherwise the unit is lowercased through QString to handle
        // non-ASCII letters.
        if (unidade.empty()) unidade = "un";
        Escrever(p, {c.Tem.Esquerda, y + 16, c.Tem.Direita, y + 36},
                 FormatarQuantidadeListaCompra(std::max(item.Estoque, 0.0)) + " " + unidade,
                 TAlinhamento::Direita);
        // TextoDura gives both the text and its colour through cor, which starts at 0.
        unsigned cor = 0;
        const std::string dura = TextoDura(item, cor);
        UsarFonte(p, 14, 2, Cor(cor));
        Escrever(p, {c.Dura.Esquerda, y + 16, c.Dura.Direita, y + 36}, dura, TAlinhamento::Direita);
    }
    UsarFonte(p, 14, 0, Cor(kPreto));
    Escrever(p, {c.Vende.Esquerda, y + 16, c.Vende.Direita, y + 36}, FormatarVendaDia(item),
             TAlinhamento::Direita);

    // The drawn minus and plus buttons are 28 px squares inside the 34 × 36 zones ZonasDaPeca
    // registers at R-278 and R-160.
    const TRetangulo menos{R - 274, y + 13, R - 246, y + 41};
    DesenharCaixaSuave(p, menos, Cor(paleta::Vermelho), clNone);
    DesenharIconeSvg(p, (menos.Esquerda + menos.Direita) / 2, (menos.Topo + menos.Baixo) / 2, 2.6,
                     clNone, Cor(paleta::Branco), kIconeMenos, 14);
    const TRetangulo caixa{R - 240, y + 12, R - 164, y + 42};
    DesenharCaixaSuave(p, caixa, Cor(paleta::Branco), clNone, Cor(paleta::BordaAzul));
    UsarFonte(p, 14, 2, Cor(kPreto));
    Escrever(p, caixa,
             FormatarQuantidadeListaCompra(item.Quantidade) + " " + AbreviarEmbalagem(item),
             TAlinhamento::Centro);
    const TRetangulo mais{R - 158, y + 13, R - 130, y + 41};
    DesenharCaixaSuave(p, mais, Cor(kVerdeBotao), clNone);
    DesenharIconeSvg(p, (mais.Esquerda + mais.Direita) / 2, (mais.Topo + mais.Baixo) / 2, 2.6,
                     clNone, Cor(paleta::Branco), kIconeMais, 14);
    UsarFonte(p, 14, 0, Cor(kPreto));
    // The cost is not rounded here, and an item with no price shows a dash.
    Escrever(p, {R - 120, y + 16, R - 20, y + 36},
             item.Preco > 0 ? FormatarReais(item.Preco * item.Quantidade) : std::string("—"),
             TAlinhamento::Direita);
}

void PintarRodapeGrupo(TPintura& t, const TPecaLc& peca) {
    QPainter& p = t.P;
    const int x0 = t.G.X0;
    const int y = peca.Topo;
    // The footer's top divider separates it from the last line of the group.
    LinhaHorizontal(p, x0 + 1, t.G.R - 1, y, paleta::LinhaAzul);
    const TBotoesRodapeGrupo b = BotoesRodapeGrupo(t.E, peca.Indice, x0, y);
    if (b.ComWhatsApp)
        DesenharBotaoCheio(p, b.WhatsApp, "M3 21l1.65-3.8a9 9 0 1 1 3.4 2.9L3 21",
                           t.Sobre(kZonaWhatsApp, peca.Indice), kVerdeBotao, "WhatsApp");
    DesenharBotaoCheio(p, b.Iniciar, kIconeMais, t.Sobre(kZonaIniciarGrupo, peca.Indice),
                       paleta::Azul, "Iniciar compra");
}

void PintarNotaRodape(TPintura& t, const TPecaLc& peca) {
    UsarFonte(t.P, 12, 0, Cor(paleta::TextoSuave));
    Escrever(t.P, {t.G.X0, peca.Topo, t.G.R, peca.Topo + 18},
             "\"Vende/dia\" é a média dos últimos " + std::to_string(t.E.Sugestao.JanelaDias) +
                 " dias. A quantidade já vem na embalagem da última compra (caixa, saco, dúzia); "
                 "o − e o + ajustam.",
             TAlinhamento::Esquerda, true);
}

// Secao comes from MontarHistorico: 0 for open purchases, anything else for the rest.
void PintarTituloSecao(TPintura& t, const TPecaLc& peca) {
    UsarFonte(t.P, 15, 2, Cor(kPreto));
    Escrever(t.P, {t.G.X0, peca.Topo, t.G.R, peca.Topo + 24},
             peca.Secao == 0 ? "Em andamento" : "Histórico", TAlinhamento::Esquerda, true);
}

using TPintarPeca = void (*)(TPintura&, const TPecaLc&);

// The painter of each kind of piece, registered with the list.
constexpr std::pair<TPecaVista, TPintarPeca> kPintoresPecas[] = {
    {TPecaVista::CartaoVazio, PintarCartaoVazio},
    {TPecaVista::TituloSecao, PintarTituloSecao},
    {TPecaVista::LinhaHistorico, PintarLinhaHistorico},
    {TPecaVista::LinhaCompra, PintarItemCompra},
    {TPecaVista::Resumo, PintarResumoSugestao},
    {TPecaVista::AvisoEstoque, PintarAvisoEstoque},
    {TPecaVista::CabecalhoGrupo, PintarCabecalhoGrupo},
    {TPecaVista::ColunasGrupo, PintarColunasGrupo},
    {TPecaVista::LinhaSugestao, PintarLinhaSugestao},
    {TPecaVista::RodapeGrupo, PintarRodapeGrupo},
    {TPecaVista::NotaRodape, PintarNotaRodape},
};

}  // namespace uvistacompra

// Chooses the label and colours from the status, payment method and paid flag, taking the first
// matching case. Any status other than "aberta" or "finalizada" shows as cancelled, and a
// finalised purchase with no method shows as plainly finalised. It returns the badge width so
// callers can place things to its left.
int DesenharSeloCompra(QPainter& p, int direita, int topo, int tamanho,
                       const TCompraResumo& compra) {
    using namespace uvistacompra;
    std::string rotulo;
    unsigned fundo = 0;
    unsigned texto = 0;
    std::string icone;
    // Only a finalised purchase with a method other than "fiado" shows the method's name and icon
    // on a white outlined badge.
    if (compra.Status == "finalizada" && !compra.Forma.empty() && compra.Forma != "fiado") {
        rotulo = NomeFormaPagamento(compra.Forma);
        fundo = paleta::Branco;
        texto = paleta::Texto;
        icone = IconeFormaPagamento(compra.Forma);
    } else if (compra.Status == "finalizada" && compra.Forma == "fiado" && compra.Quitada == 1) {
        rotulo = "Fiado · quitado";
        fundo = 0xDCFCE7;
        texto = 0x15803D;
    } else if (compra.Status == "finalizada" && compra.Forma == "fiado") {
        // A due date already past is told as such.
        const bool venceu =
            !compra.Vencimento.empty() &&
            compra.Vencimento.substr(0, 10) < FormatarDataHora(ObterHojeServidor(), "yyyy-mm-dd");
        rotulo =
            (venceu ? "Fiado · venceu " : "Fiado · vence ") + FormatarDiaMesIso(compra.Vencimento);
        fundo = 0xFDE8EA;
        texto = paleta::VermelhoEscuro;
    } else if (compra.Status == "aberta") {
        rotulo = "Em andamento";
        fundo = 0xFEF3C7;
        texto = 0x92400E;
    } else if (compra.Status == "finalizada") {
        rotulo = "Finalizada";
        fundo = 0xDCFCE7;
        texto = 0x15803D;
    } else {
        rotulo = "Cancelada";
        fundo = 0xEEF1F4;
        texto = 0x6B7280;
    }
    UsarFonte(p, tamanho, 2, Cor(texto));
    // Width is the label plus 20 px padding, plus 18 px when there is an icon; the height is the
    // font size plus 11.
    const int largura = LarguraTextoUtf8(p, rotulo) + 20 + (icone.empty() ? 0 : 18);
    const TRetangulo r{direita - largura, topo, direita, topo + tamanho + 11};
    if (icone.empty()) {
        DesenharPilula(p, r, ParaQString(rotulo), Cor(fundo), Cor(texto), clNone, tamanho);
    } else {
        // The icon badge is drawn as a white box with the icon 16 px in and the label from 26 px,
        // instead of a pill.
        DesenharCaixaSuave(p, r, Cor(paleta::Branco), clNone, Cor(paleta::LinhaAzul));
        DesenharIconeSvg(p, r.Esquerda + 16, (r.Topo + r.Baixo) / 2, 2, Cor(paleta::Branco),
                         Cor(kVerde), icone, 14);
        UsarFonte(p, tamanho, 2, Cor(texto));
        Escrever(p, {r.Esquerda + 26, r.Topo, r.Direita - 8, r.Baixo}, rotulo);
    }
    return largura;
}

// =============================================================================================
// The control

TVistaCompra::TVistaCompra(QWidget* pai) : TListaLinhas(pai) {
    using namespace uvistacompra;
    // The control paints its own background in PintarFundo, so Qt's automatic fill is turned off.
    setAutoFillBackground(false);
    // The painters draw in content coordinates, as the geometry lays the pieces out.
    // The painter goes into the lambda as a copy of its own: clang 14 cannot capture a
    // structured binding.
    for (const auto& [tipo, pintarPeca] : kPintoresPecas)
        DefinirPintor(static_cast<int>(tipo),
                      std::make_shared<TPintorLinhaFuncao>(
                          [this, pintar = pintarPeca](QPainter& p, const TLinhaPintada& l) {
                              // The row may refer to a piece that no longer exists, or there may
                              // be no page; then nothing is drawn.
                              const TPecaLc* peca = Peca(l.Linha);
                              if (!peca || !Pagina) return;
                              p.save();
                              // Shifts content coordinates onto the row's place on screen; for
                              // example, a piece with Topo 500 painted at row top 120 is
                              // translated by -380.
                              p.translate(0, l.Topo - peca->Topo);
                              // The hover state is read at paint time, so a repaint after
                              // mouseMoveEvent shows the new hover.
                              TPintura t{p, FGeometria, *Pagina, SobreTipo, SobreIndice};
                              pintar(t, *peca);
                              p.restore();
                          }));
}

const TPecaLc* TVistaCompra::Peca(int linha) const {
    // Bounds come from QuantidadeLinhas, which is 0 with no page, so with no page every row gives
    // null.
    if (linha < 0 || linha >= QuantidadeLinhas()) return nullptr;
    return &FGeometria.Pecas[static_cast<std::size_t>(linha)];
}

int TVistaCompra::QuantidadeLinhas() const {
    // Rows are the geometry's pieces, one row per piece.
    return Pagina ? static_cast<int>(FGeometria.Pecas.size()) : 0;
}

int TVistaCompra::TopoLinha(int linha) const {
    // Unlike Peca, this and the next two accessors do not check the index; callers must pass a row
    // below QuantidadeLinhas.
    return FGeometria.Pecas[static_cast<std::size_t>(linha)].Topo;
}

int TVistaCompra::AlturaDaLinha(int linha) const {
    const TPecaLc& peca = FGeometria.Pecas[static_cast<std::size_t>(linha)];
    return peca.Baixo - peca.Topo;
}

int TVistaCompra::TipoLinha(int linha) const {
    return static_cast<int>(FGeometria.Pecas[static_cast<std::size_t>(linha)].Tipo);
}

int TVistaCompra::AlturaConteudo() const {
    return FGeometria.Altura;
}

void TVistaCompra::AtualizarGeometria() {
    if (!Pagina) return;
    // Rebuilt from the current width every time, so a resize, or a page change that leaves the
    // width alone, is picked up on the next call without further notice.
    FGeometria = MontarGeometriaVista(*Pagina, width());
}

bool TVistaCompra::RetanguloBarra(TRetangulo& r) const {
    return CalcularRetanguloBarra(width(), height(), AlturaConteudo(), Rolagem(), r);
}

void TVistaCompra::DefinirRolagem(int valor) {
    AtualizarGeometria();
    // Clamps to 0 through content height minus view height; for example, 1600 px of content in a
    // 400 px view scrolls from 0 to 1200, and content that fits allows only 0.
    valor = std::clamp(valor, 0, std::max(0, AlturaConteudo() - height()));
    if (valor == Rolagem()) return;
    // An open edit is confirmed only when the position really changes; a request that clamps to
    // the current position leaves it open.
    if (Pagina && Pagina->EdicaoAberta()) Pagina->ConfirmarEdicao(true);
    TListaLinhas::DefinirRolagem(valor);
}

bool TVistaCompra::AcharZona(int tipo, int indice, TRetangulo& retangulo) {
    if (!Pagina) return false;
    // The geometry is rebuilt first so the rectangle matches the current width and state,
    // including pieces outside the view.
    AtualizarGeometria();
    return AcharZonaNaGeometria(FGeometria, *Pagina, tipo, indice, retangulo);
}

// Computed from the geometry, not from the painted Zonas, so it works for rows out of view as
// well.
std::vector<TZonaLc> TVistaCompra::ZonasDaPecaAtual(int linha) const {
    std::vector<TZonaLc> zonas;
    if (const TPecaLc* peca = Pagina ? Peca(linha) : nullptr)
        ZonasDaPeca(FGeometria, *peca, *Pagina, zonas);
    return zonas;
}

std::vector<TZonaLinha> TVistaCompra::ZonasDaLinha(int linha) const {
    const std::vector<TZonaLc> daPeca = ZonasDaPecaAtual(linha);
    std::vector<TZonaLinha> zonas;
    std::vector<QRect> retangulos;
    for (size_t i = 0; i < daPeca.size(); ++i) {
        // Zones are moved from content to view coordinates, and each gets number i + 1 by its
        // place in ZonasDaPeca's order, a number that does not change when the list is put in
        // reading order.
        const QRect r = daPeca[i].Retangulo.ParaQRect().translated(0, -Rolagem());
        zonas.push_back({static_cast<int>(i) + 1, r});
        retangulos.push_back(r);
    }
    std::vector<TZonaLinha> ordem;
    for (int i : OrdemDeLeitura(retangulos))
        ordem.push_back(zonas[static_cast<size_t>(i)]);
    return ordem;
}

void TVistaCompra::AcionarZona(int linha, int zona) {
    const std::vector<TZonaLc> zonas = ZonasDaPecaAtual(linha);
    // zona is the 1-based number given by ZonasDaLinha; numbers outside the current zones are
    // ignored.
    if (zona < 1 || zona > static_cast<int>(zonas.size())) return;
    const TZonaLc z = zonas[static_cast<size_t>(zona - 1)];
    // The page is not checked again here; without a page ZonasDaPecaAtual returns no zones, so the
    // range check above has already returned.
    Pagina->TratarCliqueVista(z.Tipo, z.Indice);
}

// x and y are content coordinates, so callers add Rolagem to the y of a view point. Zonas is what
// the last PintarFundo collected, so hit-testing matches what was last painted.
const TZonaLc* TVistaCompra::ZonaNoPonto(int x, int y) const {
    // Zones painted later lie on top.
    for (auto z = Zonas.rbegin(); z != Zonas.rend(); ++z) {
        const TRetangulo& r = z->Retangulo;
        if (x >= r.Esquerda && x < r.Direita && y >= r.Topo && y < r.Baixo) return &*z;
    }
    return nullptr;
}

void TVistaCompra::PintarFundo(QPainter& p) {
    using namespace uvistacompra;
    // Zones are cleared before the page check, so with no page there is nothing left to hit.
    Zonas.clear();
    if (!Pagina) return;
    AtualizarGeometria();
    const int topo = Rolagem();
    const int baixo = Rolagem() + height();
    p.save();
    p.translate(0, -Rolagem());
    // The cards behind the rows; an edge far out of sight is pulled in just past the band, so
    // a card thousands of rows long costs what its visible part does.
    for (const TRetangulo& c : FGeometria.Cartoes) {
        if (c.Baixo <= topo || c.Topo >= baixo) continue;
        // A card edge more than 40 px out of view is pulled to 40 px past the band, far enough
        // that its rounded corners and outline stay hidden.
        const TRetangulo visivel{c.Esquerda, std::max(c.Topo, topo - 40), c.Direita,
                                 std::min(c.Baixo, baixo + 40)};
        RetanguloRedondo(p, visivel, 28, Cor(paleta::Branco), Cor(paleta::LinhaAzul));
    }
    p.restore();
    // The zones of the pieces in view, in the order their rows are painted.
    const auto [primeira, fim] = PecasNaFaixa(FGeometria, topo, baixo);
    // Only pieces in view add zones, so clicks and hover reach nothing outside the visible band.
    for (std::size_t k = primeira; k < fim; ++k)
        ZonasDaPeca(FGeometria, FGeometria.Pecas[k], *Pagina, Zonas);
}

void TVistaCompra::PintarFrente(QPainter& p) {
    using namespace uvistacompra;
    TRetangulo barra;
    // The bar is drawn last, over the rows, as an inclusive rectangle with 3 px corners.
    if (RetanguloBarra(barra))
        DesenharRetanguloArredondado(
            p, {barra.Esquerda, barra.Topo, barra.Direita - 1, barra.Baixo - 1}, 3,
            Cor(paleta::BarraRolagem), clNone, 0);
    // A position left past the end (the content shrank) is brought back after this paint.
    if (Rolagem() > std::max(0, AlturaConteudo() - height()) && !FAjustePendente) {
        FAjustePendente = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                FAjustePendente = false;
                DefinirRolagem(Rolagem());
            },
            Qt::QueuedConnection);
    }
}

void TVistaCompra::resizeEvent(QResizeEvent* evento) {
    QWidget::resizeEvent(evento);
}

void TVistaCompra::mousePressEvent(QMouseEvent* evento) {
    // Only the left button acts on press; other buttons do nothing.
    if (evento->button() != Qt::LeftButton) return;
    const QPoint pos = evento->position().toPoint();
    TRetangulo barra;
    // When a bar exists, a press in the rightmost 14 px starts a drag, recording where it began
    // and the scroll position at that moment, and no zone click happens.
    if (RetanguloBarra(barra) && pos.x() >= width() - 14) {
        Arrastando = true;
        ArrasteY = pos.y();
        ArrasteRolagem = Rolagem();
        return;
    }
    // The press position is moved into content coordinates to match the zones' rectangles.
    const TZonaLc* zona = ZonaNoPonto(pos.x(), pos.y() + Rolagem());
    if (zona && Pagina) {
        const int tipo = zona->Tipo;
        const int indice = zona->Indice;
        // Type and index are copied before the page handles the click.
        Pagina->TratarCliqueVista(tipo, indice);
    }
}

void TVistaCompra::keyPressEvent(QKeyEvent* evento) {
    // The geometry is refreshed so the base class's row navigation sees the current layout.
    AtualizarGeometria();
    TListaLinhas::keyPressEvent(evento);
}

void TVistaCompra::mouseMoveEvent(QMouseEvent* evento) {
    const QPoint pos = evento->position().toPoint();
    if (Arrastando) {
        TRetangulo barra;
        if (RetanguloBarra(barra)) {
            // Maps thumb pixels to content pixels over the free track length; for example, a 400
            // px view with 1600 px of content and a 98 px thumb turns 10 px of drag into round(10
            // × 1200 / 302) = 40 px of scroll.
            const double passo = double(pos.y() - ArrasteY) * (AlturaConteudo() - height()) /
                                 std::max(1, height() - barra.Altura());
            DefinirRolagem(ArrasteRolagem + static_cast<int>(ArredondarInteiro(passo)));
        }
        // While dragging, hover is not updated.
        return;
    }
    const TZonaLc* zona = ZonaNoPonto(pos.x(), pos.y() + Rolagem());
    const int tipo = zona ? zona->Tipo : 0;
    const int indice = zona ? zona->Indice : -1;
    // A repaint and cursor change happen only when the hovered zone changes, so moving inside one
    // zone costs nothing.
    if (tipo == SobreTipo && indice == SobreIndice) return;
    SobreTipo = tipo;
    SobreIndice = indice;
    setCursor(zona ? Qt::PointingHandCursor : Qt::ArrowCursor);
    update();
}

void TVistaCompra::mouseReleaseEvent(QMouseEvent*) {
    Arrastando = false;
}

void TVistaCompra::leaveEvent(QEvent*) {
    // Leaving the control clears the hover to the same "none" values mouseMoveEvent uses.
    SobreTipo = 0;
    SobreIndice = -1;
    update();
}

void TVistaCompra::wheelEvent(QWheelEvent* evento) {
    // FRoda gives whole notches from the wheel's angle deltas; each notch scrolls 72 px, and a
    // positive delta (wheel away from the user) moves toward the top.
    const int entalhes = FRoda.Somar(evento->angleDelta().y());
    if (entalhes != 0) DefinirRolagem(Rolagem() - entalhes * 72);
    // The event is accepted even when no whole notch was reached.
    evento->accept();
}

}  // namespace ov
