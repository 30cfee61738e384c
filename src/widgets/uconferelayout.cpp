#include "widgets/uconferelayout.h"

#include "widgets/uavisotela.h"
#include "widgets/ubarraperiodo.h"
#include "widgets/ucabecalhopg.h"
#include "widgets/ucontroles.h"
#include "widgets/ulistamod.h"
#include "widgets/umarcar.h"
#include "widgets/upainellateral.h"

#include <QAbstractScrollArea>
#include <QFontMetrics>
#include <QLabel>
#include <QSet>
#include <QStyle>
#include <QTextDocument>
#include <QWidget>

#include <algorithm>

namespace ov {

namespace uconferelayout {

const char* const kPropriedadeSobreposicao = "ovSobreposicao";
const char* const kPropriedadeRolavel = "ovRolavel";
const char* const kPropriedadeLegendaOculta = "ovLegendaOculta";
const char* const kPropriedadeListaPrincipal = "ovListaPrincipal";
// The smallest window a screen is made for, and the rows a list keeps in view there.
constexpr QSize kJanelaMinima{1024, 600};
constexpr int kLinhasMinimas = 3;

QString Retangulo(const QRect& r) {
    return QStringLiteral("[%1,%2 %3x%4]").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QRect NaJanela(const QWidget* w) {
    const QWidget* janela = w->window();
    if (w == janela) return QRect(QPoint(0, 0), w->size());
    return QRect(w->mapTo(janela, QPoint(0, 0)), w->size());
}

QRect AreaDesenhada(const QWidget* w);

// The part of what w draws that its ancestors (up to its window) let show, in the window's
// coordinates.
QRect VisivelNaJanela(const QWidget* w) {
    QRect r = AreaDesenhada(w);
    for (const QWidget* p = w->parentWidget(); p && !w->isWindow(); p = p->parentWidget()) {
        r &= NaJanela(p);
        if (p->isWindow()) break;
    }
    return r;
}

QString TextoDe(const QWidget* w) {
    if (auto* l = qobject_cast<const QLabel*>(w)) return l->text();
    if (auto* c = qobject_cast<const TCheckBox*>(w)) return c->Caption();
    if (auto* p = qobject_cast<const TPainel*>(w)) return p->Legenda();
    return {};
}

// Where a label draws: a label without a fill of its own shows only its text, so a box wider
// than the text may reach under its neighbour. Other controls draw their whole box.
QRect AreaDesenhada(const QWidget* w) {
    auto* l = qobject_cast<const QLabel*>(w);
    if (!l || l->autoFillBackground() || !l->pixmap().isNull()) return NaJanela(w);
    if (l->text().isEmpty()) return {};
    const QRect caixa = l->contentsRect();
    const bool rico = l->textFormat() == Qt::RichText ||
                      (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text()));
    if (rico) return NaJanela(w);
    int bandeiras = static_cast<int>(QStyle::visualAlignment(l->layoutDirection(), l->alignment()));
    if (l->wordWrap()) bandeiras |= Qt::TextWordWrap;
    const QRect texto =
        QFontMetrics(l->font()).boundingRect(caixa, bandeiras, TextoDesenhado(l)) & l->rect();
    return texto.translated(NaJanela(w).topLeft());
}

// Qt's own parts of a widget, the fill the kit's scroll bar stands under its box's viewport
// (TFundoRecorte), which is part of the box and no control, and the Tab stops a sheet stands
// over the controls it paints (they show nothing: the sheet's painting is what the user sees).
bool Interno(const QWidget* w) {
    return w->objectName().startsWith(QLatin1String("qt_")) ||
           w->objectName() == QLatin1String("ovFundoRecorte") ||
           w->objectName() == QLatin1String("ovParadaFolha");
}

// The content of a scroll area may be larger than the area's viewport.
bool ConteudoRolavel(const QWidget* w) {
    const QWidget* p = w->parentWidget();
    if (!p) return false;
    if (p->property(kPropriedadeRolavel).toBool()) return true;
    auto* area = qobject_cast<const QAbstractScrollArea*>(p->parentWidget());
    return area && area->viewport() == p;
}

bool SobreposicaoPropria(const QWidget* w) {
    return w->property(kPropriedadeSobreposicao).toBool() ||
           qobject_cast<const TPainelLateral*>(w) || qobject_cast<const TAvisoTela*>(w) ||
           w->objectName() == QLatin1String("ovMarcaFoco");
}

// The innermost overlay w lies in below raiz, or null: a pop-up inside a drawer may cover the
// drawer's own fields, which may not cover each other.
const QWidget* SobreposicaoDe(const QWidget* w, const QWidget* raiz) {
    for (const QWidget* p = w; p && p != raiz; p = p->parentWidget())
        if (SobreposicaoPropria(p)) return p;
    return nullptr;
}

bool Dentro(const QWidget* w, const QWidget* ancestral) {
    for (const QWidget* p = w; p; p = p->parentWidget())
        if (p == ancestral) return true;
    return false;
}

bool TerminaEmReticencias(const QString& t) {
    return t.endsWith(QChar(0x2026)) || t.endsWith(QLatin1String("..."));
}

// A label shortened with "…" whose tool tip holds the whole text: it counts only when its box
// is wider than its minimum.
bool EncurtadoSemNecessidade(const QLabel* l) {
    const QString t = l->text();
    if (!TerminaEmReticencias(t)) return false;
    QString inicio = t;
    inicio.chop(t.endsWith(QChar(0x2026)) ? 1 : 3);
    inicio = inicio.trimmed();
    const QString dica = l->toolTip();
    if (dica.size() <= inicio.size() || !dica.startsWith(inicio)) return false;
    return l->width() > l->minimumWidth();
}

bool RotuloCortado(const QLabel* l) {
    const QString t = l->text();
    if (t.isEmpty() || !l->pixmap().isNull()) return false;
    const QRect caixa = l->contentsRect();
    const bool rico = l->textFormat() == Qt::RichText ||
                      (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(t));
    if (l->wordWrap()) {
        // A closing line break starts an empty line that draws nothing: it is not cut.
        QString semFinal = t;
        while (semFinal.endsWith(QLatin1Char('\n')) || semFinal.endsWith(QLatin1Char('\r')))
            semFinal.chop(1);
        if (semFinal.size() == t.size()) return l->heightForWidth(l->width()) > l->height() + 2;
        QLabel medida;
        medida.setFont(l->font());
        medida.setContentsMargins(l->contentsMargins());
        medida.setMargin(l->margin());
        medida.setIndent(l->indent());
        medida.setTextFormat(l->textFormat());
        medida.setWordWrap(true);
        medida.setText(JuntarHifens(semFinal));
        return medida.heightForWidth(l->width()) > l->height() + 2;
    }
    if (rico) {
        QTextDocument doc;
        doc.setDefaultFont(l->font());
        doc.setDocumentMargin(0);
        doc.setHtml(t);
        return doc.idealWidth() > caixa.width() + 1 ||
               QFontMetrics(l->font()).height() > caixa.height() + 2;
    }
    const QFontMetrics fm(l->font());
    const QStringList linhas = t.split(QLatin1Char('\n'));
    int largura = 0;
    for (const QString& linha : linhas)
        largura = std::max(largura, fm.horizontalAdvance(linha));
    const int altura = fm.height() + (static_cast<int>(linhas.size()) - 1) * fm.lineSpacing();
    return largura > caixa.width() || altura > caixa.height() + 2;
}

bool LegendaCortada(const TPainel* p) {
    if (p->Legenda().isEmpty()) return false;
    if (auto* b = qobject_cast<const TBotaoHover*>(p); b && b->SoIcone()) return false;
    if (p->property(kPropriedadeLegendaOculta).toBool()) return false;
    const QFontMetrics fm(p->font());
    return fm.horizontalAdvance(p->Legenda()) > p->width() || fm.height() > p->height() + 2;
}

bool CaixaMarcarCortada(const TCheckBox* c) {
    if (c->Caption().isEmpty()) return false;
    const QFontMetrics fm(c->font());
    return 32 + fm.horizontalAdvance(c->Caption()) > c->width() || fm.height() > c->height() + 2;
}

class TConferencia {
public:
    explicit TConferencia(const QWidget* raiz) : FRaiz(raiz) {}

