#include "widgets/ubarrarolagem.h"

#include "widgets/ucontroles.h"
#include "widgets/udesenho.h"
#include "widgets/upaleta.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <functional>
#include <utility>
#include <vector>

namespace ov {

TPolegar CalcularPolegar(const TEntradaPolegar& e) {
    TPolegar r;
    r.Trilho = e.AlturaBarra - 8;
    r.Faixa = e.AlturaConteudo - e.AlturaVisivel;
    if (r.Faixa <= 0 || e.AlturaConteudo <= 0 || r.Trilho <= 0) return r;
    r.Existe = true;
    const int l = std::max(36, e.AlturaVisivel * r.Trilho / e.AlturaConteudo);
    const int p = std::clamp(e.Posicao, 0, r.Faixa);
    const int topo = p * (r.Trilho - l) / r.Faixa + 4;
    r.Retangulo = QRect(e.LarguraBarra - 9, topo, 6, l);
    return r;
}

TPressaoBarra PressionarBarra(const TEntradaPolegar& e, int y) {
    TPressaoBarra r{false, e.Posicao};
    const TPolegar t = CalcularPolegar(e);
    if (!t.Existe) return r;
    const int topo = t.Retangulo.y(), fim = topo + t.Retangulo.height();
    if (y >= topo && y < fim)
        r.Arrastar = true;
    else if (y < topo)
        r.Posicao = std::max(0, e.Posicao - e.AlturaVisivel);
    else
        r.Posicao = std::min(t.Faixa, e.Posicao + e.AlturaVisivel);
    return r;
}

int ArrastarBarra(const TEntradaPolegar& e, int inicioY, int inicioPosicao, int y) {
    const TPolegar t = CalcularPolegar(e);
    if (!t.Existe) return e.Posicao;
    const int livre = t.Trilho - t.Retangulo.height();
    if (livre < 1) return e.Posicao;
    const int p = inicioPosicao + (y - inicioY) * t.Faixa / livre;
    return std::clamp(p, 0, t.Faixa);
}

namespace {

// Where a widget draws, in the viewport's rows: a label without a fill of its own draws only
// its text lines, so its box may reach past an edge that leaves the text whole.
// Rows are counted in the viewport: a point of the content at p stands at p + origem there
// (origem is the content's place in the viewport, or where it would be at another position).
struct TVistaRolagem {
    const QWidget* Conteudo = nullptr;
    QPoint Origem;
    QPoint Ponto(const QWidget* w) const { return w->mapTo(Conteudo, QPoint(0, 0)) + Origem; }
};

void LinhasDesenhadas(const QWidget* w, const TVistaRolagem& vista, int& topo, int& fundo) {
    QRect r = w->rect();
    auto* l = qobject_cast<const QLabel*>(w);
    if (l && !l->autoFillBackground() && l->pixmap().isNull() && !l->text().isEmpty()) {
        int bandeiras = static_cast<int>(l->alignment());
        if (l->wordWrap()) bandeiras |= Qt::TextWordWrap;
        r = QFontMetrics(l->font()).boundingRect(l->contentsRect(), bandeiras, TextoDesenhado(l)) &
            l->rect();
    }
    const QPoint origem = vista.Ponto(w);
    topo = origem.y() + r.top();
    fundo = origem.y() + r.top() + r.height();
}

// A widget that draws nothing of its own: an empty label (a message line with nothing to say)
// or a bare widget without a fill and without children. The edge cuts nothing there.
bool NaoDesenha(const QWidget* w) {
    if (w->autoFillBackground()) return false;
    if (auto* l = qobject_cast<const QLabel*>(w))
        return l->text().isEmpty() && l->pixmap().isNull();
    return w->metaObject() == &QWidget::staticMetaObject && w->children().isEmpty();
}

// A child widget that takes part in what the box shows.
const QWidget* FilhoEmVista(QObject* o) {
    auto* f = qobject_cast<const QWidget*>(o);
    if (!f || f->isWindow() || f->isHidden() || f->geometry().isEmpty()) return nullptr;
    return f;
}

bool MostraInteiro(const QWidget* w, const TVistaRolagem& vista, int altura) {
    const int y = vista.Ponto(w).y();
    return y >= 0 && y + w->height() <= altura;
}

constexpr const char* kCartaoInteiro = "ovCartaoInteiro";

// Whether the controls on a widget stand on one row, all of them sharing some line across (a
// field in its frame, a date's edit and its calendar button): the widget is then one control,
// its frame cut by an edge as much as what stands in it, and not a panel of rows that an edge
// may cut between them.
bool UmaLinha(const QWidget* w) {
    int maiorTopo = INT_MIN, menorFundo = INT_MAX;
    for (QObject* o : w->children()) {
        const QWidget* f = FilhoEmVista(o);
        if (!f) continue;
        maiorTopo = std::max(maiorTopo, f->y());
        menorFundo = std::min(menorFundo, f->y() + f->height());
    }
    return maiorTopo < menorFundo;
}

// Whether leaving out a whole card an edge cuts would empty more than a quarter of the box: the
// card then shows down to (or from) its last whole inner row instead, as any container does.
bool CartaoDeixariaVazio(int topo, int altura, int alturaBox) {
    const int fundo = topo + altura;
    if (topo >= alturaBox || fundo <= 0 || (topo >= 0 && fundo <= alturaBox)) return false;
    const int vazio = topo < 0 ? std::min(alturaBox, fundo) : alturaBox - topo;
    return vazio * 4 > alturaBox;
}

// The bands a cut leaves out, by column. A control standing in a card (a child of the content
// that holds rows of controls) leaves, with it, the card's width from it to the edge: the card
// shows cut flat there, as at the edge itself. A control standing on the content itself leaves
// the whole width. Cards side by side thus keep bands of their own: a cut in one column leaves
// the other column whole, where one band across the width took, control by control, the other
// column's rows with it and emptied most of the box.
class TCorte {
public:
    explicit TCorte(int altura) : FAltura(altura) {
        FColunas.push_back({nullptr, INT_MIN / 4, INT_MAX / 4, 0, altura});  // the whole width
    }
    // The column of what stands in a child of the content (or is it).
    int ColunaDoFilho(const QWidget* filho, const TVistaRolagem& vista) {
        bool temFilhos = false;
        for (QObject* o : filho->children())
            if (FilhoEmVista(o)) temFilhos = true;
        if (!temFilhos || UmaLinha(filho)) return 0;
        for (size_t i = 1; i < FColunas.size(); ++i)
            if (FColunas[i].Cartao == filho) return static_cast<int>(i);
        const int x = vista.Ponto(filho).x();
        FColunas.push_back({filho, x, x + filho->width(), 0, FAltura});
        return static_cast<int>(FColunas.size()) - 1;
    }
    // The rows that show across esquerda..direita: those of the deepest bands there.
    void Bordas(int esquerda, int direita, int& topo, int& fundo) const {
        topo = 0;
        fundo = FAltura;
        for (const TColuna& c : FColunas)
            if (c.Esquerda < direita && c.Direita > esquerda) {
                topo = std::max(topo, c.Topo);
                fundo = std::min(fundo, c.Fundo);
            }
    }
    // The column's band at the top taken down to y, its band at the bottom up to y; whether
    // that changed it.
    bool CortarTopo(int coluna, int y) {
        TColuna& c = FColunas[static_cast<size_t>(coluna)];
        if (y <= c.Topo) return false;
        c.Topo = y;
        return true;
    }
    bool CortarFundo(int coluna, int y) {
        TColuna& c = FColunas[static_cast<size_t>(coluna)];
        if (y >= c.Fundo) return false;
        c.Fundo = y;
        return true;
    }
    bool Algum() const {
        return std::any_of(FColunas.begin(), FColunas.end(),
                           [this](const TColuna& c) { return c.Topo > 0 || c.Fundo < FAltura; });
    }
    // A column whose bands meet: nothing of it would show.
    bool Esgotado() const {
        return std::any_of(FColunas.begin(), FColunas.end(),
                            [](const TColuna& c) { return c.Fundo <= c.Topo; });
    }
    TRecorteRolagem Resultado(int largura) const {
        TRecorteRolagem r{0, FAltura, QRegion()};
        for (const TColuna& c : FColunas) {
            r.Topo = std::max(r.Topo, c.Topo);
            r.Fundo = std::min(r.Fundo, c.Fundo);
            const int esquerda = std::max(c.Esquerda, 0), direita = std::min(c.Direita, largura);
            if (direita <= esquerda) continue;
            if (c.Topo > 0) r.Fora += QRect(esquerda, 0, direita - esquerda, c.Topo);
            if (c.Fundo < FAltura)
                r.Fora += QRect(esquerda, c.Fundo, direita - esquerda, FAltura - c.Fundo);
        }
        return r;
    }

private:
    struct TColuna {
        const QWidget* Cartao = nullptr;  // none: the whole width
        int Esquerda = 0, Direita = 0;
        int Topo = 0, Fundo = 0;  // the rows that show: Topo..Fundo
    };
    int FAltura;
    std::vector<TColuna> FColunas;
};

// A control the search met, in the viewport's rows: its box, the rows it draws, whether it
// is a caption (a one-line label with text, which names the control just under it), and the
// column of the cut it belongs to.
struct TPecaRolagem {
    int Esquerda = 0, Direita = 0;
    int Topo = 0, Fundo = 0;
    int TopoDesenho = 0, FundoDesenho = 0;
    bool Legenda = false;
    bool Bloco = false;  // may show in part
    int Coluna = 0;
};

// A container the search went into (a card of rows), and the rows of its controls.
struct TConteinerRolagem {
    int Esquerda = 0, Direita = 0;
    int Topo = 0, Fundo = 0;
    int Coluna = 0;
    std::vector<std::pair<int, int>> Filhos;
};

// coluna: the column of what stands on w, or -1 for the content itself (each child then
// takes its own, TCorte::ColunaDoFilho).
void ProcurarCortados(const QWidget* w, const TVistaRolagem& vista, int altura, TCorte& corte,
                      int coluna, std::vector<TPecaRolagem>& pecas,
                      std::vector<TConteinerRolagem>& conteineres) {
    for (QObject* o : w->children()) {
        const QWidget* f = FilhoEmVista(o);
        if (!f || NaoDesenha(f)) continue;
        const QPoint origem = vista.Ponto(f);
        const int y = origem.y();
        const int colunaF = coluna >= 0 ? coluna : corte.ColunaDoFilho(f, vista);
        const bool cartaoInteiro = f->property(kCartaoInteiro).toBool() && f->height() <= altura &&
                                   !CartaoDeixariaVazio(y, f->height(), altura);
        TPecaRolagem peca{origem.x(), origem.x() + f->width(),
                          y,          y + f->height(),
                          0,          0,
                          false,      !cartaoInteiro && f->height() * 3 > altura,
                          colunaF};
        LinhasDesenhadas(f, vista, peca.TopoDesenho, peca.FundoDesenho);
        auto* rotulo = qobject_cast<const QLabel*>(f);
        peca.Legenda = rotulo && !rotulo->wordWrap() && rotulo->pixmap().isNull() &&
                       f->height() <= 2 * QFontMetrics(f->font()).height();
        const bool inteiro = y >= 0 && y + f->height() <= altura;
        const bool foraDeVista = y >= altura || y + f->height() <= 0;
        if (inteiro || foraDeVista) {
            pecas.push_back(peca);
            continue;
        }
        bool conteiner = false;
        for (QObject* n : cartaoInteiro || UmaLinha(f) ? QObjectList() : f->children()) {
            const QWidget* neto = FilhoEmVista(n);
            if (neto && MostraInteiro(neto, vista, altura)) {
                conteiner = true;
                break;
            }
        }
        if (!cartaoInteiro && (conteiner || peca.Bloco)) {
            TConteinerRolagem c{origem.x(), origem.x() + f->width(), y, y + f->height(), colunaF,
                                {}};
            for (QObject* n : f->children()) {
                const QWidget* neto = FilhoEmVista(n);
                if (!neto || NaoDesenha(neto)) continue;
                const int yn = vista.Ponto(neto).y();
                c.Filhos.emplace_back(yn, yn + neto->height());
            }
            if (!c.Filhos.empty()) conteineres.push_back(std::move(c));
            ProcurarCortados(f, vista, altura, corte, colunaF, pecas, conteineres);
            continue;
        }
        pecas.push_back(peca);
        if (peca.TopoDesenho < 0 && peca.FundoDesenho > 0)
            corte.CortarTopo(colunaF, peca.FundoDesenho);
        if (peca.TopoDesenho < altura && peca.FundoDesenho > altura)
            corte.CortarFundo(colunaF, peca.TopoDesenho);
    }
}

// A caption and the control it names show or leave together: a caption whose control the
// bottom edge leaves out (cut or below it) leaves too, and a control whose caption the top
// edge left out leaves with it.
void JuntarLegendas(const std::vector<TPecaRolagem>& pecas, TCorte& corte) {
    constexpr int kFolgaLegenda = 8;  // from a caption's box to its control's top, at most
    const auto topoEm = [&corte](const TPecaRolagem& p) {
        int topo = 0, fundo = 0;
        corte.Bordas(p.Esquerda, p.Direita, topo, fundo);
        return topo;
    };
    const auto mostra = [&corte](const TPecaRolagem& p, bool desenho) {
        int de = 0, ate = 0;
        corte.Bordas(p.Esquerda, p.Direita, de, ate);
        const int topo = desenho ? p.TopoDesenho : p.Topo;
        const int fundo = desenho ? p.FundoDesenho : p.Fundo;
        if (p.Bloco) return topo < ate && fundo > de;
        return topo >= de && fundo <= ate;
    };
    // A line just under a control it spans (within a few pixels: "mínimo 0 = opcional" under
    // the add-on group's fields) is a note to that row, not the caption of what follows it:
    // taken as one, it left with the option under it, and a notch had no place between.
    constexpr int kFolgaNota = 6;
    const auto nota = [&pecas](const TPecaRolagem& l) {
        return std::any_of(pecas.begin(), pecas.end(), [&l](const TPecaRolagem& p) {
            const int folga = l.TopoDesenho - p.Fundo;
            return &p != &l && !p.Legenda && !p.Bloco && folga >= 0 && folga < kFolgaNota &&
                   p.Direita > l.Esquerda && p.Esquerda < l.Direita;
        });
    };
    std::vector<const TPecaRolagem*> legendas;
    for (const TPecaRolagem& p : pecas)
        if (p.Legenda && !nota(p)) legendas.push_back(&p);
    for (bool mudou = true; mudou && !corte.Esgotado();) {
        mudou = false;
        for (const TPecaRolagem* l : legendas) {
            const TPecaRolagem& legenda = *l;
            for (const TPecaRolagem& controle : pecas) {
                if (&controle == &legenda || controle.Direita <= legenda.Esquerda ||
                    controle.Esquerda >= legenda.Direita)
                    continue;
                const int folga = controle.Topo - legenda.Fundo;
                if (folga < 0 || folga > kFolgaLegenda) continue;
                const bool legendaMostra = mostra(legenda, true);
                const bool controleMostra = mostra(controle, false);
                if (legendaMostra && !controleMostra && controle.Topo >= topoEm(controle))
                    mudou = corte.CortarFundo(legenda.Coluna, legenda.TopoDesenho) || mudou;
                else if (!legendaMostra && controleMostra && !controle.Bloco &&
                         legenda.TopoDesenho < topoEm(legenda))
                    mudou = corte.CortarTopo(controle.Coluna, controle.Fundo) || mudou;
            }
        }
    }
}

}  // namespace

void MostrarCartaoInteiro(QWidget* cartao) {
    cartao->setProperty(kCartaoInteiro, true);
}

namespace {

// A control's rows and columns, for the controls a band left out would cut in turn.
struct TControleRolagem {
    int Esquerda = 0, Direita = 0;
    int Topo = 0, Fundo = 0;
    int Coluna = 0;
};

// Every control of the content (a whole card that fits the box counting as one, a block left
// out) with the rows it draws. coluna as for ProcurarCortados.
void ListarControles(const QWidget* w, const TVistaRolagem& vista, int altura, TCorte& corte,
                     int coluna, std::vector<TControleRolagem>& controles) {
    for (QObject* o : w->children()) {
        const QWidget* f = FilhoEmVista(o);
        if (!f || NaoDesenha(f)) continue;
        const int colunaF = coluna >= 0 ? coluna : corte.ColunaDoFilho(f, vista);
        const bool cartao = f->property(kCartaoInteiro).toBool() && f->height() <= altura &&
                            !CartaoDeixariaVazio(vista.Ponto(f).y(), f->height(), altura);
        bool filhos = false;
        for (QObject* n : f->children())
            if (FilhoEmVista(n)) filhos = true;
        if (!cartao && filhos && !UmaLinha(f)) {
            ListarControles(f, vista, altura, corte, colunaF, controles);
            continue;
        }
        if (!cartao && f->height() * 3 > altura) continue;  // a block may show in part
        TControleRolagem c;
        c.Esquerda = vista.Ponto(f).x();
        c.Direita = c.Esquerda + f->width();
        c.Coluna = colunaF;
        LinhasDesenhadas(f, vista, c.Topo, c.Fundo);
        controles.push_back(c);
    }
}

// A band left out cuts in turn what stands across its inner edge in its width (a field just
// under the caption the top edge cut, beside it, starting in the band): that leaves too, with
// its column, or it would show in part at the band's edge. Whether a band moved.
bool AfastarDe(const std::vector<TControleRolagem>& controles, TCorte& corte) {
    bool algum = false;
    for (bool mudou = true; mudou && !corte.Esgotado();) {
        mudou = false;
        for (const TControleRolagem& c : controles) {
            int topo = 0, fundo = 0;
            corte.Bordas(c.Esquerda, c.Direita, topo, fundo);
            if (c.Topo < topo && c.Fundo > topo) mudou = corte.CortarTopo(c.Coluna, c.Fundo) || mudou;
            corte.Bordas(c.Esquerda, c.Direita, topo, fundo);
            if (c.Topo < fundo && c.Fundo > fundo)
                mudou = corte.CortarFundo(c.Coluna, c.Topo) || mudou;
        }
        algum = algum || mudou;
    }
    return algum;
}

// The rows the controls the search met draw (blocks aside, which may show in part).
std::vector<TControleRolagem> LinhasDasPecas(const std::vector<TPecaRolagem>& pecas) {
    std::vector<TControleRolagem> controles;
    for (const TPecaRolagem& p : pecas)
        if (!p.Bloco)
            controles.push_back({p.Esquerda, p.Direita, p.TopoDesenho, p.FundoDesenho, p.Coluna});
    return controles;
}

// The part of a card the box would show at one of its edges with none of the card's rows in
// it (the end of a card past its last row under the top edge, its top over the bottom one)
// reads as an empty card: the box leaves it out too, as it does a control it cuts.
bool DeixarFaixasVazias(const std::vector<TConteinerRolagem>& conteineres,
                        const std::vector<TControleRolagem>& pecas, TCorte& corte) {
    bool mudou = false;
    for (const TConteinerRolagem& c : conteineres) {
        int topo = 0, fundo = 0;
        corte.Bordas(c.Esquerda, c.Direita, topo, fundo);
        const int de = std::max(c.Topo, topo), ate = std::min(c.Fundo, fundo);
        if (ate <= de) continue;
        const bool algum = std::any_of(c.Filhos.begin(), c.Filhos.end(), [&](const auto& f) {
            return f.first < ate && f.second > de;
        });
        if (algum) continue;
        TCorte novo = corte;
        if (c.Topo <= topo && c.Fundo < fundo)
            novo.CortarTopo(c.Coluna, c.Fundo);
        else if (c.Fundo >= fundo && c.Topo > topo)
            novo.CortarFundo(c.Coluna, c.Topo);
        else
            continue;
        AfastarDe(pecas, novo);
        if (novo.Esgotado()) continue;
        corte = std::move(novo);
        mudou = true;
    }
    return mudou;
}

TRecorteRolagem RecorteNaVista(const TVistaRolagem& vista, int largura, int altura) {
    TCorte corte(altura);
    const TRecorteRolagem nenhum{0, altura, QRegion()};
    if (!vista.Conteudo || vista.Conteudo->isHidden() || altura <= 0) return nenhum;
    std::vector<TPecaRolagem> pecas;
    std::vector<TConteinerRolagem> conteineres;
    ProcurarCortados(vista.Conteudo, vista, altura, corte, -1, pecas, conteineres);
    JuntarLegendas(pecas, corte);
    if (corte.Algum()) {
        std::vector<TControleRolagem> controles;
        ListarControles(vista.Conteudo, vista, altura, corte, -1, controles);
        while (!corte.Esgotado() && AfastarDe(controles, corte))
            JuntarLegendas(pecas, corte);
    }
    if (corte.Esgotado()) return nenhum;
    const std::vector<TControleRolagem> linhas = LinhasDasPecas(pecas);
    for (int passo = 0; passo < 8 && DeixarFaixasVazias(conteineres, linhas, corte); ++passo)
        JuntarLegendas(pecas, corte);
    if (corte.Esgotado()) return nenhum;
    return corte.Resultado(largura);
}

}  // namespace

namespace {

constexpr const char* kRolagemInteira = "ovRolagemInteira";

// The positions at which an edge of the box meets an edge of a control (or of the lines a
// label draws): the rows a cut leaves out change only there, so every stretch of positions
// that cuts nothing begins and ends at one of them.
std::vector<int> PosicoesDeBorda(const QWidget* conteudo, int altura, int faixa) {
    std::vector<int> posicoes{0, faixa};
    const TVistaRolagem vista{conteudo, QPoint(0, 0)};
    for (const QWidget* w : conteudo->findChildren<const QWidget*>()) {
        if (w->isWindow() || !w->isVisibleTo(conteudo)) continue;
        int topo = 0, fundo = 0;
        LinhasDesenhadas(w, vista, topo, fundo);
        const int y = vista.Ponto(w).y();
        for (const int borda : {topo, fundo, y, y + w->height()}) {
            posicoes.push_back(borda);           // the top edge there
            posicoes.push_back(borda - altura);  // the bottom edge there
        }
    }
    for (int& p : posicoes)
        p = std::clamp(p, 0, faixa);
    std::sort(posicoes.begin(), posicoes.end());
    posicoes.erase(std::unique(posicoes.begin(), posicoes.end()), posicoes.end());
    return posicoes;
}

// The positions at which the top edge of the box stands on a control's top (or on the first
// line a label draws), and the two ends: a list's resting places, the same whichever way the
// box goes.
std::vector<int> PosicoesNoTopo(const QWidget* conteudo, int faixa) {
    std::vector<int> posicoes;
    const TVistaRolagem vista{conteudo, QPoint(0, 0)};
    for (const QWidget* w : conteudo->findChildren<const QWidget*>()) {
        if (w->isWindow() || !w->isVisibleTo(conteudo) || NaoDesenha(w)) continue;
        int topo = 0, fundo = 0;
        LinhasDesenhadas(w, vista, topo, fundo);
        for (const int p : {topo, vista.Ponto(w).y()})
            if (p > 0 && p < faixa) posicoes.push_back(p);
    }
    std::sort(posicoes.begin(), posicoes.end());
    // A row's controls start within a few pixels of each other (a field, the label beside it,
    // the first line that label draws): the row has one place, its highest top, or notches
    // down and up took places a pixel or a dozen apart.
    constexpr int kMesmaLinha = 13;
    std::vector<int> linhas{0};
    int anterior = INT_MIN / 2;
    for (const int p : posicoes) {
        if (p - anterior >= kMesmaLinha) linhas.push_back(p);
        anterior = p;
    }
    linhas.push_back(faixa);
    return linhas;
}

// How much of the box a cut leaves out, in pixels.
int AreaDeixada(const TRecorteRolagem& r) {
    int area = 0;
    for (const QRect& q : r.Fora)
        area += q.width() * q.height();
    return area;
}

// Of the positions from minimo to maximo that aceita takes (alvo among them), the one whose
// cut leaves out the least of the box, the nearest alvo of those (of two as near, the one
// further down when sentido > 0, further up when < 0); -1 when aceita takes none. The
// positions are tried from alvo outwards, so the first that leaves nothing out ends the search.
int MelhorRepouso(const QWidget* conteudo, QSize caixa, int faixa, int alvo, int minimo,
                  int maximo, int sentido,
                  const std::function<bool(int, const TRecorteRolagem&)>& aceita) {
    const int altura = caixa.height();
    minimo = std::max(minimo, 0);
    maximo = std::min(maximo, faixa);
    std::vector<int> posicoes = PosicoesDeBorda(conteudo, altura, faixa);
    posicoes.push_back(std::clamp(alvo, 0, faixa));
    std::erase_if(posicoes, [=](int p) { return p < minimo || p > maximo; });
    std::sort(posicoes.begin(), posicoes.end(), [alvo, sentido](int a, int b) {
        const int da = std::abs(a - alvo), db = std::abs(b - alvo);
        if (da != db) return da < db;
        return sentido < 0 ? a < b : a > b;
    });
    int melhor = -1, menorArea = INT_MAX;
    for (const int p : posicoes) {
        const TRecorteRolagem r =
            RecorteNaVista({conteudo, QPoint(conteudo->x(), -p)}, caixa.width(), altura);
        const int deixado = AreaDeixada(r);
        if (deixado >= menorArea || !aceita(p, r)) continue;
        melhor = p;
        menorArea = deixado;
        if (deixado == 0) break;
    }
    return melhor;
}

}  // namespace

namespace {

// The places the wheel's notches rest on, from the top to the end: the same places down as up,
// each about a notch (passo) from the last. The positions where an edge meets a control's edge
// (every stretch that cuts nothing begins and ends at one) and the rows' tops, with more
// between them where a block leaves none for longer than a notch, are weighed: a step costs
// the square of its way from a notch, a place what it leaves out (the band at the bottom
// counted twice, any band at the top far dearer, a band of more than a row dearer still) and
// a little for the card's fill it shows above its first row; the chain that costs least wins.
// A step is at least two thirds of a notch and never more than the box less a row; a place within a
// notch of an end is followed (or preceded) by that end, as a notch that reaches it stops
// there. Each notch deciding for itself, steps went 70, 63, 89, 115, 70 then 137 px, and up
// stopped at places down had passed.
// The shortest step of a notch: steps of 31 and 37 px between steps of 90 read as notches that
// half failed.
int MenorPassoDaRoda(int passo, int altura) {
    return std::min(passo, std::max(1, altura - kLinhaRolagem)) * 2 / 3;
}

std::vector<int> ParadasDaRoda(const QWidget* conteudo, QSize caixa, int faixa, int passo) {
    const int altura = caixa.height();
    const int limite = std::max(1, altura - kLinhaRolagem);
    passo = std::max(1, passo);
    const std::vector<int> linhas = PosicoesNoTopo(conteudo, faixa);
    std::vector<int> bordas = PosicoesDeBorda(conteudo, altura, faixa);
    bordas.insert(bordas.end(), linhas.begin(), linhas.end());
    std::sort(bordas.begin(), bordas.end());
    bordas.erase(std::unique(bordas.begin(), bordas.end()), bordas.end());
    // A tall block (a list, a photo) leaves no edge for a while: places every notch or less.
    const int vao = std::max(1, std::min(passo, limite));
    std::vector<int> lugares;
    for (size_t i = 0; i < bordas.size(); ++i) {
        lugares.push_back(bordas[i]);
        if (i + 1 == bordas.size()) break;
        const int de = bordas[i], ate = bordas[i + 1];
        const int partes = (ate - de + vao - 1) / vao;
        for (int k = 1; k < partes; ++k)
            lugares.push_back(de + (ate - de) * k / partes);
    }
    const size_t n = lugares.size();
    constexpr long long kTopo = 1000000;       // any band at the top
    constexpr long long kMaisDeLinha = 100000000;  // a band of more than a row
    std::vector<long long> custo(n, 0);
    for (size_t i = 0; i < n; ++i) {
        const int p = lugares[i];
        if (p <= 0 || p >= faixa) continue;
        const TRecorteRolagem r =
            RecorteNaVista({conteudo, QPoint(conteudo->x(), -p)}, caixa.width(), altura);
        const long long topo = r.Topo, fundo = altura - r.Fundo;
        long long c = 4 * fundo * fundo;
        if (topo > 0) c += kTopo + 4 * topo * topo;
        if (std::max(topo, fundo) > kLinhaRolagem) c += kMaisDeLinha;
        // The card's fill above the first row the top edge shows.
        const auto linha = std::lower_bound(linhas.begin(), linhas.end(), p);
        if (linha != linhas.end()) {
            const long long acima = *linha - p;
            c += acima * acima / 2;
        }
        custo[i] = c;
    }
    constexpr long long kNenhum = LLONG_MAX / 4;
    const auto cadeia = [&](int minimo, bool pontas) {
        std::vector<long long> melhor(n, kNenhum);
        std::vector<size_t> antes(n, 0);
        melhor[0] = 0;
        for (size_t i = 1; i < n; ++i) {
            const int q = lugares[i];
            for (size_t j = i; j-- > 0;) {
                const int p = lugares[j];
                const int d = q - p;
                if (d > limite) break;
                if (melhor[j] >= kNenhum || d < minimo) continue;
                if (pontas && ((q != faixa && p + passo >= faixa) || (p != 0 && q <= passo)))
                    continue;
                const long long desvio = d - passo;
                const long long c = melhor[j] + desvio * desvio + custo[i];
                if (c < melhor[i]) {
                    melhor[i] = c;
                    antes[i] = j;
                }
            }
        }
        std::vector<int> paradas;
        if (melhor[n - 1] >= kNenhum) return paradas;
        for (size_t i = n - 1;; i = antes[i]) {
            paradas.push_back(lugares[i]);
            if (i == 0) break;
        }
        std::reverse(paradas.begin(), paradas.end());
        return paradas;
    };
    std::vector<int> paradas = cadeia(MenorPassoDaRoda(passo, altura), passo <= limite);
    if (paradas.empty()) paradas = cadeia(1, false);
    if (paradas.empty()) paradas = {0, faixa};
    return paradas;
}

}  // namespace

int PosicaoDeRepouso(const QScrollArea* rolagem, int alvo, int sentido) {
    const QScrollBar* barra = rolagem->verticalScrollBar();
    const int faixa = barra->maximum();
    // A scroll that reaches an end stops there, the end being a resting place of its own:
    // nothing lies further. Else a top that leaves a row out at the bottom edge (a card's
    // result past it) took a notch or two of a few pixels each to reach.
    if ((sentido < 0 && alvo <= 0) || (sentido > 0 && alvo >= faixa))
        return std::clamp(alvo, 0, std::max(0, faixa));
    alvo = std::clamp(alvo, 0, std::max(0, faixa));
    const QWidget* conteudo = rolagem->widget();
    const QSize caixa = rolagem->viewport()->size();
    const int altura = caixa.height();
    if (!rolagem->property(kRolagemInteira).toBool() || !conteudo || faixa <= 0 || altura <= 0)
        return alvo;
    const int atual = barra->value();
    if (sentido != 0 && alvo != atual) {
        // Notches walk one chain of places, so that down and up pass the same ones, each about
        // a notch from the next (ParadasDaRoda). From a place off the chain (the bar dragged, a
        // control that took the focus) a notch goes to the next place that way, or the one
        // after where that one is nearer than a step may be: a notch of a few pixels reads as
        // one that failed.
        const int passo = std::max(1, QApplication::wheelScrollLines() * barra->singleStep());
        const int notches = std::max(1, (std::abs(alvo - atual) + passo / 2) / passo);
        const std::vector<int> paradas = ParadasDaRoda(conteudo, caixa, faixa, passo);
        const int minimo = MenorPassoDaRoda(passo, altura);
        int posicao = atual;
        if (sentido > 0) {
            auto i = std::upper_bound(paradas.begin(), paradas.end(), posicao);
            if (i != paradas.end() && *i - posicao < minimo && *i != faixa &&
                !std::binary_search(paradas.begin(), paradas.end(), atual))
                ++i;
            i += std::min<std::ptrdiff_t>(notches - 1, paradas.end() - i - (i != paradas.end()));
            posicao = i == paradas.end() ? faixa : *i;
        } else {
            auto i = std::lower_bound(paradas.begin(), paradas.end(), posicao);
            // i: the first place at or below atual; the one before it is the next one up.
            int k = static_cast<int>(i - paradas.begin()) - 1;
            if (k >= 0 && posicao - paradas[static_cast<size_t>(k)] < minimo &&
                paradas[static_cast<size_t>(k)] != 0 &&
                !std::binary_search(paradas.begin(), paradas.end(), atual))
                --k;
            k = std::max(0, k - (notches - 1));
            posicao = paradas.empty() ? 0 : paradas[static_cast<size_t>(std::max(0, k))];
        }
        return std::clamp(posicao, 0, faixa);
    }
    const int minimo = sentido > 0 ? atual + 1 : sentido < 0 ? atual - altura : alvo - altura / 2;
    const int maximo = sentido > 0 ? atual + altura : sentido < 0 ? atual - 1 : alvo + altura / 2;
    const int melhor = MelhorRepouso(conteudo, caixa, faixa, alvo, minimo, maximo, sentido,
                                     [](int, const TRecorteRolagem&) { return true; });
    return melhor < 0 ? alvo : melhor;
}

void MostrarNaRolagemInteira(QScrollArea* rolagem, QWidget* controle, int margem) {
    QWidget* conteudo = rolagem->widget();
    const QSize caixa = rolagem->viewport()->size();
    const int altura = caixa.height();
    const int faixa = rolagem->verticalScrollBar()->maximum();
    if (!rolagem->property(kRolagemInteira).toBool() || !conteudo ||
        !conteudo->isAncestorOf(controle) || faixa <= 0 || controle->height() > altura) {
        rolagem->ensureWidgetVisible(controle, margem, margem);
        return;
    }
    const QPoint noConteudo = controle->mapTo(conteudo, QPoint(0, 0));
    const int topo = noConteudo.y();
    const int fundo = topo + controle->height();
    const int esquerda = noConteudo.x() + conteudo->x();
    // The control shows whole at p, with folga rows of the box beyond it on either side.
    const auto mostraCom = [=](int folga) {
        return [=](int p, const TRecorteRolagem& r) {
            return topo - p - folga >= 0 && fundo - p + folga <= altura &&
                   r.Mostra(QRect(esquerda, topo - p, controle->width(), controle->height()));
        };
    };
    const int atual = rolagem->verticalScrollBar()->value();
    const TRecorteRolagem agora =
        RecorteNaVista({conteudo, QPoint(conteudo->x(), -atual)}, caixa.width(), altura);
    if (mostraCom(margem)(atual, agora)) return;
    // A control coming in at the top edge that the box's top shows with the margin takes the
    // box to its top: the content reads from its beginning, the control's card with its title
    // (Tab going round from the last stop to the first), not from a resting place a few pixels
    // short of it that cuts off the card's top and what stands above the control.
    if (topo - margem < atual &&
        mostraCom(margem)(0, RecorteNaVista({conteudo, QPoint(conteudo->x(), 0)}, caixa.width(),
                                            altura))) {
        rolagem->verticalScrollBar()->setValue(0);
        return;
    }
    // Where Qt's own scroll would stand it: margem inside the edge it comes in at. A resting
    // place that keeps that margin comes first, also for a control that shows flush with an
    // edge already (its focus ring would touch the edge); else a control that shows whole
    // stays, and one that does not goes to the place that shows it whole and leaves out the
    // least.
    const int alvo = topo - atual < altura / 2 ? topo - margem : fundo + margem - altura;
    const auto comMargem = mostraCom(margem);
    int melhor = MelhorRepouso(conteudo, caixa, faixa, alvo, fundo + margem - altura,
                               topo - margem, 0, [&](int p, const TRecorteRolagem& r) {
                                   return r.Fora.isEmpty() && comMargem(p, r);
                               });
    if (melhor < 0 && mostraCom(0)(atual, agora)) return;
    if (melhor < 0)
        melhor =
            MelhorRepouso(conteudo, caixa, faixa, alvo, fundo - altura, topo, 0, mostraCom(0));
    if (melhor < 0)
        rolagem->ensureWidgetVisible(controle, margem, margem);
    else
        rolagem->verticalScrollBar()->setValue(melhor);
}

TRecorteRolagem RecorteRolagem(const QWidget* viewport, const QWidget* conteudo) {
    if (!viewport || !conteudo) return TRecorteRolagem{0, viewport ? viewport->height() : 0, {}};
    return RecorteNaVista({conteudo, conteudo->mapTo(viewport, QPoint(0, 0))}, viewport->width(),
                          viewport->height());
}

int AlturaSemCorteNoFim(const QWidget* conteudo, int altura, int alturaVisivel) {
    if (!conteudo || altura <= alturaVisivel || alturaVisivel <= 0) return altura;
    // Each step takes the top edge down past what it cut; the control then cut (a caption's
    // field beside it reaching lower) is the next step's. A control the edge cuts is no taller
    // than a third of the box, so few steps are ever needed.
    for (int passo = 0; passo < 8; ++passo) {
        const int posicao = altura - alturaVisivel;
        const TRecorteRolagem r =
            RecorteNaVista({conteudo, QPoint(0, -posicao)}, conteudo->width(), alturaVisivel);
        if (r.Topo <= 0) break;
        altura += r.Topo;
    }
    return altura;
}

// Stands under the box's viewport, where its cut leaves rows out: paints there what the content
// and its cards paint of their own (the content's background, each card's rounded fill) and
// none of their controls, so that a card cut at a left-out row runs on to the edge as it
// would unmasked. The page behind the box showed there instead: a card ended flat short of
// the edge over a white band, read as a card that ends there with nothing after it.
class TFundoRecorte : public QWidget {
public:
    TFundoRecorte(QScrollArea* rolagem, TBarraRolagem* barra) : QWidget(rolagem), FBarra(barra) {
        // The layout check knows it by name: part of the box, no control of the page.
        setObjectName(QStringLiteral("ovFundoRecorte"));
        hide();
    }

protected:
    void paintEvent(QPaintEvent* evento) override {
        QWidget* viewport = FBarra->FViewport;
        QWidget* conteudo = FBarra->FConteudo;
        if (!viewport) return;
        QPainter p(this);
        const QRegion regiao = evento->region();
        if (viewport->autoFillBackground())
            for (const QRect& r : regiao)
                p.fillRect(r, viewport->palette().brush(viewport->backgroundRole()));
        if (!conteudo || conteudo->isHidden()) return;
        // The content's own paint, then each card's (a child holding controls), without what
        // stands on them. The content would be told of a paint it makes here as of one made on
        // the screen, and look at its cut again for nothing.
        const QScopedValueRollback<bool> pintando(FBarra->FPintandoFundo, true);
        // Each paints into an image of its own, laid on this one: rendered through this
        // widget's painter, the offset given missed the painter's own place in a window being
        // grabbed whole, and the card landed a box's top higher.
        const auto pintar = [&](QWidget* w, const QPoint& origem) {
            const QRegion parte = regiao.translated(-origem) & w->rect();
            if (parte.isEmpty()) return;
            const QRect limites = parte.boundingRect();
            const qreal escala = devicePixelRatioF();
            QPixmap imagem(limites.size() * escala);
            imagem.setDevicePixelRatio(escala);
            imagem.fill(Qt::transparent);
            // render puts the region's top left corner at the offset it is given.
            w->render(&imagem, QPoint(), parte, QWidget::DrawWindowBackground);
            p.drawPixmap(origem + limites.topLeft(), imagem);
        };
        pintar(conteudo, conteudo->pos());
        // A card runs on into the rows left out only from rows of it that show: one whose part
        // in the box is all left out (its top over the bottom edge, its first row out; its end
        // under the top edge, past its last row) is left out whole, or a strip of its fill
        // stood at the edge, flat, with nothing on it.
        const QRegion mostrada = viewport->mask();
        for (QObject* o : conteudo->children()) {
            auto* cartao = qobject_cast<QWidget*>(o);
            if (!FilhoEmVista(cartao)) continue;
            bool temFilhos = false;
            for (QObject* n : cartao->children())
                if (FilhoEmVista(n)) temFilhos = true;
            const QRect noBox(conteudo->pos() + cartao->pos(), cartao->size());
            if (!mostrada.isEmpty() && !mostrada.intersects(noBox)) continue;
            if (temFilhos && !UmaLinha(cartao)) pintar(cartao, noBox.topLeft());
        }
    }
    // The wheel over a left-out row moves the box as over the rest of it.
    void wheelEvent(QWheelEvent* evento) override {
        if (!FBarra->Roda(evento)) QWidget::wheelEvent(evento);
    }

private:
    TBarraRolagem* FBarra;
};

TBarraRolagem::TBarraRolagem(QWidget* pai, QScrollArea* rolagem) : QWidget(pai), FRolagem(rolagem) {
    setAttribute(Qt::WA_OpaquePaintEvent, true);
    // The box shows whole controls only, and its scrolls end on resting places.
    FRolagem->setProperty(kRolagemInteira, true);
    // Wheel and keys move the scroll box: the thumb follows its position.
    connect(FRolagem->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        update();
        // Qt scrolls the content by copying the pixels of the viewport's whole rectangle in the
        // window and repaints only what comes into view. Under a cut, the bands the mask leaves
        // out hold the page behind the box: copied into the rows that show, they would stay
        // there (white bands across the cards, a control that never comes back). A box that
        // had a cut when it scrolled is therefore painted again whole.
        const bool recortada = FViewport && !FViewport->mask().isEmpty();
        Recortar();
        if (recortada) RepintarConteudo();
        RepintarFaixas();
    });
    connect(FRolagem->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { update(); });
    FViewport = FRolagem->viewport();
    FViewport->installEventFilter(this);
    FFundo = new TFundoRecorte(FRolagem, this);
    FConteudo = FRolagem->widget();
    if (FConteudo) FConteudo->installEventFilter(this);
}

