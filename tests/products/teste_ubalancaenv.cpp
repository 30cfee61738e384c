// The scale item file: line formats, PLU clashes, codes, names, clamps, the file's name and
// format detection, the server send with its marking, the local list, and the minute check.
#include "products/ubalancaenv.h"

#include "backend_teste.h"
#include "core/uarquivos.h"
#include "core/udatahora.h"
#include "core/ulojaexemplo.h"
#include "core/uprod.h"
#include "platform/uini.h"
#include "products/uimpressao.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include <sys/stat.h>

namespace teste_ubalancaenv {

using namespace ov;
using namespace ov::teste;

// Builds a scale item whose PLU is its code read as a number, so "12" and "0012" both land on PLU
// 12; an empty code, or one longer than 18 characters, gets PLU 0 instead of going through
// std::stoll.
TItemBal Item(const std::string& codigo, const std::string& nome, double preco = 1,
              bool porPeso = false, int validade = 0) {
    TItemBal item;
    item.codigo = codigo;
    item.nome = nome;
    item.plu = codigo.empty() || codigo.size() > 18 ? 0 : std::stoll(codigo);
    item.preco = preco;
    item.porPeso = porPeso;
    item.validade = validade;
    return item;
}

// The line of an item the file takes.
std::string LinhaAceita(const TItemBal& item, TFormatoBalanca formato) {
    std::string linha, aviso;
    // The streamed warning shows the writer's reason whenever an item expected to fit is refused.
    EXPECT_TRUE(ov::LinhaBalanca(item, formato, linha, aviso)) << aviso;
    EXPECT_EQ(aviso, "");
    return linha;
}

TEST(LinhasBalanca, TheThreeFormatsNamesAndClamps) {
    // Reading the expected lines by position: characters 5 to 10 hold the PLU in six digits
    // ("000012"), 11 to 16 the price in cents ("001290" for 12.9), 17 to 19 the validity in days
    // ("005"), and the name follows from 20.
    const TItemBal item = Item("12", "Pão de queijo (60 g)", 12.9, true, 5);
    // The cleaned name has no accent and is upper case, 20 characters long; linha1 pads it to the
    // 25 of one name line.
    const std::string nome = "PAO DE QUEIJO (60 G)";
    const std::string linha1 = nome + std::string(5, ' ');
    EXPECT_EQ(LinhaAceita(item, TFormatoBalanca::Simples), "01000000012001290005" + nome);
    const std::string completo = LinhaAceita(item, TFormatoBalanca::Completo);
    // Completo gives 20 fixed characters, two 25-character name lines and 50 blanks, so 120 in
    // all.
    EXPECT_EQ(completo, "01000000012001290005" + linha1 + linha1 + std::string(50, ' '));
    EXPECT_EQ(completo.size(), 120u);
    const std::string mgv = LinhaAceita(item, TFormatoBalanca::Itensmgv);
    // The Itensmgv pieces add up as 18 + 50 + 34 + 11 + 31 + 6 = 150, the size checked next.
    EXPECT_EQ(mgv, "010000012001290005" + linha1 + linha1 + "0000000000000000110000000000000000" +
                       std::string(11, ' ') + std::string(31, '0') + "000012");
    EXPECT_EQ(mgv.size(), 150u);

    // Runs of tabs and spaces shrink to one space and the ends are trimmed; the control character
    // and the Ë are both dropped, while "ã" becomes "A".
    EXPECT_EQ(LimparNomeBalanca("  Pão\t\tde  queijo\x01 Ë (60 g) "), "PAO DE QUEIJO (60 G)");
    const std::string n25 = "ABCDEFGHIJKLMNOPQRSTUVWXY";
    EXPECT_EQ(LinhaAceita(Item("1", n25), TFormatoBalanca::Completo).substr(20, 50), n25 + n25);
    // A 26th character moves to the second name line on its own, so the name is cut at exactly 25
    // characters, not at a word.
    EXPECT_EQ(LinhaAceita(Item("1", n25 + "z"), TFormatoBalanca::Completo).substr(20, 50),
              n25 + "Z" + std::string(24, ' '));
    // The four spaces collapse to one, leaving 30 A, a space and 30 B (61 characters); the cut at
    // 25 falls inside the A run, and anything past 50 is lost.
    EXPECT_EQ(LinhaAceita(Item("1", std::string(30, 'a') + "    " + std::string(30, 'b')),
                          TFormatoBalanca::Completo)
                  .substr(45, 25),
              "AAAAA " + std::string(19, 'B'));  // characters 26 to 50
    // In the simple format the name stops at 40 characters: 20 fixed plus 40 of the 60 x's.
    EXPECT_EQ(LinhaAceita(Item("1", std::string(60, 'x')), TFormatoBalanca::Simples).size(), 60u);

    // Validity is held to 0..999 (1500 gives 999, -4 gives 000). A price of -0.004 rounds to zero
    // cents and is written as 000000. The pair 0.125 and 0.135 pins the rounding: 12 cents for the
    // first, 14 for the second.
    struct {
        double preco;
        int validade;
        const char* campos;
    } clamps[] = {{9999.99, 1500, "999999999"},
                  {0, -4, "000000000"},
                  {-0.004, 0, "000000000"},  // no cent below zero
                  {0.125, 30, "000012030"},
                  {0.135, 1, "000014001"}};
    // substr(11, 9) takes the price and validity fields together.
    for (const auto& c : clamps)
        EXPECT_EQ(LinhaAceita(Item("7", "X", c.preco, false, c.validade), TFormatoBalanca::Simples)
                      .substr(11, 9),
                  c.campos)
            << c.preco;
}

// Called directly, the line writer leaves out what the file must not hold and says why, as
// the file's writer does: a price over the six-digit field is never cut to 999999 (the scale
// would charge R$ 9.999,99), a negative one never written as 000000 (free).
TEST(LinhasBalanca, AnItemTheFieldsCannotHoldGivesNoLineButItsReason) {
    // Each warning quotes the price after rounding to cents. 9999.995 becomes R$ 10.000,00 and is
    // refused, and -0.006 becomes -R$ 0,01, while -0.004 in the previous test rounds to zero and
    // is accepted.
    const struct {
        TItemBal Item;
        std::string Aviso;
    } casos[] = {
        {Item("7", "Vinho", 12345678.90),
         "Vinho: preço de R$ 12.345.678,90 acima do que a balança aceita (máx. R$ 9.999,99)"},
        {Item("7", "Faca", 9999.995),
         "Faca: preço de R$ 10.000,00 acima do que a balança aceita (máx. R$ 9.999,99)"},
        {Item("7", "Uva", -1),
         "Uva: preço de -R$ 1,00 negativo (a balança aceita de R$ 0,00 a R$ 9.999,99)"},
        {Item("7", "Kiwi", -0.006),
         "Kiwi: preço de -R$ 0,01 negativo (a balança aceita de R$ 0,00 a R$ 9.999,99)"},
        {Item("", "Sacola"), "Sacola: sem código numérico (PLU)"},
        {Item("1234567", "Picanha"), "Picanha: código com 7 dígitos (máx. 6 pra balança)"},
    };
    for (const auto& caso : casos) {
        for (TFormatoBalanca formato :
             {TFormatoBalanca::Simples, TFormatoBalanca::Completo, TFormatoBalanca::Itensmgv}) {
            // The line starts out non-empty to show that a refusal clears it instead of leaving
            // old text behind.
            std::string linha = "antes", aviso;
            EXPECT_FALSE(ov::LinhaBalanca(caso.Item, formato, linha, aviso)) << caso.Aviso;
            EXPECT_EQ(linha, "");
            EXPECT_EQ(aviso, caso.Aviso);
        }
        // ConferirItemBalanca gives the very same reason without building a line.
        EXPECT_EQ(ConferirItemBalanca(caso.Item), caso.Aviso);
    }
}

TEST(LinhasBalanca, ServerDatesInLocalTime) {
    // UTC 12:40 comes back as 09:40, so these expectations assume the test runs three hours behind
    // UTC. A string without seconds, an all-zero date and a day that doesn't exist all give an
    // empty string.
    EXPECT_EQ(FormatarDataServidor("2026-11-08T12:40:00.123+00:00"), "08/11/2026 09:40");
    EXPECT_EQ(FormatarDataServidor("2026-11-08T12:40"), "");
    EXPECT_EQ(FormatarDataServidor("0000-00-00T00:00:00"), "");
    EXPECT_EQ(FormatarDataServidor("2026-02-30T10:00:00"), "");
}

// Each test starts with empty scale state and an empty product registry. The company id "emp 1"
// has a space, which shows up as "emp%201" in every expected URL.
class Balanca : public TTesteBackend {
protected:
    void SetUp() override {
        TTesteBackend::SetUp();
        ZerarEstadoBalanca();
        CadastroProdutos().Limpar();
        Pasta = PastaDados() + "balanca/loja/";
        DefinirPastaBalanca(Pasta);
        DefinirTokenAcesso("tok");
        DefinirEmpresaId("emp 1");
        // The clock returns Agora, so cadence tests move time by hand. TearDown removes it first
        // because the lambda holds this.
        DefinirRelogioBalanca([this] { return Agora; });
    }
    void TearDown() override {
        DefinirRelogioBalanca(nullptr);
        ZerarEstadoBalanca();
        CadastroProdutos().Limpar();
        TTesteBackend::TearDown();
    }
    void Ini(const std::string& texto) {
        ASSERT_TRUE(GravarArquivoAtomico(PastaDados() + "impressora.ini", texto));
    }
    // GET /rest/v1/produtos: the waiting count or the send's pages.
    void ResponderProdutos(std::string aguardando, std::string pagina) {
        // A request whose path contains "select=id&" is the waiting count and gets aguardando; any
        // other GET on the path gets pagina. Both strings are captured by value, so the callers'
        // strings may go out of scope.
        Api->ResponderCom("GET", "/rest/v1/produtos", [=](const TRequisicaoRecebida& r) {
            TRespostaSimulada resposta;
            resposta.Corpo =
                r.Caminho.find("select=id&") != std::string::npos ? aguardando : pagina;
            return resposta;
        });
    }
    TArquivoIni LerIni() { return TArquivoIni(LerArquivoTexto(PastaDados() + "impressora.ini")); }
    bool Gravar(TItensBal itens, bool marcar = false) {
        return GravarArquivoBalanca(itens, marcar, Linhas, Avisos, Caminho, Erro);
    }
    std::string Pasta;
    // In milliseconds: the cadence test steps 300'000 for its five-minute check.
    int64_t Agora = 10'000'000;
    // -1 makes it visible when a call never sets the count.
    int Linhas = -1;
    std::vector<std::string> Avisos;
    std::string Caminho, Erro;
};

TEST_F(Balanca, PluClashesCodesAndTheFileWithOrdinaryPermissions) {
    // Three pairs share a PLU: 12/0012, 3/003 and 5/05. Pão, at price 0, yields its number to the
    // later Bolo, while Queijo and Uva keep theirs as the first of their pairs. The expected list
    // puts the clash warnings before the code warnings.
    ASSERT_TRUE(Gravar({Item("12", "Queijo", 5), Item("7891234567895", "Leite"),
                        Item("0012", "Presunto", 7), Item("", "Sacola"), Item("3", "Pão", 0),
                        Item("003", "Bolo", 4), Item("5", "Uva", 0), Item("05", "Kiwi", 0),
                        // The longest code the scale takes, and one digit more.
                        Item("123456", "Alcatra", 9), Item("1234567", "Picanha", 9)}));
    EXPECT_EQ(Avisos,
              (std::vector<std::string>{"Presunto: mesmo número de balança de \"Queijo\" (0012)",
                                        "Pão: mesmo número de balança de \"Bolo\" (003)",
                                        "Kiwi: mesmo número de balança de \"Uva\" (05)",
                                        "Leite: código com 13 dígitos (máx. 6 pra balança)",
                                        "Sacola: sem código numérico (PLU)",
                                        "Picanha: código com 7 dígitos (máx. 6 pra balança)"}));
    EXPECT_EQ(Linhas, 4);
    EXPECT_EQ(Caminho, Pasta + "TXITENS.txt");
    // Four items survive, in input order, and each line ends in CRLF.
    EXPECT_EQ(LerArquivoTexto(Caminho),
              "01001000012000500000QUEIJO\r\n01001000003000400000BOLO\r\n"
              "01001000005000000000UVA\r\n01001123456000900000ALCATRA\r\n");
    struct stat info {};
    ASSERT_EQ(::stat(Caminho.c_str(), &info), 0);
    // umask can only be read by setting it, so it is set to 0 and restored at once. The file must
    // have the ordinary 0666 bits less that mask.
    const mode_t mascara = ::umask(0);
    ::umask(mascara);
    EXPECT_EQ(info.st_mode & 0777, 0666 & ~mascara);
    EXPECT_EQ(Api->ContarRequisicoes(), 0u);  // no marking

    // An empty list still succeeds and truncates the file to nothing.
    ASSERT_TRUE(Gravar({}));  // nothing to write: an empty file
    EXPECT_EQ(LerArquivoTexto(Caminho), "");
    EXPECT_EQ(Linhas, 0);
}

TEST_F(Balanca, APriceOutsideTheFieldIsLeftOutAndNamed) {
    // 9999.994 rounds to 999999 and is kept, but 9999.995 rounds to 10.000,00 and is refused.
    // -0.001 rounds to zero and is kept as a free item. Sal ("02") and Kiwi ("05") take PLUs 2 and
    // 5 only because Faca and Uva were left out.
    ASSERT_TRUE(Gravar({Item("1", "Queijo", 9999.99), Item("2", "Faca", 10000),
                        Item("3", "Vinho", 9999.995), Item("4", "Presunto", 9999.994),
                        Item("5", "Uva", -2.5), Item("6", "Brinde", -0.001),
                        // A product left out leaves its number to the next with it.
                        Item("02", "Sal", 3), Item("05", "Kiwi", 4)}));
    EXPECT_EQ(Avisos, (std::vector<std::string>{
                          "Faca: preço de R$ 10.000,00 acima do que a balança aceita (máx. R$ "
                          "9.999,99)",
                          "Vinho: preço de R$ 10.000,00 acima do que a balança aceita (máx. R$ "
                          "9.999,99)",
                          "Uva: preço de -R$ 2,50 negativo (a balança aceita de R$ 0,00 a R$ "
                          "9.999,99)"}));
    EXPECT_EQ(Linhas, 5);
    EXPECT_EQ(LerArquivoTexto(Caminho),
              "01001000001999999000QUEIJO\r\n01001000004999999000PRESUNTO\r\n"
              "01001000006000000000BRINDE\r\n01001000002000300000SAL\r\n"
              "01001000005000400000KIWI\r\n");
}

TEST_F(Balanca, FileNameFormatAndDetection) {
    Ini("[balanca]\nformato=itensmgv\n");
    ASSERT_TRUE(Gravar({Item("1", "A")}));
    EXPECT_EQ(Caminho, Pasta + "ITENSMGV.TXT");
    // The file is one 150-character Itensmgv line plus CRLF. The Itensmgv default name is
    // ITENSMGV.TXT, unlike TXITENS.txt for the simple format.
    EXPECT_EQ(LerArquivoTexto(Caminho).size(), 152u);
    DefinirArquivoBalanca("balanca.txt");
    ASSERT_TRUE(Gravar({Item("1", "A")}));
    EXPECT_EQ(Caminho, Pasta + "balanca.txt");

    DefinirArquivoBalanca("  ");  // blank: the default
    Ini("[balanca]\nformato=simples\n");
    ASSERT_TRUE(Gravar({Item("1", "A")}));
    EXPECT_EQ(LerArquivoTexto(Pasta + "TXITENS.txt"), "01001000001000100000A\r\n");

    // No format: an existing file with long lines decides, and is remembered.
    Ini("[etiqueta]\nmodo=1\n[balanca]\nformato=\n");
    // A short first line in the existing file leads to the simple format.
    ASSERT_TRUE(GravarArquivoAtomico(Pasta + "TXITENS.txt", "curta\r\n"));
    ASSERT_TRUE(Gravar({Item("1", "A")}));
    EXPECT_EQ(LerArquivoTexto(Pasta + "TXITENS.txt"), "01001000001000100000A\r\n");
    ASSERT_TRUE(GravarArquivoAtomico(Pasta + "TXITENS.txt", "\r\n"));  // empty first line
    // When the .txt's first line is empty, the 120-character line of TXITENS.BAK decides. The file
    // comes out as Completo (120 + CRLF = 122), that choice is written back to the ini, and the
    // [etiqueta] section survives.
    ASSERT_TRUE(GravarArquivoAtomico(Pasta + "TXITENS.BAK", std::string(120, '0') + "\r\n"));
    ASSERT_TRUE(Gravar({Item("1", "A")}));
    EXPECT_EQ(LerArquivoTexto(Pasta + "TXITENS.txt").size(), 122u);
    EXPECT_EQ(LerIni().LerTexto("balanca", "formato"), "completo");
    EXPECT_EQ(LerIni().LerTexto("etiqueta", "modo"), "1");
}

TEST_F(Balanca, ABlankOrUnwritableFolderIsReported) {
    DefinirPastaBalanca("   ");
    EXPECT_FALSE(Gravar({Item("1", "A")}));
    EXPECT_EQ(Erro, "Escolha a pasta da balança.");

    ASSERT_TRUE(GravarArquivoAtomico(PastaDados() + "arquivo", "x"));
    DefinirPastaBalanca(PastaDados() + "arquivo/sub");
    EXPECT_FALSE(Gravar({Item("1", "A")}));
    // rfind(..., 0) == 0 checks that the error starts with the path it failed on, whatever system
    // message follows.
    EXPECT_EQ(Erro.rfind("Não consegui gravar em " + PastaDados() + "arquivo/sub/TXITENS.txt: ", 0),
              0u)
        << Erro;
}

TEST_F(Balanca, SettingsKeepTheLabelSection) {
    CarregarConfigBalanca();
    // With no ini, the folder defaults to Home()/Balanca/ and the scale does not count as
    // configured.
    EXPECT_EQ(PastaBalanca(), std::string(Home()) + "/Balanca/");
    EXPECT_EQ(ArquivoBalanca(), "TXITENS.txt");
    EXPECT_FALSE(BalancaConfigurada());
    // A blank arquivo falls back to TXITENS.txt; a pasta alone is enough to count as configured.
    Ini("[etiqueta]\nimpressora=Argox\n[balanca]\npasta=/srv/bal/\narquivo=\n");
    CarregarConfigBalanca();
    EXPECT_EQ(PastaBalanca(), "/srv/bal/");
    EXPECT_EQ(ArquivoBalanca(), "TXITENS.txt");
    EXPECT_TRUE(BalancaConfigurada());
    DefinirArquivoBalanca("itens.txt");
    SalvarConfigBalanca();
    EXPECT_EQ(LerIni().LerTexto("etiqueta", "impressora"), "Argox");
    EXPECT_EQ(LerIni().LerTexto("balanca", "arquivo"), "itens.txt");
}

std::string PaginaProdutos(int inicio, int quantos) {
    std::string json = "[";
    for (int i = inicio; i < inicio + quantos; ++i) {
        if (i > inicio) json += ",";
        // The codes start at 1 (i + 1), so no product gets PLU 0; every product is by weight,
        // priced 1.5, with 3 days of validity.
        json += R"({"codigo":")" + std::to_string(i + 1) + R"(","nome":"P)" + std::to_string(i) +
                R"(","preco":1.5,"vendido_por_peso":true,"validade_dias":3})";
    }
    return json + "]";
}

