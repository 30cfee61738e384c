#pragma once

// The credit book's settlement (mode 1) and manual entry (mode 2) dialog, over the purchases
// section of the person view, below the person's card. A settlement covers the purchases the
// person view hands over (ComprasDaBaixa: the marked ones, or every open one): a customer may
// pay part of it, from the oldest purchase on, in a payment form; a staff member's vale is
// settled whole. An entry puts an amount on the person's book (a staff vale needs its
// description). A request that went out without an answer says it may have been recorded.

#include "core/ucaderneta.h"
#include "sales/ucadernetacomum.h"
#include "widgets/upainel.h"

#include <QString>

#include <functional>
#include <string>

class QLabel;
class QLineEdit;

namespace ov {

class TBotaoHover;
class TComboModerno;

class TLancamentoCaderneta : public TPainel {
    Q_OBJECT
public:
    // Made hidden on corpo, the drawer's body.
    explicit TLancamentoCaderneta(QWidget* corpo);

    // Opens the dialog of the mode for the person, sized to the body, with the caret in the
    // amount. A settlement with nothing open does not open: it tells AoAvisar. False when the
    // dialog did not open.
    bool Abrir(int modo, const TDevedor& pessoa);
    // Closes the dialog; with the focus in it, the focus goes back to what opened it (the
    // purchases' "Baixa" or "Vale").
    void Fechar();
    // What gets the focus back on closing, for a dialog not opened from its button (the picker
    // opens the entry for the person chosen).
    void DefinirAbridor(QWidget* controle) { FFoco.DefinirAbridor(controle); }
    // The confirm button: checks the amount (and a staff vale's description), sends, and on
    // success hands the notice's text to AoLancar; a refusal stays on the dialog's error line.
    void Confirmar();
    // Below the person's card, to the body's bottom.
    void Dispor(int largura, int altura);

    // From the person view: the open purchases a settlement covers, with their balance.
    std::function<TCompras(double& soma)> ComprasDaBaixa;
    // A settlement with nothing open, told instead of opening.
    std::function<void(const QString& mensagem)> AoAvisar;
    // After a successful settlement or entry, with the notice's text.
    std::function<void(const QString& mensagem)> AoLancar;

    int Modo = 0;  // 0 closed, 1 settle, 2 entry
    TDevedor Pessoa;

    QLabel* Titulo = nullptr;
    QLabel* Subtitulo = nullptr;
    QLabel* RotuloValor = nullptr;
    QLineEdit* CampoValor = nullptr;
    QLabel* RotuloSegundo = nullptr;
    QLineEdit* CampoDescricao = nullptr;
    TComboModerno* ComboForma = nullptr;
    QLabel* Erro = nullptr;
    TBotaoHover* BotaoConfirmar = nullptr;
    TBotaoHover* BotaoCancelar = nullptr;

private:
    TFocoDaVista FFoco;
    // The texts and fields of each mode; PrepararBaixa is false when nothing is open.
    bool PrepararBaixa();
    void PrepararEntrada();
    // What the confirm button sends in each mode, with the amount typed.
    void ConfirmarEntrada(double valor);
    void ConfirmarBaixa(double valor);
    void MostrarErro(const QString& texto, unsigned cor);
};

}  // namespace ov
