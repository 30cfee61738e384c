// The notes radar client on the wire: exact bodies, the renewal after a 401, the envelope texts,
// the lenient readers and the demo answers from the sample shop.
#include "backend_teste.h"
#include "core/uapi.h"
#include "core/ulojaexemplo.h"
#include "core/utexto.h"
#include "fiscal/uradar.h"
#include "modo_demo_teste.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace teste_uradar {

using namespace ov;
using namespace ov::teste;

// Every radar action goes to this one POST path on the site backend; only the "acao" member of the
// body tells the actions apart.
const std::string kCaminhoRadar = "/api/pdv/radar";
// Token renewal goes to the API backend, not the site, so the two fakes count their requests
// separately.
const std::string kTokenRadar = "/auth/v1/token";
const std::string kSemInternet = "Sem internet. O Radar de notas só funciona com internet.";

// The session starts with the access token "velho" and the refresh token "r1". The 401 test can
// then tell the first try from the retry by the bearer token the retry carries.
class Radar : public TTesteBackend {
protected:
    void SetUp() override {
        TTesteBackend::SetUp();
        AlterarSessao([](TSessao& s) {
            s.TokenAcesso = "velho";
            s.TokenRenovacao = "r1";
            s.EmpresaId = "emp-1";
        });
    }
    // Gives the body of the most recent site request, or an empty text when there was none. The
    // tests compare it byte for byte, so member order and escaping both count.
    std::string UltimoCorpo() const {
        const auto r = Site->Requisicoes();
        return r.empty() ? std::string() : r.back().Corpo;
    }
    // Holds the error text the radar calls write. It is shared by the fixture's tests so each can
    // check it after a failing call.
    std::string erro;
};

TEST_F(Radar, BodiesAsSent) {
    Site->Responder("POST", kCaminhoRadar, 200, R"({"ok":true})");
    // The list starts with two entries and info starts as "velho". Seeing both empty afterwards
    // shows that a success without "notas" still replaces earlier contents.
    TNotasRadar notas(2);
    std::string info = "velho";
    // The first date carries hour 15, yet the body sends only "2026-03-01": the time of day is
    // dropped from the period.
    ASSERT_TRUE(ListarNotasRadar(1, DataHoraTeste(2026, 3, 1, 15), DataHoraTeste(2026, 3, 10),
                                 notas, info, erro))
        << erro;
    EXPECT_EQ(UltimoCorpo(),
              R"({"acao":"listar","documento":1,"de":"2026-03-01","ate":"2026-03-10"})");
    EXPECT_TRUE(notas.empty());  // no "notas": a success without documents
    EXPECT_EQ(info, "");

    Site->Responder("POST", kCaminhoRadar, 200, R"({"ok":true,"html":"<p>x</p>"})");
    std::string conteudo;
    ASSERT_TRUE(BaixarArquivoRadar("35ab\"c\\d", 0, "danfe", conteudo, erro)) << erro;
    EXPECT_EQ(UltimoCorpo(),
              R"({"acao":"arquivo","chave":"35ab\"c\\d","documento":0,"tipo":"danfe"})");
    EXPECT_EQ(conteudo, "<p>x</p>");

    // The expected body keeps annex 3 as 3 and sends both 0 and 6 as 1.
    for (int anexo : {0, 6, 3}) {
        Site->Responder("POST", kCaminhoRadar, 200, R"({"ok":true,"imposto":{}})");
        TImpostoRadar imp;
        ASSERT_TRUE(CarregarImpostoRadar(anexo, imp, erro)) << erro;
        EXPECT_EQ(UltimoCorpo(), std::string(R"({"acao":"imposto","anexo":)") +
                                     std::to_string(anexo == 3 ? 3 : 1) + "}");
    }
}