// The offset is appended to this path; each page asks for up to 1000 products sent to the scale,
// ordered by name and then id.
const std::string kProdutos =
    "/rest/v1/produtos?select=codigo,nome,preco,vendido_por_peso,validade_dias&empresa_id=eq."
    "emp%201&enviar_balanca=eq.true&order=nome.asc,id.asc&limit=1000&offset=";

TEST_F(Balanca, TheServerSendPagesMarksAndKeepsTheStamp) {
    Api->Responder("POST", "/rest/v1/rpc/balanca_alterado_em", 200, "\"2026-12-01T10:00:00Z\"");
    Api->Responder("GET", kProdutos + "0", 200, PaginaProdutos(0, 1000));
    Api->Responder("GET", kProdutos + "1000", 200, PaginaProdutos(1000, 1));
    Api->Responder("PATCH", "/rest/v1/produtos", 204, "");
    Api->Responder("PATCH", "/rest/v1/empresas", 204, "");
    // A full page of 1000 leads to a request at offset 1000, whose single product, short of the
    // limit, ends the paging: 1001 lines.
    ASSERT_TRUE(EnviarBalancaDoServidor(Linhas, Avisos, Caminho, Erro)) << Erro;
    EXPECT_EQ(Linhas, 1001);
    EXPECT_TRUE(Avisos.empty());
    const auto pedidos = Api->Requisicoes();
    // Five requests: the stamp and the two pages first, then the two PATCHes. The first PATCH
    // clears the pending flag, and the second records the sync time in UTC.
    ASSERT_EQ(pedidos.size(), 5u);
    EXPECT_EQ(pedidos[3].Metodo, "PATCH");
    EXPECT_EQ(pedidos[3].Caminho,
              "/rest/v1/produtos?empresa_id=eq.emp%201&balanca_pendente=eq.true");
    EXPECT_EQ(pedidos[3].Corpo, R"({"balanca_pendente":false})");
    EXPECT_EQ(pedidos[3].Cabecalho("Prefer"), "return=minimal");
    EXPECT_EQ(pedidos[4].Caminho, "/rest/v1/empresas?id=eq.emp%201");
    EXPECT_TRUE(std::regex_match(
        pedidos[4].Corpo,
        std::regex(R"(\{"balanca_sincronizado_em":"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ"\})")))
        << pedidos[4].Corpo;
    // The server's stamp is kept in the ini under "enviado_" plus the company id, and later checks
    // compare against it.
    EXPECT_EQ(LerIni().LerTexto("balanca", "enviado_emp 1"), "2026-12-01T10:00:00Z");
}

