// Sales of a period and single sales over the backend stand-in.
#include "backend_teste.h"
#include "core/ulojaexemplo.h"
#include "sales/uvendas.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

// Everything of this file lives in its own namespace, so that files compiled together
// never see each other's helpers.
namespace teste_uvendas {

using namespace ov;
using namespace ov::teste;

const std::string kPedidos = "/rest/v1/pedidos";

// Reads the integer after the last "offset=" (7 characters long), so "...&limit=500&offset=1000"
// gives 1000; a path with no offset, such as the single-sale query, gives -1.
int LerOffset(const std::string& caminho) {
    const size_t p = caminho.rfind("offset=");
    return p == std::string::npos ? -1 : std::stoi(caminho.substr(p + 7));
}

// A period of `total` sales, served in the pages the request asks for.
TServidorSimulado::TGerador PeriodoCom(int total) {
    // The generator captures `total` by value and builds one page per request, so paging through
    // it behaves like a table of that many rows.
    return [total](const TRequisicaoRecebida& req) {
        const int offset = LerOffset(req.Caminho);
        std::string corpo = "[";
        // A page holds ids offset up to min(total, offset+500)-1: with total 800 and offset 500
        // that is v500..v799, 300 rows, and an offset at or past total yields "[]".
        for (int i = offset; i < std::min(total, offset + 500); ++i) {
            // corpo is just "[" (size 1) until the first row is added, so the comma goes before
            // every row but the first.
            if (corpo.size() > 1) corpo += ',';
            corpo += R"({"id":"v)" + std::to_string(i) + R"(","total":1,"status":"concluido"})";
        }
        corpo += "]";
        // Only the body is set; every other field keeps TRespostaSimulada's defaults.
        TRespostaSimulada r;
        r.Corpo = std::move(corpo);
        return r;
    };
}

// A failed encoding is recorded by EXPECT_TRUE, but the test goes on with t still 0.
TDateTime Local(int ano, int mes, int dia, int hora = 0, int minuto = 0) {
    TDateTime t = 0;
    EXPECT_TRUE(CodificarDataHora(ano, mes, dia, hora, minuto, 0, 0, t));
    return t;
}

class Vendas : public TTesteBackend {
protected:
    void SetUp() override {
        TTesteBackend::SetUp();
        DefinirModoDemo(false);
        DefinirModoDemo(false);
        EntrarSessaoTeste({.Renovacao = std::nullopt});
    }
    void TearDown() override {
        // Demo mode is switched off before the base teardown, so a test that turned it on does not
        // leave it on for the next one.
        DefinirModoDemo(false);
        DefinirModoDemo(false);
        TTesteBackend::TearDown();
    }
};

// Pins the whole period query: the select list, the company filter, a half-open range (gte start,
// lt end), manual entries left out (lancamento_manual null or false), newest first, and a first
// page of limit 500 at offset 0.
TEST_F(Vendas, ThePeriodQueryIsExact) {
    // An empty array ends paging, so exactly one request is expected.
    Api->Responder("GET", kPedidos, 200, "[]");
    TVendas vendas;
    std::string erro;
    ASSERT_TRUE(CarregarVendas(Local(2026, 12, 14), Local(2026, 12, 15), vendas, erro)) << erro;
    const auto reqs = Api->Requisicoes();
    ASSERT_EQ(reqs.size(), 1u);
    // Local midnight in São Paulo is 03:00 UTC.
    EXPECT_EQ(reqs[0].Caminho,
              "/rest/v1/pedidos?select=id,criado_em,total,subtotal,desconto_pct,forma_pagamento,"
              "status,canal,origem,cliente_nome,observacao,valor_recebido,troco,nfce_status,"
              "motivo_cancelamento,entrega_endereco,vendedores(nome),pedido_itens(nome,preco,"
              "quantidade)&empresa_id=eq.emp-1&and=(criado_em.gte.2026-12-14T03:00:00Z,"
              "criado_em.lt.2026-12-15T03:00:00Z)&or=(lancamento_manual.is.null,"
              "lancamento_manual.eq.false)&order=criado_em.desc&limit=500&offset=0");
    EXPECT_EQ(reqs[0].Cabecalho("Authorization"), "Bearer tok");
}

// Each case maps rows on the server to requests and sales kept: 499 is one short page and stops;
// 500 is a full page, so a second request gets "[]"; 5000 is ten full pages, and the loader stops
// at that cap without an eleventh request; 6000 still makes ten requests and keeps 5000.
TEST_F(Vendas, PagesOf500UpTo5000) {
    const struct {
        int Total;
        size_t Pedidos;
        size_t Vendas;
    } casos[] = {
        {499, 1, 499},
        {500, 2, 500},
        {5000, 10, 5000},
        {6000, 10, 5000},
    };
    for (const auto& c : casos) {
        Api->ResponderCom("GET", kPedidos, PeriodoCom(c.Total));
        // Clears the previous case's requests so the counts below belong to this case only.
        Api->EsquecerRequisicoes();
        TVendas vendas;
        std::string erro;
        ASSERT_TRUE(CarregarVendas(Local(2026, 11, 1), Local(2026, 12, 1), vendas, erro))
            << c.Total << erro;
        EXPECT_EQ(vendas.size(), c.Vendas) << c.Total;
        const auto reqs = Api->Requisicoes();
        ASSERT_EQ(reqs.size(), c.Pedidos) << c.Total;
        // Pages are asked for in order: offsets 0, 500, 1000, and so on.
        for (size_t i = 0; i < reqs.size(); ++i)
            EXPECT_EQ(LerOffset(reqs[i].Caminho), static_cast<int>(i) * 500) << c.Total;
        // Rows keep the order they were served in, so the first is v0 and the last is v(count-1).
        if (!vendas.empty()) {
            EXPECT_EQ(vendas.front().id, "v0");
            EXPECT_EQ(vendas.back().id, "v" + std::to_string(c.Vendas - 1));
        }
    }
}

TEST_F(Vendas, StatusNfceAndFieldsAreRead) {
    // Eight rows cover each status and NFC-e code plus fields of the wrong JSON type; the last row
    // has nothing but an id.
    Api->Responder("GET", kPedidos, 200, R"([
      {"id":"0123456789abcdef","status":"concluido","nfce_status":"autorizada",
       "criado_em":"2026-03-01T00:30:00.123456+00:00","cliente_nome":"Ana","forma_pagamento":"Pix",
       "vendedores":{"nome":"Juliana"},"canal":"ifood","origem":"app","observacao":"sem sal",
       "motivo_cancelamento":"","entrega_endereco":"Rua A, 1","subtotal":30,"desconto_pct":10,
       "total":27,"valor_recebido":50,"troco":23,
       "pedido_itens":[{"nome":"Pão","quantidade":2,"preco":0.75},7,{"nome":"Leite"}]},
      {"id":"b","status":"cancelado","nfce_status":"contingencia","vendedores":[{"nome":"X"}]},
      {"id":"c","status":"pendente","nfce_status":"processando","total":"12"},
      {"id":"d","status":"aceito","nfce_status":"erro"},
      {"id":"e","status":"saiu","nfce_status":"cancelada","criado_em":"2026-03-01"},
      {"id":"f","status":"devolvido","nfce_status":"rejeitada"},
      {"id":"g","status":"Concluido","nfce_status":""},
      {"id":"h"}
    ])");
    TVendas v;
    std::string erro;
    ASSERT_TRUE(CarregarVendas(Local(2026, 2, 1), Local(2026, 4, 1), v, erro)) << erro;
    // Every row is kept, including the one with only an id.
    ASSERT_EQ(v.size(), 8u);

