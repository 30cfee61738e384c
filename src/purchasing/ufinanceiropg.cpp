/*
 * Drives the finance page, which shows bills to pay and to receive with three total cards, and, on
 * the receivables tab, a per-day sales forecast and a list of who owes on credit. Carregar fetches
 * everything from the server, then Preencher filters the entries for the current tab into Visiveis
 * and refills every list, and Dispor lays the page out. Each list row maps through Visiveis to an
 * index in Contas. The side drawer holds either the new-entry form or the chosen entry's detail,
 * never both. Every change is sent to the server and followed by a full reload, which finds the
 * open entry again by its id.
 */
#include "purchasing/ufinanceiropg.h"

#include "core/uapi.h"
#include "core/udatahora.h"
#include "core/unumeros.h"
#include "core/utexto.h"
#include "widgets/ubarraperiodo.h"
#include "widgets/ucabecalhopg.h"
#include "widgets/ucombo.h"
#include "widgets/ucontroles.h"
#include "widgets/ucursorespera.h"
#include "widgets/udesenho.h"
#include "widgets/udialogo.h"
#include "widgets/ulistamod.h"
#include "widgets/umarcar.h"
#include "widgets/umascara.h"
#include "widgets/upaginaperiodo.h"
#include "widgets/upainellateral.h"
#include "widgets/upaleta.h"
#include "widgets/uraio.h"

#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <cmath>

namespace ov {

namespace ufinanceiropg {

// The cards' top, and from their bottom to the list's title (the header ends 4 px above it).
constexpr int kTopoCartoes = 132;
constexpr int kEspacoAposCartoes = 14;
// When the title leaves the tabs no room on its row they take a row of their own below it,
// and the rest of the header moves down by that row.
constexpr int kTopoSegundaLinha = 76;
constexpr int kAlturaSegundaLinha = 50;
// Narrower than this beside an open drawer, the page keeps its width under the drawer: the
// cards' captions and the list's columns no longer fit.
constexpr int kLarguraMinima = 800;
// The description's width in a list that has room for every column.
constexpr int kDescricaoMinima = 220;

// Sets the label's text colour through its palette, so a message line or card value can turn red,
// green or black without a stylesheet.
void PintarRotulo(QLabel* r, unsigned cor) {
    QPalette pal = r->palette();
    pal.setColor(QPalette::WindowText, CorRGB(cor));
    r->setPalette(pal);
}

// The first column takes what the others leave and keeps at least 110 px; the others, as wide
// as the layout says (AjustarColunas), share the rest in proportion when it is too little.
TListView* NovaLista(QWidget* pai, const std::vector<std::pair<QString, bool>>& colunas) {
    // Every list built here shares the same header height, row height and 15 px font, and offers
    // no check boxes.
    auto* l = new TListView(pai);
    l->AlturaCabecalho = 50;
    l->AlturaLinha = 40;
    QFont f = l->font();
    f.setPixelSize(15);
    l->setFont(f);
    l->PermiteMarcar = false;
    std::vector<TDefColuna> defs;
    for (const auto& [titulo, direita] : colunas) {
        const TAlinhamento a = direita ? TAlinhamento::Direita : TAlinhamento::Esquerda;
        // Only the first column gets the stretching definition; each later one takes the layout
        // flags that let AjustarColunas set its minimum width.
        if (defs.empty())
            defs.push_back({titulo, 100, a, 1, 0, 110});
        else
            defs.push_back({titulo, 100, a, 0, 0, -1, true});
    }
    l->Columns.Adicionar(defs);
    return l;
}

// A hint under a list's title: one line while it fits, else wrapped onto as many as it needs
// (the list below moves down), never shortened.
QLabel* NovaDica(QWidget* pai) {
    // Starts in the caption colour at 13 px; word wrap is what lets heightForWidth give more than
    // one line's height.
    QLabel* r = CriarTextoLivre(pai, 13, false, CorRGB(paleta::TextoLegenda), false);
    r->setWordWrap(true);
    return r;
}

// Gives at least 18 px, one line's room, even when the hint is empty and heightForWidth measures
// less.
int AlturaDica(const QLabel* dica, int largura) {
    return std::max(18, dica->heightForWidth(largura));
}

// fixas[i] is the minimum of column i + 1: column 0 takes the rest. For example {150, 110, 130,
// 120} sets columns 1 to 4, and the 4 px taken off the width keep the last column clear of the
// list's edge.
void AjustarColunas(TListView* l, int largura, const std::vector<int>& fixas) {
    for (size_t i = 0; i < fixas.size(); ++i)
        l->Columns[static_cast<int>(i) + 1]->Regra.Minima = fixas[i];
    l->AjustarColunasAoLadoDaBarra(largura - 4);
}

// Prefixes the shared currency formatting with "R$ ".
QString Reais(double v) {
    return QStringLiteral("R$ ") + ParaQString(FormatarMoeda(v));
}

// Reads a date shaped as "aaaa-mm-dd": the year from positions 0 to 3, the month from 5 and 6, the
// day from 8 and 9. The separators are not checked, and anything after position 10 is ignored.
// Text shorter than 10 characters fails.
bool LerDataIsoFinanceiro(const std::string& texto, TDateTime& data) {
    if (texto.size() < 10) return false;
    // Gives -1 as soon as any of the n characters is not an ASCII digit, so one non-digit rejects
    // the whole field.
    auto numero = [&](size_t inicio, size_t n) {
        int v = 0;
        for (size_t i = inicio; i < inicio + n; ++i) {
            if (texto[i] < '0' || texto[i] > '9') return -1;
            v = v * 10 + (texto[i] - '0');
        }
        return v;
    };
    const int ano = numero(0, 4), mes = numero(5, 2), dia = numero(8, 2);
    if (ano < 0 || mes < 0 || dia < 0) return false;
    // The range checks on month and day are left to CodificarData, whose result is returned as is.
    return CodificarData(ano, mes, dia, data);
}

}  // namespace ufinanceiropg

// Reorders an ISO "aaaa-mm-dd" into "dd/mm/aaaa" by slicing fixed positions; text shorter than 10
// characters shows a dash.
QString FormatarDataIsoBr(const std::string& texto) {
    if (texto.size() < 10) return QStringLiteral("—");
    return ParaQString(texto.substr(8, 2) + "/" + texto.substr(5, 2) + "/" + texto.substr(0, 4));
}

// Whole days from the server's today to the due date, negative once it has passed: tomorrow gives
// 1 and yesterday -1. A date that cannot be read gives 0, which reads as due today.
int DiasAteVencimento(const std::string& vencimento) {
    TDateTime data = 0;
    if (!ufinanceiropg::LerDataIsoFinanceiro(vencimento, data)) return 0;
    // Both values are truncated to whole days before subtracting, so the time of day on either
    // side cannot shift the count by one.
    return static_cast<int>(std::trunc(data) - std::trunc(ObterHojeServidor()));
}

// Builds the text of the state column and sets urgente when the entry is unpaid and due today,
// tomorrow or overdue. For example, 3 days late gives "vencida há 3d" and urgente, and 5 days
// ahead gives "vence em 5d" and not urgente.
QString TextoVencimento(const TConta& conta, bool& urgente) {
    urgente = false;
    // A paid entry is never urgent. Its wording depends on whether it is a bill to pay.
    if (conta.pago)
        return conta.tipo == "pagar" ? QStringLiteral("Paga") : QStringLiteral("Recebida");
    if (conta.vencimento.empty()) return QStringLiteral("sem vencimento");
    const int dias = DiasAteVencimento(conta.vencimento);
    urgente = dias <= 1;
    if (dias < 0) return QStringLiteral("vencida há %1d").arg(-dias);
    if (dias == 0) return QStringLiteral("vence hoje");
    if (dias == 1) return QStringLiteral("vence amanhã");
    return QStringLiteral("vence em %1d").arg(dias);
}

// Turns a typed "dd/mm/aaaa" into the server's "aaaa-mm-dd". Blank input succeeds with an empty
// result, meaning no due date. Anything other than exactly 10 characters fails, as does a year
// outside 2000 to 2100 or a day the calendar lacks.
bool LerVencimentoDigitado(const QString& texto, std::string& resultado) {
    resultado.clear();
    if (texto.trimmed().isEmpty()) return true;
    if (texto.size() != 10) return false;
    auto numero = [&](int inicio, int n) {
        bool ok = false;
        const int v = texto.mid(inicio, n).toInt(&ok);
        // A part that is not a number becomes 0, and it then depends on the range check and
        // CodificarData to fail.
        return ok ? v : 0;
    };
    const int dia = numero(0, 2), mes = numero(3, 2), ano = numero(6, 4);
    TDateTime data = 0;
    if (ano < 2000 || ano > 2100 || !CodificarData(ano, mes, dia, data)) return false;
    // Pads each part with zeros, so day 5 of month 3 becomes "-03-05" after the year.
    resultado = QStringLiteral("%1-%2-%3")
                    .arg(ano, 4, 10, QLatin1Char('0'))
                    .arg(mes, 2, 10, QLatin1Char('0'))
                    .arg(dia, 2, 10, QLatin1Char('0'))
                    .toStdString();
    return true;
}

// The build order matters: MontarTela and MontarPainel create every widget, and DefinirPartes then
// hands the header, the titles and the drawer to the skeleton that Dispor measures with.
TPaginaFinanceiro::TPaginaFinanceiro(QWidget* pai) : TPagina(pai) {
    DefinirTitulo(QStringLiteral("Contas a pagar"));
    // Deletion asks through this replaceable function; by default it is the shared confirmation
    // dialog.
    Perguntar = [](const QString& t, const QString& m, const QString& ok, const QString& c) {
        return Confirmar(t, m, ok, c);
    };
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);
    MontarTela();
    MontarPainel();
    Esqueleto->DefinirPartes({.Cabecalho = Cabecalho,
                              .Titulos = Titulos,
                              .Gaveta = Painel,
                              .LarguraMinima = ufinanceiropg::kLarguraMinima});
}

