// The product-file import client over the site stand-in: the exact bodies, the reply
// envelope, the warnings joined, the format names, the file checks (size limit with a sparse
// file, empty, missing, a FIFO) and the demo answers.
#include "backend_teste.h"
#include "core/uapi.h"
#include "core/uarquivos.h"
#include "core/ubase64.h"
#include "core/ulojaexemplo.h"
#include "products/uimportar.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <string>

namespace teste_uimportar {

using namespace ov;
using namespace ov::teste;

class ClienteImportar : public TTesteBackend {
protected:
    void SetUp() override {
        TTesteBackend::SetUp();
        EntrarSessaoTeste();
        DefinirModoDemo(false);
        Lista = PastaDados() + "lista.csv";
        ASSERT_TRUE(GravarArquivoAtomico(Lista, kConteudo));
    }
    void TearDown() override {
        // Reset here too, so a test that fails midway in demo mode leaves no demo state for the
        // next test.
        DefinirModoDemo(false);
        TTesteBackend::TearDown();
    }
    // Builds the JSON body the client must send: the action, the file's bare name (not its folder
    // path) and the whole content in Base64, e.g.
    // {"acao":"conferir","nome":"lista.csv","dados":"..."}.
    std::string CorpoEsperado(const char* acao) const {
        return std::string(R"({"acao":")") + acao + R"(","nome":"lista.csv","dados":")" +
               CodificarBase64(kConteudo) + "\"}";
    }
    // Holds an accented letter, so the Base64 comparison also covers multi-byte UTF-8 content.
    static constexpr const char* kConteudo = "codigo;nome;preco\n789;Café;10,50\n";
    std::string Lista;
};

// One check and one import against canned replies: every count in each reply lands in its own
// field, and the two bodies differ only in the action.
TEST_F(ClienteImportar, CheckAndImportBodiesAndReplies) {
    Site->Responder("POST", "/api/pdv/importar", 200,
                    R"({"ok":true,"formato":"olist","produtos":12,"comVariacao":2,)"
                    R"("totalVariacoes":7,"ignorados":1,"categoriasNovas":3})");
    TImportInfo info;
    std::string erro;
    ASSERT_TRUE(ConferirArquivo(Lista, info, erro)) << erro;
    EXPECT_EQ(info.formato, "olist");
    EXPECT_EQ(info.produtos, 12);
    EXPECT_EQ(info.comVariacao, 2);
    EXPECT_EQ(info.totalVariacoes, 7);
    EXPECT_EQ(info.ignorados, 1);
    EXPECT_EQ(info.categoriasNovas, 3);

    Site->Responder("POST", "/api/pdv/importar", 200,
                    R"({"ok":true,"criados":10,"atualizados":2,"categoriasCriadas":3,)"
                    R"("duplicadosIgnorados":1,"erros":["a","b"]})");
    TImportResultado r;
    ASSERT_TRUE(ImportarArquivo(Lista, r, erro)) << erro;
    EXPECT_EQ(r.criados, 10);
    EXPECT_EQ(r.atualizados, 2);
    EXPECT_EQ(r.categoriasCriadas, 3);
    EXPECT_EQ(r.duplicadosIgnorados, 1);
    // The reply's "erros" array reaches the result as one string joined with " | ".
    EXPECT_EQ(r.erros, "a | b");

    // Exactly two requests, one POST per call, with nothing sent in between.
    const auto reqs = Site->Requisicoes();
    ASSERT_EQ(reqs.size(), 2u);
    EXPECT_EQ(reqs[0].Corpo, CorpoEsperado("conferir"));
    EXPECT_EQ(reqs[1].Corpo, CorpoEsperado("importar"));
}

TEST_F(ClienteImportar, EnvelopeFailuresAndRenewal) {
    struct TCaso {
        int Status;
        const char* Corpo;
        const char* Erro;
    };
    // Each case is one envelope failure. A refusal with no text names the status. A body that is
    // not JSON names the status too. A JSON value that is not an object, under 200, gives the bare
    // message. An "erro" field is shown as it stands.
    const TCaso casos[] = {
        {422, R"({"ok":false})", "O servidor recusou (422)."},
        {500, "texto", "Resposta inesperada do servidor (500)."},
        {200, "[1]", "Resposta inesperada do servidor."},
        {400, R"({"ok":false,"erro":"Formato desconhecido"})", "Formato desconhecido"},
    };
    for (const TCaso& c : casos) {
        Site->Responder("POST", "/api/pdv/importar", c.Status, c.Corpo);
        TImportInfo info;
        std::string erro;
        EXPECT_FALSE(ConferirArquivo(Lista, info, erro)) << c.Corpo;
        EXPECT_EQ(erro, c.Erro);
    }

    // Cleared so the request checks below cover only the renewal.
    Site->EsquecerRequisicoes();
    // The two site replies below are used in turn. The first POST gets 401, the token is renewed
    // at this auth endpoint, and the import is sent again with the new access token.
    Api->Responder("POST", "/auth/v1/token?grant_type=refresh_token", 200,
                   R"({"access_token":"novo","refresh_token":"ren2"})");
    Site->Responder("POST", "/api/pdv/importar", 401, R"({"ok":false})");
    Site->Responder("POST", "/api/pdv/importar", 200, R"({"ok":true,"criados":1})");
    TImportResultado r;
    std::string erro;
    ASSERT_TRUE(ImportarArquivo(Lista, r, erro)) << erro;
    EXPECT_EQ(r.criados, 1);
    // A reply with no "erros" leaves the joined string empty.
    EXPECT_TRUE(r.erros.empty());
    const auto reqs = Site->Requisicoes();
    ASSERT_EQ(reqs.size(), 2u);
    // The retry repeats the first body byte for byte; only the Authorization header carries the
    // renewed token.
    EXPECT_EQ(reqs[1].Corpo, reqs[0].Corpo);
    EXPECT_EQ(reqs[1].Cabecalho("Authorization"), "Bearer novo");

    // With no reply at all, the call fails with the offline message rather than an envelope error.
    Site->Responder("POST", "/api/pdv/importar", SemResposta());
    EXPECT_FALSE(ImportarArquivo(Lista, r, erro));
    EXPECT_EQ(erro, "Sem internet. A importação de produtos só pode ser feita com internet.");
}

// Every file the client must refuse is refused before any request; the test ends by checking that
// the site saw none.
TEST_F(ClienteImportar, FileChecksSendNothing) {
    const std::string grande = PastaDados() + "grande.csv";
    const std::string vazio = PastaDados() + "vazio.csv";
    const std::string fifo = PastaDados() + "fila.csv";
    for (const std::string& c : {grande, vazio}) {
        const int fd = ::open(c.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        ::close(fd);
    }
    // truncate extends the empty file to exactly the limit without writing its bytes, giving a
    // sparse file. At that size the read must still succeed.
    ASSERT_EQ(::truncate(grande.c_str(), static_cast<off_t>(kLimiteArquivoImportacao)), 0);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string b64, erro;
    EXPECT_TRUE(LerArquivoBase64(grande, b64, erro)) << erro;
    // Base64 gives four characters per started group of three bytes: for 4 bytes, (4 + 2) / 3 * 4
    // = 8.
    EXPECT_EQ(b64.size(), (kLimiteArquivoImportacao + 2) / 3 * 4);
    // One byte past the limit, the same file must now be refused as too large.
    ASSERT_EQ(::truncate(grande.c_str(), static_cast<off_t>(kLimiteArquivoImportacao + 1)), 0);

    const std::pair<std::string, const char*> casos[] = {
        {grande, "Arquivo grande demais (máximo 20 MB)."},
        {vazio, "O arquivo está vazio."},
        {PastaDados() + "nao-existe.csv", "Não achei o arquivo."},
        {fifo, "Não consegui abrir o arquivo (ele pode estar aberto em outro programa)."},
        {PastaDados(), "Não consegui abrir o arquivo (ele pode estar aberto em outro programa)."},
    };
    for (const auto& [caminho, texto] : casos) {
        TImportInfo info;
        EXPECT_FALSE(ConferirArquivo(caminho, info, erro)) << caminho;
        EXPECT_EQ(erro, texto) << caminho;
    }
    EXPECT_EQ(Site->ContarRequisicoes(), 0u);
}

// A file name holding a byte that is not valid UTF-8 is still checked. In the JSON body that byte
// is replaced by the three bytes searched for below, and the rest of the name is kept.
TEST_F(ClienteImportar, UndecodableNameBytesAreReplaced) {
    const std::string torto = PastaDados() + "lista\xff.csv";
    ASSERT_TRUE(GravarArquivoAtomico(torto, kConteudo));
    Site->Responder("POST", "/api/pdv/importar", 200, R"({"ok":true})");
    TImportInfo info;
    std::string erro;
    ASSERT_TRUE(ConferirArquivo(torto, info, erro)) << erro;
    ASSERT_EQ(Site->Requisicoes().size(), 1u);
    EXPECT_NE(Site->Requisicoes()[0].Corpo.find("\"nome\":\"lista\xEF\xBF\xBD.csv\""),
              std::string::npos);
}

// An unknown code comes back unchanged, and an empty code gives an empty name.
TEST(NomeFormato, KnownCodesAndAnUnknownOne) {
    const std::pair<const char*, const char*> casos[] = {
        {"olist", "Olist"},
        {"mercado", "sistema de mercado"},
        {"lista", "lista de produtos"},
        {"txt-pipe", "TXT do sistema antigo"},
        {"planilha-x", "planilha-x"},
        {"", ""},
    };
    for (const auto& [codigo, nome] : casos)
        EXPECT_EQ(NomeFormato(codigo), QString::fromUtf8(nome)) << codigo;
}

// Demo mode reads the chosen file here: the counts are the file's own rows.
TEST_F(ClienteImportar, DemoPreviewsTheFilesOwnRowsWithoutSending) {
    // Demo mode works on the sample shop, which is reset first so the category and product counts
    // below start from its known contents.
    DefinirModoDemo(true);
    ReiniciarLojaExemplo();
    struct TCaso {
        const char* Nome;
        std::string Conteudo;
        const char* Formato;
        int Produtos, ComVariacao, TotalVariacoes, Ignorados, CategoriasNovas;
    };
    // Traced counts: mercado.csv gives 3 products and 2 ignored (row 4 has no name, row 5 is
    // Inativo), and Congelados and congelados make one new category. In olist.csv two rows name
    // CAM-1 as their parent, so there are 2 products, 1 with variations and 2 variations.
    const TCaso casos[] = {
        // Two rows: two products (the one the issue found previewed as 42).
        {"dois.csv", "codigo;descricao;preco\n7891;Pão de Mel;4,50\n7892;Broa de Milho;6,90\n",
         "lista", 2, 0, 0, 0, 0},
        // Quotes hold the separator; a row without a name and an inactive one are left out;
        // a category the shop lacks will be created once, one it has is not.
        {"mercado.csv",
         "EAN,Descrição,Preço de venda,Departamento,Situação\r\n"
         "7894900011517,\"Refrigerante Cola 2L, garrafa\",\"10,49\",Bebidas,Ativo\r\n"
         "7899999000011,Sorvete de Creme 2L,24.90,Congelados,Ativo\r\n"
         "7899999000028,Picolé de Limão,3.50,congelados,Ativo\r\n"
         "7899999000035,,5.00,Congelados,Ativo\r\n"
         "7899999000042,Gelo em Cubos 2kg,8.00,Congelados,Inativo\r\n",
         "mercado", 3, 0, 0, 2, 1},
        // The old system's TXT: no header, "|" between fields, Windows Latin-1 accents.
        {"antigo.txt", "2001|Banana Prata|7,29\n9001|P\xE3o Caseiro|12,00\n", "txt-pipe", 2, 0, 0,
         0, 0},
        // Variations name their product's code.
        {"olist.csv",
         "Código (SKU);Descrição;Preço;Código do pai;Situação\n"
         "CAM-1;Camiseta Básica;39,90;;Ativo\n"
         "CAM-1-P;Camiseta Básica P;39,90;CAM-1;Ativo\n"
         "CAM-1-M;Camiseta Básica M;39,90;CAM-1;Ativo\n"
         "BON-1;Boné;29,90;;Ativo\n",
         "olist", 2, 1, 2, 0, 0},
    };
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.Nome);
        const std::string caminho = PastaDados() + c.Nome;
        ASSERT_TRUE(GravarArquivoAtomico(caminho, c.Conteudo));
        TImportInfo info;
        std::string erro;
        ASSERT_TRUE(ConferirArquivo(caminho, info, erro)) << erro;
        EXPECT_EQ(info.formato, c.Formato);
        EXPECT_EQ(info.produtos, c.Produtos);
        EXPECT_EQ(info.comVariacao, c.ComVariacao);
        EXPECT_EQ(info.totalVariacoes, c.TotalVariacoes);
        EXPECT_EQ(info.ignorados, c.Ignorados);
        EXPECT_EQ(info.categoriasNovas, c.CategoriasNovas);
    }