    std::vector<TDefeitoLayout> Defeitos;

    void Conferir() {
        Composites();
        Percorrer(FRaiz);
        Sobreposicoes();
        CortesPelaBorda();
        NaBordaDaGaveta();
        for (const QWidget* j : FJanelas) {
            TConferencia filha(j);
            filha.Conferir();
            for (auto& d : filha.Defeitos)
                Defeitos.push_back(std::move(d));
        }
    }

private:
    bool Visivel(const QWidget* w) const { return w == FRaiz || w->isVisibleTo(FRaiz); }

    void Cortado(const QWidget* w, const QString& oque) {
        TDefeitoLayout d;
        d.Tipo = TTipoDefeitoLayout::TextoCortado;
        d.ControleA = w;
        d.RetanguloA = NaJanela(w);
        d.Descricao = QStringLiteral("text outside its box: %1%2")
                          .arg(DescreverControle(w),
                               oque.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(oque));
        Defeitos.push_back(std::move(d));
    }

    // The kit composites judge their own texts (their shortening rules are theirs).
    void Composites() {
        for (const TCabecalhoPagina* c : FRaiz->findChildren<const TCabecalhoPagina*>()) {
            const QLabel* titulo = c->Titulo();
            if (!titulo || !Visivel(titulo)) continue;
            FDoComposto.insert(titulo);
            if (c->Subtitulo()) FDoComposto.insert(c->Subtitulo());
            for (const QString& t : c->TextosCortados())
                Cortado(titulo, QStringLiteral("header text \"%1\" cut").arg(t));
            AcoesAoAlcance(*c);
        }
        for (const TBarraPeriodo* b : FRaiz->findChildren<const TBarraPeriodo*>()) {
            if (!b->RotuloDe() || !Visivel(b->RotuloDe())) continue;
            FDoComposto.insert(b->RotuloDe());
            FDoComposto.insert(b->RotuloAte());
            for (int i = 0; i < b->QuantidadePilulas(); ++i)
                FDoComposto.insert(b->Pilula(i));
            // The bar shortens its pills' captions only once the pills are down to the least
            // width the row leaves them: at their minimum, as the rule allows.
            for (const QString& t : b->TextosCortados())
                if (!b->Opcoes().Pilulas.contains(t))
                    Cortado(b->RotuloDe(), QStringLiteral("period bar text \"%1\" cut").arg(t));
            SobAGaveta(b);
        }
        for (const TFaixaCartoes* f : FRaiz->findChildren<const TFaixaCartoes*>()) {
            const bool dobrada = f->Dobrada() && Visivel(f->Resumo());
            if (f->Quantidade() == 0 || (!Visivel(f->Cartao(0)) && !dobrada)) continue;
            for (int i = 0; i < f->Quantidade(); ++i) {
                FDoComposto.insert(f->Legenda(i));
                FDoComposto.insert(f->Valor(i));
            }
            FDoComposto.insert(f->Resumo());
            for (const QString& t : f->TextosCortados())
                Cortado(dobrada ? static_cast<const QWidget*>(f->Resumo()) : f->Cartao(0),
                        QStringLiteral("card text \"%1\" cut").arg(t));
        }
    }

