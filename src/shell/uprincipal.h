#pragma once

// The main window: a borderless window with a blue top bar (logo, greeting, update and queue
// buttons, window buttons), a pale footer (version and network pill), the side menu at the
// left and one page at a time in the rest. Every page is created here once, hidden; every
// change of page goes through MostrarPagina, and the window reaches its pages only through
// the page protocol (TPagina). The window also handles Esc and Ctrl+S/N/F for the whole
// window, opens the web portal and leaves the program.
//
// A hidden page keeps the room it will have beside the menu (Alinhar, AreaDasPaginas), also while
// the start page shows, so that a switch lays it out once; a page whose size waits for its first
// Ativar lays itself out then, with what its load brings.

#include "shell/uescolhasjanela.h"
#include "shell/upaginas.h"

#include <QObject>
#include <QRect>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

class QLabel;
class QTimer;

namespace ov {

class TAvisoRede;
class TAvisoTela;
class TBarraJanela;
class TBarraLateral;
class TBotaoHover;
class TCargasCadastros;
class TPainel;
class TPainelAvisos;
class TPaginaInicio;
class TPaginaProdutos;
class TPopAtualiza;

// The program's version ("0.1.119").
QString ObterVersao();

// Side-menu position to page index, and back, by the page table; other values pass unchanged
// (the start page and Portal/Sair have no counterpart).
int PaginaDaPosicaoMenu(int posicao);
int PosicaoMenuDaPagina(int pagina);

// Where the window starts on a screen of that size and work area, before it is maximised:
// 1340 x 740 centred; full width from the left on screens narrower than 1360, the work area's
// height from its top on screens lower than 780.
QRect CalcularGeometriaInicial(const QRect& tela, const QRect& areaTrabalho);

// The portal's address: the site, "/entrar-app#at=" token "&rt=" token ["&vai=" path], the
// values percent-encoded. It holds both tokens: never write it anywhere.
std::string MontarEnderecoPortal(const std::string& site, const std::string& tokenAcesso,
                                 const std::string& tokenRenovacao, const std::string& caminho);

inline constexpr int kAlturaTopo = 56;
inline constexpr int kAlturaRodape = 52;
inline constexpr int kMargemTabelaFood = 440;

// The menu positions of the optional side-menu entries, in order: the page table's rows whose
// entry their part of the program reveals (TRegraPapel::Opcional: notes radar, consolidated
// view, reservations, Food). They show only for shops that use them (as the registered status
// polls find) and are remembered per company, by position, in "menu-<empresa>.ini".
const std::vector<int>& PosicoesMenuOpcional();
// Attempts each optional-entry probe makes per run of the program.
inline constexpr int kTentativasSonda = 4;
// Ten minutes without input: the idle return and the automatic update.
inline constexpr std::uint64_t kOciosoMs = 600000;

// The texts of the status indicators ("n" in plain decimal).
QString TextoBotaoAtualizar(const QString& versao);
QString TextoAvisoRede(int pendentes, bool semInternet, const std::string& ultimoErro);
QString TextoAvisoFila(int pendentes, bool semInternet);

class TFormPrincipal : public QWidget {
    Q_OBJECT
public:
    // fabrica creates pages 1 to kQtdPaginas - 1 (and may create page 0 as a TPaginaProdutos);
    // without it CriarPagina. The screen and work area of the start geometry are the primary
    // screen's unless given.
    explicit TFormPrincipal(TFabricaPaginas fabrica = {}, QRect tela = {}, QRect areaTrabalho = {});
    ~TFormPrincipal() override;

    // --- pages and switching
    void MostrarPagina(int indice);
    int PaginaAtual() const { return FPaginaAtual; }
    bool PaginaVisitada(int indice) const;
    // The page object of an index (0 is the product page, 16 the start page).
    QWidget* Pagina(int indice) const;
    TPagina* PaginaProtocolo(int indice) const;
    TPaginaProdutos* PaginaProdutos() const { return FProdutos; }
    // The stores' loads started at sign-in.
    TCargasCadastros* Cargas() const { return FCargas; }
    TPaginaInicio* PaginaInicio() const { return FInicio; }
    TBarraLateral* Menu() const { return FMenu; }

