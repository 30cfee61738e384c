#pragma once

// The Food page (page 12): the shop's stores on iFood and 99Food. On iFood it has three tabs,
// "Cardápio" (the platform's menu in TListaIfood), "Loja" (store state, pauses and the week's
// opening hours) and "Ligar itens"; on 99Food it shows the 99Food panel. While the shop has no
// iFood store code, or the platform has not authorised it yet, a connect card replaces the
// tabs. Every iFood action runs on one of two job slots (the store refresh has its own, so a
// slow menu never holds the status back) polled every 150 ms; one handler takes every result
// by its kind. The settings drawer holds the automatic acceptance card of each platform.
//
// The page reaches the product page's price table only through the three callbacks the
// window hands it (AoAlternarTabelaFood, AoAbrirPainel, AoMudarPlataforma).

#include "core/udatahora.h"
#include "core/uvagatrabalho.h"
#include "food/uifood.h"
#include "food/ulistaifood.h"
#include "widgets/upagina.h"
#include "widgets/upainel.h"

#include <QColor>
#include <QPointer>
#include <QString>

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class QImage;
class QLabel;
class QLineEdit;
class QTimer;

class QScrollArea;

namespace ov {

class TBarraRolagem;

class TBotaoHover;
class TCabecalhoPagina;
class TCartaoAceite;
class TComboModerno;
class TGuardaEscEdicao;
class TInterruptor;
class TPainelLigar;
class TPainelLateral;
class TResultadosProdutoIf;

// ---------------------------------------------------------------------------------------------
// Rules of the page, free of widgets.

// Kinds of the page's iFood jobs ("acao" of the body). 3 and 9 are not used.
enum TTipoTrabIfood : int {
    ttCardapio = 1,
    ttStatusItem = 2,
    ttStatusOpcao = 4,
    ttPrecoOpcao = 5,
    ttCategoria = 6,
    ttFoto = 7,
    ttItem = 8,
    ttLoja = 10,
    ttPausar = 11,
    ttReabrir = 12,
    ttHorarios = 13,
};

// Two minutes and fifteen minutes as day fractions (server-clock times are days).
inline constexpr double kDoisMinutosIfood = 2.0 / 1440.0;
inline constexpr double kQuinzeMinutosIfood = 15.0 / 1440.0;

// A time of day as a person types it ("8", "8h", "8h30", "08:30", "18 h"): "hh:mm" on success.
// The whole text must be the time: anything after the minutes makes it fail.
bool LerHora(std::string_view texto, std::string& hora);

// The platform's day names, Monday first, and the captions the page shows for them.
extern const std::array<const char*, 7> kDiasIfood;
extern const std::array<const char*, 7> kNomesDiasIfood;

// Reads the week's seven day fields (Monday first): each field holds shifts "abre-fecha"
// separated by "," or ";" (blank pieces skipped). A closing time not after the opening one is
// on the next day. On success turnos holds the new shifts in day order and corpo the JSON
// array the backend takes ({"dia","abre","fecha"} with times of day). On failure nothing is
// written but erro: the first day with an invalid piece, or an empty week.
bool LerSemanaIfood(const std::array<std::string, 7>& campos, std::vector<TTurnoIf>& turnos,
                    std::string& corpo, std::string& erro);

// The day field's text of a store's shifts: "abre-fecha" joined by ", ".
std::string TextoTurnosDia(const std::vector<TTurnoIf>& turnos, std::string_view dia);

// Whether a store refresh keeps the hours shown instead of the platform's: while they are
// being edited, and for two minutes after a save (horariosAte) unless the user asked for the
// refresh more than 3 seconds after the save.
bool ManterHorariosLoja(bool alterados, TDateTime agora, TDateTime horariosAte, bool pedido);

// A pause reopened here, hidden until Ate.
struct TPausaRemovida {
    std::string Id;
    TDateTime Ate = 0;
};

// A refreshed store against the page's own recent changes: reopened pauses stay hidden until
// their time, pauses created here are added while the platform does not list them yet (for
// their keep time); expired entries are dropped from both lists.
void JuntarPausasLoja(TLojaIf& nova, std::vector<TPausaIf>& proprias,
                      std::vector<TDateTime>& vencimentos, std::vector<TPausaRemovida>& removidas,
                      TDateTime agora);

// A category changed here and when.
struct TConferirIf {
    std::string Id;
    TDateTime Quando = 0;
};
// Records the change (an id already listed keeps its place and takes the new time).
void MarcarConferirIfood(std::vector<TConferirIf>& lista, const std::string& id, TDateTime agora);
// Drops the entries older than 15 minutes, then writes the ids left as a JSON array.
std::string MontarListaConferir(std::vector<TConferirIf>& lista, TDateTime agora);

// The reply's "ms" as seconds with a decimal comma and " s" ("0,4 s"); an empty reply counts
// 400 ms, an unreadable one or one without "ms" 0.
std::string TextoTempoResposta(std::string_view resposta);

// Status area height of the store card: 120 without status lines, else the lines' heights
// within 40..240.
int AlturaStatusLoja(const TLojaIf& loja);

// The store tab's columns and card heights for a tab width.
struct TLayoutAbaLoja {
    int Esquerda = 0;     // left column width (store and pause cards)
    int Horarios = 0;     // hours card width; 0 when hidden
    int AlturaLoja = 0;   // store card height
    int AlturaPausa = 0;  // pause card height
};
TLayoutAbaLoja CalcularLayoutAbaLoja(int largura, bool podeEditar, int alturaStatus,
                                     int linhasPausa);

// The status pill of a platform state: text and colours.
void EstadoStatusLoja(const std::string& estado, QString& texto, QColor& corTexto,
                      QColor& corFundo);
// The operation's caption ("delivery" → "Entrega").
QString OperacaoStatusLoja(const std::string& operacao);

// A picture file made ready for the platform: reduced to at most 1200 pixels on its larger side
// (never enlarged), drawn onto white, JPEG at quality 86, as a "data:image/jpeg;base64," URI.
// False with the message when the file cannot be read or the URI passes limite characters;
// imagem is the picture sent.
inline constexpr size_t kLimiteFotoIfood = 3600000;
bool PrepararFotoIfood(const QString& arquivo, QImage& imagem, std::string& dataUri,
                       std::string& erro, size_t limite = kLimiteFotoIfood);

// The shop products of the menu reply matching a search text (name or code key), in their
// order, at most 8; none for a key of one character or less.
std::vector<int> BuscarProdutosIfood(const TProdutosIf& produtos, std::string_view texto);

// One option price typed in the list: false with the message when it is no number or negative.
bool LerPrecoOpcaoIfood(std::string_view texto, double& valor, std::string& erro);

// ---------------------------------------------------------------------------------------------

// A full-page panel of the Food page that another part of the program provides (the 99Food
// store). Until it is built the page shows this base, which only says so.
class TPainelFoodProvisorio : public TPainel {
    Q_OBJECT
public:
    explicit TPainelFoodProvisorio(QWidget* pai = nullptr);
    virtual void Ativar() {}
    virtual void Reajustar(int largura) { (void)largura; }
    // The 99Food panel's view: 0 menu, 1 store.
    int Vista = 0;

protected:
    void paintEvent(QPaintEvent* evento) override;
};

class TPaginaIfood;
class TPassosConexao;

// The product search results of the item editor: rows of 44 px with the name and code on the
// left ("Produto", 290) and the platform price right-aligned ("Preço", 118); a click picks one.
class TResultadosProdutoIf : public QWidget {
public:
    TResultadosProdutoIf(QWidget* pai, TPaginaIfood& pagina);
    int LinhaSobre = -1;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    void leaveEvent(QEvent* evento) override;

private:
    TPaginaIfood& FPagina;
};

// The status drawing of the store card: a pill per operation with its title, then one line per
// validation.
class TAreaStatusLoja : public QWidget {
public:
    TAreaStatusLoja(QWidget* pai, const TPaginaIfood& pagina) : QWidget(pai), FPagina(pagina) {}

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    const TPaginaIfood& FPagina;
};

class TPaginaIfood : public TPagina, public IPaginaListaIfood {
    Q_OBJECT
public:
    explicit TPaginaIfood(QWidget* pai = nullptr);
    ~TPaginaIfood() override;

