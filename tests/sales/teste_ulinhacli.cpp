// The purchase and wallet timeline: its REST reads over the backend stand-in (paths, paging by
// timestamp, ties, renewal, failures, summaries, demo) and the panel built offscreen.
#include "backend_teste.h"
#include "core/uclientes.h"
#include "core/ulojaexemplo.h"
#include "core/utexto.h"
#include "sales/ufuncionarios.h"
#include "sales/ulinhacli.h"
#include "widgets/ucontroles.h"
#include "widgets/udesenho.h"
#include "widgets/ulistamod.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace teste_ulinhacli {

using namespace ov;
using namespace ov::teste;

// Path the session refresh posts to after a 401.
const std::string kRenovacaoLinha = "/auth/v1/token?grant_type=refresh_token";
const std::string kPedidosCli =
    "/rest/v1/pedidos?select=id,numero,criado_em,total,status,forma_pagamento,tipo_cartao,"
    "vendedores(nome),pedido_itens(nome,quantidade)";
const std::string kPagamentosCli =
    "/rest/v1/caderneta_recebimentos?select=id,valor,forma,observacao,criado_em";
// The wallet read names the seller through the pedidos_vendedor_id_fkey relation as "vendedor",
// rather than the "vendedores" the customer read uses.
const std::string kCarteira =
    "/rest/v1/pedidos?select=id,numero,criado_em,total,status,pago_em,caixa,"
    "vendedor:vendedores!pedidos_vendedor_id_fkey(nome),pedido_itens(nome,quantidade)";

// "2026-12-10T10:mm:00+00:00" for minute m counted back from 23:59 (a larger n is older).
std::string Momento(int n) {
    // Minutes since midnight, counted back from 23:59: n = 29 gives 1439 - 29 = 1410, which is
    // 23:30.
    const int total = 23 * 60 + 59 - n;
    char texto[40];
    std::snprintf(texto, sizeof texto, "2026-12-10T%02d:%02d:00.000+00:00", total / 60, total % 60);
    return texto;
}

std::string Pedido(const std::string& id, const std::string& criado, double total,
                   const std::string& extra = {}) {
    // extra is placed just before the closing brace, so it must start with a comma.
    return R"({"id":")" + id + R"(","criado_em":")" + criado + R"(","total":)" +
           FormatarNumeroPonto(total) + extra + "}";
}

std::string Lista(const std::vector<std::string>& objetos) {
    std::string r = "[";
    for (const std::string& o : objetos) {
        // r holds only "[" before the first object, so each later object gets a comma.
        if (r.size() > 1) r += ',';
        r += o;
    }
    return r + "]";
}

