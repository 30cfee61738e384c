#include "shell/usidebar.h"

#include "ambiente.h"
#include "apoio_shell.h"
#include "core/uarquivos.h"
#include "widgets/uiconesvg.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPicture>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

// Everything of this file lives in its own namespace, so that files compiled together
// never see each other's helpers.
namespace teste_usidebar {

using namespace ov;
using ov::teste::MoverMouse;
using ov::teste::PreencherMenu;

std::vector<TItemMenu> ItensPadrao() {
    std::vector<TItemMenu> itens;
    for (int i = 0; i < 16; ++i)
        itens.push_back({QString::number(i), i, 1, 0});
    itens.push_back({QStringLiteral("Portal"), 16, 0, 0});
    itens.push_back({QStringLiteral("Sair"), 17, 0, 0});
    return itens;
}

TEST(LayoutMenu, TallMenuNeedsNoStrip) {
    const TLayoutMenu l = CalcularLayoutMenu(ItensPadrao(), 210, 1000, false, true);
    EXPECT_FALSE(l.PrecisaRolar);
    EXPECT_FALSE(l.Rolado);  // a layout without scrolling resets the position
    EXPECT_EQ(l.Faixa, TRetangulo{});
    EXPECT_EQ(l.Rodape, (TRetangulo{0, 952, 210, 1000}));
    EXPECT_EQ(l.Retangulos[0], (TRetangulo{10, 14, 200, 58}));
    EXPECT_EQ(l.Retangulos[15], (TRetangulo{10, 734, 200, 778}));  // the top group needs 788
    EXPECT_EQ(l.Retangulos[16], (TRetangulo{10, 846, 200, 890}));  // bottom group from 846
    EXPECT_EQ(l.Retangulos[17], (TRetangulo{10, 894, 200, 938}));
}

TEST(LayoutMenu, ShortMenuScrollsBetweenStartAndEnd) {
    const auto itens = ItensPadrao();
    TLayoutMenu l = CalcularLayoutMenu(itens, 210, 600, false, false);
    ASSERT_TRUE(l.PrecisaRolar);
    EXPECT_EQ(l.Faixa, (TRetangulo{0, 518, 210, 552}));
    EXPECT_EQ(l.Retangulos[0].Topo, 14);
    EXPECT_EQ(l.Retangulos[16].Topo, 14 + 16 * 48 + 10);  // the bottom group follows on
    // An entry the strip cuts is left out whole, neither drawn in part nor clicked; nothing
    // is reached under the strip or above the list.
    EXPECT_EQ(l.Retangulos[10].Topo, 494);
    EXPECT_FALSE(EntradaEmVista(l, 10));
    EXPECT_EQ(ItemEmLayout(l, 100, 500), -1);
    EXPECT_TRUE(EntradaEmVista(l, 9));
    EXPECT_EQ(ItemEmLayout(l, 100, 470), 9);
    EXPECT_EQ(ItemEmLayout(l, 100, 520), -1);
    EXPECT_EQ(ItemEmLayout(l, 100, 10), -1);
    EXPECT_EQ(ItemEmLayout(l, 100, 59), -1);  // between two entries
    EXPECT_EQ(ItemEmLayout(l, 5, 30), -1);    // left of the entries

    l = CalcularLayoutMenu(itens, 210, 600, false, true);
    EXPECT_TRUE(l.Rolado);
    // The end of the list needs 18 * 48 + 30 - 518 = 376 px more; the list moves up by whole
    // entries (8), so the first one in view starts where the list starts.
    EXPECT_EQ(l.Retangulos[0].Topo, 14 - 8 * 48);
    EXPECT_EQ(l.Retangulos[8].Topo, 14);
    EXPECT_EQ(l.Retangulos[17], (TRetangulo{10, 456, 200, 500}));
    EXPECT_EQ(ItemEmLayout(l, 100, 470), 17);
    EXPECT_EQ(ItemEmLayout(l, 100, -5), -1);
    // The entry above it reaches 10 px into the menu: it is neither drawn nor clicked there.
    EXPECT_EQ(l.Retangulos[7].Baixo, 10);
    EXPECT_FALSE(EntradaEmVista(l, 7));
    EXPECT_TRUE(EntradaEmVista(l, 8));
    EXPECT_EQ(ItemEmLayout(l, 100, 5), -1);
}

// Scrolled to its end, collapsed or not and at any height, the menu shows no entry cut at its
// top edge, under the title bar.
TEST(LayoutMenu, ScrolledToTheEndNoEntryIsCutAtTheTop) {
    const auto itens = ItensPadrao();
    for (bool recolhido : {false, true})
        for (int altura = 400; altura < 900; altura += 7) {
            const TLayoutMenu l = CalcularLayoutMenu(itens, 210, altura, recolhido, true);
            if (!l.PrecisaRolar) continue;
            int primeira = -1;
            for (int i = 0; i < static_cast<int>(itens.size()); ++i) {
                const TRetangulo& r = l.Retangulos[static_cast<std::size_t>(i)];
                if (EntradaEmVista(l, i)) {
                    EXPECT_GE(r.Topo, 0) << altura << " " << i;
                    if (primeira < 0) primeira = i;
                } else {
                    EXPECT_LT(r.Topo, 0) << altura << " " << i;
                }
            }
            ASSERT_GE(primeira, 0) << altura;
            EXPECT_EQ(l.Retangulos[static_cast<std::size_t>(primeira)].Topo, 14) << altura;
            EXPECT_LE(l.Retangulos[17].Baixo, l.Faixa.Topo) << altura;  // the end shows whole
        }
}

TEST(LayoutMenu, HiddenEntriesTakeNoSpace) {
    auto itens = ItensPadrao();
    for (int i : {11, 12, 13, 14})
        itens[static_cast<std::size_t>(i)].Oculto = 1;
    TLayoutMenu l = CalcularLayoutMenu(itens, 210, 1000, false, false);
    for (int i : {11, 12, 13, 14})
        EXPECT_EQ(l.Retangulos[static_cast<std::size_t>(i)], TRetangulo{}) << i;
    EXPECT_EQ(l.Retangulos[15].Topo, 14 + 11 * 48);
    EXPECT_EQ(ItemEmLayout(l, 100, 14 + 11 * 48 + 5), 15);

    // Twelve top entries need 596 pixels: 800 is enough, 700 is not.
    EXPECT_FALSE(CalcularLayoutMenu(itens, 210, 800, false, false).PrecisaRolar);
    EXPECT_TRUE(CalcularLayoutMenu(itens, 210, 700, false, false).PrecisaRolar);

    // A hidden bottom entry leaves no hole either, so nothing clickable stays where it was.
    itens[16].Oculto = 1;
    l = CalcularLayoutMenu(itens, 210, 1000, false, false);
    EXPECT_EQ(l.Retangulos[16], TRetangulo{});
    EXPECT_EQ(l.Retangulos[17].Topo, 952 - 10 - 48);
    EXPECT_EQ(ItemEmLayout(l, 100, 846 + 5), -1);
}

TEST(LayoutMenu, CollapsedEntriesAreCentredSquares) {
    const TLayoutMenu l = CalcularLayoutMenu(ItensPadrao(), 78, 1000, true, false);
    EXPECT_FALSE(l.PrecisaRolar);  // 952 - 10 - 100 = 842 >= 16 * 50 + 20
    EXPECT_EQ(l.Retangulos[0], (TRetangulo{16, 14, 62, 60}));
    EXPECT_EQ(l.Retangulos[1], (TRetangulo{16, 64, 62, 110}));
    EXPECT_EQ(l.Retangulos[16], (TRetangulo{16, 842, 62, 888}));
    EXPECT_TRUE(CalcularLayoutMenu(ItensPadrao(), 78, 900, true, false).PrecisaRolar);
}

TEST(IconesMenu, PathsOfTheTable) {
    EXPECT_EQ(CaminhoIconeMenu(0), "M21 8l-9-5-9 5 9 5 9-5zM3 8v8l9 5 9-5V8M12 13v8");
    EXPECT_EQ(CaminhoIconeMenu(10), MontarCirculoSvg(15, 12, 6) + MontarCirculoSvg(9, 12, 6));
    EXPECT_EQ(CaminhoIconeMenu(5).rfind(MontarRetanguloSvg(3, 7, 18, 13, 2), 0), 0u);
    EXPECT_EQ(CaminhoIconeMenu(15).rfind(MontarCirculoSvg(12, 12, 3), 0), 0u);
    for (int id : {12, 16, 18, -1, 99})
        EXPECT_EQ(CaminhoIconeMenu(id), "") << id;
    // The gear stays inside the 24-unit box and is one closed outline after the hub.
    const auto tracos = TracarCaminhoSvg(CaminhoIconeMenu(15), 12, 12, 10);
    std::size_t maior = 0;
    for (std::size_t i = 0; i < tracos.size(); ++i)
        if (tracos[i].size() > tracos[maior].size()) maior = i;
    const TTraco& engrenagem = tracos[maior];
    EXPECT_GT(engrenagem.size(), 8u * 4u);
    for (const QPoint& p : engrenagem) {
        EXPECT_GE(p.x(), 10);
        EXPECT_LE(p.x(), 230);
        EXPECT_GE(p.y(), 10);
        EXPECT_LE(p.y(), 230);
    }
    EXPECT_EQ(engrenagem.front(), engrenagem.back());
}

// A menu icon drawn on a screen is copied from an image stroked once; it must look as the
// icon stroked in place does (here through a recording, which is always stroked), wherever it
// stands and in every colour the menu uses.
class IconesMenuPintados : public ov::teste::TTesteComAplicacao {};

TEST_F(IconesMenuPintados, TheCopyLooksAsTheStrokes) {
    const auto pintar = [](int id, const QColor& cor, const QColor& fundo, QPoint centro,
                           bool gravado) {
        QImage imagem(64, 64, QImage::Format_RGB32);
        imagem.fill(fundo);
        QPainter p(&imagem);
        if (gravado) {
            QPicture gravacao;
            {
                QPainter g(&gravacao);
                DesenharIconeMenu(g, id, cor, centro.y(), centro.x());
            }
            p.drawPicture(0, 0, gravacao);
        } else {
            DesenharIconeMenu(p, id, cor, centro.y(), centro.x());
        }
        return imagem;
    };
    const struct {
        QColor Cor, Fundo;
    } cores[] = {{CorRGB(0x46534B), Qt::white},
                 {Qt::white, CorRGB(0x182620)},
                 {CorRGB(0x182620), CorRGB(0xE6F1FA)}};
    for (int id = 0; id <= 17; ++id)
        for (const auto& c : cores)
            for (const QPoint centro : {QPoint(31, 31), QPoint(22, 40)}) {
                const QImage copia = pintar(id, c.Cor, c.Fundo, centro, false);
                const QImage tracos = pintar(id, c.Cor, c.Fundo, centro, true);
                int diferenca = 0, pintados = 0;
                for (int y = 0; y < 64; ++y)
                    for (int x = 0; x < 64; ++x) {
                        const QRgb a = copia.pixel(x, y), b = tracos.pixel(x, y);
                        diferenca = std::max({diferenca, std::abs(qRed(a) - qRed(b)),
                                              std::abs(qGreen(a) - qGreen(b)),
                                              std::abs(qBlue(a) - qBlue(b))});
                        if (b != c.Fundo.rgb()) ++pintados;
                    }
                const bool desenhado = !CaminhoIconeMenu(id).empty() || id == 12 || id == 16;
                EXPECT_EQ(pintados > 20, desenhado) << id;
                EXPECT_LE(diferenca, 2) << "icon " << id << " at " << centro.x() << ","
                                        << centro.y();
            }
}

class Menu : public ov::teste::TTesteComAplicacao {
protected:
    void SetUp() override {
        TTesteComAplicacao::SetUp();
        FMenu = std::make_unique<TBarraLateral>();
        PreencherMenu(*FMenu);
        FMenu->AoEscolher = [this](TBarraLateral* m, int i) {
            EXPECT_EQ(m, FMenu.get());
            FEscolhas.push_back(i);
        };
    }
    void TearDown() override {
        FMenu.reset();
        TTesteComAplicacao::TearDown();
    }
    void Mostrar(int altura) {
        FMenu->resize(FMenu->width(), altura);
        FMenu->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(FMenu.get()));
    }
    QImage Foto() { return FMenu->grab().toImage(); }
    QPoint Centro(int indice) {
        return FMenu->Layout().Retangulos[static_cast<std::size_t>(indice)].ParaQRect().center();
    }
    static bool Escuro(const QColor& c) { return c.lightness() < 128; }

