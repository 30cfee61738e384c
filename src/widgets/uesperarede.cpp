#include "widgets/uesperarede.h"

#include "core/uapi.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <utility>
#include <vector>

namespace ov {

namespace uesperarede {

bool EventoDoUsuario(QEvent::Type tipo) {
    switch (tipo) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::NonClientAreaMouseButtonRelease:
        case QEvent::NonClientAreaMouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::InputMethod:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
        case QEvent::DragEnter:
        case QEvent::Drop:
            return true;
        default:
            return false;
    }
}

// Whether closing this window leaves no window of the program on screen that would keep it
// running: no other visible top-level window that ends the program as it closes (the opening
// window does not count, so its close during start-up is the user's close of the program).
// The opening window (the splash screen) stands for the whole start: its own close is the
// program's, also once the main window shows behind it.
bool FechaOPrograma(const QWidget* janela) {
    if (janela->windowType() == Qt::SplashScreen) return true;
    for (const QWidget* w : QApplication::topLevelWidgets()) {
        if (w == janela || w->parentWidget() || !w->isVisible()) continue;
        if (!w->testAttribute(Qt::WA_QuitOnClose)) continue;
        const Qt::WindowType tipo = w->windowType();
        if (tipo == Qt::Popup || tipo == Qt::ToolTip || tipo == Qt::Desktop) continue;
        return false;
    }
    return true;
}

class TEsperaRede final : public QObject, public TEsperaInterface {
public:
    explicit TEsperaRede(QObject* pai) : QObject(pai) {}
    ~TEsperaRede() override { DefinirEsperaInterface(nullptr); }

    bool EsperarAqui() override {
        const QCoreApplication* app = QCoreApplication::instance();
        return app && QThread::currentThread() == app->thread();
    }

    bool Esperando() override { return FLaco != nullptr; }

    // A close already held: the window is going, nothing more of the server is wanted; once
    // the program's close was held, nothing more at all.
    bool Dispensar() override { return !FFechar.empty() || FFecharPrograma; }

    void Esperar(const std::function<bool()>& terminou,
                 const std::function<void()>& parar) override {
        QEventLoop laco;
        FLaco = &laco;
        FTerminou = &terminou;
        FParar = &parar;
        QCoreApplication::instance()->installEventFilter(this);
        struct TFim {
            TEsperaRede& Espera;
            ~TFim() { Espera.Terminar(); }
        } fim{*this};
        // The transfer (or the job) wakes the loop as it ends (Acordar): nothing is polled.
        while (!terminou()) {
            laco.exec();
            // The application is quitting (every loop was told to end): the request goes too.
            if (!terminou()) {
                parar();
                break;
            }
        }
    }

    void Acordar() override {
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (FLaco && (*FTerminou)()) FLaco->quit();
            },
            Qt::QueuedConnection);
    }

    bool FechamentoRetido() const { return !FFechar.empty() || FReenvioPostado; }
    bool FechamentoDoPrograma() const { return FFecharPrograma; }

    void Adiar(QObject* contexto, std::function<void()> fazer) {
        FAdiados.push_back({contexto, std::move(fazer)});
    }

    void AdiarAposFechamentos(QObject* contexto, std::function<void()> fazer) {
        FAposFechamentos.push_back({contexto, std::move(fazer)});
    }

    // The user closed the program before its event loop runs (FecharPrograma).
    void MarcarFechamentoDoPrograma() { FFecharPrograma = true; }

    // A new start of the program's windows (the application object was made again; tests).
    // manterFechamento: a program's close asked before the wait was handed down stays.
    void Reiniciar(bool manterFechamento = false) {
        FFechar.clear();
        FReenvioPostado = false;
        if (!manterFechamento) FFecharPrograma = false;
        FAposFechamentos.clear();
    }

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override {
        if (!FLaco) return false;
        if (EventoDoUsuario(evento->type())) return true;
        // An object released during the wait (by a timer) goes once the wait ended: the code
        // that waits may still belong to it.
        if (evento->type() == QEvent::DeferredDelete) {
            FLiberar.emplace_back(alvo);
            return true;
        }
        if (evento->type() == QEvent::Close && alvo->isWidgetType() &&
            static_cast<QWidget*>(alvo)->isWindow()) {
            auto* janela = static_cast<QWidget*>(alvo);
            evento->ignore();
            bool conhecida = false;
            for (const QPointer<QWidget>& j : FFechar)
                conhecida = conhecida || j == janela;
            if (!conhecida) FFechar.emplace_back(janela);
            // Remembered apart from the window: it may be gone when the close is delivered.
            if (FechaOPrograma(janela)) FFecharPrograma = true;
            (*FParar)();
            return true;
        }
        return false;
    }

