/*
 * Sets the widths of a list view's columns and finds which texts those widths cut.
 * DistribuirLarguras spreads a width over per-column rules (minimum, weight, leave order, shrink
 * flag). CederFolgas then moves room from columns whose texts have spare pixels to columns whose
 * texts lack them, using what FolgaColuna measured at the first widths. DistribuirColunas runs
 * both steps and records the widths it set, so PesarColunasSePreciso can redo the same fit later
 * unless other code has changed a width since. FolgaColuna caches per-text results in an
 * open-addressed table cleared by a round counter, and LarguraTextoExata caches text widths per
 * pixel-sized font in two generations that NovaRodadaDeMedidas rotates.
 */
#include "widgets/ulistamod.h"

#include <QFontMetrics>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace ov {

// --- TListColumn(s) --------------------------------------------------------------------------

void TListColumn::SetWidth(int largura) {
    // An unchanged width causes no repaint. Without an owner, the width is stored and nothing is
    // repainted.
    if (largura == FWidth) return;
    FWidth = largura;
    if (FDono) FDono->update();
}

TListColumn* TListColumns::Add() {
    // Each new column gets the list's owner, so its SetWidth calls can repaint that owner.
    FColunas.push_back(std::make_unique<TListColumn>(FDono));
    FDono->update();
    return FColunas.back().get();
}

// A negative Minima makes the column's Largura its minimum: Minima -1 with Largura 80 gives a rule
// minimum of 80. Weight, leave order and shrink flag are copied as given.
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

// Each definition appends a column and sets its width and its rule from the same definition, so
// Regras later returns these rules in column order.
void TListColumns::Adicionar(const std::vector<TDefColuna>& colunas) {
    for (const TDefColuna& d : colunas) {
        TListColumn* coluna = Add();
        coluna->Caption = d.Titulo;
        coluna->SetWidth(d.Largura);
        coluna->Alignment = d.Alinhamento;
        coluna->Regra = RegraDe(d);
        coluna->TituloNumaLinha = d.TituloNumaLinha;
    }
}

std::vector<TRegraColuna> TListColumns::Regras() const {
    std::vector<TRegraColuna> regras;
    regras.reserve(FColunas.size());
    for (const auto& coluna : FColunas)
        regras.push_back(coluna->Regra);
    return regras;
}

// Returns one width per rule, in rule order. A column that leaves gets 0. The other columns get
// their minimums, plus a weighted share of any surplus, or a proportional cut when even the
// minimums do not fit.
std::vector<int> DistribuirLarguras(const std::vector<TRegraColuna>& regras, int largura) {
    const std::size_t n = regras.size();
    std::vector<bool> fica(n, true);
    int minimos = 0;
    for (const TRegraColuna& r : regras)
        minimos += std::max(0, r.Minima);
    // Too narrow: the leave order decides who goes, one column at a time.
    while (minimos > largura) {
        // Picks, among the kept columns with Saida above 0, the one with the smallest Saida.
        // Because of <=, a tie goes to the later index: Saida {2,1,1} drops index 2 first. A
        // column with Saida 0 or below never leaves.
        std::size_t sai = n;
        for (std::size_t i = 0; i < n; ++i)
            if (fica[i] && regras[i].Saida > 0 &&
                (sai == n || regras[i].Saida <= regras[sai].Saida))
                sai = i;
        // No column can leave any more, so the shrinking step below handles the shortfall.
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
            // Columns that may not shrink keep their full minimum, even when these minimums alone
            // exceed largura.
            larguras[i] = minima;
        }
        // With nothing that can shrink, the minimums are returned even though their total exceeds
        // largura.
        if (encolhem == 0) return larguras;
        // When the fixed columns already take all the width, each shrinking column gets 0.
        const long long resto = std::max(0, largura - fixos);
        for (std::size_t i = 0; i < n; ++i)
            if (fica[i] && regras[i].Encolhe)
                larguras[i] = static_cast<int>(resto * larguras[i] / encolhem);
        return larguras;
    }
    // Everything fits: each kept column starts at its minimum, and the surplus is shared by
    // weight.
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
    // With no surplus or no weighted column, the widths total the minimums and the rest of largura
    // stays unused.
    if (sobra <= 0 || pesos == 0) return larguras;
    int dado = 0;
    // The last weighted column is skipped here and later takes whatever flooring left over, so the
    // widths total largura exactly. A surplus of 10 over weights 1,1,1 gives 3, 3 and 4.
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
        // A floored share never exceeds its capacity because total is at most soma.
        partes[i] = static_cast<int>(static_cast<long long>(total) * capacidades[i] / soma);
        dado += partes[i];
    }
    // Each pass adds one pixel to every part still below its capacity. With total 5 and capacities
    // {3,3}, the floors 2,2 become 3,2. The loop stops when a pass finds nothing left to fill.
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

