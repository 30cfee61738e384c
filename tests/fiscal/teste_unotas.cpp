// The fiscal-notes client over the site stand-in: exact bodies, the envelope texts, the lenient
// readers of the replies, the PDF (an address or a file of the temporary folder) and the demo
// answers.
#include "backend_teste.h"
#include "core/uapi.h"
#include "core/uarquivos.h"
#include "core/ulojaexemplo.h"
#include "fiscal/unotas.h"
#include "modo_demo_teste.h"

#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace teste_unotas {

using namespace ov;
using namespace ov::teste;

// The only endpoint the notes client posts to; the acao field in each body selects the operation.
const std::string kNota = "/api/pdv/nota";

// Each test starts in a test session without a company and with TMPDIR pointed under the test
// home. An opener hook records every QUrl it is asked to open and returns AbrirDa, so tests see
// what would open and can simulate having no program for it.
class ClienteNotas : public TTesteBackend {
protected:
    void SetUp() override {
        TTesteBackend::SetUp();
        EntrarSessaoTeste({.Empresa = std::nullopt});
        Temporaria = Home() + "/tmp";
        std::filesystem::create_directories(Temporaria);
        const char* antiga = std::getenv("TMPDIR");
        if (antiga) TmpAntiga = antiga;
        // Whether TMPDIR was set is kept apart from its value, so a variable set to an empty
        // string is restored as set, not removed.
        TinhaTmp = antiga != nullptr;
        ::setenv("TMPDIR", Temporaria.c_str(), 1);
        DefinirAbridorNotas([this](const QUrl& u) {
            Abertos.push_back(u);
            return AbrirDa;
        });
    }
    void TearDown() override {
        // The hook captures this, so it is removed before the fixture goes away.
        DefinirAbridorNotas(nullptr);
        if (TinhaTmp)
            ::setenv("TMPDIR", TmpAntiga.c_str(), 1);
        else
            ::unsetenv("TMPDIR");
        TTesteBackend::TearDown();
    }
    // Answers every POST to kNota with this body and status until replaced.
    void Responder(const std::string& corpo, int status = 200) {
        Site->Responder("POST", kNota, status, corpo);
    }
    // Body of the most recent request, or empty when none was sent.
    std::string UltimoCorpo() const {
        const auto r = Site->Requisicoes();
        return r.empty() ? std::string() : r.back().Corpo;
    }

    std::string Temporaria;
    std::string TmpAntiga;
    bool TinhaTmp = false;
    std::vector<QUrl> Abertos;
    bool AbrirDa = true;
    // Shared error output of every call. It is not reset between calls, so tests read it right
    // after the call it belongs to.
    std::string erro;
};

