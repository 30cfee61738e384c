/*
 * The store tab of the iFood page: a store card with the platform's statuses and their checks, a
 * card to pause the store and reopen it, and a card to edit the week's hours, all inside a scroll
 * area driven by the kit's scrollbar. Every request goes through the host as a job started by
 * IniciarTrabalho, and its reply comes back through Tratar to one Tratar* method. When
 * IfoodEnviaAcoes is false, pausing, reopening and saving hours change Loja locally and their
 * messages end in "(exemplo)". MostrarLoja copies Loja into the widgets, and Arrumar then lays
 * them out, because card heights depend on how many pauses are visible and on checks that wrap.
 */
#include "food/ulojaifood.h"

#include "core/udatahora.h"
#include "core/ujson.h"
#include "core/utexto.h"
#include "food/ucontrolesfood.h"
#include "food/ufoodextra.h"
#include "widgets/ubarrarolagem.h"
#include "widgets/ucombo.h"
#include "widgets/ucontroles.h"
#include "widgets/udesenho.h"
#include "widgets/upainellateral.h"
#include "widgets/upaleta.h"
#include "widgets/upintores.h"
#include "widgets/uraio.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>

#include <algorithm>

namespace ov {

namespace ulojaifood {

// One choice of the duration combo: its caption, and the minutes sent when it is chosen.
struct TDuracaoPausa {
    const char* Texto;
    int Minutos;
};
// The combo lists these in this order, and PausarLoja reads the minutes by the combo's index, so
// any reordering must keep the two aligned; Montar selects index 1 ("30 minutos") as the default.
constexpr TDuracaoPausa kDuracoesPausa[] = {
    {"15 minutos", 15}, {"30 minutos", 30}, {"1 hora", 60}, {"2 horas", 120},
    {"4 horas", 240},   {"12 horas", 720},  {"1 dia", 1440}};

// TratarLoja puts this note back after every store reply, replacing the "Atualizando…" that
// AtualizarLoja shows while its request is pending.
constexpr const char* kNotaLoja = "O status se atualiza sozinho a cada 30 segundos.";

TBotaoHover* BotaoLoja(QWidget* pai, const QString& legenda, int largura, int altura,
                       std::function<void(TPainel*)> aoClicar) {
    // The button is created at 0,0; Arrumar gives it its real place and width later.
    TBotaoHover* b = CriarBotao(pai, 0, 0, largura, altura, legenda, CorRGB(paleta::Azul),
                                Qt::white, std::move(aoClicar));
    b->setFont(FonteKit(15, 2));
    return b;
}

// The date-time of a pause as the platform writes it, from a server time.
std::string TextoDataPausa(TDateTime quando) {
    // Used only for the pauses built locally in sample mode, so that they carry the same kind of
    // text as pauses read from the platform; the T is quoted so it is written as a literal.
    return FormatarDataHora(quando, "yyyy-mm-dd\"T\"hh:nn:ss");
}

// A check's line: its title and what the platform adds.
QString TextoValidacaoLoja(const TValidacaoIf& v) {
    QString linha = ParaQString(v.Titulo);
    // The " — " separator appears only when there is a subtitle, so a check with only a title
    // reads as the title alone.
    if (!v.Subtitulo.empty()) linha += QStringLiteral(" — ") + ParaQString(v.Subtitulo);
    return linha;
}

// The room a check's line takes in a status area largura wide: 22 for one line, more when
// the card is too narrow for it and it wraps.
int AlturaValidacaoLoja(const TValidacaoIf& v, int largura) {
    const QFontMetrics fm(FonteKit(13, 0));
    // The box is 24 narrower than the area because paintEvent draws the text from x 24. std::max
    // keeps it at least 1 wide when the area is very narrow, and the 10000 height leaves room for
    // any number of wrapped lines.
    const QRect caixa(0, 0, std::max(1, largura - 24), 10000);
    const int altura = fm.boundingRect(caixa, Qt::TextWordWrap, TextoValidacaoLoja(v)).height();
    // The result has 4 of padding and a floor of 22. For example, a check that wraps to two lines
    // of 17 measures 34, takes 38 and so adds 16 to its card.
    return std::max(22, altura + 4);
}

// What the checks' lines add to the status area's height by wrapping.
int AcrescimoValidacoesLoja(const TLojaIf& loja, int largura) {
    int acrescimo = 0;
    // Each check that fits on one line adds 0, so the sum is 0 when nothing wraps; Arrumar adds
    // this sum to the height it gets from AlturaStatusLoja.
    for (const TStatusIf& s : loja.Status)
        for (const TValidacaoIf& v : s.Validacoes)
            acrescimo += AlturaValidacaoLoja(v, largura) - 22;
    return acrescimo;
}

}  // namespace ulojaifood

void TAreaStatusLoja::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), CorRGB(paleta::AzulPalido));
    const TLojaIf& loja = FAba.Loja;
    // Before the first successful read, or when the reply lists no status, a single grey line
    // replaces the whole list.
    if (!FAba.LojaCarregada || loja.Status.empty()) {
        UsarFonte(p, 13, 0, CorRGB(paleta::TextoSuave));
        p.drawText(QRect(0, 6, width(), 20), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("O iFood não informou o status desta loja."));
        return;
    }
    // Vertical rhythm: each status takes 34, each of its checks the height AlturaValidacaoLoja
    // gives, and 8 more separates one status from the next.
    int y = 0;
    for (const TStatusIf& s : loja.Status) {
        QString texto;
        QColor corTexto, corFundo;
        EstadoStatusLoja(s.Estado, texto, corTexto, corFundo);
        p.setFont(FonteKit(12, 2));
        // The pill is the state text's width plus 12 of padding on each side; the operation starts
        // 10 after it, and the title starts 40 after the operation.
        const int larguraPilula = LarguraTexto(p, texto) + 24;
        DesenharPilulaFoodExtra(p, {0, y + 2, larguraPilula, y + 26}, texto, corFundo, corTexto, 12,
                                true);
        UsarFonte(p, 14, 2, Qt::black);
        const QString operacao = OperacaoStatusLoja(s.Operacao);
        const int xOperacao = larguraPilula + 10;
        const int larguraOperacao = LarguraTexto(p, operacao);
        p.drawText(QRect(xOperacao, y + 2, larguraOperacao + 2, 24),
                   Qt::AlignLeft | Qt::AlignVCenter, operacao);
        const int xTitulo = xOperacao + larguraOperacao + 40;
        UsarFonte(p, 13, 0, CorRGB(paleta::TextoSuave));
        p.drawText(QRect(xTitulo, y + 2, std::max(0, width() - xTitulo), 24),
                   Qt::AlignLeft | Qt::AlignVCenter, ParaQString(s.Titulo));
        y += 34;
        for (const TValidacaoIf& v : s.Validacoes) {
            // A passed check gets a green tick; a failed one gets a red "!" drawn slightly further
            // right.
            if (v.Ok) {
                UsarFonte(p, 13, 2, CorRGB(0x178A4C));
                p.drawText(QRect(4, y - 2, 18, 20), Qt::AlignLeft | Qt::AlignVCenter,
                           QStringLiteral("✓"));
            } else {
                UsarFonte(p, 13, 2, CorRGB(paleta::Vermelho));
                p.drawText(QRect(6, y - 2, 16, 20), Qt::AlignLeft | Qt::AlignVCenter,
                           QStringLiteral("!"));
            }
            // width() here equals the b - 40 that Arrumar passes to AcrescimoValidacoesLoja, so
            // the space each check takes when painted is the space the card was sized for.
            const int altura = ulojaifood::AlturaValidacaoLoja(v, width());
            UsarFonte(p, 13, 0, Qt::black);
            p.drawText(QRect(24, y - 2, std::max(0, width() - 24), altura - 2),
                       Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
                       ulojaifood::TextoValidacaoLoja(v));
            y += altura;
        }
        y += 8;
    }
}

