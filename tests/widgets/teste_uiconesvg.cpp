#include "widgets/uiconesvg.h"

#include "ambiente.h"
#include "widgets/ucontroles.h"
#include "widgets/udesenho.h"

#include <QImage>
#include <QPainter>
#include <QTransform>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Everything of this file lives in its own namespace, so that files compiled together
// never see each other's helpers.
namespace teste_uiconesvg {

using namespace ov;

// One icon unit = one pixel = ten device units, icon centred at the pixel (12, 12): device
// points are simply the icon coordinates times ten.
std::vector<TTraco> Tracar(const std::string& caminho) {
    return TracarCaminhoSvg(caminho, 12, 12, 10);
}

// Segments of the only stroke of a path made of a move and one arc.
int SegmentosDoArco(double graus) {
    const double a = graus * 3.14159265358979323846 / 180;
    const std::string caminho = "M22 12A10 10 0 0 1 " + NumeroCaminho(12 + 10 * std::cos(a)) + " " +
                                NumeroCaminho(12 + 10 * std::sin(a));
    const auto t = Tracar(caminho);
    return t.size() == 1 ? static_cast<int>(t[0].size()) - 1 : -1;
}

bool Perto(const QPoint& a, const QPoint& b) {
    return std::abs(a.x() - b.x()) <= 1 && std::abs(a.y() - b.y()) <= 1;
}

TEST(TracarCaminhoSvg, LinesAndMoves) {
    EXPECT_EQ(Tracar("M12 5v14M5 12h14"),
              (std::vector<TTraco>{{{120, 50}, {120, 190}}, {{50, 120}, {190, 120}}}));
    EXPECT_EQ(Tracar("M5 12l5 5L20 7"), (std::vector<TTraco>{{{50, 120}, {100, 170}, {200, 70}}}));
    // Numbers after a move continue as lines; relative moves start from the current point.
    EXPECT_EQ(Tracar("M1 1 2 2 3 3m1 0 1 1"),
              (std::vector<TTraco>{{{10, 10}, {20, 20}, {30, 30}}, {{40, 30}, {50, 40}}}));
    EXPECT_EQ(Tracar("M2 2H10V10h-4v-2"),
              (std::vector<TTraco>{{{20, 20}, {100, 20}, {100, 100}, {60, 100}, {60, 80}}}));
    // A lone move is a dot one tenth long.
    EXPECT_EQ(Tracar("M12 12"), (std::vector<TTraco>{{{120, 120}, {121, 120}}}));
    EXPECT_TRUE(Tracar("").empty());
    EXPECT_TRUE(Tracar(" ,\t").empty());
}

TEST(TracarCaminhoSvg, CloseReturnsToTheStart) {
    EXPECT_EQ(
        Tracar("M2 2L10 2L10 10Zl4 0"),
        (std::vector<TTraco>{{{20, 20}, {100, 20}, {100, 100}, {20, 20}}, {{20, 20}, {60, 20}}}));
}

TEST(TracarCaminhoSvg, NumbersWithDotsAndSigns) {
    EXPECT_EQ(Tracar("M0 0L.55.55"), Tracar("M0 0L0.55 0.55"));
    EXPECT_EQ(Tracar("M0 0L-.5-.5"), Tracar("M0 0L-0.5 -0.5"));
    EXPECT_EQ(Tracar("M1,2,3,4"), Tracar("M1 2L3 4"));
    EXPECT_EQ(Tracar("M+1 +2l+1-1"), Tracar("M1 2L2 1"));
    EXPECT_EQ(PontoIcone(0.55, 0.55, 0, 0, 100), QPoint(-1145, -1145));
}

TEST(TracarCaminhoSvg, MixedRelativeLinesArcAndAbsoluteLine) {
    const auto t = TracarCaminhoSvg("M3 21l1.65-3.8a9 9 0 1 1 3.4 2.9L3 21", 12, 12, 20);
    ASSERT_EQ(t.size(), 1u);
    const TTraco& p = t[0];
    ASSERT_GT(p.size(), 10u);
    EXPECT_EQ(p[0], QPoint(-60, 300));
    EXPECT_EQ(p[1], QPoint(-27, 224));
    EXPECT_TRUE(Perto(p[p.size() - 2], QPoint(41, 282)))
        << p[p.size() - 2].x() << "," << p[p.size() - 2].y();
    EXPECT_EQ(p.back(), QPoint(-60, 300));
    const int segmentos = static_cast<int>(p.size()) - 3;
    EXPECT_GE(segmentos, 40);  // a large arc of more than 300 degrees, 7.5 degrees a segment
    EXPECT_LE(segmentos, 48);
}

TEST(TracarCaminhoSvg, ArcSegmentCounts) {
    EXPECT_EQ(SegmentosDoArco(180), 24);
    EXPECT_EQ(SegmentosDoArco(90), 12);
    EXPECT_EQ(SegmentosDoArco(10), 4);
    EXPECT_EQ(SegmentosDoArco(30), 4);
    EXPECT_EQ(SegmentosDoArco(31), 5);
    EXPECT_EQ(SegmentosDoArco(45), 6);
}

TEST(TracarCaminhoSvg, ArcRadiiGrowToReachTheEnd) {
    const auto t = Tracar("M2 12A1 1 0 0 1 22 12");
    ASSERT_EQ(t.size(), 1u);
    ASSERT_EQ(t[0].size(), 25u);  // a half circle of radius 10
    EXPECT_TRUE(Perto(t[0][12], QPoint(120, 20)));
    EXPECT_TRUE(Perto(t[0][24], QPoint(220, 120)));
    // The other sweep goes round the bottom.
    const auto b = Tracar("M2 12A1 1 0 0 0 22 12");
    EXPECT_TRUE(Perto(b[0][12], QPoint(120, 220)));
    // Zero radius: a straight line.
    EXPECT_EQ(Tracar("M2 12A0 5 0 0 1 22 12"), Tracar("M2 12L22 12"));
}

TEST(TracarCaminhoSvg, CircleOfTwoHalfArcs) {
    const auto t = Tracar(MontarCirculoSvg(12, 12, 9));
    ASSERT_EQ(t.size(), 2u);  // the circle, then the dot of the start left after the close
    ASSERT_EQ(t[0].size(), 1u + 24 + 24 + 1);
    for (const QPoint& p : t[0])
        EXPECT_NEAR(std::hypot(p.x() - 120, p.y() - 120), 90, 1.01);
    EXPECT_EQ(t[1], (TTraco{{30, 120}, {31, 120}}));
}

TEST(TracarCaminhoSvg, SmoothCurves) {
    // After a line, S takes the current point as its first control point.
    EXPECT_EQ(Tracar("M0 12L4 12S12 4 12 12"), Tracar("M0 12L4 12C4 12 12 4 12 12"));
    // After a curve, S reflects the curve's second control point.
    EXPECT_EQ(Tracar("M0 12C2 8 6 8 8 12S14 16 16 12"),
              Tracar("M0 12C2 8 6 8 8 12C10 16 14 16 16 12"));
    EXPECT_EQ(Tracar("M0 12c2-4 6-4 8 0s6 4 8 0"), Tracar("M0 12C2 8 6 8 8 12C10 16 14 16 16 12"));
    const auto t = Tracar("M0 0C0 0 24 24 24 24");
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].size(), 17u);  // 16 steps
    EXPECT_EQ(t[0].back(), QPoint(240, 240));
}

