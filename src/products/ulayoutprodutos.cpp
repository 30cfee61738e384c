#include "products/ulayoutprodutos.h"

#include <algorithm>

namespace ov {

TLayoutProdutos CalcularLayoutProdutos(const TEntradaLayoutProdutos& e) {
    TLayoutProdutos r;
    // No sheet may cover the pencil column: the page narrows by the widest open one.
    const int W = e.Largura - std::max(0, e.LarguraFolhas);
    const int H = e.Altura;
    r.W = W;
    if (W < kLarguraMinimaListaProdutos || H < 250) return r;
    r.Aplicar = true;

    // Under the width the page asks beside a sheet (the stock sheet of a 1024-px window) its
    // margins narrow, so that the list keeps room for a product's name.
    const int m = W < kLarguraMinimaPaginaProdutos ? kMargemPaginaEstreita : kMargemPagina;
    r.Margem = m;
    r.BuscaEsquerda = m;

    // Header, right to left: the label icon, then "Estoque" centred on it.
    const int le = e.LarguraEstoque, ae = e.AlturaEstoque;
    r.Icone = QRect(W - m - 19 - e.LarguraIcone / 2, 8, e.LarguraIcone, e.AlturaIcone);
    r.Estoque = QRect(r.Icone.x() - 12 - le, r.Icone.y() + (e.AlturaIcone - ae) / 2, le, ae);
    const int w = r.Estoque.x();

    r.BuscaLargura = e.PraAprovarVisivel ? w - 12 - m : W - 88 - m;
    r.Novo = QRect(W - 38 - m, e.TopoNovo, 38, 38);
    r.PraAprovar = QRect(w, e.TopoNovo + (38 - ae) / 2, le, ae);
    // Short of room, the pill takes its short caption (ending where it ended), then moves up
    // to the new-product button, before the search field goes under a usable width. It never
    // shows its count without a word.
    const int lc = e.LarguraPraAprovarCurta;
    if (e.PraAprovarVisivel && r.BuscaLargura < kLarguraBuscaUtil && lc > 0 && lc < le) {
        r.PraAprovarCompacto = 1;
        r.PraAprovar = QRect(w + le - lc, r.PraAprovar.y(), lc, ae);
        r.BuscaLargura = r.PraAprovar.x() - 12 - m;
        if (r.BuscaLargura < kLarguraBuscaUtil) {
            r.PraAprovarCompacto = 2;
            r.PraAprovar.moveLeft(r.Novo.x() - 12 - lc);
            r.BuscaLargura = r.PraAprovar.x() - 12 - m;
        }
    }
    r.BuscaLargura = std::max(40, r.BuscaLargura);

    // The list and its columns.
    // It ends on the edge of its last whole row: no blank strip under it that reads as an
    // empty row.
    const int altura =
        e.AlturaLinhaLista > 0
            ? AlturaEmLinhasInteiras(H - 156, e.AlturaCabecalhoLista, e.AlturaLinhaLista)
            : H - 156;
    r.CancelarEdicao = e.EditorVisivel &&
                       (W != e.TamanhoLista.width() + 2 * m || altura != e.TamanhoLista.height());
    r.Lista = QRect(m, 132, W - 2 * m, altura);
    const int ll = r.Lista.width();
    const std::vector<int> colunas = DistribuirLarguras(RegrasColunasProdutos(ll), ll);
    std::copy_n(colunas.begin(), r.Colunas.size(), r.Colunas.begin());
    r.MostrarMais = QRect(W - 174 - m, r.Lista.bottom() - 25, 174, 34);
    return r;
}

const std::vector<TDefColuna>& ColunasListaProdutos() {
    static const std::vector<TDefColuna> colunas = {
        {"Código", 150, TAlinhamento::Esquerda, 0, 0, 0},
        // The name gives first, down to 100; then the catalogue pill leaves, the stock, the
        // price (a list beside the form still shows what each product costs); the name
        // shrinks below its minimum only when nothing else can leave.
        {"Produto", 360, TAlinhamento::Esquerda, 1, 0, 100, true},
        {"Catálogo", 70, TAlinhamento::Centro, 0, 1, 170},
        {"Estoque", 100, TAlinhamento::Direita, 0, 2, 124},
        {"Preço", 168, TAlinhamento::Centro, 0, 3, 150},
        {"", 56, TAlinhamento::Centro},
    };
    return colunas;
}

std::vector<TRegraColuna> RegrasColunasProdutos(int largura) {
    std::vector<TRegraColuna> regras = RegrasDe(ColunasListaProdutos());
    if (largura >= kLarguraFolgadaListaProdutos) return regras;
    // A narrow list (beside a sheet, a small window) keeps for the pill and switch, the stock,
    // the price and the pencil only what they draw, so that the name is not shortened while
    // they have room to spare.
    regras[2].Minima = 164;  // the pill starts 158 from the column's right edge
    regras[3].Minima = 72;
    regras[4].Minima = 132;  // the price and, left of it, a struck-through old price
    regras[5].Minima = 44;   // the pencil
    // And the pill, then the stock (beside the form, where the stock is one of its fields),
    // leave before the name goes under what a product's name usually needs; the price and
    // the pencil stay.
    int outras = 0;
    for (std::size_t c = 2; c < regras.size(); ++c)
        outras += regras[c].Minima;
    for (std::size_t c : {std::size_t{2}, std::size_t{3}}) {
        if (largura >= kLarguraNomeListaProdutos + outras) break;
        outras -= regras[c].Minima;
        regras[c].Minima = 0;
    }
    return regras;
}

TLayoutFicha CalcularLayoutFicha(const TEntradaLayoutFicha& e) {
    TLayoutFicha r;
    const int bw = e.Largura, bh = e.Altura;
    if (bh <= 300) return r;
    r.Aplicar = true;

    const int alturaAviso = std::max(48, e.AlturaAviso);
    const int t = e.AvisoVisivel ? 80 + alturaAviso : 72;
    r.AlturaBarra = t;
    r.Barra = QRect(0, bh - t, bw, t);
    r.BarraVisivel = !e.SubPainelVisivel;

    // The label rows stand right under the catalogue switch, or under the sale step while it
    // shows; the secondary buttons follow them, so that no row leaves a gap above it.
    r.TopoEtiqueta = e.PassoVisivel ? kTopoEtiquetaComPasso : kTopoEtiquetaComPasso - kAlturaPasso;
    const int fimCampos = r.TopoEtiqueta + 58;
    r.LarguraCodigo = e.FotoAoLado ? 322 : 392;

    const int visivel = bh - t;
    const int c = std::max(visivel, fimCampos + kAlturaBotoesFicha);
    r.AlturaConteudo = c;
    r.Rolagem = QRect(0, 0, bw, visivel);
    r.Conteudo = QSize(bw, c);
    r.BarraPropria = QRect(bw - kLarguraBarraFicha, 0, kLarguraBarraFicha, visivel);
    r.RolagemVisivel = !e.SubPainelVisivel;
    r.BarraPropriaVisivel = r.RolagemVisivel && visivel < c;

    const int topo = t - 56;
    if (e.AprovarVisivel) {
        r.Aprovar = QRect(24, topo, 140, 40);
        r.Salvar = QRect(172, topo, 196, 40);
    } else {
        r.Salvar = QRect(24, topo, 344, 40);
    }
    if (e.LixeiraVisivel) {
        r.Salvar.setWidth(r.Salvar.width() - 48);
        r.Impressora = QRect(r.Salvar.x() + r.Salvar.width() + 8, topo, 40, 40);
        r.Lixeira = QRect(r.Impressora.x() + 48, topo, 40, 40);
    } else {
        r.Impressora = QRect(376, topo, 40, 40);
    }

    // Secondary buttons, 12 px under the last field row: the add-ons (or the fiscal panel's
    // button without a timeline) above the timeline's row.
    int y = fimCampos + 12;
    if (e.ComplementosVisivel || (e.FiscalVisivel && !e.LinhaDoTempoVisivel)) {
        if (!e.LinhaDoTempoVisivel) {
            r.Fiscal = QRect(24, y, 192, 36);
            r.Complementos = QRect(224, y, 192, 36);
        } else {
            r.Complementos = QRect(24, y, 192, 36);
        }
        y += 44;
    }
    if (e.LinhaDoTempoVisivel) {
        r.LinhaDoTempo = QRect(24, y, 150, 36);
        r.Duplicar = QRect(182, y, 113, 36);
        r.Fiscal = QRect(303, y, 113, 36);
    }
    r.Aviso = QRect(24, 10, bw - 48, alturaAviso);
    return r;
}

}  // namespace ov
