// The local stores at scale: the copy file read in batches on several threads gives the very
// records a reading of the whole document gives, on well-formed and on broken files; the
// search texts are the same however they are built; the search split across threads answers
// in the serial order; a background load that ends after a company change is thrown away.
#include "backend_teste.h"
#include "core/uclientes.h"
#include "core/unumeros.h"
#include "core/uprod.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace teste_ucadastrolocal {

using namespace ov;
using namespace ov::teste;

// ----- the readers as they were: each member looked up by name in a whole-document tree

int32_t TriEstadoReferencia(const TElementoJson& objeto, std::string_view nome) {
    // Gives three states: -1 when the element is no object, lacks the member or holds anything but
    // a boolean, else 1 for true and 0 for false. Example: "preco_no_caixa":1 gives -1 because a
    // number is no boolean, and "visivel_catalogo":null gives -1 as well.
    TElementoJson valor;
    if (!objeto.is_object() || objeto.at_key(nome).get(valor) != simdjson::SUCCESS ||
        !valor.is_bool())
        return -1;
    bool logico = false;
    if (valor.get_bool().get(logico) != simdjson::SUCCESS) return -1;
    return logico ? 1 : 0;
}

// Builds a product by looking each member up by name in the whole parsed tree. The loader's
// records are held against what this returns, so every default and fallback here is one the loader
// must reproduce.
TProd ProdutoReferencia(const TElementoJson& objeto) {
    TProd p;
    p.id = LerTextoJson(objeto, "id");
    p.codigo = LerTextoJson(objeto, "codigo");
    p.nome = LerTextoJson(objeto, "nome");
    p.categoria_id = LerTextoJson(objeto, "categoria_id");
    p.unidade_comercial = LerTextoJson(objeto, "unidade_comercial");
    // An empty unit becomes "UN", whatever LerTextoJson returned for a missing or oddly typed
    // member.
    if (p.unidade_comercial.empty()) p.unidade_comercial = "UN";
    p.ncm = LerTextoJson(objeto, "ncm");
    p.preco = LerNumeroJson(objeto, "preco");
    p.estoque = LerNumeroJson(objeto, "estoque");
    TElementoJson valor;
    const bool objetoOk = objeto.is_object();
    // membro leaves the member it found in valor, which all lookups share, so each test of valor
    // must come right after its own membro call. On an element that is no object it answers false
    // without looking.
    auto membro = [&](std::string_view nome) {
        return objetoOk && objeto.at_key(nome).get(valor) == simdjson::SUCCESS;
    };
    // Cost is taken only when the member is a number, and tem_custo records that, so a cost of 0
    // stays distinct from no cost. "custo":"1" leaves both at their defaults.
    if (membro("custo") && EhNumeroJson(valor)) {
        p.custo = NumeroJson(valor);
        p.tem_custo = true;
    }
    p.vendido_por_peso = LerLogicoJson(objeto, "vendido_por_peso");
    p.enviar_balanca = LerLogicoJson(objeto, "enviar_balanca");
    p.aguardando_aprovacao = LerLogicoJson(objeto, "aguardando_aprovacao");
    // The integer LerInteiroJson gives is narrowed to int32_t.
    p.validade_dias = static_cast<int32_t>(LerInteiroJson(objeto, "validade_dias"));
    // Three outcomes: no member gives "?", a text goes through CortarUtf8 with a limit of 10, and
    // any other type, such as 5 or null, gives an empty text.
    if (!membro("validade"))
        p.validade = "?";
    else if (valor.is_string())
        p.validade = CortarUtf8(TextoJson(valor), 10);
    else
        p.validade.clear();
    // Three outcomes again: missing gives -1, a number is kept, and any other type gives 0. So
    // "preco_original":"x" reads as 0, not -1.
    if (!membro("preco_original"))
        p.preco_original = -1;
    else if (EhNumeroJson(valor))
        p.preco_original = NumeroJson(valor);
    else
        p.preco_original = 0;
    // Both flags use the three-state reader, so absence (-1) stays apart from false (0).
    p.preco_no_caixa = TriEstadoReferencia(objeto, "preco_no_caixa");
    p.visivel_catalogo = TriEstadoReferencia(objeto, "visivel_catalogo");
    return p;
}

// Reads a customer the same way, member by member from the whole tree. Only ativo gets an explicit
// fallback, true, passed to LerLogicoJson.
TCli ClienteReferencia(const TElementoJson& o) {
    TCli c;
    c.id = LerTextoJson(o, "id");
    c.nome = LerTextoJson(o, "nome");
    c.nome_fantasia = LerTextoJson(o, "nome_fantasia");
    c.contato = LerTextoJson(o, "contato");
    c.email = LerTextoJson(o, "email");
    c.cpf_cnpj = LerTextoJson(o, "cpf_cnpj");
    c.inscricao_estadual = LerTextoJson(o, "inscricao_estadual");
    c.cep = LerTextoJson(o, "cep");
    c.logradouro = LerTextoJson(o, "logradouro");
    c.numero = LerTextoJson(o, "numero");
    c.complemento = LerTextoJson(o, "complemento");
    c.bairro = LerTextoJson(o, "bairro");
    c.cidade = LerTextoJson(o, "cidade");
    c.uf = LerTextoJson(o, "uf");
    c.limite_credito = LerNumeroJson(o, "limite_credito");
    c.credito_usado = LerNumeroJson(o, "credito_usado");
    c.ativo = LerLogicoJson(o, "ativo", true);
    c.criado_em = LerTextoJson(o, "criado_em");
    return c;
}

// Every field of a product, numbers exactly (the copy format rounds them).
std::string Campos(const TProd& p) {
    // The JSON text rounds numbers, so the four doubles are appended in %a hexadecimal form, which
    // prints every bit of the value, and the flags and counts are appended as integers. Two
    // products compare equal only when every one of these fields does.
    char numeros[160];
    std::snprintf(numeros, sizeof numeros, "|%a|%a|%a|%a|%d|%d|%d|%d", p.preco, p.custo, p.estoque,
                  p.preco_original, p.tem_custo, p.validade_dias, p.preco_no_caixa,
                  p.visivel_catalogo);
    // One string per record lets a vector comparison report the first differing record with all
    // its fields.
    return ProdutoParaJson(p) + numeros;
}
std::string Campos(const TCli& c) {
    char numeros[64];
    // A customer has only two doubles, the credit amounts, so only they are appended exactly.
    std::snprintf(numeros, sizeof numeros, "|%a|%a", c.limite_credito, c.credito_usado);
    return ClienteParaJson(c) + numeros;
}

