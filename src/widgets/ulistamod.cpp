#include "widgets/ulistamod.h"

#include "widgets/upainel.h"
#include "widgets/upaleta.h"
#include "widgets/upintores.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace ov {

namespace ulistamod {
// The list's own painters, by kind (defined with the painting code below).
const std::vector<std::shared_ptr<const TPintorCelula>>& PintoresEmbutidos();
}  // namespace ulistamod

// --- TListItem -------------------------------------------------------------------------------

TListItem::TListItem(TCustomListView* dono) : FDono(dono) {}

int TListItem::GetIndex() const {
    if (!FDono) return -1;
    const auto& itens = FDono->Items.FItens;
    for (std::size_t i = 0; i < itens.size(); ++i)
        if (itens[i].get() == this) return static_cast<int>(i);
    return -1;
}

void TListItem::DefinirLinhasExtras(const QString& linhas) {
    if (linhas == FLinhasExtras) return;
    FLinhasExtras = linhas;
    FQuantidadeExtras = linhas.isEmpty() ? 0 : 1 + static_cast<int>(linhas.count(u'\n'));
    if (FDono) FDono->ItensMudaram();
}

// --- TListItems ------------------------------------------------------------------------------

TListItem* TListItems::Add() {
    FItens.push_back(std::make_unique<TListItem>(FDono));
    FDono->ItensMudaram();
    return FItens.back().get();
}

void TListItems::Clear() {
    FItens.clear();
    FDono->FItemIndex = -1;
    FDono->FLinhaSobMouse = -1;
    FDono->FRolagem = 0;
    FDono->FMarcas.clear();
    FDono->FRoda.Zerar();
    FDono->ItensMudaram();
}

void TListItems::BeginUpdate() {
    ++FAtualizando;
}

void TListItems::EndUpdate() {
    if (FAtualizando > 0) --FAtualizando;
    if (FAtualizando > 0) return;
    // The rows' texts may have changed in place: the columns are weighed again.
    if (FDono->FLarguraAjustada >= 0) FDono->FPesarColunas = true;
    FDono->update();
}

TListItem* TListItems::Item(int indice) const {
    if (indice < 0 || indice >= Count())
        throw std::out_of_range("Índice de linha fora da lista: " + std::to_string(indice));
    return FItens[static_cast<std::size_t>(indice)].get();
}

// --- TListColumn(s) --------------------------------------------------------------------------

void TListColumn::SetWidth(int largura) {
    if (largura == FWidth) return;
    FWidth = largura;
    if (FDono) FDono->update();
}

TListColumn* TListColumns::Add() {
    FColunas.push_back(std::make_unique<TListColumn>(FDono));
    FDono->update();
    return FColunas.back().get();
}

TRegraColuna RegraDe(const TDefColuna& coluna) {
    return {coluna.Minima < 0 ? coluna.Largura : coluna.Minima, coluna.Peso, coluna.Saida,
            coluna.Encolhe};
}

std::vector<TRegraColuna> RegrasDe(const std::vector<TDefColuna>& colunas) {
    std::vector<TRegraColuna> regras;
    regras.reserve(colunas.size());
    for (const TDefColuna& c : colunas)
        regras.push_back(RegraDe(c));
    return regras;
}

void TListColumns::Adicionar(const std::vector<TDefColuna>& colunas) {
    for (const TDefColuna& d : colunas) {
        TListColumn* coluna = Add();
        coluna->Caption = d.Titulo;
        coluna->SetWidth(d.Largura);
        coluna->Alignment = d.Alinhamento;
        coluna->Regra = RegraDe(d);
    }
}

std::vector<TRegraColuna> TListColumns::Regras() const {
    std::vector<TRegraColuna> regras;
    regras.reserve(FColunas.size());
    for (const auto& coluna : FColunas)
        regras.push_back(coluna->Regra);
    return regras;
}

std::vector<int> DistribuirLarguras(const std::vector<TRegraColuna>& regras, int largura) {
    const std::size_t n = regras.size();
    std::vector<bool> fica(n, true);
    int minimos = 0;
    for (const TRegraColuna& r : regras)
        minimos += std::max(0, r.Minima);
    // Too narrow: the leave order decides who goes, one column at a time.
    while (minimos > largura) {
        std::size_t sai = n;
        for (std::size_t i = 0; i < n; ++i)
            if (fica[i] && regras[i].Saida > 0 &&
                (sai == n || regras[i].Saida <= regras[sai].Saida))
                sai = i;
        if (sai == n) break;
        fica[sai] = false;
        minimos -= std::max(0, regras[sai].Minima);
    }
    std::vector<int> larguras(n, 0);
    if (minimos > largura) {
        // Still too narrow: the columns that may shrink share what the others leave.
        int fixos = 0, encolhem = 0;
        for (std::size_t i = 0; i < n; ++i) {
            if (!fica[i]) continue;
            const int minima = std::max(0, regras[i].Minima);
            (regras[i].Encolhe ? encolhem : fixos) += minima;
            larguras[i] = minima;
        }
        if (encolhem == 0) return larguras;
        const long long resto = std::max(0, largura - fixos);
        for (std::size_t i = 0; i < n; ++i)
            if (fica[i] && regras[i].Encolhe)
                larguras[i] = static_cast<int>(resto * larguras[i] / encolhem);
        return larguras;
    }
    int pesos = 0;
    std::size_t ultimoComPeso = n;
    for (std::size_t i = 0; i < n; ++i) {
        if (!fica[i]) continue;
        larguras[i] = std::max(0, regras[i].Minima);
        if (regras[i].Peso > 0) {
            pesos += regras[i].Peso;
            ultimoComPeso = i;
        }
    }
    const int sobra = largura - minimos;
    if (sobra <= 0 || pesos == 0) return larguras;
    int dado = 0;
    for (std::size_t i = 0; i < ultimoComPeso; ++i) {
        if (!fica[i] || regras[i].Peso <= 0) continue;
        const int parte = static_cast<int>(static_cast<long long>(sobra) * regras[i].Peso / pesos);
        larguras[i] += parte;
        dado += parte;
    }
    larguras[ultimoComPeso] += sobra - dado;
    return larguras;
}

namespace {

// total pixels shared over capacidades in proportion to them, none above its own (total is at
// most their sum); the pixels the division leaves go one by one from the left.
std::vector<int> Repartir(int total, const std::vector<int>& capacidades) {
    std::vector<int> partes(capacidades.size(), 0);
    long long soma = 0;
    for (int c : capacidades)
        soma += c;
    if (soma <= 0 || total <= 0) return partes;
    int dado = 0;
    for (std::size_t i = 0; i < capacidades.size(); ++i) {
        partes[i] = static_cast<int>(static_cast<long long>(total) * capacidades[i] / soma);
        dado += partes[i];
    }
    while (dado < total) {
        bool deu = false;
        for (std::size_t i = 0; i < capacidades.size() && dado < total; ++i)
            if (partes[i] < capacidades[i]) {
                ++partes[i];
                ++dado;
                deu = true;
            }
        if (!deu) break;
    }
    return partes;
}

}  // namespace

std::vector<int> CederFolgas(std::vector<int> larguras, const std::vector<int>& folgas) {
    const std::size_t n = std::min(larguras.size(), folgas.size());
    std::vector<int> faltas(larguras.size(), 0), sobras(larguras.size(), 0);
    long long falta = 0, sobra = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (larguras[i] <= 0 || folgas[i] == kFolgaDesconhecida) continue;
        if (folgas[i] < 0) {
            faltas[i] = -folgas[i];
            falta += faltas[i];
        } else {
            sobras[i] = folgas[i];
            sobra += sobras[i];
        }
    }
    const int cedido = static_cast<int>(std::min(falta, sobra));
    if (cedido <= 0) return larguras;
    // The room goes first to the texts that lack least, so that as many as it can show whole
    // are: each short column in turn takes what it lacks, at most an equal part of what is
    // left among those still to serve.
    std::vector<std::size_t> ordem;
    for (std::size_t i = 0; i < faltas.size(); ++i)
        if (faltas[i] > 0) ordem.push_back(i);
    std::stable_sort(ordem.begin(), ordem.end(),
                     [&faltas](std::size_t a, std::size_t b) { return faltas[a] < faltas[b]; });
    std::vector<int> recebe(larguras.size(), 0);
    int resta = cedido;
    for (std::size_t k = 0; k < ordem.size(); ++k) {
        const int parte = resta / static_cast<int>(ordem.size() - k);
        recebe[ordem[k]] = std::min(faltas[ordem[k]], parte);
        resta -= recebe[ordem[k]];
    }
    // What the equal parts' division left, a pixel at a time from the left.
    for (std::size_t i = 0; i < recebe.size() && resta > 0; ++i)
        if (recebe[i] < faltas[i]) {
            const int mais = std::min(resta, faltas[i] - recebe[i]);
            recebe[i] += mais;
            resta -= mais;
        }
    const std::vector<int> da = Repartir(cedido, sobras);
    for (std::size_t i = 0; i < larguras.size(); ++i)
        larguras[i] += recebe[i] - da[i];
    return larguras;
}

TListColumn* TListColumns::Item(int indice) const {
    if (indice < 0 || indice >= Count())
        throw std::out_of_range("Índice de coluna fora da lista: " + std::to_string(indice));
    return FColunas[static_cast<std::size_t>(indice)].get();
}

QColor ObterCorDoPai(const QWidget* controle) {
    const QWidget* pai = controle ? controle->parentWidget() : nullptr;
    if (!pai) return Qt::white;
    if (const auto* painel = qobject_cast<const TPainel*>(pai); painel && painel->Cor().isValid())
        return painel->Cor();
    return pai->palette().color(pai->backgroundRole());
}

// --- TCustomListView: state ------------------------------------------------------------------

TCustomListView::TCustomListView(QWidget* pai)
    : QWidget(pai), FPintores(ulistamod::PintoresEmbutidos()) {
    setAttribute(Qt::WA_OpaquePaintEvent, true);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setFont(FonteKit(15));
    QPalette paleta = palette();
    paleta.setColor(QPalette::Window, Qt::white);
    setPalette(paleta);
}

TCustomListView::~TCustomListView() = default;

void TCustomListView::Invalidar() {
    if (!Items.Atualizando()) update();
}

void TCustomListView::ItensMudaram() {
    FGeometriaSuja = true;
    if (FLarguraAjustada >= 0) FPesarColunas = true;
    Invalidar();
}