    // Known status and NFC-e codes get display text; unknown ones ("devolvido", the capitalised
    // "Concluido") pass through unchanged, and a missing status gives "". An unknown or empty
    // NFC-e code gives "". ContaComoVenda is false only for the cancelled and pending rows.
    const struct {
        const char* Status;
        const char* Nfce;
        bool Cancelado, Pendente, Conta;
    } esperado[] = {
        {"Concluída", "NFC-e autorizada", false, false, true},
        {"Cancelada", "NFC-e em contingência", true, false, false},
        {"Pendente", "NFC-e processando", false, true, false},
        {"Aceito", "NFC-e com erro", false, false, true},
        {"Saiu p/ entrega", "NFC-e cancelada", false, false, true},
        {"devolvido", "", false, false, true},
        {"Concluido", "", false, false, true},
        {"", "", false, false, true},
    };
    for (size_t i = 0; i < v.size(); ++i) {
        EXPECT_EQ(v[i].status_texto, esperado[i].Status) << i;
        EXPECT_EQ(v[i].nfce_texto, esperado[i].Nfce) << i;
        EXPECT_EQ(v[i].cancelado, esperado[i].Cancelado) << i;
        EXPECT_EQ(v[i].pendente, esperado[i].Pendente) << i;
        EXPECT_EQ(ContaComoVenda(v[i]), esperado[i].Conta) << i;
    }