TEST(TracarCaminhoSvg, UnknownCommandsAreSkipped) {
    EXPECT_EQ(Tracar("M2 2L6 6Q10 10 14 6L20 20"), Tracar("M2 2L6 6L20 20"));
    EXPECT_EQ(Tracar("M2 2L6 6T10 10q1 1 2 2L20 20"), Tracar("M2 2L6 6L20 20"));
    // Stray characters never stall the parser.
    EXPECT_EQ(Tracar("M2 2 # L6 6 ?"), Tracar("M2 2L6 6"));
    EXPECT_EQ(Tracar("M2 2Z 5 5"), Tracar("M2 2Z"));
}

TEST(TracarCaminhoSvg, HugeAndUnreadableNumbersStayWithinThePainter) {
    // Numbers no icon has, and arcs whose radius or angle is not a number, must neither
    // overflow the integer coordinates nor stop the path: each piece still ends where the
    // path says, held within range.
    for (const char* caminho :
         {"M99999999999 0", "M-1e300 1e300L5 5", "M5 5A1e308 1e308 0 0 1 9 9",
          "M5 5A nan 4 0 0 1 9 9", "M5 5A4 4 1e308 0 1 9 9", "M5 5a4 4 0 0 1 1e308 1e308"}) {
        const auto tracos = TracarCaminhoSvg(caminho, 0, 0, 10);
        for (const TTraco& t : tracos)
            for (const QPoint& ponto : t) {
                EXPECT_LE(std::abs(ponto.x()), (1 << 24) + 10) << caminho;
                EXPECT_LE(std::abs(ponto.y()), (1 << 24) + 10) << caminho;
            }
    }
    const auto longe = TracarCaminhoSvg("M99999999999 0L12 12", 0, 0, 10);
    ASSERT_FALSE(longe.empty());
    EXPECT_EQ(longe.front().back(), QPoint(0, 0));
}

