#pragma once

// The settings page ("Configurar"): what the shop configures from this computer, in five
// cards laid out in one or two columns: the label printer, the shop scale, the link to iFood,
// the fiscal certificate and CSC, and the card machines of the registers. Every change is
// stored at once; there is no save button. Dialogs go through replaceable functions so tests
// script the answers.

#include "core/utrabalho.h"
#include "shell/uconfiguracoes.h"
#include "widgets/upagina.h"

#include <QColor>
#include <QPoint>
#include <QString>

#include <functional>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QScrollArea;
class QTimer;

namespace ov {

class TBarraRolagem;
class TBotaoHover;
class TCheckBox;
class TCartaoAviso;
class TComboModerno;

// The dialogs the page opens. Each starts as the kit's own; tests put scripted answers here.
struct TDialogosConfigurar {
    std::function<bool(const QString& titulo, const QString& mensagem, const QString& ok,
                       const QString& cancelar)>
        Confirmar;
    std::function<bool(const QString& titulo, const QString& rotulo, const QString& ok,
                       QString& texto)>
        PedirSenha;
    std::function<bool(const QString& titulo, const QString& rotulo, QString& texto)> PedirTexto;
    std::function<bool(const QString& titulo, const QString& ok,
                       const std::vector<QString>& rotulos, std::vector<QString>& valores,
                       const std::vector<bool>& senhas)>
        PedirCampos;
    // Empty text: cancelled.
    std::function<QString(const QString& titulo, const QString& filtro)> EscolherArquivo;
    std::function<QString(const QString& titulo, const QString& inicio)> EscolherPasta;
};
TDialogosConfigurar& DialogosConfigurar();
// Back to the kit's dialogs.
void RestaurarDialogosConfigurar();

// The layout of the page for a scroll box width (pure).
struct TLayoutConfigurar {
    int C = 360;  // section width
    int D = 320;  // full-width rows
    int Colunas = 1;
    std::vector<QPoint> Posicoes;  // of the visible sections, in order
    int AlturaConteudo = 0;        // down to the bottom spacer's end
    int LarguraTeste = 232, EsquerdaTeste = 0;
    int LarguraLista = 0, EsquerdaLista = 0;
};
// larguraRolagem: the scroll box's width; barra: the system's vertical scroll bar width.
TLayoutConfigurar CalcularLayoutConfigurar(int larguraRolagem, int barra, int qtdSecoes);
// The flow layout of the visible sections of width w (each 614 high).
std::vector<QPoint> OrganizarSecoes(int larguraDisponivel, int w, int qtdSecoes, int& colunas,
                                    int& alturaConteudo);

// The iFood button: width and top for the state (linked and not authorised: 220 at 120).
struct TBotaoIfoodGeo {
    int Largura = 150, Topo = 170;
};
TBotaoIfoodGeo GeometriaBotaoIfood(bool conectado, int autorizado);

// The certificate line and its dot colour for a summary and today's date.
struct TLinhaFiscal {
    QString Texto;
    QColor Cor;
};
TLinhaFiscal LinhaCertificado(const TFiscalResumo& resumo, int anoHoje, int mesHoje, int diaHoje);
TLinhaFiscal LinhaCsc(const TFiscalResumo& resumo);

// The account of a scale send: the time, then the products left out (lines joined by CR LF).
std::string ResumoEnvioBalanca(const std::vector<std::string>& avisos, const std::string& hora);

class TPaginaConfigurar : public TPagina {
    Q_OBJECT
public:
    explicit TPaginaConfigurar(QWidget* pai = nullptr);
    ~TPaginaConfigurar() override;

    void Ativar() override;
    void Reajustar() override;

