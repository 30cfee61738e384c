/*
 * Loads a product's past purchase points and paints its price timeline on one custom-painted
 * board. With no points, the board shows a placeholder paragraph. Otherwise CalcularFaixa works
 * out the prices per unit and their range once per paint, and then the range cards, the chart and
 * the purchase rows are painted from top to bottom, with the chart's return value giving the top
 * of the rows. Only points with a positive price per unit count toward the lowest, average and
 * highest prices and the chart, while the rows list the points in order for as many as fit the
 * height.
 */
#include "purchasing/ulistacompra_historico.h"

#include "core/uapi.h"
#include "core/uarquivos.h"
#include "core/uatualiza.h"
#include "core/uclientes.h"
#include "core/uconfig.h"
#include "core/unumeros.h"
#include "core/utexto.h"
#include "widgets/ucabecalhopg.h"
#include "widgets/ucalendario.h"
#include "widgets/ucontroles.h"
#include "widgets/ucursorespera.h"
#include "widgets/udesenho.h"
#include "widgets/udialogo.h"
#include "widgets/uiconesvg.h"
#include "widgets/ulistamod.h"
#include "widgets/upainel.h"
#include "widgets/upainellateral.h"
#include "widgets/upaleta.h"
#include "widgets/upintores.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QPolygon>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace ov {

TFolhaHistoricoPrecoLc::TFolhaHistoricoPrecoLc(QObject* dono, QWidget* corpo) : QObject(dono) {
    PaginaLinhaDoTempo = ulistacomprapg::CriarPaginaLateral(corpo);
    QuadroLinhaDoTempo = new TQuadroListaCompra(PaginaLinhaDoTempo);
    QuadroLinhaDoTempo->AoPintar = [this](QPainter& p) { PintarLinhaDoTempo(p); };
}

bool TFolhaHistoricoPrecoLc::Carregar(const std::string& produtoId, std::string& erro) {
    TCursorEspera ampulheta;
    TPontosHist lidos;
    if (!HistoricoProdutoCompra(produtoId, lidos, erro)) return false;
    PontosHist = std::move(lidos);
    return true;
}

void TFolhaHistoricoPrecoLc::Distribuir(int largura, int altura) {
    PaginaLinhaDoTempo->setGeometry(0, 0, largura, altura);
    // The board is resized only when the panel is taller than 300; otherwise it keeps its last
    // size.
    if (altura > 300) QuadroLinhaDoTempo->setGeometry(0, 0, largura, altura);
}

// Needs a non-empty PontosHist because of front(); PintarLinhaDoTempo returns before calling it on
// an empty list. The unit is taken from the first point. Points whose price per unit is not
// positive, NaN included, stay in Unitarios at their index but are left out of the range. For
// example, 10, 0 and 14 give Menor 10, Maior 14, Media 12 and Precificados 2.
TFolhaHistoricoPrecoLc::TFaixaPrecos TFolhaHistoricoPrecoLc::CalcularFaixa() const {
    TFaixaPrecos f;
    f.Unidade = NormalizarUnidadeCompra(PontosHist.front().Unidade);
    const std::size_t n = PontosHist.size();
    f.Unitarios.resize(n);
    double soma = 0;
    for (std::size_t i = 0; i < n; ++i) {
        f.Unitarios[i] = CalcularPrecoPorConteudo(PontosHist[i].Preco, PontosHist[i].Conteudo);
        const double v = f.Unitarios[i];
        if (!(v > 0)) continue;
        // The first priced value seeds both bounds, so the zero defaults never win the min or max.
        f.Menor = f.Precificados == 0 ? v : std::min(f.Menor, v);
        f.Maior = f.Precificados == 0 ? v : std::max(f.Maior, v);
        soma += v;
        ++f.Precificados;
    }
    f.Media = f.Precificados > 0 ? soma / f.Precificados : 0;
    return f;
}

void TFolhaHistoricoPrecoLc::PintarLinhaDoTempo(QPainter& p) {
    p.fillRect(QuadroLinhaDoTempo->rect(), CorRGB(paleta::FundoAzul));
    p.setRenderHint(QPainter::Antialiasing, true);
    if (PontosHist.empty()) {
        UsarFonte(p, 14, 0, CorRGB(paleta::TextoSuave));
        EscreverParagrafo(p, {24, 20, 436, 120},
                          QStringLiteral("Esse produto ainda não foi comprado por aqui. A primeira "
                                         "compra finalizada começa a linha do tempo."),
                          TAlinhamento::Esquerda);
        return;
    }
    const TFaixaPrecos f = CalcularFaixa();
    PintarCartoesFaixa(p, f);
    PintarCompras(p, f, PintarGrafico(p, f));
}

void TFolhaHistoricoPrecoLc::PintarCartoesFaixa(QPainter& p, const TFaixaPrecos& f) {
    using namespace ulistacomprapg;
    const QColor cinza = CorRGB(paleta::TextoSuave);
    const double valores[3] = {f.Menor, f.Media, f.Maior};
    for (int k = 0; k < 3; ++k) {
        const int x = 24 + k * 140;
        CartaoLc(p, {x, 16, x + 132, 76}, 14, Qt::white, CorRGB(paleta::LinhaAzul));
        UsarFonte(p, 12, 0, cinza);
        EscreverTextoAlinhado(p, {x + 12, 24, x + 128, 40},
                              ParaQString(std::string(RotulosFaixaPreco[k]) + " /" + f.Unidade),
                              TAlinhamento::Esquerda, true);
        UsarFonte(p, 15, 2, Qt::black);
        EscreverTextoAlinhado(p, {x + 12, 42, x + 128, 66}, ParaQString(FormatarReais(valores[k])),
                              TAlinhamento::Esquerda, true);
    }
}