    // --- page protocol
    void Ativar() override;
    bool FecharPainel() override;
    void PararAtualizacoes() override;
    void Reajustar() override { Arrumar(); }
    // 1 iFood, 2 99Food.
    int Plataforma() const { return FPlataforma + 1; }
    void DefinirEstadoFood(bool conectado, bool conectado99, bool podeConfigurar,
                           int autorizado);
    void MostrarCenaDemo(int cena) override;

    // The window's callbacks: "Vovoru Ridi" toggles the price table; the editor drawer
    // opened or closed (the price table closes); the platform changed.
    std::function<void()> AoAlternarTabelaFood;
    std::function<void()> AoAbrirPainel;
    std::function<void()> AoMudarPlataforma;

    // "Now" on the server's clock; replaceable so tests can move time.
    std::function<TDateTime()> Agora;

    // --- IPaginaListaIfood
    const TCategoriasIf& Categorias() const override { return FCategorias; }
    // The list offers its editing zones only once the menu editor is connected.
    bool PodeEditar() const override { return FPodeEditar && EdicaoCardapio; }
    const std::string& ChaveBusca() const override { return FChaveBusca; }
    bool ItemAberto(const std::string& idItem) const override;
    const std::string& IdEmEnvio() const override { return FIdEmEnvio; }
    void ClicarZona(int linha, int zona) override;
    void EsconderEditorPreco() override;