    const TVenda& a = v[0];
    // id_curto is the first 8 characters of the id.
    EXPECT_EQ(a.id_curto, "01234567");
    EXPECT_EQ(a.cliente_nome, "Ana");
    EXPECT_EQ(a.forma_pagamento, "Pix");
    EXPECT_EQ(a.vendedor_nome, "Juliana");
    EXPECT_EQ(a.canal, "ifood");
    EXPECT_EQ(a.origem, "app");
    EXPECT_EQ(a.observacao, "sem sal");
    EXPECT_EQ(a.entrega_endereco, "Rua A, 1");
    // The UTC text's first 19 characters, shown in São Paulo time.
    EXPECT_EQ(FormatarDataHora(a.criado_em, "dd/mm/yyyy hh:nn:ss"), "28/02/2026 21:30:00");
    EXPECT_DOUBLE_EQ(a.subtotal, 30);
    EXPECT_DOUBLE_EQ(a.desconto_pct, 10);
    EXPECT_DOUBLE_EQ(a.total, 27);
    EXPECT_DOUBLE_EQ(a.valor_recebido, 50);
    EXPECT_DOUBLE_EQ(a.troco, 23);
    // The item list keeps all three entries, including the bare number 7.
    ASSERT_EQ(a.itens.size(), 3u);
    EXPECT_EQ(a.itens[0].nome, "Pão");
    EXPECT_DOUBLE_EQ(a.itens[0].quantidade, 2);
    EXPECT_DOUBLE_EQ(a.itens[0].preco, 0.75);
    // A line that is not an object keeps its place, empty.
    EXPECT_EQ(a.itens[1].nome, "");
    EXPECT_EQ(a.itens[1].quantidade, 0);
    EXPECT_EQ(a.itens[2].nome, "Leite");
    // A missing preco reads as 0.
    EXPECT_EQ(a.itens[2].preco, 0);

    EXPECT_EQ(v[1].vendedor_nome, "");  // "vendedores" as a list does not count
    EXPECT_EQ(v[2].total, 0);           // a number sent as text reads 0
    EXPECT_EQ(v[4].criado_em, 0);       // ten characters are no timestamp
    // A row without pedido_itens gets an empty item list.
    EXPECT_TRUE(v[7].itens.empty());
}

// Each failure returns false with a message, and the rows already read stay in vendas.
TEST_F(Vendas, FailuresKeepWhatWasRead) {
    TVendas vendas;
    std::string erro;
    // A JSON object where an array is expected, and text that is not JSON, both give the same
    // generic message.
    Api->Responder("GET", kPedidos, 200, R"({"id":"x"})");
    EXPECT_FALSE(CarregarVendas(1, 2, vendas, erro));
    EXPECT_EQ(erro, "Resposta inesperada do servidor.");

    Api->Responder("GET", kPedidos, 200, "<html>");
    EXPECT_FALSE(CarregarVendas(1, 2, vendas, erro));
    EXPECT_EQ(erro, "Resposta inesperada do servidor.");

    // On a 400, the body's "message" is passed through as the error.
    Api->Responder("GET", kPedidos, 400, R"({"message":"column x does not exist"})");
    EXPECT_FALSE(CarregarVendas(1, 2, vendas, erro));
    EXPECT_EQ(erro, "column x does not exist");

    // The second page fails: the first 500 stay.
    Api->ResponderCom("GET", kPedidos, [](const TRequisicaoRecebida& req) {
        // Offset 0 gets a full page of 500 rows out of 800, so the loader asks for offset 500, and
        // that request gets the 500.
        if (LerOffset(req.Caminho) == 0) return PeriodoCom(800)(req);
        TRespostaSimulada r;
        r.Status = 500;
        r.Corpo = "{}";
        return r;
    });
    EXPECT_FALSE(CarregarVendas(1, 2, vendas, erro));
    EXPECT_EQ(erro, "O servidor recusou (500).");
    // The call returns false, yet vendas keeps the first page's 500 rows.
    EXPECT_EQ(vendas.size(), 500u);

    TRespostaSimulada derrubar;
    // Every later request in this test gets this response, which the comments below treat as being
    // offline.
    derrubar.Derrubar = true;
    Api->Responder("GET", kPedidos, derrubar);
    // Another period: nothing of it is in the response cache.
    EXPECT_FALSE(CarregarVendas(3, 4, vendas, erro));
    EXPECT_FALSE(erro.empty());
    // Nothing was cached for this period, so vendas is left empty.
    EXPECT_TRUE(vendas.empty());
    // The first page of the earlier period is: offline, it comes from the copy on disk.
    EXPECT_FALSE(CarregarVendas(1, 2, vendas, erro));
    EXPECT_EQ(vendas.size(), 500u);
}

