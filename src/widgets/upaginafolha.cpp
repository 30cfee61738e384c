/*
 * Lays out a page drawn as one scrolling sheet with a centred content column. AreaConteudoFolha
 * sizes that column, and PosicionarCabecalhoFolha places the header's title, subtitle and action
 * rows in it. TFolhaPagina owns the header labels and a drawer made on first request, and moves
 * the header with every scroll. TPaginaFolha fills itself with one hosted sheet and forwards the
 * page hooks to it, so Hospedar must run before the window calls any of them.
 */
#include "widgets/upaginafolha.h"

#include "core/uajustesdemo.h"
#include "widgets/ucabecalhopg.h"
#include "widgets/ucontroles.h"
#include "widgets/udesenho.h"
#include "widgets/upainellateral.h"

#include <QFontMetrics>
#include <QLabel>
#include <QResizeEvent>

#include <algorithm>
#include <cstdlib>

namespace ov {

namespace upaginafolha {

constexpr unsigned kCorTituloFolha = 0x182620;
constexpr unsigned kCorSubtituloFolha = 0x46534B;

}  // namespace upaginafolha

TAreaFolha AreaConteudoFolha(int larguraFolha, int maximo) {
    // With a 1000 px sheet and maximo 800, s is min(936, 800) = 800 and the column starts at 100.
    // With 500 px, 436 is below 520, so s becomes 452 and the column starts at 24, ignoring
    // maximo.
    int s = std::min(larguraFolha - 64, maximo);
    if (larguraFolha - 64 < 520) s = larguraFolha - 48;
    return {(larguraFolha - s) / 2, s};
}

void PosicionarCabecalhoFolha(TCabecalhoPagina& cabecalho, int esquerda, int topo, int largura,
                              int alturaTitulo, int recuoTitulo) {
    QLabel* titulo = cabecalho.Titulo();
    QLabel* subtitulo = cabecalho.Subtitulo();
    titulo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The title is moved right by recuoTitulo and narrowed by as much, so its right edge stays
    // put; each label is one line of its own font high.
    titulo->setGeometry(esquerda + recuoTitulo, topo, std::max(0, largura - recuoTitulo),
                        QFontMetrics(titulo->font()).height());
    if (subtitulo) {
        subtitulo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        subtitulo->setGeometry(esquerda, topo + alturaTitulo, std::max(0, largura),
                               QFontMetrics(subtitulo->font()).height());
    }
    cabecalho.TopoAcoes = topo;
    // The second row sits 42 px lower when there is a subtitle.
    cabecalho.TopoSegundaLinha = topo + alturaTitulo + (subtitulo ? 42 : 0);
    cabecalho.Dispor(esquerda, esquerda + largura);
}

// ---- the sheet ----

TFolhaPagina::TFolhaPagina(QWidget* pai, const QString& titulo, const QString& subtitulo,
                           int larguraMaxima, int recuoTitulo)
    : TFolha(pai), FMaxima(larguraMaxima), FRecuoTitulo(recuoTitulo) {
    using namespace upaginafolha;
    FRotuloTitulo = CriarTextoLivre(this, 26, true, CorRGB(kCorTituloFolha), false);
    FRotuloTitulo->setText(titulo);
    FRotuloSubtitulo = CriarTextoLivre(this, 14, false, CorRGB(kCorSubtituloFolha), false);
    FRotuloSubtitulo->setText(subtitulo);
    FCabecalho = new TCabecalhoPagina(this, FRotuloTitulo, FRotuloSubtitulo);
}

TPainelLateral* TFolhaPagina::CriarGaveta(int largura) {
    // The drawer is made once; later calls return it and ignore largura.
    if (!FGaveta) FGaveta = new TPainelLateral(this, largura);
    return FGaveta;
}

bool TFolhaPagina::FecharPainel() {
    if (!FGaveta || !FGaveta->EstaAberto()) return false;
    FGaveta->Fechar();
    return true;
}

void TFolhaPagina::Reajustar() {
    RefazerLayout();
    // Only an open drawer is placed again after the layout changes.
    if (FGaveta && FGaveta->EstaAberto()) FGaveta->Posicionar();
}

int TFolhaPagina::ReservarCabecalho(int esquerda) {
    // The title and subtitle are the header's labels, moved with the content (AoMudarRolagem).
    FEsquerdaTitulo = esquerda;
    return kTopoTitulo + kAlturaCabecalho;
}

bool TFolhaPagina::DesenharAntesDaCarga(QPainter& p, const TAreaFolha& area, int y,
                                        const std::string& erro, int idTentar, int& altura) {
    // Once the data is loaded the caller draws the content itself; before that, the loading or
    // error block is drawn and its height is returned in altura.
    if (Carregado()) return false;
    altura = DesenharCarregandoOuErro(*this, p, area.Esquerda, area.Largura, y, erro, idTentar);
    return true;
}

void TFolhaPagina::AoMudarRolagem() {
    // The title's top moves up by the scroll amount, so the header scrolls with the content
    // instead of staying fixed.
    PosicionarCabecalhoFolha(*FCabecalho, FEsquerdaTitulo, kTopoTitulo - Rolagem(),
                             Area(LarguraMontada()).Largura, kAlturaTitulo, FRecuoTitulo);
}

// ---- the page ----

TPaginaFolha::TPaginaFolha(QWidget* pai, const QString& titulo) : TPagina(pai) {
    DefinirTitulo(titulo);
}

void TPaginaFolha::Hospedar(TFolhaPagina* folha) {
    FFolhaPagina = folha;
    FFolhaPagina->setGeometry(rect());
}

void TPaginaFolha::resizeEvent(QResizeEvent* evento) {
    TPagina::resizeEvent(evento);
    // The hosted sheet always covers the whole page.
    if (FFolhaPagina) FFolhaPagina->setGeometry(rect());
}

void TPaginaFolha::Ativar() {
    // The flag is set only when this show started a load, so the Recarregar that follows the same
    // show skips a second load.
    FAcabouDeCarregar = false;
    if (!FFolhaPagina->Carregado()) {
        FFolhaPagina->CarregarAoFundo();
        FAcabouDeCarregar = true;
    }
}

void TPaginaFolha::Recarregar() {
    // A show loads at most once: the reload right after a loading Ativar does nothing.
    if (FAcabouDeCarregar) {
        FAcabouDeCarregar = false;
        return;
    }
    FFolhaPagina->CarregarAoFundo();
}

bool TPaginaFolha::FecharPainel() {
    return FFolhaPagina->FecharPainel();
}

void TPaginaFolha::Reajustar() {
    FFolhaPagina->Reajustar();
}

void TPaginaFolha::MostrarCenaDemo(int cena) {
    (void)cena;
    // A background load still under way is replaced by a call to Carregar before MontarCena builds
    // the scene.
    if (FFolhaPagina->CarregandoAoFundo()) FFolhaPagina->Carregar();
    MontarCena();
    if (AjustesDemo().Rolar) {
        const char* rolar = AjustesDemo().Rolar->c_str();
        char* fim = nullptr;
        const long v = std::strtol(rolar, &fim, 10);
        // Rolar is read as a decimal number; text with no leading digits leaves the scroll as it
        // was, and anything after the number is ignored.
        if (fim != rolar) FFolhaPagina->DefinirRolagem(static_cast<int>(v));
    }
}

}  // namespace ov