TEST_F(ClienteNotas, EveryOperationSendsItsExactBody) {
    // One reply fits every operation: ok true, empty notas and pedidos arrays, and a web url. Each
    // call then succeeds and only its body is compared.
    Responder(R"({"ok":true,"notas":[],"pedidos":[],"url":"https://x.example/n.pdf"})");
    TNotasHist notas;
    TPedsNota pedidos;
    std::string faltando, numero, email, para;
    const struct {
        const char* Nome;
        std::function<bool()> Rotina;
        const char* Corpo;
    } casos[] = {
        {"historico de março em São Paulo",
         [&] {
             // The range is sent as whole local days in UTC. A start at 15:20 becomes that day's
             // 03:00Z, the local midnight, and an end at 08:00 becomes 03:00Z of the next day, so
             // the last day is included.
             return CarregarHistoricoNotas(DataHoraTeste(2025, 3, 1, 15, 20),
                                           DataHoraTeste(2025, 3, 31, 8), notas, erro);
         },
         R"({"acao":"historico","de":"2025-03-01T03:00:00Z","ate":"2025-04-01T03:00:00Z"})"},
        {"pedidos", [&] { return CarregarPedidosNota("c\"1", pedidos, faltando, erro); },
         R"({"acao":"pedidos","clienteId":"c\"1"})"},
        {"emitir",
         [&] {
             // Ids are JSON-escaped inside the array, and an empty list is still sent as [].
             return EmitirNfeAgrupada({"p1", "p\\2", "p3"}, numero, erro, email);
         },
         R"({"acao":"emitir","pedidoIds":["p1","p\\2","p3"]})"},
        {"emitir sem pedidos", [&] { return EmitirNfeAgrupada({}, numero, erro, email); },
         R"({"acao":"emitir","pedidoIds":[]})"},
        {"pdf", [&] { return BaixarPdfNota("n1", erro); }, R"({"acao":"pdf","notaId":"n1"})"},
        {"cancelar aparado", [&] { return CancelarNota("n1", " \t Cliente desistiu!\r\n", erro); },
         R"({"acao":"cancelar","notaId":"n1","justificativa":"Cliente desistiu!"})"},
        {"email", [&] { return EnviarNota("n1", "email", para, erro); },
         R"({"acao":"email","notaId":"n1"})"},
        {"whatsapp", [&] { return EnviarNota("n1", "whatsapp", para, erro); },
         R"({"acao":"whatsapp","notaId":"n1"})"},
    };
    // Requests are cleared for each case so exactly one body belongs to it; the cancel case shows
    // the reason trimmed of spaces, tab, CR and LF.
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.Nome);
        Site->EsquecerRequisicoes();
        EXPECT_TRUE(caso.Rotina()) << erro;
        const auto reqs = Site->Requisicoes();
        ASSERT_EQ(reqs.size(), 1u);
        EXPECT_EQ(reqs[0].Metodo, "POST");
        EXPECT_EQ(reqs[0].Caminho, kNota);
        EXPECT_EQ(reqs[0].Corpo, caso.Corpo);
    }
}

TEST_F(ClienteNotas, TheReasonIsTrimmedAndCountedInCharacters) {
    Responder(R"({"ok":true})");
    // 14 characters, one of them accented (15 bytes), with blanks around: refused unsent.
    const std::string quatorze = "  ota em duplic\xC3\xA1 \n";
    // Trimming drops the two leading spaces and the trailing space and newline before counting, so
    // only the inner text is measured.
    ASSERT_EQ(ContarCaracteresNotas(AparaJustificativaNotas(quatorze)), 14u);
    EXPECT_FALSE(CancelarNota("n1", quatorze, erro));
    EXPECT_EQ(erro, "Escreva o motivo com pelo menos 15 letras (exigência da SEFAZ).");
    // The length check runs before any request, so nothing reaches the site.
    EXPECT_EQ(Site->ContarRequisicoes(), 0u);
    // 15 characters: sent, trimmed.
    EXPECT_TRUE(CancelarNota("n1", "  Nota em duplic\xC3\xA1 ", erro)) << erro;
    EXPECT_EQ(
        UltimoCorpo(),
        "{\"acao\":\"cancelar\",\"notaId\":\"n1\",\"justificativa\":\"Nota em duplic\xC3\xA1\"}");
}