void TCustomListView::SetItemIndex(int linha) {
    if (linha < -1 || linha >= Items.Count()) linha = -1;
    if (linha == FItemIndex) return;
    FItemIndex = linha;
    MostrarLinha(linha);
    update();
    if (linha >= 0 && OnSelectItem) OnSelectItem(this, Items.Item(linha), true);
}

TListItem* TCustomListView::GetSelected() const {
    if (FItemIndex < 0 || FItemIndex >= Items.Count()) return nullptr;
    return Items.Item(FItemIndex);
}

// --- Marks -----------------------------------------------------------------------------------

void TCustomListView::AjustarMarcas() {
    FMarcas.resize(static_cast<std::size_t>(Items.Count()), false);
}

bool TCustomListView::EstaMarcado(int linha) const {
    return linha >= 0 && static_cast<std::size_t>(linha) < FMarcas.size() &&
           FMarcas[static_cast<std::size_t>(linha)];
}

int TCustomListView::ContarMarcados() const {
    return static_cast<int>(std::count(FMarcas.begin(), FMarcas.end(), true));
}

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
    if (ContarMarcados() == 0) return;
    FMarcas.clear();
    update();
    if (AoMudarMarcas) AoMudarMarcas(this);
}

// --- Geometry --------------------------------------------------------------------------------

void TCustomListView::AtualizarGeometria() const {
    if (!FGeometriaSuja) return;
    const int n = Items.Count();
    FExtrasAntes.assign(static_cast<std::size_t>(n) + 1, 0);
    for (int i = 0; i < n; ++i)
        FExtrasAntes[static_cast<std::size_t>(i) + 1] =
            FExtrasAntes[static_cast<std::size_t>(i)] + Items.Item(i)->QuantidadeLinhasExtras();
    FGeometriaSuja = false;
}

int TCustomListView::AlturaDaLinha(int linha) const {
    if (!LinhasComQuebra || linha < 0 || linha >= Items.Count()) return AlturaLinha;
    return AlturaLinha + 20 * Items.Item(linha)->QuantidadeLinhasExtras();
}

int TCustomListView::TopoLinha(int linha) const {
    linha = std::clamp(linha, 0, Items.Count());
    if (!LinhasComQuebra) return linha * AlturaLinha;
    AtualizarGeometria();
    return linha * AlturaLinha + 20 * FExtrasAntes[static_cast<std::size_t>(linha)];
}