    std::unique_ptr<TBarraLateral> FMenu;
    std::vector<int> FEscolhas;
};

TEST_F(Menu, StartsExpandedWithTheFirstEntrySelected) {
    EXPECT_EQ(FMenu->width(), 210);
    EXPECT_FALSE(FMenu->Recolhido());
    EXPECT_EQ(FMenu->Selecionado(), 0);
    EXPECT_EQ(FMenu->IndiceHover(), -1);
    EXPECT_TRUE(FMenu->EstaOculto(-1));
    EXPECT_TRUE(FMenu->EstaOculto(18));
    EXPECT_FALSE(FMenu->EstaOculto(17));
    FMenu->DefinirOculto(40, true);  // ignored
    EXPECT_EQ(FMenu->Itens().size(), 18u);
}

TEST_F(Menu, ScrollStripChevronAndHints) {
    Mostrar(600);
    Foto();
    ASSERT_TRUE(FMenu->PrecisaRolar());
    const TRetangulo faixa = FMenu->Layout().Faixa;
    const int cy = (faixa.Topo + faixa.Baixo) / 2;
    // Pointing down at the start of the list.
    QImage img = Foto();
    EXPECT_TRUE(Escuro(img.pixelColor(105, cy + 3)));
    EXPECT_FALSE(Escuro(img.pixelColor(105, cy - 3)));
    EXPECT_EQ(img.pixelColor(105, faixa.Topo), CorRGB(0xCDD4CD));

    MoverMouse(FMenu.get(), QPoint(150, cy));
    EXPECT_TRUE(FMenu->FaixaSobMouse());
    EXPECT_EQ(FMenu->toolTip(), QStringLiteral("Ver o resto do menu"));
    EXPECT_EQ(Foto().pixelColor(20, cy), CorRGB(0xE6F1FA));

    // A click on the strip shows the end of the list and selects nothing, though entry 10
    // lies under it.
    QTest::mouseClick(FMenu.get(), Qt::LeftButton, {}, QPoint(100, faixa.Topo + 2));
    EXPECT_TRUE(FMenu->Rolado());
    EXPECT_TRUE(FEscolhas.empty());
    img = Foto();
    EXPECT_TRUE(Escuro(img.pixelColor(105, cy - 3)));
    EXPECT_FALSE(Escuro(img.pixelColor(105, cy + 3)));
    EXPECT_EQ(FMenu->Layout().Retangulos[17].Topo, 456);

    MoverMouse(FMenu.get(), QPoint(100, 5));
    MoverMouse(FMenu.get(), QPoint(150, cy));
    EXPECT_EQ(FMenu->toolTip(), QStringLiteral("Voltar ao topo do menu"));
    MoverMouse(FMenu.get(), QPoint(150, 580));
    EXPECT_EQ(FMenu->toolTip(), QStringLiteral("Recolher menu"));
    EXPECT_TRUE(FMenu->RodapeSobMouse());
    EXPECT_FALSE(FMenu->FaixaSobMouse());
    // Expanded entries show their captions, so they need no hint.
    MoverMouse(FMenu.get(), Centro(17));
    EXPECT_EQ(FMenu->IndiceHover(), 17);
    EXPECT_EQ(FMenu->toolTip(), QString());

    QTest::mouseClick(FMenu.get(), Qt::LeftButton, {}, QPoint(100, faixa.Topo + 2));
    EXPECT_FALSE(FMenu->Rolado());

    // Tall enough again: no strip, and the position goes back to the start.
    QTest::mouseClick(FMenu.get(), Qt::LeftButton, {}, QPoint(100, faixa.Topo + 2));
    EXPECT_TRUE(FMenu->Rolado());
    FMenu->resize(210, 1000);
    Foto();
    EXPECT_FALSE(FMenu->PrecisaRolar());
    EXPECT_FALSE(FMenu->Rolado());
}

