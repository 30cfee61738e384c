#pragma once

// The product page's expiry sheet ("Validade"): the products already expired or expiring
// within 7 days, each with its date, price and a coloured phrase such as "vence amanhã"; the
// ticked ones go on promotion (a percentage off, or one typed lower price), come off
// promotion, or leave the shelf (no expiry date, promotion ended). Every change is a product
// save, so it works offline through the queue like any product edit.

#include "core/uprod.h"
#include "widgets/ufolhalateral.h"

#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <string>

class QLabel;
class QLineEdit;

namespace ov {

class TBotaoHover;
class TListView;
class TPainel;

// The expiry phrase of a number of whole days to the date: "venceu há 5 dias", "venceu
// ontem", "vence hoje", "vence amanhã", "vence em 6 dias".
QString FraseVencimento(int dias);

class TPainelVencimento : public QObject, public TFolhaGaveta {
    Q_OBJECT
public:
    // The drawer is a child of dono (it docks to dono's window); hidden until opened.
    explicit TPainelVencimento(QWidget* dono);
    ~TPainelVencimento() override;

    // Opens the drawer titled "Validade", lays it out and loads the list.
    void Abrir() override;
    // Reloads the list (no ticks), the summary and the buttons.
    void Carregar();
    // Captions and enabling of the buttons and the price field from the ticks.
    void AtualizarBotoes();
    void Arrumar();
    void MarcarTodos();
    void EscolherPercentual(int percentual);
    void MostrarStatus(const QString& texto, bool erro);
    // The three actions on the ticked rows.
    void ColocarNaPromocao();
    void TirarDaPromocao();
    void RetirarDaPrateleira();
    // The product's regular price; a local copy that does not know its former price asks
    // the server first (both prices may change).
    double ObterPrecoNormal(TProd& produto);

    // A row's name was clicked: the page opens that product.
    std::function<void(const std::string& id)> AoAbrirProduto;
    // At least one product changed (price or expiry date): the page counts again.
    std::function<void()> AoMudarProdutos;

    const TProds& Produtos() const { return FProdutos; }
    int Percentual() const { return FPercentual; }
    bool StatusErro() const { return FStatusErro; }

    // Controls (in the drawer's body).
    QLabel* Resumo = nullptr;
    TBotaoHover* BotaoMarcarTodos = nullptr;
    TPainel* CaixaLista = nullptr;  // the white box around the list
    TListView* Lista = nullptr;
    QLabel* TituloPromocao = nullptr;
    std::array<TBotaoHover*, 4> BotoesPercentual{};
    QLineEdit* CampoPreco = nullptr;
    TBotaoHover* BotaoPromocao = nullptr;
    TBotaoHover* BotaoTirarPromocao = nullptr;
    TBotaoHover* BotaoRetirar = nullptr;
    QLabel* Status = nullptr;
    QLabel* Rodape = nullptr;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    // Saves one change; false with the message (also when it stayed only in memory because
    // the queue file refused it).
    bool Salvar(TProd& novo, const TProd& anterior, std::string& erro);
    int DiasDaLinha(int linha) const;

    TProds FProdutos;
    int FPercentual = 20;
    bool FStatusErro = false;
};

}  // namespace ov