// The tab's QObject parent is the page, so the timers and the tab go with it. Montar must run
// first because Mostrar(false) touches its widgets. Neither timer starts here: LigarAtualizacao
// starts the 30 s refresh, and ArmarRecheque starts the recheck.
TAbaLojaIfood::TAbaLojaIfood(IHospedeLojaIfood& hospede, QWidget* pagina)
    : QObject(pagina), FHospede(hospede) {
    Montar(pagina);
    TimerLoja = new QTimer(this);
    TimerLoja->setInterval(30000);
    connect(TimerLoja, &QTimer::timeout, this, [this] { AoTimerLoja(); });
    TimerRecheque = new QTimer(this);
    TimerRecheque->setInterval(5000);
    connect(TimerRecheque, &QTimer::timeout, this, [this] { AoRechecarLoja(); });
    Mostrar(false);
}

void TAbaLojaIfood::Montar(QWidget* pagina) {
    using namespace ulojaifood;
    // Montar creates every child at a provisional geometry and Arrumar sets the real one. The
    // scrolled panel is not resized by the scroll area, so Arrumar must size AbaLoja to its
    // content for scrolling to work.
    RolagemLoja = new QScrollArea(pagina);
    RolagemLoja->setFrameShape(QFrame::NoFrame);
    RolagemLoja->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    RolagemLoja->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);  // the kit's bar instead
    RolagemLoja->setWidgetResizable(false);
    AbaLoja = CriarPainelFoodExtra(this, pagina, Qt::white);
    RolagemLoja->setWidget(AbaLoja);
    BarraLoja = new TBarraRolagem(pagina, RolagemLoja);
    MensagemLoja =
        CriarRotuloFoodExtra(this, AbaLoja, 32, 4, 600, 20, 13, true, CorRGB(paleta::Vermelho));
    MensagemLoja->setWordWrap(false);

    // 1. Store card.
    CartaoLoja = CriarPainelFoodExtra(this, AbaLoja, CorRGB(paleta::AzulPalido));
    TituloLoja = CriarRotuloFoodExtra(this, CartaoLoja, 20, 16, 400, 24, 17, true, Qt::black);
    TituloLoja->setWordWrap(false);
    SubtituloLoja = CriarRotuloFoodExtra(this, CartaoLoja, 20, 42, 400, 20, 12, false,
                                         CorRGB(paleta::TextoSuave));
    SubtituloLoja->setWordWrap(false);
    BotaoAtualizarLoja = BotaoLoja(CartaoLoja, QStringLiteral("Atualizar"), 110, 36,
                                   [this](TPainel*) { AtualizarLoja(); });
    AreaStatus = new TAreaStatusLoja(CartaoLoja, *this);
    NotaLoja =
        CriarRotuloFoodExtra(this, CartaoLoja, 20, 196, 400, 20, 12, false, CorRGB(0x808080));
    NotaLoja->setText(QString::fromUtf8(kNotaLoja));

    // 2. Pause card.
    CartaoPausa = CriarPainelFoodExtra(this, AbaLoja, CorRGB(paleta::AzulPalido));
    QLabel* tituloPausa =
        CriarRotuloFoodExtra(this, CartaoPausa, 20, 16, 400, 24, 17, true, Qt::black);
    tituloPausa->setText(QStringLiteral("Pausar a loja"));
    tituloPausa->setObjectName(QStringLiteral("tituloPausa"));
    QLabel* notaPausa = CriarRotuloFoodExtra(this, CartaoPausa, 20, 42, 400, 36, 12, false,
                                             CorRGB(paleta::TextoSuave));
    notaPausa->setText(
        QStringLiteral("A loja para de receber pedidos pelo tempo escolhido e volta "
                       "sozinha. Os horários de funcionamento não mudam."));
    notaPausa->setObjectName(QStringLiteral("notaPausa"));
    // Three pause rows, each with its own "Reabrir agora" button, stay hidden until MostrarLoja
    // shows one per pause. Each lambda captures j, so button j reopens Loja.Pausas[j].
    for (int j = 0; j < 3; ++j) {
        LinhasPausa[j] =
            CriarRotuloFoodExtra(this, CartaoPausa, 20, 84 + 46 * j, 300, 42, 13, false, Qt::black);
        LinhasPausa[j]->hide();
        BotoesReabrir[j] = BotaoLoja(CartaoPausa, QStringLiteral("Reabrir agora"), 130, 34,
                                     [this, j](TPainel*) { ReabrirLoja(j); });
        BotoesReabrir[j]->Tag = j;
        BotoesReabrir[j]->hide();
    }
    RotuloDuracao = CriarRotulo(CartaoPausa, 20, 90, 170, QStringLiteral("Por quanto tempo"));
    ComboDuracao = new TComboModerno(CartaoPausa);
    QStringList duracoes;
    for (const TDuracaoPausa& d : kDuracoesPausa)
        duracoes << QString::fromUtf8(d.Texto);
    ComboDuracao->Items.Assign(duracoes);
    ComboDuracao->DefinirIndice(1);
    RotuloMotivo =
        CriarRotulo(CartaoPausa, 206, 90, 300, QStringLiteral("Motivo (aparece só para você)"));
    CampoMotivo = CriarCampo(CartaoPausa, 206, 110, 300, false);
    CampoMotivo->setMaxLength(255);
    DefinirDica(CampoMotivo, QStringLiteral("Ex.: muito movimento"));
    BotaoPausar = BotaoLoja(CartaoPausa, QStringLiteral("Pausar loja"), 160, 40,
                            [this](TPainel*) { PausarLoja(); });

    // 3. Hours card.
    CartaoHorarios = CriarPainelFoodExtra(this, AbaLoja, CorRGB(paleta::AzulPalido));
    QLabel* tituloHorarios =
        CriarRotuloFoodExtra(this, CartaoHorarios, 20, 16, 400, 24, 17, true, Qt::black);
    tituloHorarios->setText(QStringLiteral("Horários de funcionamento"));
    tituloHorarios->setObjectName(QStringLiteral("tituloHorarios"));
    QLabel* notaHorarios = CriarRotuloFoodExtra(this, CartaoHorarios, 20, 42, 400, 52, 12, false,
                                                CorRGB(paleta::TextoSuave));
    notaHorarios->setText(QStringLiteral(
        "A semana inteira é gravada de uma vez. Dia em branco fica fechado. Mais de um turno no "
        "dia: separe com vírgula (ex.: 11:00-15:00, 18:00-23:00)."));
    notaHorarios->setObjectName(QStringLiteral("notaHorarios"));
    // Seven day rows in kDiasIfood order. Each edit goes to AoMudarHorario, which ignores the
    // edits made while PreencherHorarios is filling the fields.
    for (int j = 0; j < 7; ++j) {
        RotulosDia[j] = CriarRotuloFoodExtra(this, CartaoHorarios, 20, 106 + 46 * j, 76, 22, 14,
                                             true, Qt::black);
        RotulosDia[j]->setText(QString::fromUtf8(kNomesDiasIfood[static_cast<size_t>(j)]));
        RotulosDia[j]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        CamposDia[j] = CriarCampo(CartaoHorarios, 96, 98 + 46 * j, 200, false);
        AjustarFonteCampo(CamposDia[j], 15);
        DefinirDica(CamposDia[j], QStringLiteral("Fechado"));
        connect(CamposDia[j], &QLineEdit::textChanged, this, [this] { AoMudarHorario(); });
    }
    BotaoSalvarHorarios = BotaoLoja(CartaoHorarios, QStringLiteral("Salvar horários no iFood"), 260,
                                    40, [this](TPainel*) { SalvarHorarios(); });
    BotaoSalvarHorarios->DefinirLegenda(QStringLiteral("Salvar horários no iFood"));
    // Sets the save button's enabled state and its full or pale blue from HorariosAlterados.
    DefinirCorSalvarHorarios();
}

