#include "widgets/ucabecalhopg.h"

#include "ambiente.h"
#include "widgets/ucontroles.h"
#include "widgets/udesenho.h"
#include "widgets/upainel.h"
#include "widgets/upaleta.h"

#include <QAction>
#include <QApplication>
#include <QEnterEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

// Everything of this file lives in its own namespace, so that files compiled together
// never see each other's helpers.
namespace teste_ucabecalhopg {

using namespace ov;

// A header as the pages build it: a title with a subtitle beside it, a caption and a field
// that have no compact form, and two buttons whose captions have icons.
struct Cabecalho {
    QApplication& App = teste::GarantirAplicacao();
    std::unique_ptr<TPainel> Painel = std::make_unique<TPainel>();
    QLabel* Titulo = nullptr;
    QLabel* Subtitulo = nullptr;
    QLabel* Rotulo = nullptr;
    TPainel* Campo = nullptr;
    TBotaoHover* Imprimir = nullptr;
    TBotaoHover* Sugestao = nullptr;
    std::unique_ptr<TCabecalhoPagina> Titulos;

    Cabecalho() {
        Painel->DefinirCor(Qt::white);
        Painel->resize(1280, 200);
        Titulo = CriarTextoLivre(Painel.get(), 26, true, Qt::black, false);
        Titulo->setText(QStringLiteral("Lista de compra"));
        Titulo->setGeometry(32, 22, 400, 34);
        Subtitulo = CriarTextoLivre(Painel.get(), 14, false, QColor(102, 102, 102), false);
        Subtitulo->setText(QStringLiteral("Comprado este mês: R$ 100,75"));
        Subtitulo->setGeometry(32, 60, 500, 22);
        Rotulo = CriarTextoLivre(Painel.get(), 15, true, Qt::black, false);
        Rotulo->setText(QStringLiteral("De"));
        Rotulo->resize(26, 30);
        Campo = new TPainel(Painel.get());
        Campo->resize(150, 38);
        Imprimir = CriarBotao(Painel.get(), 0, 0, 150, 44, QStringLiteral("Imprimir…"),
                              CorRGB(paleta::Azul), Qt::white, {});
        Sugestao = CriarBotao(Painel.get(), 0, 0, 220, 44, QStringLiteral("Sugestão de compra"),
                              CorRGB(paleta::Azul), Qt::white, {});
        Titulos = std::make_unique<TCabecalhoPagina>(nullptr, Titulo, Subtitulo);
        Titulos->TopoAcoes = 28;
        Titulos->AlturaAcoes = 44;
        Titulos->TopoSegundaLinha = 92;
        Titulos->AdicionarAcao(
            {.Controle = Rotulo, .Largura = 26, .Espaco = 2, .DeslocamentoY = 8, .Altura = 22});
        Titulos->AdicionarAcao(
            {.Controle = Campo, .Largura = 150, .Espaco = 12, .DeslocamentoY = 0});
        Titulos->AdicionarBotao(Imprimir, 150, 10);
        Titulos->AdicionarBotao(Sugestao, 220);
    }

