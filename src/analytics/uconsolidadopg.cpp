/*
 * Shows the owner's shops side by side for a chosen period, with a side drawer that opens one
 * shop's cash shifts or its last four months. Carregar fetches the period's per-shop sales and the
 * 30-day comparison into fresh records and only swaps them in on success, then PreencherListas
 * fills the two lists and the three cards. Each list row's index is its position in lojasPeriodo
 * or lojasComparativo, and AbrirCaixasLoja and AbrirHistoricoLoja rely on that. The free functions
 * above the page turn loader records into texts and numbers; AbrirHistoricoLoja stores meses,
 * melhorMes and piorMes on the page, and TGraficoMeses reads them when it paints. Ativar styles
 * the page once and loads it once per show, Recarregar skips the reload that follows a loading
 * Ativar, and Reajustar lays everything out again after every load, drawer change or resize.
 */
#include "analytics/uconsolidadopg.h"

#include "core/uapi.h"
#include "core/utexto.h"
#include "widgets/ubarraperiodo.h"
#include "widgets/ucabecalhopg.h"
#include "widgets/ucalendario.h"
#include "widgets/uconferelayout.h"
#include "widgets/ucontroles.h"
#include "widgets/ucursorespera.h"
#include "widgets/ulistamod.h"
#include "widgets/umascara.h"
#include "widgets/upaginaperiodo.h"
#include "widgets/upainel.h"
#include "widgets/upainellateral.h"
#include "widgets/upaleta.h"
#include "widgets/uraio.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace ov {

namespace uconsolidadopg {

// Colour of a chart bar whose month is neither the current one nor the best or worst one.
constexpr unsigned kCinzaBarra = 0xB4BCB4;
// Starting height of the header panel; Reajustar places its contents afterwards.
constexpr int kAlturaCabecalhoConsol = 226;
// From the cards' bottom to the lists' titles.
constexpr int kEspacoAposCartoes = 28;
// When the title leaves the dates no room on its row they take a row of their own below it;
// the pills, the message, the cards and the lists move down by that row.
constexpr int kTopoSegundaLinhaConsol = 74;
// Height added by the dates' own row; it is handed to the skeleton as AlturaSegundaLinha.
constexpr int kAlturaSegundaLinhaConsol = 54;
// Width of the side drawer that holds both the shifts view and the history view.
constexpr int kLarguraPainelConsol = 460;
// Narrower than this beside an open drawer, the page keeps its width under the drawer.
constexpr int kLarguraMinimaConsol = 800;
// The drawer's shift list: operator (takes the rest), times, sold, difference.
constexpr std::array<int, 4> kLargurasCaixas = {116, 132, 90, 74};

// Indexed by month minus 1 in MontarMeses; each month's abbreviation is its first three letters.
const char* const kNomesMeses[12] = {"janeiro",  "fevereiro", "março",    "abril",
                                     "maio",     "junho",     "julho",    "agosto",
                                     "setembro", "outubro",   "novembro", "dezembro"};

// Dates are written with patterns such as "dd/mm/yyyy" and "hh:nn", as in the calls below.
QString TextoData(TDateTime d, const char* padrao) {
    return ParaQString(FormatarDataHora(d, padrao));
}

// Used for the cards and list cells; the drawer's card and shift rows use FormatarMoeda without
// the prefix.
QString Reais(double v) {
    return QStringLiteral("R$ ") + ParaQString(FormatarMoeda(v));
}

// Digits of texto from inicio, n of them; -1 when one is not a digit.
int NumeroEm(std::string_view texto, std::size_t inicio, std::size_t n) {
    // The length check comes first, so a short text gives -1 and nothing past its end is read. For
    // example, a 9-character text asked for inicio 8 and n 2 needs 10 characters.
    if (texto.size() < inicio + n) return -1;
    int v = 0;
    for (std::size_t i = inicio; i < inicio + n; ++i) {
        const char c = texto[i];
        if (c < '0' || c > '9') return -1;
        // Plain decimal accumulation, so a leading zero does no harm: "07" gives 0, then 7.
        v = v * 10 + (c - '0');
    }
    return v;
}

// Lists of this page: 32 px header and rows, font 14, no check marks, and columns in the order
// given.
TListView* NovaListaConsol(QWidget* pai, const std::vector<TDefColuna>& colunas) {
    auto* l = new TListView(pai);
    l->AlturaCabecalho = 32;
    l->AlturaLinha = 32;
    l->setFont(FonteKit(14));
    l->PermiteMarcar = false;
    l->Columns.Adicionar(colunas);
    return l;
}

// A plain panel filled with one palette colour, used for the header, the drawer views and their
// cards.
TPainel* NovoPainelConsol(QWidget* pai, unsigned cor) {
    auto* p = new TPainel(pai);
    p->DefinirCor(CorRGB(cor));
    return p;
}

}  // namespace uconsolidadopg

using namespace uconsolidadopg;

// ---- pure functions ----

QString FormatarVariacao(double x) {
    // The magnitude is rounded to one decimal and the sign is taken from x. For example, -3.46
    // gives "-3,5%" and 0 gives "+0,0%". A small negative value such as -0.04 gives "-0,0%".
    const double a = std::round(std::abs(x) * 10.0) / 10.0;
    return (x >= 0 ? QStringLiteral("+") : QStringLiteral("-")) +
           QString::number(a, 'f', 1).replace(QLatin1Char('.'), QLatin1Char(',')) +
           QStringLiteral("%");
}

QString FormatarMilhar(double x) {
    // Values under 1000 are shown whole, so 999.6 prints as "1000". From 1000 up the value is
    // shown in thousands with one decimal: 1234.5 becomes 1.2345, then 12.345 rounds to 12, and
    // the result is "1,2 mil".
    if (x < 1000) return QString::number(std::round(x), 'f', 0);
    const double mil = std::round(x / 1000.0 * 10.0) / 10.0;
    return QString::number(mil, 'f', 1).replace(QLatin1Char('.'), QLatin1Char(',')) +
           QStringLiteral(" mil");
}

// data is written only when the text reads as a date; on failure it keeps its old value.
bool LerDataConsolidado(const QString& texto, TDateTime& data) {
    double d = 0;
    if (!LerTextoData(texto, d)) return false;
    data = d;
    return true;
}

// Every label of the page is 22 px tall at creation; some callers then set their own height.
QLabel* CriarRotuloConsolidado(QWidget* pai, int esquerda, int topo, int largura, int tamanho,
                               bool negrito, const QColor& cor) {
    return CriarTextoLivre(pai, QRect(esquerda, topo, largura, 22), tamanho, negrito, cor, false);
}

