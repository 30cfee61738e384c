// The statistics page: the geometry of its drawing pieces, its click targets, loads and
// navigation over the loopback stand-in, on the offscreen platform.
#include "ambiente.h"
#include "analytics/uestatpg.h"
#include "backend_teste.h"
#include "core/uapi.h"
#include "core/udatahora.h"
#include "core/uprod.h"
#include "gravador_textos.h"
#include "marca_foco_teste.h"
#include "porta_resposta.h"
#include "widgets/ucabecalhopg.h"
#include "widgets/ucombo.h"
#include "widgets/umarcafoco.h"
#include "widgets/upainel.h"
#include "widgets/upainellateral.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace teste_uestatpg {

using namespace ov;
using namespace ov::teste;

const std::string kCaminhoEstat = "/api/pdv/estatisticas";

TEST(GeometriaEstat, ContentColumnCardsTablesAndBars) {
    const struct {
        int W, Largura, Esquerda;
    } areas[] = {{560, 512, 24}, {600, 536, 32}, {1400, 1036, 182}};
    for (const auto& a : areas) {
        const TAreaFolha r = AreaConteudoEstat(a.W);
        EXPECT_EQ(r.Largura, a.Largura) << a.W;
        EXPECT_EQ(r.Esquerda, a.Esquerda) << a.W;
    }

    const auto tres = RetangulosCartoesEstat(10, 500, 0, 3, 100);
    ASSERT_EQ(tres.size(), 3u);
    EXPECT_EQ(ColunasCartoesEstat(500, 3), 2);
    EXPECT_EQ(tres[0], (TRetangulo{10, 0, 253, 100}));
    EXPECT_EQ(tres[1].Direita, 510);
    EXPECT_EQ(tres[1].Topo, 0);
    EXPECT_EQ(tres[2], (TRetangulo{10, 114, 253, 214}));
    EXPECT_EQ(AlturaGradeCartoesEstat(3, 2, 100), 214);
    const auto um = RetangulosCartoesEstat(10, 500, 0, 1, 100);
    ASSERT_EQ(um.size(), 1u);
    EXPECT_EQ(um[0], (TRetangulo{10, 0, 510, 100}));

    const struct {
        std::vector<int> Naturais;
        int Largura;
        std::vector<int> Esperado;
    } tabelas[] = {
        {{500, 200, 200}, 600, {200, 200, 200}},
        {{350, 300, 250}, 600, {120, 300, 250}},  // never below 120
        {{100, 100}, 300, {150, 150}},
        {{}, 300, {}},
    };
    for (const auto& t : tabelas)
        EXPECT_EQ(LargurasColunasEstat(t.Naturais, t.Largura), t.Esperado);
    EXPECT_EQ(AlturaTabelaEstat(0), 130);
    EXPECT_EQ(AlturaTabelaEstat(2), 134);

    TBarrasEst trinta(30);
    trinta[3].total = 50;
    const auto g = GeometriaBarrasEstat(0, 600, 0, trinta);
    ASSERT_EQ(g.size(), 30u);
    EXPECT_EQ(g[0].Barra.Largura(), 10);
    EXPECT_EQ(g[1].Barra.Esquerda, 20);
    EXPECT_EQ(g[3].Barra.Altura(), 142);
    EXPECT_EQ(g[0].Barra.Altura(), 6);
    const auto zeros = GeometriaBarrasEstat(0, 600, 0, TBarrasEst(7));
    for (const auto& b : zeros)
        EXPECT_EQ(b.Barra.Altura(), 6);
    EXPECT_EQ(LarguraPilulaEstat(40), 74);
}

TEST(GeometriaEstat, QuantitiesMonthsAndDayLabels) {
    const struct {
        double Valor;
        const char* Texto;
    } quantidades[] = {{2.5, "2,5"},   {1234.5, "1.234,5"}, {3, "3"},
                       {1234, "1234"}, {-4, "-4"},          {0.1234, "0,123"}};
    for (const auto& q : quantidades)
        EXPECT_EQ(FormatarQuantidadeMov(q.Valor), q.Texto);

    TDateTime maio = 0;
    ASSERT_TRUE(CodificarData(2026, 5, 14, maio));
    EXPECT_EQ(TextoMesAno(maio), QStringLiteral("Maio de 2026"));
    EXPECT_EQ(TextoMesAno(maio, true), QStringLiteral("maio de 2026"));
    EXPECT_EQ(RotuloDiaMov(maio, maio), QStringLiteral("Hoje"));
    EXPECT_EQ((QStringLiteral("Entrou ") + RotuloDiaMov(maio - 1, maio)).toUpper(),
              QStringLiteral("ENTROU ONTEM"));
    EXPECT_EQ(RotuloDiaMov(maio - 12, maio), QStringLiteral("02/05/2026"));
    EXPECT_EQ(TextoVerMais(25, false), QStringLiteral("Ver mais (15)"));
    EXPECT_EQ(TextoVerMais(25, true), QStringLiteral("Ver menos"));
    TNomeTotal n;
    EXPECT_EQ(TextoNomeTotal(n), QStringLiteral("—"));
    n.tem = true;
    n.nome = "Ana";
    EXPECT_EQ(TextoNomeTotal(n), QStringLiteral("Ana"));
}

// The stand-in answers each action from what the test set; it counts the requests per action.
class PaginaEstat : public TTesteBackend {
protected:
    void SetUp() override {
        TTesteBackend::SetUp();
        GarantirAplicacao();
        DefinirTokenAcesso("t1");
        Site->ResponderCom("POST", kCaminhoEstat, [this](const TRequisicaoRecebida& r) {
            std::string acao = "carregar";
            TRespostaSimulada resposta;
            {
                std::lock_guard<std::mutex> trava(FTrava);
                if (r.Corpo.find("\"movimento\"") != std::string::npos) acao = "movimento";
                if (r.Corpo.find("\"formas\"") != std::string::npos) acao = "formas";
                Corpos.push_back(r.Corpo);
                ++Contagem[acao];
                const auto& [status, corpo] = Respostas[acao];
                resposta = Resposta(status, corpo);
            }
            // A held panel answer waits for the test to let it go (at most 10 s).
            if (acao == "carregar") {
                Porta.Passar();
            }
            return resposta;
        });
        Definir("carregar", 200, R"({"ok":true,"painel":)" + PainelPadrao() + "}");
        Definir("movimento", 200, R"({"ok":true,"entradaLigada":true,"linhas":[]})");
        Definir("formas", 200, R"({"ok":true,"total":0,"formas":[],"dias":[]})");
    }

