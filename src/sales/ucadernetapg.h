#pragma once

// The credit-book page (page 5): everybody who owes the shop (customers who bought on credit
// and staff who took a vale), a second view of the people who paid everything, three summary
// cards and an instant name search. A person opens the 460-px side panel with the person's
// card, every purchase on credit (open and paid) with marks by box, "Marcar tudo" or a date
// range, the statement as PDF or on paper, and the sale behind one purchase with its receipt.
//
// Over the panel's body open the settlement and manual-entry dialog, the person picker of the
// page's "+", the customer's payments and the charge by Pix or bank slip.
//
// Every server call runs on the interface thread under the wait cursor, as the shop expects of
// these short requests; the page keeps what it last loaded when a load fails.

#include "core/ucaderneta.h"
#include "sales/uvendas.h"
#include "widgets/ucontroles.h"
#include "widgets/upagina.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QTimer;

namespace ov {

class TBotaoNovo;
class TCampoData;
class TCartaoAviso;
class TComboModerno;
class TListView;
class TPainel;
class TPainelLateral;

// A typed date of the credit book's date filter: only the digits count; six digits are
// ddmmyy (year 20yy), eight are ddmmyyyy; the day must exist. False for anything else.
bool LerDataDigitada(const QString& texto, double& data);

// A hover button with a line icon before its caption (24-unit path, the kit's syntax).
class TBotaoIcone : public TBotaoHover {
    Q_OBJECT
public:
    explicit TBotaoIcone(QWidget* pai = nullptr);
    std::string Caminho;

protected:
    void paintEvent(QPaintEvent* evento) override;
};

// The panel's action button: 132x40, blue, white bold 14 px caption, pill corners.
TBotaoIcone* CriarBotaoIcone(QWidget* pai, const QString& legenda,
                             std::function<void(TPainel*)> aoClicar, const std::string& caminho);

// The texts of one row of the debtors list, made once per load.
struct TLinhaCaderneta {
    QString Nome;
    QStringList Celulas;  // "Tipo" to "Em aberto"
};

class TPaginaCaderneta : public TPagina {
    Q_OBJECT
public:
    explicit TPaginaCaderneta(QWidget* pai = nullptr);
    ~TPaginaCaderneta() override;

    // --- page protocol
    void Ativar() override;
    // The window's reload on a later show is the quiet one: it never pulls an open panel away.
    void Recarregar() override { AtualizarSozinho(); }
    void AtualizarSozinho();
    bool FecharPainel() override;
    void Reajustar() override;
    // True only when the person was found and opened.
    bool AbrirPessoaPorId(const std::string& id, const std::string& tipo);
    // Scenes 1 to 4 are the demo steps 1 to 4; 60 is step 5 (the paid list), which the
    // showcase hands over by its own number because 5 is the page scene (the first person).
    void MostrarCenaDemo(int cena) override;

    // --- the list
    // Loads the debtors again whatever is open (after an entry or a settlement).
    void RecarregarDevedores();
    // Takes a loaded debtors list: keeps it, normalises the names for the search once, and
    // refills (the paid list is fetched again on its next show).
    void MostrarDevedores(TDevedores devedores);
    void PreencherLista();
    void AtualizarResumo();
    void AoClicarAba(int aba);

    // --- the person panel
    void AbrirPessoa(const TDevedor& pessoa);
    // kind 0 success, 1 error, 2 information; an empty message hides the card.
    void MostrarAviso(int tipo, const QString& mensagem);
    void AtualizarMarcadas();
    int ContarEmAberto() const;
    TCompras ComprasEmAberto() const;
    void ArrumarBotoes();
    void MarcarTudo();
    void MarcarPorData();

    // --- the sale behind a purchase and the printed documents
    void AbrirVenda(int indice);
    void FecharVenda();
    void BaixarPdfVenda();
    void ImprimirVenda();
    void ExtratoEmPdf();
    void ImprimirExtrato();