void TBarraRolagem::Recortar() {
    FRecortePendente = false;
    QWidget* viewport = FViewport;
    if (!viewport) return;
    const TRecorteRolagem r = RecorteRolagem(viewport, FConteudo);
    const QRegion mascara =
        r.Fora.isEmpty() ? QRegion() : QRegion(viewport->rect()).subtracted(r.Fora);
    const QRegion antes = viewport->mask();
    if (TFundoRecorte* fundo = FFundo) {
        // Under the viewport, over its rows left out only: elsewhere the box paints, and a
        // widget under it would be painted for nothing on every paint of the box.
        if (fundo->geometry() != viewport->geometry()) fundo->setGeometry(viewport->geometry());
        if (r.Fora.isEmpty()) {
            fundo->hide();
        } else {
            if (fundo->mask() != r.Fora) fundo->setMask(r.Fora);
            fundo->stackUnder(viewport);
            fundo->show();
        }
    }
    if (mascara != antes) {
        if (mascara.isEmpty())
            viewport->clearMask();
        else
            viewport->setMask(mascara);
        // Rows the old cut left out show the page behind the box until painted again; Qt asks
        // only the viewport for them, whose repaint leaves out its opaque content.
        if (!antes.isEmpty()) RepintarConteudo();
        RepintarFaixas();
    }
}

