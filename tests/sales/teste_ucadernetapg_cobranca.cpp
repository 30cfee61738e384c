// The credit-book page's payments and charge views over the site stand-in: the payment rows
// and the summary card, the charge summary, the exact Pix, bank-slip and WhatsApp bodies, the
// QR picture in its forms, copying, the links that are opened and the ones that never are, the
// back button, and the demo, which charges nothing and asks nothing.
#include "backend_teste.h"
#include "core/udatahora.h"
#include "core/ujson.h"
#include "core/ulojaexemplo.h"
#include "core/utexto.h"
#include "modo_demo_teste.h"
#include "sales/ucadernetacobranca.h"
#include "sales/ucadernetalancamento.h"
#include "sales/ucadernetapessoa.h"
#include "sales/ucadernetapg.h"
#include "widgets/uconferelayout.h"
#include "widgets/ucontroles.h"
#include "widgets/udesenho.h"
#include "widgets/ulistamod.h"
#include "widgets/upainel.h"
#include "widgets/upainellateral.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace teste_ucadernetapg_cobranca {

using namespace ov;
using namespace ov::teste;

// Endpoint that answers both the debtor list and, when the path carries "id=", one person's
// purchases; the fixture routes on that difference.
const std::string kCaderneta = "/api/pdv/caderneta";
// Endpoint for all charge actions; the fixture tells them apart only by the "acao" value in the
// request body.
const std::string kCobranca = "/api/pdv/caderneta/cobranca";

// A local time relative to the server's today, as the UTC text the server sends.
std::string QuandoUtc(int dias, int hora, int minuto) {
    // Truncating the server's today gives its midnight as a day count, so hours are added as
    // fractions of a day and minutes as fractions of 1440; QuandoUtc(0, 9, 5) is today plus 0.375
    // plus 5/1440, which the payment list shows as "Hoje · 09:05".
    return FormatarDataHoraUtc(std::trunc(ObterHojeServidor()) + dias + hora / 24.0 +
                               minuto / 1440.0);
}

// A single debtor, id c1, owing 100 over 3 orders; every test opens Devedores.at(0), which is this
// entry.
std::string ListaDevedores() {
    return R"({"ok":true,"devedores":[{"id":"c1","tipo":"cliente","nome":"Ana Souza",)"
           R"("total":100,"qtdPedidos":3,"maisAntigo":")" +
           QuandoUtc(-10, 12, 0) + R"("}]})";
}

// Three open purchases v1..v3 with balances 50, 30 and 20 (summing to the debtor's 100), dated 10,
// 9 and 8 days ago, plus a fully paid p9 with balance 0 from 40 days ago.
std::string Compras() {
    std::string r = R"({"ok":true,"compras":[)";
    const double saldos[] = {50, 30, 20};
    for (int i = 0; i < 3; ++i)
        r += R"({"id":"v)" + std::to_string(i + 1) + R"(","codigo":"10)" + std::to_string(i) +
             R"(","criadoEm":")" + QuandoUtc(i - 10, 12, 0) + R"(","total":)" +
             FormatarValorJson(saldos[i]) + R"(,"pago":0,"saldo":)" + FormatarValorJson(saldos[i]) +
             "},";
    // p9 has saldo 0, so it never counts toward an open amount; the summaries below still say 3
    // purchases and R$ 100,00.
    r += R"({"id":"p9","codigo":"900","criadoEm":")" + QuandoUtc(-40, 12, 0) +
         R"(","total":5,"pago":5,"saldo":0}]})";
    return r;
}

// The charge context: the purchases with a charge waiting and the provider flags.
std::string Cobranca(const std::vector<std::string>& esperando, bool asaas = true, bool cpf = true,
                     const std::string& pagamentos = "[]") {
    // Purchase flags are joined with a comma placed before every item but the first, so the array
    // never starts or ends with one.
    std::string compras;
    for (const char* id : {"v1", "v2", "v3"}) {
        // A purchase is marked as waiting only when its id appears in the list; ids in the list
        // that are not v1, v2 or v3 are ignored.
        const bool espera = std::find(esperando.begin(), esperando.end(), id) != esperando.end();
        if (!compras.empty()) compras += ",";
        compras +=
            R"({"id":")" + std::string(id) + R"(","cobranca":)" + (espera ? "true" : "false") + "}";
    }
    // The paid total is fixed at 250, which is what the payments card shows; the provider and
    // tax-id flags drive the extra notes in the charge summary.
    return R"({"ok":true,"pago":250,"temAsaas":)" + std::string(asaas ? "true" : "false") +
           R"(,"cpfOk":)" + (cpf ? "true" : "false") + R"(,"compras":[)" + compras +
           R"(],"pagamentos":)" + pagamentos + "}";
}

// Builds a real, decodable PNG so the tests can tell a picture that loads apart from base64 text
// that does not.
QByteArray PngBase64() {
    QImage imagem(40, 40, QImage::Format_RGB32);
    imagem.fill(Qt::black);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    imagem.save(&buffer, "PNG");
    // Only the base64 text is returned; callers add the data-URL prefix themselves when a case
    // needs it.
    return bytes.toBase64();
}