int TCustomListView::LinhaNoConteudo(int y) const {
    const int n = Items.Count();
    if (y < 0 || n == 0 || AlturaLinha <= 0) return -1;
    int linha;
    if (!LinhasComQuebra) {
        linha = y / AlturaLinha;
    } else {
        // Row tops grow with the row number: the row is the last one whose top is at or
        // above y.
        int baixo = 0;
        int cima = n;  // TopoLinha(n) is the end of the rows
        if (y >= TopoLinha(n)) return -1;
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
    return LinhaNoConteudo(y + FRolagem - AlturaCabecalho);
}

int TCustomListView::ColunaEm(int x) const {
    PesarColunasSePreciso();
    if (x < 0) return -1;
    int inicio = 0;
    for (int c = 0; c < Columns.Count(); ++c) {
        const int w = Columns.Item(c)->Width();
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
        if (x + largura > cw) largura = std::max(0, cw - x);
    }
}

TRetangulo TCustomListView::CalcularRetanguloCelula(int linha, int coluna) const {
    int x, w;
    PosicaoColuna(coluna, x, w);
    const int topo = TopoLinha(linha) + AlturaCabecalho - FRolagem;
    return {x, topo, x + w, topo + AlturaLinha};
}

void TCustomListView::CalcularRetangulosQuantidade(int linha, TRetangulo& valor, TRetangulo& menos,
                                                   TRetangulo& mais) const {
    const TRetangulo r = CalcularRetanguloCelula(linha, ColunaQuantidade);
    const int y0 = r.Topo + (r.Altura() - 30) / 2;
    menos = {r.Esquerda + 4, y0, r.Esquerda + 34, y0 + 30};
    mais = {r.Direita - 40, y0, r.Direita - 10, y0 + 30};
    valor = {menos.Direita + 6, y0, mais.Esquerda - 6, y0 + 30};
}

TRetangulo TCustomListView::RetanguloBotaoContador(int x, int largura, bool mais, int topo) const {
    const int esquerda = mais ? x + largura - 38 : x + largura - 110;
    const int y = topo + (AlturaLinha - 30) / 2;
    return {esquerda, y, esquerda + 30, y + 30};
}

QString TCustomListView::TextoCelula(int linha, int coluna) const {
    if (linha < 0 || linha >= Items.Count()) return {};
    const TListItem* item = Items.Item(linha);
    if (coluna == 0) return item->Caption;
    if (coluna >= 1 && coluna - 1 < item->SubItems.size()) return item->SubItems.at(coluna - 1);
    return {};
}

int TCustomListView::LinkEm(int linha, int x) const {
    if (linha < 0 || !AoClicarLink || x >= LarguraConteudo()) return -1;
    const int coluna = ColunaEm(x);
    if (coluna < 0 || (coluna != ColunaLink && coluna != ColunaLink2)) return -1;
    return TextoCelula(linha, coluna).isEmpty() ? -1 : coluna;
}

bool TCustomListView::ContadorEm(int x, int y, int& linha, int& delta) const {
    if (ColunaContador < 0 || ColunaContador >= Columns.Count() || x >= LarguraConteudo())
        return false;
    const int l = LinhaEm(y);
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

int TCustomListView::TipoDaCelula(int linha, int coluna) const {
    if (linha < 0 || linha >= Items.Count()) return tcNada;
    if (const int proprio = TipoColuna(coluna); proprio >= 0) return proprio;
    const TListItem& item = *Items.Item(linha);
    if (coluna == ColunaQuantidade) return tcQuantidade;
    if (coluna == ColunaContador) return tcContador;
    if (coluna == ColunaPrincipal && !item.Subtitulo.isEmpty()) return tcTitulo;
    if (coluna == ColunaMarca) return item.Travado ? tcNada : tcMarca;
    const QString texto = TextoCelula(linha, coluna);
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
    FTiposColuna[static_cast<std::size_t>(coluna)] = tipo < 0 ? -1 : tipo;
    update();
}

int TCustomListView::TipoColuna(int coluna) const {
    if (coluna < 0 || coluna >= static_cast<int>(FTiposColuna.size())) return -1;
    return FTiposColuna[static_cast<std::size_t>(coluna)];
}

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

// --- Column widths and cut texts ---------------------------------------------------------

void TCustomListView::AjustarColunas(int largura) {
    FAoLadoDaBarra = false;
    DistribuirColunas(largura);
    FLarguraAjustada = largura;
}

void TCustomListView::AjustarColunasAoLadoDaBarra(int largura) {
    FAoLadoDaBarra = true;
    DistribuirColunas(std::min(largura, LarguraConteudo()));
    FLarguraAjustada = largura;
}

void TCustomListView::DistribuirColunas(int largura) {
    FPesarColunas = false;
    const int n = Columns.Count();
    std::vector<int> larguras = DistribuirLarguras(Columns.Regras(), largura);
    for (int c = 0; c < n; ++c)
        Columns.Item(c)->SetWidth(larguras[static_cast<std::size_t>(c)]);
    std::vector<int> folgas(static_cast<std::size_t>(n));
    for (int c = 0; c < n; ++c)
        folgas[static_cast<std::size_t>(c)] = FolgaColuna(c);
    larguras = CederFolgas(std::move(larguras), folgas);
    FLargurasAjustadas.assign(static_cast<std::size_t>(n), 0);
    for (int c = 0; c < n; ++c) {
        Columns.Item(c)->SetWidth(larguras[static_cast<std::size_t>(c)]);
        FLargurasAjustadas[static_cast<std::size_t>(c)] = Columns.Item(c)->Width();
    }
}

void TCustomListView::PesarColunasSePreciso() const {
    if (!FPesarColunas || Items.Atualizando()) return;
    FPesarColunas = false;
    auto* lista = const_cast<TCustomListView*>(this);
    // A width the page set since belongs to the page: the rule no longer moves the columns.
    bool proprias = static_cast<int>(FLargurasAjustadas.size()) != Columns.Count();
    for (int c = 0; !proprias && c < Columns.Count(); ++c)
        proprias = Columns.Item(c)->Width() != FLargurasAjustadas[static_cast<std::size_t>(c)];
    if (proprias) {
        lista->FLarguraAjustada = -1;
        return;
    }
    if (FAoLadoDaBarra)
        lista->AjustarColunasAoLadoDaBarra(FLarguraAjustada);
    else
        lista->AjustarColunas(FLarguraAjustada);
}

bool TCustomListView::TextoCortado(int linha, int coluna) const {
    if (linha < 0 || linha >= Items.Count() || coluna < 0 || coluna >= Columns.Count())
        return false;
    int x, w;
    PosicaoColuna(coluna, x, w);
    if (x >= LarguraConteudo() || w <= 0) return false;
    const TPintorCelula* pintor = Pintor(TipoDaCelula(linha, coluna));
    if (!pintor) return false;
    const int topo = TopoLinha(linha) + AlturaCabecalho - FRolagem;
    return pintor->TextoCortado(
        CelulaPintada(linha, coluna, topo, QColor(), FonteLinha(linha), CorFundoLinha(linha)));
}

bool TCustomListView::TituloCortado(int coluna) const {
    if (AlturaCabecalho <= 0 || coluna < 0 || coluna >= Columns.Count()) return false;
    int x, w;
    PosicaoColuna(coluna, x, w);
    if (x >= LarguraConteudo()) return false;
    const QString& titulo = Columns.Item(coluna)->Caption;
    if (titulo.isEmpty()) return false;
    const int sala = std::max(0, RetanguloTitulo(coluna, x, w).Largura());
    const QStringList linhas = LinhasDoTitulo(coluna, sala);
    return linhas.size() == 1 && QFontMetrics(FonteTitulo(), const_cast<TCustomListView*>(this))
                                         .horizontalAdvance(linhas[0]) > sala;
}

std::vector<QPoint> TCustomListView::CelulasCortadas() const {
    std::vector<QPoint> cortadas;
    const int n = Items.Count();
    for (int linha = std::max(0, LinhaNoConteudo(FRolagem));
         linha >= 0 && linha < n && TopoLinha(linha) - FRolagem < AlturaVisivel(); ++linha)
        for (int c = 0; c < Columns.Count(); ++c)
            if (TextoCortado(linha, c)) cortadas.emplace_back(c, linha);
    return cortadas;
}

// --- Scrolling -------------------------------------------------------------------------------

int TCustomListView::AlturaVisivel() const {
    return std::max(0, height() - AlturaCabecalho);
}

int TCustomListView::AlturaTotal() const {
    return TopoLinha(Items.Count());
}

int TCustomListView::RolagemMaxima() const {
    return std::max(0, AlturaTotal() - AlturaVisivel());
}

int AlturaEmLinhasInteiras(int maxima, int cabecalho, int linha) {
    const int sala = maxima - cabecalho;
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
        if (alt <= 0 || topo + alt > sala) break;
        topo += alt;
    }
    return topo > 0 ? AlturaCabecalho + topo : maxima;
}

int TCustomListView::LarguraConteudo() const {
    return RolagemMaxima() == 0 ? width() : width() - 12;
}

void TCustomListView::DefinirRolagem(int y) {
    y = std::max(0, std::min(y, RolagemMaxima()));
    if (y == FRolagem) return;
    FRolagem = y;
    update();
    if (AoRolar) AoRolar(this);
}

bool TCustomListView::RetanguloBarra(TRetangulo& r) const {
    const int maxima = RolagemMaxima();
    if (maxima == 0) return false;
    const int v = AlturaVisivel();
    const long long total = AlturaTotal();
    const int l = std::max(36, static_cast<int>(static_cast<long long>(v - 8) * v / total));
    const int t = AlturaCabecalho +
                  static_cast<int>(static_cast<long long>(v - l - 8) * FRolagem / maxima) + 4;
    r = {width() - 9, t, width() - 3, t + l};
    return true;
}

bool TCustomListView::EstaPertoDoFim(int n) const {
    return static_cast<long long>(n) * AlturaLinha >= RolagemMaxima() - FRolagem;
}

void TCustomListView::MostrarLinha(int linha) {
    if (linha < 0 || linha >= Items.Count()) return;
    const int t = TopoLinha(linha);
    const int h = AlturaDaLinha(linha);
    if (t < FRolagem) {
        DefinirRolagem(t);
    } else if (t + h > FRolagem + AlturaVisivel()) {
        // Down to the row, the rows above it stop at a row's top: the first row in view stands
        // whole under the header instead of half hidden by it (the row itself then ends above
        // the bottom edge). The end of the list is as far as it goes.
        const int alvo = t + h - AlturaVisivel();
        int primeira = LinhaNoConteudo(alvo);
        if (primeira >= 0 && TopoLinha(primeira) < alvo) ++primeira;
        DefinirRolagem(primeira >= 0 && primeira <= linha ? TopoLinha(primeira) : alvo);
    }
}

// --- Input -----------------------------------------------------------------------------------

void TCustomListView::resizeEvent(QResizeEvent* evento) {
    QWidget::resizeEvent(evento);
    // A new height may show or hide the scroll bar, whose strip the columns then give or take.
    if (FAoLadoDaBarra && FLarguraAjustada >= 0 && evento->oldSize().height() != height())
        FPesarColunas = true;
    DefinirRolagem(FRolagem);
    update();
}

void TCustomListView::mousePressEvent(QMouseEvent* evento) {
    FCliquePendente = false;
    if (focusPolicy() & Qt::ClickFocus && !hasFocus()) setFocus(Qt::MouseFocusReason);
    if (evento->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(evento);
        return;
    }
    const int x = qRound(evento->position().x());
    const int y = qRound(evento->position().y());

    TRetangulo barra;
    if (x >= width() - 12 && RetanguloBarra(barra)) {
        if (y < barra.Topo) {
            DefinirRolagem(FRolagem - AlturaVisivel());
        } else if (y > barra.Baixo) {
            DefinirRolagem(FRolagem + AlturaVisivel());
        } else {
            FArrastandoBarra = true;
            FArrasteY = y;
            FArrasteRolagem = FRolagem;
        }
        return;
    }

    const int linha = LinhaEm(y);
    const int coluna = ColunaEm(x);
    const bool ctrl = evento->modifiers() & Qt::ControlModifier;
    const bool shift = evento->modifiers() & Qt::ShiftModifier;

    // The special cells under the pointer, in their order; the first that takes the press
    // ends it.
    const QPoint ponto(x, y);
    if (PerguntarCelulas(linha, coluna,
                         [&ponto](const TPintorCelula& pintor, const TCelulaLista& c) {
                             return pintor.Pressionar(c, ponto);
                         }))
        return;
    if (linha < 0) {
        FCliquePendente = true;
        QWidget::mousePressEvent(evento);
        return;
    }
    if (PermiteMarcar && (ctrl || MarcarSemCtrl)) {
        AjustarMarcas();
        // Ctrl-click on a list with a selection but no marks yet starts from the selected row.
        if (ContarMarcados() == 0 && FItemIndex >= 0 && FItemIndex != linha &&
            FItemIndex < Items.Count() && !Items.Item(FItemIndex)->Travado)
            FMarcas[static_cast<std::size_t>(FItemIndex)] = true;
        // A locked row cannot be marked, whatever way the click takes.
        if (!Items.Item(linha)->Travado || FMarcas[static_cast<std::size_t>(linha)])
            FMarcas[static_cast<std::size_t>(linha)] = !FMarcas[static_cast<std::size_t>(linha)];
        LinhaAncora = linha;
        update();
        if (AoMudarMarcas) AoMudarMarcas(this);
        return;
    }
    if (PermiteMarcar && shift) {
        AjustarMarcas();
        if (LinhaAncora < 0) LinhaAncora = FItemIndex;
        if (LinhaAncora < 0) LinhaAncora = linha;
        // An anchor left from rows that are gone (the list was cleared and refilled shorter)
        // stops at the last row.
        LinhaAncora = std::min(LinhaAncora, Items.Count() - 1);
        const int de = std::min(LinhaAncora, linha);
        const int ate = std::max(LinhaAncora, linha);
        for (int i = 0; i < Items.Count(); ++i)
            FMarcas[static_cast<std::size_t>(i)] = i >= de && i <= ate && !Items.Item(i)->Travado;
        update();
        if (AoMudarMarcas) AoMudarMarcas(this);
        return;
    }
    if (ColunaMarca < 0 && ContarMarcados() > 0) DesmarcarTodos();
    LinhaAncora = linha;
    SetItemIndex(linha);
    FCliquePendente = true;
    QWidget::mousePressEvent(evento);
}

void TCustomListView::mouseMoveEvent(QMouseEvent* evento) {
    const int x = qRound(evento->position().x());
    const int y = qRound(evento->position().y());
    if (FArrastandoBarra) {
        TRetangulo barra;
        if (RetanguloBarra(barra)) {
            const int trilho = AlturaVisivel() - barra.Altura() - 8;
            if (trilho > 0)
                DefinirRolagem(static_cast<int>(static_cast<long long>(y - FArrasteY) *
                                                RolagemMaxima() / trilho) +
                               FArrasteRolagem);
        }
    } else {
        const int linha = x < LarguraConteudo() ? LinhaEm(y) : -1;
        const QPoint ponto(x, y);
        const bool mao = PerguntarCelulas(
            linha, ColunaEm(x), [&ponto](const TPintorCelula& pintor, const TCelulaLista& c) {
                return pintor.MostraMao(c, ponto);
            });
        if (mao)
            setCursor(Qt::PointingHandCursor);
        else
            unsetCursor();
        const int link = LinkEm(linha, x);
        if (linha != FLinhaSobMouse || link != FColunaSobMouse) {
            FLinhaSobMouse = linha;
            FColunaSobMouse = link;
            update();
        }
    }
    QWidget::mouseMoveEvent(evento);
}

void TCustomListView::mouseReleaseEvent(QMouseEvent* evento) {
    FArrastandoBarra = false;
    const bool clicou = FCliquePendente && evento->button() == Qt::LeftButton &&
                        rect().contains(evento->position().toPoint());
    FCliquePendente = false;
    QWidget::mouseReleaseEvent(evento);
    if (clicou && OnClick) OnClick(this);
}

void TCustomListView::leaveEvent(QEvent* evento) {
    FColunaSobMouse = -1;
    if (FLinhaSobMouse != -1) {
        FLinhaSobMouse = -1;
        update();
    }
    QWidget::leaveEvent(evento);
}

void TCustomListView::wheelEvent(QWheelEvent* evento) {
    const int entalhes = FRoda.Somar(evento->angleDelta().y());
    if (entalhes != 0) DefinirRolagem(FRolagem - entalhes * 3 * AlturaLinha);
    evento->accept();
}

void TCustomListView::keyPressEvent(QKeyEvent* evento) {
    int tecla = evento->key();
    if (OnKeyDown) {
        OnKeyDown(this, tecla, evento->modifiers());
        if (tecla == 0) {
            evento->accept();
            return;
        }
    }
    const int pagina = std::max(1, AlturaLinha > 0 ? AlturaVisivel() / AlturaLinha : 1);
    int nova;
    switch (tecla) {
        case Qt::Key_PageUp:
            nova = std::max(0, FItemIndex - pagina);
            break;
        case Qt::Key_PageDown:
            nova = FItemIndex + pagina;
            break;
        case Qt::Key_Home:
            nova = 0;
            break;
        case Qt::Key_End:
            nova = Items.Count() - 1;
            break;
        case Qt::Key_Up:
            nova = FItemIndex < 0 ? 0 : FItemIndex - 1;
            break;
        case Qt::Key_Down:
            nova = FItemIndex < 0 ? 0 : FItemIndex + 1;
            break;
        default:
            QWidget::keyPressEvent(evento);
            return;
    }
    SetItemIndex(nova);
    evento->accept();
}

// --- Painting --------------------------------------------------------------------------------

namespace {

const QColor kCorTexto = QColor(34, 34, 34);

// A fill of the rounded shape covering the pixels of the GDI-style rectangle, corner
// ellipses elipse x elipse.
void PreencherArredondado(QPainter& p, const TRetangulo& r, double elipse, const QColor& cor) {
    if (r.Largura() <= 0 || r.Altura() <= 0) return;
    p.setPen(Qt::NoPen);
    p.setBrush(cor);
    p.drawRoundedRect(RetanguloGdi(r), elipse / 2, elipse / 2);
}

// The same shape with a pen of one pixel drawn inside it.
void ContornarArredondado(QPainter& p, const TRetangulo& r, double elipse, const QColor& borda,
                          const QColor& preenchimento) {
    if (r.Largura() <= 0 || r.Altura() <= 0) return;
    p.setPen(QPen(borda, 1));
    p.setBrush(preenchimento.isValid() ? QBrush(preenchimento) : QBrush(Qt::NoBrush));
    const double raio = std::max(0.0, elipse / 2 - 0.5);
    p.drawRoundedRect(RetanguloGdi(r, 1), raio, raio);
}

QFont FonteDaLista(const QFont& base, int pixels, bool negrito) {
    QFont f = base;
    f.setPixelSize(pixels);
    f.setBold(negrito);
    return f;
}

int Alinhar(TAlinhamento a) {
    switch (a) {
        case TAlinhamento::Direita:
            return Qt::AlignRight;
        case TAlinhamento::Centro:
            return Qt::AlignHCenter;
        default:
            return Qt::AlignLeft;
    }
}

// One line of text in r with an end ellipsis: vertically centred, or from the top of r.
void EscreverLinha(QPainter& p, const TRetangulo& r, const QString& texto, TAlinhamento a,
                   bool centrarVertical) {
    if (r.Largura() <= 0 || r.Altura() <= 0 || texto.isEmpty()) return;
    const QRect area = r.ParaQRect();
    const QString visivel = TextoEncurtado(QFontMetrics(p.font(), p.device()), texto, area.width());
    p.save();
    p.setClipRect(area, Qt::IntersectClip);
    p.drawText(
        area, Alinhar(a) | (centrarVertical ? Qt::AlignVCenter : Qt::AlignTop) | Qt::TextSingleLine,
        visivel);
    p.restore();
}

int Largura(const QFont& f, const QPaintDevice* d, const QString& texto) {
    return QFontMetrics(f, const_cast<QPaintDevice*>(d)).horizontalAdvance(texto);
}

// The advance rounded up from its fraction, for what a text needs: the end ellipsis is decided
// on fractional advances, so a text the rounded advance says fits may still be shortened.
int LarguraExata(const QFont& f, const QPaintDevice* d, const QString& texto) {
    return static_cast<int>(
        std::ceil(QFontMetricsF(f, const_cast<QPaintDevice*>(d)).horizontalAdvance(texto)));
}

// A caption broken at the blank that leaves its wider line narrowest; no lines when it has
// no blank to break at.
QStringList TituloEmDuasLinhas(const QFont& f, const QPaintDevice* d, const QString& titulo) {
    QStringList melhor;
    int menor = 0;
    for (qsizetype i = titulo.indexOf(QLatin1Char(' ')); i > 0;
         i = titulo.indexOf(QLatin1Char(' '), i + 1)) {
        const QString primeira = titulo.left(i).trimmed(), segunda = titulo.mid(i + 1).trimmed();
        if (primeira.isEmpty() || segunda.isEmpty()) continue;
        const int largura = std::max(LarguraExata(f, d, primeira), LarguraExata(f, d, segunda));
        if (melhor.isEmpty() || largura < menor) {
            melhor = QStringList{primeira, segunda};
            menor = largura;
        }
    }
    return melhor;
}

}  // namespace

// --- Cell painters ---------------------------------------------------------------------------

namespace ulistamod {

// The check mark of LinhaAtual, 16 x 16 at (x, y).
void DesenharIconeVisto(QPainter& p, int x, int y) {
    p.save();
    p.translate(x, y);
    QPen caneta(CorRGB(paleta::Azul), 2.25);
    caneta.setCapStyle(Qt::RoundCap);
    caneta.setJoinStyle(Qt::RoundJoin);
    p.setPen(caneta);
    p.setBrush(Qt::NoBrush);
    const QPointF pontos[] = {{2, 8}, {6, 12}, {14, 4}};
    p.drawPolyline(pontos, 3);
    p.restore();
}

// The printer of the action column, 20 x 20 at (x, y), on the row's colour.
void DesenharIconeImpressora(QPainter& p, int x, int y, const QColor& corFundo) {
    p.save();
    p.translate(x, y);
    QPen caneta(CorRGB(paleta::Azul), 2);
    caneta.setJoinStyle(Qt::RoundJoin);
    p.setPen(caneta);
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(6, 3, 8, 5));
    p.drawRoundedRect(QRectF(3, 8, 14, 7), 1.5, 1.5);
    // The sheet coming out covers the body's lower edge in the row's own colour.
    p.setBrush(corFundo);
    p.drawRect(QRectF(6, 12, 8, 6));
    p.restore();
}

// The catalogue switch, 36 x 20 at (x, y).
void DesenharChaveCatalogo(QPainter& p, int x, int y, bool ligado, bool realce) {
    // Drawn over the row as it is, so a selected or hovered row keeps its colour around it.
    QColor trilho;
    if (ligado)
        trilho = realce ? QColor(0, 163, 108) : QColor(0, 184, 122);
    else
        trilho = realce ? QColor(165, 176, 187) : QColor(184, 194, 204);
    PreencherArredondado(p, {x, y, x + 36, y + 20}, 20, trilho);
    const int k = ligado ? 18 : 2;
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(RetanguloGdi({x + k, y + 2, x + k + 16, y + 18}));
}

// Text cells: the text in the column's alignment, bold in ColunaDestaque and on LinhaAtual,
// with the Variacao badge under a ColunaDestaque value.
class TPintorTexto : public TPintorCelula {
public:
    void Pintar(QPainter& p, const TCelulaLista& c) const override {
        EscreverTexto(p, c, RetanguloTexto(c), FonteTexto(c));
    }
    bool TextoCortado(const TCelulaLista& c) const override {
        return TextoCortadoEm(c, RetanguloTexto(c));
    }
    int Folga(const TCelulaLista& c) const override { return FolgaEm(c, RetanguloTexto(c)); }

protected:
    // What r leaves beside the text, and beside the Variacao badge under a ColunaDestaque value.
    static int FolgaEm(const TCelulaLista& c, const TRetangulo& r) {
        int folga = r.Largura() - LarguraExata(FonteTexto(c), &c.Lista, c.Texto);
        if (c.Coluna == c.Lista.ColunaDestaque && !c.Item.Variacao.isEmpty())
            folga =
                std::min(folga, r.Largura() - LarguraExata(FonteDaLista(c.Lista.font(), 12, true),
                                                           &c.Lista, c.Item.Variacao));
        return folga;
    }
    // The text, or the Variacao badge under a ColunaDestaque value, is wider than r.
    static bool TextoCortadoEm(const TCelulaLista& c, const TRetangulo& r) {
        const int cabe = std::max(0, r.Largura());
        if (Largura(FonteTexto(c), &c.Lista, c.Texto) > cabe) return true;
        return c.Coluna == c.Lista.ColunaDestaque && !c.Item.Variacao.isEmpty() &&
               Largura(FonteDaLista(c.Lista.font(), 12, true), &c.Lista, c.Item.Variacao) > cabe;
    }
    static TRetangulo RetanguloTexto(const TCelulaLista& c) {
        const TCustomListView& l = c.Lista;
        TRetangulo r{c.X + 8, c.Topo, c.X + c.Largura - 8, c.Topo + l.AlturaLinha};
        if (c.Coluna == 0) r.Esquerda += l.RecuoPrimeiraColuna;
        if (l.EstiloCartao && c.X == 0) r.Esquerda = 18;
        return r;
    }
    static QFont FonteTexto(const TCelulaLista& c) {
        QFont f = c.Fonte;
        f.setBold(c.Coluna == c.Lista.ColunaDestaque || c.Linha == c.Lista.LinhaAtual);
        return f;
    }
    static TAlinhamento AlinhamentoTexto(const TCelulaLista& c) {
        return c.Lista.Columns.Item(c.Coluna)->Alignment;
    }
    static void EscreverTexto(QPainter& p, const TCelulaLista& c, const TRetangulo& r,
                              const QFont& f) {
        const TCustomListView& l = c.Lista;
        const int rh = l.AlturaLinha;
        const TAlinhamento alinhamento = AlinhamentoTexto(c);
        const bool comSelo = c.Coluna == l.ColunaDestaque && !c.Item.Variacao.isEmpty();
        TRetangulo rt = r;
        if (comSelo) rt.Baixo = c.Topo + rh / 2 + 6;
        p.setFont(f);
        p.setPen(c.Cor);
        p.setBrush(Qt::NoBrush);
        EscreverLinha(p, rt, c.Texto, alinhamento, true);
        if (comSelo) {
            p.setFont(FonteDaLista(l.font(), 12, true));
            p.setPen(c.Item.Variacao.startsWith(u'+') ? CorRGB(paleta::VerdeForte)
                                                      : CorRGB(paleta::Vermelho));
            EscreverLinha(p, {r.Esquerda, c.Topo + rh / 2 + 4, r.Direita, c.Topo + rh - 4},
                          c.Item.Variacao, alinhamento, false);
        }
    }
};

// Link cells: the text with the hover pill behind it while the pointer is on it, the pencil
// of LapisNoLink and the struck-through ValorAntigo before it (both in ColunaLink only).
class TPintorLink : public TPintorTexto {
public:
    void Pintar(QPainter& p, const TCelulaLista& c) const override {
        const TCustomListView& l = c.Lista;
        const int rh = l.AlturaLinha;
        const int x = c.X, w = c.Largura;
        const TAlinhamento alinhamento = AlinhamentoTexto(c);
        const bool principal = c.Coluna == l.ColunaLink;
        const bool sobMouse = c.Linha == l.LinhaSobMouse() && c.Coluna == l.ColunaSobMouse();
        TRetangulo r = RetanguloTexto(c);
        const QFont f = FonteTexto(c);

        if (sobMouse) {
            const int limite = (principal && l.LapisNoLink) ? x + w - 38 : x + w - 8;
            const int larguraPilula =
                std::min(limite - r.Esquerda + 12, Largura(f, p.device(), c.Texto) + 36);
            int esquerda;
            if (alinhamento == TAlinhamento::Direita)
                esquerda = limite - larguraPilula + 10;
            else if (alinhamento == TAlinhamento::Centro)
                esquerda = (r.Esquerda + limite - larguraPilula) / 2;
            else
                esquerda = r.Esquerda - 10;
            const int y0 = c.Topo + (rh - 30) / 2;
            PreencherArredondado(p, {esquerda, y0, esquerda + larguraPilula, y0 + 30}, 30,
                                 CorRGB(paleta::AzulSelecao));
        }
        if (principal && l.LapisNoLink) {
            r.Direita = RetanguloLink(c).Direita;
            DesenharIconeLapis(p, x + w - 32, c.Topo + (rh - 24) / 2, sobMouse,
                               l.CorFundoLinha(c.Linha));
        }

        if (!principal || c.Item.ValorAntigo.isEmpty()) {
            EscreverTexto(p, c, r, f);
            return;
        }
        // The former price keeps the list's gaps from the figure of the column before it (the
        // cell's margin) and from the price after it; the price moves right within its room
        // where that makes room for it. Shown whole or not at all: a former price cut to "…"
        // says nothing.
        const int larguraTexto = std::min(r.Largura(), Largura(f, p.device(), c.Texto));
        int inicio = r.Esquerda;
        if (alinhamento == TAlinhamento::Direita)
            inicio = r.Direita - larguraTexto;
        else if (alinhamento == TAlinhamento::Centro)
            inicio = r.Esquerda + (r.Largura() - larguraTexto) / 2;
        const QFont fa = FonteValorAntigo(l);
        const int antes =
            r.Esquerda + LarguraExata(fa, p.device(), c.Item.ValorAntigo) + kEntreValores;
        const bool mostraAntigo = std::max(inicio, antes) + larguraTexto <= r.Direita;
        if (mostraAntigo && antes > inicio) {
            inicio = antes;
            r = {inicio, r.Topo, inicio + larguraTexto, r.Baixo};
        }
        EscreverTexto(p, c, r, f);
        if (!mostraAntigo) return;
        p.setFont(fa);
        p.setPen(CorRGB(paleta::TextoLegenda));
        EscreverLinha(p, {x, c.Topo, inicio - kEntreValores, c.Topo + rh}, c.Item.ValorAntigo,
                      TAlinhamento::Direita, true);
    }
    // Between the struck-through former price and the price.
    static constexpr int kEntreValores = 10;
    // Small beside the price, but a figure one can still read: at 11 px its digits were 8 px
    // tall and the stroke crossed them out.
    static QFont FonteValorAntigo(const TCustomListView& l) {
        QFont fa = FonteDaLista(l.font(), 13, false);
        fa.setStrikeOut(true);
        return fa;
    }
    bool TextoCortado(const TCelulaLista& c) const override {
        return TextoCortadoEm(c, RetanguloLink(c));
    }
    // The struck-through former price left of the price shows where it fits whole; it holds
    // no room against a text cut short in another column (a name comes first).
    int Folga(const TCelulaLista& c) const override { return FolgaEm(c, RetanguloLink(c)); }
    // The text's room: the pencil of LapisNoLink takes the right of ColunaLink.
    static TRetangulo RetanguloLink(const TCelulaLista& c) {
        TRetangulo r = RetanguloTexto(c);
        if (c.Coluna == c.Lista.ColunaLink && c.Lista.LapisNoLink) r.Direita = c.X + c.Largura - 38;
        return r;
    }
    // A press on a non-empty link text goes to AoClicarLink.
    bool Pressionar(const TCelulaLista& c, const QPoint& ponto) const override {
        const int coluna = c.Lista.LinkEm(c.Linha, ponto.x());
        if (coluna < 0) return false;
        c.Lista.AoClicarLink(&c.Lista, c.Linha, coluna);
        return true;
    }
    bool MostraMao(const TCelulaLista& c, const QPoint& ponto) const override {
        return c.Lista.LinkEm(c.Linha, ponto.x()) >= 0;
    }
};

// ColunaPrincipal with a Subtitulo: the bold title, the green Selo after it and the
// subtitle under it. The Selo is a state the row must not lose: where it does not fit beside
// the whole title it follows the subtitle; where it fits there neither, the subtitle is
// shortened for it while the title stands whole on its line, else the title is shortened and
// the Selo keeps its place after it.
class TPintorTitulo : public TPintorCelula {
public:
    void Pintar(QPainter& p, const TCelulaLista& c) const override {
        const TCustomListView& l = c.Lista;
        const bool cartao = l.EstiloCartao;
        const QFont fTitulo = FonteTitulo(c);
        const QFont fSub = FonteSubtitulo(c);
        const TRetangulo rt = RetanguloTitulo(c);
        const TRetangulo rsub = RetanguloSubtitulo(c);
        const QString selo = TextoSelo(c);
        const TLugarSelo lugar = LugarDoSelo(c);
        TRetangulo rTitulo = rt;
        if (lugar == TLugarSelo::AoLadoEncurtando)
            rTitulo.Direita = std::max(
                rt.Esquerda, rt.Direita - kAntesDoSelo - Largura(fTitulo, p.device(), selo));
        TRetangulo rSubtitulo = rsub;
        if (lugar == TLugarSelo::SobOTituloEncurtando)
            rSubtitulo.Direita =
                rsub.Direita - kAntesDoSelo - Largura(FonteSeloSubtitulo(c), p.device(), selo);
        p.setFont(fTitulo);
        p.setPen(cartao ? QColor(Qt::black) : c.Cor);
        EscreverLinha(p, rTitulo, c.Texto, TAlinhamento::Esquerda, false);
        p.setFont(fSub);
        p.setPen(cartao ? CorRGB(paleta::TextoSuave) : QColor(119, 119, 119));
        EscreverLinha(p, rSubtitulo, c.Item.Subtitulo, TAlinhamento::Esquerda, false);
        if (lugar == TLugarSelo::Nenhum) return;
        TRetangulo rs = rt;
        if (lugar == TLugarSelo::SobOTitulo || lugar == TLugarSelo::SobOTituloEncurtando) {
            rs = rsub;
            const QString sub = TextoEncurtado(QFontMetrics(fSub, p.device()), c.Item.Subtitulo,
                                               rSubtitulo.Largura());
            rs.Esquerda += Largura(fSub, p.device(), sub) + kAntesDoSelo;
            p.setFont(FonteSeloSubtitulo(c));
        } else {
            const QString titulo =
                TextoEncurtado(QFontMetrics(fTitulo, p.device()), c.Texto, rTitulo.Largura());
            rs.Esquerda += Largura(fTitulo, p.device(), titulo) + kAntesDoSelo;
            p.setFont(fTitulo);
        }
        p.setPen(QColor(22, 163, 74));
        EscreverLinha(p, rs, selo, TAlinhamento::Esquerda, false);
    }
    bool TextoCortado(const TCelulaLista& c) const override { return Folga(c) < 0; }
    // The room over the lines as they are placed: beside the title while the Selo fits there,
    // else after the subtitle.
    int Folga(const TCelulaLista& c) const override {
        const int titulo = LarguraExata(FonteTitulo(c), &c.Lista, c.Texto);
        const int sub = LarguraExata(FonteSubtitulo(c), &c.Lista, c.Item.Subtitulo);
        const int lt = RetanguloTitulo(c).Largura(), ls = RetanguloSubtitulo(c).Largura();
        const QString selo = TextoSelo(c);
        if (selo.isEmpty()) return std::min(lt - titulo, ls - sub);
        const int aoLado = std::min(
            lt - titulo - kAntesDoSelo - LarguraExata(FonteTitulo(c), &c.Lista, selo), ls - sub);
        const int embaixo =
            std::min(lt - titulo,
                     ls - sub - kAntesDoSelo - LarguraExata(FonteSeloSubtitulo(c), &c.Lista, selo));
        return std::max(aoLado, embaixo);
    }

private:
    static constexpr int kAntesDoSelo = 10;
    // The subtitle's line keeps at least this much of its text before it shortens for the Selo.
    static constexpr int kMinimoSubtitulo = 100;
    enum class TLugarSelo { Nenhum, AoLado, SobOTitulo, SobOTituloEncurtando, AoLadoEncurtando };
    static QString TextoSelo(const TCelulaLista& c) {
        return c.Item.Selo.isEmpty() ? QString() : QStringLiteral("· ") + c.Item.Selo;
    }
    static TLugarSelo LugarDoSelo(const TCelulaLista& c) {
        const QString selo = TextoSelo(c);
        if (selo.isEmpty()) return TLugarSelo::Nenhum;
        const int titulo = LarguraExata(FonteTitulo(c), &c.Lista, c.Texto);
        if (titulo + kAntesDoSelo + LarguraExata(FonteTitulo(c), &c.Lista, selo) <=
            RetanguloTitulo(c).Largura())
            return TLugarSelo::AoLado;
        // Under the title whenever the subtitle's line has room: the name keeps the whole
        // title line even where it is cut there anyway.
        const int seloSub = kAntesDoSelo + LarguraExata(FonteSeloSubtitulo(c), &c.Lista, selo);
        const int ls = RetanguloSubtitulo(c).Largura();
        if (LarguraExata(FonteSubtitulo(c), &c.Lista, c.Item.Subtitulo) + seloSub <= ls)
            return TLugarSelo::SobOTitulo;
        // The name is what tells the products apart: where it fits whole on its line, the
        // subtitle (the code) gives way for the Selo rather than the name.
        if (titulo <= RetanguloTitulo(c).Largura() && ls - seloSub >= kMinimoSubtitulo)
            return TLugarSelo::SobOTituloEncurtando;
        return TLugarSelo::AoLadoEncurtando;
    }
    // On the subtitle's line the Selo takes its size, in bold.
    static QFont FonteSeloSubtitulo(const TCelulaLista& c) {
        return FonteDaLista(c.Lista.font(), c.Lista.EstiloCartao ? 14 : 12, true);
    }
    static QFont FonteTitulo(const TCelulaLista& c) {
        return FonteDaLista(c.Lista.font(), c.Lista.EstiloCartao ? 17 : c.Fonte.pixelSize(), true);
    }
    static QFont FonteSubtitulo(const TCelulaLista& c) {
        return FonteDaLista(c.Lista.font(), c.Lista.EstiloCartao ? 14 : 12, false);
    }
    static TRetangulo RetanguloTitulo(const TCelulaLista& c) {
        const int x = c.X, w = c.Largura, topo = c.Topo;
        return c.Lista.EstiloCartao ? TRetangulo{x + 18, topo + 7, x + w - 8, topo + 32}
                                    : TRetangulo{x + 8, topo + 8, x + w - 8, topo + 30};
    }
    static TRetangulo RetanguloSubtitulo(const TCelulaLista& c) {
        const int x = c.X, w = c.Largura, topo = c.Topo;
        return c.Lista.EstiloCartao ? TRetangulo{x + 18, topo + 33, x + w - 8, topo + 53}
                                    : TRetangulo{x + 8, topo + 30, x + w - 8, topo + 48};
    }
};

// The quantity stepper, on the rectangles of CalcularRetangulosQuantidade; pressed-looking
// while the pointer is on the cell. The list only paints it: pages place their own edit box
// on the value and handle the buttons.
class TPintorQuantidade : public TPintorCelula {
public:
    void Pintar(QPainter& p, const TCelulaLista& c) const override {
        const TCustomListView& l = c.Lista;
        const bool apertado = c.Linha == l.LinhaSobMouse() && c.Coluna == l.ColunaSobMouse();
        TRetangulo valor, menos, mais;
        l.CalcularRetangulosQuantidade(c.Linha, valor, menos, mais);
        ContornarArredondado(p, valor, valor.Altura(), CorRGB(paleta::BordaAzul), Qt::white);
        p.setPen(Qt::NoPen);
        p.setBrush(CorRGB(paleta::Vermelho));
        p.drawEllipse(RetanguloGdi(menos));
        p.setBrush(apertado ? QColor(21, 132, 73) : CorRGB(paleta::VerdeForte));
        p.drawEllipse(RetanguloGdi(mais));
        const auto barra = [&p](int esq, int t, int dir, int b) {
            PreencherArredondado(p, {esq, t, dir, b}, 3, Qt::white);
        };
        int cx = (menos.Esquerda + menos.Direita) / 2;
        int cy = (menos.Topo + menos.Baixo) / 2;
        barra(cx - 6, cy - 1, cx + 7, cy + 2);
        cx = (mais.Esquerda + mais.Direita) / 2;
        cy = (mais.Topo + mais.Baixo) / 2;
        barra(cx - 6, cy - 1, cx + 7, cy + 2);
        barra(cx - 1, cy - 6, cx + 2, cy + 7);
        // The real value is typed in the page's own edit box placed over this one.
        p.setFont(l.font());
        p.setPen(QColor(154, 163, 173));
        EscreverLinha(p, valor, QStringLiteral("0"), TAlinhamento::Centro, true);
    }
};

// The counter: round minus and plus buttons (RetanguloBotaoContador, the same geometry
// ContadorEm tests) with Unidades between them, or the row's AvisoContador instead.
class TPintorContador : public TPintorCelula {
public:
    void Pintar(QPainter& p, const TCelulaLista& c) const override {
        const TCustomListView& l = c.Lista;
        const int rh = l.AlturaLinha;
        const int x = c.X, w = c.Largura, topo = c.Topo;
        const TListItem& item = c.Item;
        if (!item.AvisoContador.isEmpty()) {
            p.setFont(FonteDaLista(l.font(), 12, true));
            p.setPen(CorRGB(paleta::Vermelho));
            EscreverLinha(p, {x + 8, topo, x + w - 8, topo + rh}, item.AvisoContador,
                          TAlinhamento::Direita, true);
            return;
        }
        const bool vazio = item.Unidades < 1;
        const TRetangulo menos = l.RetanguloBotaoContador(x, w, false, topo);
        const TRetangulo mais = l.RetanguloBotaoContador(x, w, true, topo);
        const auto botao = [&p](const TRetangulo& r, const QColor& borda) {
            p.setPen(QPen(borda, 1));
            p.setBrush(Qt::white);
            p.drawEllipse(RetanguloGdi(r, 1));
        };
        botao(menos, vazio ? CorRGB(paleta::LinhaAzul) : CorRGB(0xABD7F1));
        botao(mais, CorRGB(0xABD7F1));
        const auto traco = [&p](const TRetangulo& r, bool vertical, const QColor& cor) {
            const int cx = (r.Esquerda + r.Direita) / 2;
            const int cy = (r.Topo + r.Baixo) / 2;
            p.fillRect(vertical ? QRect(cx - 1, cy - 5, 2, 11) : QRect(cx - 5, cy - 1, 11, 2), cor);
        };
        traco(menos, false, vazio ? QColor(200, 200, 200) : kCorTexto);
        traco(mais, false, kCorTexto);
        traco(mais, true, kCorTexto);
        p.setFont(FonteDaLista(l.font(), 15, true));
        p.setPen(vazio ? CorRGB(paleta::TextoLegenda) : CorRGB(paleta::Azul));
        EscreverLinha(p, {menos.Direita, topo, mais.Esquerda, topo + rh},
                      QString::number(item.Unidades), TAlinhamento::Centro, true);
    }
    // A press on a button goes to AoMudarContador (and is taken even without it).
    bool Pressionar(const TCelulaLista& c, const QPoint& ponto) const override {
        int linha, delta;
        if (!c.Lista.ContadorEm(ponto.x(), ponto.y(), linha, delta)) return false;
        if (c.Lista.AoMudarContador) c.Lista.AoMudarContador(&c.Lista, linha, delta);
        return true;
    }
    bool MostraMao(const TCelulaLista& c, const QPoint& ponto) const override {
        int linha, delta;
        return c.Lista.ContadorEm(ponto.x(), ponto.y(), linha, delta);
    }
};

// The check box of ColunaMarca, bound to the row's mark.
class TPintorMarca : public TPintorCelula {
public:
    void Pintar(QPainter& p, const TCelulaLista& c) const override {
        const int bx = c.X + (c.Largura - 18) / 2;
        const int by = c.Topo + (c.Lista.AlturaLinha - 18) / 2;
        const TRetangulo caixa{bx, by, bx + 18, by + 18};
        if (c.Lista.EstaMarcado(c.Linha)) {
            ContornarArredondado(p, caixa, 6, CorRGB(paleta::Azul), CorRGB(paleta::Azul));
            QPen caneta(Qt::white, 2);
            caneta.setCapStyle(Qt::RoundCap);
            caneta.setJoinStyle(Qt::RoundJoin);
            p.setPen(caneta);
            p.setBrush(Qt::NoBrush);
            const QPointF pontos[] = {
                {bx + 4.0, by + 9.0}, {bx + 8.0, by + 13.0}, {bx + 14.0, by + 5.0}};
            p.drawPolyline(pontos, 3);
        } else {
            ContornarArredondado(p, caixa, 6, QColor(154, 163, 156), Qt::white);
        }
    }
    // A press toggles the mark of an unlocked row; on a locked row it goes on.
    bool Pressionar(const TCelulaLista& c, const QPoint&) const override {
        if (c.Item.Travado) return false;
        TCustomListView& l = c.Lista;
        l.Marcar(c.Linha, !l.EstaMarcado(c.Linha));
        if (l.AoMudarMarcas) l.AoMudarMarcas(&l);
        return true;
    }
    bool MostraMao(const TCelulaLista&, const QPoint&) const override { return true; }
};

// The catalogue pill ("No catálogo" / "Fora") and the switch.
class TPintorCatalogo : public TPintorCelula {
public:
    void Pintar(QPainter& p, const TCelulaLista& c) const override {
        const TCustomListView& l = c.Lista;
        const int rh = l.AlturaLinha;
        const int x = c.X, w = c.Largura, topo = c.Topo;
        const bool dentro = c.Item.EstadoCatalogo == 1;
        const int y0 = topo + (rh - 22) / 2;
        const TRetangulo pilula{x + w - 158, y0, x + w - 62, y0 + 22};
        PreencherArredondado(p, pilula, 22, dentro ? QColor(220, 252, 231) : QColor(238, 241, 244));
        p.setFont(FonteDaLista(l.font(), 11, true));
        p.setPen(dentro ? QColor(22, 101, 52) : QColor(107, 114, 128));
        EscreverLinha(p, pilula, dentro ? QStringLiteral("No catálogo") : QStringLiteral("Fora"),
                      TAlinhamento::Centro, true);
        DesenharChaveCatalogo(p, x + w - 48, topo + (rh - 20) / 2, dentro,
                              c.Linha == l.LinhaSobMouse());
    }
    bool Pressionar(const TCelulaLista& c, const QPoint&) const override {
        if (!c.Lista.AoClicarCatalogo || c.Item.EstadoCatalogo < 0) return false;
        c.Lista.AoClicarCatalogo(&c.Lista, c.Linha);
        return true;
    }
};

// The action icon: the printer, or with AcaoComLapis the pencil (green for a row with a
// Selo). A cell whose text is "-" has no action.
class TPintorAcao : public TPintorCelula {
public:
    void Pintar(QPainter& p, const TCelulaLista& c) const override {
        const TCustomListView& l = c.Lista;
        const int rh = l.AlturaLinha;
        const int x = c.X, w = c.Largura, topo = c.Topo;
        const bool sobMouse = c.Linha == l.LinhaSobMouse();
        if (!l.AcaoComLapis) {
            DesenharIconeImpressora(p, x + (w - 20) / 2, topo + (rh - 20) / 2, c.Fundo);
        } else if (!c.Item.Selo.isEmpty()) {
            DesenharIconeLapisCor(p, x + (w - 24) / 2, topo + (rh - 24) / 2, sobMouse, c.Fundo,
                                  QColor(22, 163, 74), QColor(220, 252, 231));
        } else {
            DesenharIconeLapis(p, x + (w - 24) / 2, topo + (rh - 24) / 2, sobMouse, c.Fundo);
        }
    }
    bool Pressionar(const TCelulaLista& c, const QPoint&) const override {
        if (!c.Lista.AoClicarAcao || c.Texto == QLatin1String("-")) return false;
        c.Lista.AoClicarAcao(&c.Lista, c.Linha);
        return true;
    }
    bool MostraMao(const TCelulaLista& c, const QPoint&) const override {
        return c.Texto != QLatin1String("-");
    }
};

const std::vector<std::shared_ptr<const TPintorCelula>>& PintoresEmbutidos() {
    static const std::vector<std::shared_ptr<const TPintorCelula>> pintores = [] {
        std::vector<std::shared_ptr<const TPintorCelula>> v(kQtdTiposCelula);
        v[tcTexto] = std::make_shared<TPintorTexto>();
        v[tcLink] = std::make_shared<TPintorLink>();
        v[tcTitulo] = std::make_shared<TPintorTitulo>();
        v[tcQuantidade] = std::make_shared<TPintorQuantidade>();
        v[tcContador] = std::make_shared<TPintorContador>();
        v[tcMarca] = std::make_shared<TPintorMarca>();
        v[tcCatalogo] = std::make_shared<TPintorCatalogo>();
        v[tcAcao] = std::make_shared<TPintorAcao>();
        return v;
    }();
    return pintores;
}

}  // namespace ulistamod

