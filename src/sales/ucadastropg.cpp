/*
 * Runs a search-list-and-edit page for records: a white header with title, count, search box and
 * "+" button, a card-style list of results, and a side drawer holding a scrolling form with a
 * message line and "Salvar", over which a timeline panel can be laid. Typing restarts a 350 ms
 * timer whose timeout runs a fresh search, and scrolling near the list's end appends the next page
 * from the running offset. The flag Ocupado keeps selection and scroll callbacks quiet while rows
 * are rebuilt or the selection is put back. Relayout sizes everything beside the drawer and, with
 * the drawer open, lays the form out above its message and button. One event filter handles the
 * search box's Enter and Down keys, Enter walking the form's field order, and the characters
 * allowed in number fields.
 */
#include "sales/ucadastropg.h"

#include "core/uapi.h"
#include "core/utexto.h"
#include "sales/ulinhacli.h"
#include "widgets/ubarrarolagem.h"
#include "widgets/ucabecalhopg.h"
#include "widgets/ucontroles.h"
#include "widgets/udesenho.h"
#include "widgets/udialogo.h"
#include "widgets/ulistamod.h"
#include "widgets/upainellateral.h"
#include "widgets/upaleta.h"
#include "widgets/uraio.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

namespace ov {

namespace ucadastropg {

// Relayout starts the list 8 px under this height.
constexpr int kAlturaCabecalho = 144;
// How close to the list's end, in rows, a scroll or relayout must come before the next page is
// fetched.
constexpr int kLinhasPerto = 12;
constexpr int kTopoBusca = 76;  // the row of the search box and "+"
// The "+" is a square: this is both its width and its height in the header's action row.
constexpr int kLadoNovo = 38;
// Narrower than this beside the open drawer, the page keeps its width under the drawer: the
// search box with its hint whole ("Buscar por nome, CPF/CNPJ ou celular"), "+" and a list of
// the name with the amount owed no longer fit side by side. Beside the expanded side menu of
// a 1024-px window the page has less: the window folds the menu while the drawer is open.
constexpr int kLarguraMinima = 420;
// The timeline's events are long lines: while it covers the form, the drawer grows up to this
// on a window wider than the reference (the form keeps the drawer's own width).
constexpr int kLarguraMaximaLinha = 800;
// Below the field area: 6 px, the message line (while it speaks), 6 px, "Salvar" (40 px) and
// 6 px to the drawer's bottom.
constexpr int kRodapeFormulario = 52;
// Room under the form's lowest control.
constexpr int kMargemFormulario = 8;

// The characters a key may type into a number field: the allowed printable ones, and every
// control character (copy, paste, cut and backspace among them).
bool TeclaPermitida(const QString& texto, bool decimal) {
    // Text empty (a key that types nothing) passes. Example: "1,5" passes in a decimal field; in a
    // cents field the comma makes it fail and the key is swallowed.
    for (const QChar c : texto) {
        if (c.unicode() < 32) continue;
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) continue;
        if (decimal && (c == QLatin1Char(',') || c == QLatin1Char('.'))) continue;
        return false;
    }
    return true;
}

}  // namespace ucadastropg

// Drops either form of the "R$" prefix with its separator (3 or 4 bytes); any other text comes
// back unchanged, so "12,50" stays "12,50".
std::string ReaisSemPrefixo(const std::string& texto) {
    if (texto.starts_with("R$ ")) return texto.substr(3);
    if (texto.starts_with("R$\xC2\xA0")) return texto.substr(4);
    return texto;
}

QString MascararCentavos(const QString& texto) {
    std::string digitos = SoDigitos(ParaUtf8(texto));
    // Leading zeros go, but the loop stops one short, so "000" keeps one "0" and becomes zero
    // cents rather than empty.
    size_t zeros = 0;
    while (zeros + 1 < digitos.size() && digitos[zeros] == '0')
        ++zeros;
    digitos.erase(0, zeros);
    // At most 11 digits are kept (the first ones), which keeps std::stoll far from overflow.
    if (digitos.size() > 11) digitos.resize(11);
    if (digitos.empty()) return {};
    const double centavos = static_cast<double>(std::stoll(digitos));
    return ParaQString(ReaisSemPrefixo(FormatarReais(centavos / 100.0)));
}

