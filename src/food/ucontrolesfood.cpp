/*
 * Small helpers that the Food page's parts share. They colour a label, build and tint buttons,
 * place a framed field and quote names. Each one changes only the widgets it is given.
 */
#include "food/ucontrolesfood.h"

#include "widgets/ucontroles.h"
#include "widgets/udesenho.h"
#include "widgets/upaleta.h"

#include <QLabel>
#include <QLineEdit>

#include <algorithm>

namespace ov {

void CorTextoFood(QLabel* rotulo, const QColor& cor) {
    // Only the WindowText role changes, so the label keeps its other palette colours.
    QPalette paleta = rotulo->palette();
    paleta.setColor(QPalette::WindowText, cor);
    rotulo->setPalette(paleta);
}

TBotaoHover* BotaoFood(QWidget* pai, const QString& legenda, int largura, int altura,
                       const QColor& fundo, const QColor& texto, int fonte,
                       std::function<void(TPainel*)> aoClicar) {
    TBotaoHover* b =
        CriarBotao(pai, 0, 0, largura, altura, legenda, fundo, texto, std::move(aoClicar));
    b->DefinirCor(fundo);
    b->setFont(FonteKit(fonte, 2));
    return b;
}

void PintarEscolhaFood(TBotaoHover* b, bool escolhido) {
    // The chosen pill is blue with white text, and the pale pill has blue text, so both states
    // stay readable.
    b->DefinirCor(escolhido ? CorRGB(paleta::Azul) : CorRGB(paleta::AzulPalido));
    b->DefinirCorFonte(escolhido ? QColor(Qt::white) : CorRGB(paleta::Azul));
}

void PosicionarCampoFood(QLineEdit* campo, int x, int y, int largura) {
    // The frame is at least 40 wide and always 38 tall. The edit sits 12 px in on each side,
    // keeping its own y. A 300 px field gives an edit 276 wide at x 12, and the edit is never
    // narrower than 16.
    campo->parentWidget()->setGeometry(x, y, std::max(40, largura), 38);
    campo->setGeometry(12, campo->y(), std::max(16, largura - 24), campo->height());
}

QString AspasFood(const std::string& nome) {
    return QStringLiteral("“") + QString::fromStdString(nome) + QStringLiteral("”");
}

}  // namespace ov