    // The overlay (an open drawer, a declared pop-up) that lies over part of w, or null.
    const QWidget* CobertoPor(const QWidget* w) const {
        const QWidget* janela = w->window();
        const QRect area = NaJanela(w);
        for (const QWidget* o : janela->findChildren<const QWidget*>()) {
            if (!SobreposicaoPropria(o) || qobject_cast<const TAvisoTela*>(o) ||
                o->objectName() == QLatin1String("ovMarcaFoco") || !o->isVisibleTo(janela) ||
                Dentro(w, o))
                continue;
            if (auto* g = qobject_cast<const TPainelLateral*>(o); g && !g->EstaAberto()) continue;
            // An overlay the control lies in another overlay above (a pop-up in a drawer).
            if (const QWidget* propria = SobreposicaoDe(w, FRaiz); propria && Dentro(propria, o))
                continue;
            if (NaJanela(o).intersects(area)) return o;
        }
        return nullptr;
    }

    // Why the page's user cannot reach w where it stands; empty when it is shown whole.
    QString ForaDeAlcance(const QWidget* w) const {
        if (!Visivel(w)) return QStringLiteral("hidden");
        if (w->geometry().isEmpty()) return QStringLiteral("no size");
        QRect inteiro = NaJanela(w);
        for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
            inteiro &= NaJanela(p);
            if (p->isWindow()) break;
        }
        if (inteiro != NaJanela(w)) return QStringLiteral("past the page");
        if (const QWidget* o = CobertoPor(w))
            return QStringLiteral("under %1").arg(DescreverControle(o));
        return {};
    }

