#include "shell/uconfigpg.h"

#include "core/uajustesdemo.h"
#include "widgets/ubarrarolagem.h"
#include "widgets/ucontroles.h"
#include "widgets/umarcafoco.h"
#include "widgets/upainellateral.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

namespace ov {

// ---------------------------------------------------------------------------------------------
// Pure rules

std::vector<QPoint> OrganizarSecoes(int larguraDisponivel, int w, const std::vector<int>& alturas,
                                    int& colunas, int& alturaConteudo) {
    std::vector<QPoint> pos;
    const int qtdSecoes = static_cast<int>(alturas.size());
    colunas = std::clamp((larguraDisponivel - 16) / (w + 16), 1, 2);
    // Centred in a wide window the cards stood far from the title; they keep its left edge
    // while the row leaves 14 px at its right, and give up only what they lack of that (down to
    // the centre).
    const int sobra = larguraDisponivel - colunas * (w + 16) + 16;
    const int x0 = std::min(kEsquerdaTituloConfig, std::max(sobra / 2, sobra - 14));
    // Each card goes under the column that ends highest (the left one among equals), 16 px
    // under its last card: the cards end where their rows do, and a short card beside a tall
    // one left the rest of its row empty. The tops never go up from one card to the next, so
    // the cards still read in their order.
    std::vector<int> fins(static_cast<size_t>(colunas), 12);
    for (int k = 0; k < qtdSecoes; ++k) {
        const auto coluna =
            static_cast<size_t>(std::min_element(fins.begin(), fins.end()) - fins.begin());
        pos.emplace_back(x0 + static_cast<int>(coluna) * (w + 16), fins[coluna]);
        fins[coluna] += alturas[static_cast<size_t>(k)] + 16;
    }
    alturaConteudo = *std::max_element(fins.begin(), fins.end()) + 24;
    return pos;
}

TLayoutConfigurar CalcularLayoutConfigurar(int larguraRolagem, int barra,
                                           const std::vector<int>& alturas) {
    TLayoutConfigurar l;
    l.C = std::clamp(larguraRolagem - barra - 32, 360, 540);
    l.D = l.C - 40;
    l.Posicoes = OrganizarSecoes(larguraRolagem - barra, l.C, alturas, l.Colunas, l.AlturaConteudo);
    return l;
}

// ---------------------------------------------------------------------------------------------
// The page

TPaginaConfigurar::TPaginaConfigurar(QWidget* pai) : TPagina(pai) {
    DefinirTitulo(QStringLiteral("Configurar"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    FTitulo = CriarTextoLivre(this, 26, true, Qt::black, false);
    FTitulo->setText(QStringLiteral("Configurar"));
    FTitulo->move(kEsquerdaTituloConfig, 22);
    FTitulo->adjustSize();
    FRolagem = new QScrollArea(this);
    FRolagem->setFrameShape(QFrame::NoFrame);
    FRolagem->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The kit's bar stands in the strip the content leaves at the right.
    FRolagem->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FConteudo = new QWidget;
    FConteudo->setAutoFillBackground(true);
    FConteudo->setPalette(pal);
    FRolagem->setWidget(FConteudo);
    FRolagem->setWidgetResizable(false);
    FBarra = new TBarraRolagem(this, FRolagem);
    for (const TRegistroSecaoConfig& r : SecoesConfig())
        if (r.Criar) {
            FSecoes.push_back(r.Criar(FConteudo, r.Titulo));
            // The cards flow in columns: Tab reads each card through before the next one.
            DeclararBlocoDeLeitura(FSecoes.back());
            FSecoes.back()->AoMudarAltura = [this] { AlturaMudou(); };
            FOrdens.push_back(r.Ordem);
        }
    hide();
}

TPaginaConfigurar::~TPaginaConfigurar() = default;

void TPaginaConfigurar::Ativar() {
    Reajustar();
    if (!FEstilizado) {
        FEstilizado = true;
        AplicarRaios();
    }
    // Each section reads what it shows, and may hide itself when it does not apply; the flow
    // that follows takes their new heights.
    FAtivando = true;
    for (TSecaoConfig* s : FSecoes)
        s->Ativar();
    FAtivando = false;
    Reajustar();
}

void TPaginaConfigurar::Reajustar() {
    if (!FBarra) return;
    FRolagem->setGeometry(0, 64, width(), std::max(100, height() - 64));
    // The strip the content leaves at the right for the bar keeps the system bar's width, so
    // that the sections stand where they always did.
    const int barra = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    FBarra->setGeometry(width() - barra, 64, barra, FRolagem->height());
    FBarra->raise();
    const TLayoutConfigurar l = CalcularLayoutConfigurar(FRolagem->width(), barra, {});
    for (TSecaoConfig* s : FSecoes) {
        // A card's top stands 12 px into the box, or 16 once a scene scrolls to it.
        s->DefinirAlturaVista(FRolagem->height() - 16);
        s->resize(l.C, s->height());
        s->Reajustar(l.C, l.D);
    }
    FRolagem->verticalScrollBar()->setValue(0);
    Fluir();
    if (AjustesDemo().Fim && !AjustesDemo().Fim->empty())
        FRolagem->verticalScrollBar()->setValue(FRolagem->verticalScrollBar()->maximum());
    for (size_t i = 0; i < FSecoes.size(); ++i)
        if (FOrdemCena != 0 && FOrdens[i] == FOrdemCena && !FSecoes[i]->isHidden())
            FRolagem->verticalScrollBar()->setValue(FSecoes[i]->y() - 16);
}

void TPaginaConfigurar::Fluir() {
    const int barra = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    std::vector<QWidget*> visiveis;
    std::vector<int> alturas;
    for (TSecaoConfig* s : FSecoes)
        if (!s->isHidden()) {
            visiveis.push_back(s);
            alturas.push_back(s->AlturaSecao());
        }
    const TLayoutConfigurar l = CalcularLayoutConfigurar(FRolagem->width(), barra, alturas);
    for (TSecaoConfig* s : FSecoes)
        s->resize(l.C, s->AlturaSecao());
    if (FEstilizado) AplicarRaios();
    for (size_t i = 0; i < visiveis.size(); ++i)
        visiveis[i]->move(l.Posicoes[i]);
    // At the end of its scroll the box leaves no control out at its top, where the blank band
    // would stay for good: the content gets the room under the last card that takes the top
    // edge past the control it would cut, as the register form does.
    FConteudo->resize(FRolagem->width() - barra, l.AlturaConteudo);
    FConteudo->resize(FConteudo->width(), AlturaSemCorteNoFim(FConteudo, l.AlturaConteudo,
                                                              FRolagem->viewport()->height()));
}

void TPaginaConfigurar::AlturaMudou() {
    // A card grew or shrank under the user's hand (a result appeared): the cards flow again
    // where the user is, without the jump to the top a new width or a new show makes.
    if (!FBarra || FAtivando) return;
    QScrollBar* b = FRolagem->verticalScrollBar();
    const int valor = b->value();
    Fluir();
    b->setValue(std::min(valor, b->maximum()));
}

void TPaginaConfigurar::MostrarCenaDemo(int cena) {
    FOrdemCena = cena;
    Reajustar();
}

void TPaginaConfigurar::AplicarRaios() {
    ReaplicarEstilos(this);
    for (TSecaoConfig* s : FSecoes)
        s->AplicarRaios();
}

}  // namespace ov