TPaginaFinanceiro::~TPaginaFinanceiro() = default;

// The skeleton is created last because it takes the cards strip and the entries list by reference.
// The forecast and debtor widgets start hidden: only Dispor shows them, on the receivables tab and
// when they have rows.
void TPaginaFinanceiro::MontarTela() {
    MontarCabecalho();
    MontarListaContas();
    MontarPrevisao();
    MontarDevedores();
    Esqueleto = new TEsqueletoPeriodo(this, nullptr, *Faixa, *ListaContas);
    for (QWidget* w : {static_cast<QWidget*>(TituloPrevisao), static_cast<QWidget*>(DicaPrevisao),
                       static_cast<QWidget*>(ListaPrevisao), static_cast<QWidget*>(TituloDevedores),
                       static_cast<QWidget*>(DicaDevedores), static_cast<QWidget*>(ListaDevedores)})
        w->hide();
    PintarAbas();
}

// Title and count, the two tabs, the search, "Nova conta", the message line and the cards.
void TPaginaFinanceiro::MontarCabecalho() {
    Cabecalho = new TPainel(this);
    Cabecalho->DefinirCor(Qt::white);
    RotuloTitulo = CriarTextoLivre(Cabecalho, 26, true, CorRGB(0x000000), false);
    RotuloTitulo->setText(QStringLiteral("Contas a pagar"));
    RotuloSubtitulo = CriarTextoLivre(Cabecalho, 15, false, CorRGB(paleta::TextoLegenda), false);
    // Builds the two tab buttons: index 0 is "A pagar" and 1 is "A receber". The click captures i,
    // so each button passes its own tab number to AoClicarAba.
    for (int i = 0; i < 2; ++i) {
        auto* aba = new TPainel(Cabecalho);
        aba->DefinirLegenda(i == 0 ? QStringLiteral("A pagar") : QStringLiteral("A receber"));
        QFont f = aba->font();
        f.setPixelSize(14);
        f.setBold(true);
        aba->setFont(f);
        aba->setCursor(Qt::PointingHandCursor);
        aba->AoClicar = [this, i](TPainel*) { AoClicarAba(i); };
        (i == 0 ? AbaPagar : AbaReceber) = aba;
    }
    // The tabs are added as title actions, so TCabecalhoPagina can move them to their own row when
    // the title leaves no room.
    Titulos = new TCabecalhoPagina(this, RotuloTitulo, RotuloSubtitulo);
    Titulos->AlturaAcoes = 36;
    Titulos->TopoSegundaLinha = ufinanceiropg::kTopoSegundaLinha;
    Titulos->AdicionarAcao(
        {.Controle = AbaPagar, .Largura = 104, .Espaco = 8, .DeslocamentoY = 0, .Altura = 36});
    Titulos->AdicionarAcao(
        {.Controle = AbaReceber, .Largura = 104, .Espaco = 0, .DeslocamentoY = 0, .Altura = 36});
    CampoBusca = CriarCampo(Cabecalho, 32, 76, 300, false);
    // Each keystroke in the search refilters the lists, but only after the first load; before it
    // there is nothing to filter.
    QObject::connect(CampoBusca, &QLineEdit::textChanged, this, [this] {
        if (Carregada) Preencher();
    });
    BotaoNovaConta = CriarBotaoNovo(Cabecalho, 0, 76, 38, QStringLiteral("Nova conta"),
                                    [this](TPainel*) { NovaConta(); });
    RotuloMensagem = CriarTextoLivre(Cabecalho, 14, true, CorRGB(paleta::Vermelho), false);
    TOpcoesFaixaCartoes opcoesFaixa;
    opcoesFaixa.Topo = ufinanceiropg::kTopoCartoes;
    opcoesFaixa.AlturaLegenda = 18;
    Faixa = new TFaixaCartoes(
        this, Cabecalho,
        {QStringLiteral("A pagar (pendente)"), QStringLiteral("A receber (pendente)"),
         QStringLiteral("Vencidas a pagar")},
        opcoesFaixa);
    // Keeps the label pointers of the three cards, in the order of the captions above: pending to
    // pay, pending to receive, overdue to pay.
    for (int i = 0; i < 3; ++i) {
        Cartoes[i] = Faixa->Cartao(i);
        TitulosCartao[i] = Faixa->Legenda(i);
        ValoresCartao[i] = Faixa->Valor(i);
    }
}

// The entries: title, hint, the list and the link between open and paid ones.
void TPaginaFinanceiro::MontarListaContas() {
    TituloLista = CriarTextoLivre(this, 16, true, CorRGB(0x000000), false);
    DicaLista = ufinanceiropg::NovaDica(this);
    ListaContas = ufinanceiropg::NovaLista(this, {{QStringLiteral("Descrição"), false},
                                                  {QStringLiteral("Fornecedor"), false},
                                                  {QStringLiteral("Vencimento"), true},
                                                  {QStringLiteral("Situação"), false},
                                                  {QStringLiteral("Valor"), true}});
    // Beside the open drawer, which shows the chosen entry whole, the supplier leaves first,
    // then the due date (the state says how far it is): the description, the state and the
    // value stay.
    ListaContas->Columns[1]->Regra.Saida = 1;
    ListaContas->Columns[2]->Regra.Saida = 2;
    // Selecting a row opens its entry in the drawer. The row index goes through Visiveis to the
    // entry's index in Contas. FPreenchendo makes this a no-op while Preencher refills the list.
    ListaContas->OnSelectItem = [this](TCustomListView*, TListItem* item, bool selecionado) {
        if (FPreenchendo || !selecionado || !item) return;
        const int linha = item->GetIndex();
        if (linha >= 0 && linha < static_cast<int>(Visiveis.size())) MostrarConta(Visiveis[linha]);
    };
    // Reopens the detail when the user clicks the row that is already selected, which raises no
    // new selection. FLinhaPressionada comes from the mouse press seen in eventFilter, so a
    // release over a different row is ignored.
    ListaContas->OnClick = [this](TCustomListView* l) {
        const int linha = l->ItemIndex();
        if (linha < 0 || linha >= static_cast<int>(Visiveis.size())) return;
        if (FLinhaPressionada != linha) return;  // a click beside the selected row
        // Acts only if the drawer is closed or showing the form; an open detail already shows this
        // entry.
        if (!Painel->EstaAberto() || !Formulario->isHidden()) MostrarConta(Visiveis[linha]);
    };
    // Tag holds the index in Contas set by PreencherContas, and every paid entry is drawn in the
    // inactive colour.
    ListaContas->OnCustomDrawItem = [this](TCustomListView*, TListItem* item, int, bool&,
                                           QColor& cor) {
        const auto i = static_cast<size_t>(item->Tag);
        if (i < Contas.size() && Contas[i].pago) cor = CorRGB(paleta::TextoInativo);
    };
    // The filter records which row a press lands on. On the link it turns a click into the
    // paid/open switch.
    ListaContas->installEventFilter(this);
    LinkVerPagas = CriarTextoLivre(this, 14, true, CorRGB(paleta::Azul), false);
    LinkVerPagas->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LinkVerPagas->setCursor(Qt::PointingHandCursor);
    LinkVerPagas->installEventFilter(this);
}

