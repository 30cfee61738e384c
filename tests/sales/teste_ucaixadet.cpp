// The shift detail and falling-ticket clients over the site stand-in, their member rules, and
// the detail sheet painted offscreen (its texts recorded by the test support's paint device).
#include "backend_teste.h"
#include "core/ulojaexemplo.h"
#include "gravador_textos.h"
#include "modo_demo_teste.h"
#include "sales/ucaixadet.h"
#include "sales/ucaixadet_demo.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace teste_ucaixadet {

using namespace ov;
using namespace ov::teste;

const std::string kDetalhe = "/api/pdv/caixa-detalhe";
const std::string kAlertas = "/api/pdv/caixa-alertas";
// The renewal path carries its grant type in the query. Only the 401 tests register an answer for
// it.
const std::string kRenovacao = "/auth/v1/token?grant_type=refresh_token";

// What the sheet drew at a width: every text with its colour, and the content height.
struct TDesenho {
    // Texts are kept in the order the recording device received them. When two texts are equal,
    // Achar and NaLinhaDe pick by that order.
    std::vector<TTextoGravado> Textos;
    // PintarConteudo writes the content height here through its out parameter. It starts at zero,
    // so a paint that never sets it shows up as zero.
    int Altura = 0;

    // This is a linear search for the first text equal to texto, returning nullptr when none
    // matches. Callers that dereference the result directly rely on the text having been drawn.
    const TTextoGravado* Achar(const QString& texto) const {
        for (const auto& t : Textos)
            if (t.Texto == texto) return &t;
        return nullptr;
    }
    // Tem needs an exact match, while Contem below accepts a substring.
    bool Tem(const QString& texto) const { return Achar(texto) != nullptr; }
    bool Contem(const QString& parte) const {
        for (const auto& t : Textos)
            if (t.Texto.contains(parte)) return true;
        return false;
    }
    // The texts drawn on the same line (baseline) as the first text equal to rotulo, left to
    // right, without it.
    QStringList NaLinhaDe(const QString& rotulo) const {
        const TTextoGravado* r = Achar(rotulo);
        QStringList s;
        // An absent label yields an empty list, so comparing it against an expected non-empty list
        // fails instead of crashing.
        if (!r) return s;
        std::vector<const TTextoGravado*> linha;
        for (const auto& t : Textos)
            if (&t != r && std::fabs(t.Ponto.y() - r->Ponto.y()) < 0.5) linha.push_back(&t);
        // Sorting by x puts the line in left-to-right order. std::sort is not stable, so texts at
        // the same x come out in no set order.
        std::sort(linha.begin(), linha.end(),
                  [](auto* a, auto* b) { return a->Ponto.x() < b->Ponto.x(); });
        for (auto* t : linha)
            s << t->Texto;
        return s;
    }
};

// The default width of 460 matches the width the sheet fixture gives the widget.
TDesenho Desenhar(TFolhaCaixa& folha, int largura = 460) {
    TGravador dispositivo(largura);
    TDesenho d;
    {
        // The painter lives in its own block, so painting has ended by the time the recorded texts
        // are read below.
        QPainter p(&dispositivo);
        // The sheet paints its content at the given width and reports the height it used into
        // d.Altura.
        folha.PintarConteudo(p, largura, d.Altura);
    }
    d.Textos = dispositivo.Textos();
    return d;
}

// Recorded text colours are compared against these. The sheet tests use kTexto for plain values,
// kSuave for muted captions, kVermelho for failures and negatives, kAzul for positive differences,
// and kVerde for an exact or open state.
const QColor kTexto = CorRGB(0x182620);
const QColor kSuave = CorRGB(0x46534B);
const QColor kVermelho = CorRGB(0xDC2626);
const QColor kVerde = CorRGB(0x1A9C56);
const QColor kAzul = CorRGB(0x1D78AD);

// This is a closed session in which the counted amount equals the expected one, so its difference
// is zero. The card tests find the card row by the expected amount's text, "R$ 1.840,50".
TCxDet DetalheFechado() {
    TCxDet d;
    d.aberto = false;
    d.abertoEm = DataHoraTeste(2025, 3, 10, 8, 0);
    // The closing time is what the sheet shows next to "Fechado", formatted by
    // FormatarDataHoraOuTraco.
    d.fechadoEm = DataHoraTeste(2025, 3, 10, 16, 30);
    d.temEsperado = true;
    // Both flags are set, so the cards show values rather than dashes. Clearing temInformado turns
    // the counted and difference cards into dashes.
    d.temInformado = true;
    d.esperado = 1840.50;
    d.informado = 1840.50;
    return d;
}

// ---- the clients over the site stand-in ---------------------------------------------------------

class ClienteCaixaDet : public TTesteBackend {
protected:
    void SetUp() override {
        TTesteBackend::SetUp();
        // After sign-in every request carries the bearer "tok", which is checked below. The 401
        // tests depend on this session being renewable.
        EntrarSessaoTeste();
    }
};

TEST_F(ClienteCaixaDet, BodiesPathsAndTimeOuts) {
    // The single answer registered here also serves the second detail call below.
    Site->Responder("POST", kDetalhe, 200, R"({"ok":true,"caixa":{"caixaNumero":"3"}})");
    Site->Responder("POST", kAlertas, 200, R"({"ok":true,"alertas":[]})");
    TCxDet d;
    std::string msg;
    ASSERT_TRUE(CarregarDetalheCaixa("sess-1", d, msg)) << msg;
    EXPECT_EQ(d.caixaNumero, "3");
    // An id with a quote stays one string member: it cannot forge the body.
    ASSERT_TRUE(CarregarDetalheCaixa(R"(a","empresa":"x)", d, msg));
    TCxAlertas alertas;
    ASSERT_TRUE(BuscarAlertasCaixa(alertas));
    // Requests are recorded in send order: two detail calls, then the alerts call.
    const auto reqs = Site->Requisicoes();
    ASSERT_EQ(reqs.size(), 3u);
    for (const auto& r : reqs) {
        EXPECT_EQ(r.Metodo, "POST");
        EXPECT_EQ(r.Cabecalho("Authorization"), "Bearer tok");
    }
    EXPECT_EQ(reqs[0].Caminho, kDetalhe);
    // The body is exactly one member with no spaces, so any change to the serializer's spacing
    // breaks this comparison.
    EXPECT_EQ(reqs[0].Corpo, R"({"sessaoId":"sess-1"})");
    EXPECT_EQ(reqs[1].Corpo, R"({"sessaoId":"a\",\"empresa\":\"x"})");
    EXPECT_EQ(reqs[2].Caminho, kAlertas);
    // The alerts call sends an empty object as its body.
    EXPECT_EQ(reqs[2].Corpo, "{}");
    // A backslash is doubled in the body, so "x\y" becomes "x\\y".
    EXPECT_EQ(MontarCorpoDetalheCaixa("x\\y"), R"({"sessaoId":"x\\y"})");
    // The timeouts are 60 s for the detail and 30 s for the alerts.
    EXPECT_EQ(kTempoDetalheCaixaMs, 60000);
    EXPECT_EQ(kTempoAlertasCaixaMs, 30000);
}