TEST_F(Menu, ASelectionOutOfViewScrollsTheMenuToIt) {
    Mostrar(600);
    Foto();
    ASSERT_TRUE(FMenu->PrecisaRolar());
    const auto inteira = [this](int i) {
        const TRetangulo r = FMenu->Layout().Retangulos[static_cast<std::size_t>(i)];
        return r.Topo >= 0 && r.Baixo <= FMenu->Layout().Faixa.Topo;
    };
    ASSERT_FALSE(inteira(10));  // under the strip at the start of the list

    // A page chosen elsewhere (a shortcut, a link, a scene) shows its entry, the list moving
    // as little as it can: the entry ends up last above the strip.
    FMenu->DefinirSelecionado(10);
    Foto();
    EXPECT_TRUE(inteira(10));
    EXPECT_GT(FMenu->Layout().Retangulos[10].Baixo + 48, FMenu->Layout().Faixa.Topo);
    EXPECT_TRUE(Escuro(Foto().pixelColor(Centro(10).x() - 60, Centro(10).y())));

    // In that middle position the strip goes both ways: its left half a page up, its right
    // half on down; the selection stays where it is.
    const TRetangulo faixa = FMenu->Layout().Faixa;
    ASSERT_TRUE(FaixaEmDuas(FMenu->Layout()));
    const int meio = FMenu->Layout().Passos;
    const int cy = (faixa.Topo + faixa.Baixo) / 2;
    QImage img = Foto();
    EXPECT_TRUE(Escuro(img.pixelColor(52, cy - 3)));  // up on the left
    EXPECT_FALSE(Escuro(img.pixelColor(52, cy + 3)));
    EXPECT_TRUE(Escuro(img.pixelColor(157, cy + 3)));  // down on the right
    EXPECT_FALSE(Escuro(img.pixelColor(157, cy - 3)));
    MoverMouse(FMenu.get(), QPoint(40, cy));
    EXPECT_EQ(FMenu->toolTip(), QStringLiteral("Subir o menu"));
    MoverMouse(FMenu.get(), QPoint(170, cy));
    EXPECT_EQ(FMenu->toolTip(), QStringLiteral("Ver o resto do menu"));
    QTest::mouseClick(FMenu.get(), Qt::LeftButton, {}, QPoint(40, faixa.Topo + 2));
    Foto();
    EXPECT_EQ(FMenu->Layout().Passos, std::max(0, meio - FMenu->Layout().Pagina));
    EXPECT_TRUE(FEscolhas.empty());
    FMenu->DefinirSelecionado(1);
    FMenu->DefinirSelecionado(10);
    Foto();
    ASSERT_EQ(FMenu->Layout().Passos, meio);
    QTest::mouseClick(FMenu.get(), Qt::LeftButton, {}, QPoint(170, faixa.Topo + 2));
    Foto();
    EXPECT_TRUE(FMenu->Rolado());
    QTest::mouseClick(FMenu.get(), Qt::LeftButton, {}, QPoint(100, faixa.Topo + 2));
    Foto();
    EXPECT_FALSE(FMenu->Rolado());
    EXPECT_EQ(FMenu->Selecionado(), 10);

    // Back to an entry at the top: the start of the list. One already in view moves nothing.
    FMenu->DefinirSelecionado(1);
    Foto();
    EXPECT_FALSE(FMenu->Rolado());
    QTest::mouseClick(FMenu.get(), Qt::LeftButton, {}, QPoint(100, faixa.Topo + 2));
    Foto();
    ASSERT_TRUE(FMenu->Rolado());
    int visivel = -1;
    for (int i = 2; i < static_cast<int>(FMenu->Itens().size()) && visivel < 0; ++i)
        if (FMenu->Itens()[static_cast<std::size_t>(i)].NoTopo && inteira(i)) visivel = i;
    ASSERT_GE(visivel, 0);
    FMenu->DefinirSelecionado(visivel);
    Foto();
    EXPECT_TRUE(FMenu->Rolado());
}