// Shows or hides the scroll area, its bar and the scrolled panel together; the cards are children
// of the panel.
void TAbaLojaIfood::Mostrar(bool mostrar) {
    RolagemLoja->setVisible(mostrar);
    BarraLoja->setVisible(mostrar);
    AbaLoja->setVisible(mostrar);
}

void TAbaLojaIfood::Arrumar(int largura) {
    const int w = largura;
    MensagemLoja->setGeometry(32, 4, std::max(0, w - 64), 20);
    // d is the status area's height and k counts the pause rows MostrarLoja made visible. Both
    // feed CalcularLayoutAbaLoja, and its Esquerda value b is the width of the left column of
    // cards.
    int d = AlturaStatusLoja(Loja);
    int k = 0;
    for (QLabel* l : LinhasPausa)
        if (!l->isHidden()) ++k;
    TLayoutAbaLoja l = CalcularLayoutAbaLoja(w, FHospede.PodeEditarLoja(), d, k);
    const int b = l.Esquerda;
    // A check's line too long for a narrow card wraps; the card grows by the lines it adds.
    const int acrescimo = ulojaifood::AcrescimoValidacoesLoja(Loja, std::max(0, b - 40));
    d += acrescimo;
    l.AlturaLoja += acrescimo;
    // The hours card exists only when the host allows editing; otherwise its geometry is never
    // set.
    CartaoHorarios->setVisible(FHospede.PodeEditarLoja());
    // 4. Store card.
    CartaoLoja->setGeometry(32, 30, std::max(0, b), l.AlturaLoja);
    TituloLoja->setGeometry(20, 16, std::max(0, b - 160), 24);
    SubtituloLoja->setGeometry(20, 42, std::max(0, b - 40), 20);
    BotaoAtualizarLoja->setGeometry(b - 130, 18, 110, 36);
    AreaStatus->setGeometry(20, 72, std::max(0, b - 40), d);
    NotaLoja->setGeometry(20, d + 76, std::max(0, b - 40), 20);
    // 5. Pause card.
    CartaoPausa->setGeometry(32, 30 + l.AlturaLoja + 20, std::max(0, b), l.AlturaPausa);
    if (auto* titulo = CartaoPausa->findChild<QLabel*>(QStringLiteral("tituloPausa")))
        titulo->resize(std::max(0, std::min(400, b - 40)), titulo->height());
    if (auto* nota = CartaoPausa->findChild<QLabel*>(QStringLiteral("notaPausa")))
        nota->setGeometry(20, 42, std::max(0, b - 40), 36);
    for (int j = 0; j < 3; ++j) {
        LinhasPausa[j]->setGeometry(20, 84 + 46 * j, std::max(0, b - 180), 42);
        BotoesReabrir[j]->setGeometry(b - 150, 88 + 46 * j, 130, 34);
    }
    // For example, with two visible pauses (k = 2), the caption goes to y 182 and the combo to y
    // 202.
    RotuloDuracao->move(20, k * 46 + 90);
    ComboDuracao->setGeometry(20, k * 46 + 110, 170, 38);
    // The reason goes below the duration when its caption does not fit beside it.
    const int larguraMotivo =
        QFontMetrics(RotuloMotivo->font()).horizontalAdvance(RotuloMotivo->text());
    // The reason sits beside the duration at x 206 when its caption fits in b - 226 (206 of left
    // offset plus 20 of right margin). Otherwise it drops to the duration's left edge, and the
    // button and the card grow by 68.
    const bool motivoAbaixo = b - 226 < larguraMotivo;
    const int xMotivo = motivoAbaixo ? 20 : 206;
    const int yMotivo = k * 46 + (motivoAbaixo ? 158 : 90);
    RotuloMotivo->setGeometry(xMotivo, yMotivo, std::max(0, b - xMotivo - 20), 18);
    PosicionarCampoFood(CampoMotivo, xMotivo, yMotivo + 20, b - xMotivo - 20);
    const int descida = motivoAbaixo ? 68 : 0;
    BotaoPausar->setGeometry(20, k * 46 + 162 + descida, 160, 40);
    // This overrides the height just set from AlturaPausa by adding the drop for a reason placed
    // below.
    CartaoPausa->resize(CartaoPausa->width(), l.AlturaPausa + descida);
    // 6. Hours card.
    if (FHospede.PodeEditarLoja()) {
        const int c = l.Horarios;
        // The hours card stands to the right of the left column, 20 past it, with a fixed height
        // of 490 that fits the seven rows and the save button at y 430.
        CartaoHorarios->setGeometry(b + 52, 30, std::max(0, c), 490);
        if (auto* titulo = CartaoHorarios->findChild<QLabel*>(QStringLiteral("tituloHorarios")))
            titulo->resize(std::max(0, std::min(400, c - 40)), titulo->height());
        if (auto* nota = CartaoHorarios->findChild<QLabel*>(QStringLiteral("notaHorarios")))
            nota->setGeometry(20, 42, std::max(0, c - 40), 52);
        for (int j = 0; j < 7; ++j) {
            RotulosDia[j]->setGeometry(20, 106 + 46 * j, 76, 22);
            PosicionarCampoFood(CamposDia[j], 96, 98 + 46 * j, c - 116);
        }
        BotaoSalvarHorarios->setGeometry(20, 430, std::max(0, std::min(c - 40, 260)), 40);
    }
    int fundo = CartaoPausa->geometry().bottom() + 1;
    if (FHospede.PodeEditarLoja()) fundo = std::max(fundo, CartaoHorarios->geometry().bottom() + 1);
    // The panel is as tall as the lowest card plus 20, and never shorter than the viewport. The
    // bar is laid over the scroll area's right edge, and raise keeps it above the panel.
    AbaLoja->resize(w, std::max(RolagemLoja->height(), fundo + 20));
    BarraLoja->setGeometry(w - kLarguraBarraRolagem, RolagemLoja->y(), kLarguraBarraRolagem,
                           RolagemLoja->height());
    BarraLoja->raise();
}

