#pragma once

#include <QApplication>
#include <QTimer>

#include <functional>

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

    // What happens when support asks for a restart: by default a new copy of the program is
    // started and this one ends.
    std::function<void()> Reiniciar;

private:
    // Until the main window keeps its own status timer, this one starts the device report once
    // a company is signed in and takes remote restart requests.
    void Verificar();
    QTimer FRelogio;
};

// The application object of the program: an exception thrown while an event is handled is
// reported and the program goes on, instead of ending the process.
class TAplicacaoQt : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* destino, QEvent* evento) override;
};

}  // namespace ov