QColor TCustomListView::CorFundoLinha(int linha) const {
    if (linha == FItemIndex || linha == LinhaAviso || EstaMarcado(linha))
        return CorRGB(paleta::AzulSelecao);
    if (linha == FLinhaSobMouse) return CorRGB(paleta::AzulPalido);
    return Qt::white;
}

void TCustomListView::changeEvent(QEvent* evento) {
    QWidget::changeEvent(evento);
    if (evento->type() == QEvent::FontChange && FLarguraAjustada >= 0) {
        FPesarColunas = true;
        update();
    }
}

void TCustomListView::paintEvent(QPaintEvent* evento) {
    PesarColunasSePreciso();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    const int w = width();
    const int h = height();
    const int cw = LarguraConteudo();
    const int hh = AlturaCabecalho;

    // Background, with the parent's colour around a frame or card.
    p.fillRect(rect(), (EstiloCartao || Moldura) && parentWidget() ? ObterCorDoPai(this)
                                                                   : QColor(Qt::white));
    if (Moldura && !EstiloCartao)
        ContornarArredondado(p, {0, 0, cw, h}, 20, CorRGB(paleta::BordaAzul), Qt::white);
    if (EstiloCartao && hh > 0) {
        ContornarArredondado(p, {0, 0, cw, h}, 24, CorRGB(paleta::BordaAzul), Qt::white);
        PreencherArredondado(p, {1, 1, cw - 1, hh + 12}, 22, CorRGB(paleta::AzulPalido));
        p.fillRect(TRetangulo{1, hh - 8, cw - 1, hh}.ParaQRect(), CorRGB(paleta::AzulPalido));
        p.fillRect(TRetangulo{1, hh, cw - 1, hh + 14}.ParaQRect(), Qt::white);
    }

    if (hh > 0 && !VazioNoCabecalho()) DesenharCabecalho(p, cw);

    // Rows: only the visible ones, found from the scroll offset.
    p.save();
    p.setClipRect(TRetangulo{0, hh, cw, h}.ParaQRect(), Qt::ReplaceClip);
    const int n = Items.Count();
    const QRect sujo = evento ? evento->rect() : rect();
    int linha = std::max(0, LinhaNoConteudo(FRolagem));
    if (n > 0 && linha < n) {
        for (int topo = TopoLinha(linha) + hh - FRolagem; linha < n && topo < h; ++linha) {
            const int alt = AlturaDaLinha(linha);
            if (topo + alt > sujo.top() && topo < sujo.bottom() + 1)
                DesenharLinha(p, linha, topo, cw);
            topo += alt;
        }
    }
    p.restore();
    if (n == 0 && !FTextoVazio.isEmpty()) DesenharTextoVazio(p, cw);

    TRetangulo barra;
    if (RetanguloBarra(barra)) PreencherArredondado(p, barra, 6, CorRGB(paleta::BarraRolagem));
    Q_UNUSED(w);
}

