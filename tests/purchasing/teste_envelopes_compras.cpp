// The site call of the purchases, payables and quotes clients, once per client: its own text
// when nothing answers, one renewal and one repeat after a 401 (never two), and the envelope's
// texts for a reply that is not JSON, not an object, or refused without a message.
#include "backend_teste.h"
#include "purchasing/ucompras.h"
#include "purchasing/ufinanceiro.h"
#include "purchasing/uorcamento.h"

#include <gtest/gtest.h>

#include <functional>

namespace teste_envelopes_compras {

using namespace ov;
using namespace ov::teste;

const std::string kToken = "/auth/v1/token";

struct TCliente {
    const char* Caminho;
    const char* SemInternet;
    // One call of the client that reads a list; false with erro on failure.
    std::function<bool(std::string& erro)> Chamar;
};

const TCliente kClientes[] = {
    {"/api/pdv/compras", "Sem internet. A lista de compra só funciona com internet.",
     [](std::string& erro) {
         TComprasResumo l;
         const bool ok = ListarCompras(l, erro);
         EXPECT_TRUE(ok || l.empty());
         return ok;
     }},
    {"/api/pdv/financeiro", "Sem internet. O financeiro só funciona com internet.",
     [](std::string& erro) {
         TContas c;
         TFornecedoresMini f;
         TPrevisaoDias p;
         const bool ok = ListarFinanceiro(c, f, p, erro);
         EXPECT_TRUE(ok || (c.empty() && f.empty() && p.empty()));
         return ok;
     }},
    {"/api/pdv/orcamento", "Sem internet. O orçamento só funciona com internet.",
     [](std::string& erro) {
         TOrcamentos l;
         const bool ok = ListarOrcamentos(l, erro);
         EXPECT_TRUE(ok || l.empty());
         return ok;
     }},
};

class EnvelopesCompras : public TTesteBackend {
protected:
    void SetUp() override {
        TTesteBackend::SetUp();
        AlterarSessao([](TSessao& s) {
            s.TokenAcesso = "velho";
            s.TokenRenovacao = "r1";
        });
    }
};

TEST_F(EnvelopesCompras, EachClientNamesEveryFailure) {
    for (const TCliente& cliente : kClientes) {
        SCOPED_TRACE(cliente.Caminho);
        const struct {
            int Status;
            const char* Corpo;
            std::string Erro;
        } casos[] = {
            {200, "<html>", "Resposta inesperada do servidor (200)."},
            {404, "", "Resposta inesperada do servidor (404)."},
            {200, R"([{"ok":true}])", "Resposta inesperada do servidor."},
            {500, R"({"ok":false})", "O servidor recusou (500)."},
            {200, R"({"ok":"true"})", "O servidor recusou (200)."},
            {400, R"({"ok":false,"erro":"Loja sem plano."})", "Loja sem plano."},
        };
        for (const auto& caso : casos) {
            SCOPED_TRACE(caso.Corpo);
            Site->Responder("POST", cliente.Caminho, caso.Status, caso.Corpo);
            std::string erro;
            EXPECT_FALSE(cliente.Chamar(erro));
            EXPECT_EQ(erro, caso.Erro);
        }
        Site->Responder("POST", cliente.Caminho, SemResposta());
        std::string erro;
        EXPECT_FALSE(cliente.Chamar(erro));
        EXPECT_EQ(erro, cliente.SemInternet);
        SemConexao = false;
    }
}

TEST_F(EnvelopesCompras, A401IsRenewedAndRepeatedOnceNeverTwice) {
    for (const TCliente& cliente : kClientes) {
        SCOPED_TRACE(cliente.Caminho);
        DefinirTokenAcesso("velho");
        DefinirTokenRenovacao("r1");
        Site->EsquecerRequisicoes();
        Api->EsquecerRequisicoes();
        // The renewal works but the repeat is refused again: its own 401 is the answer.
        Site->Responder("POST", cliente.Caminho, 401, R"({"ok":false,"erro":"Sessão vencida."})");
        Api->Responder("POST", kToken, 200, R"({"access_token":"novo","refresh_token":"r2"})");
        std::string erro;
        EXPECT_FALSE(cliente.Chamar(erro));
        EXPECT_EQ(erro, "Sessão vencida.");
        auto reqs = Site->Requisicoes();
        ASSERT_EQ(reqs.size(), 2u);
        EXPECT_EQ(reqs[0].Cabecalho("Authorization"), "Bearer velho");
        EXPECT_EQ(reqs[1].Cabecalho("Authorization"), "Bearer novo");
        EXPECT_EQ(reqs[1].Corpo, reqs[0].Corpo);
        EXPECT_EQ(Api->ContarRequisicoes("POST", kToken), 1u);

        // The renewal works and the repeat gets no answer: the client's own text.
        Site->EsquecerRequisicoes();
        Site->ResponderCom("POST", cliente.Caminho, [](const TRequisicaoRecebida& req) {
            if (req.Cabecalho("Authorization") == "Bearer novo") return SemResposta();
            TRespostaSimulada r;
            r.Status = 401;
            r.Corpo = R"({"ok":false})";
            return r;
        });
        DefinirTokenAcesso("velho");
        EXPECT_FALSE(cliente.Chamar(erro));
        EXPECT_EQ(erro, cliente.SemInternet);
        EXPECT_EQ(Site->ContarRequisicoes(), 2u);
        SemConexao = false;

        // The renewal is refused: the 401 reply itself is checked, with no repeat.
        Site->EsquecerRequisicoes();
        Api->EsquecerRequisicoes();
        Site->Responder("POST", cliente.Caminho, 401, R"({"ok":false})");
        Api->Responder("POST", kToken, 400, R"({"error":"invalid_grant"})");
        DefinirTokenAcesso("velho");
        EXPECT_FALSE(cliente.Chamar(erro));
        EXPECT_EQ(erro, "O servidor recusou (401).");
        EXPECT_EQ(Site->ContarRequisicoes(), 1u);
        EXPECT_EQ(Api->ContarRequisicoes("POST", kToken), 1u);
    }
}

}  // namespace teste_envelopes_compras
