/*
 * Keeps a hand-drawn list's rows, selection, marks, row geometry, cell kinds and scrolling. Row
 * changes reach the list through ItensMudaram, which marks the row geometry stale, asks for the
 * columns to be weighed again when AjustarColunas widths are in use, and repaints unless a
 * BeginUpdate batch is open. Row tops come from AlturaLinha plus prefix sums of each row's extra
 * pixels (FExtrasAntes), rebuilt lazily by AtualizarGeometria. TopoLinha, LinhaNoConteudo, the
 * scroll limits and MostrarLinha all read those sums. Pointer questions go through
 * PerguntarCelulas to the painter of each cell kind that TipoDaCelula and the role fields pick.
 */
#include "widgets/ulistamod.h"

#include "widgets/umarcafoco.h"

#include <QFontMetrics>

#include <algorithm>
#include <stdexcept>
#include <string>

// The list is split by what it does: its rows, state and geometry here; its columns and their
// widths in ulistamod_colunas.cpp; mouse and keys in ulistamod_edicao.cpp; the cell painters
// and the painting in ulistamod_pintura.cpp.

namespace ov {

namespace ulistamod {
// The list's own painters, by kind (defined with the painting, ulistamod_pintura.cpp).
const std::vector<std::shared_ptr<const TPintorCelula>>& PintoresEmbutidos();
}  // namespace ulistamod

// --- TListItem -------------------------------------------------------------------------------

TListItem::TListItem(TCustomListView* dono) : FDono(dono) {}

// A linear search comparing addresses, so each call costs one pass over the owner's rows.
int TListItem::GetIndex() const {
    if (!FDono) return -1;
    const auto& itens = FDono->Items.FItens;
    for (std::size_t i = 0; i < itens.size(); ++i)
        if (itens[i].get() == this) return static_cast<int>(i);
    return -1;
}

void TListItem::DefinirLinhasExtras(const QString& linhas) {
    // An unchanged text returns early, so the rows are not laid out again for nothing.
    if (linhas == FLinhasExtras) return;
    FLinhasExtras = linhas;
    // "a" gives 1 and "a\nb" gives 2; a trailing line feed also counts, so "a\n" gives 2.
    FQuantidadeExtras = linhas.isEmpty() ? 0 : 1 + static_cast<int>(linhas.count(u'\n'));
    // The count feeds ExtraDaLinha, so the owner must rebuild its row geometry.
    if (FDono) FDono->ItensMudaram();
}

// --- TListItems ------------------------------------------------------------------------------

TListItem* TListItems::Add() {
    // FMarcas is not grown here: AjustarMarcas grows it lazily, and EstaMarcado reads missing
    // entries as unmarked.
    FItens.push_back(std::make_unique<TListItem>(FDono));
    FDono->ItensMudaram();
    return FItens.back().get();
}

void TListItems::Clear() {
    FItens.clear();
    // Every state that holds a row index or a scroll offset is reset, since no row exists any
    // more. FRolagem is written directly, so AoRolar does not fire.
    FDono->FItemIndex = -1;
    FDono->FLinhaSobMouse = -1;
    FDono->FRolagem = 0;
    FDono->FMarcas.clear();
    FDono->FRoda.Zerar();
    FDono->ItensMudaram();
    // This runs after ItensMudaram, so the focus mark is placed with the emptied geometry.
    FDono->AtualizarMarcaLinha();
}

// Batches nest: only the outermost EndUpdate repaints, and Invalidar skips update() while the
// count is above zero.
void TListItems::BeginUpdate() {
    ++FAtualizando;
}

void TListItems::EndUpdate() {
    // An unbalanced EndUpdate stops the count at 0 instead of going negative.
    if (FAtualizando > 0) --FAtualizando;
    if (FAtualizando > 0) return;
    // The rows' texts may have changed in place: the columns are weighed again.
    if (FDono->FLarguraAjustada >= 0) FDono->FPesarColunas = true;
    // update() is called directly because the count is now 0; the geometry flags were already set
    // by the ItensMudaram calls made during the batch.
    FDono->update();
}

TListItem* TListItems::Item(int indice) const {
    if (indice < 0 || indice >= Count())
        throw std::out_of_range("Índice de linha fora da lista: " + std::to_string(indice));
    return FItens[static_cast<std::size_t>(indice)].get();
}

// --- TCustomListView: state ------------------------------------------------------------------

TCustomListView::TCustomListView(QWidget* pai)
    : QWidget(pai), FPintores(ulistamod::PintoresEmbutidos()) {
    // The list promises to paint every pixel itself, so Qt does not clear the background before
    // paintEvent.
    setAttribute(Qt::WA_OpaquePaintEvent, true);
    setFocusPolicy(Qt::StrongFocus);
    // Mouse tracking delivers moves with no button held, which the hover row needs.
    setMouseTracking(true);
    setFont(FonteKit(15));
    QPalette paleta = palette();
    paleta.setColor(QPalette::Window, Qt::white);
    setPalette(paleta);
}

TCustomListView::~TCustomListView() = default;

// Inside a BeginUpdate batch nothing repaints until EndUpdate.
void TCustomListView::Invalidar() {
    if (!Items.Atualizando()) update();
}

void TCustomListView::ItensMudaram() {
    FGeometriaSuja = true;
    // FLarguraAjustada >= 0 means AjustarColunas widths are in use and should follow the new
    // texts.
    if (FLarguraAjustada >= 0) FPesarColunas = true;
    Invalidar();
}

void TCustomListView::SetItemIndex(int linha) {
    // Any value out of range clears the selection: 5 on a list of 3 rows becomes -1.
    if (linha < -1 || linha >= Items.Count()) linha = -1;
    if (linha == FItemIndex) return;
    FItemIndex = linha;
    MostrarLinha(linha);
    AtualizarMarcaLinha();
    update();
    // The row is scrolled into view and repainted before OnSelectItem fires. The event fires only
    // when a row is chosen, not when the selection is cleared.
    if (linha >= 0 && OnSelectItem) OnSelectItem(this, Items.Item(linha), true);
}

TListItem* TCustomListView::GetSelected() const {
    if (FItemIndex < 0 || FItemIndex >= Items.Count()) return nullptr;
    return Items.Item(FItemIndex);
}

// --- Marks -----------------------------------------------------------------------------------

void TCustomListView::AjustarMarcas() {
    // Existing marks are kept and new rows start unmarked.
    FMarcas.resize(static_cast<std::size_t>(Items.Count()), false);
}

// FMarcas may be shorter than the rows; entries past its end read as unmarked.
bool TCustomListView::EstaMarcado(int linha) const {
    return linha >= 0 && static_cast<std::size_t>(linha) < FMarcas.size() &&
           FMarcas[static_cast<std::size_t>(linha)];
}

int TCustomListView::ContarMarcados() const {
    return static_cast<int>(std::count(FMarcas.begin(), FMarcas.end(), true));
}

// A locked row can be unmarked but not marked. Unlike MarcarTodos, this does not fire
// AoMudarMarcas.
void TCustomListView::Marcar(int linha, bool valor) {
    AjustarMarcas();
    if (linha >= 0 && static_cast<std::size_t>(linha) < FMarcas.size() &&
        (!valor || !Items.Item(linha)->Travado))
        FMarcas[static_cast<std::size_t>(linha)] = valor;
    update();
}

void TCustomListView::MarcarTodos() {
    AjustarMarcas();
    for (int i = 0; i < Items.Count(); ++i)
        FMarcas[static_cast<std::size_t>(i)] = !Items.Item(i)->Travado;
    update();
    if (AoMudarMarcas) AoMudarMarcas(this);
}

void TCustomListView::DesmarcarTodos() {
    // With nothing marked the event is not fired. Clearing the vector is enough, since EstaMarcado
    // reads missing entries as false.
    if (ContarMarcados() == 0) return;
    FMarcas.clear();
    update();
    if (AoMudarMarcas) AoMudarMarcas(this);
}

// --- Geometry --------------------------------------------------------------------------------

void TCustomListView::AtualizarGeometria() const {
    // A wrapped title's line count depends on its column's width, so that width (-1 when not
    // wrapping) is part of the cache key.
    const int larguraTitulo =
        TituloQuebrado && ColunaPrincipal >= 0 && ColunaPrincipal < Columns.Count()
            ? Columns.Item(ColunaPrincipal)->Width()
            : -1;
    if (!FGeometriaSuja && larguraTitulo == FLarguraTituloGeometria) return;
    FLarguraTituloGeometria = larguraTitulo;
    const int n = Items.Count();
    // FExtrasAntes[i] holds the extra pixels of the rows before i, with n+1 entries. Extras 0, 20,
    // 0 give [0, 0, 20, 20], so the last entry is the total extra.
    FExtrasAntes.assign(static_cast<std::size_t>(n) + 1, 0);
    for (int i = 0; i < n; ++i)
        FExtrasAntes[static_cast<std::size_t>(i) + 1] =
            FExtrasAntes[static_cast<std::size_t>(i)] + ExtraDaLinha(i);
    FGeometriaSuja = false;
}

int TCustomListView::ExtraDaLinha(int linha) const {
    int extra = 0;
    // Each extra line adds 20 px, so 2 lines add 40. Each title line past the first adds
    // kLinhaTituloQuebrado (18), so a 3-line title adds 36.
    if (LinhasComQuebra) extra += 20 * Items.Item(linha)->QuantidadeLinhasExtras();
    if (TituloQuebrado)
        extra += kLinhaTituloQuebrado *
                 std::max(0, static_cast<int>(LinhasDoTituloQuebrado(linha).size()) - 1);
    return extra;
}

int TCustomListView::AlturaDaLinha(int linha) const {
    if (!AlturasVariaveis() || linha < 0 || linha >= Items.Count()) return AlturaLinha;
    AtualizarGeometria();
    // Consecutive prefix sums differ by the row's own extra: with extras [0, 0, 20, 20], row 1 is
    // 40 + 20 = 60 px tall.
    return AlturaLinha + FExtrasAntes[static_cast<std::size_t>(linha) + 1] -
           FExtrasAntes[static_cast<std::size_t>(linha)];
}

int TCustomListView::TopoLinha(int linha) const {
    // The clamp lets TopoLinha(Count) give the end of the rows. With AlturaLinha 40 and sums [0,
    // 0, 20, 20], TopoLinha(2) = 80 + 20 = 100.
    linha = std::clamp(linha, 0, Items.Count());
    if (!AlturasVariaveis()) return linha * AlturaLinha;
    AtualizarGeometria();
    return linha * AlturaLinha + FExtrasAntes[static_cast<std::size_t>(linha)];
}

int TCustomListView::LinhaNoConteudo(int y) const {
    const int n = Items.Count();
    // A non-positive AlturaLinha returns -1 before it could divide by zero below.
    if (y < 0 || n == 0 || AlturaLinha <= 0) return -1;
    int linha;
    if (!AlturasVariaveis()) {
        // With 40 px rows, y 95 gives row 2; a result past the last row is rejected at the end.
        linha = y / AlturaLinha;
    } else {
        // Row tops grow with the row number: the row is the last one whose top is at or
        // above y.
        int baixo = 0;
        int cima = n;  // TopoLinha(n) is the end of the rows
        if (y >= TopoLinha(n)) return -1;
        // The loop keeps TopoLinha(baixo) <= y < TopoLinha(cima). With tops 0, 40, 100 and end
        // 140, y 95 tests middle 1 (40 <= 95, so baixo = 1), then middle 2 (100 > 95, so cima =
        // 2), and returns row 1.
        while (cima - baixo > 1) {
            const int meio = baixo + (cima - baixo) / 2;
            if (TopoLinha(meio) <= y)
                baixo = meio;
            else
                cima = meio;
        }
        linha = baixo;
    }
    return linha < n ? linha : -1;
}

int TCustomListView::LinhaEm(int y) const {
    if (y < AlturaCabecalho) return -1;
    // Client y becomes content y by adding the scroll and removing the header: with header 38 and
    // scroll 100, y 50 gives 112.
    return LinhaNoConteudo(y + FRolagem - AlturaCabecalho);
}

int TCustomListView::ColunaEm(int x) const {
    // The widths are brought up to date before they are read.
    PesarColunasSePreciso();
    if (x < 0) return -1;
    int inicio = 0;
    for (int c = 0; c < Columns.Count(); ++c) {
        const int w = Columns.Item(c)->Width();
        // A column 0 wide has an empty span and never matches.
        if (x >= inicio && x < inicio + w) return c;
        inicio += w;
    }
    return -1;
}

void TCustomListView::PosicaoColuna(int coluna, int& x, int& largura) const {
    PesarColunasSePreciso();
    x = 0;
    largura = 0;
    if (coluna < 0 || coluna >= Columns.Count()) return;
    for (int c = 0; c < coluna; ++c)
        x += Columns.Item(c)->Width();
    largura = Columns.Item(coluna)->Width();
    // The last column that shows ends at the content's edge (the scroll bar beside it), also
    // when the columns after it left the list.
    int ultima = Columns.Count() - 1;
    while (ultima > coluna && Columns.Item(ultima)->Width() <= 0)
        --ultima;
    if (coluna == ultima) {
        const int cw = LarguraConteudo();
        // This only narrows. With the widget 500 wide and scrolling, cw is 488, so a last column
        // at 400 that is 100 wide gets 88.
        if (x + largura > cw) largura = std::max(0, cw - x);
    }
}

TRetangulo TCustomListView::CalcularRetanguloCelula(int linha, int coluna) const {
    int x, w;
    PosicaoColuna(coluna, x, w);
    const int topo = TopoLinha(linha) + AlturaCabecalho - FRolagem;
    // The height is AlturaLinha, not AlturaDaLinha, so a row's extra lines lie below this
    // rectangle.
    return {x, topo, x + w, topo + AlturaLinha};
}

void TCustomListView::CalcularRetangulosQuantidade(int linha, TRetangulo& valor, TRetangulo& menos,
                                                   TRetangulo& mais) const {
    const TRetangulo r = CalcularRetanguloCelula(linha, ColunaQuantidade);
    // The three boxes are 30 px tall and centred: a 40 px row puts them 5 px below its top. For a
    // cell spanning 100..260, minus is 104..134, plus is 220..250 and the value is 140..214.
    const int y0 = r.Topo + (r.Altura() - 30) / 2;
    menos = {r.Esquerda + 4, y0, r.Esquerda + 34, y0 + 30};
    mais = {r.Direita - 40, y0, r.Direita - 10, y0 + 30};
    valor = {menos.Direita + 6, y0, mais.Esquerda - 6, y0 + 30};
}

TRetangulo TCustomListView::RetanguloBotaoContador(int x, int largura, bool mais, int topo) const {
    // Plus sits 38 px from the right edge and minus 110 px, each 30 wide, leaving 42 px for
    // Unidades. At x 0, width 200: plus is 162..192 and minus is 90..120.
    const int esquerda = mais ? x + largura - 38 : x + largura - 110;
    const int y = topo + (AlturaLinha - 30) / 2;
    return {esquerda, y, esquerda + 30, y + 30};
}

QString TCustomListView::TextoCelula(int linha, int coluna) const {
    if (linha < 0 || linha >= Items.Count()) return {};
    return TextoDoItem(*Items.Item(linha), coluna);
}

const QString& TCustomListView::TextoDoItem(const TListItem& item, int coluna) {
    // A static empty string lets a missing subitem still be returned by reference.
    static const QString nenhum;
    if (coluna == 0) return item.Caption;
    if (coluna >= 1 && coluna - 1 < item.SubItems.size()) return item.SubItems.at(coluna - 1);
    return nenhum;
}

int TCustomListView::LinkEm(int linha, int x) const {
    // A point over the scroll bar strip, or a list with no AoClicarLink handler, gives no link.
    if (linha < 0 || !AoClicarLink || x >= LarguraConteudo()) return -1;
    const int coluna = ColunaEm(x);
    if (coluna < 0 || (coluna != ColunaLink && coluna != ColunaLink2)) return -1;
    return TextoCelula(linha, coluna).isEmpty() ? -1 : coluna;
}

bool TCustomListView::ContadorEm(int x, int y, int& linha, int& delta) const {
    if (ColunaContador < 0 || ColunaContador >= Columns.Count() || x >= LarguraConteudo())
        return false;
    const int l = LinhaEm(y);
    // A row with an AvisoContador shows its text instead of buttons, so nothing there is hit.
    if (l < 0 || !Items.Item(l)->AvisoContador.isEmpty()) return false;
    int cx, cw;
    PosicaoColuna(ColunaContador, cx, cw);
    const int topo = TopoLinha(l) + AlturaCabecalho - FRolagem;
    const QPoint ponto(x, y);
    if (RetanguloBotaoContador(cx, cw, true, topo).ParaQRect().contains(ponto)) {
        linha = l;
        delta = 1;
        return true;
    }
    // The minus button is only hit while Unidades is above 0.
    if (Items.Item(l)->Unidades > 0 &&
        RetanguloBotaoContador(cx, cw, false, topo).ParaQRect().contains(ponto)) {
        linha = l;
        delta = -1;
        return true;
    }
    return false;
}

// --- Cell kinds ----------------------------------------------------------------------------

bool TPintorCelula::Pressionar(const TCelulaLista&, const QPoint&) const {
    // These defaults take no press, show no hand, report no cut text, mark the room as
    // unmeasurable and ask for Folga row by row.
    return false;
}

bool TPintorCelula::MostraMao(const TCelulaLista&, const QPoint&) const {
    return false;
}

bool TPintorCelula::TextoCortado(const TCelulaLista&) const {
    return false;
}

int TPintorCelula::Folga(const TCelulaLista&) const {
    return kFolgaDesconhecida;
}

bool TPintorCelula::FolgaSoDosTextos(const TCustomListView&, const TListItem&, int,
                                     const QString*&) const {
    return false;
}

// Order decides ties: a page's column kind overrides every role, ColunaQuantidade wins over
// ColunaContador on the same column, and an action cell that is not "-" is tcAcao even when empty.
// An empty link text gives tcNada, because the empty check comes before the link check.
int TCustomListView::TipoDaCelula(int linha, int coluna) const {
    if (linha < 0 || linha >= Items.Count()) return tcNada;
    if (const int proprio = TipoColuna(coluna); proprio >= 0) return proprio;
    const TListItem& item = *Items.Item(linha);
    if (coluna == ColunaQuantidade) return tcQuantidade;
    if (coluna == ColunaContador) return tcContador;
    if (coluna == ColunaPrincipal && !item.Subtitulo.isEmpty()) return tcTitulo;
    if (coluna == ColunaMarca) return item.Travado ? tcNada : tcMarca;
    const QString& texto = TextoDoItem(item, coluna);
    if (coluna == ColunaAcao && texto == QLatin1String("-")) return tcNada;
    if (coluna == ColunaCatalogo && item.EstadoCatalogo >= 0) return tcCatalogo;
    if (coluna == ColunaAcao) return tcAcao;
    if (texto.isEmpty()) return tcNada;
    if (coluna == ColunaLink || coluna == ColunaLink2) return tcLink;
    return tcTexto;
}

void TCustomListView::DefinirPintor(int tipo, std::shared_ptr<const TPintorCelula> pintor) {
    if (tipo < 0) return;
    const auto& embutidos = ulistamod::PintoresEmbutidos();
    // A null painter restores the built-in one only for built-in kinds; for a page kind the slot
    // stays null and Pintor returns nullptr.
    if (!pintor && tipo < static_cast<int>(embutidos.size()))
        pintor = embutidos[static_cast<std::size_t>(tipo)];
    if (tipo >= static_cast<int>(FPintores.size()))
        FPintores.resize(static_cast<std::size_t>(tipo) + 1);
    FPintores[static_cast<std::size_t>(tipo)] = std::move(pintor);
    update();
}

const TPintorCelula* TCustomListView::Pintor(int tipo) const {
    if (tipo < 0 || tipo >= static_cast<int>(FPintores.size())) return nullptr;
    return FPintores[static_cast<std::size_t>(tipo)].get();
}

void TCustomListView::DefinirTipoColuna(int coluna, int tipo) {
    if (coluna < 0) return;
    if (coluna >= static_cast<int>(FTiposColuna.size()))
        FTiposColuna.resize(static_cast<std::size_t>(coluna) + 1, -1);
    // Every negative kind is stored as -1, meaning the role fields decide again.
    FTiposColuna[static_cast<std::size_t>(coluna)] = tipo < 0 ? -1 : tipo;
    update();
}

int TCustomListView::TipoColuna(int coluna) const {
    if (coluna < 0 || coluna >= static_cast<int>(FTiposColuna.size())) return -1;
    return FTiposColuna[static_cast<std::size_t>(coluna)];
}

// Items.Item throws outside the rows, so callers check linha first, as PerguntarCelulas does. Cor
// stays an invalid QColor and the font is the widget's, not the row's.
TCelulaLista TCustomListView::CelulaDoPonteiro(int linha, int coluna) {
    int x, w;
    PosicaoColuna(coluna, x, w);
    return TCelulaLista{*this,
                        *Items.Item(linha),
                        linha,
                        coluna,
                        x,
                        w,
                        TopoLinha(linha) + AlturaCabecalho - FRolagem,
                        TextoCelula(linha, coluna),
                        QColor(),
                        font(),
                        CorFundoLinha(linha)};
}

bool TCustomListView::PerguntarCelulas(
    int linha, int coluna,
    const std::function<bool(const TPintorCelula&, const TCelulaLista&)>& pergunta) {
    if (linha < 0 || linha >= Items.Count() || coluna < 0) return false;
    // Each question builds a fresh cell; a kind with no painter answers no.
    const auto perguntar = [&](int tipo, int colunaDoTipo) {
        const TPintorCelula* pintor = Pintor(tipo);
        return pintor && pergunta(*pintor, CelulaDoPonteiro(linha, colunaDoTipo));
    };
    if (const int proprio = TipoColuna(coluna); proprio >= 0 && perguntar(proprio, coluna))
        return true;
    // The counter's buttons are found by their own geometry on the row, wherever the pointer
    // is; the other cells by the column under the pointer.
    if (ColunaContador >= 0 && ColunaContador < Columns.Count() &&
        perguntar(tcContador, ColunaContador))
        return true;
    if (coluna == ColunaMarca && perguntar(tcMarca, coluna)) return true;
    if (coluna == ColunaCatalogo && perguntar(tcCatalogo, coluna)) return true;
    if (coluna == ColunaAcao && perguntar(tcAcao, coluna)) return true;
    if ((coluna == ColunaLink || coluna == ColunaLink2) && perguntar(tcLink, coluna)) return true;
    return false;
}

// --- Scrolling -------------------------------------------------------------------------------

int TCustomListView::AlturaVisivel() const {
    // A widget shorter than its header gives 0, not a negative room.
    return std::max(0, height() - AlturaCabecalho);
}

int TCustomListView::AlturaTotal() const {
    return TopoLinha(Items.Count());
}

int TCustomListView::RolagemMaxima() const {
    const int fim = std::max(0, AlturaTotal() - AlturaVisivel());
    // For rows of one height the end is simply the total less the view.
    if (fim == 0 || !AlturasVariaveis()) return fim;
    // Rows of different heights seldom end on the bottom edge where the first one in view
    // starts on the top one: the end of the list is the first row top from which the rest
    // shows whole, its last row then standing whole above the room the list has left.
    return PrimeiraLinhaEmVista(fim).Topo;
}

TCustomListView::TLinhaEmVista TCustomListView::PrimeiraLinhaEmVista(int rolagem) const {
    // Past the rows, or on an empty list, the answer is the count and the total height.
    int linha = LinhaNoConteudo(std::max(0, rolagem));
    if (linha < 0) return {Items.Count(), AlturaTotal()};
    // A row partly above the edge is skipped, so the result starts at or below rolagem.
    if (TopoLinha(linha) < rolagem) ++linha;
    return {linha, TopoLinha(linha)};
}

int AlturaEmLinhasInteiras(int maxima, int cabecalho, int linha) {
    const int sala = maxima - cabecalho;
    // Example: maxima 300, header 38, rows 40 give room 262, which holds 6 rows (240), so the
    // height is 278. Too little room for one row returns maxima.
    if (linha <= 0 || sala < linha) return maxima;
    return cabecalho + sala / linha * linha;
}

int TCustomListView::AlturaEmLinhasInteiras(int maxima, bool aoConteudo) const {
    const int sala = maxima - AlturaCabecalho;
    const int n = Items.Count();
    if (aoConteudo && AlturaTotal() <= sala)
        return AlturaCabecalho + (n > 0 ? AlturaTotal() : std::min(sala, AlturaLinha));
    // Past the rows there are, room for rows of the usual height.
    int topo = 0;
    for (int k = 0;; ++k) {
        const int alt = k < n ? AlturaDaLinha(k) : AlturaLinha;
        // The loop ends once a row no longer fits or a height is not positive; past the real rows
        // it counts AlturaLinha rows.
        if (alt <= 0 || topo + alt > sala) break;
        topo += alt;
    }
    return topo > 0 ? AlturaCabecalho + topo : maxima;
}

int TCustomListView::LarguraConteudo() const {
    // While anything scrolls, 12 px are kept for the scroll bar. RolagemMaxima depends on height
    // only, so this does not loop back on width.
    return RolagemMaxima() == 0 ? width() : width() - 12;
}

void TCustomListView::DefinirRolagem(int y) {
    // The clamp and the equality check mean AoRolar fires only on a real move.
    y = std::max(0, std::min(y, RolagemMaxima()));
    if (y == FRolagem) return;
    FRolagem = y;
    AtualizarMarcaLinha();
    update();
    if (AoRolar) AoRolar(this);
}

bool TCustomListView::RetanguloBarra(TRetangulo& r) const {
    const int maxima = RolagemMaxima();
    if (maxima == 0) return false;
    const int v = AlturaVisivel();
    const long long total = AlturaTotal();
    // The thumb's length is the view's share of the 8 px-shorter track, at least 36; long long
    // keeps the product from overflowing. A view of 400 over 2000 gives 392 * 400 / 2000 = 78.
    const int l = std::max(36, static_cast<int>(static_cast<long long>(v - 8) * v / total));
    // Continuing: with scroll 800 of 1600, (400 - 78 - 8) * 800 / 1600 = 157, so the top is 38 +
    // 157 + 4 = 199.
    const int t = AlturaCabecalho +
                  static_cast<int>(static_cast<long long>(v - l - 8) * FRolagem / maxima) + 4;
    r = {width() - 9, t, width() - 3, t + l};
    return true;
}

bool TCustomListView::EstaPertoDoFim(int n) const {
    // This counts n rows at AlturaLinha even when heights vary. With n 3 and 40 px rows, it is
    // true within 120 px of the end.
    return static_cast<long long>(n) * AlturaLinha >= RolagemMaxima() - FRolagem;
}

void TCustomListView::MostrarLinha(int linha) {
    if (linha < 0 || linha >= Items.Count()) return;
    const int t = TopoLinha(linha);
    const int h = AlturaDaLinha(linha);
    // A row above the view scrolls so its top meets the header.
    if (t < FRolagem) {
        DefinirRolagem(t);
    } else if (t + h > FRolagem + AlturaVisivel()) {
        // Down to the row, the rows above it stop at a row's top: the first row in view stands
        // whole under the header instead of half hidden by it (the row itself then ends above
        // the bottom edge). The end of the list is as far as it goes.
        const int alvo = t + h - AlturaVisivel();
        int primeira = LinhaNoConteudo(alvo);
        if (primeira >= 0 && TopoLinha(primeira) < alvo) ++primeira;
        // When rounding would pass the row itself (a row taller than the view), alvo is kept;
        // DefinirRolagem then clamps to the end.
        DefinirRolagem(primeira >= 0 && primeira <= linha ? TopoLinha(primeira) : alvo);
    }
}

}  // namespace ov