TEST_F(ClienteCaixaDet, FailuresGiveTheirTextsAndTheAlertsJustFail) {
    struct TCaso {
        TRespostaSimulada resposta;
        std::string mensagem;
    };
    // Each case maps an answer to the message it must give. No answer gives the no-internet text.
    // Non-JSON gives "unexpected" with the status. A JSON value that is not an object gives
    // "unexpected" without it. An "erro" member is shown as it is. Without one, the status goes
    // into "recusou". ok as the string "true" is still a refusal, so only a JSON true counts.
    const TCaso casos[] = {
        {SemResposta(), "Sem internet. O detalhe do caixa só abre com internet."},
        {Resposta(200, "<html>erro</html>", "text/html"), "Resposta inesperada do servidor (200)."},
        {Resposta(200, "[1,2]"), "Resposta inesperada do servidor."},
        {Resposta(200, R"({"ok":false,"erro":"Sessão não encontrada."})"),
         "Sessão não encontrada."},
        {Resposta(500, R"({"ok":false})"), "O servidor recusou (500)."},
        {Resposta(200, R"({"ok":"true","caixa":{}})"), "O servidor recusou (200)."},
    };
    for (const TCaso& c : casos) {
        Site->Responder("POST", kDetalhe, c.resposta);
        Site->Responder("POST", kAlertas, c.resposta);
        TCxDet d;
        // Stale values are seeded so the test shows a failure clears the detail and overwrites the
        // message.
        d.caixaNumero = "velho";
        std::string msg = "velha";
        EXPECT_FALSE(CarregarDetalheCaixa("s", d, msg)) << c.mensagem;
        EXPECT_EQ(msg, c.mensagem);
        EXPECT_TRUE(d.caixaNumero.empty());
        // The list starts with two elements, so the empty check proves a failed fetch clears it.
        TCxAlertas alertas(2);
        EXPECT_FALSE(BuscarAlertasCaixa(alertas)) << c.mensagem;
        EXPECT_TRUE(alertas.empty());
    }
}

TEST_F(ClienteCaixaDet, A401IsRenewedAndRepeatedOnce) {
    // The renewal hands out a new access token, "novo", along with a new refresh token.
    Api->Responder("POST", kRenovacao, 200, R"({"access_token":"novo","refresh_token":"ren2"})");
    // Detail answers are served in the order registered: first the 401, then the 200.
    Site->Responder("POST", kDetalhe, 401, R"({"ok":false,"erro":"JWT expired"})");
    Site->Responder("POST", kDetalhe, 200, R"({"ok":true,"caixa":{"vendedorNome":"Ana"}})");
    TCxDet d;
    std::string msg;
    ASSERT_TRUE(CarregarDetalheCaixa("s", d, msg)) << msg;
    EXPECT_EQ(d.vendedorNome, "Ana");
    auto reqs = Site->Requisicoes();
    ASSERT_EQ(reqs.size(), 2u);
    // The repeat carries the renewed token and the same body as the first try.
    EXPECT_EQ(reqs[1].Cabecalho("Authorization"), "Bearer novo");
    EXPECT_EQ(reqs[1].Corpo, reqs[0].Corpo);

    // The repeat without an answer is the no-internet text.
    Site->EsquecerRequisicoes();
    Site->Responder("POST", kAlertas, 401, R"({"ok":false})");
    Site->Responder("POST", kAlertas, SemResposta());
    TCxAlertas alertas;
    EXPECT_FALSE(BuscarAlertasCaixa(alertas));
    // Exactly two calls are made, the first and one repeat. An empty answer after the renewal ends
    // the attempt with no further retry.
    EXPECT_EQ(Site->ContarRequisicoes("POST", kAlertas), 2u);
}

TEST_F(ClienteCaixaDet, AFailedRenewalReadsThe401On) {
    // The renewal itself is refused here, so the 401 is handled as an ordinary failure.
    Api->Responder("POST", kRenovacao, 400, R"({"error":"invalid_grant"})");
    Site->Responder("POST", kDetalhe, 401, R"({"ok":false,"erro":"JWT expired"})");
    TCxDet d;
    std::string msg;
    EXPECT_FALSE(CarregarDetalheCaixa("s", d, msg));
    // When the 401 body has "erro", that text becomes the message.
    EXPECT_EQ(msg, "JWT expired");
    Site->Responder("POST", kDetalhe, 401, R"({"ok":false})");
    EXPECT_FALSE(CarregarDetalheCaixa("s", d, msg));
    // Without "erro", the message falls back to the refusal text with the status.
    EXPECT_EQ(msg, "O servidor recusou (401).");
    // One request per call, which means no repeat follows a failed renewal.
    EXPECT_EQ(Site->ContarRequisicoes("POST", kDetalhe), 2u);
}

TEST_F(ClienteCaixaDet, AReplyWithoutCaixaIsAnOpenEmptySession) {
    Site->Responder("POST", kDetalhe, 200, R"({"ok":true})");
    TCxDet d;
    // The count is seeded so the test shows reading resets every member rather than keeping
    // earlier values.
    d.qtdVendas = 9;
    std::string msg;
    ASSERT_TRUE(CarregarDetalheCaixa("s", d, msg));
    EXPECT_TRUE(d.aberto);
    EXPECT_EQ(d.qtdVendas, 0);
    EXPECT_EQ(d.fechadoEm, 0);
    EXPECT_FALSE(d.temEsperado);
    EXPECT_TRUE(d.linhasFechamento.empty());
    EXPECT_TRUE(d.vendas.empty());
}

// ---- member rules
// --------------------------------------------------------------------------------

TCxDet Ler(const std::string& caixa, const std::string& resto = {}) {
    TDocumentoJson doc;
    // resto is spliced after the caixa value. It must start with a comma to add members beside
    // caixa, as in the sales test, which reads vendas and itens from the root.
    EXPECT_TRUE(doc.Analisar(R"({"ok":true,"caixa":)" + caixa + resto + "}")) << caixa;
    TCxDet d;
    // The reader fills d from the whole reply's root, not from the caixa object alone.
    LerDetalheCaixaJson(doc.Raiz(), d);
    return d;
}

