// The credit-book client: request bodies, replies read into records, and demo mode.
#include "backend_teste.h"
#include "core/ucaderneta.h"
#include "core/ulojaexemplo.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

// Everything of this file lives in its own namespace, so that files compiled together
// never see each other's helpers.
namespace teste_ucaderneta {

using namespace ov;
using namespace ov::teste;

// Tests the credit-book client functions against a simulated site. Each call must send exactly one
// request with the expected method, path, query and JSON body. Replies must be read into debtor,
// purchase, payment and charge records, with malformed items skipped and outputs cleared on
// failure. The Caderneta fixture starts every test out of demo mode with a test session, and the
// site double records requests and serves canned replies by method and path. The last test turns
// demo mode on: the sample store then answers reads and writes, and nothing is sent.
const std::string kCaderneta = "/api/pdv/caderneta";
// Both writes, lancar and receber, post to this path; they differ only by the "acao" field of the
// body.
const std::string kAcao = "/api/pdv/caderneta/acao";
// Every charge call (payments, Pix, boleto, WhatsApp) posts here, told apart by "acao".
const std::string kCobranca = "/api/pdv/caderneta/cobranca";

// Each test starts from a logged-in session, so every request can be checked for its Authorization
// header.
class Caderneta : public TTesteBackend {
protected:
    void SetUp() override {
        TTesteBackend::SetUp();
        // Demo mode is turned off before the session is entered, so the session and every call
        // below go through the simulated site.
        DefinirModoDemo(false);
        EntrarSessaoTeste({.Renovacao = std::nullopt});
    }
    void TearDown() override {
        // Demo mode is turned off again, so the last test, which turns it on, does not carry it
        // into the tests run after it.
        DefinirModoDemo(false);
        TTesteBackend::TearDown();
    }
};

TEST_F(Caderneta, EveryOperationSendsItsExactRequest) {
    TRespostaSimulada padrao;
    // One default reply serves every case. It carries both a Pix code and a boleto link, because
    // the Pix and boleto calls fail without them (see PixAndBankSlipNeedTheirCodeAndLink).
    padrao.Corpo = R"({"ok":true,"copiaECola":"000201","url":"https://b/1"})";
    Site->ResponderPadrao(padrao);
    // Each case pairs a call, which builds its own output records and returns the call's result,
    // with the one request that call must produce.
    const struct {
        std::function<bool(std::string&)> Chamar;
        const char* Metodo;
        const char* Caminho;
        const char* Corpo;
    } casos[] = {
        {[](std::string& e) {
             TDevedores d;
             return CarregarDevedores(d, e);
         },
         "GET", "/api/pdv/caderneta", ""},
        {[](std::string& e) {
             TDevedores d;
             return CarregarQuitados(d, e);
         },
         "GET", "/api/pdv/caderneta?quitados=1", ""},
        {[](std::string& e) {
             TCompras c;
             // The id holds a space, an ampersand and an equals sign. The expected query
             // percent-encodes all three, so the id cannot add query parameters of its own.
             return CarregarComprasDevedor("c 1&x=2", "cliente", false, c, e);
         },
         "GET", "/api/pdv/caderneta?id=c%201%26x%3D2&tipo=cliente", ""},
        {[](std::string& e) {
             TCompras c;
             // Passing true adds todas=1 to the query; with false the parameter is left out
             // entirely.
             return CarregarComprasDevedor("f1", "funcionario", true, c, e);
         },
         "GET", "/api/pdv/caderneta?id=f1&tipo=funcionario&todas=1", ""},
        {[](std::string& e) {
             // The amount is written with two decimals, and the quote inside the description is
             // escaped in the JSON body.
             return LancarNaCaderneta("cliente", "c1", 1234.5, "Vale \"gás\"", e);
         },
         "POST", "/api/pdv/caderneta/acao",
         R"({"acao":"lancar","tipo":"cliente","id":"c1","valor":1234.50,"descricao":"Vale \"gás\""})"},
        {[](std::string& e) {
             double aplicado = 0;
             // A negative amount is sent as given, as -3.00, and the ids become a JSON array in
             // the order passed.
             return ReceberNaCaderneta("funcionario", "f1", {"p1", "p2"}, -3, "Pix", "", aplicado,
                                       e);
         },
         "POST", "/api/pdv/caderneta/acao",
         R"({"acao":"receber","tipo":"funcionario","id":"f1","pedidoIds":["p1","p2"],"valor":-3.00,"forma":"Pix","observacao":""})"},
        {[](std::string& e) {
             double aplicado = 0;
             // An empty id list is still sent as [], and the newline in the note is escaped as \n.
             return ReceberNaCaderneta("cliente", "c1", {}, 12.5, "Dinheiro", "troco\n", aplicado,
                                       e);
         },
         "POST", "/api/pdv/caderneta/acao",
         R"({"acao":"receber","tipo":"cliente","id":"c1","pedidoIds":[],"valor":12.50,"forma":"Dinheiro","observacao":"troco\n"})"},
        {[](std::string& e) {
             TPagamentos p;
             TCobrancaInfo i;
             return CarregarCobranca("c1", p, i, e);
         },
         "POST", "/api/pdv/caderneta/cobranca", R"({"acao":"pagamentos","clienteId":"c1"})"},
        {[](std::string& e) {
             TPixGerado pix;
             return GerarPixCaderneta("c1", {"p1"}, 80, pix, e);
         },
         "POST", "/api/pdv/caderneta/cobranca",
         R"({"acao":"pix","clienteId":"c1","pedidoIds":["p1"],"valor":80.00})"},
        {[](std::string& e) {
             TBoletoGerado b;
             return GerarBoletoCaderneta("c1", {"p1", "p3"}, 7, b, e);
         },
         "POST", "/api/pdv/caderneta/cobranca",
         R"({"acao":"boleto","clienteId":"c1","pedidoIds":["p1","p3"],"dias":7})"},
        {[](std::string& e) {
             return EnviarCobrancaWhatsApp("c1", {"Olá, Ana!", "Pix: 0002"}, e);
         },
         "POST", "/api/pdv/caderneta/cobranca",
         R"({"acao":"zap","clienteId":"c1","textos":["Olá, Ana!","Pix: 0002"]})"},
    };
    for (const auto& c : casos) {
        // The log is cleared before each case so that the size check below counts only the
        // requests of this call.
        Site->EsquecerRequisicoes();
        // The error text starts non-empty so that the next checks prove a successful call clears
        // it.
        std::string erro = "antigo";
        EXPECT_TRUE(c.Chamar(erro)) << c.Caminho << " " << erro;
        EXPECT_EQ(erro, "");
        const auto reqs = Site->Requisicoes();
        ASSERT_EQ(reqs.size(), 1u) << c.Corpo;
        EXPECT_EQ(reqs[0].Metodo, c.Metodo);
        EXPECT_EQ(reqs[0].Caminho, c.Caminho);
        EXPECT_EQ(reqs[0].Corpo, c.Corpo);
        // The bearer token comes from the session entered in SetUp.
        EXPECT_EQ(reqs[0].Cabecalho("Authorization"), "Bearer tok");
    }
    // Every case went to Site and none reached Api.
    EXPECT_EQ(Api->ContarRequisicoes(), 0u);
}