TEST(MontarSvg, Builders) {
    EXPECT_EQ(MontarCirculoSvg(12, 12, 9), "M3 12a9 9 0 1 0 18 0a9 9 0 1 0 -18 0z");
    EXPECT_EQ(MontarElipseSvg(12, 12, 4.2, 2), "M7.8 12a4.2 2 0 1 0 8.4 0a4.2 2 0 1 0 -8.4 0z");
    EXPECT_EQ(MontarRetanguloSvg(3, 4, 18, 16, 2),
              "M5 4H19a2 2 0 0 1 2 2V18a2 2 0 0 1 -2 2H5a2 2 0 0 1 -2 -2V6a2 2 0 0 1 2 -2z");
    EXPECT_EQ(NumeroCaminho(0.5), "0.5");
    EXPECT_EQ(NumeroCaminho(-2), "-2");
    // A rounded rectangle path closes on itself: one stroke plus the closing dot.
    const auto t = Tracar(MontarRetanguloSvg(3, 4, 18, 16, 2));
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].front(), QPoint(50, 40));
    EXPECT_EQ(t[0].back(), QPoint(50, 40));
}

class Icone : public ov::teste::TTesteComAplicacao {};

TEST_F(Icone, DrawsAPlus) {
    QImage img(40, 40, QImage::Format_ARGB32);
    img.fill(Qt::white);
    const QColor fundo = CorRGB(0xDCEAF6);
    EscalaIcone = 5;
    {
        QPainter p(&img);
        DesenharIconeSvg(p, 20, 20, 2, fundo, Qt::black, "M12 5v14M5 12h14", 24);
    }
    EXPECT_EQ(EscalaIcone, 5);  // the previous scale comes back
    EscalaIcone = kEscalaIconePadrao;

    const auto escuro = [&](int x, int y) { return img.pixelColor(x, y).lightness() < 100; };
    EXPECT_TRUE(escuro(20, 20));
    EXPECT_TRUE(escuro(20, 14));
    EXPECT_TRUE(escuro(20, 26));
    EXPECT_TRUE(escuro(14, 20));
    EXPECT_TRUE(escuro(26, 20));
    EXPECT_FALSE(escuro(20, 10));  // beyond the stroke's end (icon y 5 is pixel 13)
    EXPECT_FALSE(escuro(26, 26));
    EXPECT_EQ(img.pixelColor(9, 9), fundo);  // the icon's square takes the colour behind it
    EXPECT_EQ(img.pixelColor(31, 31), fundo);
    EXPECT_EQ(img.pixelColor(7, 7), QColor(Qt::white));
    EXPECT_EQ(img.pixelColor(32, 32), QColor(Qt::white));
}

TEST_F(Icone, TooSmallDrawsNothing) {
    QImage img(20, 20, QImage::Format_ARGB32);
    img.fill(Qt::white);
    const QImage antes = img;
    {
        QPainter p(&img);
        DesenharIconeSvg(p, 10, 10, 2, Qt::red, Qt::black, "M12 5v14M5 12h14", 3);
    }
    EXPECT_EQ(img, antes);
    EXPECT_EQ(EscalaIcone, kEscalaIconePadrao);
}

// The button icons, drawn on a canvas larger than their square in the given format and device
// pixel ratio, the square's corner at a whole pixel away from the canvas's.
QImage DesenharNaTela(QImage::Format formato, int razao, int tamanho, const QColor& fundo,
                      const QColor& caneta, std::string_view caminho, double espessura,
                      bool direto) {
    const int lado = tamanho + 10;
    QImage img(lado * razao, lado * razao, formato);
    img.setDevicePixelRatio(razao);
    img.fill(CorRGB(0xF3F4F6));
    QPainter p(&img);
    p.translate(2, 1);  // a widget painted inside its parent's painter is moved like this
    if (direto)
        DesenharIconeSvgDireto(p, 3 + tamanho / 2, 4 + tamanho / 2, espessura, fundo, caneta,
                               caminho, tamanho);
    else
        DesenharIconeSvg(p, 3 + tamanho / 2, 4 + tamanho / 2, espessura, fundo, caneta, caminho,
                         tamanho);
    return img;
}