// The expected income of the sales per day (the receivables tab).
void TPaginaFinanceiro::MontarPrevisao() {
    TituloPrevisao = CriarTextoLivre(this, 16, true, CorRGB(0x000000), false);
    TituloPrevisao->setText(QStringLiteral("Previsto das vendas (estimativa)"));
    DicaPrevisao = ufinanceiropg::NovaDica(this);
    DicaPrevisao->setText(
        QStringLiteral("Cartão cai ~30 dias após a venda; boleto, quando o cliente paga."));
    ListaPrevisao = ufinanceiropg::NovaLista(this, {{QStringLiteral("Dia"), false},
                                                    {QStringLiteral("Vendas"), true},
                                                    {QStringLiteral("Valor"), true}});
}

// Who owes on credit (the receivables tab).
void TPaginaFinanceiro::MontarDevedores() {
    TituloDevedores = CriarTextoLivre(this, 16, true, CorRGB(0x000000), false);
    DicaDevedores = ufinanceiropg::NovaDica(this);
    ListaDevedores = ufinanceiropg::NovaLista(this, {{QStringLiteral("Quem deve"), false},
                                                     {QStringLiteral("Tipo"), false},
                                                     {QStringLiteral("Compras"), true},
                                                     {QStringLiteral("Desde"), true},
                                                     {QStringLiteral("Em aberto"), true}});
    // Beside the forecast on a narrow window the person's kind leaves first: the name says it.
    ListaDevedores->Columns[1]->Regra.Saida = 1;
    // A debtor row is handed to AoSelecionarDevedor, which opens the person through AoAbrirPessoa;
    // this page does not show the debt itself.
    ListaDevedores->OnSelectItem = [this](TCustomListView*, TListItem* item, bool selecionado) {
        if (FPreenchendo || !selecionado || !item) return;
        AoSelecionarDevedor(item->GetIndex());
    };
}

void TPaginaFinanceiro::MontarPainel() {
    Painel = new TPainelLateral(this, 440);
    // Opening or closing the drawer re-lays the page, because Dispor gives the lists a different
    // width beside an open drawer.
    Painel->AoMudar = [this](TPainelLateral*) { Dispor(); };
    const QColor fundo = CorRGB(paleta::FundoAzul);

    // The form and the detail share the drawer's body. NovaConta and MostrarConta each show one of
    // them and hide the other.
    Formulario = new TPainel(Painel->Corpo);
    Formulario->DefinirCor(fundo);
    CriarRotulo(Formulario, 24, 16, 392, QStringLiteral("Descrição"));
    CampoDescricao = CriarCampo(Formulario, 24, 36, 392, false);
    CriarRotulo(Formulario, 24, 82, 188, QStringLiteral("Valor (R$)"));
    CampoValor = CriarCampo(Formulario, 24, 102, 188, true);
    // The currency mask keeps the value field in money form, and AdicionarConta reads it with
    // LerNumero.
    new TMascarador(CampoValor, tmMoeda, CampoValor);
    CriarRotulo(Formulario, 228, 82, 188, QStringLiteral("Vencimento"));
    CampoVencimento = CriarCampo(Formulario, 228, 102, 188, false);
    CampoVencimento->setMaxLength(10);
    new TMascarador(CampoVencimento, tmData, CampoVencimento);
    // The due date is typed (it may stay blank): the hint shows the form it takes.
    DefinirDica(CampoVencimento, QStringLiteral("dd/mm/aaaa"));
    RotuloFornecedor =
        CriarRotulo(Formulario, 24, 148, 392, QStringLiteral("Fornecedor (opcional)"));
    ComboFornecedor = new TComboModerno(Formulario);
    ComboFornecedor->setGeometry(24, 168, 392, 38);
    // The combo's Tag matches the 19 px radius that Ativar gives it.
    ComboFornecedor->Tag = 19;
    // Item 0 means no supplier, so item k stands for Fornecedores[k - 1]. Carregar keeps this
    // layout when it rebuilds the list.
    ComboFornecedor->Items.Add(QStringLiteral("(sem fornecedor)"));
    ComboFornecedor->DefinirIndice(0);
    MarcaRecorrenteNova = new TCheckBox(Formulario);
    MarcaRecorrenteNova->SetCaption(QStringLiteral("Recorrente (todo mês): aluguel, água, luz"));
    MarcaRecorrenteNova->setGeometry(24, 222, 392, 24);
    BotaoAdicionar =
        CriarBotao(Formulario, 24, 258, 392, 40, QStringLiteral("Adicionar"), CorRGB(paleta::Azul),
                   Qt::white, [this](TPainel*) { AdicionarConta(); });
    MensagemFormulario = CriarTextoLivre(Formulario, 14, true, CorRGB(paleta::Vermelho), false);
    MensagemFormulario->setGeometry(24, 308, 392, 40);
    MensagemFormulario->setWordWrap(true);
    // These three fields send Enter and keys to eventFilter, which moves the focus along them and
    // filters what the value field accepts.
    for (QLineEdit* e : {CampoDescricao, CampoValor, CampoVencimento})
        e->installEventFilter(this);

    Detalhe = new TPainel(Painel->Corpo);
    Detalhe->DefinirCor(fundo);
    CaixaInfo = new TPainel(Detalhe);
    CaixaInfo->DefinirCor(CorRGB(paleta::AzulPalido));
    CaixaInfo->Tag = 14;
    CaixaInfo->setGeometry(24, 16, 392, 104);
    // The info box has four lines, 22 px apart: a bold description, then the kind and supplier,
    // the due date and state, and the value.
    for (int i = 0; i < 4; ++i) {
        LinhasInfo[i] = CriarTextoLivre(CaixaInfo, 14, i == 0,
                                        CorRGB(i == 0 ? paleta::Texto : 0x000000), false);
        LinhasInfo[i]->setGeometry(16, 10 + 22 * i, 360, 20);
    }
    MarcaRecorrente = new TCheckBox(Detalhe);
    MarcaRecorrente->SetCaption(QStringLiteral("Recorrente (nasce de novo todo mês)"));
    MarcaRecorrente->setGeometry(24, 132, 392, 24);
    // Only clicks reach the server. The code that sets the box itself raises Travado, so
    // AoMudarRecorrente returns at once if it runs then.
    MarcaRecorrente->AoClicar = [this](TCheckBox*) { AoMudarRecorrente(); };
    BotaoPaga = CriarBotao(Detalhe, 24, 168, 392, 40, QStringLiteral("Marcar como paga"),
                           CorRGB(paleta::Azul), Qt::white, [this](TPainel*) { AlternarPaga(); });
    BotaoExcluir = CriarBotao(Detalhe, 24, 220, 392, 40, QStringLiteral("Excluir conta"),
                              CorRGB(paleta::FundoVermelho), CorRGB(paleta::Vermelho),
                              [this](TPainel*) { ExcluirContaSelecionada(); });
    Formulario->hide();
    Detalhe->hide();
}

// Fills the current tab in blue with white text and leaves the other pale; it only repaints and
// changes nothing else.
void TPaginaFinanceiro::PintarAbas() {
    for (int i = 0; i < 2; ++i) {
        TPainel* aba = i == 0 ? AbaPagar : AbaReceber;
        const bool atual = i == Aba;
        aba->DefinirCor(CorRGB(atual ? paleta::Azul : paleta::AzulPalido));
        aba->DefinirCorFonte(atual ? QColor(Qt::white) : CorRGB(paleta::Azul));
        aba->update();
    }
}