    // --- settlement (mode 1) and manual entry (mode 2)
    void AbrirLancamento(int modo);
    void FecharLancamento();
    void ConfirmarLancamento();
    // The open purchases a settlement covers (the marked ones, or all when none is marked)
    // and their balance.
    TCompras ComprasDaBaixa(double& soma) const;
    // After a successful settlement or entry: the debtors again, the person again, the notice.
    void ReabrirPessoa(const QString& mensagem);

    // --- the person picker of the page's "+"
    void AbrirEscolhaPessoa();
    void BuscarPessoas();
    void EscolherPessoa(int linha);

    // --- the customer's payments and the charge by Pix or bank slip
    // The shared load of both views; false with the client's text.
    bool CarregarPagamentos(std::string& erro);
    void AbrirPagamentos();
    void FecharPagamentos();
    void AbrirCobranca();
    // The back button: after a charge was made the person opens again, so that the purchases
    // show their charges.
    void FecharCobranca();
    // The ids of the open purchases a charge covers (marked ones, or all when none is marked),
    // leaving out those that already have a charge waiting; soma is their balance.
    std::vector<std::string> ComprasDaCobranca(double& soma) const;
    void GerarPix();
    void GerarBoleto();
    void AbrirBoleto();
    void CopiarCodigo();
    void EnviarWhatsApp();
    void EsconderResultadoCobranca();

    // Replaceable by tests: the opener of web links (true when something took it) and the
    // clipboard (true when the text could be read back as written).
    std::function<bool(const QUrl&)> AbrirLink;
    std::function<bool(const QString&)> Copiar;

    // --- demo hooks
    void DemoSelecionarPessoa();
    void DemoPasso(int passo);

    // --- data
    TDevedores Devedores;
    TDevedores Quitados;
    bool QuitadosCarregados = false;
    TDevedores Mostrados;
    int Aba = 0;  // 0 "Todos", 1 "Clientes", 2 "Funcionários", 3 "Já pagaram"
    bool Estilizada = false;
    bool Carregada = false;

    TDevedor Pessoa;
    bool PessoaAberta = false;
    TCompras Compras;
    int ModoDialogo = 0;  // 0 none, 1 settle, 2 entry
    TDevedores Escolhas;  // the picker's results; row i is result i
    TPagamentos Pagamentos;
    TCobrancaInfo InfoCobranca;
    bool InfoCobrancaCarregada = false;
    int Gerado = 0;  // 0 nothing, 1 a Pix, 2 a bank slip made in the charge view
    TPixGerado Pix;
    TBoletoGerado Boleto;
    TVenda Venda;
    bool VendaCarregada = false;
    int CompraAberta = -1;

    // --- controls of the page
    TPainel* AreaTopo = nullptr;
    QLabel* RotuloTitulo = nullptr;
    QLabel* RotuloContagem = nullptr;
    TBotaoHover* Abas[4] = {};
    TBotaoNovo* BotaoNovo = nullptr;
    QLineEdit* CampoBusca = nullptr;
    QLabel* RotuloMensagem = nullptr;
    TPainel* Cartoes[3] = {};
    QLabel* TitulosCartao[3] = {};
    QLabel* ValoresCartao[3] = {};
    TListView* ListaDevedores = nullptr;

    // --- controls of the person panel
    TPainelLateral* Painel = nullptr;
    TPainel* CartaoPessoa = nullptr;
    QLabel* LinhasPessoa[6] = {};
    QLabel* TituloCompras = nullptr;
    TCampoData* DataDe = nullptr;
    QLabel* RotuloAte = nullptr;
    TCampoData* DataAte = nullptr;
    TBotaoHover* BotaoMarcarTudo = nullptr;
    TListView* ListaCompras = nullptr;
    QLabel* RotuloDica = nullptr;
    TCartaoAviso* Aviso = nullptr;
    TBotaoIcone* BotaoBaixa = nullptr;
    TBotaoIcone* BotaoVale = nullptr;
    TBotaoIcone* BotaoPix = nullptr;
    TBotaoIcone* BotaoPdf = nullptr;
    TBotaoIcone* BotaoImprimir = nullptr;
    TBotaoIcone* BotaoPagamentos = nullptr;

