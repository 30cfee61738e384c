#pragma once

// The period bar and the summary-card strip that the pages with a period share (sales, cash,
// the note radar, the consolidated view, quotes, accounts payable).
//
// Both are layout objects in the manner of TCampoData: they create their controls on the
// parent they are given (the page's header panel) and place them there, so a page keeps one
// header panel and its own controls beside them. At the width a page is drawn for they give the
// figures the pages always had; narrower they give way in a fixed order: the preset pills
// shrink to their caption and then wrap onto more rows (the dates, too, take rows of their own
// where they must), the cards share what width there is, and only then is a caption shortened
// (with "…"), never a value.
//
// The bar owns its parts: a page and its tests reach the pills, the fields and "Buscar" through the
// bar's accessors (Pilula, CampoDe, EdicaoDe, BotaoBuscar), never through copies kept in the page,
// which would go on pointing at controls the bar moves, hides or shortens. A page hooks its period
// to the bar with LigarBarraPeriodo and puts the row of dates among its header's actions
// (AdicionarDatasAoCabecalho); when the header takes its second row, the pills and the cards move
// down by it (DefinirTopos, TFaixaCartoes::DefinirTopo).

#include "widgets/udesenho.h"
#include "widgets/upaleta.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QLabel;
class QLineEdit;
class QWidget;

namespace ov {

class TBotaoHover;
class TCabecalhoPagina;
class TCampoData;
class TPainel;
class TBarraPeriodo;

// True when the label shows its whole text in its box (one line, its font).
bool TextoCabeNoRotulo(const QLabel* rotulo);

// How a page with a period hooks up its bar: a pill sets periodo to its index, "Buscar" (Enter,
// a picked day) to digitado; either then calls carregar.
void LigarBarraPeriodo(TBarraPeriodo& barra, int& periodo, int digitado,
                       std::function<void()> carregar);

struct TOpcoesBarraPeriodo {
    QStringList Pilulas = {QStringLiteral("Hoje"), QStringLiteral("Ontem"),
                           QStringLiteral("7 dias"), QStringLiteral("30 dias")};
    int EsquerdaPilulas = 32;
    int TopoPilulas = 74;
    int LarguraPilula = 90;
    int AlturaPilula = 34;
    int EspacoPilulas = 8;
    // The row "De [field] até [field] Buscar".
    int TopoDatas = 20;
    // True: the calendar field (TCampoData, 150 wide); false: a masked edit (CriarCampo).
    bool Calendario = true;
    int LarguraCampo = 150;
    int EspacoBuscar = 12;
    int FonteBuscar = 15;
    bool BuscarNegrito = true;
};

class TBarraPeriodo : public QObject {
    Q_OBJECT
public:
    TBarraPeriodo(QObject* dono, QWidget* pai, const TOpcoesBarraPeriodo& opcoes = {});

    const TOpcoesBarraPeriodo& Opcoes() const { return FOpcoes; }
    int QuantidadePilulas() const { return static_cast<int>(FPilulas.size()); }
    TBotaoHover* Pilula(int indice) const;
    QLabel* RotuloDe() const { return FRotuloDe; }
    QLabel* RotuloAte() const { return FRotuloAte; }
    // The calendar fields; null with masked edits.
    TCampoData* CampoDe() const { return FCampoDe; }
    TCampoData* CampoAte() const { return FCampoAte; }
    QLineEdit* EdicaoDe() const { return FEdicaoDe; }
    QLineEdit* EdicaoAte() const { return FEdicaoAte; }
    // The rounded frames of the two fields.
    QWidget* MolduraDe() const;
    QWidget* MolduraAte() const;
    TBotaoHover* BotaoBuscar() const { return FBuscar; }

    // A preset pill clicked (its index).
    std::function<void(int)> AoEscolherPilula;
    // "Buscar" clicked, Enter in a field, or a day picked in a calendar.
    std::function<void()> AoBuscar;

    // The chosen pill blue with white text, the others pale with blue text; an index out of
    // range marks none (typed dates).
    void MarcarPilula(int indice);