// The first activation applies the styles and the round corners, which need the widgets' final
// sizes. Every activation repaints the tabs.
void TPaginaFinanceiro::Ativar() {
    const bool primeira = !Ativada;
    if (primeira) {
        Ativada = true;
        ReaplicarEstilos(this);
        for (TBotaoHover* b : {BotaoAdicionar, BotaoPaga, BotaoExcluir})
            DefinirRaio(b, b->height() / 2);
        DefinirRaio(CaixaInfo, 14);
        DefinirRaio(ComboFornecedor, 19);
        DefinirDicaBusca(CampoBusca, QStringLiteral("Buscar por descrição ou fornecedor"));
    }
    PintarAbas();
    // A load lays the page out with what it brought; without one, the first show lays it out
    // in its styles.
    const bool disposta = !Carregada && Carregar();
    if (primeira && !disposta) Dispor();
}

// Returns whatever the drawer's Fechar reports.
bool TPaginaFinanceiro::FecharPainel() {
    return Painel->Fechar();
}

// Puts the page in a fixed state by number: 1 opens the first row's entry, 2 switches to the
// receivables tab, and 3 opens the new-entry form. Any other number does nothing.
void TPaginaFinanceiro::MostrarCenaDemo(int cena) {
    switch (cena) {
        case 1:
            if (ListaContas->Items.Count() > 0) {
                ListaContas->SetItemIndex(0);
                if (!Painel->EstaAberto() || !!Detalhe->isHidden()) MostrarConta(Visiveis[0]);
            }
            break;
        case 2:
            AoClicarAba(1);
            break;
        case 3:
            NovaConta();
            break;
        default:
            break;
    }
}

// Selecionada is an index in Contas, or -1 when no entry is chosen; each action on the chosen
// entry checks it first.
bool TPaginaFinanceiro::SelecaoValida() const {
    return Selecionada >= 0 && Selecionada < static_cast<int>(Contas.size());
}

// Returns true only if the server answered. The hourglass lasts until the block's closing brace,
// around the server calls.
bool TPaginaFinanceiro::Carregar() {
    RotuloMensagem->clear();
    {
        TCursorEspera ampulheta;
        // A failed load keeps what the page shows, so every row still acts on its entry.
        TContas contas;
        TFornecedoresMini fornecedores;
        TPrevisaoDias previsao;
        std::string erro;
        if (!ListarFinanceiro(contas, fornecedores, previsao, erro)) {
            ufinanceiropg::PintarRotulo(RotuloMensagem, paleta::Vermelho);
            RotuloMensagem->setText(QStringLiteral("Não consegui carregar o financeiro: ") +
                                    ParaQString(erro));
            return false;
        }
        Contas = std::move(contas);
        Fornecedores = std::move(fornecedores);
        Previsao = std::move(previsao);
        // Demo mode is one switch: the credit book answers from its fixtures by itself.
        Devedores.clear();
        std::string erroDevedores;
        // A failed credit-book load leaves no debtors and no message, so the page still shows the
        // bills; TotalCaderneta then becomes 0.
        if (!CarregarDevedores(Devedores, erroDevedores)) Devedores.clear();
        double total = 0;
        for (const TDevedor& d : Devedores)
            total += d.total;
        // The debts are summed and then rounded to the cent, so this card total is not left with
        // floating remainders.
        TotalCaderneta = ArredondarAoCentavo(total);
    }
    Carregada = true;
    // The combo is rebuilt from the new suppliers and reset to "(sem fornecedor)", so the
    // index-to-supplier mapping matches Fornecedores again.
    ComboFornecedor->Items.Clear();
    ComboFornecedor->Items.Add(QStringLiteral("(sem fornecedor)"));
    for (const TFornecedorMini& f : Fornecedores)
        ComboFornecedor->Items.Add(ParaQString(f.nome));
    ComboFornecedor->DefinirIndice(0);
    // The entry open in the panel is found again by its id: the server's order may move.
    if (!FIdSelecionada.empty()) {
        int achada = -1;
        // The loop keeps the last entry with a matching id; the index may differ from before.
        for (size_t i = 0; i < Contas.size(); ++i)
            if (Contas[i].id == FIdSelecionada) achada = static_cast<int>(i);
        if (achada >= 0) {
            // With the detail open, MostrarConta refreshes its text and buttons from the reloaded
            // data; otherwise only the index is updated.
            if (Painel->EstaAberto() && !Detalhe->isHidden()) {
                MostrarConta(achada);
            } else {
                Selecionada = achada;
            }
        } else {
            // The entry is gone, for example deleted elsewhere, so the selection is dropped and an
            // open detail closes rather than showing stale data.
            Selecionada = -1;
            FIdSelecionada.clear();
            if (!Detalhe->isHidden()) Painel->Fechar();
        }
    }
    Preencher();
    AtualizarTotais();
    return true;
}

// FiltrarContas must run first: the titles read the count of Visiveis, and PreencherContas walks
// it.
void TPaginaFinanceiro::Preencher() {
    const TContagemContas n = FiltrarContas();
    RotuloTitulo->setText(Aba == 1 ? QStringLiteral("Contas a receber")
                                   : QStringLiteral("Contas a pagar"));

    // Raised while the lists are refilled, so selection events from Clear and Add do not open the
    // drawer or a person.
    FPreenchendo = true;
    PreencherDevedores();
    PreencherTitulosContas(n);
    PreencherContas();
    const double somaPrevisao = PreencherPrevisao();
    FPreenchendo = false;
    // The forecast title shows the rounded sum only when there is a forecast.
    TituloPrevisao->setText(Previsao.empty()
                                ? QStringLiteral("Previsto das vendas (estimativa)")
                                : QStringLiteral("Previsto das vendas: ") +
                                      ufinanceiropg::Reais(ArredondarAoCentavo(somaPrevisao)));
    Dispor();
}

// The entries of the tab that pass the paid/open switch and the search, into Visiveis; the
// tab's open and paid entries counted.
TPaginaFinanceiro::TContagemContas TPaginaFinanceiro::FiltrarContas() {
    // The counts cover every entry of the tab, before the paid switch and the search, so the
    // link's count does not change while the user types.
    TContagemContas n;
    const std::string tipo = Aba == 1 ? "receber" : "pagar";
    // The search is case-insensitive and matches anywhere in the description or the supplier's
    // name, joined by a space.
    const QString busca = CampoBusca->text().trimmed().toLower();
    Visiveis.clear();
    for (size_t i = 0; i < Contas.size(); ++i) {
        const TConta& c = Contas[i];
        if (c.tipo != tipo) continue;
        (c.pago ? n.pagas : n.abertas)++;
        if (c.pago != VerPagas) continue;
        if (!busca.isEmpty()) {
            const QString onde = ParaQString(c.descricao + " " + c.fornecedorNome).toLower();
            if (!onde.contains(busca)) continue;
        }
        // Visiveis holds indices into Contas in their server order; the list's row i shows
        // Contas[Visiveis[i]].
        Visiveis.push_back(static_cast<int>(i));
    }
    return n;
}

// "Caderneta": who owes, most first, with its title and hint.
void TPaginaFinanceiro::PreencherDevedores() {
    // The debtors are listed in the order Devedores holds them. BeginUpdate and EndUpdate bracket
    // the refill so the list redraws once.
    ListaDevedores->Items.BeginUpdate();
    ListaDevedores->Items.Clear();
    for (const TDevedor& d : Devedores) {
        TListItem* it = ListaDevedores->Items.Add();
        it->Caption = ParaQString(d.nome);
        it->SubItems << (d.tipo == "funcionario" ? QStringLiteral("Funcionário")
                                                 : QStringLiteral("Cliente"))
                     << QString::number(d.qtdPedidos)
                     << (d.maisAntigo > 0
                             ? ParaQString(FormatarDataHora(d.maisAntigo, "dd/mm/yyyy"))
                             : QStringLiteral("—"))
                     << ufinanceiropg::Reais(d.total);
        // Only column 4, the open amount, is coloured: red when the person has a limit above zero
        // and owes more than it, green otherwise.
        it->ColunaCor = 4;
        it->CorTexto =
            CorRGB(d.limite > 0 && d.total > d.limite ? paleta::Vermelho : paleta::Verde);
    }
    ListaDevedores->Items.EndUpdate();
    TituloDevedores->setText(QStringLiteral("Caderneta (fiado e vales): ") +
                             ufinanceiropg::Reais(TotalCaderneta));
    // The count chooses the singular or plural noun: 1 gives "1 pessoa devendo", 3 give "3 pessoas
    // devendo".
    DicaDevedores->setText(
        QString::number(Devedores.size()) +
        (Devedores.size() == 1 ? QStringLiteral(" pessoa devendo")
                               : QStringLiteral(" pessoas devendo")) +
        QStringLiteral(", de quem deve mais para quem deve menos. Clique na pessoa para ver as "
                       "compras (e o que já pagou), cobrar ou dar baixa."));
}