std::vector<TDefColuna> DeclararColunasCadastro(const TColunasCadastro& c) {
    // Every column is declared unshrinkable; the rest of each definition comes from its
    // TColunaCadastro.
    auto coluna = [](const TColunaCadastro& d, TAlinhamento alinhamento, int saida) {
        return TDefColuna{d.Titulo, d.Largura, alinhamento,       d.Peso,
                          saida,    d.Minima,  /*Encolhe=*/false, d.TituloNumaLinha};
    };
    constexpr auto E = TAlinhamento::Esquerda;
    // Order matters: name, identity, contact, status, amount (right-aligned) and registration date
    // (centred).
    return {coluna(c.Nome, E, 0),
            coluna(c.Identidade, E, 3),
            coluna(c.Contato, E, 4),
            coluna(c.Situacao, E, 2),
            coluna(c.Valor, TAlinhamento::Direita, 0),
            coluna(c.Cadastro, TAlinhamento::Centro, 1)};
}

QString DataCadastroBr(const std::string& criadoEm) {
    // Takes characters 8-9, 5-6 and 0-3 and joins them with "/"; text shorter than 10 gives an
    // empty date, and the separators are not checked.
    if (criadoEm.size() < 10) return {};
    return ParaQString(criadoEm.substr(8, 2) + "/" + criadoEm.substr(5, 2) + "/" +
                       criadoEm.substr(0, 4));
}

