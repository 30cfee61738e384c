#pragma once

// The card that tells the user a new version has been downloaded and is ready. It offers to
// update at once and closes by itself after 30 seconds, with a visible countdown and a bar
// that empties. It lives as a hidden child of the main window, centred on it.

#include "widgets/udesenho.h"

#include <QColor>
#include <QPoint>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>

class QTimer;

namespace ov {

inline constexpr int kLarguraPopAtualiza = 524;
inline constexpr int kAlturaPopAtualiza = 324;
// How long the card stays up, and how often it refreshes its countdown.
inline constexpr std::int64_t kPrazoPopAtualiza = 30000;
inline constexpr int kIntervaloPopAtualiza = 250;

// The two buttons, in control coordinates.
inline constexpr TRetangulo kBotaoFecharPop{460, 22, 498, 60};
inline constexpr TRetangulo kBotaoAtualizarPop{152, 232, 372, 276};

// Zones of the card: 0 nothing, 1 the update button, 2 the close button. Empty rectangles
// (before the first paint) hold no point.
int ZonaPopAtualiza(const QPoint& ponto, const TRetangulo& atualizar, const TRetangulo& fechar);

// The seconds the countdown shows for restante milliseconds left: rounded up, never below 0.
int SegundosRestantes(std::int64_t restante);
// The part of the 30 seconds that is left, 0..1.
double FracaoRestante(std::int64_t restante);
// "Fecha sozinho em " + seconds + " s".
QString TextoContagem(std::int64_t restante);

namespace upopatualiza {

// A colour for the hover state: each channel times 0.85, truncated.
QColor EscurecerCor(const QColor& cor);

}  // namespace upopatualiza

class TPopAtualiza : public QWidget {
    Q_OBJECT
public:
    explicit TPopAtualiza(QWidget* pai = nullptr);

    // Shows the card for a downloaded version for 30 seconds (restarting them when already
    // shown), centred on the parent and in front of its siblings.
    void Mostrar(const QString& versao);
    void Esconder();
    void Centralizar();

    // Milliseconds of a steady clock; replaceable so the countdown can be driven by hand.
    std::function<std::int64_t()> Agora;

    // "Atualizar agora" was clicked; the card is already hidden.
    std::function<void(TPopAtualiza*)> AoAtualizar;

    const QString& Versao() const { return FVersao; }
    // Tick at which the card closes itself; 0 while hidden.
    std::int64_t Prazo() const { return FPrazo; }
    std::int64_t Restante() const;
    QString TextoContagemAtual() const { return TextoContagem(Restante()); }
    int ZonaEm(const QPoint& ponto) const;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    void leaveEvent(QEvent* evento) override;

private:
    void AoTimer();

    QString FVersao;
    std::int64_t FPrazo = 0;
    QTimer* FTimer = nullptr;
    TRetangulo FFechar;
    TRetangulo FAtualizar;
    QPoint FPonto{-1, -1};
};

}  // namespace ov