TEST_F(ClienteNotas, EnvelopeFailuresBecomeTexts) {
    // An erro text wins over the generic refusal. An erro that is null or missing gives "O
    // servidor recusou" with the HTTP status. ok as the string "true" is a refusal. The HTML body
    // at 500 names the status in the unexpected-reply text, while the array at 200 does not.
    const struct {
        int Status;
        const char* Corpo;
        const char* Erro;
    } casos[] = {
        {500, R"({"ok":false,"erro":null})", "O servidor recusou (500)."},
        {200, R"({"ok":false})", "O servidor recusou (200)."},
        {422, R"({"ok":false,"erro":"Cliente sem CPF."})", "Cliente sem CPF."},
        {200, R"({"ok":"true"})", "O servidor recusou (200)."},
        {500, "<html>", "Resposta inesperada do servidor (500)."},
        {200, "[1]", "Resposta inesperada do servidor."},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.Corpo);
        Responder(caso.Corpo, caso.Status);
        // para starts as "x" to show that each failure clears it.
        std::string para = "x";
        EXPECT_FALSE(EnviarNota("n1", "email", para, erro));
        EXPECT_EQ(erro, caso.Erro);
        EXPECT_TRUE(para.empty());
    }
    // No answer at all.
    TRespostaSimulada derrubar;
    // Derrubar drops the connection with no reply, which is reported as kSemInternetNotas.
    derrubar.Derrubar = true;
    Site->Responder("POST", kNota, derrubar);
    // The list starts with two elements to prove a failed load empties it.
    TNotasHist notas(2);
    EXPECT_FALSE(
        CarregarHistoricoNotas(DataHoraTeste(2025, 3, 1), DataHoraTeste(2025, 3, 2), notas, erro));
    EXPECT_EQ(erro, kSemInternetNotas);
    EXPECT_TRUE(notas.empty());
}

TEST_F(ClienteNotas, A401RenewsTheTokenAndRepeatsOnce) {
    // Token renewal answers with a new access token, so the repeated request can succeed.
    Api->Responder("POST", "/auth/v1/token", 200,
                   R"({"access_token":"novo","refresh_token":"r2","expires_in":3600})");
    int vezes = 0;
    Site->ResponderCom("POST", kNota, [&](const TRequisicaoRecebida&) {
        ++vezes;
        // The first call gets 401 and the second succeeds; vezes counts site requests and ends at
        // 2 for one repeat.
        return vezes == 1 ? Resposta(401, R"({"ok":false})")
                          : Resposta(200, R"({"ok":true,"para":"a@b"})");
    });
    std::string para;
    EXPECT_TRUE(EnviarNota("n1", "email", para, erro)) << erro;
    EXPECT_EQ(para, "a@b");
    // The para value comes from the repeated request's reply.
    EXPECT_EQ(vezes, 2);
}

TEST_F(ClienteNotas, ReadsNotesLeniently) {
    // The first note has every field. Local time here is UTC minus three hours, so 13:05Z reads as
    // 10:05, and 15:00:00.123Z reads as 12:00 with the fraction not counted.
    Responder(R"({"ok":true,"notas":[
        {"id":"a","numero":"12","status":"autorizada","cliente":"Ana","erro":"","serie":"1",
         "chave":"3525","emailPara":"a@b","zapPara":"11999","cliEmail":"c@d","cliFone":"11988",
         "emailEm":"2025-03-10T15:00:00.123Z","zapEm":"2025-03-11T03:00:00+00:00","temZap":true,
         "modelo":55,"pedidos":4,"criado_em":"2025-03-10T13:05:00Z","total":1234.5},
        {"numero":77,"modelo":"55","temZap":"true","total":"9","criado_em":"2025-03-10"},
        {"criado_em":"0000-03-10T13:05:00Z","pedidos":2.5,"cliente":null},
        7
    ]})");
    TNotasHist notas;
    ASSERT_TRUE(
        CarregarHistoricoNotas(DataHoraTeste(2025, 3, 1), DataHoraTeste(2025, 3, 31), notas, erro));
    ASSERT_EQ(notas.size(), 4u);
    const TNotaHist& a = notas[0];
    EXPECT_EQ(a.id, "a");
    EXPECT_EQ(a.numero, "12");
    EXPECT_EQ(a.cliente, "Ana");
    EXPECT_EQ(a.chave, "3525");
    EXPECT_EQ(a.cliFone, "11988");
    EXPECT_TRUE(a.temZap);
    EXPECT_EQ(a.modelo, 55);
    EXPECT_EQ(a.pedidos, 4);
    EXPECT_DOUBLE_EQ(a.total, 1234.5);
    EXPECT_DOUBLE_EQ(a.criadoEm, DataHoraTeste(2025, 3, 10, 10, 5));
    EXPECT_DOUBLE_EQ(a.emailEm, DataHoraTeste(2025, 3, 10, 12, 0));
    EXPECT_DOUBLE_EQ(a.zapEm, DataHoraTeste(2025, 3, 11, 0, 0));
    // Numbers and booleans only where the reply has them as such.
    const TNotaHist& b = notas[1];
    // A numeric numero gives "", a string modelo falls back to 65, the string "true" is false, a
    // string total is 0, and a date without a time gives 0.
    EXPECT_EQ(b.numero, "");
    EXPECT_EQ(b.modelo, 65);
    EXPECT_EQ(b.pedidos, 1);
    EXPECT_FALSE(b.temZap);
    EXPECT_EQ(b.total, 0);
    EXPECT_EQ(b.criadoEm, 0);
    // A year 0000 date gives 0, pedidos 2.5 rounds to 2, and a null cliente reads as empty.
    EXPECT_EQ(notas[2].criadoEm, 0);
    EXPECT_EQ(notas[2].pedidos, 2);
    EXPECT_EQ(notas[2].cliente, "");
    // A bare number in the array still becomes a note with defaults: modelo 65 and, as note b
    // shows, pedidos 1.
    EXPECT_EQ(notas[3].modelo, 65);

    // Without the array: false, no text.
    Responder(R"({"ok":true,"notas":{}})");
    EXPECT_FALSE(
        CarregarHistoricoNotas(DataHoraTeste(2025, 3, 1), DataHoraTeste(2025, 3, 31), notas, erro));
    EXPECT_EQ(erro, "");
    EXPECT_TRUE(notas.empty());
}