TPaginaCadastro::TPaginaCadastro(QWidget* pai, const TModeloCadastro& modelo)
    : TPagina(pai), FModelo(modelo) {
    DefinirTitulo(modelo.Titulo);
    // The default question is the kit's confirmation dialog; PodeDescartar only calls Perguntar,
    // so it can be replaced.
    Perguntar = [](const QString& t, const QString& m, const QString& ok, const QString& c) {
        return Confirmar(t, m, ok, c);
    };
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);

    Cabecalho = new TPainel(this);
    Cabecalho->DefinirCor(Qt::white);
    // At least 700 wide until the first resize, which sets the header to the page's width.
    Cabecalho->setGeometry(0, 0, std::max(width(), 700), ucadastropg::kAlturaCabecalho);
    RotuloTitulo = CriarTextoLivre(Cabecalho, 26, true, CorRGB(0x000000), false);
    RotuloTitulo->setGeometry(32, 22, 240, 36);
    RotuloTitulo->setText(modelo.Titulo);
    RotuloContagem = CriarTextoLivre(Cabecalho, 15, false, CorRGB(paleta::TextoLegenda), false);
    RotuloContagem->setGeometry(modelo.EsquerdaContagem, 30, 260, 22);
    CampoBusca = CriarCampo(Cabecalho, 32, ucadastropg::kTopoBusca, 520, false);
    CampoBusca->parentWidget()->setObjectName(QStringLiteral("ovAnelBusca"));
    // The ring around the search box and the box itself share the same pale blue, so they read as
    // one rounded field.
    if (auto* anel = qobject_cast<TPainel*>(CampoBusca->parentWidget()))
        anel->DefinirCor(CorRGB(paleta::AzulPalido));
    DefinirCorEdit(CampoBusca, CorRGB(paleta::AzulPalido));
    AjustarFonteCampo(CampoBusca, 14);
    // Keys in the search box are decided by TeclaBusca through eventFilter.
    CampoBusca->installEventFilter(this);
    BotaoNovo = CriarBotaoNovo(Cabecalho, 570, ucadastropg::kTopoBusca, ucadastropg::kLadoNovo,
                               modelo.LegendaNovo, [this](TPainel*) { Criar(); });
    RotuloMensagem = CriarTextoLivre(Cabecalho, 14, true, CorRGB(paleta::Vermelho), false);
    RotuloMensagem->setGeometry(32, modelo.TopoMensagem, 700, modelo.AlturaMensagem);
    // "+" stands on the row below the title, at the right; the search box fills the rest.
    Titulos = new TCabecalhoPagina(this, RotuloTitulo, RotuloContagem);
    // Both tops set to the search row put "+" on that row, at the right; Relayout then fits the
    // search box to where the actions begin.
    Titulos->TopoAcoes = ucadastropg::kTopoBusca;
    Titulos->TopoSegundaLinha = ucadastropg::kTopoBusca;
    Titulos->AdicionarAcao({.Controle = BotaoNovo,
                            .Largura = ucadastropg::kLadoNovo,
                            .Espaco = 0,
                            .DeslocamentoY = 0,
                            .Altura = ucadastropg::kLadoNovo});

    Lista = new TListView(this);
    Lista->setGeometry(32, 140, 700, 400);
    Lista->AlturaCabecalho = 50;
    Lista->EstiloCartao = true;
    Lista->RealceNoCartao = true;
    Lista->PermiteMarcar = false;
    Lista->setFont(FonteKit(15));
    Lista->Columns.Adicionar(DeclararColunasCadastro(modelo.Colunas));
    // Only a row becoming selected opens it; deselection is ignored.
    Lista->OnSelectItem = [this](TCustomListView*, TListItem* item, bool selecionado) {
        if (selecionado && item) AoSelecionarLinha(item->GetIndex());
    };
    Lista->OnClick = [this](TCustomListView*) { AoClicarLista(); };
    Lista->AoRolar = [this](TCustomListView*) { ConferirProximaPagina(); };
    // The row's Tag is handed to CorDaLinha, and the list's colour is replaced only when that
    // returns true.
    Lista->OnCustomDrawItem = [this](TCustomListView*, TListItem* item, int, bool&, QColor& cor) {
        QColor propria;
        if (item && CorDaLinha(static_cast<int>(item->Tag), propria)) cor = propria;
    };

    Painel = new TPainelLateral(this, 440);
    // Closing the drawer asks about unsaved changes first; any change of the drawer re-lays the
    // page out.
    Painel->PodeFechar = [this](TPainelLateral*) { return PodeDescartar(); };
    Painel->AoMudar = [this](TPainelLateral*) { Relayout(); };

    QWidget* corpo = Painel->Corpo;
    RolagemFormulario = new QScrollArea(corpo);
    RolagemFormulario->setFrameShape(QFrame::NoFrame);
    RolagemFormulario->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    RolagemFormulario->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);  // the kit's bar
    // The form is not stretched by the area: DisporFormulario sizes it to its content.
    RolagemFormulario->setWidgetResizable(false);
    // Tab goes from field to field; the area itself never takes the focus.
    RolagemFormulario->setFocusPolicy(Qt::NoFocus);
    RolagemFormulario->viewport()->setAutoFillBackground(false);  // the body's colour shows
    Formulario = new QWidget();
    RolagemFormulario->setWidget(Formulario);
    BarraFormulario = new TBarraRolagem(corpo, RolagemFormulario);
    MensagemFormulario =
        CriarTextoLivre(corpo, QRect(24, 500, 392, modelo.AlturaMensagemFormulario), 14, true);
    BotaoSalvar = CriarBotao(corpo, 24, 580, 392, 40, QStringLiteral("Salvar"),
                             CorRGB(paleta::Azul), Qt::white, [this](TPainel*) { Salvar(); });
    PainelLinha = new TPainelLinhaCli(corpo);
    // The timeline opening or closing hides or shows the form and changes how wide the drawer may
    // grow.
    PainelLinha->AoMudar = [this](bool aberto) { CobrirFormulario(aberto); };
    // A field that takes the focus (by Tab, Enter or the page) scrolls into view.
    QObject::connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* agora) {
        if (agora && Formulario->isAncestorOf(agora))
            MostrarNaRolagemInteira(RolagemFormulario, agora, 12);
    });

    Temporizador = new QTimer(this);
    Temporizador->setInterval(350);
    Temporizador->setSingleShot(false);
    // Each keystroke restarts the wait, so typing several letters quickly runs one search 350 ms
    // after the last one.
    QObject::connect(CampoBusca, &QLineEdit::textChanged, this, [this] {
        Temporizador->stop();
        Temporizador->start();
    });
    QObject::connect(Temporizador, &QTimer::timeout, this, [this] {
        // The timer repeats, so it is stopped here to fire once per pause.
        Temporizador->stop();
        Buscar(false);
    });
}