TEST_F(Caderneta, AmountsAndLists) {
    const struct {
        double Valor;
        const char* Texto;
    } valores[] = {{12.5, "12.50"},     {-3, "-3.00"},
                   {1234.5, "1234.50"}, {1234567.891, "1234567.89"},
                   {0, "0.00"},         {0.1 + 0.2, "0.30"}};
    // Amounts always keep two decimals and no thousands separator: 1234567.891 becomes 1234567.89.
    // Rounding to cents hides the binary error of 0.1 + 0.2.
    for (const auto& v : valores)
        EXPECT_EQ(FormatarNumeroJsonCaderneta(v.Valor), v.Texto);
    EXPECT_EQ(ListaTextosJson({}), "[]");
    // Quotes are escaped and non-ASCII text is kept byte for byte.
    EXPECT_EQ(ListaTextosJson({"a", "b\"c", "ç"}), R"(["a","b\"c","ç"])");
}

TEST_F(Caderneta, DebtorsAndPaidOffAccounts) {
    Site->Responder("GET", kCaderneta, 200, R"({"ok":true,"devedores":[
        {"id":"c1","tipo":"cliente","nome":"Ana","contato":"11999990000","funcao":"","total":186.4,
         "limite":500,"qtdPedidos":3.5,"maisAntigo":"2026-03-01T00:30:00Z","ultimoPagamento":"2026-03-02T00:00:00Z"},
        "lixo",
        {"id":"f1","tipo":"funcionario","nome":"Marcos","funcao":"Repositor","total":"9","qtdPedidos":"2"}
    ]})");
    TDevedores d;
    std::string erro;
    ASSERT_TRUE(CarregarDevedores(d, erro)) << erro;
    // Three items arrive, but the bare string "lixo" is skipped, leaving two records.
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0].id, "c1");
    EXPECT_EQ(d[0].tipo, "cliente");
    EXPECT_EQ(d[0].nome, "Ana");
    EXPECT_EQ(d[0].contato, "11999990000");
    EXPECT_DOUBLE_EQ(d[0].total, 186.4);
    EXPECT_DOUBLE_EQ(d[0].limite, 500);
    EXPECT_EQ(d[0].qtdPedidos, 4);  // rounded, halves to even
    // The expected text is three hours behind the UTC stamp, so a time just after midnight UTC
    // falls on the previous day.
    EXPECT_EQ(FormatarDataHora(d[0].maisAntigo, "dd/mm/yyyy hh:nn"), "28/02/2026 21:30");
    EXPECT_FALSE(d[0].quitado);
    EXPECT_EQ(d[0].ultimoPagamento, 0);  // only in the paid-off list
    EXPECT_EQ(d[1].funcao, "Repositor");
    EXPECT_EQ(d[1].total, 0);  // an amount sent as text reads 0
    // A count sent as text also reads 0.
    EXPECT_EQ(d[1].qtdPedidos, 0);

    Site->Responder("GET", kCaderneta + "?quitados=1", 200, R"({"ok":true,"quitados":[
        {"id":"c9","maisAntigo":"2026-01-01T12:00:00Z","ultimaCompra":"2026-02-01T12:00:00Z",
         "ultimoPagamento":"2026-02-10T12:00:00Z"}]})");
    ASSERT_TRUE(CarregarQuitados(d, erro)) << erro;
    ASSERT_EQ(d.size(), 1u);
    EXPECT_TRUE(d[0].quitado);
    // The expected time matches the ultimaCompra field of the reply, not maisAntigo: in the
    // paid-off list maisAntigo is read from the last purchase.
    EXPECT_EQ(FormatarDataHora(d[0].maisAntigo, "dd/mm/yyyy hh:nn"), "01/02/2026 09:00");
    EXPECT_EQ(FormatarDataHora(d[0].ultimoPagamento, "dd/mm/yyyy hh:nn"), "10/02/2026 09:00");

    // No list, or something else where the list should be: nobody owes, and that is fine.
    for (const char* corpo : {R"({"ok":true})", R"({"ok":true,"devedores":{}})"}) {
        Site->Responder("GET", kCaderneta, 200, corpo);
        // The output is filled beforehand to show that a successful call replaces it rather than
        // appending.
        d.resize(3);
        EXPECT_TRUE(CarregarDevedores(d, erro)) << corpo;
        EXPECT_TRUE(d.empty());
    }
    // A refusal empties the output too.
    Site->Responder("GET", kCaderneta, 403, R"({"ok":false,"erro":"Sem acesso à caderneta."})");
    d.resize(3);
    // The 403 body's "erro" text becomes the error message.
    EXPECT_FALSE(CarregarDevedores(d, erro));
    EXPECT_EQ(erro, "Sem acesso à caderneta.");
    EXPECT_TRUE(d.empty());
}