    int FimDoTexto() const {
        const int t = QFontMetrics(Titulo->font()).horizontalAdvance(Titulo->text());
        const int s = QFontMetrics(Subtitulo->font()).horizontalAdvance(Subtitulo->text());
        return 32 + std::max(t, s);
    }
};

TEST(CabecalhoPagina, ReferenceWidthKeepsTheRowRightAligned) {
    Cabecalho c;
    EXPECT_EQ(c.Titulos->Dispor(32, 1248), TFormaCabecalho::Inteira);
    EXPECT_EQ(c.Sugestao->geometry(), QRect(1028, 28, 220, 44));
    EXPECT_EQ(c.Imprimir->geometry(), QRect(868, 28, 150, 44));
    EXPECT_EQ(c.Campo->geometry(), QRect(706, 28, 150, 38));
    EXPECT_EQ(c.Rotulo->geometry(), QRect(678, 36, 26, 22));
    EXPECT_EQ(c.Titulos->InicioAcoes(), 678);
    EXPECT_FALSE(c.Imprimir->SoIcone());
    EXPECT_TRUE(c.Imprimir->toolTip().isEmpty());
    EXPECT_EQ(c.Titulo->geometry(), QRect(32, 22, 400, 34));
    EXPECT_FALSE(c.Titulos->TituloCoberto());
    EXPECT_TRUE(c.Titulos->TextosCortados().isEmpty());
}

// Narrower and narrower: full, then the buttons' icons alone, then a row of their own below
// the subtitle; never back to an earlier form, and the title and subtitle never covered.
TEST(CabecalhoPagina, GivesWayInOrderAndNeverCoversTheTitle) {
    Cabecalho c;
    const int inteira = 26 + 2 + 150 + 12 + 150 + 10 + 220;
    const int compacta = 26 + 2 + 150 + 12 + 44 + 10 + 44;
    const int fim = c.FimDoTexto() + 24;
    struct Caso {
        int Direita;
        TFormaCabecalho Forma;
    } casos[] = {
        {1248, TFormaCabecalho::Inteira},
        {fim + inteira, TFormaCabecalho::Inteira},
        {fim + inteira - 1, TFormaCabecalho::Compacta},
        {fim + compacta, TFormaCabecalho::Compacta},
        {fim + compacta - 1, TFormaCabecalho::SegundaLinha},
        {300, TFormaCabecalho::SegundaLinha},
    };
    for (const Caso& k : casos) {
        EXPECT_EQ(c.Titulos->Dispor(32, k.Direita), k.Forma) << k.Direita;
        EXPECT_FALSE(c.Titulos->TituloCoberto()) << k.Direita;
        EXPECT_EQ(c.Sugestao->geometry().right() + 1, k.Direita) << k.Direita;
        const bool compacto =
            k.Forma == TFormaCabecalho::Compacta ||
            (k.Forma == TFormaCabecalho::SegundaLinha && k.Direita - 32 < inteira);
        EXPECT_EQ(c.Sugestao->SoIcone(), compacto) << k.Direita;
        EXPECT_EQ(c.Sugestao->width(), compacto ? 44 : 220) << k.Direita;
        EXPECT_EQ(c.Sugestao->toolTip(),
                  compacto ? QStringLiteral("Sugestão de compra") : QString());
        // The caption and the field have no compact form: they keep their width.
        EXPECT_EQ(c.Campo->width(), 150) << k.Direita;
        const int topo = k.Forma == TFormaCabecalho::SegundaLinha ? 92 : 28;
        EXPECT_EQ(c.Sugestao->y(), topo) << k.Direita;
        EXPECT_EQ(c.Rotulo->y(), topo + 8) << k.Direita;
    }
    // Wide again: the full form comes back.
    EXPECT_EQ(c.Titulos->Dispor(32, 1248), TFormaCabecalho::Inteira);
    EXPECT_FALSE(c.Sugestao->SoIcone());
    EXPECT_EQ(c.Sugestao->geometry(), QRect(1028, 28, 220, 44));
}

// A longer subtitle is protected as much as the title: the actions start after whichever of
// the two ends later on their row.
TEST(CabecalhoPagina, SubtitleOnTheRowIsProtected) {
    Cabecalho c;
    c.Subtitulo->setText(QStringLiteral("Comprado este mês: R$ 1.234.567,89 em 48 compras"));
    const int fim = c.FimDoTexto() + 24;
    c.Titulos->Dispor(32, fim + 26 + 2 + 150 + 12 + 150 + 10 + 220 - 1);
    EXPECT_EQ(c.Titulos->Forma(), TFormaCabecalho::Compacta);
    EXPECT_GE(c.Titulos->InicioAcoes(), fim);
    EXPECT_FALSE(c.Titulos->TituloCoberto());
    // A subtitle on a row of its own below the actions does not hold them back.
    c.Subtitulo->move(32, 140);
    c.Titulos->TopoSegundaLinha = 180;
    EXPECT_EQ(c.Titulos->Dispor(32, 1248), TFormaCabecalho::Inteira);
}

// Narrower than even the compact actions: asked to, they wrap onto more rows below the second
// one and never reach left of where the rows start.
TEST(CabecalhoPagina, WrapsOntoMoreRowsWhenAsked) {
    Cabecalho c;
    c.Titulos->QuebrarLinhas = true;
    struct Caso {
        int Direita;
        int Linhas;
    } casos[] = {
        {1248, 0},  // the title's row: one row of actions
        {340, 1},   // the compact row fits from 32 to 340 (288 wide)
        {300, 2},   // 268: the last button goes one row down
        {220, 2},   // 188: the caption and the field, then both buttons
        {200, 3},   // 168: the caption, the field, the buttons: a row each
    };
    for (const Caso& k : casos) {
        c.Titulos->Dispor(32, k.Direita);
        EXPECT_FALSE(c.Titulos->TituloCoberto()) << k.Direita;
        for (QWidget* w : {static_cast<QWidget*>(c.Rotulo), static_cast<QWidget*>(c.Campo),
                           static_cast<QWidget*>(c.Imprimir), static_cast<QWidget*>(c.Sugestao)}) {
            EXPECT_GE(w->x(), 32) << k.Direita;
            EXPECT_LE(w->geometry().right() + 1, k.Direita) << k.Direita;
        }
        const int fundo = k.Linhas == 0 ? 28 + 44 : 92 + (k.Linhas - 1) * 52 + 44;
        EXPECT_EQ(c.Titulos->FundoAcoes(), fundo) << k.Direita;
        EXPECT_EQ(c.Sugestao->y(), fundo - 44) << k.Direita;
        EXPECT_EQ(c.Sugestao->geometry().right() + 1, k.Direita) << k.Direita;
    }
    // No two actions share a pixel, whatever the rows.
    c.Titulos->Dispor(32, 200);
    EXPECT_FALSE(c.Imprimir->geometry().intersects(c.Sugestao->geometry()));
    EXPECT_FALSE(c.Campo->geometry().intersects(c.Imprimir->geometry()));
}

TEST(CabecalhoPagina, ReportsTextsThatDoNotFit) {
    Cabecalho c;
    c.Titulos->Dispor(32, 1248);
    EXPECT_TRUE(c.Titulos->TextosCortados().isEmpty());
    c.Titulo->resize(60, 34);
    EXPECT_EQ(c.Titulos->TextosCortados(), QStringList{QStringLiteral("Lista de compra")});
}

// A header whose buttons do something: a title, the caption and field of a date (no click:
// they never leave the row) and three buttons that count their clicks.
struct CabecalhoComMais {
    QApplication& App = teste::GarantirAplicacao();
    std::unique_ptr<TPainel> Painel = std::make_unique<TPainel>();
    QLabel* Titulo = nullptr;
    QLabel* Rotulo = nullptr;
    TPainel* Campo = nullptr;
    std::vector<TBotaoHover*> Botoes;  // "Notas", "Imprimir…", "Sugestão de compra"
    std::map<QString, int> Cliques;
    std::unique_ptr<TCabecalhoPagina> Titulos;

