// Qt's own dialogs (the file chooser, the message boxes' standard buttons) speak Brazilian
// Portuguese once the program loads Qt's translations.
#include "platform/utraducoes.h"

#include "ambiente.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QStringList>
#include <QTranslator>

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
    EXPECT_TRUE(legendas.contains(QStringLiteral("Cancelar"))) << legendas.join(" | ").toStdString();
    EXPECT_FALSE(legendas.contains(QStringLiteral("Cancel"))) << legendas.join(" | ").toStdString();
    EXPECT_FALSE(legendas.filter(QStringLiteral("Nome do arquivo")).isEmpty())
        << legendas.join(" | ").toStdString();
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