namespace {
// The least room under the header for the line of an empty list.
constexpr int kAlturaTextoVazio = 20;
}  // namespace

void TCustomListView::DefinirTextoVazio(const QString& texto) {
    if (texto == FTextoVazio) return;
    FTextoVazio = texto;
    if (Items.Count() == 0) update();
}

bool TCustomListView::VazioNoCabecalho() const {
    return Items.Count() == 0 && !FTextoVazio.isEmpty() && AlturaCabecalho > 0 &&
           height() - AlturaCabecalho < kAlturaTextoVazio;
}

void TCustomListView::DesenharTextoVazio(QPainter& p, int cw) {
    // Where the first row would stand, so that it reads as the list's content right under the
    // header, however tall the list; in a list kept to its header (a short window) in the
    // captions' place, which say nothing without rows.
    int topo = AlturaCabecalho + (EstiloCartao ? 14 : 0);
    int baixo = std::min(height() - (EstiloCartao ? 8 : 0), topo + AlturaLinha);
    if (VazioNoCabecalho()) {
        topo = 0;
        baixo = AlturaCabecalho - 1;
    }
    p.setFont(FonteDaLista(font(), 14, false));
    p.setPen(CorRGB(paleta::TextoLegenda));
    EscreverTextoAlinhado(p, {16, topo, cw - 16, baixo}, FTextoVazio, TAlinhamento::Centro, true);
}