TEST_F(Caderneta, PurchasesWithTheirReceipts) {
    Site->Responder("GET", kCaderneta, 200, R"J({"ok":true,"compras":[
        {"id":"p1","codigo":"1042","forma":"Caderneta","criadoEm":"2026-11-09T13:12:33.5Z",
         "total":1500,"pago":1500,"saldo":0,"pagoEm":"2026-11-10T12:00:00Z","recebimentos":[
            {"quando":"2026-11-09T13:12:33Z","forma":"Pix (cobrança do sistema)","valor":500},
            3,
            {"forma":"Dinheiro","valor":1000},
            {"quando":"0000-01-01T00:00:00Z","forma":"Cartão (cobrança do sistema) (cobrança do sistema)","valor":-0.5}
         ]
},
        {"id":"p2","total":20,"saldo":20,"recebimentos":{}}
    ]
})J");
    TCompras c;
    std::string erro;
    ASSERT_TRUE(CarregarComprasDevedor("c1", "cliente", true, c, erro)) << erro;
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[0].codigo, "1042");
    EXPECT_EQ(c[0].forma, "Caderneta");
    // The half second in the stamp does not change the seconds shown, and the time is again three
    // hours behind UTC.
    EXPECT_EQ(FormatarDataHora(c[0].criadoEm, "dd/mm/yyyy hh:nn:ss"), "09/11/2026 10:12:33");
    EXPECT_DOUBLE_EQ(c[0].total, 1500);
    EXPECT_DOUBLE_EQ(c[0].pago, 1500);
    EXPECT_DOUBLE_EQ(c[0].saldo, 0);
    EXPECT_EQ(FormatarDataHora(c[0].pagoEm, "dd/mm/yyyy"), "10/11/2026");
    // The receipts are joined into one text, one line per item, with no trailing newline. The item
    // 3 is skipped. A receipt with no time, or with a year-zero time, shows no date. Only one
    // trailing "(cobrança do sistema)" is removed from the payment method. Amounts use the R$
    // style with a dot for thousands and a comma for decimals.
    EXPECT_EQ(c[0].recebimentos,
              "↳ 09/11/2026 10:12 · Pix · R$ 500,00\n"
              "↳ Dinheiro · R$ 1.000,00\n"
              "↳ Cartão (cobrança do sistema) · R$ -0,50");
    // With no pagoEm in the reply the date stays 0. A receipt list sent as an object yields empty
    // text.
    EXPECT_EQ(c[1].pagoEm, 0);
    EXPECT_EQ(c[1].recebimentos, "");
}

