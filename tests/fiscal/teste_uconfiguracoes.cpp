// The settings client over the site stand-in: the exact bodies, the envelope's texts, the
// single renewal, the certificate size limits and file checks, the two summary readers and
// the date helper.
#include "fiscal/uconfiguracoes.h"

#include "backend_teste.h"
#include "core/uapi.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

// Everything of this file lives in its own namespace, so that files compiled together
// never see each other's helpers.
namespace teste_uconfiguracoes {

using namespace ov;
using namespace ov::teste;

// Every settings action is a POST to this one path; the second path is where a rejected access
// token is renewed.
const std::string kAcao = "/api/pdv/configuracoes";
const std::string kToken = "/auth/v1/token";

// The session starts with access token "velho" and renewal token "r1", so a request carrying
// "Bearer novo" proves a renewal happened.
class Configuracoes : public TTesteBackend {
protected:
    void SetUp() override {
        TTesteBackend::SetUp();
        AlterarSessao([](TSessao& s) {
            s.TokenAcesso = "velho";
            s.TokenRenovacao = "r1";
            s.EmpresaId = "emp-1";
        });
    }

    // Written in binary so NUL and other control bytes reach the file unchanged; the path returned
    // is what the code under test reads.
    std::string Arquivo(const std::string& nome, const std::string& bytes) {
        const std::string caminho = PastaDados() + nome;
        std::ofstream f(caminho, std::ios::binary);
        f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return caminho;
    }
    // "<nada>" when nothing was sent, so a missing request never matches an expected body.
    std::string UltimoCorpo() const {
        const auto reqs = Site->Requisicoes();
        return reqs.empty() ? std::string("<nada>") : reqs.back().Corpo;
    }
};

// Each action sends {"acao":...} followed by its extra fields, with quotes, backslashes, newlines
// and non-ASCII text escaped as JSON needs.
TEST_F(Configuracoes, ExactBodyOfEveryAction) {
    Site->Responder("POST", kAcao, 200, R"({"ok":true})");
    std::string erro, aviso;
    TMaqResumo maq;
    const struct {
        const char* Acao;
        std::string Extra;
        const char* Corpo;
    } casos[] = {
        {"maq", "", R"({"acao":"maq"})"},
        {"stone_chave", ExtraStoneChave("sk_\"1\\", "Loja Ç"),
         R"({"acao":"stone_chave","secretKey":"sk_\"1\\","referer":"Loja Ç"})"},
        {"stone_terminal", ExtraStoneTerminal("2", "SN-9"),
         R"({"acao":"stone_terminal","caixa":"2","serial":"SN-9","formas":["debito","credito","pix","voucher"]})"},
        {"stone_ligar", ExtraLigar(true), R"({"acao":"stone_ligar","ligar":true})"},
        {"stone_ligar", ExtraLigar(false), R"({"acao":"stone_ligar","ligar":false})"},
        {"mp_token", ExtraMpToken("APP_USR-1"), R"({"acao":"mp_token","token":"APP_USR-1"})"},
        {"mp_dispositivos", "", R"({"acao":"mp_dispositivos"})"},
        {"mp_caixa", ExtraMpCaixa("PAX_A910__1", "3"),
         R"({"acao":"mp_caixa","deviceId":"PAX_A910__1","caixa":"3"})"},
        {"mp_ligar", ExtraLigar(false), R"({"acao":"mp_ligar","ligar":false})"},
        {"sant_salvar", ExtraSantSalvar("cid", "se\ncret", "a@b.c"),
         R"({"acao":"sant_salvar","clientId":"cid","clientSecret":"se\ncret","chavePix":"a@b.c"})"},
        {"sant_cert", ExtraSantCert("QUJD", "s"),
         R"({"acao":"sant_cert","pfx":"QUJD","senha":"s"})"},
        {"sant_ligar", "", R"({"acao":"sant_ligar"})"},
        {"sant_desligar", "", R"({"acao":"sant_desligar"})"},
    };
    // The same reply serves every case; only the body each call sends is compared.
    for (const auto& c : casos) {
        EXPECT_TRUE(AcaoMaquininha(c.Acao, c.Extra, maq, erro, aviso)) << c.Acao << erro;
        EXPECT_EQ(UltimoCorpo(), c.Corpo);
    }