TPaginaCadastro::~TPaginaCadastro() = default;

void TPaginaCadastro::AtivarPrimeiraVez() {
    // From now on Relayout rounds the search ring and raises an open drawer.
    Ativada = true;
    DefinirDicaBusca(CampoBusca, FModelo.DicaBusca);
    ReaplicarEstilos(this);
    Relayout();
}

bool TPaginaCadastro::FecharPainel() {
    return Painel->Fechar();
}

void TPaginaCadastro::Buscar(bool proximaPagina) {
    // No wait cursor here: the stores are usually in memory, and a search that must wait for
    // a load shows the hourglass itself once the wait lasts.
    // A failed search keeps the rows and the paging they came with.
    const int inicio = proximaPagina ? Deslocamento : 0;
    bool temMais = false;
    std::string erro;
    if (!ConsultarPagina(ParaUtf8(CampoBusca->text()), inicio, temMais, erro)) {
        MostrarMensagem(QStringLiteral("Não consegui buscar: ") + ParaQString(erro), true);
        return;
    }
    // The load notice only comes with a fresh search, so paging does not repeat it.
    const std::string aviso = proximaPagina ? std::string() : AvisoCarga();
    if (aviso.empty())
        RotuloMensagem->clear();
    else
        MostrarMensagem(ParaQString(aviso), true);
    // While the rows are rebuilt, Ocupado keeps selection, click and scroll callbacks from acting
    // on a half-filled list.
    Ocupado = true;
    Lista->Items.BeginUpdate();
    if (!proximaPagina) {
        Lista->Items.Clear();
        LimparResultados();
    }
    const int novos = AnexarPendentes();
    Lista->Items.EndUpdate();
    Ocupado = false;
    // Example: a first page of 50 rows leaves the offset at 50; a next page of 30 takes it to 80.
    Deslocamento = inicio + novos;
    TemMais = temMais;
    RotuloContagem->setText(TextoContagem(Lista->Items.Count(), TemMais));
}

void TPaginaCadastro::ConferirProximaPagina() {
    // Also called from Relayout, since a taller list can show its end without any scroll.
    if (Ocupado || !TemMais || !Lista->EstaPertoDoFim(ucadastropg::kLinhasPerto)) return;
    Buscar(true);
}

void TPaginaCadastro::MostrarMensagem(const QString& texto, bool erro) {
    // The open drawer hides the header's line, so its own message line speaks instead.
    QLabel* alvo = Painel->EstaAberto() ? MensagemFormulario : RotuloMensagem;
    alvo->setText(texto);
    QPalette pal = alvo->palette();
    pal.setColor(QPalette::WindowText, CorRGB(erro ? paleta::Vermelho : paleta::Verde));
    alvo->setPalette(pal);
    // The form's message takes room only while it has text, so the form area is laid out again.
    if (alvo == MensagemFormulario) DisporFormulario();
    // The line paints now, before the slow call that usually follows.
    alvo->repaint();
}

void TPaginaCadastro::AvisarSalvo(const QString& nome, bool ficouNaFila) {
    // The offline wording is used only when the record was queued and the page knows it is
    // offline.
    if (ficouNaFila && (SemConexao || ModoSemInternet)) {
        MostrarMensagem(QStringLiteral("Sem internet: \"") + nome +
                            QStringLiteral("\" ficou salvo NESTE computador e vai para o "
                                           "servidor quando a internet voltar."),
                        false);
    } else {
        MostrarMensagem(QStringLiteral("Salvo: ") + nome, false);
    }
}