TEST_F(Balanca, ServerFailuresAreWorded) {
    // A JSON object where an array is expected gives the fixed message. A 500 gives some non-empty
    // error. Neither marks products nor creates the file.
    Api->Responder("GET", kProdutos + "0", 200, "{}");
    EXPECT_FALSE(EnviarBalancaDoServidor(Linhas, Avisos, Caminho, Erro));
    EXPECT_EQ(Erro, "Resposta inesperada do servidor.");
    Api->Responder("GET", kProdutos + "0", 500, R"({"message":"falhou"})");
    EXPECT_FALSE(EnviarBalancaDoServidor(Linhas, Avisos, Caminho, Erro));
    EXPECT_FALSE(Erro.empty());
    EXPECT_EQ(Api->ContarRequisicoes("PATCH", "/rest/v1/produtos"), 0u);
    EXPECT_FALSE(std::filesystem::exists(Pasta + "TXITENS.txt"));
}

TEST_F(Balanca, TheLocalListWritesWithoutMarking) {
    EXPECT_FALSE(GravarBalancaDaListaLocal(Linhas, Avisos, Caminho, Erro));
    EXPECT_EQ(Erro, "Não tenho a lista de produtos guardada neste computador.");

    TProd a, b, c;
    // "A-12" still gives PLU 12, as the expected line shows; its price of 30 is written as 003000.
    a.id = "a", a.codigo = "A-12", a.nome = "Queijo", a.preco = 30, a.enviar_balanca = true;
    b.id = "b", b.codigo = "99", b.nome = "Fora", b.enviar_balanca = false;
    c.id = "c", c.codigo = "7891234567895", c.nome = "Leite", c.enviar_balanca = true;
    ASSERT_TRUE(GravarArquivoAtomico(
        CaminhoProdutosLocal(),
        "[" + ProdutoParaJson(a) + "," + ProdutoParaJson(b) + "," + ProdutoParaJson(c) + "]"));
    ASSERT_TRUE(GravarBalancaDaListaLocal(Linhas, Avisos, Caminho, Erro)) << Erro;
    // Fora is skipped without a warning because it is not sent to the scale. Leite's 13-digit code
    // becomes the one warning that the summary counts as "de fora".
    EXPECT_EQ(Linhas, 1);
    EXPECT_EQ(ResumoBalancaLocal(Linhas, Avisos.size()), "1 produto(s), 1 de fora");
    EXPECT_EQ(ResumoBalancaLocal(4, 0), "4 produto(s)");
    EXPECT_EQ(LerArquivoTexto(Caminho), "01001000012003000000QUEIJO\r\n");
    EXPECT_EQ(Api->ContarRequisicoes(), 0u);
}

