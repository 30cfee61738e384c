// The keyboard inside hand-drawn controls: a sheet and a row list are one Tab stop each, the
// arrow keys move the focus ring over their click areas in reading order, Space and Enter act
// as a click on the marked one, and Esc (or Enter with nothing marked) still reaches the window.

#include "widgets/ufolha.h"
#include "widgets/ulistalinhas.h"
#include "widgets/umarcafoco.h"

#include "ambiente.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace teste_marcaareas {

using namespace ov;

// A window that records the keys its children let through.
class TJanelaTeclas : public QWidget {
public:
    std::vector<int> Teclas;

protected:
    void keyPressEvent(QKeyEvent* evento) override { Teclas.push_back(evento->key()); }
};

// A sheet 1000 px tall with four targets: two on one line, one under them, one far below.
class TFolhaAlvos : public TFolha {
public:
    using TFolha::TFolha;
    std::vector<TAlvo> Alvos = {{{10, 10, 110, 40}, 1},
                                {{150, 12, 250, 42}, 2},
                                {{10, 100, 110, 130}, 3},
                                {{10, 600, 110, 630}, 4}};
    std::vector<int> Clicados;

protected:
    void DesenharConteudo(QPainter&, int, int& altura) override {
        for (const TAlvo& a : Alvos)
            AdicionarAlvo(a.R, a.Id);
        AdicionarAlvo(Alvos.front().R, Alvos.front().Id);  // the same target twice: one stop
        altura = 1000;
    }
    void AoClicarAlvo(int id) override { Clicados.push_back(id); }
};

// Rows of 50 px under a 30 px header, each item with two zones: 40 px at the left and at the
// right (before the track).
class TListaZonas : public TListaLinhas {
public:
    explicit TListaZonas(QWidget* pai, int itens) : TListaLinhas(pai) {
        FItens = itens;
        DefinirPintor(0, std::make_shared<TPintorLinhaFuncao>(
                             [](QPainter& p, const TLinhaPintada& l) {
                                 p.fillRect(QRect(0, l.Topo, 10, l.Altura), Qt::gray);
                             },
                             [](const TLinhaPintada& l, const QPoint& ponto) {
                                 const int w = l.Lista.width();
                                 if (ponto.x() >= 10 && ponto.x() < 50) return 1;
                                 if (ponto.x() >= w - 50 && ponto.x() < w - 10) return 2;
                                 return 0;
                             }));
    }
    int QuantidadeLinhas() const override { return FItens + 1; }
    int TopoLinha(int l) const override { return l == 0 ? 0 : 30 + (l - 1) * 50; }
    int AlturaDaLinha(int l) const override { return l == 0 ? 30 : 50; }
    int TipoLinha(int l) const override { return l == 0 ? 1 : 0; }
    int AlturaConteudo() const override { return 30 + FItens * 50; }

private:
    int FItens;
};

class MarcaAreas : public ov::teste::TTesteComAplicacao {
protected:
    void SetUp() override {
        TTesteComAplicacao::SetUp();
        LigarMarcaFoco();
        Janela = std::make_unique<TJanelaTeclas>();
        Janela->resize(320, 260);
        Campo = new QLineEdit(Janela.get());
        Campo->setGeometry(10, 5, 200, 26);
    }
    void TearDown() override {
        Janela.reset();
        DesligarMarcaFoco();
        TTesteComAplicacao::TearDown();
    }
    void Mostrar() {
        Janela->show();
        Janela->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Janela.get()));
        Campo->setFocus(Qt::MouseFocusReason);
    }
    static void Tecla(int tecla, Qt::KeyboardModifiers mod = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(tecla), mod);
    }
    // The ring around a rectangle of the control, in the window's coordinates; at the
    // window's edge it runs inside the rectangle.
    QRect Anel(const QWidget* controle, const QRect& r) const {
        return QRect(controle->mapTo(Janela.get(), r.topLeft()), r.size()).adjusted(-2, -2, 2, 2) &
               Janela->rect();
    }

    std::unique_ptr<TJanelaTeclas> Janela;
    QLineEdit* Campo = nullptr;
};