// What the whole-document reading made of a copy: false when it is no JSON array.
template <class TRegistro, class F>
bool LerReferencia(const std::string& texto, F&& ler, std::vector<std::string>& campos) {
    // Cleared first, so a false return leaves campos empty, which is also what the loader's list
    // must hold after it refuses the same text.
    campos.clear();
    TDocumentoJson doc;
    TListaElementosJson lista;
    // Fails when the text does not parse, when its root is not an array, or when the array cannot
    // be taken.
    if (!doc.Analisar(texto) || !doc.EhLista() ||
        doc.Raiz().get_array().get(lista) != simdjson::SUCCESS)
        return false;
    // Elements that are no object are skipped, so the result holds objects only, in document
    // order. TRegistro picks the Campos overload that matches what ler returns.
    for (TElementoJson el : lista)
        if (el.is_object()) campos.push_back(Campos(TRegistro(ler(el))));
    return true;
}

// ----- generated products

std::string ProdutosGerados(size_t quantidade) {
    // Names with accented letters and upper case, so the search texts built from them meet letters
    // past ASCII.
    static const char* const kNomes[] = {"Feijão Preto", "Arroz Tipo 1", "Açúcar Cristal",
                                         "Café Pilão",   "Pão Francês",  "Macarrão Renata",
                                         "ÓLEO SOYA",    "Água Mineral", "Leite Integral"};
    std::string texto = "[";
    for (size_t i = 0; i < quantidade; ++i) {
        TProd p;
        p.id = "id-" + std::to_string(i);
        // The name cycles through the nine bases with a weight suffix. For i=42 the base index is
        // 42%9=6 and the suffix is 42%97=42, giving "ÓLEO SOYA 42g".
        p.nome = std::string(kNomes[i % std::size(kNomes)]) + " " + std::to_string(i % 97) + "g";
        // Four records in five get a 13-digit code. i*7919 % 999999999 is computed before the
        // addition, so i=1 gives "789" + "1000007919" = "7891000007919". Every fifth record gets
        // the short code i%1000, so record 0 gets "0" and record 5 gets "5".
        p.codigo = i % 5 ? "789" + std::to_string(1000000000 + i * 7919 % 999999999)
                         : std::to_string(i % 1000);
        // Prices repeat every 1000 records and are sevenths with long decimal expansions, such as
        // i=1 giving 0.142857..., so they exercise the rounding in the written copy.
        p.preco = static_cast<double>(i % 1000) / 7;
        // Every third record has a cost of half its price. Every seventh record, record 0 among
        // them, awaits approval.
        p.tem_custo = i % 3 == 0;
        p.custo = p.tem_custo ? p.preco / 2 : 0;
        p.aguardando_aprovacao = i % 7 == 0;
        // Every fourth record gets a date made of "2027-01-0" plus 1 + i%9, always a single digit
        // from 1 to 9, so i=4 gives "2027-01-05". The others keep "?".
        p.validade = i % 4 ? "?" : "2027-01-0" + std::to_string(1 + i % 9);
        // A comma goes before every record but the first, so the array has no trailing comma.
        if (i) texto += ',';
        EscreverProdutoJson(p, texto);
    }
    return texto + "]";
}

// Products whose names hold runs of backslashes and quotes of every length up to 70, each
// run starting at another offset in the 64-byte blocks the scan reads; quebrar takes one
// backslash out of the longest run, so that a quote it escaped closes its text early.
std::string ProdutosComBarras(bool quebrar) {
    std::string texto = "[";
    for (size_t i = 0; i < 140; ++i) {
        TProd p;
        // Id lengths 0 to 63 shift where each later name falls within a 64-byte block.
        p.id = std::string(i % 64, 'x');
        // Each name is "n", then i%71 backslashes, then a quote for odd i, then "m", so run
        // lengths cover 0 to 70.
        p.nome = "n" + std::string(i % 71, '\\') + (i % 2 ? "\"" : "") + "m";
        if (i) texto += ',';
        EscreverProdutoJson(p, texto);
    }
    texto += ']';
    // find locates the first run of 140 backslashes in the written copy and erase removes one of
    // them, changing what that run escapes. The tests only require the reference and the loader to
    // agree on the result.
    if (quebrar) texto.erase(texto.find(std::string(140, '\\')), 1);
    return texto;
}

// Each test starts signed in to a test session, with both stores empty and demo mode off. TearDown
// calls EncerrarFila before emptying the stores and before the base teardown.
class CadastroEmEscala : public TTesteBackend {
protected:
    void SetUp() override {
        TTesteBackend::SetUp();
        EntrarSessaoTeste({.Renovacao = std::nullopt});
        CadastroProdutos().Limpar();
        CadastroClientes().Limpar();
        DefinirModoDemo(false);
    }
    void TearDown() override {
        EncerrarFila();
        CadastroProdutos().Limpar();
        CadastroClientes().Limpar();
        TTesteBackend::TearDown();
    }
};

// A record every member of which is given, to be changed into tricky forms.
const std::string kProdutoCompleto =
    R"({"id":"p1","codigo":"7891000100103","nome":"Feijão \"Preto\" \\ 1kg","categoria_id":"c1",)"
    R"("preco":8.99,"custo":4.5,"estoque":12,"unidade_comercial":"KG","ncm":"07133319",)"
    R"("vendido_por_peso":true,"enviar_balanca":true,"validade_dias":30,)"
    R"("aguardando_aprovacao":true,"validade":"2027-03-01T00:00:00","preco_no_caixa":false,)"
    R"("preco_original":9.99,"visivel_catalogo":true})";