// The decoded value of "&criado_em=lt." in a request's path; empty without one.
std::string CursorPedido(const std::string& caminho) {
    // 14 is the length of "&criado_em=lt.", so v starts at the value itself.
    const size_t p = caminho.find("&criado_em=lt.");
    if (p == std::string::npos) return {};
    std::string v = caminho.substr(p + 14);
    v = v.substr(0, v.find('&'));
    std::string r;
    for (size_t i = 0; i < v.size(); ++i) {
        // Percent escapes are decoded, "%3A" becoming ':'; a '%' without two characters after it
        // is copied as it is.
        if (v[i] == '%' && i + 2 < v.size()) {
            r += static_cast<char>(std::stoi(v.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            r += v[i];
        }
    }
    return r;
}

// A table of rows (newest first) served as the backend would: below the cursor, at most limit.
TServidorSimulado::TGerador Tabela(std::vector<std::pair<std::string, std::string>> linhas) {
    return [linhas](const TRequisicaoRecebida& req) {
        const std::string cursor = CursorPedido(req.Caminho);
        const size_t p = req.Caminho.find("&limit=");
        // stoul stops at the first character that is not a digit, so anything after the limit is
        // ignored.
        const size_t limite = std::stoul(req.Caminho.substr(p + 7));
        std::vector<std::string> saida;
        for (const auto& [criado, json] : linhas) {
            // The timestamps share one fixed format, so string order is time order; a row equal to
            // the cursor is excluded along with the newer ones.
            if (!cursor.empty() && !(criado < cursor)) continue;
            if (saida.size() == limite) break;
            saida.push_back(json);
        }
        TRespostaSimulada r;
        r.Corpo = Lista(saida);
        return r;
    };
}

// Orders: the summary read (three columns) gets one answer, the page reads another.
TServidorSimulado::TGerador Pedidos(TRespostaSimulada resumo, TRespostaSimulada pagina) {
    // A prefix test: only the three-column summary query gets resumo.
    return [resumo, pagina](const TRequisicaoRecebida& req) {
        return req.Caminho.rfind("/rest/v1/pedidos?select=criado_em,total,status&", 0) == 0
                   ? resumo
                   : pagina;
    };
}

TRespostaSimulada Corpo(int status, std::string corpo) {
    TRespostaSimulada r;
    r.Status = status;
    r.Corpo = std::move(corpo);
    return r;
}

class LinhaCli : public TTesteBackend {
protected:
    void SetUp() override {
        TTesteBackend::SetUp();
        GarantirAplicacao();
        // A company id with a space, so the paths below show it encoded as emp%201.
        EntrarSessaoTeste({.Empresa = "emp 1"});
    }
    void TearDown() override {
        DefinirModoDemo(false);
        TTesteBackend::TearDown();
    }

    std::vector<std::string> Caminhos() const {
        std::vector<std::string> r;
        for (const auto& q : Api->Requisicoes())
            r.push_back(q.Caminho);
        return r;
    }
};

// ---------------------------------------------------------------------------------------------
// Reads

TEST_F(LinhaCli, CaminhosExatosDasCincoLeituras) {
    // Client "c/1" and employee "f&1" check that ids are encoded (c%2F1, f%261) and that the
    // cursor's ':' and '+' are encoded as well.
    Api->Responder("GET", "/rest/v1/pedidos", 200, "[]");
    Api->Responder("GET", "/rest/v1/caderneta_recebimentos", 200, "[]");
    const std::string cursor = "2026-12-10T13:12:33.123+00:00";
    const std::string lt = "&criado_em=lt.2026-12-10T13%3A12%3A33.123%2B00%3A00";
    const std::string filtroCli = "&empresa_id=eq.emp%201&cliente_id=eq.c%2F1";
    const std::string filtroCart =
        "&empresa_id=eq.emp%201&carteira_vendedor_id=eq.f%261&forma_pagamento=eq.Carteira";

    TEventosCli ev;
    std::string proximo;
    std::string msg;
    for (const std::string& c : {std::string(), cursor}) {
        Api->EsquecerRequisicoes();
        ASSERT_TRUE(CarregarEventosCliente("c/1", c, ev, proximo, msg)) << msg;
        // Each read asks for 31 rows; the next test shows that 31 rows give 30 events and a
        // cursor.
        const std::string sufixo = "&order=criado_em.desc&limit=31" + (c.empty() ? "" : lt);
        EXPECT_EQ(Caminhos(), (std::vector<std::string>{kPedidosCli + filtroCli + sufixo,
                                                        kPagamentosCli + filtroCli + sufixo}));
        Api->EsquecerRequisicoes();
        ASSERT_TRUE(CarregarCarteiraFuncionario("f&1", c, ev, proximo, msg)) << msg;
        EXPECT_EQ(Caminhos(), (std::vector<std::string>{kCarteira + filtroCart + sufixo}));
    }
    // Empty answers leave no events and no cursor.
    EXPECT_TRUE(ev.empty());
    EXPECT_TRUE(proximo.empty());

    Api->EsquecerRequisicoes();
    TResumoLinha resumo;
    ASSERT_TRUE(ResumirComprasCliente("c/1", resumo, msg)) << msg;
    ASSERT_TRUE(ResumirCarteiraFuncionario("f&1", resumo, msg)) << msg;
    // Summaries read only time, total and status, 1000 rows at a time.
    EXPECT_EQ(Caminhos(),
              (std::vector<std::string>{"/rest/v1/pedidos?select=criado_em,total,status" +
                                            filtroCli + "&order=criado_em.desc&limit=1000",
                                        "/rest/v1/pedidos?select=criado_em,total,status" +
                                            filtroCart + "&order=criado_em.desc&limit=1000"}));
}

TEST_F(LinhaCli, TrintaEUmPedidosDaoTrintaLinhasECursor) {
    std::vector<std::pair<std::string, std::string>> pedidos;
    for (int i = 0; i < 45; ++i)
        pedidos.push_back({Momento(i), Pedido("p" + std::to_string(i), Momento(i), 10 + i)});
    Api->ResponderCom("GET", "/rest/v1/pedidos", Tabela(pedidos));
    Api->Responder("GET", "/rest/v1/caderneta_recebimentos", 200, "[]");
    TEventosCli ev;
    std::string proximo;
    std::string msg;
    ASSERT_TRUE(CarregarEventosCliente("c1", "", ev, proximo, msg)) << msg;
    ASSERT_EQ(ev.size(), 30u);
    // The cursor is the time of the 30th event, Momento(29).
    EXPECT_EQ(proximo, Momento(29));
    EXPECT_EQ(ev[0].criadoEm, Momento(0));
    EXPECT_EQ(ev[0].tipo, "compra");
    // An order without items gets this detail text.
    EXPECT_EQ(ev[0].detalhe, "sem itens registrados");
    // The second page is appended to ev; only 15 rows remain, fewer than the 31 asked, so there is
    // no cursor left.
    ASSERT_TRUE(CarregarEventosCliente("c1", proximo, ev, proximo, msg)) << msg;
    ASSERT_EQ(ev.size(), 45u);
    EXPECT_TRUE(proximo.empty());
    EXPECT_EQ(ev[30].criadoEm, Momento(30));
    EXPECT_NE(Api->Requisicoes().back().Caminho.find(
                  "&criado_em=lt.2026-12-10T23%3A30%3A00.000%2B00%3A00"),
              std::string::npos);
}

TEST_F(LinhaCli, PedidosEPagamentosIntercalados) {
    std::vector<std::pair<std::string, std::string>> pedidos;
    std::vector<std::pair<std::string, std::string>> pagamentos;
    // Orders fall on even minutes and payments on odd ones, so the merged timeline alternates.
    for (int i = 0; i < 20; ++i) {
        pedidos.push_back({Momento(2 * i), Pedido("p" + std::to_string(i), Momento(2 * i), 5)});
        pagamentos.push_back(
            {Momento(2 * i + 1), R"({"id":"r)" + std::to_string(i) +
                                     R"(","valor":"7.5","forma":"Caderneta","criado_em":")" +
                                     Momento(2 * i + 1) + R"(","observacao":)" +
                                     (i == 0 ? R"("Troco")" : "null") + "}"});
    }
    Api->ResponderCom("GET", "/rest/v1/pedidos", Tabela(pedidos));
    Api->ResponderCom("GET", "/rest/v1/caderneta_recebimentos", Tabela(pagamentos));
    TEventosCli ev;
    std::string proximo;
    std::string msg;
    ASSERT_TRUE(CarregarEventosCliente("c1", "", ev, proximo, msg)) << msg;
    // Each source returns 20 rows; the merge by time keeps the newest 30.
    ASSERT_EQ(ev.size(), 30u);
    for (size_t k = 0; k < ev.size(); ++k) {
        EXPECT_EQ(ev[k].criadoEm, Momento(static_cast<int>(k)));
        EXPECT_EQ(ev[k].tipo, k % 2 ? "pagamento" : "compra");
    }
    // Forma "Caderneta" is named "Fiado", and the payment label is built from that name.
    EXPECT_EQ(ev[1].rotulo, "Pagou o fiado · Fiado");
    EXPECT_EQ(ev[1].detalhe, "Troco");
    EXPECT_EQ(ev[1].valor, 7.5);  // a text amount is read too
    // A null observation falls back to the default detail text.
    EXPECT_EQ(ev[3].detalhe, "Abatimento da caderneta");
    EXPECT_EQ(proximo, Momento(29));
    ASSERT_TRUE(CarregarEventosCliente("c1", proximo, ev, proximo, msg)) << msg;
    // The page after Momento(29) brings rows 30 to 39.
    ASSERT_EQ(ev.size(), 40u);  // the 10 oldest come on the next page
    EXPECT_EQ(ev[30].criadoEm, Momento(30));
    EXPECT_EQ(ev[39].criadoEm, Momento(39));
    EXPECT_TRUE(proximo.empty());
}