    static std::string PainelPadrao() {
        return R"({
            "maisVendidos":{"month":[{"produtoId":"p2","nome":"Leite","quantidade":"3","total":9}]},
            "categorias":{
                "month":[{"id":"c1","nome":"Padaria","quantidade":"3","total":30,
                          "produtos":[{"produtoId":"p1","nome":"Pão","quantidade":"2","total":20}]},
                         {"id":"c2","nome":"Frios","quantidade":"1","total":10}],
                "year":[{"id":"c3","nome":"Padaria","quantidade":"1","total":5},
                        {"id":"c4","nome":"Padaria","quantidade":"9","total":50,
                         "produtos":[{"produtoId":"p1","nome":"Pão","quantidade":"9","total":50}]}]
            },
            "produtos":[{"produtoId":"p1","nome":"Pão","x":"4"},{"produtoId":"p2","nome":"Leite","x":"1"}],
            "vendedoresPorProduto":{"p2":[{"nome":"Ana","quantidade":"3","total":9}]}
        })";
    }

    void Definir(const std::string& acao, int status, const std::string& corpo) {
        std::lock_guard<std::mutex> trava(FTrava);
        Respostas[acao] = {status, corpo};
    }
    int Quantas(const std::string& acao) {
        std::lock_guard<std::mutex> trava(FTrava);
        return Contagem[acao];
    }
    std::string UltimoCorpo() {
        std::lock_guard<std::mutex> trava(FTrava);
        return Corpos.empty() ? std::string() : Corpos.back();
    }
    void Zerar() {
        std::lock_guard<std::mutex> trava(FTrava);
        Contagem.clear();
        Corpos.clear();
    }
    // The panel's answers wait (Segurar) until Soltar.
    void Segurar() { Porta.Segurar(); }
    void Soltar() { Porta.Soltar(); }
    void TearDown() override {
        Soltar();
        TTesteBackend::TearDown();
    }
    // Lets the interface thread run until the sheet took its background load.
    static bool EsperarCarga(const TFolhaEstat& f) {
        return QTest::qWaitFor([&f] { return !f.CarregandoAoFundo(); }, 10000);
    }

    // Lays the sheet out and paints it (the click targets are recorded while painting).
    static void Pintar(TFolhaEstat& f) {
        if (f.width() != 1000) f.resize(1000, 800);
        (void)f.grab();
    }
    static std::set<int> Alvos(const TFolhaEstat& f) {
        std::set<int> r;
        for (int i = 0; i < f.QtdAlvos(); ++i)
            r.insert(f.Alvo(i).Id);
        return r;
    }

    std::map<std::string, std::pair<int, std::string>> Respostas;
    std::map<std::string, int> Contagem;
    std::vector<std::string> Corpos;

private:
    std::mutex FTrava;
    TPortaResposta Porta;
};

TEST_F(PaginaEstat, FailedFirstLoadShowsRetryAndProductChoiceHidden) {
    Definir("carregar", 500, R"({"error":"x"})");
    TFolhaEstat f;
    f.Carregar();
    Pintar(f);
    EXPECT_FALSE(f.carregado);
    EXPECT_FALSE(f.erro.empty());
    EXPECT_EQ(Alvos(f), (std::set<int>{300}));
    EXPECT_TRUE(f.painelProduto->isHidden());
    // The failed movement load says nothing about the entry record.
    EXPECT_TRUE(f.movimentoCarregado);

    Definir("carregar", 200, R"({"ok":true,"painel":)" + PainelPadrao() + "}");
    f.Clicar(300);
    Pintar(f);
    EXPECT_TRUE(f.carregado);
    EXPECT_TRUE(f.erro.empty());
    EXPECT_FALSE(f.painelProduto->isHidden());
    EXPECT_EQ(f.comboProduto->Items.Count(), 2);
    EXPECT_EQ(f.ProdutoAtual(), "p2");
    EXPECT_EQ(f.comboProduto->ItemIndex(), 1);

    // A reload that fails keeps the figures and shows no message.
    Definir("carregar", 500, R"({"error":"x"})");
    Zerar();
    f.Carregar();
    EXPECT_TRUE(f.carregado);
    EXPECT_FALSE(f.erro.empty());
    EXPECT_EQ(f.estat.produtos.size(), 2u);
    EXPECT_EQ(Quantas("formas"), 1);
    EXPECT_EQ(Quantas("movimento"), 1);
    Pintar(f);
    EXPECT_FALSE(Alvos(f).count(300));
}

TEST_F(PaginaEstat, TargetsAndInertIds) {
    TFolhaEstat f;
    f.Carregar();
    Pintar(f);
    const auto alvos = Alvos(f);
    for (int id :
         {100, 101, 102, 103, 110, 111, 112, 113, 120, 121, 122, 200, 201, 202, 210, 1000, 1001})
        EXPECT_TRUE(alvos.count(id)) << id;
    for (int id : {203, 211, 204, 300, 400})
        EXPECT_FALSE(alvos.count(id)) << id;

    // The measured height equals the painted one.
    EXPECT_EQ(f.MedirAltura(), f.AlturaConteudo());

    Zerar();
    const int per = f.periodoMaisVendidos;
    for (int id : {0, 99, 104, 109, 114, 119, 123, 199, 205, 209, 212, 301, 399, 500, 999, 101000})
        f.Clicar(id);
    EXPECT_EQ(f.periodoMaisVendidos, per);
    EXPECT_EQ(f.periodoLucro, 1);
    EXPECT_EQ(f.periodoComissoes, 0);
    EXPECT_FALSE(f.painelCategoria->EstaAberto());
    EXPECT_EQ(Quantas("carregar") + Quantas("formas") + Quantas("movimento"), 0);

    f.Clicar(112);
    f.Clicar(122);
    EXPECT_EQ(f.periodoLucro, 2);
    EXPECT_EQ(f.periodoComissoes, 2);
}