TEST_F(CadastroEmEscala, TheBatchedLoaderReadsWhatTheWholeDocumentHolds) {
    struct TCaso {
        const char* Nome;
        std::string Texto;
    };
    // Builds 1100 nested arrays as the value of a member nobody reads, past the depth the parser
    // takes. The 500-level variant below stays within that depth, so the two cases sit on either
    // side of the limit.
    std::string profundo = "[{\"id\":\"a\",\"x\":";
    for (int i = 0; i < 1100; ++i)
        profundo += '[';
    for (int i = 0; i < 1100; ++i)
        profundo += ']';
    profundo += "}]";
    std::string raso = "[{\"id\":\"a\",\"x\":";
    for (int i = 0; i < 500; ++i)
        raso += '[';
    for (int i = 0; i < 500; ++i)
        raso += ']';
    raso += "}]";
    const std::string muitos = ProdutosGerados(6000);
    std::string muitosQuebrado = muitos;
    // One byte is inserted just before the middle of the many-records text. Whether that breaks it
    // is left to the reference parse, as for every case here.
    muitosQuebrado.insert(muitosQuebrado.size() / 2 - 1, "x");
    std::string muitosComNulo = muitos;
    // ",null,7" goes right before the last comma, so a null and a number sit between the last two
    // records. Both readers must skip them while keeping every object in order.
    muitosComNulo.insert(muitosComNulo.rfind(','), ",null,7");
    // No case states whether it should load. The reference parse decides that, and the loader must
    // agree with it on the outcome and on every record.
    const std::vector<TCaso> casos = {
        {"empty array", "[]"},
        {"empty array with blanks", " \t\r\n[ \n ]\r\n"},
        {"a whole record", "[" + kProdutoCompleto + "]"},
        {"blanks around everything", "\n[ " + kProdutoCompleto + " ,\r\n\t{\"id\":\"b\"}  ]  "},
        {"repeated members: the first counts",
         R"([{"id":"a","nome":"Um","nome":"Dois","preco":1,"preco":2,"custo":null,"custo":3}])"},
        {"members of the wrong type",
         R"([{"id":5,"nome":null,"preco":"3.5","custo":"1","estoque":true,"validade":5,)"
         R"("preco_no_caixa":1,"validade_dias":2.5,"preco_original":"x","visivel_catalogo":null,)"
         R"("vendido_por_peso":"true","unidade_comercial":7}])"},
        {"whole numbers rounded to even", R"([{"validade_dias":3.5},{"validade_dias":-2.5}])"},
        {"escaped names and texts",
         R"([{"i\u0064":"a","n\u006fme":"caf\u00e9 \"x\" \/ \\","codigo":"\u0000z"}])"},
        {"brackets and commas inside texts", R"([{"id":"[{,]}","nome":"]},{[","codigo":"\\"}])"},
        {"elements that are no object", R"([1,"x",null,[],{"id":"a"},true,{"id":"b"},[{}]])"},
        {"nested members nobody reads",
         R"([{"id":"a","extra":{"x":[1,2,{"y":"]"}],"z":{}},"nome":"N"}])"},
        {"a nesting the parser takes", raso},
        {"many records in many batches", muitos},
        {"many records, some no object", muitosComNulo},
        {"runs of backslashes across the scanned blocks", ProdutosComBarras(false)},
        {"an odd run of backslashes escaping a closing quote", ProdutosComBarras(true)},
        {"a nesting too deep", profundo},
        {"many records, one broken", muitosQuebrado},
        {"not closed", "[{\"id\":\"a\"}"},
        {"a text not closed", "[{\"id\":\"a]"},
        {"an escaped quote and no end", R"(["a\"])"},
        {"a backslash at the end", "[\"a\\"},
        {"an opening bracket only", "["},
        {"mismatched brackets", R"([{"a":1]}])"},
        {"a closing brace too many", "[{}}]"},
        {"a closing bracket too many", "[{}]]"},
        {"a comma at the end", R"([{"id":"a"},])"},
        {"a comma at the start", "[,{}]"},
        {"two commas", "[{},,{}]"},
        {"no comma", "[{} {}]"},
        {"something after the array", "[{}] x"},
        {"a null byte after the array", std::string("[{}]\0", 5)},
        {"an object, not an array", R"({"id":"a"})"},
        {"a text, not an array", R"("[]")"},
        {"a byte order mark", "\xEF\xBB\xBF[]"},
        {"a form feed is no blank", "[{}]\f"},
        {"broken UTF-8 in a text", "[{\"id\":\"\xFF\"}]"},
        {"a control character in a text", "[{\"id\":\"a\x01\"}]"},
        {"a number with a leading zero", "[{\"preco\":01}]"},
        {"a number too large", "[{\"preco\":1e999}]"},
        {"a misspelt literal", "[{\"vendido_por_peso\":tru}]"},
        {"a bare word as element", "[abc]"},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.Nome);
        std::vector<std::string> esperado;
        // The reference reads the same text first, before it is written as the local copy.
        const bool valido = LerReferencia<TProd>(caso.Texto, ProdutoReferencia, esperado);
        ASSERT_TRUE(GravarArquivoAtomico(CaminhoProdutosLocal(), caso.Texto));
        TCadastroProdutos& loja = CadastroProdutos();
        // The store is emptied before each load so records from the previous case cannot pass for
        // this one's.
        loja.Limpar();
        // CarregarLocal must return true exactly when the reference found a JSON array.
        EXPECT_EQ(loja.CarregarLocal(), valido);
        std::vector<std::string> lido;
        for (const TProd& p : loja.Registros())
            lido.push_back(Campos(p));
        // Records are compared in order, with every field included through Campos.
        EXPECT_EQ(lido, esperado);
        // After a good load the search index holds one text per record, in record order. Each text
        // equals TextoBuscaProduto of its record, and its Letras equal LetrasBusca of the text.
        if (valido) {
            EXPECT_EQ(loja.ErroLeitura(), "");
            ASSERT_EQ(loja.Indice().size(), loja.Registros().size());
            for (size_t i = 0; i < loja.Registros().size(); ++i) {
                EXPECT_EQ(loja.Indice()[i], TextoBuscaProduto(loja.Registros()[i])) << i;
                EXPECT_EQ(loja.Indice().Letras(i), LetrasBusca(loja.Indice()[i])) << i;
            }
        } else {
            // A refused copy leaves an error naming the file as damaged ("está danificada"). Since
            // the store was emptied just before, nothing is left in memory.
            EXPECT_NE(loja.ErroLeitura().find("está danificada"), std::string::npos);
            EXPECT_FALSE(loja.NaMemoria());
        }
    }
}

