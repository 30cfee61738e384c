// The fiscal calls against the stand-in site: the exact bodies, the token renewal before and
// after a 401, no answer, how each reply is read, the PDF file and the receipt printer.
#include "backend_teste.h"
#include "core/uarquivos.h"
#include "core/ubase64.h"
#include "fiscal/ucupomfiscal.h"
#include "fiscal/ufiscal.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace teste_ufiscal {

using namespace ov;
using namespace ov::teste;

// Endpoints of the test servers: the three fiscal calls post to Site, token renewal posts to Api,
// and tests compare request paths against these.
const std::string kEmitir = "/api/fiscal/emitir";
const std::string kCupom = "/api/fiscal/cupom";
const std::string kNota = "/api/pdv/nota";
const std::string kToken = "/auth/v1/token";
// Text that every fiscal operation reports when its request gets no answer, whether in
// TResultadoNota::Mensagem or in the erro output.
const std::string kSemConexao = "Sem conexão com o servidor. Tente de novo em instantes.";

// A small "nfcePrint" whose XML carries its own key.
const std::string kImpressao =
    R"({"empresaNome":"Loja","itens":[{"nome":"Pão","quantidade":1,"valorUnitario":2.5}],)"
    R"("total":2.5,"formaPagamento":"Pix",)"
    R"("xml":"<NFe><infNFe Id=\"NFe43000000000000000000000000000000000000000001\">)"
    R"(<nNF>77</nNF><serie>1</serie><tpEmis>1</tpEmis></infNFe></NFe>"})";

// Each test starts with access token "tok" and with TMPDIR pointed at a folder under the test
// home, so PDF downloads land where PastaPdf says and not in the real temporary folder.
class Fiscal : public TTesteBackend {
protected:
    void SetUp() override {
        TTesteBackend::SetUp();
        DefinirTokenAcesso("tok");
        Temporaria = Home() + "/tmp";
        std::filesystem::create_directories(Temporaria);
        // The caller's TMPDIR is kept so TearDown can put it back; an empty or missing one is
        // restored by unsetting the variable.
        if (const char* t = std::getenv("TMPDIR")) TmpAntigo = t;
        ::setenv("TMPDIR", Temporaria.c_str(), 1);
    }
    void TearDown() override {
        if (TmpAntigo.empty())
            ::unsetenv("TMPDIR");
        else
            ::setenv("TMPDIR", TmpAntigo.c_str(), 1);
        // Clears the receipt printer hook so one test's lambdas, which capture its locals by
        // reference, are not called after it ends, and the next test starts with no printer.
        DefinirImpressoraCupom(nullptr, nullptr);
        TTesteBackend::TearDown();
    }
    // Per-user download folder under TMPDIR, named with the effective uid; the trailing slash lets
    // file names be appended directly.
    std::string PastaPdf() const {
        return Temporaria + "/orvalis-" + std::to_string(::geteuid()) + "/";
    }
    std::string Temporaria;
    std::string TmpAntigo;
};

// Reads the whole file in binary so bytes such as 0xff and CR come back unchanged; a missing file
// gives an empty string.
std::string LerArquivo(const std::string& caminho) {
    std::ifstream f(caminho, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// Ids holding a quote or a backslash must reach each body JSON-escaped, with the fields in a fixed
// order. The cupom and nota replies say ok false, so those calls fail, but their requests are
// still checked.
TEST_F(Fiscal, CorposExatosComIdsEscapados) {
    Site->Responder("POST", kEmitir, 200, R"({"nfceStatus":"autorizada"})");
    Site->Responder("POST", kCupom, 200, R"({"ok":false})");
    Site->Responder("POST", kNota, 200, R"({"ok":false})");
    TResultadoNota r;
    EXPECT_TRUE(EmitirNotaFiscal("a\"b", "nfce", r));
    EXPECT_TRUE(EmitirNotaFiscal("12", "nfe", r));
    EXPECT_FALSE(BuscarCupomFiscal("a\\b", r));
    std::string caminho, erro;
    EXPECT_FALSE(BaixarPdfNotaPedido("x\"y", caminho, erro));
    const auto reqs = Site->Requisicoes();
    // Four requests for four calls: with a token present and no 401, nothing is renewed or
    // repeated.
    ASSERT_EQ(reqs.size(), 4u);
    const std::vector<std::pair<std::string, std::string>> esperados = {
        {kEmitir, R"({"pedidoId":"a\"b","modelo":"nfce"})"},
        {kEmitir, R"({"pedidoId":"12","modelo":"nfe"})"},
        {kCupom, R"({"pedidoId":"a\\b"})"},
        {kNota, R"({"acao":"pdf","pedidoId":"x\"y"})"},
    };
    for (size_t i = 0; i < esperados.size(); ++i) {
        EXPECT_EQ(reqs[i].Metodo, "POST");
        EXPECT_EQ(reqs[i].Caminho, esperados[i].first);
        EXPECT_EQ(reqs[i].Corpo, esperados[i].second);
        EXPECT_EQ(reqs[i].Cabecalho("Authorization"), "Bearer tok");
    }
}