TEST_F(Radar, RenewsOnceAfterA401AndSaysWhenThereIsNoAnswer) {
    // The fake answers 200 only to "Bearer novo", so the first request, made with "velho", gets a
    // 401.
    Site->ResponderCom("POST", kCaminhoRadar, [](const TRequisicaoRecebida& req) {
        return req.Cabecalho("Authorization") == "Bearer novo"
                   ? Resposta(200, R"({"ok":true,"imposto":{}})")
                   : Resposta(401, R"({"ok":false})");
    });
    // Two site requests and one token request mean one failed try, one renewal and one retry, with
    // no further loop.
    Api->Responder("POST", kTokenRadar, 200, R"({"access_token":"novo","refresh_token":"r2"})");
    TImpostoRadar imp;
    EXPECT_TRUE(CarregarImpostoRadar(1, imp, erro)) << erro;
    EXPECT_EQ(Site->ContarRequisicoes("POST", kCaminhoRadar), 2u);
    EXPECT_EQ(Api->ContarRequisicoes("POST", kTokenRadar), 1u);

    // Each fake answer is paired with the exact error text expected. A server message inside a 4xx
    // JSON body is passed through; otherwise the text names the status when it is not 200.
    const struct {
        TRespostaSimulada Resposta;
        const char* Erro;
    } casos[] = {
        {SemResposta(), "Sem internet. O Radar de notas só funciona com internet."},
        {Resposta(500, "<html></html>"), "Resposta inesperada do servidor (500)."},
        {Resposta(200, "[1]"), "Resposta inesperada do servidor."},
        {Resposta(400, R"({"ok":false,"erro":"Período inválido."})"), "Período inválido."},
        {Resposta(403, R"({"ok":false})"), "O servidor recusou (403)."},
        {Resposta(200, R"({"ok":true})"), "Resposta inesperada do servidor."},  // no "imposto"
        {Resposta(200, R"({"ok":true,"imposto":[]})"), "Resposta inesperada do servidor."},
    };
    for (const auto& c : casos) {
        // The response is captured by value so the handler keeps its own copy after the loop moves
        // on to the next case.
        Site->ResponderCom("POST", kCaminhoRadar,
                           [r = c.Resposta](const TRequisicaoRecebida&) { return r; });
        // Setting faixa to 9 before each call lets the zero check prove the output is reset even
        // when the call fails.
        imp.faixa = 9;
        EXPECT_FALSE(CarregarImpostoRadar(1, imp, erro)) << c.Erro;
        EXPECT_EQ(erro, c.Erro);
        EXPECT_EQ(imp.faixa, 0);  // cleared first
    }
}

TEST_F(Radar, NotesAreReadLeniently) {
    // The four notes mix types on purpose: numbers sent as text, text sent as numbers, nulls, a
    // date with month 00 and a date in day/month/year form.
    Site->Responder("POST", kCaminhoRadar, 200, R"({"ok":true,"info":"Atualizado às 10h","notas":[
        {"chave":"3526","numero":123,"cnpjEmissor":"12.345.678/0001-90","nomeEmissor":"Fornecedor",
         "modelo":"55","status":1,"valor":100.5,"dataEmissao":"2026-03-05T02:00:00",
         "temPdf":false,"temXml":true},
        {"modelo":55,"status":"2","valor":"12.5","dataEmissao":"2026-03-05"},
        {"modelo":"x","status":null,"temPdf":null,"temXml":"false","dataEmissao":"2026-00-05"},
        {"modelo":55.5,"numero":true,"dataEmissao":"05/03/2026"}]})");
    TNotasRadar notas;
    std::string info;
    // Document 0 with zero dates still succeeds; this test only looks at how the answer is read.
    ASSERT_TRUE(ListarNotasRadar(0, 0, 0, notas, info, erro)) << erro;
    EXPECT_EQ(info, "Atualizado às 10h");
    ASSERT_EQ(notas.size(), 4u);
    EXPECT_EQ(notas[0].numero, "123");
    EXPECT_EQ(notas[0].modelo, 55);
    EXPECT_EQ(notas[0].valor, 100.5);
    EXPECT_FALSE(notas[0].temPdf);
    EXPECT_TRUE(notas[0].temXml);
    // In the test's time zone, 02:00 on the 5th reads back as 23:00 on the 4th, three hours
    // earlier. Note 1's bare date stays at midnight of its own day.
    EXPECT_EQ(FormatarDataHora(notas[0].dataEmissao, "dd/mm/yyyy hh:nn"), "04/03/2026 23:00");
    EXPECT_EQ(notas[1].modelo, 55);
    EXPECT_EQ(notas[1].status, 2);
    // Text is accepted for integers ("2" gives status 2) but not for amounts, so "12.5" gives 0.
    EXPECT_EQ(notas[1].valor, 0);  // a text is no amount
    EXPECT_EQ(notas[1].dataEmissao, DataHoraTeste(2026, 3, 5));
    EXPECT_TRUE(notas[1].temPdf);  // absent counts as true
    EXPECT_EQ(notas[2].modelo, 0);
    EXPECT_EQ(notas[2].status, 0);
    EXPECT_TRUE(notas[2].temPdf);
    // A text "false" is not the JSON false, so the flag keeps its default of true, as a null does.
    EXPECT_TRUE(notas[2].temXml);  // only the JSON false says no
    EXPECT_EQ(notas[2].dataEmissao, 0);
    // A boolean numero gives an empty text rather than "1" or "true".
    EXPECT_EQ(notas[3].modelo, 0);  // 55.5 is no integer
    EXPECT_EQ(notas[3].numero, "");
    EXPECT_EQ(notas[3].dataEmissao, 0);
    // A truncated day and a day past the end of February both read as 0 instead of rolling over.
    EXPECT_EQ(LerDataIsoRadar("2026-03-0"), 0);
    EXPECT_EQ(LerDataIsoRadar("2026-02-30"), 0);
}

