#include "widgets/upaginafolha.h"

#include "ambiente.h"
#include "core/uajustesdemo.h"
#include "widgets/ucabecalhopg.h"
#include "widgets/udesenho.h"
#include "widgets/upainellateral.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace teste_upaginafolha {

using namespace ov;

constexpr int kAlvoTentar = 7;

// A sheet of figures as the frame sees it: a load it counts (started on a worker, or waited
// for), a failure to show, and content far taller than the page once loaded.
class TFolhaTeste : public TFolhaPagina {
public:
    explicit TFolhaTeste(QWidget* pai, int recuoTitulo = 0)
        : TFolhaPagina(pai, QStringLiteral("Figuras"), QStringLiteral("O que a loja vendeu"), 936,
                       recuoTitulo) {}

    bool Carregado() const override { return Pronta; }
    bool CarregandoAoFundo() const override { return EmCurso; }
    void CarregarAoFundo() override {
        if (EmCurso) return;
        ++Inicios;
        EmCurso = true;
    }
    void Carregar() override {
        ++Esperas;
        EmCurso = false;
        Pronta = true;
        RefazerLayout();
    }
    using TFolhaPagina::CriarGaveta;

    bool Pronta = false;
    bool EmCurso = false;
    int Inicios = 0;
    int Esperas = 0;
    std::string Erro;

protected:
    void DesenharConteudo(QPainter& p, int largura, int& altura) override {
        const TAreaFolha area = Area(largura);
        const int y = ReservarCabecalho(area.Esquerda);
        if (DesenharAntesDaCarga(p, area, y, Erro, kAlvoTentar, altura)) return;
        altura = y + 3000;
    }
};

// The page of that sheet; its own part of a scene notes whether the figures were in by then
// and where the sheet stood.
class TPaginaTeste : public TPaginaFolha {
public:
    explicit TPaginaTeste(QWidget* pai = nullptr)
        : TPaginaFolha(pai, QStringLiteral("Figuras")), Folha(new TFolhaTeste(this)) {
        Hospedar(Folha);
    }
    TFolhaTeste* Folha;
    int Cenas = 0;
    bool ProntaNaCena = false;
    int RolagemNaCena = -1;

protected:
    void MontarCena() override {
        ++Cenas;
        ProntaNaCena = Folha->Carregado();
        RolagemNaCena = Folha->Rolagem();
    }
};

struct FolhaPagina : ::testing::Test {
    QApplication& App = teste::GarantirAplicacao();
    void TearDown() override {
        AlterarAjustesDemo([](TAjustesDemo& a) { a.Rolar.reset(); });
    }
};

// The content column: 32 px each side up to the page's widest width, 24 px once that leaves
// under 520 px; centred.
TEST_F(FolhaPagina, TheContentColumnKeepsItsMarginsAndItsWidestWidth) {
    struct Caso {
        int Largura, Maximo, Esquerda, Coluna;
    } casos[] = {{600, 936, 32, 536},     {1100, 936, 82, 936}, {560, 936, 24, 512},
                 {1400, 1036, 182, 1036}, {584, 1036, 32, 520}, {583, 1036, 24, 535}};
    for (const Caso& c : casos) {
        const TAreaFolha a = AreaConteudoFolha(c.Largura, c.Maximo);
        EXPECT_EQ(a.Esquerda, c.Esquerda) << c.Largura;
        EXPECT_EQ(a.Largura, c.Coluna) << c.Largura;
    }
}

// A show loads once: the first show starts the load and the reload right after it does not
// start another; once loaded, each later show starts one; nothing waits on the way.
TEST_F(FolhaPagina, EachShowLoadsOnceOnAWorker) {
    TPaginaTeste p;
    p.Ativar();
    p.Recarregar();
    EXPECT_EQ(p.Folha->Inicios, 1);
    p.Folha->Carregar();
    p.Ativar();
    p.Recarregar();
    EXPECT_EQ(p.Folha->Inicios, 2);
    p.Folha->EmCurso = false;
    p.Ativar();
    p.Recarregar();
    EXPECT_EQ(p.Folha->Inicios, 3);
    EXPECT_EQ(p.Folha->Esperas, 1);
}

