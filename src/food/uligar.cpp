/*
 * Links each item of a delivery menu to a product in the system, through a panel with four tabs, a
 * filterable item list, a bar that links every exact match at once, and a product search box.
 * TPainelLigar owns the rows (Linhas), the indices of the rows shown (Visiveis), the search
 * results (Resultados) and one background job (FTrabalho). The two list widgets, TListaLigar and
 * TListaRes, only read that state through a reference to the panel and call back into it on
 * clicks. Every request goes through IniciarTrabalho, which refuses while a job runs;
 * AoVerificarTrabalho collects the finished job and its Tipo picks the handler, while its Mensagem
 * carries what that handler needs to match the answer to its request. After Linhas changes,
 * AplicarFiltro rebuilds Visiveis, the tab counts and the bar before repainting. When
 * FoodExtraEnviaAcoes is false, demo data is used and changes are applied locally.
 */
#include "food/uligar.h"

#include "core/uapi.h"
#include "core/uentregatrabalho.h"
#include "core/ujson.h"
#include "core/utexto.h"
#include "widgets/ucontroles.h"
#include "widgets/udialogo.h"
#include "widgets/upainellateral.h"
#include "widgets/upaleta.h"
#include "widgets/upintores.h"
#include "widgets/uraio.h"

#include <QFontMetrics>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace ov {

namespace uligar {

// Shown instead of starting a second request while one is still running.
constexpr const char* kAguardeLig = "Aguarde: ainda falando com o iFood…";
// Indexed like the aba argument of PassaNaAbaLig: 0 exact suggestions, 1 suggestions to check, 2
// rows already linked or created, 3 every row.
const char* const kNomesAbasLig[4] = {"Certos", "Pra conferir", "Feitos", "Todos"};

// Stored in TTrabSite::Tipo when a job starts; TratarResultado dispatches on it and ignores any
// other value.
enum TTipoTrabLig : int { tlLista = 1, tlUma = 2, tlTodas = 3, tlBusca = 4 };

QString AspasLig(const std::string& nome) {
    return QStringLiteral("“") + ParaQString(nome) + QStringLiteral("”");
}

// The button is made at the origin with a placeholder size; DisporTopo gives it its real geometry.
TBotaoHover* BotaoLig(QWidget* pai, const QString& legenda, int fonte,
                      std::function<void(TPainel*)> aoClicar) {
    TBotaoHover* b = CriarBotao(pai, 0, 0, 100, 34, legenda, CorRGB(paleta::Azul), Qt::white,
                                std::move(aoClicar));
    b->DefinirCor(CorRGB(paleta::Azul));
    b->setFont(FonteKit(fonte, 0));
    return b;
}

void CorRotuloLig(QLabel* rotulo, const QColor& cor) {
    QPalette paleta = rotulo->palette();
    paleta.setColor(QPalette::WindowText, cor);
    rotulo->setPalette(paleta);
}

// The line edit sits inside a frame that is its parent. The frame takes the outer box, at least 40
// px wide and always 38 high. The edit is placed 12 px in, keeps its own y and height, and is at
// least 16 px wide.
void PosicionarCampoLig(QLineEdit* campo, int x, int y, int largura, int caixa) {
    campo->parentWidget()->setGeometry(x, y, std::max(40, largura), 38);
    campo->setGeometry(12, campo->y(), std::max(16, caixa), campo->height());
}

// A member of a product object, read as TProdLig reads it.
TProdLig ProdutoDoMembroLig(const TElementoJson& objeto, std::string_view nome) {
    // A missing or non-object member gives a value-initialized TProdLig.
    TElementoJson valor;
    if (!LerObjetoJson(objeto, nome, valor)) return {};
    return LerProdLig(valor);
}

}  // namespace uligar

using namespace uligar;

// --- rules ------------------------------------------------------------------------------------

bool PassaNaAbaLig(const TLinhaLig& linha, int aba) {
    if (linha.peloCodigo) return false;
    // estado is 0 for an open row, 1 for a linked row and 2 for a row whose product was created
    // from the item; these are the values ExecutarAcao derives from actions 2, 3 and 4.
    switch (aba) {
        case 0:
            return linha.estado == 0 && linha.exata;
        case 1:
            return linha.estado == 0 && !linha.exata;
        case 2:
            return linha.estado == 1 || linha.estado == 2;
        default:
            return true;
    }
}

// Builds one object of the "escolhas" array. produtoId is sent only for estado 1 with an existing
// product, so estado 0 asks to unlink with produtoId null and novo false, and estado 2 asks for a
// new product with novo true. An empty image or EAN is sent as null rather than as an empty
// string.
std::string MontarEscolhaLig(const TLinhaLig& linha, int estado, const TProdLig& produto) {
    std::string s = "{\"nomeIfood\":" + FormatarTextoJson(linha.nomeIfood) +
                    ",\"itemId\":" + FormatarTextoJson(linha.itemId) + ",\"produtoId\":";
    s += estado == 1 && produto.existe ? FormatarTextoJson(produto.id) : "null";
    s += ",\"preco\":" + FormatarValorJson(linha.preco);
    s += ",\"imagem\":" +
         (linha.imagem.empty() ? std::string("null") : FormatarTextoJson(linha.imagem));
    s += ",\"categoria\":" + FormatarTextoJson(linha.categoria);
    s += ",\"ean\":" + (linha.ean.empty() ? std::string("null") : FormatarTextoJson(linha.ean));
    s += estado == 2 ? ",\"novo\":true}" : ",\"novo\":false}";
    return s;
}

// Buttons are placed right to left, starting 22 px from the right edge, 8 px apart and 34 px high,
// from 22 px below the row's top. Their order in the vector is the zone number minus one. For
// example, at width 800 an open row with a product gets Novo at 698–778, Ligar at 610–690 and
// Trocar at 502–602. A row that is saving or was created gets no buttons. Action 1 opens the
// search box, 2 links, 3 creates and 4 unlinks.
TBotoesLig MontarBotoesLig(const TLinhaLig& linha, int largura, int topo) {
    TBotoesLig botoes;
    if (linha.salvando || linha.estado == 2) return botoes;
    int x = largura - 22;
    const auto por = [&](int acao, int tamanho, const QString& legenda) {
        botoes.push_back({{x - tamanho, topo + 22, x, topo + 56}, acao, legenda});
        x -= tamanho + 8;
    };
    if (linha.estado == 1) {
        por(4, 100, QStringLiteral("Desligar"));
        por(1, 90, QStringLiteral("Trocar"));
        return botoes;
    }
    por(3, 80, QStringLiteral("Novo"));
    if (linha.produto.existe) por(2, 80, QStringLiteral("Ligar"));
    por(1, 100, linha.produto.existe ? QStringLiteral("Trocar") : QStringLiteral("Procurar"));
    return botoes;
}

