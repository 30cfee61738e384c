#pragma once

// The controls the product page and its form are built from: the form's field, push button,
// help text, combo and check box, the header's sheet buttons and the handlers' timers, and
// the guard that sets a flag for a moment.

#include <QString>
#include <QStringList>

#include <functional>

class QColor;
class QLabel;
class QLineEdit;
class QObject;
class QTimer;
class QWidget;

namespace ov {

class TBotaoEstoque;
class TBotaoHover;
class TCheckBox;
class TComboModerno;
class TListView;
class TPainel;

// A field: a 38-high rounded frame with the edit inside, a focus ring; numbers right-aligned.
QLineEdit* CriarCampoFicha(QWidget* pai, int esquerda, int topo, int largura, bool numerico);
// A rounded push button that shows its caption as given (no icon, no shortening).
TBotaoHover* CriarBotaoFicha(QWidget* pai, int esquerda, int topo, int largura, int altura,
                             const QString& legenda, const QColor& fundo, const QColor& corFonte,
                             std::function<void(TPainel*)> aoClicar);
// A field's frame gets a new left and width (at least 40); its edit follows.
void AjustarLarguraCampo(QLineEdit* campo, int esquerda, int largura);
// A plain-text help line, top-left aligned.
QLabel* CriarTextoAjuda(QWidget* pai, int x, int y, int l, int a, const QString& texto, int tamanho,
                        const QColor& cor);
// A 38-high combo with its items.
TComboModerno* CriarComboFicha(QWidget* pai, int x, int y, int l, const QStringList& itens);
// A 24-high check box with a 15-pixel caption.
TCheckBox* CriarMarcaFicha(QWidget* pai, int x, int y, int l, const QString& texto);
// A header button with its caption and icon.
TBotaoEstoque* CriarBotaoCabecalho(QWidget* pai, const QString& legenda, int icone,
                                   std::function<void()> aoClicar);
// A sheet's list in a white rounded box, its texts kMargemCaixaLista inside the box's edges
// (the list's own cells add 8 px); the box is `caixa`, the list its child.
inline constexpr int kMargemCaixaLista = 8;
TListView* CriarListaEmCaixa(QWidget* pai, TPainel*& caixa);
// The box at (x, y), `largura` wide and as tall as the list's rows, up to `maxima` (whole
// rows): the room under it stays the sheet's. Returns the box's height.
int DisporListaEmCaixa(TPainel* caixa, TListView* lista, int x, int y, int largura, int maxima);
// A stopped timer of the given interval.
QTimer* CriarTimerProdutos(QObject* dono, int intervalo);

// Sets a flag for the lifetime of the guard and puts its former value back.
class TGuardaFlag {
public:
    explicit TGuardaFlag(bool& flag) : FFlag(flag), FAntes(flag) { FFlag = true; }
    ~TGuardaFlag() { FFlag = FAntes; }
    TGuardaFlag(const TGuardaFlag&) = delete;
    TGuardaFlag& operator=(const TGuardaFlag&) = delete;

private:
    bool& FFlag;
    bool FAntes;
};

}  // namespace ov
