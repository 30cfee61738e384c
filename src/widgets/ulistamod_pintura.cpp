#include "widgets/ulistamod.h"

#include "widgets/upainel.h"
#include "widgets/upaleta.h"
#include "widgets/upintores.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <climits>
#include <cmath>

namespace ov {

QColor ObterCorDoPai(const QWidget* controle) {
    const QWidget* pai = controle ? controle->parentWidget() : nullptr;
    if (!pai) return Qt::white;
    if (const auto* painel = qobject_cast<const TPainel*>(pai); painel && painel->Cor().isValid())
        return painel->Cor();
    return pai->palette().color(pai->backgroundRole());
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
// On the list painted, a text its kept width says fits is drawn as it is: the ellipsis would
// leave it whole (see LarguraTextoExata), and shaping it once more only to learn that costs as
// much as drawing it. A U+009C marks length variants, which only the ellipsis reads.
void EscreverLinha(QPainter& p, const TRetangulo& r, const QString& texto, TAlinhamento a,
                   bool centrarVertical, const TCustomListView* lista = nullptr) {
    if (r.Largura() <= 0 || r.Altura() <= 0 || texto.isEmpty()) return;
    const QRect area = r.ParaQRect();
    const bool cabe = lista && p.device() == lista && !texto.contains(QChar(0x9C)) &&
                      lista->LarguraTextoExata(p.font(), texto) <= area.width();
    const QString visivel =
        cabe ? texto : TextoEncurtado(QFontMetrics(p.font(), p.device()), texto, area.width());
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
// The same on a list, through what it measured before.
int LarguraExata(const QFont& f, const TCustomListView* lista, const QString& texto) {
    return lista->LarguraTextoExata(f, texto);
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

// A title broken into lines of at most largura, between words: where a line ends inside a
// part of the title that runs on after a " · ", it ends after that " · " instead, so that
// each line reads as whole parts. A word wider than the line keeps a line of its own.
QStringList QuebrarTituloEmLinhas(const QFont& f, const QPaintDevice* d, const QString& titulo,
                                  int largura) {
    if (largura <= 0 || LarguraExata(f, d, titulo) <= largura) return {titulo};
    const QStringList palavras = titulo.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QStringList linhas;
    QStringList atual;
    for (const QString& palavra : palavras) {
        QStringList tentativa = atual;
        tentativa << palavra;
        if (atual.isEmpty() || LarguraExata(f, d, tentativa.join(QLatin1Char(' '))) <= largura) {
            atual = tentativa;
            continue;
        }
        // Back to the last separator of the line, when it leaves more than the separator.
        const qsizetype ponto = atual.lastIndexOf(QStringLiteral("·"));
        QStringList resto;
        if (ponto > 0 && ponto < atual.size() - 1) {
            resto = atual.mid(ponto + 1);
            atual = atual.mid(0, ponto + 1);
        }
        linhas << atual.join(QLatin1Char(' '));
        resto << palavra;
        atual = resto;
        // What came back from the line before may not fit with the word either.
        while (atual.size() > 1 && LarguraExata(f, d, atual.join(QLatin1Char(' '))) > largura) {
            QStringList cabe;
            while (!atual.isEmpty()) {
                QStringList t = cabe;
                t << atual.first();
                if (!cabe.isEmpty() && LarguraExata(f, d, t.join(QLatin1Char(' '))) > largura)
                    break;
                cabe = t;
                atual.removeFirst();
            }
            linhas << cabe.join(QLatin1Char(' '));
        }
    }
    if (!atual.isEmpty()) linhas << atual.join(QLatin1Char(' '));
    return linhas;
}

}  // namespace

QStringList TCustomListView::LinhasDoTituloQuebrado(int linha) const {
    if (linha < 0 || linha >= Items.Count()) return {};
    const TListItem& item = *Items.Item(linha);
    if (!TituloQuebrado || ColunaPrincipal < 0 || ColunaPrincipal >= Columns.Count() ||
        item.Subtitulo.isEmpty() || !item.Selo.isEmpty())
        return {TextoCelula(linha, ColunaPrincipal)};
    // The title's font and room as TPintorTitulo places it.
    const int pixels = EstiloCartao ? 17 : (font().pixelSize() > 0 ? font().pixelSize() : 15);
    const int margens = EstiloCartao ? 26 : 16;
    return QuebrarTituloEmLinhas(FonteDaLista(font(), pixels, true), this,
                                 TextoCelula(linha, ColunaPrincipal),
                                 Columns.Item(ColunaPrincipal)->Width() - margens);
}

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
    // The text alone, unless a Variacao badge goes under it.
    bool FolgaSoDosTextos(const TCustomListView& lista, const TListItem& item, int coluna,
                          const QString*& segundo) const override {
        segundo = nullptr;
        return coluna != lista.ColunaDestaque || item.Variacao.isEmpty();
    }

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
        r.Esquerda += l.RecuoAposDireita(c.Coluna);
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
        EscreverLinha(p, rt, c.Texto, alinhamento, true, &l);
        if (comSelo) {
            p.setFont(FonteDaLista(l.font(), 12, true));
            p.setPen(c.Item.Variacao.startsWith(u'+') ? CorRGB(paleta::VerdeForte)
                                                      : CorRGB(paleta::Vermelho));
            EscreverLinha(p, {r.Esquerda, c.Topo + rh / 2 + 4, r.Direita, c.Topo + rh - 4},
                          c.Item.Variacao, alinhamento, false, &l);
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
                      TAlinhamento::Direita, true, &l);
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
    // Its room depends on the row's pencil and old value too: asked row by row.
    bool FolgaSoDosTextos(const TCustomListView&, const TListItem&, int,
                          const QString*&) const override {
        return false;
    }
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
        const QStringList linhas = LinhasTitulo(c);
        for (int i = 0; i < linhas.size(); ++i)
            EscreverLinha(
                p,
                {rTitulo.Esquerda, rTitulo.Topo + i * TCustomListView::kLinhaTituloQuebrado,
                 rTitulo.Direita, rTitulo.Baixo + i * TCustomListView::kLinhaTituloQuebrado},
                linhas[i], TAlinhamento::Esquerda, false, &l);
        p.setFont(fSub);
        p.setPen(cartao ? CorRGB(paleta::TextoSuave) : QColor(119, 119, 119));
        EscreverLinha(p, rSubtitulo, c.Item.Subtitulo, TAlinhamento::Esquerda, false, &l);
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
    // The title and its subtitle, unless a Selo goes with them or the title may break into
    // lines of its row's own.
    bool FolgaSoDosTextos(const TCustomListView& lista, const TListItem& item, int,
                          const QString*& segundo) const override {
        segundo = &item.Subtitulo;
        return item.Selo.isEmpty() && !lista.TituloQuebrado;
    }
    // The room over the lines as they are placed: beside the title while the Selo fits there,
    // else after the subtitle.
    int Folga(const TCelulaLista& c) const override {
        int titulo = 0;
        for (const QString& linha : LinhasTitulo(c))
            titulo = std::max(titulo, LarguraExata(FonteTitulo(c), &c.Lista, linha));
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
    // The title's lines: more than one only under the list's TituloQuebrado.
    static QStringList LinhasTitulo(const TCelulaLista& c) {
        if (!c.Lista.TituloQuebrado) return {c.Texto};
        return c.Lista.LinhasDoTituloQuebrado(c.Linha);
    }
    static TRetangulo RetanguloSubtitulo(const TCelulaLista& c) {
        const int x = c.X, w = c.Largura;
        const int topo = c.Topo + TCustomListView::kLinhaTituloQuebrado *
                                      std::max(0, static_cast<int>(LinhasTitulo(c).size()) - 1);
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
    // Inside a frame the rows stay off its lines: a row scrolled half out at the top of a list
    // without a header would paint bits of its title on the frame's top line.
    const bool contorno = Moldura || EstiloCartao;
    p.save();
    p.setClipRect(
        TRetangulo{0, std::max(hh, contorno ? 1 : 0), cw, contorno ? h - 1 : h}.ParaQRect(),
        Qt::ReplaceClip);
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
            EscreverLinha(p, r, Columns.Item(c)->Caption, Columns.Item(c)->Alignment, true, this);
            continue;
        }
        // Two lines centred in the band, together.
        const int topo = r.Topo + (r.Altura() - 2 * linha) / 2;
        for (int i = 0; i < 2; ++i)
            EscreverLinha(p, {r.Esquerda, topo + i * linha, r.Direita, topo + (i + 1) * linha},
                          linhas[i], Columns.Item(c)->Alignment, true, this);
    }
    p.fillRect(QRect(0, hh - 1, cw, 1),
               EstiloCartao ? CorRGB(paleta::BordaAzul) : CorRGB(paleta::LinhaAzul));
}

TRetangulo TCustomListView::RetanguloTitulo(int coluna, int x, int largura) const {
    int esquerda = x + 8;
    if (coluna == 0) esquerda += RecuoPrimeiraColuna;
    esquerda += RecuoAposDireita(coluna);
    if (coluna == ColunaQuantidade) esquerda = x + 4;
    if (EstiloCartao && coluna == 0) esquerda = x + 18;
    if (EstiloCartao && x == 0) esquerda = std::max(esquerda, 18);
    return {esquerda, 0, x + largura - 8, AlturaCabecalho - 1};
}

int TCustomListView::RecuoAposDireita(int coluna) const {
    constexpr int kRecuo = 12;
    if (coluna <= 0 || coluna >= Columns.Count() ||
        Columns.Item(coluna)->Alignment != TAlinhamento::Esquerda)
        return 0;
    int anterior = coluna - 1;
    while (anterior >= 0 && Columns.Item(anterior)->Width() <= 0)
        --anterior;
    return anterior >= 0 && Columns.Item(anterior)->Alignment == TAlinhamento::Direita ? kRecuo : 0;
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
    if (!TituloQuebra() || Columns.Item(coluna)->TituloNumaLinha ||
        LarguraExata(FonteTitulo(), this, titulo) <= sala)
        return {titulo};
    const QStringList duas = TituloEmDuasLinhas(FonteTitulo(), this, titulo);
    if (duas.isEmpty() || std::max(LarguraExata(FonteTitulo(), this, duas[0]),
                                   LarguraExata(FonteTitulo(), this, duas[1])) > sala)
        return {titulo};
    return duas;
}

int TCustomListView::LarguraTitulo(int coluna) const {
    const QString& titulo = Columns.Item(coluna)->Caption;
    const int inteira = LarguraExata(FonteTitulo(), this, titulo);
    if (!TituloQuebra() || Columns.Item(coluna)->TituloNumaLinha) return inteira;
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
        fim = std::max(fim, topo + (EstiloCartao ? 53 : 48) + AlturaDaLinha(linha) - rh -
                                (LinhasComQuebra ? 20 * item.QuantidadeLinhasExtras() : 0));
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
    // is scrolled into view. Under TituloQuebrado the rows differ in height and the list
    // seldom ends on one's bottom edge: there the row shows the lines of its title that fit
    // whole, and its other cells when they fit above them, rather than a blank band.
    int corte = INT_MAX;
    if (topo + alt > height() && FimDosTextos(linha, topo) > FundoDasLinhas()) {
        if (!TituloQuebrado || ColunaPrincipal < 0 || item.Subtitulo.isEmpty()) return;
        const int alturaTitulo =
            QFontMetrics(FonteDaLista(font(), fonteLinha.pixelSize(), true)).height();
        const int linhas = static_cast<int>(LinhasDoTituloQuebrado(linha).size());
        int inteiras = 0;
        while (inteiras < linhas &&
               topo + 8 + kLinhaTituloQuebrado * inteiras + alturaTitulo <= FundoDasLinhas())
            ++inteiras;
        if (inteiras == 0) return;
        corte = std::min(FundoDasLinhas(), topo + 8 + kLinhaTituloQuebrado * inteiras);
        p.save();
        p.setClipRect(QRect(0, topo, cw, corte - topo), Qt::IntersectClip);
    }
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
        // A cut row's other cells stand on its first line's height, centred.
        if (corte != INT_MAX && c != ColunaPrincipal &&
            topo + (rh + QFontMetrics(fonteLinha).height()) / 2 > corte)
            continue;
        if (const TPintorCelula* pintor = Pintor(TipoDaCelula(linha, c)))
            pintor->Pintar(p, CelulaPintada(linha, c, topo, corLinha, fonteLinha, fundo));
    }
    if (corte != INT_MAX) {
        p.restore();
        return;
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

}  // namespace ov