    // Controls and state, for the tests.
    QScrollArea* Rolagem() const { return FRolagem; }
    TBarraRolagem* Barra() const { return FBarra; }
    QLabel* Titulo() const { return FTitulo; }
    QLabel* DescricaoImpressora() const { return FDescImpressora; }
    QWidget* Secao(int i) const { return FSecoes[static_cast<size_t>(i)]; }
    TComboModerno* ComboImpressora() const { return FComboImpressora; }
    TComboModerno* ComboModo() const { return FComboModo; }
    TComboModerno* ComboRolo() const { return FComboRolo; }
    QLabel* RotuloRolo() const { return FRotuloRolo; }
    QLabel* SituacaoImpressoraRotulo() const { return FSituacao; }
    QColor CorPonto() const { return FCorPonto; }
    TBotaoHover* BotaoTeste() const { return FBotaoTeste; }
    TBotaoHover* BotaoLista() const { return FBotaoLista; }
    TCheckBox* CaixaCelular() const { return FCaixaCelular; }
    TCartaoAviso* CartaoImpressora() const { return FCartaoImpressora; }
    QLabel* EstadoBalancaRotulo() const { return FEstadoBalanca; }
    QLineEdit* CampoPasta() const { return FCampoPasta; }
    TCheckBox* CaixaAuto() const { return FCaixaAuto; }
    TCartaoAviso* CartaoBalanca() const { return FCartaoBalanca; }
    QLabel* EstadoIfoodRotulo() const { return FEstadoIfood; }
    QLineEdit* CampoIfood() const { return FCampoIfood; }
    TBotaoHover* BotaoIfood() const { return FBotaoIfood; }
    TCartaoAviso* CartaoIfood() const { return FCartaoIfood; }
    QLabel* RotuloCertificado() const { return FRotuloCert; }
    QLabel* RotuloCsc() const { return FRotuloCsc; }
    QColor CorCertificado() const { return FCorCert; }
    QColor CorCsc() const { return FCorCsc; }
    TCartaoAviso* CartaoFiscal() const { return FCartaoFiscal; }
    QLabel* EstadoMaquininha(int j) const { return FEstadoMaq[static_cast<size_t>(j)]; }
    TBotaoHover* BotaoMaquininha(int j) const { return FBotaoMaq[static_cast<size_t>(j)]; }
    TCartaoAviso* CartaoMaquininhas() const { return FCartaoMaq; }
    const TMaqResumo& ResumoMaquininhas() const { return FResumoMaq; }
    const std::vector<std::string>& NomesImpressoras() const { return FNomesImpressoras; }
    // The printer list and the target printer's state are read on a worker and kept: the page
    // shows the last read at once and reads again in the background on every show, every four
    // seconds while it shows (the state only) and on "Atualizar lista". True while a read runs.
    bool LendoImpressoras() const { return FLeitura.EmAndamento(); }
    // After each read was put on the page (the tests wait on it).
    std::function<void()> AoLerImpressoras;

    // The actions behind the buttons.
    void ImprimirEtiquetaTeste();
    void AtualizarLista();
    void EscolherPastaBalanca();
    void EnviarBalancaAgora();
    void ConectarIfood();
    void SubirCertificado();
    void ColocarCsc();
    void ConfigurarStone();
    void ConfigurarMercadoPago();
    void ConfigurarSantander();
    void MostrarEstadoIfood();

private:
    // What one read of the printing system found.
    struct TLeituraImpressoras {
        bool ComLista = false;
        std::vector<std::string> Nomes;
        bool Pronta = false;
        std::string Mensagem;
        int Geracao = 0;  // FGeracaoSituacao when the read started
    };

    void CriarSecoes();
    // The kept list in the printer choice, the configured printer selected.
    void MostrarListaImpressoras();
    // Starts a read (the list too when comLista); one asked while another runs follows it.
    void LerImpressorasAoFundo(bool comLista);
    void AoTimerLeitura();
    void AplicarLeitura(const TLeituraImpressoras& leitura);
    void MostrarSituacao(bool pronta, const std::string& mensagem);
    void AtualizarSituacaoImpressora();
    void AjustarLargura();
    void MostrarEstadoBalanca();
    void AoMudarAuto(bool ligado);
    void MostrarResumoFiscal();
    void MostrarMaquininhas();
    bool ExecutarAcaoMaquininha(const std::string& acao, const std::string& extra,
                                std::vector<std::string>* dispositivos = nullptr);
    void PosicionarBotaoIfood();
    void AplicarRaios();

