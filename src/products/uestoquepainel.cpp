/*
 * Lists the products in a side drawer, lets the user record stock entries and exits row by row,
 * and draws the stock header button and the result card that reports each outcome. Typing in the
 * search field restarts a 250 ms timer, and when it fires Buscar loads the first page; scrolling
 * near the end loads more pages, offset by the rows already held in FLinhas. A click or Enter goes
 * through AoClicarLinha and EntrarNaLinha (permission and variations checks) to AbrirEdicao, which
 * lays the quantity field over the row. Enter, '-', the plus and minus buttons, focus-out or
 * scrolling then reach Lancar, which validates the quantity, records it, and updates the row, the
 * card and the callbacks. FLinhaEdicao, FBuscando and FOcupado are shared by all of these and keep
 * the steps from re-entering one another.
 */
#include "products/uestoquepainel.h"

#include "core/uapi.h"
#include "core/unumeros.h"
#include "products/uprodutos_demo.h"
#include "widgets/uconferelayout.h"
#include "widgets/ucontroles.h"
#include "widgets/ucursorespera.h"
#include "widgets/udesenho.h"
#include "widgets/ulistamod.h"
#include "widgets/upainellateral.h"
#include "widgets/upaleta.h"
#include "widgets/uraio.h"

#include <QEnterEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSignalBlocker>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <vector>

