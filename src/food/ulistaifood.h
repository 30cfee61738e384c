#pragma once

// The iFood menu as a hand-drawn, vertically scrolling list: one card per category with its
// items, and the option groups of the items the page opened. It keeps the header of the
// category being scrolled through pinned at the top, draws its own thumb, and hands clicks on
// its active zones to the page. The menu itself stays with the page, read through
// IPaginaListaIfood at every rebuild and paint.

#include "food/uifood.h"
#include "widgets/udesenho.h"
#include "widgets/ulistalinhas.h"

#include <QWidget>

#include <string>
#include <vector>

namespace ov {

// What the list needs of its page.
class IPaginaListaIfood {
public:
    virtual ~IPaginaListaIfood() = default;
    virtual const TCategoriasIf& Categorias() const = 0;
    // The menu may be edited (the last menu reply's "podeEditar").
    virtual bool PodeEditar() const = 0;
    // The search text through MontarChaveBusca; empty when not searching.
    virtual const std::string& ChaveBusca() const = 0;
    // The item's option groups are shown.
    virtual bool ItemAberto(const std::string& idItem) const = 0;
    // Id of the item or option whose change is being sent; empty when none.
    virtual const std::string& IdEmEnvio() const = 0;
    // A click on an active zone of a row.
    virtual void ClicarZona(int linha, int zona) = 0;
    // Scrolling hides the page's in-place price editor.
    virtual void EsconderEditorPreco() {}
};

// One row. Tipo: 0 category header (54), 1 item (62), 2 option group (30), 3 option (32),
// 4 gap before every header but the first (16), 5 note of an empty category (44).
struct TLinhaIf {
    int Tipo = 0;
    int Categoria = 0;
    int Item = -1;
    int Grupo = -1;
    int Opcao = -1;
    int Topo = 0;  // content coordinates
    int Altura = 0;
};

// Where an item row's pieces stand at a list width (an option row uses the same columns).
struct TColunasItemIf {
    int Pilula = -1;  // left of the status pill; -1 when the pill has left
    int Chave = 0;    // left of the switch's hit area (it moves right when the pill has left)
    int NomeDireita = 0;
};

// Where a category header's pieces stand: the name ends at NomeDireita; the pill (-1 when it
// has left) and the item count (empty when it has left) follow it.
struct TCabecalhoCategoriaIf {
    int NomeDireita = 0;
    int Pilula = -1;
    int LarguraPilula = 0;
    TRetangulo Contagem;  // only its left and right
};

// A name as the last paint drew it: its row, its box and whether it ends in "…".
struct TNomePintadoIf {
    int Linha = -1;
    TRetangulo Caixa;
    bool Encurtado = false;
};

// Zones: 1 item price (drawing only), 2 item switch, 3 the item's name (opens its editor), 4 "+
// Item", 5 "Editar categoria", 6 open or close an item's groups, 7 option price, 8 option switch, 9
// pencil. Items, groups, options and the empty note have registered painters; the category
// cards go behind the rows and the pinned header over them. The list finds its zones itself
// (the pinned header comes first) and drags its own thumb.
class TListaIfood : public TListaLinhas {
public:
    explicit TListaIfood(QWidget* pai = nullptr);

    // An item's or category's name is never given less than this while the list has its
    // minimum width; narrower than that the page lets the drawer cover the list's right part.
    static constexpr int kLarguraMinimaNome = 200;
    static constexpr int kLarguraMinima = 440;
    static TColunasItemIf ColunasItem(int largura);
    static TCabecalhoCategoriaIf CabecalhoCategoria(int largura, const TCategoriaIf& cat,
                                                    bool editar);
    // The names of items, options and categories the last paint drew (for the layout tests).
    const std::vector<TNomePintadoIf>& NomesPintados() const { return FNomesPintados; }

    int QuantidadeLinhas() const override { return static_cast<int>(FLinhas.size()); }
    int TopoLinha(int linha) const override { return FLinhas[linha].Topo; }
    int AlturaDaLinha(int linha) const override { return FLinhas[linha].Altura; }
    int TipoLinha(int linha) const override { return FLinhas[linha].Tipo; }
    int AlturaConteudo() const override { return FAlturaTotal; }

    void DefinirPagina(IPaginaListaIfood* pagina) { FPagina = pagina; }

    // After a menu read: computes the items' search keys once, then MontarLinhas.
    void CardapioLido();
    // Rebuilds the rows and AlturaTotal from the page, clamps the scroll offset, repaints.
    void MontarLinhas();
    // Zone 7 of a row, in client coordinates.
    TRetangulo RetanguloPreco(int linha) const;

    const std::vector<TLinhaIf>& Linhas() const { return FLinhas; }
    int AlturaTotal() const { return FAlturaTotal; }

    // Row and zone under a client point (-1 / 0 when none).
    void AcharZona(int x, int y, int& linha, int& zona) const;
    // The zone's rectangle for a row whose screen top is topo; false when the row has no such
    // zone.
    bool RetanguloZona(int linha, int zona, int topo, TRetangulo& r) const;
    // The keyboard reaches the zones a click reaches (see AcharZona), the page acting on them.
    bool TemZonasTeclado() const override { return FPagina != nullptr; }
    std::vector<TZonaLinha> ZonasDaLinha(int linha) const override;
    void AcionarZona(int linha, int zona) override;
    // The pinned header: false when none; else its row and screen top (0 or above).
    bool AcharCabecalhoFixo(int& linha, int& deslocamento) const;
    // The thumb's height and top; false when there is no scrollbar.
    bool Polegar(int& altura, int& topo) const;

protected:
    void PintarFundo(QPainter& p) override;
    void PintarFrente(QPainter& p) override;
    // Scrolling hides the page's in-place price editor.
    void RolagemMudou() override;
    void resizeEvent(QResizeEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void leaveEvent(QEvent* evento) override;
    void wheelEvent(QWheelEvent* evento) override;

private:
    struct TChavesItem {
        std::string Nome, Codigo;
    };

    const TCategoriaIf* CategoriaDe(const TLinhaIf& l) const;
    const TItemIf* ItemDe(const TLinhaIf& l) const;
    const TOpcaoIf* OpcaoDe(const TLinhaIf& l) const;
    bool ChavesValidas() const;
    // The zones a row offers now, in the order a click looks for them.
    std::vector<int> ZonasAtivas(const TLinhaIf& l) const;
    // A switch drawn disabled (its change is being sent) takes no click.
    bool ChaveEmEnvio(int linha, int zona) const;
    void CalcularChaves();
    int PrimeiraLinhaEm(int y) const;  // first row whose bottom is below content y
    void PintarCabecalho(QPainter& p, int linha, int topo);
    void PintarItem(QPainter& p, int linha, int topo);
    void PintarGrupo(QPainter& p, int linha, int topo);
    void PintarOpcao(QPainter& p, int linha, int topo);
    void PintarVazia(QPainter& p, int topo);
    bool Sobre(int linha, int zona) const {
        return LinhaSobMouse() == linha && ZonaSobMouse() == zona;
    }

    IPaginaListaIfood* FPagina = nullptr;
    std::vector<TLinhaIf> FLinhas;
    std::vector<TNomePintadoIf> FNomesPintados;
    std::vector<int> FFimBloco;  // per row: content bottom of its category's last non-gap row
    std::vector<std::vector<TChavesItem>> FChaves;  // per category and item
    int FAlturaTotal = 24;
    bool FArrastando = false;
    int FArrasteY = 0;
    int FArrasteRolagem = 0;
};

}  // namespace ov
