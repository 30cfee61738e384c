#include "core/uentregatrabalho.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <memory>
#include <utility>

namespace ov {

std::function<void()> AvisoNaInterface(QObject* guarda, std::function<void()> tratar) {
    // Made here, on the guard's thread; the job's thread only copies it (the weak reference's
    // count is atomic) and reads it never: the check runs where the guard is destroyed.
    QPointer<QObject> alvo(guarda);
    auto chamada = std::make_shared<const std::function<void()>>(std::move(tratar));
    return [alvo, chamada] {
        // The application object outlives every page and every job (owners join theirs), so
        // the call is queued on it rather than on the guard, which may be going meanwhile.
        QCoreApplication* app = QCoreApplication::instance();
        if (!app) return;
        QMetaObject::invokeMethod(
            app,
            [alvo, chamada] {
                if (alvo) (*chamada)();
            },
            Qt::QueuedConnection);
    };
}

}  // namespace ov