// A negative folga is the number of pixels a column's text lacks, and a positive one is the
// column's spare room. Columns of zero width and unknown folgas take no part. min(total lacking,
// total spare) pixels move, so the total width stays the same. Widths beyond the length of folgas
// are returned unchanged.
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
        // With cedido 10 and lacks sorted as {2,9,9}, the first column's part is 10/3=3 and it
        // takes 2, leaving 8. The next part is 4 and that column takes 4, leaving 4. The last part
        // is 4 and it takes 4, leaving 0.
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
    // The givers lose cedido in proportion to their spare room, none more than it has, because
    // cedido is at most the total spare.
    const std::vector<int> da = Repartir(cedido, sobras);
    for (std::size_t i = 0; i < larguras.size(); ++i)
        larguras[i] += recebe[i] - da[i];
    return larguras;
}

// An index outside the list throws std::out_of_range instead of returning null.
TListColumn* TListColumns::Item(int indice) const {
    if (indice < 0 || indice >= Count())
        throw std::out_of_range("Índice de coluna fora da lista: " + std::to_string(indice));
    return FColunas[static_cast<std::size_t>(indice)].get();
}

// --- Column widths and cut texts ---------------------------------------------------------

void TCustomListView::AjustarColunas(int largura) {
    // The requested width and the mode are remembered so PesarColunasSePreciso can repeat this
    // same fit.
    FAoLadoDaBarra = false;
    DistribuirColunas(largura);
    FLarguraAjustada = largura;
}

void TCustomListView::AjustarColunasAoLadoDaBarra(int largura) {
    FAoLadoDaBarra = true;
    // The fit uses at most the content width, but the requested width is what gets remembered.
    DistribuirColunas(std::min(largura, LarguraConteudo()));
    FLarguraAjustada = largura;
}

void TCustomListView::DistribuirColunas(int largura) {
    // The pending refit is cleared and the measurement caches start a new round before anything is
    // measured.
    FPesarColunas = false;
    NovaRodadaDeMedidas();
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
        // The width is read back after SetWidth, so that PesarColunasSePreciso compares against
        // exactly what the column stored.
        FLargurasAjustadas[static_cast<std::size_t>(c)] = Columns.Item(c)->Width();
    }
}

void TCustomListView::PesarColunasSePreciso() const {
    // Nothing is done while no refit is pending or while the items are being updated. Clearing the
    // flag first means it runs once per request.
    if (!FPesarColunas || Items.Atualizando()) return;
    FPesarColunas = false;
    auto* lista = const_cast<TCustomListView*>(this);
    // A width the page set since belongs to the page: the rule no longer moves the columns.
    bool proprias = static_cast<int>(FLargurasAjustadas.size()) != Columns.Count();
    for (int c = 0; !proprias && c < Columns.Count(); ++c)
        proprias = Columns.Item(c)->Width() != FLargurasAjustadas[static_cast<std::size_t>(c)];
    if (proprias) {
        // -1 marks that no fit is remembered any more.
        lista->FLarguraAjustada = -1;
        return;
    }
    if (FAoLadoDaBarra)
        lista->AjustarColunasAoLadoDaBarra(FLarguraAjustada);
    else
        lista->AjustarColunas(FLarguraAjustada);
}

