// The quotes client over the site stand-in: the exact bodies, the reply readers with the UTC
// dates in local time, and the printable page that must come.
#include "backend_teste.h"
#include "purchasing/uorcamento.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace teste_uorcamento {

using namespace ov;
using namespace ov::teste;

// Every quote action posts to this one route; the action itself travels in the body.
const std::string kOrcamento = "/api/pdv/orcamento";

class ClienteOrcamento : public TTesteBackend {
protected:
    void SetUp() override {
        TTesteBackend::SetUp();
        EntrarSessaoTeste({.Empresa = std::nullopt});
    }
    // The canned reply stays in place, so one call can answer several requests in a row.
    void Responder(const std::string& corpo) { Site->Responder("POST", kOrcamento, 200, corpo); }
    // Expects exactly one request, on the quote route. With none, it returns an empty body so the
    // comparison fails instead of indexing an empty list.
    std::string UnicoCorpo() {
        const auto reqs = Site->Requisicoes();
        EXPECT_EQ(reqs.size(), 1u);
        if (reqs.empty()) return {};
        EXPECT_EQ(reqs[0].Caminho, kOrcamento);
        return reqs[0].Corpo;
    }
};

// One reply serves every routine, since each reads only the fields it needs from it.
TEST_F(ClienteOrcamento, EveryRoutineSendsItsExactBody) {
    Responder(R"({"ok":true,"numero":17,"html":"<p>x</p>"})");
    std::string erro, html;
    int numero = 0;
    const TOrcItens itens = {{"p1", "Arroz 5 kg", 27.9, 4}, {"p2", "Queijo \"minas\"", 42.5, 1.25}};
    const struct {
        const char* Nome;
        std::function<bool()> Rotina;
        const char* Corpo;
    } casos[] = {
        {"listar",
         [&] {
             TOrcamentos l;
             return ListarOrcamentos(l, erro);
         },
         R"({"acao":"listar"})"},
        {"criar avulso",
         [&] { return CriarOrcamento("", "João", "", 2.5, 7, "", itens, numero, erro); },
         R"({"acao":"criar","clienteId":"","clienteNome":"João","clienteCpfCnpj":"","descontoPct":2.5,"diasValidade":7,"observacao":"","itens":[{"produtoId":"p1","nome":"Arroz 5 kg","preco":27.9,"quantidade":4},{"produtoId":"p2","nome":"Queijo \"minas\"","preco":42.5,"quantidade":1.25}]})"},
        {"criar sem itens",
         [&] {
             return CriarOrcamento("c1", "Ana", "529.982.247-25", 0, 10, "Levar\nsexta", {}, numero,
                                   erro);
         },
         R"({"acao":"criar","clienteId":"c1","clienteNome":"Ana","clienteCpfCnpj":"529.982.247-25","descontoPct":0,"diasValidade":10,"observacao":"Levar\nsexta","itens":[]})"},
        {"cancelar", [&] { return CancelarOrcamento("o1", erro); },
         R"({"acao":"cancelar","id":"o1"})"},
        {"página", [&] { return ObterPaginaOrcamento("o1", html, erro); },
         R"({"acao":"pagina","id":"o1"})"},
        {"zap", [&] { return EnviarOrcamentoZap("o\"1", erro); }, R"({"acao":"zap","id":"o\"1"})"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.Nome);
        // Clearing first lets UnicoCorpo see only the request made by this routine.
        Site->EsquecerRequisicoes();
        EXPECT_TRUE(caso.Rotina()) << erro;
        EXPECT_EQ(UnicoCorpo(), caso.Corpo);
    }
    // The number comes from the creation reading and the page from the page reading, both taken
    // from the same canned body.
    EXPECT_EQ(numero, 17);
    EXPECT_EQ(html, "<p>x</p>");

    // A number JSON cannot carry is refused before any request.
    Site->EsquecerRequisicoes();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A NaN discount and a NaN item quantity are both refused, and the failing call also sets
    // numero back from 17 to 0.
    EXPECT_FALSE(CriarOrcamento("", "A", "", nan, 7, "", itens, numero, erro));
    EXPECT_EQ(erro, "Valor inválido.");
    EXPECT_FALSE(CriarOrcamento("", "A", "", 0, 7, "", {{"p", "n", 1, nan}}, numero, erro));
    EXPECT_EQ(erro, "Valor inválido.");
    EXPECT_EQ(numero, 0);
    EXPECT_EQ(Site->ContarRequisicoes(), 0u);
}

