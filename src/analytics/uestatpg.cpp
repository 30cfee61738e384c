/*
 * Paints the statistics page as one tall sheet: summary cards, a payment-forms block and a
 * daily-movement block, then a fixed list of titled sections, plus a side drawer that ranks one
 * category's products. Figures arrive either from a background load (LerCarga builds a
 * TCargaEstat, AplicarCarga merges it) or from direct reads when the user steps through months or
 * days; every apply reports whether anything changed, so the layout is redone only then. A
 * measuring pass, while MedindoFolha is set, records block and section heights, their click
 * targets and the tables' column widths, and later painting passes at the same width reuse them,
 * skipping rows outside the clip. Click targets are integer ids added while painting and
 * dispatched by AoClicarAlvo, so the id ranges painted here and the ranges handled there must stay
 * in step.
 */
#include "analytics/uestatpg.h"

#include "core/uapi.h"
#include "core/uentregatrabalho.h"
#include "core/unumeros.h"
#include "core/uprod.h"
#include "widgets/ucalendario.h"
#include "widgets/ucombo.h"
#include "widgets/ucursorespera.h"
#include "widgets/upainel.h"
#include "widgets/upainellateral.h"
#include "widgets/upaleta.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace ov {

namespace uestatpg {

// Text and border colours shared by the painters below; kVermelho also marks today's bar, outgoing
// quantities and error text, and kVerde the incoming quantities.
constexpr unsigned kTextoForte = 0x182620;
constexpr unsigned kTextoSecundario = 0x46534B;
constexpr unsigned kBorda = 0xCDD4CD;
constexpr unsigned kVermelho = paleta::VermelhoForte;
constexpr unsigned kVerde = paleta::VerdeForte;
// The click target of "Tentar de novo" after a failed first load.
constexpr int kAlvoTentarEstat = 300;

// Height of one line in the painter's current font, so it depends on the UsarFonte call made just
// before it.
int AlturaLinhaEstat(QPainter& p) {
    return QFontMetrics(p.font()).height();
}
// Width of t in the painter's current font; callers set the font first, as with AlturaLinhaEstat.
int LarguraTextoEstat(QPainter& p, const QString& t) {
    return QFontMetrics(p.font()).horizontalAdvance(t);
}

// Whether a row between topo and baixo has nothing to paint: while measuring (rows have fixed
// heights) or outside the part of the content the painter is clipped to.
bool LinhaInvisivel(QPainter& p, int topo, int baixo) {
    // Nothing is painted while measuring, so every row counts as invisible; callers that skip such
    // rows must still advance y by the row's fixed height so the measured layout stays the same.
    if (MedindoFolha) return true;
    if (!p.hasClipping()) return false;
    const QRect r = p.clipBoundingRect().toAlignedRect();
    // QRect::bottom() is the last pixel inside the clip, so a row that starts on it still counts
    // as visible, while a row that ends exactly at r.top() does not.
    return baixo <= r.top() || topo > r.bottom();
}

// Money text for cards, tables and rankings, all through the one shared formatter.
QString Dinheiro(double v) {
    return ParaQString(FormatarReaisFolha(v));
}

QString TextoS(const std::string& s) {
    return ParaQString(s);
}

// Month names indexed by the civil month minus one; TextoMesAno checks the range before indexing.
const char* const kMeses[12] = {"Janeiro",  "Fevereiro", "Março",    "Abril",
                                "Maio",     "Junho",     "Julho",    "Agosto",
                                "Setembro", "Outubro",   "Novembro", "Dezembro"};

// Drops the day and the time and returns the first day of the same month. mesFormas is kept in
// this form, so comparisons such as mesFormas < PrimeiroDoMes(today) compare whole months.
TDateTime PrimeiroDoMes(TDateTime d) {
    const TDataHoraCivil c = DecodificarDataHora(d);
    TDateTime r = 0;
    CodificarData(c.Ano, c.Mes, 1, r);
    return r;
}

TDateTime SomarMeses(TDateTime primeiro, int delta) {
    const TDataHoraCivil c = DecodificarDataHora(primeiro);
    // Counting months from year zero lets delta cross year boundaries: January of year Y with
    // delta -1 gives m = Y*12 - 1, which decodes to year Y-1, month 11 + 1 = 12.
    int m = c.Ano * 12 + (c.Mes - 1) + delta;
    TDateTime r = 0;
    CodificarData(m / 12, m % 12 + 1, 1, r);
    return r;
}

// The period labels in index order 0 to 3. The same indexes select maisVendidos, categorias and
// lucro, and the pill ids 100 to 103 and 110 to 113.
QStringList PeriodosMaisVendidos() {
    return {QStringLiteral("Hoje"), QStringLiteral("Este mês"), QStringLiteral("Este ano"),
            QStringLiteral("Total")};
}

}  // namespace uestatpg

using namespace uestatpg;

// ---- pure geometry ----

int ColunasCartoesEstat(int largura, int n) {
    // Each card needs 190 px plus a 14 px gap; adding one gap to the width lets the last card go
    // without one. For example a width of 1000 gives 1014 / 204 = 4 columns, cut to n when fewer
    // cards exist and never below 1 on a narrow sheet.
    int c = (largura + 14) / 204;
    c = std::min(c, n);
    return std::max(c, 1);
}

std::vector<TRetangulo> RetangulosCartoesEstat(int x, int largura, int y, int n, int alturaCartao) {
    const int c = ColunasCartoesEstat(largura, n);
    // Card width after removing the c - 1 gaps: width 1001 with 3 columns gives (1001 - 42 + 14) /
    // 3 = 324.
    const int cw = (largura - 14 * c + 14) / c;
    std::vector<TRetangulo> r;
    r.reserve(static_cast<std::size_t>(std::max(n, 0)));
    for (int i = 0; i < n; ++i) {
        const int col = i % c;
        const int lin = i / c;
        const int esq = x + col * (cw + 14);
        const int topo = y + lin * (alturaCartao + 14);
        // The last column stretches to the right edge, so the remainder of the division does not
        // leave a ragged margin: with width 1001 and 3 columns the third card runs to 1001 instead
        // of 1000.
        const int dir = col == c - 1 ? x + largura : esq + cw;
        r.push_back({esq, topo, dir, topo + alturaCartao});
    }
    return r;
}

int AlturaGradeCartoesEstat(int n, int colunas, int alturaCartao) {
    // With no cards the result is -14, which is the general formula for zero rows. colunas must be
    // at least 1, as ColunasCartoesEstat guarantees, or the division below fails.
    if (n <= 0) return -14;
    const int linhas = (n + colunas - 1) / colunas;
    // Rows are rounded up: 5 cards in 3 columns with 120 px cards gives 2 rows, 2 * 134 - 14 = 254
    // px.
    return linhas * (alturaCartao + 14) - 14;
}

// Fits natural column widths to a width. When they are too wide only the first column shrinks, and
// never below 120 px, so the total can stay wider than largura. When there is room to spare it is
// shared in proportion: naturals {200, 100, 100} in 600 px become {300, 150, 150}. Integer
// division can leave a few pixels unassigned.
std::vector<int> LargurasColunasEstat(const std::vector<int>& naturais, int largura) {
    std::vector<int> r = naturais;
    if (r.empty()) return r;
    int s = 0;
    for (int v : r)
        s += v;
    if (largura < s) {
        r[0] = std::max(r[0] + largura - s, 120);
    } else {
        // Guards the proportional share against dividing by zero when every natural width is 0.
        const int base = std::max(s, 1);
        for (int& v : r)
            v += (largura - s) * v / base;
    }
    return r;
}

// Rows are 46 px under a 42 px header; an empty table keeps 130 px, the header plus the 88 px in
// which DesenharTabela centres the empty message.
int AlturaTabelaEstat(int linhas) {
    return linhas > 0 ? linhas * 46 + 42 : 130;
}

std::vector<TGeometriaBarra> GeometriaBarrasEstat(int x, int largura, int y,
                                                  const TBarrasEst& barras) {
    std::vector<TGeometriaBarra> r;
    const int n = static_cast<int>(barras.size());
    if (n == 0) return r;
    // The scale starts at 1, so a series of zeros never divides by zero and totals below 1 stay
    // short instead of filling the chart.
    double escala = 1;
    for (const auto& b : barras)
        escala = std::max(escala, b.total);
    // The width is split into n equal slots with 10 px between them; each bar is at most 34 px
    // wide and centred in its slot. With 7 bars in 700 px a slot is (700 - 60) / 7 = 91 px and a
    // bar starts 28 px into it.
    const int slot = (largura - (n - 1) * 10) / n;
    const int base = y + 160;
    const int bw = std::min(slot, 34);
    // The tallest bar is 142 px, and every bar, zero or negative ones included, is at least
    // lround(5.68) = 6 px high, so an empty day still shows a stub. A total of 50 against a
    // maximum of 200 gives lround(35.5) = 36 px.
    const int minimo = static_cast<int>(std::lround(142 * 0.04));
    for (int i = 0; i < n; ++i) {
        const int esq = x + i * (slot + 10) + (slot - bw) / 2;
        int h =
            static_cast<int>(std::lround(barras[static_cast<std::size_t>(i)].total / escala * 142));
        h = std::max(h, minimo);
        // CentroSlot is the middle of the whole slot, where DesenharBarras centres the value and
        // the label.
        r.push_back({{esq, base - h, esq + bw, base}, x + i * (slot + 10) + slot / 2});
    }
    return r;
}

// Colour of highlighted card values and of a table's highlighted column.
QColor CorDestaque() {
    return CorRGB(0x1D78AD);
}

QString TextoNomeTotal(const TNomeTotal& n) {
    // A dash when the statistics name no one for that card.
    return n.tem ? ParaQString(n.nome) : QStringLiteral("—");
}

std::string FormatarQuantidadeMov(double valor) {
    // Whole numbers print as integers, so 12.0 shows as "12". The 1e15 bound keeps the cast to
    // long long in range; fractions, infinities and NaN go to FormatarDecimal with three places,
    // as 0.776 kg does.
    if (std::isfinite(valor) && valor == std::trunc(valor) && std::fabs(valor) < 1e15)
        return std::to_string(static_cast<long long>(valor));
    return FormatarDecimal(valor, 3);
}

// The catalogue's answer wins for names it knows. Names it leaves out fall back to the quantities:
// any fractional amount marks the row as weighed, so 2.5 means kilograms, while 3 is counted in
// units.
bool LinhaMovPesada(const TMovLinha& linha, const TPesoPorNome& catalogo) {
    const auto achou = catalogo.find(linha.nome);
    if (achou != catalogo.end()) return achou->second;
    const auto fracao = [](double v) { return std::isfinite(v) && v != std::trunc(v); };
    return fracao(linha.entrou) || fracao(linha.saiu) || fracao(linha.estoque);
}

TSomaMov SomarMovimento(const std::vector<TMovLinha>& linhas, const TPesoPorNome& catalogo,
                        bool saida) {
    TSomaMov s;
    for (const TMovLinha& l : linhas)
        (LinhaMovPesada(l, catalogo) ? s.Quilos : s.Unidades) += saida ? l.saiu : l.entrou;
    // Rounding to thousandths removes floating residue, so 0.1 + 0.2 reads 0.3 and 1.5 + 1.5
    // prints "3" rather than a three-place fraction.
    s.Unidades = std::round(s.Unidades * 1000) / 1000;
    s.Quilos = std::round(s.Quilos * 1000) / 1000;
    return s;
}

