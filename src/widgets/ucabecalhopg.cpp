/*
 * Lays out a page header's actions (buttons and clickable panels) to the right of its title and
 * subtitle, trying in turn full-size controls, compact icon-only ones, a row below the title,
 * wrapped rows, or sending the first actions into a "Mais" menu. Dispor is the entry point: it
 * first brings back whatever an earlier layout put in the menu, then measures the title's text and
 * the actions' widths, picks a form and places each control with setGeometry. FNoMais is the state
 * that layout, the menu and DefinirVisivel share: the controls hidden because they went into the
 * menu, in the order they left. TituloCoberto and TextosCortados then report overlaps with the
 * title and text too long for its label.
 */
#include "widgets/ucabecalhopg.h"

#include "widgets/ubarraperiodo.h"
#include "widgets/uconferelayout.h"
#include "widgets/ucontroles.h"
#include "widgets/udesenho.h"
#include "widgets/upaleta.h"
#include "widgets/uraio.h"

#include <QAction>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QPainter>

#include <algorithm>

namespace ov {

namespace ucabecalhopg {

// Hidden by the page (as opposed to not shown yet because its window is not).
bool Oculto(const QWidget* w) {
    // A null widget counts as shown, so callers can pass entries without checking them first.
    if (!w) return false;
    // isVisibleTo ignores whether the window itself is shown yet, so only an explicit hide of the
    // widget, or of an ancestor below its parent, counts; a top-level widget falls back to
    // isHidden.
    return w->parentWidget() ? !w->isVisibleTo(w->parentWidget()) : w->isHidden();
}

// The extent of a label's text (not of its box) in its parent's coordinates.
QRect AreaDoTexto(const QLabel* rotulo) {
    // An empty rectangle means there is nothing to protect; AreasProtegidas drops these for the
    // title and subtitle.
    if (!rotulo || Oculto(rotulo) || rotulo->text().isEmpty()) return {};
    const QFontMetrics fm(rotulo->font());
    const QRect caixa = rotulo->geometry();
    // The text's advance, capped at the box, so a short text in a wide label leaves the rest of
    // the box free for actions.
    const int largura = std::min(fm.horizontalAdvance(rotulo->text()), caixa.width());
    int x = caixa.x();
    // Example: a box at x 10 and 100 wide holding text 40 wide gives x 70 aligned right (109 + 1 -
    // 40) and x 40 centred (10 + 60 / 2).
    if (rotulo->alignment() & Qt::AlignRight)
        x = caixa.right() + 1 - largura;
    else if (rotulo->alignment() & Qt::AlignHCenter)
        x = caixa.x() + (caixa.width() - largura) / 2;
    return QRect(x, caixa.y(), largura, caixa.height());
}

// The "Mais" button: a pale pill with three dots; its caption is its tool tip.
class TBotaoMais : public TBotaoHover {
public:
    explicit TBotaoMais(QWidget* pai) : TBotaoHover(pai) {
        setObjectName(QStringLiteral("ovBotaoMais"));
        DefinirLegenda(QStringLiteral("Mais"));
        DefinirCor(CorRGB(paleta::AzulPalido));
        DefinirCorFonte(CorRGB(paleta::Azul));
        setFont(FonteKit(15, 2));
        setCursor(Qt::PointingHandCursor);
        DefinirSoIcone(true);
        DeclararLegendaOculta(this);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        PintarFundoArredondado(p, *this, Cor());
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(Qt::NoPen);
        p.setBrush(CorFonte());
        const QPointF centro(width() / 2.0, height() / 2.0);
        // Three dots of radius 2.2, centred 7 px left of, at and right of the middle, in the font
        // colour over the rounded fill.
        for (int i = -1; i <= 1; ++i)
            p.drawEllipse(centro + QPointF(i * 7.0, 0), 2.2, 2.2);
    }
};

// Only a panel carrying a click handler counts, since the menu can only replay a click through
// AoClicar.
TPainel* PainelDeClique(QWidget* w) {
    auto* p = qobject_cast<TPainel*>(w);
    return p && p->AoClicar ? p : nullptr;
}

}  // namespace ucabecalhopg

TCabecalhoPagina::TCabecalhoPagina(QObject* dono, QLabel* titulo, QLabel* subtitulo)
    : QObject(dono), FTitulo(titulo), FSubtitulo(subtitulo) {}

void TCabecalhoPagina::ProtegerControle(QWidget* controle) {
    FProtegidos.push_back(controle);
}

// Labels count only by their text's extent, other protected widgets by their whole geometry;
// hidden ones are skipped.
std::vector<QRect> TCabecalhoPagina::AreasProtegidas() const {
    std::vector<QRect> r;
    for (const QLabel* l : {FTitulo, FSubtitulo}) {
        const QRect area = ucabecalhopg::AreaDoTexto(l);
        if (!area.isEmpty()) r.push_back(area);
    }
    for (const QWidget* w : FProtegidos)
        if (w && !ucabecalhopg::Oculto(w)) {
            if (auto* l = qobject_cast<const QLabel*>(w))
                r.push_back(ucabecalhopg::AreaDoTexto(l));
            else
                r.push_back(w->geometry());
        }
    return r;
}

void TCabecalhoPagina::AdicionarAcao(const TAcaoCabecalho& acao) {
    FAcoes.push_back(acao);
}

// Hiding through here also takes the control out of FNoMais, so the next TrazerDoMais does not
// show it again and AcoesDesejadas stops listing it. A plain hide() on a control in the menu would
// be undone by the next Dispor.
void TCabecalhoPagina::DefinirVisivel(QWidget* controle, bool visivel) {
    if (!controle) return;
    if (!visivel) std::erase(FNoMais, controle);
    controle->setVisible(visivel);
}

// Changes every entry for that control; the new width only takes effect at the next layout.
void TCabecalhoPagina::DefinirLargura(QWidget* controle, int largura) {
    for (TAcaoCabecalho& a : FAcoes)
        if (a.Controle == controle) a.Largura = largura;
}

TBotaoHover* TCabecalhoPagina::BotaoMais() const {
    return FBotaoMais.data();
}

QMenu* TCabecalhoPagina::MenuMais() const {
    return FMenu.data();
}

// An explicit caption comes first, then the clickable panel's caption, then its tool tip. An empty
// result means the action cannot go into the menu, and PosicionarComMais passes over it.
QString TCabecalhoPagina::LegendaNoMenu(const TAcaoCabecalho& acao) {
    if (!acao.Legenda.isEmpty()) return acao.Legenda;
    const TPainel* p = ucabecalhopg::PainelDeClique(acao.Controle);
    if (!p) return {};
    return p->Legenda().isEmpty() ? p->toolTip() : p->Legenda();
}

// Lists, in FAcoes order, the controls the page shows plus those hidden only because they sit in
// the "Mais" menu.
std::vector<const QWidget*> TCabecalhoPagina::AcoesDesejadas() const {
    std::vector<const QWidget*> r;
    for (const TAcaoCabecalho& a : FAcoes)
        if (a.Controle && (!ucabecalhopg::Oculto(a.Controle) ||
                           std::find(FNoMais.begin(), FNoMais.end(), a.Controle) != FNoMais.end()))
            r.push_back(a.Controle);
    return r;
}

// Must run before any measuring, since Oculto treats a control hidden by the menu as hidden and
// the width sums would skip it for good.
void TCabecalhoPagina::TrazerDoMais() {
    for (QWidget* w : FNoMais)
        if (w) w->show();
    FNoMais.clear();
    if (FBotaoMais) FBotaoMais->hide();
}

void TCabecalhoPagina::CriarBotaoMais() {
    // Created once; it takes the parent of the first action that has one. With no such action
    // there is no button, so callers test FBotaoMais.
    if (FBotaoMais) return;
    QWidget* pai = nullptr;
    for (const TAcaoCabecalho& a : FAcoes)
        if (a.Controle && a.Controle->parentWidget()) {
            pai = a.Controle->parentWidget();
            break;
        }
    if (!pai) return;
    FBotaoMais = new ucabecalhopg::TBotaoMais(pai);
    FBotaoMais->AoClicar = [this](TPainel*) { AbrirMenuMais(); };
}

void TCabecalhoPagina::AbrirMenuMais() {
    // The menu is rebuilt on each opening from FNoMais. WA_DeleteOnClose deletes it when it
    // closes, and FMenu then reads null.
    if (!FBotaoMais || FNoMais.empty()) return;
    if (FMenu) FMenu->close();
    auto* menu = new QMenu(FBotaoMais);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setObjectName(QStringLiteral("ovMenuMais"));
    menu->setFont(FonteKit(15, 2));
    menu->setStyleSheet(
        QStringLiteral("QMenu { background: %1; color: %2; border: 1px solid %3; padding: 6px 0; }"
                       "QMenu::item { padding: 8px 24px 8px 18px; }"
                       "QMenu::item:selected { background: %4; color: %5; }"
                       "QMenu::item:disabled { color: %6; }")
            .arg(CorRGB(paleta::Branco).name(), CorRGB(paleta::Texto).name(),
                 CorRGB(paleta::BordaAzul).name(), CorRGB(paleta::AzulPalido).name(),
                 CorRGB(paleta::Azul).name(), CorRGB(paleta::TextoInativo).name()));
    // Entries follow FNoMais order. Each entry takes the control's enabled state at the moment of
    // opening.
    for (QWidget* w : FNoMais) {
        const auto a = std::find_if(FAcoes.begin(), FAcoes.end(),
                                    [w](const TAcaoCabecalho& x) { return x.Controle == w; });
        if (a == FAcoes.end()) continue;
        QAction* item = menu->addAction(LegendaNoMenu(*a));
        item->setEnabled(w->isEnabled());
        // A guarded pointer, so a control deleted while the menu is open yields null, and
        // PainelDeClique then returns null.
        QPointer<QWidget> alvo = w;
        QObject::connect(item, &QAction::triggered, menu, [alvo] {
            // What a click on the control does; it may have gone or been disabled meanwhile.
            TPainel* p = ucabecalhopg::PainelDeClique(alvo.data());
            if (p && p->isEnabled()) p->AoClicar(p);
        });
    }
    FMenu = menu;
    // Right-aligns the menu with the button's right edge, 4 px below its bottom.
    const QSize tamanho = menu->sizeHint();
    menu->popup(FBotaoMais->mapToGlobal(
        QPoint(FBotaoMais->width() - tamanho.width(), FBotaoMais->height() + 4)));
    // Opened from the keyboard, the arrows start on the first entry.
    for (QAction* item : menu->actions())
        if (item->isEnabled()) {
            menu->setActiveAction(item);
            break;
        }
}

void TCabecalhoPagina::AdicionarBotao(QWidget* botao, int largura, int espaco) {
    TAcaoCabecalho acao;
    acao.Controle = botao;
    acao.Largura = largura;
    acao.Espaco = espaco;
    // Only a hover button whose caption has an icon gets a compact width and a switch. Other
    // actions keep Largura in every form.
    if (auto* b = qobject_cast<TBotaoHover*>(botao); b && !ObterIconeBotao(b->Legenda()).empty()) {
        acao.LarguraCompacta = TBotaoHover::kLarguraSoIcone;
        acao.DefinirCompacto = [b](bool compacto) { b->DefinirSoIcone(compacto); };
    }
    FAcoes.push_back(std::move(acao));
}

// Each action's Espaco is the gap after it and counts only when a visible action follows. Example:
// widths 100 and 80 with gaps 8 and 12 give 100 + 8 + 80 = 188.
int TCabecalhoPagina::LarguraAcoes(bool compacta) const {
    int total = 0;
    int espaco = 0;
    for (const TAcaoCabecalho& a : FAcoes) {
        if (ucabecalhopg::Oculto(a.Controle)) continue;
        total += espaco + (compacta && a.LarguraCompacta > 0 ? a.LarguraCompacta : a.Largura);
        espaco = a.Espaco;
    }
    return total;
}

// Returns the rightmost end of protected text that overlaps rows topo to topo + altura, or 0 when
// none does.
int TCabecalhoPagina::FimDoTitulo(int topo, int altura) const {
    int fim = 0;
    for (const QRect& r : AreasProtegidas())
        if (r.y() < topo + altura && topo < r.bottom() + 1) fim = std::max(fim, r.right() + 1);
    return fim;
}

// Starts at direita less the total width, so the last control ends at direita. Every visible
// switchable action is set compact or full here, undoing an earlier form.
void TCabecalhoPagina::Posicionar(int direita, int topo, bool compacta) {
    int x = direita - LarguraAcoes(compacta);
    FInicioAcoes = x;
    FFundoAcoes = topo + AlturaAcoes;
    for (const TAcaoCabecalho& a : FAcoes) {
        if (ucabecalhopg::Oculto(a.Controle)) continue;
        const bool compacto = compacta && a.LarguraCompacta > 0;
        const int largura = compacto ? a.LarguraCompacta : a.Largura;
        if (a.DefinirCompacto) a.DefinirCompacto(compacto);
        if (a.Controle)
            a.Controle->setGeometry(x, topo + a.DeslocamentoY, largura,
                                    a.Altura > 0 ? a.Altura : a.Controle->height());
        x += largura + a.Espaco;
    }
}

void TCabecalhoPagina::PosicionarComMais(int esquerda, int direita, int topo) {
    std::vector<const TAcaoCabecalho*> fica;
    for (const TAcaoCabecalho& a : FAcoes)
        if (!ucabecalhopg::Oculto(a.Controle)) fica.push_back(&a);
    auto largura = [&fica] {
        int total = 0;
        for (size_t i = 0; i < fica.size(); ++i)
            total += (fica[i]->LarguraCompacta > 0 ? fica[i]->LarguraCompacta : fica[i]->Largura) +
                     (i + 1 < fica.size() ? fica[i]->Espaco : 0);
        return total;
    };
    // The first actions that can leave go, one at a time, until the rest fit beside "Mais",
    // which ends at the page's edge.
    std::vector<const TAcaoCabecalho*> saem;
    // If the compact actions fit the whole span, nothing leaves and no "Mais" shows, even though
    // the menu's room would not fit.
    const bool cabem = largura() <= direita - esquerda;
    const int fimMais = direita - AlemDaDireita;
    while (!cabem && largura() + kEspacoMais + kLarguraMais > fimMais - esquerda) {
        const auto a = std::find_if(fica.begin(), fica.end(), [](const TAcaoCabecalho* x) {
            return !LegendaNoMenu(*x).isEmpty();
        });
        // Only captionless actions are left, and they stay even if they run past esquerda.
        if (a == fica.end()) break;
        saem.push_back(*a);
        fica.erase(a);
    }
    if (saem.empty()) {
        Posicionar(direita, topo, true);
        return;
    }
    CriarBotaoMais();
    for (const TAcaoCabecalho* a : saem) {
        FNoMais.push_back(a->Controle);
        // A control sent to the menu is reset to full form, so it comes back full-sized when
        // TrazerDoMais shows it.
        if (a->DefinirCompacto) a->DefinirCompacto(false);
        a->Controle->hide();
    }
    const int fimFica = fimMais - kLarguraMais - kEspacoMais;
    Posicionar(fimFica, topo, true);
    if (FBotaoMais) {
        FBotaoMais->setGeometry(fimMais - kLarguraMais, topo, kLarguraMais, AlturaAcoes);
        // A radius of half the height makes the button a pill.
        DefinirRaio(FBotaoMais, AlturaAcoes / 2);
        FBotaoMais->show();
        FBotaoMais->raise();
        FInicioAcoes = std::min(FInicioAcoes, FBotaoMais->x());
    }
}

// With no visible action there is one empty row, and FFundoAcoes ends one action height below
// TopoSegundaLinha.
void TCabecalhoPagina::PosicionarEmLinhas(int esquerda, int direita) {
    // The rows: as many compact actions as fit between esquerda and direita, in order.
    std::vector<const TAcaoCabecalho*> visiveis;
    for (const TAcaoCabecalho& a : FAcoes)
        if (!ucabecalhopg::Oculto(a.Controle)) visiveis.push_back(&a);
    auto larguraDe = [](const TAcaoCabecalho* a) {
        return a->LarguraCompacta > 0 ? a->LarguraCompacta : a->Largura;
    };
    std::vector<std::vector<const TAcaoCabecalho*>> linhas(1);
    int usada = 0;
    for (size_t i = 0; i < visiveis.size();) {
        // The actions that keep together go onto one row.
        size_t fim = i + 1;
        int largura = larguraDe(visiveis[i]);
        // Actions chained by ComAProxima form one group that is never split across rows.
        for (; fim < visiveis.size() && visiveis[fim - 1]->ComAProxima; ++fim)
            largura += visiveis[fim - 1]->Espaco + larguraDe(visiveis[fim]);
        const int antes = linhas.back().empty() ? 0 : linhas.back().back()->Espaco;
        // A group opens a new row only when the current row already holds something, so a group
        // wider than the span still gets a row. Example: span 300, groups 120 wide with 8 gaps:
        // 120, then 248, then 376 > 300 opens row two at 120.
        if (!linhas.back().empty() && usada + antes + largura > direita - esquerda) {
            linhas.emplace_back();
            usada = largura;
        } else {
            usada += antes + largura;
        }
        for (; i < fim; ++i)
            linhas.back().push_back(visiveis[i]);
    }
    int topo = TopoSegundaLinha;
    FInicioAcoes = direita;
    for (const auto& linha : linhas) {
        int total = 0;
        for (size_t i = 0; i < linha.size(); ++i) {
            const TAcaoCabecalho& a = *linha[i];
            total += (a.LarguraCompacta > 0 ? a.LarguraCompacta : a.Largura) +
                     (i + 1 < linha.size() ? a.Espaco : 0);
        }
        // A row wider than the span is clamped to start at esquerda and runs past direita.
        int x = std::max(esquerda, direita - total);
        FInicioAcoes = std::min(FInicioAcoes, x);
        for (const TAcaoCabecalho* a : linha) {
            const int largura = a->LarguraCompacta > 0 ? a->LarguraCompacta : a->Largura;
            if (a->DefinirCompacto) a->DefinirCompacto(a->LarguraCompacta > 0);
            if (a->Controle)
                a->Controle->setGeometry(x, topo + a->DeslocamentoY, largura,
                                         a->Altura > 0 ? a->Altura : a->Controle->height());
            x += largura + a->Espaco;
        }
        FFundoAcoes = topo + AlturaAcoes;
        topo += AlturaAcoes + EspacoLinhas;
    }
}

TFormaCabecalho TCabecalhoPagina::Dispor(int esquerda, int direita) {
    // Keeps the menu's former contents so it can tell afterwards whether an open menu still lists
    // the same actions.
    const std::vector<QWidget*> antes = FNoMais;
    TrazerDoMais();
    // Zero plus EspacoTitulo when no protected text reaches the action row.
    const int titulo = FimDoTitulo(TopoAcoes, AlturaAcoes) + EspacoTitulo;
    const int limite = std::max(InicioPreferido, titulo);
    if (direita - LarguraAcoes(false) >= limite) {
        FForma = TFormaCabecalho::Inteira;
        Posicionar(direita, TopoAcoes, false);
    } else if (direita - LarguraAcoes(true) >= limite) {
        FForma = TFormaCabecalho::Compacta;
        Posicionar(direita, TopoAcoes, true);
    } else if (!SegundaLinha) {
        FForma = TFormaCabecalho::Compacta;
        PosicionarComMais(std::max(esquerda, titulo), direita, TopoAcoes);
    } else {
        // Below the title: full size when the row has the room, compact otherwise. What is
        // there at the left of that row is the page's to move.
        FForma = TFormaCabecalho::SegundaLinha;
        // The gap after protected text applies only when some text reaches the second row;
        // otherwise the row starts at esquerda.
        const int inicio = std::max(
            esquerda, FimDoTitulo(TopoSegundaLinha, AlturaAcoes) +
                          (FimDoTitulo(TopoSegundaLinha, AlturaAcoes) > 0 ? EspacoTitulo : 0));
        if (QuebrarLinhas && direita - LarguraAcoes(true) < inicio)
            PosicionarEmLinhas(inicio, direita);
        else if (direita - LarguraAcoes(true) < inicio)
            PosicionarComMais(inicio, direita, TopoSegundaLinha);
        else
            Posicionar(direita, TopoSegundaLinha, direita - LarguraAcoes(false) < inicio);
    }
    // An open menu stays while it lists the same actions (a re-layout for another reason).
    if (FMenu && FNoMais != antes) FMenu->close();
    return FForma;
}

// Compares every visible action and the "Mais" button against each protected area, after a layout.
bool TCabecalhoPagina::TituloCoberto() const {
    for (const QRect& texto : AreasProtegidas()) {
        if (texto.isEmpty()) continue;
        for (const TAcaoCabecalho& a : FAcoes)
            if (a.Controle && !ucabecalhopg::Oculto(a.Controle) &&
                a.Controle->geometry().intersects(texto))
                return true;
        if (FBotaoMais && !ucabecalhopg::Oculto(FBotaoMais) &&
            FBotaoMais->geometry().intersects(texto))
            return true;
    }
    return false;
}

// Collects the title and subtitle texts that do not fit their labels as laid out, leaving hidden
// labels out.
QStringList TCabecalhoPagina::TextosCortados() const {
    QStringList r;
    for (const QLabel* l : {FTitulo, FSubtitulo})
        if (l && !ucabecalhopg::Oculto(l) && !TextoCabeNoRotulo(l)) r << l->text();
    return r;
}

}  // namespace ov
