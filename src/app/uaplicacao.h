#pragma once

#include "shell/uescolhasjanela.h"

#include <QApplication>

#include <functional>
#include <string>

namespace ov {

struct TChaveDemo;
struct TPlanoInicio;
class TFormLoginCad;
class TFormPrincipal;

// Moves the user between the sign-in window and the main window: the main window opens after a
// sign-in (or a resumed session, or a demo switch), sign-out returns to the sign-in window, and
// closing the main window ends the program. The main window is built once and reused.
//
// It also owns the program's background services: it prepares them when it is built (the
// HTTP client, the queue's per-table hooks, the server clock behind every "today" of the
// widgets); the main window starts the device report, the command poller and the update
// checker as it comes up (AoEntrar, its status timer), and this object stops everything in one
// ordered place, PararServicos, which its destructor runs. Nothing of this is left to static
// destructors or exit handlers.
class TAplicacao {
public:
    TAplicacao();
    ~TAplicacao();
    TAplicacao(const TAplicacao&) = delete;
    TAplicacao& operator=(const TAplicacao&) = delete;

    TFormLoginCad* JanelaLogin = nullptr;
    TFormPrincipal* JanelaPrincipal = nullptr;  // empty until the first AbrirPrincipal

    // After a sign-in (or a resumed session): the main window opens as escolhas say (a
    // sign-in's by default, EscolhasJanela).
    void AbrirPrincipal(const TEscolhasJanela& escolhas = {});
    // A demo switch: the main window opens (on the product page) and shows the switch's scene,
    // or the product form's category list.
    void AbrirDemonstracao(const TChaveDemo& chave);
    void Sair();
    void Encerrar();

    // Brings the visible window of this program to the front (a second start asked for it).
    void TrazerParaFrente();

    // The ordered shutdown of the background services: no new start; every periodic thread
    // asked to stop; transfers in flight aborted and the notifier threads joined; the queue
    // sender stopped and joined; then the periodic threads joined. Safe to call more than once.
    void PararServicos();

    // What happens when the main window restarts the program (a remote restart, or an update
    // that could not be swapped in): by default a new copy of the program is started and this
    // one ends.
    std::function<void()> Reiniciar;

private:
    bool FServicosParados = false;
};

// The program's windows after the start-up guards, as the plan says, up to the end of the event
// loop: the opening, then the main window of the resumed session or the sign-in window, and
// the demo switches' scenes in order. A close of the program on the way (FechamentoDoPrograma)
// ends it there, before the loop. Returns what the program ends with.
int ExecutarJanelas(const TPlanoInicio& plano);

// The single-instance guard of a normal start: true when this start goes on. Otherwise saida
// is what the program ends with: 0 when another copy was brought forward, 1 when the guard
// could not be set up; the reason then goes to the error output and to avisar (main shows it
// in a dialog), so that the user is not left without a window and without a word.
bool PassarGuardaInstancia(int& saida, const std::function<void(const std::string&)>& avisar);

// The application object of the program: an exception thrown while an event is handled is
// reported and the program goes on, instead of ending the process.
class TAplicacaoQt : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* destino, QEvent* evento) override;
};

}  // namespace ov
