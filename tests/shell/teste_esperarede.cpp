// The interface's wait for its own requests, on a page whose load waits on a server that never
// ends its answer.
#include "backend_teste.h"
#include "sales/ucaixapg.h"
#include "widgets/ubarraperiodo.h"
#include "widgets/ucalendario.h"
#include "widgets/uesperarede.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

// Everything of this file lives in its own namespace, so that files compiled together
// never see each other's helpers.
namespace teste_esperarede {

using namespace ov;
using namespace ov::teste;
using namespace std::chrono_literals;

const std::string kSessoes = "/rest/v1/caixa_sessoes";

class EsperaRede : public TTesteBackend {
protected:
    void SetUp() override {
        TTesteBackend::SetUp();
        GarantirAplicacao();
        EntrarSessaoTeste();
        LigarEsperaRede();
        Pagina = std::make_unique<TPaginaCaixa>();
        Pagina->resize(1280, 800);
        Pagina->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Pagina.get()));
    }

    void TearDown() override {
        DesligarEsperaRede();
        Pagina.reset();
        TTesteBackend::TearDown();
    }

    std::unique_ptr<TPaginaCaixa> Pagina;
};

// While the page's load waits, a timer keeps firing, typing and clicking do nothing, and a close
// of the page's window cuts the request off: the load ends, then the window closes.
TEST_F(EsperaRede, APageLoadRunsTimersDropsInputAndEndsOnAClose) {
    Api->Responder("GET", kSessoes, Gotejando(100ms));
    QLineEdit* de = Pagina->Barra->CampoDe()->Edicao();
    QString dataAntes;
    QPushButton botao(QStringLiteral("Outro"));
    int cliques = 0;
    QObject::connect(&botao, &QPushButton::clicked, [&] { ++cliques; });
    botao.show();

    bool carregando = false;
    int batidasNaEspera = 0;
    bool fechou = false;
    QTimer relogio;
    relogio.setInterval(5);
    QObject::connect(&relogio, &QTimer::timeout, [&] {
        if (!carregando) return;
        ++batidasNaEspera;
        // Once the request is at the server and the timer fired a few times: the user types,
        // clicks, then closes the window.
        if (fechou || batidasNaEspera < 3 || Api->ContarRequisicoes("GET", kSessoes) == 0) return;
        fechou = true;
        dataAntes = de->text();
        QTest::keyClicks(de, QStringLiteral("01/01/2020"));
        QTest::mouseClick(&botao, Qt::LeftButton);
        Pagina->close();
    });
    relogio.start();

    carregando = true;
    Pagina->Carregar();
    carregando = false;

    EXPECT_TRUE(fechou);
    EXPECT_GE(batidasNaEspera, 3);
    EXPECT_EQ(cliques, 0);
    EXPECT_FALSE(dataAntes.isEmpty());
    EXPECT_EQ(de->text(), dataAntes);
    EXPECT_TRUE(Pagina->LblMensagem->text().contains(QStringLiteral("Requisição cancelada")))
        << Pagina->LblMensagem->text().toStdString();
    // The held close goes through from the event loop.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !Pagina->isVisible(); }, 5000));
    // The input of before and after the wait is the user's again.
    QTest::mouseClick(&botao, Qt::LeftButton);
    EXPECT_EQ(cliques, 1);
}

// A request that starts after a close was held (the rest of the page's work) is cut off at once,
// not sent; once the close went through, requests go out again.
TEST_F(EsperaRede, RequestsAfterAHeldCloseAreCutOffUntilItGoesThrough) {
    Api->Responder("GET", kSessoes, Gotejando(100ms));
    Api->Responder("GET", "/rest/v1/outra", 200, "[]");
    QTimer::singleShot(0, Pagina.get(), [this] {
        ASSERT_TRUE(QTest::qWaitFor([&] { return Api->ContarRequisicoes() > 0; }, 5000));
        Pagina->close();
    });
    const TRespostaHttp primeira = ChamarApi("GET", kSessoes);
    EXPECT_TRUE(RequisicaoCancelada(primeira)) << primeira.Erro;
    const TRespostaHttp segunda = ChamarApi("GET", "/rest/v1/outra");
    EXPECT_TRUE(RequisicaoCancelada(segunda)) << segunda.Erro;
    EXPECT_EQ(Api->ContarRequisicoes("GET", "/rest/v1/outra"), 0u);
    // A cut-off says nothing of the connection.
    EXPECT_FALSE(SemConexao);

    EXPECT_TRUE(QTest::qWaitFor([&] { return !Pagina->isVisible(); }, 5000));
    const TRespostaHttp depois = ChamarApi("GET", "/rest/v1/outra");
    EXPECT_TRUE(depois.Respondeu) << depois.Erro;
}

}  // namespace teste_esperarede
