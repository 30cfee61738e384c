#include "shell/uconfigpg.h"

#include "core/uajustesdemo.h"
#include "widgets/ubarrarolagem.h"
#include "widgets/ucontroles.h"
#include "widgets/upainellateral.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

namespace ov {

// ---------------------------------------------------------------------------------------------
// Pure rules

std::vector<QPoint> OrganizarSecoes(int larguraDisponivel, int w, int qtdSecoes, int& colunas,
                                    int& alturaConteudo) {
    std::vector<QPoint> pos;
    colunas = std::clamp((larguraDisponivel - 16) / (w + 16), 1, 2);
    int y = 12;
    for (int i = 0; i < qtdSecoes; i += colunas) {
        int x = (larguraDisponivel - colunas * (w + 16) + 16) / 2;
        for (int k = i; k < std::min(qtdSecoes, i + colunas); ++k) {
            pos.emplace_back(x, y);
            x += w + 16;
        }
        y += kAlturaSecaoConfig + 16;
    }
    alturaConteudo = y + 24;
    return pos;
}

TLayoutConfigurar CalcularLayoutConfigurar(int larguraRolagem, int barra, int qtdSecoes) {
    TLayoutConfigurar l;
    l.C = std::clamp(larguraRolagem - barra - 32, 360, 540);
    l.D = l.C - 40;
    l.Posicoes =
        OrganizarSecoes(larguraRolagem - barra, l.C, qtdSecoes, l.Colunas, l.AlturaConteudo);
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
    FTitulo->move(32, 22);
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
    // Each section reads what it shows, and may hide itself when it does not apply.
    for (TSecaoConfig* s : FSecoes)
        s->Ativar();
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
    std::vector<QWidget*> visiveis;
    for (QWidget* s : FSecoes)
        if (!s->isHidden()) visiveis.push_back(s);
    const TLayoutConfigurar l =
        CalcularLayoutConfigurar(FRolagem->width(), barra, static_cast<int>(visiveis.size()));
    for (TSecaoConfig* s : FSecoes) {
        s->resize(l.C, kAlturaSecaoConfig);
        s->Reajustar(l.C, l.D);
    }
    // the flow of the visible sections
    if (FEstilizado) AplicarRaios();
    FRolagem->verticalScrollBar()->setValue(0);
    for (size_t i = 0; i < visiveis.size(); ++i)
        visiveis[i]->move(l.Posicoes[i]);
    FConteudo->resize(FRolagem->width() - barra, l.AlturaConteudo);
    if (AjustesDemo().Fim && !AjustesDemo().Fim->empty())
        FRolagem->verticalScrollBar()->setValue(FRolagem->verticalScrollBar()->maximum());
    for (size_t i = 0; i < FSecoes.size(); ++i)
        if (FOrdemCena != 0 && FOrdens[i] == FOrdemCena && !FSecoes[i]->isHidden())
            FRolagem->verticalScrollBar()->setValue(FSecoes[i]->y() - 16);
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