TEST_F(LinhaCli, EmpatesNoTrigesimoFicamNaPagina) {
    // Rows 29, 30 and 31 (from 0) share one time: the page keeps all three of the rows read.
    std::vector<std::pair<std::string, std::string>> pedidos;
    for (int i = 0; i < 40; ++i) {
        // Rows 29, 30 and 31 all get Momento(29).
        const std::string m = Momento(i >= 29 && i <= 31 ? 29 : i);
        pedidos.push_back({m, Pedido("p" + std::to_string(i), m, 1)});
    }
    Api->ResponderCom("GET", "/rest/v1/pedidos", Tabela(pedidos));
    Api->Responder("GET", "/rest/v1/caderneta_recebimentos", 200, "[]");
    TEventosCli ev;
    std::string proximo;
    std::string msg;
    ASSERT_TRUE(CarregarEventosCliente("c1", "", ev, proximo, msg)) << msg;
    // 31 events are kept and the cursor stays at Momento(29).
    EXPECT_EQ(ev.size(), 31u);
    EXPECT_EQ(proximo, Momento(29));

    TEventosCli carteira;
    ASSERT_TRUE(CarregarCarteiraFuncionario("f1", "", carteira, proximo, msg)) << msg;
    EXPECT_EQ(carteira.size(), 31u);
    EXPECT_EQ(proximo, Momento(29));
    // Without a tie the 31st row ends the wallet page.
    std::vector<std::pair<std::string, std::string>> sem;
    for (int i = 0; i < 40; ++i)
        sem.push_back({Momento(i), Pedido("p" + std::to_string(i), Momento(i), 1)});
    Api->ResponderCom("GET", "/rest/v1/pedidos", Tabela(sem));
    carteira.clear();
    ASSERT_TRUE(CarregarCarteiraFuncionario("f1", "", carteira, proximo, msg)) << msg;
    // With no tie, the page stops at 30 and the cursor is again the 30th time.
    EXPECT_EQ(carteira.size(), 30u);
    EXPECT_EQ(proximo, Momento(29));
}

TEST_F(LinhaCli, RenovaNo401ERepeteUmaVez) {
    // The refresh returns a new token; the two answers for orders are given in turn, 401 first.
    Api->Responder("POST", kRenovacaoLinha, 200,
                   R"({"access_token":"novo","refresh_token":"ren2"})");
    Api->Responder("GET", "/rest/v1/pedidos", 401, R"({"message":"JWT expired"})");
    Api->Responder("GET", "/rest/v1/pedidos", 200, Lista({Pedido("p1", Momento(1), 3)}));
    Api->Responder("GET", "/rest/v1/caderneta_recebimentos", 200, "[]");
    TEventosCli ev;
    std::string proximo;
    std::string msg;
    ASSERT_TRUE(CarregarEventosCliente("c1", "", ev, proximo, msg)) << msg;
    EXPECT_EQ(ev.size(), 1u);
    EXPECT_EQ(Api->ContarRequisicoes("GET", "/rest/v1/pedidos"), 2u);
    EXPECT_EQ(Api->ContarRequisicoes("POST", "/auth/v1/token"), 1u);
    // Request 2 is the repeated orders read, after the first read and the refresh, and it carries
    // the new token.
    EXPECT_EQ(Api->Requisicoes()[2].Cabecalho("Authorization"), "Bearer novo");
}