TEST_F(PaginaEstat, YearPillKeepsOrClosesTheDrawer) {
    TFolhaEstat f;
    f.Carregar();
    f.Clicar(1000);
    ASSERT_TRUE(f.painelCategoria->EstaAberto());
    EXPECT_EQ(f.nomeCategoria, QStringLiteral("Padaria"));
    f.Clicar(102);  // "Este ano": two categories named Padaria, the last one wins
    EXPECT_TRUE(f.painelCategoria->EstaAberto());
    EXPECT_EQ(f.categoriaSelecionada, 1);
    EXPECT_EQ(f.FecharPainel(), true);
    EXPECT_EQ(f.FecharPainel(), false);

    f.Clicar(101);
    f.Clicar(1001);  // Frios: no sales this year
    ASSERT_TRUE(f.painelCategoria->EstaAberto());
    f.Clicar(102);
    EXPECT_FALSE(f.painelCategoria->EstaAberto());
    f.Clicar(1005);  // beyond the rows
    EXPECT_FALSE(f.painelCategoria->EstaAberto());
}

TEST_F(PaginaEstat, ProductChoiceFollowsItsSection) {
    TFolhaEstat f;
    f.Carregar();
    Pintar(f);
    ASSERT_GT(f.retanguloProduto.Altura(), 0);
    EXPECT_EQ(f.painelProduto->y(), f.retanguloProduto.Topo);
    f.DefinirRolagem(300);
    EXPECT_EQ(f.painelProduto->y(), f.retanguloProduto.Topo - f.Rolagem());
    EXPECT_EQ(f.painelProduto->width(), f.retanguloProduto.Largura());

    // Picking a product: the sellers table follows it (p1 has no sellers, p2 one row).
    Pintar(f);
    const int comVendedor = f.AlturaConteudo();
    f.comboProduto->DefinirIndice(0);
    f.comboProduto->AoMudar(f.comboProduto);
    EXPECT_EQ(f.ProdutoAtual(), "p1");
    Pintar(f);
    EXPECT_EQ(f.AlturaConteudo(), comVendedor - 46 - 42 + 130);
    EXPECT_EQ(f.comboProduto->ItemIndex(), 0);
}

TEST_F(PaginaEstat, MonthArrowsAndDrill) {
    const TDateTime hoje = ObterHojeServidor();
    const TDataHoraCivil c = DecodificarDataHora(hoje);
    Definir("formas", 200, R"({"ok":true,"total":30,
        "formas":[{"forma":"Pix","qtd":2,"total":20},{"forma":"Dinheiro","qtd":1,"total":10}],
        "dias":[{"dia":"2026-05-02","valores":{"Pix":20,"Dinheiro":0.004}},
                {"dia":"2026-05-03","valores":{"Dinheiro":10}}]})");
    TFolhaEstat f;
    f.Carregar();
    Pintar(f);
    EXPECT_FALSE(Alvos(f).count(211));
    Zerar();
    f.Clicar(211);  // at its limit
    EXPECT_EQ(Quantas("formas"), 0);

    f.Clicar(210);
    EXPECT_EQ(Quantas("formas"), 1);
    const int anterior = c.Mes == 1 ? 12 : c.Mes - 1;
    const int anoAnterior = c.Mes == 1 ? c.Ano - 1 : c.Ano;
    char mes[32];
    std::snprintf(mes, sizeof mes, "%04d-%02d", anoAnterior, anterior);
    EXPECT_EQ(UltimoCorpo(), std::string(R"({"acao":"formas","mes":")") + mes + "\"}");
    Pintar(f);
    EXPECT_TRUE(Alvos(f).count(211));
    EXPECT_TRUE(Alvos(f).count(400));
    EXPECT_TRUE(Alvos(f).count(401));
    f.Clicar(211);
    EXPECT_EQ(Quantas("formas"), 2);
    std::snprintf(mes, sizeof mes, "%04d-%02d", c.Ano, c.Mes);
    EXPECT_EQ(UltimoCorpo(), std::string(R"({"acao":"formas","mes":")") + mes + "\"}");

    // The drill opens, moves and closes; a height check covers the hidden 0.004.
    Pintar(f);
    const int semDrill = f.AlturaConteudo();
    f.Clicar(401);
    EXPECT_EQ(f.formaSelecionada, 1);
    Pintar(f);
    const int comDinheiro = f.AlturaConteudo();
    f.Clicar(400);
    EXPECT_EQ(f.formaSelecionada, 0);
    Pintar(f);
    EXPECT_EQ(f.AlturaConteudo(), comDinheiro);  // one day shown in each
    EXPECT_EQ(comDinheiro, semDrill + 14 + 28 + 32);
    f.Clicar(400);
    EXPECT_EQ(f.formaSelecionada, -1);
    Pintar(f);
    EXPECT_EQ(f.AlturaConteudo(), semDrill);
    EXPECT_EQ(f.MedirAltura(), semDrill);
}

