#pragma once

// The label printer's card on the settings page: the printer of this computer, the label
// language and roll width, a test label, phone printing. Every change is stored at once.

#include "core/utrabalho.h"
#include "widgets/usecoesconfig.h"

#include <functional>
#include <string>
#include <vector>

class QTimer;

namespace ov {

// Puts the card on the settings page (order 10).
void RegistrarSecaoImpressora();

// The test and list buttons side by side, centred in a card of width c (pure).
struct TBotoesImpressoraGeo {
    int LarguraTeste = 232, EsquerdaTeste = 0;
    int LarguraLista = 0, EsquerdaLista = 0;
};
TBotoesImpressoraGeo GeometriaBotoesImpressora(int c);

class TSecaoImpressora : public TSecaoConfig {
public:
    TSecaoImpressora(QWidget* pai, const QString& titulo);
    ~TSecaoImpressora() override;

    void Ativar() override;
    void Reajustar(int c, int d) override;
    void AplicarRaios() override;

    // Controls and state, for the tests.
    QLabel* DescricaoImpressora() const { return FDescImpressora; }
    TComboModerno* ComboImpressora() const { return FComboImpressora; }
    TComboModerno* ComboModo() const { return FComboModo; }
    TComboModerno* ComboRolo() const { return FComboRolo; }
    QLabel* RotuloRolo() const { return FRotuloRolo; }
    QLabel* SituacaoImpressoraRotulo() const { return FSituacao; }
    QColor CorPonto() const { return FCorPonto; }
    TBotaoHover* BotaoTeste() const { return FBotaoTeste; }
    TBotaoHover* BotaoLista() const { return FBotaoLista; }
    TCheckBox* CaixaCelular() const { return FCaixaCelular; }
    TCartaoAviso* CartaoImpressora() const { return FCartaoImpressora; }
    TCartaoAviso* CartaoDica() const { return FCartaoDica; }
    const std::vector<std::string>& NomesImpressoras() const { return FNomesImpressoras; }
    // The printer list and the target printer's state are read on a worker and kept: the card
    // shows the last read at once and reads again in the background on every show, every four
    // seconds while it shows (the state only) and on "Atualizar lista". True while a read runs.
    bool LendoImpressoras() const { return FLeitura.EmAndamento(); }
    // After each read was put on the card (the tests wait on it).
    std::function<void()> AoLerImpressoras;

    // The actions behind the buttons.
    void ImprimirEtiquetaTeste();
    void AtualizarLista();
    // The title of the result card of a test print that was sent.
    static QString TextoTesteEnviado();

private:
    // What one read of the printing system found.
    struct TLeituraImpressoras {
        bool ComLista = false;
        std::vector<std::string> Nomes;
        bool Pronta = false;
        std::string Mensagem;
        int Geracao = 0;  // FGeracaoSituacao when the read started
    };

    void CriarControles();
    void ArrumarDica();
    bool eventFilter(QObject* alvo, QEvent* evento) override;
    void MostrarResultadoTeste(bool ok, const std::string& erro);
    // The kept list in the printer choice, the configured printer selected.
    void MostrarListaImpressoras();
    // Starts a read (the list too when comLista); one asked while another runs follows it.
    void LerImpressorasAoFundo(bool comLista);
    void AoTerminarLeitura();
    void AplicarLeitura(const TLeituraImpressoras& leitura);
    void MostrarSituacao(bool pronta, const std::string& mensagem);
    void AtualizarSituacaoImpressora();
    void AjustarLargura();

    std::vector<std::string> FNomesImpressoras;
    QColor FCorPonto{kAmareloConfig};
    QTimer* FTimerSituacao = nullptr;
    QLabel* FDescImpressora = nullptr;
    TPontoSituacao* FPonto = nullptr;
    QLabel* FSituacao = nullptr;
    TComboModerno* FComboImpressora = nullptr;
    TComboModerno* FComboModo = nullptr;
    QLabel* FRotuloRolo = nullptr;
    TComboModerno* FComboRolo = nullptr;
    TBotaoHover* FBotaoTeste = nullptr;
    TBotaoHover* FBotaoLista = nullptr;
    TCheckBox* FCaixaCelular = nullptr;
    TCartaoAviso* FCartaoImpressora = nullptr;
    TCartaoAviso* FCartaoDica = nullptr;
    // printer reads
    bool FAvisarLista = false;     // "Atualizar lista" waits for the read to tell the count
    bool FAvisoDemoTeste = false;  // the showcase's test result waits for the printer's state
    bool FRelerPedido = false;     // a read was asked while one ran
    bool FRelerComLista = false;   // and it wanted the list
    int FGeracaoSituacao = 0;      // counts the state reads made on the spot
    TTrabalho<TLeituraImpressoras> FLeitura;  // last: joined before the fields above go
};

}  // namespace ov
