#pragma once

// The notices ("Avisos"): what asks for the shop owner's attention today. The backend composes
// the list; a one-shot background job fetches it from the site, the bell in the top bar shows
// how many there are, and a click on the bell lists them as cards in a right-side drawer. A
// card's button hands its destination to the main window, which shows the page.
//
// Geometry (the heading, the cards, the button zones, the content height, the badge) comes
// from pure functions that painting and clicking share.

#include "core/uapi.h"
#include "core/utrabalho.h"
#include "widgets/udesenho.h"
#include "widgets/umarcafoco.h"

#include <QObject>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class QTimer;

namespace ov {

class TPainelLateral;
class TPainelAvisos;

// One notice, as the reply's "avisos" array gives it.
struct TAviso {
    std::string chave;    // kind of notice; chooses the icon
    std::string titulo;   // title line of the card
    std::string detalhe;  // second line
    std::string valor;    // figure at the card's top right, formatted by the server
    std::string cor;      // colour name
    std::string botao;    // button caption; empty = no button
    std::string destino;  // where the button leads (handed to the main window)
    int64_t numero = 0;   // kept, not shown
};
using TAvisos = std::vector<TAviso>;

// The clickable area of one card button, in content coordinates (before scrolling).
struct TZonaAv {
    TRetangulo Retangulo;
    int Indice = -1;  // index of its notice
};

// The heading when nothing has been loaded yet, and when the first fetch failed.
inline constexpr const char* kTituloBuscandoAvisos = "Buscando os avisos…";
inline constexpr const char* kErroBuscarAvisos =
    "Não consegui buscar os avisos agora. Confira a internet.";

// Reads a reply body: true when it is an object whose "ok" is the JSON true and whose
// "avisos" is an array; the list then holds one notice per element, in order (text members
// only when they are JSON strings, "numero" only when it is a JSON number).
bool LerRespostaAvisos(std::string_view corpo, TAvisos& avisos);

// The demo's notices, composed from the sample shop as it stands: the site's five kinds, each
// left out when the shop has nothing for it.
TAvisos AvisosDemo();
// In demo mode: true, with the demo's notices in avisos (the list is never fetched then);
// otherwise false and avisos untouched. Asked again on each opening of the drawer, so the
// notices follow the run's edits.
bool AvisosDeExemplo(TAvisos& avisos);

// The colour of a notice's "cor" and the icon paths of a "chave" and a button's "destino".
QColor CorDoAviso(const std::string& cor);
const char* IconeDoAviso(const std::string& chave);
const char* IconeDoDestino(const std::string& destino);

// The heading above the cards; empty when there is none (a good list with no notices).
QString TituloAvisos(bool carregado, const std::string& erro, size_t quantidade);

// Where everything of the list goes, for a client width. larguraBotao measures a button
// caption in its font (13 px bold).
struct TLayoutAvisos {
    QString Titulo;  // empty: no heading
    TRetangulo RetanguloTitulo;
    std::vector<TRetangulo> Cartoes;  // one per notice
    std::vector<TZonaAv> Zonas;       // one per notice with a button
    bool TudoEmDia = false;           // the green "Tudo em dia" panel
    TRetangulo RetanguloTudoEmDia;
    int AlturaConteudo = 0;
};
TLayoutAvisos CalcularLayoutAvisos(const TAvisos& avisos, bool carregado, const std::string& erro,
                                   int larguraCliente,
                                   const std::function<int(const QString&)>& larguraBotao);
// The index of the notice whose zone holds the content point, -1 for none.
int ZonaNoPonto(const std::vector<TZonaAv>& zonas, int x, int y);

// The new scroll offset after a wheel turn of delta (120 a step, 60 px a step), held in
// 0 .. max(0, alturaConteudo - alturaCliente).
int RolarAvisos(int rolagem, int delta, int alturaConteudo, int alturaCliente);

// The bell's badge: "" for 0 (no badge), the number for 1 to 99, "99+" from 100; its rectangle
// in a bell of that width for a text of that width.
QString TextoEmblema(int contagem);
TRetangulo RetanguloEmblema(int larguraSino, int larguraTexto);

// ---------------------------------------------------------------------------------------------

// The bell: 48 x 44, a lighter circle on the top bar's colour, a white bell and a red badge.
// A Tab stop: Space or Enter opens the notices as a click does.
class TSinoAvisos : public QWidget {
    Q_OBJECT
public:
    explicit TSinoAvisos(QWidget* pai);

    int Contagem = 0;
    bool Sobre = false;  // the pointer is over it
    std::function<void()> AoClicar;