class CobrancaCaderneta : public TTesteBackend {
protected:
    // The default context has v2 waiting, so a charge covers v1 and v3 only: 50 + 20 = 70, which
    // is why the default slip reply says 70 over 2 purchases and the bodies list ["v1","v3"].
    void SetUp() override {
        TTesteBackend::SetUp();
        GarantirAplicacao();
        EntrarSessaoTeste({.Empresa = "emp", .Nome = "Mercado Bom"});
        CobrancaJson = Cobranca({"v2"});
        PixJson = R"({"ok":true,"valor":35,"quantas":1,"qrCodeBase64":"","copiaECola":"000201PIX",)"
                  R"("vencimento":"20/12/2026"})";
        BoletoJson = R"({"ok":true,"url":"https://banco.exemplo/b/123","vencimento":"19/12/2026",)"
                     R"("valor":70,"quantas":2})";
        ZapJson = R"({"ok":true})";
        // Purchase requests and the debtor list share one path; only the query tells them apart.
        Site->ResponderCom("GET", kCaderneta, [this](const TRequisicaoRecebida& r) {
            if (r.Caminho.find("id=") != std::string::npos) return Resposta(200, Compras());
            return Resposta(200, ListaDevedores());
        });
        Site->ResponderCom("POST", kCobranca, [this](const TRequisicaoRecebida& r) {
            // The handler can run while a test is swapping a reply, so it reads the reply strings
            // under the same lock that Mudar takes.
            std::lock_guard trava(FTrava);
            if (r.Corpo.find(R"("acao":"pagamentos")") != std::string::npos)
                return Resposta(200, CobrancaJson);
            if (r.Corpo.find(R"("acao":"pix")") != std::string::npos) return Resposta(200, PixJson);
            if (r.Corpo.find(R"("acao":"boleto")") != std::string::npos)
                return Resposta(200, BoletoJson);
            // Any other action, including "zap", falls through to this reply.
            return Resposta(200, ZapJson);
        });
        Pagina = std::make_unique<TPaginaCaderneta>();
        Pagina->resize(1280, 800);
        Pagina->show();
        // Links are recorded instead of opened, and the call reports success, so the tests can
        // count how many times a link was asked to open.
        Pagina->Cobranca->AbrirLink = [this](const QUrl& url) {
            Abertos << url.toString();
            return true;
        };
        // Copies are recorded, and the result follows CopiaFunciona, so a test can make copying
        // fail without a clipboard.
        Pagina->Cobranca->Copiar = [this](const QString& texto) {
            Copiados << texto;
            return CopiaFunciona;
        };
        // The page must be activated before a person can be opened, since the debtor list it loads
        // is what Devedores.at(0) reads.
        Pagina->Ativar();
        Pagina->AbrirPessoa(Pagina->Devedores.at(0));
    }
    void TearDown() override {
        // The page is destroyed before the base teardown so none of its requests outlive the site
        // it talks to.
        Pagina.reset();
        TTesteBackend::TearDown();
    }
    template <typename F>
    void Mudar(F f) {
        std::lock_guard trava(FTrava);
        f();
    }
    // Returns, in the order they were sent, the bodies of the charge requests that carry the given
    // action.
    std::vector<std::string> Corpos(const std::string& acao) const {
        std::vector<std::string> r;
        for (const auto& q : Site->Requisicoes())
            if (q.Caminho == kCobranca &&
                q.Corpo.find("\"acao\":\"" + acao + "\"") != std::string::npos)
                r.push_back(q.Corpo);
        return r;
    }
    QString Mensagem() const { return Pagina->Cobranca->MensagemCobranca->text(); }
    // The red compared here is the same one the payments status line uses when loading fails.
    bool MensagemVermelha() const {
        return Pagina->Cobranca->MensagemCobranca->palette().color(QPalette::WindowText) ==
               CorRGB(0xE7000B);
    }
    // A result counts as shown only when the text, the code field's container, the copy button and
    // the send button are all visible; the QR picture and the slip button are checked separately.
    bool ResultadoVisivel() const {
        return !Pagina->Cobranca->TextoResultado->isHidden() &&
               !Pagina->Cobranca->CampoCodigo->parentWidget()->isHidden() &&
               !Pagina->Cobranca->BotaoCopiar->isHidden() &&
               !Pagina->Cobranca->BotaoZap->isHidden();
    }

    std::unique_ptr<TPaginaCaderneta> Pagina;
    std::mutex FTrava;
    std::string CobrancaJson, PixJson, BoletoJson, ZapJson;
    QStringList Abertos, Copiados;
    bool CopiaFunciona = true;
};

// ---------------------------------------------------------------------------------------------
// Payments

