#pragma once

// The drop-down of every page: a pill-shaped box with the chosen text and a blue chevron. A
// click opens a rounded pop-up under the box (above it when the screen ends too soon) holding
// the kit's list with at most eight rows; choosing a row closes it and reports the change.
// The box never takes typed text.

#include "widgets/udesenho.h"
#include "widgets/upainel.h"

#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>

namespace ov {

class TCustomListView;
class TListView;
class TPopupCombo;

// A list of texts that reports every change (the entries of a combo box).
class TListaTextos {
public:
    int Count() const { return static_cast<int>(FTextos.size()); }
    const QString& operator[](int indice) const { return FTextos.at(indice); }
    const QStringList& Textos() const { return FTextos; }
    void Add(const QString& texto);
    void Insert(int indice, const QString& texto);
    void Delete(int indice);
    void Clear();
    // Replaces every entry (one change).
    void Assign(const QStringList& textos);

    std::function<void()> AoMudar;

private:
    void Mudou();
    QStringList FTextos;
};

// Where the pop-up of a combo box goes: its rows, the list's height and the window on the
// screen. canto is the box's top-left corner on the screen; areaTrabalho the work area of
// the screen there. The window is as wide as the box, or as larguraTextos when the entries
// need more (never wider than the work area, and moved left to stay inside it).
struct TGeometriaListaCombo {
    int Linhas = 0;       // visible rows, at most 8
    int AlturaLista = 0;  // rows x 34
    QRect Janela;         // the pop-up window, AlturaLista + 20 high
    bool Acima = false;   // it opens above the box
};
TGeometriaListaCombo CalcularGeometriaListaCombo(int quantidade, const QPoint& canto, int largura,
                                                 int altura, const QRect& areaTrabalho,
                                                 int larguraTextos = 0);

class TComboModerno : public TPainel {
    Q_OBJECT
public:
    explicit TComboModerno(QWidget* pai = nullptr);
    ~TComboModerno() override;

    // The entries; any change keeps ItemIndex within them and repaints.
    TListaTextos Items;

    int ItemIndex() const { return FItemIndex; }
    // Selects an entry from code, limited to -1..count - 1; never fires AoMudar.
    void DefinirIndice(int indice);
    // The chosen text, or empty when nothing is chosen.
    QString ObterTexto() const;

    // The box's fill at rest (white at creation).
    const QColor& CorFundo() const { return FCorFundo; }
    void DefinirCorFundo(const QColor& cor);
    bool EmHover() const { return FEmHover; }

    // Opens the list when closed (and there are entries), closes it when open.
    void AlternarLista();
    void MostrarLista() { AlternarLista(); }
    void FecharLista();
    bool ListaAberta() const { return FPopup != nullptr; }
    // The open pop-up and its list (nullptr while closed).
    QWidget* Popup() const;
    TListView* Lista() const { return FLista; }

    // The user chose a different entry.
    std::function<void(TComboModerno*)> AoMudar;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    // Space, Alt+Down or F4, while it has the keyboard focus, opens the list.
    void keyPressEvent(QKeyEvent* evento) override;
    void enterEvent(QEnterEvent* evento) override;
    void leaveEvent(QEvent* evento) override;

private:
    friend class TPopupCombo;
    void ItensMudaram();
    void AbrirLista();
    void EscolherDaLista();
    void AoTeclaLista(int& tecla);

    int FItemIndex = -1;
    QColor FCorFundo{Qt::white};
    bool FEmHover = false;
    bool FPressionado = false;
    // Time stamp of the press on the box that closed the open list.
    quint64 FCarimboFechamento = 0;
    bool FTemCarimbo = false;
    QPointer<QWidget> FPopup;  // a TPopupCombo
    TListView* FLista = nullptr;
};

}  // namespace ov
