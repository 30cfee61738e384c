/*
 * Shows the quotes page. Carregar fetches the quotes into Orcamentos; Preencher filters them by
 * the search box into Visiveis, which holds positions in Orcamentos, and fills the list under
 * three summary cards. Choosing a row opens the side drawer on the detail panel (print, WhatsApp,
 * cancel). "Novo orçamento" opens the same drawer on the editor, where debounced customer and
 * product searches fill lists, and the chosen products live in the parallel vectors Escolhidos and
 * Quantidades. All layout goes through Dispor, and MostrarMensagem writes to the message label of
 * whichever panel is in view.
 */
#include "purchasing/uorcamentopg.h"

#include "core/uapi.h"
#include "core/uarquivos.h"
#include "core/unumeros.h"
#include "core/utexto.h"
#include "widgets/ubarraperiodo.h"
#include "widgets/ucabecalhopg.h"
#include "widgets/ucontroles.h"
#include "widgets/ucursorespera.h"
#include "widgets/udesenho.h"
#include "widgets/udialogo.h"
#include "widgets/ulistamod.h"
#include "widgets/upaginaperiodo.h"
#include "widgets/upainel.h"
#include "widgets/upainellateral.h"
#include "widgets/upaleta.h"
#include "widgets/uraio.h"

#include <QDesktopServices>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QResizeEvent>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace ov {

namespace uorcamentopg {

// The y where the cards begin; the header lambda in Dispor returns it.
constexpr int kTopoCartoesOrc = 132;
// Under the cards to the list.
constexpr int kEspacoAposCartoesOrc = 22;
// The list ends this far above the page's bottom.
constexpr int kMargemInferiorOrc = 32;
// Narrower than this beside an open drawer, the page keeps its width under the drawer: the
// cards' captions no longer fit.
constexpr int kLarguraMinimaOrc = 640;
// Width of the drawer. The panels' controls sit at x 24 with width 392, which leaves 24 px on each
// side of 440.
constexpr int kLarguraPainelOrc = 440;
// Debounce for the customer and product searches. Each keystroke restarts a single-shot timer, so
// the search runs 250 ms after the last key.
constexpr int kAtrasoBuscaMs = 250;

// Money as "R$ " followed by FormatarMoeda's text.
QString ReaisOrc(double v) {
    return QStringLiteral("R$ ") + ParaQString(FormatarMoeda(v));
}

QLabel* RotuloOrc(QWidget* pai, int x, int y, int largura, int altura, int px, bool negrito,
                  const QColor& cor) {
    return CriarTextoLivre(pai, QRect(x, y, largura, altura), px, negrito, cor, false);
}

TPainel* PainelOrc(QWidget* pai, unsigned cor) {
    auto* p = new TPainel(pai);
    p->DefinirCor(CorRGB(cor));
    return p;
}

// Lists share a 14-px font and have no check marks. The editor's lists pass a header height of 0.
TListView* ListaOrc(QWidget* pai, int cabecalho, int linha,
                    const std::vector<TDefColuna>& colunas) {
    auto* l = new TListView(pai);
    l->AlturaCabecalho = cabecalho;
    l->AlturaLinha = linha;
    l->setFont(FonteKit(14));
    l->PermiteMarcar = false;
    l->Columns.Adicionar(colunas);
    return l;
}

// The frame of a field made by CriarCampo (the edit's parent).
QWidget* Moldura(QLineEdit* campo) {
    // CriarCampo puts the edit inside a frame, so layout code moves the frame and places the edit
    // within it.
    return campo->parentWidget();
}

// A registered customer's document as the other screens show it (12.345.678/0001-90), letters
// of the new CNPJs included; the store keeps only its characters.
QString DocumentoFormatado(const TCli& cliente) {
    return ParaQString(FormatarCpfCnpj(SoDocumento(cliente.cpf_cnpj)));
}

// lido tells whether the trimmed text read as a number; an unread text returns 0, so callers must
// check lido to tell "0" from a non-number.
double LerDesconto(const QString& texto, bool& lido) {
    double v = 0;
    lido = LerNumero(texto.trimmed().toStdString(), v);
    return lido ? v : 0;
}

}  // namespace uorcamentopg

using namespace uorcamentopg;

// ---- pure functions ----

QString FormatarDataBr(TDateTime data) {
    // Zero or negative is "no date", which is what LerDataIsoOrcamento gives for unreadable text,
    // and it shows as a dash.
    if (data <= 0) return QStringLiteral("—");
    return ParaQString(FormatarDataHora(data, "dd/mm/yyyy"));
}

QString TextoValidade(const TOrcamento& o, TDateTime hoje) {
    if (o.expirado) return QStringLiteral("Vencido");
    // Counts whole days with the time of day dropped. Valid until day 12 and seen on day 9 gives
    // 3, shown as "vence em 3d"; a validity day already past still reads "vence hoje" unless
    // expirado is set.
    const long dias = std::lround(std::trunc(o.validoAte) - std::trunc(hoje));
    if (dias <= 0) return QStringLiteral("vence hoje");
    if (dias == 1) return QStringLiteral("vence amanhã");
    return QStringLiteral("vence em ") + QString::number(dias) + QStringLiteral("d");
}

QString FormatarQuantidade(double x) {
    const double inteiro = std::round(x);
    // Within 0.0005 of a whole number it prints as an integer (2.0004 gives "2"). Otherwise it
    // prints up to three decimals with a comma (2.5 gives "2,5").
    if (std::abs(x - inteiro) < 0.0005) return QString::number(static_cast<long long>(inteiro));
    return ParaQString(FormatarNumero(x, "0.###", FormatoVirgula));
}

QString TextoNumeroOrcamento(int numero) {
    char t[24];
    // Padded with leading zeros to at least four digits: 12 gives "0012", while 12345 stays
    // "12345".
    std::snprintf(t, sizeof t, "%.4d", numero);
    return QString::fromLatin1(t);
}

// Returns positions in orcamentos rather than copies; the list rows map back through them.
std::vector<int> FiltrarOrcamentos(const TOrcamentos& orcamentos, const QString& busca) {
    // Case-insensitive substring search; an empty or blank search keeps every quote.
    const QString agulha = busca.trimmed().toLower();
    std::vector<int> r;
    r.reserve(orcamentos.size());
    for (std::size_t i = 0; i < orcamentos.size(); ++i) {
        const TOrcamento& o = orcamentos[i];
        if (!agulha.isEmpty()) {
            // The haystack holds name, document, the plain number and the padded number. For quote
            // 120 it holds "120 0120", so typing either form finds it.
            const QString palheiro =
                (ParaQString(o.clienteNome) + QStringLiteral(" ") + ParaQString(o.clienteCpfCnpj) +
                 QStringLiteral(" ") + QString::number(o.numero) + QStringLiteral(" ") +
                 TextoNumeroOrcamento(o.numero))  // the number as the list shows it: 0120
                    .toLower();
            if (!palheiro.contains(agulha)) continue;
        }
        r.push_back(static_cast<int>(i));
    }
    return r;
}