// A cell counts as cut only when its painter says so for the cell as painted now. Out-of-range
// cells, columns past the content or of no width, and cells with no painter report false.
bool TCustomListView::TextoCortado(int linha, int coluna) const {
    if (linha < 0 || linha >= Items.Count() || coluna < 0 || coluna >= Columns.Count())
        return false;
    int x, w;
    PosicaoColuna(coluna, x, w);
    if (x >= LarguraConteudo() || w <= 0) return false;
    const TPintorCelula* pintor = Pintor(TipoDaCelula(linha, coluna));
    if (!pintor) return false;
    // The row's top in widget coordinates: below the header and moved up by the scroll.
    const int topo = TopoLinha(linha) + AlturaCabecalho - FRolagem;
    return pintor->TextoCortado(
        CelulaPintada(linha, coluna, topo, QColor(), FonteLinha(linha), CorFundoLinha(linha)));
}

// A title counts as cut only when it lays out as a single line wider than its room. A title that
// breaks into several lines is not reported.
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

// Checks only the rows visible at the current scroll, starting at the first row the scroll
// reaches. Each result is a QPoint with the column as x and the row as y.
std::vector<QPoint> TCustomListView::CelulasCortadas() const {
    std::vector<QPoint> cortadas;
    const int n = Items.Count();
    for (int linha = std::max(0, LinhaNoConteudo(FRolagem));
         linha >= 0 && linha < n && TopoLinha(linha) - FRolagem < AlturaVisivel(); ++linha)
        for (int c = 0; c < Columns.Count(); ++c)
            if (TextoCortado(linha, c)) cortadas.emplace_back(c, linha);
    return cortadas;
}

// --- Fitting a column to its texts ------------------------------------------------------

namespace ulistamod_colunas {

// Hashes the painter and text pointers and sizes, not the characters, so only strings sharing the
// same data buffer meet in one entry.
std::uint64_t EspalharFolga(const ulistamod::TFolgaVista& v) {
    std::uint64_t h = reinterpret_cast<std::uintptr_t>(v.Pintor);
    for (const std::uint64_t parte :
         {static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(v.Texto)),
          static_cast<std::uint64_t>(v.Tamanho),
          static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(v.Segundo)),
          static_cast<std::uint64_t>(v.TamanhoSegundo)}) {
        h = (h ^ parte) * 0x9E3779B97F4A7C15ULL;
        h ^= h >> 29;
    }
    return h;
}

// Compares the same fields the hash uses. Rodada and Folga play no part.
bool MesmosTextos(const ulistamod::TFolgaVista& a, const ulistamod::TFolgaVista& b) {
    return a.Pintor == b.Pintor && a.Texto == b.Texto && a.Tamanho == b.Tamanho &&
           a.Segundo == b.Segundo && a.TamanhoSegundo == b.TamanhoSegundo;
}

}  // namespace ulistamod_colunas

using ulistamod_colunas::EspalharFolga;
using ulistamod_colunas::MesmosTextos;

void TCustomListView::CrescerFolgasVistas() const {
    // The table starts at 256 slots and doubles, so its size stays a power of two and a mask can
    // replace the modulo.
    std::vector<TFolgaVista> antes(std::max<std::size_t>(256, FFolgasVistas.size() * 2));
    antes.swap(FFolgasVistas);
    const std::size_t mascara = FFolgasVistas.size() - 1;
    for (const TFolgaVista& v : antes) {
        // Entries from older rounds count as empty and are dropped while the entries of this round
        // are reinserted by linear probing.
        if (v.Rodada != FRodadaFolgas) continue;
        std::size_t i = EspalharFolga(v) & mascara;
        while (FFolgasVistas[i].Rodada == FRodadaFolgas)
            i = (i + 1) & mascara;
        FFolgasVistas[i] = v;
    }
}