    bool FPreenchendo = false;
    bool FEstilizado = false;
    bool FFiscalCarregado = false;
    bool FMaquininhasCarregadas = false;
    bool FDemoCartoes = false;
    TFiscalResumo FResumoFiscal;
    TMaqResumo FResumoMaq;
    std::vector<std::string> FNomesImpressoras;
    QColor FCorPonto{0xFF, 0xB9, 0x00};
    QColor FCorCert, FCorCsc;

    QLabel* FTitulo = nullptr;
    QScrollArea* FRolagem = nullptr;
    TBarraRolagem* FBarra = nullptr;
    QWidget* FConteudo = nullptr;
    QWidget* FSecoes[5] = {};
    QTimer* FTimerSituacao = nullptr;
    // printer
    QLabel* FDescImpressora = nullptr;
    QWidget* FPonto = nullptr;
    QLabel* FSituacao = nullptr;
    QLabel* FRotImpressora = nullptr;
    TComboModerno* FComboImpressora = nullptr;
    QLabel* FRotModo = nullptr;
    TComboModerno* FComboModo = nullptr;
    QLabel* FRotuloRolo = nullptr;
    TComboModerno* FComboRolo = nullptr;
    TBotaoHover* FBotaoTeste = nullptr;
    TBotaoHover* FBotaoLista = nullptr;
    QWidget* FCaixaBranca = nullptr;
    TCheckBox* FCaixaCelular = nullptr;
    TCartaoAviso* FCartaoImpressora = nullptr;
    TCartaoAviso* FCartaoDica = nullptr;
    // scale
    QLabel* FDescBalanca = nullptr;
    QLabel* FEstadoBalanca = nullptr;
    TComboModerno* FComboModelo = nullptr;
    QLabel* FRotPasta = nullptr;
    QLineEdit* FCampoPasta = nullptr;
    TBotaoHover* FBotaoPasta = nullptr;
    TCheckBox* FCaixaAuto = nullptr;
    TBotaoHover* FBotaoEnviar = nullptr;
    TCartaoAviso* FCartaoBalanca = nullptr;
    // iFood
    QLabel* FEstadoIfood = nullptr;
    QLabel* FRotIfood = nullptr;
    QLineEdit* FCampoIfood = nullptr;
    TBotaoHover* FBotaoIfood = nullptr;
    TCartaoAviso* FCartaoIfood = nullptr;
    // fiscal
    QLabel* FDescFiscal = nullptr;
    QWidget* FPontoCert = nullptr;
    QWidget* FPontoCsc = nullptr;
    QLabel* FRotuloCert = nullptr;
    QLabel* FRotuloCsc = nullptr;
    TBotaoHover* FBotaoCert = nullptr;
    TBotaoHover* FBotaoCsc = nullptr;
    TCartaoAviso* FCartaoFiscal = nullptr;
    // card machines
    QLabel* FDescMaq = nullptr;
    QLabel* FNomeMaq[3] = {};
    QLabel* FEstadoMaq[3] = {};
    TBotaoHover* FBotaoMaq[3] = {};
    TCartaoAviso* FCartaoMaq = nullptr;
    std::vector<QLabel*> FDescricoes;
    // printer reads
    bool FAvisarLista = false;    // "Atualizar lista" waits for the read to tell the count
    bool FRelerPedido = false;    // a read was asked while one ran
    bool FRelerComLista = false;  // and it wanted the list
    int FGeracaoSituacao = 0;     // counts the state reads made on the spot
    QTimer* FTimerLeitura = nullptr;
    TTrabalho<TLeituraImpressoras> FLeitura;  // last: joined before the fields above go
};

}  // namespace ov