    void AoEscolherItemMenu(int posicao);
    void AoClicarBloco(int valor);
    void AoIrParaDestino(const std::string& destino);
    void AoClicarLogo();
    bool AbrirCadernetaDe(const std::string& id, const std::string& tipo);
    // What a page offers beyond the page protocol (filled by its row's Ligar); an index
    // outside the pages gets hooks that are all unset.
    TGanchosPagina& Ganchos(int indice);
    // Esc and Ctrl+S/N/F; true when the key was used (it goes no further).
    bool AoTeclar(int tecla, Qt::KeyboardModifiers shift);

    // --- portal and leaving
    void AbrirPortal(const std::string& caminho);
    void AoClicarPortal() { AbrirPortal(std::string()); }
    void Sair();
    bool ConfirmarDescartarAlteracoes();
    // Before the window drops what is on screen (closing, signing out, swapping the program):
    // the product form, then every other open drawer that guards its changes (the customer
    // and staff forms) asks; false when the user keeps editing.
    bool ConfirmarDescartarTudo();
    bool FichaAlterada() const;
    // A notice where the user sees it: the product page's strip while that page shows,
    // otherwise the window's floating strip.
    void MostrarAviso(const QString& texto, bool erro);
    TAvisoTela* AvisoFlutuante() const { return FAvisoJanela; }

    // Called by Sair after the unsaved-changes question (the controller signs out and shows
    // the sign-in window); without it Sair closes the window.
    std::function<void(TFormPrincipal*)> AoSair;
    // Called when the window really closes (after the unsaved-changes question).
    std::function<void(TFormPrincipal*)> AoFechar;
    // The queue button and the network pill: send what waits in the offline queue.
    std::function<void()> AoEnviarFila;
    // Opens an address in the browser; false when nothing could open it.
    std::function<bool(const QUrl&)> AbrirEndereco;
    // Renews the token before the portal opens (its result is not used).
    std::function<bool()> RenovarSessao;

    // --- layout
    void AoRedimensionar();
    // The side menu folds to its narrow form while an open drawer would leave the page beside
    // it (beside the expanded menu) under the page's least width, and unfolds when no drawer
    // needs it; the user's own choice stands (TBarraLateral::RecolherParaGaveta). Runs when a
    // drawer of the window shows or hides and when the window changes size.
    void AjustarMenuAsGavetas();
    void TravarDesenho();
    void LiberarDesenho();
    int TravasDesenho() const { return FTravas; }
    void ArredondarControle(QWidget* controle, int raio);
    void AoClicarAtualizar();

    // --- timers, status and the optional entries
    // Milliseconds of a steady clock; every duration of the timers reads it.
    std::function<std::uint64_t()> Relogio;
    // The window is the screen's active window; the program is the active one.
    std::function<bool()> JanelaAtiva;
    std::function<bool()> AplicacaoAtiva;
    // Starts the update checker and the remote-command poller (each starts once per run);
    // AoEntrar runs it unless the services were stopped or the way in starts none.
    std::function<void()> IniciarServicos;
    // The update checker's state (0 none, 1 downloading, 2 ready) and version, and a remote
    // restart request (taken when read): the background threads' accessors by default.
    std::function<int()> EstadoAtualizacao;
    std::function<std::string()> VersaoBaixada;
    std::function<bool()> PedidoReiniciar;
    // Swaps in the downloaded version (AplicarAtualizacaoAgora); true when it was started.
    std::function<bool()> AplicarAtualizacao;
    // Starts the running program again as a new process and ends this one.
    std::function<void()> ReiniciarPrograma;
    // Ends the program.
    std::function<void()> Terminar;
    // The refusals and update-failure dialogs ("Entendi" / "Fechar"); its answer is not used.
    std::function<void(const QString& titulo, const QString& mensagem)> Avisar;
    // The demo showcase's input dialogs (their answers are not used).
    std::function<void(const QString& titulo, const QString& ok,
                       const std::vector<QString>& rotulos, const std::vector<bool>& senhas)>
        PedirCamposDemo;
    std::function<void(const QString& titulo, const QString& rotulo)> PedirTextoDemo;