// Returns the smallest room over the title and every row's cell, where a negative value means that
// text is cut. It returns kFolgaDesconhecida as soon as any painter cannot tell.
int TCustomListView::FolgaColuna(int coluna) const {
    if (coluna < 0 || coluna >= Columns.Count()) return 0;
    int x, w;
    PosicaoColuna(coluna, x, w);
    if (w <= 0 || x >= LarguraConteudo()) return 0;
    int folga = std::max(0, w - 16);  // a column with no text to show: all but its margins
    const QString& titulo = Columns.Item(coluna)->Caption;
    if (AlturaCabecalho > 0 && !titulo.isEmpty()) {
        const TRetangulo r = RetanguloTitulo(coluna, x, w);
        // A visible title replaces the margin-based default with the room its own text has.
        folga = r.Largura() - LarguraTitulo(coluna);
    }
    // Thousands of rows repeat a few texts (a supplier's name, a day): a cell whose painter
    // says its Folga comes from its texts alone is worked out once for those very texts. The
    // row in LinhaAtual (bold) and a locked row beside the marks (its cell takes the box's
    // room) differ from the others in more than their texts: they are always asked.
    const int n = Items.Count();
    // A single row has no repeats to share, so no cache round is used.
    const bool memoria = n > 1;
    std::size_t vistas = 0;  // this round's entries
    if (memoria && ++FRodadaFolgas == 0) {  // the rounds wrapped: no old entry may pass
        std::fill(FFolgasVistas.begin(), FFolgasVistas.end(), TFolgaVista{});
        FRodadaFolgas = 1;
    }
    // The column right after the mark column, where a locked row's cell gives room to the box.
    const bool marcas = ColunaMarca >= 0 && coluna == ColunaMarca + 1;
    for (int linha = 0; linha < n; ++linha) {
        const TPintorCelula* pintor = Pintor(TipoDaCelula(linha, coluna));
        if (!pintor) continue;
        const TListItem& item = *Items.Item(linha);
        const QString* segundo = nullptr;
        TFolgaVista* vista = nullptr;
        if (memoria && linha != LinhaAtual && !(marcas && item.Travado) &&
            pintor->FolgaSoDosTextos(*this, item, coluna, segundo)) {
            const QString& texto = TextoDoItem(item, coluna);
            const TFolgaVista chave{FRodadaFolgas,
                                    pintor,
                                    texto.constData(),
                                    texto.size(),
                                    segundo ? segundo->constData() : nullptr,
                                    segundo ? segundo->size() : 0,
                                    0};
            // The table is grown before an insert would fill more than half of it, so probing
            // always reaches a free slot.
            if ((vistas + 1) * 2 > FFolgasVistas.size()) CrescerFolgasVistas();
            bool achada = false;
            for (std::size_t i = EspalharFolga(chave) & (FFolgasVistas.size() - 1);;
                 i = (i + 1) & (FFolgasVistas.size() - 1)) {
                TFolgaVista& v = FFolgasVistas[i];
                // A free slot is claimed with the key now. Its Folga is filled in once the painter
                // has measured the cell.
                if (v.Rodada != FRodadaFolgas) {
                    v = chave;
                    vista = &v;
                    ++vistas;
                    break;
                }
                // A hit reuses the room measured for the same texts earlier in this round.
                if (MesmosTextos(v, chave)) {
                    folga = std::min(folga, v.Folga);
                    achada = true;
                    break;
                }
            }
            if (achada) continue;
        }
        // The column's own room: what a row lends its cut text beside it is that row's.
        const int f = pintor->Folga(
            CelulaPropria(linha, coluna, 0, QColor(), FonteLinha(linha), CorFundoLinha(linha)));
        if (f == kFolgaDesconhecida) {
            // The claimed slot is released, so an entry with no measured Folga never serves a
            // later lookup.
            if (vista) vista->Rodada = 0;
            return kFolgaDesconhecida;
        }
        if (vista) vista->Folga = f;
        folga = std::min(folga, f);
    }
    return folga;
}

