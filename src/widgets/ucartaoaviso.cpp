/*
 * Paints and sizes the notice card. AparenciaCartao turns a kind into colours, icon radius and
 * icon, and every method reads it again from FTipo instead of keeping it. Definir and Mostrar
 * store the texts, refit the height when fitting is on, and show the card; resizeEvent refits too,
 * so a new width keeps the height matched. AlturaParaTextos, RetanguloCorpo and paintEvent share
 * the body's left edge (56, compact 50), the 14 px right margin and the fonts (13, compact 12), so
 * they must change together.
 */
#include "widgets/ucartaoaviso.h"
#include "widgets/upaleta.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>

#include <algorithm>

namespace ov {

TAparenciaCartao AparenciaCartao(int tipo) {
    TAparenciaCartao a;
    switch (tipo) {
        case tcSucesso:
            a.Destaque = CorRGB(paleta::VerdeDestaque);
            a.Preenchimento = Qt::white;
            a.Borda = CorRGB(0xBDEBD9);
            a.Icone = TAparenciaCartao::Visto;
            break;
        case tcErro:
            a.Destaque = CorRGB(paleta::Vermelho);
            a.Preenchimento = Qt::white;
            a.Borda = CorRGB(0xFFC9C9);
            a.Icone = TAparenciaCartao::Cruz;
            break;
        case tcCompacto:
            a.Destaque = CorRGB(0x6B6B6B);
            a.Preenchimento = CorRGB(paleta::AzulPalido);
            a.Borda = CorRGB(paleta::BordaAzul);
            a.Raio = 11;
            a.Compacto = true;
            break;
        default:
            a.Destaque = CorRGB(paleta::Azul);
            a.Preenchimento = Qt::white;
            a.Borda = CorRGB(paleta::BordaAzul);
            break;
    }
    // The circle colour comes from each kind's highlight through ClarearCor, with 0.18 for the
    // compact card and 0.16 for the others.
    a.Circulo = ClarearCor(a.Destaque, a.Compacto ? 0.18 : 0.16);
    return a;
}

TCartaoAviso::TCartaoAviso(QWidget* pai) : QWidget(pai), FCorEntorno(CorRGB(paleta::AzulSelecao)) {
    // paintEvent first fills the whole rectangle with FCorEntorno, so Qt need not erase the
    // background.
    setAttribute(Qt::WA_OpaquePaintEvent, true);
    // The card starts hidden; Definir or Mostrar shows it.
    hide();
}

void TCartaoAviso::DefinirCorEntorno(const QColor& cor) {
    FCorEntorno = cor;
    update();
}

void TCartaoAviso::Mostrar(int tipo, const QString& titulo, const QString& texto) {
    Definir(tipo, titulo, texto);
    // Definir only schedules a paint; repaint paints at once, so the card is on screen before a
    // blocking call that follows.
    if (isVisible()) repaint();
}

void TCartaoAviso::Definir(int tipo, const QString& titulo, const QString& texto) {
    FTipo = tipo;
    FTitulo = titulo;
    FTexto = texto;
    // Refit before show, with the new kind and texts already stored, so the card first appears at
    // its fitted height.
    AjustarAosTextos();
    show();
    update();
}

void TCartaoAviso::Esconder() {
    FTitulo.clear();
    FTexto.clear();
    hide();
}

int TCartaoAviso::AlturaParaTextos(int largura) const {
    const bool compacto = AparenciaCartao(FTipo).Compacto;
    const int minima = compacto ? 50 : 60;
    // With no text the card keeps its minimum height, title or not.
    if (FTexto.isEmpty()) return minima;
    // The body's left edge and right margin as RetanguloCorpo gives them.
    const int esquerda = compacto ? 50 : 56;
    const int alturaTexto =
        QFontMetrics(FonteKit(compacto ? 12 : 13))
            .boundingRect(QRect(0, 0, std::max(1, largura - 14 - esquerda), 10000),
                          Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, JuntarHifens(FTexto))
            .height();
    // A compact card centres its lines with 8 px above and under them at least; the others
    // start their body under the title (or where it would be) and keep 14 px under it.
    const int altura =
        compacto ? alturaTexto + 16 : (FTitulo.isEmpty() ? 22 : 37) + alturaTexto + 14;
    return std::max(minima, altura);
}

void TCartaoAviso::DefinirAjusteAosTextos(bool ajustar) {
    FAjusteAosTextos = ajustar;
    AjustarAosTextos();
}

void TCartaoAviso::AjustarAosTextos() {
    // With no width yet there is nothing to wrap against; the resizeEvent that brings the page's
    // bounds fits the card then.
    if (!FAjusteAosTextos || width() <= 0) return;
    const int altura = AlturaParaTextos(width());
    // The equality test ends the chain: resize calls resizeEvent, which comes back here and finds
    // the height already right.
    if (altura != height()) resize(width(), altura);
}

void TCartaoAviso::resizeEvent(QResizeEvent* evento) {
    QWidget::resizeEvent(evento);
    AjustarAosTextos();
}

QPoint TCartaoAviso::CentroIcone() const {
    // The compact card centres its icon vertically; the others keep it 30 px from the top.
    return QPoint(30, AparenciaCartao(FTipo).Compacto ? height() / 2 : 30);
}

TRetangulo TCartaoAviso::RetanguloCorpo() const {
    const int w = width();
    const int h = height();
    if (AparenciaCartao(FTipo).Compacto) {
        // The text's lines, however many, stand centred on the icon.
        const int alturaTexto =
            QFontMetrics(FonteKit(12))
                .boundingRect(QRect(0, 0, std::max(1, w - 14 - 50), 10000),
                              Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, JuntarHifens(FTexto))
                .height();
        // Example: h 50 and text 16 px high give topo 17; text taller than h - 16 starts at 8 and
        // runs downwards.
        const int topo = std::max(8, (h - alturaTexto) / 2);
        return TRetangulo{50, topo, w - 14, h - 6};
    }
    // The body starts under the title band (14..34) at 37, or at 22 when there is no title.
    return TRetangulo{56, FTitulo.isEmpty() ? 22 : 37, w - 14, h - 6};
}

void TCartaoAviso::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const TAparenciaCartao a = AparenciaCartao(FTipo);
    // The corners outside the rounded box show the page's colour.
    p.fillRect(rect(), FCorEntorno);

