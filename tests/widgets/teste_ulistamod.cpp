#include "widgets/ulistamod.h"

#include "ambiente.h"
#include "widgets/uroda.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

// Everything of this file lives in its own namespace, so that files compiled together
// never see each other's helpers.
namespace teste_ulistamod {

using namespace ov;

// A list of n rows "Linha i" in columns 100, 150 and 300 pixels wide, 400 x alto.
std::unique_ptr<TListView> NovaLista(int n, int alto = 238) {
    auto l = std::make_unique<TListView>();
    l->resize(400, alto);
    for (int w : {100, 150, 300})
        l->Columns.Add()->SetWidth(w);
    l->Items.BeginUpdate();
    for (int i = 0; i < n; ++i) {
        TListItem* it = l->Items.Add();
        it->Caption = QStringLiteral("Linha %1").arg(i);
        it->SubItems << QStringLiteral("b%1").arg(i) << QStringLiteral("c%1").arg(i);
    }
    l->Items.EndUpdate();
    return l;
}

// The centre of a row in the given column (x of the column + 20), for clicks.
QPoint PontoLinha(const TCustomListView& l, int linha, int coluna = 0) {
    const TRetangulo r = l.CalcularRetanguloCelula(linha, coluna);
    return QPoint(r.Esquerda + 20, r.Topo + r.Altura() / 2);
}

// The pointer moves over the list (no button held).
void Mover(QWidget& w, const QPoint& pos) {
    QMouseEvent e(QEvent::MouseMove, QPointF(pos), w.mapToGlobal(QPointF(pos)), Qt::NoButton,
                  Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &e);
}

void Rodar(QWidget& w, int delta) {
    const QPointF pos(50, 100);
    QWheelEvent e(pos, w.mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(&w, &e);
}

class Lista : public ov::teste::TTesteComAplicacao {};

TEST_F(Lista, ScrollbarThumbGeometry) {
    // 200 pixels visible under a 38-pixel header, 20 rows of 40: 600 pixels to scroll.
    auto l = NovaLista(20);
    EXPECT_EQ(l->AlturaVisivel(), 200);
    EXPECT_EQ(l->AlturaTotal(), 800);
    EXPECT_EQ(l->RolagemMaxima(), 600);
    EXPECT_EQ(l->LarguraConteudo(), 388);
    struct Caso {
        int Rolagem;
        TRetangulo Barra;
    } casos[] = {
        {0, {391, 42, 397, 90}},
        {300, {391, 114, 397, 162}},
        {600, {391, 186, 397, 234}},
        {9999, {391, 186, 397, 234}},  // clamped to the end
    };
    for (const auto& c : casos) {
        l->DefinirRolagem(c.Rolagem);
        TRetangulo r;
        ASSERT_TRUE(l->RetanguloBarra(r)) << c.Rolagem;
        EXPECT_EQ(r, c.Barra) << c.Rolagem;
    }
    // A very long list keeps a thumb of at least 36 pixels.
    auto longa = NovaLista(100000);
    TRetangulo r;
    ASSERT_TRUE(longa->RetanguloBarra(r));
    EXPECT_EQ(r.Altura(), 36);
    // Content shorter than the visible height: no thumb, the whole width, nothing scrolls.
    auto curta = NovaLista(3);
    EXPECT_FALSE(curta->RetanguloBarra(r));
    EXPECT_EQ(curta->LarguraConteudo(), 400);
    Rodar(*curta, -120);
    EXPECT_EQ(curta->Rolagem(), 0);
    auto vazia = NovaLista(0);
    EXPECT_FALSE(vazia->RetanguloBarra(r));
    EXPECT_EQ(vazia->LinhaEm(60), -1);
}

TEST_F(Lista, RowAtYWithFixedAndWrappedRows) {
    auto l = NovaLista(20);
    struct Caso {
        int Rolagem, Y, Linha;
    } fixas[] = {
        {0, 0, -1},  {0, 37, -1}, {0, 38, 0},  {0, 77, 0},     {0, 78, 1},
        {50, 38, 1}, {50, 67, 1}, {50, 68, 2}, {600, 237, 19}, {600, 238, -1},
    };
    for (const auto& c : fixas) {
        l->DefinirRolagem(c.Rolagem);
        EXPECT_EQ(l->LinhaEm(c.Y), c.Linha) << c.Rolagem << " " << c.Y;
    }

    // Row 1 carries two extra lines (80 high), row 2 one (60 high): tops 0, 40, 120, 180...
    l->DefinirRolagem(0);
    l->LinhasComQuebra = true;
    l->Items[1]->DefinirLinhasExtras(QStringLiteral("Lote 12\nVence 10/05"));
    l->Items[2]->DefinirLinhasExtras(QStringLiteral("Lote 7"));
    EXPECT_EQ(l->AlturaDaLinha(1), 80);
    EXPECT_EQ(l->TopoLinha(2), 120);
    EXPECT_EQ(l->TopoLinha(3), 180);
    EXPECT_EQ(l->AlturaTotal(), 800 + 60);
    struct CasoQuebra {
        int Y, Linha;
    } quebradas[] = {
        {38 + 39, 0},  {38 + 40, 1},  {38 + 119, 1},  {38 + 120, 2},
        {38 + 179, 2}, {38 + 180, 3}, {38 + 859, 19},
    };
    for (const auto& c : quebradas)
        EXPECT_EQ(l->LinhaEm(c.Y), c.Linha) << c.Y;
    l->DefinirRolagem(100);
    EXPECT_EQ(l->LinhaEm(38), 1);
    EXPECT_EQ(l->LinhaEm(38 + 20), 2);
    EXPECT_EQ(l->LinhaEm(38 + 860 - 100), -1);
    // Changing the lines moves the rows below at once.
    l->Items[1]->DefinirLinhasExtras(QString());
    EXPECT_EQ(l->TopoLinha(3), 140);
}

// A title too long for its column goes on under itself, between whole parts where a " · "
// allows, its row taller by a line for each line more; a title that fits, a row with a Selo
// and a list without TituloQuebrado keep one line.
TEST_F(Lista, ATitleTooLongForItsColumnGoesOnUnderItself) {
    auto l = NovaLista(0);
    l->AlturaCabecalho = 0;
    l->AlturaLinha = 56;
    l->setFont(FonteKit(14));
    l->Columns[0]->SetWidth(250);
    const QString longo =
        QStringLiteral("Ontem · 09:14 · Pagou o fiado · Pix (cobrança do sistema)");
    const QString curto = QStringLiteral("Hoje · 10:02 · Pix");
    l->Items.BeginUpdate();
    for (const QString& titulo : {longo, curto, longo}) {
        TListItem* it = l->Items.Add();
        it->Caption = titulo;
        it->Subtitulo = QStringLiteral("Abatimento da caderneta");
        it->SubItems << QStringLiteral("+ R$ 120,00") << QString();
    }
    l->Items[2]->Selo = QStringLiteral("novo");
    l->Items.EndUpdate();
    EXPECT_EQ(l->AlturaDaLinha(0), 56) << "off by default";
    EXPECT_EQ(l->LinhasDoTituloQuebrado(0), QStringList{longo});

    l->TituloQuebrado = true;
    const QStringList linhas = l->LinhasDoTituloQuebrado(0);
    ASSERT_EQ(linhas.size(), 2);
    EXPECT_EQ(linhas[0], QStringLiteral("Ontem · 09:14 · Pagou o fiado ·"));
    EXPECT_EQ(linhas[1], QStringLiteral("Pix (cobrança do sistema)"));
    EXPECT_EQ(l->AlturaDaLinha(0), 56 + TCustomListView::kLinhaTituloQuebrado);
    EXPECT_FALSE(l->TextoCortado(0, 0)) << "every line fits its column";
    EXPECT_EQ(l->LinhasDoTituloQuebrado(1), QStringList{curto});
    EXPECT_EQ(l->AlturaDaLinha(1), 56);
    EXPECT_EQ(l->LinhasDoTituloQuebrado(2), QStringList{longo}) << "a Selo keeps its place";
    EXPECT_EQ(l->TopoLinha(2), 2 * 56 + TCustomListView::kLinhaTituloQuebrado);
    EXPECT_EQ(l->LinhaEm(56 + 10), 0) << "the taller row takes its second line's clicks";
    EXPECT_EQ(l->LinhaEm(56 + TCustomListView::kLinhaTituloQuebrado + 1), 1);

    // A wider column takes the title back onto one line, and the rows below move up.
    l->Columns[0]->SetWidth(600);
    EXPECT_EQ(l->AlturaDaLinha(0), 56);
    EXPECT_EQ(l->TopoLinha(2), 2 * 56);
}

// A list whose titles go on under themselves has rows of two heights. The wheel moves it by
// rows and rests on a row's top, so no row shows cut at the top edge, down to its end, where
// its last row shows whole; a row the bottom edge cuts shows the lines of its title that fit
// whole (and its value beside them) instead of a blank band, never a line cut in part.
TEST_F(Lista, RowsOfTwoHeightsRestOnARowsTopAndFillTheView) {
    auto l = NovaLista(0, 236);
    l->AlturaCabecalho = 0;
    l->AlturaLinha = 56;
    l->TituloQuebrado = true;
    l->setFont(FonteKit(14));
    l->Columns[0]->SetWidth(250);
    l->Columns[1]->SetWidth(110);
    l->Columns[2]->SetWidth(0);
    const QString longo =
        QStringLiteral("Ontem · 09:14 · Pagou o fiado · Pix (cobrança do sistema)");
    l->Items.BeginUpdate();
    for (int i = 0; i < 14; ++i) {
        TListItem* it = l->Items.Add();
        it->Caption = i % 3 == 2 ? longo : QStringLiteral("Hoje · 10:02 · Pix");
        it->Subtitulo = QStringLiteral("1x Farinha de Trigo 1kg");
        it->SubItems << QStringLiteral("R$ 12,00") << QString();
    }
    l->Items.EndUpdate();
    ASSERT_EQ(l->AlturaDaLinha(2), 56 + TCustomListView::kLinhaTituloQuebrado);
    l->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(l.get()));

    // At the start the fourth row stands from 56 + 56 + 74 = 186, 50 px of it in view: not its
    // texts all, but its first line (from 194 to about 211) does fit.
    const auto tinta = [&l](int de, int ate) {
        const QImage foto = l->grab().toImage();
        int escuros = 0;
        for (int y = std::max(0, de); y < std::min(ate, foto.height()); ++y)
            for (int x = 10; x < 380; ++x)
                if (QColor(foto.pixel(x, y)).lightness() < 140) ++escuros;
        return escuros;
    };
    const int topo = l->TopoLinha(3);
    ASSERT_EQ(topo, 186);
    EXPECT_GT(tinta(topo + 8, topo + 8 + TCustomListView::kLinhaTituloQuebrado), 20)
        << "the cut row's first line shows";
    EXPECT_GT(tinta(topo + 8, topo + 44), 0);

    int anterior = -1;
    for (int notch = 0; notch < 12 && l->Rolagem() != anterior; ++notch) {
        anterior = l->Rolagem();
        Rodar(*l, -120);
        const int primeira = l->LinhaNoConteudo(l->Rolagem());
        ASSERT_GE(primeira, 0);
        EXPECT_EQ(l->TopoLinha(primeira), l->Rolagem()) << "notch " << notch;
    }
    EXPECT_EQ(l->Rolagem(), l->RolagemMaxima());
    const int n = l->Items.Count();
    EXPECT_LE(l->TopoLinha(n) - l->Rolagem(), l->AlturaVisivel()) << "the last row shows whole";
    EXPECT_EQ(l->TopoLinha(l->LinhaNoConteudo(l->RolagemMaxima())), l->RolagemMaxima());
    // And back up, a row's top at each notch, to the start.
    for (int notch = 0; notch < 12 && l->Rolagem() > 0; ++notch) {
        Rodar(*l, 120);
        EXPECT_EQ(l->TopoLinha(l->LinhaNoConteudo(l->Rolagem())), l->Rolagem());
    }
    EXPECT_EQ(l->Rolagem(), 0);
}

// Inside a frame the rows stay off its lines: scrolled to the middle of a row (the scroll
// bar's drag stops anywhere), the row at the top edge leaves the frame's top line as an empty
// list draws it, and the row at the bottom edge its bottom line.
TEST_F(Lista, RowsCutByTheEdgesStayOffTheFrameLines) {
    auto l = NovaLista(12, 236);
    l->AlturaCabecalho = 0;
    l->Moldura = true;
    l->setFont(FonteKit(14));
    l->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(l.get()));
    l->DefinirRolagem(l->TopoLinha(1) + l->AlturaDaLinha(1) / 2);
    ASSERT_GT(l->Rolagem(), 0);
    const int largura = l->LarguraConteudo();
    const auto bordas = [&l, largura] {
        const QImage foto = l->grab().toImage();
        return std::pair{foto.copy(20, 0, largura - 40, 1),
                         foto.copy(20, foto.height() - 1, largura - 40, 1)};
    };
    const auto comLinhas = bordas();
    l->Items.Clear();
    // The same frame width as with the scroll bar's strip, for the comparison.
    l->resize(largura, l->height());
    const auto vazia = bordas();
    EXPECT_EQ(comLinhas.first, vazia.first) << "a row painted over the frame's top line";
    EXPECT_EQ(comLinhas.second, vazia.second) << "a row painted over the frame's bottom line";
}