// The single-sale query percent-encodes the id (space %20, / %2F, & %26), filters by company, and
// has no order, limit or offset. The reply has two rows, and the loaded sale is the one whose id
// matches.
TEST_F(Vendas, OneSaleByEncodedIdAndCompany) {
    Api->Responder("GET", kPedidos, 200,
                   R"([{"id":"a b/c&d","status":"concluido","pedido_itens":[{"nome":"X"}]},
                       {"id":"outra"}])");
    TVenda venda;
    std::string erro;
    ASSERT_TRUE(CarregarVenda("a b/c&d", venda, erro)) << erro;
    EXPECT_EQ(venda.id, "a b/c&d");
    ASSERT_EQ(venda.itens.size(), 1u);
    const auto reqs = Api->Requisicoes();
    ASSERT_EQ(reqs.size(), 1u);
    EXPECT_EQ(reqs[0].Caminho,
              "/rest/v1/pedidos?select=id,criado_em,total,subtotal,desconto_pct,forma_pagamento,"
              "status,canal,origem,cliente_nome,observacao,valor_recebido,troco,nfce_status,"
              "motivo_cancelamento,entrega_endereco,vendedores(nome),pedido_itens(nome,preco,"
              "quantidade)&id=eq.a%20b%2Fc%26d&empresa_id=eq.emp-1");

    // A 200 with an empty array, an object or non-JSON all read as "not found".
    const struct {
        int Status;
        const char* Corpo;
        const char* Erro;
    } falhas[] = {
        {200, "[]", "Venda não encontrada."},
        {200, "{}", "Venda não encontrada."},
        {200, "<html>", "Venda não encontrada."},
        // A read changes nothing: a 401 the renewal did not cure is the login's end.
        {401, "{}", "Sua entrada venceu. Saia e entre de novo."},
        {500, R"({"message":"falhou"})", "falhou"},
        // Statuses the client does not take came from a server that is there (each case asks
        // for a sale never read before: no kept copy stands in).
        {410, "{}", "O servidor respondeu 410 (o endereço não existe mais)."},
        {429, "{}", "O servidor respondeu 429 (muitas requisições seguidas)."},
        {502, "<html>", "O servidor falhou (502). Tente de novo daqui a pouco."},
    };
    for (const auto& f : falhas) {
        Api->Responder("GET", kPedidos, f.Status, f.Corpo);
        // The pointer difference gives each case its own id, e.g. "venda-3" for the 401 row, so no
        // cached copy can answer for it.
        const std::string id = "venda-" + std::to_string(&f - falhas);
        EXPECT_FALSE(CarregarVenda(id, venda, erro)) << f.Status << " " << f.Corpo;
        EXPECT_EQ(erro, f.Erro) << f.Status << " " << f.Corpo;
        // On failure the output sale is cleared.
        EXPECT_EQ(venda.id, "") << f.Corpo;
    }
    // The limit is 1 MiB (1<<20); the body below is 2 MiB of spaces inside brackets, well over it.
    DefinirLimiteRespostaHttp(size_t{1} << 20);
    Api->Responder("GET", kPedidos, 200, "[" + std::string(size_t{2} << 20, ' ') + "]");
    EXPECT_FALSE(CarregarVenda("nova", venda, erro));
    // The limit goes back to 0 before the check, so a failed check does not leave it set for later
    // tests.
    DefinirLimiteRespostaHttp(0);
    EXPECT_EQ(erro, "A resposta do servidor passou de 1 MB e foi descartada.");
}

// An empty id fails at once, with no request, and clears the sale passed in even though it held
// "antiga".
TEST_F(Vendas, AnEmptyIdIsNotFoundOutsideDemoMode) {
    TVenda venda;
    venda.id = "antiga";
    std::string erro;
    EXPECT_FALSE(CarregarVenda("", venda, erro));
    EXPECT_EQ(erro, "Venda não encontrada.");
    EXPECT_EQ(venda.id, "");
    EXPECT_TRUE(venda.itens.empty());
    EXPECT_EQ(Api->ContarRequisicoes(), 0u);
}