void TBarraRolagem::RepintarFaixas() {
    // The rows a cut leaves out show what stands behind the box, but Qt leaves there what was
    // painted before: the controls a new cut leaves out, and what a scroll's copy of the box's
    // pixels moved into them. What stands behind paints them again.
    QWidget* viewport = FViewport;
    const QRegion mascara = viewport ? viewport->mask() : QRegion();
    if (mascara.isEmpty()) return;
    if (QWidget* atras = viewport->parentWidget())
        atras->update(QRegion(viewport->rect()).subtracted(mascara).translated(viewport->pos()));
}

void TBarraRolagem::RepintarConteudo() {
    // A repaint of a widget leaves out its opaque children, whose pixels it takes as right:
    // the content and each control in it ask for their own.
    QWidget* conteudo = FConteudo;
    if (!conteudo) return;
    conteudo->update();
    for (QWidget* w : conteudo->findChildren<QWidget*>())
        if (w->isVisible()) w->update();
}

bool TBarraRolagem::eventFilter(QObject* alvo, QEvent* evento) {
    switch (evento->type()) {
        case QEvent::Resize:
        case QEvent::Move:
        case QEvent::Show:
            if (FViewport && (alvo == FViewport || alvo == FConteudo)) Recortar();
            break;
        case QEvent::Wheel:
            // The wheel reaches the viewport from any control in the box that does not take it.
            if (alvo == FViewport && Roda(static_cast<QWheelEvent*>(evento))) return true;
            break;
        case QEvent::ChildAdded:
            // The scroll box took its content after the bar was made.
            if (alvo == FViewport && FRolagem->widget() != FConteudo) {
                FConteudo = FRolagem->widget();
                if (FConteudo) FConteudo->installEventFilter(this);
            }
            break;
        case QEvent::Paint:
            // Controls that moved inside the content (a page laying out again) repaint it: the
            // cut is looked at again once that paint is done.
            if (alvo == FConteudo && !FRecortePendente && !FPintandoFundo) {
                FRecortePendente = true;
                QTimer::singleShot(0, this, [this] {
                    if (FRecortePendente) Recortar();
                });
            }
            break;
        default:
            break;
    }
    return QWidget::eventFilter(alvo, evento);
}