    CabecalhoComMais() {
        Painel->DefinirCor(Qt::white);
        Painel->resize(1280, 200);
        Titulo = CriarTextoLivre(Painel.get(), 26, true, Qt::black, false);
        Titulo->setText(QStringLiteral("Vendas"));
        Titulo->setGeometry(32, 22, 120, 34);
        Rotulo = CriarTextoLivre(Painel.get(), 15, true, Qt::black, false);
        Rotulo->setText(QStringLiteral("De"));
        Rotulo->resize(26, 30);
        Campo = new TPainel(Painel.get());
        Campo->resize(150, 38);
        Titulos = std::make_unique<TCabecalhoPagina>(nullptr, Titulo);
        Titulos->TopoAcoes = 20;
        Titulos->AlturaAcoes = 38;
        Titulos->TopoSegundaLinha = 74;
        Titulos->AdicionarAcao(
            {.Controle = Rotulo, .Largura = 26, .Espaco = 2, .DeslocamentoY = 8, .Altura = 22});
        Titulos->AdicionarAcao(
            {.Controle = Campo, .Largura = 150, .Espaco = 12, .DeslocamentoY = 0});
        for (const QString& legenda : {QStringLiteral("Notas"), QStringLiteral("Imprimir…"),
                                       QStringLiteral("Sugestão de compra")}) {
            TBotaoHover* b =
                CriarBotao(Painel.get(), 0, 0, 150, 38, legenda, CorRGB(paleta::Azul), Qt::white,
                           [this, legenda](TPainel*) { ++Cliques[legenda]; });
            Botoes.push_back(b);
            Titulos->AdicionarBotao(b, 150);
        }
        Painel->show();
    }