TEST_F(Lista, ColumnsCellsAndButtons) {
    auto l = NovaLista(20);  // scrolls, so the content is 388 wide
    struct Caso {
        int Coluna, X, Largura;
    } posicoes[] = {{0, 0, 100}, {1, 100, 150}, {2, 250, 138}, {3, 0, 0}, {-1, 0, 0}};
    for (const auto& c : posicoes) {
        int x, w;
        l->PosicaoColuna(c.Coluna, x, w);
        EXPECT_EQ(x, c.X) << c.Coluna;
        EXPECT_EQ(w, c.Largura) << c.Coluna;
    }
    // Without a scrollbar the last column keeps its width up to the list's edge (never
    // widened).
    auto curta = NovaLista(2);
    int x, w;
    curta->PosicaoColuna(2, x, w);
    EXPECT_EQ(w, 150);
    curta->Columns[2]->SetWidth(100);
    curta->PosicaoColuna(2, x, w);
    EXPECT_EQ(w, 100);

    struct CasoColuna {
        int X, Coluna;
    } colunas[] = {{-1, -1}, {0, 0}, {99, 0}, {100, 1}, {249, 1}, {549, 2}, {550, -1}};
    for (const auto& c : colunas)
        EXPECT_EQ(l->ColunaEm(c.X), c.Coluna) << c.X;

    l->DefinirRolagem(45);
    EXPECT_EQ(l->CalcularRetanguloCelula(2, 1),
              (TRetangulo{100, 38 + 80 - 45, 250, 38 + 120 - 45}));

    l->DefinirRolagem(0);
    l->ColunaQuantidade = 1;
    TRetangulo valor, menos, mais;
    l->CalcularRetangulosQuantidade(0, valor, menos, mais);
    EXPECT_EQ(menos, (TRetangulo{104, 43, 134, 73}));
    EXPECT_EQ(mais, (TRetangulo{210, 43, 240, 73}));
    EXPECT_EQ(valor, (TRetangulo{140, 43, 204, 73}));
    l->AlturaLinha = 50;
    l->CalcularRetangulosQuantidade(1, valor, menos, mais);
    EXPECT_EQ(menos, (TRetangulo{104, 38 + 50 + 10, 134, 38 + 50 + 40}));

    l->AlturaLinha = 40;
    EXPECT_EQ(l->RetanguloBotaoContador(250, 138, true, 38), (TRetangulo{350, 43, 380, 73}));
    EXPECT_EQ(l->RetanguloBotaoContador(250, 138, false, 38), (TRetangulo{278, 43, 308, 73}));

    EXPECT_EQ(l->TextoCelula(3, 0), QStringLiteral("Linha 3"));
    EXPECT_EQ(l->TextoCelula(3, 2), QStringLiteral("c3"));
    EXPECT_EQ(l->TextoCelula(3, 3), QString());
    EXPECT_EQ(l->TextoCelula(20, 0), QString());
    EXPECT_THROW(l->Items.Item(20), std::out_of_range);
    EXPECT_THROW(l->Columns.Item(-1), std::out_of_range);
    EXPECT_EQ(l->Items[7]->GetIndex(), 7);
}