TEST(RegrasCaixaDet, NumbersTextsAndFlags) {
    struct TCaso {
        const char* caixa;
        bool temInformado;
        double informado;
        int32_t qtdVendas;
        double debito;
    };
    // Only JSON numbers are read, so null and strings leave a member unset or zero. temInformado
    // tells a counted 0 apart from none. qtdVendas rounds, with 14.4 becoming 14, 14.6 becoming 15
    // and 14.5 becoming 14, and it clamps 1e30 to INT32_MAX. totalCartaoDebito adds totalCartao to
    // it: 10 + 5 = 15, or 5 alone when totalCartao is a string.
    const TCaso casos[] = {
        {R"({"valorFechamentoInformado":null})", false, 0, 0, 0},
        {R"({"valorFechamentoInformado":"12.5"})", false, 0, 0, 0},
        {R"({"valorFechamentoInformado":0})", true, 0, 0, 0},
        {R"({"valorFechamentoInformado":12.5,"qtdVendas":14.4})", true, 12.5, 14, 0},
        {R"({"qtdVendas":14.6})", false, 0, 15, 0},
        {R"({"qtdVendas":14.5})", false, 0, 14, 0},
        {R"({"qtdVendas":"20"})", false, 0, 0, 0},
        {R"({"qtdVendas":1e30})", false, 0, INT32_MAX, 0},
        {R"({"totalCartao":10,"totalCartaoDebito":5})", false, 0, 0, 15},
        {R"({"totalCartao":"10","totalCartaoDebito":5})", false, 0, 0, 5},
    };
    for (const TCaso& c : casos) {
        const TCxDet d = Ler(c.caixa);
        EXPECT_EQ(d.temInformado, c.temInformado) << c.caixa;
        EXPECT_EQ(d.informado, c.informado) << c.caixa;
        EXPECT_EQ(d.qtdVendas, c.qtdVendas) << c.caixa;
        EXPECT_EQ(d.totalCartaoDebito, c.debito) << c.caixa;
    }
    // Here a numeric name reads as empty, a fractional item count is cut, and an array where a
    // count is expected reads as 0. A closing form spelled "Cartao" is shown as "Cartão". Each
    // closing line's difference is counted minus expected, rounded to the cent.
    const TCxDet d =
        Ler(R"({"vendedorNome":7,"caixaNumero":"2","itensCancelados":{"quantidade":2.5,"valor":3},)"
            R"("vendasCanceladas":[1],"linhasFechamento":[{"forma":"Cartao","esperado":100,)"
            R"("informado":99.994},{"forma":"Pix","esperado":5,"informado":5},3]})");
    EXPECT_EQ(d.vendedorNome, "");
    EXPECT_EQ(d.caixaNumero, "2");
    EXPECT_EQ(d.itensCanceladosQtd, 2);
    EXPECT_EQ(d.itensCanceladosValor, 3);
    EXPECT_EQ(d.vendasCanceladasQtd, 0);
    ASSERT_EQ(d.linhasFechamento.size(), 3u);
    EXPECT_EQ(d.linhasFechamento[0].forma, "Cartão");
    // For the first closing line, 99.994 − 100 = −0.006, which rounds to −0.01 at the cent.
    EXPECT_DOUBLE_EQ(d.linhasFechamento[0].diferenca, -0.01);
    EXPECT_EQ(d.linhasFechamento[1].forma, "Pix");
    EXPECT_EQ(d.linhasFechamento[1].diferenca, 0);
    // An element that is not an object still takes its place, zeroed.
    EXPECT_EQ(d.linhasFechamento[2].forma, "");
}

TEST(RegrasCaixaDet, DatesAndTheOpenFlag) {
    struct TCaso {
        const char* fechado;  // the fechadoEm member as JSON, nullptr for missing
        bool aberto;
        TDateTime fechadoEm;
    };
    // A missing, null or empty fechadoEm, or a number in its place, keeps the session open with no
    // closing time. Any non-empty string marks it closed, even when the text does not parse (a
    // month of 13, or a date alone), and then the time stays 0. Stamps in UTC read three hours
    // earlier: 02:30Z becomes 23:30 of the day before. Fractions and a +00:00 offset are accepted.
    const TCaso casos[] = {
        {nullptr, true, 0},
        {"null", true, 0},
        {R"("")", true, 0},
        {"20250301", true, 0},
        {R"("2025-03-01T02:30:00Z")", false, DataHoraTeste(2025, 2, 28, 23, 30)},
        {R"("2025-03-01T02:30:00.123+00:00")", false, DataHoraTeste(2025, 2, 28, 23, 30)},
        {R"("2025-13-01T00:00:00")", false, 0},
        {R"("2025-03-01")", false, 0},
    };
    for (const TCaso& c : casos) {
        // abertoEm is always present, and fechadoEm is added only when the case gives one.
        const std::string caixa =
            c.fechado ? std::string(R"({"abertoEm":"2025-03-01T02:30:00Z","fechadoEm":)") +
                            c.fechado + "}"
                      : std::string(R"({"abertoEm":"2025-03-01T02:30:00Z"})");
        const TCxDet d = Ler(caixa);
        EXPECT_EQ(d.aberto, c.aberto) << caixa;
        // Times are compared as numbers, within 1e-9, since they come from arithmetic on stamps.
        EXPECT_NEAR(d.fechadoEm, c.fechadoEm, 1e-9) << caixa;
        // The opening time reads the same whatever fechadoEm holds.
        EXPECT_NEAR(d.abertoEm, DataHoraTeste(2025, 2, 28, 23, 30), 1e-9);
    }
}

TEST(RegrasCaixaDet, SalesCartItemsAndAlerts) {
    // In the vendas array a null element still takes its place, with an empty tipo, and a string
    // among a sale's items becomes an item with an empty name. An item whose quantidade is the
    // string "1" is read without a quantity.
    const TCxDet d = Ler("{}", R"(,"vendas":[{"tipo":"concluida","quando":"2025-03-10T13:05:00Z",)"
                               R"("valor":42.9,"formaPagamento":"Cartao","itens":[{"nome":"Café",)"
                               R"("quantidade":2,"preco":9.5},"x"]},null],)"
                               R"("itens":[{"produto":"Queijo","quantidade":"1"},)"
                               R"({"produto":"Pão","quantidade":1.13,"valor":2}])");
    ASSERT_EQ(d.vendas.size(), 2u);
    EXPECT_EQ(d.vendas[0].tipo, "concluida");
    // 13:05Z is read as 10:05, the same three-hour shift as the dates test.
    EXPECT_NEAR(d.vendas[0].quando, DataHoraTeste(2025, 3, 10, 10, 5), 1e-9);
    // The sale keeps the payment spelling it was sent with. The sheet prints the accented form, as
    // the second-tab test shows.
    EXPECT_EQ(d.vendas[0].formaPagamento, "Cartao");
    ASSERT_EQ(d.vendas[0].itens.size(), 2u);
    EXPECT_EQ(d.vendas[0].itens[0].quantidade, 2);
    EXPECT_EQ(d.vendas[0].itens[1].nome, "");
    EXPECT_EQ(d.vendas[1].tipo, "");
    ASSERT_EQ(d.itens.size(), 2u);
    EXPECT_FALSE(d.itens[0].temQuantidade);
    EXPECT_TRUE(d.itens[1].temQuantidade);
    EXPECT_EQ(d.itens[1].quantidade, 1.13);

    TDocumentoJson doc;
    ASSERT_TRUE(
        doc.Analisar(R"({"ok":true,"alertas":[{"vendedorNome":"Ana","caixa":"1","ticketAntes":50,)"
                     R"("ticketAgora":40,"quedaTicketPct":14.5,"quedaCartaoPct":19.6},7,)"
                     R"({"vendedorNome":"Bia","caixa":2}]})"));
    TCxAlertas alertas;
    LerAlertasCaixaJson(doc.Raiz(), alertas);
    ASSERT_EQ(alertas.size(), 2u);
    EXPECT_EQ(alertas[0].quedaTicketPct, 14);
    EXPECT_EQ(alertas[0].quedaCartaoPct, 20);
    EXPECT_EQ(alertas[0].ticketAgora, 40);
    EXPECT_EQ(alertas[1].vendedorNome, "Bia");
    EXPECT_EQ(alertas[1].caixa, "");
    ASSERT_TRUE(doc.Analisar(R"({"ok":true})"));
    // A reply without "alertas" leaves the list empty, even though it held two alerts before.
    LerAlertasCaixaJson(doc.Raiz(), alertas);
    EXPECT_TRUE(alertas.empty());
}