// Builds four months ending with hoje's month, oldest at index 0 and the current month at index 3,
// each summed from the days whose text begins with that month's "yyyy-mm" key.
TMesesVenda MontarMeses(const TDiasVenda& dias, const std::string& hoje) {
    // hoje is read as "yyyy-mm-dd" from fixed positions 0-3, 5-6 and 8-9; the separators
    // themselves are not checked.
    int ano = NumeroEm(hoje, 0, 4);
    int mes = NumeroEm(hoje, 5, 2);
    int dia = NumeroEm(hoje, 8, 2);
    // Only the lower bound of the day is checked, so a day past the month's end passes as it is.
    if (ano < 1 || mes < 1 || mes > 12 || dia < 1) {
        // The client always hands a real date; an unreadable one falls back to the clock.
        const TDataHoraCivil c = DecodificarDataHora(ObterHojeServidor());
        ano = c.Ano;
        mes = c.Mes;
        dia = c.Dia;
    }
    TMesesVenda meses{};
    // Slot 3-k holds the month k months before the current one. For example, mes 2 with k 3 gives
    // mm -1, which wraps to 11 of the previous year.
    for (int k = 3; k >= 0; --k) {
        TMesVenda& m = meses[static_cast<std::size_t>(3 - k)];
        int mm = mes - k;
        int aa = ano;
        while (mm < 1) {
            mm += 12;
            --aa;
        }
        char chave[16];
        // Zero-padded so the key has the same seven characters as the start of a "yyyy-mm-dd" day
        // text.
        std::snprintf(chave, sizeof chave, "%.4d-%.2d", aa, mm);
        m.chave = chave;
        const QString nome = QString::fromUtf8(kNomesMeses[mm - 1]);
        m.rotulo = nome + QStringLiteral(" ") + QString::number(aa);
        m.abreviacao = nome.left(3);
        m.diasNoMes = DiasNoMes(aa, mm);
        m.atual = k == 0;
        double antesDeHoje = 0;
        int primeiroDia = -1;
        for (const TDiaVenda& d : dias) {
            // Day texts shorter than seven characters, or from another month, are skipped.
            if (d.dia.size() < 7 || d.dia.compare(0, 7, m.chave) != 0) continue;
            m.vendas += d.vendas;
            m.pedidos += d.pedidos;
            // An unreadable day counts as day 0. The month's earliest sale day decides incompleto
            // below.
            const int n = std::max(NumeroEm(d.dia, 8, 2), 0);
            if (primeiroDia < 0 || n < primeiroDia) primeiroDia = n;
            // The text comparison works because both sides are "yyyy-mm-dd". Today's partial sales
            // stay out of the projection.
            if (d.dia < hoje) antesDeHoje += d.vendas;
        }
        // The current month counts only the days before today; for example, day 10 gives 9 counted
        // days.
        const int n = m.atual ? dia - 1 : m.diasNoMes;
        m.diasContados = n;
        m.temProjecao = m.atual && n >= 3;
        // The projection is the amount sold before today plus its daily average times the days
        // left. For example, 900 over 9 days in a 30-day month gives 900 + 100 * 21 = 3000.
        // Requiring n >= 3 means day 4 or later, which matches the verdict's message.
        m.projecao = m.temProjecao ? antesDeHoje + antesDeHoje / n * (m.diasNoMes - n) : 0;
        // A past month with no sale day, or whose first sale comes after the 5th, is incomplete;
        // the current month never is.
        m.incompleto = !m.atual && (primeiroDia < 0 || primeiroDia > 5);
    }
    return meses;
}

// Only the three past months (indices 0-2) take part, and incomplete or empty months are skipped.
// Best and worst are chosen by sales, and the mean is taken over the months counted.
TVereditoMeses CalcularVeredito(const TMesesVenda& meses) {
    TVereditoMeses v;
    int quantos = 0;
    double soma = 0;
    for (int i = 0; i < 3; ++i) {
        const TMesVenda& m = meses[static_cast<std::size_t>(i)];
        if (m.incompleto || m.vendas <= 0) continue;
        ++quantos;
        soma += m.vendas;
        // The comparisons are strict, so on a tie the earlier month keeps the place.
        if (v.melhorMes < 0 || m.vendas > meses[static_cast<std::size_t>(v.melhorMes)].vendas)
            v.melhorMes = i;
        if (v.piorMes < 0 || m.vendas < meses[static_cast<std::size_t>(v.piorMes)].vendas)
            v.piorMes = i;
    }
    const double media = quantos > 0 ? soma / quantos : 0;
    // With fewer than two months counted there is no best or worst to mark, but a single month
    // still gives the mean.
    if (quantos < 2) v.melhorMes = v.piorMes = -1;

    const TMesVenda& atual = meses[3];
    // Without a projection only the text is set, and veredito stays empty.
    if (!atual.temProjecao) {
        v.texto = QStringLiteral(
            "Ainda é cedo no mês para projetar — a projeção aparece a partir do 4º dia.");
        return v;
    }
    // No comparable month leaves both texts empty; AbrirHistoricoLoja then hides the card.
    if (media <= 0) return v;
    // (projection - mean) / mean keeps the 10 % boundaries exact on both sides.
    const double r = (atual.projecao - media) / media;
    // Beating the best month wins over the percentage rules. Otherwise, for example, a mean of
    // 1000 and a projection of 1150 give r = 0.15 and "15% acima".
    if (v.melhorMes >= 0 && atual.projecao > meses[static_cast<std::size_t>(v.melhorMes)].vendas) {
        v.veredito = QStringLiteral("Excelente");
        v.texto = QStringLiteral("No ritmo de hoje, ") + atual.abreviacao +
                  QStringLiteral(" passa ") +
                  meses[static_cast<std::size_t>(v.melhorMes)].abreviacao +
                  QStringLiteral(" e vira o melhor mês.");
    } else if (r >= 0.1) {
        v.veredito = QStringLiteral("Excelente");
        v.texto = QStringLiteral("No ritmo de hoje, fecha ") +
                  QString::number(std::lround(r * 100)) +
                  QStringLiteral("% acima da média dos meses anteriores.");
    } else if (r <= -0.1) {
        v.veredito = QStringLiteral("Abaixo");
        v.texto = QStringLiteral("No ritmo de hoje, fecha ") +
                  QString::number(std::lround(-r * 100)) +
                  QStringLiteral("% abaixo da média dos meses anteriores.");
    } else {
        v.veredito = QStringLiteral("Na média");
        v.texto = QStringLiteral("No ritmo de hoje, fecha parecido com os meses anteriores.");
    }
    return v;
}