TEST(LeituraNotas, ALongListReadsEveryDateAsOneDateAlone) {
    // Summer time began in São Paulo on 04/11/2018 at 03:00 UTC and ended on 17/02/2019.
    const char* const datas[] = {"2018-11-04T02:59:59Z", "2018-11-04T03:00:00Z",
                                 "2018-11-04T23:59:00Z", "2018-11-03T12:00:00Z",
                                 "2019-02-17T01:59:00Z", "2019-02-17T02:00:00Z",
                                 "2018-11-04T01:00:00Z", "2025-03-10T13:05:00Z",
                                 "2025-03-10T00:00:00Z", "2025-03-1xT00:00:00Z"};
    // All dates go into one notas array, ending with the unparsable one before the extra record.
    std::string json = R"({"notas":[)";
    for (const char* d : datas)
        json += std::string(json.size() > 10 ? "," : "") + R"({"criado_em":")" + d + R"("})";
    // The extra record names id and modelo twice and gives criado_em as a number.
    json += R"(,{"id":"a","id":"b","modelo":55,"modelo":65,"criado_em":5}]})";
    TDocumentoJson doc;
    ASSERT_TRUE(doc.Analisar(json));
    TNotasHist notas;
    ASSERT_TRUE(LerNotasHist(doc.Raiz(), notas));
    ASSERT_EQ(notas.size(), std::size(datas) + 1);
    for (size_t i = 0; i < std::size(datas); ++i) {
        // Each date read within the list must equal the same date read alone, both by
        // LerDataIsoLocalNotas and by LerNotaHist on that one element, so no entry's result
        // depends on those read before it.
        EXPECT_DOUBLE_EQ(notas[i].criadoEm, LerDataIsoLocalNotas(datas[i])) << datas[i];
        EXPECT_DOUBLE_EQ(LerNotaHist(doc.Raiz()["notas"].at(i)).criadoEm, notas[i].criadoEm);
    }
    // One second before the offset change, 02:59:59Z reads as 23:59:59 of the previous local day
    // (three hours behind); at 03:00:00Z it reads as 01:00 (two hours behind).
    EXPECT_DOUBLE_EQ(notas[0].criadoEm, DataHoraTeste(2018, 11, 3, 23, 59) + 59.0 / 86400);
    EXPECT_DOUBLE_EQ(notas[1].criadoEm, DataHoraTeste(2018, 11, 4, 1, 0));
    // A day written "1x" fails to parse and reads as 0.
    EXPECT_EQ(notas[9].criadoEm, 0);
    // A member named twice counts the first time, as a look-up by name finds it.
    EXPECT_EQ(notas.back().id, "a");
    EXPECT_EQ(notas.back().modelo, 55);
    // A numeric criado_em is not read as a date and gives 0.
    EXPECT_EQ(notas.back().criadoEm, 0);
}

