#include "platform/utraducoes.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QString>
#include <QTranslator>

namespace ov {

bool CarregarTraducoesQt() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return false;
    // Only Qt's own dialogs read the default locale; the program's numbers, money and dates are
    // formatted by its own routines and never follow it.
    const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    QLocale::setDefault(brasil);
    // The translator belongs to the application object, which outlives every dialog.
    auto* tradutor = new QTranslator(app);
    if (!tradutor->load(brasil, QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete tradutor;
        return false;
    }
    QCoreApplication::installTranslator(tradutor);
    return true;
}

}  // namespace ov