TEST_F(PaginaEstat, DayArrowsMovementListAndNotice) {
    std::string linhas;
    for (int i = 0; i < 25; ++i)
        linhas += std::string(i ? "," : "") + R"({"nome":"P)" + std::to_string(i) +
                  R"(","entrou":2.5,"saiu":1,"estoque":3})";
    Definir("movimento", 200, R"({"ok":true,"entradaLigada":true,"linhas":[)" + linhas + "]}");
    TFolhaEstat f;
    f.Carregar();
    Pintar(f);
    EXPECT_TRUE(Alvos(f).count(204));
    EXPECT_FALSE(Alvos(f).count(203));
    const int recolhida = f.AlturaConteudo();
    f.Clicar(204);
    EXPECT_TRUE(f.verMais);
    Pintar(f);
    EXPECT_EQ(f.AlturaConteudo(), recolhida + 15 * 40);

    Zerar();
    f.Clicar(203);  // today: nothing
    EXPECT_EQ(Quantas("movimento"), 0);
    f.Clicar(200);
    EXPECT_EQ(Quantas("movimento"), 1);
    EXPECT_FALSE(f.verMais);  // a day change collapses the list
    EXPECT_EQ(UltimoCorpo(), R"({"acao":"movimento","dia":")" +
                                 FormatarDataHora(SoData(ObterHojeServidor()) - 1, "yyyy-mm-dd") +
                                 "\"}");
    Pintar(f);
    EXPECT_TRUE(Alvos(f).count(203));
    f.Clicar(203);
    EXPECT_EQ(Quantas("movimento"), 2);
    EXPECT_EQ(SoData(f.diaMovimento), SoData(ObterHojeServidor()));
    f.DefinirDiaMovimento(ObterHojeServidor() + 5);  // a future pick loads today
    EXPECT_EQ(SoData(f.diaMovimento), SoData(ObterHojeServidor()));

    // Exactly 10 rows: no pill.
    linhas.clear();
    for (int i = 0; i < 10; ++i)
        linhas += std::string(i ? "," : "") + R"({"nome":"P","saiu":1})";
    Definir("movimento", 200, R"({"ok":true,"entradaLigada":false,"linhas":[)" + linhas + "]}");
    f.Clicar(201);
    Pintar(f);
    EXPECT_FALSE(Alvos(f).count(204));
    const int comAviso = f.AlturaConteudo();

    // A failed load: the notice does not show (only the error line).
    Definir("movimento", 500, R"({"error":"x"})");
    f.CarregarMovimento();
    EXPECT_FALSE(f.erroMovimento.empty());
    Pintar(f);
    EXPECT_LT(f.AlturaConteudo(), comAviso);
    EXPECT_EQ(f.MedirAltura(), f.AlturaConteudo());
}

// The day's totals never add units and kilograms into one figure: each measure is summed
// apart, as the catalogue weighs the product of each row (a product it does not know is
// weighed when one of its quantities has a fraction).
TEST(GeometriaEstat, TheDaysTotalsKeepUnitsAndKilogramsApart) {
    const TPesoPorNome catalogo = {{"Queijo prato", true}, {"Refrigerante 2L", false}};
    struct Caso {
        std::vector<TMovLinha> Linhas;
        QString Entrou;
        QString Saiu;
    } casos[] = {
        // 106 units and 0,776 kg went out: "106,776" would add them.
        {{{"Refrigerante 2L", 0, 100, 20}, {"Pão", 0, 6, 40}, {"Banana", 0, 0.776, 3.224}},
         QStringLiteral("0"),
         QStringLiteral("106 un · 0,776 kg")},
        // A weighed product sold in whole kilos is still kilograms; a stock with a fraction
        // marks a product the catalogue does not know as weighed.
        {{{"Queijo prato", 2, 2, 10}, {"Refrigerante 2L", 12, 3, 9}, {"Carne", 0, 1, 4.5}},
         QStringLiteral("12 un · 2 kg"),
         QStringLiteral("3 un · 3 kg")},
        {{{"Pão", 30, 1234, 40}}, QStringLiteral("30 un"), QStringLiteral("1234 un")},
        {{{"Banana", 0.5, 0.25, 1.25}, {"Queijo prato", 1.2346, 0, 3}},
         QStringLiteral("1,735 kg"),
         QStringLiteral("0,25 kg")},
        {{}, QStringLiteral("0"), QStringLiteral("0")},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(TextoSomaMov(SomarMovimento(c.Linhas, catalogo, false)), c.Entrou)
            << c.Saiu.toStdString();
        EXPECT_EQ(TextoSomaMov(SomarMovimento(c.Linhas, catalogo, true)), c.Saiu)
            << c.Saiu.toStdString();
    }
}

// The catalogue the page asks is the product store's: a movement that comes in learns which
// of its products are weighed; a name of two products of different measures is not known.
TEST_F(PaginaEstat, TheMovementLearnsTheMeasuresFromTheCatalogue) {
    CadastroProdutos().Limpar();
    struct TLimpar {
        ~TLimpar() { CadastroProdutos().Limpar(); }
    } limpar;
    TCadastroProdutos::TCarga carga;
    carga.Empresa = EmpresaId();
    carga.Ok = true;
    const auto produto = [&](const char* id, const char* nome, bool peso) {
        TProd p;
        p.id = id;
        p.nome = nome;
        p.vendido_por_peso = peso;
        carga.Registros.push_back(p);
    };
    produto("1", "Queijo prato", true);
    produto("2", "Refrigerante 2L", false);
    produto("3", "Bolo", true);
    produto("4", "Bolo", false);
    std::string erroCarga;
    bool respondeu = false;
    ASSERT_TRUE(CadastroProdutos().InstalarCarga(std::move(carga), erroCarga, respondeu))
        << erroCarga;
    Definir("movimento", 200,
            R"({"ok":true,"entradaLigada":true,"linhas":[
                {"nome":"Queijo prato","entrou":0,"saiu":2,"estoque":5},
                {"nome":"Refrigerante 2L","entrou":0,"saiu":3,"estoque":9},
                {"nome":"Bolo","entrou":0,"saiu":1,"estoque":2}]})");
    TFolhaEstat f;
    f.CarregarMovimento();
    EXPECT_EQ(f.pesoMovimento, (TPesoPorNome{{"Queijo prato", true}, {"Refrigerante 2L", false}}));
    EXPECT_EQ(TextoSomaMov(SomarMovimento(f.movimento.linhas, f.pesoMovimento, true)),
              QStringLiteral("4 un · 2 kg"));
}

