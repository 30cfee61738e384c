#pragma once

// The settings page ("Configurar"): what the shop configures from this computer, in the cards
// the subsystems register (widgets/usecoesconfig.h: the label printer, the shop scale, the link
// to iFood, the fiscal certificate and CSC, the card machines of the registers), laid out in
// their order in one or two columns. Every change is stored at once; there is no save button.
//
// The cards flow in one or two columns from the title's left edge, each under the column that ends
// highest (OrganizarSecoes), so that a short card beside a tall one leaves no empty block under it
// and the cards' tops still follow their order. A card whose rows end before the common height says
// its own (AlturaSecao); one that changes height (a result card shown or gone) tells the page
// (AvisarAltura), which flows the cards again where the user scrolled to. The page tells each card
// how much of it the box shows (DefinirAlturaVista), so that a note kept at a card's foot rises
// into view on a short window (TopoNoPe).

#include "widgets/upagina.h"
#include "widgets/usecoesconfig.h"

#include <QPoint>

#include <vector>

class QLabel;
class QScrollArea;

namespace ov {

class TBarraRolagem;

// The layout of the page for a scroll box width (pure).
struct TLayoutConfigurar {
    int C = 360;  // section width
    int D = 320;  // full-width rows
    int Colunas = 1;
    std::vector<QPoint> Posicoes;  // of the visible sections, in order
    int AlturaConteudo = 0;        // down to the bottom spacer's end
};
// larguraRolagem: the scroll box's width; barra: the system's vertical scroll bar width;
// alturas: the heights of the visible sections, in order.
TLayoutConfigurar CalcularLayoutConfigurar(int larguraRolagem, int barra,
                                           const std::vector<int>& alturas);
// The flow layout of the visible sections of width w and the given heights: one or two
// columns, each section under the column that ends highest (the left one among equals),
// starting under the page's title (its left edge) unless centring leaves less.
std::vector<QPoint> OrganizarSecoes(int larguraDisponivel, int w, const std::vector<int>& alturas,
                                    int& colunas, int& alturaConteudo);

class TPaginaConfigurar : public TPagina {
    Q_OBJECT
public:
    explicit TPaginaConfigurar(QWidget* pai = nullptr);
    ~TPaginaConfigurar() override;

    void Ativar() override;
    void Reajustar() override;
    // A scene shows one section: the scene's number is the section's order (30 iFood, 50 the
    // card machines), scrolled to the top of the view from then on.
    void MostrarCenaDemo(int cena) override;

    // Controls, for the tests.
    QScrollArea* Rolagem() const { return FRolagem; }
    TBarraRolagem* Barra() const { return FBarra; }
    QLabel* Titulo() const { return FTitulo; }
    // The registered sections in their order (hidden ones too).
    int QtdSecoes() const { return static_cast<int>(FSecoes.size()); }
    QWidget* Secao(int i) const { return FSecoes[static_cast<size_t>(i)]; }
    // The section of a type (nullptr when none is registered).
    template <class T>
    T* SecaoDo() const {
        for (TSecaoConfig* s : FSecoes)
            if (auto* t = dynamic_cast<T*>(s)) return t;
        return nullptr;
    }

private:
    void AplicarRaios();
    // Sizes the cards to their heights and flows the visible ones (OrganizarSecoes).
    void Fluir();
    void AlturaMudou();

    bool FEstilizado = false;
    bool FAtivando = false;  // the sections are reading what they show (Ativar)
    QLabel* FTitulo = nullptr;
    QScrollArea* FRolagem = nullptr;
    TBarraRolagem* FBarra = nullptr;
    QWidget* FConteudo = nullptr;
    std::vector<TSecaoConfig*> FSecoes;
    std::vector<int> FOrdens;  // each section's order, as registered
    int FOrdemCena = 0;        // the section a scene shows; 0: none
};

}  // namespace ov