TEST_F(CobrancaCaderneta, PaymentRowsCardAndStatusLine) {
    // Five payments: today, yesterday, a fixed date, one with no date, and one two days ago with
    // only a note, so each caption and subtitle rule is exercised once.
    const std::string pagamentos =
        "[" +
        TObjetoJson()
            .Texto("quando", QuandoUtc(0, 9, 5))
            .Valor("valor", 50)
            .Texto("forma", "Pix")
            .Texto("quem", "Joana")
            .Json() +
        "," +
        TObjetoJson()
            .Texto("quando", QuandoUtc(-1, 18, 30))
            .Valor("valor", 20)
            .Texto("forma", "Dinheiro")
            .Texto("compra", "#1077")
            .Json() +
        "," +
        TObjetoJson()
            .Texto("quando", FormatarDataHoraUtc(DataHoraTeste(2026, 3, 2, 10, 15)))
            .Valor("valor", 150)
            .Texto("forma", "Cartão")
            .Texto("quem", "Joana")
            .Texto("compra", "#1")
            .Texto("obs", "troco")
            .Json() +
        "," + TObjetoJson().Valor("valor", 30).Texto("forma", "Boleto").Json() + "," +
        TObjetoJson()
            .Texto("quando", QuandoUtc(-2, 8, 0))
            .Valor("valor", 1)
            .Texto("forma", "Pix")
            .Texto("obs", "acerto")
            .Json() +
        "]";
    // No purchase is waiting here, and only the payments list changes from the default context.
    Mudar([&] { CobrancaJson = Cobranca({}, true, true, pagamentos); });
    Pagina->Cobranca->AbrirPagamentos();
    // Opening the payments view sends just the action and the person's id.
    EXPECT_EQ(Corpos("pagamentos"),
              std::vector<std::string>{R"({"acao":"pagamentos","clienteId":"c1"})"});
    EXPECT_FALSE(Pagina->Cobranca->PainelPagamentos->isHidden());
    EXPECT_EQ(Pagina->Cobranca->PainelPagamentos->geometry(), Pagina->Painel->Corpo->rect());
    const int h = Pagina->Painel->Corpo->height();
    // The list starts at y 188 and ends 54 px above the body's bottom; the note sits below it,
    // from h - 46 to h - 12.
    EXPECT_EQ(Pagina->Cobranca->ListaPagamentos->geometry(), QRect(24, 188, 412, h - 242));
    EXPECT_EQ(Pagina->Cobranca->NotaPagamentos->geometry(), QRect(24, h - 46, 412, 34));
    EXPECT_EQ(Pagina->Cobranca->TituloPagamentos->text(),
              QStringLiteral("Pagamentos de Ana Souza"));
    EXPECT_EQ(Pagina->Cobranca->ValorPago->text(), QStringLiteral("R$ 250,00"));
    // The remaining amount is the person's open 100, and the count is the number of payment rows:
    // 5.
    EXPECT_EQ(Pagina->Cobranca->StatusPago->text(),
              QStringLiteral("Resta R$ 100,00  ·  5 pagamentos"));
    EXPECT_EQ(Pagina->Cobranca->StatusPago->palette().color(QPalette::WindowText),
              CorRGB(0x666666));

    const TListView* l = Pagina->Cobranca->ListaPagamentos;
    ASSERT_EQ(l->Items.Count(), 5);
    struct TLinha {
        const char* principal;
        const char* segunda;
    };
    // Rows keep the server's order: the undated payment stays fourth. A missing "quando" shows "—"
    // in its place, and with neither who nor which purchase the subtitle falls back to "Pagamento
    // do fiado".
    const TLinha linhas[] = {
        {"Hoje · 09:05 · Pix", "Recebido por Joana"},
        {"Ontem · 18:30 · Dinheiro", "compra #1077"},
        {"02/03/2026 · 10:15 · Cartão", "Recebido por Joana · compra #1 · troco"},
        {"— · Boleto", "Pagamento do fiado"},
        {nullptr, "acerto"},
    };
    for (int i = 0; i < 5; ++i) {
        if (linhas[i].principal) {
            EXPECT_EQ(l->Items[i]->Caption, QString::fromUtf8(linhas[i].principal)) << i;
        }
        EXPECT_EQ(l->Items[i]->Subtitulo, QString::fromUtf8(linhas[i].segunda)) << i;
        EXPECT_EQ(l->Items[i]->ColunaCor, 1);
        EXPECT_EQ(l->Items[i]->CorTexto, CorRGB(0x0A8A3C));
    }
    EXPECT_TRUE(l->Items[4]->Caption.endsWith(QStringLiteral(" · 08:00 · Pix")));
    // Amounts sit in column 1, prefixed with "+".
    EXPECT_EQ(l->TextoCelula(0, 1), QStringLiteral("+ R$ 50,00"));
    EXPECT_EQ(l->TextoCelula(2, 1), QStringLiteral("+ R$ 150,00"));

    // Going back only hides the payments view; the person's panel stays open underneath.
    QTest::mouseClick(Pagina->Cobranca->BotaoVoltarPagamentos, Qt::LeftButton);
    EXPECT_TRUE(Pagina->Cobranca->PainelPagamentos->isHidden());
    EXPECT_TRUE(Pagina->Painel->EstaAberto());
}

TEST_F(CobrancaCaderneta, StatusLineCountsAndFailure) {
    const std::string um = R"([{"valor":5,"forma":"Pix"}])";
    Mudar([&] { CobrancaJson = Cobranca({}, true, true, um); });
    Pagina->Cobranca->AbrirPagamentos();
    // One payment uses the singular "pagamento".
    EXPECT_EQ(Pagina->Cobranca->StatusPago->text(),
              QStringLiteral("Resta R$ 100,00  ·  1 pagamento"));
    Mudar([&] { CobrancaJson = Cobranca({}); });
    Pagina->Cobranca->AbrirPagamentos();
    // With an empty list the count is replaced by a phrase, and the list has no rows.
    EXPECT_EQ(Pagina->Cobranca->StatusPago->text(),
              QStringLiteral("Resta R$ 100,00  ·  nenhum pagamento ainda"));
    EXPECT_EQ(Pagina->Cobranca->ListaPagamentos->Items.Count(), 0);

    Mudar([&] { CobrancaJson = R"({"ok":false,"erro":"Sem acesso."})"; });
    Pagina->Cobranca->AbrirPagamentos();
    // On a refused load the paid total shows "—", and the server's error follows a fixed prefix in
    // red.
    EXPECT_EQ(Pagina->Cobranca->ValorPago->text(), QStringLiteral("—"));
    EXPECT_EQ(Pagina->Cobranca->StatusPago->text(),
              QStringLiteral("Não consegui carregar: Sem acesso."));
    EXPECT_EQ(Pagina->Cobranca->StatusPago->palette().color(QPalette::WindowText),
              CorRGB(0xE7000B));
    // A failed load leaves the charge context marked as not loaded.
    EXPECT_FALSE(Pagina->Cobranca->InfoCobrancaCarregada);
}

// ---------------------------------------------------------------------------------------------
// The charge view

