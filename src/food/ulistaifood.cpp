#include "food/ulistaifood.h"

#include "core/utexto.h"
#include "widgets/umarcafoco.h"
#include "widgets/upaleta.h"
#include "widgets/upintores.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QStringList>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace ov {

namespace ulistaifood {

// Row heights by row type: 0 category header, 1 item, 2 complement group, 3 option, 4 gap between
// categories, 5 the line of a category with no items.
constexpr int kAlturaLinhaIf[] = {54, 62, 30, 32, 16, 44};
// Equal to the header row's height, so a fully shown pinned header covers exactly one header row.
constexpr int kAlturaCabecalhoIf = 54;
constexpr int kMargemEsquerdaIf = 8;
constexpr const char* kSeparadorIf = "   ·   ";

// Uses the current floating rounding mode; under the default mode a halfway value goes to the even
// integer, 2.5 to 2 and 3.5 to 4.
int ArredondarListaIf(double v) {
    return static_cast<int>(std::nearbyint(v));
}

QString TextoGruposIf(size_t n) {
    return n == 1 ? QStringLiteral("1 grupo de complementos")
                  : QString::number(n) + QStringLiteral(" grupos de complementos");
}

// Also measured by TextoGruposCabeIf and by zone 6, so the groups link sits wherever this text's
// width puts it.
QString TextoCodigoIf(const TItemIf& item) {
    return QStringLiteral("Código PDV: ") + (item.CodigoExterno.empty()
                                                 ? QStringLiteral("sem código")
                                                 : ParaQString(item.CodigoExterno));
}

// Builds the font directly instead of reading a painter's, so layout and hit tests can size text
// outside a paint event.
int LarguraFonteIf(int pixels, int tipo, const QString& texto) {
    return QFontMetrics(FonteKit(pixels, tipo)).horizontalAdvance(texto);
}

// The groups link as it fits on an item's line that ends at fim: whole, else short.
QString TextoGruposCabeIf(const TItemIf& item, int fim) {
    const size_t n = item.Grupos.size();
    const QString inteiro = TextoGruposIf(n);
    const int inicio = kMargemEsquerdaIf + 16 +
                       LarguraFonteIf(13, 0, TextoCodigoIf(item) + QString::fromUtf8(kSeparadorIf));
    // The 5 and 8 are the gap and the arrow PintarItem draws after the link. Example: a code plus
    // separator 150 wide gives inicio 174; a whole text 160 wide then needs fim of at least 347,
    // else "3 grupos" is used.
    if (inicio + LarguraFonteIf(12, 2, inteiro) + 5 + 8 <= fim) return inteiro;
    return n == 1 ? QStringLiteral("1 grupo") : QString::number(n) + QStringLiteral(" grupos");
}

QString TextoItensIf(size_t n) {
    return n == 1 ? QStringLiteral("1 item") : QString::number(n) + QStringLiteral(" itens");
}

}  // namespace ulistaifood

using namespace ulistaifood;

TListaIfood::TListaIfood(QWidget* pai) : TListaLinhas(pai) {
    setAutoFillBackground(false);
    // Wraps a member painter as a row painter that forwards the painted row's index and top; the
    // lambdas capture this, so they act on this list.
    const auto pintor = [this](void (TListaIfood::*pintar)(QPainter&, int, int)) {
        return std::make_shared<TPintorLinhaFuncao>(
            [this, pintar](QPainter& p, const TLinhaPintada& l) {
                (this->*pintar)(p, l.Linha, l.Topo);
            });
    };
    // Category headers (0) are the cards behind the rows; gaps (4) paint nothing.
    DefinirPintor(1, pintor(&TListaIfood::PintarItem));
    DefinirPintor(2, pintor(&TListaIfood::PintarGrupo));
    DefinirPintor(3, pintor(&TListaIfood::PintarOpcao));
    // The empty-category line needs only its top, not the row index.
    DefinirPintor(5, std::make_shared<TPintorLinhaFuncao>(
                         [this](QPainter& p, const TLinhaPintada& l) { PintarVazia(p, l.Topo); }));
}

// Null without a page or for an index outside the menu; the painters return early on null.
const TCategoriaIf* TListaIfood::CategoriaDe(const TLinhaIf& l) const {
    if (!FPagina) return nullptr;
    const TCategoriasIf& cats = FPagina->Categorias();
    if (l.Categoria < 0 || l.Categoria >= static_cast<int>(cats.size())) return nullptr;
    return &cats[l.Categoria];
}

// Checks the item index against its own category after the category check, so any stale index
// yields null rather than a read out of range.
const TItemIf* TListaIfood::ItemDe(const TLinhaIf& l) const {
    const TCategoriaIf* c = CategoriaDe(l);
    if (!c || l.Item < 0 || l.Item >= static_cast<int>(c->Itens.size())) return nullptr;
    return &c->Itens[l.Item];
}

// Same chain one level deeper: category, item, group, then option, each bound-checked.
const TOpcaoIf* TListaIfood::OpcaoDe(const TLinhaIf& l) const {
    const TItemIf* item = ItemDe(l);
    if (!item || l.Grupo < 0 || l.Grupo >= static_cast<int>(item->Grupos.size())) return nullptr;
    const TGrupoIf& g = item->Grupos[l.Grupo];
    if (l.Opcao < 0 || l.Opcao >= static_cast<int>(g.Opcoes.size())) return nullptr;
    return &g.Opcoes[l.Opcao];
}

