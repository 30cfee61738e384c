#include "shell/uinicio.h"
#include "widgets/umarcafoco.h"

#include "ambiente.h"
#include "apoio_shell.h"
#include "shell/usidebar.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

// Everything of this file lives in its own namespace, so that files compiled together
// never see each other's helpers.
namespace teste_uinicio {

using namespace ov;
using ov::teste::MoverMouse;
using ov::teste::PreencherMenu;

std::vector<int> Ocultos(std::vector<int> ids, const std::vector<int>& ocultos) {
    return MontarGrupo(ids, [&](int id) {
        return std::find(ocultos.begin(), ocultos.end(), id) != ocultos.end();
    });
}

std::vector<TGrupoBlocos> GruposCom(const std::vector<int>& ocultos) {
    std::vector<TGrupoBlocos> g;
    for (const TGrupoBlocos& grupo : GruposInicio())
        g.push_back({grupo.Legenda, Ocultos(grupo.Ids, ocultos)});
    return g;
}

TEST(BlocosInicio, HiddenMenuEntriesHideTheirTiles) {
    const auto& g = GruposInicio();
    ASSERT_EQ(g.size(), 3u);
    EXPECT_EQ(g[0].Legenda, QStringLiteral("LOJA"));
    EXPECT_EQ(g[2].Legenda, QStringLiteral("NÚMEROS E AJUSTES"));
    // Radar de notas, Consolidado, Reservas and Food hidden.
    const std::vector<int> opcionais{11, 12, 13, 14};
    EXPECT_EQ(Ocultos(g[0].Ids, opcionais), (std::vector<int>{0, 4, 5, 6, 2, 3}));
    EXPECT_EQ(Ocultos(g[1].Ids, opcionais), (std::vector<int>{1, 8, 7, 100}));
    EXPECT_EQ(Ocultos(g[2].Ids, opcionais), (std::vector<int>{9, 10, 15, 16}));
    // Without a menu everything shows; the supplies shop shows even when asked to hide.
    EXPECT_EQ(MontarGrupo(g[1].Ids, nullptr), g[1].Ids);
    EXPECT_EQ(MontarGrupo({100, 1}, [](int) { return true; }), (std::vector<int>{100}));
}

TEST(BlocosInicio, TextsColoursAndIcons) {
    EXPECT_EQ(TituloDoBloco(3), QStringLiteral("Funcionários"));
    EXPECT_EQ(SubtituloDoBloco(15), QStringLiteral("impressora, balança, fiscal"));
    EXPECT_EQ(TituloDoBloco(100), QStringLiteral("Compras"));
    EXPECT_EQ(CorDoBloco(8), CorRGB(0xE5484D));
    EXPECT_EQ(CorDoBloco(13), CorRGB(0x5B6B78));
    // Tiles share the menu's icons by the menu's icon ids, not by position.
    EXPECT_EQ(IconeDoBloco(9), CaminhoIconeMenu(13));
    EXPECT_EQ(IconeDoBloco(11), CaminhoIconeMenu(9));
    EXPECT_EQ(IconeDoBloco(14).rfind("M4 11h16", 0), 0u);
    for (const TGrupoBlocos& g : GruposInicio())
        for (int id : g.Ids)
            EXPECT_FALSE(IconeDoBloco(id).empty()) << id;
}

TEST(BlocosInicio, GreetingByTimeOfDay) {
    struct Caso {
        QTime Hora;
        const char* Esperado;
    } const casos[] = {
        {QTime(0, 0), "Bom dia"},    {QTime(11, 59, 59), "Bom dia"},
        {QTime(12, 0), "Boa tarde"}, {QTime(17, 59, 59), "Boa tarde"},
        {QTime(18, 0), "Boa noite"}, {QTime(23, 59), "Boa noite"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(SaudacaoDoHorario(c.Hora), QString::fromUtf8(c.Esperado)) << c.Esperado;
    EXPECT_EQ(TextoSaudacao(QTime(11, 59), QString()), QStringLiteral("Bom dia"));
    EXPECT_EQ(TextoSaudacao(QTime(18, 0), QStringLiteral("Padaria Sol")),
              QStringLiteral("Boa noite  ·  Padaria Sol"));
}

TEST(LayoutInicio, ColumnsFromThreeToSix) {
    teste::GarantirAplicacao();  // the one-line tiles measure their texts
    const auto grupos = GruposCom({});
    struct Caso {
        int Largura, Colunas;
    } const casos[] = {{600, 3}, {800, 3}, {1400, 4}, {1800, 5}, {2400, 6}, {4000, 6}};
    for (const Caso& c : casos) {
        const TLayoutInicio l = CalcularLayoutInicio(c.Largura, 2000, grupos, 0);
        EXPECT_FALSE(l.Compacto) << c.Largura;
        EXPECT_EQ(l.Colunas, c.Colunas) << c.Largura;
        EXPECT_GE(l.Icone, 72);
        EXPECT_LE(l.Icone, 96);
        // Tiles wrap into rows of Colunas and never run past the card.
        for (const TGrupoDesenhado& g : l.Grupos)
            for (std::size_t k = 0; k < g.Blocos.size(); ++k) {
                const TRetangulo& r = g.Blocos[k].Retangulo;
                EXPECT_EQ(r.Esquerda, l.Cartao.Esquerda +
                                          static_cast<int>(k) % c.Colunas * l.LarguraColuna + 30);
                if (c.Largura >= 800) {
                    EXPECT_LE(r.Direita, l.Cartao.Direita) << c.Largura;
                }
            }
    }
}

TEST(LayoutInicio, CardAndGridOfAWindow) {
    teste::GarantirAplicacao();  // the one-line tiles measure their texts
    const TLayoutInicio l = CalcularLayoutInicio(1400, 1300, GruposCom({}), 0);
    EXPECT_EQ(l.LarguraMarca, 462);
    EXPECT_EQ(l.X0, 462 + 42);
    EXPECT_EQ(l.TopoTitulo, 46);
    EXPECT_EQ(l.Cartao, (TRetangulo{504, 112, 1358, 1270}));
    EXPECT_FALSE(l.Compacto);
    EXPECT_EQ(l.LarguraColuna, 198);
    EXPECT_EQ(l.Linhas, 6);  // 6, 7 and 5 tiles in four columns
    EXPECT_EQ(l.Icone, 90);
    EXPECT_EQ(l.RolagemLimite, 0);
    ASSERT_EQ(l.Grupos.size(), 3u);
    EXPECT_EQ(l.Grupos[0].LegendaY, 142);
    EXPECT_EQ(l.Grupos[0].Blocos[0].Retangulo, (TRetangulo{534, 172, 724, 328}));
    EXPECT_EQ(l.Grupos[0].Blocos[5].Retangulo.Topo, 172 + 164);
    EXPECT_EQ(l.Grupos[1].LegendaY, 172 + 2 * 164 + 10);
    EXPECT_EQ(l.AreaBlocos, (TRetangulo{504, 114, 1358, 1268}));

    // A tall window fits everything at the largest icon.
    const TLayoutInicio alta = CalcularLayoutInicio(1400, 2000, GruposCom({}), 50);
    EXPECT_EQ(alta.Icone, 96);
    EXPECT_EQ(alta.RolagemLimite, 0);
    EXPECT_EQ(alta.Rolagem, 0);
}

// Where the tall tiles would need scrolling (the start page of a 1024 x 600 or 1366 x 768
// window), every tile still shows: one line each, the icon beside the texts, in the card.
TEST(LayoutInicio, SmallWindowsShowEveryTile) {
    teste::GarantirAplicacao();  // the one-line tiles measure their texts
    const auto grupos = GruposCom({});
    for (const auto& [largura, altura] : {std::pair{1024, 492}, {1366, 660}, {1920, 972}}) {
        const TLayoutInicio l = CalcularLayoutInicio(largura, altura, grupos, 0);
        EXPECT_EQ(l.Compacto, largura < 1920) << largura;
        EXPECT_EQ(l.RolagemLimite, 0) << largura;
        std::vector<TRetangulo> blocos;
        for (const TGrupoDesenhado& g : l.Grupos) {
            ASSERT_FALSE(g.Blocos.empty());
            // The caption stands above its group's first row.
            EXPECT_LE(g.LegendaY + 14, g.Blocos[0].Retangulo.Topo) << largura;
            for (const TBlocoInicio& b : g.Blocos) {
                const TRetangulo& r = b.Retangulo;
                EXPECT_GE(r.Esquerda, l.AreaBlocos.Esquerda) << largura << " " << b.Id;
                EXPECT_LE(r.Direita, l.AreaBlocos.Direita) << largura << " " << b.Id;
                EXPECT_GE(r.Topo, l.AreaBlocos.Topo) << largura << " " << b.Id;
                EXPECT_LE(r.Baixo, l.AreaBlocos.Baixo) << largura << " " << b.Id;
                for (const TRetangulo& o : blocos)
                    EXPECT_FALSE(r.Esquerda < o.Direita && o.Esquerda < r.Direita &&
                                 r.Topo < o.Baixo && o.Topo < r.Baixo)
                        << largura << " " << b.Id;
                blocos.push_back(r);
            }
        }
        EXPECT_EQ(blocos.size(), 18u);
        if (l.Compacto) {
            // Room for a caption beside the icon, and a readable icon.
            EXPECT_GE(l.LarguraColuna - 8 - l.Icone - 16, 120) << largura;
            EXPECT_GE(l.Icone, 28) << largura;
        }
    }
    // A card too short even for one-line tiles scrolls them.
    const TLayoutInicio baixa = CalcularLayoutInicio(1400, 300, grupos, 9999);
    EXPECT_TRUE(baixa.Compacto);
    EXPECT_GT(baixa.RolagemLimite, 0);
    EXPECT_EQ(baixa.Rolagem, baixa.RolagemLimite);
}

// On the one-line tiles of a 1024 or 1366 window every second line shows whole, in the card: on
// one line, on two (the row of a tile whose line needs two takes their height, the other rows
// sharing what is left, and nothing scrolls), or running into the free cells beside the last
// tile of a row. The tiles of a row keep one height.
TEST(LayoutInicio, OneLineTilesShowTheirSecondLineWhole) {
    teste::GarantirAplicacao();
    const auto grupos = GruposCom({});
    QImage imagem(10, 10, QImage::Format_ARGB32);
    QPainter p(&imagem);
    UsarFonte(p, 12, 0, Qt::black);
    const QFontMetrics fm(p.font(), p.device());
    for (const auto& [largura, altura] : {std::pair{1024, 492}, {1366, 660}}) {
        const TLayoutInicio l = CalcularLayoutInicio(largura, altura, grupos, 0);
        ASSERT_TRUE(l.Compacto);
        for (const TGrupoDesenhado& g : l.Grupos)
            for (std::size_t k = 0; k < g.Blocos.size(); ++k) {
                const TBlocoInicio& b = g.Blocos[k];
                const TRetangulo area = AreaTextosCompacta(l, b);
                EXPECT_LE(area.Direita, l.Cartao.Direita) << largura << " " << b.Id;
                const QStringList linhas = LinhasSubtituloCompacto(
                    fm, SubtituloDoBloco(b.Id), area.Largura(), CabemDuasLinhas(b));
                EXPECT_EQ(linhas.join(u' '), SubtituloDoBloco(b.Id)) << largura << " " << b.Id;
                for (const QString& linha : linhas)
                    EXPECT_LE(fm.horizontalAdvance(linha), area.Largura()) << largura;
                const std::size_t colunas = static_cast<std::size_t>(l.Colunas);
                const TBlocoInicio& cabeca = g.Blocos[k / colunas * colunas];
                const TRetangulo& primeiro = cabeca.Retangulo;
                EXPECT_EQ(b.Retangulo.Topo, primeiro.Topo) << largura << " " << b.Id;
                EXPECT_EQ(b.Retangulo.Baixo, primeiro.Baixo) << largura << " " << b.Id;
                // The captions of a row share one line, whether their second lines wrap or not.
                const auto topo = [&](const TBlocoInicio& t) {
                    return TopoTituloCompacto(
                        t,
                        static_cast<int>(LinhasSubtituloCompacto(fm, SubtituloDoBloco(t.Id),
                                                                 AreaTextosCompacta(l, t).Largura(),
                                                                 CabemDuasLinhas(t))
                                             .size()));
                };
                EXPECT_EQ(topo(b), topo(cabeca)) << largura << " " << b.Id;
            }
        EXPECT_EQ(l.RolagemLimite, 0) << largura;
    }
    // Too long even for two lines, the second is shortened; a tile with room for one line
    // shortens that one.
    EXPECT_EQ(LinhasSubtituloCompacto(fm, QStringLiteral("um dois"), 1000, false),
              QStringList{QStringLiteral("um dois")});
    const QStringList curtas = LinhasSubtituloCompacto(
        fm, QStringLiteral("impressora, balança, fiscal e maquininhas de cartão"), 90, true);
    ASSERT_EQ(curtas.size(), 2);
    EXPECT_EQ(curtas[0], QStringLiteral("impressora,"));
    EXPECT_TRUE(curtas[1].endsWith(QChar(0x2026)));
    EXPECT_TRUE(
        LinhasSubtituloCompacto(fm, QStringLiteral("impressora, balança"), 60, false)[0].endsWith(
            QChar(0x2026)));
}

TEST(LayoutInicio, EmptyGroupsDisappear) {
    teste::GarantirAplicacao();  // the one-line tiles measure their texts
    // Every tile of the first group hidden: no caption and no space for it.
    const TLayoutInicio l = CalcularLayoutInicio(1400, 2000, GruposCom({0, 2, 3, 4, 5, 6}), 0);
    ASSERT_EQ(l.Grupos.size(), 2u);
    EXPECT_EQ(l.Grupos[0].Legenda, QStringLiteral("COMPRAS E DINHEIRO"));
    EXPECT_EQ(l.Grupos[0].LegendaY, l.Cartao.Topo + 30);
    EXPECT_EQ(l.Linhas, 4);
}

TEST(LayoutInicio, BrandLogoSize) {
    EXPECT_EQ(CalcularLogoMarca(462, 900).Lado, 157);   // 0.34 * 462
    EXPECT_EQ(CalcularLogoMarca(640, 2000).Lado, 218);  // 0.34 * 640 = 217.6
    EXPECT_EQ(CalcularLogoMarca(340, 300).Lado, 110);   // never below 110
    EXPECT_EQ(CalcularLogoMarca(462, 900).Cx, 231);
    EXPECT_EQ(CalcularLogoMarca(462, 900).Cy, 450 - 78 - 55);
}

TEST(CoresInicio, MixedColours) {
    EXPECT_EQ(
        uinicio::MisturarCores(CorRGB(0xFFFFFF), CorRGB(0x2389C8), 58),
        QColor((58 * 255 + 6 * 0x23) / 64, (58 * 255 + 6 * 0x89) / 64, (58 * 255 + 6 * 0xC8) / 64));
    EXPECT_EQ(uinicio::MisturarCores(CorRGB(0x123456), CorRGB(0xABCDEF), 64), CorRGB(0x123456));
    EXPECT_EQ(uinicio::MisturarCores(CorRGB(0x123456), CorRGB(0xABCDEF), 0), CorRGB(0xABCDEF));
}

class Inicio : public ov::teste::TTesteComAplicacao {
protected:
    void SetUp() override {
        TTesteComAplicacao::SetUp();
        FMenu = std::make_unique<TBarraLateral>();
        PreencherMenu(*FMenu);
        FPagina = std::make_unique<TPaginaInicio>();
        FPagina->resize(1400, 2000);
        FPagina->AoClicarBloco = [this](TPaginaInicio* p, int id) {
            EXPECT_EQ(p, FPagina.get());
            FCliques.push_back(id);
        };
    }
    void TearDown() override {
        FPagina.reset();
        FMenu.reset();
        TTesteComAplicacao::TearDown();
    }
    void Mostrar() {
        FPagina->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(FPagina.get()));
        Foto();
    }
    QImage Foto() { return FPagina->grab().toImage(); }
    int IndiceDe(int id) const {
        const auto& ids = FPagina->IdsBlocos();
        const auto it = std::find(ids.begin(), ids.end(), id);
        return it == ids.end() ? -1 : static_cast<int>(it - ids.begin());
    }
    TRetangulo Bloco(int id) const {
        return FPagina->RetangulosBlocos()[static_cast<std::size_t>(IndiceDe(id))];
    }

    std::unique_ptr<TBarraLateral> FMenu;
    std::unique_ptr<TPaginaInicio> FPagina;
    std::vector<int> FCliques;
};

TEST_F(Inicio, TilesFollowTheMenu) {
    Mostrar();
    EXPECT_EQ(FPagina->IdsBlocos(),
              (std::vector<int>{0, 4, 5, 6, 2, 3, 1, 8, 7, 11, 14, 13, 100, 9, 10, 12, 15, 16}));
    for (int i : {11, 12, 13, 14})
        FMenu->DefinirOculto(i, true);
    FPagina->DefinirMenu(FMenu.get());
    Foto();
    EXPECT_EQ(FPagina->IdsBlocos(),
              (std::vector<int>{0, 4, 5, 6, 2, 3, 1, 8, 7, 100, 9, 10, 15, 16}));
    EXPECT_EQ(FPagina->UltimaAssinatura(), QStringLiteral("11111111111000011"));
    FPagina->DefinirNomeEmpresa(QStringLiteral("Mercado"));
    Foto();
    EXPECT_EQ(FPagina->UltimaAssinatura(), QStringLiteral("Mercado11111111111000011"));
}

TEST_F(Inicio, RevealedEntryShowsItsTileAtTheNextCheck) {
    FMenu->DefinirOculto(13, true);
    FPagina->DefinirMenu(FMenu.get());
    Mostrar();
    EXPECT_EQ(IndiceDe(13), -1);
    // Nobody tells the page; its own check finds the change and repaints.
    FMenu->DefinirOculto(13, false);
    EXPECT_EQ(IndiceDe(13), -1);
    QTRY_VERIFY_WITH_TIMEOUT(IndiceDe(13) >= 0, 4000);
    EXPECT_EQ(IndiceDe(13), IndiceDe(100) - 1);
}

TEST_F(Inicio, PressingTiles) {
    Mostrar();
    const TRetangulo vendas = Bloco(4);
    QTest::mouseClick(FPagina.get(), Qt::LeftButton, {}, vendas.ParaQRect().center());
    QTest::mouseClick(FPagina.get(), Qt::RightButton, {}, vendas.ParaQRect().center());
    // Between two tiles, on the card's caption row and on the brand panel: nothing.
    QTest::mouseClick(FPagina.get(), Qt::LeftButton, {},
                      QPoint(vendas.Direita + 3, vendas.Topo + 20));
    QTest::mouseClick(FPagina.get(), Qt::LeftButton, {},
                      QPoint(vendas.Esquerda, FPagina->AreaBlocos().Topo + 5));
    QTest::mouseClick(FPagina.get(), Qt::LeftButton, {}, QPoint(100, 500));
    const TRetangulo compras = Bloco(100);
    QTest::mouseClick(FPagina.get(), Qt::LeftButton, {},
                      QPoint(compras.Esquerda + 5, compras.Topo + 5));
    EXPECT_EQ(FCliques, (std::vector<int>{4, 100}));
}

// By keyboard: the page's focus marks its first tile, the arrow keys walk the tiles in
// reading order (scrolling a short card to the marked one), the focus ring goes round the
// marked tile, and Space or Enter opens it as a click does.
TEST_F(Inicio, TheKeyboardMarksAndOpensTiles) {
    LigarMarcaFoco();
    // The ring is drawn on the page's window.
    auto janela = std::make_unique<QWidget>();
    struct TDevolve {
        TPaginaInicio* Pagina;
        ~TDevolve() {
            Pagina->setParent(nullptr);
            DesligarMarcaFoco();
        }
    } devolve{FPagina.get()};
    janela->resize(1400, 300);
    FPagina->setParent(janela.get());
    FPagina->setGeometry(0, 0, 1400, 300);  // the card scrolls
    FPagina->show();
    janela->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(janela.get()));
    janela->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get()));
    Foto();
    FPagina->clearFocus();  // the window gave the page its first focus
    FPagina->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(FPagina->BlocoTeclado(), 0);
    EXPECT_EQ(ControleComMarcaFoco(), FPagina.get());
    EXPECT_EQ(RetanguloMarcaFoco(), Bloco(0).ParaQRect().adjusted(-2, -2, 2, 2));

    QTest::keyClick(FPagina.get(), Qt::Key_Right);
    EXPECT_EQ(FPagina->BlocoTeclado(), FPagina->IdsBlocos()[1]);
    QTest::keyClick(FPagina.get(), Qt::Key_Left);
    QTest::keyClick(FPagina.get(), Qt::Key_Up);  // stays on the first
    EXPECT_EQ(FPagina->BlocoTeclado(), 0);

    // The last tile lies below the card's part in view: the card scrolls to show it whole.
    QTest::keyClick(FPagina.get(), Qt::Key_End);
    Foto();
    const int ultimo = FPagina->IdsBlocos().back();
    EXPECT_EQ(FPagina->BlocoTeclado(), ultimo);
    EXPECT_GT(FPagina->Rolagem(), 0);
    EXPECT_LE(Bloco(ultimo).Baixo, FPagina->AreaBlocos().Baixo);
    EXPECT_GE(Bloco(ultimo).Topo, FPagina->AreaBlocos().Topo);
    EXPECT_EQ(RetanguloMarcaFoco(), Bloco(ultimo).ParaQRect().adjusted(-2, -2, 2, 2));

    QTest::keyClick(FPagina.get(), Qt::Key_Home);
    EXPECT_EQ(FPagina->Rolagem(), 0);
    QTest::keyClick(FPagina.get(), Qt::Key_Right);
    QTest::keyClick(FPagina.get(), Qt::Key_Space);
    QTest::keyClick(FPagina.get(), Qt::Key_Return);
    EXPECT_EQ(FCliques, (std::vector<int>{FPagina->IdsBlocos()[1], FPagina->IdsBlocos()[1]}));
}