TEST_F(CobrancaCaderneta, SummaryTable) {
    // Tail appended to every summary that has something left to charge.
    const QString fim = QStringLiteral(
        " Quando o cliente pagar, a baixa é automática. Pix de uma parte abate uma compra só.");
    const QString asaas = QStringLiteral(
        "\r\nA loja ainda não conectou a conta Asaas (no site: Configurações > Recebimentos).");
    const QString cpf =
        QStringLiteral("\r\nFalta o CPF/CNPJ de Ana Souza (abra a ficha em Clientes).");
    // Each case lists marked rows, waiting purchases, the two flags, the expected summary and the
    // amount pre-filled in the Pix field.
    struct TCaso {
        std::vector<int> marcadas;
        std::vector<std::string> esperando;
        bool asaas, cpf;
        QString resumo;
        const char* valorPix;
    };
    // With nothing marked all three open purchases count. Waiting on v2 leaves 50 + 20 = 70.
    // Marking row 0 while v2 and v3 wait leaves 50. Marking only row 1 while v2 waits leaves
    // nothing, so the field is empty.
    const TCaso casos[] = {
        {{}, {}, true, true, QStringLiteral("3 compras · falta R$ 100,00.") + fim, "100,00"},
        {{},
         {"v2"},
         true,
         true,
         QStringLiteral("2 compras · falta R$ 70,00. 1 compra já tem Pix/boleto esperando e ficou "
                        "de fora.") +
             fim,
         "70,00"},
        {{0},
         {"v2", "v3"},
         true,
         true,
         QStringLiteral("1 compra · falta R$ 50,00. 2 compras já têm Pix/boleto esperando e ficou "
                        "de fora.") +
             fim,
         "50,00"},
        {{1},
         {"v2"},
         true,
         true,
         QStringLiteral(
             "As compras marcadas já têm Pix ou boleto esperando o cliente pagar. Quando "
             "ele pagar, a baixa é automática."),
         ""},
        {{},
         {},
         false,
         true,
         QStringLiteral("3 compras · falta R$ 100,00.") + fim + asaas,
         "100,00"},
        {{},
         {},
         false,
         false,
         QStringLiteral("3 compras · falta R$ 100,00.") + fim + asaas,
         "100,00"},
        {{}, {}, true, false, QStringLiteral("3 compras · falta R$ 100,00.") + fim + cpf, "100,00"},
    };
    for (const TCaso& c : casos) {
        // Reopening the person before each case clears the marks left by the previous one.
        Pagina->AbrirPessoa(Pagina->Devedores.at(0));
        for (int i : c.marcadas)
            Pagina->VistaPessoa->ListaCompras->Marcar(i, true);
        Mudar([&] { CobrancaJson = Cobranca(c.esperando, c.asaas, c.cpf); });
        Pagina->Cobranca->AbrirCobranca();
        EXPECT_EQ(Pagina->Cobranca->ResumoCobranca->text(), c.resumo) << c.resumo.toStdString();
        EXPECT_EQ(Pagina->Cobranca->CampoPix->text(), QString::fromUtf8(c.valorPix));
        EXPECT_TRUE(Mensagem().isEmpty());
        // In the case with nothing left, both generate actions refuse with the same red message,
        // whatever amount is typed.
        if (c.marcadas == std::vector<int>{1}) {
            Pagina->Cobranca->CampoPix->setText(QStringLiteral("10,00"));
            Pagina->Cobranca->GerarPix();
            EXPECT_EQ(Mensagem(), QStringLiteral("Nada em aberto para cobrar."));
            Pagina->Cobranca->GerarBoleto();
            EXPECT_EQ(Mensagem(), QStringLiteral("Nada em aberto para cobrar."));
            EXPECT_TRUE(MensagemVermelha());
        }
    }
    // Nothing open at all.
    Pagina->VistaPessoa->Compras.clear();
    Mudar([&] { CobrancaJson = Cobranca({}); });
    Pagina->Cobranca->AbrirCobranca();
    EXPECT_EQ(Pagina->Cobranca->ResumoCobranca->text(),
              QStringLiteral("Nada em aberto para cobrar."));
    // No Pix or slip request was sent in any case of this test, including the refused ones.
    EXPECT_TRUE(Corpos("pix").empty());
    EXPECT_TRUE(Corpos("boleto").empty());
}

TEST_F(CobrancaCaderneta, PixBodyResultAndQrForms) {
    Pagina->Cobranca->AbrirCobranca();
    EXPECT_FALSE(Pagina->Cobranca->PainelCobranca->isHidden());
    EXPECT_FALSE(ResultadoVisivel());
    // An empty amount is refused locally with a red hint, and no request is sent.
    Pagina->Cobranca->CampoPix->clear();
    Pagina->Cobranca->GerarPix();
    EXPECT_EQ(Mensagem(), QStringLiteral("Digite o valor do Pix, por exemplo 50,00."));
    EXPECT_TRUE(MensagemVermelha());
    EXPECT_TRUE(Corpos("pix").empty());

    const QByteArray png = PngBase64();
    struct TCaso {
        std::string qr;
        bool mostraQr;
    };
    // Both the data-URL form and bare base64 of a real PNG show the picture; base64 that is not an
    // image, text that is not base64, and an empty value hide it.
    const TCaso casos[] = {
        {"data:image/png;base64," + png.toStdString(), true},
        {png.toStdString(), true},
        {"data:image/png;base64,bm90IGEgcG5n", false},  // "not a png"
        {"%%%", false},
        {"", false},
    };
    for (const TCaso& c : casos) {
        Mudar([&] {
            PixJson = TObjetoJson()
                          .Logico("ok", true)
                          .Valor("valor", 35)
                          .Inteiro("quantas", 2)
                          .Texto("qrCodeBase64", c.qr)
                          .Texto("copiaECola", "000201PIX")
                          .Texto("vencimento", "20/12/2026")
                          .Json();
        });
        Pagina->Cobranca->CampoPix->setText(QStringLiteral("35,00"));
        Pagina->Cobranca->GerarPix();
        // Gerado holds which result is showing: 1 after a Pix, 2 after a slip, and 0 once cleared.
        EXPECT_EQ(Pagina->Cobranca->Gerado, 1);
        EXPECT_EQ(Pagina->Cobranca->ImagemQr->isHidden(), !c.mostraQr) << c.qr;
        // Under a summary shorter than its three lines the view moves up by what it leaves.
        QLabel* resumo = Pagina->Cobranca->ResumoCobranca;
        // The value label sits at y 160 when the summary fills three lines; sobe is how far a
        // shorter summary moved everything up, and each position below subtracts it.
        const int sobe = 160 - Pagina->Cobranca->RotuloValorPix->y();
        // The label sits 10 px below the summary's wrapped height at its current width.
        EXPECT_EQ(Pagina->Cobranca->RotuloValorPix->y(),
                  resumo->y() + resumo->heightForWidth(resumo->width()) + 10);
        if (c.mostraQr) {
            // The picture always gets a 160×160 box, even though the source PNG is 40×40.
            EXPECT_EQ(Pagina->Cobranca->ImagemQr->geometry(), QRect(24, 324 - sobe, 160, 160));
            EXPECT_EQ(Pagina->Cobranca->ImagemQr->pixmap().size(), QSize(160, 160));
        }
        EXPECT_TRUE(ResultadoVisivel()) << "the failure of the picture is contained";
        EXPECT_TRUE(Pagina->Cobranca->BotaoAbrirBoleto->isHidden());
        // The purchase count comes from the reply's "quantas" (2 here), not from the request.
        EXPECT_EQ(Pagina->Cobranca->TextoResultado->text(),
                  QStringLiteral("Pix de R$ 35,00\r\n2 compras\r\nVale até 20/12/2026"));
        // Without the picture the lines and the code take its place: no hole is left.
        EXPECT_EQ(Pagina->Cobranca->TextoResultado->geometry(),
                  c.mostraQr ? QRect(196, 330 - sobe, 240, 150) : QRect(24, 330 - sobe, 412, 58))
            << c.qr;
        EXPECT_EQ(Pagina->Cobranca->CampoCodigo->parentWidget()->y(),
                  (c.mostraQr ? 494 : 394) - sobe)
            << c.qr;
        EXPECT_EQ(Pagina->Cobranca->CampoCodigo->text(), QStringLiteral("000201PIX"));
        EXPECT_EQ(Pagina->Cobranca->BotaoCopiar->Legenda(), QStringLiteral("Copiar código"));
        EXPECT_EQ(Mensagem(), QStringLiteral("Pix gerado. Copie o código e mande pro cliente: "
                                             "quando ele pagar, a baixa é automática."));
        EXPECT_FALSE(MensagemVermelha());
    }
    const auto corpos = Corpos("pix");
    // One request per case, five in all.
    ASSERT_EQ(corpos.size(), 5u);
    // The amount goes out with two decimals, and the purchase ids are v1 and v3 because v2 is
    // waiting.
    EXPECT_EQ(corpos[0],
              R"({"acao":"pix","clienteId":"c1","pedidoIds":["v1","v3"],"valor":35.00})");

    // Refusals and a missing code: the error in red, nothing shown.
    for (const char* resposta :
         {R"({"ok":false,"erro":"Conta Asaas recusou."})", R"({"ok":true,"valor":35})"}) {
        // The first reply is an outright refusal; the second says ok but has no code. Either
        // clears the earlier result and turns the message red.
        Mudar([&] { PixJson = resposta; });
        Pagina->Cobranca->GerarPix();
        EXPECT_TRUE(MensagemVermelha());
        EXPECT_FALSE(ResultadoVisivel());
    }
    // Only the last message is checked here: the one for a reply that has no code.
    EXPECT_EQ(Mensagem(), QStringLiteral("O banco não devolveu o código do Pix. Tente de novo."));
}

