// The ABC page: counts, list columns, the classes B and C card and its row limit, loads over the
// loopback stand-in, on the offscreen platform.
#include "analytics/ucurvaabcpg.h"
#include "backend_teste.h"
#include "porta_resposta.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>
#include <string>

namespace teste_ucurvaabcpg {

using namespace ov;
using namespace ov::teste;

const std::string kCaminhoAbc = "/api/pdv/curva-abc";

TItemAbc Item(char classe, const std::string& nome = "Pão") {
    TItemAbc i;
    i.nome = nome;
    i.categoria = "Padaria";
    i.classe = classe;
    i.faturamento = 12.5;
    i.quantidade = 1.25;
    i.por_peso = true;
    i.cupons = 3;
    i.acumulado_pct = 40;
    return i;
}

TEST(ContagemAbc, CardsCountTheClassesAndTheUnsoldShare) {
    const struct {
        int32_t Catalogo, Vendidos;
        int32_t NaoVendidos, Percentual;
    } casos[] = {
        {74, 16, 58, 78}, {0, 0, 0, 0},
        {0, 5, 0, 0},     {10, 12, 0, 0},  // more sold than the catalogue holds
        {3, 2, 1, 33},
    };
    for (const auto& c : casos) {
        TCurvaAbc curva;
        curva.catalogo = c.Catalogo;
        curva.itens_vendidos = c.Vendidos;
        const TContagemAbc r = ContarCurvaAbc(curva);
        EXPECT_EQ(r.NaoVendidos, c.NaoVendidos) << c.Catalogo << "/" << c.Vendidos;
        EXPECT_EQ(r.PercentualNaoVendidos, c.Percentual) << c.Catalogo << "/" << c.Vendidos;
    }
    TCurvaAbc curva;
    for (char c : {'A', 'B', 'a', 'C', 'A', 'x'})
        curva.itens.push_back(Item(c));
    const TContagemAbc r = ContarCurvaAbc(curva);
    EXPECT_EQ(r.ClasseA, 2);
    EXPECT_EQ(r.ClassesBC, 4);  // a lower-case 'a' is no class A
}

TEST(ContagemAbc, ContentColumnAndListEdges) {
    EXPECT_EQ(AreaConteudoCurvaAbc(600).Largura, 536);
    EXPECT_EQ(AreaConteudoCurvaAbc(600).Esquerda, 32);
    EXPECT_EQ(AreaConteudoCurvaAbc(1100).Largura, 936);
    EXPECT_EQ(AreaConteudoCurvaAbc(1100).Esquerda, 82);
    EXPECT_EQ(AreaConteudoCurvaAbc(560).Largura, 512);  // below 520: only 24 px each side

    const TColunasAbc estreita = ColunasListaAbc(32, 536);
    EXPECT_EQ(estreita.Acumulado, 552);
    EXPECT_EQ(estreita.Vendas, 464);
    EXPECT_EQ(estreita.Quantidade, 396);
    EXPECT_EQ(estreita.Vendido, 288);
    EXPECT_EQ(estreita.FimNome, 184);
    const TColunasAbc larga = ColunasListaAbc(82, 936);
    EXPECT_EQ(larga.Acumulado, 1002);
    EXPECT_EQ(larga.Vendas, 898);
    EXPECT_EQ(larga.Quantidade, 814);
    EXPECT_EQ(larga.Vendido, 682);
    EXPECT_EQ(larga.FimNome, 554);
    EXPECT_EQ(ColunasListaAbc(0, 640).Vendas, 640 - 16 - 104);  // 640 is wide
}

class PaginaCurvaAbc : public TTesteBackend {
protected:
    void SetUp() override {
        TTesteBackend::SetUp();
        GarantirAplicacao();
        DefinirTokenAcesso("t1");
        Site->ResponderCom("POST", kCaminhoAbc, [this](const TRequisicaoRecebida&) {
            TRespostaSimulada resposta;
            {
                std::lock_guard<std::mutex> trava(FTrava);
                resposta = Resposta(FStatus, FCorpo);
            }
            // A held answer waits for the test to let it go (at most 10 s).
            Porta.Passar();
            return resposta;
        });
        Responder(200, CorpoPadrao());
    }