// The scan reads a file in pieces: however the text is cut, it finds the same batches (or
// refuses it the same way), and the batches parsed give what the whole document holds.
TEST(SeparadorLista, FindsTheSameBatchesWhereverThePiecesEnd) {
    // A 300-byte text spans several 64-byte blocks. Together with the scalar 7, the nested [1,[2]]
    // and the text "]," that holds a bracket and a comma, the array has four elements, one of them
    // an object.
    std::string comTextoLongo = "[{\"id\":\"a\",\"nome\":\"" + std::string(300, 'z') + "\"}, 7 ,";
    comTextoLongo += "[1,[2]], \"],\" ]";
    const std::vector<std::pair<const char*, std::string>> casos = {
        {"blanks only", "   \n  "},
        {"empty array after many blanks",
         std::string(200, ' ') + "[" + std::string(130, ' ') + "]"},
        {"scalars and nested arrays", comTextoLongo},
        {"backslashes across blocks", ProdutosComBarras(false)},
        {"a text closed early", ProdutosComBarras(true)},
        {"many records", ProdutosGerados(3000)},
        {"blanks after the array", "[1,2]" + std::string(150, ' ')},
        {"a word after the array", "[1,2]" + std::string(150, ' ') + "x"},
        {"a brace closing the array", "[{}" + std::string(100, ' ') + "}"},
        {"a text that never ends", "[\"" + std::string(200, 'a')},
    };
    for (const auto& [nome, texto] : casos) {
        SCOPED_TRACE(nome);
        std::vector<cadastro::TLoteJson> inteiro;
        size_t elementos = 0;
        // A piece 64 bytes larger than the whole text makes this the single-piece split the other
        // sizes are held against.
        const bool aceito =
            cadastro::SepararElementosLista(texto, inteiro, elementos, texto.size() + 64);
        // Each piece size cuts the text at different offsets. Every cut must give the same
        // verdict, the same element count and the same batches, field by field.
        for (const size_t pedaco : {64, 128, 192, 4096}) {
            SCOPED_TRACE(pedaco);
            std::vector<cadastro::TLoteJson> lotes;
            size_t quantos = 0;
            ASSERT_EQ(cadastro::SepararElementosLista(texto, lotes, quantos, pedaco), aceito);
            EXPECT_EQ(quantos, elementos);
            ASSERT_EQ(lotes.size(), inteiro.size());
            for (size_t k = 0; k < lotes.size(); ++k) {
                EXPECT_EQ(lotes[k].Primeiro, inteiro[k].Primeiro);
                EXPECT_EQ(lotes[k].Inicio, inteiro[k].Inicio);
                EXPECT_EQ(lotes[k].Fim, inteiro[k].Fim);
                EXPECT_EQ(lotes[k].Quantidade, inteiro[k].Quantidade);
            }
        }
        std::vector<std::string> esperado;
        const bool valido = LerReferencia<TProd>(texto, ProdutoReferencia, esperado);
        // A text the scan refuses must also fail the whole-document parse, and then nothing is
        // left to read.
        if (!aceito) {
            EXPECT_FALSE(valido);
            continue;
        }
        // Results are stored by element index, so the order in which batches are read does not
        // matter. objeto marks which elements are objects, so the compaction below drops the
        // others, as the reference does.
        std::vector<std::string> lido(elementos);
        std::vector<char> objeto(elementos, 0);
        const bool leu =
            cadastro::LerElementosEmLotes(texto, inteiro, [&](size_t i, const TElementoJson& el) {
                if (!el.is_object()) return;
                lido[i] = Campos(ProdutoReferencia(el));
                objeto[i] = 1;
            });
        // The batched read must fail exactly when the whole parse fails, even for texts the scan
        // accepted.
        EXPECT_EQ(leu, valido);
        if (!leu) continue;
        std::vector<std::string> objetos;
        for (size_t i = 0; i < elementos; ++i)
            if (objeto[i]) objetos.push_back(lido[i]);
        EXPECT_EQ(objetos, esperado);
    }
}

TEST_F(CadastroEmEscala, CustomersReadTheSameAsWell) {
    const std::string completo =
        R"({"id":"c1","nome":"José","nome_fantasia":"Zé Bar","contato":"11999","email":"a@b",)"
        R"("cpf_cnpj":"123","inscricao_estadual":"ie","cep":"01001000","logradouro":"Rua",)"
        R"("numero":"1","complemento":"c","bairro":"b","cidade":"São Paulo","uf":"SP",)"
        R"("limite_credito":100.5,"credito_usado":3,"ativo":false,"criado_em":"2026-01-01"})";
    // The cases are a full customer; repeated and wrongly typed members next to a non-object
    // element; members of the wrong type including a negative zero; and a trailing comma.
    const std::vector<std::string> casos = {
        "[" + completo + "]",
        R"([{"id":"a","ativo":null,"nome":"x","nome":"y","limite_credito":"5"},7,{"id":"b"}])",
        R"([{"criado_em":1,"uf":["SP"],"ativo":"false","credito_usado":-0.0}])",
        "[" + completo + ",]",
    };
    for (const std::string& texto : casos) {
        SCOPED_TRACE(texto);
        std::vector<std::string> esperado;
        const bool valido = LerReferencia<TCli>(texto, ClienteReferencia, esperado);
        ASSERT_TRUE(GravarArquivoAtomico(CadastroClientes().CaminhoLocal(), texto));
        // The customer store is emptied before each load, as the product store is in the test
        // above.
        CadastroClientes().Limpar();
        EXPECT_EQ(CadastroClientes().CarregarLocal(), valido);
        std::vector<std::string> lido;
        for (const TCli& c : CadastroClientes().Registros())
            lido.push_back(Campos(c));
        EXPECT_EQ(lido, esperado);
    }
}