// Returns 3 when no past month sold, so only the current month is listed and charted.
int PrimeiroMesListado(const TMesesVenda& meses) {
    for (int i = 0; i < 3; ++i) {
        const TMesVenda& m = meses[static_cast<std::size_t>(i)];
        if (m.vendas > 0 || m.pedidos > 0) return i;
    }
    return 3;
}

TLinhaMes LinhaMesConsolidado(const TMesesVenda& meses, int indice, const TVereditoMeses& v) {
    TLinhaMes l;
    // An index outside 0-3 gives an empty row.
    if (indice < 0 || indice > 3) return l;
    const TMesVenda& m = meses[static_cast<std::size_t>(indice)];
    l.mes = m.rotulo;
    l.vendas = ParaQString(FormatarMoeda(m.vendas));
    if (indice > 0) {
        const TMesVenda& antes = meses[static_cast<std::size_t>(indice - 1)];
        // A variation needs a complete previous month with sales, and the current month needs its
        // projection. The current month compares its projection: 1200 against 1000 gives "+20,0%".
        if (antes.vendas > 0 && !antes.incompleto && !(m.atual && !m.temProjecao)) {
            const double base = m.atual ? m.projecao : m.vendas;
            const double x = (base / antes.vendas - 1) * 100;
            l.variacao = FormatarVariacao(x);
            l.variacaoNegativa = x < 0;
        }
    }
    // The order of checks decides the label: the current month gets the verdict, an incomplete
    // month is marked only if it sold, and the rest can be the best or the worst.
    if (m.atual)
        l.situacao = v.veredito;
    else if (m.incompleto)
        l.situacao = m.vendas > 0 ? QStringLiteral("Mês incompleto") : QString();
    else if (indice == v.melhorMes)
        l.situacao = QStringLiteral("Melhor mês");
    else if (indice == v.piorMes)
        l.situacao = QStringLiteral("Pior mês");
    return l;
}

std::array<QString, 5> LinhasCartaoCaixas(const std::string& nome, const QString& status,
                                          const TCaixasLoja& caixas) {
    std::array<QString, 5> l;
    l[0] = ParaQString(nome);
    l[1] = QStringLiteral("Caixas · ") + status;
    if (!caixas.carregado) {
        l[2] = QStringLiteral("Nenhum caixa aberto nessa loja no período.");
        return l;
    }
    l[2] = QStringLiteral("Vendido nos caixas: R$ ") +
           ParaQString(FormatarMoeda(caixas.totalVendidoDia));
    // Under half a cent in either direction counts as no difference, the same threshold
    // LinhaCaixaConsolidado uses.
    if (caixas.caixasFechados < 1)
        l[3] = QStringLiteral("Quebra: nenhum caixa fechado");
    else if (std::abs(caixas.quebraDia) < 0.005)
        l[3] = QStringLiteral("Quebra: certo, sem diferença");
    else if (caixas.quebraDia < 0)
        l[3] = QStringLiteral("Quebra: falta R$ ") +
               ParaQString(FormatarMoeda(std::abs(caixas.quebraDia)));
    else
        l[3] = QStringLiteral("Quebra: sobra R$ ") + ParaQString(FormatarMoeda(caixas.quebraDia));
    // The first count is the length of the shift list; the closed and open counts come from the
    // summary's own counters.
    l[4] = QString::number(caixas.caixas.size()) + QStringLiteral(" caixa(s) · ") +
           QString::number(caixas.caixasFechados) + QStringLiteral(" fechado(s) · ") +
           QString::number(caixas.caixasAbertos) + QStringLiteral(" aberto(s)");
    return l;
}

// One-day periods show only the times; longer ones also show day and month. The register number is
// appended to the operator only when it is present.
TLinhaCaixa LinhaCaixaConsolidado(const TCaixaLoja& caixa, bool umDia) {
    TLinhaCaixa l;
    l.operador = ParaQString(caixa.vendedorNome);
    if (!caixa.caixaNumero.empty())
        l.operador += QStringLiteral(" · Cx ") + ParaQString(caixa.caixaNumero);
    l.horario = TextoData(caixa.abertoEm, umDia ? "hh:nn" : "dd/mm hh:nn");
    if (caixa.aberto)
        l.horario += QStringLiteral(" · aberto");
    else
        l.horario += QStringLiteral("–") + TextoData(caixa.fechadoEm, "hh:nn");
    l.vendido = ParaQString(FormatarMoeda(caixa.valorVendido));
    // An open shift has no difference yet, so it shows a dash instead of a value.
    if (caixa.aberto) {
        l.quebra = QStringLiteral("—");
    } else if (std::abs(caixa.quebra) >= 0.005) {
        l.quebra = ParaQString(FormatarMoeda(caixa.quebra));
        l.quebraVermelha = true;
    } else {
        l.quebra = QStringLiteral("certo");
    }
    return l;
}

// One rule comes first, then one rule per fixed width, all spread over largura minus 4, the same 4
// px taken off before AjustarColunas elsewhere.
std::vector<int> LargurasColunasConsolidado(int largura, const std::vector<int>& fixas) {
    std::vector<TRegraColuna> regras{{110, 1}};
    for (int f : fixas)
        regras.push_back({f, 0, 0, true});
    return DistribuirLarguras(regras, largura - 4);
}

// Forwards to TamanhoValorCartao.
int TamanhoValorConsolidado(const QString& texto, int largura) {
    return TamanhoValorCartao(texto, largura);
}

TLayoutConsolidado CalcularLayoutConsolidado(int W) {
    TLayoutConsolidado l;
    const int I = W - 64;
    // At 812 px and wider the dates sit 482 px from the right edge; below that they stay at 330.
    l.xDatas = W >= 812 ? W - 482 : 330;
    const int cw = (I - 32) / 3;
    for (int i = 0; i < 3; ++i) {
        const int esq = 32 + i * (cw + 16);
        // The last card ends at the inner edge, so it takes the remainder of the integer division.
        const int dir = i == 2 ? I + 32 : esq + cw;
        l.cartoes[static_cast<std::size_t>(i)] = {esq, 118, dir, 118 + 84};
    }
    // The left list gets 46% of the width left after the 16 px gap between the lists; the right
    // one gets the rest.
    l.larguraEsquerda = (I - 16) * 46 / 100;
    l.larguraDireita = I - 16 - l.larguraEsquerda;
    l.esquerdaDireita = l.larguraEsquerda + 48;
    return l;
}

// ---- the page ----