    // The menu editor is connected (its toolbar buttons, the list's editing zones). Until it
    // is, the menu tab shows the menu read-only.
    bool EdicaoCardapio = false;
    // The last menu reply's "podeEditar" (true until a reply says otherwise).
    bool MenuEditavel() const { return FPodeEditar; }

    // --- state
    int Aba = 0;  // 0 "Cardápio", 1 "Loja", 2 "Ligar itens"
    bool LojaTeste = false;
    bool CardapioCarregado = false;
    bool LojaCarregada = false;
    bool Estilizado = false;
    TProdutosIf Produtos;
    TLojaIf Loja;
    std::vector<TConferirIf> Conferir;
    std::vector<std::string> ItensAbertos;
    int Rechecagens = 0;
    bool Conectado = false;
    bool Conectado99 = false;
    bool PodeConfigurar = false;
    int Autorizado = -1;  // -1 not known, 0 not authorised, 1 authorised
    int Aba99 = 0;
    // store tab
    std::vector<TPausaIf> PausasProprias;
    std::vector<TDateTime> VencimentosPausas;
    std::vector<TPausaRemovida> PausasRemovidas;
    TDateTime HorariosAte = 0;
    bool HorariosAlterados = false;
    bool PreenchendoHorarios = false;

    bool AguardandoAutorizacao() const { return Conectado && Autorizado == 0; }
    int PlataformaInterna() const { return FPlataforma; }  // 0 iFood, 1 99Food
    bool TrabalhoPrincipalOcupado() const { return FTrabPrincipal.Ocupada(); }
    bool TrabalhoLojaOcupado() const { return FTrabLoja.Ocupada(); }

    // --- frame
    void MostrarEstado();
    void AtualizarPainelConexao();
    void Conectar();
    void ConferirAutorizacao();
    void EscolherPlataforma(int plataforma);
    void EscolherAba(int aba);
    void AlternarConfiguracoes();
    void FecharGaveta();
    void Arrumar();
    // Starts a job on its slot (kind 10 the store's, every other the main one); false, with
    // nothing started, when that slot is busy.
    bool IniciarTrabalho(int tipo, const std::string& corpo, const std::string& extra);
    // The main slot is busy: says so on the tab's message line.
    bool Ocupado();
    // The 150 ms poll: hands finished jobs to TratarResultado, main slot first.
    void AoVerificarTrabalhos();
    void MostrarMensagem(const QString& texto, bool erro);
    void MostrarMensagemEditor(const QString& texto, bool erro);
    void MarcarConferir(const std::string& idCategoria);
    // Where an item or an option of the menu shown is; false (indices -1) when it is not.
    bool AcharItem(const std::string& idItem, int& categoria, int& item) const;
    bool AcharOpcao(const std::string& idOpcao, int& categoria, int& item, int& grupo,
                    int& opcao) const;
    void CarregarCardapio(bool silencioso);
    void ConsultarLoja();
    void AoTimerLoja();
    void AoRechecarLoja();
    // menu tab (showing)
    void AoMudarBusca();
    // --- menu editing
    int LinhaEmEdicao = -1;
    // The option whose price is being edited: a rebuild closes the editor, a save checks the
    // row still shows this option.
    std::string OpcaoEmEdicao;
    std::string ItemEmEdicao;
    std::string CategoriaOriginal;
    std::string ImagemEnviada;
    std::string GruposProduto;
    int QtdGruposProduto = 0;
    std::string CategoriaEmEdicao;
    std::string CodigoExternoCategoria;
    int IndiceCategoria = 0;
    std::vector<int> ResultadosProduto;
    void NovoItem();
    // The editor filled from an existing item (a press on the item's name).
    void EditarItem(int categoria, int item);
    void NovaCategoria();
    void EditarCategoria(int categoria);
    void AoBuscarProduto();
    void AoEscolherProduto(int resultado);
    void EscolherFoto();
    // The photo of a chosen file: prepares it and sends it (demo: only takes it).
    void EnviarFoto(const QString& arquivo);
    void SalvarItem();
    void SalvarCategoria();
    void AbrirEditorPreco(int linha);
    void SalvarPrecoOpcao();
    void CancelarPrecoOpcao();
    // Rebuilds the list rows; an open price editor closes without saving.
    void RemontarLista();
    // Replaceable file dialog of "Escolher foto…" (tests): the chosen file, empty when none.
    std::function<QString()> PerguntarFoto;
    // --- store tab
    void MostrarLoja();
    void PreencherHorarios();
    void AoMudarHorario();
    void AtualizarLoja();
    void PausarLoja();
    void ReabrirLoja(int linha);
    void SalvarHorarios();
    void ArrumarAbaLoja(int largura);
    void MostrarAbaLoja(bool mostrar);