// The list's reader of times gives what the single reader gives, whatever the order of the
// days, on the days the offset changes and for texts that are no time.
TEST(LeitorDatasRadar, GivesWhatTheSingleReaderGives) {
    // One reader serves every text, so any state it keeps from an earlier call must not change a
    // later answer.
    TLeitorDatasRadar leitor;
    // The list goes back to earlier days after later ones and repeats one day. It also reaches
    // 1899, 1900, 1970 and 9999, so each edge is met out of order.
    const char* const dias[] = {"2026-03-05", "2018-11-03", "2018-11-04", "2026-03-05",
                                "2019-02-16", "2019-02-17", "1900-01-01", "1899-12-31",
                                "2024-02-29", "9999-12-31", "1970-01-01", "1971-01-01",
                                "2026-03-06"};
    for (const char* dia : dias)
        for (int minutos = 0; minutos < 24 * 60; minutos += 37) {
            char texto[32];
            std::snprintf(texto, sizeof texto, "%sT%02d:%02d:%02d", dia, minutos / 60, minutos % 60,
                          minutos % 60);
            EXPECT_EQ(leitor.Ler(texto), LerDataIsoRadar(texto)) << texto;
        }
    // Malformed times, out-of-range fields, texts without a time part or with fractions or zone
    // letters, and the empty text must all match the single reader.
    for (const char* texto :
         {"2026-03-05T2x:00:00", "2026-03-05T24:00:00", "2026-03-05T10:60:00",
          "2026-03-05T10:00:60", "2026-02-30T10:00:00", "2026-13-01T00:00:00",
          "0000-01-01T00:00:00", "2026-03-05", "2026-03-05T10:00", "2026-03-05 10:00:00Z",
          "2026-03-05T10:00:00.250Z", "abcd-03-05T10:00:00", ""})
        EXPECT_EQ(leitor.Ler(texto), LerDataIsoRadar(texto)) << texto;
}

// A key and a CNPJ of any length are kept whole, in the record or beside it, and copied with it.
TEST(LeitorDatasRadar, KeysAndCnpjOfAnyLengthAreKeptWhole) {
    // Both a 44-character and a 50-character key are stored, so a longer key must not be cut.
    const std::string chave44(44, '3'), chave50(50, '5');
    TNotaRadar curta, longa;
    curta.chave = chave44;
    curta.cnpjEmissor = "12.345.678/0001-90";
    longa.chave = chave50;
    longa.cnpjEmissor = "12.345.678/0001-90 (matriz)";
    TNotasRadar notas{curta, longa};
    // The copy is taken before longa changes, and its values are checked again at the end to show
    // the copies are independent.
    const TNotasRadar copia = notas;
    EXPECT_EQ(copia[0].chave, chave44);
    EXPECT_EQ(copia[1].chave, chave50);
    EXPECT_EQ(copia[1].chave.size(), 50u);
    EXPECT_EQ(copia[0].cnpjEmissor, "12.345.678/0001-90");
    EXPECT_EQ(copia[1].cnpjEmissor, "12.345.678/0001-90 (matriz)");
    // Going from 50 characters back to 44 must give exactly the shorter text, with nothing left
    // from the longer one.
    longa.chave = chave44;  // back to a short text
    EXPECT_EQ(longa.chave, copia[0].chave);
    longa.chave.clear();
    EXPECT_TRUE(longa.chave.empty());
    EXPECT_EQ(std::string(copia[1].chave), chave50);
}

