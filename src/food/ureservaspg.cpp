/*
 * Shows one day's reservations in a list, with a side drawer holding either the chosen
 * reservation's detail or the form for a new one. Ativar loads the table count once it is known to
 * be missing and loads the day. MostrarDiaReservas fills Reservas, ordered open-first, and the
 * list rows in the same order, so a row index is an index into Reservas. Selecionada,
 * MesaEscolhida and the drawer's pages drive the actions. Each action that succeeds (status
 * change, seating, new reservation) closes the drawer, reloads the day and reports on the status
 * line. DistribuirReservas lays everything out whenever the size or the drawer changes.
 */
#include "food/ureservaspg.h"

#include "core/uapi.h"
#include "widgets/ucabecalhopg.h"
#include "widgets/ucontroles.h"
#include "widgets/ucursorespera.h"
#include "widgets/udesenho.h"
#include "widgets/ulistamod.h"
#include "widgets/upainel.h"
#include "widgets/upainellateral.h"
#include "widgets/upaleta.h"
#include "widgets/uraio.h"

#include <QDate>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QResizeEvent>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace ov {

namespace ureservaspg {

constexpr int kAlturaBarraReservas = 128;
// Narrower than this beside an open drawer, the page keeps its width under the drawer.
constexpr int kLarguraMinimaReservas = 500;
// Narrower than this, the day's label gives up room for the header's "Nova reserva" (as "+").
constexpr int kLarguraDiaEstreito = 644;
// The drawer's widgets are 24 px from each side and 392 px wide: 24 + 392 + 24 = 440.
constexpr int kLarguraPainelReservas = 440;

// The arguments come in a different order than QRect's: esquerda, topo, largura and altura are
// rearranged into QRect(esquerda, topo, largura, altura).
QLabel* CriarRotuloReservas(QWidget* pai, int esquerda, const QColor& cor, bool negrito, int px,
                            int altura, int largura, int topo, bool quebra = false) {
    return CriarTextoLivre(pai, QRect(esquerda, topo, largura, altura), px, negrito, cor, quebra);
}

QLineEdit* CriarRotuloCampoReservas(QWidget* pai, int esquerda, int topo, int largura,
                                    const QString& legenda) {
    // The field sits 20 px under its label: a label at 16 puts the field at 36.
    CriarRotulo(pai, esquerda, topo, largura, legenda);
    return CriarCampo(pai, esquerda, topo + 20, largura, false);
}

// The current color follows the hover state, so repainting a button under the cursor keeps its
// hover shade.
void PintarBotaoReservas(TBotaoHover* b, const QColor& fundo, const QColor& fonte) {
    b->CorNormal = fundo;
    b->CorHover = CalcularCorHover(fundo);
    b->DefinirCor(b->EmHover ? b->CorHover : b->CorNormal);
    b->DefinirCorFonte(fonte);
}

void ArredondarReservas(TBotaoHover* b) {
    // A radius of half the height gives round ends. It is recomputed from the current height, so
    // it must run after a resize.
    AplicarRaio(b, b->height() / 2);
}

// The integer a whole trimmed text holds; false when it holds none.
bool LerInteiroReservas(const QString& texto, int& valor) {
    bool ok = false;
    // toInt fails on an empty text or one such as "2a", so valor is then 0 and the result false.
    valor = texto.trimmed().toInt(&ok);
    return ok;
}

}  // namespace ureservaspg

using namespace ureservaspg;

// ---- pure functions ----

QString TextoDiaReservas(TDateTime dia, TDateTime hoje) {
    // Only the dates are compared, so the time of day in either argument does not matter.
    const TDateTime d = SoData(dia), h = SoData(hoje);
    const QString ddmm = ParaQString(FormatarDataHora(d, "dd/mm"));
    if (d == h) return QStringLiteral("Hoje, ") + ddmm;
    if (d == h + 1) return QStringLiteral("Amanhã, ") + ddmm;
    static const char* const kDias[] = {"segunda", "terça",  "quarta", "quinta",
                                        "sexta",   "sábado", "domingo"};
    // dayOfWeek is mapped to kDias with semana - 1: Saturday is 6 and gives "sábado". Any value
    // outside 1..7 leaves the name empty.
    const int semana = ParaQDate(d).dayOfWeek();  // 1 = Monday .. 7 = Sunday
    const QString nome =
        semana >= 1 && semana <= 7 ? QString::fromUtf8(kDias[semana - 1]) : QString();
    return nome + QStringLiteral(", ") + ParaQString(FormatarDataHora(d, "dd/mm/yyyy"));
}