// Appending to a text that already holds something must leave that prefix intact and add exactly
// what joining the values gives. That includes a UTF-8 sequence split across two values and
// invalid bytes.
TEST(TextoBuscaEmEscala, AppendingGivesTheJoinedText) {
    const std::vector<std::vector<std::string>> casos = {
        {"Feijão Preto", "7891000100103"},
        {"  AÇÚCAR  ", ""},
        {"", "  ", "x"},
        {"\t", " "},
        {"a  b", "  c  "},
        {"fim em \xC3", "\xA9 início"},
        {"\xC3", "\xC3\xA7"},
        {"ÀÉÎÕÜÇÑ àéîõüçñ", "\x7F\xFF\x01z"},
        {"Ω símbolo", "ß", "日本"},
        {},
    };
    for (const auto& valores : casos) {
        std::string saida = "antes\n";
        // Every case holds 0, 2 or 3 values. The default branch reads three, so a case of one
        // value would read past its end and a case of four would lose values.
        switch (valores.size()) {
            case 0:
                AcrescentarTextoBusca(saida, {});
                break;
            case 2:
                AcrescentarTextoBusca(saida, {valores[0], valores[1]});
                break;
            default:
                AcrescentarTextoBusca(saida, {valores[0], valores[1], valores[2]});
        }
        EXPECT_EQ(saida, "antes\n" + JuntarTextoBusca(valores))
            << ::testing::PrintToString(valores);
    }
}

TEST(NumeroJsonEmEscala, WholeNumbersAreWrittenAsThePatternWritesThem) {
    for (const double valor :
         {0.0, -0.0, 1.0, -1.0, 7.0, 500.0, -12345.0, 4294967296.0, 999999999999999.0,
          -999999999999999.0, 0.5, -0.5, 2.00004, 2.00005, 1e-9, 123456789012.5}) {
        SCOPED_TRACE(valor);
        // Both formatters must write the same text, including for -0.0, 2^32 and 15-digit whole
        // numbers. The few fractions here are taken up at scale by the next test.
        EXPECT_EQ(FormatarNumeroJson(valor), FormatarNumero(valor, "0.####", FormatoPonto));
    }
}

// Fractions too, also those that lie near the grid of four decimals or half way between two
// of its points, and large ones (the copy writes prices, costs and stock this way).
TEST(NumeroJsonEmEscala, FractionsAreWrittenAsThePatternWritesThem) {
    // The values sit on the four-decimal grid, half-way between its points (0.00005 lies midway
    // between 0 and 0.0001), just off it by 1e-8 or less, or past seven integer digits.
    std::vector<double> valores = {0.1,
                                   -0.1,
                                   8.99,
                                   0.0001,
                                   0.00005,
                                   0.00015,
                                   1.00005,
                                   2.00004,
                                   2.00005,
                                   9999999.9999,
                                   9999999.99995,
                                   10000000.5,
                                   1234567.0001,
                                   0.30000000000000004,
                                   8.99 + 1e-10,
                                   8.99 + 1e-8,
                                   8.99 - 1e-10,
                                   3.00000000001,
                                   -3.00000000001,
                                   1e-9,
                                   -1e-12,
                                   123456789.123};
    // A fixed seed makes the 40000 generated values the same on every run.
    std::mt19937 gerador(11);
    for (int i = 0; i < 20000; ++i) {
        // An integer below 1e8 is divided by 10 to a power from 1 to 6. 12345678 over 1e4 gives
        // 1234.5678, and over 1e6 gives 12.345678, two digits more than the pattern keeps.
        const double inteiro = static_cast<double>(gerador() % 100000000);
        const double divisor = std::pow(10.0, 1 + static_cast<int>(gerador() % 6));
        const double v = inteiro / divisor;
        valores.push_back(i % 2 ? v : -v);
        // The second value adds 0, 1e-9 or 2e-9, nudging it just off a decimal point such as
        // 1234.5678.
        valores.push_back(v + static_cast<double>(gerador() % 3) * 1e-9);
    }
    for (const double valor : valores) {
        // Whole values are left to the test above.
        if (valor == std::trunc(valor)) continue;
        SCOPED_TRACE(::testing::PrintToString(valor));
        // ASSERT stops at the first value the two formatters write differently.
        ASSERT_EQ(FormatarNumeroJson(valor), FormatarNumero(valor, "0.####", FormatoPonto));
    }
}

TEST(IndiceBusca, EditsKeepEveryTextInItsPlace) {
    TIndiceBusca indice;
    std::vector<std::string> modelo;
    // Every insertion goes both to the index and to a plain vector, which is the model the index
    // must equal after each step.
    auto acrescentar = [&](const std::string& t) {
        indice.Acrescentar(t);
        modelo.push_back(t);
    };
    for (const char* t : {"arroz", "", "feijao preto", "cafe", "x"})
        acrescentar(t);
    EXPECT_EQ(indice, modelo);
    struct TPasso {
        char Acao;  // 't' replace, 'a' remove
        size_t Posicao;
        std::string Texto;
    };
    // Traced on the model, the three replacements leave arroz, "agora com texto", "f", cafe, "".
    // Removing positions 0 and then 3 leaves "agora com texto", "f", cafe. Replacing position 0
    // and removing position 1 ends at "igual", cafe.
    const TPasso passos[] = {
        {'t', 1, "agora com texto"}, {'t', 2, "f"}, {'t', 4, ""}, {'a', 0, {}}, {'a', 3, {}},
        {'t', 0, "igual"},           {'a', 1, {}}};
    for (const TPasso& passo : passos) {
        if (passo.Acao == 't') {
            indice.Trocar(passo.Posicao, passo.Texto);
            modelo[passo.Posicao] = passo.Texto;
        } else {
            indice.Apagar(passo.Posicao);
            modelo.erase(modelo.begin() + static_cast<std::ptrdiff_t>(passo.Posicao));
        }
        EXPECT_EQ(indice, modelo);
        // After every edit each text must keep its letters, its start must map back to its own
        // position, and the byte just before the next start must be the newline that ends it. For
        // the last text, that next start is Inicio(size()).
        for (size_t i = 0; i < modelo.size(); ++i) {
            EXPECT_EQ(indice.Letras(i), LetrasBusca(modelo[i]));
            EXPECT_EQ(indice.RegistroEm(indice.Inicio(i)), i);
            EXPECT_EQ(indice.Buffer()[indice.Inicio(i + 1) - 1], '\n');
        }
    }
    // Limpar leaves the index empty.
    indice.Limpar();
    EXPECT_TRUE(indice.empty());
}