TEST_F(Caderneta, ChargeInfoAndPayments) {
    Site->Responder("POST", kCobranca, 200, R"({"ok":true,"pago":85,"temAsaas":true,"cpfOk":"sim",
        "contato":"11988887777",
        "compras":[{"id":"p1","cobranca":true},{"id":"p2","cobranca":false},{"id":"p3"},
                   "p4",{"id":"p5","cobranca":true}],
        "pagamentos":[{"quando":"2026-11-09T13:00:00Z","valor":50,"forma":"Pix","quem":"Juliana",
                       "compra":"Venda 1042","obs":"adiantado"},null,{"valor":35}]})");
    TPagamentos p;
    TCobrancaInfo info;
    std::string erro;
    ASSERT_TRUE(CarregarCobranca("c1", p, info, erro)) << erro;
    EXPECT_DOUBLE_EQ(info.pago, 85);
    EXPECT_TRUE(info.temAsaas);
    EXPECT_FALSE(info.cpfOk);  // only the JSON boolean counts
    EXPECT_EQ(info.contato, "11988887777");
    // Only ids flagged with cobranca true are kept. p3, which has no flag, and the bare "p4" are
    // left out.
    EXPECT_EQ(info.comCobranca, (std::vector<std::string>{"p1", "p5"}));
    // The null payment is skipped. The payment holding only a value is kept, with its time left at
    // 0.
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(FormatarDataHora(p[0].quando, "dd/mm hh:nn"), "09/11 10:00");
    EXPECT_DOUBLE_EQ(p[0].valor, 50);
    EXPECT_EQ(p[0].forma, "Pix");
    EXPECT_EQ(p[0].quem, "Juliana");
    EXPECT_EQ(p[0].compra, "Venda 1042");
    EXPECT_EQ(p[0].obs, "adiantado");
    EXPECT_EQ(p[1].quando, 0);

    // A failure leaves everything cleared.
    Site->Responder("POST", kCobranca, 200, R"({"ok":false,"erro":"Cliente não encontrado."})");
    EXPECT_FALSE(CarregarCobranca("c1", p, info, erro));
    EXPECT_EQ(erro, "Cliente não encontrado.");
    EXPECT_TRUE(p.empty());
    EXPECT_TRUE(info.comCobranca.empty());
    EXPECT_EQ(info.pago, 0);
    EXPECT_FALSE(info.temAsaas);
}