    // Every action the header's page shows stands whole and uncovered in the page, or sits in
    // the "Mais" menu with that button so shown.
    void AcoesAoAlcance(const TCabecalhoPagina& c) {
        if (CobertoPor(c.Titulo())) return;
        const std::vector<QWidget*>& noMais = c.AcoesNoMais();
        const QWidget* mais = c.BotaoMais();
        const QString maisFora =
            noMais.empty() ? QString()
                           : (mais ? ForaDeAlcance(mais) : QStringLiteral("no \"Mais\" button"));
        for (const QWidget* w : c.AcoesDesejadas()) {
            const bool menu = std::find(noMais.begin(), noMais.end(), w) != noMais.end();
            const QString porque =
                menu ? (maisFora.isEmpty()
                            ? QString()
                            : QStringLiteral("in the menu, its button %1").arg(maisFora))
                     : ForaDeAlcance(w);
            if (porque.isEmpty()) continue;
            TDefeitoLayout d;
            d.Tipo = TTipoDefeitoLayout::AcaoInacessivel;
            d.ControleA = w;
            d.ControleB = c.Titulo();
            d.RetanguloA = NaJanela(w);
            d.Descricao = QStringLiteral("header action out of reach: %1 (%2)")
                              .arg(DescreverControle(w), porque);
            Defeitos.push_back(std::move(d));
        }
    }

    // The bar is how a user picks the period: a drawer that covers the page (an overlay,
    // so no overlap of its own) must leave every pill and date whole beside it.
    void SobAGaveta(const TBarraPeriodo* b) {
        std::vector<const QWidget*> controles = {b->RotuloDe(), b->MolduraDe(), b->RotuloAte(),
                                                 b->MolduraAte(), b->BotaoBuscar()};
        for (int i = 0; i < b->QuantidadePilulas(); ++i)
            controles.push_back(b->Pilula(i));
        const QWidget* janela = b->RotuloDe()->window();
        // A bar whose page another overlay hides (a sub-page beside the drawer) is not the
        // user's now: its pills, at the page's left, show whether it is.
        const QWidget* ancora = b->QuantidadePilulas() > 0 && Visivel(b->Pilula(0))
                                    ? static_cast<const QWidget*>(b->Pilula(0))
                                    : b->RotuloDe();
        for (const QWidget* o : janela->findChildren<const QWidget*>())
            if (SobreposicaoPropria(o) && !qobject_cast<const TPainelLateral*>(o) &&
                o->objectName() != QLatin1String("ovMarcaFoco") && o->isVisibleTo(janela) &&
                !Dentro(ancora, o) && NaJanela(o).contains(NaJanela(ancora)))
                return;
        for (const TPainelLateral* g : janela->findChildren<const TPainelLateral*>()) {
            if (!g->EstaAberto() || !g->isVisibleTo(janela) || Dentro(b->RotuloDe(), g)) continue;
            const QRect gaveta = NaJanela(g);
            for (const QWidget* c : controles) {
                if (!c || !Visivel(c) || !NaJanela(c).intersects(gaveta)) continue;
                FSobGaveta.insert(c);
                SobGaveta(c, g,
                          QStringLiteral("under the open drawer: %1 lies under %2")
                              .arg(DescreverControle(c), DescreverControle(g)));
            }
        }
    }

    // On a window of the smallest size a screen is made for, or larger, a main list with rows
    // shows at least kLinhasMinimas of them (all, when it has fewer): a list of one row and a
    // half is a list the user cannot read. Smaller windows (pop-ups) are not judged.
    void PoucasLinhas(const TCustomListView* lista) {
        if (!lista->property(kPropriedadeListaPrincipal).toBool()) return;
        const QWidget* janela = lista->window();
        if (!janela || janela->width() < kJanelaMinima.width() ||
            janela->height() < kJanelaMinima.height() || lista->AlturaLinha <= 0)
            return;
        const int querida = std::min(kLinhasMinimas, lista->Items.Count());
        const int cabem = (lista->height() - lista->AlturaCabecalho) / lista->AlturaLinha;
        if (cabem < querida)
            Cortado(
                lista,
                QStringLiteral("room for %1 of its rows, fewer than %2").arg(cabem).arg(querida));
    }

