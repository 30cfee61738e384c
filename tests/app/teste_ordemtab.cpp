// Tab through every page of the page table and through a few scenes with a drawer, sheet or
// dialog open, in the real window on the demo fixtures at the reference size: the keyboard
// focus goes top to bottom and left to right by rows, lands only on controls the user can
// see (with the focus mark showing, or the control's own), never leaves the page, drawer or
// dialog it started in, and comes back round to where it started.

#include "apoio_telas.h"
#include "app/uplanoinicio.h"
#include "modo_demo_teste.h"
#include "shell/upaginas.h"
#include "shell/uprincipal.h"
#include "widgets/udialogo.h"
#include "widgets/umarcafoco.h"
#include "widgets/upainellateral.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace teste_ordemtab {

using namespace ov;

// Scenes that leave a drawer, a sheet or a dialog open.
constexpr std::string_view kCenas[] = {
    "--demo-cli-linha", "--demo-func-novo", "--demo-cad-venda",   "--demo-dialogo-campos",
    "--demo-ficha",     "--demo-etiq",      "--demo-contas-nova",
};

using TAlvo = teste::TAlvoTela;

std::vector<TAlvo> Alvos() {
    std::vector<TAlvo> alvos = teste::AlvosDasPaginas();
    for (const TChaveDemo& c : ChavesDemo())
        for (std::string_view cena : kCenas)
            if (c.Nome == cena) alvos.push_back({std::string(c.Nome), -1, c});
    return alvos;
}

const std::vector<TAlvo>& TodosAlvos() {
    static const std::vector<TAlvo> alvos = Alvos();
    return alvos;
}

// What of the control shows in its window: its rectangle clipped by every container.
QRect PartVisivel(const QWidget* w) {
    const QWidget* janela = w->window();
    QRect visivel(w->mapTo(janela, QPoint(0, 0)), w->size());
    for (const QWidget* p = w->parentWidget(); p && p != janela; p = p->parentWidget())
        visivel &= QRect(p->mapTo(janela, QPoint(0, 0)), p->size());
    return visivel;
}

std::string Nome(const QWidget* w) {
    QString texto = QString::fromLatin1(w->metaObject()->className());
    if (!w->objectName().isEmpty()) texto += QStringLiteral(" ") + w->objectName();
    if (const auto* painel = qobject_cast<const TPainel*>(w);
        painel && !painel->Legenda().isEmpty())
        texto += QStringLiteral(" \"") + painel->Legenda() + QStringLiteral("\"");
    if (!w->toolTip().isEmpty()) texto += QStringLiteral(" (") + w->toolTip() + QStringLiteral(")");
    const QPoint p = w->mapTo(w->window(), QPoint(0, 0));
    texto +=
        QStringLiteral(" at %1,%2 %3x%4").arg(p.x()).arg(p.y()).arg(w->width()).arg(w->height());
    return texto.toStdString();
}