// Action 1 returns an empty text, which makes the list hide any tooltip over the Procurar or
// Trocar button.
QString DicaAcaoLig(int acao) {
    switch (acao) {
        case 2:
            return QStringLiteral(
                "Ligar: usa o produto (o pedido do iFood baixa o estoque dele e o "
                "preço da Vovoru Ridi sobe sozinho). Cada clique já vale.");
        case 3:
            return QStringLiteral(
                "Novo: cadastra o produto a partir do item do iFood. Cada clique já vale.");
        case 4:
            return QStringLiteral("Desligar: tira a ligação. Cada clique já vale.");
        default:
            return QString();
    }
}

int ColunaProdutoLig(int largura) {
    // The product column starts at 38 % of a wide list. On a narrow one it starts early
    // enough to keep 260 px before the widest row of buttons (Procurar or Trocar, Ligar,
    // Novo), while the item column keeps 200 px of text.
    const int proporcional = std::max(260, (largura * 38 - 380) / 100);
    // The widest row's buttons (100 + 80 + 80), their 8 px gaps, the 22 px right margin and 14 px
    // of space before the text: 312 px in all.
    const int botoes = 22 + 100 + 8 + 80 + 8 + 80 + 14;
    // At width 1000: proportional gives max(260, 376) = 376, the limit gives 1000 − 312 − 260 =
    // 428, so the column starts at 376. At width 700: proportional gives 262, the limit falls
    // below 228 and is raised to 228, so it starts at 228.
    return std::min(proporcional, std::max(228, largura - botoes - 260));
}

// The pill goes 10 px after the code-and-price text on the row's second line, 110 px wide. It is
// refused when the text plus 120 px reaches fim, the left end of the product column's text.
bool PilulaPalpiteLig(int coluna, int textoLargura, int fim, int topo, TRetangulo& r) {
    if (coluna + textoLargura + 120 >= fim) return false;
    const int x = coluna + textoLargura + 10;
    r = {x, topo + 40, x + 110, topo + 58};
    return true;
}

// Returns false only when the answer is not a JSON object; in that case linhas is left untouched.
// A missing "linhas" list gives zero rows and true. A non-object entry still adds a default row,
// so row indices keep the server's order. A "ligado" product makes the row linked; otherwise its
// "sugestao" becomes the proposed product, with estado left at its default.
bool LerLinhasLig(std::string_view resposta, TLinhasLig& linhas) {
    TDocumentoJson documento;
    if (!documento.Analisar(resposta) || !documento.EhObjeto()) return false;
    TListaElementosJson lista;
    linhas.clear();
    if (!LerListaJson(documento.Raiz(), "linhas", lista)) return true;
    for (const TElementoJson& o : lista) {
        TLinhaLig l;
        if (o.is_object()) {
            l.nomeIfood = LerTextoJsonFoodExtra(o, "nomeIfood");
            l.itemId = LerTextoJsonFoodExtra(o, "itemId");
            l.categoria = LerTextoJsonFoodExtra(o, "categoria");
            l.imagem = LerTextoJsonFoodExtra(o, "imagem");
            l.ean = LerTextoJsonFoodExtra(o, "ean");
            l.preco = LerNumeroJson(o, "preco");
            l.peloCodigo = LerLogicoJson(o, "peloCodigo");
            l.exata = LerLogicoJson(o, "exata");
            const TProdLig ligado = ProdutoDoMembroLig(o, "ligado");
            if (ligado.existe) {
                l.produto = ligado;
                l.estado = 1;
            } else {
                l.produto = ProdutoDoMembroLig(o, "sugestao");
            }
        }
        linhas.push_back(std::move(l));
    }
    return true;
}

// The hint under the search field after an answer, by result count.
QString DicaResultadosLig(size_t n) {
    if (n == 0) return QStringLiteral("Nenhum produto com esse nome ou código.");
    if (n == 1) return QStringLiteral("1 produto. Clique nele pra ligar.");
    return QString::number(n) + QStringLiteral(" produtos. Clique no certo pra ligar.");
}

// --- the item list ------------------------------------------------------------------------------

TListaLigar::TListaLigar(TPainelLigar& painel, QWidget* pai) : TListaLinhas(pai), FPainel(painel) {
    // Rows have a fixed height, and one wheel step scrolls exactly one row.
    PassoRoda = kAlturaLinhaLig;
    DefinirPintor(
        0, std::make_shared<TPintorLinhaFuncao>(
               [this](QPainter& p, const TLinhaPintada& l) { PintarLinha(p, l.Linha, l.Topo); },
               [this](const TLinhaPintada& l, const QPoint& ponto) {
                   // The zone is the 1-based index of the button under the point, and 0 when no
                   // button is there; AoClicarZona undoes the offset with zona − 1.
                   const TBotoesLig botoes = Botoes(l.Linha, l.Topo);
                   for (size_t b = 0; b < botoes.size(); ++b)
                       if (botoes[b].Retangulo.ParaQRect().contains(ponto))
                           return static_cast<int>(b) + 1;
                   return 0;
               }));
    AoClicarZona = [this](int linha, int zona) {
        // The buttons are rebuilt with the row's on-screen top (content top minus scroll) so their
        // rectangles match the painted ones. linha is a visible position, mapped through Visiveis
        // to the index in Linhas that ExecutarAcao expects.
        const TBotoesLig botoes = Botoes(linha, TopoLinha(linha) - Rolagem());
        FPainel.ExecutarAcao(FPainel.Visiveis[static_cast<size_t>(linha)],
                             botoes[static_cast<size_t>(zona - 1)].Acao);
    };
}