namespace ov {

namespace uestoquepainel {

// A GDI rectangle (right and bottom exclusive) outlined with a 2-pixel pen.
QRectF ContornoGdi(int esquerda, int topo, int direita, int baixo) {
    return RetanguloGdi(TRetangulo{esquerda, topo, direita, baixo}, 2);
}

// Draws the points as one open polyline in the given order, and the last point is not joined back
// to the first; closed shapes such as cases 2, 6 and 9 repeat their first point at the end.
void Polilinha(QPainter& p, std::initializer_list<QPointF> pontos) {
    const std::vector<QPointF> v(pontos);
    p.drawPolyline(v.data(), static_cast<int>(v.size()));
}

// One icon in its 40 x 40 design box, with the painter's pen and no brush.
void DesenharIconeBotao(QPainter& p, int tipo) {
    using P = QPointF;
    // RoundRect's corner ellipse size e is a radius of e / 2.
    const auto arredondado = [&p](int l, int t, int r, int b, int e) {
        // Example: arredondado(13, 15, 29, 30, 3) outlines that box with corners of radius 1.5 on
        // both axes.
        p.drawRoundedRect(ContornoGdi(l, t, r, b), e / 2.0, e / 2.0);
    };
    // Every case draws into the same 40 x 40 box; paintEvent translates the painter first, so the
    // caller decides where the box lands.
    switch (tipo) {
        case 1:
            Polilinha(p, {P(13, 23), P(13, 29), P(29, 29), P(29, 23)});
            p.drawLine(P(21, 25), P(21, 13));
            Polilinha(p, {P(17, 17), P(21, 13), P(25, 17)});
            break;
        case 2:
            Polilinha(p, {P(14, 13), P(24, 13), P(29, 18), P(29, 30), P(14, 30), P(14, 13)});
            Polilinha(p, {P(24, 13), P(24, 18), P(29, 18)});
            p.drawLine(P(17, 22), P(26, 22));
            p.drawLine(P(17, 26), P(26, 26));
            break;
        case 3:
            arredondado(13, 15, 29, 30, 3);
            p.drawLine(P(13, 20), P(29, 20));
            p.drawLine(P(18, 12), P(18, 16));
            p.drawLine(P(24, 12), P(24, 16));
            p.drawLine(P(18, 25), P(24, 25));
            break;
        case 4:
            // Six vertical strokes at uneven x positions, each from y 14 to y 29.
            for (int x : {13, 16, 20, 23, 27, 29})
                p.drawLine(P(x, 14), P(x, 29));
            break;
        case 5: {
            p.drawLine(P(15, 14), P(15, 19));
            p.drawLine(P(19, 14), P(19, 19));
            // The arc of the box (15,17)-(20,23), counter-clockwise from the radial through
            // (15,19) to the one through (19,19), as the platform draws it.
            const QRectF caixa(15, 17, 5, 6);
            const QPointF c = caixa.center();
            const auto angulo = [&c](const QPointF& q) {
                // The y difference is negated because QPainterPath angles run counter-clockwise
                // with y pointing up, while widget y grows downward.
                return std::atan2(-(q.y() - c.y()), q.x() - c.x()) * 180.0 / std::numbers::pi;
            };
            // Worked numbers: the centre is (17.5, 20), so (15, 19) lies at about 158.2 degrees
            // and (19, 19) at about 33.7 degrees.
            const double inicio = angulo(P(15, 19));
            double varredura = angulo(P(19, 19)) - inicio;
            // The raw difference is about -124.5, and adding 360 gives a positive sweep of about
            // 235.5 degrees, so the arc is drawn counter-clockwise around the bottom of the box.
            if (varredura <= 0) varredura += 360;
            QPainterPath arco;
            // Moves the path to the arc's start first; otherwise arcTo would add a line from the
            // path's origin at (0, 0) to the start of the arc.
            arco.arcMoveTo(caixa, inicio);
            arco.arcTo(caixa, inicio, varredura);
            p.drawPath(arco);
            p.drawLine(P(17, 14), P(17, 29));
            QPainterPath curva(P(26, 14));
            curva.cubicTo(P(24, 14), P(23, 16), P(23, 18));
            curva.cubicTo(P(23, 20), P(24, 21), P(26, 21));
            p.drawPath(curva);
            p.drawLine(P(26, 21), P(26, 29));
            break;
        }
        case 6:
            Polilinha(p, {P(28, 18), P(21, 14), P(14, 18), P(21, 22), P(28, 18)});
            Polilinha(p, {P(14, 18), P(14, 24), P(21, 28), P(28, 24), P(28, 18)});
            break;
        case 7:
            p.drawEllipse(ContornoGdi(12, 12, 30, 30));
            Polilinha(p, {P(21, 16), P(21, 21), P(25, 23)});
            break;
        case 8:
            arredondado(17, 17, 30, 30, 4);
            Polilinha(p, {P(13, 25), P(13, 15), P(14, 13), P(23, 13), P(25, 14)});
            break;
        case 9:
            Polilinha(p, {P(14, 13), P(28, 13), P(28, 29), P(26, 27), P(24, 29), P(22, 27),
                          P(20, 29), P(18, 27), P(16, 29), P(14, 27), P(14, 13)});
            p.drawLine(P(17, 18), P(25, 18));
            p.drawLine(P(17, 22), P(23, 22));
            break;
        default:  // 0, and every kind outside 1..9: the stock box
            arredondado(12, 13, 30, 18, 3);
            arredondado(14, 18, 28, 29, 3);
            p.drawLine(P(19, 22), P(23, 22));
            break;
    }
}

}  // namespace uestoquepainel

// --- header button ------------------------------------------------------------------------------

TBotaoEstoque::TBotaoEstoque(QWidget* pai) : TPainel(pai) {
    resize(124, 40);
    DefinirLegenda(QStringLiteral("Estoque"));
    DefinirCor(CorRGB(paleta::Azul));
    DefinirCorFonte(Qt::white);
    setFont(FonteKit(13, 2));
    setCursor(Qt::PointingHandCursor);
    // paintEvent fills the whole rectangle before drawing, so Qt does not need to erase the
    // background first.
    setAttribute(Qt::WA_OpaquePaintEvent, true);
}

void TBotaoEstoque::DefinirCompacto(bool compacto) {
    if (compacto == FCompacto) return;
    FCompacto = compacto;
    // The tool tip carries the caption only in compact mode, because that is the only mode where
    // the caption is not drawn.
    setToolTip(compacto ? Legenda() : QString());
    // The caption stays for the tool tip and the width rule, but only the icon is drawn.
    DeclararLegendaOculta(this, compacto);
    update();
}

int TBotaoEstoque::LarguraIdeal(int minimo) const {
    const QFontMetrics fm(FonteKit(13, 2));
    // Example: a caption 60 px wide asks for 132 px, unless minimo is larger.
    return std::max(minimo, fm.horizontalAdvance(Legenda()) + 72);
}

TCoresBotaoEstoque TBotaoEstoque::Cores() const {
    // Urgente counts only together with Aviso, giving the red set; Aviso alone gives the amber
    // set, and without Aviso the button keeps its blue colours.
    if (Aviso && Urgente)
        return {CorRGB(paleta::FundoVermelho), CorRGB(0xFFC9C9), CorRGB(paleta::Vermelho)};
    if (Aviso) return {CorRGB(0xFBE9C4), CorRGB(0xF7D9A8), CorRGB(0x9A5B12)};
    return {CorRGB(paleta::Azul), CorRGB(0x2384C4), Qt::white};
}

int TBotaoEstoque::InicioIcone() const {
    // Returns the x where the icon stroke starts. Compact: a 40 px button gives (40 - 18) / 2 - 3
    // = 8. Otherwise the icon and the caption are centred together: a width of 124 and a caption
    // of 60 give (124 - 60 - 28) / 2 = 18, and the caption then starts at 18 + 28.
    if (FCompacto) return (width() - 18) / 2 - 3;
    const QFontMetrics fm(FonteKit(13, 2));
    return (width() - fm.horizontalAdvance(Legenda()) - 28) / 2;
}

void TBotaoEstoque::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const TCoresBotaoEstoque cores = Cores();
    // Paints the parent's colour behind the pill so its corners blend in; this is required because
    // the widget is marked opaque.
    p.fillRect(rect(), parentWidget() ? ObterCorDoPai(this) : QColor(Qt::white));
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(Sobre ? cores.FundoSobre : cores.Fundo);
    // A radius of half the height makes both ends fully round.
    p.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);

    const int x0 = InicioIcone();
    p.save();
    // Shifts the design box 12 px left of the icon start, so strokes that begin at x 12 in the box
    // land on x0, and centres the 40 px box vertically.
    p.translate(x0 - 12, (height() - 40) / 2);
    p.setPen(QPen(cores.Icone, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    uestoquepainel::DesenharIconeBotao(p, Icone);
    p.restore();

    if (FCompacto) return;
    const QFont fonte = FonteKit(13, 2);
    const QFontMetrics fm(fonte);
    p.setFont(fonte);
    p.setPen(cores.Icone);
    // Baseline chosen so the line of text is centred vertically in the button.
    p.drawText(QPoint(x0 + 28, (height() - fm.height()) / 2 + fm.ascent()), Legenda());
}

void TBotaoEstoque::enterEvent(QEnterEvent* evento) {
    Sobre = true;
    update();
    TPainel::enterEvent(evento);
    if (FCompacto) MostrarDicaJa(this);
}

void TBotaoEstoque::leaveEvent(QEvent* evento) {
    Sobre = false;
    update();
    TPainel::leaveEvent(evento);
}

// --- result card --------------------------------------------------------------------------------

namespace uestoquepainel {

TCartaoAviso::TCartaoAviso(QWidget* pai) : QWidget(pai) {
    setAttribute(Qt::WA_OpaquePaintEvent, true);
    // The card starts hidden and only appears once Mostrar gets a non-empty title.
    hide();
}

void TCartaoAviso::Mostrar(bool erro, const QString& titulo, const QString& texto) {
    Erro = erro;
    Titulo = titulo;
    Texto = texto;
    // An empty title hides the card; MostrarAviso(false, QString(), QString()) relies on this to
    // clear it.
    setVisible(!titulo.isEmpty());
    update();
}

void TCartaoAviso::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), parentWidget() ? ObterCorDoPai(this) : QColor(Qt::white));
    p.setRenderHint(QPainter::Antialiasing, true);
    const QColor fundo = Erro ? QColor(253, 236, 236) : CorRGB(paleta::FundoVerde);
    const QColor circulo = Erro ? CorRGB(paleta::Vermelho) : CorRGB(paleta::VerdeForte);
    const QColor corTitulo = Erro ? QColor(138, 28, 28) : CorRGB(paleta::Texto);
    const QColor corTexto = Erro ? QColor(138, 28, 28) : CorRGB(paleta::VerdeForte);

    p.setPen(Qt::NoPen);
    p.setBrush(fundo);
    p.drawRoundedRect(QRectF(rect()), 14, 14);
    // m is the vertical middle, and the 26 px circle is centred on it at x 29.
    const int m = height() / 2;
    p.setBrush(circulo);
    p.drawEllipse(QRectF(16, m - 13, 26, 26));
    p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    // An error draws two white strokes, a bar and a dot below it; success draws a three-point
    // tick.
    if (Erro) {
        p.drawLine(QPointF(29, m - 7), QPointF(29, m + 2));
        p.drawLine(QPointF(29, m + 6), QPointF(29, m + 7));
    } else {
        const QPointF visto[] = {QPointF(23, m), QPointF(27, m + 4), QPointF(35, m - 4)};
        p.drawPolyline(visto, 3);
    }

    // With no text, the title uses the full height. Otherwise the title sits in the upper band and
    // the text in the lower band, which overlap by 2 px: a height of 60 gives the title 9..31 and
    // the text 29..51.
    if (Texto.isEmpty()) {
        UsarFonte(p, 14, 2, corTitulo);
        EscreverTextoAlinhado(p, {54, 0, width() - 16, height()}, Titulo, TAlinhamento::Esquerda,
                              true);
        return;
    }
    UsarFonte(p, 14, 2, corTitulo);
    EscreverTextoAlinhado(p, {54, 9, width() - 16, m + 1}, Titulo, TAlinhamento::Esquerda, true);
    UsarFonte(p, 13, 1, corTexto);
    EscreverTextoAlinhado(p, {54, m - 1, width() - 16, height() - 9}, Texto, TAlinhamento::Esquerda,
                          true);
}

}  // namespace uestoquepainel

}  // namespace ov