    std::vector<QWidget*> Controles() const {
        std::vector<QWidget*> r{Rotulo, Campo};
        r.insert(r.end(), Botoes.begin(), Botoes.end());
        return r;
    }
};

// Narrower than the compact second row: the first click actions leave for the menu, one by
// one from the left, until the rest fit beside "Mais" at the row's end; the caption and field
// never leave. Wide again, they all come back and "Mais" goes.
TEST(CabecalhoPagina, ActionsThatDoNotFitLeaveForTheMenuInOrder) {
    CabecalhoComMais c;
    // Compact: 26 + 2 + 150 + 12 + "Notas" (no icon, 150) + 12 + 44 + 12 + 44.
    const int compacta = 26 + 2 + 150 + 12 + 150 + 12 + 44 + 12 + 44;
    const int mais = TCabecalhoPagina::kEspacoMais + TCabecalhoPagina::kLarguraMais;
    struct Caso {
        int Largura;  // of the second row, from 32
        size_t NoMenu;
    } casos[] = {
        {compacta, 0},
        {compacta - 1, 1},                       // "Notas" leaves
        {compacta - 162 + mais, 1},              // the rest and "Mais" just fit
        {compacta - 162 + mais - 1, 2},          // "Imprimir…" too
        {26 + 2 + 150 + 12 + 44 + mais - 1, 3},  // all three: the date stays
        {100, 3},                                // never the caption or the field
    };
    for (const Caso& k : casos) {
        const int direita = 32 + k.Largura;
        EXPECT_EQ(c.Titulos->Dispor(32, direita), TFormaCabecalho::SegundaLinha) << k.Largura;
        const std::vector<QWidget*> esperadas(c.Botoes.begin(), c.Botoes.begin() + k.NoMenu);
        EXPECT_EQ(c.Titulos->AcoesNoMais(), esperadas) << k.Largura;
        for (QWidget* w : c.Controles()) {
            const bool noMenu = std::find(esperadas.begin(), esperadas.end(), w) != esperadas.end();
            EXPECT_EQ(w->isHidden(), noMenu) << k.Largura;
            if (!noMenu) {
                EXPECT_EQ(w->y(), 74 + (w == c.Rotulo ? 8 : 0)) << k.Largura;
                EXPECT_LE(w->geometry().right() + 1, direita - (k.NoMenu > 0 ? mais : 0))
                    << k.Largura;
            }
        }
        TBotaoHover* botaoMais = c.Titulos->BotaoMais();
        if (k.NoMenu == 0) {
            EXPECT_TRUE(!botaoMais || botaoMais->isHidden()) << k.Largura;
            continue;
        }
        ASSERT_NE(botaoMais, nullptr);
        EXPECT_TRUE(botaoMais->isVisible()) << k.Largura;
        EXPECT_EQ(botaoMais->geometry(), QRect(direita - TCabecalhoPagina::kLarguraMais, 74,
                                               TCabecalhoPagina::kLarguraMais, 38))
            << k.Largura;
        EXPECT_FALSE(c.Titulos->TituloCoberto()) << k.Largura;
        if (k.Largura > 100) {
            EXPECT_GE(c.Titulos->InicioAcoes(), 32) << k.Largura;
        }
    }
    EXPECT_EQ(c.Titulos->Dispor(32, 1248), TFormaCabecalho::Inteira);
    EXPECT_TRUE(c.Titulos->AcoesNoMais().empty());
    EXPECT_TRUE(c.Titulos->BotaoMais()->isHidden());
    for (QWidget* w : c.Controles())
        EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(c.Botoes[2]->geometry(), QRect(1098, 20, 150, 38));
}

// A row with no room for a second one: the actions overflow there, after taking the room a
// text beside the title keeps while they fit right of it.
TEST(CabecalhoPagina, WithoutASecondRowTheTitlesRowOverflows) {
    CabecalhoComMais c;
    c.Titulos->SegundaLinha = false;
    c.Titulos->InicioPreferido = 500;
    const int compacta = 26 + 2 + 150 + 12 + 150 + 12 + 44 + 12 + 44;
    // Compact while the row fits right of 500; past it rather than into the menu.
    EXPECT_EQ(c.Titulos->Dispor(32, 500 + compacta), TFormaCabecalho::Compacta);
    EXPECT_EQ(c.Titulos->InicioAcoes(), 500);
    const int titulo = 32 + QFontMetrics(c.Titulo->font()).horizontalAdvance("Vendas") + 24;
    EXPECT_EQ(c.Titulos->Dispor(32, titulo + compacta), TFormaCabecalho::Compacta);
    EXPECT_TRUE(c.Titulos->AcoesNoMais().empty());
    EXPECT_EQ(c.Titulos->InicioAcoes(), titulo);
    EXPECT_EQ(c.Titulos->Dispor(32, titulo + compacta - 1), TFormaCabecalho::Compacta);
    EXPECT_EQ(c.Titulos->AcoesNoMais(), std::vector<QWidget*>{c.Botoes[0]});
    EXPECT_EQ(c.Titulos->BotaoMais()->y(), 20);
    EXPECT_GE(c.Titulos->InicioAcoes(), titulo);
    EXPECT_FALSE(c.Titulos->TituloCoberto());
    // A row whose last action may reach past the page's edge (a badge at its corner): "Mais"
    // ends at the edge, and the actions that stay keep left of it.
    c.Titulos->AlemDaDireita = 11;
    const int borda = titulo + compacta - 40;
    EXPECT_EQ(c.Titulos->Dispor(32, borda + 11), TFormaCabecalho::Compacta);
    ASSERT_FALSE(c.Titulos->AcoesNoMais().empty());
    EXPECT_EQ(c.Titulos->BotaoMais()->geometry().right() + 1, borda);
    for (QWidget* w : c.Controles())
        if (!w->isHidden()) {
            EXPECT_LE(w->geometry().right() + 1, c.Titulos->BotaoMais()->x());
        }
    EXPECT_GE(c.Titulos->InicioAcoes(), titulo);
}

// The menu lists the actions that left by their captions, in order, disabled while the action
// is; choosing an entry is the action's click. The "Mais" button opens it on a click and, as a
// kit click control, on Space or Enter.
TEST(CabecalhoPagina, TheMenuCarriesCaptionsAndEnabledStateAndClicks) {
    CabecalhoComMais c;
    c.Titulos->Dispor(32, 32 + 26 + 2 + 150 + 12 + 44 + 30);
    ASSERT_EQ(c.Titulos->AcoesNoMais().size(), 3u);
    c.Botoes[1]->setEnabled(false);
    TBotaoHover* mais = c.Titulos->BotaoMais();
    ASSERT_NE(mais, nullptr);
    EXPECT_TRUE(static_cast<bool>(mais->AoClicar));
    EXPECT_EQ(mais->toolTip(), QStringLiteral("Mais"));
    QTest::mouseClick(mais, Qt::LeftButton);
    QMenu* menu = c.Titulos->MenuMais();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    const QList<QAction*> itens = menu->actions();
    ASSERT_EQ(itens.size(), 3);
    // Each by the caption its button shows ("Imprimir…" shows as "Imprimir" beside its icon).
    const QString legendas[] = {QStringLiteral("Notas"), QStringLiteral("Imprimir"),
                                QStringLiteral("Sugestão de compra")};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(c.Botoes[i]->Legenda(), legendas[i]) << i;
        EXPECT_EQ(itens[i]->text(), legendas[i]) << i;
        EXPECT_EQ(itens[i]->isEnabled(), i != 1) << i;
    }
    itens[2]->trigger();
    EXPECT_EQ(c.Cliques[legendas[2]], 1);
    EXPECT_EQ(c.Cliques[legendas[0]], 0);
    itens[1]->trigger();  // disabled: nothing, as a click on the disabled button
    EXPECT_EQ(c.Cliques[legendas[1]], 0);
    menu->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(c.Titulos->MenuMais(), nullptr);