TEST_F(LinhaCli, Segundo401EFalhas) {
    struct Caso {
        TRespostaSimulada resposta;
        std::string mensagem;
    };
    TRespostaSimulada r401;
    r401.Status = 401;
    r401.Corpo = "{}";
    TRespostaSimulada r500;
    r500.Status = 500;
    r500.Corpo = "{}";
    TRespostaSimulada objeto;
    objeto.Corpo = R"({"a":1})";
    TRespostaSimulada lixo;
    lixo.Corpo = "<html>";
    // No answer first: a 200 answer of the same path would be replayed from the response cache.
    const Caso casos[] = {
        {SemResposta(), "Sem internet. A linha do tempo só funciona com internet."},
        {r401, "Não consegui buscar o histórico (401). Tente de novo."},
        {r500, "Não consegui buscar o histórico (500). Tente de novo."},
        {objeto, "Resposta inesperada do servidor."},
        {lixo, "Resposta inesperada do servidor."},
    };
    // A refresh is available, so the 401 case has to fail after its single retry.
    Api->Responder("POST", kRenovacaoLinha, 200,
                   R"({"access_token":"novo","refresh_token":"ren2"})");
    for (const Caso& c : casos) {
        Api->Responder("GET", "/rest/v1/pedidos", c.resposta);
        TEventosCli ev;
        std::string proximo;
        std::string msg;
        // The customer page, the wallet page and the customer summary fail with the same message;
        // ev stays empty.
        EXPECT_FALSE(CarregarEventosCliente("c1", "", ev, proximo, msg));
        EXPECT_EQ(msg, c.mensagem);
        EXPECT_FALSE(CarregarCarteiraFuncionario("f1", "", ev, proximo, msg));
        EXPECT_EQ(msg, c.mensagem);
        TResumoLinha resumo;
        EXPECT_FALSE(ResumirComprasCliente("c1", resumo, msg));
        EXPECT_EQ(msg, c.mensagem);
        EXPECT_TRUE(ev.empty());
    }
}

TEST_F(LinhaCli, PagamentosQueFalhamSaoIgnorados) {
    // A cancelled credit-card order with a seller; its items have a numeric quantity, a text
    // quantity and an element 7 that is not an object.
    Api->Responder(
        "GET", "/rest/v1/pedidos", 200,
        Lista({Pedido(
            "p1", Momento(1), 3,
            R"(,"status":"cancelado","forma_pagamento":"Cartao","tipo_cartao":"CREDITO","vendedores":{"nome":"Rita"},"pedido_itens":[{"nome":"Queijo","quantidade":1.5},{"nome":"Pão","quantidade":"2"},7])")}));
    // A failing payment read does not fail the call, and it leaves no message.
    Api->Responder("GET", "/rest/v1/caderneta_recebimentos", 500, "{}");
    TEventosCli ev;
    std::string proximo;
    std::string msg;
    ASSERT_TRUE(CarregarEventosCliente("c1", "", ev, proximo, msg)) << msg;
    EXPECT_TRUE(msg.empty());
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0].tipo, "cancelada");
    EXPECT_EQ(ev[0].rotulo, "Crédito · Rita");
    // 1.5 reads as "1,5x" and the text "2" as "2x"; the element 7 is left out.
    EXPECT_EQ(ev[0].detalhe, "1,5x Queijo, 2x Pão");
}

TEST_F(LinhaCli, CarteiraRotulosEPagos) {
    // a is open with a numeric caixa and a seller, b was paid with a text caixa, c is cancelled
    // with an empty pago_em, and d has only a seller.
    Api->Responder(
        "GET", "/rest/v1/pedidos", 200,
        Lista(
            {Pedido("a", Momento(1), 10, R"(,"caixa":3,"vendedor":{"nome":"Rui"})"),
             Pedido(
                 "b", Momento(2), 11,
                 R"(,"caixa":"B","pago_em":"2026-12-11T15:00:00+00:00","pedido_itens":[{"nome":"Café","quantidade":1}])"),
             Pedido("c", Momento(3), 12, R"(,"status":"cancelado","pago_em":"")"),
             Pedido("d", Momento(4), 13, R"(,"vendedor":{"nome":"Rui"})")}));
    TEventosCli ev;
    std::string proximo;
    std::string msg;
    ASSERT_TRUE(CarregarCarteiraFuncionario("f1", "", ev, proximo, msg)) << msg;
    ASSERT_EQ(ev.size(), 4u);
    EXPECT_EQ(ev[0].tipo, "carteira_aberta");
    EXPECT_EQ(ev[0].rotulo, "Caixa 3 · Rui");
    EXPECT_EQ(ev[1].tipo, "carteira_paga");
    EXPECT_EQ(ev[1].rotulo, "Caixa B");
    // The payment date comes from pago_em as dd/mm/yyyy, followed by the items.
    EXPECT_EQ(ev[1].detalhe, "Pago em 11/12/2026 · 1x Café");
    EXPECT_EQ(ev[2].tipo, "cancelada");
    // With neither caixa nor seller the label falls back to "Carteira"; d, with only a seller,
    // shows "Rui".
    EXPECT_EQ(ev[2].rotulo, "Carteira");
    EXPECT_EQ(ev[3].rotulo, "Rui");
    EXPECT_TRUE(proximo.empty());
}

