#pragma once

// The Food page (page 12): the shop's stores on iFood and 99Food. On iFood it has three tabs,
// "Cardápio" (the platform's menu in TListaIfood), "Loja" (store state, pauses and the week's
// opening hours, TAbaLojaIfood) and "Ligar itens"; on 99Food it shows the 99Food panel. While
// the shop has no iFood store code, or the platform has not authorised it yet, the connect
// card (TConexaoIfood) replaces the tabs. Every iFood action runs on one of two job slots (the
// store refresh has its own, so a slow menu never holds the status back), their results coming
// by the jobs' end events; one handler takes every result by its kind. The settings drawer holds
// the automatic acceptance card of each platform.
//
// The page reaches the product page's price table only through the three callbacks the
// window hands it (AoAlternarTabelaFood, AoAbrirPainel, AoMudarPlataforma).

#include "core/udatahora.h"
#include "core/uvagatrabalho.h"
#include "food/ueditorcategoriaifood.h"
#include "food/ueditoritemifood.h"
#include "food/uifood.h"
#include "food/ulistaifood.h"
#include "food/ulojaifood.h"
#include "food/uregrasifood.h"
#include "widgets/upagina.h"
#include "widgets/upainel.h"

#include <QColor>
#include <QPointer>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QImage;
class QLabel;
class QLineEdit;

class QScrollArea;

namespace ov {

class TBarraRolagem;

class TBotaoHover;
class TCabecalhoPagina;
class TCartaoAceite;
class TConexaoIfood;
class TComboModerno;
class TGuardaEscEdicao;
class TInterruptor;
class TPainelLigar;
class TPainelLateral;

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
    // How much of the panel's width shows beside the page's drawer (0: all of it): what must
    // stay reachable (the 99Food search) keeps to it.
    int LarguraVisivel = 0;

protected:
    void paintEvent(QPaintEvent* evento) override;
};

class TPaginaIfood;

