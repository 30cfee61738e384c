// The dashed file zone and its outline.

#include "ambiente.h"
#include "products/uimportarpainel.h"
#include "widgets/udesenho.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

// Everything of this file lives in its own namespace, so that files compiled together
// never see each other's helpers.
namespace teste_uimportarpainel {

using namespace ov;

TEST(ZonaArquivo, OutlinePointsFor408x150) {
    const std::vector<TPto> pontos = ContornoZonaArquivo(408, 150);
    // Edges of 374 and 116 px: 375 and 117 points; four arcs of 13.
    ASSERT_EQ(pontos.size(), 2u * 375 + 2u * 117 + 4u * 13);
    EXPECT_DOUBLE_EQ(pontos[0].X, 17);
    EXPECT_DOUBLE_EQ(pontos[0].Y, 1.5);
    EXPECT_DOUBLE_EQ(pontos[374].X, 391);
    // The first arc from straight above its centre to straight right of it.
    EXPECT_NEAR(pontos[375].X, 391, 1e-9);
    EXPECT_NEAR(pontos[375].Y, 1, 1e-9);
    EXPECT_NEAR(pontos[387].X, 407, 1e-9);
    EXPECT_NEAR(pontos[387].Y, 17, 1e-9);
    EXPECT_DOUBLE_EQ(pontos[388].X, 406.5);
    // A tiny control still gets two points per edge.
    EXPECT_EQ(ContornoZonaArquivo(34, 34).size(), 4u * 2 + 4u * 13);
}

TEST(ZonaArquivo, DashesOf8AndGapsOf6) {
    const std::vector<QLineF> tracos = TracosZonaArquivo(408, 150);
    ASSERT_GT(tracos.size(), 100u);
    // The first dash: eight 1-px pieces on y 2 from x 17; the next starts 6 px later.
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(tracos[static_cast<size_t>(i)], QLineF(17 + i, 2, 18 + i, 2)) << i;
    }
    EXPECT_EQ(tracos[8], QLineF(31, 2, 32, 2));
    // Every piece is on whole pixels inside the control, and the drawn length is about 8/14
    // of the outline.
    double desenhado = 0;
    for (const QLineF& t : tracos) {
        for (double v : {t.x1(), t.y1(), t.x2(), t.y2()}) {
            EXPECT_EQ(v, std::round(v));
            EXPECT_GE(v, 0);
        }
        EXPECT_LE(std::max(t.x1(), t.x2()), 408);
        EXPECT_LE(std::max(t.y1(), t.y2()), 150);
        desenhado += t.length();
    }
    const double contorno = 2 * 374 + 2 * 116 + 2 * M_PI * 16;
    EXPECT_NEAR(desenhado / contorno, 8.0 / 14.0, 0.05);
}

TEST(ZonaArquivo, DefaultsAndHoverLook) {
    ov::teste::GarantirAplicacao();
    auto fundo = std::make_unique<QWidget>();
    auto* zona = new TZonaArquivo(fundo.get());
    EXPECT_EQ(zona->size(), QSize(408, 150));
    EXPECT_EQ(zona->Titulo, QStringLiteral("Clique para escolher o arquivo"));
    EXPECT_EQ(zona->Subtitulo,
              QStringLiteral("Planilha .xls, .xlsx, .csv ou .txt de outro sistema"));
    EXPECT_EQ(zona->cursor().shape(), Qt::PointingHandCursor);
    QImage img = zona->grab().toImage();
    EXPECT_EQ(img.pixelColor(17 + 3, 1), CorRGB(0xC9D1D6));
    EXPECT_EQ(img.pixelColor(100, 60), fundo->palette().color(QPalette::Window));
    EXPECT_EQ(img.pixelColor(204, 40), CorRGB(0x2E9CDB));  // the upload arrow
    zona->Sobre = true;
    img = zona->grab().toImage();
    EXPECT_EQ(img.pixelColor(17 + 3, 1), CorRGB(0x2E9CDB));
    EXPECT_EQ(img.pixelColor(100, 60), CorRGB(0xE6F1FA));
}

}  // namespace teste_uimportarpainel