    // How the window was entered; kept until the next call (a sign-in's until the first).
    void DefinirEscolhas(const TEscolhasJanela& escolhas) { FEscolhas = escolhas; }
    const TEscolhasJanela& Escolhas() const { return FEscolhas; }
    // After each sign-in (and each demo switch): the window starts for the signed-in company.
    // A close held while its first request waited decides first: nothing that would start in
    // the background starts before it went through, and nothing once the window closed.
    void AoEntrar();
    // Every keyboard and mouse input of the application.
    void RegistrarAtividade();
    std::uint64_t UltimaAtividade() const { return FUltimaAtividade; }
    void AoTimerStatus();
    void AoTimerOcioso();
    void AoTimerMinuto();
    void AoTimerMenuOpcional();
    bool PodeVoltarAoInicio();
    bool PodeAtualizarAgora();
    void InstalarAtualizacao();
    void AtualizarAvisoFila(int pendentes, bool semInternet);
    void AoClicarEnviarFila();
    const QString& VersaoAvisada() const { return FVersaoAvisada; }
    bool ReiniciarPendente() const { return FReiniciarPendente; }
    std::uint64_t FilaParadaDesde() const { return FFilaParadaDesde; }
    QTimer* TimerStatus() const { return FTimerStatus; }
    QTimer* TimerOcioso() const { return FTimerOcioso; }
    QTimer* TimerMinuto() const { return FTimerMinuto; }
    QTimer* TimerMenuOpcional() const { return FTimerMenuOpcional; }
    // Stops every timer for good and starts no service any more (the program is closing).
    void PararServicos();

    // The optional entries keep the places the window first shows them in: decided before its
    // first frame (as this computer remembers them for the company, and in a run whose polls
    // send nothing, the demo's, by the polls themselves), so that no entry moves under a pointer
    // aiming at the menu as the window appears. An entry nothing decided yet (the company's
    // first sign-in on this computer, while the start page, which shows no side menu, waits for
    // it) shows as the first round of polls after the sign-in finds it; after that round, and
    // for an entry already decided, an answer that differs is only remembered, and shows from
    // the next sign-in on.
    void DefinirItemOpcional(int posicao, bool oculto);
    void AplicarMenuSalvo();
    void AplicarPapelNoMenu();
    // The registered status polls (widgets/usondas.h): one attempt of the one named, or of
    // each in registration order; the attempts made for this company.
    void Sondar(const std::string& nome);
    void SondarTodas();
    // Some optional entry is neither remembered for this company nor answered by its poll yet,
    // and the first round of polls since the sign-in is still to end.
    bool MenuOpcionalPorDecidir() const;
    // Whether the entry at that menu position keeps its place for now.
    bool ItemOpcionalDecidido(int posicao) const;
    int TentativasSonda(const std::string& nome) const;

    // --- demo showcase
    void ExecutarDemonstracao(int cena);
    void DemoAbrirListaCategorias();

    // The bounds set at construction, before maximising.
    const QRect& GeometriaInicial() const { return FGeometriaInicial; }

    TPainel* Topo() const { return FTopo; }
    TPainel* Rodape() const { return FRodape; }
    TBarraJanela* BarraJanela() const { return FBarraJanela; }
    QLabel* Logo() const { return FLogo; }
    QLabel* RotuloNome() const { return FRotuloNome; }
    QLabel* ImagemNome() const { return FImagemNome; }
    QLabel* Saudacao() const { return FSaudacao; }
    QLabel* RotuloVersao() const { return FVersao; }
    TBotaoHover* BotaoAtualizar() const { return FBotaoAtualizar; }
    TBotaoHover* BotaoFila() const { return FBotaoFila; }
    TAvisoRede* AvisoRede() const { return FAvisoRede; }
    TPopAtualiza* PopAtualiza() const { return FPopAtualiza; }
    TPainelAvisos* PainelAvisos() const { return FAvisos; }