private:
    struct TAdiado {
        QPointer<QObject> Contexto;
        std::function<void()> Fazer;
    };

    void Terminar() {
        QCoreApplication::instance()->removeEventFilter(this);
        FLaco = nullptr;
        FTerminou = nullptr;
        FParar = nullptr;
        // The held closes first, then the work that waited; each from the event loop, after
        // the code that sent the request has gone on.
        if (!FFechar.empty() && !FReenvioPostado) {
            FReenvioPostado = true;
            QMetaObject::invokeMethod(
                this, [this] { ReenviarFechamentos(); }, Qt::QueuedConnection);
        }
        for (TAdiado& adiado : FAdiados)
            if (adiado.Contexto) QTimer::singleShot(0, adiado.Contexto, std::move(adiado.Fazer));
        FAdiados.clear();
        // Posted here, the releases wait for the code that sent the request to return.
        std::vector<QPointer<QObject>> liberar;
        liberar.swap(FLiberar);
        for (const QPointer<QObject>& objeto : liberar)
            if (objeto) objeto->deleteLater();
    }

    void ReenviarFechamentos() {
        FReenvioPostado = false;
        std::vector<QPointer<QWidget>> janelas;
        janelas.swap(FFechar);
        for (const QPointer<QWidget>& janela : janelas)
            if (janela && janela->isVisible()) janela->close();
        if (FFecharPrograma) {
            // A window that refused its close (unsaved changes kept) keeps the program.
            bool recusou = false;
            for (const QPointer<QWidget>& janela : janelas)
                recusou = recusou || (janela && janela->isVisible());
            if (recusou)
                FFecharPrograma = false;
            else
                QCoreApplication::quit();
        }
        std::vector<TAdiado> apos;
        apos.swap(FAposFechamentos);
        for (TAdiado& adiado : apos)
            if (adiado.Contexto) QTimer::singleShot(0, adiado.Contexto, std::move(adiado.Fazer));
    }

    QEventLoop* FLaco = nullptr;  // the wait in progress
    const std::function<bool()>* FTerminou = nullptr;
    const std::function<void()>* FParar = nullptr;
    std::vector<QPointer<QWidget>> FFechar;  // closes held, not yet delivered again
    bool FReenvioPostado = false;
    // A held close was the program's (FechaOPrograma): from then on until the program ends,
    // unless its window refused it once delivered.
    bool FFecharPrograma = false;
    std::vector<TAdiado> FAdiados;
    std::vector<TAdiado> FAposFechamentos;
    std::vector<QPointer<QObject>> FLiberar;  // released during the wait
};

// A child of the application object: it goes with it, taking itself out of the HTTP client.
QPointer<TEsperaRede> gEspera;

TEsperaRede* GarantirEspera() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return nullptr;
    if (!gEspera) gEspera = new TEsperaRede(app);
    return gEspera;
}

}  // namespace uesperarede

void LigarEsperaRede() {
    uesperarede::TEsperaRede* espera = uesperarede::GarantirEspera();
    if (!espera) return;
    // The opening window shows before the wait is handed down: its close then is kept.
    espera->Reiniciar(/*manterFechamento=*/true);
    DefinirEsperaInterface(espera);
}

void DesligarEsperaRede() {
    DefinirEsperaInterface(nullptr);
    // What it held belongs to the windows it served; a wait in progress keeps its own.
    if (uesperarede::gEspera && !uesperarede::gEspera->Esperando())
        uesperarede::gEspera->Reiniciar();
}

bool RedeEmEspera() {
    return uesperarede::gEspera && uesperarede::gEspera->Esperando();
}

bool FechamentoRetido() {
    return uesperarede::gEspera && uesperarede::gEspera->FechamentoRetido();
}

bool FechamentoDoPrograma() {
    return uesperarede::gEspera && uesperarede::gEspera->FechamentoDoPrograma();
}

void FecharPrograma() {
    // The event loop runs: it ends, as after the last window's close.
    if (QThread::currentThread()->loopLevel() > 0) {
        QCoreApplication::quit();
        return;
    }
    // The start still runs (no loop yet): nothing more of it goes out or opens.
    if (uesperarede::TEsperaRede* espera = uesperarede::GarantirEspera())
        espera->MarcarFechamentoDoPrograma();
}

bool AdiarParaDepoisDosFechamentos(QObject* contexto, std::function<void()> fazer) {
    if (!FechamentoRetido()) return false;
    uesperarede::gEspera->AdiarAposFechamentos(contexto, std::move(fazer));
    return true;
}

bool AdiarParaDepoisDaEspera(QObject* contexto, std::function<void()> fazer) {
    if (!RedeEmEspera()) return false;
    uesperarede::gEspera->Adiar(contexto, std::move(fazer));
    return true;
}

}  // namespace ov