    TFiscalResumo fiscal;
    EXPECT_TRUE(CarregarResumoFiscal(fiscal, erro));
    EXPECT_EQ(UltimoCorpo(), R"({"acao":"fiscal"})");
    // Both CSC fields are trimmed of spaces, tabs, line ends and control bytes: " \tABC123\r\n" is
    // sent as "ABC123" and "\x01 000001 " as "000001".
    EXPECT_TRUE(SalvarCsc(" \tABC123\r\n", "\x01 000001 ", fiscal, erro, aviso));
    EXPECT_EQ(UltimoCorpo(), R"({"acao":"csc","csc":"ABC123","id":"000001"})");
    // Seven bytes, NUL and \1 included, encode to twelve base64 characters with two "=" pads:
    // "AAFoZWxsbw==".
    const std::string pfx = Arquivo("loja.pfx", std::string("\0\1hello", 7));
    EXPECT_TRUE(EnviarCertificado(pfx, "s\"é", fiscal, erro, aviso)) << erro;
    EXPECT_EQ(UltimoCorpo(), R"({"acao":"certificado","pfx":"AAFoZWxsbw==","senha":"s\"é"})");

    // Every request made above, the certificate upload included, went by POST to the same path
    // with the current access token.
    const auto reqs = Site->Requisicoes();
    for (const auto& r : reqs) {
        EXPECT_EQ(r.Metodo, "POST");
        EXPECT_EQ(r.Caminho, kAcao);
        EXPECT_EQ(r.Cabecalho("Authorization"), "Bearer velho");
    }
}

// How a reply turns into the error text: no reply gives the no-internet text; an empty or non-JSON
// body gives the unexpected-reply text with the status; JSON that is not an object gives it
// without the status; ok false without erro gives the refusal with the status; a server erro is
// shown as is.
TEST_F(Configuracoes, EnvelopeTexts) {
    const struct {
        TRespostaSimulada Resposta;
        bool Ok;
        const char* Erro;
    } casos[] = {
        {Resposta(200, R"({"ok":true,"aviso":"Pronto."})"), true, ""},
        {SemResposta(), false, "Sem internet. Confira a conexão e tente de novo."},
        {Resposta(200, ""), false, "Resposta inesperada do servidor (200)."},
        {Resposta(500, "<html>secreto-123</html>", "text/html"), false,
         "Resposta inesperada do servidor (500)."},
        {Resposta(200, "[1]"), false, "Resposta inesperada do servidor."},
        {Resposta(400, R"({"ok":false})"), false, "O servidor recusou (400)."},
        {Resposta(422, R"({"ok":false,"erro":"Token do Mercado Pago inválido."})"), false,
         "Token do Mercado Pago inválido."},
    };
    for (const auto& c : casos) {
        Site->Responder("POST", kAcao, c.Resposta);
        TMaqResumo maq;
        std::string erro, aviso;
        const bool ok = AcaoMaquininha("mp_token", ExtraMpToken("secreto-123"), maq, erro, aviso);
        EXPECT_EQ(ok, c.Ok) << c.Resposta.Corpo;
        EXPECT_EQ(erro, c.Erro) << c.Resposta.Corpo;
        // The token travels in the body only.
        EXPECT_EQ(erro.find("secreto"), std::string::npos);
        // aviso is filled only on success and left empty on every failure.
        EXPECT_EQ(aviso, c.Ok ? "Pronto." : "");
    }
}

// A 401 causes one renewal at the token path, then the same body is sent again with the new token;
// here that second try succeeds.
TEST_F(Configuracoes, A401IsRenewedAndRepeatedOnce) {
    Site->ResponderCom("POST", kAcao, [](const TRequisicaoRecebida& req) {
        return req.Cabecalho("Authorization") == "Bearer novo"
                   ? Resposta(200, R"({"ok":true,"fiscal":{"temCertificado":true}})")
                   : Resposta(401, R"({"ok":false})");
    });
    Api->Responder("POST", kToken, 200, R"({"access_token":"novo"})");
    TFiscalResumo fiscal;
    std::string erro;
    EXPECT_TRUE(CarregarResumoFiscal(fiscal, erro)) << erro;
    EXPECT_TRUE(fiscal.temCertificado);
    auto reqs = Site->Requisicoes();
    ASSERT_EQ(reqs.size(), 2u);
    EXPECT_EQ(reqs[1].Corpo, reqs[0].Corpo);
    EXPECT_EQ(Api->ContarRequisicoes("POST", kToken), 1u);

    // No answer to the repeat: the same "no internet" text.
    DefinirTokenAcesso("velho");
    // Second round: the token is set back to "velho" and the retry with "novo" gets no reply. The
    // call fails with the settings no-internet text, and only two requests are made, so the retry
    // is not repeated.
    Site->EsquecerRequisicoes();
    Site->ResponderCom("POST", kAcao, [](const TRequisicaoRecebida& req) {
        return req.Cabecalho("Authorization") == "Bearer novo" ? SemResposta()
                                                               : Resposta(401, R"({"ok":false})");
    });
    EXPECT_FALSE(CarregarResumoFiscal(fiscal, erro));
    EXPECT_EQ(erro, kSemInternetConfiguracoes);
    EXPECT_EQ(Site->ContarRequisicoes(), 2u);
}