QString TextoSomaMov(const TSomaMov& soma) {
    QStringList partes;
    if (soma.Unidades != 0)
        partes << ParaQString(FormatarQuantidadeMov(soma.Unidades)) + QStringLiteral(" un");
    if (soma.Quilos != 0)
        partes << ParaQString(FormatarQuantidadeMov(soma.Quilos)) + QStringLiteral(" kg");
    // A day with neither units nor kilograms shows "0"; otherwise the non-zero parts are joined,
    // such as "106 un · 0,776 kg".
    return partes.isEmpty() ? QStringLiteral("0") : partes.join(QStringLiteral(" · "));
}

QString RotuloDiaMov(TDateTime dia, TDateTime hoje) {
    // Both dates lose their time first, so any moment of today compares equal to today; one day is
    // 1 in TDateTime, as hoje - 1 relies on.
    dia = SoData(dia);
    hoje = SoData(hoje);
    if (dia == hoje) return QStringLiteral("Hoje");
    if (dia == hoje - 1) return QStringLiteral("Ontem");
    return ParaQString(FormatarDataHora(dia, "dd/mm/yyyy"));
}

QString TextoVerMais(int linhas, bool verMais) {
    // The hidden count matches the first 10 rows shown by DesenharLinhasMovimento: 14 rows read
    // "Ver mais (4)".
    return verMais
               ? QStringLiteral("Ver menos")
               : QStringLiteral("Ver mais (") + QString::number(linhas - 10) + QStringLiteral(")");
}

QString TextoMesAno(TDateTime data, bool minusculo) {
    const TDataHoraCivil c = DecodificarDataHora(data);
    // A month outside 1 to 12 leaves the name empty instead of indexing past kMeses. The
    // lower-case form is used inside sentences such as the forms' day-by-day heading.
    QString mes = c.Mes >= 1 && c.Mes <= 12 ? QString::fromUtf8(kMeses[c.Mes - 1]) : QString();
    if (minusculo) mes = mes.toLower();
    return mes + QStringLiteral(" de ") + QString::number(c.Ano);
}

void DesenharBotaoSeta(QPainter& p, const TRetangulo& r, bool paraEsquerda, bool desabilitado) {
    // The button is only drawn, so measuring skips it; it adds no height and its caller registers
    // the target.
    if (MedindoFolha) return;
    QColor fundo = CorRGB(paleta::AzulSelecao);
    QColor traco = CorRGB(paleta::Azul);
    // A disabled button keeps its shape and only fades both colours, so the row's layout does not
    // move.
    if (desabilitado) {
        fundo = ClarearCor(fundo, 0.4);
        traco = ClarearCor(traco, 0.35);
    }
    // The button is drawn on a four-times-larger white surface for smooth edges and then applied
    // onto r, so it assumes a white background beneath.
    auto sup = CriarSuperficie4x(r, CorRGB(paleta::Branco));
    QPainter& c = sup->Canvas();
    c.setRenderHint(QPainter::Antialiasing);
    c.setPen(QPen(fundo, 1));
    c.setBrush(fundo);
    c.drawEllipse(r.ParaQRect());
    const int cx = (r.Esquerda + r.Direita) / 2;
    const int cy = (r.Topo + r.Baixo) / 2;
    c.setPen(QPen(traco, 2));
    c.setBrush(Qt::NoBrush);
    // d mirrors the chevron: three points 6 px above, at and below the centre, turned left for the
    // previous button and right for the next.
    const int d = paraEsquerda ? -1 : 1;
    const QPoint pts[3] = {{cx - 3 * d, cy - 6}, {cx + 3 * d, cy}, {cx - 3 * d, cy + 6}};
    c.drawPolyline(pts, 3);
    AplicarSuperficie4x(std::move(sup), p, r);
}

// ---- the sheet ----

TFolhaEstat::TFolhaEstat(QWidget* pai)
    : TFolhaPagina(pai, QStringLiteral("Estatísticas"),
                   QStringLiteral("Visão geral de vendas e comissões"), kLarguraConteudoEstat) {
    // The page is many screens tall: only the rows in view are painted.
    DefinirPintarSoVisivel(true);
    // Both the movement day and the forms month start from the server's today; mesFormas is kept
    // as a first day so month comparisons hold.
    diaMovimento = ObterHojeServidor();
    mesFormas = PrimeiroDoMes(diaMovimento);
    // AoTerminarCarga is tied to FCarga here; it runs when the background load delivers and
    // returns early if the result is not ready.
    EntregarNaInterface(FCarga, this, [this] { AoTerminarCarga(); });
    // The product choice is a real widget floating over the painted sheet, hidden until
    // AoMudarRolagem places it over retanguloProduto.
    painelProduto = new TPainel(this);
    painelProduto->setAutoFillBackground(true);
    QPalette pal = painelProduto->palette();
    pal.setColor(QPalette::Window, CorRGB(paleta::Branco));
    painelProduto->setPalette(pal);
    painelProduto->hide();
    comboProduto = new TComboModerno(painelProduto);
    auto* lay = new QVBoxLayout(painelProduto);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(comboProduto);
    comboProduto->AoMudar = [this](TComboModerno*) { AoEscolherProduto(); };
    // A hidden widget that AoClicarAlvo moves over the date pill so the calendar opens next to it.
    ancoraCalendario = new QWidget(this);
    ancoraCalendario->hide();
    // The category drawer hosts a TFolhaCat that paints straight from this page's figures through
    // its pointer back to the page.
    painelCategoria = CriarGaveta(460);
    folhaCategoria = new TFolhaCat(this, painelCategoria->Corpo);
    auto* layCat = new QVBoxLayout(painelCategoria->Corpo);
    layCat->setContentsMargins(0, 0, 0, 0);
    layCat->addWidget(folhaCategoria);
}

TFolhaEstat::~TFolhaEstat() = default;

const TFolhaEstat::TMedidaBloco* TFolhaEstat::MedidaGuardada() {
    // Measures are handed out in the order they were recorded, each call taking the next one, so a
    // painting pass must reach the blocks and sections in the same order as the measuring pass.
    // nullptr means no usable measure, and the caller measures on the spot.
    if (FUsoMedidas != TUsoMedidas::Usar || FIndiceMedida >= FMedidas.size()) return nullptr;
    return &FMedidas[FIndiceMedida++];
}

void TFolhaEstat::DesenharSecao(QPainter& p, int x, int largura, int& y, const QString& titulo,
                                const TConteudo& conteudo) {
    if (!MedindoFolha) {
        // The card's height comes from a measuring run of the content, which also records the
        // section's click targets (or from the layout's measure of it); a section out of the
        // painted rows paints nothing more.
        int e = y + 58;
        if (const TMedidaBloco* medida = MedidaGuardada()) {
            e += medida->Altura;
            // The recorded targets are added here because, out of view, the content does not run
            // at all below.
            for (const TAlvo& alvo : medida->Alvos)
                AdicionarAlvo(alvo.R, alvo.Id);
        } else {
            // No stored measure: the content runs in a measuring scope just to get its height, and
            // FAlvosAoMedir makes RegistrarAlvo add the section's targets even though MedindoFolha
            // is set.
            TMedicaoFolha medir;
            FAlvosAoMedir = true;
            try {
                conteudo(p, x + 22, largura - 44, e);
            } catch (...) {
                // The flag is lowered before rethrowing, so a failed run does not leave later
                // measuring passes adding targets.
                FAlvosAoMedir = false;
                throw;
            }
            FAlvosAoMedir = false;
        }
        // The card spans the 58 px title band, the content and 20 px of padding. Skipping leaves y
        // where a full paint would: e + 42 equals y + 58 + height + 42.
        if (LinhaInvisivel(p, y, e + 20)) {
            y = e + 42;
            return;
        }
        DesenharCaixaArredondada(p, {x, y, x + largura, e + 20}, 16, CorRGB(paleta::Branco),
                                 CorFundo(), clNone, 0);
        // The targets were already added above, from the measure or from the measuring run, so
        // running the content again must not add them a second time.
        FSemAlvos = true;
    }
    UsarFonte(p, 16, 2, CorRGB(kTextoForte));
    EscreverTextoEsquerda(p, x + 22, y + 20, titulo);
    y += 58;
    // The layout's measuring pass records the content's height and click targets.
    TMedidaBloco* gravar =
        MedindoFolha && FUsoMedidas == TUsoMedidas::Gravar ? &FMedidas.emplace_back() : nullptr;
    const int inicio = y;
    FGravandoAlvos = gravar;
    try {
        conteudo(p, x + 22, largura - 44, y);
    } catch (...) {
        // Both flags are cleared before rethrowing so no later pass inherits them.
        FSemAlvos = false;
        FGravandoAlvos = nullptr;
        throw;
    }
    FSemAlvos = false;
    FGravandoAlvos = nullptr;
    if (gravar) gravar->Altura = y - inicio;
    y += 42;
}

// Targets that must take part in measuring go through here. When recording, a copy goes into the
// section's measure. When a painting pass reuses added targets (FSemAlvos) nothing more happens.
// During a section's on-the-spot measuring run, MedindoFolha is lowered just for the call and
// raised again, so the target is added as in a painting pass and the measuring run goes on.
void TFolhaEstat::RegistrarAlvo(const TRetangulo& r, int id) {
    if (FGravandoAlvos && MedindoFolha) FGravandoAlvos->Alvos.push_back({r, id});
    if (FSemAlvos) return;
    if (FAlvosAoMedir && MedindoFolha) {
        MedindoFolha = false;
        AdicionarAlvo(r, id);
        MedindoFolha = true;
        return;
    }
    AdicionarAlvo(r, id);
}