void TAbaLojaIfood::ArredondarCantos() {
    for (TPainel* c : {CartaoLoja, CartaoPausa, CartaoHorarios})
        DefinirRaio(c, 16);
    DefinirRaio(BotaoAtualizarLoja, 18);
    DefinirRaio(BotaoPausar, 20);
    DefinirRaio(BotaoSalvarHorarios, 20);
    for (TBotaoHover* b : BotoesReabrir)
        DefinirRaio(b, 17);
}

void TAbaLojaIfood::LigarAtualizacao(bool ligar) {
    // A start only when the timer is idle, so repeated calls do not restart the 30 s countdown.
    if (!ligar)
        TimerLoja->stop();
    else if (!TimerLoja->isActive())
        TimerLoja->start();
}

void TAbaLojaIfood::Parar() {
    TimerLoja->stop();
    TimerRecheque->stop();
}

void TAbaLojaIfood::Tratar(TTrabIfood& t) {
    // Job types other than these four are ignored.
    switch (t.Tipo) {
        case ttLoja:
            TratarLoja(t);
            break;
        case ttPausar:
            TratarPausar(t);
            break;
        case ttReabrir:
            TratarReabrir(t);
            break;
        case ttHorarios:
            TratarHorarios(t);
            break;
        default:
            break;
    }
}