bool TListaLigar::event(QEvent* evento) {
    // Only tooltip events are handled here; all others go to the base list.
    if (evento->type() != QEvent::ToolTip) return TListaLinhas::event(evento);
    const int linha = LinhaSobMouse();
    const int zona = ZonaSobMouse();
    QString dica;
    // The row and zone are checked against the current rows and buttons, since the list may have
    // been filtered since the pointer was last seen.
    if (linha >= 0 && linha < QuantidadeLinhas() && zona > 0) {
        const TBotoesLig botoes = Botoes(linha, TopoLinha(linha) - Rolagem());
        if (zona <= static_cast<int>(botoes.size()))
            dica = DicaAcaoLig(botoes[static_cast<size_t>(zona - 1)].Acao);
    }
    // With no text, the tooltip is hidden and the event is marked ignored, but it is still
    // reported as handled.
    if (dica.isEmpty()) {
        QToolTip::hideText();
        evento->ignore();
    } else {
        QToolTip::showText(static_cast<QHelpEvent*>(evento)->globalPos(), dica, this);
    }
    return true;
}

int TListaLigar::QuantidadeLinhas() const {
    // Row numbers in this widget are positions in Visiveis, not indices in Linhas.
    return static_cast<int>(FPainel.Visiveis.size());
}

int TListaLigar::TopoLinha(int linha) const {
    return linha * kAlturaLinhaLig;
}

int TListaLigar::AlturaDaLinha(int) const {
    return kAlturaLinhaLig;
}

int TListaLigar::AlturaConteudo() const {
    return kAlturaLinhaLig * static_cast<int>(FPainel.Visiveis.size());
}

// Maps a visible position to its row and builds that row's buttons for the list's full width at
// the given on-screen top.
TBotoesLig TListaLigar::Botoes(int visivel, int topo) const {
    const int indice = FPainel.Visiveis[static_cast<size_t>(visivel)];
    return MontarBotoesLig(FPainel.Linhas[static_cast<size_t>(indice)], width(), topo);
}

void TListaLigar::PintarFundo(QPainter& p) {
    // Text is drawn only when no row is shown, and it tells an empty load apart from a filter that
    // hides every row.
    if (!FPainel.Visiveis.empty()) return;
    UsarFonte(p, 14, 0, CorRGB(paleta::TextoSuave));
    p.drawText(QRect(16, 16, width() - 32, 28), Qt::AlignLeft | Qt::AlignVCenter,
               FPainel.Linhas.empty() ? QStringLiteral("Nenhum item pra ligar.")
                                      : QStringLiteral("Nada nesta lista."));
}

void TListaLigar::PintarFrente(QPainter& p) {
    // Drawn after the rows, so the scroll indicator stays on top of them.
    DesenharRolagemFoodExtra(p, width(), height(), Rolagem(), AlturaConteudo());
}

// T is the row's top in widget coordinates, already adjusted for scrolling.
void TListaLigar::PintarLinha(QPainter& p, int visivel, int T) const {
    const int indice = FPainel.Visiveis[static_cast<size_t>(visivel)];
    const TLinhaLig& l = FPainel.Linhas[static_cast<size_t>(indice)];
    const int W = width();
    const int d = ColunaProdutoLig(W);
    if (visivel > 0) {
        // The list stands 8 px left of the content's edge (its rows' inner margin): the line
        // between rows starts at that edge.
        p.setPen(CorRGB(paleta::LinhaAzul));
        p.drawLine(8, T, W - 10, T);
    }
    const TBotoesLig botoes = MontarBotoesLig(l, W, T);
    // The right end of the product text: 14 px before the leftmost button, which is the last one
    // built, or W − 140 when the row has no buttons.
    const int e = botoes.empty() ? W - 140 : botoes.back().Retangulo.Esquerda - 14;
    // Text is elided to its box; the width is clamped at 0 so a very narrow layout draws nothing
    // rather than passing a negative width.
    const auto texto = [&](const QRect& r, const QString& t) {
        p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter,
                   p.fontMetrics().elidedText(t, Qt::ElideRight, std::max(0, r.width())));
    };
    // Item column.
    UsarFonte(p, 14, 2, Qt::black);
    texto(QRect(16, T + 14, d - 12 - 16, 22), ParaQString(l.nomeIfood));
    // The detail line joins the category, the price and the EAN with dots; the category and EAN
    // parts are left out when empty.
    std::string detalhe;
    if (!l.categoria.empty()) detalhe = l.categoria + " · ";
    detalhe += FormatarReais(l.preco) + " no iFood";
    if (!l.ean.empty()) detalhe += " · EAN " + l.ean;
    UsarFonte(p, 12, 0, CorRGB(paleta::TextoSuave));
    texto(QRect(16, T + 40, d - 12 - 16, 20), ParaQString(detalhe));
    // Product column.
    if (l.salvando) {
        UsarFonte(p, 13, 0, CorRGB(paleta::TextoSuave));
        texto(QRect(d, T + 14, e - d, 22), QStringLiteral("Salvando…"));
    } else if (l.estado == 2) {
        DesenharPilulaFoodExtra(p, {d, T + 15, d + 92, T + 35}, QStringLiteral("cadastrado"),
                                CorRGB(paleta::VerdeDestaque), Qt::white, 11, true);
        UsarFonte(p, 13, 0, Qt::black);
        texto(QRect(d + 100, T + 14, e - d - 100, 22),
              QStringLiteral("produto novo criado com o nome, a foto e o preço do iFood"));
    } else if (l.produto.existe) {
        int x = d;
        // On a linked row the pill takes the start of the line and the product name moves 72 px to
        // the right.
        if (l.estado == 1) {
            DesenharPilulaFoodExtra(p, {d, T + 15, d + 64, T + 35}, QStringLiteral("ligado"),
                                    CorRGB(paleta::VerdeDestaque), Qt::white, 11, true);
            x = d + 72;
        }
        UsarFonte(p, 14, 2, Qt::black);
        texto(QRect(x, T + 14, e - x, 22), ParaQString(l.produto.nome));
        UsarFonte(p, 12, 0, CorRGB(paleta::TextoSuave));
        const QString baixo = QStringLiteral("código ") + ParaQString(l.produto.codigo) +
                              QStringLiteral(" · ") + ParaQString(TextoPrecoLig(l.produto));
        texto(QRect(d, T + 40, e - d, 20), baixo);
        TRetangulo pilula;
        // The "palpite" pill marks open rows whose suggestion is not exact, the rows of tab 1, and
        // only when it fits before the buttons.
        if (l.estado == 0 && !l.exata &&
            PilulaPalpiteLig(d, p.fontMetrics().horizontalAdvance(baixo), e, T, pilula))
            DesenharPilulaFoodExtra(p, pilula, QStringLiteral("palpite, confira"),
                                    CorRGB(paleta::FundoAviso), CorRGB(paleta::Aviso), 10, true);
    } else {
        UsarFonte(p, 13, 0, CorRGB(paleta::TextoSuave));
        texto(QRect(d, T + 14, e - d, 22),
              QStringLiteral("Nada parecido no sistema: Novo cadastra, ou Procurar."));
    }
    // A failed save's message goes on a third line in red, under the product details.
    if (!l.erro.empty()) {
        UsarFonte(p, 11, 2, CorRGB(paleta::Vermelho));
        texto(QRect(d, T + 60, e - d, 16), ParaQString(l.erro));
    }
    for (size_t b = 0; b < botoes.size(); ++b) {
        // The button under the pointer is drawn in a darker blue; zones are numbered from 1, hence
        // b + 1.
        const bool sobre = visivel == LinhaSobMouse() && static_cast<int>(b) + 1 == ZonaSobMouse();
        DesenharPilulaFoodExtra(p, botoes[b].Retangulo, botoes[b].Legenda,
                                sobre ? CorRGB(0x1F86C2) : CorRGB(paleta::Azul), Qt::white, 13,
                                true);
    }
}

