/*
 * The Food page: a header with the iFood and 99Food buttons, the tab pills and the settings, and
 * below it either the connect card, the iFood menu, store or linking tab, or the 99Food panel. The
 * connection state comes from DefinirEstadoFood or, until that first call, from the process-wide
 * globals; MostrarEstado picks the visible panels from it, and Arrumar lays everything out,
 * deferred by TArrumarUmaVez while several steps would each ask for it. Requests run in two job
 * slots, one for the store and one for everything else, started by IniciarTrabalho. Results are
 * collected on the interface thread and routed by job type in TratarResultado. In demo mode the
 * menu comes from fixtures and no job starts.
 */
#include "food/uifoodpg.h"

#include "core/uajustesdemo.h"
#include "core/uapi.h"
#include "core/uentregatrabalho.h"
#include "core/utexto.h"
#include "food/ucartaoaceite.h"
#include "food/uconexaoifood.h"
#include "food/ucontrolesfood.h"
#include "food/ufoodextra.h"
#include "food/uligar.h"
#include "food/upainel99.h"
#include "widgets/ucabecalhopg.h"
#include "widgets/ucontroles.h"
#include "widgets/ucursorespera.h"
#include "widgets/udesenho.h"
#include "widgets/upainellateral.h"
#include "widgets/upaleta.h"
#include "widgets/upintores.h"
#include "widgets/uraio.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <memory>