void TFolhaEstat::DesenharCartoes(QPainter& p, int x, int largura, int& y,
                                  const QStringList& rotulos, const QStringList& valores,
                                  const QStringList& notas, const std::vector<bool>& destaques,
                                  bool compacto, bool comBorda) {
    const int n = static_cast<int>(rotulos.size());
    if (n == 0) return;
    // Same column count as RetangulosCartoesEstat, so the note widths measured below fit the cards
    // it lays out.
    const int c = ColunasCartoesEstat(largura, n);
    const int cw = (largura - 14 * c + 14) / c;
    UsarFonte(p, 12, 0, CorRGB(kTextoSecundario));
    // The tallest wrapped note, at least 16 px, sets the height of every card so the grid rows
    // line up.
    int hn = 16;
    for (const auto& nota : notas)
        hn = std::max(hn, MedirAlturaTextoQuebrado(p, nota, cw - 40));
    // A compact card keeps 88 px above its note and a full one 96 px: a single-line compact card
    // is 104 px tall.
    const int ch = hn + (compacto ? 88 : 96);
    const auto rets = RetangulosCartoesEstat(x, largura, y, n, ch);
    for (int i = 0; i < n; ++i) {
        const TRetangulo& r = rets[static_cast<std::size_t>(i)];
        if (comBorda)
            DesenharCaixaArredondada(p, r, 16, CorRGB(paleta::Branco), CorRGB(paleta::Branco),
                                     CorRGB(kBorda), 1);
        else
            DesenharCaixaArredondada(p, r, 16, CorRGB(paleta::Branco), CorFundo(), clNone, 0);
        const int lw = r.Largura() - 40;
        UsarFonte(p, 12, 1, CorRGB(kTextoSecundario));
        EscreverTextoEsquerda(p, r.Esquerda + 20, r.Topo + 18, CortarTexto(p, rotulos[i], lw));
        // destaques, valores and notas may be shorter than rotulos; a missing entry means no
        // highlight, an empty value or no note.
        const bool destaque = i < static_cast<int>(destaques.size()) && destaques[i];
        UsarFonte(p, compacto ? 17 : 25, 1, destaque ? CorDestaque() : CorRGB(kTextoForte));
        EscreverTextoEsquerda(p, r.Esquerda + 20, r.Topo + 40,
                              CortarTexto(p, i < valores.size() ? valores[i] : QString(), lw));
        UsarFonte(p, 12, 0, CorRGB(kTextoSecundario));
        const int topoNota = r.Topo + (compacto ? 72 : 80);
        if (i < notas.size())
            EscreverTextoQuebrado(p, {r.Esquerda + 20, topoNota, r.Direita - 20, r.Baixo}, notas[i],
                                  false);
    }
    // The grid height carries no trailing gap; callers add their own spacing.
    y += AlturaGradeCartoesEstat(n, c, ch);
}

void TFolhaEstat::DesenharTabela(QPainter& p, int x, int largura, int& y,
                                 const QStringList& cabecalhos, const TGrade& celulas,
                                 int colunaDestaque, const QString& vazio) {
    const int nc = static_cast<int>(cabecalhos.size());
    auto fonteCelula = [&](int col) {
        if (col == colunaDestaque)
            UsarFonte(p, 14, 2, CorDestaque());
        else
            UsarFonte(p, 14, col == 0 ? 1 : 0, CorRGB(kTextoForte));
    };
    // Natural widths: every text is measured once per layout (the painting passes and the
    // slices painted while scrolling reuse them), each font set once per column.
    std::vector<int>& naturais = FLargurasTabelas[{x, y}];
    // A size that differs from the header count means this table has not been measured since the
    // cache was cleared.
    if (naturais.size() != static_cast<std::size_t>(nc)) {
        naturais.assign(static_cast<std::size_t>(nc), 0);
        UsarFonte(p, 11, 1, CorRGB(kTextoSecundario));
        for (int c = 0; c < nc; ++c)
            naturais[static_cast<std::size_t>(c)] =
                LarguraTextoEstat(p, cabecalhos[c].toUpper()) + 32;
        for (int c = 0; c < nc; ++c) {
            fonteCelula(c);
            const QFontMetrics fm(p.font());
            int& m = naturais[static_cast<std::size_t>(c)];
            // A row may have fewer cells than headers; the missing cells are skipped here and when
            // painting.
            for (const auto& linha : celulas)
                if (c < static_cast<int>(linha.size()))
                    m = std::max(m, fm.horizontalAdvance(linha[static_cast<std::size_t>(c)]) + 32);
        }
    }
    const auto larguras = LargurasColunasEstat(naturais, largura);
    const int linhas = static_cast<int>(celulas.size());
    const int fim = y + AlturaTabelaEstat(linhas);
    DesenharCaixaArredondada(p, {x, y, x + largura, fim}, 16, CorRGB(paleta::Branco),
                             CorRGB(paleta::Branco), CorRGB(kBorda), 1);
    // The header band is a pale rounded box 58 px tall whose lower 16 px are painted white again,
    // so only its top corners look rounded and the band reads 42 px tall.
    DesenharCaixaArredondada(p, {x + 1, y + 1, x + largura - 1, y + 58}, 15,
                             CorRGB(paleta::AzulPalido), CorRGB(paleta::Branco), clNone, 0);
    if (!MedindoFolha) p.fillRect(QRect(x + 1, y + 42, largura - 2, 16), CorRGB(paleta::Branco));
    UsarFonte(p, 11, 1, CorRGB(kTextoSecundario));
    int cx = x;
    const int hl = AlturaLinhaEstat(p);
    for (int c = 0; c < nc; ++c) {
        // Header text is centred in the 42 px band and starts 16 px into its column.
        EscreverTextoEsquerda(p, cx + 16, y + (42 - hl) / 2, cabecalhos[c].toUpper());
        cx += larguras[static_cast<std::size_t>(c)];
    }
    y += 42;
    if (linhas == 0) {
        UsarFonte(p, 14, 0, CorRGB(kTextoSecundario));
        // The empty message is centred in the 88 px that AlturaTabelaEstat keeps below the header.
        EscreverTextoCentro(p, x + largura / 2, y + (88 - AlturaLinhaEstat(p)) / 2, vazio);
        y = fim;
        return;
    }
    // Rows have a fixed height: only those in view are painted.
    int primeira = 0;
    int ultima = -1;
    if (!LinhaInvisivel(p, y, fim)) {
        if (p.hasClipping()) {
            const QRect r = p.clipBoundingRect().toAlignedRect();
            // Row indexes follow from the clip with the fixed 46 px height: a clip starting 100 px
            // below the header begins at row 2. A clip above the rows gives a negative index,
            // clamped to 0, and one ending above them gives ultima < 0, so nothing is drawn.
            primeira = std::max(0, (r.top() - y) / 46);
            ultima = std::min(linhas - 1, (r.bottom() - y) / 46);
        } else {
            // Without a clip every row is drawn. When the table is invisible, and always while
            // measuring, ultima stays -1 and no row is drawn, since the height is already fixed.
            ultima = linhas - 1;
        }
    }
    p.setPen(CorRGB(kBorda));
    // One separator sits on the top edge of each painted row.
    for (int i = primeira; i <= ultima; ++i)
        p.drawLine(x + 1, y + i * 46, x + largura - 2, y + i * 46);
    cx = x;
    // Columns in the outer loop set each font once for all visible rows rather than once per cell.
    for (int c = 0; c < nc && ultima >= primeira; ++c) {
        fonteCelula(c);
        const int hc = AlturaLinhaEstat(p);
        const int lc = larguras[static_cast<std::size_t>(c)];
        for (int i = primeira; i <= ultima; ++i) {
            const auto& linha = celulas[static_cast<std::size_t>(i)];
            if (c >= static_cast<int>(linha.size())) continue;
            EscreverTextoEsquerda(p, cx + 16, y + i * 46 + (46 - hc) / 2,
                                  CortarTexto(p, linha[static_cast<std::size_t>(c)], lc - 32));
        }
        cx += lc;
    }
    y = fim;
}

void TFolhaEstat::DesenharPilulas(QPainter& p, int x, int& y, const QStringList& legendas,
                                  int selecionada, int primeiroId) {
    int px = x;
    for (int i = 0; i < legendas.size(); ++i) {
        UsarFonte(p, 14, 1, CorRGB(kTextoForte));
        const int tw = LarguraTextoEstat(p, legendas[i]);
        const TRetangulo r{px, y, px + LarguraPilulaEstat(tw), y + 36};
        const bool sel = i == selecionada;
        DesenharPilulaComBorda(p, r, legendas[i], CorRGB(sel ? paleta::Azul : paleta::AzulSelecao),
                               CorRGB(sel ? paleta::Branco : paleta::Azul), CorRGB(paleta::Branco),
                               14, clNone);
        // Targets go through RegistrarAlvo so they are recorded with the section and stay
        // clickable when the section is later skipped by the painting passes.
        RegistrarAlvo(r, primeiroId + i);
        // The next pill starts tw + 40 px to the right of this one's left edge.
        px += tw + 40;
    }
    // The pill row is 36 px high plus a 14 px gap.
    y += 50;
}

void TFolhaEstat::DesenharBarras(QPainter& p, int x, int largura, int& y,
                                 const TBarrasEst& barras) {
    const auto geo = GeometriaBarrasEstat(x, largura, y, barras);
    // Same base as GeometriaBarrasEstat uses: 160 px below y.
    const int base = y + 160;
    UsarFonte(p, 11, 0, CorRGB(kTextoSecundario));
    const int hl = AlturaLinhaEstat(p);
    for (std::size_t i = 0; i < geo.size(); ++i) {
        const TRetangulo& b = geo[i].Barra;
        // Bars marked as today use the red colour, all others blue.
        const QColor cor = CorRGB(barras[i].isToday ? kVermelho : paleta::Azul);
        if (!MedindoFolha) {
            // The bar is drawn on a supersampled white surface that runs from its top to 3 px
            // below the base, the area its shapes cover.
            const TRetangulo area{b.Esquerda, b.Topo, b.Direita, base + 3};
            auto sup = CriarSuperficie4x(area, CorRGB(paleta::Branco));
            QPainter& c = sup->Canvas();
            c.setRenderHint(QPainter::Antialiasing);
            c.setPen(cor);
            c.setBrush(cor);
            const int h = b.Altura();
            // Short bars, such as the 6 px minimum, become a fully rounded pill. Taller bars
            // combine three overlapping shapes: a radius-6 rectangle, a radius-3 rectangle over
            // the last 12 px and a plain middle fill.
            if (h < 10) {
                c.drawRoundedRect(b.ParaQRect(), h / 2.0, h / 2.0);
            } else {
                c.drawRoundedRect(QRect(b.Esquerda, b.Topo, b.Largura(), h + 3), 6, 6);
                c.drawRoundedRect(QRect(b.Esquerda, base - 12, b.Largura(), 12), 3, 3);
                c.drawRect(QRect(b.Esquerda, b.Topo + 6, b.Largura(), h - 9));
            }
            AplicarSuperficie4x(std::move(sup), p, area);
        }
        UsarFonte(p, 11, 0, CorRGB(kTextoSecundario));
        const double total = barras[i].total;
        // Labels show the rounded whole figure; a positive total that rounds to 0, such as 0.4,
        // still shows "0", and zero or negative totals show no label.
        if (total > 0 && std::lround(total) > 0)
            EscreverTextoCentro(p, geo[i].CentroSlot, base - b.Altura() - hl - 6,
                                ParaQString(FormatarInteiro(std::llround(total))));
        else if (total > 0)
            EscreverTextoCentro(p, geo[i].CentroSlot, base - b.Altura() - hl - 6,
                                QStringLiteral("0"));
        // The bar's label sits 4 px under the base.
        EscreverTextoCentro(p, geo[i].CentroSlot, base + 4, TextoS(barras[i].label));
    }
    // The chart takes 180 px: 160 to the base plus 20 for the labels below it.
    y += 180;
}

