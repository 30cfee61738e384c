#pragma once

// The full loads of the stores the pages search - products, customers and staff - started at
// sign-in and at a change of company. Each runs on its own worker while the user starts
// working and is installed on the interface thread as soon as it ended, so that a page's first
// search finds its store in memory. A search that needs a store before its load ended waits
// for that load rather than starting another (TCadastroLocal::TerminarCargaFundo).

#include "core/uclientes.h"
#include "core/uprod.h"
#include "sales/ufuncionarios.h"

#include <QObject>

namespace ov {

// Whether the stores load from the server: not in demo mode, whose stores answer from their
// samples (ucargascadastros_demo.cpp).
bool CargasCadastrosNoServidor();

class TCargasCadastros : public QObject {
    Q_OBJECT
public:
    explicit TCargasCadastros(QObject* pai = nullptr);
    // Stops the loads in hand and waits for them; nothing is installed.
    ~TCargasCadastros() override;

    // Starts the three loads for the signed-in company; a load still running for it goes on,
    // one for another company is dropped first. Nothing in demo mode or without a company.
    void Iniciar();
    // Drops every load in hand.
    void Cancelar();
    // Installs the loads that ended (each load's end event calls it).
    void Conferir();

    bool EmAndamento() const;

private:
    TCargaCadastro<TTracosProduto> FProdutos;
    TCargaCadastro<TTracosCliente> FClientes;
    TCargaCadastro<TTracosFuncionario> FFuncionarios;
};

}  // namespace ov