// Gives "N item(ns) · first item's name", plus ", ..." when there are two or more items. With no
// items it gives only "0 item(ns)".
QString SegundaLinhaOrcamento(const TOrcamento& o) {
    QString t = QString::number(o.itens.size()) + QStringLiteral(" item(ns)");
    if (!o.itens.empty()) t += QStringLiteral(" · ") + ParaQString(o.itens.front().nome);
    if (o.itens.size() >= 2) t += QStringLiteral(", ...");
    return t;
}

QString TotaisOrcamento(const TOrcamento& o) {
    // The discount part appears only for a positive discount; the percent prints through
    // FormatarQuantidade, so 5 shows as "5%".
    if (o.descontoPct > 0)
        return QStringLiteral("Subtotal ") + ReaisOrc(o.subtotal) +
               QStringLiteral("   ·   desconto ") + FormatarQuantidade(o.descontoPct) +
               QStringLiteral("%   ·   Total ") + ReaisOrc(o.total);
    return QStringLiteral("Total ") + ReaisOrc(o.total);
}

// An expired quote counts only as expired; every other quote counts as open and adds its total.
// Sums are kept in whole cents, so 0.10 plus 0.20 adds as 10 plus 20 cents and gives exactly 0.30.
TCartoesOrcamento ContarOrcamentos(const TOrcamentos& orcamentos) {
    TCartoesOrcamento c;
    std::int64_t centavos = 0;
    for (const TOrcamento& o : orcamentos) {
        if (o.expirado) {
            ++c.Vencidos;
        } else {
            ++c.Abertos;
            centavos += ArredondarCentavos(o.total);
        }
    }
    c.ValorAberto = static_cast<double>(centavos) / 100.0;
    return c;
}

// Live editor summary. Here the discount is clamped to 0–100, and an unreadable one counts as 0,
// while SalvarOrcamento refuses such values. For example, 2 at 10.00 and 3 at 5.00 with 10% gives
// 35.00 × 0.9 = 31.50, shown as "2 produto(s), 5 un · Total" with that value.
QString ResumoOrcamento(const TProds& escolhidos, const std::vector<int>& quantidades,
                        const QString& desconto) {
    bool lido = false;
    const double pct = std::clamp(LerDesconto(desconto, lido), 0.0, 100.0);
    double soma = 0;
    long long unidades = 0;
    // Walks only as far as the shorter of the two vectors.
    for (std::size_t i = 0; i < escolhidos.size() && i < quantidades.size(); ++i) {
        soma += quantidades[i] * escolhidos[i].preco;
        unidades += quantidades[i];
    }
    const double total = static_cast<double>(ArredondarCentavos(soma * (1 - pct / 100.0))) / 100.0;
    return QString::number(escolhidos.size()) + QStringLiteral(" produto(s), ") +
           QString::number(unidades) + QStringLiteral(" un  ·  Total ") + ReaisOrc(total);
}

// ---- the page ----