TEST_F(CobrancaCaderneta, BoletoBodyResultAndLinks) {
    Pagina->Cobranca->AbrirCobranca();
    // Whatever is in the Pix field, the slip body carries no amount, only a number of days.
    Pagina->Cobranca->CampoPix->setText(
        QStringLiteral("1,00"));  // the slip covers the whole balance
    Pagina->Cobranca->GerarBoleto();
    ASSERT_EQ(Corpos("boleto").size(), 1u);
    EXPECT_EQ(Corpos("boleto")[0],
              R"({"acao":"boleto","clienteId":"c1","pedidoIds":["v1","v3"],"dias":5})");
    // The result shown uses the reply's value (70) and count (2), not the typed 1,00.
    EXPECT_EQ(Pagina->Cobranca->Gerado, 2);
    EXPECT_EQ(Pagina->Cobranca->TextoResultado->text(),
              QStringLiteral("Boleto de R$ 70,00 · 2 compras · vence 19/12/2026"));
    const int sobe = 160 - Pagina->Cobranca->RotuloValorPix->y();
    // The slip's text is full width and 44 tall, with no picture beside it.
    EXPECT_EQ(Pagina->Cobranca->TextoResultado->geometry(), QRect(24, 330 - sobe, 412, 44));
    EXPECT_TRUE(ResultadoVisivel());
    EXPECT_FALSE(Pagina->Cobranca->BotaoAbrirBoleto->isHidden());
    EXPECT_TRUE(Pagina->Cobranca->ImagemQr->isHidden());
    EXPECT_EQ(Pagina->Cobranca->CampoCodigo->text(), QStringLiteral("https://banco.exemplo/b/123"));
    EXPECT_EQ(Pagina->Cobranca->BotaoCopiar->Legenda(), QStringLiteral("Copiar link"));
    EXPECT_EQ(Mensagem(),
              QStringLiteral("Boleto gerado. Quando o cliente pagar, a baixa é automática."));
    // Generating a slip opens its link once by itself; clicking the button opens it a second time.
    EXPECT_EQ(Abertos, QStringList{QStringLiteral("https://banco.exemplo/b/123")});
    QTest::mouseClick(Pagina->Cobranca->BotaoAbrirBoleto, Qt::LeftButton);
    EXPECT_EQ(Abertos.size(), 2);

    const QString recusa = QStringLiteral(
        "Este link do boleto não é um endereço de internet (http ou https): não abri.");
    struct TCaso {
        const char* url;
        bool abre;
    };
    // Only http and https links with a host are opened, with the scheme matched regardless of
    // case; a relative path, a bare host, another scheme or an empty host is refused.
    const TCaso casos[] = {
        {"javascript:alert(1)", false},     {"file:///etc/passwd", false},
        {"/home/ana/boleto.pdf", false},    {"ftp://banco.exemplo/b/1", false},
        {"https:///sem-host", false},       {"banco.exemplo/b/1", false},
        {"http://banco.exemplo/b/9", true}, {"HTTPS://banco.exemplo/b/10", true},
    };
    for (const TCaso& c : casos) {
        Abertos.clear();
        Mudar([&] {
            BoletoJson = TObjetoJson()
                             .Logico("ok", true)
                             .Texto("url", c.url)
                             .Texto("vencimento", "19/12/2026")
                             .Valor("valor", 70)
                             .Inteiro("quantas", 2)
                             .Json();
        });
        Pagina->Cobranca->GerarBoleto();
        Pagina->Cobranca->AbrirBoleto();
        // Two opens for an accepted link (on generation and on AbrirBoleto); zero for a refused
        // one, so the automatic open on generation is refused too.
        EXPECT_EQ(Abertos.size(), c.abre ? 2 : 0) << c.url;
        EXPECT_EQ(Mensagem() == recusa, !c.abre) << c.url;
        EXPECT_EQ(MensagemVermelha(), !c.abre) << c.url;
        // A refused link still leaves the slip result on screen; only the open is withheld.
        EXPECT_TRUE(ResultadoVisivel()) << c.url;
    }

    // An ok reply without "url" is treated as a failure with its own red message.
    Mudar([&] { BoletoJson = R"({"ok":true,"valor":70})"; });
    Pagina->Cobranca->GerarBoleto();
    EXPECT_EQ(Mensagem(), QStringLiteral("O banco não devolveu o link do boleto. Tente de novo."));
    EXPECT_TRUE(MensagemVermelha());
}