namespace ov {

TPainelFoodProvisorio::TPainelFoodProvisorio(QWidget* pai) : TPainel(pai) {
    // A white panel with no caption; paintEvent draws its single line of text.
    DefinirCor(Qt::white);
    DefinirLegenda(QString());
}

void TPainelFoodProvisorio::paintEvent(QPaintEvent* evento) {
    TPainel::paintEvent(evento);
    QPainter p(this);
    UsarFonte(p, 14, 0, CorRGB(0x808080));
    // The text box keeps 32 px of margin on each side and never gets a negative width on a narrow
    // panel.
    p.drawText(QRect(32, 20, std::max(0, width() - 64), 22), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Esta parte chega numa próxima versão do Orvalis."));
}

// ---------------------------------------------------------------------------------------------

TPaginaIfood::TPaginaIfood(QWidget* pai) : TPagina(pai) {
    DefinirTitulo(QStringLiteral("Food"));
    setAutoFillBackground(true);
    QPalette paleta = palette();
    paleta.setColor(QPalette::Window, Qt::white);
    setPalette(paleta);
    // Agora holds the clock the page reads; AgoraServidor falls back to the server clock whenever
    // it is empty.
    Agora = [] { return ObterAgoraServidor(); };
    MontarTela();
    // Both slots deliver to the same handler, which collects whatever has finished in either slot.
    EntregarNaInterface(FTrabPrincipal, this, [this] { AoVerificarTrabalhos(); });
    EntregarNaInterface(FTrabLoja, this, [this] { AoVerificarTrabalhos(); });
}

TPaginaIfood::~TPaginaIfood() {
    // The store tab stops its updates before anything it uses goes away.
    AbaDaLoja->Parar();
    // The drawer may sit on the window (docking moves it there): it goes with the page.
    delete FGavetaViva.data();
    // Gaveta is cleared after the delete, so nothing later in teardown touches the freed drawer.
    Gaveta = nullptr;
    // Both job slots are waited on only after the drawer is gone.
    FTrabPrincipal.Esperar();
    FTrabLoja.Esperar();
}

TDateTime TPaginaIfood::AgoraServidor() const {
    return Agora ? Agora() : ObterAgoraServidor();
}

// Order matters: MontarGaveta builds the store tab and the editors that the menu tab and the later
// layout expect to exist.
void TPaginaIfood::MontarTela() {
    MontarTopo();
    MontarConexao();
    MontarAbaCardapio();
    MontarGaveta();
    // The panels of other parts, hidden.
    PainelLigar = new TPainelLigar(this);
    PainelLigar->hide();
    Painel99 = new TPainel99(this);
    Painel99->hide();
    // The menu tab starts hidden; MostrarEstado shows it once the state allows it.
    AbaCardapio->hide();
}

// The title with the platform buttons, the subtitle, and the settings, the price table and the
// tab pills on the page header.
void TPaginaIfood::MontarTopo() {
    RotuloTitulo = CriarRotuloFoodExtra(this, this, 32, 22, 80, 34, 26, true, Qt::black);
    RotuloTitulo->setWordWrap(false);
    RotuloTitulo->setText(QStringLiteral("Food"));
    // The test-store badge stays hidden until a menu reply marks the store as a test store
    // (TratarCardapio).
    RotuloTeste = CriarRotuloFoodExtra(this, this, 0, 32, 140, 20, 12, true, CorRGB(paleta::Aviso));
    RotuloTeste->setText(QStringLiteral("Loja de teste"));
    RotuloTeste->hide();
    RotuloSubtitulo =
        CriarRotuloFoodExtra(this, this, 32, 60, 400, 22, 14, false, CorRGB(paleta::TextoSuave));
    RotuloSubtitulo->setWordWrap(false);
    DefinirSubtitulo(QStringLiteral("iFood e 99Food num lugar só: cardápio, preços e a loja."));
    const QString plataformas[2] = {QStringLiteral("iFood"), QStringLiteral("99Food")};
    for (int i = 0; i < 2; ++i) {
        // Widths 92 and 100 are the same ones Arrumar gives these buttons on each layout.
        BotoesPlataforma[i] =
            BotaoFood(this, plataformas[i], i == 0 ? 92 : 100, 34, CorRGB(paleta::AzulPalido),
                      CorRGB(paleta::Azul), 15, [this, i](TPainel*) { EscolherPlataforma(i); });
        BotoesPlataforma[i]->Tag = 17;
    }
    // This button only calls the owner's AoAlternarTabelaFood, and does nothing when the owner has
    // set no callback.
    BotaoTabela = BotaoFood(this, QStringLiteral("Vovoru Ridi"), 140, 36, CorRGB(paleta::Azul),
                            Qt::white, 15, [this](TPainel*) {
                                if (AoAlternarTabelaFood) AoAlternarTabelaFood();
                            });
    BotaoConfiguracoes =
        BotaoFood(this, QStringLiteral("Configurações"), 150, 36, CorRGB(paleta::Azul), Qt::white,
                  15, [this](TPainel*) { AlternarConfiguracoes(); });
    const QString abas[3] = {QStringLiteral("Cardápio"), QStringLiteral("Loja"),
                             QStringLiteral("Ligar itens")};
    for (int i = 0; i < 3; ++i)
        Pilulas[i] = BotaoFood(this, abas[i], 112, 36, CorRGB(paleta::AzulPalido),
                               CorRGB(paleta::Azul), 15, [this, i](TPainel*) { EscolherAba(i); });
    // The header lays out the action buttons. TopoSegundaLinha is the top of their fallback row,
    // which Arrumar moves down by the lines the subtitle adds.
    Titulos = new TCabecalhoPagina(this, RotuloTitulo);
    Titulos->TopoAcoes = 22;
    Titulos->AlturaAcoes = 36;
    Titulos->TopoSegundaLinha = 92;
    // With the settings drawer open the page may be narrower than its compact actions.
    Titulos->QuebrarLinhas = true;
    for (QWidget* w :
         {static_cast<QWidget*>(BotoesPlataforma[0]), static_cast<QWidget*>(BotoesPlataforma[1]),
          static_cast<QWidget*>(RotuloTeste)})
        Titulos->ProtegerControle(w);
    // The widths passed here match the natural pill widths that AjustarPilulas starts from (112,
    // 112 and 120).
    Titulos->AdicionarBotao(BotaoConfiguracoes, 150, 10);
    Titulos->AdicionarBotao(BotaoTabela, 140, 16);
    Titulos->AdicionarBotao(Pilulas[0], 112, 8);
    Titulos->AdicionarBotao(Pilulas[1], 112, 8);
    Titulos->AdicionarBotao(Pilulas[2], 120);
}

// Not connected (or not authorised yet): the connect card.
void TPaginaIfood::MontarConexao() {
    Conexao = new TConexaoIfood(this);
    Conexao->AoAbrirTabela = [this] {
        if (AoAlternarTabelaFood) AoAlternarTabelaFood();
    };
    Conexao->AoMudar = [this] { Arrumar(); };
    // A new connection also updates the globals, switches to the iFood menu tab, and loads the
    // menu only when no authorisation is still pending.
    Conexao->AoConectar = [this](bool autorizado) {
        Conectado = true;
        Autorizado = autorizado ? 1 : 0;
        // The rest of the program (settings page, menu probe) sees the same connection.
        IfoodConectado = true;
        IfoodAutorizado = Autorizado;
        FPlataforma = 0;
        Aba = 0;
        MostrarEstado();
        if (!AguardandoAutorizacao()) CarregarCardapio(false);
    };
    // The card reports the connection it found, authorisation is taken from the global, and the
    // answer tells the card whether it must still wait.
    Conexao->AoConferir = [this](bool conectado) {
        Conectado = conectado;
        Autorizado = IfoodAutorizado;
        return AguardandoAutorizacao();
    };
    // Ativar loads whatever the current tab needs once authorisation arrives.
    Conexao->AoAutorizado = [this] {
        MostrarEstado();
        Ativar();
    };
}

// The menu tab: the search row, the list, the empty note and the error card.
void TPaginaIfood::MontarAbaCardapio() {
    AbaCardapio = CriarPainelFoodExtra(this, this, Qt::white);
    CampoBusca = CriarCampo(AbaCardapio, 32, 8, 300, false);
    DefinirDicaBusca(CampoBusca, QStringLiteral("Buscar item pelo nome ou código"));
    // The list is rebuilt on every keystroke through AoMudarBusca.
    connect(CampoBusca, &QLineEdit::textChanged, this, [this] { AoMudarBusca(); });
    // Shown by the layout only while the menu may be edited.
    BotaoNovoItem = BotaoFood(AbaCardapio, QStringLiteral("+ Novo item"), 136, 38,
                              CorRGB(paleta::Azul), Qt::white, 15, nullptr);
    BotaoNovoItem->hide();
    BotaoNovaCategoria = BotaoFood(AbaCardapio, QStringLiteral("+ Nova categoria"), 160, 38,
                                   CorRGB(paleta::Azul), Qt::white, 15, nullptr);
    BotaoNovaCategoria->hide();
    // Compact, both would be the same "+": the category's shows a stack of layers with it.
    BotaoNovaCategoria->DefinirIconeCompacto(icones::CamadasMais);
    // The refresh button reloads with messages, never silently.
    BotaoAtualizarCardapio =
        BotaoFood(AbaCardapio, QStringLiteral("Atualizar"), 110, 38, CorRGB(paleta::AzulPalido),
                  CorRGB(paleta::Azul), 15, [this](TPainel*) { CarregarCardapio(false); });
    RotuloContagem = CriarRotuloFoodExtra(this, AbaCardapio, 0, 8, 300, 38, 13, false,
                                          CorRGB(paleta::TextoSuave));
    RotuloContagem->setWordWrap(false);
    RotuloContagem->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    MensagemCardapio = CriarRotuloFoodExtra(this, AbaCardapio, 32, 54, 600, 20, 13, true,
                                            CorRGB(paleta::Vermelho));
    MensagemCardapio->setWordWrap(false);
    Lista = new TListaIfood(AbaCardapio);
    Lista->DefinirPagina(this);
    RotuloVazio = CriarRotuloFoodExtra(this, AbaCardapio, 72, 150, 600, 80, 15, false,
                                       CorRGB(paleta::TextoSuave));
    RotuloVazio->setAlignment(Qt::AlignCenter);
    RotuloVazio->hide();
    PainelErro = CriarPainelFoodExtra(this, AbaCardapio, CorRGB(paleta::FundoVermelho));
    TextoErro =
        CriarRotuloFoodExtra(this, PainelErro, 24, 20, 600, 40, 14, true, CorRGB(paleta::Vermelho));
    // Retry puts the list back before reloading, so a second failure shows the error card again
    // through TratarCardapio.
    BotaoTentarDeNovo = BotaoFood(PainelErro, QStringLiteral("Tentar de novo"), 170, 40,
                                  CorRGB(paleta::Azul), Qt::white, 15, [this](TPainel*) {
                                      PainelErro->hide();
                                      Lista->show();
                                      CarregarCardapio(false);
                                  });
    PainelErro->hide();
}

// The store tab, and the drawer with the editors and the settings.
void TPaginaIfood::MontarGaveta() {
    AbaDaLoja = new TAbaLojaIfood(*this, this);
    Gaveta = new TPainelLateral(this, 460);
    // The menu lists keep their minimum beside the drawer (Arrumar); narrower, the window
    // folds its side menu while the drawer is open.
    Gaveta->LarguraMinimaPagina = TListaIfood::kLarguraMinima + 44;
    FGavetaViva = Gaveta;
    // Opening or closing the drawer tells the owner first, then lays the page out for the new free
    // width.
    Gaveta->AoMudar = [this](TPainelLateral*) {
        if (AoAbrirPainel) AoAbrirPainel();
        Arrumar();
    };
    // Arrumar moves this line to the bottom of the drawer body (60 px above its foot) each time
    // the drawer is laid out.
    MensagemEditor = CriarRotuloFoodExtra(this, Gaveta->Corpo, 24, 0, 412, 52, 13, true,
                                          CorRGB(paleta::Vermelho));
    MontarEditores();
    MontarConfiguracoes();
}

void TPaginaIfood::MontarConfiguracoes() {
    PainelConfig = CriarPainelFoodExtra(this, Gaveta->Corpo, CorRGB(paleta::FundoAzul));
    TextoConfig =
        CriarRotuloFoodExtra(this, PainelConfig, 24, 18, 412, 36, 14, false, CorRGB(paleta::Texto));
    CartaoAceiteIfood = new TCartaoAceite(PainelConfig, "");
    CartaoAceite99 = new TCartaoAceite(PainelConfig, "99");
    // Both cards sit at the same place; AlternarConfiguracoes shows only the current platform's
    // card.
    for (TCartaoAceite* c : {CartaoAceiteIfood, CartaoAceite99}) {
        c->DefinirCor(Qt::white);
        c->Reajustar(412);
        c->move(24, 60);
        c->Tag = 16;
        // A card that grows or shrinks moves the note below it.
        c->AoMudarAltura = [this] { PosicionarNotaConfig(); };
    }
    NotaConfig = CriarRotuloFoodExtra(this, PainelConfig, 24, 200, 412, 40, 12, false,
                                      CorRGB(paleta::TextoSuave));
    NotaConfig->setText(
        QStringLiteral("Conectar ou desconectar a loja continua no site: Empresa → Integrações."));
    PainelConfig->hide();
}

// --- state ------------------------------------------------------------------------------------

void TPaginaIfood::DefinirEstadoFood(bool conectado, bool conectado99, bool podeConfigurar,
                                     int autorizado) {
    // The change is measured before the fields are overwritten, so repeating the same state causes
    // no redraw.
    const bool mudou = Conectado != conectado || Conectado99 != conectado99 ||
                       PodeConfigurar != podeConfigurar || Autorizado != autorizado;
    // From here on, Ativar stops copying the globals over the page's own state.
    FEstadoRecebido = true;
    Conectado = conectado;
    Conectado99 = conectado99;
    PodeConfigurar = podeConfigurar;
    Autorizado = autorizado;
    // The window's probe may answer while the page is on screen: it shows the new state (and
    // what the tab then needs) now, not on the next visit.
    if (mudou && Estilizado && isVisible()) Ativar();
}

void TPaginaIfood::PintarBotoesTopo() {
    for (int i = 0; i < 2; ++i)
        PintarEscolhaFood(BotoesPlataforma[i], FPlataforma == i);
    // The pills reflect the current platform's tab: 99Food keeps its own Aba99, separate from
    // iFood's Aba.
    const int aba = FPlataforma == 1 ? Aba99 : Aba;
    for (int i = 0; i < 3; ++i)
        PintarEscolhaFood(Pilulas[i], aba == i);
}

void TPaginaIfood::MostrarEstado() {
    PintarBotoesTopo();
    const bool ifood = FPlataforma == 0;
    // On iFood, the tabs need a connection that is not waiting for authorisation; on 99Food, the
    // first two pills always show and the third never does.
    const bool abas = Conectado && !AguardandoAutorizacao();
    Pilulas[0]->setVisible(ifood ? abas : true);
    Pilulas[1]->setVisible(ifood ? abas : true);
    Pilulas[2]->setVisible(ifood && abas);
    Painel99->Vista = Aba99;
    Painel99->setVisible(!ifood);
    AbaCardapio->setVisible(ifood && abas && Aba == 0);
    AbaDaLoja->Mostrar(ifood && abas && Aba == 1);
    PainelLigar->setVisible(ifood && abas && Aba == 2);
    // The connect card takes the content area on iFood whenever the tabs cannot show.
    Conexao->PainelNaoConectado->setVisible(ifood && !abas);
    Conexao->Atualizar(Conectado, Conectado99, PodeConfigurar, AguardandoAutorizacao());
    // The store refreshes itself only while its tab is actually on screen.
    AbaDaLoja->LigarAtualizacao(ifood && abas && Aba == 1 && isVisible());
    Arrumar();
}

// --- showing -----------------------------------------------------------------------------------

void TPaginaIfood::Ativar() {
    // Only until DefinirEstadoFood has run once; after that, the page keeps the state it was
    // given.
    if (!FEstadoRecebido) {
        Conectado = IfoodConectado;
        Conectado99 = IfoodConectado99;
        PodeConfigurar = IfoodPodeEditar;
        Autorizado = IfoodAutorizado;
    }
    {
        // The style, the state and the menu's count each ask for the layout: it is made once,
        // after them, before the panels of the other tabs lay themselves out in it.
        TArrumarUmaVez umaVez(*this);
        // The first Ativar applies the styles and lays out once; later calls skip this.
        if (!Estilizado) {
            Estilizado = true;
            ReaplicarEstilos(this);
            Arrumar();
        }
        // A shop connected only to 99Food opens on the 99Food platform, and this is checked again
        // on every Ativar.
        if (!Conectado && Conectado99) FPlataforma = 1;
        MostrarEstado();
        // The menu list's rows have fixed heights: reading the menu needs no layout first.
        if (FPlataforma == 0 && Conectado && !AguardandoAutorizacao() && Aba == 0 &&
            !CardapioCarregado)
            CarregarCardapio(false);
    }
    // The 99Food panel is activated after the scope above has ended and its deferred layout has
    // run.
    if (FPlataforma == 1) {
        Painel99->Ativar();
        return;
    }
    if (!Conectado || AguardandoAutorizacao()) return;
    // Tab 0 was handled inside the scope; the other tabs start their own work here.
    if (Aba == 2)
        PainelLigar->Ativar();
    else if (Aba == 1)
        AbaDaLoja->ConsultarLoja();
}

TPaginaIfood::TArrumarUmaVez::TArrumarUmaVez(TPaginaIfood& pagina) : FPagina(pagina) {
    // The counter lets scopes nest: only the outermost destructor lays out.
    ++FPagina.FArrumarAdiado;
}

TPaginaIfood::TArrumarUmaVez::~TArrumarUmaVez() {
    // Three Arrumar calls made inside nested scopes give a single layout when the last scope ends,
    // and none at all if none was asked for.
    if (--FPagina.FArrumarAdiado > 0 || !FPagina.FArrumarPendente) return;
    FPagina.FArrumarPendente = false;
    FPagina.Arrumar();
}

void TPaginaIfood::PassoDaAba() {
    if (Aba == 1) {
        // A store already read is shown again from memory; otherwise it is requested.
        if (AbaDaLoja->LojaCarregada)
            AbaDaLoja->MostrarLoja();
        else
            AbaDaLoja->ConsultarLoja();
    } else if (Aba == 2) {
        PainelLigar->Ativar();
    } else if (!CardapioCarregado) {
        CarregarCardapio(false);
    }
}

void TPaginaIfood::EscolherPlataforma(int plataforma) {
    // Any value above 1 selects 99Food and any value below 0 selects iFood. The drawer closes
    // because its content belongs to one platform.
    FPlataforma = std::clamp(plataforma, 0, 1);
    FecharGaveta();
    MostrarEstado();
    if (AoMudarPlataforma) AoMudarPlataforma();
    // On iFood the tab's work starts only with an authorised connection.
    if (FPlataforma == 1)
        Painel99->Ativar();
    else if (Conectado && !AguardandoAutorizacao())
        PassoDaAba();
}

void TPaginaIfood::EscolherAba(int aba) {
    if (FPlataforma == 1) {
        // 99Food has two tabs. iFood's Aba is left as it is, so switching back restores it, and
        // the drawer is not closed in this branch.
        Aba99 = std::clamp(aba, 0, 1);
        MostrarEstado();
        Painel99->Ativar();
        return;
    }
    Aba = std::clamp(aba, 0, 2);
    FecharGaveta();
    MostrarEstado();
    PassoDaAba();
}

void TPaginaIfood::AlternarConfiguracoes() {
    // A second press closes the drawer when it is showing settings; if it is showing an editor,
    // the press switches it to settings instead.
    if (Gaveta->EstaAberto() && PainelConfig->isVisible()) {
        FecharGaveta();
        return;
    }
    const bool n99 = FPlataforma == 1;
    TextoConfig->setText(
        n99 ? QStringLiteral("O que vale só pro 99. Os preços ficam na Vovoru Ridi.")
            : QStringLiteral("O que vale só pro iFood. Os preços ficam na Vovoru Ridi."));
    CartaoAceiteIfood->setVisible(!n99);
    CartaoAceite99->setVisible(n99);
    // The editors are hidden so that only the settings panel fills the drawer body.
    EditorItem->Mostrar(false);
    EditorCategoria->Painel->hide();
    // The note is placed before the panel shows, under the card of the platform now chosen.
    PosicionarNotaConfig();
    PainelConfig->show();
    Gaveta->Abrir(n99 ? QStringLiteral("Configurações · 99Food")
                      : QStringLiteral("Configurações · iFood"));
    Arrumar();
    (n99 ? CartaoAceite99 : CartaoAceiteIfood)->Atualizar();
}

// The note stands below the channel's card, whatever its height.
void TPaginaIfood::PosicionarNotaConfig() {
    // The card is picked by platform, matching the one AlternarConfiguracoes made visible.
    const TCartaoAceite* cartao = FPlataforma == 1 ? CartaoAceite99 : CartaoAceiteIfood;
    NotaConfig->move(24, cartao->y() + cartao->height() + 16);
}

void TPaginaIfood::FecharGaveta() {
    Gaveta->Fechar();
}

bool TPaginaIfood::FecharPainel() {
    // The drawer's answer is passed straight to the caller.
    return Gaveta->Fechar();
}

void TPaginaIfood::PararAtualizacoes() {
    AbaDaLoja->Parar();
}

void TPaginaIfood::MostrarMensagem(const QString& texto, bool erro) {
    // The store tab has its own message line; every other tab, 99Food's included, writes to the
    // menu line.
    QLabel* rotulo = Aba == 1 ? AbaDaLoja->MensagemLoja : MensagemCardapio;
    CorTextoFood(rotulo, erro ? CorRGB(paleta::Vermelho) : CorRGB(paleta::Verde));
    rotulo->setText(texto);
}

void TPaginaIfood::MostrarMensagemEditor(const QString& texto, bool erro) {
    CorTextoFood(MensagemEditor, erro ? CorRGB(paleta::Vermelho) : CorRGB(paleta::Verde));
    // True when the line goes from empty to text or from text to empty, the only cases that change
    // the editor's layout.
    const bool abre = MensagemEditor->text().isEmpty() != texto.isEmpty();
    MensagemEditor->setText(texto);
    // The item editor gives the message line its room, or takes it back.
    if (abre && EditorItem && Gaveta->EstaAberto()) ArrumarEditores();
}

// --- jobs --------------------------------------------------------------------------------------

bool TPaginaIfood::IniciarTrabalho(int tipo, const std::string& corpo, const std::string& extra) {
    // Nothing of this page reaches the backend in demo mode.
    if (!IfoodEnviaAcoes()) return false;
    // Store jobs have their own slot, so a store refresh and a menu action can run at the same
    // time, one job per slot.
    TVagaTrabalho<TTrabIfood>& vaga = tipo == ttLoja ? FTrabLoja : FTrabPrincipal;
    // A busy slot refuses the job outright: it returns false, and nothing is queued for later.
    if (vaga.Ocupada()) return false;
    auto trabalho = std::make_unique<TTrabIfood>();
    trabalho->Tipo = tipo;
    trabalho->Corpo = corpo;
    trabalho->Extra = extra;
    if (!vaga.Iniciar(std::move(trabalho))) return false;
    return true;
}

bool TPaginaIfood::Ocupado() {
    // Only the main slot counts here; a store job in progress does not make the page busy.
    if (FTrabPrincipal.Livre()) return false;
    MostrarMensagem(QStringLiteral("Aguarde: ainda falando com o iFood…"), true);
    return true;
}

void TPaginaIfood::AoVerificarTrabalhos() {
    auto tratar = [this](TTrabIfood& t) { TratarResultado(t); };
    // Each slot hands over its finished job, if any, to TratarResultado.
    FTrabPrincipal.Colher(tratar);
    FTrabLoja.Colher(tratar);
}

void TPaginaIfood::TratarResultado(TTrabIfood& t) {
    // The id being sent is cleared for every result except the store's, whether the job succeeded
    // or not.
    if (t.Tipo != ttLoja) FIdEmEnvio.clear();
    switch (t.Tipo) {
        case ttCardapio:
            TratarCardapio(t);
            break;
        case ttLoja:
        case ttPausar:
        case ttReabrir:
        case ttHorarios:
            AbaDaLoja->Tratar(t);
            break;
        case ttStatusItem:
        case ttStatusOpcao:
            TratarStatus(t);
            break;
        case ttPrecoOpcao:
            TratarPrecoOpcao(t);
            break;
        case ttCategoria:
            EditorCategoria->Tratar(t);
            break;
        case ttFoto:
            EditorItem->TratarFoto(t);
            break;
        case ttItem:
            EditorItem->TratarItem(t);
            break;
        // Job types with no handler just repaint the list.
        default:
            if (Lista) Lista->update();
            break;
    }
}

void TPaginaIfood::MarcarConferir(const std::string& idCategoria) {
    // Records the category to check, stamped with the page's clock; the next menu request sends
    // this list.
    MarcarConferirIfood(Conferir, idCategoria, AgoraServidor());
}

bool TPaginaIfood::AcharItem(const std::string& idItem, int& categoria, int& item) const {
    // On no match both indices are -1. The search is linear, and the first item with the id wins.
    categoria = item = -1;
    for (size_t c = 0; c < FCategorias.size(); ++c) {
        const std::vector<TItemIf>& itens = FCategorias[c].Itens;
        for (size_t i = 0; i < itens.size(); ++i) {
            if (itens[i].Id != idItem) continue;
            categoria = static_cast<int>(c);
            item = static_cast<int>(i);
            return true;
        }
    }
    return false;
}

bool TPaginaIfood::AcharOpcao(const std::string& idOpcao, int& categoria, int& item, int& grupo,
                              int& opcao) const {
    // The same as AcharItem, one level deeper: the first option with the id gives all four
    // indices, otherwise all stay -1.
    categoria = item = grupo = opcao = -1;
    for (size_t c = 0; c < FCategorias.size(); ++c) {
        const std::vector<TItemIf>& itens = FCategorias[c].Itens;
        for (size_t i = 0; i < itens.size(); ++i) {
            const std::vector<TGrupoIf>& grupos = itens[i].Grupos;
            for (size_t g = 0; g < grupos.size(); ++g) {
                const std::vector<TOpcaoIf>& opcoes = grupos[g].Opcoes;
                for (size_t o = 0; o < opcoes.size(); ++o) {
                    if (opcoes[o].Id != idOpcao) continue;
                    categoria = static_cast<int>(c);
                    item = static_cast<int>(i);
                    grupo = static_cast<int>(g);
                    opcao = static_cast<int>(o);
                    return true;
                }
            }
        }
    }
    return false;
}

// --- the menu ----------------------------------------------------------------------------------

void TPaginaIfood::CarregarCardapio(bool silencioso) {
    // In demo mode the fixtures fill the menu at once, with no job, no test badge and no loading
    // note.
    if (CardapioDeExemploIfood(FCategorias, Produtos)) {
        CardapioCarregado = true;
        LojaTeste = false;
        RotuloTeste->hide();
        RotuloVazio->hide();
        // The price editor and the product results point into the menu being replaced, so they are
        // dropped before the list reads the new one.
        CancelarPrecoOpcao();
        EditorItem->EsquecerResultados();
        Lista->CardapioLido();
        AtualizarContagem();
        return;
    }
    // A busy main slot skips the load; nothing retries it later.
    if (FTrabPrincipal.Ocupada()) return;
    // A silent load shows no message and no loading note.
    if (!silencioso) {
        MostrarMensagem(QStringLiteral("Lendo o cardápio no iFood…"), false);
        // The loading note takes the empty list's place only on the first read; later reads keep
        // the old menu on screen.
        if (!CardapioCarregado) {
            RotuloVazio->setText(QStringLiteral("Lendo o cardápio no iFood…"));
            RotuloVazio->show();
            RotuloVazio->raise();
        }
    }
    // The body is {"acao":"cardapio","conferir":...} with the pending check list.
    IniciarTrabalho(
        ttCardapio,
        R"({"acao":"cardapio","conferir":)" + MontarListaConferir(Conferir, AgoraServidor()) + "}",
        std::string());
}

void TPaginaIfood::AtualizarContagem() {
    size_t itens = 0;
    for (const TCategoriaIf& c : FCategorias)
        itens += c.Itens.size();
    // Singular and plural are chosen by count: one category with three items reads "1 categoria ·
    // 3 itens".
    QString texto = FCategorias.size() == 1
                        ? QStringLiteral("1 categoria")
                        : QStringLiteral("%1 categorias").arg(FCategorias.size());
    texto += itens == 1 ? QStringLiteral(" · 1 item") : QStringLiteral(" · %1 itens").arg(itens);
    RotuloContagem->setText(texto);
    Arrumar();  // the count keeps its whole text: the search and the buttons make room
}

void TPaginaIfood::TratarCardapio(TTrabIfood& t) {
    RotuloVazio->hide();
    if (!t.Ok) {
        // With a menu already on screen, a failure only shows a message; on the first read, the
        // error card replaces the list.
        if (CardapioCarregado) {
            MostrarMensagem(ParaQString(t.Erro), true);
        } else {
            TextoErro->setText(ParaQString(t.Erro));
            Lista->hide();
            PainelErro->show();
            PainelErro->raise();
        }
        return;
    }
    PainelErro->hide();
    Lista->show();
    TCategoriasIf categorias;
    TProdutosIf produtos;
    bool lojaTeste = false, podeEditar = false;
    // A reply that cannot be read leaves the menu shown as it was.
    if (!LerCardapioIfood(t.Resposta, categorias, produtos, lojaTeste, podeEditar)) {
        MostrarMensagem(QStringLiteral("Não consegui ler o cardápio que o iFood mandou."), true);
        return;
    }
    // The open price editor and the product results point into the menu being replaced.
    CancelarPrecoOpcao();
    EditorItem->EsquecerResultados();
    FCategorias = std::move(categorias);
    Produtos = std::move(produtos);
    LojaTeste = lojaTeste;
    FPodeEditar = podeEditar;
    CardapioCarregado = true;
    RotuloTeste->setVisible(LojaTeste);
    // The subtitle depends on whether the reply allows editing the menu.
    DefinirSubtitulo(
        FPodeEditar ? QStringLiteral("iFood e 99 num lugar só: cardápio, preços e a loja.")
                    : QStringLiteral("Pause e reative itens do cardápio e a loja no iFood, direto "
                                     "daqui."));
    AtualizarContagem();
    // Only the loading text is cleared; any other message stays.
    if (MensagemCardapio->text() == QStringLiteral("Lendo o cardápio no iFood…"))
        MensagemCardapio->clear();
    if (FCategorias.empty()) {
        RotuloVazio->setText(
            QStringLiteral("O cardápio está vazio no iFood. Comece criando uma categoria."));
        RotuloVazio->show();
        RotuloVazio->raise();
    }
    Arrumar();
    Lista->CardapioLido();
}

void TPaginaIfood::AoMudarBusca() {
    const std::string texto(Aparar(ParaUtf8(CampoBusca->text())));
    // The search key is built once per change; the list scrolls to the top before it is rebuilt
    // with the filter.
    FChaveBusca = MontarChaveBusca(texto);
    Lista->DefinirRolagem(0);
    RemontarLista();
    AtualizarVazio();
}

void TPaginaIfood::AtualizarVazio() {
    const std::string texto(Aparar(ParaUtf8(CampoBusca->text())));
    // The no-match note needs a search key, a loaded menu and an empty list after filtering.
    if (!FChaveBusca.empty() && CardapioCarregado && Lista->Linhas().empty()) {
        RotuloVazio->setText(
            QStringLiteral("Nenhum item com “%1” no cardápio do iFood.").arg(ParaQString(texto)));
        RotuloVazio->show();
        RotuloVazio->raise();
        return;
    }
    // Without a search, the note shows only for a loaded menu that has no categories.
    const bool vazio = CardapioCarregado && FCategorias.empty();
    if (vazio)
        RotuloVazio->setText(
            QStringLiteral("O cardápio está vazio no iFood. Comece criando uma categoria."));
    RotuloVazio->setVisible(vazio);
}

bool TPaginaIfood::ItemAberto(const std::string& idItem) const {
    return std::find(ItensAbertos.begin(), ItensAbertos.end(), idItem) != ItensAbertos.end();
}

// --- layout ------------------------------------------------------------------------------------

void TPaginaIfood::resizeEvent(QResizeEvent* evento) {
    TPagina::resizeEvent(evento);
    // The size the page gets as it first comes on screen: the first Ativar, which follows,
    // lays it out.
    if (!Estilizado && !isVisible()) return;
    Arrumar();
}

void TPaginaIfood::showEvent(QShowEvent* evento) {
    TPagina::showEvent(evento);
    // Likewise the first show: the first Ativar lays the page out, styled and with its state.
    if (!Estilizado) return;
    Arrumar();
}

void TPaginaIfood::Arrumar() {
    // Calls that come before the menu tab and the drawer exist do nothing, such as the subtitle
    // set in MontarTopo.
    if (!Lista || !Gaveta) return;
    // Inside a TArrumarUmaVez scope, the call is only marked, and it runs once when the scope
    // ends.
    if (FArrumarAdiado > 0) {
        FArrumarPendente = true;
        return;
    }
    int w = width();
    // Over 599 px, the open drawer's width, or else the right margin, is taken off the page. At
    // 599 px or less, the drawer covers the page instead.
    if (w > 599) w -= Gaveta->EstaAberto() ? Gaveta->Largura : MargemDireita();
    // c is the content width between the 32 px side margins.
    const int c = w - 64;
    const int h = height();
    // 1. Title, platform buttons, badge.
    const int larguraTitulo =
        QFontMetrics(RotuloTitulo->font()).horizontalAdvance(RotuloTitulo->text()) + 8;
    RotuloTitulo->setGeometry(32, 22, larguraTitulo, 34);
    const int xIfood = 32 + larguraTitulo + 14;
    BotoesPlataforma[0]->setGeometry(xIfood, 24, 92, 34);
    BotoesPlataforma[1]->setGeometry(xIfood + 100, 24, 100, 34);
    RotuloTeste->setGeometry(xIfood + 100 + 112, 32, 140, 20);
    // 2. The settings, the price table and the tab pills that show, from the right edge; a
    //    row of their own below the subtitle when they would reach the platform buttons.
    BotaoConfiguracoes->setVisible(FPlataforma == 1 || Conectado);
    // 3. The subtitle (on more lines when the page is narrower than its text) pushes the
    //    second row of actions and the content area below the bar down by the lines it adds.
    const int descida = ArrumarSubtitulo(c);
    // The pills are sized before the header arranges them, so that Dispor sees their final widths.
    AjustarPilulas(w - 64);
    Titulos->TopoSegundaLinha = 92 + descida;
    const bool segunda = Titulos->Dispor(32, w - 32) == TFormaCabecalho::SegundaLinha;
    // When the actions drop to their own row, the content starts 8 px below them; otherwise at 96
    // px plus the subtitle's extra lines. A subtitle one line taller (22 px) puts it at 118.
    const int topo = segunda ? Titulos->FundoAcoes() + 8 : 96 + descida;
    const int altura = std::max(0, h - topo);
    for (QWidget* painel :
         {static_cast<QWidget*>(Conexao->PainelNaoConectado),
          static_cast<QWidget*>(AbaDaLoja->RolagemLoja), static_cast<QWidget*>(PainelLigar)})
        painel->setGeometry(0, topo, std::max(0, w), altura);
    // The menu lists (iFood's and 99Food's) keep their minimum width: beside the drawer or the
    // price table (as LarguraAoLadoDaGaveta) while that leaves it, else they take the page's
    // whole width and the drawer covers their right part.
    const int larguraCardapio = w - 44 >= TListaIfood::kLarguraMinima ? w : width();
    AbaCardapio->setGeometry(0, topo, std::max(0, larguraCardapio), altura);
    Painel99->setGeometry(0, topo, std::max(0, larguraCardapio), altura);
    // The store tab is at least as tall as the area and keeps any greater height it already has.
    AbaDaLoja->AbaLoja->resize(std::max(0, w), std::max(AbaDaLoja->AbaLoja->height(), altura));
    Conexao->Arrumar(c, AguardandoAutorizacao());
    // The list gets the menu width minus 44 px: 24 px on its left and the rest on its right.
    ArrumarCardapio(c, larguraCardapio - 44);
    // 6. Store tab and the panels of other parts; the drawer.
    if (AbaDaLoja->AbaLoja->isVisible()) AbaDaLoja->Arrumar(w);
    if (PainelLigar->isVisible()) PainelLigar->Reajustar(w);
    // The 99Food panel always learns the page's visible width, even while it is given the wider
    // menu width.
    Painel99->LarguraVisivel = w;
    if (Painel99->isVisible()) Painel99->Reajustar(larguraCardapio);
    // The drawer's contents are laid out only while it is open.
    if (Gaveta->EstaAberto()) {
        Gaveta->Posicionar();
        QWidget* corpo = Gaveta->Corpo;
        PainelConfig->setGeometry(0, 0, corpo->width(), corpo->height());
        ArrumarEditores();
        MensagemEditor->setGeometry(24, std::max(0, corpo->height() - 60), 412, 52);
    }
    // The rounded corners are applied only after styling.
    if (Estilizado) AplicarRaios();
}

// The tab pills go together: on a row narrower than their usual widths they narrow, each in
// proportion to what it has over its caption, before one of them would wrap alone onto a row
// of its own.
void TPaginaIfood::AjustarPilulas(int largura) {
    static constexpr int kLargurasPilulas[3] = {112, 112, 120};
    int fixo = 0;
    // The settings and table buttons count at their icon-only width with their gaps, and only when
    // shown.
    if (!BotaoConfiguracoes->isHidden()) fixo += TBotaoHover::kLarguraSoIcone + 10;
    if (!BotaoTabela->isHidden()) fixo += TBotaoHover::kLarguraSoIcone + 16;
    int minimos[3] = {};
    int somaNatural = 0, somaMinima = 0, visiveis = 0;
    for (int i = 0; i < 3; ++i) {
        // A pill's minimum is its caption plus 28 px, and never more than its natural width.
        minimos[i] = std::min(
            kLargurasPilulas[i],
            QFontMetrics(Pilulas[i]->font()).horizontalAdvance(Pilulas[i]->Legenda()) + 28);
        if (Pilulas[i]->isHidden()) continue;
        ++visiveis;
        somaNatural += kLargurasPilulas[i];
        somaMinima += minimos[i];
    }
    // 8 px separate each pair of visible pills.
    const int livre = largura - fixo - 8 * std::max(0, visiveis - 1);
    for (int i = 0; i < 3; ++i) {
        int l = kLargurasPilulas[i];
        // For example, with three pills (natural total 344), minimums of 90, 70 and 110 (total
        // 270) and 304 px free, the first pill gets 90 + 22 × 34 / 74 = 100.
        if (livre < somaNatural)
            l = livre <= somaMinima
                    ? minimos[i]
                    : minimos[i] + (kLargurasPilulas[i] - minimos[i]) * (livre - somaMinima) /
                                       std::max(1, somaNatural - somaMinima);
        Titulos->DefinirLargura(Pilulas[i], l);
    }
}

void TPaginaIfood::DefinirSubtitulo(const QString& texto) {
    TextoSubtitulo = texto;
    RotuloSubtitulo->setText(texto);
    if (Lista && Gaveta) Arrumar();
}

// The subtitle shares no row with the actions: it takes the width its text needs, up to the
// content width; past that it wraps onto the lines it needs (the page then moves what is below
// it down by the height they add, which Arrumar reads from the answer).
int TPaginaIfood::ArrumarSubtitulo(int c) {
    const QFontMetrics fm(RotuloSubtitulo->font());
    const int larguraTexto = fm.horizontalAdvance(TextoSubtitulo);
    // The subtitle never gets less than c − 260 px: with c = 700 and a 500 px text it gets 500 px
    // on one line; with c = 400 it gets 400 px and wraps.
    const int largura = std::max({0, c - 260, std::min(c, larguraTexto)});
    const bool quebrado = larguraTexto > largura && largura > 0;
    RotuloSubtitulo->setWordWrap(quebrado);
    RotuloSubtitulo->setText(TextoSubtitulo);
    // A wrapped label takes the height its lines need at that width, never below one line of 22
    // px; the extra height is returned.
    const int altura = quebrado ? std::max(22, RotuloSubtitulo->heightForWidth(largura)) : 22;
    RotuloSubtitulo->setGeometry(32, 60, largura, altura);
    return altura - 22;
}

void TPaginaIfood::ArrumarCardapio(int c, int larguraLista) {
    // The search starts at c − 600, capped at 340, on wide pages, and at 180 below 780: c = 900
    // gives 300.
    int larguraBusca = std::min(c >= 780 ? c - 600 : 180, 340);
    // The count of categories and items keeps its whole text at the right: the search gives
    // way to it first (down to 180), then the buttons show their icons alone and the search
    // gives down to 120; when even that is too little the count leaves.
    const int contagem =
        QFontMetrics(RotuloContagem->font()).horizontalAdvance(RotuloContagem->text()) + 4;
    // The full widths include the gaps: 136 + 10, 160 + 10 and the 110 refresh button.
    const int botoes = PodeEditar() ? 146 + 170 + 110 : 110;
    const int botoesCompactos = (PodeEditar() ? 3 : 1) * (TBotaoHover::kLarguraSoIcone + 10);
    // First the search shrinks, down to 180, to keep the whole count; if the row still overflows,
    // the buttons go icon-only and the search may drop to 120.
    if (larguraBusca + 10 + botoes + 14 + contagem > c)
        larguraBusca = std::max(180, c - 10 - botoes - 14 - contagem);
    const bool compacto = larguraBusca + 10 + botoes + 14 + contagem > c;
    if (compacto)
        larguraBusca = std::clamp(c - 10 - botoesCompactos - 4 - contagem, 120, larguraBusca);
    const int l = TBotaoHover::kLarguraSoIcone;
    PosicionarCampoFood(CampoBusca, 32, 8, larguraBusca);
    // The hint says all of itself where the box is wide enough, else a shorter form of it.
    const QFontMetrics fmBusca(CampoBusca->font());
    const QString dicas[] = {QStringLiteral("Buscar item pelo nome ou código"),
                             QStringLiteral("Buscar item"), QStringLiteral("Buscar")};
    // Only the first two hints are measured; the shortest one is used when neither fits, with 25
    // px left for the box's padding.
    const QString* dica = std::find_if(
        std::begin(dicas), std::end(dicas) - 1,
        [&](const QString& d) { return fmBusca.horizontalAdvance(d) <= CampoBusca->width() - 25; });
    DefinirDica(CampoBusca, *dica);
    int x = 32 + larguraBusca + 10;
    BotaoNovoItem->setVisible(PodeEditar());
    BotaoNovaCategoria->setVisible(PodeEditar());
    for (TBotaoHover* b : {BotaoNovoItem, BotaoNovaCategoria, BotaoAtualizarCardapio})
        b->DefinirSoIcone(compacto);
    if (PodeEditar()) {
        BotaoNovoItem->setGeometry(x, 8, compacto ? l : 136, 38);
        x += compacto ? l + 10 : 146;
        BotaoNovaCategoria->setGeometry(x, 8, compacto ? l : 160, 38);
        x += compacto ? l + 10 : 170;
    }
    BotaoAtualizarCardapio->setGeometry(x, 8, compacto ? l : 110, 38);
    x += compacto ? l + 14 : 124;
    RotuloContagem->setGeometry(x, 8, std::max(0, 32 + c - x), 38);
    // The count is hidden when its box is narrower than its text, never shown cut off.
    RotuloContagem->setVisible(RotuloContagem->width() >= contagem);
    MensagemCardapio->setGeometry(32, 54, std::max(0, c), 20);
    const int altura = AbaCardapio->height();
    // The list starts below the search row and its message line (80 px) and leaves 12 px at the
    // foot.
    Lista->setGeometry(24, 80, std::max(0, larguraLista), std::max(0, altura - 80 - 12));
    RotuloVazio->setGeometry(72, 150, std::max(0, c - 80), 80);
    PainelErro->setGeometry(32, 80, std::max(0, c), 124);
    TextoErro->setGeometry(24, 20, std::max(0, c - 48), 40);
    BotaoTentarDeNovo->setGeometry(24, 66, 170, 40);
}

void TPaginaIfood::AplicarRaios() {
    for (TBotaoHover* b : Pilulas)
        DefinirRaio(b, 18);
    for (TBotaoHover* b : BotoesPlataforma)
        DefinirRaio(b, 17);
    DefinirRaio(BotaoTabela, 18);
    DefinirRaio(BotaoConfiguracoes, 18);
    Conexao->ArredondarCantos();
    DefinirRaio(BotaoAtualizarCardapio, 19);
    DefinirRaio(BotaoNovoItem, 19);
    DefinirRaio(BotaoNovaCategoria, 19);
    DefinirRaio(PainelErro, 16);
    DefinirRaio(BotaoTentarDeNovo, 20);
    DefinirRaio(EditorItem->CampoBuscaProduto->parentWidget(), 19);
    DefinirRaio(EditorItem->BotaoSalvarItem, 22);
    DefinirRaio(EditorCategoria->BotaoSalvar, 22);
    DefinirRaio(EditorItem->BotaoFoto, 19);
    for (TCartaoAceite* c : {CartaoAceiteIfood, CartaoAceite99})
        DefinirRaio(c, 16);
    AbaDaLoja->ArredondarCantos();
}

// --- demo --------------------------------------------------------------------------------------

void TPaginaIfood::MostrarCenaDemo(int cena) {
    // Each demo scene puts the page in a fixed state; numbers with no case do nothing.
    switch (cena) {
        case 2:
            Aba = 1;
            FecharGaveta();
            MostrarEstado();
            AbaDaLoja->ConsultarLoja();
            return;
        case 3:
        case 4:
            if (!FCategorias.empty() && !FCategorias[0].Itens.empty()) {
                const std::string& id = FCategorias[0].Itens[0].Id;
                if (!ItemAberto(id)) ItensAbertos.push_back(id);
                RemontarLista();
                // The pen: its first option's price open for typing.
                if (cena == 4) {
                    const std::vector<TLinhaIf>& linhas = Lista->Linhas();
                    for (size_t i = 0; i < linhas.size(); ++i)
                        if (linhas[i].Tipo == 3) {
                            AbrirEditorPreco(static_cast<int>(i));
                            break;
                        }
                }
            }
            return;
        case 5:
            Aba = 2;
            MostrarEstado();
            PainelLigar->Ativar();
            return;
        case 6:
        case 7:
        case 11:
            FPlataforma = 1;
            Aba99 = cena == 7 ? 1 : 0;
            MostrarEstado();
            Painel99->Ativar();
            if (cena == 11) AlternarConfiguracoes();
            return;
        case 8:
            // As a first reading of the menu that failed: no menu, so nothing to count.
            Lista->hide();
            RotuloContagem->clear();
            TextoErro->setText(
                QStringLiteral("Esta loja não liberou essa função para o orvalis no iFood."));
            PainelErro->show();
            PainelErro->raise();
            return;
        case 9: {
            const TCategoriasIf uma = FCategorias;
            // Scene 9 appends two more copies of the menu, so it shows three times over, and drops
            // the price editor that pointed into it.
            for (int i = 0; i < 2; ++i)
                FCategorias.insert(FCategorias.end(), uma.begin(), uma.end());
            CancelarPrecoOpcao();
            Lista->CardapioLido();
            bool ok = false;
            const std::optional<std::string>& valor = AjustesDemo().Rolar;
            // The scroll offset comes from the demo settings; an absent value or one that is not
            // an integer gives 300.
            int rolar = valor ? QString::fromStdString(*valor).trimmed().toInt(&ok) : 0;
            if (!ok) rolar = 300;
            Lista->DefinirRolagem(rolar);
            return;
        }
        case 1:
            // The product search is filled only when the new-item editor actually opened.
            NovoItem();
            if (EditorItem->Visivel())
                EditorItem->CampoBuscaProduto->setText(QStringLiteral("pão"));
            return;
        default:
            return;
    }
}

}  // namespace ov