// The entries' title, hint, count and the link between open and paid ones.
void TPaginaFinanceiro::PreencherTitulosContas(const TContagemContas& n) {
    QString titulo;
    if (Aba == 1) {
        titulo = QStringLiteral("Contas a receber");
        DicaLista->setText(
            QStringLiteral("Clique numa conta para marcar como recebida ou excluir."));
    } else {
        titulo = QStringLiteral("Contas a pagar");
        DicaLista->setText(QStringLiteral(
            "Clique numa conta para marcar como paga ou excluir. As notas de entrada caem aqui."));
    }
    RotuloSubtitulo->setText(QString::number(Visiveis.size()) + QStringLiteral(" conta(s)"));
    if (VerPagas) {
        titulo += Aba == 1 ? QStringLiteral(" (recebidas)") : QStringLiteral(" (pagas)");
        // While the paid entries are shown, the link offers the open ones with their count, and
        // the other way round below.
        LinkVerPagas->setText(QStringLiteral("Ver em aberto (%1)").arg(n.abertas));
    } else {
        LinkVerPagas->setText(
            (Aba == 1 ? QStringLiteral("Ver recebidas (%1)") : QStringLiteral("Ver pagas (%1)"))
                .arg(n.pagas));
    }
    TituloLista->setText(titulo);
}

// The entries of the tab, coloured by their due date.
void TPaginaFinanceiro::PreencherContas() {
    ListaContas->Items.BeginUpdate();
    ListaContas->Items.Clear();
    for (int i : Visiveis) {
        const TConta& c = Contas[static_cast<size_t>(i)];
        TListItem* it = ListaContas->Items.Add();
        // Stores the index in Contas so the drawing handler can find the entry behind the row.
        it->Tag = i;
        it->Caption = ParaQString(c.descricao);
        // A recurring entry is marked in its description, since the list has no column for it.
        if (c.recorrente) it->Caption += QStringLiteral("  · todo mês");
        bool urgente = false;
        const QString situacao = TextoVencimento(c, urgente);
        it->SubItems << ParaQString(c.fornecedorNome) << FormatarDataIsoBr(c.vencimento) << situacao
                     << ufinanceiropg::Reais(c.valor);
        it->ColunaCor = 3;
        // Only column 3, the state, is coloured: green when paid, red when urgent (due today,
        // tomorrow or overdue), caption colour otherwise.
        it->CorTexto =
            CorRGB(c.pago ? paleta::Verde : (urgente ? paleta::Vermelho : paleta::TextoLegenda));
    }
    ListaContas->Items.EndUpdate();
    QString vazio;
    // The empty-list text says why the list is empty: the search first, otherwise the tab and the
    // paid switch.
    if (!CampoBusca->text().trimmed().isEmpty())
        vazio = QStringLiteral("Nenhuma conta com essa busca.");
    else if (Aba == 1)
        vazio = VerPagas ? QStringLiteral("Nenhuma conta recebida.")
                         : QStringLiteral("Nenhuma conta a receber.");
    else
        vazio = VerPagas ? QStringLiteral("Nenhuma conta paga.")
                         : QStringLiteral("Nenhuma conta a pagar.");
    ListaContas->DefinirTextoVazio(vazio);
}

// The expected income of the sales per day; gives its sum.
double TPaginaFinanceiro::PreencherPrevisao() {
    ListaPrevisao->Items.BeginUpdate();
    ListaPrevisao->Items.Clear();
    double somaPrevisao = 0;
    for (const TPrevisaoDia& p : Previsao) {
        TListItem* it = ListaPrevisao->Items.Add();
        // A day with no date is the boleto bucket, still waiting for payment, and not a calendar
        // day.
        it->Caption = p.dia.empty() ? QStringLiteral("Boleto · aguardando pagamento")
                                    : FormatarDataIsoBr(p.dia);
        it->SubItems << QString::number(p.quantas) << ufinanceiropg::Reais(p.valor);
        somaPrevisao += p.valor;
    }
    ListaPrevisao->Items.EndUpdate();
    return somaPrevisao;
}

// The totals cover every entry, not just the current tab, the search or the paid switch. Only
// unpaid entries count.
void TPaginaFinanceiro::AtualizarTotais() {
    double pagar = 0, receber = 0, vencidas = 0;
    int qtdVencidas = 0;
    for (const TConta& c : Contas) {
        if (c.pago) continue;
        // Anything that is not a bill to pay counts as receivable. Only bills to pay with a past
        // due date count as overdue, and one without a due date never does.
        if (c.tipo == "pagar") {
            pagar += c.valor;
            if (!c.vencimento.empty() && DiasAteVencimento(c.vencimento) < 0) {
                vencidas += c.valor;
                ++qtdVencidas;
            }
        } else {
            receber += c.valor;
        }
    }
    ValoresCartao[0]->setText(ufinanceiropg::Reais(ArredondarAoCentavo(pagar)));
    ufinanceiropg::PintarRotulo(ValoresCartao[0], paleta::Vermelho);
    // The receivable card adds the credit book's total to the open receivables, and its caption
    // says so whenever that total is above zero.
    ValoresCartao[1]->setText(ufinanceiropg::Reais(ArredondarAoCentavo(receber + TotalCaderneta)));
    ufinanceiropg::PintarRotulo(ValoresCartao[1], paleta::Verde);
    Faixa->DefinirLegenda(1, TotalCaderneta > 0 ? QStringLiteral("A receber (contas + caderneta)")
                                                : QStringLiteral("A receber (pendente)"));
    ValoresCartao[2]->setText(ufinanceiropg::Reais(ArredondarAoCentavo(vencidas)));
    // The overdue card shows its count in the caption and turns red only when something is
    // overdue; otherwise its value goes black.
    if (qtdVencidas > 0) {
        Faixa->DefinirLegenda(2, QStringLiteral("Vencidas a pagar (%1)").arg(qtdVencidas));
        ufinanceiropg::PintarRotulo(ValoresCartao[2], paleta::Vermelho);
    } else {
        Faixa->DefinirLegenda(2, QStringLiteral("Vencidas a pagar"));
        ufinanceiropg::PintarRotulo(ValoresCartao[2], 0x000000);
    }
    // AjustarValores runs after the texts and captions change, so the cards can fit the new
    // values.
    Faixa->AjustarValores();
}