// An empty access token triggers renewal before the request, and a refused renewal (400) does not
// stop the emission from being sent.
TEST_F(Fiscal, SemTokenRenovaAntesEEnviaMesmoRecusado) {
    DefinirTokenAcesso("");
    DefinirTokenRenovacao("r1");
    Api->Responder("POST", kToken, 400, R"({"error":"invalid_grant"})");
    Site->Responder("POST", kEmitir, 200, R"({"nfceStatus":"autorizada"})");
    TResultadoNota r;
    EXPECT_TRUE(EmitirNotaFiscal("v1", "nfce", r));
    EXPECT_EQ(Api->ContarRequisicoes("POST", kToken), 1u);
    EXPECT_EQ(Site->ContarRequisicoes("POST", kEmitir), 1u);

    // A renewal that works puts its token on the request.
    Api->EsquecerRequisicoes();
    Site->EsquecerRequisicoes();
    // Both tokens are set again so the second run starts from the same empty-access state as the
    // first.
    DefinirTokenAcesso("");
    DefinirTokenRenovacao("r1");
    Api->Responder("POST", kToken, 200, R"({"access_token":"novo","refresh_token":"r2"})");
    EXPECT_TRUE(EmitirNotaFiscal("v1", "nfce", r));
    const auto reqs = Site->Requisicoes();
    ASSERT_EQ(reqs.size(), 1u);
    EXPECT_EQ(reqs[0].Cabecalho("Authorization"), "Bearer novo");
}

TEST_F(Fiscal, Um401RenovaERepeteUmaVez) {
    DefinirTokenRenovacao("r1");
    Api->Responder("POST", kToken, 200, R"({"access_token":"novo","refresh_token":"r2"})");
    // Only the renewed token is accepted. The first try gets 401, renewal returns "novo", and the
    // repeat succeeds: two site requests and one token request.
    Site->ResponderCom("POST", kEmitir, [](const TRequisicaoRecebida& req) {
        if (req.Cabecalho("Authorization") == "Bearer novo")
            return Resposta(200, R"({"nfceStatus":"autorizada"})");
        return Resposta(401, R"({"erro":"Sessão vencida."})");
    });
    TResultadoNota r;
    EXPECT_TRUE(EmitirNotaFiscal("v1", "nfce", r));
    EXPECT_EQ(Site->ContarRequisicoes(), 2u);
    EXPECT_EQ(Api->ContarRequisicoes("POST", kToken), 1u);

    // The repeat refused again: its reply is read, no third request.
    Site->EsquecerRequisicoes();
    Api->EsquecerRequisicoes();
    // With "velho" and a site that always answers 401, the sequence is try, renew, repeat, stop.
    DefinirTokenAcesso("velho");
    Site->Responder("POST", kEmitir, 401, R"({"erro":"Sessão vencida."})");
    EXPECT_FALSE(EmitirNotaFiscal("v1", "nfce", r));
    EXPECT_EQ(r.Mensagem, "Sessão vencida.");
    // Two requests, not three: one repeat is the limit, and the repeat's own 401 body fills
    // Mensagem.
    EXPECT_EQ(Site->ContarRequisicoes(), 2u);

    // A refused renewal: the 401 reply itself is read, no repeat.
    Site->EsquecerRequisicoes();
    // With renewal refused, the first 401 is final and its erro field becomes the message; only
    // one request is sent.
    Api->Responder("POST", kToken, 400, R"({"error":"invalid_grant"})");
    DefinirTokenAcesso("velho");
    EXPECT_FALSE(EmitirNotaFiscal("v1", "nfce", r));
    EXPECT_EQ(r.Mensagem, "Sessão vencida.");
    EXPECT_EQ(Site->ContarRequisicoes(), 1u);
}