TPaginaOrcamentos::TPaginaOrcamentos(QWidget* pai) : TPagina(pai) {
    DefinirTitulo(QStringLiteral("Orçamentos"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    // Kept as replaceable members. ImprimirOrcamento checks that AbrirArquivo is set before
    // calling it.
    Perguntar = [](const QString& t, const QString& m, const QString& ok, const QString& c) {
        return Confirmar(t, m, ok, c);
    };
    AbrirArquivo = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    MontarCabecalho();
    // The drawer must exist before the skeleton receives its parts, and before MontarDetalhe and
    // MontarEditor parent their panels to its body.
    Painel = new TPainelLateral(this, kLarguraPainelOrc);
    // Every open or close of the drawer lays the page out again.
    Painel->AoMudar = [this](TPainelLateral*) { Dispor(); };
    // Esqueleto is created in MontarCabecalho, so this must come after it.
    Esqueleto->DefinirPartes({.Cabecalho = Cabecalho,
                              .Titulos = Titulos,
                              .Gaveta = Painel,
                              .LarguraMinima = kLarguraMinimaOrc});
    MontarDetalhe();
    MontarEditor();
    // Both drawer panels start hidden; MostrarOrcamento and NovoOrcamento each show one and hide
    // the other.
    Detalhe->hide();
    Editor->hide();
}

void TPaginaOrcamentos::MontarCabecalho() {
    Cabecalho = PainelOrc(this, paleta::Branco);
    Cabecalho->setGeometry(0, 0, 1000, 230);  // as Dispor lays it out under the full cards
    RotuloTitulo = RotuloOrc(Cabecalho, 32, 20, 300, 36, 26, true, Qt::black);
    RotuloTitulo->setText(QStringLiteral("Orçamentos"));
    RotuloSubtitulo =
        RotuloOrc(Cabecalho, 200, 30, 200, 22, 15, false, CorRGB(paleta::TextoLegenda));
    RotuloSubtitulo->setText(QStringLiteral("0 orçamento(s)"));
    CampoBusca = CriarCampo(Cabecalho, 32, 76, 400, false);
    // The search filters only after a successful load; before that, Carregar's own Preencher
    // applies whatever was typed.
    connect(CampoBusca, &QLineEdit::textChanged, this, [this] {
        if (Carregada) Preencher();
    });
    BotaoNovo = CriarBotaoNovo(Cabecalho, 900, 76, 38, QStringLiteral("Novo orçamento"),
                               [this](TPainel*) { NovoOrcamento(); });
    // Titulos places the title, the subtitle and the new button; Dispor calls its Dispor with the
    // visible width.
    Titulos = new TCabecalhoPagina(this, RotuloTitulo, RotuloSubtitulo);
    Titulos->TopoAcoes = 76;
    Titulos->AdicionarAcao(
        {.Controle = BotaoNovo, .Largura = 38, .Espaco = 0, .DeslocamentoY = 0, .Altura = 38});
    // Page-level message line under the search. It takes load errors, and other messages whenever
    // no drawer panel is in view.
    RotuloMensagem = RotuloOrc(Cabecalho, 32, 116, 600, 20, 14, true, CorRGB(paleta::Vermelho));
    TOpcoesFaixaCartoes cartoes;
    cartoes.Topo = kTopoCartoesOrc;
    cartoes.AlturaLegenda = 18;
    cartoes.CorLegenda = CorRGB(paleta::TextoLegenda);
    Faixa = new TFaixaCartoes(
        this, Cabecalho,
        {QStringLiteral("Abertos"), QStringLiteral("Valor em aberto"), QStringLiteral("Vencidos")},
        cartoes);
    // Caches the cards' widgets: 0 is the open count, 1 the open value, 2 the expired count.
    // AtualizarTotais fills them.
    for (std::size_t i = 0; i < 3; ++i) {
        Cartoes[i] = Faixa->Cartao(static_cast<int>(i));
        TitulosCartao[i] = Faixa->Legenda(static_cast<int>(i));
        ValoresCartao[i] = Faixa->Valor(static_cast<int>(i));
    }
    // Beside a drawer that covers the page the customer, the state and the total stay.
    Lista = ListaOrc(this, 50, 56,
                     {{"Cliente", 300, TAlinhamento::Esquerda, 1, 0, 140},
                      {"Nº", 70, TAlinhamento::Direita, 0, 3},
                      {"Criado em", 110, TAlinhamento::Direita, 0, 1},
                      {"Válido até", 110, TAlinhamento::Direita, 0, 2},
                      {"Situação", 110},
                      {"Total", 130, TAlinhamento::Direita}});
    // The customer's name and the items' line under it start where the column's caption does.
    Lista->RecuoPrimeiraColuna = 0;
    // No period bar (nullptr); the skeleton lays out the header, cards and list.
    Esqueleto = new TEsqueletoPeriodo(this, nullptr, *Faixa, *Lista);
    Esqueleto->MargemInferior = kMargemInferiorOrc;
    // The list holds only filtered rows, so a row maps through Visiveis to its position in
    // Orcamentos.
    Lista->OnSelectItem = [this](TCustomListView*, TListItem* item, bool selecionado) {
        if (!selecionado || !item) return;
        const int linha = item->GetIndex();
        if (linha >= 0 && linha < static_cast<int>(Visiveis.size()))
            MostrarOrcamento(Visiveis[static_cast<std::size_t>(linha)]);
    };
    // A click shows the row's quote only when the drawer is closed or shows the editor. With the
    // detail open, a change of row goes through OnSelectItem.
    Lista->OnClick = [this](TCustomListView* l) {
        const int linha = l->ItemIndex();
        if (linha < 0 || linha >= static_cast<int>(Visiveis.size())) return;
        if (!Painel->EstaAberto() || !Editor->isHidden())
            MostrarOrcamento(Visiveis[static_cast<std::size_t>(linha)]);
    };
}

void TPaginaOrcamentos::MontarDetalhe() {
    // Lives in the drawer's body. Its controls start at fixed positions, and DisporDetalhe moves
    // them to fit the drawer's height.
    Detalhe = PainelOrc(Painel->Corpo, paleta::FundoAzul);
    CaixaInfo = PainelOrc(Detalhe, paleta::AzulPalido);
    CaixaInfo->setGeometry(24, 16, 392, 112);
    DefinirRaio(CaixaInfo, 14);
    // Four info lines, the first in bold: customer, document, number with creation date, validity.
    for (std::size_t i = 0; i < 4; ++i)
        LinhasInfo[i] = RotuloOrc(CaixaInfo, 16, 10 + 24 * static_cast<int>(i), 360, 22, 14, i == 0,
                                  CorRGB(paleta::Texto));
    ListaItens = ListaOrc(
        Detalhe, 32, 32,
        {{"Item", 220}, {"Qtd", 60, TAlinhamento::Direita}, {"Total", 100, TAlinhamento::Direita}});
    ListaItens->setGeometry(24, 140, 392, 100);
    RotuloTotais = RotuloOrc(Detalhe, 24, 248, 392, 20, 14, true, Qt::black);
    RotuloTotais->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    RotuloObs = RotuloOrc(Detalhe, 24, 272, 392, 36, 13, false, CorRGB(paleta::TextoLegenda));
    RotuloObs->setWordWrap(true);
    RotuloObs->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The three action buttons are 44 high and 54 apart; DisporDetalhe later stacks them at the
    // drawer's foot.
    BotaoImprimir =
        CriarBotao(Detalhe, 24, 320, 392, 44, QStringLiteral("Imprimir / salvar em PDF"),
                   CorRGB(paleta::Azul), Qt::white, [this](TPainel*) { ImprimirOrcamento(); });
    BotaoZap = CriarBotao(Detalhe, 24, 374, 392, 44, QStringLiteral("Mandar no WhatsApp"),
                          CorRGB(paleta::Azul), Qt::white, [this](TPainel*) { MandarZap(); });
    BotaoCancelar = CriarBotao(Detalhe, 24, 428, 392, 44, QStringLiteral("Cancelar orçamento"),
                               CorRGB(paleta::FundoVermelho), CorRGB(paleta::Vermelho),
                               [this](TPainel*) { CancelarSelecionado(); });
    // Detail message, placed under the buttons once DisporDetalhe runs.
    MensagemDetalhe = RotuloOrc(Detalhe, 24, 480, 392, 40, 13, false, CorRGB(paleta::Vermelho));
    MensagemDetalhe->setWordWrap(true);
    MensagemDetalhe->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void TPaginaOrcamentos::MontarEditor() {
    Editor = PainelOrc(Painel->Corpo, paleta::FundoAzul);
    // The document field holds a whole CNPJ (14 digits, or 18 with its dots) clear of its
    // rounded right end; the name gives it the room, keeping enough for a shop's name such as
    // "Padaria Pão Quente ME".
    CriarRotulo(Editor, 24, 12, 204, QStringLiteral("Cliente"));
    CampoCliente = CriarCampo(Editor, 24, 32, 204, false);
    CriarRotulo(Editor, 240, 12, 176, QStringLiteral("CPF / CNPJ"));
    CampoDocumento = CriarCampo(Editor, 240, 32, 176, false);
    CriarRotulo(Editor, 24, 84, 392, QStringLiteral("Produtos"));
    CampoProduto = CriarCampo(Editor, 24, 104, 392, false);
    // The second column is a counter (ColunaContador 1), whose changes reach DefinirQuantidade
    // through AoMudarContador.
    ListaProdutos = ListaOrc(Editor, 0, 56, {{"Produto", 268}, {"Quantidade", 124}});
    ListaProdutos->ColunaContador = 1;
    ListaProdutos->setGeometry(24, 152, 392, 200);
    FRotulosEditor.Desconto = CriarRotulo(Editor, 24, 360, 120, QStringLiteral("Desconto (%)"));
    CampoDesconto = CriarCampo(Editor, 24, 380, 120, true);
    FRotulosEditor.Validade = CriarRotulo(Editor, 156, 360, 120, QStringLiteral("Validade (dias)"));
    CampoValidade = CriarCampo(Editor, 156, 380, 120, true);
    // Three digits allow at most 999 days; 5 is the default that NovoOrcamento restores.
    CampoValidade->setMaxLength(3);
    CampoValidade->setText(QStringLiteral("5"));
    FRotulosEditor.Obs = CriarRotulo(Editor, 24, 428, 392, QStringLiteral("Observação (opcional)"));
    CampoObs = CriarCampo(Editor, 24, 448, 392, false);
    RotuloResumo = RotuloOrc(Editor, 24, 496, 392, 22, 18, true, Qt::black);
    RotuloResumo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Shares the summary's line on the left, 250 wide, while the summary is right-aligned.
    MensagemEditor = RotuloOrc(Editor, 24, 498, 250, 22, 13, true, CorRGB(paleta::Vermelho));
    BotaoSalvar =
        CriarBotao(Editor, 24, 528, 392, 44, QStringLiteral("Salvar orçamento"),
                   CorRGB(paleta::Azul), Qt::white, [this](TPainel*) { SalvarOrcamento(); });
    // Customer suggestions drop over the fields from y 72, just under the customer field; they are
    // shown only while a search has results.
    Sugestoes = ListaOrc(Editor, 0, 34, {{"Cliente", 204}, {"Documento", 176}});
    Sugestoes->setGeometry(24, 72, 392, 34);
    Sugestoes->hide();

    TimerCliente = new QTimer(this);
    TimerCliente->setSingleShot(true);
    TimerCliente->setInterval(kAtrasoBuscaMs);
    connect(TimerCliente, &QTimer::timeout, this, [this] { BuscarClientesEditor(); });
    TimerProduto = new QTimer(this);
    TimerProduto->setSingleShot(true);
    TimerProduto->setInterval(kAtrasoBuscaMs);
    // The search text is captured when the timer fires. Later pages from scrolling reuse it, so
    // they continue that search even if the field has changed since.
    connect(TimerProduto, &QTimer::timeout, this, [this] {
        TextoBuscaProduto = CampoProduto->text().trimmed().toStdString();
        BuscarProdutosEditor(false);
    });

    connect(CampoCliente, &QLineEdit::textChanged, this, [this] {
        // Preenchendo is set while the code itself writes the field, so that filling neither
        // starts a search nor forgets the chosen customer.
        if (Preenchendo) return;
        // A typed name is a walk-in customer until a suggestion is picked.
        ClienteIdEscolhido.clear();
        TimerCliente->start();
    });
    connect(CampoProduto, &QLineEdit::textChanged, this, [this] {
        if (!Preenchendo) TimerProduto->start();
    });
    connect(CampoDesconto, &QLineEdit::textChanged, this, [this] { AtualizarResumo(); });
    Sugestoes->OnClick = [this](TCustomListView* l) { EscolherCliente(l->ItemIndex()); };
    // Adds the counter's delta to the row's current units and lets DefinirQuantidade clamp the
    // result and store it.
    ListaProdutos->AoMudarContador = [this](TCustomListView*, int linha, int delta) {
        if (linha < 0 || linha >= ListaProdutos->Items.Count()) return;
        DefinirQuantidade(linha, ListaProdutos->Items[linha]->Unidades + delta);
    };
    ListaProdutos->AoRolar = [this](TCustomListView* l) {
        // Fetches the next page when the list scrolls within 6 rows of its end and the last page
        // reported more.
        if (TemMaisProdutos && l->EstaPertoDoFim(6)) BuscarProdutosEditor(true);
    };
    // Restricts typed keys on the two numeric fields; see eventFilter.
    CampoDesconto->installEventFilter(this);
    CampoValidade->installEventFilter(this);
}

bool TPaginaOrcamentos::eventFilter(QObject* objeto, QEvent* evento) {
    if ((objeto == CampoDesconto || objeto == CampoValidade) &&
        evento->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        // Clipboard shortcuts and Backspace pass untouched, so pasted text is not checked here;
        // SalvarOrcamento reads the values.
        if (tecla->matches(QKeySequence::Copy) || tecla->matches(QKeySequence::Paste) ||
            tecla->matches(QKeySequence::Cut) || tecla->key() == Qt::Key_Backspace)
            return false;
        const QString texto = tecla->text();
        // Non-printing keys such as arrows, Tab and Enter pass.
        if (texto.isEmpty() || !texto.at(0).isPrint()) return false;  // arrows, Tab, Enter
        const QChar c = texto.at(0);
        const bool digito = c >= QLatin1Char('0') && c <= QLatin1Char('9');
        const bool separador =
            objeto == CampoDesconto && (c == QLatin1Char(',') || c == QLatin1Char('.'));
        // Returning true swallows the key: both fields accept digits, and the discount also
        // accepts ',' or '.'.
        return !(digito || separador);
    }
    return TPagina::eventFilter(objeto, evento);
}

void TPaginaOrcamentos::resizeEvent(QResizeEvent* evento) {
    TPagina::resizeEvent(evento);
    Dispor();
}

// Styles, hints and the first layout happen once. Loading runs again on each activation until one
// succeeds.
void TPaginaOrcamentos::Ativar() {
    if (!Ativada) {
        Ativada = true;
        ReaplicarEstilos(this);
        DefinirDicaBusca(CampoBusca, QStringLiteral("Buscar por cliente ou número"));
        DefinirDica(CampoCliente, QStringLiteral("Nome do cliente"));
        DefinirDicaBusca(CampoProduto, QStringLiteral("Buscar produto ou código"));
        Dispor();
    }
    if (!Carregada) Carregar();
}

bool TPaginaOrcamentos::FecharPainel() {
    // Hides the suggestion drop-down too, so it cannot stay over the page after the drawer closes.
    Sugestoes->hide();
    return Painel->Fechar();
}

void TPaginaOrcamentos::Carregar() {
    RotuloMensagem->clear();
    TOrcamentos novos;
    std::string erro;
    bool ok = false;
    {
        // The wait cursor covers only the request; its scope ends before the results are drawn.
        TCursorEspera espera;
        ok = ListarOrcamentos(novos, erro);
    }
    if (!ok) {
        // The quotes on screen stay, and their rows still open them.
        MostrarMensagem(QStringLiteral("Não consegui carregar os orçamentos: ") + ParaQString(erro),
                        true);
        return;
    }
    // Replaced only on success, so Selecionado and Visiveis keep pointing into valid data after a
    // failure.
    Orcamentos = std::move(novos);
    Carregada = true;
    Preencher();
    AtualizarTotais();
}

void TPaginaOrcamentos::Preencher() {
    Visiveis = FiltrarOrcamentos(Orcamentos, CampoBusca->text());
    const TDateTime hoje = ObterHojeServidor();
    Lista->Items.BeginUpdate();
    Lista->Items.Clear();
    for (int i : Visiveis) {
        const TOrcamento& o = Orcamentos[static_cast<std::size_t>(i)];
        TListItem* item = Lista->Items.Add();
        item->Caption =
            o.clienteNome.empty() ? QStringLiteral("Sem cliente") : ParaQString(o.clienteNome);
        item->Subtitulo = SegundaLinhaOrcamento(o);
        item->SubItems << TextoNumeroOrcamento(o.numero) << FormatarDataBr(o.criadoEm)
                       << FormatarDataBr(o.validoAte) << TextoValidade(o, hoje)
                       << ReaisOrc(o.total);
        // Colours the situation column: red for expired, green otherwise.
        item->ColunaCor = 4;
        item->CorTexto = o.expirado ? CorRGB(paleta::Vermelho) : CorRGB(paleta::Verde);
    }
    Lista->Items.EndUpdate();
    // The empty-list text tells an empty store apart from a search that matched nothing.
    Lista->DefinirTextoVazio(CampoBusca->text().trimmed().isEmpty()
                                 ? QStringLiteral("Nenhum orçamento ainda.")
                                 : QStringLiteral("Nenhum orçamento com essa busca."));
    // Counts the visible quotes, not all loaded ones.
    RotuloSubtitulo->setText(QString::number(Visiveis.size()) + QStringLiteral(" orçamento(s)"));
    RotuloSubtitulo->adjustSize();
}

void TPaginaOrcamentos::AtualizarTotais() {
    const TCartoesOrcamento c = ContarOrcamentos(Orcamentos);
    ValoresCartao[0]->setText(QString::number(c.Abertos));
    ValoresCartao[1]->setText(ReaisOrc(c.ValorAberto));
    ValoresCartao[2]->setText(QString::number(c.Vencidos));
    DefinirCorTexto(ValoresCartao[2], c.Vencidos >= 1 ? CorRGB(paleta::Vermelho) : Qt::black);
    Faixa->AjustarValores();
    // A value too wide for its card beside the drawer folds the cards into their summary.
    Dispor();
}

void TPaginaOrcamentos::MostrarOrcamento(int indice) {
    // Selecionado is a position in Orcamentos. The detail actions check its range again before
    // using it.
    if (indice < 0 || indice >= static_cast<int>(Orcamentos.size())) return;
    Selecionado = indice;
    const TOrcamento& o = Orcamentos[static_cast<std::size_t>(indice)];
    LinhasInfo[0]->setText(o.clienteNome.empty() ? QStringLiteral("Sem cliente")
                                                 : ParaQString(o.clienteNome));
    LinhasInfo[1]->setText(ParaQString(o.clienteCpfCnpj));
    LinhasInfo[2]->setText(QStringLiteral("Orçamento nº ") + TextoNumeroOrcamento(o.numero) +
                           QStringLiteral("  ·  criado em ") + FormatarDataBr(o.criadoEm));
    LinhasInfo[3]->setText(QStringLiteral("Válido até ") + FormatarDataBr(o.validoAte) +
                           QStringLiteral("  ·  ") + TextoValidade(o, ObterHojeServidor()));
    ListaItens->Items.BeginUpdate();
    ListaItens->Items.Clear();
    for (const TOrcItem& l : o.itens) {
        TListItem* item = ListaItens->Items.Add();
        item->Caption = ParaQString(l.nome);
        item->SubItems << FormatarQuantidade(l.quantidade)
                       << ParaQString(FormatarMoeda(l.quantidade * l.preco));
    }
    ListaItens->Items.EndUpdate();
    RotuloTotais->setText(TotaisOrcamento(o));
    RotuloObs->setText(o.observacao.empty() ? QString()
                                            : QStringLiteral("Obs.: ") + ParaQString(o.observacao));
    MensagemDetalhe->clear();
    // Only a quote tied to a registered customer can go by WhatsApp. Otherwise the button is
    // greyed but still clickable, and MandarZap explains why.
    const bool comCliente = !o.clienteId.empty();
    BotaoZap->DefinirCor(comCliente ? CorRGB(paleta::AzulSelecao) : CorRGB(0xF3F3F3));
    BotaoZap->DefinirCorFonte(comCliente ? CorRGB(paleta::Azul) : QColor(170, 170, 170));
    BotaoZap->update();
    Sugestoes->hide();
    Editor->hide();
    Detalhe->show();
    // The drawer title carries the padded number, e.g. "Orçamento 0012".
    Painel->Abrir(QStringLiteral("Orçamento ") + TextoNumeroOrcamento(o.numero));
    Dispor();
}

void TPaginaOrcamentos::MostrarMensagem(const QString& texto, bool erro) {
    // Picks the label of the panel in view: the editor first, then the detail, otherwise the page
    // line.
    QLabel* alvo = RotuloMensagem;
    if (Painel->EstaAberto() && !Editor->isHidden())
        alvo = MensagemEditor;
    else if (Painel->EstaAberto() && !Detalhe->isHidden())
        alvo = MensagemDetalhe;
    alvo->setText(texto);
    DefinirCorTexto(alvo, erro ? CorRGB(paleta::Vermelho) : CorRGB(paleta::Verde));
    // Painted now, before the request that usually follows; the drawer's buttons make room
    // for its message first.
    if (alvo == MensagemDetalhe) {
        Dispor();
        Detalhe->repaint();
    } else {
        alvo->repaint();
    }
}

void TPaginaOrcamentos::ImprimirOrcamento() {
    if (Selecionado < 0 || Selecionado >= static_cast<int>(Orcamentos.size())) return;
    const TOrcamento o = Orcamentos[static_cast<std::size_t>(Selecionado)];
    std::string html;
    std::string erro;
    bool ok = false;
    {
        TCursorEspera espera;
        MostrarMensagem(QStringLiteral("Montando o orçamento…"), false);
        ok = ObterPaginaOrcamento(o.id, html, erro);
    }
    if (!ok) {
        MostrarMensagem(ParaQString(erro), true);
        return;
    }
    // The page is written to the temporary folder as "orcamento-" plus the padded number, e.g.
    // "orcamento-0012.html". An empty folder path fails with the same message as a failed write.
    const std::string pasta = ObterPastaTemporaria();
    const std::string caminho =
        pasta.empty()
            ? std::string()
            : pasta + "orcamento-" + TextoNumeroOrcamento(o.numero).toStdString() + ".html";
    if (caminho.empty() || !GravarArquivoAtomico(caminho, html)) {
        MostrarMensagem(QStringLiteral("Não consegui gravar o orçamento neste computador."), true);
        return;
    }
    // Opens the local file with the desktop's handler; printing or saving as PDF is then up to the
    // browser.
    if (!AbrirArquivo || !AbrirArquivo(QUrl::fromLocalFile(ParaQString(caminho)))) {
        MostrarMensagem(QStringLiteral("Não achei um navegador para abrir o orçamento."), true);
        return;
    }
    MostrarMensagem(QStringLiteral("Orçamento aberto no navegador: escolha a impressora ou "
                                   "\"Salvar como PDF\"."),
                    false);
}

void TPaginaOrcamentos::MandarZap() {
    if (Selecionado < 0 || Selecionado >= static_cast<int>(Orcamentos.size())) return;
    const TOrcamento o = Orcamentos[static_cast<std::size_t>(Selecionado)];
    // Checked before asking, so a quote without a registered customer never reaches the
    // confirmation.
    if (o.clienteId.empty()) {
        MostrarMensagem(QStringLiteral("Este orçamento não tem cliente cadastrado: sem telefone "
                                       "para enviar."),
                        true);
        return;
    }
    // "Voltar" or closing the question leaves without calling the server.
    if (!Perguntar(QStringLiteral("Mandar no WhatsApp"),
                   QStringLiteral("Mandar o orçamento nº ") + TextoNumeroOrcamento(o.numero) +
                       QStringLiteral(" para ") + ParaQString(o.clienteNome) +
                       QStringLiteral(" pelo WhatsApp da loja?"),
                   QStringLiteral("Mandar"), QStringLiteral("Voltar")))
        return;
    std::string erro;
    bool ok = false;
    {
        TCursorEspera espera;
        MostrarMensagem(QStringLiteral("Enviando…"), false);
        ok = EnviarOrcamentoZap(o.id, erro);
    }
    if (ok)
        MostrarMensagem(QStringLiteral("Orçamento enviado pelo WhatsApp."), false);
    else
        MostrarMensagem(ParaQString(erro), true);
}

void TPaginaOrcamentos::CancelarSelecionado() {
    if (Selecionado < 0 || Selecionado >= static_cast<int>(Orcamentos.size())) return;
    const TOrcamento o = Orcamentos[static_cast<std::size_t>(Selecionado)];
    if (!Perguntar(QStringLiteral("Cancelar orçamento"),
                   QStringLiteral("Cancelar o orçamento nº ") + TextoNumeroOrcamento(o.numero) +
                       QStringLiteral("? Ele some da lista de abertos."),
                   QStringLiteral("Cancelar orçamento"), QStringLiteral("Manter")))
        return;
    std::string erro;
    bool ok = false;
    {
        TCursorEspera espera;
        ok = CancelarOrcamento(o.id, erro);
    }
    if (!ok) {
        MostrarMensagem(ParaQString(erro), true);
        return;
    }
    // After a cancel, the drawer closes and the list and cards reload from the source.
    Painel->Fechar();
    Carregar();
}

// ---- the editor ----

void TPaginaOrcamentos::NovoOrcamento() {
    ClienteIdEscolhido.clear();
    // The fields are cleared under Preenchendo so they start no searches. Stopping the timers
    // drops any search still pending from before.
    Preenchendo = true;
    CampoCliente->clear();
    CampoDocumento->clear();
    CampoProduto->clear();
    CampoDesconto->clear();
    CampoObs->clear();
    CampoValidade->setText(QStringLiteral("5"));
    Preenchendo = false;
    TimerCliente->stop();
    TimerProduto->stop();
    Escolhidos.clear();
    Quantidades.clear();
    TextoBuscaProduto.clear();
    MensagemEditor->clear();
    Sugestoes->hide();
    Detalhe->hide();
    Editor->show();
    Painel->Abrir(QStringLiteral("Novo orçamento"));
    Dispor();
    // Loads the first page of products for an empty search text, since TextoBuscaProduto was just
    // cleared.
    BuscarProdutosEditor(false);
    AtualizarResumo();
    CampoCliente->setFocus();
}

void TPaginaOrcamentos::BuscarClientesEditor() {
    TimerCliente->stop();
    const std::string texto = CampoCliente->text().trimmed().toStdString();
    // Fewer than two characters, counted as QString characters, hides the suggestions without
    // searching.
    if (QString::fromStdString(texto).size() < 2) {
        Sugestoes->hide();
        return;
    }
    TClis achados;
    bool temMais = false;
    std::string erro;
    // Only the first page is asked for, and temMais is not used. A failed search hides the
    // suggestions without a message.
    if (!BuscarClientes(texto, 0, achados, temMais, erro)) {
        Sugestoes->hide();
        return;
    }
    ClientesAchados = std::move(achados);
    Sugestoes->Items.BeginUpdate();
    Sugestoes->Items.Clear();
    for (const TCli& c : ClientesAchados) {
        TListItem* item = Sugestoes->Items.Add();
        item->Caption = ParaQString(c.nome);
        item->SubItems << uorcamentopg::DocumentoFormatado(c);
    }
    Sugestoes->Items.EndUpdate();
    if (ClientesAchados.empty()) {
        Sugestoes->hide();
        return;
    }
    // The height grows 34 px per customer and stops at 190: three customers give 102 px, seven
    // give 190.
    Sugestoes->setGeometry(24, 72, 392,
                           std::min(34 * static_cast<int>(ClientesAchados.size()), 190));
    Sugestoes->show();
    Sugestoes->raise();
}

void TPaginaOrcamentos::EscolherCliente(int linha) {
    if (linha < 0 || linha >= static_cast<int>(ClientesAchados.size())) return;
    const TCli& c = ClientesAchados[static_cast<std::size_t>(linha)];
    // Under Preenchendo the setText below neither clears ClienteIdEscolhido nor restarts the
    // customer search.
    Preenchendo = true;
    ClienteIdEscolhido = c.id;
    CampoCliente->setText(ParaQString(c.nome));
    CampoDocumento->setText(uorcamentopg::DocumentoFormatado(c));
    Preenchendo = false;
    Sugestoes->hide();
    CampoProduto->setFocus();
}

void TPaginaOrcamentos::BuscarProdutosEditor(bool proxima) {
    // A next page appends after the products already loaded. Otherwise the list and
    // ProdutosAchados are rebuilt from the start.
    const int inicio = proxima ? static_cast<int>(ProdutosAchados.size()) : 0;
    TProds achados;
    bool temMais = false;
    std::string erro;
    // On failure the list stays as it was, and the message goes straight to the editor's label.
    if (!BuscarProdutos(TextoBuscaProduto, inicio, achados, temMais, erro)) {
        MensagemEditor->setText(QStringLiteral("Não consegui buscar os produtos: ") +
                                ParaQString(erro));
        DefinirCorTexto(MensagemEditor, CorRGB(paleta::Vermelho));
        return;
    }
    TemMaisProdutos = temMais;
    ListaProdutos->Items.BeginUpdate();
    if (!proxima) {
        ListaProdutos->Items.Clear();
        ProdutosAchados.clear();
    }
    for (TProd& p : achados) {
        TListItem* item = ListaProdutos->Items.Add();
        item->Caption = ParaQString(p.nome);
        item->Subtitulo =
            ReaisOrc(p.preco) + QStringLiteral(" · ") + ParaQString(p.unidade_comercial);
        item->Unidades = 0;
        // Escolhidos outlives searches, so each row shows the quantity already chosen for that
        // product, even in a new search.
        for (std::size_t i = 0; i < Escolhidos.size(); ++i)
            if (Escolhidos[i].id == p.id) item->Unidades = Quantidades[i];
        ProdutosAchados.push_back(std::move(p));
    }
    ListaProdutos->Items.EndUpdate();
}

void TPaginaOrcamentos::DefinirQuantidade(int linha, int quantidade) {
    if (linha < 0 || linha >= static_cast<int>(ProdutosAchados.size())) return;
    const TProd& p = ProdutosAchados[static_cast<std::size_t>(linha)];
    // Clamped to 0–9999: 9998 plus 5 gives 9999. Zero removes the product from the choice.
    quantidade = std::clamp(quantidade, 0, 9999);
    // Escolhidos and Quantidades are parallel, the same position for the same product, so they are
    // always changed together.
    auto it = std::find_if(Escolhidos.begin(), Escolhidos.end(),
                           [&](const TProd& e) { return e.id == p.id; });
    if (it != Escolhidos.end()) {
        const auto i = static_cast<std::size_t>(it - Escolhidos.begin());
        if (quantidade > 0) {
            Quantidades[i] = quantidade;
        } else {
            Escolhidos.erase(it);
            Quantidades.erase(Quantidades.begin() + static_cast<std::ptrdiff_t>(i));
        }
    } else if (quantidade > 0) {
        // A copy is kept, so the choice survives later searches that rebuild ProdutosAchados.
        Escolhidos.push_back(p);
        Quantidades.push_back(quantidade);
    }
    ListaProdutos->Items[linha]->Unidades = quantidade;
    ListaProdutos->update();
    MensagemEditor->clear();
    AtualizarResumo();
}

void TPaginaOrcamentos::AtualizarResumo() {
    RotuloResumo->setText(ResumoOrcamento(Escolhidos, Quantidades, CampoDesconto->text()));
}

void TPaginaOrcamentos::SalvarOrcamento() {
    if (Escolhidos.empty()) {
        MostrarMensagem(QStringLiteral("Escolha pelo menos um produto (use o + ao lado dele)."),
                        true);
        return;
    }
    bool lido = false;
    const double pct = LerDesconto(CampoDesconto->text(), lido);
    if (!lido) {
        MostrarMensagem(QStringLiteral("Desconto inválido."), true);
        return;
    }
    // The summary clamps the discount, but saving refuses an out-of-range value instead.
    if (pct < 0 || pct > 100) {
        MostrarMensagem(QStringLiteral("O desconto fica entre 0 e 100%."), true);
        return;
    }
    bool numero = false;
    int dias = CampoValidade->text().trimmed().toInt(&numero);
    // A missing, non-numeric or below-1 validity becomes 5 days without a message.
    if (!numero || dias < 1) dias = 5;
    TOrcItens itens;
    itens.reserve(Escolhidos.size());
    for (std::size_t i = 0; i < Escolhidos.size(); ++i)
        itens.push_back({Escolhidos[i].id, Escolhidos[i].nome, Escolhidos[i].preco,
                         static_cast<double>(Quantidades[i])});
    int novoNumero = 0;
    std::string erro;
    bool ok = false;
    {
        TCursorEspera espera;
        MostrarMensagem(QStringLiteral("Salvando…"), false);
        // An empty ClienteIdEscolhido means a walk-in customer, with the name and document as
        // typed.
        ok = CriarOrcamento(ClienteIdEscolhido, CampoCliente->text().trimmed().toStdString(),
                            CampoDocumento->text().trimmed().toStdString(), pct, dias,
                            CampoObs->text().trimmed().toStdString(), itens, novoNumero, erro);
    }
    if (!ok) {
        MostrarMensagem(ParaQString(erro), true);
        return;
    }
    // Reloads, then looks up the new quote by its number. If it is not found there (failed reload,
    // number 0 or absent), the drawer just closes.
    Carregar();
    for (std::size_t i = 0; i < Orcamentos.size(); ++i) {
        if (Orcamentos[i].numero != novoNumero) continue;
        MostrarOrcamento(static_cast<int>(i));
        // Set after MostrarOrcamento, because that call clears the detail message.
        MensagemDetalhe->setText(QStringLiteral("Orçamento nº ") +
                                 TextoNumeroOrcamento(novoNumero) + QStringLiteral(" salvo."));
        DefinirCorTexto(MensagemDetalhe, CorRGB(paleta::Verde));
        Dispor();
        return;
    }
    Painel->Fechar();
}

void TPaginaOrcamentos::Dispor() {
    // Below 700 px wide nothing is laid out, and the previous geometry stays.
    if (width() < 700) return;
    const int h = height();
    // Beside the open drawer while that leaves the page its minimum; otherwise the drawer
    // covers the page's right part and everything keeps to the part that shows.
    const TLargurasPeriodo larguras = Esqueleto->Medir(width());
    const int W = larguras.Visivel;
    // Inner width, with a 32-px margin on each side.
    const int IW = W - 64;
    TEsqueletoPeriodo::DisporSubtitulo(RotuloTitulo, RotuloSubtitulo);
    const auto cabecalho = [&] {
        // The search ends by "+".
        Titulos->Dispor(32, W - 32);
        // The search frame stops 52 px short, leaving room for the 38-px "+" button and a gap.
        Moldura(CampoBusca)->setGeometry(32, 76, IW - 52, 38);
        // The edit sits 12 px in and 9 px down inside its 38-px frame.
        CampoBusca->setGeometry(12, 9, IW - 52 - 24, 22);
        RotuloMensagem->setGeometry(32, 116, IW, 20);
        return kTopoCartoesOrc;
    };
    const int topoCartoes =
        Esqueleto->DisporCabecalho(larguras, kEspacoAposCartoesOrc, h, cabecalho);
    const int topo = Esqueleto->DisporCartoes(32, IW, topoCartoes, kEspacoAposCartoesOrc, h);
    // The header's background reaches 8 px above the top of the list.
    Esqueleto->DisporFundoCabecalho(W, topo - 8);
    Esqueleto->DisporLista(32, topo, IW, h);
    Lista->AjustarColunasAoLadoDaBarra(IW - 4);

    Esqueleto->Concluir(Ativada);
    if (Painel->EstaAberto()) {
        const QRect corpo = Painel->Corpo->rect();
        Detalhe->setGeometry(corpo);
        Editor->setGeometry(corpo);
        // The panels always take the body's size, but their controls are moved only when it is
        // taller than 420 px; a shorter body keeps the last positions.
        if (corpo.height() > 420) {
            DisporDetalhe(corpo.height());
            DisporEditor(corpo.height());
        }
    }
    if (Ativada) {
        // Once styles are applied, the buttons become pills with a radius of half their height.
        for (TBotaoHover* b : {BotaoImprimir, BotaoZap, BotaoCancelar, BotaoSalvar})
            AplicarRaio(b, b->height() / 2);
    }
}

void TPaginaOrcamentos::DisporDetalhe(int H) {
    // The buttons stand at the foot of the drawer; a message, while there is one, takes the
    // room under them and lifts them.
    const int base = MensagemDetalhe->text().isEmpty() ? H - 16 : H - 62;
    // The buttons are 54 apart (44 high plus 10), and the bottom edge of the last one sits at the
    // base.
    BotaoImprimir->move(24, base - 152);
    BotaoZap->move(24, base - 98);
    BotaoCancelar->move(24, base - 44);
    MensagemDetalhe->setGeometry(24, H - 54, 392, 40);
    // The items take whole rows of what the total, the note (when there is one) and the
    // buttons leave, at least one, and no more rows than there are items.
    const int cabecalho = ListaItens->AlturaCabecalho;
    const int linha = ListaItens->AlturaLinha;
    const int reservaObs = RotuloObs->text().isEmpty() ? 0 : 36;
    // Room for item rows runs from y 140 to 12 px above the print button, minus the 28-px total
    // line, the note's 36 px and the header. At H 600 with no message or note, the print button is
    // at 432, so 432 − 12 − 28 − 140 − 32 = 220, which gives 6 rows of 32.
    const int livre = BotaoImprimir->y() - 12 - reservaObs - 28 - 140 - cabecalho;
    // At least one row even with no items, and never more rows than items: two items give two
    // rows, 96 px in all.
    const int linhas = std::clamp(livre / linha, 1, std::max(ListaItens->Items.Count(), 1));
    const int alturaItens = cabecalho + linhas * linha;
    ListaItens->setGeometry(24, 140, 392, alturaItens);
    RotuloTotais->move(24, 140 + alturaItens + 8);
    RotuloObs->move(24, RotuloTotais->y() + 24);
}

void TPaginaOrcamentos::DisporEditor(int H) {
    // Puts a caption, then its field's 38-px frame 20 px lower, then the edit inside the frame.
    const auto campo = [](QLabel* rotulo, QLineEdit* edit, int x, int y, int largura) {
        rotulo->setGeometry(x, y, largura, rotulo->height());
        Moldura(edit)->setGeometry(x, y + 20, largura, 38);
        edit->setGeometry(12, 9, largura - 24, 22);
    };
    // The products keep three rows in view: in a short drawer (a 600-px window) the note
    // leaves its own row for the one of the discount and the validity, which narrow for it.
    const bool obsAoLado = H - 392 < 3 * ListaProdutos->AlturaLinha;
    // The list is as tall as the whole rows it shows (it draws no part of a row): what a part
    // row would take goes under the button instead of leaving a white strip in the list.
    const int linha = ListaProdutos->AlturaLinha;
    // At H 600 with the note on its own row: 600 − 216 − 8 − 152 = 224, so 4 rows of 56 and v =
    // 384. At H 500 the note moves beside the fields: 192 gives 3 rows and v = 328.
    const int linhas = std::max((obsAoLado ? H - 148 : H - 216) - 8 - 152, 0) / linha;
    const int v = 152 + linhas * linha + 8;
    ListaProdutos->setGeometry(24, 152, 392, linhas * linha);
    if (obsAoLado) {
        campo(FRotulosEditor.Desconto, CampoDesconto, 24, v, 100);
        campo(FRotulosEditor.Validade, CampoValidade, 136, v, 100);
        campo(FRotulosEditor.Obs, CampoObs, 248, v, 168);
    } else {
        campo(FRotulosEditor.Desconto, CampoDesconto, 24, v, 120);
        campo(FRotulosEditor.Validade, CampoValidade, 156, v, 120);
        campo(FRotulosEditor.Obs, CampoObs, 24, v + 68, 392);
    }
    const int resumo = obsAoLado ? v + 68 : v + 136;
    RotuloResumo->move(24, resumo);
    // The message sits on the summary's line, 2 px lower, at its left.
    MensagemEditor->move(24, resumo + 2);
    // The save button follows 32 px under the summary line.
    BotaoSalvar->move(24, resumo + 32);
}

void TPaginaOrcamentos::MostrarCenaDemo(int cena) {
    if (cena == 1) {
        // Scene 1 selects the first row, and OnSelectItem opens its detail.
        if (Lista->Items.Count() > 0) Lista->SetItemIndex(0);
    } else if (cena == 2) {
        NovoOrcamento();
        // Quantities are set only when at least three products came back: 20 of the first, 15 of
        // the second.
        if (ProdutosAchados.size() >= 3) {
            DefinirQuantidade(0, 20);
            DefinirQuantidade(1, 15);
        }
        // A customer of the shop, typed and picked as a person would.
        Preenchendo = true;
        CampoCliente->setText(QStringLiteral("Padaria Pão Quente"));
        Preenchendo = false;
        // Searches at once instead of waiting for the timer, and picks the first customer found,
        // if any.
        BuscarClientesEditor();
        if (!ClientesAchados.empty()) EscolherCliente(0);
        CampoDesconto->setText(QStringLiteral("5"));
        AtualizarResumo();
    }
}

}  // namespace ov
