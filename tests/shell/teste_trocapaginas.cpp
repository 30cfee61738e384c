// Page switches inside the real window, on the demo fixtures: the statistics and ABC pages keep
// the screen they painted when their menu entry is chosen again, and come back painted.

#include "analytics/ucurvaabcpg.h"
#include "analytics/uestatpg.h"
#include "modo_demo_teste.h"
#include "shell/upaginas.h"
#include "shell/uprincipal.h"
#include "widgets/upagina.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace teste_trocapaginas {

using namespace ov;
using namespace ov::teste;

class TrocaPaginas : public TTesteModoDemo {
protected:
    void SetUp() override {
        TTesteModoDemo::SetUp();
        GarantirAplicacao();
        Janela = std::make_unique<TFormPrincipal>(TFabricaPaginas{}, QRect(0, 0, 1366, 768),
                                                  QRect(0, 0, 1366, 728));
        Janela->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Janela.get()));
    }
    void TearDown() override {
        Janela.reset();
        TTesteModoDemo::TearDown();
    }
    TFolha* Folha(int indice) const {
        if (auto* estat = dynamic_cast<TPaginaEstat*>(Janela->Pagina(indice)))
            return estat->Folha();
        if (auto* abc = dynamic_cast<TPaginaCurvaAbc*>(Janela->Pagina(indice))) return abc->Folha();
        return nullptr;
    }
    // Lets the window run until the sheet took the figures its show asked for on a worker.
    bool EsperarCarga(int indice) const {
        return QTest::qWaitFor(
            [&] {
                if (auto* estat = dynamic_cast<TPaginaEstat*>(Janela->Pagina(indice)))
                    return !estat->Folha()->CarregandoAoFundo();
                if (auto* abc = dynamic_cast<TPaginaCurvaAbc*>(Janela->Pagina(indice)))
                    return !abc->Folha()->CarregandoAoFundo();
                return true;
            },
            10000);
    }
    std::unique_ptr<TFormPrincipal> Janela;
};

// Counts the events of one type that reach the objects it watches (one, or the whole
// application's).
class TContadorEventos : public QObject {
public:
    explicit TContadorEventos(QEvent::Type tipo) : FTipo(tipo) {}
    int Quantos = 0;

protected:
    bool eventFilter(QObject*, QEvent* evento) override {
        if (evento->type() == FTipo) ++Quantos;
        return false;
    }

private:
    QEvent::Type FTipo;
};

// Coming from the start page, where the menu is away, a page takes its room beside the menu
// once: it is not laid out at the start page's width first. It keeps that room while hidden,
// so a later visit resizes it no more.
TEST_F(TrocaPaginas, APageComingFromTheStartPageIsResizedOnce) {
    for (const TDescricaoPagina& d : TabelaPaginas()) {
        if (d.Indice < 0 || d.Indice == pgInicio) continue;
        for (int visita = 0; visita < 2; ++visita) {
            Janela->MostrarPagina(pgInicio);
            QCoreApplication::sendPostedEvents();
            QWidget* pagina = Janela->Pagina(d.Indice);
            TContadorEventos redimensionamentos(QEvent::Resize);
            pagina->installEventFilter(&redimensionamentos);
            Janela->MostrarPagina(d.Indice);
            QCoreApplication::sendPostedEvents();
            pagina->removeEventFilter(&redimensionamentos);
            EXPECT_LE(redimensionamentos.Quantos, visita == 0 ? 1 : 0)
                << d.Nome << ", visita " << visita;
        }
    }
}

// The pages whose first size waits for their first Ativar: that show leaves every control
// where a layout made afresh puts it, with the rows its load brought (Food: with its state
// and its menu's count, laid out once after them).
TEST_F(TrocaPaginas, AFirstShowLeavesThePageAsAFreshLayoutWould) {
    for (int indice : {pgVendas, pgCaixa, pgConsolidado, pgFinanceiro, pgIfood}) {
        SCOPED_TRACE(NomePagina(indice).toStdString());
        Janela->MostrarPagina(pgInicio);
        QCoreApplication::sendPostedEvents();
        Janela->MostrarPagina(indice);
        QCoreApplication::sendPostedEvents();
        auto* pagina = dynamic_cast<TPagina*>(Janela->Pagina(indice));
        ASSERT_NE(pagina, nullptr);
        const auto geometrias = [pagina] {
            std::vector<std::pair<QWidget*, QRect>> lista;
            for (QWidget* w : pagina->findChildren<QWidget*>())
                if (w->isVisibleTo(pagina)) lista.emplace_back(w, w->geometry());
            return lista;
        };
        const auto aoMostrar = geometrias();
        ASSERT_GT(aoMostrar.size(), 5u);
        pagina->Reajustar();
        QCoreApplication::sendPostedEvents();
        const auto refeita = geometrias();
        ASSERT_EQ(refeita.size(), aoMostrar.size());
        for (size_t i = 0; i < refeita.size(); ++i)
            EXPECT_EQ(refeita[i].second, aoMostrar[i].second)
                << refeita[i].first->metaObject()->className() << " "
                << refeita[i].first->objectName().toStdString();
    }
}

// The purchases list reloads on each show and the radar searches on its first: neither paints
// the window at once on the way, before the page has its rows (the wait of a request paints it
// with the message of the search).
TEST_F(TrocaPaginas, ListPagesPaintNothingBeforeTheirShowEnds) {
    for (int indice : {pgListaCompra, pgRadar}) {
        for (int visita = 0; visita < 2; ++visita) {
            Janela->MostrarPagina(pgInicio);
            QCoreApplication::sendPostedEvents();
            TContadorEventos pinturas(QEvent::Paint);
            QCoreApplication::instance()->installEventFilter(&pinturas);
            Janela->MostrarPagina(indice);
            QCoreApplication::instance()->removeEventFilter(&pinturas);
            EXPECT_EQ(pinturas.Quantos, 0)
                << NomePagina(indice).toStdString() << ", visita " << visita;
            QCoreApplication::sendPostedEvents();
        }
    }
}

TEST_F(TrocaPaginas, ChoosingTheShownSheetAgainRedrawsNothing) {
    for (int indice : {pgEstat, pgCurvaAbc}) {
        TFolha* folha = Folha(indice);
        ASSERT_NE(folha, nullptr) << indice;
        Janela->MostrarPagina(indice);
        ASSERT_TRUE(EsperarCarga(indice)) << indice;
        const QImage primeira = Janela->Pagina(indice)->grab().toImage();
        const int pinturas = folha->QtdPinturasImagem();
        EXPECT_GT(pinturas, 0) << indice;
        // The rows around the screen, not the whole page.
        EXPECT_LE(folha->AlturaImagem(), 2 * folha->height()) << indice;

        Janela->MostrarPagina(indice);  // a click on the entry of the page shown
        EXPECT_FALSE(folha->LayoutPendente()) << indice;
        EXPECT_EQ(Janela->Pagina(indice)->grab().toImage(), primeira) << indice;
        EXPECT_EQ(folha->QtdPinturasImagem(), pinturas) << indice;

        Janela->MostrarPagina(pgInicio);  // a later visit finds the same figures
        Janela->MostrarPagina(indice);
        EXPECT_EQ(Janela->Pagina(indice)->grab().toImage(), primeira) << indice;
        EXPECT_EQ(folha->QtdPinturasImagem(), pinturas) << indice;
    }
}

}  // namespace teste_trocapaginas