void TFolhaEstat::LinhaRanking(QPainter& p, int x, int w, int y, int posicao,
                               const TLinhaQT& linha) {
    // The row is laid out right to left: the quantity, then the amount before it, then the rank at
    // the left, and the name takes what is left.
    UsarFonte(p, 12, 0, CorRGB(kTextoSecundario));
    const QString qtd = QStringLiteral(" · ") + TextoS(linha.qtd) + QStringLiteral(" un");
    const int t1 = LarguraTextoEstat(p, qtd);
    EscreverTextoDireita(p, x + w, y + 2, qtd);
    UsarFonte(p, 14, 2, CorRGB(kTextoForte));
    const QString din = Dinheiro(linha.total);
    const int t2 = LarguraTextoEstat(p, din);
    EscreverTextoDireita(p, x + w - t1, y, din);
    UsarFonte(p, 14, 0, CorRGB(kTextoSecundario));
    const QString rank = QString::number(posicao) + QStringLiteral(". ");
    const int t3 = LarguraTextoEstat(p, rank);
    EscreverTextoEsquerda(p, x, y, rank);
    UsarFonte(p, 14, 1, CorRGB(kTextoForte));
    // The name is cut to the width left after the rank, the amount, the quantity and a 16 px gap.
    EscreverTextoEsquerda(p, x + t3, y, CortarTexto(p, TextoS(linha.nome), w - t1 - t2 - 16 - t3));
}

// Unlike DesenharSecao, a block's content runs on every pass; only its box height comes from a
// stored measure or from a measuring run. The targets of the forms and movement blocks are added
// directly while painting, so nothing needs recording for them.
void TFolhaEstat::DesenharBlocoCartao(QPainter& p, int esquerda, int largura, int& y,
                                      bool formasBloco) {
    const int topo = y;
    auto bloco = [&](int& yy) {
        if (formasBloco)
            DesenharFormas(p, esquerda + 20, yy, largura - 40);
        else
            DesenharMovimento(p, esquerda + 20, yy, largura - 40);
    };
    if (!MedindoFolha) {
        int e = topo + 20;
        // The box must be drawn before the content, so its height comes first: from the stored
        // measure, or from running the block once more inside a measuring scope.
        if (const TMedidaBloco* medida = MedidaGuardada()) {
            e += medida->Altura;
        } else {
            TMedicaoFolha medir;
            bloco(e);
        }
        DesenharCaixaArredondada(p, {esquerda, topo, esquerda + largura, e + 20}, 16,
                                 CorRGB(paleta::Branco), CorFundo(), clNone, 0);
    }
    int yy = topo + 20;
    bloco(yy);
    // Measures are appended in page order (the forms block, the movement block, then the
    // sections), the same order MedidaGuardada hands them out.
    if (MedindoFolha && FUsoMedidas == TUsoMedidas::Gravar)
        FMedidas.push_back({yy - (topo + 20), {}});
    // 44 px is the box's 20 px bottom padding plus a 24 px gap before what follows.
    y = yy + 44;
}

// ---- the sections, one painter each ----

namespace uestatpg {

QString Pedidos(int32_t n, const char* sufixo) {
    // The count and its suffix as given; callers choose a suffix with its own leading space.
    return QString::number(n) + QString::fromUtf8(sufixo);
}

QString PedidosAceitos(int32_t n) {
    // Only a count of exactly 1 takes the singular.
    return n == 1 ? QStringLiteral("1 pedido aceito")
                  : QString::number(n) + QStringLiteral(" pedidos aceitos");
}

QString NotaDestaque(const TNomeTotal& n, const QString& sem, const char* sufixo) {
    // With someone to name, the note is their total plus the suffix; otherwise the fallback text.
    return n.tem ? Dinheiro(n.total) + QString::fromUtf8(sufixo) : sem;
}

// The titled sections below the takings and movement blocks, in page order.
struct TSecaoEstat {
    // Titles and painters of the titled sections; this order is the page order and also the order
    // of the measures these sections record.
    const char* Titulo;
    // Each painter receives the card's inner x and width and advances y by its content's height.
    void (TFolhaEstat::*Pintor)(QPainter&, int x, int w, int& y);
};
constexpr TSecaoEstat kSecoesEstat[] = {
    {"Catálogo", &TFolhaEstat::DesenharCatalogo},
    {"Últimos 7 dias", &TFolhaEstat::DesenharSeteDias},
    {"Últimos 6 meses", &TFolhaEstat::DesenharSeisMeses},
    {"Clientes em destaque", &TFolhaEstat::DesenharClientes},
    {"Vendedores em destaque", &TFolhaEstat::DesenharVendedores},
    {"Produtos mais vendidos", &TFolhaEstat::DesenharMaisVendidos},
    {"Vendas por categoria", &TFolhaEstat::DesenharCategorias},
    {"Lucro por período", &TFolhaEstat::DesenharLucro},
    {"Vendedores por produto", &TFolhaEstat::DesenharVendedoresProduto},
    {"Comissões por vendedor", &TFolhaEstat::DesenharComissoes},
};

}  // namespace uestatpg

void TFolhaEstat::DesenharConteudo(QPainter& p, int largura, int& altura) {
    const TAreaFolha area = Area(largura);
    // A measuring pass of the whole sheet starts a layout: the tables measure their texts again
    // and the blocks and sections record their measures for the painting passes.
    const bool medindo = MedindoFolha;
    if (medindo) {
        FLargurasTabelas.clear();
        FMedidas.clear();
        // Stored measures count only once the pass finishes, when FLarguraMedidas is set below;
        // until then a painting pass does not use them.
        FLarguraMedidas = -1;
    }
    // A painting pass uses the stored measures only at the width they were taken at; otherwise
    // each block and section measures itself on the spot.
    FUsoMedidas = medindo                      ? TUsoMedidas::Gravar
                  : FLarguraMedidas == largura ? TUsoMedidas::Usar
                                               : TUsoMedidas::Nenhum;
    FIndiceMedida = 0;
    // The destructor resets FUsoMedidas whenever the method leaves, including the early return
    // below and any exception.
    struct TFimPasso {
        TFolhaEstat& Folha;
        ~TFimPasso() { Folha.FUsoMedidas = TUsoMedidas::Nenhum; }
    } fimPasso{*this};
    // The product choice's place is set by its section's content, which a painting pass of
    // the measured layout does not run when the section is out of view: the measure's stays.
    if (FUsoMedidas != TUsoMedidas::Usar) retanguloProduto = {};
    int y = ReservarCabecalho(area.Esquerda);
    // Before the first load, or after it failed, DesenharAntesDaCarga paints that state with a
    // retry target and sets altura itself.
    if (DesenharAntesDaCarga(p, area, y, erro, kAlvoTentarEstat, altura)) return;
    DesenharResumo(p, area.Esquerda, area.Largura, y);
    for (const TSecaoEstat& secao : kSecoesEstat)
        DesenharSecao(p, area.Esquerda, area.Largura, y, QString::fromUtf8(secao.Titulo),
                      [this, &secao](QPainter& c, int x, int w, int& yy) {
                          (this->*secao.Pintor)(c, x, w, yy);
                      });
    // 40 px of bottom margin below the last section.
    altura = y + 40;
    if (medindo) FLarguraMedidas = largura;
}

void TFolhaEstat::DesenharResumo(QPainter& p, int x, int w, int& y) {
    // The three summary cards use no border; the average-ticket card is the only one not
    // highlighted, and its note repeats the month's order count.
    DesenharCartoes(
        p, x, w, y,
        {QStringLiteral("Vendas hoje"), QStringLiteral("Vendas este mês"),
         QStringLiteral("Ticket médio (mês)")},
        {Dinheiro(estat.totalHoje), Dinheiro(estat.totalMes), Dinheiro(estat.ticketMedioMes)},
        {Pedidos(estat.pedidosHoje, " pedidos"), Pedidos(estat.pedidosMes, " pedidos"),
         Pedidos(estat.pedidosMes, " pedidos no mês")},
        {true, true, false}, false, false);
    // A 24 px gap, then the forms block before the movement block, the order their measures are
    // recorded in.
    y += 24;
    DesenharBlocoCartao(p, x, w, y, true);
    DesenharBlocoCartao(p, x, w, y, false);
}

void TFolhaEstat::DesenharCatalogo(QPainter& c, int x, int w, int& y) {
    // The first card is highlighted only while orders are waiting for acceptance.
    DesenharCartoes(
        c, x, w, y,
        {QStringLiteral("Aguardando aceite"), QStringLiteral("Vendas via catálogo (mês)"),
         QStringLiteral("Vendas via catálogo (total)"), QStringLiteral("Cancelados")},
        {QString::number(estat.pendentes), Dinheiro(estat.mesTotal), Dinheiro(estat.geralTotal),
         QString::number(estat.cancelados)},
        {estat.pendentes < 1 ? QStringLiteral("Nenhum pedido parado")
                             : QStringLiteral("Aceite em Pedidos para descontar o estoque"),
         PedidosAceitos(estat.mesQtd), PedidosAceitos(estat.geralQtd),
         estat.cancelados < 1 ? QStringLiteral("Nenhum pedido cancelado")
                              : QStringLiteral("Não contam nas vendas")},
        {estat.pendentes > 0, false, false, false}, true, true);
}

void TFolhaEstat::DesenharSeteDias(QPainter& c, int x, int w, int& y) {
    DesenharBarras(c, x, w, y, estat.dias7);
}

void TFolhaEstat::DesenharSeisMeses(QPainter& c, int x, int w, int& y) {
    DesenharBarras(c, x, w, y, estat.meses6);
}

void TFolhaEstat::DesenharClientes(QPainter& c, int x, int w, int& y) {
    DesenharCartoes(
        c, x, w, y,
        {QStringLiteral("Cliente do mês"), QStringLiteral("Cliente do ano"),
         QStringLiteral("Melhor pagador")},
        {TextoNomeTotal(estat.clienteDoMes), TextoNomeTotal(estat.clienteDoAno),
         TextoNomeTotal(estat.melhorPagador)},
        {NotaDestaque(estat.clienteDoMes, QStringLiteral("Sem compras neste mês"), ""),
         NotaDestaque(estat.clienteDoAno, QStringLiteral("Sem compras neste ano"), ""),
         NotaDestaque(estat.melhorPagador, QStringLiteral("Cadastre limites de crédito"),
                      " de crédito disponível")},
        {true, true, true}, true, true);
    // An 18 px gap between the highlight cards and the ranking table.
    y += 18;
    TGrade g;
    for (const auto& l : estat.topClientes)
        g.push_back({TextoS(l.nome), TextoS(l.qtd), Dinheiro(l.total)});
    DesenharTabela(c, x, w, y,
                   {QStringLiteral("Cliente"), QStringLiteral("Pedidos"),
                    QStringLiteral("Total gasto (geral)")},
                   g, -1, QStringLiteral("Nenhuma compra registrada ainda."));
}

void TFolhaEstat::DesenharVendedores(QPainter& c, int x, int w, int& y) {
    DesenharCartoes(
        c, x, w, y,
        {QStringLiteral("Vendedor do mês"), QStringLiteral("Vendedor do ano"),
         QStringLiteral("Melhor vendedor (geral)")},
        {TextoNomeTotal(estat.vendedorDoMes), TextoNomeTotal(estat.vendedorDoAno),
         TextoNomeTotal(estat.melhorVendedorGeral)},
        {NotaDestaque(estat.vendedorDoMes, QStringLiteral("Sem vendas neste mês"), ""),
         NotaDestaque(estat.vendedorDoAno, QStringLiteral("Sem vendas neste ano"), ""),
         NotaDestaque(estat.melhorVendedorGeral, QStringLiteral("Sem vendas registradas"), "")},
        {true, true, true}, true, true);
}

