#pragma once

// The payables page (page 8): the shop's bills to pay and to receive, three summary cards, a
// search, the paid/open toggle, the side panel with the new-entry form or one entry's detail,
// and on the receivables tab the server's forecast from sales and the credit-book debtors (a
// click on a debtor asks the window to open that person in the credit book).
//
// Every server call runs on the interface thread under the wait cursor, as the shop expects
// of these short requests; the page keeps what it last loaded when a load fails.
//
// Beside its side panel the list keeps description, state and value and lets the other columns
// leave. The receivables keep the bills' first rows and the debtors' below them on a short window:
// the cards fold, then the hints go and the debtors' title closes up to the bills. Beside the
// forecast the bills and debtors take what the forecast's columns have to spare, and a bill's
// supplier shows whole before its description (which names the supplier too) down to the
// description's 220 px.

#include "core/ucaderneta.h"
#include "purchasing/ufinanceiro.h"
#include "widgets/upagina.h"

#include <QColor>
#include <QString>

#include <functional>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;

namespace ov {

class TBotaoHover;
class TBotaoNovo;
class TCabecalhoPagina;
class TCheckBox;
class TComboModerno;
class TEsqueletoPeriodo;
class TListView;
class TFaixaCartoes;
class TPainel;
class TPainelLateral;

// "dd/mm/yyyy" from the first ten characters of an ISO date; "—" for a shorter text.
QString FormatarDataIsoBr(const std::string& texto);
// Whole days from the server's today to the due date; 0 when the date cannot be read.
int DiasAteVencimento(const std::string& vencimento);
// The status text of an entry and whether it is urgent (due today, tomorrow or overdue).
QString TextoVencimento(const TConta& conta, bool& urgente);
// A typed due date: empty (trimmed) is accepted as no date; otherwise exactly dd/mm/aaaa, a
// real date with a year from 2000 to 2100, given back as "yyyy-mm-dd".
bool LerVencimentoDigitado(const QString& texto, std::string& resultado);

class TPaginaFinanceiro : public TPagina {
    Q_OBJECT
public:
    explicit TPaginaFinanceiro(QWidget* pai = nullptr);
    ~TPaginaFinanceiro() override;

    // --- page protocol
    void Ativar() override;
    void Recarregar() override { Carregar(); }
    bool FecharPainel() override;
    void Reajustar() override { Dispor(); }
    void MostrarCenaDemo(int cena) override;

    // The window's credit-book opener (id, tipo of the person).
    std::function<bool(const std::string& id, const std::string& tipo)> AoAbrirPessoa;
    // The confirmation dialog (Confirmar); replaceable so tests can answer it.
    std::function<bool(const QString& titulo, const QString& mensagem, const QString& ok,
                       const QString& cancelar)>
        Perguntar;

    // --- data
    TContas Contas;
    TFornecedoresMini Fornecedores;
    TPrevisaoDias Previsao;
    TDevedores Devedores;
    double TotalCaderneta = 0;
    std::vector<int> Visiveis;
    int Aba = 0;
    int Selecionada = -1;
    bool VerPagas = false;
    bool Ativada = false;
    bool Carregada = false;
    bool Travado = false;

    // False when the list could not be loaded (the message line then says why).
    bool Carregar();
    void Preencher();
    void AtualizarTotais();
    void Dispor();
    void AoClicarAba(int aba);
    void AlternarVerPagas();
    void MostrarMensagem(const QString& texto, bool erro);
    void AoSelecionarDevedor(int linha);

    // --- the side panel
    void NovaConta();
    void AdicionarConta();
    void MostrarConta(int indice);
    void AlternarPaga();
    void AoMudarRecorrente();
    void ExcluirContaSelecionada();

    // --- controls
    TPainel* Cabecalho = nullptr;
    QLabel* RotuloTitulo = nullptr;
    QLabel* RotuloSubtitulo = nullptr;
    // The title with the two tabs as its actions.
    TCabecalhoPagina* Titulos = nullptr;
    TPainel* AbaPagar = nullptr;
    TPainel* AbaReceber = nullptr;
    QLineEdit* CampoBusca = nullptr;
    TBotaoNovo* BotaoNovaConta = nullptr;
    QLabel* RotuloMensagem = nullptr;
    TFaixaCartoes* Faixa = nullptr;
    // The room of header, cards and lists (the cards fold on a short window).
    TEsqueletoPeriodo* Esqueleto = nullptr;
    TPainel* Cartoes[3] = {};
    QLabel* TitulosCartao[3] = {};
    QLabel* ValoresCartao[3] = {};
    QLabel* TituloLista = nullptr;
    QLabel* DicaLista = nullptr;
    TListView* ListaContas = nullptr;
    QLabel* LinkVerPagas = nullptr;
    QLabel* TituloPrevisao = nullptr;
    QLabel* DicaPrevisao = nullptr;
    TListView* ListaPrevisao = nullptr;
    QLabel* TituloDevedores = nullptr;
    QLabel* DicaDevedores = nullptr;
    TListView* ListaDevedores = nullptr;

    TPainelLateral* Painel = nullptr;
    TPainel* Formulario = nullptr;
    QLineEdit* CampoDescricao = nullptr;
    QLineEdit* CampoValor = nullptr;
    QLineEdit* CampoVencimento = nullptr;
    QLabel* RotuloFornecedor = nullptr;
    TComboModerno* ComboFornecedor = nullptr;
    TCheckBox* MarcaRecorrenteNova = nullptr;
    TBotaoHover* BotaoAdicionar = nullptr;
    QLabel* MensagemFormulario = nullptr;
    TPainel* Detalhe = nullptr;
    TPainel* CaixaInfo = nullptr;
    QLabel* LinhasInfo[4] = {};
    TCheckBox* MarcaRecorrente = nullptr;
    TBotaoHover* BotaoPaga = nullptr;
    TBotaoHover* BotaoExcluir = nullptr;

protected:
    void resizeEvent(QResizeEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    // Open and paid entries of the tab shown.
    struct TContagemContas {
        int abertas = 0;
        int pagas = 0;
    };
    // Preencher's parts, one per block of the page.
    TContagemContas FiltrarContas();
    void PreencherDevedores();
    void PreencherTitulosContas(const TContagemContas& n);
    void PreencherContas();
    double PreencherPrevisao();
    void MontarTela();
    // MontarTela's parts, in the order the widgets stack.
    void MontarCabecalho();
    void MontarListaContas();
    void MontarPrevisao();
    void MontarDevedores();
    void MontarPainel();
    void PintarAbas();
    bool SelecaoValida() const;
    // The id of the entry open in the panel, to find it again after a reload.
    std::string FIdSelecionada;
    bool FPreenchendo = false;
    int FLinhaPressionada = -1;  // the entries row under the last press
};

}  // namespace ov