void TCustomListView::DesenharCabecalho(QPainter& p, int cw) {
    const int hh = AlturaCabecalho;
    p.setFont(FonteTitulo());
    p.setPen(EstiloCartao ? kCorTexto : CorRGB(paleta::TextoLegenda));
    p.setBrush(Qt::NoBrush);
    const int linha = QFontMetrics(p.font(), p.device()).lineSpacing();
    for (int c = 0; c < Columns.Count(); ++c) {
        int x, w;
        PosicaoColuna(c, x, w);
        if (x >= cw) break;
        const TRetangulo r = RetanguloTitulo(c, x, w);
        if (r.Esquerda >= r.Direita) continue;
        const QStringList linhas = LinhasDoTitulo(c, r.Largura());
        if (linhas.size() < 2) {
            EscreverLinha(p, r, Columns.Item(c)->Caption, Columns.Item(c)->Alignment, true);
            continue;
        }
        // Two lines centred in the band, together.
        const int topo = r.Topo + (r.Altura() - 2 * linha) / 2;
        for (int i = 0; i < 2; ++i)
            EscreverLinha(p, {r.Esquerda, topo + i * linha, r.Direita, topo + (i + 1) * linha},
                          linhas[i], Columns.Item(c)->Alignment, true);
    }
    p.fillRect(QRect(0, hh - 1, cw, 1),
               EstiloCartao ? CorRGB(paleta::BordaAzul) : CorRGB(paleta::LinhaAzul));
}