TEST_F(ClienteNotas, ReadsSalesMissingDataAndTheIssuedNumber) {
    Responder(R"({"ok":true,"faltando":["CEP","Inscrição estadual"],"pedidos":[
        {"id":"p1","numero":301,"qtdItens":2.5,"criado_em":"2025-03-10T13:05:00Z","total":120.5,
         "forma_pagamento":"Fiado","pago":true},
        {"id":5,"numero":"302","qtdItens":3.5,"pago":1}]})");
    TPedsNota pedidos;
    std::string faltando;
    ASSERT_TRUE(CarregarPedidosNota("c1", pedidos, faltando, erro));
    // The faltando array is joined with ", " into one text.
    EXPECT_EQ(faltando, "CEP, Inscrição estadual");
    ASSERT_EQ(pedidos.size(), 2u);
    EXPECT_EQ(pedidos[0].id, "p1");
    EXPECT_EQ(pedidos[0].numero, 301);
    EXPECT_EQ(pedidos[0].qtdItens, 2);  // halves to even
    EXPECT_DOUBLE_EQ(pedidos[0].criadoEm, DataHoraTeste(2025, 3, 10, 10, 5));
    EXPECT_EQ(pedidos[0].formaPagamento, "Fiado");
    EXPECT_TRUE(pedidos[0].pago);
    // A numeric id gives "", a string numero gives 0, 3.5 rounds to 4, and pago is true only for
    // the boolean true, not for 1.
    EXPECT_EQ(pedidos[1].id, "");
    EXPECT_EQ(pedidos[1].numero, 0);
    EXPECT_EQ(pedidos[1].qtdItens, 4);
    EXPECT_FALSE(pedidos[1].pago);

    Responder(R"({"ok":true,"faltando":["CEP"]})");
    // Without a pedidos array the call fails with no error text and clears the list.
    EXPECT_FALSE(CarregarPedidosNota("c1", pedidos, faltando, erro));
    EXPECT_EQ(erro, "");
    EXPECT_TRUE(pedidos.empty());

    // A numeric numero becomes its decimal text, a string numero is kept verbatim with its leading
    // zeros, and null or missing gives "". email is kept only when it is a string.
    const struct {
        const char* Corpo;
        const char* Numero;
        const char* Email;
    } emissoes[] = {
        {R"({"ok":true,"numero":1043,"email":"Enviada para a@b."})", "1043", "Enviada para a@b."},
        {R"({"ok":true,"numero":"0007"})", "0007", ""},
        {R"({"ok":true,"numero":null,"email":5})", "", ""},
        {R"({"ok":true})", "", ""},
    };
    for (const auto& caso : emissoes) {
        SCOPED_TRACE(caso.Corpo);
        Responder(caso.Corpo);
        // Both outputs start non-empty to show that each reply overwrites them.
        std::string numero = "x", email = "y";
        EXPECT_TRUE(EmitirNfeAgrupada({"p1"}, numero, erro, email));
        EXPECT_EQ(numero, caso.Numero);
        EXPECT_EQ(email, caso.Email);
    }
}

