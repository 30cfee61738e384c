#include "widgets/ucabecalhopg.h"

#include "ambiente.h"
#include "widgets/ucontroles.h"
#include "widgets/udesenho.h"
#include "widgets/upainel.h"
#include "widgets/upaleta.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>

#include <gtest/gtest.h>

#include <memory>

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
        Titulos->AdicionarAcao({Rotulo, 26, 0, {}, 2, 8, 22});
        Titulos->AdicionarAcao({Campo, 150, 0, {}, 12, 0});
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

}  // namespace teste_ucabecalhopg