// Only the counts are compared, category by category; a menu change that keeps every count needs
// CardapioLido to refresh the keys. FPagina must be set; the one caller checks it.
bool TListaIfood::ChavesValidas() const {
    const TCategoriasIf& cats = FPagina->Categorias();
    if (FChaves.size() != cats.size()) return false;
    for (size_t c = 0; c < cats.size(); ++c)
        if (FChaves[c].size() != cats[c].Itens.size()) return false;
    return true;
}

void TListaIfood::CalcularChaves() {
    // FChaves[c][i] mirrors cats[c].Itens[i]; without a page the table stays empty.
    FChaves.clear();
    if (!FPagina) return;
    const TCategoriasIf& cats = FPagina->Categorias();
    FChaves.resize(cats.size());
    for (size_t c = 0; c < cats.size(); ++c) {
        FChaves[c].reserve(cats[c].Itens.size());
        for (const TItemIf& item : cats[c].Itens)
            FChaves[c].push_back(
                {MontarChaveBusca(item.Nome), MontarChaveBusca(item.CodigoExterno)});
    }
}

TColunasItemIf TListaIfood::ColunasItem(int largura) {
    // Example: largura 800 gives the switch at 598 and the pill at 496, so the name may run to 484
    // if 460 is at least kLarguraMinimaNome; otherwise the pill goes, the switch moves to
    // largura-178 = 622 and the name ends at 610.
    const int chave = largura - 202, pilula = chave - 102;
    // The status pill says what the switch says: it leaves before the name goes below its
    // minimum; the switch then closes up to the price (right-aligned, it keeps its room) and
    // the name runs up to the switch.
    if (pilula - 12 - (kMargemEsquerdaIf + 16) >= kLarguraMinimaNome)
        return {pilula, chave, pilula - 12};
    const int junto = largura - 178;
    return {-1, junto, junto - 12};
}

TCabecalhoCategoriaIf TListaIfood::CabecalhoCategoria(int largura, const TCategoriaIf& cat,
                                                      bool editar) {
    // l and r are the card's edges; the name starts 18 inside the left edge.
    const int l = kMargemEsquerdaIf, r = largura - 18;
    const int inicio = l + 18;
    const int larguraNome = LarguraFonteIf(16, 2, ParaQString(cat.Nome));
    const int larguraPilula = cat.Disponivel ? 88 : 76;
    TCabecalhoCategoriaIf c;
    // Wide enough for the whole name: the figures the card always had (the count in a box of
    // 80 after the pill).
    if (r - l >= 600 && larguraNome <= r - l - 520) {
        c.NomeDireita = inicio + larguraNome;
        c.Pilula = c.NomeDireita + 12;
        c.LarguraPilula = larguraPilula;
        // Example: largura 800 gives r-l = 774, so names up to 254 wide take this path; a name 200
        // wide ends at 226, the pill starts at 238 and the count box spans 338 to 418.
        c.Contagem = {c.Pilula + 100, 0, c.Pilula + 180, 0};
        return c;
    }
    // Narrower, the name keeps its whole text while it can: the item count leaves first, then
    // the pill; only then is the name shortened, in the room left of the category's buttons.
    const int fim = editar ? largura - 282 - 12 : r - 16;
    const int espaco = std::max(0, fim - inicio);
    const int larguraContagem = LarguraFonteIf(12, 0, TextoItensIf(cat.Itens.size()));
    c.NomeDireita = inicio + std::min(larguraNome, espaco);
    // The pill is tested before the count, and the count always needs more room (112 plus its text
    // against 100 at most), so the count leaves first. Example editing at largura 700: espaco 380;
    // a name 200 wide keeps the pill, and the count shows only if its text is at most 68 wide.
    if (larguraNome + 12 + larguraPilula > espaco) return c;
    c.Pilula = c.NomeDireita + 12;
    c.LarguraPilula = larguraPilula;
    if (larguraNome + 12 + 100 + larguraContagem <= espaco)
        c.Contagem = {c.Pilula + 100, 0, c.Pilula + 100 + larguraContagem, 0};
    return c;
}

void TListaIfood::CardapioLido() {
    // Keys first, since MontarLinhas filters with them.
    CalcularChaves();
    MontarLinhas();
}