bool TPaginaCadastro::PodeDescartar() {
    // Closed drawer or no edits: nothing to lose. Choosing to discard clears Sujo, so the next
    // check does not ask again.
    if (!Sujo || !Painel->EstaAberto()) return true;
    const bool descartar =
        Perguntar(QStringLiteral("Alterações não salvas"), FModelo.PerguntaDescartar,
                  QStringLiteral("Descartar"), QStringLiteral("Continuar editando"));
    if (descartar) Sujo = false;
    return descartar;
}

void TPaginaCadastro::AbrirFormulario(const QString& titulo) {
    Painel->Abrir(titulo);
    // A new record opens at the top, not where the previous one was scrolled.
    RolagemFormulario->verticalScrollBar()->setValue(0);
    Relayout();
}

void TPaginaCadastro::LimparMensagemFormulario() {
    MensagemFormulario->clear();
    DisporFormulario();
}

void TPaginaCadastro::CobrirFormulario(bool coberto) {
    for (QWidget* w :
         {static_cast<QWidget*>(RolagemFormulario), static_cast<QWidget*>(BarraFormulario),
          static_cast<QWidget*>(MensagemFormulario), static_cast<QWidget*>(BotaoSalvar)})
        w->setVisible(!coberto);
    // Only while covered may the drawer grow; 0 tells Relayout not to recompute the limit.
    Painel->LarguraMaxima = coberto ? LarguraMaximaLinha() : 0;
    Relayout();
}

// Lowest bottom of the form's direct, not hidden children; bottom() is inclusive, hence the +1,
// then the margin below.
int TPaginaCadastro::AlturaConteudoFormulario() const {
    int fundo = 0;
    for (QObject* o : Formulario->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (w && !w->isHidden()) fundo = std::max(fundo, w->geometry().bottom() + 1);
    }
    return fundo + ucadastropg::kMargemFormulario;
}

void TPaginaCadastro::DisporFormulario() {
    if (!Painel->EstaAberto()) return;
    QWidget* corpo = Painel->Corpo;
    // Example: a drawer 700 tall gives 644; "Salvar" spans 598 to 638. With a 40-px message its
    // top is 552 and the form shows 552 px; with no message it shows 592.
    const int altura = std::max(0, Painel->height() - 56);
    BotaoSalvar->setGeometry(24, altura - 46, 392, 40);
    AplicarRaio(BotaoSalvar, BotaoSalvar->height() / 2);
    const int alturaMensagem = FModelo.AlturaMensagemFormulario;
    const int topoMensagem = altura - ucadastropg::kRodapeFormulario - alturaMensagem;
    MensagemFormulario->setGeometry(24, topoMensagem, 392, alturaMensagem);
    const int fundo = MensagemFormulario->text().isEmpty() ? altura - ucadastropg::kRodapeFormulario
                                                           : topoMensagem;
    const int visivel = std::max(0, fundo);
    RolagemFormulario->setGeometry(0, 0, corpo->width(), visivel);
    Formulario->resize(
        corpo->width(),
        std::max(visivel, AlturaSemCorteNoFim(Formulario, AlturaConteudoFormulario(), visivel)));
    BarraFormulario->setGeometry(corpo->width() - kLarguraBarraRolagem, 0, kLarguraBarraRolagem,
                                 visivel);
    // With nothing to scroll the bar would only run an empty strip of the body's colour down
    // the form's edge.
    BarraFormulario->setVisible(PainelLinha->isHidden() && Formulario->height() > visivel);
    BarraFormulario->raise();
    BarraFormulario->update();
    // The timeline covers the whole body, above the form and its bar.
    if (!PainelLinha->isHidden()) {
        PainelLinha->setGeometry(0, 0, corpo->width(), altura);
        PainelLinha->raise();
    }
}

bool TPaginaCadastro::LinhaJaAberta(int linha) const {
    return IdDaLinha(linha) == IdAberto();
}