TEST_F(ClienteNotas, TheHelpersOfThePages) {
    // Known statuses get fixed labels, and erro and rejeitada both become "Com erro". Any other
    // text, including capitalised "Autorizada" and the empty string, comes back unchanged.
    const std::pair<const char*, const char*> rotulos[] = {
        {"autorizada", "Autorizada"},
        {"processando", "Processando"},
        {"cancelada", "Cancelada"},
        {"contingencia", "Contingência"},
        {"erro", "Com erro"},
        {"rejeitada", "Com erro"},
        {"Autorizada", "Autorizada"},
        {"denegada", "denegada"},
        {"", ""},
    };
    for (const auto& [status, rotulo] : rotulos)
        EXPECT_EQ(RotuloStatusNota(status), rotulo) << status;
    // Values use a dot for thousands and a comma before two decimals.
    EXPECT_EQ(FormatarValorNotas(1234.5), "1.234,50");
    EXPECT_EQ(FormatarValorNotas(0), "0,00");
    // A one-digit seconds field, month 00 and a day past the month's end each give 0.
    EXPECT_EQ(LerDataIsoLocalNotas("2025-03-10T13:05:0"), 0);
    EXPECT_EQ(LerDataIsoLocalNotas("2025-00-10T13:05:00"), 0);
    EXPECT_EQ(LerDataIsoLocalNotas("2025-02-30T13:05:00"), 0);
    EXPECT_DOUBLE_EQ(LerDataIsoLocalNotas("2025-03-10T13:05:00-05:00"),
                     DataHoraTeste(2025, 3, 10, 10, 5));
}

TEST_F(ClienteNotas, PdfFileNamesAreReducedToOneName) {
    // Names are reduced to their last component and given the fixed prefix. Unlike
    // NomeArquivoPdfNota, a name with control characters is replaced by the default rather than
    // stripped, and ".", ".." or a trailing slash also give the default.
    const std::pair<const char*, const char*> nomes[] = {
        {"", "Orvalis-nota.pdf"},
        {"NFe-1043.pdf", "Orvalis-NFe-1043.pdf"},
        {"danfe", "Orvalis-danfe.pdf"},
        {"DANFE.PDF", "Orvalis-DANFE.PDF"},
        {"../../.bashrc", "Orvalis-.bashrc.pdf"},
        {"C:\\Windows\\nota.pdf", "Orvalis-nota.pdf"},
        {"pasta/", "Orvalis-nota.pdf"},
        {"a/..", "Orvalis-nota.pdf"},
        {".", "Orvalis-nota.pdf"},
        {"no\nta\x01\x7f.pdf", "Orvalis-nota.pdf"},
        {"n\xC3\xBAmero 5.pdf", "Orvalis-n\xC3\xBAmero 5.pdf"},
    };
    for (const auto& [nome, arquivo] : nomes)
        EXPECT_EQ(NomeArquivoPdfNotas(nome), arquivo) << nome;
}