TEST_F(LinhaCli, ResumoPaginaPorMil) {
    std::vector<std::pair<std::string, std::string>> linhas;
    // Dates fall strictly: month 12 - i/300, day 28 - (i%300)/12, second 59 - (i%12)*5; i = 0
    // gives 2026-12-28T12:00:59 and i = 1 gives 12:00:54.
    for (int i = 0; i < 1500; ++i) {
        char criado[40];
        std::snprintf(criado, sizeof criado, "2026-%02d-%02dT12:00:%02d+00:00", 12 - i / 300,
                      28 - (i % 300) / 12, 59 - (i % 12) * 5);
        linhas.push_back({criado, Pedido("p" + std::to_string(i), criado, 2,
                                         i % 100 == 0 ? R"(,"status":"cancelado")" : "")});
    }
    Api->ResponderCom("GET", "/rest/v1/pedidos", Tabela(linhas));
    TResumoLinha resumo;
    std::string msg;
    ASSERT_TRUE(ResumirComprasCliente("c1", resumo, msg)) << msg;
    // Two summary reads: 1000 rows, then the remaining 500 below row 999's time.
    EXPECT_EQ(Api->ContarRequisicoes(), 2u);
    EXPECT_EQ(CursorPedido(Api->Requisicoes()[1].Caminho), linhas[999].first);
    EXPECT_EQ(resumo.canceladas, 15);
    // 1485 completed orders at 2 each make 2970; cancelled ones are counted apart.
    EXPECT_EQ(resumo.compras, 1485);
    EXPECT_DOUBLE_EQ(resumo.soma, 2970);
    EXPECT_EQ(resumo.ultima, LerDataHoraUtc(linhas[1].first));  // row 0 is cancelled
    EXPECT_EQ(resumo.primeira, LerDataHoraUtc(linhas[1499].first));
}

TEST_F(LinhaCli, DemoSemRequisicoes) {
    DefinirModoDemo(true);
    ReiniciarLojaExemplo();
    // What the sample shop holds for one customer and for the staff wallets.
    const TLojaExemplo loja = CopiaLojaExemplo();
    size_t vendas = 0, pagamentos = 0;
    int32_t concluidas = 0;
    TDateTime ultimo = 0;
    for (const TVendaExemplo& v : loja.vendas)
        if (v.cliente_id == "cli-01") {
            ++vendas;
            concluidas += !v.cancelada;
            ultimo = std::max(ultimo, v.quando);
        }
    for (const TRecebimentoExemplo& r : loja.recebimentos)
        if (r.pessoa_id == "cli-01") {
            ++pagamentos;
            ultimo = std::max(ultimo, r.quando);
        }
    // The customer must have more events than one page holds, so that paging is exercised.
    ASSERT_GT(vendas + pagamentos, static_cast<size_t>(kEventosPorPagina));

    TEventosCli ev;
    // Preset to "x" to check that the call overwrites it.
    std::string proximo = "x";
    std::string msg;
    ASSERT_TRUE(CarregarEventosCliente("cli-01", "", ev, proximo, msg));
    ASSERT_GE(ev.size(), static_cast<size_t>(kEventosPorPagina));
    EXPECT_FALSE(proximo.empty()) << "more than a page";
    // The cursor is the last event's own timestamp.
    EXPECT_EQ(proximo, ev.back().criadoEm);
    EXPECT_EQ(ev[0].quando, ultimo);
    // The next pages follow the cursor to the end, without repeating a row.
    for (int pagina = 0; !proximo.empty() && pagina < 20; ++pagina)
        ASSERT_TRUE(CarregarEventosCliente("cli-01", proximo, ev, proximo, msg));
    EXPECT_TRUE(proximo.empty());
    EXPECT_EQ(ev.size(), vendas + pagamentos);
    const auto pagos = std::count_if(ev.begin(), ev.end(), [](const TEventoCli& e) {
        return e.tipo == "pagamento" && e.rotulo.rfind("Pagou o fiado · ", 0) == 0;
    });
    EXPECT_EQ(static_cast<size_t>(pagos), pagamentos);
    TResumoLinha resumo;
    ASSERT_TRUE(ResumirComprasCliente("cli-01", resumo, msg));
    // The summary counts only sales that were not cancelled.
    EXPECT_EQ(resumo.compras, concluidas);

    for (const TEquipeExemplo& m : loja.equipe) {
        TEventosCli carteira;
        ASSERT_TRUE(CarregarCarteiraFuncionario(m.id, "", carteira, proximo, msg));
        ASSERT_TRUE(ResumirCarteiraFuncionario(m.id, resumo, msg));
        // Every wallet event matches one order the summary counted.
        EXPECT_EQ(static_cast<size_t>(resumo.compras), carteira.size()) << m.nome;
        double devendo = 0;
        for (const TEventoCli& e : carteira) {
            EXPECT_TRUE(e.tipo == "carteira_aberta" || e.tipo == "carteira_paga") << e.tipo;
            if (e.tipo == "carteira_aberta") devendo += e.valor;
            if (e.tipo == "carteira_paga") {
                EXPECT_EQ(e.detalhe.rfind("Pago em ", 0), 0u);
            }
        }
        // The open events add up to the sample shop's balance for that member, within half a cent.
        EXPECT_NEAR(devendo, loja.SaldoCaderneta(m.id), 0.005) << m.nome;
    }
    // Demo mode sends nothing to the API.
    EXPECT_EQ(Api->ContarRequisicoes(), 0u);
}