TEST_F(Balanca, TheMinuteCheckFollowsItsCadenceAndNeverReenters) {
    Ini("[balanca]\npasta=" + Pasta + "\nenviado_emp 1=2026-12-01T10:00:00Z\n");
    Api->Responder("GET", "/rest/v1/empresas", 200, R"([{"balanca_auto":false}])");
    ResponderProdutos("[]", "[]");
    // With automatic sending off, the company is read once, then not again until 300,000 ms have
    // passed; 299,999 ms is one short.
    SincronizarBalanca();
    EXPECT_EQ(Api->ContarRequisicoes("GET", "/rest/v1/empresas"), 1u);
    Agora += 299'999;
    SincronizarBalanca();
    EXPECT_EQ(Api->ContarRequisicoes("GET", "/rest/v1/empresas"), 1u);
    Agora += 1;
    SincronizarBalanca();
    EXPECT_EQ(Api->ContarRequisicoes("GET", "/rest/v1/empresas"), 2u);

    // On: every minute; the file is rewritten only with news.
    Api->Responder("GET", "/rest/v1/empresas", 200, R"([{"balanca_auto":true}])");
    Api->Responder("POST", "/rest/v1/rpc/balanca_alterado_em", 200, "\"2026-12-01T10:00:00Z\"");
    ResponderProdutos("[]", PaginaProdutos(0, 2));
    // The automatic mode is learned at the five-minute check, and the next minute brings another
    // check. Each check asks only the waiting count, and since the stamp matches the one kept, no
    // file is written.
    Agora += 300'000;  // the mode is learned at the next 5-minute check
    SincronizarBalanca();
    Agora += 60'000;
    SincronizarBalanca();
    EXPECT_EQ(Api->ContarRequisicoes("GET", "/rest/v1/empresas"), 4u);
    EXPECT_EQ(Api->ContarRequisicoes("GET", "/rest/v1/produtos"), 4u);  // only the counts
    EXPECT_TRUE(BalancaAutomatica());

    Api->Responder("POST", "/rest/v1/rpc/balanca_alterado_em", 200, "\"2026-12-02T08:00:00Z\"");
    SincronizarBalanca();
    // The new stamp writes both products: each line is 20 fixed characters, "P0" or "P1" and CRLF,
    // so 24.
    EXPECT_EQ(LerArquivoTexto(Pasta + "TXITENS.txt").size(), 2u * 24u);
    EXPECT_EQ(LerIni().LerTexto("balanca", "enviado_emp 1"), "2026-12-02T08:00:00Z");

    // Products waiting: a send without asking for the stamp first.
    Api->EsquecerRequisicoes();
    // With a product waiting, the send skips the stamp: one count, then one page.
    ResponderProdutos(R"([{"id":"a"}])", PaginaProdutos(0, 2));
    SincronizarBalanca();
    EXPECT_EQ(Api->ContarRequisicoes("GET", "/rest/v1/produtos"), 2u);  // count, then the page

    // A check that starts while one runs does nothing.
    Api->EsquecerRequisicoes();
    // The handler calls SincronizarBalanca from inside the running check. Only one company read is
    // counted, so the inner call does nothing.
    Api->ResponderCom("GET", "/rest/v1/empresas", [](const TRequisicaoRecebida&) {
        SincronizarBalanca();
        TRespostaSimulada r;
        r.Corpo = R"([{"balanca_auto":false}])";
        return r;
    });
    SincronizarBalanca();
    EXPECT_EQ(Api->ContarRequisicoes("GET", "/rest/v1/empresas"), 1u);

    DefinirModoDemo(true);
    Api->EsquecerRequisicoes();
    // In demo mode, even a long jump in time sends nothing.
    Agora += 10'000'000;
    SincronizarBalanca();
    EXPECT_EQ(Api->ContarRequisicoes(), 0u);
}