// A text of every length up to past the room in the record survives copies, moves and being
// set from a part of itself.
TEST(NotasRadar, TextsOfEveryLengthSurviveCopiesAndSelfParts) {
    // Eighty characters cycling through the alphabet, so every prefix and suffix is a different
    // text.
    std::string fonte;
    for (int i = 0; i < 80; ++i)
        fonte += static_cast<char>('a' + i % 26);
    // Every length from 0 through 80 inclusive is tried, one at a time.
    for (std::size_t tamanho = 0; tamanho <= fonte.size(); ++tamanho) {
        const std::string texto = fonte.substr(0, tamanho);
        TNotaRadar n;
        n.numero = texto;
        n.nomeEmissor = texto;
        TNotaRadar copia = n;
        const TNotaRadar movida = std::move(copia);
        EXPECT_EQ(movida.numero, texto);
        EXPECT_EQ(movida.nomeEmissor, texto);
        copia = movida;
        EXPECT_EQ(copia.nomeEmissor, texto);
        // The right-hand side views the field's own storage, so the assignment reads from what it
        // overwrites. With length 9 the name becomes characters 3 to 8.
        n.nomeEmissor = n.nomeEmissor.view().substr(tamanho / 3);
        n.numero = n.numero.view().substr(0, tamanho / 2);
        EXPECT_EQ(n.nomeEmissor, texto.substr(tamanho / 3)) << tamanho;
        EXPECT_EQ(n.numero, texto.substr(0, tamanho / 2)) << tamanho;
        // The moved-to note still holds the full text after n was changed, so the copies share
        // nothing.
        EXPECT_EQ(movida.nomeEmissor, texto);
    }
}

// The list reader and the single reader agree on notes whose members come in any order, are
// missing or repeated, and whose texts are longer than the record keeps inside.
TEST(NotasRadar, NotesInAnyOrderAndOfAnyLength) {
    const std::string nomeLongo =
        "Distribuidora de Alimentos e Bebidas São João do Meio-Oeste Ltda";
    const std::string numeroLongo(20, '9');
    // Each case gives the raw JSON of one note and the values expected from it. Pairs of lengths
    // one apart (15 and 16, 63 and 64) put texts on both sides of a size step.
    const struct {
        std::string Json;
        std::string Numero, Nome;
        int Modelo;
        double Valor;
        bool TemPdf;
    } casos[] = {
        {R"({"chave":"k1","numero":"7","cnpjEmissor":"c","nomeEmissor":"Fornecedor","modelo":55,)"
         R"("status":1,"valor":10.5,"dataEmissao":"2026-03-05T02:00:00","temPdf":false,)"
         R"("temXml":true})",
         "7", "Fornecedor", 55, 10.5, false},
        {R"({"temXml":true,"temPdf":false,"dataEmissao":"2026-03-05T02:00:00","valor":10.5,)"
         R"("status":1,"modelo":55,"nomeEmissor":"Fornecedor","cnpjEmissor":"c","numero":"7",)"
         R"("chave":"k1"})",
         "7", "Fornecedor", 55, 10.5, false},
        {R"({"valor":3,"outro":{"numero":"x"},"numero":"8","numero":"9","modelo":65})", "8", "", 65,
         3, true},
        {R"({"numero":")" + numeroLongo + R"(","nomeEmissor":")" + nomeLongo + R"("})", numeroLongo,
         nomeLongo, 0, 0, true},
        {R"({"numero":")" + std::string(15, '1') + R"(","nomeEmissor":")" + std::string(63, 'x') +
             R"("})",
         std::string(15, '1'), std::string(63, 'x'), 0, 0, true},
        {R"({"numero":")" + std::string(16, '2') + R"(","nomeEmissor":")" + std::string(64, 'y') +
             R"("})",
         std::string(16, '2'), std::string(64, 'y'), 0, 0, true},
        {R"({"nomeEmissor":"Fornecedor","numero":12})", "12", "Fornecedor", 0, 0, true},
        {R"({})", "", "", 0, 0, true},
    };
    // The notes are joined with a comma after each one; the last comma becomes the closing
    // bracket, which works because the case list is never empty.
    std::string resposta = R"({"notas":[)";
    for (const auto& c : casos)
        resposta += c.Json + ",";
    resposta.back() = ']';
    resposta += '}';
    TDocumentoJson doc;
    ASSERT_TRUE(doc.Analisar(resposta));
    TListaElementosJson lista;
    ASSERT_TRUE(LerListaJson(doc.Raiz(), "notas", lista));
    TNotasRadar notas;
    // The whole-list reader fills notas, and below each element is also read alone so the two
    // readers can be compared field by field.
    LerNotasRadar(lista, notas);
    ASSERT_EQ(notas.size(), std::size(casos));
    std::size_t i = 0;
    for (TElementoJson e : lista) {
        const auto& c = casos[i];
        const TNotaRadar& n = notas[i++];
        const TNotaRadar s = LerNotaRadar(e);
        EXPECT_EQ(n.numero, c.Numero) << c.Json;
        EXPECT_EQ(n.nomeEmissor, c.Nome) << c.Json;
        EXPECT_EQ(n.modelo, c.Modelo) << c.Json;
        EXPECT_EQ(n.valor, c.Valor) << c.Json;
        EXPECT_EQ(n.temPdf, c.TemPdf) << c.Json;
        EXPECT_EQ(s.numero, n.numero);
        EXPECT_EQ(s.nomeEmissor, n.nomeEmissor);
        EXPECT_EQ(s.chave, n.chave);
        EXPECT_EQ(s.cnpjEmissor, n.cnpjEmissor);
        EXPECT_EQ(s.status, n.status);
        EXPECT_EQ(s.dataEmissao, n.dataEmissao);
        EXPECT_EQ(s.temXml, n.temXml);
    }
    // Cases 0 and 1 hold the same members in reverse order, so they must give the same nonzero
    // date.
    EXPECT_EQ(notas[0].dataEmissao, notas[1].dataEmissao);
    EXPECT_NE(notas[0].dataEmissao, 0);
}