    // --- controls of the sale view
    TPainel* PainelVenda = nullptr;
    TBotaoHover* BotaoVoltarVenda = nullptr;
    QLabel* TituloVenda = nullptr;
    QLabel* LinhasVenda[3] = {};
    TListView* ListaItensVenda = nullptr;
    QLabel* TotalVenda = nullptr;
    TBotaoHover* BotaoPdfVenda = nullptr;
    TBotaoHover* BotaoImprimirVenda = nullptr;
    QLabel* MensagemVenda = nullptr;

    // --- controls of the settlement and entry dialog
    TPainel* PainelDialogo = nullptr;
    QLabel* TituloDialogo = nullptr;
    QLabel* SubtituloDialogo = nullptr;
    QLabel* RotuloValor = nullptr;
    QLineEdit* CampoValor = nullptr;
    QLabel* RotuloSegundo = nullptr;
    QLineEdit* CampoDescricao = nullptr;
    TComboModerno* ComboForma = nullptr;
    QLabel* ErroDialogo = nullptr;
    TBotaoHover* BotaoConfirmar = nullptr;
    TBotaoHover* BotaoCancelar = nullptr;

    // --- controls of the person picker
    TPainel* PainelEscolha = nullptr;
    QLineEdit* CampoEscolha = nullptr;
    QLabel* AjudaEscolha = nullptr;
    TListView* ListaEscolha = nullptr;
    QTimer* TimerEscolha = nullptr;

    // --- controls of the payments view
    TPainel* PainelPagamentos = nullptr;
    TBotaoHover* BotaoVoltarPagamentos = nullptr;
    QLabel* TituloPagamentos = nullptr;
    TPainel* CartaoPago = nullptr;
    QLabel* LegendaPago = nullptr;
    QLabel* ValorPago = nullptr;
    QLabel* StatusPago = nullptr;
    TListView* ListaPagamentos = nullptr;
    QLabel* NotaPagamentos = nullptr;

    // --- controls of the charge view
    TPainel* PainelCobranca = nullptr;
    TBotaoHover* BotaoVoltarCobranca = nullptr;
    QLabel* TituloCobranca = nullptr;
    QLabel* ResumoCobranca = nullptr;
    QLabel* RotuloValorPix = nullptr;
    QLineEdit* CampoPix = nullptr;
    TBotaoHover* BotaoGerarPix = nullptr;
    TBotaoHover* BotaoGerarBoleto = nullptr;
    QLabel* MensagemCobranca = nullptr;
    QLabel* ImagemQr = nullptr;
    QLabel* TextoResultado = nullptr;
    TBotaoHover* BotaoAbrirBoleto = nullptr;
    QLineEdit* CampoCodigo = nullptr;
    TBotaoHover* BotaoCopiar = nullptr;
    TBotaoHover* BotaoZap = nullptr;

protected:
    void resizeEvent(QResizeEvent* evento) override;

private:
    void MontarTopo();
    void MontarPainel();
    void MontarVenda();
    void MontarDialogo();
    void MontarEscolha();
    void MontarPagamentos();
    void MontarCobranca();
    // Sizes the views over the panel's body to it.
    void DisporVistas();
    void MostrarErroDialogo(const QString& texto, unsigned cor);
    void MostrarMensagemCobranca(const QString& texto, bool erro);
    // The sample Pix of the demo: nothing is charged.
    void MostrarPixExemplo();
    void MostrarPixGerado();
    // Opens a link the server sent, only when it is a web address.
    void AbrirLinkBoleto(const std::string& url);
    void AjustarValoresCartoes();
    void PintarAbas();
    void DisporPainel();
    void MostrarMensagemVenda(const QString& texto, unsigned cor);
    // The refill; the search's refill passes false, so that typing never asks the server.
    void Preencher(bool carregarQuitados);
    // Loads the paid list and prepares it for the search; false with the client's text.
    bool CarregarListaQuitados(std::string& erro);
    // Normalised search names of the debtors and of the paid list, made once per load.
    std::vector<std::string> FNomesDevedores;
    std::vector<std::string> FNomesQuitados;
    std::vector<TLinhaCaderneta> FCelulasDevedores;
    std::vector<TLinhaCaderneta> FCelulasQuitados;
    bool FPreenchendo = false;
};

}  // namespace ov