TEST_F(Balanca, DemoAnswersFromTheSampleWithoutTheServer) {
    DefinirModoDemo(true);
    ReiniciarLojaExemplo();
    const TLojaExemplo loja = CopiaLojaExemplo();
    int naBalanca = 0, mudaram = 0;
    for (const TProd& p : loja.produtos) {
        naBalanca += p.enviar_balanca ? 1 : 0;
        // Counts the products that are both sent to the scale and waiting for a label, which is
        // what the demo reports as waiting.
        for (const std::string& id : loja.etiquetas_pendentes)
            mudaram += p.enviar_balanca && id == p.id ? 1 : 0;
    }
    ASSERT_TRUE(EnviarBalancaDoServidor(Linhas, Avisos, Caminho, Erro));
    EXPECT_EQ(Linhas, naBalanca);
    EXPECT_EQ(Caminho, Pasta + "TXITENS.txt");
    // In demo mode the send counts the sample's scale products and reports the usual path, but
    // never creates the file.
    EXPECT_FALSE(std::filesystem::exists(Caminho));  // the scale's folder is left alone
    bool automatico = true;
    std::string ultimo;
    int aguardando = 0;
    ASSERT_TRUE(CarregarEstadoBalanca(automatico, ultimo, aguardando, Erro));
    EXPECT_FALSE(automatico);
    // Sent when the latest shift opened.
    EXPECT_EQ(ultimo, FormatarDataHora(loja.turnos.back().aberto_em, "dd/mm/yyyy hh:nn"));
    EXPECT_EQ(aguardando, mudaram);
    EXPECT_GT(aguardando, 0);
    EXPECT_TRUE(SalvarBalancaAuto(true, Erro));
    EXPECT_EQ(Api->ContarRequisicoes(), 0u);
    DefinirModoDemo(false);
}