    void TearDown() override {
        Soltar();
        TTesteBackend::TearDown();
    }
    // The answers wait (Segurar) until Soltar.
    void Segurar() { Porta.Segurar(); }
    void Soltar() { Porta.Soltar(); }
    // Lets the interface thread run until the sheet took its background load.
    static bool EsperarCarga(const TFolhaCurvaAbc& f) {
        return QTest::qWaitFor([&f] { return !f.CarregandoAoFundo(); }, 10000);
    }
    size_t Pedidos() const { return Site->ContarRequisicoes("POST", kCaminhoAbc); }

    // The answer every later request gets.
    void Responder(int status, const std::string& corpo) {
        std::lock_guard<std::mutex> trava(FTrava);
        FStatus = status;
        FCorpo = corpo;
    }
    static std::string CorpoPadrao() {
        return R"({"ok":true,"periodo":"Últimos 30 dias","dados":{"itens_vendidos":3,
            "catalogo":74,"sem_nome":{"valor":51.25,"vendas":2},"itens":[
            {"nome":"Pão","categoria":"Padaria","classe":"A","faturamento":100,"quantidade":14.25,
             "cupons":40,"acumulado_pct":50,"por_peso":true},
            {"nome":"Leite","classe":"a","faturamento":50,"quantidade":11,"cupons":9,
             "acumulado_pct":75},
            {"nome":"Café","classe":"C","faturamento":50,"acumulado_pct":100}]}})";
    }
    static void Pintar(TFolhaCurvaAbc& f, int largura = 1100) {
        if (f.width() != largura) f.resize(largura, 700);
        (void)f.grab();
    }
    static std::set<int> Alvos(const TFolhaCurvaAbc& f) {
        std::set<int> r;
        for (int i = 0; i < f.QtdAlvos(); ++i)
            r.insert(f.Alvo(i).Id);
        return r;
    }

private:
    std::mutex FTrava;
    TPortaResposta Porta;
    int FStatus = 200;
    std::string FCorpo;
};

TEST_F(PaginaCurvaAbc, LoadsKeepsTheCurveOnAFailedReloadAndRetries) {
    Responder(500, R"({"error":"x"})");
    TFolhaCurvaAbc f;
    f.Carregar();
    Pintar(f);
    EXPECT_FALSE(f.carregado);
    EXPECT_FALSE(f.erro.empty());
    EXPECT_EQ(Alvos(f), (std::set<int>{TFolhaCurvaAbc::kAlvoTentar}));

    Responder(200, CorpoPadrao());
    f.Clicar(TFolhaCurvaAbc::kAlvoTentar);
    Pintar(f);
    ASSERT_TRUE(f.carregado);
    EXPECT_TRUE(f.erro.empty());
    EXPECT_EQ(f.IndicesA(), (std::vector<int>{0}));
    EXPECT_EQ(f.IndicesBC(), (std::vector<int>{1, 2}));  // client's order, 'a' under B and C
    EXPECT_EQ(f.Contagem().NaoVendidos, 71);
    EXPECT_EQ(Alvos(f), (std::set<int>{TFolhaCurvaAbc::kAlvoClassesBC}));
    EXPECT_EQ(f.MedirAltura(), f.AlturaConteudo());

    Responder(500, R"({"error":"x"})");
    f.Carregar();
    Pintar(f);
    EXPECT_TRUE(f.carregado);
    EXPECT_EQ(f.curva.itens.size(), 3u);
    EXPECT_EQ(Alvos(f), (std::set<int>{TFolhaCurvaAbc::kAlvoClassesBC}));
}

TEST_F(PaginaCurvaAbc, ClassesBCOpenAndCloseAndListAtMost300Rows) {
    TFolhaCurvaAbc f;
    TCurvaAbc curva;
    curva.itens.push_back(Item('A'));
    for (int i = 0; i < 400; ++i)
        curva.itens.push_back(Item(i % 2 ? 'B' : 'C', "Produto " + std::to_string(i)));
    f.DefinirCurva(curva);
    EXPECT_EQ(f.Contagem().ClassesBC, 400);
    Pintar(f);
    const int fechada = f.AlturaConteudo();

    f.Clicar(TFolhaCurvaAbc::kAlvoClassesBC);  // "ver"
    EXPECT_TRUE(f.mostrarBC);
    Pintar(f);
    // The list: header 34, 300 rows of 42, 4 after them and 8 to the card's edge.
    EXPECT_EQ(f.AlturaConteudo() - fechada, 34 + 300 * 42 + 4 + 8);
    EXPECT_EQ(f.MedirAltura(), f.AlturaConteudo());

    f.Clicar(TFolhaCurvaAbc::kAlvoClassesBC);  // "esconder"
    EXPECT_FALSE(f.mostrarBC);
    Pintar(f);
    EXPECT_EQ(f.AlturaConteudo(), fechada);

    // Empty lists show one line instead of a header.
    TFolhaCurvaAbc vazia;
    vazia.DefinirCurva({});
    vazia.MostrarClassesBC();
    Pintar(vazia, 600);
    TFolhaCurvaAbc umA;
    TCurvaAbc soA;
    soA.itens.push_back(Item('A'));
    umA.DefinirCurva(soA);
    Pintar(umA, 600);
    // Class A: 40 for the empty line against 34 + 42 + 4 for one row; B and C open: 40 more.
    EXPECT_EQ(vazia.AlturaConteudo() - umA.AlturaConteudo(), 40 - (34 + 42 + 4) + 40 + 8);
}