TEST_F(PaginaEstat, EveryBlockMeasuresAsItPaints) {
    TFolhaEstat f;
    f.Carregar();
    f.formas.formas = {{"Pix", 2, 20}, {"Dinheiro", 1, 10}};
    f.formas.dias = {{"2026-05-02", {20, 0.004}}, {"2026-05-03", {5}}, {"2026-05-04", {0, -0.003}}};
    f.formasCarregadas = true;
    f.erroFormas = "Falhou";
    f.movimento.linhas.assign(12, TMovLinha{"P", 2.5, 1, -3});
    f.movimentoCarregado = true;
    f.verMais = true;
    TBarrasEst barras(5);
    barras[2].total = 7;
    TGrade grade = {{QStringLiteral("a"), QStringLiteral("b")}, {QStringLiteral("c")}};
    QImage imagem(1000, 3000, QImage::Format_RGB32);
    QPainter p(&imagem);
    // Each block from y = 10, painted and then measured.
    const std::vector<std::function<void(int&)>> blocos = {
        [&](int& y) { f.DesenharFormas(p, 20, y, 900); },
        [&](int& y) { f.DesenharMovimento(p, 20, y, 900); },
        [&](int& y) {
            f.DesenharCartoes(p, 20, 900, y, {"A", "B", "C"}, {"1", "2", "3"},
                              {"nota longa que quebra em mais de uma linha", "", ""},
                              {true, false, false}, true, true);
        },
        [&](int& y) {
            f.DesenharTabela(p, 20, 600, y, {"X", "Y"}, grade, 1, "vazio");
        },
        [&](int& y) {
            f.DesenharTabela(p, 20, 600, y, {"X", "Y"}, {}, -1, "vazio");
        },
        [&](int& y) {
            f.DesenharPilulas(p, 20, y, {"Hoje", "Total"}, 1, 100);
        },
        [&](int& y) { f.DesenharBarras(p, 20, 600, y, barras); },
        [&](int& y) {
            f.DesenharSecao(p, 20, 900, y, "Seção", [&](QPainter& c, int x, int w, int& yy) {
                f.DesenharBarras(c, x, w, yy, barras);
            });
        },
    };
    for (int forma : {-1, 0, 1}) {
        f.formaSelecionada = forma;
        for (std::size_t i = 0; i < blocos.size(); ++i) {
            int pintado = 10;
            blocos[i](pintado);
            int medido = 10;
            {
                TMedicaoFolha medir;
                blocos[i](medido);
            }
            EXPECT_EQ(medido, pintado) << "bloco " << i << " forma " << forma;
            EXPECT_FALSE(MedindoFolha);
        }
    }

    // The drill: Pix shows one day; Dinheiro's days are all 0.004 or less in size.
    const auto alturaFormas = [&](int forma) {
        f.formaSelecionada = forma;
        int y = 0;
        f.DesenharFormas(p, 20, y, 900);
        return y;
    };
    const int sem = alturaFormas(-1);
    EXPECT_EQ(alturaFormas(0), sem + 14 + 28 + 32);
    EXPECT_EQ(alturaFormas(1), sem + 14 + 28 + 24);  // "Nada nessa forma no mês."

    // Sizes the pieces give: a table without rows is 130 high; pills 50; bars 180.
    int y = 0;
    f.DesenharTabela(p, 0, 600, y, {"X"}, {}, -1, "vazio");
    EXPECT_EQ(y, 130);
    y = 0;
    f.DesenharPilulas(p, 0, y, {"Hoje"}, 0, 100);
    EXPECT_EQ(y, 50);
    y = 0;
    f.DesenharBarras(p, 0, 600, y, {});
    EXPECT_EQ(y, 180);
}

TEST_F(PaginaEstat, DrawerSheetListsTheCategorysProducts) {
    TFolhaEstat f;
    f.Carregar();
    f.folhaCategoria->resize(460, 600);
    EXPECT_EQ(f.folhaCategoria->MedirAltura(), 18);  // nothing selected
    f.Clicar(1000);
    EXPECT_EQ(f.folhaCategoria->MedirAltura(), 74 + 48 + 8);  // one product
    f.Clicar(1001);
    EXPECT_EQ(f.folhaCategoria->MedirAltura(), 74 + 70);  // "Sem itens no período."
}

// The sheet with its content painter in reach of a test.
class TFolhaEstatAberta : public TFolhaEstat {
public:
    using TFolhaEstat::DesenharConteudo;
};

// Each takings card shows its own figure and count under its caption: every figure of the
// answer differs, so one card showing another's is seen.
TEST_F(PaginaEstat, EachTakingsCardShowsItsOwnFigure) {
    Definir("carregar", 200,
            R"({"ok":true,"painel":{"cartoes":{"totalHoje":123.45,"pedidosHoje":7,)"
            R"("totalMes":6789.01,"pedidosMes":312,"ticketMedioMes":21.76}}})");
    TFolhaEstatAberta f;
    f.Carregar();
    ASSERT_TRUE(f.carregado) << f.erro;
    TGravador gravador(1000);
    int altura = 0;
    {
        QPainter p(&gravador);
        f.DesenharConteudo(p, 1000, altura);
    }
    const std::vector<TTextoGravado>& textos = gravador.Textos();
    // The first two texts under the caption, in its column.
    auto abaixo = [&textos](const QString& rotulo) {
        const TTextoGravado* r = nullptr;
        for (const TTextoGravado& t : textos)
            if (!r && t.Texto == rotulo) r = &t;
        std::vector<const TTextoGravado*> coluna;
        for (const TTextoGravado& t : textos)
            if (r && t.Ponto.y() > r->Ponto.y() && std::abs(t.Ponto.x() - r->Ponto.x()) < 0.5)
                coluna.push_back(&t);
        std::sort(coluna.begin(), coluna.end(),
                  [](auto* a, auto* b) { return a->Ponto.y() < b->Ponto.y(); });
        QStringList s;
        for (size_t i = 0; i < coluna.size() && i < 2; ++i)
            s << coluna[i]->Texto;
        return s;
    };
    EXPECT_EQ(abaixo(QStringLiteral("Vendas hoje")),
              (QStringList{QStringLiteral("R$ 123,45"), QStringLiteral("7 pedidos")}));
    EXPECT_EQ(abaixo(QStringLiteral("Vendas este mês")),
              (QStringList{QStringLiteral("R$ 6.789,01"), QStringLiteral("312 pedidos")}));
    EXPECT_EQ(abaixo(QStringLiteral("Ticket médio (mês)")),
              (QStringList{QStringLiteral("R$ 21,76"), QStringLiteral("312 pedidos no mês")}));
}

