#include "sales/ucaixapg.h"

#include "core/uapi.h"
#include "core/udatahora.h"
#include "core/utexto.h"
#include "sales/ucaixarel.h"
#include "widgets/ubarraperiodo.h"
#include "widgets/ucabecalhopg.h"
#include "widgets/ucalendario.h"
#include "widgets/ucontroles.h"
#include "widgets/ucursorespera.h"
#include "widgets/udesenho.h"
#include "widgets/ulistamod.h"
#include "widgets/umarcafoco.h"
#include "widgets/upaginaperiodo.h"
#include "widgets/upainel.h"
#include "widgets/upainellateral.h"
#include "widgets/upaleta.h"
#include "widgets/uraio.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>

namespace ov {

namespace ucaixapg {

constexpr int kAlturaCabecalhoCaixa = 202;
// From the cards' bottom to what follows them (the header ends 16 px above it).
constexpr int kEspacoAposCartoes = 16;
// A narrow page puts the dates on a row of their own below the title; what lies below moves down
// by that row.
constexpr int kTopoSegundaLinha = 74;
constexpr int kAlturaSegundaLinha = 54;
constexpr int kLarguraGavetaCaixa = 460;
// Narrower than this beside the open drawer, the page keeps its width under the drawer: the
// cards' captions no longer fit and the alerts grow past the page.
constexpr int kLarguraMinima = 640;
constexpr int64_t kIntervaloAlertasMs = 10 * 60 * 1000;
// The columns' weights over their minimums (855 px in all). From the width of a 1366-px
// window's page on, the list keeps the shop's long-standing layout: the operator takes half of
// what the minimums leave and the opening and closing times a quarter each, the figures keeping
// their own widths. Narrower (beside the drawer, a smaller window) the little there is goes to
// every column but the session and the total, so that the headings stand evenly apart.
constexpr int kLarguraColunasReferencia = 1212;
constexpr int kPesosReferencia[] = {0, 50, 25, 25, 0, 0, 0, 0, 0};
constexpr int kPesosEstreita[] = {0, 30, 20, 20, 10, 10, 10, 0, 0};

void PesarColunasCaixa(TListView* lista, int largura) {
    const int* pesos = largura >= kLarguraColunasReferencia ? kPesosReferencia : kPesosEstreita;
    for (int i = 0; i < 9 && i < lista->Columns.Count(); ++i)
        lista->Columns[i]->Regra.Peso = pesos[i];
}

QLabel* RotuloCaixa(QWidget* pai, const QString& texto, int pixels, bool negrito,
                    const QColor& cor) {
    QLabel* r = CriarTextoLivre(pai, pixels, negrito, cor, false);
    r->setText(texto);
    return r;
}

QString QCaixa(const std::string& s) {
    return ParaQString(s);
}

}  // namespace ucaixapg

bool LerDataCaixaPg(const QString& texto, TDateTime& data) {
    double d = 0;
    if (!LerTextoData(texto, d)) return false;
    data = d;
    return true;
}

QString TextoAlertaCaixa(const TCxAlerta& a) {
    std::string s = a.vendedorNome;
    if (!a.caixa.empty()) s += " (caixa " + a.caixa + ")";
    s += ": ticket médio de R$ " + FormatarMoeda(a.ticketAntes) + " para R$ " +
         FormatarMoeda(a.ticketAgora);
    if (a.quedaTicketPct >= 15) s += " (" + std::to_string(a.quedaTicketPct) + "% a menos)";
    s += ";  compra média no cartão de R$ " + FormatarMoeda(a.cartaoTicketAntes) + " para R$ " +
         FormatarMoeda(a.cartaoTicketAgora);
    if (a.quedaCartaoPct >= 20) s += " (" + std::to_string(a.quedaCartaoPct) + "% a menos)";
    return ucaixapg::QCaixa(s);
}

TPaginaCaixa::TPaginaCaixa(QWidget* pai) : TPagina(pai) {
    DefinirTitulo(QStringLiteral("Caixa"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    RelogioMs = TiquesMs;

    CriarCabecalho();
    CriarPainelAlertas();
    CriarLista();
    Esqueleto = new TEsqueletoPeriodo(this, Barra, *Faixa, *Lista);
    CriarGaveta();
    Esqueleto->DefinirPartes({.Cabecalho = Cabecalho,
                              .Titulos = Titulos,
                              .Gaveta = Gaveta,
                              .LarguraMinima = ucaixapg::kLarguraMinima,
                              .AlturaSegundaLinha = ucaixapg::kAlturaSegundaLinha});
    PintarBotoesPeriodo();
}

// Title and period, the period bar, the message line and the three cards.
void TPaginaCaixa::CriarCabecalho() {
    Cabecalho = new TPainel(this);
    Cabecalho->DefinirCor(Qt::white);
    Cabecalho->setGeometry(0, 0, 1000, ucaixapg::kAlturaCabecalhoCaixa);

    LblTitulo = ucaixapg::RotuloCaixa(Cabecalho, QStringLiteral("Caixa"), 26, true, Qt::black);
    LblTitulo->setGeometry(32, 22, 240, 36);
    LblPeriodo =
        ucaixapg::RotuloCaixa(Cabecalho, QString(), 14, false, CorRGB(paleta::TextoLegenda));
    // Wide enough for "dd/mm a dd/mm/yyyy" at 14 px, which 90 px would cut.
    LblPeriodo->setGeometry(118, 30, 130, 22);

    Barra = new TBarraPeriodo(this, Cabecalho);
    LigarBarraPeriodo(*Barra, Periodo, 4, [this] { Carregar(); });
    Titulos = new TCabecalhoPagina(this, LblTitulo, LblPeriodo);
    Titulos->TopoSegundaLinha = ucaixapg::kTopoSegundaLinha;
    Barra->AdicionarDatasAoCabecalho(*Titulos);

    LblMensagem = ucaixapg::RotuloCaixa(Cabecalho, QString(), 14, true, CorRGB(paleta::Vermelho));
    LblMensagem->setGeometry(448, 82, 200, 24);
    Aviso = new TAvisoAtencao(Cabecalho);
    Aviso->setGeometry(448, 80, 200, 26);
    Aviso->hide();

    Faixa = new TFaixaCartoes(
        this, Cabecalho,
        {QStringLiteral("Turnos"), QStringLiteral("Diferença"), QStringLiteral("Total vendido")});
    for (size_t i = 0; i < 3; ++i) {
        Cartoes[i] = Faixa->Cartao(static_cast<int>(i));
        CartaoRotulo[i] = Faixa->Legenda(static_cast<int>(i));
        CartaoValor[i] = Faixa->Valor(static_cast<int>(i));
    }
}

// The falling-ticket panel: title, the alerts and the hint under them.
void TPaginaCaixa::CriarPainelAlertas() {
    PainelAlertas = new TPainel(this);
    PainelAlertas->DefinirCor(CorRGB(0xFDECEC));
    PainelAlertas->hide();
    LblAlertaTitulo = ucaixapg::RotuloCaixa(PainelAlertas, QStringLiteral("Atenção: ticket caindo"),
                                            16, true, CorRGB(paleta::Vermelho));
    LblAlertaTexto = ucaixapg::RotuloCaixa(PainelAlertas, QString(), 15, false, Qt::black);
    LblAlertaTexto->setWordWrap(true);
    LblAlertaTexto->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    LblAlertaDica = ucaixapg::RotuloCaixa(
        PainelAlertas,
        QStringLiteral("Últimos 7 dias comparados com os 30 anteriores da mesma pessoa, já "
                       "descontado o movimento da loja. O caixa pode bater certinho: confira a "
                       "câmera e se há venda cobrada fora do sistema (maquininha ou Pix de fora)."),
        13, false, CorRGB(paleta::TextoSuave));
    LblAlertaDica->setWordWrap(true);
    LblAlertaDica->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Reajustar places them. Given a size of their own, they are not first sized to their
    // texts when the panel comes on screen (a wrapped text measured for nothing).
    for (QLabel* r : {LblAlertaTitulo, LblAlertaTexto, LblAlertaDica})
        r->resize(0, 0);
}

// The list of sessions: columns, opening a row, the PDF action and the row colours.
void TPaginaCaixa::CriarLista() {
    Lista = new TListView(this);
    Lista->AlturaLinha = 50;
    Lista->PermiteMarcar = false;
    Lista->EstiloCartao = true;
    Lista->RealceNoCartao = true;
    Lista->ColunaAcao = 8;
    Lista->setFont(FonteKit(15));
    // Starting widths; the relayout takes each column from its minimum. On a list too narrow
    // for them all, "Situação" leaves first (the row's colour says it too), then "Qtd",
    // "Fechamento", "Abertura", "Diferença" and the PDF icon: beside the open drawer, which
    // shows all of that for the chosen session, the session, its operator and total stay.
    // The width over the minimums is weighed by PesarColunasCaixa; "Situação", after a
    // right-aligned figure, stands centred.
    constexpr auto E = TAlinhamento::Esquerda, D = TAlinhamento::Direita, C = TAlinhamento::Centro;
    Lista->Columns.Adicionar({{"Caixa", 60, E, 0, 0, 64},
                              {"Operador", 130, E, 30, 0, 90},
                              {"Abertura", 120, E, 20, 4, 130},
                              {"Fechamento", 120, E, 20, 3, 130},
                              {"Qtd", 55, D, 10, 2, 60},
                              {"Diferença", 90, D, 10, 5, 110},
                              {"Situação", 90, C, 10, 1, 100},
                              {"Total", 100, D, 0, 0, 115},
                              {"", 56, TAlinhamento::Centro, 0, 6}});
    Lista->OnSelectItem = [this](TCustomListView*, TListItem* item, bool selecionado) {
        if (selecionado && item && !FRecarregando) AbrirLinha(item->GetIndex());
    };
    Lista->OnClick = [this](TCustomListView* l) {
        if (l->GetSelected() && Gaveta && !Gaveta->EstaAberto()) AbrirLinha(l->ItemIndex());
    };
    Lista->AoClicarAcao = [this](TCustomListView*, int linha) {
        if (linha < 0 || linha >= static_cast<int>(Turnos.size())) return;
        const TTurno& t = Turnos[static_cast<size_t>(linha)];
        if (!t.aberto) AbrirRelatorioPdf(t);
    };
    Lista->OnCustomDrawItem = [this](TCustomListView*, TListItem* item, int, bool&,
                                     QColor& corTexto) {
        const int i = item->GetIndex();
        if (i < 0 || i >= static_cast<int>(Turnos.size())) return;
        const TTurno& t = Turnos[static_cast<size_t>(i)];
        const double dif = CalcularDiferencaTurno(t);
        if (t.aberto)
            corTexto = CorRGB(paleta::Verde);
        else if (t.tem_informado && dif < -0.005)
            corTexto = CorRGB(paleta::Vermelho);
        else if (t.tem_informado && dif > 0.005)
            corTexto = CorRGB(paleta::Azul);
    };
}

// The drawer: the session's sheet over a bar with the PDF and print buttons.
void TPaginaCaixa::CriarGaveta() {
    Gaveta = new TPainelLateral(this, ucaixapg::kLarguraGavetaCaixa);
    Gaveta->AoMudar = [this](TPainelLateral*) { Reajustar(); };
    Folha = new TFolhaCaixa(Gaveta->Corpo);
    BarraGaveta = new TPainel(Gaveta->Corpo);
    BarraGaveta->DefinirCor(CorRGB(paleta::FundoAzul));
    BarraGaveta->setFixedHeight(76);
    auto* layout = new QVBoxLayout(Gaveta->Corpo);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Folha, 1);
    layout->addWidget(BarraGaveta, 0);
    BtnPdf = CriarBotao(BarraGaveta, 24, 16, 262, 44, QStringLiteral("Abrir PDF para imprimir"),
                        CorRGB(paleta::Azul), Qt::white, [this](TPainel*) {
                            if (TemTurnoAtual) AbrirRelatorioPdf(TurnoAtual);
                        });
    BtnPdf->setFont(FonteKit(16, 2));
    BtnImprimir =
        CriarBotao(BarraGaveta, 298, 16, 138, 44, QStringLiteral("Imprimir…"), CorRGB(paleta::Azul),
                   Qt::white, [this](TPainel*) { ImprimirRelatorio(); });
    BtnImprimir->setFont(FonteKit(16, 2));
}

TPaginaCaixa::~TPaginaCaixa() {
    // The drawer may live on the main window; it goes with the page.
    if (Gaveta && Gaveta->parentWidget() != this) delete Gaveta.data();
}

void TPaginaCaixa::resizeEvent(QResizeEvent* evento) {
    TPagina::resizeEvent(evento);
    // The size a page gets as it comes on screen for the first time: the first Ativar, which
    // follows, lays it out (with what its load brings), once.
    if (!Estilizado && !isVisible()) return;
    Reajustar();
}

void TPaginaCaixa::Ativar() {
    // A first load lays the page out as it starts (its period's text may move the dates), so
    // the styled page needs a layout of its own only when no load follows or one may stop
    // before that (a typed period is checked first).
    const bool carregar = !Carregado;
    if (!Estilizado) {
        Estilizado = true;
        ReaplicarEstilos(this);
        Barra->AplicarRaios();
        if (!carregar || Periodo == 4) Reajustar();
    }
    if (carregar) Carregar();
}

void TPaginaCaixa::AtualizarSozinho() {
    if (!isVisible() || !Carregado) return;
    if (Periodo < 0 || Periodo > 3) return;
    if (Gaveta && Gaveta->EstaAberto()) return;
    // The quiet reload (each minute, on each activation of the program) refills the list under
    // the user's eyes: the shift last opened stays the selected row and the list where it was
    // scrolled, or the user would find it back at its top with nothing marked. Selecting it
    // again opens nothing.
    const int rolagem = Lista->Rolagem();
    const int linha = Lista->ItemIndex();
    const std::string marcado = linha >= 0 && linha < static_cast<int>(Turnos.size())
                                    ? Turnos[static_cast<size_t>(linha)].id
                                    : std::string();
    const QPointer<QWidget> foco = QApplication::focusWidget();
    Carregar();
    if (!marcado.empty()) {
        for (size_t i = 0; i < Turnos.size(); ++i) {
            if (Turnos[i].id != marcado) continue;
            FRecarregando = true;
            Lista->SetItemIndex(static_cast<int>(i));
            FRecarregando = false;
            break;
        }
    }
    Lista->DefinirRolagem(rolagem);
    // A control the refill hid and showed again (the notice) lost the focus to the next one.
    if (foco && QApplication::focusWidget() != foco && foco->isVisible() && foco->isEnabled())
        foco->setFocus(Qt::OtherFocusReason);
}

bool TPaginaCaixa::FecharPainel() {
    return Gaveta && Gaveta->Fechar();
}

void TPaginaCaixa::MostrarCenaDemo(int cena) {
    if (cena == 88)
        DemoMostrarVazio();
    else if (cena == 44)
        DemoPeriodoComTurnos();
    else
        DemoAbrirSegundo();
}

void TPaginaCaixa::DemoPeriodoComTurnos() {
    while (Lista->Items.Count() < 1 && Periodo >= 0 && Periodo < 3) {
        ++Periodo;
        Carregar();
    }
}

void TPaginaCaixa::DemoMostrarVazio() {
    // A week long before anything the shop recorded: the list is truly empty, and the page says
    // so as it says it for any empty period (never over a list of shifts).
    const TDateTime hoje = ObterHojeServidor();
    Barra->CampoDe()->DefinirData(hoje - 120);
    Barra->CampoAte()->DefinirData(hoje - 114);
    Periodo = 4;
    Carregar();
}

void TPaginaCaixa::DemoAbrirSegundo() {
    // Early in the day today may have one shift only: the scene then shows the last 7 days.
    if (Lista->Items.Count() <= 1 && Periodo != 2) {
        Periodo = 2;
        Carregar();
    }
    if (Lista->Items.Count() <= 1) return;
    if (Lista->ItemIndex() == 1)
        AbrirLinha(1);
    else
        Lista->SetItemIndex(1);
    // Opened by code, not from the list: closing it still gives the focus to the list's row.
    DefinirAbridorGaveta(Gaveta.data(), Lista);
}

void TPaginaCaixa::MostrarAviso(const QString& texto) {
    Aviso->DefinirTexto(texto);
    Aviso->show();
}

void TPaginaCaixa::PintarBotoesPeriodo() {
    Barra->MarcarPilula(Periodo);
}

void TPaginaCaixa::Carregar() {
    TDateTime inicio = 0, fim = 0;
    if (Periodo == 4) {
        const QString mensagem = ValidarPeriodoDigitado(
            Barra->CampoDe()->Edicao()->text(), Barra->CampoAte()->Edicao()->text(), inicio, fim);
        if (!mensagem.isEmpty()) {
            LblMensagem->setText(mensagem);
            return;
        }
    } else {
        if (Periodo < 0 || Periodo > 3) Periodo = 0;
        LimitesPeriodoPadrao(Periodo, ObterHojeServidor(), inicio, fim);
        Barra->CampoDe()->DefinirData(inicio);
        Barra->CampoAte()->DefinirData(fim - 1);
    }
    FInicio = inicio;
    FFim = fim;

    PintarBotoesPeriodo();
    LblPeriodo->setText(TextoPeriodo(inicio, fim));
    LblMensagem->clear();
    Aviso->hide();
    Gaveta->Fechar();

    // A fresh list: shifts read before a failure never pass for the period's.
    TTurnos lidos;
    std::string erro;
    bool ok = false;
    {
        TCursorEspera ampulheta;
        ok = CarregarTurnos(inicio, fim, lidos, erro);
    }
    if (!ok) {
        LblMensagem->setText(QStringLiteral("Não consegui carregar os turnos: ") +
                             ucaixapg::QCaixa(erro));
        // A longer period text may send the dates to their own row.
        Reajustar();
        return;
    }
    Carregado = true;
    Turnos = std::move(lidos);
    Lista->Items.BeginUpdate();
    Lista->Items.Clear();
    for (const TTurno& t : Turnos) {
        TListItem* item = Lista->Items.Add();
        item->Caption = ucaixapg::QCaixa(t.caixa_numero);
        item->SubItems << ucaixapg::QCaixa(t.vendedor_nome)
                       << ucaixapg::QCaixa(FormatarDataHora(t.aberto_em, "dd/mm hh:nn"))
                       << (t.aberto
                               ? QStringLiteral("—")
                               : ucaixapg::QCaixa(FormatarDataHora(t.fechado_em, "dd/mm hh:nn")))
                       << QString::number(t.qtd_vendas)
                       << (t.tem_informado
                               ? ucaixapg::QCaixa(FormatarMoeda(CalcularDiferencaTurno(t)))
                               : QString())
                       << (t.aberto ? QStringLiteral("Aberto") : QStringLiteral("Fechado"))
                       << ucaixapg::QCaixa(FormatarMoeda(t.total_vendas))
                       << (t.aberto ? QStringLiteral("-") : QString());
    }
    Lista->Items.EndUpdate();
    AtualizarResumo();
    LerAlertas();
    // One layout for the period's text, the figures and the alerts.
    Reajustar();
    if (Turnos.empty()) MostrarAviso(QStringLiteral("Nenhum caixa aberto neste período."));
}

void TPaginaCaixa::AtualizarResumo() {
    double diferenca = 0, total = 0;
    for (const TTurno& t : Turnos) {
        diferenca += CalcularDiferencaTurno(t);
        total += t.total_vendas;
    }
    CartaoValor[0]->setText(QString::number(Turnos.size()));
    CartaoValor[1]->setText(QStringLiteral("R$ ") + ucaixapg::QCaixa(FormatarMoeda(diferenca)));
    QPalette pal = CartaoValor[1]->palette();
    pal.setColor(QPalette::WindowText,
                 diferenca < -0.005 ? CorRGB(paleta::Vermelho) : QColor(Qt::black));
    CartaoValor[1]->setPalette(pal);
    CartaoValor[2]->setText(QStringLiteral("R$ ") + ucaixapg::QCaixa(FormatarMoeda(total)));
    Faixa->AjustarValores();
}

bool TPaginaCaixa::LerAlertas() {
    const int64_t agora = RelogioMs ? RelogioMs() : TiquesMs();
    if (FTemBuscaAlertas && agora - FUltimaBuscaAlertasMs < ucaixapg::kIntervaloAlertasMs)
        return false;
    TCxAlertas alertas;
    if (!BuscarAlertasCaixa(alertas)) return false;
    FTemBuscaAlertas = true;
    FUltimaBuscaAlertasMs = agora;
    QStringList linhas;
    for (const TCxAlerta& a : alertas)
        linhas << TextoAlertaCaixa(a);
    LblAlertaTexto->setText(linhas.join(QLatin1Char('\n')));
    FComAlertas = !alertas.empty();
    PainelAlertas->setVisible(FComAlertas);
    return true;
}

void TPaginaCaixa::Reajustar() {
    if (!Lista || !Gaveta) return;
    const int largura = width();
    if (largura < 700) return;
    const int h = height();
    // A drawer that covers the page (too narrow to share) leaves the page the part beside it,
    // where the dates wrap onto more rows and the cards and the list keep.
    const TLargurasPeriodo l = Esqueleto->Medir(largura);
    const int visivel = l.Visivel;
    const int inner = visivel - 64;

    // The dates stand right of the title, or on a row of their own when the title leaves them no
    // room; the pills, the message and the cards then move down by that row.
    const auto cabecalho = [&] {
        const TLinhasTitulo titulo = Esqueleto->DisporTitulos(l, visivel - 32);
        const int linha = Esqueleto->DisporBarra(l, titulo, visivel - 32);
        Esqueleto->DisporMensagem(l, titulo, LblMensagem, Aviso);
        return TOpcoesFaixaCartoes().Topo + linha;
    };
    const int topoCartoes =
        Esqueleto->DisporCabecalho(l, ucaixapg::kEspacoAposCartoes, h, cabecalho);
    // The lines of the alerts wrap on a narrow page: the panel grows with them, never draws
    // them over one another. The list keeps its rows: the cards fold first (a falling ticket
    // matters more than the totals' big figures), then the hint goes, then the whole panel (it
    // comes back when the page has the room).
    const int larguraTexto = inner - 36;
    const int linhas = static_cast<int>(LblAlertaTexto->text().count(QLatin1Char('\n'))) + 1;
    const int alturaTexto = std::max(22 * linhas + 2, LblAlertaTexto->heightForWidth(larguraTexto));
    const int alturaDica = std::max(34, LblAlertaDica->heightForWidth(larguraTexto));
    const int semDica = 36 + alturaTexto + 8;
    int y = Esqueleto->DisporCartoes(32, inner, topoCartoes, ucaixapg::kEspacoAposCartoes, h,
                                     FComAlertas ? semDica + 16 : 0);
    Esqueleto->DisporFundoCabecalho(largura, y - 16);

    bool mostrarAlertas = FComAlertas;
    if (FComAlertas) {
        const bool comDica = Esqueleto->CabeAntesDaLista(y, semDica + 2 + alturaDica, 16, h);
        mostrarAlertas = comDica || Esqueleto->CabeAntesDaLista(y, semDica, 16, h);
        if (mostrarAlertas) {
            AlturaAlertas = semDica + (comDica ? 2 + alturaDica : 0);
            PainelAlertas->setGeometry(32, y, inner, AlturaAlertas);
            LblAlertaTitulo->setGeometry(18, 12, larguraTexto, 22);
            LblAlertaTexto->setGeometry(18, 36, larguraTexto, alturaTexto);
            LblAlertaDica->setGeometry(18, 38 + alturaTexto, larguraTexto, alturaDica);
            LblAlertaDica->setVisible(comDica);
            if (Estilizado) AplicarRaio(PainelAlertas, 14);
            y += AlturaAlertas + 16;
        }
    }
    PainelAlertas->setVisible(mostrarAlertas);
    Esqueleto->DisporLista(32, y, inner, h);

    ucaixapg::PesarColunasCaixa(Lista, inner - 4);
    Lista->AjustarColunasAoLadoDaBarra(inner - 4);

    Esqueleto->Concluir(Estilizado);
}

void TPaginaCaixa::AbrirLinha(int linha) {
    if (linha < 0 || linha >= static_cast<int>(Turnos.size())) return;
    AbrirTurno(Turnos[static_cast<size_t>(linha)]);
}

void TPaginaCaixa::AbrirTurno(const TTurno& turno) {
    TurnoAtual = turno;
    TemTurnoAtual = true;
    QString titulo = ucaixapg::QCaixa(turno.vendedor_nome);
    if (!turno.caixa_numero.empty())
        titulo += QStringLiteral("  ·  Caixa ") + ucaixapg::QCaixa(turno.caixa_numero);
    Gaveta->Abrir(titulo);
    Folha->AbrirSessao(turno);
}

void TPaginaCaixa::AbrirRelatorioPdf(const TTurno& turno) {
    std::optional<TCursorEspera> ampulheta;
    ampulheta.emplace();
    MostrarAviso(QStringLiteral("Preparando o relatório do caixa ") +
                 ucaixapg::QCaixa(turno.caixa_numero) + QStringLiteral("…"));
    Aviso->repaint();
    std::string erro;
    if (AbrirPdfCaixa(turno, erro)) {
        MostrarAviso(QStringLiteral("PDF aberto. Escolha a impressora no leitor de PDF."));
        return;
    }
    ampulheta.reset();
    if (erro.find("leitor de PDF") != std::string::npos) {
        MostrarAviso(ucaixapg::QCaixa(erro) + QStringLiteral(" Abrindo a impressão do sistema…"));
        Aviso->repaint();
        std::string erroImpressao;
        if (ImprimirRelatorioCaixa(turno, erroImpressao)) {
            MostrarAviso(QStringLiteral("Relatório enviado para a impressora."));
            return;
        }
        Aviso->hide();
        if (!erroImpressao.empty()) LblMensagem->setText(ucaixapg::QCaixa(erroImpressao));
        return;
    }
    Aviso->hide();
    LblMensagem->setText(ucaixapg::QCaixa(erro));
}

void TPaginaCaixa::ImprimirRelatorio() {
    if (!TemTurnoAtual) return;
    TCursorEspera ampulheta;
    std::string erro;
    if (ImprimirRelatorioCaixa(TurnoAtual, erro)) {
        MostrarAviso(QStringLiteral("Relatório enviado para a impressora."));
        return;
    }
    if (!erro.empty()) LblMensagem->setText(ucaixapg::QCaixa(erro));
}

}  // namespace ov