int TPaginaCadastro::LinhaDoAberto() const {
    // -1 for a new record, a closed drawer, or an open record not among the loaded rows.
    if (Novo || !Painel->EstaAberto()) return -1;
    for (int i = 0; i < QuantidadeResultados(); ++i)
        if (IdDaLinha(i) == IdAberto()) return i;
    return -1;
}

void TPaginaCadastro::AoSelecionarLinha(int linha) {
    if (Ocupado || linha < 0 || linha >= QuantidadeResultados()) return;
    // Selecting the row already open does nothing.
    if (Painel->EstaAberto() && !Novo && LinhaJaAberta(linha)) return;
    if (!PodeDescartar()) {
        // The selection goes back to the record still open, so that the other row can be
        // chosen again.
        Ocupado = true;
        Lista->SetItemIndex(LinhaDoAberto());
        Ocupado = false;
        return;
    }
    AbrirLinha(linha, false);
}

void TPaginaCadastro::AoClicarLista() {
    // A click on the selected row gives no selection change, so it is opened here; only with the
    // drawer closed.
    if (Ocupado || Painel->EstaAberto()) return;
    const int linha = Lista->ItemIndex();
    if (linha < 0 || linha >= QuantidadeResultados()) return;
    AbrirLinha(linha, true);
}

int TPaginaCadastro::LarguraMaximaLinha() const {
    // The timeline grows on a wide window, but not into the room the list beside it needs to
    // show its texts whole: the page has that first.
    int lista = 64 + 4 + (Lista->width() - Lista->LarguraConteudo());
    for (int c = 0; c < Lista->Columns.Count(); ++c)
        lista += std::max(Lista->Columns[c]->Regra.Minima, Lista->LarguraTextos(c));
    // Example: a page 1600 wide with 700 for the list leaves 900, clamped to 800; too little room
    // gives the drawer's own width.
    return std::clamp(width() - lista, Painel->Largura, ucadastropg::kLarguraMaximaLinha);
}

void TPaginaCadastro::Relayout() {
    if (!Lista || !Painel) return;
    // Below 700 the page is not laid out.
    if (width() < 700) return;
    // The timeline's limit depends on the list's texts and the page's width, so it is recomputed
    // while covered.
    if (Painel->LarguraMaxima > 0) Painel->LarguraMaxima = LarguraMaximaLinha();
    const int w = LarguraAoLadoDaGaveta(width(), Painel, ucadastropg::kLarguraMinima);
    Titulos->Dispor(32, w - 32);
    QWidget* anel = CampoBusca->parentWidget();
    // The ring runs from the left margin to 16 px before the first header action.
    anel->setGeometry(32, ucadastropg::kTopoBusca, Titulos->InicioAcoes() - 16 - 32, 38);
    CampoBusca->setGeometry(12, 9, anel->width() - 24, 22);
    RotuloMensagem->setGeometry(32, 120, w - 64, 22);
    const int topoLista = Cabecalho->height() + 8;
    Lista->setGeometry(32, topoLista, w - 64, height() - topoLista - 24);

    Lista->AjustarColunas(w - 64 - 4);

    // A taller list may now show its end and need the next page.
    ConferirProximaPagina();
    if (Painel->EstaAberto()) {
        Painel->Posicionar();
        DisporFormulario();
        // The same height as DisporFormulario's area under the drawer's top 56 px.
        ReajustarFormulario(std::max(0, Painel->height() - 56));
    }
    if (Ativada) {
        AplicarRaio(anel, anel->height() / 2);
        if (Painel->EstaAberto()) Painel->raise();
    }
}

void TPaginaCadastro::resizeEvent(QResizeEvent* evento) {
    TPagina::resizeEvent(evento);
    // The header is aligned to the top whatever the width.
    Cabecalho->setGeometry(0, 0, width(), ucadastropg::kAlturaCabecalho);
    Relayout();
}

void TPaginaCadastro::DefinirOrdemFormulario(std::vector<QWidget*> ordem, QWidget* salva) {
    // Only the line edits of the order get the filter, so only they bring Enter to TeclaFormulario
    // this way.
    FOrdem = std::move(ordem);
    FCampoSalva = salva;
    for (QWidget* w : FOrdem)
        if (qobject_cast<QLineEdit*>(w)) w->installEventFilter(this);
}