void TPaginaFinanceiro::Dispor() {
    // Below 700 px wide nothing is laid out, and the widgets keep their last geometry.
    if (width() < 700) return;
    const int h = height();
    const bool aberto = Painel->EstaAberto();
    // Beside the open drawer while that leaves the page its minimum; otherwise the drawer
    // covers the page's right part and everything keeps to the part that shows.
    const TLargurasPeriodo larguras = Esqueleto->Medir(width());
    // W is the width in view, narrower beside an open drawer. IW is the inner width between the 32
    // px margins: W = 1200 gives IW = 1136.
    const int W = larguras.Visivel;
    const int IW = W - 64;
    TEsqueletoPeriodo::DisporSubtitulo(RotuloTitulo, RotuloSubtitulo);
    // When the tabs drop to a second row, everything below the title moves down by 50 px, and the
    // cards start at 182 instead of 132.
    const auto cabecalho = [&] {
        const int linha = Titulos->Dispor(32, W - 32) == TFormaCabecalho::SegundaLinha
                              ? ufinanceiropg::kAlturaSegundaLinha
                              : 0;
        CampoBusca->parentWidget()->setGeometry(32, 76 + linha, IW - 52, 38);
        CampoBusca->setGeometry(12, 9, IW - 52 - 24, 22);
        BotaoNovaConta->move(W - 70, 76 + linha);
        RotuloMensagem->setGeometry(32, 120 + linha, IW, 24);
        return ufinanceiropg::kTopoCartoes + linha;
    };
    const int topoCartoes =
        Esqueleto->DisporCabecalho(larguras, ufinanceiropg::kEspacoAposCartoes, h, cabecalho);
    // Round corners are set only after the first activation, because Ativar applies the styles
    // they depend on.
    if (Ativada) {
        DefinirRaio(AbaReceber, 17);
        DefinirRaio(AbaPagar, 17);
        Faixa->AplicarRaios();
    }

    // The forecast and the debtors appear only on the receivables tab and only when they have
    // rows.
    const bool comPrevisao = Aba == 1 && !Previsao.empty();
    const bool comDevedores = Aba == 1 && !Devedores.empty();
    // Lays out the entries' columns for list width LW. Column 0's minimum is what the content
    // width leaves after the fixed columns. With LW = 900 and a content width of 880, the content
    // is 880, the payables sum to 510, and the description's minimum is 370.
    const auto colunasContas = [&](int LW) {
        // The description takes what the supplier, the due date, the state and the value leave
        // (at least 110 px); the bills to receive have no supplier column. A supplier's name runs
        // long ("Hortifrúti Ceasa Central Ltda"): it is shortened with "…" in its 150 px.
        const std::vector<int> fixas =
            Aba == 1 ? std::vector<int>{0, 110, 130, 120} : std::vector<int>{150, 110, 130, 120};
        int somaFixas = 0;
        for (const int f : fixas)
            somaFixas += f;
        // Beside the scroll bar the description takes only what shows.
        const int conteudo = std::min(LW - 4, ListaContas->LarguraConteudo());
        ListaContas->Columns[0]->Regra.Minima = std::max(110, conteudo - somaFixas);
        ListaContas->Columns[0]->Regra.Peso = 1;
        ListaContas->Columns[1]->Regra.Peso = Aba == 1 ? 0 : 1;
        ufinanceiropg::AjustarColunas(ListaContas, LW, fixas);
        // A bill's description names its supplier where it has one (a goods entry reads
        // "NF 90234 · Hortifrúti Ceasa Central Ltda"), so where both are too long for the row the
        // supplier's column shows its name whole first, taking what it lacks from the description
        // down to the description's own 220 px.
        if (Aba == 0 && ListaContas->Columns[1]->Width() > 0) {
            const int falta = -ListaContas->FolgaColuna(1);
            const int passa =
                std::min(falta, ListaContas->Columns[0]->Width() - ufinanceiropg::kDescricaoMinima);
            if (passa > 0) {
                const int fornecedor = ListaContas->Columns[1]->Width() + passa;
                ListaContas->Columns[0]->Regra.Minima -= fornecedor - fixas[0];
                ufinanceiropg::AjustarColunas(ListaContas, LW,
                                              {fornecedor, fixas[1], fixas[2], fixas[3]});
            }
        }
    };
    // With the forecast, the entries start at 60% of the width left after the 16 px gap: IW = 1136
    // gives LW = 1120 * 60 / 100 = 672, leaving 448 px for the forecast.
    int LW = comPrevisao ? (IW - 16) * 60 / 100 : IW;
    if (comPrevisao) {
        // Beside the forecast the bills and the debtors share the width with it as the columns
        // of a row share theirs.
        const auto tentar = [](TListView* l, int largura, const std::vector<int>& fixas) {
            l->resize(largura, l->height());
            ufinanceiropg::AjustarColunas(l, largura, fixas);
            return FolgaDaLista(*l);
        };
        ListaContas->resize(LW, ListaContas->height());
        colunasContas(LW);
        int folga = FolgaDaLista(*ListaContas);
        // With debtors, the smaller slack of the two left lists decides, because they share LW.
        if (comDevedores) folga = std::min(folga, tentar(ListaDevedores, LW, {110, 80, 110, 120}));
        // LW moves by what FolgaEntreListas returns for the left slack against the forecast's
        // slack at the remaining width.
        LW += FolgaEntreListas(folga, tentar(ListaPrevisao, IW - 16 - LW, {70, 120}));
    }
    const int larguraPrevisao = IW - 16 - LW;
    // The lists side by side start below the taller of their hints. Each hint's height is
    // measured once (a wrapped text is laid out for it).
    const int alturaDicaLista = ufinanceiropg::AlturaDica(DicaLista, LW);
    const int alturaDicaPrevisao =
        comPrevisao ? ufinanceiropg::AlturaDica(DicaPrevisao, larguraPrevisao) : 0;
    // Both lists side by side start below the taller of the two hints.
    int alturaDicas = std::max(alturaDicaLista, alturaDicaPrevisao);
    const int alturaDicaDevedores = ufinanceiropg::AlturaDica(DicaDevedores, LW);
    // The bills keep their first rows in view (three, or all of them when fewer), and the
    // debtors below them theirs.
    const auto primeiras = [this](const TListView* l, int linhas) {
        return l->AlturaCabecalho + std::min(Esqueleto->MinimoLinhas, linhas) * l->AlturaLinha;
    };
    const int minimoContas = primeiras(ListaContas, static_cast<int>(Visiveis.size()));
    const int minimoDevedores = primeiras(ListaDevedores, static_cast<int>(Devedores.size()));
    // Below the cards: the list's title and hints, the bills and, with the debtors, their
    // title, hint and first rows. On a short window the cards fold into their summary line
    // first, then the hints go.
    // The debtors' title stands 18 px under the bills and their list 46 px; without the hints
    // (a short window) the title stands right under the bills, so that three debtors stay in
    // view.
    const auto vaoDevedores = [](bool compacta) { return compacta ? 28 : 46; };
    // Gives the height needed below the cards. The compact form leaves out every hint and uses the
    // 28 px gap before the debtors.
    const auto abaixo = [&](bool compacta) {
        const int titulo = 28 + (compacta ? 0 : alturaDicas);
        if (!comDevedores) return titulo + Esqueleto->AlturaMinimaLista();
        return titulo + minimoContas + vaoDevedores(compacta) +
               (compacta ? 0 : alturaDicaDevedores) + minimoDevedores;
    };
    const int espaco = ufinanceiropg::kEspacoAposCartoes;
    // The skeleton gets the room the full layout needs beyond a bare list, so it can fold the
    // cards into their summary line when the window is short.
    const int y = Esqueleto->DisporCartoes(
        32, IW, topoCartoes, espaco + abaixo(false) - Esqueleto->AlturaMinimaLista(), h);
    // Under the summary line the air is the skeleton's; under the cards the header's own.
    const int topo = Faixa->Dobrada() ? y : Faixa->Topo() + Faixa->AlturaAtual() + espaco;
    Esqueleto->DisporFundoCabecalho(W, topo - 4);
    // The page turns compact when the room below the title's top, less the bottom margin, is
    // shorter than the full layout. The hints are then hidden and take no height.
    const bool compacta = h - Esqueleto->MargemInferior - topo < abaixo(false);
    if (compacta) alturaDicas = 0;
    const int topoLista = topo + 28 + alturaDicas;
    // H is the height left for the lists, from their top down to a 24 px bottom margin.
    const int H = h - topoLista - 24;
    // The toggle keeps its 220 px while the title keeps its text beside it.
    const int larguraTitulo =
        QFontMetrics(TituloLista->font()).horizontalAdvance(TituloLista->text());
    // The link keeps 220 px while the title still fits in the rest; otherwise it shrinks to its
    // own text plus 4 px.
    const int larguraLink =
        LW - 220 >= larguraTitulo
            ? 220
            : QFontMetrics(LinkVerPagas->font()).horizontalAdvance(LinkVerPagas->text()) + 4;
    TituloLista->setGeometry(32, topo, LW - larguraLink, 20);
    DicaLista->setGeometry(32, topo + 22, LW, alturaDicaLista);
    DicaLista->setVisible(!compacta);
    LinkVerPagas->setGeometry(32 + LW - larguraLink, topo, larguraLink, 20);
    // Beside the debtors the bills take their rows, at least 124 px and at most half the room,
    // while the debtors keep theirs.
    const int alturaDicaVista = compacta ? 0 : alturaDicaDevedores;
    // With debtors, the entries get 40 px per row plus 44, at least 124, capped by half of H and
    // by what the debtors' minimum leaves, but never below their own minimum. For example, 5
    // entries with H = 600 give min(244, 300, ...).
    const int alturaLista =
        comDevedores
            ? std::max(minimoContas,
                       std::min({std::max(40 * static_cast<int>(Visiveis.size()) + 44, 124), H / 2,
                                 H - vaoDevedores(compacta) - alturaDicaVista - minimoDevedores}))
            : H;
    ListaContas->setGeometry(32, topoLista, LW, std::max(0, alturaLista));
    // The columns are laid out again now that the list has its final geometry.
    colunasContas(LW);

    for (QWidget* w : {static_cast<QWidget*>(TituloPrevisao), static_cast<QWidget*>(DicaPrevisao),
                       static_cast<QWidget*>(ListaPrevisao)})
        w->setVisible(comPrevisao && !(compacta && w == DicaPrevisao));
    if (comPrevisao) {
        const int x = 32 + LW + 16, larg = larguraPrevisao;
        TituloPrevisao->setGeometry(x, topo, larg, 20);
        DicaPrevisao->setGeometry(x, topo + 22, larg, alturaDicaPrevisao);
        ListaPrevisao->setGeometry(x, topoLista, larg, std::max(0, H));
        ufinanceiropg::AjustarColunas(ListaPrevisao, larg, {70, 120});
    }
    for (QWidget* w : {static_cast<QWidget*>(TituloDevedores), static_cast<QWidget*>(DicaDevedores),
                       static_cast<QWidget*>(ListaDevedores)})
        w->setVisible(comDevedores && !(compacta && w == DicaDevedores));
    if (comDevedores) {
        // The debtors start where the entries end: the title 18 px below in full layout or right
        // below in compact, the hint 40 px below, and the list after the gap and the hint, taking
        // the rest of H.
        const int y = topoLista + alturaLista;
        const int alturaDica = alturaDicaVista;
        const int vao = vaoDevedores(compacta);
        TituloDevedores->setGeometry(32, y + vao - 28, LW, 20);
        DicaDevedores->setGeometry(32, y + 40, LW, alturaDica);
        ListaDevedores->setGeometry(32, y + vao + alturaDica, LW,
                                    std::max(0, H - alturaLista - vao - alturaDica));
        ufinanceiropg::AjustarColunas(ListaDevedores, LW, {110, 80, 110, 120});
    }
    Esqueleto->Concluir(false);  // the tabs and the cards took their round corners above
    // The form and the detail fill the drawer's body whenever it is open, since its size can
    // change with the page.
    if (aberto) {
        Formulario->setGeometry(Painel->Corpo->rect());
        Detalhe->setGeometry(Painel->Corpo->rect());
    }
}