// A scene shows the figures, not the load on its way: the running load is waited for, the
// page's own part comes then, and the sheet scrolls last to where the demo asks.
TEST_F(FolhaPagina, ADemoSceneWaitsForTheFiguresThenScrolls) {
    TPaginaTeste p;
    p.resize(1024, 520);
    p.show();
    AlterarAjustesDemo([](TAjustesDemo& a) { a.Rolar = "400"; });
    p.Ativar();
    p.MostrarCenaDemo(1);
    EXPECT_EQ(p.Folha->Esperas, 1);
    EXPECT_EQ(p.Cenas, 1);
    EXPECT_TRUE(p.ProntaNaCena);
    EXPECT_EQ(p.RolagemNaCena, 0);
    p.Folha->grab();  // the scroll asked for stands once the sheet is laid out
    EXPECT_EQ(p.Folha->Rolagem(), 400);
    // Loaded already: nothing is waited for again; a scroll that is no number is ignored.
    AlterarAjustesDemo([](TAjustesDemo& a) { a.Rolar = "fim"; });
    p.Folha->DefinirRolagem(0);
    p.MostrarCenaDemo(1);
    EXPECT_EQ(p.Folha->Esperas, 1);
    EXPECT_EQ(p.Folha->Rolagem(), 0);
}

// The sheet fills the page at every size, so nothing above it takes a band of the window from
// what it lists.
TEST_F(FolhaPagina, TheSheetFillsThePage) {
    TPaginaTeste p;
    p.show();
    for (const QSize tamanho : {QSize(834, 520), QSize(1176, 688), QSize(1730, 1000)}) {
        p.resize(tamanho);
        EXPECT_EQ(p.Folha->geometry(), QRect(QPoint(0, 0), tamanho));
    }
}

// The header's labels stand where the content's top leaves them room (the title right of a
// mark the page draws, the subtitle under both) and scroll away with the content.
TEST_F(FolhaPagina, TheHeaderStandsOnTheContentAndScrollsWithIt) {
    QWidget raiz;
    raiz.resize(1100, 500);
    auto* f = new TFolhaTeste(&raiz, 38);
    f->setGeometry(raiz.rect());
    f->Carregar();
    raiz.show();
    f->grab();
    const int esquerda = AreaConteudoFolha(1100, 936).Esquerda;
    EXPECT_EQ(f->RotuloTitulo()->pos(), QPoint(esquerda + 38, 24));
    EXPECT_EQ(f->RotuloSubtitulo()->pos(), QPoint(esquerda, 62));
    EXPECT_FALSE(f->Cabecalho()->TituloCoberto());
    f->DefinirRolagem(50);
    EXPECT_EQ(f->RotuloTitulo()->y(), 24 - 50);
    EXPECT_EQ(f->RotuloSubtitulo()->y(), 62 - 50);
}

// Before the first good load the column shows "Carregando…", or the failure with "Tentar de
// novo" under it (the page's retry target); a good load replaces both.
TEST_F(FolhaPagina, BeforeTheFirstLoadTheColumnSaysWhy) {
    QWidget raiz;
    raiz.resize(1100, 500);
    auto* f = new TFolhaTeste(&raiz);
    f->setGeometry(raiz.rect());
    raiz.show();
    f->grab();
    EXPECT_EQ(f->QtdAlvos(), 0);
    const int baixoEspera = f->AlturaConteudo();
    f->Erro = "Sem internet.";
    f->RefazerLayout();
    f->grab();
    ASSERT_EQ(f->QtdAlvos(), 1);
    EXPECT_EQ(f->Alvo(0).Id, kAlvoTentar);
    EXPECT_EQ(f->Alvo(0).R.Esquerda, AreaConteudoFolha(1100, 936).Esquerda);
    EXPECT_GT(f->Alvo(0).R.Topo, 104);
    EXPECT_GT(f->AlturaConteudo(), baixoEspera);
    f->Carregar();
    f->grab();
    EXPECT_EQ(f->QtdAlvos(), 0);
    EXPECT_EQ(f->AlturaConteudo(), 104 + 3000);
}

// The drawer is the page's: without one nothing closes; an open one closes once, and a
// size change docks it again.
TEST_F(FolhaPagina, TheDrawerClosesOnceAndFollowsTheSize) {
    TPaginaTeste p;
    p.resize(1100, 520);
    p.show();
    EXPECT_FALSE(p.FecharPainel());
    TPainelLateral* gaveta = p.Folha->CriarGaveta(460);
    EXPECT_EQ(p.Folha->CriarGaveta(300), gaveta);
    EXPECT_EQ(p.Folha->Gaveta(), gaveta);
    gaveta->Abrir(QStringLiteral("Bebidas"));
    p.resize(1300, 600);
    p.Reajustar();
    EXPECT_EQ(gaveta->geometry(),
              QRect(1300 - gaveta->LarguraAtual(), 0, gaveta->LarguraAtual(), 600));
    EXPECT_TRUE(p.FecharPainel());
    EXPECT_FALSE(gaveta->EstaAberto());
    EXPECT_FALSE(p.FecharPainel());
}

}  // namespace teste_upaginafolha