TEST_F(MarcaAreas, ArrowsWalkTheSheetTargetsInReadingOrderAndEnterClicksTheMarkedOne) {
    auto* folha = new TFolhaAlvos(Janela.get());
    folha->setGeometry(0, 40, 300, 200);
    Mostrar();

    // One stop: Tab gives the sheet the focus with the ring round all of it, nothing marked.
    Tecla(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), folha);
    EXPECT_EQ(ControleComMarcaFoco(), folha);
    EXPECT_EQ(RetanguloMarcaFoco(), Anel(folha, folha->rect()));
    EXPECT_EQ(folha->AlvoDoTeclado(), -1);
    // Enter with nothing marked goes on to the window, as before.
    Tecla(Qt::Key_Return);
    EXPECT_EQ(Janela->Teclas, std::vector<int>{Qt::Key_Return});
    EXPECT_TRUE(folha->Clicados.empty());

    // Reading order: 1 and 2 share a line, then 3, then 4 far below (scrolled into view).
    const struct {
        int Tecla;
        int Alvo;
    } passos[] = {{Qt::Key_Down, 1}, {Qt::Key_Right, 2}, {Qt::Key_Down, 3},  {Qt::Key_Left, 2},
                  {Qt::Key_Up, 1},   {Qt::Key_Right, 2}, {Qt::Key_Right, 3}, {Qt::Key_Down, 4}};
    for (const auto& passo : passos) {
        Tecla(passo.Tecla);
        ASSERT_EQ(folha->AlvoDoTeclado(), passo.Alvo) << "after key " << passo.Tecla;
        const TRetangulo& r = folha->RetanguloAlvoDoTeclado();
        EXPECT_EQ(ControleComMarcaFoco(), folha);
        EXPECT_EQ(RetanguloMarcaFoco(),
                  Anel(folha, r.ParaQRect().translated(0, -folha->Rolagem())));
    }
    EXPECT_GT(folha->Rolagem(), 400) << "the last target was scrolled into view";
    EXPECT_LE(folha->RetanguloAlvoDoTeclado().Baixo, folha->Rolagem() + folha->height());
    // Past the last target the sheet scrolls on; the mark stays.
    const int rolagem = folha->Rolagem();
    Tecla(Qt::Key_Down);
    EXPECT_GT(folha->Rolagem(), rolagem);
    EXPECT_EQ(folha->AlvoDoTeclado(), 4);

    Tecla(Qt::Key_Space);
    Tecla(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(folha->Clicados, (std::vector<int>{4, 4}));
    Tecla(Qt::Key_Escape);
    EXPECT_EQ(Janela->Teclas, (std::vector<int>{Qt::Key_Return, Qt::Key_Escape}));

    // A click hides the ring; an arrow key brings it back, on the target before.
    QTest::mouseClick(folha, Qt::LeftButton, {}, QPoint(200, 150));
    EXPECT_EQ(ControleComMarcaFoco(), nullptr);
    Tecla(Qt::Key_Up);
    EXPECT_EQ(folha->AlvoDoTeclado(), 3);
    EXPECT_EQ(ControleComMarcaFoco(), folha);
    EXPECT_EQ(folha->Rolagem(), 100 - 8) << "scrolled up to it";

    Tecla(Qt::Key_Home);
    EXPECT_EQ(folha->Rolagem(), 0);
    Tecla(Qt::Key_End);
    EXPECT_EQ(folha->Rolagem(), folha->RolagemMaxima());

    // Leaving by Tab forgets the mark: coming back starts from the view again (at the end
    // of the sheet no target shows, so Up takes the last one above it).
    Tecla(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Campo);
    EXPECT_EQ(folha->AlvoDoTeclado(), -1);
    Tecla(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), folha);
    Tecla(Qt::Key_Down);
    EXPECT_EQ(folha->AlvoDoTeclado(), -1);
    Tecla(Qt::Key_Up);
    EXPECT_EQ(folha->AlvoDoTeclado(), 4);
    EXPECT_EQ(folha->Rolagem(), 600 - 8);
}

