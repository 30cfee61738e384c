/*
 * Drives the store and item screens for the second delivery platform over one background job slot
 * (FTrabalho). Ativar first asks the site for a summary to learn whether the store is connected.
 * TratarResultado then chains the store read and, if the items are not loaded yet, the item read.
 * Each finished job returns through AoVerificarTrabalho to TratarResultado, which dispatches on
 * its Tipo. MontarLista99 and Colunas99 compute row tops, category cards and columns into the
 * panel's vectors, and TLista99 reads them to paint and hit-test. When FoodExtraEnviaAcoes is
 * false nothing is sent, and each action changes the local state directly.
 */
#include "food/upainel99.h"

#include "core/uapi.h"
#include "core/uentregatrabalho.h"
#include "core/ujson.h"
#include "core/unumeros.h"
#include "core/utexto.h"
#include "food/utabelafood.h"
#include "widgets/ucontroles.h"
#include "widgets/udesenho.h"
#include "widgets/udialogo.h"
#include "widgets/upainellateral.h"
#include "widgets/upaleta.h"
#include "widgets/upintores.h"
#include "widgets/uraio.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <memory>

namespace ov {

namespace upainel99 {

// These are the Tipo values that TratarResultado switches on to route each finished job.
constexpr int kTipoResumo99 = 21;
constexpr int kTipoLoja99 = 22;
constexpr int kTipoMudarLoja99 = 23;
constexpr int kTipoItens99 = 24;
constexpr int kTipoPausarItem99 = 25;
// Shown when a start finds the single job slot busy.
const char* const kAguarde99 = "Aguarde: ainda falando com o 99…";
const char* const kCaminhoDelivery99 = "/api/pdv/delivery";

void CorRotulo99(QLabel* rotulo, const QColor& cor) {
    QPalette paleta = rotulo->palette();
    paleta.setColor(QPalette::WindowText, cor);
    rotulo->setPalette(paleta);
}

// Every button is made 104x38 at the origin; Reajustar sets its real place and size. The TPainel*
// argument of the click is ignored.
TBotaoHover* BotaoAzul99(QWidget* pai, const QString& texto, std::function<void()> aoClicar) {
    TBotaoHover* b = CriarBotao(pai, 0, 0, 104, 38, texto, CorRGB(paleta::Azul), Qt::white,
                                [aoClicar = std::move(aoClicar)](TPainel*) { aoClicar(); });
    b->setFont(FonteKit(14, 0));
    return b;
}

}  // namespace upainel99

// --- rules --------------------------------------------------------------------------------------

QString TextoSituacaoLoja99(std::string_view situacao) {
    // Any other value, including the empty one that a failed store read passes, gives the
    // unknown-state text.
    if (situacao == "aberta") return QStringLiteral("Loja aberta, recebendo pedidos");
    if (situacao == "pausada") return QStringLiteral("Loja pausada");
    if (situacao == "fechada") return QStringLiteral("Loja fechada");
    if (situacao == "desconectada")
        return QStringLiteral("Loja desconectada: abra o app do 99 num aparelho da loja");
    return QStringLiteral("Situação da loja desconhecida");
}

// Only paused or closed offers reopening; open, disconnected and unknown do not.
bool PodeReabrirLoja99(std::string_view situacao) {
    return situacao == "pausada" || situacao == "fechada";
}

// itens is emptied first, so an unparsable response leaves an empty list. Only a response that is
// not a JSON object returns false.
bool LerItens99(std::string_view resposta, std::vector<TItem99>& itens) {
    itens.clear();
    TDocumentoJson documento;
    if (!documento.Analisar(resposta) || !documento.EhObjeto()) return false;
    TListaElementosJson lista;
    // A missing item list is not an error: the store simply has no items.
    if (!LerListaJson(documento.Raiz(), "itens", lista)) return true;
    itens.reserve(lista.size());
    for (TElementoJson e : lista) {
        TItem99 i;
        // A non-object element still adds an item, with default fields.
        if (e.is_object()) {
            i.produtoId = LerTextoJsonFoodExtra(e, "produtoId");
            i.nome = LerTextoJsonFoodExtra(e, "nome");
            i.preco = LerNumeroJson(e, "preco");
            i.pausado = LerLogicoJson(e, "pausado");
            i.semEstoque = LerLogicoJson(e, "semEstoque");
            i.no99 = LerTextoJsonFoodExtra(e, "no99");
            i.aguardandoEnvio = LerLogicoJson(e, "aguardandoEnvio");
            i.categoria = LerTextoJsonFoodExtra(e, "categoria");
            i.codigo = LerTextoJsonFoodExtra(e, "codigo");
        }
        // Items without a category are grouped under "Outros", so every visible item falls in some
        // card.
        if (i.categoria.empty()) i.categoria = "Outros";
        itens.push_back(std::move(i));
    }
    return true;
}

// Lays out the visible rows top-down. A card starts whenever an item's category differs from the
// previous visible item's, so an unsorted list can split one category into two cards. Each card
// after the first is preceded by a 16 px gap and opens with a 58 px header. Example with
// alturaItem 80 and items A, A, B: the A card spans 0–218 with rows at 58 and 138, the B card
// starts at 234 with its row at 292 and ends at 372, and 380 is returned.
int MontarLista99(const std::vector<std::string>& chaves, const std::vector<TItem99>& itens,
                  std::string_view busca, std::vector<int>& visiveis, std::vector<int>& topos,
                  std::vector<TBloco99>& blocos, int alturaItem) {
    visiveis.clear();
    topos.clear();
    blocos.clear();
    int y = 0;
    for (std::size_t i = 0; i < itens.size(); ++i) {
        // While searching, an item without a key (chaves shorter than itens) is hidden as well.
        if (!busca.empty() && (i >= chaves.size() || chaves[i].find(busca) == std::string::npos))
            continue;
        const TItem99& item = itens[i];
        // The comparison is against the last visible item, so a search that hides the items
        // between two runs of one category merges them into one card.
        if (visiveis.empty() ||
            item.categoria != itens[static_cast<std::size_t>(visiveis.back())].categoria) {
            if (!blocos.empty()) {
                blocos.back().fim = y;
                y += 16;
            }
            blocos.push_back({item.categoria, 0, y, 0});
            y += 58;
        }
        visiveis.push_back(static_cast<int>(i));
        topos.push_back(y);
        ++blocos.back().qtd;
        y += alturaItem;
    }
    if (!blocos.empty()) blocos.back().fim = y;
    return y + 8;
}

// --- the list -----------------------------------------------------------------------------------

QString CodigoItem99(const TItem99& item) {
    return item.codigo.empty() ? QString()
                               : QStringLiteral("Código PDV: ") + ParaQString(item.codigo);
}

// "nunca" is checked first, so an item never sent reads that way even while it waits for sending.
QString OrigemItem99(const TItem99& item) {
    if (item.no99 == "nunca") return QStringLiteral("Ainda não enviado ao 99");
    if (item.aguardandoEnvio) return QStringLiteral("Aguardando envio ao 99");
    return QStringLiteral("Preço da Vovoru Ridi");
}

// This is also the text measured in AplicarFiltro, so the widest measure matches what a one-line
// row paints.
QString SegundaLinhaItem99(const TItem99& item) {
    const QString codigo = CodigoItem99(item);
    return codigo.isEmpty() ? OrigemItem99(item)
                            : codigo + QStringLiteral("   ·   ") + OrigemItem99(item);
}

// Wide, the pill, the switch and the price stand in a row after the texts, which keep at least
// 200 px. The price ends 34 px from the edge either way, as the iFood list's does. Stacked, the
// switch's drawing ends where the price does (34 px from the edge, the last 18 being the scroll
// thumb's), the pill 8 px before it.
TColunas99 Colunas99(int largura, int larguraTexto) {
    // Example wide: w 900 and text 300 give 568 ≥ 300, so the pill is at 596, the switch at 698,
    // the texts end at 584 and the price starts at 756. Example stacked: w 500 gives switch 426,
    // pill 330, texts ending at 320 and price from 356. A text of 320 then exceeds 304 and takes
    // two lines.
    const int w = largura;
    TColunas99 c;
    if (w - 332 >= std::max(200, larguraTexto)) {
        c.Pilula = w - 304;
        c.Chave = w - 202;
        c.FimNome = c.FimTexto = w - 316;
        c.PrecoEsquerda = w - 144;
        return c;
    }
    c.Empilhada = true;
    c.Chave = w - 74;
    c.Pilula = c.Chave - 4 - 92;
    c.FimTexto = c.Pilula - 10;
    c.PrecoEsquerda = w - 144;
    c.FimNome = c.PrecoEsquerda - 8;  // PintarItem lets a name run up to its price's own text
    c.TopoPreco = 4;
    // Texts start at x 16, so the second line must fit between 16 and FimTexto.
    c.TextoEmDuas = larguraTexto > c.FimTexto - 16;
    if (c.TextoEmDuas) {
        c.Altura = kAlturaItem99DuasLinhas;
        c.TopoChave = 42;
        c.TopoPilula = 41;
    } else {
        c.TopoChave = 34;
        c.TopoPilula = 33;
    }
    return c;
}

// The mouse wheel scrolls 128 px per step. Row kind 0 is painted by PintarItem, and its hit test
// reports zone 1 only inside the switch's area.
TLista99::TLista99(QWidget* pai, TPainel99& painel) : TListaLinhas(pai), FPainel(painel) {
    PassoRoda = 128;
    DefinirPintor(0, std::make_shared<TPintorLinhaFuncao>(
                         [this](QPainter& p, const TLinhaPintada& l) { PintarItem(p, l); },
                         [this](const TLinhaPintada& l, const QPoint& ponto) {
                             return AreaChave(l.Linha).contains(ponto) ? 1 : 0;
                         }));
    // The zone argument is ignored; PausarItem99 checks the row index itself.
    AoClicarZona = [this](int linha, int) { FPainel.PausarItem99(linha); };
}

// Rows are the items passing the search, not all items.
int TLista99::QuantidadeLinhas() const {
    return static_cast<int>(FPainel.Visiveis.size());
}

// Tops include the card headers and gaps. The index is not checked, so linha must stay below
// QuantidadeLinhas.
int TLista99::TopoLinha(int linha) const {
    return FPainel.Topos[static_cast<std::size_t>(linha)];
}

// Every row has the same height; only the width can change it, through Colunas.
int TLista99::AlturaDaLinha(int) const {
    return FPainel.AlturaItem;
}

int TLista99::AlturaConteudo() const {
    return FPainel.AlturaConteudo;
}

// The switch is drawn at Chave + 4, so this 44 px area has a 4 px margin on its left. It reaches 4
// px above and 24 px below the switch top, in widget coordinates after scrolling.
QRect TLista99::AreaChave(int linha) const {
    const int t = FPainel.Topos[static_cast<std::size_t>(linha)] - Rolagem();
    const TColunas99 c = FPainel.Colunas();
    return TRetangulo{c.Chave, t + c.TopoChave - 4, c.Chave + 44, t + c.TopoChave + 24}.ParaQRect();
}

void TLista99::PintarFundo(QPainter& p) {
    // e keeps the last 18 px free for the scroll thumb.
    const int w = width(), h = height(), e = w - 18;
    p.setRenderHint(QPainter::Antialiasing, true);
    // The section cards in view, from the first not ending above the top; the items go over
    // them.
    const std::vector<TBloco99>& blocos = FPainel.Blocos;
    // partition_point needs the cards ordered by their end, which MontarLista99 gives since it
    // builds them top to bottom.
    const auto primeiroBloco = std::partition_point(
        blocos.begin(), blocos.end(), [this](const TBloco99& b) { return b.fim <= Rolagem(); });
    for (auto bloco = primeiroBloco; bloco != blocos.end(); ++bloco) {
        const TBloco99& b = *bloco;
        const int topo = b.topo - Rolagem(), fim = b.fim - Rolagem();
        // Every later card starts lower, so none of them is in view either.
        if (topo >= h) break;
        if (fim <= 0) continue;
        DesenharRetanguloArredondado(p, {0, topo, e, fim}, 16, Qt::white, CorRGB(paleta::BordaAzul),
                                     1);
        // The header band is rounded at all corners; the white fill from 58 to 73 covers its lower
        // rounding, so the band ends square at the line on 57.
        DesenharRetanguloArredondado(p, {1, topo + 1, e - 1, topo + 72}, 15,
                                     CorRGB(paleta::AzulPalido), clNone, 0);
        p.fillRect(TRetangulo{1, topo + 58, e - 1, topo + 73}.ParaQRect(), Qt::white);
        p.setPen(CorRGB(paleta::BordaAzul));
        p.drawLine(1, topo + 57, e - 1, topo + 57);
        UsarFonte(p, 16, 2, Qt::black);
        const QString nome = ParaQString(b.nome);
        const int largura = LarguraTexto(p, nome);
        EscreverTextoAlinhado(p, {18, topo, std::min(largura + 26, e - 120), topo + 58}, nome,
                              TAlinhamento::Esquerda, true);
        UsarFonte(p, 12, 0, CorRGB(paleta::TextoSuave));
        // The count follows the name but is capped, so a long name cannot push it off the card.
        const int x = std::min(largura, e - 140) + 36;
        EscreverTextoAlinhado(p, {x, topo, x + 120, topo + 58},
                              b.qtd == 1 ? QStringLiteral("1 item")
                                         : QString::number(b.qtd) + QStringLiteral(" itens"),
                              TAlinhamento::Esquerda, false);
    }
    const int n = static_cast<int>(FPainel.Visiveis.size());
    // The empty note shows both for an empty list and for a search that matches nothing.
    if (n == 0) {
        UsarFonte(p, 13, 0, CorRGB(paleta::TextoSuave));
        EscreverTextoAlinhado(p, {18, 10 - Rolagem(), e - 16, 40 - Rolagem()},
                              QStringLiteral("Nenhum item nesta lista."), TAlinhamento::Esquerda,
                              false);
    }
}

void TLista99::PintarFrente(QPainter& p) {
    DesenharRolagemFoodExtra(p, width(), height(), Rolagem(), FPainel.AlturaConteudo);
}

void TLista99::PintarItem(QPainter& p, const TLinhaPintada& l) const {
    const int w = width(), e = w - 18;
    const int k = l.Linha;
    const int t = l.Topo;
    const TItem99& item = FPainel.Itens[static_cast<std::size_t>(FPainel.Visiveis[k])];
    // A separator is drawn only between rows of the same card: the first row of a card sits 58 px
    // below its header, not right after another row.
    if (k > 0 && FPainel.Topos[static_cast<std::size_t>(k - 1)] + FPainel.AlturaItem ==
                     FPainel.Topos[static_cast<std::size_t>(k)]) {
        p.setPen(CorRGB(paleta::LinhaAzul));
        p.drawLine(1, t, e - 1, t);
    }
    const TColunas99 colunas = FPainel.Colunas();
    const QString preco = ParaQString(FormatarReais(item.preco));
    UsarFonte(p, 17, 2, Qt::black);
    // Stacked, the name runs up to its own price's text.
    const int fimNome = colunas.Empilhada
                            ? std::max(colunas.FimNome, w - 34 - LarguraTexto(p, preco) - 12)
                            : colunas.FimNome;
    EscreverTextoAlinhado(p, {16, t + 6, fimNome, t + 32}, ParaQString(item.nome),
                          TAlinhamento::Esquerda, true);
    UsarFonte(p, 13, 0, CorRGB(paleta::TextoSuave));
    // Two lines are used only when there is a code; without one, the origin alone fits on the
    // first line.
    if (colunas.TextoEmDuas && !item.codigo.empty()) {
        EscreverTextoAlinhado(p, {16, t + 34, colunas.FimTexto, t + 52}, CodigoItem99(item),
                              TAlinhamento::Esquerda, true);
        EscreverTextoAlinhado(p, {16, t + 52, colunas.FimTexto, t + 70}, OrigemItem99(item),
                              TAlinhamento::Esquerda, true);
    } else {
        EscreverTextoAlinhado(p, {16, t + 34, colunas.FimTexto, t + 54}, SegundaLinhaItem99(item),
                              TAlinhamento::Esquerda, true);
    }
    const TRetangulo rPilula{colunas.Pilula, t + colunas.TopoPilula, colunas.Pilula + 92,
                             t + colunas.TopoPilula + 22};
    // Paused wins over out of stock.
    if (item.pausado)
        DesenharPilulaFoodExtra(p, rPilula, QStringLiteral("Pausado"),
                                CorRGB(paleta::FundoVermelho), CorRGB(paleta::Vermelho), 11, true);
    else if (item.semEstoque)
        DesenharPilulaFoodExtra(p, rPilula, QStringLiteral("Sem estoque"),
                                CorRGB(paleta::LinhaAzul), CorRGB(paleta::TextoSuave), 11, true);
    else
        DesenharPilulaFoodExtra(p, rPilula, QStringLiteral("Disponível"),
                                CorRGB(paleta::FundoVerde), CorRGB(paleta::VerdeEscuro), 11, true);
    // The switch is on for an item that is not paused. It is highlighted while the mouse is over
    // this row's zone 1, and disabled while the item's request is being sent.
    DesenharChaveLigaDesliga(p, colunas.Chave + 4, t + colunas.TopoChave, !item.pausado,
                             k == LinhaSobMouse() && ZonaSobMouse() == 1, !item.enviando,
                             Qt::white);
    UsarFonte(p, 17, 2, Qt::black);
    EscreverTextoAlinhado(
        p, {colunas.PrecoEsquerda, t + colunas.TopoPreco, w - 34, t + colunas.TopoPreco + 30},
        preco, TAlinhamento::Direita, false);
}

// --- the panel ----------------------------------------------------------------------------------

TPainel99::TPainel99(QWidget* pai) : TPainelFoodProvisorio(pai) {
    using namespace upainel99;
    // Confirmar is a member callable; PausarLoja99 asks through it.
    Confirmar = [](const QString& titulo, const QString& texto, const QString& ok,
                   const QString& cancelar) { return ov::Confirmar(titulo, texto, ok, cancelar); };
    CaixaLoja = CriarPainelFoodExtra(this, this, CorRGB(paleta::AzulPalido));
    CaixaLoja->Tag = 16;
    TituloLoja = CriarRotuloFoodExtra(this, CaixaLoja, 20, 16, 300, 24, 16, true, Qt::black);
    TituloLoja->setText(QStringLiteral("Loja no 99Food"));
    BotaoAtualizar =
        BotaoAzul99(CaixaLoja, QStringLiteral("Atualizar"), [this] { AtualizarLoja99(); });
    LinhaEstado =
        CriarRotuloFoodExtra(this, CaixaLoja, 20, 52, 300, 24, 15, true, CorRGB(paleta::Azul));
    LinhaEstado->setWordWrap(false);
    LegendaPausa = CriarRotuloFoodExtra(this, CaixaLoja, 20, 84, 300, 18, 13, false,
                                        CorRGB(paleta::TextoSuave));
    LegendaPausa->setWordWrap(false);
    LegendaPausa->setText(QStringLiteral("Pausar a loja no 99Food por:"));
    // Each button sends its value from kValoresPausa at the same index; PausarLoja99 treats a
    // value that is not above zero as the rest of the day.
    static const char* const kLegendasPausa[4] = {"10 min", "20 min", "30 min", "Pausar o dia"};
    for (int i = 0; i < 4; ++i) {
        const int valor = kValoresPausa[i];
        BotoesPausa[i] = BotaoAzul99(CaixaLoja, QString::fromUtf8(kLegendasPausa[i]),
                                     [this, valor] { PausarLoja99(valor); });
    }
    BotaoReabrir =
        BotaoAzul99(CaixaLoja, QStringLiteral("Reabrir a loja"), [this] { ReabrirLoja99(); });
    BotaoReabrir->hide();  // until the store is read paused or closed
    LinhaResultado =
        CriarRotuloFoodExtra(this, CaixaLoja, 20, 188, 300, 40, 12, true, CorRGB(paleta::Verde));
    CaixaItens = CriarPainelFoodExtra(this, this, Qt::white);
    LinhaItens = CriarRotuloFoodExtra(this, CaixaItens, 4, 10, 300, 20, 12, false,
                                      CorRGB(paleta::TextoSuave));
    LinhaItens->setWordWrap(false);
    CampoBusca = CriarCampo(CaixaItens, 0, 0, 260, false);
    DefinirDicaBusca(CampoBusca, QStringLiteral("Buscar item"));
    // Every keystroke rebuilds the rows and scrolls back to the top.
    connect(CampoBusca, &QLineEdit::textChanged, this, [this] { AplicarFiltro(); });
    Lista = new TLista99(CaixaItens, *this);
    Nota = CriarRotuloFoodExtra(this, this, 32, 24, 600, 80, 14, false, CorRGB(paleta::TextoSuave));
    // AoVerificarTrabalho is tied to FTrabalho here; it collects each finished job for
    // TratarResultado.
    EntregarNaInterface(FTrabalho, this, [this] { AoVerificarTrabalho(); });
    // Everything stays hidden until AplicarVisibilidade decides by connection and view.
    CaixaLoja->hide();
    CaixaItens->hide();
    Nota->hide();
}

TPainel99::~TPainel99() {
    // A request already sent runs to its end; its result is dropped with the panel.
    FTrabalho.Esperar();
}

void TPainel99::paintEvent(QPaintEvent* evento) {
    TPainel::paintEvent(evento);
}

// The search field's radius goes on its parent, the frame that Reajustar positions.
void TPainel99::AplicarRaios() {
    DefinirRaio(CaixaLoja, 16);
    DefinirRaio(BotaoAtualizar, 18);
    for (TBotaoHover* b : BotoesPausa)
        DefinirRaio(b, 19);
    DefinirRaio(BotaoReabrir, 20);
    DefinirRaio(CampoBusca->parentWidget(), 19);
}

// a is the panel width; 32 px margins on each side leave w, and below 200 nothing is laid out.
// Example: m 620 gives 600 ≥ 516, so "Pausar o dia" joins the first row. With no result and the
// reopen button hidden, the box is 192 + 14 − 46 = 160 high. At m 500 the day button drops to the
// second row, with reopen beside it at x 192.
void TPainel99::Reajustar(int a) {
    const int w = a - 64;
    if (w < 200) return;
    const int m = std::min(w, 620);
    // The result line under the buttons takes its room only while it says something.
    const bool comResultado = !LinhaResultado->text().isEmpty();
    // The minute buttons sit under their caption, 14 px lower than the state line alone
    // would leave them.
    constexpr int d = 14;
    // "Pausar o dia" follows the minute buttons on their row where the box has room for it;
    // "Reabrir" then takes the second row alone, which closes up while it is hidden.
    const bool diaNaLinha = m - 20 >= 20 + 112 * 3 + 160;
    const int recolhe = diaNaLinha && BotaoReabrir->isHidden() ? 46 : 0;
    CaixaLoja->setGeometry(32, 12, m, (comResultado ? 236 : 192) + d - recolhe);
    LinhaResultado->setVisible(comResultado);
    TituloLoja->setGeometry(20, 16, m - 160, 24);
    BotaoAtualizar->setGeometry(m - 130, 14, 110, 36);
    LinhaEstado->setGeometry(20, 52, m - 40, 24);
    LegendaPausa->setGeometry(20, 84, m - 40, 18);
    for (int i = 0; i < 3; ++i)
        BotoesPausa[i]->setGeometry(20 + 112 * i, 92 + d, 104, 38);
    if (diaNaLinha) {
        BotoesPausa[3]->setGeometry(20 + 112 * 3, 92 + d, 160, 38);
        BotaoReabrir->setGeometry(20, 137 + d, 160, 40);
    } else {
        BotoesPausa[3]->setGeometry(20, 138 + d, 160, 38);
        BotaoReabrir->setGeometry(192, 137 + d, 160, 40);
    }
    LinhaResultado->setGeometry(20, 188 + d - recolhe, m - 40, 40);
    const int alturaItens = std::max(200, height() - 16);
    CaixaItens->setGeometry(32, 4, w, alturaItens);
    // Beside a drawer the search goes below the count line, over the width that shows.
    const int v = LarguraVisivel > 0 ? std::clamp(LarguraVisivel - 64, 200, w) : w;
    const bool empilhado = v < 560;
    const int larguraBusca = empilhado ? v : 260;
    LinhaItens->setGeometry(4, 10, empilhado ? v - 8 : v - 280, 20);
    CampoBusca->parentWidget()->setGeometry(v - larguraBusca, empilhado ? 36 : 0, larguraBusca, 38);
    CampoBusca->setGeometry(12, 9, larguraBusca - 24, 22);
    const int topoLista = empilhado ? 86 : 50;
    Lista->setGeometry(0, topoLista, w, std::max(80, alturaItens - topoLista));
    // A width that changes the rows' height lays the list out again where it was.
    if (Colunas().Altura != AlturaItem) MontarLinhas(Lista->Rolagem());
    const int larguraNota = std::min(w, 760);
    // The note's height follows its wrapped text at the chosen width, at least 80.
    Nota->setGeometry(32, 24, larguraNota, std::max(80, Nota->heightForWidth(larguraNota)));
    if (Estilizado) AplicarRaios();
}

// View 1 is the store box and view 0 the item list; the note shows only while the store is not
// connected.
void TPainel99::AplicarVisibilidade() {
    CaixaLoja->setVisible(Conectado && Vista == 1);
    CaixaItens->setVisible(Conectado && Vista == 0);
    Nota->setVisible(!Conectado);
    Nota->setText(QStringLiteral(
        "Esta loja ainda não está ligada ao 99Food. Quem conecta é o site: Empresa → Integrações "
        "→ 99Food. Os preços do 99 já podem ser acertados na Vovoru Ridi."));
}

// The sample items load once; AtualizarLoja99 clears ItensCarregados so that they load again.
// Clearing FChaves makes AplicarFiltro rebuild the keys.
void TPainel99::MostrarDemo() {
    Conectado = true;
    ResumoLido = true;
    AplicarVisibilidade();
    // The sample store keeps the shop's hours: closed outside them.
    MostrarSituacaoLoja(LojaDeExemploNoHorario() ? "aberta" : "fechada");
    if (!ItensCarregados) {
        Itens = ItensDemo99();
        ItensCarregados = true;
        FChaves.clear();
        AplicarFiltro();
    }
}

// Styling is applied once. The summary is read once: its result sets ResumoLido and calls Ativar
// again, which then takes the shorter branch. If the slot is busy the start fails silently, and
// the next Ativar tries again.
void TPainel99::Ativar() {
    if (!Estilizado) {
        Estilizado = true;
        ReaplicarEstilos(this);
    }
    Reajustar(width());
    if (!FoodExtraEnviaAcoes()) {
        MostrarDemo();
        return;
    }
    if (ResumoLido) {
        AplicarVisibilidade();
        if (Conectado) CarregarLoja();
        return;
    }
    IniciarTrabalho(upainel99::kTipoResumo99, "/api/pdv/ifood", std::string(),
                    R"({"acao":"resumo"})");
}

// One job at a time: false, with nothing queued, while FTrabalho is busy. mensagem travels with
// the job and comes back in the result.
bool TPainel99::IniciarTrabalho(int tipo, const std::string& caminho, const std::string& mensagem,
                                const std::string& corpo) {
    if (FTrabalho.Ocupada()) return false;
    auto trabalho = std::make_unique<TTrabSite>();
    trabalho->Caminho = caminho;
    trabalho->Corpo = corpo;
    trabalho->Mensagem = mensagem;
    trabalho->Tipo = tipo;
    return FTrabalho.Iniciar(std::move(trabalho));
}

void TPainel99::CarregarLoja() {
    // "Vendo…" is shown only when the read really started.
    if (IniciarTrabalho(upainel99::kTipoLoja99, upainel99::kCaminhoDelivery99, std::string(),
                        R"({"acao":"loja99"})"))
        LinhaEstado->setText(QStringLiteral("Vendo…"));
}

void TPainel99::CarregarItens() {
    if (IniciarTrabalho(upainel99::kTipoItens99, upainel99::kCaminhoDelivery99, std::string(),
                        R"({"acao":"itens99"})"))
        LinhaItens->setText(QStringLiteral("Lendo os itens do 99…"));
}

// The store box's height depends on whether the result line is empty, so the layout is redone only
// when that changes.
void TPainel99::MostrarResultado(const QString& texto, bool erro) {
    upainel99::CorRotulo99(LinhaResultado, erro ? CorRGB(paleta::Vermelho) : CorRGB(paleta::Verde));
    const bool mudou = LinhaResultado->text().isEmpty() != texto.isEmpty();
    LinhaResultado->setText(texto);
    if (mudou) Reajustar(width());
}

// The confirmation is asked even in demo mode, which then just shows the store as paused.
void TPainel99::PausarLoja99(int minutos) {
    const QString d = minutos > 0 ? QStringLiteral("por %1 minutos").arg(minutos)
                                  : QStringLiteral("pelo resto do dia");
    if (!Confirmar(QStringLiteral("Pausar no 99"),
                   QStringLiteral("Pausar a loja no 99Food ") + d +
                       QStringLiteral("? Ela para de receber pedidos."),
                   QStringLiteral("Pausar"), QStringLiteral("Voltar")))
        return;
    if (!FoodExtraEnviaAcoes()) {
        MostrarSituacaoLoja("pausada");
        return;
    }
    // A value that is not above zero becomes "dia", the rest of the day.
    const std::string tempo = minutos > 0 ? std::to_string(minutos) : "dia";
    const std::string corpo = R"({"acao":"mudar_loja99","acaoLoja":"pausar","tempo":")" + tempo +
                              R"(","motivo":"equipe"})";
    if (IniciarTrabalho(upainel99::kTipoMudarLoja99, upainel99::kCaminhoDelivery99, std::string(),
                        corpo))
        MostrarResultado(QStringLiteral("Enviando a pausa…"), false);
    else
        MostrarResultado(QString::fromUtf8(upainel99::kAguarde99), true);
}

