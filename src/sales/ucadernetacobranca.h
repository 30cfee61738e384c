#pragma once

// The credit book's payments view and its charge view (Pix or bank slip), each over the
// drawer's whole body, for the customer the page opened. The payments view lists every payment
// under the summary card; the charge view sums up what a charge covers and makes the Pix (QR
// and code) or the bank slip, then copies the code or sends it over WhatsApp.
//
// The page hands over the person when it opens one (Reiniciar) and says which open purchases a
// charge covers (ComprasDaBaixa: the marked ones, or all when none is marked).

#include "core/ucaderneta.h"
#include "sales/ucadernetacomum.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QWidget;

namespace ov {

class TBotaoHover;
class TListView;
class TPainel;

class TVistasCobrancaCaderneta : public QObject {
    Q_OBJECT
public:
    // Both views are made hidden on corpo, the drawer's body.
    TVistasCobrancaCaderneta(QObject* dono, QWidget* corpo);

    // A person opened in the drawer: both views close and what was loaded or made is dropped.
    void Reiniciar(const TDevedor& pessoa);
    // Both views close and no person is open (the picker took the drawer).
    void Fechar();
    // Sizes both views to the body.
    void Dispor();

    // The shared load of both views; false with the client's text.
    bool CarregarPagamentos(std::string& erro);
    // Each view opened from the purchases' button it covers ("Pagamentos", "Pix") takes the
    // focus, and its back button gives the focus back to that button.
    void AbrirPagamentos();
    void FecharPagamentos();
    void AbrirCobranca();
    // The back button: after a charge was made the page opens the person again
    // (AoFecharComCobranca), so that the purchases show their charges.
    void FecharCobranca();
    // The ids of the open purchases a charge covers (ComprasDaBaixa), leaving out those that
    // already have a charge waiting; soma is their balance.
    std::vector<std::string> ComprasDaCobranca(double& soma) const;
    void GerarPix();
    void GerarBoleto();
    void AbrirBoleto();
    void CopiarCodigo();
    void EnviarWhatsApp();
    void EsconderResultadoCobranca();

    // From the page: the open purchases a settlement or a charge covers, with their balance.
    std::function<TCompras(double& soma)> ComprasDaBaixa;
    std::function<void()> AoFecharComCobranca;
    // Replaceable by tests: the opener of web links (true when something took it) and the
    // clipboard (true when the text could be read back as written).
    std::function<bool(const QUrl&)> AbrirLink;
    std::function<bool(const QString&)> Copiar;

    TDevedor Pessoa;
    bool PessoaAberta = false;
    TPagamentos Pagamentos;
    TCobrancaInfo InfoCobranca;
    bool InfoCobrancaCarregada = false;
    int Gerado = 0;  // 0 nothing, 1 a Pix, 2 a bank slip made in the charge view
    // How far the charge's fields move up under a summary shorter than its three lines.
    int FSobe = 0;
    TPixGerado Pix;
    TBoletoGerado Boleto;
    // What opened each view, for its closing (a demo scene sets them itself).
    TFocoDaVista FocoPagamentos;
    TFocoDaVista FocoCobranca;

    // --- the payments view
    TPainel* PainelPagamentos = nullptr;
    TBotaoHover* BotaoVoltarPagamentos = nullptr;
    QLabel* TituloPagamentos = nullptr;
    TPainel* CartaoPago = nullptr;
    QLabel* LegendaPago = nullptr;
    QLabel* ValorPago = nullptr;
    QLabel* StatusPago = nullptr;
    TListView* ListaPagamentos = nullptr;
    QLabel* NotaPagamentos = nullptr;

    // --- the charge view
    TPainel* PainelCobranca = nullptr;
    TBotaoHover* BotaoVoltarCobranca = nullptr;
    QLabel* TituloCobranca = nullptr;
    QLabel* ResumoCobranca = nullptr;
    QLabel* RotuloValorPix = nullptr;
    QLineEdit* CampoPix = nullptr;
    TBotaoHover* BotaoGerarPix = nullptr;
    TBotaoHover* BotaoGerarBoleto = nullptr;
    QLabel* MensagemCobranca = nullptr;
    QLabel* ImagemQr = nullptr;
    QLabel* TextoResultado = nullptr;
    TBotaoHover* BotaoAbrirBoleto = nullptr;
    QLineEdit* CampoCodigo = nullptr;
    TBotaoHover* BotaoCopiar = nullptr;
    TBotaoHover* BotaoZap = nullptr;

private:
    void MontarPagamentos();
    void MontarCobranca();
    // The payments' columns for the list's width and the amounts it shows.
    void AjustarColunasPagamentos();
    // Places the charge's result (QR, texts, code and its buttons) for what was made and the
    // body's height: a short body takes the compact arrangement.
    void DisporResultadoCobranca();
    void MostrarMensagemCobranca(const QString& texto, bool erro);
    void MostrarPixGerado();
    // Opens a link the server sent, only when it is a web address.
    void AbrirLinkBoleto(const std::string& url);

    QWidget* FCorpo;
};

}  // namespace ov