TEST_F(Inicio, TilePixelsAndHover) {
    Mostrar();
    const TLayoutInicio l =
        CalcularLayoutInicio(FPagina->width(), FPagina->height(), FPagina->GruposVisiveis(), 0);
    const int T = l.Icone;
    const TRetangulo r = Bloco(0);
    const int cx = (r.Esquerda + r.Direita) / 2, cy = r.Topo + T / 2 + 10;
    QImage img = Foto();
    // The icon square in the tile's accent, the tile itself white while at rest.
    EXPECT_EQ(img.pixelColor(cx - T / 2 + T / 8, cy), CorRGB(0x2E9CDB));
    EXPECT_EQ(img.pixelColor(cx + T / 2 - T / 8, cy - T / 4), CorRGB(0x2E9CDB));
    EXPECT_EQ(img.pixelColor(r.Esquerda + 10, cy), CorRGB(0xFFFFFF));
    // White strokes of the icon inside the square.
    int brancos = 0;
    for (int x = cx - T / 4; x < cx + T / 4; ++x)
        for (int y = cy - T / 4; y < cy + T / 4; ++y)
            if (img.pixelColor(x, y) == CorRGB(0xFFFFFF)) ++brancos;
    EXPECT_GT(brancos, 10);
    // Page background, card and brand panel.
    EXPECT_EQ(img.pixelColor(FPagina->width() - 5, 5), CorRGB(0xF4F8FB));
    EXPECT_EQ(img.pixelColor(l.Cartao.Esquerda + 40, l.Cartao.Baixo - 10), CorRGB(0xFFFFFF));
    EXPECT_EQ(img.pixelColor(l.LarguraMarca / 2, 0), CorRGB(0x2E9CDB));
    const TLogoMarca logo = CalcularLogoMarca(l.LarguraMarca, FPagina->height());
    EXPECT_EQ(img.pixelColor(logo.Cx - logo.Lado / 2 + 8, logo.Cy), CorRGB(0xFFFFFF));

    MoverMouse(FPagina.get(), QPoint(cx, r.Baixo - 12));
    EXPECT_EQ(FPagina->BlocoSobMouse(), IndiceDe(0));
    EXPECT_EQ(FPagina->cursor().shape(), Qt::PointingHandCursor);
    img = Foto();
    EXPECT_EQ(img.pixelColor(r.Esquerda + 10, cy), CorRGB(0xEAF4FB));
    EXPECT_EQ(img.pixelColor(cx - T / 2 + T / 8, cy), CorRGB(0x2E9CDB));

    MoverMouse(FPagina.get(), QPoint(100, 100));
    EXPECT_EQ(FPagina->BlocoSobMouse(), -1);
    EXPECT_EQ(FPagina->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(Foto().pixelColor(r.Esquerda + 10, cy), CorRGB(0xFFFFFF));
}

TEST_F(Inicio, WheelScrollsTheCard) {
    FPagina->resize(1400, 300);  // too short even for one-line tiles
    Mostrar();
    const int limite = CalcularLayoutInicio(1400, 300, FPagina->GruposVisiveis(), 0).RolagemLimite;
    ASSERT_GT(limite, 90);
    ASSERT_EQ(FPagina->RolagemLimite(), limite);
    const TRetangulo antes = Bloco(0);
    const QPointF ponto(900, 200);
    const auto girar = [&](int delta) {
        QWheelEvent ev(ponto, FPagina->mapToGlobal(ponto), QPoint(), QPoint(0, delta), Qt::NoButton,
                       Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(FPagina.get(), &ev);
        EXPECT_TRUE(ev.isAccepted());
        Foto();
    };
    girar(-120);
    EXPECT_EQ(FPagina->Rolagem(), 90);
    EXPECT_EQ(Bloco(0).Topo, antes.Topo - 90);
    girar(-1200);
    EXPECT_EQ(FPagina->Rolagem(), limite);
    girar(120 * 10);
    EXPECT_EQ(FPagina->Rolagem(), 0);
    // A tiles card that fits takes no wheel.
    FPagina->resize(1400, 2000);
    Foto();
    girar(-120);
    EXPECT_EQ(FPagina->Rolagem(), 0);
}

// While the side menu's optional entries are being decided the card shows no tile, so that an
// entry found a moment later (the reservations) does not move the others; then all at once.
TEST_F(Inicio, TilesWaitForTheMenuThenShowOnce) {
    FMenu->DefinirOculto(13, true);
    FPagina->DefinirMenu(FMenu.get());
    FPagina->resize(1024, 492);
    FPagina->AguardarMenu(true);
    Mostrar();
    EXPECT_TRUE(FPagina->IdsBlocos().empty());
    FMenu->DefinirOculto(13, false);  // the reservations poll answers
    FPagina->AguardarMenu(false);
    Foto();
    EXPECT_EQ(IndiceDe(13), IndiceDe(100) - 1);
    EXPECT_EQ(FPagina->IdsBlocos().size(), 18u);
    const std::vector<TRetangulo> antes = FPagina->RetangulosBlocos();
    Foto();
    EXPECT_EQ(FPagina->RetangulosBlocos(), antes);

    // Nobody ends the wait: the page shows its tiles after its limit anyway.
    FPagina->LimiteEsperaMenu = 50;
    FPagina->AguardarMenu(true);
    Foto();
    EXPECT_TRUE(FPagina->IdsBlocos().empty());
    QTRY_VERIFY_WITH_TIMEOUT(!FPagina->AguardandoMenu(), 5000);
    Foto();
    EXPECT_EQ(FPagina->IdsBlocos().size(), 18u);
}

TEST_F(Inicio, GreetingUsesTheGivenClock) {
    FPagina->DefinirNomeEmpresa(QStringLiteral("Loja"));
    for (auto [hora, esperado] : {std::pair{QTime(11, 59), "Bom dia  ·  Loja"},
                                  {QTime(12, 0), "Boa tarde  ·  Loja"},
                                  {QTime(18, 0), "Boa noite  ·  Loja"}}) {
        // A copy, not the binding itself: clang before 16 cannot capture a structured binding.
        FPagina->HoraLocal = [h = hora] { return h; };
        EXPECT_EQ(FPagina->SaudacaoAtual(), QString::fromUtf8(esperado));
    }
}

}  // namespace teste_uinicio