// Reopening asks no confirmation. In demo mode it only shows the store as open.
void TPainel99::ReabrirLoja99() {
    if (!FoodExtraEnviaAcoes()) {
        MostrarSituacaoLoja("aberta");
        return;
    }
    if (IniciarTrabalho(upainel99::kTipoMudarLoja99, upainel99::kCaminhoDelivery99, std::string(),
                        R"({"acao":"mudar_loja99","acaoLoja":"reabrir"})"))
        MostrarResultado(QStringLiteral("Enviando a reabertura…"), false);
    else
        MostrarResultado(QString::fromUtf8(upainel99::kAguarde99), true);
}

void TPainel99::MostrarSituacaoLoja(const std::string& situacao) {
    SituacaoLoja = situacao;
    LinhaEstado->setText(TextoSituacaoLoja99(situacao));
    const bool reabrir = PodeReabrirLoja99(situacao);
    // Reajustar runs only when the reopen button's visibility actually changes.
    if (reabrir == BotaoReabrir->isHidden()) {
        BotaoReabrir->setVisible(reabrir);
        Reajustar(width());  // the buttons' second row opens or closes up
    }
}

void TPainel99::AtualizarLoja99() {
    // Clearing this makes the store result go on to reload the items (see TratarResultado); in
    // demo mode MostrarDemo reloads the samples.
    ItensCarregados = false;
    MostrarResultado(QString(), false);
    // Demo mode never sends: the demo store is shown again.
    if (!FoodExtraEnviaAcoes()) {
        MostrarDemo();
        return;
    }
    if (Conectado) CarregarLoja();
}

