#include "widgets/uesperarede.h"

#include "core/uapi.h"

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

class TEsperaRede final : public QObject, public TEsperaInterface {
public:
    explicit TEsperaRede(QObject* pai) : QObject(pai) {}
    ~TEsperaRede() override { DefinirEsperaInterface(nullptr); }

    bool EsperarAqui() override {
        const QCoreApplication* app = QCoreApplication::instance();
        return !FLaco && app && QThread::currentThread() == app->thread();
    }

    // A close already held: the window is going, nothing more of the server is wanted.
    bool Dispensar() override { return !FFechar.empty(); }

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
        // A worker's job that does not wake the wait (a store's load) is looked at now and then.
        QTimer vigia;
        vigia.setInterval(20);
        QObject::connect(&vigia, &QTimer::timeout, &laco, [&] {
            if (terminou()) laco.quit();
        });
        vigia.start();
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

    bool Esperando() const { return FLaco != nullptr; }

    void Adiar(QObject* contexto, std::function<void()> fazer) {
        FAdiados.push_back({contexto, std::move(fazer)});
    }

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override {
        if (!FLaco) return false;
        if (EventoDoUsuario(evento->type())) return true;
        if (evento->type() == QEvent::Close && alvo->isWidgetType() &&
            static_cast<QWidget*>(alvo)->isWindow()) {
            auto* janela = static_cast<QWidget*>(alvo);
            evento->ignore();
            bool conhecida = false;
            for (const QPointer<QWidget>& j : FFechar)
                conhecida = conhecida || j == janela;
            if (!conhecida) FFechar.emplace_back(janela);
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
    }

    void ReenviarFechamentos() {
        FReenvioPostado = false;
        std::vector<QPointer<QWidget>> janelas;
        janelas.swap(FFechar);
        for (const QPointer<QWidget>& janela : janelas)
            if (janela) janela->close();
    }

    QEventLoop* FLaco = nullptr;  // the wait in progress
    const std::function<bool()>* FTerminou = nullptr;
    const std::function<void()>* FParar = nullptr;
    std::vector<QPointer<QWidget>> FFechar;  // closes held, not yet delivered again
    bool FReenvioPostado = false;
    std::vector<TAdiado> FAdiados;
};

// A child of the application object: it goes with it, taking itself out of the HTTP client.
QPointer<TEsperaRede> gEspera;

}  // namespace uesperarede

void LigarEsperaRede() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    if (!uesperarede::gEspera) uesperarede::gEspera = new uesperarede::TEsperaRede(app);
    DefinirEsperaInterface(uesperarede::gEspera);
}

void DesligarEsperaRede() {
    DefinirEsperaInterface(nullptr);
}

bool RedeEmEspera() {
    return uesperarede::gEspera && uesperarede::gEspera->Esperando();
}

bool AdiarParaDepoisDaEspera(QObject* contexto, std::function<void()> fazer) {
    if (!RedeEmEspera()) return false;
    uesperarede::gEspera->Adiar(contexto, std::move(fazer));
    return true;
}

}  // namespace ov