// --- showing -----------------------------------------------------------------------------------

void TAbaLojaIfood::MostrarLoja() {
    TituloLoja->setText(Loja.Nome.empty() ? QStringLiteral("Loja no iFood")
                                          : ParaQString(Loja.Nome));
    SubtituloLoja->setText(ParaQString(Loja.Endereco));
    // At most three pauses are shown, one per row built in Montar; pauses beyond the third get no
    // row.
    for (int j = 0; j < 3; ++j) {
        const bool tem = j < static_cast<int>(Loja.Pausas.size());
        LinhasPausa[j]->setVisible(tem);
        BotoesReabrir[j]->setVisible(tem);
        if (!tem) continue;
        const TPausaIf& pausa = Loja.Pausas[static_cast<size_t>(j)];
        QString texto = QStringLiteral("Pausada de ") +
                        ParaQString(FormatarDiaMesHora(pausa.Inicio)) + QStringLiteral(" até ") +
                        ParaQString(FormatarDiaMesHora(pausa.Fim));
        // The description, when there is one, goes on a second line of the same label, which is 42
        // tall for that reason.
        if (!pausa.Descricao.empty()) texto += QStringLiteral("\n") + ParaQString(pausa.Descricao);
        LinhasPausa[j]->setText(texto);
    }
    // Hours the user has edited and not saved are never overwritten by a refresh.
    if (!HorariosAlterados) PreencherHorarios();
    // Layout is redone only while the tab is visible. The number of visible pause rows changes the
    // card heights, and Arrumar counts them from the visibility set above.
    if (AbaLoja->isVisible()) Arrumar(AbaLoja->width());
    AreaStatus->update();
}