TEST(LinhaCliAjudas, FormatosENomes) {
    // Quantities use a comma, a dot between thousands and show at most the decimals needed; 0.0004
    // rounds to "0".
    EXPECT_EQ(FormatarQuantidade(1.5), "1,5");
    EXPECT_EQ(FormatarQuantidade(2), "2");
    EXPECT_EQ(FormatarQuantidade(1234.25), "1.234,25");
    EXPECT_EQ(FormatarQuantidade(0.0004), "0");
    EXPECT_EQ(CodificarCursor("2026-12-10T13:12:33+00:00"), "2026-12-10T13%3A12%3A33%2B00%3A00");
    struct Caso {
        const char* forma;
        const char* tipo;
        const char* nome;
    };
    const Caso casos[] = {{"Caderneta", "", "Fiado"},     {"Cartao", "Credito", "Crédito"},
                          {"Cartao", "debito", "Débito"}, {"Cartao", "", "Cartão"},
                          {"Pix", "credito", "Pix"},      {"", "", ""}};
    for (const Caso& c : casos)
        EXPECT_EQ(NomearForma(c.forma, c.tipo), c.nome) << c.forma;
    // A zone suffix is ignored: the first 19 characters are read as UTC.
    EXPECT_EQ(LerDataHoraUtc("2026-12-10T13:12:33.5-03:00"), LerDataHoraUtc("2026-12-10T13:12:33"));
}

// ---------------------------------------------------------------------------------------------
// Panel

class PainelLinhaCli : public LinhaCli {
protected:
    void SetUp() override {
        LinhaCli::SetUp();
        // The panel is a child of Dono, so destroying Dono also destroys the panel behind the raw
        // pointer.
        Dono = std::make_unique<QWidget>();
        Dono->resize(440, 700);
        Dono->show();
        Painel = new TPainelLinhaCli(Dono.get());
    }
    void TearDown() override {
        Dono.reset();
        LinhaCli::TearDown();
    }
    std::unique_ptr<QWidget> Dono;
    TPainelLinhaCli* Painel = nullptr;
};

TEST_F(PainelLinhaCli, ClienteComRotulosDiasECores) {
    const TDateTime agora = ObterAgoraServidor();
    // Timestamp diasAtras days before the server's current time.
    auto utc = [&](double diasAtras) { return FormatarDataHoraUtc(agora - diasAtras); };
    const std::string hoje = utc(0), ontem = utc(1), antes = utc(5);
    // The summary finds one paid order of 20; the page lists that order plus a cancelled one from
    // five days ago.
    Api->ResponderCom(
        "GET", "/rest/v1/pedidos",
        Pedidos(Corpo(200, Lista({Pedido("a", hoje, 20, R"(,"status":"pago")")})),
                Corpo(200, Lista({Pedido("a", hoje, 20, R"(,"forma_pagamento":"Pix")"),
                                  Pedido("b", antes, 9,
                                         R"(,"status":"cancelado","forma_pagamento":"Pix")")}))));
    Api->Responder("GET", "/rest/v1/caderneta_recebimentos", 200,
                   Lista({R"({"valor":50,"forma":"Pix","criado_em":")" + ontem + R"("})"}));
    TCli cli;
    cli.id = "c1";
    cli.nome = "Maria";
    cli.nome_fantasia = "Mercearia";
    cli.contato = "11987654321";
    Painel->AbrirCliente(cli);
    EXPECT_TRUE(Painel->isVisible());
    EXPECT_EQ(Painel->geometry(), QRect(0, 0, 440, 700));
    EXPECT_EQ(Painel->RotuloNome()->text(), "Maria (Mercearia)");
    EXPECT_EQ(Painel->RotuloDocumento()->text(), "Sem CPF/CNPJ cadastrado · (11) 98765-4321");
    EXPECT_EQ(Painel->CartaoLegenda()->text(), "COMPRAS");
    // The card text comes from the summary, not from the list.
    EXPECT_EQ(Painel->CartaoValor()->text(), "1 compra · R$ 20,00");
    EXPECT_TRUE(Painel->CartaoLinha2()->text().startsWith("Última: "));
    // The list starts 212 pixels down, 24 in from each side, and leaves 54 pixels below it for the
    // note: 700 - 266 = 434.
    EXPECT_EQ(Painel->Lista()->geometry(), QRect(24, 212, 392, 700 - 266));
    EXPECT_EQ(Painel->Nota()->geometry(), QRect(24, 700 - 48, 392, 36));

    TListView* lista = Painel->Lista();
    ASSERT_EQ(lista->Items.Count(), 3);
    const std::string hh = FormatarDataHora(agora, "hh:nn");
    // Today's rows read "Hoje · hh:nn · form of payment".
    EXPECT_EQ(lista->Items[0]->Caption.toStdString(), "Hoje · " + hh + " · Pix");
    EXPECT_EQ(lista->Items[0]->SubItems[0], "R$ 20,00");
    EXPECT_EQ(lista->Items[0]->CorTexto, QColor(Qt::black));
    EXPECT_TRUE(lista->Items[1]->Caption.startsWith("Ontem · "));
    EXPECT_EQ(lista->Items[1]->SubItems[0].toStdString(), "+ R$ 50,00");
    // A payment shows "+" and green; a cancelled sale shows grey with its date and "cancelada".
    EXPECT_EQ(lista->Items[1]->CorTexto, QColor(10, 138, 60));
    EXPECT_EQ(lista->Items[1]->Subtitulo, "Abatimento da caderneta");
    EXPECT_TRUE(lista->Items[2]->Caption.startsWith(
        QString::fromStdString(FormatarDataHora(agora - 5, "dd/mm/yyyy"))));
    EXPECT_TRUE(lista->Items[2]->Caption.endsWith(" · cancelada"));
    EXPECT_EQ(lista->Items[2]->CorTexto, QColor(153, 153, 153));
    EXPECT_FALSE(Painel->Mensagem()->isVisible());

    // The back button hides the panel.
    QTest::mouseClick(Painel->BotaoVoltar(), Qt::LeftButton);
    EXPECT_FALSE(Painel->isVisible());
}

