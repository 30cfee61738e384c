#pragma once

// The fiscal card on the settings page: the shop's digital certificate and its Sefaz CSC, both
// kept by the backend, which the NFC-e needs. It shows to the users who may change the shop's
// settings (the predicate handed to the registration says who).

#include "fiscal/uconfiguracoes.h"
#include "widgets/usecoesconfig.h"

#include <functional>

namespace ov {

// Puts the card on the settings page (order 40); podeEditar tells whether the signed-in user
// may change the shop's settings.
void RegistrarSecaoFiscal(std::function<bool()> podeEditar);

// The file filter of a certificate choice (".pfx" or ".p12").
QString FiltroCertificado();

// The certificate line and its dot colour for a summary and today's date.
struct TLinhaFiscal {
    QString Texto;
    QColor Cor;
};
TLinhaFiscal LinhaCertificado(const TFiscalResumo& resumo, int anoHoje, int mesHoje, int diaHoje);
TLinhaFiscal LinhaCsc(const TFiscalResumo& resumo);

class TSecaoFiscal : public TSecaoConfig {
public:
    TSecaoFiscal(QWidget* pai, const QString& titulo, std::function<bool()> podeEditar);

    void Ativar() override;
    void Reajustar(int c, int d) override;
    void AplicarRaios() override;
    // The card ends under its last row, or under its result card while that shows.
    int AlturaSecao() const override;

    // Controls and state, for the tests.
    QLabel* RotuloCertificado() const { return FRotuloCert; }
    QLabel* RotuloCsc() const { return FRotuloCsc; }
    QColor CorCertificado() const { return FCorCert; }
    QColor CorCsc() const { return FCorCsc; }
    TCartaoAviso* CartaoFiscal() const { return FCartaoFiscal; }

    // The actions behind the buttons.
    void SubirCertificado();
    void ColocarCsc();

private:
    void MostrarResumoFiscal();
    void MostrarExemplo();
    // The card shows its sample and sends nothing: demo mode (the client says so) or the
    // cards scene.
    bool SoExemplo() const;

    std::function<bool()> FPodeEditar;
    bool FFiscalCarregado = false;
    TFiscalResumo FResumoFiscal;
    QColor FCorCert, FCorCsc;
    TPontoSituacao* FPontoCert = nullptr;
    TPontoSituacao* FPontoCsc = nullptr;
    QLabel* FRotuloCert = nullptr;
    QLabel* FRotuloCsc = nullptr;
    TBotaoHover* FBotaoCert = nullptr;
    TBotaoHover* FBotaoCsc = nullptr;
    TCartaoAviso* FCartaoFiscal = nullptr;
};

}  // namespace ov
