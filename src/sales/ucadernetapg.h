#pragma once

// The credit-book page (page 5): everybody who owes the shop (customers who bought on credit
// and staff who took a vale), a second view of the people who paid everything, three summary
// cards and an instant name search. A person opens the 460-px side panel on the person view
// (TVistaPessoaCaderneta, ucadernetapessoa.h): the person's card, every purchase on credit
// (open and paid) with marks by box, "Marcar tudo" or a date range, and the statement as PDF
// or on paper.
//
// Over the person view's purchases opens the settlement and manual-entry dialog
// (TLancamentoCaderneta, ucadernetalancamento.h); over the panel's whole body open the person
// picker of the page's "+" (TEscolhaPessoaCaderneta, ucadernetaescolha.h), the sale behind a
// purchase (TVistaVendaCaderneta, ucadernetavenda.h) and the customer's payments and charge by
// Pix or bank slip (TVistasCobrancaCaderneta, ucadernetacobranca.h). The page opens and closes
// them and hands each what it needs of the others; none includes the page.
//
// Every server call runs on the interface thread under the wait cursor, as the shop expects of
// these short requests; the page keeps what it last loaded when a load fails.
//
// Beside the folded menu of a 1024-px window the page lays out beside its drawer: its tabs shrink
// to their captions and wrap, its cards leave once their captions no longer fit, and the list keeps
// the name, the count and the balance. A short drawer keeps three purchases in view in the person
// view and gives the sale view's empty message line to its items (their Dispor).

#include "core/ucaderneta.h"
#include "widgets/upagina.h"

#include <QString>
#include <QStringList>

#include <string>
#include <vector>

class QLabel;
class QLineEdit;

namespace ov {

class TBotaoHover;
class TBotaoNovo;
class TCabecalhoPagina;
class TEscolhaPessoaCaderneta;
class TLancamentoCaderneta;
class TListView;
class TPainel;
class TPainelLateral;
class TVistaPessoaCaderneta;
class TVistaVendaCaderneta;
class TVistasCobrancaCaderneta;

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

    // --- the person view: the person opened from the list, the window or the picker
    void AbrirPessoa(const TDevedor& pessoa);
    void MarcarLinhaDaPessoa(const TDevedor& pessoa);

    // --- the sale behind a purchase (its view)
    void AbrirVenda(int indice);
    void FecharVenda();

    // --- settlement (mode 1) and manual entry (mode 2) for the open person
    void AbrirLancamento(int modo);
    // After a successful settlement or entry: the debtors again, the person again, the notice.
    void ReabrirPessoa(const QString& mensagem);

    // --- the person picker of the page's "+" (its view), and the person it hands over: the
    // debtor's own record when the person owes, the entry opened for them
    void AbrirEscolhaPessoa();
    void EscolherPessoa(const TDevedor& pessoa);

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

    // --- controls of the page
    TPainel* AreaTopo = nullptr;
    QLabel* RotuloTitulo = nullptr;
    QLabel* RotuloContagem = nullptr;
    // The title with the count, and the search and "+" as its actions.
    TCabecalhoPagina* Titulos = nullptr;
    TBotaoHover* Abas[4] = {};
    TBotaoNovo* BotaoNovo = nullptr;
    QLineEdit* CampoBusca = nullptr;
    QLabel* RotuloMensagem = nullptr;
    TPainel* Cartoes[3] = {};
    QLabel* TitulosCartao[3] = {};
    QLabel* ValoresCartao[3] = {};
    TListView* ListaDevedores = nullptr;

    // --- the panel and its views
    TPainelLateral* Painel = nullptr;
    // Fills the panel's body; a view opened over the whole body (sale, picker, payments,
    // charge) hides it, and the settlement dialog hides its purchases, leaving the card in
    // sight.
    TVistaPessoaCaderneta* VistaPessoa = nullptr;
    TLancamentoCaderneta* Lancamento = nullptr;

    // --- the person picker
    TEscolhaPessoaCaderneta* Escolha = nullptr;

    // --- the views over the whole body: the sale, and the payments and the charge
    TVistaVendaCaderneta* VistaVenda = nullptr;
    TVistasCobrancaCaderneta* Cobranca = nullptr;

protected:
    void resizeEvent(QResizeEvent* evento) override;
    // Follows the views over the panel's body as they show and hide.
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void MontarTopo();
    void MontarLista();
    void MontarVistas();
    // Sizes the views over the panel's body to it.
    void DisporVistas();
    // Shows the person view and its purchases section unless a view covers them.
    void AtualizarVistaPessoa();
    void AjustarValoresCartoes();
    // Beside the open drawer of a small window the tabs shrink to their captions (their
    // margins narrowing while that keeps them on one row) and those that do not fit move to a
    // row below; returns what the rows below the first add.
    int DisporAbas(int topo, int direita);
    // The message line over the list; where the cards have left, it takes its band only
    // while it says something.
    void DefinirMensagem(const QString& texto);
    // Whether every caption of the cards (of either list) fits that width; the cards leave
    // the page otherwise.
    bool CartoesCabem(int larguraLegenda) const;
    void PintarAbas();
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