bool TBarraRolagem::Roda(QWheelEvent* evento) {
    const int angulo = evento->angleDelta().y();
    if (angulo == 0 || (evento->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier)))
        return false;
    Rodar(angulo);
    evento->accept();
    return true;
}

void TBarraRolagem::wheelEvent(QWheelEvent* evento) {
    // Over the bar (its thumb or its track) the wheel moves the box as over its content, as
    // every list of the program does over its own bar.
    if (!Roda(evento)) QWidget::wheelEvent(evento);
}

void TBarraRolagem::Rodar(int angulo) {
    // Whole notches only (a fine wheel or a touchpad sends parts of one): each moves the box
    // by the lines a notch scrolls, then on to the nearest resting place that way.
    FRestoRoda += angulo;
    const int notches = FRestoRoda / 120;
    if (notches == 0) return;
    FRestoRoda -= notches * 120;
    QScrollBar* barra = FRolagem->verticalScrollBar();
    const int passo = QApplication::wheelScrollLines() * barra->singleStep();
    const int atual = barra->value();
    const int alvo = atual - notches * passo;
    barra->setValue(PosicaoDeRepouso(FRolagem, alvo, alvo > atual ? 1 : -1));
}

TEntradaPolegar TBarraRolagem::Entrada() const {
    TEntradaPolegar e;
    const QWidget* conteudo = FRolagem->widget();
    e.AlturaConteudo = conteudo ? conteudo->height() : 0;
    e.AlturaVisivel = FRolagem->viewport()->height();
    e.Posicao = FRolagem->verticalScrollBar()->value();
    e.AlturaBarra = height();
    e.LarguraBarra = width();
    return e;
}

