// The goods-entry client over the site stand-in: the exact bodies of the check, the entry and
// the pricing settings, the replies read, the envelope failures and the renewal, the note's
// file checks (8 MiB limit with a sparse file, empty, missing, a FIFO) and the demo answers.
#include "backend_teste.h"
#include "chave_acesso_teste.h"
#include "core/uapi.h"
#include "core/uarquivos.h"
#include "core/ubase64.h"
#include "core/ulojaexemplo.h"
#include "products/uentrada.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <set>
#include <string>

namespace teste_uentrada {

using namespace ov;
using namespace ov::teste;

// Every test starts after EntrarSessaoTeste, with demo mode off and the fixed note written to
// nota.xml in the data folder. TearDown turns demo mode off again, so a test that turned it on
// cannot carry it into the next one.
class ClienteEntrada : public TTesteBackend {
protected:
    void SetUp() override {
        TTesteBackend::SetUp();
        EntrarSessaoTeste();
        DefinirModoDemo(false);
        Nota = PastaDados() + "nota.xml";
        ASSERT_TRUE(GravarArquivoAtomico(Nota, kConteudo));
    }
    void TearDown() override {
        DefinirModoDemo(false);
        TTesteBackend::TearDown();
    }
    // Builds, byte for byte, the body the client must send for a note action: acao, contas as a
    // JSON literal, then the note's bytes in base64 under "dados", in that key order. For example,
    // ("conferir", false) gives {"acao":"conferir","contas":false,"dados":"<base64 of
    // kConteudo>"}.
    static std::string CorpoEsperado(const char* acao, bool contas) {
        return std::string(R"({"acao":")") + acao + R"(","contas":)" + (contas ? "true" : "false") +
               R"(,"dados":")" + CodificarBase64(kConteudo) + "\"}";
    }
    // The content is fixed so that CorpoEsperado can rebuild the exact "dados" value the client
    // reads from the file.
    static constexpr const char* kConteudo =
        "<?xml version=\"1.0\"?><nfeProc><NFe><infNFe Id=\"NFe1\"/></NFe></nfeProc>\n";
    std::string Nota;
};

// The check and the entry post to the same route, so only the body tells them apart. Each count in
// TEntradaInfo and TEntradaResultado comes from the reply key of the same name.
TEST_F(ClienteEntrada, CheckAndEntryBodiesAndReplies) {
    Site->Responder("POST", "/api/pdv/entrada-nota", 200,
                    R"({"ok":true,"fornecedor":"Atacado Sol","numero":"4521","total":1840.5,)"
                    R"("itens":18,"existentes":14,"novos":4,"semCodigo":2,"embalagens":3,)"
                    R"("duplicatas":2})");
    TEntradaInfo info;
    std::string erro;
    ASSERT_TRUE(ConferirNota(Nota, info, erro)) << erro;
    EXPECT_EQ(info.fornecedor, "Atacado Sol");
    EXPECT_EQ(info.numero, "4521");
    EXPECT_DOUBLE_EQ(info.total, 1840.5);
    EXPECT_EQ(info.itens, 18);
    EXPECT_EQ(info.existentes, 14);
    EXPECT_EQ(info.novos, 4);
    EXPECT_EQ(info.semCodigo, 2);
    EXPECT_EQ(info.embalagens, 3);
    EXPECT_EQ(info.duplicatas, 2);

    // A single answer is set here and serves both passes of the loop below.
    Site->Responder("POST", "/api/pdv/entrada-nota", 200,
                    R"({"ok":true,"atualizados":14,"criados":4,"semCodigo":2,"contasCriadas":2})");
    // The contas flag changes only the body that is sent. The reply is read the same way on both
    // passes, so both expect the same counts.
    for (bool contas : {true, false}) {
        TEntradaResultado r;
        ASSERT_TRUE(DarEntradaNota(Nota, contas, r, erro)) << erro;
        EXPECT_EQ(r.atualizados, 14);
        EXPECT_EQ(r.criados, 4);
        EXPECT_EQ(r.semCodigo, 2);
        EXPECT_EQ(r.contasCriadas, 2);
    }
    // Missing keys read as 0 and empty.
    Site->Responder("POST", "/api/pdv/entrada-nota", 200, R"({"ok":true})");
    ASSERT_TRUE(ConferirNota(Nota, info, erro)) << erro;
    EXPECT_TRUE(info.fornecedor.empty());
    EXPECT_EQ(info.itens, 0);
    EXPECT_EQ(info.total, 0);

    // Four requests are expected: the first check, the two entries and the last check. The fourth
    // body is not compared here.
    const auto reqs = Site->Requisicoes();
    ASSERT_EQ(reqs.size(), 4u);
    // The check always sends contas false, because ConferirNota takes no contas argument.
    EXPECT_EQ(reqs[0].Corpo, CorpoEsperado("conferir", false));
    EXPECT_EQ(reqs[1].Corpo, CorpoEsperado("entrada", true));
    EXPECT_EQ(reqs[2].Corpo, CorpoEsperado("entrada", false));
    for (const auto& req : reqs) {
        EXPECT_EQ(req.Metodo, "POST");
        EXPECT_EQ(req.Caminho, "/api/pdv/entrada-nota");
    }

    std::string corpo;
    // The action text is escaped inside the JSON, so the quote in a"b goes out as \". Only the
    // prefix is compared, because the base64 data follows it.
    ASSERT_TRUE(MontarCorpoEntrada("a\"b", Nota, true, erro, corpo)) << erro;
    EXPECT_EQ(corpo.rfind(R"({"acao":"a\"b","contas":true,"dados":")", 0), 0u) << corpo;
}

TEST_F(ClienteEntrada, EnvelopeFailuresAndRenewal) {
    struct TCaso {
        int Status;
        const char* Corpo;
        const char* Erro;
    };
    // The rows cover four cases. A non-200 status with ok false and no "erro" names the status. A
    // body that is not JSON is unexpected and also gives the status. A JSON value that is not an
    // object with status 200 gives the message without a status. An "erro" field is shown as it
    // is, whatever the status.
    const TCaso casos[] = {
        {422, R"({"ok":false})", "O servidor recusou (422)."},
        {500, "texto", "Resposta inesperada do servidor (500)."},
        {200, "[1]", "Resposta inesperada do servidor."},
        {400, R"({"ok":false,"erro":"Não é uma NF-e"})", "Não é uma NF-e"},
    };
    // Each row is expected to give the same message from the check, the settings read and the
    // settings save.
    for (const TCaso& c : casos) {
        Site->Responder("POST", "/api/pdv/entrada-nota", c.Status, c.Corpo);
        TEntradaInfo info;
        std::string erro;
        EXPECT_FALSE(ConferirNota(Nota, info, erro)) << c.Corpo;
        EXPECT_EQ(erro, c.Erro);
        // The outputs start at values that are not the defaults. Here only the false return and
        // the message are checked.
        double margem = 1;
        bool tem = true, nove = true;
        EXPECT_FALSE(LerConfigEntrada(margem, tem, nove, erro)) << c.Corpo;
        EXPECT_EQ(erro, c.Erro);
        EXPECT_FALSE(SalvarConfigEntrada(true, true, erro, 10)) << c.Corpo;
        EXPECT_EQ(erro, c.Erro);
    }

    // Renewal case: the first entry attempt gets 401. The token is then refreshed through the auth
    // route, and the same request is sent again with the new token.
    Site->EsquecerRequisicoes();
    Api->Responder("POST", "/auth/v1/token?grant_type=refresh_token", 200,
                   R"({"access_token":"novo","refresh_token":"ren2"})");
    // The two answers set for this route are used in the order they were set: 401 first, then 200.
    Site->Responder("POST", "/api/pdv/entrada-nota", 401, R"({"ok":false})");
    Site->Responder("POST", "/api/pdv/entrada-nota", 200, R"({"ok":true,"criados":1})");
    TEntradaResultado r;
    std::string erro;
    ASSERT_TRUE(DarEntradaNota(Nota, true, r, erro)) << erro;
    EXPECT_EQ(r.criados, 1);
    const auto reqs = Site->Requisicoes();
    ASSERT_EQ(reqs.size(), 2u);
    // The retry must send exactly the same body as the first attempt, now under the bearer token
    // taken from the refresh reply.
    EXPECT_EQ(reqs[1].Corpo, reqs[0].Corpo);
    EXPECT_EQ(reqs[1].Cabecalho("Authorization"), "Bearer novo");

    // SemResposta makes the request fail without any HTTP reply. The client reports that as the
    // note-specific offline message.
    Site->Responder("POST", "/api/pdv/entrada-nota", SemResposta());
    EXPECT_FALSE(DarEntradaNota(Nota, true, r, erro));
    EXPECT_EQ(erro, "Sem internet. A entrada de nota só pode ser feita com internet.");
}

// Every bad file must be rejected before any request is made, which the final count of zero site
// requests confirms.
TEST_F(ClienteEntrada, NoteFileChecksSendNothing) {
    const std::string grande = PastaDados() + "grande.xml";
    const std::string vazio = PastaDados() + "vazio.xml";
    const std::string fifo = PastaDados() + "fila.xml";
    // Both files are created empty. grande is then grown with truncate, which makes a sparse file
    // of the limit's size without writing 8 MiB.
    for (const std::string& c : {grande, vazio}) {
        const int fd = ::open(c.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        ::close(fd);
    }
    // The limit is pinned at 8 MiB (8 × 1024 × 1024 = 8388608), so the edge sizes below mean what
    // they seem to.
    ASSERT_EQ(kLimiteXmlNota, 8388608u);
    ASSERT_EQ(::truncate(grande.c_str(), static_cast<off_t>(kLimiteXmlNota)), 0);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string b64, erro;
    // A file of exactly the limit's size is accepted. One byte more is refused, in the first case
    // below.
    EXPECT_TRUE(LerXmlBase64(grande, b64, erro)) << erro;
    // Base64 gives 4 characters for each started group of 3 bytes: (8388608 + 2) / 3 = 2796203
    // groups, times 4 = 11184812 characters.
    EXPECT_EQ(b64.size(), (kLimiteXmlNota + 2) / 3 * 4);
    ASSERT_EQ(::truncate(grande.c_str(), static_cast<off_t>(kLimiteXmlNota + 1)), 0);

    const char* const naoAbriu =
        "Não consegui abrir o arquivo (ele pode estar aberto em outro programa).";
    // A FIFO and a folder both give the could-not-open message, not the not-found or empty
    // message. A blocking open of a FIFO for reading would wait for a writer, so this case also
    // shows that the client does not hang on one.
    const std::pair<std::string, const char*> casos[] = {
        {grande, "Arquivo grande demais para ser uma nota."},
        {vazio, "O arquivo está vazio."},
        {PastaDados() + "nao-existe.xml", "Não achei o arquivo."},
        {fifo, naoAbriu},
        {PastaDados(), naoAbriu},
    };
    // The check and the entry run the same file checks and give the same texts.
    for (const auto& [caminho, texto] : casos) {
        TEntradaInfo info;
        EXPECT_FALSE(ConferirNota(caminho, info, erro)) << caminho;
        EXPECT_EQ(erro, texto) << caminho;
        TEntradaResultado r;
        EXPECT_FALSE(DarEntradaNota(caminho, true, r, erro)) << caminho;
        EXPECT_EQ(erro, texto) << caminho;
    }
    EXPECT_EQ(Site->ContarRequisicoes(), 0u);
}

TEST_F(ClienteEntrada, PricingSettingsReadAndSaved) {
    struct TLeitura {
        const char* Resposta;
        double Margem;
        bool TemMargem;
        bool Terminar9;
    };
    // margemPct given as null, given as 0, or left out all give TemMargem false with a margin of
    // 0. When terminar9 is left out, it reads as false.
    const TLeitura leituras[] = {
        {R"({"ok":true,"margemPct":35.5,"terminar9":true})", 35.5, true, true},
        {R"({"ok":true,"margemPct":40,"terminar9":false})", 40, true, false},
        {R"({"ok":true,"margemPct":null,"terminar9":true})", 0, false, true},
        {R"({"ok":true,"margemPct":0})", 0, false, false},
        {R"({"ok":true})", 0, false, false},
    };
    for (const TLeitura& c : leituras) {
        Site->Responder("POST", "/api/pdv/entrada-nota", 200, c.Resposta);
        // Each output starts at the opposite of the expected value, so every row proves the read
        // actually writes it.
        double margem = -1;
        bool tem = !c.TemMargem, nove = !c.Terminar9;
        std::string erro;
        ASSERT_TRUE(LerConfigEntrada(margem, tem, nove, erro)) << c.Resposta << erro;
        EXPECT_DOUBLE_EQ(margem, c.Margem) << c.Resposta;
        EXPECT_EQ(tem, c.TemMargem) << c.Resposta;
        EXPECT_EQ(nove, c.Terminar9) << c.Resposta;
    }
    // The settings read sends only the action, with no note data.
    for (const auto& req : Site->Requisicoes())
        EXPECT_EQ(req.Corpo, R"({"acao":"config"})");

    struct TGravacao {
        bool TemMargem;
        double Margem;
        bool Terminar9;
        const char* Corpo;
    };
    // Margins go out in their shortest decimal form (40, not 40.0; 0.125 exactly). With TemMargem
    // false the margin goes out as null, whatever value is passed.
    const TGravacao gravacoes[] = {
        {true, 40, true, R"({"acao":"salvar","margemPct":40,"terminar9":true})"},
        {true, 35.5, false, R"({"acao":"salvar","margemPct":35.5,"terminar9":false})"},
        {true, 0.125, false, R"({"acao":"salvar","margemPct":0.125,"terminar9":false})"},
        {false, 40, true, R"({"acao":"salvar","margemPct":null,"terminar9":true})"},
    };
    Site->Responder("POST", "/api/pdv/entrada-nota", 200, R"({"ok":true})");
    for (const TGravacao& c : gravacoes) {
        // The requests are cleared before each save, so each row checks only its own single body.
        Site->EsquecerRequisicoes();
        std::string erro;
        ASSERT_TRUE(SalvarConfigEntrada(c.TemMargem, c.Terminar9, erro, c.Margem)) << erro;
        ASSERT_EQ(Site->Requisicoes().size(), 1u);
        EXPECT_EQ(Site->Requisicoes()[0].Corpo, c.Corpo);
    }
}

// The purchase of the sample shop a check named, found after its entry.
const TCompraExemplo* CompraDaNota(const TLojaExemplo& loja, const TEntradaInfo& info) {
    // A purchase matches when its note number, as text, and its supplier's name equal what the
    // check reported. The result is nullptr when nothing matches or the supplier id resolves to
    // nothing.
    for (const TCompraExemplo& c : loja.compras) {
        const TFornecedorExemplo* f = loja.Fornecedor(c.fornecedor_id);
        if (std::to_string(c.numero_nota) == info.numero && f && f->nome == info.fornecedor)
            return &c;
    }
    return nullptr;
}

// In demo mode the path is never read (it does not exist), and nothing is sent. Each check offers
// the sample shop's next note instead.
TEST_F(ClienteEntrada, DemoEntersTheSamplesNotesWithoutReadingOrSending) {
    DefinirModoDemo(true);
    ReiniciarLojaExemplo();
    const TLojaExemplo antes = CopiaLojaExemplo();
    // Purchases with entrada equal to 0 have not been entered yet. The loop goes through all of
    // these plus two more notes.
    size_t pendentes = 0;
    for (const TCompraExemplo& c : antes.compras)
        pendentes += c.entrada == 0 ? 1 : 0;
    TEntradaInfo info;
    TEntradaResultado r;
    std::string erro;
    std::set<std::string> notas;
    // The shop's purchases not entered yet, oldest first, then the notes its suppliers send
    // today: each check names a note, and its entry records it as the shop's purchase.
    for (size_t n = 0; n < pendentes + 2; ++n) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(ConferirNota("/nao/existe.xml", info, erro)) << erro;
        // Each check must name a different supplier/number pair, so a repeated note fails this
        // insert.
        EXPECT_TRUE(notas.insert(info.fornecedor + "/" + info.numero).second);
        ASSERT_TRUE(DarEntradaNota("/nao/existe.xml", true, r, erro)) << erro;
        const TLojaExemplo loja = CopiaLojaExemplo();
        const TCompraExemplo* c = CompraDaNota(loja, info);
        ASSERT_NE(c, nullptr);
        EXPECT_NE(c->entrada, 0);
        // The note must have been issued before the server's current time.
        EXPECT_LT(c->emitida, ObterAgoraServidor());
        EXPECT_NEAR(info.total, c->Total(), 0.005);
        EXPECT_EQ(info.itens, static_cast<int>(c->itens.size()));
        // In demo mode every item is counted either as existing or as new.
        EXPECT_EQ(info.existentes + info.novos, info.itens);
        int contas = 0;
        // The bills linked to this purchase must match both the duplicatas the check reported and
        // the bills the entry created.
        for (const TContaExemplo& b : loja.contas)
            contas += b.compra_id == c->id ? 1 : 0;
        EXPECT_EQ(info.duplicatas, contas);
        EXPECT_EQ(r.contasCriadas, contas);
        EXPECT_GT(r.atualizados, 0);
        // An access key is 44 digits long, and its last digit is the check digit computed over the
        // first 43.
        ASSERT_EQ(c->chave.size(), 44u);
        EXPECT_EQ(c->chave.back(), DigitoChaveAcesso(c->chave.substr(0, 43)));
        const TFornecedorExemplo* f = loja.Fornecedor(c->fornecedor_id);
        ASSERT_NE(f, nullptr);
        // The key must agree with the issue date, the supplier's cnpj, model 55, the series and
        // the note number.
        EXPECT_TRUE(ChaveDaNota(c->chave, c->emitida, f->cnpj, 55, c->serie, c->numero_nota));
    }
    // Exactly two purchases are added. The pending ones were already in the sample before the
    // loop.
    EXPECT_EQ(CopiaLojaExemplo().compras.size(), antes.compras.size() + 2);

    double margem = 0;
    bool tem = false, nove = false;
    // In demo mode, reading the settings gives a positive margin.
    ASSERT_TRUE(LerConfigEntrada(margem, tem, nove, erro));
    EXPECT_TRUE(tem);
    EXPECT_GT(margem, 0);
    EXPECT_TRUE(SalvarConfigEntrada(true, false, erro, 12));
    // Nothing reached the site at any point in demo mode.
    EXPECT_EQ(Site->ContarRequisicoes(), 0u);
    DefinirModoDemo(false);
    // The sample is reset so later tests start from the original shop.
    ReiniciarLojaExemplo();
}

}  // namespace teste_uentrada
