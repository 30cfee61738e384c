#include "widgets/upaginaperiodo.h"

#include "ambiente.h"
#include "widgets/ubarraperiodo.h"
#include "widgets/ucabecalhopg.h"
#include "widgets/ulistamod.h"
#include "widgets/upainel.h"
#include "widgets/upainellateral.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <memory>

namespace teste_upaginaperiodo {

using namespace ov;

// A dated-list page as the skeleton sees it: a header panel with the period bar and three
// cards, and a list of sales 50 px a row, on a page of the given size.
struct Pagina {
    QApplication& App = teste::GarantirAplicacao();
    std::unique_ptr<QWidget> Raiz = std::make_unique<QWidget>();
    TPainel* Cabecalho = new TPainel(Raiz.get());
    TBarraPeriodo* Barra = new TBarraPeriodo(Raiz.get(), Cabecalho);
    TFaixaCartoes* Faixa =
        new TFaixaCartoes(Raiz.get(), Cabecalho,
                          {QStringLiteral("Vendas"), QStringLiteral("Ticket médio"),
                           QStringLiteral("Total vendido")});
    TListView* Lista = new TListView(Raiz.get());
    TEsqueletoPeriodo Esqueleto{Raiz.get(), Barra, *Faixa, *Lista};
    // The title, the period beside it and the dates as the title's actions, as on the sales
    // page.
    QLabel* Titulo = new QLabel(QStringLiteral("Vendas"), Cabecalho);
    QLabel* Subtitulo = new QLabel(QStringLiteral("Hoje · 29 vendas"), Cabecalho);
    TCabecalhoPagina* Titulos = new TCabecalhoPagina(Raiz.get(), Titulo, Subtitulo);
    QLabel* Mensagem = new QLabel(Cabecalho);

    Pagina(int largura, int altura) {
        QFont fonte = Titulo->font();
        fonte.setPixelSize(26);
        fonte.setBold(true);
        Titulo->setFont(fonte);
        Titulo->move(32, 20);
        Titulo->adjustSize();
        Subtitulo->adjustSize();
        Subtitulo->move(32 + Titulo->width() + 14, 30);
        Titulos->TopoSegundaLinha = 74;
        Barra->AdicionarDatasAoCabecalho(*Titulos);
        Raiz->resize(largura, altura);
        Cabecalho->setGeometry(0, 0, largura, 400);
        Lista->AlturaLinha = 50;
        Lista->Columns.Adicionar({{"Hora", 62}, {"Total", 90, TAlinhamento::Direita}});
        for (int i = 0; i < 20; ++i)
            Lista->Items.Add()->Caption = QStringLiteral("18:%1").arg(i, 2, 10, QLatin1Char('0'));
        Faixa->DefinirValor(0, QStringLiteral("29"));
        Faixa->DefinirValor(1, QStringLiteral("R$ 43,96"));
        Faixa->DefinirValor(2, QStringLiteral("R$ 1.274,97"));
    }