// --- the results list ---------------------------------------------------------------------------

// One result: the name at the left, the code and price right-aligned; the row under the
// pointer on a pale rounded band.
class TPintorResultadoLig : public TPintorLinha {
public:
    // Keeps a reference to the panel's Resultados, so every paint sees the current results without
    // being told they changed.
    explicit TPintorResultadoLig(const TProdsLig& resultados) : FResultados(resultados) {}

    void Pintar(QPainter& p, const TLinhaPintada& l) const override {
        // Skips rows beyond the results, since the list can be asked for a row after the results
        // shrink.
        if (l.Linha >= static_cast<int>(FResultados.size())) return;
        p.setRenderHint(QPainter::Antialiasing, true);
        const int W = l.Lista.width();
        const int topo = l.Topo;
        const TProdLig& r = FResultados[static_cast<size_t>(l.Linha)];
        // Only the hovered row gets the pale rounded band.
        if (l.Linha == l.Lista.LinhaSobMouse()) {
            p.setPen(Qt::NoPen);
            p.setBrush(CorRGB(paleta::AzulPalido));
            p.drawRoundedRect(QRectF(0, topo + 1, W, 32), 10, 10);
        }
        UsarFonte(p, 13, 2, Qt::black);
        // The name takes the width minus 210 px, which leaves room for the 186 px right-aligned
        // code-and-price box starting at W − 196.
        const QRect nome(10, topo, W - 210, kAlturaLinhaRes);
        p.drawText(nome, Qt::AlignLeft | Qt::AlignVCenter,
                   p.fontMetrics().elidedText(ParaQString(r.nome), Qt::ElideRight,
                                              std::max(0, nome.width())));
        UsarFonte(p, 12, 0, CorRGB(paleta::TextoSuave));
        const QRect preco(W - 196, topo, 186, kAlturaLinhaRes);
        p.drawText(
            preco, Qt::AlignRight | Qt::AlignVCenter,
            p.fontMetrics().elidedText(QStringLiteral("código ") + ParaQString(r.codigo) +
                                           QStringLiteral(" · ") + ParaQString(TextoPrecoLig(r)),
                                       Qt::ElideRight, preco.width()));
    }

    // The whole row is a single zone, so a click anywhere on it picks that result.
    int ZonaEm(const TLinhaPintada&, const QPoint&) const override { return 1; }

private:
    const TProdsLig& FResultados;
};

TListaRes::TListaRes(TPainelLigar& painel, QWidget* pai) : TListaLinhas(pai), FPainel(painel) {
    PassoRoda = kAlturaLinhaRes;
    DefinirPintor(0, std::make_shared<TPintorResultadoLig>(FPainel.Resultados));
    // The clicked row is used directly as an index into Resultados; this holds because this list
    // neither filters nor scrolls.
    AoClicarZona = [this](int linha, int) { FPainel.EscolherResultado(linha); };
}

int TListaRes::QuantidadeLinhas() const {
    // The rows that fit whole: the box shows no part of a row and never scrolls.
    return std::min(static_cast<int>(FPainel.Resultados.size()), height() / kAlturaLinhaRes);
}

int TListaRes::TopoLinha(int linha) const {
    // Row tops ignore scrolling, which is right only because this list never scrolls.
    return linha * kAlturaLinhaRes;
}

int TListaRes::AlturaDaLinha(int) const {
    return kAlturaLinhaRes;
}

int TListaRes::AlturaConteudo() const {
    // The content is exactly the rows shown, so the content never exceeds the box and no scroll
    // range appears.
    return QuantidadeLinhas() * kAlturaLinhaRes;
}

// --- the panel
// ------------------------------------------------------------------------------------

