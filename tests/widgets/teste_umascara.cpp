/*
 * Tests TMascarador, which reformats a QLineEdit's text to a mask kind (CPF/CNPJ, phone, CEP,
 * date, money), and the free function FormatarMascara. The fixture makes an owner object and a
 * shown line edit, attaches a mask owned by FDono, and records each AoMudar call with the text it
 * saw. Digitar types one character at a time and snapshots the text after each, so the expected
 * vectors show the format at every step. The cases cover typing, setText from code, pasting and an
 * edit destroyed before its mask.
 */
#include "widgets/umascara.h"

#include "ambiente.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// Everything of this file lives in its own namespace, so that files compiled together
// never see each other's helpers.
namespace teste_umascara {

using namespace ov;

class Mascara : public ov::teste::TTesteComAplicacao {
protected:
    // Can run several times in one test. Each call replaces the owner and the edit, but FChamadas
    // and FVistos keep counting.
    void Criar(int tipo) {
        FDono = std::make_unique<QObject>();
        FEdit = std::make_unique<QLineEdit>();
        FEdit->show();
        FMascara = new TMascarador(FDono.get(), tipo, FEdit.get());
        FMascara->AoMudar = [this](QLineEdit* e) {
            ++FChamadas;
            FVistos.push_back(e->text());
            EXPECT_EQ(e, FEdit.get());
        };
    }
    // Types the characters one by one and returns the text after each.
    std::vector<QString> Digitar(const QString& teclas) {
        std::vector<QString> r;
        // Each keystroke is sent separately, so every intermediate format can be compared.
        for (QChar c : teclas) {
            QTest::keyClicks(FEdit.get(), QString(c));
            r.push_back(FEdit->text());
        }
        return r;
    }
    void TearDown() override {
        // The owner goes first, so the mask is destroyed before its edit; EditGoneBeforeMask
        // covers the reverse order.
        FDono.reset();
        FEdit.reset();
        TTesteComAplicacao::TearDown();
    }