TEST_F(CobrancaCaderneta, CopyMessages) {
    Pagina->Cobranca->AbrirCobranca();
    // With nothing generated, copying does nothing and calls no copier.
    Pagina->Cobranca->CopiarCodigo();
    EXPECT_TRUE(Copiados.isEmpty()) << "nothing to copy yet";
    Pagina->Cobranca->GerarPix();
    QTest::mouseClick(Pagina->Cobranca->BotaoCopiar, Qt::LeftButton);
    EXPECT_EQ(Copiados, QStringList{QStringLiteral("000201PIX")});
    EXPECT_EQ(Mensagem(), QStringLiteral("Código do Pix copiado. Cole no WhatsApp do cliente."));
    // The copy button copies whatever the current result holds: the Pix code, or the slip link
    // once a slip replaces it.
    Pagina->Cobranca->GerarBoleto();
    Pagina->Cobranca->CopiarCodigo();
    EXPECT_EQ(Copiados.last(), QStringLiteral("https://banco.exemplo/b/123"));
    EXPECT_EQ(Mensagem(), QStringLiteral("Link do boleto copiado. Cole no WhatsApp do cliente."));
    // A copier that returns false gives a red hint to copy by hand.
    CopiaFunciona = false;
    Pagina->Cobranca->CopiarCodigo();
    EXPECT_EQ(Mensagem(),
              QStringLiteral("Não consegui copiar. Selecione o código e copie com Ctrl+C."));
    EXPECT_TRUE(MensagemVermelha());
}

TEST_F(CobrancaCaderneta, TheDefaultCopyGoesToTheClipboard) {
    // A new page without the fixture's override has a default copier of its own, which writes the
    // system clipboard and reports success.
    auto pagina = std::make_unique<TPaginaCaderneta>();
    ASSERT_TRUE(pagina->Cobranca->Copiar);
    EXPECT_TRUE(pagina->Cobranca->Copiar(QStringLiteral("000201PIX-COPIA")));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("000201PIX-COPIA"));
}

TEST_F(CobrancaCaderneta, WhatsAppTexts) {
    Pagina->Cobranca->AbrirCobranca();
    // Before anything is generated, sending sends no request.
    Pagina->Cobranca->EnviarWhatsApp();
    EXPECT_TRUE(Corpos("zap").empty()) << "nothing generated yet";
    Pagina->Cobranca->GerarPix();
    QTest::mouseClick(Pagina->Cobranca->BotaoZap, Qt::LeftButton);
    ASSERT_EQ(Corpos("zap").size(), 1u);
    // A Pix goes out as two texts, the message and then the bare code, so the code can be copied
    // on its own. The singular "a compra" follows the default Pix reply's count of 1.
    EXPECT_EQ(Corpos("zap")[0],
              R"({"acao":"zap","clienteId":"c1","textos":["Oi Ana Souza! Segue o Pix pra acertar )"
              R"(a compra da caderneta na Mercado Bom: R$ 35,00. O código vem na próxima )"
              R"(mensagem, é só copiar e pagar no app do banco. Vale até 20/12/2026.",)"
              R"("000201PIX"]})");
    EXPECT_EQ(Mensagem(), QStringLiteral("Pix enviado pro WhatsApp de Ana Souza."));

    Pagina->Cobranca->GerarBoleto();
    Pagina->Cobranca->EnviarWhatsApp();
    ASSERT_EQ(Corpos("zap").size(), 2u);
    // A slip goes out as one text with the link at its end, and "as 2 compras" follows the slip
    // reply's count.
    EXPECT_EQ(Corpos("zap")[1],
              R"({"acao":"zap","clienteId":"c1","textos":["Oi Ana Souza! Segue o boleto pra )"
              R"(acertar as 2 compras da caderneta na Mercado Bom: R$ 70,00, vence em )"
              R"(19/12/2026. https://banco.exemplo/b/123"]})");
    EXPECT_EQ(Mensagem(), QStringLiteral("Boleto enviado pro WhatsApp de Ana Souza."));

    Mudar([&] { ZapJson = R"({"ok":false,"erro":"WhatsApp da loja desconectado."})"; });
    Pagina->Cobranca->EnviarWhatsApp();
    // The server's error is shown as is, without a prefix, in red.
    EXPECT_EQ(Mensagem(), QStringLiteral("WhatsApp da loja desconectado."));
    EXPECT_TRUE(MensagemVermelha());
}

