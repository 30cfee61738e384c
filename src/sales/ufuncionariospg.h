#pragma once

// The staff page (page 2): the shop's staff with the same debounced search and scroll paging
// as the customers page, one member at a time in the side form. A new member is created on the
// server, which also makes the login and sends the password to the member's WhatsApp; an
// existing member's sales settings are saved online or into the offline queue. Role, access
// and active state change on the web portal, which the window opens for the page. The
// member's wallet timeline opens over the form.

#include "sales/ucadastropg.h"
#include "sales/ufuncionarios.h"

#include <QString>

#include <functional>
#include <string>

class QLabel;
class QLineEdit;

namespace ov {

class TBotaoHover;
class TCheckBox;
class TComboModerno;
class TPainel;

// A number of the staff form as the form shows it: with casasMinimas 2, always two decimals
// (1500 gives "1500,00"); with 0, up to two and none when whole (12.5 gives "12,5", 3 gives
// "3"). A "," before the decimals, no thousands separator.
QString FormatarNumeroFuncionario(double valor, int casasMinimas);

class TPaginaFuncionarios : public TPaginaCadastro {
    Q_OBJECT
public:
    explicit TPaginaFuncionarios(QWidget* pai = nullptr);
    ~TPaginaFuncionarios() override;

    void Ativar() override;
    void MostrarCenaDemo(int cena) override;

    // The window's portal opener; nothing happens while it is unset.
    std::function<void()> AoAbrirPortal;

    // --- data
    TFuncs Resultados;  // row i is result i
    TFunc Atual;        // the member in the side form as last loaded

    void ModoNovo(bool novo);
    void MostrarFuncionario(const TFunc& funcionario);
    void NovoFuncionario();
    bool LerFormulario(TFunc& funcionario);
    bool LerValor(QLineEdit* campo, const QString& oQue, double& valor);
    void Salvar() override;
    void AbrirCarteira();
    void DemoNovoFuncionario();
    void DemoSelecionarTerceiro();
    void DemoAbrirCarteira();

    // --- side form
    TPainel* Cartao = nullptr;
    QLabel* LinhasCartao[4] = {};
    QLabel* RotuloFuncao = nullptr;
    TComboModerno* ComboFuncao = nullptr;
    QLabel* RotuloCpf = nullptr;
    QLineEdit* CampoCpf = nullptr;
    QLabel* Nota = nullptr;
    QLineEdit* CampoNome = nullptr;
    QLineEdit* CampoWhatsApp = nullptr;
    QLineEdit* CampoMeta = nullptr;
    QLineEdit* CampoComissao = nullptr;
    QLineEdit* CampoDesconto = nullptr;
    QLineEdit* CampoLimiteCarteira = nullptr;
    QLabel* RotuloEmAbertoTitulo = nullptr;
    QLabel* RotuloEmAberto = nullptr;
    TCheckBox* MarcaCancelamento = nullptr;
    TCheckBox* MarcaExterno = nullptr;
    QLabel* RotuloEmail = nullptr;
    QLineEdit* CampoEmail = nullptr;
    TBotaoHover* BotaoPortal = nullptr;
    TBotaoHover* BotaoCarteira = nullptr;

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
    void Criar() override { NovoFuncionario(); }
    void ReajustarFormulario(int alturaCorpo) override;
    bool CorDaLinha(int indice, QColor& cor) const override;

private:
    void MontarFormulario();
    TFuncs FPendentes;
};

}  // namespace ov