TEST_F(Lista, NearTheEndAndShowingRows) {
    auto l = NovaLista(20);
    EXPECT_TRUE(l->EstaPertoDoFim(15));  // 600 >= 600
    EXPECT_FALSE(l->EstaPertoDoFim(14));
    l->DefinirRolagem(560);
    EXPECT_TRUE(l->EstaPertoDoFim(1));
    EXPECT_FALSE(l->EstaPertoDoFim(0));

    int rolou = 0;
    l->AoRolar = [&](TCustomListView*) { ++rolou; };
    l->DefinirRolagem(0);
    l->MostrarLinha(10);  // bottom 440 under 200 visible
    EXPECT_EQ(l->Rolagem(), 240);
    l->MostrarLinha(8);  // wholly visible
    EXPECT_EQ(l->Rolagem(), 240);
    l->MostrarLinha(2);
    EXPECT_EQ(l->Rolagem(), 80);
    l->MostrarLinha(99);
    EXPECT_EQ(l->Rolagem(), 80);
    EXPECT_EQ(rolou, 3);
    l->DefinirRolagem(80);  // no change, no event
    EXPECT_EQ(rolou, 3);

    // A taller list re-clamps the offset.
    l->DefinirRolagem(600);
    l->show();
    l->resize(400, 638);
    EXPECT_EQ(l->Rolagem(), 200);
}

TEST_F(Lista, ShowingARowBelowLeavesTheFirstRowInViewWhole) {
    // 190 px of rows in view: four and three quarters of 40-px rows.
    auto l = NovaLista(20, 228);
    ASSERT_EQ(l->AlturaVisivel(), 190);
    struct Caso {
        int Linha;
        int Rolagem;  // a row's top, whatever the row shown
    };
    const Caso casos[] = {
        {4, 40},    // bottom 200: rows 1 to 4 whole, not row 0 cut by 10 px
        {10, 280},  // bottom 440: from row 7
        {19, 610},  // the last row: the end of the list is as far as it goes
    };
    for (const Caso& c : casos) {
        l->DefinirRolagem(0);
        l->MostrarLinha(c.Linha);
        EXPECT_EQ(l->Rolagem(), c.Rolagem) << c.Linha;
        EXPECT_LE(l->TopoLinha(c.Linha) + 40, l->Rolagem() + l->AlturaVisivel()) << c.Linha;
    }
}

TEST_F(Lista, ClearResetsScrollAndSelectionButKeepsCurrentRow) {
    auto l = NovaLista(20);
    l->SetItemIndex(12);
    l->Marcar(3, true);
    l->LinhaAtual = 4;
    l->LinhaAviso = 5;
    l->DefinirRolagem(400);
    l->Items.Clear();
    EXPECT_EQ(l->Items.Count(), 0);
    EXPECT_EQ(l->Rolagem(), 0);
    EXPECT_EQ(l->ItemIndex(), -1);
    EXPECT_EQ(l->LinhaSobMouse(), -1);
    EXPECT_TRUE(l->Marcas().empty());
    EXPECT_EQ(l->LinhaAtual, 4);
    EXPECT_EQ(l->LinhaAviso, 5);
}

// --- Marks ----------------------------------------------------------------------------------