// Certificate uploads are refused above kLimiteCertificado bytes before anything is sent, so the
// request count shows which calls reached the site.
TEST_F(Configuracoes, CertificateSizeLimitsAndFiles) {
    Site->Responder("POST", kAcao, 200, R"({"ok":true,"aviso":"Certificado salvo."})");
    TFiscalResumo fiscal;
    std::string erro, aviso;
    // Exactly the limit is sent; one byte more is refused before any request.
    const std::string noLimite = Arquivo("a.pfx", std::string(kLimiteCertificado, 'x'));
    EXPECT_TRUE(EnviarCertificado(noLimite, "s", fiscal, erro, aviso)) << erro;
    EXPECT_EQ(aviso, "Certificado salvo.");
    EXPECT_EQ(Site->ContarRequisicoes(), 1u);
    const std::string acima = Arquivo("b.pfx", std::string(kLimiteCertificado + 1, 'x'));
    EXPECT_FALSE(EnviarCertificado(acima, "s", fiscal, erro, aviso));
    EXPECT_EQ(erro, kCertificadoGrande);
    // An empty file is sent with an empty pfx.
    EXPECT_TRUE(EnviarCertificado(Arquivo("c.pfx", ""), "s", fiscal, erro, aviso));
    EXPECT_EQ(UltimoCorpo(), R"({"acao":"certificado","pfx":"","senha":"s"})");
    EXPECT_EQ(Site->ContarRequisicoes(), 2u);

    // The bank certificate.
    std::string base64;
    EXPECT_EQ(LerArquivoBase64(Arquivo("d.pfx", std::string(kLimiteCertificadoBanco, 'x')), base64),
              "");
    // Base64 size is (n + 2) / 3 * 4; for "ABC", 3 bytes give 4 characters, "QUJD".
    EXPECT_EQ(base64.size(), (kLimiteCertificadoBanco + 2) / 3 * 4);
    EXPECT_EQ(
        LerArquivoBase64(Arquivo("e.pfx", std::string(kLimiteCertificadoBanco + 1, 'x')), base64),
        kCertificadoGrande);
    // On any refusal the output is left empty, so an earlier encoding is never sent by mistake.
    EXPECT_TRUE(base64.empty());
    EXPECT_EQ(LerArquivoBase64(Arquivo("f.pfx", ""), base64), "");
    EXPECT_TRUE(base64.empty());
    EXPECT_EQ(LerArquivoBase64(Arquivo("g.pfx", "ABC"), base64), "");
    EXPECT_EQ(base64, "QUJD");

    // What is not a regular file is never read.
    const std::string fifo = PastaDados() + "cano";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const struct {
        std::string Caminho;
        const char* Erro;
    } casos[] = {
        {PastaDados() + "nao-existe.pfx", "Não consegui ler o arquivo: o arquivo não existe."},
        {PastaDados(), "Não consegui ler o arquivo: o caminho é uma pasta."},
        {fifo, "Não consegui ler o arquivo: não é um arquivo comum."},
        {"/dev/zero", "Não consegui ler o arquivo: não é um arquivo comum."},
    };
    for (const auto& c : casos) {
        EXPECT_FALSE(EnviarCertificado(c.Caminho, "s", fiscal, erro, aviso)) << c.Caminho;
        EXPECT_EQ(erro, c.Erro) << c.Caminho;
        EXPECT_EQ(LerArquivoBase64(c.Caminho, base64), c.Erro) << c.Caminho;
        EXPECT_TRUE(base64.empty());
    }
    // None of the failing paths reached the site: the count is still the two uploads that
    // succeeded.
    EXPECT_EQ(Site->ContarRequisicoes(), 2u);
}