TPainelLigar::TPainelLigar(QWidget* pai) : TPainel(pai) {
    DefinirCor(Qt::white);
    DefinirLegenda(QString());
    // Given a placeholder size here; DisporTopo fits its height to the wrapped text.
    Intro = CriarRotuloFoodExtra(this, this, 32, 4, 600, 40, 13, false, CorRGB(paleta::TextoSuave));
    Intro->setText(QStringLiteral(
        "Cada item do cardápio do iFood ganha o produto do sistema. Ligar: usa o produto (o "
        "pedido do iFood baixa o estoque dele e o preço da Vovoru Ridi sobe sozinho). Novo: "
        "cadastra o produto a partir do item do iFood. Desligar: tira a ligação. Cada clique já "
        "vale."));
    // The bar stays hidden until AplicarFiltro finds, after loading, at least one exact row with a
    // product.
    Barra = CriarPainelFoodExtra(this, this, CorRGB(paleta::FundoVerde));
    Barra->Tag = 14;
    TextoBarra = CriarRotuloFoodExtra(this, Barra, 18, 16, 300, 22, 14, false, Qt::black);
    TextoBarra->setWordWrap(true);
    BotaoLigarTodos = BotaoLig(Barra, QStringLiteral("Ligar todos os certos"), 14,
                               [this](TPainel*) { LigarTodosCertos(); });
    Barra->hide();
    // Each tab calls EscolherAba with its own index; AplicarFiltro later appends the count to each
    // label.
    for (int i = 0; i < 4; ++i) {
        Abas[i] = BotaoLig(this, QString::fromUtf8(kNomesAbasLig[i]), 13,
                           [this, i](TPainel*) { EscolherAba(i); });
        Abas[i]->setFont(FonteKit(13, 2));
    }
    CampoItem = CriarCampo(this, 0, 0, 260, false);
    DefinirDicaBusca(CampoItem, QStringLiteral("Procurar item do iFood"));
    // The item filter reruns on every keystroke, without the search timer.
    connect(CampoItem, &QLineEdit::textChanged, this, [this] { AplicarFiltro(); });
    Status = CriarRotuloFoodExtra(this, this, 32, 0, 600, 20, 13, true, CorRGB(paleta::Verde));
    Status->setWordWrap(false);
    // The product search box stays hidden until action 1 opens it for a row.
    Caixa = CriarPainelFoodExtra(this, this, CorRGB(paleta::AzulPalido));
    Caixa->Tag = 14;
    TituloCaixa = CriarRotuloFoodExtra(this, Caixa, 18, 12, 300, 22, 14, true, Qt::black);
    TituloCaixa->setWordWrap(false);
    BotaoCancelar =
        BotaoLig(Caixa, QStringLiteral("Cancelar"), 13, [this](TPainel*) { FecharProcura(); });
    CampoProduto = CriarCampo(Caixa, 18, 44, 420, false);
    DefinirDicaBusca(CampoProduto, QStringLiteral("Nome ou código do produto"));
    // Every change of the product field restarts the pause timer instead of searching at once.
    connect(CampoProduto, &QLineEdit::textChanged, this, [this] { AoMudarProcura(); });
    DicaProcura =
        CriarRotuloFoodExtra(this, Caixa, 0, 54, 100, 20, 12, false, CorRGB(paleta::TextoSuave));
    DicaProcura->setWordWrap(false);
    ListaRes = new TListaRes(*this, Caixa);
    Caixa->hide();
    Lista = new TListaLigar(*this, this);
    // Registers AoVerificarTrabalho as the callback through which this panel collects FTrabalho's
    // finished results.
    EntregarNaInterface(FTrabalho, this, [this] { AoVerificarTrabalho(); });
    // A pause in typing, not a poll: it fires once per pause. A search asked while another
    // request runs is kept and started when that request's result arrives.
    TimerBusca = new QTimer(this);
    TimerBusca->setSingleShot(true);
    TimerBusca->setInterval(450);
    connect(TimerBusca, &QTimer::timeout, this, [this] { AoTimerBusca(); });
    // LigarTodosCertos goes ahead only when this hook is set and returns true; it receives the
    // number of rows about to be linked.
    PerguntarLigarTodos = [](int n) {
        return Confirmar(
            QStringLiteral("Ligar todos os certos"),
            QStringLiteral("Ligar %1 itens do iFood aos produtos que batem em tudo?").arg(n),
            QStringLiteral("Ligar"), QStringLiteral("Voltar"));
    };
    // Run once with no rows, so the tabs get labels with zero counts and the bar starts hidden.
    AplicarFiltro();
}

TPainelLigar::~TPainelLigar() {
    // The timer is stopped first, so no new search can start while the panel is being destroyed.
    TimerBusca->stop();
    // A started request runs to its end; its result is dropped.
    FTrabalho.Esperar();
}

void TPainelLigar::Ativar() {
    // Styles are applied once, on the first activation.
    if (!Estilizado) {
        Estilizado = true;
        ReaplicarEstilos(this);
    }
    Reajustar(width());
    // Carregado is set only after a successful load, so a load that failed is tried again on the
    // next activation.
    if (!Carregado) Carregar();
}

void TPainelLigar::AplicarRaiosLig() {
    // The corner radii are set on widgets whose geometry Reajustar has just set.
    DefinirRaio(Barra, 14);
    DefinirRaio(BotaoLigarTodos, 19);
    for (TBotaoHover* b : Abas)
        DefinirRaio(b, 17);
    DefinirRaio(CampoItem->parentWidget(), 19);
    DefinirRaio(CampoProduto->parentWidget(), 19);
    DefinirRaio(Caixa, 14);
    DefinirRaio(BotaoCancelar, 17);
}

void TPainelLigar::Reajustar(int largura) {
    // w is the content width, with 32 px margins on each side; below 200 px the layout is left as
    // it is.
    const int w = largura - 64;
    if (w < 200) return;
    // The list keeps three of its rows in view (all, when it has fewer). A page too short for
    // them and everything above lays out compact: the intro, a help text, leaves; the bar
    // closes up; the status line takes no row of its own: while the bar shows it speaks in the
    // bar's text's place, else it takes a row only while it has something to say.
    const int linhasQueridas = std::min<int>(3, static_cast<int>(Visiveis.size()));
    int t = DisporTopo(w, false);
    // Example: with three rows wanted, a normal layout whose top ends at t is kept only if height
    // − 12 − t is at least 234 px; otherwise the layout is redone compact.
    if (height() - 12 - t < linhasQueridas * 78) t = DisporTopo(w, true);
    // The list starts at 24 px and is w + 16 wide, so the 8 px inner margin of its rows lines up
    // with the content's 32 px edge; it is always at least 80 px tall.
    Lista->setGeometry(24, t, w + 16, std::max(80, height() - t - 12));
    if (Estilizado) AplicarRaiosLig();
}