    // Files it cannot read say why, in Portuguese.
    const struct {
        const char* Nome;
        std::string Conteudo;
        const char* Erro;
    } ruins[] = {
        {"planilha.xlsx", std::string("PK\x03\x04 planilha", 13),
         "No modo de demonstração só leio listas em texto (.csv ou .txt). Abra a planilha, salve "
         "como CSV e escolha o arquivo de novo."},
        {"colunas.csv", "a;b;c\n1;2;3\n",
         "Não reconheci as colunas deste arquivo: a primeira linha precisa dar o nome de cada "
         "coluna (descrição, código, preço). Se for outro formato, importe pelo site."},
        {"brancos.csv", "\n  \n\n", "O arquivo não tem nenhuma linha de produto."},
    };
    // Each unreadable file fails with its own message, and a binary file is refused outright in
    // demo mode.
    for (const auto& r : ruins) {
        SCOPED_TRACE(r.Nome);
        const std::string caminho = PastaDados() + r.Nome;
        ASSERT_TRUE(GravarArquivoAtomico(caminho, r.Conteudo));
        TImportInfo info;
        std::string erro;
        EXPECT_FALSE(ConferirArquivo(caminho, info, erro));
        EXPECT_EQ(erro, r.Erro);
    }
    TImportInfo info;
    std::string erro;
    // A missing file gives the same message as outside demo mode.
    EXPECT_FALSE(ConferirArquivo(PastaDados() + "nao-existe.csv", info, erro));
    EXPECT_EQ(erro, "Não achei o arquivo.");