TEST_F(ClienteNotas, PdfOpensTheAddressOrWritesTheFile) {
    // An address beside the file: the address opens, nothing is written.
    Responder(
        R"({"ok":true,"url":"https://site.example/n/1.pdf","pdf":"JVBERi0=","nome":"x.pdf"})");
    EXPECT_TRUE(BaixarPdfNota("n1", erro)) << erro;
    ASSERT_EQ(Abertos.size(), 1u);
    EXPECT_EQ(Abertos[0].toString(), QStringLiteral("https://site.example/n/1.pdf"));
    EXPECT_FALSE(std::filesystem::exists(ObterPastaTemporaria() + "Orvalis-x.pdf"));

    // Addresses that are no web address are refused unopened.
    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "/tmp/a.pdf",
                            "smb://host/a.pdf", "http://"}) {
        SCOPED_TRACE(url);
        Abertos.clear();
        Responder(std::string(R"({"ok":true,"url":")") + url + "\"}");
        EXPECT_FALSE(BaixarPdfNota("n1", erro));
        EXPECT_EQ(erro, "O servidor mandou um endereço de PDF que não dá para abrir.");
        EXPECT_TRUE(Abertos.empty());
    }

    // The file: decoded (wrapped base64 without padding) into the user's temporary folder.
    Abertos.clear();
    // An empty url falls through to the pdf field, and "../NFe 12.pdf" reduces to "NFe 12.pdf"
    // with the prefix.
    Responder(R"({"ok":true,"url":"","pdf":"JVBE\nRi0x","nome":"../NFe 12.pdf"})");
    EXPECT_TRUE(BaixarPdfNota("n1", erro)) << erro;
    // Same folder layout as the fiscal PDFs: TMPDIR, then a folder named with the effective uid.
    const std::string pasta = Temporaria + "/orvalis-" + std::to_string(::geteuid()) + "/";
    const std::string caminho = pasta + "Orvalis-NFe 12.pdf";
    EXPECT_EQ(LerArquivoTexto(caminho), "%PDF-1");
    struct stat st {};
    ASSERT_EQ(::stat(pasta.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(Abertos.size(), 1u);
    // The opener receives a local-file URL of the written path.
    EXPECT_EQ(Abertos[0], QUrl::fromLocalFile(QString::fromStdString(caminho)));

    // Written again over the old file.
    Responder(R"({"ok":true,"pdf":"JVBERi0y","nome":"NFe 12.pdf"})");
    // The same name writes over the existing file.
    EXPECT_TRUE(BaixarPdfNota("n1", erro)) << erro;
    EXPECT_EQ(LerArquivoTexto(caminho), "%PDF-2");

    // Nothing opens it.
    AbrirDa = false;
    EXPECT_FALSE(BaixarPdfNota("n1", erro));
    EXPECT_EQ(erro, "Não achei um programa para abrir o PDF neste computador.");
    AbrirDa = true;

    // Neither an address nor a file.
    Responder(R"({"ok":true,"url":"","pdf":""})");
    EXPECT_FALSE(BaixarPdfNota("n1", erro));
    EXPECT_EQ(erro, "O servidor não mandou o PDF.");
}

TEST_F(ClienteNotas, AnUnwritableTemporaryFolderFailsWithItsText) {
    Responder(R"({"ok":true,"pdf":"JVBERi0x","nome":"a.pdf"})");
    // The temporary folder is a file: no private folder can be made under it.
    const std::string arquivo = Temporaria + "/arquivo";
    // GravarArquivoAtomico creates the plain file that TMPDIR will name.
    ASSERT_TRUE(GravarArquivoAtomico(arquivo, "x"));
    ::setenv("TMPDIR", arquivo.c_str(), 1);
    EXPECT_FALSE(BaixarPdfNota("n1", erro));
    EXPECT_EQ(erro, "Não consegui gravar o PDF neste computador.");
    // A folder without write permission.
    const std::string fechada = Temporaria + "/fechada";
    // The per-user folder already exists but is read and execute only (0500), so writing the PDF
    // inside it fails.
    std::filesystem::create_directories(fechada + "/orvalis-" + std::to_string(::geteuid()));
    ::chmod((fechada + "/orvalis-" + std::to_string(::geteuid())).c_str(), 0500);
    ::setenv("TMPDIR", fechada.c_str(), 1);
    // Root ignores permission bits, so this check runs only for other users.
    if (::geteuid() != 0) {
        EXPECT_FALSE(BaixarPdfNota("n1", erro));
        EXPECT_EQ(erro, "Não consegui gravar o PDF neste computador.");
    }
    ::chmod((fechada + "/orvalis-" + std::to_string(::geteuid())).c_str(), 0700);
    // None of the failures reached the opener.
    EXPECT_TRUE(Abertos.empty());
}

// The sample shop is reset before and after each test, since issuing an NF-e marks its sales and
// would change later tests.
class DemoNotas : public TTesteModoDemo {
protected:
    void SetUp() override {
        TTesteModoDemo::SetUp();
        ReiniciarLojaExemplo();
    }
    void TearDown() override {
        ReiniciarLojaExemplo();
        TTesteModoDemo::TearDown();
    }
};

TEST_F(DemoNotas, AnswersFromTheSampleShopWithoutRequests) {
    const TLojaExemplo loja = CopiaLojaExemplo();
    const TDateTime hoje = ObterHojeServidor();
    TNotasHist notas;
    // A window of the last 59 days holds every sample sale whose nfce is set, with one note for
    // each.
    ASSERT_TRUE(CarregarHistoricoNotas(hoje - 59, hoje, notas, erro));
    size_t nfce = 0;
    for (const TVendaExemplo& v : loja.vendas)
        if (v.nfce != 0) ++nfce;
    ASSERT_GT(nfce, 0u);
    EXPECT_EQ(notas.size(), nfce);
    for (const TNotaHist& n : notas) {
        // Every sample note is model 65, authorised, holds one sale and is dated before now.
        EXPECT_EQ(n.modelo, 65);
        EXPECT_EQ(n.status, "autorizada");
        EXPECT_EQ(n.pedidos, 1);
        EXPECT_LT(n.criadoEm, ObterAgoraServidor());
    }
    // Sorted newest first; is_sorted with > accepts equal neighbours.
    EXPECT_TRUE(std::is_sorted(notas.begin(), notas.end(), [](const auto& a, const auto& b) {
        return a.criadoEm > b.criadoEm;
    }));

    // Issuing marks the sales: they leave the customer's list and come back as one NF-e.
    TPedsNota pedidos;
    std::string faltando = "x";
    ASSERT_TRUE(CarregarPedidosNota("cli-03", pedidos, faltando, erro));
    // cli-03 lacks CEP and address, and the issue below still succeeds with them listed as
    // missing.
    EXPECT_EQ(faltando, "CEP, endereço");
    ASSERT_GE(pedidos.size(), 2u);
    const size_t antes = pedidos.size();
    std::string numero, email, para;
    ASSERT_TRUE(EmitirNfeAgrupada({pedidos[0].id, pedidos[1].id}, numero, erro, email)) << erro;
    // The issued note gets number 1043, and the email text says nothing was sent.
    EXPECT_EQ(numero, "1043");
    EXPECT_EQ(email, "Exemplo: nada foi enviado à SEFAZ.");
    ASSERT_TRUE(CarregarPedidosNota("cli-03", pedidos, faltando, erro));
    // The two issued sales leave the customer's list.
    EXPECT_EQ(pedidos.size(), antes - 2);
    ASSERT_TRUE(CarregarHistoricoNotas(hoje, hoje, notas, erro));
    ASSERT_FALSE(notas.empty());
    // Today's history starts with the new NF-e: model 55, number 1043, two sales and the
    // customer's name.
    EXPECT_EQ(notas[0].modelo, 55);
    EXPECT_EQ(notas[0].numero, "1043");
    EXPECT_EQ(notas[0].pedidos, 2);
    EXPECT_EQ(notas[0].cliente, "Mercearia Boa Vista Ltda");
    // The same sales cannot go into a second note.
    EXPECT_FALSE(EmitirNfeAgrupada({"nenhum"}, numero, erro, email));
    // An id that matches no open sale gives this text.
    EXPECT_EQ(erro, "Nenhum dos pedidos está sem nota.");
    ASSERT_TRUE(CarregarPedidosNota("cli-01", pedidos, faltando, erro));
    // cli-01 has all its data, so nothing is missing.
    EXPECT_EQ(faltando, "");

    // PDF, cancel and send are each refused in demo mode with their own texts.
    EXPECT_FALSE(BaixarPdfNota("n", erro));
    EXPECT_EQ(erro, "No modo de exemplo não há PDF.");
    // The reason is longer than 15 characters, so the refusal seen is the demo's and not the
    // length check.
    EXPECT_FALSE(CancelarNota("n", "Um motivo bem comprido", erro));
    EXPECT_EQ(erro, "No modo de exemplo não dá pra cancelar.");
    EXPECT_FALSE(EnviarNota("n", "email", para, erro));
    EXPECT_EQ(erro, "No modo de exemplo não dá pra enviar.");
}

}  // namespace teste_unotas
