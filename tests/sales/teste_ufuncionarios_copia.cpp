// The staff copy file read in batches on several threads gives the very records a reading of
// the whole document, member by member, gives; a text that is no JSON array is refused whole.
#include "backend_teste.h"
#include "sales/ufuncionarios.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace teste_ufuncionarios_copia {

using namespace ov;
using namespace ov::teste;

// The staff member as a reading of each member by name in a whole-document tree makes it.
TFunc FuncionarioReferencia(const TElementoJson& o) {
    // Each member is read from the whole-document tree by its name, and any field not set here
    // keeps the value a default-constructed TFunc gives it, so both readings are compared on the
    // same footing.
    TFunc f;
    f.id = LerTextoJson(o, "id");
    f.nome = LerTextoJson(o, "nome");
    f.funcao = LerTextoJson(o, "funcao");
    f.contato = LerTextoJson(o, "contato");
    f.email = LerTextoJson(o, "email");
    f.cpf_cnpj = LerTextoJson(o, "cpf_cnpj");
    f.comissao_pct = LerNumeroJson(o, "comissao_pct");
    f.limite_desconto_pct = LerNumeroJson(o, "limite_desconto_pct");
    f.meta_mensal = LerNumeroJson(o, "meta_mensal");
    f.limite_carteira = LerNumeroJson(o, "limite_carteira");
    f.carteira_usado = LerNumeroJson(o, "carteira_usado");
    // The third argument is the fallback these flag readers receive: false for
    // autoriza_cancelamento and externo, true for ativo, which the "members of the wrong type"
    // case puts to the test.
    f.autoriza_cancelamento = LerLogicoJson(o, "autoriza_cancelamento", false);
    f.externo = LerLogicoJson(o, "externo", false);
    f.ativo = LerLogicoJson(o, "ativo", true);
    // A login counts only when user_id reads as non-empty text; in the login case only "d" (with
    // "x") should come out with tem_login set.
    f.tem_login = !LerTextoJson(o, "user_id").empty();
    f.criado_em = LerTextoJson(o, "criado_em");
    return f;
}

// Every field, numbers exactly (the copy format rounds them).
std::string Campos(const TFunc& f) {
    // %a prints each double in hexadecimal, which carries every bit, so two records match only
    // when all five numbers are identical; the 160 bytes hold the five renderings and their bars.
    char numeros[160];
    std::snprintf(numeros, sizeof numeros, "|%a|%a|%a|%a|%a", f.comissao_pct, f.limite_desconto_pct,
                  f.meta_mensal, f.limite_carteira, f.carteira_usado);
    // The JSON covers the texts and flags; the exact numbers appended after it catch any
    // difference the copy format's rounding would hide.
    return FuncionarioParaJson(f) + numeros;
}

// What the whole-document reading makes of a copy: false when it is no JSON array.
bool LerReferencia(const std::string& texto, std::vector<std::string>& campos) {
    // Cleared first so that a refused text leaves an empty list, which is then compared with what
    // the store holds after a failed load.
    campos.clear();
    TDocumentoJson doc;
    TListaElementosJson lista;
    // Refused when the text does not parse, when its root is not a list, or when the array cannot
    // be taken from the root.
    if (!doc.Analisar(texto) || !doc.EhLista() ||
        doc.Raiz().get_array().get(lista) != simdjson::SUCCESS)
        return false;
    // Elements that are not objects are skipped, so "[1,"x",null,{"id":"a"},[],true,{"id":"b"}]"
    // yields only the records a and b.
    for (TElementoJson el : lista)
        if (el.is_object()) campos.push_back(Campos(FuncionarioReferencia(el)));
    return true;
}

// Builds a JSON array of quantidade staff, each written by EscreverFuncionarioJson and told apart
// by its index.
std::string FuncionariosGerados(size_t quantidade) {
    static const char* const kFuncoes[] = {"Caixa", "Gerente", "Entregador", "Vendedor"};
    std::string texto = "[";
    for (size_t i = 0; i < quantidade; ++i) {
        TFunc f;
        f.id = "f-" + std::to_string(i);
        // Every name carries quotes, a backslash and accented letters, so escaping is exercised in
        // each record of every batch.
        f.nome = "Funcionária " + std::to_string(i) + " \"Zé\" \\ Conceição";
        f.funcao = kFuncoes[i % std::size(kFuncoes)];
        f.contato = "1199" + std::to_string(1000000 + i);
        // Commissions cycle in eighths: i = 3 gives 0.375 and i = 99 gives 12.375.
        f.comissao_pct = static_cast<double>(i % 100) / 8;
        f.meta_mensal = static_cast<double>(i) * 10.25;
        f.autoriza_cancelamento = i % 3 == 0;
        f.externo = i % 5 == 0;
        f.ativo = i % 7 != 0;
        f.tem_login = i % 2 == 0;
        f.criado_em = "2026-01-0" + std::to_string(1 + i % 9);
        // A comma goes before every element except the first.
        if (i) texto += ',';
        EscreverFuncionarioJson(f, texto);
    }
    return texto + "]";
}