void TFolhaEstat::DesenharMaisVendidos(QPainter& c, int x, int w, int& y) {
    // The period is clamped so a stale value cannot index past the per-period arrays; the pills
    // are ids 100 to 103.
    const int pm = std::clamp(periodoMaisVendidos, 0, kPeriodosEstat - 1);
    DesenharPilulas(c, x, y, PeriodosMaisVendidos(), pm, 100);
    TGrade g;
    for (const auto& l : estat.maisVendidos[static_cast<std::size_t>(pm)])
        g.push_back({TextoS(l.nome), TextoS(l.qtd), Dinheiro(l.total)});
    DesenharTabela(c, x, w, y,
                   {QStringLiteral("Produto"), QStringLiteral("Quantidade vendida"),
                    QStringLiteral("Total vendido")},
                   g, -1, QStringLiteral("Sem vendas no período selecionado."));
}

void TFolhaEstat::DesenharCategorias(QPainter& c, int x, int w, int& y) {
    // The help wraps inside the card: on a narrow window it is two or three lines, not one line
    // running out of the card.
    UsarFonte(c, 12, 0, CorRGB(kTextoSecundario));
    const QString ajuda = QStringLiteral(
        "No mesmo período dos \"Produtos mais vendidos\" acima. A categoria "
        "que mais fatura fica em primeiro. Clique numa categoria para ver "
        "os itens mais vendidos dela.");
    // The help is measured at the full card width and painted in exactly that height.
    const int alturaAjuda = MedirAlturaTextoQuebrado(c, ajuda, w);
    EscreverTextoQuebrado(c, {x, y, x + w, y + alturaAjuda}, ajuda, false);
    // The advance is the help's height plus 32 px minus one line: two 16 px lines move y by 48.
    y += alturaAjuda + 32 - AlturaLinhaEstat(c);
    const int pm = std::clamp(periodoMaisVendidos, 0, kPeriodosEstat - 1);
    const auto& cats = estat.categorias[static_cast<std::size_t>(pm)];
    if (cats.empty()) {
        UsarFonte(c, 14, 0, CorRGB(kTextoSecundario));
        EscreverTextoCentro(c, x + w / 2, y + 30,
                            QStringLiteral("Sem vendas no período selecionado."));
        y += 80;
        return;
    }
    double soma = 0;
    for (const auto& l : cats)
        soma += l.total;
    for (std::size_t i = 0; i < cats.size(); ++i) {
        // The target covers the ranking line and the bar under it; id 1000 + i reaches
        // AbrirCategoria with index i.
        RegistrarAlvo({x, y - 4, x + w, y + 38}, 1000 + static_cast<int>(i));
        LinhaRanking(c, x, w, y, static_cast<int>(i) + 1, cats[i]);
        y += 24;
        DesenharCaixaArredondada(c, {x, y, x + w, y + 8}, 4, CorRGB(paleta::AzulPalido),
                                 CorRGB(paleta::Branco), clNone, 0);
        // Each bar shows the category's share of the period: totals of 300 and 100 give 75 % and
        // 25 %, so 300 px and 100 px of a 400 px row, never under 8 px.
        const double parte = soma > 0 ? cats[i].total / soma : 0;
        if (soma > 0 && parte > 0) {
            const int bw = std::max(static_cast<int>(std::lround(w * parte)), 8);
            DesenharCaixaArredondada(c, {x, y, x + bw, y + 8}, 4, CorRGB(paleta::Azul),
                                     CorRGB(paleta::AzulPalido), clNone, 0);
        }
        y += 22;
    }
    // Takes back part of the last row's trailing space.
    y -= 14;
}

void TFolhaEstat::DesenharLucro(QPainter& c, int x, int w, int& y) {
    // Profit has its own period, separate from the best sellers', but the same labels; its pills
    // are ids 110 to 113.
    const int pl = std::clamp(periodoLucro, 0, kPeriodosEstat - 1);
    const TLucroPer& lu = estat.lucro[static_cast<std::size_t>(pl)];
    DesenharPilulas(c, x, y, PeriodosMaisVendidos(), pl, 110);
    DesenharCartoes(
        c, x, w, y, {QStringLiteral("Receita"), QStringLiteral("Custo"), QStringLiteral("Lucro")},
        {Dinheiro(lu.receita), Dinheiro(lu.custoTotal), Dinheiro(lu.lucro)},
        {QStringLiteral("Soma dos itens vendidos"),
         QStringLiteral("Baseado no custo atual do produto"),
         lu.itensSemCusto > 0
             ? ParaQString(FormatarNumero(lu.itensSemCusto, "#,##0.###", FormatoVirgula)) +
                   QStringLiteral(" un. vendida(s) sem custo cadastrado, fora da conta")
             : QStringLiteral("Receita menos custo")},
        {false, false, true}, true, true);
    y += 18;
    TGrade g;
    for (const auto& l : lu.produtos)
        g.push_back({TextoS(l.nome), TextoS(l.quantidade), Dinheiro(l.receita),
                     l.temCusto ? Dinheiro(l.custo) : QStringLiteral("—"),
                     l.temCusto ? Dinheiro(l.lucro) : QStringLiteral("—")});
    DesenharTabela(c, x, w, y,
                   {QStringLiteral("Produto"), QStringLiteral("Quantidade"),
                    QStringLiteral("Receita"), QStringLiteral("Custo"), QStringLiteral("Lucro")},
                   g, 4, QStringLiteral("Sem vendas no período selecionado."));
}

void TFolhaEstat::DesenharVendedoresProduto(QPainter& c, int x, int w, int& y) {
    // The combo's place is stored here for AoMudarRolagem; it is only set when this content runs,
    // so a skipped section leaves the value from the measure. 54 px is the 40 px combo plus a 14
    // px gap.
    retanguloProduto = {x, y, x + std::min(w, 320), y + 40};
    y += 54;
    const std::string atual = ProdutoAtual();
    TGrade g;
    // Only the first entry for the current product is used; no match leaves the table with its
    // empty message.
    for (const auto& vp : estat.vendedoresPorProduto)
        if (vp.produto == atual) {
            for (const auto& l : vp.linhas)
                g.push_back({TextoS(l.nome), TextoS(l.qtd), Dinheiro(l.total)});
            break;
        }
    DesenharTabela(c, x, w, y,
                   {QStringLiteral("Vendedor"), QStringLiteral("Quantidade vendida"),
                    QStringLiteral("Total vendido")},
                   g, 2, QStringLiteral("Nenhuma venda registrada para este produto."));
}

void TFolhaEstat::DesenharComissoes(QPainter& c, int x, int w, int& y) {
    // Commissions have three periods, ids 120 to 122, clamped to kPeriodosComissao.
    const int pc = std::clamp(periodoComissoes, 0, kPeriodosComissao - 1);
    DesenharPilulas(c, x, y,
                    {QStringLiteral("Hoje"), QStringLiteral("Este mês"), QStringLiteral("Total")},
                    pc, 120);
    TGrade g;
    for (const auto& l : estat.comissoes[static_cast<std::size_t>(pc)])
        g.push_back({TextoS(l.nome), TextoS(l.comissaoPct), TextoS(l.pedidos), Dinheiro(l.total),
                     Dinheiro(l.comissao)});
    DesenharTabela(
        c, x, w, y,
        {QStringLiteral("Vendedor"), QStringLiteral("Comissão"), QStringLiteral("Pedidos"),
         QStringLiteral("Total vendido"), QStringLiteral("A pagar")},
        g, 4, QStringLiteral("Sem vendas no período selecionado."));
}

void TFolhaEstat::DesenharFormas(QPainter& p, int x, int& y, int w) {
    DesenharCabecalhoFormas(p, x, y, w);
    DesenharErroBloco(p, x, y, w, erroFormas);
    // The day-by-day grid appears only when the list was painted and a valid form is selected.
    if (!DesenharListaFormas(p, x, y, w)) return;
    if (formaSelecionada < 0 || formaSelecionada >= static_cast<int>(formas.formas.size())) return;
    DesenharDiasForma(p, x, y, w);
}

void TFolhaEstat::DesenharCabecalhoFormas(QPainter& p, int x, int& y, int w) {
    UsarFonte(p, 16, 2, CorRGB(kTextoForte));
    EscreverTextoEsquerda(p, x, y, QStringLiteral("Formas de pagamento"));
    UsarFonte(p, 12, 0, CorRGB(kTextoSecundario));
    EscreverTextoEsquerda(
        p, x, y + 26,
        QStringLiteral("Quanto entrou em cada forma no mês. Toque numa forma para ver dia a dia."));
    // The next button is disabled for the current month or later, and only an enabled one gets
    // target 211.
    const bool noMesAtual = !(mesFormas < PrimeiroDoMes(ObterHojeServidor()));
    const TRetangulo prox{x + w - 36, y + 2, x + w, y + 38};
    DesenharBotaoSeta(p, prox, false, noMesAtual);
    if (!noMesAtual) AdicionarAlvo(prox, 211);
    UsarFonte(p, 14, 2, CorRGB(kTextoForte));
    // The month name is centred 96 px left of the next button; the previous button sits 192 to 228
    // px to the left, leaving room for the longest name.
    EscreverTextoCentro(p, prox.Esquerda - 96, y + 2 + (36 - AlturaLinhaEstat(p)) / 2,
                        TextoMesAno(mesFormas));
    const TRetangulo ant{prox.Esquerda - 228, y + 2, prox.Esquerda - 192, y + 38};
    DesenharBotaoSeta(p, ant, true, false);
    AdicionarAlvo(ant, 210);
    // 62 px covers the title, the subtitle and the 36 px buttons.
    y += 62;
}

void TFolhaEstat::DesenharErroBloco(QPainter& p, int x, int& y, int w, const std::string& texto) {
    // No message takes no space.
    if (texto.empty()) return;
    UsarFonte(p, 13, 0, CorRGB(kVermelho));
    const QString t = ParaQString(texto);
    const int h = MedirAlturaTextoQuebrado(p, t, w);
    EscreverTextoQuebrado(p, {x, y, x + w, y + h}, t, false);
    y += h + 8;
}