void TPaginaCadastro::LigarSujo(QLineEdit* campo) {
    QObject::connect(campo, &QLineEdit::textChanged, this, [this] { MarcarSujo(); });
}

void TPaginaCadastro::LigarCampoCentavos(QLineEdit* campo) {
    FCentavos.push_back(campo);
    campo->installEventFilter(this);
    // Every change is masked as cents; the filter also limits keys to digits.
    QObject::connect(campo, &QLineEdit::textChanged, this,
                     [this, campo] { AoMudarCentavos(campo); });
}

void TPaginaCadastro::LigarCampoDecimal(QLineEdit* campo) {
    FDecimais.push_back(campo);
    campo->installEventFilter(this);
}

void TPaginaCadastro::AoMudarCentavos(QLineEdit* campo) {
    // setText below fires textChanged again; the flag ends that second call here.
    if (FMascarando) return;
    MarcarSujo();
    // The edit is still marked, but while Ocupado the text is left as set.
    if (Ocupado) return;
    const QString texto = MascararCentavos(campo->text());
    if (texto == campo->text()) return;
    FMascarando = true;
    campo->setText(texto);
    // The caret goes to the end, where the next digit is appended.
    campo->setCursorPosition(static_cast<int>(texto.size()));
    FMascarando = false;
}

bool TPaginaCadastro::TeclaBusca(int tecla) {
    if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
        // Enter cancels the pending timer and searches at once, so one search runs, not two.
        Temporizador->stop();
        Buscar(false);
        return true;
    }
    if (tecla == Qt::Key_Down && Lista->Items.Count() > 0) {
        Lista->setFocus();
        // Down with rows moves into the list, selecting the first row if none is selected.
        if (Lista->ItemIndex() < 0) Lista->SetItemIndex(0);
        return true;
    }
    // Other keys reach the search box normally.
    return false;
}

bool TPaginaCadastro::TeclaFormulario(QWidget* campo, int tecla) {
    if (tecla != Qt::Key_Return && tecla != Qt::Key_Enter) return false;
    if (campo == FCampoSalva) {
        Salvar();
        return true;
    }
    const auto onde = std::find(FOrdem.begin(), FOrdem.end(), campo);
    // Enter on a field outside the order is still swallowed.
    if (onde == FOrdem.end()) return true;
    for (auto it = onde + 1; it != FOrdem.end(); ++it) {
        // Skips fields hidden inside the drawer or disabled; after the last one the focus stays.
        if ((*it)->isVisibleTo(Painel) && (*it)->isEnabled()) {
            (*it)->setFocus(Qt::TabFocusReason);
            break;
        }
    }
    return true;
}

bool TPaginaCadastro::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() != QEvent::KeyPress) return TPagina::eventFilter(objeto, evento);
    auto* tecla = static_cast<QKeyEvent*>(evento);
    // Every key in the search box is decided by TeclaBusca; false lets the box handle it.
    if (objeto == CampoBusca) return TeclaBusca(tecla->key());
    auto* campo = qobject_cast<QWidget*>(objeto);
    const bool enter = tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter;
    // Enter in a field of the order is consumed by TeclaFormulario.
    if (campo && enter && std::find(FOrdem.begin(), FOrdem.end(), campo) != FOrdem.end())
        return TeclaFormulario(campo, tecla->key());
    // Enter in a number field outside the order is not filtered and passes to the page.
    if (!enter) {
        const bool centavos =
            std::find(FCentavos.begin(), FCentavos.end(), objeto) != FCentavos.end();
        const bool decimal =
            std::find(FDecimais.begin(), FDecimais.end(), objeto) != FDecimais.end();
        if ((centavos || decimal) && !ucadastropg::TeclaPermitida(tecla->text(), decimal))
            return true;
    }
    return TPagina::eventFilter(objeto, evento);
}

}  // namespace ov