TPaginaConsolidado::TPaginaConsolidado(QWidget* pai) : TPagina(pai) {
    DefinirTitulo(QStringLiteral("Consolidado"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    // The header and the lists have to exist before the skeleton, which takes Barra, Faixa and
    // ListaLojas.
    CriarCabecalho();
    CriarListas();
    Esqueleto = new TEsqueletoPeriodo(this, Barra, *Faixa, *ListaLojas);
    DeclararListaPrincipal(ListaComparativo);
    // The drawer has to exist before the two views, which are built inside Painel->Corpo.
    Painel = new TPainelLateral(this, kLarguraPainelConsol);
    Esqueleto->DefinirPartes({.Cabecalho = Cabecalho,
                              .Titulos = Titulos,
                              .Gaveta = Painel,
                              .LarguraMinima = kLarguraMinimaConsol,
                              .AlturaSegundaLinha = kAlturaSegundaLinhaConsol});
    // Opening or closing the drawer changes the widths, so the page lays itself out again.
    Painel->AoMudar = [this](TPainelLateral*) { Reajustar(); };
    CriarVistaCaixas();
    CriarVistaHistorico();
    // Both views stay hidden until a list row opens one of them.
    VistaCaixas->hide();
    VistaHistorico->hide();

    // Marks the pill of the starting period before any load.
    PintarChips();
}

// Title and status, the period bar, the error line and the three cards.
void TPaginaConsolidado::CriarCabecalho() {
    Cabecalho = NovoPainelConsol(this, paleta::Branco);
    Cabecalho->setGeometry(0, 0, 1000, kAlturaCabecalhoConsol);
    RotuloTitulo = CriarRotuloConsolidado(Cabecalho, 32, 22, 300, 26, true, Qt::black);
    RotuloTitulo->setFixedHeight(36);
    RotuloTitulo->setText(QStringLiteral("Consolidado"));
    // Placed beside the title; DisporStatus repositions it in every Reajustar.
    RotuloStatus =
        CriarRotuloConsolidado(Cabecalho, 200, 30, 260, 14, false, CorRGB(paleta::TextoLegenda));
    TOpcoesBarraPeriodo opcoes;
    opcoes.Calendario = false;
    opcoes.LarguraCampo = 132;
    opcoes.EspacoBuscar = 10;
    opcoes.BuscarNegrito = false;
    Barra = new TBarraPeriodo(this, Cabecalho, opcoes);
    // A pill picks a preset period; the search button loads the typed dates as period 4.
    Barra->AoEscolherPilula = [this](int i) { EscolherPeriodo(i); };
    Barra->AoBuscar = [this] { Buscar(); };
    Titulos = new TCabecalhoPagina(this, RotuloTitulo, RotuloStatus);
    Titulos->TopoSegundaLinha = kTopoSegundaLinhaConsol;
    Barra->AdicionarDatasAoCabecalho(*Titulos);
    // The error line and the attention notice share a spot; Carregar clears the one and hides the
    // other before each load.
    RotuloErro =
        CriarRotuloConsolidado(Cabecalho, 448, 82, 400, 14, true, CorRGB(paleta::Vermelho));
    RotuloErro->setFixedHeight(24);
    Atencao = new TAvisoAtencao(Cabecalho);
    Atencao->setGeometry(448, 80, 400, 26);
    Atencao->hide();

    TOpcoesFaixaCartoes cartoes;
    cartoes.CorLegenda = CorRGB(paleta::TextoLegenda);
    Faixa = new TFaixaCartoes(
        this, Cabecalho,
        {QStringLiteral("Lojas"), QStringLiteral("Pedidos"), QStringLiteral("Total do grupo")},
        cartoes);
    // Kept per card so Carregar can set the values in order: shops, orders, group total.
    for (std::size_t i = 0; i < 3; ++i) {
        Cartoes[i] = Faixa->Cartao(static_cast<int>(i));
        LegendasCartao[i] = Faixa->Legenda(static_cast<int>(i));
        ValoresCartao[i] = Faixa->Valor(static_cast<int>(i));
    }
}

// "Vendas por loja" and "Comparativo por loja": titles, hints and the two lists, each opening
// its view of the drawer.
void TPaginaConsolidado::CriarListas() {
    TituloLojas = CriarRotuloConsolidado(this, 32, 230, 300, 16, true, Qt::black);
    TituloLojas->setText(QStringLiteral("Vendas por loja"));
    DicaLojas = CriarRotuloConsolidado(this, 32, 252, 300, 13, false, CorRGB(paleta::TextoLegenda));
    DicaLojas->setText(QStringLiteral("Clique na loja para ver os caixas dela."));
    TituloComparativo = CriarRotuloConsolidado(this, 400, 230, 300, 16, true, Qt::black);
    TituloComparativo->setText(QStringLiteral("Comparativo por loja"));
    DicaComparativo =
        CriarRotuloConsolidado(this, 400, 252, 300, 13, false, CorRGB(paleta::TextoLegenda));
    DicaComparativo->setText(
        QStringLiteral("Últimos 30 dias contra os 30 anteriores. Clique para ver os 3 meses."));

    // The store's name takes the spare width; below the figures' widths the least needed
    // figure leaves rather than every figure being shortened.
    ListaLojas = NovaListaConsol(this, {{"Loja", 200, TAlinhamento::Esquerda, 1, 0, 110},
                                        {"Pedidos", 90, TAlinhamento::Direita, 0, 1},
                                        {"Vendas", 140, TAlinhamento::Direita}});
    ListaComparativo = NovaListaConsol(this, {{"Loja", 180, TAlinhamento::Esquerda, 1, 0, 110},
                                              {"30 dias", 150, TAlinhamento::Direita},
                                              {"Antes", 150, TAlinhamento::Direita, 0, 1},
                                              {"Variação", 110, TAlinhamento::Direita}});
    // Selecting a row opens that shop's shifts. OnClick also reopens the selected row when the
    // drawer is closed or shows the history, where selection alone would not fire again.
    ListaLojas->OnSelectItem = [this](TCustomListView*, TListItem* item, bool selecionado) {
        if (selecionado && item) AbrirCaixasLoja(item->GetIndex());
    };
    ListaLojas->OnClick = [this](TCustomListView* l) {
        if (l->ItemIndex() >= 0 && (!Painel->EstaAberto() || !VistaHistorico->isHidden()))
            AbrirCaixasLoja(l->ItemIndex());
    };
    // Same pair for the comparison list: selecting opens the history, and a click reopens it when
    // the drawer is closed or shows the shifts.
    ListaComparativo->OnSelectItem = [this](TCustomListView*, TListItem* item, bool selecionado) {
        if (selecionado && item) AbrirHistoricoLoja(item->GetIndex());
    };
    ListaComparativo->OnClick = [this](TCustomListView* l) {
        if (l->ItemIndex() >= 0 && (!Painel->EstaAberto() || !VistaCaixas->isHidden()))
            AbrirHistoricoLoja(l->ItemIndex());
    };
}

// The drawer's view of one store's registers: the summary card and the list of registers.
void TPaginaConsolidado::CriarVistaCaixas() {
    VistaCaixas = NovoPainelConsol(Painel->Corpo, paleta::FundoAzul);
    CartaoCaixas = NovoPainelConsol(VistaCaixas, paleta::AzulPalido);
    CartaoCaixas->setGeometry(24, 16, 412, 126);
    for (std::size_t i = 0; i < 5; ++i)
        LinhasCaixas[i] = CriarRotuloConsolidado(CartaoCaixas, 16, 10 + 22 * static_cast<int>(i),
                                                 380, 14, i == 0, CorRGB(paleta::Texto));
    TituloCaixas = CriarRotuloConsolidado(VistaCaixas, 24, 154, 300, 14, true, Qt::black);
    TituloCaixas->setText(QStringLiteral("Caixas"));
    const auto& larguras = uconsolidadopg::kLargurasCaixas;
    ListaCaixas =
        NovaListaConsol(VistaCaixas, {{"Operador", larguras[0], TAlinhamento::Esquerda, 1},
                                      {"Horário", larguras[1]},
                                      {"Vendido", larguras[2], TAlinhamento::Direita},
                                      {"Quebra", larguras[3], TAlinhamento::Direita}});
    ListaCaixas->setGeometry(24, 178, 412, 300);
}

// The drawer's view of one store's months: the summary, the chart and the month list.
void TPaginaConsolidado::CriarVistaHistorico() {
    VistaHistorico = NovoPainelConsol(Painel->Corpo, paleta::FundoAzul);
    CartaoHistorico = NovoPainelConsol(VistaHistorico, paleta::AzulPalido);
    CartaoHistorico->setGeometry(24, 16, 412, 58);
    TextoHistorico =
        CriarRotuloConsolidado(CartaoHistorico, 16, 8, 380, 14, false, CorRGB(paleta::Texto));
    TextoHistorico->setFixedHeight(44);
    TextoHistorico->setWordWrap(true);
    // The chart keeps the page pointer to read meses, melhorMes and piorMes when it paints.
    Grafico = new TGraficoMeses(this, VistaHistorico);
    Grafico->setGeometry(24, 86, 412, 200);
    TituloMeses = CriarRotuloConsolidado(VistaHistorico, 24, 296, 100, 14, true, Qt::black);
    TituloMeses->setText(QStringLiteral("Mês a mês"));
    // The current month's variation compares its projection, not what it sold so far (which
    // its "Vendas" shows, often below the month before): the line beside the title says so.
    NotaMeses = CriarRotuloConsolidado(VistaHistorico, 124, 297, 312, 12, false,
                                       CorRGB(paleta::TextoLegenda));
    NotaMeses->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ListaMeses = NovaListaConsol(VistaHistorico, {{"Mês", 120},
                                                  {"Vendas", 100, TAlinhamento::Direita},
                                                  {"Variação", 72, TAlinhamento::Direita},
                                                  {"Situação", 120, TAlinhamento::Direita}});
    ListaMeses->setGeometry(24, 322, 412, 200);
}

void TPaginaConsolidado::resizeEvent(QResizeEvent* evento) {
    TPagina::resizeEvent(evento);
    // The size a page gets as it comes on screen for the first time: the first Ativar, which
    // follows, lays it out (with what its load brings), once.
    if (!estilizado && !isVisible()) return;
    Reajustar();
}

// Marks the pill matching periodo; Carregar calls this again after a load.
void TPaginaConsolidado::PintarChips() {
    Barra->MarcarPilula(periodo);
}

void TPaginaConsolidado::AjustarValores() {
    Faixa->AjustarValores();
}

void TPaginaConsolidado::Ativar() {
    // Cleared on every show, so only a load made by this Ativar makes the next Recarregar skip.
    FAcabouDeCarregar = false;
    const bool estilizar = !estilizado;
    // Styles are applied once, on the first show.
    if (estilizar) {
        estilizado = true;
        ReaplicarEstilos(this);
        Barra->AplicarRaios();
    }
    bool dispos = false;
    if (!carregado) {
        Carregar();
        FAcabouDeCarregar = true;
        // A load that went through laid the styled page out with its figures.
        dispos = carregado;
    }
    // A first show whose load did not go through still needs its styled layout; a successful load
    // already ran Reajustar at the end of Carregar.
    if (estilizar && !dispos) Reajustar();
}

void TPaginaConsolidado::Recarregar() {
    // A show loads at most once: the reload right after a loading Ativar does nothing.
    if (FAcabouDeCarregar) {
        FAcabouDeCarregar = false;
        return;
    }
    Carregar();
}

// Returns whatever the drawer's Fechar reports.
bool TPaginaConsolidado::FecharPainel() {
    return Painel->Fechar();
}

void TPaginaConsolidado::EscolherPeriodo(int indice) {
    periodo = indice;
    Carregar();
}

void TPaginaConsolidado::Buscar() {
    // Period 4 means the dates typed in the two fields.
    periodo = 4;
    Carregar();
}

void TPaginaConsolidado::Carregar() {
    TDateTime novoInicio = 0, novoFim = 0;
    // Typed dates are validated first. An invalid entry shows the message and changes nothing,
    // except that periodo goes back to the period on screen once a load has succeeded.
    if (periodo == 4) {
        const QString mensagem = ValidarPeriodoDigitado(
            Barra->EdicaoDe()->text(), Barra->EdicaoAte()->text(), novoInicio, novoFim);
        if (!mensagem.isEmpty()) {
            RotuloErro->setText(mensagem);
            if (carregado) periodo = FPeriodoMostrado;
            return;
        }
    } else {
        // Preset periods take their bounds from the server's today. fim is exclusive here.
        LimitesPeriodoPadrao(periodo, ObterHojeServidor(), novoInicio, novoFim);
    }
    RotuloErro->clear();
    Atencao->hide();
    // The drawer is closed before loading because its rows point into the lists about to be
    // replaced.
    Painel->Fechar();

    // The period goes into fresh records: a failed load leaves the previous period whole, so
    // what is shown matches its label and its rows still open their shops.
    TLojasVenda novas;
    TLojasComp comparativo;
    std::string erro;
    bool ok = false;
    {
        TCursorEspera espera;
        // The loader's ate is inclusive, hence fim - 1: a one-day period from D to D+1 asks for D
        // to D.
        ok = CarregarPeriodoLojas(novoInicio, novoFim - 1, novas, erro);
        if (ok) {
            std::string erroResumo;
            // A failed summary only leaves the comparison empty; the period is still shown, and
            // the summary's error is dropped.
            if (!CarregarResumoLojas(comparativo, erroResumo)) comparativo.clear();
        }
    }
    if (!ok) {
        RotuloErro->setText(QStringLiteral("Não consegui carregar o consolidado: ") +
                            ParaQString(erro));
        // The chips keep showing the period that is on screen.
        if (carregado) periodo = FPeriodoMostrado;
        return;
    }
    FPeriodoMostrado = periodo;
    inicio = novoInicio;
    fim = novoFim;
    lojasPeriodo = std::move(novas);
    lojasComparativo = std::move(comparativo);
    carregado = true;
    // The fields are rewritten with the dates actually loaded; the last shown day is fim - 1.
    Barra->EdicaoDe()->setText(TextoData(inicio, "dd/mm/yyyy"));
    Barra->EdicaoAte()->setText(TextoData(fim - 1, "dd/mm/yyyy"));
    PintarChips();
    RotuloStatus->setText(TextoPeriodo(inicio, fim));
    RotuloStatus->adjustSize();

    double vendas = 0;
    int64_t pedidos = 0;
    PreencherListas(vendas, pedidos);
    ValoresCartao[0]->setText(QString::number(lojasPeriodo.size()));
    ValoresCartao[1]->setText(QString::number(pedidos));
    ValoresCartao[2]->setText(Reais(vendas));
    AjustarValores();
    // With fewer than two shops the notice asks the user to join shops on the site.
    if (lojasPeriodo.size() < 2) {
        Atencao->DefinirTexto(
            QStringLiteral("Nenhuma loja unida ainda. Una as lojas no site, em "
                           "Configurações > Unir empresas."));
        Atencao->show();
    }
    Reajustar();
}

// Adds to the caller's vendas and pedidos instead of resetting them, so the caller starts both at
// zero. The user's own shop gets "(sua loja)" after its name.
void TPaginaConsolidado::PreencherListas(double& vendas, int64_t& pedidos) {
    const auto nomeLoja = [](const std::string& nome, bool propria) {
        return ParaQString(nome) + (propria ? QStringLiteral("  (sua loja)") : QString());
    };
    ListaLojas->Items.BeginUpdate();
    ListaLojas->Items.Clear();
    for (const TLojaVenda& l : lojasPeriodo) {
        TListItem* item = ListaLojas->Items.Add();
        item->Caption = nomeLoja(l.nome, l.ehPropria);
        item->SubItems << QString::number(l.pedidos) << Reais(l.vendas);
        vendas += l.vendas;
        pedidos += l.pedidos;
    }
    ListaLojas->Items.EndUpdate();
    ListaLojas->DefinirTextoVazio(QStringLiteral("Nenhuma venda das lojas neste período."));

    ListaComparativo->Items.BeginUpdate();
    ListaComparativo->Items.Clear();
    for (const TLojaComp& l : lojasComparativo) {
        TListItem* item = ListaComparativo->Items.Add();
        item->Caption = nomeLoja(l.nome, l.ehPropria);
        item->SubItems << Reais(l.vendas30) << Reais(l.vendasMesAnterior);
        if (l.temVariacao) {
            item->SubItems << FormatarVariacao(l.variacaoPct);
            // Column 3 is Variação (the caption is column 0). Negative values are red, and zero or
            // more are green.
            item->ColunaCor = 3;
            item->CorTexto = CorRGB(l.variacaoPct < 0 ? paleta::Vermelho : paleta::Verde);
        } else {
            // "sem base" marks a shop for which the server sent no number.
            item->SubItems << QStringLiteral("sem base");
        }
    }
    ListaComparativo->Items.EndUpdate();
    ListaComparativo->DefinirTextoVazio(QStringLiteral("Nenhuma loja para comparar ainda."));
}

void TPaginaConsolidado::AbrirCaixasLoja(int linha) {
    // Rows were added in lojasPeriodo's order, so the row index is the record's index.
    if (linha < 0 || linha >= static_cast<int>(lojasPeriodo.size())) return;
    const TLojaVenda loja = lojasPeriodo[static_cast<std::size_t>(linha)];
    TCaixasLoja caixas;
    std::string erro;
    bool ok = false;
    {
        TCursorEspera espera;
        // Asks for the same period that is on screen, with the inclusive end fim - 1.
        ok = CarregarCaixasLoja(loja.empresaId, inicio, fim - 1, caixas, erro);
    }
    if (!ok) {
        RotuloErro->setText(QStringLiteral("Não consegui carregar os caixas: ") +
                            ParaQString(erro));
        return;
    }
    RotuloErro->clear();
    VistaHistorico->hide();
    VistaCaixas->show();
    // The card's status line repeats the period label shown beside the title.
    const auto linhas = LinhasCartaoCaixas(loja.nome, RotuloStatus->text(), caixas);
    for (std::size_t i = 0; i < linhas.size(); ++i)
        LinhasCaixas[i]->setText(linhas[i]);
    // A one-day period has fim - inicio equal to 1, so its shift times drop the date.
    const bool umDia = std::lround(fim - inicio) <= 1;
    ListaCaixas->Items.BeginUpdate();
    ListaCaixas->Items.Clear();
    for (const TCaixaLoja& c : caixas.caixas) {
        const TLinhaCaixa l = LinhaCaixaConsolidado(c, umDia);
        TListItem* item = ListaCaixas->Items.Add();
        item->Caption = l.operador;
        item->SubItems << l.horario << l.vendido << l.quebra;
        if (l.quebraVermelha) {
            item->ColunaCor = 3;
            item->CorTexto = CorRGB(paleta::Vermelho);
        }
    }
    ListaCaixas->Items.EndUpdate();
    ListaCaixas->DefinirTextoVazio(QStringLiteral("Nenhum caixa aberto nessa loja no período."));
    // The times and figures take what their texts need, so the operators' names get the rest.
    for (int c = 1; c < 4; ++c)
        ListaCaixas->Columns[c]->Regra.Minima =
            std::min(uconsolidadopg::kLargurasCaixas[static_cast<std::size_t>(c)],
                     ListaCaixas->LarguraTextos(c));
    ListaCaixas->AjustarColunas(ListaCaixas->LarguraConteudo());
    Painel->Abrir(QStringLiteral("Caixas · ") + ParaQString(loja.nome));
    Reajustar();
}

void TPaginaConsolidado::AbrirHistoricoLoja(int linha) {
    // Rows were added in lojasComparativo's order, so the row index is the record's index.
    if (linha < 0 || linha >= static_cast<int>(lojasComparativo.size())) return;
    const TLojaComp loja = lojasComparativo[static_cast<std::size_t>(linha)];
    TDiasVenda dias;
    std::string hoje;
    std::string erro;
    bool ok = false;
    {
        TCursorEspera espera;
        ok = CarregarHistoricoLoja(loja.empresaId, dias, hoje, erro);
    }
    if (!ok) {
        RotuloErro->setText(QStringLiteral("Não consegui carregar o histórico: ") +
                            ParaQString(erro));
        return;
    }
    RotuloErro->clear();
    // Kept on the page for the chart, which repaints through Grafico->update at the end.
    meses = MontarMeses(dias, hoje);
    const TVereditoMeses v = CalcularVeredito(meses);
    melhorMes = v.melhorMes;
    piorMes = v.piorMes;
    TextoHistorico->setText(v.texto);
    // The summary card is hidden when the verdict has no text.
    CartaoHistorico->setVisible(!v.texto.isEmpty());
    ListaMeses->Items.BeginUpdate();
    ListaMeses->Items.Clear();
    NotaMeses->clear();
    // Months are listed newest first, down to the first month with sales or orders.
    for (int i = 3; i >= PrimeiroMesListado(meses); --i) {
        const TLinhaMes l = LinhaMesConsolidado(meses, i, v);
        // The note appears only when the current month's row shows a variation, which then comes
        // from its projection.
        if (i == 3 && meses[3].atual && !l.variacao.isEmpty())
            NotaMeses->setText(QStringLiteral("Variação de ") + meses[3].abreviacao +
                               QStringLiteral(": pela projeção do mês"));
        TListItem* item = ListaMeses->Items.Add();
        item->Caption = l.mes;
        item->SubItems << l.vendas << l.variacao << l.situacao;
        if (!l.variacao.isEmpty()) {
            // Column 2 is Variação in the month list.
            item->ColunaCor = 2;
            item->CorTexto = CorRGB(l.variacaoNegativa ? paleta::Vermelho : paleta::Verde);
        }
    }
    ListaMeses->Items.EndUpdate();
    VistaCaixas->hide();
    VistaHistorico->show();
    Painel->Abrir(ParaQString(loja.nome));
    Reajustar();
    Grafico->update();
}

void TPaginaConsolidado::Reajustar() {
    TEsqueletoPeriodo::DisporStatus(RotuloTitulo, RotuloStatus);
    // Below 700 px only the title and status are placed.
    if (width() < 700) return;
    const int h = height();
    const bool aberto = Painel->EstaAberto();
    // Beside the open drawer while that leaves the page its minimum; otherwise the drawer
    // covers the page's right part and everything keeps to the part that shows.
    const TLargurasPeriodo larguras = Esqueleto->Medir(width());
    const int W = larguras.Visivel;
    const TLayoutConsolidado l = CalcularLayoutConsolidado(W);
    // A drawer that covers the page (too narrow to share) leaves the period bar the part
    // beside it: the dates wrap onto more rows there, the pills too.
    const bool coberta = larguras.Coberta;
    const int visivel = W;
    // There the list the drawer came from takes the part that shows (the shops' for their
    // sessions, the comparison for its months); the other comes back when the drawer closes.
    const bool soUma = coberta;
    // While the drawer covers the page, only the list it came from shows: the comparison for the
    // history, the shops for the shifts.
    const bool soComparativo = soUma && !VistaHistorico->isHidden();
    const auto cabecalho = [&] {
        // The dates end where the layout puts them while the title leaves them that room.
        const int fimDatas = coberta ? visivel - 32 : l.xDatas + Barra->LarguraDatas();
        const TLinhasTitulo titulo = Esqueleto->DisporTitulos(larguras, fimDatas);
        const int linha = Esqueleto->DisporBarra(larguras, titulo, fimDatas);
        Esqueleto->DisporMensagem(larguras, titulo, RotuloErro, Atencao);
        // The cards start at the strip's default top plus the row where the header's last line
        // ended.
        return TOpcoesFaixaCartoes().Topo + linha;
    };
    const int topoCartoes = Esqueleto->DisporCabecalho(larguras, kEspacoAposCartoes, h, cabecalho);

    // Below the cards: the lists' titles and hints, then their first rows.
    const int esquerdaCartoes = l.cartoes[0].Esquerda;
    const int y = Esqueleto->DisporCartoes(esquerdaCartoes, l.cartoes[2].Direita - esquerdaCartoes,
                                           topoCartoes, kEspacoAposCartoes + 46, h);
    // Under the summary line the air is the skeleton's; under the cards the page's own.
    const int fundoFaixa = Faixa->Topo() + Faixa->AlturaAtual();
    // A folded strip uses the position the skeleton returned; otherwise the lists start a fixed
    // gap below the cards.
    const int topo = Faixa->Dobrada() ? y : fundoFaixa + kEspacoAposCartoes;
    Esqueleto->DisporFundoCabecalho(W, topo - 4);
    // A window still too short for the lists' rows drops the hints.
    const bool dicas = Esqueleto->CabeAntesDaLista(topo, 46, 0, h);
    // With hints the block above a list is 46 px (22 title, 18 hint and a gap); without them it is
    // 26 px.
    const int bloco = dicas ? 46 : 26;
    // Never negative, even in a window shorter than the header.
    const int alturaListas = std::max(h - topo - bloco - 24, 0);
    const auto dispor = [&](QLabel* titulo, QLabel* dica, TListView* lista, bool mostrar, int x,
                            int largura) {
        for (QWidget* w : {static_cast<QWidget*>(titulo), static_cast<QWidget*>(lista)})
            w->setVisible(mostrar);
        dica->setVisible(mostrar && dicas);
        titulo->setGeometry(x, topo, largura, 22);
        dica->setGeometry(x, topo + 22, largura, 18);
        lista->setGeometry(x, topo + bloco, largura, alturaListas);
        lista->AjustarColunas(largura - 4);
    };
    // Full width minus both 32 px margins, for a single list.
    const int inteira = visivel - 64;
    // Side by side, the two lists share the width as the columns of a row share theirs: a
    // shop's name cut short in one takes what the other's columns have to spare.
    int passa = 0;
    if (!soUma) {
        const auto tentar = [](TListView* lista, int largura) {
            lista->resize(largura, lista->height());
            lista->AjustarColunas(largura - 4);
            return FolgaDaLista(*lista);
        };
        // passa is added to the left list and taken from the right one, which also starts passa
        // later, so the two keep their total width.
        passa = FolgaEntreListas(tentar(ListaLojas, l.larguraEsquerda),
                                 tentar(ListaComparativo, l.larguraDireita));
    }
    dispor(TituloLojas, DicaLojas, ListaLojas, !soComparativo, 32,
           soUma ? inteira : l.larguraEsquerda + passa);
    dispor(TituloComparativo, DicaComparativo, ListaComparativo, !soUma || soComparativo,
           soUma ? 32 : l.esquerdaDireita + passa, soUma ? inteira : l.larguraDireita - passa);

    Esqueleto->Concluir(estilizado);
    if (aberto) {
        const QRect corpo = Painel->Corpo->rect();
        VistaCaixas->setGeometry(corpo);
        VistaHistorico->setGeometry(corpo);
        // Only a body taller than 300 px gets its lists resized to their rows.
        if (corpo.height() > 300) {
            TituloCaixas->move(24, 154);
            // Each list's white panel is as tall as its rows, down to the body's margin at most.
            const auto alturaDaLista = [](const TListView* l, int livre) {
                // At least one row is counted, so an empty list still shows its header and one
                // row. For example, with 5 rows of 32 the list wants 200: 150 px free gives 150,
                // while 50 free still gives 96.
                const int linhas = std::max(l->Items.Count(), 1);
                return std::min(std::max(livre, 96),
                                std::max(l->AlturaCabecalho + linhas * l->AlturaLinha + 8, 96));
            };
            ListaCaixas->setGeometry(24, 178, 412,
                                     alturaDaLista(ListaCaixas, corpo.height() - 198));
            ListaMeses->setGeometry(24, 322, 412, alturaDaLista(ListaMeses, corpo.height() - 338));
        }
    }
}

// Demo scenes: 1 opens the first shop's shifts, 2 selects the second comparison row (whose
// selection opens its history), and 3 steps presets until some order shows.
void TPaginaConsolidado::MostrarCenaDemo(int cena) {
    if (cena == 1)
        DemoAbrirCaixas();
    else if (cena == 2 && ListaComparativo->Items.Count() >= 2)
        ListaComparativo->SetItemIndex(1);
    else if (cena == 3)
        DemoPeriodoComVendas();
}

void TPaginaConsolidado::DemoPeriodoComVendas() {
    const auto pedidos = [this] {
        int64_t soma = 0;
        for (const TLojaVenda& l : lojasPeriodo)
            soma += l.pedidos;
        return soma;
    };
    // Only preset periods 0-2 step forward, each to the next index, stopping at 3 or once the
    // orders sum is above zero.
    if (!carregado || periodo < 0 || periodo >= 3) return;
    for (int seguinte = periodo + 1; seguinte <= 3 && pedidos() == 0; ++seguinte)
        EscolherPeriodo(seguinte);
}

void TPaginaConsolidado::DemoAbrirCaixas() {
    // Selecting row 0 opens its shifts through OnSelectItem; if it is already selected it is
    // opened directly. With no shifts the next preset period is loaded and the loop tries again.
    for (;;) {
        if (ListaLojas->Items.Count() < 1) return;
        if (ListaLojas->ItemIndex() == 0)
            AbrirCaixasLoja(0);
        else
            ListaLojas->SetItemIndex(0);
        if (ListaCaixas->Items.Count() > 0 || periodo < 0 || periodo >= 3) return;
        EscolherPeriodo(periodo + 1);
    }
}

// ---- the month chart ----

TGraficoMeses::TGraficoMeses(const TPaginaConsolidado* pagina, QWidget* pai)
    : QWidget(pai), FPagina(pagina) {}

void TGraficoMeses::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Qt::white);
    const TMesesVenda& meses = FPagina->meses;
    // Starting at 1 keeps the scale above zero; it grows to the largest sales or projection among
    // the four months.
    double m = 1;
    for (const TMesVenda& mes : meses) {
        m = std::max(m, mes.vendas);
        if (mes.temProjecao) m = std::max(m, mes.projecao);
    }
    // The months before the store's first sale are not in the month list: the chart leaves
    // them out too, and the months it shows share its width.
    const int primeiro = PrimeiroMesListado(meses);
    // Each month shown gets an equal slot of the width.
    const int w = width() / (4 - primeiro);
    constexpr int kBase = 156;
    // What the bars measure, under the months.
    p.setFont(FonteKit(12));
    p.setPen(CorRGB(paleta::TextoLegenda));
    p.drawText(QRect(0, 184, width(), 16), Qt::AlignHCenter | Qt::AlignTop,
               QStringLiteral("Vendas de cada mês, em R$"));
    p.setFont(FonteKit(13, 2));
    for (int i = primeiro; i < 4; ++i) {
        const int slot = i - primeiro;
        const TMesVenda& mes = meses[static_cast<std::size_t>(i)];
        // The bar is 28 px narrower than its slot, at most 56 px, and centred in it.
        const int b = std::min(w - 28, 56);
        const int x = (w - b) / 2 + w * slot;
        // The tallest value draws 120 px, and any bar at least 3 px so an empty month still shows.
        const int h = std::max(static_cast<int>(std::lround(mes.vendas / m * 120)), 3);
        const int pr = mes.temProjecao ? static_cast<int>(std::lround(mes.projecao / m * 120)) : 0;
        QColor cor = CorRGB(kCinzaBarra);
        if (mes.atual)
            cor = CorRGB(paleta::Azul);
        else if (i == FPagina->melhorMes)
            cor = CorRGB(paleta::Verde);
        else if (i == FPagina->piorMes)
            cor = CorRGB(paleta::Vermelho);
        // A projection above the sales is drawn first, as a dashed pale bar behind the solid one.
        if (h < pr) {
            QPen tracejado(CorRGB(paleta::Azul));
            tracejado.setStyle(Qt::DashLine);
            p.setPen(tracejado);
            p.setBrush(CorRGB(paleta::AzulPalido));
            p.drawRoundedRect(QRectF(x, kBase - pr, b, 162 - (kBase - pr)), 4, 4);
        }
        p.setPen(cor);
        p.setBrush(cor);
        p.drawRoundedRect(QRectF(x, kBase - h, b, 162 - (kBase - h)), 4, 4);
        p.fillRect(x, 154, b, 3, cor);

        p.setPen(CorRGB(paleta::Texto));
        const QString valor = h < pr ? QStringLiteral("proj. ") + FormatarMilhar(mes.projecao)
                                     : FormatarMilhar(mes.vendas);
        // The value label sits above the taller of the two bars.
        const int topoTexto = kBase - std::max(h, pr) - 20;
        p.drawText(QRect(w * slot, topoTexto, w, 18), Qt::AlignHCenter | Qt::AlignTop, valor);
        // Under the projection, what the month has sold so far, where the two labels keep apart.
        if (h < pr && pr - h >= 40)
            p.drawText(QRect(w * slot, kBase - h - 20, w, 18), Qt::AlignHCenter | Qt::AlignTop,
                       FormatarMilhar(mes.vendas));
        p.setPen(CorRGB(mes.atual ? paleta::Azul : paleta::TextoLegenda));
        p.drawText(QRect(w * slot, 166, w, 18), Qt::AlignHCenter | Qt::AlignTop, mes.abreviacao);
    }
}

}  // namespace ov