bool TFolhaEstat::DesenharListaFormas(QPainter& p, int x, int& y, int w) {
    UsarFonte(p, 11, 1, CorRGB(kTextoSecundario));
    EscreverTextoEsquerda(p, x + 12, y + 6, QStringLiteral("FORMA"));
    // The count column is right-aligned 200 px from the right edge, the amount 12 px from it; the
    // rows below use the same positions.
    EscreverTextoDireita(p, x + w - 200, y + 6, QStringLiteral("VENDAS"));
    EscreverTextoDireita(p, x + w - 12, y + 6, QStringLiteral("VALOR"));
    y += 30;
    // Before the first load the list reads "Carregando…", after it an empty month reads that there
    // were no sales; either way false stops the day-by-day grid.
    if (!formasCarregadas || formas.formas.empty()) {
        UsarFonte(p, 14, 0, CorRGB(kTextoSecundario));
        EscreverTextoCentro(p, x + w / 2, y + 18,
                            formasCarregadas ? QStringLiteral("Nenhuma venda nesse mês.")
                                             : QStringLiteral("Carregando…"));
        y += 56;
        return false;
    }
    for (std::size_t i = 0; i < formas.formas.size(); ++i) {
        const TFormaLin& f = formas.formas[i];
        const TRetangulo r{x, y, x + w, y + 44};
        if (static_cast<int>(i) == formaSelecionada)
            DesenharCaixaArredondada(p, r, 12, CorRGB(paleta::AzulPalido), CorRGB(paleta::Branco),
                                     clNone, 0);
        else if (!MedindoFolha) {
            p.setPen(CorRGB(kBorda));
            p.drawLine(x, y, x + w - 1, y);
        }
        UsarFonte(p, 14, 1, CorRGB(kTextoForte));
        const int h = AlturaLinhaEstat(p);
        EscreverTextoEsquerda(p, x + 12, y + (44 - h) / 2, TextoS(f.forma));
        UsarFonte(p, 14, 0, CorRGB(kTextoSecundario));
        EscreverTextoDireita(p, x + w - 200, y + (44 - h) / 2, QString::number(f.qtd));
        UsarFonte(p, 14, 2, CorRGB(kTextoForte));
        EscreverTextoDireita(p, x + w - 12, y + (44 - h) / 2, Dinheiro(f.total));
        // Row i is target 400 + i; AoClicarAlvo handles 400 to 499, toggling the selection.
        AdicionarAlvo(r, 400 + static_cast<int>(i));
        y += 44;
    }
    // A 2 px rule above the total row, only while painting.
    if (!MedindoFolha) p.fillRect(QRect(x, y, w, 2), CorRGB(kTextoForte));
    UsarFonte(p, 14, 2, CorRGB(kTextoForte));
    const int h = AlturaLinhaEstat(p);
    EscreverTextoEsquerda(p, x + 12, y + (44 - h) / 2, QStringLiteral("TOTAL"));
    // A sale paid in two forms counts in both rows: the sum of the counts is not the month's
    // number of sales (the card above says that one), so the total row gives only the amount.
    UsarFonte(p, 15, 2, CorDestaque());
    EscreverTextoDireita(p, x + w - 12, y + (44 - AlturaLinhaEstat(p)) / 2, Dinheiro(formas.total));
    y += 44;
    return true;
}

void TFolhaEstat::DesenharDiasForma(QPainter& p, int x, int& y, int w) {
    y += 14;
    UsarFonte(p, 13, 2, CorRGB(kTextoForte));
    EscreverTextoEsquerda(p, x, y,
                          TextoS(formas.formas[static_cast<std::size_t>(formaSelecionada)].forma) +
                              QStringLiteral(" · dia a dia em ") + TextoMesAno(mesFormas, true));
    y += 28;
    // Cells are at least 170 px wide with 24 px between them: 800 px gives (800 + 24) / 194 = 4
    // columns of (800 - 72) / 4 = 182 px.
    const int c = std::max((w + 24) / 194, 1);
    const int cw = (w - (c - 1) * 24) / c;
    int k = 0;
    for (const TFormaDia& d : formas.dias) {
        // Days whose list of values is too short for this form are skipped.
        if (static_cast<int>(d.valores.size()) <= formaSelecionada) continue;
        const double v = d.valores[static_cast<std::size_t>(formaSelecionada)];
        // Amounts under half a cent either way are left out; NaN fails the comparison and is
        // skipped as well.
        if (!(std::fabs(v) > 0.004)) continue;
        const int esq = x + (k % c) * (cw + 24);
        const int topo = y + (k / c) * 32;
        // A full "yyyy-mm-dd" date shows as day/month from characters 8-9 and 5-6; a shorter
        // string shows as it is.
        const QString dia = d.dia.size() >= 10
                                ? TextoS(d.dia.substr(8, 2) + "/" + d.dia.substr(5, 2))
                                : TextoS(d.dia);
        UsarFonte(p, 13, 0, CorRGB(kTextoSecundario));
        EscreverTextoEsquerda(p, esq, topo + 7, dia);
        UsarFonte(p, 13, 1, CorRGB(kTextoForte));
        EscreverTextoDireita(p, esq + cw, topo + 7, Dinheiro(v));
        if (!MedindoFolha) {
            p.setPen(CorRGB(kBorda));
            p.drawLine(esq, topo + 31, esq + cw - 1, topo + 31);
        }
        ++k;
    }
    // Rows of 32 px, rounded up to whole rows.
    y += ((k + c - 1) / c) * 32;
    if (k == 0) {
        UsarFonte(p, 13, 0, CorRGB(kTextoSecundario));
        EscreverTextoEsquerda(p, x, y, QStringLiteral("Nada nessa forma no mês."));
        y += 24;
    }
}

void TFolhaEstat::DesenharMovimento(QPainter& p, int x, int& y, int w) {
    const TDateTime hoje = SoData(ObterHojeServidor());
    const TDateTime dia = SoData(diaMovimento);
    DesenharCabecalhoMovimento(p, x, y, w, dia, hoje);
    // The notice speaks of the record only when a load said so (a failed load says nothing).
    if (movimentoCarregado && erroMovimento.empty() && !movimento.entradaLigada)
        DesenharAvisoEntrada(p, x, y, w);
    DesenharErroBloco(p, x, y, w, erroMovimento);
    // The totals are shown only for a day with rows.
    if (!movimento.linhas.empty()) DesenharTotaisMovimento(p, x, y, w, RotuloDiaMov(dia, hoje));
    DesenharLinhasMovimento(p, x, y, w);
}

void TFolhaEstat::DesenharCabecalhoMovimento(QPainter& p, int x, int& y, int w, TDateTime dia,
                                             TDateTime hoje) {
    UsarFonte(p, 16, 2, CorRGB(kTextoForte));
    EscreverTextoEsquerda(p, x, y, QStringLiteral("Entrada e saída do dia"));
    UsarFonte(p, 12, 0, CorRGB(kTextoSecundario));
    EscreverTextoEsquerda(
        p, x, y + 26, QStringLiteral("Quanto entrou e saiu de cada produto — e quanto ainda tem."));
    // The controls are placed right to left: the next arrow, the date pill, the "Hoje" pill and
    // the previous arrow, each 6 px left of the one before.
    const TRetangulo prox{x + w - 36, y + 2, x + w, y + 38};
    // The next arrow is disabled on today, and only an enabled one gets target 203; previous
    // (200), "Hoje" (201) and the date (202) are always clickable.
    const bool semProximo = !(dia < hoje);
    DesenharBotaoSeta(p, prox, false, semProximo);
    if (!semProximo) AdicionarAlvo(prox, 203);
    UsarFonte(p, 14, 0, CorRGB(kTextoForte));
    const QString data = ParaQString(FormatarDataHora(dia, "dd/mm/yyyy"));
    const int tw = LarguraTextoEstat(p, data);
    const TRetangulo pilula{prox.Esquerda - 6 - (tw + 50), y + 2, prox.Esquerda - 6, y + 38};
    DesenharPilulaData(p, pilula, data);
    AdicionarAlvo(pilula, 202);
    UsarFonte(p, 13, 2, CorRGB(paleta::Azul));
    const int th = LarguraTextoEstat(p, QStringLiteral("Hoje"));
    const TRetangulo rHoje{pilula.Esquerda - 6 - (th + 30), y + 2, pilula.Esquerda - 6, y + 38};
    // The "Hoje" pill is filled when today is the day shown.
    const bool ehHoje = dia == hoje;
    DesenharPilulaComBorda(
        p, rHoje, QStringLiteral("Hoje"), CorRGB(ehHoje ? paleta::Azul : paleta::AzulSelecao),
        CorRGB(ehHoje ? paleta::Branco : paleta::Azul), CorRGB(paleta::Branco), 13, clNone);
    AdicionarAlvo(rHoje, 201);
    const TRetangulo ant{rHoje.Esquerda - 42, y + 2, rHoje.Esquerda - 6, y + 38};
    DesenharBotaoSeta(p, ant, true, false);
    AdicionarAlvo(ant, 200);
    y += 62;
}

void TFolhaEstat::DesenharPilulaData(QPainter& p, const TRetangulo& pilula, const QString& data) {
    DesenharCaixaArredondada(p, pilula, 18, CorRGB(paleta::AzulPalido), CorRGB(paleta::Branco),
                             clNone, 0);
    UsarFonte(p, 14, 0, CorRGB(kTextoForte));
    EscreverTextoEsquerda(p, pilula.Esquerda + 14, pilula.Topo + (36 - AlturaLinhaEstat(p)) / 2,
                          data);
    // While measuring only the pill's text runs, so retanguloData is updated by painting passes
    // alone.
    if (MedindoFolha) return;
    // The calendar icon, drawn at four times the size for its thin lines.
    const TRetangulo ic{pilula.Direita - 30, pilula.Topo + 9, pilula.Direita - 12,
                        pilula.Topo + 27};
    auto sup = CriarSuperficie4x(ic, CorRGB(paleta::AzulPalido));
    QPainter& c = sup->Canvas();
    c.setRenderHint(QPainter::Antialiasing);
    c.setPen(QPen(CorRGB(paleta::Azul), 2));
    c.setBrush(Qt::NoBrush);
    c.drawRoundedRect(QRect(ic.Esquerda + 1, ic.Topo + 3, ic.Largura() - 2, ic.Altura() - 4), 4, 4);
    c.drawLine(ic.Esquerda + 1, ic.Topo + 7, ic.Direita - 1, ic.Topo + 7);
    c.drawLine(ic.Esquerda + 5, ic.Topo + 1, ic.Esquerda + 5, ic.Topo + 4);
    c.drawLine(ic.Direita - 5, ic.Topo + 1, ic.Direita - 5, ic.Topo + 4);
    AplicarSuperficie4x(std::move(sup), p, ic);
    // AoClicarAlvo places the calendar anchor over this rectangle.
    retanguloData = pilula;
}

void TFolhaEstat::DesenharAvisoEntrada(QPainter& p, int x, int& y, int w) {
    UsarFonte(p, 12, 0, CorRGB(kVermelho));
    const QString t = QStringLiteral(
        "O registro de entrada ainda não está ativo — por enquanto aparece só o que saiu.");
    // The text wraps 12 px in from each side, in a pale red box 8 px taller above and below.
    const int h = MedirAlturaTextoQuebrado(p, t, w - 24);
    DesenharCaixaArredondada(p, {x, y, x + w, y + h + 16}, 10, CorRGB(0xFDECEC),
                             CorRGB(paleta::Branco), clNone, 0);
    UsarFonte(p, 12, 0, CorRGB(kVermelho));
    EscreverTextoQuebrado(p, {x + 12, y + 8, x + w - 12, y + 8 + h}, t, false);
    // y moves past the box (h + 16) plus a 12 px gap.
    y += h + 28;
}

