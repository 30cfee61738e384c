/*
 * Lays out the shared frame of a period-list page in steps the page calls in turn. Medir turns the
 * page width and drawer state into TLargurasPeriodo. DisporTitulos and DisporBarra place the title
 * row and the pills, and each returns the extra height it pushes down; DisporBarra takes the
 * TLinhasTitulo that DisporTitulos returned. DisporCabecalho wraps the page's own layout function,
 * DisporCartoes picks full cards or the summary line, and DisporLista fills what remains. Every
 * vertical choice goes through CabeAntesDaLista, and DefinirPartes must come before any step that
 * reads the header's parts.
 */
#include "widgets/upaginaperiodo.h"

#include "widgets/ubarraperiodo.h"
#include "widgets/ucabecalhopg.h"
#include "widgets/uconferelayout.h"
#include "widgets/ulistamod.h"
#include "widgets/upainellateral.h"

#include <QFontMetrics>
#include <QLabel>

#include <algorithm>

namespace ov {

TEsqueletoPeriodo::TEsqueletoPeriodo(QObject* dono, TBarraPeriodo* barra, TFaixaCartoes& faixa,
                                     TCustomListView& lista)
    : QObject(dono), FBarra(barra), FFaixa(faixa), FLista(lista) {
    // Only references to faixa and lista are kept, so both must outlive this object.
    DeclararListaPrincipal(&lista);
}

void TEsqueletoPeriodo::DefinirPartes(const TPartesPeriodo& partes) {
    FPartes = partes;
}

TLargurasPeriodo TEsqueletoPeriodo::Medir(int largura) const {
    return Larguras(largura, FPartes.Gaveta, FPartes.LarguraMinima);
}

void TEsqueletoPeriodo::DisporStatus(QLabel* titulo, QLabel* status) {
    titulo->adjustSize();
    // The gap is measured from the drawn text's advance rather than the label's width, so any
    // padding in the label adds nothing; the y stays at 30 whatever the title's y.
    status->move(titulo->x() + QFontMetrics(titulo->font()).horizontalAdvance(titulo->text()) + 14,
                 30);
}

void TEsqueletoPeriodo::DisporSubtitulo(QLabel* titulo, QLabel* subtitulo) {
    titulo->adjustSize();
    titulo->move(32, 20);
    subtitulo->adjustSize();
    // The subtitle's bottom sits 4 px above the title's bottom: a 40 px title and a 20 px subtitle
    // put it at y 20 + 40 - 20 - 4 = 36, 14 px right of the title.
    subtitulo->move(32 + titulo->width() + 14, 20 + titulo->height() - subtitulo->height() - 4);
}

TLinhasTitulo TEsqueletoPeriodo::DisporTitulos(const TLargurasPeriodo& larguras, int fimDatas) {
    TCabecalhoPagina& titulos = *FPartes.Titulos;
    titulos.QuebrarLinhas = larguras.Coberta;
    TLinhasTitulo r;
    // Dispor reports the shape the row took, and only SegundaLinha moves later parts down.
    r.Segunda = titulos.Dispor(32, fimDatas) == TFormaCabecalho::SegundaLinha;
    // Rows the actions wrapped onto below the second push what follows down with it.
    if (r.Segunda)
        r.LinhaDatas = titulos.FundoAcoes() - (titulos.TopoSegundaLinha + titulos.AlturaAcoes) +
                       FPartes.AlturaSegundaLinha;
    return r;
}

int TEsqueletoPeriodo::DisporBarra(const TLargurasPeriodo& larguras, const TLinhasTitulo& titulo,
                                   int fimDatas) {
    TCabecalhoPagina& titulos = *FPartes.Titulos;
    const TOpcoesBarraPeriodo padrao;
    // The pills drop by LinhaDatas from their default top; the dates take the second row's top
    // when the actions moved there, otherwise the bar's default.
    FBarra->DefinirTopos(padrao.TopoPilulas + titulo.LinhaDatas,
                         titulo.Segunda ? titulos.TopoSegundaLinha : padrao.TopoDatas);
    // The pills, too, keep to the part that shows, wrapping there onto more rows.
    FBarra->Dispor(std::max(32, titulos.InicioAcoes()), larguras.Visivel - 32);
    if (titulo.Segunda && larguras.Coberta)
        titulos.Dispor(32, fimDatas);  // the bar made the dates one row again
    // This is LinhaDatas plus the pills' overflow past one row: LinhaDatas 54 with pills ending 30
    // px below TopoPilulas + AlturaPilula returns 84.
    return titulo.LinhaDatas + FBarra->FundoPilulas() -
           (FBarra->Opcoes().TopoPilulas + FBarra->Opcoes().AlturaPilula);
}

void TEsqueletoPeriodo::DisporMensagem(const TLargurasPeriodo& larguras,
                                       const TLinhasTitulo& titulo, QWidget* mensagem,
                                       QWidget* aviso) const {
    // The line runs from x 448 to 32 px short of the visible right edge: a visible width of 1000
    // gives 520 px, and anything under 480 gives zero width.
    const int largura = std::max(0, larguras.Visivel - 480);
    if (mensagem) mensagem->setGeometry(448, 82 + titulo.LinhaDatas, largura, 24);
    // The notice is 2 px taller and starts 2 px higher than the message line, in the same place
    // across.
    if (aviso) aviso->setGeometry(448, 80 + titulo.LinhaDatas, largura, 26);
}

void TEsqueletoPeriodo::DisporFundoCabecalho(int largura, int fundo) const {
    // The panel always reaches at least the strip's current bottom, whether the cards are full or
    // folded.
    FPartes.Cabecalho->setGeometry(0, 0, largura,
                                   std::max(fundo, FFaixa.Topo() + FFaixa.AlturaAtual()));
}

void TEsqueletoPeriodo::Concluir(bool estilizado) const {
    TPainelLateral* gaveta = FPartes.Gaveta;
    // Only an open drawer is docked and raised, so it stays above the controls the page has just
    // moved.
    const bool aberta = gaveta && gaveta->EstaAberto();
    if (aberta) {
        gaveta->Posicionar();
        gaveta->raise();
    }
    if (!estilizado) return;
    // The masks are redone only when styled; the open drawer is then repainted over the restyled
    // parts.
    FFaixa.AplicarRaios();
    if (FBarra) FBarra->AplicarRaios();
    if (aberta) gaveta->update();
}

TLargurasPeriodo TEsqueletoPeriodo::Larguras(int largura, const TPainelLateral* gaveta,
                                             int minima) {
    // The window folds its side menu while the open drawer would leave the page under it.
    if (gaveta) gaveta->LarguraMinimaPagina = minima;
    return Larguras(largura, gaveta && gaveta->EstaAberto(), gaveta ? gaveta->Largura : 0, minima);
}

TLargurasPeriodo TEsqueletoPeriodo::Larguras(int largura, bool aberta, int larguraGaveta,
                                             int minima) {
    TLargurasPeriodo r;
    r.Pagina = largura;
    r.Aberta = aberta;
    const int resto = largura - larguraGaveta;
    // resto goes negative when the drawer is wider than the page, and Visivel clamps it to zero.
    // Page 1200, drawer 400, minimum 700: resto 800, not covered, Disponivel and Visivel 800. With
    // minimum 900 it is covered: Disponivel 1200, Visivel 800.
    r.Coberta = aberta && resto < minima;
    r.Disponivel = aberta && !r.Coberta ? resto : largura;
    r.Visivel = aberta ? std::max(0, resto) : largura;
    return r;
}

int TEsqueletoPeriodo::AlturaMinimaLista() const {
    // A 30 px header with 28 px rows and MinimoLinhas 3 needs 114 px.
    return FLista.AlturaCabecalho + MinimoLinhas * FLista.AlturaLinha;
}

namespace {
// The gap under the folded summary line, smaller than a page's usual gap after the cards.
constexpr int kEspacoAposResumo = 12;
}  // namespace

bool TEsqueletoPeriodo::CabeAntesDaLista(int topo, int altura, int espacoDepois,
                                         int fundoPagina) const {
    // Fundo 700, margin 24, block top 300, height 100 and gap 16 leave 260 px for the list.
    return fundoPagina - MargemInferior - (topo + altura + espacoDepois) >= AlturaMinimaLista();
}

bool TEsqueletoPeriodo::CartoesCabem(int topo, int espacoDepois, int fundoPagina) const {
    return CabeAntesDaLista(topo, FFaixa.Opcoes().Altura, espacoDepois, fundoPagina);
}

int TEsqueletoPeriodo::DisporCartoes(int esquerda, int largura, int topo, int espacoDepois,
                                     int fundoPagina, int reserva) {
    // A negative topo keeps the strip where it already is.
    if (topo >= 0) FFaixa.DefinirTopo(topo);
    const int t = FFaixa.Topo();
    const int dobrada = FFaixa.AlturaResumo(largura);
    // The full cards stay if they fit with the reserved block. When a block is reserved, they also
    // stay if they fit without it and even the folded summary would leave no room for it.
    // Otherwise the cards fold.
    const bool cheios =
        CartoesCabem(t, espacoDepois + reserva, fundoPagina) ||
        (reserva > 0 && CartoesCabem(t, espacoDepois, fundoPagina) &&
         !CabeAntesDaLista(t, dobrada, std::min(espacoDepois, kEspacoAposResumo) + reserva,
                           fundoPagina));
    if (cheios) FFaixa.Dispor(esquerda, largura);
    // Cards too narrow for their values or captions (beside a drawer) say them in the summary
    // instead.
    if (!cheios || FFaixa.ValoresCortados()) FFaixa.DisporResumo(esquerda, largura);
    // A line of text needs less air under it than the cards.
    const int espaco = FFaixa.Dobrada() ? std::min(espacoDepois, kEspacoAposResumo) : espacoDepois;
    return t + FFaixa.AlturaAtual() + espaco;
}

int TEsqueletoPeriodo::DisporCabecalho(const TLargurasPeriodo& larguras, int espacoDepois,
                                       int fundoPagina, const std::function<int()>& dispor,
                                       int reserva) {
    // The dates are shown again before the first pass, so they stay out only while the second pass
    // below is needed.
    if (FBarra && !FBarra->DatasVisiveis()) FBarra->MostrarDatas(true);
    int topo = dispor();
    // The retry happens only under a covering drawer. The test uses the summary height, so the
    // dates go only when even folded cards would take the list's rows; dispor then runs twice.
    if (FBarra && larguras.Coberta &&
        !CabeAntesDaLista(topo, FFaixa.Opcoes().AlturaResumo,
                          std::min(espacoDepois, kEspacoAposResumo) + reserva, fundoPagina)) {
        FBarra->MostrarDatas(false);
        topo = dispor();
    }
    return topo;
}

void TEsqueletoPeriodo::DisporLista(int esquerda, int topo, int largura, int fundoPagina) {
    // Width and height are never negative; a topo below the margin line gives a list of zero
    // height.
    FLista.setGeometry(esquerda, topo, std::max(0, largura),
                       std::max(0, fundoPagina - MargemInferior - topo));
}

}  // namespace ov