std::array<std::string, 7> TAbaLojaIfood::TextosDias() const {
    std::array<std::string, 7> textos;
    for (size_t j = 0; j < 7; ++j)
        textos[j] = ParaUtf8(CamposDia[j]->text());
    return textos;
}

void TAbaLojaIfood::DefinirCorSalvarHorarios() {
    BotaoSalvarHorarios->setEnabled(HorariosAlterados);
    BotaoSalvarHorarios->DefinirCor(HorariosAlterados ? CorRGB(paleta::Azul)
                                                      : ClarearCor(CorRGB(paleta::Azul), 0.45));
}

void TAbaLojaIfood::PreencherHorarios() {
    // While this flag is set, the textChanged signals caused by setText do not mark the hours as
    // edited.
    PreenchendoHorarios = true;
    for (size_t j = 0; j < 7; ++j)
        CamposDia[j]->setText(ParaQString(TextoTurnosDia(Loja.Turnos, kDiasIfood[j])));
    PreenchendoHorarios = false;
    DefinirCorSalvarHorarios();
}

void TAbaLojaIfood::AoMudarHorario() {
    if (PreenchendoHorarios) return;
    HorariosAlterados = true;
    DefinirCorSalvarHorarios();
}

// --- refreshing --------------------------------------------------------------------------------

void TAbaLojaIfood::ConsultarLoja() {
    // A sample store is shown from Loja as it stands, and no job is started.
    if (LojaDeExemploIfood(Loja)) {
        LojaCarregada = true;
        MostrarLoja();
        return;
    }
    // Only one store job at a time; a query during a busy job is dropped, not queued.
    if (FHospede.TrabalhoLojaOcupado()) return;
    // The "Consultando" title appears only before the first load; later refreshes keep the current
    // content on screen.
    if (!LojaCarregada) {
        TituloLoja->setText(QStringLiteral("Consultando o iFood…"));
        SubtituloLoja->clear();
    }
    // This query carries an empty extra, while AtualizarLoja sends "pedido". TratarLoja passes
    // that difference to ManterHorariosLoja.
    FHospede.IniciarTrabalho(ttLoja, R"({"acao":"loja"})", std::string());
}

void TAbaLojaIfood::AtualizarLoja() {
    if (FHospede.TrabalhoLojaOcupado()) return;
    // Without actions the refresh button falls back to an ordinary query.
    if (!IfoodEnviaAcoes()) {
        ConsultarLoja();
        return;
    }
    NotaLoja->setText(QStringLiteral("Atualizando…"));
    FHospede.IniciarTrabalho(ttLoja, R"({"acao":"loja"})", "pedido");
}

void TAbaLojaIfood::AoTimerLoja() {
    // The 30 s tick queries only when the tab is in view, no store job is running and actions are
    // sent.
    if (FHospede.LojaEmVista() && !FHospede.TrabalhoLojaOcupado() && IfoodEnviaAcoes())
        ConsultarLoja();
}

void TAbaLojaIfood::AoRechecarLoja() {
    // Trace after ArmarRecheque: the tick at 5 s lowers 2 to 1, sets 7 s and queries; the tick 7 s
    // later lowers 1 to 0 and queries; the next tick finds 0 and stops. That gives two extra
    // queries after each change.
    if (Rechecagens <= 0) {
        TimerRecheque->stop();
        return;
    }
    --Rechecagens;
    TimerRecheque->setInterval(7000);
    ConsultarLoja();
}

void TAbaLojaIfood::ArmarRecheque() {
    Rechecagens = 2;
    TimerRecheque->setInterval(5000);
    TimerRecheque->start();
}

void TAbaLojaIfood::TratarLoja(TTrabIfood& t) {
    NotaLoja->setText(QString::fromUtf8(ulojaifood::kNotaLoja));
    // A failed refresh shows its error only before the first load; once a store is loaded, the
    // last good data simply stays.
    if (!t.Ok) {
        if (!LojaCarregada) {
            TituloLoja->setText(QStringLiteral("Não consegui consultar a loja no iFood."));
            SubtituloLoja->clear();
            CorTextoFood(MensagemLoja, CorRGB(paleta::Vermelho));
            MensagemLoja->setText(ParaQString(t.Erro));
        }
        return;
    }
    TLojaIf nova;
    // A reply that cannot be read leaves Loja and the screen as they were.
    if (!LerLojaIfood(t.Resposta, nova)) return;
    const TDateTime agora = FHospede.AgoraServidor();
    // Before the reply replaces Loja, JuntarPausasLoja gets the pauses this tab created, their
    // expiry times, the pauses it removed, and the server time.
    JuntarPausasLoja(nova, PausasProprias, VencimentosPausas, PausasRemovidas, agora);
    // When ManterHorariosLoja says so, the reply's hours are replaced by the ones on hand, which
    // are either unsaved edits or a week saved shortly before.
    if (ManterHorariosLoja(HorariosAlterados, agora, HorariosAte, t.Extra == "pedido"))
        nova.Turnos = Loja.Turnos;
    Loja = std::move(nova);
    LojaCarregada = true;
    MostrarLoja();
}

