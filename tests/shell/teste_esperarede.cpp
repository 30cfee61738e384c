// The interface's wait for its own requests, on a page whose load waits on a server that never
// ends its answer.
#include "backend_teste.h"
#include "core/ucadastrolocal.h"
#include "core/uclientes.h"
#include "core/uprod.h"
#include "core/utrabalho.h"
#include "products/ubuscaprodutos.h"
#include "products/upaginaprodutos.h"
#include "sales/ucaixapg.h"
#include "widgets/uabertura.h"
#include "widgets/uavisotela.h"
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
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

// Everything of this file lives in its own namespace, so that files compiled together
// never see each other's helpers.
namespace teste_esperarede {

using namespace ov;
using namespace ov::teste;
using namespace std::chrono_literals;

const std::string kSessoes = "/rest/v1/caixa_sessoes";

// Runs the program's event loop as main does: 0 when the program's close ended it, 7 when it
// ran on (the limit only keeps a failure short).
int ExecutarLacoDoPrograma() {
    QTimer limite;
    limite.setSingleShot(true);
    QObject::connect(&limite, &QTimer::timeout, [] { QCoreApplication::exit(7); });
    limite.start(5000);
    const int fim = QCoreApplication::exec();
    // The last window's close posts a quit of its own while the loop runs. The program ends
    // here; the test process goes on, and that quit, delivered later, would end the next
    // test's first modal loop (a question dialog) before it shows.
    QCoreApplication::removePostedEvents(qApp, QEvent::Quit);
    return fim;
}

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
    // Another window stays open: the close is the page's, not the program's.
    QWidget outra;
    outra.show();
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

// A search that waits for a store's load on a worker is woken by the load's end, not by a poll:
// the wait returns as the job ends. (A close of the page is only the limit that keeps a failure
// short: it stops the job.)
TEST_F(EsperaRede, AWaitForAStoresLoadEndsWithTheLoad) {
    std::mutex trava;
    std::condition_variable_any sinal;
    bool liberar = false;
    TTrabalho<int> carga([&](std::stop_token parar) {
        std::unique_lock<std::mutex> t(trava);
        return sinal.wait(t, parar, [&] { return liberar; }) ? 42 : 0;
    });
    // The load ends from the event loop while the search waits.
    QTimer::singleShot(150, Pagina.get(), [&] {
        {
            std::lock_guard<std::mutex> t(trava);
            liberar = true;
        }
        sinal.notify_all();
    });
    bool limite = false;
    QTimer::singleShot(5000, Pagina.get(), [&] {
        limite = true;
        Pagina->close();
    });
    EXPECT_EQ(cadastro::PegarMostrandoEspera(carga), 42);
    EXPECT_FALSE(limite);
}

// A timer that sends a request while another waits gets a refusal at once: its request does not
// go out, and neither blocks the window nor waits in a second loop.
TEST_F(EsperaRede, ARequestSentWhileAnotherWaitsFailsAtOnceWithoutGoingOut) {
    // The one waited for is silent, until the stand-in gives up by itself.
    Api->Responder("GET", "/rest/v1/lenta", Resposta(200, "[]", 5000ms));
    Api->Responder("GET", "/rest/v1/outra", 200, "[]");
    QWidget outra;  // the close below is the page's, not the program's
    outra.show();
    TRespostaHttp doTimer;
    bool chamou = false;
    QTimer::singleShot(0, Pagina.get(), [&] {
        ASSERT_TRUE(QTest::qWaitFor([&] { return Api->ContarRequisicoes() > 0; }, 5000));
        ASSERT_TRUE(RedeEmEspera());
        doTimer = ChamarApi("GET", "/rest/v1/outra");
        chamou = true;
        Pagina->close();  // ends the wait
    });
    const TRespostaHttp lenta = ChamarApi("GET", "/rest/v1/lenta");
    ASSERT_TRUE(chamou);
    EXPECT_TRUE(RequisicaoCancelada(lenta)) << lenta.Erro;
    EXPECT_TRUE(RequisicaoCancelada(doTimer)) << doTimer.Erro;
    EXPECT_EQ(doTimer.Erro,
              "EAborted: Requisição não enviada: a janela ainda espera outra resposta do "
              "servidor.");
    EXPECT_EQ(Api->ContarRequisicoes("GET", "/rest/v1/outra"), 0u);
    EXPECT_FALSE(SemConexao);
}

// A search that must load its store, run by a timer while another request waits, waits for
// nothing: the load fails at once without going out, as every request sent there does, and
// the search says so.
TEST_F(EsperaRede, ASearchInsideAnotherWaitLoadsItsStoreWithoutWaiting) {
    Api->Responder("GET", "/rest/v1/lenta", Resposta(200, "[]", 5000ms));
    Api->Responder("GET", "/rest/v1/clientes", 200, R"([{"id":"c1","nome":"Ana"}])");
    QWidget outra;  // the close below is the page's, not the program's
    outra.show();
    bool chamou = false;
    bool achou = true;
    std::string erro;
    QTimer::singleShot(0, Pagina.get(), [&] {
        ASSERT_TRUE(QTest::qWaitFor([&] { return Api->ContarRequisicoes() > 0; }, 5000));
        TClis lista;
        bool temMais = false;
        achou = BuscarClientes("", 0, lista, temMais, erro);
        chamou = true;
        Pagina->close();  // ends the wait
    });
    const TRespostaHttp lenta = ChamarApi("GET", "/rest/v1/lenta");
    ASSERT_TRUE(chamou);
    EXPECT_TRUE(RequisicaoCancelada(lenta)) << lenta.Erro;
    EXPECT_FALSE(achou);
    EXPECT_NE(erro.find("Requisição não enviada"), std::string::npos) << erro;
    EXPECT_EQ(Api->ContarRequisicoes("GET", "/rest/v1/clientes"), 0u);
}

// The product list asked for inside another request's wait (the sign-in's list, run while the
// first polls wait) cannot wait for its store there: it runs once that wait ended, and shows the
// products rather than a failure that would stay until the page is searched again.
TEST_F(EsperaRede, AProductListAskedForInsideAnotherWaitFillsOnceItEnded) {
    CadastroProdutos().Limpar();
    Api->Responder("GET", "/rest/v1/lenta", Resposta(200, "[]", 300ms));
    Api->Responder("GET", "/rest/v1/produtos", 200,
                   R"([{"id":"p1","codigo":"789","nome":"Arroz"}])");
    QWidget janela;
    janela.resize(1200, 700);
    auto* produtos = new TPaginaProdutos(&janela);
    produtos->setGeometry(210, 56, 990, 592);
    janela.show();
    bool pediu = false;
    QTimer::singleShot(0, produtos, [&] {
        ASSERT_TRUE(QTest::qWaitFor([&] { return Api->ContarRequisicoes() > 0; }, 5000));
        produtos->AtualizarListaProdutos(false);
        pediu = true;
    });
    EXPECT_TRUE(ChamarApi("GET", "/rest/v1/lenta").Respondeu);
    ASSERT_TRUE(pediu);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return produtos->Busca().ResultadosBusca.size() == 1; }, 5000));
    EXPECT_FALSE(produtos->Aviso()->Erro()) << produtos->Aviso()->Texto().toStdString();
    CadastroProdutos().Limpar();
}

