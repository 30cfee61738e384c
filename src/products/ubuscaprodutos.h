#pragma once

// The product page's list and its search: the search field, the six-column list, "Mostrar
// mais" and "Pra aprovar"; the debounced search, paging by scrolling, the rows, the approval
// filter, the barcode shortcut and opening a row's product in the form. It owns the rows and
// what the last search returned; the page holds it.

#include "core/uprod.h"

#include <QObject>

#include <functional>
#include <string>

class QLineEdit;
class QTimer;
class QWidget;

namespace ov {

class TBotaoHover;
class TFichaProduto;
class TListItem;
class TListView;
class TServicosProdutos;

class TBuscaProdutos : public QObject {
    Q_OBJECT
public:
    TBuscaProdutos(TServicosProdutos& pagina, TFichaProduto& ficha);

    // The controls, built on the page's inner panel in the page's creation order: the search
    // field, then the list, then the two buttons.
    void MontarCampo(QWidget* pai);
    void MontarLista(QWidget* pai);
    void MontarBotoes(QWidget* pai);

    // The products shown: row i of ListaProdutos is element i.
    TProds ResultadosBusca;
    int OffsetBusca = 0;        // results fetched so far: the next page's offset
    bool BuscaTemMais = false;  // the last search had more beyond those fetched
    // Set while the list is filled: the selection and edit handlers then do nothing.
    bool Preenchendo = false;
    // The search itself (BuscarProdutos) and the count of products awaiting approval
    // (ContarAguardandoAprovacao); replaceable so tests can script them.
    std::function<bool(const std::string& texto, int inicio, TProds& lista, bool& temMais,
                       std::string& erro)>
        Buscar;
    std::function<int()> ContarAguardando;
    // The notice of the rows the last load of the catalogue left out (no id or no name), empty
    // when none were: each new search shows it.
    std::function<std::string()> AvisoCarga;

    // Runs the search with the search text: from the first result replacing the rows, or
    // (acrescentar) the next page appended.
    void AtualizarListaProdutos(bool acrescentar);
    void AoMudarBusca();
    void AoTimerBusca();
    // Enter and Down in the search field; true when the key was taken.
    bool AoTeclarBusca(int tecla);
    // The barcode shortcut: digits that matched nothing start a new product with that code
    // (13 or 14 digits from the timer, 8 to 14 with Enter); true when it did.
    bool NovoPeloCodigoBuscado(bool doTimer);
    // Appends the next page when the list is within 12 rows of its end and more remain.
    void CarregarMaisSePerto();
    void AoMudarSelecaoProduto(TListItem* item, bool selecionado);
    // The pencil of a row.
    void AoSelecionarProduto(int linha);
    void ColorirEstoqueLinha(TListItem* item, double estoque);
    void AtualizarBotaoPraAprovar();
    // "Pra aprovar: n" (or "Mostrar todos" in the filter); where the search field would go
    // under a usable width the layout takes its short form (nivel 1 and 2: "Aprovar: n",
    // "Todos"), which keeps the whole caption as its tool tip.
    QString LegendaPraAprovar(int nivel) const;
    int LarguraPraAprovar(int nivel) const;
    void DefinirPraAprovarCompacto(int nivel);
    int PraAprovarCompacto() const { return FPraAprovarCompacto; }
    void AlternarFiltroAprovacao();
    void SairDoFiltroAprovacao();
    // The search emptied and run again (the approval filter kept).
    void LimparBusca();
    // The name becomes the search when the search is empty; otherwise the search runs again.
    void BuscarOuAtualizar(const QString& nome);
    // An import finished: every product again, outside the approval filter.
    void AoTerminarImportacao();
    // When the page shows again: the same search again once the catalogue changed since the
    // rows were listed (goods came in, a sale, a save elsewhere), so a row never shows an old
    // stock or price.
    void AtualizarSeCatalogoMudou();

    QLineEdit* CampoBusca() const { return FBusca; }
    TListView* ListaProdutos = nullptr;
    TBotaoHover* BotaoMostrarMais = nullptr;
    TBotaoHover* BotaoPraAprovar = nullptr;
    QTimer* TimerBusca = nullptr;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void AdicionarLinhaProduto(const TProd& produto);
    void MostrarContagem();
    void MostrarLegendaPraAprovar();

    TServicosProdutos& FPagina;
    TFichaProduto& FFicha;
    QLineEdit* FBusca = nullptr;
    bool FPaginando = false;  // a page is being appended (no second one from its re-layout)
    int FAguardando = 0;      // the products awaiting approval, as the pill counts them
    int FPraAprovarCompacto = 0;
    bool FListou = false;        // the rows come from a search
    uint64_t FMarcaListada = 0;  // MarcaCatalogo() when they were listed
};

}  // namespace ov
