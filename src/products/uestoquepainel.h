#pragma once

// The product page's pill-shaped icon button (every header button and three of the product
// form's), and the stock sheet: a 520-pixel drawer where the user finds a product, types a
// quantity in its row and records it on the backend as a stock entry (Enter, plus) or a
// removal ("-", minus), with a one- or two-line result card under the list.

#include "core/uprod.h"
#include "widgets/ufolhalateral.h"
#include "widgets/upainel.h"

#include <QColor>
#include <QObject>
#include <QPoint>
#include <QString>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class QKeyEvent;
class QLineEdit;
class QTimer;

namespace ov {

// The colours of a header button in one state.
struct TCoresBotaoEstoque {
    QColor Fundo;
    QColor FundoSobre;  // under the mouse
    QColor Icone;       // icon and caption
};

class TBotaoEstoque : public TPainel {
    Q_OBJECT
public:
    // 124 x 40, caption "Estoque", hand cursor, opaque.
    explicit TBotaoEstoque(QWidget* pai = nullptr);

    bool Sobre = false;    // the mouse is over the button
    int Icone = 0;         // icon kind 0..9; any other draws kind 0
    bool Aviso = false;    // amber warning colours
    bool Urgente = false;  // with Aviso: red alert colours (alone it changes nothing)
    bool Compacto() const { return FCompacto; }

    // Icon only (the caption becomes the tool tip, shown as soon as the pointer enters) or icon
    // and caption; repaints on a change, does nothing when the value is the current one.
    void DefinirCompacto(bool compacto);
    // The caption's width in the 13-pixel bold face plus 72, never less than minimo.
    int LarguraIdeal(int minimo) const;
    // The colours of the current state.
    TCoresBotaoEstoque Cores() const;
    // The left edge of the icon's visible part: centred with the caption, or 3 px left of the
    // middle in compact form.
    int InicioIcone() const;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void enterEvent(QEnterEvent* evento) override;
    void leaveEvent(QEvent* evento) override;

private:
    bool FCompacto = false;
};

namespace uestoquepainel {

// The stock sheet's result card: green for success, red for an error; an empty title hides
// it. (Not the kit's card of the same name.)
class TCartaoAviso : public QWidget {
    Q_OBJECT
public:
    // Opaque, hidden.
    explicit TCartaoAviso(QWidget* pai = nullptr);

    bool Erro = false;
    QString Titulo;
    QString Texto;  // optional second line

    // Stores the three, shows the card exactly when the title is not empty, repaints.
    void Mostrar(bool erro, const QString& titulo, const QString& texto);

protected:
    void paintEvent(QPaintEvent* evento) override;
};

// A quantity of the sheet as people read it: "0.###" with a decimal comma.
QString FormatarQuantidadeEstoque(double valor);
// The stock text of a row: the quantity, and for a product sold by weight " " + its unit in
// lower case ("kg" when it has none).
QString TextoEstoqueLinha(const TProd& produto);
// Reads a typed quantity strictly: digits with at most one decimal comma (or dot), nothing
// else; false for anything else (a pasted "1e3", "R$ 2", "1.234,5").
bool LerQuantidadeEstoque(const QString& texto, double& valor);

}  // namespace uestoquepainel

class TListView;

// The stock drawer is 520 px wide up to the reference window; on a wider one it grows up to
// this, so that the products' names show whole.
inline constexpr int kLarguraMaximaEstoque = 760;

class TPainelEstoque : public QObject, public TFolhaGaveta {
    Q_OBJECT
public:
    // The drawer is a child of dono (it docks to dono's window); hidden until opened.
    explicit TPainelEstoque(QWidget* dono);
    ~TPainelEstoque() override;

    // Opens the drawer, empties the search, closes the quantity field, hides the card, lists
    // the first page for an empty search and puts the focus in the search field.
    void Abrir() override;

    // One page of products: replacing the rows (texto becomes the last query) or appended
    // (the last query's next page).
    void Buscar(const std::string& texto, bool acrescentar);
    // A click on a row (or Enter in the search on the selected one): the plus and minus of
    // the row in edit record, another row records the typed quantity first and opens.
    void AoClicarLinha(int linha);
    // Opens and closes the quantity field on a row.
    void AbrirEdicao(int linha);
    void FecharEdicao();
    // Records the typed quantity of the row in edit as an entry or a removal (saida); avancar
    // moves on to the next row (or to the search after the last).
    void Lancar(bool avancar, bool saida);
    // The body's layout; nothing below 320 pixels of height.
    void Arrumar();
    void MostrarAviso(bool erro, const QString& titulo, const QString& texto);

    // A quantity was recorded: the page counts its products again.
    std::function<void()> AoMudarEstoque;

    // State, readable by the page and the tests.
    const TProds& Linhas() const { return FLinhas; }
    const std::vector<double>& Deltas() const { return FDeltas; }
    int LinhaEmEdicao() const { return FLinhaEdicao; }
    bool TemMais() const { return FTemMais; }

    // Controls (in the drawer's body; the quantity field's ring is a child of the list).
    QLineEdit* CampoBusca = nullptr;
    QLineEdit* CampoQuantidade = nullptr;
    TListView* Lista = nullptr;
    uestoquepainel::TCartaoAviso* Cartao = nullptr;
    QTimer* Timer = nullptr;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void PreencherLinha(int linha);
    // Step 2 of a click on another row: role, demo and variations, then the field opens.
    void EntrarNaLinha(int linha);
    bool AoTeclarBusca(int tecla);
    bool AoTeclarQuantidade(QKeyEvent* evento);
    void AoSairQuantidade();
    // The plus (1) or minus (-1) area of the row in edit under the point; 0 elsewhere.
    int BotaoSob(const QPoint& ponto) const;

    TProds FLinhas;
    std::vector<double> FDeltas;
    bool FTemMais = false;
    bool FBuscando = false;
    bool FOcupado = false;
    int FLinhaEdicao = -1;
    std::string FUltimaBusca;
    QPoint FPontoClique{-1, -1};  // where the list was last pressed (-1: from the keyboard)
};

}  // namespace ov