TEST_F(PaginaEstat, OneLoadPerShow) {
    Definir("carregar", 500, R"({"error":"x"})");
    TPaginaEstat p;
    p.resize(900, 700);
    p.Ativar();
    p.Recarregar();
    ASSERT_TRUE(EsperarCarga(*p.Folha()));
    EXPECT_EQ(Quantas("carregar"), 1);
    EXPECT_EQ(Quantas("formas"), 1);
    p.Ativar();  // shown again after a failed load
    p.Recarregar();
    ASSERT_TRUE(EsperarCarga(*p.Folha()));
    EXPECT_EQ(Quantas("carregar"), 2);
    EXPECT_EQ(Quantas("movimento"), 2);
    Definir("carregar", 200, R"({"ok":true,"painel":)" + PainelPadrao() + "}");
    p.Ativar();
    p.Recarregar();
    ASSERT_TRUE(EsperarCarga(*p.Folha()));
    EXPECT_EQ(Quantas("carregar"), 3);
    p.Ativar();  // loaded: the reload refreshes
    p.Recarregar();
    ASSERT_TRUE(EsperarCarga(*p.Folha()));
    EXPECT_EQ(Quantas("carregar"), 4);
    p.show();
    EXPECT_EQ(p.Folha()->geometry(), p.rect());
}

TEST_F(PaginaEstat, ARepeatedShowWithTheSameFiguresKeepsThePaintedPage) {
    TPaginaEstat p;
    p.resize(1000, 700);
    p.show();
    p.Ativar();
    TFolhaEstat& f = *p.Folha();
    ASSERT_TRUE(EsperarCarga(f));
    (void)p.grab();
    const int pinturas = f.QtdPinturasImagem();
    EXPECT_LE(f.AlturaImagem(), 2 * 700);  // rows around the screen, not the whole page
    EXPECT_GT(f.AlturaConteudo(), 700);

    // A click on the page already shown: Ativar, then the reload, which finds the same figures.
    p.Ativar();
    p.Recarregar();
    ASSERT_TRUE(EsperarCarga(f));
    EXPECT_EQ(Quantas("carregar"), 2);
    EXPECT_FALSE(f.LayoutPendente());
    (void)p.grab();
    EXPECT_EQ(f.QtdPinturasImagem(), pinturas);

    // A figure that changed, or a chosen form that the reload clears, is painted again.
    Definir("formas", 200,
            R"({"ok":true,"total":10,"formas":[{"forma":"Pix","qtd":1,"total":10}],"dias":[]})");
    p.Ativar();
    p.Recarregar();
    ASSERT_TRUE(EsperarCarga(f));
    (void)p.grab();
    const int depoisDaForma = f.QtdPinturasImagem();
    EXPECT_GT(depoisDaForma, pinturas);
    f.Clicar(400);
    EXPECT_EQ(f.formaSelecionada, 0);
    (void)p.grab();
    const int comForma = f.QtdPinturasImagem();
    EXPECT_GT(comForma, depoisDaForma);
    p.Ativar();
    p.Recarregar();
    ASSERT_TRUE(EsperarCarga(f));
    EXPECT_EQ(f.formaSelecionada, -1);
    (void)p.grab();
    EXPECT_GT(f.QtdPinturasImagem(), comForma);
}

// A show returns at once: the sheet paints what it has while the figures are on their way, a
// show while they are does not ask again, and they are painted when they come.
TEST_F(PaginaEstat, AShowDoesNotWaitForTheFiguresAndTakesThemWhenTheyCome) {
    Segurar();
    TPaginaEstat p;
    p.resize(1000, 700);
    p.show();
    TFolhaEstat& f = *p.Folha();
    p.Ativar();
    p.Recarregar();
    EXPECT_TRUE(f.CarregandoAoFundo());
    EXPECT_FALSE(f.carregado);
    (void)p.grab();  // the loading state
    EXPECT_TRUE(EsperarAte([this] { return Quantas("carregar") == 1; }));
    p.Ativar();  // shown again while the load runs
    p.Recarregar();
    EXPECT_FALSE(f.carregado);
    const int pinturas = f.QtdPinturasImagem();
    Soltar();
    ASSERT_TRUE(EsperarCarga(f));
    EXPECT_EQ(Quantas("carregar"), 1);
    EXPECT_EQ(Quantas("formas"), 1);
    EXPECT_EQ(Quantas("movimento"), 1);
    EXPECT_TRUE(f.carregado);
    EXPECT_EQ(f.estat.produtos.size(), 2u);
    EXPECT_EQ(f.comboProduto->Items.Count(), 2);
    (void)p.grab();
    EXPECT_GT(f.QtdPinturasImagem(), pinturas);
    EXPECT_GT(f.AlturaConteudo(), 700);
}