QString TextoPessoasReserva(int pessoas) {
    // 1 gives "1 pessoa"; 0 and anything above 1 take the plural.
    return QString::number(pessoas) +
           (pessoas == 1 ? QStringLiteral(" pessoa") : QStringLiteral(" pessoas"));
}

QString ResumoReservas(const TReservas& reservas) {
    if (reservas.empty()) return QStringLiteral("Nenhuma reserva neste dia.");
    // Only open reservations count toward both numbers. With three reservations, two open with 4
    // and 2 people and one cancelled, the result is "2 reservas em aberto · 6 pessoas esperadas".
    int abertas = 0, pessoas = 0;
    for (const TReserva& r : reservas)
        if (ReservaEmAberto(r)) {
            ++abertas;
            pessoas += r.Pessoas;
        }
    if (abertas == 0) return QStringLiteral("Nenhuma reserva em aberto neste dia.");
    // The list also shows the day's closed reservations (arrived, cancelled, no-show): when it
    // does, the count says it counts only the open ones, so it never reads as the list's size.
    const bool todas = abertas == static_cast<int>(reservas.size());
    return QString::number(abertas) +
           (abertas == 1 ? QStringLiteral(" reserva") : QStringLiteral(" reservas")) +
           (todas ? QString() : QStringLiteral(" em aberto")) + QStringLiteral(" · ") +
           QString::number(pessoas) +
           (pessoas == 1 ? QStringLiteral(" pessoa esperada")
                         : QStringLiteral(" pessoas esperadas"));
}

TReservas OrdenarReservas(const TReservas& reservas) {
    TReservas ordem;
    ordem.reserve(reservas.size());
    // The two passes put open reservations first and closed ones after, each group in the input's
    // order. The result's indexes are the list's row numbers.
    for (const TReserva& r : reservas)
        if (ReservaEmAberto(r)) ordem.push_back(r);
    for (const TReserva& r : reservas)
        if (!ReservaEmAberto(r)) ordem.push_back(r);
    return ordem;
}

QColor CorSituacaoReserva(const std::string& status) {
    // Pending is a fixed amber. "nao_veio", "cancelada" and any unknown status share the inactive
    // text color.
    if (status == "pendente") return QColor(154, 107, 0);
    if (status == "confirmada") return CorRGB(paleta::Azul);
    if (status == "chegou") return CorRGB(paleta::Verde);
    return CorRGB(paleta::TextoInativo);
}

bool ConferirNovaReserva(const QString& nome, const QString& pessoas, const QString& dia,
                         const QString& hora, TNovaReservaLida& lida, QString& erro) {
    // lida is reset first, so a failed check leaves it at its defaults.
    lida = TNovaReservaLida{};
    if (nome.trimmed().isEmpty()) {
        erro = QStringLiteral("Diga o nome de quem reservou.");
        return false;
    }
    int n = 0;
    // A count that is not a number becomes 0 and fails the 1..500 range.
    if (!LerInteiroReservas(pessoas, n)) n = 0;
    if (n < 1 || n > 500) {
        erro = QStringLiteral("Quantas pessoas?");
        return false;
    }
    // The day must be exactly three '/' parts, each a whole integer. A false from CodificarData,
    // such as for a month 13, gives the same error.
    const QStringList partes = dia.trimmed().split(QLatin1Char('/'));
    int d = 0, m = 0, a = 0;
    if (partes.size() != 3 || !LerInteiroReservas(partes[0], d) ||
        !LerInteiroReservas(partes[1], m) || !LerInteiroReservas(partes[2], a) ||
        !CodificarData(a, m, d, lida.Dia)) {
        erro = QStringLiteral("Dia inválido. Use dd/mm/aaaa.");
        return false;
    }
    const QString h = hora.trimmed();
    // The hour is everything before the first ':', and the minutes are at most the two characters
    // after it. "8:5" reads as 8 and 5, and "20:305" as 20 and 30.
    const int doisPontos = h.indexOf(QLatin1Char(':'));
    int horas = -1, minutos = -1;
    if (doisPontos < 0 || !LerInteiroReservas(h.left(doisPontos), horas) ||
        !LerInteiroReservas(h.mid(doisPontos + 1, 2), minutos) || horas < 0 || horas > 23 ||
        minutos < 0 || minutos > 59) {
        erro = QStringLiteral("Hora inválida. Use hh:mm (ex.: 20:30).");
        return false;
    }
    char texto[16];
    // "%.2d" pads to two digits: 8 and 5 become "08:05", the "hh:mm" form that CriarReserva
    // extends with ":00-03:00".
    std::snprintf(texto, sizeof texto, "%.2d:%.2d", horas, minutos);
    lida.Pessoas = n;
    lida.Hora = texto;
    erro.clear();
    return true;
}