    // The keyboard: Space (and Enter) on the focused button opens the menu.
    c.Painel->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(c.Painel.get()));
    for (Qt::Key tecla : {Qt::Key_Space, Qt::Key_Return}) {
        mais->setFocus();
        QTest::keyClick(mais, tecla);
        ASSERT_NE(c.Titulos->MenuMais(), nullptr) << tecla;
        EXPECT_EQ(c.Titulos->MenuMais()->actions().size(), 3) << tecla;
        // The arrows start on the first enabled entry.
        EXPECT_EQ(c.Titulos->MenuMais()->activeAction(), c.Titulos->MenuMais()->actions()[0]);
        c.Titulos->MenuMais()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(c.Titulos->MenuMais(), nullptr);
    }

    // An action the page stops showing leaves the menu and stays hidden.
    c.Titulos->DefinirVisivel(c.Botoes[0], false);
    c.Titulos->Dispor(32, 32 + 26 + 2 + 150 + 12 + 44 + 30);
    EXPECT_TRUE(c.Botoes[0]->isHidden());
    EXPECT_EQ(c.Titulos->AcoesNoMais(), (std::vector<QWidget*>{c.Botoes[1], c.Botoes[2]}));
    c.Titulos->Dispor(32, 1248);
    EXPECT_TRUE(c.Botoes[0]->isHidden());
    EXPECT_TRUE(c.Botoes[1]->isVisible());
}