// An optional entry shown only after its page was chosen (Reservas, once the probe answers)
// is brought into view when it appears.
TEST_F(Menu, AnEntryShownLateIsScrolledIntoViewWhenSelected) {
    Mostrar(600);
    FMenu->DefinirOculto(14, true);
    FMenu->DefinirSelecionado(14);
    Foto();
    FMenu->DefinirOculto(14, false);
    Foto();
    const TRetangulo r = FMenu->Layout().Retangulos[14];
    EXPECT_GE(r.Topo, 0);
    EXPECT_LE(r.Baixo, FMenu->Layout().Faixa.Topo);
}

// A menu so short that its start and its end together leave entries out: the strip moves a
// page at a time, so every entry shows whole at some click before the list comes back to its
// start; the wheel moves it an entry per notch, never past either end.
TEST_F(Menu, AShortMenuReachesEveryEntry) {
    Mostrar(420);
    Foto();
    ASSERT_TRUE(FMenu->PrecisaRolar());
    const std::size_t n = FMenu->Itens().size();
    std::vector<bool> vista(n, false);
    const auto anotar = [&] {
        const TLayoutMenu& l = FMenu->Layout();
        for (std::size_t i = 0; i < n; ++i)
            if (l.Retangulos[i].Topo >= 0 && l.Retangulos[i].Baixo <= l.Faixa.Topo) vista[i] = true;
    };
    ASSERT_GT(FMenu->Layout().MaxPassos, FMenu->Layout().Pagina);  // start and end miss some
    const int topoFaixa = FMenu->Layout().Faixa.Topo;
    int cliques = 0;
    do {
        anotar();
        // The strip's right half, which goes down also from a middle position.
        QTest::mouseClick(FMenu.get(), Qt::LeftButton, {}, QPoint(170, topoFaixa + 2));
        Foto();
        ++cliques;
    } while (FMenu->Layout().Passos != 0 && cliques < 20);
    EXPECT_EQ(FMenu->Layout().Passos, 0);
    EXPECT_GT(cliques, 2);
    for (std::size_t i = 0; i < n; ++i)
        EXPECT_TRUE(vista[i]) << i;

    const auto roda = [this](int delta) {
        const QPointF pt(100, 100);
        QWheelEvent e(pt, FMenu->mapToGlobal(pt), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(FMenu.get(), &e);
    };
    roda(-120);
    EXPECT_EQ(FMenu->Layout().Passos, 1);
    roda(-60);  // half a notch waits for the other half
    EXPECT_EQ(FMenu->Layout().Passos, 1);
    roda(-60);
    EXPECT_EQ(FMenu->Layout().Passos, 2);
    roda(120 * 40);
    EXPECT_EQ(FMenu->Layout().Passos, 0);
    roda(-120 * 40);
    EXPECT_TRUE(FMenu->Rolado());
    EXPECT_EQ(FMenu->Layout().Passos, FMenu->Layout().MaxPassos);
}

// Walked by the keyboard from the first entry down to the footer, at any height and collapsed
// or not, the menu shows only whole entries, the marked one among them, and the walk ends at
// the end of the list (the strip then goes back up only), as the strip's clicks end there.
TEST_F(Menu, TheKeyboardWalkShowsWholeEntriesAndEndsAtTheListsEnd) {
    for (bool recolhido : {false, true}) {
        FMenu->DefinirRecolhido(recolhido);
        for (int altura : {420, 492, 540, 660, 700}) {
            Mostrar(altura);
            FMenu->setFocus();
            Foto();
            if (!FMenu->PrecisaRolar()) continue;
            QTest::keyClick(FMenu.get(), Qt::Key_Home);
            for (int passo = 0; passo < 40 && FMenu->MarcaTeclado() != TBarraLateral::kMarcaRodape;
                 ++passo) {
                const TLayoutMenu& l = FMenu->Layout();
                for (std::size_t i = 0; i < l.Retangulos.size(); ++i)
                    if (EntradaEmVista(l, static_cast<int>(i))) {
                        EXPECT_GE(l.Retangulos[i].Topo, 0) << altura << " " << i;
                        EXPECT_LE(l.Retangulos[i].Baixo, l.Faixa.Topo) << altura << " " << i;
                    }
                EXPECT_TRUE(EntradaEmVista(l, FMenu->MarcaTeclado()))
                    << altura << " " << FMenu->MarcaTeclado();
                QTest::keyClick(FMenu.get(), Qt::Key_Down);
            }
            ASSERT_EQ(FMenu->MarcaTeclado(), TBarraLateral::kMarcaRodape) << altura;
            EXPECT_TRUE(FMenu->Rolado()) << altura << " " << recolhido;
            EXPECT_FALSE(FaixaEmDuas(FMenu->Layout())) << altura << " " << recolhido;
        }
    }
    FMenu->DefinirRecolhido(false);
}

TEST_F(Menu, TallMenuHasNoStrip) {
    Mostrar(1000);
    const QImage img = Foto();
    EXPECT_FALSE(FMenu->PrecisaRolar());
    EXPECT_EQ(FMenu->Layout().Retangulos[16].Topo, 846);
    // Above the footer line there is only white between the groups.
    EXPECT_EQ(img.pixelColor(105, 930), CorRGB(0xFFFFFF));
    EXPECT_EQ(img.pixelColor(105, 952), CorRGB(0xCDD4CD));
    EXPECT_EQ(img.pixelColor(209, 300), CorRGB(0xCDD4CD));  // right edge line
}

TEST_F(Menu, ClicksReportEntriesOnly) {
    Mostrar(1000);
    Foto();
    QTest::mouseClick(FMenu.get(), Qt::LeftButton, {}, Centro(4));
    QTest::mouseClick(FMenu.get(), Qt::LeftButton, {}, QPoint(100, 8));   // above the list
    QTest::mouseClick(FMenu.get(), Qt::LeftButton, {}, QPoint(100, 60));  // between entries
    QTest::mouseClick(FMenu.get(), Qt::RightButton, {}, Centro(5));       // not a click
    QTest::mouseClick(FMenu.get(), Qt::LeftButton, {}, Centro(17));
    EXPECT_EQ(FEscolhas, (std::vector<int>{4, 17}));
    EXPECT_EQ(FMenu->Selecionado(), 0);  // the window decides what is selected

    // A hidden entry cannot be clicked: what is there now is the next one.
    FMenu->DefinirOculto(4, true);
    FEscolhas.clear();
    QTest::mouseClick(FMenu.get(), Qt::LeftButton, {}, QPoint(100, 14 + 4 * 48 + 20));
    EXPECT_EQ(FEscolhas, (std::vector<int>{5}));
}

TEST_F(Menu, HidingTheHoveredEntryClearsTheHover) {
    Mostrar(1000);
    Foto();
    MoverMouse(FMenu.get(), Centro(3));
    EXPECT_EQ(FMenu->IndiceHover(), 3);
    EXPECT_EQ(FMenu->cursor().shape(), Qt::PointingHandCursor);
    FMenu->DefinirOculto(3, true);
    EXPECT_EQ(FMenu->IndiceHover(), -1);
    MoverMouse(FMenu.get(), QPoint(5, 5));
    EXPECT_EQ(FMenu->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(Menu, SelectedAndHoveredEntryColours) {
    Mostrar(1000);
    FMenu->DefinirSelecionado(2);
    Foto();
    const TRetangulo sel = FMenu->Layout().Retangulos[2];
    const int cy = (sel.Topo + sel.Baixo) / 2;
    QImage img = Foto();
    // The pill is dark inside, from its round ends to beyond the caption.
    EXPECT_EQ(img.pixelColor(sel.Direita - 12, cy), CorRGB(0x182620));
    EXPECT_EQ(img.pixelColor(sel.Esquerda + 8, cy), CorRGB(0x182620));
    EXPECT_EQ(img.pixelColor(sel.Esquerda + 1, sel.Topo + 1), CorRGB(0xFFFFFF));  // corner
    int brancos = 0;  // the icon and the caption are white on it
    for (int x = sel.Esquerda + 14; x < sel.Esquerda + 120; ++x)
        for (int y = sel.Topo + 6; y < sel.Baixo - 6; ++y)
            if (img.pixelColor(x, y) == CorRGB(0xFFFFFF)) ++brancos;
    EXPECT_GT(brancos, 40);
    // Entries at rest have no fill.
    EXPECT_EQ(img.pixelColor(sel.Direita - 12, cy + 48), CorRGB(0xFFFFFF));

    // The exit entry turns red only while hovered.
    const TRetangulo sair = FMenu->Layout().Retangulos[17];
    const auto vermelhos = [&](const QImage& im) {
        int n = 0;
        for (int x = sair.Esquerda; x < sair.Direita; ++x)
            for (int y = sair.Topo; y < sair.Baixo; ++y) {
                const QColor c = im.pixelColor(x, y);
                if (c.red() > 150 && c.green() < 90 && c.blue() < 90) ++n;
            }
        return n;
    };
    EXPECT_EQ(vermelhos(Foto()), 0);
    MoverMouse(FMenu.get(), Centro(17));
    img = Foto();
    EXPECT_GT(vermelhos(img), 40);
    EXPECT_EQ(img.pixelColor(sair.Direita - 12, (sair.Topo + sair.Baixo) / 2), CorRGB(0xE6F1FA));

    // Portal is never drawn as selected.
    FMenu->DefinirSelecionado(16);
    MoverMouse(FMenu.get(), QPoint(5, 5));
    const TRetangulo portal = FMenu->Layout().Retangulos[16];
    EXPECT_EQ(Foto().pixelColor(portal.Direita - 12, (portal.Topo + portal.Baixo) / 2),
              CorRGB(0xFFFFFF));
}

// The entries at rest are kept as an image from one paint to the next: after each change the
// menu shows what a menu built in that state shows.
TEST_F(Menu, RepaintsAfterChangesMatchAFreshMenu) {
    struct TEstado {
        int Altura;
        int Selecionado;
        std::vector<int> Ocultos;
        int Hover;  // -1: the pointer off the entries
    };
    const auto aplicar = [this](TBarraLateral& menu, const TEstado& e) {
        if (menu.height() != e.Altura) menu.resize(menu.width(), e.Altura);
        for (int i = 0; i < static_cast<int>(menu.Itens().size()); ++i)
            menu.DefinirOculto(i,
                               std::find(e.Ocultos.begin(), e.Ocultos.end(), i) != e.Ocultos.end());
        menu.DefinirSelecionado(e.Selecionado);
        menu.grab();  // lays the menu out for the pointer's place
        // From a point of its own first: a pointer already where it goes moves nothing.
        MoverMouse(&menu, QPoint(3, 3));
        MoverMouse(
            &menu,
            e.Hover < 0
                ? QPoint(5, 5)
                : menu.Layout().Retangulos[static_cast<std::size_t>(e.Hover)].ParaQRect().center());
    };
    // The short menu comes from the tall one, which shows every entry: a fresh menu scrolls to
    // the selection the same way. The pointer ends off the entries, where the other cases do
    // not start.
    const TEstado estados[] = {
        {1000, 2, {}, -1}, {1000, 5, {}, 7},   {1000, 0, {}, 17},
        {1000, 1, {}, 16}, {1000, 5, {3}, -1}, {600, 12, {3}, -1},
    };
    Mostrar(1000);
    for (const TEstado& e : estados) {
        aplicar(*FMenu, e);
        const QImage depois = Foto().convertToFormat(QImage::Format_RGB32);
        TBarraLateral novo;
        PreencherMenu(novo);
        novo.resize(novo.width(), e.Altura);
        novo.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&novo));
        aplicar(novo, e);
        const QImage esperado = novo.grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(depois, esperado) << "altura " << e.Altura << ", entrada " << e.Selecionado
                                    << ", sob o ponteiro " << e.Hover;
    }
}

TEST_F(Menu, CollapsedMenuShowsCaptionsAsHints) {
    Mostrar(1000);
    Foto();
    QTest::mouseClick(FMenu.get(), Qt::LeftButton, {}, QPoint(100, 975));  // the footer
    EXPECT_TRUE(FMenu->Recolhido());
    EXPECT_EQ(FMenu->width(), 78);
    FMenu->DefinirSelecionado(0);
    const QImage img = Foto();
    const TRetangulo r = FMenu->Layout().Retangulos[0];
    EXPECT_EQ(r, (TRetangulo{16, 14, 62, 60}));
    EXPECT_EQ(img.pixelColor(20, 37), CorRGB(0x182620));  // the circle, left of the icon
    EXPECT_EQ(img.pixelColor(17, 15), CorRGB(0xFFFFFF));  // outside the circle

    MoverMouse(FMenu.get(), Centro(3));
    EXPECT_EQ(FMenu->toolTip(), QStringLiteral("Funcionários"));
    MoverMouse(FMenu.get(), QPoint(39, 975));
    EXPECT_EQ(FMenu->toolTip(), QStringLiteral("Expandir menu"));
}

TEST_F(Menu, CollapsedStateIsRememberedByTheMarkerFile) {
    const std::string marcador = PastaDados() + "menu-recolhido.txt";
    EXPECT_EQ(CaminhoMenuRecolhido(), marcador);
    EXPECT_FALSE(std::filesystem::exists(marcador));

    FMenu->DefinirRecolhido(true);
    EXPECT_EQ(FMenu->width(), 78);
    EXPECT_EQ(LerArquivoTexto(marcador), "1\n");
    EXPECT_TRUE(TBarraLateral().Recolhido());
    EXPECT_EQ(TBarraLateral().width(), 78);

    // Only the file's existence counts.
    ASSERT_TRUE(GravarArquivoAtomico(marcador, ""));
    EXPECT_TRUE(TBarraLateral().Recolhido());

    FMenu->DefinirRecolhido(false);
    EXPECT_EQ(FMenu->width(), 210);
    EXPECT_FALSE(std::filesystem::exists(marcador));
    EXPECT_FALSE(TBarraLateral().Recolhido());

    // Deleting the file by hand also restores the full width at the next start.
    FMenu->DefinirRecolhido(true);
    std::filesystem::remove(marcador);
    EXPECT_EQ(TBarraLateral().width(), 210);
}

}  // namespace teste_usidebar