    // Stores the number and repaints when it changed.
    void DefinirContagem(int numero);

protected:
    void enterEvent(QEnterEvent* evento) override;
    void leaveEvent(QEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void paintEvent(QPaintEvent* evento) override;
};

// The card list inside the drawer. Its buttons are Tab stops, in reading order: the list is one
// stop whose mark Tab, Shift+Tab and the arrow keys move from button to button (Space or Enter
// acts on the marked one); with no button it is no stop.
class TVistaAvisos : public QWidget, public TAreasComTab {
    Q_OBJECT
public:
    TVistaAvisos(QWidget* pai, TPainelAvisos* painel);

    TPainelAvisos* Painel;
    int Rolagem = 0;
    int AlturaConteudo = 0;
    std::vector<TZonaAv> Zonas;  // rebuilt by every layout
    int ZonaSobre = -1;
    int ZonaFoco = -1;  // the button the keyboard marks (a place in Zonas)

    // The layout of the current list at the current width.
    TLayoutAvisos Layout() const;
    // The list changed: a stop while it has buttons, the mark kept on one, and a repaint.
    void Mudou();
    bool PassarArea(bool adiante) override;

protected:
    void focusInEvent(QFocusEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    void leaveEvent(QEvent* evento) override;
    void wheelEvent(QWheelEvent* evento) override;
    void paintEvent(QPaintEvent* evento) override;
};

// What one fetch hands back: the company it was made for, the status (0 = no answer) and the
// reply text.
struct TResultadoAvisos {
    std::string Empresa;
    TRespostaHttp Resposta;
};
using TFioAvisos = TTrabalho<TResultadoAvisos>;

// Owns the bell, the drawer with its list, the 1-second tick and the fetch job. The main window
// creates one with the top bar as parent and sets AoAbrirDestino and AoMudar.
class TPainelAvisos : public QObject {
    Q_OBJECT
public:
    TPainelAvisos(QWidget* janela, QWidget* barra);
    ~TPainelAvisos() override;

    TPainelLateral* Gaveta = nullptr;  // 440 px, docked to the window's right edge
    TVistaAvisos* Vista = nullptr;
    TSinoAvisos* Sino = nullptr;
    QTimer* TimerAvisos = nullptr;  // 1000 ms, running from creation

    // A card's button: receives its "destino".
    std::function<void(const std::string&)> AoAbrirDestino;
    // The drawer opened or closed (sender = this component).
    std::function<void(TPainelAvisos*)> AoMudar;
    // Milliseconds of a monotonic clock; replaceable so that the tick can be driven by hand.
    std::function<uint64_t()> Relogio;

    uint64_t UltimaBusca = 0;  // when the last fetch started; 0 = never
    bool Carregado = false;    // a result was handled (good or bad), or the demo list loaded
    bool Buscando = false;     // a fetch this component started was not handled yet
    bool DemoAberto = false;
    std::string Erro;  // shown instead of the heading; empty while the last good list shows
    TAvisos Avisos;

    // Places the bell with its right edge 16 px left of direita, vertically centred in its
    // parent plus 2 px, in front.
    void PosicionarSino(int direita);
    // Re-docks the drawer.
    void Reposicionar();
    void AoClicarSino();
    // Opens the drawer ("Avisos") and fetches when the list is more than a minute old.
    void Abrir();
    void Fechar();
    bool EstaAberto() const;
    // Closes the drawer and hands the notice's destination to AoAbrirDestino.
    void AbrirDestino(int indice);
    // While AoAbrirDestino runs: the button was pressed by the keyboard (the page it opens
    // then takes the focus, as one opened from the menu).
    bool DestinoPeloTeclado() const { return FDestinoPeloTeclado; }

    // Starts a fetch unless the list is the demo's, offline, without a company or while one
    // runs.
    void IniciarBusca();
    // The 1-second tick: clears the list of a company no longer signed in, or starts a fetch
    // when due.
    void AoTimer();
    // The fetch ended (its event): its list is shown, unless another company signed in.
    void AoTerminarBusca();

private:
    bool FDestinoPeloTeclado = false;
    void LimparLista();
    // The company of the list shown (or being fetched); empty = none yet.
    std::string FEmpresaLista;
    bool FSinoPosicionado = false;
    bool FListaDeExemplo = false;  // the demo's list, loaded at creation
    uint64_t FMudancasVistas = 0;  // MudancasParaAvisos() the list already follows
    TFioAvisos FFio;               // last: joined before the fields above go
};

}  // namespace ov