    // --- controls
    QLabel* RotuloTitulo = nullptr;
    QLabel* RotuloTeste = nullptr;
    QLabel* RotuloSubtitulo = nullptr;
    QString TextoSubtitulo;  // whole; the label shows it shortened when the page is narrower
    TBotaoHover* BotoesPlataforma[2] = {};
    TBotaoHover* BotaoTabela = nullptr;
    TBotaoHover* BotaoConfiguracoes = nullptr;
    TBotaoHover* Pilulas[3] = {};
    // The title with the platform buttons, and at the right the settings, the price table and
    // the tabs, which go below the title when the width runs short.
    TCabecalhoPagina* Titulos = nullptr;
    // not connected
    TPainel* PainelNaoConectado = nullptr;
    QLabel* TituloNaoConectado = nullptr;
    QLabel* TextoNaoConectado = nullptr;
    TBotaoHover* BotaoAbrirTabela = nullptr;
    TPainel* CartaoConexao = nullptr;
    QLabel* TituloConexao = nullptr;
    QLabel* TextoConexao = nullptr;
    QLabel* RotuloCodigo = nullptr;
    QLineEdit* CampoCodigo = nullptr;
    TBotaoHover* BotaoConectar = nullptr;
    TBotaoHover* BotaoConferir = nullptr;
    QLabel* MensagemConexao = nullptr;
    TPassosConexao* Passos = nullptr;
    // menu tab
    TPainel* AbaCardapio = nullptr;
    QLineEdit* CampoBusca = nullptr;
    TBotaoHover* BotaoNovoItem = nullptr;
    TBotaoHover* BotaoNovaCategoria = nullptr;
    TBotaoHover* BotaoAtualizarCardapio = nullptr;
    QLabel* RotuloContagem = nullptr;
    QLabel* MensagemCardapio = nullptr;
    TListaIfood* Lista = nullptr;
    QLabel* RotuloVazio = nullptr;
    TPainel* PainelErro = nullptr;
    QLabel* TextoErro = nullptr;
    TBotaoHover* BotaoTentarDeNovo = nullptr;
    // store tab
    QScrollArea* RolagemLoja = nullptr;  // the store tab scrolls when the window is short
    TBarraRolagem* BarraLoja = nullptr;
    TPainel* AbaLoja = nullptr;
    QLabel* MensagemLoja = nullptr;
    TPainel* CartaoLoja = nullptr;
    QLabel* TituloLoja = nullptr;
    QLabel* SubtituloLoja = nullptr;
    TBotaoHover* BotaoAtualizarLoja = nullptr;
    TAreaStatusLoja* AreaStatus = nullptr;
    QLabel* NotaLoja = nullptr;
    TPainel* CartaoPausa = nullptr;
    QLabel* LinhasPausa[3] = {};
    TBotaoHover* BotoesReabrir[3] = {};
    QLabel* RotuloDuracao = nullptr;
    TComboModerno* ComboDuracao = nullptr;
    QLabel* RotuloMotivo = nullptr;
    QLineEdit* CampoMotivo = nullptr;
    TBotaoHover* BotaoPausar = nullptr;
    TPainel* CartaoHorarios = nullptr;
    QLabel* RotulosDia[7] = {};
    QLineEdit* CamposDia[7] = {};
    TBotaoHover* BotaoSalvarHorarios = nullptr;
    // drawer and the panels of other parts
    TPainelLateral* Gaveta = nullptr;
    QLabel* MensagemEditor = nullptr;
    TPainel* PainelConfig = nullptr;
    QLabel* TextoConfig = nullptr;
    TCartaoAceite* CartaoAceiteIfood = nullptr;
    TCartaoAceite* CartaoAceite99 = nullptr;
    QLabel* NotaConfig = nullptr;
    // item editor: it scrolls in the drawer's body when the window is short
    QScrollArea* RolagemItem = nullptr;
    TBarraRolagem* BarraItem = nullptr;
    TPainel* EditorItem = nullptr;
    QLabel* RotuloBuscaProduto = nullptr;
    QLineEdit* CampoBuscaProduto = nullptr;
    TResultadosProdutoIf* ResultadosBusca = nullptr;
    QLabel* AjudaItem = nullptr;
    QLineEdit* CampoNomeItem = nullptr;
    QLineEdit* CampoDescricaoItem = nullptr;
    QLineEdit* CampoCodigoPdv = nullptr;
    QLineEdit* CampoPrecoItem = nullptr;
    QLineEdit* CampoPrecoRiscado = nullptr;
    TComboModerno* ComboCategoriaItem = nullptr;
    TInterruptor* ChaveItem = nullptr;
    TBotaoHover* BotaoFoto = nullptr;
    QLabel* PreviaFoto = nullptr;
    QLabel* TextoFoto = nullptr;
    QLabel* NotaItem = nullptr;
    TBotaoHover* BotaoSalvarItem = nullptr;
    // category editor
    TPainel* EditorCategoria = nullptr;
    QLineEdit* CampoNomeCategoria = nullptr;
    TInterruptor* ChaveCategoria = nullptr;
    TBotaoHover* BotaoSalvarCategoria = nullptr;
    // in-place option price
    QLineEdit* EditorPreco = nullptr;
    TGuardaEscEdicao* FEscPreco = nullptr;
    TPainelLigar* PainelLigar = nullptr;
    TPainelFoodProvisorio* Painel99 = nullptr;
    QTimer* TimerTrabalhos = nullptr;
    QTimer* TimerLoja = nullptr;
    QTimer* TimerRecheque = nullptr;

protected:
    void resizeEvent(QResizeEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    void MontarTela();
    void MontarAbaLoja();
    void MontarConfiguracoes();
    void PintarBotoesTopo();
    void ArrumarConexao(int largura);
    void DefinirSubtitulo(const QString& texto);
    void ArrumarSubtitulo(int largura);
    void ArrumarCardapio(int largura);
    void AplicarRaios();
    void PassoDaAba();  // the per-tab step after a platform or tab change
    void TratarResultado(TTrabIfood& trabalho);
    void TratarCardapio(TTrabIfood& trabalho);
    void TratarLoja(TTrabIfood& trabalho);
    void TratarPausar(TTrabIfood& trabalho);
    void TratarReabrir(TTrabIfood& trabalho);
    void TratarHorarios(TTrabIfood& trabalho);
    void TratarStatus(TTrabIfood& trabalho);
    void TratarPrecoOpcao(TTrabIfood& trabalho);
    void TratarCategoria(TTrabIfood& trabalho);
    void TratarFoto(TTrabIfood& trabalho);
    void TratarItem(TTrabIfood& trabalho);
    void MontarEditores();
    void ArrumarEditores();
    void MostrarEditorItem(bool mostrar);
    void AbrirEditor(const QString& titulo, bool item);
    void MudarStatus(int linha, bool opcao);
    void PreencherCategoriasEditor(int escolhida);
    void ArmarRecheque();
    void AtualizarContagem();
    void AtualizarVazio();
    void DefinirCorSalvarHorarios();
    TDateTime AgoraServidor() const;
    std::array<std::string, 7> TextosDias() const;

    int FPlataforma = 0;  // 0 iFood, 1 99Food
    bool FPodeEditar = true;
    bool FEstadoRecebido = false;  // the window's probe wrote the connection fields
    TCategoriasIf FCategorias;
    std::string FChaveBusca;
    std::string FIdEmEnvio;
    std::vector<TTurnoIf> FTurnosEmEnvio;  // the week being saved
    // The drawer docks on the window, so the window may free it first.
    QPointer<TPainelLateral> FGavetaViva;
    TVagaTrabalho<TTrabIfood> FTrabPrincipal;
    TVagaTrabalho<TTrabIfood> FTrabLoja;
};

}  // namespace ov
