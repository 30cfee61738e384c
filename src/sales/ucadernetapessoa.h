#pragma once

// The credit book's person view, filling the drawer's body: the person's card and, below it,
// the purchases section (every purchase on credit, open and paid, with marks by box, "Marcar
// tudo" or a date range; the hint or the notice card; the action buttons). It also prints the
// person's statement, as PDF or on paper.
//
// The page opens a person here (Mostrar, then CarregarCompras once the drawer is open) and
// hears of the buttons that open another view over the body through the Ao... callbacks.

#include "core/ucaderneta.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <string>

class QLabel;

namespace ov {

class TBotaoHover;
class TBotaoIcone;
class TCampoData;
class TCartaoAviso;
class TListView;
class TPainel;

class TVistaPessoaCaderneta : public QWidget {
    Q_OBJECT
public:
    // Made on corpo, the drawer's body, and kept to its size.
    explicit TVistaPessoaCaderneta(TPainel* corpo);

    // Shows the person's card and the buttons that fit the person (no Pix and no payments for
    // staff), drops the notice and takes the person as the open one; the purchases are the
    // last person's until CarregarCompras.
    void Mostrar(const TDevedor& pessoa);
    // Empties the purchases, the marks and the dates, then loads the person's purchases (the
    // open ones first, the paid ones newest first); false with the client's text.
    bool CarregarCompras(std::string& erro);
    // Shows or hides the purchases section (the settlement dialog takes its place).
    void MostrarCompras(bool mostrar);
    // Fits the purchases list, the hint, the notice and the buttons to the body's height.
    void Dispor();

    // kind 0 success, 1 error, 2 information; an empty message hides the card.
    void MostrarAviso(int tipo, const QString& mensagem);
    void AtualizarMarcadas();
    int ContarEmAberto() const;
    TCompras ComprasEmAberto() const;
    // The open purchases a settlement or a charge covers (the marked ones, or all when none is
    // marked) and their balance.
    TCompras ComprasDaBaixa(double& soma) const;
    // Places the visible buttons at the drawer's bottom; returns the top of their first row.
    int ArrumarBotoes();
    void MarcarTudo();
    void MarcarPorData();
    // Drops the purchases list's selection without opening anything.
    void LimparSelecao();

    // --- the printed statement
    void ExtratoEmPdf();
    void ImprimirExtrato();

    // A click on a purchase (its row), and the buttons of the settlement (1) and the entry (2),
    // of the charge and of the payments.
    std::function<void(int indice)> AoClicarCompra;
    std::function<void(int modo)> AoAbrirLancamento;
    std::function<void()> AoAbrirCobranca;
    std::function<void()> AoAbrirPagamentos;

    // --- data
    TDevedor Pessoa;
    bool PessoaAberta = false;
    TCompras Compras;

    // --- controls
    QWidget* SecaoCompras = nullptr;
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

protected:
    // Follows the body's size.
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void MontarCartao();
    void MontarFiltro();
    void MontarCompras();
    void MontarBotoes();
    // The card's six lines for a person who still owes, or who paid everything.
    void MostrarCartao(const TDevedor& pessoa);
    // The loaded purchases into the list.
    void PreencherCompras();
    // The list's columns by their rules, for whether a purchase can be marked.
    void AjustarColunasCompras();
    // The list's height within its room (FAlturaMaximaLista) for the rows it holds.
    void AjustarAlturaLista();
    int FAlturaMaximaLista = 250;

    TPainel* FCorpo;
    bool FPreenchendo = false;
    // A drawer too short for three purchases under the full card (a 600-px window).
    bool FCurta = false;
    // The hint line shows the count of marked purchases, not the hint.
    bool FDicaMarcadas = false;
    // Lays the card's lines out: one a row, or paired on a short drawer.
    void DisporCartao();
};

}  // namespace ov