// ---- page ----

TPaginaReservas::TPaginaReservas(QWidget* pai) : TPagina(pai) {
    DefinirTitulo(QStringLiteral("Reservas"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    // The page opens on the server's today, not the machine's.
    Dia = ObterHojeServidor();
    MontarPaginaReservas();
}

void TPaginaReservas::MontarPaginaReservas() {
    MontarBarraReservas();
    MontarListaReservas();
    Painel = new TPainelLateral(this, kLarguraPainelReservas);
    // Opening or closing the drawer re-lays out the page beside it.
    Painel->AoMudar = [this](TPainelLateral*) { DistribuirReservas(); };
    MontarDetalheReserva();
    MontarFormReserva();
    // AvisoLateral belongs to the drawer's body, not to either page, so the detail and the form
    // both use it. DistribuirReservas places it at the body's bottom.
    AvisoLateral =
        CriarRotuloReservas(Painel->Corpo, 24, CorRGB(paleta::Verde), true, 14, 40, 392, 400, true);
    AvisoLateral->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Both drawer pages start hidden; MostrarReserva or NovaReserva shows one.
    PaginaDetalhe->hide();
    PaginaForm->hide();
}

// The bar: title, the day's summary, the day's arrows, "Hoje" and "Nova reserva"; the status
// line under it.
void TPaginaReservas::MontarBarraReservas() {
    const QColor branco(Qt::white), azul = CorRGB(paleta::Azul);
    Barra = new TPainel(this);
    Barra->DefinirCor(branco);
    // DistribuirReservas later sets the bar to the page's usable width.
    Barra->setGeometry(0, 0, 1000, kAlturaBarraReservas);
    RotuloTitulo = CriarRotuloReservas(Barra, 32, Qt::black, true, 26, 36, 200, 22);
    RotuloTitulo->setText(QStringLiteral("Reservas"));
    RotuloResumo =
        CriarRotuloReservas(Barra, 170, CorRGB(paleta::TextoLegenda), false, 15, 22, 420, 30);
    // TDateTime counts in days, so Dia - 1 and Dia + 1 move by exactly one day.
    BotaoDiaAnterior = CriarBotao(Barra, 32, 76, 40, 38, QStringLiteral("‹"), azul, branco,
                                  [this](TPainel*) { MudarDia(Dia - 1); });
    BotaoDiaAnterior->setFont(FonteKit(20, 2));
    RotuloDia = CriarRotuloReservas(Barra, 80, Qt::black, true, 16, 24, 230, 84);
    RotuloDia->setAlignment(Qt::AlignCenter);
    BotaoProximoDia = CriarBotao(Barra, 318, 76, 40, 38, QStringLiteral("›"), azul, branco,
                                 [this](TPainel*) { MudarDia(Dia + 1); });
    BotaoProximoDia->setFont(FonteKit(20, 2));
    BotaoHoje = CriarBotao(Barra, 370, 76, 80, 38, QStringLiteral("Hoje"), azul, branco,
                           [this](TPainel*) { MudarDia(ObterHojeServidor()); });
    BotaoHoje->setFont(FonteKit(14, 2));
    BotaoNova = CriarBotao(Barra, 818, 76, 150, 38, QStringLiteral("Nova reserva"), azul, branco,
                           [this](TPainel*) { NovaReserva(); });
    BotaoNova->setFont(FonteKit(14, 2));
    Cabecalho = new TCabecalhoPagina(this, RotuloTitulo, RotuloResumo);
    Cabecalho->TopoAcoes = 76;
    Cabecalho->AlturaAcoes = 38;
    Cabecalho->TopoSegundaLinha = 76;
    for (QWidget* w : {static_cast<QWidget*>(BotaoDiaAnterior), static_cast<QWidget*>(RotuloDia),
                       static_cast<QWidget*>(BotaoProximoDia), static_cast<QWidget*>(BotaoHoje)})
        Cabecalho->ProtegerControle(w);
    Cabecalho->AdicionarBotao(BotaoNova, 150);
    // On the page, not on the bar: its line reaches below the bar's bottom edge.
    RotuloStatus = CriarRotuloReservas(this, 32, CorRGB(paleta::Verde), true, 14, 18, 700, 118);
}

// The day's reservations; a click shows one in the drawer.
void TPaginaReservas::MontarListaReservas() {
    Lista = new TListView(this);
    Lista->AlturaLinha = 56;
    Lista->setFont(FonteKit(15));
    Lista->PermiteMarcar = false;
    Lista->Columns.Adicionar({{"Hora", 80},
                              {"Reserva", 360, TAlinhamento::Esquerda, 1, 0, 80},
                              {"Pessoas", 100, TAlinhamento::Direita},
                              {"Situação", 140, TAlinhamento::Direita}});
    // ItemIndex is -1 on a click outside the rows, and the bounds check drops it.
    Lista->OnClick = [this](TCustomListView* l) {
        const int linha = l->ItemIndex();
        if (linha >= 0 && linha < static_cast<int>(Reservas.size())) MostrarReserva(linha);
    };
}

// The drawer's detail page: who, when, the state and its actions, and the table choice.
void TPaginaReservas::MontarDetalheReserva() {
    const QColor branco(Qt::white), azul = CorRGB(paleta::Azul);
    PaginaDetalhe = new TPainel(Painel->Corpo);
    PaginaDetalhe->DefinirCor(Painel->Corpo->Cor());
    RotuloNome = CriarRotuloReservas(PaginaDetalhe, 24, Qt::black, true, 20, 28, 392, 18);
    RotuloDetalhes = CriarRotuloReservas(PaginaDetalhe, 24, CorRGB(paleta::TextoSuave), false, 14,
                                         50, 392, 64, true);
    RotuloDetalhes->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    RotuloSituacao = CriarRotuloReservas(PaginaDetalhe, 24, azul, true, 14, 22, 392, 118);
    // Each action works on Reservas[Selecionada], set by MostrarReserva.
    BotaoChegou =
        CriarBotao(PaginaDetalhe, 24, 152, 392, 42, QStringLiteral("Chegou: escolher a mesa"), azul,
                   branco, [this](TPainel*) { EscolherMesa(); });
    BotaoChegou->setFont(FonteKit(15, 2));
    BotaoConfirmar =
        CriarBotao(PaginaDetalhe, 24, 204, 392, 38, QStringLiteral("Confirmar a reserva"), azul,
                   branco, [this](TPainel*) { MudarSituacaoReserva("confirmada"); });
    BotaoConfirmar->setFont(FonteKit(14, 2));
    BotaoNaoVeio = CriarBotao(PaginaDetalhe, 24, 252, 190, 38, QStringLiteral("Não veio"),
                              CorRGB(paleta::AzulPalido), CorRGB(paleta::TextoSuave),
                              [this](TPainel*) { MudarSituacaoReserva("nao_veio"); });
    BotaoNaoVeio->setFont(FonteKit(14, 2));
    BotaoCancelar = CriarBotao(PaginaDetalhe, 226, 252, 190, 38, QStringLiteral("Cancelar reserva"),
                               CorRGB(paleta::FundoVermelho), CorRGB(paleta::Vermelho),
                               [this](TPainel*) { MudarSituacaoReserva("cancelada"); });
    BotaoCancelar->setFont(FonteKit(14, 2));
    // The table grid stays hidden until EscolherMesa builds it.
    EscolhaMesa = new TPainel(PaginaDetalhe);
    EscolhaMesa->DefinirCor(PaginaDetalhe->Cor());
    EscolhaMesa->setGeometry(24, 304, 392, 300);
    QLabel* tituloMesa = CriarRotuloReservas(EscolhaMesa, 0, Qt::black, true, 15, 22, 392, 0);
    tituloMesa->setText(QStringLiteral("Em qual mesa eles vão sentar?"));
    BotaoAbrirMesa = CriarBotao(EscolhaMesa, 0, 250, 392, 42, QStringLiteral("Escolha a mesa"),
                                CorRGB(paleta::AzulPalido), CorRGB(paleta::TextoInativo),
                                [this](TPainel*) { AbrirMesaReserva(); });
    BotaoAbrirMesa->setFont(FonteKit(15, 2));
    EscolhaMesa->hide();
}

// The drawer's form of a new reservation.
void TPaginaReservas::MontarFormReserva() {
    const QColor branco(Qt::white), azul = CorRGB(paleta::Azul);
    PaginaForm = new TPainel(Painel->Corpo);
    PaginaForm->DefinirCor(Painel->Corpo->Cor());
    CampoNome = CriarRotuloCampoReservas(PaginaForm, 24, 16, 392, QStringLiteral("Nome"));
    CampoTelefone = CriarRotuloCampoReservas(PaginaForm, 24, 82, 240, QStringLiteral("Telefone"));
    CampoPessoas = CriarRotuloCampoReservas(PaginaForm, 280, 82, 136, QStringLiteral("Pessoas"));
    CampoDia =
        CriarRotuloCampoReservas(PaginaForm, 24, 148, 188, QStringLiteral("Dia (dd/mm/aaaa)"));
    CampoHora = CriarRotuloCampoReservas(PaginaForm, 228, 148, 188, QStringLiteral("Hora (hh:mm)"));
    CampoObs = CriarRotuloCampoReservas(
        PaginaForm, 24, 214, 392, QStringLiteral("Observação (aniversário, perto da janela…)"));
    BotaoSalvar = CriarBotao(PaginaForm, 24, 300, 392, 42, QStringLiteral("Salvar reserva"), azul,
                             branco, [this](TPainel*) { SalvarReserva(); });
    BotaoSalvar->setFont(FonteKit(15, 2));
}

void TPaginaReservas::Ativar() {
    // The first activation styles the page and lays it out once. Montado then also gates the
    // rounding done on later layouts.
    if (!Montado) {
        Montado = true;
        ReaplicarEstilos(this);
        DistribuirReservas();
    }
    // A count of 0 is read again on each activation, so a failed or empty first read can recover.
    if (QtdMesas == 0) CarregarQtdMesas(QtdMesas);
    // The day is reloaded on every activation.
    MostrarDiaReservas();
}

void TPaginaReservas::resizeEvent(QResizeEvent* evento) {
    TPagina::resizeEvent(evento);
    DistribuirReservas();
}

bool TPaginaReservas::FecharPainel() {
    return Painel->Fechar();
}

void TPaginaReservas::MostrarAvisoReservas(const QString& texto, bool erro) {
    RotuloStatus->setText(texto);
    DefinirCorTexto(RotuloStatus, erro ? CorRGB(paleta::Vermelho) : CorRGB(paleta::Verde));
    // Shown now: a synchronous request usually follows.
    RotuloStatus->repaint();
}

void TPaginaReservas::MostrarAvisoLateralReservas(const QString& texto, bool erro) {
    AvisoLateral->setText(texto);
    DefinirCorTexto(AvisoLateral, erro ? CorRGB(paleta::Vermelho) : CorRGB(paleta::Verde));
    AvisoLateral->raise();
    AvisoLateral->repaint();
}

void TPaginaReservas::MudarDia(TDateTime dia) {
    // The drawer closes first because the reload replaces Reservas, which Selecionada indexes.
    Painel->Fechar();
    // SoData keeps the date only, so Dia always holds midnight.
    Dia = SoData(dia);
    MostrarDiaReservas();
}

void TPaginaReservas::MostrarDiaReservas() {
    // Ocupado stops a second load while one is running. Both return paths reset it.
    if (Ocupado) return;
    Ocupado = true;
    TCursorEspera espera;
    RotuloDia->setText(TextoDiaReservas(Dia, ObterHojeServidor()));
    RotuloStatus->clear();
    TReservas lidas;
    std::string erro;
    // On failure, Reservas and the list keep the previous day's content and only the error is
    // shown.
    if (!CarregarReservas(lidas, erro, Dia)) {
        MostrarAvisoReservas(ParaQString(erro), true);
        Ocupado = false;
        return;
    }
    Reservas = OrdenarReservas(lidas);
    Lista->Items.BeginUpdate();
    Lista->Items.Clear();
    for (const TReserva& r : Reservas) {
        TListItem* item = Lista->Items.Add();
        item->Caption = ParaQString(FormatarDataHora(r.Quando, "hh:nn"));
        item->SubItems << ParaQString(r.Nome) << TextoPessoasReserva(r.Pessoas)
                       << ParaQString(TextoSituacaoReserva(r.Status));
        // Column 3, "Situação", takes the status's color.
        item->ColunaCor = 3;
        item->CorTexto = CorSituacaoReserva(r.Status);
    }
    Lista->Items.EndUpdate();
    RotuloResumo->setText(ResumoReservas(Reservas));
    Ocupado = false;
}

void TPaginaReservas::MostrarReserva(int indice) {
    if (indice < 0 || indice >= static_cast<int>(Reservas.size())) return;
    Selecionada = indice;
    const TReserva& r = Reservas[static_cast<size_t>(indice)];
    PaginaForm->hide();
    PaginaDetalhe->show();
    EscolhaMesa->hide();
    AvisoLateral->clear();
    RotuloNome->setText(ParaQString(r.Nome));
    QString detalhes = ParaQString(FormatarDataHora(r.Quando, "dd/mm/yyyy")) +
                       QStringLiteral(" às ") + ParaQString(FormatarDataHora(r.Quando, "hh:nn")) +
                       QStringLiteral("  ·  ") + TextoPessoasReserva(r.Pessoas) +
                       QLatin1Char('\n') +
                       (r.Telefone.empty() ? QStringLiteral("sem telefone")
                                           : ParaQString(FormatarTelefoneReservas(r.Telefone)));
    if (!r.Observacao.empty()) detalhes += QStringLiteral("  ·  ") + ParaQString(r.Observacao);
    if (r.Origem == "whatsapp") detalhes += QStringLiteral("  ·  pelo WhatsApp");
    RotuloDetalhes->setText(detalhes);
    RotuloSituacao->setText(QStringLiteral("Situação: ") +
                            ParaQString(TextoSituacaoReserva(r.Status)));
    // The arrival, no-show and cancel actions appear only for "pendente" and "confirmada";
    // confirming appears only for "pendente".
    const bool aberta = ReservaEmAberto(r);
    BotaoChegou->setVisible(aberta);
    BotaoNaoVeio->setVisible(aberta);
    BotaoCancelar->setVisible(aberta);
    BotaoConfirmar->setVisible(r.Status == "pendente");
    Painel->Abrir(QStringLiteral("Reserva"));
    // For closed reservations the drawer explains, instead of offering actions.
    if (!aberta)
        MostrarAvisoLateralReservas(r.Status == "chegou"
                                        ? QStringLiteral("A turma já foi para a mesa.")
                                        : QStringLiteral("Esta reserva já foi resolvida."),
                                    false);
    // Layout comes first, so the buttons are rounded at their final size.
    DistribuirReservas();
    for (TBotaoHover* b : {BotaoChegou, BotaoConfirmar, BotaoNaoVeio, BotaoCancelar})
        ArredondarReservas(b);
}

void TPaginaReservas::MudarSituacaoReserva(const std::string& status) {
    if (Selecionada < 0 || Selecionada >= static_cast<int>(Reservas.size())) return;
    // The reservation is copied because MostrarDiaReservas replaces Reservas while r is still
    // needed for the message.
    const TReserva r = Reservas[static_cast<size_t>(Selecionada)];
    MostrarAvisoLateralReservas(QStringLiteral("Salvando…"), false);
    std::string erro;
    if (!AtualizarSituacaoReserva(r.Id, status, {}, erro)) {
        MostrarAvisoLateralReservas(ParaQString(erro), true);
        return;
    }
    // Only a saved change closes the drawer. A failure stays in the drawer with its error text.
    Painel->Fechar();
    MostrarDiaReservas();
    MostrarAvisoReservas(QStringLiteral("Reserva de ") + ParaQString(r.Nome) +
                             QStringLiteral(": ") + ParaQString(TextoSituacaoReserva(status)) +
                             QLatin1Char('.'),
                         false);
}

void TPaginaReservas::EscolherMesa() {
    if (Selecionada < 0 || Selecionada >= static_cast<int>(Reservas.size())) return;
    // The count is retried here too. A count still at 0 or below shows the configuration hint
    // instead of a grid.
    if (QtdMesas == 0) CarregarQtdMesas(QtdMesas);
    if (QtdMesas <= 0) {
        MostrarAvisoLateralReservas(
            QStringLiteral("Nenhuma mesa cadastrada. Configure a quantidade "
                           "no site, em Configurações > Salão."),
            true);
        return;
    }
    // The grid is rebuilt on each opening and MesaEscolhida returns to 0, so no table is
    // preselected.
    MontarMesas();
    EscolhaMesa->show();
    EscolhaMesa->raise();
    AvisoLateral->clear();
}

void TPaginaReservas::PintarBotaoAbrirMesa(bool escolhida) {
    if (escolhida) {
        BotaoAbrirMesa->DefinirLegenda(QStringLiteral("Abrir a mesa ") +
                                       QString::number(MesaEscolhida));
        PintarBotaoReservas(BotaoAbrirMesa, CorRGB(paleta::Azul), Qt::white);
    } else {
        BotaoAbrirMesa->DefinirLegenda(QStringLiteral("Escolha a mesa"));
        PintarBotaoReservas(BotaoAbrirMesa, CorRGB(paleta::AzulPalido),
                            CorRGB(paleta::TextoInativo));
    }
}

void TPaginaReservas::MontarMesas() {
    // The old buttons are deleted before the new grid is built.
    for (TBotaoHover* b : BotoesMesas)
        delete b;
    BotoesMesas.clear();
    MesaEscolhida = 0;
    for (int n = 1; n <= QtdMesas; ++n) {
        // Seven tables per row at a 56 px pitch (48 px buttons plus an 8 px gap), 30 px below the
        // title. Table 9 is column 1, row 1, at (56, 86).
        TBotaoHover* b = CriarBotao(EscolhaMesa, ((n - 1) % 7) * 56, ((n - 1) / 7) * 56 + 30, 48,
                                    48, QString::number(n), Qt::white, Qt::black,
                                    [this, n](TPainel*) { MarcarMesa(n); });
        b->setFont(FonteKit(16, 2));
        DefinirRaio(b, 12);
        b->show();
        if (Montado) AplicarRaio(b, 12);
        BotoesMesas.push_back(b);
    }
    // The row count is (QtdMesas + 6) / 7, rounded up. With 12 tables that is 2 rows, so the
    // button goes at y = 112 + 38 = 150.
    BotaoAbrirMesa->move(0, ((QtdMesas + 6) / 7) * 56 + 38);
    PintarBotaoAbrirMesa(false);
    ArredondarReservas(BotaoAbrirMesa);
    // The grid ends 8 px under the button: with its bottom at 191, the height becomes 200.
    EscolhaMesa->resize(EscolhaMesa->width(), BotaoAbrirMesa->geometry().bottom() + 1 + 8);
}

void TPaginaReservas::MarcarMesa(int numero) {
    MesaEscolhida = numero;
    // Every button is repainted, so only the chosen table shows blue.
    for (size_t i = 0; i < BotoesMesas.size(); ++i) {
        const bool esta = static_cast<int>(i) + 1 == numero;
        PintarBotaoReservas(BotoesMesas[i], esta ? CorRGB(paleta::Azul) : QColor(Qt::white),
                            esta ? QColor(Qt::white) : QColor(Qt::black));
    }
    PintarBotaoAbrirMesa(true);
}

void TPaginaReservas::AbrirMesaReserva() {
    // MesaEscolhida is 0 until a table is marked, so the button does nothing before that.
    if (Selecionada < 0 || Selecionada >= static_cast<int>(Reservas.size()) || MesaEscolhida < 1)
        return;
    const TReserva r = Reservas[static_cast<size_t>(Selecionada)];
    const QString numero = QString::number(MesaEscolhida);
    MostrarAvisoLateralReservas(QStringLiteral("Abrindo a mesa ") + numero + QStringLiteral("…"),
                                false);
    std::string erro;
    bool sentou = false;
    {
        // The wait cursor covers only the three requests of SentarReserva.
        TCursorEspera espera;
        sentou = SentarReserva(r, MesaEscolhida, erro);
    }
    if (!sentou) {
        MostrarAvisoLateralReservas(ParaQString(erro), true);
        return;
    }
    // After seating, the reload shows the reservation's new state, or keeps it open if marking
    // failed.
    Painel->Fechar();
    MostrarDiaReservas();
    if (erro.empty()) {
        MostrarAvisoReservas(ParaQString(r.Nome) + QStringLiteral(" na mesa ") + numero +
                                 QStringLiteral(". A conta já está aberta no salão."),
                             false);
    } else {
        // The bill is open but the reservation still reads as open: say so, or somebody would
        // seat the same party again.
        MostrarAvisoReservas(ParaQString(r.Nome) + QStringLiteral(" na mesa ") + numero +
                                 QStringLiteral(": a conta já está aberta no salão, mas a reserva "
                                                "não foi marcada como chegou. ") +
                                 ParaQString(erro),
                             true);
    }
}

void TPaginaReservas::NovaReserva() {
    // Selecionada becomes -1, so the detail actions do nothing while the form is shown.
    Selecionada = -1;
    PaginaDetalhe->hide();
    PaginaForm->show();
    CampoNome->clear();
    CampoTelefone->clear();
    // The defaults are 2 people, the day on screen and 20:00.
    CampoPessoas->setText(QStringLiteral("2"));
    CampoDia->setText(ParaQString(FormatarDataHora(Dia, "dd/mm/yyyy")));
    CampoHora->setText(QStringLiteral("20:00"));
    CampoObs->clear();
    AvisoLateral->clear();
    Painel->Abrir(QStringLiteral("Nova reserva"));
    DistribuirReservas();
    ArredondarReservas(BotaoSalvar);
    if (CampoNome->isVisible()) CampoNome->setFocus();
}

void TPaginaReservas::SalvarReserva() {
    TNovaReservaLida lida;
    QString erro;
    if (!ConferirNovaReserva(CampoNome->text(), CampoPessoas->text(), CampoDia->text(),
                             CampoHora->text(), lida, erro)) {
        MostrarAvisoLateralReservas(erro, true);
        return;
    }
    // The name is trimmed here because ConferirNovaReserva only checks it for emptiness.
    const QString nome = CampoNome->text().trimmed();
    MostrarAvisoLateralReservas(QStringLiteral("Salvando…"), false);
    std::string erroServidor;
    // Phone and observation go as typed; CriarReserva keeps the phone's digits and trims the
    // observation.
    if (!CriarReserva(ParaUtf8(nome), ParaUtf8(CampoTelefone->text()), lida.Pessoas, erroServidor,
                      ParaUtf8(CampoObs->text()), lida.Hora, lida.Dia)) {
        MostrarAvisoLateralReservas(ParaQString(erroServidor), true);
        return;
    }
    Painel->Fechar();
    // The page moves to the new reservation's day so that it appears in the list.
    Dia = lida.Dia;
    MostrarDiaReservas();
    MostrarAvisoReservas(QStringLiteral("Reserva de ") + nome + QStringLiteral(" salva."), false);
}

void TPaginaReservas::DistribuirReservas() {
    // Layout is skipped before the widgets exist and on pages narrower than 600 px.
    if (!Lista || !Painel || width() < 600) return;
    const bool aberto = Painel->EstaAberto();
    // A is the width left for the page beside an open drawer, bounded below by
    // kLarguraMinimaReservas.
    const int A = LarguraAoLadoDaGaveta(width(), Painel, kLarguraMinimaReservas);
    Barra->setGeometry(0, 0, A, kAlturaBarraReservas);
    // The day's row: its label (the longest, "segunda, 21/12/2026", takes 170 px) narrows on
    // a page beside the drawer of a small window, leaving room for the header's button.
    const int dia = A < kLarguraDiaEstreito ? 180 : 230;
    RotuloDia->setGeometry(80, RotuloDia->y(), dia, RotuloDia->height());
    // The arrow and "Hoje" follow the label's width. With 230, they sit at 318 and 370, their
    // positions in MontarBarraReservas.
    BotaoProximoDia->move(88 + dia, BotaoProximoDia->y());
    BotaoHoje->move(140 + dia, BotaoHoje->y());
    Cabecalho->Dispor(32, A - 32);
    // The summary keeps its 420 px at most and is cut to end 32 px before A, never below 0.
    RotuloResumo->resize(std::max(0, std::min(420, A - 32 - RotuloResumo->x())),
                         RotuloResumo->height());
    RotuloStatus->setGeometry(32, 118, A - 64, 18);
    // The list starts 8 px under the bar and takes the rest of the height less 32 px, never a
    // negative height.
    Lista->setGeometry(32, kAlturaBarraReservas + 8, A - 64,
                       std::max(height() - kAlturaBarraReservas - 32, 0));
    Lista->AjustarColunas(A - 64 - 4);
    // When the drawer is open, both drawer pages take its body's full rect, and the message sits
    // in the body's bottom 56 px.
    if (aberto) {
        Painel->Posicionar();
        Painel->raise();
        const QRect corpo = Painel->Corpo->rect();
        PaginaDetalhe->setGeometry(corpo);
        PaginaForm->setGeometry(corpo);
        AvisoLateral->setGeometry(24, corpo.height() - 56, 392, 48);
        AvisoLateral->raise();
    }
    // Rounding waits until the page is styled. It runs on each layout because the header can
    // resize these buttons.
    if (Montado) {
        for (TBotaoHover* b : {BotaoDiaAnterior, BotaoProximoDia, BotaoHoje, BotaoNova})
            ArredondarReservas(b);
        if (aberto) Painel->update();
    }
}

}  // namespace ov