TEST_F(CobrancaCaderneta, BackButtonAndLoadFailure) {
    // Counts the purchase loads for c1 by path prefix, which shows whether going back reopened the
    // person.
    auto comprasCarregadas = [&] {
        size_t n = 0;
        for (const auto& q : Site->Requisicoes())
            if (q.Caminho.find("/api/pdv/caderneta?id=c1") == 0) ++n;
        return n;
    };
    const size_t antes = comprasCarregadas();
    Pagina->Cobranca->AbrirCobranca();
    QTest::mouseClick(Pagina->Cobranca->BotaoVoltarCobranca, Qt::LeftButton);
    EXPECT_TRUE(Pagina->Cobranca->PainelCobranca->isHidden());
    // With nothing generated, going back only hides the view.
    EXPECT_EQ(comprasCarregadas(), antes) << "nothing made: only hidden";

    Pagina->Cobranca->AbrirCobranca();
    Pagina->Cobranca->GerarPix();
    ASSERT_EQ(Pagina->Cobranca->Gerado, 1);
    QTest::mouseClick(Pagina->Cobranca->BotaoVoltarCobranca, Qt::LeftButton);
    EXPECT_TRUE(Pagina->Cobranca->PainelCobranca->isHidden());
    // After a generated result, going back reloads the person, clears the result and marks the
    // context as not loaded.
    EXPECT_EQ(comprasCarregadas(), antes + 1) << "the person opens again";
    EXPECT_EQ(Pagina->Cobranca->Gerado, 0);
    EXPECT_FALSE(Pagina->Cobranca->InfoCobrancaCarregada);

    Mudar([&] { CobrancaJson = R"({"ok":false,"erro":"Sem acesso."})"; });
    Pagina->Cobranca->AbrirCobranca();
    EXPECT_TRUE(Pagina->Cobranca->ResumoCobranca->text().isEmpty());
    // A failed context load leaves the summary empty and shows the error after a fixed prefix, in
    // red.
    EXPECT_EQ(Mensagem(), QStringLiteral("Não consegui abrir: Sem acesso."));
    EXPECT_TRUE(MensagemVermelha());
    Pagina->Cobranca->CampoPix->setText(QStringLiteral("10,00"));
    Pagina->Cobranca->GerarPix();
    Pagina->Cobranca->GerarBoleto();
    // The single Pix body is the one sent before the failure; after it, neither generate action
    // sends anything.
    EXPECT_TRUE(Corpos("pix").size() == 1u && Corpos("boleto").empty())
        << "the generate buttons do nothing then";
}

TEST_F(CobrancaCaderneta, OpeningAPersonClosesTheViews) {
    // Opening a person closes both views and drops any generated Pix along with its code.
    Pagina->Cobranca->AbrirPagamentos();
    Pagina->AbrirPessoa(Pagina->Devedores.at(0));
    EXPECT_TRUE(Pagina->Cobranca->PainelPagamentos->isHidden());
    Pagina->Cobranca->AbrirCobranca();
    Pagina->Cobranca->GerarPix();
    Pagina->AbrirPessoa(Pagina->Devedores.at(0));
    EXPECT_TRUE(Pagina->Cobranca->PainelCobranca->isHidden());
    EXPECT_EQ(Pagina->Cobranca->Gerado, 0);
    EXPECT_FALSE(Pagina->Cobranca->InfoCobrancaCarregada);
    EXPECT_TRUE(Pagina->Cobranca->Pix.copiaECola.empty());
}