// A fill writes each record's text in its place, whether one thread or several write them,
// also into an index a larger or a smaller fill used before; a writer that does not give the
// same text twice is refused and leaves the index empty, and the next fill is whole again.
TEST(IndiceBusca, AFillPutsEveryTextInItsPlaceInAnIndexUsedBefore) {
    // The length i*7919 % 113 runs from 0 to 112, so i=1 gives 7919 % 113 = 9 letters 'b'. Every
    // fifth text also ends with " pão".
    auto texto = [](size_t i) {
        // Lengths from none to past a hundred, some with letters past ASCII.
        std::string t(i * 7919 % 113, static_cast<char>('a' + i % 26));
        if (i % 5 == 0) t += " pão";
        return t;
    };
    TIndiceBusca indice;
    // The counts grow and shrink, with 40 coming after 16391 and 5 after 32769, so several fills
    // land in an index a larger fill used before.
    for (const size_t quantidade : {size_t{0}, size_t{1}, size_t{3}, size_t{2 * 8192 + 7},
                                    size_t{40}, size_t{4 * 8192 + 1}, size_t{5}}) {
        SCOPED_TRACE(quantidade);
        // Esvaziar runs before each fill, and the checks below then show that nothing from an
        // earlier, larger fill survives.
        indice.Esvaziar();
        indice_busca::Montar(indice, quantidade,
                             [&texto](size_t i, std::string& saida) { saida += texto(i); });
        ASSERT_EQ(indice.size(), quantidade);
        for (size_t i = 0; i < quantidade; ++i) {
            ASSERT_EQ(indice[i], texto(i)) << i;
            ASSERT_EQ(indice.Letras(i), LetrasBusca(texto(i))) << i;
            ASSERT_EQ(indice.Buffer()[indice.Inicio(i + 1) - 1], '\n') << i;
        }
        // The buffer must end where the last text's newline ends, with no bytes left over from an
        // earlier fill. An empty fill leaves it empty.
        ASSERT_EQ(indice.Buffer().size(), quantidade ? indice.Inicio(quantidade) : 0u);
    }
    // The counter is atomic because the writer may be called on several threads.
    std::atomic<int> vezes{0};
    indice.Esvaziar();
    EXPECT_THROW(indice_busca::Montar(indice, 3 * 8192,
                                      [&vezes](size_t i, std::string& saida) {
                                          // && binds before ?:, so the first call for 9000 sees
                                          // vezes++ give 0 and writes "um", while any later call
                                          // for 9000 writes "outro". Montar must notice that the
                                          // second text differs and throw std::logic_error.
                                          saida += i == 9000 && vezes++ ? "outro" : "um";
                                      }),
                 std::logic_error);
    // After the throw, both the index and its buffer are empty.
    EXPECT_TRUE(indice.empty());
    EXPECT_TRUE(indice.Buffer().empty());
    // A small fill right after the failed one must come out whole.
    indice_busca::Montar(indice, 2, [](size_t i, std::string& saida) { saida += i ? "b" : "a"; });
    EXPECT_EQ(indice, (std::vector<std::string>{"a", "b"}));
}

// A buffer sized to whole large pages holds what was asked for, and its request (with the
// allocator's header) fills whole large pages; a small one is left as asked.
TEST(PaginasGrandes, ABufferHoldsWhatWasAskedForInWholeLargePages) {
    // 2u << 20 is 2 MiB, 2097152 bytes.
    constexpr size_t kGrande = 2u << 20;
    for (const auto& [n, tamanho] : std::vector<std::pair<size_t, size_t>>{{1000, 1},
                                                                           {kGrande, 1},
                                                                           {100000, 112},
                                                                           {4 * kGrande - 32, 1},
                                                                           {4 * kGrande - 31, 1},
                                                                           {37449, 112},
                                                                           {123457, 48},
                                                                           {5, 4000}}) {
        SCOPED_TRACE(::testing::PrintToString(std::make_pair(n, tamanho)));
        const size_t capacidade = cadastro::CapacidadeEmPaginasGrandes(n, tamanho);
        EXPECT_GE(capacidade, n);
        // Below two large pages, 4 MiB in all, the capacity is exactly what was asked, both for
        // 1000 bytes and for one 2 MiB page.
        if (n * tamanho < 2 * kGrande) {
            EXPECT_EQ(capacidade, n);
        } else {
            // paginas is the number of large pages that the request plus its 32-byte header fills.
            // The capacity must fit in them, while one element more would not. With size 1, n =
            // 4*kGrande - 32 fills exactly four pages, so n itself passes. n = 4*kGrande - 31
            // needs a fifth page, so its capacity is at least 5*kGrande - 32 = 10485728.
            const size_t paginas = (capacidade * tamanho + 32 + kGrande - 1) / kGrande;
            EXPECT_LE(capacidade * tamanho + 32, paginas * kGrande);
            EXPECT_GT(capacidade * tamanho + 32 + tamanho, paginas * kGrande);
        }
    }
}

// A number looked for where most texts hold it inside longer runs of digits (a code's first
// digits) is found only where a word starts with it, whatever stands around the runs the
// search skipped.
TEST(IndiceBusca, ANumberIsFoundWhereAWordStartsWithItPastTheRunsItSkips) {
    // In these texts 789 stands inside longer digit runs, after letters, after a zero, before a
    // hyphen, or as a whole word.
    const std::vector<std::string> textos = {"x 7897897",
                                             "cafe 1789 789",
                                             "a789b 789",
                                             "7789",
                                             "789",
                                             "0789 pao",
                                             "pao 789-1",
                                             "789789 x 789",
                                             "17891 789",
                                             "789a",
                                             "12 3 4 5789",
                                             "7890 789789",
                                             "",
                                             "78",
                                             "9 789",
                                             "leite 78978",
                                             "x789 7 89"};
    TIndiceBusca indice;
    for (const std::string& t : textos)
        indice.Acrescentar(t);
    for (const char* consulta : {"789", "78", "9", "7", "0789", "89"}) {
        SCOPED_TRACE(consulta);
        // The expected answer uses the same two passes as the search: plain matches, or forgiving
        // matches only when no text matched plainly.
        const TConsultaBusca preparada(consulta);
        std::vector<size_t> esperado;
        for (size_t i = 0; i < textos.size(); ++i)
            if (preparada.Casa(indice[i])) esperado.push_back(i);
        if (esperado.empty())
            for (size_t i = 0; i < textos.size(); ++i)
                if (preparada.CasaAproximada(indice[i])) esperado.push_back(i);
        // Each query must find something, so an empty answer cannot pass unnoticed.
        EXPECT_FALSE(esperado.empty());
        // Accepting every record takes the filter out, so only the skipping of digit runs is put
        // to the test.
        EXPECT_EQ(BuscarNoIndice(indice, consulta, [](size_t) { return true; }), esperado);
    }
}