// Lays out what stands above the item list and returns the list's top.
int TPainelLigar::DisporTopo(int w, bool compacto) {
    int y = 4;
    Intro->setVisible(!compacto);
    if (!compacto) {
        // The intro and the bar's text take the lines they need when the page is narrow; what
        // follows moves down by as much.
        const int alturaIntro = std::max(40, Intro->heightForWidth(w));
        Intro->setGeometry(32, 4, w, alturaIntro);
        y = 12 + alturaIntro;
    }
    // isVisibleTo reads the bar's own shown state, so the layout is right even before the panel is
    // on screen.
    const bool barra = Barra->isVisibleTo(this);
    const bool status = !Status->text().isEmpty();
    const bool statusNaBarra = compacto && barra && status;
    TextoBarra->setVisible(!statusNaBarra);
    Status->setVisible(!compacto || status);
    if (barra) {
        // The bar's text leaves 260 px at the right for the 220 px button and its margins.
        const int larguraTexto = std::max(0, w - 260);
        const int alturaTexto = std::max(22, TextoBarra->heightForWidth(larguraTexto));
        const int alturaBarra =
            compacto ? std::max(46, alturaTexto + 16) : std::max(54, alturaTexto + 32);
        Barra->setGeometry(32, y, w, alturaBarra);
        TextoBarra->setGeometry(18, (alturaBarra - alturaTexto) / 2, larguraTexto, alturaTexto);
        BotaoLigarTodos->setGeometry(w - 238, (alturaBarra - 38) / 2, 220, 38);
        if (statusNaBarra) {
            // In compact mode the status text is placed over the bar, where the hidden bar text
            // would be, and raised so the bar does not cover it.
            Status->setGeometry(32 + 18, y + (alturaBarra - 20) / 2, larguraTexto, 20);
            Status->raise();
        }
        y += alturaBarra + (compacto ? 8 : 12);
    }
    int x = 32;
    for (TBotaoHover* b : Abas) {
        // Tab widths follow their labels plus 32 px of padding; the labels include counts, so the
        // widths change whenever AplicarFiltro runs.
        const int l = QFontMetrics(FonteKit(13, 2)).horizontalAdvance(b->Legenda()) + 32;
        b->setGeometry(x, y, l, 34);
        x += l + 8;
    }
    // The frame starts at w − 228 and is 260 px wide, so its right side meets the content's right
    // edge at w + 32.
    PosicionarCampoLig(CampoItem, w - 228, y - 2, 260, 236);
    // Below the tabs: the status line's row (kept while not compact, else only while it
    // speaks outside the bar), then the product search box while it is open.
    int t = y + 44;
    if (!statusNaBarra && (!compacto || status)) {
        Status->setGeometry(32, y + 44, w, 20);
        t = y + 68;
    }
    // The open search box takes 250 px plus a 10 px gap, all of it above the item list.
    if (LinhaProcura >= 0) {
        Caixa->setGeometry(32, t, w, 250);
        TituloCaixa->setGeometry(18, 12, std::max(0, w - 160), 22);
        BotaoCancelar->setGeometry(w - 128, 8, 110, 34);
        const int m = std::min(420, w - 36);
        PosicionarCampoLig(CampoProduto, 18, 44, m, m - 24);
        DicaProcura->setGeometry(m + 32, 54, std::max(60, w - m - 50), 20);
        ListaRes->setGeometry(12, 90, w - 24, 150);
        t += 260;
    }
    return t;
}

void TPainelLigar::MostrarStatus(const QString& texto, bool erro) {
    CorRotuloLig(Status, erro ? CorRGB(paleta::Vermelho) : CorRGB(paleta::Verde));
    // A relayout is needed only when the status switches between empty and non-empty.
    const bool mudou = Status->text().isEmpty() != texto.isEmpty();
    Status->setText(texto);
    // Whether it takes a row may change with it.
    if (mudou && isVisible()) Reajustar(width());
}

void TPainelLigar::Carregar() {
    // In demo mode the rows are built locally and the first tab is shown without asking the
    // server.
    if (!FoodExtraEnviaAcoes()) {
        Linhas = LinhasDemoLigar();
        Carregado = true;
        Aba = 0;
        AplicarFiltro();
        return;
    }
    // The status is shown only when the request actually started; the answer arrives in
    // TratarLista.
    if (IniciarTrabalho(tlLista, R"({"acao":"ligacoes"})", std::string()))
        MostrarStatus(QStringLiteral("Lendo o cardápio do iFood…"), false);
}

void TPainelLigar::AplicarFiltro() {
    // The search is case-insensitive and trimmed, and matches anywhere in the item's name.
    const QString busca = CampoItem->text().trimmed().toLower();
    Visiveis.clear();
    for (size_t i = 0; i < Linhas.size(); ++i) {
        const TLinhaLig& l = Linhas[i];
        if (!PassaNaAbaLig(l, Aba)) continue;
        if (!busca.isEmpty() && !ParaQString(l.nomeIfood).toLower().contains(busca)) continue;
        Visiveis.push_back(static_cast<int>(i));
    }
    // Tab counts ignore the search text: they count every row that passes each tab.
    for (int a = 0; a < 4; ++a) {
        const auto n = std::count_if(Linhas.begin(), Linhas.end(),
                                     [a](const TLinhaLig& l) { return PassaNaAbaLig(l, a); });
        Abas[a]->DefinirLegenda(QString::fromUtf8(kNomesAbasLig[a]) + QStringLiteral(" · ") +
                                QString::number(n));
        Abas[a]->DefinirCor(a == Aba ? CorRGB(paleta::Azul) : CorRGB(paleta::AzulPalido));
        Abas[a]->DefinirCorFonte(a == Aba ? QColor(Qt::white) : CorRGB(paleta::Azul));
    }
    // Counts the rows the bar's button would link: exact rows with a product, the same test
    // LigarTodosCertos uses.
    const auto certos = std::count_if(Linhas.begin(), Linhas.end(), [](const TLinhaLig& l) {
        return PassaNaAbaLig(l, 0) && l.produto.existe;
    });
    Barra->setVisible(Carregado && certos > 0);
    TextoBarra->setText(
        certos == 1
            ? QStringLiteral(
                  "1 item bate em tudo com um produto do sistema (nome, marca, tamanho e preço).")
            : QString::number(certos) +
                  QStringLiteral(" itens batem em tudo com um produto do sistema (nome, marca, "
                                 "tamanho e preço)."));
    // The list goes back to the top on every call, including after each save.
    Lista->DefinirRolagem(0);
    if (isVisible()) Reajustar(width());
    Lista->update();
}

void TPainelLigar::EscolherAba(int aba) {
    // Out-of-range tab numbers are clamped to the four tabs that exist.
    Aba = std::clamp(aba, 0, 3);
    AplicarFiltro();
}