    void Lista(const TCustomListView* lista) {
        // A list with rows but no room for one under its header shows none of them.
        if (lista->Items.Count() > 0 &&
            lista->height() < lista->AlturaCabecalho + lista->AlturaLinha)
            Cortado(lista,
                    QStringLiteral("no room for a row: %1 rows hidden").arg(lista->Items.Count()));
        else
            PoucasLinhas(lista);
        const std::vector<TRegraColuna> regras = lista->Columns.Regras();
        // A column that left the list (no width) shows nothing.
        for (int c = 0; c < lista->Columns.Count(); ++c)
            if (lista->Columns.Item(c)->Width() > 0 && lista->TituloCortado(c))
                Cortado(lista, QStringLiteral("column caption \"%1\" cut")
                                   .arg(lista->Columns.Item(c)->Caption));
        // The columns share the content's width (the list less its scroll bar); the last one
        // that shows ends at that edge. One before it that crosses the edge draws its cells
        // over the frame and under the scroll bar; one that starts past it is not drawn at
        // all, though it did not leave by its rule.
        const int conteudo = lista->LarguraConteudo();
        int ultima = lista->Columns.Count() - 1;
        while (ultima >= 0 && lista->Columns.Item(ultima)->Width() <= 0)
            --ultima;
        for (int c = 0, x = 0; c <= ultima; ++c) {
            const int w = lista->Columns.Item(c)->Width();
            const QString& titulo = lista->Columns.Item(c)->Caption;
            if (w > 0 && x >= conteudo)
                Cortado(lista, QStringLiteral("column \"%1\" starts past the content's edge "
                                              "(%2 >= %3 px) and is not drawn")
                                   .arg(titulo)
                                   .arg(x)
                                   .arg(conteudo));
            else if (w > 0 && c < ultima && x + w > conteudo)
                Cortado(lista, QStringLiteral("column \"%1\" reaches past the content's edge "
                                              "(%2 + %3 > %4 px)")
                                   .arg(titulo)
                                   .arg(x)
                                   .arg(w)
                                   .arg(conteudo));
            x += w;
        }
        // A column that takes a share of the spare width may shorten free text; a column of
        // fixed width was sized for what it shows.
        QSet<int> ditas;
        for (const QPoint& celula : lista->CelulasCortadas()) {
            const int c = celula.x();
            if (ditas.contains(c)) continue;
            const TRegraColuna regra = c < static_cast<int>(regras.size())
                                           ? regras[static_cast<size_t>(c)]
                                           : TRegraColuna{};
            if (regra.Peso > 0) {
                // Free text is shortened only where no other column has room to spare.
                const int doadora = ColunaComFolga(lista, c);
                if (doadora < 0) continue;
                ditas.insert(c);
                Cortado(lista, QStringLiteral("cells of column \"%1\" cut (row %2) while "
                                              "column \"%3\" has %4 px to spare")
                                   .arg(lista->Columns.Item(c)->Caption)
                                   .arg(celula.y())
                                   .arg(lista->Columns.Item(doadora)->Caption)
                                   .arg(lista->FolgaColuna(doadora)));
                continue;
            }
            if (regra.Encolhe && lista->Columns.Item(c)->Width() < regra.Minima) continue;
            ditas.insert(c);
            Cortado(lista, QStringLiteral("cells of column \"%1\" cut (row %2)")
                               .arg(lista->Columns.Item(c)->Caption)
                               .arg(celula.y()));
        }
    }

    // A column of the list other than exceto whose texts leave room free; -1 when none.
    static int ColunaComFolga(const TCustomListView* lista, int exceto) {
        for (int c = 0; c < lista->Columns.Count(); ++c) {
            if (c == exceto) continue;
            const int folga = lista->FolgaColuna(c);
            if (folga != kFolgaDesconhecida && folga > 0) return c;
        }
        return -1;
    }

