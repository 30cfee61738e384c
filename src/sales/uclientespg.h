#pragma once

// The customers page (page 1): the shop's customers with a debounced search and paging by
// scroll, one customer at a time in the side form. A complete CNPJ fills the empty fields from
// the company registry, a complete CEP the address; a save goes to the server or stays in the
// offline queue, and the page says which. The customer's purchase timeline opens over the
// form.

#include "core/uclientes.h"
#include "sales/ucadastropg.h"

#include <QString>

#include <string>

class QLabel;
class QLineEdit;

namespace ov {

class TBotaoHover;
class TCheckBox;

class TPaginaClientes : public TPaginaCadastro {
    Q_OBJECT
public:
    explicit TPaginaClientes(QWidget* pai = nullptr);
    ~TPaginaClientes() override;

    void Ativar() override;
    void MostrarCenaDemo(int cena) override;

    // --- data
    TClis Resultados;  // row i is result i
    TCli Atual;        // the customer in the side form as last loaded
    std::string UltimoCnpj;

    void MostrarCliente(const TCli& cliente, bool novo);
    bool LerFormulario(TCli& cliente);
    void Salvar() override;
    void NovoCliente();
    void AoMudarCnpj();
    void AoMudarCep();
    void AbrirLinhaDoTempo();
    void DemoSelecionarCliente();
    void DemoAbrirCliente();

    // --- side form
    QLineEdit* CampoCpfCnpj = nullptr;
    QLineEdit* CampoCelular = nullptr;
    QLineEdit* CampoNome = nullptr;
    QLineEdit* CampoFantasia = nullptr;
    QLineEdit* CampoEmail = nullptr;
    QLineEdit* CampoCep = nullptr;
    QLineEdit* CampoCidade = nullptr;
    QLineEdit* CampoUf = nullptr;
    QLineEdit* CampoRua = nullptr;
    QLineEdit* CampoNumero = nullptr;
    QLineEdit* CampoBairro = nullptr;
    QLineEdit* CampoComplemento = nullptr;
    QLineEdit* CampoLimite = nullptr;
    QLabel* RotuloEmAberto = nullptr;
    TCheckBox* MarcaAtivo = nullptr;
    TBotaoHover* BotaoLinhaTempo = nullptr;

protected:
    bool ConsultarPagina(const std::string& consulta, int inicio, bool& temMais,
                         std::string& erro) override;
    std::string AvisoCarga() const override;
    void LimparResultados() override { Resultados.clear(); }
    int AnexarPendentes() override;
    int QuantidadeResultados() const override { return static_cast<int>(Resultados.size()); }
    QString TextoContagem(int linhas, bool temMais) const override;
    const std::string& IdDaLinha(int linha) const override {
        return Resultados[static_cast<size_t>(linha)].id;
    }
    const std::string& IdAberto() const override { return Atual.id; }
    void AbrirLinha(int linha, bool porClique) override;
    void Criar() override { NovoCliente(); }
    void ReajustarFormulario(int alturaCorpo) override;
    bool CorDaLinha(int indice, QColor& cor) const override;

private:
    void MontarFormulario();
    TClis FPendentes;
};

}  // namespace ov