// An icon-only action names itself the moment the pointer enters it, without the tool tip's
// usual delay; with its caption drawn it shows none.
TEST(CabecalhoPagina, IconOnlyActionsShowTheirCaptionAtOnce) {
    CabecalhoComMais c;
    auto entrar = [](QWidget* w) {
        QToolTip::hideText();
        QEnterEvent evento(QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)),
                           w->mapToGlobal(QPointF(5, 5)));
        QApplication::sendEvent(w, &evento);
        QEvent saida(QEvent::Leave);
        const bool visivel = QToolTip::isVisible();
        const QString texto = QToolTip::text();
        QApplication::sendEvent(w, &saida);
        return visivel ? texto : QString();
    };
    c.Titulos->Dispor(32, 1248);
    EXPECT_EQ(entrar(c.Botoes[2]), QString());
    const int compacta = 26 + 2 + 150 + 12 + 150 + 12 + 44 + 12 + 44;
    c.Titulos->Dispor(32, 32 + compacta - 1);
    ASSERT_TRUE(c.Botoes[2]->SoIcone());
    EXPECT_EQ(entrar(c.Botoes[2]), QStringLiteral("Sugestão de compra"));
    EXPECT_EQ(entrar(c.Titulos->BotaoMais()), QStringLiteral("Mais"));
    // The round "+" is icon-only too.
    TBotaoNovo* novo =
        CriarBotaoNovo(c.Painel.get(), 10, 150, 38, QStringLiteral("Nova venda"), {});
    EXPECT_EQ(entrar(novo), QStringLiteral("Nova venda"));
    QToolTip::hideText();
}

// Two compact buttons whose captions have the same icon look alike; one given an icon of its
// own for that form does not, and both keep their whole caption as tool tip.
TEST(CabecalhoPagina, ACompactIconOfItsOwnKeepsLookAlikeButtonsApart) {
    teste::GarantirAplicacao();
    TPainel painel;
    painel.resize(600, 100);
    TBotaoHover* item = CriarBotao(&painel, 0, 0, 136, 38, QStringLiteral("+ Novo item"),
                                   CorRGB(paleta::Azul), Qt::white, {});
    TBotaoHover* categoria = CriarBotao(&painel, 0, 0, 160, 38, QStringLiteral("+ Nova categoria"),
                                        CorRGB(paleta::Azul), Qt::white, {});
    for (TBotaoHover* b : {item, categoria}) {
        b->DefinirSoIcone(true);
        b->resize(TBotaoHover::kLarguraSoIcone, 38);
    }
    EXPECT_EQ(item->grab().toImage(), categoria->grab().toImage());
    categoria->DefinirIconeCompacto(icones::CamadasMais);
    EXPECT_NE(item->grab().toImage(), categoria->grab().toImage());
    EXPECT_EQ(item->toolTip(), QStringLiteral("Novo item"));
    EXPECT_EQ(categoria->toolTip(), QStringLiteral("Nova categoria"));
    // With its caption drawn it is the button it was.
    const QImage antes = categoria->grab().toImage();
    categoria->DefinirSoIcone(false);
    categoria->resize(160, 38);
    TBotaoHover* igual = CriarBotao(&painel, 0, 0, 160, 38, QStringLiteral("+ Nova categoria"),
                                    CorRGB(paleta::Azul), Qt::white, {});
    EXPECT_EQ(categoria->grab().toImage(), igual->grab().toImage());
    EXPECT_NE(categoria->grab().toImage(), antes);
}

}  // namespace teste_ucabecalhopg
