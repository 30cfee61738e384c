#pragma once

// The card machines' card on the settings page: the Stone, Mercado Pago and Pix Santander
// links of the shop's registers, kept by the backend, each set up through a short run of
// dialogs. It shows to the users who may change the shop's settings.

#include "fiscal/uconfiguracoes.h"
#include "widgets/usecoesconfig.h"

#include <functional>
#include <string>
#include <vector>

namespace ov {

// Puts the card on the settings page (order 50); podeEditar tells whether the signed-in user
// may change the shop's settings.
void RegistrarSecaoMaquininhas(std::function<bool()> podeEditar);

class TSecaoMaquininhas : public TSecaoConfig {
public:
    TSecaoMaquininhas(QWidget* pai, const QString& titulo, std::function<bool()> podeEditar);

    void Ativar() override;
    void Reajustar(int c, int d) override;
    void AplicarRaios() override;
    // The card ends under its last row, or under its result card while that shows.
    int AlturaSecao() const override;

    // Controls and state, for the tests.
    QLabel* EstadoMaquininha(int j) const { return FEstadoMaq[static_cast<size_t>(j)]; }
    TBotaoHover* BotaoMaquininha(int j) const { return FBotaoMaq[static_cast<size_t>(j)]; }
    TCartaoAviso* CartaoMaquininhas() const { return FCartaoMaq; }
    const TMaqResumo& ResumoMaquininhas() const { return FResumoMaq; }

    // The flows behind the buttons.
    void ConfigurarStone();
    void ConfigurarMercadoPago();
    void ConfigurarSantander();

private:
    void MostrarMaquininhas();
    void MostrarExemplo();
    // The card shows its sample and sends nothing: demo mode (the client says so) or the
    // cards scene.
    bool SoExemplo() const;
    bool ExecutarAcaoMaquininha(const std::string& acao, const std::string& extra,
                                std::vector<std::string>* dispositivos = nullptr);

    std::function<bool()> FPodeEditar;
    bool FMaquininhasCarregadas = false;
    TMaqResumo FResumoMaq;
    QLabel* FNomeMaq[3] = {};
    QLabel* FEstadoMaq[3] = {};
    TBotaoHover* FBotaoMaq[3] = {};
    TCartaoAviso* FCartaoMaq = nullptr;
};

}  // namespace ov