int TFolhaHistoricoPrecoLc::PintarGrafico(QPainter& p, const TFaixaPrecos& f) {
    using namespace ulistacomprapg;
    // With one priced point or none there is nothing to draw, and the rows start at 90, right
    // under the cards.
    if (f.Precificados <= 1) return 90;
    const double faixa = std::max(f.Maior - f.Menor, 0.0001);
    QPolygon linha;
    int k = 0;
    // Walks from the last point to the first, so the last entry of PontosHist is plotted at the
    // left and the dot ends on the first entry. Three priced points are spaced 200 px apart, at x
    // 30, 230 and 430.
    for (std::size_t i = f.Unitarios.size(); i-- > 0;) {
        if (!(f.Unitarios[i] > 0)) continue;
        const int x =
            30 + static_cast<int>(ArredondarInteiro(400.0 / std::max(f.Precificados - 1, 1) * k));
        // The highest price sits at y 96 and the lowest at 154; with Menor 10 and Maior 14, a
        // price of 12 lands at 96 + 29 = 125. The 0.0001 floor on the range avoids dividing by
        // zero when all prices are equal, which puts every point at 154.
        const int y =
            96 + static_cast<int>(ArredondarInteiro((1 - (f.Unitarios[i] - f.Menor) / faixa) * 58));
        linha << QPoint(x, y);
        ++k;
    }
    p.save();
    p.setPen(QPen(CorRGB(paleta::VerdeDestaque), 2));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(linha);
    p.setPen(Qt::NoPen);
    p.setBrush(CorRGB(kVerdeEscuroLc));
    p.drawEllipse(QPointF(linha.back()), 4, 4);
    p.restore();
    // Rows start 20 px below the lowest possible point of the chart.
    return 174;
}

void TFolhaHistoricoPrecoLc::PintarCompras(QPainter& p, const TFaixaPrecos& f, int topo) {
    using namespace ulistacomprapg;
    const QColor cinza = CorRGB(paleta::TextoSuave);
    const std::string& u = f.Unidade;
    const std::vector<double>& unitarios = f.Unitarios;
    const std::size_t n = PontosHist.size();
    const int h = QuadroLinhaDoTempo->height();
    // Each row is 58 px tall, and only the rows that fit above a 10 px bottom margin are drawn. A
    // board 600 tall with topo 174 fits (600 - 10 - 174) / 58 = 7 rows.
    const int linhas = std::min(static_cast<int>(n), std::max(0, (h - 10 - topo) / 58));
    if (linhas <= 0) return;
    CartaoLc(p, {24, topo, 436, topo + linhas * 58}, 14, Qt::white, CorRGB(paleta::LinhaAzul));
    for (int i = 0; i < linhas; ++i) {
        const TPontoHist& ponto = PontosHist[static_cast<std::size_t>(i)];
        const int y = topo + i * 58;
        if (i > 0) {
            p.save();
            p.setPen(CorRGB(paleta::LinhaAzul));
            p.drawLine(25, y, 434, y);
            p.restore();
        }
        UsarFonte(p, 14, 2, Qt::black);
        EscreverTextoAlinhado(p, {40, y + 8, 250, y + 28}, ParaQString(ponto.Fornecedor),
                              TAlinhamento::Esquerda, true);
        UsarFonte(p, 12, 0, cinza);
        EscreverTextoAlinhado(p, {40, y + 30, 250, y + 48},
                              ParaQString(FormatarDataCurta(ponto.Quando) + " · " +
                                          FormatarQuantidadeListaCompra(ponto.Quantidade) + " × " +
                                          (ponto.Embalagem.empty() ? u : ponto.Embalagem)),
                              TAlinhamento::Esquerda, true);
        std::string preco = FormatarReais(ponto.Preco);
        // The price per unit is appended only for purchases made in a packaging, where it differs
        // from the price paid.
        if (!ponto.Embalagem.empty())
            preco += " · " + FormatarReais(unitarios[static_cast<std::size_t>(i)]) + "/" + u;
        UsarFonte(p, 14, 2, Qt::black);
        EscreverTextoAlinhado(p, {200, y + 8, 420, y + 28}, ParaQString(preco),
                              TAlinhamento::Direita, false);
        const std::size_t proximo = static_cast<std::size_t>(i) + 1;
        const double agora = unitarios[static_cast<std::size_t>(i)];
        // Each row is compared with the next entry. The last row, and rows where either price per
        // unit or the price paid is not positive, get no change text.
        if (proximo >= n || !(agora > 0) || !(unitarios[proximo] > 0) || !(ponto.Preco > 0))
            continue;
        // A price of 11 after 10 gives +10%, shown in red as "▲ 10%", while a fall is shown in
        // green. Changes under 0.5% either way count as unchanged.
        const double mudanca = (agora - unitarios[proximo]) / unitarios[proximo] * 100;
        std::string texto;
        QColor cor = cinza;
        if (std::fabs(mudanca) < 0.5) {
            texto = "= última";
        } else {
            texto = (mudanca > 0 ? "▲ " : "▼ ") +
                    FormatarNumero(std::fabs(mudanca), "0.#", FormatoVirgula) + "%";
            cor = CorRGB(mudanca > 0 ? paleta::Vermelho : kVerdeEscuroLc);
        }
        UsarFonte(p, 12, 2, cor);
        EscreverTextoAlinhado(p, {250, y + 30, 420, y + 48}, ParaQString(texto),
                              TAlinhamento::Direita, false);
    }
}

}  // namespace ov
