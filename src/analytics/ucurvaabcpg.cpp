/*
 * Draws the Curva ABC page and feeds it. CarregarAoFundo runs CarregarCurvaAbc on the worker job
 * FCarga, tagged with the signed-in company, and AoTerminarCarga or Carregar hand the result to
 * AplicarCarga. AplicarCarga drops another company's curve and unchanged results. DefinirCurva
 * stores a new curve, counts it and splits its item indices by class. DesenharConteudo then paints
 * downward: the icon and header, the pre-load state, three figure cards, the class A card, the
 * collapsible B and C card and a note, each section moving y so altura ends as the content's
 * height.
 */
#include "analytics/ucurvaabcpg.h"

#include "core/uajustesdemo.h"
#include "core/uapi.h"
#include "core/uentregatrabalho.h"
#include "widgets/ucursorespera.h"
#include "widgets/udesenho.h"
#include "widgets/upaleta.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <utility>

namespace ov {

namespace ucurvaabcpg {

constexpr unsigned kTextoForteAbc = 0x182620;
constexpr unsigned kTextoSecundarioAbc = 0x46534B;
constexpr unsigned kVermelhoAbc = paleta::VermelhoForte;
constexpr unsigned kVerdeAbc = paleta::VerdeForte;
constexpr unsigned kLinhaAbc = 0xCDD4CD;

constexpr int kAlturaCabecalhoLista = 34;
// Fixed heights let DesenharListaAbc turn a clip rectangle into row indices by plain division.
constexpr int kAlturaLinhaLista = 42;

// Measured on the painter's font at the time of the call, so callers set the font first.
int AlturaFonteAbc(QPainter& p) {
    return QFontMetrics(p.font()).height();
}

int LarguraTextoAbc(QPainter& p, const QString& t) {
    return QFontMetrics(p.font()).horizontalAdvance(t);
}

// The top that centres a line of the painter's font in a band from topo, altura high.
int TopoCentrado(QPainter& p, int topo, int altura) {
    // E.g. a 42-unit row and a 16-unit font give topo + 13.
    return topo + (altura - AlturaFonteAbc(p)) / 2;
}

}  // namespace ucurvaabcpg

using namespace ucurvaabcpg;

TColunasAbc ColunasListaAbc(int x, int largura) {
    // Below 640 units wide the column gaps shrink to 88, 68, 108 and 104 instead of 104, 84, 132
    // and 128.
    const bool estreita = largura < 640;
    TColunasAbc c;
    // Columns are laid out right to left; e.g. x 0 and width 936 give Acumulado 920, Vendas 816,
    // Quantidade 732, Vendido 600, and names end at 472.
    c.Acumulado = x + largura - 16;
    c.Vendas = c.Acumulado - (estreita ? 88 : 104);
    c.Quantidade = c.Vendas - (estreita ? 68 : 84);
    c.Vendido = c.Quantidade - (estreita ? 108 : 132);
    c.FimNome = c.Vendido - (estreita ? 104 : 128);
    return c;
}

TContagemAbc ContarCurvaAbc(const TCurvaAbc& curva) {
    TContagemAbc c;
    for (const TItemAbc& item : curva.itens) {
        // Any class but 'A' counts in ClassesBC, the same split DefinirCurva uses for the lists.
        if (item.classe == 'A')
            ++c.ClasseA;
        else
            ++c.ClassesBC;
    }
    c.NaoVendidos = std::max(curva.catalogo - curva.itens_vendidos, 0);
    // No catalogue gives 0 instead of a division by zero; e.g. 37 unsold of 120 is 30.83 %,
    // rounded to 31.
    c.PercentualNaoVendidos =
        curva.catalogo < 1 ? 0
                           : static_cast<int32_t>(std::lround(static_cast<double>(c.NaoVendidos) /
                                                              curva.catalogo * 100.0));
    return c;
}

// ---- the sheet ----

// The title stands right of the icon drawn on the sheet; the subtitle under both.
TFolhaCurvaAbc::TFolhaCurvaAbc(QWidget* pai)
    : TFolhaPagina(pai, QStringLiteral("Curva ABC"),
                   QStringLiteral("Os produtos que seguram a sua loja — e os que só ocupam lugar."),
                   kLarguraConteudoAbc, 38) {
    // The expanded lists make the page many screens tall: only the rows in view are painted.
    DefinirPintarSoVisivel(true);
    // AoTerminarCarga is what runs when FCarga delivers, so a result of CarregarAoFundo reaches
    // AplicarCarga this way.
    EntregarNaInterface(FCarga, this, [this] { AoTerminarCarga(); });
}

void TFolhaCurvaAbc::DefinirCurva(TCurvaAbc nova) {
    // The counts and indices still describe the previous curve until they are rebuilt below,
    // before the layout.
    curva = std::move(nova);
    carregado = true;
    erro.clear();
    FContagem = ContarCurvaAbc(curva);
    FIndicesA.clear();
    FIndicesBC.clear();
    FIndicesA.reserve(static_cast<std::size_t>(FContagem.ClasseA));
    FIndicesBC.reserve(static_cast<std::size_t>(FContagem.ClassesBC));
    // Each list keeps the client's order; e.g. classes A, B, A, C give FIndicesA {0, 2} and
    // FIndicesBC {1, 3}.
    for (std::size_t i = 0; i < curva.itens.size(); ++i)
        (curva.itens[i].classe == 'A' ? FIndicesA : FIndicesBC).push_back(static_cast<int>(i));
    RefazerLayout();
}

// A show never waits for the curve: the load runs on a worker and the sheet keeps painting what
// it has (the loading state the first time) until the load ends.
void TFolhaCurvaAbc::CarregarAoFundo() {
    // A call while a load runs adds nothing; that load's result is the one taken.
    if (FCarga.EmAndamento()) return;
    // The company is captured at the start, so AplicarCarga can drop a result that finished after
    // the sign-in changed.
    FCarga.Iniciar([empresa = EmpresaId()](std::stop_token parar) {
        // The sheet going away stops the job: its request is cut off, not waited for.
        DefinirParadaDoFioAtual(std::move(parar));
        TCargaAbc c;
        c.Empresa = empresa;
        // Ok and Erro come straight from the client; a failure leaves Curva empty.
        c.Ok = CarregarCurvaAbc(c.Curva, c.Erro);
        return c;
    });
}

void TFolhaCurvaAbc::AoTerminarCarga() {
    if (!FCarga.Pronto()) return;
    AplicarCarga(FCarga.Pegar());
}

void TFolhaCurvaAbc::Carregar() {
    TCursorEspera espera;
    CarregarAoFundo();
    // Pegar is the wait here: the cursor stays until the running or new load gives its result.
    AplicarCarga(FCarga.Pegar());
}

void TFolhaCurvaAbc::AplicarCarga(TCargaAbc c) {
    // A curve of the company signed in before is not this one's.
    if (c.Empresa != EmpresaId()) return;
    if (c.Ok) {
        // The same curve again (a click on the page already shown) leaves the page as painted.
        if (carregado && erro.empty() && c.Curva == curva) return;
        DefinirCurva(std::move(c.Curva));
        return;
    }
    // The last good curve stays on screen; before one, the message shows with "Tentar de novo".
    if (erro == c.Erro) return;
    erro = c.Erro;
    RefazerLayout();
}

void TFolhaCurvaAbc::MostrarClassesBC() {
    // Sets rather than toggles, so calling it twice keeps the card open.
    mostrarBC = true;
    RefazerLayout();
}

void TFolhaCurvaAbc::AoClicarAlvo(int id) {
    if (id == kAlvoClassesBC) {
        // The band toggles the card; the page is laid out again either way.
        mostrarBC = !mostrarBC;
        RefazerLayout();
    } else if (id == kAlvoTentar) {
        // Tentar de novo loads synchronously, under the wait cursor.
        Carregar();
    }
}

void TFolhaCurvaAbc::DesenharIconeAbc(QPainter& p, int x, int y) {
    if (MedindoFolha) return;
    // The same picture on every paint of the header: made once per background colour.
    thread_local QImage pronto;
    thread_local QRgb fundoPronto = 0;
    const QRgb fundo = CorFundo().rgba();
    // The image is filled with the background, not transparent, so a new background needs a new
    // image.
    if (pronto.isNull() || fundo != fundoPronto) {
        pronto = MontarIconeAbc(CorFundo());
        fundoPronto = fundo;
    }
    p.drawImage(QPoint(x, y), pronto);
}

QImage TFolhaCurvaAbc::MontarIconeAbc(const QColor& fundo) {
    // Drawn four times larger on a 24-unit grid, then reduced smoothly into 28 x 28.
    constexpr int kLado = 112;
    constexpr double kEscala = kLado / 24.0;
    QImage grande(kLado, kLado, QImage::Format_ARGB32_Premultiplied);
    grande.fill(fundo);
    {
        QPainter g(&grande);
        g.setRenderHint(QPainter::Antialiasing);
        QPen caneta(CorRGB(paleta::Azul));
        // 2.2 grid units: lround(10.27) gives a 10-pixel pen, about 2.5 pixels after the
        // reduction.
        caneta.setWidth(static_cast<int>(std::lround(kLado / 24.0 * 2.2)));
        caneta.setCapStyle(Qt::RoundCap);
        g.setPen(caneta);
        const auto linha = [&](double x1, double y1, double x2, double y2) {
            g.drawLine(QPointF(x1 * kEscala, y1 * kEscala), QPointF(x2 * kEscala, y2 * kEscala));
        };
        // Three bars of 11, 16 and 6 grid units standing on a baseline at 20.
        linha(4, 20, 4, 9);
        linha(10, 20, 10, 4);
        linha(16, 20, 16, 14);
        linha(21, 20, 3, 20);
    }
    // Reducing by four with smooth filtering antialiases the edges at 28 pixels.
    return grande.scaled(28, 28, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void TFolhaCurvaAbc::DesenharListaAbc(QPainter& p, int x, int w, int& y,
                                      const std::vector<int>& linhas, int maxLinhas) {
    const TColunasAbc col = ColunasListaAbc(x, w);
    // An empty list is one line of text and 40 units of height, with no header.
    if (linhas.empty()) {
        UsarFonte(p, 13, 0, CorRGB(kTextoSecundarioAbc));
        EscreverTextoEsquerda(p, x + 16, y, QStringLiteral("Nada vendido neste período."));
        y += 40;
        return;
    }
    UsarFonte(p, 12, 1, CorRGB(kTextoSecundarioAbc));
    const int topoCab = TopoCentrado(p, y, kAlturaCabecalhoLista);
    EscreverTextoEsquerda(p, x + 16, topoCab, QStringLiteral("Produto"));
    EscreverTextoDireita(p, col.Vendido, topoCab, QStringLiteral("Vendido"));
    EscreverTextoDireita(p, col.Quantidade, topoCab, QStringLiteral("Quantidade"));
    EscreverTextoDireita(p, col.Vendas, topoCab, QStringLiteral("Vendas"));
    EscreverTextoDireita(p, col.Acumulado, topoCab, QStringLiteral("Acumulado"));
    y += kAlturaCabecalhoLista;

    // The cap only limits rows; e.g. 450 B and C items with a cap of 300 list 300.
    const int n = std::min(static_cast<int>(linhas.size()), maxLinhas);
    const int topoLinhas = y;
    // y moves before the measuring return, so both passes give one height: 34 + n × 42 + 4, e.g.
    // 248 for five rows.
    y += n * kAlturaLinhaLista + 4;
    // Rows have a fixed height: a measuring pass only needs their number, and a paint only
    // draws the rows inside the part of the content it is clipped to.
    if (MedindoFolha) return;
    int primeira = 0;
    int ultima = n;  // exclusive
    if (p.hasClipping()) {
        const QRect r = p.clipBoundingRect().toAlignedRect();
        // E.g. rows starting at 300 and a clip from 500 to 640 paint rows 4 to 8 (9 exclusive);
        // clamping keeps a clip above or below the rows inside 0..n.
        primeira = std::clamp((r.top() - topoLinhas) / kAlturaLinhaLista, 0, n);
        ultima = std::clamp((r.bottom() - topoLinhas) / kAlturaLinhaLista + 1, 0, n);
    }
    const QColor branco = CorRGB(paleta::Branco);
    for (int i = primeira; i < ultima; ++i) {
        const TItemAbc& item =
            curva.itens[static_cast<std::size_t>(linhas[static_cast<std::size_t>(i)])];
        const int topo = topoLinhas + i * kAlturaLinhaLista;
        p.fillRect(x, topo, w, 1, CorRGB(kLinhaAbc));

        UsarFonte(p, 13, 0, CorRGB(kTextoForteAbc));
        // The name starts at x + 16 and may reach FimNome − 38, leaving part of the name area for
        // the badge.
        const QString nome = CortarTexto(p, ParaQString(item.nome), col.FimNome - x - 54);
        const int topoTexto = TopoCentrado(p, topo, kAlturaLinhaLista);
        EscreverTextoEsquerda(p, x + 16, topoTexto, nome);
        // The badge starts 8 units after the name as drawn, so a short name pulls it left.
        int cursor = x + 16 + LarguraTextoAbc(p, nome) + 8;

        QColor corLetra;
        QColor corFundo;
        // Class A: a green letter on light green; B: secondary text on a light tint of the strong
        // text; any other class: secondary text on the separator colour.
        if (item.classe == 'A') {
            corLetra = CorRGB(kVerdeAbc);
            corFundo = ClarearCor(CorRGB(kVerdeAbc), 0.15);
        } else if (item.classe == 'B') {
            corLetra = CorRGB(kTextoSecundarioAbc);
            corFundo = ClarearCor(CorRGB(kTextoForteAbc), 0.1);
        } else {
            corLetra = CorRGB(kTextoSecundarioAbc);
            corFundo = CorRGB(kLinhaAbc);
        }
        UsarFonte(p, 10, 2, corLetra);
        const QString letra = QString(QChar::fromLatin1(item.classe));
        const int larguraLetra = LarguraTextoAbc(p, letra);
        // 16 units high from topo + 13, centred in the 42-unit row, with 6 units of padding on
        // each side of the letter.
        const TRetangulo selo{cursor, topo + 13, cursor + larguraLetra + 12, topo + 29};
        DesenharCaixaArredondada(p, selo, 8, corFundo, branco, clNone, 0);
        UsarFonte(p, 10, 2, corLetra);
        EscreverTextoCentro(p, (selo.Esquerda + selo.Direita) / 2,
                            selo.Topo + (selo.Altura() - AlturaFonteAbc(p)) / 2, letra);
        // The category starts 14 units after the badge's right edge.
        cursor = selo.Esquerda + 6 + larguraLetra + 20;

        if (!item.categoria.empty()) {
            UsarFonte(p, 12, 0, CorRGB(kTextoSecundarioAbc));
            const QString cat =
                CortarTexto(p, ParaQString(item.categoria), col.FimNome - cursor - 8);
            // Skipped when no width is left or only the ellipsis would fit.
            if (col.FimNome - cursor - 8 > 0 && cat != QStringLiteral("…"))
                EscreverTextoEsquerda(p, cursor, TopoCentrado(p, topo, kAlturaLinhaLista), cat);
        }

        UsarFonte(p, 13, 2, CorRGB(kTextoForteAbc));
        EscreverTextoDireita(p, col.Vendido, TopoCentrado(p, topo, kAlturaLinhaLista),
                             FormatarReaisFolha(item.faturamento));
        UsarFonte(p, 13, 0, CorRGB(kTextoForteAbc));
        const int topoFig = TopoCentrado(p, topo, kAlturaLinhaLista);
        EscreverTextoDireita(p, col.Quantidade, topoFig,
                             FormatarDecimal(item.quantidade, 3) + (item.por_peso ? " kg" : " un"));
        EscreverTextoDireita(p, col.Vendas, topoFig, FormatarInteiro(item.cupons));
        EscreverTextoDireita(p, col.Acumulado, topoFig,
                             FormatarDecimal(item.acumulado_pct, 1) + "%");
    }
}

void TFolhaCurvaAbc::DesenharConteudo(QPainter& p, int largura, int& altura) {
    const TAreaFolha area = Area(largura);
    const int s = area.Largura;
    const int L = area.Esquerda;
    DesenharIconeAbc(p, L, 28);
    int y = ReservarCabecalho(L);
    // When it returns true, the sections below are skipped.
    if (DesenharAntesDaCarga(p, area, y, erro, kAlvoTentar, altura)) return;
    DesenharCartoesAbc(p, L, s, y);
    DesenharClasseA(p, L, s, y);
    DesenharClassesBC(p, L, s, y);
    DesenharNotaAbc(p, L, s, y);
    altura = y + 40;
}

void TFolhaCurvaAbc::DesenharCartoesAbc(QPainter& p, int L, int s, int& y) {
    // Three cards share the width with two 12-unit gaps; e.g. s 940 gives cw 305, and the last
    // card, stretched to L + s, is 306 wide.
    const int cw = (s - 24) / 3;
    const QString legendas[3] = {QStringLiteral("Seguram 80% das suas vendas"),
                                 QStringLiteral("Não venderam nada no período"),
                                 QStringLiteral("Saiu sem nome de produto")};
    const QString figuras[3] = {ParaQString(FormatarInteiro(FContagem.ClasseA)),
                                ParaQString(FormatarInteiro(FContagem.NaoVendidos)),
                                ParaQString(FormatarReaisFolha(curva.semNomeValor))};
    const QString notas[3] = {
        QStringLiteral("de ") + ParaQString(FormatarInteiro(curva.itens_vendidos)) +
            QStringLiteral(" produtos que venderam"),
        QString::number(FContagem.PercentualNaoVendidos) + QStringLiteral("% do seu catálogo"),
        QStringLiteral("em ") + ParaQString(FormatarInteiro(curva.semNomeVendas)) +
            QStringLiteral(" vendas no “Diversos”")};
    for (int i = 0; i < 3; ++i) {
        const int esq = L + i * (cw + 12);
        // The last card absorbs the rounding remainder, so the row ends exactly at the column's
        // right edge.
        const int dir = i == 2 ? L + s : esq + cw;
        DesenharCaixaArredondada(p, {esq, y, dir, y + 104}, 16, CorRGB(paleta::Branco), CorFundo(),
                                 clNone, 0);
        UsarFonte(p, 13, 0, CorRGB(kTextoSecundarioAbc));
        EscreverTextoEsquerda(p, esq + 18, y + 14, legendas[i]);
        UsarFonte(p, 28, 2, CorRGB(i == 2 ? kVermelhoAbc : kTextoForteAbc));
        EscreverTextoEsquerda(p, esq + 18, y + 34, figuras[i]);
        UsarFonte(p, 12, 0, CorRGB(kTextoSecundarioAbc));
        // Only the note is cut; it gets the card's width less 30.
        EscreverTextoEsquerda(p, esq + 18, y + 76, CortarTexto(p, notas[i], dir - esq - 30));
    }
    y += 120;
}

void TFolhaCurvaAbc::DesenharClasseA(QPainter& p, int L, int s, int& y) {
    // The card is as tall as the list, so the list is measured before it is drawn.
    const int T = y;
    int fim = T + 68;
    if (!MedindoFolha) {
        {
            TMedicaoFolha medicao;
            DesenharListaAbc(p, L, s, fim, FIndicesA, static_cast<int>(FIndicesA.size()));
        }
        // The card is filled first so the title and list paint over it; it ends 8 units under the
        // list.
        DesenharCaixaArredondada(p, {L, T, L + s, fim + 8}, 16, CorRGB(paleta::Branco), CorFundo(),
                                 clNone, 0);
    }
    UsarFonte(p, 14, 2, CorRGB(kTextoForteAbc));
    const QString titulo = QStringLiteral("Classe A — os que seguram a loja ");
    EscreverTextoEsquerda(p, L + 16, T + 16, titulo);
    // The period follows the title on the same line, in the secondary colour.
    const int depois = L + 16 + LarguraTextoAbc(p, titulo);
    UsarFonte(p, 14, 1, CorRGB(kTextoSecundarioAbc));
    EscreverTextoEsquerda(p, depois, T + 16,
                          QStringLiteral("(") + ParaQString(curva.periodo) + QStringLiteral(")"));
    UsarFonte(p, 12, 0, CorRGB(kTextoSecundarioAbc));
    EscreverTextoEsquerda(p, L + 16, T + 40,
                          QStringLiteral("Estes não podem faltar. Somados, fazem 80% do que a "
                                         "loja vendeu no período."));
    int yy = T + 68;
    DesenharListaAbc(p, L, s, yy, FIndicesA, static_cast<int>(FIndicesA.size()));
    y = yy + 24;
}

void TFolhaCurvaAbc::DesenharClassesBC(QPainter& p, int L, int s, int& y) {
    // Collapsed to its band unless opened.
    const int T = y;
    if (mostrarBC) {
        // The 50-unit band holds the title and ver/esconder; the list starts under it.
        int fim = T + 50;
        if (!MedindoFolha) {
            {
                TMedicaoFolha medicao;
                // Measured with the same cap as the draw below, so the card matches the rows
                // listed.
                DesenharListaAbc(p, L, s, fim, FIndicesBC, kMaxLinhasBC);
            }
            DesenharCaixaArredondada(p, {L, T, L + s, fim + 8}, 16, CorRGB(paleta::Branco),
                                     CorFundo(), clNone, 0);
        }
        int yy = T + 50;
        DesenharListaAbc(p, L, s, yy, FIndicesBC, kMaxLinhasBC);
        y = yy + 8;
    } else {
        DesenharCaixaArredondada(p, {L, T, L + s, T + 50}, 16, CorRGB(paleta::Branco), CorFundo(),
                                 clNone, 0);
        y = T + 50;
    }
    UsarFonte(p, 14, 2, CorRGB(kTextoForteAbc));
    // The title counts every B and C item, not only the ones listed under the cap.
    EscreverTextoEsquerda(p, L + 16, TopoCentrado(p, T, 50),
                          QStringLiteral("Classes B e C — ") +
                              ParaQString(FormatarInteiro(FContagem.ClassesBC)) +
                              QStringLiteral(" produtos"));
    UsarFonte(p, 13, 0, CorRGB(kTextoSecundarioAbc));
    EscreverTextoDireita(p, L + s - 16, TopoCentrado(p, T, 50),
                         mostrarBC ? QStringLiteral("esconder") : QStringLiteral("ver"));
    // The whole band is the target in both states, so the same click opens and closes the card.
    AdicionarAlvo({L, T, L + s, T + 50}, kAlvoClassesBC);
}

void TFolhaCurvaAbc::DesenharNotaAbc(QPainter& p, int L, int s, int& y) {
    y += 16;
    UsarFonte(p, 12, 0, CorRGB(kTextoSecundarioAbc));
    const QString nota = QStringLiteral(
        "Conta feita sobre os itens vendidos no período, sem as vendas canceladas. O “Diversos” "
        "(venda avulsa) fica fora da curva e aparece à parte, porque não é produto do catálogo.");
    // The height of the note wrapped at the column's width, so y ends under its last line.
    const int h = MedirAlturaTextoQuebrado(p, nota, s);
    EscreverTextoQuebrado(p, {L, y, L + s, y + h}, nota, false);
    y += h;
}

// ---- the page ----

TPaginaCurvaAbc::TPaginaCurvaAbc(QWidget* pai)
    : TPaginaFolha(pai, QStringLiteral("Curva ABC")), FFolha(new TFolhaCurvaAbc(this)) {
    Hospedar(FFolha);
}

void TPaginaCurvaAbc::MontarCena() {
    // Only when the demo settings ask for it; otherwise the card keeps its state.
    if (AjustesDemo().Ver) FFolha->MostrarClassesBC();
}

}  // namespace ov
