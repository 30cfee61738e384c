#include "widgets/upintores.h"
#include "widgets/upaleta.h"

#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPolygonF>

namespace ov {

namespace {

// A fill of the rounded shape covering exactly the pixels of r, with corner ellipses of
// elipseL x elipseA pixels (as wide and high as the whole ellipse, not its radius).
void PreencherArredondado(QPainter& p, const TRetangulo& r, double elipseL, double elipseA,
                          const QColor& cor) {
    if (r.Largura() <= 0 || r.Altura() <= 0) return;
    p.setPen(Qt::NoPen);
    p.setBrush(cor);
    p.drawRoundedRect(RetanguloGdi(r), elipseL / 2, elipseA / 2);
}

// The pencil's outline on the 240 x 240 grid. The cuts are taken out of the shape once: a list
// paints the pencil on every row, and the subtraction costs far more than the fill.
const QPainterPath& ContornoLapis() {
    static const QPainterPath contorno = [] {
        QPainterPath lapis;
        lapis.setFillRule(Qt::WindingFill);
        lapis.addPolygon(QPolygonF({{64, 148}, {150, 62}, {182, 94}, {96, 180}}));
        lapis.closeSubpath();
        lapis.addPolygon(QPolygonF({{58, 154}, {90, 186}, {48, 196}}));
        lapis.closeSubpath();
        // The gap between tip and body and the line of the cap are cut out of the shape, so
        // whatever lies under the icon shows through them.
        QPainterPath cortes;
        cortes.moveTo(58, 142);
        cortes.lineTo(102, 186);
        cortes.moveTo(128, 84);
        cortes.lineTo(160, 116);
        QPainterPathStroker tracador;
        tracador.setWidth(12);
        tracador.setCapStyle(Qt::RoundCap);
        return lapis.subtracted(tracador.createStroke(cortes));
    }();
    return contorno;
}

}  // namespace

void DesenharCaixaSuave(QPainter& p, const TRetangulo& r, const QColor& corPreenchimento,
                        const QColor& corAtras, const QColor& corBorda) {
    const int w = r.Largura();
    const int h = r.Altura();
    if (w < 1 || h < 1) return;
    p.save();
    if (corAtras.isValid()) p.fillRect(r.ParaQRect(), corAtras);
    p.setRenderHint(QPainter::Antialiasing, true);
    if (!corBorda.isValid()) {
        PreencherArredondado(p, r, h, h, corPreenchimento);
    } else {
        PreencherArredondado(p, r, h, h, corBorda);
        const TRetangulo dentro{r.Esquerda + 1, r.Topo + 1, r.Direita - 1, r.Baixo - 1};
        PreencherArredondado(p, dentro, h - 2, h - 2, corPreenchimento);
    }
    p.restore();
}

void DesenharPilula(QPainter& p, const TRetangulo& r, const QString& texto,
                    const QColor& corPreenchimento, const QColor& corTexto, const QColor& corAtras,
                    int tamanhoFonte, const QColor& corBorda) {
    DesenharCaixaSuave(p, r, corPreenchimento, corAtras, corBorda);
    UsarFonte(p, tamanhoFonte, 2, corTexto);
    EscreverTextoAlinhado(p, r, texto, TAlinhamento::Centro, false);
}

QColor CorTrilhoChave(bool ligado, bool realce, bool habilitado) {
    if (!habilitado) return CorRGB(0xDDE3E8);
    if (ligado) return realce ? CorRGB(0x00A36C) : CorRGB(paleta::VerdeDestaque);
    return realce ? CorRGB(0xA5B0BB) : CorRGB(0xB8C2CC);
}

void DesenharChaveLigaDesliga(QPainter& p, int x, int y, bool ligado, bool realce, bool habilitado,
                              const QColor& corFundo) {
    Q_UNUSED(corFundo);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    PreencherArredondado(p, {x, y, x + 36, y + 20}, 20, 20,
                         CorTrilhoChave(ligado, realce, habilitado));
    const int k = ligado ? 18 : 2;
    p.setBrush(Qt::white);
    p.drawEllipse(RetanguloGdi({x + k, y + 2, x + k + 16, y + 18}));
    p.restore();
}

void DesenharIconeLapis(QPainter& p, int x, int y, bool realce, const QColor& corFundo) {
    DesenharIconeLapisCor(p, x, y, realce, corFundo, QColor(26, 26, 26),
                          CorRGB(paleta::AzulSelecao));
}

void DesenharIconeLapisCor(QPainter& p, int x, int y, bool realce, const QColor& corFundo,
                           const QColor& corLapis, const QColor& corCirculo) {
    Q_UNUSED(corFundo);
    // The icon is designed on a 240 x 240 grid: a tenth of a pixel per unit.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.translate(x, y);
    p.scale(0.1, 0.1);
    p.setPen(Qt::NoPen);
    if (realce) {
        p.setBrush(corCirculo);
        p.drawEllipse(QRectF(0, 0, 240, 240));
    }
    p.setBrush(corLapis);
    p.drawPath(ContornoLapis());
    p.restore();
}

std::string MontarChaveBusca(std::string_view texto) {
    static const QString kAcentos =
        QStringLiteral("áàâãäéèêëíìîïóòôõöúùûüçÁÀÂÃÄÉÈÊËÍÌÎÏÓÒÔÕÖÚÙÛÜÇ");
    static const QString kSemAcento =
        QStringLiteral("aaaaaeeeeiiiiooooouuuucaaaaaeeeeiiiiooooouuuuc");
    QString s = ParaQString(texto);
    for (QChar& c : s) {
        const auto i = kAcentos.indexOf(c);
        if (i >= 0)
            c = kSemAcento.at(i);
        else if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    }
    return ParaUtf8(s);
}

std::string FormatarDiaMesHora(std::string_view texto) {
    const QString s = ParaQString(texto);
    if (s.size() <= 15 || s.at(4) != u'-') return std::string(texto);
    return ParaUtf8(s.mid(8, 2) + u'/' + s.mid(5, 2) + u' ' + s.mid(11, 5));
}

std::string ObterIdCategoriaIf(const TCategoriasIf& categorias, int indice) {
    if (indice < 0 || static_cast<std::size_t>(indice) >= categorias.size()) return {};
    return categorias[static_cast<std::size_t>(indice)].Id;
}

std::string LerTextoCampo(const QLineEdit* campo) {
    if (!campo) return {};
    const QString s = campo->text();
    qsizetype i = 0;
    qsizetype f = s.size();
    while (i < f && s.at(i).unicode() <= u' ')
        ++i;
    while (f > i && s.at(f - 1).unicode() <= u' ')
        --f;
    return ParaUtf8(s.mid(i, f - i));
}

}  // namespace ov