TEST_F(Balanca, CompanyStateAndTheAutomaticFlag) {
    Api->Responder("GET", "/rest/v1/empresas", 200,
                   R"([{"balanca_auto":true,"balanca_sincronizado_em":"2026-11-08T12:40:00Z"}])");
    ResponderProdutos(R"([{"id":"a"},{"id":"b"}])", "[]");
    bool automatico = false;
    std::string ultimo;
    int aguardando = 0;
    // The flag is false before the state is loaded and true after, so BalancaAutomatica answers
    // from what was last read or saved.
    EXPECT_FALSE(BalancaAutomatica());
    ASSERT_TRUE(CarregarEstadoBalanca(automatico, ultimo, aguardando, Erro)) << Erro;
    EXPECT_TRUE(automatico);
    EXPECT_EQ(ultimo, "08/11/2026 09:40");
    EXPECT_EQ(aguardando, 2);
    EXPECT_TRUE(BalancaAutomatica());
    EXPECT_EQ(Api->Requisicoes()[0].Caminho,
              "/rest/v1/empresas?select=balanca_auto,balanca_sincronizado_em&id=eq.emp%201");

    Api->Responder("PATCH", "/rest/v1/empresas", 204, "");
    ASSERT_TRUE(SalvarBalancaAuto(false, Erro));
    EXPECT_FALSE(BalancaAutomatica());
    EXPECT_EQ(Api->Requisicoes().back().Corpo, R"({"balanca_auto":false})");
    // A refused save returns an error and leaves the flag as it was, here false from the save
    // before.
    Api->Responder("PATCH", "/rest/v1/empresas", 403, R"({"message":"permission denied"})");
    EXPECT_FALSE(SalvarBalancaAuto(true, Erro));
    EXPECT_FALSE(Erro.empty());
    EXPECT_FALSE(BalancaAutomatica());
}

}  // namespace teste_ubalancaenv