TEST(TextosCaixaDet, DashesAndMoney) {
    // Zero and negative times both show the dash.
    EXPECT_EQ(FormatarDataHoraOuTraco(0), "—");
    EXPECT_EQ(FormatarDataHoraOuTraco(-1), "—");
    EXPECT_EQ(FormatarDataHoraOuTraco(DataHoraTeste(2025, 3, 9, 7, 5)), "09/03/2025, 07:05");
    // The sheet's hour text is empty, not a dash, when there is no time.
    EXPECT_EQ(FormatarHoraFolhaCaixa(0), "");
    EXPECT_EQ(FormatarHoraFolhaCaixa(DataHoraTeste(2025, 3, 9, 17, 45)), "17:45");
    EXPECT_EQ(FormatarValorOuTraco(0), "—");
    // 0.004 rounds to zero cents and shows a dash, as any negative amount does. 0.006 rounds up to
    // one cent.
    EXPECT_EQ(FormatarValorOuTraco(0.004), "—");
    EXPECT_EQ(FormatarValorOuTraco(-50), "—");
    EXPECT_EQ(FormatarValorOuTraco(0.006), "R$ 0,01");
    EXPECT_EQ(FormatarValorOuTraco(1234.5), "R$ 1.234,50");
    // A quantity of zero shows a dash whatever the value. Otherwise the result is "count · money".
    EXPECT_EQ(FormatarQtdValor(0, 5), "—");
    EXPECT_EQ(FormatarQtdValor(2, 17.48), "2 · R$ 17,48");
}

// ---- the sheet ----------------------------------------------------------------------------------

class FolhaCaixa : public TTesteComAplicacao {
protected:
    void SetUp() override {
        TTesteComAplicacao::SetUp();
        Folha = std::make_unique<TFolhaCaixa>();
        Folha->resize(460, 700);
        // In these tests Estado 1 is the loaded sheet, while 0 paints the loading text and 2
        // paints Mensagem as the failure text.
        Folha->Estado = 1;
        Folha->Detalhe = DetalheFechado();
    }
    std::unique_ptr<TFolhaCaixa> Folha;
};

TEST_F(FolhaCaixa, TabsLoadingAndFailure) {
    Folha->Estado = 0;
    TDesenho d = Desenhar(*Folha);
    ASSERT_TRUE(d.Tem(QStringLiteral("Buscando…")));
    EXPECT_EQ(d.Achar(QStringLiteral("Buscando…"))->Cor, kSuave);
    // Loading paints a 60-high band after the same 14 + 60 top that the failure case follows with
    // a 90-high band.
    EXPECT_EQ(d.Altura, 14 + 60 + 60);
    // The selected tab's caption is white and the other tab's is muted. Which caption gets which
    // colour swaps when Aba changes.
    EXPECT_EQ(d.Achar(QStringLiteral("Caixa"))->Cor, QColor(Qt::white));
    EXPECT_EQ(d.Achar(QStringLiteral("Vendas e cancelamentos"))->Cor, kSuave);

    Folha->Estado = 2;
    Folha->Mensagem = "Sem internet. O detalhe do caixa só abre com internet.";
    Folha->Aba = 1;
    d = Desenhar(*Folha);
    EXPECT_TRUE(d.Contem(QStringLiteral("Sem internet.")));
    // The message may be drawn in several pieces, so each piece that mentions internet must be
    // red.
    for (const auto& t : d.Textos)
        if (t.Texto.contains(QStringLiteral("internet"))) {
            EXPECT_EQ(t.Cor, kVermelho);
        }
    EXPECT_EQ(d.Altura, 14 + 60 + 90);
    EXPECT_EQ(d.Achar(QStringLiteral("Caixa"))->Cor, kSuave);

    // The tab rectangles are the click targets, and a click switches the tab.
    Folha->Estado = 1;
    Folha->Aba = 0;
    // RefazerLayout rebuilds the click targets that QtdAlvos and Alvo report.
    Folha->RefazerLayout();
    const QImage img = Folha->grab().toImage();
    ASSERT_EQ(Folha->QtdAlvos(), 2);
    // Each tab is (460 − 48 − 8) / 2 = 202 wide. The first spans 28..230 and the second 230..432,
    // over rows 18..52.
    const int t = (460 - 48 - 8) / 2;
    EXPECT_EQ(Folha->Alvo(0).R, (TRetangulo{28, 18, 28 + t, 52}));
    EXPECT_EQ(Folha->Alvo(0).Id, 1);
    EXPECT_EQ(Folha->Alvo(1).R, (TRetangulo{28 + t, 18, 460 - 28, 52}));
    EXPECT_EQ(Folha->Alvo(1).Id, 2);
    // These pixels probe one point inside each tab rectangle: the first tab (selected) is filled,
    // and the second is white.
    EXPECT_EQ(img.pixelColor(40, 46), CorRGB(0x2E9CDB));
    EXPECT_EQ(img.pixelColor(28 + t + 12, 46), QColor(Qt::white));
    Folha->show();
    // The point (270, 30) lies inside the second rectangle, so the click selects Aba 1.
    QTest::mouseClick(Folha.get(), Qt::LeftButton, {}, QPoint(28 + t + 40, 30));
    EXPECT_EQ(Folha->Aba, 1);
    // Id 2 when already on that tab keeps it, an unknown id changes nothing, and id 1 returns to
    // the first tab.
    Folha->ClicarAlvo(2);
    EXPECT_EQ(Folha->Aba, 1);
    Folha->ClicarAlvo(7);
    EXPECT_EQ(Folha->Aba, 1);
    Folha->ClicarAlvo(1);
    EXPECT_EQ(Folha->Aba, 0);
}

TEST_F(FolhaCaixa, DifferenceCardColoursAndDashes) {
    struct TCaso {
        bool temInformado;
        double informado;
        const char* texto;
        QColor cor;
    };
    // Counted minus expected gives the difference. −10 is red with a bare minus sign, +10 is blue
    // with a plus sign, and 0 is green. Without a counted value, both the counted card and the
    // difference card show a dash in plain text colour.
    const TCaso casos[] = {
        {true, 1830.50, "R$ -10,00", kVermelho},
        {true, 1850.50, "+R$ 10,00", kAzul},
        {true, 1840.50, "R$ 0,00", kVerde},
        {false, 0, "—", kTexto},
    };
    for (const TCaso& c : casos) {
        Folha->Detalhe.temInformado = c.temInformado;
        Folha->Detalhe.informado = c.informado;
        const TDesenho d = Desenhar(*Folha);
        // The expected amount anchors the card row. The two other texts on its baseline are the
        // counted card and the difference card.
        const QStringList cartoes = d.NaLinhaDe(QStringLiteral("R$ 1.840,50"));
        ASSERT_EQ(cartoes.size(), 2) << c.texto;
        EXPECT_EQ(cartoes[0], c.temInformado
                                  ? QString::fromStdString(FormatarReaisFolha(c.informado))
                                  : QStringLiteral("—"));
        EXPECT_EQ(cartoes[1], QString::fromUtf8(c.texto));
        // The colour is checked only on the card row, since the same money text may appear
        // elsewhere on the sheet.
        for (const auto& t : d.Textos)
            if (t.Texto == cartoes[1] &&
                t.Ponto.y() == d.Achar(QStringLiteral("R$ 1.840,50"))->Ponto.y()) {
                EXPECT_EQ(t.Cor, c.cor) << c.texto;
            }
    }
    Folha->Detalhe.temEsperado = false;
    const TDesenho d = Desenhar(*Folha);
    // Even without an expected value the three card captions stay on one row. The closed state and
    // its time are shown, and the open-session note is not.
    EXPECT_EQ(d.NaLinhaDe(QStringLiteral("ESPERADO")),
              (QStringList{QStringLiteral("CONTADO"), QStringLiteral("DIFERENÇA")}));
    EXPECT_TRUE(d.Tem(QStringLiteral("Fechado")));
    EXPECT_TRUE(d.Tem(QStringLiteral("10/03/2025, 16:30")));
    EXPECT_FALSE(d.Contem(QStringLiteral("Caixa em andamento")));
}