// --- pauses ------------------------------------------------------------------------------------

void TAbaLojaIfood::PausarLoja() {
    using namespace ulojaifood;
    if (FHospede.Ocupado()) return;
    const int indice = ComboDuracao->ItemIndex();
    // An index outside the table (for example -1 when nothing is selected) falls back to 30
    // minutes.
    const int minutos = indice >= 0 && indice < static_cast<int>(std::size(kDuracoesPausa))
                            ? kDuracoesPausa[indice].Minutos
                            : 30;
    const std::string motivo(Aparar(ParaUtf8(CampoMotivo->text())));
    // Sample mode builds the pause locally, with id "demo" plus the current pause count. The end
    // time adds minutes / 1440.0, a date-time counted in days, so 60 minutes adds about 0.0417.
    if (!IfoodEnviaAcoes()) {
        const TDateTime agora = FHospede.AgoraServidor();
        TPausaIf pausa;
        pausa.Id = "demo" + std::to_string(Loja.Pausas.size());
        pausa.Descricao = motivo;
        pausa.Inicio = TextoDataPausa(agora);
        pausa.Fim = TextoDataPausa(agora + minutos / 1440.0);
        Loja.Pausas.push_back(pausa);
        FHospede.MostrarMensagem(QStringLiteral("Loja pausada no iFood até ") +
                                     ParaQString(FormatarDiaMesHora(pausa.Fim)) +
                                     QStringLiteral(". (exemplo)"),
                                 false);
        CampoMotivo->clear();
        MostrarLoja();
        return;
    }
    FHospede.MostrarMensagem(QStringLiteral("Pausando a loja no iFood…"), false);
    // The body is assembled by hand; only the reason goes through FormatarTextoJson, because it is
    // the one free text in it.
    FHospede.IniciarTrabalho(ttPausar,
                             R"({"acao":"pausar","minutos":)" + std::to_string(minutos) +
                                 R"(,"motivo":)" + FormatarTextoJson(motivo) + "}",
                             std::string());
}

void TAbaLojaIfood::TratarPausar(TTrabIfood& t) {
    if (!t.Ok) {
        FHospede.MostrarMensagem(ParaQString(t.Erro), true);
        return;
    }
    TDocumentoJson documento;
    // The element starts null, so a reply that cannot be parsed, or that has no "pausa", still
    // reaches the checks below and gets the generic message.
    TElementoJson pausaJson = ElementoNuloJson();
    if (documento.Analisar(t.Resposta) && documento.EhObjeto())
        LerObjetoJson(documento.Raiz(), "pausa", pausaJson);
    TPausaIf pausa;
    pausa.Id = LerTextoJsonIfood(pausaJson, "id");
    pausa.Descricao = LerTextoJsonIfood(pausaJson, "description");
    pausa.Inicio = LerTextoJsonIfood(pausaJson, "start");
    pausa.Fim = LerTextoJsonIfood(pausaJson, "end");
    // A pause is recorded locally only with an id, a start and an end. Its expiry is the server
    // time plus kDoisMinutosIfood, and it goes both into PausasProprias and into Loja so that it
    // shows at once.
    if (!pausa.Id.empty() && !pausa.Inicio.empty() && !pausa.Fim.empty()) {
        PausasProprias.push_back(pausa);
        VencimentosPausas.push_back(FHospede.AgoraServidor() + kDoisMinutosIfood);
        Loja.Pausas.push_back(pausa);
        FHospede.MostrarMensagem(QStringLiteral("Loja pausada no iFood até ") +
                                     ParaQString(FormatarDiaMesHora(pausa.Fim)) +
                                     QStringLiteral("."),
                                 false);
    } else {
        FHospede.MostrarMensagem(QStringLiteral("Loja pausada no iFood."), false);
    }
    CampoMotivo->clear();
    MostrarLoja();
    // After the reply is shown, a query runs at once and two more follow through the recheck
    // timer.
    ArmarRecheque();
    ConsultarLoja();
}