void TFolhaEstat::DesenharTotaisMovimento(QPainter& p, int x, int& y, int w,
                                          const QString& rotulo) {
    // Units and kilograms are summed apart: "106 un · 0,776 kg", never "106,776".
    const TSomaMov entrou = SomarMovimento(movimento.linhas, pesoMovimento, false);
    const TSomaMov saiu = SomarMovimento(movimento.linhas, pesoMovimento, true);
    // The two boxes share the width with 8 px between them; the incoming label names the day, such
    // as "ENTROU HOJE".
    const int bw = (w - 8) / 2;
    const TRetangulo e{x, y, x + bw, y + 56};
    const TRetangulo s{x + w - bw, y, x + w, y + 56};
    DesenharCaixaArredondada(p, e, 12, CorRGB(paleta::FundoVerde), CorRGB(paleta::Branco), clNone,
                             0);
    DesenharCaixaArredondada(p, s, 12, CorRGB(paleta::AzulPalido), CorRGB(paleta::Branco), clNone,
                             0);
    UsarFonte(p, 11, 1, CorRGB(kTextoSecundario));
    EscreverTextoCentro(p, (e.Esquerda + e.Direita) / 2, y + 8,
                        (QStringLiteral("Entrou ") + rotulo).toUpper());
    EscreverTextoCentro(p, (s.Esquerda + s.Direita) / 2, y + 8, QStringLiteral("SAIU"));
    UsarFonte(p, 17, 2, CorRGB(kVerde));
    EscreverTextoCentro(p, (e.Esquerda + e.Direita) / 2, y + 26,
                        CortarTexto(p, TextoSomaMov(entrou), e.Largura() - 16));
    UsarFonte(p, 17, 2, CorRGB(kTextoForte));
    EscreverTextoCentro(p, (s.Esquerda + s.Direita) / 2, y + 26,
                        CortarTexto(p, TextoSomaMov(saiu), s.Largura() - 16));
    // A 56 px box plus a 12 px gap.
    y += 68;
}

void TFolhaEstat::DesenharLinhasMovimento(QPainter& p, int x, int& y, int w) {
    const auto& linhas = movimento.linhas;
    UsarFonte(p, 11, 1, CorRGB(kTextoSecundario));
    EscreverTextoEsquerda(p, x, y + 6, QStringLiteral("PRODUTO"));
    EscreverTextoDireita(p, x + w - 230, y + 6, QStringLiteral("ENTROU"));
    EscreverTextoDireita(p, x + w - 130, y + 6, QStringLiteral("SAIU"));
    EscreverTextoDireita(p, x + w, y + 6, QStringLiteral("EM ESTOQUE"));
    y += 30;
    // Before the first load the list reads "Carregando…"; a loaded day with no rows says so.
    if (!movimentoCarregado || linhas.empty()) {
        UsarFonte(p, 14, 0, CorRGB(kTextoSecundario));
        EscreverTextoCentro(p, x + w / 2, y + 18,
                            movimentoCarregado ? QStringLiteral("Nenhum movimento nesse dia.")
                                               : QStringLiteral("Carregando…"));
        y += 56;
        return;
    }
    // Only the first 10 rows unless the list is expanded; the toggle below flips verMais through
    // target 204.
    const std::size_t mostrar = verMais ? linhas.size() : std::min<std::size_t>(linhas.size(), 10);
    for (std::size_t i = 0; i < mostrar; ++i) {
        const TMovLinha& l = linhas[i];
        // Rows out of view are not painted but still advance y by their 40 px, so the list's
        // height is the same on every pass.
        if (LinhaInvisivel(p, y, y + 40)) {
            y += 40;
            continue;
        }
        p.setPen(CorRGB(kBorda));
        p.drawLine(x, y, x + w - 1, y);
        UsarFonte(p, 14, 0, CorRGB(kTextoForte));
        // The name gets the width left of the three numeric columns, which use the last 360 px.
        EscreverTextoEsquerda(p, x, y + 10, CortarTexto(p, TextoS(l.nome), w - 360));
        UsarFonte(p, 14, 1, CorRGB(kVerde));
        EscreverTextoDireita(
            p, x + w - 230, y + 10,
            l.entrou > 0 ? QStringLiteral("+") + ParaQString(FormatarQuantidadeMov(l.entrou))
                         : QStringLiteral("—"));
        UsarFonte(p, 14, 1, CorRGB(kVermelho));
        EscreverTextoDireita(p, x + w - 130, y + 10,
                             l.saiu > 0
                                 ? QStringLiteral("−") + ParaQString(FormatarQuantidadeMov(l.saiu))
                                 : QStringLiteral("—"));
        UsarFonte(p, 14, 1, CorRGB(kTextoForte));
        EscreverTextoDireita(p, x + w, y + 10, ParaQString(FormatarQuantidadeMov(l.estoque)));
        y += 40;
    }
    // The toggle appears only when more than 10 rows exist, centred under the list.
    if (linhas.size() > 10) {
        y += 12;
        UsarFonte(p, 13, 2, CorRGB(paleta::Azul));
        const QString t = TextoVerMais(static_cast<int>(linhas.size()), verMais);
        const int lw = LarguraTextoEstat(p, t) + 40;
        const TRetangulo r{x + (w - lw) / 2, y, x + (w - lw) / 2 + lw, y + 38};
        DesenharPilulaComBorda(p, r, t, CorRGB(paleta::AzulSelecao), CorRGB(paleta::Azul),
                               CorRGB(paleta::Branco), 13, clNone);
        AdicionarAlvo(r, 204);
        y += 38;
    }
}

// ---- loads ----

// A show never waits for the figures: the load runs on a worker and the sheet keeps painting
// what it has (the loading state the first time) until the load ends.
TFolhaEstat::TCargaEstat TFolhaEstat::LerCarga(const std::stop_token& parar, TDateTime mes,
                                               TDateTime dia, std::string empresa) {
    TCargaEstat c;
    c.Mes = mes;
    c.Dia = dia;
    c.Empresa = std::move(empresa);
    // The statistics are read first; ComPainel false leaves their error in Erro.
    c.ComPainel = CarregarEstatisticas(c.Estat, c.Erro);
    // Each part runs whatever the other found.
    if (parar.stop_requested()) return c;
    // A failed forms read keeps its message and empties the forms, so AplicarCarga shows the error
    // with no rows.
    if (!CarregarFormasMes(FormatarDataHora(mes, "yyyy-mm"), c.Formas, c.ErroFormas))
        c.Formas = TFormasMes{};
    // A stop between reads returns what was read so far, with the remaining parts left empty.
    if (parar.stop_requested()) return c;
    if (!CarregarMovimentoDia(FormatarDataHora(dia, "yyyy-mm-dd"), c.Movimento, c.ErroMovimento))
        c.Movimento = TMovDia{};
    return c;
}

void TFolhaEstat::CarregarAoFundo() {
    // Only one load runs at a time; a call while one is running starts nothing.
    if (FCarga.EmAndamento()) return;
    // The month, day and company are taken by value here, so the worker reads no member of the
    // sheet.
    FCarga.Iniciar([mes = mesFormas, dia = SoData(diaMovimento),
                    empresa = EmpresaId()](std::stop_token parar) {
        // The sheet going away stops the job: its request is cut off, not waited for.
        DefinirParadaDoFioAtual(parar);
        return LerCarga(parar, mes, dia, empresa);
    });
}

void TFolhaEstat::AoTerminarCarga() {
    // Returns when no finished result is waiting.
    if (!FCarga.Pronto()) return;
    AplicarCarga(FCarga.Pegar());
}

void TFolhaEstat::Carregar() {
    // Shows the wait cursor while the load's result is taken and applied here, instead of through
    // AoTerminarCarga.
    TCursorEspera espera;
    CarregarAoFundo();
    AplicarCarga(FCarga.Pegar());
}

void TFolhaEstat::AplicarCarga(TCargaEstat c) {
    // Figures of the company signed in before are not this one's.
    if (c.Empresa != EmpresaId()) return;
    bool mudou = false;
    if (c.ComPainel) {
        // The figures are replaced on the first load, after an error, or when they differ;
        // identical figures keep the painted page.
        if (!carregado || !erro.empty() || !(c.Estat == estat)) {
            // The category drawer lists the figures it was opened on.
            FecharPainel();
            estat = std::move(c.Estat);
            mudou = true;
        }
        carregado = true;
        erro.clear();
    } else if (erro != c.Erro) {
        erro = c.Erro;
        mudou = true;
    }
    if (mudou) {
        QStringList nomes;
        for (const auto& l : estat.produtos)
            nomes << ParaQString(l.nome);
        // The combo's items follow estat.produtos in order, which AoEscolherProduto and
        // AoMudarRolagem rely on when they map an index to a product.
        comboProduto->Items.Assign(nomes);
    }
    // A month or day chosen while the load ran was read by its own click: the load's is older.
    // The page is laid out again only when something on it changed, so a reload that brings
    // the same figures keeps the painted page.
    if (c.Mes == mesFormas) mudou = AplicarFormas(std::move(c.Formas), c.ErroFormas) || mudou;
    if (c.Dia == SoData(diaMovimento))
        mudou = AplicarMovimento(std::move(c.Movimento), c.ErroMovimento) || mudou;
    if (mudou) RefazerLayout();
}

bool TFolhaEstat::LerFormas() {
    TCursorEspera espera;
    TFormasMes novas;
    std::string msg;
    // A failed read empties the forms and keeps its message.
    if (!CarregarFormasMes(FormatarDataHora(mesFormas, "yyyy-mm"), novas, msg))
        novas = TFormasMes{};
    return AplicarFormas(std::move(novas), msg);
}

bool TFolhaEstat::AplicarFormas(TFormasMes novas, const std::string& msg) {
    const bool antes = formasCarregadas;
    const int selecionadaAntes = formaSelecionada;
    std::string erroAntes = std::move(erroFormas);
    erroFormas = msg;
    // New data always clears the selected form; clearing an existing selection counts as a change,
    // since the day-by-day grid disappears.
    formaSelecionada = -1;
    formasCarregadas = true;
    const bool mudou =
        !antes || selecionadaAntes != -1 || erroAntes != erroFormas || !(novas == formas);
    formas = std::move(novas);
    return mudou;
}

bool TFolhaEstat::LerMovimento() {
    TCursorEspera espera;
    TMovDia novo;
    std::string msg;
    if (!CarregarMovimentoDia(FormatarDataHora(diaMovimento, "yyyy-mm-dd"), novo, msg))
        novo = TMovDia{};
    return AplicarMovimento(std::move(novo), msg);
}

bool TFolhaEstat::AplicarMovimento(TMovDia novo, const std::string& msg) {
    const bool antes = movimentoCarregado;
    const bool verMaisAntes = verMais;
    std::string erroAntes = std::move(erroMovimento);
    // New data folds the list back to 10 rows; folding an expanded list counts as a change.
    verMais = false;
    erroMovimento = msg;
    movimentoCarregado = true;
    const bool mudou = !antes || verMaisAntes || erroAntes != erroMovimento || !(novo == movimento);
    movimento = std::move(novo);
    // Runs after movimento is replaced, since it reads the new rows.
    LerPesosMovimento();
    return mudou;
}