    // Width of the row of dates, from "De" to the end of "Buscar".
    int LarguraDatas() const;
    // Where the pills end at their full width.
    int FimPilulas() const;
    // Places the row of dates with "De" at x and the pills between their left and
    // direitaPilulas (the part of the page a drawer leaves). When the dates share the pills'
    // height the pills also end 24 px before them. Short of room the pills first shrink (down
    // to their widest caption), then wrap onto more rows below the first (EspacoPilulas
    // apart); a caption is shortened only when one pill alone is wider than its row, and the
    // dates then start after the pills.
    void Dispor(int xDatas, int direitaPilulas = kSemLimite);
    // For a bar whose dates share the pills' row: the dates end at direita when that leaves
    // the pills room for two a row beside them (as Dispor); otherwise the dates take a row of
    // their own from TopoDatas, right-aligned and wrapping onto more rows when even that is
    // too narrow ("De" and "até" keep to their fields), and the pills go on the rows below.
    // Everything stays between esquerda and direita.
    void DisporEmLinhas(int esquerda, int direita);
    int XDatas() const { return FXDatas; }
    // The width each pill got from the last Dispor.
    int LarguraPilulas() const { return FLarguraPilulas; }
    // How many rows the pills took, and the bottom of the bar's last row (pills or dates).
    int LinhasPilulas() const { return FLinhasPilulas; }
    int FundoPilulas() const;
    int FundoBarra() const;

    static constexpr int kSemLimite = 1 << 20;

    // Moves the pills' row and the row of dates (a page whose header puts the dates on a
    // second row moves its pills below them); the next Dispor places them there.
    void DefinirTopos(int topoPilulas, int topoDatas);

    // Adds the row of dates ("De" to "Buscar") to a page header as its actions, in the spacing
    // Dispor gives them; a page may add its own actions after them (10 px after "Buscar").
    void AdicionarDatasAoCabecalho(TCabecalhoPagina& cabecalho) const;

    // Shows or hides the row of dates ("De" to "Buscar"); a page header skips hidden actions.
    // While they are hidden the period line (RotuloPeriodo) stands for them.
    void MostrarDatas(bool mostrar);
    bool DatasVisiveis() const { return FDatasVisiveis; }

    // One read-only line that says the period the two fields hold ("16/12/2026",
    // "01/12 a 15/12/2026"), in the subtitle's look: while the row of dates is hidden it shows
    // instead, so the user still reads which period the list is of. Created by the first call,
    // for a page whose header does not say the period already; the page places it (its width
    // is its text's), and the bar shows it exactly while the dates are hidden.
    QLabel* RotuloPeriodo();
    // The text of that line for the fields as they are.
    QString TextoDatas() const;

    // Rounds the pills, the fields and "Buscar" at half their height.
    void AplicarRaios();

    // Texts of the bar that do not fit in their boxes (shortened or cut), for layout checks.
    QStringList TextosCortados() const;

private:
    // The controls of the row of dates, left to right, in the spacing they keep.
    struct TPecaDatas {
        QWidget* Controle;
        int Largura, Espaco, DeslocamentoY, Altura;
        bool ComAProxima;  // a caption: on the row of its field
    };
    std::vector<TPecaDatas> PecasDatas() const;
    int LarguraMinimaPilula(int indice) const;
    int LarguraMinimaPilulas() const;
    // Places the pills from the left edge up to direita (rows from TopoPilulas down) and
    // returns where the first row ends.
    int DisporPilulas(int direita, int topo);
    void PosicionarCampos();