TEST_F(Fiscal, SemRespostaEmCadaOperacao) {
    for (const std::string& caminho : {kEmitir, kCupom, kNota})
        Site->Responder("POST", caminho, SemResposta());
    TResultadoNota r;
    EXPECT_FALSE(EmitirNotaFiscal("v1", "nfce", r));
    EXPECT_EQ(r.Mensagem, kSemConexao);
    EXPECT_EQ(r.Status, "erro");
    // The fixture's SemConexao flag is cleared after each expected no-answer failure, so every
    // operation is checked from the same state.
    SemConexao = false;
    EXPECT_FALSE(BuscarCupomFiscal("v1", r));
    EXPECT_EQ(r.Mensagem, kSemConexao);
    SemConexao = false;
    // caminho starts non-empty to show that a failed download clears it.
    std::string caminho = "velho", erro;
    EXPECT_FALSE(BaixarPdfNotaPedido("v1", caminho, erro));
    EXPECT_EQ(erro, kSemConexao);
    EXPECT_TRUE(caminho.empty());
    SemConexao = false;

    // No answer to the repeat after a renewal.
    DefinirTokenRenovacao("r1");
    Api->Responder("POST", kToken, 200, R"({"access_token":"novo","refresh_token":"r2"})");
    Site->ResponderCom("POST", kEmitir, [](const TRequisicaoRecebida& req) {
        if (req.Cabecalho("Authorization") == "Bearer novo") return SemResposta();
        return Resposta(401, "{}");
    });
    EXPECT_FALSE(EmitirNotaFiscal("v1", "nfce", r));
    EXPECT_EQ(r.Mensagem, kSemConexao);
    SemConexao = false;
}

TEST_F(Fiscal, ResultadoDaEmissao) {
    struct TCaso {
        std::string resposta;
        bool ok;
        std::string status, mensagem, chave, numero;
        bool temCupom;
    };
    const std::string chaveXml = "43000000000000000000000000000000000000000001";
    // Status matching is case-sensitive, so "Autorizada" fails with the generic text but keeps its
    // status. An empty mensagem falls back to erro, and null fields give an empty status. A
    // non-JSON body and a non-object body each set status "erro", each with its own text. With an
    // nfcePrint object, the key comes from the XML Id minus its "NFe" prefix and the number from
    // nNF, unless chaveAcesso is given, which wins (K9).
    const std::vector<TCaso> casos = {
        {R"({"nfceStatus":"autorizada","mensagem":"Autorizado o uso","chaveAcesso":"K1"})", true,
         "autorizada", "Autorizado o uso", "K1", "", false},
        {R"({"nfceStatus":"contingencia","nfcePrint":)" + kImpressao + "}", true, "contingencia",
         "", chaveXml, "77", true},
        {R"({"nfceStatus":"Autorizada"})", false, "Autorizada", "A nota não foi emitida.", "", "",
         false},
        {R"({"nfceStatus":"rejeitada","mensagem":"","erro":"Rejeição 225"})", false, "rejeitada",
         "Rejeição 225", "", "", false},
        {R"({"nfceStatus":null,"erro":null})", false, "", "A nota não foi emitida.", "", "", false},
        {"<html>erro</html>", false, "erro", "Falha na emissão (resposta inesperada do servidor).",
         "", "", false},
        {R"(["autorizada"])", false, "erro", "Falha na emissão.", "", "", false},
        {R"({"nfceStatus":"autorizada","chaveAcesso":"K9","nfcePrint":)" + kImpressao + "}", true,
         "autorizada", "", "K9", "77", true},
        {R"({"nfceStatus":"autorizada","nfcePrint":"texto"})", true, "autorizada", "", "", "",
         false},
    };
    // An nfcePrint that is only a string gives no receipt but does not fail an authorised
    // emission, as the last case shows.
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.resposta);
        Site->Responder("POST", kEmitir, 200, c.resposta);
        TResultadoNota r;
        // Numero and TemCupom start dirty to prove each call overwrites them even when the reply
        // has neither.
        r.Numero = "lixo";
        r.TemCupom = true;
        EXPECT_EQ(EmitirNotaFiscal("v1", "nfce", r), c.ok);
        EXPECT_EQ(r.Status, c.status);
        EXPECT_EQ(r.Mensagem, c.mensagem);
        EXPECT_EQ(r.Chave, c.chave);
        EXPECT_EQ(r.Numero, c.numero);
        EXPECT_EQ(r.TemCupom, c.temCupom);
        // Cupom holds the built receipt exactly when TemCupom is set.
        EXPECT_EQ(r.Cupom.empty(), !c.temCupom);
    }
}

