#include "widgets/utraducoes.h"

#include <QAbstractProxyModel>
#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLibraryInfo>
#include <QLocale>
#include <QString>
#include <QStyledItemDelegate>
#include <QTranslator>

#include <cstring>

namespace ov {

namespace utraducoes {

// Qt 6 moved the file chooser's type names ("Folder", "Drive", ...) to a context its Brazilian
// catalogue does not have yet; this translator answers that context alone.
class TTradutorTiposArquivo : public QTranslator {
public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char* contexto, const char* fonte, const char*, int) const override {
        if (!contexto || !fonte || std::strcmp(contexto, "QAbstractFileIconProvider") != 0)
            return {};
        static const struct {
            const char* Fonte;
            const char* Texto;
        } kTipos[] = {{"Folder", "Pasta"},        {"File Folder", "Pasta de arquivos"},
                      {"File", "Arquivo"},        {"Drive", "Unidade"},
                      {"Shortcut", "Atalho"},     {"Alias", "Atalho"},
                      {"Unknown", "Desconhecido"}};
        for (const auto& t : kTipos)
            if (std::strcmp(fonte, t.Fonte) == 0) return QString::fromUtf8(t.Texto);
        return {};
    }
};

// The modified-date column of the file chooser through the interface's locale.
class TDelegadoArquivos : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* opcao, const QModelIndex& indice) const override {
        QStyledItemDelegate::initStyleOption(opcao, indice);
        const QString texto = TextoColunaArquivos(indice);
        if (!texto.isNull()) opcao->text = texto;
    }
};

// Gives every file chooser the delegate when it first shows (the static QFileDialog calls
// build theirs inside Qt). A native dialog has no views of Qt's and is left alone.
class TFiltroDialogosArquivo : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (evento->type() == QEvent::Show)
            if (auto* dialogo = qobject_cast<QFileDialog*>(objeto);
                dialogo && !dialogo->property("ovDatasLocais").toBool()) {
                dialogo->setProperty("ovDatasLocais", true);
                dialogo->setItemDelegate(new TDelegadoArquivos(dialogo));
            }
        return false;
    }
};

}  // namespace utraducoes

QString TextoColunaArquivos(const QModelIndex& indice) {
    // The date column (3) of Qt's file system model, also behind a proxy.
    if (indice.column() != 3) return {};
    QModelIndex origem = indice;
    while (const auto* proxy = qobject_cast<const QAbstractProxyModel*>(origem.model()))
        origem = proxy->mapToSource(origem);
    const auto* modelo = qobject_cast<const QFileSystemModel*>(origem.model());
    if (!modelo) return {};
    const QDateTime quando = modelo->lastModified(origem);
    if (!quando.isValid()) return QStringLiteral("");
    return QLocale().toString(quando, QLocale::ShortFormat);
}

bool CarregarTraducoesQt() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return false;
    // Qt's own dialogs read the default locale; the program's numbers, money and dates are
    // formatted by its own routines and never follow it (nor the C library's: main keeps
    // LC_NUMERIC "C"). Qt's file model formats its dates by the system locale, which stays the
    // environment's (often C): the chooser's date column goes through the default one instead.
    const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    QLocale::setDefault(brasil);
    const QString nomeFiltro = QStringLiteral("ovFiltroDialogosArquivo");
    if (!app->findChild<QObject*>(nomeFiltro, Qt::FindDirectChildrenOnly)) {
        auto* filtro = new utraducoes::TFiltroDialogosArquivo(app);
        filtro->setObjectName(nomeFiltro);
        app->installEventFilter(filtro);
    }
    // The translators belong to the application object, which outlives every dialog.
    auto* tradutor = new QTranslator(app);
    if (!tradutor->load(brasil, QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete tradutor;
        return false;
    }
    QCoreApplication::installTranslator(tradutor);
    QCoreApplication::installTranslator(new utraducoes::TTradutorTiposArquivo(app));
    return true;
}

}  // namespace ov