void TListaIfood::MontarLinhas() {
    FLinhas.clear();
    FFimBloco.clear();
    int topo = 0;
    if (FPagina) {
        // The keys belong to one menu read; a page that changed the menu without saying so
        // gets them computed again here.
        if (!ChavesValidas()) CalcularChaves();
        const TCategoriasIf& cats = FPagina->Categorias();
        const std::string& chave = FPagina->ChaveBusca();
        // Each row starts where the previous ended, so rows are contiguous and sorted by top;
        // PrimeiraLinhaEm's binary search relies on that.
        auto adicionar = [&](int tipo, int c, int i, int g, int o) {
            FLinhas.push_back({tipo, c, i, g, o, topo, kAlturaLinhaIf[tipo]});
            topo += kAlturaLinhaIf[tipo];
        };
        for (int c = 0; c < static_cast<int>(cats.size()); ++c) {
            const TCategoriaIf& cat = cats[c];
            auto combina = [&](int i) {
                // An empty search passes every item; otherwise a substring of the name key or the
                // code key is enough.
                if (chave.empty()) return true;
                const TChavesItem& k = FChaves[c][i];
                return k.Nome.find(chave) != std::string::npos ||
                       k.Codigo.find(chave) != std::string::npos;
            };
            // While searching, a category with no matching item is dropped whole, header included.
            if (!chave.empty()) {
                bool algum = false;
                for (int i = 0; i < static_cast<int>(cat.Itens.size()) && !algum; ++i)
                    algum = combina(i);
                if (!algum) continue;
            }
            // A gap row goes before every shown category except the first.
            if (!FLinhas.empty()) adicionar(4, c, -1, -1, -1);
            const size_t cabecalho = FLinhas.size();
            adicionar(0, c, -1, -1, -1);
            // Only reached without a search, since a searched category with no items has no match
            // and was skipped.
            if (cat.Itens.empty()) adicionar(5, c, -1, -1, -1);
            for (int i = 0; i < static_cast<int>(cat.Itens.size()); ++i) {
                if (!combina(i)) continue;
                adicionar(1, c, i, -1, -1);
                const TItemIf& item = cat.Itens[i];
                // Groups and options are listed only for an item the page reports open and that
                // has groups.
                if (item.Grupos.empty() || !FPagina->ItemAberto(item.Id)) continue;
                for (int g = 0; g < static_cast<int>(item.Grupos.size()); ++g) {
                    adicionar(2, c, i, g, -1);
                    for (int o = 0; o < static_cast<int>(item.Grupos[g].Opcoes.size()); ++o)
                        adicionar(3, c, i, g, o);
                }
            }
            // Growing with zeros leaves the gap row added before this block at 0; every row from
            // the header on gets the block's bottom. Example: header 0–54, an open item 54–116
            // with one group 116–146 and two options up to 210, then an item to 272: all six rows
            // get 272.
            FFimBloco.resize(FLinhas.size(), 0);
            for (size_t k = cabecalho; k < FLinhas.size(); ++k)
                FFimBloco[k] = topo;
        }
    }
    // Keeps FFimBloco as long as FLinhas when there is no page or no category.
    FFimBloco.resize(FLinhas.size(), 0);
    // Leaves 24 px below the last card.
    FAlturaTotal = topo + 24;
    // Setting the same offset again clamps it to the new height; the repaint is asked here only
    // when it stayed the same, a moved offset being left to DefinirRolagem.
    const int antes = Rolagem();
    DefinirRolagem(antes);
    if (antes == Rolagem()) update();
}

void TListaIfood::RolagemMudou() {
    // Any scroll moves every price box (RetanguloPreco reads Rolagem), so the page's price editor
    // is hidden.
    if (FPagina) FPagina->EsconderEditorPreco();
}

int TListaIfood::PrimeiraLinhaEm(int y) const {
    // Rows are in content order: the first whose bottom lies below y.
    auto it = std::upper_bound(FLinhas.begin(), FLinhas.end(), y,
                               [](int v, const TLinhaIf& l) { return v < l.Topo + l.Altura; });
    // Returns the row count when y is at or past the last bottom. Example: with an item at 54–116,
    // y = 116 gives the next row, since a row's bottom is excluded.
    return static_cast<int>(it - FLinhas.begin());
}

bool TListaIfood::AcharCabecalhoFixo(int& linha, int& deslocamento) const {
    linha = -1;
    deslocamento = 0;
    // At the very top nothing is pinned; a header whose top equals the offset is shown in place,
    // hence the strict comparison below.
    if (Rolagem() <= 0) return false;
    int candidato = -1;
    // Starts at the row under the top edge, clamped to the last row, and walks back to the nearest
    // header above it.
    for (int k = std::min(PrimeiraLinhaEm(Rolagem()), static_cast<int>(FLinhas.size()) - 1); k >= 0;
         --k) {
        if (FLinhas[k].Tipo == 0 && FLinhas[k].Topo < Rolagem()) {
            candidato = k;
            break;
        }
    }
    if (candidato < 0) return false;
    const int fim = FFimBloco[candidato];
    // The pinned header is pushed up as its card's bottom nears. Example: a block ending at 272
    // with offset 240 gives 272-240-54 = -22, showing 32 px of the header.
    deslocamento = std::min(0, fim - Rolagem() - kAlturaCabecalhoIf);
    // At offset 272 the shift is -54 and nothing shows; within the following gap row the previous
    // header is found but pushed wholly off, so none is pinned.
    if (kAlturaCabecalhoIf + deslocamento <= 0) return false;
    linha = candidato;
    return true;
}

bool TListaIfood::Polegar(int& altura, int& topo) const {
    const int hc = height();
    if (FAlturaTotal <= hc) return false;
    // Thumb height is proportional to the visible share, at least 36. Example: height 400, content
    // 1600 gives 98; at the full offset 1200 its top is 4 + 294 = 298, ending 4 px above the
    // bottom.
    altura = std::max(36, ArredondarListaIf(double(hc - 8) * hc / FAlturaTotal));
    topo =
        4 + ArredondarListaIf(double(hc - altura - 8) * Rolagem() / std::max(FAlturaTotal - hc, 1));
    return true;
}

