#include "core/utextocompacto.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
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

// Texts made while an arena is in use on the thread live in its blocks and read like any
// other; a copy gets a block of its own, so what was handed out outlives the arena's next
// load and the arena itself.
TEST(TextoCompacto, ArenaTextsReadAsAnyOtherAndTheirCopiesOutliveTheArena) {
    auto arena = std::make_unique<TArenaTextos>();
    std::vector<TTextoCompacto> naArena, copias;
    {
        const TArenaTextos::TUso uso(*arena);
        for (const std::string& texto : Textos()) {
            TTextoCompacto t(texto);
            TTextoCompacto copia = t;  // made in the arena as well
            TTextoCompacto atribuido;
            atribuido = std::string_view(texto);
            EXPECT_EQ(copia.Vista(), texto);
            EXPECT_EQ(atribuido.Vista(), texto);
            naArena.push_back(std::move(t));
            // A shared text stays the program's one copy.
            if (texto.size() > TTextoCompacto::kMaximoEmbutido) {
                EXPECT_EQ(TTextoCompacto::Comum(texto).data(), TTextoCompacto::Comum(texto).data());
            }
        }
    }
    size_t longos = 0;
    for (const std::string& texto : Textos())
        longos += texto.size() > TTextoCompacto::kMaximoEmbutido ? 1 : 0;
    EXPECT_GE(arena->Usado(), longos * 8);
    EXPECT_LE(arena->Usado(), arena->Reservado());
    // Outside the arena's use: copies and new texts take blocks of their own.
    const size_t usado = arena->Usado();
    for (const TTextoCompacto& t : naArena)
        copias.push_back(t);
    TTextoCompacto fora("fora da arena, com bloco");
    EXPECT_EQ(arena->Usado(), usado);
    for (size_t i = 0; i < Textos().size(); ++i)
        EXPECT_EQ(naArena[i].Vista(), Textos()[i]);

    // The next load: the old texts are gone, and the same memory takes other bytes.
    naArena.clear();
    arena->Reiniciar();
    EXPECT_EQ(arena->Usado(), 0u);
    {
        const TArenaTextos::TUso uso(*arena);
        for (const std::string& texto : Textos())
            naArena.emplace_back(std::string(texto.size(), 'z'));
    }
    for (size_t i = 0; i < Textos().size(); ++i) {
        EXPECT_EQ(copias[i].Vista(), Textos()[i]);
        EXPECT_EQ(naArena[i].Vista(), std::string(Textos()[i].size(), 'z'));
    }
    naArena.clear();
    arena.reset();  // the sanitiser build sees a copy that still read the arena
    for (size_t i = 0; i < Textos().size(); ++i)
        EXPECT_EQ(copias[i].Vista(), Textos()[i]);
    EXPECT_EQ(fora, "fora da arena, com bloco");
}

// Threads filling one arena at once each take pieces of their own, also after the arena
// started again (a thread's piece from before is not used in the new round).
TEST(TextoCompacto, ThreadsFillingOneArenaNeverShareAPiece) {
    TArenaTextos arena;
    constexpr int kFios = 4, kTextos = 30000;
    std::vector<std::vector<TTextoCompacto>> lidos(kFios);
    auto texto = [](int fio, int vez, int rodada) {
        return "rodada " + std::to_string(rodada) + " fio " + std::to_string(fio) + " texto " +
               std::to_string(vez) + std::string(static_cast<size_t>(vez % 50), 'x');
    };
    auto encher = [&](int rodada, const std::vector<int>& ordem) {
        for (auto& meus : lidos)
            meus.clear();
        // One thread after the other, in the order given, then all at once.
        for (const int fio : ordem) {
            std::thread([&, fio] {
                const TArenaTextos::TUso uso(arena);
                for (int vez = 0; vez < 10; ++vez)
                    lidos[static_cast<size_t>(fio)].emplace_back(texto(fio, vez, rodada));
            }).join();
        }
        std::vector<std::thread> fios;
        for (int fio = 0; fio < kFios; ++fio)
            fios.emplace_back([&, fio] {
                for (int vez = 10; vez < kTextos; ++vez) {
                    const TArenaTextos::TUso uso(arena);  // one use per record, as a load does
                    lidos[static_cast<size_t>(fio)].emplace_back(texto(fio, vez, rodada));
                }
            });
        for (auto& f : fios)
            f.join();
        for (int fio = 0; fio < kFios; ++fio)
            for (int vez = 0; vez < kTextos; ++vez)
                ASSERT_EQ(lidos[static_cast<size_t>(fio)][static_cast<size_t>(vez)],
                          texto(fio, vez, rodada));
    };
    encher(1, {0, 1, 2, 3});
    for (auto& meus : lidos)
        meus.clear();
    arena.Reiniciar();
    encher(2, {3, 2, 1, 0});

    // This thread's piece from before a Reiniciar is not used after it, when another thread
    // took that memory first.
    for (auto& meus : lidos)
        meus.clear();
    std::vector<TTextoCompacto> meus, outros;
    {
        const TArenaTextos::TUso uso(arena);
        meus.emplace_back("primeiro texto deste fio");
    }
    meus.clear();
    arena.Reiniciar();
    std::thread([&] {
        const TArenaTextos::TUso uso(arena);
        for (int vez = 0; vez < 100; ++vez)
            outros.emplace_back("texto do outro fio " + std::to_string(vez));
    }).join();
    {
        const TArenaTextos::TUso uso(arena);
        for (int vez = 0; vez < 100; ++vez)
            meus.emplace_back("texto deste fio numero " + std::to_string(vez));
    }
    for (int vez = 0; vez < 100; ++vez) {
        EXPECT_EQ(outros[static_cast<size_t>(vez)], "texto do outro fio " + std::to_string(vez));
        EXPECT_EQ(meus[static_cast<size_t>(vez)], "texto deste fio numero " + std::to_string(vez));
    }
}

}  // namespace teste_utextocompacto