TRetangulo TCustomListView::RetanguloTitulo(int coluna, int x, int largura) const {
    int esquerda = x + 8;
    if (coluna == 0) esquerda += RecuoPrimeiraColuna;
    if (coluna == ColunaQuantidade) esquerda = x + 4;
    if (EstiloCartao && coluna == 0) esquerda = x + 18;
    if (EstiloCartao && x == 0) esquerda = std::max(esquerda, 18);
    return {esquerda, 0, x + largura - 8, AlturaCabecalho - 1};
}

QFont TCustomListView::FonteTitulo() const {
    return FonteDaLista(font(), EstiloCartao ? 14 : 13, true);
}

bool TCustomListView::TituloQuebra() const {
    const int linha = QFontMetrics(FonteTitulo(), const_cast<TCustomListView*>(this)).lineSpacing();
    // Room above and below the two lines, so that they do not touch the band's edges.
    constexpr int kMargem = 6;
    return AlturaCabecalho - 1 >= 2 * linha + 2 * kMargem;
}

QStringList TCustomListView::LinhasDoTitulo(int coluna, int sala) const {
    const QString& titulo = Columns.Item(coluna)->Caption;
    if (!TituloQuebra() || LarguraExata(FonteTitulo(), this, titulo) <= sala) return {titulo};
    const QStringList duas = TituloEmDuasLinhas(FonteTitulo(), this, titulo);
    if (duas.isEmpty() || std::max(LarguraExata(FonteTitulo(), this, duas[0]),
                                   LarguraExata(FonteTitulo(), this, duas[1])) > sala)
        return {titulo};
    return duas;
}

int TCustomListView::LarguraTitulo(int coluna) const {
    const QString& titulo = Columns.Item(coluna)->Caption;
    const int inteira = LarguraExata(FonteTitulo(), this, titulo);
    if (!TituloQuebra()) return inteira;
    const QStringList duas = TituloEmDuasLinhas(FonteTitulo(), this, titulo);
    if (duas.isEmpty()) return inteira;
    return std::min(inteira, std::max(LarguraExata(FonteTitulo(), this, duas[0]),
                                      LarguraExata(FonteTitulo(), this, duas[1])));
}

QFont TCustomListView::FonteLinha(int linha) const {
    return FonteDaLista(font(), font().pixelSize() > 0 ? font().pixelSize() : 15,
                        linha == LinhaAtual);
}

TCelulaLista TCustomListView::CelulaPintada(int linha, int coluna, int topo, const QColor& corLinha,
                                            const QFont& fonteLinha, const QColor& fundo) const {
    TCelulaLista c = CelulaPropria(linha, coluna, topo, corLinha, fonteLinha, fundo);
    c.Largura += LarguraEmprestada(c);
    return c;
}

int TCustomListView::LarguraEmprestada(const TCelulaLista& c) const {
    // Free text shortened in its column runs on into the next column shown where that row's
    // text there, aligned to the right, leaves room: a text is cut short only where no cell
    // of its row has room to spare, even when the column's widest text leaves none. The two
    // texts then keep one cell margin between them, not the two of side-by-side cells.
    const int coluna = c.Coluna;
    if (coluna < 0 || coluna >= Columns.Count() || c.Linha == LinhaAviso) return 0;
    const TListColumn* propria = Columns.Item(coluna);
    if (propria->Regra.Peso <= 0 || propria->Alignment != TAlinhamento::Esquerda) return 0;
    const TPintorCelula* pintor = Pintor(TipoDaCelula(c.Linha, coluna));
    if (!pintor) return 0;
    if (const int folga = pintor->Folga(c); folga == kFolgaDesconhecida || folga >= 0) return 0;
    int vizinha = coluna + 1;
    while (vizinha < Columns.Count() && Columns.Item(vizinha)->Width() <= 0)
        ++vizinha;
    if (vizinha >= Columns.Count() || Columns.Item(vizinha)->Alignment != TAlinhamento::Direita)
        return 0;
    if (ColunaQuantidade == vizinha) return 0;
    int x, w;
    PosicaoColuna(vizinha, x, w);
    if (x >= LarguraConteudo()) return 0;
    const TPintorCelula* outro = Pintor(TipoDaCelula(c.Linha, vizinha));
    if (!outro) return 0;
    const int folga =
        outro->Folga(CelulaPropria(c.Linha, vizinha, c.Topo, c.Cor, FonteLinha(c.Linha), c.Fundo));
    if (folga == kFolgaDesconhecida || folga < 0) return 0;
    constexpr int kMargem = 8;  // a cell's margin on each side of its text
    return folga + kMargem;
}

