#pragma once

#include <QApplication>

namespace ov {

class TFormLoginCad;
class TFormPrincipal;

// Moves the user between the sign-in window and the main window: the main window opens after a
// sign-in (or a resumed session, or a demo switch), sign-out returns to the sign-in window, and
// closing the main window ends the program. The main window is built once and reused.
class TAplicacao {
public:
    TAplicacao();
    ~TAplicacao();
    TAplicacao(const TAplicacao&) = delete;
    TAplicacao& operator=(const TAplicacao&) = delete;

    TFormLoginCad* JanelaLogin = nullptr;
    TFormPrincipal* JanelaPrincipal = nullptr;  // empty until the first AbrirPrincipal

    void AbrirPrincipal();
    void Sair();
    void Encerrar();

    // Brings the visible window of this program to the front (a second start asked for it).
    void TrazerParaFrente();
};

// The application object of the program: an exception thrown while an event is handled is
// reported and the program goes on, instead of ending the process.
class TAplicacaoQt : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* destino, QEvent* evento) override;
};

}  // namespace ov
