#pragma once

// The shop scale's card on the settings page: the folder the scale's program reads, the
// automatic send when a price changes and a send on the spot, with the state of the last one.

#include "widgets/usecoesconfig.h"

#include <string>
#include <vector>

namespace ov {

// Puts the card on the settings page (order 20).
void RegistrarSecaoBalanca();

// The account of a scale send: the time, then the products left out (lines joined by CR LF).
std::string ResumoEnvioBalanca(const std::vector<std::string>& avisos, const std::string& hora);

class TSecaoBalanca : public TSecaoConfig {
public:
    TSecaoBalanca(QWidget* pai, const QString& titulo);

    void Ativar() override;
    void Reajustar(int c, int d) override;
    void AplicarRaios() override;
    // The card ends under its last row, or under its result card while that shows.
    int AlturaSecao() const override;

    // Controls, for the tests.
    QLabel* EstadoBalancaRotulo() const { return FEstadoBalanca; }
    QLineEdit* CampoPasta() const { return FCampoPasta; }
    TCheckBox* CaixaAuto() const { return FCaixaAuto; }
    TCartaoAviso* CartaoBalanca() const { return FCartaoBalanca; }

    // The actions behind the buttons.
    void EscolherPastaBalanca();
    void EnviarBalancaAgora();

private:
    void MostrarEstadoBalanca();
    void AoMudarAuto(bool ligado);

    QLabel* FEstadoBalanca = nullptr;
    TComboModerno* FComboModelo = nullptr;
    QLineEdit* FCampoPasta = nullptr;
    TBotaoHover* FBotaoPasta = nullptr;
    TCheckBox* FCaixaAuto = nullptr;
    TBotaoHover* FBotaoEnviar = nullptr;
    TCartaoAviso* FCartaoBalanca = nullptr;
};

}  // namespace ov