// t is the row's top in widget coordinates; every rectangle hangs from the width. Zones: header 4
// "+ Item" and 5 "Editar categoria"; item 1 price, 2 switch, 3 name, 6 groups link; option 7 price
// box, 8 switch, 9 pencil.
bool TListaIfood::RetanguloZona(int linha, int zona, int t, TRetangulo& r) const {
    if (linha < 0 || linha >= static_cast<int>(FLinhas.size())) return false;
    const int w = width();
    switch (FLinhas[linha].Tipo) {
        case 0:
            if (zona == 4)
                r = {w - 282, t + 12, w - 192, t + 42};
            else if (zona == 5)
                r = {w - 182, t + 12, w - 34, t + 42};
            else
                return false;
            return true;
        case 1:
            if (zona == 1)
                r = {w - 144, t + 16, w - 34, t + 46};
            else if (zona == 3) {
                // The item's name as drawn, up to where the notes end.
                const TItemIf* item = ItemDe(FLinhas[linha]);
                if (!item) return false;
                const int esquerda = kMargemEsquerdaIf + 16;
                const int fim = ColunasItem(w).NomeDireita;
                r = {esquerda, t + 6,
                     std::min(fim, esquerda + LarguraFonteIf(17, 2, ParaQString(item->Nome))),
                     t + 32};
                // A name column too narrow to show any text yields no zone.
                if (r.Direita <= r.Esquerda) return false;
            } else if (zona == 2) {
                const int chave = ColunasItem(w).Chave;
                r = {chave, t + 17, chave + 44, t + 45};
            } else if (zona == 6) {
                const TItemIf* item = ItemDe(FLinhas[linha]);
                if (!item || item->Grupos.empty()) return false;
                const int esquerda =
                    20 +
                    LarguraFonteIf(12, 0, TextoCodigoIf(*item) + QString::fromUtf8(kSeparadorIf));
                const QString link = TextoGruposCabeIf(*item, ColunasItem(w).NomeDireita);
                // The extra 22 covers the gap and arrow drawn after the link text.
                r = {esquerda, t + 32, esquerda + LarguraFonteIf(12, 2, link) + 22, t + 52};
            } else
                return false;
            return true;
        case 3:
            // The price box starts after the switch when the switch has closed up to it.
            if (zona == 7)
                r = {std::max(w - 144, ColunasItem(w).Chave + 50), t + 3, w - 64, t + 29};
            else if (zona == 8) {
                const int chave = ColunasItem(w).Chave;
                r = {chave, t + 4, chave + 44, t + 28};
            } else if (zona == 9)
                r = {w - 61, t + 3, w - 35, t + 29};
            else
                return false;
            return true;
        default:
            return false;
    }
}

TRetangulo TListaIfood::RetanguloPreco(int linha) const {
    // Out of range, the default rectangle comes back; otherwise widget coordinates at the current
    // scroll.
    TRetangulo r;
    if (linha >= 0 && linha < static_cast<int>(FLinhas.size()))
        RetanguloZona(linha, 7, FLinhas[linha].Topo - Rolagem(), r);
    return r;
}

void TListaIfood::AcharZona(int x, int y, int& linha, int& zona) const {
    linha = -1;
    zona = 0;
    const bool editar = FPagina && FPagina->PodeEditar();
    auto dentro = [&](int l, int z, int t) {
        TRetangulo r;
        return RetanguloZona(l, z, t, r) && x >= r.Esquerda && x < r.Direita && y >= r.Topo &&
               y < r.Baixo;
    };
    int fixo = -1, deslocamento = 0;
    // The pinned header lies over the rows, so a point in its visible part belongs to it, and its
    // zones are tested at its shifted top.
    if (AcharCabecalhoFixo(fixo, deslocamento) && y < kAlturaCabecalhoIf + deslocamento) {
        linha = fixo;
        if (editar) {
            if (dentro(fixo, 4, deslocamento))
                zona = 4;
            else if (dentro(fixo, 5, deslocamento))
                zona = 5;
        }
        return;
    }
    const int k = PrimeiraLinhaEm(y + Rolagem());
    if (k >= static_cast<int>(FLinhas.size())) return;
    const TLinhaIf& l = FLinhas[k];
    const int t = l.Topo - Rolagem();
    // A row is reported even with no zone, so hover still tracks rows without zones.
    if (y < t || y >= t + l.Altura) return;
    linha = k;
    switch (l.Tipo) {
        case 0:
            if (editar) {
                if (dentro(k, 4, t))
                    zona = 4;
                else if (dentro(k, 5, t))
                    zona = 5;
            }
            break;
        case 1:
            // The order sets priority where rectangles overlap; zone 1 is never tested, so an
            // item's price takes no click.
            if (dentro(k, 2, t))
                zona = 2;
            else if (dentro(k, 6, t))
                zona = 6;
            else if (editar && dentro(k, 3, t))
                zona = 3;
            break;
        case 3:
            // Switch first, then pencil, then the price box, the last two only when the page
            // allows editing.
            if (dentro(k, 8, t))
                zona = 8;
            else if (editar && dentro(k, 9, t))
                zona = 9;
            else if (editar && dentro(k, 7, t))
                zona = 7;
            break;
        default:
            break;
    }
}

