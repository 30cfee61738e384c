#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QApplication;

namespace ov::teste {

// A fresh temporary folder, removed with everything in it when the object goes.
class TPastaTemporaria {
public:
    TPastaTemporaria();
    ~TPastaTemporaria();
    TPastaTemporaria(const TPastaTemporaria&) = delete;
    TPastaTemporaria& operator=(const TPastaTemporaria&) = delete;
    const std::string& Caminho() const { return FCaminho; }

private:
    std::string FCaminho;
};

// Gives each test its own HOME, XDG_DATA_HOME and XDG_CONFIG_HOME, so the data folder of the
// program is a new empty folder; the old values come back after the test.
class TTesteComPasta : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // The program's data folder of this test (with a trailing slash), created.
    std::string PastaDados() const;
    const std::string& Home() const { return FHome->Caminho(); }

private:
    std::unique_ptr<TPastaTemporaria> FHome;
    std::vector<std::pair<std::string, std::optional<std::string>>> FAntigos;
};

// Waits for another thread to make condicao true, looking every few milliseconds; false when
// limite passed first. Processes no events: for waits on the interface thread, QTest::qWaitFor.
bool EsperarAte(const std::function<bool()>& condicao,
                std::chrono::milliseconds limite = std::chrono::seconds(10));

// The one QApplication of the test process, created on first use on the offscreen platform.
QApplication& GarantirAplicacao();
// Deletes it, if it was made; main() does so once every test ran. While it lives it keeps a
// pointer to every widget, so that a widget our code leaked would never show as a leak.
void EncerrarAplicacao();

// What a blocking read during a page show does in the test programs (debug builds): its message
// goes to the error output. Pages still load over the network while they show, and the tests
// show them with the stand-in behind; the test of the check itself puts its own action in place
// and this one back.
void RelatarLeiturasDuranteMostra();

// A test that builds widgets: the application exists and the data folder is the test's own.
class TTesteComAplicacao : public TTesteComPasta {
protected:
    void SetUp() override;
};

}  // namespace ov::teste