TEST_F(Vendas, DemoModeAnswersWithoutTheBackend) {
    TVenda venda;
    std::string erro;
    DefinirModoDemo(true);
    EXPECT_FALSE(CarregarVenda("", venda, erro));
    EXPECT_EQ(erro, "Venda não encontrada.");
    // An id that is not in the sample shop also fails.
    EXPECT_FALSE(CarregarVenda("demo-1", venda, erro));

    // A day of the sample shop: every sale of it, newest first, each one opening as itself.
    const TLojaExemplo loja = CopiaLojaExemplo();
    // The day chosen is three days before the server's today.
    const TDateTime dia = ObterHojeServidor() - 3;
    const std::vector<const TVendaExemplo*> doDia = loja.VendasEntre(dia, dia + 1);
    ASSERT_FALSE(doDia.empty());
    TVendas vendas;
    ASSERT_TRUE(CarregarVendas(dia, dia + 1, vendas, erro));
    ASSERT_EQ(vendas.size(), doDia.size());
    std::set<std::string> ids;
    for (size_t i = 0; i < vendas.size(); ++i) {
        const TVenda& v = vendas[i];
        // VendasEntre lists the day oldest first, while CarregarVendas returns newest first, so
        // index i is matched against the other end of doDia.
        const TVendaExemplo& amostra = *doDia[doDia.size() - 1 - i];
        EXPECT_EQ(v.id, amostra.id);
        EXPECT_EQ(v.id_curto, amostra.id.substr(0, 8));
        // Short ids must be unique within the day.
        EXPECT_TRUE(ids.insert(v.id_curto).second) << v.id_curto;
        EXPECT_EQ(SoData(v.criado_em), dia);
        if (i) {
            EXPECT_GT(vendas[i - 1].criado_em, v.criado_em);  // newest first
        }
        EXPECT_EQ(v.cancelado, amostra.cancelada);
        EXPECT_EQ(v.status_texto, amostra.cancelada ? "Cancelada" : "Concluída");
        EXPECT_EQ(v.motivo_cancelamento, amostra.motivo_cancelamento);
        EXPECT_EQ(v.nfce_texto.empty(), amostra.nfce == 0);
        EXPECT_EQ(v.cliente_nome, loja.NomePessoa(amostra.cliente_id));
        EXPECT_EQ(v.vendedor_nome, loja.Membro(amostra.vendedor_id)->nome);
        // rfind at position 0 is a prefix test: forma_pagamento must begin with the sale's main
        // payment form.
        EXPECT_EQ(v.forma_pagamento.rfind(amostra.FormaPrincipal(), 0), 0u) << v.forma_pagamento;
        double itens = 0;
        for (const TItemVenda& item : v.itens)
            itens += item.quantidade * item.preco;
        // Line totals may be off from the sale total by up to 0.011 per item, allowing for
        // rounding of each line.
        EXPECT_NEAR(itens, v.total, 0.011 * static_cast<double>(v.itens.size())) << v.id;
        EXPECT_NEAR(v.total, amostra.Total(), 0.001);
        // Change is the amount received minus the cash paid, or 0 when nothing was received.
        EXPECT_NEAR(v.troco,
                    v.valor_recebido > 0 ? v.valor_recebido - amostra.PagoCom("Dinheiro") : 0,
                    0.001);

        // Each listed sale, loaded on its own, must match its list entry.
        ASSERT_TRUE(CarregarVenda(v.id, venda, erro)) << erro;
        EXPECT_EQ(venda.id, v.id);
        EXPECT_EQ(venda.criado_em, v.criado_em);
        EXPECT_EQ(venda.itens.size(), v.itens.size());
        EXPECT_DOUBLE_EQ(venda.total, v.total);
    }
    EXPECT_EQ(Api->ContarRequisicoes(), 0u);
}

// Channels are trimmed and matched without regard to case ("99compras" also gives "99"). The
// origin "catalogo" counts only when the channel is empty; any other origin, such as "checkout",
// gives Balcão. An unknown channel gets a capital first letter and is cut to 41 characters: the
// 52-letter code keeps 26+15.
TEST(NomeCanalVenda, CodesAndOrigins) {
    const struct {
        const char* Canal;
        const char* Origem;
        const char* Nome;
    } casos[] = {
        {"", "", "Balcão"},
        {"", "checkout", "Balcão"},
        {"  ", " CATALOGO ", "Catálogo"},
        {"ifood", "catalogo", "iFood"},
        {"IFOOD", "", "iFood"},
        {"99compras", "", "99"},
        {"99", "", "99"},
        {"  WhatsApp\t", "", "WhatsApp"},
        {"keeta", "", "Keeta"},
        {"TikTok", "", "TikTok"},
        {"RAPPI", "", "Rappi"},
        {"loja fisica", "", "Loja fisica"},
        {"abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz", "",
         "Abcdefghijklmnopqrstuvwxyzabcdefghijklmno"},
    };
    for (const auto& c : casos) {
        TVenda v;
        v.canal = c.Canal;
        v.origem = c.Origem;
        EXPECT_EQ(NomearCanalVenda(v), c.Nome) << c.Canal << "|" << c.Origem;
    }
}

}  // namespace teste_uvendas
