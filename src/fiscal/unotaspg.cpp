#include "fiscal/unotaspg.h"

#include "fiscal/ufiscal.h"
#include "widgets/udesenho.h"
#include "widgets/uraio.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace ov {

namespace unotaspg {

QFont FonteNotas(int pixels, bool negrito) {
    QFont f(FonteTexto.isEmpty() ? QString::fromLatin1(kFontePadrao) : FonteTexto);
    f.setPixelSize(pixels);
    f.setBold(negrito);
    return f;
}

QLabel* RotuloNotas(QWidget* pai, const QString& texto, int pixels, bool negrito,
                    const QColor& cor) {
    auto* r = new QLabel(texto, pai);
    r->setFont(FonteNotas(pixels, negrito));
    QPalette pal = r->palette();
    pal.setColor(QPalette::WindowText, cor);
    r->setPalette(pal);
    return r;
}

}  // namespace unotaspg

TBotaoNota::TBotaoNota(QWidget* pai, int esquerda, int topo, int largura, int altura,
                       const QString& legenda, bool mais, const QColor& fundo,
                       std::function<void(TPainel*)> aoClicar)
    : TBotaoHover(pai), FTexto(legenda), FMais(mais) {
    CorNormal = fundo;
    CorHover = CalcularCorHover(fundo);
    DefinirCor(fundo);
    DefinirCorFonte(Qt::white);
    setCursor(Qt::PointingHandCursor);
    setGeometry(esquerda, topo, largura, altura);
    AplicarRaio(this, altura / 2);
    AoClicar = std::move(aoClicar);
}

void TBotaoNota::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    PintarFundoArredondado(p, *this, Cor());
    const QFont fonte = unotaspg::FonteNotas(15, true);
    p.setFont(fonte);
    const int tw = QFontMetrics(fonte).horizontalAdvance(FTexto);
    const int x = (width() - tw - 26) / 2;
    const int y = (height() - 20) / 2;
    QPen caneta(Qt::white, 2);
    p.setPen(caneta);
    p.setBrush(Qt::NoBrush);
    QPainterPath folha;
    folha.moveTo(x, y);
    folha.lineTo(x + 10, y);
    folha.lineTo(x + 16, y + 6);
    folha.lineTo(x + 16, y + 20);
    folha.lineTo(x, y + 20);
    folha.closeSubpath();
    p.drawPath(folha);
    p.drawPolyline(QPolygon({QPoint(x + 10, y), QPoint(x + 10, y + 6), QPoint(x + 16, y + 6)}));
    if (FMais) {
        p.drawLine(x + 8, y + 10, x + 8, y + 18);
        p.drawLine(x + 4, y + 14, x + 12, y + 14);
    } else {
        p.drawLine(x + 4, y + 11, x + 12, y + 11);
        p.drawLine(x + 4, y + 15, x + 12, y + 15);
    }
    p.drawText(QRect(x + 26, 0, tw + 4, height()), Qt::AlignLeft | Qt::AlignVCenter, FTexto);
}

TPaginaNotas::TPaginaNotas(QWidget* pai) : TPainel(pai) {
    DefinirCor(Qt::white);
    FTitulo = unotaspg::RotuloNotas(this, QStringLiteral("Notas fiscais"), 26, true, Qt::black);
    FTitulo->setGeometry(32, 22, 240, 36);
    FVoltar = CriarBotao(this, 32, 90, 110, 38, QStringLiteral("‹  Vendas"), CorRGB(0x2E9CDB),
                         Qt::white, [this](TPainel*) { Voltar(); });
    FAviso =
        unotaspg::RotuloNotas(this, QString::fromUtf8(kNotasEmBreve), 15, false, CorRGB(0x666666));
    FAviso->setGeometry(32, 150, 700, 24);
    hide();
}

void TPaginaNotas::CarregarNotas() {
    show();
    raise();
    AplicarRaio(FVoltar, FVoltar->height() / 2);
    Reajustar();
}

void TPaginaNotas::AbrirNota(int) {}

bool TPaginaNotas::FecharPainel() {
    return false;
}

int TPaginaNotas::ObterLarguraPainel() const {
    return 0;
}

void TPaginaNotas::Reajustar() {
    FAviso->setGeometry(32, 150, std::max(200, width() - 64), 24);
}

void TPaginaNotas::Voltar() {
    FecharPainel();
    hide();
    if (AoVoltar) AoVoltar();
}

void TPaginaNotas::resizeEvent(QResizeEvent* evento) {
    TPainel::resizeEvent(evento);
    Reajustar();
}

}  // namespace ov
