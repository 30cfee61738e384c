#include "core/ubusca.h"
#include "core/uindicebusca.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

// Everything of this file lives in its own namespace, so that files compiled together
// never see each other's helpers.
namespace teste_ubusca {

using namespace ov;

struct TCasoTexto {
    std::string entrada;
    std::string esperado;
};

TEST(Busca, NormalizesAccentsCaseBlanksAndForeignBytes) {
    const std::vector<TCasoTexto> casos = {
        {"Pão", "pao"},
        {"Pao", "pao"},
        {"PÃO", "pao"},
        {"  Açúcar   Cristal\t", "acucar   cristal"},
        {"ÁÀÂÃÄ áàâãä", "aaaaa aaaaa"},
        {"ÉÈÊ éèêë", "eee eeee"},
        {"Í íìîï", "i iiii"},
        {"ÓÔÕ óòôõö", "ooo ooooo"},
        {"ÚÜ úùûü", "uu uuuu"},
        {"Ç ç Ñ ñ", "c c n n"},
        // Capitals outside the table become one blank per byte.
        {"AËB", "a  b"},
        {"xÌÎÏÒÖÙÛy", std::string("x") + std::string(14, ' ') + "y"},
        // Other scripts and symbols: every byte a blank, then trimmed.
        {"€ 5", "5"},
        {"caf\xC3", "caf"},     // a lone lead byte at the end
        {"\xC3\xC3\xA1", "a"},  // a stray lead byte before a folded letter
        {"linha\nnova\x7f", "linha nova"},
        {"", ""},
        {" \t\r\n ", ""},
        {"Coca-Cola 2L", "coca-cola 2l"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(NormalizarBusca(c.entrada), c.esperado) << c.entrada;
}

TEST(Busca, JoinsNonBlankFieldsWithOneBlankThenNormalises) {
    EXPECT_EQ(JuntarTextoBusca({"Feijão Preto 1kg", "7891234567895"}),
              "feijao preto 1kg 7891234567895");
    EXPECT_EQ(JuntarTextoBusca({"  ", "Arroz", "", "\t", " 123 "}), "arroz  123");
    EXPECT_EQ(JuntarTextoBusca({}), "");
    EXPECT_EQ(JuntarTextoBusca({" ", ""}), "");
}

TEST(Busca, SplitsWordsAndRecognisesDigits) {
    std::vector<std::string> palavras = {"sobra"};
    SepararPalavras("leite-condensado 395g  (lata) 395g", palavras);
    EXPECT_EQ(palavras, (std::vector<std::string>{"leite", "condensado", "395g", "lata", "395g"}));
    SepararPalavras("-- !!", palavras);
    EXPECT_TRUE(palavras.empty());

    EXPECT_TRUE(EhSoDigitos("0"));
    EXPECT_TRUE(EhSoDigitos("0078"));
    EXPECT_FALSE(EhSoDigitos(""));
    EXPECT_FALSE(EhSoDigitos("12a"));
    EXPECT_FALSE(EhSoDigitos("1 2"));
}

TEST(Busca, CodesMatchWithOrWithoutLeadingZerosFromElevenDigits) {
    struct TCaso {
        std::string a, b;
        bool igual;
    };
    const std::vector<TCaso> casos = {
        {"", "", false},
        {"", "123", false},
        {"ABC1", "ABC1", true},
        {"abc1", "ABC1", false},
        {"0001234567", "1234567", false},  // 7 digits left: only as written
        {"0001234567", "0001234567", true},
        {"00012345678901", "12345678901", true},  // 11 digits left
        {"12345678901", "00012345678901", true},
        {"07891234567895", "7891234567895", true},  // EAN-13 with a leading zero
        {"0000", "00", false},
        {"12345678901", "12345678902", false},
        {"012345678901a", "12345678901a", false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(CodigoIgual(c.a, c.b), c.igual) << c.a << " / " << c.b;
}

struct TCasoBusca {
    std::string consulta;
    std::string texto;  // normalised already, as the owners keep it
    bool simples;
    bool aproximada;
};

const std::vector<TCasoBusca>& CasosBusca() {
    static const std::vector<TCasoBusca> casos = {
        // Empty and punctuation-only queries.
        {"", "arroz 5kg", true, false},
        {"   ", "arroz 5kg", true, false},
        {"-- / !", "arroz 5kg", true, false},
        {"", "", true, false},
        {"arroz", "", false, false},
        // Accents and case in the query.
        {"PÃO", "pao frances", true, true},
        {"pão francês", "pao frances", true, true},
        // Non-number words are substrings, across word boundaries too.
        {"arr", "arroz tipo 1", true, true},
        {"z t", "arroz tipo 1", true, true},
        {"oz-ti", "arroz tipo 1", true, true},
        // Word order does not matter; every word must be there.
        {"tipo arroz", "arroz tipo 1", true, true},
        {"arroz feijao", "arroz tipo 1", false, false},
        {"arroz feijoada", "arroz tipo 1", false, false},
        // Numbers match whole numbers at the start of a word.
        {"5", "farinha 5kg", true, true},
        {"5k", "farinha 5kg", true, true},
        {"kg5", "farinha 5kg", false, false},
        {"500", "queijo 500g", true, true},
        {"500", "queijo 500", true, true},
        {"500", "queijo 5000", false, false},
        {"500", "queijo 1500", false, false},
        {"500", "queijo 1500 500ml", true, true},
        {"0500", "queijo 500g", false, false},
        // Barcodes: never a part of a longer number; with or without leading zeros.
        {"789123", "biscoito 7891234567895", false, false},
        {"7891234567895", "biscoito 7891234567895", true, true},
        {"07891234567895", "biscoito 7891234567895", true, true},
        {"7891234567895", "biscoito 007891234567895", true, true},
        {"7891234567895", "biscoito 7891234567895x", true, true},
        {"1234567", "caixa 0001234567", false, false},
        // The forgiving pass: budgets by length, swaps cost one edit.
        {"banama", "banana prata", false, true},          // 6 letters, one wrong
        {"bamama", "banana prata", false, false},         // 6 letters, two wrong
        {"chcoolatx", "chocolate amargo", false, true},   // 9 letters: swap + one wrong
        {"chcoolxtx", "chocolate amargo", false, false},  // three edits
        {"sabao", "sabao em po", true, true},
        {"sabso", "sabao em po", false, true},  // 5 letters, one wrong
        {"sado", "sabao em po", false, false},  // 4 letters never forgive
        {"banan", "banana", true, true},
        {"bananaa", "banana", false, true},     // one extra letter
        {"bananaxx", "banana", false, true},    // 8 letters, two extra
        {"bananaxxx", "banana", false, false},  // length differs by 3
        {"banama2", "banana2", false, false},   // a digit: no budget
        {"banama prata", "banana prata", false, true},
        {"banama perto", "banana prata", false, false},  // perto is not within one edit
        {"banama 5kg", "banana prata", false, false},
    };
    return casos;
}

TEST(Busca, PlainAndForgivingMatchTable) {
    for (const auto& c : CasosBusca()) {
        EXPECT_EQ(CasarBusca(c.consulta, c.texto), c.simples)
            << '"' << c.consulta << "\" in \"" << c.texto << '"';
        EXPECT_EQ(CasarBuscaAproximada(c.consulta, c.texto), c.aproximada)
            << '"' << c.consulta << "\" in \"" << c.texto << '"';
        TConsultaBusca preparada(c.consulta);
        EXPECT_EQ(preparada.Casa(c.texto), c.simples) << c.consulta;
        EXPECT_EQ(preparada.CasaAproximada(c.texto), c.aproximada) << c.consulta;
        // The cheap test before the forgiving pass never rules out a text that passes.
        if (c.aproximada) {
            EXPECT_TRUE(preparada.PodeCasarAproximada(LetrasBusca(c.texto)));
        }
    }
}

TEST(Busca, WordMatchUsesTheRecordWordsForNumbers) {
    const std::string texto = "leite 1l 7891000100103";
    std::vector<std::string> palavras;
    SepararPalavras(texto, palavras);
    EXPECT_TRUE(PalavraCasa("1", texto, palavras));
    EXPECT_TRUE(PalavraCasa("0007891000100103", texto, palavras));
    EXPECT_FALSE(PalavraCasa("789", texto, palavras));
    EXPECT_FALSE(PalavraCasa("103", texto, palavras));
    EXPECT_TRUE(PalavraCasa("te 1", texto, palavras));
    EXPECT_FALSE(PalavraCasa("1", texto, {}));  // numbers look only at the words given
}

TEST(Busca, EditBudgetAndBoundedDistance) {
    const std::vector<std::pair<std::string, int>> limites = {
        {"", 0},          {"pao", 0},      {"leite", 1},  {"abcdefg", 1},
        {"chocolate", 2}, {"abcdefgh", 2}, {"leite2", 0}, {"12345678", 0}};
    for (const auto& [palavra, limite] : limites)
        EXPECT_EQ(LimiteEdicao(palavra), limite) << palavra;

    struct TCaso {
        std::string a, b;
        int limite, distancia;
    };
    const std::vector<TCaso> casos = {
        {"banana", "banana", 0, 0}, {"banana", "banama", 1, 1},
        {"banana", "bamama", 1, 2},                       // over the budget: limite + 1
        {"banana", "bamama", 2, 2}, {"ab", "ba", 1, 1},   // a swap is one edit
        {"abcd", "badc", 2, 2},     {"ca", "abc", 3, 3},  // OSA, not Damerau: no edit inside a swap
        {"banana", "ban", 2, 3},                          // lengths differ by more than the budget
        {"", "abc", 3, 3},          {"ab", "", 2, 2},
        {"abcdef", "uvwxyz", 2, 3},  // stops early
        {"abcdef", "uvwxyz", 6, 6}, {"x", "y", 0, 1},
    };
    for (const auto& c : casos)
        EXPECT_EQ(DistanciaLimitada(c.a, c.b, c.limite), c.distancia)
            << c.a << " / " << c.b << " within " << c.limite;
    // Words longer than the small rows kept on the stack.
    const std::string longo(100, 'a');
    std::string outro = longo;
    outro[50] = 'b';
    EXPECT_EQ(DistanciaLimitada(longo, outro, 2), 1);
}

// The plain table of the optimal-string-alignment distance, with no early stop.
int DistanciaCompleta(const std::string& a, const std::string& b) {
    std::vector<std::vector<int>> d(a.size() + 1, std::vector<int>(b.size() + 1));
    for (size_t i = 0; i <= a.size(); ++i)
        d[i][0] = static_cast<int>(i);
    for (size_t j = 0; j <= b.size(); ++j)
        d[0][j] = static_cast<int>(j);
    for (size_t i = 1; i <= a.size(); ++i)
        for (size_t j = 1; j <= b.size(); ++j) {
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1,
                                d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d[a.size()][b.size()];
}

std::string PalavraAleatoria(std::mt19937& gerador, const char* letras, size_t maximo) {
    std::uniform_int_distribution<size_t> tamanho(1, maximo);
    std::uniform_int_distribution<size_t> letra(0, std::char_traits<char>::length(letras) - 1);
    std::string w(tamanho(gerador), ' ');
    for (char& c : w)
        c = letras[letra(gerador)];
    return w;
}

TEST(Busca, EarlyStopNeverChangesWhetherAPairIsWithinBudget) {
    std::mt19937 gerador(11);
    for (int n = 0; n < 20000; ++n) {
        const std::string a = PalavraAleatoria(gerador, "abc", 9);
        const std::string b = PalavraAleatoria(gerador, "abc", 9);
        const int limite = n % 3;
        const int completa = DistanciaCompleta(a, b);
        const int limitada = DistanciaLimitada(a, b, limite);
        if (completa <= limite)
            EXPECT_EQ(limitada, completa) << a << " / " << b;
        else
            EXPECT_GT(limitada, limite) << a << " / " << b;
    }
}

// The matchers written word for word from their rules, with the list-based routines.
bool ReferenciaSimples(const std::string& consulta, const std::string& texto) {
    const std::string q = NormalizarBusca(consulta);
    if (q.empty()) return true;
    std::vector<std::string> pq, pt;
    SepararPalavras(q, pq);
    if (pq.empty()) return true;
    SepararPalavras(texto, pt);
    return std::all_of(pq.begin(), pq.end(),
                       [&](const std::string& p) { return PalavraCasa(p, texto, pt); });
}

bool ReferenciaAproximada(const std::string& consulta, const std::string& texto) {
    const std::string q = NormalizarBusca(consulta);
    if (q.empty() || texto.empty()) return false;
    std::vector<std::string> pq, pt;
    SepararPalavras(q, pq);
    if (pq.empty()) return false;
    SepararPalavras(texto, pt);
    for (const std::string& p : pq) {
        if (PalavraCasa(p, texto, pt)) continue;
        const int l = LimiteEdicao(p);
        bool achou = false;
        for (const std::string& w : pt)
            if (l >= 1 && std::abs(static_cast<int>(w.size()) - static_cast<int>(p.size())) <= l &&
                DistanciaCompleta(p, w) <= l) {
                achou = true;
                break;
            }
        if (!achou) return false;
    }
    return true;
}

TEST(Busca, PreparedQueryAnswersLikeTheRulesOnRandomTexts) {
    std::mt19937 gerador(5);
    std::vector<std::string> textos;
    for (int n = 0; n < 300; ++n) {
        std::string t;
        for (int w = 0; w < 4; ++w) {
            if (!t.empty()) t += (n + w) % 3 ? " " : "-";
            t += w == 3 ? PalavraAleatoria(gerador, "0012345", 14)
                        : PalavraAleatoria(gerador, "abcdeo0", 9);
        }
        textos.push_back(t);
    }
    std::vector<std::string> consultas;
    for (int n = 0; n < 200; ++n) {
        const std::string& base = textos[static_cast<size_t>(n) % textos.size()];
        std::vector<std::string> palavras;
        SepararPalavras(base, palavras);
        std::string q = palavras[static_cast<size_t>(n) % palavras.size()];
        if (n % 2 == 0 && q.size() > 4) q[1] = 'X';  // a typo, in capitals
        if (n % 3 == 0 && q.size() > 5) std::swap(q[2], q[3]);
        if (n % 5 == 0) q = q.substr(0, q.size() / 2 + 1) + " " + palavras[0];
        if (n % 7 == 0) q = "0" + q;
        consultas.push_back(q);
    }
    TConsultaBusca preparada;
    int simplesVerdadeiras = 0, soAproximadas = 0;
    for (const std::string& q : consultas) {
        preparada.Preparar(q);
        for (const std::string& t : textos) {
            const bool simples = ReferenciaSimples(q, t);
            const bool aproximada = ReferenciaAproximada(q, t);
            ASSERT_EQ(preparada.Casa(t), simples) << q << " / " << t;
            ASSERT_EQ(CasarBusca(q, t), simples) << q << " / " << t;
            ASSERT_EQ(preparada.CasaAproximada(t), aproximada) << q << " / " << t;
            ASSERT_EQ(CasarBuscaAproximada(q, t), aproximada) << q << " / " << t;
            if (aproximada) {
                ASSERT_TRUE(preparada.PodeCasarAproximada(LetrasBusca(t))) << q << " / " << t;
            }
            simplesVerdadeiras += simples;
            soAproximadas += aproximada && !simples;
        }
    }
    // The random cases do reach both passes.
    EXPECT_GT(simplesVerdadeiras, 200);
    EXPECT_GT(soAproximadas, 10);
}

TEST(Busca, ForgivingMatchOfOneWordFollowsTheDistanceExactly) {
    // Small alphabets make swaps, repeats and near misses common; the query word goes from
    // 5 to 70 characters, past the 64 that fit one machine word.
    std::mt19937 gerador(23);
    int dentro = 0;
    for (int n = 0; n < 40000; ++n) {
        const size_t maximo = n % 50 == 0 ? 70 : 11;
        std::string q = PalavraAleatoria(gerador, "abc", maximo);
        if (q.size() < 5) q += "cabba";
        std::string w = q;
        for (int e = n % 4; e > 0 && !w.empty(); --e) {
            const size_t i = gerador() % w.size();
            switch (gerador() % 4) {
                case 0:
                    w[i] = "abcd"[gerador() % 4];
                    break;
                case 1:
                    w.erase(i, 1);
                    break;
                case 2:
                    w.insert(i, 1, "abc"[gerador() % 3]);
                    break;
                default:
                    if (i + 1 < w.size()) std::swap(w[i], w[i + 1]);
            }
        }
        if (w.empty()) continue;
        const std::string texto = "x " + w + " y";
        const int l = LimiteEdicao(q);
        const bool esperado =
            texto.find(q) != std::string::npos ||
            (std::abs(static_cast<int>(w.size()) - static_cast<int>(q.size())) <= l &&
             DistanciaCompleta(q, w) <= l);
        dentro += esperado;
        ASSERT_EQ(CasarBuscaAproximada(q, texto), esperado) << q << " / " << w;
        const TConsultaBusca preparada(q);
        ASSERT_EQ(preparada.CasaAproximada(texto), esperado) << q << " / " << w;
        if (esperado) {
            ASSERT_TRUE(preparada.PodeCasarAproximada(LetrasBusca(texto))) << q << " / " << w;
        }
    }
    EXPECT_GT(dentro, 10000);
    EXPECT_LT(dentro, 35000);
}

// ----- the search over a store's index against the rules, record by record

// The search as the rules write it: the records aceitar lets through whose text the plain
// reference accepts, in order; when there is none and something was typed, those the
// forgiving one accepts.
std::vector<size_t> BuscaReferencia(const std::vector<std::string>& textos,
                                    const std::string& consulta,
                                    const std::function<bool(size_t)>& aceitar) {
    std::vector<size_t> achados;
    for (size_t i = 0; i < textos.size(); ++i)
        if (aceitar(i) && ReferenciaSimples(consulta, textos[i])) achados.push_back(i);
    if (achados.empty() && !consulta.empty())
        for (size_t i = 0; i < textos.size(); ++i)
            if (aceitar(i) && ReferenciaAproximada(consulta, textos[i])) achados.push_back(i);
    return achados;
}

TIndiceBusca IndiceDe(const std::vector<std::string>& textos) {
    TIndiceBusca indice;
    for (const std::string& t : textos)
        indice.Acrescentar(t);
    return indice;
}

// A number of the query matches only a record word that starts with it and goes on with no
// other digit, wherever that word stands: codes that start alike, numbers inside longer
// numbers or glued to letters, one text longer than the stretches the buffer is read in.
TEST(BuscaNoIndice, NumbersMatchOnlyWhereAWordStartsWithTheWholeNumber) {
    const std::vector<std::string> textos = {
        "biscoito 7891234567895",                                               // 0
        "leite 1l 789",                                                         // 1
        "x789 a789 789x",                                                       // 2
        "cafe 1789 07890",                                                      // 3
        "pao 789-1",                                                            // 4
        "7",                                                                    // 5
        "78 9",                                                                 // 6
        "",                                                                     // 7
        "detergente ype neutro 500ml caixa com 24 unidades 7896098900208 789",  // 8
        "7896098900208 789x",                                                   // 9
        "feijao 7-89",                                                          // 10
        "agua 0789",                                                            // 11
    };
    const TIndiceBusca indice = IndiceDe(textos);
    const std::vector<std::pair<std::string, std::vector<size_t>>> casos = {
        {"7", {5, 10}},
        {"78", {6}},
        {"789", {1, 2, 4, 8, 9}},
        {"0789", {11}},
        {"1", {1, 4}},
        {"89", {10}},
        {"9", {6}},
        {"789123", {}},
        {"7891234567895", {0}},
        {"07891234567895", {0}},  // the same code with a leading zero
        {"leite 789", {1}},
        {"789 FEIJÃO", {}},
        {"fejiao 89", {10}},  // one typing error: the forgiving pass, still by the number
        {"500", {8}},
        {"24 789", {8}},
    };
    for (const auto& [consulta, esperado] : casos) {
        SCOPED_TRACE(consulta);
        EXPECT_EQ(BuscarNoIndice(indice, consulta, [](size_t) { return true; }), esperado);
        EXPECT_EQ(BuscaReferencia(textos, consulta, [](size_t) { return true; }), esperado);
    }
}

// Random catalogues rich in codes that start alike ("789", "0789", "7897..."), in short
// numbers with and without units, in digits glued to letters and in accents, of texts short
// and long (past the stretches the buffer is read in, so that every kind of place falls on
// every side of their ends): the search over the index answers as the rules, record by record.
TEST(BuscaNoIndice, RandomCataloguesAnswerAsTheRulesRecordByRecord) {
    std::mt19937 gerador(2024);
    auto sortear = [&gerador](size_t n) { return static_cast<size_t>(gerador() % n); };
    auto digitos = [&](size_t n) {
        std::string d;
        for (size_t k = 0; k < n; ++k)
            d += static_cast<char>('0' + sortear(10));
        return d;
    };
    const std::vector<std::string> pedacos = {
        "Pão",  "Feijão", "AÇÚCAR", "café", "leite",      "tipo 1",      "500g", "1kg",    "12un",
        "x789", "789g",   "789-1",  "7-89", "0789",       "78",          "7",    "9",      "1789",
        "789",  "7890",   "a1",     "2l",   "óleo 900ml", "caixa c/ 24", "n°7",  "789789", "(789)"};
    int vaziasOuCheias[2] = {0, 0};
    for (int catalogo = 0; catalogo < 30; ++catalogo) {
        std::vector<std::string> textos;
        const size_t quantos = 1 + sortear(80);
        for (size_t i = 0; i < quantos; ++i) {
            std::string nome;
            const size_t palavras = sortear(catalogo % 3 == 0 ? 14 : 5);
            for (size_t k = 0; k < palavras; ++k)
                nome += (k ? " " : "") + pedacos[sortear(pedacos.size())];
            std::string codigo;
            switch (sortear(7)) {
                case 0:
                    break;  // no code
                case 6:
                    codigo = "000" + digitos(sortear(9));  // zeros before a short number
                    break;
                case 1:
                    codigo = digitos(1 + sortear(5));  // a short own code
                    break;
                case 2:
                    codigo = "0789" + digitos(sortear(10));
                    break;
                case 3:
                    codigo = "789" + digitos(sortear(70));  // long runs too
                    break;
                default:
                    codigo = "789" + digitos(10);  // an EAN-13
            }
            textos.push_back(JuntarTextoBusca({nome, codigo}));
        }
        const TIndiceBusca indice = IndiceDe(textos);
        std::vector<std::string> consultas = {
            "7",      "78",       "789",        "0",    "07",  "0789",       "9",      "89",
            "1",      "5",        "50",         "500",  "24",  "7890",       "789789", "789 pão",
            "cafe 7", "açúcar 1", "fejiao 789", "789g", "7-8", "leite 0789", "2"};
        for (int k = 0; k < 12; ++k) {
            // Codes of this catalogue typed in part, whole, or with zeros before them.
            std::vector<std::string> palavras;
            SepararPalavras(textos[sortear(textos.size())], palavras);
            if (palavras.empty()) continue;
            const std::string& w = palavras[sortear(palavras.size())];
            consultas.push_back(k % 3 == 0 ? "00" + w : w.substr(0, 1 + sortear(w.size())));
        }
        const size_t descarte = 2 + sortear(3);
        for (const std::string& consulta : consultas)
            for (const bool filtrar : {false, true}) {
                SCOPED_TRACE(testing::Message() << "catalogue " << catalogo << ", query \""
                                                << consulta << (filtrar ? "\", filtered" : "\""));
                const std::function<bool(size_t)> aceitar = [&](size_t i) {
                    return !filtrar || i % descarte != 0;
                };
                const std::vector<size_t> esperado = BuscaReferencia(textos, consulta, aceitar);
                ++vaziasOuCheias[esperado.empty() ? 0 : 1];
                ASSERT_EQ(BuscarNoIndice(indice, consulta, aceitar), esperado);
            }
    }
    // Both kinds of answer are reached.
    EXPECT_GT(vaziasOuCheias[0], 100);
    EXPECT_GT(vaziasOuCheias[1], 100);
}

TEST(Busca, MatchersRunOnSeveralThreadsAtOnce) {
    std::vector<std::thread> fios;
    std::vector<int> falhas(4, 0);
    for (size_t f = 0; f < falhas.size(); ++f)
        fios.emplace_back([&falhas, f] {
            for (int n = 0; n < 2000; ++n)
                for (const auto& c : CasosBusca())
                    if (CasarBusca(c.consulta, c.texto) != c.simples ||
                        CasarBuscaAproximada(c.consulta, c.texto) != c.aproximada)
                        ++falhas[f];
        });
    for (auto& fio : fios)
        fio.join();
    EXPECT_EQ(falhas, std::vector<int>(4, 0));
}

}  // namespace teste_ubusca
