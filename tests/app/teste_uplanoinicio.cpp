// The start-up plan: demo switches, the frozen opening, the guards a command line skips and
// the demo settings read from the environment.
#include "app/uplanoinicio.h"

#include "core/uinicializacao.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// Everything of this file lives in its own namespace, so that files compiled together
// never see each other's helpers.
namespace teste_uplanoinicio {

using namespace ov;

TEST(ChavesDemo, EverySwitchIsListedOnceWithItsScene) {
    const auto& chaves = ChavesDemo();
    EXPECT_EQ(chaves.size(), 81u);
    std::set<std::string_view> nomes;
    for (const TChaveDemo& c : chaves) {
        EXPECT_TRUE(nomes.insert(c.Nome).second) << c.Nome;
        EXPECT_TRUE(c.Nome == "--demo" || c.Nome.substr(0, 7) == "--demo-") << c.Nome;
    }
    // The categories scene has a number of its own.
    for (const TChaveDemo& c : chaves) {
        if (c.Nome != "--demo-categorias") {
            EXPECT_NE(c.Cena, kCenaCategorias) << c.Nome;
        }
    }
}

TEST(ChavesDemo, SwitchesAreComparedInLowerCase) {
    const struct {
        const char* Parametro;
        bool Acha;
        int Cena;
    } casos[] = {
        {"--demo", true, -1},
        {"--DEMO", true, -1},
        {"--Demo-Vendas", true, 3},
        {"--demo-func-novo", true, 222},
        {"--demo-categorias", true, kCenaCategorias},
        {"--demo-notas-lateral", true, 183},
        {"--demo-prod", true, 0},
        {"--demo-abertura=100", false, 0},
        {"--demo-vendas ", false, 0},
        {"--demox", false, 0},
        {"-demo", false, 0},
        {"--complementos", false, 0},
        {"", false, 0},
    };
    for (const auto& c : casos) {
        const auto chave = ProcurarChaveDemo(c.Parametro);
        ASSERT_EQ(chave.has_value(), c.Acha) << c.Parametro;
        if (chave) {
            EXPECT_EQ(chave->Cena, c.Cena) << c.Parametro;
        }
    }
    EXPECT_TRUE(ProcurarChaveDemo("--DEMO-LISTA")->ListaCategorias);
    EXPECT_TRUE(ProcurarChaveDemo("--demo-semrede")->SemConexao);
    EXPECT_TRUE(ProcurarChaveDemo("--demo-subir")->EmpresaDemo);
    EXPECT_FALSE(ProcurarChaveDemo("--demo-vendas")->SemConexao);
}

TEST(AberturaDemo, ExactPrefixAndUpToSixCharacters) {
    const struct {
        const char* Parametro;
        std::optional<int> Ms;
    } casos[] = {
        {"--demo-abertura=12345678", 123456},
        {"--demo-abertura=250", 250},
        {"--demo-abertura=0", 0},
        {"--demo-abertura=abc", 3000},
        {"--demo-abertura=12a", 3000},
        {"--demo-abertura=", 3000},
        {"--DEMO-ABERTURA=5", std::nullopt},
        {"--demo-Abertura=5", std::nullopt},
        {"--demo-abertura", std::nullopt},
        {"--demo", std::nullopt},
    };
    for (const auto& c : casos)
        EXPECT_EQ(LerAberturaDemo(c.Parametro), c.Ms) << c.Parametro;
}

TEST(PlanoInicio, OnlyAStartWithoutParametersRunsTheGuardsAndTheResume) {
    const TPlanoInicio normal = PlanejarInicio({});
    EXPECT_TRUE(normal.GarantirInstancia);
    EXPECT_TRUE(normal.ConcluirAtualizacao);
    EXPECT_TRUE(normal.SincronizarAutoinicio);
    EXPECT_TRUE(normal.MostrarAbertura);
    EXPECT_TRUE(normal.RetomarSessao);
    EXPECT_FALSE(normal.ModoDemo());

    // Any unknown parameter: no lock, no update, no entry, no opening, no resume, no demo:
    // the sign-in window shows.
    for (const TPlanoInicio& p : {PlanejarInicio({"--qualquer-coisa"}), PlanejarInicio({""}),
                                  PlanejarInicio({"--complementos"})}) {
        EXPECT_FALSE(p.GarantirInstancia);
        EXPECT_FALSE(p.ConcluirAtualizacao);
        EXPECT_FALSE(p.SincronizarAutoinicio);
        EXPECT_FALSE(p.MostrarAbertura);
        EXPECT_FALSE(p.RetomarSessao);
        EXPECT_FALSE(p.ModoDemo());
        EXPECT_TRUE(p.AberturasCongeladas.empty());
    }

    // The opening freeze is not demo mode; demo switches run in the order given.
    const TPlanoInicio p =
        PlanejarInicio({"--demo-abertura=800", "--DEMO-CLIENTES", "--x", "--demo-vendas"});
    EXPECT_FALSE(p.RetomarSessao);
    EXPECT_EQ(p.AberturasCongeladas, std::vector<int>{800});
    ASSERT_EQ(p.Demos.size(), 2u);
    EXPECT_EQ(p.Demos[0].Nome, "--demo-clientes");
    EXPECT_EQ(p.Demos[1].Nome, "--demo-vendas");
    EXPECT_FALSE(PlanejarInicio({"--demo-abertura=800"}).ModoDemo());
}

// The window starts as the way in asks: a sign-in on the start page with its services and the
// idle return; the demo on the product page, its search in focus, with neither.
TEST(PlanoInicio, TheWindowStartsAsASignInOrAsTheDemo) {
    const struct {
        bool Demo;
        int Pagina;
        bool Foco, Servicos, VoltaAoInicio;
    } casos[] = {
        {false, pgInicio, false, true, true},
        {true, pgProdutos, true, false, false},
    };
    for (const auto& c : casos) {
        const TEscolhasJanela e = EscolhasJanela(c.Demo);
        EXPECT_EQ(e.PaginaInicial, c.Pagina) << c.Demo;
        EXPECT_EQ(e.FocoNaBusca, c.Foco) << c.Demo;
        EXPECT_EQ(e.IniciarServicos, c.Servicos) << c.Demo;
        EXPECT_EQ(e.VoltaAoInicio, c.VoltaAoInicio) << c.Demo;
    }
}

// The frozen opening is read by the plan alone: the window only receives the millisecond.
TEST(AberturaDemo, TheFrozenMillisecondOfTheOpeningWindow) {
    struct Caso {
        const char* Parametro;
        bool Aceito;
        int Congelar;
    } casos[] = {
        {"--demo-abertura=1800", true, 1800}, {"--demo-abertura=12345678", true, 123456},
        {"--demo-abertura=abc", true, 3000},  {"--demo-abertura=", true, 3000},
        {"--demo-abertura=12a", true, 3000},  {"--Demo-Abertura=1800", false, -7},
        {"--demo-vendas", false, -7},
    };
    for (const Caso& c : casos) {
        const std::optional<int> congelar = LerAberturaDemo(c.Parametro);
        EXPECT_EQ(congelar.has_value(), c.Aceito) << c.Parametro;
        EXPECT_EQ(congelar.value_or(-7), c.Congelar) << c.Parametro;
    }
}

TEST(PlanoInicio, TheDemoSettingsComeFromTheEnvironmentAndTheSwitches) {
    // Unset variables stay unset; a variable set empty is kept empty.
    const std::map<std::string, std::string> ambiente = {
        {"OV_DEMO_VENDA", "2"},  {"OV_DEMO_ROLAR", "300"}, {"OV_DEMO_AVISO", ""},
        {"OV_DEMO_LC", "pagar"}, {"OUTRA", "x"},
    };
    auto ler = [&ambiente](const char* nome) -> const char* {
        const auto it = ambiente.find(nome);
        return it == ambiente.end() ? nullptr : it->second.c_str();
    };
    const TPlanoInicio p = PlanejarInicio({"--demo-vendas"}, ler);
    EXPECT_EQ(p.AjustesDemo.Venda, "2");
    EXPECT_EQ(p.AjustesDemo.Rolar, "300");
    EXPECT_EQ(p.AjustesDemo.Aviso, "");
    EXPECT_EQ(p.AjustesDemo.ListaCompra, "pagar");
    EXPECT_FALSE(p.AjustesDemo.Ver);
    EXPECT_FALSE(p.AjustesDemo.Fila);
    EXPECT_FALSE(p.AjustesDemo.AvisoFicha);
    EXPECT_FALSE(p.AjustesDemo.ConfigIfood);
    EXPECT_FALSE(p.AjustesDemo.ConfigCartoes);
    EXPECT_FALSE(p.AjustesDemo.ConfigAvisos);

    // The switches that change the settings page, in any case, also inside a longer one.
    const auto semAmbiente = [](const char*) -> const char* { return nullptr; };
    const TPlanoInicio c = PlanejarInicio({"--DEMO-CONFIG-CARTOES", "x--demo-avisos"}, semAmbiente);
    EXPECT_TRUE(c.AjustesDemo.ConfigCartoes);
    EXPECT_TRUE(c.AjustesDemo.ConfigAvisos);
    EXPECT_FALSE(c.AjustesDemo.ConfigIfood);
    EXPECT_TRUE(PlanejarInicio({"--demo-config-ifood"}, semAmbiente).AjustesDemo.ConfigIfood);
    EXPECT_FALSE(c.AjustesDemo.Venda);

    // The product form's add-on groups: that scene's switch written whole, in any case.
    EXPECT_FALSE(p.AjustesDemo.FichaComplementos);
    EXPECT_TRUE(
        PlanejarInicio({"--Demo-Ficha-Complementos"}, semAmbiente).AjustesDemo.FichaComplementos);
    EXPECT_FALSE(
        PlanejarInicio({"--demo-ficha-complementos=1"}, semAmbiente).AjustesDemo.FichaComplementos);
}

// The demo's hour: OV_DEMO_HORA as hh:mm, read here once; anything else starts no clock of its
// own and says why.
TEST(PlanoInicio, TheDemoHourComesFromTheEnvironment) {
    const struct {
        const char* Texto;
        int Minuto;  // -1: refused
    } casos[] = {
        {"00:30", 30},  {"07:05", 425}, {"7:05", 425}, {"13:00", 780}, {"23:59", 1439},
        {"24:00", -1},  {"12:60", -1},  {"1230", -1},  {"12:3", -1},   {"", -1},
        {"12:30 ", -1}, {"-1:30", -1},  {"ab:cd", -1}, {"123:00", -1}, {":30", -1},
    };
    for (const auto& c : casos) {
        auto ler = [&c](const char* nome) -> const char* {
            return std::string_view(nome) == "OV_DEMO_HORA" ? c.Texto : nullptr;
        };
        const TPlanoInicio p = PlanejarInicio({"--demo-vendas"}, ler);
        EXPECT_EQ(p.MinutoDemo.value_or(-1), c.Minuto) << c.Texto;
        EXPECT_EQ(p.ErroHoraDemo.empty(), c.Minuto >= 0) << c.Texto;
        if (c.Minuto < 0) {
            EXPECT_NE(p.ErroHoraDemo.find("OV_DEMO_HORA"), std::string::npos);
        }
    }
    const TPlanoInicio semHora =
        PlanejarInicio({"--demo-vendas"}, [](const char*) -> const char* { return nullptr; });
    EXPECT_FALSE(semHora.MinutoDemo);
    EXPECT_TRUE(semHora.ErroHoraDemo.empty());
}

}  // namespace teste_uplanoinicio