// ---------------------------------------------------------------------------------------------
// Painting

void TListaIfood::PintarFundo(QPainter& p) {
    // Painters append each drawn name to FNomesPintados; emptying it in this first layer keeps
    // only the names of the current paint.
    FNomesPintados.clear();
    const int hc = height();
    p.setRenderHint(QPainter::Antialiasing, true);
    // The category cards that reach into view; the rows of every other kind go over them.
    const int n = static_cast<int>(FLinhas.size());
    for (int k = 0; k < n; ++k) {
        const TLinhaIf& l = FLinhas[k];
        if (l.Tipo != 0) continue;
        const int t = l.Topo - Rolagem();
        // Rows are sorted by top, so the first header below the view ends the loop.
        if (t >= hc) break;
        // A card whose block ends above the view is skipped even though its header lies above.
        if (FFimBloco[k] - Rolagem() <= 0) continue;
        PintarCabecalho(p, k, t);
    }
}

void TListaIfood::PintarFrente(QPainter& p) {
    const int w = width();
    int fixo = -1, deslocamento = 0;
    if (AcharCabecalhoFixo(fixo, deslocamento)) {
        p.save();
        // Clipping and the white fill at the visible height hide the rows beneath the pinned
        // header.
        p.setClipRect(QRect(0, 0, w, kAlturaCabecalhoIf + deslocamento));
        p.fillRect(QRect(0, 0, w, kAlturaCabecalhoIf + deslocamento), Qt::white);
        PintarCabecalho(p, fixo, deslocamento);
        p.restore();
    }
    int altura = 0, topo = 0;
    if (Polegar(altura, topo)) {
        p.setPen(Qt::NoPen);
        p.setBrush(CorRGB(paleta::BarraRolagem));
        // The 6 px thumb sits inside the 12 px strip that mousePressEvent treats as the scrollbar.
        p.drawRoundedRect(RetanguloGdi({w - 9, topo, w - 3, topo + altura}), 3, 3);
    }
}