// --- stock sheet --------------------------------------------------------------------------------

namespace ov {

namespace uestoquepainel {

QString FormatarQuantidadeEstoque(double valor) {
    // The "0.###" pattern shows at most three decimals and none for whole numbers, using
    // FormatoVirgula's separator.
    return QString::fromStdString(FormatarNumero(valor, "0.###", FormatoVirgula));
}

QString TextoEstoqueLinha(const TProd& produto) {
    QString texto = FormatarQuantidadeEstoque(produto.estoque);
    // Only products sold by weight get a unit, lower-cased, with "kg" when it is empty: stock 1.25
    // with unit "KG" shows as "1,25 kg".
    if (produto.vendido_por_peso) {
        const QString unidade = QString::fromStdString(produto.unidade_comercial).toLower();
        texto += QStringLiteral(" ") + (unidade.isEmpty() ? QStringLiteral("kg") : unidade);
    }
    return texto;
}

// Accepts only ASCII digits with at most one separator, comma or dot: " 2,5 " reads as 2.5, while
// "1.2.3", "1,2.3", "-1", "1e3" and "." are all refused. valor stays 0 on any refusal.
bool LerQuantidadeEstoque(const QString& texto, double& valor) {
    valor = 0;
    QString t = texto.trimmed();
    t.replace(u',', u'.');
    if (t.isEmpty() || t.count(u'.') > 1) return false;
    bool temDigito = false;
    for (const QChar c : t) {
        if (c.isDigit() && c.unicode() < 128) {
            temDigito = true;
        } else if (c != u'.') {
            return false;
        }
    }
    if (!temDigito) return false;
    double lido = 0;
    // Even a well-formed number is refused when ValorNoLimite rejects it.
    if (!LerNumeroTexto(t.toStdString(), FormatoPonto, lido) || !ValorNoLimite(lido)) return false;
    valor = lido;
    return true;
}

// A flag set for the lifetime of the guard (cleared at the end in every case).
class TMarcaEstoque {
public:
    // Buscar and Lancar use this guard so that each of their early returns still clears FBuscando
    // or FOcupado. It cannot be copied because it holds a reference to one flag.
    explicit TMarcaEstoque(bool& marca) : FMarca(marca) { FMarca = true; }
    ~TMarcaEstoque() { FMarca = false; }
    TMarcaEstoque(const TMarcaEstoque&) = delete;
    TMarcaEstoque& operator=(const TMarcaEstoque&) = delete;

private:
    bool& FMarca;
};

}  // namespace uestoquepainel

TPainelEstoque::TPainelEstoque(QWidget* dono) : TFolhaGaveta(dono, 520, QStringLiteral("Estoque")) {
    TPainel* corpo = Gaveta()->Corpo;
    // The body's Resize events reach eventFilter, which calls Arrumar.
    corpo->installEventFilter(this);
    // On a wide window the drawer grows, and the names take the room.
    Gaveta()->LarguraMaxima = kLarguraMaximaEstoque;

    CampoBusca = CriarCampo(corpo, 16, 14, 488, false);
    LigarAnelFoco(CampoBusca);
    AjustarFonteCampo(CampoBusca, 14);
    DefinirDicaBusca(CampoBusca, QStringLiteral("Buscar produto (nome ou código)"));
    CampoBusca->installEventFilter(this);

    // Although the timer repeats, its timeout stops it, so it acts as a debounce: every keystroke
    // restarts the 250 ms wait, and only the last one triggers a search.
    Timer = new QTimer(this);
    Timer->setSingleShot(false);
    Timer->setInterval(250);
    connect(CampoBusca, &QLineEdit::textChanged, this, [this] {
        Timer->stop();
        Timer->start();
    });
    connect(Timer, &QTimer::timeout, this, [this] {
        Timer->stop();
        // Passing false makes this a new search that replaces the rows.
        Buscar(CampoBusca->text().trimmed().toStdString(), false);
    });

    Lista = new TListView(corpo);
    Lista->setGeometry(16, 66, 488, 400);
    Lista->setFont(FonteKit(15));
    Lista->AlturaLinha = 54;
    Lista->EstiloCartao = true;
    Lista->Moldura = true;
    Lista->PermiteMarcar = false;
    // Clicks on the list must not take the focus from the quantity field: the click itself
    // decides what the typed quantity becomes.
    Lista->setFocusPolicy(Qt::NoFocus);
    // The name takes what the scroll bar leaves (see Arrumar); the stock and the entry keep
    // their widths.
    Lista->Columns.Adicionar({{"Produto", 196, TAlinhamento::Esquerda, 1, 0, 120, true},
                              {"Estoque atual", 106, TAlinhamento::Direita},
                              {"Entrada", 186, TAlinhamento::Centro}});
    // "Estoque atual" keeps the room its caption needs; the name gives it.
    TListColumn* atual = Lista->Columns[1];
    // Widens the column 2 px at a time until its caption fits or it reaches 160; the result
    // becomes its minimum, so later calls to AjustarColunas cannot shrink it again.
    while (atual->Width() < 160 && Lista->TituloCortado(1))
        atual->SetWidth(atual->Width() + 2);
    atual->Regra.Minima = atual->Width();
    Lista->ColunaPrincipal = 0;
    Lista->ColunaDestaque = 1;
    Lista->ColunaQuantidade = 2;
    Lista->installEventFilter(this);
    // OnClick carries no position, so the row comes from FPontoClique, which eventFilter records
    // on the mouse press.
    Lista->OnClick = [this](TCustomListView*) {
        const int linha = Lista->LinhaEm(FPontoClique.y());
        if (linha >= 0) AoClicarLinha(linha);
    };
    Lista->AoRolar = [this](TCustomListView*) {
        // Scrolling records any quantity being typed without advancing, because the field sits at
        // fixed coordinates over a row that is moving.
        Lancar(false, false);
        // The empty text is ignored when appending: Buscar then reuses FUltimaBusca and offsets by
        // the rows already loaded.
        if (FTemMais && Lista->EstaPertoDoFim(10)) Buscar(std::string(), true);
    };

    // The field lives inside the list; its parent widget is the ring that AbrirEdicao places over
    // a row and FecharEdicao hides.
    CampoQuantidade = CriarCampo(Lista, 0, 0, 104, true);
    CampoQuantidade->setFont(FonteKit(16, 2));
    DefinirCorEdit(CampoQuantidade, Qt::white);
    if (auto* anel = qobject_cast<TPainel*>(CampoQuantidade->parentWidget())) {
        anel->DefinirCor(Qt::white);
        anel->hide();
    }
    CampoQuantidade->installEventFilter(this);

    Cartao = new uestoquepainel::TCartaoAviso(corpo);
    Cartao->setGeometry(16, 480, 488, 60);
}

TPainelEstoque::~TPainelEstoque() {
    // The drawer belongs to its window and may outlive the sheet: it stops calling us (and
    // when it is gone, so are the controls in it).
    TPainelLateral* gaveta = Gaveta();
    if (!gaveta) return;
    gaveta->Corpo->removeEventFilter(this);
    CampoBusca->removeEventFilter(this);
    CampoQuantidade->removeEventFilter(this);
    Lista->removeEventFilter(this);
    // Both callbacks capture this, so they are cleared before the sheet goes away.
    Lista->OnClick = nullptr;
    Lista->AoRolar = nullptr;
}

void TPainelEstoque::Abrir() {
    TFolhaGaveta::Abrir();
    Arrumar();
    {
        // Clearing with signals blocked keeps textChanged from starting the debounce timer; the
        // search below already loads the unfiltered first page.
        const QSignalBlocker bloqueio(CampoBusca);
        CampoBusca->clear();
    }
    Timer->stop();
    FecharEdicao();
    MostrarAviso(false, QString(), QString());
    Buscar(std::string(), false);
    CampoBusca->setFocus();
}

void TPainelEstoque::Arrumar() {
    TPainel* corpo = Gaveta()->Corpo;
    const int h = corpo->height();
    // Below 320 px of body height the previous geometry is kept unchanged.
    if (h < 320) return;
    // The row rectangle moves with the layout, so an open edit is closed, except while Lancar is
    // sending.
    if (FLinhaEdicao >= 0 && !FOcupado) FecharEdicao();
    // g is the room kept at the bottom: 16 without the card, 88 with it. With h 600 and the card
    // shown, the list spans 66..512 and the card 524..584.
    const int g = Cartao->isHidden() ? 16 : 88;
    const int largura = std::max(0, corpo->width() - 32);
    CampoBusca->parentWidget()->resize(largura, CampoBusca->parentWidget()->height());
    CampoBusca->setGeometry(CampoBusca->x(), CampoBusca->y(), largura - 2 * CampoBusca->x(),
                            CampoBusca->height());
    Lista->setGeometry(16, 66, largura, h - 66 - g);
    Cartao->setGeometry(16, h - 76, largura, 60);
    // The name has what the stock and the entry leave it, and that is its minimum; a name
    // longer than the drawer at its widest is shortened there.
    TListColumn* nome = Lista->Columns[0];
    // Example: 470 px of content with columns of 106 and 186 leaves the name a minimum of 178; a
    // result below 120 is raised to 120.
    nome->Regra.Minima = std::max(
        120, Lista->LarguraConteudo() - Lista->Columns[1]->Width() - Lista->Columns[2]->Width());
    Lista->AjustarColunas(Lista->LarguraConteudo());
}

void TPainelEstoque::MostrarAviso(bool erro, const QString& titulo, const QString& texto) {
    const bool antes = Cartao->isHidden();
    Cartao->Mostrar(erro, titulo, texto);
    // Relayout is needed only when the card's visibility changes, because the list height depends
    // on it.
    if (Cartao->isHidden() != antes) Arrumar();
}

void TPainelEstoque::PreencherLinha(int linha) {
    if (linha < 0 || linha >= Lista->Items.Count()) return;
    const TProd& p = FLinhas[static_cast<size_t>(linha)];
    TListItem* item = Lista->Items[linha];
    item->Caption = QString::fromStdString(p.nome);
    item->SubItems = QStringList{uestoquepainel::TextoEstoqueLinha(p), QStringLiteral(" ")};
    // Rows with zero or negative stock use CorTexto (red) in column 1; -1 marks no coloured
    // column.
    item->ColunaCor = p.estoque <= 0 ? 1 : -1;
    item->CorTexto = CorRGB(paleta::Vermelho);
    const double d = FDeltas[static_cast<size_t>(linha)];
    // Variacao shows the net amount recorded on this row in this session: +3 followed by -1 gives
    // "+2 agora", and a net of 0 clears it. The minus uses U+2212.
    if (d > 0)
        item->Variacao =
            QStringLiteral("+") + uestoquepainel::FormatarQuantidadeEstoque(d) + " agora";
    else if (d < 0)
        item->Variacao =
            QStringLiteral("\u2212") + uestoquepainel::FormatarQuantidadeEstoque(-d) + " agora";
    else
        item->Variacao.clear();
}

void TPainelEstoque::Buscar(const std::string& texto, bool acrescentar) {
    // A request that arrives while a fetch is running, such as a scroll during a search, is
    // dropped rather than queued.
    if (FBuscando) return;
    uestoquepainel::TMarcaEstoque marca(FBuscando);
    // Appending keeps FUltimaBusca, so later pages follow the same search.
    if (!acrescentar) {
        FecharEdicao();
        FLinhas.clear();
        FDeltas.clear();
        FUltimaBusca = texto;
    }
    TProds pagina;
    bool temMais = false;
    std::string erro;
    // The offset is the number of rows already held: with 50 loaded, the next page starts at 50.
    if (!BuscarProdutos(FUltimaBusca, static_cast<int>(FLinhas.size()), pagina, temMais, erro)) {
        // On failure a new search leaves the list empty, while an append keeps the rows already
        // loaded.
        if (!acrescentar) {
            Lista->Items.BeginUpdate();
            Lista->Items.Clear();
            Lista->Items.EndUpdate();
        }
        MostrarAviso(true, QStringLiteral("Não consegui buscar"), QString::fromStdString(erro));
        return;
    }
    FTemMais = temMais;
    const int inicio = static_cast<int>(FLinhas.size());
    FLinhas.insert(FLinhas.end(), pagina.begin(), pagina.end());
    // Grows the vector to match the rows, giving only the new rows a delta of 0.
    FDeltas.resize(FLinhas.size(), 0.0);
    Lista->Items.BeginUpdate();
    if (!acrescentar) Lista->Items.Clear();
    for (int i = inicio; i < static_cast<int>(FLinhas.size()); ++i) {
        Lista->Items.Add();
        PreencherLinha(i);
    }
    Lista->Items.EndUpdate();
    // Columns are adjusted after the rows are added, because the scroll bar can change the content
    // width.
    Lista->AjustarColunas(Lista->LarguraConteudo());
    // An append leaves the selection and the card as they were.
    if (acrescentar) return;
    if (!FLinhas.empty()) {
        Lista->SetItemIndex(0);
    } else {
        MostrarAviso(true, QStringLiteral("Nenhum produto encontrado."), QString());
    }
}

int TPainelEstoque::BotaoSob(const QPoint& ponto) const {
    // A negative x is the (-1, -1) that the Enter key stores, so keyboard activation never hits a
    // button. It returns 1 for plus, -1 for minus and 0 elsewhere; rectangles exclude their right
    // and bottom edges.
    if (FLinhaEdicao < 0 || FLinhaEdicao >= Lista->Items.Count() || ponto.x() < 0) return 0;
    TRetangulo valor, menos, mais;
    Lista->CalcularRetangulosQuantidade(FLinhaEdicao, valor, menos, mais);
    const auto dentro = [&ponto](const TRetangulo& r) {
        return ponto.x() >= r.Esquerda && ponto.x() < r.Direita && ponto.y() >= r.Topo &&
               ponto.y() < r.Baixo;
    };
    if (dentro(mais)) return 1;
    if (dentro(menos)) return -1;
    return 0;
}

void TPainelEstoque::AoClicarLinha(int linha) {
    // Ignored while a search or a record is running. On the row being edited, plus records an
    // entry and moves on, minus records an exit, and any other spot does nothing.
    if (FBuscando || FOcupado) return;
    if (linha < 0 || linha >= static_cast<int>(FLinhas.size())) return;
    if (linha == FLinhaEdicao) {
        const int botao = BotaoSob(FPontoClique);
        if (botao > 0) {
            Lancar(true, false);
        } else if (botao < 0) {
            Lancar(false, true);
            // Lancar closes the edit, so after an exit the same row is opened again and further
            // exits can be typed there.
            if (FLinhaEdicao < 0) AbrirEdicao(linha);
        }
        return;
    }
    // Leaving for another row first records what was typed on the old one.
    if (FLinhaEdicao >= 0) Lancar(false, false);
    EntrarNaLinha(linha);
}

void TPainelEstoque::EntrarNaLinha(int linha) {
    if (linha < 0 || linha >= static_cast<int>(FLinhas.size())) return;
    // The row is selected before the checks, so a refused row is still highlighted.
    Lista->SetItemIndex(linha);
    if (!PodeMexerNoCadastro()) {
        MostrarAviso(true, QStringLiteral("Este login não pode dar entrada de estoque."),
                     QString());
        return;
    }
    {
        const TProd& p = FLinhas[static_cast<size_t>(linha)];
        bool tem = false;
        std::string erro;
        bool respondeu = false;
        {
            // The wait cursor lasts only for the duration of the call.
            TCursorEspera cursor;
            respondeu = TemVariacoes(p.id, tem, erro);
        }
        // Only a successful answer of "has variations" blocks the edit; if the call fails, editing
        // still opens.
        if (respondeu && tem) {
            MostrarAviso(true, QString::fromStdString(p.nome),
                         QStringLiteral("Tem variações: dê a entrada pelo site ou pelo celular."));
            return;
        }
    }
    AbrirEdicao(linha);
}

void TPainelEstoque::AbrirEdicao(int linha) {
    if (linha < 0 || linha >= Lista->Items.Count()) return;
    FLinhaEdicao = linha;
    TRetangulo valor, menos, mais;
    Lista->CalcularRetangulosQuantidade(linha, valor, menos, mais);
    QWidget* anel = CampoQuantidade->parentWidget();
    // The ring covers the row's value rectangle, and a radius of half its height makes it a pill.
    anel->setGeometry(valor.Esquerda, valor.Topo, valor.Largura(), valor.Altura());
    AplicarRaio(anel, valor.Altura() / 2);
    DefinirFundoSuave(anel, CorRGB(paleta::AzulSelecao));
    CampoQuantidade->setAlignment(Qt::AlignCenter);
    const int altura = CampoQuantidade->height();
    // The field is inset 12 px and is 26 px narrower than the ring, with at least 10 px, and is
    // centred vertically: a 104 x 34 rectangle gives a field 78 px wide.
    CampoQuantidade->setGeometry(12, (valor.Altura() - altura) / 2,
                                 std::max(10, valor.Largura() - 26), altura);
    {
        // Clearing with signals blocked, so each row starts with an empty field.
        const QSignalBlocker bloqueio(CampoQuantidade);
        CampoQuantidade->clear();
        CampoQuantidade->setPlaceholderText(QString());
    }
    Lista->update();
    anel->show();
    anel->raise();
    CampoQuantidade->show();
    // Focusing the field means that leaving it later reaches AoSairQuantidade through eventFilter.
    CampoQuantidade->setFocus();
}

void TPainelEstoque::FecharEdicao() {
    // FLinhaEdicao is reset before the ring is hidden, so a focus-out caused by hiding it finds no
    // edit to record.
    FLinhaEdicao = -1;
    if (QWidget* anel = CampoQuantidade->parentWidget()) anel->hide();
    Lista->update();
}

void TPainelEstoque::Lancar(bool avancar, bool saida) {
    // A call made while another is recording, such as one coming from a focus-out, is ignored.
    if (FOcupado) return;
    if (FLinhaEdicao < 0 || FLinhaEdicao >= static_cast<int>(FLinhas.size())) {
        FecharEdicao();
        return;
    }
    const int linha = FLinhaEdicao;
    const QString texto = CampoQuantidade->text().trimmed();
    {
        uestoquepainel::TMarcaEstoque marca(FOcupado);
        // Closed before anything is sent: the focus-out that follows records nothing.
        FecharEdicao();
        // An empty field closes the edit without recording anything and skips the callbacks below.
        if (texto.isEmpty()) return;
        double q = 0;
        // Zero and unreadable text get a prompt worded for the direction: how much to take out, or
        // how much arrived.
        if (!uestoquepainel::LerQuantidadeEstoque(texto, q) || !(q > 0)) {
            MostrarAviso(true,
                         saida ? QStringLiteral("Digite quanto tirar.")
                               : QStringLiteral("Digite quanto chegou."),
                         QString());
            return;
        }
        TProd& p = FLinhas[static_cast<size_t>(linha)];
        const QString nome = QString::fromStdString(p.nome);
        // Products sold by unit take only whole numbers: 2,5 is refused, while 2 passes.
        if (!p.vendido_por_peso && q != std::floor(q)) {
            MostrarAviso(true, nome, QStringLiteral("É por unidade: use número inteiro."));
            return;
        }
        double novo = 0;
        // With EstoqueSoNaTela the new stock is computed locally (stock 10 with an exit of 3 gives
        // 7); otherwise MexerEstoque supplies it.
        if (EstoqueSoNaTela()) {
            novo = saida ? p.estoque - q : p.estoque + q;
        } else {
            std::string erro;
            bool ok = false;
            {
                TCursorEspera cursor;
                ok = MexerEstoque(p.id, saida, q, novo, erro);
            }
            if (!ok) {
                MostrarAviso(true,
                             saida ? QStringLiteral("Não tirou") : QStringLiteral("Não lançou"),
                             QString::fromStdString(erro));
                return;
            }
        }
        p.estoque = novo;
        // Deltas accumulate across several records on the same row.
        FDeltas[static_cast<size_t>(linha)] += saida ? -q : q;
        PreencherLinha(linha);
        Lista->update();
        // Builds a message such as "Entrou +2,5 kg  ·  estoque agora: 12,5 kg".
        QString texto2 = saida ? QStringLiteral("Saiu \u2212") : QStringLiteral("Entrou +");
        texto2 += uestoquepainel::FormatarQuantidadeEstoque(q);
        if (p.vendido_por_peso) {
            const QString unidade = QString::fromStdString(p.unidade_comercial).toLower();
            texto2 += QStringLiteral(" ") + (unidade.isEmpty() ? QStringLiteral("kg") : unidade);
        }
        texto2 += QStringLiteral("  ·  estoque agora: ") + uestoquepainel::TextoEstoqueLinha(p);
        MostrarAviso(false, nome, texto2);
    }
    // The callbacks run after the guard has cleared FOcupado.
    if (AoMudar) AoMudar();
    if (AoMudarEstoque) AoMudarEstoque();
    if (!avancar) return;
    // From the last row the focus returns to the search field; otherwise the next row goes through
    // the same permission and variations checks.
    if (linha >= static_cast<int>(FLinhas.size()) - 1) {
        CampoBusca->setFocus();
        return;
    }
    EntrarNaLinha(linha + 1);
}

bool TPainelEstoque::AoTeclarBusca(int tecla) {
    const int n = Lista->Items.Count();
    switch (tecla) {
        case Qt::Key_Down:
            // The arrow keys move the selection while the focus stays in the search field.
            if (Lista->ItemIndex() < n - 1) Lista->SetItemIndex(Lista->ItemIndex() + 1);
            return true;
        case Qt::Key_Up:
            if (Lista->ItemIndex() > 0) Lista->SetItemIndex(Lista->ItemIndex() - 1);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter: {
            // Enter runs a pending search at once when the text has changed, then acts as a click
            // on the selected row with no pointer position.
            Timer->stop();
            const std::string texto = CampoBusca->text().trimmed().toStdString();
            if (texto != FUltimaBusca) Buscar(texto, false);
            const int linha = Lista->ItemIndex();
            FPontoClique = QPoint(-1, -1);
            if (linha >= 0) AoClicarLinha(linha);
            return true;
        }
        default:
            return false;
    }
}

bool TPainelEstoque::AoTeclarQuantidade(QKeyEvent* evento) {
    const int tecla = evento->key();
    // Returning true swallows the key. Enter records an entry and advances; Escape discards the
    // typed text.
    if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
        Lancar(true, false);
        return true;
    }
    if (tecla == Qt::Key_Escape) {
        FecharEdicao();
        CampoBusca->setFocus();
        return true;
    }
    if (evento->matches(QKeySequence::Copy) || evento->matches(QKeySequence::Paste) ||
        evento->matches(QKeySequence::Cut))
        return false;
    const QString texto = evento->text();
    if (texto.isEmpty()) return false;  // moves, Backspace and Delete reach the edit
    const QChar c = texto.at(0);
    if (c == u'-') {
        // '-' records the typed amount as an exit and reopens the same row; with an empty field it
        // is only swallowed.
        if (FLinhaEdicao >= 0 && !CampoQuantidade->text().trimmed().isEmpty()) {
            const int linha = FLinhaEdicao;
            Lancar(false, true);
            if (FLinhaEdicao < 0) AbrirEdicao(linha);
        }
        return true;
    }
    if (c == u'.') {
        // A dot is typed as a comma, so both separators appear the same in the field.
        CampoQuantidade->insert(QStringLiteral(","));
        return true;
    }
    // Digits, the comma and the backspace character reach the edit.
    if ((c.isDigit() && c.unicode() < 128) || c == u',' || c.unicode() == 8) return false;
    return c.unicode() >= 32;  // other printable characters are dropped
}