// Columns whose room is unknown count as 0 in the sum.
int FolgaDaLista(const TCustomListView& lista) {
    int folga = 0;
    for (int c = 0; c < lista.Columns.Count(); ++c)
        if (const int f = lista.FolgaColuna(c); f != kFolgaDesconhecida) folga += f;
    return folga;
}

// Returns how many pixels can move between two lists: positive means the first gains from the
// second, and negative means the second gains. (-5, 3) gives 3, (4, -10) gives -4, and rooms of
// the same sign give 0.
int FolgaEntreListas(int folgaPrimeira, int folgaSegunda) {
    if (folgaPrimeira < 0 && folgaSegunda > 0) return std::min(-folgaPrimeira, folgaSegunda);
    if (folgaSegunda < 0 && folgaPrimeira > 0) return -std::min(-folgaSegunda, folgaPrimeira);
    return 0;
}

// Returns the widest of the title and every cell text, plus the 16 pixels of margins that
// FolgaColuna leaves out of a column with no text, plus RecuoAposDireita.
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
        // Texts in the highlighted column are measured in bold.
        if (coluna == ColunaDestaque) f.setBold(true);
        maior = std::max(maior, largura(f, TextoCelula(linha, coluna)));
    }
    return maior + 16 + RecuoAposDireita(coluna);
}

// --- Measured texts ----------------------------------------------------------------------

namespace ulistamod_colunas {
// A round holds at most this many texts: a list that is never fitted starts a new round
// there rather than keep every text it ever measured.
constexpr qsizetype kMaximoMedidas = 8192;
}  // namespace ulistamod_colunas

int TCustomListView::LarguraTextoExata(const QFont& f, const QString& texto) const {
    auto medir = [&texto](const QFontMetricsF& metricas) {
        return static_cast<int>(std::ceil(metricas.horizontalAdvance(texto)));
    };
    auto* lista = const_cast<TCustomListView*>(this);
    // A size in points depends on the screen's resolution: measured every time.
    if (f.pixelSize() <= 0) return medir(QFontMetricsF(f, lista));
    // Fonts are searched linearly, and a font seen for the first time gets its metrics built once.
    auto fonte = std::find_if(FMedidas.begin(), FMedidas.end(),
                              [&f](const TMedidasFonte& m) { return m.Fonte == f; });
    if (fonte == FMedidas.end()) {
        FMedidas.push_back({f, QFontMetricsF(f, lista), {}, {}});
        fonte = std::prev(FMedidas.end());
    }
    if (const auto i = fonte->Atual.constFind(texto); i != fonte->Atual.cend()) return i.value();
    const auto antes = fonte->Anterior.constFind(texto);
    // A width measured in the previous round is carried into the current one without measuring
    // again.
    const int largura = antes != fonte->Anterior.cend() ? antes.value() : medir(fonte->Metricas);
    fonte->Atual.insert(texto, largura);
    // After kMaximoMedidas new entries since the last round, a new round starts.
    if (++FQtdMedidas > ulistamod_colunas::kMaximoMedidas) NovaRodadaDeMedidas();
    return largura;
}

void TCustomListView::NovaRodadaDeMedidas() const {
    // A font no text was measured in for two rounds goes.
    std::erase_if(FMedidas,
                  [](const TMedidasFonte& m) { return m.Atual.isEmpty() && m.Anterior.isEmpty(); });
    for (TMedidasFonte& m : FMedidas) {
        // The current map becomes the previous one, so a text not looked up during a whole round
        // is forgotten at the next.
        m.Anterior.swap(m.Atual);
        m.Atual.clear();
    }
    FQtdMedidas = 0;
}

}  // namespace ov