// A failed answer: before any figures the message with "Tentar de novo"; after them the figures
// stay. A month chosen while the load ran keeps its own forms.
TEST_F(PaginaEstat, AFailedBackgroundLoadShowsTheErrorAndALaterChoiceWins) {
    Definir("carregar", 500, R"({"error":"x"})");
    TPaginaEstat p;
    p.resize(1000, 700);
    TFolhaEstat& f = *p.Folha();
    p.Ativar();
    ASSERT_TRUE(EsperarCarga(f));
    Pintar(f);
    EXPECT_FALSE(f.carregado);
    EXPECT_FALSE(f.erro.empty());
    EXPECT_EQ(Alvos(f), (std::set<int>{300}));

    Definir("carregar", 200, R"({"ok":true,"painel":)" + PainelPadrao() + "}");
    Segurar();
    p.Ativar();
    EXPECT_TRUE(EsperarAte([this] { return Quantas("carregar") == 2; }));
    // The previous month, chosen while the panel is on its way, is read on the spot.
    Definir("formas", 200,
            R"({"ok":true,"total":10,"formas":[{"forma":"Pix","qtd":1,"total":10}],"dias":[]})");
    f.Clicar(210);
    EXPECT_EQ(f.formas.formas.size(), 1u);
    Definir("formas", 200, R"({"ok":true,"total":0,"formas":[],"dias":[]})");
    Soltar();
    ASSERT_TRUE(EsperarCarga(f));
    EXPECT_TRUE(f.carregado);
    EXPECT_TRUE(f.erro.empty());
    EXPECT_EQ(f.formas.formas.size(), 1u);  // the load's older month is dropped

    Definir("carregar", 500, R"({"error":"x"})");
    p.Ativar();
    p.Recarregar();
    ASSERT_TRUE(EsperarCarga(f));
    EXPECT_TRUE(f.carregado);
    EXPECT_FALSE(f.erro.empty());
    EXPECT_EQ(f.estat.produtos.size(), 2u);
}

TEST_F(PaginaEstat, PaintingOnlyTheScreenLooksLikeTheWholePage) {
    TFolhaEstat soTela;
    TFolhaEstat inteira;
    inteira.DefinirPintarSoVisivel(false);
    for (TFolhaEstat* f : {&soTela, &inteira}) {
        f->Carregar();
        f->resize(1000, 600);
        f->show();
    }
    ASSERT_TRUE(soTela.PintaSoVisivel());
    EXPECT_EQ(soTela.grab().toImage(), inteira.grab().toImage());
    for (int y : {1, 333, 600, 1234, 100000}) {
        soTela.DefinirRolagem(y);
        inteira.DefinirRolagem(y);
        EXPECT_EQ(soTela.grab().toImage(), inteira.grab().toImage()) << y;
    }
    EXPECT_EQ(soTela.Rolagem(), soTela.RolagemMaxima());
    EXPECT_GT(soTela.RolagemMaxima(), 0);
}

// The title and subtitle are the page header's labels: they look as the sheet painted them at
// the top of its content, and scroll away with it.
TEST_F(PaginaEstat, TheHeaderLabelsLookAsThePaintedTitleAndScrollWithTheContent) {
    TFolhaEstat f;
    f.Carregar();
    f.resize(1366, 700);
    f.show();
    const QImage foto = f.grab().toImage();
    const TAreaFolha area = AreaConteudoEstat(1366);
    struct Caso {
        QLabel* Rotulo;
        int Topo;
        int Tamanho;
        int Tipo;
        unsigned Cor;
    } casos[] = {{f.RotuloTitulo(), 24, 26, 2, 0x182620},
                 {f.RotuloSubtitulo(), 62, 14, 0, 0x46534B}};
    for (const Caso& c : casos) {
        EXPECT_EQ(c.Rotulo->geometry().topLeft(), QPoint(area.Esquerda, c.Topo));
        QImage esperada(c.Rotulo->size(), QImage::Format_RGB32);
        esperada.fill(f.CorFundo());
        {
            QPainter p(&esperada);
            UsarFonte(p, c.Tamanho, c.Tipo, CorRGB(c.Cor));
            EscreverTextoEsquerda(p, 0, 0, c.Rotulo->text());
        }
        EXPECT_EQ(foto.copy(c.Rotulo->geometry()).convertToFormat(QImage::Format_RGB32), esperada)
            << c.Rotulo->text().toStdString();
    }
    EXPECT_FALSE(f.Cabecalho()->TituloCoberto());
    EXPECT_TRUE(f.Cabecalho()->TextosCortados().isEmpty());
    f.DefinirRolagem(50);
    EXPECT_EQ(f.RotuloTitulo()->y(), 24 - 50);
    EXPECT_EQ(f.RotuloSubtitulo()->y(), 62 - 50);
}

// The page in a window of its own, loaded and laid out, the focus mark on.
class PaginaEstatTeclado : public PaginaEstat {
protected:
    void SetUp() override {
        PaginaEstat::SetUp();
        Marca = std::make_unique<TMarcaFocoLigada>();
        Janela = std::make_unique<QWidget>();
        Janela->resize(1000, 700);
        Folha = new TFolhaEstat(Janela.get());
        Folha->setGeometry(Janela->rect());
        Folha->Carregar();
        Janela->show();
        Janela->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Janela.get()));
        Assentar();
    }
    void TearDown() override {
        Janela.reset();
        Marca.reset();
        PaginaEstat::TearDown();
    }
    void Assentar() {
        QCoreApplication::processEvents();
        (void)Folha->grab();  // a paint lays the sheet out
    }
    // What has the focus: the id of the sheet's target the focused control stands over where
    // it shows, -1 for the product choice, -2 for the sheet, -3 for anything else.
    int Foco() const {
        QWidget* foco = QApplication::focusWidget();
        if (foco == Folha->comboProduto) return -1;
        if (foco == Folha) return -2;
        if (!foco || !Folha->isAncestorOf(foco)) return -3;
        const QRect naFolha(foco->mapTo(Folha, QPoint(0, 0)), foco->size());
        for (int i = 0; i < Folha->QtdAlvos(); ++i)
            if (Folha->Alvo(i).R.ParaQRect().translated(0, -Folha->Rolagem()) == naFolha)
                return Folha->Alvo(i).Id;
        return -3;
    }
    // Tabs from the sheet to the control over the target id; false when Tab does not reach it.
    bool Focar(int id) {
        Folha->setFocus(Qt::TabFocusReason);
        for (int passo = 0; passo < 40; ++passo) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            Assentar();
            if (Foco() == id) return true;
            if (Foco() == -2) return false;
        }
        return false;
    }
    std::string Mes(int delta) const {
        const TDataHoraCivil c = DecodificarDataHora(ObterHojeServidor());
        const int m = c.Ano * 12 + c.Mes - 1 + delta;
        char texto[16];
        std::snprintf(texto, sizeof texto, "%04d-%02d", m / 12, m % 12 + 1);
        return texto;
    }

    std::unique_ptr<TMarcaFocoLigada> Marca;
    std::unique_ptr<QWidget> Janela;
    TFolhaEstat* Folha = nullptr;
};