void TListaIfood::PintarCabecalho(QPainter& p, int linha, int t) {
    const TCategoriaIf* cat = CategoriaDe(FLinhas[linha]);
    if (!cat) return;
    const int w = width();
    const int l = kMargemEsquerdaIf, r = w - 18;
    // The block's bottom in widget coordinates, so the card reaches its block's end whether the
    // header is in place or pinned.
    const int e = FFimBloco[linha] - Rolagem();
    // Card with its border, then the band whose lower corners a white strip squares.
    p.setPen(QPen(CorRGB(paleta::BordaAzul), 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(RetanguloGdi({l, t, r, e}, 1), 16, 16);
    p.setPen(Qt::NoPen);
    p.setBrush(CorRGB(paleta::AzulPalido));
    p.drawRoundedRect(RetanguloGdi({l + 1, t + 1, r - 1, t + 54 + 14}), 15, 15);
    p.fillRect(RetanguloGdi({l + 1, t + 54, r - 1, t + 54 + 15}), Qt::white);
    p.fillRect(RetanguloGdi({l + 1, t + 53, r - 1, t + 54}), CorRGB(paleta::BordaAzul));

    const TCabecalhoCategoriaIf g = CabecalhoCategoria(w, *cat, FPagina && FPagina->PodeEditar());
    UsarFonte(p, 16, 2, Qt::black);
    const QString nome = ParaQString(cat->Nome);
    const TRetangulo caixaNome = {l + 18, t, g.NomeDireita, t + 54};
    // The name is shortened only when wider than its box, and the flag is kept with the box in
    // FNomesPintados.
    const bool encurtado = LarguraTexto(p, nome) > caixaNome.Largura();
    EscreverTextoAlinhado(p, caixaNome, nome, TAlinhamento::Esquerda, encurtado);
    FNomesPintados.push_back({linha, caixaNome, encurtado});
    const int xPilula = g.Pilula;
    if (xPilula >= 0 && cat->Disponivel)
        DesenharPilula(p, {xPilula, t + 16, xPilula + g.LarguraPilula, t + 38},
                       QStringLiteral("Disponível"), CorRGB(paleta::FundoVerde),
                       CorRGB(paleta::VerdeEscuro), CorRGB(paleta::AzulPalido), 11);
    else if (xPilula >= 0)
        DesenharPilula(p, {xPilula, t + 16, xPilula + g.LarguraPilula, t + 38},
                       QStringLiteral("Pausada"), CorRGB(0xFDE8EA), CorRGB(paleta::VermelhoEscuro),
                       CorRGB(paleta::AzulPalido), 11);
    // The wide layout always fills the count box; the narrow one only when the count fits.
    if (g.Contagem.Direita > g.Contagem.Esquerda) {
        UsarFonte(p, 12, 0, CorRGB(paleta::TextoSuave));
        EscreverTextoAlinhado(p, {g.Contagem.Esquerda, t, g.Contagem.Direita, t + 54},
                              TextoItensIf(cat->Itens.size()), TAlinhamento::Esquerda, false);
    }
    if (FPagina && FPagina->PodeEditar()) {
        TRetangulo z;
        // Header rows always get rectangles for zones 4 and 5, so the result is not checked.
        RetanguloZona(linha, 4, t, z);
        DesenharPilula(p, z, QStringLiteral("+ Item"), Qt::white, CorRGB(paleta::Azul),
                       CorRGB(paleta::AzulPalido), 13,
                       CorRGB(Sobre(linha, 4) ? 0xABD7F1 : paleta::AzulSelecao));
        RetanguloZona(linha, 5, t, z);
        DesenharPilula(p, z, QStringLiteral("Editar categoria"), Qt::white, CorRGB(paleta::Azul),
                       CorRGB(paleta::AzulPalido), 13,
                       CorRGB(Sobre(linha, 5) ? 0xABD7F1 : paleta::AzulSelecao));
    }
}

void TListaIfood::PintarItem(QPainter& p, int linha, int t) {
    const TLinhaIf& ln = FLinhas[linha];
    const TItemIf* item = ItemDe(ln);
    if (!item) return;
    const int w = width();
    const int l = kMargemEsquerdaIf, r = w - 18;
    const TColunasItemIf colunas = ColunasItem(w);
    const int s = colunas.Chave, pp = colunas.Pilula;
    // A divider goes between items of one category, never above its item 0.
    if (ln.Item > 0) p.fillRect(RetanguloGdi({l + 1, t, r - 1, t + 1}), CorRGB(paleta::LinhaAzul));

    UsarFonte(p, 17, 2, Qt::black);
    const QString nome = ParaQString(item->Nome);
    const TRetangulo caixaNome = {l + 16, t + 6, colunas.NomeDireita, t + 32};
    const bool encurtado = LarguraTexto(p, nome) > caixaNome.Largura();
    EscreverTextoAlinhado(p, caixaNome, nome, TAlinhamento::Esquerda, encurtado);
    FNomesPintados.push_back({linha, caixaNome, encurtado});

    // Code, groups link and notes on one line, cut where the name ends.
    p.save();
    // Clipped to the name column so the code, link and notes never run under the pill or switch.
    RecortarRetangulo(p, l + 16, t + 32, colunas.NomeDireita, t + 52);
    int x = l + 16;
    auto escrever = [&](const QString& texto, int tamanho, int tipo, const QColor& cor,
                        bool sublinhado = false) {
        UsarFonte(p, tamanho, tipo, cor);
        if (sublinhado) {
            QFont f = p.font();
            f.setUnderline(true);
            p.setFont(f);
        }
        p.drawText(QRect(x, t + 34, 10000, 18), Qt::AlignLeft | Qt::AlignTop, texto);
        x += LarguraTexto(p, texto);
    };
    escrever(TextoCodigoIf(*item), 13, 0, CorRGB(paleta::TextoSuave));
    if (!item->Grupos.empty()) {
        escrever(QString::fromUtf8(kSeparadorIf), 13, 0, CorRGB(paleta::TextoSuave));
        const bool aberto = FPagina->ItemAberto(item->Id);
        // The link is underlined while the pointer is on zone 6.
        escrever(TextoGruposCabeIf(*item, colunas.NomeDireita), 12, 2, CorRGB(paleta::Azul),
                 Sobre(linha, 6));
        x += 5;
        p.setPen(Qt::NoPen);
        p.setBrush(CorRGB(paleta::Azul));
        QPolygonF triangulo;
        // The arrow points up while the item is open and down while closed.
        if (aberto)
            triangulo << QPointF(x, t + 45) << QPointF(x + 8, t + 45) << QPointF(x + 4, t + 40);
        else
            triangulo << QPointF(x, t + 41) << QPointF(x + 8, t + 41) << QPointF(x + 4, t + 46);
        p.drawPolygon(triangulo);
        x += 8;  // the next note's separator keeps the usual gap from the arrow
    }
    // Each note shows whole or not at all: one that would be cut where the name ends leaves,
    // and so do those after it.
    QStringList notas;
    if (item->TemHorario) notas << QStringLiteral("Horário limitado");
    if (item->TemPrecoPorCanal) notas << QStringLiteral("Preço por canal");
    if (item->CaminhoImagem.empty()) notas << QStringLiteral("sem foto");
    for (const QString& nota : notas) {
        const QString texto = QString::fromUtf8(kSeparadorIf) + nota;
        // Example: x at 300 and a note 90 wide with its separator need NomeDireita of at least
        // 390, else this note and all later ones are left out.
        if (x + LarguraFonteIf(12, 0, texto) > colunas.NomeDireita) break;
        escrever(texto, 12, 0, CorRGB(paleta::TextoSuave));
    }
    p.restore();

    if (pp < 0) {
        // No pill at this width.
    } else if (item->Disponivel)
        DesenharPilula(p, {pp, t + 20, pp + 92, t + 42}, QStringLiteral("Disponível"),
                       CorRGB(paleta::FundoVerde), CorRGB(paleta::VerdeEscuro), Qt::white, 11);
    else
        DesenharPilula(p, {pp, t + 20, pp + 92, t + 42}, QStringLiteral("Pausado"),
                       CorRGB(0xFDE8EA), CorRGB(paleta::VermelhoEscuro), Qt::white, 11);
    // The switch is drawn disabled while its item's id is the one being sent, the same test
    // ChaveEmEnvio uses to drop clicks.
    DesenharChaveLigaDesliga(p, s + 4, t + 21, item->Disponivel, Sobre(linha, 2),
                             FPagina->IdEmEnvio() != item->Id, Qt::white);
    TRetangulo z;
    // Zone 1 serves only to place the right-aligned price.
    RetanguloZona(linha, 1, t, z);
    UsarFonte(p, 17, 2, Qt::black);
    EscreverTextoAlinhado(p, z, ParaQString(FormatarReais(item->Preco)), TAlinhamento::Direita,
                          false);
}

void TListaIfood::PintarGrupo(QPainter& p, int linha, int t) {
    const TItemIf* item = ItemDe(FLinhas[linha]);
    if (!item) return;
    const TGrupoIf& g = item->Grupos[FLinhas[linha].Grupo];
    const int l = kMargemEsquerdaIf, r = width() - 18;
    p.fillRect(RetanguloGdi({l + 44, t, r - 16, t + 30}), CorRGB(paleta::AzulPalido));
    p.save();
    RecortarRetangulo(p, l + 44, t, r - 16, t + 30);
    UsarFonte(p, 13, 2, Qt::black);
    const QString nome = ParaQString(g.Nome);
    // The minimum and maximum follow the group name directly.
    p.drawText(QRect(l + 58, t + 7, 10000, 20), Qt::AlignLeft | Qt::AlignTop, nome);
    const int x = l + 58 + LarguraTexto(p, nome);
    UsarFonte(p, 12, 0, CorRGB(paleta::TextoSuave));
    p.drawText(QRect(x, t + 8, 10000, 20), Qt::AlignLeft | Qt::AlignTop,
               QString::fromUtf8("   ·   mínimo ") + QString::number(g.Minimo) +
                   QStringLiteral(", máximo ") + QString::number(g.Maximo));
    p.restore();
}

void TListaIfood::PintarOpcao(QPainter& p, int linha, int t) {
    const TOpcaoIf* opcao = OpcaoDe(FLinhas[linha]);
    if (!opcao) return;
    const int w = width();
    const int l = kMargemEsquerdaIf, r = w - 18;
    const TColunasItemIf colunas = ColunasItem(w);
    const int s = colunas.Chave, pp = colunas.Pilula;
    const bool editar = FPagina->PodeEditar();
    p.fillRect(RetanguloGdi({l + 44, t, r - 16, t + 32}), CorRGB(paleta::AzulPalido));
    UsarFonte(p, 15, 0, Qt::black);
    const QString nome = ParaQString(opcao->Nome);
    // An option's name box runs 4 px past the item's name column.
    const TRetangulo caixaNome = {l + 58, t, colunas.NomeDireita + 4, t + 32};
    const bool encurtado = LarguraTexto(p, nome) > caixaNome.Largura();
    EscreverTextoAlinhado(p, caixaNome, nome, TAlinhamento::Esquerda, encurtado);
    FNomesPintados.push_back({linha, caixaNome, encurtado});
    // "Pausado" appears only for an unavailable option and only while the pill column exists.
    if (!opcao->Disponivel && pp >= 0) {
        UsarFonte(p, 11, 2, CorRGB(paleta::VermelhoEscuro));
        EscreverTextoAlinhado(p, {pp, t, pp + 92, t + 32}, QStringLiteral("Pausado"),
                              TAlinhamento::Direita, false);
    }
    TRetangulo z;
    RetanguloZona(linha, 7, t, z);
    // While editing, the price box lightens when the pointer is on the price or on the pencil.
    if (editar && (Sobre(linha, 7) || Sobre(linha, 9)))
        DesenharCaixaSuave(p, z, Qt::white, CorRGB(paleta::AzulPalido));
    UsarFonte(p, 15, 0, editar ? QColor(Qt::black) : CorRGB(paleta::TextoSuave));
    EscreverTextoAlinhado(p, z, ParaQString(FormatarReais(opcao->Preco)), TAlinhamento::Direita,
                          false);
    DesenharChaveLigaDesliga(p, s + 4, t + 6, opcao->Disponivel, Sobre(linha, 8),
                             FPagina->IdEmEnvio() != opcao->Id, CorRGB(paleta::AzulPalido));
    if (editar) DesenharIconeLapis(p, w - 60, t + 4, Sobre(linha, 9), CorRGB(paleta::AzulPalido));
}

void TListaIfood::PintarVazia(QPainter& p, int t) {
    const int l = kMargemEsquerdaIf, r = width() - 18;
    UsarFonte(p, 13, 0, CorRGB(paleta::TextoSuave));
    EscreverTextoAlinhado(p, {l + 18, t, r - 16, t + 44},
                          QStringLiteral("Nenhum item nesta categoria."), TAlinhamento::Esquerda,
                          false);
}

// ---------------------------------------------------------------------------------------------
// Mouse

void TListaIfood::resizeEvent(QResizeEvent* evento) {
    QWidget::resizeEvent(evento);
    // A new height changes the largest offset, so the current one is clamped again.
    DefinirRolagem(Rolagem());
}

void TListaIfood::mousePressEvent(QMouseEvent* evento) {
    if (evento->button() != Qt::LeftButton) return;
    const int x = evento->position().toPoint().x(), y = evento->position().toPoint().y();
    const int hc = height();
    int altura = 0, topo = 0;
    // A press within 12 px of the right edge works the scrollbar, but only while content
    // overflows.
    if (Polegar(altura, topo) && x >= width() - 12) {
        if (y < topo || y >= topo + altura)
            DefinirRolagem(ArredondarListaIf(double(y - altura / 2.0) / std::max(hc - altura, 1) *
                                             (FAlturaTotal - hc)));
        FArrastando = true;
        FArrasteY = y;
        FArrasteRolagem = Rolagem();
        return;
    }
    int linha = -1, zona = 0;
    AcharZona(x, y, linha, zona);
    // A press outside any zone, without a page or on a switch already being sent does nothing.
    if (zona == 0 || !FPagina || ChaveEmEnvio(linha, zona)) return;
    FPagina->ClicarZona(linha, zona);
}

bool TListaIfood::ChaveEmEnvio(int linha, int zona) const {
    if ((zona != 2 && zona != 8) || linha < 0 || linha >= static_cast<int>(FLinhas.size()))
        return false;
    const TLinhaIf& l = FLinhas[static_cast<size_t>(linha)];
    const std::string* id = nullptr;
    if (zona == 2) {
        if (const TItemIf* item = ItemDe(l)) id = &item->Id;
    } else if (const TOpcaoIf* opcao = OpcaoDe(l)) {
        id = &opcao->Id;
    }
    // An empty IdEmEnvio means nothing is being sent, so no switch is blocked.
    return id && !FPagina->IdEmEnvio().empty() && *id == FPagina->IdEmEnvio();
}

// Follows the editing rules of AcharZona; zone 1 is never listed.
std::vector<int> TListaIfood::ZonasAtivas(const TLinhaIf& l) const {
    const bool editar = FPagina && FPagina->PodeEditar();
    switch (l.Tipo) {
        case 0:
            return editar ? std::vector<int>{4, 5} : std::vector<int>{};
        case 1:
            return editar ? std::vector<int>{2, 6, 3} : std::vector<int>{2, 6};
        case 3:
            return editar ? std::vector<int>{8, 9, 7} : std::vector<int>{8};
        default:
            return {};
    }
}

std::vector<TZonaLinha> TListaIfood::ZonasDaLinha(int linha) const {
    std::vector<TZonaLinha> zonas;
    if (!FPagina || linha < 0 || linha >= static_cast<int>(FLinhas.size())) return zonas;
    const TLinhaIf& l = FLinhas[static_cast<size_t>(linha)];
    const int topo = l.Topo - Rolagem();
    for (int z : ZonasAtivas(l)) {
        TRetangulo r;
        // Rectangles are at the current scroll; zones a row cannot draw are left out.
        if (RetanguloZona(linha, z, topo, r)) zonas.push_back({z, r.ParaQRect()});
    }
    std::vector<QRect> retangulos;
    for (const TZonaLinha& z : zonas)
        retangulos.push_back(z.R);
    std::vector<TZonaLinha> ordem;
    // OrdemDeLeitura gives the zones in reading order of their rectangles.
    for (int i : OrdemDeLeitura(retangulos))
        ordem.push_back(zonas[static_cast<size_t>(i)]);
    return ordem;
}

void TListaIfood::AcionarZona(int linha, int zona) {
    if (!FPagina || linha < 0 || linha >= static_cast<int>(FLinhas.size())) return;
    const std::vector<int> ativas = ZonasAtivas(FLinhas[static_cast<size_t>(linha)]);
    // Same checks as a press, for a zone named directly: it must be active for the row and not a
    // switch being sent.
    if (std::find(ativas.begin(), ativas.end(), zona) == ativas.end()) return;
    if (ChaveEmEnvio(linha, zona)) return;
    FPagina->ClicarZona(linha, zona);
}

void TListaIfood::mouseMoveEvent(QMouseEvent* evento) {
    const int x = evento->position().toPoint().x(), y = evento->position().toPoint().y();
    if (FArrastando) {
        int altura = 0, topo = 0;
        if (Polegar(altura, topo)) {
            const int hc = height();
            // Moves content so the thumb follows the pointer. Example: with the numbers above,
            // dragging 30 px adds 30·1200/302 ≈ 119 to the offset taken at the press.
            DefinirRolagem(FArrasteRolagem +
                           ArredondarListaIf(double(y - FArrasteY) * (FAlturaTotal - hc) /
                                             std::max(hc - altura, 1)));
        }
        return;
    }
    int linha = -1, zona = 0;
    AcharZona(x, y, linha, zona);
    // Nothing changes while the pointer stays on the same row and zone, so no repaint.
    if (linha == LinhaSobMouse() && zona == ZonaSobMouse()) return;
    DefinirSobMouse(linha, zona);
    if (zona != 0)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
    update();
}

void TListaIfood::mouseReleaseEvent(QMouseEvent* evento) {
    if (evento->button() == Qt::LeftButton) FArrastando = false;
}

void TListaIfood::leaveEvent(QEvent*) {
    DefinirSobMouse(-1, 0);
    unsetCursor();
    update();
}

void TListaIfood::wheelEvent(QWheelEvent* evento) {
    // Integer division counts whole notches only: each 120 of wheel angle scrolls 72 px, so 240
    // away from the user scrolls up 144, and a delta under 120 scrolls nothing.
    DefinirRolagem(Rolagem() - evento->angleDelta().y() / 120 * 72);
    evento->accept();
}

}  // namespace ov
