#pragma once

// The frame of the pages that are one hand-drawn sheet of figures (Estatísticas, Curva ABC):
// the sheet fills the page and scrolls as a whole, its lists and tables drawn on it; the
// page's header (TCabecalhoPagina: title and subtitle) stands on the content and scrolls with
// it; the content is one column centred in the sheet; before the first good load the column
// shows "Carregando…" or the failure with "Tentar de novo" (DesenharCarregandoOuErro); and a
// drawer (TPainelLateral) may open over the sheet's right part.
//
// The frame owns that room: the sheet takes the page's whole height, so what a page draws
// under its header (the ABC page's class A list, the statistics' tables) gets every pixel the
// window leaves and scrolls with the sheet, and the header never takes a fixed band from it.
// A page keeps its own state, loads and drawing; it tells the frame how to load (the four
// virtual calls of TFolhaPagina) and the frame runs the page protocol with them: the first
// show loads on a worker, every later show loads again (not twice on the show that started
// a load), a demo scene waits for the figures and then scrolls to OV_DEMO_ROLAR.

#include "widgets/ufolha.h"
#include "widgets/upagina.h"

#include <QString>

#include <string>

class QLabel;
class QPainter;
class QResizeEvent;
class QWidget;

namespace ov {

class TCabecalhoPagina;
class TPainelLateral;

// The content column of a sheet larguraFolha wide: at most maximo wide with at least 32 px on
// each side; when that leaves it under 520 px, 24 px on each side. Centred.
struct TAreaFolha {
    int Esquerda = 0;
    int Largura = 0;
};
TAreaFolha AreaConteudoFolha(int larguraFolha, int maximo);

// The header of a sheet's page standing on the content and scrolling with it: the title's
// label at (esquerda + recuoTitulo, topo), the subtitle's alturaTitulo below it at esquerda,
// both as wide as the content column (largura) allows and one line of their font high; then
// the header lays its actions out.
void PosicionarCabecalhoFolha(TCabecalhoPagina& cabecalho, int esquerda, int topo, int largura,
                              int alturaTitulo, int recuoTitulo = 0);

class TFolhaPagina : public TFolha {
    Q_OBJECT
public:
    // The header's texts, the content column's widest width and how far the title stands
    // right of the column's edge (room for a mark the page draws before it).
    TFolhaPagina(QWidget* pai, const QString& titulo, const QString& subtitulo, int larguraMaxima,
                 int recuoTitulo = 0);

    // The load, as the page protocol drives it.
    // The sheet holds a good load.
    virtual bool Carregado() const = 0;
    // A load started by CarregarAoFundo has not been taken yet.
    virtual bool CarregandoAoFundo() const = 0;
    // Starts a load on a worker unless one is running; the sheet keeps painting what it has.
    virtual void CarregarAoFundo() = 0;
    // Loads now under the wait cursor: the running load, or a new one, waited for and taken.
    virtual void Carregar() = 0;

    // The content column at a sheet width.
    TAreaFolha Area(int larguraFolha) const { return AreaConteudoFolha(larguraFolha, FMaxima); }

    TCabecalhoPagina* Cabecalho() const { return FCabecalho; }
    QLabel* RotuloTitulo() const { return FRotuloTitulo; }
    QLabel* RotuloSubtitulo() const { return FRotuloSubtitulo; }

    // The drawer over the sheet's right part (null for a page without one).
    TPainelLateral* Gaveta() const { return FGaveta; }
    // Closes the drawer; true when it was open.
    bool FecharPainel();
    // After a size change: the sheet laid out again and the open drawer docked again.
    void Reajustar();

    // Where the title stands, and the room the header takes at the top of the content.
    static constexpr int kTopoTitulo = 24;
    static constexpr int kAlturaTitulo = 38;
    static constexpr int kAlturaCabecalho = 80;

protected:
    // Makes the drawer (once), largura wide.
    TPainelLateral* CriarGaveta(int largura);
    // The header's room at the top of a content column starting at esquerda: its labels are
    // placed there (and follow the scroll); the content goes on from the y returned.
    int ReservarCabecalho(int esquerda);
    // Before the first good load: "Carregando…", or erro with "Tentar de novo" (click target
    // idTentar), in the column from y; true when it drew that, with the sheet's height in
    // altura.
    bool DesenharAntesDaCarga(QPainter& p, const TAreaFolha& area, int y, const std::string& erro,
                              int idTentar, int& altura);
    // Keeps the header on the content; a page that places more controls over the sheet calls
    // it first.
    void AoMudarRolagem() override;

private:
    int FMaxima;
    int FRecuoTitulo;
    int FEsquerdaTitulo = 0;
    QLabel* FRotuloTitulo = nullptr;
    QLabel* FRotuloSubtitulo = nullptr;
    TCabecalhoPagina* FCabecalho = nullptr;
    TPainelLateral* FGaveta = nullptr;
};

// The page the main window hosts: the sheet filling it, under the page protocol.
class TPaginaFolha : public TPagina {
    Q_OBJECT
public:
    TPaginaFolha(QWidget* pai, const QString& titulo);

    TFolhaPagina* FolhaPagina() const { return FFolhaPagina; }

    void Ativar() override;
    void Recarregar() override;
    bool FecharPainel() override;
    void Reajustar() override;
    // A scene is a still picture: the figures, not the load on its way; then the page's own
    // part (MontarCena) and the scroll the demo asks for.
    void MostrarCenaDemo(int cena) override;

protected:
    // The sheet the page is made of, a child of the page; called once by the constructor of
    // the page that made it.
    void Hospedar(TFolhaPagina* folha);
    // The page's own part of a demo scene, once the figures are in.
    virtual void MontarCena() {}
    void resizeEvent(QResizeEvent* evento) override;

private:
    TFolhaPagina* FFolhaPagina = nullptr;
    bool FAcabouDeCarregar = false;  // Ativar started a load: the reload right after it is skipped
};

}  // namespace ov