void TAbaLojaIfood::ReabrirLoja(int linha) {
    // The row must be one of the three shown and must match an existing pause; a busy host drops
    // the click.
    if (linha < 0 || linha >= 3 || linha >= static_cast<int>(Loja.Pausas.size())) return;
    if (FHospede.Ocupado()) return;
    const std::string id = Loja.Pausas[static_cast<size_t>(linha)].Id;
    if (!IfoodEnviaAcoes()) {
        Loja.Pausas.erase(Loja.Pausas.begin() + linha);
        FHospede.MostrarMensagem(
            QStringLiteral("Pausa removida. A loja voltou a receber pedidos. (exemplo)"), false);
        MostrarLoja();
        return;
    }
    FHospede.MostrarMensagem(QStringLiteral("Reabrindo a loja no iFood…"), false);
    FHospede.IniciarTrabalho(ttReabrir,
                             R"({"acao":"reabrir","pausaId":)" + FormatarTextoJson(id) + "}", id);
}

void TAbaLojaIfood::TratarReabrir(TTrabIfood& t) {
    if (!t.Ok) {
        FHospede.MostrarMensagem(ParaQString(t.Erro), true);
        return;
    }
    const TDateTime agora = FHospede.AgoraServidor();
    const std::string& id = t.Extra;
    // The removed id is kept with an expiry of the server time plus kDoisMinutosIfood, and it is
    // passed to JuntarPausasLoja on the following refreshes.
    PausasRemovidas.push_back({id, agora + kDoisMinutosIfood});
    // The resize keeps VencimentosPausas the same length as PausasProprias, filling any new
    // entries with 0. The removed pause's own entries are then set to 0 as well.
    VencimentosPausas.resize(PausasProprias.size(), 0);
    for (size_t i = 0; i < PausasProprias.size(); ++i)
        if (PausasProprias[i].Id == id) VencimentosPausas[i] = 0;
    // Every pause in Loja with that id is removed at once, without waiting for the next query.
    std::erase_if(Loja.Pausas, [&id](const TPausaIf& p) { return p.Id == id; });
    FHospede.MostrarMensagem(QStringLiteral("Pausa removida. A loja voltou a receber pedidos."),
                             false);
    MostrarLoja();
    ArmarRecheque();
    ConsultarLoja();
}

// --- hours -------------------------------------------------------------------------------------

void TAbaLojaIfood::SalvarHorarios() {
    if (FHospede.Ocupado()) return;
    std::vector<TTurnoIf> turnos;
    std::string corpo, erro;
    // The week is read whole first: a refused week changes nothing on screen or in Loja.
    if (!LerSemanaIfood(TextosDias(), turnos, corpo, erro)) {
        FHospede.MostrarMensagem(ParaQString(erro), true);
        return;
    }
    if (!IfoodEnviaAcoes()) {
        // In sample mode the week goes straight into Loja. The flag is cleared before the fields
        // are refilled, so the save button turns pale again.
        Loja.Turnos = std::move(turnos);
        HorariosAlterados = false;
        PreencherHorarios();
        FHospede.MostrarMensagem(QStringLiteral("Horários gravados no iFood. (exemplo)"), false);
        return;
    }
    // The parsed week is held until the reply arrives; a failure discards it, and a success makes
    // it the store's hours.
    FTurnosEmEnvio = std::move(turnos);
    BotaoSalvarHorarios->DefinirLegenda(QStringLiteral("Gravando…"));
    FHospede.MostrarMensagem(QStringLiteral("Gravando os horários no iFood…"), false);
    FHospede.IniciarTrabalho(ttHorarios, R"({"acao":"horarios","turnos":)" + corpo + "}",
                             std::string());
}

void TAbaLojaIfood::TratarHorarios(TTrabIfood& t) {
    BotaoSalvarHorarios->DefinirLegenda(QStringLiteral("Salvar horários no iFood"));
    if (!t.Ok) {
        FTurnosEmEnvio.clear();
        FHospede.MostrarMensagem(ParaQString(t.Erro), true);
        return;
    }
    // HorariosAte is the deadline that TratarLoja passes to ManterHorariosLoja along with the edit
    // flag.
    HorariosAte = FHospede.AgoraServidor() + kDoisMinutosIfood;
    // What was sent is what the store now has; the reply's own list wins when it has one.
    Loja.Turnos = std::move(FTurnosEmEnvio);
    FTurnosEmEnvio.clear();
    TDocumentoJson documento;
    TElementoJson horarios;
    // A "horarios" array in the reply is wrapped into the shape LerLojaIfood reads. If it parses
    // to an empty list, the week that was sent stays.
    if (documento.Analisar(t.Resposta) && documento.EhObjeto() &&
        documento.Raiz().at_key("horarios").get(horarios) == simdjson::SUCCESS &&
        horarios.is_array()) {
        TLojaIf lida;
        if (LerLojaIfood(R"({"painel":{"horarios":)" + EscreverJson(horarios) + "}}", lida) &&
            !lida.Turnos.empty())
            Loja.Turnos = std::move(lida.Turnos);
    }
    // The flag is cleared before PreencherHorarios, which refills the fields and, through
    // DefinirCorSalvarHorarios, disables the save button.
    HorariosAlterados = false;
    PreencherHorarios();
    FHospede.MostrarMensagem(QStringLiteral("Horários gravados no iFood."), false);
}

}  // namespace ov
