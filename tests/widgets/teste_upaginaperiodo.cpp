#include "widgets/upaginaperiodo.h"

#include "ambiente.h"
#include "widgets/ubarraperiodo.h"
#include "widgets/ulistamod.h"
#include "widgets/upainel.h"
#include "widgets/upainellateral.h"

#include <QApplication>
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

    Pagina(int largura, int altura) {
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
