#include "widgets/ulistalinhas.h"

#include "ambiente.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

// Everything of this file lives in its own namespace, so that files compiled together
// never see each other's helpers.
namespace teste_ulistalinhas {

using namespace ov;

// Rows of two kinds: a 30 px header (kind 1) before every four 50 px items (kind 0).
class TListaTeste : public TListaLinhas {
public:
    explicit TListaTeste(int itens) {
        int topo = 0;
        for (int i = 0; i < itens; ++i) {
            if (i % 4 == 0) {
                Linhas.push_back({1, topo, 30});
                topo += 30;
            }
            Linhas.push_back({0, topo, 50});
            topo += 50;
        }
        Altura = topo;
    }
    struct TLinha {
        int Tipo, Topo, Altura;
    };
    std::vector<TLinha> Linhas;
    int Altura = 0;
    int Rolagens = 0;

    int QuantidadeLinhas() const override { return static_cast<int>(Linhas.size()); }
    int TopoLinha(int l) const override { return Linhas[static_cast<std::size_t>(l)].Topo; }
    int AlturaDaLinha(int l) const override { return Linhas[static_cast<std::size_t>(l)].Altura; }
    int TipoLinha(int l) const override { return Linhas[static_cast<std::size_t>(l)].Tipo; }
    int AlturaConteudo() const override { return Altura; }

protected:
    void RolagemMudou() override { ++Rolagens; }
};

// Fills its rows with one colour; zone 1 is the row's right 40 px (before the track).
class TPintorCor : public TPintorLinha {
public:
    explicit TPintorCor(QColor cor) : FCor(std::move(cor)) {}
    void Pintar(QPainter& p, const TLinhaPintada& l) const override {
        p.fillRect(QRect(0, l.Topo, l.Lista.width() - 10, l.Altura), FCor);
    }
    int ZonaEm(const TLinhaPintada& l, const QPoint& ponto) const override {
        const int w = l.Lista.width();
        return ponto.x() >= w - 50 && ponto.x() < w - 10 ? 1 : 0;
    }

private:
    QColor FCor;
};

void Mover(QWidget& w, const QPoint& pos) {
    QMouseEvent e(QEvent::MouseMove, QPointF(pos), w.mapToGlobal(QPointF(pos)), Qt::NoButton,
                  Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &e);
}

class ListaLinhas : public ov::teste::TTesteComAplicacao {};

// Each kind of row is painted by the painter registered for it; replacing one repaints its
// rows, removing it leaves them white.
TEST_F(ListaLinhas, EachKindPaintsWithItsRegisteredPainter) {
    TListaTeste l(8);
    l.resize(300, 200);
    l.DefinirPintor(0, std::make_shared<TPintorCor>(Qt::green));
    l.DefinirPintor(1, std::make_shared<TPintorCor>(Qt::blue));
    const auto cor = [&l](int y) { return l.grab().toImage().pixelColor(100, y); };
    EXPECT_EQ(cor(10), QColor(Qt::blue));    // header 0..30
    EXPECT_EQ(cor(40), QColor(Qt::green));   // item 30..80
    EXPECT_EQ(cor(190), QColor(Qt::green));  // item 180..230
    l.DefinirPintor(1, std::make_shared<TPintorCor>(Qt::red));
    EXPECT_EQ(cor(10), QColor(Qt::red));
    l.DefinirPintor(1, nullptr);
    EXPECT_EQ(cor(10), QColor(Qt::white));
    EXPECT_EQ(l.Pintor(1), nullptr);
    EXPECT_NE(l.Pintor(0), nullptr);

    // Scrolled, the rows move up: the second header (230..260) is at 30..60.
    l.DefinirPintor(1, std::make_shared<TPintorCor>(Qt::blue));
    l.DefinirRolagem(200);
    EXPECT_EQ(l.Rolagem(), 200);
    EXPECT_EQ(cor(45), QColor(Qt::blue));
    EXPECT_EQ(cor(65), QColor(Qt::green));
}

// Rows under a point, the offset's limits, the wheel step and the track.
TEST_F(ListaLinhas, RowsScrollingWheelAndTrack) {
    TListaTeste l(8);  // 2 x (30 + 4 x 50) = 460 high
    l.resize(300, 200);
    l.DefinirPintor(0, std::make_shared<TPintorCor>(Qt::green));
    EXPECT_EQ(l.LinhaEm(0), 0);
    EXPECT_EQ(l.LinhaEm(29), 0);
    EXPECT_EQ(l.LinhaEm(30), 1);
    EXPECT_EQ(l.LinhaEm(459), 9);
    EXPECT_EQ(l.LinhaEm(-1), -1);
    EXPECT_EQ(l.LinhaEm(460), -1);

    l.DefinirRolagem(1 << 20);
    EXPECT_EQ(l.Rolagem(), 260);
    EXPECT_EQ(l.Rolagens, 1);
    l.DefinirRolagem(260);
    EXPECT_EQ(l.Rolagens, 1);    // no move, no call
    EXPECT_EQ(l.LinhaEm(0), 6);  // the second header's items start at 260

    l.PassoRoda = 50;
    QWheelEvent roda(QPointF(50, 50), l.mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, 240),
                     Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&l, &roda);
    EXPECT_EQ(l.Rolagem(), 160);