bool TBarraRolagem::TemPolegar() const {
    return CalcularPolegar(Entrada()).Existe;
}

void TBarraRolagem::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), CorDoControle(parentWidget()));
    const TPolegar polegar = CalcularPolegar(Entrada());
    if (!polegar.Existe) return;
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(FArrastando ? CorRGB(paleta::Azul) : CorRGB(paleta::BarraRolagem));
    p.drawRoundedRect(QRectF(polegar.Retangulo), 3, 3);
}

void TBarraRolagem::mousePressEvent(QMouseEvent* evento) {
    if (evento->button() != Qt::LeftButton) return;
    const int y = evento->position().toPoint().y();
    const TEntradaPolegar e = Entrada();
    const TPressaoBarra pressao = PressionarBarra(e, y);
    if (pressao.Arrastar) {
        FArrastando = true;
        FInicioY = y;
        FInicioPosicao = e.Posicao;
    } else {
        FRolagem->verticalScrollBar()->setValue(pressao.Posicao);
    }
    update();
}

void TBarraRolagem::mouseMoveEvent(QMouseEvent* evento) {
    if (!FArrastando) return;
    FRolagem->verticalScrollBar()->setValue(
        ArrastarBarra(Entrada(), FInicioY, FInicioPosicao, evento->position().toPoint().y()));
    update();
}

void TBarraRolagem::mouseReleaseEvent(QMouseEvent*) {
    FArrastando = false;
    update();
}

}  // namespace ov
