#pragma once

// The on/off switch of the pages: a bold title, an optional grey second line and a rounded
// switch at the right (or at the left). It paints its background in its parent's colour.

#include <QString>
#include <QWidget>

#include <functional>

namespace ov {

class TInterruptor : public QWidget {
    Q_OBJECT
public:
    explicit TInterruptor(QWidget* pai = nullptr);

    bool Ligado() const { return FLigado; }
    // Stores a changed value and repaints; fires nothing.
    void DefinirLigado(bool valor);

    // A disabled switch is drawn grey and does not toggle; it still reports the click.
    bool Habilitado() const { return FHabilitado; }
    void DefinirHabilitado(bool valor);

    // The pointer is over the control.
    bool Realce() const { return FRealce; }

    const QString& TextoTitulo() const { return FTitulo; }
    void DefinirTitulo(const QString& texto);
    // Second line; when empty the title is centred vertically.
    const QString& TextoDica() const { return FDica; }
    void DefinirDica(const QString& texto);

    // The switch at the left edge, the title from x = 46.
    bool ChaveAEsquerda() const { return FChaveAEsquerda; }
    void DefinirChaveAEsquerda(bool valor);

    // The ordinary click, reported before the switch toggles (also when disabled).
    std::function<void(TInterruptor*)> AoClicar;
    // A click changed Ligado.
    std::function<void(TInterruptor*)> AoMudarChave;

    // What a click does: reports it, then toggles when enabled.
    void Click();

    // Where the 36 x 20 switch sits in the control.
    QRect RetanguloChave() const;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    // Space, while it has the keyboard focus, is a click.
    void keyPressEvent(QKeyEvent* evento) override;
    void enterEvent(QEnterEvent* evento) override;
    void leaveEvent(QEvent* evento) override;

private:
    bool FLigado = false;
    bool FHabilitado = true;
    bool FRealce = false;
    QString FTitulo;
    QString FDica;
    bool FChaveAEsquerda = false;
    bool FPressionado = false;
};

}  // namespace ov