TEST_F(PaginaCurvaAbc, OneLoadPerShow) {
    TPaginaCurvaAbc p;
    p.resize(900, 700);
    Responder(500, R"({"error":"x"})");
    p.Ativar();
    p.Recarregar();
    ASSERT_TRUE(EsperarCarga(*p.Folha()));
    EXPECT_EQ(Pedidos(), 1u);
    Responder(200, CorpoPadrao());
    p.Ativar();  // nothing loaded yet: Ativar loads, the reload after it does not
    p.Recarregar();
    ASSERT_TRUE(EsperarCarga(*p.Folha()));
    EXPECT_EQ(Pedidos(), 2u);
    p.Ativar();  // loaded: the reload refreshes
    p.Recarregar();
    ASSERT_TRUE(EsperarCarga(*p.Folha()));
    EXPECT_EQ(Pedidos(), 3u);
    EXPECT_FALSE(p.FecharPainel());
    p.show();
    EXPECT_EQ(p.Folha()->geometry(), p.rect());
}

TEST_F(PaginaCurvaAbc, ARepeatedShowOfTheSameCurveKeepsThePaintedPage) {
    TPaginaCurvaAbc p;
    p.resize(1100, 700);
    p.show();
    p.Ativar();
    TFolhaCurvaAbc& f = *p.Folha();
    ASSERT_TRUE(EsperarCarga(f));
    (void)p.grab();
    const int pinturas = f.QtdPinturasImagem();
    p.Ativar();
    p.Recarregar();  // a click on the page already shown
    ASSERT_TRUE(EsperarCarga(f));
    EXPECT_EQ(Pedidos(), 2u);
    EXPECT_FALSE(f.LayoutPendente());
    (void)p.grab();
    EXPECT_EQ(f.QtdPinturasImagem(), pinturas);
    // The same failure twice changes nothing either; a new curve is painted.
    Responder(500, R"({"error":"x"})");
    p.Recarregar();
    ASSERT_TRUE(EsperarCarga(f));
    (void)p.grab();
    const int depoisDaFalha = f.QtdPinturasImagem();
    p.Recarregar();
    ASSERT_TRUE(EsperarCarga(f));
    EXPECT_FALSE(f.LayoutPendente());
    (void)p.grab();
    EXPECT_EQ(f.QtdPinturasImagem(), depoisDaFalha);
    Responder(200, CorpoPadrao());
    p.Recarregar();
    ASSERT_TRUE(EsperarCarga(f));
    (void)p.grab();
    EXPECT_GT(f.QtdPinturasImagem(), depoisDaFalha);
}

// A show returns at once with the loading state; a show while the curve is on its way does not
// ask again; the curve, or the failure's message, is painted when the answer comes.
TEST_F(PaginaCurvaAbc, AShowDoesNotWaitForTheCurveAndTakesItWhenItComes) {
    const struct {
        int Status;
        std::string Corpo;
        bool Carregado;
        std::set<int> Alvos;
    } casos[] = {
        {200, CorpoPadrao(), true, {TFolhaCurvaAbc::kAlvoClassesBC}},
        {500, R"({"error":"x"})", false, {TFolhaCurvaAbc::kAlvoTentar}},
    };
    for (const auto& c : casos) {
        const size_t antes = Pedidos();
        Responder(c.Status, c.Corpo);
        Segurar();
        TPaginaCurvaAbc p;
        p.resize(1100, 700);
        p.show();
        TFolhaCurvaAbc& f = *p.Folha();
        p.Ativar();
        p.Recarregar();
        EXPECT_TRUE(f.CarregandoAoFundo()) << c.Status;
        EXPECT_TRUE(EsperarAte([&] { return Pedidos() == antes + 1; })) << c.Status;
        p.Ativar();  // shown again while the load runs
        p.Recarregar();
        EXPECT_FALSE(f.carregado) << c.Status;
        EXPECT_TRUE(f.erro.empty()) << c.Status;
        Soltar();
        ASSERT_TRUE(EsperarCarga(f)) << c.Status;
        EXPECT_EQ(Pedidos(), antes + 1) << c.Status;
        EXPECT_EQ(f.carregado, c.Carregado) << c.Status;
        EXPECT_EQ(f.erro.empty(), c.Carregado) << c.Status;
        Pintar(f);
        EXPECT_EQ(Alvos(f), c.Alvos) << c.Status;
    }
}

