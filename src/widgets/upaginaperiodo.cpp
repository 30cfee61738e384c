#include "widgets/upaginaperiodo.h"

#include "widgets/ubarraperiodo.h"
#include "widgets/uconferelayout.h"
#include "widgets/ulistamod.h"
#include "widgets/upainellateral.h"

#include <algorithm>

namespace ov {

TEsqueletoPeriodo::TEsqueletoPeriodo(QObject* dono, TBarraPeriodo* barra, TFaixaCartoes& faixa,
                                     TCustomListView& lista)
    : QObject(dono), FBarra(barra), FFaixa(faixa), FLista(lista) {
    DeclararListaPrincipal(&lista);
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
    r.Coberta = aberta && resto < minima;
    r.Disponivel = aberta && !r.Coberta ? resto : largura;
    r.Visivel = aberta ? std::max(0, resto) : largura;
    return r;
}

int TEsqueletoPeriodo::AlturaMinimaLista() const {
    return FLista.AlturaCabecalho + MinimoLinhas * FLista.AlturaLinha;
}

namespace {
constexpr int kEspacoAposResumo = 12;
}  // namespace

bool TEsqueletoPeriodo::CabeAntesDaLista(int topo, int altura, int espacoDepois,
                                         int fundoPagina) const {
    return fundoPagina - MargemInferior - (topo + altura + espacoDepois) >= AlturaMinimaLista();
}

bool TEsqueletoPeriodo::CartoesCabem(int topo, int espacoDepois, int fundoPagina) const {
    return CabeAntesDaLista(topo, FFaixa.Opcoes().Altura, espacoDepois, fundoPagina);
}

int TEsqueletoPeriodo::DisporCartoes(int esquerda, int largura, int topo, int espacoDepois,
                                     int fundoPagina, int reserva) {
    if (topo >= 0) FFaixa.DefinirTopo(topo);
    const int t = FFaixa.Topo();
    const int dobrada = FFaixa.AlturaResumo(largura);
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
    if (FBarra && !FBarra->DatasVisiveis()) FBarra->MostrarDatas(true);
    int topo = dispor();
    if (FBarra && larguras.Coberta &&
        !CabeAntesDaLista(topo, FFaixa.Opcoes().AlturaResumo,
                          std::min(espacoDepois, kEspacoAposResumo) + reserva, fundoPagina)) {
        FBarra->MostrarDatas(false);
        topo = dispor();
    }
    return topo;
}

void TEsqueletoPeriodo::DisporLista(int esquerda, int topo, int largura, int fundoPagina) {
    FLista.setGeometry(esquerda, topo, std::max(0, largura),
                       std::max(0, fundoPagina - MargemInferior - topo));
}

}  // namespace ov