TEST_F(Radar, XmlIsDecodedAndAnEmptyOrBrokenFileIsAFailure) {
    const struct {
        const char* Corpo;
        bool Ok;
    } casos[] = {
        {R"({"ok":true,"base64":"PD94bWw/Pg=="})", true},
        {R"({"ok":true,"base64":""})", false},
        {R"({"ok":true,"base64":"!!não é base64!!"})", false},
        {R"({"ok":true})", false},
        {R"({"ok":true,"html":""})", false},
    };
    for (const auto& c : casos) {
        Site->Responder("POST", kCaminhoRadar, 200, c.Corpo);
        // Starting from "velho" shows that a failure empties the output rather than leaving old
        // text.
        std::string conteudo = "velho";
        const bool ok = BaixarArquivoRadar("k", 0, "xml", conteudo, erro);
        EXPECT_EQ(ok, c.Ok) << c.Corpo;
        if (ok) {
            EXPECT_EQ(conteudo, "<?xml?>");
        } else {
            EXPECT_EQ(erro, "O servidor não mandou o arquivo desta nota.") << c.Corpo;
            EXPECT_EQ(conteudo, "");
        }
    }
}

TEST_F(Radar, TaxEstimateMembers) {
    Site->Responder("POST", kCaminhoRadar, 200, R"({"ok":true,"imposto":{
        "ehSimples":true,"faltaHistorico":true,"informou":"true","primeiraNota":20260105,
        "atual":{"rotulo":"março de 2026","vence":"20/04/2026","comoFoi":"notas","notas":1000,
          "imposto":53.4,"aliquota":0.0534,"aliquotaNominal":0.073,"receitaAnterior":"9",
          "faixa":3,"acimaDoTeto":false},
        "linhas":[{"rotulo":"março","atual":true,"informado":true,"aliquota":0.0534},{}]}})");
    TImpostoRadar imp;
    ASSERT_TRUE(CarregarImpostoRadar(1, imp, erro)) << erro;
    EXPECT_TRUE(imp.ehSimples);
    EXPECT_TRUE(imp.faltaHistorico);
    // Like the note flags, a text "true" does not count; only the JSON true does.
    EXPECT_FALSE(imp.informou);       // only the JSON true
    // The first note's date is kept only when it comes as text; the number 20260105 leaves it
    // empty.
    EXPECT_EQ(imp.primeiraNota, "");  // a number is ignored
    EXPECT_EQ(imp.rotulo, "março de 2026");
    EXPECT_EQ(imp.faixa, 3);
    EXPECT_EQ(imp.receitaAnterior, 0);
    // Without a "venceAgora" object the flag stays false; the second answer below supplies one.
    EXPECT_FALSE(imp.temVenceAgora);
    ASSERT_EQ(imp.linhas.size(), 2u);
    EXPECT_TRUE(imp.linhas[0].atual);
    EXPECT_TRUE(imp.linhas[0].informado);
    // An empty object still makes a line, with empty fields.
    EXPECT_EQ(imp.linhas[1].rotulo, "");

    Site->Responder("POST", kCaminhoRadar, 200, R"({"ok":true,"imposto":{"venceAgora":{
        "rotulo":"fevereiro","vence":"20/03/2026","imposto":10},"primeiraNota":"05/01/2026"}})");
    // The same structure is loaded again, so these checks also show that values from the first
    // answer do not survive.
    ASSERT_TRUE(CarregarImpostoRadar(1, imp, erro));
    EXPECT_TRUE(imp.temVenceAgora);
    EXPECT_EQ(imp.venceAgoraImposto, 10);
    EXPECT_EQ(imp.primeiraNota, "05/01/2026");
}