// The result of a Pix (with its QR or without one) and of a slip on a tall body and on the
// 544-px body of a 600-px window: nothing overlaps, nothing leaves the view, the full
// arrangement stays on the tall body.
TEST_F(CobrancaCaderneta, ResultFitsTallAndShortBodies) {
    struct TCaso {
        int altura;
        bool boleto;
        bool semQr = false;
    };
    // Six cases: a Pix with its picture, a slip, and a Pix without a picture, each on the 800-px
    // window and on the 600-px one.
    for (const TCaso& c : {TCaso{800, false}, TCaso{800, true}, TCaso{600, false}, TCaso{600, true},
                           TCaso{800, false, true}, TCaso{600, false, true}}) {
        const std::string caso = std::to_string(c.altura) + (c.boleto  ? " boleto"
                                                             : c.semQr ? " pix sem QR"
                                                                       : " pix");
        Pagina->resize(1280, c.altura);
        // Reopening the person after each resize starts every case from a cleared view.
        Pagina->AbrirPessoa(Pagina->Devedores.at(0));
        Mudar([&] {
            PixJson = TObjetoJson()
                          .Logico("ok", true)
                          .Valor("valor", 35)
                          .Inteiro("quantas", 2)
                          .Texto("qrCodeBase64", c.semQr ? "" : PngBase64().toStdString())
                          .Texto("copiaECola", "000201PIX")
                          .Texto("vencimento", "20/12/2026")
                          .Json();
        });
        Pagina->Cobranca->AbrirCobranca();
        Pagina->Cobranca->CampoPix->setText(QStringLiteral("35,00"));
        if (c.boleto)
            Pagina->Cobranca->GerarBoleto();
        else
            Pagina->Cobranca->GerarPix();
        ASSERT_TRUE(ResultadoVisivel()) << caso;
        EXPECT_EQ(Pagina->Cobranca->ImagemQr->isHidden(), c.boleto || c.semQr) << caso;
        // Returns one line for each overlapping or clipped text in the charge view; an empty list
        // means the layout passed.
        const QStringList defeitos = ConferirLayoutTextos(Pagina->Cobranca->PainelCobranca);
        EXPECT_TRUE(defeitos.isEmpty())
            << caso << ":\n  " << defeitos.join(QStringLiteral("\n  ")).toStdString();
        // The send button is the lowest control, so its bottom inside the view shows nothing was
        // pushed out.
        EXPECT_LE(Pagina->Cobranca->BotaoZap->geometry().bottom(),
                  Pagina->Cobranca->PainelCobranca->height())
            << caso;
        // The fixed positions hold only on the tall window with the full 160-px row; without a
        // picture everything moves up.
        if (c.altura == 800 && !c.semQr) {
            const int sobe = 160 - Pagina->Cobranca->RotuloValorPix->y();
            // The copy and send buttons share one row, 210 px apart.
            EXPECT_EQ(Pagina->Cobranca->BotaoCopiar->pos(), QPoint(24, 544 - sobe)) << caso;
            EXPECT_EQ(Pagina->Cobranca->BotaoZap->pos(), QPoint(234, 544 - sobe)) << caso;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Demo mode: samples on screen, not one request

class CobrancaDemoCaderneta : public TTesteModoDemo {
protected:
    void SetUp() override {
        TTesteModoDemo::SetUp();
        // The sample store is reset so each demo test starts from the same people and purchases.
        ReiniciarLojaExemplo();
        GarantirAplicacao();
        Pagina = std::make_unique<TPaginaCaderneta>();
        Pagina->resize(1280, 800);
        Pagina->show();
        // Only counts open requests; the demo tests expect zero.
        Pagina->Cobranca->AbrirLink = [this](const QUrl&) {
            ++Abertos;
            return true;
        };
        Pagina->Ativar();
    }
    void TearDown() override {
        Pagina.reset();
        TTesteModoDemo::TearDown();
    }
    std::unique_ptr<TPaginaCaderneta> Pagina;
    int Abertos = 0;
};

TEST_F(CobrancaDemoCaderneta, StepsAndButtonsChargeNothing) {
    // Step 3 opens the payments view filled with sample rows.
    Pagina->DemoPasso(3);
    EXPECT_FALSE(Pagina->Cobranca->PainelPagamentos->isHidden());
    EXPECT_GT(Pagina->Cobranca->ListaPagamentos->Items.Count(), 0);

    // Step 4 closes payments, opens the charge view and shows a sample Pix result.
    Pagina->DemoPasso(4);
    EXPECT_TRUE(Pagina->Cobranca->PainelPagamentos->isHidden());
    EXPECT_FALSE(Pagina->Cobranca->PainelCobranca->isHidden());
    EXPECT_EQ(Pagina->Cobranca->Gerado, 1);
    // The sample Pix asks what the person's open purchases leave open.
    const TCompras abertas = Pagina->VistaPessoa->ComprasEmAberto();
    ASSERT_GT(abertas.size(), 1u);
    double aberto = 0;
    for (const TCompra& c : abertas)
        aberto += c.saldo;
    // The sample Pix covers the sum of the open balances over their count, valid until the day
    // after the server's today.
    EXPECT_EQ(Pagina->Cobranca->TextoResultado->text(),
              QStringLiteral("Pix de R$ ") + ParaQString(FormatarMoeda(aberto)) +
                  QStringLiteral("\r\n") + QString::number(abertas.size()) +
                  QStringLiteral(" compras\r\nVale até ") +
                  ParaQString(FormatarDataHora(ObterHojeServidor() + 1, "dd/mm/yyyy")));
    // The sample has no picture, but it does have a code.
    EXPECT_TRUE(Pagina->Cobranca->ImagemQr->isHidden());
    EXPECT_FALSE(Pagina->Cobranca->CampoCodigo->parentWidget()->isHidden());
    EXPECT_FALSE(Pagina->Cobranca->CampoCodigo->text().isEmpty());
    EXPECT_FALSE(Pagina->Cobranca->BotaoCopiar->isHidden());
    EXPECT_FALSE(Pagina->Cobranca->BotaoZap->isHidden());
    EXPECT_EQ(Pagina->Cobranca->MensagemCobranca->text(),
              QStringLiteral("Pix gerado. Copie o código e mande pro cliente: quando ele pagar, a "
                             "baixa é automática."));

    const QString exemplo = QStringLiteral("No modo de exemplo nenhuma cobrança sai de verdade.");
    // Sending refuses with the demo message.
    Pagina->Cobranca->EnviarWhatsApp();
    EXPECT_EQ(Pagina->Cobranca->MensagemCobranca->text(), exemplo);
    Pagina->Cobranca->CampoPix->setText(QStringLiteral("12,00"));
    // A Pix for a typed amount is still made locally and replaces the result with that amount.
    Pagina->Cobranca->GerarPix();
    EXPECT_EQ(Pagina->Cobranca->Gerado, 1);
    EXPECT_TRUE(
        Pagina->Cobranca->TextoResultado->text().startsWith(QStringLiteral("Pix de R$ 12,00")));
    // A slip is refused with the demo message, and the Pix result stays (Gerado is still 1).
    Pagina->Cobranca->GerarBoleto();
    EXPECT_EQ(Pagina->Cobranca->MensagemCobranca->text(), exemplo);
    EXPECT_EQ(Pagina->Cobranca->Gerado, 1);
    EXPECT_EQ(Abertos, 0);
    // Settlement and entry answer from the demo without a request as well.
    Pagina->AbrirPessoa(Pagina->Devedores.at(0));
    // Entry 2 with 5,00 is confirmed against the sample data, and the card title shows it was
    // entered.
    Pagina->AbrirLancamento(2);
    Pagina->Lancamento->CampoValor->setText(QStringLiteral("5,00"));
    Pagina->Lancamento->Confirmar();
    EXPECT_EQ(Pagina->VistaPessoa->Aviso->TituloCartao(), QStringLiteral("Lançado"));
}

// The sample's code is longer than its field: where the field cuts it, the text stops short of
// the field's round end.
TEST_F(CobrancaDemoCaderneta, TheCutCodeKeepsAnInnerMargin) {
    Pagina->DemoPasso(4);
    // The code field sits inside a rounded ring; the picture is taken of the ring, so the field's
    // own y and height give the rows to scan.
    QLineEdit* codigo = Pagina->Cobranca->CampoCodigo;
    QWidget* anel = codigo->parentWidget();
    ASSERT_FALSE(anel->isHidden());
    // Precondition: the sample code is wider than the field, so the field has to cut it.
    ASSERT_GT(codigo->fontMetrics().horizontalAdvance(codigo->text()), codigo->width());
    const QImage imagem = anel->grab().toImage();
    int direita = -1;  // the rightmost column with a dark (text) pixel
    for (int x = 0; x < imagem.width(); ++x)
        for (int y = codigo->y(); y < codigo->y() + codigo->height(); ++y)
            if (qGray(imagem.pixel(x, y)) < 100) direita = x;
    ASSERT_GT(direita, 0);
    // The ink must stop at least 24 px before the ring's right edge.
    EXPECT_LE(direita, anel->width() - 24);
}

}  // namespace teste_ucadernetapg_cobranca
