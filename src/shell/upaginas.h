#pragma once

// The pages the main window hosts besides the product page and the start page, and the one
// factory that creates them. A page whose part of the program is not built yet is a
// TPaginaProvisoria that only paints its title; replacing it with the real page is a change
// of the factory alone.

#include "widgets/upagina.h"

#include <QString>

#include <functional>
#include <string>

namespace ov {

// Page indices, as the main window switches them.
enum TIndicePagina : int {
    pgProdutos = 0,
    pgClientes = 1,
    pgFuncionarios = 2,
    pgVendas = 3,
    pgCaixa = 4,
    pgCaderneta = 5,
    pgConfigurar = 6,
    pgConsolidado = 7,
    pgFinanceiro = 8,
    pgRadar = 9,
    pgOrcamentos = 10,
    pgReservas = 11,
    pgIfood = 12,
    pgEstat = 13,
    pgCurvaAbc = 14,
    pgListaCompra = 15,
    pgInicio = 16,
};
inline constexpr int kQtdPaginas = 17;

// The page's name ("Vendas", "Contas a pagar"...); empty outside 0..16.
QString NomePagina(int indice);

// What the window offers its pages: each page keeps the callbacks it uses and ignores the
// rest. Unset callbacks are never called.
struct TServicosPagina {
    std::function<void()> AbrirPortal;  // staff and credit book
    // payables: show the credit book and open that person there
    std::function<bool(const std::string& id, const std::string& tipo)> AbrirCadernetaDe;
    // food: the product page's food price table
    std::function<void()> AlternarTabelaFood;
    std::function<void()> MudouPlataformaFood;
    std::function<void()> FecharTabelaFood;
};

// A page not built yet: a white page with its title and a "not yet" line.
class TPaginaProvisoria : public TPagina {
    Q_OBJECT
public:
    TPaginaProvisoria(int indice, const TServicosPagina& servicos, QWidget* pai = nullptr);

    int Indice() const { return FIndice; }
    const TServicosPagina& Servicos() const { return FServicos; }

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    int FIndice;
    TServicosPagina FServicos;
};

// Creates page indice (1..15) with the window as pai. Every page comes from here once.
using TFabricaPaginas =
    std::function<TPagina*(int indice, QWidget* pai, const TServicosPagina& servicos)>;
TPagina* CriarPagina(int indice, QWidget* pai, const TServicosPagina& servicos);

}  // namespace ov
