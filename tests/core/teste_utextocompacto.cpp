#include "core/utextocompacto.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// Everything of this file lives in its own namespace, so that files compiled together
// never see each other's helpers.
namespace teste_utextocompacto {

using namespace ov;

// Texts on each side of the short form's limit, with the bytes that could confuse it: zeros,
// bytes with the high bit set, a text of one byte that looks like a length.
const std::vector<std::string>& Textos() {
    static const std::vector<std::string> textos = {
        "",
        "?",
        "UN",
        "1234567",                                   // the longest kept in the word
        "12345678",                                  // the shortest with a block
        std::string("a\0b", 3),                      // a zero inside
        std::string(7, '\0'),                        // only zeros, in the word
        std::string(8, '\0'),                        // only zeros, in a block
        "Pão",                                       // bytes over 0x7F
        "\xFF\xFE",                                  // lead bytes alone
        "3f2b9c1e-7a44-4d0e-9b1f-0c5e2a6d8e11",      // an id
        "Biscoito Recheado Chocolate Marilan 140g",  // a name
        std::string(70000, 'x'),                     // longer than 16 bits of length
    };
    return textos;
}

TEST(TextoCompacto, KeepsEveryTextWholeThroughCopiesMovesAndAssignments) {
    for (const std::string& texto : Textos()) {
        SCOPED_TRACE(texto.substr(0, 40));
        for (const bool comum : {false, true}) {
            const TTextoCompacto original =
                comum ? TTextoCompacto::Comum(texto) : TTextoCompacto(texto);
            EXPECT_EQ(std::string(original), texto);
            EXPECT_EQ(original.size(), texto.size());
            EXPECT_EQ(original.empty(), texto.empty());

            TTextoCompacto copia = original;
            EXPECT_EQ(copia.Vista(), texto);
            TTextoCompacto levado = std::move(copia);
            EXPECT_EQ(levado.Vista(), texto);
            EXPECT_TRUE(copia.empty());  // NOLINT(bugprone-use-after-move): moved-from is empty

            // Assigning over a text of each form frees or keeps the right memory (the
            // sanitiser build sees a wrong free or a leak).
            for (const std::string& antes : Textos()) {
                TTextoCompacto alvo = comum ? TTextoCompacto(antes) : TTextoCompacto::Comum(antes);
                alvo = original;
                EXPECT_EQ(alvo.Vista(), texto);
                alvo = std::string_view(antes);
                EXPECT_EQ(alvo.Vista(), antes);
            }
            TTextoCompacto mesmo = original;
            const TTextoCompacto& referencia = mesmo;
            mesmo = referencia;
            EXPECT_EQ(mesmo.Vista(), texto);
        }
    }
}

TEST(TextoCompacto, ComparesConcatenatesAndPrintsAsAString) {
    const TTextoCompacto nome("Arroz Tipo 1");
    const TTextoCompacto curto("UN");
    EXPECT_TRUE(nome == "Arroz Tipo 1");
    EXPECT_TRUE("Arroz Tipo 1" == nome);
    EXPECT_TRUE(nome == std::string("Arroz Tipo 1"));
    EXPECT_TRUE(nome != std::string_view("Arroz Tipo 2"));
    EXPECT_TRUE(nome == TTextoCompacto::Comum("Arroz Tipo 1"));
    EXPECT_TRUE(nome < curto);
    EXPECT_TRUE(std::string("Arroz") < nome);
    EXPECT_TRUE(nome < "Feijão");
    EXPECT_EQ(nome + " " + curto, "Arroz Tipo 1 UN");
    EXPECT_EQ(std::string("1 ") + curto, "1 UN");
    EXPECT_EQ(curto + '!', "UN!");
    std::string acumulado = "x:";
    acumulado += nome;
    EXPECT_EQ(acumulado, "x:Arroz Tipo 1");
    TTextoCompacto crescendo("UN");
    crescendo += "IDADE";  // passes from the word to a block
    crescendo += '!';
    EXPECT_EQ(crescendo, "UNIDADE!");
    std::ostringstream saida;
    saida << nome;
    EXPECT_EQ(saida.str(), "Arroz Tipo 1");
    EXPECT_EQ(nome.substr(6), "Tipo 1");
    EXPECT_EQ(nome.find("Tipo"), 6u);
    std::vector<TTextoCompacto> ordem = {"b", "Cebola Roxa Granel", "a", "Banana Prata"};
    std::sort(ordem.begin(), ordem.end());
    EXPECT_EQ(ordem, (std::vector<TTextoCompacto>{"Banana Prata", "Cebola Roxa Granel", "a", "b"}));
}

// Threads reading records at once share one copy of each repeated text, and never lose one.
TEST(TextoCompacto, SharedTextsAreOneBlockForEveryThread) {
    const std::vector<std::string> valores = {"10063021", "07133319",
                                              "3f2b9c1e-7a44-4d0e-9b1f-0c5e2a6d8e11"};
    std::vector<std::vector<TTextoCompacto>> lidos(4);
    std::vector<std::thread> fios;
    for (auto& meus : lidos)
        fios.emplace_back([&meus, &valores] {
            for (int vez = 0; vez < 2000; ++vez)
                meus.push_back(TTextoCompacto::Comum(valores[vez % valores.size()]));
        });
    for (auto& f : fios)
        f.join();
    for (size_t k = 0; k < valores.size(); ++k) {
        const char* bloco = lidos[0][k].data();
        for (const auto& meus : lidos)
            for (size_t vez = k; vez < meus.size(); vez += valores.size()) {
                ASSERT_EQ(meus[vez], valores[k]);
                EXPECT_EQ(meus[vez].data(), bloco);
            }
    }
    // A copy of a shared text shares its block; a text made on its own does not.
    const TTextoCompacto copia = lidos[1][0];
    EXPECT_EQ(copia.data(), lidos[0][0].data());
    EXPECT_NE(TTextoCompacto(valores[0]).data(), lidos[0][0].data());
}

}  // namespace teste_utextocompacto
