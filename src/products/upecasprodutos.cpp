/*
 * Builds the controls the product page and its form are made of, each created as a child of the
 * widget passed in, so that Qt's parent deletes it. The form helpers set the shared look (kit
 * fonts, fixed heights, rounded corners) and return the widget for the caller to place and wire.
 * The header button and timer helpers only create and configure; starting and laying out are left
 * to the caller. AjustarLarguraCampo and DisporListaEmCaixa resize controls made by
 * CriarCampoFicha and CriarListaEmCaixa, and they rely on the parent–child arrangement those
 * create.
 */
#include "products/upecasprodutos.h"

#include "products/uestoquepainel.h"
#include "widgets/ucombo.h"
#include "widgets/ucontroles.h"
#include "widgets/udesenho.h"
#include "widgets/ulistamod.h"
#include "widgets/umarcar.h"
#include "widgets/upainel.h"
#include "widgets/upaleta.h"
#include "widgets/uraio.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTimer>

#include <algorithm>

namespace ov {

namespace upecasprodutos {

// A push button that shows its caption as given: no icon, no shortening.
class TBotaoFicha : public TBotaoHover {
public:
    using TBotaoHover::TBotaoHover;

protected:
    // Only PintarPainel draws here; TBotaoHover's own paintEvent is not called.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        PintarPainel(p);
    }
};

}  // namespace upecasprodutos

QLineEdit* CriarCampoFicha(QWidget* pai, int esquerda, int topo, int largura, bool numerico) {
    QLineEdit* edit = CriarCampo(pai, esquerda, topo, largura, numerico);
    LigarAnelFoco(edit);
    return edit;
}

TBotaoHover* CriarBotaoFicha(QWidget* pai, int esquerda, int topo, int largura, int altura,
                             const QString& legenda, const QColor& fundo, const QColor& corFonte,
                             std::function<void(TPainel*)> aoClicar) {
    auto* botao = new upecasprodutos::TBotaoFicha(pai);
    // The pale blue background is swapped for the selection blue; any other colour is used as
    // given.
    botao->DefinirCor(fundo == CorRGB(paleta::AzulPalido) ? CorRGB(paleta::AzulSelecao) : fundo);
    botao->setGeometry(esquerda, topo, largura, altura);
    botao->DefinirLegenda(legenda);
    botao->setFont(FonteKit(16, 2));
    botao->DefinirCorFonte(corFonte);
    botao->setCursor(Qt::PointingHandCursor);
    botao->AoClicar = std::move(aoClicar);
    // A radius of half the height gives fully round ends, e.g. a 40-high button gets a radius of
    // 20.
    DefinirRaio(botao, altura / 2);
    return botao;
}

TListView* CriarListaEmCaixa(QWidget* pai, TPainel*& caixa) {
    caixa = new TPainel(pai);
    caixa->DefinirCor(Qt::white);
    DefinirRaio(caixa, 14);
    auto* lista = new TListView(caixa);
    lista->setFont(FonteKit(14));
    // A header height of 0 leaves the sheet's list with no header row.
    lista->AlturaCabecalho = 0;
    return lista;
}

int DisporListaEmCaixa(TPainel* caixa, TListView* lista, int x, int y, int largura, int maxima) {
    const int m = kMargemCaixaLista;
    // The rows must fit inside maxima less both margins. For example, with maxima 300 the rows get
    // 284; if whole rows take 280 of that, the box is 296 high and the list sits at (8, 8), 16
    // narrower than the box.
    const int altura = lista->AlturaEmLinhasInteiras(maxima - 2 * m, true) + 2 * m;
    caixa->setGeometry(x, y, largura, altura);
    lista->setGeometry(m, m, largura - 2 * m, altura - 2 * m);
    return altura;
}

void AjustarLarguraCampo(QLineEdit* campo, int esquerda, int largura) {
    QWidget* anel = campo->parentWidget();
    // The edit's parent is taken as its frame; an edit with no parent is left as it is.
    if (!anel) return;
    // The edit is kept 24 narrower than its frame, so a requested width of 30 becomes a 40-wide
    // frame and a 16-wide edit.
    largura = std::max(40, largura);
    anel->setGeometry(esquerda, anel->y(), largura, anel->height());
    campo->setGeometry(campo->x(), campo->y(), largura - 24, campo->height());
    // A Tag from 1 to 99 on the frame is read as its corner radius, applied again because the
    // frame's size changed.
    if (auto* painel = qobject_cast<TPainel*>(anel);
        painel && painel->Tag >= 1 && painel->Tag <= 99)
        AplicarRaio(painel, painel->Tag);
}

QLabel* CriarTextoAjuda(QWidget* pai, int x, int y, int l, int a, const QString& texto, int tamanho,
                        const QColor& cor) {
    QLabel* rotulo = CriarTextoLivre(pai, QRect(x, y, l, a), tamanho, false, cor);
    rotulo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    rotulo->setText(texto);
    return rotulo;
}

TComboModerno* CriarComboFicha(QWidget* pai, int x, int y, int l, const QStringList& itens) {
    auto* combo = new TComboModerno(pai);
    combo->setGeometry(x, y, l, 38);
    combo->Items.Assign(itens);
    return combo;
}

TCheckBox* CriarMarcaFicha(QWidget* pai, int x, int y, int l, const QString& texto) {
    auto* marca = new TCheckBox(pai);
    marca->setGeometry(x, y, l, 24);
    marca->SetCaption(texto);
    marca->setFont(FonteKit(15));
    return marca;
}

TBotaoEstoque* CriarBotaoCabecalho(QWidget* pai, const QString& legenda, int icone,
                                   std::function<void()> aoClicar) {
    auto* botao = new TBotaoEstoque(pai);
    botao->DefinirLegenda(legenda);
    botao->Icone = icone;
    // The wrapper drops the clicked panel and ignores an empty function, so a button made without
    // a handler does nothing on click.
    botao->AoClicar = [aoClicar = std::move(aoClicar)](TPainel*) {
        if (aoClicar) aoClicar();
    };
    return botao;
}

QTimer* CriarTimerProdutos(QObject* dono, int intervalo) {
    // The timer is not started; its owner starts it and connects its timeout.
    auto* timer = new QTimer(dono);
    timer->setInterval(intervalo);
    return timer;
}

}  // namespace ov
