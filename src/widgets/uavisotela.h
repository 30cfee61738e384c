#pragma once

// A one-line notice on a white rounded strip: a green check for success or a red "!" for an
// error, then the text. Success notices hide by themselves after 7 seconds; errors stay until
// replaced. The product page keeps one in its form; the main window keeps one floating over
// the other pages, so a notice is never left in a strip the user cannot see.

#include <QString>
#include <QWidget>

class QTimer;

namespace ov {

inline constexpr int kPrazoAvisoTela = 7000;
inline constexpr int kAlturaAvisoTela = 48;

class TAvisoTela : public QWidget {
    Q_OBJECT
public:
    explicit TAvisoTela(QWidget* pai = nullptr);

    // An empty text hides the strip. Shows it in front of its siblings.
    void Mostrar(const QString& texto, bool erro);
    // The same for a notice that hides after prazoMs, success or error (the demo's long one).
    void Mostrar(const QString& texto, bool erro, int prazoMs);
    // Milliseconds after which the shown notice hides itself; 0 when it stays.
    int Prazo() const;
    const QString& Texto() const { return FTexto; }
    bool Erro() const { return FErro; }
    // The width that holds the text: text width + 68, at least 320.
    int LarguraIdeal() const;

    // How long a notice stays (ms) by its kind; 0 keeps it until replaced.
    int PrazoSucesso = kPrazoAvisoTela;
    int PrazoErro = 0;
    const QTimer* Timer() const { return FTimer; }

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    QString FTexto;
    bool FErro = false;
    QTimer* FTimer = nullptr;
};

}  // namespace ov