// In a drawer of the reference width the caption of a Pix paid through the system's charge
// does not fit its column: it reads whole on two lines of a taller row, the rows after it
// keeping their height.
TEST_F(PainelLinhaCli, UmaLegendaLongaSegueNaLinhaDeBaixo) {
    const TDateTime agora = ObterAgoraServidor();
    Api->Responder(
        "GET", "/rest/v1/pedidos", 200,
        Lista({Pedido("a", FormatarDataHoraUtc(agora - 2), 20, R"(,"forma_pagamento":"Pix")")}));
    Api->Responder("GET", "/rest/v1/caderneta_recebimentos", 200,
                   Lista({R"j({"valor":120,"forma":"Pix (cobrança do sistema)","criado_em":")j" +
                          FormatarDataHoraUtc(agora - 1) + R"("})"}));
    TCli cli;
    cli.id = "c1";
    cli.nome = "Maria";
    Painel->AbrirCliente(cli);
    TListView* lista = Painel->Lista();
    ASSERT_EQ(lista->Items.Count(), 2);
    ASSERT_TRUE(lista->Items[0]->Caption.endsWith("Pagou o fiado · Pix (cobrança do sistema)"));
    const QStringList linhas = lista->LinhasDoTituloQuebrado(0);
    ASSERT_EQ(linhas.size(), 2);
    EXPECT_EQ(linhas.join(QLatin1Char(' ')), lista->Items[0]->Caption);
    EXPECT_FALSE(lista->TextoCortado(0, 0));
    // The wrapped row grows by the height of one title line; the next row stays at 56.
    EXPECT_EQ(lista->AlturaDaLinha(0), 56 + TCustomListView::kLinhaTituloQuebrado);
    EXPECT_EQ(lista->AlturaDaLinha(1), 56);
    EXPECT_FALSE(lista->TextoCortado(1, 0));
}

TEST_F(PainelLinhaCli, ClienteSemComprasEFalhas) {
    // The summary fails with 500 while the page comes back empty.
    Api->ResponderCom("GET", "/rest/v1/pedidos", Pedidos(Corpo(500, "{}"), Corpo(200, "[]")));
    Api->Responder("GET", "/rest/v1/caderneta_recebimentos", 200, "[]");
    TCli cli;
    cli.id = "c1";
    cli.nome = "Zé";
    cli.cpf_cnpj = "12345678901";
    Painel->AbrirCliente(cli);
    EXPECT_EQ(Painel->RotuloDocumento()->text(), "CPF/CNPJ 123.456.789-01");
    // The card shows a dash plus the summary error, and the list shows its empty-state message.
    EXPECT_EQ(Painel->CartaoValor()->text(), "—");
    EXPECT_EQ(Painel->CartaoLinha2()->text(),
              "Não consegui buscar o histórico (500). Tente de novo.");
    EXPECT_TRUE(Painel->Mensagem()->isVisible());
    EXPECT_EQ(Painel->Mensagem()->text(), "Este cliente ainda não tem compra registrada.");

    // Another customer, so that no cached copy of the first one's page answers.
    Api->ResponderCom("GET", "/rest/v1/pedidos", Pedidos(Corpo(500, "{}"), SemResposta()));
    // A new id, with the page read failing for lack of connection.
    cli.id = "c2";
    Painel->AbrirCliente(cli);
    EXPECT_EQ(Painel->Mensagem()->text(),
              "Sem internet. A linha do tempo só funciona com internet.");
    // The connection error is shown in red.
    EXPECT_EQ(Painel->Mensagem()->palette().color(QPalette::WindowText), QColor(231, 0, 11));
}