// From the sheet, Tab goes to each of the page's controls in reading order (the month's arrow,
// the day's arrow, "Hoje" and date, the three rows of period pills with the product choice
// before the commissions'), then round to the sheet: each scrolled into view, over its painted
// target, with the ring round it. The rows (categories) stay the arrow keys' on the sheet.
TEST_F(PaginaEstatTeclado, TabReachesEveryControlOfThePageInReadingOrderEachRinged) {
    Folha->setFocus(Qt::TabFocusReason);
    std::vector<int> caminho;
    for (int passo = 0; passo < 40 && !HasFailure(); ++passo) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        Assentar();
        const int foco = Foco();
        if (foco == -2) break;
        caminho.push_back(foco);
        QWidget* w = QApplication::focusWidget();
        ASSERT_GE(foco, -1) << w->metaObject()->className();
        const QRect naFolha(w->mapTo(Folha, QPoint(0, 0)), w->size());
        EXPECT_TRUE(Folha->rect().contains(naFolha)) << foco;
        EXPECT_EQ(ControleComMarcaFoco(), w) << foco;
        EXPECT_EQ(RetanguloMarcaFoco(), naFolha.adjusted(-2, -2, 2, 2)) << foco;
    }
    EXPECT_EQ(caminho, (std::vector<int>{210, 200, 201, 202, 100, 101, 102, 103, 110, 111, 112, 113,
                                         -1, 120, 121, 122}));
}

// On a control's stop Space and Enter act as its click and the focus stays on it (or, when the
// control goes, moves to the one before it); the arrow keys go to the control before or after
// it, acting on nothing; Page Down scrolls the sheet.
TEST_F(PaginaEstatTeclado, TheControlsActOnSpaceAndEnterAndTheArrowKeysGoToTheNextControl) {
    struct TCaso {
        int De;
        Qt::Key Tecla;
        int Foco;  // the control focused after the key
        std::function<void()> Conferir;
    };
    const TDateTime hoje = SoData(ObterHojeServidor());
    const auto comissoes = [this](int p) {
        return [this, p] { EXPECT_EQ(Folha->periodoComissoes, p); };
    };
    const auto mes = [this](int delta) {
        return
            [this, delta] { EXPECT_EQ(FormatarDataHora(Folha->mesFormas, "yyyy-mm"), Mes(delta)); };
    };
    const auto dia = [this, hoje](int delta) {
        return [this, hoje, delta] { EXPECT_EQ(SoData(Folha->diaMovimento), hoje + delta); };
    };
    const TCaso casos[] = {
        {120, Qt::Key_Right, 121, comissoes(0)},
        {121, Qt::Key_Space, 121, comissoes(1)},
        {122, Qt::Key_Return, 122, comissoes(2)},
        {110, Qt::Key_Left, 103, [this] { EXPECT_EQ(Folha->periodoLucro, 1); }},
        {210, Qt::Key_Up, 210, mes(0)},  // the first control: nowhere to go
        {210, Qt::Key_Return, 210, mes(-1)},
        {210, Qt::Key_Right, 211, mes(-1)},  // the next month's arrow, back in the past
        {211, Qt::Key_Space, 210, mes(0)},   // the current month again: the arrow goes
        {200, Qt::Key_Space, 200, dia(-1)},
        {202, Qt::Key_Down, 203, dia(-1)},
        {203, Qt::Key_Enter, 202, dia(0)},
        {200, Qt::Key_Space, 200, dia(-1)},
        {201, Qt::Key_Space, 201, dia(0)},  // "Hoje"
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(std::to_string(caso.De) + " key " + std::to_string(caso.Tecla));
        ASSERT_TRUE(Focar(caso.De));
        QTest::keyClick(QApplication::focusWidget(), caso.Tecla);
        Assentar();
        EXPECT_EQ(Foco(), caso.Foco);
        EXPECT_EQ(ControleComMarcaFoco(), QApplication::focusWidget());
        caso.Conferir();
    }
    ASSERT_TRUE(Focar(100));
    const int rolagem = Folha->Rolagem();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
    EXPECT_GT(Folha->Rolagem(), rolagem);
}

// At every window width, from the 1024×600 window's (the sheet beside the menu, open or
// folded) up, every text painted stays inside the content column: the categories' help wraps
// inside its card rather than running out of it.
TEST_F(PaginaEstat, EveryTextStaysInsideTheContentColumnAtEveryWidth) {
    TFolhaEstatAberta f;
    f.Carregar();
    ASSERT_TRUE(f.carregado) << f.erro;
    for (const int largura : {1024 - 210, 1024 - 78, 1366 - 210, 1920 - 210}) {
        SCOPED_TRACE(largura);
        TGravador gravador(largura);
        int altura = 0;
        {
            QPainter p(&gravador);
            f.DesenharConteudo(p, largura, altura);
        }
        const TAreaFolha area = AreaConteudoEstat(largura);
        bool ajuda = false;
        for (const TTextoGravado& t : gravador.Textos()) {
            const double fim = t.Ponto.x() + QFontMetricsF(t.Fonte).horizontalAdvance(t.Texto);
            EXPECT_GE(t.Ponto.x(), area.Esquerda) << t.Texto.toStdString();
            EXPECT_LE(fim, area.Esquerda + area.Largura) << t.Texto.toStdString();
            ajuda = ajuda || t.Texto.startsWith(QStringLiteral("No mesmo período"));
        }
        EXPECT_TRUE(ajuda);
    }
}

}  // namespace teste_uestatpg