// The search as a plain loop over the records: the plain match, and the forgiving one over
// every record when that found nothing.
template <class F>
std::vector<size_t> BuscaEmDuasPassadas(const TProds& registros, const TIndiceBusca& indice,
                                        std::string_view consulta, F&& aceitar) {
    // The query is trimmed before it is prepared, and an empty trimmed query lets every accepted
    // record through.
    const std::string_view q = Aparar(consulta);
    const TConsultaBusca preparada(q);
    std::vector<size_t> achados;
    for (size_t i = 0; i < registros.size(); ++i)
        if (aceitar(registros[i]) && (q.empty() || preparada.Casa(indice[i]))) achados.push_back(i);
    // The forgiving pass runs over every record only when the plain pass found none. Its matches
    // also come in record order.
    if (achados.empty() && !q.empty())
        for (size_t i = 0; i < registros.size(); ++i)
            if (aceitar(registros[i]) && preparada.CasaAproximada(indice[i])) achados.push_back(i);
    return achados;
}

TEST_F(CadastroEmEscala, TheSplitSearchAnswersInTheSerialOrder) {
    // 40000 generated records are loaded from the local copy.
    ASSERT_TRUE(GravarArquivoAtomico(CaminhoProdutosLocal(), ProdutosGerados(40000)));
    TCadastroProdutos& loja = CadastroProdutos();
    ASSERT_TRUE(loja.CarregarLocal());
    const TProds& registros = loja.Registros();
    const TIndiceBusca& indice = loja.Indice();
    // Record 1 carries the 13-digit code "7891000007919", worked out as in ProdutosGerados.
    const std::string codigoLongo = registros[1].codigo;
    struct TCaso {
        std::string Consulta;
        bool SoAguardando;
    };
    // The queries are empty or punctuation only; whole, zero-padded and partial codes; numbers
    // with and without units; accented and upper-case names; misspellings such as "arorz"; and
    // texts nothing matches.
    const std::vector<TCaso> casos = {
        {"", false},
        {"", true},
        {"--", false},
        {codigoLongo, false},
        {"000" + codigoLongo, false},
        {codigoLongo.substr(0, 5), false},
        {"42", false},
        {"42g", false},
        {"feijão", false},
        {"FEIJAO preto", true},
        {"açúcar 5", false},
        {"óleo", false},
        {"arorz", false},
        {"feijao preot", false},
        {"macarao renata", true},
        {"cristl acucar", false},
        {"zzzz", false},
        {"arroz qzx", false},
        {"qzxwv", false},
    };
    // When the plain pass finds anything, every result matches plainly. So a first result that
    // does not match plainly shows that the forgiving pass produced the answer.
    bool aproximadaAchou = false;
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.Consulta);
        auto aceitar = [&caso](const TProd& p) {
            return !caso.SoAguardando || p.aguardando_aprovacao;
        };
        const std::vector<size_t> esperado =
            BuscaEmDuasPassadas(registros, indice, caso.Consulta, aceitar);
        if (!esperado.empty()) {
            const TConsultaBusca preparada(Aparar(caso.Consulta));
            aproximadaAchou = aproximadaAchou || !preparada.Casa(indice[esperado[0]]);
        }
        // The store's search must return the very indices of the serial loop, in the same order.
        EXPECT_EQ(loja.BuscarIndices(caso.Consulta, aceitar), esperado);
    }
    EXPECT_TRUE(aproximadaAchou);  // the table does reach the forgiving pass
}

// A code typed digit by digit (and a name letter by letter, which does take the forgiving
// pass from its fifth letter, and short numbers with and without zeros and units) finds at
// every length what the two passes find.
TEST_F(CadastroEmEscala, EveryPrefixOfACodeOrNameFindsWhatTheTwoPassesFind) {
    ASSERT_TRUE(GravarArquivoAtomico(CaminhoProdutosLocal(), ProdutosGerados(8000)));
    TCadastroProdutos& loja = CadastroProdutos();
    ASSERT_TRUE(loja.CarregarLocal());
    const TProds& registros = loja.Registros();
    const TIndiceBusca& indice = loja.Indice();
    // Records 0 and 5 have the short codes "0" and "5", and records 1 and 2 have 13-digit codes;
    // record 2's is typed after three zeros.
    std::vector<std::string> digitados = {registros[1].codigo,
                                          "000" + registros[2].codigo,
                                          registros[0].codigo,
                                          registros[5].codigo,
                                          "7890000000000",
                                          "macarrao renata 42g",
                                          "feijao prteo",
                                          "0042",
                                          "97g",
                                          "1-5"};
    size_t casosVazios = 0, casosCheios = 0;
    // Every prefix of every text is searched, with and without the approval filter, so one
    // 13-digit code alone gives 26 searches.
    for (const std::string& texto : digitados)
        for (size_t n = 1; n <= texto.size(); ++n)
            for (const bool soAguardando : {false, true}) {
                const std::string consulta = texto.substr(0, n);
                SCOPED_TRACE(consulta + (soAguardando ? " (pra aprovar)" : ""));
                auto aceitar = [soAguardando](const TProd& p) {
                    return !soAguardando || p.aguardando_aprovacao;
                };
                const std::vector<size_t> esperado =
                    BuscaEmDuasPassadas(registros, indice, consulta, aceitar);
                (esperado.empty() ? casosVazios : casosCheios)++;
                ASSERT_EQ(loja.BuscarIndices(consulta, aceitar), esperado);
            }
    // Both kinds of answer are reached: partial codes that match nothing, and matches.
    EXPECT_GT(casosVazios, 0u);
    EXPECT_GT(casosCheios, 0u);
}