class TabInReadingOrder : public teste::TTesteModoDemo,
                          public ::testing::WithParamInterface<size_t> {
protected:
    void SetUp() override {
        TTesteModoDemo::SetUp();
        teste::GarantirAplicacao();
        LigarMarcaFoco();
    }
    void TearDown() override {
        for (const QPointer<TFormDialogo>& d : FDialogos)
            delete d.data();
        FDialogos.clear();
        Janela.reset();
        DesligarMarcaFoco();
        TTesteModoDemo::TearDown();
    }

    void CriarJanela() {
        const QRect tela(0, 0, 1366, 768);
        Janela = teste::CriarJanelaDeTeste(
            tela, [this](TFormDialogo* d) { Dialogo(d); }, Gavetas);
        TFormPrincipal& j = *Janela;
        j.show();
        j.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&j));
        j.AoEntrar();
        if (j.TimerMinuto()) j.TimerMinuto()->stop();
        j.setMinimumSize(0, 0);
        j.resize(1366, 768);
        Assentar();
    }

    void Dialogo(TFormDialogo* d) {
        FDialogos.emplace_back(d);
        d->show();
    }

    static void Assentar() {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }

    // Tabs from the first control of escopo (a page, drawer or dialog) round to it again.
    void Percorrer(QWidget* escopo, const std::string& onde) {
        SCOPED_TRACE(onde);
        if (escopo->isWindow() && !escopo->isActiveWindow()) {
            escopo->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(escopo));
        }
        // A hidden child is no stop: from it Tab goes to the first control in reading order.
        QWidget* primeiro = nullptr;
        {
            QWidget ancora(escopo);
            ancora.hide();
            primeiro = ProximoNaLeitura(&ancora, true);
        }
        if (!primeiro) return;  // nothing to walk
        primeiro->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), primeiro) << Nome(primeiro);
        QWidget* anterior = primeiro;
        std::vector<std::string> caminho{Nome(primeiro)};
        constexpr int kLimite = 250;
        for (int passo = 0; passo < kLimite; ++passo) {
            // A text box of several lines keeps Tab as a character: the user leaves it with
            // the pointer, and the walk goes on from it as Tab from a field would.
            const bool guardaTab = (qobject_cast<QPlainTextEdit*>(anterior) &&
                                    !static_cast<QPlainTextEdit*>(anterior)->tabChangesFocus()) ||
                                   (qobject_cast<QTextEdit*>(anterior) &&
                                    !static_cast<QTextEdit*>(anterior)->tabChangesFocus());
            if (guardaTab) {
                if (QWidget* p = ProximoNaLeitura(anterior, true)) p->setFocus(Qt::TabFocusReason);
            } else {
                QTest::keyClick(anterior, Qt::Key_Tab);
            }
            Assentar();
            QWidget* foco = QApplication::focusWidget();
            ASSERT_NE(foco, nullptr) << "the focus went nowhere after " << Nome(anterior);
            if (foco == primeiro) return;
            caminho.push_back(Nome(foco));
            ASSERT_NE(foco, anterior) << "Tab does not leave " << Nome(anterior);
            ASSERT_TRUE(escopo->isAncestorOf(foco)) << "the focus left " << onde << " for "
                                                    << Nome(foco) << " after " << Nome(anterior);
            EXPECT_TRUE(foco->isVisible() && !PartVisivel(foco).isEmpty())
                << "the focus landed on a control nobody sees: " << Nome(foco);
            EXPECT_TRUE(ControleComMarcaFoco() == foco || foco->property("ovFocoProprio").toBool())
                << "no focus mark on " << Nome(foco);
            // Reading order: never to a control wholly above, never left along a row (the two
            // share at least half the smaller height). A control taller than a line (a list)
            // stands in the rows by its top line.
            auto linha = [escopo](const QWidget* w) {
                return QRect(w->mapTo(escopo, QPoint(0, 0)),
                             QSize(w->width(), std::min(w->height(), 44)));
            };
            const QRect a = linha(anterior);
            const QRect b = linha(foco);
            const int comum = std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top()) + 1;
            const bool mesmaLinha = comum * 2 >= std::min(a.height(), b.height());
            EXPECT_FALSE(b.bottom() < a.top() || (mesmaLinha && b.x() < a.x()))
                << "Tab went back from " << Nome(anterior) << " to " << Nome(foco);
            anterior = foco;
        }
        std::string texto;
        for (const std::string& c : caminho)
            texto += "\n  " + c;
        FAIL() << "Tab did not come back round in " << kLimite << " steps:" << texto;
    }

    std::unique_ptr<TFormPrincipal> Janela;
    std::vector<std::vector<TPainelLateral*>> Gavetas;

private:
    std::vector<QPointer<TFormDialogo>> FDialogos;

public:
    const std::vector<QPointer<TFormDialogo>>& Dialogos() const { return FDialogos; }
};

TEST_P(TabInReadingOrder, RoundThePageAndEachOpenDrawer) {
    const TAlvo& alvo = TodosAlvos()[GetParam()];
    CriarJanela();
    if (alvo.Pagina >= 0) {
        Janela->MostrarPagina(alvo.Pagina);
        Assentar();
        Percorrer(Janela->Pagina(alvo.Pagina), alvo.Nome);
        for (TPainelLateral* g : Gavetas[static_cast<size_t>(alvo.Pagina)]) {
            const QString titulo = g->Titulo ? g->Titulo->text() : QString();
            g->Abrir(titulo.isEmpty() ? QString::fromStdString(alvo.Nome) : titulo);
            Assentar();
            Percorrer(g, alvo.Nome + " / " + titulo.toStdString());
            g->PodeFechar = nullptr;
            g->Fechar();
            Assentar();
        }
        return;
    }
    if (alvo.Chave.Cena >= 0) Janela->ExecutarDemonstracao(alvo.Chave.Cena);
    Assentar();
    bool algum = false;
    for (const QPointer<TFormDialogo>& d : Dialogos()) {
        if (!d || !d->isVisible()) continue;
        algum = true;
        Percorrer(d.data(), alvo.Nome + " / " + d->windowTitle().toStdString());
    }
    for (const auto& lista : Gavetas)
        for (TPainelLateral* g : lista)
            if (g->EstaAberto() && g->isVisible()) {
                algum = true;
                Percorrer(g, alvo.Nome + " / " +
                                 (g->Titulo ? g->Titulo->text() : QString()).toStdString());
            }
    // A sheet that is part of its page (the product form) goes with the page.
    if (!algum)
        for (int i = 0; i < kQtdPaginas; ++i)
            if (QWidget* p = Janela->Pagina(i); p && p->isVisible()) Percorrer(p, alvo.Nome);
}

INSTANTIATE_TEST_SUITE_P(Telas, TabInReadingOrder, ::testing::Range<size_t>(0, TodosAlvos().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             return teste::NomeDoCasoTela(TodosAlvos()[info.param].Nome);
                         });

}  // namespace teste_ordemtab