TEST_F(FolhaCaixa, TablesOfTheFirstTab) {
    TCxDet& det = Folha->Detalhe;
    det.qtdVendas = 51;
    det.valorVendas = 2986.4;
    det.totalSangrias = 0;
    // Zero withdrawals and negative top-ups both format as a dash through the money-or-dash rule.
    det.totalReforcos = -5;
    det.totalDinheiro = 1290.5;
    det.itensCanceladosQtd = 2;
    det.itensCanceladosValor = 17.48;
    struct TCaso {
        double pct;
        const char* texto;
        QColor cor;
    };
    // The text rounds while the colour follows the unrounded value: 19.96 shows "20%" in plain
    // colour, but exactly 20 is red. 3.8 keeps its one decimal as "3,8%", and 0 is a dash.
    for (const TCaso& c : {TCaso{3.8, "3,8%", kTexto}, TCaso{20, "20%", kVermelho},
                           TCaso{0, "—", kTexto}, TCaso{19.96, "20%", kTexto}}) {
        det.pctCancelamento = c.pct;
        const TDesenho d = Desenhar(*Folha);
        const QStringList linha = d.NaLinhaDe(QStringLiteral("% cancelado"));
        ASSERT_EQ(linha.size(), 1);
        EXPECT_EQ(linha[0], QString::fromUtf8(c.texto));
        for (const auto& t : d.Textos)
            if (t.Texto == linha[0] &&
                std::fabs(t.Ponto.y() - d.Achar(QStringLiteral("% cancelado"))->Ponto.y()) < 0.5) {
                EXPECT_EQ(t.Cor, c.cor) << c.pct;
            }
    }
    TDesenho d = Desenhar(*Folha);
    EXPECT_EQ(d.NaLinhaDe(QStringLiteral("Vendas")),
              QStringList{QStringLiteral("51 · R$ 2.986,40")});
    EXPECT_EQ(d.NaLinhaDe(QStringLiteral("Sangrias")), QStringList{QStringLiteral("—")});
    EXPECT_EQ(d.NaLinhaDe(QStringLiteral("Reforços")), QStringList{QStringLiteral("—")});
    EXPECT_EQ(d.NaLinhaDe(QStringLiteral("Dinheiro")), QStringList{QStringLiteral("R$ 1.290,50")});
    EXPECT_EQ(d.NaLinhaDe(QStringLiteral("Itens cancelados")),
              QStringList{QStringLiteral("2 · R$ 17,48")});
    EXPECT_EQ(d.NaLinhaDe(QStringLiteral("Vendas canceladas")), QStringList{QStringLiteral("—")});
    EXPECT_TRUE(d.Tem(QStringLiteral("MOVIMENTOS E CANCELAMENTOS")));
    // Each section appears only when it has data. With no closing lines and no movements, neither
    // heading is drawn.
    EXPECT_FALSE(d.Contem(QStringLiteral("FECHAMENTO POR FORMA")));
    EXPECT_FALSE(d.Tem(QStringLiteral("MOVIMENTAÇÕES DO CAIXA")));

    // One closing line: no total; an exact line has no part in parentheses.
    det.linhasFechamento = {{"Dinheiro", 840.5, 840.5, 0}};
    d = Desenhar(*Folha);
    EXPECT_TRUE(d.Tem(QStringLiteral("FECHAMENTO POR FORMA (ESPERADO → CONTADO)")));
    EXPECT_TRUE(d.Tem(QStringLiteral("R$ 840,50  →  R$ 840,50")));
    EXPECT_FALSE(d.Tem(QStringLiteral("Total")));
    // The totals add up to 840.50 + 100 = 940.50 expected and 830.50 + 100.02 = 930.52 counted, a
    // difference of −9.98. The negative line is red and the positive one is blue.
    det.linhasFechamento = {{"Dinheiro", 840.5, 830.5, -10}, {"Pix", 100, 100.02, 0.02}};
    d = Desenhar(*Folha);
    const TTextoGravado* dinheiro = d.Achar(QStringLiteral("R$ 840,50  →  R$ 830,50  (R$ -10,00)"));
    ASSERT_NE(dinheiro, nullptr);
    EXPECT_EQ(dinheiro->Cor, kVermelho);
    const TTextoGravado* pix = d.Achar(QStringLiteral("R$ 100,00  →  R$ 100,02  (+R$ 0,02)"));
    ASSERT_NE(pix, nullptr);
    EXPECT_EQ(pix->Cor, kAzul);
    EXPECT_EQ(d.NaLinhaDe(QStringLiteral("Total")),
              QStringList{QStringLiteral("R$ 940,50  →  R$ 930,52  (R$ -9,98)")});

    // Movements: kind names, reasons stripped, blanks-only reasons dropped.
    Folha->Movimentos = {{"sangria", "   ", 100, 0},
                         {"reforco", " troco ", 50, 0},
                         {"despesa", "gás", 80, 0},
                         {"estorno", "", 5, 0},
                         {"ajuste", "", 1, 0}};
    d = Desenhar(*Folha);
    EXPECT_TRUE(d.Tem(QStringLiteral("MOVIMENTAÇÕES DO CAIXA")));
    EXPECT_EQ(d.NaLinhaDe(QStringLiteral("Sangria")), QStringList{QStringLiteral("R$ 100,00")});
    EXPECT_TRUE(d.Tem(QStringLiteral("Reforço · troco")));
    EXPECT_TRUE(d.Tem(QStringLiteral("Despesa · gás")));
    EXPECT_TRUE(d.Tem(QStringLiteral("Estorno")));
    EXPECT_TRUE(d.Tem(QStringLiteral("ajuste")));

    // An open session.
    det.aberto = true;
    // The open state turns "Aberto" green, adds the in-progress note, and puts a dash in the
    // Fechamento row.
    d = Desenhar(*Folha);
    EXPECT_EQ(d.Achar(QStringLiteral("Aberto"))->Cor, kVerde);
    EXPECT_TRUE(
        d.Tem(QStringLiteral("Caixa em andamento: os valores mudam a cada venda até fechar.")));
    EXPECT_EQ(d.NaLinhaDe(QStringLiteral("Fechamento")), QStringList{QStringLiteral("—")});
}

