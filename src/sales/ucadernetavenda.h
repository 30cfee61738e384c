#pragma once

// The sale behind one purchase of the credit book, over the drawer's whole body: its lines,
// its items and total, and its receipt as PDF or on paper. The page opens it with the purchase
// and the person's name; the back button hands the purchases back to the page (AoFechar).

#include "core/ucaderneta.h"
#include "sales/ucadernetacomum.h"
#include "sales/uvendas.h"
#include "widgets/upainel.h"

#include <QString>

#include <functional>
#include <string>

class QLabel;

namespace ov {

class TBotaoHover;
class TListView;

class TVistaVendaCaderneta : public TPainel {
    Q_OBJECT
public:
    explicit TVistaVendaCaderneta(QWidget* corpo);

    // Shows the purchase's sale, loading it; indice is the purchase's row in the page's list.
    void Abrir(int indice, const TCompra& compra, const std::string& nomePessoa);
    // Hides the view and forgets the sale (the page's list selection is the page's). With the
    // focus in it, the focus goes back to what opened it (the purchase's row).
    void Fechar();
    // What gets the focus back on closing, for a sale code opened (a demo scene) rather than
    // the keyboard from the purchases.
    void DefinirAbridor(QWidget* controle) { FFoco.DefinirAbridor(controle); }
    void BaixarPdfVenda();
    void ImprimirVenda();
    // Fits the view to the body: the list of items gives way first.
    void Dispor(int largura, int altura);

    // The back button, after the view closed.
    std::function<void()> AoFechar;

    TVenda Venda;
    bool VendaCarregada = false;
    int CompraAberta = -1;
    std::string NomePessoa;

    TBotaoHover* BotaoVoltarVenda = nullptr;
    QLabel* TituloVenda = nullptr;
    QLabel* LinhasVenda[3] = {};
    TListView* ListaItensVenda = nullptr;
    QLabel* TotalVenda = nullptr;
    TBotaoHover* BotaoPdfVenda = nullptr;
    TBotaoHover* BotaoImprimirVenda = nullptr;
    QLabel* MensagemVenda = nullptr;

private:
    // The purchases' row the sale opened from, which gets the focus back.
    TFocoDaVista FFoco;
    void MostrarMensagemVenda(const QString& texto, unsigned cor);
    // The figures fitted to the sale's own figures, the product taking the rest.
    void AjustarColunasItens();
};

}  // namespace ov