TEST_F(Caderneta, PixAndBankSlipNeedTheirCodeAndLink) {
    TPixGerado pix;
    std::string erro;
    Site->Responder("POST", kCobranca, 200, R"({"ok":true,"valor":80,"quantas":2,
        "qrCodeBase64":"iVBOR","copiaECola":"000201","vencimento":"2026-11-10"})");
    ASSERT_TRUE(GerarPixCaderneta("c1", {"p1", "p2"}, 80, pix, erro)) << erro;
    EXPECT_DOUBLE_EQ(pix.valor, 80);
    EXPECT_EQ(pix.quantas, 2);
    EXPECT_EQ(pix.qrCodeBase64, "iVBOR");
    EXPECT_EQ(pix.copiaECola, "000201");
    EXPECT_EQ(pix.vencimento, "2026-11-10");

    Site->Responder("POST", kCobranca, 200,
                    R"({"ok":true,"valor":80,"quantas":"3","copiaECola":""})");
    // Success needs a non-empty copiaECola. Without it the call fails with its own message, even
    // though the reply says ok.
    EXPECT_FALSE(GerarPixCaderneta("c1", {"p1"}, 80, pix, erro));
    EXPECT_EQ(erro, "O banco não devolveu o código do Pix. Tente de novo.");
    EXPECT_DOUBLE_EQ(pix.valor, 80);  // what the reply held stays
    // A quantas sent as text does not count, and the record holds 1.
    EXPECT_EQ(pix.quantas, 1);

    Site->Responder("POST", kCobranca, 200, R"({"ok":false,"erro":"Conta Asaas não conectada."})");
    EXPECT_FALSE(GerarPixCaderneta("c1", {"p1"}, 80, pix, erro));
    EXPECT_EQ(erro, "Conta Asaas não conectada.");
    // When the reply says ok false, the record is cleared instead of keeping the values from the
    // previous call.
    EXPECT_EQ(pix.valor, 0);

    TBoletoGerado boleto;
    Site->Responder(
        "POST", kCobranca, 200,
        R"({"ok":true,"url":"https://banco/b/1","vencimento":"2026-11-17","valor":80})");
    ASSERT_TRUE(GerarBoletoCaderneta("c1", {"p1"}, 7, boleto, erro)) << erro;
    EXPECT_EQ(boleto.url, "https://banco/b/1");
    EXPECT_EQ(boleto.vencimento, "2026-11-17");
    EXPECT_DOUBLE_EQ(boleto.valor, 80);
    // The reply has no quantas, and the record holds 1.
    EXPECT_EQ(boleto.quantas, 1);

    Site->Responder("POST", kCobranca, 200, R"({"ok":true,"valor":80,"quantas":4})");
    // A boleto without a url fails the same way a Pix without a code does, while the rest of the
    // reply is still read into the record.
    EXPECT_FALSE(GerarBoletoCaderneta("c1", {"p1"}, 7, boleto, erro));
    EXPECT_EQ(erro, "O banco não devolveu o link do boleto. Tente de novo.");
    EXPECT_EQ(boleto.quantas, 4);
}

TEST_F(Caderneta, ReceiptAppliedAmountAndRefusals) {
    double aplicado = -1;
    std::string erro;
    Site->Responder("POST", kAcao, 200, R"({"ok":true,"aplicado":40.5})");
    ASSERT_TRUE(ReceberNaCaderneta("cliente", "c1", {"p1"}, 50, "Pix", "", aplicado, erro));
    EXPECT_DOUBLE_EQ(aplicado, 40.5);

    // A non-JSON body yields a generic message that carries the HTTP status.
    Site->Responder("POST", kAcao, 500, "<html>erro</html>");
    EXPECT_FALSE(ReceberNaCaderneta("cliente", "c1", {"p1"}, 50, "Pix", "", aplicado, erro));
    EXPECT_EQ(erro, "Resposta inesperada do servidor (500).");
    // The applied amount is reset to 0 on failure, not left at the 40.5 of the previous call.
    EXPECT_EQ(aplicado, 0);
    EXPECT_FALSE(LancarNaCaderneta("cliente", "c1", 5, "x", erro));
    EXPECT_EQ(erro, "Resposta inesperada do servidor (500).");

    // Credit-book writes need the network: nothing is kept for later.
    ModoSemInternet = true;
    Site->EsquecerRequisicoes();
    EXPECT_FALSE(LancarNaCaderneta("cliente", "c1", 5, "x", erro));
    EXPECT_EQ(erro, "Modo sem internet.");
    EXPECT_EQ(Site->ContarRequisicoes(), 0u);
}