TEST_F(FolhaCaixa, SalesAndCartItemsTab) {
    Folha->Aba = 1;
    TCxDet& det = Folha->Detalhe;
    TDesenho d = Desenhar(*Folha);
    ASSERT_TRUE(d.Tem(QStringLiteral("Nenhum cancelamento neste caixa.")));
    EXPECT_EQ(d.Achar(QStringLiteral("Nenhum cancelamento neste caixa."))->Cor, kSuave);
    // Cards with notes (76 high), the empty line: 74 + 76 + 22 + 50 + 16.
    EXPECT_EQ(d.Altura, 74 + 76 + 22 + 50 + 16);

    // Four kinds of cancelled sale are set up: a closed sale with its times and items; an abortada
    // with a padded reason; a cart with a padded summary and an item; and an empty cart.
    TCxVendaCanc concluida;
    concluida.tipo = "concluida";
    concluida.quando = DataHoraTeste(2025, 3, 10, 10, 12);
    concluida.canceladaEm = DataHoraTeste(2025, 3, 10, 10, 20);
    concluida.valor = 42.9;
    concluida.formaPagamento = "Cartao";
    concluida.itens = {{"Café", 1, 24.9}, {"Pão", 2, 9}};
    TCxVendaCanc abortada;
    abortada.tipo = "abortada";
    abortada.valor = 10;
    abortada.motivo = "  erro do operador ";
    TCxVendaCanc carrinho;
    carrinho.tipo = "carrinho";
    carrinho.valor = 5;
    carrinho.resumoItens = " 3 itens ";
    carrinho.itens = {{"Leite", 1, 5}};
    TCxVendaCanc apagado;
    apagado.tipo = "carrinho";
    det.vendas = {concluida, abortada, carrinho, apagado};
    TCxItemCanc um;
    um.produto = "Queijo";
    um.temQuantidade = true;
    um.quantidade = 1;
    um.valor = 12.49;
    // The copies differ only in the field that is changed. Mortadela's quantity of 3 is ignored
    // because temQuantidade is false.
    TCxItemCanc fracao = um;
    fracao.produto = "Presunto";
    fracao.quantidade = 1.13;
    TCxItemCanc semQtd = um;
    semQtd.produto = "Mortadela";
    semQtd.temQuantidade = false;
    semQtd.quantidade = 3;
    det.itens = {um, fracao, semQtd};
    det.qtdVendas = 51;
    det.valorVendas = 100;
    d = Desenhar(*Folha);
    EXPECT_FALSE(d.Tem(QStringLiteral("Nenhum cancelamento neste caixa.")));
    EXPECT_EQ(
        d.NaLinhaDe(QStringLiteral("VENDAS")),
        (QStringList{QStringLiteral("VENDAS CANCELADAS"), QStringLiteral("ITENS CANCELADOS")}));
    // The counts row holds 51 sales, 4 cancelled in red, and 3 cancelled items.
    EXPECT_EQ(d.NaLinhaDe(QStringLiteral("51")),
              (QStringList{QStringLiteral("4"), QStringLiteral("3")}));
    EXPECT_EQ(d.Achar(QStringLiteral("4"))->Cor, kVermelho);
    // Cancelled sales sum to 42.90 + 10 + 5 + 0 = 57.90, and the items to 3 × 12.49 = 37.47.
    EXPECT_EQ(d.NaLinhaDe(QStringLiteral("R$ 100,00")),
              (QStringList{QStringLiteral("R$ 57,90"), QStringLiteral("R$ 37,47")}));
    EXPECT_TRUE(d.Tem(QStringLiteral("4 · R$ 57,90")));
    EXPECT_TRUE(d.Tem(QStringLiteral("3 · R$ 37,47")));

    // The time text keeps two trailing spaces before the value on the title line.
    EXPECT_EQ(d.NaLinhaDe(QStringLiteral("Venda fechada, cancelada depois")),
              (QStringList{QStringLiteral("10:12  "), QStringLiteral("R$ 42,90")}));
    // The stored "Cartao" is printed with its accent, followed by the cancellation time.
    EXPECT_TRUE(d.Tem(QStringLiteral("Cartão · cancelada às 10:20")));
    EXPECT_EQ(d.NaLinhaDe(QStringLiteral("1× Café")), QStringList{QStringLiteral("R$ 24,90")});
    // Item lines show each line's total: 2 × 9 = 18.00.
    EXPECT_EQ(d.NaLinhaDe(QStringLiteral("2× Pão")), QStringList{QStringLiteral("R$ 18,00")});
    EXPECT_TRUE(d.Tem(QStringLiteral("Carrinho esvaziado item a item")));
    EXPECT_TRUE(d.Tem(QStringLiteral("cancelada")));
    // The trimmed reason is in plain colour, and a sale with no reason shows "não informado"
    // muted. That gives "Motivo: " twice, once for the closed sale and once for the abortada.
    EXPECT_EQ(d.Achar(QStringLiteral("erro do operador"))->Cor, kTexto);
    EXPECT_EQ(d.Achar(QStringLiteral("não informado"))->Cor, kSuave);
    EXPECT_EQ(std::count_if(d.Textos.begin(), d.Textos.end(),
                            [](const auto& t) { return t.Texto == QStringLiteral("Motivo: "); }),
              2);
    // A cart shows its summary only, never payment, reason or items.
    EXPECT_EQ(std::count_if(d.Textos.begin(), d.Textos.end(),
                            [](const auto& t) {
                                return t.Texto == QStringLiteral("Venda largada antes de fechar");
                            }),
              2);
    // The cart's trimmed summary becomes "3 itens no carrinho". The cart with no summary gets the
    // deleted-cart text, and the cart's item Leite is never drawn.
    EXPECT_TRUE(d.Tem(QStringLiteral("3 itens no carrinho")));
    EXPECT_TRUE(d.Tem(QStringLiteral("Carrinho apagado no caixa")));
    EXPECT_FALSE(d.Contem(QStringLiteral("Leite")));

    // A whole quantity of 1 shows the name alone, a fractional one is prefixed "1,13×", and an
    // item without a quantity shows only its name.
    EXPECT_TRUE(d.Tem(QStringLiteral("Queijo")));
    EXPECT_TRUE(d.Tem(QStringLiteral("1,13× Presunto")));
    EXPECT_TRUE(d.Tem(QStringLiteral("Mortadela")));
    EXPECT_EQ(d.Achar(QStringLiteral("1,13× Presunto"))->Cor, kTexto);

    // Heights: cards 76, 22, section 20, sales (concluida 10+22+19+20+36+8, abortada
    // 10+22+19+20+8, two carts 10+22+19+8 each), 14, section 20, three items 36 each.
    const int vendas =
        (10 + 22 + 19 + 20 + 36 + 8) + (10 + 22 + 19 + 20 + 8) + 2 * (10 + 22 + 19 + 8);
    // This sums to 74 + 76 + 22 + 20 + 312 + 14 + 20 + 108 + 16 = 662, where 312 is 115 + 79 + 2 ×
    // 59 for the sales.
    EXPECT_EQ(d.Altura, 74 + 76 + 22 + 20 + vendas + 14 + 20 + 3 * 36 + 16);
    // The measuring pass skips the entries but comes to the same height.
    EXPECT_EQ(Folha->MedirAltura(), d.Altura);

    // Painting a slice draws the entries that reach into it and skips the others.
    const TTextoGravado* abortadaTexto = d.Achar(QStringLiteral("Carrinho esvaziado item a item"));
    ASSERT_NE(abortadaTexto, nullptr);
    // The clip is a 10-pixel band around the abortada title's baseline.
    const int faixa = static_cast<int>(abortadaTexto->Ponto.y());
    TGravador dispositivo(460);
    int altura = 0;
    {
        QPainter p(&dispositivo);
        p.setClipRect(QRect(0, faixa - 5, 460, 10));
        Folha->PintarConteudo(p, 460, altura);
    }
    // Clipped painting still reports the whole content height.
    EXPECT_EQ(altura, d.Altura);
    TDesenho fatia;
    fatia.Textos = dispositivo.Textos();
    EXPECT_TRUE(fatia.Tem(QStringLiteral("Carrinho esvaziado item a item")));
    // The entries above and below the band are left out, so fewer texts are recorded.
    EXPECT_FALSE(fatia.Tem(QStringLiteral("Venda fechada, cancelada depois")));
    EXPECT_FALSE(fatia.Tem(QStringLiteral("1,13× Presunto")));
    EXPECT_LT(fatia.Textos.size(), d.Textos.size());
}

