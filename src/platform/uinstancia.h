#pragma once

// One running copy of the program per user. The first copy keeps a local server (a Unix
// socket named after "OrvalisEscritorioUnicaInstancia" and the user id) for the life of the
// process; a later start finds it, asks it to come forward and ends.
//
// How the program wires it (main(), on the user-interface thread, only when started without
// parameters):
//
//   QApplication app(argc, argv);  // first: the server needs the thread's event loop
//   std::string erro;
//   if (!ov::GarantirInstanciaUnica(&erro)) return 0;  // erro empty: another copy runs
//   ...
//   // once the main window exists:
//   ov::DefinirAoChamarInstancia([] {
//       // the visible top-level window titled "Orvalis", if any: showNormal() when
//       // minimised, else show(); then raise() and activateWindow(). None: nothing.
//   });
//
// The server accepts and reads its requests through the Qt event loop of the thread that
// called GarantirInstanciaUnica, so the hook runs on that (user-interface) thread. A request
// that arrives before the hook is set is kept and delivered when the hook is set. Bringing
// the window forward is the window's business: nothing here knows about widgets.

#include <chrono>
#include <functional>
#include <memory>
#include <string>

class QLocalServer;

namespace ov {

// The server's full socket path: $XDG_RUNTIME_DIR (the user's private run-time folder) when it
// is set, else the program's private temporary folder (ObterPastaTemporaria: "orvalis-<uid>",
// mode 0700, this user's own), plus "OrvalisEscritorioUnicaInstancia-" and the user id. When
// another user planted something at that folder's name (a link, a file, a folder of theirs),
// "Orvalis/execucao" in the user's own cache folder instead ($XDG_CACHE_HOME, ~/.cache), so
// nobody else can keep the program from starting. Never a name in a folder other users can
// write to: empty, with the Portuguese reason in erro, when neither can be used.
std::string NomeServidorInstancia(std::string* erro = nullptr);

// The first copy's side: listens while it exists; the socket file goes with it.
class TServidorInstancia {
public:
    ~TServidorInstancia();
    TServidorInstancia(const TServidorInstancia&) = delete;
    TServidorInstancia& operator=(const TServidorInstancia&) = delete;

    const std::string& Nome() const { return FNome; }
    // The hook called when a later start asks this copy to come forward; a request received
    // while no hook was set is delivered at once.
    void DefinirAoChamar(std::function<void()> aoChamar);
    // A request came while no hook was set and waits for one.
    bool ChamadoPendente() const { return FPendente; }

private:
    friend struct TInstanciaInterna;
    TServidorInstancia() = default;
    void Chamado();

    std::string FNome;
    QLocalServer* FServidor = nullptr;
    std::function<void()> FAoChamar;
    bool FPendente = false;
};

enum class TEstadoInstancia {
    Unica,        // this is the only copy: the server is ours
    OutraAberta,  // another copy of this user runs (it was asked to come forward)
    Erro,         // the guard itself failed (folder missing, foreign file at the name, ...)
};

struct TResultadoInstancia {
    TEstadoInstancia Estado = TEstadoInstancia::Erro;
    std::string Erro;                              // Portuguese, when Estado is Erro
    std::unique_ptr<TServidorInstancia> Servidor;  // when Estado is Unica
};

struct TOpcoesInstancia {
    std::string Nome;  // empty: NomeServidorInstancia()
    // A copy that is still closing (an update relaunching the program) gets about five
    // seconds to go before the new start gives up.
    int Tentativas = 20;
    std::chrono::milliseconds Intervalo{250};
    // How to wait between tries; empty: sleep the thread.
    std::function<void(std::chrono::milliseconds)> Esperar;
};

// Tries up to Tentativas times to become the only copy. A socket file left by a copy that
// crashed (nobody answers on it, and it is this user's socket) is removed and the name taken
// at once; a live copy is never displaced. After the last try, when another copy still runs,
// it is asked to come forward (TrazerInstanciaAnterior). Needs a QCoreApplication.
TResultadoInstancia AbrirInstanciaUnica(const TOpcoesInstancia& opcoes = {});

// Asks the copy listening at nome to come forward. False when nobody could be told.
bool TrazerInstanciaAnterior(const std::string& nome);

// The program's guard: true when this is the only copy; the server then lives as long as the
// application object. False when another copy runs (it was asked to come forward) and also
// when the guard could not be set up, which counts as another copy running; erro then holds
// the reason, and is empty for a plain second start.
bool GarantirInstanciaUnica(std::string* erro = nullptr);
bool GarantirInstanciaUnica(const TOpcoesInstancia& opcoes, std::string* erro = nullptr);

// Sets the hook of the program's own server (see the top of this file). No effect before a
// successful GarantirInstanciaUnica.
void DefinirAoChamarInstancia(std::function<void()> aoChamar);
// The program's own server holds a request that came before its hook.
bool ChamadoPendenteInstancia();

}  // namespace ov