    // The box keeps its border inside the control: its right and bottom lines are the
    // control's last column and row.
    DesenharRetanguloArredondado(p, TRetangulo{0, 0, width() - 1, height() - 1}, 14,
                                 a.Preenchimento, a.Borda, 1);

    const QPoint c = CentroIcone();
    const int cx = c.x();
    const int cy = c.y();
    const int r = a.Raio;
    // A square with a radius of half its side gives the round icon background.
    DesenharRetanguloArredondado(p, TRetangulo{cx - r, cy - r, cx + r, cy + r}, r, a.Circulo,
                                 clNone, 1);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(a.Destaque, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    switch (a.Icone) {
        case TAparenciaCartao::Visto: {
            QPainterPath visto;
            visto.moveTo(cx - 6, cy);
            visto.lineTo(cx - 2, cy + 5);
            visto.lineTo(cx + 7, cy - 5);
            p.drawPath(visto);
            break;
        }
        case TAparenciaCartao::Cruz:
            p.drawLine(QPointF(cx - 5, cy - 5), QPointF(cx + 6, cy + 6));
            p.drawLine(QPointF(cx + 5, cy - 5), QPointF(cx - 6, cy + 6));
            break;
        case TAparenciaCartao::Info:
            break;
    }
    p.restore();
    // The "i" is two filled rounded bars in the highlight colour, a dot over a stem, drawn after
    // the pen state is restored.
    if (a.Icone == TAparenciaCartao::Info) {
        DesenharRetanguloArredondado(p, TRetangulo{cx - 2, cy - 7, cx + 2, cy - 3}, 2, a.Destaque,
                                     clNone, 1);
        DesenharRetanguloArredondado(p, TRetangulo{cx - 2, cy - 1, cx + 2, cy + 8}, 2, a.Destaque,
                                     clNone, 1);
    }

    const TRetangulo corpo = RetanguloCorpo();
    // A compact card has no title: only its text is written.
    if (a.Compacto) {
        UsarFonte(p, 12, 0, CorRGB(paleta::TextoSuave));
        EscreverParagrafo(p, corpo, FTexto, TAlinhamento::Esquerda);
        return;
    }
    if (!FTitulo.isEmpty()) {
        UsarFonte(p, 15, 2, CorRGB(paleta::Texto));
        EscreverTextoAlinhado(p, TRetangulo{56, 14, width() - 14, 34}, FTitulo,
                              TAlinhamento::Esquerda, true);
    }
    // A title-only card ends here.
    if (FTexto.isEmpty()) return;
    UsarFonte(p, 13, 0, CorRGB(paleta::TextoSuave));
    EscreverParagrafo(p, corpo, FTexto, TAlinhamento::Esquerda);
}

}  // namespace ov