class CopiaFuncionarios : public TTesteBackend {
protected:
    void SetUp() override {
        TTesteBackend::SetUp();
        // Signs in and leaves demo mode off; the staff store starts empty for each test.
        EntrarSessaoTeste({.Renovacao = std::nullopt});
        DefinirModoDemo(false);
        CadastroFuncionarios().Limpar();
    }
    void TearDown() override {
        EncerrarFila();
        CadastroFuncionarios().Limpar();
        TTesteBackend::TearDown();
    }
};

TEST_F(CopiaFuncionarios, TheBatchedLoaderReadsWhatTheWholeDocumentHolds) {
    const std::string completo =
        R"({"id":"f1","criado_em":"2026-01-01","nome":"José","funcao":"Gerente",)"
        R"("contato":"11999","email":"a@b","cpf_cnpj":"123","comissao_pct":2.5,)"
        R"("limite_desconto_pct":10,"meta_mensal":5000.75,"limite_carteira":300,)"
        R"("carteira_usado":12.5,"autoriza_cancelamento":true,"externo":true,"ativo":false,)"
        R"("user_id":"u-1"})";
    const std::string muitos = FuncionariosGerados(5000);
    std::string muitosQuebrado = muitos;
    // A stray quote at two thirds of the text breaks it far from the start; what the reference
    // reading decides is what the loader must return.
    muitosQuebrado.insert(muitosQuebrado.size() * 2 / 3, "\"");
    struct TCaso {
        const char* Nome;
        std::string Texto;
    };
    const std::vector<TCaso> casos = {
        {"empty array", " [ ] "},
        {"a whole record", "[" + completo + "]"},
        {"repeated members: the first counts",
         R"([{"id":"a","nome":"Um","nome":"Dois","ativo":false,"ativo":true,"meta_mensal":1,)"
         R"("meta_mensal":2}])"},
        {"members of the wrong type",
         R"([{"id":7,"nome":null,"comissao_pct":"3.5","ativo":"false","externo":1,)"
         R"("autoriza_cancelamento":null,"criado_em":["x"],"carteira_usado":true}])"},
        {"a login: only a non-empty text counts",
         R"([{"id":"a","user_id":""},{"id":"b","user_id":5},{"id":"c","user_id":null},)"
         R"({"id":"d","user_id":"x"},{"id":"e"}])"},
        {"escaped names and texts", R"([{"n\u006fme":"Jo\u00e3o \"x\" \/ \\","id":"\u0000"}])"},
        {"elements that are no object", R"([1,"x",null,{"id":"a"},[],true,{"id":"b"}])"},
        {"many staff in many batches", muitos},
        {"many staff, one broken", muitosQuebrado},
        {"a comma at the end", "[" + completo + ",]"},
        {"a misspelt literal", R"([{"id":"a","externo":fals}])"},
        {"not closed", "[" + completo},
        {"an object, not an array", completo},
    };
    TCadastroFuncionarios& loja = CadastroFuncionarios();
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.Nome);
        std::vector<std::string> esperado;
        // The reference verdict is computed first and becomes the expected return value of
        // CarregarLocal.
        const bool valido = LerReferencia(caso.Texto, esperado);
        ASSERT_TRUE(GravarArquivoAtomico(loja.CaminhoLocal(), caso.Texto));
        // The text is written to the store's own path and memory is cleared, so the load has
        // nothing left over from the previous case.
        loja.Limpar();
        EXPECT_EQ(loja.CarregarLocal(), valido);
        std::vector<std::string> lido;
        for (const TFunc& f : loja.Registros())
            lido.push_back(Campos(f));
        // On refusal esperado is empty, so the store must hold no records at all.
        EXPECT_EQ(lido, esperado);
        if (valido) {
            // Each record has its search text at the same position in Indice.
            ASSERT_EQ(loja.Indice().size(), loja.Registros().size());
            for (size_t i = 0; i < loja.Registros().size(); ++i)
                EXPECT_EQ(loja.Indice()[i], TextoBuscaFuncionario(loja.Registros()[i])) << i;
        } else {
            // On refusal the read error must mention the damaged copy, and the store must report
            // nothing held in memory.
            EXPECT_NE(loja.ErroLeitura().find("está danificada"), std::string::npos);
            EXPECT_FALSE(loja.NaMemoria());
        }
    }
}

}  // namespace teste_ufuncionarios_copia