TCelulaLista TCustomListView::CelulaPropria(int linha, int coluna, int topo, const QColor& corLinha,
                                            const QFont& fonteLinha, const QColor& fundo) const {
    TListItem& item = *Items.Item(linha);
    int x, w;
    PosicaoColuna(coluna, x, w);
    if (ColunaMarca >= 0 && item.Travado && coluna == ColunaMarca + 1) {
        int xMarca, wMarca;
        PosicaoColuna(ColunaMarca, xMarca, wMarca);
        if (wMarca > 8) {
            // A locked row has no box: its next column takes the box's room.
            const int fim = x + w;
            x = xMarca + 4;
            w = fim - x;
        }
    }
    return TCelulaLista{const_cast<TCustomListView&>(*this),
                        item,
                        linha,
                        coluna,
                        x,
                        w,
                        topo,
                        TextoCelula(linha, coluna),
                        coluna == item.ColunaCor ? item.CorTexto : corLinha,
                        fonteLinha,
                        fundo};
}

TCustomListView::TLugarAviso TCustomListView::LugarDoAviso() const {
    TLugarAviso aviso;
    if (LinhaAviso < 0 || LinhaAviso >= Items.Count() || TextoAviso.isEmpty() ||
        Columns.Count() < 2)
        return aviso;
    const TListItem& item = *Items.Item(LinhaAviso);
    const TRetangulo celula = CalcularRetanguloCelula(LinhaAviso, 1);
    const QFont fonte = FonteDaLista(font(), 12, true);
    const QString primeiro = item.SubItems.isEmpty() ? QString() : item.SubItems.at(0);
    aviso.Retangulo = celula;
    aviso.Retangulo.Esquerda += Largura(FonteLinha(LinhaAviso), this, primeiro) + 32;
    aviso.Retangulo.Direita -= 12;
    aviso.Texto = TextoAviso;
    if (Largura(fonte, this, TextoAviso) <= aviso.Retangulo.Largura()) return aviso;
    // The second line, where the subtitle stands, from the title's left edge.
    aviso.SegundaLinha = true;
    int direita = celula.Direita;
    for (int c = 2; c <= 1 + ColunasSobAviso && c < Columns.Count(); ++c) {
        int x, w;
        PosicaoColuna(c, x, w);
        if (w > 0) direita = std::max(direita, std::min(x + w, LarguraConteudo()));
    }
    aviso.Retangulo = {celula.Esquerda + (EstiloCartao ? 18 : 8), celula.Topo + 32, direita - 8,
                       celula.Topo + AlturaLinha - 4};
    QStringList partes = TextoAviso.split(QStringLiteral("  ·  "));
    while (partes.size() > 1 &&
           Largura(fonte, this, partes.join(QStringLiteral("  ·  "))) > aviso.Retangulo.Largura())
        partes.removeLast();
    aviso.Texto = partes.join(QStringLiteral("  ·  "));
    return aviso;
}

int TCustomListView::FimDosTextos(int linha, int topo) const {
    const TListItem& item = *Items.Item(linha);
    const int rh = AlturaLinha;
    int fim = topo + (rh + QFontMetrics(FonteLinha(linha)).height()) / 2;
    if (ColunaPrincipal >= 0 && !item.Subtitulo.isEmpty())
        fim = std::max(fim, topo + (EstiloCartao ? 53 : 48));
    if (ColunaDestaque >= 0 && !item.Variacao.isEmpty()) fim = std::max(fim, topo + rh - 4);
    return std::min(fim, topo + AlturaDaLinha(linha));
}

int TCustomListView::FundoDasLinhas() const {
    // A card or frame draws its border on the last pixel row.
    return (EstiloCartao || Moldura) ? height() - 1 : height();
}

void TCustomListView::DesenharLinha(QPainter& p, int linha, int topo, int cw) {
    TListItem& item = *Items.Item(linha);
    const int rh = AlturaLinha;
    const int alt = AlturaDaLinha(linha);

    // Row background.
    QColor fundo = Qt::white;
    if (!EstiloCartao || RealceNoCartao)
        fundo = CorFundoLinha(linha);
    else if (EstaMarcado(linha))
        fundo = CorRGB(paleta::AzulSelecao);
    if (fundo != QColor(Qt::white))
        PreencherArredondado(p, {4, topo + 2, cw - 3, topo + alt - 1}, 14, fundo);
    // A row ending on the card's bottom edge leaves its line to the card's rounded border.
    if (EstiloCartao && topo + alt < height())
        p.fillRect(QRect(1, topo + alt - 1, std::max(0, cw - 2), 1), CorRGB(paleta::BordaAzul));

    // Extra lines under the row.
    if (LinhasComQuebra && !item.LinhasExtras().isEmpty()) {
        int xp, wp;
        PosicaoColuna(ColunaPrincipal, xp, wp);
        p.setFont(FonteDaLista(font(), 12, true));
        p.setPen(CorRGB(paleta::Verde));
        const QStringList partes = item.LinhasExtras().split(u'\n');
        for (int k = 0; k < partes.size(); ++k)
            EscreverLinha(p, {xp + 8, topo + rh + 20 * k - 6, cw - 12, topo + rh + 20 * k + 14},
                          partes.at(k), TAlinhamento::Esquerda, false);
    }

    // Row font and colour; the page may change the colour.
    const bool atual = linha == LinhaAtual;
    QColor corLinha = atual ? CorRGB(paleta::Azul) : kCorTexto;
    const QFont fonteLinha = FonteLinha(linha);

    // A row the list's bottom edge cuts through its texts shows only its background: cut at
    // the baseline a figure misreads ("32,27" would show as "32.27"). Its texts show once it
    // is scrolled into view.
    if (topo + alt > height() && FimDosTextos(linha, topo) > FundoDasLinhas()) return;
    if (OnCustomDrawItem) {
        bool padrao = true;
        OnCustomDrawItem(this, &item, 0, padrao, corLinha);
    }

    // The row's note on its second line takes the cells it spreads over.
    const TLugarAviso aviso = linha == LinhaAviso ? LugarDoAviso() : TLugarAviso{};
    const int ultimaSobAviso =
        aviso.SegundaLinha && !aviso.Texto.isEmpty() ? 1 + ColunasSobAviso : 1;
    for (int c = 0; c < Columns.Count(); ++c) {
        int x, w;
        PosicaoColuna(c, x, w);
        if (x >= cw) break;
        // A column that left the list (0 wide) paints nothing, not even an icon.
        if (w <= 0) continue;
        if (c > 1 && c <= ultimaSobAviso) continue;
        if (const TPintorCelula* pintor = Pintor(TipoDaCelula(linha, c)))
            pintor->Pintar(p, CelulaPintada(linha, c, topo, corLinha, fonteLinha, fundo));
    }

    // The note of LinhaAviso, after the first sub-item in column 1 or under it.
    if (linha == LinhaAviso) {
        if (!aviso.Texto.isEmpty()) {
            if (aviso.SegundaLinha) p.fillRect(aviso.Retangulo.ParaQRect(), fundo);
            p.setFont(FonteDaLista(font(), 12, true));
            p.setPen(CorRGB(paleta::Azul));
            EscreverLinha(p, aviso.Retangulo, aviso.Texto,
                          aviso.SegundaLinha ? TAlinhamento::Esquerda : TAlinhamento::Direita,
                          true);
        }
    }

    if (atual) ulistamod::DesenharIconeVisto(p, cw - 30, topo + (rh - 16) / 2);
}

// --- Fitting a column to its texts ------------------------------------------------------

int TCustomListView::FolgaColuna(int coluna) const {
    if (coluna < 0 || coluna >= Columns.Count()) return 0;
    int x, w;
    PosicaoColuna(coluna, x, w);
    if (w <= 0 || x >= LarguraConteudo()) return 0;
    int folga = std::max(0, w - 16);  // a column with no text to show: all but its margins
    const QString& titulo = Columns.Item(coluna)->Caption;
    if (AlturaCabecalho > 0 && !titulo.isEmpty()) {
        const TRetangulo r = RetanguloTitulo(coluna, x, w);
        folga = r.Largura() - LarguraTitulo(coluna);
    }
    for (int linha = 0; linha < Items.Count(); ++linha) {
        const TPintorCelula* pintor = Pintor(TipoDaCelula(linha, coluna));
        if (!pintor) continue;
        // The column's own room: what a row lends its cut text beside it is that row's.
        const int f = pintor->Folga(
            CelulaPropria(linha, coluna, 0, QColor(), FonteLinha(linha), CorFundoLinha(linha)));
        if (f == kFolgaDesconhecida) return kFolgaDesconhecida;
        folga = std::min(folga, f);
    }
    return folga;
}

int FolgaDaLista(const TCustomListView& lista) {
    int folga = 0;
    for (int c = 0; c < lista.Columns.Count(); ++c)
        if (const int f = lista.FolgaColuna(c); f != kFolgaDesconhecida) folga += f;
    return folga;
}

int FolgaEntreListas(int folgaPrimeira, int folgaSegunda) {
    if (folgaPrimeira < 0 && folgaSegunda > 0) return std::min(-folgaPrimeira, folgaSegunda);
    if (folgaSegunda < 0 && folgaPrimeira > 0) return -std::min(-folgaSegunda, folgaPrimeira);
    return 0;
}

int TCustomListView::LarguraTextos(int coluna) const {
    if (coluna < 0 || coluna >= Columns.Count()) return 0;
    // Fractional advances, rounded up: a text the rounded advance says fits may still be
    // shortened by a fraction of a pixel.
    auto largura = [this](const QFont& f, const QString& texto) {
        const QFontMetricsF fm(f, const_cast<TCustomListView*>(this));
        return static_cast<int>(std::ceil(fm.horizontalAdvance(texto)));
    };
    int maior = 0;
    const QString& titulo = Columns.Item(coluna)->Caption;
    if (AlturaCabecalho > 0 && !titulo.isEmpty()) maior = LarguraTitulo(coluna);
    for (int linha = 0; linha < Items.Count(); ++linha) {
        QFont f = FonteLinha(linha);
        if (coluna == ColunaDestaque) f.setBold(true);
        maior = std::max(maior, largura(f, TextoCelula(linha, coluna)));
    }
    return maior + 16;
}

}  // namespace ov