// An object released by a timer while its own request waits goes only once the code that
// waited returned: the caller finds itself whole.
TEST_F(EsperaRede, AnObjectReleasedDuringItsWaitGoesAfterTheCallerReturned) {
    Api->Responder("GET", "/rest/v1/lenta", Resposta(200, "[1]", 300ms));
    struct TDono : QObject {
        int Lidos = 0;
        // Reads; vivo says whether it was still there when its request returned.
        void Ler(bool& vivo) {
            const QPointer<QObject> eu(this);
            const TRespostaHttp r = ChamarApi("GET", "/rest/v1/lenta");
            vivo = !eu.isNull();
            if (vivo && r.Respondeu) ++Lidos;
        }
    };
    auto* dono = new TDono;
    const QPointer<QObject> guarda(dono);
    QTimer::singleShot(0, Pagina.get(), [&] {
        ASSERT_TRUE(QTest::qWaitFor([&] { return Api->ContarRequisicoes() > 0; }, 5000));
        dono->deleteLater();
    });
    bool vivo = false;
    dono->Ler(vivo);
    EXPECT_TRUE(vivo);
    ASSERT_FALSE(guarda.isNull());
    EXPECT_EQ(dono->Lidos, 1);
    // Released from the event loop, as asked.
    EXPECT_TRUE(QTest::qWaitFor([&] { return guarda.isNull(); }, 5000));
}

// The program's close outlives its window: the opening window closed while the start waits on
// a silent server (and gone by the time the wait ends, as it releases itself) still ends the
// program, and nothing more of the interface goes out meanwhile.
TEST_F(EsperaRede, AProgramsCloseHeldForTheOpeningWindowSurvivesIt) {
    Pagina->hide();
    Api->Responder("POST", "/auth/v1/token", Resposta(200, "{}", 5000ms));
    Api->Responder("GET", "/rest/v1/depois", 200, "[]");
    TFormAbertura* abertura = MostrarAbertura(0);
    ASSERT_NE(abertura, nullptr);
    const QPointer<QWidget> guarda(abertura);
    QTimer::singleShot(0, abertura, [&] {
        ASSERT_TRUE(QTest::qWaitFor([&] { return Api->ContarRequisicoes() > 0; }, 5000));
        abertura->close();
        // It releases itself, as its own timer does at the end of the animation.
        abertura->hide();
        abertura->deleteLater();
    });
    const TRespostaHttp r = ChamarApiComRede("POST", "/auth/v1/token?grant_type=refresh_token");
    EXPECT_TRUE(RequisicaoCancelada(r)) << r.Erro;
    EXPECT_TRUE(FechamentoDoPrograma());
    // Whatever the start would do next does not go out.
    EXPECT_TRUE(RequisicaoCancelada(ChamarApi("GET", "/rest/v1/depois")));
    EXPECT_EQ(Api->ContarRequisicoes("GET", "/rest/v1/depois"), 0u);

    // The event loop the program runs next ends at once.
    EXPECT_EQ(ExecutarLacoDoPrograma(), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return guarda.isNull(); }, 5000));
}

// Outside a wait the opening window's close is the program's too: with the event loop running
// (the start is over, the opening still on screen), the loop ends.
TEST_F(EsperaRede, TheOpeningWindowsCloseEndsTheRunningProgram) {
    TFormAbertura* abertura = MostrarAbertura(0);
    const QPointer<QWidget> guarda(abertura);
    QTimer::singleShot(0, abertura, [abertura] { abertura->close(); });
    EXPECT_EQ(ExecutarLacoDoPrograma(), 0);
    // A frozen opening stays until the program deletes it.
    delete guarda.data();
}

}  // namespace teste_esperarede