// linha is an index into Linhas, not a visible position; TListaLigar maps it through Visiveis
// before calling.
void TPainelLigar::ExecutarAcao(int linha, int acao) {
    if (linha < 0 || linha >= static_cast<int>(Linhas.size())) return;
    TLinhaLig& l = Linhas[static_cast<size_t>(linha)];
    if (acao == 1) {
        // Opening the search for a row replaces any search already open for another row.
        LinhaProcura = linha;
        TituloCaixa->setText(QStringLiteral("Trocar o produto de ") + AspasLig(l.nomeIfood));
        DicaProcura->setText(QStringLiteral("Digite pelo menos 2 letras."));
        Resultados.clear();
        Caixa->show();
        Reajustar(width());
        {
            // Clearing the field with its signals blocked keeps it from starting the search timer.
            const QSignalBlocker bloqueio(CampoProduto);
            CampoProduto->clear();
        }
        ListaRes->update();
        CampoProduto->setFocus();
        return;
    }
    if (acao < 2 || acao > 4) return;
    if (Ocupado()) {
        MostrarStatus(QString::fromUtf8(kAguardeLig), false);
        return;
    }
    // Action 2 gives estado 1, action 3 gives 2 and action 4 gives 0.
    const int estado = acao == 2 ? 1 : acao == 3 ? 2 : 0;
    if (!FoodExtraEnviaAcoes()) {
        l.estado = estado;
        AplicarFiltro();
        return;
    }
    const std::string corpo =
        R"({"acao":"ligar","escolhas":[)" + MontarEscolhaLig(l, estado, l.produto) + "]}";
    // The message "linha:estado", for example "5:1", is what TratarUma reads to find the row and
    // the state it asked for.
    if (!IniciarTrabalho(tlUma, corpo, std::to_string(linha) + ":" + std::to_string(estado)))
        return;
    // The row is marked as saving only after the request started, which hides its buttons until
    // the answer arrives.
    l.salvando = true;
    l.erro.clear();
    Lista->update();
}

void TPainelLigar::AoMudarProcura() {
    // A single-shot timer restarted on each keystroke fires once, 450 ms after typing pauses.
    TimerBusca->start();
}

void TPainelLigar::AoTimerBusca() {
    BuscaPendente = false;
    const std::string texto(Aparar(ParaUtf8(CampoProduto->text())));
    // Fewer than two characters, after trimming, clear the results without searching.
    if (texto.size() < 2) {
        TimerBusca->stop();
        Resultados.clear();
        ListaRes->update();
        DicaProcura->setText(QStringLiteral("Digite pelo menos 2 letras."));
        return;
    }
    TimerBusca->stop();
    if (Ocupado()) {
        // The pending flag is read by AoVerificarTrabalho once the running job's result has been
        // collected.
        BuscaPendente = true;  // started when the running request's result arrives
        return;
    }
    if (!FoodExtraEnviaAcoes()) {
        Resultados = ProdutosDemoLigar(texto);
        DicaProcura->setText(QStringLiteral("2 produtos. Clique no certo."));
        ListaRes->update();
        return;
    }
    DicaProcura->setText(QStringLiteral("Procurando…"));
    // The search text travels in the job's message, so TratarBusca can tell an answer to an older
    // text apart from the current one.
    IniciarTrabalho(tlBusca,
                    R"({"acao":"buscar_produto","termo":)" + FormatarTextoJson(texto) + "}", texto);
}

void TPainelLigar::EscolherResultado(int indice) {
    if (LinhaProcura < 0 || LinhaProcura >= static_cast<int>(Linhas.size())) return;
    if (indice < 0 || indice >= static_cast<int>(Resultados.size())) return;
    // The busy check comes first, so the search box stays open with the chosen result unapplied.
    if (Ocupado()) {
        DicaProcura->setText(QString::fromUtf8(kAguardeLig));
        return;
    }
    const int linha = LinhaProcura;
    TLinhaLig& l = Linhas[static_cast<size_t>(linha)];
    // The chosen result becomes the row's product and is marked as existing, then the box closes
    // and the row is linked at once through action 2.
    l.produto = Resultados[static_cast<size_t>(indice)];
    l.produto.existe = true;
    FecharProcura();
    ExecutarAcao(linha, 2);
}

void TPainelLigar::FecharProcura() {
    LinhaProcura = -1;
    // Closing the box drops any pending search; a search answer that arrives after this is ignored
    // by TratarBusca.
    BuscaPendente = false;
    TimerBusca->stop();
    Caixa->hide();
    Reajustar(width());
}

void TPainelLigar::LigarTodosCertos() {
    if (Ocupado()) {
        MostrarStatus(QString::fromUtf8(kAguardeLig), false);
        return;
    }
    // Escolhas remembers the row indices sent, so TratarTodas can update the same rows when the
    // answer comes back.
    Escolhas.clear();
    std::string escolhas;
    for (size_t i = 0; i < Linhas.size(); ++i) {
        const TLinhaLig& l = Linhas[i];
        if (!PassaNaAbaLig(l, 0) || !l.produto.existe) continue;
        if (!Escolhas.empty()) escolhas += ",";
        escolhas += MontarEscolhaLig(l, 1, l.produto);
        Escolhas.push_back(static_cast<int>(i));
    }
    const int n = static_cast<int>(Escolhas.size());
    // Nothing is sent when no row qualifies, when no confirmation hook is set, or when the user
    // declines; Escolhas is then emptied.
    if (n == 0 || !PerguntarLigarTodos || !PerguntarLigarTodos(n)) {
        Escolhas.clear();
        return;
    }
    if (!FoodExtraEnviaAcoes()) {
        for (int i : Escolhas)
            Linhas[static_cast<size_t>(i)].estado = 1;
        Escolhas.clear();
        AplicarFiltro();
        MostrarStatus(QString::number(n) + QStringLiteral(" itens ligados."), false);
        return;
    }
    if (!IniciarTrabalho(tlTodas, R"({"acao":"ligar","escolhas":[)" + escolhas + "]}",
                         std::string())) {
        Escolhas.clear();
        return;
    }
    for (int i : Escolhas)
        Linhas[static_cast<size_t>(i)].salvando = true;
    MostrarStatus(QStringLiteral("Ligando %1 itens…").arg(n), false);
    Lista->update();
}

bool TPainelLigar::IniciarTrabalho(int tipo, const std::string& corpo,
                                   const std::string& mensagem) {
    // Returns false when busy or in demo mode, and otherwise whatever FTrabalho.Iniciar returns;
    // callers mark rows as saving only when this is true.
    if (FTrabalho.Ocupada()) {
        MostrarStatus(QString::fromUtf8(kAguardeLig), false);
        return false;
    }
    // Nothing of this panel reaches the backend in demo mode.
    if (!FoodExtraEnviaAcoes()) return false;
    auto trabalho = std::make_unique<TTrabSite>();
    trabalho->Caminho = "/api/pdv/ifood";
    trabalho->Corpo = corpo;
    trabalho->Tipo = tipo;
    trabalho->Mensagem = mensagem;
    return FTrabalho.Iniciar(std::move(trabalho));
}

