#pragma once

// The start page: a blue brand panel with the logo, the name and a greeting on the left, and
// on the right a white card "Aplicativos" with one tile per screen in three groups. Pressing
// a tile reports its id (the side-menu position of the screen, 100 for the supplies shop).
// Tiles of entries the side menu hides are left out, and the page notices on its own when
// that set changes.
//
// Where its tall tiles would need scrolling (a 1024×600 or 1366×768 window) every tile takes one
// line, icon beside texts; a subtitle too long for its tile wraps onto two lines, its row taking
// their height, so that every subtitle shows whole and the tiles of a row keep one height
// (LinhasSubtituloCompacto, TopoTituloCompacto). The page draws itself whole, so the window narrows
// it beside the open notices drawer, and its brand panel leaves the width to the tiles.

#include "shell/upaginas.h"
#include "widgets/udesenho.h"
#include "widgets/upagina.h"

#include <QColor>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class QFontMetrics;

class QPainter;
class QTimer;

namespace ov {

class TBarraLateral;

struct TGrupoBlocos {
    QString Legenda;
    std::vector<int> Ids;
};

// The three groups of tiles, in their order, each with its tiles in order (from the page
// table).
const std::vector<TGrupoBlocos>& GruposInicio();

// A tile's looks, from its row of the page table.
QString TituloDoBloco(int id);
QString SubtituloDoBloco(int id);
QColor CorDoBloco(int id);
std::string IconeDoBloco(int id);

// The ids of a group that show: an id is left out when estaOculto says so, except the
// supplies shop, which always shows. Without estaOculto every tile shows.
std::vector<int> MontarGrupo(const std::vector<int>& ids,
                             const std::function<bool(int)>& estaOculto);

// "Bom dia" before noon, "Boa tarde" from 12:00 to 17:59, "Boa noite" from 18:00; with the
// shop's name after "  ·  " when it is not empty.
QString SaudacaoDoHorario(const QTime& hora);
QString TextoSaudacao(const QTime& hora, const QString& nomeEmpresa);

// The shop's name followed by one character per menu position that has a tile (0..16), in
// position order: "1" shown, "0" hidden.
// Whenever it changes the tiles must be drawn again.
QString AssinaturaMenu(const QString& nomeEmpresa, const TBarraLateral* menu);

// One tile of the grid: its id and its rectangle (right and bottom exclusive).
struct TBlocoInicio {
    int Id = 0;
    TRetangulo Retangulo;
    // Where a one-line tile's texts may run to: its own right edge, or, for the last tile of a
    // row with free cells beside it, the row's end (0: the tile's edge).
    int DireitaTextos = 0;
    // A one-line tile in a row where some tile's second line wraps onto two lines.
    bool FilaDeDuasLinhas = false;
};

struct TLayoutInicio;
// The box a one-line tile's caption and second line stand in, beside its icon.
TRetangulo AreaTextosCompacta(const TLayoutInicio& l, const TBlocoInicio& b);
// Whether a one-line tile has room for its caption and two lines.
bool CabemDuasLinhas(const TBlocoInicio& b);

// Where a one-line tile's caption starts, its second line taking linhas lines: the caption and
// its lines stand centred together in the tile, and in a row where a second line wraps every
// tile's caption stands where the wrapping one's does, so the captions of a row share one line.
int TopoTituloCompacto(const TBlocoInicio& b, int linhas);

// A one-line tile's second line in a box largura wide: whole on one line while it fits, else,
// when the tile has room for two (duas), wrapped at a word onto a second line; a last line
// that still does not fit is shortened with "…".
QStringList LinhasSubtituloCompacto(const QFontMetrics& fm, const QString& texto, int largura,
                                    bool duas);

// A group as laid out: its caption's top-left and its tiles.
struct TGrupoDesenhado {
    QString Legenda;
    int LegendaX = 0;
    int LegendaY = 0;
    std::vector<TBlocoInicio> Blocos;
};

// Where everything of the page stands for one size, set of visible tiles and scroll offset.
struct TLayoutInicio {
    int LarguraMarca = 0;  // the brand panel covers 0..LarguraMarca
    int Margem = 0;
    int X0 = 0;  // left of the title and of the card
    int TopoTitulo = 0;
    TRetangulo Cartao;
    int Colunas = 0;
    int LarguraColuna = 0;
    int Icone = 0;        // side of a tile's icon square
    int AlturaLinha = 0;  // row height, icon plus captions
    int Linhas = 0;
    TRetangulo AreaBlocos;  // clipping and hit area of the tiles
    int RolagemLimite = 0;
    int Rolagem = 0;        // the offset asked for, kept within 0..RolagemLimite
    bool Compacto = false;  // one-line tiles (icon beside the texts): the tall ones did not fit
    std::vector<TGrupoDesenhado> Grupos;  // only groups with tiles
};

// The least width of a column of tiles beside the brand panel, and the least width of the
// page beside an open drawer (the tiles' three columns without the brand panel).
inline constexpr int kColunaMinimaInicio = 180;
inline constexpr int kLarguraMinimaInicio = 480;

// Lays the page out in largura x altura; without room for the brand panel and three columns
// of tiles, the brand panel leaves (LarguraMarca 0). grupos holds, per group in order, the ids
// that show. The one-line tiles measure their second lines, so the application must exist.
TLayoutInicio CalcularLayoutInicio(int largura, int altura, const std::vector<TGrupoBlocos>& grupos,
                                   int rolagem);

// The brand panel's logo square for a panel of that width on a page of that height.
struct TLogoMarca {
    int Lado = 0;
    int Cx = 0;
    int Cy = 0;
};
TLogoMarca CalcularLogoMarca(int larguraMarca, int altura);

namespace uinicio {

// Per channel (k * a + (64 - k) * b) div 64.
QColor MisturarCores(const QColor& a, const QColor& b, int k);

// Fills r with corAtras and draws on it a rounded rectangle (or an ellipse) in the fill
// colour, smoothed against corAtras.
void DesenharFormaSuave(QPainter& p, const TRetangulo& r, int raio, bool elipse,
                        const QColor& corAtras, const QColor& preenchimento);

// A rounded rectangle in cor over whatever is already painted in r, edges blended with it.
void DesenharCaixaSobreFundo(QPainter& p, const TRetangulo& r, int raio, const QColor& cor);

// The text one character at a time with espaco pixels between characters, centred on x, its
// top at y, in the painter's font and pen.
void EscreverEspacado(QPainter& p, int x, int y, int espaco, const QString& texto);

}  // namespace uinicio

class TPaginaInicio : public TPagina {
    Q_OBJECT
public:
    explicit TPaginaInicio(QWidget* pai = nullptr);