// Changing tab closes the drawer, because the entry or form in it belongs to the old tab. The
// supplier fields show only for bills to pay.
void TPaginaFinanceiro::AoClicarAba(int aba) {
    Aba = aba;
    Painel->Fechar();
    PintarAbas();
    RotuloFornecedor->setVisible(Aba == 0);
    ComboFornecedor->setVisible(Aba == 0);
    if (Carregada) Preencher();
}

// Flipping the switch refills the lists right away: it comes only from the link, which shows once
// the page has been filled.
void TPaginaFinanceiro::AlternarVerPagas() {
    VerPagas = !VerPagas;
    Preencher();
}

// A message goes to the form's line while the form is open in the drawer, otherwise to the
// header's line. Red marks an error and green a success. repaint draws it at once instead of
// waiting for the event loop.
void TPaginaFinanceiro::MostrarMensagem(const QString& texto, bool erro) {
    QLabel* alvo =
        Painel->EstaAberto() && !Formulario->isHidden() ? MensagemFormulario : RotuloMensagem;
    alvo->setText(texto);
    ufinanceiropg::PintarRotulo(alvo, erro ? paleta::Vermelho : paleta::Verde);
    alvo->repaint();
}

// Rows outside the debtors list are ignored, and nothing happens when no AoAbrirPessoa handler is
// set.
void TPaginaFinanceiro::AoSelecionarDevedor(int linha) {
    if (linha < 0 || linha >= static_cast<int>(Devedores.size())) return;
    if (AoAbrirPessoa)
        AoAbrirPessoa(Devedores[static_cast<size_t>(linha)].id,
                      Devedores[static_cast<size_t>(linha)].tipo);
}

// Clearing Selecionada and FIdSelecionada keeps a later reload from reopening an old entry's
// detail over the form.
void TPaginaFinanceiro::NovaConta() {
    Selecionada = -1;
    FIdSelecionada.clear();
    CampoDescricao->clear();
    CampoValor->clear();
    CampoVencimento->clear();
    ComboFornecedor->DefinirIndice(0);
    MarcaRecorrenteNova->SetChecked(false);
    RotuloFornecedor->setVisible(Aba == 0);
    ComboFornecedor->setVisible(Aba == 0);
    MensagemFormulario->clear();
    Detalhe->hide();
    Formulario->show();
    Painel->Abrir(Aba == 0 ? QStringLiteral("Nova conta a pagar")
                           : QStringLiteral("Nova conta a receber"));
    // Dispor runs after opening because the drawer changes the width the lists get.
    Dispor();
    CampoDescricao->setFocus();
}

// The checks run in order and stop at the first failure, with its message in the form:
// description, value, due date, then a recurring entry without a due date.
void TPaginaFinanceiro::AdicionarConta() {
    const QString descricao = CampoDescricao->text().trimmed();
    if (descricao.isEmpty()) {
        MostrarMensagem(QStringLiteral("Descreva a conta."), true);
        return;
    }
    double valor = 0;
    // The value must parse, be finite and be above zero, so 0, negative amounts and NaN all fail.
    if (!LerNumero(ParaUtf8(CampoValor->text()), valor) || !std::isfinite(valor) || !(valor > 0)) {
        MostrarMensagem(QStringLiteral("Informe um valor."), true);
        return;
    }
    std::string vencimento;
    if (!LerVencimentoDigitado(CampoVencimento->text(), vencimento)) {
        MostrarMensagem(
            QStringLiteral("Digite o vencimento no formato dd/mm/aaaa (ou deixe em branco)."),
            true);
        return;
    }
    if (MarcaRecorrenteNova->Checked() && vencimento.empty()) {
        MostrarMensagem(QStringLiteral("Conta recorrente precisa do vencimento: é dele que sai o "
                                       "dia de cada mês."),
                        true);
        return;
    }
    const std::string tipo = Aba == 0 ? "pagar" : "receber";
    std::string fornecedor;
    // The supplier is sent only for bills to pay. Combo item 0, or an index past the list, sends
    // an empty id.
    const int k = ComboFornecedor->ItemIndex();
    if (Aba == 0 && k > 0 && k - 1 < static_cast<int>(Fornecedores.size()))
        fornecedor = Fornecedores[static_cast<size_t>(k - 1)].id;
    std::string erro;
    bool ok = false;
    {
        TCursorEspera ampulheta;
        ok = CriarConta(tipo, ParaUtf8(descricao), vencimento, valor, fornecedor,
                        MarcaRecorrenteNova->Checked(), erro);
    }
    if (!ok) {
        MostrarMensagem(ParaQString(erro), true);
        return;
    }
    // After a success the form is cleared for the next entry and the data reloaded. The message
    // comes after the reload, which clears only the header's line.
    CampoDescricao->clear();
    CampoValor->clear();
    CampoVencimento->clear();
    ComboFornecedor->DefinirIndice(0);
    MarcaRecorrenteNova->SetChecked(false);
    Carregar();
    MostrarMensagem(QStringLiteral("Conta adicionada."), false);
    CampoDescricao->setFocus();
}