// A curve asked for one company and answered after another signed in is not shown; the next
// show asks again.
TEST_F(PaginaCurvaAbc, ALoadOfTheCompanyBeforeIsDropped) {
    DefinirEmpresaId("e1");
    Segurar();
    TPaginaCurvaAbc p;
    p.resize(1100, 700);
    TFolhaCurvaAbc& f = *p.Folha();
    p.Ativar();
    EXPECT_TRUE(EsperarAte([this] { return Pedidos() == 1; }));
    DefinirEmpresaId("e2");
    Soltar();
    ASSERT_TRUE(EsperarCarga(f));
    EXPECT_FALSE(f.carregado);
    EXPECT_TRUE(f.erro.empty());
    p.Ativar();
    ASSERT_TRUE(EsperarCarga(f));
    EXPECT_EQ(Pedidos(), 2u);
    EXPECT_TRUE(f.carregado);
}

// The load comes by an event, with no timer of the sheet's; a page closed while its load runs
// stops it, and the load's call that then comes finds no page and does nothing.
TEST_F(PaginaCurvaAbc, TheLoadArrivesByAnEventAndNothingAfterThePageClosed) {
    {
        TPaginaCurvaAbc p;
        p.resize(1100, 700);
        TFolhaCurvaAbc& f = *p.Folha();
        p.Ativar();
        EXPECT_TRUE(f.findChildren<QTimer*>().isEmpty());
        ASSERT_TRUE(EsperarCarga(f));
        EXPECT_TRUE(f.carregado);
    }
    Segurar();
    auto p = std::make_unique<TPaginaCurvaAbc>();
    p->Ativar();
    ASSERT_TRUE(p->Folha()->CarregandoAoFundo());
    ASSERT_TRUE(EsperarAte([this] { return Pedidos() == 2; }));
    p.reset();
    QCoreApplication::sendPostedEvents();
}

TEST_F(PaginaCurvaAbc, PaintingOnlyTheScreenLooksLikeTheWholePage) {
    TCurvaAbc curva;
    curva.periodo = "Últimos 30 dias";
    curva.catalogo = 900;
    curva.itens_vendidos = 400;
    for (int i = 0; i < 400; ++i) {
        TItemAbc item;
        item.nome = "Produto " + std::to_string(i);
        item.categoria = i % 2 ? "Mercearia" : "Padaria";
        item.classe = i < 60 ? 'A' : (i < 200 ? 'B' : 'C');
        item.faturamento = 5000.0 / (i + 1);
        item.quantidade = i % 9 + 0.5;
        item.por_peso = i % 4 == 0;
        item.cupons = i + 1;
        item.acumulado_pct = i / 4.0;
        curva.itens.push_back(item);
    }
    TFolhaCurvaAbc soTela;
    TFolhaCurvaAbc inteira;
    inteira.DefinirPintarSoVisivel(false);
    for (TFolhaCurvaAbc* f : {&soTela, &inteira}) {
        f->DefinirCurva(curva);
        f->MostrarClassesBC();
        f->resize(1100, 700);
        f->show();
    }
    ASSERT_TRUE(soTela.PintaSoVisivel());
    for (int y : {0, 45, 700, 5001, 1000000}) {
        soTela.DefinirRolagem(y);
        inteira.DefinirRolagem(y);
        EXPECT_EQ(soTela.grab().toImage(), inteira.grab().toImage()) << y;
    }
    EXPECT_GT(soTela.RolagemMaxima(), 5000);
}

}  // namespace teste_ucurvaabcpg