// A failed call changes the summaries it was given. In the fiscal summary the texts are emptied
// while flags and numbers keep their last values; the card machines' summary is reset entirely.
TEST_F(Configuracoes, FailuresLeaveTheSummariesAsDocumented) {
    Site->Responder(
        "POST", kAcao, 200,
        R"({"ok":true,"fiscal":{"temCertificado":true,"certificadoExpiraEm":"2027-01-02",)"
        R"("ambiente":"producao","serie":1},"maquininha":{"stone":{"temChave":true}}})");
    TFiscalResumo fiscal;
    TMaqResumo maq;
    std::string erro, aviso;
    ASSERT_TRUE(CarregarResumoFiscal(fiscal, erro));
    ASSERT_TRUE(AcaoMaquininha("maq", "", maq, erro, aviso));
    ASSERT_TRUE(maq.StoneTemChave);
    Site->Responder("POST", kAcao, 400, R"({"ok":false,"erro":"CSC inválido."})");
    EXPECT_FALSE(SalvarCsc("x", "1", fiscal, erro, aviso));
    EXPECT_EQ(erro, "CSC inválido.");
    // Texts emptied, the rest kept.
    EXPECT_TRUE(fiscal.temCertificado);
    EXPECT_EQ(fiscal.serie, 1);
    EXPECT_EQ(fiscal.certificadoExpiraEm, "");
    EXPECT_EQ(fiscal.ambiente, "");
    // The card machines' summary is emptied.
    EXPECT_FALSE(AcaoMaquininha("maq", "", maq, erro, aviso));
    EXPECT_FALSE(maq.StoneTemChave);
    EXPECT_EQ(maq.SantCertificado, "");
}

// In demo mode all four calls fail with the same text, and neither the site nor the auth server
// gets any request.
TEST_F(Configuracoes, DemoSendsNothing) {
    DefinirModoDemo(true);
    TFiscalResumo fiscal;
    TMaqResumo maq;
    std::string erro, aviso;
    const std::string pfx = Arquivo("a.pfx", "abc");
    const std::function<bool()> chamadas[] = {
        [&] { return CarregarResumoFiscal(fiscal, erro); },
        [&] { return EnviarCertificado(pfx, "s", fiscal, erro, aviso); },
        [&] { return SalvarCsc("a", "1", fiscal, erro, aviso); },
        [&] { return AcaoMaquininha("maq", "", maq, erro, aviso); },
    };
    for (const auto& chamar : chamadas) {
        erro.clear();
        EXPECT_FALSE(chamar());
        EXPECT_EQ(erro, "No modo de exemplo nada é enviado ao servidor.");
    }
    EXPECT_EQ(Site->ContarRequisicoes(), 0u);
    EXPECT_EQ(Api->ContarRequisicoes(), 0u);
}

// ---- readers

TEST(ConfiguracoesLeitura, FiscalSummary) {
    // -1 marks a number that was absent or of the wrong type. A fiscal member that is an array, or
    // values of the wrong JSON type ("true", 1, null, 2), are read as if missing. aviso starts as
    // "antigo" to show it is overwritten with "" when the reply has none.
    const struct {
        const char* Resposta;
        bool Certificado, Csc;
        const char* Expira;
        const char* Ambiente;
        int Serie, Proximo;
        const char* Aviso;
    } casos[] = {
        {R"({"ok":true})", false, false, "", "", -1, -1, ""},
        {R"({"ok":true,"fiscal":[]})", false, false, "", "", -1, -1, ""},
        {R"({"ok":true,"aviso":"Ok!","fiscal":{"temCertificado":true,"cscConfigurado":true,)"
         R"("certificadoExpiraEm":"2027-03-04T00:00:00","ambiente":"homologacao","serie":2,)"
         R"("proximoNumero":1530}})",
         true, true, "2027-03-04T00:00:00", "homologacao", 2, 1530, "Ok!"},
        {R"({"fiscal":{"temCertificado":"true","cscConfigurado":1,"certificadoExpiraEm":null,)"
         R"("ambiente":2,"serie":"1","proximoNumero":null}})",
         false, false, "", "", -1, -1, ""},
    };
    for (const auto& c : casos) {
        TDocumentoJson doc;
        ASSERT_TRUE(doc.Analisar(c.Resposta));
        std::string aviso = "antigo";
        const TFiscalResumo r = LerResumoFiscal(doc.Raiz(), &aviso);
        EXPECT_EQ(r.temCertificado, c.Certificado) << c.Resposta;
        EXPECT_EQ(r.cscConfigurado, c.Csc) << c.Resposta;
        EXPECT_EQ(r.certificadoExpiraEm, c.Expira) << c.Resposta;
        EXPECT_EQ(r.ambiente, c.Ambiente) << c.Resposta;
        EXPECT_EQ(r.serie, c.Serie) << c.Resposta;
        EXPECT_EQ(r.proximoNumero, c.Proximo) << c.Resposta;
        EXPECT_EQ(aviso, c.Aviso) << c.Resposta;
    }
}