    // A press in the track puts the offset in proportion to its height.
    QTest::mouseClick(&l, Qt::LeftButton, Qt::NoModifier, QPoint(295, 100));
    EXPECT_EQ(l.Rolagem(), 130);
    QTest::mouseClick(&l, Qt::LeftButton, Qt::NoModifier, QPoint(295, 0));
    EXPECT_EQ(l.Rolagem(), 0);

    // A taller list clamps the offset on resize, without the scroll call.
    l.show();
    l.DefinirRolagem(260);
    const int antes = l.Rolagens;
    l.resize(300, 400);
    EXPECT_EQ(l.Rolagem(), 60);
    EXPECT_EQ(l.Rolagens, antes);
}

// The painter names the zones: the hand shows over one and a press on it reaches the owner;
// elsewhere nothing happens.
TEST_F(ListaLinhas, ZonesOfThePainterTakePressesAndShowTheHand) {
    TListaTeste l(4);
    l.resize(300, 300);
    l.DefinirPintor(0, std::make_shared<TPintorCor>(Qt::green));
    std::vector<std::pair<int, int>> cliques;
    l.AoClicarZona = [&cliques](int linha, int zona) { cliques.emplace_back(linha, zona); };

    Mover(l, QPoint(270, 40));  // item row 1, zone 1
    EXPECT_EQ(l.LinhaSobMouse(), 1);
    EXPECT_EQ(l.ZonaSobMouse(), 1);
    EXPECT_EQ(l.cursor().shape(), Qt::PointingHandCursor);
    Mover(l, QPoint(100, 40));
    EXPECT_EQ(l.LinhaSobMouse(), 1);
    EXPECT_EQ(l.ZonaSobMouse(), 0);
    EXPECT_EQ(l.cursor().shape(), Qt::ArrowCursor);
    Mover(l, QPoint(295, 40));  // the track belongs to no row
    EXPECT_EQ(l.LinhaSobMouse(), -1);

    QTest::mouseClick(&l, Qt::LeftButton, Qt::NoModifier, QPoint(270, 90));
    QTest::mouseClick(&l, Qt::LeftButton, Qt::NoModifier, QPoint(100, 90));
    QTest::mouseClick(&l, Qt::RightButton, Qt::NoModifier, QPoint(270, 140));
    QTest::mouseClick(&l, Qt::LeftButton, Qt::NoModifier, QPoint(270, 10));  // header: no painter
    EXPECT_EQ(cliques, (std::vector<std::pair<int, int>>{{2, 1}}));

    QEvent saida(QEvent::Leave);
    QApplication::sendEvent(&l, &saida);
    EXPECT_EQ(l.LinhaSobMouse(), -1);
    EXPECT_EQ(l.ZonaSobMouse(), 0);
}

}  // namespace teste_ulistalinhas
