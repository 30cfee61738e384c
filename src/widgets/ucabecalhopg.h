#pragma once

// The page header: a title (with its subtitle) at the left and a row of action controls at the
// right. Like the period bar it is a layout object: the page creates its controls on its header
// panel and hands them over; the header only places them.
//
// The actions stand right-aligned on the title's row. When the width runs short they give way
// in a fixed order, so that nothing ever covers the title or its subtitle:
//   1. the buttons that have one take their compact form (the caption's icon alone);
//   2. the actions move to a second row below the title, full size again when they fit there.
// The page asks which form was taken (Forma) to make room for a second row. A page that may
// be narrower than its compact actions asks for more rows (QuebrarLinhas) and makes room down
// to FundoAcoes.

#include <QObject>
#include <QRect>
#include <QStringList>

#include <functional>
#include <vector>

class QLabel;
class QWidget;

namespace ov {

// One control of the actions row, listed left to right.
struct TAcaoCabecalho {
    QWidget* Controle = nullptr;
    int Largura = 0;
    // The width of its compact form; 0 when it has none. A TBotaoHover takes its icon-only form
    // unless DefinirCompacto says otherwise.
    int LarguraCompacta = 0;
    std::function<void(bool compacto)> DefinirCompacto;
    // Room to the next control at its right.
    int Espaco = 12;
    // Offset from the row's top (a caption beside a field sits lower than the field).
    int DeslocamentoY = 0;
    // Its height; 0 keeps the control's own.
    int Altura = 0;
    // Keeps to the next action when the actions wrap onto rows (a caption and its field).
    bool ComAProxima = false;
};

enum class TFormaCabecalho { Inteira, Compacta, SegundaLinha };

class TCabecalhoPagina : public QObject {
    Q_OBJECT
public:
    // The title and the subtitle (may be null) stay where the page put them; what they show
    // is protected from the actions.
    TCabecalhoPagina(QObject* dono, QLabel* titulo, QLabel* subtitulo = nullptr);

    // Where the actions row stands (its top and height) and where a second row would.
    int TopoAcoes = 20;
    int AlturaAcoes = 38;
    int TopoSegundaLinha = 0;
    // Least room between the title's (or subtitle's) text and the first action.
    int EspacoTitulo = 24;
    // When even the compact actions are wider than the second row, they wrap onto further
    // rows below it, in order, each row right-aligned and EspacoLinhas below the one above,
    // rather than reach left of esquerda. Off by default: the page makes room for them.
    bool QuebrarLinhas = false;
    int EspacoLinhas = 8;

    // A control that goes with the title (a platform switch, a badge): the actions keep off
    // it as they keep off the title.
    void ProtegerControle(QWidget* controle);

    // Actions whose control is hidden take no room.
    void AdicionarAcao(const TAcaoCabecalho& acao);
    // A TBotaoHover with an icon for its caption gets its icon-only form as compact form.
    void AdicionarBotao(QWidget* botao, int largura, int espaco = 12);

    // Places the actions so that the last one ends at direita; esquerda is where a second row
    // starts. Returns the form taken.
    TFormaCabecalho Dispor(int esquerda, int direita);
    TFormaCabecalho Forma() const { return FForma; }
    // Where the row of actions begins after Dispor.
    int InicioAcoes() const { return FInicioAcoes; }
    // The bottom of the last row of actions after Dispor.
    int FundoAcoes() const { return FFundoAcoes; }

    // Where the title's and subtitle's texts end on the actions row (the actions must start
    // right of it); esquerda when neither shares that row.
    int FimDoTitulo(int topo, int altura) const;

    // Texts of the header that do not fit in their boxes, and any action that covers the
    // title or the subtitle, for layout checks.
    QStringList TextosCortados() const;
    bool TituloCoberto() const;
    QLabel* Titulo() const { return FTitulo; }
    QLabel* Subtitulo() const { return FSubtitulo; }

private:
    int LarguraAcoes(bool compacta) const;
    void Posicionar(int direita, int topo, bool compacta);
    void PosicionarEmLinhas(int esquerda, int direita);

    std::vector<QRect> AreasProtegidas() const;

    QLabel* FTitulo = nullptr;
    QLabel* FSubtitulo = nullptr;
    std::vector<QWidget*> FProtegidos;
    std::vector<TAcaoCabecalho> FAcoes;
    TFormaCabecalho FForma = TFormaCabecalho::Inteira;
    int FInicioAcoes = 0;
    int FFundoAcoes = 0;
};

}  // namespace ov