    void Percorrer(const QWidget* w) {
        bool temFilhoVisivel = false;
        for (QObject* o : w->children()) {
            auto* f = qobject_cast<const QWidget*>(o);
            if (!f || !Visivel(f)) continue;
            if (f->isWindow()) {
                FJanelas.push_back(f);
                continue;
            }
            temFilhoVisivel = true;
            if (!Interno(f) && !ConteudoRolavel(f) && !f->geometry().isEmpty() &&
                !w->rect().contains(f->geometry())) {
                TDefeitoLayout d;
                d.Tipo = TTipoDefeitoLayout::ForaDoPai;
                d.ControleA = f;
                d.ControleB = w;
                d.RetanguloA = NaJanela(f);
                d.RetanguloB = NaJanela(w);
                d.Descricao = QStringLiteral("past its parent: %1 reaches out of %2")
                                  .arg(DescreverControle(f), DescreverControle(w));
                Defeitos.push_back(std::move(d));
            }
            Percorrer(f);
        }
        if (w != FRaiz && !temFilhoVisivel && !Interno(w)) {
            const QRect r = VisivelNaJanela(w);
            if (!r.isEmpty()) FFolhas.push_back({w, r, SobreposicaoDe(w, FRaiz)});
        }
        if (w == FRaiz || FDoComposto.contains(w)) return;
        if (auto* l = qobject_cast<const QLabel*>(w)) {
            if (RotuloCortado(l))
                Cortado(l, {});
            else if (EncurtadoSemNecessidade(l))
                Cortado(l, QStringLiteral("shortened while wider than its minimum %1 px")
                               .arg(l->minimumWidth()));
        } else if (auto* c = qobject_cast<const TCheckBox*>(w)) {
            if (CaixaMarcarCortada(c)) Cortado(c, {});
        } else if (auto* p = qobject_cast<const TPainel*>(w)) {
            if (LegendaCortada(p)) Cortado(p, {});
        } else if (auto* lista = qobject_cast<const TCustomListView*>(w)) {
            Lista(lista);
        }
    }

    void Sobreposicoes() {
        for (size_t i = 0; i < FFolhas.size(); ++i)
            for (size_t j = i + 1; j < FFolhas.size(); ++j) {
                const TFolha& a = FFolhas[i];
                const TFolha& b = FFolhas[j];
                if (a.Sobreposicao != b.Sobreposicao) continue;
                if (!a.Visivel.intersects(b.Visivel)) continue;
                if (Dentro(a.Controle, b.Controle) || Dentro(b.Controle, a.Controle)) continue;
                TDefeitoLayout d;
                d.Tipo = TTipoDefeitoLayout::Sobreposicao;
                d.ControleA = a.Controle;
                d.ControleB = b.Controle;
                d.RetanguloA = NaJanela(a.Controle);
                d.RetanguloB = NaJanela(b.Controle);
                d.Descricao =
                    QStringLiteral("overlap: %1 and %2")
                        .arg(DescreverControle(a.Controle), DescreverControle(b.Controle));
                Defeitos.push_back(std::move(d));
            }
    }

    // --- A control cut by an ancestor's edge ---------------------------------------------------
    // "Past its parent" compares a control with its own parent only, and lets the content of a
    // scroll area (or of a container declared scrolling) be as large as it likes. A control may
    // still be cut: by a container further up that its parent overflows without being past its
    // own parent, or by the edge of a scroll area where nothing scrolls to it. Scrolling is
    // granted only where it exists: up and down in a scroll area or a declared container (the
    // kit's own bar scrolls those), sideways only in a scroll area whose horizontal bar is not
    // switched off.
    static bool RolaNaDirecao(const QWidget* recorte, bool horizontal) {
        if (recorte->property(kPropriedadeRolavel).toBool()) return !horizontal;
        auto* area = qobject_cast<const QAbstractScrollArea*>(recorte->parentWidget());
        if (!area || area->viewport() != recorte) return false;
        if (!horizontal) return true;
        return area->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
    }

    // A scroll box scrolls to what lies past its top or bottom edge, but a control that edge
    // cuts shows in part meanwhile: a caption cut at its baseline, half a field or button at
    // the edge of the bar under the box. The kit's box leaves such a control out (its
    // viewport's mask, TBarraRolagem); a block taller than a third of the box (a list, a
    // photo) may show in part.
    static bool MeioNaBordaDaRolagem(const QWidget* w, const QWidget* viewport,
                                     const QRect& dentro) {
        auto* area = qobject_cast<const QAbstractScrollArea*>(viewport->parentWidget());
        if (!area || area->viewport() != viewport || dentro.isEmpty()) return false;
        if (w->height() * 3 > viewport->height()) return false;
        const QRegion mascara = viewport->mask();
        if (mascara.isEmpty()) return true;
        return mascara.translated(NaJanela(viewport).topLeft()).intersects(dentro);
    }