    TOpcoesBarraPeriodo FOpcoes;
    std::vector<TBotaoHover*> FPilulas;
    QLabel* FRotuloDe = nullptr;
    QLabel* FRotuloAte = nullptr;
    TCampoData* FCampoDe = nullptr;
    TCampoData* FCampoAte = nullptr;
    QLineEdit* FEdicaoDe = nullptr;
    QLineEdit* FEdicaoAte = nullptr;
    TBotaoHover* FBuscar = nullptr;
    QLabel* FRotuloPeriodo = nullptr;
    void AtualizarRotuloPeriodo();
    // The rows of dates of DisporEmLinhas.
    TCabecalhoPagina* FLinhasDatas = nullptr;
    int FXDatas = 0;
    int FLarguraPilulas = 0;
    int FLinhasPilulas = 1;
    int FTopoPilulas = 0;
    int FFundoDatas = 0;
    bool FDatasVisiveis = true;
};

struct TOpcoesFaixaCartoes {
    int Topo = 118;
    int Altura = 84;
    int Espaco = 16;
    int FonteLegenda = 13;
    bool LegendaNegrito = true;
    QColor CorLegenda = CorRGB(paleta::TextoLegenda);
    int AlturaLegenda = 20;
    // The value's font goes down from the largest by 2 px while the text is too wide; below
    // the smallest step it takes the floor size.
    int FonteValorMaior = 32;
    int FonteValorMenor = 16;
    int FonteValorPiso = 14;
    int Raio = 14;
    // The strip folded into one summary line (DisporResumo): its height and font.
    int AlturaResumo = 26;
    int FonteResumo = 15;
};

// The font height of a card value of that text in a box of that width: the largest step that
// fits (with 4 px to spare), else the floor size.
int TamanhoValorCartao(const QString& texto, int largura, const TOpcoesFaixaCartoes& opcoes = {});

// A row of summary cards: each a pale rounded card with a caption above a large bold value. On a
// page too short for them the cards fold into one line of text ("Vendas: 12 · Ticket médio:
// R$ 9,50 · ..."), which says the same in a fraction of the height (DisporResumo).
class TFaixaCartoes : public QObject {
    Q_OBJECT
public:
    TFaixaCartoes(QObject* dono, QWidget* pai, const QStringList& legendas,
                  const TOpcoesFaixaCartoes& opcoes = {});

    int Quantidade() const { return static_cast<int>(FCartoes.size()); }
    TPainel* Cartao(int indice) const;
    QLabel* Legenda(int indice) const;
    QLabel* Valor(int indice) const;
    // The caption as given, whatever the width made of it.
    QString TextoLegenda(int indice) const;

    // Shows a value and fits its font to the card.
    void DefinirValor(int indice, const QString& texto);
    // Changes a caption (shortened like the others when the card is too narrow).
    void DefinirLegenda(int indice, const QString& texto);
    // Moves the strip to another top; the next Dispor places it there.
    void DefinirTopo(int topo) { FOpcoes.Topo = topo; }
    int Topo() const { return FOpcoes.Topo; }
    const TOpcoesFaixaCartoes& Opcoes() const { return FOpcoes; }
    // The cards share the width from x = esquerda: equal widths, the last one takes what the
    // division leaves. Shows the cards and hides the summary line.
    void Dispor(int esquerda, int largura);
    // Folds the strip: the cards hide and the summary stands at the strip's top, from esquerda
    // and largura wide: one line, or a line per card's part where one line is too narrow
    // (each shortened with "…" only when even its own line is).
    void DisporResumo(int esquerda, int largura);
    bool Dobrada() const { return FDobrada; }
    // The summary's height at that width.
    int AlturaResumo(int largura) const;
    // The strip's height as laid out: the cards', or the summary's when folded.
    int AlturaAtual() const;
    // A card's value too wide for its card even at the floor size, or its caption shortened.
    bool ValoresCortados() const;
    // The summary line (created with the strip, hidden until it folds) and its whole text.
    QLabel* Resumo() const { return FResumo; }
    QString TextoResumo() const;
    // Fits every value's font to its card.
    void AjustarValores();
    void AplicarRaios();

    // Texts of the strip that do not fit in their boxes, for layout checks.
    QStringList TextosCortados() const;

private:
    void AjustarLegenda(int indice);
    void AjustarResumo();
    QStringList PartesResumo() const;
    QStringList LinhasResumo(int largura) const;

    TOpcoesFaixaCartoes FOpcoes;
    QLabel* FResumo = nullptr;
    bool FDobrada = false;
    bool FResumoCortado = false;
    std::vector<TPainel*> FCartoes;
    std::vector<QLabel*> FLegendas;
    std::vector<QLabel*> FValores;
    // Each value's last fitting: its text, its width, the face the kit gave and the font set.
    struct TValorAjustado {
        QString Texto;
        int Largura = -1;
        QFont Kit;
        QFont Fonte;
    };
    std::vector<TValorAjustado> FAjustados;
    QStringList FTextosLegenda;
};

}  // namespace ov