class TPaginaIfood : public TPagina,
                     public IPaginaListaIfood,
                     public IHospedeLojaIfood,
                     public IHospedeEditorCategoriaIfood,
                     public IHospedeEditorItemIfood {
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
    void DefinirEstadoFood(bool conectado, bool conectado99, bool podeConfigurar, int autorizado);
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
    bool Estilizado = false;
    TProdutosIf Produtos;
    std::vector<TConferirIf> Conferir;
    std::vector<std::string> ItensAbertos;
    bool Conectado = false;
    bool Conectado99 = false;
    bool PodeConfigurar = false;
    int Autorizado = -1;  // -1 not known, 0 not authorised, 1 authorised
    int Aba99 = 0;

    bool AguardandoAutorizacao() const { return Conectado && Autorizado == 0; }
    int PlataformaInterna() const { return FPlataforma; }  // 0 iFood, 1 99Food
    // --- IHospedeLojaIfood
    TDateTime AgoraServidor() const override;
    bool LojaEmVista() const override { return isVisible() && Aba == 1; }
    bool PodeEditarLoja() const override { return FPodeEditar; }
    bool TrabalhoPrincipalOcupado() const { return FTrabPrincipal.Ocupada(); }
    bool TrabalhoLojaOcupado() const override { return FTrabLoja.Ocupada(); }

    // --- frame
    void MostrarEstado();
    void EscolherPlataforma(int plataforma);
    void EscolherAba(int aba);
    void AlternarConfiguracoes();
    void FecharGaveta();
    void Arrumar();
    // Starts a job on its slot (kind 10 the store's, every other the main one); false, with
    // nothing started, when that slot is busy.
    bool IniciarTrabalho(int tipo, const std::string& corpo, const std::string& extra) override;
    // The main slot is busy: says so on the tab's message line.
    bool Ocupado() override;
    // A job's end event: hands finished jobs to TratarResultado, main slot first.
    void AoVerificarTrabalhos();
    void MostrarMensagem(const QString& texto, bool erro) override;
    void MostrarMensagemEditor(const QString& texto, bool erro) override;
    void MarcarConferir(const std::string& idCategoria);
    // Where an item or an option of the menu shown is; false (indices -1) when it is not.
    bool AcharItem(const std::string& idItem, int& categoria, int& item) const;
    bool AcharOpcao(const std::string& idOpcao, int& categoria, int& item, int& grupo,
                    int& opcao) const;
    void CarregarCardapio(bool silencioso);
    // menu tab (showing)
    void AoMudarBusca();
    // --- menu editing
    int LinhaEmEdicao = -1;
    // The option whose price is being edited: a rebuild closes the editor, a save checks the
    // row still shows this option.
    std::string OpcaoEmEdicao;
    void NovoItem();
    // The editor filled from an existing item (a press on the item's name).
    void EditarItem(int categoria, int item);
    void NovaCategoria();
    void EditarCategoria(int categoria);
    // --- IHospedeEditorItemIfood
    const TProdutosIf& ProdutosDaLoja() const override { return Produtos; }
    void AbrirEditorItem(const QString& titulo) override { AbrirEditor(titulo, true); }
    void GuardarItemLocal(const std::string& idItem, const std::string& nome, double preco,
                          bool disponivel) override;
    void ItemSalvo(const std::vector<std::string>& categorias, const QString& mensagem) override;
    // --- IHospedeEditorCategoriaIfood
    void AbrirEditorCategoria(const QString& titulo) override { AbrirEditor(titulo, false); }
    void GuardarCategoriaLocal(const std::string& id, const std::string& nome,
                               bool disponivel) override;
    void CategoriaSalva(const std::string& idResposta, const std::string& nome,
                        bool criada) override;
    void AbrirEditorPreco(int linha);
    void SalvarPrecoOpcao();
    void CancelarPrecoOpcao();
    // Rebuilds the list rows; an open price editor closes without saving.
    void RemontarLista();

    // --- controls
    QLabel* RotuloTitulo = nullptr;
    QLabel* RotuloTeste = nullptr;
    QLabel* RotuloSubtitulo = nullptr;
    QString TextoSubtitulo;  // whole; the label wraps it when the page is narrower
    TBotaoHover* BotoesPlataforma[2] = {};
    TBotaoHover* BotaoTabela = nullptr;
    TBotaoHover* BotaoConfiguracoes = nullptr;
    TBotaoHover* Pilulas[3] = {};
    // The title with the platform buttons, and at the right the settings, the price table and
    // the tabs, which go below the title when the width runs short.
    TCabecalhoPagina* Titulos = nullptr;
    // not connected: the connect card
    TConexaoIfood* Conexao = nullptr;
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
    // The store tab: its state, its controls and its refresh.
    TAbaLojaIfood* AbaDaLoja = nullptr;
    // drawer and the panels of other parts
    TPainelLateral* Gaveta = nullptr;
    QLabel* MensagemEditor = nullptr;
    TPainel* PainelConfig = nullptr;
    QLabel* TextoConfig = nullptr;
    TCartaoAceite* CartaoAceiteIfood = nullptr;
    TCartaoAceite* CartaoAceite99 = nullptr;
    QLabel* NotaConfig = nullptr;
    // The item editor, in the drawer.
    std::unique_ptr<TEditorItemIfood> EditorItem;
    // The category editor, in the drawer.
    std::unique_ptr<TEditorCategoriaIfood> EditorCategoria;
    // in-place option price
    QLineEdit* EditorPreco = nullptr;
    TGuardaEscEdicao* FEscPreco = nullptr;
    TPainelLigar* PainelLigar = nullptr;
    TPainelFoodProvisorio* Painel99 = nullptr;

protected:
    void resizeEvent(QResizeEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    // Holds back Arrumar while it stands; the last one to go lays the page out once, if any
    // step asked for it.
    class TArrumarUmaVez {
    public:
        explicit TArrumarUmaVez(TPaginaIfood& pagina);
        ~TArrumarUmaVez();
        TArrumarUmaVez(const TArrumarUmaVez&) = delete;
        TArrumarUmaVez& operator=(const TArrumarUmaVez&) = delete;

    private:
        TPaginaIfood& FPagina;
    };

    void MontarTela();
    void MontarTopo();
    void MontarConexao();
    void MontarAbaCardapio();
    void MontarGaveta();
    void MontarConfiguracoes();
    void PosicionarNotaConfig();
    void PintarBotoesTopo();
    void DefinirSubtitulo(const QString& texto);
    // Returns the height the subtitle takes beyond its one line.
    int ArrumarSubtitulo(int largura);
    void AjustarPilulas(int largura);
    void ArrumarCardapio(int largura, int larguraLista);
    void AplicarRaios();
    void PassoDaAba();  // the per-tab step after a platform or tab change
    void TratarResultado(TTrabIfood& trabalho);
    void TratarCardapio(TTrabIfood& trabalho);
    void TratarStatus(TTrabIfood& trabalho);
    void TratarPrecoOpcao(TTrabIfood& trabalho);
    void MontarEditores();
    void ArrumarEditores();
    void AbrirEditor(const QString& titulo, bool item);
    void MudarStatus(int linha, bool opcao);
    void AtualizarContagem();
    void AtualizarVazio();

    // Arrumar asked for while a show's steps run: they each change what the layout reads (the
    // state, the tab, the count), and the show lays the page out once when they are done.
    int FArrumarAdiado = 0;
    bool FArrumarPendente = false;
    int FPlataforma = 0;  // 0 iFood, 1 99Food
    bool FPodeEditar = true;
    bool FEstadoRecebido = false;  // the window's probe wrote the connection fields
    TCategoriasIf FCategorias;
    std::string FChaveBusca;
    std::string FIdEmEnvio;
    // The drawer docks on the window, so the window may free it first.
    QPointer<TPainelLateral> FGavetaViva;
    TVagaTrabalho<TTrabIfood> FTrabPrincipal;
    TVagaTrabalho<TTrabIfood> FTrabLoja;
};

}  // namespace ov