// The sample shop is reset before and after each test so that changes made in one test do not
// reach the next.
class RadarDemo : public TTesteModoDemo {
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

TEST_F(RadarDemo, AnswersFromTheSampleShopWithoutRequests) {
    const TLojaExemplo loja = CopiaLojaExemplo();
    const TDateTime hoje = ObterHojeServidor();
    std::string erro, info;
    TNotasRadar entradas, saidas;
    // Document 0 lists incoming notes and 1 outgoing ones over the last 59 days. Every sample
    // purchase falls inside, so the counts match.
    ASSERT_TRUE(ListarNotasRadar(0, hoje - 59, hoje, entradas, info, erro));
    ASSERT_TRUE(ListarNotasRadar(1, hoje - 59, hoje, saidas, info, erro));
    ASSERT_EQ(entradas.size(), loja.compras.size());
    ASSERT_FALSE(saidas.empty());
    // An incoming note not yet entered into stock has only its summary.
    for (const TNotaRadar& n : entradas) {
        const auto c = std::find_if(loja.compras.begin(), loja.compras.end(),
                                    [&](const TCompraExemplo& c) { return c.chave == n.chave; });
        ASSERT_NE(c, loja.compras.end()) << n.chave;
        // An incoming note has its XML only when its purchase was entered into stock (entrada
        // nonzero).
        EXPECT_EQ(n.temXml, c->entrada != 0);
        EXPECT_EQ(n.numero, std::to_string(c->numero_nota));
    }
    // The shop's own notes are no supplier's; each shows its own customer's document (none for
    // a walk-in consumer).
    for (const TNotaRadar& n : saidas) {
        std::string documento;
        // For outgoing notes the name field holds the customer's name and the document field holds
        // that customer's formatted CPF or CNPJ. It stays empty when no customer of that name has
        // one.
        for (const TCli& c : loja.clientes)
            if (c.nome == std::string(n.nomeEmissor) && !c.cpf_cnpj.empty())
                documento = FormatarCpfCnpj(c.cpf_cnpj);
        EXPECT_EQ(n.cnpjEmissor, documento) << std::string(n.nomeEmissor);
        EXPECT_EQ(n.modelo, 65);
        EXPECT_FALSE(n.temPdf);
    }
    // A period of no notes lists none.
    ASSERT_TRUE(ListarNotasRadar(0, hoje - 400, hoje - 300, entradas, info, erro));
    EXPECT_TRUE(entradas.empty());

    std::string arquivo;
    // The XML built for the shop's own note must contain its key and its number inside an nNF
    // element.
    ASSERT_TRUE(BaixarArquivoRadar(saidas[0].chave, 1, "xml", arquivo, erro));
    EXPECT_NE(arquivo.find(std::string(saidas[0].chave)), std::string::npos);
    EXPECT_NE(arquivo.find("<nNF>" + std::string(saidas[0].numero) + "</nNF>"), std::string::npos);
    TImpostoRadar imp;
    ASSERT_TRUE(CarregarImpostoRadar(2, imp, erro));
    EXPECT_EQ(imp.faixa, 1);
    EXPECT_TRUE(imp.faltaHistorico);
    ASSERT_GE(imp.linhas.size(), 2u);
    EXPECT_TRUE(imp.linhas[0].atual);
    // The first line is the current month, and its note count equals the estimate's own count.
    EXPECT_EQ(imp.linhas[0].notas, imp.notas);
}

}  // namespace teste_uradar