void TPainelEstoque::AoSairQuantidade() {
    // Leaving the field records the typed amount as an entry without advancing, unless nothing is
    // being edited or a record is already running.
    if (FLinhaEdicao < 0 || FOcupado) return;
    Lancar(false, false);
}

bool TPainelEstoque::eventFilter(QObject* objeto, QEvent* evento) {
    // A search key is consumed only when AoTeclarBusca handles it; any other key goes on to the
    // field.
    if (objeto == CampoBusca && evento->type() == QEvent::KeyPress &&
        AoTeclarBusca(static_cast<QKeyEvent*>(evento)->key()))
        return true;
    if (objeto == CampoQuantidade) {
        if (evento->type() == QEvent::KeyPress &&
            AoTeclarQuantidade(static_cast<QKeyEvent*>(evento)))
            return true;
        // FocusOut is passed on after being handled, so the field still updates its own state.
        if (evento->type() == QEvent::FocusOut) AoSairQuantidade();
    }
    if (objeto == Lista && evento->type() == QEvent::MouseButtonPress)
        FPontoClique = static_cast<QMouseEvent*>(evento)->position().toPoint();
    if (objeto == Gaveta()->Corpo && evento->type() == QEvent::Resize) Arrumar();
    return QObject::eventFilter(objeto, evento);
}

}  // namespace ov
