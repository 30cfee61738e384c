// Remote commands against the REST stand-in: the poll, the two answers, the restart request.
#include "core/ucomandos.h"

#include "backend_teste.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

// Everything of this file lives in its own namespace, so that files compiled together
// never see each other's helpers.
namespace teste_ucomandos {

using namespace ov;
using namespace ov::teste;
using namespace std::chrono_literals;

class Comandos : public TTesteBackend {
protected:
    void SetUp() override {
        TTesteBackend::SetUp();
        PegarPedidoReiniciar();
        DefinirIdAparelhoComandos({});
    }
    void TearDown() override {
        PegarPedidoReiniciar();
        DefinirIdAparelhoComandos({});
        TTesteBackend::TearDown();
    }
    void Entrar() {
        DefinirTokenAcesso("tk");
        DefinirEmpresaId("emp-1");
        DefinirIdAparelhoComandos("ap-1");
    }
};

TEST_F(Comandos, PendingCommandsAreAnsweredAndAcceptedOnesRequestARestartOnce) {
    Entrar();
    const std::string consulta =
        "/rest/v1/suporte_comandos?select=id,tipo&empresa_id=eq.emp-1"
        "&aparelho_id=eq.ap-1&status=eq.pendente&order=criado_em"
        "&limit=1000&offset=0";
    Api->Responder("GET", consulta, 200,
                   R"([{"id":"c1","tipo":"recarregar"},
                       {"id":"c2","tipo":"apagar_tudo"},
                       {"tipo":"reiniciar_app"},
                       {"id":7,"tipo":"reiniciar_app"},
                       "c9",
                       {"id":"c3"},
                       {"id":"c4","tipo":"forcar_atualizacao"}])");
    Api->Responder("PATCH", "/rest/v1/suporte_comandos", 204, "");
    ConferirComandos();

    const auto reqs = Api->Requisicoes();
    ASSERT_EQ(reqs.size(), 5u);
    EXPECT_EQ(reqs[0].Metodo, "GET");
    EXPECT_EQ(reqs[0].Caminho, consulta);
    const struct {
        const char* Caminho;
        const char* Corpo;
    } esperadas[] = {
        {"/rest/v1/suporte_comandos?id=eq.c1", kCorpoComandoAceito},
        {"/rest/v1/suporte_comandos?id=eq.c2", kCorpoComandoRecusado},
        {"/rest/v1/suporte_comandos?id=eq.c3", kCorpoComandoRecusado},
        {"/rest/v1/suporte_comandos?id=eq.c4", kCorpoComandoAceito},
    };
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(reqs[i + 1].Metodo, "PATCH");
        EXPECT_EQ(reqs[i + 1].Caminho, esperadas[i].Caminho);
        EXPECT_EQ(reqs[i + 1].Corpo, esperadas[i].Corpo);
        EXPECT_EQ(reqs[i + 1].Cabecalho("Prefer"), "return=minimal");
        EXPECT_EQ(reqs[i + 1].Cabecalho("Authorization"), "Bearer tk");
    }
    // The texts byte for byte, as the support tool reads them.
    EXPECT_EQ(std::string(kCorpoComandoAceito),
              R"j({"status":"ok","entregue_em":"now","concluido_em":"now","resultado":)j"
              R"j({"ok":true,"msg":"reiniciando (Orvalis)"}})j");
    EXPECT_EQ(std::string(kCorpoComandoRecusado),
              R"j({"status":"erro","resultado":{"ok":false,)j"
              R"j("msg":"o Orvalis so entende reiniciar_app"}})j");

    EXPECT_TRUE(PegarPedidoReiniciar());
    EXPECT_FALSE(PegarPedidoReiniciar());
}

TEST_F(Comandos, OnlyRefusedKindsRequestNoRestart) {
    Entrar();
    Api->Responder("GET", "/rest/v1/suporte_comandos", 200,
                   R"([{"id":"c1","tipo":"REINICIAR_APP"}])");
    ConferirComandos();
    EXPECT_EQ(Api->ContarRequisicoes("PATCH", "/rest/v1/suporte_comandos"), 1u);
    EXPECT_EQ(Api->Requisicoes().at(1).Corpo, kCorpoComandoRecusado);
    EXPECT_FALSE(PegarPedidoReiniciar());
}

TEST_F(Comandos, ValuesFromTheDeviceFileAreEncodedInTheQuery) {
    Entrar();
    DefinirIdAparelhoComandos("ap&status=eq.ok #1");
    Api->Responder("GET", "/rest/v1/suporte_comandos", 200, "[]");
    ConferirComandos();
    ASSERT_EQ(Api->ContarRequisicoes(), 1u);
    const std::string caminho = Api->Requisicoes()[0].Caminho;
    EXPECT_NE(caminho.find("&aparelho_id=eq.ap%26status%3Deq.ok%20%231&status=eq.pendente"),
              std::string::npos)
        << caminho;
}

TEST_F(Comandos, NothingIsAskedWithoutSessionOrDeviceAndBadAnswersAreIgnored) {
    ConferirComandos();
    DefinirTokenAcesso("tk");
    DefinirEmpresaId("emp-1");
    ConferirComandos();  // no device id yet
    EXPECT_EQ(Api->ContarRequisicoes(), 0u);

    DefinirIdAparelhoComandos("ap-1");
    for (const auto& [status, corpo] :
         std::vector<std::pair<int, std::string>>{{401, R"([{"id":"c1","tipo":"recarregar"}])"},
                                                  {200, R"({"id":"c1","tipo":"recarregar"})"},
                                                  {200, "nao e json"}}) {
        Api->Responder("GET", "/rest/v1/suporte_comandos", status, corpo);
        ConferirComandos();
    }
    EXPECT_EQ(Api->ContarRequisicoes("GET", "/rest/v1/suporte_comandos"), 3u);
    EXPECT_EQ(Api->ContarRequisicoes("PATCH", "/rest/v1/suporte_comandos"), 0u);
    EXPECT_FALSE(PegarPedidoReiniciar());
}

TEST_F(Comandos, ThePollerThreadRepeatsAndStopsAtOnce) {
    Entrar();
    Api->Responder("GET", "/rest/v1/suporte_comandos", 200, "[]");
    {
        TConfComandos poller(10ms);
        poller.Iniciar();
        for (int i = 0; i < 400 && poller.Ciclos() < 3; ++i)
            std::this_thread::sleep_for(25ms);
        EXPECT_GE(poller.Ciclos(), 3);
    }
    const size_t feitas = Api->ContarRequisicoes();
    EXPECT_GE(feitas, 3u);
    {
        TConfComandos poller;  // 30 s between polls: stopping must not wait for them
        poller.Iniciar();
        for (int i = 0; i < 400 && poller.Ciclos() < 1; ++i)
            std::this_thread::sleep_for(25ms);
        poller.Parar();
        EXPECT_EQ(poller.Ciclos(), 1);
    }
}

}  // namespace teste_ucomandos