    // Cards at 118 and the list 28 px below them, as the sales page lays them out.
    void Dispor(int topo = 118, int reserva = 0) {
        const int w = Raiz->width() - 64;
        const int y = Esqueleto.DisporCartoes(32, w, topo, 28, Raiz->height(), reserva);
        Esqueleto.DisporLista(32, y, w, Raiz->height());
    }
    int LinhasVisiveis() const {
        return (Lista->height() - Lista->AlturaCabecalho) / Lista->AlturaLinha;
    }
};

// The cards stand while the list keeps three rows under them, and fold into their summary line
// only when they would take one of those rows; at the reference sizes they always stand.
TEST(EsqueletoPeriodo, OsCartoesDobramAntesDeAListaFicarComMenosDeTresLinhas) {
    // 118 + 84 + 28 above the list; the list needs 38 + 3 × 50 and the page's 24-px margin.
    const int limite = 118 + 84 + 28 + 38 + 150 + 24;
    struct Caso {
        int Altura;
        bool Dobrada;
    };
    for (const Caso c :
         {Caso{1080 - 56 - 52, false}, Caso{768 - 56 - 52, false}, Caso{600 - 56 - 52, false},
          Caso{limite, false}, Caso{limite - 1, true}, Caso{380, true}}) {
        Pagina p(800, c.Altura);
        p.Dispor();
        EXPECT_EQ(p.Faixa->Dobrada(), c.Dobrada) << c.Altura;
        EXPECT_EQ(p.Faixa->Cartao(0)->isVisibleTo(p.Raiz.get()), !c.Dobrada) << c.Altura;
        EXPECT_EQ(p.Faixa->Resumo()->isVisibleTo(p.Raiz.get()), c.Dobrada) << c.Altura;
        if (c.Altura >= 118 + 26 + 12 + 38 + 150 + 24) {
            EXPECT_GE(p.LinhasVisiveis(), 3) << c.Altura;
        }
        // The list starts right under what the strip took (less air under the summary).
        EXPECT_EQ(p.Lista->y(), 118 + p.Faixa->AlturaAtual() + (c.Dobrada ? 12 : 28)) << c.Altura;
    }
}

// Folded, the strip says in one line what the cards said, and follows their values.
TEST(EsqueletoPeriodo, OResumoDizOQueOsCartoesDiziam) {
    Pagina p(800, 400);
    p.Dispor();
    ASSERT_TRUE(p.Faixa->Dobrada());
    const QString esperado = QStringLiteral(
        "Vendas: 29  ·  Ticket médio: R$ 43,96  ·  Total "
        "vendido: R$ 1.274,97");
    EXPECT_EQ(p.Faixa->Resumo()->text(), esperado);
    EXPECT_TRUE(p.Faixa->TextosCortados().isEmpty());
    p.Faixa->DefinirValor(0, QStringLiteral("30"));
    EXPECT_TRUE(p.Faixa->Resumo()->text().startsWith(QStringLiteral("Vendas: 30  ·")));
    // Too narrow for one line: a line per card, whole, the box as tall as its lines.
    p.Raiz->resize(300, 400);
    p.Dispor();
    EXPECT_EQ(p.Faixa->Resumo()->text(),
              QStringLiteral("Vendas: 30\nTicket médio: R$ 43,96\nTotal vendido: R$ 1.274,97"));
    EXPECT_EQ(p.Faixa->Resumo()->height(), 26 + 2 * 20);
    EXPECT_TRUE(p.Faixa->TextosCortados().isEmpty());
    // Too narrow even for a card's line: shortened with "…", the whole text in its tool tip.
    p.Raiz->resize(160, 400);
    p.Dispor();
    EXPECT_TRUE(p.Faixa->Resumo()->text().contains(QChar(0x2026)));
    EXPECT_EQ(p.Faixa->Resumo()->toolTip(), p.Faixa->TextoResumo());
    EXPECT_FALSE(p.Faixa->TextosCortados().isEmpty());
    // The window grows again: the cards come back and the line goes.
    p.Raiz->resize(800, 700);
    p.Dispor();
    EXPECT_FALSE(p.Faixa->Dobrada());
    EXPECT_FALSE(p.Faixa->Resumo()->isVisibleTo(p.Raiz.get()));
}

// A block the page shows when it can (the cash page's alerts) makes the cards fold for it, but
// the cards do not fold for a block that even their summary line would leave no room for.
TEST(EsqueletoPeriodo, OsCartoesDobramParaUmBlocoQueCabeDobrado) {
    const int altura = 600 - 56 - 52;
    Pagina p(800, altura);
    p.Dispor(118 - 54, 110);  // a page whose header is 54 px shorter: the cards alone fit
    EXPECT_TRUE(p.Faixa->Dobrada());
    Pagina q(800, altura);
    q.Dispor(118 - 54, 400);
    EXPECT_FALSE(q.Faixa->Dobrada());
}

// The widths beside a drawer: the page shares its width while that leaves its minimum, else
// the drawer covers its right part and the part that shows is what is left of it.
TEST(EsqueletoPeriodo, AsLargurasAoLadoDaGaveta) {
    struct Caso {
        int Largura;
        bool Aberta;
        int Disponivel, Visivel;
        bool Coberta;
    };
    for (const Caso c : {Caso{814, false, 814, 814, false}, Caso{814, true, 814, 354, true},
                         Caso{1156, true, 696, 696, false}, Caso{1100, true, 1100, 640, true}}) {
        const TLargurasPeriodo l = TEsqueletoPeriodo::Larguras(c.Largura, c.Aberta, 460, 680);
        EXPECT_EQ(l.Disponivel, c.Disponivel) << c.Largura << " " << c.Aberta;
        EXPECT_EQ(l.Visivel, c.Visivel) << c.Largura << " " << c.Aberta;
        EXPECT_EQ(l.Coberta, c.Coberta) << c.Largura << " " << c.Aberta;
    }
}

// With the drawer covering the page of a 1024×600 window, the dates wrapped in the narrow part
// that shows would push the list under three rows: they leave the header, the cards fold, and
// the list keeps three rows; with the drawer closed the dates come back.
TEST(EsqueletoPeriodo, AGavetaAbertaDeixaTresLinhasEm1024x600) {
    const int largura = 1024 - 210, altura = 600 - 56 - 52;
    Pagina p(largura, altura);
    auto* gaveta = new TPainelLateral(p.Raiz.get(), 460);
    p.Raiz->show();
    gaveta->Abrir(QStringLiteral("Caixa 1"));
    int chamadas = 0;
    // The header of a page whose dates take three rows of their own in the part that shows,
    // and whose pills wrapped there onto a second row.
    const auto cabecalho = [&] {
        ++chamadas;
        return 118 + 60 + (p.Barra->DatasVisiveis() ? 3 * 46 : 0);
    };
    const TLargurasPeriodo l = TEsqueletoPeriodo::Larguras(largura, gaveta, 640);
    ASSERT_TRUE(l.Coberta);
    const int topo = p.Esqueleto.DisporCabecalho(l, 28, altura, cabecalho);
    EXPECT_EQ(chamadas, 2);
    EXPECT_FALSE(p.Barra->DatasVisiveis());
    EXPECT_FALSE(p.Barra->BotaoBuscar()->isVisibleTo(p.Raiz.get()));
    p.Dispor(topo);
    EXPECT_TRUE(p.Faixa->Dobrada());
    EXPECT_GE(p.LinhasVisiveis(), 3);

    // The line that says the period stands for the dates while they are out.
    EXPECT_TRUE(p.Barra->RotuloPeriodo()->isVisibleTo(p.Raiz.get()));

    gaveta->Fechar();
    const TLargurasPeriodo fechada = TEsqueletoPeriodo::Larguras(largura, gaveta, 640);
    p.Esqueleto.DisporCabecalho(fechada, 28, altura, cabecalho);
    EXPECT_TRUE(p.Barra->DatasVisiveis());
    EXPECT_TRUE(p.Barra->BotaoBuscar()->isVisibleTo(p.Raiz.get()));
    EXPECT_FALSE(p.Barra->RotuloPeriodo()->isVisibleTo(p.Raiz.get()));
}

// The shared parts of a page whose drawer is gaveta (null: none) and whose minimum is 640.
void DefinirPartes(Pagina& p, TPainelLateral* gaveta = nullptr) {
    p.Esqueleto.DefinirPartes({.Cabecalho = p.Cabecalho,
                               .Titulos = p.Titulos,
                               .Gaveta = gaveta,
                               .LarguraMinima = 640,
                               .AlturaSegundaLinha = 54});
}

// The dates stand right of the title while it leaves them the room, else on the second row;
// that row pushes the pills, the message line and what the header returns down by its height,
// and pills wrapped onto more rows push further.
TEST(EsqueletoPeriodo, ASegundaLinhaDoTituloEmpurraAsPilulasEAMensagem) {
    const TOpcoesBarraPeriodo padrao;
    struct Caso {
        int Largura;
        bool Segunda;
    };
    for (const Caso c : {Caso{1366 - 210, false}, Caso{760, true}}) {
        Pagina p(c.Largura, 600);
        DefinirPartes(p);
        const TLargurasPeriodo l = p.Esqueleto.Medir(c.Largura);
        const TLinhasTitulo t = p.Esqueleto.DisporTitulos(l, l.Visivel - 32);
        EXPECT_EQ(t.Segunda, c.Segunda) << c.Largura;
        EXPECT_EQ(t.LinhaDatas, c.Segunda ? 54 : 0) << c.Largura;
        const int linha = p.Esqueleto.DisporBarra(l, t, l.Visivel - 32);
        p.Esqueleto.DisporMensagem(l, t, p.Mensagem, nullptr);
        // The dates on the title's row, or on the second one, right of the title's text.
        const QWidget* campo = p.Barra->MolduraDe();
        EXPECT_EQ(campo->y(), c.Segunda ? 74 : padrao.TopoDatas) << c.Largura;
        if (!c.Segunda) {
            EXPECT_GE(campo->x(), p.Subtitulo->geometry().right()) << c.Largura;
        }
        const QWidget* pilula = p.Barra->Pilula(0);
        EXPECT_EQ(pilula->y(), padrao.TopoPilulas + t.LinhaDatas) << c.Largura;
        EXPECT_EQ(linha, t.LinhaDatas + p.Barra->FundoPilulas() -
                             (padrao.TopoPilulas + t.LinhaDatas + padrao.AlturaPilula))
            << c.Largura;
        EXPECT_EQ(p.Mensagem->geometry(), QRect(448, 82 + t.LinhaDatas, c.Largura - 480, 24))
            << c.Largura;
        // Nothing of the bar reaches past the part that shows.
        for (int i = 0; i < p.Barra->QuantidadePilulas(); ++i)
            EXPECT_LE(p.Barra->Pilula(i)->geometry().right(), l.Visivel - 32) << c.Largura;
        EXPECT_LE(p.Barra->BotaoBuscar()->geometry().right(), l.Visivel - 32) << c.Largura;
    }
}

// Beside a covering drawer the pills, the dates and the message keep to the part that shows,
// and the widths follow the drawer the skeleton was given; it also tells the drawer the
// page's minimum, so that the window can fold its menu first.
TEST(EsqueletoPeriodo, AGavetaQueCobreDeixaOCabecalhoNaParteVisivel) {
    const int largura = 1024 - 210;
    Pagina p(largura, 600 - 56 - 52);
    auto* gaveta = new TPainelLateral(p.Raiz.get(), 460);
    DefinirPartes(p, gaveta);
    p.Raiz->show();
    EXPECT_FALSE(p.Esqueleto.Medir(largura).Aberta);
    gaveta->Abrir(QStringLiteral("Caixa 1"));
    const TLargurasPeriodo l = p.Esqueleto.Medir(largura);
    EXPECT_EQ(gaveta->LarguraMinimaPagina, 640);
    ASSERT_TRUE(l.Coberta);
    EXPECT_EQ(l.Visivel, largura - gaveta->Largura);
    const TLinhasTitulo t = p.Esqueleto.DisporTitulos(l, l.Visivel - 32);
    EXPECT_TRUE(p.Titulos->QuebrarLinhas);
    p.Esqueleto.DisporBarra(l, t, l.Visivel - 32);
    p.Esqueleto.DisporMensagem(l, t, p.Mensagem, nullptr);
    EXPECT_EQ(p.Mensagem->width(), 0);
    for (const QWidget* w : {static_cast<const QWidget*>(p.Barra->MolduraDe()),
                             static_cast<const QWidget*>(p.Barra->MolduraAte()),
                             static_cast<const QWidget*>(p.Barra->BotaoBuscar())})
        EXPECT_LE(w->geometry().right(), l.Visivel - 32 + 1);
    // The drawer docks over the page's right edge, above what the page placed.
    p.Esqueleto.Concluir(true);
    EXPECT_EQ(gaveta->geometry().right(), p.Raiz->width() - 1);
    EXPECT_EQ(p.Raiz->children().constLast(), gaveta);
    gaveta->Fechar();
    EXPECT_FALSE(p.Esqueleto.Medir(largura).Coberta);
}

// The header's panel reaches down to where the page says, never above the strip's bottom (so
// the cards, or their summary line, stand on it).
TEST(EsqueletoPeriodo, OFundoDoCabecalhoCobreAFaixa) {
    Pagina p(800, 700);
    DefinirPartes(p);
    p.Dispor();
    const int fundoFaixa = p.Faixa->Topo() + p.Faixa->AlturaAtual();
    p.Esqueleto.DisporFundoCabecalho(800, fundoFaixa - 20);
    EXPECT_EQ(p.Cabecalho->geometry(), QRect(0, 0, 800, fundoFaixa));
    p.Esqueleto.DisporFundoCabecalho(760, fundoFaixa + 12);
    EXPECT_EQ(p.Cabecalho->geometry(), QRect(0, 0, 760, fundoFaixa + 12));
}

// The text beside the title follows the title's text 14 px on, whatever the title says; a
// subtitle stands on the title's baseline.
TEST(EsqueletoPeriodo, OTextoAoLadoDoTituloSegueOTitulo) {
    Pagina p(800, 600);
    for (const char* titulo : {"Radar de notas", "Consolidado"}) {
        p.Titulo->setText(QString::fromUtf8(titulo));
        TEsqueletoPeriodo::DisporStatus(p.Titulo, p.Subtitulo);
        EXPECT_EQ(p.Subtitulo->pos(),
                  QPoint(32 + QFontMetrics(p.Titulo->font()).horizontalAdvance(p.Titulo->text()) +
                             14,
                         30))
            << titulo;
        TEsqueletoPeriodo::DisporSubtitulo(p.Titulo, p.Subtitulo);
        EXPECT_EQ(p.Titulo->pos(), QPoint(32, 20));
        EXPECT_EQ(p.Subtitulo->x(), 32 + p.Titulo->width() + 14) << titulo;
        EXPECT_EQ(p.Subtitulo->geometry().bottom(), p.Titulo->geometry().bottom() - 4) << titulo;
    }
}

// The period line says what the two fields hold, and follows them as they change.
TEST(EsqueletoPeriodo, ALinhaDoPeriodoDizAsDatas) {
    Pagina p(814, 492);
    QLabel* linha = p.Barra->RotuloPeriodo();
    struct Caso {
        const char *De, *Ate, *Texto;
    };
    for (const Caso c : {Caso{"16/12/2026", "16/12/2026", "16/12/2026"},
                         Caso{"01/12/2026", "15/12/2026", "01/12 a 15/12/2026"},
                         Caso{"28/12/2025", "03/01/2026", "28/12/2025 a 03/01/2026"},
                         Caso{"31/02/2026", "", "De 31/02/2026 até"}}) {
        p.Barra->EdicaoDe()->setText(QString::fromUtf8(c.De));
        p.Barra->EdicaoAte()->setText(QString::fromUtf8(c.Ate));
        EXPECT_EQ(linha->text(), QString::fromUtf8(c.Texto)) << c.De << " " << c.Ate;
        EXPECT_GE(linha->width(), linha->sizeHint().width()) << c.De;
    }
}

}  // namespace teste_upaginaperiodo