// A kept icon is the same pixels as the icon stroked in place: every button icon at the sizes
// the buttons use, on a plain and a high-density screen, on the image formats a window's
// backing store may have, the first drawing (which makes the image) and a later one (a copy).
TEST_F(Icone, AKeptIconIsTheSamePixelsAsOneStrokedInPlace) {
    const std::string_view caminhos[] = {
        icones::Lampada,       icones::Balao,        icones::Impressora,
        icones::Disquete,      icones::Documento,    icones::Losangos,
        icones::CodigoBarras,  icones::Folhas,       icones::SetaEsquerda,
        icones::Lixeira,       icones::Xis,          icones::Visto,
        icones::CaixaMarcada,  icones::Lupa,         icones::SetasCirculares,
        icones::Aviao,         icones::Elo,          icones::BandejaSubir,
        icones::BandejaBaixar, icones::Mais,         icones::CamadasMais,
        icones::Recibo,        icones::ChevronBaixo, icones::Controles,
        icones::Pausa,         icones::Calendario,   icones::Caixa,
        icones::Imagem,        icones::Relogio,      icones::Etiqueta,
        icones::Cartao,        icones::Carrinho};
    struct TCores {
        QColor Fundo, Caneta;
        double Espessura;
    };
    const TCores cores[] = {{CorRGB(0x1565C0), Qt::white, 2.2},
                            {CorRGB(0xE8F0FA), CorRGB(0x1F2937), 2.2},
                            {Qt::white, CorRGB(0x6B7280), 1.8}};
    const QImage::Format formatos[] = {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied,
                                       QImage::Format_ARGB32};
    int caso = 0, guardados = 0;
    for (const std::string_view caminho : caminhos)
        for (int tamanho = 14; tamanho <= 22; ++tamanho)
            for (const int razao : {1, 2}) {
                const TCores& c = cores[caso % 3];
                const QImage::Format formato = formatos[(caso / 3) % 3];
                ++caso;
                SCOPED_TRACE(testing::Message() << caminho << " at " << tamanho << " px, ratio "
                                                << razao << ", format " << formato);
                const QImage direto = DesenharNaTela(formato, razao, tamanho, c.Fundo, c.Caneta,
                                                     caminho, c.Espessura, true);
                const std::size_t antes = QtdIconesGuardados();
                const QImage primeiro = DesenharNaTela(formato, razao, tamanho, c.Fundo, c.Caneta,
                                                       caminho, c.Espessura, false);
                if (QtdIconesGuardados() > antes) ++guardados;
                const QImage copia = DesenharNaTela(formato, razao, tamanho, c.Fundo, c.Caneta,
                                                    caminho, c.Espessura, false);
                EXPECT_EQ(primeiro, direto);
                EXPECT_EQ(copia, direto);
            }
    // Most icons keep inside their square and are kept (the rest are stroked in place).
    EXPECT_GT(guardados, caso / 2);
    EXPECT_EQ(EscalaIcone, kEscalaIconePadrao);
}

// What an image cannot give exactly is stroked in place and kept by no one: a square that
// shows what lies behind it, a painter moved by part of a pixel or drawing half see-through.
TEST_F(Icone, DrawingsAnImageCannotRepeatAreStrokedInPlace) {
    const auto desenhar = [](const QColor& fundo, const std::function<void(QPainter&)>& preparar) {
        QImage img(40, 40, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::white);
        QPainter p(&img);
        preparar(p);
        DesenharIconeSvg(p, 20, 20, 2.2, fundo, Qt::black, "M7 7l9 9", 18);
    };
    const std::size_t antes = QtdIconesGuardados();
    desenhar(QColor(20, 40, 60, 128), [](QPainter&) {});
    desenhar(clNone, [](QPainter&) {});
    desenhar(Qt::gray, [](QPainter& p) { p.translate(0.5, 0); });
    desenhar(Qt::gray, [](QPainter& p) { p.setOpacity(0.5); });
    desenhar(Qt::gray, [](QPainter& p) { p.setClipRect(QRect(0, 0, 25, 25)); });
    desenhar(Qt::gray, [](QPainter& p) {
        p.setClipRegion(QRegion(0, 0, 40, 40) - QRegion(28, 28, 2, 2));
    });
    EXPECT_EQ(QtdIconesGuardados(), antes);
    desenhar(Qt::gray, [](QPainter&) {});
    EXPECT_EQ(QtdIconesGuardados(), antes + 1);
}

// A clip round the whole square (an area of tiles, each with its icon) leaves the icon's pixels
// as they are: the kept image is drawn, the same pixels as the icon stroked in place.
TEST_F(Icone, AClipRoundTheWholeSquareKeepsTheIcon) {
    const auto desenhar = [](bool direto) {
        QImage img(60, 60, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::white);
        QPainter p(&img);
        p.setClipRect(QRect(5, 5, 40, 40));
        if (direto)
            DesenharIconeSvgDireto(p, 25, 25, 1.8, Qt::darkCyan, Qt::white, icones::Mais, 20);
        else
            DesenharIconeSvg(p, 25, 25, 1.8, Qt::darkCyan, Qt::white, icones::Mais, 20);
        return img;
    };
    const QImage direto = desenhar(true);
    const std::size_t antes = QtdIconesGuardados();
    EXPECT_EQ(desenhar(false), direto);
    EXPECT_EQ(QtdIconesGuardados(), antes + 1);
    EXPECT_EQ(desenhar(false), direto);
}

}  // namespace teste_uiconesvg