    // The side menu whose hidden entries hide tiles (not owned; may be unset).
    void DefinirMenu(TBarraLateral* menu);
    TBarraLateral* Menu() const;

    // The shop's name shown after the greeting; repaints.
    void DefinirNomeEmpresa(const QString& nome);
    const QString& NomeEmpresa() const { return FNomeEmpresa; }

    // The time of day for the greeting; the local clock unless replaced.
    std::function<QTime()> HoraLocal;
    // The greeting the brand panel shows now.
    QString SaudacaoAtual() const;

    // A tile was pressed with the left button.
    std::function<void(TPaginaInicio*, int)> AoClicarBloco;

    // While the side menu's optional entries are still being decided (the status polls run a
    // moment after sign-in), the card shows no tiles, so that a late entry does not push the
    // others aside under the pointer; it shows them when told, or after LimiteEsperaMenu ms.
    void AguardarMenu(bool aguardar);
    bool AguardandoMenu() const { return FAguardandoMenu; }
    int LimiteEsperaMenu = 3000;

    // The visible ids of each group, by the side menu.
    std::vector<TGrupoBlocos> GruposVisiveis() const;

    // The tile under a point: an index into IdsBlocos, -1 outside the card or off a tile.
    int BlocoEm(int x, int y) const;

    // Tiles of the last paint.
    const std::vector<TRetangulo>& RetangulosBlocos() const { return FRetangulosBlocos; }
    const std::vector<int>& IdsBlocos() const { return FIdsBlocos; }
    int BlocoSobMouse() const { return FBlocoSobMouse; }
    int Rolagem() const { return FRolagem; }
    int RolagemLimite() const { return FRolagemLimite; }
    const TRetangulo& AreaBlocos() const { return FAreaBlocos; }
    const QString& UltimaAssinatura() const { return FUltimaAssinatura; }
    // The tile the keyboard marks (its id; -1: none). While the page has the focus the arrow
    // keys move the mark through the tiles in reading order (scrolling it into view), Space or
    // Enter opens it as a click does, and the focus ring goes round it.
    int BlocoTeclado() const { return FBlocoTeclado; }

protected:
    void paintEvent(QPaintEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void focusInEvent(QFocusEvent* evento) override;
    void focusOutEvent(QFocusEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    void leaveEvent(QEvent* evento) override;
    void wheelEvent(QWheelEvent* evento) override;

private:
    void AoTempo();
    // The tiles as laid out now, in reading order.
    std::vector<TBlocoInicio> BlocosEmLeitura(TLayoutInicio& l) const;
    void MarcarBlocoTeclado(int id);
    void AtualizarAreaTeclado();
    void DesenharMarca(QPainter& p, int larguraMarca, int altura);
    void DesenharBloco(QPainter& p, const TLayoutInicio& l, const TBlocoInicio& b, bool hover);
    void DesenharBlocoCompacto(QPainter& p, const TLayoutInicio& l, const TBlocoInicio& b,
                               bool hover);

    QPointer<TBarraLateral> FMenu;
    QString FNomeEmpresa;
    std::vector<TRetangulo> FRetangulosBlocos;
    std::vector<int> FIdsBlocos;
    int FBlocoSobMouse = -1;
    int FRolagem = 0;
    int FRolagemLimite = 0;
    TRetangulo FAreaBlocos;
    QString FUltimaAssinatura;
    QTimer* FRelogio = nullptr;
    bool FAguardandoMenu = false;
    QTimer* FLimiteEspera = nullptr;
    int FBlocoTeclado = -1;
};

}  // namespace ov