// The note of LinhaAviso stands right of the row's text while it fits there whole; else it
// takes the second line, dropping its last "  ·  " parts before it is shortened.
TEST_F(Lista, TheRowNoteGoesUnderTheTextWhenItDoesNotFitBesideIt) {
    auto l = NovaLista(3);
    l->AlturaLinha = 60;
    l->LinhaAviso = 1;
    l->TextoAviso = QStringLiteral("Novo preço (agora 4,79)  ·  Enter salva  ·  Esc desiste");
    const QFont fonte = [&] {
        QFont f = l->font();
        f.setPixelSize(12);
        f.setBold(true);
        return f;
    }();
    const auto largura = [&](const QString& t) {
        return QFontMetrics(fonte, l.get()).horizontalAdvance(t);
    };
    struct TCaso {
        int Coluna1;
        bool SegundaLinha;
        QString Texto;
    };
    const QString inteiro = l->TextoAviso;
    const TCaso casos[] = {
        {largura(inteiro) + 200, false, inteiro},
        {largura(inteiro) + 24, true, inteiro},
        {largura(QStringLiteral("Novo preço (agora 4,79)  ·  Enter salva")) + 20, true,
         QStringLiteral("Novo preço (agora 4,79)  ·  Enter salva")},
        {largura(QStringLiteral("Novo preço (agora 4,79)")) + 20, true,
         QStringLiteral("Novo preço (agora 4,79)")},
    };
    for (const TCaso& c : casos) {
        l->Columns[1]->SetWidth(c.Coluna1);
        const TCustomListView::TLugarAviso aviso = l->LugarDoAviso();
        SCOPED_TRACE(c.Coluna1);
        EXPECT_EQ(aviso.SegundaLinha, c.SegundaLinha);
        EXPECT_EQ(aviso.Texto, c.Texto);
        const TRetangulo celula = l->CalcularRetanguloCelula(1, 1);
        EXPECT_GE(aviso.Retangulo.Esquerda, celula.Esquerda);
        EXPECT_LE(aviso.Retangulo.Direita, celula.Direita);
        if (aviso.SegundaLinha) {
            EXPECT_LE(largura(aviso.Texto), aviso.Retangulo.Largura());
        }
    }
    l->LinhaAviso = -1;
    EXPECT_TRUE(l->LugarDoAviso().Texto.isEmpty());
}

class Marcacao : public Lista {
protected:
    void SetUp() override {
        Lista::SetUp();
        FLista = NovaLista(8, 38 + 8 * 40);
        FLista->AoMudarMarcas = [this](TCustomListView*) { ++FMudancas; };
        FLista->OnSelectItem = [this](TCustomListView*, TListItem* it, bool) {
            FSelecoes.push_back(it->GetIndex());
        };
    }
    void Clicar(int linha, Qt::KeyboardModifiers mod = Qt::NoModifier, int coluna = 0) {
        QTest::mouseClick(FLista.get(), Qt::LeftButton, mod, PontoLinha(*FLista, linha, coluna));
    }
    std::vector<int> Marcadas() const {
        std::vector<int> r;
        for (int i = 0; i < FLista->Items.Count(); ++i)
            if (FLista->EstaMarcado(i)) r.push_back(i);
        return r;
    }
    std::unique_ptr<TListView> FLista;
    int FMudancas = 0;
    std::vector<int> FSelecoes;
};

TEST_F(Marcacao, CtrlClickStartsFromTheSelectedRow) {
    FLista->SetItemIndex(2);
    FSelecoes.clear();
    Clicar(5, Qt::ControlModifier);
    EXPECT_EQ(Marcadas(), (std::vector<int>{2, 5}));
    EXPECT_EQ(FLista->ItemIndex(), 2);  // the selection does not move
    EXPECT_EQ(FLista->LinhaAncora, 5);
    Clicar(5, Qt::ControlModifier);
    EXPECT_EQ(Marcadas(), (std::vector<int>{2}));
    EXPECT_EQ(FMudancas, 2);
    EXPECT_TRUE(FSelecoes.empty());
}