// Fills the detail for Contas[indice] and opens it. FIdSelecionada lets Carregar find the entry
// again after a reload, and an index outside Contas is ignored.
void TPaginaFinanceiro::MostrarConta(int indice) {
    if (indice < 0 || indice >= static_cast<int>(Contas.size())) return;
    Selecionada = indice;
    const TConta& c = Contas[static_cast<size_t>(indice)];
    FIdSelecionada = c.id;
    LinhasInfo[0]->setText(ParaQString(c.descricao));
    QString linha2 = c.tipo == "pagar" ? QStringLiteral("A pagar") : QStringLiteral("A receber");
    if (!c.fornecedorNome.empty()) linha2 += QStringLiteral(" · ") + ParaQString(c.fornecedorNome);
    LinhasInfo[1]->setText(linha2);
    bool urgente = false;
    const QString situacao = TextoVencimento(c, urgente);
    if (c.pago)
        LinhasInfo[2]->setText(QStringLiteral("Vencimento: ") + FormatarDataIsoBr(c.vencimento) +
                               QStringLiteral("  ·  ") + situacao);
    else if (c.vencimento.empty())
        LinhasInfo[2]->setText(QStringLiteral("Sem vencimento"));
    else
        LinhasInfo[2]->setText(QStringLiteral("Vence em ") + FormatarDataIsoBr(c.vencimento) +
                               QStringLiteral("  ·  ") + situacao);
    LinhasInfo[3]->setText(QStringLiteral("Valor: ") + ufinanceiropg::Reais(c.valor));
    // Travado makes AoMudarRecorrente return without calling the server while the box is set from
    // the data.
    Travado = true;
    MarcaRecorrente->SetChecked(c.recorrente);
    Travado = false;
    // A paid entry offers to return to pending in pale colours, and an unpaid one offers to mark
    // it paid or received in solid blue.
    if (c.pago) {
        BotaoPaga->DefinirLegenda(QStringLiteral("Marcar como pendente"));
        BotaoPaga->CorNormal = CorRGB(paleta::AzulSelecao);
        BotaoPaga->DefinirCorFonte(CorRGB(paleta::Azul));
    } else {
        BotaoPaga->DefinirLegenda(c.tipo == "pagar" ? QStringLiteral("Marcar como paga")
                                                    : QStringLiteral("Marcar como recebida"));
        BotaoPaga->CorNormal = CorRGB(paleta::Azul);
        BotaoPaga->DefinirCorFonte(Qt::white);
    }
    BotaoPaga->CorHover = CalcularCorHover(BotaoPaga->CorNormal);
    // The hover colour is derived again from the new normal colour, and the button shows whichever
    // of the two fits the pointer now.
    BotaoPaga->DefinirCor(BotaoPaga->EmHover ? BotaoPaga->CorHover : BotaoPaga->CorNormal);
    Formulario->hide();
    Detalhe->show();
    Painel->Abrir(QStringLiteral("Conta"));
    Dispor();
}

// Asks the server to flip the paid state of the chosen entry. On success the drawer closes and
// everything reloads; on failure the message shows and nothing changes.
void TPaginaFinanceiro::AlternarPaga() {
    if (!SelecaoValida()) return;
    const TConta c = Contas[static_cast<size_t>(Selecionada)];
    std::string erro;
    bool ok = false;
    {
        TCursorEspera ampulheta;
        ok = MarcarContaPaga(c.id, !c.pago, erro);
    }
    if (!ok) {
        MostrarMensagem(ParaQString(erro), true);
        return;
    }
    Painel->Fechar();
    Carregar();
}

// Runs when the user toggles the recurring box in the detail. Turning it on needs a due date,
// because the monthly day comes from it; without one the box is set back.
void TPaginaFinanceiro::AoMudarRecorrente() {
    if (Travado || !SelecaoValida()) return;
    const TConta c = Contas[static_cast<size_t>(Selecionada)];
    const bool liga = MarcaRecorrente->Checked();
    if (liga && c.vencimento.empty()) {
        MostrarMensagem(
            QStringLiteral("Coloque o vencimento antes: é dele que sai o dia de cada mês."), true);
        Travado = true;
        MarcaRecorrente->SetChecked(false);
        Travado = false;
        return;
    }
    std::string erro;
    bool ok = false;
    {
        TCursorEspera ampulheta;
        ok = MarcarContaRecorrente(c.id, liga, erro);
    }
    if (!ok) {
        MostrarMensagem(ParaQString(erro), true);
        Travado = true;
        // A failed server call puts the box back to its previous state under Travado, so this
        // handler does not run again.
        MarcaRecorrente->SetChecked(!liga);
        Travado = false;
        return;
    }
    // The reload clears the message line, so the confirmation comes after it and stays until
    // the user's next action; a failed reload leaves its own text there instead.
    if (!Carregar()) return;
    MostrarMensagem(liga ? QStringLiteral("Pronto: esta conta nasce de novo todo mês.")
                         : QStringLiteral("Pronto: não gera mais nos próximos meses. As que já "
                                          "existem continuam."),
                    false);
}

// Deletes only after Perguntar confirms; when no Perguntar is set, nothing is deleted.
void TPaginaFinanceiro::ExcluirContaSelecionada() {
    if (!SelecaoValida()) return;
    const TConta c = Contas[static_cast<size_t>(Selecionada)];
    if (!Perguntar || !Perguntar(QStringLiteral("Excluir conta"),
                                 QStringLiteral("Excluir \"") + ParaQString(c.descricao) +
                                     QStringLiteral("\"? Isso não pode ser desfeito."),
                                 QStringLiteral("Excluir"), QStringLiteral("Manter")))
        return;
    std::string erro;
    bool ok = false;
    {
        TCursorEspera ampulheta;
        // The local copy c keeps the id and the description, even though Carregar replaces Contas
        // afterwards.
        ok = ExcluirConta(c.id, erro);
    }
    if (!ok) {
        MostrarMensagem(ParaQString(erro), true);
        return;
    }
    Painel->Fechar();
    Carregar();
}

void TPaginaFinanceiro::resizeEvent(QResizeEvent* evento) {
    TPagina::resizeEvent(evento);
    // The size a page gets as it comes on screen for the first time: the first Ativar, which
    // follows, lays it out (with what its load brings), once.
    if (!Ativada && !isVisible()) return;
    Dispor();
}

// Handles the link, the entries list and the form fields; everything else goes to the base class.
bool TPaginaFinanceiro::eventFilter(QObject* objeto, QEvent* evento) {
    // Every release on the link is consumed, but only the left button flips the paid/open switch.
    if (objeto == LinkVerPagas && evento->type() == QEvent::MouseButtonRelease) {
        if (static_cast<QMouseEvent*>(evento)->button() == Qt::LeftButton) AlternarVerPagas();
        return true;
    }
    // Records the row under the press without consuming it; the list's OnClick compares it with
    // the selected row.
    if (objeto == ListaContas && evento->type() == QEvent::MouseButtonPress)
        FLinhaPressionada =
            ListaContas->LinhaEm(static_cast<QMouseEvent*>(evento)->position().toPoint().y());
    if (evento->type() != QEvent::KeyPress) return TPagina::eventFilter(objeto, evento);
    auto* tecla = static_cast<QKeyEvent*>(evento);
    const int k = tecla->key();
    // Enter moves through the form: description to value, value to due date, and Enter on the due
    // date submits.
    if (k == Qt::Key_Return || k == Qt::Key_Enter) {
        if (objeto == CampoVencimento) {
            AdicionarConta();
            return true;
        }
        if (objeto == CampoDescricao) {
            CampoValor->setFocus();
            return true;
        }
        if (objeto == CampoValor) {
            CampoVencimento->setFocus();
            return true;
        }
    }
    // The value field accepts only ASCII digits, comma and point. Ctrl shortcuts other than copy,
    // paste and cut are swallowed, while backspace and keys with no printable text, such as the
    // arrows, pass through.
    if (objeto == CampoValor) {
        if (tecla->modifiers() & Qt::ControlModifier)
            return !(k == Qt::Key_C || k == Qt::Key_V || k == Qt::Key_X);
        if (k == Qt::Key_Backspace) return false;
        const QString t = tecla->text();
        if (t.isEmpty() || !t.at(0).isPrint()) return false;  // caret movement and the like
        for (QChar ch : t)
            if (!(ch.isDigit() && ch.unicode() < 128) && ch != u',' && ch != u'.') return true;
        return false;
    }
    return TPagina::eventFilter(objeto, evento);
}

}  // namespace ov