TEST_F(Caderneta, DemoModeAnswersWithoutTheBackend) {
    DefinirModoDemo(true);
    std::string erro;
    // Every date in the sample store is expected to lie before this server time.
    const TDateTime agora = ObterAgoraServidor();

    // The sample store is reset before reading, so the counts below do not depend on earlier
    // tests.
    ReiniciarLojaExemplo();
    TDevedores d;
    ASSERT_TRUE(CarregarDevedores(d, erro));
    ASSERT_GE(d.size(), 3u);
    int clientes = 0;
    for (const TDevedor& x : d) {
        clientes += x.tipo == "cliente";
        if (x.tipo == "funcionario") {
            EXPECT_FALSE(x.funcao.empty());
        }
        EXPECT_FALSE(x.contato.empty());
        EXPECT_LT(x.maisAntigo, agora);
        EXPECT_GT(x.total, 0);
    }
    EXPECT_GE(clientes, 2);
    // The first debtor is copied here because d is overwritten by the paid-off list just below.
    const TDevedor devedor = d.front();

    ASSERT_TRUE(CarregarQuitados(d, erro));
    ASSERT_GE(d.size(), 1u);
    for (const TDevedor& x : d) {
        EXPECT_TRUE(x.quitado);
        EXPECT_LT(x.ultimoPagamento, agora);
    }

    TCompras c;
    ASSERT_TRUE(CarregarComprasDevedor(devedor.id, devedor.tipo, false, c, erro));
    // Without todas, only open purchases come back, and their number matches the debtor's
    // qtdPedidos.
    EXPECT_EQ(c.size(), static_cast<size_t>(devedor.qtdPedidos));
    const size_t abertas = c.size();
    ASSERT_TRUE(CarregarComprasDevedor(devedor.id, devedor.tipo, true, c, erro));
    ASSERT_GT(c.size(), abertas) << "the paid purchases come too";
    EXPECT_FALSE(c.front().recebimentos.empty()) << "the oldest purchase was paid";
    // d[0] is now the first paid-off account, not the debtor copied above.
    ASSERT_TRUE(CarregarComprasDevedor(d[0].id, d[0].tipo, false, c, erro));
    EXPECT_TRUE(c.empty());  // a paid-off account has only paid purchases

    TPagamentos p;
    TCobrancaInfo info;
    ASSERT_TRUE(CarregarCobranca("cli-01", p, info, erro));
    ASSERT_GE(p.size(), 2u);
    double pago = 0;
    for (const TPagamento& x : p)
        pago += x.valor;
    // The payments' values must add up to the reported paid total within half a cent.
    EXPECT_NEAR(info.pago, pago, 0.005);
    EXPECT_TRUE(info.temAsaas && info.cpfOk);
    EXPECT_TRUE(info.comCobranca.empty());

    EXPECT_TRUE(LancarNaCaderneta("cliente", "cli-01", 5, "x", erro));
    double aplicado = 0;
    EXPECT_TRUE(ReceberNaCaderneta(devedor.tipo, devedor.id, {}, 33.3, "Pix", "", aplicado, erro));
    // In demo mode the whole amount received is reported as applied.
    EXPECT_DOUBLE_EQ(aplicado, 33.3);
    // The reset is called again after the writes above, so the sample store goes back to its
    // starting data.
    ReiniciarLojaExemplo();
    // No request reached the site for any read or write in demo mode.
    EXPECT_EQ(Site->ContarRequisicoes(), 0u);

    // Charges have no fixtures: in demo mode the HTTP client refuses them without sending.
    Site->Responder("POST", kCobranca, 200, R"({"ok":true})");
    EXPECT_FALSE(EnviarCobrancaWhatsApp("c1", {"oi"}, erro));
    EXPECT_EQ(erro, kErroModoDemo);
    EXPECT_EQ(Site->ContarRequisicoes(), 0u);
}

}  // namespace teste_ucaderneta
