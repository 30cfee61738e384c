#pragma once

// The person picker of the credit book's "+", over the drawer's whole body: a name typed in
// the field looks up active customers and staff (300 ms after the last key), and a click on a
// row hands the person to the page (AoEscolher), which opens the entry for them.

#include "core/ucaderneta.h"
#include "widgets/upainel.h"

#include <functional>

class QLabel;
class QLineEdit;
class QTimer;

namespace ov {

class TListView;

class TEscolhaPessoaCaderneta : public TPainel {
    Q_OBJECT
public:
    explicit TEscolhaPessoaCaderneta(QWidget* corpo);

    // Empties the field and the results, shows the picker and puts the caret in the field.
    void Abrir();
    void Fechar();
    // Looks the typed name up now (the field's timer calls it).
    void BuscarPessoas();
    // The person of row linha goes to AoEscolher; nothing outside the results.
    void EscolherPessoa(int linha);
    void Dispor(int largura, int altura);

    std::function<void(const TDevedor& pessoa)> AoEscolher;

    TDevedores Escolhas;  // row i is result i
    QLineEdit* CampoEscolha = nullptr;
    QLabel* AjudaEscolha = nullptr;
    TListView* ListaEscolha = nullptr;
    QTimer* TimerEscolha = nullptr;

private:
    bool FLimpando = false;
};

}  // namespace ov