// Entries that are not objects, such as the 7 among the terminals, are skipped and not counted. A
// caixa that is a number gives an empty text, hence "Caixa  · B2".
TEST(ConfiguracoesLeitura, CardMachinesSummary) {
    struct Caso {
        const char* Resposta;
        std::function<void(const TMaqResumo&, const std::vector<std::string>&)> Conferir;
    };
    const Caso casos[] = {
        {R"({"ok":true})",
         [](const TMaqResumo& r, const std::vector<std::string>& d) {
             EXPECT_FALSE(r.StoneTemChave);
             EXPECT_EQ(r.StoneQtdTerminais, 0);
             EXPECT_EQ(r.SantCertificado, "nenhum");
             EXPECT_EQ(r.Caixas, "");
             EXPECT_TRUE(d.empty());
         }},
        {R"({"maquininha":{"stone":{"temChave":true,"ativo":true,"terminais":[)"
         R"({"caixa":"1","serial":"A1"},7,{"caixa":2,"serial":"B2"}]}}})",
         [](const TMaqResumo& r, const std::vector<std::string>&) {
             EXPECT_TRUE(r.StoneTemChave);
             EXPECT_TRUE(r.StoneAtiva);
             EXPECT_EQ(r.StoneQtdTerminais, 2);
             EXPECT_EQ(r.StoneTerminais, "Caixa 1 · A1, Caixa  · B2");
         }},
        {R"({"maquininha":{"mp":{"temToken":true,"ativo":false,"porCaixa":{"1":"d1","2":"d2"}},)"
         R"("santander":{"temCredenciais":true,"ativo":true,"certificado":"valido"},)"
         R"("caixas":[1,2,"3"]},"dispositivos":["PAX_1",2]})",
         [](const TMaqResumo& r, const std::vector<std::string>& d) {
             EXPECT_TRUE(r.MpTemToken);
             EXPECT_FALSE(r.MpAtivo);
             EXPECT_EQ(r.MpQtdCaixas, 2);
             EXPECT_TRUE(r.SantTemCredenciais);
             EXPECT_TRUE(r.SantAtivo);
             EXPECT_EQ(r.SantCertificado, "valido");
             // Cash registers sent as numbers or strings are joined with ", "; device ids sent as
             // numbers become text, "2".
             EXPECT_EQ(r.Caixas, "1, 2, 3");
             EXPECT_EQ(d, (std::vector<std::string>{"PAX_1", "2"}));
         }},
        {R"({"maquininha":{"stone":"x","mp":[],"santander":{"ativo":"true","certificado":5},)"
         R"("caixas":{}}})",
         [](const TMaqResumo& r, const std::vector<std::string>&) {
             EXPECT_FALSE(r.StoneTemChave);
             EXPECT_EQ(r.MpQtdCaixas, 0);
             EXPECT_FALSE(r.SantAtivo);
             EXPECT_EQ(r.SantCertificado, "nenhum");
             EXPECT_EQ(r.Caixas, "");
         }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Resposta);
        TDocumentoJson doc;
        ASSERT_TRUE(doc.Analisar(c.Resposta));
        // Starts non-empty to show the list is replaced even when the reply has no devices, as in
        // the first case.
        std::vector<std::string> dispositivos{"antigo"};
        c.Conferir(LerResumoMaquininhas(doc.Raiz(), &dispositivos), dispositivos);
    }
}

// Only a zero-padded yyyy-mm-dd at the start converts, and anything after the day is ignored;
// "2027-3-4", a three-digit year or an empty string give "".
TEST(ConfiguracoesLeitura, DataIsoParaBr) {
    const struct {
        const char* Iso;
        const char* Br;
    } casos[] = {
        {"2027-03-04", "04/03/2027"},
        {"2027-12-31T23:59:59Z", "31/12/2027"},
        {"2027-3-4", ""},
        {"", ""},
        {"202-03-04", ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(DataIsoParaBr(c.Iso), c.Br) << c.Iso;
}

}  // namespace teste_uconfiguracoes