// linha is a visible row, mapped to its index in Itens. That index goes in the job's message, so
// the result finds its item even if the search changed meanwhile.
void TPainel99::PausarItem99(int linha) {
    if (linha < 0 || linha >= static_cast<int>(Visiveis.size())) return;
    const int indice = Visiveis[static_cast<std::size_t>(linha)];
    TItem99& item = Itens[static_cast<std::size_t>(indice)];
    // An item already being sent ignores further clicks until its result arrives.
    if (item.enviando) return;
    if (!FoodExtraEnviaAcoes()) {
        item.pausado = !item.pausado;
        Lista->update();
        return;
    }
    // The request asks for the opposite of the current state. pausado itself flips only on a
    // successful result.
    const std::string corpo = R"({"acao":"pausar99","produtoId":)" +
                              FormatarTextoJson(item.produtoId) + R"(,"pausar":)" +
                              (item.pausado ? "false" : "true") + "}";
    if (IniciarTrabalho(upainel99::kTipoPausarItem99, upainel99::kCaminhoDelivery99,
                        std::to_string(indice), corpo)) {
        item.enviando = true;
        Lista->update();
    } else {
        LinhaItens->setText(QString::fromUtf8(upainel99::kAguarde99));
    }
}

// Keys are rebuilt when their count differs from the items'; callers clear FChaves after loading a
// new list, since a list of the same size may hold other names.
void TPainel99::AplicarFiltro() {
    if (FChaves.size() != Itens.size()) {
        FChaves.clear();
        FChaves.reserve(Itens.size());
        for (const TItem99& i : Itens)
            FChaves.push_back(ChaveMinusculaFood(i.nome));
    }
    // The widest line under a name, over every item, so that a search does not change the
    // rows' form.
    const QFontMetrics metricas(FonteKit(13, 0), Lista);
    // The widest second line over every item, not only the visible ones.
    LarguraTexto = 0;
    for (const TItem99& i : Itens)
        LarguraTexto = std::max(LarguraTexto, metricas.horizontalAdvance(SegundaLinhaItem99(i)));
    MontarLinhas(0);
}