TEST_F(PainelLinhaCli, CarteiraCoresDoDevidoEResumo) {
    Api->ResponderCom(
        "GET", "/rest/v1/pedidos",
        Pedidos(Corpo(200, "[]"),
                Corpo(200, Lista({Pedido("a", FormatarDataHoraUtc(ObterAgoraServidor()), 10)}))));
    struct Caso {
        double usado;
        QColor cor;
    };
    // 0.004 owed counts as nothing owed and shows green; 0.01 already shows red, although both are
    // far under the limit of 200.
    for (const Caso& c : {Caso{0.004, QColor(10, 138, 60)}, Caso{0.01, QColor(231, 0, 11)}}) {
        TFunc f;
        f.id = "f1";
        f.nome = "Rui";
        f.funcao = "Caixa";
        f.carteira_usado = c.usado;
        f.limite_carteira = 200;
        Painel->AbrirFuncionario(f);
        EXPECT_EQ(Painel->RotuloNome()->text(), "Rui (Caixa)");
        EXPECT_EQ(Painel->CartaoLegenda()->text(), "DEVENDO NA CARTEIRA");
        EXPECT_EQ(Painel->CartaoValor()->palette().color(QPalette::WindowText), c.cor);
        EXPECT_EQ(Painel->CartaoLinha2()->text(),
                  "Limite R$ 200,00  ·  Nenhuma compra na carteira");
        ASSERT_EQ(Painel->Lista()->Items.Count(), 1);
        // An open wallet order is shown in red.
        EXPECT_EQ(Painel->Lista()->Items[0]->CorTexto, QColor(231, 0, 11));
    }
}

TEST_F(PainelLinhaCli, ProximaPaginaPertoDoFim) {
    std::vector<std::pair<std::string, std::string>> pedidos;
    for (int i = 0; i < 50; ++i)
        pedidos.push_back({Momento(i), Pedido("p" + std::to_string(i), Momento(i), 1)});
    Api->ResponderCom("GET", "/rest/v1/pedidos", Tabela(pedidos));
    Api->Responder("GET", "/rest/v1/caderneta_recebimentos", 200, "[]");
    TCli cli;
    cli.id = "c1";
    Painel->AbrirCliente(cli);
    TListView* lista = Painel->Lista();
    // The first page holds 30 rows, and the cursor is the 30th row's time.
    ASSERT_EQ(lista->Items.Count(), 30);
    EXPECT_EQ(Painel->Cursor(), Momento(29));
    const size_t antes = Api->ContarRequisicoes();

    // A wheel step far from the end asks nothing.
    auto rolar = [&](int passos) {
        const QPointF p(100, 100);
        // A negative vertical delta of 120 per step scrolls the list down.
        QWheelEvent roda(p, lista->mapToGlobal(p), QPoint(), QPoint(0, -120 * passos), Qt::NoButton,
                         Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(lista, &roda);
    };
    rolar(1);
    EXPECT_GT(lista->Rolagem(), 0);
    EXPECT_FALSE(lista->EstaPertoDoFim(6));
    EXPECT_EQ(Api->ContarRequisicoes(), antes);
    // Within 6 rows of the end the next page comes.
    while (!lista->EstaPertoDoFim(6) && lista->Rolagem() < lista->RolagemMaxima())
        rolar(1);
    EXPECT_EQ(lista->Items.Count(), 50);
    EXPECT_TRUE(Painel->Cursor().empty());
    EXPECT_EQ(Api->ContarRequisicoes(), antes + 2);
}

TEST_F(PainelLinhaCli, DemoNaoPedeNada) {
    DefinirModoDemo(true);
    ReiniciarLojaExemplo();
    TCli cli;
    cli.id = "cli-03";
    cli.nome = "Demo";
    Painel->AbrirCliente(cli);
    // The card sums the sample shop's sales of the customer; the list shows its first page.
    int32_t compras = 0;
    double soma = 0;
    // The expected figures are summed straight from the sample shop's uncancelled sales of this
    // customer.
    LerLojaExemplo([&](const TLojaExemplo& loja) {
        for (const TVendaExemplo& v : loja.vendas)
            if (v.cliente_id == cli.id && !v.cancelada) {
                ++compras;
                soma += v.Total();
            }
    });
    ASSERT_GT(compras, 1);
    EXPECT_GE(Painel->Lista()->Items.Count(), kEventosPorPagina);
    EXPECT_EQ(Painel->CartaoValor()->text(), QString::number(compras) +
                                                 QStringLiteral(" compras · R$ ") +
                                                 ParaQString(FormatarMoeda(soma)));
    // The demo panel sends nothing to the API.
    EXPECT_EQ(Api->ContarRequisicoes(), 0u);
}

}  // namespace teste_ulinhacli