// The sheet ends right above the drawer's buttons: at whatever height and scroll, its last
// pixel row crosses no text (a text cut there shows only its background until it scrolls into
// view), on both tabs.
TEST_F(FolhaCaixa, TheBottomEdgeCutsNoLineOfText) {
    TCxDet& det = Folha->Detalhe;
    det.totalDinheiro = 268.46;
    det.totalCartaoDebito = 47.31;
    det.totalCartaoCredito = 46.72;
    // Two closing lines, two sales and two items make both tabs tall enough to sweep many heights.
    det.linhasFechamento = {{"Dinheiro", 268.46, 268.46, 0}, {"Pix", 130.9, 130.9, 0}};
    TCxVendaCanc venda;
    venda.tipo = "concluida";
    venda.valor = 42.9;
    venda.motivo = "erro do operador";
    venda.itens = {{"Café", 1, 24.9}, {"Pão", 2, 9}};
    det.vendas = {venda, venda};
    TCxItemCanc item;
    item.produto = "Queijo";
    item.valor = 12.49;
    det.itens = {item, item};
    Folha->show();
    for (int aba : {0, 1}) {
        Folha->Aba = aba;
        // The sheet is laid out tall first, so MedirAltura gives the full content height that
        // bounds the sweep.
        Folha->resize(460, 2000);
        Folha->RefazerLayout();
        const int altura = Folha->MedirAltura();
        for (int rolagem : {0, 37}) {
            // Every whole height from 90 up to what stays in view after the scroll is tried, one
            // pixel at a time.
            for (int h = 90; h < altura - rolagem; ++h) {
                Folha->resize(460, h);
                Folha->DefinirRolagem(rolagem);
                const QImage img = Folha->grab().toImage();
                ASSERT_EQ(img.height(), h);
                int escuros = 0;
                // Inside the side margins, any pixel on the last row darker than grey 150 counts
                // as text ink cut by the edge.
                for (int x = 30; x < 430; ++x)
                    if (qGray(img.pixel(x, h - 1)) < 150) ++escuros;
                EXPECT_EQ(escuros, 0)
                    << "aba " << aba << ", rolagem " << rolagem << ", altura " << h;
            }
        }
    }
}

class FolhaCaixaBackend : public TTesteBackend {
protected:
    void SetUp() override {
        TTesteBackend::SetUp();
        GarantirAplicacao();
        // GarantirAplicacao comes first because this fixture builds sheet widgets; the sign-in
        // passes Renovacao as nullopt.
        EntrarSessaoTeste({.Renovacao = std::nullopt});
    }
};

TEST_F(FolhaCaixaBackend, DetailThenMovementsAndSilentMovementFailure) {
    Site->Responder(
        "POST", kDetalhe, 200,
        R"({"ok":true,"caixa":{"caixaNumero":"2","fechadoEm":"2025-03-10T19:00:00Z"}})");
    Api->Responder(
        "GET", "/rest/v1/caixa_movimentacoes", 200,
        R"([{"tipo":"sangria","valor":100,"motivo":"banco","criado_em":"2025-03-10T15:00:00Z"}])");
    TFolhaCaixa folha;
    folha.resize(460, 600);
    // The tab is set to 1 so the test shows opening a session returns the sheet to the first tab.
    folha.Aba = 1;
    TTurno turno;
    turno.id = "s1";
    // AbrirSessao loads the detail from Site, then the movements from Api with a GET filtered by
    // the session id.
    folha.AbrirSessao(turno);
    EXPECT_EQ(folha.Estado, 1);
    EXPECT_EQ(folha.Aba, 0);
    EXPECT_EQ(folha.Detalhe.caixaNumero, "2");
    ASSERT_EQ(folha.Movimentos.size(), 1u);
    EXPECT_TRUE(Desenhar(folha).Tem(QStringLiteral("Sangria · banco")));
    const auto reqs = Api->Requisicoes();
    ASSERT_EQ(reqs.size(), 1u);
    EXPECT_NE(reqs[0].Caminho.find("caixa_sessao_id=eq.s1"), std::string::npos);

    // A failed movements fetch leaves the detail loaded and the list empty, so the movements
    // section disappears.
    Api->Responder("GET", "/rest/v1/caixa_movimentacoes", 500, "{}");
    folha.AbrirSessao(turno);
    EXPECT_EQ(folha.Estado, 1);
    EXPECT_TRUE(folha.Movimentos.empty());
    EXPECT_FALSE(Desenhar(folha).Tem(QStringLiteral("MOVIMENTAÇÕES DO CAIXA")));

    // A failed detail puts the sheet in Estado 2 with the server's text. The movements are then
    // never requested, as the zero count after clearing the requests shows.
    Site->Responder("POST", kDetalhe, 200, R"({"ok":false,"erro":"Caixa não encontrado."})");
    Api->EsquecerRequisicoes();
    folha.AbrirSessao(turno);
    EXPECT_EQ(folha.Estado, 2);
    EXPECT_EQ(folha.Mensagem, "Caixa não encontrado.");
    EXPECT_EQ(Api->ContarRequisicoes(), 0u);
}

// ---- demo mode ----------------------------------------------------------------------------------

class ModoDemoCaixaDet : public TTesteModoDemo {};