    // The import puts the rows into the sample: a known code is updated, a new one created.
    const size_t antes = CopiaLojaExemplo().produtos.size();
    const std::string mercado = PastaDados() + "mercado.csv";
    TImportResultado r;
    // Of mercado.csv's three accepted rows, 7894900011517 already exists in the sample and is
    // updated. The other two are created, along with the one new category, so the sample grows by
    // 2.
    ASSERT_TRUE(ImportarArquivo(mercado, r, erro)) << erro;
    EXPECT_EQ(r.atualizados, 1);
    EXPECT_EQ(r.criados, 2);
    EXPECT_EQ(r.categoriasCriadas, 1);
    const TLojaExemplo depois = CopiaLojaExemplo();
    EXPECT_EQ(depois.produtos.size(), antes + 2);
    bool achou = false;
    for (const TProd& p : depois.produtos) {
        if (p.codigo != "7894900011517") continue;
        achou = true;
        EXPECT_EQ(p.nome, "Refrigerante Cola 2L, garrafa");
        // The quoted name keeps its comma, and the comma-decimal "10,49" is read as 10.49.
        EXPECT_DOUBLE_EQ(p.preco, 10.49);
    }
    EXPECT_TRUE(achou);
    // Checked again, the same file now has no category to create, and its rows are now
    // known: each updates its product; the rows left out say why.
    ASSERT_TRUE(ConferirArquivo(mercado, info, erro));
    // After the import Congelados exists, so no category is new any more.
    EXPECT_EQ(info.categoriasNovas, 0);
    std::vector<TDestinoLinhaImportada> destinos;
    for (const TLinhaImportada& l : info.linhas)
        destinos.push_back(l.destino);
    // One entry per data row in file order, including the rows left out, each with its reason.
    EXPECT_EQ(destinos, (std::vector<TDestinoLinhaImportada>{
                            TDestinoLinhaImportada::Atualiza, TDestinoLinhaImportada::Atualiza,
                            TDestinoLinhaImportada::Atualiza, TDestinoLinhaImportada::SemDescricao,
                            TDestinoLinhaImportada::Inativo}));