    std::unique_ptr<QObject> FDono;
    std::unique_ptr<QLineEdit> FEdit;
    TMascarador* FMascara = nullptr;
    int FChamadas = 0;
    std::vector<QString> FVistos;
};

// Eleven digits give a CPF, and the twelfth switches to the CNPJ layout. The fifteenth digit
// passes the 14-digit limit and leaves the text unchanged, yet AoMudar still counts it.
TEST_F(Mascara, CpfThenCnpjWhileTyping) {
    Criar(tmCpfCnpj);
    const std::vector<QString> esperado = {"1",
                                           "12",
                                           "123",
                                           "123.4",
                                           "123.45",
                                           "123.456",
                                           "123.456.7",
                                           "123.456.78",
                                           "123.456.789",
                                           "123.456.789-0",
                                           "123.456.789-01",
                                           "12.345.678/9012-",
                                           "12.345.678/9012-3",
                                           "12.345.678/9012-34",
                                           "12.345.678/9012-34"};
    EXPECT_EQ(Digitar("123456789012345"), esperado);
    EXPECT_EQ(FEdit->cursorPosition(), FEdit->text().size());
    // AoMudar sees every keystroke, already formatted.
    EXPECT_EQ(FChamadas, 15);
    EXPECT_EQ(FVistos, esperado);
}

TEST_F(Mascara, PhoneCepAndDateTiers) {
    struct Caso {
        int Tipo;
        const char* Teclas;
        std::vector<QString> Textos;
    } casos[] = {
        {tmTelefone,
         "11987654321",
         {"(1", "(11", "(11) 9", "(11) 98", "(11) 987", "(11) 9876", "(11) 98765", "(11) 9876-54",
          "(11) 9876-543", "(11) 9876-5432", "(11) 98765-4321"}},
        {tmCep,
         "013101009",
         {"0", "01", "013", "0131", "01310", "01310-1", "01310-10", "01310-100", "01310-100"}},
        {tmData,
         "31a12b2026",
         {"3", "31", "31", "31/1", "31/12", "31/12", "31/12/2", "31/12/20", "31/12/202",
          "31/12/2026"}},
        {99, "3112", {"3", "31", "31/1", "31/12"}},  // unknown kinds behave as the date
    };
    // Every case starts from a fresh edit and mask made by Criar.
    for (const auto& c : casos) {
        Criar(c.Tipo);
        EXPECT_EQ(Digitar(QString::fromLatin1(c.Teclas)), c.Textos) << c.Tipo;
    }
}

TEST_F(Mascara, MoneyEntersFromTheRight) {
    Criar(tmMoeda);
    // Digits shift in from the right with two decimals: "1" gives 0,01 and "1234" gives 12,34.
    EXPECT_EQ(Digitar("1234"), (std::vector<QString>{"0,01", "0,12", "1,23", "12,34"}));
    Digitar("5678901234");  // 14 digits typed: only the first 12 count
    EXPECT_EQ(FEdit->text(), "1.234.567.890,12");

    FEdit->clear();
    Digitar("1");
    // Backspace on "0,01" drops the last digit and leaves zero shown as 0,00.
    QTest::keyClick(FEdit.get(), Qt::Key_Backspace);
    EXPECT_EQ(FEdit->text(), "0,00");  // back to a single zero

    QTest::keyClick(FEdit.get(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(FEdit.get(), Qt::Key_Delete);
    EXPECT_EQ(FEdit->text(), "");

    Digitar("9999999999999");
    EXPECT_EQ(FEdit->text(), "9.999.999.999,99");
}

TEST_F(Mascara, PastingLettersEmptiesMoney) {
    Criar(tmMoeda);
    Digitar("123");
    QApplication::clipboard()->setText("abc");
    QTest::keyClick(FEdit.get(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(FEdit.get(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(FEdit->text(), "");
    // Three typed digits plus one paste make four calls; pasted letters empty the field.
    EXPECT_EQ(FChamadas, 4);
}

TEST_F(Mascara, TextFromCodeIsFormattedWithoutAoMudar) {
    Criar(tmCpfCnpj);
    // Text set from code is formatted but fires no AoMudar, as FChamadas shows below.
    FEdit->setText("12345678000190");
    EXPECT_EQ(FEdit->text(), "12.345.678/0001-90");
    FEdit->setText(" 123.456.789-01 ");
    EXPECT_EQ(FEdit->text(), "123.456.789-01");
    // Letters belong to a CNPJ's first twelve positions; past them they are dropped.
    FEdit->setText("12abc34501de35");
    EXPECT_EQ(FEdit->text(), "12.ABC.345/01DE-35");
    FEdit->setText("12ABC34501DEX5");
    EXPECT_EQ(FEdit->text(), "12.ABC.345/01DE-5");
    FEdit->clear();
    EXPECT_EQ(FEdit->text(), "");
    EXPECT_EQ(FChamadas, 0);

    Digitar("5");
    EXPECT_EQ(FChamadas, 1);
}

TEST_F(Mascara, EditGoneBeforeMask) {
    Criar(tmTelefone);
    FEdit.reset();
    // The mask stops pointing at the edit once the edit is destroyed.
    EXPECT_EQ(FMascara->Edit(), nullptr);
}

TEST(FormatarMascara, ByKind) {
    // Text that is already formatted comes back unchanged; in money, "000" becomes 0,00, while an
    // empty string or plain letters give an empty string.
    EXPECT_EQ(FormatarMascara(tmCpfCnpj, "123.456.789-01"), "123.456.789-01");
    EXPECT_EQ(FormatarMascara(tmMoeda, "000"), "0,00");
    EXPECT_EQ(FormatarMascara(tmMoeda, "0,01"), "0,01");
    EXPECT_EQ(FormatarMascara(tmMoeda, ""), "");
    EXPECT_EQ(FormatarMascara(tmMoeda, "abc"), "");
    EXPECT_EQ(FormatarMascara(tmCep, "01310-100"), "01310-100");
}

}  // namespace teste_umascara