// The loads after one reuse the memory of its texts: the records handed out of it (a page of
// a search, the whole list, one record) keep theirs, and each load's list reads what its file
// holds, also after a damaged file left the list as it was.
TEST_F(CadastroEmEscala, WhatALoadHandedOutKeepsItsTextsThroughTheLoadsAfterIt) {
    TCadastroProdutos& loja = CadastroProdutos();
    // Turns a list into its full field texts, so that copies taken earlier can be compared after
    // later loads.
    auto camposDe = [](const TProds& lista) {
        std::vector<std::string> campos;
        for (const TProd& p : lista)
            campos.push_back(Campos(p));
        return campos;
    };
    // A null texto means the list must be empty and not in memory. Otherwise the list must hold
    // what the reference reads from that text, with a matching index. The ASSERTs inside leave
    // only this lambda, not the test.
    auto conferirLista = [&](const std::string* texto) {
        std::vector<std::string> esperado;
        if (texto) {
            ASSERT_TRUE(LerReferencia<TProd>(*texto, ProdutoReferencia, esperado));
        }
        EXPECT_EQ(camposDe(loja.Registros()), esperado);
        EXPECT_EQ(loja.NaMemoria(), texto != nullptr);
        ASSERT_EQ(loja.Indice().size(), loja.Registros().size());
        for (size_t i = 0; i < loja.Registros().size(); ++i) {
            ASSERT_EQ(loja.Indice()[i], TextoBuscaProduto(loja.Registros()[i])) << i;
            ASSERT_EQ(loja.Indice().Letras(i), LetrasBusca(loja.Indice()[i])) << i;
        }
    };
    const std::string primeira = ProdutosGerados(20000);
    ASSERT_TRUE(GravarArquivoAtomico(CaminhoProdutosLocal(), primeira));
    ASSERT_TRUE(loja.CarregarLocal());
    TProds pagina, todos;
    bool temMais = false;
    // Takes the first page of the "feijao" results. temMais shows that the results run past one
    // page.
    loja.Paginar(loja.BuscarIndices("feijao"), 0, pagina, temMais);
    ASSERT_TRUE(temMais);
    ASSERT_TRUE(ListarProdutos(todos));
    // A copy of one record, taken by value.
    const TProd um = loja.Registros()[123];
    const std::vector<std::string> camposPagina = camposDe(pagina), camposTodos = camposDe(todos);
    const std::string camposUm = Campos(um);

    // Other texts of the same sizes, so that they land where the first load's stood.
    std::string outra = primeira;
    // Each occurrence is replaced by as many 'Q' bytes as it has, so record lengths stay the same.
    // "Feijão", seven bytes with its two-byte ã, becomes seven Qs. The next find starts at the
    // replacement, which no longer matches.
    for (const std::string_view de : {"Feijão", "Arroz", "Café", "id-"}) {
        const std::string para(de.size(), 'Q');
        for (size_t pos = outra.find(de); pos != std::string::npos; pos = outra.find(de, pos))
            outra.replace(pos, de.size(), para);
    }
    struct TPasso {
        const std::string* Texto;
        // An emptied list (its memory and its arena free), or a load over the list in place.
        bool Limpar;
    };
    // The first half of outra, cut midway, which the steps expect to be refused.
    const std::string danificada = outra.substr(0, outra.size() / 2);
    // Fewer records, then more: a load that needs more room than the last list had.
    const std::string menor = ProdutosGerados(300), maior = ProdutosGerados(23000);
    // atual follows the last text loaded since the store was last emptied. A refused load keeps
    // the list as it was, and a refused load right after Limpar leaves it empty.
    const std::string* atual = &primeira;
    // The steps mix loads after an emptying with loads in place, same-sized texts, refused loads
    // in either state, and a smaller list followed by a larger one.
    for (const TPasso& passo :
         {TPasso{&outra, true}, TPasso{&primeira, false}, TPasso{&outra, false},
          TPasso{&danificada, false}, TPasso{&primeira, false}, TPasso{&outra, true},
          TPasso{&danificada, true}, TPasso{&primeira, false}, TPasso{&menor, true},
          TPasso{&maior, false}, TPasso{&outra, true}}) {
        if (passo.Limpar) {
            loja.Limpar();
            atual = nullptr;
        }
        ASSERT_TRUE(GravarArquivoAtomico(CaminhoProdutosLocal(), *passo.Texto));
        const bool lida = passo.Texto != &danificada;
        EXPECT_EQ(loja.CarregarLocal(), lida);
        if (lida) atual = passo.Texto;
        conferirLista(atual);
        // Whatever the loads did, the page, the whole list and the single record taken after the
        // first load must read as they did then.
        EXPECT_EQ(camposDe(pagina), camposPagina);
        EXPECT_EQ(camposDe(todos), camposTodos);
        EXPECT_EQ(Campos(um), camposUm);
    }
    // The last step loaded outra, where every "Feijão" became Qs, so "feijao" finds nothing, not
    // even by the forgiving pass.
    EXPECT_EQ(loja.BuscarIndices("feijao").size(), 0u);
}

TEST_F(CadastroEmEscala, ABackgroundLoadEndingAfterACompanyChangeIsThrownAway) {
    // The remote list answers with three generated products.
    Api->Responder("GET", "/rest/v1/produtos", 200, ProdutosGerados(3));
    TCadastroProdutos& loja = CadastroProdutos();
    TCargaCadastro<TTracosProduto> carga(loja);
    // Iniciar starts the load, and the company changes while the load may still be running.
    ASSERT_TRUE(carga.Iniciar());
    AlterarSessao([](TSessao& s) { s.EmpresaId = "emp-2"; });
    bool ok = true, pronta = false;
    std::string erro;
    // Polls up to 2000 times, 5 ms apart (about ten seconds), until the load reports that it
    // ended.
    for (int vez = 0; vez < 2000 && !pronta; ++vez) {
        pronta = carga.Conferir(ok, erro);
        if (!pronta) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(pronta);
    // A load that ended after the change must report failure with this message and leave the store
    // empty and out of memory. Reading the local copy's path must give an empty text.
    EXPECT_FALSE(ok);
    EXPECT_EQ(erro, "A empresa mudou durante a carga. Tente de novo.");
    EXPECT_TRUE(loja.Registros().empty());
    EXPECT_FALSE(loja.NaMemoria());
    EXPECT_EQ(LerArquivoTexto(loja.CaminhoLocal()), "");
}

}  // namespace teste_ucadastrolocal
