#pragma once

// The iFood card on the settings page: whether the shop is linked to iFood and, for a user who
// may, the store code that links it.

#include "widgets/usecoesconfig.h"

namespace ov {

// Puts the card on the settings page (order 30).
void RegistrarSecaoIfood();

// The iFood button: width and top for the state (linked and not authorised: 220 at 120).
struct TBotaoIfoodGeo {
    int Largura = 150, Topo = 170;
};
TBotaoIfoodGeo GeometriaBotaoIfood(bool conectado, int autorizado);
// The result card stands under the state's last row (the button, or the state text where the
// state has no field and no button, where the field's row would start), and the section ends
// below it: the card's few rows leave no empty block in a tall section.
int TopoCartaoIfood(bool podeEditar, bool conectado, int autorizado);

class TSecaoIfood : public TSecaoConfig {
public:
    TSecaoIfood(QWidget* pai, const QString& titulo);

    void Ativar() override;
    void Reajustar(int c, int d) override;
    void AplicarRaios() override;
    int AlturaSecao() const override;

    // Controls, for the tests.
    QLabel* EstadoIfoodRotulo() const { return FEstadoIfood; }
    QLineEdit* CampoIfood() const { return FCampoIfood; }
    TBotaoHover* BotaoIfood() const { return FBotaoIfood; }
    TCartaoAviso* CartaoIfood() const { return FCartaoIfood; }

    // The action behind the button, and the texts for the link's state.
    void ConectarIfood();
    void MostrarEstadoIfood();

private:
    void PosicionarBotaoIfood();
    void PosicionarCartaoIfood();

    QLabel* FEstadoIfood = nullptr;
    QLabel* FRotIfood = nullptr;
    QLineEdit* FCampoIfood = nullptr;
    TBotaoHover* FBotaoIfood = nullptr;
    TCartaoAviso* FCartaoIfood = nullptr;
};

}  // namespace ov