    void CortesPelaBorda() {
        QSet<const QWidget*> jaDitos;
        for (const TDefeitoLayout& d : Defeitos)
            if (d.Tipo == TTipoDefeitoLayout::ForaDoPai) jaDitos.insert(d.ControleA);
        for (const TFolha& folha : FFolhas) {
            const QWidget* w = folha.Controle;
            const QRect inteiro = AreaDesenhada(w);
            if (inteiro.isEmpty()) continue;
            QRect r = inteiro;
            for (const QWidget* p = w->parentWidget(); p && p != FRaiz->parentWidget();
                 p = p->parentWidget()) {
                // A control already said to be past its parent is not told twice.
                if (jaDitos.contains(p) || jaDitos.contains(w)) break;
                const QRect borda = NaJanela(p);
                const QRect dentro = r & borda;
                const bool lados = dentro.left() > r.left() || dentro.right() < r.right();
                const bool altura = dentro.top() > r.top() || dentro.bottom() < r.bottom();
                if ((lados && !RolaNaDirecao(p, true)) || (altura && !RolaNaDirecao(p, false)) ||
                    (altura && MeioNaBordaDaRolagem(w, p, dentro))) {
                    TDefeitoLayout d;
                    d.Tipo = TTipoDefeitoLayout::ForaDoPai;
                    d.ControleA = w;
                    d.ControleB = p;
                    d.RetanguloA = NaJanela(w);
                    d.RetanguloB = borda;
                    d.Descricao =
                        QStringLiteral("cut by an edge: %1 shows only %2 inside %3")
                            .arg(DescreverControle(w), Retangulo(dentro), DescreverControle(p));
                    Defeitos.push_back(std::move(d));
                    break;
                }
                r = dentro;
                if (r.isEmpty() || p->isWindow()) break;
            }
        }
    }

    // A drawer that covers part of a page covers whole controls: one it cuts at its edge
    // leaves a strip of letters, of a frame or of a list's column that nobody can use.
    void NaBordaDaGaveta() {
        const QWidget* janela = FRaiz->window();
        std::vector<const TPainelLateral*> gavetas;
        for (const TPainelLateral* g : janela->findChildren<const TPainelLateral*>())
            if (g->EstaAberto() && g->isVisibleTo(janela)) gavetas.push_back(g);
        if (gavetas.empty()) return;
        // The overlays that hide what lies under them (a sub-page over its page): a control
        // they cover is not the user's now, wherever the drawer's edge falls.
        std::vector<const QWidget*> camadas;
        for (const QWidget* o : janela->findChildren<const QWidget*>())
            if (o->property(kPropriedadeSobreposicao).toBool() && o->isVisibleTo(janela))
                camadas.push_back(o);
        for (const TFolha& f : FFolhas) {
            const QWidget* c = f.Controle;
            // Inside a drawer, a screen notice or the focus ring: above the drawer or its own.
            if (f.Sobreposicao && !f.Sobreposicao->property(kPropriedadeSobreposicao).toBool())
                continue;
            if (!DesenhaControle(c) || FSobGaveta.contains(c)) continue;
            for (const TPainelLateral* g : gavetas) {
                if (Dentro(c, g)) continue;
                const QRect gaveta = NaJanela(g);
                const QString parte = ParteNaBorda(c, f.Visivel, gaveta);
                if (parte.isNull()) continue;
                // What shows beside the drawer, when another overlay covers it, is hidden.
                QRect fora = f.Visivel;
                fora.setRight(gaveta.left() - 1);
                const bool encoberto = std::any_of(camadas.begin(), camadas.end(), [&](auto* o) {
                    return !Dentro(c, o) && !Dentro(o, g) && NaJanela(o).contains(fora);
                });
                if (encoberto) continue;
                SobGaveta(c, g,
                          QStringLiteral("half under the open drawer: %1%2 is cut by %3")
                              .arg(DescreverControle(c), parte, DescreverControle(g)));
            }
        }
    }

    // A control an open drawer covers where it may not.
    void SobGaveta(const QWidget* c, const TPainelLateral* g, const QString& descricao) {
        TDefeitoLayout d;
        d.ControleA = c;
        d.ControleB = g;
        d.RetanguloA = NaJanela(c);
        d.RetanguloB = NaJanela(g);
        d.Descricao = descricao;
        Defeitos.push_back(std::move(d));
    }