    // A price that is no amount, or none at all, shows in the check and keeps its row out of
    // the import, instead of a product at R$ 0,00; the stock column read comes in with the
    // product.
    const std::string precos = PastaDados() + "precos.csv";
    // Both "estoque minimo" and "estoque" columns are present; the stock taken is the "estoque"
    // one (Doce de Leite gets 4, not 2).
    ASSERT_TRUE(GravarArquivoAtomico(precos,
                                     "codigo;descricao;preco;estoque minimo;estoque\n"
                                     "9101;Doce de Leite;abc;2;4\n"
                                     "9102;Goiabada;-5,00;2;\n"
                                     "9103;Paçoca;1,50;5;10\n"
                                     "9104;Rapadura;;1;3\n"
                                     "9105;Pé de Moleque;2,00;;-1,5\n"));
    ASSERT_TRUE(ConferirArquivo(precos, info, erro)) << erro;
    EXPECT_EQ(info.produtos, 2);
    EXPECT_EQ(info.precosInvalidos, (std::vector<std::string>{"linha 2 (abc)", "linha 3 (-5,00)",
                                                              "linha 5 (sem preço)"}));
    // Every row read is listed with what becomes of it; a wrong price keeps the text it had.
    using D = TDestinoLinhaImportada;
    // A wrong or missing price is -1, with the text kept in precoLido, while a valid price leaves
    // precoLido empty. An empty stock cell gives temEstoque false, and a negative stock such as
    // -1,5 is accepted.
    const struct {
        int Numero;
        const char* Nome;
        double Preco;
        const char* PrecoLido;
        bool TemEstoque;
        double Estoque;
        D Destino;
    } esperadas[] = {
        {2, "Doce de Leite", -1, "abc", true, 4, D::PrecoErrado},
        {3, "Goiabada", -1, "-5,00", false, 0, D::PrecoErrado},
        {4, "Paçoca", 1.5, "", true, 10, D::Novo},
        {5, "Rapadura", -1, "", true, 3, D::PrecoErrado},
        {6, "Pé de Moleque", 2, "", true, -1.5, D::Novo},
    };
    ASSERT_EQ(info.linhas.size(), std::size(esperadas));
    for (size_t i = 0; i < info.linhas.size(); ++i) {
        const TLinhaImportada& l = info.linhas[i];
        EXPECT_EQ(l.numero, esperadas[i].Numero);
        EXPECT_EQ(l.nome, esperadas[i].Nome);
        EXPECT_DOUBLE_EQ(l.preco, esperadas[i].Preco) << l.nome;
        EXPECT_EQ(l.precoLido, esperadas[i].PrecoLido);
        EXPECT_EQ(l.temEstoque, esperadas[i].TemEstoque) << l.nome;
        EXPECT_DOUBLE_EQ(l.estoque, esperadas[i].Estoque) << l.nome;
        EXPECT_EQ(l.destino, esperadas[i].Destino) << l.nome;
    }
    // Only the two good rows are created, and each refused row becomes one "Linha N, name: reason"
    // entry joined with " | ".
    ASSERT_TRUE(ImportarArquivo(precos, r, erro)) << erro;
    EXPECT_EQ(r.criados, 2);
    EXPECT_EQ(r.erros,
              "Linha 2, Doce de Leite: o preço \"abc\" não é um valor | Linha 3, Goiabada: o "
              "preço \"-5,00\" não é um valor | Linha 5, Rapadura: sem preço");
    std::map<std::string, double> estoques;
    for (const TProd& p : CopiaLojaExemplo().produtos)
        if (std::string(p.codigo).rfind("910", 0) == 0) estoques[std::string(p.codigo)] = p.estoque;
    EXPECT_EQ(estoques, (std::map<std::string, double>{{"9103", 10}, {"9105", -1.5}}));
    // Nothing in demo mode reaches the site.
    EXPECT_EQ(Site->ContarRequisicoes(), 0u);
    // Restored so later tests leave demo mode and see the sample shop as it was.
    DefinirModoDemo(false);
    ReiniciarLojaExemplo();
}

}  // namespace teste_uimportar
