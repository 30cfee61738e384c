#include "widgets/ulistamod.h"

#include "ambiente.h"
#include "widgets/uconferelayout.h"
#include "widgets/udesenho.h"

#include <QFontMetrics>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

// Everything of this file lives in its own namespace, so that files compiled together
// never see each other's helpers.
namespace teste_ulistamod_colunas {

using namespace ov;

// Widths in, column widths out: the weights share the spare width, the leave order decides
// who goes when the minimums do not fit, shrinking columns share what the others leave.
TEST(DistribuirLarguras, TableOfWidths) {
    struct TCaso {
        const char* Nome;
        std::vector<TRegraColuna> Regras;
        int Largura;
        std::vector<int> Esperado;
    };
    // The product list: code hidden, name by weight, catalogue, stock, price (leaves), pencil.
    const std::vector<TRegraColuna> produtos = {{0}, {160, 1}, {170}, {124}, {150, 0, 1}, {56}};
    const TCaso casos[] = {
        {"a date keeps its width while the name has room", {{100, 1}, {90}}, 490, {400, 90}},
        {"no weight: the spare width stays unused", {{50}, {60}}, 300, {50, 60}},
        {"weights in proportion, the last weighted takes the rest",
         {{100, 70}, {90, 30}, {60}},
         261,
         {107, 94, 60}},
        {"three weights like the register pages",
         {{170, 60}, {130, 20}, {110, 20}, {110}},
         620,
         {230, 150, 130, 110}},
        {"exactly the minimums", {{100, 1}, {90}}, 190, {100, 90}},
        {"too narrow without a leave order: minimums overflow", {{100, 1}, {90}}, 150, {100, 90}},
        {"product list at the reference width", produtos, 936, {0, 436, 170, 124, 150, 56}},
        {"product list at the sum of its minimums", produtos, 660, {0, 160, 170, 124, 150, 56}},
        {"one pixel less: the price leaves, the name takes its room",
         produtos,
         659,
         {0, 309, 170, 124, 0, 56}},
        {"far too narrow: only the price leaves", produtos, 400, {0, 160, 170, 124, 0, 56}},
        {"order 1 leaves before order 2", {{100, 1}, {50, 0, 2}, {50, 0, 1}}, 160, {110, 50, 0}},
        {"then order 2 too", {{100, 1}, {50, 0, 2}, {50, 0, 1}}, 140, {140, 0, 0}},
        {"equal orders: the rightmost leaves first",
         {{100}, {50, 0, 1}, {50, 0, 1}},
         160,
         {100, 50, 0}},
        {"shrinking columns share what the fixed one leaves",
         {{110, 1}, {90, 0, 0, true}, {140, 0, 0, true}},
         296,
         {110, 72, 113}},
        {"nothing left to share",
         {{110, 1}, {150, 0, 0, true}, {150, 0, 0, true}},
         96,
         {110, 0, 0}},
        {"shrinking columns at their minimums when they fit",
         {{110, 1}, {90, 0, 0, true}, {140, 0, 0, true}},
         548,
         {318, 90, 140}},
        {"no columns", {}, 500, {}},
    };
    for (const TCaso& c : casos)
        EXPECT_EQ(DistribuirLarguras(c.Regras, c.Largura), c.Esperado) << c.Nome;
}

class ListaColunas : public ov::teste::TTesteComAplicacao {};

// Declared columns keep caption, starting width, alignment and rule; the list then sizes
// them by their rules.
TEST_F(ListaColunas, DeclaredColumnsAndTheirLayout) {
    TListView l;
    l.resize(600, 200);
    l.Columns.Adicionar({{"Nome", 200, TAlinhamento::Esquerda, 1, 0, 120},
                         {"Data", 90},
                         {"Valor", 110, TAlinhamento::Direita, 0, 1}});
    ASSERT_EQ(l.Columns.Count(), 3);
    EXPECT_EQ(l.Columns[0]->Caption, QStringLiteral("Nome"));
    EXPECT_EQ(l.Columns[0]->Width(), 200);
    EXPECT_EQ(l.Columns[0]->Regra.Minima, 120);
    EXPECT_EQ(l.Columns[1]->Regra.Minima, 90);
    EXPECT_EQ(l.Columns[2]->Alignment, TAlinhamento::Direita);
    EXPECT_EQ(l.Columns[2]->Regra.Saida, 1);

    struct TCaso {
        int Largura;
        int Nome, Data, Valor;
    };
    for (const TCaso& c : {TCaso{596, 396, 90, 110}, TCaso{320, 120, 90, 110},
                           TCaso{319, 229, 90, 0}, TCaso{100, 120, 90, 0}}) {
        l.AjustarColunas(c.Largura);
        EXPECT_EQ(l.Columns[0]->Width(), c.Nome) << c.Largura;
        EXPECT_EQ(l.Columns[1]->Width(), c.Data) << c.Largura;
        EXPECT_EQ(l.Columns[2]->Width(), c.Valor) << c.Largura;
    }
}

// A column that left the list paints nothing, not even an icon: the pixels where the pencil
// would be keep the row's white.
TEST_F(ListaColunas, ALeftColumnPaintsNothing) {
    TListView l;
    l.resize(300, 120);
    l.AlturaCabecalho = 0;
    l.Columns.Adicionar({{"Nome", 200}, {"", 56, TAlinhamento::Centro, 0, 1}, {"Fim", 44}});
    l.ColunaAcao = 1;
    l.AcaoComLapis = true;
    l.Items.Add()->SubItems << QStringLiteral("x") << QString();
    const auto temTinta = [&l](int x0, int x1) {
        const QImage img = l.grab().toImage();
        for (int y = 0; y < l.AlturaLinha; ++y)
            for (int x = x0; x < x1; ++x)
                if (img.pixelColor(x, y) != QColor(Qt::white)) return true;
        return false;
    };
    EXPECT_TRUE(temTinta(200, 256));
    l.AjustarColunas(250);
    ASSERT_EQ(l.Columns[1]->Width(), 0);
    EXPECT_FALSE(temTinta(190, 250));
}

// Beside the scroll bar the last column that shows ends at the content's edge, also when the
// columns after it left: its figures keep their margin from the frame.
TEST_F(ListaColunas, TheLastShownColumnEndsAtTheContentEdge) {
    TListView l;
    l.resize(200, 120);
    l.AlturaCabecalho = 0;
    l.Columns.Adicionar({{"Nome", 60, TAlinhamento::Esquerda, 1, 0, 60},
                         {"Valor", 100, TAlinhamento::Direita},
                         {"Data", 90, TAlinhamento::Centro, 0, 1}});
    for (int i = 0; i < 10; ++i)
        l.Items.Add()->SubItems << QStringLiteral("1.234,56") << QStringLiteral("01/01/2026");
    ASSERT_GT(l.RolagemMaxima(), 0);
    ASSERT_EQ(l.LarguraConteudo(), 188);
    l.AjustarColunas(196);
    ASSERT_EQ(l.Columns[2]->Width(), 0);
    int x = 0, w = 0;
    l.PosicaoColuna(1, x, w);
    EXPECT_EQ(x, 96);
    EXPECT_EQ(w, 188 - 96);
    // With every column showing, the dates the scroll bar cuts take the room the figures
    // and the empty names have over their texts, and end at the content's edge.
    l.AjustarColunas(260);
    l.PosicaoColuna(2, x, w);
    EXPECT_EQ(x + w, 188);
    for (int c = 0; c < 3; ++c)
        EXPECT_FALSE(l.TextoCortado(0, c)) << c;
}

// Given to the part beside the scroll bar, the columns share only what shows, and keep to it as
// the rows and the height change: the bar's strip is given back when the bar leaves and taken
// again when it comes.
TEST_F(ListaColunas, ColumnsBesideTheScrollBarFollowTheBar) {
    TListView l;
    l.resize(400, 200);
    l.AlturaCabecalho = 0;
    l.Columns.Adicionar(
        {{"Nome", 100, TAlinhamento::Esquerda, 1, 0, 100}, {"Valor", 100, TAlinhamento::Direita}});
    const auto fim = [&l] {
        l.grab();  // the list weighs its columns again when it paints
        int x = 0, w = 0;
        l.PosicaoColuna(1, x, w);
        return x + w;
    };
    struct TPasso {
        const char* Nome;
        int Linhas;  // rows in the list after the step
        int Altura;
        int Fim;  // where the last column ends
    };
    const TPasso passos[] = {
        {"no bar: the width given", 2, 200, 396},
        {"rows that scroll: beside the bar", 10, 200, 388},
        {"taller, nothing scrolls: the width given back", 10, 400, 396},
        {"shorter again: beside the bar", 10, 200, 388},
        {"rows gone: no bar", 1, 200, 396},
    };
    l.AjustarColunasAoLadoDaBarra(396);
    for (const TPasso& p : passos) {
        l.Items.BeginUpdate();
        while (l.Items.Count() > p.Linhas)
            l.Items.Clear();
        while (l.Items.Count() < p.Linhas)
            l.Items.Add()->SubItems << QStringLiteral("1,00");
        l.Items.EndUpdate();
        l.resize(400, p.Altura);
        EXPECT_EQ(fim(), p.Fim) << p.Nome;
        EXPECT_LE(fim(), l.LarguraConteudo()) << p.Nome;
    }
}

// A list without rows shows the page's line for it, centred and muted, right under the header;
// with a row, or without a line, its body stays blank.
TEST_F(ListaColunas, AnEmptyListShowsItsLine) {
    TListView l;
    l.resize(500, 300);
    l.Columns.Adicionar({{"Descrição", 496}});
    const auto tinta = [&l](QRect& onde) {
        const QImage img = l.grab().toImage();
        onde = {};
        int n = 0;
        for (int y = l.AlturaCabecalho + 1; y < l.height(); ++y)
            for (int x = 0; x < l.width(); ++x)
                if (img.pixelColor(x, y).lightness() < 200) {
                    onde |= QRect(x, y, 1, 1);
                    ++n;
                }
        return n;
    };
    QRect onde;
    EXPECT_EQ(tinta(onde), 0);
    l.DefinirTextoVazio(QStringLiteral("Nenhuma conta a receber."));
    ASSERT_GT(tinta(onde), 0);
    EXPECT_NEAR(onde.center().x(), l.width() / 2, 3);
    EXPECT_LT(onde.bottom(), l.AlturaCabecalho + l.AlturaLinha);
    const QImage img = l.grab().toImage();
    int maisEscuro = 255;
    for (int y = onde.top(); y <= onde.bottom(); ++y)
        for (int x = onde.left(); x <= onde.right(); ++x)
            maisEscuro = std::min(maisEscuro, img.pixelColor(x, y).lightness());
    EXPECT_GT(maisEscuro, 60);  // muted, not the rows' black
    // With a row, the row alone: as a list that has no line.
    TListView outra;
    outra.resize(l.size());
    outra.Columns.Adicionar({{"Descrição", 496}});
    for (TListView* lista : {&l, &outra})
        lista->Items.Add()->Caption = QStringLiteral("x");
    EXPECT_EQ(l.grab().toImage(), outra.grab().toImage());
    l.Items.Clear();
    EXPECT_GT(tinta(onde), 0);
    // Kept to its header, the list shows the line in the captions' place.
    l.resize(500, l.AlturaCabecalho);
    TListView cabecalho;
    cabecalho.resize(l.size());
    cabecalho.Columns.Adicionar({{"Descrição", 496}});
    const QImage soLinha = l.grab().toImage();
    EXPECT_NE(soLinha, cabecalho.grab().toImage());
    l.DefinirTextoVazio(QString());
    EXPECT_EQ(l.grab().toImage(), cabecalho.grab().toImage());  // the captions back
    l.DefinirTextoVazio(QStringLiteral("Nenhuma conta a receber."));
    l.resize(500, 300);
    l.DefinirTextoVazio(QString());
    EXPECT_EQ(tinta(onde), 0);
}

// A column fitted to its texts: the widest of its caption and its cells, with their margins.
TEST_F(ListaColunas, WidthOfAColumnsTexts) {
    TListView l;
    l.resize(400, 200);
    l.setFont(FonteKit(14));
    l.Columns.Adicionar({{"Produto", 200}, {"Qtd", 60, TAlinhamento::Direita}});
    const auto largura = [](int pixels, bool negrito, const QString& texto) {
        QFont f = FonteKit(pixels);
        f.setBold(negrito);
        return static_cast<int>(std::ceil(QFontMetricsF(f).horizontalAdvance(texto))) + 16;
    };
    EXPECT_EQ(l.LarguraTextos(1), largura(13, true, QStringLiteral("Qtd")));
    l.Items.Add()->SubItems << QStringLiteral("1.441,355");
    EXPECT_EQ(l.LarguraTextos(1), largura(14, false, QStringLiteral("1.441,355")));
    // The current row is bold; without a header only the cells count.
    l.LinhaAtual = 0;
    EXPECT_EQ(l.LarguraTextos(1), largura(14, true, QStringLiteral("1.441,355")));
    l.AlturaCabecalho = 0;
    l.Items.Item(0)->SubItems[0] = QStringLiteral("1");
    EXPECT_EQ(l.LarguraTextos(1), largura(14, true, QStringLiteral("1")));
    EXPECT_EQ(l.LarguraTextos(5), 0);
}

// Which texts do not fit their room, for layout checks.
TEST_F(ListaColunas, CutTextsAreReported) {
    TListView l;
    l.resize(400, 200);
    l.Columns.Adicionar({{"Produto", 120}, {"Quantidade vendida no mês", 60}, {"Valor", 100}});
    TListItem* curto = l.Items.Add();
    curto->Caption = QStringLiteral("Pão");
    curto->SubItems << QStringLiteral("1") << QStringLiteral("2,00");
    TListItem* longo = l.Items.Add();
    longo->Caption = QStringLiteral("Bolo de chocolate com morango e chantilly");
    longo->SubItems << QStringLiteral("2") << QStringLiteral("80,00");

    EXPECT_FALSE(l.TextoCortado(0, 0));
    EXPECT_TRUE(l.TextoCortado(1, 0));
    EXPECT_FALSE(l.TextoCortado(1, 2));
    EXPECT_FALSE(l.TextoCortado(5, 0));  // no such row
    EXPECT_FALSE(l.TextoCortado(0, 7));  // no such column
    EXPECT_TRUE(l.TituloCortado(1));
    EXPECT_FALSE(l.TituloCortado(2));
    EXPECT_EQ(l.CelulasCortadas(), (std::vector<QPoint>{QPoint(0, 1)}));

    // Wider, the name fits; a subtitle too long for its room is reported as well.
    l.Columns[0]->SetWidth(390);
    EXPECT_FALSE(l.TextoCortado(1, 0));
    curto->Subtitulo = QStringLiteral("Um subtítulo longo demais para caber em tão pouco espaço");
    l.Columns[0]->SetWidth(150);
    EXPECT_TRUE(l.TextoCortado(0, 0));
    EXPECT_EQ(l.TipoDaCelula(0, 0), tcTitulo);

    // Kinds without text are never cut; neither is a column that left.
    l.ColunaMarca = 1;
    EXPECT_FALSE(l.TextoCortado(0, 1));
    l.Columns[0]->SetWidth(0);
    EXPECT_FALSE(l.TextoCortado(1, 0));
}

// The product list's cells as the columns are fitted: a name's green mark after it counts as
// part of its line (or of the subtitle's, where it fits there), so the name column takes room
// for it from a figure with room to spare; a
// struck-through former price that cannot show whole leaves and asks no room, the price
// giving what it has over its own text to a name cut short.
TEST_F(ListaColunas, TheMarkAfterANameAndAFormerPriceWhenFitting) {
    TListView l;
    l.resize(420, 300);
    l.setFont(FonteKit(17));
    l.EstiloCartao = true;
    l.AlturaLinha = 60;
    l.Columns.Adicionar({{"Produto", 200, TAlinhamento::Esquerda, 1, 0, 100},
                         {"Preço", 132, TAlinhamento::Centro, 0, 0, 132}});
    l.ColunaPrincipal = 0;
    l.ColunaDestaque = 1;
    l.ColunaLink = 1;
    TListItem* cafe = l.Items.Add();
    cafe->Caption = QStringLiteral("Café Torrado 500g");
    cafe->Subtitulo = QStringLiteral("Código 7896006711148  ·  UN");
    cafe->Selo = QStringLiteral("aprovar");
    cafe->SubItems << QStringLiteral("R$ 8,90");
    QFont titulo = l.font();
    titulo.setPixelSize(17);
    titulo.setBold(true);
    const int linha = QFontMetrics(titulo).horizontalAdvance(cafe->Caption) + 10 +
                      QFontMetrics(titulo).horizontalAdvance(QStringLiteral("· aprovar"));
    // 26 px of the cell are its margins; by the rules the name's line lacks 30 px, which the
    // price has over "R$ 8,90".
    l.AjustarColunas(linha + 26 - 30 + 132);
    ASSERT_EQ(l.Columns[1]->Regra.Minima, 132);
    EXPECT_GE(l.Columns[0]->Width(), linha + 26);
    EXPECT_FALSE(l.TextoCortado(0, 0));
    // With a short subtitle the mark follows it instead: the name's column needs nothing more.
    cafe->Subtitulo = QStringLiteral("Código 1");
    l.AjustarColunas(linha + 26 - 30 + 132);
    EXPECT_EQ(l.Columns[0]->Width(), linha + 26 - 30);
    EXPECT_FALSE(l.TextoCortado(0, 0));

    // A long name beside a promotion's price: at 132 px the former price cannot show whole
    // beside the centred price, so it asks nothing and the name takes the price's spare room.
    cafe->Selo.clear();
    cafe->Caption = QStringLiteral("Arroz Agulhinha Tipo 1 Pacote de Cinco Quilos");
    cafe->SubItems[0] = QStringLiteral("R$ 27,90");
    cafe->ValorAntigo = QStringLiteral("29,90");
    l.AjustarColunas(300);
    EXPECT_GT(l.Columns[0]->Width(), 300 - 132);
}

// A column of thousands of rows is weighed once per distinct text, and comes out as weighing
// row by row would: a list whose rows share their texts (as the notes radar gives them) gets
// the very Folgas and widths of one whose every row has texts of its own, with the rows that
// differ in more than their texts (the bold current row, a Variacao badge, a Selo, a locked
// row beside the marks) among the shared ones.
TEST_F(ListaColunas, SharedTextsWeighAsRowByRow) {
    const QString nome = QStringLiteral("Distribuidora de Bebidas Três Irmãos");
    const QString documento = QStringLiteral("12.345.678/0001-90");
    const QString numero = QStringLiteral("123456");
    const QString valor = QStringLiteral("R$ 1.234,50");
    const QString situacao = QStringLiteral("Autorizada");
    struct TLinha {
        bool Selo = false, Variacao = false, Travado = false;
    };
    std::vector<TLinha> linhas(300);
    linhas[7].Selo = true;
    linhas[11].Variacao = true;
    linhas[13].Travado = true;
    // proprios: every row's texts copied into memory of their own, as if each were made apart.
    auto encher = [&](TListView& l, bool proprios, const QString& texto1) {
        auto dar = [proprios](const QString& t) {
            return proprios ? QString(t.constData(), t.size()) : t;
        };
        l.resize(900, 400);
        l.Columns.Adicionar({{"Emissor", 260, TAlinhamento::Esquerda, 1, 0, 140},
                             {"Número", 90, TAlinhamento::Direita},
                             {"Valor", 100, TAlinhamento::Direita},
                             {"", 30},
                             {"Situação", 90}});
        l.ColunaPrincipal = 0;
        l.ColunaDestaque = 2;
        l.ColunaMarca = 3;
        l.Items.BeginUpdate();
        for (const TLinha& d : linhas) {
            TListItem* item = l.Items.Add();
            item->Caption = dar(nome);
            item->Subtitulo = dar(documento);
            item->SubItems << dar(texto1) << dar(valor) << QString() << dar(situacao);
            if (d.Selo) item->Selo = QStringLiteral("nova");
            if (d.Variacao) item->Variacao = QStringLiteral("+12,5% sobre o mês de antes");
            item->Travado = d.Travado;
        }
        l.Items.EndUpdate();
        l.LinhaAtual = 5;
    };
    auto folgas = [](const TListView& l) {
        std::vector<int> f;
        for (int c = 0; c < l.Columns.Count(); ++c)
            f.push_back(l.FolgaColuna(c));
        return f;
    };
    auto larguras = [](TListView& l, int largura) {
        l.AjustarColunas(largura);
        std::vector<int> w;
        for (int c = 0; c < l.Columns.Count(); ++c)
            w.push_back(l.Columns[c]->Width());
        return w;
    };
    TListView compartilhados, proprios;
    encher(compartilhados, false, numero);
    encher(proprios, true, numero);
    for (const int largura : {900, 640, 560, 480}) {
        EXPECT_EQ(larguras(compartilhados, largura), larguras(proprios, largura)) << largura;
        EXPECT_EQ(folgas(compartilhados), folgas(proprios)) << largura;
        // Weighed again, with what the first weighing kept: the same.
        EXPECT_EQ(folgas(compartilhados), folgas(proprios)) << largura;
    }

    // New texts in place of the old (which go, and whose memory the new ones may take): the
    // next weighing reads them, not what it kept of the old.
    const QString longo = QStringLiteral("98765432109876");
    TListView novos;
    encher(novos, true, longo);
    const QString novo(longo.constData(), longo.size());
    for (int i = 0; i < compartilhados.Items.Count(); ++i)
        compartilhados.Items[i]->SubItems[0] = novo;
    EXPECT_EQ(larguras(compartilhados, 560), larguras(novos, 560));
    EXPECT_EQ(folgas(compartilhados), folgas(novos));
}

// A list ends on a row's edge: the header and as many whole rows as fit (of the usual height
// past the rows there are), or under its last row when asked and its rows need less.
TEST_F(ListaColunas, HeightsEndingOnWholeRows) {
    struct TCaso {
        const char* Nome;
        int Maxima, Cabecalho, Linha, Esperado;
    };
    const std::vector<TCaso> casos = {
        {"room for six rows and a part", 436, 50, 60, 50 + 6 * 60},
        {"exactly three", 230, 50, 60, 230},
        {"no header", 200, 0, 56, 3 * 56},
        {"not even one row: the room as it is", 90, 50, 60, 90},
        {"no row height", 300, 38, 0, 300},
    };
    for (const TCaso& c : casos)
        EXPECT_EQ(AlturaEmLinhasInteiras(c.Maxima, c.Cabecalho, c.Linha), c.Esperado) << c.Nome;

    TListView l;
    l.AlturaCabecalho = 0;
    l.AlturaLinha = 52;
    // Without rows: one row's room to the content, whole rows otherwise.
    EXPECT_EQ(l.AlturaEmLinhasInteiras(300, true), 52);
    EXPECT_EQ(l.AlturaEmLinhasInteiras(300, false), 5 * 52);
    for (int i = 0; i < 3; ++i)
        l.Items.Add()->Caption = QStringLiteral("Linha %1").arg(i);
    EXPECT_EQ(l.AlturaEmLinhasInteiras(300, true), 3 * 52);
    EXPECT_EQ(l.AlturaEmLinhasInteiras(300, false), 5 * 52);
    EXPECT_EQ(l.AlturaEmLinhasInteiras(120, true), 2 * 52);
    // Rows with extra lines count at their own height.
    l.LinhasComQuebra = true;
    l.Items[0]->DefinirLinhasExtras(QStringLiteral("a\nb"));
    const int primeira = l.AlturaDaLinha(0);
    ASSERT_GT(primeira, 52);
    EXPECT_EQ(l.AlturaEmLinhasInteiras(primeira + 52 + 10, false), primeira + 52);
}

// Where the approval mark fits neither beside the whole name nor after the whole code line,
// the code line gives way for it: the name keeps its line whole.
TEST_F(ListaColunas, TheMarkShortensTheCodeLineBeforeTheName) {
    TListView l;
    l.setFont(FonteKit(17));
    l.EstiloCartao = true;
    l.AlturaCabecalho = 0;
    l.AlturaLinha = 60;
    QFont titulo = FonteKit(17);
    titulo.setBold(true);
    const QString nome = QStringLiteral("Café Torrado e Moído 500g");
    // The name's column: its margins (26) and the name with 4 px to spare.
    const int largura = QFontMetrics(titulo).horizontalAdvance(nome) + 26 + 4;
    l.resize(largura, 60);
    l.Columns.Adicionar({{"Produto", largura, TAlinhamento::Esquerda}});
    l.ColunaPrincipal = 0;
    TListItem* cafe = l.Items.Add();
    cafe->Caption = nome;
    cafe->Subtitulo = QStringLiteral("Código 7896006711148  ·  UN  ·  um texto comprido");
    cafe->Selo = QStringLiteral("aprovar");
    const QImage imagem = l.grab().toImage();
    const auto verdes = [&imagem](int topo, int baixo) {
        int n = 0;
        for (int y = topo; y < baixo; ++y)
            for (int x = 0; x < imagem.width(); ++x) {
                const QColor c = imagem.pixelColor(x, y);
                if (c.green() > 120 && c.red() < 90 && c.blue() < 130) ++n;
            }
        return n;
    };
    EXPECT_EQ(verdes(7, 32), 0) << "nothing beside the name";
    EXPECT_GT(verdes(33, 53), 20) << "the mark after the shortened code line";
}

// Spare room goes to the texts cut short before any is shortened: widths and folgas in, widths
// out (a negative folga is a text short by that many pixels).
TEST(CederFolgas, TableOfCases) {
    constexpr int X = kFolgaDesconhecida;
    struct TCaso {
        const char* Nome;
        std::vector<int> Larguras, Folgas, Esperado;
    };
    const TCaso casos[] = {
        {"every text fits: the widths stand", {200, 100, 90}, {10, 40, 0}, {200, 100, 90}},
        {"a name short by 30 takes it from the column with 40 to spare",
         {200, 100, 90},
         {-30, 40, 0},
         {230, 70, 90}},
        {"two columns with room give in proportion to it",
         {200, 100, 100},
         {-30, 40, 20},
         {230, 80, 90}},
        {"not enough room: the name takes all there is and stays short",
         {200, 100, 90},
         {-50, 12, 0},
         {212, 88, 90}},
        {"no room to spare: shortened at its width", {170, 110, 90}, {-50, 0, 0}, {170, 110, 90}},
        {"two short columns: the one that lacks less is made whole first",
         {200, 100, 100},
         {-30, -5, 20},
         {215, 105, 80}},
        {"two short columns lacking more than there is share it equally",
         {200, 100, 100},
         {-30, -15, 20},
         {210, 110, 80}},
        {"a column of icons neither gives nor takes", {200, 56, 90}, {-20, X, 30}, {220, 56, 70}},
        {"a column that left gives nothing", {200, 0, 90}, {-20, 500, 0}, {200, 0, 90}},
        {"remainders go from the left", {100, 10, 10, 10}, {-2, 1, 1, 1}, {102, 9, 9, 10}},
        {"no columns", {}, {}, {}},
    };
    for (const TCaso& c : casos)
        EXPECT_EQ(CederFolgas(c.Larguras, c.Folgas), c.Esperado) << c.Nome;
}

// On a list: a name cut short takes the room a narrow-texted column has over its texts, as far
// as it needs; where every text fits the rules' widths stand; a column at its minimum with no
// room beside it is where shortening happens, and the layout check says so only while room
// is left unused.
TEST_F(ListaColunas, ShortTextsTakeSpareRoomBeforeShortening) {
    QWidget janela;
    janela.resize(520, 320);
    TListView& l = *new TListView(&janela);
    l.resize(500, 300);
    l.AlturaCabecalho = 0;
    l.Columns.Adicionar({{"Nome", 200, TAlinhamento::Esquerda, 1, 0, 150},
                         {"Celular", 150},
                         {"Em aberto", 120, TAlinhamento::Direita}});
    TListItem* item = l.Items.Add();
    item->Caption = QStringLiteral("Carlos");
    item->SubItems << QStringLiteral("(11) 9") << QString();
    l.AjustarColunas(420);
    // Every text fits: the rule's widths.
    EXPECT_EQ(l.Columns[0]->Width(), 150);
    EXPECT_EQ(l.Columns[1]->Width(), 150);
    EXPECT_EQ(l.Columns[2]->Width(), 120);

    // A longer name arrives with the rows: the widths are weighed again and the name whole.
    l.Items.BeginUpdate();
    item->Caption = QStringLiteral("Carlos Eduardo Albuquerque Figueiredo");
    l.Items.Add()->Caption = QStringLiteral("Ana");
    l.Items.EndUpdate();
    EXPECT_FALSE(l.TextoCortado(0, 0));
    EXPECT_GT(l.Columns[0]->Width(), 150);
    EXPECT_EQ(l.Columns[0]->Width() + l.Columns[1]->Width() + l.Columns[2]->Width(), 420);
    EXPECT_TRUE(ConferirLayoutTextos(&janela).isEmpty())
        << ConferirLayoutTextos(&janela).join('\n').toStdString();

    // Longer texts than the width holds: every column gave what it had, the name is shortened.
    l.Items.BeginUpdate();
    item->Caption = QStringLiteral("Carlos Eduardo Albuquerque Figueiredo de Souza Lima Neto");
    item->SubItems = QStringList{QStringLiteral("(11) 91234-5678"), QStringLiteral("R$ 12,00")};
    l.Items.EndUpdate();
    EXPECT_TRUE(l.TextoCortado(0, 0));
    EXPECT_LE(l.FolgaColuna(1), 0);
    EXPECT_LE(l.FolgaColuna(2), 0);
    EXPECT_TRUE(ConferirLayoutTextos(&janela).isEmpty())
        << ConferirLayoutTextos(&janela).join('\n').toStdString();

    // A width the page sets is its own: the rows no longer move it, and the check names the
    // column that kept room beside the cut name.
    l.Columns[0]->SetWidth(150);
    l.Columns[1]->SetWidth(150);
    l.Columns[2]->SetWidth(120);
    l.Items.Add()->Caption = QStringLiteral("Bia");
    EXPECT_EQ(l.Columns[0]->Width(), 150);
    const QStringList defeitos = ConferirLayoutTextos(&janela);
    ASSERT_EQ(defeitos.size(), 1);
    EXPECT_TRUE(defeitos[0].contains(QStringLiteral("while column \"Celular\" has")))
        << defeitos[0].toStdString();
}

// A free text its column cuts short runs on into the next column where its own row's text
// there, aligned to the right, leaves room: only that row's room, and only beside a figure.
TEST_F(ListaColunas, ACutNameBorrowsTheRoomItsRowLeavesBesideIt) {
    QWidget janela;
    janela.resize(620, 320);
    TListView& l = *new TListView(&janela);
    l.resize(600, 300);
    l.Columns.Adicionar({{"Compra", 200, TAlinhamento::Esquerda, 1, 0, 100},
                         {"Valor", 120, TAlinhamento::Esquerda}});
    // The widest figure leaves its column no room; the short one leaves its row room.
    for (const QString& v : {QStringLiteral("R$ 4,59"), QStringLiteral("R$ 120.000,00")}) {
        TListItem* item = l.Items.Add();
        item->Caption = QStringLiteral("Ontem · 13:19 · Dinheiro · Beatriz Santos");
        item->SubItems << v;
    }
    // The name's own width, beside a figure aligned to the left (no room before it to lend).
    int inteira = 100;
    l.Columns[1]->SetWidth(l.LarguraTextos(1));
    for (l.Columns[0]->SetWidth(inteira); l.TextoCortado(0, 0) && inteira < 480;)
        l.Columns[0]->SetWidth(++inteira);
    ASSERT_LT(inteira, 480);
    l.Columns[0]->SetWidth(inteira - 20);
    EXPECT_TRUE(l.TextoCortado(0, 0));

    l.Columns[1]->Alignment = TAlinhamento::Direita;
    EXPECT_FALSE(l.TextoCortado(0, 0));
    EXPECT_TRUE(l.TextoCortado(1, 0));
    EXPECT_EQ(l.CelulasCortadas(), (std::vector<QPoint>{QPoint(0, 1)}));
    // The column's own room is still the column's: its folga counts no row's loan.
    EXPECT_LT(l.FolgaColuna(0), 0);

    // The two texts keep one cell margin between them, not both cells' margins: beside the
    // widest figure, which fills its room, a name 8 px short still shows whole, 9 px not.
    l.Columns[0]->SetWidth(inteira - 8);
    EXPECT_FALSE(l.TextoCortado(1, 0));
    l.Columns[0]->SetWidth(inteira - 9);
    EXPECT_TRUE(l.TextoCortado(1, 0));
}

// In a header band tall enough for two lines, a caption of two words breaks in two before it
// is shortened, and a name cut short beside it takes what the column's figures leave under
// the broken caption; a caption of one word, or a band of one line, keeps the caption's
// width, and so does a column that keeps its caption on one line. What stays is never
// reported cut.
TEST_F(ListaColunas, ACaptionBreaksInTwoBeforeANameBesideItIsShortened) {
    struct TCaso {
        const char* Nome;
        int AlturaCabecalho;
        bool Cartao;
        QString Titulo;
        bool Quebra;
        bool NumaLinha = false;
    };
    const TCaso casos[] = {
        {"card header, two words", 50, true, QStringLiteral("Em aberto"), true},
        {"card header, one word", 50, true, QStringLiteral("Situação"), false},
        {"header of one line", 38, false, QStringLiteral("Em aberto"), false},
        {"card header, kept on one line", 50, true, QStringLiteral("Em aberto"), false, true},
    };
    for (const TCaso& c : casos) {
        QWidget janela;
        janela.resize(520, 320);
        TListView& l = *new TListView(&janela);
        l.resize(500, 300);
        l.EstiloCartao = c.Cartao;
        l.AlturaCabecalho = c.AlturaCabecalho;
        l.Columns.Adicionar(
            {{"Nome", 200, TAlinhamento::Esquerda, 1, 0, 150},
             {c.Titulo, 120, TAlinhamento::Direita, 0, 0, 120, false, c.NumaLinha}});
        TListItem* item = l.Items.Add();
        item->Caption = QStringLiteral("Mercearia Boa Vista Ltda  (Mercadinho Boa Vista)");
        item->SubItems << QStringLiteral("1,00");
        l.AjustarColunas(300);

        QFont titulo = l.font();
        titulo.setPixelSize(c.Cartao ? 14 : 13);
        titulo.setBold(true);
        const int inteiro =
            static_cast<int>(std::ceil(QFontMetricsF(titulo).horizontalAdvance(c.Titulo)));
        EXPECT_EQ(l.Columns[1]->Width() - 16 < inteiro, c.Quebra) << c.Nome;
        EXPECT_GT(l.Columns[0]->Width(), 180) << c.Nome;
        EXPECT_EQ(l.Columns[0]->Width() + l.Columns[1]->Width(), 300) << c.Nome;
        EXPECT_TRUE(l.TextoCortado(0, 0)) << c.Nome;
        EXPECT_FALSE(l.TituloCortado(1)) << c.Nome;
        EXPECT_EQ(l.LarguraTextos(1) - 16 < inteiro, c.Quebra) << c.Nome;
        const QStringList defeitos = ConferirLayoutTextos(&janela);
        EXPECT_TRUE(defeitos.isEmpty()) << c.Nome << ":\n" << defeitos.join('\n').toStdString();
    }
}

// The list's bottom edge never cuts a row's texts: a row it cuts above the bottom of its text
// shows only its background ("32,27" cut at the baseline reads "32.27"); a row that shows its
// text whole keeps it. The card's border takes the last pixel row.
TEST_F(ListaColunas, ARowCutThroughItsTextShowsNoText) {
    struct TCaso {
        const char* Nome;
        bool Cartao;
        int Sobra;  // pixels of the fourth row that show
        bool TextoVisivel;
    };
    const TCaso casos[] = {
        {"cut through the figures", false, 22, false},
        {"cut at the baseline", false, 25, false},
        {"text whole, margin cut", false, 32, true},
        {"card: cut at the baseline", true, 25, false},
        {"card: text whole", true, 34, true},
    };
    for (const TCaso& c : casos) {
        TListView l;
        l.AlturaCabecalho = 0;
        l.EstiloCartao = c.Cartao;
        l.setFont(FonteKit(15));
        l.Columns.Adicionar({{"Valor", 200}});
        for (int i = 0; i < 10; ++i)
            l.Items.Add()->Caption = QStringLiteral("32,27");
        l.resize(212, 3 * l.AlturaLinha + c.Sobra);
        const QImage img = l.grab().toImage();
        const auto escuro = [&img](int y0, int y1) {
            for (int y = y0; y < y1; ++y)
                for (int x = 20; x < 150; ++x)
                    if (img.pixelColor(x, y).lightness() < 120) return true;
            return false;
        };
        EXPECT_TRUE(escuro(2 * l.AlturaLinha, 3 * l.AlturaLinha)) << c.Nome;
        EXPECT_EQ(escuro(3 * l.AlturaLinha, l.height() - 1), c.TextoVisivel) << c.Nome;
    }
}

// What the list measured once it answers again, for the font asked: the same as measuring
// anew, for every font and across many rounds of fitting; a new font of the list weighs the
// columns as a list made with that font does.
TEST_F(ListaColunas, MeasuredWidthsAreThoseOfTheFontAsked) {
    auto montar = [](TListView& l, const QFont& fonte) {
        l.resize(600, 300);
        l.setFont(fonte);
        l.Columns.Adicionar({{"Nome", 200, TAlinhamento::Esquerda, 1, 0, 100},
                             {"Código", 150},
                             {"Preço", 120, TAlinhamento::Direita}});
        l.Items.BeginUpdate();
        for (int i = 0; i < 30; ++i) {
            TListItem* item = l.Items.Add();
            item->Caption = QStringLiteral("Produto de nome comprido %1").arg(i * 7919);
            item->SubItems << QStringLiteral("789%1").arg(i * 104729)
                           << QStringLiteral("R$ %1,90").arg(i * 37);
        }
        l.Items.EndUpdate();
        l.AjustarColunas(520);
    };
    auto larguras = [](const TListView& l) {
        std::vector<int> w;
        for (int c = 0; c < l.Columns.Count(); ++c)
            w.push_back(l.Columns[c]->Width());
        return w;
    };
    const QFont pequena = FonteKit(13), grande = FonteKit(22);
    TListView l, soGrande;
    montar(l, pequena);
    const std::vector<int> antes = larguras(l);
    montar(soGrande, grande);
    l.setFont(grande);
    l.AjustarColunas(520);
    EXPECT_EQ(larguras(l), larguras(soGrande));
    EXPECT_NE(larguras(l), antes);
    l.setFont(pequena);
    l.AjustarColunas(520);
    EXPECT_EQ(larguras(l), antes);

    auto medida = [&l](const QFont& f, const QString& texto) {
        return static_cast<int>(std::ceil(QFontMetricsF(f, &l).horizontalAdvance(texto)));
    };
    QFont negrito = pequena, riscada = pequena, emPontos;
    negrito.setBold(true);
    riscada.setStrikeOut(true);
    emPontos.setPointSize(11);
    const QString textos[] = {QStringLiteral("Açúcar cristal 1kg"), QStringLiteral("WWWWW"),
                              QStringLiteral("iiiii"), QString()};
    // More texts than one round keeps, so that rounds pass between the questions.
    for (int volta = 0; volta < 3; ++volta) {
        for (const QFont& f : {pequena, grande, negrito, riscada, emPontos})
            for (const QString& t : textos)
                ASSERT_EQ(l.LarguraTextoExata(f, t), medida(f, t)) << t.toStdString();
        for (int i = 0; i < 9000; ++i)
            l.LarguraTextoExata(pequena, QString::number(i));
        l.AjustarColunas(520 + volta);
    }
}

}  // namespace teste_ulistamod_colunas