TColunas99 TPainel99::Colunas() const {
    return Colunas99(Lista->width(), LarguraTexto);
}

void TPainel99::MontarLinhas(int rolagem) {
    // The search is trimmed and lowercased with the same function as the keys, so the substring
    // match compares like with like.
    const std::string busca = ChaveMinusculaFood(Aparar(ParaUtf8(CampoBusca->text())));
    AlturaItem = Colunas().Altura;
    AlturaConteudo = MontarLista99(FChaves, Itens, busca, Visiveis, Topos, Blocos, AlturaItem);
    Lista->EsquecerPonteiro();
    Lista->DefinirRolagem(rolagem);
    Lista->update();
}

void TPainel99::AoVerificarTrabalho() {
    FTrabalho.Colher([this](TTrabSite& trabalho) { TratarResultado(trabalho); });
}

// raiz is a null element whenever the job failed or the response is not a JSON object. The reads
// then run on it without a separate check.
void TPainel99::TratarResultado(TTrabSite& t) {
    using namespace upainel99;
    TDocumentoJson documento;
    const bool lido = t.Ok && documento.Analisar(t.Resposta) && documento.EhObjeto();
    const TElementoJson raiz = lido ? documento.Raiz() : ElementoNuloJson();
    switch (t.Tipo) {
        case kTipoResumo99:
            if (t.Ok) {
                Conectado = LerLogicoJson(raiz, "conectado99");
                ResumoLido = true;
                // Ativar now finds ResumoLido set and, if the store is connected, loads the store.
                Ativar();
            } else {
                Conectado = false;
                AplicarVisibilidade();
                Nota->setText(ParaQString(t.Erro));
            }
            return;
        case kTipoLoja99: {
            if (t.Ok) {
                TElementoJson loja;
                if (LerObjetoJson(raiz, "loja", loja))
                    MostrarSituacaoLoja(LerTextoJsonFoodExtra(loja, "situacao"));
            } else {
                // The state is not known: nothing to reopen is offered.
                MostrarSituacaoLoja(std::string());
                LinhaEstado->setText(ParaQString(t.Erro));
            }
            // The store read chains the item read until the items are loaded once.
            if (!ItensCarregados) CarregarItens();
            return;
        }
        case kTipoMudarLoja99:
            if (t.Ok)
                MostrarResultado(ParaQString(LerTextoJsonFoodExtra(raiz, "recado")), false);
            else
                MostrarResultado(ParaQString(t.Erro), true);
            // The store is read again after a pause or reopen, whether it succeeded or not, so the
            // state line and the reopen button follow the platform's answer.
            CarregarLoja();
            return;
        case kTipoItens99:
            if (t.Ok) {
                // The return value is not checked; a response that is not a JSON object leaves the
                // list empty.
                LerItens99(t.Resposta, Itens);
                FChaves.clear();
                ItensCarregados = true;
                LinhaItens->setText(
                    QStringLiteral("A chave pausa ou reativa no 99Food. O preço muda na Vovoru "
                                   "Ridi."));
                AplicarFiltro();
            } else {
                LinhaItens->setText(ParaQString(t.Erro));
            }
            return;
        case kTipoPausarItem99: {
            bool numero = false;
            // The message holds the index of Itens sent by PausarItem99. It is checked against the
            // current list, since a reload may have changed its size.
            const int indice = QString::fromStdString(t.Mensagem).toInt(&numero);
            if (numero && indice >= 0 && indice < static_cast<int>(Itens.size())) {
                TItem99& item = Itens[static_cast<std::size_t>(indice)];
                item.enviando = false;
                if (t.Ok) {
                    item.pausado = !item.pausado;
                    LinhaItens->setText(ParaQString(LerTextoJsonFoodExtra(raiz, "recado")));
                } else {
                    LinhaItens->setText(ParaQString(t.Erro));
                }
            }
            Lista->update();
            return;
        }
        default:
            return;
    }
}

}  // namespace ov