    // The product page laid out again, then the notices drawer re-docked (the drawer is the
    // window's, not the page's, so the window re-docks it after every product-page layout).
    void ReorganizarPaginaProdutos();

protected:
    void resizeEvent(QResizeEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    // AoEntrar from its second step on.
    void ContinuarEntrada();
    void MontarTela(const TFabricaPaginas& fabrica);
    void MontarTopo();
    void MontarRodape();
    void Alinhar();
    // Where the pages stand, beside the menu or without it.
    QRect AreaDasPaginas(bool comMenu) const;
    // Whether the keyboard focus is no one's as page p opens: nowhere, on a control no longer
    // shown, or on one of another page (the focus then starts on the side menu).
    bool FocoNumaPagina(int p) const;
    void PosicionarAvisoJanela();
    // The network pill right of the version: as wide as what it draws, stopping short of the
    // footer's margin and of an open drawer (its text then shortened).
    void PosicionarAvisoRede();
    void LigarPaginaProdutos();
    void CriarTimers();
    std::uint64_t Agora() const;
    bool Ativa() const;
    void EsquecerEmpresaAnterior();
    void MostrarItemDemo(int posicao);
    void DemoProdutos(int cena);

    struct TSonda {
        bool Feita = false;
        std::int32_t Tentativas = 0;
    };

    TPainel* FTopo = nullptr;
    TPainel* FRodape = nullptr;
    TBarraJanela* FBarraJanela = nullptr;
    TBarraLateral* FMenu = nullptr;
    QLabel* FLogo = nullptr;
    QLabel* FRotuloNome = nullptr;
    QLabel* FImagemNome = nullptr;
    QLabel* FSaudacao = nullptr;
    QLabel* FVersao = nullptr;
    TBotaoHover* FBotaoAtualizar = nullptr;
    TBotaoHover* FBotaoFila = nullptr;
    TAvisoRede* FAvisoRede = nullptr;
    TPopAtualiza* FPopAtualiza = nullptr;
    TPainelAvisos* FAvisos = nullptr;
    TAvisoTela* FAvisoJanela = nullptr;
    TPaginaProdutos* FProdutos = nullptr;
    TPaginaInicio* FInicio = nullptr;
    TCargasCadastros* FCargas = nullptr;
    std::array<TPagina*, kQtdPaginas> FPaginas{};  // 0 and 16 point at the two above
    std::array<TGanchosPagina, kQtdPaginas> FGanchos;
    TGanchosPagina FSemGanchos;                  // what Ganchos answers outside the pages
    std::array<bool, kQtdPaginas> FVisitadas{};  // never the start page
    int FPaginaAtual = 0;
    std::int32_t FTravas = 0;
    QRect FGeometriaInicial;

    QTimer* FTimerStatus = nullptr;
    QTimer* FTimerOcioso = nullptr;
    QTimer* FTimerMinuto = nullptr;
    QTimer* FTimerMenuOpcional = nullptr;
    std::uint64_t FUltimaAtividade = 0;
    QString FVersaoAvisada;
    bool FReiniciarPendente = false;
    std::uint64_t FFilaParadaDesde = 0;
    bool FEmTick = false;  // a status, idle or minute tick is running (a dialog may be up)
    bool FServicosParados = false;
    bool FEntrou = false;
    TEscolhasJanela FEscolhas;
    bool FInicioFixo = false;  // the demo's fixed small-screen start page keeps its bounds
    std::string FEmpresaMenu;  // the company whose remembered entries are applied
    std::set<int> FOpcionaisDecididos;      // menu positions whose entries keep their places
    std::map<std::string, TSonda> FSondas;  // by poll name
};

}  // namespace ov