TEST_F(ModoDemoCaixaDet, EachShiftOpensItsOwnDetailWithoutRequests) {
    GarantirAplicacao();
    TCxDet d;
    std::string msg;
    // In demo mode an unknown id fails with the not-found text.
    EXPECT_FALSE(CarregarDetalheCaixa("qualquer", d, msg));
    EXPECT_EQ(msg, "Caixa não encontrado.");

    // The newest closed shift with a withdrawal, a top-up or an expense: its sheet shows them.
    const TDateTime hoje = ObterHojeServidor();
    TTurnos turnos;
    // Shifts from 30 days back up to tomorrow are listed.
    ASSERT_TRUE(CarregarTurnos(hoje - 30, hoje + 1, turnos, erro));
    const TTurno* escolhido = nullptr;
    TMovs movs;
    for (const TTurno& t : turnos) {
        // Open shifts, and shifts whose movements fail to load or come back empty, are skipped.
        // After the break, movs holds the chosen shift's movements.
        if (t.aberto || !CarregarMovimentosDetalhe(t.id, movs, erro) || movs.empty()) continue;
        escolhido = &t;
        break;
    }
    ASSERT_NE(escolhido, nullptr);
    // Item cancellations are not among the movements listed.
    for (const TMovCaixa& m : movs)
        EXPECT_NE(m.tipo, "cancelamento_item");

    TFolhaCaixa folha;
    folha.resize(460, 600);
    folha.AbrirSessao(*escolhido);
    ASSERT_EQ(folha.Estado, 1);
    // The sheet's detail must agree with the shift list on number, seller, sales count and value,
    // and the counted-minus-expected difference.
    EXPECT_EQ(folha.Detalhe.caixaNumero, escolhido->caixa_numero);
    EXPECT_EQ(folha.Detalhe.vendedorNome, escolhido->vendedor_nome);
    EXPECT_EQ(folha.Detalhe.qtdVendas, escolhido->qtd_vendas);
    EXPECT_DOUBLE_EQ(folha.Detalhe.valorVendas, escolhido->total_vendas);
    EXPECT_DOUBLE_EQ(folha.Detalhe.informado - folha.Detalhe.esperado,
                     escolhido->valor_fechamento_informado - escolhido->valor_fechamento_esperado);
    EXPECT_EQ(folha.Movimentos.size(), movs.size());
    const TDesenho desenho = Desenhar(folha);
    EXPECT_TRUE(desenho.Tem(QStringLiteral("MOVIMENTAÇÕES DO CAIXA")));
    EXPECT_TRUE(desenho.Tem(QStringLiteral("FECHAMENTO POR FORMA (ESPERADO → CONTADO)")));

    // The alerts name staff members whose ticket or card purchase fell.
    TCxAlertas alertas;
    // The demo's alerts are checked against the sample shop, which is copied fresh for each check.
    ASSERT_TRUE(BuscarAlertasCaixa(alertas));
    const TLojaExemplo loja = CopiaLojaExemplo();
    for (const TCxAlerta& a : alertas) {
        EXPECT_TRUE(std::any_of(loja.equipe.begin(), loja.equipe.end(),
                                [&](const TEquipeExemplo& m) { return m.nome == a.vendedorNome; }))
            << a.vendedorNome;
        // The checkout is the one the person works today; before the shop opens there is none.
        const bool turnoHoje = std::any_of(
            loja.turnos.begin(), loja.turnos.end(), [&](const TTurnoExemplo& t) {
                const auto m = std::find_if(
                    loja.equipe.begin(), loja.equipe.end(),
                    [&](const TEquipeExemplo& e) { return e.nome == a.vendedorNome; });
                return m != loja.equipe.end() && t.vendedor_id == m->id && t.aberto_em >= hoje;
            });
        // An alert names a checkout only when its person has a shift opened today.
        EXPECT_EQ(a.caixa.empty(), !turnoHoje) << a.vendedorNome;
        EXPECT_TRUE(a.quedaTicketPct > 0 || a.quedaCartaoPct > 0) << a.vendedorNome;
    }
}

// A staff member's alert holds their average sale (and card purchase) of the last seven days
// and of the thirty before, as the shop's sales add up; a change of the shop (one member's
// recent sales at half price) shows in the next answer.
TEST_F(ModoDemoCaixaDet, AlertsAddUpTheSalesAndFollowAChangeOfTheShop) {
    const TDateTime hoje = ObterHojeServidor();
    // The recent window is today plus the six days before it (seven days, ending before tomorrow).
    // The earlier window is the thirty days before that.
    const TDateTime agoraDe = hoje - 6, antesDe = agoraDe - 30, fim = hoje + 1;
    struct TMedias {
        double Ticket = 0, Cartao = 0;
    };
    const auto medias = [](const TLojaExemplo& loja, const std::string& id, TDateTime de,
                           TDateTime ate) {
        double total = 0, cartao = 0;
        int vendas = 0, noCartao = 0;
        for (const TVendaExemplo& v : loja.vendas) {
            // Cancelled sales, other members' sales, and sales outside [de, ate) are skipped.
            if (v.cancelada || v.vendedor_id != id || v.quando < de || v.quando >= ate) continue;
            ++vendas;
            total += v.Total();
            // Only debit and credit card payments count toward the card average.
            const double c = v.PagoCom("Cartão de débito") + v.PagoCom("Cartão de crédito");
            if (c > 0) {
                ++noCartao;
                cartao += c;
            }
        }
        // Each average is rounded to the cent and is 0 when there are no sales, so it never
        // divides by zero. The card average divides only by sales paid partly by card.
        return TMedias{vendas ? ArredondarAoCentavo(total / vendas) : 0,
                       noCartao ? ArredondarAoCentavo(cartao / noCartao) : 0};
    };
    // Each alert must equal averages recomputed from the shop as it is now.
    const auto conferir = [&](const TCxAlertas& alertas) {
        const TLojaExemplo loja = CopiaLojaExemplo();
        for (const TCxAlerta& a : alertas) {
            const auto m = std::find_if(loja.equipe.begin(), loja.equipe.end(),
                                        [&](const TEquipeExemplo& e) { return e.nome == a.vendedorNome; });
            ASSERT_NE(m, loja.equipe.end()) << a.vendedorNome;
            const TMedias antes = medias(loja, m->id, antesDe, agoraDe);
            const TMedias agora = medias(loja, m->id, agoraDe, fim);
            EXPECT_DOUBLE_EQ(a.ticketAntes, antes.Ticket) << a.vendedorNome;
            EXPECT_DOUBLE_EQ(a.ticketAgora, agora.Ticket) << a.vendedorNome;
            EXPECT_DOUBLE_EQ(a.cartaoTicketAntes, antes.Cartao) << a.vendedorNome;
            EXPECT_DOUBLE_EQ(a.cartaoTicketAgora, agora.Cartao) << a.vendedorNome;
        }
    };
    TCxAlertas alertas;
    ASSERT_TRUE(BuscarAlertasCaixa(alertas));
    conferir(alertas);

    // The member with the most recent sales who has no alert sells at half price this week.
    std::string id, nome;
    {
        const TLojaExemplo loja = CopiaLojaExemplo();
        size_t mais = 0;
        for (const TEquipeExemplo& m : loja.equipe) {
            if (std::any_of(alertas.begin(), alertas.end(),
                            [&](const TCxAlerta& a) { return a.vendedorNome == m.nome; }))
                continue;
            const size_t n = static_cast<size_t>(std::count_if(
                loja.vendas.begin(), loja.vendas.end(), [&](const TVendaExemplo& v) {
                    return v.vendedor_id == m.id && !v.cancelada && v.quando >= agoraDe;
                }));
            if (n > mais) {
                mais = n;
                id = m.id;
                nome = m.nome;
            }
        }
    }
    ASSERT_FALSE(id.empty());
    // Halving item prices in the recent window lowers that member's recent average ticket.
    AlterarLojaExemplo([&](TLojaExemplo& loja) {
        for (TVendaExemplo& v : loja.vendas)
            if (v.vendedor_id == id && v.quando >= agoraDe)
                for (TItemExemplo& i : v.itens)
                    i.preco = ArredondarAoCentavo(i.preco / 2);
    });
    // The next fetch reflects the changed shop: the member now has an alert, and every alert still
    // matches the recomputed averages.
    ASSERT_TRUE(BuscarAlertasCaixa(alertas));
    EXPECT_TRUE(std::any_of(alertas.begin(), alertas.end(),
                            [&](const TCxAlerta& a) { return a.vendedorNome == nome; }))
        << nome;
    conferir(alertas);
}

}  // namespace teste_ucaixadet