    // A leaf that draws something a user reads or uses: not a bare background panel or an
    // empty widget (a band or a rule cut by the drawer shows nothing half).
    static bool DesenhaControle(const QWidget* c) {
        if (c->metaObject() == &QWidget::staticMetaObject) return false;
        if (auto* p = qobject_cast<const TPainel*>(c);
            p && p->metaObject() == &TPainel::staticMetaObject)
            return !p->Legenda().isEmpty() || static_cast<bool>(p->AoClicar);
        return true;
    }

    // Null when the drawer leaves the control whole (beside it or under it); otherwise what
    // it cuts: empty for the control, or the list column it cuts (a list may run under the
    // drawer when a column ends at its edge).
    static QString ParteNaBorda(const QWidget* c, const QRect& visivel, const QRect& gaveta) {
        if (!visivel.intersects(gaveta) || gaveta.contains(visivel)) return {};
        auto* lista = qobject_cast<const TCustomListView*>(c);
        if (!lista) return QStringLiteral("");
        const int x0 = NaJanela(lista).x();
        const int conteudo = lista->LarguraConteudo();
        for (int i = 0; i < lista->Columns.Count(); ++i) {
            int x = 0, largura = 0;
            lista->PosicaoColuna(i, x, largura);
            largura = std::min(largura, conteudo - x);
            if (largura <= 0) continue;
            const QRect coluna(x0 + x, visivel.y(), largura, visivel.height());
            if ((coluna & visivel).intersects(gaveta) && !gaveta.contains(coluna & visivel))
                return QStringLiteral(" (column \"%1\")").arg(lista->Columns.Item(i)->Caption);
        }
        return {};
    }

    // A visible control with no visible control inside it, and the part of it that shows.
    struct TFolha {
        const QWidget* Controle;
        QRect Visivel;
        const QWidget* Sobreposicao;  // the overlay it lies in, or null
    };

    const QWidget* FRaiz;
    std::vector<TFolha> FFolhas;
    std::vector<const QWidget*> FJanelas;
    QSet<const QWidget*> FDoComposto;
    QSet<const QWidget*> FSobGaveta;  // a period bar's controls already found under a drawer
};

}  // namespace uconferelayout

void DeclararSobreposicao(QWidget* controle, bool sobreposicao) {
    if (controle) controle->setProperty(uconferelayout::kPropriedadeSobreposicao, sobreposicao);
}

bool EhSobreposicao(const QWidget* controle) {
    return controle && uconferelayout::SobreposicaoPropria(controle);
}

void DeclararListaPrincipal(QWidget* lista) {
    if (lista) lista->setProperty(uconferelayout::kPropriedadeListaPrincipal, true);
}

void DeclararRolavel(QWidget* conteiner) {
    if (conteiner) conteiner->setProperty(uconferelayout::kPropriedadeRolavel, true);
}

void DeclararLegendaOculta(QWidget* controle, bool oculta) {
    if (controle) controle->setProperty(uconferelayout::kPropriedadeLegendaOculta, oculta);
}

QString DescreverControle(const QWidget* controle) {
    if (!controle) return QStringLiteral("(none)");
    QString s = QString::fromLatin1(controle->metaObject()->className());
    if (s.startsWith(QLatin1String("ov::"))) s.remove(0, 4);
    if (!controle->objectName().isEmpty()) s += QLatin1Char('#') + controle->objectName();
    QString texto = uconferelayout::TextoDe(controle).simplified();
    if (texto.size() > 40) texto = texto.left(39) + QChar(0x2026);
    if (!texto.isEmpty()) s += QStringLiteral(" \"%1\"").arg(texto);
    return s + QLatin1Char(' ') + uconferelayout::Retangulo(uconferelayout::NaJanela(controle));
}

std::vector<TDefeitoLayout> ConferirLayout(const QWidget* raiz) {
    if (!raiz) return {};
    uconferelayout::TConferencia c(raiz);
    c.Conferir();
    return std::move(c.Defeitos);
}

QStringList ConferirLayoutTextos(const QWidget* raiz) {
    QStringList r;
    for (const TDefeitoLayout& d : ConferirLayout(raiz))
        r << d.Descricao;
    return r;
}

}  // namespace ov