void TPainelLigar::AoVerificarTrabalho() {
    FTrabalho.Colher([this](TTrabSite& t) { TratarResultado(t); });
    // A deferred search starts only while the box is open, nothing runs, and no newer pause timer
    // is waiting; TratarBusca may have just restarted that timer.
    if (BuscaPendente && LinhaProcura >= 0 && !Ocupado() && !TimerBusca->isActive())
        AoTimerBusca();
}

void TPainelLigar::TratarResultado(TTrabSite& t) {
    switch (t.Tipo) {
        case tlLista:
            TratarLista(t);
            return;
        case tlUma:
            TratarUma(t);
            return;
        case tlTodas:
            TratarTodas(t);
            return;
        case tlBusca:
            TratarBusca(t);
            return;
        default:
            return;
    }
}

// The rows to link: the tab opens on "to link" while any row waits there.
void TPainelLigar::TratarLista(TTrabSite& t) {
    // On failure Carregado stays false, so the next Ativar tries again.
    if (!t.Ok) {
        MostrarStatus(ParaQString(t.Erro), true);
        return;
    }
    TLinhasLig linhas;
    if (!LerLinhasLig(t.Resposta, linhas)) {
        MostrarStatus(QStringLiteral("Resposta inesperada do servidor."), true);
        return;
    }
    Linhas = std::move(linhas);
    Carregado = true;
    // The panel opens on tab 0 when any exact row exists, and on tab 1 otherwise.
    Aba = std::any_of(Linhas.begin(), Linhas.end(),
                      [](const TLinhaLig& l) { return PassaNaAbaLig(l, 0); })
              ? 0
              : 1;
    MostrarStatus(QString(), false);
    AplicarFiltro();
}

// One row linked, created or unlinked: its "linha:estado" comes back in the job's message.
void TPainelLigar::TratarUma(TTrabSite& t) {
    // For example "12:2" gives row 12 and estado 2; at most five characters are read after the
    // colon, and any part that fails to parse falls back to −1 or 0.
    const size_t dois = t.Mensagem.find(':');
    bool ok = false;
    int linha = -1, estado = 0;
    if (dois != std::string::npos) {
        linha = ParaQString(t.Mensagem.substr(0, dois)).toInt(&ok);
        if (!ok) linha = -1;
        estado = ParaQString(t.Mensagem.substr(dois + 1, 5)).toInt(&ok);
        if (!ok) estado = 0;
    }
    // When the row index is out of range, only the filter is rerun.
    if (linha < 0 || linha >= static_cast<int>(Linhas.size())) {
        AplicarFiltro();
        return;
    }
    TLinhaLig& l = Linhas[static_cast<size_t>(linha)];
    l.salvando = false;
    // A failed request leaves the row's estado unchanged and shows the error on the row.
    if (!t.Ok) {
        l.erro = t.Erro;
        AplicarFiltro();
        return;
    }
    TDocumentoJson documento;
    double criados = 0;
    std::string falha;
    // Only the first "falhas" entry is kept, as its text when it is a string and as its JSON
    // otherwise.
    if (documento.Analisar(t.Resposta) && documento.EhObjeto()) {
        criados = LerNumeroJson(documento.Raiz(), "criados");
        TListaElementosJson falhas;
        if (LerListaJson(documento.Raiz(), "falhas", falhas))
            for (const TElementoJson& f : falhas) {
                falha = f.is_string() ? TextoJson(f) : EscreverJson(f);
                break;
            }
    }
    // Linking and unlinking succeed with any answer; creating succeeds only when "criados" is
    // nonzero, and otherwise the row shows the failure, or "Não cadastrou." when none was given.
    if (estado != 2 || criados != 0) {
        l.estado = estado;
        l.erro.clear();
        MostrarStatus(
            AspasLig(l.nomeIfood) + (estado == 1   ? QStringLiteral(" ligado.")
                                     : estado == 2 ? QStringLiteral(" cadastrado e ligado.")
                                                   : QStringLiteral(" desligado.")),
            false);
    } else {
        l.erro = falha.empty() ? std::string("Não cadastrou.") : falha;
    }
    AplicarFiltro();
}

// "Ligar todos" for the chosen rows.
void TPainelLigar::TratarTodas(TTrabSite& t) {
    // Every chosen row leaves the saving state; rows are marked as linked only when the whole
    // request succeeded.
    for (int i : Escolhas) {
        if (i < 0 || i >= static_cast<int>(Linhas.size())) continue;
        TLinhaLig& l = Linhas[static_cast<size_t>(i)];
        l.salvando = false;
        if (t.Ok) l.estado = 1;
    }
    if (t.Ok)
        MostrarStatus(QString::number(Escolhas.size()) + QStringLiteral(" itens ligados."), false);
    else
        MostrarStatus(ParaQString(t.Erro), true);
    Escolhas.clear();
    AplicarFiltro();
}

// The product search of the row being linked; an answer for an older text searches again.
void TPainelLigar::TratarBusca(TTrabSite& t) {
    // With the box closed, the answer is dropped.
    if (LinhaProcura < 0) return;
    const std::string texto(Aparar(ParaUtf8(CampoProduto->text())));
    // When the field changed since the request, the pause timer is restarted so the current text
    // is searched again after the pause.
    if (texto != t.Mensagem) {
        TimerBusca->start();
        return;
    }
    Resultados.clear();
    // An answer without a readable "produtos" list gives zero results and the hint for none found.
    if (t.Ok) {
        TDocumentoJson documento;
        TListaElementosJson produtos;
        if (documento.Analisar(t.Resposta) && documento.EhObjeto() &&
            LerListaJson(documento.Raiz(), "produtos", produtos))
            for (const TElementoJson& p : produtos)
                Resultados.push_back(LerProdLig(p));
        DicaProcura->setText(DicaResultadosLig(Resultados.size()));
    } else {
        DicaProcura->setText(ParaQString(t.Erro));
    }
    ListaRes->update();
}

}  // namespace ov
