/*
 * Implements the delivery panels' shared helpers: the site-action call with its fixed timeout and
 * no-internet text, a worker job that turns any exception into an error message, JSON readers that
 * yield text or a linked-product record, and builders and painters for labels, panels, pills and
 * the scroll thumb. The builders tie a child to an owner other than its parent so it goes when
 * that owner is destroyed.
 */
#include "food/ufoodextra.h"

#include "core/utexto.h"
#include "food/uifood.h"
#include "widgets/ucontroles.h"
#include "widgets/upainel.h"
#include "widgets/upaleta.h"

#include <QLabel>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <exception>

namespace ov {

bool ChamarAcaoFoodExtra(const std::string& caminho, const std::string& corpo,
                         std::string& resposta, std::string& erro) {
    return ChamarAcaoFood(caminho, corpo, 120000, kSemInternetFoodExtra, resposta, erro);
}

void TTrabSite::Executar() {
    // The outcome fields are cleared before each call, so a job object that is run again never
    // keeps the last run's answer or error.
    Ok = false;
    Resposta.clear();
    Erro.clear();
    try {
        Ok = ChamarAcaoFoodExtra(Caminho, Corpo, Resposta, Erro);
    } catch (const std::exception& e) {
        Ok = false;
        Erro = e.what();
    } catch (...) {
        Ok = false;
        Erro = "Erro inesperado.";
    }
}

std::string LerTextoJsonFoodExtra(const TElementoJson& objeto, std::string_view nome) {
    // A missing member and a member of any other kind (boolean, object, array, null) all give an
    // empty string.
    if (!objeto.is_object()) return {};
    TElementoJson valor;
    if (objeto.at_key(nome).get(valor) != simdjson::SUCCESS) return {};
    if (valor.is_string()) return TextoJson(valor);
    if (EhNumeroJson(valor)) return FormatarNumeroJsonGeral(NumeroJson(valor));
    return {};
}

TProdLig LerProdLig(const TElementoJson& valor) {
    TProdLig p;
    if (!valor.is_object()) return p;
    p.id = LerTextoJsonFoodExtra(valor, "id");
    p.codigo = LerTextoJsonFoodExtra(valor, "codigo");
    p.nome = LerTextoJsonFoodExtra(valor, "nome");
    p.preco = LerNumeroJson(valor, "preco");
    p.peso = LerLogicoJson(valor, "peso");
    // Only the id decides this: a record with a code and a name but an empty id still counts as
    // absent.
    p.existe = !p.id.empty();
    return p;
}

std::string TextoPrecoLig(const TProdLig& produto) {
    std::string texto = FormatarReais(produto.preco);
    // For example, preco 12.9 sold by weight gives FormatarReais's text for 12.9 followed by
    // "/kg".
    if (produto.peso) texto += "/kg";
    return texto;
}

QLabel* CriarRotuloFoodExtra(QObject* dono, QWidget* pai, int esquerda, int topo, int largura,
                             int altura, int pixels, bool negrito, const QColor& cor) {
    QLabel* rotulo =
        CriarTextoLivre(pai, QRect(esquerda, topo, largura, altura), pixels, negrito, cor);
    // Freed with its parent, or with its owner when that is another object.
    if (dono && dono != pai)
        QObject::connect(dono, &QObject::destroyed, rotulo, &QObject::deleteLater);
    rotulo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return rotulo;
}

TPainel* CriarPainelFoodExtra(QObject* dono, QWidget* pai, const QColor& cor) {
    auto* painel = new TPainel(pai);
    if (dono && dono != pai)
        QObject::connect(dono, &QObject::destroyed, painel, &QObject::deleteLater);
    painel->DefinirCor(cor);
    painel->DefinirLegenda(QString());
    return painel;
}

void DesenharPilulaFoodExtra(QPainter& p, const TRetangulo& r, const QString& texto,
                             const QColor& corFundo, const QColor& corTexto, int pixels,
                             bool negrito) {
    if (r.Largura() < 1 || r.Altura() < 1) return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(corFundo);
    // Half the height makes both ends semicircles; a 20 px pill gets a radius of 10.
    const qreal raio = r.Altura() / 2.0;
    p.drawRoundedRect(RetanguloGdi(r), raio, raio);
    UsarFonte(p, pixels, negrito ? 2 : 0, corTexto);
    p.drawText(r.ParaQRect(), Qt::AlignCenter, texto);
    p.restore();
}

void DesenharRolagemFoodExtra(QPainter& p, int largura, int altura, int rolagem,
                              int alturaConteudo) {
    // The thumb's length is the visible share of the track (altura minus 8), at least 36. For
    // altura 200 and content 800 that is 200*192/800 = 48. At rolagem 600 (the end) its top is
    // 144*600/600 + 4 = 148, so it ends at 196, 4 px above the bottom.
    if (altura >= alturaConteudo) return;
    const int comprimento =
        std::max(36, static_cast<int>(std::nearbyint(altura * (altura - 8.0) / alturaConteudo)));
    const int topo = static_cast<int>(std::nearbyint((altura - 8.0 - comprimento) * rolagem /
                                                     std::max(1, alturaConteudo - altura))) +
                     4;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(CorRGB(paleta::BarraRolagem));
    // The thumb is 6 px wide, 3 px in from the right edge.
    p.drawRoundedRect(RetanguloGdi({largura - 9, topo, largura - 3, topo + comprimento}), 3, 3);
    p.restore();
}

}  // namespace ov