// An empty, missing or non-string html field each counts as no page: the call fails, sets the same
// message and leaves html empty.
TEST_F(ClienteOrcamento, ThePageMustComeWithItsHtml) {
    std::string html, erro;
    for (const char* resposta :
         {R"({"ok":true,"html":""})", R"({"ok":true})", R"({"ok":true,"html":42})"}) {
        SCOPED_TRACE(resposta);
        Responder(resposta);
        EXPECT_FALSE(ObterPaginaOrcamento("o1", html, erro));
        EXPECT_EQ(erro, "O servidor não mandou a página do orçamento.");
        EXPECT_TRUE(html.empty());
    }
    // A creation reply without a number still succeeds, and numero is reset from 5 to 0.
    Responder(R"({"ok":true})");
    int numero = 5;
    ASSERT_TRUE(CriarOrcamento("", "A", "", 0, 7, "", {}, numero, erro)) << erro;
    EXPECT_EQ(numero, 0);
}

// Fields are read by their JSON type. A number or flag sent as text counts as absent, an items
// field that is an object gives no items, and an impossible date gives 0.
TEST_F(ClienteOrcamento, ReadsQuotesWithLocalDates) {
    Responder(R"({"ok":true,"orcamentos":[
        {"id":"o1","numero":12,"clienteId":"c1","clienteNome":"Ana","clienteCpfCnpj":"1",
         "clienteTelefone":"119","vendedorNome":"Bia","observacao":"x","subtotal":100,
         "descontoPct":10,"total":90,"criadoEm":"2024-05-10T15:30:00Z","validoAte":"2024-05-17",
         "expirado":false,"itens":[{"produtoId":"p1","nome":"Arroz","preco":27.9,"quantidade":4}]},
        {"id":"o2","numero":"13","total":"90","criadoEm":"2024-05-10","validoAte":"2024-13-40",
         "expirado":"true"},
        {"id":"o3","itens":{"produtoId":"p1"}}]})");
    TOrcamentos lista;
    std::string erro;
    ASSERT_TRUE(ListarOrcamentos(lista, erro)) << erro;
    ASSERT_EQ(lista.size(), 3u);
    const TOrcamento& a = lista[0];
    EXPECT_EQ(a.numero, 12);
    EXPECT_EQ(a.clienteTelefone, "119");
    EXPECT_EQ(a.total, 90);
    EXPECT_DOUBLE_EQ(a.criadoEm, DataHoraTeste(2024, 5, 10, 12, 30));  // São Paulo is UTC-3
    // A bare date is taken as local midnight, with no zone shift.
    EXPECT_DOUBLE_EQ(a.validoAte, DataHoraTeste(2024, 5, 17));
    ASSERT_EQ(a.itens.size(), 1u);
    EXPECT_EQ(a.itens[0].quantidade, 4);
    const TOrcamento& b = lista[1];
    EXPECT_EQ(b.numero, 0);  // a number as text is no number here
    EXPECT_EQ(b.total, 0);
    EXPECT_FALSE(b.expirado);
    EXPECT_DOUBLE_EQ(b.criadoEm, DataHoraTeste(2024, 5, 10));
    EXPECT_EQ(b.validoAte, 0);
    EXPECT_TRUE(b.itens.empty());
    EXPECT_TRUE(lista[2].itens.empty());

    // A null list still succeeds and empties the list that held three quotes.
    Responder(R"({"ok":true,"orcamentos":null})");
    ASSERT_TRUE(ListarOrcamentos(lista, erro)) << erro;
    EXPECT_TRUE(lista.empty());
}

// A time with Z or an offset is moved to local time, so 01:00 UTC lands on the previous day at
// 22:00. A time with no zone keeps only the date, at midnight. Impossible dates, a month or day of
// 0, a sign in the year and a single-digit month all give 0.
TEST(DatasOrcamento, UtcMomentsInLocalTimeAndBareDates) {
    const struct {
        const char* Texto;
        TDateTime Esperado;
    } casos[] = {
        {"2024-05-10T15:30:00Z", DataHoraTeste(2024, 5, 10, 12, 30)},
        {"2024-05-10T01:00:00.000+00:00", DataHoraTeste(2024, 5, 9, 22, 0)},
        {"2024-05-10", DataHoraTeste(2024, 5, 10)},
        {"2024-05-10T15:30", DataHoraTeste(2024, 5, 10)},
        {"2024-13-40", 0},
        {"2024-02-30T10:00:00", 0},
        {"2024-00-10", 0},
        {"-024-05-10", 0},
        {"2024-5-10", 0},
        {"", 0},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.Texto);
        EXPECT_DOUBLE_EQ(LerDataIsoOrcamento(caso.Texto), caso.Esperado);
    }
}

}  // namespace teste_uorcamento