TEST_F(Fiscal, ResultadoDaBuscaDoCupom) {
    struct TCaso {
        std::string resposta;
        bool ok;
        std::string mensagem;
    };
    // Success needs ok to be the boolean true and nfcePrint an object. A missing or array
    // nfcePrint, or a missing ok, gives the no-cupom text. ok false uses erro. A body that is not
    // a JSON object gives the generic failure.
    const std::vector<TCaso> casos = {
        {R"({"ok":true,"nfcePrint":)" + kImpressao + "}", true, ""},
        {R"({"ok":true})", false, "Esta venda não tem cupom fiscal autorizado."},
        {R"({"ok":true,"nfcePrint":[1]})", false, "Esta venda não tem cupom fiscal autorizado."},
        {R"({"nfcePrint":)" + kImpressao + "}", false,
         "Esta venda não tem cupom fiscal autorizado."},
        {R"({"ok":false,"erro":"Nota cancelada."})", false, "Nota cancelada."},
        {"não é json", false, "Falha ao buscar o cupom fiscal."},
        {"42", false, "Falha ao buscar o cupom fiscal."},
    };
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.resposta);
        Site->Responder("POST", kCupom, 200, c.resposta);
        TResultadoNota r;
        EXPECT_EQ(BuscarCupomFiscal("v1", r), c.ok);
        EXPECT_EQ(r.Mensagem, c.mensagem);
        // Status is "autorizada" only on success and "erro" on every failure.
        EXPECT_EQ(r.Status, c.ok ? "autorizada" : "erro");
        EXPECT_EQ(r.TemCupom, c.ok);
        if (c.ok) {
            // The number and key come from the XML inside nfcePrint: nNF gives 77, and the Id
            // minus "NFe" gives the key.
            EXPECT_EQ(r.Numero, "77");
            EXPECT_EQ(r.Chave, "43000000000000000000000000000000000000000001");
            EXPECT_FALSE(r.Cupom.empty());
        }
    }
}

TEST(NomePdf, SoONomeDoArquivo) {
    const std::vector<std::pair<std::string, std::string>> casos = {
        {"", "nota.pdf"},
        {"NF-123.pdf", "NF-123.pdf"},
        {"NF-123.PDF", "NF-123.PDF"},
        {"danfe", "danfe.pdf"},
        {"../../.bashrc", ".bashrc.pdf"},
        {"/etc/passwd", "passwd.pdf"},
        {"C:\\notas\\n1.pdf", "n1.pdf"},
        {"pasta/", "nota.pdf"},
        {"..", "nota.pdf"},
        {"a/.", "nota.pdf"},
        {"x\\..", "nota.pdf"},
        {"li\nnha\t1\x7f.pdf", "linha1.pdf"},
        {"\r\n", "nota.pdf"},
        {"nota é ção.pdf", "nota é ção.pdf"},
    };
    for (const auto& [nome, esperado] : casos)
        EXPECT_EQ(NomeArquivoPdfNota(nome), esperado) << nome;
}