void TFolhaEstat::LerPesosMovimento() {
    // The movement names its products only; the catalogue tells which of them are weighed.
    pesoMovimento.clear();
    if (movimento.linhas.empty()) return;
    // A name present among counted and weighed products alike gets both bits, 3.
    std::unordered_map<std::string, int> tipos;  // bit 1: counted, bit 2: weighed
    for (const TMovLinha& l : movimento.linhas)
        tipos.emplace(l.nome, 0);
    for (const TProd& p : CadastroProdutos().Registros()) {
        const auto achou = tipos.find(p.nome);
        // Only products named in the movement are looked at.
        if (achou != tipos.end()) achou->second |= p.vendido_por_peso ? 2 : 1;
    }
    for (const auto& [nome, tipo] : tipos)
        if (tipo == 1 || tipo == 2) pesoMovimento.emplace(nome, tipo == 2);
}

void TFolhaEstat::CarregarFormas() {
    // Unlike AplicarCarga, these direct reads always redo the layout, whether or not anything
    // changed.
    LerFormas();
    RefazerLayout();
}

void TFolhaEstat::CarregarMovimento() {
    LerMovimento();
    RefazerLayout();
}

void TFolhaEstat::DefinirDiaMovimento(TDateTime data) {
    const TDateTime hoje = ObterHojeServidor();
    // A future date becomes today, and the time is dropped before loading.
    if (data > hoje) data = hoje;
    diaMovimento = SoData(data);
    CarregarMovimento();
}

std::string TFolhaEstat::ProdutoAtual() const {
    // The user's choice wins; otherwise the current period's best seller when it has an id, then
    // the first product, then an empty id that matches no entry.
    if (!produtoEscolhido.empty()) return produtoEscolhido;
    const auto& mv = estat.maisVendidos[static_cast<std::size_t>(
        std::clamp(periodoMaisVendidos, 0, kPeriodosEstat - 1))];
    if (!mv.empty() && !mv.front().id.empty()) return mv.front().id;
    if (!estat.produtos.empty()) return estat.produtos.front().id;
    return {};
}

void TFolhaEstat::AoEscolherProduto() {
    const int i = comboProduto->ItemIndex();
    // The combo index maps onto estat.produtos because the items were built from it; an index out
    // of range keeps the earlier choice.
    if (i >= 0 && i < static_cast<int>(estat.produtos.size())) {
        produtoEscolhido = estat.produtos[static_cast<std::size_t>(i)].id;
    }
    RefazerLayout();
}

void TFolhaEstat::AoMudarRolagem() {
    TFolhaPagina::AoMudarRolagem();
    // The combo shows only once figures are loaded and the product section has given it a place.
    const bool ver = carregado && retanguloProduto.Altura() > 0;
    if (!ver) {
        painelProduto->hide();
        return;
    }
    // The sheet's coordinate is converted for the current scroll before placing the widget.
    painelProduto->setGeometry(retanguloProduto.Esquerda, ConverterParaTela(retanguloProduto.Topo),
                               retanguloProduto.Largura(), retanguloProduto.Altura());
    painelProduto->show();
    const std::string atual = ProdutoAtual();
    // The combo follows ProdutoAtual, so it shows the best seller until the user chooses.
    for (std::size_t i = 0; i < estat.produtos.size(); ++i)
        if (estat.produtos[i].id == atual) {
            if (comboProduto->ItemIndex() != static_cast<int>(i))
                comboProduto->DefinirIndice(static_cast<int>(i));
            break;
        }
}

void TFolhaEstat::AbrirCategoria(int indice) {
    // Uses the best-sellers' period like the ranking that painted the category, clamped to the
    // four periods.
    const auto& cats =
        estat.categorias[static_cast<std::size_t>(std::clamp(periodoMaisVendidos, 0, 3))];
    // An index out of range, such as a click on a list that has since changed, opens nothing.
    if (indice < 0 || indice >= static_cast<int>(cats.size())) return;
    categoriaSelecionada = indice;
    nomeCategoria = ParaQString(cats[static_cast<std::size_t>(indice)].nome);
    // The drawer's sheet starts at its top and is laid out for the new category.
    painelCategoria->Abrir(nomeCategoria);
    folhaCategoria->DefinirRolagem(0);
    folhaCategoria->RefazerLayout();
}

bool TFolhaEstat::AlvoEControle(int id) const {
    // The ids of the page's controls: the three pill rows, the movement buttons, the month arrows
    // and the retry; form rows (400 and up) and categories (1000 and up) are not among them.
    return (id >= 100 && id <= 103) || (id >= 110 && id <= 113) || (id >= 120 && id <= 122) ||
           (id >= 200 && id <= 204) || id == 210 || id == 211 || id == kAlvoTentarEstat;
}

void TFolhaEstat::AoClicarAlvo(int id) {
    if (id >= 100 && id <= 103) {
        periodoMaisVendidos = id - 100;
        // With the drawer open, a new period keeps the same category by name when it still exists
        // there, at its new index, and closes the drawer otherwise.
        if (painelCategoria->EstaAberto() && categoriaSelecionada >= 0) {
            const auto& cats = estat.categorias[static_cast<std::size_t>(periodoMaisVendidos)];
            int achou = -1;
            for (std::size_t i = 0; i < cats.size(); ++i)
                if (ParaQString(cats[i].nome) == nomeCategoria) achou = static_cast<int>(i);
            if (achou >= 0) {
                categoriaSelecionada = achou;
                folhaCategoria->RefazerLayout();
            } else {
                FecharPainel();
            }
        }
    } else if (id >= 110 && id <= 113) {
        periodoLucro = id - 110;
    } else if (id >= 120 && id <= 122) {
        periodoComissoes = id - 120;
    } else if (id == 200) {
        // Stepping back is always allowed; the day's rows are read at once.
        diaMovimento = SoData(diaMovimento) - 1;
        CarregarMovimento();
        return;
    } else if (id == 201) {
        diaMovimento = SoData(ObterHojeServidor());
        CarregarMovimento();
        return;
    } else if (id == 202) {
        // The anchor is moved over the date pill in screen coordinates; the chosen date goes
        // through DefinirDiaMovimento, which stops at today.
        ancoraCalendario->setGeometry(retanguloData.Esquerda, ConverterParaTela(retanguloData.Topo),
                                      retanguloData.Largura(), retanguloData.Altura());
        AbrirCalendario(
            ancoraCalendario, [this](double d) { DefinirDiaMovimento(d); }, diaMovimento);
        return;
    } else if (id == 203) {
        // Checked again on the click, since the date may have changed since the button was
        // painted.
        if (SoData(diaMovimento) < SoData(ObterHojeServidor())) {
            diaMovimento = SoData(diaMovimento) + 1;
            CarregarMovimento();
        }
        return;
    } else if (id == 204) {
        verMais = !verMais;
    } else if (id == 210) {
        mesFormas = SomarMeses(mesFormas, -1);
        CarregarFormas();
        return;
    } else if (id == 211) {
        // Moves forward only before the current month, matching the disabled button.
        if (mesFormas < PrimeiroDoMes(ObterHojeServidor())) {
            mesFormas = SomarMeses(mesFormas, 1);
            CarregarFormas();
        }
        return;
    } else if (id == kAlvoTentarEstat) {
        Carregar();
        return;
    } else if (id >= 400 && id <= 499) {
        // Clicking the selected form deselects it; any other row selects it.
        formaSelecionada = formaSelecionada == id - 400 ? -1 : id - 400;
    } else if (id >= 1000 && id <= 100999) {
        // Ids 1000 to 100999 map to category indexes 0 to 99999; AbrirCategoria rejects those out
        // of range.
        AbrirCategoria(id - 1000);
        return;
    } else {
        // Unknown ids change nothing and skip the relayout.
        return;
    }
    // The remaining cases only change what is shown, so a relayout is enough.
    RefazerLayout();
}

// ---- the drawer's sheet ----

TFolhaCat::TFolhaCat(TFolhaEstat* pagina, QWidget* pai) : TFolha(pai), FPagina(pagina) {}

void TFolhaCat::DesenharConteudo(QPainter& p, int largura, int& altura) {
    // The background runs far below the visible height so no uncovered strip shows when the
    // content is shorter.
    if (!MedindoFolha) p.fillRect(QRect(0, 0, largura, std::max(height(), 1) + 100000), CorFundo());
    const int x = 24;
    const int w = largura - 48;
    int y = 18;
    // Reads the page's best-sellers period, clamped like the page does, so the drawer shows the
    // same period as the ranking behind it.
    const int per = std::clamp(FPagina->periodoMaisVendidos, 0, kPeriodosEstat - 1);
    const auto& cats = FPagina->estat.categorias[static_cast<std::size_t>(per)];
    const int sel = FPagina->categoriaSelecionada;
    // With no valid selection the sheet is nearly empty, 18 px tall.
    if (sel < 0 || sel >= static_cast<int>(cats.size())) {
        altura = 18;
        return;
    }
    const TLinhaQT& r = cats[static_cast<std::size_t>(sel)];
    const auto& porCat = FPagina->estat.produtosCategoria[static_cast<std::size_t>(per)];
    static const TLinhasQT kNenhum;
    // A period whose per-category product list is shorter than its category list falls back to an
    // empty list and shows the empty message.
    const TLinhasQT& produtos = static_cast<std::size_t>(sel) < porCat.size()
                                    ? porCat[static_cast<std::size_t>(sel)]
                                    : kNenhum;
    UsarFonte(p, 13, 0, CorRGB(kTextoSecundario));
    EscreverTextoEsquerda(p, 24, 18,
                          PeriodosMaisVendidos()[per] + QStringLiteral(" · ") + Dinheiro(r.total) +
                              QStringLiteral(" · ") + TextoS(r.qtd) + QStringLiteral(" un"));
    EscreverTextoEsquerda(p, 24, 38,
                          QStringLiteral("Os itens que mais faturaram ficam em primeiro."));
    y = 74;
    if (produtos.empty()) {
        UsarFonte(p, 14, 0, CorRGB(kTextoSecundario));
        EscreverTextoCentro(p, 24 + w / 2, y + 20, QStringLiteral("Sem itens no período."));
        altura = y + 70;
        return;
    }
    for (std::size_t i = 0; i < produtos.size(); ++i) {
        FPagina->LinhaRankingPublica(p, x, w, y, static_cast<int>(i) + 1, produtos[i]);
        // Shares are relative to the category's own total: a product selling 50 of 200 fills a
        // quarter of the row, at least 8 px.
        const double parte = r.total > 0 ? produtos[i].total / r.total : 0;
        y += 24;
        DesenharCaixaArredondada(p, {24, y, 24 + w, y + 8}, 4, CorRGB(paleta::Branco), CorFundo(),
                                 clNone, 0);
        if (parte > 0) {
            const int bw = std::max(static_cast<int>(std::lround(w * parte)), 8);
            DesenharCaixaArredondada(p, {24, y, 24 + bw, y + 8}, 4, CorRGB(paleta::Azul),
                                     CorRGB(paleta::Branco), clNone, 0);
        }
        y += 24;
    }
    // Each product takes 48 px; 8 px of margin ends the sheet.
    altura = y + 8;
}

// ---- the page ----

TPaginaEstat::TPaginaEstat(QWidget* pai)
    : TPaginaFolha(pai, QStringLiteral("Estatísticas")), FFolha(new TFolhaEstat(this)) {
    // The page only hosts the statistics sheet it created.
    Hospedar(FFolha);
}

}  // namespace ov
