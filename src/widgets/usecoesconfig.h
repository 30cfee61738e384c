#pragma once

// The sections of the settings page ("Configurar"): each subsystem registers the cards it keeps
// there at start-up (app/ calls its registration; tests call the same), and the page lays the
// registered sections out in their order, one or two columns. A section is a TSecaoConfig: the
// factory of its row builds it into the page's content, and the page calls its hooks when it
// shows (Ativar), when its width changes (Reajustar) and when it rounds its corners
// (AplicarRaios). A section hides itself in Ativar when it does not apply; the page flows the
// visible ones. Dialogs go through the replaceable functions below so tests script the answers.

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;

namespace ov {

class TBotaoHover;
class TCartaoAviso;
class TCheckBox;
class TComboModerno;

// The dialogs the sections open. Each starts as the kit's own; tests put scripted answers here.
struct TDialogosConfigurar {
    std::function<bool(const QString& titulo, const QString& mensagem, const QString& ok,
                       const QString& cancelar)>
        Confirmar;
    std::function<bool(const QString& titulo, const QString& rotulo, const QString& ok,
                       QString& texto)>
        PedirSenha;
    std::function<bool(const QString& titulo, const QString& rotulo, QString& texto)> PedirTexto;
    std::function<bool(const QString& titulo, const QString& ok,
                       const std::vector<QString>& rotulos, std::vector<QString>& valores,
                       const std::vector<bool>& senhas)>
        PedirCampos;
    // Empty text: cancelled.
    std::function<QString(const QString& titulo, const QString& filtro)> EscolherArquivo;
    std::function<QString(const QString& titulo, const QString& inicio)> EscolherPasta;
};
TDialogosConfigurar& DialogosConfigurar();
// Back to the kit's dialogs.
void RestaurarDialogosConfigurar();

// A section is this high unless its rows end sooner (AlturaSecao); its width follows the page
// (360 to 540).
inline constexpr int kAlturaSecaoConfig = 614;
// The left edge of the settings page's title, which the cards keep.
inline constexpr int kEsquerdaTituloConfig = 32;
// The "still to do" yellow and the "not read" grey of the state dots and lines.
inline const QColor kAmareloConfig{0xFF, 0xB9, 0x00};
inline const QColor kCinzaConfig{0xB9, 0xC4, 0xCC};

// A filled round state dot. With the symbol, green carries a tick and any other colour but
// grey an exclamation mark.
class TPontoSituacao : public QWidget {
public:
    TPontoSituacao(QWidget* pai, bool simbolo) : QWidget(pai), FSimbolo(simbolo) {}
    void DefinirCor(const QColor& cor);

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    QColor FCor{kAmareloConfig};
    bool FSimbolo;
};

// One card of the settings page: its background, its title at the top and the kit pieces the
// cards are made of, placed in the card's own coordinates.
class TSecaoConfig : public QWidget {
public:
    TSecaoConfig(QWidget* pai, const QString& titulo, const QColor& fundo);

    // The page shows: read what the card shows (it may hide itself when it does not apply).
    virtual void Ativar() {}
    // The card was given the width c; d is the width of its full-width rows (c - 40).
    virtual void Reajustar(int c, int d);
    // Rounds the card and its pieces (after the first show and each re-layout).
    virtual void AplicarRaios();
    // The card's height: kAlturaSecaoConfig, or less for a card whose rows end sooner.
    virtual int AlturaSecao() const { return kAlturaSecaoConfig; }
    // Set by the page: the card's height (AlturaSecao) changed while it shows, for example when
    // a result card at its foot appears or goes; the page flows the cards again.
    std::function<void()> AoMudarAltura;

    void DefinirFundo(const QColor& cor);
    // How much of the card the page's box shows from its top down (before Reajustar).
    void DefinirAlturaVista(int altura) { FAlturaVista = altura; }

protected:
    // The top of a note that stands at the card's foot (topoFixo, altura high): on a page too
    // short to show the whole card it rises into the part that shows (18 px above its end, as
    // at the foot), never above fimLinhas, where the card's rows end.
    int TopoNoPe(int topoFixo, int altura, int fimLinhas) const;
    void paintEvent(QPaintEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    // A caption text (14 px, legend colour, wrapped) at (20, topo), as wide as the rows.
    QLabel* NovaDescricao(const QString& texto, int topo, int altura);
    QLabel* NovoTexto(int tamanho, bool negrito, const QColor& cor);
    TComboModerno* NovoCombo(int topo, const QStringList& itens);
    TBotaoHover* NovoBotao(int x, int y, int w, int h, const QString& texto,
                           std::function<void()> aoClicar);
    // A result card under the rows, hidden until something is told. Showing or hiding it
    // calls AvisarAltura.
    TCartaoAviso* NovoCartao(int topo, int altura);
    // Tells the page when AlturaSecao no longer matches the card's height.
    void AvisarAltura();
    TCheckBox* NovaCaixa(QWidget* pai, const QString& texto);
    // Sets a check box from code (its click handler does not run).
    void MarcarSemAviso(TCheckBox* caixa, bool marcado);

    // True while the card fills its controls from code: their change handlers do nothing.
    bool FPreenchendo = false;

private:
    int FAlturaVista = kAlturaSecaoConfig;
    std::vector<QLabel*> FDescricoes;
};

// The width of a kit field: its ring and the edit inside.
void LarguraCampoConfig(QLineEdit* campo, int largura);

struct TRegistroSecaoConfig {
    int Ordem = 0;   // the page lays the sections out by it, lowest first
    QString Titulo;  // the card's title; one registration per title, a second replaces it
    std::function<TSecaoConfig*(QWidget* pai, const QString& titulo)> Criar;
};

void RegistrarSecaoConfig(TRegistroSecaoConfig secao);
// By order (registration order among equals).
std::vector<TRegistroSecaoConfig> SecoesConfig();
void LimparSecoesConfig();

}  // namespace ov