TEST_F(Fiscal, PdfDaNota) {
    // The bytes 0x01, 0x02 and 0xff check that decoding and writing keep every byte as sent.
    const std::string pdf = "%PDF-1.4\n\x01\x02\xff fim";
    const std::string b64 = CodificarBase64(pdf);
    // Lenient Base64: line breaks and stray characters are skipped.
    const std::string quebrado = b64.substr(0, 8) + "\\r\\n*" + b64.substr(8);
    Site->Responder("POST", kNota, 200,
                    R"({"ok":true,"nome":"../NF 9.pdf","pdf":")" + quebrado + R"("})");
    std::string caminho, erro;
    ASSERT_TRUE(BaixarPdfNotaPedido("v1", caminho, erro)) << erro;
    // "../NF 9.pdf" is reduced to "NF 9.pdf" and written directly in the per-user folder.
    EXPECT_EQ(caminho, PastaPdf() + "NF 9.pdf");
    EXPECT_TRUE(erro.empty());
    EXPECT_EQ(LerArquivo(caminho), pdf);
    struct stat st {};
    ASSERT_EQ(::stat(PastaPdf().c_str(), &st), 0);
    // The per-user folder is created owner-only (0700).
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // Without a name: nota.pdf, and a second download replaces it.
    Site->Responder("POST", kNota, 200, R"({"ok":true,"pdf":")" + CodificarBase64("um") + R"("})");
    ASSERT_TRUE(BaixarPdfNotaPedido("v1", caminho, erro));
    EXPECT_EQ(caminho, PastaPdf() + "nota.pdf");
    Site->Responder("POST", kNota, 200,
                    R"({"ok":true,"nome":"","pdf":")" + CodificarBase64("dois") + R"("})");
    ASSERT_TRUE(BaixarPdfNotaPedido("v1", caminho, erro));
    // The "dois" download with an empty name replaced the earlier nota.pdf in place.
    EXPECT_EQ(LerArquivo(PastaPdf() + "nota.pdf"), "dois");

    struct TCaso {
        std::string resposta;
        std::string erro;
    };
    // Non-JSON and non-object bodies give the unexpected-reply text, and ok false without erro
    // gives the generic one. ok as the string "true" counts as not ok, so its erro is shown. ok
    // true with an empty or missing pdf means no stored PDF.
    const std::vector<TCaso> casos = {
        {"oops", "Resposta inesperada do servidor."},
        {"[]", "Resposta inesperada do servidor."},
        {R"({"ok":false})", "Não consegui o PDF da nota."},
        {R"({"ok":"true","erro":"Sem nota."})", "Sem nota."},
        {R"({"ok":true,"pdf":""})", "Esta nota não tem PDF guardado."},
        {R"({"ok":true,"nome":"a.pdf"})", "Esta nota não tem PDF guardado."},
    };
    for (const TCaso& c : casos) {
        Site->Responder("POST", kNota, 200, c.resposta);
        // caminho is set to "velho" each time to show that every failure clears it.
        caminho = "velho";
        EXPECT_FALSE(BaixarPdfNotaPedido("v1", caminho, erro)) << c.resposta;
        EXPECT_EQ(erro, c.erro) << c.resposta;
        EXPECT_TRUE(caminho.empty());
    }
}

TEST_F(Fiscal, PdfQueNaoDaParaGravar) {
    Site->Responder("POST", kNota, 200, R"({"ok":true,"pdf":"QUJD"})");
    std::string caminho, erro;
    // A folder stands where the file should go.
    std::filesystem::create_directories(PastaPdf() + "nota.pdf");
    EXPECT_FALSE(BaixarPdfNotaPedido("v1", caminho, erro));
    EXPECT_EQ(erro, "Não consegui gravar o PDF neste computador.");
    EXPECT_TRUE(caminho.empty());
    // The temporary folder cannot be made (a file in its place).
    std::filesystem::remove_all(PastaPdf());
    // A regular file at the per-user folder's path stops that folder from being made, and the same
    // text is reported.
    std::ofstream(Temporaria + "/orvalis-" + std::to_string(::geteuid())) << "x";
    EXPECT_FALSE(BaixarPdfNotaPedido("v1", caminho, erro));
    EXPECT_EQ(erro, "Não consegui gravar o PDF neste computador.");
}

TEST_F(Fiscal, ImprimirEntregaOsBytesExatos) {
    // The explicit length of 9 keeps the embedded zero byte, where a plain C string would end.
    const std::string cupom = std::string("\x1b@\0\x1dV\x01 fim", 9);
    std::string erro = "lixo";
    // With no printer set, the call fails with kSemImpressoraCupom, overwriting the earlier
    // "lixo".
    EXPECT_FALSE(ImprimirCupomFiscal(cupom, erro));
    EXPECT_EQ(erro, kSemImpressoraCupom);

    std::vector<std::string> recebidos;
    // The hook receives the receipt bytes exactly, zero byte included, and its false result and
    // error text pass back unchanged.
    DefinirImpressoraCupom(
        [&](std::string_view bytes, std::string& e) {
            recebidos.emplace_back(bytes);
            e = "Impressora sem papel: «x».";
            return false;
        },
        nullptr);
    EXPECT_FALSE(ImprimirCupomFiscal(cupom, erro));
    EXPECT_EQ(erro, "Impressora sem papel: «x».");
    ASSERT_EQ(recebidos.size(), 1u);
    EXPECT_EQ(recebidos[0], cupom);

    // A hook that returns true and empties its error makes the call succeed with an empty erro.
    DefinirImpressoraCupom(
        [&](std::string_view bytes, std::string& e) {
            recebidos.emplace_back(bytes);
            e.clear();
            return true;
        },
        nullptr);
    EXPECT_TRUE(ImprimirCupomFiscal(cupom, erro));
    EXPECT_TRUE(erro.empty());
    EXPECT_EQ(recebidos.back(), cupom);
}

}  // namespace teste_ufiscal