TEST_F(Marcacao, ShiftClickMarksRanges) {
    Clicar(3, Qt::ShiftModifier);  // no anchor, no selection: only the row
    EXPECT_EQ(Marcadas(), (std::vector<int>{3}));
    Clicar(6, Qt::ShiftModifier);
    EXPECT_EQ(Marcadas(), (std::vector<int>{3, 4, 5, 6}));
    Clicar(1, Qt::ShiftModifier);  // the range is redone from the anchor
    EXPECT_EQ(Marcadas(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(FMudancas, 3);

    // Without an anchor the selected row is the start.
    FLista->LinhaAncora = -1;
    FLista->SetItemIndex(5);
    Clicar(7, Qt::ShiftModifier);
    EXPECT_EQ(Marcadas(), (std::vector<int>{5, 6, 7}));
}

TEST_F(Marcacao, ShiftAnchorFromBeforeClearStopsAtTheLastRow) {
    Clicar(7, Qt::ControlModifier);
    EXPECT_EQ(FLista->LinhaAncora, 7);
    FLista->Items.Clear();
    for (int i = 0; i < 3; ++i)
        FLista->Items.Add()->Caption = QStringLiteral("Nova %1").arg(i);
    Clicar(0, Qt::ShiftModifier);
    EXPECT_EQ(Marcadas(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(FLista->Marcas().size(), 3u);
}

TEST_F(Marcacao, PlainClickClearsMarksAndSelects) {
    Clicar(1, Qt::ControlModifier);
    Clicar(2, Qt::ControlModifier);
    FMudancas = 0;
    Clicar(4);
    EXPECT_TRUE(Marcadas().empty());
    EXPECT_EQ(FMudancas, 1);
    EXPECT_EQ(FLista->ItemIndex(), 4);
    EXPECT_EQ(FSelecoes, (std::vector<int>{4}));
    // With a check-box column a plain click keeps the marks.
    FLista->ColunaMarca = 2;
    Clicar(1, Qt::ControlModifier);  // row 4, selected, is marked with it
    Clicar(6);
    EXPECT_EQ(Marcadas(), (std::vector<int>{1, 4}));
    EXPECT_EQ(FLista->ItemIndex(), 6);
}

TEST_F(Marcacao, MarkWithoutCtrlAndDisabledMarking) {
    FLista->MarcarSemCtrl = true;
    Clicar(2);
    Clicar(4);
    EXPECT_EQ(Marcadas(), (std::vector<int>{2, 4}));
    EXPECT_EQ(FLista->ItemIndex(), -1);
    FLista->MarcarSemCtrl = false;
    FLista->PermiteMarcar = false;
    Clicar(5, Qt::ControlModifier);
    Clicar(6, Qt::ShiftModifier);
    // Both go through as plain clicks: marks cleared, row selected.
    EXPECT_TRUE(Marcadas().empty());
    EXPECT_EQ(FLista->ItemIndex(), 6);
}

TEST_F(Marcacao, LockedRows) {
    FLista->Marcar(3, true);
    FLista->Items[3]->Travado = true;
    FLista->Items[5]->Travado = true;
    FLista->Marcar(5, true);  // locked: nothing
    EXPECT_EQ(Marcadas(), (std::vector<int>{3}));
    FLista->Marcar(3, false);  // unmarking a locked row is allowed
    EXPECT_TRUE(Marcadas().empty());
    EXPECT_EQ(FMudancas, 0);  // marking from code fires nothing

    FLista->MarcarTodos();
    EXPECT_EQ(Marcadas(), (std::vector<int>{0, 1, 2, 4, 6, 7}));
    EXPECT_EQ(FMudancas, 1);
    FLista->DesmarcarTodos();
    EXPECT_EQ(FMudancas, 2);
    FLista->DesmarcarTodos();  // nothing marked: no event
    EXPECT_EQ(FMudancas, 2);

    // Ctrl and Shift clicks never mark a locked row either.
    Clicar(5, Qt::ControlModifier);
    EXPECT_TRUE(Marcadas().empty());
    FLista->LinhaAncora = -1;
    Clicar(2, Qt::ShiftModifier);
    Clicar(6, Qt::ShiftModifier);
    EXPECT_EQ(Marcadas(), (std::vector<int>{2, 4, 6}));

    // The check-box column toggles unlocked rows; on a locked row the click goes on as a
    // plain click.
    FLista->DesmarcarTodos();
    FLista->ColunaMarca = 1;
    Clicar(1, Qt::NoModifier, 1);
    EXPECT_EQ(Marcadas(), (std::vector<int>{1}));
    Clicar(1, Qt::NoModifier, 1);
    EXPECT_TRUE(Marcadas().empty());
    Clicar(5, Qt::NoModifier, 1);
    EXPECT_TRUE(Marcadas().empty());
    EXPECT_EQ(FLista->ItemIndex(), 5);
}

// --- Keys -----------------------------------------------------------------------------------

TEST_F(Lista, KeyTable) {
    // 20 rows, 5 visible: a page is 5 rows.
    auto l = NovaLista(20);
    std::vector<int> selecoes;
    l->OnSelectItem = [&](TCustomListView*, TListItem* it, bool) {
        selecoes.push_back(it->GetIndex());
    };
    struct Caso {
        int Inicio;
        Qt::Key Tecla;
        int Fim;
        bool Dispara;
    } casos[] = {
        {-1, Qt::Key_Down, 0, true},    {-1, Qt::Key_Up, 0, true},
        {4, Qt::Key_Down, 5, true},     {4, Qt::Key_Up, 3, true},
        {19, Qt::Key_Down, -1, false},  {0, Qt::Key_Up, -1, false},
        {3, Qt::Key_PageDown, 8, true}, {17, Qt::Key_PageDown, -1, false},
        {3, Qt::Key_PageUp, 0, true},   {12, Qt::Key_PageUp, 7, true},
        {12, Qt::Key_Home, 0, true},    {2, Qt::Key_End, 19, true},
        {19, Qt::Key_End, 19, false},   {-1, Qt::Key_PageUp, 0, true},
    };
    for (const auto& c : casos) {
        l->SetItemIndex(c.Inicio);
        selecoes.clear();
        QTest::keyClick(l.get(), c.Tecla);
        EXPECT_EQ(l->ItemIndex(), c.Fim) << c.Inicio << " " << c.Tecla;
        EXPECT_EQ(selecoes.size(), c.Dispara ? 1u : 0u) << c.Inicio << " " << c.Tecla;
        if (c.Fim >= 0) {
            // The new row is scrolled into view.
            EXPECT_GE(l->TopoLinha(c.Fim), l->Rolagem());
            EXPECT_LE(l->TopoLinha(c.Fim) + 40, l->Rolagem() + l->AlturaVisivel());
        }
    }
    // A page's key hook sees keys first and may consume them.
    l->SetItemIndex(3);
    l->OnKeyDown = [](TCustomListView*, int& tecla, Qt::KeyboardModifiers) {
        if (tecla == Qt::Key_Down) tecla = 0;
    };
    QTest::keyClick(l.get(), Qt::Key_Down);
    EXPECT_EQ(l->ItemIndex(), 3);
    // An empty list selects nothing.
    auto vazia = NovaLista(0);
    QTest::keyClick(vazia.get(), Qt::Key_Down);
    QTest::keyClick(vazia.get(), Qt::Key_End);
    EXPECT_EQ(vazia->ItemIndex(), -1);
}

// --- Hit tests ------------------------------------------------------------------------------

TEST_F(Lista, HitTestPriorities) {
    // Every role on column 1: which one takes a click on it.
    struct Caso {
        const char* Nome;
        bool Travado;
        int Estado;
        const char* Texto;
        bool ComAcao, ComLink;
        std::string Esperado;
    } casos[] = {
        {"mark first", false, 1, "x", true, true, "marca"},
        {"locked row skips the mark", true, 1, "x", true, true, "catalogo"},
        {"no catalogue state", true, -1, "x", true, true, "acao"},
        {"an empty action text still acts", true, -1, "", true, true, "acao"},
        {"no action on '-'", true, -1, "-", true, true, "link"},
        {"empty text is no link", true, -1, "", false, true, "selecao"},
        {"no link handler", true, -1, "-", true, false, "selecao"},
    };
    for (const auto& c : casos) {
        auto l = NovaLista(4);
        l->ColunaMarca = l->ColunaCatalogo = l->ColunaAcao = l->ColunaLink = 1;
        std::string visto = "selecao";
        l->AoMudarMarcas = [&](TCustomListView*) { visto = "marca"; };
        l->AoClicarCatalogo = [&](TCustomListView*, int linha) {
            visto = "catalogo";
            EXPECT_EQ(linha, 2);
        };
        if (c.ComAcao)
            l->AoClicarAcao = [&](TCustomListView*, int linha) {
                visto = "acao";
                EXPECT_EQ(linha, 2);
            };
        if (c.ComLink)
            l->AoClicarLink = [&](TCustomListView*, int linha, int coluna) {
                visto = "link";
                EXPECT_EQ(linha, 2);
                EXPECT_EQ(coluna, 1);
            };
        TListItem* it = l->Items[2];
        it->Travado = c.Travado;
        it->EstadoCatalogo = c.Estado;
        it->SubItems[0] = QString::fromUtf8(c.Texto);
        QTest::mouseClick(l.get(), Qt::LeftButton, {}, PontoLinha(*l, 2, 1));
        EXPECT_EQ(visto, c.Esperado) << c.Nome;
        EXPECT_EQ(l->ItemIndex(), c.Esperado == "selecao" ? 2 : -1) << c.Nome;
    }
}

TEST_F(Lista, CounterButtonsAndCursor) {
    auto l = NovaLista(4);
    l->ColunaContador = 2;
    l->ColunaAcao = 1;
    l->Items[1]->SubItems[0] = QStringLiteral("-");
    std::vector<std::pair<int, int>> cliques;
    l->AoMudarContador = [&](TCustomListView*, int linha, int delta) {
        cliques.emplace_back(linha, delta);
    };
    int x, w;
    l->PosicaoColuna(2, x, w);
    const auto centro = [&](int linha, bool mais) {
        return l->RetanguloBotaoContador(x, w, mais, l->CalcularRetanguloCelula(linha, 2).Topo)
            .ParaQRect()
            .center();
    };
    QTest::mouseClick(l.get(), Qt::LeftButton, {}, centro(0, true));
    QTest::mouseClick(l.get(), Qt::LeftButton, {}, centro(0, false));  // 0 units: inert
    l->Items[0]->Unidades = 2;
    QTest::mouseClick(l.get(), Qt::LeftButton, {}, centro(0, false));
    l->Items[1]->AvisoContador = QStringLiteral("Sem estoque");
    QTest::mouseClick(l.get(), Qt::LeftButton, {}, centro(1, true));
    EXPECT_EQ(cliques, (std::vector<std::pair<int, int>>{{0, 1}, {0, -1}}));
    EXPECT_EQ(l->ItemIndex(), 1);  // the inert counter let the click select the row

    // Hand cursor over an action cell, but not over one whose text is "-".
    Mover(*l, PontoLinha(*l, 0, 1));
    EXPECT_EQ(l->cursor().shape(), Qt::PointingHandCursor);
    Mover(*l, PontoLinha(*l, 1, 1));
    EXPECT_EQ(l->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(l->LinhaSobMouse(), 1);
}

TEST_F(Lista, ThumbDragAndTrackClicks) {
    auto l = NovaLista(20);
    TRetangulo barra;
    ASSERT_TRUE(l->RetanguloBarra(barra));  // (391, 42) - (397, 90), track 144
    QTest::mouseClick(l.get(), Qt::LeftButton, {}, QPoint(394, 200));  // below the thumb
    EXPECT_EQ(l->Rolagem(), 200);
    QTest::mouseClick(l.get(), Qt::LeftButton, {}, QPoint(394, 60));  // above it
    EXPECT_EQ(l->Rolagem(), 0);
    QTest::mousePress(l.get(), Qt::LeftButton, {}, QPoint(394, 50));
    Mover(*l, QPoint(394, 50 + 72));
    EXPECT_EQ(l->Rolagem(), 300);  // 72 x 600 div 144
    QTest::mouseRelease(l.get(), Qt::LeftButton, {}, QPoint(394, 122));
    Mover(*l, QPoint(394, 50));
    EXPECT_EQ(l->Rolagem(), 300);  // the drag ended
    EXPECT_EQ(l->ItemIndex(), -1);
}

// --- Wheel ----------------------------------------------------------------------------------

TEST(AcumuladorRoda, AddsStepsToNotches) {
    TAcumuladorRoda r;
    EXPECT_EQ(r.Somar(40), 0);
    EXPECT_EQ(r.Somar(40), 0);
    EXPECT_EQ(r.Somar(40), 1);
    EXPECT_EQ(r.Resto(), 0);
    EXPECT_EQ(r.Somar(-360), -3);
    EXPECT_EQ(r.Somar(250), 2);
    EXPECT_EQ(r.Resto(), 10);
    EXPECT_EQ(r.Somar(-100), 0);  // the other way: the rest gathered before is dropped
    EXPECT_EQ(r.Resto(), -100);
    EXPECT_EQ(r.Somar(-20), -1);
    r.Somar(60);
    r.Zerar();
    EXPECT_EQ(r.Somar(60), 0);
}

TEST_F(Lista, WheelAccumulatesSmallSteps) {
    auto l = NovaLista(100);
    int rolou = 0;
    l->AoRolar = [&](TCustomListView*) { ++rolou; };
    for (int i = 0; i < 4; ++i)
        Rodar(*l, -30);            // a touchpad's quarter notches
    EXPECT_EQ(l->Rolagem(), 120);  // one notch: three rows
    EXPECT_EQ(rolou, 1);
    for (int i = 0; i < 3; ++i)
        Rodar(*l, -30);
    EXPECT_EQ(l->Rolagem(), 120);
    Rodar(*l, -240);
    EXPECT_EQ(l->Rolagem(), 120 + 2 * 120);
    Rodar(*l, 120);
    EXPECT_EQ(l->Rolagem(), 240);
    Rodar(*l, 1200);
    EXPECT_EQ(l->Rolagem(), 0);
}

// --- Painting -------------------------------------------------------------------------------

TEST_F(Lista, PaintedColours) {
    auto l = NovaLista(20);
    l->SetItemIndex(1);
    Mover(*l, PontoLinha(*l, 3));
    ASSERT_EQ(l->LinhaSobMouse(), 3);
    l->LinhaAtual = 1;
    const QImage img = l->grab().toImage();
    const auto cor = [&](int x, int y) { return img.pixelColor(x, y).rgb() & 0xFFFFFF; };
    // Selected row 1 (78..118): rounded fill from x 4 to 384, y 80 to 116.
    EXPECT_EQ(cor(300, 98), 0xC6DFF3u);
    EXPECT_EQ(cor(4, 98), 0xC6DFF3u);
    EXPECT_EQ(cor(2, 98), 0xFFFFFFu);
    // Hovered row 3 (158..198).
    EXPECT_EQ(cor(300, 178), 0xE6F1FAu);
    // A plain row stays white.
    EXPECT_EQ(cor(300, 138), 0xFFFFFFu);
    // The header's underline at y 37 across the content width, and not on the thumb's side.
    EXPECT_EQ(cor(200, 37), 0xCCE3F3u);
    EXPECT_EQ(cor(387, 37), 0xCCE3F3u);
    EXPECT_EQ(cor(389, 37), 0xFFFFFFu);
    EXPECT_EQ(cor(200, 36), 0xFFFFFFu);
    // The thumb (391..397, 42..90).
    EXPECT_EQ(cor(394, 66), 0x7CC3E9u);
    EXPECT_EQ(cor(394, 100), 0xFFFFFFu);
    // The current row's check mark at (358, 90): some blue pixels there.
    bool azul = false;
    for (int y = 90; y < 106; ++y)
        for (int x = 358; x < 374; ++x)
            if (img.pixelColor(x, y).blue() > 200 && img.pixelColor(x, y).red() < 120) azul = true;
    EXPECT_TRUE(azul);
}

// The struck-out former price before a promotion's price is a figure one can read: its
// digits stand at least 9 px tall (the stroke through them is not counted).
TEST_F(Lista, StruckOutFormerPriceIsReadable) {
    auto l = NovaLista(2);
    l->ColunaLink = 2;
    l->Columns[2]->Alignment = TAlinhamento::Direita;
    l->Items[0]->SubItems[1] = QStringLiteral("R$ 7,49");
    l->Items[0]->ValorAntigo = QStringLiteral("9,49");
    const QImage img = l->grab().toImage();
    const TRetangulo celula = l->CalcularRetanguloCelula(0, 2);
    const auto tinta = [&](int x, int y) {
        const QColor c = img.pixelColor(x, y);
        return c.red() < 170 && c.red() == c.green() && c.green() == c.blue();
    };
    const auto colunaComTinta = [&](int x) {
        for (int y = celula.Topo; y < celula.Baixo; ++y)
            if (tinta(x, y)) return true;
        return false;
    };
    // The former price is the first ink in the cell; its first digit tells the height (the
    // comma after it reaches below the line).
    int x0 = celula.Esquerda;
    while (x0 < celula.Direita && !colunaComTinta(x0))
        ++x0;
    int topo = -1, baixo = -1;
    for (int y = celula.Topo; y < celula.Baixo; ++y)
        for (int x = x0; x < x0 + 5; ++x)
            if (tinta(x, y)) {
                if (topo < 0) topo = y;
                baixo = y;
                break;
            }
    ASSERT_GE(topo, 0) << "no former price painted";
    EXPECT_GE(baixo - topo + 1, 9);
}

TEST_F(Lista, SwitchAndPencilDrawnOverTheRowColour) {
    auto l = NovaLista(4);
    l->Columns[2]->SetWidth(200);  // last column ends at 450 > 400: cut to 400
    l->ColunaCatalogo = 2;
    l->ColunaAcao = 1;
    l->AcaoComLapis = true;
    l->Items[1]->EstadoCatalogo = 1;
    l->SetItemIndex(1);
    const QImage img = l->grab().toImage();
    const auto cor = [&](int x, int y) { return img.pixelColor(x, y).rgb() & 0xFFFFFF; };
    // Row 1 spans y 78..118; the switch at (352, 88) 36 x 20; its corner is outside the
    // rounded track and must show the selection, not white.
    EXPECT_EQ(cor(352, 88), 0xC6DFF3u);
    EXPECT_EQ(cor(387, 107), 0xC6DFF3u);
    // The track itself (off the knob) is the "on" green.
    EXPECT_EQ(cor(355, 98), 0x00B87Au);
    // The pencil of the action column sits centred in 100..250 at (163, 86): its corners
    // show the row colour.
    EXPECT_EQ(cor(163, 86), 0xC6DFF3u);
    EXPECT_EQ(cor(186, 109), 0xC6DFF3u);
    // The catalogue pill: "No catálogo" on pale green.
    EXPECT_EQ(cor(245, 98), 0xDCFCE7u);
}

TEST_F(Lista, HeaderlessCardAndBadgeLooks) {
    // Without a header the rows start at y 0 and no underline is drawn.
    auto l = NovaLista(4);
    l->AlturaCabecalho = 0;
    l->SetItemIndex(0);
    QImage img = l->grab().toImage();
    const auto cor = [&img](int x, int y) { return img.pixelColor(x, y).rgb() & 0xFFFFFF; };
    EXPECT_EQ(cor(300, 3), 0xC6DFF3u);
    EXPECT_EQ(cor(300, 50), 0xFFFFFFu);
    EXPECT_EQ(l->LinhaEm(0), 0);

    // In the card look the selection shows only with RealceNoCartao; marks always show.
    auto c = NovaLista(4);
    c->EstiloCartao = true;
    c->SetItemIndex(1);
    c->Marcar(2, true);
    img = c->grab().toImage();
    EXPECT_EQ(cor(300, 98), 0xFFFFFFu);
    EXPECT_EQ(cor(300, 138), 0xC6DFF3u);
    EXPECT_EQ(cor(300, 77), 0xBFDCF0u);  // the separator under row 0
    c->RealceNoCartao = true;
    img = c->grab().toImage();
    EXPECT_EQ(cor(300, 98), 0xC6DFF3u);

    // The change badge under the highlighted value: green for "+", red otherwise.
    struct Caso {
        const char* Variacao;
        bool Verde;
    } casos[] = {{"+3", true}, {"-3", false}, {"3", false}};
    for (const auto& caso : casos) {
        auto b = NovaLista(2);
        b->ColunaDestaque = 1;
        b->Items[0]->Variacao = QString::fromUtf8(caso.Variacao);
        img = b->grab().toImage();
        int verdes = 0, vermelhos = 0;
        for (int y = 38 + 24; y < 38 + 36; ++y)
            for (int x = 108; x < 140; ++x) {
                const QColor p = img.pixelColor(x, y);
                if (p.green() > p.red() + 60) ++verdes;
                if (p.red() > p.green() + 60) ++vermelhos;
            }
        EXPECT_EQ(verdes > 0, caso.Verde) << caso.Variacao;
        EXPECT_EQ(vermelhos > 0, !caso.Verde) << caso.Variacao;
    }
}

TEST_F(Lista, LockedRowGivesItsBoxRoomToTheNextColumn) {
    auto l = NovaLista(2);
    l->ColunaMarca = 0;
    l->Items[1]->Travado = true;
    const QImage img = l->grab().toImage();
    // Dark pixels (text or box border) in x 8..60 of a row.
    const auto escuros = [&img](int topo, int de, int ate) {
        int n = 0;
        for (int y = topo + 5; y < topo + 35; ++y)
            for (int x = de; x < ate; ++x)
                if (img.pixelColor(x, y).lightness() < 160) ++n;
        return n;
    };
    // Row 0: the box is centred in 0..100 (41..59), nothing left of it, "b0" from 108.
    EXPECT_EQ(escuros(38, 8, 38), 0);
    EXPECT_GT(escuros(38, 41, 59), 0);
    EXPECT_GT(escuros(38, 108, 130), 0);
    // Row 1: no box, and the next column's text starts at 0 + 4 + 8.
    EXPECT_GT(escuros(78, 12, 30), 0);
    EXPECT_EQ(escuros(78, 108, 130), 0);
}

// --- Cell kinds and painters ----------------------------------------------------------------

TEST_F(Lista, CellKindsFollowTheRolesInTheirOrder) {
    // Every role on column 1 and the row's state decide which kind the cell is.
    struct Caso {
        const char* Nome;
        int Quantidade, Contador, Principal, Marca, Acao, Catalogo, Link;
        bool Travado;
        const char* Subtitulo;
        int Estado;
        const char* Texto;
        int Esperado;
    } const casos[] = {
        {"quantity first", 1, 1, 1, 1, 1, 1, 1, false, "s", 1, "x", tcQuantidade},
        {"then the counter", -1, 1, 1, 1, 1, 1, 1, false, "s", 1, "x", tcContador},
        {"a title needs its subtitle", -1, -1, 1, 1, 1, 1, 1, false, "s", 1, "x", tcTitulo},
        {"the box", -1, -1, 1, 1, 1, 1, 1, false, "", 1, "x", tcMarca},
        {"no box on a locked row", -1, -1, 1, 1, 1, 1, 1, true, "", 1, "x", tcNada},
        {"no action on '-'", -1, -1, -1, -1, 1, 1, 1, false, "", 1, "-", tcNada},
        {"the catalogue before the action", -1, -1, -1, -1, 1, 1, 1, false, "", 0, "x", tcCatalogo},
        {"no catalogue state", -1, -1, -1, -1, 1, 1, 1, false, "", -1, "x", tcAcao},
        {"an empty text is nothing", -1, -1, -1, -1, -1, 1, 1, false, "", -1, "", tcNada},
        {"a link", -1, -1, -1, -1, -1, 1, 1, false, "", -1, "x", tcLink},
        {"plain text", -1, -1, -1, -1, -1, -1, -1, false, "", -1, "x", tcTexto},
    };
    for (const Caso& c : casos) {
        auto l = NovaLista(3);
        l->ColunaPrincipal = c.Principal;
        l->ColunaQuantidade = c.Quantidade;
        l->ColunaContador = c.Contador;
        l->ColunaMarca = c.Marca;
        l->ColunaAcao = c.Acao;
        l->ColunaCatalogo = c.Catalogo;
        l->ColunaLink = c.Link;
        TListItem* it = l->Items[1];
        it->Travado = c.Travado;
        it->Subtitulo = QString::fromUtf8(c.Subtitulo);
        it->EstadoCatalogo = c.Estado;
        it->SubItems[0] = QString::fromUtf8(c.Texto);
        EXPECT_EQ(l->TipoDaCelula(1, 1), c.Esperado) << c.Nome;
        EXPECT_EQ(l->TipoDaCelula(1, 0), tcTexto) << c.Nome;  // column 0 has no role here
    }
    auto l = NovaLista(2);
    l->ColunaLink2 = 2;
    EXPECT_EQ(l->TipoDaCelula(0, 2), tcLink);
    EXPECT_EQ(l->TipoDaCelula(-1, 0), tcNada);
    EXPECT_EQ(l->TipoDaCelula(2, 0), tcNada);
    // Every built-in kind but "nothing" has a painter.
    EXPECT_EQ(l->Pintor(tcNada), nullptr);
    for (int tipo = tcTexto; tipo < kQtdTiposCelula; ++tipo)
        EXPECT_NE(l->Pintor(tipo), nullptr) << tipo;
    EXPECT_EQ(l->Pintor(tcPrimeiroDaPagina), nullptr);
    EXPECT_EQ(l->Pintor(-1), nullptr);
}

// A page's own kind: a coloured square centred in the cell that takes presses on it.
class TPintorQuadrado : public TPintorCelula {
public:
    explicit TPintorQuadrado(std::vector<std::pair<int, int>>& cliques) : Cliques(cliques) {}
    std::vector<std::pair<int, int>>& Cliques;

    static QRect Quadrado(const TCelulaLista& c) {
        return QRect(c.X + c.Largura / 2 - 10, c.Topo + c.Lista.AlturaLinha / 2 - 10, 20, 20);
    }
    void Pintar(QPainter& p, const TCelulaLista& c) const override {
        p.fillRect(Quadrado(c), c.Item.Travado ? QColor(0x11, 0x22, 0x33) : QColor(0xAA, 0, 0));
    }
    bool Pressionar(const TCelulaLista& c, const QPoint& ponto) const override {
        if (!Quadrado(c).contains(ponto)) return false;
        Cliques.emplace_back(c.Linha, c.Coluna);
        return true;
    }
    bool MostraMao(const TCelulaLista& c, const QPoint& ponto) const override {
        return Quadrado(c).contains(ponto);
    }
};

TEST_F(Lista, PageKindPaintsAndTakesItsColumn) {
    auto l = NovaLista(4);
    l->ColunaLink = 1;
    std::vector<std::pair<int, int>> cliques, links;
    l->AoClicarLink = [&](TCustomListView*, int linha, int coluna) {
        links.emplace_back(linha, coluna);
    };
    const int tipo = tcPrimeiroDaPagina + 3;
    l->DefinirPintor(tipo, std::make_shared<TPintorQuadrado>(cliques));
    l->DefinirTipoColuna(1, tipo);
    l->Items[2]->Travado = true;
    EXPECT_EQ(l->TipoColuna(1), tipo);
    EXPECT_EQ(l->TipoColuna(0), -1);
    EXPECT_EQ(l->TipoDaCelula(0, 1), tipo);  // ahead of the link role
    EXPECT_EQ(l->TipoDaCelula(0, 2), tcTexto);

    // Column 1 spans 100..250: the square at 165..185 of every row, in the painter's colours.
    QImage img = l->grab().toImage();
    const auto cor = [&img](int x, int y) { return img.pixelColor(x, y).rgb() & 0xFFFFFF; };
    EXPECT_EQ(cor(175, 38 + 20), 0xAA0000u);
    EXPECT_EQ(cor(165, 38 + 10), 0xAA0000u);
    EXPECT_EQ(cor(175, 78 + 20), 0xAA0000u);
    EXPECT_EQ(cor(175, 38 + 2 * 40 + 20), 0x112233u);
    EXPECT_EQ(cor(187, 38 + 20), 0xFFFFFFu);  // no link text "b0" left of it either
    EXPECT_EQ(cor(120, 38 + 20), 0xFFFFFFu);

    // A press on the square goes to the page's painter; beside it the built-in link takes it.
    const QPoint quadrado(175, 78 + 20);
    QTest::mouseClick(l.get(), Qt::LeftButton, {}, quadrado);
    EXPECT_EQ(cliques, (std::vector<std::pair<int, int>>{{1, 1}}));
    EXPECT_EQ(l->ItemIndex(), -1);
    QTest::mouseClick(l.get(), Qt::LeftButton, {}, QPoint(110, 78 + 20));
    EXPECT_EQ(links, (std::vector<std::pair<int, int>>{{1, 1}}));
    Mover(*l, quadrado);
    EXPECT_EQ(l->cursor().shape(), Qt::PointingHandCursor);
    Mover(*l, PontoLinha(*l, 1, 2));
    EXPECT_EQ(l->cursor().shape(), Qt::ArrowCursor);

    // Given back to the roles, the column is a link again and paints its text.
    l->DefinirTipoColuna(1, -1);
    EXPECT_EQ(l->TipoDaCelula(0, 1), tcLink);
    img = l->grab().toImage();
    EXPECT_NE(cor(175, 38 + 20), 0xAA0000u);
    bool texto = false;
    for (int y = 38 + 10; y < 38 + 30; ++y)
        for (int x = 108; x < 130; ++x)
            if (img.pixelColor(x, y).lightness() < 160) texto = true;
    EXPECT_TRUE(texto);
}

TEST_F(Lista, ReplacedBuiltInPainterAndBackAgain) {
    auto l = NovaLista(3);
    l->ColunaAcao = 1;
    std::vector<std::pair<int, int>> cliques;
    int acoes = 0;
    l->AoClicarAcao = [&](TCustomListView*, int) { ++acoes; };
    const TPintorCelula* proprio = l->Pintor(tcAcao);
    auto quadrado = std::make_shared<TPintorQuadrado>(cliques);
    l->DefinirPintor(tcAcao, quadrado);
    EXPECT_EQ(l->Pintor(tcAcao), quadrado.get());
    QImage img = l->grab().toImage();
    EXPECT_EQ(img.pixelColor(175, 38 + 20).rgb() & 0xFFFFFF, 0xAA0000u);
    // The action column now asks the new painter about presses.
    QTest::mouseClick(l.get(), Qt::LeftButton, {}, QPoint(175, 38 + 20));
    EXPECT_EQ(cliques, (std::vector<std::pair<int, int>>{{0, 1}}));
    EXPECT_EQ(acoes, 0);
    // Another list keeps the built-in painter; nullptr brings it back here.
    auto outra = NovaLista(1);
    EXPECT_EQ(outra->Pintor(tcAcao), proprio);
    l->DefinirPintor(tcAcao, nullptr);
    EXPECT_EQ(l->Pintor(tcAcao), proprio);
    QTest::mouseClick(l.get(), Qt::LeftButton, {}, QPoint(175, 38 + 20));
    EXPECT_EQ(acoes, 1);
}

}  // namespace teste_ulistamod
