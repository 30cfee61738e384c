// Qt's own dialogs (the file chooser, the message boxes' standard buttons) speak Brazilian
// Portuguese once the program loads Qt's translations.
#include "widgets/utraducoes.h"

#include "ambiente.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <QTreeView>

#include <gtest/gtest.h>

namespace teste_utraducoes {

// Loads the translations for one test and takes them back at the end, so that the other tests
// of this program see Qt as it starts.
class Traducoes : public ::testing::Test {
protected:
    void SetUp() override {
        ov::teste::GarantirAplicacao();
        FLocaleAntigo = QLocale();
        ASSERT_TRUE(ov::CarregarTraducoesQt())
            << "a tradução do Qt para português do Brasil não foi encontrada";
    }
    void TearDown() override {
        // A translator leaves the application when it is destroyed.
        qDeleteAll(QCoreApplication::instance()->findChildren<QTranslator*>(
            QString(), Qt::FindDirectChildrenOnly));
        QLocale::setDefault(FLocaleAntigo);
    }

    // Every caption the dialog shows on its labels and buttons.
    static QStringList Legendas(const QWidget& janela) {
        QStringList legendas;
        for (const QLabel* rotulo : janela.findChildren<QLabel*>())
            legendas << rotulo->text();
        for (const QAbstractButton* botao : janela.findChildren<QAbstractButton*>())
            legendas << botao->text();
        return legendas;
    }

    QLocale FLocaleAntigo;
};

TEST_F(Traducoes, TheFileChooserShowsPortugueseCaptions) {
    QFileDialog escolha(nullptr, QStringLiteral("Escolher arquivo"));
    escolha.setOption(QFileDialog::DontUseNativeDialog);
    escolha.setFileMode(QFileDialog::ExistingFile);
    const QStringList legendas = Legendas(escolha);
    EXPECT_TRUE(legendas.contains(QStringLiteral("Cancelar")))
        << legendas.join(" | ").toStdString();
    EXPECT_FALSE(legendas.contains(QStringLiteral("Cancel"))) << legendas.join(" | ").toStdString();
    EXPECT_FALSE(legendas.filter(QStringLiteral("Nome do arquivo")).isEmpty())
        << legendas.join(" | ").toStdString();
}

// The list of files: a folder's type reads "Pasta" and its date the Brazilian way, whatever
// the environment's locale (the tests run under C).
TEST_F(Traducoes, TheFileChooserListsTypesAndDatesInPortuguese) {
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    ASSERT_TRUE(QDir(pasta.path()).mkdir(QStringLiteral("notas")));
    QFileDialog escolha(nullptr, QStringLiteral("Escolher arquivo"), pasta.path());
    escolha.setOption(QFileDialog::DontUseNativeDialog);
    escolha.setViewMode(QFileDialog::Detail);
    escolha.show();
    auto* modelo = escolha.findChild<QFileSystemModel*>();
    ASSERT_NE(modelo, nullptr);
    QModelIndex linha;
    QTRY_VERIFY_WITH_TIMEOUT(
        (linha = modelo->index(pasta.path() + QStringLiteral("/notas"))).isValid() &&
            !modelo->data(linha.siblingAtColumn(2)).toString().isEmpty(),
        5000);
    EXPECT_EQ(modelo->data(linha.siblingAtColumn(2)).toString(), QStringLiteral("Pasta"));
    const QString data = ov::TextoColunaArquivos(linha.siblingAtColumn(3));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{2}/\\d{2}/\\d{4} \\d{2}:\\d{2}$"))
                    .match(data)
                    .hasMatch())
        << data.toStdString();
    EXPECT_TRUE(ov::TextoColunaArquivos(linha.siblingAtColumn(0)).isNull());
    // The views show it: the dialog's list has the delegate that asks for it.
    auto* arvore = escolha.findChild<QTreeView*>();
    ASSERT_NE(arvore, nullptr);
    EXPECT_EQ(arvore->itemDelegate()->parent(), &escolha);
}

TEST_F(Traducoes, QtMessageBoxButtonsArePortuguese) {
    QMessageBox caixa(QMessageBox::Question, QStringLiteral("Pergunta"), QStringLiteral("Seguir?"),
                      QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    const QStringList legendas = Legendas(caixa);
    for (const char* esperado : {"&Sim", "&Não", "Cancelar"})
        EXPECT_TRUE(legendas.contains(QString::fromUtf8(esperado)))
            << esperado << " em " << legendas.join(" | ").toStdString();
}

}  // namespace teste_utraducoes