TEST_F(MarcaAreas, ARowListWithZonesIsOneStopAndArrowsMoveOverItsZones) {
    auto* lista = new TListaZonas(Janela.get(), 8);
    lista->setGeometry(0, 40, 300, 200);
    Mostrar();
    // No click action: no stop.
    EXPECT_FALSE(EParadaTab(lista));
    std::vector<std::pair<int, int>> cliques;
    lista->AoClicarZona = [&cliques](int linha, int zona) { cliques.emplace_back(linha, zona); };
    EXPECT_TRUE(EParadaTab(lista));

    Tecla(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), lista);
    EXPECT_EQ(ControleComMarcaFoco(), lista);
    EXPECT_EQ(lista->LinhaDoTeclado(), -1);
    EXPECT_EQ(lista->ZonasDaLinha(0).size(), 0u) << "the header has no painter";
    const std::vector<TZonaLinha> zonas = lista->ZonasDaLinha(1);
    ASSERT_EQ(zonas.size(), 2u);
    EXPECT_EQ(zonas[0].Zona, 1);
    EXPECT_EQ(zonas[0].R, QRect(10, 30, 40, 50));
    EXPECT_EQ(zonas[1].Zona, 2);
    EXPECT_EQ(zonas[1].R, QRect(250, 30, 40, 50));

    // Right and Left go through the zones in reading order, Down and Up keep the column.
    const struct {
        int Tecla;
        int Linha;
        int Zona;
    } passos[] = {{Qt::Key_Down, 1, 1}, {Qt::Key_Right, 1, 2}, {Qt::Key_Right, 2, 1},
                  {Qt::Key_Left, 1, 2}, {Qt::Key_Down, 2, 2},  {Qt::Key_Down, 3, 2},
                  {Qt::Key_Up, 2, 2},   {Qt::Key_Left, 2, 1}};
    for (const auto& passo : passos) {
        Tecla(passo.Tecla);
        ASSERT_EQ(lista->LinhaDoTeclado(), passo.Linha) << "after key " << passo.Tecla;
        ASSERT_EQ(lista->ZonaDoTeclado(), passo.Zona) << "after key " << passo.Tecla;
        QRect r;
        for (const TZonaLinha& z : lista->ZonasDaLinha(passo.Linha))
            if (z.Zona == passo.Zona) r = z.R;
        EXPECT_EQ(ControleComMarcaFoco(), lista);
        EXPECT_EQ(RetanguloMarcaFoco(), Anel(lista, r));
    }
    Tecla(Qt::Key_Return);
    Tecla(Qt::Key_Space);
    EXPECT_EQ(cliques, (std::vector<std::pair<int, int>>{{2, 1}, {2, 1}}));
    Tecla(Qt::Key_Escape);
    EXPECT_EQ(Janela->Teclas, std::vector<int>{Qt::Key_Escape});

    // Down to the last row scrolls it into view; past it the list has nowhere to go.
    for (int i = 0; i < 8; ++i)
        Tecla(Qt::Key_Down);
    EXPECT_EQ(lista->LinhaDoTeclado(), 8);
    EXPECT_EQ(lista->Rolagem(), lista->AlturaConteudo() - lista->height());
    EXPECT_EQ(RetanguloMarcaFoco(), Anel(lista, QRect(10, 380 - lista->Rolagem(), 40, 50)));
    Tecla(Qt::Key_Home);
    EXPECT_EQ(lista->Rolagem(), 0);
    // The marked row is out of view now: Up starts from the last row in view.
    Tecla(Qt::Key_Up);
    EXPECT_EQ(lista->LinhaDoTeclado(), 4);
}

}  // namespace teste_marcaareas
